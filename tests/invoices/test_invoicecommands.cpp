// The invoice window's commands on the records: deletion and its audit
// entry, the find and sort dialogs, refund and void stamps, the header and
// footer texts, and payments on the Payment page.
#include "invoices_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/globals.h"
#include "controls/typingrules.h"
#include "invoices/invoicedialogs.h"
#include "invoices/invoicepages.h"
#include "support/method_entry.h"
#include "support/named_child.h"
#include "tables/documents.h"
#include "tables/mkdbf.h"

namespace
{

// By last name: " Smith" (5), Abbot (3), Baker (1), Smith (2), SMITHERS (4).
const std::initializer_list<InvoiceRow> People = {
    {"Bea", "Baker", "Bakery", "B1", 12, QDate(2017, 1, 5), 100, 40},
    {"Sam", "Smith", "Acme", "S1", 123, QDate(2017, 2, 1), 50, 0},
    {"Ann", "Abbot", "", "A1", 7, QDate(2016, 12, 1), 300, 300, 1, true},
    {"Sid", "SMITHERS", "", "S2", 9, QDate(2017, 3, 1), 80, 80},
    {"Old", " Smith", "", "S3", 11, QDate(2017, 1, 1), 10, 10},
    {"Sue", "Smith", "", "S1", 15, QDate(2017, 3, 2), 70, 70, 2},
};

// A log that cannot be opened reads as an empty text, so a missing entry shows up as a failed
// comparison in the test.
QString auditLog()
{
    QFile file(ProgramFolder + QStringLiteral("VOEVENT.LOG"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

TEST_F(InvoicesTest, DeletingOneInvoiceWritesItsAuditEntry)
{
    fill(People);
    open();
    // At level 2 both deletion commands are refused with one box apiece, hence two messages and no
    // scripted answer.
    AccessLevel = 2;
    window->EDITDELETE();
    window->TOOLSDELETE();
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.last().title, QStringLiteral("LEVEL 2 USER"));

    AccessLevel = 3;
    // The first case has no staff name, and the entry then says STAFF; in the second the blanks
    // around MARY are dropped. After Baker (12) the next last name is Smith (123). SMITHERS (9) is
    // the last one in view, because the quote 15 is hidden, so its deletion leaves the table past
    // the end.
    struct Case {
        const char *staff;
        int number;
        const char *entry;
        int after; // the invoice current afterwards; 0: past the last
    } cases[] = {
        {"", 12,
         "\r\n>>STAFF ON 03/20/2017 AT 10:15:00\r\n  DELETED INVOICE NO.12 FOR Bea Baker"
         "\n\r\n\r",
         123},
        {"  MARY ", 9,
         "\r\n>>MARY ON 03/20/2017 AT 10:15:00\r\n  DELETED INVOICE NO.9 FOR "
         "Sid SMITHERS\n\r\n\r",
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        CurrentStaff = QString::fromLatin1(c.staff);
        // The whole log is compared, so the entry of the case before must be gone first.
        QFile::remove(ProgramFolder + QStringLiteral("VOEVENT.LOG"));
        ASSERT_TRUE(goToNumber(c.number));
        messages.answer(MessageReply::Ok);
        window->EDITDELETE();
        EXPECT_EQ(auditLog(), QString::fromLatin1(c.entry));
        if (c.after)
            EXPECT_EQ(number(), c.after);
        else
            EXPECT_TRUE(table().EOF_());
    }
    // In last-name order: " Smith" with its leading blank (11), Abbot (7), Smith (123). The quote
    // 15 still exists but is not in this view.
    EXPECT_EQ(listed(), (QList<int>{11, 7, 123}));
    EXPECT_TRUE(RebuildFlags[RebuildInvoices]);

    // Cancel deletes nothing.
    table().GoTop();
    // The table stands on a real invoice, so it is the Cancel answer that keeps the count at 3.
    messages.answer(MessageReply::Cancel);
    window->EDITDELETE();
    EXPECT_EQ(listed().size(), 3);
}

// The five rows differ in flag, balance, kind and lock, so that each outcome can be told from the
// others. Rows are numbered in record order, so invoice n is also record n, which the GoTo calls
// below rely on.
TEST_F(InvoicesTest, BulkDeletionTakesFlaggedInvoicesOnly)
{
    fill({
        {"A", "Abbot", "", "A1", 1, QDate(2017, 1, 1), 10, 10, 1, true}, // flagged
        {"B", "Baker", "", "B1", 2, QDate(2017, 1, 1), 10, 0, 1, true},  // hidden by the view
        {"C", "Cole", "", "C1", 3, QDate(2017, 1, 1), 10, 10, 3, true},  // flagged layaway
        {"D", "Dunn", "", "D1", 4, QDate(2017, 1, 1), 10, 10, 1, true},  // locked elsewhere
        {"E", "Eames", "", "E1", 5, QDate(2017, 1, 1), 10, 10},          // not flagged, locked
    });
    open();
    // Takes invoice 2, whose balance is 0, out of the view before the bulk deletion starts.
    window->VIEWNONZERO();
    // Two further servers hold the locks on records 4 and 5, so the window's table meets them as
    // records locked by someone else.
    DBSERVER holder(tablePath(StoreTable::Invoices), true);
    holder.GoTo(4);
    ASSERT_TRUE(holder.RLock());
    DBSERVER second(tablePath(StoreTable::Invoices), true);
    second.GoTo(5);
    ASSERT_TRUE(second.RLock());
    // Every record is read under its lock, so both locked records prompt,
    // flagged or not; both prompts and then Reindex's file lock are given up.
    messages.answer(
        {MessageReply::Ok, MessageReply::Cancel, MessageReply::Cancel, MessageReply::Cancel});
    window->TOOLSDELETE();
    holder.Unlock();
    second.Unlock();
    // Invoices 1 and 2 are deleted, and 3 is a layaway, which this view does not show.
    EXPECT_EQ(listed(), (QList<int>{4, 5})) << boxTexts(messages);
    EXPECT_EQ(table().OrderNumber(), 1);
    // A separate server without the window's view shows what is left in the file. Invoice 2 is
    // gone although the view hid it, so the deletion goes by the flag and not by what is listed.
    // Layaway 3 stays although it is flagged, and 4 stays because its lock was given up.
    DBSERVER all(tablePath(StoreTable::Invoices), true, true);
    QList<int> kept;
    for (all.GoTop(); !all.EOF_(); all.Skip(1))
        kept.append(all.FieldGet("INV_NO").toInt());
    EXPECT_EQ(kept, (QList<int>{3, 4, 5}));
    EXPECT_TRUE(RebuildFlags[RebuildInvoices]) << "the shared table waits for the shutdown pack";
}

// Four dialogs share one window and table: a search by name, one by number, the sort dialog, and a
// search under the date order. The table's position carries over from one to the next, so the
// order of the blocks matters.
TEST_F(InvoicesTest, FindNextPrevAndTheEndMessages)
{
    fill(People);
    open();
    INVOICEFINDDIALOG find(window, &table(), window->NINVOICEORDER);
    EXPECT_EQ(testsupport::namedChild<QComboBox>(&find, "SEARCHLISTBOX")->currentText(),
              QStringLiteral("Last Name"));
    EXPECT_FALSE(testsupport::namedChild<QPushButton>(&find, "FINDNEXTBUTTON")->isEnabled());
    // Setting the text is enough to enable Find Next, which is disabled while the box is empty.
    testsupport::namedChild<QLineEdit>(&find, "SEARCHSLE")->setText(QStringLiteral("smi"));
    EXPECT_TRUE(testsupport::namedChild<QPushButton>(&find, "FINDNEXTBUTTON")->isEnabled());
    // The search starts from " Smith" (11), the top of the last-name order. The text "smi" passes
    // over it because of the leading blank, then matches 123 and, whatever its capitals, SMITHERS
    // (9).
    table().GoTop();
    EXPECT_TRUE(find.FINDNEXTBUTTON());
    EXPECT_EQ(number(), 123); // Smith; " Smith" is not found
    EXPECT_TRUE(find.FINDNEXTBUTTON());
    EXPECT_EQ(number(), 9);
    // Find Prev goes back once.
    find.FINDPREVBUTTON();
    EXPECT_EQ(number(), 123);
    EXPECT_FALSE(testsupport::namedChild<QPushButton>(&find, "FINDPREVBUTTON")->isEnabled());
    // With the one step back used up, a second call leaves the table where it is.
    find.FINDPREVBUTTON();
    EXPECT_EQ(number(), 123);
    // The search goes on from 123 to 9; a search begun afresh would have landed on 123 again.
    EXPECT_TRUE(find.FINDNEXTBUTTON());
    EXPECT_EQ(number(), 9);
    // The quote (15) is hidden: no more.
    EXPECT_FALSE(find.FINDNEXTBUTTON());
    EXPECT_EQ(messages.last().text, QStringLiteral("No more matching invoices found."));
    // A search that runs out leaves the table on the last match, not past the end.
    EXPECT_EQ(number(), 9);

    // Invoice numbers match whole: 12 is not 123.
    INVOICEFINDDIALOG byNumber(window, &table(), 1);
    // Entry 3 of the list, counted from 0, is Invoice No., as the message below shows.
    testsupport::namedChild<QComboBox>(&byNumber, "SEARCHLISTBOX")->setCurrentIndex(3);
    testsupport::namedChild<QLineEdit>(&byNumber, "SEARCHSLE")->setText(QStringLiteral("12"));
    EXPECT_TRUE(byNumber.FINDNEXTBUTTON());
    EXPECT_EQ(number(), 12);
    EXPECT_FALSE(byNumber.FINDNEXTBUTTON());
    // Changed text makes this a new search, so the message names the field and the text instead of
    // saying that no more were found. 15 is the hidden quote, so there is no match.
    testsupport::namedChild<QLineEdit>(&byNumber, "SEARCHSLE")->setText(QStringLiteral("15"));
    EXPECT_FALSE(byNumber.FINDNEXTBUTTON());
    EXPECT_EQ(messages.last().text,
              QStringLiteral("No invoices found where Invoice No. starts with 15"));
    EXPECT_EQ(messages.last().title, QStringLiteral("END OF SEARCH"));

    // Sorted by date, the newest Smith comes first; the dialog then
    // preselects Last Name.
    DialogNumber = 1;
    INVOICESORT sort(window, &table());
    EXPECT_EQ(DialogNumber, 0);
    // The list counts from 0 and the table's orders from 1, so entry 3 gives order 4.
    testsupport::namedChild<QComboBox>(&sort, "SEARCHLISTBOX")->setCurrentIndex(3);
    sort.SORTBUTTON();
    EXPECT_EQ(table().OrderNumber(), 4);
    // From 1 March 2017 (9) back to 1 December 2016 (7). The quote 15, dated 2 March, would lead
    // the list if the view let it in.
    EXPECT_EQ(listed(), (QList<int>{9, 123, 12, 11, 7}));
    INVOICEFINDDIALOG dated(window, &table(), 4);
    EXPECT_EQ(testsupport::namedChild<QComboBox>(&dated, "SEARCHLISTBOX")->currentText(),
              QStringLiteral("Last Name"));
    // In date order SMITHERS (9) stands before Smith (123), and both begin with the text, so 9 is
    // the first match.
    testsupport::namedChild<QLineEdit>(&dated, "SEARCHSLE")->setText(QStringLiteral("sMiTh"));
    EXPECT_TRUE(dated.FINDNEXTBUTTON());
    EXPECT_EQ(number(), 9);
    EXPECT_EQ(CurrentOrderKey.toUpper(), QStringLiteral("DESCEND(INV_DATE)"));
}

// A refund takes total less balance as the amount paid and leaves the balance at minus that
// amount: 100 - 40 gives 60.00 refunded and -60. A credit counts as paid too, so 100 - (-60) gives
// 160.00. A void sets the balance to 0 whatever was owing. Both put their stamp and a rule in
// front of the notes.
TEST_F(InvoicesTest, RefundAndVoidStampTheInvoice)
{
    const QDate day(2017, 3, 9);
    struct Case {
        const char *name;
        double total, balance;
        bool refund;
        const char *stamp; // nullptr: nothing to refund
        double after;
    } cases[] = {
        {"refund, owing", 100, 40, true,
         "60.00 REFUNDED ON 03/09/2017  -  BALANCE DUE WAS 40.00\r\n", -60},
        {"refund, paid 0.01", 100, 99.99, true,
         "0.01 REFUNDED ON 03/09/2017  -  BALANCE DUE WAS 99.99\r\n", -0.01},
        {"refund, paid off", 100, 0, true, "100.00 REFUNDED ON 03/09/2017\r\n", -100},
        {"refund, a credit", 100, -60, true, "160.00 REFUNDED ON 03/09/2017\r\n", -160},
        {"refund, nothing paid", 100, 100, true, nullptr, 100},
        {"void", 100, 40, false, "VOIDED ON 03/09/2017  -  BALANCE WAS 40.00\r\n", 0},
        {"void of 0.00", 100, 0, false, "VOIDED ON 03/09/2017  -  BALANCE WAS 0.00\r\n", 0},
    };
    // The stamps must show this day, not the fixture's 20 March, which proves that they take their
    // date from the clock.
    clock.setNow(QDateTime(day, QTime(9, 0)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new single record. The window of the case before is deleted at
        // the end of the loop, so the table is not in use when fill opens it.
        fill({{"Bea", "Baker", "", "B1", 1, QDate(2017, 1, 5), c.total, c.balance}});
        open();
        messages.clear();
        // A case without a stamp gets a notice and no question, so no answer is scripted for it.
        if (c.stamp)
            messages.answer(MessageReply::Yes);
        if (c.refund)
            window->INVOICEREFUNDBUTTON();
        else
            window->INVOICEVOIDBUTTON();
        const QString notes = stored(1, "NOTES").toString();
        if (c.stamp) {
            // The rule is 80 characters wide after a refund with a balance still due and 84 after
            // the other stamps. A void says "BALANCE WAS", without "DUE", and so falls under 84.
            const int rule =
                QString::fromLatin1(c.stamp).contains(QLatin1String("DUE WAS")) ? 80 : 84;
            EXPECT_EQ(notes, QString::fromLatin1(c.stamp) + QString(rule, QLatin1Char('_')) +
                                 QStringLiteral("\r\nSALE LINES\r\n"));
        } else {
            EXPECT_EQ(messages.last().text,
                      QStringLiteral("There is nothing to refund because nothing was paid."));
            EXPECT_EQ(notes, QStringLiteral("SALE LINES\r\n"));
        }
        EXPECT_DOUBLE_EQ(stored(1, "BALANCE").toDouble(), c.after);
        // The lock taken for the change must be gone afterwards, or the record would stay closed
        // to other stations.
        EXPECT_FALSE(table().RecordLocked(1));
        delete window.data();
    }

    // Two stamps stand newest first; an empty text gets the stamp alone.
    EXPECT_EQ(invoiceVoidStamp(5, day) + invoiceRefundStamp(1, 0, day),
              QStringLiteral("VOIDED ON 03/09/2017  -  BALANCE WAS 5.00\r\n") +
                  QString(84, QLatin1Char('_')) +
                  QStringLiteral("\r\n1.00 REFUNDED ON 03/09/2017\r\n") +
                  QString(84, QLatin1Char('_')) + QStringLiteral("\r\n"));

    // Past the last invoice (as the deletion of the last one leaves the
    // window) nothing was paid, and Void has no invoice to ask about.
    fill({{"Bea", "Baker", "", "B1", 1, QDate(2017, 1, 5), 100, 40}});
    open();
    table().GoBottom();
    table().Skip(1);
    ASSERT_TRUE(table().EOF_());
    messages.clear();
    window->INVOICEREFUNDBUTTON();
    window->INVOICEVOIDBUTTON();
    // The one box comes from the refund; the void returns without asking, as no Yes was scripted
    // for it.
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("There is nothing to refund because nothing was paid."));
    EXPECT_DOUBLE_EQ(stored(1, "BALANCE").toDouble(), 40);
    delete window.data();

    // A record held elsewhere: Cancel at "RECORD BUSY" writes nothing.
    fill({{"Bea", "Baker", "", "B1", 1, QDate(2017, 1, 5), 100, 40}});
    open();
    DBSERVER holder(tablePath(StoreTable::Invoices), true);
    holder.GoTo(1);
    ASSERT_TRUE(holder.RLock());
    // Yes answers the void question and Cancel the prompt for the lock that holder keeps.
    messages.answer({MessageReply::Yes, MessageReply::Cancel});
    window->INVOICEVOIDBUTTON();
    holder.Unlock();
    EXPECT_DOUBLE_EQ(stored(1, "BALANCE").toDouble(), 40);
    EXPECT_EQ(stored(1, "NOTES").toString(), QStringLiteral("SALE LINES\r\n"));
}

// Another station takes a payment of 10.00 on the invoice (40.00 owing on
// 100.00) while the question is up: the stamp and the balance come from the
// invoice as that station left it, and its payment line stays.
TEST_F(InvoicesTest, RefundAndVoidDecideOnTheInvoiceAsAnotherStationLeftIt)
{
    const QDate day(2017, 3, 9);
    clock.setNow(QDateTime(day, QTime(9, 0)));
    const QString paidLine = QStringLiteral("PAID 10.00 ELSEWHERE\r\n");
    for (const bool refund : {true, false}) {
        SCOPED_TRACE(refund ? "refund" : "void");
        fill({{"Bea", "Baker", "", "B1", 1, QDate(2017, 1, 5), 100, 40}});
        open();
        // The function given with the answer runs while the question is up, after the window has
        // shown 40.00 owing and before the command changes the record. An ASSERT that fails inside
        // it leaves only the function, not the test.
        messages.answer(MessageReply::Yes, [&] {
            DBSERVER other(tablePath(StoreTable::Invoices), true, false);
            ASSERT_TRUE(other.GoTo(1) && other.RLock());
            other.FieldPut(QStringLiteral("BALANCE"), 30.0);
            other.FieldPut(QStringLiteral("NOTES"),
                           other.FieldGet(QStringLiteral("NOTES")).toString() + paidLine);
            // The change is committed and the lock released before the answer returns, so the
            // command can lock the record and read the new values.
            other.Commit();
            other.Unlock();
        });
        if (refund)
            window->INVOICEREFUNDBUTTON();
        else
            window->INVOICEVOIDBUTTON();
        // With 30 owing, 100 - 30 = 70 has been paid. Figures kept from before the question would
        // give 60 and 40 in the stamp and -60 as the balance.
        const QString stamp = refund ? invoiceRefundStamp(70, 30, day) : invoiceVoidStamp(30, day);
        // The other station's line comes last, so the notes were read again too; writing back the
        // old text with a stamp would lose it.
        EXPECT_EQ(stored(1, "NOTES").toString().toStdString(),
                  (stamp + QStringLiteral("SALE LINES\r\n") + paidLine).toStdString());
        EXPECT_DOUBLE_EQ(stored(1, "BALANCE").toDouble(), refund ? -70 : 0);
        delete window.data();
    }
}

// One pair of files serves the whole test, and each block starts from what the one before has
// saved. Keep the blocks in order.
TEST_F(InvoicesTest, HeaderAndFooterTexts)
{
    const QString header = DataFolder + QStringLiteral("HEADER.TXT");
    const QString footer = DataFolder + QStringLiteral("FOOTER.TXT");
    // ASSERT_TRUE returns without a value, so this lambda must not return one.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto bytes = [](const QString &path) {
        QFile file(path);
        // A missing file gives a marker text, so it cannot pass for the empty file that an empty
        // box must write.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    // 200 bytes more than the box takes, so loading has to cut the text at 1000.
    write(header, QByteArray(1200, 'H'));
    write(footer, "THANK YOU\r\nCOME AGAIN");
    {
        INVOICEHEADERWIN dialog(nullptr);
        EXPECT_EQ(
            testsupport::namedChild<QPlainTextEdit>(&dialog, "MLEHEADER")->toPlainText().size(),
            1000);
        // Line ends are CR LF in the file but a single LF in the box; saving turns them back.
        EXPECT_EQ(testsupport::namedChild<QPlainTextEdit>(&dialog, "MLEFOOTER")->toPlainText(),
                  QStringLiteral("THANK YOU\nCOME AGAIN"));
        testsupport::namedChild<QPlainTextEdit>(&dialog, "MLEFOOTER")
            ->setPlainText(QStringLiteral("changed"));
        // Closing drops the edit, so the footer on disk must keep its old bytes.
        dialog.CLOSEBUTTON();
    }
    EXPECT_EQ(bytes(footer), QByteArray("THANK YOU\r\nCOME AGAIN"));
    {
        INVOICEHEADERWIN dialog(nullptr);
        // The limit also holds for text set by the program, not just for text loaded from the
        // file.
        testsupport::namedChild<QPlainTextEdit>(&dialog, "MLEHEADER")
            ->setPlainText(QString(1200, QLatin1Char('x')));
        EXPECT_EQ(
            testsupport::namedChild<QPlainTextEdit>(&dialog, "MLEHEADER")->toPlainText().size(),
            1000);
        testsupport::namedChild<QPlainTextEdit>(&dialog, "MLEFOOTER")->clear();
        dialog.SAVEBUTTON();
    }
    EXPECT_EQ(bytes(header), QByteArray(1000, 'x'));
    EXPECT_EQ(bytes(footer), QByteArray()) << "an empty box writes an empty file";
    // The limit counts the bytes the file gets, each line end CR LF: a box
    // of lines holds 1000 bytes, and the text saved reads back whole.
    {
        // 60 lines of 18 letters come to 60 x 20 = 1200 bytes with CR LF. The limit leaves 50
        // lines, 1000 bytes, which are only 950 characters in the box; a limit on characters would
        // let the file grow past 1000.
        QString lines;
        for (int i = 0; i < 60; ++i)
            lines += QString(18, QLatin1Char('y')) + QLatin1Char('\n');
        INVOICEHEADERWIN dialog(nullptr);
        testsupport::namedChild<QPlainTextEdit>(&dialog, "MLEHEADER")->setPlainText(lines);
        EXPECT_EQ(controls::fileBytes(
                      testsupport::namedChild<QPlainTextEdit>(&dialog, "MLEHEADER")->toPlainText()),
                  1000);
        const QString shown =
            testsupport::namedChild<QPlainTextEdit>(&dialog, "MLEHEADER")->toPlainText();
        dialog.SAVEBUTTON();
        EXPECT_EQ(bytes(header).size(), 1000);
        // A second dialog reads the file just written. The same text in its box shows that nothing
        // was cut on the way out or in.
        INVOICEHEADERWIN again(nullptr);
        EXPECT_EQ(testsupport::namedChild<QPlainTextEdit>(&again, "MLEHEADER")->toPlainText(),
                  shown);
        // Puts back the 1000 x that the read-only check below expects to find unchanged.
        testsupport::namedChild<QPlainTextEdit>(&again, "MLEHEADER")
            ->setPlainText(QString(1000, QLatin1Char('x')));
        again.SAVEBUTTON();
    }
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);

    // A read-only header keeps its text and says so; the footer is saved.
    QFile(header).setPermissions(QFileDevice::ReadOwner);
    {
        INVOICEHEADERWIN dialog(nullptr);
        testsupport::namedChild<QPlainTextEdit>(&dialog, "MLEHEADER")
            ->setPlainText(QStringLiteral("NEW"));
        testsupport::namedChild<QPlainTextEdit>(&dialog, "MLEFOOTER")
            ->setPlainText(QStringLiteral("BYE"));
        dialog.SAVEBUTTON();
    }
    // The header is made writable again, so that the read-only state does not outlast this check.
    QFile(header).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(bytes(header), QByteArray(1000, 'x'));
    EXPECT_EQ(bytes(footer), QByteArray("BYE"));
    // A single message, about the header; the failure there did not stop the footer from being
    // written.
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("The invoice header was not saved due to a file write error."));
}

// Adds what a payment needs to the invoice fixture: the payment methods, an empty drawer totals
// table and the late-charge terms. Tests drive the Payment page through enter and read the totals
// through drawer.
class InvoicePaymentTest : public InvoicesTest
{
  protected:
    void SetUp() override
    {
        InvoicesTest::SetUp();
        MOPINIT();
        // The totals file is made anew, so a test can tell from a record count of 0 that nothing
        // was posted.
        QFile::remove(tablePath(StoreTable::DrawerTotals));
        MKDBF(QStringLiteral("EXITOT"), tablePath(StoreTable::DrawerTotals));
        // A rate of 1.5 with no days of grace; the late charge of 2.00 in the tests rests on these
        // two values.
        terms(1.5, 0);
    }
    // Looked up in the window at each call, so it needs an open window and follows a newly opened
    // one.
    PAYTAB *pay() const { return testsupport::onlyChild<PAYTAB>(window); }
    // Sets the amount and the distribution box, then presses OK. The method and the date stay as
    // the page has them, so a test that wants others sets them before this call.
    void enter(const QString &amount, bool spread = false)
    {
        testsupport::namedChild<QLineEdit>(pay(), "SLEPAYMENTAMOUNT")->setText(amount);
        testsupport::namedChild<QCheckBox>(pay(), "DISTRIBUTEPAYMENT")->setChecked(spread);
        pay()->OKBUTTON();
    }
    // Reads the last totals record. Before the first payment the table has no record and the
    // column counts as 0, which lets a test note a value before paying and compare it afterwards.
    static double drawer(const char *column)
    {
        DBSERVER t(tablePath(StoreTable::DrawerTotals), true, true);
        t.GoBottom();
        return t.FieldGet(QString::fromLatin1(column)).toDouble();
    }
};

TEST_F(InvoicePaymentTest, ASingleInvoiceWithItsLateCharge)
{
    // 100.00 owing since 31 days (200 x 1.5/30 x 30 /100 would be 3.00 on
    // 200; on 100 it is 1.50) ... a balance of 133.33 gives 2.00.
    fill({{"Bea", "Baker", "", "B1", 1, today().addDays(-31), 150, 133.33},
          {"Cy", "Cole", "", "C1", 2, today(), 80, 80}});
    open();
    ASSERT_TRUE(goToNumber(1));
    EXPECT_EQ(testsupport::namedChild<QComboBox>(pay(), "CBMOP")->currentText(),
              QStringLiteral("Check"));
    EXPECT_EQ(testsupport::namedChild<QLineEdit>(pay(), "SLEPAYMENTDATE")->text(),
              QStringLiteral("03/20/2017"));
    // Only the edit text is set, without picking an entry from the list; the notes then show CASH
    // and the Cash column takes the money.
    testsupport::namedChild<QComboBox>(pay(), "CBMOP")->setEditText(QStringLiteral("Cash"));
    enter(QStringLiteral("50"));
    // The late charge is announced first and the payment second. The charge is 133.33 x 1.5 / 100
    // = 1.99995, rounded to 2.00; counting 31 days instead of 30 would give 2.07.
    ASSERT_EQ(messages.count(), 2u) << boxTexts(messages);
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("A late charge of 2.00 has been added to this invoice."));
    EXPECT_EQ(messages.last().text, QStringLiteral("A payment of 50.00 was posted."));
    EXPECT_EQ(messages.last().title, QStringLiteral("PAYMENT MADE"));
    // 133.33 + 2.00 - 50.00 = 85.33. The charge is now part of the balance, so PENALTY is back at
    // 0.
    EXPECT_DOUBLE_EQ(stored(1, "BALANCE").toDouble(), 85.33);
    EXPECT_DOUBLE_EQ(stored(1, "PENALTY").toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored(1, "LASTAMT").toDouble(), 50);
    EXPECT_EQ(stored(1, "LASTPAID").toDate(), today());
    // 58 blanks bring the amounts of the added lines under each other, and the comparison is exact
    // to the blank.
    const QString blank58(58, QLatin1Char(' '));
    EXPECT_TRUE(stored(1, "NOTES")
                    .toString()
                    .endsWith(QStringLiteral("03/20/2017 PAID CASH        50.00\r\n") + blank58 +
                              QStringLiteral("  LATE CHARGE         2.00\r\n") + blank58 +
                              QStringLiteral("  BALANCE DUE        85.33")));
    EXPECT_TRUE(testsupport::namedChild<QLineEdit>(pay(), "SLEPAYMENTAMOUNT")->text().isEmpty());
    // Slot 1 is Cash: its column takes the payment, the account column
    // goes down.
    EXPECT_DOUBLE_EQ(drawer("R_CASH"), 50);
    // The two columns move by the same amount in opposite directions, as the payment lowers what
    // is owed on account.
    EXPECT_DOUBLE_EQ(drawer("R_ACCOUNT"), -50);

    // .5 is 0.50; a letter or nothing is no amount; an empty date is none.
    messages.clear();
    // Invoice 2 is dated today, so no late charge disturbs the sum: 80 - 0.50 = 79.50.
    ASSERT_TRUE(goToNumber(2));
    enter(QStringLiteral(".5"));
    EXPECT_EQ(messages.last().text, QStringLiteral("A payment of 0.50 was posted."));
    EXPECT_DOUBLE_EQ(stored(2, "BALANCE").toDouble(), 79.50);
    // Zero and a negative amount are refused like a letter or an empty box, and the balance stays
    // at 79.50 after each.
    for (const char *typed : {"x", "", "0", "-5"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        enter(QString::fromLatin1(typed));
        EXPECT_EQ(messages.last().title, QStringLiteral("AMOUNT?"));
        EXPECT_DOUBLE_EQ(stored(2, "BALANCE").toDouble(), 79.50);
    }
    // The payment is refused without a date, and the page fills in today's again, so the next OK
    // would find one.
    testsupport::namedChild<QLineEdit>(pay(), "SLEPAYMENTDATE")->clear();
    enter(QStringLiteral("5"));
    EXPECT_EQ(messages.last().title, QStringLiteral("DATE?"));
    EXPECT_EQ(testsupport::namedChild<QLineEdit>(pay(), "SLEPAYMENTDATE")->text(),
              QStringLiteral("03/20/2017"));
    EXPECT_DOUBLE_EQ(stored(2, "BALANCE").toDouble(), 79.50);
}

// The record stays locked by another server while OK is pressed. Neither the invoice nor the
// drawer may change, since money in the drawer without a lower balance would put the two out of
// step.
TEST_F(InvoicePaymentTest, TheLockGivenUpPostsNothing)
{
    fill({{"Bea", "Baker", "", "B1", 1, today(), 100, 100}});
    open();
    DBSERVER holder(tablePath(StoreTable::Invoices), true);
    holder.GoTo(1);
    ASSERT_TRUE(holder.RLock());
    messages.answer({MessageReply::Cancel, MessageReply::Cancel});
    enter(QStringLiteral("40"));
    holder.Unlock();
    EXPECT_EQ(messages.last().title, QStringLiteral("NO PAYMENT RECORDED")) << boxTexts(messages);
    EXPECT_DOUBLE_EQ(stored(1, "BALANCE").toDouble(), 100);
    DBSERVER totals(tablePath(StoreTable::DrawerTotals), true, true);
    // Not even an empty totals record is added when the payment is given up.
    EXPECT_EQ(totals.RecCount(), 0u);
}

TEST_F(InvoicePaymentTest, ADistributionSharesThePaymentOldestFirst)
{
    // Records are out of date order on purpose, and stored takes record numbers: record 1 is
    // invoice 3, record 2 is invoice 1 and record 3 is invoice 2. The 150 pays 30 on invoice 1, 50
    // on invoice 2 and 40 on invoice 3; the 30 left over turns the balance of invoice 3 to -30.
    fill({
        {"Bea", "Baker", "", "B1", 3, QDate(2016, 1, 3), 40, 40},
        {"Bea", "Baker", "", "B1", 1, QDate(2016, 1, 1), 30, 30},
        {"Bea", "Baker", "", "B1", 2, QDate(2016, 1, 2), 50, 50},
        {"Bea", "Baker", "", "B1", 4, QDate(2016, 1, 4), 20, 0}, // nothing owing
        {"Cy", "Cole", "", "C1", 5, QDate(2016, 1, 5), 60, 60},  // another client
    });
    // Written before open, so that the window starts in this sort order; the list at the end runs
    // by invoice number.
    station.settings().WRITESECTION(QStringLiteral("INVOICES"),
                                    {{QStringLiteral("Sort Order"), QStringLiteral("5")}});
    open();
    ASSERT_TRUE(goToNumber(2));
    // Starts the payment from a view without invoice 4, so that the last check can tell that the
    // full view came back. The invoice is looked up again because changing the view may move the
    // table.
    window->VIEWNONZERO();
    ASSERT_TRUE(goToNumber(2));
    enter(QStringLiteral("150"), true);
    EXPECT_EQ(messages.last().text, QStringLiteral("A payment of 150.00 was posted."))
        << boxTexts(messages);
    // No late charge is worked out for a distribution, however overdue.
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_DOUBLE_EQ(stored(2, "BALANCE").toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored(3, "BALANCE").toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored(1, "BALANCE").toDouble(), -30);
    // The overpayment stays as a credit; the last document's payment is its share.
    EXPECT_DOUBLE_EQ(stored(1, "LASTAMT").toDouble(), 40);
    EXPECT_TRUE(stored(1, "NOTES").toString().contains(QStringLiteral("CREDIT AMT        30.00")));
    EXPECT_TRUE(stored(1, "NOTES").toString().contains(QStringLiteral("       40.00")));
    EXPECT_FALSE(stored(1, "NOTES").toString().contains(QStringLiteral("70.00")));
    EXPECT_EQ(stored(4, "NOTES").toString(), QStringLiteral("SALE LINES\r\n"));
    EXPECT_DOUBLE_EQ(stored(5, "BALANCE").toDouble(), 60);
    EXPECT_DOUBLE_EQ(drawer("R_ACCOUNT"), -150);
    // The method was left at its preset, Check, so the whole 150 goes to this column in one sum.
    EXPECT_DOUBLE_EQ(drawer("R_CHEQUE"), 150) << "Check is slot 8";
    // The window shows all invoices again, on the invoice it showed.
    EXPECT_EQ(number(), 2);
    EXPECT_EQ(listed(), (QList<int>{1, 2, 3, 4, 5}));
}

// In the first half the client owes nothing on the invoice shown but 90 on a layaway, which takes
// the payment: 90 - 40 = 50. In the second half the client owes nothing at all, so there is no
// document to pay.
TEST_F(InvoicePaymentTest, ADistributionOverALayawayOrNothingOwing)
{
    fill({
        {"Bea", "Baker", "", "B1", 1, QDate(2016, 1, 1), 30, 0},
        {"Bea", "Baker", "", "B1", 2, QDate(2016, 1, 2), 90, 90, 3}, // layaway
        {"Cy", "Cole", "", "C1", 3, QDate(2016, 1, 5), 60, 0},
    });
    open();
    ASSERT_TRUE(goToNumber(1));
    enter(QStringLiteral("40"), true);
    EXPECT_DOUBLE_EQ(stored(2, "BALANCE").toDouble(), 50);
    EXPECT_TRUE(
        stored(2, "NOTES").toString().endsWith(QStringLiteral("LAYAWAY OWING        50.00")));
    // The account column takes the 40 even though a layaway was paid; the layaway column does not
    // move.
    EXPECT_DOUBLE_EQ(drawer("R_ACCOUNT"), -40);
    EXPECT_DOUBLE_EQ(drawer("R_LAYAWAY"), 0);

    ASSERT_TRUE(goToNumber(3));
    messages.clear();
    enter(QStringLiteral("40"), true);
    EXPECT_EQ(messages.last().title, QStringLiteral("NO PAYMENT RECORDED"));
    EXPECT_EQ(number(), 3);
    // The layaway 2 is not in this view, and the refused payment leaves both the view and the
    // current invoice as they were.
    EXPECT_EQ(listed(), (QList<int>{1, 3}));
    // Still the -40 of the first payment; the refused one added nothing.
    EXPECT_DOUBLE_EQ(drawer("R_ACCOUNT"), -40);
}

} // namespace

namespace
{

// Another station takes a payment on the invoice shown (133.33 owing for 31
// days, a late charge of 2.00 as shown) between the page showing it and OK:
// the late charge and the balance are those of the invoice as it now
// stands; an invoice deleted meanwhile takes nothing.
TEST_F(InvoicePaymentTest, APaymentDecidesOnTheInvoiceAsAnotherStationLeftIt)
{
    const struct {
        const char *name;
        bool deleted;
    } cases[] = {{"paid down", false}, {"deleted", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fill({{"Bea", "Baker", "", "B1", 1, today().addDays(-31), 150, 133.33}});
        // Both cases check the totals from an empty table, so those of the case before are
        // removed.
        QFile::remove(tablePath(StoreTable::DrawerTotals));
        MKDBF(QStringLiteral("EXITOT"), tablePath(StoreTable::DrawerTotals));
        messages.clear();
        open();
        ASSERT_TRUE(goToNumber(1));
        // Makes sure that the window has read the old balance before the other station changes it;
        // otherwise the test would prove nothing.
        ASSERT_DOUBLE_EQ(field("BALANCE").toDouble(), 133.33);
        {
            DBSERVER other(tablePath(StoreTable::Invoices), true, false);
            ASSERT_TRUE(other.GoTo(1) && other.RLock());
            // 133.33 - 73.33 = 60. LASTPAID is set to today, which also does away with the late
            // charge.
            other.FieldPut(QStringLiteral("BALANCE"), 60.0);
            other.FieldPut(QStringLiteral("LASTPAID"), today());
            other.FieldPut(QStringLiteral("LASTAMT"), 73.33);
            if (c.deleted)
                other.Delete();
            other.Commit();
            other.Unlock();
        }
        testsupport::namedChild<QComboBox>(pay(), "CBMOP")->setEditText(QStringLiteral("Cash"));
        enter(QStringLiteral("20"));
        // One box in both cases. A second would mean that the late charge was still worked out
        // from the figures shown earlier.
        ASSERT_EQ(messages.count(), 1u) << boxTexts(messages);
        EXPECT_DOUBLE_EQ(stored(1, "PENALTY").toDouble(), 0) << "paid today: no late charge";
        if (c.deleted) {
            EXPECT_EQ(messages.last().title, QStringLiteral("NO PAYMENT RECORDED"));
            // A deleted record can still be read by its number, so the test can see that it keeps
            // the other station's values.
            EXPECT_DOUBLE_EQ(stored(1, "BALANCE").toDouble(), 60);
            EXPECT_DOUBLE_EQ(stored(1, "LASTAMT").toDouble(), 73.33);
            DBSERVER totals(tablePath(StoreTable::DrawerTotals), true, true);
            EXPECT_EQ(totals.RecCount(), 0u);
        } else {
            EXPECT_EQ(messages.last().text, QStringLiteral("A payment of 20.00 was posted."));
            // 60 - 20 = 40; the figures first shown would have given 133.33 + 2.00 - 20 = 115.33.
            EXPECT_DOUBLE_EQ(stored(1, "BALANCE").toDouble(), 40);
            EXPECT_DOUBLE_EQ(stored(1, "LASTAMT").toDouble(), 20);
            EXPECT_TRUE(stored(1, "NOTES")
                            .toString()
                            .endsWith(QStringLiteral("  BALANCE DUE        40.00")));
            EXPECT_DOUBLE_EQ(drawer("R_CASH"), 20);
        }
        // Closes the window before the next case refills the table.
        delete window.data();
    }
}

} // namespace

namespace
{

using testsupport::MethodEntry;

// The page's method box: its preset ("Check") left as it is, a name typed,
// or one picked from the list with its trailing blanks; each payment reaches
// its slot's column, and the account column is R_ACCOUNT.
TEST_F(InvoicePaymentTest, EveryWayOfGivingTheMethodReachesItsSlotColumn)
{
    // Dated today, so no late charge is added, and large enough that the four payments of 25 leave
    // 800 owing.
    fill({{"Bea", "Baker", "", "B1", 1, today(), 900, 900}});
    open();
    ASSERT_TRUE(goToNumber(1));
    // The trailing blanks in the picked names belong to the test, as an entry from the list
    // carries them; the method must still find its slot. Check occurs twice, once as the preset
    // and once picked, and must reach the same column.
    const struct {
        MethodEntry entry;
        const char *name;
        const char *slot;
    } cases[] = {
        {MethodEntry::Preset, "", "R_CHEQUE"},
        {MethodEntry::Typed, "Cash", "R_CASH"},
        {MethodEntry::Picked, "Visa       ", "R_VISA"},
        {MethodEntry::Picked, "Check      ", "R_CHEQUE"},
    };
    double paid = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(testsupport::methodEntryName(c.entry)) + " " + c.name);
        pay()->POSTINIT();
        // The totals build up over the cases, so each compares with the values noted just before
        // its own payment. R_CHEQUE, for one, stands at 25 after the first case and at 50 after
        // the last.
        const double slot = drawer(c.slot), account = drawer("R_ACCOUNT");
        testsupport::enterMethod(testsupport::namedChild<QComboBox>(pay(), "CBMOP"), c.entry,
                                 QString::fromLatin1(c.name));
        messages.clear();
        enter(QStringLiteral("25"));
        EXPECT_EQ(messages.last().title, QStringLiteral("PAYMENT MADE")) << boxTexts(messages);
        paid += 25;
        EXPECT_DOUBLE_EQ(stored(1, "BALANCE").toDouble(), 900 - paid);
        EXPECT_DOUBLE_EQ(drawer(c.slot), slot + 25);
        EXPECT_DOUBLE_EQ(drawer("R_ACCOUNT"), account - 25);
    }
}

} // namespace
