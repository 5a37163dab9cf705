#pragma once
// The "SYSTEM STATUS" box of a table window's Get Info: the table's file,
// size, date, record and flag counts, sort, place, index, sharing and locks,
// and the machine's memory.
#include <QString>
#include <QStringList>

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

// The counts of one walk through the table's current view: its records,
// those flagged, and the place of the record the table was on (counted up to
// it; all the records when it is not in the view, `met` false).
struct TableCounts {
    int total = 0;
    int flagged = 0;
    int position = 0;
    bool met = false;
};

// Walks the table's current view once, notices suspended, and puts the
// table back on its record.
TableCounts countTableView(DBSERVER &table, const QString &flagField);

// The box's lines for those counts: file, size, date, counts, sort, place,
// index, sharing, locks and memory.
QStringList tableStatusLines(DBSERVER &table, const TableStatusText &text,
                             const TableCounts &counts);

// Walks the table's current view once (notices suspended, the record put
// back) and shows the box.
void showTableStatus(DBSERVER &table, const TableStatusText &text);

// Whole millions of bytes of a /proc/meminfo line ("MemTotal:  8000 kB").
qint64 memoryMegabytes(const char *key);

} // namespace controls
