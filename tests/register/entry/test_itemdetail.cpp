// The item-detail dialog as the register opens it for a scanned item: the
// price levels and quantity breaks, the sale price, the access rules, the
// pads, the taxes, Accept and Cancel, and the return and weighed-barcode
// modes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/clock.h"
#include "controls/numpad.h"
#include "controls/windows.h"
#include "register/entry/itemdetail.h"
#include "register/sale/itemdialogregistry.h"
#include "register/sale/registerargs.h"
#include "register_station.h"

namespace
{

class ItemDetail : public RegisterStation
{
  protected:
    ItemDetail()
    {
        registerSaleItemDialogs();
        station().settings().WRITESTRING("POS", "Fast Scan", "FALSE");
        fillInventory({{"6001", "GARDEN HOSE", 10.00, true, false, 20},
                       {"6002", "RAKE", 12.00, false, false, 20}});
        setItem("6001", {{"UNITPRICE2", 9.0}, {"UNITPRICE3", 0.0}, {"UNITPRICE4", 7.0}});
        AccessLevel = 4;
    }
    ~ItemDetail() override
    {
        AccessLevel = 0;
        StaffDiscountAllowed = false;
    }

    // The number pad answers `text`.
    void padAnswers(const char *text)
    {
        dialogs.then([text](QDialog *) {
            PadText = text;
            return int(QDialog::Accepted);
        });
    }
    static QString lastRow(const POS &pos) { return rows(pos).value(rows(pos).size() - 1); }
};

// Quantity, price, line code and total of a sale row.
struct RowValues {
    QString qty, price, code, total;
};
RowValues valuesOf(const QString &row)
{
    return {row.mid(55, 8).trimmed(), row.mid(64, 8).trimmed(), row.mid(72, 2),
            row.mid(75).trimmed()};
}

TEST_F(ItemDetail, TheLevelButtonWalksThePricedLevelsAndBreaksFollowTheQuantity)
{
    setItem("6001", {{"PRICEBRK1", 10.0}, {"UNITPRICE3", 8.0}, {"PRICEBRK2", 5.0}});
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scanWithDialog(*pos, "6001", [this](POSITEMDETAIL &d) {
        EXPECT_EQ(d.windowTitle(), "ITEM DETAIL");
        EXPECT_EQ(d.POSDETAILITEM->text().trimmed(), "GARDEN HOSE");
        EXPECT_EQ(d.POSDETAILQTY->text(), "1.00");
        EXPECT_EQ(d.POSDETAILQTY->selectedText(), "1.00");
        EXPECT_EQ(d.POSDETAILPRICE->text(), "10.00");
        EXPECT_EQ(d.PRICE1BUTTON->text(), "Regular Price");
        EXPECT_FALSE(d.findChild<QPushButton *>("GETWEIGHT")->isEnabled()) << "no scale";
        EXPECT_EQ(d.TAX1LABEL->text(), "Tax &1");

        struct Step {
            std::function<void()> act;
            const char *price;
            const char *caption;
        };
        // The level button shows each priced level's price in turn, from
        // the regular 10.00 on.
        const Step steps[] = {
            {[&] { d.PRICE1PUSHBUTTON(); }, "9.00", "Price Level 2"},
            {[&] { d.PRICE1PUSHBUTTON(); }, "8.00", "Price Level 3"},
            {[&] { d.PRICE1PUSHBUTTON(); }, "7.00", "Price Level 4"},
            {[&] { d.PRICE1PUSHBUTTON(); }, "10.00", "Regular Price"},
            // Both breaks are reached: the later one wins.
            {[&] { d.POSDETAILQTY->setText("12"); }, "8.00", "Price Level 3"},
            // Below the breaks the level stays.
            {[&] { d.POSDETAILQTY->setText("2"); }, "8.00", "Price Level 3"},
            // A price typed by hand goes back to the level's price with a
            // new quantity.
            {[&] {
                 d.POSDETAILPRICE->setText("9.50");
                 d.POSDETAILQTY->setText("3");
             },
             "8.00", "Price Level 3"},
        };
        for (const Step &step : steps) {
            step.act();
            EXPECT_EQ(d.POSDETAILPRICE->text(), step.price);
            EXPECT_EQ(d.PRICE1BUTTON->text(), step.caption);
        }
        d.TAX1ICONBUTTON();
        d.TAX2ICONBUTTON();
        d.POSDETAILOKBUTTON();
    });
    const RowValues row = valuesOf(lastRow(*pos));
    EXPECT_EQ(row.qty, "3.00");
    EXPECT_EQ(row.price, "8.00");
    EXPECT_EQ(row.code, "T2") << "tax 1 toggled off, tax 2 on";
    EXPECT_EQ(row.total, "24.00");
    EXPECT_EQ(LineQtyText, "1") << "the register is ready for the next item";
}

TEST_F(ItemDetail, AOnePriceItemGetsItsLevelButtonFromAPadPrice)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scanWithDialog(*pos, "6002", [this](POSITEMDETAIL &d) {
        EXPECT_FALSE(d.PRICE1BUTTON->isEnabled());
        padAnswers("4.5");
        d.PAD_PRICE();
        EXPECT_EQ(d.POSDETAILPRICE->text(), "4.50");
        EXPECT_TRUE(d.PRICE1BUTTON->isEnabled());
        padAnswers("0"); // a cancelled pad changes nothing
        d.PAD_DISCOUNT();
        EXPECT_EQ(d.POSDETAILDISCOUNT->text(), "0.00");
        d.PRICE1PUSHBUTTON();
        EXPECT_EQ(d.POSDETAILPRICE->text(), "12.00");
        EXPECT_EQ(d.PRICE1BUTTON->text(), "Regular Price");
        padAnswers("10");
        d.PAD_DISCOUNT();
        padAnswers("2");
        d.PAD_QTY();
        // A barcode scanned into the quantity is no quantity.
        d.POSDETAILQTY->setText("4012345003");
        d.POSDETAILOKBUTTON();
    });
    const QStringList lines = rows(*pos);
    const RowValues row = valuesOf(lines.value(0));
    EXPECT_EQ(row.qty, "1.00");
    EXPECT_EQ(row.price, "10.80") << "ten percent off";
    EXPECT_EQ(row.code, "D ");

    // Cancel adds nothing.
    scanWithDialog(*pos, "6002", [](POSITEMDETAIL &d) { d.POSDETAILCANCELBUTTON(); });
    EXPECT_EQ(rows(*pos), lines);
    EXPECT_TRUE(DialogText.isEmpty());
}

TEST_F(ItemDetail, SalePricesAndAccessLevelsShapeTheFields)
{
    const QDate today = service<Clock>().today();
    setItem("6002",
            {{"SALEPRICE", 25.0}, {"SALESTART", today.addDays(-1)}, {"SALEEND", today.addDays(1)}});
    setItem("6001", {{"SALEPRICE", -1.0}});
    struct Case {
        const char *code;
        int level;
        bool staffDiscount;
        const char *price;
        const char *caption;
        bool priceOpen;
        bool discountOpen;
    };
    const Case cases[] = {
        {"6002", 4, false, "9.00", "Sale Price", true, true},
        {"6002", 1, false, "9.00", "Sale Price", false, false},
        {"6002", 2, true, "9.00", "Sale Price", true, true},
        {"6001", 4, false, "10.00", "Regular Price", true, false}, // takes no discount
    };
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " level " << c.level);
        AccessLevel = c.level;
        StaffDiscountAllowed = c.staffDiscount;
        scanWithDialog(*pos, c.code, [&c](POSITEMDETAIL &d) {
            EXPECT_EQ(d.POSDETAILPRICE->text(), c.price);
            EXPECT_EQ(d.PRICE1BUTTON->text(), c.caption);
            EXPECT_EQ(d.POSDETAILPRICE->isEnabled(), c.priceOpen);
            EXPECT_EQ(d.findChild<QPushButton *>("PAD_PRICE")->isEnabled(), c.priceOpen);
            EXPECT_EQ(d.POSDETAILDISCOUNT->isEnabled(), c.discountOpen);
            EXPECT_EQ(d.findChild<QPushButton *>("PAD_DISCOUNT")->isEnabled(), c.discountOpen);
            EXPECT_TRUE(d.POSDETAILQTY->isEnabled());
            d.POSDETAILCANCELBUTTON();
        });
    }
}

TEST_F(ItemDetail, AClientsLevelWithoutAPriceShowsTheRegularPrice)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(pos->OCLIENT->Append());
    pos->OCLIENT->FieldPut("PRICELEVEL", 3);
    pos->OCLIENT->Commit();
    pos->OCLIENT->Unlock();
    pos->MLECLIENT("JANE CUSTOMER\r\n12 HIGH STREET");
    scanWithDialog(*pos, "6001", [](POSITEMDETAIL &d) {
        EXPECT_EQ(d.POSDETAILPRICE->text(), "10.00");
        EXPECT_EQ(d.PRICE1BUTTON->text(), "Price Level 3");
        d.POSDETAILOKBUTTON();
    });
    EXPECT_EQ(valuesOf(lastRow(*pos)).price, "10.00");
}

// The dialog counts a client as on the sale only when the client box holds
// more than 15 characters: a shorter box brings no level and no exemption.
TEST_F(ItemDetail, AClientIsOnTheSaleFromSixteenCharactersOfTheClientBox)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(pos->OCLIENT->Append());
    pos->OCLIENT->FieldPut("PRICELEVEL", 2);
    pos->OCLIENT->FieldPut("EXEMPTTAX1", true);
    pos->OCLIENT->Commit();
    pos->OCLIENT->Unlock();
    struct Case {
        const char *box;
        const char *price, *caption, *code;
    };
    const Case cases[] = {
        {"ANN LEE 1 ST", "10.00", "Regular Price", "T1"},        // 12 characters
        {"  ANN LEE 12 HIGH  ", "10.00", "Regular Price", "T1"}, // 15 once trimmed
        {"ANN LEE 12 HIGHS", "9.00", "Price Level 2", "  "},     // 16
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        pos->MLECLIENT(c.box);
        scanWithDialog(*pos, "6001", [&c](POSITEMDETAIL &d) {
            EXPECT_EQ(d.POSDETAILPRICE->text(), c.price);
            EXPECT_EQ(d.PRICE1BUTTON->text(), c.caption);
            d.POSDETAILOKBUTTON();
        });
        EXPECT_EQ(valuesOf(lastRow(*pos)).price, c.price);
        EXPECT_EQ(valuesOf(lastRow(*pos)).code, c.code);
    }
}

// The sale flag and a matrix variant's stock serve the dialog only: once it
// has returned, the line goes on as any other and the next item starts
// without them.
TEST_F(ItemDetail, TheSaleFlagAndTheVariantsStockAreSpentByTheDialog)
{
    const QDate today = service<Clock>().today();
    setItem("6002",
            {{"SALEPRICE", 25.0}, {"SALESTART", today.addDays(-1)}, {"SALEEND", today.addDays(1)}});
    setItem("6001", {{"ITEMTYPE", "MATRIX"}});
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
    // The register's dialog on the item, accepted after `check`.
    const auto accepted = [&](const char *code, const std::function<void(POSITEMDETAIL &)> &check) {
        ASSERT_TRUE(pos->OINVENTORY->Seek(QString(code).leftJustified(16)));
        dialogs.then([&check](QDialog *dialog) {
            auto *d = qobject_cast<POSITEMDETAIL *>(dialog);
            check(*d);
            d->POSDETAILOKBUTTON();
            return d->result();
        });
        pos->POSDETAILDIALOG("PURCHASE");
        EXPECT_EQ(DialogText, "1.00");
        DialogText.clear();
    };

    accepted("6002", [](POSITEMDETAIL &d) { EXPECT_EQ(d.PRICE1BUTTON->text(), "Sale Price"); });
    EXPECT_FALSE(LineOnSale);

    MatrixOnHand = 3; // the variant the matrix picker chose
    accepted("6001", [](POSITEMDETAIL &d) { EXPECT_EQ(d.POSDETAILONHAND->text(), "3.00"); });
    EXPECT_EQ(MatrixOnHand, 0);
}

TEST_F(ItemDetail, ReturnsAndWeighedBarcodesOpenTheirOwnWay)
{
    setItem("6001", {{"PRICEBRK1", 10.0}});
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
    ASSERT_TRUE(pos->OINVENTORY->Seek(QString("6001").leftJustified(16)));

    // A quantity from a weighed barcode: five characters of it, and the
    // breaks apply to them.
    dialogs.then([](QDialog *dialog) {
        auto *d = qobject_cast<POSITEMDETAIL *>(dialog);
        EXPECT_NE(d->POSDETAILQTY->statusTip(), "Quantity returned");
        EXPECT_EQ(d->POSDETAILQTY->text(), "12.34");
        EXPECT_EQ(d->POSDETAILPRICE->text(), "9.00");
        EXPECT_EQ(d->PRICE1BUTTON->text(), "Price Level 2");
        d->POSDETAILOKBUTTON();
        return d->result();
    });
    pos->POSDETAILDIALOG("PURCHASE,12.3456");
    EXPECT_EQ(DialogText, "12.34");
    DialogText.clear();

    dialogs.then([](QDialog *dialog) {
        auto *d = qobject_cast<POSITEMDETAIL *>(dialog);
        EXPECT_EQ(d->windowTitle(), "RETURNED ITEM");
        EXPECT_EQ(d->findChild<QPushButton *>("POSDETAILOKBUTTON")->text(), "&OK / Enter");
        EXPECT_EQ(d->findChild<QPushButton *>("POSDETAILCANCELBUTTON")->text(), "&Cancel / Alt-C");
        EXPECT_EQ(d->POSDETAILQTY->statusTip(), "Quantity returned");
        d->POSDETAILCANCELBUTTON();
        return d->result();
    });
    pos->POSDETAILDIALOG("RETURN");
    EXPECT_TRUE(DialogText.isEmpty());
    EXPECT_EQ(LineQtyText, "0.00");

    // A weighed return: the mode before the comma still makes it a return.
    dialogs.then([](QDialog *dialog) {
        auto *d = qobject_cast<POSITEMDETAIL *>(dialog);
        EXPECT_EQ(d->POSDETAILQTY->text(), "2.50");
        EXPECT_EQ(d->POSDETAILQTY->statusTip(), "Quantity returned");
        d->POSDETAILCANCELBUTTON();
        return d->result();
    });
    pos->POSDETAILDIALOG("RETURN,2.500");
}

} // namespace
