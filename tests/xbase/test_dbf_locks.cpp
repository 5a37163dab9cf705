#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "manual_engine_clock.h"
#include "support/temp_files.h"
#include "xbase/dbf.h"

using namespace xbase;

namespace
{

// What one station does to keep others out, and how it lets go again.
struct Contention {
    const char *name;
    std::function<Status(Table &, const std::string &)> hold;
    std::function<Status(Table &)> letGo;
    // A fresh station's try; it must fail with Busy while the hold lasts.
    std::function<Status(const std::string &)> attempt;
    const char *busyText; // part of the Busy message
    bool waits;           // the attempt retries for about a second first
};

Status openShared(Table &t, const std::string &path)
{
    return t.open(path);
}

Status openThen(Table &t, const std::string &path, OpenOptions o,
                const std::function<Status(Table &)> &then)
{
    Status s = t.open(path, o);
    return s ? then(t) : s;
}

std::vector<Contention> contentions()
{
    const OpenOptions shared{false, false}, exclusive{true, false};
    auto inShared = [shared](std::function<Status(Table &)> what) {
        return [shared, what](const std::string &path) {
            Table t;
            return openThen(t, path, shared, what);
        };
    };
    auto holdShared = [shared](std::function<Status(Table &)> what) {
        return [shared, what](Table &t, const std::string &path) {
            return openThen(t, path, shared, what);
        };
    };
    auto opening = [](OpenOptions o) {
        return [o](const std::string &path) {
            Table t;
            return t.open(path, o);
        };
    };
    auto closing = [](Table &t) { return t.close(); };
    return {
        {"record lock", holdShared([](Table &t) { return t.lockRecord(1); }),
         [](Table &t) { return t.unlock(1); }, inShared([](Table &t) { return t.lockRecord(1); }),
         "Record 1 of", false},
        {"file lock blocks a record lock", holdShared([](Table &t) { return t.lockFile(); }),
         [](Table &t) { return t.unlockAll(); }, inShared([](Table &t) { return t.lockRecord(3); }),
         "Record 3 of", false},
        {"record lock blocks the file lock", holdShared([](Table &t) { return t.lockRecord(2); }),
         [](Table &t) { return t.unlockAll(); }, inShared([](Table &t) { return t.lockFile(); }),
         "is locked by another user", false},
        {"file lock holds the append lock", holdShared([](Table &t) { return t.lockFile(); }),
         [](Table &t) { return t.unlockAll(); }, inShared([](Table &t) { return t.appendBlank(); }),
         "header lock", true},
        {"exclusive open keeps out a shared one",
         [exclusive](Table &t, const std::string &path) { return t.open(path, exclusive); },
         closing, opening(shared), "opened exclusively by another user", false},
        {"exclusive open keeps out an exclusive one",
         [exclusive](Table &t, const std::string &path) { return t.open(path, exclusive); },
         closing, opening(exclusive), "opened exclusively by another user", false},
        {"shared open keeps out an exclusive one", openShared, closing, opening(exclusive),
         "is in use by another user", false},
    };
}

class DbfLockTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = testsupport::makeTempFolder("tolvane_dbflock");
        ASSERT_FALSE(dir.empty());
        path = dir + "/items.dbf";
        ASSERT_TRUE(Table::create(path, {{"NAME", 'C', 10, 0}, {"NOTE", 'M', 10, 0}}));
        Table t;
        ASSERT_TRUE(t.open(path, {true, false}));
        for (int i = 1; i <= 5; ++i) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putText("NAME", "R" + std::to_string(i)));
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The contender fails with Busy while the hold lasts (at once, or after
    // the short wait of the append lock) and succeeds once it is let go. The
    // waits are measured on the engine's clock, which stands still but for
    // them: a busy machine does not lengthen them.
    void expectBusyThenFree(const Contention &c, const std::function<void()> &release)
    {
        ManualEngineClock clock;
        ScopedService<EngineClock> waiting(clock);
        Status s = c.attempt(path);
        const double took = clock.elapsed();
        EXPECT_EQ(s.code(), ErrorCode::Busy) << s.text();
        EXPECT_NE(s.text().find(c.busyText), std::string::npos) << s.text();
        EXPECT_NE(s.text().find(path), std::string::npos) << s.text();
        if (c.waits) {
            EXPECT_GE(took, 0.8);
            EXPECT_LT(took, 3.0);
        } else {
            EXPECT_EQ(took, 0);
        }
        release();
        s = c.attempt(path);
        EXPECT_TRUE(s) << s.text();
    }

    std::string dir;
    std::string path;
};

// A station in a child process: it takes its hold, says so over a pipe, lets
// go when told and says so again, then waits to be told to exit.
class Station
{
  public:
    bool start(const Contention &c, const std::string &path)
    {
        if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0)
            return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild_[1]);
            ::close(toParent_[0]);
            Table t;
            char reply = c.hold(t, path) ? 'H' : 'E';
            char command = 0;
            if (::write(toParent_[1], &reply, 1) != 1 || ::read(toChild_[0], &command, 1) != 1)
                ::_exit(2);
            reply = c.letGo(t) ? 'U' : 'E';
            if (::write(toParent_[1], &reply, 1) != 1)
                ::_exit(2);
            while (::read(toChild_[0], &command, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(toChild_[0]);
        ::close(toParent_[1]);
        return pid_ > 0 && receive() == 'H';
    }

    bool release()
    {
        char command = 'R';
        return ::write(toChild_[1], &command, 1) == 1 && receive() == 'U';
    }

    int finish()
    {
        ::close(toChild_[1]);
        ::close(toParent_[0]);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        return status;
    }

  private:
    char receive()
    {
        char c = 0;
        return ::read(toParent_[0], &c, 1) == 1 ? c : 0;
    }

    int toChild_[2] = {-1, -1};
    int toParent_[2] = {-1, -1};
    pid_t pid_ = -1;
};

} // namespace

TEST_F(DbfLockTest, TwoProcessesContend)
{
    for (const Contention &c : contentions()) {
        SCOPED_TRACE(c.name);
        Station other;
        ASSERT_TRUE(other.start(c, path));
        expectBusyThenFree(c, [&] { EXPECT_TRUE(other.release()); });
        const int status = other.finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

TEST_F(DbfLockTest, TwoTablesOfOneProcessContend)
{
    for (const Contention &c : contentions()) {
        SCOPED_TRACE(c.name);
        Table holder;
        ASSERT_TRUE(c.hold(holder, path));
        expectBusyThenFree(c, [&] { EXPECT_TRUE(c.letGo(holder)); });
    }
}

TEST_F(DbfLockTest, AppendWaitsBrieflyForAnotherStationsHeaderLock)
{
    File other;
    ASSERT_TRUE(other.open(path, File::Access::ReadWrite));
    ASSERT_TRUE(other.tryLock(0x7FFFFFFE, 1, File::LockKind::Exclusive));
    // The other station lets its lock go a quarter of a second into the
    // append's wait, on the engine's clock.
    class Releasing : public ManualEngineClock
    {
      public:
        explicit Releasing(File &other) : other_(other) {}
        void wait(double seconds) override
        {
            ManualEngineClock::wait(seconds);
            if (held_ && elapsed() >= 0.25) {
                EXPECT_TRUE(other_.unlock(0x7FFFFFFE, 1));
                held_ = false;
            }
        }

      private:
        File &other_;
        bool held_ = true;
    } clock(other);
    ScopedService<EngineClock> waiting(clock);
    Table t;
    ASSERT_TRUE(t.open(path));
    Status s = t.appendBlank();
    ASSERT_TRUE(s) << s.text();
    EXPECT_GE(clock.elapsed(), 0.2);
    EXPECT_LT(clock.elapsed(), 1.0);
    EXPECT_EQ(t.recno(), 6u);
}

// The records another station holds locked, asked of all at once (for a
// check that asks of every record), are those asked of one by one: single
// records and a run of them, then every record under its file lock.
TEST_F(DbfLockTest, TheRecordsLockedElsewhereAreTheSameAskedOfAllAtOnce)
{
    Table t, other;
    ASSERT_TRUE(t.open(path));
    ASSERT_TRUE(other.open(path));
    for (uint32_t r : {1u, 3u, 4u})
        ASSERT_TRUE(other.lockRecord(r));
    auto locked = t.lockedElsewhereNow();
    for (uint32_t r = 0; r <= 7; ++r)
        EXPECT_EQ(locked(r), r == 1 || r == 3 || r == 4) << r;
    ASSERT_TRUE(other.unlockAll());
    ASSERT_TRUE(other.lockFile());
    locked = t.lockedElsewhereNow();
    for (uint32_t r = 1; r <= 5; ++r)
        EXPECT_TRUE(locked(r) && t.lockedElsewhere(r)) << r;
}

TEST_F(DbfLockTest, ClassicLockOfAnotherProgramBlocksARecordLock)
{
    // Another program takes a classic POSIX lock (lockf) on record 1's byte.
    const std::string script = dir + "/lock.py";
    std::ofstream(script) << "import fcntl, sys\n"
                             "f = open(sys.argv[1], 'r+b')\n"
                             "fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 0x7FFFFFFE - 1)\n"
                             "print('locked', flush=True)\n"
                             "sys.stdin.read()\n";
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        ::execl(TOLVANE_PYTHON, TOLVANE_PYTHON, script.c_str(), path.c_str(), (char *)nullptr);
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    std::string said;
    char c = 0;
    while (said.size() < 16 && ::read(fromChild[0], &c, 1) == 1 && c != '\n')
        said += c;
    ASSERT_EQ(said, "locked");

    Table t;
    ASSERT_TRUE(t.open(path));
    EXPECT_EQ(t.lockRecord(1).code(), ErrorCode::Busy);
    EXPECT_EQ(t.lockFile().code(), ErrorCode::Busy);
    EXPECT_TRUE(t.lockRecord(2));

    ::close(toChild[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fromChild[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(t.lockRecord(1));
}

TEST_F(DbfLockTest, SharedWritesNeedALockAndOthersSeeThemAfterNavigation)
{
    Table a, b;
    ASSERT_TRUE(a.open(path));
    ASSERT_TRUE(b.open(path));
    std::string name;
    ASSERT_TRUE(b.getText("NAME", name)); // b has read record 1
    EXPECT_EQ(name, "R1");

    Status s = a.putText("NAME", "A1");
    EXPECT_EQ(s.code(), ErrorCode::Busy);
    EXPECT_EQ(s.text(), "Record 1 of " + path + " is not locked");
    EXPECT_EQ(a.deleteRecord().code(), ErrorCode::Busy);
    ASSERT_TRUE(a.lockRecord());
    ASSERT_TRUE(a.putText("NAME", "A1"));
    ASSERT_TRUE(a.putMemo("NOTE", "from a"));
    ASSERT_TRUE(b.goTo(1));
    ASSERT_TRUE(b.getText("NAME", name));
    EXPECT_EQ(name, "R1");    // not written yet
    ASSERT_TRUE(a.unlock(1)); // writes the record first
    EXPECT_FALSE(a.isRecordLocked(1));
    ASSERT_TRUE(b.getText("NAME", name));
    EXPECT_EQ(name, "R1"); // b has not moved
    ASSERT_TRUE(b.goTo(1));
    ASSERT_TRUE(b.getText("NAME", name));
    EXPECT_EQ(name, "A1");
    ASSERT_TRUE(b.getMemo("NOTE", name));
    EXPECT_EQ(name, "from a");

    // The file lock takes over record locks; unlockAll frees everything.
    ASSERT_TRUE(a.lockRecord(2));
    ASSERT_TRUE(a.lockRecord(3));
    EXPECT_EQ(a.recordLockCount(), 2u);
    ASSERT_TRUE(a.lockFile());
    EXPECT_EQ(a.recordLockCount(), 0u);
    EXPECT_TRUE(a.isFileLocked());
    ASSERT_TRUE(a.lockRecord(4));
    ASSERT_TRUE(a.unlock(2)); // nothing to the file under the file lock
    EXPECT_EQ(b.lockRecord(2).code(), ErrorCode::Busy);
    EXPECT_EQ(b.lockRecord(5).code(), ErrorCode::Busy);
    ASSERT_TRUE(a.unlockAll());
    EXPECT_FALSE(a.isFileLocked());
    EXPECT_TRUE(b.lockRecord(2));
    EXPECT_TRUE(b.lockRecord(3));
    ASSERT_TRUE(b.unlockAll());

    // Appending keeps the new record and the earlier locks; appends of two
    // stations never overwrite each other.
    ASSERT_TRUE(a.lockRecord(1));
    ASSERT_TRUE(a.appendBlank());
    EXPECT_EQ(a.recno(), 6u);
    EXPECT_TRUE(a.isRecordLocked(6));
    EXPECT_TRUE(a.isRecordLocked(1));
    EXPECT_EQ(b.lockRecord(6).code(), ErrorCode::Busy);
    ASSERT_TRUE(a.putText("NAME", "A6"));
    ASSERT_TRUE(b.appendBlank());
    EXPECT_EQ(b.recno(), 7u);
    ASSERT_TRUE(b.putText("NAME", "B7"));
    ASSERT_TRUE(a.appendBlank());
    EXPECT_EQ(a.recno(), 8u);
    ASSERT_TRUE(a.putText("NAME", "A8"));
    ASSERT_TRUE(a.unlockAll());
    ASSERT_TRUE(b.unlockAll());
    EXPECT_EQ(b.recordCount(), 7u);
    ASSERT_TRUE(b.goTo(8)); // appended by a since b last looked
    EXPECT_EQ(b.recordCount(), 8u);
    const char *names[] = {"A6", "B7", "A8"};
    for (uint32_t r = 6; r <= 8; ++r) {
        ASSERT_TRUE(b.goTo(r));
        ASSERT_TRUE(b.getText("NAME", name));
        EXPECT_EQ(name, names[r - 6]);
    }
}

// Many records appended as one change in a shared table are numbered after
// what others appended meanwhile and seen whole by others, only the last
// kept locked; a value a field cannot hold leaves none of them behind.
TEST_F(DbfLockTest, SharedAppendOfManyIsWholeAndKeepsOnlyTheLastLocked)
{
    Table a, b;
    ASSERT_TRUE(a.open(path));
    ASSERT_TRUE(b.open(path));
    const int nameField = a.fieldIndex("NAME"), noteField = a.fieldIndex("NOTE");
    ASSERT_TRUE(b.appendRecords({{{nameField, Value::character("B6")}}}));
    ASSERT_TRUE(b.unlockAll());
    ASSERT_TRUE(a.appendRecords(
        {{{nameField, Value::character("A7")}},
         {{nameField, Value::character("A8")}, {noteField, Value::character("note of a")}},
         {{nameField, Value::character("A9")}}}));
    EXPECT_EQ(a.recno(), 9u);
    EXPECT_EQ(a.recordCount(), 9u);
    EXPECT_TRUE(a.isRecordLocked(9));
    EXPECT_FALSE(a.isRecordLocked(7));
    EXPECT_FALSE(a.isRecordLocked(8));
    EXPECT_EQ(b.lockRecord(9).code(), ErrorCode::Busy);
    ASSERT_TRUE(b.lockRecord(8));
    ASSERT_TRUE(b.unlock(8));
    std::string text;
    ASSERT_TRUE(b.goTo(8));
    ASSERT_TRUE(b.getText("NAME", text));
    EXPECT_EQ(text, "A8");
    ASSERT_TRUE(b.getMemo("NOTE", text));
    EXPECT_EQ(text, "note of a");

    Status s = b.appendRecords(
        {{{nameField, Value::character("B10")}}, {{nameField, Value::numeric(11)}}});
    EXPECT_EQ(s.code(), ErrorCode::InvalidArgument);
    EXPECT_TRUE(b.eof());
    EXPECT_FALSE(b.isRecordLocked(10));
    ASSERT_TRUE(a.unlockAll());
    ASSERT_TRUE(a.refreshRecordCount());
    EXPECT_EQ(a.recordCount(), 9u);
    ASSERT_TRUE(a.appendRecords({{{nameField, Value::character("A10")}}}));
    EXPECT_EQ(a.recno(), 10u);
    ASSERT_TRUE(b.goTo(10));
    ASSERT_TRUE(b.getText("NAME", text));
    EXPECT_EQ(text, "A10");
}

// A record appended with its values is counted, written and locked in one
// step: others see it whole at their next move and number after it; a value
// the field cannot hold leaves nothing behind.
TEST_F(DbfLockTest, SharedAppendWithValuesIsWholeAndLockedAtOnce)
{
    Table a, b;
    ASSERT_TRUE(a.open(path));
    ASSERT_TRUE(b.open(path));
    const int nameField = a.fieldIndex("NAME"), noteField = a.fieldIndex("NOTE");
    ASSERT_TRUE(a.lockRecord(1));
    ASSERT_TRUE(a.appendRecords(
        {{{nameField, Value::character("A6")}, {noteField, Value::character("note of a")}}}));
    EXPECT_EQ(a.recno(), 6u);
    EXPECT_TRUE(a.isRecordLocked(6));
    EXPECT_TRUE(a.isRecordLocked(1));
    EXPECT_EQ(b.lockRecord(6).code(), ErrorCode::Busy);
    std::string text;
    ASSERT_TRUE(b.goTo(6));
    ASSERT_TRUE(b.getText("NAME", text));
    EXPECT_EQ(text, "A6");
    ASSERT_TRUE(b.getMemo("NOTE", text));
    EXPECT_EQ(text, "note of a");

    ASSERT_TRUE(b.appendRecords({{{nameField, Value::character("B7")}}}));
    EXPECT_EQ(b.recno(), 7u);
    Status s = b.appendRecords({{{nameField, Value::numeric(8)}}});
    EXPECT_EQ(s.code(), ErrorCode::InvalidArgument);
    EXPECT_TRUE(b.eof());
    EXPECT_FALSE(b.isRecordLocked(8));
    EXPECT_TRUE(b.isRecordLocked(7));
    ASSERT_TRUE(a.unlockAll());
    ASSERT_TRUE(b.unlockAll());
    ASSERT_TRUE(a.goTo(7));
    EXPECT_EQ(a.recordCount(), 7u);
    ASSERT_TRUE(a.getText("NAME", text));
    EXPECT_EQ(text, "B7");
    ASSERT_TRUE(a.appendRecords({{{nameField, Value::character("A8")}}}));
    EXPECT_EQ(a.recno(), 8u);
}
