#pragma once
// Private-profile (INI) files read and written the way the Windows profile
// functions do it, so settings files move between stations unchanged.
//
// - Section and key names match without regard to case; the first matching
//   section, and the first matching key in it, wins.
// - Keys and values are read with blanks and tabs around them removed. Lines
//   starting with ";" are comments. Lines before the first section belong to
//   no section.
// - A missing file, section or key reads as the default; a missing file is
//   created by the first write (its folder must exist).
// - A write changes only the lines it is about: every other section, key,
//   comment and blank line stays where it was, also those written by others.
// - Files are Windows-1252 text with CR LF line ends. A file is rewritten
//   through a temporary file, so a failed write leaves the old file whole.
// - File names go through resolvePath(): stored spellings ("C:\POS_Settings\...")
//   become local paths, an existing file is found without regard to case, and
//   a new file is created under the name as given.
#include <QString>
#include <optional>

namespace platform
{

// The local file the profile functions work on for `fileName`.
QString profileFilePath(const QString &fileName);
bool profileFileExists(const QString &fileName);

// The key's value, or `defaultValue` with its trailing blanks removed when the
// key is missing; at most `bufferSize` - 1 characters of it.
QString getPrivateProfileString(const QString &section, const QString &key,
                                const QString &defaultValue, int bufferSize,
                                const QString &fileName);
// The key's value read as a whole number: optional sign and leading decimal
// digits, wrapping at 32 bits; text without digits gives 0, a missing key
// `defaultValue`.
quint32 getPrivateProfileInt(const QString &section, const QString &key, int defaultValue,
                             const QString &fileName);
// The section's lines ("key=value", or the bare text of a line without "="),
// each followed by a NUL. When they need more than `bufferSize` characters
// (with the closing NUL) the text is cut to `bufferSize` - 2 characters.
QString getPrivateProfileSection(const QString &section, int bufferSize, const QString &fileName);
// The section names in file order (each name once), each followed by a NUL,
// cut as getPrivateProfileSection cuts.
QString getPrivateProfileSectionNames(int bufferSize, const QString &fileName);

// With a key and a value: sets the first matching key of the first matching
// section, or appends the key at the end of the section, or appends the
// section at the end of the file. With a key and no value: removes the key
// from the section. With neither: removes every section of that name with
// all its lines. Line breaks in names and values become blanks, so a value
// never turns into lines of its own. False when the file cannot be written
// (read-only file, missing folder).
bool writePrivateProfileString(const QString &section, const std::optional<QString> &key,
                               const std::optional<QString> &value, const QString &fileName);
// Replaces every line of the first matching section with `lines` (given
// NUL-separated, written as they are), or appends the section at the end of
// the file. An empty text leaves the section with no lines.
bool writePrivateProfileSection(const QString &section, const QString &lines,
                                const QString &fileName);

} // namespace platform
