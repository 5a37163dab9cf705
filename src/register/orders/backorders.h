#pragma once
// The customer-orders window BACKORDERS ("CUSTOMER ORDERS"): the back orders
// the register recorded, on two pages: Browse (BOBROWSETAB), a grid of every
// order in client-name order, and Detail (BOORDERTAB), one order with the
// buttons that step through the orders, delete one and fill it into the
// register's sale. Its menu prints the log, rebuilds the index, deletes the
// flagged orders and resets the grid's columns.
//
// The window works on the register's own back-order table and inventory
// objects (never closed here) and sends its fills to the register that
// opened it (CallingRegister). It closes when that register closes: its
// tables and its sale are the register's. Values typed on the Detail page
// or in the grid are written under the order's record lock (RECLOCK, 10 s).
//
// A fill puts the order's item on the register's sale (at 0.00 when it was
// paid), makes the order's client (the one whose trimmed customer number is
// the order's) the sale's client and binds the window to that client until
// it closes. The tables change only when the register took the line: the
// item's BACKORD goes down by the quantity sold and the order goes, or, for
// a partial fill, keeps the unsold rest.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "controls/recordpage.h"

class DBBROWSER;
class DBSERVER;
class INVENTORYSERVER;
class POS;
class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class BACKORDERS;

// The register whose back orders the open window fills; the customer number
// whose orders are being filled (empty until a fill found its client); the
// text of the last fill handed to the register.
extern QPointer<POS> CallingRegister;
extern QString BackOrderClientNo;
extern QString BackOrderFillText;

// The text of a fill: the stock code as stored (16 characters), the
// quantity and the unit price right-aligned in 10 characters with two
// decimals, then the invoice number without leading blanks.
QString backOrderFillText(const QString &plu, double quantity, double unitPrice,
                          const QString &invoice);

// The back-order log's title, four lines joined by CR LF.
QString backOrderLogTitle(const QString &locationCode);
// A client block's heading line and one order's line of the log.
QString backOrderLogHeading(const QString &name, const QString &company, const QString &phone,
                            const QString &custNo);
QString backOrderLogLine(const QString &date, const QString &soldBy, double invoice,
                         const QString &plu, const QString &prod, double qty, double unitPrice,
                         bool paid);

// The arguments of "BACKORDERS": the register's back-order table and
// inventory, and the register itself.
struct BackOrderWindowArgs {
    DBSERVER *backOrders = nullptr;
    INVENTORYSERVER *inventory = nullptr;
};

class BOBROWSETAB : public QWidget
{
    Q_OBJECT
  public:
    BOBROWSETAB(BACKORDERS *owner, DBSERVER *table);
    ~BOBROWSETAB() override;
    DBBROWSER *BROWSER() const { return grid_; }

  private:
    void showOrder(DBSERVER *table);

    DBBROWSER *grid_ = nullptr;
    QList<std::pair<QString, QLineEdit *>> formEdits_;
};

class BOORDERTAB : public QWidget
{
    Q_OBJECT
  public:
    BOORDERTAB(BACKORDERS *owner, DBSERVER *table);

    QPushButton *OCCUPBUTTON() const { return up_; }
    QPushButton *OCCDOWNBUTTON() const { return down_; }
    // The edit or check box bound to a field ("ODC" + field); the page's
    // fields are read and written by name through it and the binding, one
    // way for all of them rather than a pair of routines per field.
    QWidget *control(const QString &field) const;
    // Shows the current order in every control.
    void refreshControls();

  public slots:
    void UPBUTTON();
    void DOWNBUTTON();
    void DELETEBUTTON();
    void SHIPBUTTON();
    void HB_BODETAIL();

  private:
    void write(const QString &field, const QVariant &value);

    BACKORDERS *window_;
    QPointer<DBSERVER> table_;
    QPushButton *up_ = nullptr;
    QPushButton *down_ = nullptr;
    QStringList fields_;
    controls::ShownRecord shown_; // the order the page shows
    bool showing_ = false;
};

class BACKORDERS : public QMainWindow
{
    Q_OBJECT
  public:
    BACKORDERS(QWidget *owner, int id, DBSERVER *backOrders, INVENTORYSERVER *inventory);
    ~BACKORDERS() override;

    // False when the table could not be opened (the window has said so).
    bool opened() const { return opened_; }

    QTabWidget *ODCORDERTABCONTROL = nullptr;
    BOBROWSETAB *OTPBOBROWSETAB = nullptr;
    BOORDERTAB *OTPBOORDERTAB = nullptr;
    DBSERVER *OSERVER = nullptr;
    bool LCOLUMNSAVE = false;
    INVENTORYSERVER *OINVENTORY = nullptr;

  public slots:
    void POSTINIT(DBSERVER *backOrders, INVENTORYSERVER *inventory);
    void SHIPBUTTON();
    void BO_PRINTLOG();
    void BO_REINDEX();
    void BOFLAGDELETE();
    void RESETCOLUMNS();
    void HB_ORDERS();
    void DELETEBUTTON();

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildMenu();
    // The register's client table stands on the order's client; false when
    // the fill stops here.
    bool findClient(const QString &custNo);
    DBSERVER *own_ = nullptr;
    bool opened_ = false;
    bool closing_ = false;
};

// Registers "BACKORDERS".
void registerBackOrderWindows();
