/*
 * Moves a table by keys, wheel and mouse and shows one page of its records. The input handlers
 * move the table rather than the selection; the table's notices then lead to followCurrent, which
 * redraws the page, scrolls it by one row or has it read anew. Reading a page stores record
 * numbers and cell texts, and drawing uses that store, so the two lists must stay in step. While
 * the grid walks the table for its own reading it suspends the notices and goes back to the record
 * it came from, or each step would set off another follow.
 */
#include "controls/picklist.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "common/servernotices.h"
#include "common/text.h"

// The result tells whether the key is one of the four, not whether the table moved: Page Up at the
// beginning moves nothing and still returns true.
bool pickMoveByKey(DBSERVER &s, int key, bool lastFromEnd)
{
    switch (key) {
    case Qt::Key_PageUp:
        if (!s.BOF_())
            s.Skip(-10);
        return true;
    case Qt::Key_PageDown:
        if (!s.EOF_())
            s.Skip(10);
        else if (!lastFromEnd)
            return true;
        // Reached when the skip ran past the end, and with lastFromEnd also when the table already
        // stood there; one step back then lands on the last record.
        if (s.EOF_())
            s.Skip(-1);
        return true;
    case Qt::Key_Up:
        if (!s.EOF_())
            s.Skip(-1);
        return true;
    case Qt::Key_Down:
        if (!s.EOF_())
            s.Skip(1);
        else if (!lastFromEnd)
            return true;
        if (s.EOF_())
            s.Skip(-1);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// The search field

PICKSLE::PICKSLE(QWidget *owner, DBSERVER *table, bool keysMoveOnly, bool lastFromEnd)
    : QLineEdit(owner), table_(table), keysMoveOnly_(keysMoveOnly), lastFromEnd_(lastFromEnd)
{
}

void PICKSLE::keyPressEvent(QKeyEvent *event)
{
    // The table pointer becomes null when the table is destroyed, and the keys then go to the edit
    // alone.
    const bool moved = table_ && pickMoveByKey(*table_, event->key(), lastFromEnd_);
    if (moved && keysMoveOnly_)
        return;
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// The grid

PICKGRID::PICKGRID(QWidget *owner, DBSERVER *table, const QList<Column> &columns, int rowHeight,
                   Follow follow)
    : QTableWidget(owner), server_(table), columns_(columns), rowHeight_(rowHeight), follow_(follow)
{
    setColumnCount(int(columns_.size()));
    QStringList captions;
    for (const Column &c : columns_)
        captions << c.caption;
    setHorizontalHeaderLabels(captions);
    for (int i = 0; i < columnCount(); ++i)
        setColumnWidth(i, columns_.at(i).width);
    brushes_.resize(columnCount());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight_);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // Only values stored as doubles get two decimals, so 3.5 shows as "3.50"; an integer goes
    // through toString and shows without them.
    cellText_ = [](const QVariant &value) {
        return value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'f', 2)
                                                   : trimTrailingBlanks(value.toString());
    };
    // The grid is the connection's context object, so a table that outlives the grid no longer
    // calls into it.
    if (server_)
        connect(server_, &DBSERVER::notice, this, [this](int code) {
            if (code != ServerNotices::NoticeIntentToMove)
                followCurrent();
        });
}

void PICKGRID::setColumnBrush(int column, const QBrush &brush)
{
    if (column < 0 || column >= brushes_.size())
        return;
    brushes_[column] = brush;
    showPage();
}

void PICKGRID::fillBrushes(const QBrush &brush)
{
    brushes_.fill(brush, columnCount());
    showPage();
}

int PICKGRID::pageRows() const
{
    // The extra row covers a part of a row at the bottom: 205 pixels at 20 a row give 11. The row
    // height must not be 0.
    return std::max(1, viewport()->height() / rowHeight_ + 1);
}

// Needs a table; the callers check for one. The page may come out shorter than pageRows when the
// order ends first.
void PICKGRID::readPage(quint32 top)
{
    DBSERVER &s = *server_;
    s.SuspendNotification();
    const quint32 keep = s.RecNo();
    records_.clear();
    texts_.clear();
    const int rows = pageRows();
    s.GoTo(top);
    for (int i = 0; i < rows && !s.EOF_(); ++i) {
        records_ << s.RecNo();
        QStringList texts;
        for (const Column &c : columns_)
            texts << cellText_(s.FieldGet(c.field));
        texts_ << texts;
        s.Skip(1);
    }
    s.GoTo(keep);
    s.ResetNotification();
    showPage();
}

void PICKGRID::showPage()
{
    if (!server_)
        return;
    // Setting texts and the current cell would otherwise send the widget's change and selection
    // signals on every redraw.
    const QSignalBlocker blocker(this);
    setRowCount(int(records_.size()));
    for (int row = 0; row < records_.size(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            auto *cell = item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(row, column, cell);
            }
            cell->setText(texts_.at(row).value(column));
            cell->setBackground(brushes_.value(column));
            if (columns_.at(column).rightAligned)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // A table past its end, or on a record outside the page, leaves no row selected.
    const int current = server_->EOF_() ? -1 : int(records_.indexOf(server_->RecNo()));
    if (current < 0) {
        clearSelection();
        setCurrentItem(nullptr);
    } else {
        setCurrentCell(current, currentColumn() < 0 ? 0 : currentColumn());
        selectRow(current);
    }
}

void PICKGRID::refresh()
{
    if (!server_)
        return;
    DBSERVER &s = *server_;
    if (s.EOF_()) {
        // Past the last key: the last page, with no row current.
        s.SuspendNotification();
        s.GoBottom();
        // With 11 rows this goes 10 records back from the last one, so that the last one fills the
        // bottom row.
        s.Skip(-(pageRows() - 1));
        const quint32 top = s.RecNo();
        s.GoTo(s.RecCount() + 1);
        s.ResetNotification();
        readPage(top);
        return;
    }
    const quint32 current = s.RecNo();
    readPage(current);
    if (records_.size() < pageRows()) {
        // Near the end of the order the page ends with its last record.
        s.SuspendNotification();
        // If 4 of 11 rows were filled, going 7 records back puts those 7 above the 4. When nothing
        // lies before the current record, top equals it and the page stands as read.
        s.Skip(-(pageRows() - int(records_.size())));
        const quint32 top = s.RecNo();
        s.GoTo(current);
        s.ResetNotification();
        if (top != current)
            readPage(top);
    }
}

void PICKGRID::followCurrent()
{
    if (!server_)
        return;
    DBSERVER &s = *server_;
    if (!s.EOF_()) {
        const quint32 current = s.RecNo();
        // The stored texts are drawn again without reading the table, so a changed field value
        // shows only after the page is next read.
        if (records_.contains(current)) {
            showPage();
            return;
        }
        // One record past either end of the page: the page moves by one.
        if (follow_ == Follow::ByOneRow && !records_.isEmpty()) {
            // The record before the current one is compared with the last shown, the record after
            // it with the first shown. The GoTo between the two probes is needed because the first
            // has moved the table.
            s.SuspendNotification();
            s.Skip(-1);
            const bool belowLast = !s.BOF_() && s.RecNo() == records_.last();
            s.GoTo(current);
            s.Skip(1);
            const bool aboveFirst = !s.EOF_() && s.RecNo() == records_.first();
            s.GoTo(current);
            s.ResetNotification();
            if (belowLast && records_.size() > 1) {
                // Starting at the second shown record drops the top row and makes room for the new
                // one below.
                readPage(records_.at(1));
                return;
            }
            if (aboveFirst) {
                readPage(current);
                return;
            }
        }
    }
    refresh();
}

void PICKGRID::keyPressEvent(QKeyEvent *event)
{
    if (!(keysMove_ && server_ && pickMoveByKey(*server_, event->key())))
        QTableWidget::keyPressEvent(event);
}

void PICKGRID::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch of 120 units gives 3 records; a turn of less than 40 units moves
    // nothing. Turning up gives a positive count, hence the minus sign in the skip.
    const int steps = event->angleDelta().y() / 40;
    if (steps != 0 && server_ && !server_->EOF_()) {
        server_->Skip(-steps);
        if (server_->EOF_())
            server_->GoBottom();
    }
    event->accept();
}

void PICKGRID::mousePressEvent(QMouseEvent *event)
{
    // A click below the last row gives row -1, for which recordAt answers 0, and the table stays
    // where it is.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (const quint32 record = recordAt(index.row()); record && server_)
        server_->GoTo(record);
    event->accept();
}

void PICKGRID::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (const quint32 record = recordAt(index.row()); record && server_) {
        // The record is made current before the signal, so that a receiver finds the table on it.
        server_->GoTo(record);
        emit recordDoubleClicked();
    }
    event->accept();
}

void PICKGRID::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // The page is read again only when its number of rows no longer fits; a table with fewer
    // records than rows is therefore read at each resize.
    if (!records_.isEmpty() && int(records_.size()) != pageRows())
        refresh();
}
