#pragma once
// Paths as the tables and settings store them ("C:\POS_Settings\Labels.csv",
// "POS\POSINV.DBF") and as this machine spells them. Every stored path goes
// through localPath() before it is used, and every open of an existing file
// goes through resolvePath(), which finds the file whatever the letter case
// of its name, as the shared folders of a store are used on Windows.
#include <QChar>
#include <QString>

namespace platform
{

// A path cut into drive ("C:" or empty), folder (up to and including the
// last "\" or "/", or empty), bare name and extension (from the last "." of
// the name, with the dot, or empty). A name that starts with its only dot
// (".profile") is all extension, as the run-time library's splitter has it.
struct PathParts {
    QString drive;
    QString folder;
    QString name;
    QString extension;
};
PathParts splitPath(const QString &path);

// Index of the last character of the path that ends a folder or a drive:
// "\", "/" or ":"; -1 when there is none.
qsizetype lastSeparator(const QString &path);

// The local spelling of a stored path: backslashes become "/"; a path in
// the fixed settings folder "C:\POS_Settings\" (any case) lands in this
// station's settings folder; any other drive-letter path "X:\..." lands under
// "/". Other paths keep their text, with "/" for "\".
QString localPath(const QString &path);

// The existing file (not folder) the path names, found without regard to the
// case of its folders and name; empty when there is none.
QString findFile(const QString &path);
// The existing folder the path names, found the same way; empty when none.
QString findFolder(const QString &path);
// The path to open for a stored path: the local spelling of an existing file
// or folder when one is found case-free (a file named without a folder and
// not found in the current folder is looked for in the search folder);
// otherwise the local path with its
// folder part replaced by the existing folder's spelling, so that a new file
// is created under the name as written.
QString resolvePath(const QString &path);

// The folder a table named without a folder is looked for in when it is not
// in the current folder (the active location's data folder, set at start-up;
// empty for none). Kept with a trailing "/".
void setSearchFolder(const QString &folder);
QString searchFolder();

} // namespace platform
