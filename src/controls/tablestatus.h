#pragma once
// The "SYSTEM STATUS" box of a table window's Get Info: the table's file,
// size, date, record and flag counts, sort, place, index, sharing and locks,
// and the machine's memory.
#include <QString>

class DBSERVER;

namespace controls
{

struct TableStatusText {
    QString fileLine;        // "Current List : " + the file as shown
    QString totalCaption;    // "Total Clients : "
    QString flagField;       // the logical field counted as flagged
    QString sortName;        // the current sort as the window names it
    QString positionCaption; // "Current Position : Client "
};

// Walks the table's current view once (notices suspended, the record put
// back) and shows the box.
void showTableStatus(DBSERVER &table, const TableStatusText &text);

// Whole millions of bytes of a /proc/meminfo line ("MemTotal:  8000 kB").
qint64 memoryMegabytes(const char *key);

} // namespace controls
