#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>

#include "support/number_keys.h"
#include "support/temp_files.h"
#include "xbase/cdx.h"
#include "xbase/file.h"
#include "xbase/keys.h"

using namespace xbase;
using testsupport::readAll;
using testsupport::writeAll;

namespace
{

using Entry = std::pair<std::string, uint32_t>;
using Model = std::set<Entry>; // (key, recno) pairs in index order

// A fresh folder per test, removed afterwards.
class TempDir : public testsupport::TempFolder
{
  public:
    TempDir() : TempFolder("tolvane_cdx") {}
};

std::string pad(std::string s, size_t n, char fill = ' ')
{
    s.resize(n, fill);
    return s;
}

uint32_t le32(const std::string &b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint32_t be32(const std::string &b, size_t at)
{
    return uint32_t(uint8_t(b[at + 3])) | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at])) << 24;
}
uint16_t le16(const std::string &b, size_t at)
{
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

int addTag(CdxFile &f, const std::string &name, uint16_t keyLength, char type,
           const std::vector<Entry> &entries = {}, bool unique = false)
{
    CdxTagInfo info;
    info.name = name;
    info.keyExpr = name;
    info.keyLength = keyLength;
    info.keyType = type;
    info.unique = unique;
    CdxKeyBuffer buf{keyLength};
    for (const auto &e : entries)
        buf.add(e.first, e.second);
    int tag = -1;
    Status s = f.addTag(info, std::move(buf), tag);
    EXPECT_TRUE(s) << s.text();
    return tag;
}

// Past the last entry: on no entry, and the cursor's position (what the
// grids' scroll bars show) is at the very end.
bool pastLast(CdxCursor &c)
{
    double fraction = 0;
    return !c.valid() && c.position(fraction) && fraction == 1;
}

// A cursor stepped back past the first entry: on no entry, and its step
// forward lands on the first one (`first`; the end of an empty tag).
void expectBeforeFirst(CdxCursor c, const std::optional<Entry> &first)
{
    EXPECT_FALSE(c.valid());
    EXPECT_FALSE(pastLast(c));
    ASSERT_TRUE(c.next());
    if (first)
        EXPECT_EQ(Entry(std::string(c.key()), c.recno()), *first);
    else
        EXPECT_TRUE(pastLast(c));
}

std::vector<Entry> walk(CdxFile &f, int tag, bool forward)
{
    std::vector<Entry> out;
    CdxCursor c(f, tag);
    Status s = forward ? c.first() : c.last();
    while (s && c.valid()) {
        out.emplace_back(std::string(c.key()), c.recno());
        s = forward ? c.next() : c.prev();
    }
    EXPECT_TRUE(s) << s.text();
    if (forward)
        EXPECT_TRUE(pastLast(c));
    else
        expectBeforeFirst(c, out.empty() ? std::nullopt : std::optional<Entry>(out.back()));
    return out;
}

// Full walks both ways, then seeks of present keys, prefixes and absent keys.
void expectMatches(CdxFile &f, int tag, const Model &m, std::mt19937 &rng)
{
    std::vector<Entry> want(m.begin(), m.end());
    ASSERT_EQ(walk(f, tag, true), want) << "tag " << tag;
    std::reverse(want.begin(), want.end());
    ASSERT_EQ(walk(f, tag, false), want) << "tag " << tag;
    if (m.empty())
        return;
    CdxCursor c(f, tag);
    bool found = false;
    for (int i = 0; i < 150; ++i) {
        const Entry &e = *std::next(m.begin(), ptrdiff_t(rng() % m.size()));
        ASSERT_TRUE(c.seek(e.first, found));
        EXPECT_TRUE(found);
        EXPECT_EQ(c.recno(), m.lower_bound({e.first, 0})->second);
        ASSERT_TRUE(c.seekLast(e.first, found));
        EXPECT_TRUE(found);
        EXPECT_EQ(c.recno(), std::prev(m.upper_bound({e.first, UINT32_MAX}))->second);

        ASSERT_TRUE(c.seekEntry(e.first, e.second));
        ASSERT_TRUE(c.valid());
        EXPECT_EQ(Entry(std::string(c.key()), c.recno()), e);
        ASSERT_TRUE(c.next());
        auto after = m.upper_bound(e);
        if (after == m.end())
            EXPECT_TRUE(pastLast(c));
        else
            EXPECT_EQ(Entry(std::string(c.key()), c.recno()), *after);

        // A prefix, possibly altered so that it is absent.
        std::string probe = e.first.substr(0, 1 + rng() % e.first.size());
        if (rng() % 2)
            probe.back() = char(uint8_t(probe.back()) + 1);
        ASSERT_TRUE(c.seek(probe, found));
        auto lo = m.lower_bound({probe, 0});
        if (lo == m.end()) {
            EXPECT_TRUE(pastLast(c));
            EXPECT_FALSE(found);
        } else {
            EXPECT_EQ(Entry(std::string(c.key()), c.recno()), *lo) << probe;
            EXPECT_EQ(found, lo->first.compare(0, probe.size(), probe) == 0);
        }
    }
}

struct TagShape {
    const char *name;
    uint16_t keyLength;
    char type;
};

const TagShape kShapes[] = {{"NAME", 12, 'C'}, {"AMOUNT", 8, 'N'}, {"CODE", 3, 'C'}};

std::string randomKey(const TagShape &shape, std::mt19937 &rng)
{
    if (shape.type == 'N') {
        if (rng() % 20 == 0)
            return encodeNumberKey(rng() % 2 ? 1e12 : -1e12);
        return encodeNumberKey(double(int(rng() % 2001) - 1000) / 4);
    }
    if (shape.keyLength == 3) {
        std::string digit(1, char('0' + rng() % 10));
        return rng() % 2 ? pad(digit, 3) : "  " + digit;
    }
    static const char *const prefixes[] = {"", "A", "AB", "ABC", "ABCD", "B", "ZZ", "\x8E"};
    std::string key = prefixes[rng() % 8];
    for (int n = int(rng() % 7); n > 0; --n)
        key += "ABC D"[rng() % 5];
    return pad(key, shape.keyLength);
}

uint32_t randomRecno(std::mt19937 &rng)
{
    return rng() % 20 == 0 ? 1 + rng() % 40000000 : 1 + rng() % 100000;
}

Entry modelEntry(const Model &m, std::mt19937 &rng)
{
    return *std::next(m.begin(), ptrdiff_t(rng() % m.size()));
}

} // namespace

TEST(CdxKeys, NumberKeysSortLikeTheNumbers)
{
    const double values[] = {-1e300, -1e12, -12345.678, -1, -0.5,  -1e-300,   0,    1e-300,
                             0.25,   1,     2,          10, 99.99, 12345.678, 1e12, 1e300};
    for (size_t i = 0; i < std::size(values); ++i) {
        std::string k = encodeNumberKey(values[i]);
        ASSERT_EQ(k.size(), 8u);
        EXPECT_EQ(testsupport::decodeNumberKey(k), values[i]);
        if (i > 0) {
            EXPECT_LT(std::memcmp(encodeNumberKey(values[i - 1]).data(), k.data(), 8), 0)
                << values[i - 1] << " vs " << values[i];
        }
    }
    EXPECT_EQ(encodeNumberKey(-0.0), encodeNumberKey(0.0));
    EXPECT_EQ(encodeNumberKey(1.0), std::string("\xBF\xF0\0\0\0\0\0\0", 8));
    EXPECT_EQ(encodeNumberKey(-1.0), std::string("\x40\x0F\xFF\xFF\xFF\xFF\xFF\xFF", 8));
    EXPECT_EQ(testsupport::decodeNumberKey("short"), 0);

    JulianDay d1 = julianFromYmd(1999, 12, 31), d2 = julianFromYmd(2026, 12, 21);
    EXPECT_EQ(encodeDateKey(d2), encodeNumberKey(double(d2)));
    EXPECT_LT(encodeDateKey(0), encodeDateKey(d1));
    EXPECT_LT(encodeDateKey(d1), encodeDateKey(d2));
}

TEST(CdxIndex, RandomUpdatesMatchAModelAcrossReopen)
{
    TempDir dir;
    const std::string path = dir.file("model.cdx");
    std::mt19937 rng(20261221);
    CdxFile f;
    ASSERT_TRUE(f.create(path));
    for (const auto &shape : kShapes)
        addTag(f, shape.name, shape.keyLength, shape.type);
    Model models[3];

    auto randomOp = [&](int tag, int insertPercent) {
        Model &m = models[tag];
        const int roll = int(rng() % 100);
        if (m.empty() || roll < insertPercent) {
            Entry e{randomKey(kShapes[tag], rng), randomRecno(rng)};
            Status s = f.insertKey(tag, e.first, e.second);
            ASSERT_TRUE(s) << s.text();
            m.insert(e);
        } else if (roll < insertPercent + 5) {
            Entry e{randomKey(kShapes[tag], rng), 50000000 + rng() % 1000};
            EXPECT_EQ(f.deleteKey(tag, e.first, e.second).code(), ErrorCode::NotFound);
        } else {
            Entry e = modelEntry(m, rng);
            Status s = f.deleteKey(tag, e.first, e.second);
            ASSERT_TRUE(s) << s.text();
            m.erase(e);
        }
    };

    for (int round = 0; round < 4; ++round) {
        const int insertPercent = round < 2 ? 70 : round == 2 ? 50 : 5;
        for (int op = 0; op < 6000; ++op) {
            randomOp(int(rng() % 3), insertPercent);
            if (op % 600 == 0) {
                // A cursor keeps its place while the tag changes under it.
                const int tag = int(rng() % 3);
                if (models[tag].empty())
                    continue;
                const Entry saved = modelEntry(models[tag], rng);
                CdxCursor c(f, tag);
                ASSERT_TRUE(c.seekEntry(saved.first, saved.second));
                for (int i = 0; i < 60; ++i)
                    randomOp(tag, 50);
                CdxCursor back = c;
                ASSERT_TRUE(c.next());
                ASSERT_TRUE(back.prev());
                const Model &m = models[tag];
                auto after = m.upper_bound(saved);
                if (after == m.end())
                    EXPECT_TRUE(pastLast(c));
                else
                    EXPECT_EQ(Entry(std::string(c.key()), c.recno()), *after);
                auto before = m.lower_bound(saved);
                if (before == m.begin())
                    expectBeforeFirst(back,
                                      m.empty() ? std::nullopt : std::optional<Entry>(*m.begin()));
                else
                    EXPECT_EQ(Entry(std::string(back.key()), back.recno()), *std::prev(before));
            }
        }
        for (int tag = 0; tag < 3; ++tag)
            expectMatches(f, tag, models[tag], rng);
        if (round == 1 || round == 3) {
            ASSERT_TRUE(f.close());
            ASSERT_TRUE(f.open(path, false, false));
            ASSERT_EQ(f.tagCount(), 3);
            EXPECT_EQ(f.tagInfo(1).keyType, 'N'); // 8-byte key, expression not text
            EXPECT_EQ(f.tagInfo(2).keyType, 'C');
            for (int tag = 0; tag < 3; ++tag)
                expectMatches(f, tag, models[tag], rng);
        }
    }
}

// Pages keep their entries' compression counts between commits and skip the
// write when an entry was added and taken out again: whatever order of
// inserts, deletes, add-then-delete pairs and flushes, the file read afresh
// holds exactly the model.
TEST(CdxIndex, FlushedPagesMatchAModelAfterAddAndRemovePairs)
{
    TempDir dir;
    const std::string path = dir.file("pairs.cdx");
    std::mt19937 rng(4242);
    CdxFile f;
    ASSERT_TRUE(f.create(path));
    for (const auto &shape : kShapes)
        addTag(f, shape.name, shape.keyLength, shape.type);
    Model models[3];
    for (int op = 0; op < 12000; ++op) {
        const int tag = int(rng() % 3);
        Model &m = models[tag];
        const int roll = int(rng() % 100);
        if (m.empty() || roll < 45) {
            Entry e{randomKey(kShapes[tag], rng), randomRecno(rng)};
            ASSERT_TRUE(f.insertKey(tag, e.first, e.second));
            m.insert(e);
        } else if (roll < 70) {
            Entry e = modelEntry(m, rng);
            ASSERT_TRUE(f.deleteKey(tag, e.first, e.second));
            m.erase(e);
        } else {
            // Added, perhaps flushed, then removed; sometimes an entry next
            // to it goes or comes in between.
            Entry e{randomKey(kShapes[tag], rng), 60000000 + uint32_t(op)};
            ASSERT_TRUE(f.insertKey(tag, e.first, e.second));
            const int between = int(rng() % 4);
            if (between == 0) {
                ASSERT_TRUE(f.flush());
            }
            Entry other{e.first, e.second + 1};
            if (between == 1) {
                ASSERT_TRUE(f.insertKey(tag, other.first, other.second));
            }
            ASSERT_TRUE(f.deleteKey(tag, e.first, e.second));
            if (between == 1) {
                ASSERT_TRUE(f.deleteKey(tag, other.first, other.second));
            }
        }
        if (rng() % 8 == 0) {
            ASSERT_TRUE(f.flush());
        }
        if (op % 3000 == 2999) {
            ASSERT_TRUE(f.close());
            ASSERT_TRUE(f.open(path, false, false));
            for (int t = 0; t < 3; ++t)
                expectMatches(f, t, models[t], rng);
        }
    }
}

TEST(CdxIndex, FreedPagesAreReusedBeforeTheFileGrows)
{
    TempDir dir;
    const std::string path = dir.file("free.cdx");
    std::mt19937 rng(7);
    std::vector<Entry> entries;
    for (int i = 0; i < 3000; ++i)
        entries.emplace_back(pad(std::to_string(rng() % 100000), 20, '.'), uint32_t(i + 1));
    CdxFile f;
    ASSERT_TRUE(f.create(path));
    int tag = addTag(f, "K", 20, 'C');
    auto sizeNow = [&] {
        EXPECT_TRUE(f.flush());
        return std::filesystem::file_size(path);
    };
    for (const auto &e : entries)
        ASSERT_TRUE(f.insertKey(tag, e.first, e.second));
    const auto full = sizeNow();
    for (const auto &e : entries)
        ASSERT_TRUE(f.deleteKey(tag, e.first, e.second));
    EXPECT_TRUE(walk(f, tag, true).empty());
    EXPECT_EQ(sizeNow(), full);
    for (const auto &e : entries)
        ASSERT_TRUE(f.insertKey(tag, e.first, e.second));
    EXPECT_EQ(sizeNow(), full);
    EXPECT_EQ(walk(f, tag, true).size(), entries.size());
}

// Appending in key order (new records with rising numbers or dates) keeps
// the pages full instead of leaving a trail of half-empty ones.
TEST(CdxIndex, AppendingInKeyOrderFillsPagesLikeABulkBuild)
{
    TempDir dir;
    std::vector<Entry> entries;
    for (uint32_t r = 1; r <= 6000; ++r)
        entries.emplace_back(encodeNumberKey(1000.0 + r * 0.37), r);
    CdxFile appended, bulk;
    ASSERT_TRUE(appended.create(dir.file("append.cdx")));
    ASSERT_TRUE(bulk.create(dir.file("bulk.cdx")));
    const int tag = addTag(appended, "AMOUNT", 8, 'N');
    addTag(bulk, "AMOUNT", 8, 'N', entries);
    for (const auto &e : entries)
        ASSERT_TRUE(appended.insertKey(tag, e.first, e.second));
    ASSERT_TRUE(appended.close());
    ASSERT_TRUE(bulk.close());
    const auto appendedSize = std::filesystem::file_size(dir.file("append.cdx"));
    const auto bulkSize = std::filesystem::file_size(dir.file("bulk.cdx"));
    EXPECT_LE(appendedSize, bulkSize + bulkSize / 20);
}

// Deleting can make a leaf bigger: "Q" followed by blanks stores one byte,
// and so does "Q", blanks, "Z" after it (sharing 99 bytes with it); with
// the first gone, the second shares nothing and stores all 100. Full
// bulk-built leaves must then split.
TEST(CdxIndex, ADeleteThatGrowsAPageSplitsIt)
{
    TempDir dir;
    const std::string path = dir.file("grow.cdx");
    std::vector<Entry> entries;
    uint32_t r = 1;
    for (char c = '!'; c <= '~'; ++c) {
        entries.emplace_back(pad(std::string(1, c), 100), r++);
        entries.emplace_back(pad(std::string(1, c), 99) + "Z", r++);
    }
    CdxFile f;
    ASSERT_TRUE(f.create(path));
    const int tag = addTag(f, "GROW", 100, 'C', entries);
    Model model(entries.begin(), entries.end());
    for (size_t i = 0; i < entries.size(); i += 6) {
        ASSERT_TRUE(f.deleteKey(tag, entries[i].first, entries[i].second));
        model.erase(entries[i]);
    }
    ASSERT_TRUE(f.close());
    ASSERT_TRUE(f.open(path, false, false));
    std::mt19937 rng(3);
    expectMatches(f, tag, model, rng);
}

TEST(CdxIndex, BulkBuildEqualsIncrementalBuild)
{
    TempDir dir;
    const std::string path = dir.file("bulk.cdx");
    std::mt19937 rng(99);
    std::vector<Entry> entries;
    Model model;
    for (uint32_t r = 1; r <= 4000; ++r) {
        // Long shared prefixes, duplicates, trailing blanks, and record
        // numbers added out of order.
        std::string key = "CUSTOMER" + std::to_string(rng() % 700);
        entries.emplace_back(pad(key, 20), r * 7919 % 100003 + 1);
    }
    for (const auto &e : entries)
        model.insert(e);
    CdxFile f;
    ASSERT_TRUE(f.create(path));
    const int bulk = addTag(f, "BULK", 20, 'C', entries);
    const int incr = addTag(f, "INCR", 20, 'C');
    for (const auto &e : entries)
        ASSERT_TRUE(f.insertKey(incr, e.first, e.second));
    const std::vector<Entry> want(model.begin(), model.end());
    EXPECT_EQ(walk(f, bulk, true), want);
    EXPECT_EQ(walk(f, incr, true), want);

    // Full bulk-built leaves take further updates (they split at once).
    ASSERT_TRUE(f.close());
    ASSERT_TRUE(f.open(path, false, false));
    for (int i = 0; i < 1500; ++i) {
        Entry e{pad("CUSTOMER" + std::to_string(rng() % 800), 20), 200000 + uint32_t(i)};
        ASSERT_TRUE(f.insertKey(bulk, e.first, e.second));
        model.insert(e);
        Entry gone = modelEntry(model, rng);
        ASSERT_TRUE(f.deleteKey(bulk, gone.first, gone.second));
        model.erase(gone);
    }
    expectMatches(f, bulk, model, rng);

    // A unique tag keeps the first record of each key, built or inserted.
    const int uniq = addTag(f, "UNIQ", 20, 'C', entries, true);
    ASSERT_TRUE(f.insertKey(uniq, entries[0].first, 1));
    std::vector<Entry> firsts;
    for (const auto &e : std::vector<Entry>(want))
        if (firsts.empty() || firsts.back().first != e.first)
            firsts.push_back(e);
    EXPECT_EQ(walk(f, uniq, true), firsts);
    EXPECT_TRUE(f.tagInfo(uniq).unique);
}

// The bulk sort works on 8-byte words of the key: key lengths around the
// word edges, shared prefixes of every length, bytes 0x00 and 0xFF.
TEST(CdxIndex, BulkBuildSortsKeysOfEveryLength)
{
    TempDir dir;
    std::mt19937 rng(12);
    CdxFile f;
    ASSERT_TRUE(f.create(dir.file("lengths.cdx")));
    for (uint16_t K : {1, 5, 8, 9, 16, 17, 23, 64}) {
        SCOPED_TRACE(K);
        std::vector<Entry> entries;
        const std::string common(K, 'M');
        for (uint32_t r = 1; r <= 3000; ++r) {
            std::string key = common.substr(0, rng() % (K + 1));
            while (key.size() < K)
                key += "\x00\x01M\xFE\xFF"[rng() % 5];
            entries.emplace_back(key, 1 + rng() % 100000);
        }
        const Model model(entries.begin(), entries.end());
        const int tag = addTag(f, "L" + std::to_string(K), K, 'N', entries);
        EXPECT_TRUE(walk(f, tag, true) == std::vector<Entry>(model.begin(), model.end()));
    }
}

// Keys written out in sorted runs (a build whose keys outgrow its memory)
// and merged as the tag is written give the very tree one sort gives: runs
// of every size, an empty one, entries given twice within a run and across
// runs, equal keys spread over runs, a unique tag, and short and long keys.
TEST(CdxIndex, SpilledRunsBuildTheSameTreeAsOneSort)
{
    TempDir dir;
    std::mt19937 rng(31);
    for (uint16_t K : {4, 9, 30}) {
        for (bool unique : {false, true}) {
            SCOPED_TRACE(std::to_string(K) + (unique ? " unique" : ""));
            CdxKeyBuffer all(K), spilled(K);
            CdxSpill spill(dir.file("runs.cdx"));
            std::vector<size_t> cuts = {0, 1, 1, 700, 2500, 2501, 6000};
            size_t cut = 0;
            for (uint32_t i = 0; i < 6000; ++i) {
                if (cut < cuts.size() && cuts[cut] == i) {
                    ASSERT_TRUE(spilled.spillRun(spill));
                    while (cut < cuts.size() && cuts[cut] == i)
                        ++cut;
                }
                const std::string key = pad("K" + std::to_string(rng() % 900), K);
                const uint32_t recno = i % 5 == 0 ? 1 + rng() % 50 : 1 + rng() % 100000;
                all.add(key, recno);
                spilled.add(key, recno);
            }
            ASSERT_EQ(spilled.runs.size(), 5u);
            CdxTagInfo info;
            info.name = "T";
            info.keyExpr = "T";
            info.keyLength = K;
            info.unique = unique;
            int tag = 0;
            {
                CdxFile one, merged;
                ASSERT_TRUE(one.create(dir.file("one.cdx")));
                ASSERT_TRUE(merged.create(dir.file("merged.cdx")));
                ASSERT_TRUE(one.addTag(info, std::move(all), tag));
                ASSERT_TRUE(merged.addTag(info, std::move(spilled), tag));
            }
            const std::string want = readAll(dir.file("one.cdx"));
            EXPECT_GT(want.size(), 4096u);
            EXPECT_TRUE(readAll(dir.file("merged.cdx")) == want);
        }
    }
    // The runs' file never shows in the folder.
    for (const auto &e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_TRUE(e.path().extension() == ".cdx") << e.path();
}

// More pages than the page cache holds: dirty pages are written early and
// dropped, cursors must find their page again.
TEST(CdxIndex, UpdatesAndCursorsSurviveCacheEviction)
{
    TempDir dir;
    const std::string path = dir.file("big.cdx");
    std::mt19937 rng(31);
    const uint16_t K = 40;
    auto key = [&] { // hardly compressible: about 11 entries a leaf
        std::string k(K, ' ');
        for (char &ch : k)
            ch = char('A' + rng() % 26);
        return k;
    };
    Model model;
    CdxKeyBuffer buf(K);
    for (uint32_t r = 1; r <= 250000; ++r) {
        Entry e{key(), r};
        buf.add(e.first, e.second);
        model.insert(e);
    }
    CdxFile f;
    ASSERT_TRUE(f.create(path));
    CdxTagInfo info;
    info.name = "BIG";
    info.keyLength = K;
    int tag = -1;
    ASSERT_TRUE(f.addTag(info, std::move(buf), tag));
    // More leaves than the decoded pages kept (16,384).
    ASSERT_GT(std::filesystem::file_size(path), 20000u * 512);
    CdxCursor c(f, tag);
    ASSERT_TRUE(c.first());
    Entry saved{std::string(c.key()), c.recno()};
    for (int i = 0; i < 20000; ++i) {
        if (rng() % 2) {
            Entry e{key(), 250000 + uint32_t(i)};
            ASSERT_TRUE(f.insertKey(tag, e.first, e.second));
            model.insert(e);
        } else if (auto it = model.lower_bound({key(), 0}); it != model.end()) {
            ASSERT_TRUE(f.deleteKey(tag, it->first, it->second));
            model.erase(it);
        }
        if (i % 500 == 0) {
            ASSERT_TRUE(c.next());
            auto after = model.upper_bound(saved);
            ASSERT_NE(after, model.end());
            ASSERT_EQ(Entry(std::string(c.key()), c.recno()), *after);
            saved = *after;
        }
    }
    const std::vector<Entry> want(model.begin(), model.end());
    EXPECT_TRUE(walk(f, tag, true) == want);
    ASSERT_TRUE(f.close());
    ASSERT_TRUE(f.open(path, true, false));
    EXPECT_TRUE(walk(f, tag, true) == want);
}

TEST(CdxIndex, TagNamesAreCutCaseFreeAndReplacingKeepsTheOthers)
{
    TempDir dir;
    const std::string path = dir.file("names.cdx");
    CdxFile f;
    ASSERT_TRUE(f.create(path));
    const std::vector<Entry> cities = {{pad("OSLO", 10), 1}, {pad("BERGEN", 10), 2}};
    // An 8-byte character key: on reopening it passes for Numeric until the
    // table corrects the key type.
    const std::vector<Entry> names = {{pad("ADA", 8), 3}, {pad("BOB", 8), 4}};
    ASSERT_EQ(addTag(f, "City", 10, 'C', cities), 0);
    ASSERT_EQ(addTag(f, "LastPurchase", 8, 'C', names), 1);
    ASSERT_EQ(addTag(f, "Zip", 5, 'C'), 2);
    auto reopen = [&] {
        ASSERT_TRUE(f.close());
        ASSERT_TRUE(f.open(path, false, false));
        EXPECT_EQ(f.tagInfo(1).keyType, 'N');
        f.setTagKeyType(1, 'C');
    };
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(f.tagInfo(1).name, "LASTPURCHA");
        EXPECT_EQ(f.findTag("lastpurchase"), 1);
        EXPECT_EQ(f.findTag("LASTPURCHA"), 1);
        EXPECT_EQ(f.findTag("city"), 0);
        EXPECT_EQ(f.findTag("LASTPUR"), -1);
        EXPECT_EQ(f.findTag("nope"), -1);
        EXPECT_EQ(walk(f, 1, true), names);
        reopen();
    }
    // Replacing CITY with another key length keeps its number and the others.
    const std::vector<Entry> codes = {{"NO-03", 5}, {"NO-01", 6}};
    ASSERT_EQ(addTag(f, "CITY", 5, 'C', codes), 0);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(f.tagCount(), 3);
        EXPECT_EQ(f.tagInfo(0).keyLength, 5);
        EXPECT_EQ(walk(f, 0, true), (std::vector<Entry>{{"NO-01", 6}, {"NO-03", 5}}));
        EXPECT_EQ(walk(f, 1, true), names);
        EXPECT_EQ(f.findTag("zip"), 2);
        reopen();
    }
    ASSERT_TRUE(f.close());
    ASSERT_TRUE(f.open(path, true, false));
    EXPECT_EQ(f.tagCount(), 3);
    EXPECT_EQ(walk(f, 0, true).size(), 2u);
    EXPECT_EQ(f.insertKey(0, "NO-09", 9).code(), ErrorCode::ReadOnly);
}

TEST(CdxIndex, RefusesBadArguments)
{
    TempDir dir;
    CdxFile f;
    ASSERT_TRUE(f.create(dir.file("bad.cdx")));
    int tag = -1;
    CdxTagInfo info;
    info.name = "T";
    info.keyLength = 241;
    EXPECT_EQ(f.addTag(info, CdxKeyBuffer{241}, tag).code(), ErrorCode::InvalidArgument);
    info.keyLength = 4;
    CdxKeyBuffer wrong{4};
    wrong.add("TOO LONG", 1);
    EXPECT_EQ(f.addTag(info, std::move(wrong), tag).code(), ErrorCode::InvalidArgument);
    info.name = "";
    EXPECT_EQ(f.addTag(info, CdxKeyBuffer{4}, tag).code(), ErrorCode::InvalidArgument);
    EXPECT_EQ(f.tagCount(), 0);
    tag = addTag(f, "T", 4, 'C');
    EXPECT_EQ(f.insertKey(tag, "ABC", 1).code(), ErrorCode::InvalidArgument);
    EXPECT_EQ(f.insertKey(5, "ABCD", 1).code(), ErrorCode::NotFound);
    EXPECT_EQ(f.deleteKey(tag, "ABCD", 1).code(), ErrorCode::NotFound);
    CdxCursor unplaced(f, tag);
    EXPECT_EQ(unplaced.next().code(), ErrorCode::NotPositioned);
    EXPECT_EQ(CdxFile().open(dir.file("missing.cdx"), false, false).code(), ErrorCode::NotFound);
}

// The bytes other xBase programs read, checked by hand.
TEST(CdxFormat, HeadersAndLeafMatchTheCompactLayout)
{
    TempDir dir;
    const std::string path = dir.file("layout.cdx");
    CdxFile f;
    ASSERT_TRUE(f.create(path));
    CdxTagInfo info;
    info.name = "name";
    info.keyExpr = "UPPER(NAME)";
    info.keyLength = 10;
    CdxKeyBuffer buf{10};
    buf.add(pad("BETA", 10), 3);
    buf.add(pad("ALPHABET", 10), 2);
    buf.add(pad("ALPHA", 10), 1);
    int tag = -1;
    ASSERT_TRUE(f.addTag(info, std::move(buf), tag));
    ASSERT_TRUE(f.close());
    const std::string b = readAll(path);
    ASSERT_EQ(b.size(), 3072u); // header, directory root, tag header, tag root

    // File header: directory root at 1024, no free pages, key length 10,
    // compact + compound + structural, signature 1; the change counter only
    // moves for shared openers, so a file written exclusively keeps 0.
    EXPECT_EQ(le32(b, 0), 1024u);
    EXPECT_EQ(le32(b, 4), 0xFFFFFFFFu);
    EXPECT_EQ(le32(b, 8), 0u);
    EXPECT_EQ(le16(b, 12), 10);
    EXPECT_EQ(uint8_t(b[14]), 0xE0);
    EXPECT_EQ(b[15], 1);
    // Directory root leaf: one key "NAME" (6 trailing blanks dropped) whose
    // record number is the tag header's offset.
    const size_t d = 1024;
    EXPECT_EQ(le16(b, d), 3);
    EXPECT_EQ(le16(b, d + 2), 1);
    EXPECT_EQ(b.substr(d + 508, 4), "NAME");
    const uint32_t dirEntry = le32(b, d + 24) & 0xFFFFFF;
    EXPECT_EQ(dirEntry & 0xFFFF, 1536u);
    EXPECT_EQ(dirEntry >> 20, 6u);

    // Tag header.
    const size_t h = 1536;
    EXPECT_EQ(le32(b, h), 2560u);
    EXPECT_EQ(le16(b, h + 12), 10);
    EXPECT_EQ(uint8_t(b[h + 14]), 0x60);
    EXPECT_EQ(b[h + 15], 1);
    EXPECT_EQ(le16(b, h + 502), 0);
    // The pool: the key expression at offset 0 (12 bytes with its zero), the
    // empty FOR expression after it.
    EXPECT_EQ(le16(b, h + 504), 12);
    EXPECT_EQ(le16(b, h + 506), 1);
    EXPECT_EQ(le16(b, h + 508), 0);
    EXPECT_EQ(le16(b, h + 510), 12);
    EXPECT_EQ(b.substr(h + 512, 12), std::string("UPPER(NAME)\0", 12));

    // The tag's root leaf: 3-byte entries of 16 record-number bits and 4 bits
    // each for duplicate and trailing counts; keys stored from the end.
    const size_t p = 2560;
    EXPECT_EQ(le16(b, p), 3);
    EXPECT_EQ(le16(b, p + 2), 3);
    EXPECT_EQ(le32(b, p + 4), 0xFFFFFFFFu);
    EXPECT_EQ(le32(b, p + 8), 0xFFFFFFFFu);
    EXPECT_EQ(le16(b, p + 12), 488 - 9 - 12);
    EXPECT_EQ(le32(b, p + 14), 0xFFFFu);
    EXPECT_EQ(uint8_t(b[p + 18]), 0x0F);
    EXPECT_EQ(uint8_t(b[p + 19]), 0x0F);
    EXPECT_EQ(b.substr(p + 20, 4), std::string("\x10\x04\x04\x03", 4));
    auto entry = [&](int i) { return le32(b, p + 24 + 3 * size_t(i)) & 0xFFFFFF; };
    EXPECT_EQ(entry(0), 1u | 0u << 16 | 5u << 20); // ALPHA
    EXPECT_EQ(entry(1), 2u | 5u << 16 | 2u << 20); // (ALPHA)BET
    EXPECT_EQ(entry(2), 3u | 0u << 16 | 6u << 20); // BETA
    EXPECT_EQ(b.substr(p + 500, 12), "BETABETALPHA");
}

TEST(CdxFormat, InteriorNodesHoldTheLastEntryOfEachChildBigEndian)
{
    TempDir dir;
    const std::string path = dir.file("interior.cdx");
    std::vector<Entry> entries;
    for (uint32_t i = 0; i < 400; ++i) {
        char key[11];
        std::snprintf(key, sizeof key, "K%04u", i);
        entries.emplace_back(pad(key, 10), 70000 + i); // record numbers above 16 bits
    }
    CdxFile f;
    ASSERT_TRUE(f.create(path));
    addTag(f, "K", 10, 'C', entries);
    ASSERT_TRUE(f.close());
    const std::string b = readAll(path);
    const uint32_t root = le32(b, 1536);
    ASSERT_EQ(le16(b, root), 1); // interior root
    const uint16_t count = le16(b, root + 2);
    ASSERT_GE(count, 2);
    ASSERT_LE(count, 500 / 18);
    uint32_t seen = 0, prevChild = 0xFFFFFFFFu;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t e = root + 12 + size_t(i) * 18;
        const uint32_t child = be32(b, e + 14);
        ASSERT_EQ(child % 512, 0u);
        ASSERT_LT(child, b.size());
        EXPECT_EQ(le16(b, child), 2);             // leaf
        EXPECT_EQ(le32(b, child + 4), prevChild); // left sibling
        EXPECT_EQ(uint8_t(b[child + 23]), 4);     // 4-byte entries for 17-bit recnos
        seen += le16(b, child + 2);
        EXPECT_EQ(be32(b, e + 10), 70000 + seen - 1); // last record of the child
        EXPECT_EQ(b.substr(e, 10), entries[seen - 1].first);
        if (i + 1 == count) {
            EXPECT_EQ(le32(b, child + 8), 0xFFFFFFFFu);
        }
        prevChild = child;
    }
    EXPECT_EQ(seen, 400u);
}

namespace
{

// A leaf page encoded with widths of our choosing, as another program might
// write it.
std::string foreignLeaf(const std::vector<Entry> &entries, uint16_t keyLength, int recBits,
                        int dupBits, int trailBits, int bytes)
{
    std::string p(512, '\0');
    auto put = [&](size_t at, uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            p[at + size_t(i)] = char(v >> (8 * i));
    };
    put(0, 3, 2);
    put(2, entries.size(), 2);
    put(4, 0xFFFFFFFFu, 4);
    put(8, 0xFFFFFFFFu, 4);
    put(14, (1ull << recBits) - 1, 4);
    p[18] = char((1 << dupBits) - 1);
    p[19] = char((1 << trailBits) - 1);
    p[20] = char(recBits);
    p[21] = char(dupBits);
    p[22] = char(trailBits);
    p[23] = char(bytes);
    size_t keyPos = 512;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string &k = entries[i].first;
        size_t trail = 0, dup = 0;
        while (trail < keyLength && k[keyLength - 1 - trail] == ' ')
            ++trail;
        if (i > 0)
            while (dup + trail < keyLength && k[dup] == entries[i - 1].first[dup])
                ++dup;
        const size_t stored = keyLength - dup - trail;
        keyPos -= stored;
        p.replace(keyPos, stored, k.substr(dup, stored));
        put(24 + i * size_t(bytes),
            entries[i].second | uint64_t(dup) << recBits | uint64_t(trail) << (recBits + dupBits),
            bytes);
    }
    put(12, keyPos - 24 - entries.size() * size_t(bytes), 2);
    return p;
}

} // namespace

TEST(CdxFormat, ReadsForeignBitWidthsAndDescendingTags)
{
    TempDir dir;
    const std::string path = dir.file("foreign.cdx");
    const std::vector<Entry> entries = {{pad("APPLE", 10), 1},
                                        {pad("BANANA", 10), 2},
                                        {pad("BANANAS", 10), 3},
                                        {pad("CHERRY", 10), 4}};
    struct Widths {
        int rec, dup, trail, bytes;
    } widths[] = {{12, 6, 6, 3}, {20, 6, 6, 4}, {32, 8, 8, 6}};
    for (const auto &w : widths) {
        SCOPED_TRACE(w.bytes);
        {
            CdxFile f;
            ASSERT_TRUE(f.create(path));
            addTag(f, "FRUIT", 10, 'C', {{pad("X", 10), 9}});
            ASSERT_TRUE(f.close());
        }
        std::string b = readAll(path);
        const uint32_t root = le32(b, 1536);
        b.replace(root, 512, foreignLeaf(entries, 10, w.rec, w.dup, w.trail, w.bytes));
        b[1536 + 502] = 1; // descending
        writeAll(path, b);

        CdxFile f;
        ASSERT_TRUE(f.open(path, false, false));
        ASSERT_TRUE(f.tagInfo(0).descending);
        std::vector<Entry> reversed(entries.rbegin(), entries.rend());
        EXPECT_EQ(walk(f, 0, true), reversed);
        EXPECT_EQ(walk(f, 0, false), entries);

        CdxCursor c(f, 0);
        bool found = false;
        struct Seek {
            const char *key;
            bool last;
            bool found;
            uint32_t recno; // 0: at end
        } seeks[] = {{"BAN", false, true, 3}, {"BAN", true, true, 2}, {"BZ", false, false, 3},
                     {"A", false, true, 1},   {"0", false, false, 0}, {"D", false, false, 4},
                     {"BZ", true, false, 0}};
        for (const auto &s : seeks) {
            ASSERT_TRUE(s.last ? c.seekLast(s.key, found) : c.seek(s.key, found));
            EXPECT_EQ(found, s.found) << s.key;
            EXPECT_EQ(c.recno(), s.recno) << s.key;
            EXPECT_EQ(pastLast(c), s.recno == 0) << s.key;
        }
        ASSERT_TRUE(c.seekEntry(pad("BANANA", 10), 2));
        ASSERT_TRUE(c.next());
        EXPECT_EQ(c.recno(), 1u);

        // Updating rewrites the page in our widths; the content stays.
        ASSERT_TRUE(f.insertKey(0, pad("BANANA", 10), 70000));
        ASSERT_TRUE(f.close());
        ASSERT_TRUE(f.open(path, false, false));
        auto fwd = walk(f, 0, false);
        ASSERT_EQ(fwd.size(), 5u);
        EXPECT_EQ(fwd[2], Entry(pad("BANANA", 10), 70000));
    }
}

TEST(CdxShared, AnUpdateThroughOneOpenerIsSeenByTheOther)
{
    TempDir dir;
    const std::string path = dir.file("shared.cdx");
    auto k = [](const char *s) { return pad(s, 10); };
    {
        CdxFile f;
        ASSERT_TRUE(f.create(path));
        addTag(f, "NAME", 10, 'C', {{k("A"), 1}, {k("C"), 3}, {k("E"), 5}});
    }
    CdxFile a, b;
    ASSERT_TRUE(a.open(path, false, true));
    ASSERT_TRUE(b.open(path, false, true));
    CdxCursor cb(b, 0);
    bool found = false;
    ASSERT_TRUE(cb.seek("C", found));
    ASSERT_TRUE(found);

    ASSERT_TRUE(a.insertKey(0, k("D"), 4)); // brackets itself
    CdxCursor again = cb;
    ASSERT_TRUE(cb.next());
    EXPECT_EQ(cb.key(), k("D"));

    File probe;
    ASSERT_TRUE(probe.open(path, File::Access::ReadOnly));
    ASSERT_TRUE(a.beginUpdate());
    EXPECT_TRUE(probe.lockedByOthers(0x7FFFFFFE, 1, File::LockKind::Shared));
    ASSERT_TRUE(a.deleteKey(0, k("C"), 3));
    ASSERT_TRUE(a.insertKey(0, k("B"), 2));
    ASSERT_TRUE(a.endUpdate());
    EXPECT_FALSE(probe.lockedByOthers(0x7FFFFFFE, 1, File::LockKind::Shared));

    // `again` stood on C, which is gone: it continues on both sides of it.
    CdxCursor back = again;
    ASSERT_TRUE(again.next());
    EXPECT_EQ(again.key(), k("D"));
    ASSERT_TRUE(back.prev());
    EXPECT_EQ(back.key(), k("B"));

    // And the other way round, with `a` holding pages cached from before.
    ASSERT_TRUE(b.insertKey(0, k("F"), 6));
    CdxCursor ca(a, 0);
    ASSERT_TRUE(ca.last());
    EXPECT_EQ(ca.key(), k("F"));
    EXPECT_EQ(walk(a, 0, true), walk(b, 0, true));
    EXPECT_EQ(walk(a, 0, true).size(), 5u);
}

// A run of reads holds the shared lock once: it sees what another opener
// wrote before the run began, keeps writers out while it lasts (nested runs
// included) and lets them in again when the outermost run ends.
TEST(CdxShared, AReadRunLocksOnceAndSeesEarlierChanges)
{
    TempDir dir;
    const std::string path = dir.file("run.cdx");
    auto k = [](const char *s) { return pad(s, 10); };
    {
        CdxFile f;
        ASSERT_TRUE(f.create(path));
        addTag(f, "NAME", 10, 'C', {{k("A"), 1}, {k("C"), 3}});
    }
    CdxFile reader, writer;
    ASSERT_TRUE(reader.open(path, false, true));
    ASSERT_TRUE(writer.open(path, false, true));
    CdxCursor c(reader, 0);
    ASSERT_TRUE(c.first());
    ASSERT_TRUE(writer.insertKey(0, k("B"), 2));

    File probe;
    ASSERT_TRUE(probe.open(path, File::Access::ReadOnly));
    ASSERT_TRUE(reader.beginRead());
    ASSERT_TRUE(reader.beginRead());
    EXPECT_TRUE(probe.lockedByOthers(0x7FFFFFFE, 1, File::LockKind::Exclusive));
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.key(), k("B"));
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.key(), k("C"));
    reader.endRead();
    EXPECT_TRUE(probe.lockedByOthers(0x7FFFFFFE, 1, File::LockKind::Exclusive))
        << "an inner run's end keeps the lock";
    reader.endRead();
    EXPECT_FALSE(probe.lockedByOthers(0x7FFFFFFE, 1, File::LockKind::Exclusive));
    reader.endRead(); // an end without a beginning is harmless
    ASSERT_TRUE(writer.insertKey(0, k("D"), 4));
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.key(), k("D"));
}

// A reader whose pages are all in memory reads without the lock while
// nothing changed: a writer in the middle of an update does not hold it up,
// and it sees the state before that update; once the update is made, the
// next read sees it.
TEST(CdxShared, AReaderWithItsPagesInMemorySeesTheStateBeforeAnUnfinishedUpdate)
{
    TempDir dir;
    const std::string path = dir.file("unlocked.cdx");
    auto k = [](const char *s) { return pad(s, 10); };
    {
        CdxFile f;
        ASSERT_TRUE(f.create(path));
        addTag(f, "NAME", 10, 'C', {{k("A"), 1}, {k("C"), 3}});
    }
    CdxFile reader, writer;
    ASSERT_TRUE(reader.open(path, false, true));
    ASSERT_TRUE(writer.open(path, false, true));
    CdxCursor c(reader, 0);
    ASSERT_TRUE(c.first());
    ASSERT_TRUE(writer.beginUpdate());
    ASSERT_TRUE(writer.insertKey(0, k("B"), 2));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(c.next());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(c.key(), k("C"));
    ASSERT_TRUE(writer.endUpdate());
    bool found = false;
    ASSERT_TRUE(c.seek(k("B"), found));
    EXPECT_TRUE(found);
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.key(), k("C"));
}

TEST(CdxDamage, DamagedFilesGiveErrorsNeverCrashes)
{
    TempDir dir;
    const std::string good = dir.file("good.cdx"), bad = dir.file("bad.cdx");
    std::mt19937 rng(4242);
    {
        CdxFile f;
        ASSERT_TRUE(f.create(good));
        std::vector<Entry> names, amounts;
        for (uint32_t r = 1; r <= 700; ++r) {
            names.emplace_back(randomKey(kShapes[0], rng), r);
            amounts.emplace_back(randomKey(kShapes[1], rng), r);
        }
        addTag(f, "NAME", 12, 'C', names);
        addTag(f, "AMOUNT", 8, 'N', amounts);
        for (uint32_t r = 701; r <= 1000; ++r) // some half-full pages too
            ASSERT_TRUE(f.insertKey(0, randomKey(kShapes[0], rng), r));
    }
    const std::string original = readAll(good);
    const size_t size = original.size();
    int opened = 0;
    for (int variant = 0; variant < 300; ++variant) {
        std::string b = original;
        switch (variant % 4) {
        case 0: // bit flips anywhere
            for (int n = 1 + int(rng() % 6); n > 0; --n)
                b[rng() % size] ^= char(1 << (rng() % 8));
            break;
        case 1: // bit flips in page and header fields
            for (int n = 1 + int(rng() % 3); n > 0; --n) {
                size_t page = (rng() % (size / 512)) * 512;
                b[page + rng() % 24] ^= char(1 << (rng() % 8));
            }
            break;
        case 2: // truncation
            b.resize(rng() % size);
            break;
        case 3: { // a run of random bytes
            size_t at = rng() % size, len = std::min(size - at, size_t(1 + rng() % 600));
            for (size_t i = 0; i < len; ++i)
                b[at + i] = char(rng());
            break;
        }
        }
        writeAll(bad, b);
        CdxFile f;
        if (!f.open(bad, false, variant % 5 == 0))
            continue;
        ++opened;
        for (int tag = 0; tag < f.tagCount(); ++tag) {
            for (bool forward : {true, false}) {
                CdxCursor c(f, tag);
                Status s = forward ? c.first() : c.last();
                size_t steps = 0;
                while (s && c.valid() && steps < 5000) {
                    s = forward ? c.next() : c.prev();
                    ++steps;
                }
                EXPECT_LT(steps, 5000u) << "variant " << variant; // no endless walk
            }
            CdxCursor c(f, tag);
            bool found = false;
            const uint16_t K = f.tagInfo(tag).keyLength;
            for (int i = 0; i < 5; ++i) {
                std::string key = pad(randomKey(kShapes[tag % 2], rng), K);
                (void)c.seek(key, found);
                (void)c.seekLast(key.substr(0, 1), found);
                (void)f.insertKey(tag, key, 5000 + uint32_t(i));
                (void)f.deleteKey(tag, key, 5000 + uint32_t(i));
                (void)c.next();
            }
        }
        (void)f.close();
    }
    EXPECT_GT(opened, 50); // the variants reach past the header checks
}
