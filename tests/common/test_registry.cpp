// The registry classes over the program's own registry store.
#include "common/registry.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Ends in a backslash so that a program name can be appended directly. The leading one is trimmed
// when the full subkey is built.
const QString AppPaths =
    QStringLiteral("\\Software\\MIcrosoft\\Windows\\CurrentVersion\\App Paths\\");

// Gives each test a store of its own: gtest constructs a new fixture, and so a new temporary
// folder, for every test.
class RegistryTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Has to run before a QSettings object is created, as setPath does not affect existing
        // ones. It sends the user's INI files to the temporary folder, so the tests do not touch
        // the real store.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }

    // Puts a value into the store as another program would have left it.
    void storeRaw(const QString &key, const QString &stored)
    {
        // Format, scope and both names must match what the registry classes open, or the value
        // would land in a file they do not read. Keys are written as root/subkey/value.
        QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tolvane"),
                        QStringLiteral("Registry"));
        store.setValue(key, stored);
        store.sync();
    }

    QTemporaryDir dir;
};

TEST(RegistrySubkeyTest, SubkeysAreTrimmedAndJoinedWithOneBackslash)
{
    CLASS_REGISTRY registry;
    EXPECT_EQ(registry.WORKING_SUBKEY(QStringLiteral("  \\Software\\Tolvane\\\\  ")),
              QStringLiteral("Software\\Tolvane"));
    // A lone backslash is kept as the working subkey, although the same text passed as a subkey
    // below adds nothing.
    EXPECT_EQ(registry.WORKING_SUBKEY(QStringLiteral("\\")), QStringLiteral("\\"));

    const struct {
        const char *working;
        const char *subkey;
        const char *expected;
    } cases[] = {
        {"Software", "\\", "Software"},
        {"Software", "", "Software"},
        {"Software", "\\\\Tolvane\\", "Software\\Tolvane"},
        {"", " \\Tolvane\\Grid ", "Tolvane\\Grid"},
        {"", "\\", ""},
    };
    for (const auto &c : cases) {
        // Set again for every row, including to empty, so no row depends on the one before.
        registry.WORKING_SUBKEY(QString::fromLatin1(c.working));
        EXPECT_EQ(registry.BUILD_FULL_SUBKEY(QString::fromLatin1(c.subkey)),
                  QString::fromLatin1(c.expected))
            << c.working << " + " << c.subkey;
    }
}

TEST(RegistryRootTest, OnlyPredefinedRootsAreTakenAndSubclassesKeepTheirs)
{
    CLASS_REGISTRY registry;
    EXPECT_EQ(registry.HKEY(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(registry.HKEY(HKEY_USERS), HKEY_USERS);
    // A root that Windows predefines but this class does not take falls back to
    // HKEY_LOCAL_MACHINE.
    EXPECT_EQ(registry.HKEY(HKEY_PERFORMANCE_DATA), HKEY_LOCAL_MACHINE);
    // Moves the root away from the default first, so that the next line shows a fallback to
    // HKEY_LOCAL_MACHINE and not merely an unchanged root.
    registry.HKEY(HKEY_CURRENT_USER);
    EXPECT_EQ(registry.HKEY(0x1234u), HKEY_LOCAL_MACHINE);

    CLASS_HKCU user;
    // Called through the base class, so the subclass must keep its root even for code that knows
    // only CLASS_REGISTRY.
    CLASS_REGISTRY &base = user;
    EXPECT_EQ(base.HKEY(HKEY_LOCAL_MACHINE), HKEY_CURRENT_USER);
    EXPECT_EQ(CLASS_HKCR().HKEY(), HKEY_CLASSES_ROOT);
    EXPECT_EQ(CLASS_HKLM().HKEY(), HKEY_LOCAL_MACHINE);
}

TEST_F(RegistryTest, ValuesRoundTripWithNamesMatchedCaseFree)
{
    CLASS_HKCU registry;
    registry.WORKING_SUBKEY(QStringLiteral("Software\\Tolvane"));
    EXPECT_EQ(registry.WRITESTRING(QStringLiteral("TV30 DataColumn properties"),
                                   QStringLiteral("Grid1"), QStringLiteral("10,20,30  ")),
              ERROR_SUCCESS);
    EXPECT_EQ(registry.WRITEINT(QStringLiteral("tv30 datacolumn PROPERTIES"),
                                QStringLiteral("Width"), -7),
              ERROR_SUCCESS);
    // Both names differ in case from the first write, yet this must replace Grid1 and not add a
    // second value.
    EXPECT_EQ(registry.WRITESTRING(QStringLiteral("TV30 Datacolumn properties"),
                                   QStringLiteral("GRID1"), QStringLiteral("1,2")),
              ERROR_SUCCESS);

    // A second object with no working subkey reads by full path, which shows that the values live
    // in the store and not in the writing object.
    CLASS_HKCU reader;
    EXPECT_EQ(reader.GETSTRING(QStringLiteral("SOFTWARE\\tolvane\\TV30 DATACOLUMN PROPERTIES"),
                               QStringLiteral("grid1")),
              QStringLiteral("1,2"));
    EXPECT_EQ(reader.GETINT(QStringLiteral("software\\tolvane\\tv30 datacolumn properties"),
                            QStringLiteral("width")),
              -7);
    EXPECT_EQ(reader.LASTERROR(), ERROR_SUCCESS);
    // Three spellings were used for one key; it is listed once, in the spelling that created it.
    EXPECT_EQ(reader.GET_SUBKEY_VALUENAMES(QStringLiteral("Software\\Tolvane")),
              QStringList{"TV30 DataColumn properties"});

    // Roots are apart.
    CLASS_HKLM machine;
    EXPECT_EQ(machine.GETSTRING(QStringLiteral("Software\\Tolvane\\TV30 DataColumn properties"),
                                QStringLiteral("Grid1")),
              QString());
    EXPECT_EQ(machine.LASTERROR(), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ReadsTakeOnlyTheirOwnTypeAndSize)
{
    CLASS_HKCU registry;
    registry.WRITESTRING(QStringLiteral("K"), QStringLiteral("Text"), QStringLiteral("12"));
    registry.WRITEINT(QStringLiteral("K"), QStringLiteral("Number"), 12);
    // Stored text carries its type as a prefix, such as sz: or expand_sz:. Text without one, as in
    // Plain below, is read as a string.
    storeRaw(QStringLiteral("HKEY_CURRENT_USER/K/Expand"), QStringLiteral("expand_sz:%TEMP%"));
    storeRaw(QStringLiteral("HKEY_CURRENT_USER/K/Huge"),
             QStringLiteral("sz:") + QString(2048, u'h'));
    storeRaw(QStringLiteral("HKEY_CURRENT_USER/K/Plain"), QStringLiteral("left by hand"));

    // A wrong type is not converted: the text 12 read as a number gives 0, and the number 12 read
    // as text gives an empty string, both with ERROR_SUCCESS. Success therefore does not prove
    // that a value of the wanted type was there. The longer texts give GETINT ERROR_MORE_DATA
    // instead.
    const struct {
        const char *value;
        QString text;
        qint32 textStatus;
        qint32 number;
        qint32 numberStatus;
    } cases[] = {
        {"Text", QStringLiteral("12"), ERROR_SUCCESS, 0, ERROR_SUCCESS},
        {"Number", QString(), ERROR_SUCCESS, 12, ERROR_SUCCESS},
        {"Expand", QString(), ERROR_SUCCESS, 0, ERROR_MORE_DATA},
        {"Huge", QString(), ERROR_MORE_DATA, 0, ERROR_MORE_DATA},
        {"Plain", QStringLiteral("left by hand"), ERROR_SUCCESS, 0, ERROR_MORE_DATA},
        {"Missing", QString(), ERROR_FILE_NOT_FOUND, 0, ERROR_FILE_NOT_FOUND},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.value);
        EXPECT_EQ(registry.GETSTRING(QStringLiteral("K"), name), c.text) << c.value;
        // Must be read before GETINT runs, since each call sets the status anew.
        EXPECT_EQ(registry.LASTERROR(), c.textStatus) << c.value;
        EXPECT_EQ(registry.GETINT(QStringLiteral("K"), name), c.number) << c.value;
        EXPECT_EQ(registry.LASTERROR(), c.numberStatus) << c.value;
    }
    // A missing key reports the same status as a missing value in an existing key.
    EXPECT_EQ(registry.GETSTRING(QStringLiteral("No\\Such\\Key"), QStringLiteral("Text")),
              QString());
    EXPECT_EQ(registry.LASTERROR(), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, LongTextsAreCutTo2046Characters)
{
    CLASS_HKLM registry;
    // 3000 characters, with the change from a to b exactly at the limit, so a cut one place off
    // would show. The cut happens on writing: an overlong value already in the store, like Huge
    // above, fails to read.
    const QString text = QString(2046, u'a') + QString(954, u'b');
    EXPECT_EQ(registry.WRITESTRING(QStringLiteral("Long"), QStringLiteral("V"), text),
              ERROR_SUCCESS);
    EXPECT_EQ(registry.GETSTRING(QStringLiteral("Long"), QStringLiteral("V")), text.left(2046));
    // The unnamed value and names with store separators are values like any other.
    registry.WRITESTRING(QStringLiteral("Long"), QString(), QStringLiteral("default"));
    // The slash separates groups in QSettings keys, so such a name has to be escaped on its way
    // into the store. The literal %2F must not come back as a slash.
    registry.WRITESTRING(QStringLiteral("Long"), QStringLiteral("a/b%2F@"), QStringLiteral("odd"));
    EXPECT_EQ(registry.GETSTRING(QStringLiteral("Long"), QString()), QStringLiteral("default"));
    EXPECT_EQ(registry.GETSTRING(QStringLiteral("long"), QStringLiteral("A/B%2f@")),
              QStringLiteral("odd"));
}

TEST_F(RegistryTest, KeysAreCreatedListedAndDeleted)
{
    CLASS_HKCU registry;
    registry.WORKING_SUBKEY(QStringLiteral("Software\\Tolvane"));
    EXPECT_EQ(registry.CREATEKEY(QStringLiteral("Empty")), ERROR_SUCCESS);
    // Creates the missing parent beta along with Child.
    EXPECT_EQ(registry.CREATESUBKEY(QStringLiteral("beta\\Child")), ERROR_SUCCESS);
    registry.WRITESTRING(QStringLiteral("Alpha"), QStringLiteral("v"), QStringLiteral("1"));

    // The order ignores case; sorting by character code would put beta last.
    EXPECT_EQ(registry.GET_SUBKEY_VALUENAMES(QString()), (QStringList{"Alpha", "beta", "Empty"}));
    EXPECT_EQ(registry.LASTERROR(), ERROR_SUCCESS);
    // An empty key and a missing one both give an empty list; only LASTERROR tells them apart.
    EXPECT_TRUE(registry.GET_SUBKEY_VALUENAMES(QStringLiteral("Empty")).isEmpty());
    EXPECT_EQ(registry.LASTERROR(), ERROR_SUCCESS);
    EXPECT_TRUE(registry.GET_SUBKEY_VALUENAMES(QStringLiteral("Missing")).isEmpty());
    EXPECT_EQ(registry.LASTERROR(), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(registry.DELETEVALUE(QStringLiteral("ALPHA"), QStringLiteral("V")), ERROR_SUCCESS);
    EXPECT_EQ(registry.DELETEVALUENAME(QStringLiteral("Alpha"), QStringLiteral("v")),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.GET_SUBKEY_VALUENAMES(QString()).size(), 3) << "the emptied key stays";

    // A key with a key below it is refused, so deleting a tree has to start from the innermost
    // key.
    EXPECT_EQ(registry.DELETESUBKEY(QStringLiteral("Beta")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(registry.DELETESUBKEY(QStringLiteral("Beta\\child")), ERROR_SUCCESS);
    EXPECT_EQ(registry.DELETESUBKEY(QStringLiteral("Beta")), ERROR_SUCCESS);
    EXPECT_EQ(registry.DELETESUBKEY(QStringLiteral("Beta")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.GET_SUBKEY_VALUENAMES(QString()), (QStringList{"Alpha", "Empty"}));
    EXPECT_EQ(registry.FLUSH(), ERROR_SUCCESS);
}

TEST_F(RegistryTest, AppPathsOfTheViewersAnswerFromPath)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    for (const char *program : {"evince", "gnumeric"}) {
        QFile file(bin.filePath(QString::fromLatin1(program)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // A search for a program takes only executable files, so without this permission the empty
        // scripts would not be found.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    // Replaces PATH entirely, so that viewers installed on the machine cannot influence the
    // answers. The ASSERT checks stand before this line because an early return after it would
    // leave PATH changed for later tests.
    qputenv("PATH", bin.path().toLocal8Bit());

    CLASS_HKLM registry;
    const QString folder = bin.path() + u'/';
    // Path gives the program's folder with a closing slash, while the unnamed value asked for
    // below gives the full file name.
    EXPECT_EQ(registry.GETSTRING(AppPaths + QStringLiteral("AcroRd32.exe"), QStringLiteral("Path")),
              folder);
    EXPECT_EQ(registry.LASTERROR(), ERROR_SUCCESS);
    EXPECT_EQ(registry.GETSTRING(AppPaths + QStringLiteral("acrord64.EXE"), QStringLiteral("PATH")),
              folder);
    EXPECT_EQ(registry.GETSTRING(AppPaths + QStringLiteral("Excel.exe"), QString()),
              bin.filePath(QStringLiteral("gnumeric")));
    EXPECT_EQ(registry.GETSTRING(AppPaths + QStringLiteral("Word.exe"), QStringLiteral("Path")),
              QString());
    EXPECT_EQ(registry.LASTERROR(), ERROR_FILE_NOT_FOUND);

    // A value the store holds comes first.
    registry.WRITESTRING(AppPaths + QStringLiteral("Excel.exe"), QStringLiteral("Path"),
                         QStringLiteral("/opt/office/"));
    EXPECT_EQ(registry.GETSTRING(AppPaths + QStringLiteral("EXCEL.EXE"), QStringLiteral("Path")),
              QStringLiteral("/opt/office/"));

    // With nothing to find on PATH the answer is computed afresh, and the viewer found earlier is
    // not remembered.
    qputenv("PATH", QByteArray());
    EXPECT_EQ(registry.GETSTRING(AppPaths + QStringLiteral("AcroRd32.exe"), QStringLiteral("Path")),
              QString());
    EXPECT_EQ(registry.LASTERROR(), ERROR_FILE_NOT_FOUND);
    qputenv("PATH", oldPath);
}

} // namespace
