#include "register/drawer/xreport.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/pos.h"
#include "reports/mygetdates.h"
#include "reports/preports.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/xreport.h"

namespace
{

void askDates(QWidget *owner)
{
    controls::openWindow(QStringLiteral("MYGETDATES"), owner);
}

struct NamedSummary {
    const char *builder;
    SummaryKind kind;
};
const NamedSummary kSummaries[] = {
    {"GETDEPTREPORT", SummaryKind::Department},  {"SUPPLIERREPORTCREATE", SummaryKind::Supplier},
    {"CUSTREPORTCREATE", SummaryKind::Customer}, {"CLERKREPORTCREATE", SummaryKind::Staff},
    {"REGIONREPORTCREATE", SummaryKind::Region},
};

// Runs a builder with the owner's pointer busy and the log's notifications
// held, and previews the work table on true. Only the owner's pointer: the
// date dialog and the preview show the arrow.
template <class Build> void runReport(QWidget *owner, DBSERVER &log, const QString &title, Build b)
{
    HourglassPointer busy(owner);
    log.SuspendNotification();
    const bool any = b();
    if (any)
        PREPORTS(owner, title);
    log.ResetNotification();
}

} // namespace

bool XREPORTCREATE(QWidget *owner, DBSERVER &log, const QString &station, const QString &location)
{
    if (!station.isEmpty())
        PrinterOutputMode = 1;
    const QString noSales = QStringLiteral("Sorry - no sales to print at this time.");
    if (log.RecCount() == 0) {
        MSG_STOP(noSales, QStringLiteral("MESSAGE"));
        return false;
    }
    askDates(owner);
    const QDate from = ReportStartDate;
    const QDate to = ReportEndDate;
    if (!from.isValid() || !to.isValid() || from > to) {
        if (from.isValid() && (!to.isValid() || from > to))
            MSG_STOP(QStringLiteral("Sorry - start date must come before end date."),
                     QStringLiteral("OOPS"));
        return false;
    }
    // The old report lines go before the log is read, also when the range
    // turns out to hold no sales.
    ReportWorkTable::erase();
    // The range's lines are gathered and put in department and stock-code
    // order in memory, not in an XREPORT work table: its QTY (7,2) is
    // narrower than the log's (10,2), so a line of 10,000 pieces or more
    // would not fit and be lost from the sums. With no work record to append
    // there is no failed append to tell, under the title "FILE SYSTEM ERROR":
    // "Failed to add record to x-report.dbf."
    XReportData data;
    {
        BusyPointer busy;
        data = collectXReport(log, from, to);
    }
    if (data.rows.isEmpty()) {
        MSG_STOP(noSales, QStringLiteral("MESSAGE"));
        return false;
    }
    const bool own = station.isEmpty();
    const XReportHeading heading{own ? LocationCode : location,
                                 own ? StationCode : station,
                                 dateToText(service<Clock>().today()),
                                 AMPMTIME(),
                                 dateToText(from),
                                 dateToText(to)};
    ReportWorkTable report;
    if (!report.open(owner))
        return false;
    report.addLines(xReportLines(data, PrinterOutputMode == 2, heading));
    report.close();
    return true;
}

bool salesSummaryReport(QWidget *owner, DBSERVER &log, SummaryKind kind)
{
    log.GoTop();
    askDates(owner);
    const QDate from = ReportStartDate;
    const QDate to = ReportEndDate;
    if (!from.isValid() || !to.isValid() || from > to) {
        // An empty end date is earlier than any start date.
        if (from.isValid() && (!to.isValid() || from > to))
            MSG_STOP(QStringLiteral("Sorry - no valid date range supplied."),
                     QStringLiteral("INVALID RANGE"));
        return false;
    }
    if (!ReportWorkTable::eraseOrSay(QStringLiteral("Could not erase old print file. Error - ")))
        return false;
    ReportWorkTable report;
    if (!report.open(owner))
        return false;
    // The first, empty line is the check that the table takes lines.
    if (!report.addLine(QString())) {
        ReportWorkTable::reportAppendFailure();
        report.close();
        return false;
    }
    SummaryOptions options;
    options.kind = kind;
    options.from = from;
    options.to = to;
    options.narrow = PrinterOutputMode == 2;
    options.location = LocationCode;
    options.station = StationCode;
    options.fromText = dateToText(from);
    options.toText = dateToText(to);
    options.lockRecord = [owner](DBSERVER &table) { return RECLOCK(owner, table, 5); };
    SummaryResult result;
    {
        BusyPointer busy;
        result = buildSalesSummary(log, options);
    }
    report.addLines(result.lines.mid(1));
    closeSummaryWorkTable(report, kind);
    if (result.counted == 0) {
        MSG(QStringLiteral("No sales to report at this time."), QStringLiteral("NO SALES"));
        return false;
    }
    return true;
}

void closeSummaryWorkTable(ReportWorkTable &report, SummaryKind kind)
{
    if (!report.close() && kind != SummaryKind::Department)
        MSG(PrintFile + QStringLiteral(" was not closed."), QStringLiteral("FILE ERROR"));
}

void registerSalesReportWindows()
{
    controls::registerWindowWith<SalesReportArgs>(
        QStringLiteral("XREPORTCREATE"),
        [](QWidget *owner, const SalesReportArgs &args) -> QWidget * {
            if (args.log)
                runReport(owner, *args.log, QStringLiteral("X-REPORT "), [&] {
                    return XREPORTCREATE(owner, *args.log, args.station, args.location);
                });
            return nullptr;
        });
    for (const NamedSummary &summary : kSummaries) {
        const SummaryKind kind = summary.kind;
        controls::registerWindowWith<SalesReportArgs>(
            QString::fromLatin1(summary.builder),
            [kind](QWidget *owner, const SalesReportArgs &args) -> QWidget * {
                if (args.log)
                    runReport(owner, *args.log, summaryTitle(kind),
                              [&] { return salesSummaryReport(owner, *args.log, kind); });
                return nullptr;
            });
    }
}

// --- the register's Reports menu --------------------------------------------------

void POS::PRINTXREPORT()
{
    if (OSALESLOG)
        runReport(this, *OSALESLOG, QStringLiteral("X-REPORT "),
                  [this] { return XREPORTCREATE(this, *OSALESLOG); });
}

void POS::runSummaryCommand(int kind)
{
    if (!OSALESLOG)
        return;
    const auto k = SummaryKind(kind);
    runReport(this, *OSALESLOG, summaryTitle(k),
              [this, k] { return salesSummaryReport(this, *OSALESLOG, k); });
}

void POS::PRINTDEPTREPORT()
{
    runSummaryCommand(int(SummaryKind::Department));
}

void POS::PRINTSUPPLIERREPORT()
{
    runSummaryCommand(int(SummaryKind::Supplier));
}

void POS::PRINTCUSTREPORT()
{
    runSummaryCommand(int(SummaryKind::Customer));
}

void POS::PRINTCLERKREPORT()
{
    runSummaryCommand(int(SummaryKind::Staff));
}

void POS::PRINTREGIONREPORT()
{
    runSummaryCommand(int(SummaryKind::Region));
}
