/*
 * Expands the single field list LAYOUT_LEVELS_FIELDS with three different macros, so that the
 * field descriptions, the FIELDDESC list and the accessors agree in number and order. The
 * constructor fills in the defaults and then leaves the opening to init.
 */
#include "tables/levelsserver.h"

#include "common/globals.h"
#include "tables/layouts.h"

#define LEVELS_DEFINE_SPEC(name, type, width, decimals)                                            \
    RECORD_FIELD_SPEC_DEFINITION(LEVELSSERVER, name, type, width, decimals, layoutFieldSpec)
LAYOUT_LEVELS_FIELDS(LEVELS_DEFINE_SPEC)
#undef LEVELS_DEFINE_SPEC

LEVELSSERVER::LEVELSSERVER(const QString &file, std::optional<bool> shared,
                           std::optional<bool> readOnly, const QString &driver)
{
    // The defaults have to be in place before init runs, since it is given only the caller's own
    // choices.
    CDBFPATH = DataFolder;
    CNAME = QStringLiteral("levels.pos");
    LSHAREDMODE = true;
    NORDER = 0;
    serverLabel_ = {
        QStringLiteral("LEVELSSERVER"), QStringLiteral("Levels"), {}, QStringLiteral("Levels")};
    // An empty driver name leaves XDRIVER untouched.
    if (!driver.isEmpty())
        XDRIVER = driver;
    init(file, shared, readOnly);
}

QList<FIELDSPEC> LEVELSSERVER::FIELDDESC() const
{
#define LEVELS_LIST_SPEC(name, type, width, decimals) LEVELSSERVER_##name(),
    return {LAYOUT_LEVELS_FIELDS(LEVELS_LIST_SPEC)};
#undef LEVELS_LIST_SPEC
}

QList<INDEXENTRY> LEVELSSERVER::INDEXLIST() const
{
    return {};
}

#define LEVELS_DEFINE_ACCESSORS(name, type, width, decimals)                                       \
    RECORD_ACCESSOR_DEFINITIONS(LEVELSSERVER, name, type)
LAYOUT_LEVELS_FIELDS(LEVELS_DEFINE_ACCESSORS)
#undef LEVELS_DEFINE_ACCESSORS
