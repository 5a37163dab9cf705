#pragma once
// Passwords and pass phrases kept in settings files are stored sealed with a
// key that belongs to the user: 32 random bytes in a key file in the user's
// config folder, readable by the user alone. A sealed value is a single line
// of text that can stand as a settings value.
#include <QString>
#include <optional>

namespace platform
{

// The prefix that marks a sealed value, and the one of values sealed by
// earlier versions, which bound a value to no entry.
inline constexpr char kSecretPrefix[] = "enc2:";
inline constexpr char kOldSecretPrefix[] = "enc1:";

// The user's key file; it is made on the first protectSecret().
QString secretKeyFile();

// The clear text sealed with a fresh random nonce and bound to `binding`
// (the name of the place the value is kept): kSecretPrefix followed by the
// base64 form of nonce and ciphertext. The binding is authenticated with the
// value but not stored, so the sealed value opens only with the same
// binding and cannot be moved to another place. Empty text when the key
// file cannot be made or read, or is refused (not a plain file of the
// user's own, open to others, or of the wrong size).
QString protectSecret(const QString &clear, const QByteArray &binding);

// The clear text of a stored value kept under `binding`. A value without a
// prefix is clear text left by an older program, and a value with
// kOldSecretPrefix was sealed without a binding: either is returned and
// *needsResealing is set, so the caller writes it back sealed at once.
// Nothing when a sealed value cannot be opened: it was changed, moved from
// another binding, sealed with another key, or the key file is missing or
// refused.
std::optional<QString> unprotectSecret(const QString &stored, const QByteArray &binding,
                                       bool *needsResealing = nullptr);

} // namespace platform
