#pragma once
// The arguments with which the reports built from a sales log are opened by
// name through the window registry: the X report "XREPORTCREATE" and the
// summaries "GETDEPTREPORT", "SUPPLIERREPORTCREATE", "CUSTREPORTCREATE",
// "CLERKREPORTCREATE" and "REGIONREPORTCREATE". The report runs on the
// given log (the caller's table object, neither opened nor closed by the
// report), previews what it built with its title, and leaves no window open.
#include <QString>

class DBSERVER;

struct SalesReportArgs {
    DBSERVER *log = nullptr;
    QString station; // the X report's codes of a received log; empty for the own log
    QString location;
};
