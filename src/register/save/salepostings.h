#pragma once
// What a saved sale wrote, kept beside the station's sales log so that a void
// of the sale takes back exactly that: the amount the save added to each
// column of the drawer record, and for every line it logged the stock update
// it made (the quantity as passed, negated for a return, the unit price net
// of the subtotal discount, whether the line went back to stock or was a
// back order, the matrix variant). The log itself cannot tell these apart: a
// return put back in stock from one that was not, a line's tax letter, a
// credit or a pay-in logged under a subtotal discount.
//
// The file is the data folder's "SALEPOST" + station + ".TXT": one line per
// saved sale, a JSON object, appended as one write and made durable. A sale
// saved more than once under its transaction number (a save finished after
// it was stopped) has several lines; the last one counts. A last line
// without its line end (the process stopped while writing it) is not read.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The stock update of a logged line, as the save called it.
struct PostedStock {
    QString code;         // the stock code as passed (columns 1-16)
    double quantity = 0;  // negated for a return
    double unitPrice = 0; // net of the line's share of a subtotal discount
    bool restock = true;  // take from stock (FALSE: a return not put back)
    bool backOrder = false;
    int variant = 0;
};

// A line of the sales log as the save wrote it, with its stock update.
struct PostedLine {
    QString plu; // the log's PLU ("NO CODE" for a line without a code)
    double quantity = 0;
    double price = 0;
    std::optional<PostedStock> stock;
};

struct SalePosting {
    QString transaction;          // the log's INVNO
    bool drawerPosted = false;    // the drawer record took the sale
    QMap<QString, double> drawer; // column -> the amount added to it
    QList<PostedLine> lines;      // the logged lines, in log order
};

// The station's file.
QString salePostingsFile();
// The sale's posting as the file's line, its line end included.
QByteArray salePostingLine(const SalePosting &posting);
// Appends the sale's posting and makes it durable; false when it could not
// be written. (The save appends it in the unit that writes the drawer
// record, with that step's mark, when it keeps a pending-sale file.)
bool keepSalePosting(const SalePosting &posting);
// The last posting kept for the transaction, none when there is none.
std::optional<SalePosting> keptSalePosting(const QString &transaction);
