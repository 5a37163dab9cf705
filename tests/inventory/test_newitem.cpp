// The new-item dialog: its refusals, the save of a new item with its first
// supplier entry and new department, the stock code checked against the
// items there and the ones saved before, the hand-back to receiving, the
// suggestions, and the dialog whole on a 1024 x 768 screen.
#include <gtest/gtest.h>

#include "common/globals.h"
#include "controls/popupcalc.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "inventory/newitem.h"
#include "register/save_station.h"
#include "support/focus_keys.h"
#include "support/scoped_window.h"
#include "tables/catalogue.h"
#include "tables/inventoryserver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace
{

// The dialog under test works on the table held here, so tests can look at that table's record and
// order after a save. The station base is built before the table member and destroyed after it.
class NewItem : public SaveStation
{
  protected:
    NewItem()
    {
        // Registration lets a test open the dialog by its class name, as the receiving test does;
        // the others construct it directly.
        registerNewItemEntry();
        InventorySortOrder = 1;
        table.SetOrder(INVENTORYSERVER::ByName);
        table.GoTop();
    }

    // Sets only the three entries a save insists on. Whatever a test or an earlier save left in
    // the other entries stays, which the later saves in one dialog depend on.
    void fill(NEWITEMENTRY &dialog, const QString &code, const QString &description,
              const QString &price)
    {
        dialog.edit("SLEPLU")->setText(code);
        dialog.edit("SLEPROD")->setText(description);
        dialog.edit("SLEUNITPRICE")->setText(price);
    }

    static QStringList departments()
    {
        QStringList names;
        // The file is opened anew on each call, so the list shows what the dialog has stored by
        // then and not an earlier reading.
        DBSERVER file(tablePath(StoreTable::Departments), true, true);
        for (file.GoTop(); !file.EOF_(); file.Skip())
            names << file.FieldGet("DEPT").toString().trimmed();
        return names;
    }

    INVENTORYSERVER table{ActiveInventoryFile, true, false};
};

TEST_F(NewItem, EntriesThatCannotMakeAnItemAreRefusedAndKept)
{
    // One dialog serves all four cases, so a refusal must also leave it fit for another try.
    NEWITEMENTRY dialog(nullptr, &table);
    const quint32 before = table.RecCount();
    struct Case {
        const char *code;
        const char *description;
        const char *price;
        const char *title;
        const char *focus;
        const char *textStart;
    };
    // Each row has a single fault, so the expected title and focus belong to that fault alone.
    // Blanks count as empty for both description and code, and a price of 0.00 counts as none. The
    // duplicate case also expects the name of the item that already holds the code.
    const Case cases[] = {
        {"ABC", "   ", "5", "CAN'T SAVE", "SLEPROD", "Sorry - You must have an item descrition."},
        {"ABC", "PEN", "0.00", "CAN'T SAVE", "SLEUNITPRICE", "Sorry - You must have a selling"},
        {"  ", "PEN", "5", "CAN'T SAVE", "SLEPLU", "Sorry - You must have a stock code."},
        {"1001", "PEN", "5", "DUPLICATE STOCK CODE", "SLEPLU",
         "Sorry - that stock code already exists for item: \r\rCOFFEE BEANS 1LB\r\r. Please"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focus);
        // Cleared for each case so that the count of one below means exactly one message for this
        // refusal.
        messages.clear();
        fill(dialog, c.code, c.description, c.price);
        dialog.SAVEBUTTON();
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().title, c.title);
        EXPECT_TRUE(messages.last().text.startsWith(c.textStart))
            << messages.last().text.toStdString();
        EXPECT_EQ(dialog.focusWidget(), dialog.edit(c.focus));
        // The description is compared untrimmed: even the three blanks of the first case must
        // still be there.
        EXPECT_EQ(dialog.edit("SLEPROD")->text(), c.description) << "the entries are kept";
    }
    // Counted over all the refusals together: none may have appended a record, and DialogFlag must
    // not report a save.
    EXPECT_EQ(table.RecCount(), before);
    EXPECT_FALSE(DialogFlag);
}

TEST_F(NewItem, ASavedItemGetsItsFieldsAndItsCodeIsTakenForTheNext)
{
    NEWITEMENTRY dialog(nullptr, &table);
    // Typed with blanks and in small letters to show that the save trims the code and stores code
    // and description in capitals, as ABC and PEN.
    fill(dialog, " abc ", "pen", "1.25");
    dialog.box("CBDEPT")->setCurrentText("hats");
    dialog.box("CBSUPPLIER")->setCurrentText("acme");
    dialog.edit("SLEREORDERNO")->setText("X1");
    dialog.edit("SLECOST")->setText("2.5");
    // An empty minimum order is stored as 1, which shows as the last part of the supplier entry.
    dialog.edit("SLEMINORDER")->clear();
    dialog.edit("SLEONHAND")->setText("5");
    dialog.check("CKBOXTAX1")->setChecked(true);
    dialog.check("SCALE")->setChecked(true);
    dialog.SAVEBUTTON();
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();
    EXPECT_TRUE(DialogFlag);
    Record r = item("ABC");
    EXPECT_EQ(r["PROD"].toString().trimmed(), "PEN");
    EXPECT_DOUBLE_EQ(r["UNITPRICE1"].toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(r["ONHAND"].toDouble(), 5);
    EXPECT_DOUBLE_EQ(r["LASTCOST"].toDouble(), 2.5);
    // Only the last cost is taken from the cost entry; a new item starts with an average cost of
    // 0.
    EXPECT_DOUBLE_EQ(r["AVGCOST"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(r["PKG"].toDouble(), 1);
    EXPECT_TRUE(r["PRTFLAG"].toBool());
    EXPECT_TRUE(r["TX1"].toBool());
    EXPECT_FALSE(r["TX2"].toBool());
    EXPECT_TRUE(r["SCALE"].toBool());
    EXPECT_EQ(r["ITEMTYPE"].toString().trimmed(), "STANDARD");
    EXPECT_EQ(r["DEPT"].toString().trimmed(), "HATS");
    EXPECT_EQ(r["SUPPLIER"].toString().trimmed(), "ACME");
    // The entry is supplier, reorder number, cost with three decimals and minimum order, closed by
    // a bar: acme, X1, 2.5 and the cleared minimum become ACME,X1,2.500,1|.
    EXPECT_EQ(r["SUPLIST"].toString(), "ACME,X1,2.500,1|");
    EXPECT_TRUE(r["WEEKLY"].toString().trimmed().isEmpty());
    EXPECT_EQ(table.FieldGet("PLU").toString().trimmed(), "ABC") << "the new item is current";
    // The save must leave the table in the order the user has chosen, whatever order it needed on
    // the way.
    EXPECT_EQ(table.OrderNumber(), InventorySortOrder);
    EXPECT_TRUE(departments().contains("HATS"));
    // The new department comes back in capitals in its box, unlike the supplier, which stays as
    // typed.
    EXPECT_EQ(dialog.box("CBDEPT")->currentText(), "HATS");

    // Reset for the next item; department, supplier and taxes stay.
    EXPECT_EQ(dialog.edit("SLEPLU")->text(), "");
    EXPECT_EQ(dialog.edit("SLECOST")->text(), "0.000");
    EXPECT_EQ(dialog.edit("SLEMINORDER")->text(), "1");
    EXPECT_FALSE(dialog.check("SCALE")->isChecked());
    EXPECT_TRUE(dialog.check("CKBOXTAX1")->isChecked());
    EXPECT_EQ(dialog.box("CBSUPPLIER")->currentText(), "acme");

    // The same code again, typed in another case, whatever the order.
    for (int order : {1, 0, 3}) {
        SCOPED_TRACE(order);
        InventorySortOrder = order;
        messages.clear();
        fill(dialog, "Abc", "CAP", "2");
        dialog.SAVEBUTTON();
        EXPECT_EQ(messages.last().title, "DUPLICATE STOCK CODE");
    }
    // A department beginning a listed one adds nothing; a supplier without
    // a reorder number gives no supplier list.
    const int listed = int(departments().size());
    fill(dialog, "ABD", "CAP", "2");
    dialog.box("CBDEPT")->setCurrentText("HAT");
    dialog.SAVEBUTTON();
    EXPECT_EQ(departments().size(), listed);
    // The supplier is still the acme typed for the first item. The reorder number was emptied by
    // the reset after that save, so only the supplier's name is stored and the list stays empty.
    EXPECT_EQ(item("ABD")["SUPPLIER"].toString().trimmed(), "ACME");
    EXPECT_EQ(item("ABD")["SUPLIST"].toString(), "");
}

TEST_F(NewItem, FromReceivingTheFirstSaveHandsTheDescriptionBack)
{
    // This marker must be in DialogText before the dialog opens. It tells the dialog that
    // receiving is the caller, and the first save then closes it and replaces the marker with the
    // description.
    DialogText = "ManualShipment";
    dialogs.then([&](QDialog *d) {
        auto *dialog = qobject_cast<NEWITEMENTRY *>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return int(QDialog::Rejected);
        // The four values passed in the arguments below arrive as code, quantity, cost and price,
        // shown with two decimals for quantity and price and three for cost. The description is
        // the only entry left for the user.
        EXPECT_EQ(dialog->edit("SLEPLU")->text(), "ABC");
        EXPECT_EQ(dialog->edit("SLEONHAND")->text(), "5.00");
        EXPECT_EQ(dialog->edit("SLECOST")->text(), "0.000");
        EXPECT_EQ(dialog->edit("SLEUNITPRICE")->text(), "9.99");
        dialog->edit("SLEPROD")->setText("GLOVES");
        dialog->SAVEBUTTON();
        return dialog->result();
    });
    controls::openWindow("NEWITEMENTRY", nullptr,
                         ItemTableArgs{&table, {QString("ABC"), 5.0, 0.0, 9.99}});
    EXPECT_EQ(DialogText, "GLOVES");
    EXPECT_DOUBLE_EQ(item("ABC")["ONHAND"].toDouble(), 5);
}

TEST_F(NewItem, SuggestionsForCodePriceAndMargin)
{
    NEWITEMENTRY dialog(nullptr, &table);
    dialog.NEXTCODEBUTTON();
    EXPECT_EQ(dialog.edit("SLEPLU")->text(), "100");
    dialog.edit("SLECOST")->setText("10.00");
    dialog.edit("SLEMARGIN")->setText("30");
    dialog.CALCPRICEBUTTON();
    // The margin is a share of the price, not of the cost: 10 / (1 - 0.30) = 14.2857, shown as
    // 14.29. A markup of 30 percent would give 13.00.
    EXPECT_EQ(dialog.edit("SLEUNITPRICE")->text(), "14.29");
    TaxIncludedPrices = true;
    SaleTax1Rate = 5;
    dialog.check("CKBOXTAX1")->setChecked(true);
    dialog.CALCPRICEBUTTON();
    // With tax included in prices and the tax box checked, 5 percent goes on top: 14.2857 * 1.05 =
    // 15.00.
    EXPECT_EQ(dialog.edit("SLEUNITPRICE")->text(), "15.00");
    // Switched off again before the margin is worked out. The tax box stays checked, so the later
    // prices in this test also rely on this setting to come out without tax.
    TaxIncludedPrices = false;
    dialog.edit("SLEUNITPRICE")->setText("14.29");
    dialog.CALCMARGINBUTTON();
    // The margin is worked back from the rounded price: (14.29 - 10) / 14.29 = 30.021 percent, not
    // the 30 that was entered.
    EXPECT_EQ(dialog.edit("SLEMARGIN")->text(), "30.021");
    // A margin too wide for its six places shows as asterisks.
    dialog.edit("SLEUNITPRICE")->setText("300");
    dialog.edit("SLECOST")->setText("0.001");
    dialog.CALCMARGINBUTTON();
    EXPECT_EQ(dialog.edit("SLEMARGIN")->text(), "******");
    // A price of exactly half a cent rounds away from zero: 0.804 / 0.8 is
    // 1.005.
    dialog.edit("SLECOST")->setText("0.804");
    dialog.edit("SLEMARGIN")->setText("20");
    dialog.CALCPRICEBUTTON();
    EXPECT_EQ(dialog.edit("SLEUNITPRICE")->text(), "1.01");
    // Not zero, yet half a cent is still treated as no cost at all.
    dialog.edit("SLECOST")->setText("0.005");
    dialog.CALCPRICEBUTTON();
    EXPECT_EQ(messages.last().title, "MISSING COST");
    dialog.edit("SLECOST")->setText("100001");
    dialog.edit("SLEMARGIN")->setText("99.999");
    dialog.CALCPRICEBUTTON();
    EXPECT_EQ(messages.last().title, "BIG TICKET ITEM") << "100 times the cost";
}

// The calculator button opens the calculator by its class name on the
// price: SAVE/EXIT puts its display into the price (a recalled memory
// without its leading blanks), QUIT leaves the price.
TEST_F(NewItem, TheCalculatorOpensByItsClassNameOnThePrice)
{
    QStringList started;
    const auto calculators = testsupport::ScopedWindow::with<controls::CalculatorArgs>(
        QStringLiteral("POPUPCALC"),
        [&](QWidget *owner, const controls::CalculatorArgs &args) -> QWidget * {
            // The text handed over is recorded, and the real calculator is built on it, so the
            // test sees both what the dialog passes and what comes back.
            started << args.text;
            return new POPUPCALC(owner, args.text);
        });
    NEWITEMENTRY dialog(nullptr, &table);
    const struct {
        const char *name;
        std::function<void(POPUPCALC &)> keys;
        const char *price;
    } cases[] = {
        {"SAVE/EXIT",
         [](POPUPCALC &c) {
             // No equals key is pressed: SAVE/EXIT itself has to finish the pending sum, 12.50 + 1
             // = 13.5.
             c.BPLUS();
             c.B1();
             c.SAVEEXITBUTTON();
         },
         "13.5"},
        {"memory",
         [](POPUPCALC &c) {
             c.BMEMPLUS();
             c.BCLEAR();
             c.BMEMRECALL();
             c.SAVEEXITBUTTON();
         },
         "12.5"},
        {"QUIT",
         [](POPUPCALC &c) {
             // The same keys as in the first case, so the untouched 12.50 is due to QUIT alone.
             c.BPLUS();
             c.B1();
             c.QUITBUTTON();
         },
         "12.50"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        started.clear();
        dialog.edit("SLEUNITPRICE")->setText("12.50");
        // The flag starts out false so that the check at the end shows whether this run of the
        // calculator set it.
        dialog.edit("SLEUNITPRICE")->setModified(false);
        dialogs.then([&c](QDialog *shown) {
            auto *calculator = qobject_cast<POPUPCALC *>(shown);
            EXPECT_NE(calculator, nullptr);
            if (!calculator)
                return int(QDialog::Rejected);
            c.keys(*calculator);
            return calculator->result();
        });
        dialog.SHOWCALC();
        EXPECT_EQ(started, QStringList{"12.50"});
        EXPECT_EQ(dialog.edit("SLEUNITPRICE")->text(), c.price);
        // A price taken from the calculator must count as edited, as if typed; after QUIT it must
        // not.
        EXPECT_EQ(dialog.edit("SLEUNITPRICE")->isModified(), std::string(c.name) != "QUIT");
    }
}

// The dialog's supplier list is the supplier table's names in the table's
// order, which the box shows sorted; a name that begins one already listed,
// as the record spells it, is left out.
TEST_F(NewItem, TheSupplierListKeepsTheTablesOrder)
{
    {
        // This table object lives in its own block, so it is closed before the dialog reads the
        // suppliers.
        DBSERVER suppliers(tablePath(StoreTable::Suppliers), false);
        ASSERT_TRUE(suppliers.Used());
        suppliers.Zap();
        const struct {
            const char *company, *first, *last, *number;
        } rows[] = {{"Zed Tools", "", "", ""},     {"", "Ann", "Lee", "12"},
                    {"Acme Supply", "", "", "12"}, {"ZED", "", "", ""},
                    {"Zed", "", "", ""},           {"", "", "", ""}};
        // A row without a company takes first and last name instead, and a customer number is
        // added as #12. The wholly empty row gives no entry. The comparison minds case, so just
        // one of ZED and Zed is dropped; ignoring case would drop both, since each begins ZED
        // TOOLS, which comes first.
        for (const auto &r : rows) {
            suppliers.Append();
            suppliers.FieldPut("COMPANY", r.company);
            suppliers.FieldPut("FNAME", r.first);
            suppliers.FieldPut("LNAME", r.last);
            suppliers.FieldPut("CUSTNO", r.number);
        }
        suppliers.Commit();
    }
    NEWITEMENTRY dialog(nullptr, &table);
    // Building the dialog fills the shared SupplierList. It stays in table order even though the
    // box, checked next, sorts its own items.
    EXPECT_EQ(SupplierList, (QStringList{"ZED TOOLS", "ANN LEE #12", "ACME SUPPLY #12", "ZED"}));
    QStringList shown;
    for (int i = 0; i < dialog.box("CBSUPPLIER")->count(); ++i)
        shown << dialog.box("CBSUPPLIER")->itemText(i);
    EXPECT_EQ(shown, (QStringList{"ACME SUPPLY #12", "ANN LEE #12", "ZED", "ZED TOOLS"}));
}

// Enter moves on through the entries as Tab does, never saving on the way,
// from the stock code to the Save button; only Exit closes the dialog.
TEST_F(NewItem, EnterMovesThroughTheEntriesToSave)
{
    NEWITEMENTRY dialog(nullptr, &table);
    dialog.show();
    dialog.activateWindow();
    // Keyboard focus needs an active window, so the test waits for it before setting focus or
    // pressing keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.edit("SLEPLU")->setFocus();
    auto focused = [] {
        QWidget *focus = QApplication::focusWidget();
        // In an editable combo box the focus is on its inner line edit, so the parent's name is
        // reported instead.
        if (focus && qobject_cast<QComboBox *>(focus->parentWidget()))
            focus = focus->parentWidget();
        return focus ? focus->objectName() : QString();
    };
    QStringList visited{focused()};
    // The path has 27 stops; the limit of 40 ends the loop if Enter gets stuck or goes round
    // without reaching Save.
    while (visited.last() != QLatin1String("SAVEBUTTON") && visited.size() < 40) {
        testsupport::pressKey(Qt::Key_Return);
        visited << focused();
    }
    EXPECT_EQ(visited.join(u' '),
              "SLEPLU SLEPROD SLEUNITPRICE SLEONHAND CKBOXTAX1 CKBOXTAX2 CBITEMTYPE CBDEPT "
              "CBCATEGORY SLEBINLOC SLESIZE SLECOST SLEMARGIN SLELEVEL2 SLELEVEL3 SLELEVEL4 "
              "SLEBREAK1 SLEBREAK2 SLEBREAK3 CBSUPPLIER SLEROP SLEMINORDER SLEROQ SLEREORDERNO "
              "SLEBASESTOCK SCALE SAVEBUTTON");
    // A save tried on the way would have met empty entries and raised a refusal, so no message
    // means Enter never triggered one.
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_TRUE(dialog.isVisible());

    // The title bar has no close box, and a close asked for otherwise is
    // refused: the dialog is left through Exit.
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    dialog.CANCELBUTTON();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(NewItem, TheDialogFitsTheScreenWithItsCaptionsWhole)
{
    // The tax names must be set before the dialog is built, because the check boxes take their
    // captions from them.
    SaleTax1Name = "GST";
    SaleTax2Name = "PST";
    NEWITEMENTRY dialog(nullptr, &table);
    dialog.show();
    EXPECT_LE(dialog.width(), 1024);
    EXPECT_LE(dialog.height(), 768);
    EXPECT_EQ(dialog.check("CKBOXTAX1")->text(), "GST");
    std::vector<std::string> clipped;
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        // The ampersand marks the shortcut letter and is not drawn, so it must not count towards
        // the width. Four pixels are kept back for the button's edges.
        const QString text = QString(button->text()).remove('&');
        if (QFontMetrics(button->font()).horizontalAdvance(text) > button->width() - 4)
            clipped.push_back(button->objectName().toStdString());
    }
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (QFontMetrics(label->font()).horizontalAdvance(label->text()) > label->width())
            clipped.push_back(label->objectName().toStdString());
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
        if (box->sizeHint().width() > box->width())
            clipped.push_back(box->objectName().toStdString());
    // Names are collected rather than checked one by one, so a failure lists all the clipped
    // controls at once.
    EXPECT_EQ(clipped, std::vector<std::string>{});
}

} // namespace
