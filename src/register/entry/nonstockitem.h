#pragma once
// The non-stock item dialog "POS_NSI" ("NEW OR UNKNOWN ITEM"): the cashier
// sells an item that is not in the inventory by typing its description,
// price and quantity and checking the sale's taxes that apply. Given a
// stock code as well, the item is first added to the inventory as a new
// record with the department, supplier and on-hand quantity of the
// dialog's lower half; a code another item has is refused and the dialog
// stays open.
//
// The register (POS::POSADDNSI, pos.h) opens it by name over its inventory
// and puts the item on the sale as a non-stock line from the item-entry
// values the dialog leaves (common/registervalues.h): LineDescription,
// LinePriceText, LineQtyText, LineTax1, LineTax2, LineStockCode (trimmed)
// and LineOnHandText. Cancel and Escape empty the description, and the
// close box leaves it as the register emptied it, so nothing goes on the
// sale.
#include <QDialog>
#include <QString>

class INVENTORYSERVER;
class QCheckBox;
class QCloseEvent;
class QLineEdit;
class QPushButton;

class POS_NSI : public QDialog
{
    Q_OBJECT
  public:
    // Built from the resource "POS_NSI" on the register window `owner`,
    // over the register's inventory (which stays the register's).
    POS_NSI(QWidget *owner, INVENTORYSERVER *inventory);

    QLineEdit *POS_NSI_ITEM = nullptr;
    QLineEdit *POS_NSI_PRICE = nullptr;
    QLineEdit *POS_NSI_QTY = nullptr;
    QCheckBox *NSI_TAX1CHECKBOX = nullptr;
    QCheckBox *NSI_TAX2CHECKBOX = nullptr;
    QLineEdit *POS_NSI_NEWCODE = nullptr;
    QLineEdit *POS_NSI_NEWDEPT = nullptr;
    QLineEdit *POS_NSI_NEWSUPPLIER = nullptr;
    QLineEdit *POS_NSI_NEWONHAND = nullptr;

  public slots:
    void POSTINIT();
    // OK is enabled while the description holds text.
    void EDITCHANGE();
    void POS_NSI_OKBUTTON();
    void POS_NSI_CANCELBUTTON();
    void HB_NSI();

  public:
    // Escape is Cancel.
    void reject() override;

  protected:
    // The close box only closes: it changes none of the item-entry values.
    void closeEvent(QCloseEvent *event) override;

  private:
    // Adds the item to the inventory under its stock code; false when the
    // code is taken (the cashier has been told).
    bool addToInventory();

    INVENTORYSERVER *OINVENTORY = nullptr;
    QPushButton *ok_ = nullptr;
    QString department_;
    QString supplier_;
    bool closeBox_ = false;
};
