// The table engine on a 1,000,000-record inventory table with its five
// orders, measured as a store uses it:
//  - building the five orders one at a time (five createOrder calls) and in
//    one pass (one createOrders call), and the inventory reindex, each in a
//    child process that reports its peak memory (VmHWM);
//  - seeking every stock code once, in random order (1,000,000 distinct keys);
//  - appending 100,000 items with the five orders kept current, every record
//    committed and the table made durable after every 100 records; one
//    append + commit + sync on its own; and the sync call alone;
//  - walking the whole table in order;
//  - opening the table with its structural index, and closing it again;
//  - opening a 100,000-record table whose SUPPLIER order lacks every key
//    (as other programs that stopped leave such an order, its index not
//    marked closed cleanly): a writer adds the keys and checks the index
//    whole before and after, a reader checks it and writes nothing; and the
//    same table with its index whole but not marked closed cleanly, which
//    the open checks whole (as it checks an index other programs wrote);
//  - opening the 100,000-record table of a writer killed in the middle of an
//    append, whose journal the open puts back.
// Exclusive and shared opening each where the engine treats them apart.
//
// The program builds against engines with and without the sync call, so
// that one run on one machine can compare two versions of the engine.
//
// The table is made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench-engine") and reused; its index is
// built by the engine under test. The appends go to the table itself and are
// undone afterwards (the file is cut back and the index copied back).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tables/dbserver.h"
#include "tables/layouts.h"
#include "tables/reindex.h"
#include "xbase/cdx.h"
#include "xbase/file.h"
#include "xbase/workarea.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace
{

constexpr uint32_t kRecords = 1000000;
constexpr int kAppends = 100000;
constexpr int kAppendsPerSync = 100;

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
    fs::path dir = env && *env ? fs::path(env) : fs::temp_directory_path() / "tolvane-bench-engine";
    fs::create_directories(dir);
    return dir.string();
}

std::string tablePath()
{
    return benchDir() + "/INV.DBF";
}
std::string indexPath()
{
    return benchDir() + "/INV.CDX";
}
std::string pristineIndexPath()
{
    return benchDir() + "/INV.CDX.built";
}

std::string pluOf(uint32_t n)
{
    return "P" + std::to_string(n * 7919u % 10000019u);
}

void fail(benchmark::State &state, const Status &s)
{
    state.SkipWithError(s.text().c_str());
}

// A new inventory table of `count` items at `path`.
Status makeItems(const std::string &path, uint32_t count)
{
    Status s = Table::create(path, layoutFieldDefs(QStringLiteral("INV")));
    if (!s)
        return s;
    Table t;
    s = t.open(path, {true, false});
    const int prod = t.fieldIndex("PROD"), plu = t.fieldIndex("PLU");
    const int dept = t.fieldIndex("DEPT"), supplier = t.fieldIndex("SUPPLIER");
    const int ytd = t.fieldIndex("YTDTOTAL"), price = t.fieldIndex("UNITPRICE1");
    std::mt19937 rng(42);
    const char *words[] = {"Widget", "gadget",  "Bolt",  "nut",  "Screw", "washer",
                           "Hinge",  "bracket", "Cable", "plug", "Lamp",  "switch"};
    for (uint32_t i = 1; i <= count && s; ++i) {
        s = t.appendBlank();
        const std::string p = std::string(words[rng() % 12]) + " " + words[rng() % 12] + " " +
                              std::to_string(rng() % 100000);
        if (s)
            s = t.putText(prod, p);
        if (s)
            s = t.putText(plu, pluOf(i));
        if (s)
            s = t.putText(dept, "DEPT" + std::to_string(rng() % 40));
        if (s)
            s = t.putText(supplier, "Supplier " + std::to_string(rng() % 300));
        if (s)
            s = t.putNumber(ytd, double(rng() % 10000000) / 100.0);
        if (s)
            s = t.putNumber(price, double(rng() % 100000) / 100.0);
    }
    if (s)
        s = t.close();
    return s;
}

// Makes the table when it is not there yet, and builds its index with the
// engine under test when the index is missing.
Status prepareTable()
{
    const std::string path = tablePath();
    bool have = false;
    {
        Table probe;
        have = probe.open(path, {true, true}).ok() && probe.recordCount() == kRecords;
    }
    if (!have) {
        fs::remove(indexPath());
        fs::remove(pristineIndexPath());
        Status s = makeItems(path, kRecords);
        if (!s)
            return s;
    }
    if (!fs::exists(pristineIndexPath())) {
        Workarea wa;
        Status s = wa.open(path, {true, false}, false);
        if (s)
            s = wa.createOrders(indexPath(), kOrders, true);
        if (s)
            s = wa.close();
        if (!s)
            return s;
        fs::copy_file(indexPath(), pristineIndexPath(), fs::copy_options::overwrite_existing);
    }
    if (!fs::exists(indexPath()))
        fs::copy_file(pristineIndexPath(), indexPath());
    return {};
}

bool prepared(benchmark::State &state)
{
    Status s = prepareTable();
    if (!s)
        fail(state, s);
    return s.ok();
}

// The peak resident memory of this process in kB (VmHWM), 0 when unknown.
long peakResidentKb()
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kb = std::atol(line + 6);
    std::fclose(f);
    return kb;
}

// Runs `work` in a child process; its wall time is the iteration's and its
// peak memory (read by the child as it ends) goes to `peakKb`.
template <class F> bool inChild(benchmark::State &state, long &peakKb, F &&work)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        state.SkipWithError("no pipe");
        return false;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const bool ok = work();
        const long kb = peakResidentKb();
        (void)!::write(pipeFds[1], &kb, sizeof kb);
        ::_exit(ok ? 0 : 1);
    }
    ::close(pipeFds[1]);
    long kb = 0;
    const bool got = ::read(pipeFds[0], &kb, sizeof kb) == ssize_t(sizeof kb);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("the child process failed");
        return false;
    }
    peakKb = std::max(peakKb, kb);
    return true;
}

// The table under another name (hard links: the records are only read), so
// that a rebuilt index does not replace the one the other cases use.
std::string linkedCopy(const std::string &base)
{
    const std::string dir = benchDir();
    for (const char *ext : {".DBF", ".FPT"}) {
        fs::remove(dir + "/" + base + ext);
        fs::create_hard_link(dir + "/INV" + ext, dir + "/" + base + ext);
    }
    fs::remove(dir + "/" + base + ".CDX");
    return dir + "/" + base + ".DBF";
}

void dropLinkedCopy(const std::string &base)
{
    for (const char *ext : {".DBF", ".FPT", ".CDX"})
        fs::remove(benchDir() + "/" + base + ext);
}

// One build of the orders in a child process per iteration, on its own copy
// of the table, with the child's peak memory.
template <typename Build>
void measureBuild(benchmark::State &state, const std::string &base, Build build)
{
    if (!prepared(state))
        return;
    const std::string path = linkedCopy(base);
    long peakKb = 0;
    for (auto _ : state)
        if (!inChild(state, peakKb, [&] { return build(path); }))
            break;
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
    dropLinkedCopy(base);
}

void BM_InventoryReindex(benchmark::State &state)
{
    measureBuild(state, "REIDX", [](const std::string &path) {
        DBSERVER server(QString::fromStdString(path), false);
        if (!server.Used())
            return false;
        INVENTORYREINDEX(server, QString::fromStdString(path));
        return server.workarea().orderCount() == 5 && server.Close();
    });
}

// The five orders one after the other, each with its own pass over the
// table (the way the inventory reindex built them before one-pass builds).
void BM_CreateOrdersOneAtATime(benchmark::State &state)
{
    measureBuild(state, "ONEBY", [](const std::string &path) {
        Workarea wa;
        Status s = wa.open(path, {true, false}, false);
        for (size_t i = 0; s && i < kOrders.size(); ++i)
            s = wa.createOrder(benchDir() + "/ONEBY.CDX", kOrders[i].tag, kOrders[i].keyExpr,
                               kOrders[i].forExpr, i == 0);
        if (s)
            s = wa.close();
        return s.ok();
    });
}

void BM_CreateOrdersOnePass(benchmark::State &state)
{
    measureBuild(state, "BUILD", [](const std::string &path) {
        Workarea wa;
        Status s = wa.open(path, {true, false}, false);
        if (s)
            s = wa.createOrders(benchDir() + "/BUILD.CDX", kOrders, true);
        if (s)
            s = wa.close();
        return s.ok();
    });
}

// Every stock code once, in random order.
void BM_SeekEveryPluRandomly(benchmark::State &state)
{
    if (!prepared(state))
        return;
    std::vector<Value> keys;
    keys.reserve(kRecords);
    for (uint32_t i = 1; i <= kRecords; ++i)
        keys.push_back(Value::character(pluOf(i)));
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    Workarea wa;
    Status s = wa.open(tablePath(), {state.range(0) != 0, false});
    if (s)
        s = wa.setOrder("PLU");
    if (!s)
        return fail(state, s);
    size_t i = 0, misses = 0;
    for (auto _ : state) {
        bool found = false;
        if (s = wa.seek(keys[i++ % kRecords], false, found); !s)
            return fail(state, s);
        misses += !found;
    }
    if (misses)
        state.SkipWithError("a stock code was not found");
}

// Makes what was committed so far durable: the engine's own call where it
// has one, else the data of the table, memo and index files.
template <class W> Status syncAll(W &wa, const std::vector<int> &fds)
{
    if constexpr (requires { wa.sync(); }) {
        (void)fds;
        return wa.sync();
    } else {
        (void)wa;
        for (int fd : fds)
            if (::fdatasync(fd) != 0)
                return Status::error(ErrorCode::Io, "fdatasync failed");
        return {};
    }
}

// The table's header, kept to put the table back as it was after appends.
struct TableState {
    char header[32] = {};
    uintmax_t size = 0;
};

bool saveState(TableState &st)
{
    const int fd = ::open(tablePath().c_str(), O_RDONLY);
    const bool ok = fd >= 0 && ::pread(fd, st.header, 32, 0) == 32;
    if (fd >= 0)
        ::close(fd);
    st.size = fs::file_size(tablePath());
    return ok;
}

void restoreState(const TableState &st)
{
    const int fd = ::open(tablePath().c_str(), O_RDWR);
    if (fd >= 0) {
        (void)!::pwrite(fd, st.header, 32, 0);
        (void)!::ftruncate(fd, off_t(st.size));
        ::close(fd);
    }
    fs::copy_file(pristineIndexPath(), indexPath(), fs::copy_options::overwrite_existing);
    for (const char *name : {"/INV.JNL", "/INV.jnl"})
        fs::remove(benchDir() + name);
}

template <class W, class T>
concept AppendsWithValues = requires(W &w, const typename T::FieldValues &v)
{
    w.appendRecords(std::vector<typename T::FieldValues>{v});
};

struct Appender {
    Workarea wa;
    std::vector<int> fds;
    int prod = 0, plu = 0, dept = 0, supplier = 0, ytd = 0;
    uint32_t n = kRecords;
    bool exclusive = true;

    Status open(bool exclusiveMode)
    {
        exclusive = exclusiveMode;
        Status s = wa.open(tablePath(), {exclusive, false});
        if (!s)
            return s;
        Table &t = wa.table();
        prod = t.fieldIndex("PROD");
        plu = t.fieldIndex("PLU");
        dept = t.fieldIndex("DEPT");
        supplier = t.fieldIndex("SUPPLIER");
        ytd = t.fieldIndex("YTDTOTAL");
        fds = {t.fileDescriptor(), ::open((benchDir() + "/INV.FPT").c_str(), O_RDWR),
               ::open(indexPath().c_str(), O_RDWR)};
        return {};
    }
    // An engine that appends records with their values as one unit does so
    // (a batch of one); an engine without that call appends a blank record,
    // fills its fields and commits it.
    template <class W = Workarea, class T = Table> Status appendOne()
    {
        ++n;
        if constexpr (AppendsWithValues<W, T>)
            return appendWith<W, T>(wa);
        else
            return appendBlankAndFill(wa);
    }
    template <class W, class T> Status appendWith(W &w)
    {
        const typename T::FieldValues values = {
            {prod, Value::character("Appended item " + std::to_string(n))},
            {plu, Value::character(pluOf(n))},
            {dept, Value::character("DEPT7")},
            {supplier, Value::character("Supplier 12")},
            {ytd, Value::numeric(12.5)},
        };
        Status s = w.appendRecords({values});
        if (s && !exclusive)
            s = w.table().unlockAll();
        return s;
    }
    template <class W> Status appendBlankAndFill(W &w)
    {
        Table &t = w.table();
        Status s = w.appendBlank();
        if (s)
            s = t.putText(prod, "Appended item " + std::to_string(n));
        if (s)
            s = t.putText(plu, pluOf(n));
        if (s)
            s = t.putText(dept, "DEPT7");
        if (s)
            s = t.putText(supplier, "Supplier 12");
        if (s)
            s = t.putNumber(ytd, 12.5);
        if (s)
            s = w.commit();
        if (s && !exclusive)
            s = t.unlockAll();
        return s;
    }
    Status close()
    {
        for (size_t i = 1; i < fds.size(); ++i)
            ::close(fds[i]);
        return wa.close();
    }
};

// 100,000 appends, each committed, a sync after every 100.
void BM_AppendWithSyncPer100(benchmark::State &state)
{
    if (!prepared(state))
        return;
    TableState saved;
    if (!saveState(saved))
        return state.SkipWithError("cannot read the table header");
    ::sync(); // earlier writes reach the disk outside the measurement
    {
        using Clock = std::chrono::steady_clock;
        Appender a;
        Status s = a.open(state.range(0) != 0);
        double syncSeconds = 0;
        for (auto _ : state) {
            for (int i = 1; s && i <= kAppends; ++i) {
                s = a.appendOne();
                if (s && i % kAppendsPerSync == 0) {
                    const auto t0 = Clock::now();
                    s = syncAll(a.wa, a.fds);
                    syncSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
                }
            }
        }
        // The part of the time the syncs took.
        state.counters["sync_ms"] = syncSeconds * 1e3 / double(state.iterations());
        if (s)
            s = a.close();
        if (!s)
            fail(state, s);
        state.counters["us_per_append"] =
            benchmark::Counter(double(kAppends) * double(state.iterations()),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    restoreState(saved);
}

// One append, its commit and the sync, on their own; the counters split the
// time between the append with its commit and the sync call alone.
void BM_AppendCommitSync(benchmark::State &state)
{
    if (!prepared(state))
        return;
    TableState saved;
    if (!saveState(saved))
        return state.SkipWithError("cannot read the table header");
    ::sync();
    {
        using Clock = std::chrono::steady_clock;
        Appender a;
        Status s = a.open(state.range(0) != 0);
        double commitSeconds = 0, syncSeconds = 0;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            if (s)
                s = a.appendOne();
            const auto t1 = Clock::now();
            if (s)
                s = syncAll(a.wa, a.fds);
            const auto t2 = Clock::now();
            commitSeconds += std::chrono::duration<double>(t1 - t0).count();
            syncSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
        if (s)
            s = a.close();
        if (!s)
            fail(state, s);
        const double n = double(state.iterations());
        state.counters["append_commit_us"] = commitSeconds * 1e6 / n;
        state.counters["sync_us"] = syncSeconds * 1e6 / n;
    }
    restoreState(saved);
}

// The sync call when nothing was changed since the last one.
void BM_SyncNothingPending(benchmark::State &state)
{
    if (!prepared(state))
        return;
    Appender a;
    Status s = a.open(state.range(0) != 0);
    if (s)
        s = syncAll(a.wa, a.fds);
    for (auto _ : state) {
        if (s)
            s = syncAll(a.wa, a.fds);
    }
    if (s)
        s = a.close();
    if (!s)
        fail(state, s);
}

void BM_OrderedWalk(benchmark::State &state)
{
    if (!prepared(state))
        return;
    Workarea wa;
    Status s = wa.open(tablePath(), {state.range(0) != 0, false});
    if (s)
        s = wa.setOrder(1);
    if (!s)
        return fail(state, s);
    uint64_t records = 0;
    for (auto _ : state) {
        s = wa.goTop();
        while (s && !wa.eof()) {
            s = wa.skip(1);
            ++records;
        }
        if (!s)
            return fail(state, s);
    }
    state.counters["ns_per_record"] = benchmark::Counter(
        double(records), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Opening the table with its five orders as every window, report and find
// does, and closing it again.
void BM_OpenTable(benchmark::State &state)
{
    if (!prepared(state))
        return;
    for (auto _ : state) {
        Workarea wa;
        Status s = wa.open(tablePath(), {state.range(0) != 0, false});
        if (s && wa.orderCount() != 5)
            s = Status::error(ErrorCode::Corrupt, "the orders did not open");
        if (s)
            s = wa.close();
        if (!s)
            return fail(state, s);
    }
}

// The 100,000-record table and its index with the SUPPLIER order emptied,
// kept beside it to be copied into place before each open.
constexpr uint32_t kLackingRecords = 100000;

// Its files: ".DBF", ".CDX", and the indexes kept (".CDX.emptied",
// ".CDX.unmarked").
std::string lackingFile(const char *extension)
{
    return benchDir() + "/LACK" + extension;
}

// The file without the mark of a clean close (other programs write none).
Status clearMark(const std::string &path)
{
    const std::string zeros(16, '\0');
    FILE *f = std::fopen(path.c_str(), "r+b");
    const bool cleared =
        f && std::fseek(f, 32, SEEK_SET) == 0 && std::fwrite(zeros.data(), 1, 16, f) == 16;
    if (f)
        std::fclose(f);
    return cleared ? Status() : Status::error(ErrorCode::Io, "cannot clear the mark of " + path);
}

// A new table of `count` items at `dbf`, with its five orders in `cdx`.
Status makeIndexedItems(const std::string &dbf, const std::string &cdx, uint32_t count)
{
    Status s = makeItems(dbf, count);
    Workarea wa;
    if (s)
        s = wa.open(dbf, {true, false}, false);
    if (s)
        s = wa.createOrders(cdx, kOrders, true);
    if (s)
        s = wa.close();
    return s;
}

Status prepareLacking()
{
    if (fs::exists(lackingFile(".CDX.emptied")) && fs::exists(lackingFile(".CDX.unmarked")))
        return {};
    Status s = makeIndexedItems(lackingFile(".DBF"), lackingFile(".CDX"), kLackingRecords);
    if (s)
        s = clearMark(lackingFile(".CDX"));
    if (!s)
        return s;
    fs::copy_file(lackingFile(".CDX"), lackingFile(".CDX.unmarked"),
                  fs::copy_options::overwrite_existing);
    // The order emptied as a program that stopped may leave it.
    CdxFile index;
    s = index.open(lackingFile(".CDX"), false, false);
    const int supplier = s ? index.findTag("SUPPLIER") : -1;
    int number = 0;
    if (s && supplier >= 0) {
        const CdxTagInfo info = index.tagInfo(supplier);
        s = index.addTag(info, CdxKeyBuffer(info.keyLength), number);
    }
    if (s)
        s = index.close();
    if (s)
        s = clearMark(lackingFile(".CDX"));
    if (s)
        fs::copy_file(lackingFile(".CDX"), lackingFile(".CDX.emptied"),
                      fs::copy_options::overwrite_existing);
    return s;
}

// Opens the 100,000-record table shared, checking its index whole: with
// its SUPPLIER order lacking every key (argument lacking 1), which a writer
// adds (reader 0) and a reader checks and leaves (reader 1), or whole but
// not marked closed (lacking 0). The index is put in place before each
// open, outside the time measured.
void BM_OpenCheckingTheIndexWhole(benchmark::State &state)
{
    Status s = prepareLacking();
    if (!s)
        return fail(state, s);
    const bool lacking = state.range(0) != 0, reader = state.range(1) != 0;
    const std::string index = lackingFile(lacking ? ".CDX.emptied" : ".CDX.unmarked");
    const bool added = lacking && !reader;
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(index, lackingFile(".CDX"), fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        Workarea wa;
        s = wa.open(lackingFile(".DBF"), {false, reader});
        state.PauseTiming();
        if (s && wa.finishedAppends().empty() == added)
            s = Status::error(ErrorCode::Corrupt, added ? "no keys were added" : "keys were added");
        if (s)
            s = wa.close();
        state.ResumeTiming();
        if (!s)
            return fail(state, s);
    }
}

// The 100,000-record table of a writer killed in the middle of an append,
// as it left it: its record written, its index file part way, its journal
// live. Kept beside it (".left") to be copied into place before each open.
std::string stoppedFile(const std::string &extension)
{
    return benchDir() + "/STOP" + extension;
}

Status prepareStopped()
{
    const char *const kFiles[] = {".DBF", ".CDX", ".JNL"};
    if (std::all_of(std::begin(kFiles), std::end(kFiles),
                    [](const char *e) { return fs::exists(stoppedFile(e) + ".left"); }))
        return {};
    Status s = makeIndexedItems(stoppedFile(".DBF"), stoppedFile(".CDX"), kLackingRecords);
    if (!s)
        return s;
    // Killed before its first write to the index file after the record.
    class Stop : public WriteObserver
    {
      public:
        void beforeWrite(const std::string &path, uint64_t, uint64_t) override
        {
            const std::string ext = path.substr(path.size() - 4);
            recordWritten = recordWritten || ext == ".DBF";
            if (recordWritten && ext == ".CDX")
                ::raise(SIGKILL);
        }
        bool recordWritten = false;
    };
    const pid_t pid = ::fork();
    if (pid == 0) {
        Stop stop;
        ScopedService<WriteObserver> stopping(stop);
        Workarea writer;
        if (writer.open(stoppedFile(".DBF"), {false, false}))
            (void)writer.appendRecords(
                {{{writer.table().fieldIndex("PLU"), Value::character("NEW")}}});
        ::_exit(1);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status) ||
        !fs::exists(stoppedFile(".JNL")))
        return Status::error(ErrorCode::Io, "the writer was not stopped in its append");
    for (const char *e : kFiles)
        fs::copy_file(stoppedFile(e), stoppedFile(e) + ".left",
                      fs::copy_options::overwrite_existing);
    return {};
}

// Opens that table shared: the journal's unit is put back (its files
// checked first), and the index, which the writer marked open, is checked
// whole. The files are put in place before each open, outside the time
// measured.
void BM_OpenPuttingBackAStoppedUnit(benchmark::State &state)
{
    Status s = prepareStopped();
    if (!s)
        return fail(state, s);
    for (auto _ : state) {
        state.PauseTiming();
        // The copies reach the disk first: the open flushes what it puts
        // back, and only that is measured.
        for (const char *e : {".DBF", ".CDX", ".JNL"}) {
            fs::copy_file(stoppedFile(e) + ".left", stoppedFile(e),
                          fs::copy_options::overwrite_existing);
            File copy;
            s = copy.open(stoppedFile(e), File::Access::ReadWrite);
            if (s)
                s = copy.sync();
            if (!s)
                return fail(state, s);
        }
        state.ResumeTiming();
        Workarea wa;
        s = wa.open(stoppedFile(".DBF"), {false, false});
        state.PauseTiming();
        if (s && wa.table().recordCount() != kLackingRecords)
            s = Status::error(ErrorCode::Corrupt, "the stopped append was not put back");
        if (s)
            s = wa.close();
        state.ResumeTiming();
        if (!s)
            return fail(state, s);
    }
}

} // namespace

BENCHMARK(BM_OpenPuttingBackAStoppedUnit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_OpenCheckingTheIndexWhole)
    ->ArgNames({"lacking", "reader"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_InventoryReindex)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CreateOrdersOneAtATime)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CreateOrdersOnePass)->Unit(benchmark::kMillisecond)->Iterations(2);
// Arguments: 1 = exclusive, 0 = shared.
BENCHMARK(BM_SeekEveryPluRandomly)
    ->ArgName("exclusive")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kRecords);
BENCHMARK(BM_AppendWithSyncPer100)
    ->ArgName("exclusive")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_AppendCommitSync)
    ->ArgName("exclusive")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);
BENCHMARK(BM_SyncNothingPending)
    ->ArgName("exclusive")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);
BENCHMARK(BM_OrderedWalk)
    ->ArgName("exclusive")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_OpenTable)
    ->ArgName("exclusive")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
