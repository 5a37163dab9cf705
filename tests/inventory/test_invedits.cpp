// What the inventory window's item pages write when the inventory table moves
// under them: what was typed goes into the item it was typed on (also when a
// command moved the table without the pages and brought it back), and no
// other item changes, read back from the file byte for byte.
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "inventory/invpagepricing.h"
#include "inventory/invpagestock.h"
#include "inventory/invtools.h"
#include "invtools_fixture.h"
#include "register/entry/picklist.h"
#include "support/record_bytes.h"
#include "support/scoped_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace
{

class ItemEditsTest : public InventoryToolsTest
{
  protected:
    void SetUp() override
    {
        InventoryToolsTest::SetUp();
        reopen();
    }
    // Four flagged items afresh, in a new window showing the second.
    void reopen()
    {
        delete window.data();
        addItems({{"T100", "Trowel", "GARDEN", 3, true},
                  {"A200", "apple crate", "STORAGE", 4, true},
                  {"M300", "Mallet", "TOOLS", 5, true},
                  {"H400", "hose reel", "GARDEN", 6, true}},
                 true);
        open();
        showActive(window);
        before = recordBytes(ActiveInventoryFile);
        window->OINVENTORY()->GoTo(2);
    }
    QList<quint32> changed() const
    {
        return changedRecords(before, recordBytes(ActiveInventoryFile));
    }

    QList<QByteArray> before;
    testsupport::ScopedWindow pickList = testsupport::ScopedWindow::with<ItemPickListArgs>(
        "INVENTORYPICKLIST", [](QWidget *owner, const ItemPickListArgs &args) -> QWidget * {
            return new INVENTORYPICKLIST(owner, args.inventory);
        });
};

// A page shows the second item with a value typed and the focus still in
// the field; the table moves, then the field is left.
TEST_F(ItemEditsTest, EveryWayTheTableMovesUnderThePagesWritesOnlyTheItemTypedOn)
{
    const TableMove cases[] = {
        {"Set Flags, Flag All", // the table walks without the pages and comes back
         [this] {
             dialogs.then([](QDialog *d) {
                 auto *flags = static_cast<INVENTORYFLAGS *>(d);
                 flags->radio("RBFLAGALL")->click();
                 flags->OKBUTTON();
                 return d->result();
             });
             window->FLAGINVENTORY();
         },
         Typed::Written},
        {"Flagged Items", [this] { window->VIEWMARKED(); }, Typed::Written},
        {"Find picks another item",
         [this] {
             dialogs.then([](QDialog *d) {
                 auto *list = static_cast<INVENTORYPICKLIST *>(d);
                 list->SEARCHSLE(QStringLiteral("mal"));
                 list->OKBUTTON();
                 return d->result();
             });
             window->EDITFIND();
         },
         Typed::Written},
        {"Sort",
         [this] {
             dialogs.then([](QDialog *d) {
                 auto *sort = static_cast<SORTDIALOG *>(d);
                 sort->SEARCHLISTBOX()->setCurrentIndex(1);
                 sort->SORTBUTTON();
                 return d->result();
             });
             window->VIEWSORT();
         },
         Typed::Written},
        {"Rebuild Indexes", [this] { window->TOOLSREBUILD(); }, Typed::Written},
        {"a command with the notices suspended",
         [this] {
             DBSERVER &items = *window->OINVENTORY();
             items.SuspendNotification();
             items.GoTo(4);
             items.ResetNotification();
         },
         Typed::Dropped},
        {"the arrow of another page",
         [this] {
             const bool onPricing = window->ODCINVENTORYTABS()->currentWidget() ==
                                    window->page(QStringLiteral("PRICINGTAB"));
             window->page(onPricing ? QStringLiteral("STOCKTAB") : QStringLiteral("PRICINGTAB"))
                 ->DOWNBUTTON();
         },
         Typed::Written},
        {"another station deletes the item", [] { changeElsewhere(ActiveInventoryFile, 2); },
         Typed::Written},
        {"another station changes the item", [this] { put(2, "ONHAND", 40.0); }, Typed::Written},
    };
    // One field of two pages, typed; the item's value there before and after.
    const TypedField pages[] = {
        {"STOCKTAB", "LASTCOST", "7.25", 0.0, 7.25},
        {"PRICINGTAB", "SALEPRICE", "3.5", 0.0, 3.5},
    };
    for (const TypedField &p : pages)
        for (const TableMove &c : cases) {
            SCOPED_TRACE(std::string(p.page) + ": " + c.name);
            reopen();
            ITEMPAGE *page = window->page(QString::fromLatin1(p.page));
            window->ODCINVENTORYTABS()->setCurrentWidget(page);
            typeMoveAndLeave(page, p, c);
            EXPECT_EQ(changed(), changedBy(c, 2));
            expectStored(get(2, p.field), c.outcome == Typed::Written ? p.written : p.was);
            EXPECT_DOUBLE_EQ(
                get(2, "ONHAND").toDouble(),
                QLatin1String(c.name).endsWith(QLatin1String("changes the item")) ? 40.0 : 4.0);
            EXPECT_EQ(page->ODCPLU()->text(), code());
        }
}

} // namespace
