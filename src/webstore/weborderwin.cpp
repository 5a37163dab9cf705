/*
 * Runs the dialog in which web shop orders are listed, edited, printed, deleted and imported, over
 * one order table that the grid, the bound boxes and the commands share. Menu and toolbar entries
 * hand an operation name to controls::runCommand(); the handlers move or change the table's
 * current record and then call refresh() to bring grid and boxes into line. Edits run from a box
 * through putTyped() to FieldPut(). Imports from a chosen file and from FTP downloads meet in
 * PARSESALES(), which cuts the text into orders that fillOrder() writes into new records. Bulk
 * work suspends the table's notifications and must reset them before its last refresh.
 */
#include "webstore/weborderwin.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "common/xmlparse.h"
#include "controls/commands.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "controls/menupath.h"
#include "controls/myopendialog.h"
#include "controls/pendingedit.h"
#include "controls/tablegrid.h"
#include "controls/typingrules.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "reports/labels.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/filetext.h"
#include "tables/locks.h"
#include "tables/reindex.h"
#include "tables/weborders.h"
#include "webstore/ftpsetup.h"
#include "webstore/ftpwin.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

// The key under which the grid's column layout is read in setUpGrid() and saved or cleared in
// PBCLOSE(); both sides must use the same one.
const QString kLayoutKey = QStringLiteral("ECOMWIN");
// The index orders of a monthly order table.
constexpr int kOrderName = 1;
// These numbers go straight to SetOrder(), so they must match the order in which the index file
// holds its sort orders. duplicateAllowed() also relies on the number order being sorted by
// ORD_NO.
constexpr int kOrderCompany = 2;
constexpr int kOrderNumber = 3;
constexpr int kOrderDate = 4;

// One menu command. The menu is a path whose levels are parted by a bar, so "View|Sort By..." puts
// the entry into a submenu of View. The operation is the name given to controls::runCommand(), and
// the toolbar table uses the same names.
struct MenuEntry {
    const char *menu;
    const char *caption;
    const char *operation;
    QKeyCombination key;
    const char *keyText;
    bool separatorAfter = false;
    bool separatorBefore = false; // in its own menu, after a submenu above it
};
constexpr QKeyCombination kNoKey{};

// This one table stands for the window's menu resource ("OrdersMenu") and
// its key table ("OrdersMenu_Accelerator");
// an entry's key text follows its caption after a tab when the menu is built.
const MenuEntry kMenu[] = {
    {"&File", "Open A Monthly Order File", "OLDORDERS", kNoKey, ""},
    {"&File", "Download Orders From The Web", "FTPNEWORDERS", kNoKey, ""},
    {"&File", "Import Orders From An XML File", "NEWORDERS", kNoKey, "", true},
    {"&File", "Print Order", "PRINTORDER", Qt::Key_F10, "F10"},
    {"&File", "Print Shipping Label", "SHIPLABEL", kNoKey, "", true},
    {"&File", "FTP Setup ", "FTPWEBSETUP", kNoKey, "", true},
    {"&File", "Close", "PBCLOSE", Qt::Key_F12, "F12"},
    {"Edit", "Delete Completed Orders", "PBDELETEALL", kNoKey, ""},
    {"Edit", "Delete Current Order", "EDITDELETE", kNoKey, ""},
    {"Edit", "Delete All", "DELETEALL", kNoKey, "", true},
    {"Edit", "Go To Top", "ORDERSTOP", kNoKey, ""},
    {"Edit", "Go To Bottom", "ORDERSBOTTOM", kNoKey, ""},
    {"View", "Show/Hide Completed Orders", "HIDEDONE", kNoKey, "", true},
    {"View|Sort By...", "Order Number", "SORTNUMBER", Qt::Key_F2, "F2"},
    {"View|Sort By...", "Client Name", "SORTNAME", Qt::Key_F3, "F3"},
    {"View|Sort By...", "Order Date", "SORTDATE", Qt::Key_F4, "F4"},
    {"View|Sort By...", "Company", "SORTCOMPANY", Qt::Key_F5, "F5"},
    {"View", "Reindex", "VIEWREINDEX", kNoKey, "", false, true},
    {"Help", "Help", "HB_NEWORDERS", kNoKey, ""},
};

// One toolbar button. Its operation should be one that the menu table also knows, so that button
// and menu entry run the same handler.
struct ToolEntry {
    const char *operation; // nullptr: a separator
    const char *text;
    const char *tip;
};

const ToolEntry kTools[] = {
    {"PBCLOSE", "Close", "Close window"},
    {nullptr, nullptr, nullptr},
    {"OLDORDERS", "Open", "Open a monthly order file"},
    {nullptr, nullptr, nullptr},
    {"FTPNEWORDERS", "Get Orders", "Get new online orders"},
    {nullptr, nullptr, nullptr},
    {"PRINTORDER", "Print", "Print"},
    {nullptr, nullptr, nullptr},
    {"SHIPLABEL", "Label", "Print a shipping label"},
    {nullptr, nullptr, nullptr},
    {"EDITDELETE", "Delete", "Delete"},
    {nullptr, nullptr, nullptr},
    {"HIDEDONE", "Hide/Show", "Hide / show completed orders"},
    {nullptr, nullptr, nullptr},
    {"ORDERSTOP", "Top", "Go Top"},
    {"ORDERSBOTTOM", "Bottom", "Go Bottom"},
    {nullptr, nullptr, nullptr},
    {"HB_NEWORDERS", "Help", "Help"},
};

// The bound controls, by field: the multi-line ones are memo fields.
const char *const kBoundFields[] = {"ITEMLIST",  "TOTAL",    "TAX1NAME", "SHIPPRICE",
                                    "SHIPTO",    "SHIPCODE", "TAX1RATE", "TAX1TOTAL",
                                    "TAX2TOTAL", "TAX2RATE", "TAX2NAME", "PAIDBY"};

// Turns the table's file name into a readable title: a file ORDERS_MARCH_2024.DBF gives "ORDERS
// MARCH 2024". Only the last suffix is cut, and the underscores become blanks.
QString displayName(const DBSERVER &table)
{
    return QFileInfo(table.FileSpec())
        .completeBaseName()
        .replace(QLatin1Char('_'), QLatin1Char(' '));
}

} // namespace

// Each row holds the field name, the width in pixels and the heading, in the order in which the
// columns appear. setUpGrid() reads the rows by these positions and accepts a saved layout only
// when it has as many rows as this list, so a column added or removed here needs the count there
// changed too.
QList<QStringList> webOrderDefaultColumns()
{
    return {
        {"complete", "45", "DONE"},
        {"ord_no", "70", "ORDER"},
        {"ordate", "70", "DATE"},
        {"fname", "80", "FIRST NAME"},
        {"lname", "100", "LAST NAME"},
        {"company", "100", "COMPANY"},
        {"city", "80", "CITY"},
        {"state", "80", "STATE / PROV"},
        {"zip", "60", "POSTAL CODE"},
        {"addr1", "150", "ADDRESS 1"},
        {"addr2", "150", "ADDRESS 2"},
        {"country", "85", "COUNTRY"},
        {"homephone", "80", "PHONE NUMBER"},
        {"email", "180", "EMAIL"},
    };
}

// The order of the steps matters: the resource controls are built and scaled first, then the grid
// is laid over its placeholder, then the boxes are collected and connected, and only then does
// POSTINIT() open the view on the table.
E_COMMERCE::E_COMMERCE(QWidget *owner, DBSERVER *table, const QString &indexFile)
    : QDialog(owner), table_(table)
{
    setObjectName(QStringLiteral("E_COMMERCE"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("Toolbar"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(toolBar_);
    auto *host = new QWidget(this);
    layout->addWidget(host, 1);
    controls::buildDialog(QStringLiteral("E_COMMERCE"), host, this);
    // The window fits a 1024 x 768 screen with its menu bar and toolbar.
    const int bars = toolBar_->sizeHint().height() + menuBar_->sizeHint().height();
    // The height of the bars is taken off the room first, because the host holds only the
    // resource's controls and the bars stand above it.
    scaleWindowToFit(host, windowRoom(this) - QSize(0, bars));
    setMinimumSize(host->size() + QSize(0, bars));

    // The order list takes the place the resource keeps for it.
    QWidget *place = controls::namedControl<QWidget>(host, "ORDERLIST");
    // The placeholder's geometry is read after the scaling, so the grid gets the scaled place and
    // needs no scaling of its own.
    grid_ = new DBBROWSER(host);
    grid_->setObjectName(QStringLiteral("ODCBROWSER"));
    grid_->setGeometry(place->geometry());
    place->hide();

    if (auto *help = host->findChild<QPushButton *>(QStringLiteral("HELPBUTTON")))
        connect(help, &QPushButton::clicked, this, &E_COMMERCE::HB_NEWORDERS);
    // A field whose control the dialog lacks is passed over, so the list may name more fields than
    // the resource shows. The connected handlers keep the name as a pointer, which stays valid
    // because it points at a string literal.
    for (const char *name : kBoundFields) {
        QWidget *control = host->findChild<QWidget *>(QString::fromLatin1(name));
        if (!control)
            continue;
        bound_.append({QString::fromLatin1(name), control});
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            // editingFinished also comes when the focus leaves an untouched box. The modified
            // flag, which typing sets and setText() clears, keeps such a visit from writing the
            // rounded or trimmed display text back over the stored value.
            connect(edit, &QLineEdit::editingFinished, this, [this, edit, name] {
                if (!showing_ && edit->isModified())
                    putTyped(name, edit->text());
                // Cleared once the text has been dealt with, so that showCurrent() no longer takes
                // it for unfinished typing and may replace it.
                edit->setModified(false);
            });
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control);
                   memo && !memo->isReadOnly()) {
            // Memos have no editingFinished signal, so each change of the text is stored at once.
            // The signal also comes from setPlainText(), hence the showing_ test: without it,
            // merely showing an order would write to it. Read-only memos are shown but not
            // connected.
            connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, name] {
                if (!showing_)
                    // Memo lines end with carriage return and line feed.
                    putTyped(name, controls::toFileLineEnds(memo->toPlainText()));
            });
        }
    }
    // Comes last because showing the first order needs the grid and the list of bound boxes to
    // exist already.
    POSTINIT(table, indexFile);
}

// Covers a window destroyed without PBCLOSE(). The grid lets go of the table before the table
// closes, and after a normal close Used() is false, so nothing is committed or closed twice. The
// grid is a child widget and is still alive here, since Qt deletes children after this body has
// run.
E_COMMERCE::~E_COMMERCE()
{
    if (grid_)
        grid_->gridModel()->Release();
    if (table_ && table_->Used()) {
        table_->Commit();
        table_->Close();
    }
}

// Attaches the index before choosing an order from it, and opens at the last order by date.
// Without a table it returns early, leaving the window without menu, toolbar buttons and columns;
// that is why the handlers test OORDERS before using it.
void E_COMMERCE::POSTINIT(DBSERVER *table, const QString &indexFile)
{
    LHIDECOMPLETE = false;
    OORDERS = table;
    SORDERSINDEX = indexFile.trimmed();
    if (!OORDERS)
        return;
    OORDERS->SetIndex(SORDERSINDEX);
    OORDERS->SetOrder(kOrderDate);
    OORDERS->GoBottom();
    buildMenu();
    buildToolBar();
    setWindowTitle(displayName(*OORDERS).toUpper());
    setUpGrid();
    // From here on each notice from the table refills the boxes, which is why bulk work wraps
    // itself in SuspendNotification() and ResetNotification().
    connect(OORDERS, &DBSERVER::notice, this, [this] { showCurrent(); });
    showCurrent();
}

// Builds the columns from the saved layout or the default one, links the grid to the table, then
// sets widths and pins columns. Widths and pins come after Use(), when the header has its
// sections. Leaving early because the table is not open also leaves LCOLUMNSAVE untouched.
void E_COMMERCE::setUpGrid()
{
    QList<QStringList> layout = MYGETCOLUMNS(kLayoutKey);
    // The 14 is the number of rows in webOrderDefaultColumns(). A saved layout with any other
    // number of rows, such as an empty one on first use, is dropped whole in favour of the
    // defaults.
    const bool savedLayout = layout.size() == 14;
    if (!savedLayout)
        layout = webOrderDefaultColumns();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->gridModel()->setOwnerWindow(this);
    grid_->gridModel()->setLockTimeout(10);
    // A layout field the table lacks ends the set-up of the columns there;
    // the grid still shows the orders in the columns made before it.
    bool whole = true;
    for (const QStringList &row : layout) {
        const QString name = row.value(0).trimmed().toUpper();
        // FieldPos() gives 0 for a name that is not a field of the table; real positions start at
        // 1.
        if (OORDERS->FieldPos(name) == 0) {
            MSG_STOP(QStringLiteral("Failed to create data browser columns."),
                     QStringLiteral("PROCESS ERROR"));
            whole = false;
            break;
        }
        auto *column = new DATACOLUMN(name, 10, row.value(2));
        if (name == QLatin1String("COMPLETE"))
            column->LOGICDRAWFUNCTION();
        grid_->ADDCOLUMN(column);
    }
    if (!OORDERS->Used()) {
        MSG(QStringLiteral("Orders not linked to browser window."), QStringLiteral("FILE ERROR"));
        return;
    }
    grid_->Use(OORDERS);
    QHeaderView *header = grid_->horizontalHeader();
    const QList<DATACOLUMN *> columns = grid_->Columns();
    // The columns were added in layout order without gaps, so column i belongs to layout row i,
    // even when the set-up stopped early and there are fewer columns than rows.
    for (int i = 0; i < columns.size(); ++i) {
        int width = int(VAL(layout.value(i).value(1)));
        if (columns.at(i)->Name == QLatin1String("COMPLETE"))
            width = 45;
        // A default column is at least as wide as its heading, in this
        // system's font; a saved layout keeps the widths the user gave.
        if (!savedLayout)
            width =
                std::max(width, header->fontMetrics().horizontalAdvance(layout.value(i).value(2)) +
                                    4 * header->style()->pixelMetric(QStyle::PM_HeaderMargin));
        // No column gets narrower than 8 pixels, so one saved with width 0, or with a width that
        // reads as no number, can still be seen and dragged.
        header->resizeSection(i, std::max(width, 8));
    }
    // The DONE column cannot be moved, and the first column stays in view
    // when the grid scrolls sideways.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i)->Name == QLatin1String("COMPLETE"))
            controls::pinGridColumn(grid_, i);
    // Section 0 by position, which in a header whose sections have been moved need not be column
    // 0. logicalIndex() gives -1 when there are no columns at all, hence the test.
    const int first = header->logicalIndex(0);
    if (first >= 0) {
        controls::pinGridColumn(grid_, first);
        controls::freezeGridColumn(grid_, first);
    }
    // Tells PBCLOSE() whether the layout is worth saving. A partly built grid would otherwise be
    // stored with columns missing.
    LCOLUMNSAVE = whole;
    refresh();
    if (whole)
        grid_->setFocus();
}

// Walks the table once. The popups map remembers the menus already made by path, so entries that
// share a path land in the same menu and the order of the table is the order on screen.
void E_COMMERCE::buildMenu()
{
    QHash<QString, QMenu *> popups;
    for (const MenuEntry &entry : kMenu) {
        const QString operation = QString::fromLatin1(entry.operation);
        QAction *action = controls::menuTableAction(this, entry.caption, entry.operation, entry.key,
                                                    entry.keyText, "");
        // The key works while the focus is in any widget of this window, not only in the menu, and
        // does nothing while another window is active.
        action->setShortcutContext(Qt::WindowShortcut);
        // The operation is captured by value, since the loop's variable is gone by the time the
        // command is chosen.
        connect(action, &QAction::triggered, this,
                [this, operation] { controls::runCommand(this, operation); });
        QMenu *menu = controls::menuAtPath(menuBar_, popups, QString::fromLatin1(entry.menu));
        if (entry.separatorBefore)
            menu->addSeparator();
        menu->addAction(action);
        if (entry.separatorAfter)
            menu->addSeparator();
    }
}

void E_COMMERCE::buildToolBar()
{
    for (const ToolEntry &entry : kTools) {
        if (!entry.operation) {
            toolBar_->addSeparator();
            continue;
        }
        const QString operation = QString::fromLatin1(entry.operation);
        QAction *action = toolBar_->addAction(QString::fromLatin1(entry.text));
        action->setToolTip(QString::fromLatin1(entry.tip));
        connect(action, &QAction::triggered, this,
                [this, operation] { controls::runCommand(this, operation); });
    }
}

// Reads a field of the current order. Without an open table it gives an invalid QVariant, which
// callers see as an empty string or zero.
QVariant E_COMMERCE::field(const char *name) const
{
    if (!OORDERS || !OORDERS->Used())
        return {};
    return OORDERS->FieldGet(QString::fromLatin1(name));
}

// Writes to the current order without checking which order the boxes show; typed input must come
// through putTyped(). With no table or no record nothing is stored. The caller gets back the value
// it passed in, not the converted one.
QVariant E_COMMERCE::put(const char *name, const QVariant &value)
{
    if (!OORDERS || !OORDERS->Used() || OORDERS->RecNo() == 0)
        return value;
    const QString fieldName = QString::fromLatin1(name);
    const int position = OORDERS->FieldPos(fieldName);
    QVariant stored = value;
    // The boxes deliver text, but a numeric field takes a number: "12.50" typed for a field of
    // type N is stored as 12.5.
    if (position > 0 && OORDERS->FieldType(position) == 'N' && value.typeId() == QMetaType::QString)
        stored = VAL(value.toString());
    OORDERS->FieldPut(fieldName, stored);
    return value;
}

// When the table has moved on since the boxes were filled, the typed text belongs to another
// order. It is then dropped and the boxes are filled from the order that is current now.
QVariant E_COMMERCE::putTyped(const char *name, const QVariant &value)
{
    // Only into the order the fields show: a table moved without the window
    // shows its order now and takes nothing.
    if (!OORDERS || !shown_.still(*OORDERS)) {
        showCurrent();
        return value;
    }
    return put(name, value);
}

// Fills the boxes from the current record. showing_ is up meanwhile, so the handlers connected in
// the constructor don't take the new text for typing.
void E_COMMERCE::showCurrent()
{
    if (!OORDERS || !OORDERS->Used())
        return;
    // Text typed and not yet taken stays while the order is the one shown.
    const bool same = shown_.still(*OORDERS);
    // The comparison above must come before this line, because note() makes the current order the
    // one shown and the answer would then say nothing about a move.
    shown_.note(*OORDERS);
    showing_ = true;
    for (const auto &[name, control] : bound_) {
        const QVariant value = OORDERS->FieldGet(name);
        const int position = OORDERS->FieldPos(name);
        QString text;
        // Rates show four decimals and other numbers two: 8.25 appears as 8.2500 in TAX1RATE and
        // 12.5 as 12.50 in TOTAL.
        if (position > 0 && OORDERS->FieldType(position) == 'N')
            text = QString::number(value.toDouble(), 'f',
                                   name.endsWith(QLatin1String("RATE")) ? 4 : 2);
        else
            text = value.toString().trimmed();
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            // The box is left alone only when the order is still the same, the box has the focus
            // and its text was changed by hand. If any of these fails, the stored value wins.
            if (!same || !edit->hasFocus() || !edit->isModified())
                edit->setText(text);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            const QString memoText =
                value.toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // Setting the text of a QPlainTextEdit moves the cursor to the start and empties the
            // undo history. Since typing is stored at each change, a notice that follows would
            // otherwise throw the cursor about while the user writes.
            if (memo->toPlainText() != memoText)
                memo->setPlainText(memoText);
        }
    }
    showing_ = false;
}

// Handlers call this after moving or changing the table, as a suspended notification does not
// bring the window up to date by itself. The grid is refreshed only once it has been linked to a
// table.
void E_COMMERCE::refresh()
{
    if (grid_ && grid_->gridModel()->hasServer())
        grid_->gridModel()->refresh();
    showCurrent();
}

// A failed SetOrder() leaves the record and the window as they were; success moves to the first
// order of the new sorting.
void E_COMMERCE::sortBy(int order)
{
    if (!OORDERS || !OORDERS->SetOrder(order)) {
        MSG(QStringLiteral(
                "Index file error. Sorting order not set. List may not be in the correct "
                "order."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    OORDERS->GoTop();
    refresh();
}

void E_COMMERCE::SORTNUMBER()
{
    sortBy(kOrderNumber);
}

void E_COMMERCE::SORTNAME()
{
    sortBy(kOrderName);
}

void E_COMMERCE::SORTDATE()
{
    sortBy(kOrderDate);
}

void E_COMMERCE::SORTCOMPANY()
{
    sortBy(kOrderCompany);
}

// A toggle. LHIDECOMPLETE must always agree with the table's filter, because it alone decides
// whether the next call sets or clears it.
void E_COMMERCE::HIDEDONE()
{
    if (!OORDERS)
        return;
    BusyPointer busy;
    if (LHIDECOMPLETE) {
        LHIDECOMPLETE = false;
        OORDERS->ClearFilter();
    } else {
        OORDERS->SetFilter(QStringLiteral("! COMPLETE"));
        LHIDECOMPLETE = true;
    }
    // The order that was current may be one the filter now hides, so the list starts again at the
    // first visible order.
    OORDERS->GoTop();
    refresh();
}

void E_COMMERCE::ORDERSTOP()
{
    if (OORDERS)
        OORDERS->GoTop();
    refresh();
}

void E_COMMERCE::ORDERSBOTTOM()
{
    if (OORDERS)
        OORDERS->GoBottom();
    refresh();
}

// Packs the table and builds its index anew under a file lock, ending at the last order by date.
// EDITDELETE() and DELETEALL() finish through here, so their final position in the list is set
// here too. If the lock can't be had, nothing is changed.
void E_COMMERCE::VIEWREINDEX()
{
    if (!OORDERS)
        return;
    if (!FILELOCK(this, *OORDERS, 10)) {
        MSG_STOP(QStringLiteral("Failed to rebuild the index for this order file."),
                 QStringLiteral("FILE ERROR"));
        return;
    }
    STATBAR(QStringLiteral("Rebuilding index files..."));
    BusyPointer busy;
    OORDERS->SuspendNotification();
    // Packing renumbers the records and makes the entries of the old index wrong, so the index is
    // let go first and rebuilt afterwards.
    OORDERS->ClearIndex();
    // A failed pack is reported but does not end the command: the index has already been dropped
    // and must be built again in either case.
    if (!OORDERS->Pack())
        MSG(QStringLiteral("Failed to remove old orders."), QStringLiteral("FILE ERROR"));
    ORDERSREINDEX(*OORDERS, SORDERSINDEX);
    OORDERS->SetOrder(kOrderDate);
    // Written out while the lock is still held, so that another station can't get in between the
    // rebuild and the write.
    OORDERS->Commit();
    OORDERS->Unlock();
    OORDERS->ResetNotification();
    OORDERS->GoBottom();
    refresh();
}

// The text is set before the close, because PBCLOSE() ends the dialog through done().
void E_COMMERCE::OLDORDERS()
{
    DialogText = QStringLiteral("GETORDERS");
    PBCLOSE();
}

// Needs access level 4, where the delete commands are content with 3.
void E_COMMERCE::FTPWEBSETUP()
{
    if (AccessLevel < 4) {
        SORRY();
        return;
    }
    controls::openWindow(QStringLiteral("FTPSETTINGS"), this);
}

// Removes the orders whose COMPLETE flag is set. Delete() only marks a record; Pack() takes the
// marked ones out of the file. Notifications stay off during the walk, so that the boxes are not
// refilled for each order passed.
void E_COMMERCE::PBDELETEALL()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!OORDERS ||
        !MSG_YN(
            QStringLiteral("Ready to delete all orders flagged as DONE. Do you wish to proceed?"),
            QStringLiteral("CONFIRM")))
        return;
    BusyPointer busy;
    // Only the rows the list shows: with completed orders hidden there are
    // none to take.
    OORDERS->SuspendNotification();
    OORDERS->GoTop();
    while (!OORDERS->EOF_()) {
        if (OORDERS->FieldGet(QStringLiteral("COMPLETE")).toBool())
            OORDERS->Delete();
        // Runs after deleted and kept orders alike, since marking a record does not move the
        // table; without it the walk would never reach the end.
        OORDERS->Skip(1);
    }
    OORDERS->Commit();
    OORDERS->Pack();
    OORDERS->ResetNotification();
    OORDERS->GoTop();
    refresh();
}

namespace
{

// The lines of a memo, each closed by CR LF; an empty memo gives none.
QString memoLines(const QString &memo)
{
    // Line ends are first brought to a bare line feed and one closing line end is dropped, so that
    // "A" CR LF "B" gives the same two closed lines whether or not the memo itself ended with a
    // line end.
    QString text = memo;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n')).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

// Builds the printout as one string from the table's fields, not from the boxes, and hands it to
// PRINTSTRING(). The lambdas differ only in clean-up: text as stored, trimmed, proper case, or an
// amount with two decimals, so 7.5 prints as 7.50.
void E_COMMERCE::PRINTORDER()
{
    if (!OORDERS || !OORDERS->Used())
        return;
    auto text = [this](const char *name) { return field(name).toString(); };
    auto trimmed = [&](const char *name) { return trimBlanks(text(name)); };
    auto proper = [&](const char *name) { return properCase(text(name)); };
    auto amount = [this](const char *name) {
        return QString::number(field(name).toDouble(), 'f', 2);
    };
    const QString crlf = QStringLiteral("\r\n");
    QString out = QStringLiteral("WEB SHOP ORDER #") + text("ORD_NO").toUpper() +
                  QStringLiteral("   ORDER DATE: ") + dateToText(field("ORDATE").toDate()) + crlf;
    out += QString(80, QLatin1Char('-')) + crlf + crlf;
    out += QStringLiteral("Name: ") + properCase(trimmed("FNAME")) + QStringLiteral("  ") +
           properCase(trimmed("LNAME")) + crlf;
    out += QStringLiteral("Company: ") + proper("COMPANY") + crlf;
    out += QStringLiteral("Addr1: ") + proper("ADDR1") + crlf;
    out += QStringLiteral("Addr2: ") + proper("ADDR2") + crlf;
    out += QStringLiteral("City: ") + proper("CITY") + crlf;
    out += QStringLiteral("State/Prov: ") + text("STATE") + crlf;
    out += QStringLiteral("Postal Code: ") + text("ZIP") + crlf;
    out += QStringLiteral("Country: ") + proper("COUNTRY") + crlf;
    out += QStringLiteral("Phone: ") + text("HOMEPHONE") + crlf;
    out += QStringLiteral("Email: ") + text("EMAIL") + crlf;
    out += QStringLiteral("Ship Code: ") + text("SHIPCODE") + crlf;
    out += QStringLiteral("Ship To: ") + crlf + crlf;
    out += memoLines(text("SHIPTO"));
    out += QStringLiteral("Items: ") + crlf + crlf;
    out += text("ITEMLIST") + crlf;
    // A tax line is printed only when that tax has a name; the amount alone does not bring it up.
    for (const auto &[name, total] :
         {std::pair{"TAX1NAME", "TAX1TOTAL"}, {"TAX2NAME", "TAX2TOTAL"}})
        if (!trimmed(name).isEmpty())
            out += properCase(trimmed(name)) + QStringLiteral(": ") + amount(total) + crlf;
    out += QStringLiteral("Shipping: ") + amount("SHIPPRICE") + crlf;
    out += QStringLiteral("Total: ") + amount("TOTAL") + crlf;
    out += QStringLiteral("Paid By: ") + proper("PAIDBY");
    PRINTSTRING(this, out);
}

// Deletes the table's current record, which is the one highlighted in the list. After the
// confirmation the table steps to the next order before the first refresh, so that the window does
// not go on showing the deleted one. VIEWREINDEX() then packs again and rebuilds the index.
void E_COMMERCE::EDITDELETE()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!OORDERS ||
        !MSG_YN(QStringLiteral("Ready to delete the highlighted order. Do you wish to proceed?"),
                QStringLiteral("CONFIRM")))
        return;
    OORDERS->Delete();
    OORDERS->Skip(1);
    refresh();
    OORDERS->Commit();
    OORDERS->Pack();
    refresh();
    VIEWREINDEX();
}

// Marks the listed orders as deleted and leaves their removal from the file to the pack inside
// VIEWREINDEX().
void E_COMMERCE::DELETEALL()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!OORDERS ||
        !MSG_YN(QStringLiteral("Ready to delete all orders in this list. Do you wish to proceed?"),
                QStringLiteral("CONFIRM")))
        return;
    {
        // The inner block ends the busy pointer before the refresh and the reindexing, which sets
        // up its own.
        BusyPointer busy;
        // Only the rows the list shows: with completed orders hidden those
        // stay.
        OORDERS->SuspendNotification();
        for (OORDERS->GoTop(); !OORDERS->EOF_(); OORDERS->Skip(1))
            OORDERS->Delete();
        OORDERS->Commit();
        OORDERS->ResetNotification();
    }
    refresh();
    VIEWREINDEX();
}

void E_COMMERCE::SHIPLABEL()
{
    if (!OORDERS || !OORDERS->Used())
        return;
    // The label printer as the station's settings name it now, whether or
    // not a label follows.
    if (SettingsIni) {
        BarcodePrinter =
            SettingsIni->GETSTRING(QStringLiteral("LABEL"), QStringLiteral("Barcode Printer"));
        BarcodePrinterPort =
            SettingsIni->GETSTRING(QStringLiteral("LABEL"), QStringLiteral("Barcode Printer Port"));
    }
    // Takes the address from the box on the screen, with line ends turned into CR LF, each of
    // which counts as two characters in the lengths tested below.
    QString box;
    if (auto *shipTo = findChild<QPlainTextEdit *>(QStringLiteral("SHIPTO")))
        box = shipTo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QString trimmed = trimBlanks(box);
    // A short text is no address: the label routines then print the
    // order's own name and address.
    const QString address = trimmed.size() > 10 ? trimmed : QString();
    // This tests the untrimmed text, while the address above depends on the trimmed one. "Ann Lee"
    // followed by five blanks is 12 characters long, so it passes here, but only 7 remain after
    // trimming, so the label gets an empty address. A box of 9 characters or fewer stops the
    // command.
    if (box.size() < 10) {
        MSG(QStringLiteral("Cannot print a shipping label because there's no Ship To address."),
            QStringLiteral("OOPS"));
        return;
    }
    printShipLabel(this, *OORDERS, address);
}

void E_COMMERCE::HB_NEWORDERS()
{
    TVHELP(this, QStringLiteral("Web Store Retrieve And Review Orders"));
}

// The way out of the window: pending input is stored, the table committed, the column layout kept,
// and the table closed. When the pending edit can't be taken, the window stays open.
void E_COMMERCE::PBCLOSE()
{
    // Escape and the close box end here as Close does: what is being typed
    // is stored first.
    if (!controls::takePendingEdit(this))
        return;
    if (OORDERS && OORDERS->Used()) {
        OORDERS->Commit();
        // A layout the window could not build is cleared, so that the
        // next opening shows the default columns.
        if (grid_ && LCOLUMNSAVE)
            MYSAVECOLUMNS(kLayoutKey, *grid_);
        else
            clearGridColumns(kLayoutKey);
        // The grid must let go of the table before it closes, and only after the layout has been
        // read from the grid above.
        grid_->gridModel()->Release();
        OORDERS->Close();
    }
    done(QDialog::Accepted);
}

// Makes the window available by name to code that opens windows through the registry. The table
// and index file reach the constructor by way of WebOrderWindowArgs, and the window is centred
// before it is handed back.
void registerWebOrderWindow()
{
    controls::registerWindowWith<WebOrderWindowArgs>(
        QStringLiteral("E_COMMERCE"),
        [](QWidget *owner, const WebOrderWindowArgs &args) -> QWidget * {
            auto *window = new E_COMMERCE(owner, args.table, args.index);
            WINCENTER(window);
            return window;
        });
}

// --- importing orders ---------------------------------------------------------

namespace
{

// Characters no order file holds: the control characters other than tab,
// line feed and carriage return.
bool unreadable(QChar c)
{
    const char16_t u = c.unicode();
    // Tab is 9, line feed 10 and carriage return 13, the three low codes these ranges leave out.
    return u <= 8 || u == 11 || u == 12 || (u >= 14 && u <= 31);
}

// How an order file's text is read. A declaration naming one of the
// eight-bit Western encodings makes it Windows-1252 (ISO-8859-1 read as
// Windows-1252, as web browsers read it). Any other file, whatever encoding
// it names, is read as one that names none: as UTF-8 when it is valid UTF-8
// (what web shops write), else byte for byte as Windows-1252, as order files
// always were. So a declaration the reader does not know, or one naming
// UTF-8 over bytes that are not, loses no letter the byte reading keeps.
FileEncoding orderFileEncoding(const QByteArray &bytes)
{
    // Only the first 256 bytes are looked at, which is enough for a declaration at the top. Text
    // that does not begin with one, such as a file opening with a byte order mark, is left to
    // detection.
    QByteArray head = bytes.left(256).trimmed();
    if (!head.startsWith("<?xml"))
        return FileEncoding::Detect;
    const qsizetype end = head.indexOf("?>");
    // Keeps the search inside the declaration, so the word "encoding" in the order data is not
    // mistaken for it. A declaration without its end gives an empty head and so falls to
    // detection.
    head = head.left(end < 0 ? 0 : end);
    const qsizetype at = head.indexOf("encoding");
    if (at < 0)
        return FileEncoding::Detect;
    QByteArray rest = head.mid(at + 8).trimmed();
    if (!rest.startsWith('='))
        return FileEncoding::Detect;
    rest = rest.mid(1).trimmed();
    if (rest.isEmpty() || (rest.front() != '"' && rest.front() != '\''))
        return FileEncoding::Detect;
    const qsizetype close = rest.indexOf(rest.front(), 1);
    // The name runs up to the same quote mark that opened it. For "ISO-8859-1" in quotes the
    // closing mark is at position 11, so 10 characters are taken and compared in lower case.
    // Without a closing mark the name is empty and matches nothing below.
    const QByteArray name = rest.mid(1, close < 0 ? 0 : close - 1).toLower();
    if (name == "iso-8859-1" || name == "latin1" || name == "windows-1252" || name == "cp1252")
        return FileEncoding::Windows1252;
    return FileEncoding::Detect;
}

// The decimal number at the start of the trimmed text; 0 when there is none.
double number(const QString &text)
{
    return VAL(text.trimmed());
}

// Cuts or pads with blanks to exactly the given width, which keeps the item columns aligned.
QString fitted(const QString &text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

// A number right-aligned in `width` with two decimals; asterisks when it
// does not fit.
QString column(double value, int width)
{
    // In a width of 8, 12.5 becomes three blanks and 12.50, while 1234567.5 needs ten characters
    // and gives eight asterisks. The overflow is shown openly because a cut number would read as a
    // wrong but believable one.
    const QString text = QString::number(value, 'f', 2);
    return text.size() > width ? QString(width, QLatin1Char('*')) : text.rightJustified(width);
}

QDate orderDate(const QString &value, const QDate &today)
{
    // Expects year, month and day at fixed places: "2024-03-15T10:20:00" gives 2024 from position
    // 0, 03 from 5 and 15 from 8. The separators are not checked and a time after the date is
    // ignored. Text shorter than 7 characters, including none, counts as no date and gives today.
    const QString text = value.trimmed();
    if (text.size() < 7)
        return today;
    return QDate(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
}

} // namespace

QString OrderItemLine(const QString &item)
{
    const QString sku = ORDERS_PARSE(item, QStringLiteral("sku")).trimmed();
    const QString name = ORDERS_PARSE(item, QStringLiteral("name")).trimmed();
    const QString size = ORDERS_PARSE(item, QStringLiteral("size"));
    const double quantity = number(ORDERS_PARSE(item, QStringLiteral("quantity")));
    const double price = number(ORDERS_PARSE(item, QStringLiteral("price")));
    return fitted(sku, 16) + QStringLiteral("  ") + fitted(name + QStringLiteral("  ") + size, 37) +
           QLatin1Char(' ') + column(quantity, 8) + QStringLiteral("  ") +
           column(price * quantity, 10) + QStringLiteral("\r\n");
}

// Looks for the month and year in the table's file name: in March 2024 the name must contain
// MARCH_2024. The callers only ask for confirmation when it does not. OORDERS must be set, which
// both callers check first.
bool E_COMMERCE::thisMonthsTable() const
{
    const QDate today = service<Clock>().today();
    const QString month =
        monthName(today.month()).toUpper() + QLatin1Char('_') + QString::number(today.year());
    return QFileInfo(OORDERS->FileSpec()).completeBaseName().toUpper().contains(month);
}

// Returns false only when the user answers No to a duplicate. With no duplicate, or after Yes, the
// caller goes on and adds the order, so a confirmed duplicate ends up in the table twice.
bool E_COMMERCE::duplicateAllowed(const QString &number)
{
    // The orders holding the number are found through the order-number
    // order; the list's own order, filter and record are kept.
    const QString wanted = number.trimmed().toUpper();
    // Order and record are noted before the search moves the table, and put back before any
    // question is asked.
    const int order = OORDERS->OrderNumber();
    const quint32 record = OORDERS->RecNo();
    OORDERS->SuspendNotification();
    bool go = true;
    QList<quint32> matches;
    if (OORDERS->SetOrder(kOrderNumber)) {
        OORDERS->Seek(wanted);
        while (OORDERS->Found() && !OORDERS->EOF_()) {
            const QString held = OORDERS->FieldGet(QStringLiteral("ORD_NO")).toString();
            // The walk starts at the first hit and ends at the first number that no longer begins
            // with the wanted one. Looking for 100, it passes over 1001 without counting it,
            // because only an equal number is a duplicate.
            if (!held.trimmed().toUpper().startsWith(wanted))
                break;
            if (held.trimmed().toUpper() == wanted)
                matches.append(OORDERS->RecNo());
            OORDERS->Skip(1);
        }
    } else {
        // When the number order can't be set, for example because the index is unusable, the table
        // is read from top to bottom instead: slower, but with the same comparison.
        for (OORDERS->GoTop(); !OORDERS->EOF_(); OORDERS->Skip(1))
            if (OORDERS->FieldGet(QStringLiteral("ORD_NO")).toString().trimmed().toUpper() ==
                wanted)
                matches.append(OORDERS->RecNo());
    }
    OORDERS->SetOrder(order);
    OORDERS->GoTo(record);
    // One question for each record found; the first No ends the questions.
    for (int i = 0; i < matches.size() && go; ++i)
        go = MSG_YN(QStringLiteral("Duplicate order number found - ") + number.trimmed() +
                        QStringLiteral("\r\rPlease make a note of this number then review the "
                                       "orders to make sure it is correct. If you click on No "
                                       "below the order import will be stopped and the duplicate "
                                       "will not be added.\r\rDO YOU WANT TO READ MORE ORDERS "
                                       "FROM THIS FILE?"),
                    QStringLiteral("W A R N I N G!"));
    OORDERS->ResetNotification();
    return go;
}

// Fills the current record, which PARSESALES() has just added, from the XML of one order. Fields
// passed through proper() go back to mixed case, while the others, such as the e-mail address,
// state and country, stay in capitals.
void E_COMMERCE::fillOrder(const QString &order)
{
    // The values are read in capitals: the order is put in capitals once.
    const QString upper = order.toUpper();
    auto value = [&](const char *tag) { return ORDERS_PARSE(upper, QString::fromLatin1(tag)); };
    auto text = [&](const char *tag) { return value(tag).trimmed(); };
    auto proper = [&](const char *tag) { return properCase(text(tag)); };
    DBSERVER &t = *OORDERS;
    // Hides the member put() inside this method and writes directly, with no conversion from text,
    // so numeric fields must be given numbers here.
    auto put = [&](const char *field, const QVariant &v) {
        t.FieldPut(QString::fromLatin1(field), v);
    };
    put("ORDATE", orderDate(value("created_at"), service<Clock>().today()));
    put("ORD_NO", text("orderno"));
    put("EMAIL", text("email"));
    put("FNAME", proper("billing_first_name"));
    put("LNAME", proper("billing_last_name"));
    put("COMPANY", proper("billing_company"));
    put("ADDR1", proper("billing_address1"));
    put("ADDR2", proper("billing_address2"));
    put("CITY", proper("billing_city"));
    put("STATE", text("billing_province"));
    put("ZIP", text("billing_zip"));
    put("COUNTRY", text("billing_country"));
    put("HOMEPHONE", text("billing_phone"));
    put("TOTAL", number(value("total_price")));
    put("PAIDBY", text("paidby"));
    put("TAXTOTAL", number(value("tax_price")));
    // Set first, so that a tax without a name, skipped in the loop below, leaves zeros rather than
    // unset fields.
    for (const char *f : {"TAX1RATE", "TAX1TOTAL", "TAX2RATE", "TAX2TOTAL"})
        put(f, 0.0);
    const struct {
        const char *name, *rate, *total, *nameField, *rateField, *totalField;
    } taxes[] = {{"tax1name", "tax1rate", "tax1total", "TAX1NAME", "TAX1RATE", "TAX1TOTAL"},
                 {"tax2name", "tax2rate", "tax2total", "TAX2NAME", "TAX2RATE", "TAX2TOTAL"}};
    for (const auto &tax : taxes) {
        const QString name = text(tax.name);
        if (name.isEmpty())
            continue;
        put(tax.nameField, name);
        double rate = number(value(tax.rate));
        // Shops may send a rate as a fraction or as a percentage. Anything below 1 is taken as a
        // fraction: 0.0825 is stored as 8.25, while 8.25 stays as it is. A true rate under one
        // percent, such as 0.5, would come out as 50.
        if (rate < 1)
            rate *= 100;
        put(tax.rateField, rate);
        put(tax.totalField, number(value(tax.total)));
    }
    put("SHIPCODE", text("ship_code"));
    put("SHIPPRICE", number(value("ship_price")));
    const QString items = text("itemlist");
    // The order keeps its items twice: here as the XML that came in, and in ITEMLIST as the
    // printable lines made from it.
    put("XMLLIST", items);

    QString lines;
    for (const QString &item : webOrderItems(items))
        if (!item.isEmpty())
            lines += OrderItemLine(item);
    put("ITEMLIST", lines);

    const QString crlf = QStringLiteral("\r\n");
    // Builds the address block from the shipping fields: a name line, up to two address lines,
    // city and province on one line, then country and postal code. Empty address lines are left
    // out, but the line end after the city line is written even when that line is empty.
    QString shipTo = properCase(value("shipping_first_name")) + QLatin1Char(' ') +
                     proper("shipping_last_name") + crlf;
    for (const char *address : {"shipping_address1", "shipping_address2"})
        if (!text(address).isEmpty())
            shipTo += proper(address) + crlf;
    if (!text("shipping_city").isEmpty())
        shipTo += proper("shipping_city") + QStringLiteral("  ");
    if (!text("shipping_province").isEmpty())
        shipTo += XML_PARSE(upper, QStringLiteral("SHIPPING_PROVINCE")).trimmed();
    shipTo += crlf;
    if (!text("shipping_country").isEmpty())
        shipTo += text("shipping_country") + QStringLiteral("  ");
    if (!text("shipping_zip").isEmpty())
        shipTo += text("shipping_zip");
    put("SHIPTO", shipTo);
}

// Imports one file into the open table, adding to NORDERS for each order stored. The caller sets
// NORDERS to zero, which lets several files share one count. An error or a No stops the reading,
// but the orders already committed stay.
void E_COMMERCE::PARSESALES(const QString &file)
{
    if (!OORDERS)
        return;
    QFile in(file);
    QByteArray bytes;
    // A file that can't be opened leaves the bytes empty, so the loop below has nothing to read
    // and no order is added.
    if (in.open(QIODevice::ReadOnly))
        bytes = in.readAll();
    in.close();
    // With no order current (every order deleted or hidden) there is no
    // record to lock: the file lock alone holds the table.
    if (!FILELOCK(this, *OORDERS, 10) || (!OORDERS->EOF_() && !RECLOCK(this, *OORDERS, 10))) {
        MSG_STOP(QStringLiteral("Could not lock the order file for editing. Is it already in use?"),
                 QStringLiteral("FILE ERROR"));
        // The file lock may have succeeded and only the record lock failed, so whatever is held is
        // given back.
        OORDERS->Unlock();
        return;
    }
    BusyPointer busy;
    // The list and the order's boxes follow once, at the end, not at every
    // field of every order.
    OORDERS->SuspendNotification();
    QElapsedTimer shown;
    shown.start();
    QString order;
    qint64 count = 0;
    // The text as the file's encoding gives it; the table stores it in its
    // own code page.
    const QString text = fileText(bytes, orderFileEncoding(bytes));
    for (const QChar c : text) {
        // Counts the characters read, not the orders; this is the number shown in the status bar.
        ++count;
        // The running count goes up at most ten times a second: the status
        // bar is painted only when the read waits on a question or ends, so
        // it shows the same counts, without a text made for every character.
        if (shown.elapsed() >= 100) {
            STATBAR(QString::number(count));
            shown.restart();
        }
        if (unreadable(c)) {
            MSG_STOP(QStringLiteral(
                         "Sorry - Non-readable characters found. This is not a valid data file."),
                     QStringLiteral("FILE ERROR"));
            break;
        }
        order += c;
        // The text gathers until a closing tag completes an order. The match is case-sensitive and
        // can't confuse this tag with the closing tag of the whole list, which has an s before the
        // bracket. Whatever stands before the first order, such as the XML declaration, is
        // gathered along with it.
        if (order.endsWith(QLatin1String("</order>"))) {
            if (!duplicateAllowed(ORDERS_PARSE(order, QStringLiteral("orderno")).trimmed()))
                break;
            // The closing tag alone has 8 characters, so a piece of 20 characters or fewer holds
            // no real order and adds no record.
            if (order.trimmed().size() > 20) {
                // Each order starts blank: nothing of the current row is
                // carried into it.
                if (!ADDREC(this, *OORDERS, 10)) {
                    MSG_STOP(QStringLiteral("Could not add a new order to the file."),
                             QStringLiteral("FILE ERROR"));
                    break;
                }
                fillOrder(order);
                // An exclusively opened table writes the new order only
                // here: one the disk refuses is not there and is not counted.
                if (!OORDERS->Commit()) {
                    MSG_STOP(QStringLiteral("Could not add a new order to the file."),
                             QStringLiteral("FILE ERROR"));
                    break;
                }
                ++NORDERS;
            }
            // Starts the next order from nothing. Were the text kept, the next order would still
            // contain the fields of this one.
            order.clear();
        } else if (order.endsWith(QLatin1String("</orders>"))) {
            break;
        }
    }
    STATBAR(QString::number(count));
    // Also reached after a break, so the locks are released and notifications come back however
    // the reading ended. The refresh follows the reset.
    OORDERS->Commit();
    OORDERS->Unlock();
    OORDERS->ResetNotification();
    refresh();
}

// Import from a file the user picks. Cancelling the picker or declining to add to another month's
// table ends the command with nothing changed.
void E_COMMERCE::NEWORDERS()
{
    if (!OORDERS ||
        !MSG_OC(QStringLiteral("This option allows you to select any XML data file on your system "
                               "that contains customer orders. The file you select must conform "
                               "to a very specific data format - the same one used to download "
                               "web shop orders.\r\rDo you want to proceed?"),
                QStringLiteral("CAUTION!")))
        return;
    const QString chosen =
        openWithMyOpenDialog(this, QDir::currentPath() + QLatin1Char('/'), QStringLiteral("*.xml"),
                             QStringLiteral("SELECT AN ORDER FILE TO IMPORT"), true);
    SETDRIVE();
    if (chosen.isEmpty())
        return;
    // PARSESALES() only adds to this count, so it must start at zero for the closing message to be
    // right.
    NORDERS = 0;
    if (!thisMonthsTable() &&
        !MSG_YN(QStringLiteral("The order file that is currently open is for a previous month. "
                               "Are you sure you want to put new orders into this file?"),
                displayName(*OORDERS)))
        return;
    PARSESALES(chosen);
    if (NORDERS > 0)
        MSG(QString::number(NORDERS) + QStringLiteral(" orders added to ") + displayName(*OORDERS) +
                QLatin1Char('.'),
            QStringLiteral("DONE"));
}

// --- downloading orders -------------------------------------------------------

void E_COMMERCE::FTPCONNECT()
{
    // The local order folder "E_COMMERCE\ORDER_XML\", with the local folder
    // separator.
    CLOCALDIR = ProgramFolder + QStringLiteral("E_COMMERCE/ORDER_XML/");
    // Fetches the order files into the local folder and leaves their names and sizes in AREMOTE
    // for FTPNEWORDERS(). CINI must already be set. DialogNumber set to 1 tells the caller to
    // stop.
    AREMOTE.clear();
    OFTP = std::make_unique<MYFTP>();
    OFTP->setAgent(QStringLiteral("Web Shop Data Connection"));
    const QString section = QStringLiteral("EC_FTP");
    const QString user = GETINISTRING(section, QStringLiteral("USER"), CINI).trimmed();
    const QString password = readFtpPassword(section, CINI).trimmed();
    CSERVER = GETINISTRING(section, QStringLiteral("SERVER"), CINI).trimmed();
    if (user.isEmpty() || CSERVER.isEmpty()) {
        MSG(QStringLiteral("You must enter your communications settings before you can connect."),
            QStringLiteral("USER INFO INCOMPLETE"));
        DialogNumber = 1;
    } else {
        BusyPointer busy;
        STATBAR(QStringLiteral("CONNECTING TO ") + CSERVER.toUpper());
        OFTP->setProxy(GETINISTRING(section, QStringLiteral("PROXY"), CINI).trimmed());
        LCONNECTED = OFTP->connectRemote(CSERVER, user, password);
        if (!LCONNECTED) {
            // The busy pointer ends before a message waits for the user, here and before the
            // questions further down.
            busy.done();
            DialogNumber = 1;
            MSG(QStringLiteral("No connection established. Please check that the internet is "
                               "reachable and that your server logon is correct."),
                QStringLiteral("CONNECTION FAILED"));
        } else {
            STATBAR(QStringLiteral("CONNECTED..."));
            const QString folder =
                GETINISTRING(section, QStringLiteral("ORDERFOLDER"), CINI).trimmed();
            std::optional<QList<platform::FtpEntry>> listed;
            // A folder not starting at the root is one under the logon folder.
            const QString path = folder.startsWith(QLatin1Char('/'))
                                     ? folder
                                     : OFTP->currentDir() + QLatin1Char('/') + folder;
            // An empty folder setting names no folder to change to: the
            // orders lie in the logon folder.
            if (folder.isEmpty() ? false : !OFTP->setCurrentDir(path)) {
                MSG(QStringLiteral("Connected to ") + CSERVER.toUpper() +
                        QStringLiteral(" but failed to access server directory ") +
                        folder.toUpper(),
                    QStringLiteral("CANNOT LOCATE DIRECTORY"));
                DialogNumber = 1;
            } else {
                // A listing that fails leaves the optional empty and so AREMOTE too, and the user
                // gets the same message as for a folder without orders.
                listed = OFTP->directory(QStringLiteral("orders*.*"));
                // A name that would reach outside the order folder is never
                // taken.
                if (listed)
                    for (const platform::FtpEntry &entry : *listed)
                        if (!entry.folder && !entry.name.contains(QLatin1Char('/')) &&
                            !entry.name.contains(QLatin1Char('\\')) &&
                            !entry.name.contains(QLatin1Char(':')))
                            AREMOTE.append({entry.name, entry.size});
                if (AREMOTE.isEmpty()) {
                    MSG(QStringLiteral("There are no orders in ") + (CSERVER + folder).toUpper(),
                        QStringLiteral("SORRY"));
                    DialogNumber = 1;
                }
            }
            // The entries are taken by reference, because a file that is declined or fails is
            // renamed in the list itself.
            for (auto &[name, size] : AREMOTE) {
                if (QFile::exists(CLOCALDIR + name)) {
                    busy.done();
                    const bool again = MSG_YN(
                        QStringLiteral("W A R N I N G !!\r\rThe order file \r\r") + name.toUpper() +
                            QStringLiteral("\r\r has already been downloaded. Are you sure you "
                                           "want to do it again?"),
                        QStringLiteral("READ THIS!!"));
                    if (!again) {
                        // A marker instead of a removal: the list keeps its length while it is
                        // being walked, and FTPNEWORDERS() passes over marked entries.
                        name = QStringLiteral("DELETED");
                        continue;
                    }
                }
                // A file that did not come whole is not imported: it would
                // add a cut order, and the copy it leaves would count as
                // downloaded, so its other orders would never be fetched.
                if (!GETLOWLEVEL(name, size))
                    name = QStringLiteral("DELETED");
            }
        }
    }
    STATBAR(QStringLiteral("DISCONNECTING..."));
    // Runs on failed attempts as well. The files are already on disk by now, so the import needs
    // no connection.
    FTPDISCONNECT();
}

// Fetches one listed file and returns true only when the full size arrived and was put in place.
// QSaveFile writes beside the target and replaces it at commit(), so a broken transfer leaves an
// earlier copy as it was.
bool E_COMMERCE::GETLOWLEVEL(const QString &file, qint64 size)
{
    if (!OFTP || !LCONNECTED)
        return false;
    BusyPointer busy;
    // Received into a temporary file that replaces the local copy only
    // when the whole listed file came.
    QSaveFile local(CLOCALDIR + file);
    if (!local.open(QIODevice::WriteOnly)) {
        OFTP->setError(12016);
        return false;
    }
    // The commit is tried only after a complete transfer. When either step fails, the temporary
    // file is thrown away and the user is told, with the connection's own error text if there is
    // one.
    if (!OFTP->retrieve(file, local, size) || !local.commit()) {
        local.cancelWriting();
        busy.done();
        MSG_STOP(
            QStringLiteral("Could not receive file ") + file +
                (OFTP->error() ? QStringLiteral("\r\r") + INETERRORMSG(OFTP->error()) : QString()),
            QStringLiteral("ERROR"));
        return false;
    }
    return true;
}

// May be called without a connection; closeRemote() runs only while LCONNECTED is set, so a second
// call does nothing.
void E_COMMERCE::FTPDISCONNECT()
{
    if (LCONNECTED && OFTP)
        OFTP->closeRemote();
    LCONNECTED = false;
}

// Downloads first, then imports file by file, asking before each one. The count runs across the
// files, so the closing message gives the sum for the whole command.
void E_COMMERCE::FTPNEWORDERS()
{
    if (!OORDERS)
        return;
    NORDERS = 0;
    CINI = ftpSettingsFile();
    if (!thisMonthsTable() &&
        !MSG_YN(QStringLiteral("The order file that is currently open is for a previous month. "
                               "Are you sure you want to put new orders into this file?"),
                displayName(*OORDERS)))
        return;
    // Cleared beforehand, since FTPCONNECT() sets it only on failure and a 1 left from earlier
    // would look like one.
    DialogNumber = 0;
    FTPCONNECT();
    if (DialogNumber == 1 || AREMOTE.isEmpty()) {
        DialogNumber = 0;
        return;
    }
    // Marked entries are included, so with three files listed and the first one skipped, the next
    // question speaks of file number 2 of 3.
    const int count = int(AREMOTE.size());
    for (int i = 0; i < count; ++i) {
        const QString local = CLOCALDIR + AREMOTE.at(i).first;
        if (local.contains(QLatin1String("DELETED")))
            continue;
        // One file is named in capitals; of several, each as listed.
        const QString name = AREMOTE.at(i).first;
        const QString text =
            count == 1 ? QStringLiteral("Ready to import sales from: \r\r") + CSERVER.toUpper() +
                             QLatin1Char('\r') + name.toUpper() +
                             QStringLiteral("\r\rDo you want to proceed?")
                       : QStringLiteral("Ready to import sales from \r\r") + CSERVER +
                             QLatin1Char('\r') + name + QStringLiteral("\r\rFile number ") +
                             QString::number(i + 1) + QStringLiteral(" of ") +
                             QString::number(count) + QStringLiteral("\r\rDo you want to proceed?");
        // No ends the command: the later files stay unimported.
        if (!MSG_YN(text, QStringLiteral("CONFIRM")))
            return;
        PARSESALES(local);
    }
    if (NORDERS > 0)
        MSG(QString::number(NORDERS) + QStringLiteral(" web store orders added to ") +
                displayName(*OORDERS) + QLatin1Char('.'),
            QStringLiteral("DONE"));
    DialogNumber = 0;
}
