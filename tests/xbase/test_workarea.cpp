// Orders kept current through a table's changes, walked and sought in key
// order, and rebuilt to the same result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "support/temp_files.h"
#include "xbase/cdx.h"
#include "xbase/keys.h"
#include "xbase/workarea.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace
{

// A fresh folder per test, removed afterwards.
class TempDir : public testsupport::TempFolder
{
  public:
    TempDir() : TempFolder("tolvane_wa") {}
};

std::string upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return s;
}

std::string pad(std::string s, size_t n)
{
    s.resize(n, ' ');
    return s;
}

// What the test believes a record holds.
struct Item {
    std::string prod, plu, dept;
    double total = 0;
    JulianDay sold = 0;
    bool deleted = false;
};

const std::vector<FieldDef> kFields = {
    {"PROD", 'C', 20, 0},     {"PLU", 'C', 8, 0},       {"DEPT", 'C', 6, 0},
    {"YTDTOTAL", 'N', 11, 2}, {"LPURCHASE", 'D', 8, 0}, {"NOTES", 'M', 10, 0},
};

const std::vector<Workarea::OrderSpec> kOrders = {
    {"ITEMS", "UPPER(PROD)", ""},
    {"PLU", "UPPER(PLU)", ""},
    {"DEPT", "UPPER(DEPT)+UPPER(PLU)", ""},
    {"YTDTOTAL", "YTDTOTAL", ""},
    {"LASTPURCHASE", "DESCEND(LPURCHASE)", ""},
};

// The key an order gives an item, in the encoding the index keeps, so that
// sorting by it (then by record number) is the order's expected sequence.
std::string expectedKey(int order, const Item &it)
{
    switch (order) {
    case 1:
        return upper(pad(it.prod, 20));
    case 2:
        return upper(pad(it.plu, 8));
    case 3:
        return upper(pad(it.dept, 6)) + upper(pad(it.plu, 8));
    case 4: {
        // Numbers as the field stores them (two decimals).
        double rounded = std::round(it.total * 100) / 100;
        return encodeNumberKey(rounded);
    }
    default:
        return encodeNumberKey(5231808.0 - it.sold);
    }
}

std::vector<uint32_t> expectedOrder(int order, const std::map<uint32_t, Item> &items,
                                    bool showDeleted)
{
    std::vector<std::pair<std::string, uint32_t>> keys;
    for (const auto &[recno, it] : items)
        if (showDeleted || !it.deleted)
            keys.emplace_back(expectedKey(order, it), recno);
    std::sort(keys.begin(), keys.end());
    std::vector<uint32_t> r;
    for (auto &k : keys)
        r.push_back(k.second);
    return r;
}

std::vector<uint32_t> walk(Workarea &wa, bool backwards = false)
{
    std::vector<uint32_t> seen;
    EXPECT_TRUE(backwards ? wa.goBottom().ok() : wa.goTop().ok());
    while (!(backwards ? wa.bof() : wa.eof())) {
        seen.push_back(wa.recno());
        Status s = wa.skip(backwards ? -1 : 1);
        EXPECT_TRUE(s.ok()) << s.text();
        if (seen.size() > 100000)
            break;
    }
    if (backwards)
        std::reverse(seen.begin(), seen.end());
    return seen;
}

void writeItem(Workarea &wa, const Item &it)
{
    Table &t = wa.table();
    ASSERT_TRUE(t.putText("PROD", it.prod).ok());
    ASSERT_TRUE(t.putText("PLU", it.plu).ok());
    ASSERT_TRUE(t.putText("DEPT", it.dept).ok());
    ASSERT_TRUE(t.putNumber("YTDTOTAL", it.total).ok());
    ASSERT_TRUE(t.putDate("LPURCHASE", it.sold).ok());
}

class WorkareaTest : public ::testing::TestWithParam<bool>
{
  protected:
    TempDir dir;
};

} // namespace

// A random mix of appends, field changes, deletes and recalls over five
// orders: each walk follows the key expression, every seek hits, and a
// rebuild and a reopen give the same orders.
TEST_P(WorkareaTest, OrdersFollowEveryChange)
{
    const bool exclusive = GetParam();
    const std::string path = dir.file("ITEMS.DBF");
    ASSERT_TRUE(Table::create(path, kFields).ok());
    Workarea wa;
    OpenOptions opts;
    opts.exclusive = exclusive;
    ASSERT_TRUE(wa.open(path, opts).ok());
    Status s = wa.createOrders(dir.file("ITEMS.CDX"), kOrders, true);
    ASSERT_TRUE(s.ok()) << s.text();
    ASSERT_EQ(wa.orderCount(), 5);
    EXPECT_EQ(wa.orderInfo(5).tag, "LASTPURCHA");
    EXPECT_EQ(wa.findOrder("LASTPURCHASE"), 5);
    EXPECT_EQ(wa.findOrder("lastpurcha"), 5);

    std::mt19937 rng(1234);
    const char *words[] = {"apple", "Apple pie", "banana", "cherry", "", "zucchini", "Émile"};
    const char *depts[] = {"FRUIT", "veg", "", "BAKERY"};
    auto randomItem = [&](int n) {
        Item it;
        it.prod =
            std::string(words[rng() % 7]) + (rng() % 2 ? " " + std::to_string(rng() % 50) : "");
        it.plu = (rng() % 3 ? "p" : "P") + std::to_string(n);
        it.dept = depts[rng() % 4];
        it.total = double(int(rng() % 200001) - 100000) / 100.0;
        it.sold = rng() % 5 ? julianFromYmd(2020 + int(rng() % 7), 1 + int(rng() % 12),
                                            1 + int(rng() % 28))
                            : 0;
        return it;
    };

    std::map<uint32_t, Item> items;
    for (int step = 0; step < 600; ++step) {
        int action = int(rng() % 10);
        if (items.empty() || action < 5) {
            Item it = randomItem(step);
            if (action % 2 == 0) {
                // With its values in one step; a value of the wrong type
                // first appends nothing.
                const Table &t = wa.table();
                if (action == 0) {
                    s = wa.appendRecords({{{t.fieldIndex("PROD"), Value::character(it.prod)},
                                           {t.fieldIndex("PLU"), Value::numeric(1)}}});
                    ASSERT_EQ(s.code(), ErrorCode::InvalidArgument);
                    ASSERT_TRUE(wa.eof());
                }
                s = wa.appendRecords({{{t.fieldIndex("PROD"), Value::character(it.prod)},
                                       {t.fieldIndex("PLU"), Value::character(it.plu)},
                                       {t.fieldIndex("DEPT"), Value::character(it.dept)},
                                       {t.fieldIndex("YTDTOTAL"), Value::numeric(it.total)},
                                       {t.fieldIndex("LPURCHASE"), Value::ofDate(it.sold)}}});
                ASSERT_TRUE(s.ok()) << s.text();
            } else {
                s = wa.appendBlank();
                ASSERT_TRUE(s.ok()) << s.text();
                writeItem(wa, it);
                ASSERT_TRUE(wa.commit().ok());
            }
            if (!exclusive) {
                ASSERT_TRUE(wa.table().unlockAll().ok());
            }
            items[wa.recno()] = it;
            continue;
        }
        auto pick = items.begin();
        std::advance(pick, rng() % items.size());
        ASSERT_TRUE(wa.goTo(pick->first).ok());
        if (!exclusive) {
            ASSERT_TRUE(wa.table().lockRecord().ok());
        }
        if (action < 8) {
            Item it = randomItem(int(pick->first) * 1000 + step);
            it.deleted = pick->second.deleted;
            writeItem(wa, it);
            pick->second = it;
        } else if (action == 8) {
            ASSERT_TRUE(wa.deleteRecord().ok());
            pick->second.deleted = true;
        } else {
            ASSERT_TRUE(wa.recall().ok());
            pick->second.deleted = false;
        }
        ASSERT_TRUE(wa.commit().ok());
        if (!exclusive) {
            ASSERT_TRUE(wa.table().unlockAll().ok());
        }
    }

    auto checkAll = [&](const char *when) {
        SCOPED_TRACE(when);
        for (bool showDeleted : {true, false}) {
            wa.setShowDeleted(showDeleted);
            for (int order = 1; order <= 5; ++order) {
                SCOPED_TRACE("order " + std::to_string(order));
                ASSERT_TRUE(wa.setOrder(order).ok());
                auto expected = expectedOrder(order, items, showDeleted);
                EXPECT_EQ(walk(wa), expected);
                EXPECT_EQ(walk(wa, true), expected);
            }
        }
        wa.setShowDeleted(true);
        ASSERT_TRUE(wa.setOrder("PLU").ok());
        for (const auto &[recno, it] : items) {
            bool found = false;
            ASSERT_TRUE(wa.seek(Value::character(upper(it.plu)), false, found).ok());
            EXPECT_TRUE(found) << it.plu;
            EXPECT_EQ(wa.recno(), recno);
        }
        ASSERT_TRUE(wa.setOrder("YTDTOTAL").ok());
        for (const auto &[recno, it] : items) {
            bool found = false;
            ASSERT_TRUE(
                wa.seek(Value::numeric(std::round(it.total * 100) / 100), false, found).ok());
            EXPECT_TRUE(found) << it.total;
        }
    };

    checkAll("after the changes");
    if (exclusive) {
        ASSERT_TRUE(wa.reindex().ok());
        checkAll("after reindex");
    }
    ASSERT_TRUE(wa.close().ok());
    ASSERT_TRUE(wa.open(path, opts).ok());
    ASSERT_EQ(wa.orderCount(), 5);
    EXPECT_EQ(wa.order(), 0) << "the structural index leaves record-number order";
    checkAll("after reopening");
}

INSTANTIATE_TEST_SUITE_P(Modes, WorkareaTest, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Exclusive" : "Shared"; });

TEST(Workarea, SeekPartialSoftAndLast)
{
    TempDir dir;
    const std::string path = dir.file("clients.dbf");
    ASSERT_TRUE(Table::create(path, {{"LNAME", 'C', 16, 0}, {"ZIP", 'C', 5, 0}}).ok());
    Workarea wa;
    ASSERT_TRUE(wa.open(path, {true, false}).ok());
    for (const char *name : {"Smith", "smithers", "Jones", "SMITH", "Adams"}) {
        ASSERT_TRUE(wa.appendBlank().ok());
        ASSERT_TRUE(wa.table().putText("LNAME", name).ok());
    }
    ASSERT_TRUE(wa.createOrder(dir.file("clients.cdx"), "CLIENTS", "UPPER(LNAME)", "", true).ok());
    EXPECT_EQ(wa.orderInfo(1).keyLength, 16);

    struct Case {
        const char *key;
        bool soft;
        bool found;
        uint32_t recno; // 0: end of file
    } cases[] = {
        {"SMITH", false, true, 1},  {"SMITHE", false, true, 2}, {"J", false, true, 3},
        {"BROWN", false, false, 0}, {"BROWN", true, false, 3},  {"ZED", true, false, 0},
        {"", false, true, 5},
    };
    for (const auto &c : cases) {
        bool found = false;
        ASSERT_TRUE(wa.seek(Value::character(c.key), c.soft, found).ok());
        EXPECT_EQ(found, c.found) << c.key;
        if (c.recno)
            EXPECT_EQ(wa.recno(), c.recno) << c.key;
        else
            EXPECT_TRUE(wa.eof()) << c.key;
    }
    bool found = false;
    ASSERT_TRUE(wa.seekLast(Value::character("SMITH"), found).ok());
    EXPECT_TRUE(found);
    EXPECT_EQ(wa.recno(), 2u) << "SMITHERS is the last key beginning with SMITH";
    Status s = wa.seek(Value::numeric(1), false, found);
    EXPECT_FALSE(s.ok()) << "a number sought in a character order is an error";
}

TEST(Workarea, FilterAndConditionOrders)
{
    TempDir dir;
    const std::string path = dir.file("INV.DBF");
    ASSERT_TRUE(Table::create(path, {{"PLU", 'C', 6, 0}, {"ONHAND", 'N', 8, 2}}).ok());
    Workarea wa;
    ASSERT_TRUE(wa.open(path, {true, false}).ok());
    for (int i = 1; i <= 9; ++i) {
        ASSERT_TRUE(wa.appendBlank().ok());
        ASSERT_TRUE(wa.table().putText("PLU", "C" + std::to_string(10 - i)).ok());
        ASSERT_TRUE(wa.table().putNumber("ONHAND", i % 3 == 0 ? 0 : i).ok());
    }
    ASSERT_TRUE(wa.createOrder(dir.file("INV.CDX"), "INSTOCK", "PLU", "ONHAND > 0", true).ok());
    EXPECT_EQ(walk(wa), (std::vector<uint32_t>{8, 7, 5, 4, 2, 1}));
    // A change that makes a record meet the condition puts it in the order.
    ASSERT_TRUE(wa.goTo(3).ok());
    ASSERT_TRUE(wa.table().putNumber("ONHAND", 4).ok());
    ASSERT_TRUE(wa.commit().ok());
    EXPECT_EQ(walk(wa), (std::vector<uint32_t>{8, 7, 5, 4, 3, 2, 1}));

    ASSERT_TRUE(wa.setOrder(0).ok());
    ASSERT_TRUE(wa.setFilter("ONHAND < 5").ok());
    EXPECT_EQ(walk(wa), (std::vector<uint32_t>{1, 2, 3, 4, 6, 9}));
    EXPECT_EQ(walk(wa, true), (std::vector<uint32_t>{1, 2, 3, 4, 6, 9}));
    EXPECT_FALSE(wa.setFilter("PLU").ok()) << "a filter must be a logical expression";
    EXPECT_FALSE(wa.setFilter("NOSUCH > 1").ok());
    EXPECT_FALSE(wa.createOrder(dir.file("INV.CDX"), "BAD", "UPPER(NOSUCH)").ok());
    EXPECT_EQ(wa.orderCount(), 1) << "a bad key expression adds no order";
}

// Two stations on one shared table: what one appends and changes, the other
// finds in its orders at once.
TEST(Workarea, SharedStationsSeeEachOthersKeys)
{
    TempDir dir;
    const std::string path = dir.file("CLIENTS.DBF");
    ASSERT_TRUE(Table::create(path, {{"LNAME", 'C', 16, 0}, {"CUSTNO", 'C', 8, 0}}).ok());
    {
        Workarea setup;
        ASSERT_TRUE(setup.open(path, {true, false}).ok());
        ASSERT_TRUE(setup
                        .createOrders(dir.file("CLIENTS.CDX"),
                                      {{"CLIENTS", "UPPER(LNAME)", ""}, {"CUSTNO", "CUSTNO", ""}},
                                      true)
                        .ok());
    }
    Workarea a, b;
    ASSERT_TRUE(a.open(path).ok());
    ASSERT_TRUE(b.open(path).ok());
    ASSERT_TRUE(a.setOrder("CLIENTS").ok());
    ASSERT_TRUE(b.setOrder("CLIENTS").ok());

    auto add = [](Workarea &wa, const char *name, const char *no) {
        ASSERT_TRUE(wa.appendBlank().ok());
        ASSERT_TRUE(wa.table().putText("LNAME", name).ok());
        ASSERT_TRUE(wa.table().putText("CUSTNO", no).ok());
        ASSERT_TRUE(wa.commit().ok());
        ASSERT_TRUE(wa.table().unlockAll().ok());
    };
    add(a, "Smith", "100");
    add(b, "Jones", "101");
    add(a, "Brown", "102");
    EXPECT_EQ(walk(a), (std::vector<uint32_t>{3, 2, 1}));
    EXPECT_EQ(walk(b), (std::vector<uint32_t>{3, 2, 1}));

    // A change of a key by one station moves the record in the other's order.
    ASSERT_TRUE(b.goTo(1).ok());
    ASSERT_TRUE(b.table().lockRecord().ok());
    ASSERT_TRUE(b.table().putText("LNAME", "Adams").ok());
    ASSERT_TRUE(b.table().unlockAll().ok());
    EXPECT_EQ(walk(a), (std::vector<uint32_t>{1, 3, 2}));
    bool found = false;
    ASSERT_TRUE(a.setOrder("CUSTNO").ok());
    ASSERT_TRUE(a.seek(Value::character("101"), false, found).ok());
    EXPECT_TRUE(found);
    EXPECT_EQ(a.recno(), 2u);

    // A field write without the record lock is refused and the order is untouched.
    ASSERT_TRUE(a.goTo(2).ok());
    EXPECT_FALSE(a.table().putText("CUSTNO", "999").ok());
    ASSERT_TRUE(a.seek(Value::character("999"), false, found).ok());
    EXPECT_FALSE(found);
}

// Damaged index files beside a table: opening, walking and seeking give
// clean errors or plain results, never a crash.
TEST(Workarea, DamagedIndexGivesCleanErrors)
{
    TempDir dir;
    const std::string path = dir.file("ITEMS.DBF");
    const std::string cdx = dir.file("ITEMS.CDX");
    ASSERT_TRUE(Table::create(path, kFields).ok());
    {
        Workarea wa;
        ASSERT_TRUE(wa.open(path, {true, false}).ok());
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(wa.appendBlank().ok());
            ASSERT_TRUE(wa.table().putText("PROD", "item " + std::to_string(i * 37 % 300)).ok());
            ASSERT_TRUE(wa.table().putText("PLU", std::to_string(i)).ok());
        }
        ASSERT_TRUE(wa.createOrders(cdx, kOrders, true).ok());
    }
    const std::string good = testsupport::readAll(cdx);
    ASSERT_FALSE(good.empty());
    std::mt19937 rng(99);
    for (int variant = 0; variant < 300; ++variant) {
        std::string bad = good;
        if (variant % 3 == 0) {
            bad.resize(rng() % good.size());
        } else {
            int flips = 1 + int(rng() % 8);
            for (int k = 0; k < flips; ++k)
                bad[rng() % bad.size()] = char(rng());
        }
        testsupport::writeAll(cdx, bad);

        Workarea wa;
        if (!wa.open(path, {true, true}).ok())
            continue;
        for (int order = 1; order <= wa.orderCount(); ++order) {
            if (!wa.setOrder(order).ok())
                continue;
            int guard = 0;
            if (wa.goTop().ok())
                while (!wa.eof() && guard++ < 1000 && wa.skip(1).ok()) {
                }
            bool found = false;
            // On a damaged index a failed seek is fine; it only must not crash.
            (void)wa.seek(order == 4 || order == 5 ? Value::numeric(3) : Value::character("item 1"),
                          true, found);
        }
    }
}

namespace
{
class SmallBuildMemory : public CdxBuildMemory
{
  public:
    explicit SmallBuildMemory(size_t bytes) : bytes_(bytes) {}
    size_t bytes() const override { return bytes_; }

  private:
    size_t bytes_;
};

// The files of a folder, by name.
std::vector<std::string> filesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

// Orders built within little memory (the keys go out in sorted runs, read
// in several threads, merged as the tags are written) come out as the
// same file as orders built whole in memory, a condition's gaps and
// equal keys across runs included; a build that fails midway leaves the
// folder as it was.
TEST(Workarea, BuildWithinLittleMemoryGivesTheSameIndex)
{
    TempDir dir;
    const std::string path = dir.file("ITEMS.DBF");
    ASSERT_TRUE(Table::create(path, kFields).ok());
    const uint32_t records = 50000;
    {
        Table t;
        ASSERT_TRUE(t.open(path, {true, false}).ok());
        std::mt19937 rng(5);
        const char *depts[] = {"FRUIT", "veg", "", "BAKERY"};
        for (uint32_t i = 1; i <= records; ++i) {
            ASSERT_TRUE(t.appendBlank().ok());
            ASSERT_TRUE(t.putText("PROD", "item " + std::to_string(rng() % 3000)).ok());
            ASSERT_TRUE(t.putText("PLU", std::to_string(i * 7919 % 100003)).ok());
            ASSERT_TRUE(t.putText("DEPT", depts[rng() % 4]).ok());
            ASSERT_TRUE(t.putNumber("YTDTOTAL", double(rng() % 100000) / 100.0).ok());
        }
        ASSERT_TRUE(t.close().ok());
    }
    std::vector<Workarea::OrderSpec> orders = kOrders;
    orders.push_back({"FRUIT", "UPPER(PROD)", "UPPER(DEPT) = 'FRUIT'"});
    auto build = [&](const std::string &cdx) {
        Workarea wa;
        ASSERT_TRUE(wa.open(path, {true, false}, false).ok());
        Status s = wa.createOrders(cdx, orders, true);
        ASSERT_TRUE(s.ok()) << s.text();
        std::vector<std::string> problems;
        ASSERT_TRUE(wa.checkOrders(problems).ok());
        EXPECT_TRUE(problems.empty()) << problems.front();
        ASSERT_TRUE(wa.close().ok());
    };
    build(dir.file("WHOLE.CDX"));
    {
        // Rounds of about 20,000 records: three runs of each order.
        SmallBuildMemory little(6 << 20);
        ScopedService<CdxBuildMemory> installed(little);
        build(dir.file("RUNS.CDX"));
    }
    const std::string whole = testsupport::readAll(dir.file("WHOLE.CDX"));
    EXPECT_GT(whole.size(), size_t(1) << 20);
    EXPECT_TRUE(testsupport::readAll(dir.file("RUNS.CDX")) == whole);

    // The table's last records are gone from the file (cut short behind
    // the engine's back): the build fails after runs were written.
    const auto before = filesIn(dir.path());
    {
        Workarea wa;
        ASSERT_TRUE(wa.open(path, {true, false}, false).ok());
        fs::resize_file(path, fs::file_size(path) - 100 * 100);
        SmallBuildMemory little(6 << 20);
        ScopedService<CdxBuildMemory> installed(little);
        Status s = wa.createOrders(dir.file("CUT.CDX"), orders, true);
        EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
    }
    EXPECT_EQ(filesIn(dir.path()), before);
}

namespace
{
class CountingWrites : public WriteObserver
{
  public:
    void beforeWrite(const std::string &path, uint64_t, uint64_t) override
    {
        ++writes;
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".JNL") != 0)
            ++dataWrites;
    }
    int writes = 0;
    int dataWrites = 0; // to anything but the journal
};
} // namespace

// The durability call waits for the disk, works in every mode and can be
// repeated, writing nothing the second time. Shared, it writes nothing to
// the table, its memo or its index (the journal only lets go of the images
// it kept for the units); exclusive, the units' writes, held back until
// then, reach those files.
TEST(Workarea, SyncMakesCommittedChangesDurableWithoutWriting)
{
    TempDir dir;
    const std::string path = dir.file("ITEMS.DBF");
    ASSERT_TRUE(Table::create(path, kFields).ok());
    for (bool exclusive : {true, false}) {
        Workarea wa;
        ASSERT_TRUE(wa.open(path, {exclusive, false}).ok());
        if (exclusive) {
            ASSERT_TRUE(wa.createOrders(dir.file("ITEMS.CDX"), kOrders, true).ok());
        }
        ASSERT_TRUE(wa.appendBlank().ok());
        ASSERT_TRUE(wa.table().putText("PROD", exclusive ? "first" : "second").ok());
        ASSERT_TRUE(wa.table().putMemo("NOTES", "a note").ok());
        ASSERT_TRUE(wa.commit().ok());
        CountingWrites counter;
        ScopedService<WriteObserver> installed(counter);
        ASSERT_TRUE(wa.sync().ok());
        if (!exclusive) {
            EXPECT_EQ(counter.dataWrites, 0);
        }
        const int first = counter.writes;
        ASSERT_TRUE(wa.sync().ok());
        EXPECT_EQ(counter.writes, first);
    }
    Workarea wa;
    ASSERT_TRUE(wa.open(path, {false, true}).ok());
    EXPECT_TRUE(wa.sync().ok());
    EXPECT_EQ(wa.table().recordCount(), 2u);
}

// A read run reads the records a block at a time: walks forwards and
// backwards over many blocks under a filter still see every record as it
// is, and a change made after a run is seen by the next one.
TEST(Workarea, ReadRunsSeeEveryRecordAsItIs)
{
    TempDir dir;
    const std::string path = dir.file("LOG.DBF");
    ASSERT_TRUE(Table::create(path, {{"PLU", 'C', 6, 0}, {"WIDE", 'C', 250, 0}}).ok());
    Workarea wa;
    ASSERT_TRUE(wa.open(path, {true, false}).ok());
    constexpr int kCount = 1200; // several blocks of records
    std::vector<std::string> forward;
    for (int i = 1; i <= kCount; ++i) {
        ASSERT_TRUE(wa.appendBlank().ok());
        if (i % 7 != 0) {
            ASSERT_TRUE(wa.table().putText("PLU", std::to_string(i)).ok());
            forward.push_back(std::to_string(i));
        }
    }
    ASSERT_TRUE(wa.commit().ok());
    ASSERT_TRUE(wa.setFilter("!EMPTY(PLU)").ok());

    const auto walkInRun = [&wa](bool backward) {
        std::vector<std::string> seen;
        EXPECT_TRUE(wa.beginReadRun().ok());
        Status s = backward ? wa.goBottom() : wa.goTop();
        while (s.ok() && !wa.eof() && !(backward && wa.bof())) {
            std::string plu;
            EXPECT_TRUE(wa.table().getText("PLU", plu).ok());
            seen.push_back(plu);
            s = wa.skip(backward ? -1 : 1);
        }
        wa.endReadRun();
        return seen;
    };
    EXPECT_EQ(walkInRun(false), forward);
    std::vector<std::string> backward(forward.rbegin(), forward.rend());
    EXPECT_EQ(walkInRun(true), backward);

    ASSERT_TRUE(wa.goTo(600).ok());
    ASSERT_TRUE(wa.table().putText("PLU", "NEW").ok());
    ASSERT_TRUE(wa.commit().ok());
    ASSERT_TRUE(wa.goTo(1).ok());
    const auto at = std::find(forward.begin(), forward.end(), "600");
    ASSERT_NE(at, forward.end());
    *at = "NEW";
    EXPECT_EQ(walkInRun(false), forward);
}

namespace
{

// A record's place in an order, estimated from the index pages: exact (here)
// for an order built whole, close for one grown key by key, exact at both
// ends in both; and going to a place lands on the record there.
TEST(Workarea, RelativePositionsComeFromTheIndexPages)
{
    TempDir dir;
    const std::string path = dir.file("ITEMS.DBF");
    ASSERT_TRUE(Table::create(path, {{"PROD", 'C', 37, 0}, {"QTY", 'N', 8, 0}}).ok());
    constexpr int Items = 20000;
    Workarea wa;
    ASSERT_TRUE(wa.open(path, {true, false}).ok());
    auto name = [](int i) { return "ITEM" + std::to_string(100000 + (i * 7919) % Items); };
    for (int i = 1; i <= Items; ++i) {
        ASSERT_TRUE(wa.appendBlank().ok());
        ASSERT_TRUE(wa.table().putText("PROD", name(i)).ok());
        ASSERT_TRUE(wa.table().putNumber("QTY", i).ok());
    }
    ASSERT_TRUE(wa.commit().ok());
    ASSERT_TRUE(wa.createOrder(dir.file("ITEMS.CDX"), "PROD", "UPPER(PROD)", "", true).ok());
    ASSERT_TRUE(wa.createOrder(dir.file("ITEMS.CDX"), "GROWN", "QTY", "", false).ok());
    // The second order grows key by key: half its records are given new
    // keys, each landing elsewhere in its tree.
    ASSERT_TRUE(wa.setOrder(0).ok());
    for (uint32_t r = 2; r <= Items; r += 2) {
        ASSERT_TRUE(wa.goTo(r).ok());
        ASSERT_TRUE(wa.table().putNumber("QTY", double((r * 104729) % 1000003)).ok());
    }
    ASSERT_TRUE(wa.commit().ok());

    const struct {
        const char *order;
        double tolerance; // of the place, as a share of the order
    } cases[] = {{"PROD", 0.5 / Items}, {"GROWN", 0.1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        ASSERT_TRUE(wa.setOrder(std::string_view(c.order)).ok());
        const std::vector<uint32_t> order = walk(wa);
        ASSERT_EQ(order.size(), size_t(Items));
        for (const size_t rank : {size_t(0), size_t(1), size_t(Items / 3), size_t(Items / 2),
                                  size_t(Items - 2), size_t(Items - 1)}) {
            ASSERT_TRUE(wa.goTo(order[rank]).ok());
            double place = -1;
            ASSERT_TRUE(wa.relativePosition(place).ok());
            const double exact = double(rank) / (Items - 1);
            const bool end = rank == 0 || rank == size_t(Items - 1);
            EXPECT_NEAR(place, exact, end ? 0.0 : c.tolerance) << "rank " << rank;
            // Going to the place lands on the record, or within the estimate.
            ASSERT_TRUE(wa.goToRelativePosition(place).ok());
            const auto landed =
                size_t(std::find(order.begin(), order.end(), wa.recno()) - order.begin());
            EXPECT_NEAR(double(landed), double(rank), end ? 0.0 : c.tolerance * Items)
                << "rank " << rank;
        }
        ASSERT_TRUE(wa.goToRelativePosition(1.0).ok());
        EXPECT_EQ(wa.recno(), order.back());
        ASSERT_TRUE(wa.goToRelativePosition(0.0).ok());
        EXPECT_EQ(wa.recno(), order.front());
    }
    double place = 0;
    ASSERT_TRUE(wa.goBottom().ok());
    ASSERT_TRUE(wa.skip(1).ok());
    ASSERT_TRUE(wa.eof());
    ASSERT_TRUE(wa.relativePosition(place).ok());
    EXPECT_EQ(place, 1.0) << "end of file";
}

// Descending orders count from their own first record; record-number order
// counts records; a place lands on the next record shown, and in an empty
// table at end of file.
TEST(Workarea, RelativePositionsInOtherOrders)
{
    TempDir dir;
    const std::string path = dir.file("LOG.DBF");
    ASSERT_TRUE(Table::create(path, {{"QTY", 'N', 8, 0}}).ok());
    Workarea wa;
    ASSERT_TRUE(wa.open(path, {true, false}).ok());
    ASSERT_TRUE(wa.goToRelativePosition(0.5).ok());
    EXPECT_TRUE(wa.eof()) << "an empty table";
    for (int i = 1; i <= 1001; ++i) {
        ASSERT_TRUE(wa.appendBlank().ok());
        ASSERT_TRUE(wa.table().putNumber("QTY", i).ok());
    }
    ASSERT_TRUE(wa.createOrder(dir.file("LOG.CDX"), "NEWEST", "DESCEND(QTY)", "", true).ok());
    ASSERT_TRUE(wa.goTo(1001).ok());
    double place = -1;
    ASSERT_TRUE(wa.relativePosition(place).ok());
    EXPECT_EQ(place, 0.0);
    ASSERT_TRUE(wa.goToRelativePosition(0.25).ok());
    EXPECT_NEAR(double(wa.recno()), 751.0, 2.0);

    ASSERT_TRUE(wa.setOrder(0).ok());
    ASSERT_TRUE(wa.goTo(501).ok());
    ASSERT_TRUE(wa.relativePosition(place).ok());
    EXPECT_DOUBLE_EQ(place, 0.5);
    ASSERT_TRUE(wa.setFilter("QTY > 600 .OR. QTY < 100").ok());
    ASSERT_TRUE(wa.goToRelativePosition(0.5).ok());
    EXPECT_EQ(wa.recno(), 601u) << "the next record the filter shows";
    ASSERT_TRUE(wa.setFilter("QTY < 100").ok());
    ASSERT_TRUE(wa.goToRelativePosition(0.5).ok());
    EXPECT_EQ(wa.recno(), 99u) << "none after it: the last one shown";
}

} // namespace
