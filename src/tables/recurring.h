#pragma once
// A client's recurring charge: whether the client has one, whether it is
// billable on a day, and the advance of its billing fields when a sale that
// carries the charge is saved.
//
// The next billing date moves on from its own old value by the period
// (days, weeks or months of BILLEVERY); a monthly date whose day the target
// month lacks falls on that month's last day, so a charge set up on the 31st
// goes on being billed (not lost to an impossible date). A charge whose
// number of bills is reached becomes inactive with no next date.
#include <QDate>
#include <QString>

class DBSERVER;

struct RecurringBilling {
    double billsSent = 0; // BILLSSENT
    QDate lastBilled;     // LBILLED
    double billQty = 0;   // BILLQTY, 0 for no limit
    bool nowActive = false;
    QDate nextBill;
    double billEvery = 0;
    QString dmy; // "Days", "Weeks" or "Months"
};

// The billing fields of the client record `clients` stands on, and back.
RecurringBilling readBilling(const DBSERVER &clients);
void writeBilling(DBSERVER &clients, const RecurringBilling &billing);

// One more bill made on `saleDate`.
void advanceBilling(RecurringBilling &billing, const QDate &saleDate);

// The client record has a recurring charge (active, a next date, an item).
bool hasRecurringCharge(const DBSERVER &clients);
// ... and it is due on `today`.
bool billableOn(const DBSERVER &clients, const QDate &today);
