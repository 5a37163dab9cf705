#pragma once
// The arguments of the window classes that other folders open by name
// through the window registry (controls/windows.h). Each window takes one of
// these, and is opened with a value of exactly that type.
//
// The pop-ups of the edit fields are here too.
//
// A window handed a table takes it over: it closes the table when it closes.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>
#include <utility>

class DBSERVER;
class RIGHTSLE;

namespace controls
{

// A calendar pop-up (DLGPECALENDAR, or the class an edit field's
// SYMCALANDARCLASS names): the field it opens for. The dialog exposes the
// chosen date as its property "DSELECTED".
struct CalendarArgs {
    RIGHTSLE *field = nullptr;
};

// A calculator pop-up (POPUPCALC, or the class an edit field's SYMCALCCLASS
// names): the number text it starts with. The dialog exposes its result text
// as its property "SEXPORT".
struct CalculatorArgs {
    QString text;
};

// The touch-screen number pad (NUMPAD): the upper-case name of the operation
// that opens it ("POS_FASTKEYS:USERPRESSED"), which chooses its caption, and
// the caption the caller gives it instead (empty: the pad's own). The pad is
// made centred and answers through PadText.
struct NumPadArgs {
    QString creator;
    QString caption;
};

} // namespace controls

// A window over one open table: the client, invoice, supplier, staff and
// settings windows ("CLIENTWIN", "INVOICEWIN", "SUPPLIERWIN",
// "STAFFSALESWIN", "SETUPWIN"), and the find dialogs over the caller's table
// ("INVENTORYFIND", "SUPPLIERFINDDIALOG") and the inventory tools
// ("SORTDIALOG", which leaves the chosen order in InventorySortOrder, and
// "INVENTORYFLAGS"), which leave it to the caller.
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

// The manual receiving dialog "MANUALSHIPMENT" over the inventory, started
// with the stock code filled in.
struct ShipmentWindowArgs {
    DBSERVER *inventory = nullptr;
    QString code;
};

// The FTP window "FTPWIN", a modal dialog: the text the caller also put in
// DialogText ("SALESREAD", "LEVELSREAD", a file to offer for upload, or empty
// for the plain window).
struct FtpWindowArgs {
    QString mode;
};

// The web-order window "E_COMMERCE", a modal dialog over one monthly order
// table (layout ECOM, opened exclusively and taken over) and the full path
// of its index file.
struct WebOrderWindowArgs {
    DBSERVER *table = nullptr;
    QString index;
};

// The return-authorisation window "RMAWIN" opened from the register: the
// register's client table (which stays the register's), the returned line's
// values as {field name, text} pairs in the order "PROD", "PLU", "BSIZE",
// "QTY", "UNITPRICE", "SUPPLIER" ("NONE" for a value that is absent), and
// whether a client is shown on the register. The window leaves the return
// text in DialogText (empty without OK).
struct ReturnAuthorisationArgs {
    DBSERVER *clients = nullptr;
    QList<std::pair<QString, QString>> values;
    bool clientShown = false;
};

// The receipt look-up "TRANSLOOKUP", a modal dialog: the full path of one
// saved receipt of the "Reprint" folder.
struct ReceiptLookupArgs {
    QString file;
};

// The item pick list "INVENTORYPICKLIST", a modal dialog over the caller's
// inventory (the register's, the inventory window's; not taken over), which
// it re-orders and moves as its search goes: the caller's views follow it.
// Without one it opens the active inventory itself. OK leaves the chosen
// item's stock code in DialogText and its record number in DialogNumber.
struct ItemPickListArgs {
    DBSERVER *inventory = nullptr;
};

// The photo viewer "FOTOWIN", a modal dialog over the caller's record
// server (which stays the caller's), showing the picture file `path` (with
// an empty path, the current item's stored picture when its file is there).
struct PhotoViewerArgs {
    DBSERVER *server = nullptr;
    QString path;
};

// The supplier entry dialog "GETSUPPLIER", a modal dialog: the owner's table
// (not taken over; its LASTCOST is offered as the cost in add mode) and, to
// edit, the entry's four texts (name, reorder number, cost, minimum order);
// no entry to add one. The entry comes back in DialogText (empty on Cancel).
struct SupplierEntryArgs {
    DBSERVER *table = nullptr;
    QStringList entry;
};

// The serial-number entry dialog "GETSERIALNO", a modal dialog: a date (a new
// unit received that day) or one entry text "serial,date sold,date received"
// to edit. The entry comes back in DialogText (empty on Cancel).
struct SerialEntryArgs {
    QDate received;
    QString entry;
};

// The weekly sales dialog "WKSALES" and the new-item dialog "NEWITEMENTRY",
// modal dialogs over the inventory window's item table (not taken over); the
// new-item dialog's initial values are stock code, quantity in stock, cost
// each and regular price (none from the inventory window).
struct ItemTableArgs {
    DBSERVER *table = nullptr;
    QVariantList initial;
};

// A pin-pad command of the card gateway "PINPADBUTTON", sent at once with
// the values a settings page shows (saved or not): reset or initialise, the
// pass phrase, the lane's device ("LynxMAC" text) and the port. It opens no
// window of its own; the gateway's result text is shown when a reply came.
struct PinPadArgs {
    bool reset = false;
    QString passPhrase;
    QString laneId;
    QString port;
};

// The card host dialog "CARDHOSTADDRESS", a modal dialog: empty for the
// credit and debit card host, "GIFT CARD HOST" for the gift card host.
struct CardHostArgs {
    QString extra;
};

// The find-client picker "CLIENTPICKLIST", a modal dialog: the caller's
// client table (not taken over; without one the picker opens CLIENTS.DBF
// itself), whether the client window opened it and the record number to
// show first (0: none). OK leaves the chosen client's record number in
// DialogNumber and the request in DialogText.
struct ClientPickListArgs {
    DBSERVER *clients = nullptr;
    bool fromClientWindow = false;
    quint32 startRecord = 0;
};

// The client documents window "POS_INVOICEWIN", a modal dialog: the document
// table over INVOICES.DBF (not taken over: it stays open for the opener),
// the client's account number as the opener read it, the kind shown (1
// invoices on account, 2 quotes, 3 layaways), the opener's client table
// standing on the client (the window writes the client's BALANCE there; may
// be null) and whether the client window's History page opened it (Retrieve
// is then off and the window sits at its owner's corner).
struct ClientDocumentsArgs {
    DBSERVER *invoices = nullptr;
    QString account;
    int kind = 1;
    DBSERVER *clients = nullptr;
    bool fromHistoryPage = false;
};

// The viewer of an accounting request or response ("VIEWXMLDIALOG"): the
// text it shows, unchanged.
struct ViewXmlArgs {
    QString text;
};

// The supplier bills of a purchase order "BILLPAYMENT", run from the
// purchase-order window: its order table (not taken over: it stays the
// window's, opened for it alone), the order's number and the supplier names
// the window offers (SupplierList). The command totals and stamps the
// order's lines and shows one bill dialog per supplier; it opens no window
// of its own.
struct PurchaseOrderBillArgs {
    DBSERVER *order = nullptr;
    QString poNumber;
    QStringList suppliers;
};
