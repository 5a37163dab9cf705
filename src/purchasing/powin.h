#pragma once
// The purchase-order window "POWIN": one order file at a time, held
// exclusively from opening to closing, in a frame with three pages over the
// order table: Browse (the lines), Detail (the current line and its supplier
// list) and Matrix (its variants). The window keeps its own shared table
// object on the active inventory for the commands that read or write items.
//
// Every command works on the window's order table, so moving it moves every
// page. A command that walks the whole order suspends the table's notices to
// the pages, walks the lines of the current order and view (flagged lines
// only while View Flagged Items is on), goes back and refreshes the grid
// once. Closing (any way) writes [PO] "Last File" and the grid's layout
// ("POWIN"), and commits and closes both tables.
//
// Commands of windows not built here say once that they are not available.
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "tables/dbserver.h"

class INVENTORYSERVER;
class POBROWSETAB;
class POMATRIXTAB;
class POORDERTAB;
class QAction;
class QTabWidget;
class QToolBar;

class POWIN : public QMainWindow
{
    Q_OBJECT
  public:
    // Opens the window over `order` (taken over) at `path`. When the order
    // or the inventory cannot be opened the window says so and opened() is
    // false: the caller deletes it.
    POWIN(QWidget *owner, DBSERVER *order, const QString &path);
    ~POWIN() override;

    bool opened() const { return opened_; }
    DBSERVER *OPO() const { return order_; }
    INVENTORYSERVER *OINVENTORY() const { return inventory_; }
    QString CPONUMBER;
    bool LCOLUMNSAVE = false;
    bool LSPLITSCREEN = false;

    void refreshGrid();
    // Closes the order in the window and opens the order file at `path`
    // (exclusively); `rebuildIndex` builds its index even when one is there.
    bool putOrder(const QString &path, bool rebuildIndex = false);
    // Selects a page by its class name.
    void selectPage(const QString &name);

  public slots:
    void POOPEN();
    void POVIEWALL();
    void POVIEWMARKED();
    double POTOTAL(bool show = true);
    void POCLOSE();
    void POGOTOP();
    void POGOBOTTOM();
    void PODELETE();
    void PODELETEMARKED();
    void PODELETEITEM();
    bool TOOLSREBUILD();
    void VIEWGETINFO();
    void GETEXCEL();
    void ONLINEMANUAL();
    void HB_ORDERBROWSER();
    void FILEPRINTERSETUP();
    void BILLPAYMENT();
    void POADDITEM();
    void PONEW();
    void POPOST();
    void POSHIPMENT();
    void POPRINT();
    void POHEADERTEXT();
    void FLAGINVENTORY();
    void POFIND();
    void POSORT();
    void POEXPORT();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    bool open(const QString &path);
    void CLOSE();
    void buildMenu();
    void buildToolBar();
    void bindPages();
    void releasePages();
    // Opens the index beside the order (built when missing or asked) and
    // goes to the first line by description.
    bool attachIndex(const QString &path, bool rebuild);

    QPointer<DBSERVER> order_;
    INVENTORYSERVER *inventory_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    POBROWSETAB *browse_ = nullptr;
    POORDERTAB *detail_ = nullptr;
    POMATRIXTAB *matrix_ = nullptr;
    QToolBar *toolBar_ = nullptr;
    QList<QAction *> commands_;
    bool opened_ = false;
    bool closed_ = false;
};
