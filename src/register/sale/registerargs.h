#pragma once
// The arguments of the register's own dialogs that it opens by class name
// through the window registry: the item-detail dialog "POSITEMDETAIL", the
// matrix and serial-number pickers "MATRIXPIK" and "SERIALPIK", and the
// back-order dialog "BODIALOG" (the item pick list, which the inventory
// window opens too, takes ItemPickListArgs of controls/windowargs.h). Each works on the register's
// open inventory (which stays the register's) positioned on the item, and hands its choice back
// through the program-wide item-entry values (common/registervalues.h) and DialogText /
// DialogNumber / DialogAmount.
#include <QString>

class INVENTORYSERVER;

struct RegisterItemArgs {
    INVENTORYSERVER *inventory = nullptr;
    QString mode; // the item-entry mode ("PURCHASE", "RETURN", "PURCHASE,1.43", ...)
};

// The back-order dialog "BODIALOG", opened for an item sold beyond its
// stock: the quantity ordered (as entered), the shortfall as text and the
// quantity on hand. It leaves BackOrderQtyText, LineQtyText (the quantity
// sold now) and BackOrderPrice.
struct BackOrderArgs {
    QString orderedQtyText;
    QString shortfallText;
    double onHand = 0;
};

class DBSERVER;

// The register's client dialogs over its clients table standing on the
// client (which stays the register's): the new and edited client dialog
// "POSCLIENTNEW" (mode "Edit Client" or empty for new; `discarded` is set
// when the dialog closed with its record discarded or after a failed
// append) and the ship-to dialog "POSSHIPTO".
struct ClientDialogArgs {
    DBSERVER *clients = nullptr;
    QString mode;
    bool *discarded = nullptr;
};

// A client's invoices in the accounting package, "CLIENTINVOICES": the
// register's own client table, standing on the client on the screen (the
// register keeps it).
struct ClientInvoicesArgs {
    DBSERVER *clients = nullptr;
};
