#pragma once
// Posting a purchase order to the inventory's on-order quantities and
// receiving its shipment into stock, and the receiving options dialog
// "POSHIPMENT".
//
// Posting adds each line's units (ORDQTY times its case quantity, a case
// quantity below 1 counting as 1) to the item's ONORDER and takes them off
// its BACKORD, and stamps the line's WASREAD with RECVD preset to ORDQTY (in
// cases). Receiving turns each line's RECVD into units, adds them to the
// item's stock at a new average cost, merges the line's matrix into the
// item's and stamps SREAD.
//
// Each looks at every line it walks: lines already stamped are passed over
// while any line is unstamped; an order stamped throughout is done again only
// after the user agrees (a received line's RECVD is then already in units).
// A line whose item is busy (its lock refused) stays unstamped, with RECVD as
// it was, and is named in the closing message. Stock codes are sought in
// capitals.
#include <QDialog>

class QCheckBox;
class QLineEdit;

// The options dialog: its answer goes to DialogText, "N" and the four
// switches ("Y" or "N": flag received items, unflag all flagged items, add
// shipping costs, no back orders) followed by the cost text ("0.00" when
// empty); "X" after Cancel.
class POSHIPMENT : public QDialog
{
    Q_OBJECT
  public:
    explicit POSHIPMENT(QWidget *owner);

  public slots:
    void POSHIPMENTOKBUTTON();
    void POSHIPMENTCANCEL();
    void HB_POSHIPMENT();
};
