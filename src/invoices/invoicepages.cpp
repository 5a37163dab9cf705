#include "invoices/invoicepages.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "invoices/invoicewin.h"
#include "tables/catalogue.h"
#include "tables/invoice.h"
#include "tables/latecharges.h"
#include "tables/locks.h"
#include "tables/payments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

double fieldNumber(const DBSERVER &t, const char *name)
{
    return t.FieldGet(QString::fromLatin1(name)).toDouble();
}

// The documents of the account whose balance is above 0, of any kind, in
// the order `invoices` stands in (its five orders; any other gives the
// account order). They are found through the account order of a second
// object over the same file, so the window's own order, view and record
// stay as they are.
QList<quint32> accountDocumentsOwing(const DBSERVER &invoices, const QString &account)
{
    struct Owing {
        quint32 recno;
        QString text;
        double number;
    };
    QList<Owing> found;
    DBSERVER others(invoices.FileSpec(), true, true);
    const int order = invoices.OrderNumber();
    if (!others.Used() || !others.SetIndex(tableIndexPath(StoreTable::Invoices)) ||
        !others.SetOrder(InvoiceOrderAccount))
        return {};
    others.Seek(account);
    for (; others.Found() && !others.EOF_(); others.Skip(1)) {
        if (others.FieldGet(QStringLiteral("ACCTNO")).toString() != account)
            break;
        if (others.FieldGet(QStringLiteral("BALANCE")).toDouble() <= 0)
            continue;
        Owing o{others.RecNo(), {}, 0};
        if (order == InvoiceOrderLastName)
            o.text = others.FieldGet(QStringLiteral("LNAME")).toString().toUpper();
        else if (order == InvoiceOrderCompany)
            o.text = others.FieldGet(QStringLiteral("COMPANY")).toString().toUpper();
        else if (order == InvoiceOrderDate)
            o.number = -double(others.FieldGet(QStringLiteral("INV_DATE")).toDate().toJulianDay());
        else if (order == InvoiceOrderNumber)
            o.number = others.FieldGet(QStringLiteral("INV_NO")).toDouble();
        found.append(o);
    }
    std::stable_sort(found.begin(), found.end(), [](const Owing &a, const Owing &b) {
        if (a.text != b.text)
            return a.text < b.text;
        if (a.number != b.number)
            return a.number < b.number;
        return a.recno < b.recno;
    });
    QList<quint32> records;
    for (const Owing &o : std::as_const(found))
        records.append(o.recno);
    return records;
}

} // namespace

// --- Detail ---------------------------------------------------------------------------

DETAILTAB::DETAILTAB(INVOICEWIN *owner)
    : controls::RecordPage(owner, QStringLiteral("DETAILTAB")), window_(owner)
{
    makeArrows(QRect(524, 6, 39, 26), QRect(570, 6, 38, 26));
    setBindMemoEdits(true);
    // The text's lines are not wrapped: the 84-column sale lines keep their
    // columns where this platform's fixed-pitch font is wider than the box.
    if (auto *notes = findChild<QPlainTextEdit *>(QStringLiteral("NOTES")))
        notes->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void DETAILTAB::INVOICEVOIDBUTTON()
{
    takeTypedValues();
    window_->INVOICEVOIDBUTTON();
}

void DETAILTAB::INVOICEREFUNDBUTTON()
{
    takeTypedValues();
    window_->INVOICEREFUNDBUTTON();
}

void DETAILTAB::PRINTBUTTON()
{
    window_->PRINTBUTTON();
}

void DETAILTAB::HB_INVOICETAB()
{
    TVHELP(this, QStringLiteral("Invoice Detail"));
}

void DETAILTAB::NOTIFY(int code, const QVariant &description)
{
    controls::RecordPage::NOTIFY(code, description);
    if (code == 2 && Server())
        Server()->Commit();
}

// --- Payment --------------------------------------------------------------------------

PAYTAB::PAYTAB(INVOICEWIN *owner)
    : controls::RecordPage(owner, QStringLiteral("PAYTAB")), window_(owner)
{
    makeArrows(QRect(524, 6, 39, 26), QRect(570, 6, 38, 26));
    setEnterMovesFocus(true);
    setBindMemoEdits(true);
    amount_ = findChild<QLineEdit *>(QStringLiteral("SLEPAYMENTAMOUNT"));
    method_ = findChild<QComboBox *>(QStringLiteral("CBMOP"));
    date_ = controls::namedControl<DATESLE>(this, "SLEPAYMENTDATE");
    distribute_ = findChild<QCheckBox *>(QStringLiteral("DISTRIBUTEPAYMENT"));
    if (auto *label = findChild<QLabel *>(QStringLiteral("THEFIXEDTEXT5")))
        label->setWordWrap(true);
}

void PAYTAB::POSTINIT()
{
    method_->clear();
    method_->addItems(AccountTenderNames);
    date_->setText(dateToText(service<Clock>().today()));
    method_->setEditText(QStringLiteral("Check"));
}

void PAYTAB::HB_PAYTAB()
{
    TVHELP(this, QStringLiteral("Invoice Payment"));
}

PAYTAB::SinglePayment PAYTAB::paySingle(double amount, const QDate &date, const QString &method,
                                        double lateCharge)
{
    DBSERVER &t = *Server();
    if (!RECLOCK(this, t, 10))
        return SinglePayment::LockGivenUp;
    // What is owed is read under the lock: another station may have taken
    // a payment on the invoice, or deleted it, since it was shown.
    if (documentClosedForPayment(t)) {
        t.Unlock(t.RecNo());
        return SinglePayment::Closed;
    }
    const double owing = fieldNumber(t, "BALANCE") + fieldNumber(t, "PENALTY");
    const double balance = ROUND(owing - amount, 2);
    t.FieldPut(QStringLiteral("BALANCE"), balance);
    t.FieldPut(QStringLiteral("LASTPAID"), date);
    t.FieldPut(QStringLiteral("LASTAMT"), amount);
    t.FieldPut(QStringLiteral("NOTES"),
               t.FieldGet(QStringLiteral("NOTES")).toString() +
                   invoicePagePaymentNote(date, method, amount, lateCharge, balance,
                                          t.FieldGet(QStringLiteral("DOCTYPE")).toInt()));
    t.FieldPut(QStringLiteral("PENALTY"), 0.0);
    t.Commit();
    t.Unlock(t.RecNo());
    return SinglePayment::Posted;
}

bool PAYTAB::distribute(double amount, const QDate &date, const QString &method)
{
    DBSERVER &t = *Server();
    const quint32 noted = t.RecNo();
    const QString account = t.FieldGet(QStringLiteral("ACCTNO")).toString();
    // The client's documents owing something, of any kind, in the window's
    // order: the order decides which are paid first.
    const QList<quint32> owing = accountDocumentsOwing(t, account);
    if (owing.isEmpty()) {
        window_->setInvoiceView();
        t.GoTo(noted);
        MSG(QStringLiteral("No invoices with an amount owing were found for this client."),
            QStringLiteral("NO PAYMENT RECORDED"));
        return false;
    }
    spreadPayment(this, t, owing, amount, date, method, false);
    window_->setInvoiceView();
    t.GoTo(noted);
    return true;
}

void PAYTAB::OKBUTTON()
{
    DBSERVER *server = Server();
    if (!server || server->EOF_())
        return;
    DBSERVER &t = *server;
    takeTypedValues();
    const std::optional<double> amount = typedPaymentAmount(amount_->text());
    if (!amount) {
        MSG(QStringLiteral("No valid payment amount was entered."), QStringLiteral("AMOUNT?"));
        amount_->setFocus();
        return;
    }
    const QDate date = textToDate(date_->text());
    if (!date.isValid()) {
        MSG(QStringLiteral("No valid payment date was entered."), QStringLiteral("DATE?"));
        date_->setText(dateToText(service<Clock>().today()));
        date_->setFocus();
        return;
    }
    const QString method = method_->currentText().trimmed();
    const bool spread = distribute_->isChecked();

    double lateCharge = 0;
    if (!spread && t.FieldGet(QStringLiteral("DOCTYPE")).toInt() == 1) {
        LateChargeRule rule(this);
        if (const std::optional<double> charge = rule.apply(t); charge && *charge > 0) {
            lateCharge = *charge;
            MSG(QStringLiteral("A late charge of ") + QString::number(lateCharge, 'f', 2) +
                QStringLiteral(" has been added to this invoice."));
        }
    }
    if (spread) {
        if (!distribute(*amount, date, method)) {
            refreshControls();
            window_->refreshGrid();
            return;
        }
    } else if (const SinglePayment paid = paySingle(*amount, date, method, lateCharge);
               paid != SinglePayment::Posted) {
        if (paid == SinglePayment::LockGivenUp)
            MSG(QStringLiteral("The invoice is in use at another station, so the payment was not "
                               "recorded. Please try again."),
                QStringLiteral("NO PAYMENT RECORDED"));
        window_->refreshGrid();
        refreshControls();
        return;
    }

    const PaymentPosting payment{date,  method, *amount, fieldNumber(t, "INV_NO"),
                                 false, spread, {}};
    while (!postDrawerPayment(this, tablePath(StoreTable::DrawerTotals), payment,
                              DrawerSlotMatch::InvoiceWindow)) {
        if (!MSG_YN(QStringLiteral("Cannot update the POS totals because the sales log is busy. "
                                   "Try again?"),
                    QStringLiteral("FILE BUSY")))
            break;
    }
    t.Commit();
    window_->syncInvoices();
    window_->refreshGrid();
    refreshControls();
    MSG(QStringLiteral("A payment of ") + QString::number(*amount, 'f', 2) +
            QStringLiteral(" was posted."),
        QStringLiteral("PAYMENT MADE"));
    amount_->clear();
    amount_->setFocus();
}
