// The catalogue of the store's tables: one row per table that agrees with
// the layouts, the file names with the codes and the date filled in, and the
// memo and index files beside a table.
#include <gtest/gtest.h>

#include <QSet>

#include "common/clock.h"
#include "common/globals.h"
#include "support/manual_clock.h"
#include "tables/catalogue.h"
#include "tables/layouts.h"
#include "tables/reindex.h"

namespace
{

// Checks the table catalogue against itself and against fixed paths, with no table opened or
// created. The fixture sets the folders, location ABC, station 002 and a clock at 9 March 2024,
// and the catalogue builds its names from them. One test walks every row, one compares chosen
// paths and one derives memo file names.
class CatalogueTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        resetProgramValues();
        ProgramFolder = QStringLiteral("/store/");
        DataFolder = QStringLiteral("/store/ABC/");
        LocationCode = QStringLiteral("ABC");
        StationCode = QStringLiteral("002");
    }
    void TearDown() override { resetProgramValues(); }

    ManualClock clock{QDateTime(QDate(2024, 3, 9), QTime(10, 0))};
    // Declared after the clock, so it is constructed after it and destroyed before it; the service
    // never points at a clock that is gone.
    ScopedService<Clock> clockInUse{clock};
};

TEST_F(CatalogueTest, EveryTableHasOneRowWithAKnownLayout)
{
    QSet<int> seen;
    for (const TableEntry &entry : storeTables()) {
        SCOPED_TRACE(entry.name);
        EXPECT_FALSE(seen.contains(int(entry.table)));
        seen.insert(int(entry.table));
        // The addresses are compared, so the lookup must return the row of the list itself and not
        // a copy.
        EXPECT_EQ(&tableEntry(entry.table), &entry);
        EXPECT_NE(findLayout(tableLayout(entry.table)), nullptr);
        // Both spellings name the same file.
        EXPECT_EQ(
            tableFileName(entry.table).compare(tableListedName(entry.table), Qt::CaseInsensitive),
            0);
        // A table without an index of its own must give an empty path, so that callers can tell
        // there is no such file.
        if (entry.ownIndex)
            EXPECT_EQ(tableIndexPath(entry.table), indexFileOf(tablePath(entry.table)));
        else
            EXPECT_TRUE(tableIndexPath(entry.table).isEmpty());
    }
    // This holds while the enumerators run from 0 without gaps and StockCounts is the last. A
    // table added after it needs this line changed as well.
    EXPECT_EQ(seen.size(), int(StoreTable::StockCounts) + 1);
}

TEST_F(CatalogueTest, PathsFillInTheFoldersCodesAndDate)
{
    // The path is the name used on disk and the listed one the spelling shown; they may differ in
    // case alone. Station 002 gives SALES002.DBF, and the clock's date gives
    // March_2024_orders.dbf.
    const struct {
        StoreTable table;
        const char *path;
        const char *listed;
    } cases[] = {
        {StoreTable::Inventory, "/store/ABC/ABCINV.DBF", "/store/ABC/ABCinv.dbf"},
        {StoreTable::SalesLog, "/store/ABC/SALES002.DBF", "/store/ABC/sales002.dbf"},
        {StoreTable::Transfers, "/store/ABC/ABCTRANS.DBF", "/store/ABC/ABCTRANS.DBF"},
        {StoreTable::Setup, "/store/SETUP.DBF", "/store/SETUP.DBF"},
        {StoreTable::Clients, "/store/CLIENTS.DBF", "/store/clients.dbf"},
        {StoreTable::OrderLines, "/store/ABC/PO/PO.DBF", "/store/ABC/PO/PO.DBF"},
        {StoreTable::WebOrders, "/store/E_COMMERCE/March_2024_orders.dbf",
         "/store/E_COMMERCE/March_2024_orders.dbf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(tablePath(c.table), QString::fromLatin1(c.path));
        EXPECT_EQ(tableListedPath(c.table), QString::fromLatin1(c.listed));
    }
    // A location passed in takes precedence over the current one: POS gives POSINV.DBF although
    // LocationCode is ABC.
    EXPECT_EQ(tableFileName(StoreTable::Inventory, QStringLiteral("POS"), {}),
              QStringLiteral("POSINV.DBF"));
    EXPECT_EQ(tableIndexPath(StoreTable::BackOrders), QStringLiteral("/store/ABC/BACKORD.CDX"));
    EXPECT_TRUE(tableHasMemo(StoreTable::Invoices));
    EXPECT_FALSE(tableHasMemo(StoreTable::SalesLog));
}

TEST_F(CatalogueTest, MemoFileFollowsTheCaseOfTheExtension)
{
    // Only an extension wholly in capitals gives .FPT; the mixed .Dbf gives .fpt. In /a/b.c/NOEXT
    // the dot belongs to the folder, so the extension is added to the name and the folder is left
    // alone.
    const struct {
        const char *table;
        const char *memo;
    } cases[] = {
        {"/a/POSINV.DBF", "/a/POSINV.FPT"},
        {"/a/POSinv.dbf", "/a/POSinv.fpt"},
        {"/a/old.Dbf", "/a/old.fpt"},
        {"/a/b.c/NOEXT", "/a/b.c/NOEXT.fpt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(memoFileOf(QString::fromLatin1(c.table)), QString::fromLatin1(c.memo)) << c.table;
}

} // namespace
