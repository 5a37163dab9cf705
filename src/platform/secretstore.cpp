/*
 * Seals text with libsodium under a key kept in a per-user file, and opens it again. Both
 * directions go through loadKey(), which reads the file with readKey() and, when sealing finds no
 * file, has createKey() make one. New values use a subkey that loadSealKey() derives from that
 * key, while openOld() uses the user's key directly; unprotectSecret() picks the path by prefix.
 * The key is read from disk for each call and KeyHolder wipes the local copies, so no key is kept
 * between calls.
 */
#include "platform/secretstore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

bool sodiumReady()
{
    // sodium_init() gives 0 the first time, 1 when the library is already set up and -1 on
    // failure. The static keeps the first answer, a failure included.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Wipes the key when it goes out of scope.
struct KeyHolder {
    Key bytes{};
    ~KeyHolder() { sodium_memzero(bytes.data(), bytes.size()); }
};

bool writeAll(int fd, const unsigned char *data, size_t size)
{
    // write() may take less than asked: if 20 of 32 bytes go out, data moves on by 20 and the loop
    // comes round for the other 12.
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

bool readAll(int fd, unsigned char *data, size_t size)
{
    while (size > 0) {
        const ssize_t done = ::read(fd, data, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

// Reads an existing key file. A file that is not a plain file of this user,
// that others may read or write, or that is not exactly one key long is
// refused. Sets *missing when there is no file at all.
bool readKey(const QByteArray &path, Key &key, bool *missing)
{
    *missing = false;
    // With O_NOFOLLOW a symbolic link at this path fails with ELOOP, not ENOENT, so it counts as
    // refused rather than missing and loadKey() makes no new key.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *missing = errno == ENOENT;
        return false;
    }
    struct stat info = {};
    // The checks ask the open descriptor, not the path, so they hold for the very file read below
    // even if the name is replaced meanwhile.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
              (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 &&
              info.st_size == static_cast<off_t>(key.size());
    ok = ok && readAll(fd, key.data(), key.size());
    ::close(fd);
    return ok;
}

// Makes a new key file. The key is written to a private temporary file first
// and then linked into place, so a second process never reads a half-written
// key and two processes starting together end up with the same one.
bool createKey(const QByteArray &path, Key &key)
{
    randombytes_buf(key.data(), key.size());
    // The process number keeps two processes from sharing a temporary name, and the same folder
    // keeps it on the file system that link() needs.
    const QByteArray temporary = path + ".new." + QByteArray::number(::getpid());
    ::unlink(temporary.constData());
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // link() fails with EEXIST when the name is taken, where rename() would replace a key that may
    // already have sealed values.
    const bool linked = written && closed && ::link(temporary.constData(), path.constData()) == 0;
    // Saved here because the unlink() below may change errno.
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked)
        return true;
    // Another process made the key first: use that one.
    bool missing = false;
    return linkError == EEXIST && readKey(path, key, &missing);
}

bool loadKey(Key &key, bool create)
{
    if (!sodiumReady())
        return false;
    const QString file = secretKeyFile();
    const QByteArray path = QFile::encodeName(file);
    bool missing = false;
    if (readKey(path, key, &missing))
        return true;
    // A file that exists but was refused ends here: a new key is made just for a missing file and
    // a caller that asks.
    if (!missing || !create)
        return false;
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    return createKey(path, key);
}

} // namespace

QString secretKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/secret.key");
}

namespace
{

// New seals use a key derived from the user's key for this one purpose, so
// the user's key itself serves only the old seals.
constexpr char kSealContext[crypto_kdf_CONTEXTBYTES + 1] = "TolvSeal";
// Together with kSealContext this number fixes the derived key; changing either would leave values
// already sealed under kSecretPrefix unopenable.
constexpr std::uint64_t kSealSubkey = 1;

bool loadSealKey(Key &key, bool create)
{
    KeyHolder user;
    if (!loadKey(user.bytes, create))
        return false;
    static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == sizeof(Key));
    return crypto_kdf_derive_from_key(key.data(), key.size(), kSealSubkey, kSealContext,
                                      user.bytes.data()) == 0;
}

const unsigned char *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

std::optional<QByteArray> decoded(const QString &text)
{
    auto result =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

// A value sealed bound to its place.
std::optional<QString> openBound(const QByteArray &sealed, const QByteArray &binding)
{
    constexpr qsizetype nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    constexpr qsizetype overhead = nonceSize + crypto_aead_xchacha20poly1305_ietf_ABYTES;
    // 24 bytes of nonce and 16 of tag make 40: a shorter value would give the message below a
    // negative size, and one of exactly 40 opens to an empty text.
    if (sealed.size() < overhead)
        return std::nullopt;
    KeyHolder key;
    if (!loadSealKey(key.bytes, false))
        return std::nullopt;
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    unsigned long long length = 0;
    const int opened = crypto_aead_xchacha20poly1305_ietf_decrypt(
        reinterpret_cast<unsigned char *>(message.data()), &length, nullptr,
        bytesOf(sealed) + nonceSize, static_cast<unsigned long long>(sealed.size() - nonceSize),
        bytesOf(binding), static_cast<unsigned long long>(binding.size()), bytesOf(sealed),
        key.bytes.data());
    if (opened != 0)
        return std::nullopt;
    // fromUtf8() makes its own copy, so the decrypted bytes can be wiped before returning.
    QString result = QString::fromUtf8(message);
    sodium_memzero(message.data(), static_cast<size_t>(message.size()));
    return result;
}

// A value sealed the old way, with the user's key and bound to nothing.
std::optional<QString> openOld(const QByteArray &sealed)
{
    constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (sealed.size() < overhead)
        return std::nullopt;
    KeyHolder key;
    if (!loadKey(key.bytes, false))
        return std::nullopt;
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    const int opened = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char *>(message.data()),
        bytesOf(sealed) + crypto_secretbox_NONCEBYTES,
        static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES),
        bytesOf(sealed), key.bytes.data());
    if (opened != 0)
        return std::nullopt;
    QString result = QString::fromUtf8(message);
    sodium_memzero(message.data(), static_cast<size_t>(message.size()));
    return result;
}

} // namespace

QString protectSecret(const QString &clear, const QByteArray &binding)
{
    KeyHolder key;
    if (!loadSealKey(key.bytes, true))
        return QString();
    constexpr qsizetype nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    QByteArray message = clear.toUtf8();
    // The result is the nonce, then the ciphertext with its tag. Five bytes of text make 24 + 16 +
    // 5 = 45 bytes, so 60 base64 characters after the prefix.
    QByteArray sealed(nonceSize + crypto_aead_xchacha20poly1305_ietf_ABYTES + message.size(),
                      Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, nonceSize);
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + nonceSize, nullptr, bytesOf(message),
        static_cast<unsigned long long>(message.size()), bytesOf(binding),
        static_cast<unsigned long long>(binding.size()), nullptr, nonce, key.bytes.data());
    sodium_memzero(message.data(), static_cast<size_t>(message.size()));
    return QLatin1String(kSecretPrefix) + QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> unprotectSecret(const QString &stored, const QByteArray &binding,
                                       bool *needsResealing)
{
    const QLatin1String prefix(kSecretPrefix);
    const QLatin1String oldPrefix(kOldSecretPrefix);
    const bool bound = stored.startsWith(prefix);
    const bool old = !bound && stored.startsWith(oldPrefix);
    // Set before the value is opened, so an old value that fails to open also reports true; the
    // caller has to check the returned value first.
    if (needsResealing)
        *needsResealing = !bound;
    if (!bound && !old)
        return stored;
    const auto sealed = decoded(stored.mid(bound ? prefix.size() : oldPrefix.size()));
    if (!sealed)
        return std::nullopt;
    return bound ? openBound(*sealed, binding) : openOld(*sealed);
}

} // namespace platform
