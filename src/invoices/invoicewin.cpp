// The invoice window: frame, menu and toolbar, opening and closing, views,
// flagging, reindex, the status box, deletion, refund and void, late
// charges, and the commands that open its dialogs.
#include "invoices/invoicewin.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "controls/menupath.h"
#include "controls/tablegrid.h"
#include "controls/tablestatus.h"
#include "controls/tablewindow.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "invoices/invoicepages.h"
#include "platform/paths.h"
#include "tables/auditlog.h"
#include "tables/catalogue.h"
#include "tables/documents.h"
#include "tables/latecharges.h"
#include "tables/locks.h"
#include "tables/reindex.h"
#include "xbase/dbf.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <vector>

namespace
{

// The views' filters. The expression text is what filters here, so the flagged
// view's text states its whole condition, invoices included, where a bare
// "PRTFLAG == true" would show flagged quotes and layaways too.
const QString kAllView = QStringLiteral("DOCTYPE == 1");
const QString kFlaggedView = QStringLiteral("DOCTYPE == 1 .AND. PRTFLAG");
// The test is "not zero" and not "above zero", so credits are listed too: an invoice refunded to
// -40.00 stays in this view, while a voided one, its balance set to 0, drops out.
const QString kNonZeroView = QStringLiteral("DOCTYPE == 1 .AND. BALANCE <> 0");

// The flag column's width, handed to bindGridColumns() for "prtflag"; it equals the 55 of that
// field's entry in defaultInvoiceColumns(), so change both together.
constexpr int FlagWidth = 55;
constexpr int RowHeight = 24;
// Must equal the number of the "&Unflag All" entry in Menu. menuItem() finds the action by it, and
// the views silently skip enabling or disabling when nothing is found.
constexpr int UnflagAllId = 6628;

// One command of the menu. `path` names the menus above it, outermost first and parted by '|'.
// `keyText` is only the text shown, and `key` is the combination itself, so the two have to be
// kept in step by hand. `operation` is the name of the window's method as text, so renaming a
// method means changing its entry here as well.
struct MenuEntry {
    const char *path;
    const char *caption;
    const char *keyText;
    QKeyCombination key;
    int id;
    const char *operation;
    bool separatorAfter;
    const char *status;
};
// This one table stands for the window's menu resource "INVOICEMENU" and its
// key table "INVOICEMENU_Accelerator"; an entry's key text follows its
// caption after a tab when the menu is built ("&Unflag All\tF6").
const MenuEntry Menu[] = {
    {"&File|&Print...",
     "&Current Invoice",
     nullptr,
     {},
     6601,
     "PRINTONEINVOICE",
     false,
     "Print the current invoice"},
    {"&File|&Print...",
     "&Flagged Invoices",
     nullptr,
     {},
     6602,
     "PRINTMARKEDINVOICES",
     false,
     "Print all flagged invoices"},
    {"&File|&Print...",
     "&Account Statement",
     nullptr,
     {},
     6603,
     "INVOICESTATEMENTS",
     false,
     "Print a statement of accounts"},
    {"&File|&Print...",
     "Receivables By &Invoice",
     nullptr,
     {},
     6604,
     "PRINTRECEIVABLES",
     false,
     "List open invoices"},
    {"&File|&Print...",
     "&Receivables By Client",
     nullptr,
     {},
     6605,
     "PRINTCLIENTDUE",
     false,
     "List clients with a balance"},
    {"&File",
     "P&rint Setup...",
     nullptr,
     {},
     6606,
     "FILEPRINTERSETUP",
     true,
     "Setup printer options"},
    {"&File", "E&xit", "F12", Qt::Key_F12, 6608, "CLOSEBUTTON", false, "Close invoice window"},
    {"&Edit",
     "&Find Invoice",
     nullptr,
     {},
     6610,
     "INVOICEFIND",
     false,
     "Find an invoice by seach target"},
    {"&Edit", "&Delete Invoice", nullptr, {}, 6611, "EDITDELETE", false, nullptr},
    {"&Edit",
     "&Delete All Flagged  Invoices",
     nullptr,
     {},
     6612,
     "TOOLSDELETE",
     true,
     "Delete all flagged invoices (be careful)"},
    {"&Edit",
     "&Invoice Header",
     nullptr,
     {},
     6614,
     "INVOICEHEADER",
     false,
     "Edit the standard invoice header and footer text"},
    {"&Edit|&Go To...", "&Top", "CTRL+Home", Qt::CTRL | Qt::Key_Home, 6616, "GOTOP", false,
     "Go to the first invoice"},
    {"&Edit|&Go To...", "&Bottom", "CTRL+End", Qt::CTRL | Qt::Key_End, 6617, "GOBOTTOM", false,
     "Go to last invoice"},
    {"&View", "&All Invoices", nullptr, {}, 6619, "VIEWALL", false, "See all the invoices on file"},
    {"&View",
     "&Flagged Invoices",
     nullptr,
     {},
     6620,
     "VIEWMARKED",
     false,
     "See only the flagged invoices"},
    {"&View",
     "&Non-Zero Balances",
     nullptr,
     {},
     6621,
     "VIEWNONZERO",
     true,
     "See only invoices with a non-zero balance"},
    {"&View", "&Sort...", nullptr, {}, 6623, "VIEWSORT", false, "Sort the invoices"},
    {"&View",
     "&Get Info",
     nullptr,
     {},
     6624,
     "VIEWGETINFO",
     false,
     "Get invoice file status and information"},
    {"&View", "&Open In MS-Excel", nullptr, {}, 6625, "GETEXCEL", false, nullptr},
    {"&Tools", "&Flag All", "F5", Qt::Key_F5, 6627, "TOOLSMARKALL", false,
     "Flag all the invoices in the list"},
    {"&Tools", "&Unflag All", "F6", Qt::Key_F6, 6628, "TOOLSUNMARK", false,
     "Unflag all invoices in the list"},
    {"&Tools", "&Calc Late Charges", nullptr, {}, 6629, "GETLATECHARGES", false, nullptr},
    {"&Tools", "&Reindex", nullptr, {}, 6630, "TOOLSREINDEX", false, nullptr},
    {"&Help", "&Help", nullptr, {}, 6632, "GETHELP", false, nullptr},
    {"&Help", "&User Guide (PDF)", nullptr, {}, 6633, "ONLINEMANUAL", false, nullptr},
};

// One tool button. It holds no operation of its own: `id` has to be the number of a Menu entry,
// from which buildToolBar() takes the operation.
struct ToolEntry {
    const char *caption;
    const char *tip;
    int id;
    QStyle::StandardPixmap picture;
    bool separatorAfter;
};
const ToolEntry Tools[] = {
    {"Close", nullptr, 6608, QStyle::SP_DialogCloseButton, true},
    {"Print", "Print the current invoice", 6601, QStyle::SP_FileDialogDetailedView, true},
    {"Find", "Locate a client's invoice", 6610, QStyle::SP_FileDialogContentsView, true},
    {"Sort", "Sort the invoices", 6623, QStyle::SP_FileDialogInfoView, true},
    {"Stat", "Print a statement of the current client's account", 6603,
     QStyle::SP_FileDialogListView, true},
    {"Del", "Erase the current invoice", 6611, QStyle::SP_TrashIcon, true},
    {"Head", "Edit invoice header", 6614, QStyle::SP_FileDialogNewFolder, true},
    {"Penalty", "Penalty", 6629, QStyle::SP_MessageBoxWarning, true},
    {"Top", "Go to first invoice", 6616, QStyle::SP_ArrowUp, false},
    {"Bott", "Go to last invoice", 6617, QStyle::SP_ArrowDown, true},
    {"Help", "Help", 6632, QStyle::SP_DialogHelpButton, false},
};

// The name Get Info gives the order with this key.
QString sortName(const QString &key)
{
    // The words are tried from the top and the first one found anywhere in the key wins, so their
    // order matters for a key of several fields: one holding both COMPANY and NAME is called
    // "Company", and "LNAME+FNAME" comes out as "Name". The comparison is case-sensitive.
    const std::pair<const char *, const char *> names[] = {
        {"CUSTNO", "Customer Number"}, {"COMPANY", "Company"}, {"NAME", "Name"}, {"DATE", "Date"},
        {"INVNO", "Invoice Number"},
    };
    for (const auto &[word, name] : names)
        if (key.contains(QLatin1String(word)))
            return QString::fromLatin1(name);
    // A key with none of the words is shown as it stands.
    return key;
}

QString amount(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

// --- texts --------------------------------------------------------------------

const QList<InvoiceColumn> &defaultInvoiceColumns()
{
    // Field, width and caption of each column, in the order shown. The browse page also compares
    // its columns with this list to tell an untouched layout from one the user has changed, so an
    // edit here alters the outcome of that test for layouts kept earlier.
    static const QList<InvoiceColumn> columns = {
        {QStringLiteral("prtflag"), 55, QStringLiteral("FLAG")},
        {QStringLiteral("fname"), 100, QStringLiteral("FIRST NAME")},
        {QStringLiteral("lname"), 150, QStringLiteral("LAST NAME")},
        {QStringLiteral("company"), 150, QStringLiteral("COMPANY")},
        {QStringLiteral("inv_no"), 75, QStringLiteral("INVOICE NO.")},
        {QStringLiteral("inv_date"), 75, QStringLiteral("DATE")},
        {QStringLiteral("total"), 75, QStringLiteral("TOTAL")},
        {QStringLiteral("balance"), 75, QStringLiteral("BALANCE")},
        {QStringLiteral("lastpaid"), 90, QStringLiteral("LAST PAYMENT")},
        {QStringLiteral("lastamt"), 90, QStringLiteral("AMOUNT PAID")},
        {QStringLiteral("acctno"), 80, QStringLiteral("ACCOUNT NUMBER")},
    };
    return columns;
}

QList<InvoiceColumn> invoiceColumns(const QList<QStringList> &kept)
{
    // Kept widths are text; the conversion to int cuts off a fraction, so 75.9 gives 75.
    return controls::keptGridColumns(kept, defaultInvoiceColumns(),
                                     [](const QString &width) { return int(NUMERIC(width)); });
}

// The sort order to start with, limited to the whole numbers 1 to 5. Anything else falls back to
// 1: a setting of 3 gives 3, while 0, 7 and 2.5 each give 1.
int invoiceStartOrder(const QString &setting)
{
    const double order = NUMERIC(setting);
    // The range is tested before the conversion to int, so the conversion never meets a number too
    // large for it.
    return order >= 1 && order <= 5 && order == int(order) ? int(order) : 1;
}

// The text put before an invoice's notes on a refund. With 40 paid and 60 still open it reads
// "40.00 REFUNDED ON", the date, then "BALANCE DUE WAS 60.00", with a rule of 80 underscores on
// the next line. With a balance of 0 or a credit the balance part is left out and the rule has 84.
QString invoiceRefundStamp(double paid, double balance, const QDate &today)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString head = amount(paid) + QStringLiteral(" REFUNDED ON ") + dateToText(today);
    if (balance > 0)
        return head + QStringLiteral("  -  BALANCE DUE WAS ") + amount(balance) + crlf +
               QString(80, QLatin1Char('_')) + crlf;
    return head + crlf + QString(84, QLatin1Char('_')) + crlf;
}

// The counterpart for a void. The former balance is written whatever it was, zero and credits
// included, because the void sets the field to 0 and this text is then the record of it in the
// notes.
QString invoiceVoidStamp(double balance, const QDate &today)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("VOIDED ON ") + dateToText(today) + QStringLiteral("  -  BALANCE WAS ") +
           amount(balance) + crlf + QString(84, QLatin1Char('_')) + crlf;
}

// The audit log's entry for a deleted invoice. The number is printed without decimals (1042.0 as
// "1042") and the names lose the blanks around them. The entry ends in two line ends written LF
// CR, the reverse of the CR LF used in the notes stamps.
QString invoiceDeletionText(double number, const QString &firstName, const QString &lastName)
{
    return QStringLiteral("  DELETED INVOICE NO.") + QString::number(number, 'f', 0) +
           QStringLiteral(" FOR ") + firstName.trimmed() + QLatin1Char(' ') + lastName.trimmed() +
           QStringLiteral("\n\r\n\r");
}

// --- Browse page ------------------------------------------------------------------

INVOICEBROWSETAB::INVOICEBROWSETAB(QWidget *owner, DBSERVER *invoices)
    : QWidget(owner), invoices_(invoices)
{
    setObjectName(QStringLiteral("INVOICEBROWSETAB"));
    controls::buildDialog(QStringLiteral("INVOICEBROWSETAB"), this, this);
    grid_ = controls::makeTableGrid(this, QStringLiteral("BBROWSER1"));
    controls::setUpTableGrid(grid_, RowHeight, QAbstractItemView::NoEditTriggers);

    // The layout is read before the table is checked, so columns_ is filled even when the
    // constructor leaves early.
    columns_ = invoiceColumns(MYGETCOLUMNS(QStringLiteral("INVOICEWIN")));
    model_ = new controls::TableGridModel(this);
    model_->setOwnerWindow(this);
    model_->setLockTimeout(5);
    // Without an open table the page stays an empty grid: no columns are bound and no row signal
    // is connected.
    if (!invoices_ || !invoices_->Used()) {
        MSG(QStringLiteral("Invoice data not linked to browser window."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    // A default column is at least as wide as its caption; a kept layout
    // shows the widths the user left. A field the table lacks ends the
    // set-up of the columns there.
    const bool setUp = controls::bindGridColumns(grid_, model_, *invoices_, columns_,
                                                 columns_ == defaultInvoiceColumns(),
                                                 QStringLiteral("prtflag"), FlagWidth);
    // The table is handed over as a function and not as a pointer, so invoices_ is looked up at
    // the time of each call. following_ is shared with follow() and refresh(), which pass the same
    // member on.
    controls::moveTableWithGrid(
        this, grid_, model_, [this]() -> DBSERVER * { return invoices_; }, following_);
    // Connected after the columns are bound. The direct call of follow() below brings table and
    // grid into step once, without waiting for the user to move.
    connect(model_, &GridModel::currentRowChanged, this, [this] { follow(); });
    follow();
    if (setUp)
        grid_->setFocus();
}

void INVOICEBROWSETAB::follow()
{
    controls::followGridRow(grid_, model_, following_);
}

// The opposite direction to follow(): called after the window has moved or changed the table
// itself, so that the grid shows the table's state.
void INVOICEBROWSETAB::refresh()
{
    controls::refreshTableGrid(grid_, model_, following_);
}

// --- frame --------------------------------------------------------------------------

INVOICEWIN::INVOICEWIN(QWidget *owner, DBSERVER *invoices)
    : QMainWindow(owner, Qt::Widget), invoices_(invoices)
{
    setObjectName(QStringLiteral("INVOICEWIN"));
    // Closing the window also deletes it, so no pointer to it may be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    // The window becomes the table's parent and so its owner: the table goes when the window goes,
    // and the caller must not delete it as well.
    if (invoices)
        invoices->setParent(this);
    // A constructor cannot return a result, so whether the window came up is kept in opened_.
    opened_ = open();
}

INVOICEWIN::~INVOICEWIN()
{
    // Covers a window destroyed without a close event, for example together with its parent. The
    // table is still there at this point, since child objects are deleted only after this body has
    // run.
    if (!closed_)
        CLOSE();
}

bool INVOICEWIN::open()
{
    // The frame, menu and tool bar are built before the table is checked. On a refusal they exist,
    // but browse_, detail_ and pay_ have not been created, which is why refreshGrid() tests its
    // page first.
    tabs_ =
        controls::buildTabbedFrame(this, QStringLiteral("InvoiceWin"), QStringLiteral("INVOICEWIN"),
                                   QStringLiteral("INVOICETABS"), QMargins(2, 1, 2, 1));

    BusyPointer busy;
    setWindowTitle(QStringLiteral("INVOICES"));
    buildMenu();
    buildToolBar();
    LCALCPENALTY = false;
    // Gives up opening with a given text. The busy pointer is ended before the message, the table
    // is closed and deleted here, and closed_ is raised so that a later CLOSE() returns at once
    // and does not save or commit.
    const auto refuse = [&](const QString &text) {
        busy.done();
        MSG(text, QStringLiteral("FILE ERROR"));
        if (invoices_) {
            invoices_->Close();
            delete invoices_.data();
        }
        closed_ = true;
        return false;
    };
    // The same ending with one general text, for a table that was not opened or an index that
    // cannot be attached.
    const auto systemsError = [&] {
        busy.done();
        MSG(QStringLiteral("Unable to open the invoice window due to file or network error."),
            QStringLiteral("SYSTEMS ERROR"));
        if (invoices_) {
            invoices_->Close();
            delete invoices_.data();
        }
        closed_ = true;
        return false;
    };
    // Two forms of the table's path are in use: this one appears in the messages, while
    // tablePath() gives the one looked for on disk. The missing file is tested first so that it
    // gets its own message and not the general error.
    const QString path = tableListedPath(StoreTable::Invoices);
    if (platform::findFile(tablePath(StoreTable::Invoices)).isEmpty())
        return refuse(QStringLiteral("Cannot find ") + path.toUpper() + QLatin1Char('.'));
    if (!invoices_ || !invoices_->Used())
        return systemsError();
    // A cheap check that the file really is an invoice table: field 1 has to be named FNAME, in
    // capitals. It comes after the test for an open table, because it reads that table's
    // structure.
    if (invoices_->FieldName(1) != QLatin1String("FNAME"))
        return refuse(path + QStringLiteral(" is not a valid invoice file."));
    DBSERVER &t = *invoices_;
    // An empty table is no reason to refuse: the user is told and the window opens all the same.
    if (t.RecCount() == 0) {
        busy.done();
        MSG(QStringLiteral("There are no invoices on file. Invoices are only created when you "
                           "make ON ACCOUNT sales with a balance owing."),
            QStringLiteral("INVOICE FILE EMPTY"));
    }
    // With no settings object an empty text is passed on; invoiceStartOrder() turns whatever it
    // gets into an order from 1 to 5.
    NINVOICEORDER =
        invoiceStartOrder(SettingsIni ? SettingsIni->GETSTRING(QStringLiteral("INVOICES"),
                                                               QStringLiteral("Sort Order"))
                                      : QString());
    // The index has to be attached before an order in it can be chosen on the next step.
    if (!t.SetIndex(tableIndexPath(StoreTable::Invoices)))
        return systemsError();
    t.SetOrder(NINVOICEORDER);
    // A failed filter does not stop the window either. Records of other document types may then be
    // in the list, so code walking the table cannot rely on the view alone to leave them out.
    if (!setInvoiceView()) {
        busy.done();
        MSG(QStringLiteral("Invoice filter failed. Quotes and layaways may also be displayed."),
            QStringLiteral("FILE ERROR"));
    }
    // Done after order and filter are set, so that the table stands on the first invoice of the
    // view and not on the first record of the file.
    t.GoTop();

    browse_ = new INVOICEBROWSETAB(tabs_, invoices_);
    tabs_->addTab(browse_, QStringLiteral("Browse"));
    detail_ = new DETAILTAB(this);
    tabs_->addTab(detail_, QStringLiteral("Detail"));
    pay_ = new PAYTAB(this);
    tabs_->addTab(pay_, QStringLiteral("Payment"));
    MOPINIT();
    detail_->Use(invoices_);
    pay_->Use(invoices_);
    pay_->POSTINIT();
    tabs_->setCurrentIndex(0);
    // Needs all three pages to be in the tab widget already, so a new page has to be added above
    // this call.
    controls::fitPagesToTabs(tabs_);
    tabs_->tabBar()->setExpanding(false);
    busy.done();
    WINCENTER(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    refreshGrid();
    return true;
}

void INVOICEWIN::buildMenu()
{
    std::vector<controls::MenuTableEntry> entries;
    for (const MenuEntry &e : Menu)
        entries.push_back({e.path, e.caption, e.keyText, e.key, e.operation, e.separatorAfter,
                           e.status, nullptr, e.id});
    QHash<QString, QMenu *> menus;
    // commands_ keeps the menu's actions for buildToolBar() and menuItem(). That is why open()
    // calls buildMenu() before buildToolBar().
    commands_ = controls::buildMenuTable(this, entries, menus);
    // The menus are keyed by their caption with its ampersand, so this lookup has to follow a
    // change of the caption in Menu.
    if (QMenu *edit = menus.value(QStringLiteral("&Edit")))
        edit->menuAction()->setStatusTip(QStringLiteral("Edit information"));
}

void INVOICEWIN::buildToolBar()
{
    // A tool stands for the menu entry of its number.
    std::vector<controls::ToolTableEntry> entries;
    // Finds the operation of a menu number: 6623, the Sort tool, gives "VIEWSORT". A number that
    // no entry carries gives an empty name.
    const auto operationOf = [](int id) -> const char * {
        for (const MenuEntry &m : Menu)
            if (m.id == id)
                return m.operation;
        return "";
    };
    for (const ToolEntry &e : Tools)
        entries.push_back(
            {e.caption, e.tip, operationOf(e.id), e.picture, false, e.separatorAfter});
    controls::buildToolBarTable(this, entries, commands_);
}

// The action of a menu number, or null when there is none; callers test for that. An action
// without the "menuId" property reads as 0, which matches no entry of Menu.
QAction *INVOICEWIN::menuItem(int id) const
{
    for (QAction *action : commands_)
        if (action->property("menuId").toInt() == id)
            return action;
    return nullptr;
}

void INVOICEWIN::refreshGrid()
{
    if (browse_)
        browse_->refresh();
}

// Replaces the table's filter and reports whether that worked. It does not move the record, so the
// view commands call GoTop() themselves: the current record may not belong to the new view.
bool INVOICEWIN::setView(const QString &expression)
{
    return invoices_->SetFilter(expression);
}

bool INVOICEWIN::setInvoiceView()
{
    return setView(kAllView);
}

// The result is dropped on purpose, so a failed sync is not reported to the callers.
void INVOICEWIN::syncInvoices()
{
    if (invoices_ && invoices_->Used())
        (void)invoices_->workarea().sync();
}

void INVOICEWIN::closeEvent(QCloseEvent *event)
{
    CLOSE();
    QMainWindow::closeEvent(event);
}

// Ends the work with the table: the column layout is saved, pending changes are committed, the
// grid's model lets go and the table is closed. It may be called more than once, from closeEvent()
// and from the destructor; closed_ is raised first, so the second call does nothing.
void INVOICEWIN::CLOSE()
{
    if (closed_)
        return;
    closed_ = true;
    BusyPointer busy;
    // The layout is saved only when the grid has a model. A page whose set-up stopped early has no
    // columns, and saving it would put an empty layout in place of the user's.
    if (browse_ && browse_->model() && browse_->Browser()->model())
        MYSAVECOLUMNS(QStringLiteral("INVOICEWIN"), *browse_->Browser());
    if (!invoices_)
        return;
    DBSERVER &t = *invoices_;
    t.ClearFilter();
    t.Skip(0);
    t.Commit();
    COMMITALLTABLES();
    // The model is released before the table closes, so that the grid does not go on reading from
    // a closed table.
    if (browse_ && browse_->model())
        browse_->model()->Release();
    t.Close();
}

void INVOICEWIN::CLOSEBUTTON()
{
    // This is the widget's own close(), not CLOSE() above. It sends the close event, which runs
    // CLOSE() and then lets the window go; calling CLOSE() directly would leave the window on
    // screen with its table closed.
    close();
}

// --- views --------------------------------------------------------------------------

void INVOICEWIN::VIEWALL()
{
    BusyPointer busy;
    // The old filter is removed first, so if the new one fails the table is left unfiltered, which
    // is what the message warns of.
    invoices_->ClearFilter();
    if (!setInvoiceView()) {
        busy.done();
        MSG(QStringLiteral("Invoice filter failed. Quotes and layaways may also be displayed."));
    }
    if (QAction *unflag = menuItem(UnflagAllId))
        unflag->setEnabled(true);
    invoices_->GoTop();
    refreshGrid();
}

void INVOICEWIN::VIEWMARKED()
{
    BusyPointer busy;
    // While only flagged invoices are shown, Unflag All is switched off: each record it cleared
    // would drop out of the very view that markAll() is walking. VIEWALL() switches it on again.
    if (setView(kFlaggedView)) {
        if (QAction *unflag = menuItem(UnflagAllId))
            unflag->setEnabled(false);
    } else {
        busy.done();
        MSG(QStringLiteral("Invoice filter failed. Exit the invoice window and try again."),
            QStringLiteral("FILE ERROR"));
    }
    invoices_->GoTop();
    refreshGrid();
}

void INVOICEWIN::VIEWNONZERO()
{
    BusyPointer busy;
    invoices_->ClearFilter();
    if (!setView(kNonZeroView)) {
        busy.done();
        MSG(QStringLiteral("Invoice filter failed. Exit the invoice window and try again."),
            QStringLiteral("FILE ERROR"));
    }
    invoices_->GoTop();
    refreshGrid();
}

// Sets or clears the flag on every record of the current view. The walk follows the filter, so in
// the non-zero view the invoices with a zero balance keep their flag as it was. If the table lock
// is not granted, nothing is changed.
void INVOICEWIN::markAll(bool flag)
{
    DBSERVER &t = *invoices_;
    if (!FILELOCK(this, t, 5))
        return;
    const quint32 noted = t.RecNo();
    BusyPointer busy;
    // The walk moves the table's own record pointer, so notification is held back to keep attached
    // windows from following every step.
    t.SuspendNotification();
    // A record whose flag already has the wanted value is not written, which keeps the writes down
    // to the real changes.
    for (t.GoTop(); !t.EOF_(); t.Skip(1))
        if (t.FieldGet(QStringLiteral("PRTFLAG")).toBool() != flag)
            t.FieldPut(QStringLiteral("PRTFLAG"), flag);
    t.Commit();
    t.Unlock();
    t.ResetNotification();
    // Back to the record the user stood on, after notification is on again, so that attached
    // windows learn of this move.
    t.GoTo(noted);
    refreshGrid();
}

void INVOICEWIN::TOOLSMARKALL()
{
    markAll(true);
}

void INVOICEWIN::TOOLSUNMARK()
{
    markAll(false);
}

// Rebuilds the index and returns to the view of all invoices in order 1, whatever sort or view was
// on before. False means that the table lock was not granted and nothing was touched;
// TOOLSDELETE() depends on that result.
bool INVOICEWIN::TOOLSREINDEX()
{
    DBSERVER &t = *invoices_;
    if (!FILELOCK(this, t, 10))
        return false;
    STATBAR(QStringLiteral("Rebilding index files..."));
    BusyPointer busy;
    t.SuspendNotification();
    // The index is detached first, since a pack changes record numbers and the old index would
    // point at the wrong records.
    t.ClearIndex();
    // A table others may have open is never packed here: a pack renumbers
    // the records under the other stations' open windows, whose next write
    // would land on another document. Deleted invoices stay hidden until the
    // rebuild at shutdown packs them (its flag stays raised).
    if (!t.Shared() && t.Pack())
        RebuildFlags[RebuildInvoices] = false;
    t.ClearStatus();
    const QString index = tableIndexPath(StoreTable::Invoices);
    INVOICEREINDEX(t, index);
    t.Skip(0);
    // Attaches the new index only if the rebuild left no orders open on the table; SetOrder(1)
    // below needs one.
    if (t.OrderCount() == 0)
        t.SetIndex(index);
    t.SetOrder(1);
    t.Commit();
    t.ClearFilter();
    setInvoiceView();
    t.Unlock();
    t.ResetNotification();
    t.GoTop();
    // Unflag All stays as the views left it: only View > All Invoices gives
    // it back after View > Flagged Invoices.
    refreshGrid();
    return true;
}

void INVOICEWIN::VIEWGETINFO()
{
    DBSERVER &t = *invoices_;
    controls::showTableStatus(
        t, {QStringLiteral("Data File : ") + QFileInfo(t.FileSpec()).absoluteFilePath(),
            QStringLiteral("Total Invoices : "), QStringLiteral("PRTFLAG"), sortName(t.OrderKey()),
            QStringLiteral("Current Position : Record ")});
}

void INVOICEWIN::GETHELP()
{
    TVHELP(this, QStringLiteral("Invoice Database Overview"));
}

void INVOICEWIN::GETEXCEL()
{
    LOADEXCEL(invoices_->FileSpec());
}

void INVOICEWIN::ONLINEMANUAL()
{
    // The guide belongs to the owner window: if that has an operation of this name, it is called
    // by name, so this window needs no knowledge of the owner's class. Otherwise windowAvailable()
    // is asked, and its answer is not used.
    if (QWidget *owner = controls::ownerOf(this);
        owner && controls::hasOperation(owner, QStringLiteral("ONLINEMANUAL")))
        QMetaObject::invokeMethod(owner, "ONLINEMANUAL");
    else
        controls::windowAvailable(QStringLiteral("ONLINEMANUAL"), QStringLiteral("User Guide"));
}

void INVOICEWIN::GOTOP()
{
    invoices_->GoTop();
    refreshGrid();
}

void INVOICEWIN::GOBOTTOM()
{
    invoices_->GoBottom();
    refreshGrid();
}

// --- deletion -----------------------------------------------------------------------

void INVOICEWIN::EDITDELETE()
{
    // Checked before the question and the lock, so a user below level 3 neither sees the
    // confirmation nor holds up another station.
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    DBSERVER &t = *invoices_;
    // Past the last invoice there is nothing to delete: the audit log would
    // get an entry for an invoice that never was.
    if (t.EOF_())
        return;
    if (!MSG_OC(QStringLiteral("Do you want to permanently delete this invoice?"),
                QStringLiteral("CONFIRM DELETION")))
        return;
    if (!RECLOCK(this, t, 5))
        return;
    // The record number and the audit text are taken before the deletion, because the table is
    // moved to another record below and the fields would then be those of another invoice.
    const quint32 deleted = t.RecNo();
    const QString entry = invoiceDeletionText(t.FieldGet(QStringLiteral("INV_NO")).toDouble(),
                                              t.FieldGet(QStringLiteral("FNAME")).toString(),
                                              t.FieldGet(QStringLiteral("LNAME")).toString());
    t.Delete();
    t.Commit();
    // Steps off the deleted record, so that the grid is not refreshed while standing on it.
    if (t.EOF_())
        t.Skip(-1);
    else
        t.Skip(1);
    RebuildFlags[RebuildInvoices] = true;
    t.Commit();
    // Unlocked by its noted number, since the current record is a different one by now.
    t.Unlock(deleted);
    syncInvoices();
    // Logged last, after the deletion is committed: when the user declines or the lock is not
    // granted, the method has returned earlier and the log gets no entry.
    WRITEAUDITENTRY(entry);
    refreshGrid();
}

void INVOICEWIN::TOOLSDELETE()
{
    if (!controls::confirmBulkDeletion(
            QStringLiteral("Do You want to permanently delete all the flagged invoices?")))
        return;
    DBSERVER &t = *invoices_;
    STATBAR(QStringLiteral("Deleting flagged invoices..."));
    BusyPointer busy;
    // Every flagged invoice on account, whatever the view: a flagged quote
    // or layaway (the register's documents window flags them too) stays.
    const auto flaggedInvoice = [&t] {
        // The test for deleted records is needed because the visit below shows them too; without
        // it an invoice deleted earlier but still flagged would count as new work and raise the
        // rebuild flag.
        return !t.Deleted() && t.FieldGet(QStringLiteral("PRTFLAG")).toBool() &&
               t.FieldGet(QStringLiteral("DOCTYPE")).toInt() == 1;
    };
    bool any = false;
    // Each record by number, deleted ones shown, is read under its own lock;
    // one whose lock is given up stays as it is.
    controls::visitEveryRecord(t, [&](quint32 recno) {
        // Returning true goes on to the next record, so one busy invoice does not end the whole
        // run.
        if (!t.GoTo(recno) || !RECLOCK(this, t, 5))
            return true;
        // Tested after the lock is held, so a flag cleared on another station in the meantime is
        // respected.
        if (flaggedInvoice()) {
            t.Delete();
            any = true;
        }
        t.Unlock(recno);
        return true;
    });
    // Raised before TOOLSREINDEX() runs, because a successful pack there lowers it again. Raised
    // afterwards, it would call for a rebuild that had already been done.
    if (any)
        RebuildFlags[RebuildInvoices] = true;
    syncInvoices();
    if (!TOOLSREINDEX()) {
        refreshGrid();
        busy.done();
        t.GoTop();
    }
}

// --- dialogs --------------------------------------------------------------------------

void INVOICEWIN::INVOICEFIND()
{
    if (controls::windowAvailable(QStringLiteral("INVOICEFINDDIALOG"),
                                  QStringLiteral("Find Invoice")))
        controls::openWindow(QStringLiteral("INVOICEFINDDIALOG"), this, TableWindowArgs{invoices_});
    refreshGrid();
}

void INVOICEWIN::VIEWSORT()
{
    // DialogNumber carries the present order while the sort dialog is opened and is put back to 0
    // at the end. The new order is read from the table and not from the dialog, so it stays right
    // when no other sort was chosen.
    DialogNumber = NINVOICEORDER;
    if (controls::windowAvailable(QStringLiteral("INVOICESORT"), QStringLiteral("Sort")))
        controls::openWindow(QStringLiteral("INVOICESORT"), this, TableWindowArgs{invoices_});
    refreshGrid();
    NINVOICEORDER = invoices_->OrderNumber();
    DialogNumber = 0;
}

void INVOICEWIN::INVOICEHEADER()
{
    if (controls::windowAvailable(QStringLiteral("INVOICEHEADERWIN"),
                                  QStringLiteral("Invoice Header")))
        controls::openWindow(QStringLiteral("INVOICEHEADERWIN"), this);
}

void INVOICEWIN::PRINTBUTTON()
{
    PRINTONEINVOICE();
}

// --- refund and void ------------------------------------------------------------------

bool INVOICEWIN::writeBalanceAndNotes(const std::function<std::optional<Stamped>()> &stamp)
{
    // The common path of refund and void. `stamp` works out the new balance and the note, or
    // returns nothing to leave the invoice alone. False means that nothing was written, either
    // because the lock was not granted or because `stamp` declined.
    DBSERVER &t = *invoices_;
    // Locked, read, written and committed at once rather than left for the
    // next move: the balance is money, so it is decided on the record as the
    // lock reads it, and the lock is not held while the window waits.
    if (!RECLOCK(this, t, 10))
        return false;
    // The invoice as the lock reads it: another station may have taken a
    // payment on it since it was shown.
    t.GoTo(t.RecNo());
    // Called between the re-read and the write, so a callback must read its figures from the table
    // and not bring along values from before the lock.
    const std::optional<Stamped> stamped = stamp();
    if (stamped) {
        t.FieldPut(QStringLiteral("BALANCE"), stamped->balance);
        // The new stamp goes in front of the old notes, so the latest entry stands at the top and
        // nothing written earlier is lost.
        t.FieldPut(QStringLiteral("NOTES"),
                   stamped->stamp + t.FieldGet(QStringLiteral("NOTES")).toString());
        t.Commit();
    }
    // Reached on both ways, so a declined stamp does not leave the record locked.
    t.Unlock(t.RecNo());
    if (!stamped)
        return false;
    syncInvoices();
    refreshGrid();
    // The other two pages show fields of the same record, so they are refreshed along with the
    // grid.
    if (detail_)
        detail_->refreshControls();
    if (pay_)
        pay_->refreshControls();
    return true;
}

namespace
{

// What the client paid on the current invoice: its total less its balance.
double paidOn(const DBSERVER &t)
{
    // Rounded to cents because the difference of two binary fractions is rarely exact: 0.30 less
    // 0.10 comes out slightly below 0.20, and a stamp or a comparison should not depend on that.
    return ROUND(t.FieldGet(QStringLiteral("TOTAL")).toDouble() -
                     t.FieldGet(QStringLiteral("BALANCE")).toDouble(),
                 2);
}

bool nothingToRefund(double paid)
{
    // One cent is the smallest refund. A balance above the total gives a negative amount and
    // counts as nothing paid too. The function shows the message itself, so a caller only has to
    // stop.
    if (paid >= 0.01)
        return false;
    MSG_STOP(QStringLiteral("There is nothing to refund because nothing was paid."),
             QStringLiteral("SORRY"));
    return true;
}

} // namespace

void INVOICEWIN::INVOICEREFUNDBUTTON()
{
    DBSERVER &t = *invoices_;
    // Past the last invoice the blank record shows nothing paid.
    if (nothingToRefund(paidOn(t)))
        return;
    if (!MSG_YN(QStringLiteral("Are you sure you want to refund this invoice?"),
                QStringLiteral("CONFIRM REFUND")))
        return;
    // The amount is worked out a second time under the lock, since the first check was made on the
    // record as it was before the question. With a total of 100 and a balance of 60, 40 was paid:
    // the balance becomes -40 and the note names both the 40.00 and the former 60.00.
    writeBalanceAndNotes([&t]() -> std::optional<Stamped> {
        const double paid = paidOn(t);
        if (nothingToRefund(paid))
            return std::nullopt;
        const double balance = t.FieldGet(QStringLiteral("BALANCE")).toDouble();
        return Stamped{-paid, invoiceRefundStamp(paid, balance, service<Clock>().today())};
    });
}

void INVOICEWIN::INVOICEVOIDBUTTON()
{
    DBSERVER &t = *invoices_;
    // Past the last invoice there is no record to stamp: a write there
    // would land on no invoice.
    if (t.EOF_())
        return;
    if (!MSG_YN(QStringLiteral("Are you sure you want to void this invoice?")))
        return;
    // This callback never declines, so a void is left undone here only when the lock is not
    // granted. The balance is read before it is replaced by 0, which lets the note keep it; the
    // total is not touched.
    writeBalanceAndNotes([&t]() -> std::optional<Stamped> {
        const double balance = t.FieldGet(QStringLiteral("BALANCE")).toDouble();
        return Stamped{0, invoiceVoidStamp(balance, service<Clock>().today())};
    });
}

// --- late charges ---------------------------------------------------------------------

void INVOICEWIN::GETLATECHARGES()
{
    DBSERVER &t = *invoices_;
    // Noted before the walk moves the table, and used at the end to bring the user back to the
    // same invoice.
    const quint32 noted = t.RecNo();
    if (!MSG_OC(QStringLiteral("Do You want to re-calculate late charges on all overdue invoices?"),
                QStringLiteral("CONFIRM")))
        return;
    STATBAR(QStringLiteral("Calculating late charges- please wait..."));
    BusyPointer busy;
    t.SuspendNotification();
    LateChargeRule rule(this);
    int count = 0;
    for (t.GoTop(); !t.EOF_() && rule.termsReadable(); t.Skip(1)) {
        // Tested here although the views filter on it too, because the window also opens when its
        // filter has failed.
        if (t.FieldGet(QStringLiteral("DOCTYPE")).toInt() != 1)
            continue;
        std::optional<double> charge = rule.chargeOf(t);
        // No value ends the whole run, not just this invoice; charges written up to here stay.
        if (!charge)
            break;
        // A charge that stands already is not written again.
        if (*charge != t.FieldGet(QStringLiteral("PENALTY")).toDouble()) {
            // Each invoice is locked only while its charge is written, and
            // read again under the lock: a payment another station took
            // meanwhile changes what is owed.
            // Its lock given up, the invoice keeps its old charge: it is not
            // counted as owing the one worked out.
            if (!RECLOCK(this, t, 10))
                continue;
            t.Skip(0);
            // The second result replaces the first, so the count below goes by the figures read
            // under the lock.
            charge = rule.chargeOf(t);
            if (charge && *charge != t.FieldGet(QStringLiteral("PENALTY")).toDouble()) {
                t.FieldPut(QStringLiteral("PENALTY"), *charge);
                t.Commit();
            }
            t.Unlock(t.RecNo());
            if (!charge)
                break;
        }
        // Counts each invoice that owes a charge, whether or not it was written now: one with 5.00
        // on file and 5.00 worked out is not rewritten but is counted. One whose charge came out
        // as 0 is not.
        if (*charge > 0)
            ++count;
    }
    t.GoTo(noted);
    t.ResetNotification();
    syncInvoices();
    refreshGrid();
    busy.done();
    // Without the setup table nothing was worked out: its message said so.
    if (rule.termsReadable())
        MSG(QStringLiteral("There are now ") + QString::number(count) +
                QStringLiteral(" invoices with late charges owing."),
            QStringLiteral("DONE"));
}
