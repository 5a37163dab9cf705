/*
 * Turns a payment into fixed-width note lines, a sales-log record and an update of the drawer
 * totals. One PaymentPosting feeds both the log and the drawer, but each opens its own table, so
 * one can succeed where the other fails. Spreading a payment works instead on a table the caller
 * already has open: it locks one document at a time, lowers what is owed and appends the text made
 * by PaymentNote. The text builders write to no table themselves.
 */
#include "tables/payments.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "tables/locks.h"

#include <cmath>

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

QString amountText(double amount)
{
    // The sign is dropped because the label tells a credit from a debt: -12.5 gives "12.50" after
    // seven blanks. Padding never cuts, so an amount of more than 12 characters widens the line.
    return QString::number(std::fabs(amount), 'f', 2).rightJustified(12);
}

QString paidText(const QDate &date, const QString &method)
{
    return dateToText(date) + QStringLiteral(" PAID ") + method.trimmed().toUpper();
}

// Right-aligned in `width` columns; a longer text keeps its start.
QString rightAligned(const QString &text, int width)
{
    return text.length() > width ? text.left(width) : text.rightJustified(width);
}

// Indent and label together fill 72 columns (58 + 14, or 61 + 11), so a changed label needs a
// changed indent. A remainder such as -0.004 still counts as a balance due and prints as 0.00.
QString balanceLine(double balance, int documentKind)
{
    if (balance > -0.01) {
        const QString label =
            documentKind == 3 ? QStringLiteral("LAYAWAY OWING ") : QStringLiteral("BALANCE DUE   ");
        return kCrLf + QString(58, QLatin1Char(' ')) + label + amountText(balance);
    }
    return kCrLf + QString(61, QLatin1Char(' ')) + QStringLiteral("CREDIT AMT ") +
           amountText(balance);
}

QString timeNow()
{
    return service<Clock>().timeOfDay().toString(QStringLiteral("HH:mm"));
}

} // namespace

QString PaymentNote(const QDate &date, const QString &method, double amount, double balance,
                    int documentKind, bool distributed)
{
    // Both forms put 72 columns before the amount: 31 + 41 for a share, 30 + 41 + 1 for a single
    // document.
    const QString paid =
        distributed ? QString(31, QLatin1Char(' ')) + rightAligned(paidText(date, method), 41)
                    : QString(30, QLatin1Char(' ')) + rightAligned(paidText(date, method), 41) +
                          QLatin1Char(' ');
    return kCrLf + paid + amountText(amount) + balanceLine(balance, documentKind);
}

QString invoicePagePaymentNote(const QDate &date, const QString &method, double amount,
                               double lateCharge, double balance, int documentKind)
{
    QString note = kCrLf + QString(28, QLatin1Char(' ')) +
                   rightAligned(paidText(date, method), 43) + QLatin1Char(' ') + amountText(amount);
    // The late charge is printed only above a balance due; on a layaway or a credit it is left out
    // of the note.
    if (balance > -0.01 && documentKind != 3) {
        if (lateCharge > 0)
            note += kCrLf + QString(58, QLatin1Char(' ')) + QStringLiteral("  LATE CHARGE ") +
                    amountText(lateCharge);
        note += kCrLf + QString(58, QLatin1Char(' ')) + QStringLiteral("  BALANCE DUE ") +
                amountText(balance);
    } else {
        note += balanceLine(balance, documentKind);
    }
    return note;
}

QString paymentClientText(const QString &company, const QString &firstName, const QString &lastName,
                          const QString &customerNumber)
{
    QString name = company.trimmed();
    if (name.isEmpty())
        name = firstName.trimmed() + QLatin1Char(' ') + lastName.trimmed();
    // The cut at 30 matters as much as the padding: PaymentLogRecord takes the customer number
    // from position 30 on, so a longer name would run into it.
    return name.leftJustified(30, QLatin1Char(' '), true) +
           customerNumber.leftJustified(30, QLatin1Char(' '), true);
}

DBSERVER::FieldValues PaymentLogRecord(const PaymentPosting &payment)
{
    // Written without decimals or exponent: 1234567 stays as it is, where the default format would
    // give 1.23457e+06. A distribution is logged under number 0.
    const QString number =
        QString::number(payment.distributed ? 0 : payment.documentNumber, 'f', 0);
    QString text;
    if (payment.distributed)
        text = QStringLiteral("PAYMENT ON MULTIPLE INVOICES");
    else if (payment.layaway)
        text = QStringLiteral("PAYMENT ON LAYAWAY #") + number;
    else
        text = QStringLiteral("PAYMENT ON INVOICE #") + number;
    return {
        {QStringLiteral("SALEDATE"), payment.date},
        {QStringLiteral("SALESTIME"), timeNow()},
        {QStringLiteral("STAFF"), CurrentStaff},
        {QStringLiteral("INVNO"), LocationCode + QLatin1Char('-') + number},
        {QStringLiteral("PROD"), text},
        {QStringLiteral("QTY"), 1.0},
        {QStringLiteral("PRICE"), payment.amount},
        {QStringLiteral("TOTAL"), payment.amount},
        {QStringLiteral("MOP"), payment.method.toUpper()},
        {QStringLiteral("SALESTATUS"), QStringLiteral("PAYMENT")},
        {QStringLiteral("CLIENT"), payment.client.left(30).trimmed()},
        {QStringLiteral("CUSTNO"), payment.client.mid(30, 30)},
    };
}

QString paymentSlotColumn(const QString &method)
{
    static const char *const kColumns[] = {"R_CASH",     "R_VISA",    "R_MC", "R_AMEX",
                                           "R_DISCOVER", "R_STORECD", "R_OC", "R_CHEQUE"};
    // Names and method are compared without their trailing blanks: a method
    // typed, or preset from the station's default tender, has none, while
    // the slot names keep the list's padding ("Cash       ").
    const auto withoutTrailing = [](QString text) {
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    const QString text = withoutTrailing(method);
    for (int slot = 1; slot <= 8; ++slot) {
        const QString name = withoutTrailing(TenderSlotNames.value(slot - 1));
        // Every text contains the empty string, so a blank slot left in the search would take
        // every payment that reached it.
        if (name.trimmed().isEmpty())
            continue;
        // Letter case counts here, and a method holding two slot names goes to the lower slot.
        if (text.contains(name))
            return QString::fromLatin1(kColumns[slot - 1]);
    }
    return {};
}

void DrawerPaymentPosting(DBSERVER &totals, const PaymentPosting &payment, DrawerSlotMatch match)
{
    // Reads the stored total and writes back the sum; without the caller's lock around both, a
    // posting by another station in between would be lost.
    const auto add = [&](const QString &column, double amount) {
        totals.FieldPut(column, totals.FieldGet(column).toDouble() + amount);
    };
    totals.FieldPut(QStringLiteral("SALES_DATE"), payment.date);
    totals.FieldPut(QStringLiteral("SALES_TIME"), timeNow());
    const QString slot = paymentSlotColumn(payment.method);
    // A method that feeds no slot still changes the account column below.
    if (!slot.isEmpty())
        add(slot, payment.amount);
    // A payment of 50.00 with R_ACCOUNT at 200.00 leaves 150.00; the same payment on a layaway at
    // the register raises R_LAYAWAY by 50.00 and leaves R_ACCOUNT alone.
    if (match == DrawerSlotMatch::Register && payment.layaway)
        add(QStringLiteral("R_LAYAWAY"), payment.amount);
    else
        add(QStringLiteral("R_ACCOUNT"), -payment.amount);
}

bool appendPaymentLogRecord(QWidget *owner, const QString &file, const PaymentPosting &payment)
{
    DBSERVER log(file, true, false);
    if (!log.Used() || !FILELOCK(owner, log, 15))
        return false;
    const bool appended = ADDREC(owner, log, PaymentLogRecord(payment), 10);
    // Committed and synced before the file lock is given up, so the record is written out before
    // other stations can lock the log.
    if (appended) {
        log.Commit();
        (void)log.workarea().sync();
    }
    log.Unlock();
    log.Close();
    return appended;
}

bool postDrawerPayment(QWidget *owner, const QString &file, const PaymentPosting &payment,
                       DrawerSlotMatch match)
{
    DBSERVER totals(file, true, false);
    if (!totals.Used())
        return false;
    // A new totals table has no record to post to; the one added here is released again, as the
    // posting below takes its own lock.
    if (totals.RecCount() == 0) {
        if (!ADDREC(owner, totals, 10))
            return false;
        totals.Commit();
        totals.Unlock();
    }
    // The lock and the posting both act on the current record, so the move to the last one must
    // come first.
    totals.GoBottom();
    if (!RECLOCK(owner, totals, 10))
        return false;
    DrawerPaymentPosting(totals, payment, match);
    totals.Commit();
    (void)totals.workarea().sync();
    totals.Unlock();
    totals.Close();
    return true;
}

std::optional<double> typedPaymentAmount(const QString &typed)
{
    QString text = typed;
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    // The test for an empty text must come first, as there is no first character to look at then.
    if (text.isEmpty() || !text.at(0).isDigit())
        return std::nullopt;
    // In cents, as every field that takes the amount stores it: an amount
    // below half a cent would post a payment of 0.00.
    const double amount = ROUND(NUMERIC(text), 2);
    if (amount <= 0)
        return std::nullopt;
    return amount;
}

bool documentClosedForPayment(const DBSERVER &t)
{
    // The layaway test comes first, so a completed layaway that is also deleted gets this message.
    // The caller need not show one of its own.
    if (t.FieldGet(QStringLiteral("DOCTYPE")).toInt() == 4) {
        MSG(QStringLiteral("This layaway has been paid out and the goods delivered to the "
                           "customer."),
            QStringLiteral("LAYAWAY SALE COMPLETE"));
        return true;
    }
    // Another station deleted the document since it was listed: money taken
    // on it would be recorded against nothing.
    if (t.Deleted()) {
        MSG(QStringLiteral("The document is no longer on file, so the payment was not recorded."),
            QStringLiteral("NO PAYMENT RECORDED"));
        return true;
    }
    return false;
}

// Worked example: 100.00 over documents owing 30.00 and 50.00 plus a 5.00 penalty. The first takes
// 30.00, the second 55.00, and the remaining 15.00 brings the second's BALANCE to -15.00.
void spreadPayment(QWidget *owner, DBSERVER &t, const QList<quint32> &documents, double amount,
                   const QDate &date, const QString &method, bool skipSettled)
{
    const auto number = [&t](const char *name) {
        return t.FieldGet(QString::fromLatin1(name)).toDouble();
    };
    const auto kind = [&t] { return t.FieldGet(QStringLiteral("DOCTYPE")).toInt(); };
    // Every path must reach ResetNotification at the end; a return added in between would leave
    // the notices held.
    t.SuspendNotification();
    double rest = amount;
    // Stays 0 until a share has been committed, and then tells the credit step which document to
    // reopen.
    quint32 lastShared = 0;
    QString lastNote;
    double lastShare = 0;
    for (const quint32 recno : documents) {
        if (rest <= 0)
            break;
        t.GoTo(recno);
        // Only spares a lock and its possible refusal message; the test that decides is repeated
        // under the lock.
        if (skipSettled && number("BALANCE") <= 0)
            continue;
        if (!RECLOCK(owner, t, 10)) {
            MSG_STOP(QStringLiteral("Failed to lock invoice number ") +
                         QString::number(number("INV_NO"), 'f', 0) +
                         QStringLiteral(" to log a payment. Will try this client's other open "
                                        "invoices."),
                     QStringLiteral("FILE ERROR"));
            continue;
        }
        // Decided on the document as the lock read it: another station may
        // have paid, completed or deleted it since it was listed.
        if (t.Deleted() || kind() == 4 || number("BALANCE") <= 0) {
            t.Unlock(recno);
            continue;
        }
        // Taken before either field is overwritten. An unpaid penalty moves into the balance:
        // 100.00 plus 5.00 less a payment of 40.00 leaves BALANCE 65.00 and PENALTY 0. Rounding
        // keeps binary remainders out of the comparisons.
        const double owing = ROUND(number("BALANCE") + number("PENALTY"), 2);
        double share = 0;
        if (rest > owing) {
            share = owing;
            rest = ROUND(rest - owing, 2);
            t.FieldPut(QStringLiteral("BALANCE"), 0.0);
        } else {
            share = rest;
            rest = 0;
            t.FieldPut(QStringLiteral("BALANCE"), ROUND(owing - share, 2));
        }
        t.FieldPut(QStringLiteral("LASTAMT"), share);
        t.FieldPut(QStringLiteral("LASTPAID"), date);
        t.FieldPut(QStringLiteral("PENALTY"), 0.0);
        // Built after BALANCE is stored, since the note reads the new balance back from the
        // record.
        lastNote = PaymentNote(date, method, share, number("BALANCE"), kind(), true);
        t.FieldPut(QStringLiteral("NOTES"),
                   t.FieldGet(QStringLiteral("NOTES")).toString() + lastNote);
        t.Commit();
        t.Unlock(recno);
        lastShared = recno;
        lastShare = share;
    }
    // An overpayment stays as a credit on the last document paid: its
    // balance goes below 0, while its last amount and its note keep the
    // share it took, with the balance as now stored.
    if (rest > 0 && lastShared != 0) {
        t.GoTo(lastShared);
        if (RECLOCK(owner, t, 10)) {
            // Starts from the balance as read again under this second lock, not from the one left
            // by the loop.
            const double balance = ROUND(number("BALANCE") - rest, 2);
            // The earlier note is replaced only while it still ends the field; if another station
            // has added text since, it stays and the new note follows it.
            QString notes = t.FieldGet(QStringLiteral("NOTES")).toString();
            if (notes.endsWith(lastNote))
                notes.chop(lastNote.length());
            t.FieldPut(QStringLiteral("BALANCE"), balance);
            t.FieldPut(QStringLiteral("NOTES"),
                       notes + PaymentNote(date, method, lastShare, balance, kind(), true));
            t.Commit();
            t.Unlock(lastShared);
        }
    }
    t.ResetNotification();
}
