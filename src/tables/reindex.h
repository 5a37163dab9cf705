#pragma once
// The compound index files of the tables searched and browsed in several
// orders. Each builder writes one .CDX file holding a fixed list of orders:
// the first order, created with the file and named after the file's base
// name, then the named orders, always in the same sequence with the same
// keys. Windows, finders and reports pick these orders by name or by
// position, so neither may change.
//
// Every builder takes the table open (in whatever mode its caller chose) and
// takes no lock of its own.
#include <QString>

class DBSERVER;

// Clients and suppliers (layout CLIENT): ten orders in `indexFile`.
void CLIENTREINDEX(DBSERVER &server, const QString &indexFile);
// Invoices, quotes and layaways (layout INVOICE): five orders in `indexFile`.
void INVOICEREINDEX(DBSERVER &server, const QString &indexFile);
// A location's inventory (layout INV): five orders in the index file beside
// `tableFile` (POSINV.DBF gets POSINV.CDX).
void INVENTORYREINDEX(DBSERVER &server, const QString &tableFile);
// A purchase-order file (layout ORDER): five orders in the index file
// beside `tableFile` ("PO1001.POS" gets "PO1001.CDX").
void POREINDEX(DBSERVER &server, const QString &tableFile);
// A monthly web-order table (layout ECOM): four orders in `indexFile`. When
// the file cannot be created "createindex failed" is shown, and the named
// orders are still added.
void ORDERSREINDEX(DBSERVER &server, const QString &indexFile);

// The index file that shares a table's folder and base name: the table's
// file name up to its last "." followed by ".CDX".
QString indexFileOf(const QString &tableFile);
