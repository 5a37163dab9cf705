#pragma once
// Suspend and recall of sales. A cashier parks the sale on the register
// screen (POS::POSSUSPEND, pos.h), serves other customers and later brings it
// back (POS::GETSALESRECALL) through the recall strip "POSSALESRECALL". A
// parked sale is no document: it is a snapshot of the screen (the lines, the
// client, the ship-to text, the staff name and the subtotal discount) kept in
// the station's own table DataFolder + "suspend." + StationCode (layout
// SUSPEND, one record per parked sale) until it is recalled or deleted.
//
// The snapshot, the SALE memo, is seven segments joined by "|": sale date,
// document number, customer number (empty without a client), staff caption,
// client box, ship-to box, and the line list. The first six are trimmed and
// hold no "|" (the client and ship-to boxes refuse one as it is typed); the
// last is the line list exactly as it stands, so the lines come back with
// their columns untouched. DISCOUNT holds the subtotal discount's percentage
// whenever the discount button shows one.
//
// The recall strip lies over the register's lowest row of buttons. Opening
// it packs the table and puts the first parked sale on the register screen;
// Previous and Next put the others there, OK keeps the one shown (and
// removes it from the table), Delete removes it, Cancel leaves DialogText
// "Reset" so that the register clears its screen. With nothing parked it
// says so and gives no window (isClosed()).
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class DBSERVER;
class POS;

// The station's suspended-sales table file.
QString suspendedSalesFile();
// The snapshot's segments as the recall reads them: the first six trimmed,
// the seventh (the lines) as stored; fewer when the text holds fewer.
QStringList suspendedSaleSegments(const QString &text);
// The DISCOUNT field's text for the discount button's caption: the
// percentage's digits and point, or empty when the caption shows none.
QString suspendedDiscount(const QString &caption);

class POSSALESRECALL : public QDialog
{
    Q_OBJECT
  public:
    // Built from the resource "POSSALESRECALL" on the register `owner`; runs
    // POSTINIT.
    explicit POSSALESRECALL(POS *owner);
    ~POSSALESRECALL() override;

    // True when the strip closed as it opened (nothing parked, or the table
    // could not be opened).
    bool isClosed() const { return closed_; }
    DBSERVER *OSERVER() const { return table_.get(); }

  public slots:
    // Places the strip, opens the table exclusively, packs it and shows the
    // first parked sale.
    void POSTINIT();
    void POSRECALL();
    void NEXTRECALL();
    void PREVRECALL();
    void DELETERECALL();
    void CLEARRECALL();
    void OKBUTTON();
    void EXITBUTTON();
    void HB_SALESRECALL();

  public:
    // Escape and the close box are Cancel.
    void reject() override;

  private:
    void closeTable();
    POS *pos_ = nullptr;
    std::unique_ptr<DBSERVER> table_;
    bool closed_ = false;
};
