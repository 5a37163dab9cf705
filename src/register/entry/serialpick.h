#pragma once
// The serial-number picker "SERIALPIK": the units of a serialized item (its
// SERNO memo "|number,date sold,date received|...", "IN STOCK" as the date
// sold of a unit in stock) that can take part in the line being added, from
// which the cashier selects one or types a number. For a sale it lists the
// units in stock, for a return the units already sold. The register's
// POS::GETSERIALNO (pos.h) opens it by name with RegisterItemArgs on its
// inventory standing on the item (mode "RETURN" for a return).
//
// OK hands back the number typed (trimmed, in capitals), else the selected
// row's number, in DialogText, and DialogNumber the row's place in the list
// when a row was taken; Cancel, Escape and the close box leave DialogText
// empty. A number is not sold twice in one sale: a unit already on the sale
// the same way (sold, or returned) is not listed, and a typed number already
// on it is refused with a message and the picker stays open. One unit sold
// on two lines would take two units off the stock while the memo marks one
// unit sold.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QTreeWidget;

// The units of the memo's segments to list: for a return those sold, else
// those in stock; only segments of exactly three items count, and numbers
// in `taken` (capitals) are left out.
QList<QStringList> serialUnits(const QStringList &segments, bool forReturn,
                               const QStringList &taken = {});
// The serial numbers (trimmed, capitals) the sale's lines already carry for
// the item `stockCode`, on its sold lines or, `returned`, its returned ones.
QStringList serialsOnSale(const QStringList &saleRows, const QString &stockCode, bool returned);

class SERIALPIK : public QDialog
{
    Q_OBJECT
  public:
    // Built from the resource "SERIALPIK" on the register `owner` over the
    // memo's segments; `taken` are the numbers already on the sale; runs
    // POSTINIT.
    SERIALPIK(QWidget *owner, const QStringList &segments, bool forReturn,
              const QStringList &taken = {});

    QTreeWidget *ODCSERIALNUMBERLIST = nullptr;
    QLineEdit *ODCSLESERIALNO = nullptr;

  public slots:
    void POSTINIT();
    void SERIALOKBUTTON();
    void SERIALCANCELBUTTON();
    void HB_SERIALPIK();

  public:
    void reject() override;

  private:
    QStringList segments_;
    bool forReturn_ = false;
    QStringList taken_;
};
