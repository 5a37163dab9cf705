/*
 * Builds a grid over an order table from a kept or default column list and keeps the grid and the
 * table on the same row. The constructor makes the grid once; POSTINIT() then does the work that
 * depends on the order and may run again for another one, since it starts with release(). The
 * model exists just while a usable order is shown, so model_ is null in between. The following_
 * flag is handed to the helpers that move the table and the grid.
 */
#include "purchasing/pobrowse.h"

#include "common/messages.h"
#include "controls/dbbrowser.h"
#include "controls/dialogbuilder.h"
#include "controls/gridlayouts.h"
#include "controls/tablegrid.h"
#include "tables/dbserver.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

constexpr int FlagWidth = 55;
constexpr int RowHeight = 22;

const QColor GridColour(0xf4, 0xf4, 0xf4);
const QString FlagField = QStringLiteral("PRTFLAG");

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
    // Kept widths are text; toInt() gives 0 for one that is not a whole number.
    return controls::keptGridColumns(
        kept, defaultPOColumns(), [](const QString &width) { return width.trimmed().toInt(); },
        true);
}

POBROWSETAB::POBROWSETAB(QWidget *owner, DBSERVER *order) : QWidget(owner)
{
    setObjectName(QStringLiteral("POBROWSETAB"));
    controls::buildDialog(QStringLiteral("POBROWSETAB"), this, this);
    grid_ = controls::makeTableGrid(this, QStringLiteral("BBROWSER1"));
    controls::setUpTableGrid(grid_, RowHeight,
                             QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid_->setStyleSheet(QStringLiteral("QTableView { background: %1; }").arg(GridColour.name()));
    POSTINIT(order);
}

void POBROWSETAB::release()
{
    // The grid drops the model before it is deleted, and deleting it also ends its connection to
    // follow(). The null left in model_ makes a second release() skip this step.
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
            // The columns before the missing field stay: if the fifth has no field, the grid is
            // built with four.
            MSG_STOP(QStringLiteral("Failed to create data browser columns."),
                     QStringLiteral("PROCESS ERROR"));
            break;
        }
        made.append(c);
    }
    // A shortened list no longer equals the default one, so the width step below treats it as a
    // kept layout.
    columns_ = made;
    model_ = new controls::TableGridModel(this);
    model_->setOwnerWindow(this);
    model_->setLockTimeout(5);
    for (const POColumn &c : std::as_const(columns_))
        model_->addColumn(controls::makeGridColumn(c, FlagField));
    model_->Use(order_);
    grid_->setModel(model_);
    // A default column is at least as wide as its caption; a kept layout
    // shows the widths the user left.
    controls::setGridColumnWidths(grid_, columns_, columns_ == defaultPOColumns(), FlagField,
                                  FlagWidth);
    // The lambda reads order_ at the time of the call, so it gives null once release() has run or
    // the table is gone.
    controls::moveTableWithGrid(
        this, grid_, model_, [this]() -> DBSERVER * { return order_; }, following_);
    connect(model_, &GridModel::currentRowChanged, this, [this] { follow(); });
    follow();
    grid_->setFocus();
}

void POBROWSETAB::follow()
{
    // There is no model when POSTINIT() was given no order or one that is not in use.
    if (model_)
        controls::followGridRow(grid_, model_, following_);
}

void POBROWSETAB::refresh()
{
    controls::refreshTableGrid(grid_, model_, following_);
}
