#pragma once
// The cash pay-out "PAYOUTWIN" and pay-in "PAYINWIN": money taken out of or
// put into the drawer for something other than a sale, entered as a line of
// the sale in progress so that it is tendered, printed, logged and added to
// the drawer totals like any other line. Each dialog asks for a description
// (at most 30 characters), a price and a quantity; OK is enabled only while
// the description holds a non-blank character.
//
// The register's commands POS::PAYOUTDIALOG and POS::PAYINDIALOG (pos.h)
// open them by name. OK leaves the three field texts as they are in
// LineDescription, LinePriceText and LineQtyText (common/registervalues.h);
// Cancel, Escape and the close box leave LineQtyText "0.00", which tells the
// command to add nothing. The command then puts a "CP" line (negative total)
// or a "CI" line (positive total) on the sale through POS::ADDITEM.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class PAYOUTWIN : public QDialog
{
    Q_OBJECT
  public:
    // Built from the resource "PAYOUTWIN" on the register window `owner`.
    explicit PAYOUTWIN(QWidget *owner = nullptr);

    QLineEdit *POSCREDITITEM = nullptr;  // the description
    QLineEdit *POSCREDITPRICE = nullptr; // the price
    QLineEdit *POSCREDITQTY = nullptr;   // the quantity

  public slots:
    // Quantity "1", price "0.00", OK off, the focus in the description.
    void POSTINIT();
    // OK follows the description: on while it holds a non-blank character.
    void EDITCHANGE();
    void OKBUTTON();
    void CANCELBUTTON();
    void HB_CASHPAYOUT();

  public:
    // Escape and the close box are Cancel.
    void reject() override;

  protected:
    // The twin's construction: its resource, window name and help topic.
    PAYOUTWIN(QWidget *owner, const char *resource, const char *helpButton,
              const QString &helpTopic);

  private:
    QPushButton *ok_ = nullptr;
    QString helpTopic_;
};

class PAYINWIN : public PAYOUTWIN
{
    Q_OBJECT
  public:
    // Built from the resource "PAYINWIN" on the register window `owner`.
    explicit PAYINWIN(QWidget *owner = nullptr);

  public slots:
    void HB_CASHPAYIN();
};
