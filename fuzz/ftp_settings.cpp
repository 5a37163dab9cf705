// TOLVFTP.INI as a user or another station left it, read as the FTP window
// and the web-shop upload read it: the plain scan for single keys, the
// setup of both sections and the sealed password.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "fuzz_input.h"
#include "webstore/ftpsetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A password is opened with the key of the run's own user folder, never
    // the real user's.
    static const bool keyFolder = [] {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(fuzzinput::folder()));
        return true;
    }();
    (void)keyFolder;
    const QString file = QString::fromStdString(fuzzinput::writeFile("TOLVFTP.INI", data, size));
    for (const char *section : {"FTP", "EC_FTP"}) {
        const QString name = QString::fromLatin1(section);
        for (const char *key : {"SERVER", "USER", "DIRECTORY", "PROXY", "USEHTTP"})
            (void)GETINISTRING(name, QString::fromLatin1(key), file);
        (void)GETINISTRINGX(name, QStringLiteral("PHOTODIR"), file);
        (void)GETINIINT(name, QStringLiteral("PORT"), file);
        (void)readFtpPassword(name, file);
    }
    (void)GETFTPSETUP(file);
    return 0;
}
