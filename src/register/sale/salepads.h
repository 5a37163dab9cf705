#pragma once
// The register's credits pad "POSCREDITMENU", its receipt output pad
// "POSPRINTEROUTPUT", the gift-certificate dialog "GIFTCERTWIN" and the
// product-notes dialog "POSPRODUCTNOTES", in the window registry.
//
// The two pads are strips of eight large touch buttons without a title bar,
// laid over the lower-left corner of the register window. Each word button
// leaves its word in DialogText and closes the pad; Back (and closing the
// pad any other way) leaves DialogText as it is; Help opens its topic and
// the pad stays open. The register's CREDITMENU and POSOUTPUT carry out the
// word. The credits pad's words: "Credit / Coupon", "Item Return", "Gift
// Cert", "Bottle", "Trade In", "GCBALANCE" (that button is off while no card
// path is on). The output pad's words: "Invoices", "40 Column", "20 Column",
// "None", "Invoice Header"; its Printer Select chooses the receipt printer
// itself and leaves the printer's name in DialogText.
//
// The gift-certificate dialog leaves the credit's values in the item-entry
// values: OK with a value of 0.01 or more gives LineQtyText "1",
// LinePriceText the value with two decimals and LineDescription
// "GIFT CERTIFICATE " + the serial number ("REDEEM" without one); Cancel, or
// OK with a smaller value, gives LineQtyText "0.00" and the other two empty.
// Closing it any other way leaves the values as the caller set them.
//
// The product-notes dialog, opened with RegisterItemArgs on the register's
// inventory standing on the item, shows the item's NOTES memo trimmed of
// blanks; Save by a user of access level 3 or 4 writes the text, trimmed,
// under the record lock (10 seconds); below that level Save only closes.
#include <QDialog>
#include <QString>

class INVENTORYSERVER;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class POSCREDITMENU : public QDialog
{
    Q_OBJECT
  public:
    explicit POSCREDITMENU(QWidget *owner);

    QPushButton *giftCardButton_ = nullptr;

  public slots:
    // Places the pad on the owner's lower-left corner; the gift-card button
    // works only with a card path on.
    void POSTINIT();
    void HB_POSCREDITMENU();
    void COUPON();
    void ITEMRETURN();
    void GIFTCERT();
    void BOTTLERET();
    void TRADEIN();
    void GCBALANCEBUTTON();
    void EXITBUTTON();

  private:
    void choose(const QString &word);
};

class POSPRINTEROUTPUT : public QDialog
{
    Q_OBJECT
  public:
    explicit POSPRINTEROUTPUT(QWidget *owner);

  public slots:
    void POSTINIT();
    void HB_POSPRINTEROUTPUT();
    void INVOICEOUTPUT();
    void FORTYCOL();
    void TWENTYCOL();
    void NONE();
    void HEADER();
    // The printer chooser "CHOOSEPRINTER" on [POS] "POSPrinterPort"; a new
    // choice is stored there and becomes ReceiptPrinterPort. The pad then
    // closes with the printer's name (empty after Cancel) in DialogText.
    void SELECTPRINTER();
    void EXITBUTTON();

  private:
    void choose(const QString &word);
};

class GIFTCERTWIN : public QDialog
{
    Q_OBJECT
  public:
    explicit GIFTCERTWIN(QWidget *owner);

    QLineEdit *GIFTCERTNUM = nullptr;
    QLineEdit *GIFTCERTVALUE = nullptr;
    QPushButton *okButton_ = nullptr;

  public slots:
    // OK off, the value "0.00", the focus in the serial number.
    void POSTINIT();
    // After the cashier's first change to either field OK works.
    void EDITCHANGE();
    void OKBUTTON();
    void CANCELBUTTON();
    void HB_GIFTCERT();
};

class POSPRODUCTNOTES : public QDialog
{
    Q_OBJECT
  public:
    POSPRODUCTNOTES(QWidget *owner, INVENTORYSERVER *inventory);

    QPlainTextEdit *SLENOTES = nullptr;

  public slots:
    void POSTINIT();
    void NOTESOKBUTTON();
    void NOTESCANCELBUTTON();
    void HB_NOTES();

  private:
    INVENTORYSERVER *inventory_ = nullptr;
};

// The four windows in the window registry; the register's own registration
// calls it.
void registerSalePads();
