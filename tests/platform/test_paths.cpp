// Stored paths (backslashes, drive letters, the fixed settings folder) turned
// into local ones, and existing files and folders found whatever their case.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/paths.h"

namespace
{

TEST(SplitPath, CutsDriveFolderNameAndExtension)
{
    struct Case {
        const char *path, *drive, *folder, *name, *extension;
    };
    // The folder keeps its last separator and the extension its dot, so the four parts joined in
    // order give the path back. The extension starts at the last dot: april.2017.csv gives
    // april.2017 and .csv, and .profile is all extension with no name.
    const Case cases[] = {
        {"C:\\POS\\POSINV.DBF", "C:", "\\POS\\", "POSINV", ".DBF"},
        {"/home/shop/POS/abcinv.dbf", "", "/home/shop/POS/", "abcinv", ".dbf"},
        {"C:POSINV.DBF", "C:", "", "POSINV", ".DBF"},
        {"reports\\april.2017.csv", "", "reports\\", "april.2017", ".csv"},
        {"README", "", "", "README", ""},
        {"C:\\POS_Settings\\", "C:", "\\POS_Settings\\", "", ""},
        {"/home/shop/.profile", "", "/home/shop/", "", ".profile"},
        {"", "", "", "", ""},
    };
    for (const Case &c : cases) {
        const platform::PathParts parts = platform::splitPath(QString::fromUtf8(c.path));
        EXPECT_EQ(parts.drive, QString::fromUtf8(c.drive)) << c.path;
        EXPECT_EQ(parts.folder, QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(parts.name, QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(parts.extension, QString::fromUtf8(c.extension)) << c.path;
    }
}

// Points the settings folder at a fresh temporary one for each test, so the expected paths do not
// depend on the machine's own settings.
class LocalPath : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        // Has to be read before the next line overwrites it. An unset variable reads as empty, and
        // an empty value selects the default settings folder.
        saved = qgetenv("TOLVANE_SETTINGS");
        qputenv("TOLVANE_SETTINGS", QFile::encodeName(settings.path()));
    }
    void TearDown() override { qputenv("TOLVANE_SETTINGS", saved); }
    QTemporaryDir settings;
    QByteArray saved;
};

TEST_F(LocalPath, MapsStoredPathsToThisMachine)
{
    const QString station = settings.path() + QLatin1Char('/');
    struct Case {
        QString stored, local;
    };
    // The settings folder is matched without regard to case, and what follows it keeps its
    // spelling. Other paths lose their drive letter and get forward slashes, so D:\DATA\X.DBF
    // becomes /DATA/X.DBF, and a relative path stays relative. A trailing separator is kept if
    // there was one and not added if there was none.
    const Case cases[] = {
        {QStringLiteral("C:\\POS_Settings\\Labels.csv"), station + QStringLiteral("Labels.csv")},
        {QStringLiteral("c:\\pos_settings\\AutoBackup\\"), station + QStringLiteral("AutoBackup/")},
        {QStringLiteral("C:\\POS_Settings"), settings.path()},
        // Only the whole folder name is the settings folder.
        {QStringLiteral("C:\\POS_SettingsOld\\x.ini"), QStringLiteral("/POS_SettingsOld/x.ini")},
        {QStringLiteral("F:\\TOLVANE\\POS\\POSINV.DBF"), QStringLiteral("/TOLVANE/POS/POSINV.DBF")},
        {QStringLiteral("D:\\DATA\\X.DBF"), QStringLiteral("/DATA/X.DBF")},
        {QStringLiteral("/home/shop/POS\\POSINV.DBF"), QStringLiteral("/home/shop/POS/POSINV.DBF")},
        {QStringLiteral("POS\\POSINV.DBF"), QStringLiteral("POS/POSINV.DBF")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::localPath(c.stored), c.local) << c.stored.toStdString();
}

// Builds a small tree in mixed case under a temporary folder: an empty Store/POSINV.DBF and the
// nested folders Store/E_COMMERCE/ORDER_XML. The tests ask for these in other spellings and expect
// the one on disk.
class CaseFree : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        base = root.path() + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("Store/E_COMMERCE/ORDER_XML")));
        QFile file(base + QStringLiteral("Store/POSINV.DBF"));
        // Opening for writing is what creates the file. It is closed, still empty, when SetUp
        // returns.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir root;
    QString base;
};

TEST_F(CaseFree, FindsFilesAndFoldersWhateverTheirCase)
{
    EXPECT_EQ(platform::findFile(base + QStringLiteral("store\\posinv.dbf")),
              base + QStringLiteral("Store/POSINV.DBF"));
    // The trailing slash of the request is not in the answer, whereas resolvePath keeps it.
    EXPECT_EQ(platform::findFolder(base + QStringLiteral("STORE/e_commerce/Order_Xml/")),
              base + QStringLiteral("Store/E_COMMERCE/ORDER_XML"));
    // A folder is not a file, nor a file a folder.
    EXPECT_TRUE(platform::findFile(base + QStringLiteral("store/e_commerce")).isEmpty());
    EXPECT_TRUE(platform::findFolder(base + QStringLiteral("store/posinv.dbf")).isEmpty());
    EXPECT_TRUE(platform::findFile(base + QStringLiteral("store/missing.dbf")).isEmpty());
    // A parent folder that is missing gives an empty result, just as a missing last part does.
    EXPECT_TRUE(platform::findFolder(base + QStringLiteral("nowhere/e_commerce")).isEmpty());
}

TEST_F(CaseFree, ResolvesNewFilesUnderTheExistingFolder)
{
    // For an existing file the name itself is corrected as well as the folder.
    EXPECT_EQ(platform::resolvePath(base + QStringLiteral("STORE\\posinv.dbf")),
              base + QStringLiteral("Store/POSINV.DBF"));
    // A new file keeps its own spelling in the folder as it exists.
    EXPECT_EQ(platform::resolvePath(base + QStringLiteral("store\\e_commerce\\web_orders.dbf")),
              base + QStringLiteral("Store/E_COMMERCE/web_orders.dbf"));
    EXPECT_EQ(platform::resolvePath(base + QStringLiteral("store\\e_commerce\\")),
              base + QStringLiteral("Store/E_COMMERCE/"));
    // Nothing of it exists: the local spelling as written.
    EXPECT_EQ(platform::resolvePath(base + QStringLiteral("New\\A.DBF")),
              base + QStringLiteral("New/A.DBF"));
}

TEST_F(CaseFree, ANameWithoutAFolderIsLookedForInTheSearchFolder)
{
    // The current folder and the search folder belong to the whole process, not to the fixture.
    // The old current folder is noted here and both are put back at the end, or later tests would
    // look up bare names in a temporary folder that is gone.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(base));
    platform::setSearchFolder(base + QStringLiteral("Store"));
    // Not in the current folder: the search folder's, whatever its case.
    EXPECT_EQ(platform::resolvePath(QStringLiteral("posinv.dbf")),
              base + QStringLiteral("Store/POSINV.DBF"));
    // Nowhere: as written, to be made in the current folder.
    EXPECT_EQ(platform::resolvePath(QStringLiteral("NEW.DBF")), QStringLiteral("NEW.DBF"));
    // A name with a folder is not looked for elsewhere.
    EXPECT_EQ(platform::resolvePath(QStringLiteral("Other\\POSINV.DBF")),
              QStringLiteral("Other/POSINV.DBF"));
    // One in the current folder comes first.
    QFile here(base + QStringLiteral("POSINV.DBF"));
    ASSERT_TRUE(here.open(QIODevice::WriteOnly));
    here.close();
    // Checks only that the search folder's file is not chosen, leaving open whether the answer is
    // relative or absolute.
    EXPECT_NE(platform::resolvePath(QStringLiteral("posinv.dbf")),
              base + QStringLiteral("Store/POSINV.DBF"));
    platform::setSearchFolder(QString());
    ASSERT_TRUE(QDir::setCurrent(current));
}

TEST_F(CaseFree, PrefersTheExactSpellingWhenSeveralMatch)
{
    // Store and store can exist side by side only where the file system tells case apart. Each
    // then matches either spelling when case is ignored, so the lookup must try the exact name
    // before settling for another match.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("store")));
    QFile other(base + QStringLiteral("store/posinv.dbf"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    EXPECT_EQ(platform::findFolder(base + QStringLiteral("store")), base + QStringLiteral("store"));
    EXPECT_EQ(platform::findFile(base + QStringLiteral("Store/POSINV.DBF")),
              base + QStringLiteral("Store/POSINV.DBF"));
}

} // namespace
