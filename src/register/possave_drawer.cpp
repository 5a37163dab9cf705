// The drawer totals of a sale: the amounts the save gathers while it reads
// the sale (the sale's own, each row's and the payment's, routed to the
// columns of the payment slots), the posting into the station's open drawer
// record with the automatic end of day, and the silent end of day itself.
#include <QFileInfo>

#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/prices.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "register/pos.h"
#include "tables/dbserver.h"
#include "tables/drawertotals.h"
#include "tables/locks.h"

namespace
{

// The three characters before "INV." in the inventory file's name.
QString locationOf(const QString &inventoryFile)
{
    const QString name = QFileInfo(inventoryFile).fileName();
    const qsizetype at = name.toUpper().indexOf(QLatin1String("INV."));
    // The match ignores case but the result keeps the file name's own. "NYCINV.DBF" gives NYC,
    // "ABINV.DBF" gives AB, and a name that starts with "INV." or lacks it gives an empty string.
    return at >= 3 ? name.mid(at - 3, 3) : (at > 0 ? name.left(at) : QString());
}

// Adds to what the column already holds, by a read followed by a write, so the caller must hold
// the record lock or another station's sale could be overwritten. A zero amount leaves the column
// untouched.
void addTo(DBSERVER &table, const char *field, double amount)
{
    if (amount == 0)
        return;
    const QString name = QString::fromLatin1(field);
    table.FieldPut(name, table.FieldGet(name).toDouble() + amount);
}

} // namespace

// Clears every amount gathered so far, so it has to run before rowDrawerAmounts and
// paymentDrawerAmounts, which add to the same structure.
void POS::saleLevelDrawerAmounts()
{
    SaleDrawerAmounts &d = save_->drawer;
    d = {};
    if (!save_->quote) {
        d.net = SaleSubtotal - NCASHDISCOUNT;
        // A refund or an even exchange, with a subtotal of zero or less, posts no add-on charge.
        if (SaleSubtotal > 0)
            d.charge = NAMTCHRG2;
    }
    if (NPRETAXTOTAL != 0 && (SaleTax1On || SaleTax2On)) {
        d.tax1 = NCALCTAX1;
        d.tax2 = NCALCTAX2;
    }
}

// Expects a sale line padded to at least 74 characters, since column 73 is read directly. The
// two-character code sits at 72, and its second character doubles as the tax letter.
void POS::rowDrawerAmounts(const QString &row, double total)
{
    SaleDrawerAmounts &d = save_->drawer;
    const bool quote = save_->quote;
    const QString code = row.mid(72, 2);
    const QChar taxLetter = row.at(73);
    const bool cashMovement = code == QLatin1String("CP") || code == QLatin1String("CI");
    // The net amount began as the sale's subtotal, so pay-outs and pay-ins are taken out again
    // here: a pay-out row of -20 raises it by 20.
    if (cashMovement)
        d.net -= total;
    if (!cashMovement) {
        // The row's part of the subtotal discount, a percentage: at 10 percent a 40.00 row has a
        // share of 4.00 and counts as 36.00 below.
        const double share =
            LDISCOUNT && NAMT_DISCOUNT > 0 ? ROUND(total * NAMT_DISCOUNT / 100, 2) : 0;
        const bool letter1 = taxLetter == QLatin1Char('1');
        const bool letter2 = taxLetter == QLatin1Char('2');
        const bool letterB = taxLetter == QLatin1Char('B');
        if (!quote && total > 0) {
            // Letter 1 means only the first tax applies, so the row counts as exempt from the
            // second; letter 2 is the reverse. B adds to neither, and any other letter goes to the
            // wholly untaxed sales.
            if (!letter1 && !letter2 && !letterB) {
                d.noTax += total - share;
            } else {
                if (!letter1 && !letterB)
                    d.noTax1 += total - share;
                if (!letter2 && !letterB)
                    d.noTax2 += total - share;
            }
        }
    }
    if (total < 0 && !quote && code == QLatin1String("CP"))
        d.payOut += -total;
    if (code == QLatin1String("CI"))
        d.payIn += qAbs(total);
    // Kept negative here; postDrawerTotals takes its absolute value for the average sale.
    if (total < 0 && row.contains(QLatin1String("LAYAWAY PAID")))
        d.layawayPaid += total;
    // Tax refunds and layaway credits are negative rows too, but must not count as customer
    // credits. An NR row of -15 lowers the untaxed sales by 15 and raises credits by 15.
    if (total < 0 && !quote && !row.contains(QLatin1String("TAX1 REFUND")) &&
        !row.contains(QLatin1String("TAX2 REFUND")) &&
        !row.contains(QLatin1String("LAYAWAY PAID"))) {
        if (code == QLatin1String("NR") || code == QLatin1String("NS"))
            d.noTax += total;
        if (row.contains(QLatin1String("BOTTLE RETURN CREDIT")))
            d.bottleReturn += -total;
        else if (code != QLatin1String("CP"))
            d.credits += -total;
    }
}

void POS::paymentDrawerAmounts()
{
    SaleSave &save = *save_;
    SaleDrawerAmounts &d = save.drawer;
    if (save.quote)
        return;
    if (save.layaway) {
        d.layaway += TotalTendered;
    } else if (save.account || !SplitOnly) {
        // Change given back is left out: 100 tendered on a 62.50 sale with 20 on the second tender
        // leaves 42.50 for the first.
        const double first = qMin(TotalTendered, SaleTotal) - SplitAmount;
        const int slot = drawerSlotOf(SaleTender, true);
        // Slots count from one and the array from zero. Only slot 1 follows the coin rounding, and
        // slot 9 takes the sale total less the split whatever was tendered.
        if (slot == 1)
            d.slot[0] += SaleRounded ? ROUNDPRICE(MinimumCoin, first) : first;
        else if (slot >= 2 && slot <= 8)
            d.slot[std::size_t(slot - 1)] += first;
        else if (slot == 9)
            d.slot[8] += SaleTotal - SplitAmount;
    }
    // Stands outside the choice above, so the second tender reaches its slot for layaways and
    // split-only payments as well.
    if (SplitAmount > 0) {
        const int slot = drawerSlotOf(SplitTender, false);
        if (slot > 0)
            d.slot[std::size_t(slot - 1)] += SplitAmount;
    }
}

// Reads what the three gathering methods left in save_->drawer, so it must run after them. Without
// a totals table it does nothing.
void POS::postDrawerTotals()
{
    if (!OEXITTOTALS)
        return;
    SaleSave &save = *save_;
    const SaleDrawerAmounts &d = save.drawer;
    DBSERVER &totals = *OEXITTOTALS;

    totals.GoBottom();
    if (!totals.EOF_()) {
        const QDate date = totals.FieldGet(QStringLiteral("SALES_DATE")).toDate();
        const double takings = totals.FieldGet(QStringLiteral("R_TOTAL")).toDouble() +
                               totals.FieldGet(QStringLiteral("TAX1_GROSS")).toDouble() +
                               totals.FieldGet(QStringLiteral("TAX2_GROSS")).toDouble();
        // The last record is the open one. If it bears another date and holds takings, the end of
        // day runs before this sale is added; with takings of zero no end of day is run.
        if (date != service<Clock>().today() && takings != 0)
            SAVEPOSTOTALS(true);
    }
    if (totals.EOF_() || totals.Deleted()) {
        if (!ADDREC(this, totals, 10))
            MSG(QStringLiteral("Failed to add a new record to cash drawer history. Save a copy "
                               "of the invoice for reference."),
                QStringLiteral("FILE ERROR"));
    }
    const QString location = locationOf(ActiveInventoryFile);
    // No column has been changed yet at this point, so a refused lock leaves the sale wholly out
    // of the totals instead of partly posted.
    if (!RECLOCK(this, totals, 15)) {
        MSG(QStringLiteral("Failed to add current sale totals to cash drawer history. Save a "
                           "copy of the invoice for reference."),
            QStringLiteral("FILE ERROR"));
        MSG(QStringLiteral("This sale will NOT be included in the POS Exit Totals. Make sure you "
                           "keep a copy of the receipt for accounting."),
            QStringLiteral("WARNING"));
        return;
    }
    // A layaway skips the sale columns; its payment enters R_TOTAL through the layaway amount
    // further down.
    if (!save.layaway) {
        addTo(totals, "R_TOTAL", SaleRounded ? ROUNDPRICE(MinimumCoin, d.net) : d.net);
        addTo(totals, "R_COGS", N_COGS);
        addTo(totals, "NOTAXSALE", d.noTax);
        addTo(totals, "NOTAX1SALE", d.noTax1);
        addTo(totals, "NOTAX2SALE", d.noTax2);
        addTo(totals, "TAX1_GROSS", d.tax1);
        addTo(totals, "TAX2_GROSS", d.tax2);
        addTo(totals, "CH2_GROSS", d.charge);
    }
    for (int slot = 1; slot <= 9; ++slot) {
        const QString column = drawerSlotColumn(slot);
        addTo(totals, column.toLatin1().constData(), d.slot[std::size_t(slot - 1)]);
    }
    addTo(totals, "PAYOUT", d.payOut);
    addTo(totals, "PAYIN", d.payIn);
    addTo(totals, "CUSCREDITS", d.credits);
    addTo(totals, "BOTLRETURN", d.bottleReturn);
    if (d.layaway != 0) {
        addTo(totals, "R_LAYAWAY", d.layaway);
        addTo(totals, "R_TOTAL", d.layaway);
    }
    totals.FieldPut(QStringLiteral("SALES_DATE"), DPLDATE);
    totals.FieldPut(QStringLiteral("SALES_TIME"),
                    service<Clock>().timeOfDay().toString(QStringLiteral("HH:mm:ss")).left(5));
    // Filled only while blank, so later sales do not change the location already on the record.
    if (trimBlanks(totals.FieldGet(QStringLiteral("LOC")).toString()).isEmpty())
        totals.FieldPut(QStringLiteral("LOC"), location);
    // Pay-ins, pay-outs and layaways do not count as customers. The average uses R_TOTAL as just
    // updated, so this must follow the postings: 300 over 4 customers is 75, or 80 if this sale
    // also redeems a layaway of 20.
    if (!save.layaway && d.payIn == 0 && d.payOut == 0) {
        const double count = totals.FieldGet(QStringLiteral("CUSTCOUNT")).toDouble() + 1;
        totals.FieldPut(QStringLiteral("CUSTCOUNT"), count);
        const double total = totals.FieldGet(QStringLiteral("R_TOTAL")).toDouble();
        totals.FieldPut(QStringLiteral("AVGSALE"),
                        count > 0 ? (total + qAbs(d.layawayPaid)) / count : 0.0);
    }
    // The record is committed before the lock goes, so the next station adds to the finished
    // figures.
    totals.Commit();
    totals.Unlock();
}
