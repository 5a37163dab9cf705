// The stock-count work table's record class: made from its catalogue entry,
// opened with its index, both orders walked, and the field descriptions.
#include <gtest/gtest.h>

#include "support/test_station.h"
#include "tables/adjustserver.h"
#include "tables/catalogue.h"
#include "tables/mkdbf.h"

// Builds the table and its index through a plain DBSERVER, then reads them back through
// SERV_ADJUST, so the record class is checked against files it did not write.
TEST(AdjustServerTest, TheWorkTableOpensWithItsTwoOrders)
{
    // Comes first because it sets DataFolder, which the expected table and index paths are built
    // from.
    TestStation station{"tolvane_adjust"};
    EXPECT_EQ(tablePath(StoreTable::StockCounts), DataFolder + "ADJUST.DBF");
    EXPECT_EQ(tableIndexPath(StoreTable::StockCounts), DataFolder + "ADJUST.CDX");
    MKDBF(tableLayout(StoreTable::StockCounts), tablePath(StoreTable::StockCounts));
    {
        // The inner block destroys this exclusive handle before SERV_ADJUST opens the same table
        // shared.
        DBSERVER t(tablePath(StoreTable::StockCounts), false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        // Mixed case makes the upper-casing in both index keys matter: by raw character codes "b2"
        // would follow "C3", and "mallet" would follow "Zinc".
        const std::pair<const char *, const char *> rows[] = {
            {"b2", "Zinc"}, {"A1", "mallet"}, {"C3", "Anvil"}};
        for (const auto &[plu, prod] : rows) {
            t.Append();
            t.FieldPut("PLU", QString::fromLatin1(plu));
            t.FieldPut("PROD", QString::fromLatin1(prod));
            t.FieldPut("SHELFQTY", 1.234);
        }
        t.Commit();
        t.CreateOrders(tableIndexPath(StoreTable::StockCounts),
                       {{"ADJUST", "upper(PROD)"}, {"PLU", "Upper(PLU)"}});
    }
    SERV_ADJUST adjust;
    ASSERT_TRUE(adjust.Used()) << adjust.Status().toStdString();
    EXPECT_TRUE(adjust.Shared());
    // No order has been chosen yet, so opening alone must have attached the index and selected its
    // first order.
    EXPECT_EQ(adjust.OrderNumber(), 1);
    const std::pair<int, QString> orders[] = {{1, "Anvil mallet Zinc"}, {2, "mallet Zinc Anvil"}};
    // Order 1 sorts ANVIL, MALLET, ZINC; order 2 sorts A1, B2, C3, which gives mallet, Zinc,
    // Anvil.
    for (const auto &[order, names] : orders) {
        adjust.SetOrder(order);
        QStringList seen;
        for (adjust.GoTop(); !adjust.EOF_(); adjust.Skip())
            seen << adjust.PROD().trimmed();
        EXPECT_EQ(seen.join(' '), names) << order;
    }
    EXPECT_DOUBLE_EQ(adjust.SHELFQTY(), 0) << "after the end";
    // The last walk ended past the final record, so move back onto a real one; every row holds
    // 1.234, read back as 1.23.
    adjust.GoTop();
    EXPECT_DOUBLE_EQ(adjust.SHELFQTY(), 1.23);
    // Each field's name and caption; its help context is its description's
    // class name.
    QStringList fields;
    for (const FIELDSPEC &f : adjust.FIELDDESC()) {
        fields << f.name + ":" + f.caption;
        EXPECT_EQ(f.helpContext, "SERV_ADJUST_" + f.name);
    }
    EXPECT_EQ(fields.join(" "), "PLU:Plu SHELFQTY:Shelfqty ONHAND:Onhand PROD:Prod BSIZE:Bsize "
                                "UNITCOST:Unitcost UNITPRICE:Unitprice VARIANCE:Variance");
    EXPECT_EQ(adjust.HyperLabel().caption, "SERV_ADJUST");
}

// Without a shared argument the work table opens as the program-wide
// default says (the rebuild opens everything exclusive).
TEST(AdjustServerTest, TheProgramWideDefaultDecidesTheOpenMode)
{
    TestStation station{"tolvane_adjust_mode"};
    MKDBF(tableLayout(StoreTable::StockCounts), tablePath(StoreTable::StockCounts));
    for (bool exclusive : {true, false}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "shared");
        DBSERVER::setExclusiveDefault(exclusive);
        SERV_ADJUST adjust;
        // The default is shared by the whole program, so it is reset before the assertion below
        // can leave the test early.
        DBSERVER::setExclusiveDefault(false);
        ASSERT_TRUE(adjust.Used()) << adjust.Status().toStdString();
        EXPECT_EQ(adjust.Shared(), !exclusive);
    }
    SERV_ADJUST shared(QString(), true);
    EXPECT_TRUE(shared.Shared());
}
