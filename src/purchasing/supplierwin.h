#pragma once
// The supplier window "SUPPLIERWIN": the back-office window over
// SUPPLIER.DBF of the program folder. A frame with a tab control, the
// "Browse" grid and the "Detail" page, over one table object: the one the
// main window opened shared and handed over (the window closes it when it
// closes). The grid, the Detail page and every command share its current
// record, its order and its filter.
//
// The window opens in the order kept under [SUPPLIERS] "Sort Order" (1 to 6;
// anything else is order 1). The menu, toolbar and keys carry every supplier
// command; the prints of the current supplier, the list, the labels and the
// envelope are the client prints, opened by name, which say so when they are
// not available. Closing (any way) keeps the grid's column layout, removes a
// blank first supplier left by Add Supplier (unless it is the only record),
// commits and closes the table.
//
// Every write takes the record lock (RECLOCK) or the file lock (FILELOCK),
// commits and releases it: a shared table takes no unlocked write.
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "tables/dbserver.h"

class QAction;
class QTabWidget;
class SUPPLIERBROWSETAB;
class SUPPLIERTAB;

// The supplier orders of SUPPLIER.CDX, by number, as CLIENTREINDEX makes
// them.
enum SupplierOrder {
    SupplierOrderLastName = 1,
    SupplierOrderCompany = 2,
    SupplierOrderCustomerNumber = 3,
    SupplierOrderZip = 4,
    SupplierOrderStateCity = 5,
    SupplierOrderLastPurchase = 6,
};

// The order the window opens in for a kept [SUPPLIERS] "Sort Order" text:
// its number when it is 1 to 6, else 1.
int supplierOpeningOrder(const QString &kept);

// The name Get Info gives the order whose key is `key`: the label of the
// first of LNAME, COMPANY, ZIP, STATE, PURCHASE, EMAIL in it, else the key.
QString supplierSortName(const QString &key);

class SUPPLIERWIN : public QMainWindow
{
    Q_OBJECT
  public:
    // Sets the window up over `suppliers` (taken over). `fileText` stands in
    // front of " is not a valid supplier file." when the table is no
    // supplier table. When the set-up fails the window has said so and
    // opened() is false: the caller deletes it.
    SUPPLIERWIN(QWidget *owner, const QString &fileText, DBSERVER *suppliers);
    ~SUPPLIERWIN() override;

    bool opened() const { return opened_; }

    bool LCOLUMNSAVE = false;
    bool LSPLITSCREEN = false;
    // The order applied at the opening; 1 after a reindex.
    int NSUPPLIERORDER = 1;
    DBSERVER *OSUPPLIER() const { return suppliers_; }

    // The grid reads the table again from its current record.
    void refreshGrid();

  public slots:
    void HB_SUPPLIERS();
    // Exit (F12), the toolbar's Close and the close box.
    void CLOSE();
    void EDITDELETE();
    void TOOLSDELETE();
    void REINDEX();
    void VIEWALL();
    void VIEWMARKED();
    void FLAGALL();
    void UNFLAGALL();
    void SUPPLIERAPPEND();
    void VIEWGETINFO();
    void GETEXCEL();
    void ONLINEMANUAL();
    void TOOLSDUPLICATE();
    void FILEIMPORT();
    void VIEWSORT();
    void SUPPLIERFIND();
    void GOTOP();
    void GOBOTTOM();
    void FILEPRINTERSETUP();
    void SUPPRINTREC();
    void SUPLIST();
    void SUP_A5160();
    void SUPENV();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    bool open(const QString &fileText);
    void finish();
    void buildMenu();
    void buildToolBar();
    void setFlags(bool flag);
    void runPrint(const char *className, const char *name);
    void ownerCommand(const char *operation, const char *name);

    QPointer<DBSERVER> suppliers_;
    QTabWidget *tabs_ = nullptr;
    SUPPLIERBROWSETAB *browse_ = nullptr;
    SUPPLIERTAB *detail_ = nullptr;
    QList<QAction *> commands_;
    bool opened_ = false;
    bool closed_ = false;
};

// Registers the supplier window, its sort dialog and the window's pages'
// classes in the window registry.
void registerSupplierWindows();
