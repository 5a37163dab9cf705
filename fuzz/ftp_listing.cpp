// A folder listing as an FTP server sends it, in MLSD and in LIST form:
// parsed, the names that cannot stand as one entry of a folder left out as
// the client leaves them out, matched against the patterns the windows ask
// for, and sorted into the FTP window's rows.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

#include "platform/ftpclient.h"
#include "webstore/ftpwin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using platform::FtpClient;
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    for (bool mlsd : {true, false}) {
        QList<FileRow> rows;
        for (const platform::FtpEntry &e : FtpClient::parseListing(text, mlsd, QDate(2026, 3, 5))) {
            const bool dots = e.name == QLatin1String(".") || e.name == QLatin1String("..");
            if (!dots && !FtpClient::isPlainName(e.name))
                continue;
            for (const char *pattern : {"*.*", "*.xml", "UPD????.DBF", "*TRANS.DBF"})
                (void)FtpClient::matchesPattern(e.name, QString::fromLatin1(pattern));
            rows.append({e.name, e.folder ? QVariant(qint64(0)) : QVariant(e.size), e.date, e.time,
                         e.folder ? QStringLiteral("D") : QStringLiteral("A")});
        }
        (void)FTPWIN::__GETDIR(rows);
    }
    return 0;
}
