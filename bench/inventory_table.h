#pragma once
// The benchmarks' inventory tables: an inventory-shaped table (layout INV) of
// a given number of items with the inventory's five orders, written straight
// through the table engine so that a million items take seconds.
//
// The tables are made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench") and reused by later runs.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tables/layouts.h"
#include "xbase/workarea.h"

namespace benchtables
{

// The inventory layout: 85 fields, about 1,900 bytes a record.
inline std::vector<xbase::FieldDef> inventoryFields()
{
    return layoutFieldDefs(QStringLiteral("INV"));
}

// The inventory's own orders, as INVENTORYREINDEX builds them; the first tag
// is POSINV.CDX's own.
inline const std::vector<xbase::Workarea::OrderSpec> kInventoryOrders = {
    {"POSINV", "UPPER(PROD)", ""},          {"PLU", "UPPER(PLU)", ""},
    {"DEPT", "UPPER(DEPT)+UPPER(PLU)", ""}, {"SUPPLIER", "UPPER(SUPPLIER)+UPPER(PLU)", ""},
    {"YTDTOTAL", "YTDTOTAL", ""},
};

inline std::string benchDir()
{
    const char *env = std::getenv("TOLVANE_BENCH_DIR");
    std::filesystem::path dir = env && *env
                                    ? std::filesystem::path(env)
                                    : std::filesystem::temp_directory_path() / "tolvane-bench";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// The stock code of item `n` (1-based): unique, and scattered over the
// stock-code order.
inline std::string pluOf(uint32_t n)
{
    return "P" + std::to_string(n * 7919u % 10000019u);
}

// The index file beside a table file: its name up to the last "." + ".CDX".
inline std::string indexFileOf(const std::string &tableFile)
{
    return tableFile.substr(0, tableFile.rfind('.')) + ".CDX";
}

// Makes the table `path` of `count` items and its index file beside it, or
// reuses them when both are there with that many records. The items are
// standard stock items with a price, a cost below it, stock on hand and
// taxes mixed over the two taxes.
inline xbase::Status makeInventoryTable(const std::string &path, uint32_t count)
{
    using xbase::Status;
    const std::string cdx = indexFileOf(path);
    {
        xbase::Table probe;
        if (std::filesystem::exists(cdx) && probe.open(path, {true, true}).ok() &&
            probe.recordCount() == count)
            return {};
    }
    Status status = xbase::Table::create(path, inventoryFields());
    if (!status)
        return status;
    xbase::Table t;
    status = t.open(path, {true, false});
    if (!status)
        return status;
    const int prod = t.fieldIndex("PROD"), plu = t.fieldIndex("PLU"), dept = t.fieldIndex("DEPT");
    const int supplier = t.fieldIndex("SUPPLIER"), ytd = t.fieldIndex("YTDTOTAL");
    const int price = t.fieldIndex("UNITPRICE1"), cost = t.fieldIndex("LASTCOST");
    const int onHand = t.fieldIndex("ONHAND"), type = t.fieldIndex("ITEMTYPE");
    const int tax1 = t.fieldIndex("TX1"), tax2 = t.fieldIndex("TX2");
    std::mt19937 rng(42);
    const char *words[] = {"Widget", "gadget",  "Bolt",  "nut",  "Screw", "washer",
                           "Hinge",  "bracket", "Cable", "plug", "Lamp",  "switch"};
    for (uint32_t i = 1; i <= count && status.ok(); ++i) {
        status = t.appendBlank();
        if (!status)
            break;
        std::string p = std::string(words[rng() % 12]) + " " + words[rng() % 12] + " " +
                        std::to_string(rng() % 100000);
        // The first failure is kept; the loop ends on it.
        auto put = [&status](Status s) {
            if (status)
                status = s;
        };
        const double unitPrice = double(1 + rng() % 100000) / 100.0;
        put(t.putText(prod, p));
        put(t.putText(plu, pluOf(i)));
        put(t.putText(dept, "DEPT" + std::to_string(rng() % 40)));
        put(t.putText(supplier, "Supplier " + std::to_string(rng() % 300)));
        put(t.putNumber(ytd, double(rng() % 10000000) / 100.0));
        put(t.putNumber(price, unitPrice));
        put(t.putNumber(cost, unitPrice / 2));
        put(t.putNumber(onHand, double(1 + rng() % 500)));
        put(t.putText(type, "STANDARD"));
        put(t.putLogical(tax1, i % 3 != 0));
        put(t.putLogical(tax2, i % 3 == 1));
    }
    if (status)
        status = t.close();
    if (!status)
        return status;
    xbase::Workarea wa;
    status = wa.open(path, {true, false}, false);
    if (status)
        status = wa.createOrders(cdx, kInventoryOrders, true);
    if (status)
        status = wa.close();
    return status;
}

} // namespace benchtables
