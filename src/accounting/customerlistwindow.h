#pragma once
// The accounting link window ("CUSTOMERLISTWINDOW", caption "QB UPDATE"),
// modeless and owned by the main window. On opening it sets the link's
// program-wide values (company file, application code and name) and its
// edition country ([POS] "QBVersion"), and tests the connection with a host
// query: "SUCCESS" with the product and version, or a stop box saying no
// connection is available; it stays open either way. Its buttons run the
// transfers, each in its own conversation, and show the last request sent
// and the last response received (VIEWXMLDIALOG). Closing empties both.
#include "controls/dialogresource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class CUSTOMERLISTWINDOW : public QWidget
{
    Q_OBJECT
  public:
    explicit CUSTOMERLISTWINDOW(QWidget *owner = nullptr);

    void POSTINIT();
    // "Connected to " + product + " Version " + major version, or "ERROR".
    QString GETQBVER();

    Q_INVOKABLE void VIEWREQUESTBUTTON();
    Q_INVOKABLE void VIEWRESPONSEBUTTON();
    // Every client to the accounting package as a new customer; false when
    // a request failed or the user stopped the run.
    Q_INVOKABLE bool PUTCLIENTS();
    // Every open invoice on account to the accounting package, then the
    // payments made on the accepted ones; the number accepted (0 also when
    // the user cancelled or no conversation opened).
    Q_INVOKABLE int PUTINVOICES();
    // One received payment per row (invoice number, customer, transaction
    // id, amount, date), in order; the rows not posted.
    QList<QStringList> INVOICEPAYMENT(const QList<QStringList> &payments);
    // Clients, items and invoices in one run; no command starts it.
    void UPDATEINVOICES();
    // Every item to the accounting package as a new inventory part; then
    // the items it already had are brought up to date there.
    Q_INVOKABLE void PUTINVENTORY();
    // Every supplier to the accounting package as a new vendor; false when
    // a request failed or the user stopped the run.
    Q_INVOKABLE bool PUTSUPPLIERS();
    // The package's quantities on hand set to the store's; no button runs it.
    void ADJUSTINVENTORY();
    Q_INVOKABLE void UPDATEREVENUE();
    Q_INVOKABLE void GETSUPPLIERS();
    Q_INVOKABLE void GETINVENTORY();
    Q_INVOKABLE void GETCUSTOMERSBUTTON();
    Q_INVOKABLE void HB_QBUPDATE();
    Q_INVOKABLE void CLOSEBUTTON();
    void CLOSE();

    QString CLASTXMLREQUEST;
    QString CLASTXMLRESPONSE;
    QString CQBCOUNTRY;
    QString CFIRSTNAMEVALUE;
    QString CLASTNAMEVALUE;

  protected:
    void closeEvent(QCloseEvent *event) override;
};

// The sales-tax code a customer is sent with, by the edition's country and
// the client's two exemptions; empty: none is sent.
QString customerTaxCode(const QString &country, bool exempt1, bool exempt2);

// The viewer of one request or response text, modal over its owner.
void QBVIEWREQUEST(QWidget *owner, const QString &text);
void QBVIEWRESPONSE(QWidget *owner, const QString &text);
