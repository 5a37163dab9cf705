// The inventory browser window and the grid model that reads only the rows
// it shows.
#include "inventory/inventorybrowser.h"

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/messages.h"
#include "controls/commands.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "inventory/inventoryserver.h"
#include "inventory/itemsheet.h"
#include "tables/dbserver.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

namespace
{

struct DefaultColumn {
    const char *field;
    const char *caption;
    int width;
};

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
constexpr int LayoutRows = 19;
constexpr int FlagWidth = 55;

// The twelve commands: id, operation, menu caption with its key text, key.
struct CommandEntry {
    int id;
    const char *operation;
    const char *caption;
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

// The toolbar: id (0 a separator), caption, tip.
struct ToolEntry {
    int id;
    const char *caption;
    const char *tip;
};
const ToolEntry ToolEntries[] = {
    {17081, "Close", "Close"},
    {0, nullptr, nullptr},
    {17070, "Print", "Print item"},
    {0, nullptr, nullptr},
    {17071, "New", "Add a new item to the inventory"},
    {0, nullptr, nullptr},
    {17072, "Find", "Find"},
    {0, nullptr, nullptr},
    {17073, "Sort", "Change the sort order"},
    {0, nullptr, nullptr},
    {17074, "Flags", "Select items for a process"},
    {0, nullptr, nullptr},
    {17075, "Clone", "Make a new item similar to the current item"},
    {0, nullptr, nullptr},
    {17076, "Receive", "Enater a quantity received"},
    {0, nullptr, nullptr},
    {17077, "Del", "Remove item from inventory"},
    {0, nullptr, nullptr},
    {17078, "Top", "Go to first item"},
    {17079, "Bott", "Go to last item"},
    {0, nullptr, nullptr},
    {17080, "Help", "Help"},
};

// Puts the work area back where it stood (on a record, or at either end).
struct PositionKeeper {
    explicit PositionKeeper(xbase::Workarea &wa)
        : wa(wa), recno(wa.recno()), eof(wa.eof()), bof(wa.bof())
    {
    }
    ~PositionKeeper()
    {
        if (eof) {
            wa.goBottom();
            if (!wa.eof())
                wa.skip(1);
        } else {
            wa.goTo(recno);
            if (bof)
                wa.skip(-1);
        }
    }
    xbase::Workarea &wa;
    uint32_t recno;
    bool eof, bof;
};

} // namespace

InventoryBrowserDialogs &inventoryBrowserDialogs()
{
    static InventoryBrowserDialogs dialogs;
    return dialogs;
}

QList<BrowserColumn> defaultBrowserColumns()
{
    QList<BrowserColumn> columns;
    for (const DefaultColumn &c : DefaultColumns)
        columns.append({QString::fromLatin1(c.field), c.width, QString::fromLatin1(c.caption)});
    return columns;
}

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
        if (field.isEmpty() || table.FieldPos(field.toUpper()) == 0)
            return defaultBrowserColumns();
        hasFlag = hasFlag || field.compare(QLatin1String("prtflag"), Qt::CaseInsensitive) == 0;
        columns.append({field, row.value(1).trimmed().toInt(), row.value(2)});
    }
    return hasFlag ? columns : defaultBrowserColumns();
}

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
    return 0;
}

// ---------------------------------------------------------------------------
// The model

InventoryBrowserModel::InventoryBrowserModel(DBSERVER *table, const QList<BrowserColumn> &columns,
                                             QObject *parent)
    : QAbstractTableModel(parent), table_(table), columns_(columns)
{
    for (const BrowserColumn &c : columns_)
        fieldPos_.append(table ? table->FieldPos(c.field.toUpper()) : 0);
    if (table)
        connect(table, &DBSERVER::notice, this,
                [this](int code, const QVariant &) { onNotice(code); });
    readMore(FetchSize);
}

quint32 InventoryBrowserModel::recordAt(int row) const
{
    return recnos_.value(row);
}

int InventoryBrowserModel::rowOf(quint32 recno)
{
    for (;;) {
        const qsizetype row = recnos_.indexOf(recno);
        if (row >= 0)
            return int(row);
        if (complete_)
            return -1;
        readMore(FetchSize * 4);
    }
}

int InventoryBrowserModel::currentRow()
{
    if (!table_ || !table_->Used() || table_->EOF_())
        return -1;
    return rowOf(table_->RecNo());
}

void InventoryBrowserModel::refresh()
{
    refreshPending_ = false;
    beginResetModel();
    recnos_.clear();
    cache_.clear();
    complete_ = false;
    endResetModel();
    readMore(FetchSize);
}

// Reads the next `count` record numbers of the order after the last row
// read, without moving the table for its other users.
void InventoryBrowserModel::readMore(int count)
{
    if (complete_)
        return;
    if (!table_ || !table_->Used()) {
        complete_ = true;
        return;
    }
    QList<quint32> more;
    {
        xbase::Workarea &wa = table_->workarea();
        PositionKeeper keep(wa);
        if (recnos_.isEmpty()) {
            wa.goTop();
        } else {
            wa.goTo(recnos_.last());
            wa.skip(1);
        }
        while (!wa.eof() && more.size() < count) {
            more.append(wa.recno());
            if (!wa.skip(1).ok())
                break;
        }
        if (wa.eof() || more.size() < count)
            complete_ = true;
    }
    if (more.isEmpty())
        return;
    const int first = int(recnos_.size());
    beginInsertRows({}, first, first + int(more.size()) - 1);
    recnos_.append(more);
    endInsertRows();
}

const QVariantList &InventoryBrowserModel::rowValues(int row) const
{
    const quint32 recno = recnos_.at(row);
    auto it = cache_.constFind(recno);
    if (it != cache_.constEnd())
        return *it;
    if (cache_.size() > 4096)
        cache_.clear();
    QVariantList values;
    xbase::Workarea &wa = table_->workarea();
    auto read = [&] {
        for (int pos : fieldPos_)
            values << (pos > 0 ? table_->FieldGet(pos) : QVariant());
    };
    if (!wa.eof() && wa.recno() == recno) {
        read();
    } else {
        PositionKeeper keep(wa);
        wa.goTo(recno);
        read();
    }
    return *cache_.insert(recno, values);
}

int InventoryBrowserModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(recnos_.size());
}

int InventoryBrowserModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant InventoryBrowserModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !table_ || !table_->Used() || index.row() >= recnos_.size())
        return {};
    if (role == RecordNumberRole)
        return recnos_.at(index.row());
    const int pos = fieldPos_.value(index.column());
    if (pos <= 0)
        return {};
    const char type = table_->FieldType(pos);
    if (role == Qt::TextAlignmentRole)
        return type == 'N' ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                           : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    if (role != Qt::DisplayRole && role != Qt::CheckStateRole)
        return {};
    const QVariant value = rowValues(index.row()).value(index.column());
    if (type == 'L') {
        if (role == Qt::CheckStateRole)
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (type) {
    case 'N':
        return QString::number(value.toDouble(), 'f', table_->FieldDec(pos));
    case 'D':
        return dateToText(value.toDate());
    default: {
        QString text = value.toString();
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    }
    }
}

QVariant InventoryBrowserModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_.at(section).caption;
    if (role == ColumnNameRole)
        return columns_.at(section).field.toUpper();
    return {};
}

Qt::ItemFlags InventoryBrowserModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool InventoryBrowserModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !complete_;
}

void InventoryBrowserModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        readMore(FetchSize);
}

void InventoryBrowserModel::onNotice(int code)
{
    switch (code) {
    case ServerNotices::NoticeFieldChange:
    case ServerNotices::NoticeRecordChange:
    case ServerNotices::NoticeGoTop:
    case ServerNotices::NoticeGoBottom:
        // The current record may have been written: it is read again.
        if (table_ && !table_->EOF_()) {
            const quint32 recno = table_->RecNo();
            cache_.remove(recno);
            const qsizetype row = recnos_.indexOf(recno);
            if (row >= 0)
                emit dataChanged(index(int(row), 0), index(int(row), columnCount() - 1));
        }
        emit currentRecordChanged();
        break;
    case ServerNotices::NoticeIntentToMove:
        break;
    case ServerNotices::NoticeClose:
        beginResetModel();
        recnos_.clear();
        cache_.clear();
        complete_ = true;
        endResetModel();
        break;
    default:
        // An append, a delete, a new order or index: the rows may differ.
        if (!refreshPending_) {
            refreshPending_ = true;
            QTimer::singleShot(0, this, [this] {
                if (refreshPending_) {
                    refresh();
                    emit currentRecordChanged();
                }
            });
        }
        break;
    }
}

// ---------------------------------------------------------------------------
// The window

BIGBROWSERWIN::BIGBROWSERWIN(QWidget *owner, const QString &, DBSERVER *table,
                             QObject *inventoryWindow)
    : QMainWindow(owner, Qt::Window)
{
    setObjectName(QStringLiteral("BIGBROWSERWIN"));
    setAttribute(Qt::WA_DeleteOnClose);
    canvas_ = new QWidget(this);
    canvas_->setObjectName(QStringLiteral("BigBrowserWin"));
    controls::buildDialog(QStringLiteral("BigBrowserWin"), canvas_, this);
    setCentralWidget(canvas_);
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
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setShowGrid(true);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->hide();

    setWindowTitle(QStringLiteral("Inventory Browser"));
    if (table) {
        inventory_ = table;
    } else {
        ownInventory_ = std::make_unique<INVENTORYSERVER>();
        inventory_ = ownInventory_.get();
    }
    NSCREENFONTSIZE = MYGETSCREENFONTSIZE();
    invWin_ = inventoryWindow;
    shellWin_ = owner;
    buildMenu();

    const QList<BrowserColumn> columns =
        browserColumns(MYGETCOLUMNS(QStringLiteral("INVWIN")), *inventory_);
    model_ = new InventoryBrowserModel(inventory_, columns, this);
    grid_->setModel(model_);
    for (int i = 0; i < columns.size(); ++i) {
        const bool flag =
            columns[i].field.compare(QLatin1String("prtflag"), Qt::CaseInsensitive) == 0;
        grid_->setColumnWidth(i, flag ? FlagWidth : columns[i].width);
    }

    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { CAPTIONCLICK(model_->columns().value(logical).field); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (following_ || !current.isValid() || !inventory_)
                    return;
                const quint32 recno = model_->recordAt(current.row());
                if (recno != 0 && (inventory_->EOF_() || inventory_->RecNo() != recno))
                    inventory_->GoTo(recno);
            });
    connect(model_, &InventoryBrowserModel::currentRecordChanged, this, [this] { followTable(); });

    RESETBROWSERSIZE();
    followTable();
    grid_->setFocus();
}

BIGBROWSERWIN::~BIGBROWSERWIN()
{
    if (ownInventory_)
        ownInventory_->Close();
}

void BIGBROWSERWIN::buildMenu()
{
    for (const CommandEntry &entry : Commands) {
        const QString caption = QString::fromLatin1(entry.caption);
        const QString operation = QString::fromLatin1(entry.operation);
        auto *action = new QAction(caption.section(QLatin1Char('\t'), 0, 0), this);
        action->setObjectName(operation);
        action->setData(entry.id);
        if (entry.key.key() != Qt::Key_unknown && entry.key.toCombined() != 0)
            action->setShortcut(QKeySequence(entry.key));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this,
                [this, operation] { controls::runCommand(this, operation); });
        addAction(action);
        commands_.append(action);
    }
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("Toolbar"));
    toolBar_->setMovable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolEntry &entry : ToolEntries) {
        if (entry.id == 0) {
            toolBar_->addSeparator();
            continue;
        }
        QAction *menuAction = command(entry.id);
        auto *action = new QAction(QString::fromLatin1(entry.caption), toolBar_);
        action->setObjectName(QString::fromLatin1(entry.caption));
        action->setData(entry.id);
        action->setToolTip(QString::fromLatin1(entry.tip));
        connect(action, &QAction::triggered, menuAction, &QAction::trigger);
        toolBar_->addAction(action);
    }
}

QAction *BIGBROWSERWIN::command(int id) const
{
    for (QAction *action : commands_)
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

bool BIGBROWSERWIN::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == canvas_ && event->type() == QEvent::Resize)
        RESETBROWSERSIZE();
    return QMainWindow::eventFilter(watched, event);
}

void BIGBROWSERWIN::RESETBROWSERSIZE()
{
    if (!grid_ || !canvas_)
        return;
    const QSize area = canvas_->size();
    const int width = std::max(area.width() - rightMargin_, minWidth_);
    const int height = std::max(area.height() - (topMargin_ + bottomMargin_), minHeight_);
    grid_->setGeometry(0, topMargin_, width, height);
}

void BIGBROWSERWIN::followTable()
{
    const int row = model_->currentRow();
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

void BIGBROWSERWIN::refreshGrid()
{
    model_->refresh();
    followTable();
    grid_->viewport()->update();
}

void BIGBROWSERWIN::CAPTIONCLICK(const QString &field)
{
    BusyPointer busy;
    const int order = browserSortOrder(field);
    if (order == 0) {
        busy.done();
        MSG(QStringLiteral("That column is not available for sorting."),
            QStringLiteral("SORRY..."));
        return;
    }
    inventory_->SetOrder(order);
    inventory_->Commit();
    inventory_->Skip(0);
    inventory_->GoTop();
    refreshGrid();
}

void BIGBROWSERWIN::forward(const char *operation)
{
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

void BIGBROWSERWIN::VIEWSORT()
{
    const auto &dialog = inventoryBrowserDialogs().SORTDIALOG;
    if (!dialog)
        return;
    dialog(this, inventory_);
    inventory_->SetOrder(InventorySortOrder);
    inventory_->GoTop();
    inventory_->Skip(0);
    refreshGrid();
}

void BIGBROWSERWIN::FLAGINVENTORY()
{
    const auto &dialog = inventoryBrowserDialogs().INVENTORYFLAGS;
    if (!dialog)
        return;
    const quint32 saved = inventory_->RecNo();
    inventory_->SuspendNotification();
    dialog(this, inventory_);
    inventory_->ResetNotification();
    inventory_->GoTo(saved);
    refreshGrid();
}

void BIGBROWSERWIN::INVENTORYSHIPMENT()
{
    const auto &dialog = inventoryBrowserDialogs().MANUALSHIPMENT;
    if (!dialog)
        return;
    inventory_->SuspendNotification();
    dialog(this, inventory_, inventory_->FieldGet(QStringLiteral("PLU")).toString().trimmed());
    inventory_->ResetNotification();
    refreshGrid();
}

void BIGBROWSERWIN::PRINTITEM()
{
    PRINTITEMSHEET(this, *inventory_);
}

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

BIGBROWSERWIN *FULLBROWSE(QWidget *inventoryWindow, DBSERVER *inventory)
{
    QWidget *owner = inventoryWindow ? controls::ownerOf(inventoryWindow) : nullptr;
    auto *browser = new BIGBROWSERWIN(owner, {}, inventory, inventoryWindow);
    browser->showNormal();
    return browser;
}
