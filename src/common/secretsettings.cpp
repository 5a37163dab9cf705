#include "common/secretsettings.h"

#include "common/inifile.h"
#include "platform/secretstore.h"

namespace
{
// GETSTRING returns at most this many characters; a longer sealed value
// would come back cut and could never be opened again.
constexpr qsizetype LongestValue = 249;
} // namespace

QString readSecret(INIFILESPEC &ini, const QString &section, const QString &key)
{
    const QString stored = ini.GETSTRING(section, key);
    if (stored.isEmpty())
        return QString();
    bool storedInClear = false;
    const std::optional<QString> clear = platform::unprotectSecret(stored, &storedInClear);
    if (!clear)
        return QString();
    if (storedInClear)
        writeSecret(ini, section, key, *clear);
    return *clear;
}

bool writeSecret(INIFILESPEC &ini, const QString &section, const QString &key, const QString &clear)
{
    const QString sealed = platform::protectSecret(clear);
    if (sealed.isEmpty() || sealed.size() > LongestValue)
        return false;
    return ini.WRITESTRING(section, key, sealed);
}
