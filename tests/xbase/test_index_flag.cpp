// The table header's flag that tells other xBase programs the table has a
// structural index (the ".CDX" of its own name): set by every way the engine
// gives the table that index or an order in it, cleared when the index file
// is erased, and left as found by everything else.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/temp_files.h"
#include "xbase/workarea.h"

using namespace xbase;

namespace
{

const std::vector<FieldDef> kFields = {{"PLU", 'C', 8, 0}, {"PROD", 'C', 20, 0}};

unsigned char flagsOf(const std::string &dbf)
{
    return static_cast<unsigned char>(testsupport::readAll(dbf).at(28));
}

void setFlags(const std::string &dbf, unsigned char flags)
{
    std::string bytes = testsupport::readAll(dbf);
    bytes[28] = char(flags);
    testsupport::writeAll(dbf, bytes);
}

// A table of three records; `index` (empty: none) made with one order.
void makeTable(const std::string &dbf, const std::string &index)
{
    ASSERT_TRUE(Table::create(dbf, kFields));
    Workarea wa;
    ASSERT_TRUE(wa.open(dbf, {true, false}));
    for (const char *plu : {"B2", "A1", "C3"})
        ASSERT_TRUE(wa.appendRecords({{{0, Value::character(plu)}}}));
    if (!index.empty()) {
        ASSERT_TRUE(wa.createOrder(index, "PLU", "PLU", "", true));
    }
    ASSERT_TRUE(wa.close());
}

} // namespace

// Each way an index is made, on a table whose flag byte holds another flag
// (bit 1) that must stay: the structural index sets bit 0, an index of
// another name leaves the byte alone. Shared, a second station holding the
// table open keeps the flag through its own writes.
TEST(IndexFlag, EveryWayOfMakingTheStructuralIndexSetsTheFlag)
{
    struct Case {
        const char *what;
        bool structural;  // the index made or changed is the table's own
        bool indexBefore; // the table has that index already (its flag cleared)
        bool alone;       // it needs the table to itself
        std::function<Status(Workarea &, const std::string &)> make;
    };
    const Case cases[] = {
        {"a new index file", true, false, false,
         [](Workarea &wa, const std::string &cdx) {
             return wa.createOrders(cdx, {{"PLU", "PLU", ""}, {"PROD", "UPPER(PROD)", ""}}, true);
         }},
        {"an order added", true, true, false,
         [](Workarea &wa, const std::string &cdx) {
             return wa.createOrder(cdx, "PROD", "UPPER(PROD)");
         }},
        {"a reindex", true, true, false,
         [](Workarea &wa, const std::string &) { return wa.reindex(); }},
        {"the damage check's rebuild", true, true, true,
         [](Workarea &wa, const std::string &) {
             const std::string dbf = wa.table().path();
             Status s = wa.close();
             return s ? rebuildTableIndexes(dbf) : s;
         }},
        {"an index of another name", false, false, false,
         [](Workarea &wa, const std::string &cdx) {
             return wa.createOrder(cdx.substr(0, cdx.size() - 9) + "OTHER.CDX", "PROD", "PROD", "",
                                   true);
         }},
    };
    for (const bool shared : {false, true})
        for (const Case &c : cases) {
            if (shared && c.alone)
                continue;
            SCOPED_TRACE(std::string(c.what) + (shared ? ", shared" : ", exclusive"));
            testsupport::TempFolder dir{"tolvane_flag"};
            const std::string dbf = dir.file("ITEMS.DBF"), cdx = dir.file("ITEMS.CDX");
            makeTable(dbf, c.indexBefore ? cdx : std::string());
            setFlags(dbf, 0x02);
            Workarea other;
            if (shared) {
                ASSERT_TRUE(other.open(dbf, {false, false}, false));
            }
            Workarea wa;
            ASSERT_TRUE(wa.open(dbf, {!shared, false}));
            const Status s = c.make(wa, cdx);
            ASSERT_TRUE(s) << s.text();
            (void)wa.close();
            EXPECT_EQ(flagsOf(dbf), c.structural ? 0x03 : 0x02);
            if (shared) {
                // The other station's units write the header's date and count.
                ASSERT_TRUE(other.appendRecords({{{0, Value::character("D4")}}}));
                ASSERT_TRUE(other.close());
                EXPECT_EQ(flagsOf(dbf), c.structural ? 0x03 : 0x02);
            }
        }
}

// Erasing the structural index clears the flag (and only it); erasing an
// index of another name, packing and zapping leave the byte as found.
TEST(IndexFlag, ErasingTheStructuralIndexClearsTheFlagAndNothingElseDoes)
{
    testsupport::TempFolder dir{"tolvane_flag"};
    const std::string dbf = dir.file("ITEMS.DBF"), cdx = dir.file("ITEMS.CDX");
    makeTable(dbf, cdx);
    {
        Workarea wa;
        ASSERT_TRUE(wa.open(dbf, {true, false}));
        ASSERT_TRUE(wa.createOrder(dir.file("OTHER.CDX"), "PROD", "PROD", "", true));
        ASSERT_TRUE(wa.goTop());
        ASSERT_TRUE(wa.deleteRecord());
        ASSERT_TRUE(wa.pack());
        ASSERT_TRUE(wa.close());
    }
    setFlags(dbf, 0x03);
    ASSERT_TRUE(removeIndexFile(dir.file("OTHER.CDX")));
    EXPECT_EQ(flagsOf(dbf), 0x03);
    {
        Workarea wa;
        ASSERT_TRUE(wa.open(dbf, {true, false}));
        ASSERT_TRUE(wa.pack());
        EXPECT_EQ(flagsOf(dbf), 0x03);
        ASSERT_TRUE(wa.zap());
        ASSERT_TRUE(wa.close());
    }
    EXPECT_EQ(flagsOf(dbf), 0x03);

    ASSERT_TRUE(removeIndexFile(cdx));
    EXPECT_FALSE(fileExists(cdx));
    EXPECT_EQ(flagsOf(dbf), 0x02);
    // The table opens as one without an index, and a new one sets the flag.
    Workarea wa;
    ASSERT_TRUE(wa.open(dbf, {false, false}));
    EXPECT_EQ(wa.orderCount(), 0);
    ASSERT_TRUE(wa.createOrder(cdx, "PLU", "PLU"));
    ASSERT_TRUE(wa.close());
    EXPECT_EQ(flagsOf(dbf), 0x03);
}
