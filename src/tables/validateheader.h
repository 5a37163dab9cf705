#pragma once
// The header check of a table file: the dBASE header and field descriptors
// are read with plain file reads (not through the table engine, which would
// refuse a damaged file) and every fault found is listed as a text.
#include <QString>
#include <QStringList>

// Checks the header of the table file at the path (found without regard to
// the case of its name). Returns the faults in the order the checks run; an
// empty list means the header is sound. An empty path gives {"No DBF Passed"},
// a path naming no file {"DBF Not Found"}.
QStringList VALIDATEHEADER(const QString &tableFile);

// The same check on a table file already open for reading as the low-level
// file descriptor; the memo file is looked for beside the open file. The
// descriptor is left open and its file position is not moved.
QStringList VALIDATEHEADER(int handle);
