/*
 * Reads and writes the FTP settings file by section and key. Reading goes from fileText, which
 * loads the whole file, through GETINISTRING, which cuts out one section, to GETSECTIONSETTING,
 * which takes one value; writing goes through the profile writer. Passwords take a way of their
 * own in readFtpPassword and writeFtpPassword, which open and seal them. GETFTPSETUP and
 * SETFTPSETUP carry the six values of the FTP section by position, so the two must keep the same
 * order.
 */
#include "webstore/ftpsetup.h"

#include "common/globals.h"
#include "platform/profile.h"
#include "platform/secretstore.h"
#include "xbase/codepage.h"

#include <QFile>

namespace
{

QByteArray passwordBinding(const QString &section)
{
    // Sealing and opening must use the same bytes, so a change here would make stored passwords
    // unreadable. Trimming and case folding let "FTP" and " ftp" give the same binding; the NUL
    // keeps section and key apart.
    return section.trimmed().toCaseFolded().toUtf8() + '\0' + QByteArrayLiteral("password");
}

QString fileText(const QString &file)
{
    QFile in(platform::profileFilePath(file));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = in.readAll();
    return QString::fromStdString(
        xbase::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

} // namespace

QString ftpSettingsFile()
{
    return ProgramFolder + QStringLiteral("TOLVFTP.INI");
}

void ensureFtpSettingsFile(const QString &file)
{
    if (platform::profileFileExists(file))
        return;
    QFile out(platform::profileFilePath(file));
    if (out.open(QIODevice::WriteOnly))
        out.write("[FTP]");
}

QString GETSECTIONSETTING(const QString &sectionText, const QString &key,
                          const QString &defaultValue)
{
    QString search = key;
    while (search.endsWith(QLatin1Char(' ')))
        search.chop(1);
    search = search.toUpper() + QLatin1Char('=');
    const qsizetype at = sectionText.indexOf(search);
    // Only a missing key gives the default. "KEY=" with nothing after it gives an empty text.
    if (at < 0)
        return defaultValue;
    const qsizetype start = at + search.size();
    const qsizetype end = sectionText.indexOf(QLatin1String("\r\n"), start);
    // The last value may have no line end after it: it then runs to the end of the section.
    return end < 0 ? sectionText.mid(start) : sectionText.mid(start, end - start);
}

QString GETINISTRING(const QString &section, const QString &key, const QString &file)
{
    const QString text = fileText(file);
    if (text.isEmpty())
        return {};
    const QString header = QLatin1Char('[') + section.toUpper() + QLatin1Char(']');
    const qsizetype at = text.indexOf(header);
    if (at < 0)
        return {};
    const qsizetype start = at + header.size();
    const qsizetype next = text.indexOf(QLatin1Char('['), start);
    // With "[FTP]", a line "USER=ann" and then "[EC_FTP]", the section text is what stands between
    // the two headers, and USER gives "ann".
    const QString sectionText = next < 0 ? text.mid(start) : text.mid(start, next - start);
    return GETSECTIONSETTING(sectionText, key, QString());
}

bool SETINISTRING(const QString &section, const QString &key, const QString &file,
                  const QString &value)
{
    return platform::writePrivateProfileString(section, key, value, file);
}

QString readFtpPassword(const QString &section, const QString &file)
{
    const QString stored = GETINISTRING(section, QStringLiteral("PASSWORD"), file);
    if (stored.isEmpty())
        return {};
    // A password that does not open and a missing one both read as empty here; writeFtpPassword
    // tells them apart by trying to open the stored text.
    return platform::unprotectSecret(stored, passwordBinding(section)).value_or(QString());
}

bool writeFtpPassword(const QString &section, const QString &file, const QString &clear)
{
    if (clear.isEmpty()) {
        const QString stored = GETINISTRING(section, QStringLiteral("PASSWORD"), file);
        if (!stored.isEmpty() && !platform::unprotectSecret(stored, passwordBinding(section)))
            return true;
        return SETINISTRING(section, QStringLiteral("PASSWORD"), file, QString());
    }
    const QString sealed = platform::protectSecret(clear, passwordBinding(section));
    // When sealing fails nothing is written and the stored password stays.
    if (sealed.isEmpty())
        return false;
    return SETINISTRING(section, QStringLiteral("PASSWORD"), file, sealed);
}

QStringList GETFTPSETUP(const QString &file)
{
    const QString section = QStringLiteral("FTP");
    return {GETINISTRING(section, QStringLiteral("USER"), file),
            readFtpPassword(section, file),
            GETINISTRING(section, QStringLiteral("DIRECTORY"), file),
            GETINISTRING(section, QStringLiteral("SERVER"), file),
            GETINISTRING(section, QStringLiteral("PROXY"), file),
            GETINISTRING(section, QStringLiteral("USEHTTP"), file)};
}

bool SETFTPSETUP(const QString &file, const QStringList &values)
{
    if (values.size() < 6)
        return false;
    const QString section = QStringLiteral("FTP");
    SETINISTRING(section, QStringLiteral("USER"), file, values[0]);
    writeFtpPassword(section, file, values[1]);
    SETINISTRING(section, QStringLiteral("DIRECTORY"), file, values[2]);
    SETINISTRING(section, QStringLiteral("SERVER"), file, values[3]);
    SETINISTRING(section, QStringLiteral("PROXY"), file, values[4]);
    SETINISTRING(section, QStringLiteral("USEHTTP"), file, values[5]);
    return true;
}

QString GETINISTRINGX(const QString &section, const QString &key, const QString &file)
{
    return platform::getPrivateProfileString(section, key, QString(), 260, file);
}

int GETINIINT(const QString &section, const QString &key, const QString &file)
{
    // A missing key gives 0, the same as a stored 0.
    return int(platform::getPrivateProfileInt(section, key, 0, file));
}
