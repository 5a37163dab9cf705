// The supplier window: frame, opening and closing, the views, moves, Get
// Info, the prints and help, and the command table of its menu, toolbar and
// keys.
#include "purchasing/supplierwin.h"

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "controls/commands.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "controls/menupath.h"
#include "controls/tablestatus.h"
#include "controls/tablewindow.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/systemmemory.h"
#include "purchasing/supplierbrowse.h"
#include "purchasing/suppliersort.h"
#include "purchasing/suppliertab.h"
#include "tables/catalogue.h"
#include "tables/locks.h"
#include "xbase/dbf.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

// One menu entry: its menu path, caption, key text and key, operation, a
// separator after it, its status-bar text and help topic. An entry without
// an operation is shown disabled.
using MenuEntry = controls::MenuTableEntry;
// This one table stands for the window's menu resource ("SUPPLIERMENU") and
// its key table ("SUPPLIERMENU_Accelerator"); an entry's key text follows its
// caption after a tab when the menu is built.
const MenuEntry Menu[] = {
    {"&File|&Print...", "&Current Supplier", nullptr, {}, "SUPPRINTREC", false, nullptr, nullptr},
    {"&File|&Print...", "&Supplier List", nullptr, {}, "SUPLIST", false, nullptr, nullptr},
    {"&File|&Print...", "&Mailing Labels", nullptr, {}, "SUP_A5160", false, nullptr, nullptr},
    {"&File|&Print...", "&Envelope", nullptr, {}, "SUPENV", false, nullptr, nullptr},
    {"&File",
     "P&rint Setup...",
     nullptr,
     {},
     "FILEPRINTERSETUP",
     true,
     "Setup printer options",
     "FilePrinterSetup"},
    {"&File", "E&xit", "F12", Qt::Key_F12, "CLOSE", false, nullptr, "CloseButton"},
    {"&Edit", "&Add Supplier", "Ctrl+Insert", Qt::CTRL | Qt::Key_Insert, "SUPPLIERAPPEND", false,
     "Insert a new supplier", "EditAdd"},
    {"&Edit", "&Delete Supplier", "Ctrl+Delete", Qt::CTRL | Qt::Key_Delete, "EDITDELETE", false,
     "Delete this supplier", "EditDelete"},
    {"&Edit",
     "Delete Fla&gged Suppliers",
     nullptr,
     {},
     "TOOLSDELETE",
     false,
     "Delete all flagged suppliers",
     "ToolsDelete"},
    {"&Edit", "&Find Supplier", "F3", Qt::Key_F3, "SUPPLIERFIND", true, "Find a supplier",
     "EditFind"},
    {"&Edit|&Go To...", "&Top", "Ctrl+Home", Qt::CTRL | Qt::Key_Home, "GOTOP", false,
     "Go to the first supplier", "EditGoto"},
    {"&Edit|&Go To...", "&Bottom", "Ctrl+End", Qt::CTRL | Qt::Key_End, "GOBOTTOM", false,
     "Go to last supplier", "EditGoto"},
    {"&View",
     "&All Suppliers",
     nullptr,
     {},
     "VIEWALL",
     false,
     "View all suppliers in the list",
     "ViewMarked"},
    {"&View",
     "&Flagged Suppliers",
     nullptr,
     {},
     "VIEWMARKED",
     true,
     "View only the flagged suppliers in the list",
     "ViewMarked"},
    {"&View", "&Sort", nullptr, {}, "VIEWSORT", false, nullptr, "ViewSort"},
    {"&View", "&Get Info", nullptr, {}, "VIEWGETINFO", false, nullptr, "ViewGetInfo"},
    {"&View", "&Open In MS-Excel", nullptr, {}, "GETEXCEL", false, nullptr, nullptr},
    {"&Tools", "&Flag All Suppiers", nullptr, {}, "FLAGALL", false, nullptr, nullptr},
    {"&Tools", "&Unflag All Suppliers", nullptr, {}, "UNFLAGALL", false, nullptr, nullptr},
    {"&Tools",
     "&Duplicate Check",
     nullptr,
     {},
     "TOOLSDUPLICATE",
     false,
     "Check for duplicate names and customer numbers ",
     nullptr},
    {"&Tools|&Import Suppliers...",
     "Complete CSV Info",
     nullptr,
     {},
     "FILEIMPORT",
     false,
     "Import suppliers from a comma-delimited file",
     "FileImport"},
    {"&Tools|&Import Suppliers...",
     "Short Form CSV Info",
     nullptr,
     {},
     nullptr,
     false,
     "Import only supplier name, ID, city, state or province",
     nullptr},
    {"&Tools",
     "&Reindex",
     nullptr,
     {},
     "REINDEX",
     false,
     "Rebuild the supplier index files",
     nullptr},
    {"&Help", "&Help", "Alt+F1", Qt::ALT | Qt::Key_F1, "HB_SUPPLIERS", false, nullptr, nullptr},
    {"&Help", "Online &Manual", nullptr, {}, "ONLINEMANUAL", false, nullptr, nullptr},
};

// The help topics and status texts of the menus themselves.
struct MenuTopic {
    // Must be spelled exactly like a menu path in Menu, ampersands and dots included: a path that
    // is not found is skipped without a message.
    const char *path;
    // Null leaves the menu without a status text.
    const char *status;
    // Set for each menu found, as its "helpTopic" property.
    const char *help;
};
const MenuTopic MenuTopics[] = {
    {"&File|&Print...", nullptr, "FilePrint"},
    {"&Edit", "Edit information", "Edit"},
    {"&Edit|&Go To...", nullptr, "EditGoTo"},
    {"&View", nullptr, "View"},
    {"&Tools", nullptr, "Tools"},
};

// The toolbar: caption, tip, the operation of its menu entry, the picture,
// a separator before it.
using ToolEntry = controls::ToolTableEntry;
// The operation name ties a button to its menu entry, so it has to occur in Menu. Print stands for
// the current supplier, not for the list.
const ToolEntry Tools[] = {
    {"Close", nullptr, "CLOSE", QStyle::SP_DialogCloseButton, false},
    {"Find", "Search for a supplier", "SUPPLIERFIND", QStyle::SP_FileDialogContentsView, true},
    {"Sort", "Sort the supplier list", "VIEWSORT", QStyle::SP_FileDialogInfoView, true},
    {"Print", "Print", "SUPPRINTREC", QStyle::SP_FileDialogDetailedView, true},
    {"New", "Add a new supplier", "SUPPLIERAPPEND", QStyle::SP_FileDialogNewFolder, true},
    {"Del", "Delete the current supplier record", "EDITDELETE", QStyle::SP_TrashIcon, true},
    {"Top", "Go to the first supplier", "GOTOP", QStyle::SP_ArrowUp, true},
    {"Bott", "Go to last supplier", "GOBOTTOM", QStyle::SP_ArrowDown, false},
    {"Help", "Help", "HB_SUPPLIERS", QStyle::SP_DialogHelpButton, true},
};

// A field holding only blanks comes back empty, which is what the tests for a blank supplier rely
// on.
QString trimmedField(const DBSERVER &t, const char *name)
{
    return t.FieldGet(QString::fromLatin1(name)).toString().trimmed();
}

} // namespace

// Reads the kept "Sort Order" text: " 4 " gives 4, while "7", "abc" and an empty text give 1. The
// upper limit goes with the six orders that open() demands of the index, so a damaged setting
// cannot select an order that is not there.
int supplierOpeningOrder(const QString &kept)
{
    bool ok = false;
    const int order = kept.trimmed().toInt(&ok);
    return ok && order >= 1 && order <= 6 ? order : 1;
}

// Gives an index key expression a readable name by looking for a field name anywhere in it, in any
// case: "UPPER(STATE+CITY)" gives "State". A key with none of the words is returned as it came.
QString supplierSortName(const QString &key)
{
    const QString upper = key.toUpper();
    // The first match wins, so the order counts: a key with both COMPANY and LNAME is called "Last
    // Name". PURCHASE also finds LPURCHASE.
    const std::pair<const char *, const char *> names[] = {
        {"LNAME", "Last Name"}, {"COMPANY", "Company"},        {"ZIP", "Zip Code"},
        {"STATE", "State"},     {"PURCHASE", "Last Purchase"}, {"EMAIL", "Email Address"},
    };
    for (const auto &[word, name] : names)
        if (upper.contains(QLatin1String(word)))
            return QString::fromLatin1(name);
    return key;
}

// Takes over the table at once, even if opening then fails. A constructor cannot return a result,
// so it is kept in opened_ and the creator must ask opened() before using the window.
SUPPLIERWIN::SUPPLIERWIN(QWidget *owner, const QString &fileText, DBSERVER *suppliers)
    : QMainWindow(owner, Qt::Widget), suppliers_(suppliers)
{
    setObjectName(QStringLiteral("SUPPLIERWIN"));
    setAttribute(Qt::WA_DeleteOnClose);
    // As a child of the window the table is destroyed with it, and only after the destructor's
    // body has run, so finish() can still use it there.
    if (suppliers)
        suppliers->setParent(this);
    opened_ = open(fileText);
}

// Covers a window that is destroyed without a close event. After a normal close, or a failed
// opening, closed_ is already set and nothing is done twice.
SUPPLIERWIN::~SUPPLIERWIN()
{
    if (!closed_)
        finish();
}

// Builds the frame, checks the table, attaches its index and only then creates the pages, so that
// they start on a table with an order and a current record. Each failure shows its message, lets
// the table go and returns false.
bool SUPPLIERWIN::open(const QString &fileText)
{
    // The frame: the tab control over its whole area.
    tabs_ = controls::buildTabbedFrame(this, QStringLiteral("SUPPLIERWINDOWCLASS"),
                                       QStringLiteral("SUPPLIERWINDOWCLASS"),
                                       QStringLiteral("SUPPLIERTABS"), QMargins(2, 3, 0, 0));

    LSPLITSCREEN = false;
    BusyPointer busy;
    // The menu comes before the toolbar, which takes its commands from commands_.
    buildMenu();
    buildToolBar();
    setWindowTitle(QStringLiteral("SUPPLIERS"));
    // Makes finish() keep the grid's column layout when the window closes.
    LCOLUMNSAVE = true;

    // Setting closed_ keeps the destructor from running finish() on a window whose pages were not
    // built. Deleting the table takes it out of the window's children, so it is not deleted a
    // second time.
    auto giveUp = [&] {
        if (suppliers_) {
            suppliers_->Close();
            delete suppliers_.data();
        }
        closed_ = true;
        return false;
    };

    STATBAR(QStringLiteral("Setting up supplier data..."));
    if (!suppliers_ || !suppliers_->Used()) {
        // The busy pointer is taken away before the message, which waits for the user; the other
        // failures do the same.
        busy.done();
        MSG(QStringLiteral("Unable to open the supplier window due to file or network error."),
            QStringLiteral("SYSTEMS ERROR"));
        return giveUp();
    }
    DBSERVER &t = *suppliers_;
    // The first field's name is the test for a supplier file. Field numbers start at 1 here.
    if (t.FieldName(1) != QLatin1String("FNAME")) {
        busy.done();
        // Names the file as the caller gave it, else by the table's own path in capitals.
        const QString file = fileText.isEmpty() ? t.FileSpec().toUpper() : fileText;
        MSG(file + QStringLiteral(" is not a valid supplier file."), QStringLiteral("FILE ERROR"));
        return giveUp();
    }
    NSUPPLIERORDER =
        supplierOpeningOrder(SettingsIni ? SettingsIni->GETSTRING(QStringLiteral("SUPPLIERS"),
                                                                  QStringLiteral("Sort Order"))
                                         : QString());
    const QString index = tableIndexPath(StoreTable::Suppliers);
    // The index file is attached only when the table came without orders; a missing file counts as
    // a failure and is not built here.
    bool indexed = t.OrderCount() > 0 || (QFile::exists(index) && t.SetIndex(index));
    // The tests stop at the first failure, so no order is selected in an index with fewer than
    // six. GoTop() puts the table on the first supplier of the order before the pages read it.
    indexed = indexed && t.OrderCount() >= 6 && t.SetOrder(NSUPPLIERORDER) && t.GoTop();
    if (!indexed) {
        busy.done();
        MSG(QStringLiteral("Unable to open the supplier window due to file or network error."),
            QStringLiteral("SYSTEMS ERROR"));
        return giveUp();
    }

    browse_ = new SUPPLIERBROWSETAB(tabs_, suppliers_);
    tabs_->addTab(browse_, QStringLiteral("Browse"));
    detail_ = new SUPPLIERTAB(tabs_);
    tabs_->addTab(detail_, QStringLiteral("Detail"));
    tabs_->setCurrentIndex(0);
    controls::styleWindowTabs(tabs_);
    busy.done();
    WINCENTER(this);
    // The Detail page is bound last and paints the record the table stands on by then.
    detail_->Use(suppliers_);
    // In Qt a change of window flags hides a widget that is already visible, so this belongs
    // before the window is shown.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    STATBAR(QStringLiteral(" "));
    return true;
}

// Builds the menus from Menu and gives their commands one common handler, which first writes
// pending input and then calls the operation. Toolbar buttons are made from the same commands_.
void SUPPLIERWIN::buildMenu()
{
    // The short-form import has no operation: its entry stays disabled.
    QHash<QString, QMenu *> menus;
    commands_ = controls::buildMenuTable(
        this, Menu, menus, [this](const QString &operation, const QString &) {
            // What is being typed on the Detail page belongs to the record it
            // was typed for: it is written before any command moves on.
            if (detail_)
                detail_->takePendingInput();
            // The operation is found by its name at run time, so it must match an invokable method
            // of this class. A misspelled name still compiles and does nothing but log a Qt
            // warning. The direct connection runs the command before the handler returns.
            QMetaObject::invokeMethod(this, operation.toLatin1().constData(), Qt::DirectConnection);
        });
    // Runs after buildMenuTable(), which fills menus by path.
    for (const MenuTopic &topic : MenuTopics)
        if (QMenu *menu = menus.value(QString::fromLatin1(topic.path))) {
            if (topic.status)
                menu->menuAction()->setStatusTip(QString::fromLatin1(topic.status));
            menu->menuAction()->setProperty("helpTopic", QString::fromLatin1(topic.help));
        }
}

void SUPPLIERWIN::buildToolBar()
{
    controls::buildToolBarTable(this, Tools, commands_);
}

// Called at the end of commands that move, filter or sort the table. It does nothing while the
// Browse page does not exist.
void SUPPLIERWIN::refreshGrid()
{
    if (browse_)
        browse_->refresh();
}

void SUPPLIERWIN::HB_SUPPLIERS()
{
    TVHELP(this, QStringLiteral("Supplier Database Overview"));
}

void SUPPLIERWIN::CLOSE()
{
    // Goes through closeEvent(), as closing from the frame does. With WA_DeleteOnClose Qt deletes
    // the window later, from the event loop, so the command that called this can still return.
    close();
}

void SUPPLIERWIN::closeEvent(QCloseEvent *event)
{
    // The table is finished with before Qt closes the window. finish() returns no answer, so it
    // cannot refuse the close.
    finish();
    QMainWindow::closeEvent(event);
}

// Writes what is pending, removes a supplier left blank, and detaches both pages before the table
// is closed. The order matters: the layout is read while the grid has its model, typing is stored
// before the table moves, and neither page may be bound to a table that is closing.
void SUPPLIERWIN::finish()
{
    if (closed_)
        return;
    // Set before any work: a lock question below can wait for the user, and a second call in that
    // time must return at once.
    closed_ = true;
    BusyPointer busy;
    if (LCOLUMNSAVE && browse_ && browse_->BROWSER()->model())
        MYSAVECOLUMNS(QStringLiteral("SUPPLIERWIN"), *browse_->BROWSER());
    // The table may be gone already; the column layout above is kept all the same.
    if (!suppliers_)
        return;
    DBSERVER &t = *suppliers_;
    if (detail_)
        detail_->takePendingInput();
    // A supplier added and left without a name or company sorts first in
    // the name orders: it is removed, unless it is the table's only record.
    // Only the first record of the order is looked at.
    t.GoTop();
    if (t.RecCount() > 1) {
        // Only the two names and the company count. A first record with nothing but a phone number
        // is blank by this test, while one with just a company is not.
        const auto blank = [&t] {
            return !t.EOF_() && trimmedField(t, "FNAME").isEmpty() &&
                   trimmedField(t, "LNAME").isEmpty() && trimmedField(t, "COMPANY").isEmpty();
        };
        if (blank()) {
            // RECLOCK() may ask the user about a busy record, so the pointer is restored first. If
            // the lock is not obtained, the blank supplier stays.
            busy.done();
            if (RECLOCK(this, t, 5)) {
                // Read again under the lock: another station may have named
                // the supplier meanwhile, and then it stays.
                t.Skip(0);
                // This deletion does not raise the suppliers' rebuild flag. TOOLSDELETE() allows
                // for that by looking at deleted records too.
                if (blank())
                    t.Delete();
                t.Commit();
                t.Unlock(t.RecNo());
            }
        }
        t.Commit();
    }
    // Disconnects the page, so that the notices of the closing table no longer reach it.
    if (detail_)
        detail_->Use(nullptr);
    // model() is null when the Browse page was not linked to a table.
    if (browse_ && browse_->model())
        browse_->model()->Release();
    t.Skip(0);
    t.Commit();
    t.ClearIndex();
    // The table is only closed here; as a child of the window it is deleted with it.
    t.Close();
}

void SUPPLIERWIN::VIEWALL()
{
    BusyPointer busy;
    suppliers_->ClearFilter();
    // The move to the top also gives Flag All its starting point: setFlags() works from the
    // current supplier down.
    suppliers_->GoTop();
    refreshGrid();
}

void SUPPLIERWIN::VIEWMARKED()
{
    BusyPointer busy;
    // The filter expression is the flag field itself, so a record passes when its flag is true.
    // The supplier that was current may not pass, hence the move to the first one that does.
    suppliers_->SetFilter(QStringLiteral("PR"));
    suppliers_->GoTop();
    refreshGrid();
}

void SUPPLIERWIN::GOTOP()
{
    // First in the current order and within the current filter, not record number 1.
    suppliers_->GoTop();
    refreshGrid();
}

void SUPPLIERWIN::GOBOTTOM()
{
    suppliers_->GoBottom();
    refreshGrid();
}

// The dialog works on the window's own table, so a move it makes is a move of this window. The
// grid is refreshed even when the dialog is not available.
void SUPPLIERWIN::SUPPLIERFIND()
{
    if (controls::windowAvailable(QStringLiteral("SUPPLIERFINDDIALOG"),
                                  QStringLiteral("Find Supplier")))
        controls::openWindow(QStringLiteral("SUPPLIERFINDDIALOG"), this,
                             TableWindowArgs{suppliers_});
    refreshGrid();
}

void SUPPLIERWIN::VIEWSORT()
{
    // Opened by the name given in registerSupplierWindows(), with this window as owner. The dialog
    // changes the table's order and current record itself, so the grid is read again afterwards.
    controls::openWindow(QStringLiteral("SUPPLIERSORTDIALOG"), this, TableWindowArgs{suppliers_});
    refreshGrid();
}

void SUPPLIERWIN::VIEWGETINFO()
{
    DBSERVER &t = *suppliers_;
    // The sort name is worked out from the key of the order in use, so it stays right after the
    // sort dialog has changed the order.
    controls::showTableStatus(t, {QStringLiteral("Current List : ") + t.FileSpec(),
                                  QStringLiteral("Total Suppliers : "), QStringLiteral("PR"),
                                  supplierSortName(t.OrderKey()),
                                  QStringLiteral("Current Position : Supplier ")});
}

void SUPPLIERWIN::GETEXCEL()
{
    // Only the file's path is handed over, so the window's filter and sort order play no part.
    // Typing on the Detail page is already stored, because the command handler wrote it first.
    LOADEXCEL(suppliers_->FileSpec());
}

// Runs a command that belongs to the window's owner. If there is no owner, or it has no such
// operation, windowAvailable() is called with the names instead; its answer is not needed, as
// nothing is opened here.
void SUPPLIERWIN::ownerCommand(const char *operation, const char *name)
{
    if (QWidget *owner = controls::ownerOf(this);
        owner && controls::hasOperation(owner, QString::fromLatin1(operation)))
        QMetaObject::invokeMethod(owner, operation, Qt::DirectConnection);
    else
        controls::windowAvailable(QString::fromLatin1(operation), QString::fromLatin1(name));
}

void SUPPLIERWIN::ONLINEMANUAL()
{
    ownerCommand("ONLINEMANUAL", "Online Manual");
}

void SUPPLIERWIN::FILEPRINTERSETUP()
{
    ownerCommand("FILEPRINTERSETUP", "Print Setup");
}

void SUPPLIERWIN::runPrint(const char *className, const char *name)
{
    // The client prints take the supplier window as their owner and print
    // its table's current record (or the table) in their supplier form.
    const QString print = QString::fromLatin1(className);
    // The class name selects the print and the second name is the one the user knows it by. The
    // table is passed on, so the print sees its current record, order and filter.
    if (controls::windowAvailable(print, QString::fromLatin1(name)))
        controls::openWindow(print, this, TableWindowArgs{suppliers_.data()});
    // A print may have moved the table, so the grid is brought back in line with it.
    refreshGrid();
}

void SUPPLIERWIN::SUPPRINTREC()
{
    runPrint("CLIENTPRINTREC", "Current Supplier");
}

void SUPPLIERWIN::SUPLIST()
{
    runPrint("CLIENTLIST", "Supplier List");
}

void SUPPLIERWIN::SUP_A5160()
{
    runPrint("A5160", "Mailing Labels");
}

// An envelope needs at least one of last name, company and first address line. A supplier with
// only a first name gets the message, one with only an address line is printed. The end of the
// table is tested first, since there is no record to read there.
void SUPPLIERWIN::SUPENV()
{
    const DBSERVER &t = *suppliers_;
    if (t.EOF_() || (trimmedField(t, "LNAME").isEmpty() && trimmedField(t, "COMPANY").isEmpty() &&
                     trimmedField(t, "ADDR1").isEmpty())) {
        MSG(QStringLiteral("This supplier record has insufficient information. Please find the "
                           "supplier you want or fill in the info on the screen."),
            QStringLiteral("OOPS"));
        return;
    }
    runPrint("ONEENV", "Envelope");
}

// Makes both windows known by name. It has to run before anything opens them with openWindow(), as
// VIEWSORT() does for the sort dialog.
void registerSupplierWindows()
{
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("SUPPLIERWIN"),
        [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            // No file text is passed, so a message about a wrong file names the table's own path.
            auto *window = new SUPPLIERWIN(owner, QString(), args.table);
            if (window->opened())
                return window;
            // A window that failed to open has already shown its message and let the table go. It
            // is deleted here, and null tells the opener that there is no window.
            delete window;
            return nullptr;
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("SUPPLIERSORTDIALOG"),
        [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            auto *dialog = new SUPPLIERSORTDIALOG(owner, args.table);
            // The dialog is centred here because its constructor does not do it; the supplier
            // window centres itself in open().
            WINCENTER(dialog);
            return dialog;
        });
}
