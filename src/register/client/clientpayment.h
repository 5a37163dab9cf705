#pragma once
// The payment on a document at the register, "POSPAYMENT": the modal dialog
// the client documents window opens from its Payment button over its
// document table, standing on the selected document. Amount (the document's
// balance and late charge), method (SaleTender), date (today) and the
// distribute switch, which spreads the payment over the listed documents in
// list order.
//
// OK posts the payment to the document or documents (balance, late charge,
// last payment, the payment note written under the same lock as the
// balance), then appends the payment's record to the station's sales log
// and posts it to the station's open drawer; it ends with one sync of the
// tables it wrote. A payment on a layaway (one, or shared over a list of
// layaways) is totalled in R_LAYAWAY and raises DialogFlag; any other lowers
// R_ACCOUNT. DialogAmount, the listed documents' total, goes down by each
// payment posted.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include "tables/dbserver.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// What the documents window hands the dialog: its document table (on the
// selected document), the caption ("PAYMENT ON INVOICE", "PAYMENT ON
// LAYAWAY" or empty) and the listed documents' record numbers in list
// order.
struct DocumentPaymentArgs {
    DBSERVER *invoices = nullptr;
    QString caption;
    QList<quint32> listed;
};

class POSPAYMENT : public QDialog
{
    Q_OBJECT
  public:
    POSPAYMENT(QWidget *owner, const DocumentPaymentArgs &args);

  public slots:
    void OKBUTTON();
    void CANCELBUTTON();
    void POSDISTRIBUTEPAYMENT();
    void HB_POSINVOICEPAYMENT();

  private:
    void POSTINIT();
    // Pays the selected document; false when its lock was given up or, as
    // read under the lock, it takes no payment any more (closedElsewhere_).
    bool paySingle(double amount, const QDate &date, const QString &method);
    // Shares the payment over the listed documents; false when none is listed.
    bool distribute(double amount, const QDate &date, const QString &method);

    QPointer<DBSERVER> OINVOICE;
    QList<quint32> listed_;
    QLineEdit *amount_ = nullptr;
    QComboBox *method_ = nullptr;
    QLineEdit *date_ = nullptr;
    QCheckBox *distribute_ = nullptr;
    bool closedElsewhere_ = false;
};

// Registers "POSPAYMENT" (arguments DocumentPaymentArgs).
void registerClientPaymentWindow();
