#include "tables/levelsserver.h"

#include "common/globals.h"

#define LEVELS_DEFINE_SPEC(name, type, length, decimals, caption)                                  \
    LEVELSSERVER_##name::LEVELSSERVER_##name()                                                     \
        : FIELDSPEC(makeFieldSpec(#name, #type[0], length, decimals, caption))                     \
    {                                                                                              \
    }
LEVELS_FIELD_LIST(LEVELS_DEFINE_SPEC)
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
#define LEVELS_LIST_SPEC(name, type, length, decimals, caption) LEVELSSERVER_##name(),
    return {LEVELS_FIELD_LIST(LEVELS_LIST_SPEC)};
#undef LEVELS_LIST_SPEC
}

QList<INDEXENTRY> LEVELSSERVER::INDEXLIST() const
{
    return {};
}

#define LEVELS_DEFINE_ACCESSORS(name, type, length, decimals, caption)                             \
    LEVELS_VALUE_##type LEVELSSERVER::name() const                                                 \
    {                                                                                              \
        return FieldGet(QStringLiteral(#name)).value<LEVELS_VALUE_##type>();                       \
    }                                                                                              \
    bool LEVELSSERVER::name(const LEVELS_VALUE_##type &value)                                      \
    {                                                                                              \
        return FieldPut(QStringLiteral(#name), value);                                             \
    }
LEVELS_FIELD_LIST(LEVELS_DEFINE_ACCESSORS)
#undef LEVELS_DEFINE_ACCESSORS
