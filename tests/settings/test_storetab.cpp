// The Taxes page: the taxation type stored at the click under the record
// lock, the bound business and tax fields as typed, and a rate saved here
// charged on the register's next sale.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "register/register_station.h"
#include "settings/storetab.h"
#include "settings_station.h"
#include "support/named_child.h"
#include "support/scoped_window.h"

using TaxesPage = SettingsStation;

namespace
{
// Null when the window has no such page; the pointer belongs to the window and ends with it.
STORETAB *taxesPage(SETUPWIN &window)
{
    return qobject_cast<STORETAB *>(window.findChild<QWidget *>("STORETAB"));
}
} // namespace

TEST_F(TaxesPage, TheTaxationTypeShowsAndIsStoredAtTheClick)
{
    struct Case {
        bool storedVat;
        bool clickVat; // the button clicked
    };
    // The last two cases click the button that is already on, which must change nothing.
    const Case cases[] = {{false, true}, {true, false}, {true, true}, {false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.storedVat) + " click " + std::to_string(c.clickVat));
        // The record and the running switch start out the same, so a difference later can only
        // come from the click.
        setSetupField("VAT", c.storedVat);
        TaxIncludedPrices = c.storedVat;
        ASSERT_NE(open(), nullptr);
        STORETAB *page = taxesPage(*window_);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(testsupport::namedChild<QRadioButton>(page, "TAXVATBUTTON")->isChecked(),
                  c.storedVat);
        EXPECT_EQ(testsupport::namedChild<QRadioButton>(page, "TAXEXCLUSIVEBUTTON")->isChecked(),
                  !c.storedVat);
        QTest::mouseClick(c.clickVat
                              ? testsupport::namedChild<QRadioButton>(page, "TAXVATBUTTON")
                              : testsupport::namedChild<QRadioButton>(page, "TAXEXCLUSIVEBUTTON"),
                          Qt::LeftButton);
        EXPECT_EQ(testsupport::namedChild<QRadioButton>(page, "TAXVATBUTTON")->isChecked(),
                  c.clickVat);
        EXPECT_EQ(testsupport::namedChild<QRadioButton>(page, "TAXEXCLUSIVEBUTTON")->isChecked(),
                  !c.clickVat);
        // The switch has changed while the window is still open, before anything is saved by
        // closing.
        EXPECT_EQ(TaxIncludedPrices, c.clickVat);
        // Left without Save And Exit: the record is committed, the switch stays.
        window_->close();
        EXPECT_EQ(setupField("VAT").toBool(), c.clickVat);
        EXPECT_EQ(TaxIncludedPrices, c.clickVat);
    }
}

// Another station holds the record: Cancel in "RECORD BUSY" stores nothing
// and the buttons show the stored type again.
TEST_F(TaxesPage, ARefusedLockKeepsTheStoredType)
{
    setSetupField("VAT", false);
    ASSERT_NE(open(), nullptr);
    STORETAB *page = taxesPage(*window_);
    // A second object on the same table plays the other station. It must stand on the location's
    // record before RLock(), as that is the record it locks.
    SETUP other(tablePath(StoreTable::Setup), true, false);
    ASSERT_TRUE(other.FINDLOCATION(LocationCode));
    ASSERT_TRUE(other.RLock());
    // Queued before the click, because the question comes up while the click is being handled.
    messages.answer(MessageReply::Cancel);
    QTest::mouseClick(testsupport::namedChild<QRadioButton>(page, "TAXVATBUTTON"), Qt::LeftButton);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "RECORD BUSY");
    EXPECT_FALSE(testsupport::namedChild<QRadioButton>(page, "TAXVATBUTTON")->isChecked());
    EXPECT_TRUE(testsupport::namedChild<QRadioButton>(page, "TAXEXCLUSIVEBUTTON")->isChecked());
    EXPECT_FALSE(TaxIncludedPrices);
    // Released before the close, so the stored VAT below shows the cancelled click and not a lock
    // still in the way.
    other.Unlock();
    window_->close();
    EXPECT_FALSE(setupField("VAT").toBool());
}

TEST_F(TaxesPage, FieldsAreStoredAsTyped)
{
    struct Case {
        const char *control;
        const char *typed;
        QVariant stored;
    };
    // The city and company get a capital first letter, the ZIP all capitals, and the address stays
    // as typed. Rates keep three decimals and the rest is cut, not rounded: 0.0009 rounded would
    // be 0.001, but 0 is stored.
    const Case cases[] = {
        {"CITY", "abc", "Abc"},
        {"ZIP", "k1a 0b1", "K1A 0B1"},
        {"COMPANY", "northwind gifts", "Northwind gifts"},
        {"ADDR1", "12 bay road", "12 bay road"},
        {"TAX1NAME", "harmonized sales", "Harmonized"}, // ten characters at most
        {"TAX1", "6.625", 6.625},
        {"TAX2", "0.0009", 0.0},
    };
    ASSERT_NE(open(), nullptr);
    STORETAB *page = taxesPage(*window_);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        typeInto(page->findChild<QLineEdit *>(c.control), c.typed);
    }
    auto *compound = page->findChild<QCheckBox *>("TAXCOMP");
    ASSERT_NE(compound, nullptr);
    // A click switches the box over, so the check at the end relies on it starting unticked.
    QTest::mouseClick(compound, Qt::LeftButton);
    window_->SETUPCLOSE();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        const QVariant value = setupField(c.control);
        // Rates are compared as numbers; texts are trimmed first, as a stored field may be filled
        // with spaces.
        if (c.stored.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(value.toDouble(), c.stored.toDouble());
        else
            EXPECT_EQ(value.toString().trimmed(), c.stored.toString());
    }
    EXPECT_TRUE(setupField("TAXCOMP").toBool());
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(TaxesPage, TheAlternateTaxButtonOpensTheTaxList)
{
    ASSERT_NE(open(), nullptr);
    int opened = 0;
    // Takes the place of the tax list's window: it counts the request, checks that the page is the
    // owner, and returns null so that no window is made.
    testsupport::ScopedWindow list("TAXLIST", [&](QWidget *owner) -> QWidget * {
        EXPECT_EQ(owner, taxesPage(*window_));
        ++opened;
        return nullptr;
    });
    QTest::mouseClick(window_->findChild<QPushButton *>("GETTAXLIST"), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

// A rate saved on the Taxes page is what the register charges next.
class TaxesPageAndRegister : public RegisterStation
{
};

TEST_F(TaxesPageAndRegister, ASavedRateIsChargedOnTheNextSale)
{
    // This fixture is the register's, so the settings windows are registered here before
    // makeWindow() asks for one by name.
    registerSettingsWindows();
    {
        // Used only to find the location's record number for the settings window; the block closes
        // this object before that window opens.
        SETUP setup(tablePath(StoreTable::Setup), true, true);
        ASSERT_TRUE(setup.FINDLOCATION(LocationCode));
        DialogNumber = setup.RecNo();
    }
    QWidget shell;
    auto *window = qobject_cast<SETUPWIN *>(controls::makeWindow("SETUPWIN", &shell));
    ASSERT_NE(window, nullptr);
    auto *page = qobject_cast<STORETAB *>(window->findChild<QWidget *>("STORETAB"));
    typeInto(page->findChild<QLineEdit *>("TAX1NAME"), "gst");
    typeInto(page->findChild<QLineEdit *>("TAX1"), "5");
    window->SETUPCLOSE();
    // Deleted before the register opens, which leaves the saved record as the way for the new rate
    // to reach the sale.
    delete window;

    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001"); // 9.99, taxed by tax 1
    // 5 percent of 9.99 is 0.4995, rounded to 0.50.
    EXPECT_EQ(pos->SLETAXES().trimmed(), "0.50");
}
