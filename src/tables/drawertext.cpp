/*
 * Builds the printable and on-screen text of a station's drawer from the last record of its totals
 * table, plus two small texts that go with closing a drawer. The caller supplies names, float,
 * currencies and date through the context, and drawerTenderNames gives labels that match the
 * columns the takings are read from. Screen and print forms share one pass over the fields; the
 * print flag adds the heading, rule lines and closing block.
 */
#include "tables/drawertext.h"

#include "common/globals.h"
#include "common/text.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/saleline.h"

// The extern declaration in the header gives this const pointer external linkage; without that
// include it would be private to this file.
const char *const kNoDrawerTotals = "There are no POS totals to view at this time. They will "
                                    "appear the next time you save a sale.";

namespace
{

const QString kEnd = QStringLiteral("\r\n");

QString ruleLine()
{
    return QString(38, QLatin1Char('-')) + kEnd;
}

// A value that does not convert to a number counts as 0, so the lines shown only for non-zero
// amounts drop out.
double field(const DBSERVER &totals, const char *name)
{
    return totals.FieldGet(QString::fromLatin1(name)).toDouble();
}

} // namespace

QStringList drawerTenderNames()
{
    // The names of the slots the save posts the takings by, so that each
    // column is labelled with the tender whose takings it holds.
    MOPINIT();
    // The cut at eight drops the account, quote and layaway names that MOPINIT appends after the
    // tender slots.
    return TenderSlotNames.mid(0, 8);
}

QString drawerTotalsText(DBSERVER &totals, const DrawerTextContext &context, bool print)
{
    totals.GoBottom();
    if (totals.RecNo() == 0 || totals.EOF_())
        return QString::fromLatin1(kNoDrawerTotals);
    // Suspended only after the empty-table return above, so every path that suspends also reaches
    // the reset at the end.
    totals.SuspendNotification();

    // The account and layaway columns are not takings of the drawer.
    static const char *const slotColumns[8] = {"R_CASH",     "R_VISA",    "R_MC", "R_AMEX",
                                               "R_DISCOVER", "R_STORECD", "R_OC", "R_CHEQUE"};
    // Summed before any text is built because both the receipts line and the drawer total need it.
    // Cash 120 and R_VISA 80 with a float of 100 give receipts of 200 and a drawer total of 300.
    double receipts = 0;
    for (const char *column : slotColumns)
        receipts += field(totals, column);

    const auto amount = [](double value) { return moneyText(value); };
    const auto nonZero = [&](QString &text, const QString &label, double value) {
        if (value != 0)
            text += label + amount(value) + kEnd;
    };
    // Sections are parted by a dashed rule in print and by an empty line on screen.
    const QString gap = print ? ruleLine() : kEnd;

    QString text;
    if (print) {
        text += ruleLine();
        text += QStringLiteral("POS TOTALS FOR STATION ") + context.stationCode + kEnd;
        text += ruleLine();
        text += context.dateText + QStringLiteral(" at ") + context.timeText + kEnd;
        text += ruleLine();
    }
    const double credits = field(totals, "CUSCREDITS");
    // Credits are added back to the recorded total: R_TOTAL 450 with CUSCREDITS 50 shows gross
    // sales of 500.
    text += QStringLiteral("Gross Sales: ") + amount(field(totals, "R_TOTAL") + credits) + kEnd;
    text += QStringLiteral("Returns & Credits: ") + amount(credits) + kEnd;
    nonZero(text, QStringLiteral("Bottle Returns: "), field(totals, "BOTLRETURN"));
    nonZero(text, QStringLiteral("Layaway Payments: "), field(totals, "R_LAYAWAY"));
    nonZero(text, QStringLiteral("Charged On Account: "), field(totals, "R_ACCOUNT"));
    const QString charge = trimTrailingBlanks(properCase(context.chargeName));
    // The charge needs both an amount and a name to appear, whereas a named tax below is listed
    // even when its amount is 0.
    if (field(totals, "CH2_GROSS") != 0 && !charge.trimmed().isEmpty())
        text += charge + QStringLiteral(": ") + amount(field(totals, "CH2_GROSS")) + kEnd;
    const QString tax1 = trimTrailingBlanks(properCase(context.tax1Name));
    if (!tax1.trimmed().isEmpty())
        text += tax1 + QStringLiteral(": ") + amount(field(totals, "TAX1_GROSS")) + kEnd;
    const QString tax2 = trimTrailingBlanks(properCase(context.tax2Name));
    if (!tax2.trimmed().isEmpty())
        text += tax2 + QStringLiteral(": ") + amount(field(totals, "TAX2_GROSS")) + kEnd;
    nonZero(text, QStringLiteral("Non Taxable Sales: "), field(totals, "NOTAXSALE"));
    text += gap;
    text += QStringLiteral("Receipts By Method Of Payment") + kEnd;
    if (print)
        text += ruleLine();
    // Slot 4 comes second, after the cash slot.
    for (int slot : {1, 4, 2, 3, 5, 6, 7, 8}) {
        // Slots count from 1 and both lists from 0, so slot 4 takes R_AMEX and the fourth tender
        // name.
        const double value = field(totals, slotColumns[slot - 1]);
        if (value != 0)
            text += trimTrailingBlanks(context.tenderNames.value(slot - 1)) + QStringLiteral(": ") +
                    amount(value) + kEnd;
    }
    text += QStringLiteral("Total Receipts: ") + amount(receipts) + kEnd;
    if (context.drawerFloat != 0)
        text += QStringLiteral("Cash Drawer Float: ") + amount(context.drawerFloat) + kEnd;
    text += QStringLiteral("Cash Drawer Total: ") + amount(context.drawerFloat + receipts) + kEnd +
            kEnd;
    nonZero(text, QStringLiteral("Cash Payout: "), field(totals, "PAYOUT"));
    nonZero(text, QStringLiteral("Cash Payin: "), field(totals, "PAYIN"));

    // The amounts are held as text, so they are converted for the tests but printed as they were
    // entered, without money formatting.
    double exchanged = 0;
    for (const QStringList &row : context.currencies)
        exchanged += NUMERIC(row.value(2));
    if (!context.currencies.isEmpty() && exchanged != 0) {
        text += gap;
        text += QStringLiteral("Exchange Collected") + kEnd;
        for (const QStringList &row : context.currencies)
            if (NUMERIC(row.value(2)) != 0)
                text +=
                    row.value(0).trimmed() + QStringLiteral(": ") + row.value(2).trimmed() + kEnd;
    }
    text += gap;
    // The count is stored as a number that may carry decimals; the cast drops them, so 12.0 prints
    // as 12.
    text += QStringLiteral("Customer Count: ") +
            QString::number(qint64(field(totals, "CUSTCOUNT"))) + kEnd;
    text += QStringLiteral("Average Sale: ") + amount(field(totals, "AVGSALE")) + kEnd;
    if (print) {
        // The empty lines follow the last rule, and the cutter code must stay last so that the cut
        // comes after all the text.
        text += ruleLine() + kEnd + kEnd + kEnd;
        if (context.printerMode == 2 && !context.cutterCode.isEmpty())
            text += context.cutterCode;
    }
    totals.ResetNotification();
    totals.GoTop();
    return text;
}

QString drawerClosingHeader(const QString &stationCode, int closingNumber, const QString &staff)
{
    QString header = QStringLiteral("DRAWER CLOSING NUMBER ") + stationCode +
                     QStringLiteral(" - ") + QString::number(closingNumber);
    if (!staff.startsWith(QLatin1String("STAFF")))
        header += QStringLiteral(" BY ") + staff;
    return header + kEnd;
}

QString clearedCurrencyText(const QList<QStringList> &currencies)
{
    QString text;
    // The third cell, the amount collected, is left empty while name and rate stay: EURO, 1.45, 20
    // becomes "EURO,1.45,".
    for (const QStringList &row : currencies)
        text += row.value(0) + QLatin1Char(',') + row.value(1).trimmed() + QLatin1Char(',') + kEnd;
    return text;
}
