#pragma once
// The POS history window POSEXITTOTALS: a station's drawer-totals table in a
// grid, one row per drawer period, the open period last. Its File menu
// unflags every row, deletes one row or the whole history, opens the table
// in the spreadsheet program and prints the cash-flow ("EXIT.RPT") and tax
// ("EXITTAX.RPT") reports of the flagged rows.
//
// Every delete is written to the audit log, and Delete Line and Delete All
// hold the whole table's lock while they delete, so that a sale the
// register saves meanwhile waits and is never posted into a period half
// deleted.
//
// EXITLOGPRINT and the date-range flagging are shared with the register's
// own Tax Report and Cash Flow Report commands.
#include <QDate>
#include <QMainWindow>
#include <memory>

#include "reports/preports.h"

class DBBROWSER;
class DBSERVER;
class QAction;

// The default 26 columns: field, width in pixels, caption.
struct DrawerHistoryColumn {
    QString field;
    int width = 0;
    QString caption;
};
QList<DrawerHistoryColumn> drawerHistoryDefaultColumns();

// Prints the flagged rows of the drawer-totals table: the tax report for a
// mode holding "TAXES", else the cash-flow report with the tender names as
// its variables "pay1" to "pay8". The constructor does the whole print-out;
// the table is kept in OSERVER.
class EXITLOGPRINT : public MYPRINTER
{
  public:
    EXITLOGPRINT(QWidget *owner, DBSERVER &totals, const QString &mode);
};

// Asks for a date range over `owner` and flags the rows whose SALES_DATE
// lies in it (every other row unflagged, a row whose lock is refused kept
// as it was); false, with nothing flagged, when the range was cancelled or
// reversed (a reversed range is told).
bool flagDrawerPeriods(QWidget *owner, DBSERVER &totals);

class POSEXITTOTALS : public QMainWindow
{
    Q_OBJECT
  public:
    // Takes the table over: it is closed when the window closes.
    POSEXITTOTALS(QWidget *owner, DBSERVER *table);
    ~POSEXITTOTALS() override;

    DBSERVER *OEXITTOTALS = nullptr;
    DBBROWSER *ODCBBROWSER1 = nullptr;
    bool LCOLUMNSAVE = false;

  public slots:
    void UNMARKALL();
    void DELETELINE();
    void LOGCLEAR();
    void GETEXCEL();
    void LOGPRINTMARKED();
    void LOGPRINTDATES();
    void LOGPRINTTAXES();
    void PRINTTAXLOG();
    void LOGEXIT();
    void HB_EXITTOTALS();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildMenu();
    void buildColumns();
    void refresh();
    std::unique_ptr<DBSERVER> table_;
    QList<DrawerHistoryColumn> layout_;
};
