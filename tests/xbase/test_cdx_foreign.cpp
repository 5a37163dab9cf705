// Compound indexes exchanged with another xBase engine, both ways: the files
// in data/ were written by an independent DBFCDX driver, with the record
// order each of their tags walks (data/README.md says how they were made).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/number_keys.h"
#include "support/temp_files.h"
#include "xbase/byteorder.h"
#include "xbase/cdx.h"
#include "xbase/expr.h"
#include "xbase/keys.h"
#include "xbase/workarea.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace
{

// One line of a *_orders.txt file: NAME|KEY|FOR|FLAGS| then record numbers.
struct ForeignTag {
    std::string name, key, condition;
    bool unique = false, descending = false;
    std::vector<uint32_t> walk;
};

// A line splits at its bars, and two bars side by side still give an empty part, so a tag without
// a FOR keeps its fields in place: NAME|KEY||D|3 1 2 has five parts, with an empty condition,
// descending set and a walk of 3, 1, 2. A file that cannot be opened gives an empty list, not an
// error.
std::vector<ForeignTag> readOrders(const std::string &path)
{
    std::vector<ForeignTag> tags;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> parts;
        std::stringstream fields(line);
        std::string part;
        while (std::getline(fields, part, '|'))
            parts.push_back(part);
        // getline gives no last part when a line ends right after its final bar, so a tag with no
        // record numbers is skipped here like a blank line. The first test's count of eight tags
        // notices such a loss.
        if (parts.size() < 5)
            continue;
        ForeignTag t;
        t.name = parts[0];
        t.key = parts[1];
        t.condition = parts[2];
        t.unique = parts[3].find('U') != std::string::npos;
        t.descending = parts[3].find('D') != std::string::npos;
        std::stringstream numbers(parts[4]);
        uint32_t r = 0;
        while (numbers >> r)
            t.walk.push_back(r);
        tags.push_back(std::move(t));
    }
    return tags;
}

std::string dataFile(const std::string &name)
{
    return std::string(TOLVANE_XBASE_DATA) + "/" + name;
}

// Copies the table, memo and (when asked) index `base` into `dir`.
std::string copyFixture(const std::string &dir, const std::string &base, bool withIndex)
{
    for (const char *ext : {".dbf", ".fpt", ".cdx"})
        if (withIndex || std::string(ext) != ".cdx")
            fs::copy_file(dataFile(base + ext), dir + "/" + base + ext);
    return dir + "/" + base + ".dbf";
}

// The tag headers of a compound file by tag name, read straight from its
// bytes (the tag directory of these files is a single leaf).
std::map<std::string, std::string> tagHeaders(const std::string &path)
{
    const std::string b = testsupport::readAll(path);
    std::map<std::string, std::string> out;
    auto u8 = [&](size_t at) { return uint8_t(b.at(at)); };
    auto le16 = [&](size_t at) { return uint32_t(u8(at) | u8(at + 1) << 8); };
    auto le32 = [&](size_t at) { return le16(at) | le16(at + 2) << 16; };
    // The file begins with the header of its tag directory: the root page's offset at 0 and the
    // length of its keys at 12. An offset past the end makes at() throw instead of reading stray
    // bytes.
    const uint32_t K = le16(12);
    const size_t leaf = le32(0);
    if (leaf + 512 > b.size() || (le16(leaf) & 2) == 0)
        return out;
    const uint32_t count = le16(leaf + 2), recMask = le32(leaf + 14);
    // An entry packs, from its lowest bits up, a record number, the count of leading bytes shared
    // with the key before, and the count of trailing blanks cut off. In the tag directory the
    // record number is the file offset of the tag's header.
    const int recBits = u8(leaf + 20), dupBits = u8(leaf + 21), bytes = u8(leaf + 23);
    // Entries grow forward from byte 24 of the page while key text is stacked backward from its
    // end, so keyPos starts past the last byte and moves down.
    size_t keyPos = leaf + 512;
    std::string prev;
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t v = 0;
        for (int k = bytes - 1; k >= 0; --k)
            v = v << 8 | u8(leaf + 24 + i * size_t(bytes) + size_t(k));
        const uint32_t at = uint32_t(v & recMask);
        const uint32_t dup = uint32_t(v >> recBits) & u8(leaf + 18);
        const uint32_t trail = uint32_t(v >> (recBits + dupBits)) & u8(leaf + 19);
        // With K = 10 and the tags ACTIVE and ACTSUPP, the first has dup 0 and trail 4 and stores
        // 6 bytes at leaf + 506; the second shares ACT, has trail 3 and stores the 4 bytes SUPP at
        // leaf + 502.
        const size_t stored = K - dup - trail;
        keyPos -= stored;
        std::string key = prev.substr(0, dup) + b.substr(keyPos, stored);
        // The previous key is kept with its blanks restored, since a dup count may reach into
        // them; the map gets the name without them.
        prev = key + std::string(trail, ' ');
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        out[key] = b.substr(at, 1024);
    }
    return out;
}

// The record numbers `order` walks from top to bottom, deleted ones included.
std::vector<uint32_t> walkOf(Workarea &wa, int order)
{
    std::vector<uint32_t> seen;
    EXPECT_TRUE(wa.setOrder(order));
    Status s = wa.goTop();
    // The bound lets the walk run one entry past the record count, so an order that loops ends
    // here and comes out too long to equal the expected list.
    while (s && !wa.eof() && seen.size() <= wa.table().recordCount()) {
        seen.push_back(wa.recno());
        s = wa.skip(1);
    }
    EXPECT_TRUE(s) << s.text();
    return seen;
}

// Every 37th entry of each order is sought by its own key: the seek lands on
// the first entry of the walk with that key.
void expectSeeksHit(Workarea &wa, int order, const std::vector<uint32_t> &walk)
{
    const OrderInfo info = wa.orderInfo(order);
    std::vector<std::string> keys;
    for (uint32_t r : walk) {
        EXPECT_TRUE(wa.goTo(r));
        std::string key;
        EXPECT_TRUE(wa.currentKey(order, key));
        keys.push_back(key);
    }
    ASSERT_TRUE(wa.setOrder(order));
    for (size_t i = 0; i < walk.size(); i += 37) {
        // currentKey gives the key's stored bytes while seek takes a value, so numeric keys are
        // decoded back to a number first.
        const Value wanted = info.keyType == 'N'
                                 ? Value::numeric(testsupport::decodeNumberKey(keys[i]))
                                 : Value::character(keys[i]);
        bool found = false;
        ASSERT_TRUE(wa.seek(wanted, false, found));
        EXPECT_TRUE(found) << info.tag << " entry " << i;
        // Equal keys stand next to one another, so stepping back finds the first: if entries 72 to
        // 74 share a key, i = 74 gives first = 72, and the seek must stop at walk[72].
        size_t first = i;
        while (first > 0 && keys[first - 1] == keys[i])
            --first;
        EXPECT_EQ(wa.recno(), walk[first]) << info.tag << " entry " << i;
    }
}

class CdxForeignTest : public ::testing::TestWithParam<const char *>
{
  protected:
    testsupport::TempFolder dir{"tolvane_cdxforeign"};
};

} // namespace

TEST_P(CdxForeignTest, ForeignTagsWalkInTheirRecordedOrderAndSeeksHit)
{
    const std::string base = GetParam();
    const std::vector<ForeignTag> tags = readOrders(dataFile(base + "_orders.txt"));
    // Without this count an unreadable or shortened orders file would leave the loop with little
    // or nothing to check, and the test could still pass.
    ASSERT_EQ(tags.size(), 8u);
    Workarea wa;
    ASSERT_TRUE(wa.open(copyFixture(dir.path(), base, true), {true, true}));
    ASSERT_EQ(wa.orderCount(), 8);
    for (const ForeignTag &t : tags) {
        SCOPED_TRACE(t.name);
        const int order = wa.findOrder(t.name);
        ASSERT_GT(order, 0);
        EXPECT_EQ(wa.orderInfo(order).keyExpr, t.key);
        EXPECT_EQ(wa.orderInfo(order).forExpr, t.condition);
        const std::vector<uint32_t> walk = walkOf(wa, order);
        EXPECT_EQ(walk, t.walk);
        expectSeeksHit(wa, order, walk);
    }
}

// The same tags written here: every header field the format fixes matches
// the other engine's, and the orders walk as the other engine's do.
TEST_P(CdxForeignTest, TagsWrittenHereMatchTheForeignHeadersAndOrders)
{
    const std::string base = GetParam();
    const std::vector<ForeignTag> tags = readOrders(dataFile(base + "_orders.txt"));
    const std::string table = copyFixture(dir.path(), base, false);
    const std::string index = dir.file(base + ".cdx");
    {
        // Plain orders through the work area, which works out each key's
        // length and type; UNIQUE and DESCENDING ones through the index file.
        Workarea wa;
        ASSERT_TRUE(wa.open(table, {true, false}, false));
        std::vector<Workarea::OrderSpec> plain;
        for (const ForeignTag &t : tags)
            if (!t.unique && !t.descending)
                plain.push_back({t.name, t.key, t.condition});
        ASSERT_TRUE(wa.createOrders(index, plain, true));
        // The keys come from the open work area, but the tags are added after it is closed, so
        // both wait here until then.
        std::vector<std::pair<CdxTagInfo, CdxKeyBuffer>> special;
        for (const ForeignTag &t : tags) {
            if (!t.unique && !t.descending)
                continue;
            // A throwaway order over the same key, in its own file, supplies the key length, type
            // and bytes. It has no condition and info.forExpr stays unset, so this path suits just
            // tags without a FOR.
            ASSERT_TRUE(wa.createOrder(dir.file("probe.cdx"), "PROBE", t.key, "", true));
            const OrderInfo probe = wa.orderInfo(wa.findOrder("PROBE"));
            CdxTagInfo info;
            info.name = t.name;
            info.keyExpr = t.key;
            info.keyLength = probe.keyLength;
            info.keyType = probe.keyType;
            info.unique = t.unique;
            info.descending = t.descending;
            CdxKeyBuffer keys(probe.keyLength);
            const int order = wa.findOrder("PROBE");
            // Keys go in by record number, unsorted and with duplicates even for a UNIQUE tag; the
            // walks compared at the end of the test show whether the finished tag sorts and thins
            // them out as the other engine does.
            for (uint32_t r = 1; r <= wa.table().recordCount(); ++r) {
                ASSERT_TRUE(wa.goTo(r));
                std::string key;
                ASSERT_TRUE(wa.currentKey(order, key));
                keys.add(key, r);
            }
            special.emplace_back(info, std::move(keys));
        }
        ASSERT_TRUE(wa.close());
        CdxFile f;
        ASSERT_TRUE(f.open(index, false, false));
        for (auto &[info, keys] : special) {
            int number = -1;
            ASSERT_TRUE(f.addTag(info, std::move(keys), number));
        }
        ASSERT_TRUE(f.close());
    }

    const auto theirs = tagHeaders(dataFile(base + ".cdx"));
    const auto ours = tagHeaders(index);
    ASSERT_EQ(theirs.size(), 8u);
    for (const ForeignTag &t : tags) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(ours.count(t.name));
        const std::string &a = ours.at(t.name), &b = theirs.at(t.name);
        // Fields are compared as raw bytes. The start of the header is left out because it holds
        // the root page's offset, which depends on where each writer put its pages.
        auto field = [](const std::string &h, size_t at, size_t n) { return h.substr(at, n); };
        EXPECT_EQ(field(a, 12, 2), field(b, 12, 2)) << "key length";
        EXPECT_EQ(field(a, 14, 1), field(b, 14, 1)) << "options";
        EXPECT_EQ(field(a, 15, 1), field(b, 15, 1)) << "signature";
        EXPECT_EQ(field(a, 502, 2), field(b, 502, 2)) << "order";
        EXPECT_EQ(field(a, 504, 8), field(b, 504, 8)) << "pool offsets and lengths";
        EXPECT_EQ(field(a, 512, 512), field(b, 512, 512)) << "expression pool";
    }

    Workarea wa;
    ASSERT_TRUE(wa.open(table, {true, true}));
    for (const ForeignTag &t : tags) {
        SCOPED_TRACE(t.name);
        const int order = wa.findOrder(t.name);
        ASSERT_GT(order, 0);
        EXPECT_EQ(walkOf(wa, order), t.walk);
    }
}

// Each name stands for four files in data/, ending in .dbf, .fpt, .cdx and _orders.txt, and the
// tests expect eight tags in each set.
INSTANTIATE_TEST_SUITE_P(Files, CdxForeignTest, ::testing::Values("small", "large"));

// Index files of earlier versions of this program left the FOR expression's
// pool offset 0; their conditions still read back whole.
TEST(CdxForeign, EarlierFilesWithoutPoolOffsetsKeepTheirConditions)
{
    testsupport::TempFolder dir("tolvane_cdxforeign");
    const std::string table = copyFixture(dir.path(), "small", false);
    const std::string index = dir.file("small.cdx");
    {
        Workarea wa;
        ASSERT_TRUE(wa.open(table, {true, false}, false));
        ASSERT_TRUE(
            wa.createOrders(index, {{"ACTSUPP", "UPPER(SUPPLIER)+UPPER(PLU)", "ACTIVE"}}, true));
    }
    std::string bytes = testsupport::readAll(index);
    const auto headers = tagHeaders(index);
    ASSERT_TRUE(headers.count("ACTSUPP"));
    // tagHeaders gives a header's contents but not its place, so the offset is found by searching
    // for the same bytes.
    const size_t at = bytes.find(headers.at("ACTSUPP"));
    ASSERT_NE(at, std::string::npos);
    // Just the two bytes of the offset are cleared; the lengths and the pool stay, so the reader
    // has to find the condition without being told where it starts.
    bytes[at + 504] = bytes[at + 505] = 0;
    testsupport::writeAll(index, bytes);
    Workarea wa;
    ASSERT_TRUE(wa.open(table, {true, true}));
    EXPECT_EQ(wa.orderInfo(1).keyExpr, "UPPER(SUPPLIER)+UPPER(PLU)");
    EXPECT_EQ(wa.orderInfo(1).forExpr, "ACTIVE");
}
