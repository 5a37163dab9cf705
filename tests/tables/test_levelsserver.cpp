// The stock-levels record class over a stock-levels file as another location
// sends it: its default file, a named file, the accessors and the field
// descriptions the viewer's columns take.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/test_station.h"
#include "tables/layouts.h"
#include "tables/levelsserver.h"
#include "tables/mkdbf.h"

namespace
{

// Writes small stock-levels tables with known rows and reads them back through LEVELSSERVER. Each
// Level row goes through makeLevels, which creates the file from the LEVELS layout, fills it and
// closes it before the object under test opens the same path. The TestStation member supplies the
// data folder, and the tests reach it through the global DataFolder, so that value must be set
// before a path or a default object is made. The last test needs no table at all: it compares the
// field descriptions with a fixed list and with the layout.
struct Level {
    const char *prod;
    const char *plu;
    double onhand;
    bool flag;
};

// An ASSERT that fails here leaves only this helper, not the test that called it; the caller goes
// on and fails later on its own checks.
void makeLevels(const QString &file, std::initializer_list<Level> rows)
{
    // MKDBF has to come first, because DBSERVER opens a table that already exists.
    MKDBF(QStringLiteral("LEVELS"), file);
    DBSERVER t(file, false);
    ASSERT_TRUE(t.Used()) << t.Status().toStdString();
    for (const Level &row : rows) {
        ASSERT_TRUE(t.Append());
        t.FieldPut(QStringLiteral("PROD"), QString::fromLatin1(row.prod));
        t.FieldPut(QStringLiteral("PLU"), QString::fromLatin1(row.plu));
        t.FieldPut(QStringLiteral("BSIZE"), QStringLiteral("EA"));
        t.FieldPut(QStringLiteral("ONHAND"), row.onhand);
        t.FieldPut(QStringLiteral("UNITPRICE1"), 4.99);
        t.FieldPut(QStringLiteral("BINLOC"), QStringLiteral("A-12"));
        t.FieldPut(QStringLiteral("DEPT"), QStringLiteral("Garden"));
        t.FieldPut(QStringLiteral("PRTFLAG"), row.flag);
    }
    t.Commit();
    // Closed before returning, so the object under test opens a finished file with no other table
    // object on it.
    t.Close();
}

class LevelsServerTest : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_levels"};
};

TEST_F(LevelsServerTest, ReadsAReceivedFileInRecordOrder)
{
    const QString file = DataFolder + QStringLiteral("LEVELS.ABC");
    makeLevels(file, {{"Watering can", "WC1", 7, false}, {"Rake", "RK2", -1.5, true}});
    LEVELSSERVER levels(file);
    ASSERT_TRUE(levels.Used()) << levels.Status().toStdString();
    EXPECT_EQ(levels.HyperLabel(), (HYPERLABEL{"LEVELSSERVER", "Levels", {}, "Levels"}));
    // No index order is active, so records come in the order they were appended: "Watering can" is
    // record 1 and "Rake" record 2.
    EXPECT_EQ(levels.OrderNumber(), 0);
    EXPECT_EQ(levels.OrderCount(), 0);
    EXPECT_TRUE(levels.Shared());
    EXPECT_EQ(levels.RecNo(), 1u);
    EXPECT_EQ(levels.PROD().trimmed(), QStringLiteral("Watering can"));
    EXPECT_EQ(levels.PLU().trimmed(), QStringLiteral("WC1"));
    EXPECT_EQ(levels.BSIZE().trimmed(), QStringLiteral("EA"));
    EXPECT_DOUBLE_EQ(levels.ONHAND(), 7);
    EXPECT_DOUBLE_EQ(levels.UNITPRICE1(), 4.99);
    EXPECT_EQ(levels.BINLOC().trimmed(), QStringLiteral("A-12"));
    EXPECT_EQ(levels.DEPT().trimmed(), QStringLiteral("Garden"));
    EXPECT_FALSE(levels.PRTFLAG());
    ASSERT_TRUE(levels.Skip());
    // A negative quantity with a fraction comes back unchanged from the second record.
    EXPECT_DOUBLE_EQ(levels.ONHAND(), -1.5);
    EXPECT_TRUE(levels.PRTFLAG());

    // The viewer sets and clears the print flag.
    ASSERT_TRUE(levels.RLock());
    EXPECT_TRUE(levels.PRTFLAG(false));
    EXPECT_TRUE(levels.Commit());
    levels.Close();
    // A new object has to find the cleared flag in the file, which shows that the commit reached
    // it. Record 2 is "Rake", the row made with the flag on.
    LEVELSSERVER again(file);
    again.GoTo(2);
    EXPECT_FALSE(again.PRTFLAG());
}

// Without a file the object opens "levels.pos" in the data folder as it is
// when the object is made; a change of data folder afterwards moves only
// later objects.
TEST_F(LevelsServerTest, DefaultFileIsInTheDataFolderOfTheMoment)
{
    makeLevels(DataFolder + QStringLiteral("levels.pos"), {{"Here", "H1", 1, false}});
    const QString other = station.program(QStringLiteral("OTH/"));
    QDir().mkpath(other);
    makeLevels(other + QStringLiteral("levels.pos"), {{"There", "T1", 2, false}});

    LEVELSSERVER first;
    // The change falls between the two constructions, so first must still show H1 while second
    // shows T1.
    DataFolder = other;
    LEVELSSERVER second;
    ASSERT_TRUE(first.Used()) << first.Status().toStdString();
    ASSERT_TRUE(second.Used()) << second.Status().toStdString();
    EXPECT_EQ(first.PLU().trimmed(), QStringLiteral("H1"));
    EXPECT_EQ(second.PLU().trimmed(), QStringLiteral("T1"));
    EXPECT_EQ(QFileInfo(second.FileSpec()).absoluteFilePath(),
              QFileInfo(other + QStringLiteral("levels.pos")).absoluteFilePath());
}

// A failed open doesn't throw: the object exists, Used() is false and the reason is kept as a
// status.
TEST_F(LevelsServerTest, MissingFileLeavesTheObjectUnopened)
{
    LEVELSSERVER levels(DataFolder + QStringLiteral("LEVELS.XYZ"));
    EXPECT_FALSE(levels.Used());
    EXPECT_TRUE(levels.HasStatus());
}

TEST(LevelsFieldSpecs, MatchTheLayoutAndCaptions)
{
    const FIELDSPEC expected[] = {
        {"PROD", "Prod", 'C', 30, 0, {}},
        {"PLU", "Plu", 'C', 16, 0, {}},
        {"BSIZE", "Bsize", 'C', 6, 0, {}},
        {"ONHAND", "Onhand", 'N', 10, 2, {}},
        {"UNITPRICE1", "Unitprice1", 'N', 10, 2, {}},
        {"BINLOC", "Binloc", 'C', 25, 0, {}},
        {"DEPT", "Dept", 'C', 15, 0, {}},
        {"PRTFLAG", "Prtflag", 'L', 1, 0, {}},
    };
    TestStation station("tolvane_levelspec");
    // Nothing here creates nothing.pos, so the descriptions have to be available from an object
    // without an open table.
    const QList<FIELDSPEC> specs = LEVELSSERVER(QStringLiteral("nothing.pos")).FIELDDESC();
    // The sizes must agree before the loop, which uses one index for the descriptions, the
    // expected list and the layout fields.
    ASSERT_EQ(specs.size(), qsizetype(std::size(expected)));
    const Layout *layout = findLayout(QStringLiteral("LEVELS"));
    ASSERT_NE(layout, nullptr);
    for (qsizetype i = 0; i < specs.size(); ++i) {
        const FIELDSPEC &s = specs[i], &e = expected[i];
        // The descriptions must stand in the same order as the layout fields, since they are
        // paired by position and not looked up by name.
        const LayoutField &f = layout->fields[size_t(i)];
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(s.name, e.name);
        EXPECT_EQ(s.caption, e.caption);
        EXPECT_EQ(s.type, e.type);
        EXPECT_EQ(s.length, e.length);
        EXPECT_EQ(s.decimals, e.decimals);
        EXPECT_TRUE(s.picture.isEmpty());
        EXPECT_EQ(QString::fromLatin1(f.name), e.name);
        EXPECT_EQ(int(f.width), e.length);
    }
    EXPECT_EQ(LEVELSSERVER_ONHAND().caption, QStringLiteral("Onhand"));
}

} // namespace
