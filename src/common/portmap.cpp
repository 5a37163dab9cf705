#include "common/portmap.h"

#include <QFile>
#include <QRegularExpression>

#include "common/globals.h"
#include "common/inifile.h"
#include "platform/paths.h"

QString portKey(const QString &portName)
{
    QString key = portName.trimmed().toUpper();
    if (key.startsWith(QLatin1String("\\\\.\\")))
        key.remove(0, 4);
    while (key.endsWith(QLatin1Char(':')) || key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    return key;
}

QString portDevice(const QString &portName)
{
    const QString key = portKey(portName);
    if (key.isEmpty())
        return QString();
    if (SettingsIni) {
        const QString device = SettingsIni->GETSTRING(QStringLiteral("Ports"), key).trimmed();
        if (!device.isEmpty()) {
            const QString local = platform::localPath(device);
            return local.startsWith(QLatin1Char('/')) ? local : QString();
        }
    }
    static const QRegularExpression comPort(QStringLiteral("^COM([0-9]{1,3})$"));
    const QRegularExpressionMatch match = comPort.match(key);
    if (!match.hasMatch())
        return QString();
    const int number = match.captured(1).toInt();
    if (number < 1)
        return QString();
    return QStringLiteral("/dev/ttyS") + QString::number(number - 1);
}

bool writePortDevice(const QString &portName, const QByteArray &bytes, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString device = portDevice(portName);
    if (device.isEmpty())
        return fail(QStringLiteral("No device is set for port ") + portName + QLatin1Char('.'));
    QFile file(device);
    // An existing device only: a device that is not there is never made as
    // a plain file in its place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    const qint64 written = file.write(bytes);
    file.close();
    if (written != bytes.size())
        return fail(file.errorString());
    return true;
}
