// A register killed at many points of a save: afterwards every table opens,
// the inventory's index is consistent, and the killed sale is either not
// recorded at all (killed before its pending-sale file was made), complete,
// or reported as pending and completed once when finished.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "save_station.h"
#include "xbase/file.h"

namespace
{

// Counts the engine's writes; kills the process at the killAt-th.
class WriteCounter : public xbase::WriteObserver
{
  public:
    explicit WriteCounter(int killAt = 0) : killAt_(killAt) {}
    void beforeWrite(const std::string &, uint64_t, uint64_t) override
    {
        if (++writes_ == killAt_)
            ::raise(SIGKILL);
    }
    int writes() const { return writes_; }

  private:
    int killAt_;
    int writes_ = 0;
};

class SaveKill : public SaveStation
{
  protected:
    struct Snapshot {
        QList<Record> log;
        Record drawer;
        QList<Record> items;
        bool operator==(const Snapshot &) const = default;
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

    // Every table of the sale opens and the inventory's orders hold each
    // record once, in order, under its current key.
    static void expectTablesSound()
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, true, true);
        ASSERT_TRUE(inventory.Used()) << inventory.Status().toStdString();
        std::vector<std::string> problems;
        EXPECT_TRUE(inventory.workarea().checkOrders(problems).ok());
        EXPECT_TRUE(problems.empty()) << problems.front();
        SLOG log(tablePath(StoreTable::SalesLog), true, true);
        EXPECT_TRUE(log.Used());
        EXITOT totals(tablePath(StoreTable::DrawerTotals), true, true);
        EXPECT_TRUE(totals.Used());
    }
};

TEST_F(SaveKill, AWriterKilledAnywhereLeavesTheSaleWholeOrPendingAndFinishedOnce)
{
    // The sale saved without a kill, and how many writes its save makes.
    POS *pos = ringUp();
    ASSERT_NE(pos, nullptr);
    const Snapshot untouched = snapshot();
    WriteCounter counter;
    {
        ScopedService<xbase::WriteObserver> counting(counter);
        pay(*pos, "Cash       ");
    }
    const Snapshot reference = snapshot();
    ASSERT_EQ(reference.log.size(), 4);
    const int writes = counter.writes();
    ASSERT_GT(writes, 20);

    constexpr int kPoints = 24;
    for (int i = 0; i < kPoints; ++i) {
        const int killAt = 1 + i * (writes - 1) / (kPoints - 1);
        SCOPED_TRACE("killed at write " + std::to_string(killAt) + " of " + std::to_string(writes));
        pos = ringUp();
        ASSERT_NE(pos, nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            WriteCounter killer(killAt);
            ScopedService<xbase::WriteObserver> killing(killer);
            pay(*pos, "Cash       ");
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // The parent's copy of the register stands for the dead one: it
        // goes without closing the register.
        delete window_;
        window_ = nullptr;

        expectTablesSound();
        const bool pending = !PendingSale::filesOf(StationCode).isEmpty();
        messages.clear();
        if (pending)
            messages.answer(MessageReply::Yes);
        pos = openRegister();
        ASSERT_NE(pos, nullptr);
        expectTablesSound();
        EXPECT_TRUE(PendingSale::filesOf(StationCode).isEmpty());
        const Snapshot after = snapshot();
        if (!pending) {
            EXPECT_TRUE(after == untouched || after == reference)
                << "no pending sale: nothing recorded, or all of it";
            EXPECT_TRUE(messages.boxes().empty());
            continue;
        }
        ASSERT_GE(messages.boxes().size(), 1u);
        EXPECT_EQ(messages.boxes().front().title, "PENDING SALE");
        const bool uncertain = messages.boxes().front().text.contains("to be checked");
        if (!uncertain) {
            EXPECT_TRUE(after == reference) << "finished, the sale is recorded exactly once";
            continue;
        }
        // A step killed inside its write may or may not have written (the
        // table's journal keeps each record whole): it is never written twice.
        EXPECT_LE(after.log.size(), reference.log.size());
        QStringList seen;
        for (const Record &r : after.log) {
            const QString key = r["PLU"].toString() + "/" + r["TOTAL"].toString();
            seen.append(key);
        }
        EXPECT_LE(seen.count("1001/9.99"), 2);
        for (qsizetype k = 0; k < after.items.size(); ++k) {
            const double now = after.items[k]["ONHAND"].toDouble();
            EXPECT_GE(now, reference.items[k]["ONHAND"].toDouble());
            EXPECT_LE(now, untouched.items[k]["ONHAND"].toDouble());
        }
    }
}

} // namespace
