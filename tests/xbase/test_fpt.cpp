/*
 * Tests of a memo file, the FPT file of numbered blocks that keeps a table's long texts, both
 * through MemoFile and through its raw bytes. A 512-byte header holds the next free block (bytes 0
 * to 3) and the block size (bytes 6 and 7), high byte first; each memo is an 8-byte header and its
 * text, filling whole blocks. Tests write with testsupport::writeMemo, which takes the memo's old
 * block (0 for none) and gives back the block the text ended up in, then read by that number.
 * Damage tests keep the bytes of a good file, change a few and write them back before opening.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <thread>
#include <vector>

#include "support/memo_write.h"
#include "support/temp_files.h"
#include "xbase/codepage.h"
#include "xbase/file.h"
#include "xbase/fpt.h"

using namespace xbase;
using testsupport::readAll;
using testsupport::writeAll;

namespace
{

uint32_t be32At(const std::string &bytes, size_t at)
{
    // The step through unsigned char matters: a byte of 0x80 or more in a signed char would spread
    // its sign over the higher bytes.
    auto b = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Overwrites four bytes and never grows the string, so at + 4 must lie within it.
void putBe32At(std::string &bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// Takes the string by value, so the caller's good copy stays whole and one valid file can serve
// many damage cases.
std::string withBe32(std::string bytes, size_t at, uint32_t v)
{
    putBe32At(bytes, at, v);
    return bytes;
}

// Gives each test a folder of its own, removed afterwards with whatever the test left in it.
// `path` is only a name at first: the tests create the file.
class MemoFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = testsupport::makeTempFolder("tolvane_fpt");
        ASSERT_FALSE(dir.empty());
        path = dir + "/memo.fpt";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dir;
    std::string path;
};

} // namespace

// The first memo goes to the first block wholly behind the 512 bytes of the header, so its number
// is 512 divided by the block size: 8 for 64, 512 for 1.
TEST_F(MemoFileTest, NewFileHeaderPlacesTheFirstMemoAfterIt)
{
    struct Case {
        uint16_t blockSize;
        uint32_t firstBlock;
    } cases[] = {{64, 8}, {512, 1}, {128, 4}, {1, 512}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.blockSize);
        MemoFile memo;
        // Each round creates over the file of the round before; the size of exactly 512 shows that
        // no old memo stays behind.
        ASSERT_TRUE(memo.create(path, c.blockSize));
        std::string bytes = readAll(path);
        ASSERT_EQ(bytes.size(), 512u);
        EXPECT_EQ(be32At(bytes, 0), c.firstBlock);
        EXPECT_EQ(static_cast<unsigned char>(bytes[6]) << 8 | static_cast<unsigned char>(bytes[7]),
                  c.blockSize);

        uint32_t block = 0;
        ASSERT_TRUE(testsupport::writeMemo(memo, "abc", 0, block));
        EXPECT_EQ(block, c.firstBlock);
        ASSERT_TRUE(memo.close());

        MemoFile again;
        // The second argument opens read-only, the third shared with other users.
        ASSERT_TRUE(again.open(path, true, false));
        EXPECT_EQ(again.blockSize(), c.blockSize);
        std::string text;
        ASSERT_TRUE(again.read(block, text));
        EXPECT_EQ(text, "abc");
    }
}

TEST_F(MemoFileTest, RoundTripsTextsAroundBlockBoundaries)
{
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary.push_back(static_cast<char>(i));
    // The length is given because the literal begins with a NUL, which would otherwise end it at
    // once. The text is then 261 bytes.
    binary += std::string("\0\x1a\x1a\r\n", 5);

    // Blocks of 64 bytes, each memo behind an 8-byte header.
    struct Case {
        std::string text;
        // Text plus 8 bytes of header, rounded up to whole blocks: 56 + 8 = 64 fills one block
        // exactly, 57 + 8 = 65 takes a second, and 10000 + 8 takes 157.
        uint32_t blocks;
    } cases[] = {{"x", 1},
                 {std::string(55, 'a'), 1},
                 {std::string(56, 'b'), 1},
                 {std::string(57, 'c'), 2},
                 {std::string(64, 'd'), 2},
                 {std::string(10000, 'e'), 157},
                 {binary, 5}};

    MemoFile writer;
    ASSERT_TRUE(writer.create(path));
    std::vector<uint32_t> blocks;
    // Follows the next free block by hand: 512 / 64 = 8 at first, then on by the blocks of each
    // text.
    uint32_t expected = 8;
    for (const auto &c : cases) {
        uint32_t block = 0;
        ASSERT_TRUE(testsupport::writeMemo(writer, c.text, 0, block));
        EXPECT_EQ(block, expected) << c.text.size();
        blocks.push_back(block);
        expected += c.blocks;
    }

    // Starts at a number no write here should leave in it, so the 0 below must have been set by
    // the call: an empty text takes no block.
    uint32_t block = 99;
    ASSERT_TRUE(testsupport::writeMemo(writer, "", 0, block));
    EXPECT_EQ(block, 0u);

    // Another object on the file sees everything without a flush or close.
    MemoFile reader;
    ASSERT_TRUE(reader.open(path, true, true));
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string text;
        ASSERT_TRUE(reader.read(blocks[i], text));
        EXPECT_EQ(text, cases[i].text) << cases[i].text.size();
    }
    std::string text = "stale";
    // Block 0 means "no memo": reading it succeeds and clears what the string held.
    ASSERT_TRUE(reader.read(0, text));
    EXPECT_EQ(text, "");

    std::string bytes = readAll(path);
    // The empty memo has not moved the pointer, and the last memo is padded to its block's end:
    // 177 blocks, 11328 bytes.
    EXPECT_EQ(be32At(bytes, 0), expected);
    EXPECT_EQ(bytes.size(), uint64_t(expected) * 64);
}

// Whether a text fits is judged by the blocks that the memo's present length fills, not by what it
// once had. A text that does not fit goes to the end, and the old one stays readable where it was.
TEST_F(MemoFileTest, RewritesInPlaceOnlyWhenTheOldBlocksHoldTheText)
{
    MemoFile memo;
    ASSERT_TRUE(memo.create(path));
    uint32_t first = 0, neighbour = 0;
    ASSERT_TRUE(
        testsupport::writeMemo(memo, std::string(100, 'a'), 0, first)); // 108 bytes: two blocks
    ASSERT_TRUE(testsupport::writeMemo(memo, "neighbour", 0, neighbour));
    const auto size = readAll(path).size();

    // 120 bytes still fit the two blocks; a shorter text too.
    for (size_t length : {120u, 3u}) {
        uint32_t block = 0;
        // 120 + 8 = 128 bytes fill both blocks to the last byte; one more would reach into the
        // neighbour.
        ASSERT_TRUE(testsupport::writeMemo(memo, std::string(length, 'b'), first, block));
        EXPECT_EQ(block, first);
        std::string text;
        ASSERT_TRUE(memo.read(first, text));
        EXPECT_EQ(text, std::string(length, 'b'));
        EXPECT_EQ(readAll(path).size(), size);
    }

    // The old memo held 3 bytes: one block. 57 bytes need a second one.
    uint32_t moved = 0;
    ASSERT_TRUE(testsupport::writeMemo(memo, std::string(57, 'c'), first, moved));
    // The first memo has blocks 8 and 9 and the neighbour block 10, so the moved text starts at
    // 11.
    EXPECT_EQ(moved, neighbour + 1);
    EXPECT_GT(readAll(path).size(), size);
    std::string text;
    ASSERT_TRUE(memo.read(first, text));
    EXPECT_EQ(text, "bbb");
    ASSERT_TRUE(memo.read(neighbour, text));
    EXPECT_EQ(text, "neighbour");
    ASSERT_TRUE(memo.read(moved, text));
    EXPECT_EQ(text, std::string(57, 'c'));

    // Emptying a memo leaves its blocks alone.
    uint32_t block = 1;
    ASSERT_TRUE(testsupport::writeMemo(memo, "", moved, block));
    EXPECT_EQ(block, 0u);
    ASSERT_TRUE(memo.read(moved, text));
    EXPECT_EQ(text, std::string(57, 'c'));
}

// Each writer must take the next free block from the file at every append. One that trusted the
// value it saw at open would write over the other's memos.
TEST_F(MemoFileTest, SharedWritersTakingTurnsGetDistinctBlocks)
{
    ASSERT_TRUE(MemoFile().create(path));
    MemoFile users[2];
    for (auto &u : users)
        ASSERT_TRUE(u.open(path, false, true));

    struct Written {
        uint32_t block;
        std::string text;
    };
    std::vector<Written> written;
    for (int i = 0; i < 20; ++i) {
        // Lengths from 1 to 150 in a mixed order, so that memos of one, two and three blocks
        // alternate between the writers.
        Written w{0, std::string(size_t(i * 37 % 150 + 1), char('a' + i))};
        ASSERT_TRUE(testsupport::writeMemo(users[i % 2], w.text, 0, w.block));
        written.push_back(w);
    }
    // In block order, comparing each memo with the one before it is enough to find an overlap.
    std::sort(written.begin(), written.end(),
              [](const Written &a, const Written &b) { return a.block < b.block; });
    // Adding 63 before dividing rounds up: 112 bytes give 183 / 64 = 2 blocks, 149 give 220 / 64 =
    // 3.
    for (size_t i = 1; i < written.size(); ++i)
        EXPECT_GE(written[i].block,
                  written[i - 1].block + (written[i - 1].text.size() + 8 + 63) / 64);
    for (const auto &w : written) {
        for (const auto &u : users) {
            std::string text;
            ASSERT_TRUE(u.read(w.block, text));
            EXPECT_EQ(text, w.text);
        }
    }
}

TEST_F(MemoFileTest, SharedWritersInThreadsDoNotOverwriteEachOther)
{
    ASSERT_TRUE(MemoFile().create(path));
    constexpr int kPerWriter = 300;
    // Each thread opens a MemoFile of its own, as separate users would. A failure just ends the
    // run early and shows as a short list of blocks, which is checked after the joins.
    auto run = [&](char letter, std::vector<uint32_t> &blocks) {
        MemoFile memo;
        if (!memo.open(path, false, true))
            return;
        for (int i = 0; i < kPerWriter; ++i) {
            uint32_t block = 0;
            if (!testsupport::writeMemo(memo, std::string(size_t(i % 90 + 1), letter), 0, block))
                return;
            blocks.push_back(block);
        }
    };
    std::vector<uint32_t> a, b;
    // std::thread copies its arguments, so without std::ref the blocks would not reach `a` and
    // `b`. Neither may be read before its thread is joined.
    std::thread ta(run, 'a', std::ref(a)), tb(run, 'b', std::ref(b));
    ta.join();
    tb.join();
    ASSERT_EQ(a.size(), size_t(kPerWriter));
    ASSERT_EQ(b.size(), size_t(kPerWriter));

    MemoFile reader;
    ASSERT_TRUE(reader.open(path, true, true));
    for (int i = 0; i < kPerWriter; ++i) {
        std::string text;
        ASSERT_TRUE(reader.read(a[i], text));
        ASSERT_EQ(text, std::string(size_t(i % 90 + 1), 'a')) << i;
        ASSERT_TRUE(reader.read(b[i], text));
        ASSERT_EQ(text, std::string(size_t(i % 90 + 1), 'b')) << i;
    }
}

// An append takes the lock at byte 0x7FFFFFFE before it takes new blocks; the test holds that byte
// through a second File and watches the append wait.
TEST_F(MemoFileTest, SharedAppendWaitsWhileAnotherUserHoldsTheHeaderLock)
{
    ASSERT_TRUE(MemoFile().create(path));
    MemoFile memo;
    ASSERT_TRUE(memo.open(path, false, true));
    uint32_t block = 0;
    ASSERT_TRUE(testsupport::writeMemo(memo, std::string(10, 'a'), 0, block));

    File other;
    ASSERT_TRUE(other.open(path, File::Access::ReadWrite));
    ASSERT_TRUE(other.tryLock(0x7FFFFFFE, 1, File::LockKind::Exclusive));

    // Rewriting in place takes no new blocks and so does not wait.
    ASSERT_TRUE(testsupport::writeMemo(memo, "b", block, block));
    // The memo now holds one byte in one block, so 100 + 8 bytes must move to new blocks. Only
    // this thread uses `memo` until get() returns; a failed write comes back as 0, which is no
    // memo's block.
    auto append = std::async(std::launch::async, [&] {
        uint32_t b = 0;
        Status s = testsupport::writeMemo(memo, std::string(100, 'c'), block, b);
        return s ? b : 0u;
    });
    EXPECT_EQ(append.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    // Must come before get(), which would otherwise wait for an append that is itself waiting for
    // this lock.
    ASSERT_TRUE(other.unlock(0x7FFFFFFE, 1));
    EXPECT_EQ(append.get(), 9u);
}

TEST_F(MemoFileTest, ExchangesMemosWithPythonDbf)
{
    if (std::system(TOLVANE_PYTHON " -c 'import dbf' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-dbf is not installed";
    const std::string table = dir + "/notes.dbf";
    const std::string script = dir + "/notes.py";
    writeAll(script, R"(import sys, dbf
table, step = sys.argv[1], sys.argv[2]
if step == 'create':
    t = dbf.Table(table, 'name C(10); notes M', dbf_type='vfp', codepage='cp1252')
    t.open(dbf.READ_WRITE)
    for s in ['short', 'x' * 56, 'Café € „quoted“ ‰', 'y' * 1000]:
        t.append(('n', s))
    t.close()
else:
    t = dbf.Table(table)
    t.open(dbf.READ_WRITE)
    t.append(('n', 'theirs'))
    sys.stdout.buffer.write(t[1].notes.encode('utf-8'))
    t.close()
)");
    // Runs one step of the script and returns what it printed. A failure returns a text that no
    // expected output equals, so the comparison fails and shows the reason.
    auto python = [&](const char *step) {
        std::string command = std::string(TOLVANE_PYTHON) + " " + script + " " + table + " " + step;
        std::string output;
        FILE *pipe = popen(command.c_str(), "r");
        if (!pipe)
            return std::string("popen failed");
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        return pclose(pipe) == 0 ? output : "python failed: " + output;
    };
    ASSERT_EQ(python("create"), "");

    // The memos follow one another from the first block after the header.
    MemoFile memo;
    ASSERT_TRUE(memo.open(dir + "/notes.fpt", false, false));
    const uint32_t blockSize = memo.blockSize();
    ASSERT_GT(blockSize, 0u);
    // Finds the memos by walking the blocks instead of reading their numbers from the table: the
    // first lies behind the header, rounded up to a whole block.
    uint32_t block = (512 + blockSize - 1) / blockSize;
    std::vector<uint32_t> blocks;
    std::vector<std::string> texts;
    for (int i = 0; i < 4; ++i) {
        std::string text;
        ASSERT_TRUE(memo.read(block, text)) << block;
        blocks.push_back(block);
        texts.push_back(cp1252ToUtf8(text));
        // Counts the bytes as stored, before the conversion: "€" is one byte in cp1252 but three
        // in UTF-8, and the longer count could skip a block.
        block += uint32_t((text.size() + 8 + blockSize - 1) / blockSize);
    }
    const std::vector<std::string> expected = {"short", std::string(56, 'x'), "Café € „quoted“ ‰",
                                               std::string(1000, 'y')};
    EXPECT_EQ(texts, expected);

    // Ours: a rewrite in place that python reads through its table, and an
    // appended memo that python's next memo must go after.
    uint32_t same = 0, ours = 0;
    ASSERT_TRUE(testsupport::writeMemo(memo, utf8ToCp1252("Grüße €"), blocks[1], same));
    ASSERT_EQ(same, blocks[1]);
    ASSERT_TRUE(testsupport::writeMemo(memo, "ours", 0, ours));
    // Closed before python opens the same file and appends to it.
    ASSERT_TRUE(memo.close());

    EXPECT_EQ(python("append"), "Grüße €");
    ASSERT_TRUE(memo.open(dir + "/notes.fpt", true, false));
    std::string text;
    ASSERT_TRUE(memo.read(ours, text));
    EXPECT_EQ(text, "ours");
    // "ours" takes 4 + 8 = 12 bytes, one block, so python's memo comes right behind it if python
    // took the next free block from the header we wrote.
    ASSERT_TRUE(memo.read(ours + 1, text));
    EXPECT_EQ(text, "theirs");
}

TEST_F(MemoFileTest, OpenRefusesDamagedHeaders)
{
    MemoFile good;
    ASSERT_TRUE(good.create(path));
    uint32_t block = 0;
    ASSERT_TRUE(testsupport::writeMemo(good, std::string(100, 'a'), 0, block)); // blocks 8 and 9
    ASSERT_TRUE(good.close());
    const std::string valid = readAll(path);

    // The good file has 10 as its next free block and is 640 bytes long, so 11 points past the end
    // and 7 (byte 448) into the header. The block size cases write bytes 4 to 7, of which the size
    // is the last two.
    struct Case {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"short of the header", valid.substr(0, 511)},
        {"block size 0", withBe32(valid, 4, 0)},
        {"block size huge", withBe32(valid, 4, 0xFFFF)},
        {"next free 0", withBe32(valid, 0, 0)},
        {"next free in the header", withBe32(valid, 0, 7)},
        {"next free past the end", withBe32(valid, 0, 11)},
        {"next free huge", withBe32(valid, 0, 0xFFFFFFFF)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, c.bytes);
        MemoFile memo;
        Status s = memo.open(path, false, true);
        EXPECT_EQ(s.code(), ErrorCode::Corrupt);
        EXPECT_NE(s.text().find(path), std::string::npos) << s.text();
        // A refused open must not keep the file open.
        EXPECT_FALSE(memo.file().isOpen());
    }

    MemoFile memo;
    EXPECT_EQ(memo.open(dir + "/missing.fpt", true, false).code(), ErrorCode::NotFound);
    writeAll(path, valid);
    ASSERT_TRUE(memo.open(path, true, false));
    // The write is refused before it touches the file: the bytes are compared next.
    EXPECT_EQ(testsupport::writeMemo(memo, "x", 0, block).code(), ErrorCode::ReadOnly);
    EXPECT_EQ(readAll(path), valid);
}

TEST_F(MemoFileTest, ReadRefusesDamagedBlocks)
{
    MemoFile memo;
    ASSERT_TRUE(memo.create(path));
    uint32_t first = 0, last = 0;
    ASSERT_TRUE(testsupport::writeMemo(memo, "first", 0, first));
    ASSERT_TRUE(testsupport::writeMemo(memo, std::string(100, 'z'), 0, last)); // blocks 9 and 10
    ASSERT_TRUE(memo.close());
    const std::string valid = readAll(path);

    // A file cut off inside its last block still has a sound next-free pointer.
    auto cut = [&](size_t size) {
        std::string b = valid.substr(0, size);
        // Rounds up, so the block cut short still counts as used: 650 bytes give 11, 580 give 10.
        // Without this, open would refuse the file and the read would never be tried.
        putBe32At(b, 0, uint32_t((size + 63) / 64));
        return b;
    };
    // The good file is 704 bytes, with memos at blocks 8 and 9 and 11 next free. A length of 200
    // from byte 520 ends at 720, past the end; with 0xFFFFFFF0 a 32-bit sum would wrap round to
    // 504 and look as if it fitted.
    struct Case {
        const char *name;
        std::string bytes;
        uint32_t block;
    } cases[] = {
        {"block in the header", valid, 1},
        {"block past the end", valid, 11},
        {"block far past the end", valid, 0xFFFFFFFF},
        {"text cut off", cut(10 * 64 + 10), last},
        {"block header cut off", cut(9 * 64 + 4), last},
        {"length past the end", withBe32(valid, 8 * 64 + 4, 200), first},
        {"length huge", withBe32(valid, 8 * 64 + 4, 0xFFFFFFF0), first},
        {"unknown type", withBe32(valid, 8 * 64, 0x41424344), first},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, c.bytes);
        // Open succeeds in every case: damage to a block shows only when that block is read.
        ASSERT_TRUE(memo.open(path, false, false));
        std::string text = "stale";
        Status s = memo.read(c.block, text);
        EXPECT_EQ(s.code(), ErrorCode::Corrupt);
        EXPECT_NE(s.text().find(path), std::string::npos) << s.text();
        // A failed read leaves no old text that a caller could take for the memo.
        EXPECT_EQ(text, "");

        // A damaged old memo is not written over: the new text goes to the next free block.
        uint32_t block = 0;
        ASSERT_TRUE(testsupport::writeMemo(memo, "fresh", c.block, block));
        EXPECT_EQ(block, be32At(c.bytes, 0));
        ASSERT_TRUE(memo.read(block, text));
        EXPECT_EQ(text, "fresh");
        ASSERT_TRUE(memo.close());
    }
}

// Whatever the damage, open, read and write either work or report Corrupt. A read that works need
// not give the old text, but a memo written into a damaged file must read back exactly.
TEST_F(MemoFileTest, RandomDamageGivesCleanResults)
{
    MemoFile memo;
    ASSERT_TRUE(memo.create(path));
    std::vector<uint32_t> blocks;
    for (size_t length : {5u, 56u, 57u, 300u, 1u, 2000u}) {
        uint32_t block = 0;
        ASSERT_TRUE(testsupport::writeMemo(memo, std::string(length, 'm'), 0, block));
        blocks.push_back(block);
    }
    ASSERT_TRUE(memo.close());
    const std::string valid = readAll(path);

    // A fixed seed, so a failing round comes back when the test is run again.
    std::mt19937 random(20261221);
    auto below = [&](size_t n) { return size_t(random() % n); };
    for (int round = 0; round < 400; ++round) {
        std::string bytes = valid;
        switch (round % 3) {
        case 0: // a few random bytes anywhere, mostly in the header and block headers
            for (int i = 0; i < 4; ++i) {
                // Byte 0 to 7 of the header first, then by turns anywhere in the file and in the
                // 8-byte header of some memo.
                size_t at = i == 0  ? below(8)
                            : i % 2 ? below(bytes.size())
                                    : blocks[below(blocks.size())] * 64 + below(8);
                bytes[at] = static_cast<char>(random());
            }
            break;
        case 1: // cut off anywhere
            bytes.resize(below(bytes.size()));
            break;
        default: // random header bytes and block headers
            for (size_t i = 0; i < 8; ++i)
                bytes[i] = static_cast<char>(random());
            // Changes only the length at byte 4 of each memo's header; the type stays valid, so
            // reads get as far as the length.
            for (uint32_t b : blocks)
                putBe32At(bytes, b * 64 + 4, uint32_t(random()));
        }
        writeAll(path, bytes);
        SCOPED_TRACE(round);

        MemoFile damaged;
        // Shared alternates every round and the damage repeats every three, so each kind of damage
        // meets both ways of opening.
        Status s = damaged.open(path, false, round % 2 == 0);
        if (!s) {
            EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
            continue;
        }
        std::vector<uint32_t> probe = blocks;
        for (int i = 0; i < 4; ++i)
            probe.push_back(uint32_t(random()) >> (random() % 32));
        for (uint32_t b : probe) {
            std::string text;
            s = damaged.read(b, text);
            if (s) {
                // A damaged length must not yield more text than the file has bytes.
                EXPECT_LE(text.size(), bytes.size());
            } else {
                EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
            }
        }
        uint32_t block = 0;
        const std::string fresh(size_t(below(200) + 1), 'f');
        // The old block may itself be damaged; the write must then still find a sound place or
        // refuse.
        s = testsupport::writeMemo(damaged, fresh, blocks[below(blocks.size())], block);
        if (s) {
            std::string text;
            ASSERT_TRUE(damaged.read(block, text));
            EXPECT_EQ(text, fresh);
        } else {
            EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
        }
    }
}
