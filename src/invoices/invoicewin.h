#pragma once
// The invoice window "INVOICEWIN": the back office's window over the
// invoices on account of INVOICES.DBF (DOCTYPE 1; quotes and layaways share
// the table and stay hidden). A frame with three pages, Browse, Detail and
// Payment, over one table object, the one the main window opened shared and
// handed over (the window closes it when it closes): every page and command
// works on its current record, order and view.
//
// Views: all invoices (at opening, View > All Invoices, after Reindex),
// the flagged invoices, the invoices with a balance. A shared table is
// never packed here: Reindex rebuilds INVOICES.CDX, and deleted invoices
// stay in the file (hidden) until the rebuild at shutdown packs it.
//
// Each refund, void, deletion and payment ends with one sync of the tables
// it wrote, as a sale's save does.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "controls/tablegrid.h"
#include "tables/dbserver.h"

class DETAILTAB;
class GridModel;
class PAYTAB;
class QAction;
class QTabWidget;
class QTableView;

// One column of the Browse page: field name (lower case), width, caption.
using InvoiceColumn = controls::GridColumn;
// The 11 default columns, flag first.
const QList<InvoiceColumn> &defaultInvoiceColumns();
// The columns of a kept layout: as kept when there are exactly 11, else
// the default list.
QList<InvoiceColumn> invoiceColumns(const QList<QStringList> &kept);

// The sort order the window opens in: [INVOICES] "Sort Order" read as a
// number; anything outside 1 to 5 gives 1.
int invoiceStartOrder(const QString &setting);

// The stamps Refund and Void put in front of an invoice's text.
QString invoiceRefundStamp(double paid, double balance, const QDate &today);
QString invoiceVoidStamp(double balance, const QDate &today);

// The audit entry's text of a deleted invoice (after the entry's head).
QString invoiceDeletionText(double number, const QString &firstName, const QString &lastName);

class INVOICEBROWSETAB : public QWidget
{
    Q_OBJECT
  public:
    INVOICEBROWSETAB(QWidget *owner, DBSERVER *invoices);

    QTableView *Browser() const { return grid_; }
    GridModel *model() const { return model_; }
    // Reads the rows again and shows the table's current record.
    void refresh();

  private:
    void follow();

    QPointer<DBSERVER> invoices_;
    QTableView *grid_ = nullptr;
    GridModel *model_ = nullptr;
    QList<InvoiceColumn> columns_;
    bool following_ = false;
};

class INVOICEWIN : public QMainWindow
{
    Q_OBJECT
  public:
    // Opens the window over `invoices` (taken over). When the table is no
    // invoice table the window says so and opened() is false: the caller
    // deletes it.
    INVOICEWIN(QWidget *owner, DBSERVER *invoices);
    ~INVOICEWIN() override;

    bool opened() const { return opened_; }
    DBSERVER *OINVOICE() const { return invoices_; }
    int NINVOICEORDER = 1;
    bool LCALCPENALTY = false;
    // The menu item of a menu id.
    QAction *menuItem(int id) const;
    void refreshGrid();
    // Sets the plain invoice view; false when the table refused the filter.
    bool setInvoiceView();
    // Writes the invoice table through to the disk.
    void syncInvoices();

  public slots:
    void CLOSEBUTTON();
    void VIEWALL();
    void VIEWMARKED();
    void VIEWNONZERO();
    void TOOLSMARKALL();
    void TOOLSUNMARK();
    // Rebuilds INVOICES.CDX under the file lock and shows all invoices in
    // order 1; false when the lock was not obtained.
    bool TOOLSREINDEX();
    void VIEWGETINFO();
    void GETHELP();
    void GETEXCEL();
    void ONLINEMANUAL();
    void EDITDELETE();
    void TOOLSDELETE();
    void INVOICEFIND();
    void VIEWSORT();
    void GOTOP();
    void GOBOTTOM();
    void INVOICEHEADER();
    void INVOICEREFUNDBUTTON();
    void INVOICEVOIDBUTTON();
    void PRINTBUTTON();
    void GETLATECHARGES();
    // The print-outs (invoiceprints.cpp): the current invoice and the
    // flagged ones as full-page invoices, account statements, and the
    // receivables by invoice and by client, all built by REPORTS.
    void PRINTONEINVOICE();
    void PRINTMARKEDINVOICES();
    void INVOICESTATEMENTS();
    void PRINTRECEIVABLES();
    void PRINTCLIENTDUE();
    // Builds the statement of the current invoice's account when `kind`
    // holds "statement", the receivables by invoice when it holds
    // "receivables", by client when it holds "byclient".
    void REPORTS(const QString &kind);

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    bool open();
    void CLOSE();
    void buildMenu();
    void buildToolBar();
    void markAll(bool flag);
    bool setView(const QString &expression);
    // The balance a refund or void leaves and the stamp it puts in front of
    // the invoice's text.
    struct Stamped {
        double balance = 0;
        QString stamp;
    };
    // Under the current invoice's lock, with the invoice read again, writes
    // the balance and the stamp `stamp` works out from it (nothing when it
    // gives none).
    bool writeBalanceAndNotes(const std::function<std::optional<Stamped>()> &stamp);

    QPointer<DBSERVER> invoices_;
    QTabWidget *tabs_ = nullptr;
    INVOICEBROWSETAB *browse_ = nullptr;
    DETAILTAB *detail_ = nullptr;
    PAYTAB *pay_ = nullptr;
    QList<QAction *> commands_;
    bool opened_ = false;
    bool closed_ = false;
};
