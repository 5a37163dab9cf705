#pragma once
// The store setup table SETUP.DBF in the program folder: one record per store
// location, keyed by the location code in LOC, holding the store's name and
// address, taxes, security and register switches, the reward-points terms,
// the late-charge terms, the cash rounding unit and the date order.
#include "tables/recordfields.h"

// One field description per field of the layout (LAYOUT_SETUP_FIELDS),
// SETUP_ + field name, for the table's field list and for edit controls
// bound to a field. Each is as layoutFieldSpec describes it, except that the
// cash discount's description is narrower (4.2) than its field in the table
// (6.2). Help goes by the windows' help topics, so a description carries no
// help context of its own.
#define SETUP_DECLARE_SPEC(name, type, width, decimals) RECORD_FIELD_SPEC(SETUP, name)
LAYOUT_SETUP_FIELDS(SETUP_DECLARE_SPEC)
#undef SETUP_DECLARE_SPEC

class SETUP : public DBSERVER
{
    Q_OBJECT
  public:
    // Opens the setup table: `file` (drive, folder and name may each be
    // missing; the name defaults to "SETUP.DBF") or, without one, SETUP.DBF
    // in the current folder (callers name the program folder's). Opened
    // shared unless `shared` says otherwise, whatever the exclusive default.
    // A table that cannot be opened leaves the object unopened with the
    // status set.
    explicit SETUP(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                   std::optional<bool> readOnly = std::nullopt, const QString &driver = {});

    QList<FIELDSPEC> FIELDDESC() const override;  // all 54 fields in layout order
    QList<INDEXENTRY> INDEXLIST() const override; // none: the table has no index

    // Moves to the location's record: the first record in file order whose
    // LOC, trimmed and in capitals, equals `code` trimmed and in capitals.
    // False, standing at the end of the table, when no record matches.
    bool FINDLOCATION(const QString &code);

    // Fields of the current record, one reader and one writer per field.
    // The writers neither lock nor commit (the caller's part) and return
    // whether the table stored the value.
#define SETUP_DECLARE_ACCESSORS(name, type, width, decimals) RECORD_ACCESSORS(name, type)
    LAYOUT_SETUP_FIELDS(SETUP_DECLARE_ACCESSORS)
#undef SETUP_DECLARE_ACCESSORS
};
