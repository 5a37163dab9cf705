/*
 * Resolves a port name to a device path, a print queue or nothing. The name is first reduced to a
 * key, the key is looked up in the settings, and only without a value there does the built-in COM
 * numbering apply. portDevice narrows the answer to devices, so a name mapped to a queue gives it
 * empty text.
 */
#include "common/portmap.h"

#include <QRegularExpression>

#include <algorithm>

#include "common/globals.h"
#include "common/inifile.h"
#include "platform/paths.h"

QString portKey(const QString &portName)
{
    QString key = portName.trimmed().toUpper();
    // Trailing signs must go before the last part is cut out: "\\.\LCLD9\" would otherwise leave
    // nothing after its last backslash.
    while (key.endsWith(QLatin1Char(':')) || key.endsWith(QLatin1Char('\\')) ||
           key.endsWith(QLatin1Char('/')))
        key.chop(1);
    // "\\.\LCLD9", "//./LPT1" and a printer shared by a computer
    // ("\\PC\USBPOS") are known by their last part.
    if (key.startsWith(QLatin1String("\\\\")) || key.startsWith(QLatin1String("//"))) {
        // A separator that does not occur gives -1, so the larger index is the last one of either
        // kind.
        const qsizetype cut =
            std::max(key.lastIndexOf(QLatin1Char('\\')), key.lastIndexOf(QLatin1Char('/')));
        key = key.mid(cut + 1);
    }
    return key;
}

PortTarget portTarget(const QString &portName)
{
    const QString key = portKey(portName);
    if (key.isEmpty())
        return {};
    if (SettingsIni) {
        const QString value = SettingsIni->GETSTRING(QStringLiteral("Ports"), key).trimmed();
        if (!value.isEmpty()) {
            if (value.startsWith(QLatin1String("cups:"), Qt::CaseInsensitive)) {
                const QString queue = value.mid(5).trimmed();
                if (queue.isEmpty())
                    return {};
                return {PortTarget::Queue, queue};
            }
            const QString local = platform::localPath(value);
            // An entry that is no absolute path ends as None; it does not fall back to the COM
            // numbering below.
            if (!local.startsWith(QLatin1Char('/')))
                return {};
            return {PortTarget::Device, local};
        }
    }
    static const QRegularExpression comPort(QStringLiteral("^COM([0-9]{1,3})$"));
    const QRegularExpressionMatch match = comPort.match(key);
    if (!match.hasMatch())
        return {};
    const int number = match.captured(1).toInt();
    // COM0 matches the pattern but would give number -1 in the device name.
    if (number < 1)
        return {};
    return {PortTarget::Device, QStringLiteral("/dev/ttyS") + QString::number(number - 1)};
}

QString portDevice(const QString &portName)
{
    const PortTarget target = portTarget(portName);
    return target.kind == PortTarget::Device ? target.target : QString();
}
