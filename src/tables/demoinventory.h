#pragma once
// The demo inventory's sample items: what a new store can ring up from its
// very first start. Start-up makes the demo location's inventory when there
// is none and fills it from this one list; an inventory that already exists
// is never filled or changed.
//
// The items cover the register's main roads: items without tax, with tax 1
// only and with both taxes, a sale price running around the day the demo is
// made, a quantity break, a random-weight item sold from a scale label, a kit
// of two components and a size/colour matrix item. Items that are scanned
// carry their UPC-A or EAN-13 barcode as their stock code; the others have
// short codes to type.
#include <QDate>
#include <QString>
#include <QStringList>
#include <span>

class DBSERVER;

struct DemoItem {
    const char *code;        // PLU: a code to type, or the barcode of a scanned item
    const char *description; // PROD
    const char *department;  // DEPT
    const char *size;        // BSIZE
    const char *type;        // ITEMTYPE
    double prices[4];        // UNITPRICE1 to UNITPRICE4
    double breakQuantity;    // PRICEBRK1: from this quantity on UNITPRICE2 applies; 0 none
    double salePercent;      // SALEPRICE: percent off UNITPRICE1 while the sale runs; 0 none
    bool tax1;               // TX1
    bool tax2;               // TX2
    double cost;             // LASTCOST and AVGCOST
    double onHand;           // ONHAND; a matrix item's is the sum of its variants
    const char *kit;         // KIT: "|" code,description,quantity per kit "|" per component
    const char *matrix;      // MATRIX: the headings, then per variant size,colour,,quantity
    const char *notes;       // NOTES
};

// An item with a sale percent is on sale from this many days before the day
// the demo is made until this many days after it.
inline constexpr int kDemoSaleDaysBefore = 30;
inline constexpr int kDemoSaleDaysAfter = 365;

// A scale label of the random-weight item: "2", the item's five-digit stock
// code, "0", the package price 12.86 as four digits and the check digit.
// The register reads it as a random-weight barcode once "Scan Random Weight
// Barcodes" is on in the store's setup, in either UPC-12 layout.
inline constexpr char kDemoWeightLabel[] = "210050012865";

// The demo items, in the order they are appended.
std::span<const DemoItem> demoItems();
// The items' departments, each once, in the order of the items.
QStringList demoDepartments();

// Appends the demo items to `inventory`, an open inventory table (layout INV)
// without records, then builds the inventory's own orders in the index file
// beside `tableFile` (INVENTORYREINDEX). The sale dates are placed around
// `today`. False when an item could not be appended or stored, or the orders
// were not all built; what was written stays.
bool fillDemoInventory(DBSERVER &inventory, const QString &tableFile, const QDate &today);

// Appends to the open department table (layout DEPT) each demo department
// it does not list yet (names compared trimmed and in capitals); the entries
// already there are left as they are. False when an entry could not be
// appended.
bool addDemoDepartments(DBSERVER &departments);
