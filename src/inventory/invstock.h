#pragma once
// The inventory window's stock entry dialogs, opened by class name over the
// window's inventory table (which they never close):
//
//   "MANUALSHIPMENT"  books stock received item by item (ShipmentWindowArgs:
//                     the table and a code to start with): on hand, last
//                     shipment, last and average cost, regular price, flag;
//                     a code not in the inventory can be added through the
//                     new-item dialog. Each entry adds a line to the trail.
//   "MANUALADJUST"    replaces the on-hand count of items one by one
//                     (TableWindowArgs), by code or stepping through the
//                     inventory in stock-code order (Auto Step).
//   "PCADJUST"        raises or lowers the prices of the flagged items by a
//                     percentage or an amount (TableWindowArgs).
//
// Each change is made under the item's record lock; a refused lock leaves the
// item as it was. The trails live only in the dialog unless printed.
#include <QDialog>
#include <QString>

class DBSERVER;
class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The entry dialogs' common ground: Enter moves on as Tab does (except on a
// push button), entry fields select their text on entry, and the trail shows
// its last 15 lines.
class StockEntryDialog : public QDialog
{
    Q_OBJECT
  public:
    StockEntryDialog(QWidget *owner, DBSERVER *inventory, const QString &resource,
                     const QString &className);

    DBSERVER *OINVENTORY = nullptr;
    QString STEXT;
    QLineEdit *edit(const char *name) const;
    QCheckBox *check(const char *name) const;
    QPlainTextEdit *MLEAUDITTRAIL() const;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Shows STEXT in the trail, scrolled so that its last 15 lines show.
    void showTrail();
    // Opens the find dialog; the chosen stock code, or an empty text.
    QString findCode();
    void helpButton(const char *name, const QString &topic);
};

class MANUALSHIPMENT : public StockEntryDialog
{
    Q_OBJECT
  public:
    MANUALSHIPMENT(QWidget *owner, DBSERVER *inventory, const QString &code = QString());

    bool LMARKS_ON = false;
    double NTOTALCOST = 0;

    Q_INVOKABLE void OKBUTTON();
    Q_INVOKABLE void FINDBUTTON();
    Q_INVOKABLE void PRINTBUTTON();
    Q_INVOKABLE void QUITBUTTON();
    Q_INVOKABLE void NEWITEMBUTTON();
    void NEWITEMBUTTON(const QString &code, double quantity, double cost, double price);

  private:
    void clearEntries();
};

class MANUALADJUST : public StockEntryDialog
{
    Q_OBJECT
  public:
    MANUALADJUST(QWidget *owner, DBSERVER *inventory);

    bool LMARKS_ON = false;
    bool LAUTO = false;

    Q_INVOKABLE void OKBUTTON();
    Q_INVOKABLE void FINDBUTTON();
    Q_INVOKABLE void AUTOBUTTON();
    Q_INVOKABLE void PRINTBUTTON();
    Q_INVOKABLE void QUITBUTTON();
    void SETFIELDS();

  private:
    void nextItem();
};

class PCADJUST : public QDialog
{
    Q_OBJECT
  public:
    PCADJUST(QWidget *owner, DBSERVER *inventory);

    DBSERVER *OINVENTORY = nullptr;
    QRadioButton *radio(const char *name) const;
    QCheckBox *check(const char *name) const;
    QLineEdit *SLEPERCENT() const;

    // The change of one price level: `percent` is the change value of a
    // percentage (already divided by 100 and rounded), else the amount added.
    static double adjustedPrice(double price, double change, bool percent, bool firstLevel);

    void BUTTONCLICK(QWidget *clicked);
    Q_INVOKABLE void OKBUTTON();
    Q_INVOKABLE void CANCELBUTTON();
};

// Registers "MANUALSHIPMENT", "MANUALADJUST" and "PCADJUST".
void registerStockEntryDialogs();
