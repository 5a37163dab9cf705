/*
 * Walks a table's current view to count it, joins the counts with the file and lock facts of its
 * work area and the machine's memory, and shows the lines in one message box. showTableStatus
 * drives the rest: the count moves the table, so the lines are built only after the record has
 * been put back.
 */
#include "controls/tablestatus.h"

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/messages.h"
#include "tables/dbserver.h"
#include "xbase/workarea.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace controls
{

qint64 memoryMegabytes(const char *key)
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(key)) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            // The figure is in units of 1024 bytes: 8000 makes 8192000 bytes and, the division
            // dropping the rest, 8. A line without a figure gives 0.
            return parts.value(1).toLongLong() * 1024 / 1000000;
        }
    return 0;
}

TableCounts countTableView(DBSERVER &t, const QString &flagField)
{
    const quint32 noted = t.RecNo();
    t.SuspendNotification();
    TableCounts counts;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        ++counts.total;
        if (t.FieldGet(flagField).toBool())
            ++counts.flagged;
        if (!counts.met) {
            // Counts up to and including the noted record: when that is third in the view,
            // position stops at 3 while total runs on.
            ++counts.position;
            counts.met = t.RecNo() == noted;
        }
    }
    t.GoTo(noted);
    t.ResetNotification();
    return counts;
}

QStringList tableStatusLines(DBSERVER &t, const TableStatusText &text, const TableCounts &counts)
{
    const xbase::Workarea &wa = t.workarea();
    const xbase::Table &table = wa.table();
    // Widened to 64 bits before multiplying; 50 records of 100 bytes with a 322-byte header give
    // 5323.
    const qint64 size = qint64(table.recordLength()) * t.RecCount() + table.headerLength() + 1;
    // With no order in force (0) orderInfo is not asked and the path stays empty.
    const QString index =
        wa.order() > 0 ? QString::fromStdString(wa.orderInfo(wa.order()).indexPath) : QString();
    const QString rule(70, QLatin1Char('-'));
    const QString yes = QStringLiteral("Yes"), no = QStringLiteral("No");
    return {
        text.fileLine,
        QStringLiteral("File Size : ") + QString::number(size),
        QStringLiteral("Last Updated : ") +
            dateToText(QFileInfo(t.FileSpec()).lastModified().date()),
        text.totalCaption + QString::number(counts.total),
        QStringLiteral("Total Flagged : ") + QString::number(counts.flagged),
        rule,
        QStringLiteral("Current Sort : ") + text.sortName,
        text.positionCaption + QString::number(counts.position),
        QStringLiteral("Active Index File : ") + index,
        QStringLiteral("Shared Access : ") + (t.Shared() ? yes : no),
        QStringLiteral("File Locked : ") + (t.FileLocked() ? yes : no),
        QStringLiteral("Records Locked : ") + QString::number(table.recordLockCount()),
        rule,
        QStringLiteral("System Memory : ") + QString::number(memoryMegabytes("MemTotal:")) +
            QStringLiteral(" MB"),
        QStringLiteral("Dynamic Free Memory: ") +
            QString::number(memoryMegabytes("MemAvailable:")) + QStringLiteral(" MB"),
    };
}

void showTableStatus(DBSERVER &t, const TableStatusText &text)
{
    BusyPointer busy;
    const QStringList lines = tableStatusLines(t, text, countTableView(t, text.flagField));
    // Ended here, since the scope lasts until MSG_INFO returns.
    busy.done();
    MSG_INFO(lines.join(QStringLiteral("\r\n")), QStringLiteral("SYSTEM STATUS"));
}

} // namespace controls
