// Appends to a shared inventory table of 1,000,000 records with its five
// orders, ours beside another xBase program's (data/peer/xbase-append, see
// its README), each on its own copy of the same table:
//  - 100,000 appends, each committed and let go, as a register does; run
//    three times in a row on the same copy (as a store's first, second and
//    third day), so that the later runs meet the index the earlier ones grew;
//  - 5,000 appends, each committed and made durable at once (a sync after
//    every record; the other program's hard commit);
//  - 100,000 appends to the table opened exclusively, none committed on its
//    own (as the bulk appenders do); closing the table at the end counts.
// Record n gets the values the other program gives it, so that both spread
// their keys over the orders alike. Every run is a process of its own,
// started afresh from its program's file (ours is this program, started
// again with "--append-child"), so that what it is measured at is its own:
// its processor time (user + system), its peak memory (the high-water mark
// of its resident memory, read as it exits) and, for ours, every flush the
// engine makes (each fdatasync and each write made with RWF_DSYNC, counted
// through the file layer's disk-activity service).
//
// The base table is made once under $TOLVANE_BENCH_DIR (default: the
// system's temporary folder + "/tolvane-bench") in "shared-appends" and
// copied afresh for every run but the second and third of the same days.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench_run.h"
#include "xbase/file.h"
#include "xbase/service.h"
#include "xbase/workarea.h"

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
        s = wa.table().appendRecords({valuesOf(wa.table(), n)});
    if (s)
        s = wa.createOrders(benchDir() + "/BASE.CDX", kOrders, true);
    if (s)
        s = wa.close();
    return s;
}

// A fresh copy of the base table named `name`, on the disk before the run
// starts.
std::string freshCopy(const std::string &name)
{
    const std::string dir = benchDir();
    for (const char *ext : {".DBF", ".CDX"}) {
        fs::remove(dir + "/" + name + ext);
        fs::copy_file(dir + "/BASE" + ext, dir + "/" + name + ext);
    }
    fs::remove(dir + "/" + name + ".JNL");
    ::sync();
    return dir + "/" + name + ".DBF";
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

// The high-water mark of the resident memory of process `pid`, in MB (0 when
// it cannot be read).
double peakMbOf(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    double mb = 0;
    if (FILE *f = std::fopen(path.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                mb = std::strtod(line + 6, nullptr) / 1024.0;
        std::fclose(f);
    }
    return mb;
}

// Runs `argv` (argv[0] the program's file) in a process of its own, its
// output to nowhere, and fills in what the system says of it. The child is
// traced only so that it stops once as it exits: its memory is still there
// then, and its high-water mark is its own (the rusage of a child that was
// started by fork and exec keeps the parent's).
bool runProcess(const std::vector<std::string> &args, Figures &out)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0)
            ::dup2(null, 1);
        (void)::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    bool traced = false;
    for (;;) {
        if (::wait4(pid, &status, 0, &usage) != pid)
            return false;
        if (WIFEXITED(status) || WIFSIGNALED(status))
            break;
        if (!WIFSTOPPED(status))
            continue;
        int forward = 0;
        if (!traced && WSTOPSIG(status) == SIGTRAP) {
            // Stopped after its exec: from now on it stops only as it exits.
            traced = true;
            (void)::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
                           reinterpret_cast<void *>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
        } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            out.peakMb = peakMbOf(pid);
        } else {
            forward = WSTOPSIG(status);
        }
        (void)::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void *>(intptr_t(forward)));
    }
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    out.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

enum class Mode { Shared, Durable, Exclusive };
const char *const kModeNames[] = {"shared", "durable", "excl"};

// Our appends, in the child started with "--append-child MODE PATH COUNT
// FD": the count of flushes goes to descriptor FD.
int appendChild(Mode mode, const std::string &path, int count, int fd)
{
    FlushCounter counter;
    ScopedService<DiskActivity> counting(counter);
    const bool exclusive = mode == Mode::Exclusive;
    Workarea wa;
    Status s = wa.open(path, {exclusive, false});
    for (int i = 0; s && i < count; ++i) {
        s = wa.appendRecords({valuesOf(wa.table(), uint64_t(wa.table().recordCount()) + 1)});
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
    (void)!::write(fd, &counter.flushes, sizeof counter.flushes);
    return s ? 0 : 1;
}

bool runOurs(const std::string &path, int count, Mode mode, Figures &out)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    const bool ran = runProcess({"/proc/self/exe", "--append-child", kModeNames[int(mode)], path,
                                 std::to_string(count), std::to_string(pipeFds[1])},
                                out);
    ::close(pipeFds[1]);
    long flushes = -1;
    if (::read(pipeFds[0], &flushes, sizeof flushes) != ssize_t(sizeof flushes))
        flushes = -1;
    ::close(pipeFds[0]);
    out.flushes = flushes;
    return ran;
}

bool runPeer(const std::string &path, int count, Mode mode, Figures &out)
{
    std::vector<std::string> args = {kPeer, path, std::to_string(count),
                                     mode == Mode::Exclusive ? "excl" : "shared"};
    if (mode == Mode::Durable)
        args.emplace_back("hard");
    return runProcess(args, out);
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
// range(2): 1 the table opened exclusively; range(3): the day of shared
// appends (1 to 3), on the copy the days before it left (they are run first
// when that copy is not there).
void BM_SharedAppends(benchmark::State &state)
{
    const bool ours = state.range(0) != 0, durable = state.range(1) != 0;
    const Mode mode = state.range(2) != 0 ? Mode::Exclusive
                      : durable           ? Mode::Durable
                                          : Mode::Shared;
    const int count = mode == Mode::Durable ? kDurableAppends : kAppends;
    const int day = mode == Mode::Shared ? int(state.range(3)) : 1;
    if (Status s = prepareBase(); !s) {
        state.SkipWithError(s.text().c_str());
        return;
    }
    if (!ours && !fs::exists(kPeer)) {
        state.SkipWithError("the other program is not there");
        return;
    }
    const std::string name = ours ? "OURS" : "PEER";
    auto run = [&](const std::string &path, Figures &f) {
        return ours ? runOurs(path, count, mode, f) : runPeer(path, count, mode, f);
    };
    for (auto _ : state) {
        state.PauseTiming();
        // The copy as the days before this one left it.
        std::string path = benchDir() + "/" + name + ".DBF";
        uint32_t records = 0;
        if (day > 1) {
            Table probe;
            if (probe.open(path, {false, true}).ok())
                records = probe.recordCount();
        }
        if (records != kRecords + uint32_t(day - 1) * kAppends) {
            path = freshCopy(name);
            for (int before = 1; before < day; ++before) {
                Figures f;
                if (!run(path, f)) {
                    state.SkipWithError("an earlier day failed");
                    return;
                }
            }
        }
        ::sync();
        state.ResumeTiming();
        Figures f;
        if (!run(path, f)) {
            state.SkipWithError("the run failed");
            return;
        }
        report(state, f, count);
    }
}

} // namespace

BENCHMARK(BM_SharedAppends)
    ->ArgNames({"ours", "durable", "excl", "day"})
    ->Args({1, 0, 0, 1})
    ->Args({0, 0, 0, 1})
    ->Args({1, 0, 0, 2})
    ->Args({0, 0, 0, 2})
    ->Args({1, 0, 0, 3})
    ->Args({0, 0, 0, 3})
    ->Args({1, 1, 0, 1})
    ->Args({0, 1, 0, 1})
    ->Args({1, 0, 1, 1})
    ->Args({0, 0, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && std::strcmp(argv[1], "--append-child") == 0) {
        Mode mode = Mode::Shared;
        for (int m = 0; m < 3; ++m)
            if (std::strcmp(argv[2], kModeNames[m]) == 0)
                mode = Mode(m);
        return appendChild(mode, argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    }
    return runBenchmarks(argc, argv);
}
