// The batch stock count from the inventory window's F9: a count file read
// into the work table, the variances listed, totalled and posted.
#include <QFile>
#include <QMenu>
#include <memory>
#include <utility>

#include "common/busypointer.h"
#include "controls/contextmenus.h"
#include "inventory/invcount.h"
#include "invtools_fixture.h"
#include "support/retry_when_busy.h"
#include "tables/catalogue.h"

namespace
{

QString writeCountFile(const QString &name, const QByteArray &lines)
{
    const QString path = DataFolder + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines);
    return path;
}

struct Line {
    QString plu;
    double shelf, onhand, variance, value;
};

std::vector<Line> workLines(DBSERVER &work)
{
    std::vector<Line> lines;
    for (work.GoTop(); !work.EOF_(); work.Skip())
        lines.push_back({work.FieldGet("PLU").toString().trimmed(),
                         work.FieldGet("SHELFQTY").toDouble(), work.FieldGet("ONHAND").toDouble(),
                         work.FieldGet("VARIANCE").toDouble(),
                         work.FieldGet("UNITPRICE").toDouble()});
    return lines;
}

} // namespace

TEST_F(InventoryToolsTest, ABatchCountListsVariancesAndPostsTheCounts)
{
    addItems({{"120", "Hose", "", 10},
              {"AB-1", "Nozzle", "", 3.5},
              {"ABC", "Clamp", "", 2},
              {"Z9", "Tap", "", 4}});
    put(1, "LASTCOST", 2.0);
    put(3, "LASTCOST", 1.5);
    const QString file = writeCountFile(
        "COUNT.CSV", "120,12\r\n\"AB-1\",3.5\r\nabc,1\r\n120,3\r\n\r\nABC,1\r\nZ9,4\r\n");
    open();
    dialogs.then(choosePath(file));
    messages.answer(MessageReply::Ok); // ready to read
    std::vector<Line> listed;
    QStringList said, menuEntries;
    dialogs.then([&](QDialog *d) {
        auto *count = qobject_cast<AADJUST *>(d);
        EXPECT_NE(count, nullptr);
        if (!count)
            return int(QDialog::Rejected);
        listed = workLines(*count->OADJUST);
        // The window's menu is also its right-click menu.
        const std::unique_ptr<QMenu> context(
            controls::makeContextMenu(controls::contextMenuNameOf(count), count, count));
        if (context)
            for (QAction *entry : context->actions())
                menuEntries << entry->text() + ":" +
                                   (entry->menu() ? QString::number(entry->menu()->actions().size())
                                                  : QString());
        // A sale after the read: the posting sets the count all the same.
        put(1, "ONHAND", 9.0);
        count->ADJTOTALS();
        said << messages.last().text;
        messages.answer(MessageReply::Ok);
        count->ADJUPDATE();
        said << messages.last().text;
        messages.answer({MessageReply::Yes, MessageReply::Ok});
        count->ADJUPDATE();
        said << messages.last().title + ": " + messages.last().text;
        count->CLOSE();
        return d->result();
    });
    window->AUTOONHANDADJUST();
    EXPECT_EQ(menuEntries, QStringList({"File:9", "&Help:1"}));
    // 120 added up to 15; abc is no item; AB-1 and Z9 match their on hand.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].plu, "120");
    EXPECT_DOUBLE_EQ(listed[0].shelf, 15);
    EXPECT_DOUBLE_EQ(listed[0].variance, 5);
    EXPECT_DOUBLE_EQ(listed[0].value, 10);
    EXPECT_EQ(listed[1].plu, "ABC");
    EXPECT_DOUBLE_EQ(listed[1].variance, -1);
    EXPECT_DOUBLE_EQ(listed[1].value, -1.5);
    bool notFound = false;
    for (const auto &box : messages.boxes())
        notFound = notFound || (box.title == "ITEM NOT FOUND" &&
                                box.text == "The following stock code was found in the data "
                                            "file: abc It is not in your inventory records and "
                                            "will be ignored.");
    EXPECT_TRUE(notFound) << boxTexts(messages);
    EXPECT_EQ(said.value(0), "The Total value of the inventory variance is 8.50");
    EXPECT_EQ(said.value(1), "2 stock counts were adjusted.");
    EXPECT_EQ(said.value(2), "INFO: 0 stock counts were adjusted.");
    EXPECT_DOUBLE_EQ(get(1, "ONHAND").toDouble(), 15);
    EXPECT_DOUBLE_EQ(get(3, "ONHAND").toDouble(), 1);
    EXPECT_TRUE(get(1, "PRTFLAG").toBool());
    EXPECT_FALSE(get(4, "PRTFLAG").toBool());
    EXPECT_EQ(window->OINVENTORY()->OrderNumber(), 2);
}

// Delete Line moves to the next line; deleting the only line leaves the list
// empty, and only Delete Line on an empty list gives it one blank line.
TEST_F(InventoryToolsTest, DeleteLineMovesOnAndEmptiesTheList)
{
    addItems({{"120", "Hose", "", 10}, {"ABC", "Clamp", "", 2}});
    const QString file = writeCountFile("COUNT.CSV", "120,12\r\nABC,1\r\n");
    open();
    dialogs.then(choosePath(file));
    messages.answer(MessageReply::Ok);
    QStringList steps;
    dialogs.then([&](QDialog *d) {
        auto *count = qobject_cast<AADJUST *>(d);
        EXPECT_NE(count, nullptr);
        if (!count)
            return int(QDialog::Rejected);
        DBSERVER &work = *count->OADJUST;
        work.GoTop();
        for (int i = 0; i < 3; ++i) {
            messages.answer(MessageReply::Yes);
            count->EDITDELETE();
            // The line it stands on, then the lines listed.
            QString step = work.EOF_() ? QString("end") : work.FieldGet("PLU").toString().trimmed();
            if (step.isEmpty())
                step = "blank";
            const quint32 at = work.RecNo();
            for (const Line &line : workLines(work))
                step += " " + (line.plu.isEmpty() ? "blank" : line.plu);
            work.GoTo(at);
            steps << step;
        }
        count->CLOSE();
        return d->result();
    });
    window->AUTOONHANDADJUST();
    EXPECT_EQ(steps.join('|').toStdString(), "ABC ABC|end|blank blank");
}

// The work table is never re-created under another station that has it
// open: the read stops there and the other station's lines stay.
TEST_F(InventoryToolsTest, ABatchCountLeavesAWorkTableInUseAlone)
{
    addItems({{"120", "Hose", "", 10}});
    const QString file = writeCountFile("COUNT.CSV", "120,12\r\n");
    open();
    dialogs.then(choosePath(file));
    messages.answer(MessageReply::Ok);
    dialogs.then([](QDialog *d) {
        static_cast<AADJUST *>(d)->CLOSE();
        return d->result();
    });
    window->AUTOONHANDADJUST();
    DBSERVER other(tablePath(StoreTable::StockCounts), true, false);
    ASSERT_TRUE(other.Used());
    dialogs.then(choosePath(file));
    window->AUTOONHANDADJUST();
    EXPECT_EQ(messages.last().title, "FILE CREATE ERROR");
    EXPECT_EQ(other.RecCount(), 1u);
}

// The read fills the work table opened shared, under its file lock: another
// station may open the table meanwhile but not lock it. A station that holds
// the lock when the read begins keeps it out, and after Cancel the count
// window opens over the table as it stands.
TEST_F(InventoryToolsTest, ABatchCountReadsTheSharedWorkTableUnderItsFileLock)
{
    addItems({{"120", "Hose", "", 10}});
    const QString file = writeCountFile("COUNT.CSV", "120,12\r\n");
    const QString work = tablePath(StoreTable::StockCounts);
    // The read shows the busy pointer once it holds the table.
    struct Busy : BusyIndicator {
        std::function<void()> meanwhile;
        void show() override
        {
            if (const auto step = std::exchange(meanwhile, {}))
                step();
        }
        void hide() override {}
    } busy;
    ScopedService<BusyIndicator> pointer(busy);
    open();

    bool opened = false, locked = true;
    busy.meanwhile = [&] {
        DBSERVER other(work, true, false);
        opened = other.Used();
        locked = other.FLock();
    };
    dialogs.then(choosePath(file));
    messages.answer(MessageReply::Ok);
    int listed = -1;
    const auto countWindow = [&](QDialog *d) {
        auto *count = qobject_cast<AADJUST *>(d);
        EXPECT_NE(count, nullptr);
        listed = count ? int(workLines(*count->OADJUST).size()) : -1;
        return int(QDialog::Accepted);
    };
    dialogs.then(countWindow);
    window->AUTOONHANDADJUST();
    EXPECT_TRUE(opened) << "the work table is open to the other stations";
    EXPECT_FALSE(locked) << "and locked by the read";
    EXPECT_EQ(listed, 1);

    std::unique_ptr<DBSERVER> other;
    dialogs.then(choosePath(file));
    messages.answer(MessageReply::Ok, [&] {
        other = std::make_unique<DBSERVER>(work, true, false);
        EXPECT_TRUE(other->FLock());
    });
    messages.answer(MessageReply::Cancel);
    dialogs.then(countWindow);
    window->AUTOONHANDADJUST();
    EXPECT_EQ(messages.last().title, "SHARED FILE");
    EXPECT_EQ(listed, 0) << "the count file is not read";
}

// A count that matches every item opens the count window over an empty
// list; only a count file without a line says there are no variances, and
// the inventory window closes then.
TEST_F(InventoryToolsTest, ABatchCountWithoutVariancesSaysSoOnlyForAnEmptyFile)
{
    addItems({{"120", "Hose", "", 10}, {"AB-1", "Nozzle", "", 3.5}});
    const struct {
        const char *name;
        QByteArray lines;
        int listed; // -1: no count window
    } cases[] = {
        {"every count matches", "120,10\r\nAB-1,3.5\r\n", 0},
        {"an empty count file", "", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeCountFile("COUNT.CSV", c.lines);
        open();
        messages.clear();
        dialogs.then(choosePath(file));
        messages.answer(MessageReply::Ok);
        int listed = -1;
        if (c.listed >= 0)
            dialogs.then([&](QDialog *d) {
                auto *count = qobject_cast<AADJUST *>(d);
                EXPECT_NE(count, nullptr);
                listed = count ? int(workLines(*count->OADJUST).size()) : -1;
                return int(QDialog::Accepted);
            });
        window->AUTOONHANDADJUST();
        EXPECT_EQ(listed, c.listed);
        const bool said =
            !messages.boxes().empty() && messages.last().text == "No variances found.";
        EXPECT_EQ(said, c.listed < 0);
        const bool stillOpen = window && window->OINVENTORY()->Used();
        EXPECT_EQ(stillOpen, c.listed >= 0);
        delete window.data();
    }
}

namespace
{

// ABC (2 on hand, counted 1) is held by another station, which sets it to
// 1 before it lets it go: the posting decides on the item as the lock
// read it, and finds nothing to adjust there.
TEST_F(InventoryToolsTest, ACountPostedDecidesOnTheItemAsReadUnderItsLock)
{
    addItems({{"120", "Hose", "", 10}, {"ABC", "Clamp", "", 2}});
    const QString file = writeCountFile("COUNT.CSV", "120,12\r\nABC,1\r\n");
    open();
    dialogs.then(choosePath(file));
    messages.answer(MessageReply::Ok); // ready to read
    QString said;
    dialogs.then([&](QDialog *d) {
        auto *count = qobject_cast<AADJUST *>(d);
        EXPECT_NE(count, nullptr);
        if (!count)
            return int(QDialog::Rejected);
        DBSERVER other(ActiveInventoryFile, true, false);
        other.GoTo(2);
        EXPECT_TRUE(other.RLock());
        RetryWhenBusy busy([&] {
            other.FieldPut(QStringLiteral("ONHAND"), 1.0);
            other.Commit();
            other.Unlock();
        });
        messages.answer(MessageReply::Ok);
        count->ADJUPDATE();
        said = messages.last().text;
        count->CLOSE();
        return d->result();
    });
    window->AUTOONHANDADJUST();
    EXPECT_EQ(said, "1 stock counts were adjusted.");
    EXPECT_DOUBLE_EQ(get(1, "ONHAND").toDouble(), 12);
    EXPECT_DOUBLE_EQ(get(2, "ONHAND").toDouble(), 1);
    EXPECT_FALSE(get(2, "PRTFLAG").toBool()) << "not marked as adjusted by the count";
}

// A count file that is no text (UTF-16 here) is refused by the read, which
// says so, and the inventory window closes as after any failed read.
TEST_F(InventoryToolsTest, ABatchCountOfAFileThatIsNoTextFailsAsAFailedRead)
{
    addItems({{"120", "Hose", "", 10}});
    const QString file = writeCountFile("COUNT.CSV", QByteArray("\xFF\xFE"
                                                                "1\0"
                                                                "2\0"
                                                                "0\0,\0"
                                                                "9\0\r\0\n\0",
                                                                16));
    open();
    dialogs.then(choosePath(file));
    messages.answer(MessageReply::Ok);
    window->AUTOONHANDADJUST();
    EXPECT_EQ(messages.last().text, "Failed to append records. Please try again.");
    EXPECT_EQ(messages.last().title, "FILE ERROR");
    EXPECT_EQ(dialogs.shown().size(), 1) << "no count window";
    DBSERVER work(tablePath(StoreTable::StockCounts), true, true);
    EXPECT_EQ(work.RecCount(), 0u);
}

} // namespace
