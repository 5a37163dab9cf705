#include "tables/headerfooter.h"

#include <QFile>

#include "common/globals.h"
#include "common/messages.h"
#include "common/rawprint.h"
#include "common/wholefile.h"
#include "platform/paths.h"
#include "tables/locks.h"
#include "xbase/codepage.h"

QString readHeaderFooterText(const QString &path, bool *found)
{
    QFile file(path);
    const bool exists = file.exists();
    if (found)
        *found = exists;
    if (!exists || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(1000);
    return QString::fromStdString(
               xbase::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))))
        .replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString dataFolderText(const QString &name)
{
    const QString found = platform::findFile(DataFolder + name);
    if (found.isEmpty())
        return QString();
    QFile file(found);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromStdString(xbase::cp1252ToUtf8(file.read(1000).toStdString()));
}

namespace
{
// The new text is written beside the file and renamed over it, not written
// after erasing the file: a write that fails or falls short keeps the old
// text, where erasing first would leave the store without its header.
void saveOne(const QString &path, const QString &text, const QString &refused)
{
    QFile file(path);
    // A read-only file is one that cannot be erased, as it is on Windows
    // (here the folder decides whether a file can be removed).
    if (file.exists() && !(file.permissions() & QFileDevice::WriteOwner)) {
        MSG(refused, QStringLiteral("FILE ERROR"));
        return;
    }
    QString typed = text;
    typed.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QString error;
    if (!writeWholeFile(path, rawBytes(typed), &error))
        MSG(error, QStringLiteral("FILE ERROR CODE"));
}
} // namespace

void SAVEHEADERFOOTER(const QString &header, const QString &footer)
{
    COMMITALLTABLES();
    saveOne(DataFolder + QStringLiteral("HEADER.TXT"), header,
            QStringLiteral("The invoice header was not saved due to a file write error."));
    saveOne(DataFolder + QStringLiteral("FOOTER.TXT"), footer,
            QStringLiteral("The invoice footer was not saved due to a file write error."));
    COMMITALLTABLES();
}
