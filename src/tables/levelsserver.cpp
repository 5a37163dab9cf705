#include "tables/levelsserver.h"

#include "common/globals.h"
#include "tables/layouts.h"

#define LEVELS_DEFINE_SPEC(name, type, width, decimals)                                            \
    LEVELSSERVER_##name::LEVELSSERVER_##name()                                                     \
        : FIELDSPEC(layoutFieldSpec({#name, #type[0], width, decimals}))                           \
    {                                                                                              \
    }
LAYOUT_LEVELS_FIELDS(LEVELS_DEFINE_SPEC)
#undef LEVELS_DEFINE_SPEC

QString levelsFieldHelpContext(const QString &field)
{
    return QStringLiteral("LevelsServer_") + field;
}

LEVELSSERVER::LEVELSSERVER(const QString &file, std::optional<bool> shared,
                           std::optional<bool> readOnly, const QString &driver)
{
    CDBFPATH = DataFolder;
    CNAME = QStringLiteral("levels.pos");
    LSHAREDMODE = true;
    NORDER = 0;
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
    LEVELS_VALUE_##type LEVELSSERVER::name() const                                                 \
    {                                                                                              \
        return FieldGet(QStringLiteral(#name)).value<LEVELS_VALUE_##type>();                       \
    }                                                                                              \
    bool LEVELSSERVER::name(const LEVELS_VALUE_##type &value)                                      \
    {                                                                                              \
        return FieldPut(QStringLiteral(#name), value);                                             \
    }
LAYOUT_LEVELS_FIELDS(LEVELS_DEFINE_ACCESSORS)
#undef LEVELS_DEFINE_ACCESSORS
