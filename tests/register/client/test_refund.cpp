// The refund of what a client paid on an invoice or a layaway: the amount
// proposed, the document's balance and note, the drawer columns and the
// sales-log record, and the refusals.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "client_station.h"
#include "common/text.h"
#include "payment_window.h"
#include "register/client/clientdocs.h"
#include "register/client/refund.h"
#include "register/tender/postotal.h"
#include "support/focus_keys.h"
#include "support/method_entry.h"
#include "support/named_child.h"
#include "tables/documents.h"

namespace
{

// RefundNote starts its text with this break, so a refund's note can be added straight after what
// NOTES already holds and still begins on a line of its own.
const QString kCrLf = QStringLiteral("\r\n");

// Drives a refund through the two windows a cashier uses. Callbacks for both are queued before the
// documents window opens, and the effect is then read from the tables themselves, so a test
// compares drawer columns and the log count taken before refund() with those after it.
class Refunds : public ClientStation
{
  protected:
    // The position in this list, not the name, decides the drawer column: the third name, Amex
    // here, feeds R_MC. TenderNames has to be filled before MOPINIT runs, and a test that changes
    // the names calls MOPINIT again before it opens the register.
    Refunds()
    {
        TenderNames = {"Cash",  "Visa",   "Amex",       "Mastercard",  "Discover", "Store Card",
                       "Other", "Cheque", "On Account", "Price Quote", "Layaway"};
        MOPINIT();
        CurrentStaff = "MARY";
        // This code becomes the front of INVNO in the sales log, so document 12 is logged as
        // POS-12.
        LocationCode = "POS";
    }
    // Opens the client's documents of `kind` on the document `number` and
    // runs the refund dialog through `work`.
    void refund(POS &pos, const QString &kind, int row, std::function<void(REFUND &)> work)
    {
        // Queued first because the documents window opens first. The refund dialog's callback runs
        // while this one is still inside REFUNDBUTTON.
        dialogs.then([row](QDialog *d) {
            auto *w = qobject_cast<POS_INVOICEWIN *>(d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return 0;
            // The refund works on the current row, so the row is chosen before the button is
            // pressed. Rows count from 0 in the order of the list: with layaways 12 and 13 on the
            // account, row 1 is number 13.
            testsupport::namedChild<POS_INVOICEWIN_DATABROWSER>(w, "POS_INVOICEWIN_DATABROWSER")
                ->setCurrentCell(row, 0);
            w->REFUNDBUTTON();
            w->CLOSEBUTTON();
            return w->result();
        });
        // Must be in the queue before POSGETINVOICES is called, since the callback above opens
        // this dialog from within itself.
        dialogs.then([work](QDialog *d) {
            auto *r = qobject_cast<REFUND *>(d);
            EXPECT_NE(r, nullptr);
            if (r)
                work(*r);
            // Hands back whatever result the work left on the dialog. A refused Accept leaves it
            // 0, so the callback ends the dialog without pretending that it was accepted.
            return d->result();
        });
        pos.POSGETINVOICES(kind);
    }
    // Opens the table anew on each call and reads its last record, so the figure is what has been
    // written by then and not a copy held by the register. Take one reading before the refund and
    // another after it.
    static double drawer(const char *column)
    {
        DBSERVER t(tablePath(StoreTable::DrawerTotals), true, true);
        t.GoBottom();
        return t.FieldGet(QString::fromLatin1(column)).toDouble();
    }
    static quint32 logCount()
    {
        DBSERVER t(tablePath(StoreTable::SalesLog), true, true);
        return t.RecCount();
    }
    // Reads the last record, which is the refund's own only when one was added. Compare logCount()
    // first; otherwise an older record could satisfy the check.
    static QVariant logField(const char *name)
    {
        DBSERVER t(tablePath(StoreTable::SalesLog), true, true);
        t.GoBottom();
        return t.FieldGet(QString::fromLatin1(name));
    }
    // Fills the boxes and calls the button's method directly, without key strokes or a change of
    // focus. Tests that depend on how the figure or method is typed use the typing helpers
    // instead. The amount goes in as text, so what is refunded is what the dialog reads from the
    // box.
    static void accept(REFUND &r, const QString &method, const QString &amount)
    {
        r.REFUNDMOP->setCurrentText(method);
        r.REFUNDAMT->setText(amount);
        r.REFUNDOKBUTTON();
    }
};

// Checks the functions behind the dialog with plain values; no register is opened. The later tests
// build their expected notes with RefundNote, so its layout is pinned down here.
TEST_F(Refunds, TheNoteAndTheLogRecordOfARefund)
{
    // The arguments are the date, the method, the amount refunded and the balance afterwards. The
    // method is given with blanks and in small letters because the note has to show it trimmed and
    // in capitals.
    const QString note = RefundNote(QDate(2026, 12, 5), " visa ", 40, 10);
    const QStringList lines = note.split(kCrLf);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].isEmpty());
    // A note line is 84 characters: 72 for the text and 12 for the amount set to the right. 40.00
    // takes five of the twelve, which leaves seven blanks before it.
    EXPECT_EQ(lines[1].size(), 84);
    EXPECT_EQ(lines[1].left(72).trimmed(), "12/05/2026 VISA REFUND PAID");
    EXPECT_EQ(lines[1].mid(71, 1), " ");
    EXPECT_EQ(lines[1].mid(72), "       40.00");
    // The balance line keeps the same width: 58 blanks, then BALANCE DUE and three blanks reach
    // column 72, and 10.00 fills the last twelve places, under the amount refunded.
    EXPECT_EQ(lines[2], QString(58, ' ') + "BALANCE DUE          10.00");

    // Document 12 is refunded 40 by Visa. The name parts carry stray blanks and the time has
    // seconds, so that the trimming, the capitals and the cut to hours and minutes all show in the
    // record.
    const DBSERVER::FieldValues record = RefundLogRecord(
        {QDate(2026, 12, 5), "09:30:12", "MARY", "POS", 12, 40, "Visa", " ann ", "archer ", "C7"});
    // The refund is logged as one piece at a negative price: QTY stays 1 while PRICE and TOTAL are
    // both -40, so quantity times price still gives the total.
    const DBSERVER::FieldValues want = {{"SALEDATE", QDate(2026, 12, 5)},
                                        {"SALESTIME", "09:30"},
                                        {"STAFF", "MARY"},
                                        {"INVNO", "POS-12"},
                                        {"PROD", "REFUND OF LAYAWAY #12"},
                                        {"QTY", 1.0},
                                        {"PRICE", -40.0},
                                        {"TOTAL", -40.0},
                                        {"MOP", "VISA"},
                                        {"SALESTATUS", "REFUND"},
                                        {"CLIENT", "ANN ARCHER"},
                                        {"CUSTNO", "C7"}};
    EXPECT_EQ(record, want);

    // An invoice with both taxes, and one with none.
    auto changes = [](const QList<DrawerChange> &list) {
        // Numbers are printed in their shortest form, 40.0 as 40 and 2.5 as 2.5. As the lists are
        // compared as text, the order of the changes counts as well as their amounts.
        QStringList text;
        for (const DrawerChange &c : list)
            text << c.column + "=" + QString::number(c.amount);
        return text;
    };
    // The amounts in the list are positive; posting the refund lowers the columns by them. In the
    // second call the column name is empty and both taxes are 0, so there is no tender entry, and
    // the NOTAX columns take the 40 in place of the two tax columns.
    EXPECT_EQ(
        changes(refundDrawerChanges("R_MC", false, 40, 60, 2.5, 1.5)),
        (QStringList{"R_MC=40", "R_ACCOUNT=40", "R_TOTAL=40", "TAX1_GROSS=2.5", "TAX2_GROSS=1.5"}));
    EXPECT_EQ(changes(refundDrawerChanges("", false, 40, 0, 0, 0)),
              (QStringList{"R_TOTAL=40", "NOTAX1SALE=40", "NOTAX2SALE=40", "NOTAXSALE=40"}));

    // The document owes the refund again, in cents and never more than its
    // total.
    struct Case {
        // The document's total, its balance before the refund, the amount given back, and the
        // balance expected afterwards.
        double total, balance, refund, left;
    };
    // The new balance is the old one plus the refund: 12.58 + 20 = 32.58 and 13.13 + 5 = 18.13. 95
    // + 10 would be 105 and is held at the total of 100. A credit balance counts too: -5 + 5 = 0.
    for (const Case &c :
         {Case{32.58, 12.58, 20, 32.58}, Case{32.58, 12.58, 5, 17.58}, Case{100, 95, 10, 100},
          Case{23.12, 13.13, 5, 18.13}, Case{100, -5, 5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.total << " " << c.balance << " " << c.refund);
        EXPECT_DOUBLE_EQ(refundedBalance(c.total, c.balance, c.refund), c.left);
    }
}

TEST_F(Refunds, ALayawayRefundIsOwedAgainAndTakenFromTheDrawerAndLogged)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    clientOnRegister(*pos);
    // Total 100 less balance 60 means 40 was paid, which is the amount the dialog proposes. The
    // CUSTNO given here is what the log record must carry later.
    const quint32 layaway = addDocument("AB1", 3, 12, 100, 60, "NOTE", {{"CUSTNO", "POS1001"}});
    const double cash = drawer("R_CASH");
    const double layaways = drawer("R_LAYAWAY");
    const double total = drawer("R_TOTAL");
    const quint32 logged = logCount();
    // 30.00 of the 40.00 paid: owed again, 90.00.
    refund(*pos, "Layaways", 0, [](REFUND &r) {
        EXPECT_EQ(r.windowTitle(), "Refund Layaway");
        EXPECT_EQ(r.REFUNDAMT->text(), "     40.00");
        EXPECT_EQ(r.REFUNDMOP->currentText(), "Cash");
        accept(r, "Cash", "30.00");
    });
    // A completed layaway refund shows two boxes, the summary first and DONE last. The summary
    // already gives the balance as it will be: 60 + 30 = 90.
    EXPECT_EQ(messages.boxes().at(0).title, "REFUND SUMMARY");
    EXPECT_EQ(messages.boxes().at(0).text, "Refund 30.00\r\nPaid 40.00\r\nOwing 90.00");
    EXPECT_EQ(messages.last().title, "DONE");
    EXPECT_EQ(messages.last().text,
              "THE AMOUNT PAID ON THIS LAYAWAY CAN NOW BE REFUNDED TO THE CUSTOMER.");
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), 90);
    // The refund's note is added behind the text that was there; NOTE must survive at the front.
    EXPECT_EQ(field(StoreTable::Invoices, layaway, "NOTES").toString(),
              "NOTE" + RefundNote(QDate(2026, 12, 5), "Cash", 30, 90));
    // One refund lowers three columns by the same 30: the tender's, the layaways' and the total.
    EXPECT_DOUBLE_EQ(drawer("R_CASH"), cash - 30);
    EXPECT_DOUBLE_EQ(drawer("R_LAYAWAY"), layaways - 30);
    EXPECT_DOUBLE_EQ(drawer("R_TOTAL"), total - 30);
    // An ASSERT, because the checks below read the last log record and would otherwise look at one
    // from before this refund.
    ASSERT_EQ(logCount(), logged + 1);
    EXPECT_EQ(logField("SALESTATUS").toString().trimmed(), "REFUND");
    EXPECT_DOUBLE_EQ(logField("TOTAL").toDouble(), -30);
    EXPECT_EQ(logField("CUSTNO").toString().trimmed(), "POS1001");
    EXPECT_EQ(logField("INVNO").toString().trimmed(), "POS-12");

    // The whole 40.00 of a second layaway by the card of slot 3, whatever
    // it is called, feeds R_MC.
    messages.clear();
    // Listed below layaway 12, which is still there, hence row 1 in the refund below.
    const quint32 second = addDocument("AB1", 3, 13, 100, 60);
    const double mc = drawer("R_MC");
    // The proposed text is handed back unchanged, with its leading blanks, and has to be read as
    // 40.00. Balance 60 + 40 then reaches the whole total of 100.
    refund(*pos, "Layaways", 1, [](REFUND &r) { accept(r, "Amex", r.REFUNDAMT->text()); });
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, second, "BALANCE").toDouble(), 100);
    EXPECT_DOUBLE_EQ(drawer("R_MC"), mc - 40);
    EXPECT_EQ(messages.count(), 2u) << "no question for a layaway";
}

// The dialog opens in the amount: a figure typed at once is the refund, the
// method stays the first tender and the drawer's column of that tender pays
// it out.
TEST_F(Refunds, AFigureTypedAtOnceIsTheAmountAndTheMethodStays)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    clientOnRegister(*pos);
    const quint32 layaway = addDocument("AB1", 3, 12, 100, 60);
    const double cash = drawer("R_CASH");
    refund(*pos, "Layaways", 0, [](REFUND &r) {
        // Key strokes go to the widget that has the focus, and that needs an active window. The
        // other tests skip this because they set the boxes directly.
        r.show();
        r.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
        // No box is clicked or selected first. The proposed 40.00 must be replaced by the typed
        // figure, not extended by it, and none of the keys may reach the method's box.
        testsupport::typeKeys("4.00");
        EXPECT_EQ(r.REFUNDMOP->currentText(), "Cash");
        EXPECT_EQ(r.REFUNDAMT->text(), "4.00");
        r.REFUNDOKBUTTON();
    });
    // Only the typed amount is owed again: 60 + 4 = 64.
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), 64);
    EXPECT_DOUBLE_EQ(drawer("R_CASH"), cash - 4);
    EXPECT_EQ(logField("MOP").toString().trimmed(), "CASH");
}

TEST_F(Refunds, TheLateChargeAndWhatWasPaidBoundTheRefund)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    clientOnRegister(*pos);
    // With a late charge of 5 the amount paid can be read in two ways: 100 - 60 = 40, or 35 when
    // the charge is taken off.
    const quint32 invoice = addDocument("AB1", 1, 20, 100, 60, {}, {{"PENALTY", 5.0}});
    const quint32 logged = logCount();
    // The reply to the late-charge question, which is asked for an invoice but not for a layaway.
    // Yes sets LINCLUDEPENALTY and the proposal becomes 100 - 60 - 5 = 35.
    messages.answer(MessageReply::Yes);
    refund(*pos, "Invoices", 0, [](REFUND &r) {
        EXPECT_EQ(r.windowTitle(), "Refund Invoice");
        EXPECT_TRUE(r.LINCLUDEPENALTY);
        EXPECT_EQ(r.REFUNDAMT->text(), "     35.00");
        // One more than the 35.00 proposed, though less than the 40 between total and balance, so
        // it is the late charge that makes this refund too large.
        accept(r, "Cash", "36.00");
    });
    EXPECT_EQ(messages.last().title, "OOPS");
    EXPECT_EQ(messages.last().text, "Sorry - you cannot refund more than the customer has paid.");
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, invoice, "BALANCE").toDouble(), 60);

    // An account method, no amount and training mode record nothing.
    struct Case {
        // The method and amount to enter, and the access level in force when Accept runs. Level 4
        // is the normal one of these tests; level 0 is training mode.
        const char *method;
        const char *amount;
        int level;
    };
    for (const Case &c : {Case{"On Account", "10", 4}, Case{"Cash", "0", 4}, Case{"", "10", 4}}) {
        messages.clear();
        // Answers the late-charge question, which comes up anew each time the dialog is opened for
        // this invoice.
        messages.answer(MessageReply::No);
        refund(*pos, "Invoices", 0, [&](REFUND &r) {
            AccessLevel = c.level;
            accept(r, c.method, c.amount);
        });
        // The summary is shown even for these, but it is the last box: no DONE follows.
        EXPECT_EQ(messages.last().title, "REFUND SUMMARY") << c.method;
    }
    messages.clear();
    messages.answer(MessageReply::No);
    refund(*pos, "Invoices", 0, [this](REFUND &r) {
        // Lowered only once the dialog is open, so it is Accept that has to notice training mode.
        AccessLevel = 0;
        accept(r, "Cash", "10");
        // Checked inside the callback because the refusal leaves the dialog open, with result 0.
        // The level is then put back and Cancel ends the dialog.
        EXPECT_EQ(messages.last().title, "TRAINING MODE");
        EXPECT_FALSE(r.result());
        AccessLevel = 4;
        r.REFUNDCANCELBUTTON();
    });
    // One check for all the refusals above: neither the balance nor the log has moved since the
    // invoice was added.
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, invoice, "BALANCE").toDouble(), 60);
    EXPECT_EQ(logCount(), logged);

    // Refunded as customer returns: only the document changes.
    messages.clear();
    const double cash = drawer("R_CASH");
    // No keeps the late charge in the refund, so the full 40 may be given back. Yes says that the
    // goods are taken back as customer returns.
    messages.answer({MessageReply::No, MessageReply::Yes});
    refund(*pos, "Invoices", 0, [](REFUND &r) { accept(r, "Cash", "40"); });
    EXPECT_EQ(messages.last().title, "POS TOTALS ADJUSTMENT");
    // The invoice is owed in full again, 60 + 40, while R_CASH and the log stay as they were.
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, invoice, "BALANCE").toDouble(), 100);
    EXPECT_DOUBLE_EQ(drawer("R_CASH"), cash);
    EXPECT_EQ(logCount(), logged);
}

TEST_F(Refunds, ABusyDrawerGivenUpWritesNoLogRecord)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    clientOnRegister(*pos);
    const quint32 layaway = addDocument("AB1", 3, 12, 100, 60);
    // A second connection stands in for another station and holds the lock on the drawer record
    // while the refund runs.
    DBSERVER other(tablePath(StoreTable::DrawerTotals), true, false);
    // RLock needs a record to lock, so one is added when the table is empty.
    if (other.RecCount() == 0) {
        ASSERT_TRUE(other.Append());
        other.Commit();
    }
    // The last record is the one the fixture's drawer() reads as the current totals, so that is
    // the one to keep busy.
    other.GoBottom();
    ASSERT_TRUE(other.RLock());
    const quint32 logged = logCount();
    // Neither reply agrees to another try, so the register gives up on the totals and does not go
    // on waiting for the lock.
    messages.answer({MessageReply::Cancel, MessageReply::No});
    refund(*pos, "Layaways", 0, [](REFUND &r) { accept(r, "Cash", "40"); });
    EXPECT_EQ(messages.last().title, "FILE BUSY");
    EXPECT_EQ(messages.last().text,
              "Cannot update the POS totals because that file is busy. Try again?");
    // Giving up the drawer does not undo the document: it owes 60 + 40 = 100. Only the log record
    // is left out.
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), 100);
    EXPECT_EQ(logCount(), logged);
    other.Unlock();
}

// The register's layaway as a new owner works it: a deposit taken in the
// payment window, a refund through the documents window's dialog, then F5
// Complete and the payment of what is owing. The refund is owed again, so
// completion charges it, and a second refund of the deposit is refused.
TEST_F(Refunds, ARefundedLayawayIsOwedAgainAndCompletionChargesIt)
{
    // The payment window has to be registered before payInWindow can open it, both for the deposit
    // and for the final payment.
    registerTenderWindows();
    QList<TestItem> items = testItems();
    // Sold alone in each round, at 32.58: a deposit of 20.00 leaves 12.58 owing.
    items.append({"4001", "GARDEN BENCH", 32.58});
    fillInventory(items);
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    struct Case {
        // The refund as typed. Credited is what is still paid after it: 32.58 - 17.58 = 15 when
        // 5.00 goes back, and nothing when the whole 20.00 does.
        const char *refunded;
        double owing;    // BALANCE after the refund
        double credited; // the completion's credit line, 0 for none
    };
    for (const Case &c : {Case{"20.00", 32.58, 0}, Case{"5.00", 17.58, 15}}) {
        SCOPED_TRACE(c.refunded);
        messages.clear();
        clientOnRegister(*pos);
        scan(*pos, "4001");
        messages.answer(MessageReply::Yes); // the deposit is less than the amount due
        payInWindow(dialogs, *pos, "Layaway", [](POSTOTAL &w) {
            // The first amount is 0.00 and the 20.00 goes in as the second one, in cash: the
            // layaway is the first method and the deposit the second.
            w.TOTALSTENDERED("0.00");
            w.TOTALS2TENDERED("20.00");
            w.TOTALSMOP2COMBOBOX("Cash");
        });
        ASSERT_TRUE(rows(*pos).isEmpty()) << "the layaway was saved";
        DBSERVER documents(tablePath(StoreTable::Invoices), true, true);
        // No index is set on this connection, so the bottom is the record appended last, the
        // layaway just saved. Its number is kept to follow the document to the end of the round.
        documents.GoBottom();
        const quint32 layaway = documents.RecNo();
        documents.Close();
        ASSERT_EQ(field(StoreTable::Invoices, layaway, "DOCTYPE").toInt(), 3);
        EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), 12.58);

        clientOnRegister(*pos);
        // Read after the deposit was taken, so that the difference later is the refund alone.
        const double cash = drawer("R_CASH");
        refund(*pos, "Layaways", 0, [&](REFUND &r) {
            EXPECT_EQ(r.REFUNDAMT->text(), "     20.00");
            accept(r, "Cash", c.refunded);
        });
        EXPECT_EQ(messages.last().title, "DONE") << boxTexts(messages);
        // The summary is the box before DONE. Counting from the end leaves out the boxes shown
        // while the deposit was taken.
        EXPECT_EQ(messages.boxes().at(messages.count() - 2).text,
                  QString("Refund %1\r\nPaid 20.00\r\nOwing %2")
                      .arg(c.refunded, QString::number(c.owing, 'f', 2)));
        EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), c.owing);
        EXPECT_TRUE(
            field(StoreTable::Invoices, layaway, "NOTES")
                .toString()
                .endsWith("BALANCE DUE   " + QString::number(c.owing, 'f', 2).rightJustified(12)));
        // Both sides are held to cents, because a running sum less 5.00 can differ in its last
        // binary digits.
        EXPECT_DOUBLE_EQ(drawer("R_CASH"), ROUND(cash - NUMERIC(c.refunded), 2));

        // The deposit again: more than is still paid.
        messages.clear();
        // By now 0.00 or 15.00 is still paid, so 20.00 is too much in both rounds, and the balance
        // must stay as the first refund left it.
        refund(*pos, "Layaways", 0, [](REFUND &r) { accept(r, "Cash", "20.00"); });
        EXPECT_EQ(messages.last().title, "OOPS");
        EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), c.owing);

        // F5 Complete, then the payment of what is owing.
        dialogs.then([](QDialog *d) {
            auto *w = qobject_cast<POS_INVOICEWIN *>(d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return 0;
            // No row is set here: each round ends with its layaway completed and deleted, so the
            // one at hand is the only one on the list.
            w->DETAILBUTTON();
            w->RETRIEVEBUTTON();
            return w->result();
        });
        pos->CLIENTLAYAWAYS();
        const QStringList retrieved = rows(*pos);
        ASSERT_FALSE(retrieved.isEmpty());
        EXPECT_TRUE(retrieved.first().startsWith("4001"));
        // The bench comes back at its full price and the credit line takes off what is still paid.
        // Without a credit the bench stands alone.
        if (c.credited != 0)
            EXPECT_EQ(retrieved.last(), layawayCreditLine(c.credited));
        else
            EXPECT_EQ(retrieved.size(), 1) << "nothing paid: no credit line";
        QString due;
        const double before = drawer("R_CASH");
        // The amount due is picked up while the payment window is open: 32.58 less a credit of
        // 15.00 is 17.58, the same figure as the layaway's balance.
        payInWindow(dialogs, *pos, "Cash", [&due](POSTOTAL &w) { due = w.TOTALSTOTAL(); });
        EXPECT_EQ(due.trimmed(), QString::number(c.owing, 'f', 2));
        EXPECT_DOUBLE_EQ(drawer("R_CASH"), ROUND(before + c.owing, 2));
        // Completion deletes the layaway, so it can be neither completed nor refunded again and
        // the next round starts with an empty list.
        EXPECT_TRUE(deleted(StoreTable::Invoices, layaway));
    }

    // An invoice on account owes its refund again too: 23.12, of which 10.00
    // was paid after a late charge of 0.01, so 13.13 is owing; 5.00 given
    // back in cash leaves 18.13 owing, and the drawer pays it out.
    messages.clear();
    clientOnRegister(*pos);
    const quint32 invoice = addDocument("AB1", 1, 1005, 23.12, 13.13, "SALE", {{"PENALTY", 0.01}});
    const double cash = drawer("R_CASH");
    // The late charge stays in the refund; not taken back as returns.
    messages.answer({MessageReply::No, MessageReply::No});
    refund(*pos, "Invoices", 0, [](REFUND &r) {
        // The late charge is not taken off here: 23.12 - 13.13 = 9.99, one cent less than the
        // 10.00 handed over.
        EXPECT_EQ(r.REFUNDAMT->text(), "      9.99");
        accept(r, "Cash", "5.00");
    });
    EXPECT_EQ(messages.last().title, "DONE") << boxTexts(messages);
    // The late-charge question is box 0 for an invoice, so the summary is box 1. 13.13 + 5.00 =
    // 18.13.
    EXPECT_EQ(messages.boxes().at(1).text, "Refund 5.00\r\nPaid 9.99\r\nOwing 18.13");
    EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, invoice, "BALANCE").toDouble(), 18.13);
    EXPECT_EQ(field(StoreTable::Invoices, invoice, "NOTES").toString(),
              "SALE" + RefundNote(QDate(2026, 12, 5), "Cash", 5, 18.13));
    EXPECT_DOUBLE_EQ(drawer("R_CASH"), ROUND(cash - 5, 2));
}

// Another station takes a payment or a refund on the layaway while the
// dialog is open: Accept decides on the BALANCE read again under the lock.
TEST_F(Refunds, AChangeAtAnotherStationWhileTheDialogIsOpenCounts)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    clientOnRegister(*pos);
    struct Case {
        const char *meanwhile;
        double balanceThen; // the BALANCE the other station leaves
        const char *title;  // the last message of Accept
        double balance;     // BALANCE at the end
    };
    int number = 50;
    // The dialog opened with 40.00 paid. After the payment 50 is paid, so 40 may go back and 50 +
    // 40 = 90 is owing. After the other refund only 10 is paid, so 40 is refused and the balance
    // stays at 90.
    for (const Case &c :
         {Case{"a payment of 10.00", 50, "DONE", 90}, Case{"a refund of 30.00", 90, "OOPS", 90}}) {
        SCOPED_TRACE(c.meanwhile);
        messages.clear();
        const quint32 layaway = addDocument("AB1", 3, ++number, 100, 60);
        refund(*pos, "Layaways", 0, [&](REFUND &r) {
            // Shows that the dialog loaded the old balance of 60 before the other station changes
            // it.
            EXPECT_EQ(r.REFUNDAMT->text(), "     40.00");
            DBSERVER other(tablePath(StoreTable::Invoices), true, false);
            ASSERT_TRUE(other.GoTo(layaway) && other.RLock());
            other.FieldPut("BALANCE", c.balanceThen);
            other.Commit();
            // Released before Accept, which needs the same record's lock for itself.
            other.Unlock();
            accept(r, "Cash", "40.00");
        });
        EXPECT_EQ(messages.last().title, c.title) << boxTexts(messages);
        EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), c.balance);
        // Takes the document off the list, so that the next round's layaway is again in row 0.
        removeDocument(layaway);
    }
}

} // namespace

namespace
{

using testsupport::MethodEntry;

// With the program's own method names (padded with blanks), a refund leaves
// the slot's column however the method reaches the box: the preset left,
// a name typed without the blanks, or one picked from the list.
TEST_F(Refunds, EveryWayOfGivingTheMethodLowersItsSlotColumn)
{
    // All names are padded to eleven characters, and several differ from the fixture's while the
    // slots stay the same: the eighth is Check here and still feeds R_CHEQUE.
    TenderNames = {"Cash       ", "Visa       ", "Amex       ", "Mastercard ",
                   "Discover   ", "Gift Card  ", "Debit Card ", "Check      ",
                   "On Account ", "Price Quote", "Layaway    "};
    MOPINIT();
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // How the method is entered, the text typed or picked, and the drawer column that must pay the
    // refund. The preset needs no text, because the first tender already stands in the box.
    const struct {
        MethodEntry entry;
        const char *name;
        const char *slot;
    } cases[] = {
        {MethodEntry::Preset, "", "R_CASH"},
        {MethodEntry::Typed, "Cash", "R_CASH"},
        {MethodEntry::Typed, "Check", "R_CHEQUE"},
        {MethodEntry::Picked, "Visa       ", "R_VISA"},
    };
    int number = 40;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(testsupport::methodEntryName(c.entry)) + " " + c.name);
        clientOnRegister(*pos);
        const quint32 layaway = addDocument("AB1", 3, ++number, 100, 60);
        // Both columns are read anew in each round, since the rounds before have already lowered
        // R_LAYAWAY and, in the second, R_CASH.
        const double slot = drawer(c.slot), layaways = drawer("R_LAYAWAY");
        messages.clear();
        refund(*pos, "Layaways", 0, [&](REFUND &r) {
            testsupport::enterMethod(r.REFUNDMOP, c.entry, QString::fromLatin1(c.name));
            // The amount is left as proposed, so each round gives back the whole 100 - 60 = 40.
            r.REFUNDOKBUTTON();
        });
        EXPECT_EQ(messages.last().title, "DONE") << boxTexts(messages);
        EXPECT_DOUBLE_EQ(field(StoreTable::Invoices, layaway, "BALANCE").toDouble(), 100);
        EXPECT_DOUBLE_EQ(drawer(c.slot), slot - 40);
        EXPECT_DOUBLE_EQ(drawer("R_LAYAWAY"), layaways - 40);
        removeDocument(layaway);
    }
}

} // namespace
