#pragma once
// Late charges on invoices on account. An invoice whose balance stays
// unpaid past the location's grace days draws simple interest at the
// location's monthly rate (SETUP.DBF: PENRATE, percent per 30 days; GRACE,
// whole days, 0 counting as 1). The charge stands in PENALTY, apart from
// BALANCE, and is worked out afresh each time (never added to): a payment
// on the invoice, the invoice window's recalculation and the statements
// all apply the same rule.
//
// When SETUP.DBF cannot be opened no charge can be worked out: the charges
// stored stay as they are, and the table's status is shown once per
// command (one LateChargeRule).
#include <QDate>
#include <QString>
#include <optional>

class DBSERVER;
class QWidget;

// The location's late-charge terms as stored; a rate of 0 means none.
struct LateChargeTerms {
    double rate = 0;
    int grace = 0;
};

// The terms of the location's record of SETUP.DBF (program folder): the
// first record whose trimmed LOC equals the trimmed LocationCode; no such
// record gives rate 0. Nothing when the table cannot be opened, with the
// table layer's status in `status` and that status's caption in `caption`.
std::optional<LateChargeTerms> readLateChargeTerms(QString *status = nullptr,
                                                   QString *caption = nullptr);

// The charge on `balance` for `days` overdue under `terms`: balance x rate /
// 30 x (days - grace) / 100 rounded to cents when the days exceed the grace
// (0 counting as 1) and the rate is not 0; else 0.
double lateChargeOf(const LateChargeTerms &terms, double balance, int days);

// The whole days an invoice is overdue today: from LASTPAID when it holds
// a date, else from INV_DATE; a date after today, or none, gives 0.
int lateChargeDays(const QDate &lastPaid, const QDate &invoiceDate, const QDate &today);

// The late charge of an invoice by the rule: 0 for a balance of 1.00 or
// less or for no days overdue, else lateChargeOf.
double invoiceLateCharge(const LateChargeTerms &terms, double balance, const QDate &lastPaid,
                         const QDate &invoiceDate, const QDate &today);

// The rule applied to invoices one after another within one command. The
// terms are read from SETUP.DBF at the first invoice; when it cannot be
// opened its status is shown then, once, and no invoice is changed.
class LateChargeRule
{
  public:
    explicit LateChargeRule(QWidget *owner = nullptr) : owner_(owner) {}

    // Works out the charge of the current record of `invoices` (an
    // invoice table) and writes it to PENALTY under a record lock
    // (RECLOCK, 10 seconds), committed and unlocked; a charge of 0 clears
    // an earlier one. Returns the charge written; nothing when nothing was
    // written (the terms could not be read, or the lock was given up), and
    // PENALTY keeps its value.
    std::optional<double> apply(DBSERVER &invoices);
    // The charge of the current record by the rule, written nowhere;
    // nothing when the terms cannot be read.
    std::optional<double> chargeOf(const DBSERVER &invoices);

    // False once SETUP.DBF has been found unreadable.
    bool termsReadable() const { return !failed_; }

  private:
    QWidget *owner_;
    std::optional<LateChargeTerms> terms_;
    bool failed_ = false;
};
