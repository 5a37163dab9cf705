#pragma once
// Passwords and pass phrases kept in settings files are stored sealed with a
// key that belongs to the user: 32 random bytes in a key file in the user's
// config folder, readable by the user alone. A sealed value is a single line
// of text that can stand as a settings value.
#include <QString>
#include <optional>

namespace platform
{

// The prefix that marks a sealed value.
inline constexpr char SecretPrefix[] = "enc1:";

// The user's key file; it is made on the first protectSecret().
QString secretKeyFile();

// The clear text sealed with a fresh random nonce: SecretPrefix followed by
// the base64 form of nonce and ciphertext. Empty text when the key file
// cannot be made or read, or is refused (not a plain file of the user's own,
// open to others, or of the wrong size).
QString protectSecret(const QString &clear);

// The clear text of a stored value. A value without SecretPrefix is clear
// text left by an older program: it is returned as it is and *storedInClear
// is set, so the caller writes it back sealed at once. Nothing when a sealed
// value cannot be opened: it was changed, sealed with another key, or the
// key file is missing or refused.
std::optional<QString> unprotectSecret(const QString &stored, bool *storedInClear = nullptr);

} // namespace platform
