#pragma once
// The ship-to dialog "POSSHIPTO" (" SHIPPING ADDRESS") over the register's
// clients table standing on the client of the sale: the client's SHIPTO
// memo in one box of at most 300 characters. Save stores the box, trimmed,
// in SHIPTO under the record's lock and closes; Cancel closes; Find copies
// another client's name, phone and address into the box without moving the
// register's client; Print Label stores the box and prints the shipping
// label with it, and stays open.
#include <QDialog>

class DBSERVER;
class POS;
class QPlainTextEdit;

class POSSHIPTO : public QDialog
{
    Q_OBJECT
  public:
    POSSHIPTO(POS *owner, DBSERVER *clients);

    DBSERVER *OSERVER = nullptr;
    QPlainTextEdit *SLESHIPTO = nullptr;

  public slots:
    void POSTINIT();
    void SHIPTOOKBUTTON();
    void SHIPTOCANCELBUTTON();
    void CLIENTLIST();
    void SHIPLABEL();
    void HB_SHIPTO();

  private:
    void store();
    POS *pos_ = nullptr;
};

// The ship-to text of the current record of a clients table, as Find
// copies it: the name with the work phone (else the mobile), the company
// and address lines there are, the city line and the country; "SAME" when
// that text, trimmed, has 10 characters or fewer.
QString shipToFromClient(const DBSERVER &clients);
