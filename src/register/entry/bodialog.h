#pragma once
// The customer-order dialog "BODIALOG", opened by the item entry for an item
// sold beyond its stock: the cashier splits the quantity asked into a
// quantity sold now and a quantity put on order for the client, charged now
// or when shipped; or ignores the shortage (everything sells now); or
// cancels the item. It only sets the item-entry values: LineQtyText (the
// quantity sold now), BackOrderQtyText ("0.00" for none) and BackOrderPrice
// (the unit price charged now, 0.00 when charged when shipped); the item
// entry builds the lines from them.
//
// Its menu (register/entry/custordermenu.h), which shows no entries, gives the
// buttons the keys F2 (ignore), F12 (cancel) and Alt+F1 (help); Enter is OK. Closing it
// otherwise (Escape) leaves the values as the item entry set them, which
// amounts to ignoring the shortage.
#include <QDialog>
#include <QString>

class QLineEdit;
class QRadioButton;
struct BackOrderArgs;

class BODIALOG : public QDialog
{
    Q_OBJECT
  public:
    BODIALOG(QWidget *owner, const BackOrderArgs &args);

    double NREQUIRED = 0; // the quantity asked
    QLineEdit *BOREQUIRED = nullptr;
    QLineEdit *BOONHAND = nullptr;
    QLineEdit *BOSHIPNOW = nullptr;
    QLineEdit *BOQTY = nullptr;
    QRadioButton *NOWRADIOBUTTON = nullptr;
    QRadioButton *LATERRADIOBUTTON = nullptr;

  public slots:
    void BOOKBUTTON();
    void BOIGNOREBUTTON();
    void BOCANCELITEM();
    void HB_BACKORDERS();
};
