// Opening a table while eight stations append to it: every open succeeds and
// finds the orders agreeing with the record count; afterwards every record is
// there once, in every order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/temp_files.h"
#include "xbase/workarea.h"

using namespace xbase;

namespace
{

constexpr int kStations = 8;
constexpr int kAppendsEach = 120;

Status appendOne(Workarea &wa, int station, int n)
{
    Table &t = wa.table();
    Status s = wa.appendBlank();
    if (s)
        s = t.putText("NAME", "S" + std::to_string(station) + "-" + std::to_string(n));
    if (s)
        s = t.putNumber("QTY", station * 1000 + n);
    if (s && n % 10 == 0)
        s = t.putMemo("NOTE", std::string(size_t(100 + n), 'm'));
    if (s)
        s = wa.commit();
    if (s)
        s = t.unlockAll();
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
            if (!wa.open(path))
                ::_exit(2);
            for (int n = 1; n <= kAppendsEach; ++n)
                if (!appendOne(wa, station, n))
                    ::_exit(3);
            ::_exit(wa.close().ok() ? 0 : 4);
        }
        ASSERT_GT(pid, 0);
        stations.push_back(pid);
    }
    // Opens, one after the other, while the stations append.
    int opens = 0, exited = 0;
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
        if (!s)
            failures.push_back(s.text());
        ++opens;
    }
    EXPECT_EQ(exited, kStations);
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << opens
                                  << " opens failed, first: " << failures.front();
    EXPECT_GT(opens, 10);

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
