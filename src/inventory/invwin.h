#pragma once
// The inventory window "INVWIN": the back-office editor of the active
// inventory. A frame with nine tabs (the Browse grid and the eight item
// pages) over one record server, the table object the main window opened
// and handed over: the grid and every page are clients of it, so they always
// show the same item. The window closes the table when it closes.
//
// Its menu and toolbar carry every inventory command. The commands of the
// frame itself (Get Info, All and Flagged Items, Find Item, moving between
// items, Help, Open In MS-Excel, Exit) and the item record commands are
// methods here. Commands whose dialogs belong elsewhere open the window class
// of the name they are known by (controls/windows.h) with this window as
// owner and TableWindowArgs{the window's table} (MANUALSHIPMENT takes
// ShipmentWindowArgs); while a class is not registered, choosing the command
// says once that it is not available. The exchange, year-end, print-out and
// photo commands open the classes named after their operations
// ("AUTORECEIVE", "LOCALREADUPDATES", "TOOLSIMPORT", "YEAREND",
// "PRINTITEM", ...). Deleting items, the stock updates and the year end
// refuse below access level 3 (SORRY).
//
// Walks over many items suspend the server's notices, visit the records in
// the window's order and filter, return to the record they started on and
// refresh the grid once (walkItems).
#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class BROWSETAB;
#include "inventory/invexchange.h"
#include "tables/dbserver.h"
class ITEMPAGE;
class PRICINGTAB;
class STOCKTAB;
class QAction;
class QTabWidget;

// The order names, by order number from 1: "Item Name", "Stock Code",
// "Department", "Supplier", "Sales Volume".
extern const QStringList SortOrderNames;
// The name of the inventory window's order, set when it opens.
extern QString CurrentOrderKey;

// The stock code of a clone of an item coded `code`.
QString clonedStockCode(const QString &code);

class INVWIN : public QMainWindow
{
    Q_OBJECT
  public:
    // Opens the window on `file` over `server` (taken over). When the table
    // cannot be used the window says why and opened() is false: the caller
    // deletes it.
    INVWIN(QWidget *owner, const QString &file, DBSERVER *server);
    ~INVWIN() override;

    bool opened() const { return opened_; }
    DBSERVER *OINVENTORY() const { return inventory_; }
    QTabWidget *ODCINVENTORYTABS() const { return tabs_; }
    // The item page of a class ("SALESTAB"), nullptr for none.
    ITEMPAGE *page(const QString &className) const;
    QList<ITEMPAGE *> itemPages() const { return pages_; }
    // The menu command that runs an operation; nullptr for none.
    QAction *menuCommand(const QString &operation) const;

    QStringList ADEPTLIST;

    // Visits every record of the window's order and filter with the
    // server's notices suspended and gives each to `visit`; then commits,
    // goes back to the record it started on, resumes the notices and, with
    // `refresh`, refreshes the grid. The hourglass shows meanwhile.
    void walkItems(const std::function<void(DBSERVER &)> &visit, bool refresh = true);
    // The walk over the items that `qualifies` accepts (flagged ones by
    // default): each is locked with RECLOCK (`lockSeconds`), given to
    // `change` when it still qualifies as read again under the lock,
    // committed and unlocked; a record whose lock is refused is left
    // unchanged. Returns how many items `change` reported changed.
    int changeFlagged(const std::function<bool(DBSERVER &)> &change,
                      const std::function<bool(DBSERVER &)> &qualifies = {},
                      double lockSeconds = 10);
    // Refreshes the Browse page's grid.
    void refreshGrid();
    // The window's own commands the file exchanges and the year end end with.
    InventoryWindowHooks windowHooks();
    // Adds to DEPT.DBF every department an item uses that it does not hold
    // (in capitals), then reloads ADEPTLIST from it; the CSV import ends
    // with it.
    void GETDEPTLIST();

  public slots:
    // --- the frame's own commands ---
    void VIEWGETINFO();
    void VIEWMARKED();
    void VIEWALL();
    void EDITFIND();
    void GETHELP();
    void ONLINEMANUAL();
    void GETEXCEL();
    void WINCLOSE();
    void GOTOP();
    void SKIPPREVIOUS();
    void SKIPNEXT();
    void GOBOTTOM();

    // --- commands carried out by dialogs opened by name ---
    void INVENTORYSHIPMENT();
    void AUTORECEIVE();
    void INTERNETTRANSFERIN();
    void INVENTORYTRANSFERS();
    void INVENTORYPRICEADJUST();
    void AUTOONHANDADJUST();
    void INVENTORYONHANDADJUST();
    void PRINTITEM();
    void PRICETAGS();
    void ONEBARCODE();
    void EDITADDITEM();
    void INVDEPT();
    void INVCAT();
    void VIEWSORT();
    void FULLBROWSE();
    void FLAGINVENTORY();
    void LOCALREADUPDATES();
    void LOCALWRITEUPDATES();
    void INTERNETREADUPDATES();
    void INTERNETWRITEUPDATES();
    void TOOLSIMPORT();
    void TOOLSEXPORT();
    void TOOLSDUPLICATE();
    void YEAREND();

    // --- item record commands ---
    void EDITDELETE();
    void TOOLSDELETE();
    void EDITUNDELETE();
    void EDITCLONE();
    bool TOOLSREBUILD();

    // --- bulk changes ---
    void TAX1ON();
    void TAX1OFF();
    void TAX2ON();
    void TAX2OFF();
    void CALCMARGINS();
    void SETREORDER();

    // --- reports: each runs IPR with its report name ---
    // The dispatch: shows "Preparing " + name + " report...", makes the
    // report work table afresh (an old one that cannot be erased is said
    // and ends the command), hands the name to the count report
    // ("inventory"), the stock reports ("order", "received", "supplier",
    // "custom", "analysis", "price", "catalog", "over", "under") or the
    // sales reports (any other name), then puts the window back on its item
    // and erases the work table.
    void IPR(const QString &reportName);
    void INVENTORYREPORT();
    void MISCREPORTS(const QString &reportName);
    // The sales and stock-value reports (::SALESREPORT over the window's
    // inventory).
    void SALESREPORT(const QString &reportName);
    // The commands without a menu entry: "customer orders" and the wide
    // "suppliers report".
    void REPORTCUSTORDERS();
    void REPORTSUPPLIERS();
    void REPORTSALESWEEKLY();
    void REPORTSALESMONTHLY();
    void REPORTSALESFIRSTQUARTER();
    void REPORTSALESSECONDQUARTER();
    void REPORTSALESTHIRDQUARTER();
    void REPORTSALESFOURTHQUARTER();
    void REPORTSALESGROSS();
    void REPORTSALESDEPT();
    void REPORTINVENTORY();
    void REPORTTOPSELLERS();
    void REPORTANALYSIS();
    void REPORTVALUES();
    void REPORTUNDERSTOCK();
    void REPORTOVERSTOCK();
    void REPORTONORDER();
    void REPORTSTOCKRECEIVED();
    void PRICELIST();
    void CATALOG();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildMenu();
    void buildToolBar();
    bool open();
    void fail(const QString &text, const QString &title);
    void CLOSE();
    // Opens a dialog of another part by class name; false when it is not
    // available (said once) or the level is refused.
    bool openNamed(const QString &className, const QString &name, bool levelThree = false);
    void dialogOverTable(const QString &className, const QString &name, bool levelThree = false);

    QString file_;
    QPointer<DBSERVER> inventory_;
    QTabWidget *tabs_ = nullptr;
    BROWSETAB *browse_ = nullptr;
    STOCKTAB *stock_ = nullptr;
    PRICINGTAB *pricing_ = nullptr;
    QList<ITEMPAGE *> pages_;
    QList<QAction *> commands_;
    bool opened_ = false;
    bool tableChecked_ = false;
    bool closed_ = false;
};
