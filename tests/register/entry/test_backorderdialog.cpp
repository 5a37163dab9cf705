// The customer-order dialog, reached by selling more of an item than is on
// hand: what it shows, what each button and key leaves for the item entry,
// and the lines the sale then has.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "register/entry/bodialog.h"
#include "sale_dialogs_station.h"
#include "support/scoped_window.h"
#include "tables/dbserver.h"

namespace
{

// Sells 45 of an item with 40 on hand, so that the scan itself opens the customer-order dialog,
// and checks what each way out of it leaves behind. A scripted step stands in for the user: it is
// queued first, runs while the scan is under way, and its return value becomes the dialog's
// result. The dialog hands its outcome to the item entry through the globals LineQtyText,
// BackOrderQtyText and BackOrderPrice, which the steps read. The tests then read the rows the sale
// gained.
class BackOrderDialog : public SaleDialogs
{
  protected:
    BackOrderDialog()
    {
        station().settings().WRITESTRING("POS", "Fast Scan", "FALSE");
        AccessLevel = 4;
    }
    // AccessLevel is a global that outlives the fixture, so it is set back to 0 for the tests that
    // follow.
    ~BackOrderDialog() override { AccessLevel = 0; }

    // Sells `quantity` of the coffee beans (40 on hand, 9.99, tax 1) with
    // `step` on the dialog.
    void sellCoffee(POS &pos, const char *quantity, std::function<int(BODIALOG &)> step)
    {
        // Queued before the scan, because the dialog opens inside it. A dialog of another type
        // fails the test and is rejected, so the step never gets a null pointer.
        dialogs.then([step](QDialog *dialog) {
            auto *order = qobject_cast<BODIALOG *>(dialog);
            EXPECT_NE(order, nullptr);
            return order ? step(*order) : int(QDialog::Rejected);
        });
        LineQtyText = quantity;
        scan(pos, "1001");
    }
    // The quantity is cut from the row's text: eight characters from position 55, counted from 0.
    // A change to the row layout breaks each check that uses it.
    static QString quantityOf(const QString &row) { return row.mid(55, 8).trimmed(); }
    // Presses a key on the dialog shown and active.
    static int pressKey(BODIALOG &order, QKeyCombination key)
    {
        order.show();
        order.activateWindow();
        // The key is sent after the wait for activation, since a window that is not active may not
        // get its shortcuts.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&order));
        QTest::keyClick(&order, key.key(), key.keyboardModifiers());
        return order.result();
    }
    // No item-detail dialog comes between the scan and the shortage.
    testsupport::ScopedWindow noDetail_{"POSITEMDETAIL", controls::WindowFactory{}};
};

TEST_F(BackOrderDialog, ItShowsTheShortageAndEachChoiceLeavesItsLines)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    sellCoffee(*pos, "45", [](BODIALOG &order) {
        EXPECT_EQ(order.windowTitle(), "CUSTOMER ORDER");
        EXPECT_FALSE(order.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(order.BOREQUIRED->text(), "45");
        EXPECT_EQ(order.BOONHAND->text(), "40.00");
        EXPECT_EQ(order.BOSHIPNOW->text(), "40.00");
        // 45 asked less 40 on hand leaves 5 to order. The text is also selected, so typing
        // replaces it.
        EXPECT_EQ(order.BOQTY->text(), "5");
        EXPECT_EQ(order.BOQTY->selectedText(), "5");
        EXPECT_TRUE(order.BOREQUIRED->isReadOnly() && order.BOONHAND->isReadOnly());
        EXPECT_TRUE(order.NOWRADIOBUTTON->isChecked());
        EXPECT_FALSE(order.LATERRADIOBUTTON->isChecked());
        order.BOIGNOREBUTTON();
        return order.result();
    });
    ASSERT_EQ(rows(*pos).size(), 1);
    // Ignore sells the full 45 on one line, although only 40 are on hand.
    EXPECT_EQ(quantityOf(rows(*pos).at(0)), "45.00");

    struct Case {
        const char *name;
        std::function<int(BODIALOG &)> step;
        QStringList quantities; // of the sale's new lines
    };
    const Case cases[] = {
        {"Cancel sells nothing",
         [](BODIALOG &order) {
             order.BOCANCELITEM();
             return order.result();
         },
         {}},
        {"OK with nothing to order sells the quantity to ship now",
         [](BODIALOG &order) {
             // With 0 to order, OK sells the 40 to ship now and drops the other 5: no order lines
             // follow.
             order.BOQTY->setText("0");
             order.BOOKBUTTON();
             EXPECT_EQ(BackOrderQtyText, "0.00");
             EXPECT_EQ(BackOrderPrice, 0);
             return order.result();
         },
         {"40.00"}},
        {"F2 ignores", [](BODIALOG &order) { return pressKey(order, Qt::Key_F2); }, {"45.00"}},
        {"F12 cancels", [](BODIALOG &order) { return pressKey(order, Qt::Key_F12); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases add to the same sale, so only the rows past this count belong to the current
        // one.
        const qsizetype before = rows(*pos).size();
        sellCoffee(*pos, "45", c.step);
        QStringList added;
        for (const QString &row : rows(*pos).mid(before))
            added << quantityOf(row);
        EXPECT_EQ(added, c.quantities);
    }
}

TEST_F(BackOrderDialog, TooMuchOrderedIsRefusedAndTheOrderedPartIsPaidNowOrWhenShipped)
{
    {
        DBSERVER clients(tablePath(StoreTable::Clients), true, false);
        ASSERT_TRUE(clients.Append());
        clients.FieldPut(QStringLiteral("LNAME"), QStringLiteral("SMITH"));
        clients.Commit();
        clients.Unlock();
    }
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->OCLIENT->GoTo(1);
    pos->MLECLIENT(QStringLiteral("JANE SMITH\r\n12 MAIN STREET"));

    // More ordered than asked: refused, the dialog stays; OK had already
    // taken the quantity to ship now, which Ignore then sells.
    sellCoffee(*pos, "45", [this](BODIALOG &order) {
        order.BOSHIPNOW->setText("30");
        // 50 is more than the 45 asked for, which is what OK refuses.
        order.BOQTY->setText("50");
        order.BOOKBUTTON();
        EXPECT_EQ(messages.last().title, "ERROR IN BACK ORDER QUANTITY");
        EXPECT_EQ(messages.last().text,
                  "SORRY - THE BACK ORDER QUANTITY CANNOT BE GREATER THAN THE TOTAL ORDER. ");
        EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
        EXPECT_EQ(order.result(), 0);
        order.BOIGNOREBUTTON();
        return order.result();
    });
    ASSERT_EQ(rows(*pos).size(), 1);
    EXPECT_EQ(quantityOf(rows(*pos).at(0)), "30.00");

    struct Case {
        bool chargeNow;
        double price;
    };
    for (const Case c : {Case{true, 9.99}, Case{false, 0}}) {
        SCOPED_TRACE(c.chargeNow);
        const qsizetype before = rows(*pos).size();
        sellCoffee(*pos, "45", [&c](BODIALOG &order) {
            // For the charge-now case this leaves the dialog's default choice, pay now, in place.
            order.LATERRADIOBUTTON->setChecked(!c.chargeNow);
            order.BOOKBUTTON();
            EXPECT_EQ(BackOrderQtyText, "5");
            // The price is for one unit, 9.99 and not 5 times that; it is 0 when payment waits for
            // shipping.
            EXPECT_DOUBLE_EQ(BackOrderPrice, c.price);
            EXPECT_EQ(LineQtyText, "40.00");
            return order.result();
        });
        const QStringList added = rows(*pos).mid(before);
        // One line for the 40 sold now, one announcing the order, and one for the 5 ordered.
        ASSERT_EQ(added.size(), 3);
        EXPECT_EQ(quantityOf(added.at(0)), "40.00");
        EXPECT_TRUE(added.at(1).contains("THE FOLLOWING ITEM IS ON ORDER:"));
        EXPECT_EQ(quantityOf(added.at(2)), "5.00");
    }
}

} // namespace
