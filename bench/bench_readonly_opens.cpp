// A reader's open of a 100,000-record table with its two orders (read-only,
// shared, as a report or another station's find opens it) and its close, on
// a clean table as a store meets it most:
//  - no journal beside it (nobody has the table open);
//  - the journal of another opener beside it, its last unit finished (a
//    station that wrote keeps the table open);
//  - as that, with the table's commit lock held by another opener all the
//    while (a station appending, or settling what a stopped one left).
// An open that finds no unit left unfinished reads no lock and waits for
// none: each case costs the same as the first, however long the lock stays
// busy.
//
// The table is made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench-readers") and reused.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "xbase/file.h"
#include "xbase/workarea.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace
{

constexpr uint32_t kRecords = 100000;
// The table's commit lock: the byte other xBase programs take to append.
constexpr uint64_t kCommitLock = 0x7FFFFFFE;

std::string benchDir()
{
    const char *env = std::getenv("TOLVANE_BENCH_DIR");
    fs::path dir =
        env && *env ? fs::path(env) : fs::temp_directory_path() / "tolvane-bench-readers";
    fs::create_directories(dir);
    return dir.string();
}

std::string tablePath()
{
    return benchDir() + "/ITEMS.DBF";
}

void fail(benchmark::State &state, const Status &s)
{
    state.SkipWithError(s.text().c_str());
}

// The table, made unless it is there whole.
Status prepared()
{
    {
        Workarea probe;
        if (probe.open(tablePath(), {false, true}) && probe.table().recordCount() == kRecords &&
            probe.orderCount() == 2)
            return probe.close();
    }
    fs::remove(tablePath());
    fs::remove(benchDir() + "/ITEMS.CDX");
    Status s = Table::create(tablePath(), {{"PLU", 'C', 12, 0}, {"QTY", 'N', 8, 0}});
    Workarea wa;
    if (s)
        s = wa.open(tablePath(), {true, false}, false);
    std::vector<Table::FieldValues> records;
    for (uint32_t r = 1; s && r <= kRecords; ++r) {
        records.push_back({{0, Value::character("P" + std::to_string(r * 7919u % 1000003u))},
                           {1, Value::numeric(r % 500)}});
        if (records.size() == 10000 || r == kRecords) {
            s = wa.appendRecords(records);
            records.clear();
        }
    }
    if (s)
        s = wa.createOrders(benchDir() + "/ITEMS.CDX",
                            {{"PLU", "UPPER(PLU)", ""}, {"QTY", "QTY", ""}}, true);
    if (s)
        s = wa.close();
    return s;
}

// Arguments: journal (1: another opener that made a unit keeps the table
// open), locked (1: and holds the commit lock).
void BM_ReadOnlyOpenOfACleanTable(benchmark::State &state)
{
    Status s = prepared();
    if (!s)
        return fail(state, s);
    const bool journal = state.range(0) != 0, locked = state.range(1) != 0;
    Workarea writer;
    File holder;
    if (journal) {
        s = writer.open(tablePath(), {false, false});
        if (s)
            s = writer.table().lockRecord(1);
        if (s)
            s = writer.table().putNumber("QTY", 7);
        if (s)
            s = writer.commit();
        if (s)
            s = writer.table().unlockAll();
        if (s && !fileExists(benchDir() + "/ITEMS.JNL"))
            s = Status::error(ErrorCode::NotFound, "the writer left no journal");
    }
    if (s && locked) {
        s = holder.open(tablePath(), File::Access::ReadWrite);
        if (s)
            s = holder.tryLock(kCommitLock, 1, File::LockKind::Exclusive);
    }
    if (!s)
        return fail(state, s);
    for (auto _ : state) {
        Workarea reader;
        s = reader.open(tablePath(), {false, true});
        if (s && reader.table().recordCount() != kRecords)
            s = Status::error(ErrorCode::Corrupt, "the table lost records");
        if (s)
            s = reader.close();
        if (!s)
            return fail(state, s);
    }
    if (locked)
        (void)holder.unlock(kCommitLock, 1);
    holder.close();
    (void)writer.close();
}

} // namespace

BENCHMARK(BM_ReadOnlyOpenOfACleanTable)
    ->ArgNames({"journal", "locked"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(200);

BENCHMARK_MAIN();
