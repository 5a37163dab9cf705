// A payment on a document at the register: the checks of the entry, the
// single payment and its note, the distribution over the listed documents,
// layaways, and what reaches the sales log and the open drawer.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLineEdit>

#include "client_station.h"
#include "clients/clientpages.h"
#include "common/dates.h"
#include "common/registervalues.h"
#include "invoices/invoicepages.h"
#include "invoices/invoicewin.h"
#include "invoices/invoicewindows.h"
#include "register/client/clientdocs.h"
#include "register/client/clientpayment.h"
#include "support/method_entry.h"
#include "support/named_child.h"
#include "tables/documents.h"
#include "tables/mkdbf.h"
#include "tables/payments.h"
#include "tables/salevalues.h"

namespace
{

// Fixture for payments made from the register's documents window. A test queues handlers for the
// dialogs that will open, then starts the action. pay() does this for the documents window and the
// payment dialog inside it, and enter() fills in that dialog. The results are then read from the
// tables by record number, or from the last record of the drawer and log tables.
class ClientPayment : public ClientStation
{
  protected:
    // A failed ASSERT ends SetUp and keeps the test body from running, so no test uses a null pos.
    // The tender of the sale and the default tender differ on purpose: a test can then tell which
    // one the dialog offers, and that SaleTender changes to the default after a payment.
    void SetUp() override
    {
        registerClientPaymentWindow();
        pos = open();
        ASSERT_NE(pos, nullptr);
        MOPINIT();
        clientOnRegister(*pos);
        SaleTender = QStringLiteral("Cash       ");
        DefaultTender = QStringLiteral("Visa");
    }
    // Opens the client's documents of `kind`, goes to the listed document
    // `row` and presses Payment; `work` runs on the payment dialog.
    void pay(const char *kind, int row, std::function<void(POSPAYMENT &)> work)
    {
        // Both handlers are queued before the call that opens their dialog, because that call
        // returns only after the dialog has closed. The inner one is therefore queued from within
        // the outer one, just ahead of PAYMENTBUTTON. Callers may capture locals by reference,
        // since pay() returns after their work has run.
        dialogs.then([row, work, this](QDialog *d) {
            auto *window = qobject_cast<POS_INVOICEWIN *>(d);
            EXPECT_NE(window, nullptr);
            // EXPECT does not stop the handler, and ASSERT cannot be used in a lambda that returns
            // a value, hence the explicit way out. The casts to int keep the return types of the
            // lambda alike.
            if (!window)
                return int(QDialog::Rejected);
            // Rows count from 0 in list order, and listed() supplies the record number to go to.
            // With invoices 500 and 501 listed, row 1 is 501.
            window->OINVOICE->GoTo(window->listed().value(row));
            dialogs.then([work](QDialog *p) {
                auto *payment = qobject_cast<POSPAYMENT *>(p);
                EXPECT_NE(payment, nullptr);
                if (payment && work)
                    work(*payment);
                return payment ? payment->result() : int(QDialog::Rejected);
            });
            window->PAYMENTBUTTON();
            // The documents window stays open after the payment. Closing it here lets
            // POSGETINVOICES return.
            window->CLOSEBUTTON();
            return d->result();
        });
        pos->POSGETINVOICES(QString::fromLatin1(kind));
    }
    // Sets the box for spreading the payment on each call, so a choice from an earlier call does
    // not linger. A refused entry leaves the dialog open, and enter() can be called on it again.
    static void enter(POSPAYMENT &p, const QString &amount, bool spread = false)
    {
        testsupport::namedChild<QLineEdit>(&p, "SLEPAYMENTAMOUNT")->setText(amount);
        testsupport::namedChild<QCheckBox>(&p, "DISTRIBUTEPAYMENT")->setChecked(spread);
        p.OKBUTTON();
    }
    // Opens the table anew for each reading, so it sees what the payment stored. The last record
    // is the open drawer period. Amounts add up there, so most tests compare with a reading taken
    // beforehand.
    static double drawer(const char *column)
    {
        DBSERVER t(tablePath(StoreTable::DrawerTotals), true, true);
        t.GoBottom();
        return t.FieldGet(QString::fromLatin1(column)).toDouble();
    }
    // Reads the newest record of the sales log, which is the payment's own only if that payment
    // was logged. Text comes back padded with blanks, so callers trim it unless the padding is
    // what they check.
    static QVariant logged(const char *name)
    {
        DBSERVER t(tablePath(StoreTable::SalesLog), true, true);
        t.GoBottom();
        return t.FieldGet(QString::fromLatin1(name));
    }
    static quint32 logCount()
    {
        DBSERVER t(tablePath(StoreTable::SalesLog), true, true);
        return t.RecCount();
    }

    POS *pos = nullptr;
};

TEST_F(ClientPayment, TheEntryIsCheckedBeforeAnythingIsPosted)
{
    // The invoice has 80.00 owing, the last number given, and not 100.00. Both the title and the
    // preset amount must show the 80.00.
    const quint32 doc = addDocument("AB1", 1, 500, 100, 80);
    const quint32 logBefore = logCount();
    pay("Invoices", 0, [&](POSPAYMENT &p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("ACCOUNT BALLANCE: 80.00"));
        EXPECT_EQ(testsupport::namedChild<QLineEdit>(&p, "SLEPAYMENTAMOUNT")->text(),
                  QStringLiteral("80.00"));
        EXPECT_EQ(testsupport::namedChild<QComboBox>(&p, "MOPCOMBOBOX")->currentText(),
                  QStringLiteral("Cash       "));
        // The method is valid here, so only the amount can be refused. A leading blank is enough
        // for that: " 5" is turned down although 5 would pass.
        for (const char *typed : {"-5", " 5", "a", "0", ""}) {
            SCOPED_TRACE(typed);
            enter(p, QString::fromLatin1(typed));
            EXPECT_EQ(messages.last().title, QStringLiteral("AMOUNT?"));
        }
        // Now the amount is good and the method is one that the payment does not accept. The
        // method is put back afterwards, so that the training check meets an otherwise valid
        // entry.
        testsupport::namedChild<QComboBox>(&p, "MOPCOMBOBOX")
            ->setEditText(QStringLiteral("On account"));
        enter(p, QStringLiteral("5"));
        EXPECT_EQ(messages.last().title, QStringLiteral("METHOD OF PAYMENT"));
        testsupport::namedChild<QComboBox>(&p, "MOPCOMBOBOX")
            ->setEditText(QStringLiteral("Cash       "));
        // Level 0 is the only obstacle left for this entry, so the message must come from the
        // training check.
        AccessLevel = 0;
        enter(p, QStringLiteral("5"));
        EXPECT_EQ(messages.last().title, QStringLiteral("TRAINING MODE"));
        AccessLevel = 4;
        // A result of 0 equals QDialog::Rejected: none of the refused entries has accepted the
        // dialog.
        EXPECT_EQ(p.result(), 0);
        p.CANCELBUTTON();
    });
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, doc, "BALANCE").toDouble(), 80);
    EXPECT_EQ(logCount(), logBefore);
}

TEST_F(ClientPayment, ASinglePaymentWritesItsNoteLogRecordAndDrawer)
{
    CurrentStaff = QStringLiteral("MARY");
    const quint32 doc =
        addDocument("AB1", 1, 500, 100, 80, QStringLiteral("LINES"),
                    {{"COMPANY", "Acme"}, {"CUSTNO", "C-9"}, {"INV_DATE", QDate(2026, 12, 1)}});
    // Starts from a drawer table without records, so the amounts below can be checked as absolute
    // values and not as differences.
    QFile::remove(tablePath(StoreTable::DrawerTotals));
    MKDBF(QStringLiteral("EXITOT"), tablePath(StoreTable::DrawerTotals));
    const QDate yesterday(2026, 12, 4);
    pay("Invoices", 0, [&](POSPAYMENT &p) {
        // The typed date must reach LASTPAID, the note and the SALEDATE of the log. It differs
        // from the invoice date, so a mix-up of the two would show.
        testsupport::namedChild<QLineEdit>(&p, "SLEPAYMENTDATE")->setText(dateToText(yesterday));
        // An amount without a leading zero is accepted: .5 pays 0.50, and 80.00 becomes 79.50.
        enter(p, QStringLiteral(".5"));
    });
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, doc, "BALANCE").toDouble(), 79.50);
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, doc, "LASTAMT").toDouble(), 0.50);
    EXPECT_EQ(field(StoreTable::Invoices, doc, "LASTPAID").toDate(), yesterday);
    // The note is appended to the text already in NOTES, so LINES must still stand in front of it.
    // It names the method without the blanks carried by the tender list.
    EXPECT_EQ(field(StoreTable::Invoices, doc, "NOTES").toString(),
              QStringLiteral("LINES") +
                  PaymentNote(yesterday, QStringLiteral("Cash"), 0.5, 79.5, 1, false));
    EXPECT_EQ(logged("SALEDATE").toDate(), yesterday);
    EXPECT_EQ(logged("SALESTIME").toString(), QStringLiteral("09:30"));
    EXPECT_EQ(logged("PROD").toString().trimmed(), QStringLiteral("PAYMENT ON INVOICE #500"));
    EXPECT_EQ(logged("INVNO").toString().trimmed(), LocationCode + QStringLiteral("-500"));
    // Compared without trimming: the log holds the method in capitals, padded with blanks.
    EXPECT_EQ(logged("MOP").toString(), QStringLiteral("CASH            "));
    EXPECT_EQ(logged("STAFF").toString().trimmed(), QStringLiteral("MARY"));
    EXPECT_EQ(logged("CLIENT").toString().trimmed(), QStringLiteral("Acme"));
    EXPECT_EQ(logged("CUSTNO").toString().trimmed(), QStringLiteral("C-9"));
    EXPECT_DOUBLE_EQ(logged("TOTAL").toDouble(), 0.5);
    EXPECT_EQ(logged("SALESTATUS").toString().trimmed(), QStringLiteral("PAYMENT"));
    // The empty drawer table gets its record from the payment.
    EXPECT_DOUBLE_EQ(drawer("R_CASH"), 0.5);
    // Money received on account raises the column of its method and lowers R_ACCOUNT by the same
    // amount. R_LAYAWAY is left alone for an invoice.
    EXPECT_DOUBLE_EQ(drawer("R_ACCOUNT"), -0.5);
    EXPECT_EQ(drawer("R_LAYAWAY"), 0);
    // After the payment the tender is back at DefaultTender, and DialogAmount holds the balance
    // still owing, not the amount paid.
    EXPECT_EQ(SaleTender, QStringLiteral("Visa"));
    EXPECT_DOUBLE_EQ(DialogAmount, 79.5);

    // Paying more than is owing leaves a credit; exactly what is owing 0.00.
    const quint32 second = addDocument("AB1", 1, 501, 100, 20);
    // Paying 25.00 on 20.00 owing is allowed and takes the balance to -5.00. The note then shows
    // the credit as a positive 5.00.
    pay("Invoices", 1, [&](POSPAYMENT &p) { enter(p, QStringLiteral("25")); });
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, second, "BALANCE").toDouble(), -5);
    EXPECT_TRUE(field(StoreTable::Invoices, second, "NOTES")
                    .toString()
                    .endsWith(QStringLiteral("CREDIT AMT         5.00")));
    // Invoice 500 is still listed first with its 79.50. A balance of exactly zero gets the balance
    // line in its note, not the credit line.
    pay("Invoices", 0, [&](POSPAYMENT &p) { enter(p, QStringLiteral("79.50")); });
    EXPECT_TRUE(field(StoreTable::Invoices, doc, "NOTES")
                    .toString()
                    .endsWith(QStringLiteral("BALANCE DUE           0.00")));
}

TEST_F(ClientPayment, ADistributionOverTheListedDocuments)
{
    // Both arrays follow the list order, not the order in which the documents are added. For
    // 100.00 the shares are 30, 50 and the remaining 20, which leaves 20 of the 40 on the last
    // document.
    struct Case {
        double amount;
        double after[3];
        double lastAmount[3];
    } cases[] = {
        {100, {0, 0, 20}, {30, 50, 20}},
        {150, {0, 0, -30}, {30, 50, 40}},
    };
    // In the second case 150.00 exceeds the 120.00 owing. The last document is credited with the
    // surplus and ends at -30, yet its LASTAMT is 40, the part that was owing on it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        DBSERVER docs(tablePath(StoreTable::Invoices), true, false);
        // Deletes the documents of the previous case, which would otherwise take a share of this
        // payment. A record is locked before it is deleted, and one that cannot be locked is
        // passed over.
        for (docs.GoTop(); !docs.EOF_(); docs.Skip())
            if (docs.RLock()) {
                docs.Delete();
                docs.Commit();
                docs.Unlock();
            }
        docs.Close();
        // The invoices are added out of number order, so a distribution in record order would give
        // different balances. Invoice 400 owes nothing and must come away without a share or a
        // note.
        const quint32 records[] = {
            addDocument("AB1", 1, 300, 40, 40), addDocument("AB1", 1, 100, 30, 30),
            addDocument("AB1", 1, 200, 50, 50), addDocument("AB1", 1, 400, 10, 0)};
        // The drawer carries over from one case to the next, so the change is measured from here.
        const double account = drawer("R_ACCOUNT");
        pay("Invoices", 0,
            [&](POSPAYMENT &p) { enter(p, QString::number(c.amount, 'f', 2), true); });
        // List order is invoice number: 100, 200, 300.
        const quint32 listed[] = {records[1], records[2], records[0]};
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, listed[i], "BALANCE").toDouble(),
                             c.after[i]);
            EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, listed[i], "LASTAMT").toDouble(),
                             c.lastAmount[i]);
        }
        EXPECT_EQ(field(StoreTable::Invoices, records[3], "NOTES").toString(), QString());
        // A distribution leaves one log record for the whole payment. It belongs to no single
        // document, so its invoice number is 0.
        EXPECT_EQ(logged("PROD").toString().trimmed(),
                  QStringLiteral("PAYMENT ON MULTIPLE INVOICES"));
        EXPECT_EQ(logged("INVNO").toString().trimmed(), LocationCode + QStringLiteral("-0"));
        // The whole amount counts here, the surplus kept as a credit included.
        EXPECT_DOUBLE_EQ(drawer("R_ACCOUNT"), account - c.amount);
        EXPECT_EQ(field(StoreTable::Invoices, listed[2], "NOTES").toString().contains("CREDIT AMT"),
                  c.after[2] < 0);
    }
}

// A listed invoice deleted by another station while the payment dialog is
// open takes no share of a distributed payment: the next one takes it.
TEST_F(ClientPayment, ADistributionPassesOverADocumentDeletedElsewhere)
{
    const quint32 first = addDocument("AB1", 1, 800, 30, 30);
    const quint32 second = addDocument("AB1", 1, 801, 50, 50);
    pay("Invoices", 0, [&](POSPAYMENT &p) {
        // A second handle on the table plays the other station. The list was built before this
        // deletion, so the payment has to notice it when it posts.
        DBSERVER other(tablePath(StoreTable::Invoices), true, false);
        EXPECT_TRUE(other.GoTo(first) && other.RLock());
        other.Delete();
        other.Commit();
        other.Unlock();
        // With both invoices in place, 40.00 would split into 30 and 10. With the first one gone,
        // the second takes all 40 and goes from 50 to 10.
        enter(p, QStringLiteral("40"), true);
    });
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, first, "BALANCE").toDouble(), 30);
    EXPECT_EQ(field(StoreTable::Invoices, first, "NOTES").toString(), QString());
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, second, "BALANCE").toDouble(), 10);
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, second, "LASTAMT").toDouble(), 40);
}

TEST_F(ClientPayment, LayawaysAndDocumentsOwingNothing)
{
    const quint32 layaway = addDocument("AB1", 3, 600, 90, 90);
    // Starts as false, so the check after the payment fails if the flag is left set.
    DialogFlag = false;
    pay("Layaways", 0, [&](POSPAYMENT &p) { enter(p, QStringLiteral("40")); });
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), 50);
    EXPECT_TRUE(field(StoreTable::Invoices, layaway, "NOTES")
                    .toString()
                    .endsWith(QStringLiteral("LAYAWAY OWING        50.00")));
    EXPECT_EQ(logged("PROD").toString().trimmed(), QStringLiteral("PAYMENT ON LAYAWAY #600"));
    // A layaway payment raises R_LAYAWAY and leaves R_ACCOUNT alone, whereas an invoice payment
    // lowers R_ACCOUNT. This is the first payment of the test, so the totals are checked as they
    // stand.
    EXPECT_DOUBLE_EQ(drawer("R_LAYAWAY"), 40);
    EXPECT_DOUBLE_EQ(drawer("R_ACCOUNT"), 0);
    // The register clears its client once the documents window has closed.
    EXPECT_FALSE(DialogFlag);
    EXPECT_FALSE(pos->MLECLIENT().contains(QStringLiteral("Archer")));

    // A payment spread over the layaways keeps the client on the register.
    addDocument("AB1", 3, 602, 90, 20);
    // The payment above cleared the client, and the documents are listed for the client on the
    // register, so it has to be put back first.
    clientOnRegister(*pos);
    pay("Layaways", 0, [&](POSPAYMENT &p) { enter(p, QStringLiteral("30"), true); });
    // Layaway 600 comes first and still owes 50.00. It takes the whole 30.00, and nothing is left
    // over for 602.
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), 20);
    EXPECT_EQ(logged("PROD").toString().trimmed(), QStringLiteral("PAYMENT ON MULTIPLE INVOICES"));
    EXPECT_TRUE(pos->MLECLIENT().contains(QStringLiteral("Archer")));

    // An invoice owing nothing asks first; No pays nothing.
    const quint32 paid = addDocument("AB1", 1, 601, 90, 0);
    clientOnRegister(*pos);
    // The reply is queued before the question can appear. No payment dialog is expected after a
    // No, so no handler for one is queued.
    messages.answer(MessageReply::No);
    dialogs.then([&](QDialog *d) {
        auto *window = qobject_cast<POS_INVOICEWIN *>(d);
        // Goes to the invoice by record number, so the step does not depend on its place in the
        // list.
        window->OINVOICE->GoTo(paid);
        window->PAYMENTBUTTON();
        window->CLOSEBUTTON();
        return d->result();
    });
    pos->POSGETINVOICES(QStringLiteral("Invoices"));
    EXPECT_EQ(messages.last().title, QStringLiteral("NO PAYABLE BALANCE"));
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, paid, "BALANCE").toDouble(), 0);
}

// A layaway paid from the client window's history tab: the register, whose
// client was not on that payment, keeps its client when it next closes a
// documents window without a payment.
TEST_F(ClientPayment, ALayawayPaidFromTheClientWindowLeavesTheRegistersClientAlone)
{
    const quint32 layaway = addDocument("AB1", 3, 800, 100, 90);
    // The table is declared before the tab that works on it and so outlives it. It stands on the
    // record of the register's own client, which makes both windows show the same layaways.
    DBSERVER clients(tablePath(StoreTable::Clients), true, false);
    ASSERT_TRUE(clients.GoTo(pos->OCLIENT->RecNo()));
    HISTORYTAB history(nullptr, 0, &clients);
    dialogs.then([this](QDialog *d) {
        auto *window = qobject_cast<POS_INVOICEWIN *>(d);
        EXPECT_NE(window, nullptr);
        if (!window)
            return int(QDialog::Rejected);
        dialogs.then([](QDialog *p) {
            enter(*qobject_cast<POSPAYMENT *>(p), QStringLiteral("10"));
            return p->result();
        });
        window->PAYMENTBUTTON();
        window->CLOSEBUTTON();
        return d->result();
    });
    history.VIEWLAYAWAYS();
    // This must hold before going on: without a payment from the client window, the second half
    // would prove nothing.
    ASSERT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), 80);

    // This window is closed without paying. Anything the earlier payment left behind for the
    // register would take effect now and clear its client.
    dialogs.then([](QDialog *d) {
        qobject_cast<POS_INVOICEWIN *>(d)->CLOSEBUTTON();
        return d->result();
    });
    pos->POSGETINVOICES(QStringLiteral("Layaways"));
    EXPECT_NE(pos->MLECLIENT(), "CASH SALE");
}

TEST_F(ClientPayment, ALogThatCannotBeWrittenIsReportedWithTheAmount)
{
    const quint32 doc = addDocument("AB1", 1, 700, 60, 60);
    const quint32 logBefore = logCount();
    // Holding a lock on the whole sales log keeps the payment from adding its record. Without that
    // lock the test would be pointless, hence the ASSERT.
    DBSERVER holder(tablePath(StoreTable::SalesLog), true);
    ASSERT_TRUE(holder.FLock());
    // Cancel answers the message about the log, so the payment goes on without a log record.
    messages.answer(MessageReply::Cancel);
    pay("Invoices", 0, [&](POSPAYMENT &p) { enter(p, QStringLiteral("10")); });
    holder.Unlock();
    EXPECT_EQ(messages.last().text,
              QStringLiteral("The payment of 10.00 could not be written to the sales log."));
    // The payment stands although it was not logged: the balance falls from 60 to 50 and the
    // drawer counts the 10.00. Only the log is unchanged.
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, doc, "BALANCE").toDouble(), 50);
    EXPECT_EQ(logCount(), logBefore);
    EXPECT_DOUBLE_EQ(drawer("R_ACCOUNT"), -10);
}

} // namespace

namespace
{

// Another station changes the listed layaway (90.00 owing) between the list
// and the payment: before Payment is pressed, or while the payment dialog is
// open. A layaway completed (held by a register, or its sale saved and the
// layaway deleted) takes no payment; a balance changed is what is paid
// against.
TEST_F(ClientPayment, APaymentDecidesOnTheDocumentAsAnotherStationLeftIt)
{
    // Three kinds of change, each made at two moments, give the six cases.
    enum class Change { Completed, CompletedAndDeleted, PaidDown };
    const struct {
        const char *name;
        Change change;
        bool inDialog;
    } cases[] = {
        {"completed before Payment", Change::Completed, false},
        {"completed in the dialog", Change::Completed, true},
        {"deleted before Payment", Change::CompletedAndDeleted, false},
        {"deleted in the dialog", Change::CompletedAndDeleted, true},
        {"paid down before Payment", Change::PaidDown, false},
        {"paid down in the dialog", Change::PaidDown, true},
    };
    int number = 700;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Within this loop, logged is the record count before the payment and hides the fixture's
        // helper of that name.
        const quint32 logged = logCount();
        const double layaways = drawer("R_LAYAWAY");
        clientOnRegister(*pos);
        // The number goes up first, so the cases use 701 to 706 and each has a layaway of its own.
        const quint32 layaway = addDocument("AB1", 3, ++number, 90, 90);
        messages.clear();
        DialogFlag = false;
        // Changes the record through a handle of its own, under a record lock, and commits before
        // unlocking. The ASSERT is possible because the lambda returns nothing; it ends only the
        // lambda.
        const auto otherStation = [&] {
            DBSERVER other(tablePath(StoreTable::Invoices), true, false);
            ASSERT_TRUE(other.GoTo(layaway) && other.RLock());
            if (c.change == Change::PaidDown) {
                other.FieldPut(QStringLiteral("BALANCE"), 60.0);
            } else {
                // Type 4 in place of 3 makes the document a completed layaway. Its balance stays
                // at 90.00, so only the type or the deletion can stop the payment.
                other.FieldPut(QStringLiteral("DOCTYPE"), 4);
                if (c.change == Change::CompletedAndDeleted)
                    other.Delete();
            }
            other.Commit();
            other.Unlock();
        };
        QString offered;
        dialogs.then([&](QDialog *d) {
            auto *window = qobject_cast<POS_INVOICEWIN *>(d);
            EXPECT_NE(window, nullptr);
            if (!window)
                return int(QDialog::Rejected);
            // Goes by record number, not by row: the first paid-down case leaves 30.00 owing on
            // 705, so 706 is not the first row in the case after it.
            window->OINVOICE->GoTo(layaway);
            // The window has already listed the layaway and stands on it, so PAYMENTBUTTON has to
            // look at the stored record again.
            if (!c.inDialog)
                otherStation();
            // A layaway completed before Payment is pressed is refused without a payment dialog,
            // so no handler is queued for that case.
            if (c.inDialog || c.change == Change::PaidDown)
                dialogs.then([&](QDialog *p) {
                    auto *payment = qobject_cast<POSPAYMENT *>(p);
                    EXPECT_NE(payment, nullptr);
                    if (!payment)
                        return int(QDialog::Rejected);
                    // Read before the change made in the dialog, so it shows what the dialog
                    // offered when it opened.
                    offered =
                        testsupport::namedChild<QLineEdit>(payment, "SLEPAYMENTAMOUNT")->text();
                    if (c.inDialog)
                        otherStation();
                    enter(*payment, QStringLiteral("30"));
                    return payment->result();
                });
            window->PAYMENTBUTTON();
            window->CLOSEBUTTON();
            return d->result();
        });
        pos->POSGETINVOICES(QStringLiteral("Layaways"));
        if (c.change == Change::PaidDown) {
            EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
            EXPECT_EQ(offered, c.inDialog ? "90.00" : "60.00");
            // Both moments end at 60 - 30 = 30. In the dialog 90.00 was offered, and posting
            // against that older balance would have left 60.
            EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), 30);
            EXPECT_EQ(logCount(), logged + 1);
            EXPECT_DOUBLE_EQ(drawer("R_LAYAWAY"), layaways + 30);
        } else {
            // Exactly one message, whether the layaway was completed or deleted, and whether the
            // dialog had opened or not.
            ASSERT_EQ(messages.count(), 1u) << boxTexts(messages);
            EXPECT_EQ(messages.last().title, QStringLiteral("LAYAWAY SALE COMPLETE"));
            EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), 90)
                << "nothing is posted on it";
            EXPECT_EQ(field(StoreTable::Invoices, layaway, "NOTES").toString(), QString());
            EXPECT_EQ(logCount(), logged);
            EXPECT_DOUBLE_EQ(drawer("R_LAYAWAY"), layaways);
            EXPECT_FALSE(DialogFlag);
        }
    }
}

} // namespace

namespace
{

using testsupport::MethodEntry;

// The register as a station leaves it: the method box starts with the
// station's default tender as start-up writes it ("Cash", without the
// blanks the list's names carry).
class DocumentPaymentMethods : public ClientPayment
{
  protected:
    // Takes the place of the base SetUp and does not call it. The default tender is written before
    // open(), because start-up reads it. No client is put on the register and no tender is set
    // here, so each test calls clientOnRegister itself.
    void SetUp() override
    {
        station().settings().WRITESTRING("POS", "Default Tender", "Cash");
        registerClientPaymentWindow();
        pos = open();
        ASSERT_NE(pos, nullptr);
    }
};

// However the method reaches the box (left as preset, typed, or picked from
// the list with its trailing blanks), the payment reaches its slot's column
// as well as the account or layaway column.
TEST_F(DocumentPaymentMethods, EveryWayOfGivingTheMethodReachesItsSlotColumn)
{
    // The sign of the account change depends on the kind: a payment of 40 adds 40 to R_LAYAWAY for
    // kind 3 and takes 40 off R_ACCOUNT for kind 1. The slot column rises by 40 for both.
    const struct {
        MethodEntry entry;
        const char *name;
        int kind;
        const char *slot;
        const char *account;
        double accountChange;
    } cases[] = {
        {MethodEntry::Preset, "", 3, "R_CASH", "R_LAYAWAY", 40},
        {MethodEntry::Preset, "", 1, "R_CASH", "R_ACCOUNT", -40},
        {MethodEntry::Typed, "Cash", 3, "R_CASH", "R_LAYAWAY", 40},
        {MethodEntry::Typed, "Check", 1, "R_CHEQUE", "R_ACCOUNT", -40},
        {MethodEntry::Picked, "Visa       ", 3, "R_VISA", "R_LAYAWAY", 40},
        {MethodEntry::Picked, "Cash       ", 1, "R_CASH", "R_ACCOUNT", -40},
    };
    int number = 900;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(testsupport::methodEntryName(c.entry)) + " " + c.name);
        clientOnRegister(*pos);
        const quint32 document = addDocument("AB1", c.kind, ++number, 500, 500);
        // Earlier cases have already added to the same columns, so both are read afresh for each
        // case.
        const double slot = drawer(c.slot), account = drawer(c.account);
        pay(c.kind == 3 ? "Layaways" : "Invoices", 0, [&](POSPAYMENT &p) {
            // The box must offer the default again each time, even after a payment made with
            // another method.
            EXPECT_EQ(testsupport::namedChild<QComboBox>(&p, "MOPCOMBOBOX")->currentText(),
                      QStringLiteral("Cash"));
            testsupport::enterMethod(testsupport::namedChild<QComboBox>(&p, "MOPCOMBOBOX"), c.entry,
                                     QString::fromLatin1(c.name));
            enter(p, QStringLiteral("40"));
        });
        EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, document, "BALANCE").toDouble(), 460);
        EXPECT_DOUBLE_EQ(drawer(c.slot), slot + 40);
        EXPECT_DOUBLE_EQ(drawer(c.account), account + c.accountChange);
        // Each case lists its own document only.
        removeDocument(document);
    }
}

} // namespace

namespace
{

// A day of payments on account, at the register and at the invoice window,
// each method given as a cashier gives it, then the End of Day: the closed
// drawer period holds each amount in its slot's column, the register's
// layaway payment in R_LAYAWAY, every other payment (the invoice window's
// share of a layaway too) off R_ACCOUNT.
TEST_F(DocumentPaymentMethods, AnEndOfDayAfterADayOfPaymentsHoldsEachInItsColumn)
{
    setSetupField("PENRATE", 0.0); // no late charge on the way
    // The open drawer as the register found it.
    static const char *const kColumns[] = {"R_CASH",    "R_VISA",     "R_CHEQUE",  "R_MC",
                                           "R_AMEX",    "R_DISCOVER", "R_STORECD", "R_OC",
                                           "R_LAYAWAY", "R_ACCOUNT"};
    // The drawer may already hold amounts. They are noted here and added to the expected totals of
    // the closed period.
    QHash<QString, double> before;
    for (const char *column : kColumns)
        before[QString::fromLatin1(column)] = drawer(column);
    const quint32 invoice = addDocument("AB1", 1, 300, 1000, 1000);
    const quint32 layaway = addDocument("AB1", 3, 301, 500, 500);
    // At the register.
    const struct {
        int kind;
        MethodEntry entry;
        const char *name;
        const char *amount;
    } register_[] = {
        {1, MethodEntry::Preset, "", "50"},
        {1, MethodEntry::Picked, "Visa       ", "30"},
        {1, MethodEntry::Typed, "Check", "20"},
        {3, MethodEntry::Typed, "Cash", "40"},
    };
    for (const auto &p : register_) {
        // Put on again for each payment, since a payment on a single document clears the client.
        clientOnRegister(*pos);
        pay(p.kind == 3 ? "Layaways" : "Invoices", 0, [&](POSPAYMENT &dialog) {
            testsupport::enterMethod(testsupport::namedChild<QComboBox>(&dialog, "MOPCOMBOBOX"),
                                     p.entry, QString::fromLatin1(p.name));
            enter(dialog, QString::fromLatin1(p.amount));
        });
    }
    // At the invoice window, on the invoice; the last one shared out over
    // the account's documents, the layaway among them.
    registerInvoiceWindows();
    {
        // The window lives in this block only, so it is gone before the End of Day runs.
        INVOICEWIN window(nullptr, new DBSERVER(tablePath(StoreTable::Invoices), true));
        DBSERVER &t = *window.OINVOICE();
        // The empty body is intended: the loop only moves to the invoice. It also stops at the end
        // of the table, and the ASSERT after it catches that case.
        for (t.GoTop(); !t.EOF_() && t.RecNo() != invoice; t.Skip(1)) {
        }
        ASSERT_EQ(t.RecNo(), invoice);
        PAYTAB *page = testsupport::onlyChild<PAYTAB>(&window);
        const struct {
            MethodEntry entry;
            const char *name;
            const char *amount;
            bool spread;
        } window_[] = {
            {MethodEntry::Preset, "", "15", false},
            {MethodEntry::Typed, "Cash", "25", false},
            {MethodEntry::Picked, "Visa       ", "35", false},
        };
        for (const auto &p : window_) {
            // Prepares the page for a new payment, so the method and amount of the one before do
            // not carry over. The entry left as preset counts as a check on this page, unlike at
            // the register: its 15 is expected in R_CHEQUE.
            page->POSTINIT();
            testsupport::enterMethod(testsupport::namedChild<QComboBox>(page, "CBMOP"), p.entry,
                                     QString::fromLatin1(p.name));
            testsupport::namedChild<QLineEdit>(page, "SLEPAYMENTAMOUNT")
                ->setText(QString::fromLatin1(p.amount));
            page->OKBUTTON();
        }
        // 825.00 is owing on the invoice: 835.00 pays it and 10.00 of the
        // layaway.
        page->POSTINIT();
        testsupport::enterMethod(testsupport::namedChild<QComboBox>(page, "CBMOP"),
                                 MethodEntry::Typed, QStringLiteral("Cash"));
        testsupport::namedChild<QLineEdit>(page, "SLEPAYMENTAMOUNT")
            ->setText(QStringLiteral("835"));
        testsupport::namedChild<QCheckBox>(page, "DISTRIBUTEPAYMENT")->setChecked(true);
        page->OKBUTTON();
    }
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, invoice, "BALANCE").toDouble(), 0);
    // The layaway has received 40 at the register and 10 from the shared payment: 500 - 50 = 450.
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), 450);

    messages.clear();
    // Both replies are queued in the order of the questions, before the report starts asking.
    messages.answer({MessageReply::No, MessageReply::Yes}); // no print-out, then confirmed
    pos->PRINTENDOFDAYREPORT();
    DBSERVER totals(tablePath(StoreTable::DrawerTotals), true, true);
    // Closing the day needs two records: the period just closed and the new open one after it. The
    // positions used below rely on that order.
    ASSERT_GE(totals.RecCount(), 2u) << boxTexts(messages);
    totals.GoTo(totals.RecCount() - 1); // the period just closed
    const struct {
        const char *column;
        double amount;
    } closed[] = {
        {"R_CASH", 50 + 40 + 25 + 835},
        {"R_VISA", 30 + 35},
        {"R_CHEQUE", 20 + 15},
        {"R_MC", 0},
        {"R_AMEX", 0},
        {"R_DISCOVER", 0},
        {"R_STORECD", 0},
        {"R_OC", 0},
        {"R_LAYAWAY", 40},
        {"R_ACCOUNT", -(50 + 30 + 20) - (15 + 25 + 35 + 835)},
    };
    // The method columns gain 950 + 65 + 35 = 1050, which matches the 1010 taken off R_ACCOUNT
    // plus the 40 in R_LAYAWAY. The 10 that the layaway got from the shared payment is part of the
    // 1010.
    for (const auto &c : closed)
        EXPECT_DOUBLE_EQ(totals.FieldGet(QString::fromLatin1(c.column)).toDouble(),
                         before.value(QString::fromLatin1(c.column)) + c.amount)
            << c.column;
    totals.GoTo(totals.RecCount()); // the new open drawer
    // The new period starts at zero in all ten columns, with nothing carried over from the closed
    // one.
    for (const auto &c : closed)
        EXPECT_DOUBLE_EQ(totals.FieldGet(QString::fromLatin1(c.column)).toDouble(), 0) << c.column;
}

} // namespace
