// The power fails at every point of a run of changes: appends, field
// changes, deletes and recalls, a reindex and a pack, opened exclusively and
// shared, with syncs between them. The disk is rebuilt as it could be then
// (tests/support/power_cut.h) and the machine starts again: the table opens,
// its orders hold exactly its records, every change is wholly there or
// wholly gone, and nothing a sync returned from is lost. A process that only
// stops keeps every change it committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/power_cut.h"
#include "support/temp_files.h"
#include "xbase/workarea.h"

using namespace xbase;
using testsupport::PowerCutDisk;

namespace
{

const std::vector<FieldDef> kFields = {
    {"NAME", 'C', 12, 0}, {"QTY", 'N', 6, 0}, {"NOTE", 'M', 10, 0}};
const std::vector<Workarea::OrderSpec> kOrders = {
    {"NAME", "UPPER(NAME)", ""}, {"QTY", "QTY", ""}, {"BIG", "NAME", "QTY > 50"}};
constexpr int kRecords = 150; // orders of two levels

class StartOfMachine : public SystemStart
{
  public:
    std::string machine() override { return "till-1"; }
    std::string boot() override { return "start-" + std::to_string(start); }
    int start = 1;
};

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

Status lockedAt(Workarea &wa, uint32_t r)
{
    Status s = wa.goTo(r);
    if (s && !wa.table().options().exclusive)
        s = wa.table().lockRecord(r);
    return s;
}

Status change(Workarea &wa, uint32_t r, const std::string &name, double qty,
              const std::string &memo)
{
    Status s = lockedAt(wa, r);
    if (s)
        s = wa.table().putText("NAME", name);
    if (s)
        s = wa.table().putNumber("QTY", qty);
    if (s)
        s = wa.table().putMemo("NOTE", memo);
    return s ? wa.commit() : s;
}

Status append(Workarea &wa, const std::string &name, double qty, const std::string &memo)
{
    const Table &t = wa.table();
    return wa.appendRecords({{{t.fieldIndex("NAME"), Value::character(name)},
                              {t.fieldIndex("QTY"), Value::numeric(qty)},
                              {t.fieldIndex("NOTE"), Value::character(memo)}}});
}

// `count` records named from `name` (with a number), appended as one change.
Status appendMany(Workarea &wa, const std::string &name, int count, double qty)
{
    const Table &t = wa.table();
    std::vector<Table::FieldValues> records;
    for (int i = 0; i < count; ++i)
        records.push_back({{t.fieldIndex("NAME"), Value::character(name + std::to_string(i))},
                           {t.fieldIndex("QTY"), Value::numeric(qty + i)},
                           {t.fieldIndex("NOTE"), Value::character(i % 2 ? "many" : "")}});
    return wa.appendRecords(records);
}

Status removeAt(Workarea &wa, uint32_t r, bool remove)
{
    Status s = lockedAt(wa, r);
    if (s)
        s = remove ? wa.deleteRecord() : wa.recall();
    return s ? wa.commit() : s;
}

// One step of a run: a change (one unit), or a sync.
struct Step {
    std::function<Status(Workarea &)> run;
    bool sync = false;
};

Step syncStep()
{
    return {[](Workarea &wa) { return wa.sync(); }, true};
}

struct ChangeRun {
    const char *name;
    bool sharedToo;
    std::vector<Step> steps;
};

const std::vector<ChangeRun> &runs()
{
    static const std::vector<ChangeRun> all = {
        {"appends",
         true,
         {{[](Workarea &wa) { return append(wa, "Zed", 70, std::string(200, 'z')); }},
          {[](Workarea &wa) { return append(wa, "Able", 12, ""); }},
          syncStep(),
          {[](Workarea &wa) { return append(wa, "Item 75b", 99, "note"); }},
          {[](Workarea &wa) { return appendMany(wa, "Many ", 3, 49); }},
          {[](Workarea &wa) {
              Status s = wa.appendBlank();
              if (s)
                  s = wa.table().putText("NAME", "Blank then");
              return s ? wa.commit() : s;
          }}}},
        {"changes",
         true,
         {{[](Workarea &wa) { return change(wa, 5, "Changed", 99, std::string(300, 'c')); }},
          {[](Workarea &wa) { return change(wa, 90, "Moved", 1, "short"); }},
          syncStep(),
          {[](Workarea &wa) { return change(wa, 5, "Again", 51, ""); }},
          {[](Workarea &wa) { return change(wa, 140, "Aardvark", 300, "a"); }}}},
        {"deletes and recalls",
         true,
         {{[](Workarea &wa) { return removeAt(wa, 7, true); }},
          {[](Workarea &wa) { return removeAt(wa, 3, false); }},
          syncStep(),
          {[](Workarea &wa) { return removeAt(wa, 8, true); }}}},
        {"reindex",
         true,
         {{[](Workarea &wa) { return change(wa, 12, "Before", 60, "x"); }},
          {[](Workarea &wa) { return wa.reindex(); }},
          {[](Workarea &wa) { return change(wa, 13, "After", 61, "y"); }}}},
        {"pack",
         false,
         {{[](Workarea &wa) { return removeAt(wa, 20, true); }},
          {[](Workarea &wa) { return change(wa, 21, "Kept", 5, "k"); }},
          {[](Workarea &wa) { return wa.pack(); }},
          {[](Workarea &wa) { return append(wa, "Late", 77, "l"); }}}},
    };
    return all;
}

class PowerCutTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ScopedService<SystemStart> machine(start);
        Workarea wa;
        ASSERT_TRUE(Table::create(path, kFields));
        ASSERT_TRUE(wa.open(path, {true, false}));
        for (int i = 1; i <= kRecords; ++i) {
            ASSERT_TRUE(append(wa, "Item " + std::to_string((i * 7) % kRecords), i * 5 % 997,
                               i % 3 ? "note " + std::to_string(i) : std::string()));
            if (i == 3 || i == 11) {
                ASSERT_TRUE(removeAt(wa, uint32_t(i), true));
            }
        }
        ASSERT_TRUE(wa.createOrders(dir.file("items.cdx"), kOrders, true));
        ASSERT_TRUE(wa.close());
        for (const char *name : {"items.dbf", "items.fpt", "items.cdx"})
            saved.push_back(testsupport::readAll(dir.file(name)));
    }

    void restore()
    {
        for (const char *name : {"items.dbf", "items.fpt", "items.cdx", "items.jnl"})
            std::remove(dir.file(name).c_str());
        const char *names[] = {"items.dbf", "items.fpt", "items.cdx"};
        for (size_t i = 0; i < 3; ++i)
            testsupport::writeAll(dir.file(names[i]), saved[i]);
    }

    // The table after a restart (the machine's, or only the program's):
    // it opens, and its orders hold exactly its records.
    std::vector<Row> reopened(bool exclusive)
    {
        Workarea wa;
        Status s = wa.open(path, {exclusive, false});
        EXPECT_TRUE(s) << s.text();
        if (!s)
            return {};
        std::vector<std::string> problems;
        s = wa.checkOrders(problems);
        EXPECT_TRUE(s) << s.text();
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
        EXPECT_EQ(wa.orderCount(), int(kOrders.size()));
        std::vector<Row> rows = rowsOf(wa);
        EXPECT_TRUE(wa.close());
        return rows;
    }

    // A power cut after each change of `disk` from `from` to `upTo` (a
    // shared opener's run, nothing synced): the table opens whole and
    // holds one of `states`.
    void expectEachCutIn(const PowerCutDisk &disk, size_t from, size_t upTo,
                         const std::vector<std::vector<Row>> &states)
    {
        for (size_t cut = from; cut <= upTo; ++cut) {
            for (auto mix : {PowerCutDisk::Mix::Flushed, PowerCutDisk::Mix::Sectors}) {
                SCOPED_TRACE("power cut after change " + std::to_string(cut) + ", mix " +
                             std::to_string(int(mix)));
                disk.rebuild(cut, mix, uint32_t(cut));
                start.start = 2;
                const std::vector<Row> now = reopened(false);
                EXPECT_TRUE(std::find(states.begin(), states.end(), now) != states.end());
                if (HasFailure())
                    return;
            }
        }
    }

    testsupport::TempFolder dir{"tolvane_powercut"};
    std::string path = dir.file("items.dbf");
    StartOfMachine start;
    std::vector<std::string> saved;
};

} // namespace

TEST_F(PowerCutTest, EveryChangeIsWhollyThereOrGoneAndNothingSyncedIsLost)
{
    ScopedService<SystemStart> machine(start);
    int cuts = 0;
    for (const ChangeRun &run : runs()) {
        for (bool exclusive : {true, false}) {
            if (!exclusive && !run.sharedToo)
                continue;
            SCOPED_TRACE(std::string(run.name) + (exclusive ? ", exclusive" : ", shared"));
            restore();
            start.start = 1;
            // The run, recorded: the rows after each change, and where each
            // unit and each sync ended.
            std::vector<std::vector<Row>> states;
            std::vector<size_t> unitEnds, syncEnds;
            std::vector<size_t> syncedUnits; // units made before each sync
            PowerCutDisk disk(dir.path());
            {
                ScopedService<DiskActivity> recording(disk);
                Workarea wa;
                ASSERT_TRUE(wa.open(path, {exclusive, false}));
                states.push_back(rowsOf(wa));
                unitEnds.push_back(disk.changes());
                for (const Step &step : run.steps) {
                    Status s = step.run(wa);
                    ASSERT_TRUE(s) << s.text();
                    if (step.sync) {
                        syncEnds.push_back(disk.changes());
                        syncedUnits.push_back(states.size() - 1);
                        continue;
                    }
                    unitEnds.push_back(disk.changes());
                    states.push_back(rowsOf(wa));
                }
                ASSERT_TRUE(wa.close()); // a close makes the work durable too
                syncEnds.push_back(disk.changes());
                syncedUnits.push_back(states.size() - 1);
            }
            const size_t total = disk.changes();
            for (size_t cut = 0; cut <= total; ++cut) {
                // The units whose sync had returned, and those made before the cut.
                size_t synced = 0, made = 0;
                for (size_t i = 0; i < syncEnds.size(); ++i)
                    if (syncEnds[i] <= cut)
                        synced = syncedUnits[i];
                for (size_t i = 0; i < unitEnds.size(); ++i)
                    if (unitEnds[i] <= cut)
                        made = i;
                for (auto mix : {PowerCutDisk::Mix::Flushed, PowerCutDisk::Mix::Sectors,
                                 PowerCutDisk::Mix::Written}) {
                    SCOPED_TRACE("power cut after change " + std::to_string(cut) + " of " +
                                 std::to_string(total) + ", mix " + std::to_string(int(mix)));
                    disk.rebuild(cut, mix, uint32_t(cut));
                    ++cuts;
                    start.start = 2;
                    const std::vector<Row> now = reopened(cut % 2 == 0);
                    bool whole = false;
                    for (size_t j = synced; j < states.size(); ++j)
                        whole = whole || now == states[j];
                    EXPECT_TRUE(whole) << "units synced " << synced;
                    if (HasFailure())
                        return;
                }
                // Only the program stopped: what it committed stays.
                SCOPED_TRACE("process ended after change " + std::to_string(cut));
                disk.rebuild(cut, PowerCutDisk::Mix::Written, 0);
                start.start = 1;
                const std::vector<Row> now = reopened(cut % 2 == 1);
                // Shared, a blank append is counted (and seen by others) first.
                const bool blankAdded =
                    !exclusive && now.size() == states[made].size() + 1 &&
                    std::equal(states[made].begin(), states[made].end(), now.begin()) &&
                    now.back().qty == 0 && now.back().memo.empty() &&
                    now.back().name.find_first_not_of(' ') == std::string::npos;
                EXPECT_TRUE(now == states[made] ||
                            (made + 1 < states.size() && now == states[made + 1]) || blankAdded);
                if (HasFailure())
                    return;
            }
        }
    }
    EXPECT_GT(cuts, 300);
}

// Commits between two syncs share their flushes. Exclusive, the units'
// writes wait for the sync, and no commit flushes anything; the sync writes
// three small parts of the journal through to the disk (the first images of
// what it is about to write, the header that points to them, the new start)
// and flushes each file once. Shared, a unit that overwrites only
// bytes the journal holds already, or appends, needs no flush, and no
// commit takes more than one.
TEST_F(PowerCutTest, CommitsFlushTheJournalOnlyForBytesItDoesNotHoldYet)
{
    ScopedService<SystemStart> machine(start);
    const std::string journal = Journal::pathFor(path);
    for (bool exclusive : {true, false}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "shared");
        restore();
        PowerCutDisk disk(dir.path());
        ScopedService<DiskActivity> recording(disk);
        Workarea wa;
        ASSERT_TRUE(wa.open(path, {exclusive, false}));
        // The same record changed again and again.
        size_t from = disk.changes();
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(change(wa, 40, "Same", 5, "same"));
        EXPECT_EQ(disk.flushesOf(journal, from, disk.changes()), exclusive ? 0 : 1);
        from = disk.changes();
        ASSERT_TRUE(wa.sync());
        if (exclusive) {
            EXPECT_EQ(disk.flushesOf(journal, from, disk.changes()), 3);
            EXPECT_EQ(disk.flushesOf(path, from, disk.changes()), 1);
        }
        // Appends with rising keys; the first after a sync flushes once.
        from = disk.changes();
        for (int i = 0; i < 20; ++i) {
            const size_t before = disk.changes();
            ASSERT_TRUE(append(wa, "Zz " + std::to_string(100 + i), 900, ""));
            EXPECT_LE(disk.flushesOf(journal, before, disk.changes()), exclusive ? 0 : 1);
        }
        EXPECT_LE(disk.flushesOf(journal, from, disk.changes()), exclusive ? 0 : 3);
        // Many records appended as one change flush as one append does.
        from = disk.changes();
        ASSERT_TRUE(appendMany(wa, "Zz many ", 50, 700));
        EXPECT_LE(disk.flushesOf(journal, from, disk.changes()), exclusive ? 0 : 1);
        EXPECT_LE(disk.flushesOf(path, from, disk.changes()), 0);
        // A sync with nothing committed since flushes nothing.
        ASSERT_TRUE(wa.sync());
        from = disk.changes();
        ASSERT_TRUE(wa.sync());
        EXPECT_EQ(disk.changes(), from);
        ASSERT_TRUE(wa.close());
    }
}

// Shared appends of two stations in turn whose keys land all over orders
// several extents of the journal's images long: a unit flushes only when it
// first touches an extent, and a power cut at any write of the first units
// leaves each of them wholly there or gone.
TEST_F(PowerCutTest, SharedAppendsWithScatteredKeysShareTheirFlushes)
{
    ScopedService<SystemStart> machine(start);
    restore();
    const std::string journal = Journal::pathFor(path);
    auto scattered = [](int n) {
        return "K" + std::to_string(uint64_t(n) * 982451653u % 1000000007u);
    };
    {
        Workarea wa;
        ASSERT_TRUE(wa.open(path, {true, false}));
        std::vector<Table::FieldValues> records;
        for (int i = 0; i < 8000; ++i)
            records.push_back({{wa.table().fieldIndex("NAME"), Value::character(scattered(i))},
                               {wa.table().fieldIndex("QTY"), Value::numeric(i * 37 % 9973)}});
        ASSERT_TRUE(wa.appendRecords(records));
        ASSERT_TRUE(wa.close());
    }
    ASSERT_GT(testsupport::readAll(dir.file("items.cdx")).size(), 4u << 16);
    constexpr int kAppends = 200, kCutUnits = 6;
    PowerCutDisk disk(dir.path());
    std::vector<std::vector<Row>> states;
    std::vector<size_t> unitEnds;
    {
        ScopedService<DiskActivity> recording(disk);
        Workarea stations[2];
        for (Workarea &wa : stations)
            ASSERT_TRUE(wa.open(path, {false, false}));
        const size_t from = disk.changes();
        for (int i = 0; i < kAppends; ++i) {
            Workarea &wa = stations[i % 2];
            if (i <= kCutUnits)
                states.push_back(rowsOf(wa));
            unitEnds.push_back(disk.changes());
            ASSERT_TRUE(append(wa, scattered(100000 + i), i * 53 % 997, ""));
            ASSERT_TRUE(wa.table().unlockAll());
        }
        EXPECT_LE(disk.flushesOf(journal, from, disk.changes()), kAppends / 20);
        for (Workarea &wa : stations)
            ASSERT_TRUE(wa.close());
    }
    expectEachCutIn(disk, unitEnds[0], unitEnds[kCutUnits], states);
}

// A durable shared commit (a commit and a sync) flushes the journal and
// nothing else: the sync makes every unit since the checkpoint durable
// through the frames the journal holds; a unit that writes bytes the journal
// holds no image of yet flushes those first. A power cut after the sync
// keeps the commit; the close writes the files through.
TEST_F(PowerCutTest, ADurableCommitFlushesOnlyTheJournal)
{
    ScopedService<SystemStart> machine(start);
    restore();
    const std::string journal = Journal::pathFor(path);
    start.start = 1;
    PowerCutDisk disk(dir.path());
    std::vector<size_t> synced;
    std::vector<std::vector<Row>> states;
    {
        ScopedService<DiskActivity> recording(disk);
        Workarea wa;
        ASSERT_TRUE(wa.open(path, {false, false}));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("commit " + std::to_string(i));
            const size_t from = disk.changes();
            ASSERT_TRUE(append(wa, "Synced " + std::to_string(i), 10 + i, ""));
            ASSERT_TRUE(wa.table().unlockAll());
            const size_t made = disk.changes();
            ASSERT_TRUE(wa.sync());
            const size_t to = disk.changes();
            EXPECT_EQ(disk.flushesOf(journal, made, to), 1);
            EXPECT_LE(disk.flushesOf(journal, from, to), 2);
            for (const std::string &file : {path, dir.file("items.cdx"), dir.file("items.fpt")})
                EXPECT_EQ(disk.flushesOf(file, from, to), 0) << file;
            synced.push_back(to);
            states.push_back(rowsOf(wa));
        }
        ASSERT_TRUE(wa.close());
    }
    for (size_t i = 0; i < synced.size(); ++i)
        for (auto mix : {PowerCutDisk::Mix::Flushed, PowerCutDisk::Mix::Sectors}) {
            SCOPED_TRACE("power cut after sync " + std::to_string(i));
            disk.rebuild(synced[i], mix, uint32_t(i));
            start.start = 2;
            EXPECT_EQ(reopened(false), states[i]);
        }
}

// Records about to be changed, imaged ahead in one flush: each change is
// still a unit of its own and flushes nothing, and a power cut at any write
// leaves each wholly there or gone.
TEST_F(PowerCutTest, RecordsImagedAheadChangeWithoutAFlushEach)
{
    ScopedService<SystemStart> machine(start);
    restore();
    const std::string journal = Journal::pathFor(path);
    constexpr int kChanges = 20, kCutUnits = 4;
    PowerCutDisk disk(dir.path());
    std::vector<std::vector<Row>> states;
    std::vector<size_t> unitEnds;
    size_t from = 0;
    {
        ScopedService<DiskActivity> recording(disk);
        Workarea wa;
        ASSERT_TRUE(wa.open(path, {false, false}));
        states.push_back(rowsOf(wa));
        ASSERT_TRUE(change(wa, 1, "First", 1, "f")); // the opener's first unit
        auto setQty = [&](uint32_t r, double qty) {
            Status s = lockedAt(wa, r);
            if (s)
                s = wa.table().putNumber("QTY", qty);
            if (s)
                s = wa.commit();
            if (s)
                s = wa.table().unlockAll();
            return s;
        };
        std::vector<uint32_t> recnos;
        for (int i = 0; i < kChanges; ++i)
            recnos.push_back(uint32_t(5 + i * 7));
        states.push_back(rowsOf(wa));
        from = disk.changes();
        ASSERT_TRUE(wa.table().imageAhead(recnos));
        for (int i = 0; i < kChanges; ++i) {
            unitEnds.push_back(disk.changes());
            ASSERT_TRUE(setQty(recnos[size_t(i)], 500 + i));
            if (i < kCutUnits)
                states.push_back(rowsOf(wa));
        }
        // The images ahead, and the extent of the index the changes touch.
        EXPECT_LE(disk.flushesOf(journal, from, disk.changes()), 2);
        EXPECT_EQ(disk.flushesOf(path, from, disk.changes()), 0);
        ASSERT_TRUE(wa.close());
    }
    expectEachCutIn(disk, from, unitEnds[kCutUnits], states);
}

namespace
{

// The file at `path` after a power cut after change `cut` of `disk`, once the
// machine has started again and the file's journal has put it back.
std::string afterPowerCut(const PowerCutDisk &disk, size_t cut, PowerCutDisk::Mix mix,
                          StartOfMachine &start, const std::string &path)
{
    disk.rebuild(cut, mix, uint32_t(cut));
    start.start = 2;
    Journal journal;
    journal.setPath(Journal::pathFor(path));
    bool done = false;
    Status s = journal.recover(done);
    EXPECT_TRUE(s) << s.text();
    (void)journal.close(false);
    return testsupport::readAll(path);
}

// A file's bytes that differ from page to page, so that a page put back in
// the wrong place shows.
std::string patternedBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 511) % 26);
    return bytes;
}

} // namespace

// Exclusive units that overwrite more than one block of first images holds:
// the checkpoint writes its images in several blocks before the header
// points to them. The power fails at every change of the checkpoint, and
// the file is put back whole: as it was, or as one of the units left it.
TEST(PowerCutCheckpointTest, ImagesInSeveralBlocksPutTheFileBackWhole)
{
    StartOfMachine start;
    ScopedService<SystemStart> machine(start);
    testsupport::TempFolder dir{"tolvane_powercut_blocks"};
    const std::string path = dir.file("data.bin");
    constexpr size_t kSize = size_t(6) << 20; // more than one block of images
    std::vector<std::string> states = {patternedBytes(kSize)};
    testsupport::writeAll(path, states[0]);
    PowerCutDisk disk(dir.path());
    size_t checkpointFrom = 0;
    {
        ScopedService<DiskActivity> recording(disk);
        File file;
        ASSERT_TRUE(file.open(path, File::Access::ReadWrite));
        Journal journal;
        journal.setPath(Journal::pathFor(path));
        // Three units, each over a third of the file, and one across them.
        const std::vector<std::pair<size_t, char>> units = {
            {0, 'X'}, {kSize / 3, 'Y'}, {2 * kSize / 3, 'Z'}, {kSize / 4, 'W'}};
        for (const auto &[at, fill] : units) {
            std::string next = states.back();
            const size_t n = std::min(kSize / 3, kSize - at);
            journal.begin();
            for (size_t page = 0; page < n; page += 4096) {
                const std::string bytes(std::min<size_t>(4096, n - page), fill);
                journal.write(file, at + page, bytes);
                next.replace(at + page, bytes.size(), bytes);
            }
            ASSERT_TRUE(journal.commit());
            states.push_back(std::move(next));
        }
        ASSERT_TRUE(journal.holdsWrites());
        checkpointFrom = disk.changes();
        ASSERT_TRUE(journal.checkpoint());
        EXPECT_FALSE(journal.holdsWrites());
        // The blocks were written through, then the header, apart.
        EXPECT_GE(disk.flushesOf(journal.path(), checkpointFrom, disk.changes()), 3);
        EXPECT_EQ(testsupport::readAll(path), states.back());
    }
    const size_t total = disk.changes();
    for (size_t cut = checkpointFrom; cut <= total; ++cut)
        for (auto mix :
             {PowerCutDisk::Mix::Flushed, PowerCutDisk::Mix::Sectors, PowerCutDisk::Mix::Written}) {
            SCOPED_TRACE("power cut after change " + std::to_string(cut) + " of " +
                         std::to_string(total) + ", mix " + std::to_string(int(mix)));
            const std::string now = afterPowerCut(disk, cut, mix, start, path);
            EXPECT_TRUE(std::find(states.begin(), states.end(), now) != states.end());
            if (HasFailure())
                return;
            start.start = 1;
        }
}

// Two stations make shared units in turn, each overwriting a few pages spread
// over an index file many extents long: the images grow with what the
// journal holds, so the units flush only a few times from the first one on,
// and some write their images in several blocks. The power fails at every
// change of the first units and of a sync among them: the file goes back to
// what it held at the start, or, once the sync has returned, to what the
// sync saw.
TEST(PowerCutCheckpointTest, SharedImagesOfAWholeIndexPutTheFileBack)
{
    StartOfMachine start;
    ScopedService<SystemStart> machine(start);
    testsupport::TempFolder dir{"tolvane_powercut_shared_blocks"};
    const std::string path = dir.file("data.cdx");
    constexpr size_t kSize = size_t(6) << 20; // more than one block of images
    constexpr int kUnits = 120, kCutUnits = 4, kSyncAfter = 3;
    std::string now = patternedBytes(kSize);
    testsupport::writeAll(path, now);
    const std::string first = now;
    std::string synced;
    PowerCutDisk disk(dir.path());
    size_t cutsEnd = 0, syncedAt = 0;
    {
        ScopedService<DiskActivity> recording(disk);
        File files[2];
        Journal journals[2];
        for (int s = 0; s < 2; ++s) {
            ASSERT_TRUE(files[s].open(path, File::Access::ReadWrite));
            journals[s].setPath(Journal::pathFor(path));
            journals[s].setCommitLock(&files[s], 0x7FFFFFF0u, 1);
        }
        const size_t from = disk.changes();
        for (int u = 0; u < kUnits; ++u) {
            File &file = files[u % 2];
            Journal &journal = journals[u % 2];
            journal.begin();
            journal.markIndex(file);
            for (uint64_t p = 0; p < 5; ++p) {
                const uint64_t page = 1 + (uint64_t(u) * 5 + p) * 2654435761u % (kSize / 512 - 1);
                const std::string bytes(512, char('A' + (u + p) % 26));
                journal.write(file, page * 512, bytes);
                now.replace(page * 512, 512, bytes);
            }
            ASSERT_TRUE(journal.commit());
            if (u == kSyncAfter) {
                ASSERT_TRUE(journal.markSynced({&file}));
                syncedAt = disk.changes();
                synced = now;
            }
            if (u == kCutUnits)
                cutsEnd = disk.changes();
        }
        EXPECT_LE(disk.flushesOf(Journal::pathFor(path), from, disk.changes()), kUnits / 20);
        EXPECT_EQ(testsupport::readAll(path), now);
    }
    for (size_t cut = 0; cut <= cutsEnd; ++cut)
        for (auto mix : {PowerCutDisk::Mix::Flushed, PowerCutDisk::Mix::Sectors}) {
            SCOPED_TRACE("power cut after change " + std::to_string(cut) + ", mix " +
                         std::to_string(int(mix)));
            // Recovery moves the index's change counter (bytes 8 to 11, in a
            // page no unit writes) on.
            std::string back = afterPowerCut(disk, cut, mix, start, path);
            ASSERT_EQ(back.size(), kSize);
            back.replace(8, 4, first, 8, 4);
            if (cut >= syncedAt)
                EXPECT_TRUE(back == synced);
            else
                EXPECT_TRUE(back == first || back == synced);
            if (HasFailure())
                return;
            start.start = 1;
        }
}
