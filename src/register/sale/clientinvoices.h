#pragma once
// A client's invoices in the accounting package, at the register
// ("CLIENTINVOICES", modal over the register). It lists the invoices of the
// client on the register's screen (those with a balance owing, or all of
// them), shows the lines of the highlighted one, and posts a payment on it
// to the accounting package as a received payment applied to that invoice.
// A posted payment is kept only as one "PAYMENT" row of the station's sales
// log: never in the drawer totals, the client's history or the sale.
//
// Each row keeps its invoice's number, transaction id and balance, so the
// lines shown and the payment made are always those of the highlighted
// row's invoice, even when several invoices share a number.
#include <QDialog>
#include <QString>

class DBSERVER;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeWidget;

class CLIENTINVOICES : public QDialog
{
    Q_OBJECT
  public:
    CLIENTINVOICES(QWidget *owner, DBSERVER *clients);

    void POSTINIT();
    Q_INVOKABLE void SHOWINVOICEBUTTON();
    void LISTBOXSELECT(int row);
    Q_INVOKABLE void SHOWINVOICELINEITEMBUTTON();
    Q_INVOKABLE void PAYMENTBUTTON();
    Q_INVOKABLE void SHOWALLBUTTON();
    Q_INVOKABLE void VIEWREQUESTBUTTON();
    Q_INVOKABLE void VIEWRESPONSEBUTTON();
    Q_INVOKABLE void HB_QBPAYMENT();
    Q_INVOKABLE void CLOSEBUTTON();
    void CLOSE();
    int exec() override;

    // The highlighted row's invoice number, the typed amount, the method.
    QString INVOICELISTBOX() const;
    QString SLEPAYMENT() const;
    QString TOTALSMOPCOMBOBOX() const;

    QComboBox *methodBox() const { return methods_; }

    DBSERVER *OCLIENT = nullptr;
    bool LALLINVOICES = false;
    QString CCUSTOMERID;
    QString CINVOICENBRVALUE;
    QString CINVOICEDATEVALUE;
    QString CDUEDATEVALUE;
    QString CSUBTOTALVALUE;
    QString CTAXVALUE;
    QString CBALANCEVALUE;
    QString CTXNIDVALUE;
    QString CLASTXMLREQUEST;
    QString CLASTXMLRESPONSE;

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    // The station's sales-log row of a payment on `invoice` (its number).
    bool logPayment(const QString &invoice, const QString &amount, const QString &method);
    QListWidget *list_ = nullptr;
    QTreeWidget *lines_ = nullptr;
    QLineEdit *amount_ = nullptr;
    QComboBox *methods_ = nullptr;
    bool closed_ = false;
};

// One row of the invoice list: the number padded to 18, the invoice date,
// 10 blanks, the due date, 10 blanks, the subtotal, tax, total and balance
// each padded to 15, and the transaction id.
QString clientInvoiceRow(const QString &number, const QString &date, const QString &due,
                         const QString &subtotal, const QString &tax, const QString &balance,
                         const QString &txnId);
