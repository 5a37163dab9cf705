// Committing appends on an inventory table of 100,000 items with its five
// orders, as a store's programs do:
//  - 100,000 appends, each committed, opened exclusively and shared, and the
//    close that ends them (which makes them durable);
//  - 2,000 appends, each committed and then made durable with a sync.
// Each counter "flushes_per_append" counts the engine's fdatasync and fsync
// calls (this program puts its own in front of the system's), so that the
// flushes a commit costs show beside its time.
//
// The program builds against older engines of the same interface, so that
// one run on one machine can compare two versions. The base table is made
// once under $TOLVANE_BENCH_DIR (default: the system's temporary folder +
// "/tolvane-bench-commits") and copied afresh for every case.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "tables/layouts.h"
#include "xbase/workarea.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace
{
std::atomic<long> flushes{0};
} // namespace

// The engine's flushes, counted on their way to the system.
extern "C" int fdatasync(int fd)
{
    ++flushes;
    return int(::syscall(SYS_fdatasync, fd));
}
extern "C" int fsync(int fd)
{
    ++flushes;
    return int(::syscall(SYS_fsync, fd));
}

namespace
{

constexpr uint32_t kBaseItems = 100000;
constexpr int kAppends = 100000;
constexpr int kSyncedAppends = 2000;

const std::vector<Workarea::OrderSpec> kOrders = {
    {"INV", "UPPER(PROD)", ""},
    {"PLU", "UPPER(PLU)", ""},
    {"DEPT", "UPPER(DEPT)+UPPER(PLU)", ""},
    {"SUPPLIER", "UPPER(SUPPLIER)+UPPER(PLU)", ""},
    {"YTDTOTAL", "YTDTOTAL", ""},
};

std::string benchDir()
{
    const char *env = std::getenv("TOLVANE_BENCH_DIR");
    fs::path dir = env && *env ? fs::path(env) / "commits"
                               : fs::temp_directory_path() / "tolvane-bench-commits";
    fs::create_directories(dir);
    return dir.string();
}

std::string pluOf(uint32_t n)
{
    return "P" + std::to_string(n * 7919u % 10000019u);
}

Status fill(Table &t, uint32_t n, std::mt19937 &rng)
{
    static const char *words[] = {"Widget", "gadget",  "Bolt",  "nut",  "Screw", "washer",
                                  "Hinge",  "bracket", "Cable", "plug", "Lamp",  "switch"};
    const std::string p = std::string(words[rng() % 12]) + " " + words[rng() % 12] + " " +
                          std::to_string(rng() % 100000);
    Status s = t.putText("PROD", p);
    if (s)
        s = t.putText("PLU", pluOf(n));
    if (s)
        s = t.putText("DEPT", "DEPT" + std::to_string(rng() % 40));
    if (s)
        s = t.putText("SUPPLIER", "Supplier " + std::to_string(rng() % 300));
    if (s)
        s = t.putNumber("YTDTOTAL", double(rng() % 10000000) / 100.0);
    return s;
}

// The base table with its orders, made when it is not complete.
Status prepareBase()
{
    const std::string base = benchDir() + "/BASE.DBF";
    {
        Table probe;
        if (probe.open(base, {true, true}).ok() && probe.recordCount() == kBaseItems &&
            fs::exists(benchDir() + "/BASE.CDX"))
            return {};
    }
    fs::remove(benchDir() + "/BASE.CDX");
    Status s = Table::create(base, layoutFieldDefs(QStringLiteral("INV")));
    Workarea wa;
    if (s)
        s = wa.open(base, {true, false}, false);
    std::mt19937 rng(42);
    for (uint32_t i = 1; s && i <= kBaseItems; ++i) {
        s = wa.appendBlank();
        if (s)
            s = fill(wa.table(), i, rng);
    }
    if (s)
        s = wa.createOrders(benchDir() + "/BASE.CDX", kOrders, true);
    if (s)
        s = wa.close();
    return s;
}

// A fresh copy of the base table to append to.
std::string freshCopy()
{
    const std::string dir = benchDir();
    for (const char *ext : {".DBF", ".FPT", ".CDX"}) {
        fs::remove(dir + "/WORK" + ext);
        if (fs::exists(dir + "/BASE" + ext))
            fs::copy_file(dir + "/BASE" + ext, dir + "/WORK" + ext);
    }
    fs::remove(dir + "/WORK.JNL");
    ::sync(); // the copy reaches the disk outside the measurement
    return dir + "/WORK.DBF";
}

// One item appended with its values as one unit and committed; shared, its
// lock is let go as the register does.
Status appendOne(Workarea &wa, uint32_t n, bool exclusive)
{
    Table &t = wa.table();
    const Table::FieldValues values = {
        {t.fieldIndex("PROD"), Value::character("Appended item " + std::to_string(n))},
        {t.fieldIndex("PLU"), Value::character(pluOf(n))},
        {t.fieldIndex("DEPT"), Value::character("DEPT7")},
        {t.fieldIndex("SUPPLIER"), Value::character("Supplier 12")},
        {t.fieldIndex("YTDTOTAL"), Value::numeric(12.5)},
    };
    Status s = wa.appendRecords({values});
    if (s)
        s = wa.commit();
    if (s && !exclusive)
        s = t.unlockAll();
    return s;
}

void fail(benchmark::State &state, const Status &s)
{
    state.SkipWithError(s.text().c_str());
}

// 100,000 appends, each committed; then the close.
void BM_AppendsEachCommitted(benchmark::State &state)
{
    const bool exclusive = state.range(0) != 0;
    if (Status s = prepareBase(); !s)
        return fail(state, s);
    using Clock = std::chrono::steady_clock;
    double closeSeconds = 0;
    long appendFlushes = 0, closeFlushes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = freshCopy();
        Workarea wa;
        Status s = wa.open(path, {exclusive, false});
        state.ResumeTiming();
        const long f0 = flushes;
        for (int i = 1; s && i <= kAppends; ++i)
            s = appendOne(wa, kBaseItems + uint32_t(i), exclusive);
        const long f1 = flushes;
        const auto t0 = Clock::now();
        if (s)
            s = wa.close();
        closeSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        appendFlushes += f1 - f0;
        closeFlushes += flushes - f1;
        if (!s)
            return fail(state, s);
    }
    const double n = double(state.iterations());
    state.counters["us_per_append"] = benchmark::Counter(
        double(kAppends) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["flushes_per_append"] = double(appendFlushes) / (double(kAppends) * n);
    state.counters["close_ms"] = closeSeconds * 1e3 / n;
    state.counters["close_flushes"] = double(closeFlushes) / n;
}

// Appends each committed and made durable at once.
void BM_AppendsEachSynced(benchmark::State &state)
{
    const bool exclusive = state.range(0) != 0;
    if (Status s = prepareBase(); !s)
        return fail(state, s);
    long syncFlushes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = freshCopy();
        Workarea wa;
        Status s = wa.open(path, {exclusive, false});
        state.ResumeTiming();
        const long f0 = flushes;
        for (int i = 1; s && i <= kSyncedAppends; ++i) {
            s = appendOne(wa, kBaseItems + uint32_t(i), exclusive);
            if (s)
                s = wa.sync();
        }
        syncFlushes += flushes - f0;
        state.PauseTiming();
        if (s)
            s = wa.close();
        state.ResumeTiming();
        if (!s)
            return fail(state, s);
    }
    const double n = double(state.iterations());
    state.counters["us_per_append"] = benchmark::Counter(
        double(kSyncedAppends) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["flushes_per_append"] = double(syncFlushes) / (double(kSyncedAppends) * n);
}

} // namespace

BENCHMARK(BM_AppendsEachCommitted)
    ->ArgName("exclusive")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_AppendsEachSynced)
    ->ArgName("exclusive")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
