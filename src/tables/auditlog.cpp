/*
 * Builds the entries of the audit log and sends the table engine's journal notes there too.
 * WRITEAUDITENTRY() joins the head from auditEntryHeader() to the caller's text, and the handler
 * installed by logJournalsSetAside() passes its notes through that same function.
 */
#include "tables/auditlog.h"

#include "common/clock.h"
#include "common/globals.h"
#include "common/text.h"
#include "xbase/journal.h"
#include "xbase/service.h"

QString auditLogPath()
{
    return ProgramFolder + QStringLiteral("VOEVENT.LOG");
}

QString auditEntryHeader()
{
    const QString staff = CurrentStaff.trimmed();
    // Read once, so that the date and the time of a head belong to the same moment, even around
    // midnight.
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

void logJournalsSetAside()
{
    class ToTheLog : public xbase::JournalEvents
    {
      public:
        void setAside(const std::string &note) override
        {
            WRITEAUDITENTRY(QStringLiteral("  ") + QString::fromStdString(note) +
                            QStringLiteral("\r\n"));
        }
    };
    // Handed over by pointer, so the object has to outlive this call; hence static.
    static ToTheLog toTheLog;
    installService<xbase::JournalEvents>(&toTheLog);
}
