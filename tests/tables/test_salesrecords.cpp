// The record classes of a station's sales log (SLOG) and drawer totals
// (EXITOT): their default files and opening modes, their field descriptions,
// the accessors at the stored widths; and the binding of the payment slots
// to the drawer columns.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "support/test_station.h"
#include "tables/documents.h"
#include "tables/drawertotals.h"
#include "tables/layouts.h"
#include "tables/mkdbf.h"
#include "tables/saleslog.h"

namespace
{

class SalesRecordsTest : public ::testing::Test
{
  protected:
    // GoogleTest builds a new fixture for each test, so every test starts with a station of its
    // own.
    TestStation station{"tolvane_salesrecords"};
};

// Without a file each class opens its default name in the current folder,
// shared (the drawer totals even when exclusive opening is the default),
// in record order on the first record.
TEST_F(SalesRecordsTest, WithoutAFileTheDefaultNamesOpenInTheCurrentFolder)
{
    const QString folder = station.program(QStringLiteral("CUR/"));
    QDir().mkpath(folder);
    // The lower-case name is deliberate: it is the log's default spelling, and a case-sensitive
    // file system would not find another one.
    MKDBF(QStringLiteral("SALESLOG"), folder + QStringLiteral("sales001.dbf"));
    MKDBF(QStringLiteral("EXITOT"), folder + QStringLiteral("TOTAL001.DBF"));
    // The current folder and the exclusive default belong to the whole process. Both are put back
    // further down, or later tests would open the wrong files in the wrong mode.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    DBSERVER::setExclusiveDefault(true);
    {
        // Neither class is given a name or a mode, so whatever opens here comes from the defaults.
        // The block closes both tables before the settings are restored.
        SLOG log;
        EXITOT totals;
        EXPECT_TRUE(log.Used()) << log.Status().toStdString();
        EXPECT_TRUE(totals.Used()) << totals.Status().toStdString();
        EXPECT_FALSE(log.Shared()) << "the log follows the program's default";
        EXPECT_TRUE(totals.Shared()) << "the drawer totals are always shared";
        EXPECT_FALSE(log.ReadOnly());
        EXPECT_EQ(QFileInfo(log.FileSpec()).fileName(), "sales001.dbf");
        EXPECT_EQ(QFileInfo(totals.FileSpec()).fileName(), "TOTAL001.DBF");
        // Having no orders means that no index is attached, which leaves the records in the
        // sequence they were stored.
        EXPECT_EQ(log.OrderCount(), 0);
        EXPECT_EQ(totals.OrderCount(), 0);
        EXPECT_EQ(log.HyperLabel(), (HYPERLABEL{"SLOG", "SLOG", {}, "SLOG"}));
        EXPECT_EQ(totals.HyperLabel(), (HYPERLABEL{"EXITOT", "EXITOT", {}, "EXITOT"}));
    }
    DBSERVER::setExclusiveDefault(false);
    QDir::setCurrent(before);
    // Back in the earlier folder the default file is absent. The constructor does not fail
    // outright; the object exists but is not in use, so callers must check Used() before working
    // with it.
    SLOG shared;
    EXPECT_FALSE(shared.Used()) << "no sales001.dbf in this folder";
    EXPECT_TRUE(shared.HasStatus());
}

// A name given without a folder is completed with the current folder; a
// folder given without a name takes the class's file name.
TEST_F(SalesRecordsTest, AMissingFolderOrNameIsCompleted)
{
    const QString folder = station.program(QStringLiteral("PARTS/"));
    QDir().mkpath(folder);
    // Two tables of each kind lie in the folder, so a class that ignored the given name and opened
    // its default would be noticed.
    MKDBF(QStringLiteral("SALESLOG"), folder + QStringLiteral("sales001.dbf"));
    MKDBF(QStringLiteral("SALESLOG"), folder + QStringLiteral("SALES002.DBF"));
    MKDBF(QStringLiteral("EXITOT"), folder + QStringLiteral("TOTAL001.DBF"));
    MKDBF(QStringLiteral("EXITOT"), folder + QStringLiteral("TOTAL002.DBF"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    struct Case {
        const char *given;
        // Chooses the class to open: true for the sales log, false for the drawer totals.
        bool log;
        const char *opened;
    };
    for (const Case c :
         {Case{"SALES002.DBF", true, "SALES002.DBF"}, Case{"", true, "sales001.dbf"},
          Case{"TOTAL002.DBF", false, "TOTAL002.DBF"}, Case{"", false, "TOTAL001.DBF"}}) {
        // An empty given name stands for the folder alone.
        const QString file = *c.given ? QString::fromLatin1(c.given) : folder;
        SCOPED_TRACE(file.toStdString());
        std::unique_ptr<DBSERVER> table;
        if (c.log)
            table = std::make_unique<SLOG>(file);
        else
            table = std::make_unique<EXITOT>(file);
        EXPECT_TRUE(table->Used()) << table->Status().toStdString();
        // Absolute paths are compared because some names are given without a folder, and the
        // folder that was filled in is the very thing under test.
        EXPECT_EQ(QFileInfo(table->FileSpec()).absoluteFilePath(),
                  QFileInfo(folder + QString::fromLatin1(c.opened)).absoluteFilePath());
    }
    QDir::setCurrent(before);
}

TEST_F(SalesRecordsTest, TheDescriptionsFollowTheirTables)
{
    // The descriptions come from the class itself, so a temporary object without a usable file is
    // enough to ask for them.
    const QList<FIELDSPEC> log = SLOG().FIELDDESC();
    ASSERT_EQ(log.size(), 21);
    QStringList names;
    for (const FIELDSPEC &f : log)
        names << f.name;
    EXPECT_EQ(names, (QStringList{"SALEDATE", "SALESTIME", "STAFF",    "INVNO", "PLU", "PROD",
                                  "QTY",      "PRICE",     "DISCOUNT", "TOTAL", "MOP", "SALESTATUS",
                                  "COGS",     "DEPT",      "TAX1",     "TAX2",  "CH2", "PRTFLAG",
                                  "CLIENT",   "CUSTNO",    "SUPPLIER"}));
    // Three descriptions are narrower than what is stored.
    EXPECT_EQ(SLOG_INVNO().length, 10);
    EXPECT_EQ(SLOG_CUSTNO().length, 10);
    EXPECT_EQ(SLOG_DISCOUNT().length, 6);
    EXPECT_EQ(SLOG_DISCOUNT().decimals, 2);
    EXPECT_EQ(SLOG_SALEDATE().caption, "Saledate");
    EXPECT_EQ(SLOG_SALESTATUS().type, 'C');
    for (const FIELDSPEC &f : log) {
        SCOPED_TRACE(f.name.toStdString());
        // The help context is the class name, an underscore and the field name, for example
        // SLOG_QTY.
        EXPECT_EQ(f.helpContext, "SLOG_" + f.name);
        EXPECT_TRUE(f.picture.isEmpty());
    }

    const QList<FIELDSPEC> totals = EXITOT().FIELDDESC();
    ASSERT_EQ(totals.size(), 29);
    const Layout *layout = findLayout(QStringLiteral("EXITOT"));
    ASSERT_NE(layout, nullptr);
    for (qsizetype i = 0; i < totals.size(); ++i) {
        SCOPED_TRACE(totals[i].name.toStdString());
        // The same index is used on both sides, so the descriptions must keep the order of the
        // layout's fields. A field inserted in one list only would shift every comparison after
        // it.
        const LayoutField &stored = layout->fields[std::size_t(i)];
        EXPECT_EQ(totals[i].name, QString::fromLatin1(stored.name));
        EXPECT_EQ(totals[i].type, stored.type);
        // A logical field is described with length 1 whatever width the layout gives; other types
        // take the stored width.
        EXPECT_EQ(totals[i].length, stored.type == 'L' ? 1 : int(stored.width));
        EXPECT_EQ(totals[i].decimals, stored.decimals);
        EXPECT_EQ(totals[i].helpContext, "EXITOT_" + totals[i].name);
        EXPECT_TRUE(totals[i].picture.isEmpty());
    }
    // Captions are made from the field name: underscores become blanks and each word gets one
    // capital. NOTAX1SALE has no underscore and therefore stays a single word.
    EXPECT_EQ(EXITOT_SALES_DATE().caption, "Sales Date");
    EXPECT_EQ(EXITOT_R_CASH().caption, "R Cash");
    EXPECT_EQ(EXITOT_TAX1_GROSS().caption, "Tax1 Gross");
    EXPECT_EQ(EXITOT_NOTAX1SALE().caption, "Notax1sale");
    EXPECT_TRUE(SLOG().INDEXLIST().isEmpty());
    EXPECT_TRUE(EXITOT().INDEXLIST().isEmpty());
}

TEST_F(SalesRecordsTest, TheAccessorsStoreAtTheStoredWidths)
{
    const QString logFile = DataFolder + QStringLiteral("SALES001.DBF");
    const QString totalsFile = DataFolder + QStringLiteral("TOTAL001.DBF");
    {
        // The writing objects live in an inner block, so the checks after it read from newly
        // opened tables and not from a record still in memory.
        SLOG log(logFile, false);
        ASSERT_TRUE(log.Used()) << log.Status().toStdString();
        ASSERT_TRUE(log.Append());
        EXPECT_TRUE(log.INVNO(QStringLiteral("POS-12345678")));
        EXPECT_TRUE(log.CUSTNO(QStringLiteral("12345678901")));
        EXPECT_TRUE(log.DISCOUNT(1234567.25));
        EXPECT_TRUE(log.SALEDATE(QDate(2017, 5, 10)));
        // AUTHCODE is stored in the table but is not among the 21 described fields and is reached
        // by its name.
        EXPECT_TRUE(log.FieldPut(QStringLiteral("AUTHCODE"), QStringLiteral("A1"))); // by name
        log.Commit();
        EXITOT totals(totalsFile, false);
        ASSERT_TRUE(totals.Used());
        ASSERT_TRUE(totals.Append());
        EXPECT_TRUE(totals.R_MC(12.5));
        EXPECT_TRUE(totals.CUSTCOUNT(3));
        totals.Commit();
    }
    SLOG log(logFile);
    EXPECT_EQ(log.INVNO().trimmed(), "POS-12345678");
    // No trimming is needed here, because the 11 digits fill the stored field completely.
    EXPECT_EQ(log.CUSTNO(), "12345678901");
    EXPECT_DOUBLE_EQ(log.DISCOUNT(), 1234567.25);
    EXPECT_EQ(log.SALEDATE(), QDate(2017, 5, 10));
    EXPECT_EQ(log.FieldGet(QStringLiteral("AUTHCODE")).toString().trimmed(), "A1");
    EXITOT totals(totalsFile);
    EXPECT_DOUBLE_EQ(totals.R_MC(), 12.5);
    EXPECT_DOUBLE_EQ(totals.CUSTCOUNT(), 3);
    // A number that was never written in the appended record reads as 0.
    EXPECT_DOUBLE_EQ(totals.TENDERED(), 0);
}

// The columns belong to the slots' positions; a method finds the first slot
// whose name it holds.
TEST_F(SalesRecordsTest, PaymentSlotsOwnTheirColumnsByPosition)
{
    // Fills the slot names that the lookups below depend on; the columns are fixed by position and
    // do not come from these names.
    MOPINIT();
    const QStringList columns = {"R_CASH",    "R_VISA", "R_MC",     "R_AMEX",   "R_DISCOVER",
                                 "R_STORECD", "R_OC",   "R_CHEQUE", "R_ACCOUNT"};
    // Slots count from 1 and the list from 0, hence the subtraction.
    for (int slot = 1; slot <= 9; ++slot)
        EXPECT_EQ(drawerSlotColumn(slot), columns[slot - 1]) << slot;
    EXPECT_TRUE(drawerSlotColumn(0).isEmpty());
    EXPECT_TRUE(drawerSlotColumn(10).isEmpty()) << "the price quote has no column";
    EXPECT_TRUE(drawerSlotColumn(11).isEmpty()) << "the layaway has no column";

    // Trailing blanks in a method are ignored, and case matters only when asked: "visa" finds
    // nothing in an exact search, "Visa" finds slot 2. A result of 0 means that no slot matched.
    // AMEX is found in slot 3, whose column is R_MC, so a column's name is no guide to the method
    // it holds.
    struct Case {
        const char *method;
        bool ignoreCase;
        int slot;
    };
    for (const Case c :
         {Case{"Cash       ", true, 1}, Case{"AMEX", true, 3}, Case{"Mastercard", true, 4},
          Case{"On Account ", true, 9}, Case{"visa", false, 0}, Case{"Visa", false, 2},
          Case{"Bitcoin", true, 0}, Case{"", true, 0}}) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(drawerSlotOf(QString::fromLatin1(c.method), c.ignoreCase), c.slot);
    }
    // A free slot emptied, or left blank, matches no method.
    TenderSlotNames[1] = QStringLiteral("Empty");
    // The array counts from 0, so index 1 is slot 2 and index 2 is slot 3, where Amex was found
    // above.
    TenderSlotNames[2] = QString();
    // The word Empty marks a free slot and must not act as a method name, or a payment called
    // EMPTY would be booked to slot 2.
    EXPECT_EQ(drawerSlotOf(QStringLiteral("EMPTY"), true), 0);
    EXPECT_EQ(drawerSlotOf(QStringLiteral("Amex"), true), 0);
}

} // namespace
