// Opening a table while eight stations append to it: every open that is not
// refused by a lock another station holds finds the orders agreeing with the
// record count; afterwards every record is there once, in every order. On a
// busy machine a station may hold a lock longer than the engine waits for
// it: the one refused tries again, as the program's appends and opens do.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/temp_files.h"
#include "xbase/workarea.h"

using namespace xbase;

namespace
{

constexpr int kStations = 8;
constexpr int kAppendsEach = 120;

// Runs `step` until it is not refused by a lock another station holds, as
// the program's appends do (ADDREC): at once, then once a second, for up to
// a minute.
Status untilNotBusy(const std::function<Status()> &step)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Status s = step();
    while (s.code() == ErrorCode::Busy && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        s = step();
    }
    return s;
}

Status appendOne(Workarea &wa, int station, int n)
{
    Table &t = wa.table();
    Status s = untilNotBusy([&] { return wa.appendBlank(); });
    if (s)
        s = t.putText("NAME", "S" + std::to_string(station) + "-" + std::to_string(n));
    if (s)
        s = t.putNumber("QTY", station * 1000 + n);
    if (s && n % 10 == 0)
        s = t.putMemo("NOTE", std::string(size_t(100 + n), 'm'));
    if (s)
        s = untilNotBusy([&] { return wa.commit(); });
    if (s)
        s = untilNotBusy([&] { return t.unlockAll(); });
    return s;
}

} // namespace

TEST(SharedLoad, OpensRacingEightAppendingStationsNeverFail)
{
    testsupport::TempFolder dir("tolvane_sharedload");
    const std::string path = dir.file("SALES.DBF");
    {
        Workarea wa;
        ASSERT_TRUE(
            Table::create(path, {{"NAME", 'C', 12, 0}, {"QTY", 'N', 8, 0}, {"NOTE", 'M', 10, 0}}));
        ASSERT_TRUE(wa.open(path, {true, false}));
        ASSERT_TRUE(wa.createOrders(dir.file("SALES.CDX"),
                                    {{"NAME", "UPPER(NAME)", ""}, {"QTY", "QTY", ""}}, true));
    }
    std::vector<pid_t> stations;
    for (int station = 1; station <= kStations; ++station) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Workarea wa;
            if (!untilNotBusy([&] { return wa.open(path); }))
                ::_exit(2);
            for (int n = 1; n <= kAppendsEach; ++n)
                if (!appendOne(wa, station, n))
                    ::_exit(3);
            ::_exit(wa.close().ok() ? 0 : 4);
        }
        ASSERT_GT(pid, 0);
        stations.push_back(pid);
    }
    // Opens, one after the other, while the stations append; one refused by
    // a lock a station holds is tried again at the next turn.
    int opens = 0, busy = 0, exited = 0;
    std::vector<std::string> failures;
    std::vector<bool> done(stations.size(), false);
    for (size_t finished = 0; finished < stations.size();) {
        for (size_t i = 0; i < stations.size(); ++i) {
            int status = 0;
            if (!done[i] && ::waitpid(stations[i], &status, WNOHANG) == stations[i]) {
                done[i] = true;
                ++finished;
                exited += WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
        }
        Workarea wa;
        Status s = wa.open(path);
        if (s)
            s = wa.setOrder(2);
        if (s)
            s = wa.goBottom();
        if (s.code() == ErrorCode::Busy)
            ++busy;
        else if (!s)
            failures.push_back(s.text());
        else
            ++opens;
    }
    EXPECT_EQ(exited, kStations);
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << opens + busy + failures.size()
                                  << " opens failed, first: " << failures.front();
    EXPECT_GT(opens, 10) << busy << " opens were refused by a lock a station held";
    std::cout << "[          ] " << opens << " opens whole, " << busy
              << " refused by a lock a station held and tried again\n";

    Workarea wa;
    ASSERT_TRUE(wa.open(path));
    EXPECT_EQ(wa.table().recordCount(), uint32_t(kStations * kAppendsEach));
    std::vector<std::string> problems;
    ASSERT_TRUE(wa.checkOrders(problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    std::set<double> quantities;
    for (uint32_t r = 1; r <= wa.table().recordCount(); ++r) {
        ASSERT_TRUE(wa.table().goTo(r));
        double qty = 0;
        ASSERT_TRUE(wa.table().getNumber("QTY", qty));
        quantities.insert(qty);
    }
    EXPECT_EQ(quantities.size(), size_t(kStations * kAppendsEach)); // none lost, none twice
}
