// The inventory browser over a real inventory: the order it opens in, the
// columns it takes from the stored layout, the caption-click sort, the rows
// it reads, and the commands it carries out or hands to the inventory
// window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "common/clock.h"
#include "common/globals.h"
#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "inventory/inventorybrowser.h"
#include "support/grid_columns.h"
#include "support/manual_clock.h"
#include "support/named_child.h"
#include "support/record_bytes.h"
#include "support/scoped_window.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "support/walked_records.h"
#include "tables/inventoryserver.h"
#include "tables/reindex.h"

namespace
{

// One row of test data. The values are spread so that the five sort orders start on different
// items and upper and lower case are mixed; changing a value or adding a row shifts the first
// items and row counts the cases expect.
struct Item {
    const char *prod;
    const char *plu;
    const char *dept;
    const char *supplier;
    double ytd;
};

// In record order.
const Item Items[] = {
    {"Trowel", "T100", "Garden", "Zeta", 5},       // 1
    {"apple crate", "A200", "Storage", "Acme", 9}, // 2
    {"Mallet", "M300", "Tools", "Bolt", 1},        // 3
    {"hose reel", "H400", "Garden", "Acme", 7},    // 4
};

// A stand-in for the inventory window: it records the commands it is given
// and adds an item on EDITADDITEM, as the real one does.
class FakeInventoryWindow : public QObject
{
    Q_OBJECT
  public:
    // The table is borrowed, not owned: it is the same object the browser works on, so an item
    // added here reaches the grid through it.
    explicit FakeInventoryWindow(DBSERVER *t) : table(t) {}
    QStringList calls;
    DBSERVER *table;
  public slots:
    // The browser holds this object only as a QObject, so the commands arrive by slot name;
    // renaming one or moving it out of the slots section breaks the command that calls it.
    void EDITADDITEM()
    {
        calls << QStringLiteral("EDITADDITEM");
        // The field writes go to the current record, so the append has to come first; the commit
        // and unlock then finish the new item.
        table->Append();
        table->FieldPut(QStringLiteral("PROD"), QStringLiteral("Zinnia seeds"));
        table->FieldPut(QStringLiteral("PLU"), QStringLiteral("Z999"));
        table->Commit();
        table->Unlock();
    }
    void EDITFIND() { calls << QStringLiteral("EDITFIND"); }
    void EDITCLONE() { calls << QStringLiteral("EDITCLONE"); }
    void EDITDELETE() { calls << QStringLiteral("EDITDELETE"); }
};

// Gives each case a fresh station with the four items in its inventory file, and one
// INVENTORYSERVER that the test and the browser share. Comparing code(), read from the table, with
// gridCode(), read from the grid, shows whether the two stay on the same item.
class InventoryBrowserTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Settings kept in INI format go to a temporary directory, so a case neither reads nor
        // alters the user's own. The path affects only QSettings objects made after this call, so
        // it comes before any window is opened.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry.path());
        // The inventory window opens the browser by its class name; the
        // tools it opens are registered by the cases that use them.
        registerInventoryBrowser();
        addItems(Items);
    }
    void TearDown() override
    {
        // The browser uses the server through a plain pointer and has to go first. When a case has
        // already closed it, the QPointer is null and the delete does nothing.
        delete browser.data();
        inventory.reset();
    }
    // Appends the whole list copies times, after the records already in the file. It works through
    // a table object of its own, closed again at the end, so it can run before the shared server
    // exists.
    template <typename List> void addItems(const List &items, int copies = 1)
    {
        DBSERVER t(ActiveInventoryFile, false);
        // ASSERT leaves only this function, not the test that called it; a failure is recorded,
        // but the caller carries on.
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        for (int n = 0; n < copies; ++n)
            for (const Item &i : items) {
                t.Append();
                t.FieldPut(QStringLiteral("PROD"), QString::fromLatin1(i.prod));
                t.FieldPut(QStringLiteral("PLU"), QString::fromLatin1(i.plu));
                t.FieldPut(QStringLiteral("DEPT"), QString::fromLatin1(i.dept));
                t.FieldPut(QStringLiteral("SUPPLIER"), QString::fromLatin1(i.supplier));
                t.FieldPut(QStringLiteral("YTDTOTAL"), i.ytd);
            }
        t.Commit();
        // The indexes are rebuilt once, after the last append and while the table is still open,
        // so that the sort orders list the new rows.
        INVENTORYREINDEX(t, ActiveInventoryFile);
        t.Close();
    }
    // Makes the window without a parent, so the fixture or the window's own CLOSE has to delete
    // it. A case that opens twice must delete the first window before the second call, because the
    // pointer is overwritten.
    BIGBROWSERWIN *open(QObject *invWin = nullptr)
    {
        // A server the case made beforehand is kept. Cases rely on this to attach a counter or a
        // command receiver to the table before the browser touches it.
        if (!inventory)
            inventory = std::make_unique<INVENTORYSERVER>();
        browser = new BIGBROWSERWIN(nullptr, {}, inventory.get(), invWin);
        return browser;
    }
    // The model the grid shows.
    GridModel *gridModel() const
    {
        return qobject_cast<GridModel *>(browser->ODCBIGBBROWSER()->model());
    }
    // The field comes back padded to its stored width, hence the trim.
    QString code() const { return inventory->FieldGet(QStringLiteral("PLU")).toString().trimmed(); }
    // Takes the row from the grid's current cell but the column from the PLU field, so it works
    // whichever column is current and wherever the layout puts the code.
    QString gridCode() const
    {
        const QModelIndex current = browser->ODCBIGBBROWSER()->currentIndex();
        const int plu = columnOf(QStringLiteral("plu"));
        return gridModel()->index(current.row(), plu).data().toString();
    }
    int columnOf(const QString &field) const
    {
        return testsupport::gridColumnOf(browser->ODCBIGBBROWSER(), field);
    }

    // Declared first and therefore destroyed last, after the server that has its files open.
    TestStation station{"tolvane_invbrowser"};
    QTemporaryDir registry;
    ScriptedMessages messages;
    std::unique_ptr<INVENTORYSERVER> inventory;
    // Becomes null by itself when the window is deleted, which lets a case check that CLOSE really
    // got rid of it.
    QPointer<BIGBROWSERWIN> browser;
};

// Builds a stored layout: rows of field, width and caption, each ended by a bar. The first row for
// "supplier" is "supplier,60,My LAST SUPPLIER|". firstField replaces only the field name of that
// row, not its caption, so an unknown name gives a layout with the right row count and one bad
// field.
QString layoutText(int rows, const QString &firstField = QStringLiteral("plu"))
{
    QStringList parts;
    const auto defaults = defaultBrowserColumns();
    // The default columns are taken from last to first, and the remainder lets rows exceed their
    // number: with 19 defaults, row 18 takes the first column and row 19 starts again at the last.
    for (int i = 0; i < rows; ++i) {
        // Reversed, with captions and widths of the user's own.
        const BrowserColumn &c = defaults[(defaults.size() - 1 - i % defaults.size())];
        const QString field = i == 0 ? firstField : c.field;
        parts << field + QStringLiteral(",") + QString::number(60 + i) + QStringLiteral(",My ") +
                     c.caption;
    }
    return parts.join(QLatin1Char('|')) + QLatin1Char('|');
}

// The 18- and 20-row layouts name real fields, so their count alone rules them out; the "colour"
// layout has the right count and falls on its field name. A refused layout is dropped whole:
// captions, order and widths are the defaults.
TEST_F(InventoryBrowserTest, TakesTheStoredLayoutOnlyWhenItHoldsNineteenUsableRows)
{
    const struct {
        const char *what;
        QString layout; // empty: none stored
        bool stored;    // the stored layout is used
    } cases[] = {
        {"none", {}, false},
        {"18 rows", layoutText(18, QStringLiteral("supplier")), false},
        {"20 rows", layoutText(20, QStringLiteral("supplier")), false},
        {"19 rows", layoutText(19, QStringLiteral("supplier")), true},
        {"19 rows naming no field", layoutText(19, QStringLiteral("colour")), false},
    };
    for (const auto &c : cases) {
        // Written before the window is made, since the layout is taken up at opening.
        writeGridLayout(QStringLiteral("TV30 DataColumn properties"), QStringLiteral("INVWIN"),
                        c.layout);
        open();
        const QTableView *grid = browser->ODCBIGBBROWSER();
        const auto *model = gridModel();
        QStringList captions;
        for (int i = 0; i < model->columnCount(); ++i)
            captions << model->headerData(i, Qt::Horizontal).toString();
        const int flag = columnOf(QStringLiteral("prtflag"));
        ASSERT_GE(flag, 0) << c.what;
        // The flag column stays 55 wide in either case, although the stored layout gives it 78 (60
        // + 18).
        EXPECT_EQ(grid->columnWidth(flag), 55) << c.what;
        if (c.stored) {
            EXPECT_EQ(captions.first(), QStringLiteral("My LAST SUPPLIER")) << c.what;
            EXPECT_EQ(captions.last(), QStringLiteral("My FLAG")) << c.what;
            EXPECT_EQ(grid->columnWidth(0), 60) << c.what;
            // Reversing the defaults moves the flag from column 0 to the last of the nineteen,
            // column 18.
            EXPECT_EQ(flag, 18) << c.what;
        } else {
            EXPECT_EQ(captions.size(), 19) << c.what;
            EXPECT_EQ(captions.mid(0, 4),
                      (QStringList{"FLAG", "DESCRIPTION", "CODE", "DEPARTMENT"}))
                << c.what;
            EXPECT_EQ(captions.last(), QStringLiteral("LAST SUPPLIER")) << c.what;
            EXPECT_EQ(grid->columnWidth(1), 200) << c.what;
        }
        // The next round needs a new window to read the next layout; the shared server stays open
        // across the rounds.
        delete browser.data();
    }
}

TEST_F(InventoryBrowserTest, OpensInTheTablesOrderAndMovesTheSharedTable)
{
    open();
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Inventory Browser"));
    // Order 1 is by name without regard to case: apple crate, hose reel, Mallet, Trowel. Record
    // order would begin with T100, and a case-sensitive sort would put Mallet first.
    EXPECT_EQ(inventory->OrderNumber(), 1);
    const auto *model = gridModel();
    const int plu = columnOf(QStringLiteral("plu"));
    QStringList codes;
    for (int r = 0; r < model->rowCount(); ++r)
        codes << model->index(r, plu).data().toString();
    EXPECT_EQ(codes, (QStringList{"A200", "H400", "M300", "T100"}));
    EXPECT_EQ(gridCode(), QStringLiteral("A200"));

    // Moving in the grid moves the inventory window's record, and the other
    // way round; closing leaves the table open where the browser left it.
    browser->ODCBIGBBROWSER()->setCurrentIndex(model->index(2, plu));
    EXPECT_EQ(code(), QStringLiteral("M300"));
    browser->GOBOTTOM();
    EXPECT_EQ(code(), QStringLiteral("T100"));
    EXPECT_EQ(gridCode(), QStringLiteral("T100"));
    browser->GOTOP();
    EXPECT_EQ(gridCode(), QStringLiteral("A200"));
    inventory->GoTo(3);
    EXPECT_EQ(gridCode(), QStringLiteral("M300"));
    browser->CLOSE();
    // CLOSE deletes the window by a deferred delete, and no event loop runs here to carry it out,
    // so the pending deletes are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browser.isNull());
    EXPECT_TRUE(inventory->Used());
    EXPECT_EQ(code(), QStringLiteral("M300"));
}

TEST_F(InventoryBrowserTest, ReadsOnlyTheRowsItShows)
{
    addItems(Items, 200); // 804 items in all
    // Made here rather than in open(), so that the counter is attached before the browser reads
    // its first row.
    inventory = std::make_unique<INVENTORYSERVER>();
    testsupport::WalkedRecords walked(*inventory);
    open();
    auto *model = gridModel();
    // Guards the next check: a counter that saw nothing would also be below the record count.
    EXPECT_GT(walked.count(), 0);
    EXPECT_LT(walked.count(), int(inventory->RecCount()));
    // The end of the order is placed from the last record, with the right
    // record on the last row, without reading the order on to it.
    walked.clear();
    browser->GOBOTTOM();
    EXPECT_LT(walked.count(), int(inventory->RecCount()));
    EXPECT_EQ(model->rowCount(), int(inventory->RecCount()));
    EXPECT_EQ(gridCode(), QStringLiteral("T100"));
    // The list now holds 201 items coded T100, so the code alone can't tell whether the last row
    // is the right one; the record numbers can.
    EXPECT_EQ(model->recordAt(model->rowCount() - 1), inventory->RecNo());
}

TEST_F(InventoryBrowserTest, ACaptionClickSortsByTheFiveOrdersOnly)
{
    open();
    // The first items follow from the data: the lowest YTD total is M300's 1, and Acme's first is
    // A200. Garden holds T100 (record 1) and H400 (record 4), yet H400 has to lead, so record
    // order does not settle that tie.
    const struct {
        const char *field;
        int order; // 0: refused
        const char *first;
    } cases[] = {
        {"supplier", 4, "A200"}, {"onhand", 0, nullptr}, {"plu", 2, "A200"},
        {"ytdtotal", 5, "M300"}, {"dept", 3, "H400"},    {"lastcost", 0, nullptr},
        {"prod", 1, "A200"},
    };
    for (const auto &c : cases) {
        messages.clear();
        // T100 comes first in none of the five orders, so starting there makes an accepted click
        // show as a move to another item and a refused one as no move.
        inventory->GoTo(1);
        const int before = inventory->OrderNumber();
        browser->CAPTIONCLICK(QString::fromLatin1(c.field));
        if (c.order == 0) {
            EXPECT_EQ(inventory->OrderNumber(), before) << c.field;
            EXPECT_EQ(code(), QStringLiteral("T100")) << c.field;
            ASSERT_EQ(messages.boxes().size(), 1u) << c.field;
            EXPECT_EQ(messages.last().title, QStringLiteral("SORRY..."));
            EXPECT_EQ(messages.last().text,
                      QStringLiteral("That column is not available for sorting."));
        } else {
            EXPECT_TRUE(messages.boxes().empty()) << c.field;
            EXPECT_EQ(inventory->OrderNumber(), c.order) << c.field;
            EXPECT_EQ(code(), QString::fromLatin1(c.first)) << c.field;
            EXPECT_EQ(gridCode(), QString::fromLatin1(c.first)) << c.field;
        }
    }
    // The header's clicks reach it.
    browser->ODCBIGBBROWSER()->horizontalHeader()->sectionClicked(
        columnOf(QStringLiteral("supplier")));
    // The loop ended on "prod", order 1, so order 4 can only come from the header's signal.
    EXPECT_EQ(inventory->OrderNumber(), 4);
}

TEST_F(InventoryBrowserTest, ItemCommandsGoToTheInventoryWindowAndTheGridFollows)
{
    inventory = std::make_unique<INVENTORYSERVER>();
    FakeInventoryWindow invWin(inventory.get());
    open(&invWin);
    // Two commands go through their menu actions and two through direct calls; the list of calls
    // checks that they arrive once and in this order.
    browser->command(17072)->trigger(); // Find Item
    browser->EDITCLONE();
    browser->EDITDELETE();
    browser->command(17071)->trigger(); // Add Item: a new item the grid shows
    EXPECT_EQ(invWin.calls, (QStringList{"EDITFIND", "EDITCLONE", "EDITDELETE", "EDITADDITEM"}));
    EXPECT_EQ(gridModel()->rowCount(), 5);
    // The added item becomes current in the table, and the grid has to have taken in the fifth row
    // to stand on it.
    EXPECT_EQ(gridCode(), QStringLiteral("Z999"));
}

TEST_F(InventoryBrowserTest, ToolDialogsWorkOnTheTableAndTheGridIsReadAgain)
{
    // Returning null from the makers means no dialog appears; what matters is what the browser
    // does afterwards. The registrations last as long as the variables holding them, so these must
    // stay in scope until the last command.
    open();
    QStringList seen;
    // Each stand-in does the dialog's work while it is being made.
    auto sort = testsupport::ScopedWindow::with<TableWindowArgs>(
        "SORTDIALOG", [&](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            EXPECT_EQ(owner, browser.data());
            EXPECT_EQ(args.table, inventory.get());
            // The choice is handed back through this global; the browser then has to put the table
            // in that order, here by department, which starts at H400.
            InventorySortOrder = 3;
            return nullptr;
        });
    auto flags = testsupport::ScopedWindow::with<TableWindowArgs>(
        "INVENTORYFLAGS", [&](QWidget *, const TableWindowArgs &args) -> QWidget * {
            // The dialog walks the table and may leave it anywhere.
            DBSERVER *t = args.table;
            // The walk ends past the last record. The case then expects M300 again, so the browser
            // has to go back to the item it was on before the dialog.
            for (t->GoTop(); !t->EOF_(); t->Skip(1)) {
                t->RLock();
                t->FieldPut(QStringLiteral("PRTFLAG"), true);
                t->Commit();
                t->Unlock();
            }
            return nullptr;
        });
    auto shipment = testsupport::ScopedWindow::with<ShipmentWindowArgs>(
        "MANUALSHIPMENT", [&](QWidget *, const ShipmentWindowArgs &args) -> QWidget * {
            seen << args.code;
            return nullptr;
        });
    browser->VIEWSORT();
    EXPECT_EQ(inventory->OrderNumber(), 3);
    EXPECT_EQ(gridCode(), QStringLiteral("H400"));

    inventory->GoTo(3);
    browser->FLAGINVENTORY();
    EXPECT_EQ(code(), QStringLiteral("M300"));
    EXPECT_EQ(gridCode(), QStringLiteral("M300"));
    // Row 0 is H400 in department order, not the current M300, so this shows that the grid was
    // read again beyond its current row.
    const int flag =
        gridModel()->index(0, columnOf(QStringLiteral("prtflag"))).data(Qt::CheckStateRole).toInt();
    EXPECT_EQ(flag, int(Qt::Checked));

    browser->INVENTORYSHIPMENT();
    EXPECT_EQ(seen, QStringList{QStringLiteral("M300")});
}

// A tool whose dialog is not built yet says so once and leaves the table
// where it was.
TEST_F(InventoryBrowserTest, AToolWithoutItsDialogSaysSo)
{
    open();
    inventory->GoTo(3);
    // Hides the fixture's member of the same name, so the count starts from zero once the window
    // is open. SORTDIALOG is not registered in this case, which is what brings up the message.
    ScriptedMessages messages;
    browser->VIEWSORT();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("NOT AVAILABLE"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("The Sort window is not available in this version yet."));
    EXPECT_EQ(inventory->RecNo(), 3u);
}

// The browser shows the flag and writes nothing: neither a click on its
// check mark nor Space changes the item.
TEST_F(InventoryBrowserTest, AClickOrSpaceOnTheFlagWritesNothing)
{
    open();
    showActive(browser);
    QTableView *grid = browser->ODCBIGBBROWSER();
    const QModelIndex flag = gridModel()->index(0, columnOf(QStringLiteral("prtflag")));
    // The file's bytes are compared as well as the grid, because a write could reach the file
    // without showing in the cell.
    const QList<QByteArray> before = recordBytes(ActiveInventoryFile);
    ASSERT_EQ(flag.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // Space acts on the current cell, so the flag has to be current for the key press to test
    // anything.
    grid->setCurrentIndex(flag);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(flag.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked)) << "Space";
    EXPECT_EQ(recordBytes(ActiveInventoryFile), before) << "Space";
    // Where the check mark is drawn in the cell.
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.rect = grid->visualRect(flag);
    // Without this feature the style has no check mark to place, and the click below would miss
    // it.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid);
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the grid
    // itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(flag.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked)) << "a click";
    EXPECT_EQ(recordBytes(ActiveInventoryFile), before) << "a click";
}

TEST_F(InventoryBrowserTest, ToolbarButtonsShowPicturesWithTheirCaptions)
{
    open();
    QToolBar *toolBar = testsupport::namedChild<QToolBar>(browser, "Toolbar");
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    int buttons = 0;
    for (QAction *action : toolBar->actions()) {
        // Separators are actions too, but have no picture or tip and don't count towards the
        // twelve.
        if (action->isSeparator())
            continue;
        ++buttons;
        SCOPED_TRACE(action->text().toStdString());
        EXPECT_FALSE(action->icon().pixmap(16, 16).isNull());
        EXPECT_FALSE(action->toolTip().isEmpty());
    }
    EXPECT_EQ(buttons, 12);
}

// Opened from the inventory window, the browser is big enough for its grid
// to show the items, not only its captions.
TEST_F(InventoryBrowserTest, OpensLargeEnoughToShowTheItems)
{
    inventory = std::make_unique<INVENTORYSERVER>();
    QWidget inventoryWindow;
    browser = FULLBROWSE(&inventoryWindow, inventory.get());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    QTableView *grid = browser->ODCBIGBBROWSER();
    const int last = grid->model()->rowCount() - 1;
    // Four items give last row 3; asserted first because the position and height below mean
    // nothing for a row that isn't there.
    ASSERT_EQ(last, 3);
    // The lower edge of the last row must lie within the viewport, so the four items show without
    // scrolling.
    EXPECT_LE(grid->rowViewportPosition(last) + grid->rowHeight(last), grid->viewport()->height());
    EXPECT_EQ(grid->size(), browser->centralWidget()->size());
}

// The inventory window opens the browser by its class name, handing it its
// table object and itself.
TEST_F(InventoryBrowserTest, TheInventoryWindowOpensTheBrowserByItsClassName)
{
    inventory = std::make_unique<INVENTORYSERVER>();
    QWidget inventoryWindow;
    BrowserWindowArgs seen;
    int made = 0;
    // Takes the place of the normal registration, notes what it is given, and still makes a real
    // browser from it, so the visibility check below is about the actual window.
    auto registered = testsupport::ScopedWindow::with<BrowserWindowArgs>(
        "BIGBROWSERWIN", [&](QWidget *owner, const BrowserWindowArgs &args) -> QWidget * {
            seen = args;
            ++made;
            return new BIGBROWSERWIN(owner, {}, args.table, args.inventoryWindow);
        });
    browser = FULLBROWSE(&inventoryWindow, inventory.get());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(seen.table, inventory.get());
    EXPECT_EQ(seen.inventoryWindow, &inventoryWindow);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
}

// Opened from an inventory window inside the main window, the browser opens
// over the main window's working area, not at the screen's corner.
TEST_F(InventoryBrowserTest, OpensOverTheMainWindowsWorkingArea)
{
    inventory = std::make_unique<INVENTORYSERVER>();
    QMainWindow shell;
    auto *area = new QWidget(&shell);
    shell.setCentralWidget(area);
    // Placed away from the screen's origin, so that a browser opened at the corner would not pass
    // by coincidence.
    shell.setGeometry(40, 30, 700, 520);
    shell.show();
    auto *inventoryWindow = new QWidget(area);
    browser = FULLBROWSE(inventoryWindow, inventory.get());
    ASSERT_NE(browser, nullptr);
    // The browser is a window of its own with a position in screen coordinates, so the area's
    // corner is converted to them first.
    EXPECT_EQ(browser->pos(), area->mapToGlobal(QPoint(0, 0)));
    EXPECT_TRUE(shell.geometry().contains(browser->pos()));
}

TEST_F(InventoryBrowserTest, TheGridFillsTheWindowLessItsMargins)
{
    open();
    browser->resize(800, 600);
    QWidget *canvas = browser->ODCBIGBBROWSER()->parentWidget();
    // The canvas is sized by hand so that the expected grid sizes follow from 700 by 500, whatever
    // layout the window's resize gave it.
    canvas->resize(700, 500);
    browser->RESETBROWSERSIZE();
    EXPECT_EQ(browser->ODCBIGBBROWSER()->size(), canvas->size());
    browser->NSCREENFONTSIZE = 192; // a screen of twice the standard density
    browser->RIGHTMARGIN(10);
    browser->TOPMARGIN(5);
    browser->BOTTOMMARGIN(5);
    // Margins are set in standard-density units and read back in pixels: 10 * 192 / 96 = 20.
    EXPECT_EQ(browser->RIGHTMARGIN(), 20);
    browser->RESETBROWSERSIZE();
    // Width is 700 - 20 = 680; the top and bottom margins come to 10 pixels each, so height is 500
    // - 20 = 480.
    EXPECT_EQ(browser->ODCBIGBBROWSER()->size(), QSize(680, 480));
    browser->MINWIDTH(400);
    browser->RESETBROWSERSIZE();
    // The minimum width scales too, 400 to 800, and wins over the 680 that would fit, so the grid
    // becomes wider than its canvas.
    EXPECT_EQ(browser->ODCBIGBBROWSER()->width(), 800);
}

} // namespace

#include "test_inventorybrowser.moc"
