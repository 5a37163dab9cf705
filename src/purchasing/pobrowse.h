#pragma once
// The Browse page of the purchase-order window: one grid over the window's
// order table, one line per row, whose current row is the line the Detail
// and Matrix pages show. Its 17 columns come from the layout kept under
// "POWIN" when that layout has 17 rows, else from the default list; the flag
// column is always 55 pixels wide.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "controls/tablegrid.h"

class DBSERVER;
class GridModel;
class QTableView;

using POColumn = controls::GridColumn;

// The 17 default columns, flag first.
const QList<POColumn> &defaultPOColumns();
// The columns of a kept layout: as they stand when there are 17, else the
// default list.
QList<POColumn> poColumns(const QList<QStringList> &kept);

class POBROWSETAB : public QWidget
{
    Q_OBJECT
  public:
    POBROWSETAB(QWidget *owner, DBSERVER *order);

    // Builds the grid's columns over `order` (the layout is read again).
    void POSTINIT(DBSERVER *order);
    // Lets go of the order table.
    void release();

    QTableView *BROWSER() const { return grid_; }
    GridModel *model() const { return model_; }
    void refresh();

  private:
    void follow();

    QPointer<DBSERVER> order_;
    QTableView *grid_ = nullptr;
    GridModel *model_ = nullptr;
    QList<POColumn> columns_;
    bool following_ = false;
};
