// The drawer totals of a sale: the amounts the save gathers while it reads
// the sale (the sale's own, each row's and the payment's, routed to the
// columns of the payment slots), the posting into the station's open drawer
// record with the automatic end of day, and the silent end of day itself.

#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/prices.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "register/sale/pos.h"
#include "tables/dbserver.h"
#include "tables/drawertotals.h"
#include "tables/locks.h"
#include "tables/salemath.h"

namespace
{

// The drawer record being filled: the current record of the table, or a
// record still to be appended, whose fields read blank until they are given
// a value (and then as the table will hold it).
class DrawerRow
{
  public:
    explicit DrawerRow(DBSERVER &table, bool fresh) : table_(table), fresh_(fresh) {}
    QVariant get(const QString &name) const
    {
        if (!fresh_)
            return table_.FieldGet(name);
        for (auto it = values_.crbegin(); it != values_.crend(); ++it)
            if (it->first == name)
                return table_.StoredValue(name, it->second);
        const int pos = table_.FieldPos(name);
        const char type = pos > 0 ? table_.FieldType(pos) : 'C';
        return type == 'N' || type == 'F' ? QVariant(0.0) : QVariant(QString());
    }
    void put(const QString &name, const QVariant &value)
    {
        if (fresh_)
            values_.append({name, value});
        else
            table_.FieldPut(name, value);
    }
    const DBSERVER::FieldValues &values() const { return values_; }

  private:
    DBSERVER &table_;
    bool fresh_;
    DBSERVER::FieldValues values_;
};

// Adds to a column of the drawer record and notes in `posted` what the
// column took as it holds it (its stored value after less before).
void addPosted(DrawerRow &row, const char *field, double amount, QMap<QString, double> &posted)
{
    if (amount == 0)
        return;
    const QString name = QString::fromLatin1(field);
    const double before = row.get(name).toDouble();
    row.put(name, before + amount);
    posted[name] += row.get(name).toDouble() - before;
}

} // namespace

void POS::saleLevelDrawerAmounts()
{
    SaleDrawerAmounts &d = save_->drawer;
    d = {};
    if (!save_->quote) {
        d.net = SaleSubtotal - NCASHDISCOUNT;
        if (SaleSubtotal > 0)
            d.charge = NAMTCHRG2;
    }
    if (NPRETAXTOTAL != 0 && (SaleTax1On || SaleTax2On)) {
        d.tax1 = NCALCTAX1;
        d.tax2 = NCALCTAX2;
    }
}

void POS::rowDrawerAmounts(const QString &row, double total)
{
    SaleDrawerAmounts &d = save_->drawer;
    const bool quote = save_->quote;
    const QString code = row.mid(72, 2);
    const QChar taxLetter = row.at(73);
    const bool cashMovement = code == QLatin1String("CP") || code == QLatin1String("CI");
    if (cashMovement)
        d.net -= total;
    if (!cashMovement) {
        // A row kept out of the subtotal discount ("X") was charged in full:
        // no share of the discount comes off its untaxed amount.
        const double share =
            subtotalDiscountShare(total, row.at(72) == QLatin1Char('X'), NAMT_DISCOUNT, LDISCOUNT);
        const bool letter1 = taxLetter == QLatin1Char('1');
        const bool letter2 = taxLetter == QLatin1Char('2');
        const bool letterB = taxLetter == QLatin1Char('B');
        if (!quote && total > 0) {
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
    if (total < 0 && row.contains(QLatin1String("LAYAWAY PAID")))
        d.layawayPaid += total;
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
        const double first = qMin(TotalTendered, SaleTotal) - SplitAmount;
        const int slot = drawerSlotOf(SaleTender, true);
        if (slot == 1)
            d.slot[0] += SaleRounded ? ROUNDPRICE(MinimumCoin, first) : first;
        else if (slot >= 2 && slot <= 8)
            d.slot[std::size_t(slot - 1)] += first;
        else if (slot == 9)
            d.slot[8] += SaleTotal - SplitAmount;
    }
    if (SplitAmount > 0) {
        const int slot = drawerSlotOf(SplitTender, false);
        if (slot > 0)
            d.slot[std::size_t(slot - 1)] += SplitAmount;
    }
}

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
        // A save stopped after the end of day's new record finishes it.
        const bool dayBegun = save.pending && save.pending->state(QStringLiteral("DRAWER DAY")) ==
                                                  PendingSale::StepState::Done;
        if ((date != service<Clock>().today() && takings != 0) || dayBegun)
            SAVEPOSTOTALS(true);
        totals.GoBottom();
    }
    const QString location = activeInventoryLocation();
    // The sale's amounts added to a drawer record, each noted for the void.
    QMap<QString, double> posted;
    // The unit that writes the drawer record carries the step's mark and the
    // sale's postings line, which tells the drawer the amounts of that unit:
    // a save stopped anywhere leaves both or neither.
    auto drawerUnit = [&](const QMap<QString, double> &amounts) {
        if (!save.pending || !totals.Used())
            return;
        save.pending->markInUnit(totals.workarea().table(), QStringLiteral("DRAWER"),
                                 salePostingsFile(), [&save, &amounts] {
                                     SalePosting posting = save.posting;
                                     posting.drawer = amounts;
                                     posting.drawerPosted = true;
                                     return salePostingLine(posting);
                                 });
    };
    auto fill = [&](DrawerRow &row) {
        posted.clear();
        auto addTo = [&posted](DrawerRow &r, const char *field, double amount) {
            addPosted(r, field, amount, posted);
        };
        if (!save.layaway) {
            addTo(row, "R_TOTAL", SaleRounded ? ROUNDPRICE(MinimumCoin, d.net) : d.net);
            addTo(row, "R_COGS", N_COGS);
            addTo(row, "NOTAXSALE", d.noTax);
            addTo(row, "NOTAX1SALE", d.noTax1);
            addTo(row, "NOTAX2SALE", d.noTax2);
            addTo(row, "TAX1_GROSS", d.tax1);
            addTo(row, "TAX2_GROSS", d.tax2);
            addTo(row, "CH2_GROSS", d.charge);
        }
        for (int slot = 1; slot <= 9; ++slot) {
            const QString column = drawerSlotColumn(slot);
            addTo(row, column.toLatin1().constData(), d.slot[std::size_t(slot - 1)]);
        }
        addTo(row, "PAYOUT", d.payOut);
        addTo(row, "PAYIN", d.payIn);
        addTo(row, "CUSCREDITS", d.credits);
        addTo(row, "BOTLRETURN", d.bottleReturn);
        if (d.layaway != 0) {
            addTo(row, "R_LAYAWAY", d.layaway);
            addTo(row, "R_TOTAL", d.layaway);
        }
        row.put(QStringLiteral("SALES_DATE"), DPLDATE);
        row.put(QStringLiteral("SALES_TIME"),
                service<Clock>().timeOfDay().toString(QStringLiteral("HH:mm:ss")).left(5));
        if (trimBlanks(row.get(QStringLiteral("LOC")).toString()).isEmpty())
            row.put(QStringLiteral("LOC"), location);
        if (!save.layaway && d.payIn == 0 && d.payOut == 0) {
            const double count = row.get(QStringLiteral("CUSTCOUNT")).toDouble() + 1;
            row.put(QStringLiteral("CUSTCOUNT"), count);
            posted[QStringLiteral("CUSTCOUNT")] = 1;
            const double total = row.get(QStringLiteral("R_TOTAL")).toDouble();
            row.put(QStringLiteral("AVGSALE"),
                    count > 0 ? (total + qAbs(d.layawayPaid)) / count : 0.0);
        }
    };
    if (totals.EOF_() || totals.Deleted()) {
        // A new drawer record is appended holding the sale's amounts.
        DrawerRow fresh(totals, true);
        fill(fresh);
        drawerUnit(posted);
        if (ADDREC(this, totals, fresh.values(), 10)) {
            if (RECLOCK(this, totals, 15)) {
                totals.Commit();
                totals.Unlock();
                save.posting.drawer = posted;
                save.posting.drawerPosted = true;
                return;
            }
        } else {
            MSG(QStringLiteral("Failed to add a new record to cash drawer history. Save a copy "
                               "of the invoice for reference."),
                QStringLiteral("FILE ERROR"));
        }
    }
    if (!RECLOCK(this, totals, 15)) {
        MSG(QStringLiteral("Failed to add current sale totals to cash drawer history. Save a "
                           "copy of the invoice for reference."),
            QStringLiteral("FILE ERROR"));
        MSG(QStringLiteral("This sale will NOT be included in the POS Exit Totals. Make sure you "
                           "keep a copy of the receipt for accounting."),
            QStringLiteral("WARNING"));
        return;
    }
    DrawerRow current(totals, false);
    fill(current);
    drawerUnit(posted);
    totals.Commit();
    totals.Unlock();
    save.posting.drawer = posted;
    save.posting.drawerPosted = true;
}
