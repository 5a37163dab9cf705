#pragma once
// What a saved sale writes into its client's record and the station's
// currency file, as plain text and arithmetic: the purchase-history entry
// of the client's notes, the reward-point balance after the sale, and the
// station's foreign-currency takings after a sale tendered in a foreign
// currency.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct HistoryEntryInput {
    QString longDate;      // the sale date as FORMDATE writes it
    bool fullPage = false; // receipts are printed as full-page invoices
    double saleNumber = 0;
    QString staff; // CurrentStaff; empty: no "By" part
    QString tender;
    bool discountShown = false; // a subtotal discount was given on the sale
    double discountPercent = 0;
    QString rows; // the whole text of the line list
};
// The heading line (date in capitals, " INV# " or " SALE# ", the number,
// " By " staff), the payment line, then the sale's rows unchanged.
QString historyEntry(const HistoryEntryInput &input);
// The notes with the entry appended: an empty line between entries.
QString appendHistory(const QString &notes, const QString &entry);
// The notes are past the size the history should keep (50000 characters).
bool historyTooLong(const QString &notes);

// The balance after the sale: the reward taken off when used, the sale's
// points added, kept between 0 and 99999999.99.
double rewardPointsAfter(double balance, bool rewardUsed, double threshold, double subtotal,
                         double cashDiscount, double factor);

// The station's currency rows {name, rate, amount} after a sale tendered in
// `currency`: the matching row (compared trimmed and in capitals) collects
// the amount tendered less the change given in that currency.
QList<QStringList> currencyRowsAfter(const QList<QStringList> &rows, const QString &currency,
                                     double tendered, double changeInCurrency);
// The currency file's text: one line "name,rate,amount" per row, each ended
// by CR LF; the name as held, the rate and the amount without blanks at
// their ends.
QString currencyFileText(const QList<QStringList> &rows);
