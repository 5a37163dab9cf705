#pragma once
// The clients table CLIENTS.DBF (layout CLIENT) as the client window, its
// pages, the find-client picker and the register read and write it: one
// description class per field (CLIENTSERVER_FNAME ... CLIENTSERVER_NOTES),
// which edit controls bind to apart from the table too, and one reader and
// writer per field.
//
// The ten client orders are selected by number everywhere (the tags are
// made in this order by CLIENTREINDEX): 1 last name, 2 company, 3 customer
// number, 4 postal code, 5 state then city, 6 last purchase newest first,
// 7 e-mail, 8 work phone, 9 client type, 10 account number.
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "tables/recordfields.h"

#define CLIENT_DECLARE_SPEC(name, type, width, decimals) RECORD_FIELD_SPEC(CLIENTSERVER, name)
LAYOUT_CLIENT_FIELDS(CLIENT_DECLARE_SPEC)
#undef CLIENT_DECLARE_SPEC

// The client orders by number, as CLIENTREINDEX makes them.
enum ClientOrder {
    ClientOrderLastName = 1,
    ClientOrderCompany,
    ClientOrderCustomerNumber,
    ClientOrderZip,
    ClientOrderStateCity,
    ClientOrderLastPurchase,
    ClientOrderEmail,
    ClientOrderWorkPhone,
    ClientOrderClientType,
    ClientOrderAccount,
};

class CLIENTSERVER : public DBSERVER
{
    Q_OBJECT
  public:
    // Opens `file` (a full path, a folder ending in a separator, or a bare
    // file name completed with the current folder) shared and writable
    // unless told otherwise; without one "clients.dbf" in the current
    // folder. CLIENTS.CDX (and a CLIENT2.CDX) beside the table is attached
    // when it is there, and order 1 selected; the first record is current.
    // A table that cannot be opened leaves the object unopened with its
    // status set; nothing is created, built or shown.
    explicit CLIENTSERVER(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                          std::optional<bool> readOnly = std::nullopt, const QString &driver = {});

    // The 41 fields in the layout's order, except that EMAIL stands 19th
    // (after PR). The description of CUSTNO is 10 long; the stored field
    // is 11 wide and is read and written whole.
    QList<FIELDSPEC> FIELDDESC() const override;
    QList<INDEXENTRY> INDEXLIST() const override; // CLIENTS and CLIENT2

    // Fields of the current record. The writers neither lock nor commit
    // and return whether the value was stored.
#define CLIENT_DECLARE_ACCESSORS(name, type, width, decimals) RECORD_ACCESSORS(name, type)
    LAYOUT_CLIENT_FIELDS(CLIENT_DECLARE_ACCESSORS)
#undef CLIENT_DECLARE_ACCESSORS
};

// A new account number (ACCOUNTNUM) that no client of `clients`' file holds
// yet: a number drawn that one already has is drawn again, so two clients
// never share their documents. The server itself is not moved. `draw`
// makes the candidates (ACCOUNTNUM unless told otherwise).
QString newClientAccountNumber(const DBSERVER &clients, const std::function<QString()> &draw = {});

// New account numbers for a run of clients added together: the file is
// looked into through one second object kept for the run, and a number
// drawn by this object is not drawn again, even before the record it went
// to is committed. Otherwise as newClientAccountNumber.
class ClientAccountNumbers
{
  public:
    explicit ClientAccountNumbers(const DBSERVER &clients, std::function<QString()> draw = {});
    QString next();

  private:
    bool held(const QString &number);
    DBSERVER others_;
    bool indexed_ = false;
    std::function<QString()> draw_;
    QDate today_; // the day the numbers are drawn for, read once for the run
    QSet<QString> drawn_;
};
