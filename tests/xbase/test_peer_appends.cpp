// Another xBase program (data/peer/xbase-append, built with an independent
// xBase compiler and its DBFCDX driver) appends to a shared table while our
// stations open it, append to it and walk it. That program counts a record
// under its append lock and adds the record's keys only when it writes the
// record back, holding the record's lock: what it has counted but not yet
// written back is work in progress, never damage, to the open and to the
// damage check alike. Killed in the middle of an append, it leaves states
// that its own checker (data/peer/xbase-check) judges beside ours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "manual_engine_clock.h"
#include "support/temp_files.h"
#include "xbase/cdx.h"
#include "xbase/file.h"
#include "xbase/journal.h"
#include "xbase/workarea.h"

extern char **environ;

using namespace xbase;

namespace
{

const std::vector<FieldDef> kFields = {
    {"PROD", 'C', 30, 0},     {"PLU", 'C', 16, 0},      {"DEPT", 'C', 15, 0},
    {"SUPPLIER", 'C', 30, 0}, {"YTDTOTAL", 'N', 11, 2}, {"UNITPRICE1", 'N', 10, 2},
    {"ONHAND", 'N', 10, 2},
};

// The inventory's five orders, the first named after the file.
const std::vector<Workarea::OrderSpec> kOrders = {
    {"POSINV", "UPPER(PROD)", ""},          {"PLU", "UPPER(PLU)", ""},
    {"DEPT", "UPPER(DEPT)+UPPER(PLU)", ""}, {"SUPPLIER", "UPPER(SUPPLIER)+UPPER(PLU)", ""},
    {"YTDTOTAL", "YTDTOTAL", ""},
};

constexpr int kPeers = 3;
constexpr int kPeerAppends = 1500;

const std::string kPeerData = std::string(TOLVANE_XBASE_DATA) + "/peer/";

// What a program the tests start may take before it counts as hung: its
// time on the processor (a walk round pages linked in a circle never ends),
// and the time it may run in all (one waiting on something that never
// comes). Each is many times what a run takes on a busy machine, so that
// only a hang reaches it.
constexpr rlim_t kHangProcessorSeconds = 60;
constexpr int kHangSeconds = 300;

// Starts `program` (found on the path) with `args`; its output goes to `log`,
// and it runs in the folder of `log` (where the other program writes the
// report of an error it cannot go on from). It is killed once it has used
// kHangProcessorSeconds of processor time.
pid_t start(const std::string &program, const std::vector<std::string> &args,
            const std::string &log)
{
    const std::string folder = std::filesystem::path(log).parent_path().string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char *> argv = {const_cast<char *>(program.c_str())};
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    const rlimit processor{kHangProcessorSeconds, kHangProcessorSeconds};
    if (pid > 0 && ::prlimit(pid, RLIMIT_CPU, &processor, nullptr) != 0) {
        ::kill(pid, SIGKILL);
        (void)::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    return pid;
}

// Whether the process ended by itself with status 0 within `seconds`; one
// still running then is killed.
bool exitedCleanly(pid_t pid, int seconds = kHangSeconds)
{
    if (pid <= 0)
        return false;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (done == 0) {
        ::kill(pid, SIGKILL);
        (void)::waitpid(pid, &status, 0);
        return false;
    }
    return done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The seed of a test's random draws (kill moments, writes to kill at):
// TOLVANE_KILL_SEED when it is set, to draw a run's moments again, else a
// new one. It is printed, and named in every failure of the test.
unsigned drawSeed()
{
    const char *given = std::getenv("TOLVANE_KILL_SEED");
    const unsigned seed =
        given && *given ? unsigned(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::cout << "[          ] draws seeded with " << seed << " (TOLVANE_KILL_SEED=" << seed
              << " draws them again)\n";
    return seed;
}

// Starts the other program appending `count` records to `dbf`, shared; its
// output goes to `log`.
pid_t startPeer(const std::string &dbf, int count, const std::string &log)
{
    return start(kPeerData + "xbase-append", {dbf, std::to_string(count), "shared"}, log);
}

// Runs `program` with `args` to its end in a scratch folder of its own;
// `out` receives what it printed. True when it exited with status 0.
bool run(const std::string &program, const std::vector<std::string> &args, std::string &out)
{
    testsupport::TempFolder scratch{"tolvane_peerrun"};
    const std::string log = scratch.file("out.log");
    const bool ok = exitedCleanly(start(program, args, log));
    out = testsupport::readAll(log);
    return ok;
}

// The other program's checker on the tables of `dir`: empty when every
// order is whole, else what it printed.
std::string peerCheck(const std::string &dir)
{
    std::string out;
    if (run(kPeerData + "xbase-check", {dir}, out) &&
        out.find("1 tables ok, 0 bad") != std::string::npos)
        return {};
    return out.empty() ? "no output (stopped, or walked on without end)" : out;
}

// Our damage check: empty when the index is whole, else its first finding.
std::string ourCheck(const std::string &dbf)
{
    std::vector<std::string> problems;
    const Status s = checkTableIndexes(dbf, problems);
    if (!s)
        return s.text();
    return problems.empty() ? std::string() : problems.front();
}

// The files of a folder by name, with their bytes.
std::vector<std::pair<std::string, std::string>> filesOf(const std::string &dir)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        files.emplace_back(e.path().filename().string(), testsupport::readAll(e.path().string()));
    std::sort(files.begin(), files.end());
    return files;
}

void copyFolder(const std::string &from, const std::string &to)
{
    std::filesystem::create_directories(to);
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    for (const auto &e : std::filesystem::directory_iterator(to))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
}

Table::FieldValues valuesOf(const Table &t, int n)
{
    return {
        {t.fieldIndex("PROD"), Value::character("Station item " + std::to_string(n))},
        {t.fieldIndex("PLU"), Value::character("ST" + std::to_string(n))},
        {t.fieldIndex("DEPT"), Value::character("Hardware 1")},
        {t.fieldIndex("SUPPLIER"), Value::character("Acme Wholesale 3")},
        {t.fieldIndex("YTDTOTAL"), Value::numeric(n)},
    };
}

Status appendOurs(Workarea &wa, int n)
{
    Status s = wa.appendRecords({valuesOf(wa.table(), n)});
    if (s)
        s = wa.table().unlockAll();
    return s;
}

// Records `from` to `to` as one change.
Status appendOursAtOnce(Workarea &wa, int from, int to)
{
    std::vector<Table::FieldValues> records;
    for (int n = from; n <= to; ++n)
        records.push_back(valuesOf(wa.table(), n));
    Status s = wa.appendRecords(records);
    if (s)
        s = wa.table().unlockAll();
    return s;
}

// Walks `steps` records of `order` from the top (or back from the bottom).
Status walk(Workarea &wa, int order, bool fromBottom, int steps)
{
    Status s = wa.setOrder(order);
    if (s)
        s = fromBottom ? wa.goBottom() : wa.goTop();
    for (int i = 0; s && i < steps && !wa.eof() && !wa.bof(); ++i)
        s = wa.skip(fromBottom ? -1 : 1);
    return s;
}

// The table with `count` records of our own and the inventory's orders.
void makeTable(const std::string &dbf, int count)
{
    ASSERT_TRUE(Table::create(dbf, kFields));
    Workarea wa;
    ASSERT_TRUE(wa.open(dbf, {true, false}));
    for (int i = 1; i <= count; ++i)
        ASSERT_TRUE(appendOurs(wa, i));
    ASSERT_TRUE(wa.createOrders(dbf.substr(0, dbf.size() - 4) + ".CDX", kOrders, true));
    ASSERT_TRUE(wa.close());
}

// A folder "fresh" in `dir` holding the table of makeTable, `count` records.
std::string freshTable(const testsupport::TempFolder &dir, int count)
{
    const std::string fresh = dir.file("fresh");
    std::filesystem::create_directories(fresh);
    makeTable(fresh + "/POSINV.DBF", count);
    return fresh;
}

// How many records opening the table gave the keys they lacked, by what it
// notes for the store's log.
size_t keysAdded(const Workarea &wa)
{
    size_t n = 0;
    for (const std::string &note : wa.finishedAppends()) {
        const size_t at = note.find("the keys of ");
        unsigned long records = 0;
        if (at == std::string::npos)
            continue;
        if (std::sscanf(note.c_str() + at, "the keys of %lu records", &records) == 1)
            n += records;
        else if (note.compare(at, 19, "the keys of record ") == 0)
            ++n;
    }
    return n;
}

// The last record whose keys opening the table added, by what it noted for
// the store's log (0: none).
unsigned long lastKeyedByRepair(const std::vector<std::string> &notes)
{
    unsigned long last = 0;
    for (const std::string &note : notes) {
        const size_t at = note.find("the keys of ");
        unsigned long records = 0, first = 0, end = 0;
        if (at == std::string::npos)
            continue;
        if (std::sscanf(note.c_str() + at, "the keys of %lu records (%lu to %lu)", &records, &first,
                        &end) == 3 ||
            std::sscanf(note.c_str() + at, "the keys of record %lu ", &end) == 1)
            last = std::max(last, end);
    }
    return last;
}

// Whether a note of what opening the table did holds `text`.
bool noted(const Workarea &wa, const std::string &text)
{
    for (const std::string &note : wa.finishedAppends())
        if (note.find(text) != std::string::npos)
            return true;
    return false;
}

// The header's count, the whole records the file holds and what follows
// them.
struct Extent {
    uint32_t count = 0;
    uint64_t records = 0;
    std::string tail;
};

Extent extentOf(const std::string &dbf)
{
    const std::string b = testsupport::readAll(dbf);
    auto le = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | uint8_t(b[at + size_t(i)]);
        return v;
    };
    const size_t header = le(8, 2), length = le(10, 2);
    Extent e;
    e.count = le(4, 4);
    e.records = (b.size() - header) / length;
    e.tail = b.substr(header + e.records * length);
    return e;
}

// No journal is left beside the table in `folder`, which holds `records`
// records, all counted, and every order whole by both checkers.
void expectWholeWithoutJournal(const std::string &folder, uint32_t records)
{
    const std::string dbf = folder + "/POSINV.DBF";
    EXPECT_FALSE(fileExists(Journal::pathFor(dbf)));
    EXPECT_EQ(extentOf(dbf).count, records);
    EXPECT_EQ(extentOf(dbf).records, records);
    EXPECT_EQ(ourCheck(dbf), "");
    EXPECT_EQ(peerCheck(folder), "");
}

// Leaves `record` (one record's bytes) past the header's count, where the
// file's whole records end, with the end-of-file byte after it, as the
// other program leaves one when it is killed between writing a record and
// counting it. Returns the record's number.
uint32_t leavePastCount(const std::string &dbf, const std::string &record)
{
    std::string b = testsupport::readAll(dbf);
    const size_t header = uint8_t(b[8]) | size_t(uint8_t(b[9])) << 8;
    const size_t length = uint8_t(b[10]) | size_t(uint8_t(b[11])) << 8;
    const size_t records = (b.size() - header) / length;
    b.resize(header + records * length);
    b += record;
    b += '\x1A';
    testsupport::writeAll(dbf, b);
    return uint32_t(records + 1);
}

// A record holding data: record 1's bytes with `plu` in its PLU field.
std::string recordWithPlu(const std::string &dbf, const std::string &plu)
{
    Table t;
    EXPECT_TRUE(t.open(dbf, {false, true}));
    const std::string b = testsupport::readAll(dbf);
    std::string record = b.substr(t.headerLength(), t.recordLength());
    const FieldInfo &f = t.fieldInfo(t.fieldIndex("PLU"));
    record.replace(1 + f.offset, f.width, (plu + std::string(f.width, ' ')).substr(0, f.width));
    return record;
}

// The PLU order finds the record holding `plu` at `recno`.
void expectKeyedAt(Workarea &wa, const std::string &plu, uint32_t recno)
{
    bool found = false;
    ASSERT_TRUE(wa.setOrder("PLU"));
    ASSERT_TRUE(wa.seek(Value::character(plu), false, found));
    EXPECT_TRUE(found) << plu;
    EXPECT_EQ(wa.recno(), recno);
}

// The entries a walk through `order` meets.
int walkedEntries(Workarea &wa, int order)
{
    int n = 0;
    Status s = wa.setOrder(order);
    if (s)
        s = wa.goTop();
    for (; s && !wa.eof(); ++n)
        s = wa.skip(1);
    EXPECT_TRUE(s) << s.text();
    return n;
}

// Ends the process before its killAt-th write; notes each path written to
// `paths` (a pipe) as it goes.
class KillAtWrite : public WriteObserver
{
  public:
    KillAtWrite(int killAt, int paths) : killAt_(killAt), paths_(paths) {}
    void beforeWrite(const std::string &path, uint64_t, uint64_t) override
    {
        if (++writes_ == killAt_)
            ::raise(SIGKILL);
        if (paths_ >= 0) {
            const std::string line = path + "\n";
            (void)!::write(paths_, line.data(), line.size());
        }
    }

  private:
    int killAt_;
    int paths_;
    int writes_ = 0;
};

// Runs `act` in a process of its own killed before its killAt-th write (0:
// never). True when it was killed, or `act` succeeded, as asked; `writes`
// receives the files it wrote, write by write, and an empty name where
// `act` wrote an empty line to `paths` (a pipe) to mark a moment.
bool ourProcess(int killAt, std::vector<std::string> *writes,
                const std::function<bool(int paths)> &act)
{
    int paths[2];
    if (::pipe(paths) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(paths[0]);
        KillAtWrite killer(killAt, paths[1]);
        ScopedService<WriteObserver> observing(killer);
        ::_exit(act(paths[1]) ? 0 : 1);
    }
    ::close(paths[1]);
    std::string written;
    char buffer[512];
    for (ssize_t n; (n = ::read(paths[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            written.append(buffer, size_t(n));
        else if (errno != EINTR)
            break;
    ::close(paths[0]);
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid)
        return false;
    for (size_t at = 0, end; writes && (end = written.find('\n', at)) != std::string::npos;
         at = end + 1)
        writes->push_back(std::filesystem::path(written.substr(at, end - at)).filename().string());
    if (killAt > 0)
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Our station appends one record to `dbf`, shared, in a process of its own
// killed before its killAt-th write (0: never). True when it was killed, or
// appended, as asked; `writes` receives the files it wrote, write by write
// (not killed: those of its first unit, the append).
bool ourWriter(const std::string &dbf, int killAt, std::vector<std::string> *writes = nullptr)
{
    return ourProcess(killAt, writes, [&](int) -> bool {
        Workarea wa;
        const bool appended = wa.open(dbf, {false, false}).ok() && appendOurs(wa, 1000).ok();
        ::_exit(appended ? 0 : 1); // the table left open: no write of its close
    });
}

// Our station appends one record to `dbf` in a process of its own, killed at
// its first index page: its record counted, the index not yet changed, its
// journal live. The writes are counted on a copy of the table's folder.
void killOurWriterAtItsFirstIndexPage(const std::string &dbf)
{
    testsupport::TempFolder scratch{"tolvane_peerfirstpage"};
    copyFolder(std::filesystem::path(dbf).parent_path().string(), scratch.path());
    std::vector<std::string> writes;
    ASSERT_TRUE(ourWriter(scratch.file("POSINV.DBF"), 0, &writes));
    const auto at = std::find(std::find(writes.begin(), writes.end(), "POSINV.DBF"), writes.end(),
                              "POSINV.CDX");
    ASSERT_TRUE(at != writes.end());
    ASSERT_TRUE(ourWriter(dbf, int(at - writes.begin()) + 1));
}

// Our station opens `dbf` to write (shared, or exclusively) and closes it,
// in a process of its own killed before its killAt-th write (0: never);
// `writes` receives the files it wrote, those of the open first, then an
// empty name, then those of the close.
bool ourOpener(const std::string &dbf, bool exclusive, int killAt,
               std::vector<std::string> *writes = nullptr)
{
    return ourProcess(killAt, writes, [&](int paths) {
        Workarea wa;
        const bool opened = wa.open(dbf, {exclusive, false}).ok();
        (void)!::write(paths, "\n", 1);
        return opened && wa.close().ok();
    });
}

// The stock code the other program gives record n (common.prg, PluOf).
std::string peerPluOf(uint64_t n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%012llu",
                  static_cast<unsigned long long>(n * 982451653ull % 1000000000000ull));
    return text;
}

// The other program's seeks of every record's own key in every order of
// `dbf`: how many it did not find, by order; false when it aborted (an
// order it cannot search).
bool peerSeeks(const std::string &dbf, std::map<std::string, unsigned long> &notFound,
               std::string &out)
{
    notFound.clear();
    if (!run(kPeerData + "xbase-seekall", {dbf}, out))
        return false;
    for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = out.substr(at, end - at);
        const size_t name = line.find(" ("), count = line.rfind("): ");
        unsigned long missed = 0, records = 0;
        if (name == std::string::npos || count == std::string::npos ||
            std::sscanf(line.c_str() + count, "): %lu of %lu not found", &missed, &records) != 2)
            return false;
        notFound[line.substr(0, name)] = missed;
    }
    return !notFound.empty();
}

// Whether the other program meets damage in the orders of `dbf` that its
// checker does not report (it tells the first thing it finds in a table
// only, and a count of keys where a walk misses some): its seeks abort, or
// they and its walks along an order's leaves, forwards and backwards,
// disagree on the records the order holds (a walk that passes a page by or
// meets a record twice, a seek that misses a key a walk meets or finds one
// the walks pass by). A record whose key is missing is found by none of
// them, and that is no damage.
bool peerSeeksFindDamage(const std::string &dbf, std::string &out)
{
    std::map<std::string, unsigned long> notFound;
    if (!peerSeeks(dbf, notFound, out))
        return true;
    const uint32_t records = extentOf(dbf).count;
    CdxFile index;
    if (!index.open(dbf.substr(0, dbf.size() - 4) + ".CDX", true, true))
        return true;
    for (int tag = 0; tag < index.tagCount(); ++tag) {
        std::vector<bool> listed(size_t(records) + 1, false);
        unsigned long forwards = 0, backwards = 0, keyed = 0;
        CdxCursor walk(index, tag);
        Status s = walk.first();
        for (; s && walk.valid(); s = walk.next(), ++forwards)
            if (walk.recno() <= records && !listed[walk.recno()]) {
                listed[walk.recno()] = true;
                ++keyed;
            }
        if (s)
            s = walk.last();
        for (; s && walk.valid(); s = walk.prev())
            ++backwards;
        const auto found = notFound.find(index.tagInfo(tag).name);
        if (!s || forwards != keyed || backwards != forwards || found == notFound.end() ||
            found->second != records - keyed)
            return true;
    }
    return false;
}

// Whether our open's refusal names a finding in an index's pages rather
// than its keys (a split or move of keys between pages half done): where the
// keys are as the other program's seeks and walks find them, the damage lies
// in what only that program's next change of those pages meets (the bounds
// and links of the pages above the leaves, an entry naming a page another
// names).
bool foundInThePages(const std::string &refusal)
{
    static const char *const kInThePages[] = {"sibling links that disagree with the tree",
                                              "keys outside the bounds of the page above",
                                              "link out of the file",
                                              "page linked to itself",
                                              "page reached twice",
                                              "pages of one level of different kinds",
                                              "listed twice"};
    for (const char *finding : kInThePages)
        if (refusal.find(finding) != std::string::npos)
            return true;
    return false;
}

// The notes of the journals set aside.
class SetAside : public JournalEvents
{
  public:
    void setAside(const std::string &note) override { notes.push_back(note); }
    std::vector<std::string> notes;
};

} // namespace

TEST(PeerAppends, OurStationsOpenAppendAndWalkWhileAnotherProgramAppends)
{
    testsupport::TempFolder dir{"tolvane_peer"};
    const std::string dbf = dir.file("POSINV.DBF");
    makeTable(dbf, 50);

    std::vector<pid_t> peers;
    for (int i = 0; i < kPeers; ++i) {
        peers.push_back(
            startPeer(dbf, kPeerAppends, dir.file("peer" + std::to_string(i) + ".log")));
        ASSERT_GT(peers.back(), 0);
    }
    int ours = 50, rounds = 0;
    bool running = true;
    while (running) {
        ++rounds;
        {
            SCOPED_TRACE("writer, round " + std::to_string(rounds));
            Workarea wa;
            Status s = wa.open(dbf, {false, false});
            ASSERT_TRUE(s) << s.text();
            // Every other round many records at once.
            if (rounds % 2) {
                s = appendOurs(wa, ++ours);
            } else {
                s = appendOursAtOnce(wa, ours + 1, ours + 40);
                ours += 40;
            }
            ASSERT_TRUE(s) << s.text();
            s = walk(wa, 2, false, 30);
            ASSERT_TRUE(s) << s.text();
            ASSERT_TRUE(wa.close());
        }
        {
            SCOPED_TRACE("reader, round " + std::to_string(rounds));
            Workarea wa;
            Status s = wa.open(dbf, {false, true});
            ASSERT_TRUE(s) << s.text();
            s = walk(wa, 1 + rounds % 5, true, 30);
            ASSERT_TRUE(s) << s.text();
            ASSERT_TRUE(wa.close());
        }
        if (rounds % 4 == 0) {
            // The damage check sees the appends in progress as such too.
            SCOPED_TRACE("damage check, round " + std::to_string(rounds));
            std::vector<std::string> problems;
            const Status s = checkTableIndexes(dbf, problems);
            ASSERT_TRUE(s) << s.text();
            EXPECT_TRUE(problems.empty()) << problems.front();
        }
        running = false;
        for (pid_t &pid : peers) {
            if (pid <= 0)
                continue;
            int status = 0;
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == 0) {
                running = true;
                continue;
            }
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << testsupport::readAll(dir.file("peer0.log"));
            pid = 0;
        }
    }
    EXPECT_GT(rounds, 3) << "the other program finished before our stations worked beside it";

    // Every record is there, and every order holds one key per record.
    Workarea wa;
    ASSERT_TRUE(wa.open(dbf, {true, true}));
    EXPECT_EQ(wa.table().recordCount(), uint32_t(ours + kPeers * kPeerAppends));
    std::vector<std::string> problems;
    ASSERT_TRUE(wa.checkOrders(problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_TRUE(wa.close());
    ASSERT_TRUE(checkTableIndexes(dbf, problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// Tables the other program left when it was killed in the middle of an
// append (data/peer/README.md). The two with an unfinished append open
// shared and are whole afterwards by both checkers, however the program
// left the free list and the bounds of the pages above; the half-done split
// is refused, nothing of it written, and the rebuild makes it whole.
TEST(PeerAppends, TablesTheOtherProgramLeftWhenKilledOpenWholeOrAreRefused)
{
    struct Case {
        const char *kept;  // a folder, or an archive of one
        uint32_t finished; // the record whose append is finished; 0: refused
    };
    const Case cases[] = {
        {"keyed-in-one-order", 2937},
        {"keyed-in-some-orders", 752},
        {"split-half-done.tar.xz", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kept);
        testsupport::TempFolder dir{"tolvane_peerkept"};
        const std::string kept = kPeerData + c.kept;
        if (std::filesystem::is_directory(kept)) {
            copyFolder(kept, dir.path());
        } else {
            std::string out;
            ASSERT_TRUE(run("tar", {"-xJf", kept, "-C", dir.path()}, out)) << out;
        }
        const std::string dbf = dir.file("POSINV.DBF");
        const auto before = filesOf(dir.path());

        Workarea wa;
        const Status s = wa.open(dbf, {false, false});
        if (c.finished == 0) {
            EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
            EXPECT_NE(s.text().find("sibling links that disagree with the tree"), std::string::npos)
                << s.text();
            EXPECT_TRUE(filesOf(dir.path()) == before) << "the refused open wrote to the files";
            ASSERT_TRUE(rebuildTableIndexes(dbf));
        } else {
            ASSERT_TRUE(s) << s.text();
            ASSERT_EQ(wa.finishedAppends().size(), 1u);
            EXPECT_NE(wa.finishedAppends()[0].find("record " + std::to_string(c.finished) + " "),
                      std::string::npos)
                << wa.finishedAppends()[0];
            ASSERT_TRUE(wa.close());
        }
        EXPECT_EQ(ourCheck(dbf), "");
        EXPECT_EQ(peerCheck(dir.path()), "");
    }
}

// A table given its structural index by our engine says so in its header,
// as the other program's driver does; that program opens it, appends to it
// (shared and exclusively) and finds every order whole, and so do we.
TEST(PeerAppends, TheOtherProgramAppendsToATableWhoseHeaderSaysItHasItsIndex)
{
    testsupport::TempFolder dir{"tolvane_peerflag"};
    const std::string dbf = dir.file("POSINV.DBF");
    makeTable(dbf, 30);
    EXPECT_EQ(testsupport::readAll(dbf).at(28) & 1, 1);

    std::string out;
    ASSERT_TRUE(run(kPeerData + "xbase-append", {dbf, "200", "shared"}, out)) << out;
    ASSERT_TRUE(run(kPeerData + "xbase-append", {dbf, "100", "excl"}, out)) << out;
    EXPECT_EQ(testsupport::readAll(dbf).at(28) & 1, 1);
    EXPECT_EQ(peerCheck(dir.path()), "");

    Workarea wa;
    ASSERT_TRUE(wa.open(dbf, {true, true}));
    EXPECT_EQ(wa.table().recordCount(), 330u);
    std::vector<std::string> problems;
    ASSERT_TRUE(wa.checkOrders(problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The other program killed in the middle of an append leaves its record
// counted without its keys, locked by nobody (and here the head of the free
// list in a tree). Two of our stations opening the table shared at once
// finish that append once (one of them adds the keys, the other finds them
// there), and the other program appends again after, its checker finding
// every order whole.
TEST(PeerAppends, AnAppendTheOtherProgramLeftUnfinishedIsFinishedByOneOfTwoOpeners)
{
    testsupport::TempFolder dir{"tolvane_peerkill"};
    copyFolder(kPeerData + "keyed-in-one-order", dir.path());
    const std::string dbf = dir.file("POSINV.DBF");
    uint32_t counted = 0;
    {
        Table t;
        ASSERT_TRUE(t.open(dbf, {false, true}));
        counted = t.recordCount();
    }

    int pipes[2];
    ASSERT_EQ(::pipe(pipes), 0);
    std::vector<pid_t> stations;
    for (int i = 0; i < 2; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            char go = 0;
            ::close(pipes[1]);
            (void)::read(pipes[0], &go, 1);
            Workarea wa;
            const Status s = wa.open(dbf, {false, false});
            const int finished = int(wa.finishedAppends().size());
            ::_exit(s.ok() && wa.close().ok() ? 10 + finished : 1);
        }
        ASSERT_GT(pid, 0);
        stations.push_back(pid);
    }
    ::close(pipes[0]);
    ASSERT_EQ(::write(pipes[1], "gg", 2), 2);
    ::close(pipes[1]);
    int finishedByStations = 0;
    for (pid_t pid : stations) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) >= 10)
            << "a station could not open the table";
        finishedByStations += WEXITSTATUS(status) - 10;
    }
    EXPECT_EQ(finishedByStations, 1);
    EXPECT_EQ(ourCheck(dbf), "");

    // The other program goes on appending to the finished table.
    EXPECT_TRUE(exitedCleanly(startPeer(dbf, 300, dir.file("again.log"))))
        << testsupport::readAll(dir.file("again.log"));
    std::filesystem::remove(dir.file("again.log"));
    EXPECT_EQ(peerCheck(dir.path()), "");
    Workarea wa;
    ASSERT_TRUE(wa.open(dbf, {false, false}));
    EXPECT_EQ(wa.table().recordCount(), counted + 300);
    EXPECT_TRUE(wa.finishedAppends().empty());
    ASSERT_TRUE(wa.close());
    EXPECT_EQ(ourCheck(dbf), "");
}

// A record counted without some or all of its keys and locked by nobody is
// an append left unfinished wherever it lies, also with many records
// appended whole after it, and however many such records there are; their
// keys are added and the table is whole. A record another station holds
// locked is that station's to finish. A key that is not the record's is
// damage: refused, nothing written.
TEST(PeerAppends, ARecordWithoutItsKeysIsFinishedWhereverItLies)
{
    struct Lack {
        uint32_t recno;
        std::vector<int> orders; // 1-based; those the record lacks its key in
    };
    struct Case {
        const char *name;
        std::vector<Lack> lacking;
        bool wrongKey;        // record 30 listed in PLU under record 31's key
        bool lockedByAnother; // another station holds the first lacking record
        size_t finished;      // records given their keys; refused when npos
    };
    const std::vector<int> all = {1, 2, 3, 4, 5};
    std::vector<Lack> many;
    for (uint32_t r = 1; r <= 17; ++r)
        many.push_back({r * 3, all});
    const Case cases[] = {
        {"one record deep in the table, in every order", {{10, all}}, false, false, 1},
        {"two records, in some orders each", {{10, {2, 5}}, {40, {3}}}, false, false, 2},
        {"one record locked by another station", {{10, all}}, false, true, 0},
        {"seventeen records, more than a page of an order holds", many, false, false, 17},
        {"a key that is not the record's", {{10, all}}, true, false, std::string::npos},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder dir{"tolvane_peerlack"};
        const std::string dbf = dir.file("POSINV.DBF");
        makeTable(dbf, 60);
        // The keys as the index holds them, taken out (and one put in wrong)
        // by a writer of the index file alone, as another program writes it.
        std::vector<std::vector<std::string>> keys(61, std::vector<std::string>(6));
        {
            Workarea wa;
            ASSERT_TRUE(wa.open(dbf, {true, true}));
            for (uint32_t r = 1; r <= 60; ++r) {
                ASSERT_TRUE(wa.goTo(r));
                for (int o = 1; o <= 5; ++o)
                    ASSERT_TRUE(wa.currentKey(o, keys[r][size_t(o)]));
            }
        }
        {
            CdxFile index;
            ASSERT_TRUE(index.open(dir.file("POSINV.CDX"), false, true));
            for (const Lack &l : c.lacking)
                for (int o : l.orders)
                    ASSERT_TRUE(index.deleteKey(o - 1, keys[l.recno][size_t(o)], l.recno));
            if (c.wrongKey) {
                ASSERT_TRUE(index.deleteKey(1, keys[30][2], 30));
                ASSERT_TRUE(index.insertKey(1, keys[31][2], 30));
            }
            ASSERT_TRUE(index.close());
        }
        // Another station holding the record locked.
        int ready[2], done[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(done), 0);
        pid_t holder = -1;
        if (c.lockedByAnother) {
            holder = ::fork();
            if (holder == 0) {
                Table t;
                const bool locked =
                    t.open(dbf, {false, false}).ok() && t.lockRecord(c.lacking[0].recno).ok();
                (void)::write(ready[1], locked ? "y" : "n", 1);
                char go = 0;
                (void)::read(done[0], &go, 1);
                ::_exit(0);
            }
            char answer = 0;
            ASSERT_EQ(::read(ready[0], &answer, 1), 1);
            ASSERT_EQ(answer, 'y');
        }
        const auto before = filesOf(dir.path());
        Workarea wa;
        const Status s = wa.open(dbf, {false, false});
        const size_t finished = keysAdded(wa);
        (void)wa.close();
        if (holder > 0) {
            ASSERT_EQ(::write(done[1], "g", 1), 1);
            EXPECT_TRUE(exitedCleanly(holder));
        }
        for (int fd : {ready[0], ready[1], done[0], done[1]})
            ::close(fd);
        if (c.finished == std::string::npos) {
            EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
            EXPECT_TRUE(filesOf(dir.path()) == before) << "the refused open wrote to the files";
            continue;
        }
        ASSERT_TRUE(s) << s.text();
        EXPECT_EQ(finished, c.finished);
        if (c.lockedByAnother)
            continue; // its keys come when that station writes the record
        EXPECT_EQ(ourCheck(dbf), "");
        EXPECT_EQ(peerCheck(dir.path()), "");
    }
}

// What a program killed between writing a record and counting it leaves
// past the header's count, on a table with its structural index: a writable
// opener cuts off blank records and what part of a record follows them,
// counts the records before them that hold data and gives them their keys,
// and refuses a record that cannot be one, writing nothing. A reader, a
// table whose header does not say it has its index, and a record past the
// count that another station holds (or its append lock) are left as they
// are.
TEST(PeerAppends, ARecordLeftPastTheHeadersCountIsCutCountedOrRefused)
{
    constexpr uint32_t kCounted = 20;
    struct Case {
        const char *name;
        // What is left past the count of the table as made (its end-of-file
        // byte after its last record): each record by a letter, blank (b),
        // zero bytes (z), data (d), data with its memo (m), data whose memo
        // block lies past the memo file's end (M), data whose memo field
        // holds no block number (n), data whose deletion flag is "X" (x); a
        // part of a record (p).
        const char *past;
        OpenOptions options;
        uint32_t count; // after the open; 0: refused
        const char *note;
        bool unchanged; // the files byte for byte as they were
    };
    const Case cases[] = {
        {"nothing but the end-of-file byte", "", {false, false}, kCounted, nullptr, true},
        {"a record of zero bytes",
         "z",
         {false, false},
         kCounted,
         "a blank record was cut off",
         false},
        {"two blank records",
         "bz",
         {false, false},
         kCounted,
         "2 blank records were cut off",
         false},
        {"part of a record", "p", {false, false}, kCounted, "part of a record was cut off", false},
        {"a record with its memo, then a blank one, opened exclusively",
         "mb",
         {true, false},
         kCounted + 1,
         "record 21 was counted and a blank record was cut off",
         false},
        {"two records holding data", "dm", {false, false}, kCounted + 2, "records 21 to 22", false},
        {"a deletion flag neither blank nor \"*\"", "dx", {false, false}, 0, nullptr, true},
        {"a memo block past the memo file's end", "M", {false, false}, 0, nullptr, true},
        {"a memo field holding no block number", "n", {false, false}, 0, nullptr, true},
        {"zero bytes before a record holding data", "zd", {false, false}, 0, nullptr, true},
        {"opened to read only", "d", {false, true}, kCounted, nullptr, true},
        {"a table whose header does not say it has its index",
         "d",
         {false, false},
         kCounted,
         nullptr,
         true},
        {"the record locked by another station", "d", {false, false}, kCounted, nullptr, true},
        {"the append lock held by another station", "d", {false, false}, kCounted, nullptr, true},
        {"the append lock held by another station, opened exclusively",
         "d",
         {true, false},
         kCounted,
         nullptr,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder dir{"tolvane_peerpast"};
        const std::string dbf = dir.file("POSINV.DBF");
        std::vector<FieldDef> fields = kFields;
        fields.push_back({"NOTES", 'M', 10, 0});
        ASSERT_TRUE(Table::create(dbf, fields));
        {
            Workarea wa;
            ASSERT_TRUE(wa.open(dbf, {true, false}));
            for (uint32_t i = 1; i <= kCounted; ++i)
                ASSERT_TRUE(appendOurs(wa, int(i)));
            ASSERT_TRUE(wa.goTo(1));
            ASSERT_TRUE(wa.table().putMemo("NOTES", "the memo of record 1"));
            ASSERT_TRUE(wa.createOrders(dir.file("POSINV.CDX"), kOrders, true));
            ASSERT_TRUE(wa.close());
        }
        std::string notes; // record 1's memo block, as its field holds it
        {
            Table t;
            ASSERT_TRUE(t.open(dbf, {false, true}));
            ASSERT_TRUE(t.goTo(1));
            ASSERT_TRUE(t.getRaw("NOTES", notes));
        }
        const std::string name(c.name);
        for (const char *p = c.past; *p; ++p) {
            const std::string data = recordWithPlu(dbf, "PAST" + std::to_string(p - c.past + 1));
            Table t;
            ASSERT_TRUE(t.open(dbf, {false, true}));
            const size_t memo = 1 + t.fieldInfo(t.fieldIndex("NOTES")).offset;
            std::string record = data;
            switch (*p) {
            case 'b':
                record.assign(data.size(), ' ');
                break;
            case 'z':
                record.assign(data.size(), '\0');
                break;
            case 'm':
                record.replace(memo, 10, notes);
                break;
            case 'M':
                record.replace(memo, 10, "      9999");
                break;
            case 'n':
                record.replace(memo, 10, "    note 1");
                break;
            case 'x':
                record[0] = 'X';
                break;
            case 'p':
                record.resize(40);
                break;
            }
            ASSERT_TRUE(t.close());
            leavePastCount(dbf, record);
            if (*p == 'p') { // no end-of-file byte after a part of a record
                std::string b = testsupport::readAll(dbf);
                b.pop_back();
                testsupport::writeAll(dbf, b);
            }
        }
        if (name.find("does not say") != std::string::npos) {
            std::string b = testsupport::readAll(dbf);
            b[28] = char(b[28] & ~1);
            testsupport::writeAll(dbf, b);
        }
        File other;
        ASSERT_TRUE(other.open(dbf, File::Access::ReadWrite));
        if (name.find("record locked") != std::string::npos) {
            ASSERT_TRUE(other.tryLock(0x7FFFFFFE - (kCounted + 1), 1, File::LockKind::Exclusive));
        }
        if (name.find("append lock") != std::string::npos) {
            ASSERT_TRUE(other.tryLock(0x7FFFFFFE, 1, File::LockKind::Exclusive));
        }
        const auto before = filesOf(dir.path());

        Workarea wa;
        const Status s = wa.open(dbf, c.options);
        other.close();
        if (c.count == 0) {
            EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
            EXPECT_NE(s.text().find("past its header's count"), std::string::npos) << s.text();
        } else {
            ASSERT_TRUE(s) << s.text();
            EXPECT_EQ(wa.table().recordCount(), c.count);
            if (c.note) {
                EXPECT_TRUE(noted(wa, c.note))
                    << (wa.finishedAppends().empty() ? std::string("nothing noted")
                                                     : wa.finishedAppends().front());
            } else {
                EXPECT_TRUE(wa.finishedAppends().empty()) << wa.finishedAppends().front();
            }
            // The records counted are found in every order.
            for (uint32_t r = kCounted + 1; r <= c.count; ++r) {
                bool found = false;
                ASSERT_TRUE(wa.setOrder("PLU"));
                ASSERT_TRUE(
                    wa.seek(Value::character("PAST" + std::to_string(r - kCounted)), false, found));
                EXPECT_TRUE(found);
                EXPECT_EQ(wa.recno(), r);
            }
        }
        (void)wa.close();
        if (c.unchanged) {
            EXPECT_TRUE(filesOf(dir.path()) == before) << "the open wrote to the files";
            continue;
        }
        const Extent e = extentOf(dbf);
        EXPECT_EQ(e.count, c.count);
        EXPECT_EQ(e.records, c.count);
        EXPECT_EQ(e.tail, "\x1A");
        EXPECT_EQ(ourCheck(dbf), "");
    }
}

// The states stopped programs leave, each opened as a store meets it:
// keys missing alone, a page's worth of one order's (left by a real kill of
// the other program), opened to write and to read only; a record past the
// header's count, blank or holding data; and our own writer killed in its
// first unit, at its record or at its first index page, while a reader has
// the table open: a reader that may write puts the unit back at its close, a
// read-only one leaves it to the next writer's open. Each is whole afterwards
// by both checkers, and the other program appends on.
TEST(PeerAppends, TheStatesStoppedProgramsLeaveAreMadeWholeByTheNextOpener)
{
    enum class Left { KeysMissing, BlankPastCount, DataPastCount, OurWriterKilled };
    struct Case {
        const char *name;
        Left left;
        bool readOnly;
        const char *killedAt; // our writer: the file of the write it is killed at
    };
    const Case cases[] = {
        {"a page's worth of keys missing in one order", Left::KeysMissing, false, nullptr},
        {"the same, opened to read only", Left::KeysMissing, true, nullptr},
        {"a blank record past the count", Left::BlankPastCount, false, nullptr},
        {"a record holding data past the count", Left::DataPastCount, false, nullptr},
        {"our writer killed at its record", Left::OurWriterKilled, true, "POSINV.DBF"},
        {"our writer killed at its first index page", Left::OurWriterKilled, true, "POSINV.CDX"},
        {"the same, beside a reader that may write", Left::OurWriterKilled, false, "POSINV.CDX"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder dir{"tolvane_peerstate"};
        const std::string dbf = dir.file("POSINV.DBF");
        if (c.left == Left::KeysMissing) {
            std::string out;
            ASSERT_TRUE(run(
                "tar", {"-xJf", kPeerData + "keys-missing-in-one-order.tar.xz", "-C", dir.path()},
                out))
                << out;
        } else {
            makeTable(dbf, 50);
        }
        const uint32_t counted = extentOf(dbf).count;
        // The order that lacks keys, and how many it holds.
        unsigned long keys = 0, records = 0;
        int lacking = 0;
        if (c.left == Left::KeysMissing) {
            const std::string found = ourCheck(dbf);
            const size_t order = found.find("order "), holds = found.find(" holds ");
            ASSERT_TRUE(order != std::string::npos && holds != std::string::npos) << found;
            ASSERT_EQ(std::sscanf(found.c_str() + holds, " holds %lu keys for the %lu records",
                                  &keys, &records),
                      2)
                << found;
            ASSERT_GE(records - keys, 17u) << found;
            for (size_t o = 0; o < kOrders.size(); ++o)
                if (found.substr(order + 6, holds - order - 6) == kOrders[o].tag)
                    lacking = int(o + 1);
            ASSERT_GT(lacking, 0) << found;
        }
        if (c.left == Left::BlankPastCount)
            leavePastCount(dbf, std::string(recordWithPlu(dbf, "").size(), ' '));
        if (c.left == Left::DataPastCount)
            leavePastCount(dbf, recordWithPlu(dbf, "PASTCOUNT"));
        const auto before = filesOf(dir.path());

        Workarea wa;
        ASSERT_TRUE(wa.open(dbf, {false, c.readOnly}));
        switch (c.left) {
        case Left::KeysMissing:
            // (The record being appended lacks its key in other orders too.)
            if (!c.readOnly) {
                EXPECT_GE(keysAdded(wa), records - keys);
                break;
            }
            // A reader writes nothing and walks the order without the
            // records whose keys are missing; once a writer has added them,
            // its next walk meets them.
            EXPECT_TRUE(filesOf(dir.path()) == before) << "the reader wrote to the files";
            EXPECT_EQ(walkedEntries(wa, lacking), int(keys));
            {
                Workarea writer;
                ASSERT_TRUE(writer.open(dbf, {false, false}));
                EXPECT_GE(keysAdded(writer), records - keys);
                ASSERT_TRUE(writer.close());
            }
            EXPECT_EQ(walkedEntries(wa, lacking), int(records));
            break;
        case Left::BlankPastCount:
            EXPECT_TRUE(noted(wa, "a blank record was cut off"));
            EXPECT_EQ(wa.table().recordCount(), counted);
            break;
        case Left::DataPastCount: {
            EXPECT_TRUE(noted(wa, "record " + std::to_string(counted + 1) + " was counted"));
            EXPECT_EQ(keysAdded(wa), 1u);
            EXPECT_EQ(wa.table().recordCount(), counted + 1);
            expectKeyedAt(wa, "PASTCOUNT", counted + 1);
            break;
        }
        case Left::OurWriterKilled: {
            // The writer's first unit, write by write: killed at the first
            // write to the file named (its record, or its first index page
            // after it), with the reader open.
            testsupport::TempFolder scratch{"tolvane_peerwrites"};
            copyFolder(dir.path(), scratch.path());
            std::vector<std::string> writes;
            ASSERT_TRUE(ourWriter(scratch.file("POSINV.DBF"), 0, &writes));
            auto at = std::find(writes.begin(), writes.end(), "POSINV.DBF");
            if (std::string(c.killedAt) == "POSINV.CDX")
                at = std::find(at, writes.end(), "POSINV.CDX");
            ASSERT_TRUE(at != writes.end());
            const int killAt = int(at - writes.begin()) + 1;
            SCOPED_TRACE("killed at write " + std::to_string(killAt) + " of " +
                         std::to_string(writes.size()));
            ASSERT_TRUE(ourWriter(dbf, killAt));
            EXPECT_TRUE(fileExists(Journal::pathFor(dbf))) << "the unit was not left half made";
            ASSERT_TRUE(wa.close());
            if (c.readOnly) {
                EXPECT_TRUE(fileExists(Journal::pathFor(dbf))) << "the reader settled the unit";
                Workarea writer;
                ASSERT_TRUE(writer.open(dbf, {false, false}));
                ASSERT_TRUE(writer.close());
            }
            EXPECT_FALSE(fileExists(Journal::pathFor(dbf)));
            EXPECT_EQ(extentOf(dbf).count, counted);
            EXPECT_EQ(extentOf(dbf).records, counted);
            break;
        }
        }
        (void)wa.close();
        EXPECT_EQ(ourCheck(dbf), "");
        EXPECT_EQ(peerCheck(dir.path()), "");
        // The other program appends on, and every record is in every order.
        std::string out;
        ASSERT_TRUE(run(kPeerData + "xbase-append", {dbf, "100", "shared"}, out)) << out;
        EXPECT_EQ(extentOf(dbf).count, extentOf(dbf).records);
        EXPECT_EQ(ourCheck(dbf), "");
        EXPECT_EQ(peerCheck(dir.path()), "");
    }
}

// A repair whose check of the file as it leaves it fails (a fault put into
// it here) is refused with nothing written: neither the keys it added, nor
// the free list it made again and the header that names it, nor the bounds
// it moved up. The rebuild then makes the index whole.
TEST(PeerAppends, ARepairWhoseAfterCheckFailsWritesNothing)
{
    // Lists record 1 a second time, in the first order.
    class Spoiler : public IndexRepairObserver
    {
      public:
        Status keysAdded(CdxFile &file) override
        {
            return file.insertKey(0, std::string(file.tagInfo(0).keyLength, '~'), 1);
        }
    } spoiler;
    for (const char *kept : {"keyed-in-one-order", "keyed-in-some-orders"}) {
        SCOPED_TRACE(kept);
        testsupport::TempFolder dir{"tolvane_peerspoilt"};
        copyFolder(kPeerData + kept, dir.path());
        const std::string dbf = dir.file("POSINV.DBF");
        const auto before = filesOf(dir.path());
        {
            ScopedService<IndexRepairObserver> spoiling(spoiler);
            Workarea wa;
            const Status s = wa.open(dbf, {false, false});
            EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
            EXPECT_NE(s.text().find("record 1 listed twice"), std::string::npos) << s.text();
        }
        EXPECT_TRUE(filesOf(dir.path()) == before) << "the refused repair wrote to the files";
        ASSERT_TRUE(rebuildTableIndexes(dbf));
        EXPECT_EQ(ourCheck(dbf), "");
        EXPECT_EQ(peerCheck(dir.path()), "");
    }
}

// The files of a folder but the journal, as a repair leaves them or puts
// them back, without the bytes that tell nothing of it: the index header's
// change counter and its mark of how the file was let go, and the table
// header's date of its last change.
std::vector<std::pair<std::string, std::string>> contentsOf(const std::string &dir)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (auto &[name, bytes] : filesOf(dir)) {
        const std::string extension = std::filesystem::path(name).extension().string();
        if (extension == ".JNL")
            continue;
        if (extension == ".CDX" && bytes.size() >= 48) {
            bytes.replace(8, 4, 4, '\0');
            bytes.replace(32, 16, 16, '\0');
        }
        if (extension == ".DBF" && bytes.size() >= 4)
            bytes.replace(1, 3, 3, '\0');
        files.emplace_back(name, std::move(bytes));
    }
    return files;
}

// The repair an opener makes of what a stopped program left is one unit:
// killed before any write of its open or its close, the opener leaves the
// repair wholly there or wholly absent, whoever comes next. A reader beside
// its open puts the files back at its close and takes the journal away;
// the next opener puts them back when no reader has, finds the same to
// repair and repairs it. Each table is then whole by both checkers, every
// record keyed in every order. The states: the keys of a page's worth of
// records missing in one order (left by a real kill of the other program;
// also opened exclusively, where the repair reaches the files at the
// close), a record holding data past the header's count (counted and
// keyed), and a blank one (cut off).
TEST(PeerAppends, AnOpenerKilledAtAnyWriteOfItsRepairLeavesItWhollyThereOrWhollyAbsent)
{
    enum class Left { KeysMissing, DataPastCount, BlankPastCount };
    const struct {
        const char *name;
        Left left;
        bool exclusive;
    } cases[] = {
        {"a page's worth of keys missing in one order", Left::KeysMissing, false},
        {"the same, opened exclusively", Left::KeysMissing, true},
        {"a record holding data past the count", Left::DataPastCount, false},
        {"a blank record past the count", Left::BlankPastCount, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder dir{"tolvane_peerrepairkill"};
        const std::string left = dir.file("left");
        std::filesystem::create_directories(left);
        if (c.left == Left::KeysMissing) {
            std::string out;
            ASSERT_TRUE(run(
                "tar", {"-xJf", kPeerData + "keys-missing-in-one-order.tar.xz", "-C", left}, out))
                << out;
        } else {
            makeTable(left + "/POSINV.DBF", 50);
            leavePastCount(left + "/POSINV.DBF",
                           c.left == Left::DataPastCount
                               ? recordWithPlu(left + "/POSINV.DBF", "PASTCOUNT")
                               : std::string(recordWithPlu(left + "/POSINV.DBF", "").size(), ' '));
        }
        const auto unrepaired = contentsOf(left);
        const uint32_t counted = extentOf(left + "/POSINV.DBF").count;
        const uint32_t records = c.left == Left::DataPastCount ? counted + 1 : counted;

        // The writes of the open and the close, one by one, and the files
        // as the repair leaves them.
        const std::string done = dir.file("done");
        copyFolder(left, done);
        std::vector<std::string> writes;
        ASSERT_TRUE(ourOpener(done + "/POSINV.DBF", c.exclusive, 0, &writes));
        const auto repaired = contentsOf(done);
        ASSERT_TRUE(repaired != unrepaired);
        const size_t opening = size_t(std::find(writes.begin(), writes.end(), "") - writes.begin());
        ASSERT_LT(opening, writes.size());
        writes.erase(writes.begin() + std::ptrdiff_t(opening));
        std::cout << "[          ] " << c.name << ": " << opening << " writes at the open, "
                  << writes.size() - opening << " at the close\n";

        for (size_t k = 1; k <= writes.size() && !HasFailure(); ++k) {
            // (Beside a reader the close writes less: the reader erases the journal.)
            for (const bool reader : {false, true}) {
                if (reader && (c.exclusive || k > opening))
                    continue;
                SCOPED_TRACE("killed at write " + std::to_string(k) + " of " +
                             std::to_string(writes.size()) + " (" + writes[k - 1] + ", " +
                             (k <= opening ? "the open" : "the close") + ")" +
                             (reader ? ", a reader beside it" : ""));
                const std::string live = dir.file("live");
                std::filesystem::remove_all(live);
                copyFolder(left, live);
                const std::string dbf = live + "/POSINV.DBF";
                Workarea beside;
                if (reader) {
                    ASSERT_TRUE(beside.open(dbf, {false, true}));
                }
                ASSERT_TRUE(ourOpener(dbf, c.exclusive, int(k)));
                if (reader) {
                    // The reader settles nothing at its close: a repair left half made
                    // stays for the next opener, with its journal.
                    bool hot = false;
                    {
                        Journal left;
                        left.setPath(Journal::pathFor(dbf));
                        ASSERT_TRUE(left.isHot(hot));
                    }
                    ASSERT_TRUE(beside.close());
                    EXPECT_EQ(fileExists(Journal::pathFor(dbf)), hot);
                    const auto now = contentsOf(live);
                    EXPECT_TRUE(hot || now == unrepaired || now == repaired)
                        << "the repair was left half made";
                }
                Workarea next;
                ASSERT_TRUE(next.open(dbf, {false, false}));
                EXPECT_EQ(next.table().recordCount(), records);
                if (c.left == Left::DataPastCount) {
                    expectKeyedAt(next, "PASTCOUNT", records);
                }
                ASSERT_TRUE(next.close());
                EXPECT_FALSE(fileExists(Journal::pathFor(dbf)));
                EXPECT_TRUE(contentsOf(live) == repaired);
                EXPECT_EQ(extentOf(dbf).count, records);
                EXPECT_EQ(extentOf(dbf).records, records);
                EXPECT_EQ(ourCheck(dbf), "");
                EXPECT_EQ(peerCheck(live), "");
            }
        }
    }
}

// A repair that finds the table's commit lock held (another station in the
// middle of a change, which may be waiting for the index lock) does not wait
// for it holding the index lock: it lets that go, waits for the commit lock
// first, as every change takes the two, then checks the file again and
// makes the repair.
TEST(PeerAppends, ARepairWaitsForTheCommitLockWithoutHoldingTheIndexLock)
{
    constexpr uint64_t kLockByte = 0x7FFFFFFE; // the table's commit lock, and the index's lock
    testsupport::TempFolder dir{"tolvane_peerrepairlock"};
    copyFolder(kPeerData + "keyed-in-one-order", dir.path());
    const std::string dbf = dir.file("POSINV.DBF");
    File station, index;
    ASSERT_TRUE(station.open(dbf, File::Access::ReadWrite));
    ASSERT_TRUE(station.tryLock(kLockByte, 1, File::LockKind::Exclusive));
    ASSERT_TRUE(index.open(dir.file("POSINV.CDX"), File::Access::ReadOnly));
    // The lock waits' clock: at the first wait the other station lets its
    // lock go, once the index lock is seen free.
    class Clock : public ManualEngineClock
    {
      public:
        Clock(File &station, File &index) : station_(station), index_(index) {}
        void wait(double seconds) override
        {
            ManualEngineClock::wait(seconds);
            if (waits++ > 0)
                return;
            indexLockFree = !index_.lockedByOthers(kLockByte, 1, File::LockKind::Shared);
            (void)station_.unlock(kLockByte, 1);
        }
        int waits = 0;
        bool indexLockFree = false;

      private:
        File &station_;
        File &index_;
    } clock(station, index);
    ScopedService<EngineClock> waiting(clock);
    Workarea wa;
    ASSERT_TRUE(wa.open(dbf, {false, false}));
    EXPECT_EQ(keysAdded(wa), 1u);
    EXPECT_EQ(clock.waits, 1);
    EXPECT_TRUE(clock.indexLockFree) << "the repair waited holding the index lock";
    ASSERT_TRUE(wa.close());
    EXPECT_EQ(ourCheck(dbf), "");
    EXPECT_EQ(peerCheck(dir.path()), "");
}

// Whether the other program's checker reports more than an append left
// unfinished would give it (an order with fewer keys than records).
bool peerFindsDamage(const std::string &report)
{
    if (report.empty())
        return false;
    unsigned long keys = 0, records = 0;
    const size_t tag = report.find(": tag ");
    const size_t has = report.find(" has ", tag);
    if (tag == std::string::npos || has == std::string::npos ||
        std::sscanf(report.c_str() + has, " has %lu keys for %lu records", &keys, &records) != 2)
        return true;
    return keys >= records;
}

// The other program killed at random moments of its appends, alone or
// while a second one appends on, each time on a fresh small table; every
// third time a record is left past the header's count as well, blank or
// holding data by turns, as a kill between writing a record and counting it
// leaves one. Our open refuses only damage, as the other program itself
// meets it: its checker reports more than an unfinished append ("torn"), or
// its seeks abort, or they and its walks along the leaves disagree on the
// records an order holds (a split or move of keys between pages that the
// kill left half done, which that checker's count of keys does not tell
// from keys missing); or, where its seeks and walks find every key, the
// damage is in the pages themselves (a bound or link of the pages above the
// leaves, a page two entries name), which that program meets only when it
// next changes them. Never a table whose only fault is keys missing. A refused open writes
// nothing. Whatever it opens is whole afterwards by both checkers, with no record past the count,
// and the other program appends on. Then our own writer is killed at each write of its first unit
// while a reader has the table open: the close of a reader that may write puts the files back and
// takes the journal away; a read-only reader leaves them to the next writer's open.
TEST(PeerAppends, OurOpenAfterTheOtherProgramIsKilledAtRandomMomentsRefusesOnlyDamage)
{
    constexpr int kKills = 48;
    testsupport::TempFolder dir{"tolvane_peerkills"};
    const std::string fresh = freshTable(dir, 50);

    const unsigned seed = drawSeed();
    SCOPED_TRACE("draws seeded with " + std::to_string(seed));
    std::mt19937 random(seed);
    int clean = 0, unfinished = 0, walkApart = 0, inThePages = 0, torn = 0, pastCount = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const bool second = kill % 2 == 1;
        enum class Past { None, Blank, Data };
        const Past past = kill % 3 != 2 ? Past::None : kill % 6 == 2 ? Past::Blank : Past::Data;
        const int delayMs = std::uniform_int_distribution<int>(5, 150)(random);
        SCOPED_TRACE("kill " + std::to_string(kill) + (second ? ", a second program on" : "") +
                     (past == Past::Blank  ? ", a blank record past the count"
                      : past == Past::Data ? ", a record holding data past the count"
                                           : "") +
                     ", after " + std::to_string(delayMs) + " ms");
        const std::string live = dir.file("live" + std::to_string(kill));
        const std::string left = dir.file("left" + std::to_string(kill));
        copyFolder(fresh, live);
        const std::string dbf = live + "/POSINV.DBF";

        const pid_t killed = startPeer(dbf, 100000, dir.file("killed.log"));
        ASSERT_GT(killed, 0);
        const pid_t on = second ? startPeer(dbf, 600, dir.file("on.log")) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(killed, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(killed, &status, 0), killed);
        if (on > 0)
            (void)exitedCleanly(on); // what the kill left may stop it too
        uint32_t pastRecord = 0;
        if (past == Past::Blank)
            pastRecord = leavePastCount(dbf, std::string(recordWithPlu(dbf, "").size(), ' '));
        else if (past == Past::Data)
            pastRecord = leavePastCount(dbf, recordWithPlu(dbf, "PASTCOUNT"));
        copyFolder(live, left);
        const std::string reported = peerCheck(left);

        Workarea wa;
        const Status s = wa.open(dbf, {false, false});
        if (s) {
            (wa.finishedAppends().empty() ? clean : unfinished)++;
            if (past == Past::Data) {
                expectKeyedAt(wa, "PASTCOUNT", pastRecord);
            }
            ASSERT_TRUE(wa.close());
            const Extent e = extentOf(dbf);
            EXPECT_EQ(e.records, e.count);
            if (past == Past::Data) {
                EXPECT_EQ(e.count, pastRecord);
            }
            EXPECT_EQ(ourCheck(dbf), "") << "the other program's checker first found: " << reported;
            EXPECT_EQ(peerCheck(live), "");
            if (past != Past::None) {
                ++pastCount;
                std::string out;
                EXPECT_TRUE(run(kPeerData + "xbase-append", {dbf, "100", "shared"}, out)) << out;
                EXPECT_EQ(extentOf(dbf).count, e.count + 100);
                EXPECT_EQ(ourCheck(dbf), "");
                EXPECT_EQ(peerCheck(live), "");
            }
        } else {
            EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
            EXPECT_TRUE(filesOf(live) == filesOf(left)) << "the refused open wrote to the files";
            // Keys missing, and nothing else found, are an unfinished append.
            EXPECT_EQ(s.text().find(" keys for the "), std::string::npos) << s.text();
            EXPECT_EQ(s.text().find(" is missing "), std::string::npos) << s.text();
            std::string sought;
            if (peerFindsDamage(reported))
                ++torn;
            else if (peerSeeksFindDamage(left + "/POSINV.DBF", sought))
                ++walkApart;
            else if (foundInThePages(s.text()))
                ++inThePages;
            else
                ADD_FAILURE() << "refused what the other program's checker, seeks and walks "
                                 "find whole but for missing keys: "
                              << s.text() << "\nthat checker: " << reported
                              << "\nthose seeks: " << sought;
        }
        std::filesystem::remove_all(live);
        std::filesystem::remove_all(left);
        if (HasFailure())
            break;
    }
    std::cout << "[          ] " << kKills << " kills: " << clean << " clean, " << unfinished
              << " unfinished, refused " << torn << " torn, " << walkApart
              << " where the other program's seeks and walks part and " << inThePages
              << " with damage in the pages only its changes meet; " << pastCount
              << " opened with a record past the count\n";

    // Our writer killed at each write of its first unit, a reader beside it.
    const std::string ours = dir.file("ours");
    copyFolder(fresh, ours);
    std::vector<std::string> writes;
    ASSERT_TRUE(ourWriter(ours + "/POSINV.DBF", 0, &writes));
    std::filesystem::remove_all(ours);
    ASSERT_GT(writes.size(), 4u);
    for (size_t k = 1; k <= writes.size() && !HasFailure(); ++k)
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE("our writer killed at write " + std::to_string(k) + " of " +
                         std::to_string(writes.size()) + " (" + writes[k - 1] + ")" +
                         (readOnly ? ", a read-only reader beside it" : ""));
            copyFolder(fresh, ours);
            const std::string dbf = ours + "/POSINV.DBF";
            Workarea reader;
            ASSERT_TRUE(reader.open(dbf, {false, readOnly}));
            ASSERT_TRUE(ourWriter(dbf, int(k)));
            ASSERT_TRUE(reader.close());
            if (readOnly) {
                Workarea writer;
                ASSERT_TRUE(writer.open(dbf, {false, false}));
                ASSERT_TRUE(writer.close());
            }
            expectWholeWithoutJournal(ours, 50);
            std::filesystem::remove_all(ours);
        }
}

// Opens `dbf` read-only with its structural index, and that index file
// beside it for walks of its own.
Status openForReading(const std::string &dbf, Workarea &wa, CdxFile &index)
{
    if (Status s = wa.open(dbf, {false, true}, false); !s)
        return s;
    if (Status s = index.open(dbf.substr(0, dbf.size() - 4) + ".CDX", true, true); !s)
        return s;
    return wa.openIndex(index.path(), false);
}

// Empty when records `from` to `to` of `dbf` are each found by their own key
// in every order of its structural index; else the first that is not.
std::string unkeyedAmong(const std::string &dbf, uint32_t from, uint32_t to)
{
    Workarea wa;
    CdxFile index;
    if (Status s = openForReading(dbf, wa, index); !s)
        return s.text();
    for (uint32_t r = from; r <= to; ++r) {
        for (int order = 1; order <= wa.orderCount(); ++order) {
            std::string key;
            Status s = wa.setOrder(0);
            if (s)
                s = wa.table().goTo(r);
            if (s)
                s = wa.currentKey(order, key);
            if (!s)
                return s.text();
            CdxCursor c(index, order - 1);
            s = c.seekEntry(key, r);
            if (!s || !c.valid() || c.recno() != r || c.key() != key)
                return "record " + std::to_string(r) + " is not found by its key in order " +
                       wa.orderInfo(order).tag;
        }
    }
    return {};
}

// How our writer appends: a blank record and then its fields, committed (as
// most of the program's appends go), or the record with its values as one
// change.
enum class Road { Blank, Values };

// Our station appends record after record to `dbf`, shared, along `road`,
// in a process of its own, until it is killed: `ms` milliseconds after its
// first append, or (`ms` 0) before its `write`-th write.
void killOurWriterOnRoad(const std::string &dbf, Road road, int ms, int write)
{
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(started[0]);
        KillAtWrite killer(ms == 0 ? write : 0, -1);
        ScopedService<WriteObserver> observing(killer);
        Workarea wa;
        if (!wa.open(dbf, {false, false}))
            ::_exit(1);
        for (int n = 100000;; ++n) {
            Status s;
            if (road == Road::Values) {
                s = appendOurs(wa, n);
            } else {
                s = wa.appendBlank();
                for (const auto &[field, value] : valuesOf(wa.table(), n))
                    if (s)
                        s = value.type == ValueType::Numeric
                                ? wa.table().putNumber(field, value.number)
                                : wa.table().putText(field, value.text);
                if (s)
                    s = wa.commit();
                if (s)
                    s = wa.table().unlockAll();
            }
            if (!s)
                ::_exit(1);
            if (n == 100000)
                (void)!::write(started[1], "g", 1);
        }
    }
    ::close(started[1]);
    char go = 0;
    const bool appending = ::read(started[0], &go, 1) == 1;
    ::close(started[0]);
    if (ms > 0 && appending) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "our writer stopped by itself";
}

// The stock codes of records `from` to `to` of `dbf`, read from the file
// itself (an open may refuse the table).
std::vector<std::string> plusOf(const std::string &dbf, uint32_t from, uint32_t to)
{
    const std::string b = testsupport::readAll(dbf);
    const size_t header = uint8_t(b[8]) | size_t(uint8_t(b[9])) << 8;
    const size_t length = uint8_t(b[10]) | size_t(uint8_t(b[11])) << 8;
    const size_t plu = 1 + 30, width = 16; // after the deletion flag and PROD
    std::vector<std::string> plus;
    for (uint32_t r = from; r <= to; ++r) {
        const size_t at = header + (r - 1) * length + plu;
        std::string text = at + width <= b.size() ? b.substr(at, width) : std::string();
        text.erase(text.find_last_not_of(' ') + 1);
        plus.push_back(text);
    }
    return plus;
}

// Our writer appending to a shared 20,000-record table with the inventory's
// five orders, along either road, killed at random moments (after 0.3 to 1.2
// seconds, or at a random write), often in the middle of a change, its
// journal live; then the other program, which knows nothing of the journal,
// appends 50 records and ends; then the journal is met: by our station's
// open; by a reader of ours that had the table open all along (opened to
// write, or read-only), at its close or at its next walk of an order; or by
// another writer of ours that had it open and appends a record. Whatever
// settles the journal makes the records the stopped change wrote whole in
// every order and checks them first; a read-only reader settles nothing (its
// walk is refused while the change is left) and leaves the journal to the
// next writer. After our station's next open every table accepted is whole
// by our check, the other program's checker and its seeks, and the 50
// records (and the one our other writer appended) are each found by their
// own key in every order; a journal set aside is kept under another name,
// and none is left live.
//
// Killed between two page writes of one change of an order (a page split,
// a page and the bound the page above keeps of it), our writer leaves a tree
// that the other program's own seeks fail on, before any journal can be put
// back: that program may stop on it, or write over it what our open then
// refuses. Such a refusal counts only where the other program's checker or
// seeks find the damage in the table refused, or, where they find every key,
// the damage lies in the pages that only that program's next change of them
// meets (such as the sibling links of a split half made); the records it
// appended stay in the table all the same.
TEST(PeerAppends, WhatTheOtherProgramAppendsAfterOurWriterIsKilledStays)
{
    constexpr int kRounds = 24;
    testsupport::TempFolder dir{"tolvane_peerafter"};
    const std::string fresh = freshTable(dir, 20000);
    SetAside setAside;
    ScopedService<JournalEvents> noting(setAside);
    const unsigned seed = drawSeed();
    SCOPED_TRACE("draws seeded with " + std::to_string(seed));
    std::mt19937 random(seed);
    struct Ending {
        const char *name;
        bool beside;   // a station of ours holds the table across the kill
        bool readOnly; // it reads only
        bool walks;    // it walks an order before it closes
        bool appends;  // it appends a record before it closes
    };
    const Ending endings[] = {
        {"our station's open", false, false, false, false},
        {"a reader's close", true, false, false, false},
        {"a reader's walk", true, false, true, false},
        {"a read-only reader's close", true, true, false, false},
        {"a read-only reader's walk", true, true, true, false},
        {"another writer's append", true, false, false, true},
    };
    const int kEndings = int(std::size(endings));
    int live = 0, keptAside = 0, stopped = 0, accepted = 0, byChecker = 0, bySeeks = 0,
        inThePages = 0;
    // Rounds, accepted, refused by the checker and by the seeks, per road
    // and ending (for the soak runs' tally).
    struct Tally {
        int rounds = 0, accepted = 0, byChecker = 0, bySeeks = 0, inThePages = 0;
    } tally[2][std::size(endings)];
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        const Road road = round % 2 == 0 ? Road::Blank : Road::Values;
        const Ending &ending = endings[(round / 2) % kEndings];
        Tally &counted = tally[int(road)][(round / 2) % kEndings];
        ++counted.rounds;
        const bool timed = (round / (2 * kEndings)) % 2 == 0;
        const int ms = timed ? std::uniform_int_distribution<int>(300, 1200)(random) : 0;
        const int write = std::uniform_int_distribution<int>(1, 400)(random);
        SCOPED_TRACE(
            "round " + std::to_string(round) +
            (road == Road::Blank ? ", a blank record then its fields" : ", records with values") +
            ", " + ending.name + ", our writer killed " +
            (timed ? "after " + std::to_string(ms) + " ms" : "at write " + std::to_string(write)));
        const std::string folder = dir.file("live"), found = dir.file("found");
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(found);
        copyFolder(fresh, folder);
        const std::string dbf = folder + "/POSINV.DBF";
        const std::string journal = Journal::pathFor(dbf);
        Workarea beside;
        if (ending.beside) {
            ASSERT_TRUE(beside.open(dbf, {false, ending.readOnly}));
        }
        killOurWriterOnRoad(dbf, road, ms, write);
        bool hot = false;
        {
            Journal left;
            left.setPath(journal);
            ASSERT_TRUE(left.isHot(hot));
            live += hot;
        }
        std::string out;
        const bool appended = run(kPeerData + "xbase-append", {dbf, "50", "shared"}, out);
        unsigned long count = 0, now = 0;
        EXPECT_TRUE(!appended ||
                    std::sscanf(out.c_str(), "appended %lu, now %lu records", &count, &now) == 2)
            << out;
        stopped += !appended;
        copyFolder(folder, found);
        const size_t notesBefore = setAside.notes.size();
        Status s;
        if (ending.walks) {
            s = walk(beside, 2, false, 100000);
            if (ending.readOnly && !s) {
                EXPECT_TRUE(hot) << s.text();
                EXPECT_NE(
                    s.text().find(" holds a change left unfinished by a program that stopped"),
                    std::string::npos)
                    << s.text();
                s = {};
            }
        }
        uint32_t ours = 0;
        if (s && ending.appends) {
            s = appendOurs(beside, 7);
            ours = beside.recno();
        }
        if (s && (ending.appends || (ending.walks && !ending.readOnly))) {
            // The walk or the append met the journal and settled it.
            Journal left;
            left.setPath(journal);
            bool still = false;
            ASSERT_TRUE(left.isHot(still));
            EXPECT_FALSE(still);
        }
        // What settling the journal repaired, as each station noted it.
        std::vector<std::string> repaired = beside.finishedAppends();
        if (s && ending.beside) {
            s = beside.close();
            repaired.insert(repaired.end(), beside.finishedAppends().begin(),
                            beside.finishedAppends().end());
            if (ending.readOnly && hot) {
                EXPECT_TRUE(fileExists(journal)) << "a read-only reader settled the journal";
            }
        }
        if (s) {
            Workarea wa;
            s = wa.open(dbf, {false, false});
            repaired.insert(repaired.end(), wa.finishedAppends().begin(),
                            wa.finishedAppends().end());
            if (s) {
                // Whatever the open settled, the commit lock is free for the others.
                File probe;
                ASSERT_TRUE(probe.open(dbf, File::Access::ReadOnly));
                EXPECT_FALSE(probe.lockedByOthers(0x7FFFFFFE, 1, File::LockKind::Shared));
                s = wa.close();
            }
        }
        if (setAside.notes.size() > notesBefore) {
            ++keptAside;
            EXPECT_EQ(setAside.notes.size(), notesBefore + 1);
            EXPECT_NE(setAside.notes.back().find(" was kept as " + folder + "/POSINV.J01"),
                      std::string::npos)
                << setAside.notes.back();
            EXPECT_TRUE(fileExists(folder + "/POSINV.J01"));
        }
        if (appended) {
            // The other program's records stay, whatever becomes of the table,
            // and so do the keys it gave them: each is found by its own key in
            // every order, refused table or not (a refusal leaves the journal,
            // which a reader of the files here does not need).
            EXPECT_GE(extentOf(dbf).count, now);
            const std::vector<std::string> plus = plusOf(dbf, uint32_t(now) - 49, uint32_t(now));
            for (uint32_t r = uint32_t(now) - 49; r <= now; ++r)
                EXPECT_EQ(plus[r - (now - 49)], peerPluOf(r)) << r;
            const std::string asLeft = dir.file("asleft");
            std::filesystem::remove_all(asLeft);
            copyFolder(folder, asLeft);
            std::filesystem::remove(Journal::pathFor(asLeft + "/POSINV.DBF"));
            EXPECT_EQ(unkeyedAmong(asLeft + "/POSINV.DBF", uint32_t(now) - 49, uint32_t(now)), "");
            std::filesystem::remove_all(asLeft);
            // Nor did our opens take them for records appended without their keys.
            EXPECT_LT(lastKeyedByRepair(repaired), now - 49);
        }
        if (!s) {
            EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
            std::string met = peerCheck(found);
            if (peerFindsDamage(met))
                ++byChecker, ++counted.byChecker;
            else if (peerSeeksFindDamage(found + "/POSINV.DBF", met))
                ++bySeeks, ++counted.bySeeks;
            else if (foundInThePages(s.text()))
                ++inThePages, ++counted.inThePages;
            else
                ADD_FAILURE() << "the other program " << (appended ? "appended" : "stopped: " + out)
                              << "; our station refused: " << s.text()
                              << "; on the table refused that program met: " << met;
            continue;
        }
        ++accepted, ++counted.accepted;
        EXPECT_FALSE(fileExists(journal));
        const Extent e = extentOf(dbf);
        EXPECT_EQ(e.records, e.count);
        EXPECT_EQ(ourCheck(dbf), "");
        EXPECT_EQ(peerCheck(folder), "");
        std::string sought;
        std::map<std::string, unsigned long> notFound;
        EXPECT_TRUE(peerSeeks(dbf, notFound, sought)) << sought;
        EXPECT_EQ(notFound.size(), kOrders.size()) << sought;
        for (const auto &[order, missed] : notFound)
            EXPECT_EQ(missed, 0u) << order;
        if (appended) {
            EXPECT_EQ(unkeyedAmong(dbf, uint32_t(now) - 49, uint32_t(now)), "");
        }
        if (ours != 0) {
            EXPECT_EQ(unkeyedAmong(dbf, ours, ours), "");
        }
    }
    std::cout << "[          ] " << kRounds << " rounds: our writer's journal live after " << live
              << " kills, set aside after " << keptAside << "; the other program stopped in "
              << stopped << "; " << accepted << " accepted whole, refused " << byChecker
              << " as damage the other program's checker finds, " << bySeeks
              << " as damage its seeks find and " << inThePages
              << " as damage in the pages only its changes meet\n";
    for (int road = 0; road < 2; ++road)
        for (int e = 0; e < kEndings; ++e)
            std::cout << "[          ] "
                      << (road == int(Road::Blank) ? "blank then fields" : "with values") << ", "
                      << endings[e].name << ": " << tally[road][e].rounds << " rounds, "
                      << tally[road][e].accepted << " accepted, refused "
                      << tally[road][e].byChecker << " by the checker, " << tally[road][e].bySeeks
                      << " by the seeks, " << tally[road][e].inThePages << " in the pages\n";
}

// Our station changes the stock code of record `recno` of `dbf` to `plu`,
// shared, in a process of its own killed before its killAt-th write (0:
// never). True when it was killed, or made the change, as asked; `writes`
// receives the files it wrote, write by write.
bool changeStockCode(const std::string &dbf, uint32_t recno, const std::string &plu, int killAt,
                     std::vector<std::string> *writes)
{
    return ourProcess(killAt, writes, [&](int) {
        Workarea wa;
        return wa.open(dbf, {false, false}).ok() && wa.goTo(recno).ok() &&
               wa.table().lockRecord(recno).ok() && wa.table().putText("PLU", plu).ok() &&
               wa.commit().ok();
    });
}

// Our station killed in the middle of changing a record's stock code (the
// record written, the index file part way), after which another program
// appends a record of its own (counted, its keys still to come) and writes
// nothing over what our station wrote: the open undoes our change where no
// later write covers it (the record as it was, found by its old key), keeps
// the other program's record and gives it its keys; no journal is kept
// aside. Before that, an open whose repair is spoilt (a fault put into it
// here) refuses the table naming the record the stopped change wrote and the
// index rebuild, and leaves the journal live: the next opener finds the
// same, and nothing more is written.
TEST(PeerAppends, AChangeLeftHalfMadeIsUndoneWhereNoLaterWriteCoversIt)
{
    testsupport::TempFolder dir{"tolvane_peerundo"};
    const std::string dbf = dir.file("POSINV.DBF");
    makeTable(dbf, 50);
    auto changeTen = [](const std::string &table, int killAt, std::vector<std::string> *writes) {
        return changeStockCode(table, 10, "CHANGED", killAt, writes);
    };
    const std::string otherRecord = recordWithPlu(dbf, "OTHER");
    std::vector<std::string> writes;
    {
        testsupport::TempFolder scratch{"tolvane_peerundowrites"};
        copyFolder(dir.path(), scratch.path());
        ASSERT_TRUE(changeTen(scratch.file("POSINV.DBF"), 0, &writes));
    }
    // Killed after the index file's header and its first page of the change.
    auto at = std::find(writes.begin(), writes.end(), "POSINV.DBF");
    for (int i = 0; i < 2 && at != writes.end(); ++i)
        at = std::find(at + 1, writes.end(), "POSINV.CDX");
    ASSERT_TRUE(at != writes.end());
    ASSERT_TRUE(changeTen(dbf, int(at - writes.begin()) + 2, nullptr));
    ASSERT_TRUE(fileExists(Journal::pathFor(dbf)));
    const uint32_t other = leavePastCount(dbf, otherRecord);
    {
        std::string b = testsupport::readAll(dbf);
        b[4] = char(other); // counted, as the other program counts its record first
        testsupport::writeAll(dbf, b);
    }

    {
        // Lists record 1 a second time, in the first order.
        class Spoiler : public IndexRepairObserver
        {
          public:
            Status keysAdded(CdxFile &file) override
            {
                return file.insertKey(0, std::string(file.tagInfo(0).keyLength, '~'), 1);
            }
        } spoiler;
        ScopedService<IndexRepairObserver> spoiling(spoiler);
        std::vector<std::pair<std::string, std::string>> first;
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE("refused open " + std::to_string(attempt + 1));
            Workarea refused;
            const Status s = refused.open(dbf, {false, false});
            EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
            EXPECT_NE(s.text().find("; record 10 of " + dbf +
                                    " was written by a change a program that stopped left "
                                    "unfinished, which could not be made whole: rebuild the "
                                    "index (Tools, Backup / Rebuild)"),
                      std::string::npos)
                << s.text();
            Journal left;
            left.setPath(Journal::pathFor(dbf));
            bool hot = false;
            ASSERT_TRUE(left.isHot(hot));
            EXPECT_TRUE(hot);
            if (attempt == 0)
                first = contentsOf(dir.path());
            else
                EXPECT_TRUE(contentsOf(dir.path()) == first) << "the second refusal wrote";
        }
    }

    SetAside setAside;
    ScopedService<JournalEvents> noting(setAside);
    Workarea wa;
    ASSERT_TRUE(wa.open(dbf, {false, false}));
    EXPECT_EQ(wa.table().recordCount(), other);
    EXPECT_EQ(keysAdded(wa), 1u);
    expectKeyedAt(wa, "ST10", 10);
    expectKeyedAt(wa, "OTHER", other);
    bool found = true;
    ASSERT_TRUE(wa.seek(Value::character("CHANGED"), false, found));
    EXPECT_FALSE(found);
    ASSERT_TRUE(wa.close());
    EXPECT_TRUE(setAside.notes.empty()) << setAside.notes.front();
    EXPECT_FALSE(fileExists(dir.file("POSINV.J01")));
    EXPECT_FALSE(fileExists(Journal::pathFor(dbf)));
    EXPECT_EQ(ourCheck(dbf), "");
    EXPECT_EQ(peerCheck(dir.path()), "");
}

// Where each order of the structural index of `dbf` lists record `recno`, by
// a walk of all its entries: empty when every order lists it once, under its
// own key; else the first order that does not, and what it lists.
std::string listedOtherThanOnce(const std::string &dbf, uint32_t recno)
{
    Workarea wa;
    CdxFile index;
    if (Status s = openForReading(dbf, wa, index); !s)
        return s.text();
    Status s = wa.setOrder(0);
    if (s)
        s = wa.table().goTo(recno);
    for (int order = 1; s && order <= wa.orderCount(); ++order) {
        std::string own;
        s = wa.currentKey(order, own);
        std::vector<std::string> listed;
        CdxCursor c(index, order - 1);
        if (s)
            s = c.first();
        for (; s && c.valid(); s = c.next())
            if (c.recno() == recno)
                listed.emplace_back(c.key());
        if (s && (listed.size() != 1 || listed[0] != own)) {
            std::string text = "order " + wa.orderInfo(order).tag + " lists record " +
                               std::to_string(recno) + " " + std::to_string(listed.size()) +
                               " times:";
            for (const std::string &key : listed)
                text += " \"" + key + "\"" + (key == own ? " (its own)" : "");
            return text;
        }
    }
    return s ? std::string() : s.text();
}

// Our station changes an existing record's stock code on a table whose
// orders grew key by key (their leaves with room, as a store's table grows),
// which moves the record's keys between leaves of three orders (the new code
// sorting before the old one's leaf, or after it); it is killed at each
// write that leaves the change unfinished, so that an order may list the
// record under its old key, its new one, both or neither. Another program
// then writes that record over what our station left (a field no order
// keys, changed in the record as that program reads it, or in its copy of
// the record from before our change). A record written since cannot be put
// back, so the journal is set aside, and our open makes the record's entries
// whole from the table as it is: every order lists the record once, under
// its own key, and the table is whole by both checkers and the other
// program's seeks.
TEST(PeerAppends, AKeyChangeLeftHalfMadeUnderARecordWrittenSinceLeavesItUnderItsOwnKeyOnly)
{
    constexpr uint32_t kRecords = 600;
    const struct {
        const char *name;
        uint32_t recno; // the record changed
        const char *plu;
        bool itsOldCopy; // the other program writes its copy from before our change
    } cases[] = {
        {"the new code sorting first, the record as the other program reads it", 300, "AAA", false},
        {"the new code sorting first, the other program's copy from before", 300, "AAA", true},
        {"the new code sorting last, the record as the other program reads it", 300, "ZZZ", false},
        {"the new code sorting last, the other program's copy from before", 300, "ZZZ", true},
        // "ST99": the last key of three orders, whose pages above name it.
        {"the last record of the orders, the record as the other program reads it", 99, "AAA",
         false},
        {"the last record of the orders, the other program's copy from before", 99, "AAA", true},
    };
    testsupport::TempFolder dir{"tolvane_peerkeychange"};
    const std::string fresh = dir.file("fresh");
    std::filesystem::create_directories(fresh);
    {
        ASSERT_TRUE(Table::create(fresh + "/POSINV.DBF", kFields));
        Workarea wa;
        ASSERT_TRUE(wa.open(fresh + "/POSINV.DBF", {true, false}));
        ASSERT_TRUE(wa.createOrders(fresh + "/POSINV.CDX", kOrders, true));
        for (uint32_t i = 1; i <= kRecords; ++i)
            ASSERT_TRUE(appendOurs(wa, int(i)));
        ASSERT_TRUE(wa.close());
    }
    size_t header = 0, length = 0, onhand = 0, plu = 0; // the records' place, the fields'
    {
        Table t;
        ASSERT_TRUE(t.open(fresh + "/POSINV.DBF", {false, true}));
        header = t.headerLength();
        length = t.recordLength();
        onhand = 1 + t.fieldInfo(t.fieldIndex("ONHAND")).offset;
        plu = 1 + t.fieldInfo(t.fieldIndex("PLU")).offset;
    }
    SetAside setAside;
    ScopedService<JournalEvents> noting(setAside);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t changed = c.recno;
        const size_t at = header + (changed - 1) * length;
        const std::string before = testsupport::readAll(fresh + "/POSINV.DBF").substr(at, length);
        std::vector<std::string> writes;
        {
            testsupport::TempFolder scratch{"tolvane_peerkeychangewrites"};
            copyFolder(fresh, scratch.path());
            ASSERT_TRUE(changeStockCode(scratch.file("POSINV.DBF"), changed, c.plu, 0, &writes));
        }
        int unfinished = 0; // kills that left the change unfinished, its journal live
        for (size_t k = 1; k <= writes.size() && !HasFailure(); ++k) {
            SCOPED_TRACE("killed at write " + std::to_string(k) + " of " +
                         std::to_string(writes.size()) + " (" + writes[k - 1] + ")");
            const std::string live = dir.file("live");
            std::filesystem::remove_all(live);
            copyFolder(fresh, live);
            const std::string dbf = live + "/POSINV.DBF";
            ASSERT_TRUE(changeStockCode(dbf, changed, c.plu, int(k), nullptr));
            bool hot = false;
            {
                Journal left;
                left.setPath(Journal::pathFor(dbf));
                ASSERT_TRUE(left.isHot(hot));
            }
            if (!hot)
                continue; // the change not begun, or finished
            ++unfinished;
            std::string b = testsupport::readAll(dbf);
            std::string record = c.itsOldCopy ? before : b.substr(at, length);
            record.replace(onhand, 10, "     42.00");
            b.replace(at, length, record);
            testsupport::writeAll(dbf, b);
            std::string written = record.substr(plu, 16);
            written.erase(written.find_last_not_of(' ') + 1);

            const size_t notes = setAside.notes.size();
            Workarea wa;
            const Status s = wa.open(dbf, {false, false});
            ASSERT_TRUE(s) << s.text();
            expectKeyedAt(wa, written, changed);
            ASSERT_TRUE(wa.close());
            EXPECT_EQ(setAside.notes.size(), notes + 1);
            EXPECT_FALSE(fileExists(Journal::pathFor(dbf)));
            EXPECT_EQ(testsupport::readAll(dbf).substr(at, length), record);
            EXPECT_EQ(listedOtherThanOnce(dbf, changed), "");
            EXPECT_EQ(ourCheck(dbf), "");
            EXPECT_EQ(peerCheck(live), "");
            std::string sought;
            std::map<std::string, unsigned long> notFound;
            EXPECT_TRUE(peerSeeks(dbf, notFound, sought)) << sought;
            for (const auto &[order, missed] : notFound)
                EXPECT_EQ(missed, 0u) << order;
        }
        std::cout << "[          ] " << c.name << ": " << unfinished << " of " << writes.size()
                  << " kills left the change unfinished\n";
        // At least before its record, between its index pages and before it is marked done.
        EXPECT_GE(unfinished, 3);
    }
}

// A station of ours that holds the table open takes its file lock after our
// writer was killed in the middle of an append (its record counted, the
// index not yet changed): the units made under the file lock take no commit
// lock of their own, so the change left unfinished is settled when the file
// lock is taken, before the station's own change; the stopped append is put
// back and the station's change stays, found by its key.
TEST(PeerAppends, AFileLockSettlesAChangeLeftUnfinishedBeforeItsOwnChanges)
{
    testsupport::TempFolder dir{"tolvane_peerflock"};
    const std::string dbf = dir.file("POSINV.DBF");
    makeTable(dbf, 50);
    Workarea station;
    ASSERT_TRUE(station.open(dbf, {false, false}));
    ASSERT_NO_FATAL_FAILURE(killOurWriterAtItsFirstIndexPage(dbf));
    ASSERT_EQ(extentOf(dbf).count, 51u);
    ASSERT_TRUE(station.table().lockFile());
    ASSERT_TRUE(station.goTo(10));
    ASSERT_TRUE(station.table().putText("PLU", "LOCKED"));
    ASSERT_TRUE(station.commit());
    ASSERT_TRUE(station.table().unlockAll());
    ASSERT_TRUE(station.table().refreshRecordCount());
    EXPECT_EQ(station.table().recordCount(), 50u);
    expectKeyedAt(station, "LOCKED", 10);
    ASSERT_TRUE(station.close());
    expectWholeWithoutJournal(dir.path(), 50);
}

// A folder copied with a killed writer's journal in it (a backup, a copy
// taken to another machine) puts back its own files: the original, opened,
// put back, appended to and closed first, stays byte for byte as it is, and
// the copy is whole. A journal an earlier version wrote, naming its files by
// their full paths (in a folder that is gone), puts back the files beside it.
TEST(PeerAppends, AJournalPutsBackTheFilesOfItsOwnFolder)
{
    testsupport::TempFolder dir{"tolvane_peercopy"};
    const std::string original = dir.file("original"), copy = dir.file("copy");
    std::filesystem::create_directories(original);
    makeTable(original + "/POSINV.DBF", 50);
    ASSERT_NO_FATAL_FAILURE(killOurWriterAtItsFirstIndexPage(original + "/POSINV.DBF"));
    ASSERT_TRUE(fileExists(Journal::pathFor(original + "/POSINV.DBF")));
    copyFolder(original, copy);
    {
        Workarea wa;
        ASSERT_TRUE(wa.open(original + "/POSINV.DBF", {false, false}));
        EXPECT_EQ(wa.table().recordCount(), 50u);
        ASSERT_TRUE(appendOursAtOnce(wa, 51, 150));
        ASSERT_TRUE(wa.close());
    }
    const auto moved = filesOf(original);
    ASSERT_EQ(extentOf(original + "/POSINV.DBF").count, 150u);

    const std::string old = dir.file("old");
    copyFolder(std::string(TOLVANE_XBASE_DATA) + "/journal", old);
    std::filesystem::remove(old + "/README.md");
    for (const std::string &folder : {copy, old}) {
        SCOPED_TRACE(folder);
        const std::string dbf = folder + "/POSINV.DBF";
        ASSERT_TRUE(fileExists(Journal::pathFor(dbf)));
        Workarea wa;
        ASSERT_TRUE(wa.open(dbf, {false, false}));
        EXPECT_EQ(wa.table().recordCount(), 50u);
        EXPECT_TRUE(wa.finishedAppends().empty()) << wa.finishedAppends().front();
        ASSERT_TRUE(wa.close());
        expectWholeWithoutJournal(folder, 50);
    }
    EXPECT_TRUE(filesOf(original) == moved) << "opening the copy changed the original";
}

// A journal whose header is damaged (bytes of its first 64 written over) may
// hold the only undo of a change the table holds half made, and our check
// sees keys and orders, not what the fields hold: every open refuses the
// table, the refusal names the journal and what can be done, and nothing is
// written, the journal kept as it is. The damage check reports it, and the
// index rebuild it offers keeps the journal under another name and builds the
// index from the table as its files hold it.
TEST(PeerAppends, AJournalWhoseHeaderIsDamagedKeepsTheTableRefusedUntilTheIndexIsRebuilt)
{
    struct Case {
        const char *name;
        size_t from, to; // the bytes written over
    };
    const Case cases[] = {
        {"the whole header", 0, 64},
        {"its mark", 0, 8},
        {"where its images end", 16, 24},
        {"its checksum", 56, 64},
    };
    std::mt19937 random(82);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder dir{"tolvane_peerbadjournal"};
        const std::string dbf = dir.file("POSINV.DBF");
        makeTable(dbf, 50);
        ASSERT_NO_FATAL_FAILURE(killOurWriterAtItsFirstIndexPage(dbf));
        const std::string journal = Journal::pathFor(dbf);
        std::string bytes = testsupport::readAll(journal);
        ASSERT_GE(bytes.size(), 64u);
        for (size_t i = c.from; i < c.to; ++i)
            bytes[i] = char(std::uniform_int_distribution<int>(1, 255)(random));
        testsupport::writeAll(journal, bytes);
        const auto before = filesOf(dir.path());

        for (const OpenOptions options :
             {OpenOptions{false, false}, OpenOptions{false, true}, OpenOptions{true, false}}) {
            Workarea wa;
            const Status s = wa.open(dbf, options);
            EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
            EXPECT_EQ(s.text(), "Journal " + journal +
                                    " is damaged: its table may hold a change left half made, "
                                    "which the journal can no longer undo. Rebuild the table's "
                                    "index (Tools, Backup / Rebuild), or restore the last backup; "
                                    "the journal is kept.");
        }
        EXPECT_TRUE(filesOf(dir.path()) == before) << "a refused open wrote to the files";
        std::vector<std::string> problems;
        ASSERT_TRUE(checkTableIndexes(dbf, problems));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("Journal " + journal + " is damaged"), std::string::npos)
            << problems[0];
        EXPECT_TRUE(filesOf(dir.path()) == before) << "the damage check wrote to the files";

        SetAside setAside;
        ScopedService<JournalEvents> noting(setAside);
        ASSERT_TRUE(rebuildTableIndexes(dbf));
        ASSERT_EQ(setAside.notes.size(), 1u);
        EXPECT_NE(setAside.notes[0].find(" was kept as " + dir.file("POSINV.J01")),
                  std::string::npos)
            << setAside.notes[0];
        EXPECT_EQ(testsupport::readAll(dir.file("POSINV.J01")), bytes);
        EXPECT_FALSE(fileExists(journal));
        EXPECT_EQ(ourCheck(dbf), "");
        EXPECT_EQ(peerCheck(dir.path()), "");
        Workarea wa;
        ASSERT_TRUE(wa.open(dbf, {false, false}));
        EXPECT_EQ(wa.table().recordCount(), extentOf(dbf).count);
    }
}

// Our station holding the table exclusively appends three records (their
// writes held back until a checkpoint, the journal keeping them) and stops
// before it writes them; the other program then appends 50 records to the
// table as the files hold it. Our next open does not write the held records
// over the other program's: the journal is kept aside, and the table is as
// that program left it, whole.
TEST(PeerAppends, AnExclusiveOpenersHeldChangesAreNotWrittenOverAnotherProgramsRecords)
{
    testsupport::TempFolder dir{"tolvane_peerheld"};
    const std::string dbf = dir.file("POSINV.DBF");
    makeTable(dbf, 50);
    ASSERT_TRUE(ourProcess(0, nullptr, [&](int) -> bool {
        Workarea wa;
        const bool appended = wa.open(dbf, {true, false}).ok() && appendOursAtOnce(wa, 51, 53).ok();
        ::_exit(appended ? 0 : 1); // the table left open: its held writes never reach the files
    }));
    {
        Journal left;
        left.setPath(Journal::pathFor(dbf));
        bool hot = false;
        ASSERT_TRUE(left.isHot(hot));
        ASSERT_TRUE(hot);
    }
    std::string out;
    ASSERT_TRUE(run(kPeerData + "xbase-append", {dbf, "50", "shared"}, out)) << out;

    SetAside setAside;
    ScopedService<JournalEvents> noting(setAside);
    Workarea wa;
    ASSERT_TRUE(wa.open(dbf, {false, false}));
    EXPECT_EQ(wa.table().recordCount(), 100u);
    for (uint32_t r = 51; r <= 100; ++r)
        expectKeyedAt(wa, peerPluOf(r), r);
    ASSERT_TRUE(wa.close());
    ASSERT_EQ(setAside.notes.size(), 1u);
    EXPECT_NE(setAside.notes[0].find(" was kept as " + dir.file("POSINV.J01")), std::string::npos)
        << setAside.notes[0];
    EXPECT_FALSE(fileExists(Journal::pathFor(dbf)));
    EXPECT_EQ(ourCheck(dbf), "");
    EXPECT_EQ(peerCheck(dir.path()), "");
}
