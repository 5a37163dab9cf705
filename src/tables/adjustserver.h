#pragma once
// The stock-count work table ADJUST.DBF of the data folder (layout ADJUST):
// one line per stock code read from a count file, with the item's on hand,
// description, size and last cost when the file was read, the variance
// (SHELFQTY - ONHAND) and its value (UNITPRICE). Its index ADJUST.CDX orders
// it by description (tag ADJUST) and by stock code (tag PLU).
#include <QList>
#include <QString>
#include <optional>

#include "tables/recordfields.h"

// One field description per field of the layout, SERV_ADJUST_ + field name.
#define ADJUST_DECLARE_SPEC(name, type, width, decimals) RECORD_FIELD_SPEC(SERV_ADJUST, name)
LAYOUT_ADJUST_FIELDS(ADJUST_DECLARE_SPEC)
#undef ADJUST_DECLARE_SPEC

class SERV_ADJUST : public DBSERVER
{
    Q_OBJECT
  public:
    // Opens the work table shared or exclusive as `shared` says, else as the
    // program-wide default (DBSERVER::exclusiveDefault) says, with its
    // index in order 1, on its first line: `file` (drive, folder and name
    // may each be missing; the name defaults to "ADJUST.DBF") or, without
    // one, ADJUST.DBF in the data folder as it is when the object is made.
    explicit SERV_ADJUST(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                         std::optional<bool> readOnly = std::nullopt, const QString &driver = {});

    QList<FIELDSPEC> FIELDDESC() const override;  // the eight fields in file order
    QList<INDEXENTRY> INDEXLIST() const override; // ADJUST: ADJUST on UPPER(PROD), PLU

#define ADJUST_DECLARE_ACCESSORS(name, type, width, decimals) RECORD_ACCESSORS(name, type)
    LAYOUT_ADJUST_FIELDS(ADJUST_DECLARE_ACCESSORS)
#undef ADJUST_DECLARE_ACCESSORS
};
