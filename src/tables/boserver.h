#pragma once
// The customer back-order table BACKORD.DBF of the data folder (layout
// BACKORD) as the back-order window reads and writes it: one description
// class per field (BO_NAME ... BO_BSIZE), which the window's grid columns and
// edit fields bind to, and one reader and writer per field.
//
// The class attaches no index and selects no order: its users attach
// BACKORD.CDX themselves. The description of CUSTNO is 7 long; the stored
// field is 11 wide and is read and written whole.
#include <QList>
#include <QString>
#include <optional>

#include "tables/recordfields.h"

#define BO_DECLARE_SPEC(name, type, width, decimals) RECORD_FIELD_SPEC(BO, name)
LAYOUT_BACKORD_FIELDS(BO_DECLARE_SPEC)
#undef BO_DECLARE_SPEC

// The 14 field descriptions in file order (what FIELDDESC gives), for the
// views bound to a back-order table opened without the class.
QList<FIELDSPEC> boFieldDescriptions();

class BO : public DBSERVER
{
    Q_OBJECT
  public:
    // Opens `file` (a full path, or a name completed with the current
    // folder) shared and writable unless told otherwise; without one
    // BACKORD.DBF in the data folder as it is when the object is made. It
    // stands on the first record in record order. A table that cannot be
    // opened leaves the object unopened with its status set; nothing is
    // created or shown.
    explicit BO(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                std::optional<bool> readOnly = std::nullopt, const QString &driver = {});

    QList<FIELDSPEC> FIELDDESC() const override;  // the 14 fields in file order
    QList<INDEXENTRY> INDEXLIST() const override; // none

#define BO_DECLARE_ACCESSORS(name, type, width, decimals) RECORD_ACCESSORS(name, type)
    LAYOUT_BACKORD_FIELDS(BO_DECLARE_ACCESSORS)
#undef BO_DECLARE_ACCESSORS
};
