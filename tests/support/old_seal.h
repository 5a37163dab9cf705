#pragma once
// A value sealed the way earlier versions sealed stored secrets: the user's
// key alone, bound to no entry (nonce, then the secret box). Tests use it to
// check that such values still open and are sealed again.
#include <QByteArray>

#include <sodium.h>

inline QByteArray sealTheOldWay(const QByteArray &message, const QByteArray &userKey)
{
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                      '\0');
    auto *bytes = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(bytes, crypto_secretbox_NONCEBYTES);
    const int result = crypto_secretbox_easy(
        bytes + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char *>(message.constData()), message.size(), bytes,
        reinterpret_cast<const unsigned char *>(userKey.constData()));
    return result == 0 ? sealed : QByteArray();
}
