// Record and file locks with timed retry, appends and record copies, against
// a second table object (or a second process) that holds the lock.
#include <gtest/gtest.h>

#include <QDate>
#include <QWidget>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "common/clock.h"
#include "support/manual_clock.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "xbase/dbf.h"

namespace
{

// Makes one table object or process hold a lock and checks what RECLOCK, FILELOCK, ADDREC and the
// record copies do in a second object. Time is simulated: LocksTest installs a HookClock as the
// Clock service, so waits add up in clock.waited() and a hook can release a lock between attempts.
// Prompts go to ScriptedMessages, whose answers must be queued before the call that asks. The
// prompt texts below are compared in full. Most tests start from makeTable's two records, and a
// last one checks TESTOPEN on a good and a missing table.
const QString kRecordBusyText = QStringLiteral("That item is already in use by another user.");
const QString kSharedFileText =
    QStringLiteral("Cannot lock this file. It is being shared by another user or program.");
const QString kAddErrorText = QStringLiteral("Windows is reporting a file error when attempting "
                                             "to add a new record. Do you want to try again?");
const QString kFileLockedText = QStringLiteral(
    "Cannot add a new record because the file is locked by another program or user.");

// A manual clock that lets the test act after each wait (another station
// letting go of its lock).
class HookClock : public ManualClock
{
  public:
    using ManualClock::ManualClock;
    // Runs after each wait once set; an empty function means no action.
    std::function<void()> afterWait;
    void wait(double seconds) override
    {
        // Time moves first, so the hook already sees the new total in clock.waited().
        ManualClock::wait(seconds);
        if (afterWait)
            afterWait();
    }
};

// Owns the clock, the scripted answers and the temporary folder for one test. The clock is
// installed as a plain pointer, so TearDown takes it out again before the member is destroyed.
class LocksTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_locks"};
    HookClock clock;
    ScriptedMessages messages;
    QWidget owner;

    QString path(const QString &name) const
    {
        return QString::fromStdString(tmp.path()) + "/" + name;
    }
    void SetUp() override { installService<Clock>(&clock); }
    void TearDown() override { installService<Clock>(nullptr); }

    // A table of two records: ("FIRST", 1, memo "one", 1 May 2017) and
    // ("SECOND", 2, memo "two", 2 May 2017).
    QString makeTable(const QString &name,
                      const std::vector<std::string> &names = {"NAME", "QTY", "NOTES", "DAY"})
    {
        const QString file = path(name);
        // The caller may rename the fields but not their types or order, because the rows below
        // are filled by field position.
        EXPECT_TRUE(xbase::Table::create(file.toStdString(), {{names[0], 'C', 10, 0},
                                                              {names[1], 'N', 6, 2},
                                                              {names[2], 'M', 10, 0},
                                                              {names[3], 'D', 8, 0}})
                        .ok());
        DBSERVER s(file, false);
        const QStringList texts{"FIRST", "SECOND"};
        const QStringList memos{"one", "two"};
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(s.Append());
            s.FieldPut(1, texts[i]);
            // Gives 1.25 for the first record and 2.25 for the second. The fraction shows that
            // decimals survive a copy.
            s.FieldPut(2, i + 1.25);
            s.FieldPut(3, memos[i]);
            s.FieldPut(4, QDate(2017, 5, 1 + i));
        }
        // Closed so that the tests can open the file again through objects of their own.
        s.Close();
        return file;
    }

    // Box titles in the order shown, so a test can compare a whole series of prompts at once.
    std::vector<QString> titles() const
    {
        std::vector<QString> t;
        for (const auto &b : messages.boxes())
            t.push_back(b.title);
        return t;
    }
};

enum class LockKind { Record, File };

// One busy-lock situation. A timeout of 0 asks for the default of the function called: 60 seconds
// for a record, 10 for a file.
struct LockCase {
    const char *label;
    LockKind kind;
    double timeout;
    double waitedBeforePrompt; // the prompt comes at the first failed attempt after the time-out
    QString title;
    QString text;
};

} // namespace

TEST_F(LocksTest, BusyLockAsksAfterItsTimeoutAndCancelGivesUp)
{
    // Attempts come a second apart and the prompt needs more than the time-out to have passed.
    // With 5 seconds the attempt at 5 is still within it and the one at 6 prompts; with 2.5 the
    // first attempt beyond it is at 3.
    const LockCase cases[] = {
        {"record, default 60", LockKind::Record, 0, 61, "RECORD BUSY", kRecordBusyText},
        {"record, 5 seconds", LockKind::Record, 5, 6, "RECORD BUSY", kRecordBusyText},
        {"file, default 10", LockKind::File, 0, 11, "SHARED FILE", kSharedFileText},
        {"file, 2.5 seconds", LockKind::File, 2.5, 3, "SHARED FILE", kSharedFileText},
    };
    const QString file = makeTable("ITEMS.DBF");
    for (const LockCase &c : cases) {
        SCOPED_TRACE(c.label);
        // Both objects live for one pass of the loop, so a lock held in one case doesn't carry
        // into the next.
        DBSERVER other(file);
        DBSERVER mine(file);
        ASSERT_TRUE(other.GoTop() && mine.GoTop());
        ASSERT_TRUE(c.kind == LockKind::Record ? other.RLock() : other.FLock());
        // The clock keeps adding up over all the cases, so each one is measured from its own
        // start.
        const double before = clock.waited();
        messages.clear();
        messages.answer(MessageReply::Cancel);
        const bool locked = c.kind == LockKind::Record ? RECLOCK(&owner, mine, c.timeout)
                                                       : FILELOCK(&owner, mine, c.timeout);
        EXPECT_FALSE(locked);
        EXPECT_DOUBLE_EQ(clock.waited() - before, c.waitedBeforePrompt);
        ASSERT_EQ(messages.count(), 1u);
        const MessageRequest box = messages.last();
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(boxStyle(box), 37);
        EXPECT_EQ(box.owner, &owner);
        // Giving up must leave this object with neither kind of lock.
        EXPECT_FALSE(mine.RecordLocked());
        EXPECT_FALSE(mine.FileLocked());
    }
}

TEST_F(LocksTest, RetryWaitsAFullNewTimeoutAcrossMidnight)
{
    // Thirty seconds before midnight, so the first time-out runs over the change of day. Elapsed
    // time taken from the time of day alone would go negative here.
    clock.setNow(QDateTime(QDate(2017, 5, 1), QTime(23, 59, 30)));
    const QString file = makeTable("ITEMS.DBF");
    DBSERVER other(file);
    DBSERVER mine(file);
    ASSERT_TRUE(other.GoTop() && other.RLock() && mine.GoTop());
    messages.answer({MessageReply::Retry, MessageReply::Cancel});
    EXPECT_FALSE(RECLOCK(&owner, mine));
    EXPECT_EQ(titles(), (std::vector<QString>{"RECORD BUSY", "RECORD BUSY"}));
    // Two complete rounds: the first prompt at 61 seconds, then Retry starts the count again and
    // the second comes 61 seconds later, at 122.
    EXPECT_DOUBLE_EQ(clock.waited(), 122);
}

TEST_F(LocksTest, LockLetGoByAnotherProcessIsTakenAtTheNextAttemptWithoutPrompt)
{
    const QString file = makeTable("ITEMS.DBF");
    // One pipe for each direction. The child reports L when it has the lock and U when it has let
    // go, or E on failure; a byte from the parent moves it on to its next step.
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The other station: holds record 2 until told to let go.
        xbase::Table t;
        char c = 0;
        bool ok = t.open(file.toStdString()).ok() && t.lockRecord(2).ok();
        c = ok ? 'L' : 'E';
        (void)!write(toParent[1], &c, 1);
        (void)!read(toChild[0], &c, 1);
        c = t.unlock(2).ok() ? 'U' : 'E';
        (void)!write(toParent[1], &c, 1);
        (void)!read(toChild[0], &c, 1);
        // _exit skips the destructors and the test framework's own shutdown, which belong to the
        // parent; otherwise the child could remove the temporary folder still in use.
        _exit(0);
    }
    char c = 0;
    // Waits until the child really holds the record; without this the parent might take the lock
    // first and never have to retry.
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'L');

    clock.afterWait = [&] {
        // The exact comparison works because the waits are whole seconds. Reading the U before
        // returning makes sure the lock is free when RECLOCK tries again, at 4 seconds and not at
        // 5.
        if (clock.waited() == 4) {
            char r = 'r';
            ASSERT_EQ(write(toChild[1], &r, 1), 1);
            ASSERT_EQ(read(toParent[0], &r, 1), 1);
            ASSERT_EQ(r, 'U');
        }
    };
    DBSERVER mine(file);
    ASSERT_TRUE(mine.GoTo(2));
    EXPECT_TRUE(RECLOCK(&owner, mine));
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_DOUBLE_EQ(clock.waited(), 4) << "taken at the first attempt after the release";
    // The hook refers to local variables of this test, while the clock outlives them.
    clock.afterWait = nullptr;
    // The child has stayed alive until now, so the record became free through its unlock and not
    // through the end of its process.
    c = 'q';
    ASSERT_EQ(write(toChild[1], &c, 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(mine.RecordLocked(2));
}

TEST_F(LocksTest, AppendReleasesOurLocksAndLeavesTheNewRecordLocked)
{
    const QString file = makeTable("ITEMS.DBF");
    DBSERVER mine(file);
    // A lock on record 1 is taken first, so that the checks below can tell whether ADDREC drops
    // it.
    ASSERT_TRUE(mine.GoTop() && mine.RLock());
    ASSERT_TRUE(ADDREC(&owner, mine));
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(mine.RecNo(), 3u);
    // The lock stays for the caller, who fills in the new record and then unlocks it.
    EXPECT_TRUE(mine.RecordLocked());
    EXPECT_FALSE(mine.RecordLocked(1));
    DBSERVER other(file);
    EXPECT_TRUE(other.RLock(1)) << "the earlier record lock was released";
}

TEST_F(LocksTest, FailingAppendAsksYesNoThenFileLockedOnceTheTimeoutIsOver)
{
    const QString file = makeTable("ITEMS.DBF");
    DBSERVER other(file);
    ASSERT_TRUE(other.FLock());
    DBSERVER mine(file);
    // Each attempt first waits a second in the table engine for the other
    // station's header lock, and ADDREC waits a second between attempts.
    // Attempts failing at 1 and 3 seconds ask Yes/No; at 5 the time-out is
    // over; Retry starts a new one, so the attempt failing at 7 asks Yes/No
    // again.
    messages.answer({MessageReply::Yes, MessageReply::Yes, MessageReply::Retry, MessageReply::No});
    EXPECT_FALSE(ADDREC(&owner, mine, 3));
    // With 3 seconds allowed, the failure at 3 is not yet over the limit and the one at 5 is.
    // Retry restarts the count at 5, so the failure at 7 is only 2 seconds into the new one.
    EXPECT_EQ(titles(), (std::vector<QString>{"ERROR ADDING RECORD", "ERROR ADDING RECORD",
                                              "FILE LOCKED", "ERROR ADDING RECORD"}));
    ASSERT_EQ(messages.count(), 4u);
    EXPECT_EQ(messages.boxes()[0].text, kAddErrorText);
    EXPECT_EQ(messages.boxes()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages.boxes()[2].text, kFileLockedText);
    EXPECT_EQ(boxStyle(messages.boxes()[2]), 37);
    // Three waits of ADDREC and the engine's four: No gives up without
    // waiting again.
    EXPECT_DOUBLE_EQ(clock.waited(), 3 + 4);
    EXPECT_EQ(mine.RecCount(), 2u);
}

TEST_F(LocksTest, AppendTimeoutOfZeroIsSixtySeconds)
{
    const QString file = makeTable("ITEMS.DBF");
    DBSERVER readOnly(file, true, true); // every append fails at once
    // With no wait in the engine, attempts fail at 0, 1, 2 and so on up to 60 seconds, which takes
    // 61 answers of Yes. The attempt at 61 is over the default limit and brings the FILE LOCKED
    // box, number 62, answered by Cancel.
    for (int i = 0; i <= 60; ++i)
        messages.answer(MessageReply::Yes);
    messages.answer(MessageReply::Cancel);
    EXPECT_FALSE(ADDREC(&owner, readOnly, 0));
    ASSERT_EQ(messages.count(), 62u);
    EXPECT_EQ(messages.boxes()[60].title, QStringLiteral("ERROR ADDING RECORD"));
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE LOCKED"));
}

TEST_F(LocksTest, RecordCopiesTakeTheRightRecordByPosition)
{
    struct Case {
        const char *file;
        QString expected; // NAME of the copy when record 2 is current
    };
    // Only a path with "SETUP" in capitals is the setup table.
    const Case cases[] = {{"SETUP.DBF", "FIRST"}, {"ITEMS.DBF", "SECOND"}, {"setup.dbf", "SECOND"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = makeTable(c.file);
        DBSERVER s(file);
        // Record 2 is current in every case, so a copy named FIRST can only come from the special
        // treatment of the setup table.
        ASSERT_TRUE(s.GoTo(2));
        ASSERT_TRUE(MYDBAPPEND(&owner, s));
        EXPECT_EQ(s.RecNo(), 3u);
        EXPECT_TRUE(s.RecordLocked()) << "left locked for the caller";
        // Committed and unlocked before closing, so check reads the copy from the file.
        ASSERT_TRUE(s.Commit());
        s.Unlock();
        s.Close();
        DBSERVER check(file);
        ASSERT_TRUE(check.GoTo(3));
        EXPECT_EQ(check.FieldGet(1).toString().trimmed(), c.expected);
        // Position of the source row in makeTable's lists, from which the other three expected
        // values follow.
        const int from = c.expected == "FIRST" ? 0 : 1;
        EXPECT_DOUBLE_EQ(check.FieldGet(2).toDouble(), from + 1.25);
        EXPECT_EQ(check.FieldGet(3).toString(),
                  from ? QStringLiteral("two") : QStringLiteral("one"));
        EXPECT_EQ(check.FieldGet(4).toDate(), QDate(2017, 5, 1 + from));
    }

    // Into another table of the same layout whose fields are named otherwise.
    const QString source = path("ITEMS.DBF");
    // The different names prove that fields are matched by position; a copy by name would find
    // none of them.
    const QString target = makeTable("UPDATE.DBF", {"A", "B", "C", "D"});
    DBSERVER from(source);
    DBSERVER to(target);
    ASSERT_TRUE(from.GoTo(2));
    ASSERT_TRUE(MYDBCOPYREC(&owner, from, to));
    EXPECT_EQ(to.RecNo(), 3u);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(to.FieldGet(i), from.FieldGet(i)) << "field " << i;
    // ITEMS.DBF already has three records, its own two and the copy made in the loop above.
    EXPECT_EQ(from.RecCount(), 3u) << "the source gains no record";
}

TEST_F(LocksTest, CopyGivenUpWritesNothing)
{
    const QString file = makeTable("ITEMS.DBF");
    DBSERVER readOnly(file, true, true);
    ASSERT_TRUE(readOnly.GoTop());
    // The read-only table makes the append fail, and No ends the attempts at the first prompt.
    messages.answer(MessageReply::No);
    EXPECT_FALSE(MYDBAPPEND(&owner, readOnly));
    EXPECT_EQ(readOnly.RecCount(), 2u);
}

TEST_F(LocksTest, TestOpenReportsABusyTableAndClosesEveryTable)
{
    const QString file = makeTable("ITEMS.DBF");
    DBSERVER good(file);
    EXPECT_TRUE(TESTOPEN(good));
    EXPECT_EQ(messages.count(), 0u);

    DBSERVER bad(path("MISSING.DBF"));
    EXPECT_FALSE(TESTOPEN(bad));
    ASSERT_EQ(messages.count(), 1u);
    const MessageRequest box = messages.last();
    EXPECT_EQ(box.title, QStringLiteral("FILE BUSY"));
    const QString lead = QStringLiteral("A data file was busy. Please try again later. Extended "
                                        "message follows:\r\rServer Status: ");
    EXPECT_TRUE(box.text.startsWith(lead)) << box.text.toStdString();
    // The rest of the text must be exactly the status of the table that failed.
    EXPECT_EQ(box.text.mid(lead.size()), bad.Status());
    EXPECT_FALSE(bad.Status().isEmpty());
    // TESTOPEN was given only bad, yet good is closed as well, so a caller can't go on using other
    // tables after a failure.
    EXPECT_FALSE(good.Used()) << "every open table is closed";
}
