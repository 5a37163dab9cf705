/*
 * Turns the balance and dates of an invoice into a late charge and, when asked, stores that charge
 * in the invoice's PENALTY field. The arithmetic sits in free functions that touch no table and
 * take today's date as an argument, while the rule object supplies them with the location's terms,
 * the current record and the clock. The terms are read on first need and then kept in the object,
 * so one object charges its run of invoices on the same terms. A failed read is kept as well and
 * ends later calls early. Writing takes the order terms, lock, fresh calculation, store, commit,
 * unlock.
 */
#include "tables/latecharges.h"

#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "tables/locks.h"
#include "tables/setup.h"

// Two outcomes must be kept apart here: an empty result means the table could not be opened, while
// terms with a rate of 0 mean it was read and no charge is due. A caller that treated them alike
// would overwrite stored charges with 0 whenever the table was out of reach.
std::optional<LateChargeTerms> readLateChargeTerms(QString *status, QString *caption)
{
    SETUP setup(ProgramFolder + QStringLiteral("SETUP.DBF"), true, true);
    // The status and its caption are taken from the table object while it still exists, since it
    // goes out of scope with this return. The two pointers are tested separately, so a caller may
    // ask for one text, both or neither.
    if (!setup.Used()) {
        if (status)
            *status = setup.Status();
        if (caption)
            *caption = setup.StatusCaption();
        return std::nullopt;
    }
    // Rate and grace start at 0, so an empty table or a location without a record falls through
    // the loop with terms that charge nothing.
    LateChargeTerms terms;
    // Both sides of the comparison are trimmed, because a character field such as LOC (50 wide) is
    // filled up with blanks in the file. The comparison remains case-sensitive.
    const QString location = LocationCode.trimmed();
    for (setup.GoTop(); !setup.EOF_(); setup.Skip(1)) {
        if (setup.LOC().trimmed() == location) {
            terms.rate = setup.PENRATE();
            // GRACE is declared with no decimals, so the conversion to int drops no fraction.
            // PENRATE above keeps its three decimals as a double.
            terms.grace = int(setup.GRACE());
            // The first match wins; a later record with the same location code is not looked at.
            break;
        }
    }
    // The values needed have been copied into the terms by now, so the result does not depend on
    // the table staying open.
    setup.Close();
    return terms;
}

double lateChargeOf(const LateChargeTerms &terms, double balance, int days)
{
    if (terms.rate == 0)
        return 0;
    // A stored grace of 0 leaves the first day free: day 1 gives 1 - 1 = 0 and no charge, day 2 is
    // the first to draw one. Grace 0 and grace 1 therefore give the same charges.
    const int grace = terms.grace == 0 ? 1 : terms.grace;
    // The last day of grace is still free, hence the test for 0 as well as for negative
    // differences. With grace 10, day 10 costs nothing and day 11 is charged for one day, not for
    // eleven.
    if (days - grace <= 0)
        return 0;
    double rate = terms.rate / 30;
    rate = rate * (days - grace);
    // Rounding comes once, at the end, so the daily rate keeps its fraction. With rate 2, grace 0,
    // balance 75.50 and 15 days, 2 / 30 * 14 is about 0.9333 percent, which gives about 0.7047 and
    // is stored as 0.70.
    return ROUND(rate / 100 * balance, 2);
}

// Counts calendar days from the date itself, before any grace is taken off; lateChargeOf subtracts
// that. The result is never negative.
int lateChargeDays(const QDate &lastPaid, const QDate &invoiceDate, const QDate &today)
{
    // A payment restarts the count, and with it the grace days. An invoice of 1 March paid in part
    // on 20 March counts 10 days on 30 March, not 29. A valid last payment date is used even when
    // it lies after today; the invoice date is then not tried and the next test gives 0.
    const QDate start = lastPaid.isValid() ? lastPaid : invoiceDate;
    if (!start.isValid() || start > today)
        return 0;
    return int(start.daysTo(today));
}

// Checks the balance before the dates and hands what is left to lateChargeOf, so each way out
// before the last line yields a plain 0. Since apply stores that 0, an invoice that has been paid
// off loses its earlier charge the next time the rule is applied to it.
double invoiceLateCharge(const LateChargeTerms &terms, double balance, const QDate &lastPaid,
                         const QDate &invoiceDate, const QDate &today)
{
    // The limit itself is free: 1.00 draws nothing, 1.01 goes on. Negative balances stop here too,
    // so a credit never yields a negative charge.
    if (balance <= 1.00)
        return 0;
    const int days = lateChargeDays(lastPaid, invoiceDate, today);
    if (days <= 0)
        return 0;
    return lateChargeOf(terms, balance, days);
}

// Reads whatever record the table stands on and does not move it, so the caller positions the
// table first. The first call may open SETUP.DBF and show a message; later calls on the same
// object work from the kept terms or the kept failure.
std::optional<double> LateChargeRule::chargeOf(const DBSERVER &invoices)
{
    // The failure lasts as long as the object. Without this test every invoice in a run would try
    // the table again and show the message again; a new attempt needs a new object.
    if (failed_)
        return std::nullopt;
    // Once filled, the terms are not read again, so a change to SETUP.DBF during a run does not
    // split the run between two rates.
    if (!terms_) {
        QString status, caption;
        terms_ = readLateChargeTerms(&status, &caption);
        if (!terms_) {
            failed_ = true;
            // The failure's own words under the failure's caption.
            MSG(status, caption);
            return std::nullopt;
        }
    }
    // The fields are fetched by name at run time, so these spellings must agree with the INVOICE
    // layout; the compiler does not check them. A LASTPAID value that holds no date converts to an
    // invalid QDate, which makes the count start from INV_DATE.
    return invoiceLateCharge(*terms_, invoices.FieldGet(QStringLiteral("BALANCE")).toDouble(),
                             invoices.FieldGet(QStringLiteral("LASTPAID")).toDate(),
                             invoices.FieldGet(QStringLiteral("INV_DATE")).toDate(),
                             service<Clock>().today());
}

// Calculates twice on purpose: the first pass makes sure the terms are there, the second yields
// the amount that is stored. An empty result alone does not tell an unreadable table from a lock
// not obtained; termsReadable() does.
std::optional<double> LateChargeRule::apply(DBSERVER &invoices)
{
    // The terms are read first, so that no message waits under the lock.
    if (!chargeOf(invoices))
        return std::nullopt;
    // Nothing has been written and no lock is held when this gives up, so there is nothing to undo
    // or release.
    if (!RECLOCK(owner_, invoices, 10))
        return std::nullopt;
    // The charge of the invoice as the lock read it: another station may
    // have taken a payment on it since it was shown.
    const std::optional<double> charge = chargeOf(invoices);
    // The charge can be dereferenced without a test: the call before the lock succeeded, so the
    // terms are kept in the object and the second call cannot come back empty. The value replaces
    // what PENALTY held, so applying the rule twice on one day to an unchanged invoice leaves the
    // same amount, not double.
    invoices.FieldPut(QStringLiteral("PENALTY"), *charge);
    // The commit comes before the unlock, so that the new charge is written out before another
    // station can take the record. Swapping the two would open a gap in which that station could
    // work from the old value.
    invoices.Commit();
    invoices.Unlock(invoices.RecNo());
    // An invoice that draws no charge returns a filled optional holding 0, which still counts as
    // written. Callers should test whether there is a value, not whether the amount is zero.
    return charge;
}
