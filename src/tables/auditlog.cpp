#include "tables/auditlog.h"

#include "common/clock.h"
#include "common/globals.h"
#include "common/text.h"

QString auditLogPath()
{
    return ProgramFolder + QStringLiteral("VOEVENT.LOG");
}

QString auditEntryHeader()
{
    const QString staff = CurrentStaff.trimmed();
    const QDateTime now = service<Clock>().now();
    const QString date = now.date().toString(DayFirstDates ? QStringLiteral("dd/MM/yyyy")
                                                           : QStringLiteral("MM/dd/yyyy"));
    return QStringLiteral("\r\n>>") + (staff.isEmpty() ? QStringLiteral("STAFF") : staff) +
           QStringLiteral(" ON ") + date + QStringLiteral(" AT ") +
           now.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("\r\n");
}

void WRITEAUDITENTRY(const QString &eventText)
{
    STRING2FILE(auditEntryHeader() + eventText, auditLogPath(), false);
}
