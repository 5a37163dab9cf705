// The sample items of the demo inventory and their writing into a new
// inventory table and the department list.
#include "tables/demoinventory.h"

#include <QSet>

#include "tables/dbserver.h"
#include "tables/reindex.h"

namespace
{

// The inventory's own orders, as INVENTORYREINDEX builds them.
constexpr int kInventoryOrderCount = 5;

// The components of the gift basket and the variants of the T-shirt name
// the other items by their stock codes and descriptions exactly.
// clang-format off
const DemoItem kDemoItems[] = {
    // code, description, department, size, type,
    // {level prices 1-4}, break quantity, sale percent, tax 1, tax 2, cost, on hand,
    // kit, matrix, notes
    {"070010001014", "COFFEE BEANS 1LB", "GROCERY", "1 LB", "STANDARD",
     {9.99, 9.99, 9.99, 9.99}, 0, 0, false, false, 5.50, 40,
     "", "", ""},
    {"070010002028", "DARK CHOCOLATE BAR", "GROCERY", "100 G", "STANDARD",
     {2.49, 1.99, 1.99, 1.99}, 6, 0, false, false, 1.10, 120,
     "", "", "6 or more bars sell at 1.99 each."},
    {"10050", "CHEDDAR CHEESE PER LB", "DELI", "LB", "STANDARD",
     {8.99, 8.99, 8.99, 8.99}, 0, 0, false, false, 4.80, 25,
     "", "", "Scale label of a 1.43 LB package at 12.86: 210050012865"},
    {"4012345003017", "LED LIGHT BULB 60W", "HARDWARE", "60W", "STANDARD",
     {6.49, 6.49, 6.49, 6.49}, 0, 0, true, false, 3.20, 60,
     "", "", ""},
    {"070010003032", "CLAW HAMMER 16OZ", "HARDWARE", "16 OZ", "STANDARD",
     {24.99, 24.99, 24.99, 24.99}, 0, 20, true, true, 12.00, 12,
     "", "", "On sale at 20% off."},
    {"BASKET", "GIFT BASKET", "GIFTS", "", "KIT",
     {29.99, 29.99, 29.99, 29.99}, 0, 0, true, true, 7.70, 6,
     "|070010001014,COFFEE BEANS 1LB,1.00|070010002028,DARK CHOCOLATE BAR,2.00|", "", ""},
    {"TSHIRT", "COTTON T-SHIRT", "CLOTHING", "", "MATRIX",
     {14.99, 14.99, 14.99, 14.99}, 0, 0, true, false, 6.00, 18,
     "", "Size,Colour,-,|S,Red,,4.00|M,Red,,6.00|M,Navy,,5.00|L,Navy,,3.00", ""},
};
// clang-format on

QString text(const char *value)
{
    return QString::fromLatin1(value);
}

// Stores every field of `item` into the current record; false when a field
// was refused.
bool putItem(DBSERVER &table, const DemoItem &item, const QDate &today)
{
    bool ok = true;
    auto put = [&](const char *name, const QVariant &value) {
        ok = table.FieldPut(text(name), value) && ok;
    };
    auto putMemo = [&](const char *name, const char *value) {
        if (*value)
            put(name, text(value));
    };
    put("PROD", text(item.description));
    put("PLU", text(item.code));
    put("DEPT", text(item.department));
    put("BSIZE", text(item.size));
    put("ITEMTYPE", text(item.type));
    put("UNITPRICE1", item.prices[0]);
    put("UNITPRICE2", item.prices[1]);
    put("UNITPRICE3", item.prices[2]);
    put("UNITPRICE4", item.prices[3]);
    put("PRICEBRK1", item.breakQuantity);
    if (item.salePercent > 0) {
        put("SALEPRICE", item.salePercent);
        put("SALESTART", today.addDays(-kDemoSaleDaysBefore));
        put("SALEEND", today.addDays(kDemoSaleDaysAfter));
    }
    put("TX1", item.tax1);
    put("TX2", item.tax2);
    put("LASTCOST", item.cost);
    put("AVGCOST", item.cost);
    put("ONHAND", item.onHand);
    putMemo("KIT", item.kit);
    putMemo("MATRIX", item.matrix);
    putMemo("NOTES", item.notes);
    return ok;
}

} // namespace

std::span<const DemoItem> demoItems()
{
    return kDemoItems;
}

QStringList demoDepartments()
{
    QStringList departments;
    for (const DemoItem &item : demoItems())
        if (!departments.contains(text(item.department)))
            departments << text(item.department);
    return departments;
}

bool fillDemoInventory(DBSERVER &inventory, const QString &tableFile, const QDate &today)
{
    bool ok = true;
    for (const DemoItem &item : demoItems()) {
        if (!inventory.Append()) {
            ok = false;
            break;
        }
        ok = putItem(inventory, item, today) && ok;
        ok = inventory.Commit() && ok;
        inventory.Unlock();
    }
    INVENTORYREINDEX(inventory, tableFile);
    return ok && inventory.OrderCount() == kInventoryOrderCount;
}

bool addDemoDepartments(DBSERVER &departments)
{
    QSet<QString> listed;
    for (departments.GoTop(); !departments.EOF_(); departments.Skip())
        listed.insert(departments.FieldGet(QStringLiteral("DEPT")).toString().trimmed().toUpper());
    bool ok = true;
    for (const QString &name : demoDepartments()) {
        if (listed.contains(name))
            continue;
        if (!departments.Append()) {
            ok = false;
            break;
        }
        ok = departments.FieldPut(QStringLiteral("DEPT"), name) && ok;
        ok = departments.Commit() && ok;
        departments.Unlock();
    }
    return ok;
}
