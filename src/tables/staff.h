#pragma once
// The staff shift table STAFF.DBF in the program folder (layout STAFF): one
// record per shift of a user, with its clock-in and clock-out date and time,
// the hours between them and the sales and commission credited to it. The
// record class STAFF is how the register, its time clock and the sales staff
// window open it; each caller adds the index file staff.cdx itself (its one
// order is the user name, so one user's shifts stand together in the order
// they were added).
#include <QList>
#include <QString>
#include <optional>

#include "tables/recordfields.h"

// One field description per field (STAFF_ + field name), for the grid
// columns and edit fields bound to the table: the layout's type, width and
// decimals with the table's own captions ("Usernam", "From Date", ...,
// "Commissionsn", "Hours") and pictures (USERNAM "!!!!!!!!!!!!!!!", which
// makes every typed letter a capital; HOURS "99999.99", the most it holds).
#define STAFF_DECLARE_SPEC(name, type, width, decimals) RECORD_FIELD_SPEC(STAFF, name)
LAYOUT_STAFF_FIELDS(STAFF_DECLARE_SPEC)
#undef STAFF_DECLARE_SPEC

// The description of the field named `field` (any case); an empty one for a
// name the table does not have. A description's help topic (its class name,
// "STAFF_COMMISSIONSN" for COMMISSION) is not kept: the program's help opens
// by window, never by field, so nothing would read it.
FIELDSPEC staffFieldSpec(const QString &field);

class STAFF : public DBSERVER
{
    Q_OBJECT
  public:
    // Opens a staff table in record order on its first record, no index
    // open: `file` (drive, folder and name may each be missing; the name
    // defaults to "STAFF.DBF") or, without one, "STAFF.DBF" in the current
    // folder. Shared unless `shared` says otherwise or the program's default
    // is exclusive. A table that cannot be opened leaves the object unopened
    // with the status set; no message is shown.
    explicit STAFF(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                   std::optional<bool> readOnly = std::nullopt, const QString &driver = {});

    QList<FIELDSPEC> FIELDDESC() const override;  // the eight fields in file order
    QList<INDEXENTRY> INDEXLIST() const override; // none: callers add staff.cdx

    // Fields of the current record. The writers neither lock nor commit and
    // return whether the value was stored.
#define STAFF_DECLARE_ACCESSORS(name, type, width, decimals) RECORD_ACCESSORS(name, type)
    LAYOUT_STAFF_FIELDS(STAFF_DECLARE_ACCESSORS)
#undef STAFF_DECLARE_ACCESSORS
};
