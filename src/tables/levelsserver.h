#pragma once
// A location's stock levels as it sends them to the other locations (layout
// LEVELS, "LEVELS." + the sender's location code): one record per item with
// its description, stock code, size, quantity on hand, first price, bin
// location, department and print flag. The file travels without an index;
// the stock levels viewer builds the one it needs.
#include <QList>
#include <QString>
#include <optional>

#include "tables/dbserver.h"

// name, type letter, width, decimals, caption
#define LEVELS_FIELD_LIST(X)                                                                       \
    X(PROD, C, 30, 0, "Prod")                                                                      \
    X(PLU, C, 16, 0, "Plu")                                                                        \
    X(BSIZE, C, 6, 0, "Bsize")                                                                     \
    X(ONHAND, N, 10, 2, "Onhand")                                                                  \
    X(UNITPRICE1, N, 10, 2, "Unitprice1")                                                          \
    X(BINLOC, C, 25, 0, "Binloc")                                                                  \
    X(DEPT, C, 15, 0, "Dept")                                                                      \
    X(PRTFLAG, L, 1, 0, "Prtflag")

#define LEVELS_VALUE_C QString
#define LEVELS_VALUE_N double
#define LEVELS_VALUE_L bool

// One field description per field, LEVELSSERVER_ + field name; the viewer's
// grid columns take them whatever file it shows.
#define LEVELS_DECLARE_SPEC(name, type, length, decimals, caption)                                 \
    struct LEVELSSERVER_##name : FIELDSPEC {                                                       \
        LEVELSSERVER_##name();                                                                     \
    };
LEVELS_FIELD_LIST(LEVELS_DECLARE_SPEC)
#undef LEVELS_DECLARE_SPEC

// The help topic of a field's description: "LevelsServer_" + field name.
QString levelsFieldHelpContext(const QString &field);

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
#define LEVELS_DECLARE_ACCESSORS(name, type, length, decimals, caption)                            \
    LEVELS_VALUE_##type name() const;                                                              \
    bool name(const LEVELS_VALUE_##type &value);
    LEVELS_FIELD_LIST(LEVELS_DECLARE_ACCESSORS)
#undef LEVELS_DECLARE_ACCESSORS
};
