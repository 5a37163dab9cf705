#pragma once
// The one-way function behind stored password values and the secure random
// bytes for their salt, from the platform's cryptography library.
#include <QByteArray>
#include <cstddef>

namespace platform
{

// The size of the salt passwordHash() takes.
inline constexpr int PasswordSaltSize = 16;

// `count` bytes from the system's secure random source; empty when the
// source cannot be used.
QByteArray randomBytes(int count);

// The one-way value (Argon2id with the interactive limits) of `password`
// with `salt` (PasswordSaltSize bytes), `length` bytes long (at least 16);
// empty when it cannot be made.
QByteArray passwordHash(const QByteArray &password, const QByteArray &salt, int length);

// Overwrites the bytes with zeros so that secrets do not stay in memory; the
// compiler cannot leave the write out.
void wipe(void *data, std::size_t size);
void wipe(QByteArray &bytes);

} // namespace platform
