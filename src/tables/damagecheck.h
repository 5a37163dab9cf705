#pragma once
// The damage check of a table file: its header is checked first, then its
// index (every order against the records; a damaged index is rebuilt and the
// table's group flagged in RebuildFlags), then every raw record, field by
// field, against the field's type. Damaged records can be listed on paper and
// deleted.
#include <QString>

#include "xbase/service.h"

class QWidget;

// Checks the table file `file` for damage; `title` is the table's short name
// in capitals ("INVENTORY", "CLIENT", ...), and the boxes after the header
// check are titled with it followed by " FILE". Returns true when no damaged
// record was found or the damaged records were deleted and the table packed;
// false when the user stopped, the table is beyond repair, the user chose not
// to delete, or the table could not be opened exclusively (nothing is changed
// then).
bool FINDCORRUPTION(const QString &file, const QString &title, QWidget *owner = nullptr);

// How the list of damaged records is printed, as a service (xbase/service.h);
// the default prints it with PRINTSTRING(owner, text).
class CorruptionListPrinter
{
  public:
    virtual ~CorruptionListPrinter() = default;
    virtual void print(QWidget *owner, const QString &text) = 0;
};
template <> CorruptionListPrinter &defaultService<CorruptionListPrinter>();
