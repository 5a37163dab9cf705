#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "kill_at_write.h"
#include "support/temp_files.h"
#include "xbase/dbf.h"
#include "xbase/file.h"
#include "xbase/journal.h"

using namespace xbase;

namespace
{

// Dies the hard way between writing a new record and counting it: before
// the header's count is written for the killAt-th time.
class KillAtAppend : public WriteObserver
{
  public:
    KillAtAppend(std::string table, int killAt) : table_(std::move(table)), killAt_(killAt) {}
    void beforeWrite(const std::string &path, uint64_t offset, uint64_t size) override
    {
        if (path == table_ && offset == 1 && size == 7 && ++appends_ == killAt_)
            ::raise(SIGKILL);
    }

  private:
    std::string table_;
    int killAt_;
    int appends_ = 0;
};

std::string nameOf(uint32_t r)
{
    return "N" + std::to_string(r);
}
std::string memoOf(uint32_t r)
{
    return "memo " + std::to_string(r) + std::string(r * 37, '.');
}

class DbfCrashTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = testsupport::makeTempFolder("tolvane_dbfcrash");
        ASSERT_FALSE(dir.empty());
        path = dir + "/sales.dbf";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Every record 1..count holds what the writer gave it.
    void expectRecords(Table &t, uint32_t count)
    {
        ASSERT_EQ(t.recordCount(), count);
        for (uint32_t r = 1; r <= count; ++r) {
            SCOPED_TRACE(r);
            ASSERT_TRUE(t.goTo(r));
            std::string name, memo;
            double qty = 0;
            ASSERT_TRUE(t.getText("NAME", name));
            ASSERT_TRUE(t.getNumber("QTY", qty));
            ASSERT_TRUE(t.getMemo("NOTE", memo));
            EXPECT_EQ(name, nameOf(r));
            EXPECT_EQ(qty, r);
            EXPECT_EQ(memo, memoOf(r));
        }
    }

    // A fresh table of one record, NAME "FIRST".
    void makeOneRecordTable()
    {
        ASSERT_TRUE(Table::create(path, {{"NAME", 'C', 10, 0}}));
        Table t;
        ASSERT_TRUE(t.open(path));
        ASSERT_TRUE(t.appendRecords({{{0, Value::character("FIRST")}}}));
        ASSERT_TRUE(t.close());
    }

    static Status fill(Table &t)
    {
        const uint32_t r = t.recno();
        Status s = t.putText("NAME", nameOf(r));
        if (s)
            s = t.putNumber("QTY", r);
        if (s)
            s = t.putMemo("NOTE", memoOf(r));
        if (s)
            s = t.unlockAll();
        if (s)
            s = t.commit();
        return s;
    }

    std::string dir;
    std::string path;
};

} // namespace

TEST_F(DbfCrashTest, KilledWriterLeavesEveryCommittedRecord)
{
    for (bool exclusiveWriter : {false, true}) {
        for (int killAt : {1, 2, 7, 40}) {
            SCOPED_TRACE(std::string(exclusiveWriter ? "exclusive" : "shared") +
                         " writer killed at append " + std::to_string(killAt));
            ASSERT_TRUE(Table::create(
                path, {{"NAME", 'C', 12, 0}, {"QTY", 'N', 6, 0}, {"NOTE", 'M', 10, 0}}));
            pid_t pid = ::fork();
            if (pid == 0) {
                KillAtAppend killer(path, killAt);
                ScopedService<WriteObserver> installed(killer);
                Table t;
                if (!t.open(path, {exclusiveWriter, false}))
                    ::_exit(2);
                for (;;)
                    if (!t.appendBlank() || !fill(t))
                        ::_exit(3);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

            const uint32_t committed = uint32_t(killAt - 1);
            for (bool exclusive : {false, true}) {
                Table t;
                ASSERT_TRUE(t.open(path, {exclusive, false}));
                // The unfinished append is undone: the file ends after the
                // committed records again.
                EXPECT_EQ(std::filesystem::file_size(path),
                          t.headerLength() + uint64_t(committed) * t.recordLength() + 1);
                expectRecords(t, committed);
            }

            // Appending goes on over the uncounted record.
            {
                Table t;
                ASSERT_TRUE(t.open(path, {exclusiveWriter, false}));
                for (int i = 0; i < 3; ++i) {
                    ASSERT_TRUE(t.appendBlank());
                    ASSERT_TRUE(fill(t));
                }
            }
            Table t;
            ASSERT_TRUE(t.open(path));
            expectRecords(t, committed + 3);
            EXPECT_EQ(std::filesystem::file_size(path),
                      t.headerLength() + uint64_t(committed + 3) * t.recordLength() + 1);
        }
    }
}

TEST_F(DbfCrashTest, ShortTableIsRepairedOnlyWhenOpenedExclusively)
{
    ASSERT_TRUE(
        Table::create(path, {{"NAME", 'C', 12, 0}, {"QTY", 'N', 6, 0}, {"NOTE", 'M', 10, 0}}));
    uint64_t headerLength = 0, recordLength = 0;
    {
        Table t;
        ASSERT_TRUE(t.open(path));
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(fill(t));
        }
        headerLength = t.headerLength();
        recordLength = t.recordLength();
    }
    // Half of record 4 and the end marker are lost.
    std::filesystem::resize_file(path, headerLength + 3 * recordLength + recordLength / 2);

    for (bool readOnly : {false, true}) {
        Table t;
        Status s = t.open(path, {false, readOnly});
        EXPECT_EQ(s.code(), ErrorCode::Corrupt);
        EXPECT_EQ(s.text(), "Table " + path +
                                " is shorter than its header says: 4 records expected, 3 present");
        EXPECT_FALSE(t.isOpen());
    }
    {
        Table t;
        ASSERT_TRUE(t.open(path, {true, true})); // reading only: nothing is corrected
        expectRecords(t, 3);
    }
    ASSERT_EQ(std::filesystem::file_size(path), headerLength + 3 * recordLength + recordLength / 2);
    {
        Table t;
        ASSERT_TRUE(t.open(path, {true, false}));
        expectRecords(t, 3);
        ASSERT_TRUE(t.commit());
    }
    Table t;
    ASSERT_TRUE(t.open(path));
    expectRecords(t, 3);
    ASSERT_TRUE(t.appendBlank());
    EXPECT_EQ(t.recno(), 4u);
    ASSERT_TRUE(fill(t));
    ASSERT_TRUE(t.close());
    ASSERT_TRUE(t.open(path));
    expectRecords(t, 4);
}

namespace
{

// Queues one line at the end of a file of its own in the unit it joins.
class LineInUnit : public JournalParticipant
{
  public:
    explicit LineInUnit(File &file) : file_(file) {}
    Status queueWrites(Journal &journal) override
    {
        uint64_t length = 0;
        Status s = file_.size(length);
        if (s)
            journal.write(file_, length, "DONE\n");
        return s;
    }
    void unitEnded(bool made) override { ended = made ? 1 : -1; }
    int ended = 0;

  private:
    File &file_;
};

} // namespace

// A file that joins the next unit of a table (appending a record, changing
// one) reaches it with the record: a writer killed before any of its writes
// leaves both or neither once the table is opened again, and a unit made
// after the file was withdrawn leaves the file alone.
TEST_F(DbfCrashTest, AFileJoinedToAUnitGoesInAndIsPutBackWithTheRecord)
{
    const std::string side = dir + "/side.txt";
    for (const bool append : {true, false}) {
        SCOPED_TRACE(append ? "append" : "change");
        auto reset = [&] {
            ASSERT_TRUE(Table::create(path, {{"NAME", 'C', 10, 0}}));
            Table t;
            ASSERT_TRUE(t.open(path));
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.commit());
            ASSERT_TRUE(t.close());
            testsupport::writeAll(side, "START\n");
        };
        // Returns the writes made; true in `made` when the unit told so.
        auto writer = [&](int killAt, bool &made) {
            KillAtWrite killer(killAt);
            ScopedService<WriteObserver> observing(killer);
            Table t;
            File mark;
            LineInUnit line(mark);
            Status s = t.open(path);
            if (s)
                s = mark.open(side, File::Access::ReadWrite);
            // Withdrawn: the first change goes without it.
            t.joinNextUnit(&line);
            t.joinNextUnit(nullptr);
            if (s)
                s = t.lockRecord(1);
            if (s)
                s = t.putText("NAME", "FIRST");
            if (s)
                s = t.commit();
            t.joinNextUnit(&line);
            if (s && append) {
                s = t.appendRecords({{{0, Value::character("SECOND")}}});
            } else if (s) {
                s = t.putText("NAME", "SECOND");
                if (s)
                    s = t.commit();
            }
            made = s && line.ended == 1;
            return killer.writes;
        };
        auto landed = [&] {
            Table t;
            EXPECT_TRUE(t.open(path));
            std::string name;
            if (append)
                return t.recordCount() == 2;
            return t.goTo(1) && t.getText("NAME", name) && name == "SECOND";
        };
        reset();
        bool made = false;
        const int writes = writer(0, made);
        ASSERT_TRUE(made);
        ASSERT_TRUE(landed());
        EXPECT_EQ(testsupport::readAll(side), "START\nDONE\n");

        for (int k = 1; k <= writes; ++k) {
            SCOPED_TRACE(k);
            reset();
            const pid_t child = ::fork();
            if (child == 0) {
                bool ignored = false;
                writer(k, ignored);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_FALSE(landed()) << "killed before its last write, the unit is put back";
            EXPECT_EQ(testsupport::readAll(side), "START\n");
        }
    }
}

// A writer killed in the middle of its unit leaves the table's journal
// holding it. The next opener puts the unit back; the journal, which every
// opener of the table works with, goes at once when no other opener holds
// the table, and else stays until the last of them closes.
TEST_F(DbfCrashTest, AJournalLeftByAKilledWriterGoesOnceNoOtherOpenerHoldsTheTable)
{
    const std::string journal = Journal::pathFor(path);
    auto hotJournal = [&] {
        Journal j;
        j.setPath(journal);
        bool hot = false;
        return fileExists(journal) && j.isHot(hot).ok() && hot;
    };
    for (const bool otherOpener : {false, true}) {
        SCOPED_TRACE(otherOpener ? "another opener holds the table" : "no other opener");
        bool left = false;
        Table other;
        for (int k = 1; k < 20 && !left; ++k) {
            (void)other.close();
            ASSERT_NO_FATAL_FAILURE(makeOneRecordTable());
            if (otherOpener) {
                ASSERT_TRUE(other.open(path));
            }
            const pid_t child = ::fork();
            if (child == 0) {
                KillAtWrite killer(k);
                ScopedService<WriteObserver> observing(killer);
                Table t;
                const bool written = t.open(path).ok() && t.lockRecord(1).ok() &&
                                     t.putText("NAME", "SECOND").ok() && t.commit().ok();
                ::_exit(written ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            left = WIFSIGNALED(status) && hotJournal();
        }
        ASSERT_TRUE(left) << "no kill left the unit half made";

        Table t;
        ASSERT_TRUE(t.open(path));
        EXPECT_TRUE(t.recoveredAtOpen());
        EXPECT_EQ(fileExists(journal), otherOpener);
        std::string name;
        ASSERT_TRUE(t.goTo(1));
        ASSERT_TRUE(t.getText("NAME", name));
        EXPECT_EQ(name, "FIRST");
        if (otherOpener) {
            // The other opener goes on with its units; the last to close
            // erases the journal.
            ASSERT_TRUE(other.goTo(1));
            ASSERT_TRUE(other.lockRecord(1));
            ASSERT_TRUE(other.putText("NAME", "THIRD"));
            ASSERT_TRUE(other.commit());
            ASSERT_TRUE(other.close());
            EXPECT_TRUE(fileExists(journal));
        }
        ASSERT_TRUE(t.close());
        EXPECT_FALSE(fileExists(journal));
    }
}

// A writer that stopped leaves its journal behind: with its last unit half
// made, or with its units made and the first images of what they overwrote
// still in it (it never flushed its files). The first opener that finds no
// other opener of the table erases it as it opens, whatever it does next
// (a reader, or one that writes nothing), once it has put back what was
// half made and flushed the files; one that finds another opener leaves
// it, and the last of them erases it as it closes.
TEST_F(DbfCrashTest, AStoppedWritersJournalGoesWithTheFirstOpenerThatFindsNoOther)
{
    const std::string journal = Journal::pathFor(path);
    auto journalState = [&](bool &hot, bool &images) {
        Journal j;
        j.setPath(journal);
        return fileExists(journal) && j.isHot(hot).ok() && j.holdsImages(images).ok();
    };
    // A writer changes record 1 and is killed at its killAt-th write, or
    // (0) once the change is made.
    auto stopWriter = [&](int killAt) {
        const pid_t child = ::fork();
        if (child == 0) {
            KillAtWrite killer(killAt);
            ScopedService<WriteObserver> observing(killer);
            Table t;
            if (t.open(path).ok() && t.lockRecord(1).ok() && t.putText("NAME", "SECOND").ok() &&
                t.commit().ok() && t.unlockAll().ok())
                ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status);
    };
    struct Opener {
        const char *what;
        OpenOptions options;
    };
    const Opener openers[] = {
        {"a reader", {false, true}},
        {"a shared opener that writes nothing", {false, false}},
        {"an exclusive opener", {true, false}},
    };
    for (const bool midUnit : {true, false})
        for (const Opener &opener : openers)
            for (const bool otherOpener : {false, true}) {
                if (otherOpener && opener.options.exclusive)
                    continue;
                SCOPED_TRACE(std::string(midUnit ? "stopped in the middle of a unit, "
                                                 : "stopped after its units, ") +
                             opener.what + (otherOpener ? ", a reader holds the table" : ""));
                Table other;
                bool left = false;
                for (int k = midUnit ? 1 : 0; k < 20 && !left; ++k) {
                    (void)other.close();
                    ASSERT_NO_FATAL_FAILURE(makeOneRecordTable());
                    ASSERT_FALSE(fileExists(journal));
                    if (otherOpener) {
                        ASSERT_TRUE(other.open(path, {false, true}));
                    }
                    bool hot = false, images = false;
                    left = stopWriter(k) && journalState(hot, images) && hot == midUnit &&
                           (midUnit || images);
                }
                ASSERT_TRUE(left) << "no stop left the journal looked for";

                Table t;
                const Status opened = t.open(path, opener.options);
                if (midUnit && opener.options.readOnly) {
                    // A reader settles nothing: it refuses the table, rather than read the
                    // change half made, and leaves the journal to the next writer.
                    EXPECT_EQ(opened.code(), ErrorCode::Corrupt) << opened.text();
                    EXPECT_NE(opened.text().find(" holds a change left unfinished by a program "
                                                 "that stopped"),
                              std::string::npos)
                        << opened.text();
                    EXPECT_TRUE(fileExists(journal));
                    ASSERT_TRUE(t.open(path, {false, false}));
                } else {
                    ASSERT_TRUE(opened) << opened.text();
                }
                EXPECT_EQ(fileExists(journal), otherOpener);
                std::string name;
                ASSERT_TRUE(t.goTo(1));
                ASSERT_TRUE(t.getText("NAME", name));
                EXPECT_EQ(name, midUnit ? "FIRST" : "SECOND");
                ASSERT_TRUE(t.close());
                EXPECT_EQ(fileExists(journal), otherOpener);
                ASSERT_TRUE(other.close());
                EXPECT_FALSE(fileExists(journal));
            }
}
