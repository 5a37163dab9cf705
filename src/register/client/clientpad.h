#pragma once
// The register's client pad "POSCLIENTMENU" ("CLIENT MENU"): sixteen command
// buttons over the client of the sale. Each command button leaves its word
// in DialogText and closes the pad ("Find Client", "New Client", "Edit
// Client", "History", "Invoices", "Quotes", "Layaways", "QBInv", "Ship To",
// "Shipping Label", "Envelope", "Recurring", "AddrCopy", "Delete Client",
// "Email", "Clear Client"); Back closes it with no word and Help keeps it
// open. Without a client (an empty text or "CASH SALE" in any case) only
// Find, New, Back and Help are enabled. The register's CLIENTBUTTON runs the
// word once the pad has closed.
#include <QDialog>
#include <QString>
#include <QUrl>

class QLabel;

class POSCLIENTMENU : public QDialog
{
    Q_OBJECT
  public:
    // `client` is the client box's trimmed text.
    POSCLIENTMENU(QWidget *owner, const QString &client);

    QLabel *SHOWCLIENT = nullptr;

  public slots:
    void POSTINIT(const QString &client);
    void FINDCLIENT();
    void NEWCLIENT();
    void EDITCLIENT();
    void HISTORY();
    void INVOICES();
    void QUOTES();
    void LAYAWAYS();
    void QBINV();
    void SHIPTO();
    void SHIPLABEL();
    void ENVELOPE();
    void RECCHARGES();
    void ADDRCOPY();
    void DELETECLIENT();
    void SNDEMAIL();
    void CLEARCLIENT();
    void EXITBUTTON();
    void HB_POSCLIENTMENU();

  private:
    void choose(const QString &word);
};

// The mailto address of an e-mail address, the address encoded whole as its
// path, so that no "?" or "&" in it adds a header or an attachment.
QUrl mailtoAddress(const QString &address);
