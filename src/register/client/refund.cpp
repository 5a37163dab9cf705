// The refund dialog and its records: the note on the document, the drawer
// columns and the sales-log record of a refund.
#include "register/client/refund.h"

#include <algorithm>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "register/sale/captionfit.h"
#include "tables/catalogue.h"
#include "tables/locks.h"
#include "tables/payments.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

// Rounds to cents and pads on the left to 12 columns: 1234.5 gives five blanks and "1234.50". A
// longer figure is not cut, it widens the line.
QString amount12(double value)
{
    return QString::number(ROUND(value, 2), 'f', 2).rightJustified(12);
}

double number(const DBSERVER &table, const char *field)
{
    return table.FieldGet(QString::fromLatin1(field)).toDouble();
}

} // namespace

QString RefundNote(const QDate &today, const QString &method, double refund, double balance)
{
    // The note opens with a line break because it is joined straight onto whatever NOTES already
    // holds. A long method name pushes the amount to the right, since padding to 72 never cuts.
    const QString paid = dateToText(today) + QLatin1Char(' ') + trimBlanks(method).toUpper() +
                         QStringLiteral(" REFUND PAID ");
    // The 58 blanks and the 14 characters of "BALANCE DUE   " make 72 columns, the width of the
    // line above, so both amounts end in column 84.
    return kCrLf + paid.rightJustified(72) + amount12(refund) + kCrLf +
           QString(58, QLatin1Char(' ')) + QStringLiteral("BALANCE DUE   ") + amount12(balance);
}

// Quantity 1 with a negative price and total makes the refund lower any sum taken over TOTAL.
// Number 1234 at location "A" gives INVNO "A-1234".
DBSERVER::FieldValues RefundLogRecord(const RefundLogInput &in)
{
    const QString number = QString::number(in.number);
    return {
        {QStringLiteral("SALEDATE"), in.today},
        {QStringLiteral("SALESTIME"), in.time.left(5)},
        {QStringLiteral("STAFF"), in.staff},
        {QStringLiteral("INVNO"), in.location + QLatin1Char('-') + number},
        {QStringLiteral("PROD"), QStringLiteral("REFUND OF LAYAWAY #") + number},
        {QStringLiteral("QTY"), 1.0},
        {QStringLiteral("PRICE"), -in.refund},
        {QStringLiteral("TOTAL"), -in.refund},
        {QStringLiteral("MOP"), in.method.toUpper()},
        {QStringLiteral("SALESTATUS"), QStringLiteral("REFUND")},
        {QStringLiteral("CLIENT"),
         (trimBlanks(in.firstName) + QLatin1Char(' ') + trimBlanks(in.lastName)).toUpper()},
        {QStringLiteral("CUSTNO"), in.customerNumber},
    };
}

// With a total of 100 and a balance of 40, a refund of 25 leaves 65 owing; a refund of 70 would
// make 110 and is held at 100.
double refundedBalance(double total, double balance, double refund)
{
    // Raised by the refund, for an invoice as for a layaway: what was paid
    // less the refund would show the client owing only part of what the
    // refund leaves unpaid.
    return std::min(ROUND(balance + refund, 2), ROUND(total, 2));
}

// Builds the list only; postToDrawer does the subtracting. A layaway refund of 50 gives the slot
// column, R_LAYAWAY and R_TOTAL, 50 each. An untaxed invoice already paid in full gives the slot
// column, R_TOTAL, NOTAX1SALE, NOTAX2SALE and NOTAXSALE, 50 each.
QList<DrawerChange> refundDrawerChanges(const QString &slotColumn, bool layaway, double refund,
                                        double oldBalance, double tax1, double tax2)
{
    QList<DrawerChange> changes;
    // A method without a drawer column still lowers the kind and total columns below.
    if (!slotColumn.isEmpty())
        changes.append({slotColumn, refund});
    // A layaway ends here, so its refund never touches the tax columns.
    if (layaway) {
        changes.append({QStringLiteral("R_LAYAWAY"), refund});
        changes.append({QStringLiteral("R_TOTAL"), refund});
        return changes;
    }
    // Only an invoice that still owed something before the refund counts as an account one, which
    // is why the caller must pass the balance read before BALANCE was rewritten.
    if (oldBalance > 0)
        changes.append({QStringLiteral("R_ACCOUNT"), refund});
    changes.append({QStringLiteral("R_TOTAL"), refund});
    changes.append(tax1 != 0 ? DrawerChange{QStringLiteral("TAX1_GROSS"), tax1}
                             : DrawerChange{QStringLiteral("NOTAX1SALE"), refund});
    changes.append(tax2 != 0 ? DrawerChange{QStringLiteral("TAX2_GROSS"), tax2}
                             : DrawerChange{QStringLiteral("NOTAX2SALE"), refund});
    // NOTAXSALE comes on top of the two single-tax columns, not in place of them.
    if (tax1 + tax2 == 0)
        changes.append({QStringLiteral("NOTAXSALE"), refund});
    return changes;
}

// The order matters: buildDialog creates the controls, the look-ups then find them by name, and
// POSTINIT fills them last. Centring comes after scaling because it depends on the final size.
REFUND::REFUND(QWidget *owner, const RefundArgs &args) : QDialog(owner), OINVOICE(args.invoices)
{
    setObjectName(QStringLiteral("REFUND"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("REFUND"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    REFUNDMOP = controls::namedControl<QComboBox>(this, "REFUNDMOP");
    REFUNDMOP->addItems(TenderNames);
    REFUNDAMT = controls::namedControl<QLineEdit>(this, "REFUNDAMT");
    // Qt makes push buttons in a dialog auto-default, so one with the focus would take the Enter
    // key. Turning that off leaves Enter to the OK button.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    controls::namedControl<QPushButton>(this, "REFUNDOKBUTTON")->setDefault(true);
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    WINCENTER(this);
    POSTINIT(args.amount, args.kind);
}

// Offers the amount paid as the refund, less the late charge if the cashier agrees: 60 paid with a
// penalty of 5 offers 55.00. The cashier can still change the figure; the limit is checked on OK.
void REFUND::POSTINIT(double amount, const QString &kind)
{
    LINCLUDEPENALTY = false;
    setWindowTitle(QStringLiteral("Refund ") + (kind.isEmpty() ? QStringLiteral(" ") : kind));
    // Without a table the penalty counts as 0 and the question is not asked.
    const double penalty = OINVOICE ? number(*OINVOICE, "PENALTY") : 0;
    if (penalty > 0 &&
        MSG_YN(QStringLiteral("There is a late charge owing on this invoice. Do you want to "
                              "subtract it from the refund?"),
               QStringLiteral("PENALTY OWING"))) {
        amount -= penalty;
        // Kept for refundFigures, which must lower the refundable limit by the same charge that
        // was taken off the offered amount.
        LINCLUDEPENALTY = true;
    }
    REFUNDMOP->setCurrentText(TenderNames.value(0));
    REFUNDAMT->setText(QString::number(ROUND(amount, 2), 'f', 2).rightJustified(10));
    // The cashier starts in the amount, so that a figure typed at once is
    // the refund and never the name of the method.
    REFUNDAMT->setFocus();
    REFUNDAMT->selectAll();
}

void REFUND::REFUNDCANCELBUTTON()
{
    done(QDialog::Rejected);
}

void REFUND::REFUNDSELECTMOP() {}

// Works in a fixed order: refuse what cannot be refunded, write the document under its lock, then
// post the drawer and the log. The document is complete and unlocked before any other table is
// opened.
void REFUND::REFUNDOKBUTTON()
{
    // Training mode leaves the dialog open; the refusals further down close it as rejected.
    if (AccessLevel == 0) {
        MSG(QStringLiteral("Command not executed."), QStringLiteral("TRAINING MODE"));
        return;
    }
    if (!OINVOICE || OINVOICE->EOF_()) {
        done(QDialog::Rejected);
        return;
    }
    const QString method = REFUNDMOP->currentText();
    const double refund = ROUND(NUMERIC(REFUNDAMT->text()), 2);
    // These figures are read without the lock, for the summary and a first check only. They are
    // taken again once the record is locked.
    RefundFigures figures = refundFigures(refund);
    // What the document will owe, as its BALANCE and note will say.
    MSG(QStringLiteral("Refund ") + QString::number(refund, 'f', 2) + kCrLf +
            QStringLiteral("Paid ") + QString::number(figures.paid, 'f', 2) + kCrLf +
            QStringLiteral("Owing ") + QString::number(figures.balance, 'f', 2),
        QStringLiteral("REFUND SUMMARY"));
    // Compared in capitals and anywhere in the name, so "On Account" is refused as well as
    // "ACCOUNT".
    const QString upper = method.toUpper();
    if (refund <= 0 || trimBlanks(method).isEmpty() || upper.contains(QLatin1String("ACCOUNT")) ||
        upper.contains(QLatin1String("QUOTE")) || upper.contains(QLatin1String("LAYAWAY"))) {
        done(QDialog::Rejected);
        return;
    }
    // Closes the dialog but releases no lock, so a caller holding the record must unlock it first.
    auto refuseMore = [this] {
        MSG_STOP(QStringLiteral("Sorry - you cannot refund more than the customer has paid."),
                 QStringLiteral("OOPS"));
        done(QDialog::Rejected);
    };
    // The margin absorbs binary rounding in the doubles and is far below a cent: with 50.00 paid,
    // 50.00 passes and 50.01 is refused.
    if (refund > figures.paid + 0.001) {
        refuseMore();
        return;
    }
    // The document is written under its lock, from its balance as it stands
    // now: a payment or a refund taken meanwhile at another station counts.
    if (!RECLOCK(this, *OINVOICE, 10)) {
        done(QDialog::Rejected);
        return;
    }
    // Going to the record it already stands on reads its fields again, now that no other station
    // can change them.
    OINVOICE->GoTo(OINVOICE->RecNo());
    figures = refundFigures(refund);
    if (refund > figures.paid + 0.001) {
        // Unlocked before the message, so that the record is not held while the box waits for the
        // cashier.
        OINVOICE->Unlock();
        refuseMore();
        return;
    }
    OINVOICE->FieldPut(QStringLiteral("BALANCE"), figures.balance);
    // The note is added after the earlier ones, so NOTES keeps every refund in order.
    const QString notes = OINVOICE->FieldGet(QStringLiteral("NOTES")).toString();
    OINVOICE->FieldPut(QStringLiteral("NOTES"), notes + RefundNote(service<Clock>().today(), method,
                                                                   refund, figures.balance));
    OINVOICE->Commit();
    // Released before the question below, whose answer may take any length of time.
    OINVOICE->Unlock();
    // A layaway is always posted. For an invoice the answer is turned round: Yes means the returns
    // on the POS screen carry the refund, and posting here as well would count it twice.
    bool post = figures.layaway;
    if (!figures.layaway)
        post = !MSG_YN(QStringLiteral("Are the purchases you are refunding being processed as "
                                      "customer returns? Please answer Yes if the items have been "
                                      "or will be processed as returns on the POS screen."),
                       QStringLiteral("POS TOTALS ADJUSTMENT"));
    // The log is written only once the drawer has taken the refund.
    if (post && postToDrawer(method, refund, figures.layaway, figures.oldBalance)) {
        logRefund(method, refund);
        MSG(QStringLiteral("THE AMOUNT PAID ON THIS LAYAWAY CAN NOW BE REFUNDED TO THE CUSTOMER."),
            QStringLiteral("DONE"));
    } else if (!post) {
        // Nothing was posted, so the document is synced here; after a posting logRefund does it.
        static_cast<void>(OINVOICE->workarea().sync());
    }
    done(QDialog::Accepted);
}

// Reads the record as it stands and changes nothing. With a total of 100, a BALANCE of 40 and a
// subtracted penalty of 5, paid is 55, and a refund of 55 leaves a BALANCE of 95.
REFUND::RefundFigures REFUND::refundFigures(double refund) const
{
    RefundFigures figures;
    figures.layaway = OINVOICE->FieldGet(QStringLiteral("DOCTYPE")).toInt() > 2;
    figures.oldBalance = number(*OINVOICE, "BALANCE");
    const double total = number(*OINVOICE, "TOTAL");
    // The charge lowers only what can be refunded. The new BALANCE below starts from the stored
    // one, without it.
    const double balance =
        figures.oldBalance + (LINCLUDEPENALTY ? number(*OINVOICE, "PENALTY") : 0);
    figures.paid = ROUND(total - balance, 2);
    figures.balance = refundedBalance(total, figures.oldBalance, refund);
    return figures;
}

bool REFUND::postToDrawer(const QString &method, double refund, bool layaway, double oldBalance)
{
    DBSERVER totals(tablePath(StoreTable::DrawerTotals), true, false);
    if (!totals.Used())
        return false;
    // An empty table gets its first record; otherwise the last record is the open drawer's.
    if (totals.RecCount() == 0) {
        if (!ADDREC(this, totals, 10))
            return false;
    } else {
        totals.GoBottom();
    }
    // Tries again for as long as the cashier answers Yes. On No the document, already written, is
    // synced before giving up.
    while (!RECLOCK(this, totals, 10))
        if (!MSG_YN(QStringLiteral("Cannot update the POS totals because that file is busy. Try "
                                   "again?"),
                    QStringLiteral("FILE BUSY"))) {
            static_cast<void>(OINVOICE->workarea().sync());
            return false;
        }
    // The slot's column as payments on documents find it.
    const QString column = paymentSlotColumn(method);
    // Each column is read and written under the lock, so postings from other stations are not
    // lost. The amounts are positive and subtracted: R_TOTAL at 500.00 becomes 475.00 after a
    // refund of 25.
    for (const DrawerChange &change :
         refundDrawerChanges(column, layaway, refund, oldBalance, number(*OINVOICE, "RTAX1"),
                             number(*OINVOICE, "RTAX2")))
        totals.FieldPut(change.column,
                        ROUND(totals.FieldGet(change.column).toDouble() - change.amount, 2));
    // Committed before the unlock, so the next station to lock the record finds the new totals.
    totals.Commit();
    totals.Unlock();
    static_cast<void>(totals.workarea().sync());
    return true;
}

void REFUND::logRefund(const QString &method, double refund)
{
    RefundLogInput input;
    input.today = service<Clock>().today();
    input.time = service<Clock>().now().time().toString(QStringLiteral("HH:mm"));
    input.staff = CurrentStaff;
    input.location = LocationCode;
    // Field numbers are read as doubles; the whole number keeps decimals out of the text in the
    // log.
    input.number = qint64(number(*OINVOICE, "INV_NO"));
    input.refund = refund;
    input.method = method;
    input.firstName = OINVOICE->FieldGet(QStringLiteral("FNAME")).toString();
    input.lastName = OINVOICE->FieldGet(QStringLiteral("LNAME")).toString();
    input.customerNumber = OINVOICE->FieldGet(QStringLiteral("CUSTNO")).toString();
    // The line is appended with its fields in one step that holds the new
    // record's lock, so no blank record is left behind by a lock refused
    // after the append, and the append is the one step that can fail; the
    // lock's own failure message never arises:
    // "FAILED TO WRITE LAYAWAY REFUND TO ITEMIZED SALES LOG."
    DBSERVER log(tablePath(StoreTable::SalesLog), true, false);
    // No append is tried on a table that did not open; either failure gives the same message and
    // leaves the drawer posted.
    if (!log.Used() || !ADDREC(this, log, RefundLogRecord(input), 10)) {
        MSG(QStringLiteral("FAILED TO ADD LAYAWAY RTEFUND TO ITEMIZED SALES LOG."),
            QStringLiteral("FILE ERROR"));
    } else {
        log.Commit();
        log.Unlock();
        static_cast<void>(log.workarea().sync());
    }
    // Runs whether or not the log line was written, since the document has changed either way.
    static_cast<void>(OINVOICE->workarea().sync());
}
