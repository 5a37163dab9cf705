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
            return parts.value(1).toLongLong() * 1024 / 1000000;
        }
    return 0;
}

void showTableStatus(DBSERVER &t, const TableStatusText &text)
{
    const quint32 noted = t.RecNo();
    BusyPointer busy;
    t.SuspendNotification();
    int total = 0, flagged = 0, position = 0;
    bool met = false;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        ++total;
        if (t.FieldGet(text.flagField).toBool())
            ++flagged;
        if (!met) {
            ++position;
            met = t.RecNo() == noted;
        }
    }
    t.GoTo(noted);
    t.ResetNotification();

    const xbase::Workarea &wa = t.workarea();
    const xbase::Table &table = wa.table();
    const qint64 size = qint64(table.recordLength()) * t.RecCount() + table.headerLength() + 1;
    const QString index =
        wa.order() > 0 ? QString::fromStdString(wa.orderInfo(wa.order()).indexPath) : QString();
    const QString rule(70, QLatin1Char('-'));
    const QString yes = QStringLiteral("Yes"), no = QStringLiteral("No");
    const QStringList lines = {
        text.fileLine,
        QStringLiteral("File Size : ") + QString::number(size),
        QStringLiteral("Last Updated : ") +
            dateToText(QFileInfo(t.FileSpec()).lastModified().date()),
        text.totalCaption + QString::number(total),
        QStringLiteral("Total Flagged : ") + QString::number(flagged),
        rule,
        QStringLiteral("Current Sort : ") + text.sortName,
        text.positionCaption + QString::number(position),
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
    busy.done();
    MSG_INFO(lines.join(QStringLiteral("\r\n")), QStringLiteral("SYSTEM STATUS"));
}

} // namespace controls
