// Damage found when a table is opened, or at once while an order is walked:
// each damaged file gives a clean error naming the file, never a walk through
// garbage or one that does not end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/temp_files.h"
#include "xbase/byteorder.h"
#include "xbase/cdx.h"
#include "xbase/keys.h"
#include "xbase/workarea.h"

using namespace xbase;
namespace fs = std::filesystem;

namespace
{

const std::vector<FieldDef> kFields = {{"NAME", 'C', 12, 0}, {"QTY", 'N', 6, 0}};
constexpr int kRecords = 600;

uint32_t le32At(const std::string &b, size_t at)
{
    return getLe32(reinterpret_cast<const unsigned char *>(b.data() + at));
}
uint16_t le16At(const std::string &b, size_t at)
{
    return getLe16(reinterpret_cast<const unsigned char *>(b.data() + at));
}
void putLe32At(std::string &b, size_t at, uint32_t v)
{
    putLe32(reinterpret_cast<unsigned char *>(b.data() + at), v);
}

// The pages of the NAME order's tree: its root and its leaves left to right.
struct Tree {
    uint32_t root = 0;
    std::vector<uint32_t> leaves;
};

Tree nameTree(const std::string &cdx)
{
    Tree t;
    // The directory's one leaf lists NAME first (tags in name order) and its
    // header offset as the record number of its 3-byte entry.
    const uint32_t dir = le32At(cdx, 0);
    const uint32_t header = le32At(cdx, dir + 24) & le32At(cdx, dir + 14);
    t.root = le32At(cdx, header);
    uint32_t page = t.root;
    while ((le16At(cdx, page) & 2) == 0)
        page = getBe32(reinterpret_cast<const unsigned char *>(cdx.data() + page + 12 + 12 + 4));
    for (; page != 0xFFFFFFFFu; page = le32At(cdx, page + 8))
        t.leaves.push_back(page);
    return t;
}

struct Damage {
    const char *name;
    const char *file;    // the file the error names
    const char *message; // part of the error
    std::function<void(const std::string &dbf, const std::string &cdx)> apply;
    // Found at opening whatever the index's mark says: the table no longer
    // has the record count the index was closed at, or the table itself is
    // damaged.
    bool seenAlways = false;
    const char *sharedFile = nullptr; // when a shared opener finds it elsewhere
    const char *sharedMessage = nullptr;
};

std::string patched(const std::string &path, const std::function<void(std::string &)> &change)
{
    std::string b = testsupport::readAll(path);
    change(b);
    testsupport::writeAll(path, b);
    return b;
}

const std::vector<Damage> &damages()
{
    static const std::vector<Damage> all = {
        // The table holds its 590 records only: records it still held past
        // its count would be counted again, as other programs count them.
        {"record count below the index (a table restored without its index)", "ITEMS.CDX",
         "listed in a table of 590 records",
         [](const std::string &dbf, const std::string &) {
             patched(dbf, [](std::string &b) {
                 putLe32At(b, 4, kRecords - 10);
                 b.resize(le16At(b, 8) + size_t(kRecords - 10) * le16At(b, 10));
                 b += '\x1A';
             });
         },
         true},
        {"records lost at the end of the table", "ITEMS.CDX", "listed in a table of",
         [](const std::string &dbf, const std::string &) {
             fs::resize_file(dbf, fs::file_size(dbf) - 25 * 20);
         },
         true,
         // A shared opener does not shorten the table: it refuses it.
         "ITEMS.DBF", "shorter than its header says"},
        {"header length one byte too long", "ITEMS.DBF", "header length",
         [](const std::string &dbf, const std::string &) {
             patched(dbf, [](std::string &b) {
                 const uint16_t h = le16At(b, 8);
                 putLe16(reinterpret_cast<unsigned char *>(b.data() + 8), uint16_t(h + 1));
             });
         },
         true},
        {"leaf linked to itself", "ITEMS.CDX", "linked to itself",
         [](const std::string &, const std::string &cdx) {
             patched(cdx, [](std::string &b) {
                 const uint32_t leaf = nameTree(b).leaves.at(2);
                 putLe32At(b, leaf + 8, leaf);
             });
         }},
        {"sibling link out of the file", "ITEMS.CDX", "disagree",
         [](const std::string &, const std::string &cdx) {
             patched(cdx, [](std::string &b) {
                 const uint32_t leaf = nameTree(b).leaves.at(1);
                 putLe32At(b, leaf + 8, uint32_t(b.size() + 4096));
             });
         }},
        {"sibling link back to an earlier leaf", "ITEMS.CDX", "disagree",
         [](const std::string &, const std::string &cdx) {
             patched(cdx, [](std::string &b) {
                 const Tree t = nameTree(b);
                 putLe32At(b, t.leaves.at(3) + 8, t.leaves.at(0));
             });
         }},
        {"child link to its own page", "ITEMS.CDX", "linked to itself",
         [](const std::string &, const std::string &cdx) {
             patched(cdx, [](std::string &b) {
                 const uint32_t root = nameTree(b).root;
                 const size_t child = root + 12 + 12 + 4; // the first entry's child
                 putBe32(reinterpret_cast<unsigned char *>(b.data() + child), root);
             });
         }},
    };
    return all;
}

class DamageOpenTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Workarea wa;
        ASSERT_TRUE(Table::create(dbf, kFields));
        ASSERT_TRUE(wa.open(dbf, {true, false}));
        for (int i = 1; i <= kRecords; ++i) {
            ASSERT_TRUE(wa.appendBlank());
            ASSERT_TRUE(wa.table().putText("NAME", "item " + std::to_string(i * 7 % kRecords)));
            ASSERT_TRUE(wa.table().putNumber("QTY", i));
        }
        ASSERT_TRUE(wa.createOrders(cdx, {{"NAME", "NAME", ""}, {"QTY", "QTY", ""}}, true));
        ASSERT_TRUE(wa.close());
        ASSERT_GT(nameTree(testsupport::readAll(cdx)).leaves.size(), 4u);
        goodDbf = testsupport::readAll(dbf);
        goodCdx = testsupport::readAll(cdx);
    }

    testsupport::TempFolder dir{"tolvane_damageopen"};
    std::string dbf = dir.file("ITEMS.DBF");
    std::string cdx = dir.file("ITEMS.CDX");
    std::string goodDbf, goodCdx;
};

} // namespace

// A process that stops after it changed the index leaves it marked open.
// Its change is synced, so that it stands in the files themselves and not
// only in a journal the next opener would replay.
void leaveOpen(const std::string &dbf)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        Workarea wa;
        const bool changed = wa.open(dbf, {true, false}).ok() && wa.goTo(1).ok() &&
                             wa.table().putNumber("QTY", 100000).ok() && wa.commit().ok() &&
                             wa.sync().ok();
        ::_exit(changed ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// An index left open by a process that stopped is checked whole when the
// table opens next; one closed cleanly is taken as it is unless the table
// no longer matches it, and its damage is found by the damage check.
TEST_F(DamageOpenTest, DamagedFilesAreReportedWhenTheTableOpens)
{
    for (const Damage &d : damages()) {
        for (bool leftOpen : {true, false}) {
            for (bool exclusive : {true, false}) {
                SCOPED_TRACE(std::string(d.name) + (exclusive ? ", exclusive" : ", shared") +
                             (leftOpen ? ", left open" : ", closed cleanly"));
                testsupport::writeAll(dbf, goodDbf);
                testsupport::writeAll(cdx, goodCdx);
                if (leftOpen)
                    leaveOpen(dbf);
                d.apply(dbf, cdx);
                Workarea wa;
                const Status s = wa.open(dbf, {exclusive, false});
                if (!leftOpen && !d.seenAlways) {
                    EXPECT_TRUE(s) << s.text();
                    ASSERT_TRUE(wa.close());
                    std::vector<std::string> problems;
                    ASSERT_TRUE(checkTableIndexes(dbf, problems));
                    ASSERT_EQ(problems.size(), 1u);
                    EXPECT_NE(problems[0].find(d.message), std::string::npos) << problems[0];
                    continue;
                }
                const bool elsewhere = !exclusive && d.sharedFile;
                EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
                EXPECT_NE(s.text().find(dir.file(elsewhere ? d.sharedFile : d.file)),
                          std::string::npos)
                    << s.text();
                EXPECT_NE(s.text().find(elsewhere ? d.sharedMessage : d.message), std::string::npos)
                    << s.text();
                EXPECT_FALSE(wa.isOpen());
            }
        }
    }
    // The table opens without its damaged index, and a new index repairs it.
    Workarea wa;
    ASSERT_TRUE(wa.open(dbf, {true, false}, false));
    ASSERT_TRUE(wa.createOrders(cdx, {{"NAME", "NAME", ""}, {"QTY", "QTY", ""}}, true));
    ASSERT_TRUE(wa.close());
    ASSERT_TRUE(wa.open(dbf, {false, false}));
    EXPECT_EQ(wa.orderCount(), 2);
}

// Read straight through the index file (as a damaged file that passed the
// open is read): the walk stops with an error at the damaged link, after no
// more entries than the order holds.
TEST_F(DamageOpenTest, AWalkStopsAtADamagedLinkAtOnce)
{
    for (const Damage &d : damages()) {
        if (std::string(d.file) != "ITEMS.CDX" ||
            std::string(d.name).find("link") == std::string::npos)
            continue;
        SCOPED_TRACE(d.name);
        testsupport::writeAll(cdx, goodCdx);
        d.apply(dbf, cdx);
        CdxFile f;
        ASSERT_TRUE(f.open(cdx, true, false));
        for (bool forward : {true, false}) {
            CdxCursor c(f, 0);
            Status s = forward ? c.first() : c.last();
            int steps = 0;
            while (s && c.valid() && steps <= kRecords) {
                s = forward ? c.next() : c.prev();
                ++steps;
            }
            EXPECT_LE(steps, kRecords);
            if (forward || !s) { // walking back may miss a link that only points forward
                EXPECT_EQ(s.code(), ErrorCode::Corrupt) << s.text();
            }
        }
    }
}

// The damage check of the orders finds what the cheap check at opening
// cannot see, and a rebuild from the tag directory repairs it.
TEST_F(DamageOpenTest, TheOrderCheckFindsKeysThatDoNotMatchTheirRecords)
{
    struct Case {
        const char *name;
        const char *message;
        std::function<void()> apply;
    };
    auto withIndex = [this](const std::function<void(CdxFile &, int qty)> &change) {
        CdxFile f;
        ASSERT_TRUE(f.open(cdx, false, false));
        ASSERT_EQ(f.tagInfo(1).name, "QTY");
        change(f, 1);
        ASSERT_TRUE(f.close());
    };
    const Case cases[] = {
        {"a record changed behind the index's back", "that is not the record's key",
         [this] {
             patched(dbf, [](std::string &b) {
                 const size_t record5 = le16At(b, 8) + 4 * size_t(le16At(b, 10));
                 b.replace(record5 + 1, 4, "ZZZZ");
             });
         }},
        {"a record listed under another record's key instead of its own", "not the record's key",
         [&] {
             withIndex([](CdxFile &f, int qty) {
                 ASSERT_TRUE(f.deleteKey(qty, encodeNumberKey(8), 8));
                 ASSERT_TRUE(f.insertKey(qty, encodeNumberKey(9), 8));
             });
         }},
        {"a record listed twice, another missing", "twice",
         [&] {
             withIndex([](CdxFile &f, int qty) {
                 ASSERT_TRUE(f.deleteKey(qty, encodeNumberKey(8), 8));
                 ASSERT_TRUE(f.insertKey(qty, encodeNumberKey(9.5), 9));
             });
         }},
        {"the count below the index", "listed in a table of",
         [this] { patched(dbf, [](std::string &b) { putLe32At(b, 4, kRecords - 1); }); }},
    };
    std::vector<std::string> problems;
    ASSERT_TRUE(checkTableIndexes(dbf, problems));
    EXPECT_TRUE(problems.empty());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeAll(dbf, goodDbf);
        testsupport::writeAll(cdx, goodCdx);
        c.apply();
        ASSERT_TRUE(checkTableIndexes(dbf, problems));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.message), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(cdx), std::string::npos) << problems[0];

        ASSERT_TRUE(rebuildTableIndexes(dbf));
        ASSERT_TRUE(checkTableIndexes(dbf, problems));
        EXPECT_TRUE(problems.empty()) << problems.front();
        Workarea wa;
        ASSERT_TRUE(wa.open(dbf));
        EXPECT_EQ(wa.orderCount(), 2);
    }
}

namespace
{
// The header offset of tag `i` (tags in name order) in the directory leaf.
uint32_t tagHeader(const std::string &cdx, int i)
{
    const uint32_t dir = le32At(cdx, 0);
    const int bytes = static_cast<unsigned char>(cdx[dir + 23]);
    return le32At(cdx, dir + 24 + uint32_t(i * bytes)) & le32At(cdx, dir + 14);
}
} // namespace

// Damage the tree's shape does not show, but that makes seeks miss keys
// that are there or leaves an order unusable: the damage check reports it,
// and an index rebuilt from its tags seeks right again.
TEST_F(DamageOpenTest, TheDamageCheckSeesUpperPageKeysExpressionsAndTagNames)
{
    // The order's first key: a seek for it descends through the root's
    // first entry, which copies the last key of the first leaf.
    std::string firstName;
    {
        Workarea wa;
        ASSERT_TRUE(wa.open(dbf, {true, true}));
        ASSERT_TRUE(wa.setOrder("NAME"));
        ASSERT_TRUE(wa.goTop());
        ASSERT_TRUE(wa.table().getText("NAME", firstName));
    }
    auto seeksFirstName = [&] {
        Workarea wa;
        EXPECT_TRUE(wa.open(dbf, {true, true}));
        EXPECT_TRUE(wa.setOrder("NAME"));
        bool found = false;
        EXPECT_TRUE(wa.seek(Value::character(firstName), false, found));
        return found;
    };
    EXPECT_TRUE(seeksFirstName());

    struct Case {
        const char *name;
        const char *message;
        std::function<void(std::string &cdx)> apply;
        bool seekMisses;
    };
    const Case cases[] = {
        {"a bit of a separator key on the root cleared", "outside the bounds",
         [](std::string &b) {
             const uint32_t root = nameTree(b).root;
             b[root + 12] = char(b[root + 12] & ~0x08); // "item ..." becomes "atem ..."
         },
         true},
        {"an order's expression that no longer compiles", "Order QTY",
         [](std::string &b) {
             const size_t pool = tagHeader(b, 1) + 512;
             ASSERT_EQ(b.substr(pool, 4), std::string("QTY\0", 4));
             b[pool + 2] = 'Z';
         },
         false},
        {"a tag renamed in the directory", "tag directory",
         [](std::string &b) {
             const uint32_t dir = le32At(b, 0);
             const size_t at = b.find("NAME", dir);
             ASSERT_LT(at, size_t(dir + 512));
             b[at + 1] = 'a';
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeAll(cdx, goodCdx);
        patched(cdx, c.apply);
        if (c.seekMisses) {
            EXPECT_FALSE(seeksFirstName());
        }
        std::vector<std::string> problems;
        ASSERT_TRUE(checkTableIndexes(dbf, problems));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.message), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(cdx), std::string::npos) << problems[0];
        if (c.seekMisses) {
            ASSERT_TRUE(rebuildTableIndexes(dbf));
            ASSERT_TRUE(checkTableIndexes(dbf, problems));
            EXPECT_TRUE(problems.empty()) << problems.front();
            EXPECT_TRUE(seeksFirstName());
        }
    }
}

// Files another xBase engine wrote (trees of several levels, orders with FOR
// conditions, UNIQUE and DESCENDING) pass the whole damage check.
TEST(DamageCheckForeign, FilesOfAnotherEngineAreSound)
{
    testsupport::TempFolder dir{"tolvane_damageforeign"};
    for (const char *base : {"small", "large"}) {
        SCOPED_TRACE(base);
        for (const char *ext : {".dbf", ".fpt", ".cdx"})
            fs::copy_file(std::string(TOLVANE_XBASE_DATA) + "/" + base + ext,
                          dir.file(std::string(base) + ext));
        std::vector<std::string> problems;
        ASSERT_TRUE(checkTableIndexes(dir.file(std::string(base) + ".dbf"), problems));
        EXPECT_TRUE(problems.empty()) << problems.front();
        Workarea wa;
        const Status s = wa.open(dir.file(std::string(base) + ".dbf"), {false, true});
        EXPECT_TRUE(s) << s.text();
        EXPECT_EQ(wa.orderCount(), 8);
    }
}
