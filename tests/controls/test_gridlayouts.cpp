// Grid column layouts kept in the registry area.
#include "controls/gridlayouts.h"

#include <QHeaderView>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Each section has its own text form: the first holds NAME{width} entries run together, the second
// holds name,width,title entries that each end in a bar.
const QString DataColumnSection = QStringLiteral("DataColumn properties");
const QString Tv30Section = QStringLiteral("TV30 DataColumn properties");

// Each test gets a new fixture, so user-scope settings in INI format start from an empty temporary
// directory. The path must be set before the settings are opened, as setPath does not affect
// QSettings objects that already exist.
class GridLayoutTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    // A grid over an array server with one column per name and width.
    std::unique_ptr<DBBROWSER> makeGrid(ARRAYSERVER &array,
                                        const QList<std::pair<QString, int>> &columns)
    {
        auto grid = std::make_unique<DBBROWSER>();
        for (const auto &[name, width] : columns)
            grid->ADDCOLUMN(new DATACOLUMN(name, width));
        // The grid receives the address of the array, so the array has to outlive it. The
        // fixture's member does, as the grids are local to the test bodies.
        grid->Use(&array);
        return grid;
    }
    static QStringList seenOrder(const DBBROWSER &grid)
    {
        QStringList names;
        const QHeaderView *h = grid.horizontalHeader();
        // Walks the visual positions and maps each to its logical index, because moving a section
        // leaves Columns() in its old order. With A, B, C and section 2 moved to the front,
        // position 0 maps to index 2 and the result is C, A, B.
        for (int v = 0; v < h->count(); ++v)
            names << grid.Columns()[h->logicalIndex(v)]->Name;
        return names;
    }

    QTemporaryDir dir;
    ARRAYSERVER array{{{"A", 'C', 5, 0}, {"B", 'C', 5, 0}, {"C", 'C', 5, 0}, {"D", 'C', 5, 0}},
                      {{"a", "b", "c", "d"}}};
};

TEST_F(GridLayoutTest, DataGridSavesTheSeenOrderAndRestoresOrderAndWidths)
{
    auto saved = makeGrid(array, {{"A", 10}, {"B", 20}, {"C", 5}});
    saved->horizontalHeader()->moveSection(2, 0); // the user moves C to the front
    saved->SAVEDATACOLUMNPOSITIONSANDSIZES(QStringLiteral("StockLevels"));
    // The numbers in braces are the columns' Width values, not pixels. The mixed-case name given
    // to the save is found under its upper-case form.
    EXPECT_EQ(readGridLayout(DataColumnSection, QStringLiteral("STOCKLEVELS")),
              QStringLiteral("C{5}A{10}B{20}"));
    EXPECT_EQ(saved->GETDATACOLUMNPOSITIONSANDSIZES(QStringLiteral("STOCKLEVELS")),
              (QList<ColumnLayoutRow>{{"C", 5}, {"A", 10}, {"B", 20}}));

    // D is not in the saved text and is expected to be handled like the first saved entry, C: it
    // lands right after C and its width goes from 7 to 5. This agrees with ASCANNAME giving 1 for
    // an unknown name.
    const struct {
        const char *what;
        QList<std::pair<QString, int>> columns;
        QStringList order;
        QList<int> widths; // in that order
    } cases[] = {
        {"same columns", {{"A", 1}, {"B", 1}, {"C", 1}}, {"C", "A", "B"}, {5, 10, 20}},
        {"a column added since",
         {{"A", 1}, {"B", 1}, {"C", 1}, {"D", 7}},
         {"C", "D", "A", "B"},
         {5, 5, 10, 20}},
    };
    for (const auto &c : cases) {
        auto grid = makeGrid(array, c.columns);
        grid->RESTOREDATACOLUMNPOSITIONSANDSIZES(QStringLiteral("stocklevels"));
        EXPECT_EQ(seenOrder(*grid), c.order) << c.what;
        QList<int> widths;
        for (const QString &name : seenOrder(*grid))
            widths << grid->GetColumn(name)->Width;
        EXPECT_EQ(widths, c.widths) << c.what;
        // The widths reach the screen as well.
        EXPECT_GT(grid->horizontalHeader()->sectionSize(grid->horizontalHeader()->logicalIndex(2)),
                  grid->horizontalHeader()->sectionSize(grid->horizontalHeader()->logicalIndex(0)))
            << c.what;
    }
}

TEST_F(GridLayoutTest, EmptyLayoutsAreWrittenAndChangeNothing)
{
    // A value is stored first so that the empty result proves it was overwritten, not merely that
    // the key was absent.
    writeGridLayout(DataColumnSection, QStringLiteral("EMPTYGRID"), QStringLiteral("X{1}"));
    DBBROWSER empty;
    empty.SAVEDATACOLUMNPOSITIONSANDSIZES(QStringLiteral("EMPTYGRID"));
    EXPECT_EQ(readGridLayout(DataColumnSection, QStringLiteral("EMPTYGRID")), QString());

    auto grid = makeGrid(array, {{"B", 3}, {"A", 4}});
    grid->RESTOREDATACOLUMNPOSITIONSANDSIZES(QStringLiteral("EMPTYGRID"));
    EXPECT_EQ(seenOrder(*grid), (QStringList{"B", "A"}));
    EXPECT_EQ(grid->GetColumn("A")->Width, 4);
}

TEST_F(GridLayoutTest, TheOwnerWindowsClassNameIsTheDefaultKey)
{
    // Declared before the grid so that it is destroyed after it.
    QWidget owner; // class name "QWidget"
    DBBROWSER grid(&owner);
    grid.ADDCOLUMN(new DATACOLUMN(QStringLiteral("A"), 6));
    grid.Use(&array);
    grid.SAVEDATACOLUMNPOSITIONSANDSIZES();
    EXPECT_EQ(readGridLayout(DataColumnSection, QStringLiteral("QWIDGET")), QStringLiteral("A{6}"));
}

TEST(DataColumnLayoutTextTest, ReadingOddTextsNeitherCrashesNorLoops)
{
    // A name with no brace after it and a width that is never closed yield no row. A closing brace
    // ahead of the opening one stays in the name, and an empty width reads as 0.
    const struct {
        const char *text;
        QList<ColumnLayoutRow> rows;
    } cases[] = {
        {"PRTFLAG{3}PROD{30}", {{"PRTFLAG", 3}, {"PROD", 30}}},
        {"", {}},
        {"A{1}B", {{"A", 1}}},
        {"A{12", {}},
        {"A}1{2}", {{"A}1", 2}}},
        {"{5}{}", {{"", 5}, {"", 0}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitDataColumnLayout(QString::fromLatin1(c.text)), c.rows) << c.text;

    const QList<ColumnLayoutRow> rows{{"C", 5}, {"A", 10}};
    // Positions count from 1, so A in the second row gives 2. A missing name gives 1, the same as
    // a match on the first row.
    EXPECT_EQ(ASCANNAME(rows, DATACOLUMN(QStringLiteral("A"))), 2);
    EXPECT_EQ(ASCANNAME(rows, DATACOLUMN(QStringLiteral("Z"))), 1);
}

TEST_F(GridLayoutTest, ListWindowLayoutsRoundTripAndDropUnusableParts)
{
    ARRAYSERVER items({{"PROD", 'C', 30, 0}, {"PLU", 'C', 16, 0}}, {{"x", "y"}});
    DBBROWSER grid;
    grid.ADDCOLUMN(new DATACOLUMN(QStringLiteral("PROD"), 10, QStringLiteral("DESCRIPTION")));
    grid.ADDCOLUMN(new DATACOLUMN(QStringLiteral("PLU"), 10, QStringLiteral("CODE")));
    grid.Use(&items);
    // List windows store the section's size on screen, so 200 and 150 are expected in the text
    // instead of the column width of 10.
    grid.horizontalHeader()->resizeSection(0, 200);
    grid.horizontalHeader()->resizeSection(1, 150);
    MYSAVECOLUMNS(QStringLiteral("invwin"), grid);
    EXPECT_EQ(readGridLayout(Tv30Section, QStringLiteral("INVWIN")),
              QStringLiteral("PROD,200,DESCRIPTION|PLU,150,CODE|"));
    EXPECT_EQ(MYGETCOLUMNS(QStringLiteral("INVWIN")),
              (QList<QStringList>{{"PROD", "200", "DESCRIPTION"}, {"PLU", "150", "CODE"}}));

    // The order the user sees, without hidden columns.
    grid.horizontalHeader()->moveSection(1, 0);
    MYSAVECOLUMNS(QStringLiteral("MOVED"), grid);
    EXPECT_EQ(readGridLayout(Tv30Section, QStringLiteral("MOVED")),
              QStringLiteral("PLU,150,CODE|PROD,200,DESCRIPTION|"));
    // hideSection takes a logical index, so 0 is still PROD although PLU is now seen first.
    grid.horizontalHeader()->hideSection(0);
    MYSAVECOLUMNS(QStringLiteral("MOVED"), grid);
    EXPECT_EQ(readGridLayout(Tv30Section, QStringLiteral("MOVED")),
              QStringLiteral("PLU,150,CODE|"));

    // A grid without columns writes nothing: the older value stays.
    DBBROWSER empty;
    // This differs from the data grid's save, which replaces the stored text with an empty one
    // when there are no columns.
    MYSAVECOLUMNS(QStringLiteral("INVWIN"), empty);
    EXPECT_EQ(MYGETCOLUMNS(QStringLiteral("INVWIN")).size(), 2);

    // An entry counts only with exactly three comma-separated parts. The comma in "ITEM, NAME"
    // makes four, so that entry is dropped while PLU after it is kept; "PROD,200" has two and is
    // dropped too. Blanks around a title are trimmed.
    const struct {
        const char *stored;
        QList<QStringList> rows;
    } cases[] = {
        {"PROD,200,  DESCRIPTION  |PLU,150,CODE|",
         {{"PROD", "200", "DESCRIPTION"}, {"PLU", "150", "CODE"}}},
        {"PROD,200,ITEM, NAME|PLU,150,CODE|", {{"PLU", "150", "CODE"}}},
        {"PROD,200|", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        writeGridLayout(Tv30Section, QStringLiteral("CASE"), QString::fromLatin1(c.stored));
        EXPECT_EQ(MYGETCOLUMNS(QStringLiteral("case")), c.rows) << c.stored;
    }
}

} // namespace
