#pragma once
// The reports built from a station's sales log, as the register and the
// itemized sales-log window run them: the X report ("Itemized Daily Sales")
// and the five summary reports. Each builder asks for the date range
// (MYGETDATES over the owner), writes its lines into the report work table
// and returns true when there is something to print; it shows its own
// messages. The caller previews the work table with the report's title.
//
// registerSalesReportWindows() also makes each builder reachable by its
// name through the window registry ("XREPORTCREATE", "GETDEPTREPORT",
// "SUPPLIERREPORTCREATE", "CUSTREPORTCREATE", "CLERKREPORTCREATE",
// "REGIONREPORTCREATE"), opened with SalesReportArgs: the builder runs on the
// given log with the owner's pointer busy and the log's notifications
// suspended, and on true the preview opens with the report's title. No
// window stays open.
#include <QString>

#include "register/saleslog/salesreportargs.h"
#include "tables/salessummary.h"

class DBSERVER;
class QWidget;
class ReportWorkTable;

// The X report of `log`. A non-empty station code (a log received from
// another location) puts the receipt output in full-page mode and names
// that station and location in the heading; otherwise the station's own
// codes are named.
bool XREPORTCREATE(QWidget *owner, DBSERVER &log, const QString &station = QString(),
                   const QString &location = QString());

// The summary report of the kind (GETDEPTREPORT, SUPPLIERREPORTCREATE,
// CUSTREPORTCREATE, CLERKREPORTCREATE, REGIONREPORTCREATE).
bool salesSummaryReport(QWidget *owner, DBSERVER &log, SummaryKind kind);
// Closes a summary's work table. The supplier, customer, staff and region
// reports say PrintFile + " was not closed." (title "FILE ERROR") when the
// close fails, and go on; the department report says nothing.
void closeSummaryWorkTable(ReportWorkTable &report, SummaryKind kind);

void registerSalesReportWindows();
