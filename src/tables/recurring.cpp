/*
 * Moves a client's recurring charge between its table record and a plain struct, and works out the
 * next bill. Callers read, advance, then write back; the advance itself touches no table. The two
 * checks read the record directly, so they see an advance only once it is written.
 */
#include "tables/recurring.h"

#include "common/text.h"
#include "tables/dbserver.h"

RecurringBilling readBilling(const DBSERVER &c)
{
    RecurringBilling b;
    b.billsSent = c.FieldGet(QStringLiteral("BILLSSENT")).toDouble();
    b.lastBilled = c.FieldGet(QStringLiteral("LBILLED")).toDate();
    b.billQty = c.FieldGet(QStringLiteral("BILLQTY")).toDouble();
    b.nowActive = c.FieldGet(QStringLiteral("NOWACTIVE")).toBool();
    b.nextBill = c.FieldGet(QStringLiteral("NEXTBILL")).toDate();
    b.billEvery = c.FieldGet(QStringLiteral("BILLEVERY")).toDouble();
    b.dmy = c.FieldGet(QStringLiteral("DMY")).toString();
    return b;
}

// Leaves out BILLQTY, BILLEVERY and DMY, which advancing never changes.
void writeBilling(DBSERVER &c, const RecurringBilling &b)
{
    c.FieldPut(QStringLiteral("BILLSSENT"), b.billsSent);
    c.FieldPut(QStringLiteral("LBILLED"), b.lastBilled);
    c.FieldPut(QStringLiteral("NOWACTIVE"), b.nowActive);
    c.FieldPut(QStringLiteral("NEXTBILL"), b.nextBill);
}

void advanceBilling(RecurringBilling &b, const QDate &saleDate)
{
    b.billsSent += 1;
    b.lastBilled = saleDate;
    // The count is already raised here: with BILLQTY 3, the bill taking billsSent from 2 to 3 ends
    // the charge.
    if (b.billQty > 0 && b.billQty == b.billsSent) {
        b.nowActive = false;
        b.nextBill = QDate();
        return;
    }
    if (!b.nextBill.isValid())
        return;
    const QString unit = b.dmy.toUpper();
    const int every = int(b.billEvery);
    if (unit.contains(QLatin1String("DAYS"))) {
        b.nextBill = b.nextBill.addDays(every);
    } else if (unit.contains(QLatin1String("WEEKS"))) {
        b.nextBill = b.nextBill.addDays(7 * qint64(every));
    } else if (unit.contains(QLatin1String("MONTHS"))) {
        int month = b.nextBill.month() + every;
        int year = b.nextBill.year();
        // Carries whole years: 30 November plus 3 gives month 14, so February of the next year,
        // cut to its last day below.
        while (month > 12) {
            month -= 12;
            ++year;
        }
        const int last = QDate(year, month, 1).daysInMonth();
        b.nextBill = QDate(year, month, std::min(b.nextBill.day(), last));
    }
}

bool hasRecurringCharge(const DBSERVER &c)
{
    return c.FieldGet(QStringLiteral("NOWACTIVE")).toBool() &&
           c.FieldGet(QStringLiteral("NEXTBILL")).toDate().isValid() &&
           !trimBlanks(c.FieldGet(QStringLiteral("BILLITEM")).toString()).isEmpty();
}

bool billableOn(const DBSERVER &c, const QDate &today)
{
    // The charge check must come first, since a null QDate sorts before every valid date and would
    // pass as due.
    return hasRecurringCharge(c) && c.FieldGet(QStringLiteral("NEXTBILL")).toDate() <= today;
}
