#pragma once
// The Browse page of the inventory window: the inventory as a grid over the
// window's record server, in the columns of the layout saved under "INVWIN"
// (the default list when it does not hold 19 usable rows). The FLAG column is
// 55 pixels wide and cannot be moved from where the layout puts it; the first
// column keeps its place and stays in view when the grid scrolls sideways.
// The grid lines are drawn on below the last row, over the empty area too.
// The grid's current row is the server's current record both ways; cells are
// edited in place through the record server. A click on the caption of the
// DESCRIPTION, CODE, DEPARTMENT, LAST SUPPLIER or YTD SOLD column sorts the
// server by that order; any other column says it is not available for
// sorting.
#include <QList>
#include <QString>
#include <QWidget>

#include "inventory/inventorybrowser.h"

class DBSERVER;
class GridModel;
class QTableView;

class BROWSETAB : public QWidget
{
    Q_OBJECT
  public:
    BROWSETAB(QWidget *owner, DBSERVER *server);

    // The grid that commands refresh and whose layout Exit saves.
    QTableView *BROWSER() const { return grid_; }

  public slots:
    void CAPTIONCLICK(const QString &field);
    // Reads the grid again and shows the server's current record.
    void refresh();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void follow();
    int flagColumn() const;
    void freezeFirstColumn();

    DBSERVER *server_ = nullptr;
    QTableView *grid_ = nullptr;
    QTableView *frozen_ = nullptr;
    GridModel *model_ = nullptr;
    QList<BrowserColumn> columns_;
    bool following_ = false;
    bool paintingEmptyRows_ = false;
};
