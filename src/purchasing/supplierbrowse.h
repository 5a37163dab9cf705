#pragma once
// The Browse page of the supplier window: one grid over the window's
// supplier table, one supplier per row, whose current row is the supplier
// the Detail page shows. Its columns come from the layout kept under
// "SUPPLIERWIN" when that layout has the 15 columns of the default list,
// else from the default list; the flag column is always 55 pixels wide.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "controls/tablegrid.h"

class DBSERVER;
class GridModel;
class QTableView;

// One column of the page: field name (lower case), width in pixels, caption.
using SupplierColumn = controls::GridColumn;

// The 15 default columns, flag first.
const QList<SupplierColumn> &defaultSupplierColumns();
// The columns of a kept layout ({name, width, caption} rows): used as they
// stand when there are exactly 15 (a width that is no number is 0), else
// the default list.
QList<SupplierColumn> supplierColumns(const QList<QStringList> &kept);

class SUPPLIERBROWSETAB : public QWidget
{
    Q_OBJECT
  public:
    SUPPLIERBROWSETAB(QWidget *owner, DBSERVER *suppliers);

    QTableView *BROWSER() const { return grid_; }
    GridModel *model() const { return model_; }
    // Reads the rows again and shows the table's current record.
    void refresh();

  private:
    void POSTINIT();
    void follow();

    QPointer<DBSERVER> suppliers_;
    QTableView *grid_ = nullptr;
    GridModel *model_ = nullptr;
    QList<SupplierColumn> columns_;
    bool following_ = false;
};
