// The inventory window over a real inventory: opened from the main window,
// the grid and the item pages following one record server, edits written
// through it, the item-page header, Get Info and the flagged view, closing,
// the level refusals and the Detail page's price and margin.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValidator>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "inventory/inventorybrowser.h"
#include "inventory/inventorywindows.h"
#include "inventory/invpagebrowse.h"
#include "inventory/invpagepricing.h"
#include "inventory/invpagestock.h"
#include "inventory/invwin.h"
#include "inventory/invwinreorder.h"
#include "register/entry/picklist.h"
#include "shell/shellwindow.h"
#include "support/bound_controls.h"
#include "support/grid_columns.h"
#include "support/manual_clock.h"
#include "support/named_child.h"
#include "support/page_fit.h"
#include "support/scoped_window.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"

namespace
{

// One row of the starting inventory. SetUp appends the rows as they stand, so the position in the
// array fixes the record number that tests use: Trowel is record 1, apple crate 2, Mallet 3 and
// hose reel 4. Adding or moving a row changes those numbers, the totals and the neighbours that
// many tests expect.
struct Item {
    const char *prod;
    const char *plu;
    const char *dept;
    bool flag;
};

// In record order; by name: apple, hose, Mallet, Trowel.
const Item Items[] = {
    {"Trowel", "T100", "GARDEN", true},
    {"apple crate", "A200", "STORAGE", false},
    {"Mallet", "M300", "TOOLS", true},
    {"hose reel", "H400", "GARDEN", false},
};

// Gives each test a fresh station with the four items written and indexed, a fixed clock and
// scripted message boxes. No window is open at first: a test changes tables, globals or settings
// as it needs and then calls open(), because the window reads them while it is being built.
class InventoryWindowTest : public ::testing::Test
{
  protected:
    // A fatal failure in here makes GoogleTest skip the test body, so a test never runs over a
    // table that could not be opened.
    void SetUp() override
    {
        // Settings in INI format for the user scope go to a temporary folder, so saved settings of
        // the person running the tests are neither read nor changed. This has to come before
        // anything reads or writes such a setting.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry.path());
        registerInventoryWindows();
        // Order 1 is by item name, so a window opened without further ado stands on A200, with
        // H400, M300 and T100 after it.
        InventorySortOrder = 1;
        DBSERVER t(ActiveInventoryFile, false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        for (const Item &i : Items) {
            t.Append();
            t.FieldPut(QStringLiteral("PROD"), QString::fromLatin1(i.prod));
            t.FieldPut(QStringLiteral("PLU"), QString::fromLatin1(i.plu));
            t.FieldPut(QStringLiteral("DEPT"), QString::fromLatin1(i.dept));
            t.FieldPut(QStringLiteral("PRTFLAG"), i.flag);
        }
        t.Commit();
        // The index is built once the rows are in and committed, and the table is closed again
        // before a test opens the same file through its window.
        INVENTORYREINDEX(t, ActiveInventoryFile);
        t.Close();
    }
    // The window goes here, while the scripted messages, the clock and the station still exist;
    // the members are destroyed only after TearDown. Where a test has deleted the window itself
    // the pointer is null, and deleting null does nothing.
    void TearDown() override { delete window; }

    // Builds the window over a new table object on the active inventory; tests reach that table
    // through OINVENTORY(). Nothing is checked here, so a test that depends on success asserts
    // opened() itself. The pointer is overwritten, so a test that opens a second window deletes
    // the first one before.
    INVWIN *open()
    {
        auto *table = new DBSERVER(ActiveInventoryFile, true, false);
        window = new INVWIN(nullptr, ActiveInventoryFile, table);
        return window;
    }
    // Shows the window and waits until it is the active one, as a user
    // finds it before typing.
    bool showActive()
    {
        window->show();
        window->activateWindow();
        // False when the window does not become active in time. Callers assert it, since
        // QApplication::focusWidget() and focus checks mean something only in an active window.
        return QTest::qWaitForWindowActive(window);
    }
    // The stock code of the record the window's table stands on, read from the table and not from
    // a control. It is trimmed because character fields come back filled with blanks to their
    // width.
    QString code() const
    {
        return window->OINVENTORY()->FieldGet(QStringLiteral("PLU")).toString().trimmed();
    }
    // The stock code in the grid's current row. Comparing it with code() shows whether the grid
    // followed the table. The column is looked up by name, since its place depends on the grid
    // layout.
    QString gridCode() const
    {
        QTableView *grid = testsupport::onlyChild<BROWSETAB>(window)->BROWSER();
        const int plu = testsupport::gridColumnOf(grid, QStringLiteral("plu"));
        return grid->model()->index(grid->currentIndex().row(), plu).data().toString();
    }
    // Finds a control of a page by object name and type. The result is null when there is none,
    // and most callers use it at once, so the name and the type have to match exactly.
    template <class T> T *control(ITEMPAGE *page, const char *name)
    {
        return page->findChild<T *>(QString::fromLatin1(name));
    }

    // The whole audit log as raw bytes. It is opened without text translation, so tests can
    // compare carriage returns and line feeds exactly. A log that does not exist yet reads as
    // empty.
    QByteArray auditLog() const
    {
        QFile file(ProgramFolder + "VOEVENT.LOG");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads a number from a record by its number through a table object of its own. That shows
    // what other users of the file would see, and leaves the window's current record where it is.
    // A tax switch that is on reads as 1.0.
    double field(quint32 recno, const char *name) const
    {
        DBSERVER t(ActiveInventoryFile, true, true);
        t.SetDeleted(false);
        t.GoTo(recno);
        return t.FieldGet(QString::fromLatin1(name)).toDouble();
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse, so the station is there before all the others and goes last.
    TestStation station{"tolvane_invwin"};
    // The fixed time shows up in the audit entries, as "AT 14:05:07" on 9 March 2026.
    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7))};
    // Puts the manual clock in place of the real one for the length of a test. It refers to the
    // member above, which therefore has to be declared first.
    ScopedService<Clock> clockInUse{clock};
    QTemporaryDir registry;
    ScriptedMessages messages;
    // A QPointer turns null when the window is destroyed by whatever means, which lets tests
    // delete the window without TearDown deleting it twice.
    QPointer<INVWIN> window;
};

// Goes through the main window instead of open(), so the window under test belongs to the shell
// and the fixture's own pointer stays null. The shell on the stack takes its child window down
// with it at the end of the test.
TEST_F(InventoryWindowTest, TheMainWindowsInventoryCommandOpensItInTheSavedOrder)
{
    // Order 3 is by department. It differs from the order SetUp sets, so standing on H400 and not
    // on A200 shows that the saved order was used.
    InventorySortOrder = 3;
    STANDARDSHELLWINDOW shell;
    shell.OPENINVENTORY();
    auto *w = shell.findChild<INVWIN *>();
    ASSERT_NE(w, nullptr) << boxTexts(messages);
    EXPECT_EQ(w->windowTitle(), "INVENTORY " + ActiveInventoryFile);
    EXPECT_EQ(CurrentOrderKey, "Department");
    QTabWidget *tabs = w->ODCINVENTORYTABS();
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    EXPECT_EQ(captions, QStringList({"Browse", "Detail", "Sales", "Pricing", "Ordering", "Notes",
                                     "Matrix", "Kit", "Special"}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // By department, then stock code: GARDEN H400 first.
    EXPECT_EQ(w->OINVENTORY()->FieldGet("PLU").toString().trimmed(), "H400");
    for (const char *op : {"WINCLOSE", "EDITFIND", "VIEWGETINFO", "TOOLSREBUILD", "YEAREND"})
        EXPECT_NE(w->menuCommand(op), nullptr) << op;
    EXPECT_EQ(w->menuCommand("SETREORDER")->statusTip(), "Set reorder poits for flagged items");
    EXPECT_TRUE(boxTexts(messages).empty()) << boxTexts(messages);
}

// On a 1024 x 768 screen every item page shows each of its controls whole,
// the Ordering page's supplier buttons among them, maximised or not.
TEST_F(InventoryWindowTest, EveryPageFitsA1024By768Screen)
{
    open();
    ASSERT_TRUE(window->opened()) << boxTexts(messages);
    // The names of the cut controls are joined into one string and compared with an empty one, so
    // a failure prints which controls do not fit, along with the width tried.
    for (const QSize room : {testsupport::roomOn1024By768(), QSize(800, 560)})
        EXPECT_EQ(testsupport::cutControls(*window, room).join(", ").toStdString(), "")
            << room.width();
}

TEST_F(InventoryWindowTest, GridAndPagesFollowOneRecordServer)
{
    open();
    ASSERT_TRUE(window->opened()) << boxTexts(messages);
    STOCKTAB *detail = testsupport::onlyChild<STOCKTAB>(window);
    ITEMPAGE *sales = window->page("SALESTAB");
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(testsupport::namedChild<QLineEdit>(detail, "PLU")->text(), "A200");

    // A move in the grid shows on every page.
    QTableView *grid = testsupport::onlyChild<BROWSETAB>(window)->BROWSER();
    // Row 2 is the third item by name, Mallet. Setting the grid's current index has to move the
    // table, and the table in turn the pages.
    grid->setCurrentIndex(grid->model()->index(2, 1));
    EXPECT_EQ(code(), "M300");
    EXPECT_EQ(testsupport::namedChild<QLineEdit>(detail, "PLU")->text(), "M300");
    EXPECT_EQ(testsupport::namedChild<QLineEdit>(sales, "PROD")->text(), "Mallet");

    // A page's ">" moves the grid.
    detail->DOWNBUTTON();
    EXPECT_EQ(code(), "T100");
    EXPECT_EQ(gridCode(), "T100");
    // Trowel is flagged and Mallet is not the current item any more, so the Sales page has
    // refilled its check box along with its entries.
    EXPECT_TRUE(testsupport::namedChild<QCheckBox>(sales, "PRTFLAG")->isChecked());

    // Page Down steps to the next item, in the grid as on a page; Page Up
    // steps back.
    ASSERT_TRUE(showActive());
    // Back to A200 first, so that Page Down has to arrive at H400 and Page Up at A200 again.
    window->GOTOP();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(code(), "H400");
    EXPECT_EQ(gridCode(), "H400");
    QTest::keyClick(grid, Qt::Key_PageUp);
    EXPECT_EQ(code(), "A200");
    // The Detail page is brought to the front before keys are sent to one of its entries. The same
    // keys are then tried from there as from the grid.
    window->ODCINVENTORYTABS()->setCurrentIndex(1);
    window->GOTOP();
    QTest::keyClick(detail->findChild<QLineEdit *>("ONHAND"), Qt::Key_PageDown);
    EXPECT_EQ(code(), "H400");

    // Ctrl+End and Ctrl+Home go to the last and the first item from an
    // entry of a page and from the grid alike.
    window->GOBOTTOM();
    // The two ends are taken from the window's own commands, and the test stops if they are the
    // same item: otherwise the checks below would pass on a window that never moves. GOTOP comes
    // last, so Ctrl+End starts from the other end.
    const QString last = code();
    window->GOTOP();
    const QString first = code();
    ASSERT_NE(first, last);
    QTest::keyClick(detail->findChild<QLineEdit *>("ONHAND"), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(code(), last);
    QTest::keyClick(detail->findChild<QLineEdit *>("ONHAND"), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(code(), first);
    window->ODCINVENTORYTABS()->setCurrentIndex(0);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(code(), last);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(code(), first);
}

// The Browse page is shown and its grid has the keyboard focus when the
// window comes up, so the arrow keys move through the items at once.
TEST_F(InventoryWindowTest, TheGridHasTheKeyboardFocusWhenTheWindowComesUp)
{
    open();
    ASSERT_TRUE(window->opened()) << boxTexts(messages);
    ASSERT_TRUE(showActive());
    QTableView *grid = testsupport::onlyChild<BROWSETAB>(window)->BROWSER();
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // The key goes to whichever widget has the focus, as a real key press would, and not to the
    // grid by name. One step down from A200 is H400.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(code(), "H400");
}

// Below the last item the grid goes on with its lines, as if empty rows of
// the same height stood there.
TEST_F(InventoryWindowTest, TheGridLinesGoOnBelowTheLastItem)
{
    open();
    ASSERT_TRUE(window->opened()) << boxTexts(messages);
    window->resize(1000, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTableView *grid = testsupport::onlyChild<BROWSETAB>(window)->BROWSER();
    // The pixels to look at are worked out from the row height. With rows 20 high and the last
    // item ending at 80, the first empty row covers 80 to 99: its line is at 99, its inside is
    // sampled at 90 and the next line is expected at 119.
    const int rowHeight = grid->rowHeight(0);
    const int below = grid->rowViewportPosition(3) + rowHeight; // four items
    // Two empty rows must fit below the items, otherwise the sampled points would lie outside the
    // grabbed image.
    ASSERT_LT(below + 2 * rowHeight, grid->viewport()->height());
    const QImage shown = grid->viewport()->grab().toImage();
    // Halfway across column 2, away from the column edges, so that only a horizontal line can give
    // the line colour here.
    const int x = grid->columnViewportPosition(2) + grid->columnWidth(2) / 2;
    const QColor line = shown.pixelColor(x, below + rowHeight - 1);
    const QColor inside = shown.pixelColor(x, below + rowHeight / 2);
    EXPECT_NE(line, inside);
    EXPECT_EQ(shown.pixelColor(x, below + 2 * rowHeight - 1), line);
    // The column edges go on too.
    const int edge = grid->columnViewportPosition(2) + grid->columnWidth(2) - 1;
    // Sampled halfway down an empty row, where no horizontal line runs, so the colour can only
    // come from the column edge.
    EXPECT_EQ(shown.pixelColor(edge, below + rowHeight / 2), line);
}

// A move refills the lists of every page, but only the page shown takes the
// focus as it does: keys typed in the grid or on another page stay there.
TEST_F(InventoryWindowTest, AMoveGivesTheFocusOnlyToThePageShown)
{
    {
        // Every item gets a kit part and a supplier, so the lists on those pages have something to
        // fill at each move. The block closes the table before the window opens it.
        DBSERVER t(ActiveInventoryFile, false);
        for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
            t.FieldPut(QStringLiteral("KIT"), QStringLiteral("|A200,apple crate,1.00|"));
            t.FieldPut(QStringLiteral("SUPLIST"), QStringLiteral("|ACME,X1,1.250,1.00|"));
        }
        t.Commit();
    }
    open();
    ASSERT_TRUE(window->opened()) << boxTexts(messages);
    ASSERT_TRUE(showActive());
    QTableView *grid = testsupport::onlyChild<BROWSETAB>(window)->BROWSER();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(code(), "H400");
    // The move has refilled the lists of the hidden pages as well, and none of them may have
    // pulled the focus out of the grid.
    EXPECT_EQ(QApplication::focusWidget(), grid);

    // Each page with the control that takes the focus when the page is shown and the record moves.
    const std::pair<const char *, const char *> shown[] = {
        {"MATRIXTAB", "UPBUTTON"}, {"KITTAB", "SLECODE"}, {"ORDERINGTAB", "ADDBUTTON"}};
    for (const auto &[pageName, control] : shown) {
        SCOPED_TRACE(pageName);
        ITEMPAGE *p = window->page(QString::fromLatin1(pageName));
        window->ODCINVENTORYTABS()->setCurrentWidget(p);
        // The focus is first put on another control of the page, so finding it on the expected one
        // afterwards is the work of the move.
        testsupport::namedChild<QCheckBox>(p, "PRTFLAG")->setFocus();
        window->SKIPNEXT();
        EXPECT_EQ(QApplication::focusWidget(), testsupport::namedChild<QWidget>(p, control));
        // Steps back from M300 to H400, so each page starts from the same item and always has a
        // next one to go to.
        window->SKIPPREVIOUS();
    }
}

// Find Item opens the item pick list over the window's own table: what the
// pick list finds is where the window, its grid and its pages stand.
TEST_F(InventoryWindowTest, FindItemMovesTheWindowThroughTheItemPickList)
{
    // The cases run one after another in the same window, each from where the one before left it.
    // Each looks for another item, so a window that failed to move would still show the previous
    // code and be caught.
    struct Case {
        const char *typed;
        bool ok;
        const char *code; // where the window stands afterwards
    };
    const Case cases[] = {
        {"mal", true, "M300"},
        {"hose", false, "H400"}, // Cancel: where the pick list left the table
        {"tro", true, "T100"},
    };
    DBSERVER *handed = nullptr;
    // Stands in for the registered pick list under the same name: it notes which table was handed
    // over, then builds the real pick list, so the search itself runs as usual.
    testsupport::ScopedWindow pickList = testsupport::ScopedWindow::with<ItemPickListArgs>(
        "INVENTORYPICKLIST", [&handed](QWidget *owner, const ItemPickListArgs &args) -> QWidget * {
            handed = args.inventory;
            return new INVENTORYPICKLIST(owner, args.inventory);
        });
    ScriptedDialogs dialogs;
    open();
    ASSERT_TRUE(window->opened()) << boxTexts(messages);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The script is queued before EDITFIND() is called, because that call opens the dialog and
        // comes back only when it has ended. The case is captured by value.
        dialogs.then([c](QDialog *d) {
            auto *list = qobject_cast<INVENTORYPICKLIST *>(d);
            // ASSERT macros return nothing and so cannot be used in a function that returns a
            // value. The script expects, then turns down a dialog of another class.
            EXPECT_NE(list, nullptr);
            if (!list)
                return int(QDialog::Rejected);
            list->SEARCHSLE(QString::fromLatin1(c.typed));
            c.ok ? list->OKBUTTON() : list->CLOSEBUTTON();
            return d->result();
        });
        window->EDITFIND();
        EXPECT_EQ(handed, window->OINVENTORY()) << "the window's own table";
        EXPECT_EQ(code(), c.code);
        EXPECT_EQ(gridCode(), c.code);
        EXPECT_EQ(
            testsupport::namedChild<QLineEdit>(testsupport::onlyChild<STOCKTAB>(window), "PLU")
                ->text(),
            c.code);
        // The values that dialogs use to hand results over are empty again after each search,
        // whether it ended with OK or Cancel, so the next dialog does not find old ones.
        EXPECT_EQ(DialogNumber, 0);
        EXPECT_TRUE(DialogText.isEmpty());
    }
    EXPECT_TRUE(boxTexts(messages).empty()) << boxTexts(messages);
}

TEST_F(InventoryWindowTest, DetailEditsAreWrittenThroughTheRecordServer)
{
    open();
    STOCKTAB *detail = testsupport::onlyChild<STOCKTAB>(window);
    auto *onhand = control<QLineEdit>(detail, "ONHAND");
    // setText() clears the modified mark and does not report the end of editing. The test sets the
    // mark and sends the signal itself to stand for a user who typed a value and left the entry.
    onhand->setText("12.5");
    onhand->setModified(true);
    emit onhand->editingFinished();
    DBSERVER *t = window->OINVENTORY();
    EXPECT_DOUBLE_EQ(t->FieldGet("ONHAND").toDouble(), 12.5);
    // The lock taken for the write is released at once, so other stations can change the item
    // while the page stays open.
    EXPECT_FALSE(t->RecordLocked());
    // After the write the entry shows the stored value in its picture with two decimals, no longer
    // the text as typed.
    EXPECT_EQ(onhand->text(), "12.50");

    // The flag ticked on one page shows on the others and in the grid.
    ITEMPAGE *pricing = window->page("PRICINGTAB");
    // click() toggles. The apple crate starts out without a flag, so one click sets it.
    control<QCheckBox>(detail, "PRTFLAG")->click();
    EXPECT_TRUE(t->FieldGet("PRTFLAG").toBool());
    EXPECT_TRUE(testsupport::namedChild<QCheckBox>(pricing, "PRTFLAG")->isChecked());

    // Number edits take what their pictures allow; the lists offer "EMPTY"
    // when the master tables hold no name.
    for (const auto &[typed, shown] :
         {std::pair{"12a", "12.00"}, std::pair{"-3.25", "-3.25"}, std::pair{"1.234", "1.23"}}) {
        // Selecting everything first lets the typed keys replace the old number. The letter in
        // "12a" is refused, a leading minus is taken, and the third decimal of "1.234" is dropped,
        // which leaves 1.23.
        onhand->selectAll();
        QTest::keyClicks(onhand, QString::fromLatin1(typed));
        EXPECT_EQ(onhand->text(), QString::fromLatin1(shown)) << typed;
    }
    EXPECT_NE(control<QComboBox>(detail, "CATEGORY")->findText("EMPTY"), -1);
    EXPECT_EQ(control<QComboBox>(detail, "ITEMTYPE")->count(), 10);
    // A department typed in small letters is stored in capitals.
    auto *dept = control<QComboBox>(detail, "DEPT");
    dept->lineEdit()->setText("");
    // insert() validates its result as typing does, while setText() puts text in unchecked. That
    // is why the entry is emptied with the one and filled with the other.
    dept->lineEdit()->insert("pets");
    emit dept->lineEdit()->editingFinished();
    EXPECT_EQ(t->FieldGet("DEPT").toString().trimmed(), "PETS");
    // The stored value outlives the table object.
    window->close();
    // A second table object, opened after the window has closed, reads record 2, the apple crate.
    // What it finds has been stored and is not just held by the window.
    DBSERVER check(ActiveInventoryFile, true, true);
    check.GoTo(2);
    EXPECT_DOUBLE_EQ(check.FieldGet("ONHAND").toDouble(), 12.5);
}

TEST_F(InventoryWindowTest, ThePageArrowsStopAtTheEndsAndEnableEachOther)
{
    open();
    STOCKTAB *detail = testsupport::onlyChild<STOCKTAB>(window);
    EXPECT_EQ(code(), "A200");
    // A step up from the first item moves nothing and turns the up button off; the step down that
    // follows turns it on again. At the last item the down button behaves the same way.
    detail->UPBUTTON();
    EXPECT_EQ(code(), "A200");
    EXPECT_FALSE(detail->OCCUPBUTTON()->isEnabled());
    detail->DOWNBUTTON();
    EXPECT_TRUE(detail->OCCUPBUTTON()->isEnabled());
    window->GOBOTTOM();
    EXPECT_EQ(code(), "T100");
    detail->DOWNBUTTON();
    EXPECT_EQ(code(), "T100");
    EXPECT_EQ(testsupport::namedChild<QLineEdit>(detail, "PLU")->text(), "T100");
    EXPECT_FALSE(detail->OCCDOWNBUTTON()->isEnabled());
    // Another page's buttons are its own.
    EXPECT_TRUE(window->page("SALESTAB")->OCCDOWNBUTTON()->isEnabled());
}

TEST_F(InventoryWindowTest, GetInfoAndTheFlaggedView)
{
    open();
    window->SKIPNEXT(); // hose reel, the second by name
    window->VIEWGETINFO();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.boxes()[0].title, "SYSTEM STATUS");
    // The box is one text with a carriage return and line feed between its lines. Apart from the
    // first, the lines are looked for anywhere, so their order is not fixed here.
    const QStringList lines = messages.boxes()[0].text.split("\r\n");
    EXPECT_EQ(lines.value(0), "Current Inventory : " + ActiveInventoryFile);
    EXPECT_TRUE(lines.contains("Total Items : 4"));
    EXPECT_TRUE(lines.contains("Total Flagged : 2"));
    EXPECT_TRUE(lines.contains("Current Sort : Item Name"));
    // The position counts along the current sort order: hose reel is second by name although it is
    // record 4.
    EXPECT_TRUE(lines.contains("Current Position : Item 2"));
    EXPECT_TRUE(lines.contains("File Locked : No"));
    // Counting the totals goes through the whole table, yet the window must stand on the same item
    // afterwards.
    EXPECT_EQ(code(), "H400");

    // Ticking the flag in the grid's FLAG column (kept in view as the grid
    // scrolls sideways) flags the item.
    QTableView *frozen =
        testsupport::onlyChild<BROWSETAB>(window)->findChild<QTableView *>("FROZENCOLUMN");
    ASSERT_NE(frozen, nullptr);
    EXPECT_FALSE(frozen->isColumnHidden(0));
    EXPECT_TRUE(frozen->isColumnHidden(1));
    EXPECT_EQ(frozen->columnWidth(0), 55);
    // Row 1 is the hose reel. With it flagged next to Trowel and Mallet, the flagged view below
    // has three rows.
    EXPECT_TRUE(
        frozen->model()->setData(frozen->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(window->OINVENTORY()->FieldGet("PRTFLAG").toBool());
    window->VIEWMARKED();
    EXPECT_EQ(testsupport::onlyChild<BROWSETAB>(window)->BROWSER()->model()->rowCount(), 3);
    // The hose reel loses its flag again, this time on the Detail page. Leaving the flagged view
    // and entering it once more brings the first of the two remaining items by name, Mallet.
    window->OINVENTORY()->GoTo(4);
    testsupport::namedChild<QCheckBox>(testsupport::onlyChild<STOCKTAB>(window), "PRTFLAG")
        ->click();
    window->VIEWALL();
    window->VIEWMARKED();
    EXPECT_EQ(code(), "M300");
    window->VIEWALL();
    EXPECT_EQ(testsupport::onlyChild<BROWSETAB>(window)->BROWSER()->model()->rowCount(), 4);

    testsupport::onlyChild<BROWSETAB>(window)->CAPTIONCLICK("onhand");
    EXPECT_EQ(messages.last().text, "That column is not available for sorting.");
    // Sorting by a caption click changes the order on show only. The saved order stays 1, as the
    // last check wants. By code, A200 is first as well.
    testsupport::onlyChild<BROWSETAB>(window)->CAPTIONCLICK("plu");
    EXPECT_EQ(code(), "A200");
    EXPECT_EQ(InventorySortOrder, 1);
}

// The FLAG column stands where the layout puts it, 55 wide, and cannot be
// moved, neither itself nor by a column dropped in its place; the first
// column of the layout is the one kept in view as the grid scrolls
// sideways, and the other columns move as the user drags them.
TEST_F(InventoryWindowTest, TheFlagColumnStaysWhereTheLayoutPutsItAndTheFirstColumnIsFrozen)
{
    QList<BrowserColumn> moved = defaultBrowserColumns();
    moved.move(0, 2); // DESCRIPTION, CODE, FLAG, DEPARTMENT ...
    // Builds a layout in its saved form: field, width and caption with commas between them, and a
    // bar after each column, such as "PLU,77,CODE|".
    QString saved;
    for (const BrowserColumn &c : moved)
        saved += c.field + u',' + QString::number(c.width) + u',' + c.caption + u'|';
    const struct {
        const char *what;
        QString layout; // empty: none saved
        QStringList firstCaptions;
    } cases[] = {
        {"no saved layout", {}, {"FLAG", "DESCRIPTION", "CODE"}},
        {"a saved layout with the flag third", saved, {"DESCRIPTION", "CODE", "FLAG"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeGridLayout(QStringLiteral("TV30 DataColumn properties"), QStringLiteral("INVWIN"),
                        c.layout);
        open();
        QTableView *grid = testsupport::onlyChild<BROWSETAB>(window)->BROWSER();
        QHeaderView *header = grid->horizontalHeader();
        // Reads the captions of the first three columns as the user sees them. Dragging changes
        // only the visual position, so each one is turned into the model's column number before
        // the caption is asked for.
        auto shown = [&] {
            QStringList captions;
            for (int v = 0; v < 3; ++v)
                captions << grid->model()
                                ->headerData(header->logicalIndex(v), Qt::Horizontal)
                                .toString();
            return captions;
        };
        EXPECT_EQ(shown().join(u',').toStdString(), c.firstCaptions.join(u',').toStdString());
        // The visual place of the FLAG column, 0 or 2 depending on the case. Its model number in
        // the next line stays the same however the columns are moved, so it identifies the column
        // in the checks that follow.
        const int flag = int(c.firstCaptions.indexOf("FLAG"));
        const int flagLogical = header->logicalIndex(flag);
        EXPECT_EQ(grid->columnWidth(flagLogical), 55);
        // Tries both ways of displacing the column: dragging it away itself, then dropping another
        // one onto its place.
        header->moveSection(flag, 5);
        header->moveSection(7, flag);
        EXPECT_EQ(header->visualIndex(flagLogical), flag);
        // The first column stays first and in view.
        const int first = header->logicalIndex(0);
        header->moveSection(0, 4);
        header->moveSection(6, 0);
        EXPECT_EQ(header->logicalIndex(0), first);
        QTableView *frozen =
            testsupport::onlyChild<BROWSETAB>(window)->findChild<QTableView *>("FROZENCOLUMN");
        ASSERT_NE(frozen, nullptr);
        // The view kept in sight covers all the model's columns but shows only the first one of
        // the layout and hides the rest.
        for (int i = 0; i < grid->model()->columnCount(); ++i)
            EXPECT_EQ(frozen->isColumnHidden(i), i != first) << i;
        EXPECT_EQ(frozen->columnWidth(first), grid->columnWidth(first));
        // Any other column moves.
        const int other = header->logicalIndex(10);
        header->moveSection(10, 3);
        EXPECT_EQ(header->visualIndex(other), 3);
        // Leaves the pointer null, so the next case opens a window of its own that reads its own
        // layout.
        delete window;
    }
}

// The FLAG column kept in view shows the flags of the rows beside it, also
// once an item added at the end has scrolled the grid, and draws nothing
// below the last row.
TEST_F(InventoryWindowTest, TheFlagColumnShowsTheFlagsOfTheRowsBesideIt)
{
    {
        DBSERVER t(ActiveInventoryFile, true, false);
        // Forty more items make the list longer than the low window, so going to the end has to
        // scroll. The numbers in the names have two digits, which keeps their order as text the
        // same as by number.
        for (int n = 0; n < 40; ++n) {
            ASSERT_TRUE(t.Append());
            t.FieldPut("PROD", QStringLiteral("ITEM %1").arg(n, 2, 10, QLatin1Char('0')));
            t.FieldPut("PLU", QStringLiteral("I%1").arg(n));
        }
        t.Commit();
        INVENTORYREINDEX(t, ActiveInventoryFile);
    }
    open();
    window->resize(800, 420);
    window->show();
    QTableView *grid = testsupport::onlyChild<BROWSETAB>(window)->BROWSER();
    QTableView *frozen =
        testsupport::onlyChild<BROWSETAB>(window)->findChild<QTableView *>("FROZENCOLUMN");
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->frameShape(), QFrame::NoFrame);
    DBSERVER &t = *window->OINVENTORY();
    // Pending events are handled first, so that scrolling and layout still under way are finished.
    // Then both views must have the same scroll position and show the same row at half height.
    auto rowsLineUp = [&] {
        QCoreApplication::processEvents();
        const int y = grid->viewport()->height() / 2;
        EXPECT_EQ(frozen->verticalScrollBar()->value(), grid->verticalScrollBar()->value());
        EXPECT_EQ(frozen->rowAt(y), grid->rowAt(y));
    };
    window->GOBOTTOM();
    rowsLineUp();
    // An item added as the new-item dialog adds one: flagged, sorting last.
    for (int n = 0; n < 3; ++n) {
        // ADDREC has to succeed before any field is written. The new item is then stored,
        // committed and unlocked within the same round, and the two views are compared after each
        // one and not only at the end.
        ASSERT_TRUE(ADDREC(window, t, 5));
        t.FieldPut("PROD", QStringLiteral("ZZ NEW %1").arg(n));
        t.FieldPut("PLU", QStringLiteral("Z%1").arg(n));
        t.FieldPut("PRTFLAG", true);
        t.Skip(0);
        t.Commit();
        t.Unlock();
        rowsLineUp();
    }
    window->GOTOP();
    rowsLineUp();
}

TEST_F(InventoryWindowTest, RefusalsBelowLevelThree)
{
    open();
    AccessLevel = 2;
    for (const char *op :
         {"YEAREND", "LOCALREADUPDATES", "LOCALWRITEUPDATES", "INTERNETREADUPDATES",
          "INTERNETWRITEUPDATES", "EDITDELETE", "TOOLSDELETE"}) {
        // Emptied for each command, so the count of one means that this very command gave exactly
        // one refusal.
        messages.clear();
        window->menuCommand(op)->trigger();
        ASSERT_EQ(messages.count(), 1u) << op;
        EXPECT_EQ(messages.boxes()[0].text,
                  "Sorry, you don't have the access level required to do that.");
        EXPECT_EQ(messages.boxes()[0].title, "LEVEL 2 USER");
    }
    // A dialog of another part that is not there yet says so once.
    AccessLevel = 4;
    messages.clear();
    // An empty factory under this name makes the window look as if it were not available. The
    // level was raised before, so a refusal for the level cannot be mistaken for this box.
    testsupport::ScopedWindow missing(QStringLiteral("SORTDIALOG"), controls::WindowFactory{});
    window->menuCommand("VIEWSORT")->trigger();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.boxes()[0].title, "NOT AVAILABLE");
}

TEST_F(InventoryWindowTest, ClosingSavesTheOrderAndDropsABlankTopItem)
{
    {
        DBSERVER t(ActiveInventoryFile, false);
        t.Append(); // blank: first by name
        t.Commit();
        INVENTORYREINDEX(t, ActiveInventoryFile);
        t.Close();
    }
    InventorySortOrder = 1;
    open();
    EXPECT_TRUE(window->OINVENTORY()->FieldGet("PLU").toString().trimmed().isEmpty());
    // Another window's pending change in another table is committed too.
    DBSERVER clients(tablePath(StoreTable::Clients), true, false);
    // The client stays appended but uncommitted in a table object the inventory window does not
    // know. The reader below finds it only if closing commits the other open tables too.
    ASSERT_TRUE(clients.Append());
    clients.FieldPut(QStringLiteral("LNAME"), QStringLiteral("PENDING"));
    window->close();
    EXPECT_EQ(SettingsIni->GETSTRING("INVENTORY", "Sort Order"), "1");
    DBSERVER t(ActiveInventoryFile, true, true);
    // The blank item was appended after the four others, so it is record 5 even though it comes
    // first by name.
    t.GoTo(5);
    EXPECT_TRUE(t.Deleted());
    DBSERVER reader(tablePath(StoreTable::Clients), true, true);
    reader.GoTop();
    EXPECT_EQ(reader.FieldGet(QStringLiteral("LNAME")).toString().trimmed().toStdString(),
              "PENDING");
    clients.Unlock();
}

TEST_F(InventoryWindowTest, LocationsAreListedOnceEach)
{
    {
        DBSERVER setup(ProgramFolder + "SETUP.DBF", false);
        ASSERT_TRUE(setup.Used());
        // A location given twice and an empty one: the list has to drop the repeat and leave the
        // blank out.
        for (const char *loc : {"POS", "POS", "", "NORTH"}) {
            setup.Append();
            setup.FieldPut("LOC", QString::fromLatin1(loc));
        }
        setup.Commit();
    }
    open();
    QStringList trimmed;
    // Entries may carry blanks up to the field width, so they are trimmed before they are counted.
    for (const QString &loc : LocationList)
        trimmed << loc.trimmed();
    EXPECT_EQ(trimmed.count("POS"), 1);
    EXPECT_EQ(trimmed.count("NORTH"), 1);
    EXPECT_FALSE(trimmed.contains(""));
}

TEST_F(InventoryWindowTest, OnlyExitSavesTheGridLayoutAndAMissingIndexIsBuilt)
{
    // The index has the table's name with another ending. replace() changes the string it is
    // called on, so it works on a copy and leaves the global file name alone.
    const QString index = QString(ActiveInventoryFile).replace(".DBF", ".CDX", Qt::CaseInsensitive);
    ASSERT_TRUE(QFile::remove(index));
    open();
    EXPECT_TRUE(QFile::exists(index));
    EXPECT_EQ(code(), "A200");
    // An ordinary close writes no layout, so the list read next is empty. Only WINCLOSE() further
    // down stores the changed width.
    window->close();
    EXPECT_TRUE(MYGETCOLUMNS("INVWIN").isEmpty());
    delete window;
    open();
    QTableView *grid = testsupport::onlyChild<BROWSETAB>(window)->BROWSER();
    // Column 2 of the default layout is CODE, after FLAG and DESCRIPTION, so the new width must
    // turn up in the third of the 19 stored rows.
    grid->setColumnWidth(2, 77);
    window->WINCLOSE();
    const QList<QStringList> rows = MYGETCOLUMNS("INVWIN");
    ASSERT_EQ(rows.size(), 19);
    EXPECT_EQ(rows[2], QStringList({"PLU", "77", "CODE"}));
}

// An empty inventory is named in its box, between two spells of the busy
// pointer, and the window opens on an empty grid.
TEST_F(InventoryWindowTest, AnEmptyInventoryIsNamedAndTheWindowOpens)
{
    {
        DBSERVER t(ActiveInventoryFile, false);
        t.Zap();
        t.Close();
    }
    // Each change of the pointer shown with the number of boxes by then.
    struct Busy : BusyIndicator {
        QStringList log;
        int depth = 0;
        const ScriptedMessages *messages = nullptr;
        void show() override
        {
            if (depth++ == 0)
                log << QStringLiteral("busy%1").arg(messages->count());
        }
        void hide() override
        {
            if (--depth == 0)
                log << QStringLiteral("arrow%1").arg(messages->count());
        }
    } busy;
    busy.messages = &messages;
    // Installed before the window is opened, since the pointer changes while it opens. The
    // indicator is declared first and so outlives this object.
    ScopedService<BusyIndicator> pointer(busy);
    open();
    ASSERT_TRUE(window->opened()) << boxTexts(messages);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.boxes()[0].text,
              ActiveInventoryFile +
                  " is empty. To add to the inventory you can enter new items from the keyboard "
                  "or use the Import command to read them in.");
    EXPECT_EQ(messages.boxes()[0].title, "INVENTORY EMPTY");
    // The box falls between "arrow0" and "busy1": the pointer is an arrow while the user reads the
    // message, and turns busy again only when that is done.
    EXPECT_EQ(busy.log.join(' ').toStdString(), "busy0 arrow0 busy1 arrow1");
    EXPECT_EQ(testsupport::onlyChild<BROWSETAB>(window)->BROWSER()->model()->rowCount(), 0);
}

TEST_F(InventoryWindowTest, ATableThatIsNoInventoryOpensNoWindow)
{
    // A copy of SETUP.DBF serves as a proper table that lacks the structure of an inventory. It is
    // made in a block of its own, so the source table is closed before the copy is opened.
    const QString other = DataFolder + "OTHER.DBF";
    {
        DBSERVER setup(ProgramFolder + "SETUP.DBF", true, true);
        ASSERT_TRUE(setup.Used());
        ASSERT_TRUE(QFile::copy(setup.FileSpec(), other));
    }
    InventorySortOrder = 3;
    // The settings file holds 1 while the order in memory is 3. Reading 3 at the end therefore
    // proves that closing wrote it.
    SettingsIni->WRITESTRING("INVENTORY", "Sort Order", "1");
    auto *table = new DBSERVER(other, true, false);
    // Built by hand because open() always takes the active inventory. The pointer still goes to
    // the fixture, so TearDown removes the window if the test stops early.
    window = new INVWIN(nullptr, other, table);
    EXPECT_FALSE(window->opened());
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, other + " is not a valid inventory file.");
    EXPECT_EQ(messages.boxes()[0].title, "FILE ERROR");
    // Closing leaves the table as it was but saves the order all the same.
    delete window;
    EXPECT_EQ(SettingsIni->GETSTRING("INVENTORY", "Sort Order"), "3");
}

TEST_F(InventoryWindowTest, EachPageBindsItsControlsToTheirFields)
{
    open();
    // The names are listed in alphabetical order because the names found on the page are sorted
    // before the comparison. A field newly bound to one of these pages has to be added at its
    // sorted place.
    const struct {
        const char *page;
        QStringList fields;
    } cases[] = {
        {"STOCKTAB",
         {"AVGCOST",    "BINLOC", "CATEGORY",   "DEPT",      "ITEMTYPE", "LASTCOST", "LASTUPD",
          "LASTYR_TOT", "MARGIN", "ONHAND",     "PLU",       "PROD",     "PRTFLAG",  "SCALE",
          "TX1",        "TX2",    "UNITPRICE1", "WEBDELETE", "YTDGROSS", "YTDTOTAL"}},
        {"PRICINGTAB",
         {"BONUSBUY", "BONUSGET", "LASTYR_TOT", "PLU", "PRICEBRK1", "PRICEBRK2", "PRICEBRK3",
          "PROD", "PRTFLAG", "SALEEND", "SALEPRICE", "SALESTART", "TWOFORONE", "UNITPRICE1",
          "UNITPRICE2", "UNITPRICE3", "UNITPRICE4", "YTDGROSS", "YTDTOTAL"}},
        {"SALESTAB",
         {"APR_GROSS",  "APR_VOLUME", "AUG_GROSS",  "AUG_VOLUME", "COMMISSION", "DEC_GROSS",
          "DEC_VOLUME", "FEB_GROSS",  "FEB_VOLUME", "JAN_GROSS",  "JAN_VOLUME", "JUL_GROSS",
          "JUL_VOLUME", "JUN_GROSS",  "JUN_VOLUME", "LASTYR_TOT", "MAR_GROSS",  "MAR_VOLUME",
          "MAXCOMM",    "MAY_GROSS",  "MAY_VOLUME", "NOV_GROSS",  "NOV_VOLUME", "OCT_GROSS",
          "OCT_VOLUME", "PLU",        "PROD",       "PRTFLAG",    "SEP_GROSS",  "SEP_VOLUME",
          "YTDGROSS",   "YTDTOTAL"}},
    };
    for (const auto &c : cases) {
        ITEMPAGE *page = window->page(c.page);
        ASSERT_NE(page, nullptr) << c.page;
        QStringList bound = testsupport::fieldControlNames(*page);
        bound.sort();
        EXPECT_EQ(bound, c.fields) << c.page;
        // Each shows its field of the current record.
        EXPECT_EQ(page->read("PLU").toString().trimmed(), "A200") << c.page;
    }
    // The year-to-date figures are not typed into.
    for (const char *name : {"YTDGROSS", "YTDTOTAL", "LASTYR_TOT"})
        EXPECT_TRUE(
            control<QLineEdit>(testsupport::onlyChild<PRICINGTAB>(window), name)->isReadOnly())
            << name;
    EXPECT_EQ(
        control<QLineEdit>(testsupport::onlyChild<PRICINGTAB>(window), "BONUSBUY")->maxLength(), 2);
}

TEST_F(InventoryWindowTest, ThePricingPageAppliesItsDiscountToFlaggedItems)
{
    open();
    PRICINGTAB *pricing = testsupport::onlyChild<PRICINGTAB>(window);
    window->SKIPNEXT(); // H400, not flagged
    // The sale terms are only set in the entries, without an end of editing, so they are not
    // written to H400 itself. The check further down that its sale price is still 0 relies on
    // this.
    control<QLineEdit>(pricing, "SALEPRICE")->setText("15.00");
    control<QLineEdit>(pricing, "SALESTART")->setText(dateToText(QDate(2026, 3, 1)));
    control<QLineEdit>(pricing, "SALEEND")->setText("");

    // Answering No ends the command after the question: one box, and no item is touched.
    messages.answer(MessageReply::No);
    pricing->APPLYDISCOUNT();
    EXPECT_EQ(messages.count(), 1u);

    messages.answer(MessageReply::Yes);
    pricing->APPLYDISCOUNT();
    EXPECT_EQ(messages.last().text, "2 items updated for sale discount. ");
    EXPECT_EQ(messages.last().title, "DONE");
    EXPECT_EQ(code(), "H400");
    DBSERVER *t = window->OINVENTORY();
    EXPECT_EQ(t->FieldGet("SALEPRICE").toDouble(), 0.0);
    // Records 1 and 3, Trowel and Mallet, are the flagged ones. The empty end date is stored as no
    // date, and neither record stays locked.
    for (quint32 recno : {1u, 3u}) {
        t->GoTo(recno);
        EXPECT_DOUBLE_EQ(t->FieldGet("SALEPRICE").toDouble(), 15.0);
        EXPECT_EQ(t->FieldGet("SALESTART").toDate(), QDate(2026, 3, 1));
        EXPECT_TRUE(t->FieldGet("SALEEND").toDate().isNull());
        EXPECT_FALSE(t->RecordLocked(recno));
    }

    // Given only a change, changeFlagged applies it to the flagged items. Once they have lost
    // their flags the discount finds nothing to do and says so.
    window->changeFlagged([](DBSERVER &item) { return item.FieldPut("PRTFLAG", false); });
    messages.answer(MessageReply::Yes);
    pricing->APPLYDISCOUNT();
    EXPECT_EQ(messages.last().text, "No flagged items found.");
    EXPECT_EQ(messages.last().title, "END OF SEARCH");
}

TEST_F(InventoryWindowTest, DeleteItemWritesItsAuditEntryFirstAndMovesOn)
{
    // The blanks around the name must not reach the log, which shows ">>ANNA".
    CurrentStaff = "  ANNA ";
    open();
    window->SKIPNEXT(); // H400
    messages.answer(MessageReply::Yes);
    window->EDITDELETE();
    // The entry is compared byte for byte, including the unusual line ends after the item. The day
    // goes through the same conversion as in the program, so the test does not depend on the date
    // format.
    EXPECT_EQ(auditLog(), "\r\n>>ANNA ON " + dateToText(QDate(2026, 3, 9)).toLatin1() +
                              " AT 14:05:07\r\n  DELETED ITEM H400 hose reel\n\r\n\r");
    EXPECT_TRUE(RebuildFlags[RebuildInventory]);
    // With H400 gone, the window moves on to the next item by name, and the page and the grid
    // follow it.
    EXPECT_EQ(code(), "M300");
    EXPECT_EQ(
        testsupport::namedChild<QLineEdit>(testsupport::onlyChild<STOCKTAB>(window), "PLU")->text(),
        "M300");
    EXPECT_EQ(testsupport::onlyChild<BROWSETAB>(window)->BROWSER()->model()->rowCount(), 3);

    // A refused lock deletes nothing and writes no entry.
    DBSERVER other(ActiveInventoryFile, true, false);
    other.GoTo(3);
    ASSERT_TRUE(other.RLock());
    // The first answer confirms the deletion, the second gives up when the lock is refused.
    // Counting the ">>" marks afterwards shows that no second entry was written.
    messages.answer({MessageReply::Yes, MessageReply::Cancel});
    window->EDITDELETE();
    EXPECT_EQ(messages.last().text, "Failed to lock this record for deletion.");
    EXPECT_EQ(auditLog().count(">>"), 1);
    other.Unlock();

    // Undelete brings the item back.
    messages.answer(MessageReply::Ok);
    window->EDITUNDELETE();
    EXPECT_EQ(testsupport::onlyChild<BROWSETAB>(window)->BROWSER()->model()->rowCount(), 4);
}

TEST_F(InventoryWindowTest, DeleteFlaggedItemsCountsEachOnceAndRebuilds)
{
    CurrentStaff.clear();
    open();
    DBSERVER other(ActiveInventoryFile, true, false);
    other.GoTo(3); // Mallet, flagged, held by another station
    ASSERT_TRUE(other.RLock());
    // Ok starts the deletion and Cancel gives up on the locked Mallet. Of the two flagged items
    // only Trowel is deleted, so the log says 1 and the grid keeps three rows.
    messages.answer({MessageReply::Ok, MessageReply::Cancel});
    window->TOOLSDELETE();
    other.Unlock();
    EXPECT_TRUE(auditLog().endsWith("\r\n  DELETED 1 FLAGGED INVENTORY ITEMS \n\r\n\r"))
        << auditLog().toStdString();
    // With no staff name set, the entry is signed STAFF.
    EXPECT_TRUE(auditLog().startsWith("\r\n>>STAFF ON "));
    EXPECT_EQ(testsupport::onlyChild<BROWSETAB>(window)->BROWSER()->model()->rowCount(), 3);
    EXPECT_EQ(window->OINVENTORY()->OrderNumber(), 1);
    EXPECT_EQ(code(), "A200");
    // Nothing flagged that is not deleted yet: the entry says 0.
    window->changeFlagged([](DBSERVER &t) { return t.FieldPut("PRTFLAG", false); },
                          [](DBSERVER &t) { return t.FieldGet("PLU").toString().startsWith("M"); });
    messages.answer(MessageReply::Ok);
    window->TOOLSDELETE();
    EXPECT_TRUE(auditLog().endsWith("  DELETED 0 FLAGGED INVENTORY ITEMS \n\r\n\r"));
}

TEST_F(InventoryWindowTest, CloneResetsStockAndHistoryAndKeepsTheRest)
{
    // The new code is the trimmed old one without its last character: "12345 " becomes "1234". A
    // single character would leave nothing, so a fixed text takes its place, and a blank code
    // stays blank.
    EXPECT_EQ(clonedStockCode("12345 "), "1234");
    EXPECT_EQ(clonedStockCode("7"), "NO STOCK CODE");
    EXPECT_EQ(clonedStockCode("  "), "");
    {
        DBSERVER t(ActiveInventoryFile, false);
        t.GoTo(3);
        // Stock, sales, shipping date and serial numbers belong to the old item and must be empty
        // in the clone, while the kit and the price set below them are carried over.
        t.FieldPut("ONHAND", 8.0);
        t.FieldPut("MAR_VOLUME", 3.0);
        t.FieldPut("LASTSHIP", QDate(2026, 1, 2));
        t.FieldPut("SERNO", QString("S1,S2"));
        t.FieldPut("KIT", QString("|A200,apple crate,1|"));
        t.FieldPut("UNITPRICE1", 9.5);
        t.Commit();
    }
    open();
    window->OINVENTORY()->GoTo(3);
    window->EDITCLONE();
    DBSERVER *t = window->OINVENTORY();
    // The clone is appended as record 5 and the window moves to it. Its code M30 comes from M300,
    // and its lock has been released by the time the command returns.
    EXPECT_EQ(t->RecNo(), 5u);
    EXPECT_EQ(code(), "M30");
    EXPECT_EQ(t->FieldGet("PROD").toString().trimmed(), "Mallet");
    EXPECT_EQ(t->FieldGet("ONHAND").toDouble(), 0.0);
    EXPECT_EQ(t->FieldGet("MAR_VOLUME").toDouble(), 0.0);
    EXPECT_TRUE(t->FieldGet("LASTSHIP").toDate().isNull());
    EXPECT_TRUE(t->FieldGet("SERNO").toString().isEmpty());
    EXPECT_EQ(t->FieldGet("KIT").toString(), "|A200,apple crate,1|");
    EXPECT_DOUBLE_EQ(t->FieldGet("UNITPRICE1").toDouble(), 9.5);
    EXPECT_TRUE(t->FieldGet("PRTFLAG").toBool());
    EXPECT_FALSE(t->RecordLocked(5));
    EXPECT_EQ(
        testsupport::namedChild<QLineEdit>(testsupport::onlyChild<STOCKTAB>(window), "PLU")->text(),
        "M30");
}

TEST_F(InventoryWindowTest, TaxSwitchesMarginsAndReorderPointsChangeFlaggedItems)
{
    {
        DBSERVER t(ActiveInventoryFile, false);
        // Last cost, average cost and price for records 1 to 4. Each row is a case for the
        // margins: average cost only, no cost at all, no price, and last cost only.
        const double costs[][3] = {{0, 6, 10}, {0, 0, 10}, {5, 9, 0}, {15, 0, 20}};
        for (quint32 r = 1; r <= 4; ++r) {
            t.GoTo(r);
            t.FieldPut("LASTCOST", costs[r - 1][0]);
            t.FieldPut("AVGCOST", costs[r - 1][1]);
            t.FieldPut("UNITPRICE1", costs[r - 1][2]);
            // A reorder point that is already set, to see below that leaving its entry alone keeps
            // it.
            t.FieldPut("ROP", 4.0);
        }
        t.Commit();
    }
    open();
    // The window is moved off the first item, so the check for H400 after the tax command shows
    // that it came back to where it was.
    window->SKIPNEXT();
    messages.answer(MessageReply::Yes);
    window->TAX1ON();
    EXPECT_EQ(messages.boxes()[0].title, "TAX 1 DEFAULT ON");
    EXPECT_EQ(field(1, "TX1"), 1.0);
    EXPECT_EQ(field(3, "TX1"), 1.0);
    EXPECT_EQ(field(2, "TX1"), 0.0);
    EXPECT_EQ(code(), "H400");
    messages.answer(MessageReply::No);
    window->TAX1OFF();
    EXPECT_EQ(field(1, "TX1"), 1.0);

    messages.answer(MessageReply::Yes);
    window->CALCMARGINS();
    // The margins are worked out for unflagged items too. Record 1 has no last cost, so the
    // average serves: (10 - 6) / 10 is 40 percent. Record 4 gives (20 - 15) / 20, or 25 percent.
    // Record 2 has no cost and record 3 no price, so both are passed over.
    EXPECT_EQ(messages.last().text, "2 items were updated.");
    EXPECT_NEAR(field(1, "MARGIN"), 40.0, 1e-6);
    EXPECT_NEAR(field(4, "MARGIN"), 25.0, 1e-6);
    EXPECT_EQ(field(3, "MARGIN"), 0.0);

    ScriptedDialogs dialogs;
    dialogs.then([](QDialog *d) {
        auto *reorder = qobject_cast<SETREORDERPOINTS *>(d);
        EXPECT_NE(reorder, nullptr);
        if (!reorder)
            return int(QDialog::Rejected);
        // A base stock of 5 is to be written, while a quantity of 0 counts as nothing entered.
        // Both flagged items are changed; record 2 has no flag and keeps its base stock of 0.
        testsupport::namedChild<QLineEdit>(reorder, "SLEBASESTOCK")->setText("5");
        testsupport::namedChild<QLineEdit>(reorder, "SLEREORDERQTY")->setText("0");
        reorder->OKBUTTON();
        return int(QDialog::Accepted);
    });
    window->SETREORDER();
    EXPECT_EQ(messages.last().text, "2 items were modified.");
    EXPECT_EQ(field(1, "BASTOCK"), 5.0);
    EXPECT_EQ(field(1, "ROQ"), 0.0);
    EXPECT_EQ(field(1, "ROP"), 4.0);
    EXPECT_EQ(field(2, "BASTOCK"), 0.0);
    EXPECT_FALSE(window->OINVENTORY()->NotificationsSuspended());
    // Zero and an empty entry give no value, which tells the dialog to leave that field alone.
    // Decimals are cut off and not rounded, so 7.9 becomes 7.
    EXPECT_FALSE(reorderEntryValue("0.0").has_value());
    EXPECT_FALSE(reorderEntryValue("").has_value());
    EXPECT_EQ(reorderEntryValue("7.9").value_or(-1), 7.0);
}

// Set Reorder Points opens its dialog by its class name, with the window as
// owner, and the item pages follow the table again once it has closed.
TEST_F(InventoryWindowTest, SetReorderPointsOpensItsDialogByName)
{
    open();
    QWidget *owner = nullptr;
    bool suspended = false;
    // The factory notes its owner and the state of the table at the moment of the call, then
    // returns no dialog. Notifications must be off by then and on again afterwards, even though
    // nothing was shown.
    testsupport::ScopedWindow reorder("SETREORDERPOINTS", [&](QWidget *o) -> QWidget * {
        owner = o;
        suspended = window->OINVENTORY()->NotificationsSuspended();
        return nullptr;
    });
    window->SETREORDER();
    EXPECT_EQ(owner, window);
    EXPECT_TRUE(suspended);
    EXPECT_FALSE(window->OINVENTORY()->NotificationsSuspended());
}

// Plain arithmetic without a window or a station. The tax settings are globals, so the test sets
// the ones it needs and puts them back to none at the end.
TEST(DetailPageArithmetic, PriceSuggestionAndMargin)
{
    TaxIncludedPrices = false;
    // The margin is a share of the price and not of the cost: 10 / (1 - 0.40) is 16.666...,
    // rounded to 16.67.
    EXPECT_DOUBLE_EQ(*suggestedPrice(10, 40, false, false), 16.67);
    // A margin this close to 100 would send the price to 100000. The result is 100.00, what a
    // margin of 99 gives: 1 / 0.01.
    EXPECT_DOUBLE_EQ(*suggestedPrice(1, 99.999, false, false), 100.00);
    // No margin means no suggestion, so callers have to test the optional before they use it.
    EXPECT_FALSE(suggestedPrice(10, 0, false, false).has_value());
    EXPECT_NEAR(calculatedMargin(20, 15, false, false), 25.0, 1e-4);
    // A price of zero gives a margin of 0 and no division by zero.
    EXPECT_EQ(calculatedMargin(0, 15, false, false), 0.0);
    TaxIncludedPrices = true;
    SaleTax1Rate = 5;
    SaleTax2Rate = 10;
    // With taxes included, the first tax of 5 percent goes on top: 16.67 with 5 percent added is
    // 17.50 after rounding.
    EXPECT_DOUBLE_EQ(*suggestedPrice(10, 40, true, false), 17.50);
    // Both taxes are taken out of the price first: 20 / 1.15 is 17.39, and the 2.39 left over the
    // cost of 15 is 13.75 percent of that.
    EXPECT_NEAR(calculatedMargin(20, 15, true, true), 13.75, 1e-3);
    TaxIncludedPrices = false;
    SaleTax1Rate = SaleTax2Rate = 0;
}

TEST_F(InventoryWindowTest, TheDetailPageSuggestsAPriceAndTheWindowFits1024By768)
{
    open();
    STOCKTAB *detail = testsupport::onlyChild<STOCKTAB>(window);
    // A cost of 100000 at a margin of 99 comes to a price of ten million, which brings up the box
    // about a big ticket item.
    detail->write("LASTCOST", 100000.0);
    detail->write("MARGIN", 99.0);
    detail->CALCPRICEBUTTON();
    EXPECT_EQ(messages.last().title, "BIG TICKET ITEM");
    detail->write("LASTCOST", 10.0);
    detail->write("MARGIN", 40.0);
    detail->CALCPRICEBUTTON();
    EXPECT_DOUBLE_EQ(detail->UNITPRICE1().toDouble(), 16.67);
    EXPECT_EQ(control<QLineEdit>(detail, "UNITPRICE1")->text(), "16.67");

    // On a 1024 x 768 screen, less the main window's frame and bars.
    window->resize(1000, 640);
    window->show();
    window->ODCINVENTORYTABS()->setCurrentIndex(1);
    for (int i = 0; i < window->ODCINVENTORYTABS()->count(); ++i) {
        const QTabBar *bar = window->ODCINVENTORYTABS()->tabBar();
        EXPECT_LE(QFontMetrics(bar->font()).horizontalAdvance(bar->tabText(i)),
                  bar->tabRect(i).width() - 4);
    }
    // Every text shows whole, every control lies on its page.
    for (ITEMPAGE *page : {static_cast<ITEMPAGE *>(detail),
                           static_cast<ITEMPAGE *>(testsupport::onlyChild<PRICINGTAB>(window))}) {
        // The page is brought to the front before it is measured, so that its controls have the
        // sizes they have on the screen.
        window->ODCINVENTORYTABS()->setCurrentWidget(page);
        SCOPED_TRACE(page->className().toStdString());
        // Only direct children are compared, because geometry() is given relative to the parent. A
        // control nested deeper would be measured against the wrong rectangle.
        for (QWidget *c : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(page->rect().contains(c->geometry())) << c->objectName().toStdString();
        for (QLabel *label : page->findChildren<QLabel *>())
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width())
                << label->objectName().toStdString();
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
            // The ampersand marks the shortcut letter and takes no room of its own, so it is
            // removed before the text is measured.
            QString text = button->text().remove('&');
            // Room beside the text: 20 pixels for the box of a check box and its gap, 4 for the
            // edges of another button.
            const int box = qobject_cast<QCheckBox *>(button) ? 20 : 4;
            for (const QString &line : text.split('\n'))
                EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(line) + box,
                          button->width())
                    << button->objectName().toStdString();
        }
        for (QLineEdit *edit : page->findChildren<QLineEdit *>())
            EXPECT_LE(QFontMetrics(edit->font()).horizontalAdvance(edit->text()), edit->width() - 6)
                << edit->objectName().toStdString();
    }
    window->grab().save(QDir::tempPath() + "/invwin_pricing.png");
    // Shown without running it as a modal dialog, so the test can go on and measure its labels.
    SETREORDERPOINTS reorder(window);
    reorder.show();
    for (QLabel *label : reorder.findChildren<QLabel *>()) {
        // A label that wraps is checked by the height it needs at its present width. Any other
        // label needs its one line to fit in both height and width.
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        const int wide =
            label->wordWrap() ? 0 : QFontMetrics(label->font()).horizontalAdvance(label->text());
        EXPECT_LE(needed, label->height()) << label->objectName().toStdString();
        EXPECT_LE(wide, label->width()) << label->objectName().toStdString();
    }
    EXPECT_LE(reorder.width(), 1000);
    reorder.grab().save(QDir::tempPath() + "/invwin_reorder.png");
    window->ODCINVENTORYTABS()->setCurrentIndex(1);
    window->grab().save(QDir::tempPath() + "/invwin_detail.png");
    window->ODCINVENTORYTABS()->setCurrentIndex(0);
    QTableView *grid = testsupport::onlyChild<BROWSETAB>(window)->BROWSER();
    // With the grid scrolled fully to the right, the FLAG column must still stand at the left
    // edge, just inside the grid's frame.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    EXPECT_EQ(
        testsupport::onlyChild<BROWSETAB>(window)->findChild<QTableView *>("FROZENCOLUMN")->x(),
        grid->frameWidth());
    window->grab().save(QDir::tempPath() + "/invwin_browse.png");
}

} // namespace

// The print and add commands open the label, barcode and new-item dialogs
// over the window's own table; the price tags ask the flagged-items reminder
// first and open nothing on No.
TEST_F(InventoryWindowTest, PrintAndAddCommandsOpenTheirDialogsOverTheWindowsTable)
{
    open();
    DBSERVER *seen = nullptr;
    QStringList opened;
    auto labels = testsupport::ScopedWindow::with<TableWindowArgs>(
        "INVLABELOPTIONS", [&](QWidget *, const TableWindowArgs &args) -> QWidget * {
            opened << "INVLABELOPTIONS";
            seen = args.table;
            return nullptr;
        });
    auto barcode = testsupport::ScopedWindow::with<TableWindowArgs>(
        "ONEBCLABEL", [&](QWidget *, const TableWindowArgs &args) -> QWidget * {
            opened << "ONEBCLABEL";
            seen = args.table;
            return nullptr;
        });
    auto newItem = testsupport::ScopedWindow::with<ItemTableArgs>(
        "NEWITEMENTRY", [&](QWidget *, const ItemTableArgs &args) -> QWidget * {
            opened << "NEWITEMENTRY";
            seen = args.table;
            // Left behind on purpose, so that the last check can tell whether the add command
            // clears the text after the dialog.
            DialogText = QStringLiteral("left by the dialog");
            return nullptr;
        });

    messages.answer(MessageReply::No);
    window->menuCommand("PRICETAGS")->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messages.last().title, "REMINDER");

    // The price tags leave the window in its saved order (the one a caption
    // click chose is dropped), on the item it was on.
    testsupport::onlyChild<BROWSETAB>(window)->CAPTIONCLICK(QStringLiteral("plu"));
    // The last item by code is put in place while the order is by code. The record number noted
    // here must still be current after the order has gone back to the item name.
    window->OINVENTORY()->GoBottom();
    const quint32 noted = window->OINVENTORY()->RecNo();
    messages.answer(MessageReply::Yes);
    window->menuCommand("PRICETAGS")->trigger();
    EXPECT_EQ(window->OINVENTORY()->OrderKey().toUpper().toStdString(), "UPPER(PROD)");
    EXPECT_EQ(window->OINVENTORY()->RecNo(), noted);
    window->menuCommand("ONEBARCODE")->trigger();
    window->menuCommand("EDITADDITEM")->trigger();
    EXPECT_EQ(opened, (QStringList{"INVLABELOPTIONS", "ONEBCLABEL", "NEWITEMENTRY"}));
    EXPECT_EQ(seen, window->OINVENTORY());
    EXPECT_TRUE(DialogText.isEmpty()) << "the add command empties the exchange values again";
}

// The department list the CSV import ends with: each department an item uses
// and DEPT.DBF lacks is added once, in capitals, and the window's list is
// reloaded from the table.
TEST_F(InventoryWindowTest, TheDepartmentListAddsTheItemsMissingDepartmentsOnce)
{
    const QString path = tablePath(StoreTable::Departments);
    // The department table is built anew with a single entry, so the list expected at the end
    // depends on nothing else.
    QFile::remove(path);
    MKDBF(QStringLiteral("DEPT"), path);
    {
        DBSERVER t(path, true, false);
        t.Append();
        // Written in small letters while the items use GARDEN. The comparison has to ignore case,
        // otherwise GARDEN would be added as a second entry.
        t.FieldPut(QStringLiteral("DEPT"), QStringLiteral("garden"));
        t.Commit();
    }
    open();
    window->GETDEPTLIST();
    // The second call finds every department in place and must add nothing.
    window->GETDEPTLIST();
    QStringList stored;
    DBSERVER t(path, true, true);
    for (t.GoTop(); !t.EOF_(); t.Skip(1))
        stored << t.FieldGet(QStringLiteral("DEPT")).toString().trimmed();
    EXPECT_EQ(stored, (QStringList{"garden", "STORAGE", "TOOLS"}));
    // Listed as wide as the field.
    const QString storage = QStringLiteral("STORAGE").leftJustified(15);
    const QString tools = QStringLiteral("TOOLS").leftJustified(15);
    EXPECT_TRUE(window->ADEPTLIST.contains(storage));
    EXPECT_TRUE(window->ADEPTLIST.contains(tools));
    // The Detail page's drop-down offers them too.
    auto *box =
        testsupport::onlyChild<STOCKTAB>(window)->findChild<QComboBox *>(QStringLiteral("DEPT"));
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->findText(tools), 0);
    EXPECT_GE(box->findText(storage), 0);
}
