// Damaged tables: whatever the bytes, opening, walking and reading give a
// clean error or a valid result, and never write to the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/temp_files.h"
#include "xbase/dbf.h"

using namespace xbase;
using testsupport::readAll;
using testsupport::writeAll;

namespace
{

// Builds one small valid table in SetUp, keeps its bytes in `valid`, and runs damaged copies of
// them through exercise(). Each call writes its bytes over `path` afresh, so no case starts from a
// table file that an earlier one changed. The two counters add up over the calls and show at the
// end whether both outcomes came about.
class DbfFuzzTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = testsupport::makeTempFolder("tolvane_dbffuzz");
        ASSERT_FALSE(dir.empty());
        path = dir + "/fuzz.dbf";
        ASSERT_TRUE(Table::create(path, {{"NAME", 'C', 10, 0},
                                         {"QTY", 'N', 6, 2},
                                         {"DAY", 'D', 8, 0},
                                         {"OK", 'L', 1, 0},
                                         {"NOTE", 'M', 10, 0}}));
        Table t;
        ASSERT_TRUE(t.open(path, {true, false}));
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putText("NAME", "item " + std::to_string(i)));
            ASSERT_TRUE(t.putNumber("QTY", i * 1.25));
            ASSERT_TRUE(t.putDate("DAY", julianFromYmd(2020, i, 10 + i)));
            ASSERT_TRUE(t.putLogical("OK", i % 2 == 1));
            ASSERT_TRUE(t.putMemo("NOTE", std::string(size_t(i) * 50, char('a' + i))));
        }
        // The record appended last is still the current one, so record 3 gets the deletion mark
        // and the sample holds a deleted record too.
        ASSERT_TRUE(t.deleteRecord());
        ASSERT_TRUE(t.close());
        valid = readAll(path);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Opens `bytes` as a table and reads everything there is to read.
    void exercise(const std::string &bytes, OpenOptions options)
    {
        writeAll(path, bytes);
        {
            Table t;
            Status s = t.open(path, options);
            if (!s) {
                ++rejected;
                ASSERT_NE(s.text().find(path), std::string::npos) << s.text();
                ASSERT_FALSE(t.isOpen());
                return;
            }
            ++opened;
            ASSERT_GE(t.fieldCount(), 1);
            // Starts at 1 for the deletion flag ahead of the fields, which field offsets leave
            // out. In the undamaged table NAME has offset 0 and QTY offset 10, and the sum ends at
            // 1+10+6+8+1+10 = 36, the record length.
            uint64_t widths = 1;
            for (int i = 0; i < t.fieldCount(); ++i) {
                ASSERT_GT(t.fieldInfo(i).width, 0u);
                ASSERT_EQ(t.fieldInfo(i).offset + 1, widths);
                widths += t.fieldInfo(i).width;
            }
            ASSERT_EQ(widths, t.recordLength());
            // Widened to 64 bits so that a huge record count cannot wrap round and pass as fitting
            // the file.
            ASSERT_LE(uint64_t(t.headerLength()) + uint64_t(t.recordCount()) * t.recordLength(),
                      bytes.size());

            auto readRecord = [&] {
                for (int i = 0; i < t.fieldCount(); ++i) {
                    ASSERT_EQ(t.rawField(i).size(), t.fieldInfo(i).width);
                    Value v;
                    std::string text;
                    // A getter may refuse damaged contents, but then its status has to carry a
                    // message.
                    for (Status r : {t.getValue(i, v), t.getText(i, text), t.getRaw(i, text)})
                        ASSERT_TRUE(r.ok() || !r.text().empty());
                }
                t.isDeleted();
            };
            ASSERT_TRUE(t.goTop());
            // The bound ends the walk even if skip() never reaches the end; the eof check after
            // the loop then fails instead of the test hanging.
            for (uint32_t n = 0; !t.eof() && n <= t.recordCount(); ++n) {
                readRecord();
                ASSERT_TRUE(t.skip(1));
            }
            ASSERT_TRUE(t.eof());
            ASSERT_TRUE(t.goBottom());
            // This also runs when the table has no records, so reading without a current record
            // must be harmless as well.
            readRecord();
            ASSERT_TRUE(t.skip(-1));
            ASSERT_TRUE(t.goTo(t.recordCount() + 1));
            ASSERT_TRUE(t.eof());
            ASSERT_TRUE(t.close());
        }
        // An exclusive open may repair the file, so only shared opens must leave the bytes as they
        // were. The inner block has destroyed the table by now, so a write made on closing would
        // show too.
        if (!options.exclusive) {
            ASSERT_EQ(readAll(path), bytes) << "a damaged table was written to";
        }
    }

    std::string dir;
    std::string path;
    std::string valid;
    int opened = 0;
    int rejected = 0;
};

} // namespace

TEST_F(DbfFuzzTest, DamagedTablesGiveCleanErrorsOrValidResults)
{
    // The fixed seed makes every run try the same damage, so a variant number in a failure trace
    // can be reproduced.
    std::mt19937 rng(20240229);
    auto pick = [&](size_t n) { return size_t(rng() % n); };
    // What is left after three records of 36 bytes and the single byte that ends the file.
    const size_t headerLength = valid.size() - 3 * (1 + 10 + 6 + 8 + 1 + 10) - 1;

    // Every truncation, opened to share and opened alone to repair.
    for (size_t len = 0; len < valid.size(); ++len) {
        SCOPED_TRACE("truncated to " + std::to_string(len));
        exercise(valid.substr(0, len), {false, false});
        exercise(valid.substr(0, len), {true, true});
        // An ASSERT inside exercise() leaves only that function, so the loop has to stop itself at
        // the first broken case.
        if (HasFatalFailure())
            return;
    }

    // Every single bit of the header and the first record flipped.
    for (size_t at = 0; at < headerLength + 38; ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE("bit " + std::to_string(bit) + " of byte " + std::to_string(at));
            std::string bytes = valid;
            bytes[at] = char(bytes[at] ^ (1 << bit));
            exercise(bytes, {false, false});
            if (HasFatalFailure())
                return;
        }
    }

    // A few header and descriptor bytes set to telling values, and whole files
    // of noise behind a plausible version byte.
    const unsigned char telling[] = {0x00, 0x01, 0x0D, 0x20, 0x7F, 0x80, 0xFE, 0xFF};
    for (int variant = 0; variant < 1000; ++variant) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        std::string bytes = valid;
        // Damages one to four places; the same place may be drawn twice.
        for (size_t k = 0, n = 1 + pick(4); k < n; ++k)
            bytes[pick(headerLength)] =
                char(pick(2) ? telling[pick(sizeof telling)] : unsigned(rng() & 0xFF));
        exercise(bytes, {false, false});
        if (HasFatalFailure())
            return;
    }
    const unsigned char versions[] = {0x03, 0xF5, 0x30, 0x83};
    for (int variant = 0; variant < 300; ++variant) {
        SCOPED_TRACE("noise " + std::to_string(variant));
        std::string bytes(pick(400), '\0');
        for (char &c : bytes)
            c = char(rng() & 0xFF);
        if (!bytes.empty() && pick(2))
            bytes[0] = char(versions[pick(sizeof versions)]);
        exercise(bytes, {false, false});
        if (HasFatalFailure())
            return;
    }
    // Both outcomes must have happened, or the damage was not telling.
    EXPECT_GT(opened, 100);
    EXPECT_GT(rejected, 100);
}
