#include "shell/setup.h"

#include "common/globals.h"

#define SETUP_DEFINE_SPEC(name, type, length, decimals, caption)                                   \
    SETUP_##name::SETUP_##name()                                                                   \
        : FIELDSPEC(makeFieldSpec(#name, #type[0], length, decimals, caption))                     \
    {                                                                                              \
    }
SETUP_FIELD_LIST(SETUP_DEFINE_SPEC)
#undef SETUP_DEFINE_SPEC

SETUP::SETUP(const QString &file, std::optional<bool> shared, std::optional<bool> readOnly,
             const QString &driver)
{
    CDBFPATH = ProgramFolder;
    CNAME = QStringLiteral("SETUP.DBF");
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
#define SETUP_LIST_SPEC(name, type, length, decimals, caption) SETUP_##name(),
    return {SETUP_FIELD_LIST(SETUP_LIST_SPEC)};
#undef SETUP_LIST_SPEC
}

QList<INDEXENTRY> SETUP::INDEXLIST() const
{
    return {};
}

bool SETUP::FINDLOCATION(const QString &code)
{
    const QString wanted = code.trimmed().toUpper();
    for (GoTop(); !EOF_(); Skip()) {
        if (LOC().trimmed().toUpper() == wanted)
            return true;
    }
    return false;
}

#define SETUP_DEFINE_ACCESSORS(name, type, length, decimals, caption)                              \
    SETUP_VALUE_##type SETUP::name() const                                                         \
    {                                                                                              \
        return FieldGet(QStringLiteral(#name)).value<SETUP_VALUE_##type>();                        \
    }                                                                                              \
    bool SETUP::name(const SETUP_VALUE_##type &value)                                              \
    {                                                                                              \
        return FieldPut(QStringLiteral(#name), value);                                             \
    }
SETUP_FIELD_LIST(SETUP_DEFINE_ACCESSORS)
#undef SETUP_DEFINE_ACCESSORS
