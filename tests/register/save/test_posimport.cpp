// Another register's sales file applied to the inventory: the lines that
// cannot be read are named and passed over, a run stopped by a file error
// leaves a rerun to apply only the lines not yet applied, an unknown item can
// be added, the file is marked as read and a second import is asked about.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "common/clock.h"
#include "common/dates.h"
#include "controls/myopendialog.h"
#include "register_station.h"
#include "support/manual_clock.h"
#include "tables/mkdbf.h"
#include "tables/salesimport.h"

namespace
{

// Passes every box to the scripted messages, first running the hook of the
// box's title (a test's way to change the world at that moment).
class HookedMessages : public MessageService
{
  public:
    // Constructing the object also puts it in service: use_ registers it as the message service
    // until the test's scope ends. inner_ is declared before use_, so the forwarding target is set
    // before a box can arrive here.
    explicit HookedMessages(MessageService &inner) : inner_(inner), use_(*this) {}
    MessageReply show(const MessageRequest &request) override
    {
        // take() removes the hook before it runs, so it fires once and a later box of the same
        // title goes straight through. It runs before the inner service answers, so whatever it
        // changes is already in force when the importer acts on the reply.
        if (hooks.contains(request.title))
            hooks.take(request.title)();
        return inner_.show(request);
    }
    QMap<QString, std::function<void()>> hooks;

  private:
    MessageService &inner_;
    ScopedService<MessageService> use_;
};

// Fixture for a cashier of level 4 with a sales file REG2.ASC in the data folder. The date is held
// at December 5, 2026, on which the DEC_ columns, the week slot and the 12/05/2026 read marker
// expected below all depend.
class SalesImport : public RegisterStation
{
  protected:
    SalesImport() : useClock_(clock_)
    {
        clock_.setNow(QDateTime(QDate(2026, 12, 5), QTime(10, 0)));
        station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
        AccessLevel = 4;
        path_ = DataFolder + "REG2.ASC";
    }
    // The bytes go to disk as given, line ends included, because the tests compare the file's end
    // byte for byte. A failed ASSERT leaves this helper but not the test that called it.
    void writeSalesFile(const QByteArray &bytes)
    {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray salesFile() const
    {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The questions before the file is read, answered to go on.
    void startRun()
    {
        // Replies are queued in the order the boxes will come: one before the file dialog and two
        // after it. Those are boxes 0 to 2 of a run, so a test adds its own replies after calling
        // this and finds the import's first own box at index 3.
        messages.answer(MessageReply::Ok);
        const QString file = path_;
        // The dialog opens after this function has returned, so the path is captured by value. A
        // dialog of another class is rejected, which ends the run with a failed expectation
        // instead of a null pointer access.
        dialogs.then([file](QDialog *d) {
            auto *dialog = qobject_cast<MYOPENDIALOG *>(d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return int(QDialog::Rejected);
            EXPECT_EQ(dialog->windowTitle(), "SELECT A SALES DATA FILE");
            dialog->selectFile(file);
            return int(QDialog::Accepted);
        });
        messages.answer({MessageReply::Ok, MessageReply::Yes});
    }
    static QVariant itemField(const char *code, const char *field)
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, true, true);
        inventory.SetOrder(INVENTORYSERVER::ByCode);
        inventory.Seek(QString::fromLatin1(code).leftJustified(16));
        return inventory.Found() ? inventory.FieldGet(QString::fromLatin1(field)) : QVariant();
    }
    QStringList titles() const
    {
        QStringList list;
        for (const MessageRequest &box : messages.boxes())
            list << box.title;
        return list;
    }

    // clock_ must stay declared before useClock_: members are built in this order and destroyed in
    // reverse, so the service never refers to a clock that is not alive.
    ManualClock clock_;
    ScopedService<Clock> useClock_;
    QString path_;
};

TEST_F(SalesImport, AStoppedRunIsFinishedByARerunAndTheFileIsMarkedRead)
{
    // Four cases in one file: a sale of 2 for 20.00 in all, a line with three quotes, a code the
    // inventory lacks, and a return. The amount is the line's total, not a unit price, and its
    // sign follows the quantity, as the December gross of 20 and -4.25 shows further down.
    writeSalesFile("\"1001\",\"coffee\",2,20.00\r\n"
                   "\"X,\"BROKEN\",1,1\r\n"
                   "\"9999\",\"new thing\",1,5.00\r\n"
                   "\"1002\",\"TEA\",-1,4.25,\"\",\"\",0,1.25\r\n");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const int week = WEEKNO(pos->DPLDATE);

    // The new item cannot be appended while another program holds the
    // inventory: the cashier gives up and the run stops after line 1.
    HookedMessages hooked(messages);
    // The holder lives in the test's scope, not in the hook, so the lock it takes outlasts the box
    // and is still held when the import tries to append.
    std::unique_ptr<DBSERVER> holder;
    hooked.hooks.insert("UNKNOWN ITEM IN IMPORT FILE", [&] {
        holder = std::make_unique<DBSERVER>(ActiveInventoryFile, true, false);
        EXPECT_TRUE(holder->FLock());
    });
    startRun();
    messages.answer({MessageReply::No, MessageReply::Yes, MessageReply::No, MessageReply::No});
    pos->POSIMPORTREGISTER();
    holder.reset();
    QStringList seen = titles();
    ASSERT_GE(seen.size(), 5);
    EXPECT_EQ(seen.at(3), "IMPORT FILE LINES SKIPPED");
    EXPECT_TRUE(messages.boxes().at(3).text.contains("Line 2: unbalanced quotes"));
    EXPECT_TRUE(seen.contains("UNKNOWN ITEM IN IMPORT FILE"));
    EXPECT_EQ(seen.last(), "SALES DATA IMPORT");
    EXPECT_TRUE(messages.last().text.startsWith("The import stopped before the end of "));
    EXPECT_DOUBLE_EQ(itemField("1001", "ONHAND").toDouble(), 38);
    EXPECT_DOUBLE_EQ(itemField("1002", "ONHAND").toDouble(), 0) << "line 4 was not reached";
    EXPECT_FALSE(salesFile().contains("12/05/2026")) << "no read marker";
    EXPECT_TRUE(QFile::exists(importProgressPath(path_)));

    // The rerun applies lines 3 and 4 only; the new item is added this time.
    messages.clear();
    startRun();
    messages.answer({MessageReply::No, MessageReply::Yes});
    pos->POSIMPORTREGISTER();
    seen = titles();
    EXPECT_TRUE(seen.contains("NEW ITEM ADDED"));
    EXPECT_TRUE(messages.boxes().at(4).text.startsWith(
        "An earlier import of this file stopped after applying 1 of its lines"));
    EXPECT_EQ(messages.last().text, "Sales import from " + path_ + " completed.");
    EXPECT_DOUBLE_EQ(itemField("1001", "ONHAND").toDouble(), 38) << "not applied twice";
    EXPECT_DOUBLE_EQ(itemField("1001", "DEC_VOLUME").toDouble(), 2);
    EXPECT_DOUBLE_EQ(itemField("1001", "DEC_GROSS").toDouble(), 20);
    EXPECT_EQ(itemField("1001", "LASTUPD").toDate(), pos->DPLDATE);
    // WEEKLY is a comma-separated list of 53 quantities and week numbers start at 1, so week n is
    // at index n - 1.
    EXPECT_EQ(itemField("1001", "WEEKLY").toString().split(',').value(week - 1), "2.00");
    EXPECT_EQ(itemField("1001", "WEEKLY").toString().split(',').size(), 53);
    EXPECT_DOUBLE_EQ(itemField("1002", "ONHAND").toDouble(), 1) << "a return adds back";
    EXPECT_DOUBLE_EQ(itemField("1002", "DEC_GROSS").toDouble(), -4.25);
    // The added item starts with nothing on hand, so selling 1 leaves -1. Its name is stored in
    // capitals and its price is the line's amount for the one unit, 5.00.
    EXPECT_DOUBLE_EQ(itemField("9999", "ONHAND").toDouble(), -1);
    EXPECT_EQ(itemField("9999", "PROD").toString().trimmed(), "NEW THING");
    EXPECT_DOUBLE_EQ(itemField("9999", "UNITPRICE1").toDouble(), 5);
    EXPECT_TRUE(salesFile().endsWith("\r\n12/05/2026"));
    EXPECT_FALSE(QFile::exists(importProgressPath(path_)));
    EXPECT_FALSE(QFile::exists(WorkFolder + "ztemp.dbf"));

    // A third run is asked about; Cancel changes nothing.
    messages.clear();
    startRun();
    messages.answer(MessageReply::Cancel);
    pos->POSIMPORTREGISTER();
    EXPECT_EQ(messages.last().title, "WARNING");
    EXPECT_EQ(messages.last().text, "This sales data was read on December 5, 2026. Do it again?");
    EXPECT_DOUBLE_EQ(itemField("1002", "ONHAND").toDouble(), 1);
}

TEST_F(SalesImport, AFileWithoutUsableLinesIsEmptyAndALowLevelIsRefused)
{
    // A line with quantity 0 and amount 0 counts as no data, just like the blank line after it, so
    // the file is reported empty and stays unmarked.
    writeSalesFile("\"1001\",\"COFFEE\",0,0\r\n\r\n");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    startRun();
    pos->POSIMPORTREGISTER();
    EXPECT_EQ(messages.last().title, "NO DATA");
    EXPECT_EQ(messages.last().text, path_ + " is empty.");
    EXPECT_EQ(salesFile(), "\"1001\",\"COFFEE\",0,0\r\n\r\n") << "no marker";

    // Below level 3 the import is refused.
    messages.clear();
    // No dialog or reply is queued here: the refusal has to come before the first question, which
    // the count of one box confirms.
    AccessLevel = 2;
    pos->POSIMPORTREGISTER();
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, "LEVEL 2 USER");
}

TEST_F(SalesImport, TheReportReadsTheWorkTableByDepartmentAndCode)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const QString work = WorkFolder + "ztemp.dbf";
    MKDBF("IMPORTXREPORT", work);
    {
        DBSERVER table(work, false, false);
        struct Row {
            const char *plu, *dept;
            double qty, price;
        };
        // The rows are appended out of order so that the report has to sort them. The totals
        // expected at the end are 1 + 2 + 3 = 6 for quantity and 1 x 2 + 2 x 4.50 + 3 x 1 = 14 for
        // the amount.
        for (const Row r :
             {Row{"B200", "TOOLS", 1, 2}, Row{"A100", "", 2, 4.5}, Row{"A050", "TOOLS", 3, 1}}) {
            ASSERT_TRUE(table.Append());
            table.FieldPut("PLU", r.plu);
            table.FieldPut("PROD", QString(r.plu) + " ITEM");
            table.FieldPut("DEPT", r.dept);
            table.FieldPut("QTY", r.qty);
            table.FieldPut("UNITPRICE", r.price);
        }
        table.Commit();
    }
    PrinterOutputMode = 1;
    ASSERT_TRUE(pos->POSIMPORTREPORT());
    QStringList lines;
    DBSERVER report(PrintFile, true, true);
    for (report.GoTop(); !report.EOF_(); report.Skip())
        lines << report.FieldGet("LINE").toString().trimmed();
    const qsizetype blank = lines.indexOf("DEPARTMENT: BLANK");
    const qsizetype tools = lines.indexOf("DEPARTMENT: TOOLS");
    ASSERT_GE(blank, 0);
    ASSERT_GT(tools, blank) << "an empty department sorts first";
    // Gives the index of the line that starts with the code and a blank, or -1. As tools is above
    // 0 by then, a missing code also fails the comparisons below.
    const auto lineOf = [&](const char *code) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).startsWith(QString::fromLatin1(code) + ' '))
                return i;
        return qsizetype(-1);
    };
    const qsizetype a050 = lineOf("A050");
    const qsizetype b200 = lineOf("B200");
    EXPECT_GT(a050, tools);
    EXPECT_GT(b200, a050) << "codes in order within the department";
    EXPECT_TRUE(lines.last().startsWith("GRAND TOTALS:"));
    EXPECT_TRUE(lines.last().endsWith("6.00     14.00      0.00"));
    EXPECT_FALSE(QFile::exists(work)) << "the work table goes with the report";
}

TEST_F(SalesImport, ALineARunWasWritingWhenEndedIsListedNotAppliedAgain)
{
    const QByteArray bytes = "\"1001\",\"COFFEE\",2,20\r\n\"1002\",\"TEA\",1,4.25\r\n";
    writeSalesFile(bytes);
    {
        // The run was ended between the start of line 1's write and its mark.
        ImportProgress ended(path_, salesFileDigest(bytes));
        ASSERT_TRUE(ended.begin());
        ended.noteStarted(1);
    }
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    startRun();
    messages.answer(MessageReply::No);
    pos->POSIMPORTREGISTER();
    const auto box =
        std::find_if(messages.boxes().begin(), messages.boxes().end(), [](const MessageRequest &b) {
            return b.text.startsWith("The earlier import was stopped");
        });
    ASSERT_NE(box, messages.boxes().end());
    EXPECT_TRUE(box->text.endsWith("check the items by hand: line 1 (1001)."));
    EXPECT_DOUBLE_EQ(itemField("1001", "ONHAND").toDouble(), 40) << "not applied a second time";
    EXPECT_DOUBLE_EQ(itemField("1002", "ONHAND").toDouble(), -1);
    EXPECT_TRUE(salesFile().endsWith("\r\n12/05/2026"));
}

} // namespace
