#include "controls/dbbrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "common/dates.h"
#include "common/globals.h"
#include "common/text.h"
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
    refresh();
}

void GridModel::Use(ARRAYSERVER *server)
{
    Release();
    array_ = server;
    if (array_)
        array_->registerClient(this);
    makeDefaultColumns();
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
    if (!column)
        return;
    if (position < 0 || position > columns_.size())
        position = int(columns_.size());
    columns_.insert(position, column);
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

// Reads the next `count` record numbers of the table's order after the last
// row read (or up to the record `until`, when it comes first), moving the
// work area and putting it back without notices.
void GridModel::readMore(int count, quint32 until) const
{
    if (complete_)
        return;
    if (!table_ || !table_->Used()) {
        complete_ = true;
        return;
    }
    QList<quint32> more;
    bool repeated = false, reached = false;
    {
        xbase::Workarea &wa = table_->workarea();
        PositionKeeper keep(wa);
        // One lock of the index for the whole page, not one per move.
        const bool run = wa.beginReadRun().ok();
        bool ok = true;
        // A long walk (to a record further down) may reach the end of the
        // table: room for every record spares the index its regrowth.
        if (count > FetchSize)
            rowIndex_.reserve(qsizetype(table_->RecCount()));
        if (recnos_.isEmpty()) {
            ok = wa.goTop().ok();
        } else {
            ok = wa.goTo(recnos_.last()).ok() && wa.skip(1).ok();
        }
        while (ok && !wa.eof() && more.size() < count) {
            // A record met again has moved in the order since it was read
            // (its key was written): the rows are read afresh. One look-up
            // of the index both finds such a record and makes the new row's
            // entry.
            const qsizetype known = rowIndex_.size();
            int &row = rowIndex_[wa.recno()];
            if (rowIndex_.size() == known) {
                repeated = true;
                break;
            }
            row = base_ + int(recnos_.size() + more.size());
            more.append(wa.recno());
            ok = wa.skip(1).ok();
            if (more.last() == until) {
                reached = true;
                break;
            }
        }
        if (!ok || wa.eof() || repeated || (more.size() < count && !reached))
            complete_ = true;
        if (run)
            wa.endReadRun();
    }
    auto *self = const_cast<GridModel *>(this);
    if (repeated)
        self->scheduleRefresh();
    if (more.isEmpty())
        return;
    // Within a reset the rows go in without a notice of their own.
    const int first = int(recnos_.size());
    if (!resetting_)
        self->beginInsertRows({}, first, first + int(more.size()) - 1);
    recnos_.append(more);
    if (!resetting_)
        self->endInsertRows();
}

// Reads up to `count` record numbers of the table's order before the first
// row read (from the bottom of the order when none is read yet), or up to the
// record `until` when it comes first, walking up; the rows go in above the
// first one. The work area is put back without notices.
void GridModel::readBefore(int count, quint32 until) const
{
    if (topComplete_)
        return;
    if (!table_ || !table_->Used()) {
        topComplete_ = true;
        return;
    }
    QList<quint32> more; // the nearest record first
    bool repeated = false;
    {
        xbase::Workarea &wa = table_->workarea();
        PositionKeeper keep(wa);
        const bool run = wa.beginReadRun().ok();
        if (count > FetchSize)
            rowIndex_.reserve(qsizetype(table_->RecCount()));
        bool ok = true, reached = false;
        if (recnos_.isEmpty())
            ok = wa.goBottom().ok();
        else
            ok = wa.goTo(recnos_.first()).ok() && wa.skip(-1).ok();
        // A skip up from the order's first record stands on it with BOF
        // raised: that record is read already.
        while (ok && !wa.eof() && !wa.bof() && more.size() < count) {
            const qsizetype known = rowIndex_.size();
            int &place = rowIndex_[wa.recno()];
            if (rowIndex_.size() == known) {
                repeated = true;
                break;
            }
            place = base_ - 1 - int(more.size());
            more.append(wa.recno());
            if (more.last() == until) {
                reached = true;
                break;
            }
            ok = wa.skip(-1).ok();
        }
        if (!ok || wa.eof() || wa.bof() || repeated || (more.size() < count && !reached))
            topComplete_ = true;
        if (run)
            wa.endReadRun();
    }
    auto *self = const_cast<GridModel *>(this);
    if (repeated)
        self->scheduleRefresh();
    if (more.isEmpty())
        return;
    const int n = int(more.size());
    if (!resetting_)
        self->beginInsertRows({}, 0, n - 1);
    // The list keeps room at its front: each record goes in at the top.
    for (const quint32 recno : std::as_const(more))
        recnos_.prepend(recno);
    base_ -= n;
    if (!resetting_) {
        if (self->currentRow_ >= 0)
            self->currentRow_ += n;
        self->endInsertRows();
        emit self->rowsReadAbove(n);
    }
}

void GridModel::fetchAbove(int count)
{
    readBefore(count);
}

// The fields of a row: a table's row is read when first asked for and kept
// while the cache holds it.
const QVariantList &GridModel::rowValues(int row) const
{
    static const QVariantList none;
    if (row < 0 || row >= recnos_.size())
        return none;
    if (array_)
        return row < arrayValues_.size() ? arrayValues_[row] : none;
    if (!table_ || !table_->Used())
        return none;
    const quint32 recno = recnos_.at(row);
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
    beginResetModel();
    for (DATACOLUMN *c : columns_)
        typeColumn(c);
    recnos_.clear();
    rowIndex_.clear();
    arrayValues_.clear();
    cache_.clear();
    complete_ = true;
    topComplete_ = true;
    base_ = 0;
    scanning_ = true;
    resetting_ = true;
    if (array_) {
        scanArray();
    } else if (table_ && table_->Used()) {
        complete_ = false;
        readMore(FetchSize);
        if (readFromBottom_ && !complete_ && !serverEof() && !rowIndex_.contains(serverRecNo())) {
            // The current record lies beyond the first page: the rows are
            // read from the bottom up to it rather than from the top down.
            recnos_.clear();
            rowIndex_.clear();
            complete_ = true;
            topComplete_ = false;
            readBefore(FetchSize);
        }
    }
    // The current record's row, read on to when it lies further down (or
    // further up, reading from the bottom).
    currentRow_ = serverEof() ? -1 : rowOf(serverRecNo());
    if (!topComplete_ && currentRow_ >= 0 && currentRow_ < FetchSize / 4) {
        // A page above the current row, to scroll up into.
        readBefore(FetchSize);
        currentRow_ = rowOf(serverRecNo());
    }
    resetting_ = false;
    scanning_ = false;
    endResetModel();
    emit currentRowChanged(currentRow_);
    scheduleBackgroundPage();
}

void GridModel::setBackgroundReading(bool on)
{
    backgroundReading_ = on;
    if (on)
        scheduleBackgroundPage();
}

void GridModel::scheduleBackgroundPage()
{
    if (backgroundPending_ || !backgroundReading_ || (complete_ && topComplete_))
        return;
    backgroundPending_ = true;
    QTimer::singleShot(0, this, [this] {
        backgroundPending_ = false;
        if (!backgroundReading_ || (complete_ && topComplete_) || scanning_ || resetting_ ||
            !hasServer())
            return;
        if (!complete_)
            readMore(FetchSize);
        else
            readBefore(FetchSize);
        scheduleBackgroundPage();
    });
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
// current row; without `readOn` only the rows read so far are looked at.
void GridModel::followCurrent(bool readOn)
{
    int row = -1;
    if (!serverEof()) {
        if (readOn) {
            row = rowOf(serverRecNo());
        } else {
            const auto it = rowIndex_.constFind(serverRecNo());
            row = it != rowIndex_.constEnd() ? *it - base_ : -1;
        }
    }
    if (row >= 0) {
        if (array_)
            arrayValues_[row] = currentValues();
        else
            cache_.remove(recnos_.at(row));
        emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
    } else if (!serverEof()) {
        // A record the rows do not hold yet (added or recalled elsewhere, or
        // not read yet).
        scheduleRefresh();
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
        break;
    case ServerNotices::NoticeClose:
        beginResetModel();
        recnos_.clear();
        rowIndex_.clear();
        arrayValues_.clear();
        cache_.clear();
        complete_ = true;
        topComplete_ = true;
        base_ = 0;
        currentRow_ = -1;
        endResetModel();
        Release();
        break;
    default:
        // Top, bottom (a new filter or order is usually followed by one),
        // append, delete and file change: the set of rows may differ. Read
        // from the bottom, the refresh finds the current record's row
        // without walking the whole order to it first.
        followCurrent(!readFromBottom_);
        scheduleRefresh();
        break;
    }
}

QVariant GridModel::notify(ARRAYSERVER &, int code, const QVariant &)
{
    if (code == ServerNotices::NoticeIntentToMove)
        return true;
    onNotice(code);
    return {};
}

quint32 GridModel::recordAt(int row) const
{
    if (row < 0)
        return 0;
    if (row >= recnos_.size() && !complete_)
        readMore(int(row - recnos_.size()) + 1);
    return row < recnos_.size() ? recnos_[row] : 0;
}

int GridModel::rowOf(quint32 recno) const
{
    if (recno == 0)
        return -1;
    for (;;) {
        const auto it = rowIndex_.constFind(recno);
        if (it != rowIndex_.constEnd())
            return *it - base_;
        // One read on to the record, so the view hears of one insert.
        if (!complete_)
            readMore(std::numeric_limits<int>::max(), recno);
        else if (!topComplete_)
            readBefore(std::numeric_limits<int>::max(), recno);
        else
            return -1;
    }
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
    if (row < 0 || row >= recnos_.size() || column < 0 || column >= columns_.size())
        return {};
    return columns_[column]->TextOf(rowValues(row).value(column));
}

bool GridModel::setCellText(int row, int column, const QString &text)
{
    return setData(index(row, column), text, Qt::EditRole);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(recnos_.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

bool GridModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !complete_;
}

void GridModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        readMore(FetchSize);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= recnos_.size() || index.column() >= columns_.size())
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
        return recnos_[index.row()];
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
    lastError_.clear();
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable)) {
        lastError_ = QStringLiteral("The cell cannot be changed");
        return false;
    }
    DATACOLUMN *c = columns_[index.column()];
    const QVariant v = value.typeId() == QMetaType::QString ? c->ValueOf(value.toString()) : value;
    const quint32 recno = recordAt(index.row());
    if (!goToRow(index.row())) {
        lastError_ = QStringLiteral("The record cannot be reached");
        return false;
    }
    const int pos = fieldPos(c);
    if (array_) {
        array_->FIELDPUT(pos, v);
        array_->COMMIT();
        return true;
    }
    const bool lockHere = table_->Shared() && !table_->RecordLocked(recno);
    if (lockHere && !RECLOCK(owner_, *table_, lockTimeout_)) {
        lastError_ = QStringLiteral("That item is already in use by another user.");
        return false;
    }
    bool ok = table_->FieldPut(pos, v);
    if (!ok)
        lastError_ = table_->Status();
    if (!table_->Commit() && ok) {
        ok = false;
        lastError_ = table_->Status();
    }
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

QWidget *makeCellEditor(QWidget *owner, const DATACOLUMN &column, bool rightAligned)
{
    // A field with a picture is edited through its template; any other
    // field in a plain line edit.
    if (column.HasFieldSpec() && !column.FieldSpec().picture.isEmpty()) {
        auto *picture = new OSTRELSLE(owner);
        picture->setFrame(false);
        picture->FIELDSPEC(column.FieldSpec());
        return picture;
    }
    auto *edit = new QLineEdit(owner);
    edit->setFrame(false);
    edit->setAlignment(rightAligned ? Qt::AlignRight | Qt::AlignVCenter
                                    : Qt::AlignLeft | Qt::AlignVCenter);
    if (column.HasFieldSpec() && column.FieldSpec().type == 'C' && column.FieldSpec().length > 0)
        edit->setMaxLength(column.FieldSpec().length);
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
    connect(model_, &GridModel::currentRowChanged, this, &DBBROWSER::followModelRow);
    connect(model_, &GridModel::rowsReadAbove, this, &DBBROWSER::keepViewOver);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DBBROWSER::readAboveWhenNearTop);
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
    const int count = int(model_->columns().size());
    int at = position >= 1 && position <= count ? position - 1 : -1;
    bool ok = false;
    for (DATACOLUMN *c : columns) {
        ok = c != nullptr;
        if (!ok)
            break;
        model_->addColumn(c, at);
        if (at >= 0)
            ++at;
    }
    return ok;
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
    if (editor_)
        ENDEDITFIELD(0);
    followingModel_ = true;
    model_->goToRow(current.row());
    followingModel_ = false;
}

void DBBROWSER::keepViewOver(int rowsAbove)
{
    // The scroll bar takes the new rows into its range, then moves down by
    // them.
    updateGeometries();
    QScrollBar *bar = verticalScrollBar();
    const int shift = verticalScrollMode() == QAbstractItemView::ScrollPerItem
                          ? rowsAbove
                          : verticalHeader()->sectionPosition(rowsAbove);
    bar->setValue(bar->value() + shift);
}

void DBBROWSER::readAboveWhenNearTop()
{
    if (model_->completeAbove())
        return;
    const int top = rowAt(0);
    if (top >= 0 && top < GridModel::FetchSize / 4)
        model_->fetchAbove();
}

QModelIndex DBBROWSER::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (!model_->completeAbove()) {
        const int row = currentIndex().row();
        const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(0)));
        if (action == MoveHome && (modifiers & Qt::ControlModifier))
            model_->fetchAbove(std::numeric_limits<int>::max());
        else if ((action == MoveUp || action == MovePageUp || action == MovePrevious) &&
                 row - page < GridModel::FetchSize / 4)
            model_->fetchAbove();
    }
    return QTableView::moveCursor(action, modifiers);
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
    if (c->Type() == 'L') {
        auto *box = new QCheckBox(owner);
        box->setChecked(model_->cellText(currentIndex().row(), currentIndex().column()).trimmed() ==
                        LogicTrueText);
        editor = box;
    } else {
        editor = makeCellEditor(owner, *c, c->Type() == 'N' || c->Type() == 'F');
        editor->setFont(EditFont);
        QString text = model_->cellText(currentIndex().row(), currentIndex().column());
        while (text.endsWith(u' '))
            text.chop(1);
        if (auto *edit = qobject_cast<OSTRELSLE *>(editor)) {
            edit->setOwner(this);
            edit->USUALVALUE(model_->data(currentIndex(), Qt::EditRole));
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
    if (editor_)
        ENDEDITFIELD(0);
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

void DBBROWSER::ENDEDITFIELD(int key)
{
    if (!editor_)
        return;
    QPointer<QWidget> editor = editor_;
    editor_ = nullptr;
    editor->removeEventFilter(this);
    DATACOLUMN *c = editColumn_;
    editColumn_ = nullptr;
    const bool sameRecord = model_->hasServer() &&
                            (model_->tableServer() ? model_->tableServer()->RecNo()
                                                   : model_->arrayServer()->RECNO()) == editRecno_;
    QVariant value;
    bool take = key != 27 && sameRecord && c;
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
        if (row >= 0 && column >= 0 &&
            model_->setData(model_->index(row, column), value, Qt::EditRole))
            emit ColumnFocusChange(c, true);
    }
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
    ENDEDITFIELD(13);
    if (focusMove(shift ? 0 : 1))
        return;
    if (!focusMove(shift ? 2 : 3))
        return;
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
