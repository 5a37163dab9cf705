/*
 * Builds the texts and figures a saved sale leaves behind, working only on the arguments and
 * returning new values. Nothing is read from or written to a table or file here, so the caller
 * fetches the old notes, balance or rows and stores the result itself. The length test only
 * answers yes or no; it shortens nothing.
 */
#include "tables/clienthistory.h"

#include <algorithm>

#include "common/text.h"

QString historyEntry(const HistoryEntryInput &in)
{
    const QString crlf = QStringLiteral("\r\n");
    QString entry = in.longDate.toUpper() +
                    (in.fullPage ? QStringLiteral(" INV# ") : QStringLiteral(" SALE# ")) +
                    QString::number(qint64(in.saleNumber));
    if (!trimBlanks(in.staff).isEmpty())
        entry += QStringLiteral(" By ") + trimBlanks(in.staff) + QLatin1Char(' ');
    entry += crlf + trimBlanks(in.tender) + QStringLiteral("   ");
    if (in.discountShown && in.discountPercent > 0)
        entry +=
            QString::number(in.discountPercent, 'f', 2) + QStringLiteral("% Discount On Subtotal");
    entry += crlf + in.rows;
    return entry;
}

QString appendHistory(const QString &notes, const QString &entry)
{
    return notes.isEmpty() ? entry : notes + QStringLiteral("\r\n\r\n") + entry;
}

bool historyTooLong(const QString &notes)
{
    return trimBlanks(notes).size() > 50000;
}

double rewardPointsAfter(double balance, bool rewardUsed, double threshold, double subtotal,
                         double cashDiscount, double factor)
{
    double points = balance;
    // The balance may drop below zero here, because the limits apply only to the final sum:
    // balance 50, threshold 100 and 60 new points give 10, not 60.
    if (rewardUsed)
        points -= threshold;
    points += (subtotal - cashDiscount) * factor;
    return std::clamp(ROUND(points, 2), 0.0, 99999999.99);
}

QList<QStringList> currencyRowsAfter(const QList<QStringList> &rows, const QString &currency,
                                     double tendered, double changeInCurrency)
{
    QList<QStringList> result = rows;
    const QString wanted = trimBlanks(currency).toUpper();
    for (QStringList &row : result) {
        while (row.size() < 3)
            row << QString();
        // An amount of 100.00 with 50 tendered and 12.50 change becomes "137.50". A currency
        // without a row adds none.
        if (trimBlanks(row.at(0)).toUpper() == wanted)
            row[2] = QString::number(NUMERIC(row.at(2)) + tendered - changeInCurrency, 'f', 2);
    }
    return result;
}

QString currencyFileText(const QList<QStringList> &rows)
{
    QString text;
    // Reading with value() gives an empty text for a missing column, so a short row still gets
    // both commas.
    for (const QStringList &row : rows)
        text += row.value(0) + QLatin1Char(',') + trimBlanks(row.value(1)) + QLatin1Char(',') +
                trimBlanks(row.value(2)) + QStringLiteral("\r\n");
    return text;
}
