// The item memos as the inventory window's lists and grid write them and the
// register's sale update reads and rewrites them: a kit made on the kit list
// sells its parts, a matrix made on the grid is sold by variant and received,
// and serial numbers edited on the list while a register sells one of them.
#include <gtest/gtest.h>

#include "common/arrayserver.h"
#include "common/globals.h"
#include "controls/windows.h"
#include "inventory/itemdialogs.h"
#include "inventory/itemlists.h"
#include "inventory/matrixbrowser.h"
#include "save_station.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"

#include <QLineEdit>

namespace
{

// Stores a grid's memo as the item's MATRIX under its lock and marks the
// item a matrix item.
bool storeMatrix(DBSERVER &item, const QString &memo)
{
    if (!RECLOCK(nullptr, item, 5))
        return false;
    item.FieldPut(QStringLiteral("MATRIX"), memo);
    item.FieldPut(QStringLiteral("ITEMTYPE"), QStringLiteral("MATRIX"));
    item.Commit();
    item.Unlock();
    return true;
}

class ItemMemoSale : public SaveStation
{
  protected:
    ItemMemoSale() { registerItemDialogs(); }

    // The window's item table on the item with that code, in the name order.
    std::unique_ptr<INVENTORYSERVER> itemTable(const QString &code)
    {
        auto table = std::make_unique<INVENTORYSERVER>(ActiveInventoryFile, true, false);
        table->SetOrder(INVENTORYSERVER::ByCode);
        EXPECT_TRUE(table->Seek(code.leftJustified(16)));
        const quint32 record = table->RecNo();
        table->SetOrder(INVENTORYSERVER::ByName);
        table->GoTo(record);
        return table;
    }
};

TEST_F(ItemMemoSale, AKitMadeOnTheKitListSellsItsParts)
{
    setItem("1001", {{"LASTCOST", 4.0}});
    setItem("2002", {{"AVGCOST", 1.0}});
    auto table = itemTable("3001");
    KitComponentList kit(nullptr, table.get());
    kit.FILLLIST();
    kit.CODE = "1001";
    kit.QUANTITY = "2";
    ASSERT_TRUE(kit.ADDBUTTON());
    kit.CODE = " 2002 ";
    kit.QUANTITY = "1";
    ASSERT_TRUE(kit.ADDBUTTON());
    EXPECT_EQ(item("3001")["KIT"].toString(),
              "|1001,COFFEE BEANS 1LB,2.00|2002,BATTERY PACK,1.00|");
    EXPECT_DOUBLE_EQ(item("3001")["LASTCOST"].toDouble(), 9.0);
    table.reset();

    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    pos->ITEMSOLD("3001", 2, 29.99, true, false, 0, {}, false);
    EXPECT_DOUBLE_EQ(item("3001")["ONHAND"].toDouble(), 4);
    EXPECT_DOUBLE_EQ(item("1001")["ONHAND"].toDouble(), 36) << "2 per kit";
    EXPECT_DOUBLE_EQ(item("2002")["ONHAND"].toDouble(), 28) << "1 per kit";
    EXPECT_DOUBLE_EQ(pos->NKITCOST, 2 * 2 * 4.0 + 2 * 1.0);
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(ItemMemoSale, AMatrixMadeOnTheGridIsSoldByVariantAndReceived)
{
    auto table = itemTable("2001");
    {
        MATRIXBROWSER grid(nullptr, table.get());
        grid.WRITEHEADINGS("Size", "Colour", "-");
        for (const char *size : {"M", "L"}) {
            grid.server()->APPEND();
            grid.MATRIX_DIM1(size);
            grid.MATRIX_DIM2(" Red ");
            grid.MATRIXQTY("3");
        }
        ASSERT_TRUE(storeMatrix(*table, grid.READMATRIX()));
    }
    EXPECT_EQ(item("2001")["MATRIX"].toString(), "Size,Colour,-,|M,Red,,3|L,Red,,3");
    EXPECT_EQ(item("2001")["ITEMTYPE"].toString().trimmed(), "MATRIX");

    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    pos->ITEMSOLD("2001", 2, 15, true, false, 2, {}, false); // the second variant, L
    EXPECT_EQ(item("2001")["MATRIX"].toString(), "Size,Colour,-|M,Red,,3|L,Red,,1.00");

    // Received: the grid shows the variants sorted and both heading forms
    // read alike; 4 more of L are typed in and stored.
    table->GoTo(table->RecNo());
    MATRIXBROWSER grid(nullptr, table.get());
    EXPECT_EQ(grid.READHEADINGS(), "Size,Colour,-");
    grid.server()->GOTOP();
    EXPECT_EQ(grid.MATRIX_DIM1(), "L");
    grid.MATRIXQTY(QString::number(grid.MATRIXQTY().toDouble() + 4, 'f', 2));
    EXPECT_DOUBLE_EQ(grid.MATRIXONHAND(), 8);
    ASSERT_TRUE(storeMatrix(*table, grid.READMATRIX()));
    EXPECT_EQ(item("2001")["MATRIX"].toString(), "Size,Colour,-,|L,Red,,5.00|M,Red,,3");
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(ItemMemoSale, ASerialSoldWhileTheListIsOpenStaysSold)
{
    setItem("1002", {{"ITEMTYPE", "SERIALIZED"},
                     {"ONHAND", 2.0},
                     {"SERNO", "|SN1,IN STOCK,01/02/2017|SN2,IN STOCK,01/02/2017|"}});
    auto table = itemTable("1002");
    SerialNumberList list(nullptr, table.get());
    list.FILLLIST();
    ASSERT_EQ(list.rows().size(), 2);

    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    pos->ITEMSOLD("1002", 1, 4.25, true, false, 0, "SN2", false);
    ASSERT_EQ(item("1002")["SERNO"].toString(),
              "SN1,IN STOCK,01/02/2017|SN2,05/10/2017,01/02/2017");

    // The list, still showing SN2 in stock, adds SN3.
    dialogs.then([](QDialog *d) {
        auto *dialog = qobject_cast<GETSERIALNO *>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->findChild<QLineEdit *>("SLESERIALNUMBER")->setText("sn3");
        dialog->OKBUTTON();
        return dialog->result();
    });
    list.ADDSERIALNOBUTTON();
    EXPECT_EQ(item("1002")["SERNO"].toString(),
              "|SN1,IN STOCK,01/02/2017|SN2,05/10/2017,01/02/2017|SN3,IN STOCK,05/10/2017|");
    EXPECT_EQ(list.rows().at(1).at(1), "05/10/2017") << "the list shows the sale too";
    EXPECT_DOUBLE_EQ(item("1002")["ONHAND"].toDouble(), 2) << "2 - 1 sold + 1 added";
}

} // namespace
