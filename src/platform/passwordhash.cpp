#include "platform/passwordhash.h"

#include <sodium.h>

namespace platform
{

namespace
{

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

static_assert(PasswordSaltSize == crypto_pwhash_SALTBYTES);

} // namespace

QByteArray randomBytes(int count)
{
    if (count < 0 || !sodiumReady())
        return {};
    QByteArray bytes(count, '\0');
    randombytes_buf(bytes.data(), size_t(count));
    return bytes;
}

QByteArray passwordHash(const QByteArray &password, const QByteArray &salt, int length)
{
    if (!sodiumReady() || salt.size() != PasswordSaltSize || length < int(crypto_pwhash_BYTES_MIN))
        return {};
    QByteArray hash(length, '\0');
    const int rc =
        crypto_pwhash(reinterpret_cast<unsigned char *>(hash.data()), size_t(length),
                      password.constData(), static_cast<unsigned long long>(password.size()),
                      reinterpret_cast<const unsigned char *>(salt.constData()),
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                      crypto_pwhash_ALG_ARGON2ID13);
    if (rc != 0) {
        wipe(hash);
        return {};
    }
    return hash;
}

void wipe(void *data, std::size_t size)
{
    sodium_memzero(data, size);
}

void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        sodium_memzero(bytes.data(), size_t(bytes.size()));
}

} // namespace platform
