#pragma once
// One-way password values. USERS.DBF never holds a password in clear: its
// P_WORD field holds a value derived from the entry with Argon2id and a
// store-wide random salt kept in "USERS.SLT" beside the table. Signing in
// compares the value of what was typed with the stored one.
#include <QByteArray>
#include <QString>

// Length of a value: the width of the P_WORD field.
inline constexpr int PasswordValueLength = 10;

// The value stored for `entry` in the users table of `usersFolder`. The
// entry counts in capitals and without trailing blanks (as the field holds
// it), so "secret" and "SECRET" give the same value. An empty entry gives an
// empty value, which matches nobody. The value is ten digits and capital
// letters. Empty as well when the salt cannot be read or made (the caller
// must then store nothing).
QString passwordValue(const QString &entry, const QString &usersFolder);

// The store's salt in `usersFolder`: read from "USERS.SLT" (found whatever
// the letter case of its name), or made once with fresh random bytes and
// owner-only access when there is none. Empty when it can be neither read
// nor made, or when the file does not hold a salt of the right size.
QByteArray passwordSalt(const QString &usersFolder);
