#pragma once
// The X report ("Itemized Daily Sales") of a station's sales log: every
// logged line of a date range, grouped by department and then by stock
// code, with quantity, gross and cost of goods, department subtotals and
// grand totals, the total of discounts and the counts of voided and
// returned items. Reading the log and writing the text are apart, so the
// text is built and tested on plain rows.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class DBSERVER;

// One listed line of the log, cut as the report keeps it: department to 13
// characters, description to 30, and a returned line's quantity with its
// sign reversed.
struct XReportRow {
    QString dept;
    QString plu;
    QString prod;
    double qty = 0;
    double total = 0;
    double cogs = 0;
    double discount = 0;
};

struct XReportData {
    // One row per department (its first 13 characters) and stock code, the
    // lines' amounts summed under the first line's description, in the order
    // the first line of each came.
    QList<XReportRow> rows;
    qint64 voided = 0; // absolute quantities, each addition whole
    qint64 returned = 0;
};

// One pass over the log from its first record in its current order: the
// lines dated from `from` to `to` (both included) that have a description.
// A status holding "VOID" adds to the voided count and is not listed; one
// holding "RETURN" adds to the returned count; one holding "PAYMENT" is
// not listed. The log is only read.
XReportData collectXReport(DBSERVER &log, const QDate &from, const QDate &to);

struct XReportHeading {
    QString location;
    QString station;
    QString dateText; // today in the program's date format
    QString timeText; // AMPMTIME
    QString fromText;
    QString toText;
};

// The report's lines, `narrow` for the 40-column receipt printer (39
// characters wide), else the wide layout (78, rule lines 79). The rows are
// taken in department-and-code order (ties keep their log order); an item
// is a run of one stock code within a department.
QStringList xReportLines(const XReportData &data, bool narrow, const XReportHeading &heading);
