#pragma once
// The item-detail dialog "POSITEMDETAIL" ("ITEM DETAIL", "RETURNED ITEM"
// for a return): the cashier settles one stock item before it goes on the
// sale: quantity, price (four price levels, the sale price, quantity price
// breaks), a line discount in percent and the two taxes. It also opens the
// item's product notes and weighs the item on the station's scale.
//
// The register (POS::POSDETAILDIALOG) opens it by name with the register's
// inventory standing on the item and the item-entry mode ("PURCHASE",
// "RETURN", ... or "PURCHASE,1.43" for a quantity from a random-weight
// barcode). It reads and leaves the item-entry values of
// common/registervalues.h: after Accept DialogText holds the accepted
// quantity and LinePriceText, LineDiscountText, LineDescription,
// LineStockCode, LineOnHandText, LineTax1, LineTax2 and PriceLevel the
// line's values; after any other close DialogText is left as it was (the
// register then adds no line). Every close leaves LineQtyText "0.00".
//
// Product Info opens the product-notes dialog "POSPRODUCTNOTES" by name
// with RegisterItemArgs over the same inventory (while there is none, the
// cashier is told it is not available).
//
// Get Weight opens the scale's port (ScalePort, line preset and commands
// from ScaleSettings), sends the weigh command and reads the answer; the
// weight becomes the quantity and the item is accepted. Zero Scale sends
// the zero command. Each press opens and closes the port again.
#include <QDialog>
#include <QIcon>
#include <QString>
#include <QStringList>

class INVENTORYSERVER;
class POS;
class QLabel;
class QLineEdit;
class QPushButton;

// The two faces of the tax buttons: the tax is on, the tax is off.
class OK_CHK : public QIcon
{
  public:
    OK_CHK();
};
class CANCEL_EX : public QIcon
{
  public:
    CANCEL_EX();
};

class POSITEMDETAIL : public QDialog
{
    Q_OBJECT
  public:
    // Built from the resource "POSITEMDETAIL" on the register window
    // `owner`, over the inventory standing on the item; then opened as the
    // mode says (POSTINIT).
    POSITEMDETAIL(QWidget *owner, INVENTORYSERVER *inventory, const QString &mode);

    QLineEdit *POSDETAILQTY = nullptr;
    QLineEdit *POSDETAILPRICE = nullptr;
    QLineEdit *POSDETAILDISCOUNT = nullptr;
    QLineEdit *POSDETAILITEM = nullptr;
    QLineEdit *POSDETAILPLU = nullptr;
    QLineEdit *POSDETAILONHAND = nullptr;
    QPushButton *PRICE1BUTTON = nullptr; // the control PRICE1PUSHBUTTON
    QPushButton *TAX1BUTTON = nullptr;   // TAX1ICONBUTTON
    QPushButton *TAX2BUTTON = nullptr;   // TAX2ICONBUTTON
    QLabel *TAX1LABEL = nullptr;
    QLabel *TAX2LABEL = nullptr;

    // The price-break price for a quantity (0 when no break applies); a
    // break that applies sets PriceLevel. The last of the three breaks that
    // the quantity reaches wins.
    static double GETPRICEBREAKS(INVENTORYSERVER &inventory, double quantity);

  public slots:
    void PRICE1PUSHBUTTON();
    void TAX1ICONBUTTON();
    void TAX2ICONBUTTON();
    void PAD_QTY();
    void PAD_PRICE();
    void PAD_DISCOUNT();
    void POSDETAILINFOBUTON();
    void POSDETAILOKBUTTON();
    void POSDETAILCANCELBUTTON();
    void GETWEIGHT();
    void ZEROSCALE();
    // The quantity-change rule: a new quantity brings its price break, or
    // the price of the level in use.
    void EDITCHANGE();
    // The price field and the level button's caption for PriceLevel.
    void SETBUTTONS();
    // Every close: the serial pick and the pending quantity are spent.
    void CLOSE();

  private:
    void POSTINIT(const QString &mode);
    // Opens the scale's port; false after the cashier was told why not.
    bool openScale(class SERIAL &port, QString &portName);
    void selectQuantity();
    void showTaxButtons();
    // The field takes the pad's number, when it is above 0.
    bool fromPad(QLineEdit *field, const QString &creator);

    POS *pos_ = nullptr;
    INVENTORYSERVER *inventory_ = nullptr;
    QString mode_;
    QStringList slots_;
};
