// The Browse page: the inventory browser's grid model on a page.
#include "inventory/invpagebrowse.h"

#include "common/busypointer.h"
#include "common/messages.h"
#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "controls/tablegrid.h"
#include "tables/dbserver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
// Shows the inventory table as an editable grid and keeps the grid's current row and the record
// server's current record in step. The constructor builds the columns from the saved layout, hangs
// the model on the grid and connects both directions: a row change by the user moves the server,
// and a change reported by the model runs follow(), which moves the row. The following_ flag keeps
// the second path from setting off the first. Caption clicks sort the server and then refresh the
// grid. Paint events of the grid and its frozen first column pass through eventFilter, which adds
// lines below the last row.
constexpr int FlagWidth = 55;
constexpr int RowHeight = 30;

// Draws the grid lines of a view over the empty area below its last row, as
// if further rows of the same height stood there. Runs after the view has
// painted its viewport.
void paintEmptyRows(QTableView *view)
{
    // With three rows of 30 pixels, unscrolled, the last row starts at 60 and top becomes 90. In a
    // viewport 200 high the lines then fall at 119, 149 and 179. With no model or no rows, top
    // stays 0 and the whole viewport is ruled.
    QWidget *viewport = view->viewport();
    const int rows = view->model() ? view->model()->rowCount() : 0;
    int top = 0;
    if (rows > 0) {
        const int last = rows - 1;
        const int position = view->rowViewportPosition(last);
        if (position < 0 && view->rowAt(viewport->height() - 1) >= 0)
            return; // the rows fill the view
        top = position + view->rowHeight(last);
    }
    if (top >= viewport->height())
        return;
    QStyleOptionViewItem option;
    option.initFrom(view);
    // The style hint is an int that carries a packed RGBA value, so it goes through QRgb to keep
    // its bits. The option is filled from the view first because a style may take the colour from
    // its palette.
    const QColor color = QColor::fromRgba(
        static_cast<QRgb>(view->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view)));
    QPainter painter(viewport);
    painter.setPen(color);
    // The line belongs on the bottom pixel of each imagined row, hence the minus one; the column
    // lines below sit on the right-hand pixel in the same way.
    for (int y = top + RowHeight - 1; y < viewport->height(); y += RowHeight)
        painter.drawLine(0, y, viewport->width(), y);
    const QHeaderView *header = view->horizontalHeader();
    // Goes by visual position and turns it into the logical index, which is what the column calls
    // of the view expect.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (view->isColumnHidden(logical))
            continue;
        const int x = view->columnViewportPosition(logical) + view->columnWidth(logical) - 1;
        if (x >= 0 && x < viewport->width())
            painter.drawLine(x, top, x, viewport->height());
    }
}
} // namespace

BROWSETAB::BROWSETAB(QWidget *owner, DBSERVER *server) : QWidget(owner), server_(server)
{
    setObjectName(QStringLiteral("BROWSETAB"));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("BBROWSER1"));
    grid_->setProperty("controlId", 100);
    grid_->setFrameShadow(QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);

    grid_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->setTabKeyNavigation(true);
    grid_->setShowGrid(true);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Must stay the height paintEmptyRows steps by, or the lines below the last row would not
    // match the spacing of the real rows.
    grid_->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid_->horizontalHeader()->setFixedHeight(RowHeight);
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->setStyleSheet(QStringLiteral(
        "QHeaderView::section { color: black; background: #c0d8f0; border: 1px solid #808080; }"
        "QTableView { selection-background-color: #ffe080; selection-color: black; }"));

    // The server is dereferenced here, so the page cannot be built without one. The position of an
    // entry in columns_ is also the logical column of the grid, which the loop and the caption
    // clicks below rely on.
    columns_ = browserColumns(MYGETCOLUMNS(QStringLiteral("INVWIN")), *server_);
    model_ = makeInventoryGridModel(this, columns_, server_, true);
    model_->setOwnerWindow(this);
    model_->setLockTimeout(5);
    grid_->setModel(model_);
    followRowShifts(grid_, model_);
    for (int i = 0; i < columns_.size(); ++i) {
        const bool flag =
            columns_[i].field.compare(QLatin1String("prtflag"), Qt::CaseInsensitive) == 0;
        grid_->setColumnWidth(i, flag ? FlagWidth : columns_[i].width);
        if (flag)
            model_->column(i)->Background = QBrush(QColor(0xe0, 0xf0, 0xe0));
    }
    // The flag column keeps the place the layout gives it.
    if (const int flag = flagColumn(); flag >= 0)
        controls::pinGridColumn(grid_, flag);
    // Moving a column changes its visual place but not its logical index, so the lookup in
    // columns_ still finds the right field.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { CAPTIONCLICK(columns_.value(logical).field); });
    // Has to come after setModel, which gives the view a new selection model; a connection made
    // earlier would stay with the old one.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (following_ || !current.isValid() || !server_)
                    return;
                const quint32 recno = model_->recordAt(current.row());
                // Record 0 is taken as no record. A server already on the record is left alone,
                // but one at end of file is moved even if its record number happens to match.
                if (recno != 0 && (server_->EOF_() || server_->RecNo() != recno))
                    server_->GoTo(recno);
            });
    connect(model_, &GridModel::currentRowChanged, this, [this] { follow(); });
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    freezeFirstColumn();
    follow();
}

int BROWSETAB::flagColumn() const
{
    // The first match counts, whatever its case. A layout without the field gives -1, and the
    // constructor then pins nothing.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(QLatin1String("prtflag"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The first column keeps its place and stays in view when the grid scrolls
// sideways; a caption click on it sorts as on the grid.
void BROWSETAB::freezeFirstColumn()
{
    // Asks for the column shown leftmost, which need not be logical column 0. The answer is -1
    // when the header has no columns.
    const int first = grid_->horizontalHeader()->logicalIndex(0);
    if (first < 0)
        return;
    controls::pinGridColumn(grid_, first);
    frozen_ = controls::freezeGridColumn(grid_, first);
    frozen_->viewport()->installEventFilter(this);
    // The frozen view has a header of its own, so the connection made on the grid's header does
    // not cover clicks here.
    connect(frozen_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { CAPTIONCLICK(columns_.value(logical).field); });
}

bool BROWSETAB::eventFilter(QObject *watched, QEvent *event)
{
    // The grid lines go on below the last row: the view paints first, then
    // the lines of the empty area are drawn over its background.
    if (event->type() == QEvent::Paint && !paintingEmptyRows_) {
        for (QTableView *view : {grid_, frozen_}) {
            if (!view || watched != view->viewport())
                continue;
            // Sending the event again brings it back into this filter. The flag lets that second
            // pass through to the view, which paints its cells, and the lines can then go on top.
            // Returning true stops the view from painting once more and wiping them out.
            paintingEmptyRows_ = true;
            QCoreApplication::sendEvent(view->viewport(), event);
            paintEmptyRows(view);
            paintingEmptyRows_ = false;
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BROWSETAB::follow()
{
    // The row change made here would otherwise reach the selection handler and be taken for a move
    // by the user.
    following_ = true;
    showCurrentRow(grid_, model_);
    following_ = false;
}

void BROWSETAB::refresh()
{
    // The rows are read before follow() looks for the current record among them. The repaint at
    // the end also redraws the ruled empty area, whose height depends on the row count.
    model_->refresh();
    follow();
    grid_->viewport()->update();
}

void BROWSETAB::CAPTIONCLICK(const QString &field)
{
    if (sortByCaption(*server_, field))
        refresh();
}
