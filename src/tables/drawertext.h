#pragma once
// The text of a station's open drawer: the takings, credits, taxes and
// tender totals of the last record of its drawer-totals table (layout
// EXITOT), in a screen form for a message box and a print form with a
// heading, rule lines and a closing block for the receipt printer or the
// report work table. Only reads: no total is changed and no file written.
#include <QList>
#include <QString>
#include <QStringList>

class DBSERVER;

// What the text reads besides the table.
struct DrawerTextContext {
    QString stationCode;
    double drawerFloat = 0; // [POS] "Opening Balance" as a number
    QString tax1Name;       // the sale's tax and add-on charge names
    QString tax2Name;
    QString chargeName;
    QStringList tenderNames;       // slots 1 to 8, as the register holds them
    QList<QStringList> currencies; // {name, rate, amount collected}, all text
    int printerMode = 0;           // PrinterOutputMode
    QString cutterCode;            // the receipt printer's paper cut
    QString dateText;              // today in the program's date format
    QString timeText;              // the time of day as AMPMTIME gives it
};

// The text given when the table holds no record, in both forms.
extern const char *const kNoDrawerTotals;

// The drawer text of the table's last record; every line ends with CR LF.
// The table's notifications are suspended while it is read; afterwards it
// stands on its first record. An empty table gives kNoDrawerTotals alone,
// with no line end, and is not moved.
QString drawerTotalsText(DBSERVER &totals, const DrawerTextContext &context, bool print);

// The tender names of slots 1 to 8 as the drawer texts show them: those of
// TenderSlotNames, so "Empty" for a slot the tender list leaves without a
// name or gives a name that is part of the account tenders' text ("On
// Account, Price Quote, Layaway").
QStringList drawerTenderNames();

// The heading End of Day prints before the drawer text: "DRAWER CLOSING
// NUMBER " + station + " - " + the closing number, " BY " + the staff name
// unless it begins with "STAFF" (case-sensitive), then CR LF.
QString drawerClosingHeader(const QString &stationCode, int closingNumber, const QString &staff);

// The currency file's text after End of Day: per row the name as held, ",",
// the trimmed rate, "," and CR LF.
QString clearedCurrencyText(const QList<QStringList> &currencies);
