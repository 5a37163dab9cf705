// Appends one record to a store table for a test's fixture.
#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

#include "tables/dbserver.h"

// Appends a record to the table at `path`, opened shared, with the fields
// given, and commits it; false when the table refused it.
inline bool appendRecord(const QString &path,
                         std::initializer_list<std::pair<const char *, QVariant>> fields)
{
    DBSERVER table(path, true, false);
    if (!table.Append())
        return false;
    for (const auto &[name, value] : fields)
        table.FieldPut(QString::fromLatin1(name), value);
    const bool committed = table.Commit();
    table.Unlock();
    return committed;
}
