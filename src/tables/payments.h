#pragma once
// What a payment on account (or on a layaway) writes besides the document
// itself: the lines appended to the document's NOTES, the station's
// sales-log record of the payment and the update of the station's open
// drawer (the last record of its drawer-totals table). The register's
// payment dialog, the invoice window's payment page and the register's
// refund of a document share them.
//
// Note lines are 84 columns like the sale lines above them, each introduced
// by CR LF; amounts are printed without sign, 12 wide with two decimals.
#include <QDate>
#include <QString>
#include <optional>

#include "tables/dbserver.h"

class QWidget;

// The two note lines a payment appends to a document: the paid line
// (date text, " PAID ", the method in capitals and trimmed, right-aligned
// in 41 columns ending at column 71 for a single document or 72 for a
// share of a distributed payment, then the amount in columns 73-84) and
// the balance line: "LAYAWAY OWING " for a layaway (DOCTYPE 3), or
// "BALANCE DUE   ", then the balance, in columns 59-84; a credit (-0.01 or
// less) as "CREDIT AMT " in columns 62-72 and the credit.
QString PaymentNote(const QDate &date, const QString &method, double amount, double balance,
                    int documentKind, bool distributed);

// Whether the current document of `t` is past paying, as read now: a
// completed layaway (DOCTYPE 4) gets "LAYAWAY SALE COMPLETE", a document
// deleted meanwhile (by another station) "NO PAYMENT RECORDED"; true then,
// and nothing is to be posted on it.
bool documentClosedForPayment(const DBSERVER &t);

// Spreads a payment of `amount` over the documents of `t` at `documents`
// (record numbers, in paying order) until it is used up: each takes what it
// owes (BALANCE plus PENALTY), its BALANCE and PENALTY falling to what stays
// owing and 0, LASTAMT and LASTPAID its share and the date, and its NOTES
// gaining the distributed PaymentNote, all under its record lock (10 s). A
// document whose lock is refused is said so ("FILE ERROR") and passed over;
// so is one that, as read under its lock, owes nothing (BALANCE 0 or less),
// was completed (a layaway, DOCTYPE 4) or deleted meanwhile; `skipSettled`
// passes over one that owes nothing before locking it too. What is left
// after the last document stays as a credit in the BALANCE of the last one
// that took a share; its LASTAMT and its last note keep the share it took,
// the note with the balance as stored.
// The table's notices are held meanwhile; it is left on the last document
// visited.
void spreadPayment(QWidget *owner, DBSERVER &t, const QList<quint32> &documents, double amount,
                   const QDate &date, const QString &method, bool skipSettled);

// The invoice window's note of a payment on the one invoice shown: the
// paid line right-aligned in 43 columns ending at column 71; for a balance
// above -0.01 on an invoice a "  LATE CHARGE " line when this payment
// added one, then "  BALANCE DUE " and the balance; for a layaway the
// "LAYAWAY OWING " line and for a credit the "CREDIT AMT " line as in
// PaymentNote.
QString invoicePagePaymentNote(const QDate &date, const QString &method, double amount,
                               double lateCharge, double balance, int documentKind);

// The client as a payment carries it to its log record: the display name
// (the trimmed company, or the trimmed first and last names) padded to 30,
// then the customer number padded to 30.
QString paymentClientText(const QString &company, const QString &firstName, const QString &lastName,
                          const QString &customerNumber);

// A payment as its log record and its drawer posting see it.
struct PaymentPosting {
    QDate date;                // the payment date
    QString method;            // the method name as chosen
    double amount = 0;         // the whole payment
    double documentNumber = 0; // INV_NO of the document paid; 0 for a distribution
    bool layaway = false;      // a payment on a layaway, or shared over layaways
    bool distributed = false;  // shared out over several documents
    QString client;            // paymentClientText
};

// The sales-log record of a payment, field by field: SALEDATE, SALESTIME
// (hours and minutes now), STAFF (CurrentStaff), INVNO (LocationCode, "-"
// and the document number), PROD ("PAYMENT ON INVOICE #", "PAYMENT ON
// LAYAWAY #" and the number, or "PAYMENT ON MULTIPLE INVOICES"), QTY 1,
// PRICE and TOTAL the amount, MOP the method in capitals, SALESTATUS
// "PAYMENT", CLIENT and CUSTNO from the client text. Every other field
// stays blank.
DBSERVER::FieldValues PaymentLogRecord(const PaymentPosting &payment);

// Which account column a drawer posting changes.
enum class DrawerSlotMatch {
    // The register: a layaway payment adds to R_LAYAWAY, any other lowers
    // R_ACCOUNT.
    Register,
    // The invoice window: R_ACCOUNT is always the account column.
    InvoiceWindow,
};

// The drawer column of the payment slot a method feeds: the first of
// slots 1 to 8 of TenderSlotNames whose name occurs in the method, both
// taken without their trailing blanks (a blank slot name matches nothing);
// empty when none does.
QString paymentSlotColumn(const QString &method);

// Applies a payment to the current record of a drawer-totals table (locked
// by the caller): SALES_DATE the payment date, SALES_TIME the time now,
// the method's slot column up by the amount, and the account column (see
// DrawerSlotMatch). Nothing else changes; nothing is committed.
void DrawerPaymentPosting(DBSERVER &totals, const PaymentPosting &payment, DrawerSlotMatch match);

// Appends the payment's log record to the sales log `file` (opened shared,
// the file locked 15 seconds, the record appended holding its values, 10
// seconds). False when the table could not be opened, locked or appended
// to: nothing was written.
bool appendPaymentLogRecord(QWidget *owner, const QString &file, const PaymentPosting &payment);

// Posts a payment to the open drawer of the drawer-totals table `file`: an
// empty table first gets a record (10 seconds), the last record is locked
// (10 seconds), posted, committed and unlocked. False when the table could
// not be opened or the record not locked: the totals are unchanged.
bool postDrawerPayment(QWidget *owner, const QString &file, const PaymentPosting &payment,
                       DrawerSlotMatch match);

// The amount of a payment as typed into a payment box: a leading "." gets
// a "0" in front (".5" is 0.50); nothing when the text does not start with
// a digit (a blank, a minus sign or a letter) or the amount is not above 0.
std::optional<double> typedPaymentAmount(const QString &text);
