// A writer killed at every write of each kind of change, opened exclusively
// and shared: afterwards another process opens the table and finds every
// order holding exactly the records' keys, and the change wholly there or
// wholly absent.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "support/temp_files.h"
#include "xbase/cdx.h"
#include "xbase/workarea.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace
{

const std::vector<FieldDef> kFields = {
    {"NAME", 'C', 12, 0}, {"QTY", 'N', 6, 0}, {"NOTE", 'M', 10, 0}};
// BIG alone has a FOR. expectOrdersMatchRecords tests QTY > 50 in its own code for an order with a
// condition, so the two must change together.
const std::vector<Workarea::OrderSpec> kOrders = {
    {"NAME", "UPPER(NAME)", ""}, {"QTY", "QTY", ""}, {"BIG", "NAME", "QTY > 50"}};

// Ends the process before its killAt-th write once armed; counts them.
class KillAtWrite : public WriteObserver
{
  public:
    // Writes count from 1 and the signal comes before the write, so killAt = 3 leaves two writes
    // done and the third not begun; -1 is never reached. SIGKILL cannot be caught, so no
    // destructor or buffered output tidies up.
    void beforeWrite(const std::string &, uint64_t, uint64_t) override
    {
        if (armed && ++seen == killAt)
            ::raise(SIGKILL);
    }
    // Set just around the change, so the writes of opening and closing are neither counted nor
    // hit.
    bool armed = false;
    int killAt = -1;
    int seen = 0;
};

struct Change {
    const char *name;
    bool sharedToo; // pack and zap need the table to themselves
    bool changesRecords;
    std::function<Status(Workarea &)> run;
};

// A record in a shared table is locked before it is changed; an exclusive table has no other users
// to lock out.
Status lockedAt(Workarea &wa, uint32_t r)
{
    Status s = wa.goTo(r);
    if (s && !wa.table().options().exclusive)
        s = wa.table().lockRecord(r);
    return s;
}

// Writes into the current record and stops at the first failure. Committing is left to the caller.
Status fill(Workarea &wa, const std::string &name, double qty, const std::string &memo)
{
    Table &t = wa.table();
    Status s = t.putText("NAME", name);
    if (s)
        s = t.putNumber("QTY", qty);
    if (s)
        s = t.putMemo("NOTE", memo);
    return s;
}

const std::vector<Change> &changes()
{
    static const std::vector<Change> all = {
        {"append", true, true,
         [](Workarea &wa) {
             Status s = wa.appendBlank();
             if (s)
                 s = fill(wa, "Appended", 77, std::string(300, 'a'));
             return s ? wa.commit() : s;
         }},
        {"append with values", true, true,
         [](Workarea &wa) {
             const Table &t = wa.table();
             return wa.appendRecords(
                 {{{t.fieldIndex("NAME"), Value::character("Appended")},
                   {t.fieldIndex("QTY"), Value::numeric(77)},
                   {t.fieldIndex("NOTE"), Value::character(std::string(300, 'a'))}}});
         }},
        {"many appended as one change", true, true,
         [](Workarea &wa) {
             const Table &t = wa.table();
             std::vector<Table::FieldValues> records;
             // QTY runs 40, 50, 60, 70, so two of the four enter BIG, and just the odd ones carry
             // a memo: one change mixes records with and without a BIG entry and a note.
             for (int i = 0; i < 4; ++i)
                 records.push_back(
                     {{t.fieldIndex("NAME"), Value::character("Batch " + std::to_string(i))},
                      {t.fieldIndex("QTY"), Value::numeric(40 + i * 10)},
                      {t.fieldIndex("NOTE"),
                       Value::character(i % 2 ? std::string(150, 'b') : std::string())}});
             return wa.appendRecords(records);
         }},
        {"field change", true, true,
         [](Workarea &wa) {
             // Record 5 starts with QTY 25 and a note of 6 characters; it gets 99 and a note of
             // 226. Its keys in NAME and QTY change, and it newly enters BIG.
             Status s = lockedAt(wa, 5);
             if (s)
                 s = fill(wa, "Changed", 99, "a longer note than before " + std::string(200, 'c'));
             return s ? wa.commit() : s;
         }},
        {"delete", true, true,
         [](Workarea &wa) {
             Status s = lockedAt(wa, 7);
             if (s)
                 s = wa.deleteRecord();
             return s ? wa.commit() : s;
         }},
        {"recall", true, true,
         [](Workarea &wa) {
             Status s = lockedAt(wa, 3); // deleted in the base table
             if (s)
                 s = wa.recall();
             return s ? wa.commit() : s;
         }},
        {"reindex", true, false, [](Workarea &wa) { return wa.reindex(); }},
        {"pack", false, true, [](Workarea &wa) { return wa.pack(); }},
        {"zap", false, true, [](Workarea &wa) { return wa.zap(); }},
    };
    return all;
}

// The defaults also describe a blank record, and the test relies on that when it compares with
// Row(). Equality covers the deleted flag, which is how a delete or recall shows.
struct Row {
    std::string name;
    double qty = 0;
    std::string memo;
    bool deleted = false;
    bool operator==(const Row &) const = default;
};

std::vector<Row> rowsOf(Workarea &wa)
{
    std::vector<Row> rows;
    Table &t = wa.table();
    for (uint32_t r = 1; r <= t.recordCount(); ++r) {
        EXPECT_TRUE(wa.goTo(r));
        Row row;
        EXPECT_TRUE(t.getText("NAME", row.name));
        EXPECT_TRUE(t.getNumber("QTY", row.qty));
        EXPECT_TRUE(t.getMemo("NOTE", row.memo));
        row.deleted = t.isDeleted();
        rows.push_back(row);
    }
    return rows;
}

// Every order holds exactly one entry per record it should hold, under the
// record's key, in key order; and walking it visits as many records.
void expectOrdersMatchRecords(Workarea &wa, const std::string &index)
{
    const uint32_t count = wa.table().recordCount();
    // The index is read a second time through its own CdxFile, so the stored entries are checked
    // apart from the work area's walk.
    CdxFile f;
    ASSERT_TRUE(f.open(index, true, !wa.table().options().exclusive));
    ASSERT_EQ(f.tagCount(), int(kOrders.size()));
    for (int tag = 0; tag < f.tagCount(); ++tag) {
        SCOPED_TRACE(f.tagInfo(tag).name);
        const int order = wa.findOrder(f.tagInfo(tag).name);
        ASSERT_GT(order, 0);
        std::vector<std::pair<std::string, uint32_t>> expected, found;
        ASSERT_TRUE(wa.setOrder(0));
        for (uint32_t r = 1; r <= count; ++r) {
            ASSERT_TRUE(wa.goTo(r));
            double qty = 0;
            ASSERT_TRUE(wa.table().getNumber("QTY", qty));
            if (!f.tagInfo(tag).forExpr.empty() && !(qty > 50))
                continue;
            std::string key;
            ASSERT_TRUE(wa.currentKey(order, key));
            expected.emplace_back(key, r);
        }
        // Pairs sort by key bytes, then by record number, so entries with equal keys must stand in
        // ascending record order in the index.
        std::sort(expected.begin(), expected.end());
        CdxCursor c(f, tag);
        Status s = c.first();
        // One entry beyond the expected number is enough to show a surplus, and the bound ends a
        // chain of entries that loops.
        while (s && c.valid() && found.size() <= expected.size()) {
            found.emplace_back(std::string(c.key()), c.recno());
            s = c.next();
        }
        ASSERT_TRUE(s) << s.text();
        EXPECT_EQ(found, expected);

        ASSERT_TRUE(wa.setOrder(order));
        size_t walked = 0;
        s = wa.goTop();
        while (s && !wa.eof() && walked <= count) {
            ++walked;
            s = wa.skip(1);
        }
        ASSERT_TRUE(s) << s.text();
        EXPECT_EQ(walked, expected.size());
    }
    ASSERT_TRUE(wa.setOrder(0));
}

// The parameter is the number of records: a few, and enough for index
// trees of two levels whose pages split.
class CrashUnitTest : public ::testing::TestWithParam<int>
{
  protected:
    void SetUp() override
    {
        const int kRecords = GetParam();
        ASSERT_TRUE(fs::create_directory(base));
        Workarea wa;
        ASSERT_TRUE(Table::create(base + "/items.dbf", kFields));
        ASSERT_TRUE(wa.open(base + "/items.dbf", {true, false}));
        for (int i = 1; i <= kRecords; ++i) {
            ASSERT_TRUE(wa.appendBlank());
            // Names repeat in the larger table: (i * 7) % 700 takes 100 values, each shared by
            // seven records, while % 20 gives twenty different ones. Every third record has no
            // memo.
            ASSERT_TRUE(fill(wa, "Item " + std::to_string((i * 7) % kRecords), i * 5 % 997,
                             i % 3 ? "note " + std::to_string(i) : std::string()));
            // These give recall and pack something to do: record 3 is the one recalled, and pack
            // drops both.
            if (i == 3 || i == 11) {
                ASSERT_TRUE(wa.deleteRecord());
            }
        }
        ASSERT_TRUE(wa.createOrders(base + "/items.cdx", kOrders, true));
        ASSERT_TRUE(wa.close());
    }

    // A fresh copy of the base table to change.
    std::string freshCopy()
    {
        // The whole folder goes, so nothing a killed writer left beside the three files can reach
        // the next round.
        fs::remove_all(work);
        fs::create_directory(work);
        for (const char *name : {"/items.dbf", "/items.fpt", "/items.cdx"})
            fs::copy_file(base + name, work + name);
        return work + "/items.dbf";
    }

    // Runs the change in a child process that dies before its killAt-th
    // write (never with -1); gives the writes the change made.
    int runWriter(const Change &c, bool exclusive, int killAt, bool &killed)
    {
        const std::string path = work + "/items.dbf";
        int pipeFd[2];
        EXPECT_EQ(::pipe(pipeFd), 0);
        const pid_t pid = ::fork();
        // The child leaves by _exit or the signal, not by returning, or it would go on running the
        // parent's tests. Exit code 2 means the table did not open, 3 that the change or the close
        // failed.
        if (pid == 0) {
            ::close(pipeFd[0]);
            KillAtWrite killer;
            killer.killAt = killAt;
            ScopedService<WriteObserver> installed(killer);
            Workarea wa;
            if (!wa.open(path, {exclusive, false}))
                ::_exit(2);
            killer.armed = true;
            const bool ok = c.run(wa).ok();
            killer.armed = false;
            (void)!::write(pipeFd[1], &killer.seen, sizeof killer.seen);
            ::_exit(ok && wa.close().ok() ? 0 : 3);
        }
        ::close(pipeFd[1]);
        int seen = 0;
        // A killed child sends nothing; read then returns 0 once the child is gone, because the
        // parent has closed its own write end. With that end open it would wait for ever.
        const bool reported = ::read(pipeFd[0], &seen, sizeof seen) == sizeof seen;
        ::close(pipeFd[0]);
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        EXPECT_TRUE(killed || reported);
        return seen;
    }

    std::vector<Row> stateAfter(bool readExclusive)
    {
        Workarea wa;
        EXPECT_TRUE(wa.open(work + "/items.dbf", {readExclusive, false}));
        return rowsOf(wa);
    }

    // dir comes first because base and work are built from it, and members are initialised in the
    // order they are declared.
    testsupport::TempFolder dir{"tolvane_crashunits"};
    std::string base = dir.file("base");
    std::string work = dir.file("work");
};

} // namespace

TEST_P(CrashUnitTest, AKilledWriterLeavesEveryOrderWholeAndTheChangeAllOrNothing)
{
    freshCopy();
    const std::vector<Row> before = stateAfter(true);
    ASSERT_EQ(before.size(), size_t(GetParam()));
    int rounds = 0;
    for (const Change &c : changes()) {
        for (bool exclusive : {true, false}) {
            if (!exclusive && !c.sharedToo)
                continue;
            SCOPED_TRACE(std::string(c.name) + (exclusive ? ", exclusive" : ", shared"));
            freshCopy();
            bool killed = false;
            // A run without a kill gives the number of writes to try and the rows the finished
            // change leaves. The rounds below rely on the same change to the same copy making as
            // many writes again; the check on killed fails if one makes fewer.
            const int writes = runWriter(c, exclusive, -1, killed);
            ASSERT_FALSE(killed);
            ASSERT_GT(writes, 0);
            const std::vector<Row> after = stateAfter(true);
            // If a change left the rows as they were, before and after would be equal and the
            // all-or-nothing check would prove nothing; reindex is the one meant to do so.
            ASSERT_EQ(after != before, c.changesRecords);
            for (int killAt = 1; killAt <= writes; ++killAt) {
                SCOPED_TRACE("killed before write " + std::to_string(killAt) + " of " +
                             std::to_string(writes));
                freshCopy();
                (void)runWriter(c, exclusive, killAt, killed);
                ASSERT_TRUE(killed);
                ++rounds;
                // Another station opens the table: alternately shared and
                // exclusively, so both undo what the writer left.
                Workarea wa;
                ASSERT_TRUE(wa.open(work + "/items.dbf", {killAt % 2 == 0, false}));
                // A shared append counts the blank record first (other
                // stations see it at once), then fills it in.
                std::vector<Row> blankAppended = before;
                blankAppended.push_back(Row());
                const std::vector<Row> now = rowsOf(wa);
                EXPECT_TRUE(
                    now == before || now == after ||
                    (!exclusive && std::string(c.name) == "append" && now == blankAppended));
                expectOrdersMatchRecords(wa, work + "/items.cdx");
                ASSERT_TRUE(wa.close());
                // EXPECT failures do not stop the loop, so this does, instead of repeating one
                // failure for each remaining write.
                if (HasFailure())
                    return;
            }
        }
    }
    // The loops make sixteen unkilled runs, nine exclusive and seven shared, so this asks for more
    // than three kills per run on average.
    EXPECT_GT(rounds, 50);
}

// A size has to be at least 11, since SetUp deletes records 3 and 11 and the changes use records
// 3, 5 and 7.
INSTANTIATE_TEST_SUITE_P(Sizes, CrashUnitTest, ::testing::Values(20, 700));
