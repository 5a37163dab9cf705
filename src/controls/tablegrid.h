#pragma once
// The Browse-page grid the table windows (clients, suppliers, invoices,
// purchase orders) share: a table view over a GridModel of the window's
// table, its columns laid out from the kept layout or the defaults, a flag
// column drawn as check boxes, and the table and the grid's current row
// kept together both ways.
//
// A page keeps its own default columns and captions; these helpers only
// build and drive the grid. The row the table is on is the grid's current
// row; choosing a row moves the table to its record (never while the page
// itself is placing the row, `following`).
#include "controls/dbbrowser.h"

#include <QAbstractItemView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DBSERVER;
class DATACOLUMN;
class QTableView;
class QWidget;

namespace controls
{

// One column of a Browse page's grid: field, width in pixels, caption.
struct GridColumn {
    QString field;
    int width = 0;
    QString caption;
    bool operator==(const GridColumn &) const = default;
};

// The columns of a kept layout (rows of field, width text, caption): as kept
// when it has as many rows as `defaults`, else the defaults. `width` reads a
// width text; `trimFields` takes the field names without blanks around them.
QList<GridColumn> keptGridColumns(const QList<QStringList> &kept, const QList<GridColumn> &defaults,
                                  const std::function<int(const QString &)> &width,
                                  bool trimFields = false);

// The rows of a Browse-page grid: logical fields as check boxes (a click
// writes the field under its record lock, as an edit does), text without
// trailing blanks.
class TableGridModel : public GridModel
{
  public:
    using GridModel::GridModel;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

  private:
    bool isLogical(const QModelIndex &index) const;
};

// The page's grid: a table view named `name` (control id 100) filling the
// page, in "Microsoft Sans Serif" 10.
QTableView *makeTableGrid(QWidget *page, const QString &name);

// Rows chosen whole and one at a time, edited by `triggers`, all
// `rowHeight` high without row headers; the columns can be moved.
void setUpTableGrid(QTableView *grid, int rowHeight, QAbstractItemView::EditTriggers triggers);

// A grid column over the column's field: black text on white, the flag
// column (`flagField`, in any case) light grey and drawn as check boxes.
DATACOLUMN *makeGridColumn(const GridColumn &column, const QString &flagField);

// Each column's width: a default layout's column as listed unless that
// would cut its caption or, in a date column of the grid's model, a date,
// then the least width that shows them; a kept one as kept; the flag column
// `flagWidth`.
void setGridColumnWidths(QTableView *grid, const QList<GridColumn> &columns, bool defaults,
                         const QString &flagField, int flagWidth);

// Binds the grid to `model` over `table` with one column for each field of
// `columns` the table has, in order, and sets them up as listed (caption,
// width as setGridColumnWidths gives it) up to the first field the table
// lacks. There it says "Failed to create data browser columns." (title
// "PROCESS ERROR") and returns false: that field has no column, the later
// columns keep the grid's own captions (their field names) and widths, and
// the flag column keeps the width listed.
bool bindGridColumns(QTableView *grid, GridModel *model, DBSERVER &table,
                     const QList<GridColumn> &columns, bool defaults, const QString &flagField,
                     int flagWidth);

// Choosing a row of the grid moves the table (`table()`, which may be null)
// to its record, unless `following` is set.
void moveTableWithGrid(QWidget *page, QTableView *grid, GridModel *model,
                       const std::function<DBSERVER *()> &table, const bool &following);

// Shows the model's current row as the grid's current row (none: no row),
// with `following` set meanwhile.
void followGridRow(QTableView *grid, GridModel *model, bool &following);

// Reads the grid's rows again and follows the current row; nothing while the
// grid has no model.
void refreshTableGrid(QTableView *grid, GridModel *model, bool &following);

// The column `logical` of the grid keeps its place: a move that takes it
// elsewhere, or moves another column into its place, is undone.
void pinGridColumn(QTableView *grid, int logical);

// The column `logical` of the grid stays in view when the grid scrolls
// sideways: a second view over the grid's model and selection shows only
// that column over the grid's left edge (the column belongs at the left) and
// scrolls up and down with the grid. The view is the grid's child, named
// "FROZENCOLUMN", and follows the grid's size and the column's width.
QTableView *freezeGridColumn(QTableView *grid, int logical);

} // namespace controls
