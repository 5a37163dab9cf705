// The inventory window: frame, opening and closing, its own commands and
// the command table of its menu and toolbar.
#include "inventory/invwin.h"

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "controls/commands.h"
#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "controls/menupath.h"
#include "controls/pendingedit.h"
#include "controls/tablestatus.h"
#include "controls/tablewindow.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "inventory/invcount.h"
#include "inventory/invcountreport.h"
#include "inventory/inventorybrowser.h"
#include "inventory/invexchange.h"
#include "inventory/invpage.h"
#include "inventory/invpagebrowse.h"
#include "inventory/invpageextras.h"
#include "inventory/invpagekit.h"
#include "inventory/invpagematrix.h"
#include "inventory/invpagenotes.h"
#include "inventory/invpageordering.h"
#include "inventory/invpagepricing.h"
#include "inventory/invpagesales.h"
#include "inventory/invpagestock.h"
#include "inventory/invprintout.h"
#include "inventory/invreceive.h"
#include "inventory/invreports.h"
#include "inventory/invtransfer.h"
#include "inventory/invyearend.h"
#include "platform/paths.h"
#include "reports/preports.h"
#include "tables/catalogue.h"
#include "tables/documents.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"
#include "xbase/dbf.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include <optional>

// Puts the inventory table on screen as a tabbed window and carries out its menu and toolbar
// commands. The constructor takes over the record server and runs open(), which checks the file,
// attaches the index, builds the tabs, menu and toolbar from the static tables below, and hands
// the same server to the item pages. Commands then work on that shared server: they note the
// current record, suspend notifications, let a dialog or report move through the table, and bring
// the grid and pages back up to date. Reports pass through IPR(), which picks the report function
// by words in the report's name. CLOSE() does its work once, whether reached from the close event
// or the destructor, and writes the table before closing it.
const QStringList SortOrderNames = {QStringLiteral("Item Name"), QStringLiteral("Stock Code"),
                                    QStringLiteral("Department"), QStringLiteral("Supplier"),
                                    QStringLiteral("Sales Volume")};

namespace
{

// The pages in tab order: caption and class. A class without its own page
// yet shows the shared header only.
struct PageEntry {
    const char *caption;
    // Must be spelled as in the branches of open(), and as page() is asked for it later, because
    // both compare the text exactly.
    const char *className;
};
// open() adds a tab for each row in turn, so the first row is the page shown when the window comes
// up.
const PageEntry Pages[] = {
    {"Browse", "BROWSETAB"},   {"Detail", "STOCKTAB"},      {"Sales", "SALESTAB"},
    {"Pricing", "PRICINGTAB"}, {"Ordering", "ORDERINGTAB"}, {"Notes", "NOTESTAB"},
    {"Matrix", "MATRIXTAB"},   {"Kit", "KITTAB"},           {"Special", "SPECIALTAB"},
};
// The order in which the item pages get the record server.
const char *const AttachOrder[] = {"STOCKTAB", "SALESTAB",   "ORDERINGTAB", "MATRIXTAB",
                                   "KITTAB",   "SPECIALTAB", "PRICINGTAB",  "NOTESTAB"};

// One menu entry: its menu path, caption, key text and key, operation, a
// separator after it, its status-bar text.
using MenuEntry = controls::MenuTableEntry;
// The operation text ties the tables together: Tools and EntryHelp refer to a row here by it, so a
// renamed operation has to change there too. In the path, "|" separates nested pop-ups:
// "&Reports|&Sales...|&Quarterly..." is three levels deep. The row without caption and operation
// carries nothing but the separator flag.
const MenuEntry Menu[] = {
    {"&File|&Receive Stock", "&Manual", "F5", Qt::Key_F5, "INVENTORYSHIPMENT", false, nullptr},
    {"&File|&Receive Stock", "&From Data File", nullptr, {}, "AUTORECEIVE", false, nullptr},
    {"&File|Transfer Stock...", "&In", "F6", Qt::Key_F6, "INTERNETTRANSFERIN", false, nullptr},
    {"&File|Transfer Stock...", "&Out", "F7", Qt::Key_F7, "INVENTORYTRANSFERS", false, nullptr},
    {"&File|&Adjust Stock...", "Batch &Price Adjustments", "F8", Qt::Key_F8, "INVENTORYPRICEADJUST",
     false, nullptr},
    {"&File|&Adjust Stock...", "&Batch Onhand Adjustments", "F9", Qt::Key_F9, "AUTOONHANDADJUST",
     false, nullptr},
    {"&File|&Adjust Stock...", "&Manual Onhand Adjustments", "F10", Qt::Key_F10,
     "INVENTORYONHANDADJUST", false, nullptr},
    {"&File", nullptr, nullptr, {}, nullptr, true, nullptr},
    {"&File|&Print...", "&Item", nullptr, {}, "PRINTITEM", false, nullptr},
    {"&File|&Print...", "&Barcodes / Price Tags", nullptr, {}, "PRICETAGS", false, nullptr},
    {"&File|&Print...", "&Single Barcode", nullptr, {}, "ONEBARCODE", false, nullptr},
    {"&File|&Print...", "&Price List", nullptr, {}, "PRICELIST", false, nullptr},
    {"&File|&Print...", "&Catalog", nullptr, {}, "CATALOG", false, nullptr},
    {"&File", "P&rint Setup...", nullptr, {}, "FILEPRINTERSETUP", true, nullptr},
    {"&File", "&Exit", "F12", Qt::Key_F12, "WINCLOSE", false, nullptr},
    {"&Edit", "&Add Item", "F2", Qt::Key_F2, "EDITADDITEM", false, nullptr},
    {"&Edit", "&Find Item", "F3", Qt::Key_F3, "EDITFIND", false, nullptr},
    {"&Edit", "C&lone Item", "F4", Qt::Key_F4, "EDITCLONE", false, nullptr},
    {"&Edit", "&Delete Item", "F11", Qt::Key_F11, "EDITDELETE", false, nullptr},
    {"&Edit", "D&elete Flagged Items", nullptr, {}, "TOOLSDELETE", false, nullptr},
    {"&Edit", "&Undelete Items", nullptr, {}, "EDITUNDELETE", true, nullptr},
    {"&Edit", "&Department List", nullptr, {}, "INVDEPT", false, nullptr},
    {"&Edit", "&Category List", nullptr, {}, "INVCAT", true, nullptr},
    {"&Edit|&Go To", "&Top", "CTRL+Home", Qt::CTRL | Qt::Key_Home, "GOTOP", false, nullptr},
    {"&Edit|&Go To", "&Previous Item", "PG.PREC", Qt::Key_PageUp, "SKIPPREVIOUS", false, nullptr},
    {"&Edit|&Go To", "&Next Item", "PG.SUIV", Qt::Key_PageDown, "SKIPNEXT", false, nullptr},
    {"&Edit|&Go To", "&Bottom", "CTRL+End", Qt::CTRL | Qt::Key_End, "GOBOTTOM", false, nullptr},
    {"&View", "&All Items", nullptr, {}, "VIEWALL", false, nullptr},
    {"&View", "&Flagged Items", nullptr, {}, "VIEWMARKED", true, nullptr},
    {"&View", "&Sort Inventory", nullptr, {}, "VIEWSORT", false, nullptr},
    {"&View", "&Get Info", nullptr, {}, "VIEWGETINFO", false, nullptr},
    {"&View", "Full Screen &Browse", "ALT+F5", Qt::ALT | Qt::Key_F5, "FULLBROWSE", true, nullptr},
    {"&View", "&Open In MS-Excel", nullptr, {}, "GETEXCEL", false, nullptr},
    {"&Reports|&Sales...", "&Weekly", nullptr, {}, "REPORTSALESWEEKLY", false, nullptr},
    {"&Reports|&Sales...",
     "&Monthly / Year To Date",
     nullptr,
     {},
     "REPORTSALESMONTHLY",
     false,
     nullptr},
    {"&Reports|&Sales...|&Quarterly...",
     "&1st Quarter",
     nullptr,
     {},
     "REPORTSALESFIRSTQUARTER",
     false,
     nullptr},
    {"&Reports|&Sales...|&Quarterly...",
     "&2nd Quarter",
     nullptr,
     {},
     "REPORTSALESSECONDQUARTER",
     false,
     nullptr},
    {"&Reports|&Sales...|&Quarterly...",
     "&3rd Quarter",
     nullptr,
     {},
     "REPORTSALESTHIRDQUARTER",
     false,
     nullptr},
    {"&Reports|&Sales...|&Quarterly...",
     "&4th Quarter",
     nullptr,
     {},
     "REPORTSALESFOURTHQUARTER",
     false,
     nullptr},
    {"&Reports|&Sales...", "Monthly &Gross", nullptr, {}, "REPORTSALESGROSS", false, nullptr},
    {"&Reports|&Sales...", "&Department Summary", nullptr, {}, "REPORTSALESDEPT", false, nullptr},
    {"&Reports", "&Inventory", nullptr, {}, "REPORTINVENTORY", false, nullptr},
    {"&Reports", "&Top Sellers", nullptr, {}, "REPORTTOPSELLERS", false, nullptr},
    {"&Reports", "&Analysis", nullptr, {}, "REPORTANALYSIS", false, nullptr},
    {"&Reports", "Stock &Value", nullptr, {}, "REPORTVALUES", false, nullptr},
    {"&Reports|Stock &Levels...", "&Understocked", nullptr, {}, "REPORTUNDERSTOCK", false, nullptr},
    {"&Reports|Stock &Levels...", "&Overstocked", nullptr, {}, "REPORTOVERSTOCK", false, nullptr},
    {"&Reports", "&On Order", nullptr, {}, "REPORTONORDER", false, nullptr},
    {"&Reports", "Stock &Received", nullptr, {}, "REPORTSTOCKRECEIVED", false, nullptr},
    {"&Tools", "Set &Flags", nullptr, {}, "FLAGINVENTORY", false, nullptr},
    {"&Tools|Set &Taxes...", "Set &Tax 1 On", nullptr, {}, "TAX1ON", false, nullptr},
    {"&Tools|Set &Taxes...", "Set T&ax 1 Off", nullptr, {}, "TAX1OFF", false, nullptr},
    {"&Tools|Set &Taxes...", "Set Ta&x 2 On", nullptr, {}, "TAX2ON", false, nullptr},
    {"&Tools|Set &Taxes...", "Set Tax &2 Off", nullptr, {}, "TAX2OFF", false, nullptr},
    {"&Tools",
     "Set Reorder &Points",
     nullptr,
     {},
     "SETREORDER",
     false,
     "Set reorder poits for flagged items"},
    {"&Tools", "Recalculate Margins", nullptr, {}, "CALCMARGINS", true, nullptr},
    {"&Tools|&Stock Updates...|&Local...",
     "&Read",
     nullptr,
     {},
     "LOCALREADUPDATES",
     false,
     nullptr},
    {"&Tools|&Stock Updates...|&Local...",
     "&Write",
     nullptr,
     {},
     "LOCALWRITEUPDATES",
     false,
     nullptr},
    {"&Tools|&Stock Updates...|&Internet...",
     "&Read",
     nullptr,
     {},
     "INTERNETREADUPDATES",
     false,
     nullptr},
    {"&Tools|&Stock Updates...|&Internet...",
     "&Write",
     nullptr,
     {},
     "INTERNETWRITEUPDATES",
     false,
     nullptr},
    {"&Tools", "&Import Inventory", nullptr, {}, "TOOLSIMPORT", false, nullptr},
    {"&Tools", "&Export Inventory", nullptr, {}, "TOOLSEXPORT", true, nullptr},
    {"&Tools", "&Duplicate Check", nullptr, {}, "TOOLSDUPLICATE", false, nullptr},
    {"&Tools", "&Year End", nullptr, {}, "YEAREND", false, nullptr},
    {"&Tools", "&Rebuild Indexes", nullptr, {}, "TOOLSREBUILD", false, nullptr},
    {"&Help", "&Help", "F1", Qt::Key_F1, "GETHELP", false, nullptr},
    {"&Help", "&User Guide (PDF)", nullptr, {}, "ONLINEMANUAL", false, nullptr},
};

// The help topics of the menu: pop-ups by their menu path, entries by their
// operation. The topic is kept on the action as its "helpContext" property.
struct HelpEntry {
    const char *name;
    const char *help;
};
// Each name has to equal a path used in Menu character by character, ampersands and dots included.
// buildMenu() passes over a name it can't find without a message.
const HelpEntry PopupHelp[] = {
    {"&File", "File"},
    {"&Edit", "Edit"},
    {"&Reports|&Sales...", "ReportSales"},
    {"&Reports|&Sales...|&Quarterly...", "ReportSalesQuarterly"},
    {"&Reports|Stock &Levels...", "ReportLevels"},
};
// Not every operation of the menu has a row; buildMenu() leaves the "helpContext" property of the
// others unset.
const HelpEntry EntryHelp[] = {
    {"FILEPRINTERSETUP", "File_Printer_Setup"},
    {"WINCLOSE", "File_Close"},
    {"EDITADDITEM", "Append"},
    {"EDITFIND", "EditFind"},
    {"EDITCLONE", "EditClone"},
    {"EDITDELETE", "Delete"},
    {"GOTOP", "GoTop"},
    {"GOBOTTOM", "GoBottom"},
    {"VIEWALL", "ViewAll"},
    {"VIEWSORT", "ViewSort"},
    {"REPORTSALESWEEKLY", "ReportSalesWeekly"},
    {"REPORTSALESMONTHLY", "ReportSalesMonthly"},
    {"REPORTSALESFIRSTQUARTER", "ReportSalesFirstQuarter"},
    {"REPORTSALESSECONDQUARTER", "ReportSalesSecondQuarter"},
    {"REPORTSALESTHIRDQUARTER", "ReportSalesThirdQuarter"},
    {"REPORTSALESFOURTHQUARTER", "ReportSalesFourthQuarter"},
    {"REPORTSALESGROSS", "ReportSalesGross"},
    {"REPORTINVENTORY", "ReportInventory"},
    {"REPORTTOPSELLERS", "SalesTopSellers"},
    {"REPORTANALYSIS", "ReportAnalysis"},
    {"REPORTUNDERSTOCK", "ReportUnderStock"},
    {"REPORTOVERSTOCK", "ReportOverStock"},
    {"REPORTONORDER", "ReportOnOrder"},
    {"REPORTSTOCKRECEIVED", "ReportStockReceived"},
    {"TOOLSEXPORT", "ToolsExport"},
    {"TOOLSDUPLICATE", "ToolsDuplicate"},
    {"YEAREND", "SalesYearEnd"},
    {"TOOLSREBUILD", "ToolsRebuild"},
    {"GETHELP", "HelpIndex"},
};

// The toolbar: caption, tip, the operation of its menu entry, the picture,
// a separator before it.
using ToolEntry = controls::ToolTableEntry;
// The third column has to be an operation that also stands in Menu, since the buttons are built
// from the actions that buildMenu() made.
const ToolEntry Tools[] = {
    {"Close", "Close", "WINCLOSE", QStyle::SP_DialogCloseButton},
    {"Print", "Print item", "PRINTITEM", QStyle::SP_FileDialogDetailedView, true},
    {"Labels", "Print price tags and barcode labels", "PRICETAGS", QStyle::SP_FileDialogListView,
     true},
    {"Barcode", "Print a label for this item only", "ONEBARCODE", QStyle::SP_FileIcon, true},
    {"Flags", "Select items for a process", "FLAGINVENTORY", QStyle::SP_DialogApplyButton, true},
    {"Find", "Find", "EDITFIND", QStyle::SP_FileDialogContentsView, true},
    {"Sort", "Change the sort order", "VIEWSORT", QStyle::SP_FileDialogInfoView, true},
    {"Expand", "Full screen browser", "FULLBROWSE", QStyle::SP_TitleBarMaxButton, true},
    {"New", "Add a new item to the inventory", "EDITADDITEM", QStyle::SP_FileDialogNewFolder, true},
    {"Clone", "Make a new item similar to the current item", "EDITCLONE", QStyle::SP_FileLinkIcon,
     true},
    {"Del", "Remove item from inventory", "EDITDELETE", QStyle::SP_TrashIcon, true},
    {"Top", "Go to first item", "GOTOP", QStyle::SP_ArrowUp, true},
    {"Bott", "Go to last item", "GOBOTTOM", QStyle::SP_ArrowDown},
    {"Help", "Help", "GETHELP", QStyle::SP_DialogHelpButton, true},
};

// True when the file exists, whatever the letter case of its name.
bool fileExists(const QString &path)
{
    return !platform::findFile(path).isEmpty();
}

} // namespace

// Takes ownership of the server, which is deleted along with the window as its Qt child. A
// constructor can't return a result, so the outcome of open() is kept in opened_. A null server is
// accepted here and turned down by open() with a message.
INVWIN::INVWIN(QWidget *owner, const QString &file, DBSERVER *server)
    : QMainWindow(owner, Qt::Widget), file_(file), inventory_(server)
{
    setObjectName(QStringLiteral("INVWIN"));
    // Once closed, the window is deleted by Qt, so a caller must not keep using its pointer after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    controls::keepPendingEditOnClose(this);
    if (server)
        server->setParent(this);
    opened_ = open();
}

// Covers a window destroyed without a close event, for instance along with its owner. The body
// runs before Qt deletes the children, so the server that CLOSE() needs still exists.
INVWIN::~INVWIN()
{
    if (!closed_)
        CLOSE();
}

// Each failing path of open() ends here before it returns false. The user answers the message
// first, and only then is the table closed and its server deleted.
void INVWIN::fail(const QString &text, const QString &title)
{
    MSG(text, title);
    // The table is closed untouched; the closing still saves the sort order.
    if (inventory_) {
        inventory_->Close();
        // CLOSE() finds no server after this and stops once the sort order is written.
        delete inventory_.data();
    }
}

// Works in stages: test the table, set index and order, load the lists, build the frame, attach
// the pages. A failed table test gives a message through fail() and returns false with no page
// built. A missing SETUP.DBF is only reported, and the window still opens.
bool INVWIN::open()
{
    // Also catches the null server that the constructor lets through.
    if (!inventory_ || !inventory_->Used()) {
        fail(QStringLiteral("Unable to open the inventory window due to file or network error."),
             QStringLiteral("SYSTEMS ERROR"));
        return false;
    }
    BusyPointer busy;
    setWindowTitle(QStringLiteral("INVENTORY ") + file_);
    // A first move to see whether the table can be read at all, made before anything is built on
    // it.
    inventory_->GoTop();
    // The busy pointer is taken down before each message in this method, so the user doesn't
    // answer under an hourglass.
    if (inventory_->HasStatus()) {
        busy.done();
        fail(QStringLiteral("The inventory file was busy. Please try again later. Extended "
                            "message follows:\r\rServer Status: ") +
                 inventory_->Status(),
             QStringLiteral("FILE BUSY"));
        return false;
    }
    STATBAR(QStringLiteral("Setting up inventory data..."));
    // An inventory is recognised by the name of field 1, compared in capitals. The test comes
    // before the reindexing below, so no index is built for some other kind of table.
    if (inventory_->FieldName(1).toUpper() != QLatin1String("PROD")) {
        busy.done();
        fail(file_ + QStringLiteral(" is not a valid inventory file."),
             QStringLiteral("FILE ERROR"));
        return false;
    }
    // A hand-edited order beyond the five the index holds counts as the first.
    const int order = InventorySortOrder >= 1 && InventorySortOrder <= 5 ? InventorySortOrder : 1;
    // Orders count from 1 and the list from 0: order 3 reads entry 2, "Department".
    // InventorySortOrder itself is left as it is; a setting of 7 opens in order 1.
    CurrentOrderKey = SortOrderNames.value(order - 1);
    const QString index = indexFileOf(file_);
    // Has to happen before SetIndex(), which needs the index file to be there.
    if (!fileExists(index))
        INVENTORYREINDEX(*inventory_, file_);
    inventory_->SetIndex(index);
    // The orders belong to the index file, so one can be chosen only after the index is attached.
    inventory_->SetOrder(order);
    // The first record of the chosen order is usually another one than the first in the file. The
    // status test after it covers the index as well as the table.
    inventory_->GoTop();
    if (inventory_->HasStatus()) {
        busy.done();
        fail(QStringLiteral("Unable to open the inventory window due to file or network error."),
             QStringLiteral("SYSTEMS ERROR"));
        return false;
    }
    SupplierList = GETSUPPLIERLIST();

    // The list is global and outlives the window; without the clearing, a second opening would add
    // to the entries of the first.
    LocationList.clear();
    if (fileExists(ProgramFolder + QStringLiteral("SETUP.DBF"))) {
        DBSERVER setup(ProgramFolder + QStringLiteral("SETUP.DBF"), true, true);
        // The result of GoTop() counts for the start only; from then on EOF_() ends the loop. The
        // "continue" for a blank location still runs Skip(1), so it can't hang on one record.
        for (bool more = setup.Used() && setup.GoTop(); more && !setup.EOF_(); setup.Skip(1)) {
            const QString loc = setup.FieldGet(QStringLiteral("LOC")).toString();
            const QString trimmed = loc.trimmed();
            if (trimmed.isEmpty())
                continue;
            bool listed = false;
            // Entries keep the trailing blanks of the field, while the text looked for is trimmed.
            // A listed "MAIN  " therefore has to be matched by its beginning, as an equality test
            // against "MAIN" would fail.
            for (const QString &entry : std::as_const(LocationList))
                listed = listed || entry.startsWith(trimmed);
            if (!listed)
                LocationList.append(loc);
        }
        setup.Close();
    } else {
        // No reason to refuse the window: LocationList just stays empty.
        busy.done();
        MSG(QStringLiteral("Data file missing - SETUP.DBF. Cannot load setup info."),
            QStringLiteral("FILE ERROR"));
    }

    // The frame: the tabs, each page a client of the one record server. The
    // frame takes the window's caption; it has no placeholder of its own.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("INVENTORYTABS"));
    // Set on the tab widget as a dynamic property, so other code can read it back by name.
    tabs_->setProperty("controlId", 100);
    setCentralWidget(tabs_);
    for (const PageEntry &entry : Pages) {
        const QString className = QString::fromLatin1(entry.className);
        QWidget *page = nullptr;
        if (className == QLatin1String("BROWSETAB")) {
            // Gets the server at once through its constructor. It isn't put in pages_, so the
            // attaching below, page() and the detaching in CLOSE() don't deal with it.
            browse_ = new BROWSETAB(tabs_, inventory_);
            page = browse_;
        } else if (className == QLatin1String("STOCKTAB")) {
            // Kept in stock_ as well as pages_, because GETDEPTLIST(), INVDEPT() and INVCAT() call
            // methods of this class that go beyond ITEMPAGE.
            stock_ = new STOCKTAB(this);
            pages_.append(stock_);
            page = stock_;
        } else if (className == QLatin1String("PRICINGTAB")) {
            pricing_ = new PRICINGTAB(this);
            pages_.append(pricing_);
            page = pricing_;
        } else if (className == QLatin1String("NOTESTAB")) {
            // emplace_back() returns the new element, so the page is stored in the list and handed
            // to addTab() in one step.
            page = pages_.emplace_back(new NOTESTAB(this));
        } else if (className == QLatin1String("KITTAB")) {
            page = pages_.emplace_back(new KITTAB(this));
        } else if (className == QLatin1String("MATRIXTAB")) {
            page = pages_.emplace_back(new MATRIXTAB(this));
        } else if (className == QLatin1String("SALESTAB")) {
            page = pages_.emplace_back(new SALESTAB(this));
        } else if (className == QLatin1String("ORDERINGTAB")) {
            page = pages_.emplace_back(new ORDERINGTAB(this));
        } else if (className == QLatin1String("SPECIALTAB")) {
            page = pages_.emplace_back(new SPECIALTAB(this));
        } else {
            // For a row of Pages whose class has no branch above. The class name goes along so
            // that page() can tell this page from the others.
            auto *item = new ITEMPAGE(this, className);
            pages_.append(item);
            page = item;
        }
        // The tab widget takes over the page as its parent here, whatever parent it was made with.
        tabs_->addTab(page, QString::fromLatin1(entry.caption));
    }
    tabs_->setCurrentIndex(0);
    controls::styleWindowTabs(tabs_);
    // Comes before the toolbar, which takes its actions from the commands_ filled here.
    buildMenu();
    buildToolBar();
    // Attaching waits until all the pages exist, since its order differs from the tab order. A
    // name without a page is passed over.
    for (const char *className : AttachOrder)
        if (ITEMPAGE *p = page(QString::fromLatin1(className)))
            p->Use(inventory_);
    // The pages that fill lists and last year's figures on a move show the
    // first item at once.
    for (const char *className : {"SALESTAB", "ORDERINGTAB", "SPECIALTAB"})
        page(QString::fromLatin1(className))->NOTIFY(DBSERVER::NoticeRecordChange, QVariant());
    // The Matrix page gets the same first notice, sent straight to it and not through the server,
    // so no other page reacts.
    if (ITEMPAGE *matrix = page(QStringLiteral("MATRIXTAB")))
        matrix->NOTIFY(DBSERVER::NoticeRecordChange, QVariant());
    // Left empty unless the message below ended the first busy pointer; in that case it puts a new
    // one up for the rest of the opening.
    std::optional<BusyPointer> stillBusy;
    // An empty table is no failure: the window opens, so that items can be typed in or imported.
    if (inventory_->RecCount() == 0) {
        busy.done();
        MSG(file_ + QStringLiteral(" is empty. To add to the inventory you can enter new items "
                                   "from the keyboard or use the Import command to read them in."),
            QStringLiteral("INVENTORY EMPTY"));
        stillBusy.emplace();
    }
    // Allows CLOSE() to remove a blank first record. It is set this late so that a table which
    // failed a test above is never changed.
    tableChecked_ = true;
    // The grid of the Browse page, the page shown, has the keyboard focus
    // when the window comes up (the page is in its tab by now).
    if (browse_)
        browse_->BROWSER()->setFocus();
    WINCENTER(this);
    // Qt hides a visible window when its flags change, so this is done during construction, before
    // the window is shown.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    return true;
}

// Returns null for an unknown name, and for "BROWSETAB" too, since the Browse page isn't in
// pages_. Callers have to test the result unless the name is sure to be there.
ITEMPAGE *INVWIN::page(const QString &className) const
{
    for (ITEMPAGE *p : pages_)
        if (p->className() == className)
            return p;
    return nullptr;
}

// Builds the actions first and then hangs the help topics on them, by path for pop-ups and by
// operation for entries.
void INVWIN::buildMenu()
{
    QHash<QString, QMenu *> menus;
    // Fills two lookups at once: the returned actions by operation, and the local menus by path.
    // The paths are needed only for the help topics, so that map is dropped at the end.
    commands_ = controls::buildMenuTable(this, Menu, menus);
    for (const HelpEntry &entry : PopupHelp)
        if (QMenu *menu = menus.value(QString::fromLatin1(entry.name)))
            menu->menuAction()->setProperty("helpContext", QString::fromLatin1(entry.help));
    // menuCommand() searches commands_, so this has to follow the assignment above.
    for (const HelpEntry &entry : EntryHelp)
        if (QAction *action = menuCommand(QString::fromLatin1(entry.name)))
            action->setProperty("helpContext", QString::fromLatin1(entry.help));
}

// Must run after buildMenu(); before that commands_ is empty and the buttons would have no
// actions.
void INVWIN::buildToolBar()
{
    controls::buildToolBarTable(this, Tools, commands_);
}

QAction *INVWIN::menuCommand(const QString &operation) const
{
    return controls::actionNamed(commands_, operation);
}

void INVWIN::refreshGrid()
{
    // The page is missing until open() has come as far as the tabs.
    if (browse_)
        browse_->refresh();
}

// Runs visit on each record the table's current order and filter let through, then returns to the
// record it started from. With the filter of VIEWMARKED() on, unflagged items are not visited. A
// visit must leave the record pointer where it found it, because Skip(1) goes on from there.
void INVWIN::walkItems(const std::function<void(DBSERVER &)> &visit, bool refresh)
{
    DBSERVER &t = *inventory_;
    const quint32 saved = t.RecNo();
    BusyPointer busy;
    // Without this the pages and the grid would follow every step of the walk.
    t.SuspendNotification();
    for (t.GoTop(); !t.EOF_(); t.Skip(1))
        visit(t);
    t.Commit();
    // In xBase a skip of 0 stays on the record but brings its buffer up to date.
    t.Skip(0);
    // Comes before GoTo(), so that the return to the noted record is announced and the pages show
    // it afresh.
    t.ResetNotification();
    t.GoTo(saved);
    if (refresh)
        refreshGrid();
}

// Changes the records that qualify, one lock at a time, and returns how many were changed. A
// record whose lock isn't granted is left out without stopping the run. With 10 qualifying
// records, one lock refused and two calls of change returning false, the result is 7.
int INVWIN::changeFlagged(const std::function<bool(DBSERVER &)> &change,
                          const std::function<bool(DBSERVER &)> &qualifies, double lockSeconds)
{
    int changed = 0;
    const auto wanted = [&qualifies](DBSERVER &t) {
        // An empty qualifies stands for the flag test on PRTFLAG, so a caller that wants the
        // flagged items need not pass one.
        return qualifies ? qualifies(t) : t.FieldGet(QStringLiteral("PRTFLAG")).toBool();
    };
    walkItems([&](DBSERVER &t) {
        // The first test is made without a lock, which spares locking the records that don't
        // qualify.
        if (!wanted(t) || !RECLOCK(this, t, lockSeconds))
            return;
        // Under the lock the record is read again: it is changed only when
        // it still qualifies.
        if (wanted(t) && change(t))
            ++changed;
        // Runs whether or not the record was changed, as the lock is held either way. Writing
        // comes before unlocking, so another station that gets the lock next reads the new values.
        t.Commit();
        t.Unlock(t.RecNo());
    });
    return changed;
}

// --- the frame's own commands ----------------------------------------------

void INVWIN::VIEWGETINFO()
{
    DBSERVER &t = *inventory_;
    BusyPointer busy;
    const controls::TableCounts counts = controls::countTableView(t, QStringLiteral("PRTFLAG"));

    // The label comes from the key of the active order and not from InventorySortOrder, so it
    // stays right after a command that switched the order. PROD is tested first and decides for a
    // key that names several fields; a key with none of the three is shown as it is.
    const QString key = t.OrderKey().toUpper();
    QString sort;
    if (key.contains(QLatin1String("PROD")))
        sort = QStringLiteral("Item Name");
    else if (key.contains(QLatin1String("DEPT")))
        sort = QStringLiteral("Department");
    else if (key.contains(QLatin1String("PLU")))
        sort = QStringLiteral("Stock Code");
    else
        sort = t.OrderKey();
    const xbase::Table &table = t.workarea().table();
    // Worked out from the table's own figures: records, header and the single end-of-file byte of
    // a DBF. 1000 records of 200 bytes with a header of 1025 give 201026. The cast makes the
    // multiplication 64-bit, so a large table doesn't overflow.
    const qint64 size = qint64(table.recordLength()) * t.RecCount() + table.headerLength() + 1;
    const QString rule(70, QLatin1Char('-'));
    // The memory figures are looked up by the row labels of Linux's /proc/meminfo.
    const QStringList lines = {
        QStringLiteral("Current Inventory : ") + t.FileSpec(),
        QStringLiteral("File Size : ") + QString::number(size),
        QStringLiteral("Last Updated : ") +
            dateToText(QFileInfo(t.FileSpec()).lastModified().date()),
        QStringLiteral("Total Items : ") + QString::number(counts.total),
        QStringLiteral("Total Flagged : ") + QString::number(counts.flagged),
        rule,
        QStringLiteral("Current Sort : ") + sort,
        QStringLiteral("Current Position : Item ") + QString::number(counts.position),
        QStringLiteral("Active Index File : ") + indexFileOf(t.FileSpec()),
        QStringLiteral("File Locked : ") +
            (t.FileLocked() ? QStringLiteral("Yes") : QStringLiteral("No")),
        QStringLiteral("Records Locked : ") + QString::number(table.recordLockCount()),
        rule,
        QStringLiteral("System Memory : ") +
            QString::number(controls::memoryMegabytes("MemTotal:")) + QStringLiteral(" MB"),
        QStringLiteral("Dynamic Free Memory: ") +
            QString::number(controls::memoryMegabytes("MemAvailable:")) + QStringLiteral(" MB"),
    };
    busy.done();
    MSG(lines.join(QStringLiteral("\r\n")), QStringLiteral("SYSTEM STATUS"));
}

// The filter stays on the shared table after this returns, so later commands that walk it see
// flagged items alone until the filter is cleared, as VIEWALL() does.
void INVWIN::VIEWMARKED()
{
    BusyPointer busy;
    inventory_->SetFilter(QStringLiteral("PRTFLAG "));
    // A new filter doesn't move the table by itself, and the current record may be one it hides.
    inventory_->GoTop();
    refreshGrid();
}

// Undoes VIEWMARKED() and starts at the first item of the current order; the item shown before is
// not kept.
void INVWIN::VIEWALL()
{
    BusyPointer busy;
    inventory_->ClearFilter();
    inventory_->GoTop();
    refreshGrid();
}

// The pick list answers through the globals DialogText and DialogNumber. They are cleared before
// it opens, so an old answer can't be taken for a new one, and again at the end for the next
// dialog.
void INVWIN::EDITFIND()
{
    DialogText.clear();
    DialogNumber = 0;
    const quint32 noted = inventory_->RecNo();
    // The pick list works on the window's own table: its search, its order
    // and its current row move the grid and the pages too.
    if (controls::windowAvailable(QStringLiteral("INVENTORYPICKLIST"),
                                  QStringLiteral("Find Item"))) {
        controls::openWindow(QStringLiteral("INVENTORYPICKLIST"), this,
                             ItemPickListArgs{inventory_});
        // Holds the record number of the item picked; 0 means that nothing was chosen.
        if (DialogNumber > 0) {
            const auto wanted = quint32(DialogNumber);
            // GoTo() may report success and still stand elsewhere, so the record number is
            // compared as well.
            if (!inventory_->GoTo(wanted) || inventory_->RecNo() != wanted)
                MSG(QStringLiteral("Failed to position at record - ") + QString::number(wanted) +
                        QLatin1Char('\r') + QStringLiteral("Current record - ") +
                        QString::number(inventory_->RecNo()),
                    QStringLiteral("FILE ERROR"));
        }
        // Compared with the record noted at the start, so the grid is spared a redraw when the
        // search led nowhere new.
        if (inventory_->RecNo() != noted)
            refreshGrid();
    }
    DialogText.clear();
    DialogNumber = 0;
}

void INVWIN::GETHELP()
{
    TVHELP(this, QStringLiteral("Inventory Menus"));
}

// The owner window is asked first, and is called by name so that its class need not be known here.
// Without an owner that has the operation, the name goes to windowAvailable().
void INVWIN::ONLINEMANUAL()
{
    if (QWidget *owner = controls::ownerOf(this);
        owner && controls::hasOperation(owner, QStringLiteral("ONLINEMANUAL")))
        QMetaObject::invokeMethod(owner, "ONLINEMANUAL");
    else
        controls::windowAvailable(QStringLiteral("ONLINEMANUAL"), QStringLiteral("User Guide"));
}

void INVWIN::GETEXCEL()
{
    LOADEXCEL(inventory_->FileSpec());
}

// No refresh is needed in the four moves: the server announces the new record to the grid and the
// pages.
void INVWIN::GOTOP()
{
    inventory_->GoTop();
}

void INVWIN::SKIPPREVIOUS()
{
    inventory_->Skip(-1);
    // Skipping back from the first item sets the beginning-of-file mark; GoTop() clears it, so the
    // window stays on the first item.
    if (inventory_->BOF_())
        inventory_->GoTop();
}

void INVWIN::SKIPNEXT()
{
    inventory_->Skip(1);
    // One step past the last item lands on the empty record at end of file, which the pages would
    // show as blank. GoBottom() returns to the last item.
    if (inventory_->EOF_())
        inventory_->GoBottom();
}

void INVWIN::GOBOTTOM()
{
    inventory_->GoBottom();
}

// The column layout is saved here, while the grid still exists, and not in CLOSE(). Code that
// calls close() directly, like the closeWindow hook, doesn't save it.
void INVWIN::WINCLOSE()
{
    if (browse_)
        MYSAVECOLUMNS(QStringLiteral("INVWIN"), *browse_->BROWSER());
    close();
}

// The table is finished with before Qt handles the event. The destructor's later call then finds
// closed_ set and does nothing.
void INVWIN::closeEvent(QCloseEvent *event)
{
    CLOSE();
    QMainWindow::closeEvent(event);
}

// Saves the sort order, drops a blank first item, writes everything out, detaches the pages and
// closes the table, in that order. The server object is left to be deleted with the window.
void INVWIN::CLOSE()
{
    if (closed_)
        return;
    // Set before any work, so that a second call arriving during a message or a wait for a lock
    // returns at once.
    closed_ = true;
    BusyPointer busy;
    // Written even if the table never opened, hence before the test of inventory_.
    if (SettingsIni)
        SettingsIni->WRITESTRING(QStringLiteral("INVENTORY"), QStringLiteral("Sort Order"),
                                 QString::number(InventorySortOrder));
    if (!inventory_)
        return;
    DBSERVER &t = *inventory_;
    // Not switched on again: the pages have no more use for the moves made from here on.
    t.SuspendNotification();
    if (tableChecked_) {
        t.GoTop();
        // Both name and stock code have to be empty; an item with either one is kept.
        const auto blank = [&t] {
            return t.FieldGet(QStringLiteral("PROD")).toString().trimmed().isEmpty() &&
                   t.FieldGet(QStringLiteral("PLU")).toString().trimmed().isEmpty();
        };
        // A table with a single record keeps it even when blank. The test for end of file matters
        // when a filter hides everything: the fields of that empty position read as blank too.
        if (t.RecCount() > 1 && !t.EOF_() && blank()) {
            busy.done();
            // Under the lock the record is read again: a new item another
            // station was filling in while the lock was awaited stays.
            if (RECLOCK(this, t, 5)) {
                if (blank())
                    t.Delete();
                // Written before the lock is given back, as in changeFlagged().
                t.Commit();
                t.Unlock(t.RecNo());
            }
        }
    }
    t.Skip(0);
    t.Commit();
    COMMITALLTABLES();
    t.ClearIndex();
    // Pages let go of the server before it closes, so none of them reads from a closed table.
    for (ITEMPAGE *p : std::as_const(pages_))
        p->Use(nullptr);
    t.Close();
}

// --- commands of other parts, opened by name --------------------------------

void INVWIN::GETDEPTLIST()
{
    DBSERVER &t = *inventory_;
    if (t.RecCount() == 0)
        return;
    DBSERVER departments(tablePath(StoreTable::Departments), true, false);
    if (!departments.Used())
        return;
    // Names are the same when they are equal in capitals once their
    // trailing blanks are removed.
    const auto key = [](const DBSERVER &t) {
        // "Toys  " and "TOYS" both become "TOYS" and count as one. Leading blanks are kept and
        // make a different name.
        QString name = t.FieldGet(QStringLiteral("DEPT")).toString().toUpper();
        while (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        return name;
    };
    QSet<QString> known;
    for (departments.GoTop(); !departments.EOF_(); departments.Skip(1))
        known.insert(key(departments));
    // New names are collected during the walk and added afterwards, so no record is appended while
    // the inventory walk is under way.
    QStringList missing;
    walkItems(
        [&](DBSERVER &item) {
            const QString name = key(item);
            if (!known.contains(name)) {
                // Entered as known straight away, so a department shared by fifty items is added
                // once. What gets stored is the name in capitals.
                known.insert(name);
                missing << name;
            }
        },
        false);
    for (const QString &name : std::as_const(missing))
        ADDREC(this, departments, {{QStringLiteral("DEPT"), name}}, 5);
    departments.Commit();
    departments.Close();
    // Read again after the file is closed, so the new departments are in the list before the page
    // takes it.
    ADEPTLIST = GETDEPARTMENTLIST();
    if (stock_)
        stock_->PUTDEPTLIST();
}

// Gives functions outside the class a way back to this window without access to its class. The
// hooks hold a plain pointer to the window and must not be called after it is deleted, which
// closeWindow itself brings about.
InventoryWindowHooks INVWIN::windowHooks()
{
    InventoryWindowHooks hooks;
    hooks.departmentList = [this] { GETDEPTLIST(); };
    hooks.rebuildIndexes = [this] { TOOLSREBUILD(); };
    hooks.sortDialog = [this] { VIEWSORT(); };
    hooks.refreshGrid = [this] { refreshGrid(); };
    hooks.closeWindow = [this] { close(); };
    return hooks;
}

// Tests whether a window may be opened, but leaves the opening to the caller. With levelThree set,
// an AccessLevel of 2 gets SORRY() and false, while 3 passes on to windowAvailable().
bool INVWIN::openNamed(const QString &className, const QString &name, bool levelThree)
{
    if (levelThree && AccessLevel < 3) {
        SORRY();
        return false;
    }
    return controls::windowAvailable(className, name);
}

// The common way to run a dialog that works on the window's own table and may leave it on any
// record.
void INVWIN::dialogOverTable(const QString &className, const QString &name, bool levelThree)
{
    if (!openNamed(className, name, levelThree))
        return;
    const quint32 saved = inventory_->RecNo();
    // Keeps the pages and grid still while the dialog moves the table they share.
    inventory_->SuspendNotification();
    controls::openWindow(className, this, TableWindowArgs{inventory_});
    inventory_->ResetNotification();
    // Back on the noted item, which tells the pages, and the grid redrawn:
    // what the dialog changed shows once it has closed.
    if (inventory_->Used()) {
        // Skipped when the dialog left the table closed, since there is nothing to go back to.
        inventory_->GoTo(saved);
        refreshGrid();
    }
}

// Doesn't use dialogOverTable(), because the indexes are rebuilt after receiving. That happens
// however the dialog ended, and the earlier item is not looked up again.
void INVWIN::INVENTORYSHIPMENT()
{
    if (!openNamed(QStringLiteral("MANUALSHIPMENT"), QStringLiteral("Manual Receiving")))
        return;
    inventory_->SuspendNotification();
    controls::openWindow(QStringLiteral("MANUALSHIPMENT"), this,
                         ShipmentWindowArgs{inventory_, QString()});
    // Done with notifications still off, so the pages don't follow the table through the rebuild.
    TOOLSREBUILD();
    inventory_->ResetNotification();
    refreshGrid();
}

void INVWIN::VIEWSORT()
{
    if (!openNamed(QStringLiteral("SORTDIALOG"), QStringLiteral("Sort Inventory")))
        return;
    controls::openWindow(QStringLiteral("SORTDIALOG"), this, TableWindowArgs{inventory_});
    // InventorySortOrder is read again after the dialog and limited to 1 to 5 as in open(). A
    // value of 5 gives "Sales Volume" and order 5.
    const int order = InventorySortOrder >= 1 && InventorySortOrder <= 5 ? InventorySortOrder : 1;
    CurrentOrderKey = SortOrderNames.value(order - 1);
    inventory_->SetOrder(order);
    // The window goes to the first item of the order, also when the dialog changed nothing.
    inventory_->GoTop();
    refreshGrid();
}

// The leading :: is needed to reach the free function, because inside the class the method of the
// same name hides it. The same goes for the other commands that pass straight on.
void INVWIN::FULLBROWSE()
{
    ::FULLBROWSE(this, inventory_);
}

void INVWIN::AUTORECEIVE()
{
    ::AUTORECEIVE(this, windowHooks());
}
void INVWIN::INTERNETTRANSFERIN()
{
    ::INTERNETTRANSFERIN(this, *inventory_, [this] { refreshGrid(); });
}
void INVWIN::INVENTORYTRANSFERS()
{
    dialogOverTable(QStringLiteral("MANUALTRANSFER"), QStringLiteral("Transfer Stock Out"));
}
void INVWIN::INVENTORYPRICEADJUST()
{
    if (!openNamed(QStringLiteral("PCADJUST"), QStringLiteral("Batch Price Adjustments")))
        return;
    // The run leaves the table unfiltered on its first record.
    inventory_->SuspendNotification();
    controls::openWindow(QStringLiteral("PCADJUST"), this, TableWindowArgs{inventory_});
    inventory_->ResetNotification();
    // Lets waiting events, such as the repaint after the dialog has gone, be handled before the
    // grid is redrawn.
    QCoreApplication::processEvents();
    refreshGrid();
}
void INVWIN::AUTOONHANDADJUST()
{
    if (!openNamed(QStringLiteral("AADJUST"), QStringLiteral("Batch Onhand Adjustments")))
        return;
    ::AUTOONHANDADJUST(this, *inventory_, [this] { close(); });
    refreshGrid();
}
void INVWIN::INVENTORYONHANDADJUST()
{
    if (!openNamed(QStringLiteral("MANUALADJUST"), QStringLiteral("Manual Onhand Adjustments")))
        return;
    // The counts walk in stock-code order; the window gets its own order and
    // item back.
    const quint32 saved = inventory_->RecNo();
    inventory_->SuspendNotification();
    controls::openWindow(QStringLiteral("MANUALADJUST"), this, TableWindowArgs{inventory_});
    inventory_->SetOrder(InventorySortOrder >= 1 && InventorySortOrder <= 5 ? InventorySortOrder
                                                                            : 1);
    // A record number names the same item in every order, so the item is found again although the
    // order was switched in between.
    inventory_->GoTo(saved);
    inventory_->ResetNotification();
    refreshGrid();
}
void INVWIN::PRINTITEM()
{
    ::PRINTITEM(this, *inventory_);
}
void INVWIN::PRICETAGS()
{
    // Asked before anything is touched, so a No leaves order, record and notifications as they
    // were.
    if (!MSG_YN(QStringLiteral("Only flagged items are included in the label print job. You can "
                               "use the Set Flags command to select some or all of the items in "
                               "your inventory. Do you want to proceed?"),
                QStringLiteral("REMINDER")))
        return;
    if (!openNamed(QStringLiteral("INVLABELOPTIONS"), QStringLiteral("Barcodes / Price Tags")))
        return;
    // The labels walk the flagged items in an order of their own; the window
    // gets its saved order and its item back.
    const quint32 saved = inventory_->RecNo();
    inventory_->SuspendNotification();
    controls::openWindow(QStringLiteral("INVLABELOPTIONS"), this, TableWindowArgs{inventory_});
    // Order and record can be restored only if the label run left the table open; notifications
    // are switched on again in both cases.
    if (inventory_->Used()) {
        inventory_->SetOrder(InventorySortOrder >= 1 && InventorySortOrder <= 5 ? InventorySortOrder
                                                                                : 1);
        inventory_->GoTo(saved);
    }
    inventory_->ResetNotification();
    refreshGrid();
}
void INVWIN::ONEBARCODE()
{
    dialogOverTable(QStringLiteral("ONEBCLABEL"), QStringLiteral("Single Barcode"));
}
// The entry dialog shares its globals with other dialogs. They are reset before, so it doesn't
// start from old values, and after, so the next dialog doesn't either.
void INVWIN::EDITADDITEM()
{
    DialogText.clear();
    DialogNumber = 0;
    DialogFlag = false;
    if (controls::windowAvailable(QStringLiteral("NEWITEMENTRY"), QStringLiteral("Add Item")))
        controls::openWindow(QStringLiteral("NEWITEMENTRY"), this, ItemTableArgs{inventory_, {}});
    DialogText.clear();
    DialogNumber = 0;
    DialogFlag = false;
}
void INVWIN::INVDEPT()
{
    dialogOverTable(QStringLiteral("INVENTORYDEPT"), QStringLiteral("Department List"));
    // Runs even if the dialog wasn't opened; the page's list is then simply filled again.
    if (stock_)
        stock_->PUTDEPTLIST();
}
void INVWIN::INVCAT()
{
    dialogOverTable(QStringLiteral("INVENTORYCATS"), QStringLiteral("Category List"));
    if (stock_)
        stock_->PUTCATLIST();
}
void INVWIN::FLAGINVENTORY()
{
    dialogOverTable(QStringLiteral("INVENTORYFLAGS"), QStringLiteral("Set Flags"));
}
// Reading updates gets the hooks, so it can have indexes rebuilt, the grid refreshed or the window
// closed. Its writing counterpart gets the table alone.
void INVWIN::LOCALREADUPDATES()
{
    ::LOCALREADUPDATES(this, *inventory_, windowHooks());
}
void INVWIN::LOCALWRITEUPDATES()
{
    ::LOCALWRITEUPDATES(this, *inventory_);
}
void INVWIN::INTERNETREADUPDATES()
{
    ::INTERNETREADUPDATES(this, *inventory_, windowHooks());
}
void INVWIN::INTERNETWRITEUPDATES()
{
    ::INTERNETWRITEUPDATES(this, *inventory_);
}
void INVWIN::TOOLSIMPORT()
{
    ::TOOLSIMPORT(this, *inventory_, windowHooks());
}
void INVWIN::TOOLSEXPORT()
{
    ::TOOLSEXPORT(this, *inventory_);
}
void INVWIN::TOOLSDUPLICATE()
{
    if (!openNamed(QStringLiteral("TOOLSDUPLICATE"), QStringLiteral("Duplicate Check")))
        return;
    // The search runs with the whole table locked for this station, in
    // stock-code order, and leaves the window in that order.
    inventory_->SuspendNotification();
    // When the lock isn't granted the search is left out, but the steps after it still run and the
    // window goes to the first item.
    if (FILELOCK(this, *inventory_, 5)) {
        // Order 2 is "Stock Code" in SortOrderNames, which puts equal codes next to each other.
        // InventorySortOrder isn't touched, so closing saves the order the user chose.
        inventory_->SetOrder(2);
        inventory_->GoTop();
        controls::openWindow(QStringLiteral("TOOLSDUPLICATE"), this, TableWindowArgs{inventory_});
        // Without a record number this gives back the lock on the whole table.
        inventory_->Unlock();
    }
    inventory_->Commit();
    inventory_->GoTop();
    inventory_->ResetNotification();
    refreshGrid();
}
void INVWIN::YEAREND()
{
    ::YEAREND(this, *inventory_, windowHooks());
}

// --- reports -----------------------------------------------------------------

void INVWIN::IPR(const QString &reportName)
{
    const quint32 saved = inventory_->RecNo();
    STATBAR(QStringLiteral("Preparing ") + reportName + QStringLiteral(" report..."));
    // A work table left from before has to go first. If it can't be erased, nothing has been moved
    // yet and there is nothing to restore.
    if (!ReportWorkTable::erase(true))
        return;
    MKDBF(QStringLiteral("PRINT"), PrintFile);
    auto has = [&reportName](const char *word) { return reportName.contains(QLatin1String(word)); };
    // The match depends on letter case and the first hit wins. "understock report" contains
    // "under" and goes to MISCREPORTS(), while "stock value" contains none of the words and falls
    // through to SALESREPORT().
    if (has("inventory"))
        INVENTORYREPORT();
    else if (has("order") || has("received") || has("supplier") || has("custom") ||
             has("analysis") || has("price") || has("catalog") || has("over") || has("under"))
        MISCREPORTS(reportName);
    else
        SALESREPORT(reportName);
    // Switched on before GoTo(), so the return to the noted item reaches the pages.
    inventory_->ResetNotification();
    inventory_->GoTo(saved);
    refreshGrid();
    // The work table is needed for this one report; whether erasing succeeds no longer matters
    // here.
    ReportWorkTable::erase(true);
}

void INVWIN::INVENTORYREPORT()
{
    ::INVENTORYREPORT(this, *inventory_);
}

void INVWIN::MISCREPORTS(const QString &reportName)
{
    ::MISCREPORTS(this, *inventory_, reportName);
}

void INVWIN::SALESREPORT(const QString &reportName)
{
    ::SALESREPORT(this, *inventory_, reportName);
}

// "order" in the name leads to MISCREPORTS().
void INVWIN::REPORTCUSTORDERS()
{
    IPR(QStringLiteral("customer orders"));
}

void INVWIN::REPORTSUPPLIERS()
{
    // WideReportForm is global, so it is set for this report only and cleared right after;
    // otherwise the next report would be wide too.
    WideReportForm = true;
    IPR(QStringLiteral("suppliers report"));
    WideReportForm = false;
}

void INVWIN::REPORTSALESWEEKLY()
{
    IPR(QStringLiteral("weekly sales"));
}
void INVWIN::REPORTSALESMONTHLY()
{
    IPR(QStringLiteral("monthly sales"));
}
void INVWIN::REPORTSALESFIRSTQUARTER()
{
    IPR(QStringLiteral("first quarter sales"));
}
void INVWIN::REPORTSALESSECONDQUARTER()
{
    IPR(QStringLiteral("second quarter sales"));
}
void INVWIN::REPORTSALESTHIRDQUARTER()
{
    IPR(QStringLiteral("third quarter sales"));
}
void INVWIN::REPORTSALESFOURTHQUARTER()
{
    IPR(QStringLiteral("fourth quarter sales"));
}
void INVWIN::REPORTSALESGROSS()
{
    IPR(QStringLiteral("gross sales by month"));
}
void INVWIN::REPORTSALESDEPT()
{
    IPR(QStringLiteral("sales by department"));
}
void INVWIN::REPORTINVENTORY()
{
    IPR(QStringLiteral("inventory"));
}
// Contains none of the words IPR() looks for, so it is handled as a sales report.
void INVWIN::REPORTTOPSELLERS()
{
    IPR(QStringLiteral("top sellers"));
}
void INVWIN::REPORTANALYSIS()
{
    // Set around the call as in REPORTSUPPLIERS().
    WideReportForm = true;
    IPR(QStringLiteral("analysis report"));
    WideReportForm = false;
}
void INVWIN::REPORTVALUES()
{
    IPR(QStringLiteral("stock value"));
}
void INVWIN::REPORTUNDERSTOCK()
{
    IPR(QStringLiteral("understock report"));
}
// Chosen in IPR() by "over", as the understock report is by "under".
void INVWIN::REPORTOVERSTOCK()
{
    IPR(QStringLiteral("overstock report"));
}
void INVWIN::REPORTONORDER()
{
    IPR(QStringLiteral("on order report"));
}
// "received" is the word that keeps this one from SALESREPORT().
void INVWIN::REPORTSTOCKRECEIVED()
{
    IPR(QStringLiteral("stock received"));
}
void INVWIN::PRICELIST()
{
    IPR(QStringLiteral("price list"));
}
// The whole name is the word IPR() looks for, in small letters; "Catalog" would not match.
void INVWIN::CATALOG()
{
    IPR(QStringLiteral("catalog"));
}
