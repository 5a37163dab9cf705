// The store setup record class: its default table, its field list against
// the table layout, its accessors and the look-up of a location's record.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/globals.h"
#include "support/scratch_folder.h"
#include "support/temp_files.h"
#include "tables/layouts.h"
#include "tables/mkdbf.h"
#include "tables/setup.h"

namespace
{

class SetupTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_setup"};
    QString program() const { return QString::fromStdString(tmp.path()) + "/"; }
    QString table() const { return program() + "SETUP.DBF"; }

    QString startFolder = QDir::currentPath();

    void SetUp() override
    {
        qputenv("TOLVANE_HOME", program().toUtf8());
        qputenv("TOLVANE_SETTINGS", program().toUtf8());
        resetProgramValues();
        ProgramFolder = program();
        // The program folder is the current one, as SETDRIVE leaves it.
        ASSERT_TRUE(QDir::setCurrent(program()));
        MKDBF(QStringLiteral("SETUP"), table());
        ASSERT_TRUE(QFile::exists(table()));
    }
    void TearDown() override
    {
        QDir::setCurrent(startFolder);
        DBSERVER::setExclusiveDefault(false);
        resetProgramValues();
    }

    void addLocations(const QStringList &codes, const QString &file = {})
    {
        DBSERVER t(file.isEmpty() ? table() : file, false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        for (const QString &code : codes) {
            ASSERT_TRUE(t.Append());
            ASSERT_TRUE(t.FieldPut("LOC", code));
        }
    }
};

} // namespace

// Without a file the table is the current folder's SETUP.DBF, whatever the
// program folder is; callers name the program folder's table.
TEST_F(SetupTest, DefaultIsTheCurrentFoldersTableSharedWithoutOrder)
{
    addLocations({"POS", "TWO"});
    ScratchCurrentFolder current;
    const QString here = current.path() + QStringLiteral("/SETUP.DBF");
    MKDBF(QStringLiteral("SETUP"), here);
    {
        DBSERVER t(here, false);
        ASSERT_TRUE(t.Append());
        ASSERT_TRUE(t.FieldPut("LOC", QStringLiteral("CWD")));
    }
    // Shared even when exclusive opening is the program-wide default.
    DBSERVER::setExclusiveDefault(true);
    SETUP setup;
    ASSERT_TRUE(setup.Used()) << setup.Status().toStdString();
    EXPECT_EQ(QFileInfo(setup.FileSpec()).canonicalFilePath(), QFileInfo(here).canonicalFilePath());
    EXPECT_EQ(setup.LOC().trimmed(), QStringLiteral("CWD"));
    EXPECT_TRUE(QFileInfo(setup.FileSpec()).isAbsolute());
    EXPECT_TRUE(setup.Shared());
    EXPECT_FALSE(setup.ReadOnly());
    EXPECT_EQ(setup.OrderNumber(), 0);
    EXPECT_EQ(setup.RecNo(), 1u);
    EXPECT_TRUE(setup.INDEXLIST().isEmpty());

    SETUP exclusive(here, false, true);
    EXPECT_FALSE(exclusive.Used()) << "the table is already open shared elsewhere";

    // Another current folder: its own setup table, named by its full path.
    const QString other = program() + "OTHER/";
    ASSERT_TRUE(QDir().mkpath(other));
    MKDBF(QStringLiteral("SETUP"), other + "SETUP.DBF");
    addLocations({"OTHER"}, other + "SETUP.DBF");
    ASSERT_TRUE(QDir::setCurrent(other));
    SETUP there;
    ASSERT_TRUE(there.Used()) << there.Status().toStdString();
    EXPECT_EQ(QFileInfo(there.FileSpec()).canonicalFilePath(),
              QFileInfo(other + "SETUP.DBF").canonicalFilePath());
    EXPECT_EQ(there.LOC().trimmed(), QStringLiteral("OTHER"));
}

// A setup table named by a network path ("\\server\share\SETUP.DBF") keeps
// that path whole as its folder. This system reads a leading double slash
// as one, so the test's own folder serves as the share.
TEST_F(SetupTest, NetworkPathIsKeptWholeAndTheServerIsLabelled)
{
    struct Probe : SETUP {
        using SETUP::SETUP;
        const QString &folderValue() const { return CDBFPATH; }
    };
    addLocations({"POS"});
    const QString share = QStringLiteral("/") + program();
    Probe setup(QString(share).replace(QLatin1Char('/'), QLatin1Char('\\')) +
                QStringLiteral("SETUP.DBF"));
    ASSERT_TRUE(setup.Used()) << setup.Status().toStdString();
    EXPECT_EQ(setup.folderValue(), share);
    EXPECT_EQ(setup.LOC().trimmed(), QStringLiteral("POS"));
    EXPECT_EQ(setup.HyperLabel(), (HYPERLABEL{"SETUP", "SETUP", {}, "SETUP"}));
}

TEST_F(SetupTest, FieldListFollowsTheTable)
{
    SETUP setup(table());
    ASSERT_TRUE(setup.Used()) << setup.Status().toStdString();
    const QList<FIELDSPEC> desc = setup.FIELDDESC();
    const auto layout = layoutFieldDefs(QStringLiteral("SETUP"));
    ASSERT_EQ(desc.size(), qsizetype(layout.size()));
    ASSERT_EQ(desc.size(), setup.FCount());
    for (int i = 0; i < desc.size(); ++i) {
        const FIELDSPEC &f = desc[i];
        SCOPED_TRACE(f.name.toStdString());
        // Long names are stored as their first ten characters.
        EXPECT_EQ(f.name.left(10), setup.FieldName(i + 1));
        EXPECT_EQ(setup.FieldPos(f.name), i + 1);
        EXPECT_EQ(f.type, setup.FieldType(i + 1));
        EXPECT_TRUE(f.picture.isEmpty());
        if (f.name == QStringLiteral("DISC4CASH")) {
            // Its edit width is narrower than the stored field.
            EXPECT_EQ(f.length, 4);
            EXPECT_EQ(setup.FieldLen(i + 1), 6);
        } else {
            EXPECT_EQ(f.length, setup.FieldLen(i + 1));
        }
        EXPECT_EQ(f.decimals, setup.FieldDec(i + 1));
    }
    const struct {
        int index;
        const char *name;
        const char *caption;
    } captions[] = {{0, "ACTIVE", "Active"},
                    {2, "XRR_NUM", "Xrr Num"},
                    {39, "MINIMUM_COIN", "Minimum Coin"},
                    {51, "GIFTCARDMAXN", "Giftcardmaxn"},
                    {53, "DISC4CASH", "Disc4cash"}};
    for (const auto &c : captions) {
        EXPECT_EQ(desc[c.index].name, QLatin1String(c.name));
        EXPECT_EQ(desc[c.index].caption, QLatin1String(c.caption));
    }
    EXPECT_EQ(SETUP_STAFF_ID().caption, QStringLiteral("Staff Id"));
}

TEST_F(SetupTest, AccessorsRoundTripThroughTheTable)
{
    addLocations({"POS"});
    {
        SETUP setup(table());
        ASSERT_TRUE(setup.Used()) << setup.Status().toStdString();
        ASSERT_TRUE(setup.RLock());
        EXPECT_TRUE(setup.COMPANY(QStringLiteral("Corner Shop")));
        EXPECT_TRUE(setup.MINIMUM_COIN(0.05));
        EXPECT_TRUE(setup.GIFTCARDMAXN(250.0));
        EXPECT_TRUE(setup.TAX1(7.125));
        EXPECT_TRUE(setup.UK_DATE(true));
        EXPECT_TRUE(setup.DISC4CASH(2.5));
        ASSERT_TRUE(setup.Commit());
    }
    SETUP again(table(), true, true);
    ASSERT_TRUE(again.Used()) << again.Status().toStdString();
    EXPECT_EQ(again.COMPANY().trimmed(), QStringLiteral("Corner Shop"));
    EXPECT_DOUBLE_EQ(again.MINIMUM_COIN(), 0.05);
    EXPECT_DOUBLE_EQ(again.GIFTCARDMAXN(), 250.0);
    EXPECT_DOUBLE_EQ(again.TAX1(), 7.125);
    EXPECT_TRUE(again.UK_DATE());
    EXPECT_FALSE(again.VAT());
    EXPECT_DOUBLE_EQ(again.DISC4CASH(), 2.5);
    EXPECT_FALSE(again.COMPANY(QStringLiteral("x"))) << "read-only table";
}

TEST_F(SetupTest, FindLocationIgnoresCaseAndSpacesAndTakesTheFirst)
{
    addLocations({"MAIN", " POS ", "pos", "WAREHOUSE"});
    SETUP setup(table());
    ASSERT_TRUE(setup.Used()) << setup.Status().toStdString();
    ASSERT_TRUE(setup.GoBottom());
    EXPECT_TRUE(setup.FINDLOCATION(QStringLiteral("pos")));
    EXPECT_EQ(setup.RecNo(), 2u);
    EXPECT_TRUE(setup.FINDLOCATION(QStringLiteral(" Warehouse")));
    EXPECT_EQ(setup.RecNo(), 4u);
    // Exact match only: a code that merely begins another does not find it.
    EXPECT_FALSE(setup.FINDLOCATION(QStringLiteral("WARE")));
    EXPECT_FALSE(setup.FINDLOCATION(QStringLiteral("XYZ")));
    EXPECT_TRUE(setup.EOF_());
}
