#pragma once
// Supplier bills from a purchase order.
//
// `BILLPAYMENT` is the purchase-order window's QuickBooks command, opened by
// the window as "BILLPAYMENT" (PurchaseOrderBillArgs): with a company file
// set and the requirements accepted, it walks the order's lines supplier by
// supplier (the order's supplier tag), raises a units-per-case below 1 to 1
// under the line's lock, stamps each line with its cost (ORDERCOST) and its
// units (RECVD), and totals each supplier. These stamps stay, whatever
// follows. The order comes back in its first order on the record it stood
// on. With something payable and the totals confirmed, it shows one bill
// dialog per supplier, one after the other.
//
// `QB_PO_BILL` ("QB_PO_BILL", caption "QB Supplier Payment") is one bill:
// vendor, order number, amount and due date (30 days from today), all
// editable. OK with every field filled sends it (`PAYSUPPLIER`) in a
// conversation of its own and closes, whatever the answer; the amount goes
// as typed. A due date that is no date goes as today. The request display
// switch, off in every new dialog, shows the request and the response after
// sending. Nothing records that a bill was sent.
#include <QDialog>
#include <QString>
#include <QStringList>

class DATESLE;
class QComboBox;
class QLineEdit;
struct PurchaseOrderBillArgs;

// The bill dialog's arguments: the supplier row {vendor name, order number,
// total} and the names the vendor box offers.
struct SupplierBillArgs {
    QStringList row;
    QStringList suppliers;
};

class QB_PO_BILL : public QDialog
{
    Q_OBJECT
  public:
    QB_PO_BILL(QWidget *owner, const SupplierBillArgs &args);

    void POSTINIT();
    Q_INVOKABLE void OKBUTTON();
    Q_INVOKABLE void CANCELBUTTON();
    Q_INVOKABLE void HB_QB_PAY_SUPPLIER();
    Q_INVOKABLE void VIEWXMLBUTTON();
    // Sends the bill; true when the accounting package accepted it.
    bool PAYSUPPLIER(const QString &vendor, const QString &amount, const QString &poNumber,
                     const QString &dueDate);

    bool LTROUBLESHOOT = false;
    QString CLASTXMLREQUEST;
    QString CLASTXMLRESPONSE;

  private:
    SupplierBillArgs args_;
    QComboBox *vendor_ = nullptr;
    QLineEdit *poNumber_ = nullptr;
    QLineEdit *amount_ = nullptr;
    DATESLE *dueDate_ = nullptr;
};

// The purchase-order window's QuickBooks command (see above).
void BILLPAYMENT(QWidget *owner, const PurchaseOrderBillArgs &args);
