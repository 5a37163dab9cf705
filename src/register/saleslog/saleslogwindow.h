#pragma once
// The itemized sales-log window ITEMSALESLOG: one station's sales log in a
// data grid, one row per logged line (records without a staff name left
// out), with the commands that work on the log: voiding a past transaction,
// deleting lines with their audit entries, clearing the flags and printing
// the log. It shows the station's own log when the register opens it (the
// register's command ITEM_SALES_LOG), or a sales-log copy received from
// another location (opened by the main window by its class name, with the
// received file's name in DialogText), without the void.
#include <QDate>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class DBBROWSER;
class DBSERVER;
class POS;
class QAction;

// The default columns of the window: field, width in pixels, caption.
struct SalesLogColumn {
    QString field;
    int width = 0;
    QString caption;
};
QList<SalesLogColumn> salesLogDefaultColumns();

class ITEMSALESLOG : public QMainWindow
{
    Q_OBJECT
  public:
    // `table` is the attached table (the register's own log table object
    // when the register opens the window; never closed here), `pos` the
    // register that opened it. Without a register the window opens the
    // received copy named in DialogText.
    explicit ITEMSALESLOG(QWidget *owner, int id = 0, DBSERVER *table = nullptr,
                          POS *pos = nullptr);
    ~ITEMSALESLOG() override;

    // False when the log could not be opened (the window has said so).
    bool opened() const { return OSALESLOG != nullptr; }
    QAction *command(int id) const;

    QString SLOCATIONCODE;
    QString SLOCATIONSTATION;
    bool LCOLUMNSAVE = false;

  public slots:
    void VOIDSALE();
    void DELETELINE();
    void DELETEFLAGGED();
    void DELETEOLD();
    void LOGCLEAR();
    void UNMARKALL();
    // The six sales reports over the window's log, each opened by its
    // builder's name (the X report with the received copy's codes); a report
    // not available yet says so.
    void XREPORTVIEW();
    void DEPTREPORTVIEW();
    void SUPPLIERREPORTVIEW();
    void CUSTREPORTVIEW();
    void CLERKREPORTVIEW();
    void REGIONREPORTVIEW();
    void LOGPRINTMARKED();
    void LOGPRINTALL();
    void LOGPRINTDATES();
    void REPRINT();
    void GETEXCEL();
    void LOGEXIT();
    void HB_SALESLOG();
    void RESETBROWSERSIZE();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    // The owner of the window's date dialogs: the window's own owner, the
    // main window (the window itself when it has none).
    QWidget *dialogOwner();
    void buildMenu();
    bool openLog();
    void buildColumns();
    void applyWidths();
    // Walks every line of the view in view order; each line `qualifies`
    // says yes to is locked (time-out in seconds) and handed to `change`.
    void lineWalk(double timeout, const std::function<bool(DBSERVER &)> &qualifies,
                  const std::function<void(DBSERVER &)> &change);
    // Sets every line's flag to what `marked` says of it (a busy line keeps
    // its flag); the current record is kept.
    void markForPrint(const std::function<bool(DBSERVER &)> &marked);
    // Prints the log's flagged lines with the form SALESLOG.RPT.
    void printLog();
    // Runs the report of that builder name over the log (the menu's caption
    // names it to the user).
    void runReport(const QString &builder, const QString &caption, bool xReport);

    std::unique_ptr<DBSERVER> OSALESLOG;
    DBSERVER *attached_ = nullptr;
    // The register that opened the window, which takes the void's stock
    // reversal: the window holds it itself (empty once that register has
    // closed) and leaves the program-wide CallingRegister to the customer
    // orders. The grid reads and writes the log's fields (SALESTATUS,
    // SUPPLIER, the flag) itself; the window keeps no accessors for them.
    QPointer<POS> register_;
    DBBROWSER *ODCBBROWSER1 = nullptr;
    QList<QAction *> commands_;
    QList<SalesLogColumn> layout_;
};

// Registers ITEMSALESLOG (the received copy, opened without arguments) and
// the register's command ITEM_SALES_LOG (opened with the register as owner).
void registerSalesLogWindows();
