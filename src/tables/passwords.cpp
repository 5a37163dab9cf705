#include "tables/passwords.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/passwordhash.h"
#include "platform/paths.h"

namespace
{

const char kSaltFile[] = "USERS.SLT";
// Digits and capital letters only: the value must come back unchanged
// through the table's Windows-1252 text and the field's upper-case picture.
const char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

QString saltPath(const QString &usersFolder)
{
    QString folder = platform::localPath(usersFolder);
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    return QDir(folder).filePath(QString::fromLatin1(kSaltFile));
}

QByteArray readSalt(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray salt = f.read(platform::PasswordSaltSize + 1);
    if (salt.size() != platform::PasswordSaltSize)
        return {};
    return salt;
}

bool writeAll(int fd, const unsigned char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return ::fsync(fd) == 0;
}

// Makes the salt file whole before it can be seen under its name: the bytes
// go to a private temporary file that is then linked to the name, so a
// second station making it at the same moment either wins or reads ours.
bool createSalt(const QString &path)
{
    QByteArray random = platform::randomBytes(platform::PasswordSaltSize);
    if (random.size() != platform::PasswordSaltSize)
        return false;
    const auto *salt = reinterpret_cast<const unsigned char *>(random.constData());
    const size_t saltSize = size_t(random.size());
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data()); // owner-only access
    if (fd < 0)
        return false;
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, salt, saltSize);
    ::close(fd);
    bool made = false;
    if (written) {
        made = ::link(temp.constData(), target.constData()) == 0 || errno == EEXIST;
        if (!made && errno != EEXIST) {
            // A folder that takes no hard links: make the name itself, once.
            const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (out >= 0) {
                made = writeAll(out, salt, saltSize);
                ::close(out);
                if (!made)
                    ::unlink(target.constData());
            } else {
                made = errno == EEXIST;
            }
        }
    }
    ::unlink(temp.constData());
    platform::wipe(random);
    return made;
}

} // namespace

QByteArray passwordSalt(const QString &usersFolder)
{
    const QString path = saltPath(usersFolder);
    const QString existing = platform::findFile(path);
    if (!existing.isEmpty())
        return readSalt(existing);
    if (!createSalt(path))
        return {};
    return readSalt(path);
}

QString passwordValue(const QString &entry, const QString &usersFolder)
{
    // The field holds the entry in capitals, padded with blanks.
    QString text = entry.toUpper();
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    if (text.isEmpty())
        return {};
    const QByteArray salt = passwordSalt(usersFolder);
    if (salt.isEmpty())
        return {};
    QByteArray password = text.toUtf8();
    QByteArray hash = platform::passwordHash(password, salt, 16);
    platform::wipe(password);
    if (hash.isEmpty())
        return {};
    // Five bits of the hash per character: the first 50 bits.
    QString value;
    quint64 bits = 0;
    for (int i = 0; i < 7; ++i)
        bits = (bits << 8) | static_cast<unsigned char>(hash[i]);
    platform::wipe(hash);
    bits >>= 56 - 5 * PasswordValueLength;
    for (int i = PasswordValueLength - 1; i >= 0; --i) {
        value.prepend(QLatin1Char(kAlphabet[bits & 31]));
        bits >>= 5;
    }
    return value;
}
