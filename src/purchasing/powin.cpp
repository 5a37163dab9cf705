// The purchase-order window: frame, opening and closing, putting another
// order into it, the views, the order total and the command table of its
// menu and toolbar.
#include "purchasing/powin.h"
#include "platform/paths.h"

#include "common/busypointer.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "controls/commands.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "controls/menupath.h"
#include "controls/myopendialog.h"
#include "controls/tablewindow.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "purchasing/pobrowse.h"
#include "purchasing/pomatrix.h"
#include "purchasing/poorder.h"
#include "tables/counters.h"
#include "tables/documents.h"
#include "tables/inventoryserver.h"
#include "tables/locks.h"
#include "tables/reindex.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

bool fileExists(const QString &path)
{
    return !platform::findFile(path).isEmpty();
}

using MenuEntry = controls::MenuTableEntry;
// This one table stands for the window's menu resource ("POMENU") and its
// key table ("POMENU_Accelerator"); an entry's key text follows its caption
// after a tab when the menu is built.
const MenuEntry Menu[] = {
    {"&File", "&New", nullptr, {}, "PONEW", false, nullptr},
    {"&File", "&Open...", nullptr, {}, "POOPEN", false, nullptr},
    {"&File", "&Delete Old Orders", nullptr, {}, "PODELETE", true, nullptr},
    {"&File",
     "Post O&rder",
     nullptr,
     {},
     "POPOST",
     false,
     "Update the inventory on-order quantities"},
    {"&File", "Post &Shipment", nullptr, {}, "POSHIPMENT", true, "Receive shipment based on PO"},
    {"&File", "&Print", nullptr, {}, "POPRINT", false, "Print this purchase order"},
    {"&File", "Prin&t Setup", nullptr, {}, "FILEPRINTERSETUP", true, "Set printer options"},
    {"&File", "E&xit", "F12", Qt::Key_F12, "POCLOSE", false, nullptr},
    {"&Edit", "&Add Item", "CTRL+Insert", Qt::CTRL | Qt::Key_Insert, "POADDITEM", false, nullptr},
    {"&Edit", "&Delete Item", "CTRL+Delete", Qt::CTRL | Qt::Key_Delete, "PODELETEITEM", false,
     nullptr},
    {"&Edit",
     "Delete &Flagged Items",
     nullptr,
     {},
     "PODELETEMARKED",
     true,
     "Delete all flagged items from the PO (be careful)"},
    {"&Edit", "&PO Header Text", nullptr, {}, "POHEADERTEXT", true, nullptr},
    {"&Edit", "&Find Item", "F3", Qt::Key_F3, "POFIND", false, nullptr},
    {"&Edit|&Go To...", "&Top", "CTRL+Home", Qt::CTRL | Qt::Key_Home, "POGOTOP", false,
     "Move to the first item"},
    {"&Edit|&Go To...", "&Bottom", "CTRL+End", Qt::CTRL | Qt::Key_End, "POGOBOTTOM", false,
     "Move to the last item"},
    {"&View",
     "View &All Items",
     nullptr,
     {},
     "POVIEWALL",
     false,
     "See all the items in the purchase order"},
    {"&View",
     "View &Flagged Items",
     nullptr,
     {},
     "POVIEWMARKED",
     false,
     "See only the flagged items in the purchase order"},
    {"&View", "&Sort", nullptr, {}, "POSORT", true, nullptr},
    {"&View", "&Open In MS-Excel", nullptr, {}, "GETEXCEL", false, nullptr},
    {"&View", "&Get Info", nullptr, {}, "VIEWGETINFO", false, nullptr},
    {"&Tools", "&Set Flags", nullptr, {}, "FLAGINVENTORY", false, nullptr},
    {"&Tools",
     "&Recalculate Order Costs",
     nullptr,
     {},
     "POTOTAL",
     false,
     "Recalculate the order cost column after making changes",
     "POTotal"},
    {"&Tools", "&Export", nullptr, {}, "POEXPORT", false, nullptr},
    {"&Tools", "&QuickBooks", nullptr, {}, "BILLPAYMENT", false, nullptr},
    {"&Help", "&Help", "ALT+F1", Qt::ALT | Qt::Key_F1, "HB_ORDERBROWSER", false, nullptr},
    {"&Help", "&User Guide (PDF)", nullptr, {}, "ONLINEMANUAL", false, nullptr},
};

using ToolEntry = controls::ToolTableEntry;
const ToolEntry Tools[] = {
    {"Close", nullptr, "POCLOSE", QStyle::SP_DialogCloseButton},
    {"Open", "Get an existing purchase order", "POOPEN", QStyle::SP_DialogOpenButton, true},
    {"New", "Create a new purchase order", "PONEW", QStyle::SP_FileIcon, true},
    {"Print", "Print this order", "POPRINT", QStyle::SP_FileDialogDetailedView, true},
    {"Add", "Add an item to this PO from the inventory", "POADDITEM",
     QStyle::SP_FileDialogNewFolder, true},
    {"Del", "Delete this item from the purchase order", "PODELETEITEM", QStyle::SP_TrashIcon, true},
    {"Find", "Find an item", "POFIND", QStyle::SP_FileDialogContentsView, true},
    {"Sort", "Sort the items on tis order", "POSORT", QStyle::SP_FileDialogInfoView, true},
    {"Flags", "Select items for a process", "FLAGINVENTORY", QStyle::SP_DialogApplyButton, true},
    {"Total", "Recalculate the order cost", "POTOTAL", QStyle::SP_BrowserReload, true},
    {"Text", "Edit the standard PO header text", "POHEADERTEXT", QStyle::SP_FileDialogListView,
     true},
    {"Help", "Help", "HB_ORDERBROWSER", QStyle::SP_DialogHelpButton, true},
};

} // namespace

// Takes ownership of the order table by making it a child of the window, then builds everything
// through open(). A constructor returns no result, so the outcome is kept in opened_, which the
// creator must read before using the window. WA_DeleteOnClose means that closing the window also
// destroys it, and its child tables with it.
POWIN::POWIN(QWidget *owner, DBSERVER *order, const QString &path)
    : QMainWindow(owner, Qt::Widget), order_(order)
{
    setObjectName(QStringLiteral("POWIN"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (order)
        order->setParent(this);
    opened_ = open(path);
}

// Covers a window destroyed without a close event. The pages and tables are children, which Qt
// deletes only after this body has run, so CLOSE can still use them here. After a normal close or
// a failed open closed_ is already true and nothing is done twice.
POWIN::~POWIN()
{
    if (!closed_)
        CLOSE();
}

// Builds the pages first, without a table, then checks and attaches the tables, and only then
// binds the pages to the order. Each check that fails leaves through the `fail` lambda, so a false
// result means that both tables are gone and no page still points at them.
bool POWIN::open(const QString &path)
{
    tabs_ =
        controls::buildTabbedFrame(this, QStringLiteral("POWINCLASS"), QStringLiteral("POWINCLASS"),
                                   QStringLiteral("POTABS"), QMargins(2, 1, 2, 1));

    browse_ = new POBROWSETAB(tabs_, nullptr);
    detail_ = new POORDERTAB(tabs_);
    matrix_ = new POMATRIXTAB(tabs_);
    // The pages keep their controls where the resource puts them: on a
    // screen too small for them they scroll rather than clip.
    auto scrolling = [this](QWidget *page) {
        auto *area = new QScrollArea(tabs_);
        // The tab widget holds the scroll area, not the page, so the area takes over the page's
        // object name. Without it selectPage would not find Detail or Matrix.
        area->setObjectName(page->objectName());
        area->setFrameShape(QFrame::NoFrame);
        // A resizable scroll area stretches its page to the space there is, but not below the
        // page's minimum size. Fixing the minimum at the designed size is what makes the scroll
        // bars appear on a small screen.
        page->setMinimumSize(page->size());
        area->setWidget(page);
        area->setWidgetResizable(true);
        return area;
    };
    tabs_->addTab(browse_, QStringLiteral("Browse"));
    tabs_->addTab(scrolling(detail_), QStringLiteral("Detail"));
    tabs_->addTab(scrolling(matrix_), QStringLiteral("Matrix"));
    tabs_->setCurrentIndex(0);

    BusyPointer busy;
    LSPLITSCREEN = false;
    buildMenu();
    // Must follow buildMenu: the toolbar is built from the actions that buildMenu stores in
    // commands_.
    buildToolBar();
    setWindowTitle(QStringLiteral("PURCHASE ORDER ") + path);
    LCOLUMNSAVE = true;
    SupplierList = GETSUPPLIERLIST();

    // Undoes a half-finished opening. The pages let go of the order before it is closed and
    // deleted; the QPointer order_ then turns null by itself, while the plain pointer inventory_
    // has to be cleared by hand. Setting closed_ keeps the destructor from running CLOSE, so a
    // failed opening writes neither "Last File" nor a grid layout.
    auto fail = [&] {
        busy.done();
        MSG(QStringLiteral("Unable to open the purchase order window due to file or network "
                           "error."),
            QStringLiteral("SYSTEMS ERROR"));
        releasePages();
        if (order_) {
            order_->Close();
            delete order_.data();
        }
        delete inventory_;
        inventory_ = nullptr;
        closed_ = true;
        return false;
    };
    // A table counts as an order only when its first field is ORDQTY. The tests run left to right,
    // so the field name is asked only of a table that exists and is open.
    if (!order_ || !order_->Used() || order_->FieldName(1) != QLatin1String("ORDQTY"))
        return fail();
    inventory_ = new INVENTORYSERVER(ActiveInventoryFile, true, false);
    inventory_->setParent(this);
    if (!inventory_->Used())
        return fail();
    if (!attachIndex(path, false))
        return fail();
    CPONUMBER = EXTRACTFILENAME(path);
    // Cuts the last four characters whatever they are, which suits a dot and a three-letter
    // extension: "1042.ABC" becomes "1042".
    CPONUMBER.chop(4);
    order_->GoTop();
    browse_->POSTINIT(order_);
    bindPages();
    controls::styleWindowTabs(tabs_);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    busy.done();
    STATBAR(QStringLiteral(" "));
    WINCENTER(this);
    return true;
}

// Leaves the order with at least one active index order, or returns false. The index is built when
// its file is missing or `rebuild` is set, and otherwise the existing file is used as it is.
bool POWIN::attachIndex(const QString &path, bool rebuild)
{
    const QString index = indexFileOf(path);
    if (rebuild || !fileExists(index))
        POREINDEX(*order_, path);
    // SetIndex is called only while the table has no order, so an index that is already open after
    // POREINDEX is not opened a second time. The count is tested again below because an index that
    // opens without holding any order is no use either.
    if (order_->OrderCount() == 0 && !order_->SetIndex(index))
        return false;
    if (order_->OrderCount() == 0)
        return false;
    order_->SetOrder(1);
    order_->GoTop();
    return true;
}

void POWIN::bindPages()
{
    matrix_->Use(order_);
    detail_->Use(order_);
}

// Detaches the three pages from the order table. It has to run before the table is closed or
// deleted, as fail, putOrder and CLOSE do, or a page would keep a pointer to a dead table. The
// null tests allow for pages not yet created.
void POWIN::releasePages()
{
    if (browse_)
        browse_->release();
    if (matrix_)
        matrix_->Use(nullptr);
    if (detail_)
        detail_->Use(nullptr);
}

// The old order is closed before the new one is tried, so there is no way back: on false the pages
// are bound to nothing, and title and CPONUMBER still name the former order. POOPEN answers false
// by closing the window.
bool POWIN::putOrder(const QString &path, bool rebuildIndex)
{
    releasePages();
    if (order_) {
        order_->Close();
        delete order_.data();
    }
    // The second argument is false here for exclusive use, while the inventory is opened with
    // true, that is shared.
    auto *order = new DBSERVER(path, false, false);
    order->setParent(this);
    order_ = order;
    // Only an order gets an order index built beside it.
    if (!order->Used() || order->FieldName(1) != QLatin1String("ORDQTY"))
        return false;
    if (!attachIndex(path, rebuildIndex))
        return false;
    browse_->POSTINIT(order_);
    bindPages();
    setWindowTitle(QStringLiteral("PURCHASE ORDER ") + path.toUpper());
    CPONUMBER = EXTRACTFILENAME(path);
    CPONUMBER.chop(4);
    return true;
}

// Compares object names, which for Detail and Matrix are those of their scroll areas. A name that
// matches no page leaves the current one selected.
void POWIN::selectPage(const QString &name)
{
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->widget(i)->objectName() == name)
            tabs_->setCurrentIndex(i);
}

void POWIN::buildMenu()
{
    QHash<QString, QMenu *> menus;
    commands_ = controls::buildMenuTable(this, Menu, menus);
    // The menus are looked up by their captions exactly as Menu spells them, ampersand included. A
    // caption changed only in the table makes value() return null, and the status tip is silently
    // left out.
    if (QMenu *file = menus.value(QStringLiteral("&File")))
        file->menuAction()->setStatusTip(QStringLiteral("Work with an existing purchase order"));
    if (QMenu *edit = menus.value(QStringLiteral("&Edit")))
        edit->menuAction()->setStatusTip(QStringLiteral("Edit this purchase order"));
}

void POWIN::buildToolBar()
{
    toolBar_ = controls::buildToolBarTable(this, Tools, commands_);
}

void POWIN::refreshGrid()
{
    if (browse_)
        browse_->refresh();
}

// Cancelling leaves the present order untouched, since putOrder is not reached. A file that cannot
// be used closes the whole window, because the former order is gone by then. An order without
// lines is accepted and only announced.
void POWIN::POOPEN()
{
    const QString path = openWithMyOpenDialog(this, DataFolder + QStringLiteral("PO/"),
                                              QStringLiteral("*.") + LocationCode,
                                              QStringLiteral("SELECT A PURCHASE ORDER"), true);
    SETDRIVE();
    if (path.isEmpty())
        return;
    BusyPointer busy;
    const bool put = putOrder(path);
    if (!put || order_->FieldName(1) != QLatin1String("ORDQTY")) {
        busy.done();
        MSG(path + QStringLiteral(" is not a valid purchase order."), QStringLiteral("FILE ERROR"));
        close();
        return;
    }
    if (order_->RecCount() == 0) {
        busy.done();
        MSG(path + QStringLiteral(" is empty."), QStringLiteral("PO EMPTY"));
    }
}

void POWIN::POVIEWALL()
{
    BusyPointer busy;
    order_->ClearFilter();
    order_->GoTop();
    refreshGrid();
}

// The filter stays on the table until POVIEWALL clears it, so later commands see flagged lines
// only; POTOTAL, for instance, then recalculates and adds up just those. GoTop leaves a current
// line that the filter may have hidden.
void POWIN::POVIEWMARKED()
{
    BusyPointer busy;
    order_->SetFilter(QStringLiteral("PRTFLAG "));
    order_->GoTop();
    refreshGrid();
}

void POWIN::POGOTOP()
{
    order_->GoTop();
    refreshGrid();
}

void POWIN::POGOBOTTOM()
{
    order_->GoBottom();
    refreshGrid();
}

// Rewrites each visible line's cost and returns the sum, with or without the message. For ORDQTY
// 3, PKG 12 and LASTCOST 2.50 the quantity is 36 and ORDERCOST 90.00; RECVD also becomes 36 while
// WASREAD is empty.
double POWIN::POTOTAL(bool show)
{
    DBSERVER &t = *order_;
    const quint32 noted = t.RecNo();
    // Keeps the pages from following every step of the walk. It is paired with ResetNotification
    // below, after the return to the noted line, so the loop must not be left by an early return.
    t.SuspendNotification();
    BusyPointer busy;
    STATBAR(QStringLiteral("Recalculating order costs..."));
    double total = 0;
    bool costed = false;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        costed = true;
        double pkg = t.FieldGet(QStringLiteral("PKG")).toDouble();
        // A pack size below 1 would make the quantity too small or zero, so it is stored as 1:
        // ORDQTY 3 with PKG 0 counts as 3 units. If the lock is not obtained the line is costed
        // with the pack size it has.
        if (pkg < 1 && RECLOCK(this, t, 10)) {
            t.FieldPut(QStringLiteral("PKG"), 1.0);
            t.Commit();
            t.Unlock(t.RecNo());
            pkg = 1;
        }
        const double quantity = t.FieldGet(QStringLiteral("ORDQTY")).toDouble() * pkg;
        t.FieldPut(QStringLiteral("ORDERCOST"),
                   quantity * t.FieldGet(QStringLiteral("LASTCOST")).toDouble());
        // A posted line's received quantity stays in cases for receiving,
        // which turns it into units itself.
        if (t.FieldGet(QStringLiteral("WASREAD")).toDate().isNull())
            t.FieldPut(QStringLiteral("RECVD"), quantity);
        // Adds the value read back from the field rather than the product, so the total agrees
        // with what the column holds.
        total += t.FieldGet(QStringLiteral("ORDERCOST")).toDouble();
    }
    t.Commit();
    t.GoTo(noted);
    t.ResetNotification();
    refreshGrid();
    busy.done();
    STATBAR(QStringLiteral(" "));
    // The total carries the two decimals of the costs added; with no line
    // added it is a plain 0.
    if (show)
        MSG(QStringLiteral("The total cost of the order is ") +
                (costed ? QString::number(total, 'f', 2) : QStringLiteral("0")),
            QStringLiteral("ORDER COST"));
    return total;
}

void POWIN::POCLOSE()
{
    close();
}

void POWIN::closeEvent(QCloseEvent *event)
{
    CLOSE();
    QMainWindow::closeEvent(event);
}

// Reached from closeEvent and from the destructor; closed_ is set at once so that the work is done
// a single time. The file name and the column layout are saved first, while the order is open and
// the grid still has its model. Then the pages let go, and the tables are committed and closed.
// The table objects stay alive as children of the window.
void POWIN::CLOSE()
{
    if (closed_)
        return;
    closed_ = true;
    BusyPointer busy;
    if (order_ && SettingsIni)
        SettingsIni->WRITESTRING(QStringLiteral("PO"), QStringLiteral("Last File"),
                                 order_->FileSpec());
    if (LCOLUMNSAVE && browse_ && browse_->model())
        MYSAVECOLUMNS(QStringLiteral("POWIN"), *browse_->BROWSER());
    releasePages();
    if (order_) {
        order_->GoTop();
        order_->ClearIndex();
        COMMITALLTABLES();
        order_->Commit();
        order_->Close();
    }
    if (inventory_) {
        inventory_->Skip(0);
        inventory_->GoTop();
        inventory_->Commit();
        inventory_->Close();
    }
}
