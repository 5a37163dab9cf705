#pragma once
// Voiding a past sale from the sales-log window: every line of the selected
// line's transaction goes back into stock through the register that opened
// the log, comes off the open drawer record and is marked "VOIDED".
//
// The void takes back what the save wrote, as the save kept it beside the
// log (register/salepostings.h): each line's stock update reversed with the
// quantity, price, restock and back-order switches the save used, and the
// drawer posting taken off whole with the first line voided, but for a
// refunded tax, which stays refunded, and a split tender, which comes off
// the sale's first method. A sale whose posting was not kept is taken back
// from its log lines alone, line by line.
//
// Each line is one step: its log record (and, where it takes the drawer
// posting, the drawer record) locked, the stock, the drawer and the mark
// changed, and both committed. A line whose record or drawer record cannot
// be locked is left wholly unchanged and listed, so that a later void of the
// same transaction processes exactly the lines that are not marked yet.
#include <QString>
#include <QStringList>

class DBSERVER;
class POS;
class QWidget;

struct PastSaleVoid {
    bool ran = false;         // the void was confirmed and the pass made
    int voided = 0;           // lines marked "VOIDED" by this run
    QStringList skipped;      // the lines left unchanged (record busy)
    double refundTotal = 0;   // the taxes and line totals taken off the drawer
    bool cardRequest = false; // a line carried card data on the Datacap path
};

// The command of the sales-log window on the log's current record. `log` is
// the window's table (seen through its filter), `owner` the window (its
// owner gets the card window), `pos` the register that takes the stock
// reversal. The drawer totals and the invoices are opened for the command
// only.
PastSaleVoid VOIDPASTSALE(QWidget *owner, DBSERVER &log, POS *pos);
