#include "controls/dbbrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "common/bell.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/text.h"
#include "controls/pendingedit.h"
#include "controls/pictureedit.h"
#include "tables/locks.h"

// ---------------------------------------------------------------------------
// DATACOLUMN

DATACOLUMN::DATACOLUMN(const FIELDSPEC &spec, int width)
    : Name(spec.name.trimmed().toUpper()), Caption(spec.caption.isEmpty() ? Name : spec.caption),
      spec_(spec)
{
    Width = width > 0 ? width : std::max(spec.length, int(Caption.size()));
}

DATACOLUMN::DATACOLUMN(const QString &fieldName, int width, const QString &caption)
    : Name(fieldName.trimmed().toUpper()), Caption(caption.isEmpty() ? Name : caption)
{
    Width = width > 0 ? width : 10;
}

const FIELDSPEC &DATACOLUMN::FieldSpec() const
{
    static const FIELDSPEC none;
    return spec_ ? *spec_ : none;
}

QString DATACOLUMN::TextOf(const QVariant &value) const
{
    if (!value.isValid())
        return {};
    switch (Type()) {
    case 'L':
        return value.toBool() ? LogicTrueText : LogicFalseText;
    case 'D':
        return dateToText(value.toDate());
    case 'N':
    case 'F':
        return QString::number(value.toDouble(), 'f', Decimals());
    default:
        return value.toString();
    }
}

QVariant DATACOLUMN::ValueOf(const QString &text) const
{
    switch (Type()) {
    case 'L': {
        const QString t = text.trimmed().toUpper();
        return t == LogicTrueText || t == QLatin1String("T") || t == QLatin1String("Y") ||
               t == QLatin1String(".Y.");
    }
    case 'D':
        return textToDate(text);
    case 'N':
    case 'F':
        return ROUND(NUMERIC(text), Decimals());
    default:
        return text;
    }
}

void DATACOLUMN::DRAWCELLDATA(const QVariant &) {}

DATACOLUMN &DATACOLUMN::LOGICDRAWFUNCTION()
{
    return OSTRELFASTLOGICDRAWFUNCTION();
}

DATACOLUMN &DATACOLUMN::OSTRELFASTLOGICDRAWFUNCTION()
{
    OSTRELFASTENABLECELLDRAW();
    hasDrawMethod_ = false; // DRAWCELLDATA
    logicDrawing_ = true;
    return *this;
}

DATACOLUMN &DATACOLUMN::OSTRELFASTENABLECELLDRAW(const CellDrawMethod &method)
{
    drawMethod_ = method;
    hasDrawMethod_ = bool(method);
    ownerDrawn_ = true;
    return *this;
}

void DATACOLUMN::OSTRELDRAWLOGICCELLDATA(QPainter &painter, const QRect &rect, const QString &text)
{
    // The value through the column's own type (a logic column).
    const bool value = ValueOf(text).toBool();
    const QVariant cellValue(value);
    if (hasDrawMethod_)
        drawMethod_(*this, cellValue);
    else
        DRAWCELLDATA(cellValue);

    painter.save();
    if (CellTextColor.isValid())
        painter.setPen(CellTextColor);
    if (CellBackground.style() != Qt::NoBrush)
        painter.fillRect(rect, CellBackground);
    QPen pen(QColor(255, 255, 0));
    pen.setWidth(2);
    painter.setPen(pen);
    if (value) {
        // Rectangles as the drawing layer gives them: right and bottom
        // exclusive.
        const int left = rect.x(), top = rect.y();
        const int cx = left + rect.width() / 2;
        const int cy = top + rect.height() / 2;
        painter.drawLine(cx - 4, cy - 4, cx + 4, cy + 4);
        painter.drawLine(cx + 4, cy - 4, cx - 4, cy + 4);
    }
    painter.restore();
    CellTextColor = QColor();
    CellBackground = QBrush();
}

// ---------------------------------------------------------------------------
// GridModel

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel()
{
    Release();
    qDeleteAll(columns_);
}

void GridModel::Release()
{
    if (table_)
        disconnect(tableConnection_);
    if (array_)
        array_->unregisterClient(this);
    table_ = nullptr;
    array_ = nullptr;
}

void GridModel::Use(DBSERVER *server)
{
    Release();
    table_ = server;
    if (table_)
        tableConnection_ = connect(table_, &DBSERVER::notice, this,
                                   [this](int code, const QVariant &) { onNotice(code); });
    makeDefaultColumns();
    layoutChanged_ = true;
    refresh();
}

void GridModel::Use(ARRAYSERVER *server)
{
    Release();
    array_ = server;
    if (array_)
        array_->registerClient(this);
    makeDefaultColumns();
    layoutChanged_ = true;
    refresh();
}

void GridModel::makeDefaultColumns()
{
    if (!columns_.isEmpty())
        return;
    if (table_) {
        for (int i = 1; i <= table_->FCount(); ++i)
            columns_ << new DATACOLUMN(table_->FieldName(i), std::max(table_->FieldLen(i), 3));
    } else if (array_) {
        for (const ArrayField &f : array_->DBSTRUCT())
            columns_ << new DATACOLUMN(f.name, std::max(f.length, 3));
    }
}

void GridModel::addColumn(DATACOLUMN *column, int position)
{
    addColumns({column}, position);
}

void GridModel::addColumns(const QList<DATACOLUMN *> &columns, int position)
{
    if (position < 0 || position > columns_.size())
        position = int(columns_.size());
    bool added = false;
    for (DATACOLUMN *column : columns) {
        if (!column)
            continue;
        columns_.insert(position++, column);
        added = true;
    }
    if (!added)
        return;
    layoutChanged_ = true;
    refresh();
}

void GridModel::setColumnOrder(const QList<DATACOLUMN *> &order)
{
    QList<DATACOLUMN *> a = order, b = columns_;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b)
        return;
    columns_ = order;
    layoutChanged_ = true;
    refresh();
}

int GridModel::fieldPos(const DATACOLUMN *column) const
{
    if (table_)
        return table_->FieldPos(column->Name);
    if (array_)
        return array_->FIELDPOS(FieldRef::symbol(column->Name));
    return 0;
}

void GridModel::typeColumn(DATACOLUMN *column) const
{
    const int pos = fieldPos(column);
    if (pos <= 0)
        return;
    if (table_) {
        column->serverType_ = table_->FieldType(pos);
        column->serverDecimals_ = table_->FieldDec(pos);
    } else if (array_) {
        const ArrayField &f = array_->DBSTRUCT().at(pos - 1);
        column->serverType_ = f.type;
        column->serverDecimals_ = f.decimals;
    }
}

QVariantList GridModel::currentValues() const
{
    QVariantList values;
    for (const DATACOLUMN *c : columns_) {
        const int pos = fieldPos(c);
        if (pos <= 0)
            values << QVariant();
        else if (table_)
            values << table_->FieldGet(pos);
        else
            values << array_->FIELDGET(pos);
    }
    return values;
}

quint32 GridModel::serverRecNo() const
{
    if (table_)
        return table_->Used() ? table_->RecNo() : 0;
    return array_ ? array_->RECNO() : 0;
}

bool GridModel::serverEof() const
{
    if (table_)
        return table_->EOF_();
    return array_ ? array_->EOF_() : true;
}

bool GridModel::serverReadOnly() const
{
    return table_ ? table_->ReadOnly() : false;
}

namespace
{

// Puts a table's work area back where it stood (on a record, or at either
// end) without a notice to anyone.
struct PositionKeeper {
    explicit PositionKeeper(xbase::Workarea &wa)
        : wa(wa), recno(wa.recno()), eof(wa.eof()), bof(wa.bof())
    {
    }
    // A destructor has no one to report to: a move that fails leaves its
    // text in the table's last status.
    ~PositionKeeper()
    {
        if (eof) {
            if (wa.goBottom().ok() && !wa.eof())
                (void)wa.skip(1);
        } else if (wa.goTo(recno).ok() && bof) {
            (void)wa.skip(-1);
        }
    }
    xbase::Workarea &wa;
    uint32_t recno;
    bool eof, bof;
};

} // namespace

// Walks the array server's visible records from the top of its order
// without telling anyone, then puts it back where it stood.
void GridModel::scanArray()
{
    array_->SUSPENDNOTIFICATION();
    const quint32 saved = array_->RECNO();
    const bool eof = array_->EOF_(), bof = array_->BOF();
    array_->GOTOP();
    while (!array_->EOF_() && array_->LASTREC() > 0) {
        rowIndex_.insert(array_->RECNO(), int(recnos_.size()));
        recnos_.append(array_->RECNO());
        arrayValues_.append(currentValues());
        array_->SKIP(1);
    }
    array_->GOTO(eof ? array_->LASTREC() + 1 : saved);
    if (bof && !eof)
        array_->SKIP(-1);
    array_->RESETNOTIFICATION();
}

// ---------------------------------------------------------------------------
// The rows of a table: a window of the order around the rows in use

bool GridModel::tableReady() const
{
    return !array_ && table_ && table_->Used();
}

int GridModel::windowIndex(quint32 recno) const
{
    const auto it = rowIndex_.constFind(recno);
    return it == rowIndex_.constEnd() ? -1 : *it - base_;
}

int GridModel::estimatedRow(double position) const
{
    if (total_ <= 1)
        return 0;
    return int(std::lround(std::clamp(position, 0.0, 1.0) * double(total_ - 1)));
}

void GridModel::clearWindow() const
{
    recnos_.clear();
    rowIndex_.clear();
    base_ = 0;
    first_ = 0;
    atTop_ = atBottom_ = false;
}

// Up to `count` records of the order after (forward) or before the record
// `from`, the nearest first; from 0, the order's first (last) records
// themselves. A walk that meets `until` stops on it. `edge` tells whether
// the walk reached the end of the order; `lost` that it could not start
// (the record is gone). The work area is put back, without notices.
QList<quint32> GridModel::walk(quint32 from, bool forward, int count, bool &edge, bool &lost,
                               quint32 until) const
{
    QList<quint32> out;
    edge = lost = false;
    if (!tableReady() || count <= 0)
        return out;
    xbase::Workarea &wa = table_->workarea();
    PositionKeeper keep(wa);
    // One lock of the index for the whole page, not one per move.
    const bool run = wa.beginReadRun().ok();
    bool ok = true;
    if (from == 0) {
        ok = (forward ? wa.goTop() : wa.goBottom()).ok();
    } else {
        ok = wa.goTo(from).ok() && !wa.eof();
        lost = !ok;
        if (ok)
            ok = wa.skip(forward ? 1 : -1).ok();
    }
    // A skip up from the order's first record stands on it with BOF raised:
    // that record is the one the walk came from.
    auto atEdge = [&] { return !ok || wa.eof() || (!forward && wa.bof()); };
    while (!atEdge() && out.size() < count) {
        out.append(wa.recno());
        if (wa.recno() == until)
            break;
        ok = wa.skip(forward ? 1 : -1).ok();
    }
    edge = !lost && atEdge() && (out.isEmpty() || out.last() != until);
    if (run)
        wa.endReadRun();
    return out;
}

// The window becomes the records around the visible record `recno`, which
// takes the row `row` unless the order's ends, reached by the read, place it
// (the first record is row 0, the last the last row).
void GridModel::placeAround(quint32 recno, int row) const
{
    bool topEdge = false, bottomEdge = false, lost = false;
    const QList<quint32> above = walk(recno, false, FetchSize / 4, topEdge, lost);
    const QList<quint32> below = walk(recno, true, FetchSize / 4, bottomEdge, lost);
    clearWindow();
    recnos_.reserve(above.size() + below.size() + 1);
    for (qsizetype i = above.size(); i-- > 0;)
        recnos_.append(above[i]);
    recnos_.append(recno);
    recnos_.append(below);
    for (int i = 0; i < recnos_.size(); ++i)
        rowIndex_.insert(recnos_[i], i);
    if (rowIndex_.size() != recnos_.size())
        const_cast<GridModel *>(this)->scheduleRefresh(); // the order changed under the walk
    atTop_ = topEdge;
    atBottom_ = bottomEdge;
    if (atTop_)
        first_ = 0;
    else if (atBottom_)
        first_ = total_ - int(recnos_.size());
    else
        first_ = row - int(above.size());
    scheduleSettle();
    scheduleRepaint();
}

// Rows placed afresh may show other records than a view drew: the views
// hear of it when control returns to the event loop.
void GridModel::scheduleRepaint() const
{
    if (repaintPending_)
        return;
    repaintPending_ = true;
    auto *self = const_cast<GridModel *>(this);
    QTimer::singleShot(0, self, [self] {
        self->repaintPending_ = false;
        if (self->total_ > 0 && !self->columns_.isEmpty())
            emit self->dataChanged(self->index(0, 0),
                                   self->index(self->total_ - 1, int(self->columns_.size()) - 1));
    });
}

// The window from one end of the order (the top, or the bottom).
void GridModel::placeAtEdge(bool bottom) const
{
    bool edge = false, lost = false;
    const QList<quint32> rows = walk(0, !bottom, FetchSize, edge, lost);
    clearWindow();
    if (rows.isEmpty()) {
        atTop_ = atBottom_ = true;
        scheduleSettle();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i)
        recnos_.append(bottom ? rows[rows.size() - 1 - i] : rows[i]);
    for (int i = 0; i < recnos_.size(); ++i)
        rowIndex_.insert(recnos_[i], i);
    (bottom ? atBottom_ : atTop_) = true;
    (bottom ? atTop_ : atBottom_) = edge;
    first_ = atTop_ ? 0 : total_ - int(recnos_.size());
    scheduleSettle();
    scheduleRepaint();
}

// Places the window on the record: false (and the window unchanged) when
// the order does not show it.
bool GridModel::locate(quint32 recno) const
{
    if (windowIndex(recno) >= 0)
        return true;
    if (!tableReady() || recno == 0)
        return false;
    double position = 0;
    {
        xbase::Workarea &wa = table_->workarea();
        PositionKeeper keep(wa);
        const bool run = wa.beginReadRun().ok();
        // The record is shown when a step back and forth (or a step back
        // onto the order's first record) comes back to it.
        bool shown = wa.goTo(recno).ok() && !wa.eof() && wa.skip(-1).ok() && !wa.eof();
        if (shown && !(wa.bof() && wa.recno() == recno))
            shown = !wa.bof() && wa.skip(1).ok() && !wa.eof() && wa.recno() == recno;
        if (shown)
            shown = wa.goTo(recno).ok() && wa.relativePosition(position).ok();
        if (run)
            wa.endReadRun();
        if (!shown)
            return false;
    }
    placeAround(recno, estimatedRow(position));
    return true;
}

// Reads on below the window (up to `until` when it comes first).
void GridModel::extendDown(int count, quint32 until) const
{
    if (atBottom_ || recnos_.isEmpty())
        return;
    bool edge = false, lost = false;
    const QList<quint32> more = walk(recnos_.last(), true, count, edge, lost, until);
    if (lost) {
        const_cast<GridModel *>(this)->scheduleRefresh();
        return;
    }
    for (const quint32 recno : more) {
        // A record met again has moved in the order since it was read (its
        // key was written): the rows are read afresh.
        const qsizetype known = rowIndex_.size();
        int &place = rowIndex_[recno];
        if (rowIndex_.size() == known) {
            const_cast<GridModel *>(this)->scheduleRefresh();
            edge = false;
            break;
        }
        place = base_ + int(recnos_.size());
        recnos_.append(recno);
    }
    atBottom_ = edge;
    if (recnos_.size() > WindowMaximum) {
        // The rows far above go; they are read again when they are shown.
        const int drop = int(recnos_.size()) - WindowMaximum;
        for (int i = 0; i < drop; ++i)
            rowIndex_.remove(recnos_[i]);
        recnos_.remove(0, drop);
        base_ += drop;
        first_ += drop;
        atTop_ = false;
    }
    scheduleSettle();
}

// Reads on above the window (up to `until` when it comes first).
void GridModel::extendUp(int count, quint32 until) const
{
    if (atTop_ || recnos_.isEmpty())
        return;
    bool edge = false, lost = false;
    const QList<quint32> more = walk(recnos_.first(), false, count, edge, lost, until);
    if (lost) {
        const_cast<GridModel *>(this)->scheduleRefresh();
        return;
    }
    int added = 0;
    for (const quint32 recno : more) {
        const qsizetype known = rowIndex_.size();
        int &place = rowIndex_[recno];
        if (rowIndex_.size() == known) {
            const_cast<GridModel *>(this)->scheduleRefresh();
            edge = false;
            break;
        }
        place = base_ - 1 - added;
        ++added;
    }
    // The list keeps room at its front: each record goes in at the top.
    for (int i = 0; i < added; ++i)
        recnos_.prepend(more[i]);
    base_ -= added;
    first_ -= added;
    atTop_ = edge;
    if (recnos_.size() > WindowMaximum) {
        const int keep = WindowMaximum;
        for (qsizetype i = keep; i < recnos_.size(); ++i)
            rowIndex_.remove(recnos_[i]);
        recnos_.resize(keep);
        atBottom_ = false;
    }
    scheduleSettle();
}

// Makes the row's record one of the window's: read on from the window when
// the row lies next to it, from the current record when the row is near
// it, else from the record at the row's estimated place in the order.
bool GridModel::reach(int row) const
{
    if (row < 0 || row >= total_)
        return false;
    if (array_)
        return row < recnos_.size();
    if (!tableReady())
        return false;
    const int end = first_ + int(recnos_.size());
    if (row >= first_ && row < end)
        return true;
    if (!recnos_.isEmpty() && row >= end && row - end < FetchSize) {
        extendDown(row - end + FetchSize / 2);
    } else if (!recnos_.isEmpty() && row < first_ && first_ - row <= FetchSize) {
        extendUp(first_ - row + FetchSize / 2);
    } else if (currentRecno_ != 0 && currentRow_ >= 0 &&
               std::abs(row - currentRow_) <= WindowMaximum / 2 && windowIndex(currentRecno_) < 0) {
        // Near the current record: its rows are read from it, so that the
        // current row keeps its record.
        placeAround(currentRecno_, currentRow_);
        for (int turns = 0; turns < WindowMaximum / FetchSize + 1; ++turns) {
            const int last = first_ + int(recnos_.size());
            if (row >= first_ && row < last)
                break;
            if (row >= last && !atBottom_)
                extendDown(row - last + FetchSize / 2);
            else if (row < first_ && !atTop_)
                extendUp(first_ - row + FetchSize / 2);
            else
                break;
        }
    } else {
        quint32 target = 0;
        {
            xbase::Workarea &wa = table_->workarea();
            PositionKeeper keep(wa);
            const double place = total_ > 1 ? double(row) / double(total_ - 1) : 0.0;
            if (wa.goToRelativePosition(place).ok() && !wa.eof())
                target = wa.recno();
        }
        if (target == 0)
            return false;
        placeAround(target, row);
    }
    return row >= first_ && row < first_ + int(recnos_.size());
}

void GridModel::scheduleSettle() const
{
    if (settlePending_)
        return;
    const int end = first_ + int(recnos_.size());
    const bool settled =
        (atTop_ ? first_ == 0 : first_ >= 1) && (atBottom_ ? end == total_ : end < total_);
    if (settled)
        return;
    settlePending_ = true;
    auto *self = const_cast<GridModel *>(this);
    QTimer::singleShot(0, self, [self] {
        if (self->settlePending_)
            self->settleRows();
    });
}

// Gives the rows the count the window says: the first record of the order
// is row 0 and the last one the last row once the window reaches them, and
// there is room above and below a window that does not. Rows put in or
// taken out above the window move the rows below; the views hear of it
// through rowsShifted.
void GridModel::settleRows()
{
    settlePending_ = false;
    if (!tableReady())
        return;
    const int len = int(recnos_.size());
    const int oldCurrent = currentRow_;
    int shift = 0;
    if (len == 0) {
        if (total_ > 0) {
            beginRemoveRows({}, 0, total_ - 1);
            total_ = 0;
            first_ = 0;
            endRemoveRows();
        }
    } else {
        if (atTop_ ? first_ != 0 : first_ < 1)
            shift = (atTop_ ? 0 : FetchSize / 4) - first_;
        if (shift > 0) {
            beginInsertRows({}, 0, shift - 1);
            total_ += shift;
            first_ += shift;
            endInsertRows();
        } else if (shift < 0) {
            beginRemoveRows({}, 0, -shift - 1);
            total_ += shift;
            first_ += shift;
            endRemoveRows();
        }
        const int end = first_ + len;
        const int wanted = atBottom_ ? end : std::max(total_, end + FetchSize / 4);
        if (wanted > total_) {
            beginInsertRows({}, total_, wanted - 1);
            total_ = wanted;
            endInsertRows();
        } else if (wanted < total_) {
            beginRemoveRows({}, wanted, total_ - 1);
            total_ = wanted;
            endRemoveRows();
        }
    }
    const int index = currentRecno_ ? windowIndex(currentRecno_) : -1;
    if (index >= 0)
        currentRow_ = first_ + index;
    else if (currentRow_ >= 0)
        currentRow_ = std::clamp(currentRow_ + shift, 0, std::max(total_ - 1, 0));
    if (shift != 0)
        emit rowsShifted(shift);
    if (currentRow_ != oldCurrent)
        emit currentRowChanged(currentRow_);
}

// The fields of a row: a table's row is read when first asked for and kept
// while the cache holds it.
const QVariantList &GridModel::rowValues(int row) const
{
    static const QVariantList none;
    if (array_)
        return row >= 0 && row < arrayValues_.size() ? arrayValues_[row] : none;
    if (!reach(row))
        return none;
    const quint32 recno = recnos_.at(row - first_);
    auto it = cache_.constFind(recno);
    if (it != cache_.constEnd())
        return *it;
    if (cache_.size() >= CachedRowsMaximum)
        cache_.clear();
    xbase::Workarea &wa = table_->workarea();
    QVariantList values;
    if (!wa.eof() && wa.recno() == recno) {
        values = currentValues();
    } else {
        PositionKeeper keep(wa);
        // A record that cannot be read shows blank and is read again next time.
        if (!wa.goTo(recno).ok())
            return none;
        values = currentValues();
    }
    return *cache_.insert(recno, values);
}

void GridModel::refresh()
{
    refreshPending_ = false;
    const bool reset = !tableReady() || layoutChanged_;
    layoutChanged_ = false;
    if (reset)
        beginResetModel();
    for (DATACOLUMN *c : columns_)
        typeColumn(c);
    cache_.clear();
    arrayValues_.clear();
    settlePending_ = false;
    scanning_ = true;
    if (array_) {
        clearWindow();
        scanArray();
        atTop_ = atBottom_ = true;
        total_ = int(recnos_.size());
    } else if (tableReady()) {
        // The rows are placed from the current record itself: its place in
        // the order gives its row, and the records around it are read.
        const int estimate = int(
            std::min<quint32>(table_->RecCount(), quint32(std::numeric_limits<int>::max() / 2)));
        if (reset) {
            total_ = estimate;
        } else if (estimate > total_) {
            beginInsertRows({}, total_, estimate - 1);
            total_ = estimate;
            endInsertRows();
        } else if (estimate < total_) {
            beginRemoveRows({}, estimate, total_ - 1);
            total_ = estimate;
            endRemoveRows();
        }
        clearWindow();
        currentRecno_ = serverEof() ? 0 : serverRecNo();
        if (currentRecno_ == 0 || !locate(currentRecno_)) {
            currentRecno_ = 0;
            placeAtEdge(readFromBottom_);
        }
        if (reset) {
            // No view holds rows yet: the rows take the count the window
            // gives at once.
            const int len = int(recnos_.size());
            if (atTop_)
                first_ = 0;
            else if (first_ < 1)
                first_ = FetchSize / 4;
            total_ = atBottom_ ? first_ + len : std::max(total_, first_ + len + FetchSize / 4);
            settlePending_ = false;
        }
    } else {
        clearWindow();
        total_ = 0;
        currentRecno_ = 0;
    }
    const int held = currentRecno_ ? windowIndex(currentRecno_) : -1;
    currentRow_ = held >= 0 ? first_ + held : -1;
    if (array_)
        currentRow_ = serverEof() ? -1 : windowIndex(serverRecNo());
    scanning_ = false;
    if (reset) {
        endResetModel();
    } else {
        if (settlePending_)
            settleRows();
        if (total_ > 0 && !columns_.isEmpty())
            emit dataChanged(index(0, 0), index(total_ - 1, int(columns_.size()) - 1));
    }
    emit currentRowChanged(currentRow_);
}

void GridModel::scheduleRefresh()
{
    if (refreshPending_)
        return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (refreshPending_)
            refresh();
    });
}

// The current record's row shows the record as it is now, and becomes the
// current row. A record next to the window is read on to; any other is
// placed from its own place in the order.
void GridModel::followCurrent()
{
    int row = -1;
    if (array_) {
        const int index = serverEof() ? -1 : windowIndex(serverRecNo());
        if (index >= 0) {
            row = index;
            arrayValues_[row] = currentValues();
            emit dataChanged(this->index(row, 0), this->index(row, int(columns_.size()) - 1));
        } else if (!serverEof()) {
            // A record the rows do not hold yet (added or recalled elsewhere).
            scheduleRefresh();
        }
    } else if (tableReady() && !serverEof()) {
        const quint32 recno = serverRecNo();
        currentRecno_ = recno;
        if (windowIndex(recno) < 0) {
            extendDown(FetchSize / 4, recno);
            if (windowIndex(recno) < 0)
                extendUp(FetchSize / 4, recno);
        }
        const bool placed = windowIndex(recno) >= 0;
        // Placed afresh, every row may show another record.
        if (!placed && locate(recno) && total_ > 0 && !columns_.isEmpty())
            emit dataChanged(index(0, 0), index(total_ - 1, int(columns_.size()) - 1));
        const int index = windowIndex(recno);
        if (index >= 0) {
            row = first_ + index;
            cache_.remove(recno);
            if (placed)
                emit dataChanged(this->index(row, 0), this->index(row, int(columns_.size()) - 1));
        } else {
            currentRecno_ = 0;
        }
    } else {
        currentRecno_ = 0;
    }
    if (row != currentRow_) {
        currentRow_ = row;
        emit currentRowChanged(row);
    }
}

void GridModel::onNotice(int code)
{
    if (scanning_)
        return;
    switch (code) {
    case ServerNotices::NoticeFieldChange:
    case ServerNotices::NoticeRecordChange:
        followCurrent();
        break;
    case ServerNotices::NoticeIntentToMove:
        emit aboutToMove();
        break;
    case ServerNotices::NoticeClose:
        beginResetModel();
        clearWindow();
        arrayValues_.clear();
        cache_.clear();
        atTop_ = atBottom_ = true;
        total_ = 0;
        currentRow_ = -1;
        currentRecno_ = 0;
        endResetModel();
        Release();
        break;
    default:
        // Top, bottom (a new filter or order is usually followed by one),
        // append, delete and file change: the set of rows may differ. The
        // current record is placed afresh at once, and the rows are read
        // again when control returns to the event loop.
        if (!array_) {
            clearWindow();
            cache_.clear();
        }
        followCurrent();
        scheduleRefresh();
        break;
    }
}

QVariant GridModel::notify(ARRAYSERVER &, int code, const QVariant &)
{
    if (code == ServerNotices::NoticeIntentToMove) {
        emit aboutToMove();
        return true;
    }
    onNotice(code);
    return {};
}

quint32 GridModel::recordAt(int row) const
{
    if (!reach(row))
        return 0;
    return recnos_[row - first_];
}

int GridModel::rowOf(quint32 recno) const
{
    if (recno == 0)
        return -1;
    if (array_) {
        const int index = windowIndex(recno);
        return index;
    }
    if (!locate(recno))
        return -1;
    return first_ + windowIndex(recno);
}

bool GridModel::goToRow(int row)
{
    const quint32 recno = recordAt(row);
    if (recno == 0)
        return false;
    if (serverRecNo() == recno && !serverEof())
        return true;
    if (table_)
        return table_->GoTo(recno) && table_->RecNo() == recno;
    array_->GOTO(recno);
    return array_->RECNO() == recno;
}

QString GridModel::cellText(int row, int column) const
{
    if (row < 0 || row >= total_ || column < 0 || column >= columns_.size())
        return {};
    return columns_[column]->TextOf(rowValues(row).value(column));
}

bool GridModel::setCellText(int row, int column, const QString &text)
{
    return setData(index(row, column), text, Qt::EditRole);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : total_;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= total_ || index.column() >= columns_.size())
        return {};
    const DATACOLUMN *c = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole: {
        // A character field's trailing blanks only fill it out: a cell
        // shows the value without them, so a value that fits is never
        // shortened for blanks it cannot show.
        QString text = cellText(index.row(), index.column());
        if (c->Type() == 'C') {
            qsizetype end = text.size();
            while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
                --end;
            text.truncate(end);
        }
        return text;
    }
    case Qt::EditRole:
        return rowValues(index.row()).value(index.column());
    case Qt::TextAlignmentRole:
        if (c->Alignment)
            return QVariant::fromValue(*c->Alignment);
        return QVariant::fromValue(
            Qt::Alignment((c->Type() == 'N' || c->Type() == 'F' ? Qt::AlignRight : Qt::AlignLeft) |
                          Qt::AlignVCenter));
    case Qt::BackgroundRole:
        return c->Background.style() == Qt::NoBrush ? QVariant() : QVariant(c->Background);
    case Qt::ForegroundRole:
        return c->TextColor.isValid() ? QVariant(c->TextColor) : QVariant();
    case RecordNumberRole:
        return recordAt(index.row());
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    const DATACOLUMN *c = columns_.value(section);
    if (!c)
        return {};
    if (role == Qt::DisplayRole)
        return c->Caption;
    if (role == ColumnNameRole)
        return c->Name;
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const DATACOLUMN *c = columns_.value(index.column());
    if (c && !c->ReadOnly && !serverReadOnly() && fieldPos(c) > 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    DATACOLUMN *c = columns_[index.column()];
    const QVariant v = value.typeId() == QMetaType::QString ? c->ValueOf(value.toString()) : value;
    const quint32 recno = recordAt(index.row());
    if (!goToRow(index.row()))
        return false;
    const int pos = fieldPos(c);
    if (array_) {
        array_->FIELDPUT(pos, v);
        array_->COMMIT();
        return true;
    }
    const bool lockHere = table_->Shared() && !table_->RecordLocked(recno);
    if (lockHere && !RECLOCK(owner_, *table_, lockTimeout_))
        return false;
    bool ok = table_->FieldPut(pos, v);
    if (!table_->Commit())
        ok = false;
    if (lockHere)
        table_->Unlock(recno);
    return ok;
}

// ---------------------------------------------------------------------------
// Cell drawing

namespace
{

class GridDelegate : public QStyledItemDelegate
{
  public:
    explicit GridDelegate(DBBROWSER *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        DATACOLUMN *c = grid_->gridModel()->column(index.column());
        if (!c || !c->OwnerDrawn() || c->Type() != 'L') {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The cell's background as the view draws it, then the logic cell.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, w);
        c->OSTRELDRAWLOGICCELLDATA(*painter, option.rect, index.data().toString());
    }

  private:
    DBBROWSER *grid_;
};

} // namespace

// ---------------------------------------------------------------------------
// Cell editors

namespace
{

// Shift+Tab arrives as Backtab, or as Tab with Shift held.
bool backwardTab(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier);
}

} // namespace

namespace
{

// True when the editor's text stands for a value of a field of that type:
// for a date, a blank one or a date that can be read.
bool cellTextReadable(const QWidget *editor, char type)
{
    if (const auto *picture = qobject_cast<const OSTRELSLE *>(editor))
        return picture->readable();
    const auto *edit = qobject_cast<const QLineEdit *>(editor);
    if (!edit || type != 'D')
        return true;
    const QString text = edit->text();
    const bool blank =
        std::none_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.isLetterOrNumber(); });
    return blank || textToDate(text).isValid();
}

} // namespace

QWidget *makeCellEditor(QWidget *owner, const std::optional<FIELDSPEC> &spec, bool rightAligned)
{
    // A cell of a known field is edited through the template of its field
    // description (its picture, or one made from its type and width); any
    // other in a plain line edit.
    QLineEdit *edit = nullptr;
    if (spec) {
        auto *picture = new OSTRELSLE(owner);
        picture->FIELDSPEC(*spec);
        edit = picture;
    } else {
        edit = new QLineEdit(owner);
    }
    edit->setFrame(false);
    edit->setAlignment(rightAligned ? Qt::AlignRight | Qt::AlignVCenter
                                    : Qt::AlignLeft | Qt::AlignVCenter);
    return edit;
}

// ---------------------------------------------------------------------------
// DBBROWSER

DBBROWSER::DBBROWSER(QWidget *owner) : QTableView(owner), owner_(owner)
{
    model_ = new GridModel(this);
    model_->setOwnerWindow(owner);
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionsMovable(true);
    EditFont = font();
    // A command, a save or a close takes the value of an open cell editor.
    controls::setPendingEditTaker(this, [this] { return takeEditor(); });
    // The server leaving the record of an open edit takes the edit into it
    // first (a move the grid did not make itself: a command, a find).
    connect(model_, &GridModel::aboutToMove, this, [this] {
        if (editor_)
            ENDEDITFIELD(0);
    });
    connect(model_, &GridModel::currentRowChanged, this, &DBBROWSER::followModelRow);
    followRowShifts(this, model_);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        followModelRow(model_->currentRow());
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) {
                if (settingWidths_)
                    return;
                if (DATACOLUMN *c = model_->column(logical))
                    c->Width = widthOf(size);
            });
}

DBBROWSER::~DBBROWSER()
{
    if (editor_)
        delete editor_.data();
}

int DBBROWSER::pixelsOf(int width) const
{
    return width * fontMetrics().averageCharWidth() + 8;
}

int DBBROWSER::widthOf(int pixels) const
{
    const int avg = std::max(1, fontMetrics().averageCharWidth());
    return std::max(1, int(std::lround(double(pixels - 8) / avg)));
}

void DBBROWSER::applyWidths()
{
    settingWidths_ = true;
    const QList<DATACOLUMN *> cols = model_->columns();
    for (int i = 0; i < cols.size(); ++i)
        horizontalHeader()->resizeSection(i, pixelsOf(cols[i]->Width));
    settingWidths_ = false;
}

void DBBROWSER::SetColumnWidth(DATACOLUMN *column, int width)
{
    column->Width = width;
    const int i = int(model_->columns().indexOf(column));
    if (i < 0)
        return;
    settingWidths_ = true;
    horizontalHeader()->resizeSection(i, pixelsOf(width));
    settingWidths_ = false;
}

DATACOLUMN *DBBROWSER::GetColumn(const QString &name) const
{
    for (DATACOLUMN *c : model_->columns())
        if (c->Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

int DBBROWSER::VisualPos(const DATACOLUMN *column) const
{
    const int logical = int(model_->columns().indexOf(const_cast<DATACOLUMN *>(column)));
    return logical < 0 ? -1 : horizontalHeader()->visualIndex(logical);
}

void DBBROWSER::REGISTERCOLUMN(DATACOLUMN *column)
{
    model_->addColumn(column);
}

bool DBBROWSER::ADDCOLUMN(DATACOLUMN *column, int position)
{
    return ADDCOLUMN(QList<DATACOLUMN *>{column}, position);
}

bool DBBROWSER::ADDCOLUMN(const QList<DATACOLUMN *> &columns, int position)
{
    // Both ways of adding end the same here: the model takes the columns in
    // their order at the one insert position.
    return OSTRELFASTADDCOLUMN(columns, position);
}

bool DBBROWSER::OSTRELFASTADDCOLUMN(const QList<DATACOLUMN *> &columns, int position)
{
    // Columns of one call go in, in their order, at the one insert position.
    // A column missing from the list ends it.
    const int count = int(model_->columns().size());
    const int at = position >= 1 && position <= count ? position - 1 : -1;
    const auto missing = std::find(columns.cbegin(), columns.cend(), nullptr);
    model_->addColumns(QList<DATACOLUMN *>(columns.cbegin(), missing), at);
    return !columns.isEmpty() && missing == columns.cend();
}

DBBROWSER &DBBROWSER::IBUFFERGRANULARITY(int value)
{
    bufferGranularity_ = value;
    return *this;
}

DBBROWSER &DBBROWSER::IBUFFERMAXIMUM(int value)
{
    bufferMaximum_ = value;
    return *this;
}

void DBBROWSER::followModelRow(int row)
{
    if (followingModel_)
        return;
    followingModel_ = true;
    const int column = std::max(currentIndex().column(), 0);
    if (row >= 0 && model_->columnCount() > 0)
        setCurrentIndex(model_->index(row, std::min(column, model_->columnCount() - 1)));
    followingModel_ = false;
}

void DBBROWSER::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (followingModel_ || !current.isValid() || current.row() == previous.row())
        return;
    if (editor_ && !ENDEDITFIELD(0)) {
        // A value the cell cannot take keeps the grid on its cell.
        followingModel_ = true;
        setCurrentIndex(previous);
        followingModel_ = false;
        editor_->setFocus();
        return;
    }
    followingModel_ = true;
    model_->goToRow(current.row());
    followingModel_ = false;
}

void followRowShifts(QTableView *view, GridModel *model)
{
    QObject::connect(model, &GridModel::rowsShifted, view, [view](int rows) {
        // The scroll bar takes the new rows into its range, then moves by
        // them, in rows or in pixels as the view scrolls.
        QScrollBar *bar = view->verticalScrollBar();
        const int step = view->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                             ? rows
                             : rows * std::max(1, view->verticalHeader()->defaultSectionSize());
        if (step > 0)
            bar->setRange(bar->minimum(), bar->maximum() + step);
        bar->setValue(std::max(bar->minimum(), bar->value() + step));
    });
}

bool DBBROWSER::anyColumnEditable() const
{
    const QModelIndex i = currentIndex();
    if (!i.isValid())
        return false;
    for (int column = 0; column < model_->columnCount(); ++column)
        if (model_->flags(model_->index(i.row(), column)) & Qt::ItemIsEditable)
            return true;
    return false;
}

bool DBBROWSER::focusCellReadOnly() const
{
    const QModelIndex i = currentIndex();
    return !i.isValid() || !(model_->flags(i) & Qt::ItemIsEditable);
}

QWidget *DBBROWSER::GETEDITOBJECT(QWidget *owner, int id, const QPoint &pos, const QSize &size)
{
    DATACOLUMN *c = model_->column(currentIndex().column());
    if (!c)
        return nullptr;
    QWidget *editor = nullptr;
    const QModelIndex focus = currentIndex();
    if (QAbstractItemDelegate *own = itemDelegateForColumn(focus.column())) {
        // A column with a delegate of its own edits through it (a masked
        // password, say): its editor, its start text and its store.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = QRect(pos, size);
        editor = own->createEditor(owner, option, focus);
        if (editor)
            own->setEditorData(editor, focus);
    }
    if (!editor && c->Type() == 'L') {
        auto *box = new QCheckBox(owner);
        box->setChecked(model_->cellText(currentIndex().row(), currentIndex().column()).trimmed() ==
                        LogicTrueText);
        editor = box;
    } else if (!editor) {
        editor = makeCellEditor(owner, editSpec(*c), c->Type() == 'N' || c->Type() == 'F');
        editor->setFont(EditFont);
        QString text = model_->cellText(currentIndex().row(), currentIndex().column());
        while (text.endsWith(u' '))
            text.chop(1);
        if (auto *edit = qobject_cast<OSTRELSLE *>(editor)) {
            edit->setOwner(this);
            // The value itself, shown under the template: an edit left
            // untouched gives it back as it was.
            edit->VALUE(model_->data(currentIndex(), Qt::EditRole));
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setText(text);
        }
    }
    editor->setProperty("controlId", id);
    editor->setGeometry(QRect(pos, size));
    return editor;
}

void DBBROWSER::BEGINEDITFIELD(QChar ch)
{
    const QModelIndex focus = currentIndex();
    const quint32 recno = focus.isValid() ? model_->recordAt(focus.row()) : 0;
    if (editor_ && !ENDEDITFIELD(0)) {
        editor_->setFocus();
        return;
    }
    DATACOLUMN *c = model_->column(focus.column());
    if (!focus.isValid() || recno == 0 || !c)
        return;
    // The record of the edit is the server's current one.
    model_->goToRow(focus.row());
    const QString text = model_->cellText(focus.row(), focus.column());
    switch (c->Type()) {
    case 'L':
        model_->setCellText(focus.row(), focus.column(),
                            text == LogicTrueText ? LogicFalseText : LogicTrueText);
        emit ColumnFocusChange(c, true);
        return;
    case 'D':
        if (ch == u'+' || ch == u'-') {
            const QDate d = textToDate(text);
            model_->setCellText(focus.row(), focus.column(),
                                dateToText(d.addDays(ch == u'+' ? 1 : -1)));
            emit ColumnFocusChange(c, true);
            return;
        }
        break;
    default:
        break;
    }
    const QRect cell = visualRect(focus);
    QWidget *editor = GETEDITOBJECT(viewport(), 101, cell.topLeft(), cell.size());
    if (!editor)
        return;
    editor_ = editor;
    editColumn_ = c;
    editRecno_ = recno;
    editor->installEventFilter(this);
    editor->show();
    editor->setFocus();
    if (!ch.isNull()) {
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            // The typed character replaces the cell's text: it reaches the
            // editor as a key of its own, after select-all.
            edit->selectAll();
            QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(edit, &press);
        }
    }
}

bool DBBROWSER::ENDEDITFIELD(int key)
{
    if (!editor_)
        return true;
    DATACOLUMN *c = editColumn_;
    const bool sameRecord = model_->hasServer() &&
                            (model_->tableServer() ? model_->tableServer()->RecNo()
                                                   : model_->arrayServer()->RECNO()) == editRecno_;
    const bool take = key != 27 && sameRecord && c;
    QAbstractItemDelegate *own =
        c ? itemDelegateForColumn(int(model_->columns().indexOf(c))) : nullptr;
    // A text that is no value of the cell's field (a date that cannot be
    // read) is refused: the editor stays open with it, and the record keeps
    // its value.
    if (take && !own && !cellTextReadable(editor_, c->Type())) {
        if (auto *picture = qobject_cast<OSTRELSLE *>(editor_.data()))
            picture->INVALIDACTION();
        else
            BEEP();
        return false;
    }
    QPointer<QWidget> editor = editor_;
    editor_ = nullptr;
    editColumn_ = nullptr;
    editor->removeEventFilter(this);
    // The grid takes the focus before the editor goes: a focused editor that
    // hides hands the focus on along the window's focus chain.
    if (editor->hasFocus())
        setFocus();
    if (take && own) {
        editor->hide();
        const int row = model_->rowOf(editRecno_);
        const int column = int(model_->columns().indexOf(c));
        if (row >= 0 && column >= 0)
            own->setModelData(editor, model_, model_->index(row, column));
        editor->deleteLater();
        setFocus();
        if (row >= 0 && column >= 0)
            emit ColumnFocusChange(c, true);
        return true;
    }
    QVariant value;
    if (take) {
        if (auto *picture = qobject_cast<OSTRELSLE *>(editor.data()))
            value = picture->VALUE(); // the value behind the template's text
        else if (auto *edit = qobject_cast<QLineEdit *>(editor.data()))
            value = edit->text();
        else if (auto *box = qobject_cast<QCheckBox *>(editor.data()))
            value = box->isChecked() ? LogicTrueText : LogicFalseText;
    }
    editor->hide();
    editor->deleteLater();
    setFocus();
    if (take) {
        const int row = model_->rowOf(editRecno_);
        const int column = int(model_->columns().indexOf(c));
        // The owner hears of a changed column only when the value reached the
        // record: a refused lock or value writes nothing.
        if (row >= 0 && column >= 0 &&
            model_->setData(model_->index(row, column), value, Qt::EditRole))
            emit ColumnFocusChange(c, true);
    }
    return true;
}

std::optional<FIELDSPEC> DBBROWSER::editSpec(const DATACOLUMN &column) const
{
    if (column.HasFieldSpec())
        return column.FieldSpec();
    // A column made from a field's name is edited through that field.
    if (DBSERVER *t = model_->tableServer()) {
        const int pos = t->FieldPos(column.Name);
        if (pos > 0) {
            FIELDSPEC spec;
            spec.name = column.Name;
            spec.type = t->FieldType(pos);
            spec.length = t->FieldLen(pos);
            spec.decimals = t->FieldDec(pos);
            return spec;
        }
    }
    return std::nullopt;
}

bool DBBROWSER::takeEditor()
{
    if (!editor_)
        return true;
    if (ENDEDITFIELD(0))
        return true;
    if (editor_)
        editor_->setFocus();
    return false;
}

DBBROWSER &DBBROWSER::CELLDOUBLECLICK()
{
    if (!focusCellReadOnly())
        BEGINEDITFIELD();
    return *this;
}

bool DBBROWSER::focusMove(int direction)
{
    const QModelIndex i = currentIndex();
    if (!i.isValid())
        return false;
    QHeaderView *h = horizontalHeader();
    const int visual = h->visualIndex(i.column());
    const int columns = model_->columnCount();
    int row = i.row(), toVisual = visual;
    switch (direction) {
    case 0:
        toVisual = visual - 1;
        break;
    case 1:
        toVisual = visual + 1;
        break;
    case 2:
        --row;
        break;
    case 3:
        ++row;
        break;
    case 8:
        toVisual = 0;
        break;
    case 9:
        toVisual = columns - 1;
        break;
    default:
        return false;
    }
    if (row < 0 || row >= model_->rowCount() || toVisual < 0 || toVisual >= columns)
        return false;
    setCurrentIndex(model_->index(row, h->logicalIndex(toVisual)));
    return true;
}

void DBBROWSER::enterKey(bool shift)
{
    // One key moves one cell: ending the edit may hand the focus on as Tab
    // does (Qt's focus chain asks the grid for a Tab of its own), and that
    // second Tab must not move the cell again.
    if (movingFocus_)
        return;
    movingFocus_ = true;
    const auto done = qScopeGuard([this] { movingFocus_ = false; });
    if (!ENDEDITFIELD(13)) {
        editor_->setFocus();
        return;
    }
    if (focusMove(shift ? 0 : 1))
        return;
    // At the end of the row: one row down (up), then to the row's first
    // (last) cell, also on the last (first) row, where there is no row to go to.
    focusMove(shift ? 2 : 3);
    bool first = !shift;
    if (layoutDirection() == Qt::RightToLeft)
        first = !first;
    focusMove(first ? 8 : 9);
}

bool DBBROWSER::invokeOwner(const char *method)
{
    if (!owner_)
        return false;
    const QMetaObject *mo = owner_->metaObject();
    if (mo->indexOfMethod(QMetaObject::normalizedSignature(QByteArray(method) + "()")) < 0)
        return false;
    return QMetaObject::invokeMethod(owner_, method);
}

void DBBROWSER::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        enterKey(event->modifiers() & Qt::ShiftModifier);
        return;
    }
    // In a grid that can be edited, Tab moves from cell to cell, row after
    // row; a grid that only shows its rows keeps Qt's own Tab.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && anyColumnEditable()) {
        enterKey(backwardTab(*event));
        return;
    }
    if (key == Qt::Key_Insert) {
        invokeOwner("Append");
        QTableView::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Delete) {
        invokeOwner("Delete");
        QTableView::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    if (text.size() == 1 && text[0].isPrint() && !(event->modifiers() & Qt::ControlModifier) &&
        !focusCellReadOnly()) {
        BEGINEDITFIELD(text[0]);
        return;
    }
    QTableView::keyPressEvent(event);
}

void DBBROWSER::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid()) {
        setCurrentIndex(i);
        CELLDOUBLECLICK();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

bool DBBROWSER::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor_) {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Escape) {
                ENDEDITFIELD(27);
                return true;
            }
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                enterKey(k->modifiers() & Qt::ShiftModifier);
                return true;
            }
            // Tab ends the edit and moves to the next cell, as Enter does,
            // rather than taking the focus out of the grid.
            if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
                !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                enterKey(backwardTab(*k));
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the editor takes its text over.
            QTimer::singleShot(0, this, [this, e = QPointer<QObject>(watched)] {
                if (e && e == editor_ && !editor_->hasFocus())
                    ENDEDITFIELD(0);
            });
        }
    }
    return QTableView::eventFilter(watched, event);
}
