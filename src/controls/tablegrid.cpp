/*
 * Builds grids over database tables: a view on a GridModel whose columns come from GridColumn
 * lists, with the table's record and the grid's current row kept in step both ways. The order of
 * calls matters: bindGridColumns gives the view its model, and with it the selection model and
 * header sections that moveTableWithGrid, pinGridColumn and freezeGridColumn work on.
 * moveTableWithGrid and followGridRow share one flag owned by the caller, so that a row change
 * made from the table does not move the table again. A frozen column is a second view on the same
 * model and selection, laid over the grid.
 */
#include "controls/tablegrid.h"

#include "common/dates.h"
#include "common/messages.h"
#include "controls/dbbrowser.h"
#include "tables/dbserver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace controls
{

namespace
{

const QColor TextColour(0x00, 0x00, 0x00);
const QColor CellColour(0xff, 0xff, 0xff);
const QColor FlagColour(0xe8, 0xe8, 0xe8);

bool isFlag(const QString &field, const QString &flagField)
{
    return field.compare(flagField, Qt::CaseInsensitive) == 0;
}

} // namespace

// A kept row is field, width text and caption; value() gives an empty string where a row is too
// short. Only the number of rows is compared: 5 kept rows against 6 defaults give the defaults
// whole, while 6 rows are taken with whatever fields they name.
QList<GridColumn> keptGridColumns(const QList<QStringList> &kept, const QList<GridColumn> &defaults,
                                  const std::function<int(const QString &)> &width, bool trimFields)
{
    if (kept.size() != defaults.size())
        return defaults;
    QList<GridColumn> columns;
    for (const QStringList &row : kept)
        columns.append({trimFields ? row.value(0).trimmed() : row.value(0), width(row.value(1)),
                        row.value(2)});
    return columns;
}

// An index without a column counts as not logical.
bool TableGridModel::isLogical(const QModelIndex &index) const
{
    const DATACOLUMN *c = column(index.column());
    return c && c->Type() == 'L';
}

QVariant TableGridModel::data(const QModelIndex &index, int role) const
{
    if (isLogical(index)) {
        // The check mark is read through the edit role, since the display role is emptied below to
        // keep text from standing beside the box.
        if (role == Qt::CheckStateRole)
            return GridModel::data(index, Qt::EditRole).toBool() ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole)
            return {};
    }
    QVariant value = GridModel::data(index, role);
    // Trailing blanks are cut for display only: "AB  " shows as "AB", while the edit role still
    // hands out the value as the base model gives it. Leading blanks stay.
    if (role == Qt::DisplayRole && value.typeId() == QMetaType::QString) {
        QString text = value.toString();
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    }
    return value;
}

// A logical cell can be ticked only where the base model lets it be edited; elsewhere it still
// shows its check mark but does not react to a click.
Qt::ItemFlags TableGridModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags f = GridModel::flags(index);
    return isLogical(index) && (f & Qt::ItemIsEditable) ? f | Qt::ItemIsUserCheckable : f;
}

// A click on a check box arrives as a check state and is stored as a plain true or false through
// the edit role, the same role data() reads it back from.
bool TableGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::CheckStateRole && isLogical(index))
        return GridModel::setData(index, value.toInt() == Qt::Checked, Qt::EditRole);
    return GridModel::setData(index, value, role);
}

QTableView *makeTableGrid(QWidget *page, const QString &name)
{
    auto *grid = new QTableView(page);
    grid->setObjectName(name);
    grid->setProperty("controlId", 100);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    grid->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    return grid;
}

// Call this before freezeGridColumn, which copies the row height, selection behaviour and edit
// triggers once and does not follow later changes.
void setUpTableGrid(QTableView *grid, int rowHeight, QAbstractItemView::EditTriggers triggers)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(triggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->horizontalHeader()->setSectionsMovable(true);
}

// The field name is put in upper case for the column, while the flag column is recognised in any
// case. The new column is returned as a bare pointer for the caller to hand on.
DATACOLUMN *makeGridColumn(const GridColumn &c, const QString &flagField)
{
    auto *column = new DATACOLUMN(c.field.toUpper(), 0, c.caption);
    const bool flag = isFlag(c.field, flagField);
    column->TextColor = TextColour;
    column->Background = flag ? QBrush(FlagColour) : QBrush(CellColour);
    if (flag)
        column->LOGICDRAWFUNCTION();
    return column;
}

// Entry i of the list sets the width of the model's column i, so both must run in the same order,
// and the model must already be set for the caption to be measured. With defaults, a width of 60
// whose caption needs 72 becomes 72, and a date column is raised further if a date needs more.
// Without defaults the given widths stand. The flag column takes flagWidth in either case.
void setGridColumnWidths(QTableView *grid, const QList<GridColumn> &columns, bool defaults,
                         const QString &flagField, int flagWidth)
{
    // A default width is kept unless this platform's fonts would cut its
    // caption or a date in it: such a column gets the least width that shows
    // them whole. The header's own measure of a caption allows for the bold
    // it is drawn in over the current row; a date needs its text, in the
    // cells' font, with the cell's margins and the grid line.
    const QHeaderView *header = grid->horizontalHeader();
    const int cellMargin =
        grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int dateWidth =
        QFontMetrics(grid->font()).horizontalAdvance(dateToText(QDate(2000, 12, 28))) +
        2 * cellMargin + (grid->showGrid() ? 1 : 0);
    const auto *model = qobject_cast<const GridModel *>(grid->model());
    for (int i = 0; i < columns.size(); ++i) {
        int width = columns[i].width;
        if (defaults)
            width = std::max(width, header->sectionSizeHint(i));
        if (defaults && model && model->column(i) && model->column(i)->Type() == 'D')
            width = std::max(width, dateWidth);
        grid->setColumnWidth(i, isFlag(columns[i].field, flagField) ? flagWidth : width);
    }
}

// Adds a column for each listed field the table has, then sets the widths. True means that no
// field was missing; otherwise a message is shown and the grid stays bound to the columns that
// were found.
bool bindGridColumns(QTableView *grid, GridModel *model, DBSERVER &table,
                     const QList<GridColumn> &columns, bool defaults, const QString &flagField,
                     int flagWidth)
{
    const auto shown = [&table](const GridColumn &c) { return table.FieldPos(c.field.toUpper()); };
    // Counts the columns before the first missing field. With A, B, X, C and no X in the table,
    // setUp is 2: A and B keep their captions, X is left out, and C is added with its field name
    // as caption.
    qsizetype setUp = 0;
    while (setUp < columns.size() && shown(columns[setUp]))
        ++setUp;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const GridColumn &c = columns[i];
        if (shown(c))
            model->addColumn(makeGridColumn(
                i < setUp ? c : GridColumn{c.field, 0, c.field.toUpper()}, flagField));
    }
    model->Use(&table);
    grid->setModel(model);
    if (setUp == columns.size()) {
        setGridColumnWidths(grid, columns, defaults, flagField, flagWidth);
        return true;
    }
    // Only the leading columns get widths. After a skipped field, list positions and model columns
    // no longer match: in the example C is entry 3 but column 2.
    setGridColumnWidths(grid, columns.mid(0, setUp), false, QString(), flagWidth);
    MSG_STOP(QStringLiteral("Failed to create data browser columns."),
             QStringLiteral("PROCESS ERROR"));
    return false;
}

// Needs the model set on the grid first, because the connection is made to the selection model of
// that moment. The flag is captured by reference, so it must live as long as the connection, which
// ends at the latest with the page. The table is asked for anew at each row change, so it may be
// null or replaced in between.
void moveTableWithGrid(QWidget *page, QTableView *grid, GridModel *model,
                       const std::function<DBSERVER *()> &table, const bool &following)
{
    const QPointer<GridModel> rows(model);
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, page,
                     [rows, table, &following](const QModelIndex &current) {
                         DBSERVER *t = table();
                         if (following || !current.isValid() || !t || !rows)
                             return;
                         const quint32 recno = rows->recordAt(current.row());
                         // A table already on the record is left alone, so no needless move is
                         // made. At end of file the move is made whatever RecNo() says.
                         if (recno != 0 && (t->EOF_() || t->RecNo() != recno))
                             t->GoTo(recno);
                     });
}

// Makes the table's current record the grid's current row. The flag must be the one given to
// moveTableWithGrid: while it is set, the row change raised here does not send the table to a
// record.
void followGridRow(QTableView *grid, GridModel *model, bool &following)
{
    following = true;
    const int row = model->currentRow();
    if (row < 0) {
        grid->selectionModel()->clearCurrentIndex();
        grid->clearSelection();
    } else {
        // The current column is kept; with no current cell, column() is -1 and column 0 is used.
        const QModelIndex index = model->index(row, std::max(grid->currentIndex().column(), 0));
        grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
        grid->scrollTo(index);
    }
    following = false;
}

// Does nothing until the grid has a model. The rows are refreshed first, because followGridRow
// looks up the current row among them.
void refreshTableGrid(QTableView *grid, GridModel *model, bool &following)
{
    if (!model || !grid->model())
        return;
    model->refresh();
    followGridRow(grid, model, following);
    grid->viewport()->update();
}

// Holds the column at the visual place it has at the time of the call, and undoes any move that
// shifts it. With order 0, 1, 2 and column 0 pinned, dragging column 2 to the front gives 2, 0, 1,
// which is put right to 0, 2, 1.
void pinGridColumn(QTableView *grid, int logical)
{
    QHeaderView *header = grid->horizontalHeader();
    const int place = header->visualIndex(logical);
    QObject::connect(header, &QHeaderView::sectionMoved, grid, [header, logical, place] {
        const int now = header->visualIndex(logical);
        if (now != place) {
            // Moving the section back would raise sectionMoved again and re-enter this handler.
            const QSignalBlocker block(header);
            header->moveSection(now, place);
        }
    });
}

namespace
{

// Keeps a frozen column's view over its column as the grid changes size.
class FrozenPlacer : public QObject
{
  public:
    // Being a child of the frozen view, the placer goes away with it. It watches the grid for size
    // changes and the frozen cells for double clicks.
    FrozenPlacer(QTableView *grid, QTableView *frozen, int logical)
        : QObject(frozen), grid_(grid), frozen_(frozen), frozenCells_(frozen->viewport()),
          logical_(logical)
    {
        grid->installEventFilter(this);
        frozenCells_->installEventFilter(this);
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
            if (section == logical_)
                place();
        });
    }

    // Lays the frozen view at the left edge of the grid's cells, so it suits a column that stands
    // first. Header and cell heights add up: a header of 24 over 200 of cells gives 224, and both
    // views end at the same line.
    void place()
    {
        const int width = grid_->columnWidth(logical_);
        frozen_->setColumnWidth(logical_, width);
        frozen_->horizontalHeader()->setFixedHeight(grid_->horizontalHeader()->height());
        // Over the column's own place: right of the row headers, when the
        // grid shows them, from the top of the column headers down.
        frozen_->setGeometry(grid_->viewport()->x(), grid_->horizontalHeader()->y(), width,
                             grid_->viewport()->height() + grid_->horizontalHeader()->height());
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        // A double click on the frozen cell is the grid's, on its own cell:
        // the grid shows that cell and takes the click there.
        // The views are compared by address only: events come while they
        // are being taken down too.
        if (watched == frozenCells_ && event->type() == QEvent::MouseButtonDblClick) {
            const auto *click = static_cast<QMouseEvent *>(event);
            const QModelIndex cell = frozen_->indexAt(click->position().toPoint());
            if (cell.isValid()) {
                // The index is valid in both views because they share one model. Scrolling comes
                // before visualRect(), since the click must land where the cell is after the
                // scroll.
                grid_->setCurrentIndex(cell);
                grid_->scrollTo(cell);
                const QPointF at = grid_->visualRect(cell).center();
                QMouseEvent forwarded(QEvent::MouseButtonDblClick, at,
                                      grid_->viewport()->mapToGlobal(at), click->button(),
                                      click->buttons(), click->modifiers());
                QCoreApplication::sendEvent(grid_->viewport(), &forwarded);
                // Consuming the click keeps the frozen view from acting on it too, such as by
                // opening an editor of its own. A double click below the last row has no cell and
                // is passed on.
                return true;
            }
        }
        return false;
    }

  private:
    QTableView *grid_;
    QTableView *frozen_;
    // Held as a plain address so that eventFilter can compare it without calling into the frozen
    // view.
    QObject *frozenCells_; // the frozen view's viewport
    int logical_;
};

} // namespace

// The grid must have its model and settings by now: they are copied once here, and columns added
// later would not be hidden in the frozen view. The returned view is a child of the grid, which
// deletes it.
QTableView *freezeGridColumn(QTableView *grid, int logical)
{
    auto *frozen = new QTableView(grid);
    frozen->setObjectName(QStringLiteral("FROZENCOLUMN"));
    frozen->setModel(grid->model());
    // Must follow setModel(), which gives the view a new selection model of its own. Sharing the
    // grid's makes the current row light up in both views.
    frozen->setSelectionModel(grid->selectionModel());
    // Its cells are drawn as the grid draws them.
    frozen->setItemDelegate(grid->itemDelegate());
    frozen->setFont(grid->font());
    // Keyboard input stays with the grid.
    frozen->setFocusPolicy(Qt::NoFocus);
    // No frame of its own (it would stand as an empty box below the last
    // row), and it never scrolls by itself: its rows are the grid's rows.
    frozen->setFrameShape(QFrame::NoFrame);
    frozen->setAutoScroll(false);
    frozen->setShowGrid(grid->showGrid());
    frozen->setSelectionBehavior(grid->selectionBehavior());
    frozen->setEditTriggers(grid->editTriggers());
    frozen->verticalHeader()->hide();
    frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen->verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the same scroll mode, a scroll bar value means the same unit, rows or pixels, in both
    // views, which the connections below rely on.
    frozen->setVerticalScrollMode(grid->verticalScrollMode());
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        frozen->setColumnHidden(i, i != logical);
    // Puts the grid's cells beneath the frozen view, which would otherwise be covered by them.
    grid->viewport()->stackUnder(frozen);
    // The two bars drive each other without looping, because setValue() raises valueChanged only
    // when the value really changes.
    QObject::connect(frozen->verticalScrollBar(), &QAbstractSlider::valueChanged,
                     grid->verticalScrollBar(), &QAbstractSlider::setValue);
    QObject::connect(grid->verticalScrollBar(), &QAbstractSlider::valueChanged,
                     frozen->verticalScrollBar(), &QAbstractSlider::setValue);
    // A bar limits a value to its current range. If the grid goes to row 50 while the frozen bar
    // still ends at 30, it stops at 30; once a range changes, the grid's value is applied again.
    const auto alignRows = [grid, frozen] {
        frozen->verticalScrollBar()->setValue(grid->verticalScrollBar()->value());
    };
    QObject::connect(grid->verticalScrollBar(), &QAbstractSlider::rangeChanged, frozen, alignRows);
    QObject::connect(frozen->verticalScrollBar(), &QAbstractSlider::rangeChanged, frozen,
                     alignRows);
    auto *placer = new FrozenPlacer(grid, frozen, logical);
    placer->place();
    frozen->show();
    return frozen;
}

} // namespace controls
