// A reader (a read-only open) that meets a unit a stopped writer left half
// made while another opener holds the table's commit lock: it never reads
// the half change as if it were whole. It waits for the lock and refuses the
// table while the unit is live; when the one holding the lock settles the
// unit, it reads the table as the settling left it; a lock that stays busy
// past its wait refuses the table too.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "kill_at_write.h"
#include "manual_engine_clock.h"
#include "support/temp_files.h"
#include "xbase/file.h"
#include "xbase/journal.h"
#include "xbase/workarea.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace
{

// The table's commit lock: the byte other xBase programs take to append.
constexpr uint64_t kCommitLock = 0x7FFFFFFE;
constexpr uint32_t kRecords = 600;
constexpr double kHoldSeconds = 2;

std::string nameOf(uint32_t r)
{
    return "N" + std::to_string(10000 + r);
}

// At its first write, says so through `pipe` and then takes `seconds`
// before it writes on: an opener whose settling holds the commit lock long.
class SlowFirstWrite : public WriteObserver
{
  public:
    SlowFirstWrite(int pipe, double seconds) : pipe_(pipe), seconds_(seconds) {}
    void beforeWrite(const std::string &, uint64_t, uint64_t) override
    {
        if (std::exchange(first_, false)) {
            const char c = 'w';
            (void)!::write(pipe_, &c, 1);
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds_));
        }
    }

  private:
    int pipe_;
    double seconds_;
    bool first_ = true;
};

class LeftChangeReaders : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(Table::create(path, {{"NAME", 'C', 12, 0}, {"QTY", 'N', 6, 0}}));
        Workarea wa;
        ASSERT_TRUE(wa.open(path, {true, false}, false));
        std::vector<Table::FieldValues> records;
        for (uint32_t r = 1; r <= kRecords; ++r)
            records.push_back({{0, Value::character(nameOf(r))}, {1, Value::numeric(r % 7)}});
        ASSERT_TRUE(wa.appendRecords(records));
        ASSERT_TRUE(wa.createOrders(dir.file("items.cdx"),
                                    {{"NAME", "NAME", ""}, {"QTY", "QTY", ""}}, true));
        ASSERT_TRUE(wa.close());
        for (const char *f : {"items.dbf", "items.cdx"})
            fs::copy_file(dir.file(f), dir.file(f) + ".made");
    }

    // The table as it was made, with no journal.
    void remake()
    {
        for (const char *f : {"items.dbf", "items.cdx"})
            fs::copy_file(dir.file(f) + ".made", dir.file(f), fs::copy_options::overwrite_existing);
        fs::remove(journal);
    }

    // A writer moves record 1's name from the first index page to the last
    // (its key's removal and its insertion are written apart) and is killed
    // before its killAt-th write. Whether it was killed.
    bool stopWriter(int killAt) const
    {
        const pid_t child = ::fork();
        if (child == 0) {
            KillAtWrite killer(killAt);
            ScopedService<WriteObserver> observing(killer);
            Workarea wa;
            const bool written = wa.open(path, {false, false}).ok() && wa.goTo(1).ok() &&
                                 wa.table().lockRecord(1).ok() &&
                                 wa.table().putText("NAME", "Z MOVED").ok() && wa.commit().ok();
            ::_exit(written ? 0 : 1);
        }
        int status = 0;
        return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status);
    }

    bool journalLive() const
    {
        Journal j;
        j.setPath(journal);
        bool hot = false;
        return fileExists(journal) && j.isHot(hot).ok() && hot;
    }

    // Every order of an open table walks exactly its count of records, and
    // record 1 is found under the name it holds and under no other.
    static void expectWhole(Workarea &wa)
    {
        const uint32_t count = wa.table().recordCount();
        for (int order = 1; order <= wa.orderCount(); ++order) {
            SCOPED_TRACE(order);
            ASSERT_TRUE(wa.setOrder(order));
            uint32_t walked = 0;
            for (Status s = wa.goTop(); s && !wa.eof(); s = wa.skip(1))
                ++walked;
            EXPECT_EQ(walked, count) << "the order walks short of the count";
        }
        ASSERT_TRUE(wa.goTo(1));
        std::string name;
        ASSERT_TRUE(wa.table().getText("NAME", name));
        ASSERT_TRUE(wa.setOrder(1));
        for (const std::string &key : {nameOf(1), std::string("Z MOVED")}) {
            bool found = false;
            ASSERT_TRUE(wa.seek(Value::character(key), false, found));
            EXPECT_EQ(found && wa.table().recno() == 1, key == name) << key;
        }
    }

    testsupport::TempFolder dir{"tolvane_leftreaders"};
    const std::string path = dir.file("items.dbf");
    const std::string journal = Journal::pathFor(path);
};

// Another process takes the table's commit lock, says so through `pipe`,
// holds the lock `seconds` and says through `pipe` that it lets it go.
pid_t holdCommitLock(const std::string &path, int pipe, double seconds)
{
    const pid_t child = ::fork();
    if (child == 0) {
        File f;
        if (!f.open(path, File::Access::ReadWrite) ||
            !f.tryLock(kCommitLock, 1, File::LockKind::Exclusive))
            ::_exit(1);
        const char c = 'h';
        (void)!::write(pipe, &c, 1);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const char r = 'r';
        (void)!::write(pipe, &r, 1);
        ::_exit(0);
    }
    return child;
}

bool waitFor(int pipe)
{
    char c = 0;
    return ::read(pipe, &c, 1) == 1;
}

// Whether `pipe` holds a byte already (it is not waited for).
bool written(int pipe)
{
    pollfd p{pipe, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && waitFor(pipe);
}

bool exitedCleanly(pid_t child)
{
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// At every write of the unit that leaves it live, the reader waits for the
// lock that another process holds some seconds and refuses the table; the
// text sends the user to one who may write to it. Once that one has opened
// the table, the reader reads it whole.
TEST_F(LeftChangeReaders, AReaderWaitsForTheCommitLockAndRefusesAStoppedWritersLiveUnit)
{
    int live = 0;
    for (int k = 1;; ++k) {
        remake();
        if (!stopWriter(k))
            break; // the unit was made before its k-th write
        if (!journalLive())
            continue;
        SCOPED_TRACE("killed before write " + std::to_string(k));
        ++live;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t holder = holdCommitLock(path, fds[1], kHoldSeconds);
        ASSERT_TRUE(waitFor(fds[0]));
        Workarea reader;
        const Status opened = reader.open(path, {false, true});
        const bool released = written(fds[0]);
        EXPECT_TRUE(exitedCleanly(holder));
        ::close(fds[0]);
        ::close(fds[1]);
        if (opened) {
            ASSERT_NO_FATAL_FAILURE(expectWhole(reader));
        }
        ASSERT_EQ(opened.code(), ErrorCode::Corrupt) << opened.text();
        EXPECT_TRUE(released) << "refused without the lock";
        EXPECT_NE(opened.text().find(" holds a change left unfinished by a program that stopped"),
                  std::string::npos)
            << opened.text();
        EXPECT_NE(opened.text().find("opened by a user or station that may write to it"),
                  std::string::npos)
            << opened.text();
        EXPECT_TRUE(journalLive()) << "a reader settles nothing";

        Workarea writer;
        ASSERT_TRUE(writer.open(path, {false, false}));
        ASSERT_TRUE(writer.close());
        ASSERT_TRUE(reader.open(path, {false, true}));
        ASSERT_NO_FATAL_FAILURE(expectWhole(reader));
    }
    EXPECT_GT(live, 1) << "too few kills left the unit live";
    std::cout << "[          ] " << live
              << " kills left the unit live: the reader waited for the lock and refused each\n";
}

// The lock is held by an opener settling the unit, slowly: the reader waits
// for it and reads the table as the settling left it, the change undone.
// The writer is killed at its last write, where the most of the unit is made.
TEST_F(LeftChangeReaders, AReaderWaitsForTheOpenerSettlingTheUnitAndReadsItWhole)
{
    int last = 0;
    for (int k = 1;; ++k) {
        remake();
        if (!stopWriter(k))
            break;
        if (journalLive())
            last = k;
    }
    ASSERT_GT(last, 0) << "no kill left the unit live";
    remake();
    ASSERT_TRUE(stopWriter(last));
    ASSERT_TRUE(journalLive());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t settler = ::fork();
    if (settler == 0) {
        SlowFirstWrite slow(fds[1], kHoldSeconds);
        ScopedService<WriteObserver> observing(slow);
        Workarea wa;
        ::_exit(wa.open(path, {false, false}).ok() && wa.close().ok() ? 0 : 1);
    }
    ASSERT_TRUE(waitFor(fds[0]));
    Workarea reader;
    const Status opened = reader.open(path, {false, true});
    EXPECT_TRUE(exitedCleanly(settler));
    ::close(fds[0]);
    ::close(fds[1]);
    ASSERT_TRUE(opened) << opened.text();
    ASSERT_NO_FATAL_FAILURE(expectWhole(reader));
    std::string name;
    ASSERT_TRUE(reader.goTo(1));
    ASSERT_TRUE(reader.table().getText("NAME", name));
    EXPECT_EQ(name, nameOf(1));
}

// A lock that stays busy past the reader's whole wait: the reader cannot
// tell a unit in the making from a stopped writer's, and refuses the table.
// Once the lock is let go, it refuses the stopped writer's unit.
TEST_F(LeftChangeReaders, ALockBusyPastTheWaitRefusesTheTable)
{
    bool left = false;
    for (int k = 1; k < 40 && !left; ++k) {
        remake();
        left = stopWriter(k) && journalLive();
    }
    ASSERT_TRUE(left) << "no kill left the unit live";
    File holder;
    ASSERT_TRUE(holder.open(path, File::Access::ReadWrite));
    ASSERT_TRUE(holder.tryLock(kCommitLock, 1, File::LockKind::Exclusive));
    {
        ManualEngineClock clock;
        ScopedService<EngineClock> manual(clock);
        Workarea reader;
        const Status opened = reader.open(path, {false, true});
        EXPECT_EQ(opened.code(), ErrorCode::Busy) << opened.text();
        EXPECT_NE(opened.text().find("cannot be read now"), std::string::npos) << opened.text();
        EXPECT_FALSE(reader.isOpen());
        EXPECT_GE(clock.elapsed(), 30);
    }
    ASSERT_TRUE(holder.unlock(kCommitLock, 1));
    Workarea reader;
    EXPECT_EQ(reader.open(path, {false, true}).code(), ErrorCode::Corrupt);
    EXPECT_TRUE(journalLive());
}
