#pragma once
// POS_FASTKEYS, the FastKeys sales window: a page of 25 touch keys (the top
// page, or the category page behind a category key), a QTY key and its own
// list of the lines rung up so far. It does not touch the sale: BACK and PAY
// hand the list to the register in DialogText (DialogNumber 0 after BACK, 1
// after PAY), Cancel and every other way of closing leave both as the
// caller left them. Built from the dialog resource "POS_FastKeys", opened
// modally by the register through the window registry ("POS_FASTKEYS"); its
// Setup key opens the programming window "SETUPFASTKEY".
//
// It works on the station's KeyArray, which it loads from the fast-key table
// the first time it opens in a run. A key without a fixed price asks for it
// on the number pad; the owner's POLEDISPLAY, when it has one, shows each
// key on the customer display.
#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class POS_FASTKEYS : public QDialog
{
    Q_OBJECT
  public:
    explicit POS_FASTKEYS(QWidget *owner = nullptr);

    bool LCATPAGE = false; // a category page is shown
    int NSTART = 1;        // the row of KeyArray on key 1 of the page
    double NQTY = 1;       // quantity of the next key pressed

    // Key j (1-25) of the page.
    QPushButton *key(int j) const { return keys_.value(j - 1); }
    QPushButton *OCCQTYKEY1 = nullptr;
    QPushButton *OCCSETUPBUTTON = nullptr;
    QPushButton *OCCHB_FASTKEYS = nullptr;
    QPushButton *OCCCANCELBUTTON = nullptr;
    QPushButton *OCCDELETEBUTTON = nullptr;
    QPushButton *OCCEXITBUTTON = nullptr;
    QPushButton *OCCTOTALBUTTON = nullptr;
    QPlainTextEdit *ODCMLEITEMLIST = nullptr;

    // The item list's text: one FastKeyLine per key pressed, each followed
    // by CR LF.
    QString MLEITEMLIST() const { return itemList_; }
    QString MLEITEMLIST(const QString &value);

  public slots:
    void FASTKEY1() { USERPRESSED(NSTART + 0); }
    void FASTKEY2() { USERPRESSED(NSTART + 1); }
    void FASTKEY3() { USERPRESSED(NSTART + 2); }
    void FASTKEY4() { USERPRESSED(NSTART + 3); }
    void FASTKEY5() { USERPRESSED(NSTART + 4); }
    void FASTKEY6() { USERPRESSED(NSTART + 5); }
    void FASTKEY7() { USERPRESSED(NSTART + 6); }
    void FASTKEY8() { USERPRESSED(NSTART + 7); }
    void FASTKEY9() { USERPRESSED(NSTART + 8); }
    void FASTKEY10() { USERPRESSED(NSTART + 9); }
    void FASTKEY11() { USERPRESSED(NSTART + 10); }
    void FASTKEY12() { USERPRESSED(NSTART + 11); }
    void FASTKEY13() { USERPRESSED(NSTART + 12); }
    void FASTKEY14() { USERPRESSED(NSTART + 13); }
    void FASTKEY15() { USERPRESSED(NSTART + 14); }
    void FASTKEY16() { USERPRESSED(NSTART + 15); }
    void FASTKEY17() { USERPRESSED(NSTART + 16); }
    void FASTKEY18() { USERPRESSED(NSTART + 17); }
    void FASTKEY19() { USERPRESSED(NSTART + 18); }
    void FASTKEY20() { USERPRESSED(NSTART + 19); }
    void FASTKEY21() { USERPRESSED(NSTART + 20); }
    void FASTKEY22() { USERPRESSED(NSTART + 21); }
    void FASTKEY23() { USERPRESSED(NSTART + 22); }
    void FASTKEY24() { USERPRESSED(NSTART + 23); }
    void FASTKEY25() { USERPRESSED(NSTART + 24); }

    // A key of row `row` of KeyArray: opens its category page, or adds its
    // line (asking for the price when it has none).
    void USERPRESSED(int row);
    // Shows the keys of the current page.
    void CREATEKEYS();
    void QTYKEY1();
    void DELETEBUTTON();
    void EXITBUTTON();
    void TOTALBUTTON();
    void CANCELBUTTON();
    void SETUPBUTTON();
    void HB_FASTKEYS();
    void BUTTONSOFF();
    void BUTTONSON();

  private:
    void buildControls();
    void showTopPage();
    void quantityOne();
    void poleDisplay(const QString &text);

    QList<QPushButton *> keys_;
    QList<QLabel *> headings_;
    QString itemList_;
};

// Registers the fast-key windows (the sales window and the two programming
// windows) in the window registry.
void registerFastKeyWindows();
