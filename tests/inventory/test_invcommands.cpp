// The inventory window's commands and pages while another station works on
// the same items: each write that waited for a record lock decides on the
// record as it reads it under that lock. Also the Detail page's margin from a
// price typed just before the button is clicked, and a clone made where the
// window shows no item.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "inventory/invpagepricing.h"
#include "inventory/invpagesales.h"
#include "inventory/invpagestock.h"
#include "invtools_fixture.h"
#include "shell/shellwindow.h"
#include "support/named_child.h"
#include "tables/dbserver.h"

namespace
{

class InventoryCommandsTest : public InventoryToolsTest
{
  protected:
    void SetUp() override
    {
        InventoryToolsTest::SetUp();
        // In record order; by name the first is "apple crate".
        addItems({{"T100", "Trowel", "", 0, true},
                  {"A200", "apple crate", "", 0, true},
                  {"M300", "Mallet", ""},
                  {"H400", "hose reel", ""},
                  {"K500", "Knit cap", ""}});
        for (quint32 recno = 1; recno <= 5; ++recno) {
            put(recno, "UNITPRICE1", 10.0);
            put(recno, "LASTCOST", 5.0);
        }
        put(4, "LASTYR", "1.00,2.00,");
        put(5, "ITEMTYPE", "MATRIX");
        put(5, "MATRIX", "Size,Colour,-,|S,Red,,2|L,Blue,,3|");
    }
    QVariant stored(quint32 recno, const char *name) const { return get(recno, name); }
    // Whether the record is marked deleted in the file.
    bool deleted(quint32 recno) const
    {
        DBSERVER t(ActiveInventoryFile, true, true);
        t.SetDeleted(false);
        t.GoTo(recno);
        return t.Deleted();
    }
};

// Another station holds an item while the window comes to write it; once the
// window's lock prompt is up, that station changes the item and lets it go,
// and the window retries. What the window then writes is decided on the
// record as it stands under the lock, so the other station's change stays.
TEST_F(InventoryCommandsTest, EachWriteDecidesOnTheItemAsReadUnderItsLock)
{
    STANDARDSHELLWINDOW shell;
    shell.OPENINVENTORY();
    window = shell.findChild<INVWIN *>();
    ASSERT_NE(window.data(), nullptr) << boxTexts(messages);
    DBSERVER *t = window->OINVENTORY();
    auto *sales = qobject_cast<SALESTAB *>(window->page(QStringLiteral("SALESTAB")));
    ASSERT_NE(sales, nullptr);
    auto *pricing = testsupport::onlyChild<PRICINGTAB>(window);
    DBSERVER other(ActiveInventoryFile, true, false);
    ASSERT_TRUE(other.Used());
    quint32 blank = 0;
    // The other station flags an item again.
    const auto flag = [&other](quint32 recno) {
        other.GoTo(recno);
        ASSERT_TRUE(other.RLock());
        other.FieldPut("PRTFLAG", true);
        other.Commit();
        other.Unlock();
    };

    struct Case {
        const char *what;
        quint32 record;                  // the item the other station holds; 0: a new one
        std::function<void()> before;    // the window, before the item is held
        std::vector<MessageReply> asked; // the window's questions before the lock's
        std::function<void()> change;    // the other station, while the prompt is up
        std::function<void()> act;       // the window
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a tax switch passes an item unflagged meanwhile",
         1,
         {},
         {MessageReply::Yes},
         [&] { other.FieldPut("PRTFLAG", false); },
         [&] { window->TAX1ON(); },
         [&] {
             EXPECT_FALSE(stored(1, "TX1").toBool());
             EXPECT_TRUE(stored(2, "TX1").toBool()) << "the other flagged item";
         }},
        {"the sale discount passes an item unflagged meanwhile",
         1,
         [&] {
             flag(1);
             pricing->findChild<QLineEdit *>(QStringLiteral("SALEPRICE"))->setText("15");
         },
         {MessageReply::Yes},
         [&] { other.FieldPut("PRTFLAG", false); },
         [&] { pricing->APPLYDISCOUNT(); },
         [&] {
             EXPECT_DOUBLE_EQ(stored(1, "SALEPRICE").toDouble(), 0.0);
             EXPECT_DOUBLE_EQ(stored(2, "SALEPRICE").toDouble(), 15.0);
         }},
        {"Update All passes an item unflagged meanwhile",
         1,
         [&] {
             flag(1);
             auto *commission = sales->findChild<QLineEdit *>(QStringLiteral("COMMISSION"));
             commission->setText("4.5");
             commission->setModified(true);
         },
         {MessageReply::Yes},
         [&] { other.FieldPut("PRTFLAG", false); },
         [&] { sales->SETCOMMISSIONS(); },
         [&] {
             EXPECT_DOUBLE_EQ(stored(1, "COMMISSION").toDouble(), 0.0);
             EXPECT_DOUBLE_EQ(stored(2, "COMMISSION").toDouble(), 4.5);
         }},
        {"Delete Flagged Items keeps an item unflagged meanwhile",
         2,
         {},
         {MessageReply::Ok},
         [&] { other.FieldPut("PRTFLAG", false); },
         [&] { window->TOOLSDELETE(); },
         [&] { EXPECT_FALSE(deleted(2)); }},
        {"Recalculate Totals counts a sale booked meanwhile",
         3,
         [&] { t->GoTo(3); },
         {},
         [&] {
             other.FieldPut("JAN_VOLUME", 5.0);
             other.FieldPut("JAN_GROSS", 50.0);
             other.FieldPut("YTDTOTAL", 5.0);
             other.FieldPut("YTDGROSS", 50.0);
         },
         [&] { sales->RECALCSALESTOTALS(); },
         [&] {
             EXPECT_DOUBLE_EQ(stored(3, "YTDTOTAL").toDouble(), 5.0);
             EXPECT_DOUBLE_EQ(stored(3, "YTDGROSS").toDouble(), 50.0);
         }},
        {"the last-year text mended on a move keeps a year end run meanwhile",
         4,
         {},
         {},
         [&] { other.FieldPut("LASTYR", "7.00,8.00,"); },
         [&] { t->GoTo(4); },
         [&] {
             EXPECT_EQ(stored(4, "LASTYR").toString().trimmed(), "7.00,8.00");
             EXPECT_EQ(sales->read(QStringLiteral("LASTYR_JAN")).toString(), "7.00");
         }},
        {"the matrix mended on a move keeps a variant sold meanwhile",
         5,
         {},
         {},
         [&] { other.FieldPut("MATRIX", "Size,Colour,-,|S,Red,,1|L,Blue,,3|"); },
         [&] { t->GoTo(5); },
         [&] { EXPECT_EQ(stored(5, "MATRIX").toString(), "Size,Colour,-,|S,Red,,1|L,Blue,,3"); }},
        {"closing keeps a new item filled in meanwhile",
         0,
         {},
         {},
         [&] {
             other.FieldPut("PROD", "ADDED AT THE OTHER STATION");
             other.FieldPut("PLU", "N600");
         },
         [&] { window->close(); },
         [&] { EXPECT_FALSE(deleted(blank)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            c.before();
        if (c.record) {
            other.GoTo(c.record);
            ASSERT_TRUE(other.RLock());
        } else {
            // A new item, blank at the top of the order until it is filled in.
            ASSERT_TRUE(other.Append());
            other.Commit();
            blank = other.RecNo();
        }
        for (MessageReply reply : c.asked)
            messages.answer(reply);
        messages.answer(MessageReply::Retry, [&] {
            c.change();
            other.Commit();
            other.Unlock();
        });
        c.act();
        EXPECT_EQ(messages.pending(), 0u);
        c.check();
    }
}

// The margin is worked out from the price as the record holds it; a price
// typed into its edit counts, since the click on the button leaves the edit.
TEST_F(InventoryCommandsTest, CalculateMarginTakesAPriceTypedJustBefore)
{
    open();
    window->resize(1000, 640);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->ODCINVENTORYTABS()->setCurrentIndex(1);
    STOCKTAB *detail = testsupport::onlyChild<STOCKTAB>(window);
    auto *price = detail->findChild<QLineEdit *>(QStringLiteral("UNITPRICE1"));
    price->setFocus();
    QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(price, QStringLiteral("20"));
    QTest::mouseClick(detail->findChild<QPushButton *>(QStringLiteral("CALCMARGINBUTTON")),
                      Qt::LeftButton);
    EXPECT_DOUBLE_EQ(stored(2, "UNITPRICE1").toDouble(), 20.0);
    EXPECT_NEAR(stored(2, "MARGIN").toDouble(), 75.0, 1e-3) << "(20 - 5) / 20";
}

// Where the window shows no item (here a view that no item passes), Clone
// Item copies what stands past the last record: a blank item.
TEST_F(InventoryCommandsTest, CloneWhereNoItemIsShownAppendsABlankItem)
{
    DBSERVER *t = open()->OINVENTORY();
    t->SetFilter(QStringLiteral("ONHAND > 0"));
    t->GoTop();
    ASSERT_TRUE(t->EOF_());
    window->EDITCLONE();
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
    EXPECT_EQ(t->RecCount(), 6u);
    EXPECT_EQ(stored(6, "PLU").toString().trimmed(), "");
    EXPECT_EQ(stored(6, "PROD").toString().trimmed(), "");
}

} // namespace
