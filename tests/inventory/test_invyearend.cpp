// The year-end rollover: the archive's records and the rolled-over item
// figures exactly, No at the last chance, and the live inventory refused as
// the archive's name.
#include <gtest/gtest.h>

#include <QFile>

#include "common/clock.h"
#include "common/globals.h"
#include "inventory/invexchange.h"
#include "inventory/invyearend.h"
#include "support/manual_clock.h"
#include "support/recorded_status.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"
#include "tables/reindex.h"

namespace
{

// Runs the year-end rollover against a two-record inventory and checks both the archive it writes
// and the live records it leaves. SetUp fills and indexes the table, then opens the server that
// inv() hands to YEAREND. start() has to come before YEAREND, because it queues the replies and
// the file choice the rollover will ask for. Afterwards the tests read back the last message, the
// refresh calls and the two files.
class InvYearEndTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        DBSERVER t(ActiveInventoryFile, false);
        ASSERT_TRUE(t.Used());
        // Record 1 sold in January and December; record 2 sold nothing.
        t.Append();
        t.FieldPut("PROD", "ZINC NAILS");
        t.FieldPut("PLU", "ZN1");
        // These amounts are exact binary fractions, so the tests can compare doubles with
        // EXPECT_EQ and need no tolerance.
        t.FieldPut("LASTCOST", 1.125);
        t.FieldPut("UNITPRICE1", 2.5);
        t.FieldPut("ONHAND", 40.0);
        t.FieldPut("YTDTOTAL", 9.5);
        t.FieldPut("YTDGROSS", 23.75);
        t.FieldPut("JAN_VOLUME", 1.5);
        t.FieldPut("JAN_GROSS", 3.75);
        t.FieldPut("DEC_VOLUME", 8.0);
        t.FieldPut("DEC_GROSS", 20.0);
        t.FieldPut("WEEKLY", "1,0,8");
        // Set so that a test can show the rollover leaves this flag as it was.
        t.FieldPut("PRTFLAG", true);
        t.Append();
        t.FieldPut("PROD", "ANVIL");
        t.FieldPut("PLU", "AN1");
        t.FieldPut("ONHAND", 1.0);
        t.Commit();
        // The index is rebuilt after the commit so that it covers both records; the name order the
        // tests expect depends on it.
        INVENTORYREINDEX(t, ActiveInventoryFile);
        t.Close();
        table = std::make_unique<INVENTORYSERVER>();
    }
    QString archive() const { return DataFolder + "POS_2017.DBF"; }
    // The two confirmations, the save dialog choosing `chosen`, then `more`.
    void start(const QString &chosen, std::initializer_list<MessageReply> more = {})
    {
        // Replies are used in the order queued: two Ok for the confirmations, then whatever the
        // test adds, such as Yes or No at the last chance.
        messages.answer({MessageReply::Ok, MessageReply::Ok});
        messages.answer(more);
        dialogs.then(choosePath(chosen, &seen));
    }

    // Members are destroyed in reverse order, so the table declared further down is closed before
    // the station goes away.
    TestStation station{"tolvane_invyearend"};
    ManualClock clock{QDateTime(QDate(2017, 12, 31), QTime(18, 0))};
    ScopedService<Clock> clockInUse{clock};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    RecordedStatus status;
    ChooserSeen seen;
    QStringList calls;
    InventoryWindowHooks recorder{{}, {}, {}, [this] { calls << "refresh"; }, {}};
    std::unique_ptr<INVENTORYSERVER> table; // in item-name order: ANVIL, ZINC NAILS
    INVENTORYSERVER &inv() { return *table; }
};

// The location keeps its case ("abc" stays lower case), while the extension comes out as .DBF even
// from a .dbf path.
TEST(YearEndArchiveName, IsTheLocationAndTheYearOfToday)
{
    EXPECT_EQ(yearEndArchiveName("/data/POS/POSINV.DBF", QDate(2018, 1, 3)), "POS_2018.DBF");
    EXPECT_EQ(yearEndArchiveName("/data/abc/abcinv.dbf", QDate(2017, 6, 1)), "abc_2017.DBF");
}

TEST_F(InvYearEndTest, ArchivesTheYearInGridOrderAndRollsTheFiguresOver)
{
    start(archive(), {MessageReply::Yes});
    YEAREND(nullptr, inv(), recorder);

    EXPECT_EQ(seen.title, "Confirm Or Change The Archive Filename");
    EXPECT_EQ(messages.last().text,
              archive() + " - year closing file was created. You can open it with MS-Excel or "
                          "MS-Access for review and to create custom reports.");
    EXPECT_EQ(calls, QStringList({"refresh"}));
    // The lock and the suspended notifications must both be released once the rollover returns.
    EXPECT_FALSE(inv().FileLocked());
    EXPECT_FALSE(inv().NotificationsSuspended());

    DBSERVER out(archive(), true, true);
    ASSERT_EQ(out.RecCount(), 2u);
    out.GoTo(1);
    // ANVIL was appended second but is the archive's record 1, since the archive follows the name
    // order and not the record numbers.
    EXPECT_EQ(out.FieldGet("PLU").toString().trimmed(), "AN1");
    EXPECT_EQ(out.FieldGet("DEC_QTY").toDouble(), 0.0);
    out.GoTo(2);
    const std::pair<const char *, double> archived[] = {
        {"UNIT_COST", 1.125}, {"AVG_PRICE", 2.5}, {"ONHAND", 40},      {"QTY_SOLD", 9.5},
        {"GROSS", 23.75},     {"JAN_QTY", 1.5},   {"JAN_GROSS", 3.75}, {"DEC_QTY", 8},
        {"DEC_GROSS", 20},    {"JUN_QTY", 0},
    };
    EXPECT_EQ(out.FieldGet("PROD").toString().trimmed(), "ZINC NAILS");
    for (const auto &[field, value] : archived)
        EXPECT_EQ(out.FieldGet(field).toDouble(), value) << field;

    // Back to the live table by record number: record 1 is ZINC NAILS here, though it was record 2
    // in the archive.
    inv().SetOrder(0);
    inv().GoTo(1);
    // Twelve monthly volumes from January to December, each with two decimals and a comma after
    // it: 1.50 first, 8.00 last, zeros between.
    EXPECT_EQ(inv().FieldGet("LASTYR").toString().trimmed(),
              "1.50,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,8.00,");
    // The year's total of 9.5 moves to LASTYR_TOT and the running figures go to zero, while stock
    // and price stay. B4YREND is 2 for this item with two selling months, and 0 for ANVIL with
    // none.
    const std::pair<const char *, double> rolled[] = {
        {"B4YREND", 2},   {"LASTYR_TOT", 9.5}, {"YTDTOTAL", 0},
        {"YTDGROSS", 0},  {"JAN_VOLUME", 0},   {"DEC_VOLUME", 0},
        {"DEC_GROSS", 0}, {"ONHAND", 40},      {"UNITPRICE1", 2.5},
    };
    for (const auto &[field, value] : rolled)
        EXPECT_EQ(inv().FieldGet(field).toDouble(), value) << field;
    EXPECT_EQ(inv().FieldGet("WEEKLY").toString().trimmed(), "");
    EXPECT_TRUE(inv().FieldGet("PRTFLAG").toBool());
    inv().GoTo(2);
    EXPECT_EQ(inv().FieldGet("LASTYR").toString().trimmed(),
              "0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,");
    EXPECT_EQ(inv().FieldGet("B4YREND").toDouble(), 0.0);
}

// The archive is already written when the last question comes, so No leaves a full archive of two
// records beside untouched live figures.
TEST_F(InvYearEndTest, NoAtTheLastChanceKeepsTheArchiveAndEveryFigure)
{
    start(archive(), {MessageReply::No});
    YEAREND(nullptr, inv(), recorder);
    EXPECT_EQ(messages.last().title, "LAST CHANCE");
    DBSERVER out(archive(), true, true);
    EXPECT_EQ(out.RecCount(), 2u);
    inv().SetOrder(0);
    inv().GoTo(1);
    EXPECT_EQ(inv().FieldGet("YTDTOTAL").toDouble(), 9.5);
    EXPECT_EQ(inv().FieldGet("DEC_VOLUME").toDouble(), 8.0);
    EXPECT_EQ(inv().FieldGet("WEEKLY").toString().trimmed(), "1,0,8");
}

TEST_F(InvYearEndTest, TheLiveInventoryIsRefusedAsTheArchive)
{
    // The table itself and its index and memo companions are refused, also when the name is typed
    // in another case.
    for (const QString &chosen :
         {ActiveInventoryFile, DataFolder + "posinv.cdx", DataFolder + "POSINV.FPT"}) {
        start(chosen);
        YEAREND(nullptr, inv(), recorder);
        EXPECT_EQ(messages.last().title, "FILE ERROR") << chosen.toStdString();
    }
    EXPECT_TRUE(QFile::exists(DataFolder + "POSINV.CDX"));
    // A second server opens the table with its records and 85 fields, so the refused names
    // overwrote nothing.
    INVENTORYSERVER again;
    EXPECT_EQ(again.RecCount(), 2u);
    EXPECT_EQ(again.FCount(), 85);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(InvYearEndTest, BelowLevelThreeNothingRuns)
{
    AccessLevel = 2;
    YEAREND(nullptr, inv(), recorder);
    EXPECT_EQ(messages.last().title, "LEVEL 2 USER");
    // One box in all: the two confirmations are not reached, which is why no replies are queued
    // here.
    EXPECT_EQ(messages.count(), 1u);
}

} // namespace
