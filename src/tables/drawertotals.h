#pragma once
// A station's drawer totals (layout EXITOT, data folder + "TOTAL" + station
// code + ".DBF"): one record per drawer period, the last record being the
// open drawer to which every posting goes. Here: the record class EXITOT,
// the binding of the payment slots to their columns, and the totals of
// several stations added up into one list for the accounting link.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "tables/recordfields.h"

// Payment slots 1 to 8 of TenderSlotNames own the columns R_CASH, R_VISA,
// R_MC, R_AMEX, R_DISCOVER, R_STORECD, R_OC and R_CHEQUE in that order, slot
// 9 ("On Account") R_ACCOUNT: the column goes with the slot's position, not
// with the method's name (with the default names slot 3 "Amex" feeds R_MC
// and slot 4 "Mastercard" R_AMEX). Any other slot has no column ("").
QString drawerSlotColumn(int slot);
// The slot a payment method's takings go to: the first of slots 1 to 9 of
// TenderSlotNames whose name, trimmed, occurs in the trimmed method (both in
// capitals when `ignoreCase`); 0 when none does. A blank slot name and a
// free slot emptied to "Empty" match nothing.
int drawerSlotOf(const QString &method, bool ignoreCase);

// One description class per field, EXITOT_ + field name, equal to the stored
// field.
#define EXITOT_DECLARE_SPEC(name, type, width, decimals) RECORD_FIELD_SPEC(EXITOT, name)
LAYOUT_EXITOT_FIELDS(EXITOT_DECLARE_SPEC)
#undef EXITOT_DECLARE_SPEC

class EXITOT : public DBSERVER
{
    Q_OBJECT
  public:
    // Opens a drawer-totals table in record order on its first record:
    // `file` (drive, folder and name may each be missing; the name defaults
    // to "TOTAL001.DBF") or, without one, "TOTAL001.DBF" in the current
    // folder. Shared unless `shared` says otherwise, whatever the program's
    // default. A file that cannot be opened leaves the object unopened with
    // the status set; no message is shown.
    explicit EXITOT(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                    std::optional<bool> readOnly = std::nullopt, const QString &driver = {});

    QList<FIELDSPEC> FIELDDESC() const override;  // the 29 fields, new each call
    QList<INDEXENTRY> INDEXLIST() const override; // none

    // Fields of the current record. The writers neither lock, commit nor
    // validate and return whether the value was stored.
#define EXITOT_DECLARE_ACCESSORS(name, type, width, decimals) RECORD_ACCESSORS(name, type)
    LAYOUT_EXITOT_FIELDS(EXITOT_DECLARE_ACCESSORS)
#undef EXITOT_DECLARE_ACCESSORS
};

// One row of the combined totals: its label and the sum of its column.
struct CombinedTotal {
    QString label;
    double amount = 0;
};

// Adds up every record of every drawer-totals table given (layout EXITOT)
// into 22 rows in a fixed order: the tender slots 1 to 8, "On Account ",
// "Layaway    ", "Customer Credits", the add-on charge, the two sale taxes,
// "Cash Pay Out", "Cash Pay In", "Total", "Cost Of Goods Sold",
// "Non Taxable Sales", "Customer Count", "Bottle Return" and "Average Sale".
// Names of tenders, the charge and the taxes are in proper case with their
// blanks kept. The caller holds the tables open (for itself, so that no
// register writes to them in between); each is read from its first record
// and left open where it ends, unchanged. An unopened table adds nothing.
QList<CombinedTotal> COMBINETOTALS(const QList<DBSERVER *> &tables);
