// The power fails at points all through a sale's save, and the machine
// starts again: every table of the sale opens, the inventory's orders hold
// each record once, each table holds the sale wholly or not at all, and once
// the save has returned (it syncs its tables) the whole sale is there.
#include <gtest/gtest.h>

#include "save_station.h"
#include "support/power_cut.h"
#include "xbase/journal.h"

namespace
{

class StartOfMachine : public xbase::SystemStart
{
  public:
    std::string machine() override { return "till-1"; }
    std::string boot() override { return "start-" + std::to_string(start); }
    int start = 1;
};

class SavePowerCut : public SaveStation
{
  protected:
    struct Snapshot {
        QList<Record> log;
        Record drawer;
        QList<Record> items;
    };

    // A fresh start with a kit of two parts, and the sale rung up.
    POS *ringUp()
    {
        startOver();
        setItem("3001", {{"KIT", "2002,BATTERY PACK,2|1002,TEA BOX,1"}});
        POS *pos = openRegister();
        if (!pos)
            return nullptr;
        scan(*pos, "1001");
        scan(*pos, "10050");
        scan(*pos, "3001");
        scan(*pos, "1001");
        return pos;
    }

    static Snapshot snapshot()
    {
        return {logRecords(), drawer(), {item("1001"), item("10050"), item("3001")}};
    }

    // Opened to write, as the register's start opens them: a read-only
    // opener puts nothing back and refuses a table its journal holds half
    // changed.
    static void expectTablesSound()
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, true, false);
        ASSERT_TRUE(inventory.Used()) << inventory.Status().toStdString();
        std::vector<std::string> problems;
        EXPECT_TRUE(inventory.workarea().checkOrders(problems).ok());
        EXPECT_TRUE(problems.empty()) << problems.front();
        SLOG log(tablePath(StoreTable::SalesLog), true, false);
        EXPECT_TRUE(log.Used()) << log.Status().toStdString();
        EXITOT totals(tablePath(StoreTable::DrawerTotals), true, false);
        EXPECT_TRUE(totals.Used()) << totals.Status().toStdString();
    }

    StartOfMachine start;
    ScopedService<xbase::SystemStart> machine{start};
};

TEST_F(SavePowerCut, EachTableHoldsTheSaleWhollyOrNotAndAllOfItOnceSaved)
{
    POS *pos = ringUp();
    ASSERT_NE(pos, nullptr);
    const Snapshot untouched = snapshot();
    testsupport::PowerCutDisk disk(station().root().toStdString());
    {
        ScopedService<xbase::DiskActivity> recording(disk);
        pay(*pos, "Cash       ");
    }
    const size_t saved = disk.changes();
    const Snapshot reference = snapshot();
    ASSERT_EQ(reference.log.size(), 4);
    ASSERT_GT(saved, 20u);
    delete window_; // the register goes with the power
    window_ = nullptr;

    constexpr size_t kPoints = 30;
    for (size_t i = 0; i <= kPoints; ++i) {
        const size_t cut = i * saved / kPoints;
        for (auto mix :
             {testsupport::PowerCutDisk::Mix::Flushed, testsupport::PowerCutDisk::Mix::Sectors}) {
            SCOPED_TRACE("power cut after change " + std::to_string(cut) + " of " +
                         std::to_string(saved) + ", mix " + std::to_string(int(mix)));
            disk.rebuild(cut, mix, uint32_t(cut));
            ++start.start;
            expectTablesSound();
            const Snapshot after = snapshot();
            EXPECT_TRUE(after.log == untouched.log || after.log == reference.log)
                << "sales log lines: " << after.log.size();
            EXPECT_TRUE(after.drawer == untouched.drawer || after.drawer == reference.drawer);
            EXPECT_TRUE(after.items == untouched.items || after.items == reference.items);
            if (cut == saved) {
                EXPECT_EQ(after.log, reference.log);
                EXPECT_EQ(after.drawer, reference.drawer);
                EXPECT_EQ(after.items, reference.items);
            }
            if (HasFailure())
                return;
        }
    }
}

} // namespace
