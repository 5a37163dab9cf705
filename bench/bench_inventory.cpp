// The table engine on an inventory-shaped table: building the five inventory
// orders, seeking a stock code, appending with every order kept current, and
// walking the table in order.
//
// The tables are made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder) and reused by later runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "inventory_table.h"

using namespace xbase;
using namespace benchtables;
namespace fs = std::filesystem;

namespace
{

void fail(benchmark::State &state, const Status &s)
{
    state.SkipWithError(s.text().c_str());
}

// Makes (or reuses) an inventory table of `count` records with the five
// orders in its structural index. Returns the table path.
std::string inventoryTable(uint32_t count, Status &status)
{
    const std::string path = benchDir() + "/INV" + std::to_string(count) + ".DBF";
    status = makeInventoryTable(path, count);
    return path;
}

void BM_BuildFiveOrders(benchmark::State &state)
{
    Status s;
    const std::string path = inventoryTable(uint32_t(state.range(0)), s);
    if (!s)
        return fail(state, s);
    const std::string scratch = benchDir() + "/BUILD.CDX";
    long peakKb = 0;
    for (auto _ : state) {
        // The build runs in a child process so that its peak memory can be
        // read on its own.
        pid_t pid = fork();
        if (pid == 0) {
            Workarea wa;
            Status c = wa.open(path, {true, false}, false);
            if (c)
                c = wa.createOrders(scratch, kInventoryOrders, true);
            if (c)
                c = wa.close();
            _exit(c.ok() ? 0 : 1);
        }
        int status = 0;
        struct rusage ru {
        };
        wait4(pid, &status, 0, &ru);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return state.SkipWithError("the index build failed");
        peakKb = std::max(peakKb, ru.ru_maxrss);
    }
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
    fs::remove(scratch);
}

void openInventory(Workarea &wa, uint32_t count, bool exclusive, benchmark::State &state, bool &ok)
{
    ok = false;
    Status s;
    const std::string path = inventoryTable(count, s);
    if (!s)
        return fail(state, s);
    OpenOptions o;
    o.exclusive = exclusive;
    s = wa.open(path, o);
    if (!s)
        return fail(state, s);
    ok = true;
}

void BM_SeekPlu(benchmark::State &state)
{
    const uint32_t count = uint32_t(state.range(0));
    Workarea wa;
    bool ok = false;
    openInventory(wa, count, state.range(1) != 0, state, ok);
    if (!ok)
        return;
    if (Status s = wa.setOrder("PLU"); !s)
        return fail(state, s);
    std::mt19937 rng(7);
    std::vector<Value> keys;
    for (int i = 0; i < 4096; ++i)
        keys.push_back(Value::character(pluOf(1 + rng() % count)));
    size_t i = 0, misses = 0;
    for (auto _ : state) {
        bool found = false;
        if (Status s = wa.seek(keys[i++ & 4095], false, found); !s)
            return fail(state, s);
        misses += !found;
    }
    if (misses)
        state.SkipWithError("a stock code was not found");
}

void BM_AppendFiveOrders(benchmark::State &state)
{
    const uint32_t count = uint32_t(state.range(0));
    const bool exclusive = state.range(1) != 0;
    // Appends go to a copy, so that the shared tables stay as made.
    Status s;
    const std::string source = inventoryTable(count, s);
    if (!s)
        return fail(state, s);
    const std::string dir = benchDir();
    const std::string path = dir + "/APPEND.DBF";
    fs::copy_file(source, path, fs::copy_options::overwrite_existing);
    fs::copy_file(dir + "/INV" + std::to_string(count) + ".FPT", dir + "/APPEND.FPT",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(dir + "/INV" + std::to_string(count) + ".CDX", dir + "/APPEND.CDX",
                  fs::copy_options::overwrite_existing);
    // Let the copies reach the disk first, so their write-back does not
    // fall into the measurement.
    ::sync();
    Workarea wa;
    OpenOptions o;
    o.exclusive = exclusive;
    s = wa.open(path, o);
    if (!s)
        return fail(state, s);
    Table &t = wa.table();
    const int prod = t.fieldIndex("PROD"), plu = t.fieldIndex("PLU"), dept = t.fieldIndex("DEPT");
    const int supplier = t.fieldIndex("SUPPLIER"), ytd = t.fieldIndex("YTDTOTAL");
    uint32_t n = count;
    for (auto _ : state) {
        ++n;
        s = wa.appendBlank();
        if (s)
            s = t.putText(prod, "Appended item");
        if (s)
            s = t.putText(plu, pluOf(n));
        if (s)
            s = t.putText(dept, "DEPT7");
        if (s)
            s = t.putText(supplier, "Supplier 12");
        if (s)
            s = t.putNumber(ytd, 12.5);
        if (s)
            s = wa.commit();
        if (s && !exclusive)
            s = t.unlockAll();
        if (!s)
            return fail(state, s);
    }
    if (s = wa.close(); !s)
        fail(state, s);
    for (const char *ext : {".DBF", ".FPT", ".CDX"})
        fs::remove(dir + "/APPEND" + ext);
}

void BM_OrderedSkip(benchmark::State &state)
{
    const uint32_t count = uint32_t(state.range(0));
    Workarea wa;
    bool ok = false;
    openInventory(wa, count, state.range(1) != 0, state, ok);
    if (!ok)
        return;
    if (Status s = wa.setOrder(1); !s)
        return fail(state, s);
    // With deleted records hidden every step reads the record's deletion flag.
    wa.setShowDeleted(state.range(2) == 0);
    uint64_t records = 0;
    for (auto _ : state) {
        Status s = wa.goTop();
        while (s && !wa.eof()) {
            s = wa.skip(1);
            ++records;
        }
        if (!s)
            return fail(state, s);
    }
    state.SetItemsProcessed(int64_t(records));
    state.counters["ns_per_record"] = benchmark::Counter(
        double(records), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_BuildFiveOrders)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_SeekPlu)
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendFiveOrders)
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderedSkip)
    ->Args({100000, 1, 0})
    ->Args({1000000, 1, 0})
    ->Args({1000000, 1, 1})
    ->Args({1000000, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
