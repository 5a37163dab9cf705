// The settings-file class against hand-written files.
#include "common/globals.h"
#include "common/inifile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Each test gets its own temporary folder as SettingsFolder, so the station file that GETSTRING
// depends on is there, absent or damaged just as the test arranges it.
class IniFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test writes below a
        // folder that could not be made.
        ASSERT_TRUE(dir.isValid());
        resetProgramValues();
        // QTemporaryDir::path() ends without a slash. One is added because file names are put
        // straight after SettingsFolder. This assignment has to follow the reset, which could
        // otherwise undo it.
        SettingsFolder = dir.path() + u'/';
    }
    // SettingsFolder and DayFirstDates are globals that outlive the fixture. Without this reset a
    // test's folder or date order would carry over into the next test.
    void TearDown() override { resetProgramValues(); }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString stationFile() const { return path(QStringLiteral("Tolvane40.ini")); }

    // Opened without QIODevice::Text, so CRLF, bare LF and single Windows-1252 bytes reach the
    // disk exactly as given. Earlier content is dropped.
    static void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        // The assertion leaves this helper alone: the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    // A file that cannot be opened gives the same empty array as an empty file, so a test that
    // must tell them apart asks QFile::exists.
    static QByteArray readBytes(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // The destructor removes the folder with its content, after TearDown has run.
    QTemporaryDir dir;
};

// A file as another station or a person might leave it: mixed case, blanks
// around "=", a comment, an LF-only line, a duplicate section and key, a
// Windows-1252 letter and lines before the first section.
const QByteArray HandWritten = "loose=before any section\r\n"
                               "[STARTUP]\r\n"
                               "Last File = C:\\POS\\POSINV.DBF \r\n"
                               "; a comment=not a key\r\n"
                               "POS On Startup=TRUE\n"
                               "pos on startup=FALSE\r\n"
                               "\r\n"
                               "[Other]\r\n"
                               "Owner=Caf\xe9\r\n"
                               "\r\n"
                               "[startup]\r\n"
                               "Hidden=in the second copy\r\n";

TEST_F(IniFileTest, ReadsKeysCaseFreeWithTheFirstMatchWinning)
{
    writeBytes(stationFile(), HandWritten);
    INIFILESPEC ini(stationFile());
    const struct {
        const char *section;
        const char *key;
        QString expected;
    } cases[] = {
        {"STARTUP", "Last File", QStringLiteral("C:\\POS\\POSINV.DBF")},
        {"startup", "LAST FILE", QStringLiteral("C:\\POS\\POSINV.DBF")},
        {"STARTUP", "POS On Startup", QStringLiteral("TRUE")}, // the first of two
        {"STARTUP", "Hidden", QString()},                      // only in the later copy
        {"STARTUP", "; a comment", QString()},
        {"OTHER", "owner", QStringLiteral("Caf\u00e9")},
        {"STARTUP", "Missing", QString()},
        {"Missing", "Last File", QString()},
        {"", "loose", QString()},
    };
    // An expected QString() equals any empty string in Qt, so those rows accept a null and an
    // empty result alike.
    for (const auto &c : cases) {
        const QString value =
            ini.GETSTRING(QString::fromLatin1(c.section), QString::fromLatin1(c.key));
        EXPECT_EQ(value, c.expected) << c.section << " / " << c.key; // never a blank
    }
    // The later "[startup]" is not listed again, and the first copy's spelling is the one
    // reported.
    EXPECT_EQ(ini.GETSECTIONNAMES(), (QStringList{"STARTUP", "Other"}));
    // Where GETSTRING stops at the first match, GETSECTION gives both spellings of the repeated
    // key in file order. It leaves out the comment and the blank line, trims the values, and does
    // not go on into the second copy, so "Hidden" is missing here too.
    EXPECT_EQ(ini.GETSECTION(QStringLiteral("startup")),
              (IniPairs{{"Last File", "C:\\POS\\POSINV.DBF"},
                        {"POS On Startup", "TRUE"},
                        {"pos on startup", "FALSE"}}));
}

// GETSTRING depends on the station file being there even when the object works on another file.
// GETSECTION has no such condition, which is why it answers before the station file is written.
TEST_F(IniFileTest, GetStringAnswersOnlyWhileTheStationFileExists)
{
    const QString other = path(QStringLiteral("TOLVFTP.INI"));
    writeBytes(other, "[FTP]\r\nHost=ftp.example.com\r\n");
    INIFILESPEC ini(other);
    EXPECT_EQ(ini.GETSTRING(QStringLiteral("FTP"), QStringLiteral("Host")), QString());
    EXPECT_EQ(ini.GETSECTION(QStringLiteral("FTP")), (IniPairs{{"Host", "ftp.example.com"}}));

    // An empty station file is enough. The host still comes from TOLVFTP.INI, so the station
    // file's existence counts and not its content.
    writeBytes(stationFile(), "");
    EXPECT_EQ(ini.GETSTRING(QStringLiteral("FTP"), QStringLiteral("Host")),
              QStringLiteral("ftp.example.com"));
}

TEST_F(IniFileTest, LongValuesComeBackAsTheirFirst249Characters)
{
    // There is no station file yet; the write below creates it, and with that GETSTRING may
    // answer.
    INIFILESPEC ini(stationFile());
    // 300 characters, the last one different: finding the whole value in the file shows that its
    // end was written, while the 249 read back are all "x".
    const QString value = QString(299, u'x') + u'y';
    ASSERT_TRUE(ini.WRITESTRING(QStringLiteral("POS"), QStringLiteral("Long"), value));
    EXPECT_EQ(ini.GETSTRING(QStringLiteral("POS"), QStringLiteral("Long")), value.left(249));
    // The file keeps the whole value.
    EXPECT_TRUE(readBytes(stationFile()).contains(value.toLatin1()));
}

TEST_F(IniFileTest, WritesChangeOnlyTheirOwnLines)
{
    writeBytes(stationFile(), HandWritten);
    INIFILESPEC ini(stationFile());
    // The key matches case-free, the first of the two copies is changed, and the file's own
    // spelling "POS On Startup" stays. The rewritten line ends in CRLF although it ended in LF
    // before.
    EXPECT_TRUE(ini.WRITESTRING(QStringLiteral("startup"), QStringLiteral("pos on STARTUP"),
                                QStringLiteral("FALSE")));
    // A new key goes behind the last entry of its section and ahead of the blank line that parts
    // it from the next one. The accented letter is written as the single byte E8, not as UTF-8.
    EXPECT_TRUE(ini.WRITESTRING(QStringLiteral("other"), QStringLiteral("Added"),
                                QStringLiteral("cr\u00e8me")));
    // An unknown section is added at the end of the file, with a blank line before its header.
    EXPECT_TRUE(ini.WRITESTRING(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("1")));
    EXPECT_TRUE(ini.LFILEEXISTS());
    EXPECT_EQ(readBytes(stationFile()), QByteArray("loose=before any section\r\n"
                                                   "[STARTUP]\r\n"
                                                   "Last File = C:\\POS\\POSINV.DBF \r\n"
                                                   "; a comment=not a key\r\n"
                                                   "POS On Startup=FALSE\r\n"
                                                   "pos on startup=FALSE\r\n"
                                                   "\r\n"
                                                   "[Other]\r\n"
                                                   "Owner=Caf\xe9\r\n"
                                                   "Added=cr\xe8me\r\n"
                                                   "\r\n"
                                                   "[startup]\r\n"
                                                   "Hidden=in the second copy\r\n"
                                                   "\r\n"
                                                   "[New]\r\n"
                                                   "Key=1\r\n"));
}

TEST_F(IniFileTest, AMissingFileReadsEmptyAndIsCreatedByTheFirstWrite)
{
    // With the station file in place GETSTRING is free to answer, so the empty result below comes
    // from NEW.INI being missing.
    writeBytes(stationFile(), "");
    const QString file = path(QStringLiteral("NEW.INI"));
    INIFILESPEC ini(file);
    EXPECT_EQ(ini.GETSTRING(QStringLiteral("A"), QStringLiteral("b")), QString());
    EXPECT_EQ(ini.GETINT(QStringLiteral("A"), QStringLiteral("b")), 0);
    EXPECT_TRUE(ini.GETSECTIONNAMES().isEmpty());
    ini.DELETESECTION(QStringLiteral("A"));
    EXPECT_FALSE(QFile::exists(file)) << "removing from a missing file creates nothing";

    EXPECT_TRUE(ini.WRITESTRING(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")));
    EXPECT_EQ(readBytes(file), QByteArray("[A]\r\nb=c\r\n"));

    // A write creates the file but not the folders above it, so this one fails and LFILEEXISTS
    // turns false.
    INIFILESPEC nowhere(path(QStringLiteral("no/such/folder/X.INI")));
    EXPECT_FALSE(
        nowhere.WRITESTRING(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")));
    EXPECT_FALSE(nowhere.LFILEEXISTS());
}

TEST_F(IniFileTest, LineBreaksInAValueNeverBecomeLinesOfTheirOwn)
{
    INIFILESPEC ini(stationFile());
    // Written as it stands, this value would add a second section header and a "Last File" key to
    // the file.
    ASSERT_TRUE(ini.WRITESTRING(QStringLiteral("POS"), QStringLiteral("Note"),
                                QStringLiteral("one\r\n[STARTUP]\nLast File=X")));
    EXPECT_EQ(ini.GETSECTIONNAMES(), QStringList{"POS"});
    // Each break character becomes one blank: two for "\r\n", one for "\n".
    EXPECT_EQ(ini.GETSTRING(QStringLiteral("POS"), QStringLiteral("Note")),
              QStringLiteral("one  [STARTUP] Last File=X"));
}

TEST_F(IniFileTest, WriteSectionReplacesTheSectionWithTrimmedPairs)
{
    writeBytes(stationFile(), "[A]\r\nx=1\r\n; note\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    INIFILESPEC ini(stationFile());
    // "a" finds "[A]" and the header keeps its spelling. All old lines go, the comment included,
    // while the blank line before "[B]" stays. Keys and values lose their outer blanks.
    EXPECT_TRUE(ini.WRITESECTION(QStringLiteral("a"), {{"  key  ", "  value  "}, {"k2", "v2"}}));
    EXPECT_TRUE(ini.WRITESECTION(QStringLiteral("C"), {{"c", "3"}}));
    EXPECT_EQ(readBytes(stationFile()), QByteArray("[A]\r\nkey=value\r\nk2=v2\r\n\r\n"
                                                   "[B]\r\nz=3\r\n\r\n[C]\r\nc=3\r\n"));
    // An empty list clears the section but leaves its header, so the name is still listed.
    // WRITEARRAY with an empty array removes the header as well.
    EXPECT_TRUE(ini.WRITESECTION(QStringLiteral("B"), {}));
    EXPECT_EQ(ini.GETSECTIONNAMES(), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(ini.GETSECTION(QStringLiteral("B")).isEmpty());
}

TEST_F(IniFileTest, DeletesRemoveTheKeyOrEveryCopyOfTheSection)
{
    writeBytes(stationFile(), "[A]\r\nx=1\r\nX=2\r\ny=3\r\n[B]\r\nz=4\r\n[a]\r\nw=5\r\n");
    INIFILESPEC ini(stationFile());
    // Removes "x=1" and "X=2" alike: a delete takes every spelling of the key in the section,
    // where a write changes the first match.
    ini.DELETEENTRY(QStringLiteral("a"), QStringLiteral("x"));
    EXPECT_EQ(ini.GETSECTION(QStringLiteral("A")), (IniPairs{{"y", "3"}}));
    // Takes "[A]" and the later "[a]", although GETSECTION reads no further than the first copy.
    ini.DELETESECTION(QStringLiteral("A"));
    EXPECT_EQ(readBytes(stationFile()), QByteArray("[B]\r\nz=4\r\n"));
    EXPECT_TRUE(ini.LFILEEXISTS());
}

TEST_F(IniFileTest, ConstructionNamesTheFile)
{
    // An extension other than exactly ".INI" becomes ".INI".
    INIFILESPEC text(path(QStringLiteral("ftp.txt")));
    EXPECT_EQ(text.FULLPATH(), path(QStringLiteral("ftp.INI")));
    EXPECT_EQ(text.PATH(), dir.path() + u'/');
    // The name comes without folder and extension; PATH keeps its closing slash.
    EXPECT_EQ(text.FILENAME(), QStringLiteral("ftp"));

    // A bare name with ".INI" is the station settings file.
    INIFILESPEC bare(QStringLiteral("ANY.INI"));
    EXPECT_EQ(bare.FULLPATH(), stationFile());

    // Lower-case ".ini" gets ".INI" and still works on the file as spelled.
    writeBytes(stationFile(), "[POS]\r\nStation=002\r\n");
    INIFILESPEC lower(stationFile());
    EXPECT_EQ(lower.EXTENSION(), QStringLiteral(".INI"));
    EXPECT_EQ(lower.GETSTRING(QStringLiteral("POS"), QStringLiteral("Station")),
              QStringLiteral("002"));
    EXPECT_TRUE(
        lower.WRITESTRING(QStringLiteral("POS"), QStringLiteral("Station"), QStringLiteral("003")));
    // One file under its old spelling: the write went into "Tolvane40.ini" instead of creating
    // "Tolvane40.INI" beside it. Constructing the object for "ftp.INI" created no file either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Tolvane40.ini"});
    // This object was made before the file existed and still sees the new value, so reads go by
    // the file's present content.
    EXPECT_EQ(bare.GETSTRING(QStringLiteral("POS"), QStringLiteral("Station")),
              QStringLiteral("003"));
}

// Reading skips leading blanks, accepts a minus sign and stops at the first character that is no
// digit; without digits the result is 0. Too large a number wraps at 32 bits: 4294967297 is
// 4294967296 + 1 and gives 1.
TEST_F(IniFileTest, GetIntReadsLeadingDigits)
{
    writeBytes(stationFile(),
               "[N]\r\na=42\r\nb=-5\r\nc=12abc\r\nd=abc\r\ne=\r\nf= 7 \r\ng=4294967297\r\n");
    INIFILESPEC ini(stationFile());
    const struct {
        const char *key;
        int expected;
    } cases[] = {{"a", 42}, {"b", -5}, {"c", 12}, {"d", 0},
                 {"e", 0},  {"f", 7},  {"g", 1},  {"missing", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ini.GETINT(QStringLiteral("N"), QString::fromLatin1(c.key)), c.expected) << c.key;
    // 4000000000 is above the largest signed 32-bit value, 2147483647, and must still be written
    // without a minus sign.
    EXPECT_TRUE(ini.WRITEINT(QStringLiteral("N"), QStringLiteral("h"), 4000000000u));
    EXPECT_TRUE(readBytes(stationFile()).contains("h=4000000000\r\n"));
}

// A name takes 11 characters with its separator, so 22 names fill 242 of the 248 and leave 6 for
// "Section022". The cut piece is returned like a whole name, with no sign that names are missing.
TEST_F(IniFileTest, SectionNamesAreCutToTheirBuffer)
{
    QByteArray text;
    QStringList names;
    for (int i = 0; i < 30; ++i) { // 30 names of 10 characters: 330 with separators
        const QString name = QStringLiteral("Section%1").arg(i, 3, 10, QChar(u'0'));
        names.append(name);
        text += "[" + name.toLatin1() + "]\r\n";
    }
    writeBytes(stationFile(), text);
    INIFILESPEC ini(stationFile());
    // 248 characters come back: 22 whole names and 6 characters of the 23rd.
    EXPECT_EQ(ini.GETSECTIONNAMES(), names.mid(0, 22) + QStringList{QStringLiteral("Sectio")});
}

TEST_F(IniFileTest, ArraysRoundTripThroughTheirSection)
{
    writeBytes(stationFile(), "[Keep]\r\nk=v\r\n[ARR]\r\nold=gone\r\n");
    INIFILESPEC ini(stationFile());
    const QVariantList array{QStringLiteral("  text"), 5, true,
                             QVariantList{QStringLiteral("inner")}};
    // Replaces the whole section, so the "old" key disappears while "[Keep]" is left alone.
    EXPECT_TRUE(ini.WRITEARRAY(QStringLiteral("ARR"), array));
    // A key is the element's path of positions counted from 1, and a value is a type letter, two
    // blanks and the text. A nested array has a marker line of its own, ".4", followed by its
    // elements from ".4.1" on.
    EXPECT_EQ(ini.GETSECTION(QStringLiteral("ARR")), (IniPairs{{".1", "C  text"},
                                                               {".2", "N  5"},
                                                               {".3", "L  .T."},
                                                               {".4", "A  Array"},
                                                               {".4.1", "C  inner"}}));
    QVariantList expected = array;
    // Leading blanks of a text are lost in the file, so the array read back differs from the
    // written one in this element.
    expected[0] = QStringLiteral("text");
    EXPECT_EQ(ini.GETARRAY(QStringLiteral("ARR")), expected);
    EXPECT_EQ(ini.GETSTRING(QStringLiteral("Keep"), QStringLiteral("k")), QStringLiteral("v"));

    // An empty array leaves no section behind, not even the header.
    EXPECT_TRUE(ini.WRITEARRAY(QStringLiteral("ARR"), {}));
    EXPECT_EQ(ini.GETSECTIONNAMES(), QStringList{"Keep"});
}

TEST_F(IniFileTest, ArrayElementsKeepTheirTypes)
{
    INIFILESPEC ini(stationFile());
    for (const bool dayFirst : {false, true}) {
        DayFirstDates = dayFirst;
        // The nested part takes the keys ".6", ".6.1", ".6.1.1" and ".6.2". The 1 and "after"
        // behind it show that reading climbs back out of each level. The empty date has to survive
        // as a date.
        const QVariantList array{QDate(2024, 3, 7),
                                 QDate(),
                                 2.5,
                                 -12,
                                 false,
                                 QVariantList{QVariantList{QStringLiteral("deep")}, 1},
                                 QStringLiteral("after")};
        ASSERT_TRUE(ini.WRITEARRAY(QStringLiteral("T"), array));
        EXPECT_EQ(ini.GETSECTION(QStringLiteral("T")).at(0).second,
                  dayFirst ? QStringLiteral("D  07/03/2024") : QStringLiteral("D  03/07/2024"));
        // Both texts must come back as 7 March, so reading has to follow the same DayFirstDates as
        // writing. QVariant compares numbers by value, whichever numeric type they come back as.
        EXPECT_EQ(ini.GETARRAY(QStringLiteral("T")), array) << "day first " << dayFirst;
    }
}

TEST_F(IniFileTest, ArrayLevelsFollowTheKeysNotTheirPrefixes)
{
    // ".123" is the 123rd element of the top level even though it starts with
    // ".1", the key of a nested array.
    writeBytes(stationFile(), "[A]\r\n.1=A  Array\r\n.1.1=C  x\r\n.123=C  y\r\n.2=Q  ?\r\n");
    INIFILESPEC ini(stationFile());
    // Elements are added in file order: ".123" becomes the second element and no gap is filled. An
    // unknown type letter gives a text naming that letter instead of dropping the element.
    EXPECT_EQ(ini.GETARRAY(QStringLiteral("A")),
              (QVariantList{QVariantList{QStringLiteral("x")}, QStringLiteral("y"),
                            QStringLiteral("Unknown of type Q")}));
}

TEST_F(IniFileTest, AFailedWriteStopsTheOtherReadsUntilAWriteSucceeds)
{
    writeBytes(stationFile(), "[A]\r\nx=1\r\n");
    // Leaves the file readable but not writable. This needs an account bound by file permissions;
    // root could write all the same.
    QFile::setPermissions(stationFile(), QFile::ReadOwner | QFile::ReadUser);
    INIFILESPEC ini(stationFile());
    EXPECT_FALSE(ini.WRITESTRING(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2")));
    // The failed write clears this flag, although the file is there and readable. The section,
    // name and number reads below answer as for a missing file because of it.
    EXPECT_FALSE(ini.LFILEEXISTS());
    EXPECT_TRUE(ini.GETSECTION(QStringLiteral("A")).isEmpty());
    EXPECT_TRUE(ini.GETSECTIONNAMES().isEmpty());
    EXPECT_EQ(ini.GETINT(QStringLiteral("A"), QStringLiteral("x")), 0);
    // GETSTRING goes by the station file's existence instead of the flag, so it still finds the
    // old value.
    EXPECT_EQ(ini.GETSTRING(QStringLiteral("A"), QStringLiteral("x")), QStringLiteral("1"));

    // Making the file writable again does not lift the block by itself; the delete that follows
    // still does nothing.
    QFile::setPermissions(stationFile(), QFile::ReadOwner | QFile::WriteOwner);
    ini.DELETESECTION(QStringLiteral("A"));
    EXPECT_EQ(readBytes(stationFile()), QByteArray("[A]\r\nx=1\r\n")) << "deletes wait too";
    // A write is tried whatever the flag says, and its success lets the other calls work again.
    EXPECT_TRUE(ini.WRITESTRING(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2")));
    EXPECT_EQ(ini.GETINT(QStringLiteral("A"), QStringLiteral("x")), 2);
}

} // namespace
