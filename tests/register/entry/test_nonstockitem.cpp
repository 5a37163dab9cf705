// The non-stock item dialog from the options pad's New Item: the line it
// puts on the sale, the inventory record a stock code adds, a code that is
// taken, and giving up.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "register/entry/nonstockitem.h"
#include "register/sale/optionspad.h"
#include "register/sale/registerwindows.h"
#include "save_station.h"
#include "support/named_child.h"

namespace
{

// Drives the New Item dialog the way a cashier reaches it, through the options pad of an open
// register, and checks the sale rows, the messages and the inventory table afterwards. Each test
// hands newItem() a callback that fills the fields and presses the buttons. The dialogs run inside
// that call, so rows and records are checked once it returns.
class NonStockItem : public SaveStation
{
  protected:
    NonStockItem() { registerRegisterWindows(); }

    // New Item on the options pad; `work` fills the dialog and presses its
    // buttons.
    void newItem(POS &pos, std::function<void(POS_NSI &)> work)
    {
        // Both replies are queued before POPMENU() because the dialogs come up during that call,
        // the pad first and the item dialog second. Swapped, each cast would give null.
        dialogs.then([](QDialog *dialog) {
            auto *pad = qobject_cast<POSPOPMENU *>(dialog);
            EXPECT_NE(pad, nullptr);
            // EXPECT_NE records the failure but carries on, so the null pointer needs its own way
            // out before it is used.
            if (!pad)
                return int(QDialog::Rejected);
            pad->NSI();
            return pad->result();
        });
        dialogs.then([work](QDialog *dialog) {
            auto *nsi = qobject_cast<POS_NSI *>(dialog);
            EXPECT_NE(nsi, nullptr);
            if (!nsi)
                return int(QDialog::Rejected);
            work(*nsi);
            return nsi->result();
        });
        pos.POPMENU();
    }
    static quint32 itemCount()
    {
        // Opens the table anew for each count, so the number does not come from the register's own
        // table object.
        INVENTORYSERVER inventory(ActiveInventoryFile, true, true);
        return inventory.RecCount();
    }
};

TEST_F(NonStockItem, ADescribedItemGoesOnTheSaleWithTheTaxesChecked)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    const quint32 items = itemCount();
    newItem(*pos, [](POS_NSI &d) {
        EXPECT_EQ(d.windowTitle(), "NEW OR UNKNOWN ITEM");
        EXPECT_EQ(d.POS_NSI_QTY->text(), "1");
        EXPECT_EQ(d.POS_NSI_PRICE->text(), "0.00");
        EXPECT_EQ(d.POS_NSI_NEWONHAND->text(), "0.00");
        // OK stays disabled until the item has a description; setting the text below enables it.
        EXPECT_FALSE(testsupport::namedChild<QPushButton>(&d, "POS_NSI_OKBUTTON")->isEnabled());
        EXPECT_EQ(d.NSI_TAX1CHECKBOX->text(), "Taxable GST");
        EXPECT_TRUE(d.NSI_TAX1CHECKBOX->isChecked());
        EXPECT_TRUE(d.NSI_TAX2CHECKBOX->isChecked());
        d.POS_NSI_ITEM->setText("SHOP SERVICE CALL");
        EXPECT_TRUE(testsupport::namedChild<QPushButton>(&d, "POS_NSI_OKBUTTON")->isEnabled());
        d.NSI_TAX2CHECKBOX->setChecked(false);
        d.POS_NSI_PRICE->setText("2.50");
        d.POS_NSI_QTY->setText("3");
        d.POS_NSI_OKBUTTON();
    });
    ASSERT_EQ(rows(*pos).size(), 1);
    // The row's columns by offset: code 0-16, description 17-46, quantity 55-62, line code 72-73,
    // total 75-83. With tax 2 unchecked the line code is T1, and 3 x 2.50 gives 7.50.
    const QString row = rows(*pos).at(0);
    EXPECT_EQ(row.left(17), QString(17, ' '));
    EXPECT_EQ(row.mid(17, 30).trimmed(), "SHOP SERVICE CALL");
    EXPECT_EQ(row.mid(55, 8).trimmed(), "3.00");
    EXPECT_EQ(row.mid(72, 2), "T1");
    EXPECT_EQ(row.mid(75).trimmed(), "7.50");
    EXPECT_EQ(itemCount(), items) << "no code, no inventory record";

    // Cancel, and a cleared quantity, put nothing on the sale.
    newItem(*pos, [](POS_NSI &d) {
        d.POS_NSI_ITEM->setText("SOMETHING");
        d.POS_NSI_CANCELBUTTON();
    });
    newItem(*pos, [](POS_NSI &d) {
        d.POS_NSI_ITEM->setText("SOMETHING");
        d.POS_NSI_QTY->clear();
        d.POS_NSI_OKBUTTON();
    });
    EXPECT_EQ(rows(*pos).size(), 1);
}

TEST_F(NonStockItem, AStockCodeAddsTheItemToTheInventoryUnlessItIsTaken)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    // Ten characters longer than the row's description column, so both the row and the record must
    // end at "AND A".
    const QString description = "PATIO CHAIR WITH CUSHION AND ARMRESTS 40";
    ASSERT_EQ(description.size(), 40);
    bool refusedOpen = false;
    newItem(*pos, [&](POS_NSI &d) {
        d.POS_NSI_ITEM->setText(description);
        d.POS_NSI_PRICE->setText("45.00");
        d.POS_NSI_NEWCODE->setText("coffee-x");
        d.POS_NSI_NEWCODE->setText("1001"); // an existing item's code
        bool closed = false;
        // finished fires when the dialog ends, so closed still being false after the first OK
        // shows that the refusal left it open. It must be read before the second OK, which ends
        // the dialog.
        QObject::connect(&d, &QDialog::finished, [&closed] { closed = true; });
        d.POS_NSI_OKBUTTON();
        refusedOpen = !closed;
        // The blanks around the entries are dropped. The code and supplier keep their case, while
        // the department is stored in capitals.
        d.POS_NSI_NEWCODE->setText(" pc-40 ");
        d.POS_NSI_NEWDEPT->setText(" garden ");
        d.POS_NSI_NEWSUPPLIER->setText(" Patio Co ");
        d.POS_NSI_NEWONHAND->setText("4");
        d.POS_NSI_OKBUTTON();
    });
    EXPECT_TRUE(refusedOpen);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "DUPLICATE STOCK CODE");
    EXPECT_EQ(messages.last().text, "Sorry - that stock code already exists for item: \r\r"
                                    "COFFEE BEANS 1LB\r\r"
                                    "Please enter another code up to 16 characters in length.");

    ASSERT_EQ(rows(*pos).size(), 1);
    EXPECT_EQ(rows(*pos).at(0).left(17), QString("pc-40").leftJustified(17));
    EXPECT_EQ(rows(*pos).at(0).mid(17, 30), description.left(30));

    INVENTORYSERVER inventory(ActiveInventoryFile, true, true);
    // A newly appended record is the last one, so going to the record count reaches it without an
    // index.
    inventory.GoTo(inventory.RecCount());
    EXPECT_EQ(inventory.PLU().trimmed(), "pc-40");
    EXPECT_EQ(inventory.PROD().trimmed(), description.left(30).trimmed());
    EXPECT_EQ(inventory.DEPT().trimmed(), "GARDEN");
    EXPECT_EQ(inventory.SUPPLIER().trimmed(), "Patio Co");
    EXPECT_EQ(inventory.ITEMTYPE().trimmed(), "STANDARD");
    EXPECT_DOUBLE_EQ(inventory.UNITPRICE1(), 45.0);
    EXPECT_DOUBLE_EQ(inventory.ONHAND(), 4.0);
    // The tax boxes were left alone, and they start out checked.
    EXPECT_TRUE(inventory.TX1());
    EXPECT_TRUE(inventory.TX2());
}

TEST_F(NonStockItem, TheCloseBoxChangesNoValueAndAddsNothing)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    // Marker values in the shared entry globals: a dialog that wrote its fields back on closing
    // would replace them.
    LineStockCode = "PREVIOUS";
    LineOnHandText = "7";
    newItem(*pos, [](POS_NSI &d) {
        // QDialog turns a close into a reject only while it is visible, so it has to be shown
        // first.
        d.show();
        d.POS_NSI_ITEM->setText("SOMETHING");
        d.POS_NSI_NEWCODE->setText("NEW1");
        EXPECT_TRUE(d.close());
    });
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_EQ(LineStockCode, "PREVIOUS");
    EXPECT_EQ(LineOnHandText, "7");
}

TEST_F(NonStockItem, ACodeInSmallLettersIsTheSameCodeAsInCapitals)
{
    fillInventory({{"ABC1", "GARDEN GLOVES", 5.00}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    newItem(*pos, [](POS_NSI &d) {
        d.POS_NSI_ITEM->setText("GLOVES");
        d.POS_NSI_NEWCODE->setText("abc1");
        d.POS_NSI_OKBUTTON();
        // The refused code leaves the dialog open, so Cancel ends it.
        d.POS_NSI_CANCELBUTTON();
    });
    EXPECT_EQ(messages.last().title, "DUPLICATE STOCK CODE");
    EXPECT_TRUE(rows(*pos).isEmpty());
}

} // namespace
