#include "platform/launcher.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace platform
{

namespace
{

class DesktopAddressOpener : public AddressOpener
{
  public:
    bool open(const QUrl &address) override { return QDesktopServices::openUrl(address); }
};

} // namespace

bool startProgram(const QString &program, const QStringList &arguments)
{
    if (program.trimmed().isEmpty())
        return false;
    return QProcess::startDetached(program, arguments);
}

QString findProgram(const QStringList &names)
{
    for (const QString &name : names) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool openAddress(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
         scheme != QLatin1String("mailto")))
        return false;
    return service<AddressOpener>().open(address);
}

bool moveToTrash(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFile::moveToTrash(path);
}

} // namespace platform

template <> platform::AddressOpener &defaultService<platform::AddressOpener>()
{
    static platform::DesktopAddressOpener desktop;
    return desktop;
}
