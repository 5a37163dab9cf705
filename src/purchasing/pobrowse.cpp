#include "purchasing/pobrowse.h"

#include "common/messages.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "tables/dbserver.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

constexpr int FlagWidth = 55;
constexpr int RowHeight = 22;

const QColor TextColour(0x00, 0x00, 0x00);
const QColor CellColour(0xff, 0xff, 0xff);
const QColor FlagColour(0xe8, 0xe8, 0xe8);
const QColor GridColour(0xf4, 0xf4, 0xf4);

bool isFlag(const QString &field)
{
    return field.compare(QLatin1String("PRTFLAG"), Qt::CaseInsensitive) == 0;
}

} // namespace

const QList<POColumn> &defaultPOColumns()
{
    static const QList<POColumn> columns = {
        {QStringLiteral("PRTFLAG"), 40, QStringLiteral("FLAG")},
        {QStringLiteral("PROD"), 200, QStringLiteral("DESCRIPTION")},
        {QStringLiteral("PLU"), 100, QStringLiteral("CODE")},
        {QStringLiteral("ORDQTY"), 70, QStringLiteral("ORDER QTY")},
        {QStringLiteral("RECVD"), 100, QStringLiteral("QTY RECEIVED")},
        {QStringLiteral("ONHAND"), 80, QStringLiteral("IN STOCK")},
        {QStringLiteral("BSIZE"), 50, QStringLiteral("SIZE")},
        {QStringLiteral("DEPT"), 100, QStringLiteral("DEPT")},
        {QStringLiteral("LASTCOST"), 90, QStringLiteral("COST EACH")},
        {QStringLiteral("ORDERCOST"), 90, QStringLiteral("ORDER COST")},
        {QStringLiteral("BASTOCK"), 90, QStringLiteral("BASE STOCK")},
        {QStringLiteral("ROP"), 100, QStringLiteral("REORDER POINT")},
        {QStringLiteral("ROQ"), 100, QStringLiteral("REORDER QTY")},
        {QStringLiteral("PKG"), 80, QStringLiteral("CASE QTY")},
        {QStringLiteral("LASTSHIP"), 100, QStringLiteral("LAST SHIPMENT")},
        {QStringLiteral("SUPPLIER"), 100, QStringLiteral("SUPPLIER")},
        {QStringLiteral("BKORDER"), 100, QStringLiteral("BACK ORDERED")},
    };
    return columns;
}

QList<POColumn> poColumns(const QList<QStringList> &kept)
{
    if (kept.size() != defaultPOColumns().size())
        return defaultPOColumns();
    QList<POColumn> columns;
    for (const QStringList &row : kept)
        columns.append({row.value(0).trimmed(), row.value(1).trimmed().toInt(), row.value(2)});
    return columns;
}

POBROWSETAB::POBROWSETAB(QWidget *owner, DBSERVER *order) : QWidget(owner)
{
    setObjectName(QStringLiteral("POBROWSETAB"));
    controls::buildDialog(QStringLiteral("POBROWSETAB"), this, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("BBROWSER1"));
    grid_->setProperty("controlId", 100);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    grid_->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->setStyleSheet(QStringLiteral("QTableView { background: %1; }").arg(GridColour.name()));
    POSTINIT(order);
}

void POBROWSETAB::release()
{
    if (model_) {
        model_->Release();
        grid_->setModel(nullptr);
        delete model_;
        model_ = nullptr;
    }
    order_ = nullptr;
}

void POBROWSETAB::POSTINIT(DBSERVER *order)
{
    release();
    order_ = order;
    columns_ = poColumns(MYGETCOLUMNS(QStringLiteral("POWIN")));
    if (!order_ || !order_->Used())
        return;
    // A kept column over a field the order lacks ends the build there.
    QList<POColumn> made;
    for (const POColumn &c : std::as_const(columns_)) {
        if (order_->FieldPos(c.field.toUpper()) == 0) {
            MSG_STOP(QStringLiteral("Failed to create data browser columns."),
                     QStringLiteral("PROCESS ERROR"));
            break;
        }
        made.append(c);
    }
    columns_ = made;
    model_ = new GridModel(this);
    model_->setOwnerWindow(this);
    model_->setLockTimeout(5);
    for (const POColumn &c : std::as_const(columns_)) {
        auto *column = new DATACOLUMN(c.field.toUpper(), 0, c.caption);
        column->TextColor = TextColour;
        column->Background = isFlag(c.field) ? QBrush(FlagColour) : QBrush(CellColour);
        if (isFlag(c.field))
            column->LOGICDRAWFUNCTION();
        model_->addColumn(column);
    }
    model_->Use(order_);
    grid_->setModel(model_);
    // A default column is at least as wide as its caption; a kept layout
    // shows the widths the user left.
    const bool defaults = columns_ == defaultPOColumns();
    const QFontMetrics captionFont(grid_->horizontalHeader()->font());
    for (int i = 0; i < columns_.size(); ++i) {
        int width = columns_[i].width;
        if (defaults)
            width = std::max(width, captionFont.horizontalAdvance(columns_[i].caption) + 16);
        grid_->setColumnWidth(i, isFlag(columns_[i].field) ? FlagWidth : width);
    }
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (following_ || !current.isValid() || !order_ || !model_)
                    return;
                const quint32 recno = model_->recordAt(current.row());
                if (recno != 0 && (order_->EOF_() || order_->RecNo() != recno))
                    order_->GoTo(recno);
            });
    connect(model_, &GridModel::currentRowChanged, this, [this] { follow(); });
    follow();
    grid_->setFocus();
}

void POBROWSETAB::follow()
{
    if (!model_)
        return;
    following_ = true;
    const int row = model_->currentRow();
    if (row < 0) {
        grid_->selectionModel()->clearCurrentIndex();
        grid_->clearSelection();
    } else {
        const QModelIndex index = model_->index(row, std::max(grid_->currentIndex().column(), 0));
        grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        grid_->scrollTo(index);
    }
    following_ = false;
}

void POBROWSETAB::refresh()
{
    if (!model_ || !grid_->model())
        return;
    model_->refresh();
    follow();
    grid_->viewport()->update();
}
