/*
 * Expands one field list, LAYOUT_SETUP_FIELDS, three times, for the field descriptions, the list
 * FIELDDESC returns and the record's readers and writers, so a field added there reaches all
 * three. The constructor fills in the table's settings before init opens it, and locations are
 * found by scanning the records.
 */
#include "tables/setup.h"

#include "tables/catalogue.h"
#include "tables/layouts.h"

#include <QDir>

namespace
{
FIELDSPEC setupFieldSpec(const LayoutField &field)
{
    FIELDSPEC spec = layoutFieldSpec(field);
    // Four characters with two decimals leave room for 9.99 at most; FIELDDESC hands out this
    // narrowed description too.
    if (spec.name == QLatin1String("DISC4CASH"))
        spec.length = 4;
    return spec;
}
} // namespace

#define SETUP_DEFINE_SPEC(name, type, width, decimals)                                             \
    RECORD_FIELD_SPEC_DEFINITION(SETUP, name, type, width, decimals, setupFieldSpec)
LAYOUT_SETUP_FIELDS(SETUP_DEFINE_SPEC)
#undef SETUP_DEFINE_SPEC

SETUP::SETUP(const QString &file, std::optional<bool> shared, std::optional<bool> readOnly,
             const QString &driver)
{
    // The class's own folder is the current folder, held as a full path so
    // that the table always knows the whole path it opened.
    CDBFPATH = QDir::currentPath() + QLatin1Char('/');
    CNAME = tableFileName(StoreTable::Setup);
    LSHAREDMODE = true;
    NORDER = 0;
    keepsNetworkPaths_ = true;
    serverLabel_ = {QStringLiteral("SETUP"), QStringLiteral("SETUP"), {}, QStringLiteral("SETUP")};
    if (!driver.isEmpty())
        XDRIVER = driver;
    init(file, shared, readOnly);
}

QList<FIELDSPEC> SETUP::FIELDDESC() const
{
#define SETUP_LIST_SPEC(name, type, width, decimals) SETUP_##name(),
    return {LAYOUT_SETUP_FIELDS(SETUP_LIST_SPEC)};
#undef SETUP_LIST_SPEC
}

QList<INDEXENTRY> SETUP::INDEXLIST() const
{
    return {};
}

bool SETUP::FINDLOCATION(const QString &code)
{
    const QString wanted = code.trimmed().toUpper();
    // Starts from the top each time, so the caller's position is lost even when nothing matches. A
    // blank code matches the first record whose LOC is blank.
    for (GoTop(); !EOF_(); Skip()) {
        if (LOC().trimmed().toUpper() == wanted)
            return true;
    }
    return false;
}

#define SETUP_DEFINE_ACCESSORS(name, type, width, decimals)                                        \
    RECORD_ACCESSOR_DEFINITIONS(SETUP, name, type)
LAYOUT_SETUP_FIELDS(SETUP_DEFINE_ACCESSORS)
#undef SETUP_DEFINE_ACCESSORS
