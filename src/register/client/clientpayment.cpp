/*
 * Takes a payment typed by the cashier and books it on one document or over a list of them.
 * OKBUTTON checks the input, hands it to paySingle or distribute, and only after one of them has
 * succeeded lowers the global DialogAmount and posts to the sales log and the drawer totals. The
 * document table belongs to the caller and is also where the selected document is read from, so
 * its position matters throughout. Results go back through the globals DialogAmount and
 * DialogFlag, not through the dialog's result code.
 */
#include "register/client/clientpayment.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "tables/catalogue.h"
#include "tables/locks.h"
#include "tables/payments.h"
#include "tables/salevalues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

double number(const DBSERVER &t, const char *name)
{
    return t.FieldGet(QString::fromLatin1(name)).toDouble();
}

// The document's type as a number; OKBUTTON treats 3 as a layaway.
int kindOf(const DBSERVER &t)
{
    return t.FieldGet(QStringLiteral("DOCTYPE")).toInt();
}

// Joins the note to the existing text with no separator of its own. It neither locks nor commits,
// so the caller must hold the record's lock and commit afterwards.
void appendNote(DBSERVER &t, const QString &note)
{
    t.FieldPut(QStringLiteral("NOTES"), t.FieldGet(QStringLiteral("NOTES")).toString() + note);
}

} // namespace

// The table is held through a QPointer, which turns null if the table is destroyed while the
// dialog lives; that is why OKBUTTON tests it again. POSTINIT comes last because it fills the
// controls looked up here.
POSPAYMENT::POSPAYMENT(QWidget *owner, const DocumentPaymentArgs &args)
    : QDialog(owner), OINVOICE(args.invoices), listed_(args.listed)
{
    setObjectName(QStringLiteral("POSPAYMENT"));
    controls::buildDialog(QStringLiteral("POSPAYMENT"), this, this);
    amount_ = controls::namedControl<QLineEdit>(this, "SLEPAYMENTAMOUNT");
    method_ = controls::namedControl<QComboBox>(this, "MOPCOMBOBOX");
    date_ = controls::namedControl<DATESLE>(this, "SLEPAYMENTDATE");
    distribute_ = controls::namedControl<QCheckBox>(this, "DISTRIBUTEPAYMENT");
    if (auto *label = findChild<QLabel *>(QStringLiteral("THEFIXEDTEXT5")))
        label->setWordWrap(true);
    // The help button opens its own topic.
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_POSINVOICEPAYMENT"))) {
        disconnect(help, &QPushButton::clicked, nullptr, nullptr);
        connect(help, &QPushButton::clicked, this, &POSPAYMENT::HB_POSINVOICEPAYMENT);
    }
    setWindowTitle(args.caption);
    POSTINIT();
}

void POSPAYMENT::POSTINIT()
{
    method_->addItems(AccountTenderNames);
    method_->setEditText(SaleTender);
    date_->setText(dateToText(service<Clock>().today()));
    if (OINVOICE && !OINVOICE->EOF_() && number(*OINVOICE, "BALANCE") > 0)
        amount_->setText(QString::number(
            ROUND(number(*OINVOICE, "BALANCE") + number(*OINVOICE, "PENALTY"), 2), 'f', 2));
    // A negative total is a credit and is shown without its sign: -12.5 reads "CREDIT BALANCE:
    // 12.50".
    setWindowTitle(
        DialogAmount < 0
            ? QStringLiteral("CREDIT BALANCE: ") + QString::number(std::fabs(DialogAmount), 'f', 2)
            : QStringLiteral("ACCOUNT BALLANCE: ") + QString::number(DialogAmount, 'f', 2));
    amount_->setFocus();
}

void POSPAYMENT::CANCELBUTTON()
{
    reject();
}

void POSPAYMENT::POSDISTRIBUTEPAYMENT()
{
    distribute_->setChecked(!distribute_->isChecked());
}

void POSPAYMENT::HB_POSINVOICEPAYMENT()
{
    TVHELP(this, QStringLiteral("Invoice Payment"));
}

// Books the payment on the record the table stands on, with all fields and the note written under
// one lock. False has two meanings, which OKBUTTON tells apart by closedElsewhere_: the lock was
// not obtained, or the document no longer takes payments.
bool POSPAYMENT::paySingle(double amount, const QDate &date, const QString &method)
{
    DBSERVER &t = *OINVOICE;
    if (!RECLOCK(this, t, 10))
        return false;
    // Decided on the document as the lock read it: another station may have
    // completed the layaway or taken a payment since the list was read.
    if (documentClosedForPayment(t)) {
        t.Unlock(t.RecNo());
        closedElsewhere_ = true;
        return false;
    }
    // The late charge is folded into the balance: 100.00 plus 5.00 less a payment of 40.00 leaves
    // 65.00. Paying more than is owed leaves a negative balance, so 20.00 less 25.00 gives -5.00.
    const double balance = ROUND(number(t, "BALANCE") + number(t, "PENALTY") - amount, 2);
    // Cleared because the new balance already contains it; left standing, it would be counted
    // again at the next payment.
    t.FieldPut(QStringLiteral("PENALTY"), 0.0);
    t.FieldPut(QStringLiteral("BALANCE"), balance);
    t.FieldPut(QStringLiteral("LASTPAID"), date);
    t.FieldPut(QStringLiteral("LASTAMT"), amount);
    // The note goes in under the same lock as the balance it states.
    appendNote(t, PaymentNote(date, method, amount, balance, kindOf(t), false));
    // Committed before the lock is given up, so that the next station to lock the record finds the
    // new balance.
    t.Commit();
    t.Unlock(t.RecNo());
    return true;
}

// With no list handed over, the records the table itself yields from top to end are used, in its
// order. That walk moves the table off the selected document, which OKBUTTON goes back to
// afterwards.
bool POSPAYMENT::distribute(double amount, const QDate &date, const QString &method)
{
    DBSERVER &t = *OINVOICE;
    QList<quint32> listed = listed_;
    if (listed.isEmpty())
        for (t.GoTop(); !t.EOF_(); t.Skip(1))
            listed.append(t.RecNo());
    if (listed.isEmpty()) {
        MSG(QStringLiteral("No flagged invoices found."), QStringLiteral("NO PAYMENT RECORDED"));
        return false;
    }
    spreadPayment(this, t, listed, amount, date, method, true);
    return true;
}

// Every refusal before the payment is booked leaves the dialog open for a correction, except a
// document closed at another station, which ends it. Once booked, the payment is not undone by a
// later failure; the cashier gets a message instead.
void POSPAYMENT::OKBUTTON()
{
    if (!OINVOICE || OINVOICE->EOF_())
        return;
    DBSERVER &t = *OINVOICE;
    if (AccessLevel == 0) {
        MSG(QStringLiteral("Command not executed."), QStringLiteral("TRAINING MODE"));
        return;
    }
    const std::optional<double> amount = typedPaymentAmount(amount_->text());
    if (!amount) {
        MSG(QStringLiteral("No valid payment amount was entered."), QStringLiteral("AMOUNT?"));
        amount_->setFocus();
        return;
    }
    const QDate date = textToDate(date_->text());
    SaleTender = method_->currentText();
    if (!date.isValid()) {
        MSG(QStringLiteral("No valid payment date was entered."), QStringLiteral("DATE?"));
        date_->setText(dateToText(service<Clock>().today()));
        date_->setFocus();
        return;
    }
    const QString method = SaleTender;
    // Refuses any method containing the word in any case, such as "On Account".
    if (method.toUpper().contains(QLatin1String("ACCOUNT"))) {
        MSG_STOP(QStringLiteral("Sorry - you cannot put an invoice payment on account. Please "
                                "select another method of payment."),
                 QStringLiteral("METHOD OF PAYMENT"));
        method_->setFocus();
        return;
    }
    // Read before paying, because distribute moves the table. The layaway flag and document number
    // therefore describe the selected document, not the last one paid.
    const quint32 selected = t.RecNo();
    const bool spread = distribute_->isChecked();
    const bool layaway = kindOf(t) == 3;
    const double documentNumber = number(t, "INV_NO");
    if (spread) {
        if (!distribute(*amount, date, method))
            return;
    } else if (!paySingle(*amount, date, method)) {
        if (closedElsewhere_) {
            // Nothing is owed on it any more: the dialog has nothing to do.
            SaleTender = DefaultTender;
            reject();
            return;
        }
        MSG(QStringLiteral("The document is in use at another station, so the payment was not "
                           "recorded. Please try again."),
            QStringLiteral("NO PAYMENT RECORDED"));
        return;
    }
    t.GoTo(selected);
    (void)t.workarea().sync();
    // Lowered once the payment stands on the documents: a payment refused
    // above (no documents listed, the lock given up) leaves the dialog open
    // for another try, which would lower it a second time.
    DialogAmount -= *amount;
    // Only a payment on one layaway tells the register to clear its client.
    if (layaway && !spread)
        DialogFlag = true;

    const PaymentPosting payment{date,    method, *amount,   documentNumber,
                                 layaway, spread, DialogText};
    // The payment stands on the document already: one missing from the sales
    // log would be missing from the station's reports without a word, so the
    // cashier is told to record it by hand.
    if (!appendPaymentLogRecord(this, tablePath(StoreTable::SalesLog), payment))
        MSG(QStringLiteral("The payment of ") + QString::number(*amount, 'f', 2) +
                QStringLiteral(" could not be written to the sales log."),
            QStringLiteral("FILE BUSY"));
    // Tried even when the log record failed: the two postings are independent and each reports its
    // own failure.
    if (!postDrawerPayment(this, tablePath(StoreTable::DrawerTotals), payment,
                           DrawerSlotMatch::Register))
        MSG(QStringLiteral("Cannot update the POS totals because the sales log is busy. "),
            QStringLiteral("FILE BUSY"));
    // The tender chosen for this payment must not carry over to what the register does next. The
    // dialog closes through reject even on success, so a caller cannot read success from the
    // result code.
    SaleTender = DefaultTender;
    reject();
}

// Must run before the dialog is first opened by name. The factory centres the dialog before
// handing it back.
void registerClientPaymentWindow()
{
    controls::registerWindowWith<DocumentPaymentArgs>(
        QStringLiteral("POSPAYMENT"),
        [](QWidget *owner, const DocumentPaymentArgs &args) -> QWidget * {
            auto *dialog = new POSPAYMENT(owner, args);
            WINCENTER(dialog);
            return dialog;
        });
}
