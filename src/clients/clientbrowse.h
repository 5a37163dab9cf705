#pragma once
// The Browse page of the client window: one grid over the window's client
// table, one client per row, whose current row is the client the other pages
// show. Its columns come from the layout the user last kept with Exit (key
// "CLIENTWIN") when that layout has the 21 columns of the default list, else
// from the default list. A click on a column caption sorts the table by that
// column's order, where it has one.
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
using ClientColumn = controls::GridColumn;

// The 21 default columns, flag first.
const QList<ClientColumn> &defaultClientColumns();
// The columns of a kept layout ({name, width, caption} rows): used as they
// stand when there are exactly 21, else the default list.
QList<ClientColumn> clientColumns(const QList<QStringList> &kept);
// The client order a column's caption click selects (1 to 10); 0 for a
// column without one.
int clientCaptionOrder(const QString &field);

class CL_BROWSETAB : public QWidget
{
    Q_OBJECT
  public:
    CL_BROWSETAB(QWidget *owner, DBSERVER *clients);

    QTableView *BROWSER() const { return grid_; }
    GridModel *model() const { return model_; }
    // Reads the rows again and shows the table's current record.
    void refresh();

  public slots:
    // Sorts by the column's order: the table switches to it, commits and
    // goes to its first record. A column without an order says so and
    // changes nothing.
    void CAPTIONCLICK(const QString &field);

  private:
    void follow();

    QPointer<DBSERVER> clients_;
    QTableView *grid_ = nullptr;
    GridModel *model_ = nullptr;
    QList<ClientColumn> columns_;
    bool following_ = false;
};
