#pragma once
// TOLVFTP.INI, the store's FTP settings in the program folder: section "FTP"
// for the FTP window, section "EC_FTP" for the web-shop host.
//
// Keys are read with a plain scan of the file text (GETINISTRING): the
// header "[" + SECTION + "]" and the key "KEY=" are found with exact case as
// written in capitals, a section's text ends at the next "[" anywhere, and
// a value runs to the next CR LF; nothing is trimmed. Writes go through the
// profile writer (platform/profile.h), which keeps every other line.
//
// "PASSWORD" is kept sealed with the user's key (platform/secretstore.h),
// bound to its section and key. A clear value left by an older version
// reads as itself and is sealed by the next save; a sealed value this user
// cannot open reads empty, and a save with the password left empty keeps it,
// so another user's setting survives.
#include <QString>
#include <QStringList>

// ProgramFolder + "TOLVFTP.INI".
QString ftpSettingsFile();
// Makes the file holding "[FTP]" alone when it does not exist.
void ensureFtpSettingsFile(const QString &file);

QString GETINISTRING(const QString &section, const QString &key, const QString &file);
QString GETSECTIONSETTING(const QString &sectionText, const QString &key,
                          const QString &defaultValue);
bool SETINISTRING(const QString &section, const QString &key, const QString &file,
                  const QString &value);
// User, password (clear), directory, server, proxy and the Use HTTP text.
QStringList GETFTPSETUP(const QString &file);
// False, writing nothing, for fewer than six values.
bool SETFTPSETUP(const QString &file, const QStringList &values);
QString GETINISTRINGX(const QString &section, const QString &key, const QString &file);
int GETINIINT(const QString &section, const QString &key, const QString &file);

// The clear password of a section; empty when none or it does not open.
QString readFtpPassword(const QString &section, const QString &file);
// Seals and writes it; an empty password leaves a value this user cannot
// open as it is.
bool writeFtpPassword(const QString &section, const QString &file, const QString &clear);
