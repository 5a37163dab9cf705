#pragma once
// The Detail and Payment pages of the invoice window: record pages over the
// window's one invoice table object (controls/recordpage.h), so each control
// named after an invoice field shows and edits that field of the current
// invoice; a typed value is written under the record lock.
//
// DETAILTAB shows the invoice, its flag and its whole text (letters typed
// there become capitals); its Void Invoice, Refund and Print buttons run
// the window's commands. PAYTAB takes a payment on account on the invoice
// shown, or spreads one over the client's unpaid documents, oldest first in
// the window's order; it posts to the documents and to the station's open
// drawer (no sales-log record) and stays ready for the next payment.
#include <QDate>
#include <QString>

#include "controls/recordpage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class INVOICEWIN;

class DETAILTAB : public controls::RecordPage
{
    Q_OBJECT
  public:
    explicit DETAILTAB(INVOICEWIN *owner);

    RECORDPAGE_ACCESSOR(ACCTNO)
    RECORDPAGE_ACCESSOR(BALANCE)
    RECORDPAGE_ACCESSOR(COMPANY)
    RECORDPAGE_ACCESSOR(FNAME)
    RECORDPAGE_ACCESSOR(INV_DATE)
    RECORDPAGE_ACCESSOR(INV_NO)
    RECORDPAGE_ACCESSOR(LNAME)
    RECORDPAGE_ACCESSOR(NOTES)
    RECORDPAGE_ACCESSOR(PRTFLAG)
    RECORDPAGE_ACCESSOR(SALESPER)
    RECORDPAGE_ACCESSOR(TOTAL)

  public slots:
    void INVOICEVOIDBUTTON();
    void INVOICEREFUNDBUTTON();
    void PRINTBUTTON();
    void HB_INVOICETAB();
    // The ordinary handling; a completion notice (2) also commits the
    // pending changes of the current invoice.
    void NOTIFY(int code, const QVariant &description) override;

  private:
    INVOICEWIN *window_;
};

class PAYTAB : public controls::RecordPage
{
    Q_OBJECT
  public:
    explicit PAYTAB(INVOICEWIN *owner);

    RECORDPAGE_ACCESSOR(ACCTNO)
    RECORDPAGE_ACCESSOR(BALANCE)
    RECORDPAGE_ACCESSOR(BILLTO)
    RECORDPAGE_ACCESSOR(CBMOP)
    RECORDPAGE_ACCESSOR(COMPANY)
    RECORDPAGE_ACCESSOR(DISTRIBUTEPAYMENT)
    RECORDPAGE_ACCESSOR(FNAME)
    RECORDPAGE_ACCESSOR(LASTAMT)
    RECORDPAGE_ACCESSOR(LASTPAID)
    RECORDPAGE_ACCESSOR(LNAME)
    RECORDPAGE_ACCESSOR(PENALTY)
    RECORDPAGE_ACCESSOR(PRTFLAG)
    RECORDPAGE_ACCESSOR(SHIPTO)
    // The payment entry's controls, bound to no field.
    RECORDPAGE_ACCESSOR(SLEPAYMENTAMOUNT)
    RECORDPAGE_ACCESSOR(SLEPAYMENTDATE)

    // Date box today, method "Check".
    void POSTINIT();

  public slots:
    void OKBUTTON();
    void HB_PAYTAB();

  private:
    enum class SinglePayment { Posted, LockGivenUp, Closed };
    // Pays the invoice shown, as read under its lock; Closed when it takes
    // no payment any more (deleted meanwhile), the user told.
    SinglePayment paySingle(double amount, const QDate &date, const QString &method,
                            double lateCharge);
    // Spreads the payment; false when the client owes nothing.
    bool distribute(double amount, const QDate &date, const QString &method);

    INVOICEWIN *window_;
    QLineEdit *amount_ = nullptr;
    QComboBox *method_ = nullptr;
    QLineEdit *date_ = nullptr;
    QCheckBox *distribute_ = nullptr;
};
