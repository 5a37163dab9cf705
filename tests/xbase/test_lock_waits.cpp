#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "manual_engine_clock.h"
#include "support/power_cut.h"
#include "support/temp_files.h"
#include "xbase/workarea.h"

using namespace xbase;

namespace
{

// The byte another station holds while it appends a record, takes memo
// blocks or updates an index; the same offset in all three files.
constexpr uint64_t kLockByte = 0x7FFFFFFE;

// An operation that finds a file's lock held by another station and tries
// again for a while before it gives up.
struct LockWait {
    const char *name;
    const char *heldFile; // the file whose lock the other station holds
    double seconds;       // how long the engine keeps trying
    const char *busyText; // part of the Busy message
    std::function<Status(Workarea &)> attempt;
};

const LockWait kWaits[] = {
    {"append waits for the table's header lock", "ITEMS.DBF", 1, "header lock",
     [](Workarea &wa) { return wa.appendBlank(); }},
    {"memo write waits for the memo file's allocation lock", "ITEMS.FPT", 3, "ITEMS.FPT",
     [](Workarea &wa) {
         Status s = wa.table().goTo(2);
         if (s)
             s = wa.table().lockRecord(2);
         if (s)
             s = wa.table().putMemo("NOTE", "a note that needs new blocks");
         if (s)
             s = wa.table().commit(); // the text is placed with the record
         return s;
     }},
    {"index read waits for the index file's lock", "ITEMS.CDX", 2, "Index file",
     [](Workarea &wa) {
         Status s = wa.setOrder(1);
         if (s)
             s = wa.goTop();
         return s;
     }},
};

class LockWaitTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = testsupport::makeTempFolder("tolvane_lockwait");
        ASSERT_FALSE(dir.empty());
        Workarea wa;
        ASSERT_TRUE(
            Table::create(dir + "/ITEMS.DBF", {{"NAME", 'C', 10, 0}, {"NOTE", 'M', 10, 0}}));
        ASSERT_TRUE(wa.open(dir + "/ITEMS.DBF", {true, false}));
        for (const char *name : {"B", "A", "C"}) {
            ASSERT_TRUE(wa.appendBlank());
            ASSERT_TRUE(wa.table().putText("NAME", name));
        }
        ASSERT_TRUE(wa.createOrders(dir + "/ITEMS.CDX", {{"NAME", "NAME", ""}}, true));
        ASSERT_TRUE(wa.close());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dir;
};

} // namespace

TEST_F(LockWaitTest, BusyLockGivesUpAfterItsTimeOnTheEngineClockWithoutRealWaiting)
{
    for (const LockWait &c : kWaits) {
        SCOPED_TRACE(c.name);
        Workarea wa;
        ASSERT_TRUE(wa.open(dir + "/ITEMS.DBF"));
        ASSERT_EQ(wa.orderCount(), 1);
        File other;
        ASSERT_TRUE(other.open(dir + "/" + c.heldFile, File::Access::ReadWrite));
        ASSERT_TRUE(other.tryLock(kLockByte, 1, File::LockKind::Exclusive));

        ManualEngineClock clock;
        ScopedService<EngineClock> installed(clock);
        const auto start = std::chrono::steady_clock::now();
        Status s = c.attempt(wa);
        const double real =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(s.code(), ErrorCode::Busy) << s.text();
        EXPECT_NE(s.text().find(c.busyText), std::string::npos) << s.text();
        EXPECT_EQ(clock.elapsed(), c.seconds);
        EXPECT_LT(real, 0.5);

        // Let go, the next try succeeds at once.
        ASSERT_TRUE(other.unlock(kLockByte, 1));
        const double before = clock.elapsed();
        s = c.attempt(wa);
        EXPECT_TRUE(s) << s.text();
        EXPECT_EQ(clock.elapsed(), before);
    }
}

namespace
{

// An engine clock that lets the other station's lock go once `at` seconds
// have been waited.
class ReleasingClock : public ManualEngineClock
{
  public:
    ReleasingClock(double at, std::function<void()> release) : at_(at), release_(std::move(release))
    {
    }
    void wait(double seconds) override
    {
        ManualEngineClock::wait(seconds);
        if (release_ && elapsed() >= at_) {
            release_();
            release_ = nullptr;
        }
    }

  private:
    double at_;
    std::function<void()> release_;
};

} // namespace

// The sync after a change takes the table's commit lock to mark the units
// durable in the journal. Another station that holds that lock longer than
// one wait is waited for again; one that keeps it throughout leaves the
// table's files flushed as they stand instead. Neither is a failed sync, and
// the close lets the journal's images go.
TEST_F(LockWaitTest, ASyncThatFindsTheCommitLockBusyDoesNotFail)
{
    struct Case {
        const char *name;
        double heldFor; // seconds of waiting before the other station lets go
        bool throughJournal;
    };
    const Case cases[] = {
        {"let go after a wait and a half", 1.5, true},
        {"held throughout", 1e9, false},
    };
    const std::string table = dir + "/ITEMS.DBF";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PowerCutDisk disk(dir);
        ScopedService<DiskActivity> recording(disk);
        Workarea wa;
        ASSERT_TRUE(wa.open(table));
        ASSERT_TRUE(wa.goTo(1));
        ASSERT_TRUE(wa.table().lockRecord(1));
        ASSERT_TRUE(wa.table().putText("NAME", "CHANGED"));
        ASSERT_TRUE(wa.commit());
        ASSERT_TRUE(wa.table().unlockAll());

        File other;
        ASSERT_TRUE(other.open(table, File::Access::ReadWrite));
        ASSERT_TRUE(other.tryLock(kLockByte, 1, File::LockKind::Exclusive));
        {
            ReleasingClock clock(c.heldFor, [&other] { (void)other.unlock(kLockByte, 1); });
            ScopedService<EngineClock> installed(clock);
            const size_t from = disk.changes();
            const Status s = wa.sync();
            EXPECT_TRUE(s) << s.text();
            EXPECT_GT(clock.elapsed(), 1.0) << "the lock was waited for";
            EXPECT_EQ(disk.flushesOf(Journal::pathFor(table), from, disk.changes()),
                      c.throughJournal ? 1 : 0);
            EXPECT_EQ(disk.flushesOf(table, from, disk.changes()), c.throughJournal ? 0 : 1);
        }
        ASSERT_TRUE(other.unlock(kLockByte, 1));
        ASSERT_TRUE(wa.close());
        Journal left;
        left.setPath(Journal::pathFor(table));
        bool images = true;
        ASSERT_TRUE(left.holdsImages(images));
        EXPECT_FALSE(images);
    }
}
