#include "common/secretsettings.h"

#include "common/inifile.h"
#include "platform/secretstore.h"

namespace
{
// GETSTRING returns at most this many characters; a longer sealed value
// would come back cut and could never be opened again.
constexpr qsizetype LongestValue = 249;

// What a sealed value is bound to: its section and key, spelled as the file
// matches them (without regard to case or surrounding blanks).
QByteArray entryBinding(const QString &section, const QString &key)
{
    return section.trimmed().toCaseFolded().toUtf8() + '\0' + key.trimmed().toCaseFolded().toUtf8();
}
} // namespace

QString readSecret(INIFILESPEC &ini, const QString &section, const QString &key)
{
    const QString stored = ini.GETSTRING(section, key);
    if (stored.isEmpty())
        return QString();
    bool needsResealing = false;
    const std::optional<QString> clear =
        platform::unprotectSecret(stored, entryBinding(section, key), &needsResealing);
    if (!clear)
        return QString();
    if (needsResealing)
        writeSecret(ini, section, key, *clear);
    return *clear;
}

bool writeSecret(INIFILESPEC &ini, const QString &section, const QString &key, const QString &clear)
{
    const QString sealed = platform::protectSecret(clear, entryBinding(section, key));
    if (sealed.isEmpty() || sealed.size() > LongestValue)
        return false;
    return ini.WRITESTRING(section, key, sealed);
}
