// Appends to a shared inventory table of 1,000,000 records with its five
// orders, ours beside another xBase program's (data/peer/xbase-append, see
// its README), each on its own copy of the same table:
//  - 100,000 appends, each committed and let go, as a register does;
//  - 5,000 appends, each committed and made durable at once (a sync after
//    every record; the other program's hard commit);
//  - 100,000 appends to the table opened exclusively, none committed on its
//    own (as the bulk appenders do); closing the table at the end counts.
// Record n gets the values the other program gives it, so that both spread
// their keys over the orders alike. Every run is a process of its own: its
// processor time (user + system), its peak memory and, for ours, the flushes
// counted through the file layer's disk-activity service.
//
// The base table is made once under $TOLVANE_BENCH_DIR (default: the
// system's temporary folder + "/tolvane-bench") in "shared-appends" and
// copied afresh for every run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench_run.h"
#include "xbase/file.h"
#include "xbase/service.h"
#include "xbase/workarea.h"

extern char **environ;

using namespace xbase;
namespace fs = std::filesystem;

namespace
{

constexpr uint32_t kRecords = 1000000;
constexpr int kAppends = 100000;
constexpr int kDurableAppends = 5000;
const char *const kPeer = "/work/shared/fixtures/peer/xbase-append";

const std::vector<FieldDef> kFields = {
    {"PROD", 'C', 30, 0},     {"PLU", 'C', 16, 0},      {"DEPT", 'C', 15, 0},
    {"SUPPLIER", 'C', 30, 0}, {"YTDTOTAL", 'N', 11, 2}, {"UNITPRICE1", 'N', 10, 2},
    {"ONHAND", 'N', 10, 2},
};
const std::vector<Workarea::OrderSpec> kOrders = {
    {"POSINV", "UPPER(PROD)", ""},          {"PLU", "UPPER(PLU)", ""},
    {"DEPT", "UPPER(DEPT)+UPPER(PLU)", ""}, {"SUPPLIER", "UPPER(SUPPLIER)+UPPER(PLU)", ""},
    {"YTDTOTAL", "YTDTOTAL", ""},
};

std::string benchDir()
{
    return benchFolder("shared-appends").chopped(1).toStdString();
}

// Record n's values, as the other program computes them.
Table::FieldValues valuesOf(const Table &t, uint64_t n)
{
    static const char *adj[] = {"Red",     "blue",  "Large",   "small", "Organic", "fresh",
                                "Deluxe",  "mini",  "Classic", "new",   "Green",   "dark",
                                "Premium", "light", "Steel",   "wooden"};
    static const char *noun[] = {"Widget", "gadget",   "Bolt",    "nut",    "Screw",
                                 "washer", "Hinge",    "bracket", "Cable",  "plug",
                                 "Lamp",   "switch",   "Coffee",  "tea",    "Candle",
                                 "soap",   "Notebook", "pen",     "Bottle", "jar"};
    static const char *dept[] = {"Hardware", "grocery",    "Garden",   "Kitchen", "toys",
                                 "Paint",    "Electrical", "plumbing", "Office",  "Pets"};
    static const char *sup[] = {"Acme Wholesale", "northwind traders", "Globex Supply",
                                "Initech",        "Umbrella Dist",     "Hooli Goods",
                                "Stark Parts",    "wayne imports",     "Tyrell Co",
                                "Cyberdyne",      "Soylent Foods",     "Vandelay Ind"};
    char plu[16];
    std::snprintf(plu, sizeof plu, "%012llu",
                  static_cast<unsigned long long>(n * 982451653ull % 1000000000000ull));
    const std::string prod = std::string(adj[n % 16]) + " " + noun[n / 16 % 20] + " " +
                             std::to_string(n * 7919 % 100000);
    return {
        {t.fieldIndex("PROD"), Value::character(prod)},
        {t.fieldIndex("PLU"), Value::character(plu)},
        {t.fieldIndex("DEPT"),
         Value::character(std::string(dept[n * 13 % 10]) + " " + std::to_string(n * 7 % 4 + 1))},
        {t.fieldIndex("SUPPLIER"),
         Value::character(std::string(sup[n * 17 % 12]) + " " + std::to_string(n * 29 % 25 + 1))},
        {t.fieldIndex("YTDTOTAL"), Value::numeric(double(n * 104729 % 10000000) / 100.0)},
        {t.fieldIndex("UNITPRICE1"), Value::numeric(double(n * 31 % 50000) / 100.0)},
        {t.fieldIndex("ONHAND"), Value::numeric(double(n * 3 % 500))},
    };
}

Status prepareBase()
{
    const std::string base = benchDir() + "/BASE.DBF";
    {
        Table probe;
        if (probe.open(base, {true, true}).ok() && probe.recordCount() == kRecords &&
            fs::exists(benchDir() + "/BASE.CDX"))
            return {};
    }
    fs::remove(benchDir() + "/BASE.CDX");
    Status s = Table::create(base, kFields);
    Workarea wa;
    if (s)
        s = wa.open(base, {true, false}, false);
    for (uint32_t n = 1; s && n <= kRecords; ++n)
        s = wa.table().appendRecord(valuesOf(wa.table(), n));
    if (s)
        s = wa.createOrders(benchDir() + "/BASE.CDX", kOrders, true);
    if (s)
        s = wa.close();
    return s;
}

// A fresh copy of the base table, on the disk before the run starts.
std::string freshCopy()
{
    const std::string dir = benchDir();
    for (const char *ext : {".DBF", ".CDX"}) {
        fs::remove(dir + "/POSINV" + ext);
        fs::copy_file(dir + "/BASE" + ext, dir + "/POSINV" + ext);
    }
    fs::remove(dir + "/POSINV.JNL");
    ::sync();
    return dir + "/POSINV.DBF";
}

// Counts the flushes the engine makes (whole files and ranges written through).
class FlushCounter : public DiskActivity
{
  public:
    void written(int, const std::string &, uint64_t, std::string_view) override {}
    void resized(int, const std::string &, uint64_t) override {}
    void flushed(int, const std::string &) override { ++flushes; }
    void flushedRange(int, const std::string &, uint64_t, uint64_t) override { ++flushes; }
    void renamed(const std::string &, const std::string &) override {}
    void removed(const std::string &) override {}
    long flushes = 0;
};

struct Figures {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakMb = 0;
    long flushes = -1; // unknown
};

double secondsOf(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// Waits for the child `pid` started at `t0` and fills in what the system says of it.
bool finish(pid_t pid, std::chrono::steady_clock::time_point t0, Figures &out)
{
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return false;
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    out.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    out.peakMb = double(usage.ru_maxrss) / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

enum class Mode { Shared, Durable, Exclusive };

// Our appends in a child process.
bool runOurs(const std::string &path, int count, Mode mode, Figures &out)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        FlushCounter counter;
        ScopedService<DiskActivity> counting(counter);
        const bool exclusive = mode == Mode::Exclusive;
        Workarea wa;
        Status s = wa.open(path, {exclusive, false});
        for (int i = 0; s && i < count; ++i) {
            s = wa.appendRecord(valuesOf(wa.table(), uint64_t(wa.table().recordCount()) + 1));
            if (exclusive)
                continue;
            if (s)
                s = wa.commit();
            if (s)
                s = wa.table().unlockAll();
            if (s && mode == Mode::Durable)
                s = wa.sync();
        }
        if (s)
            s = wa.close();
        if (!s)
            std::fprintf(stderr, "%s\n", s.text().c_str());
        (void)!::write(pipeFds[1], &counter.flushes, sizeof counter.flushes);
        ::_exit(s ? 0 : 1);
    }
    ::close(pipeFds[1]);
    long flushes = -1;
    if (::read(pipeFds[0], &flushes, sizeof flushes) != ssize_t(sizeof flushes))
        flushes = -1;
    ::close(pipeFds[0]);
    out.flushes = flushes;
    return pid > 0 && finish(pid, t0, out);
}

bool runPeer(const std::string &path, int count, Mode mode, Figures &out)
{
    const std::string countText = std::to_string(count);
    std::vector<char *> argv = {const_cast<char *>(kPeer), const_cast<char *>(path.c_str()),
                                const_cast<char *>(countText.c_str()),
                                const_cast<char *>(mode == Mode::Exclusive ? "excl" : "shared")};
    if (mode == Mode::Durable)
        argv.push_back(const_cast<char *>("hard"));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, kPeer, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 && finish(pid, t0, out);
}

void report(benchmark::State &state, const Figures &f, int count)
{
    state.SetIterationTime(f.wallSeconds);
    state.counters["cpu_s"] = f.cpuSeconds;
    state.counters["cpu_us_per_append"] = f.cpuSeconds * 1e6 / count;
    state.counters["peak_MB"] = f.peakMb;
    if (f.flushes >= 0)
        state.counters["flushes_per_commit"] = double(f.flushes) / count;
}

// range(0): 1 ours, 0 the other program; range(1): 1 durable commits;
// range(2): 1 the table opened exclusively.
void BM_SharedAppends(benchmark::State &state)
{
    const bool ours = state.range(0) != 0, durable = state.range(1) != 0;
    const Mode mode = state.range(2) != 0 ? Mode::Exclusive
                      : durable           ? Mode::Durable
                                          : Mode::Shared;
    const int count = mode == Mode::Durable ? kDurableAppends : kAppends;
    if (Status s = prepareBase(); !s) {
        state.SkipWithError(s.text().c_str());
        return;
    }
    if (!ours && !fs::exists(kPeer)) {
        state.SkipWithError("the other program is not there");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = freshCopy();
        state.ResumeTiming();
        Figures f;
        const bool ok = ours ? runOurs(path, count, mode, f) : runPeer(path, count, mode, f);
        if (!ok) {
            state.SkipWithError("the run failed");
            return;
        }
        report(state, f, count);
    }
}

} // namespace

BENCHMARK(BM_SharedAppends)
    ->ArgNames({"ours", "durable", "excl"})
    ->Args({1, 0, 0})
    ->Args({0, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 1, 0})
    ->Args({1, 0, 1})
    ->Args({0, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
