// Another xBase program (data/peer/xbase-append, built with an independent
// xBase compiler and its DBFCDX driver) appends to a shared table while our
// stations open it, append to it and walk it. That program counts a record
// under its append lock and adds the record's keys only when it writes the
// record back, holding the record's lock: what it has counted but not yet
// written back is work in progress, never damage, to the open and to the
// damage check alike.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/temp_files.h"
#include "xbase/byteorder.h"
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

// Starts one of the other programs (data/peer/`name`) with `args`; its
// output goes to `log`.
pid_t startProgram(const std::string &name, std::vector<std::string> args, const std::string &log)
{
    const std::string program = std::string(TOLVANE_XBASE_DATA) + "/peer/" + name;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char *> argv = {const_cast<char *>(program.c_str())};
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Starts the other program appending `count` records to `dbf`, shared; its
// output goes to `log`.
pid_t startPeer(const std::string &dbf, int count, const std::string &log)
{
    return startProgram("xbase-append", {dbf, std::to_string(count), "shared"}, log);
}

// Runs `name` with `args` to its end: true when it exits with 0.
bool runProgram(const std::string &name, std::vector<std::string> args, const std::string &log)
{
    const pid_t pid = startProgram(name, std::move(args), log);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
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
    Status s = wa.appendRecord(valuesOf(wa.table(), n));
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
void makeTable(const testsupport::TempFolder &dir, const std::string &dbf, int count)
{
    ASSERT_TRUE(Table::create(dbf, kFields));
    Workarea wa;
    ASSERT_TRUE(wa.open(dbf, {true, false}));
    for (int i = 1; i <= count; ++i)
        ASSERT_TRUE(appendOurs(wa, i));
    ASSERT_TRUE(wa.createOrders(dir.file("POSINV.CDX"), kOrders, true));
    ASSERT_TRUE(wa.close());
}

} // namespace

TEST(PeerAppends, OurStationsOpenAppendAndWalkWhileAnotherProgramAppends)
{
    testsupport::TempFolder dir{"tolvane_peer"};
    const std::string dbf = dir.file("POSINV.DBF");
    makeTable(dir, dbf, 50);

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

// A table given its structural index by our engine says so in its header,
// as the other program's driver does; that program opens it, appends to it
// (shared and exclusively) and finds every order whole, and so do we.
TEST(PeerAppends, TheOtherProgramAppendsToATableWhoseHeaderSaysItHasItsIndex)
{
    testsupport::TempFolder dir{"tolvane_peerflag"};
    const std::string dbf = dir.file("POSINV.DBF");
    makeTable(dir, dbf, 30);
    EXPECT_EQ(testsupport::readAll(dbf).at(28) & 1, 1);

    ASSERT_TRUE(runProgram("xbase-append", {dbf, "200", "shared"}, dir.file("shared.log")))
        << testsupport::readAll(dir.file("shared.log"));
    ASSERT_TRUE(runProgram("xbase-append", {dbf, "100", "excl"}, dir.file("excl.log")))
        << testsupport::readAll(dir.file("excl.log"));
    EXPECT_EQ(testsupport::readAll(dbf).at(28) & 1, 1);
    EXPECT_TRUE(runProgram("xbase-check", {dir.path()}, dir.file("check.log")))
        << testsupport::readAll(dir.file("check.log"));

    Workarea wa;
    ASSERT_TRUE(wa.open(dbf, {true, true}));
    EXPECT_EQ(wa.table().recordCount(), 330u);
    std::vector<std::string> problems;
    ASSERT_TRUE(wa.checkOrders(problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The other program killed in the middle of an append leaves its record
// counted without its keys, locked by nobody. Two of our stations opening
// the table shared at once finish that append (one of them adds the keys,
// the other finds them there), and the other program appends again after.
TEST(PeerAppends, AnAppendTheOtherProgramLeftUnfinishedIsFinishedByTheNextOpen)
{
    testsupport::TempFolder dir{"tolvane_peerkill"};
    const std::string dbf = dir.file("POSINV.DBF");
    makeTable(dir, dbf, 20);
    auto problemsNow = [&dbf] {
        std::vector<std::string> problems;
        EXPECT_TRUE(checkTableIndexes(dbf, problems));
        return problems;
    };

    // Killed at a moment of its appends until it leaves its last record
    // counted without its keys: the index is sound for the table without
    // that record. A kill that leaves worse damage has the index rebuilt.
    const std::string copy = dir.file("COPY.DBF");
    auto lastRecordUnfinished = [&] {
        if (problemsNow().empty())
            return false;
        std::filesystem::copy_file(dbf, copy, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(dir.file("POSINV.CDX"), dir.file("COPY.CDX"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::string bytes = testsupport::readAll(copy);
        putLe32(reinterpret_cast<unsigned char *>(bytes.data() + 4),
                getLe32(reinterpret_cast<const unsigned char *>(bytes.data() + 4)) - 1);
        testsupport::writeAll(copy, bytes);
        std::vector<std::string> problems;
        return checkTableIndexes(copy, problems).ok() && problems.empty();
    };
    bool unfinished = false;
    for (int attempt = 0; attempt < 60 && !unfinished; ++attempt) {
        const pid_t peer = startPeer(dbf, 100000, dir.file("peer.log"));
        ASSERT_GT(peer, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + attempt * 7 % 50));
        ::kill(peer, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(peer, &status, 0), peer);
        unfinished = lastRecordUnfinished();
        if (!unfinished && !problemsNow().empty()) {
            ASSERT_TRUE(rebuildTableIndexes(dbf));
        }
    }
    ASSERT_TRUE(unfinished) << "no kill left an append unfinished";
    uint32_t counted = 0;
    {
        Table t;
        ASSERT_TRUE(t.open(dbf, {false, true}));
        counted = t.recordCount();
    }

    // Two stations open the table shared at the same moment: each opens it,
    // and the append is finished once.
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
    EXPECT_TRUE(problemsNow().empty()) << problemsNow().front();

    // The other program goes on appending to the finished table.
    const pid_t again = startPeer(dbf, 30, dir.file("again.log"));
    ASSERT_GT(again, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(again, &status, 0), again);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << testsupport::readAll(dir.file("again.log"));
    Workarea wa;
    ASSERT_TRUE(wa.open(dbf, {false, false}));
    EXPECT_EQ(wa.table().recordCount(), counted + 30);
    EXPECT_TRUE(wa.finishedAppends().empty());
    ASSERT_TRUE(wa.close());
    EXPECT_TRUE(problemsNow().empty()) << problemsNow().front();
}
