// The inventory browser window over the program's grid model.
#include "inventory/inventorybrowser.h"

#include "controls/windowargs.h"
#include "controls/windows.h"

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "controls/commands.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "controls/windowhelpers.h"
#include "inventory/itemsheet.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"

#include <QAction>
#include <QBrush>
#include <QColor>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

namespace
{

// Members run field, caption, width, while BrowserColumn runs field, width, caption.
// defaultBrowserColumns swaps them, so a row copied from one to the other needs its last two
// values exchanged.
struct DefaultColumn {
    const char *field;
    const char *caption;
    int width;
};

// The rows stand in the order in which the grid shows them. The flag's width of 40 is not what the
// browser window uses, since its constructor puts FlagWidth in its place.
const DefaultColumn DefaultColumns[] = {
    {"prtflag", "FLAG", 40},
    {"prod", "DESCRIPTION", 200},
    {"plu", "CODE", 150},
    {"dept", "DEPARTMENT", 125},
    {"bsize", "SIZE", 80},
    {"onhand", "IN STOCK", 100},
    {"pkg", "CASE QTY", 110},
    {"unitprice1", "REG PRICE", 110},
    {"lastupd", "LAST SALE", 110},
    {"lastcost", "LAST COST", 110},
    {"ytdtotal", "YTD SOLD", 130},
    {"ytdgross", "YTD GROSS", 130},
    {"onorder", "ON ORDER", 110},
    {"ordate", "ORDER DATE", 110},
    {"lastship", "LAST SHIPMENT", 140},
    {"bastock", "BASE STOCK", 110},
    {"rop", "REORDER POINT", 150},
    {"roq", "REORDER QTY", 150},
    {"supplier", "LAST SUPPLIER", 200},
};
// Equals the number of rows in DefaultColumns. A stored layout of another length is refused, so a
// column added to the defaults must be counted here too, or layouts saved with it fall back to the
// defaults.
constexpr int LayoutRows = 19;
// In pixels. The window's constructor uses it instead of the width in the layout, stored or
// default.
constexpr int FlagWidth = 55;
// The flag column is set off from the others in a colour of its own.
const QColor FlagBackground(192, 192, 192);

// The twelve commands: id, operation, menu caption with its key text, key.
// They stand for the menu BIGBROWSERMENU and its key table
// BIGBROWSERMENU_ACCELERATOR, which list them with no drop-down menus: the
// window holds them as its own actions, without a menu bar, and the toolbar
// and the keys trigger them.
struct CommandEntry {
    // Ties a toolbar button to its command. It must be unique, because command() returns the first
    // action that carries it.
    int id;
    // The name of the window's slot; it also becomes the action's object name.
    const char *operation;
    const char *caption;
    // An empty {} holds Qt::Key_unknown, which buildMenu takes as no shortcut.
    QKeyCombination key;
};
const CommandEntry Commands[] = {
    {17070, "PRINTITEM", "&Print Item", {}},
    {17071, "EDITADDITEM", "&Add Item\tF2", Qt::Key_F2},
    {17072, "EDITFIND", "&Find Item\tF3", Qt::Key_F3},
    {17073, "VIEWSORT", "&Sort Inventory", {}},
    {17074, "FLAGINVENTORY", "Fla&g ", {}},
    {17075, "EDITCLONE", "C&lone Item\tF4", Qt::Key_F4},
    {17076, "INVENTORYSHIPMENT", "&Receive Item", {}},
    {17077, "EDITDELETE", "&Delete Item\tF11", Qt::Key_F11},
    {17078, "GOTOP", "&Top\tCtrl+Home", Qt::CTRL | Qt::Key_Home},
    {17079, "GOBOTTOM", "&Bottom\tCtrl+End", Qt::CTRL | Qt::Key_End},
    {17080, "GETHELP", "&Help\tF1", Qt::Key_F1},
    {17081, "CLOSE", "&Exit\tF12", Qt::Key_F12},
};

// The picture a toolbar button shows for its role: the desktop theme's icon
// of that name when the theme has one, else Qt's standard picture or, where
// Qt has none for the role, a picture of the program's resources.
struct ToolPicture {
    const char *theme;
    // Used when resource is null. An entry with a resource carries SP_CustomBase here as a filler
    // that toolIcon does not look up.
    QStyle::StandardPixmap standard;
    const char *resource;
};

// The toolbar: id (0 a separator), caption, tip, picture.
struct ToolEntry {
    // A value other than 0 must also stand in Commands, because buildMenu wires the button to the
    // action found under it.
    int id;
    const char *caption;
    const char *tip;
    ToolPicture picture;
};
const ToolEntry ToolEntries[] = {
    {17081, "Close", "Close", {"window-close", QStyle::SP_DialogCloseButton, nullptr}},
    {0, nullptr, nullptr, {}},
    {17070, "Print", "Print item", {"document-print", QStyle::SP_FileDialogDetailedView, nullptr}},
    {0, nullptr, nullptr, {}},
    {17071,
     "New",
     "Add a new item to the inventory",
     {"document-new", QStyle::SP_FileIcon, nullptr}},
    {0, nullptr, nullptr, {}},
    {17072, "Find", "Find", {"edit-find", QStyle::SP_CustomBase, ":/bitmaps/RSLE_MAGNIFUP.xpm"}},
    {0, nullptr, nullptr, {}},
    {17073,
     "Sort",
     "Change the sort order",
     {"view-sort-ascending", QStyle::SP_FileDialogListView, nullptr}},
    {0, nullptr, nullptr, {}},
    {17074,
     "Flags",
     "Select items for a process",
     {"emblem-important", QStyle::SP_DialogApplyButton, nullptr}},
    {0, nullptr, nullptr, {}},
    {17075,
     "Clone",
     "Make a new item similar to the current item",
     {"edit-copy", QStyle::SP_FileLinkIcon, nullptr}},
    {0, nullptr, nullptr, {}},
    {17076, "Receive", "Enater a quantity received", {"list-add", QStyle::SP_DirOpenIcon, nullptr}},
    {0, nullptr, nullptr, {}},
    {17077, "Del", "Remove item from inventory", {"edit-delete", QStyle::SP_TrashIcon, nullptr}},
    {0, nullptr, nullptr, {}},
    {17078, "Top", "Go to first item", {"go-top", QStyle::SP_ArrowUp, nullptr}},
    {17079, "Bott", "Go to last item", {"go-bottom", QStyle::SP_ArrowDown, nullptr}},
    {0, nullptr, nullptr, {}},
    {17080, "Help", "Help", {"help-contents", QStyle::SP_DialogHelpButton, nullptr}},
};

// Both the resource and the standard picture are only fallbacks: a theme icon of the given name
// wins over them.
QIcon toolIcon(const QWidget *widget, const ToolPicture &picture)
{
    const QIcon fallback = picture.resource ? QIcon(QString::fromLatin1(picture.resource))
                                            : widget->style()->standardIcon(picture.standard);
    return QIcon::fromTheme(QString::fromLatin1(picture.theme), fallback);
}

// Case is ignored because layouts keep field names in lower case while makeInventoryGridModel
// gives its columns upper-case ones.
bool isFlagField(const QString &field)
{
    return field.compare(QLatin1String("prtflag"), Qt::CaseInsensitive) == 0;
}

// The program's grid model as the inventory grids show it: logic cells as
// check marks and text without trailing blanks. Over the inventory window's
// Browse page every cell is edited in place, a logic cell as a check box;
// the browser's grid only shows the table and writes nothing to it.
class BrowserGridModel : public GridModel
{
  public:
    using GridModel::GridModel;

    // Every cell is edited in place.
    bool editable_ = false;

    // Only the display and check-state roles are changed here. Others, the edit role among them,
    // go straight to GridModel, so an editor does not get the shortened text.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const DATACOLUMN *c = column(index.column());
        if (!c || (role != Qt::DisplayRole && role != Qt::CheckStateRole))
            return GridModel::data(index, role);
        if (c->Type() == 'L') {
            // A logic cell has no text, which leaves the check mark alone in the cell.
            if (role == Qt::DisplayRole)
                return {};
            // The value is read through the edit role, the same role setData writes it back with.
            return GridModel::data(index, Qt::EditRole).toBool() ? Qt::Checked : Qt::Unchecked;
        }
        // An empty answer to the check-state role keeps the view from drawing a check box in a
        // text, number or date cell.
        if (role != Qt::DisplayRole)
            return {};
        QString text = GridModel::data(index, role).toString();
        // Only blanks at the end go: "  AB  " is shown as "  AB". Other field types keep the text
        // GridModel gives.
        if (c->Type() == 'C' || c->Type() == 'M')
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
        return text;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Without ItemIsEditable or ItemIsUserCheckable a click can still select the row but
        // cannot change a cell.
        if (!editable_)
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const Qt::ItemFlags f = GridModel::flags(index);
        const DATACOLUMN *c = column(index.column());
        // The flag cell keeps ItemIsEditable and gains the check box on top. Where GridModel does
        // not allow editing, the flags stay as they came.
        if (c && c->Type() == 'L' && isFlagField(c->Name))
            return f & Qt::ItemIsEditable ? f | Qt::ItemIsUserCheckable : f;
        // Other logic cells exchange ItemIsEditable for ItemIsUserCheckable, so they are toggled
        // by their check box and no editor opens over them.
        return c && c->Type() == 'L' && (f & Qt::ItemIsEditable)
                   ? (f & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable
                   : f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Refuses writes made directly on the model too, where the view's flags play no part.
        if (!editable_)
            return false;
        const DATACOLUMN *c = column(index.column());
        // A check box sends Qt::Checked (2) or Qt::Unchecked (0). The comparison makes true or
        // false of it, and GridModel then stores that like an ordinary edit.
        if (role == Qt::CheckStateRole && c && c->Type() == 'L')
            return GridModel::setData(index, value.toInt() == Qt::Checked, Qt::EditRole);
        if (role == Qt::EditRole)
            return GridModel::setData(index, value, role);
        // Reached by other roles and by a check state sent to a column that is not logic. False
        // tells the view that nothing was stored.
        return false;
    }
};

} // namespace

QList<BrowserColumn> defaultBrowserColumns()
{
    QList<BrowserColumn> columns;
    for (const DefaultColumn &c : DefaultColumns)
        columns.append({QString::fromLatin1(c.field), c.width, QString::fromLatin1(c.caption)});
    return columns;
}

// The stored layout is taken whole or not at all: one bad row gives the complete default list,
// never a mixture of the two.
QList<BrowserColumn> browserColumns(const QList<QStringList> &rows, const DBSERVER &table)
{
    if (rows.size() != LayoutRows)
        return defaultBrowserColumns();
    // A layout that names a field the table lacks, or drops the flag, cannot
    // be shown as stored: the default list serves instead.
    QList<BrowserColumn> columns;
    bool hasFlag = false;
    for (const QStringList &row : rows) {
        const QString field = row.value(0).trimmed();
        // value(0) of an empty row is an empty string, so such a row is refused like a blank name.
        // FieldPos gives 0 for a name the table does not have.
        if (field.isEmpty() || table.FieldPos(field.toUpper()) == 0)
            return defaultBrowserColumns();
        hasFlag = hasFlag || isFlagField(field);
        // A missing or non-numeric width becomes 0 and does not reject the layout. The caption is
        // kept as stored, blanks included.
        columns.append({field, row.value(1).trimmed().toInt(), row.value(2)});
    }
    return hasFlag ? columns : defaultBrowserColumns();
}

// Blanks and case do not matter: " dept " gives 3.
int browserSortOrder(const QString &field)
{
    const QString name = field.trimmed().toUpper();
    if (name == QLatin1String("PROD"))
        return 1;
    if (name == QLatin1String("PLU"))
        return 2;
    if (name == QLatin1String("DEPT"))
        return 3;
    if (name == QLatin1String("SUPPLIER"))
        return 4;
    if (name == QLatin1String("YTDTOTAL"))
        return 5;
    // 0 means that the field has no order; sortByCaption answers it with a message instead of
    // setting it.
    return 0;
}

// The model belongs to `parent`. The table is only attached, and the columns' widths are left to
// the view, which must set them itself.
GridModel *makeInventoryGridModel(QObject *parent, const QList<BrowserColumn> &columns,
                                  DBSERVER *table, bool editable)
{
    auto *model = new BrowserGridModel(parent);
    model->editable_ = editable;
    for (const BrowserColumn &c : columns) {
        auto *column = new DATACOLUMN(c.field.toUpper(), 0, c.caption);
        // Goes together with editable_: the model's flags and the column's own mark must agree on
        // whether a cell can be written.
        column->ReadOnly = !editable;
        model->addColumn(column);
    }
    // The table is attached last, when the column list is complete.
    model->Use(table);
    return model;
}

void showCurrentRow(QTableView *grid, GridModel *model)
{
    const int row = model->currentRow();
    if (row < 0) {
        // Clearing the current index leaves the selection standing, so the highlighted row has to
        // be cleared separately.
        grid->selectionModel()->clearCurrentIndex();
        grid->clearSelection();
        return;
    }
    // Keeps the user in the column they were in. With no current cell the column is -1, which max
    // turns into 0.
    const int column = std::max(grid->currentIndex().column(), 0);
    const QModelIndex index = model->index(row, column);
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    grid->scrollTo(index);
}

// ---------------------------------------------------------------------------
// The window

BIGBROWSERWIN::BIGBROWSERWIN(QWidget *owner, const QString &, DBSERVER *table,
                             QObject *inventoryWindow)
    : QMainWindow(owner, Qt::Window)
{
    setObjectName(QStringLiteral("BIGBROWSERWIN"));
    // Closing the window destroys it, so a pointer such as the one FULLBROWSE returns must not be
    // used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    canvas_ = new QWidget(this);
    canvas_->setObjectName(QStringLiteral("BigBrowserWin"));
    controls::buildDialog(QStringLiteral("BIGBROWSERWIN"), canvas_, this);
    // The resource gives the grid's area its size; the window opens with
    // that area below its tool bar.
    const QSize canvasSize = canvas_->size();
    setCentralWidget(canvas_);
    // From here a resize of the canvas reaches RESETBROWSERSIZE, even while grid_ is still null;
    // that method checks for it.
    canvas_->installEventFilter(this);

    grid_ = new QTableView(canvas_);
    grid_->setObjectName(QStringLiteral("BIGBBROWSER"));
    grid_->setProperty("controlId", 100);
    grid_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key opens an editor, in line with the model, which is made not editable below.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setShowGrid(true);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->hide();

    setWindowTitle(QStringLiteral("Inventory Browser"));
    // A table passed in is shared and stays its owner's. Without one the window makes its own,
    // held by ownInventory_, and that pointer later tells the destructor what to close.
    if (table) {
        inventory_ = table;
    } else {
        ownInventory_ = std::make_unique<INVENTORYSERVER>();
        inventory_ = ownInventory_.get();
    }
    // Set before the window is used because the margin setters scale by it: at 120, a margin of 10
    // becomes int(10 / 96.0 * 120) = 12 pixels.
    NSCREENFONTSIZE = MYGETSCREENFONTSIZE();
    invWin_ = inventoryWindow;
    shellWin_ = owner;
    // Must come before the resize, which needs the toolbar's size hint.
    buildMenu();
    // The window is at least as wide as its toolbar wants, and the toolbar's height is added so
    // that the canvas keeps the height the resource gave it.
    resize(std::max(canvasSize.width(), toolBar_->sizeHint().width()),
           canvasSize.height() + toolBar_->sizeHint().height());

    columns_ = browserColumns(MYGETCOLUMNS(QStringLiteral("INVWIN")), *inventory_);
    // The grid only shows the items: the flag is a check mark that a click
    // or Space leaves as it is. The items are changed through the commands.
    model_ = makeInventoryGridModel(this, columns_, inventory_, false);
    grid_->setModel(model_);
    followRowShifts(grid_, model_);
    const QList<BrowserColumn> &columns = columns_;
    // Model column i is columns_[i], because the model was filled from the same list. The loop and
    // the caption click both rely on this.
    for (int i = 0; i < columns.size(); ++i) {
        const bool flag = isFlagField(columns[i].field);
        grid_->setColumnWidth(i, flag ? FlagWidth : columns[i].width);
        if (DATACOLUMN *column = model_->column(i); flag && column)
            column->Background = QBrush(FlagBackground);
    }

    // The signal passes the logical index, which stays the same when the user drags columns about,
    // so columns_ still yields the right field.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { CAPTIONCLICK(columns_.value(logical).field); });
    // Carries a move in the grid over to the table. It has to be connected after setModel, which
    // gives the grid a new selection model.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // While followTable moves the grid, the table is already where it should be.
                // Without this test the grid's signal would move the table again.
                if (following_ || !current.isValid() || !inventory_)
                    return;
                const quint32 recno = model_->recordAt(current.row());
                // A table already on the record is left alone, which spares a needless move and
                // its notice. At end of file the move is made whatever RecNo gives.
                if (recno != 0 && (inventory_->EOF_() || inventory_->RecNo() != recno))
                    inventory_->GoTo(recno);
            });
    // The other direction: a move of the table, also one made by the inventory window on the
    // shared table, brings the grid along.
    connect(model_, &GridModel::currentRowChanged, this, [this] { followTable(); });

    RESETBROWSERSIZE();
    // The model got its table before the signal was connected, so the starting row is fetched here
    // once.
    followTable();
    grid_->setFocus();
}

// A shared table stays open for the inventory window; just the window's own one is closed.
BIGBROWSERWIN::~BIGBROWSERWIN()
{
    if (ownInventory_)
        ownInventory_->Close();
}

// Works in two passes: first the command actions, then the toolbar buttons, which look those
// actions up through command().
void BIGBROWSERWIN::buildMenu()
{
    for (const CommandEntry &entry : Commands) {
        const QString caption = QString::fromLatin1(entry.caption);
        const QString operation = QString::fromLatin1(entry.operation);
        // Cuts the key text after the tab: "&Top\tCtrl+Home" becomes "&Top". The key itself comes
        // from entry.key.
        auto *action = new QAction(caption.section(QLatin1Char('\t'), 0, 0), this);
        action->setObjectName(operation);
        action->setData(entry.id);
        if (entry.key.key() != Qt::Key_unknown && entry.key.toCombined() != 0)
            action->setShortcut(QKeySequence(entry.key));
        action->setShortcutContext(Qt::WindowShortcut);
        // The operation name is captured by value, because the local string is gone by the time
        // the action fires.
        connect(action, &QAction::triggered, this,
                [this, operation] { controls::runCommand(this, operation); });
        // A shortcut works only when its action is attached to a widget. Here that is the window
        // itself.
        addAction(action);
        commands_.append(action);
    }
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("Toolbar"));
    toolBar_->setMovable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolEntry &entry : ToolEntries) {
        if (entry.id == 0) {
            toolBar_->addSeparator();
            continue;
        }
        QAction *menuAction = command(entry.id);
        auto *action = new QAction(toolIcon(this, entry.picture),
                                   QString::fromLatin1(entry.caption), toolBar_);
        action->setObjectName(QString::fromLatin1(entry.caption));
        action->setData(entry.id);
        action->setToolTip(QString::fromLatin1(entry.tip));
        // The button sets off the command's action instead of running the operation itself, so key
        // and button take the same path. The button's action has no shortcut, which would clash
        // with the command's.
        connect(action, &QAction::triggered, menuAction, &QAction::trigger);
        toolBar_->addAction(action);
    }
}

// A linear search by id; buildMenu depends on commands_ being filled before it asks.
QAction *BIGBROWSERWIN::command(int id) const
{
    for (QAction *action : commands_)
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

// The event is passed on after the grid has been fitted, so the canvas still handles its own
// resize.
bool BIGBROWSERWIN::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == canvas_ && event->type() == QEvent::Resize)
        RESETBROWSERSIZE();
    return QMainWindow::eventFilter(watched, event);
}

void BIGBROWSERWIN::RESETBROWSERSIZE()
{
    // The canvas can be resized before the constructor has made the grid.
    if (!grid_ || !canvas_)
        return;
    const QSize area = canvas_->size();
    // With a canvas of 800 by 600, a right margin of 20 and top and bottom margins of 10, the grid
    // gets 780 by 580. A minimum larger than that wins, and the grid then reaches past the canvas.
    const int width = std::max(area.width() - rightMargin_, minWidth_);
    const int height = std::max(area.height() - (topMargin_ + bottomMargin_), minHeight_);
    grid_->setGeometry(0, topMargin_, width, height);
}

// Brings the grid to the table's current record without sending the move back. A negative row,
// when the table stands on no row, leaves the grid with neither a current cell nor a selection.
void BIGBROWSERWIN::followTable()
{
    const int row = model_->currentRow();
    // Must be set before both branches, since clearing the index and setting it each emit the
    // signal that would move the table. Those signals arrive during the calls, so it can be reset
    // at the end.
    following_ = true;
    if (row < 0) {
        grid_->selectionModel()->clearCurrentIndex();
        grid_->clearSelection();
    } else {
        const int column = std::max(grid_->currentIndex().column(), 0);
        const QModelIndex index = model_->index(row, column);
        grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        grid_->scrollTo(index);
    }
    following_ = false;
}

// The model is read again first, because the current row's number depends on the new order. The
// repaint covers rows whose contents changed while their position did not.
void BIGBROWSERWIN::refreshGrid()
{
    model_->refresh();
    followTable();
    grid_->viewport()->update();
}

bool sortByCaption(DBSERVER &table, const QString &field)
{
    BusyPointer busy;
    // "dept" gives order 3 and is sorted by; "bsize" gives 0 and ends in the message, with the
    // table untouched.
    const int order = browserSortOrder(field);
    if (order == 0) {
        // The busy pointer here covers every window, the box too: it goes first.
        busy.done();
        MSG(QStringLiteral("That column is not available for sorting."),
            QStringLiteral("SORRY..."));
        return false;
    }
    // The order is set before GoTop, because which record comes first depends on it.
    table.SetOrder(order);
    table.Commit();
    table.Skip(0);
    table.GoTop();
    return true;
}

void BIGBROWSERWIN::CAPTIONCLICK(const QString &field)
{
    // A refused column changes nothing, so the grid is not read again.
    if (sortByCaption(*inventory_, field))
        refreshGrid();
}

// Runs the operation on the inventory window, then reads the grid again, since the command may
// have added, changed or removed records. The refresh also happens when no operation was run.
void BIGBROWSERWIN::forward(const char *operation)
{
    // invWin_ is a QPointer and turns null when the inventory window is destroyed. In the same
    // thread invokeMethod calls directly, so the command has returned before the refresh.
    if (invWin_ && controls::hasOperation(invWin_, QString::fromLatin1(operation)))
        QMetaObject::invokeMethod(invWin_, operation);
    refreshGrid();
}

void BIGBROWSERWIN::EDITADDITEM()
{
    forward("EDITADDITEM");
}
void BIGBROWSERWIN::EDITFIND()
{
    forward("EDITFIND");
}
void BIGBROWSERWIN::EDITCLONE()
{
    forward("EDITCLONE");
}
void BIGBROWSERWIN::EDITDELETE()
{
    forward("EDITDELETE");
}

// The dialog's result is not asked for: however it ended, the table is put on InventorySortOrder
// and on its first record.
void BIGBROWSERWIN::VIEWSORT()
{
    if (!controls::windowAvailable(QStringLiteral("SORTDIALOG"), QStringLiteral("Sort")))
        return;
    controls::openWindow(QStringLiteral("SORTDIALOG"), this, TableWindowArgs{inventory_});
    inventory_->SetOrder(InventorySortOrder);
    inventory_->GoTop();
    inventory_->Skip(0);
    refreshGrid();
}

void BIGBROWSERWIN::FLAGINVENTORY()
{
    if (!controls::windowAvailable(QStringLiteral("INVENTORYFLAGS"), QStringLiteral("Flag Items")))
        return;
    // The dialog works on this same table object and may leave it on another item, so the place is
    // kept by record number.
    const quint32 saved = inventory_->RecNo();
    inventory_->SuspendNotification();
    controls::openWindow(QStringLiteral("INVENTORYFLAGS"), this, TableWindowArgs{inventory_});
    // Notices are resumed before GoTo, so the return to the saved item is reported like an
    // ordinary move. Every SuspendNotification needs this counterpart.
    inventory_->ResetNotification();
    inventory_->GoTo(saved);
    refreshGrid();
}

void BIGBROWSERWIN::INVENTORYSHIPMENT()
{
    if (!controls::windowAvailable(QStringLiteral("MANUALSHIPMENT"),
                                   QStringLiteral("Manual Receiving")))
        return;
    // Keeps the grid from following the table while the dialog uses it. Unlike FLAGINVENTORY, no
    // record is saved: the grid afterwards shows the one the table was left on.
    inventory_->SuspendNotification();
    controls::openWindow(
        QStringLiteral("MANUALSHIPMENT"), this,
        ShipmentWindowArgs{inventory_,
                           inventory_->FieldGet(QStringLiteral("PLU")).toString().trimmed()});
    inventory_->ResetNotification();
    refreshGrid();
}

void BIGBROWSERWIN::PRINTITEM()
{
    PRINTITEMSHEET(this, *inventory_);
}

// Moves the table, not the grid. The order has not changed, so followTable is enough and the rows
// are not read again.
void BIGBROWSERWIN::GOTOP()
{
    inventory_->GoTop();
    followTable();
}

void BIGBROWSERWIN::GOBOTTOM()
{
    inventory_->GoBottom();
    followTable();
}

void BIGBROWSERWIN::GETHELP()
{
    TVHELP(this, QStringLiteral("Inventory Browser"));
}

void BIGBROWSERWIN::CLOSE()
{
    close();
}

void registerInventoryBrowser()
{
    // Lets the window be opened by name: the registry hands the typed arguments to this function,
    // which unpacks them for the constructor.
    controls::registerWindowWith<BrowserWindowArgs>(
        QStringLiteral("BIGBROWSERWIN"), [](QWidget *owner, const BrowserWindowArgs &args) {
            return new BIGBROWSERWIN(owner, {}, args.table, args.inventoryWindow);
        });
}

// Returns nullptr when the registry yields no BIGBROWSERWIN. Otherwise the window deletes itself
// on closing, and the caller must not delete it.
BIGBROWSERWIN *FULLBROWSE(QWidget *inventoryWindow, DBSERVER *inventory)
{
    QWidget *owner = inventoryWindow ? controls::ownerOf(inventoryWindow) : nullptr;
    QWidget *made = controls::makeWindow(QStringLiteral("BIGBROWSERWIN"), owner,
                                         BrowserWindowArgs{inventory, inventoryWindow});
    auto *browser = qobject_cast<BIGBROWSERWIN *>(made);
    if (!browser) {
        // Covers a window of another class as well as none at all, as deleting a null pointer does
        // nothing.
        delete made;
        return nullptr;
    }
    // It opens at the top left of the main window's working area, where the
    // main window's own windows open, kept on the screen.
    if (auto *main = qobject_cast<QMainWindow *>(owner); main && main->centralWidget()) {
        QPoint place = main->centralWidget()->mapToGlobal(QPoint(0, 0));
        if (const QScreen *screen = main->screen()) {
            const QRect room = screen->availableGeometry();
            // On a screen from 0 to 1919, a browser 1500 wide that should start at x 600 is moved
            // to 419. If it is wider than the screen the bound falls below the left edge, and the
            // outer max keeps the left edge in view.
            place.setX(std::max(room.left(), std::min(place.x(), room.right() - browser->width())));
            place.setY(
                std::max(room.top(), std::min(place.y(), room.bottom() - browser->height())));
        }
        browser->move(place);
    }
    browser->showNormal();
    return browser;
}
