/*
 * Runs Table against real files in a folder made for the test. The tests create a table, change it
 * through the current record and read it back through the typed getters, the raw field text, a
 * second opener or the bytes of the file. A change waits in the record's buffer until a commit, a
 * close, an append or a move to another record writes it, so the order of these calls decides what
 * the file holds at a given line. RecordingHandler hooks into that cycle to show when a change and
 * a write are announced. The last two tests set flags directly in the file, which takes the file
 * lock when the table is shared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manual_engine_clock.h"
#include "support/temp_files.h"
#include "xbase/dbf.h"

using namespace xbase;
using testsupport::readAll;
using testsupport::writeAll;

namespace
{

// The cast keeps bytes from 0x80 up from turning negative where char is signed; the type byte 0xF5
// of a memo table would otherwise not compare equal to 0xF5u.
unsigned byteAt(const std::string &bytes, size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

// Puts the number together byte by byte, lowest first, so the result does not depend on the byte
// order of the machine: 01 02 00 00 gives 1 + 2 * 256 = 513.
uint32_t le32At(const std::string &bytes, size_t at)
{
    return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8 | byteAt(bytes, at + 2) << 16 |
           byteAt(bytes, at + 3) << 24;
}

// Text that fills a field and differs at every position, so that a field
// read from the wrong offset or with the wrong width shows.
std::string pattern(size_t width, int seed)
{
    std::string s(width, ' ');
    // The step of 7 shares no factor with 26, so a letter comes back only after 26 positions: seed
    // 0 starts A H O V C. The next seed moves each letter on by one.
    for (size_t i = 0; i < width; ++i)
        s[i] = char('A' + (i * 7 + size_t(seed)) % 26);
    return s;
}

// The framework builds a new fixture for each test, so each one starts in an empty folder and may
// reuse plain file names.
class DbfTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = testsupport::makeTempFolder("tolvane_dbf");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string file(const std::string &name) const { return dir + "/" + name; }

    // A table of five records NAME "R1".."R5"; records 2 and 4 are marked
    // deleted.
    std::string makeFive()
    {
        std::string path = file("five.dbf");
        // The helper returns a string, and the ASSERT macros can only leave a function that
        // returns nothing, so these checks are EXPECT.
        EXPECT_TRUE(Table::create(path, {{"NAME", 'C', 10, 0}, {"NOTE", 'M', 10, 0}}));
        Table t;
        // The two flags are exclusive and read-only. An exclusive opener changes records without
        // locking them first.
        EXPECT_TRUE(t.open(path, {true, false}));
        for (int i = 1; i <= 5; ++i) {
            // Appending moves to the new record and writes the one before it; the fifth is written
            // by the close.
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putText("NAME", "R" + std::to_string(i)));
            EXPECT_TRUE(t.putMemo("NOTE", "memo of R" + std::to_string(i)));
            // Deleting only marks the record: it keeps its number and its memo until a pack, which
            // gives the navigation tests a gap at 2 and at 4.
            if (i == 2 || i == 4) {
                EXPECT_TRUE(t.deleteRecord());
            }
        }
        EXPECT_TRUE(t.close());
        return path;
    }

    std::string dir;
};

} // namespace

TEST_F(DbfTest, EveryFieldTypeSurvivesCloseAndReopen)
{
    const std::string path = file("all.dbf");
    // D, L and M fields have a fixed width whatever the definition asks: SOLD is declared 3,2,
    // TAXED 0 and EMPTYMEMO 4, and they come back as 8, 1 and 10 without decimals. The C widths
    // lie on both sides of 255, the most that one length byte can hold.
    const std::vector<FieldDef> defs = {
        {"C1", 'C', 1, 0},     {"C254", 'C', 254, 0}, {"C255", 'C', 255, 0},
        {"C256", 'C', 256, 0}, {"C600", 'C', 600, 0}, {"AMOUNT", 'N', 19, 4},
        {"QTY", 'N', 8, 2},    {"SOLD", 'D', 3, 2},   {"TAXED", 'L', 0, 0},
        {"PAID", 'L', 1, 0},   {"NOTES", 'M', 10, 0}, {"EMPTYMEMO", 'M', 4, 0},
    };
    // In the order of the first five fields, so that one index serves for the name, for fieldInfo
    // and for the widths further down.
    const char *wide[] = {"C1", "C254", "C255", "C256", "C600"};
    std::string longMemo;
    // The numbered lines make a lost or exchanged part of the memo show, and the line ends must
    // come back as they were stored.
    for (int i = 0; longMemo.size() < 100000; ++i)
        longMemo += "line " + std::to_string(i) + "\r\n";
    const JulianDay leapDay = julianFromYmd(2024, 2, 29);

    ASSERT_TRUE(Table::create(path, defs));
    {
        Table t;
        ASSERT_TRUE(t.open(path));
        ASSERT_TRUE(t.appendBlank());
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(t.putText(wide[i], pattern(t.fieldInfo(i).width, i)));
        ASSERT_TRUE(t.putNumber("AMOUNT", 12345678901.2345));
        ASSERT_TRUE(t.putNumber("QTY", -1.5));
        ASSERT_TRUE(t.putDate("SOLD", leapDay));
        ASSERT_TRUE(t.putLogical("TAXED", true));
        ASSERT_TRUE(t.putLogical("PAID", false));
        ASSERT_TRUE(t.putMemo("NOTES", longMemo));
        ASSERT_TRUE(t.putMemo("EMPTYMEMO", ""));
        ASSERT_TRUE(t.appendBlank()); // writes record 1
        // QTY, SOLD, TAXED and EMPTYMEMO are left as appendBlank made them in this record; below
        // they must read as 0, 0, false and empty text.
        for (const char *name : wide)
            ASSERT_TRUE(t.putText(name, "x"));
        ASSERT_TRUE(t.putNumber("AMOUNT", -1234567890.1234));
        ASSERT_TRUE(t.putLogical("PAID", true));
        ASSERT_TRUE(t.putMemo("NOTES", "short"));
        ASSERT_TRUE(t.close());
    }

    Table t;
    ASSERT_TRUE(t.open(path));
    ASSERT_EQ(t.recordCount(), 2u);
    // The widths the file really holds, which for SOLD, TAXED and EMPTYMEMO are not the declared
    // ones.
    const uint32_t widths[] = {1, 254, 255, 256, 600, 19, 8, 8, 1, 1, 10, 10};
    for (int i = 0; i < t.fieldCount(); ++i) {
        EXPECT_EQ(t.fieldInfo(i).width, widths[i]) << t.fieldInfo(i).name;
        EXPECT_EQ(t.fieldInfo(i).decimals, i == 5 ? 4 : i == 6 ? 2 : 0) << t.fieldInfo(i).name;
    }
    std::string text, raw;
    double n = 0;
    JulianDay d = 0;
    bool b = false;

    ASSERT_TRUE(t.goTo(1));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(t.getText(wide[i], text));
        EXPECT_EQ(text, pattern(widths[i], i)) << wide[i];
    }
    ASSERT_TRUE(t.getRaw("AMOUNT", raw));
    // Numbers stand at the right end of their field: 16 characters in a width of 19 leave three
    // blanks in front.
    EXPECT_EQ(raw, "   12345678901.2345");
    ASSERT_TRUE(t.getNumber("AMOUNT", n));
    // Compared exactly: the stored digits have to parse to the very same double as the literal.
    EXPECT_EQ(n, 12345678901.2345);
    ASSERT_TRUE(t.getRaw("QTY", raw));
    EXPECT_EQ(raw, "   -1.50");
    ASSERT_TRUE(t.getDate("SOLD", d));
    EXPECT_EQ(d, leapDay);
    ASSERT_TRUE(t.getRaw("SOLD", raw));
    EXPECT_EQ(raw, "20240229");
    ASSERT_TRUE(t.getLogical("TAXED", b));
    EXPECT_TRUE(b);
    ASSERT_TRUE(t.getLogical("PAID", b));
    EXPECT_FALSE(b);
    ASSERT_TRUE(t.getMemo("NOTES", text));
    EXPECT_EQ(text, longMemo);
    ASSERT_TRUE(t.getRaw("EMPTYMEMO", raw));
    // An empty memo has no block to refer to, so its reference in the record is blank.
    EXPECT_EQ(raw, std::string(10, ' '));

    ASSERT_TRUE(t.goTo(2));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(t.getRaw(wide[i], raw));
        // getRaw keeps the padding, which shows that the blanks reach the end of the field and
        // stop there.
        EXPECT_EQ(raw, "x" + std::string(widths[i] - 1, ' ')) << wide[i];
    }
    ASSERT_TRUE(t.getNumber("AMOUNT", n));
    EXPECT_EQ(n, -1234567890.1234);
    ASSERT_TRUE(t.getNumber("QTY", n)); // blank
    EXPECT_EQ(n, 0);
    ASSERT_TRUE(t.getDate("SOLD", d));
    EXPECT_EQ(d, 0);
    ASSERT_TRUE(t.getLogical("TAXED", b)); // never set
    EXPECT_FALSE(b);
    ASSERT_TRUE(t.getLogical("PAID", b));
    EXPECT_TRUE(b);
    ASSERT_TRUE(t.getMemo("NOTES", text));
    EXPECT_EQ(text, "short");
    ASSERT_TRUE(t.getMemo("EMPTYMEMO", text));
    EXPECT_EQ(text, "");
}

TEST_F(DbfTest, MemosAreRewrittenAndCleared)
{
    const std::string path = file("memo.dbf");
    ASSERT_TRUE(Table::create(path, {{"A", 'M', 10, 0}, {"B", 'M', 10, 0}}));
    Table t;
    ASSERT_TRUE(t.open(path));
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.putMemo("A", std::string(200, 'a')));
    ASSERT_TRUE(t.putMemo("B", "b"));
    std::string firstBlock, raw, text;
    // The reference is read only after the commit, because the memo has no place in the memo file
    // before its record is written.
    ASSERT_TRUE(t.commit());
    ASSERT_TRUE(t.getRaw("A", firstBlock));

    // Shorter text stays in its blocks; longer text moves; the other memo
    // is untouched either way. The blocks are placed when the record is
    // written.
    ASSERT_TRUE(t.putMemo("A", "shorter"));
    ASSERT_TRUE(t.commit());
    ASSERT_TRUE(t.getRaw("A", raw));
    // The raw text of a memo field is its reference into the memo file; the same text means that
    // the 7 characters went where the 200 had been.
    EXPECT_EQ(raw, firstBlock);
    ASSERT_TRUE(t.putMemo("A", std::string(5000, 'z')));
    ASSERT_TRUE(t.commit());
    ASSERT_TRUE(t.getRaw("A", raw));
    // 5000 characters do not fit where 200 did, so the record must now refer to another place.
    EXPECT_NE(raw, firstBlock);
    ASSERT_TRUE(t.close());

    ASSERT_TRUE(t.open(path));
    // An open table with records stands on its first one, so no goTop is needed here.
    ASSERT_TRUE(t.getMemo("A", text));
    EXPECT_EQ(text, std::string(5000, 'z'));
    ASSERT_TRUE(t.getMemo("B", text));
    EXPECT_EQ(text, "b");
    // The table is shared, and this record was not appended by this opener, so it is locked before
    // it is changed.
    ASSERT_TRUE(t.lockRecord());
    ASSERT_TRUE(t.putMemo("A", ""));
    ASSERT_TRUE(t.commit());
    ASSERT_TRUE(t.getRaw("A", raw));
    EXPECT_EQ(raw, std::string(10, ' '));
    ASSERT_TRUE(t.getText("B", text)); // a memo's text is its memo
    EXPECT_EQ(text, "b");
}

// Tables named alike but for an extension other than DBF (one per station)
// keep their own memo files and journals: making or packing one never
// touches the other's memos. A memo made under the base name is still found.
TEST_F(DbfTest, TablesThatDifferInTheirExtensionKeepTheirOwnMemos)
{
    for (const char *station : {"001", "002"}) {
        const std::string path = file(std::string("suspend.") + station);
        // The second table is created after the first one has stored its memo; if both used one
        // memo file, the first sale would be lost here.
        ASSERT_TRUE(Table::create(path, {{"SALE", 'M', 10, 0}}));
        Table t;
        ASSERT_TRUE(t.open(path));
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.putMemo("SALE", std::string("sale of ") + station));
        ASSERT_TRUE(t.commit());
        ASSERT_TRUE(t.close());
    }
    // For such an extension the memo file's name is the whole table name with .fpt added, where
    // five.dbf has five.fpt.
    EXPECT_TRUE(std::filesystem::exists(file("suspend.001.fpt")));
    EXPECT_FALSE(std::filesystem::exists(file("suspend.fpt")));
    for (const char *station : {"001", "002"}) {
        Table t;
        std::string text;
        ASSERT_TRUE(t.open(file(std::string("suspend.") + station), {true, false}));
        ASSERT_TRUE(t.goTop());
        ASSERT_TRUE(t.getMemo("SALE", text));
        EXPECT_EQ(text, std::string("sale of ") + station);
    }

    ASSERT_TRUE(Table::create(file("old.txt"), {{"SALE", 'M', 10, 0}}));
    // After the rename only old.fpt exists, so the open below can succeed only by falling back to
    // the base name.
    std::filesystem::rename(file("old.txt.fpt"), file("old.fpt"));
    Table old;
    EXPECT_TRUE(old.open(file("old.txt")));
}

TEST_F(DbfTest, WidestCharacterFieldThatFitsARecord)
{
    // The record length is a 16-bit number that includes the deletion flag.
    const std::string path = file("wide.dbf");
    Status s = Table::create(path, {{"HUGE", 'C', 65535, 0}});
    EXPECT_EQ(s.code(), ErrorCode::InvalidArgument);
    // The error states the record length that came out: 65535 for the field and 1 for the deletion
    // flag.
    EXPECT_NE(s.text().find("65536"), std::string::npos) << s.text();

    // With the flag this makes 65535, the largest value the 16-bit record length can hold.
    ASSERT_TRUE(Table::create(path, {{"HUGE", 'C', 65534, 0}}));
    Table t;
    ASSERT_TRUE(t.open(path));
    EXPECT_EQ(t.recordLength(), 65535u);
    ASSERT_TRUE(t.appendBlank());
    // The text fills the field to its last byte, so a width cut short anywhere on the way would
    // show on reading.
    ASSERT_TRUE(t.putText(0, pattern(65534, 3)));
    ASSERT_TRUE(t.close());
    ASSERT_TRUE(t.open(path));
    std::string text;
    ASSERT_TRUE(t.getText(0, text));
    EXPECT_EQ(text, pattern(65534, 3));
}

TEST_F(DbfTest, NumbersRoundOnTheirDecimalDigitsOrAreRefused)
{
    const std::string path = file("num.dbf");
    ASSERT_TRUE(Table::create(path, {{"N5_2", 'N', 5, 2},
                                     {"N3_0", 'N', 3, 0},
                                     {"N19_0", 'N', 19, 0},
                                     {"N19_4", 'N', 19, 4},
                                     {"N10_3", 'N', 10, 3}}));
    Table t;
    ASSERT_TRUE(t.open(path));
    ASSERT_TRUE(t.appendBlank());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Halves are rounded away from zero on the digits the number shows in decimal, not on its
    // binary value: the double for 1.005 lies just below it, yet 1.01 is stored. A value is
    // refused when its rounded text is too long: 99.995 becomes 100.00, six characters for a width
    // of five, and -1e18 needs 20 where 1e18 needs 19. A small negative that rounds to zero loses
    // its sign.
    struct Case {
        const char *field;
        double value;
        const char *stored; // nullptr: does not fit
    } cases[] = {
        {"N5_2", 1.005, " 1.01"},      {"N5_2", 2.675, " 2.68"},
        {"N5_2", -2.675, "-2.68"},     {"N5_2", 0.125, " 0.13"},
        {"N5_2", -0.004, " 0.00"},     {"N5_2", 0.5, " 0.50"},
        {"N5_2", 99.99, "99.99"},      {"N5_2", -9.99, "-9.99"},
        {"N5_2", 99.995, nullptr},     {"N5_2", -10, nullptr},
        {"N3_0", 999, "999"},          {"N3_0", -99, "-99"},
        {"N3_0", 2.5, "  3"},          {"N3_0", -2.5, " -3"},
        {"N3_0", 999.5, nullptr},      {"N3_0", -100, nullptr},
        {"N3_0", nan, nullptr},        {"N19_0", 1e18, "1000000000000000000"},
        {"N19_0", -1e18, nullptr},     {"N19_4", -1234567890.1234, "   -1234567890.1234"},
        {"N10_3", 1e-7, "     0.000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        // 7 fits every field of the list, so the field holds a known value before the case is
        // tried and a refused number can be shown to leave it alone.
        ASSERT_TRUE(t.putNumber(c.field, 7));
        std::string before, raw;
        ASSERT_TRUE(t.getRaw(c.field, before));
        Status s = t.putNumber(c.field, c.value);
        ASSERT_TRUE(t.getRaw(c.field, raw));
        if (!c.stored) {
            EXPECT_EQ(s.code(), ErrorCode::Overflow);
            EXPECT_EQ(raw, before);
            continue;
        }
        ASSERT_TRUE(s) << s.text();
        EXPECT_EQ(raw, c.stored);
        double back = 0;
        ASSERT_TRUE(t.getNumber(c.field, back));
        // The reader must give the rounded number that was stored, not the value that was passed
        // in.
        EXPECT_EQ(back, std::stod(c.stored));
    }

    // Text goes through the same rounding; unreadable stored text is damage.
    ASSERT_TRUE(t.putText("N5_2", " 1.005 "));
    std::string raw;
    ASSERT_TRUE(t.getRaw("N5_2", raw));
    EXPECT_EQ(raw, " 1.01");
    // A comma is no decimal point; text is checked before it is stored, unlike with putRaw below.
    EXPECT_EQ(t.putText("N5_2", "1,5").code(), ErrorCode::InvalidArgument);
    // putRaw stores the characters without asking whether they form a number, which is how a
    // damaged field is made here.
    ASSERT_TRUE(t.putRaw("N5_2", " 1x5 "));
    double n = 1;
    EXPECT_EQ(t.getNumber("N5_2", n).code(), ErrorCode::Corrupt);
    // A field of blanks is not damage: it reads as 0.
    ASSERT_TRUE(t.putRaw("N5_2", "     "));
    ASSERT_TRUE(t.getNumber("N5_2", n));
    EXPECT_EQ(n, 0);
}

TEST_F(DbfTest, DatesLogicalsTextAndTypeChecks)
{
    const std::string path = file("mix.dbf");
    ASSERT_TRUE(Table::create(
        path, {{"NAME", 'C', 6, 0}, {"DAY", 'D', 8, 0}, {"OK", 'L', 1, 0}, {"QTY", 'N', 4, 0}}));
    Table t;
    ASSERT_TRUE(t.open(path));
    ASSERT_TRUE(t.appendBlank());
    std::string text, raw;

    // Dates: blank and a day, damaged stored text.
    JulianDay d = -1;
    // The -1 set before the call shows that the getter really stores 0 for a blank date.
    ASSERT_TRUE(t.getDate("DAY", d));
    EXPECT_EQ(d, 0);
    ASSERT_TRUE(t.putDate("DAY", julianFromYmd(1999, 12, 31)));
    ASSERT_TRUE(t.getText("DAY", text));
    EXPECT_EQ(text, "19991231");
    ASSERT_TRUE(t.putDate("DAY", 0));
    ASSERT_TRUE(t.getRaw("DAY", raw));
    EXPECT_EQ(raw, "        ");
    // 2023 is no leap year. The raw text goes in unchecked, and the fault is found when the field
    // is read as a date.
    ASSERT_TRUE(t.putRaw("DAY", "20230229"));
    EXPECT_EQ(t.getDate("DAY", d).code(), ErrorCode::Corrupt);
    EXPECT_EQ(t.putText("DAY", "2023-01-01").code(), ErrorCode::InvalidArgument);

    // Logicals as other programs store them.
    for (char c : std::string("TtYyFfNn ?")) {
        ASSERT_TRUE(t.putRaw("OK", std::string(1, c)));
        bool b = false;
        ASSERT_TRUE(t.getLogical("OK", b));
        // The two spellings of true are T and Y in either case; N, F, a blank and the question
        // mark read as false.
        EXPECT_EQ(b, c == 'T' || c == 't' || c == 'Y' || c == 'y') << c;
    }

    // Character text: leading blanks are kept, too long is refused whole.
    ASSERT_TRUE(t.putText("NAME", "  ab"));
    ASSERT_TRUE(t.getText("NAME", text));
    EXPECT_EQ(text, "  ab");
    // Seven characters for a width of six: nothing is cut off to make them fit, and the old text
    // stays, as the raw read below shows.
    Status s = t.putText("NAME", "1234567");
    EXPECT_EQ(s.code(), ErrorCode::Overflow);
    EXPECT_NE(s.text().find("NAME"), std::string::npos) << s.text();
    ASSERT_TRUE(t.getRaw("NAME", raw));
    EXPECT_EQ(raw, "  ab  ");
    // Raw text must have exactly the field's width; putRaw does not pad it.
    EXPECT_EQ(t.putRaw("NAME", "abc").code(), ErrorCode::InvalidArgument);
    // A value padded past the width fits when the excess is blanks.
    ASSERT_TRUE(t.putValue("NAME", Value::character("abcdef    ")));
    EXPECT_EQ(t.putValue("NAME", Value::character("abcdefg")).code(), ErrorCode::Overflow);

    // Typed values by field type; the wrong type is refused.
    ASSERT_TRUE(t.putValue("QTY", Value::numeric(12)));
    ASSERT_TRUE(t.putValue("OK", Value::boolean(true)));
    Value v;
    ASSERT_TRUE(t.getValue("QTY", v));
    EXPECT_EQ(v.type, ValueType::Numeric);
    EXPECT_EQ(v.number, 12);
    ASSERT_TRUE(t.getValue("NAME", v));
    EXPECT_EQ(v.type, ValueType::Character);
    EXPECT_EQ(v.text, "abcdef");
    ASSERT_TRUE(t.putDate("DAY", julianFromYmd(2000, 1, 1)));
    ASSERT_TRUE(t.getValue("DAY", v));
    EXPECT_EQ(v.type, ValueType::Date);
    EXPECT_EQ(v.date, julianFromYmd(2000, 1, 1));
    // putValue does not convert between types: the text "12" is refused for a numeric field,
    // although putText accepts digits there.
    EXPECT_EQ(t.putValue("QTY", Value::character("12")).code(), ErrorCode::InvalidArgument);
    EXPECT_EQ(t.putNumber("NAME", 1).code(), ErrorCode::InvalidArgument);
    EXPECT_EQ(t.putDate("QTY", 1).code(), ErrorCode::InvalidArgument);
    EXPECT_EQ(t.getMemo("NAME", text).code(), ErrorCode::InvalidArgument);
    // The table has four fields. A field number out of range is an invalid argument, while an
    // unknown name, just below, is reported as not found.
    EXPECT_EQ(t.getText(9, text).code(), ErrorCode::InvalidArgument);

    s = t.getText("NOPE", text);
    EXPECT_EQ(s.code(), ErrorCode::NotFound);
    EXPECT_EQ(s.text(), "Field NOPE does not exist in " + path);
}

TEST_F(DbfTest, LongNamesAreFoundThroughTheirFirstTenCharacters)
{
    const std::string path = file("names.dbf");
    ASSERT_TRUE(Table::create(path, {{"MINIMUM_COIN", 'N', 6, 2}, {"customer", 'C', 20, 0}}));
    Table t;
    ASSERT_TRUE(t.open(path));
    // Names are cut to ten characters and stored in capitals.
    EXPECT_EQ(t.fieldInfo(0).name, "MINIMUM_CO");
    EXPECT_EQ(t.fieldInfo(1).name, "CUSTOMER");
    // A name that is asked for is cut in the same way and its case ignored, so the
    // twelve-character name still finds its field. It is no search by prefix: MINIMUM_C, with nine
    // characters, finds nothing.
    EXPECT_EQ(t.fieldIndex("minimum_coin"), 0);
    EXPECT_EQ(t.fieldIndex("Minimum_Co"), 0);
    EXPECT_EQ(t.fieldIndex("MINIMUM_C"), -1);
    EXPECT_EQ(t.fieldIndex("Customer"), 1);
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.putNumber("MINIMUM_COIN", 0.25));
    double n = 0;
    ASSERT_TRUE(t.getNumber("minimum_coin", n));
    EXPECT_EQ(n, 0.25);
}

TEST_F(DbfTest, HeaderBytesAsOtherProgramsExpectThem)
{
    // The header's date is the engine clock's today.
    ManualEngineClock clock(julianFromYmd(2026, 12, 21));
    ScopedService<EngineClock> installed(clock);
    const std::string plain = file("PLAIN.DBF");
    ASSERT_TRUE(Table::create(plain, {{"NAME", 'C', 600, 0}, {"QTY", 'N', 8, 2}}));
    std::string bytes = readAll(plain);
    // 32 bytes of header, 32 for each of the two fields and one end mark make 97; an empty table
    // has just one more byte after that, the 0x1A that ends the file.
    const size_t headerLength = 32 + 2 * 32 + 1;
    ASSERT_EQ(bytes.size(), headerLength + 1);
    EXPECT_EQ(byteAt(bytes, 0), 0x03u);
    // The year is stored as the years since 1900: 126 is 2026.
    EXPECT_EQ(bytes.substr(1, 3), (std::string{126, 12, 21}));
    EXPECT_EQ(le32At(bytes, 4), 0u);
    EXPECT_EQ(byteAt(bytes, 8) | byteAt(bytes, 9) << 8, headerLength);
    // The record length counts the deletion flag: 1 + 600 + 8 = 609.
    EXPECT_EQ(byteAt(bytes, 10) | byteAt(bytes, 11) << 8, 1u + 600 + 8);
    EXPECT_EQ(byteAt(bytes, 29), 0x03u);
    // The name is filled up with zero bytes. The length has to be given, or the expected string
    // would end at the first of them.
    EXPECT_EQ(bytes.substr(32, 11), std::string("NAME\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(bytes[32 + 11], 'C');
    // The field's offset in the record: the first is 1, because byte 0 is the deletion flag, and
    // the second is 1 + 600.
    EXPECT_EQ(le32At(bytes, 32 + 12), 1u);
    // A character field uses the length and the decimals byte as one 16-bit width: 600 is 88 + 2 *
    // 256. QTY below keeps the two apart, as 8 and 2.
    EXPECT_EQ(byteAt(bytes, 32 + 16) | byteAt(bytes, 32 + 17) << 8, 600u);
    EXPECT_EQ(le32At(bytes, 64 + 12), 601u);
    EXPECT_EQ(byteAt(bytes, 64 + 16), 8u);
    EXPECT_EQ(byteAt(bytes, 64 + 17), 2u);
    EXPECT_EQ(bytes[headerLength - 1], '\x0D');
    EXPECT_EQ(bytes.back(), '\x1A');
    EXPECT_FALSE(std::filesystem::exists(file("PLAIN.FPT")));

    // The memo flag and a memo file named in the table's letter case.
    for (const char *name : {"upper.DBF", "lower.dbf"}) {
        ASSERT_TRUE(Table::create(file(name), {{"N", 'M', 10, 0}}));
        EXPECT_EQ(byteAt(readAll(file(name)), 0), 0xF5u);
    }
    // Both names are checked exactly: a file system that tells cases apart would otherwise hide
    // the table's memos from programs that look for the other spelling.
    EXPECT_TRUE(std::filesystem::exists(file("upper.FPT")));
    EXPECT_TRUE(std::filesystem::exists(file("lower.fpt")));

    // An old date is kept while nothing changes, and replaced by today's with
    // the count when records are written.
    bytes[1] = 80, bytes[2] = 1, bytes[3] = 2;
    writeAll(plain, bytes);
    Table t;
    ASSERT_TRUE(t.open(plain));
    EXPECT_EQ(t.lastUpdate().year, 1980);
    // Nothing was changed, so neither the commit nor the close may write: the bytes compared below
    // still carry the date of 1980.
    ASSERT_TRUE(t.commit());
    ASSERT_TRUE(t.close());
    EXPECT_EQ(readAll(plain), bytes);

    clock.setToday(julianFromYmd(2027, 1, 5));
    ASSERT_TRUE(t.open(plain));
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.putText("NAME", "first"));
    // This writes the first record; the second, left blank, is written by the commit.
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.commit());
    bytes = readAll(plain);
    EXPECT_EQ(bytes.substr(1, 3), (std::string{127, 1, 5}));
    EXPECT_EQ(le32At(bytes, 4), 2u);
    EXPECT_EQ(bytes.size(), headerLength + 2 * t.recordLength() + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    // The record starts with its deletion flag, a blank for a record that is not deleted, so the
    // text follows one byte later.
    EXPECT_EQ(bytes.substr(headerLength, 6), " first");
    EXPECT_EQ(t.lastUpdate().year, 2027);
}

TEST_F(DbfTest, NavigationInRecordNumberOrder)
{
    const std::string path = makeFive();
    enum Op { Top, Bottom, GoTo, Skip };
    // One move and the state expected after it. The steps of a list run in order, each from where
    // the one before it stopped.
    struct Step {
        Op op;
        int64_t arg;
        uint32_t recno;
        bool bof, eof;
    };
    // The end is record 6, one past the count: skips stop there, and goTo with 0 or 9 lands there
    // too. Skipping back too far stops on record 1 with bof set, and the next move clears it.
    const std::vector<Step> shown = {
        {Top, 0, 1, false, false},   {Skip, 2, 3, false, false},  {Skip, -1, 2, false, false},
        {Skip, 10, 6, false, true},  {Skip, 1, 6, false, true},   {Skip, -1, 5, false, false},
        {Skip, -10, 1, true, false}, {Skip, 1, 2, false, false},  {Bottom, 0, 5, false, false},
        {GoTo, 0, 6, false, true},   {GoTo, 9, 6, false, true},   {GoTo, 3, 3, false, false},
        {Skip, 0, 3, false, false},  {Skip, -2, 1, false, false},
    };
    // With deleted records hidden, a skip counts only those it shows: 3 back from the end passes 5
    // and 3 and stops on 1. goTo still reaches a hidden record, and a skip from there goes to the
    // nearest visible one.
    const std::vector<Step> hidden = {
        {Top, 0, 1, false, false},  {Skip, 1, 3, false, false},   {Skip, 1, 5, false, false},
        {Skip, 1, 6, false, true},  {Skip, -1, 5, false, false},  {Skip, -2, 1, false, false},
        {Skip, -1, 1, true, false}, {Bottom, 0, 5, false, false}, {GoTo, 4, 4, false, false},
        {Skip, 1, 5, false, false}, {GoTo, 2, 2, false, false},   {Skip, -1, 1, false, false},
        {Skip, 3, 6, false, true},  {Skip, -3, 1, false, false},
    };
    // Runs for both ways of opening, whose results must not differ.
    for (bool exclusive : {false, true}) {
        Table t;
        ASSERT_TRUE(t.open(path, {exclusive, false}));
        for (bool show : {true, false}) {
            t.setShowDeleted(show);
            const auto &steps = show ? shown : hidden;
            for (size_t i = 0; i < steps.size(); ++i) {
                const Step &st = steps[i];
                SCOPED_TRACE("exclusive " + std::to_string(exclusive) + " show " +
                             std::to_string(show) + " step " + std::to_string(i));
                Status s = st.op == Top      ? t.goTop()
                           : st.op == Bottom ? t.goBottom()
                           : st.op == GoTo   ? t.goTo(uint32_t(st.arg))
                                             : t.skip(st.arg);
                ASSERT_TRUE(s) << s.text();
                EXPECT_EQ(t.recno(), st.recno);
                EXPECT_EQ(t.bof(), st.bof);
                EXPECT_EQ(t.eof(), st.eof);
                std::string name;
                ASSERT_TRUE(t.getText("NAME", name));
                // At the end there is no record to read; the getter succeeds and gives empty text
                // instead of the last record's.
                EXPECT_EQ(name, st.eof ? "" : "R" + std::to_string(st.recno));
                EXPECT_EQ(t.isDeleted(), st.recno == 2 || st.recno == 4);
            }
        }
    }

    // Every record hidden, and an empty table: BOF and EOF at once.
    Table t;
    ASSERT_TRUE(t.open(path, {true, false}));
    // Together with 2 and 4, which makeFive marked, this leaves no visible record while the file
    // still holds five.
    for (uint32_t r : {1u, 3u, 5u}) {
        ASSERT_TRUE(t.goTo(r));
        ASSERT_TRUE(t.deleteRecord());
    }
    t.setShowDeleted(false);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(i == 0 ? t.goTop() : i == 1 ? t.goBottom() : t.skip(-1));
        EXPECT_TRUE(t.bof() && t.eof());
        // Still one past the count, since the five records are only hidden.
        EXPECT_EQ(t.recno(), 6u);
    }
    ASSERT_TRUE(t.zap());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(i == 0 ? t.goTop() : t.skip(i == 1 ? 1 : -1));
        EXPECT_TRUE(t.bof() && t.eof());
        // With no records at all the number is 0, not one past the count as above.
        EXPECT_EQ(t.recno(), 0u);
    }
    // There is no current record, so a change is refused rather than kept for a record that does
    // not exist.
    EXPECT_EQ(t.putText("NAME", "x").code(), ErrorCode::NotPositioned);
    EXPECT_EQ(t.deleteRecord().code(), ErrorCode::NotPositioned);
}

TEST_F(DbfTest, DeleteRecallPackAndZap)
{
    const std::string path = makeFive();
    Table t;
    ASSERT_TRUE(t.open(path, {true, false}));
    ASSERT_TRUE(t.goTo(4));
    // After this only record 2 is marked, so the pack below must drop one record and keep four.
    ASSERT_TRUE(t.recall());
    ASSERT_TRUE(t.close());

    ASSERT_TRUE(t.open(path));
    for (uint32_t r = 1; r <= 5; ++r) {
        ASSERT_TRUE(t.goTo(r));
        EXPECT_EQ(t.isDeleted(), r == 2) << r;
    }
    // Both rewrite the file, so a shared opener is refused; the next open shows that exclusive use
    // alone is not enough when it is read-only.
    EXPECT_EQ(t.pack().code(), ErrorCode::InvalidArgument);
    EXPECT_EQ(t.zap().code(), ErrorCode::InvalidArgument);
    ASSERT_TRUE(t.close());
    ASSERT_TRUE(t.open(path, {true, true}));
    EXPECT_EQ(t.pack().code(), ErrorCode::ReadOnly);
    ASSERT_TRUE(t.close());

    ASSERT_TRUE(t.open(path, {true, false}));
    ASSERT_TRUE(t.pack());
    EXPECT_EQ(t.recordCount(), 4u);
    EXPECT_EQ(t.recno(), 1u);
    const char *names[] = {"R1", "R3", "R4", "R5"};
    for (uint32_t r = 1; r <= 4; ++r) {
        ASSERT_TRUE(t.goTo(r));
        std::string name, memo;
        ASSERT_TRUE(t.getText("NAME", name));
        ASSERT_TRUE(t.getMemo("NOTE", memo));
        EXPECT_EQ(name, names[r - 1]);
        // The memos must follow their records as these move up: old record 3 is now record 2 and
        // still has its own memo.
        EXPECT_EQ(memo, std::string("memo of ") + names[r - 1]);
        EXPECT_FALSE(t.isDeleted());
    }
    std::string bytes = readAll(path);
    // The file itself must get shorter; records left behind the new end would make it longer than
    // header, four records and end mark.
    EXPECT_EQ(bytes.size(), t.headerLength() + 4u * t.recordLength() + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    EXPECT_EQ(le32At(bytes, 4), 4u);

    ASSERT_TRUE(t.zap());
    EXPECT_EQ(t.recordCount(), 0u);
    EXPECT_TRUE(t.eof());
    bytes = readAll(path);
    EXPECT_EQ(bytes.size(), t.headerLength() + 1u);
    EXPECT_EQ(le32At(bytes, 4), 0u);
    // The zap empties the memo file too, leaving 512 bytes; the memo stored next checks that the
    // file is still usable.
    EXPECT_EQ(std::filesystem::file_size(file("five.fpt")), 512u);
    ASSERT_TRUE(t.appendBlank());
    ASSERT_TRUE(t.putMemo("NOTE", "after zap"));
    ASSERT_TRUE(t.close());
    ASSERT_TRUE(t.open(path));
    std::string memo;
    ASSERT_TRUE(t.getMemo("NOTE", memo));
    EXPECT_EQ(memo, "after zap");
    EXPECT_EQ(t.recordCount(), 1u);
}

TEST_F(DbfTest, PackMovesRecordsAcrossManyReads)
{
    // Records of 60,000 bytes: the pack reads only a few of them at a time.
    const std::string path = file("big.dbf");
    ASSERT_TRUE(Table::create(path, {{"N", 'N', 4, 0}, {"FILL", 'C', 60000, 0}}));
    Table t;
    ASSERT_TRUE(t.open(path, {true, false}));
    for (int i = 1; i <= 60; ++i) {
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.putNumber("N", i));
        ASSERT_TRUE(t.putText("FILL", pattern(60000, i)));
        // Gaps of one record at every third, and a run from 21 to 39, so that records move up by
        // distances that keep growing: 28 of the 60 remain.
        if (i % 3 == 0 || (i > 20 && i < 40)) {
            ASSERT_TRUE(t.deleteRecord());
        }
    }
    ASSERT_TRUE(t.pack());
    std::vector<int> kept;
    // Repeats the condition used for deleting; the two must be changed together.
    for (int i = 1; i <= 60; ++i)
        if (!(i % 3 == 0 || (i > 20 && i < 40)))
            kept.push_back(i);
    ASSERT_EQ(t.recordCount(), kept.size());
    for (uint32_t r = 1; r <= kept.size(); ++r) {
        ASSERT_TRUE(t.goTo(r));
        double n = 0;
        std::string fill;
        ASSERT_TRUE(t.getNumber("N", n));
        ASSERT_TRUE(t.getText("FILL", fill));
        // Fill texts whose seeds lie 26 apart are the same, so the number is needed to tell such
        // records apart.
        EXPECT_EQ(n, kept[r - 1]);
        EXPECT_EQ(fill, pattern(60000, kept[r - 1])) << r;
    }
}

TEST_F(DbfTest, CreateRejectsBadFieldLists)
{
    // Two names that are alike in their first ten characters collide once cut, whatever their
    // case. Decimals need room for a digit and the point, so a width of 5 takes 3 decimals but not
    // 4. The last list makes a record of 70001 bytes, past the limit of 65535, though each field
    // alone would fit.
    struct Case {
        std::vector<FieldDef> fields;
        // Text the error must contain: the name of the field at fault, or the reason where no
        // single field is to blame.
        const char *mentions;
    } cases[] = {
        {{}, "at least one field"},
        {{{"", 'C', 5, 0}}, "no name"},
        {{{"1ST", 'C', 5, 0}}, "1ST"},
        {{{"_A", 'C', 5, 0}}, "_A"},
        {{{"A-B", 'C', 5, 0}}, "A-B"},
        {{{"ABCDEFGHIJ_1", 'C', 5, 0}, {"abcdefghij_2", 'N', 5, 0}}, "abcdefghij_2"},
        {{{"KIND", 'X', 5, 0}}, "KIND"},
        {{{"I", 'I', 4, 0}}, "\"I\""},
        {{{"EMPTY", 'C', 0, 0}}, "EMPTY"},
        {{{"HUGE", 'C', 65536, 0}}, "HUGE"},
        {{{"ZERO", 'N', 0, 0}}, "ZERO"},
        {{{"WIDE", 'N', 20, 0}}, "WIDE"},
        {{{"DEC", 'N', 5, 4}}, "DEC"},
        {{{"DEC2", 'N', 2, 1}}, "DEC2"},
        {{{"FLAG", 'L', 2, 0}}, "FLAG"},
        {{{"A", 'C', 40000, 0}, {"B", 'C', 30000, 0}}, "bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mentions);
        const std::string path = file("bad.dbf");
        Status s = Table::create(path, c.fields);
        EXPECT_EQ(s.code(), ErrorCode::InvalidArgument);
        EXPECT_NE(s.text().find(c.mentions), std::string::npos) << s.text();
        EXPECT_NE(s.text().find(path), std::string::npos) << s.text();
        // The fields are checked before a file is made, so a refused list leaves nothing behind.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // The edges that are allowed.
    EXPECT_TRUE(Table::create(
        file("ok.dbf"),
        {{"N19", 'N', 19, 0}, {"N5_3", 'N', 5, 3}, {"N1", 'N', 1, 0}, {"A_1", 'C', 1, 0}}));
}

TEST_F(DbfTest, OpenFindsTheMemoFileWhateverItsCaseOrRefuses)
{
    const std::string path = file("stock.dbf");
    ASSERT_TRUE(Table::create(path, {{"NOTE", 'M', 10, 0}}));
    {
        // There is no commit or close in this block: the record and its memo are written when the
        // table goes out of scope.
        Table t;
        ASSERT_TRUE(t.open(path));
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.putMemo("NOTE", "found"));
    }
    std::filesystem::rename(file("stock.fpt"), file("STOCK.FPT"));
    Table t;
    ASSERT_TRUE(t.open(path));
    std::string memo;
    ASSERT_TRUE(t.getMemo("NOTE", memo));
    EXPECT_EQ(memo, "found");
    ASSERT_TRUE(t.close());

    std::filesystem::remove(file("STOCK.FPT"));
    // Without its memo file the table does not open at all, rather than open with memos that
    // cannot be read; the error gives the name that was looked for.
    Status s = t.open(path);
    EXPECT_EQ(s.code(), ErrorCode::NotFound);
    EXPECT_NE(s.text().find("stock.fpt"), std::string::npos) << s.text();
    EXPECT_FALSE(t.isOpen());
    EXPECT_EQ(t.open(file("missing.dbf")).code(), ErrorCode::NotFound);
}

TEST_F(DbfTest, ReadOnlyTablesAreNeverWritten)
{
    const std::string path = makeFive();
    const std::string before = readAll(path);
    for (bool exclusive : {false, true}) {
        Table t;
        ASSERT_TRUE(t.open(path, {exclusive, true}));
        EXPECT_EQ(t.putText("NAME", "x").code(), ErrorCode::ReadOnly);
        EXPECT_EQ(t.putMemo("NOTE", "x").code(), ErrorCode::ReadOnly);
        EXPECT_EQ(t.deleteRecord().code(), ErrorCode::ReadOnly);
        EXPECT_EQ(t.appendBlank().code(), ErrorCode::ReadOnly);
        EXPECT_EQ(t.zap().code(), ErrorCode::ReadOnly);
        if (!exclusive) {
            // Asked only of the shared opener, the one for which record locks have a purpose.
            EXPECT_EQ(t.lockRecord(1).code(), ErrorCode::ReadOnly);
        }
        std::string name;
        ASSERT_TRUE(t.getText("NAME", name));
        EXPECT_EQ(name, "R1");
        // With nothing to write, commit and close succeed on a read-only table.
        ASSERT_TRUE(t.commit());
        ASSERT_TRUE(t.close());
    }
    EXPECT_EQ(readAll(path), before);
}

namespace
{

// Records what the index layer would see.
class RecordingHandler : public TableChangeHandler
{
  public:
    // Called before the new value is in place, so the table still reads as stored;
    // beforeRecordWrite comes when the buffer already holds the new values. An index needs both,
    // the old key to remove and the new one to add.
    Status beforeRecordChange(Table &t) override { return log("change", t); }
    Status beforeRecordWrite(Table &t) override { return log("write", t); }
    Status afterAppend(Table &t, bool) override { return log("append", t); }
    // The calls that concern units and index files are not recorded; they only report success
    // where a result is asked for.
    void unitEnded(Table &, bool, bool) override {}
    Status buildIndexesFor(Table &, const File &, uint32_t,
                           std::vector<std::pair<std::string, std::string>> &) override
    {
        return {};
    }
    Status indexFilesReplaced(Table &) override { return {}; }
    Status settleLeftChange(Table &) override { return {}; }

    // Notes the call, the record number and the name as the table reads at that moment, with a
    // star for a deleted record, as in "write 3 R3 *". The event is noted before a refusal is
    // returned, so refused calls are listed too.
    Status log(const char *what, Table &t)
    {
        std::string name;
        EXPECT_TRUE(t.getText("NAME", name)) << what;
        events.push_back(std::string(what) + " " + std::to_string(t.recno()) + " " + name +
                         (t.isDeleted() ? " *" : ""));
        if (failOn == what)
            return Status::error(ErrorCode::Io, "index refused");
        return {};
    }

    std::vector<std::string> events;
    std::string failOn;
};

} // namespace

TEST_F(DbfTest, ChangeHandlerSeesStoredThenNewValues)
{
    const std::string path = makeFive();
    Table t;
    RecordingHandler h;
    ASSERT_TRUE(t.open(path, {true, false}));
    t.setChangeHandler(&h);

    ASSERT_TRUE(t.goTo(1));
    ASSERT_TRUE(t.putText("NAME", "A"));
    // A second change to a record not yet written is not announced again: the list below has one
    // "change 1" and then the write with B.
    ASSERT_TRUE(t.putText("NAME", "B"));
    ASSERT_TRUE(t.goTo(3)); // writes record 1
    ASSERT_TRUE(t.deleteRecord());
    ASSERT_TRUE(t.commit());
    ASSERT_TRUE(t.putText("NAME", "C")); // a new change after the write
    // Record 3 is written first, before the new record is announced, so "write 3" stands ahead of
    // "append 6".
    ASSERT_TRUE(t.appendBlank());
    // Opened exclusively, the appended record goes to the file when the
    // position moves.
    ASSERT_TRUE(t.goTo(5));
    // The names in the change entries are the stored ones and those in the write entries the new
    // ones. Record 6 is blank, so its entries end after the number.
    const std::vector<std::string> expected = {
        "change 1 R1",   "write 1 B",   "change 3 R3", "write 3 R3 *",
        "change 3 R3 *", "write 3 C *", "append 6 ",   "write 6 ",
    };
    EXPECT_EQ(h.events, expected);

    // A refusal aborts the change, or keeps the record from being written.
    h.events.clear();
    h.failOn = "change";
    Status s = t.putText("NAME", "X");
    EXPECT_EQ(s.code(), ErrorCode::Io);
    std::string name;
    ASSERT_TRUE(t.getText("NAME", name));
    EXPECT_EQ(name, "R5");
    h.failOn = "write";
    ASSERT_TRUE(t.putText("NAME", "Y"));
    // The move has to write record 5 first. As that is refused, the position stays and the change
    // stays in the buffer; once the handler agrees, the same move writes it.
    EXPECT_EQ(t.goTo(1).code(), ErrorCode::Io);
    EXPECT_EQ(t.recno(), 5u);
    h.failOn.clear();
    ASSERT_TRUE(t.goTo(1));
    // The handler is declared after the table and so destroyed before it; the table must not be
    // left with a pointer to it.
    t.setChangeHandler(nullptr);
    ASSERT_TRUE(t.goTo(5));
    ASSERT_TRUE(t.getText("NAME", name));
    EXPECT_EQ(name, "Y");
}

namespace
{

// Flags set in place, many records at once: each record's flag takes its new
// value and nothing else in the file moves; the current record, the records
// read ahead and another opener see the new values; a shared opener must
// hold the file lock, and only a one-byte logical field is taken.
TEST_F(DbfTest, FlagsSetInPlaceChangeOnlyTheirByte)
{
    const std::string path = file("log.dbf");
    ASSERT_TRUE(
        Table::create(path, {{"NAME", 'C', 8, 0}, {"FLAG", 'L', 1, 0}, {"QTY", 'N', 6, 0}}).ok());
    constexpr uint32_t Records = 9000;
    {
        Table t;
        ASSERT_TRUE(t.open(path, {true, false}).ok());
        for (uint32_t i = 1; i <= Records; ++i) {
            ASSERT_TRUE(t.appendBlank().ok());
            ASSERT_TRUE(t.putText("NAME", "N" + std::to_string(i)).ok());
            ASSERT_TRUE(t.putLogical("FLAG", i % 2 == 0).ok());
            ASSERT_TRUE(t.putNumber("QTY", i).ok());
        }
        ASSERT_TRUE(t.close().ok());
    }
    // Reads the flag as the stored character, without the conversion of getLogical.
    auto flagOf = [](const Table &t) { return t.rawField(t.fieldIndex("FLAG")) == "T"; };
    Table t;
    ASSERT_TRUE(t.open(path, {false, false}).ok());
    const int flag = t.fieldIndex("FLAG");
    // Every third record's flag turns over, in runs far apart and near.
    std::vector<std::pair<uint32_t, bool>> changes;
    // Runs downwards from the last record. The counter is unsigned, so the count must be a
    // multiple of three: 3 - 3 gives 0 and ends the loop, while from 1 or 2 it would wrap round
    // and go on.
    for (uint32_t r = Records; r >= 1; r -= 3)
        changes.emplace_back(r, r % 2 != 0);
    ASSERT_TRUE(t.goTo(Records).ok());
    EXPECT_EQ(t.putLogicalInPlace(flag, changes).code(), ErrorCode::Busy)
        << "shared, without the file lock";
    ASSERT_TRUE(t.lockFile().ok());
    // Tried with the lock held, so that the type of the field is the only ground for refusing.
    EXPECT_FALSE(t.putLogicalInPlace(t.fieldIndex("NAME"), changes).ok());
    t.beginReadAhead();
    ASSERT_TRUE(t.goTo(1).ok());
    ASSERT_TRUE(t.skip(1).ok()); // a block read ahead
    ASSERT_TRUE(t.putLogicalInPlace(flag, changes).ok());
    // Record 2 is the current one and not in the list, as 9000 - 2 is no multiple of three; it
    // keeps the T that even records were given.
    EXPECT_TRUE(flagOf(t)) << "record 2 is unchanged";
    ASSERT_TRUE(t.goTo(Records).ok());
    EXPECT_EQ(flagOf(t), Records % 2 != 0) << "the current record";
    ASSERT_TRUE(t.goTo(3).ok());
    // Record 3 had F as an odd one. A stale copy from the block read earlier would still show
    // that.
    EXPECT_TRUE(flagOf(t)) << "a record read ahead before the change";
    t.endReadAhead();
    ASSERT_TRUE(t.unlockAll().ok());

    Table reader;
    ASSERT_TRUE(reader.open(path, {false, true}).ok());
    for (uint32_t r = 1; r <= Records; ++r) {
        ASSERT_TRUE(reader.goTo(r).ok());
        // Finds the changed records again, counted from the end as the list was built; they hold
        // the opposite of what they were given at first.
        const bool changed = (Records - r) % 3 == 0;
        ASSERT_EQ(flagOf(reader), changed ? r % 2 != 0 : r % 2 == 0) << r;
        std::string name;
        // NAME ends right before the flag, so a write one byte too early would show here.
        ASSERT_EQ(std::string(reader.rawField(reader.fieldIndex("NAME"))),
                  ("N" + std::to_string(r)).append(8 - 1 - std::to_string(r).size(), ' '))
            << r;
    }
}

// A walk in place: every record of the range comes in order with its bytes
// as the file holds them (a deleted one and a change still in the current
// record's buffer too), the flags it asks for are set and nothing else in
// the file moves, a range past the end stops at the last record, the
// current record shows its new value, and a shared opener must hold the
// file lock.
TEST_F(DbfTest, AWalkInPlaceSeesEveryRecordAndSetsOnlyTheFlagsItAsks)
{
    const std::string path = file("walk.dbf");
    ASSERT_TRUE(Table::create(path, {{"NAME", 'C', 6, 0}, {"FLAG", 'L', 1, 0}}).ok());
    constexpr uint32_t Records = 1000; // more than one block read at a time
    Table t;
    ASSERT_TRUE(t.open(path, {false, false}).ok());
    ASSERT_TRUE(t.lockFile().ok());
    for (uint32_t i = 1; i <= Records; ++i) {
        ASSERT_TRUE(t.appendBlank().ok());
        ASSERT_TRUE(t.putText("NAME", "N" + std::to_string(i)).ok());
        ASSERT_TRUE(t.putLogical("FLAG", i % 3 == 0).ok());
    }
    ASSERT_TRUE(t.goTo(7).ok());
    ASSERT_TRUE(t.deleteRecord().ok());
    // Gives up the lock so that the next call can be refused for the lack of it.
    ASSERT_TRUE(t.unlockAll().ok());
    const int flag = t.fieldIndex("FLAG");
    // An empty optional leaves the flag of the record as it is.
    const auto none = [](uint32_t, std::string_view) { return std::optional<bool>(); };
    EXPECT_EQ(t.visitInPlace(flag, 1, Records, none).code(), ErrorCode::Busy);
    ASSERT_TRUE(t.lockFile().ok());
    EXPECT_FALSE(t.visitInPlace(t.fieldIndex("NAME"), 1, Records, none).ok());
    ASSERT_TRUE(t.goTo(502).ok());
    // The file still has N502 for this record; the walk must show the buffered text instead.
    ASSERT_TRUE(t.putText("NAME", "PENDNG").ok()); // still in the buffer

    // From record 2 to past the end: every fifth record unflagged, every
    // other even one flagged.
    std::vector<uint32_t> seen;
    std::string seven, pending;
    ASSERT_TRUE(t.visitInPlace(flag, 2, Records + 50, [&](uint32_t recno, std::string_view record) {
                     seen.push_back(recno);
                     // Copied into strings, because a string_view does not own the characters it
                     // shows.
                     if (recno == 7)
                         seven = record;
                     if (recno == 502)
                         pending = record;
                     // Asked before the test for even numbers, so record 10 is unflagged although
                     // it is even.
                     if (recno % 5 == 0)
                         return std::optional<bool>(false);
                     if (recno % 2 == 0)
                         return std::optional<bool>(true);
                     return std::optional<bool>();
                 }).ok());
    // From 2 to 1000 makes 999 calls; the 50 numbers past the end bring none.
    ASSERT_EQ(seen.size(), Records - 1);
    EXPECT_EQ(seen.front(), 2u);
    EXPECT_EQ(seen.back(), Records);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // A star for the deleted record, the name filled up to six characters, and F because 7 is no
    // multiple of three.
    EXPECT_EQ(seven, "*N7    F");
    // The callback sees the flag as it was before its own answer is applied: F here, as 502 is no
    // multiple of three, and T on the next check.
    EXPECT_EQ(pending, " PENDNGF");
    EXPECT_EQ(t.rawField(flag), "T") << "the current record";
    ASSERT_TRUE(t.unlockAll().ok());

    Table reader;
    ASSERT_TRUE(reader.open(path, {false, true}).ok());
    reader.setShowDeleted(true);
    for (uint32_t r = 1; r <= Records; ++r) {
        ASSERT_TRUE(reader.goTo(r).ok());
        // Record 1 lies outside the range and keeps its F. Odd numbers that are no multiple of
        // five keep what they were given at first, so 9 is still T.
        const bool expected =
            r == 1 ? false : (r % 5 == 0 ? false : (r % 2 == 0 ? true : r % 3 == 0));
        ASSERT_EQ(reader.rawField(flag), expected ? "T" : "F") << r;
        // The pending name has reached the file as well, and the second opener must see it.
        const std::string name = r == 502 ? "PENDNG" : "N" + std::to_string(r);
        ASSERT_EQ(std::string(reader.rawField(reader.fieldIndex("NAME"))),
                  name + std::string(6 - name.size(), ' '))
            << r;
        EXPECT_EQ(reader.isDeleted(), r == 7) << r;
    }
}

} // namespace
