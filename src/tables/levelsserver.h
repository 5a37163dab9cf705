#pragma once
// A location's stock levels as it sends them to the other locations (layout
// LEVELS, "LEVELS." + the sender's location code): one record per item with
// its description, stock code, size, quantity on hand, first price, bin
// location, department and print flag. The file travels without an index;
// the stock levels viewer builds the one it needs.
#include <QList>
#include <QString>
#include <optional>

#include "tables/recordfields.h"

// One field description per field of the layout (LAYOUT_LEVELS_FIELDS, as
// layoutFieldSpec describes it), LEVELSSERVER_ + field name; the viewer's
// grid columns take them whatever file it shows. They carry no help context
// ("LevelsServer_PROD"): help opens by window topics here, never by field.
#define LEVELS_DECLARE_SPEC(name, type, width, decimals) RECORD_FIELD_SPEC(LEVELSSERVER, name)
LAYOUT_LEVELS_FIELDS(LEVELS_DECLARE_SPEC)
#undef LEVELS_DECLARE_SPEC

class LEVELSSERVER : public DBSERVER
{
    Q_OBJECT
  public:
    // Opens a stock-levels file shared (unless `shared` says otherwise) in
    // record-number order, on its first record: `file` (drive, folder and
    // name may each be missing; the name defaults to "levels.pos") or,
    // without one, "levels.pos" in the data folder as it is when the object
    // is created. A file that cannot be opened leaves the object unopened
    // with the status set; no message is shown.
    explicit LEVELSSERVER(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                          std::optional<bool> readOnly = std::nullopt, const QString &driver = {});

    QList<FIELDSPEC> FIELDDESC() const override;  // the eight fields in file order
    QList<INDEXENTRY> INDEXLIST() const override; // none

    // Fields of the current record. The writers neither lock nor commit
    // and return whether the value was stored.
#define LEVELS_DECLARE_ACCESSORS(name, type, width, decimals) RECORD_ACCESSORS(name, type)
    LAYOUT_LEVELS_FIELDS(LEVELS_DECLARE_ACCESSORS)
#undef LEVELS_DECLARE_ACCESSORS
};
