#pragma once
// The arguments of the window classes that other folders open by name
// through the window registry (controls/windows.h). Each window takes one of
// these, and is opened with a value of exactly that type.
//
// A window handed a table takes it over: it closes the table when it closes.
#include <QString>

class DBSERVER;

// A window over one open table: the client, invoice, supplier, staff and
// settings windows ("CLIENTWIN", "INVOICEWIN", "SUPPLIERWIN",
// "STAFFSALESWIN", "SETUPWIN"), and the find dialogs over the caller's table
// ("INVENTORYFIND", "SUPPLIERFINDDIALOG"), which leave it to the caller.
struct TableWindowArgs {
    DBSERVER *table = nullptr;
};

// The inventory window "INVWIN": the inventory file's name, its open table
// and the window's flag (false from the main window).
struct InventoryWindowArgs {
    QString file;
    DBSERVER *table = nullptr;
    bool flag = false;
};

// The purchase-order window "POWIN": the open order file, its name and the
// window's flag (false from the main window).
struct PurchaseOrderWindowArgs {
    DBSERVER *table = nullptr;
    QString file;
    bool flag = false;
};

// The FTP window "FTPWIN", a modal dialog: the text the caller also put in
// DialogText ("SALESREAD", "LEVELSREAD", a file to offer for upload, or empty
// for the plain window).
struct FtpWindowArgs {
    QString mode;
};
