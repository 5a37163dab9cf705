// The table header check: a sound table passes; each kind of header damage,
// made by editing bytes of a sound file, gives its own texts.
#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/temp_files.h"
#include "tables/validateheader.h"
#include "xbase/dbf.h"

namespace
{

// Header 32 + 5 descriptors * 32 + terminator = 193 bytes; records of 38.
const std::vector<xbase::FieldDef> kFields = {
    {"NAME", 'C', 10, 0}, {"PRICE", 'N', 8, 2},  {"SOLD", 'D', 8, 0},
    {"TAXED", 'L', 1, 0}, {"NOTES", 'M', 10, 0},
};

// Offset of byte `at` of field descriptor n (1-based).
size_t descriptor(int n, size_t at)
{
    // The 32-byte file header takes the place of a descriptor 0, so n counts from 1. The length
    // byte of the second field is descriptor(2, 16) = 80. Within a descriptor, byte 11 is the
    // type, 16 the length and 17 the decimals.
    return 32 * size_t(n) + at;
}

// Builds a fresh sound ITEMS table with its memo file in a temporary folder for each test. The
// tests then damage the files on disk and compare the whole list of texts, so an extra or missing
// fault fails as well.
class ValidateHeaderTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_validateheader"};
    std::string dbf() const { return tmp.file("ITEMS.DBF"); }
    std::string fpt() const { return tmp.file("ITEMS.FPT"); }
    // The path without extension, as the missing memo file texts need it: the check appends .FPT
    // or .DBT according to the version byte.
    QString stem() const { return QString::fromStdString(tmp.file("ITEMS")); }

    void SetUp() override
    {
        ASSERT_FALSE(tmp.path().empty());
        // The M field in kFields gives the table an ITEMS.FPT beside the DBF; without it even the
        // sound table would report a missing file.
        ASSERT_TRUE(xbase::Table::create(dbf(), kFields).ok());
        xbase::Table t;
        ASSERT_TRUE(t.open(dbf(), {true, false}).ok());
        // Two records make the size that the damage cases rely on: 193 + 2 * 38 + 1 end-of-file
        // byte = 270.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(t.appendBlank().ok());
            ASSERT_TRUE(t.putText(0, "WIDGET").ok());
            ASSERT_TRUE(t.commit().ok());
        }
        // Closed before any test runs, since the tests read and rewrite the files by path.
        ASSERT_TRUE(t.close().ok());
    }
    QStringList check() const { return VALIDATEHEADER(QString::fromStdString(dbf())); }
};

TEST_F(ValidateHeaderTest, SoundTableHasNoFaults)
{
    EXPECT_EQ(check(), QStringList());
}

TEST_F(ValidateHeaderTest, MissingArgumentOrFile)
{
    EXPECT_EQ(VALIDATEHEADER(QString()), QStringList{"No DBF Passed"});
    EXPECT_EQ(VALIDATEHEADER(QString::fromStdString(tmp.file("NOSUCH.DBF"))),
              QStringList{"DBF Not Found"});
}

TEST_F(ValidateHeaderTest, PathIsFoundWhateverItsCase)
{
    // The table was created as ITEMS.DBF, so on a case-sensitive file system the lookup has to
    // match the name without regard to case.
    EXPECT_EQ(VALIDATEHEADER(QString::fromStdString(tmp.file("items.dbf"))), QStringList());
}

struct DamageCase {
    const char *what;
    // Takes the bytes by reference, so that a case can change the length of the file as well as
    // its contents.
    std::function<void(std::string &bytes)> damage;
    // Removes the FPT before the check. Version F5 then reports it missing and version 03 reports
    // nothing, while version 83 asks for a DBT even with the FPT in place.
    bool removeMemo;
    // "@" stands for the table's path without its extension.
    QStringList expected;
};

TEST_F(ValidateHeaderTest, EachDamageGivesItsTexts)
{
    // Ends the second text of the faults that come as a pair. Zero length and unknown type give a
    // single text without it.
    const QString crlf = QStringLiteral("\r\n");
    const std::vector<DamageCase> cases = {
        {"end-of-file byte missing",
         [](std::string &b) { b.pop_back(); },
         false,
         {"File length error - header size:270 actual size:269"}},
        {"extra byte at the end",
         [](std::string &b) { b.push_back('\x1A'); },
         false,
         {"File length error - header size:270 actual size:271"}},
        {"wrong terminator",
         [](std::string &b) { b[192] = 0x0A; },
         false,
         {"Header terminator not 0Dh Value:0A"}},
        {"bad date",
         [](std::string &b) {
             // The year is stored as an offset from 1900: 1900 + 117 = 2017.
             b[1] = char(117);
             b[2] = 13;
             b[3] = 5;
         },
         false,
         {"Invalid last update Value:2017 13 5"}},
        {"thirtieth of February",
         [](std::string &b) {
             // 2024 is a leap year, so February has 29 days and the 30th is still invalid.
             b[1] = char(124);
             b[2] = 2;
             b[3] = 30;
         },
         false,
         {"Invalid last update Value:2024 2 30"}},
        {"no fields (header length 32)",
         [](std::string &b) {
             // The header length is stored low byte first in bytes 8 and 9. With 32 the expected
             // size falls to 32 + 2 * 38 + 1 = 109, and the byte taken for the terminator is the
             // one at offset 32, the N (4E) of NAME.
             b[8] = 32;
             b[9] = 0;
         },
         false,
         {"File length error - header size:109 actual size:270",
          "Header terminator not 0Dh Value:4E",
          "Invalid FIELD count (must be between 1 and 1024) Value:0"}},
        {"length 0",
         [](std::string &b) { b[descriptor(1, 16)] = 0; },
         false,
         {"Field error -  invalid length Field must have length > 0 "
          "Field No: 1 Name: NAME Type: C Length: 0 Dec: 0"}},
        {"logical of length 2",
         [](std::string &b) { b[descriptor(4, 16)] = 2; },
         false,
         {"Field error -  invalid length LOGIC must be length 1",
          "Field No: 4 Name: TAXED Type: L Length: 2 Dec: 0" + crlf}},
        {"date of length 7",
         [](std::string &b) { b[descriptor(3, 16)] = 7; },
         false,
         {"Field error - invalid length - DATE must be length 8",
          "Field No: 3 Name: SOLD Type: D Length: 7 Dec: 0" + crlf}},
        {"memo of length 266 (16-bit length)",
         [](std::string &b) { b[descriptor(5, 17)] = 1; },
         false,
         {"Field error - invalid length - MEMO must be length 10",
          "Field No: 5 Name: NOTES Type: M Length: 266 Dec: 0" + crlf}},
        {"OLE of length 4",
         [](std::string &b) {
             // Retypes the memo field, so the length rule of type O applies instead of that of M.
             b[descriptor(5, 11)] = 'O';
             b[descriptor(5, 16)] = 4;
         },
         false,
         {"Field error - invalid length  - OLE must be length 10",
          "Field No: 5 Name: NOTES Type: O Length: 4 Dec: 0" + crlf}},
        {"numeric of length 20",
         [](std::string &b) { b[descriptor(2, 16)] = 20; },
         false,
         {"Field error - invalid length - NUMERIC must have length not greater than 19",
          "Field No: 2 Name: PRICE Type: N Length: 20 Dec: 2" + crlf}},
        {"float with more decimals than length",
         [](std::string &b) {
             // For F, byte 17 counts decimals: 9 exceeds the length of 8. For M the same byte is
             // the high half of the length, so a 1 there gives 256 + 10 = 266.
             b[descriptor(2, 11)] = 'F';
             b[descriptor(2, 17)] = 9;
         },
         false,
         {"Field error - invalid decimals - DECIMALS must not be greater than FIELD length",
          "Field No: 2 Name: PRICE Type: F Length: 8 Dec: 9" + crlf}},
        {"unknown type",
         [](std::string &b) { b[descriptor(1, 11)] = 'X'; },
         false,
         {"Field error - invalid Data Type Field No: 1 Name: NAME Type: X Length: 10 Dec: 0"}},
        {"version F5 without FPT", [](std::string &) {}, true, {"Missing file:@.FPT"}},
        {"version 83 without DBT",
         [](std::string &b) { b[0] = char(0x83); },
         false,
         {"Missing file:@.DBT"}},
        {"version 03 expects no memo", [](std::string &b) { b[0] = 0x03; }, true, {}},
        {"faults listed in check order",
         [](std::string &b) {
             // Five faults at once. The expected texts fix their order: memo file, date, file
             // length, terminator, then fields.
             b[1] = char(117);
             b[2] = 4;
             b[3] = 31;
             b[192] = ' ';
             b[descriptor(1, 11)] = 'X';
             b.pop_back();
         },
         true,
         {"Missing file:@.FPT", "Invalid last update Value:2017 4 31",
          "File length error - header size:270 actual size:269",
          "Header terminator not 0Dh Value:20",
          "Field error - invalid Data Type Field No: 1 Name: NAME Type: X Length: 10 Dec: 0"}},
    };
    const std::string sound = testsupport::readAll(dbf());
    const std::string soundMemo = testsupport::readAll(fpt());
    // Stops here if the layout has changed, because the offsets and sizes written into the cases
    // would no longer fit.
    ASSERT_EQ(sound.size(), 270u);
    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy, so damage doesn't add up; the memo file is likewise
        // written back after a case that removed it.
        std::string bytes = sound;
        c.damage(bytes);
        testsupport::writeAll(dbf(), bytes);
        if (c.removeMemo)
            std::filesystem::remove(fpt());
        else
            testsupport::writeAll(fpt(), soundMemo);
        QStringList expected;
        // The temporary folder is known only at run time, so the path is filled in here. The copy
        // is needed because replace() changes the string in place and the cases are const.
        for (const QString &e : c.expected)
            expected << QString(e).replace(QLatin1Char('@'), stem());
        EXPECT_EQ(check(), expected);
    }
}

TEST_F(ValidateHeaderTest, OpenHandleIsReadAndLeftOpen)
{
    // With the memo file gone, the check has to name its path, which shows that it finds the
    // table's name from the descriptor alone.
    std::filesystem::remove(fpt());
    const int fd = ::open(dbf().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // An offset other than 0 shows whether the check puts the position back: had it merely rewound
    // the file, the later lseek would give 0 instead of 7.
    ASSERT_EQ(::lseek(fd, 7, SEEK_SET), 7);
    // The memo file is looked for beside the open file.
    EXPECT_EQ(VALIDATEHEADER(fd), QStringList{"Missing file:" + stem() + ".FPT"});
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 7);
    char byte = 0;
    EXPECT_EQ(::read(fd, &byte, 1), 1); // still open
    ::close(fd);
}

} // namespace
