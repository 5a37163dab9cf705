// Receiving stock from a data file: the quantities applied to their items
// through the work table, a work table another opener holds left alone, and
// a file received twice only after the user confirms.
#include <gtest/gtest.h>

#include <QFile>
#include <optional>

#include "common/clock.h"
#include "common/globals.h"
#include "inventory/invexchange.h"
#include "inventory/invreceive.h"
#include "support/manual_clock.h"
#include "support/recorded_status.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"
#include "tables/reindex.h"

namespace
{

// Seeds items A, B and C plus a delivery file, runs AUTORECEIVE on a chosen path and reads the
// results back from the tables. Replies to message boxes are queued by the test before it calls
// receive(), which itself queues the answer to the file dialog. A reply may carry a callback, and
// that is how the tests act as another station in the middle of a receive. Each test starts from
// freshly seeded tables, so the expected quantities follow from the numbers in SetUp.
class InvReceiveTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        DBSERVER t(ActiveInventoryFile, false);
        ASSERT_TRUE(t.Used());
        struct Item {
            const char *code;
            double onhand, onorder;
        };
        for (const Item &item : {Item{"A", 5, 3}, Item{"B", 0, 10}, Item{"C", 1, 0}}) {
            t.Append();
            t.FieldPut("PROD", QString("ITEM ") + item.code);
            t.FieldPut("PLU", item.code);
            t.FieldPut("ONHAND", item.onhand);
            t.FieldPut("ONORDER", item.onorder);
            // Just C starts out flagged, so finding the flag on A and B afterwards shows that the
            // receive set it.
            t.FieldPut("PRTFLAG", item.code[0] == 'C');
        }
        t.Commit();
        // field() seeks in PLU order, so the index has to cover the records just appended.
        INVENTORYREINDEX(t, ActiveInventoryFile);
        // Six lines, of which four count as entries: the quoted lower-case a, the negative B, the
        // lower-case c and the last A. The unknown code ZZZ and the zero quantity for A add
        // nothing.
        writeFile(deliveryFile(), "\"a\",2\r\nB,-1.5\r\nc,4,99,\"desc, x\"\r\nZZZ,5\r\nA,0\r\n"
                                  "A,1\r\n");
    }

    QString deliveryFile() const { return DataFolder + "DELIVERY.CSV"; }
    QString workTable() const { return DataFolder + "ADJUST.DBF"; }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Opens a new server on each call, so it sees what the receive wrote to the table. The code is
    // padded with blanks to sixteen characters for the seek. A failed seek is reported but does
    // not stop the method, which still returns a value.
    double field(const QString &code, const QString &name)
    {
        INVENTORYSERVER t;
        t.SetOrder("PLU");
        EXPECT_TRUE(t.Seek(code.leftJustified(16)));
        return t.FieldGet(name).toDouble();
    }
    // An empty path stands for a file dialog closed without a choice.
    void receive(const QString &file)
    {
        dialogs.then(choosePath(file));
        AUTORECEIVE(nullptr, recorder);
    }

    TestStation station{"tolvane_invreceive"};
    // Fixes the day that LASTSHIP is compared with. The clock is declared before the service that
    // refers to it, so it outlives that service.
    ManualClock clock{QDateTime(QDate(2017, 6, 2), QTime(9, 0))};
    ScopedService<Clock> clockInUse{clock};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    RecordedStatus status;
    QStringList calls;
    InventoryWindowHooks recorder{
        {}, {}, {}, [this] { calls << "refresh"; }, [this] { calls << "close"; }};
};

TEST_F(InvReceiveTest, AddsEachReceivedQuantityToItsItem)
{
    messages.answer(MessageReply::Ok);
    receive(deliveryFile());

    EXPECT_EQ(messages.last().text, "4 entries received.");
    EXPECT_EQ(messages.last().title, "INFO");
    EXPECT_EQ(calls, QStringList({"refresh"}));
    // A gets 2 and then 1: on hand 5 + 3 = 8, on order 3 - 3 = 0, while RECVD keeps the last
    // quantity, 1, and not the sum. B's -1.5 raises its order from 10 to 11.5. C had nothing on
    // order and stays at 0 instead of falling to -4.
    struct Expected {
        const char *code;
        double onhand, onorder, received;
    } expected[] = {{"A", 8, 0, 1}, {"B", -1.5, 11.5, -1.5}, {"C", 5, 0, 4}};
    for (const Expected &e : expected) {
        EXPECT_EQ(field(e.code, "ONHAND"), e.onhand) << e.code;
        EXPECT_EQ(field(e.code, "ONORDER"), e.onorder) << e.code;
        EXPECT_EQ(field(e.code, "RECVD"), e.received) << e.code;
        INVENTORYSERVER t;
        t.SetOrder("PLU");
        t.Seek(QString(e.code).leftJustified(16));
        EXPECT_TRUE(t.FieldGet("PRTFLAG").toBool()) << e.code;
        EXPECT_EQ(t.FieldGet("LASTSHIP").toDate(), QDate(2017, 6, 2)) << e.code;
    }
    // The work table and its index stay with the file's lines.
    DBSERVER work(workTable(), true, true);
    EXPECT_EQ(work.RecCount(), 6u);
    EXPECT_TRUE(QFile::exists(DataFolder + "ADJUST.CDX"));
    // Record 3 is the line for c: its third column landed in ONHAND and its fourth in PROD, the
    // comma inside the quotes not splitting it.
    work.GoTo(3);
    EXPECT_EQ(work.FieldGet("PROD").toString().trimmed(), "desc, x");
    EXPECT_EQ(work.FieldGet("ONHAND").toDouble(), 99.0);
}

TEST_F(InvReceiveTest, AWorkTableAnotherOpenerHoldsIsNeitherEmptiedNorReplaced)
{
    MKDBF("ADJUST", workTable());
    DBSERVER other(workTable(), true);
    ASSERT_TRUE(other.Used());
    ASSERT_TRUE(other.Append());
    other.FieldPut("PLU", "COUNTED");
    other.Commit();
    // With the locks released, what stops the receive is the other opening itself, not a lock.
    other.Unlock();

    receive(deliveryFile());

    EXPECT_EQ(messages.last().title, "FILE CREATE ERROR");
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_EQ(field("A", "ONHAND"), 5.0);
    other.GoTop();
    EXPECT_EQ(other.RecCount(), 1u);
    EXPECT_EQ(other.FieldGet("PLU").toString().trimmed(), "COUNTED");
}

// While the receive walks the work table, another station may open it
// (shared, as every station does) but cannot lock it; once the receive has
// ended, it can.
TEST_F(InvReceiveTest, TheWorkTableIsSharedAndLockedWholeWhileReceiving)
{
    // Both start as the opposite of what is expected, so a callback that does not run fails the
    // test.
    bool opened = false, locked = true;
    messages.answer(MessageReply::Ok);
    // This first pass makes the second one a repeat, which brings up the confirming question. Its
    // reply carries the callback, at a moment when the work table is already locked.
    receive(deliveryFile());
    messages.answer(MessageReply::Ok);
    messages.answer(MessageReply::Yes, [&] {
        DBSERVER other(workTable(), true);
        opened = other.Used();
        locked = opened && other.FLock();
    });
    receive(deliveryFile());

    EXPECT_TRUE(opened);
    EXPECT_FALSE(locked);
    // Two passes of 2 + 1 on the starting 5.
    EXPECT_EQ(field("A", "ONHAND"), 11.0);
    DBSERVER after(workTable(), true);
    ASSERT_TRUE(after.Used());
    EXPECT_TRUE(after.FLock());
}

// A station that holds the work table locked whole keeps it: the receive
// asks Retry or Cancel and, cancelled, changes no item.
TEST_F(InvReceiveTest, ARefusedWorkTableLockChangesNoItem)
{
    // Declared outside the callback so that the lock lasts through the whole receive. The first
    // question comes when the work table exists but is not yet locked, which lets this opener get
    // in first.
    std::optional<DBSERVER> other;
    messages.answer(MessageReply::Ok, [&] {
        other.emplace(workTable(), true);
        ASSERT_TRUE(other->FLock());
    });
    messages.answer(MessageReply::Cancel);
    receive(deliveryFile());

    EXPECT_EQ(messages.last().title, "SHARED FILE");
    EXPECT_EQ(field("A", "ONHAND"), 5.0);
    EXPECT_EQ(other->RecCount(), 0u);
}

TEST_F(InvReceiveTest, NoFileChosenStillLeavesAnEmptyWorkTable)
{
    MKDBF("ADJUST", workTable());
    {
        // The inner block closes this unshared opening before the receive needs the table;
        // otherwise the receive would meet a table in use.
        DBSERVER old(workTable(), false);
        old.Append();
        old.FieldPut("PLU", "OLD");
        old.Commit();
    }
    receive(QString());
    DBSERVER work(workTable(), true, true);
    ASSERT_TRUE(work.Used());
    EXPECT_EQ(work.RecCount(), 0u);
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(InvReceiveTest, TheSameFileIsReceivedAgainOnlyAfterConfirming)
{
    messages.answer(MessageReply::Ok);
    receive(deliveryFile());
    messages.answer({MessageReply::Ok, MessageReply::No});
    receive(deliveryFile());
    EXPECT_EQ(messages.last().title, "CAUTION");
    // The first pass gave 8; a second one applied despite the No would give 11.
    EXPECT_EQ(field("A", "ONHAND"), 8.0);
}

} // namespace
