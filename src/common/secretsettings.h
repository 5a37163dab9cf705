#pragma once
// Passwords and pass phrases in settings files, always stored sealed with the
// user's key (platform/secretstore.h), never in clear.
#include <QString>

class INIFILESPEC;

// The clear text of the secret stored under the key. A value found in clear
// or sealed the old way (bound to no entry) is written back sealed at once.
// Empty text when nothing is stored or the stored value cannot be opened (the
// stored value is then left as it is); a value sealed for another entry and
// copied here does not open.
QString readSecret(INIFILESPEC &ini, const QString &section, const QString &key);

// Stores the secret sealed under the key and bound to its section and key
// (whatever their case). False, with the file untouched,
// when it cannot be sealed or its sealed form is longer than a settings value
// can be read back, or when the file cannot be written.
bool writeSecret(INIFILESPEC &ini, const QString &section, const QString &key,
                 const QString &clear);
