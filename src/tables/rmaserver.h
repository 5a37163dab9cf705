#pragma once
// The return-authorisation table RMA.DBF of the program folder (layout RMA,
// with its memo file), shared by every location: one description class per
// field (RMASERVER_PROD ... RMASERVER_NOTES) and one reader and writer per
// field. The table has no index and is read in record order.
//
// Descriptions follow the layout except the captions "Cust Rdatde" and
// "Supp Rmadatd" and SET_TYPE, described 12 long; the stored field is 16
// wide and holds "TO BE DETERMINED" whole.
#include <QList>
#include <QString>
#include <optional>

#include "tables/recordfields.h"

#define RMA_DECLARE_SPEC(name, type, width, decimals) RECORD_FIELD_SPEC(RMASERVER, name)
LAYOUT_RMA_FIELDS(RMA_DECLARE_SPEC)
#undef RMA_DECLARE_SPEC

class RMASERVER : public DBSERVER
{
    Q_OBJECT
  public:
    // Opens `file` (a full path, a network path kept whole, or a name
    // completed with the current folder) shared and writable unless told
    // otherwise; without one RMA.DBF in the program folder. It stands on
    // the first record. A table that cannot be opened leaves the object
    // unopened with its status set; nothing is created or shown.
    explicit RMASERVER(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                       std::optional<bool> readOnly = std::nullopt, const QString &driver = {});

    QList<FIELDSPEC> FIELDDESC() const override;  // the 25 fields in file order
    QList<INDEXENTRY> INDEXLIST() const override; // none

#define RMA_DECLARE_ACCESSORS(name, type, width, decimals) RECORD_ACCESSORS(name, type)
    LAYOUT_RMA_FIELDS(RMA_DECLARE_ACCESSORS)
#undef RMA_DECLARE_ACCESSORS
};
