#pragma once
// The five summary reports of a station's sales log: sales of a date range
// grouped by department (with the taxes collected and the discounts given),
// by supplier, by customer, by staff member or by region, each group with
// its gross sales, cost of goods and net sales, then the totals.
//
// A run marks the lines it reports in the log's flag field PRTFLAG (TRUE on
// every selected line, FALSE on every other one it could lock; the marks
// stay in the log), then groups the marked lines by the raw value of the
// group field. The text comes in a narrow layout (39 columns) for the
// 40-column receipt printer, otherwise in a wide one (80 columns); its
// first line is always empty.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class DBSERVER;

enum class SummaryKind { Department, Supplier, Customer, Staff, Region };

struct SummaryOptions {
    SummaryKind kind = SummaryKind::Department;
    QDate from;
    QDate to;
    bool narrow = false;
    QString location;
    QString station;
    QString fromText; // the range's dates in the program's date format
    QString toText;
    // Locks the log's current record for writing its mark; false when the
    // lock was refused (the record then keeps its mark). Without one the
    // table's own record lock is taken. The marks are written under the
    // log's file lock, taken a slice of records at a time without waiting,
    // each slice's marks together and in place (a mark is one byte of its
    // record); record locks serve only the slices for which that lock was
    // refused, and a log with an open order is marked a record at a time.
    std::function<bool(DBSERVER &)> lockRecord;
};

struct SummaryResult {
    QStringList lines;
    int counted = 0; // the lines of the log that were reported
};

// Marks and groups the log as described above. Afterwards the log has no
// filter and stands on its last record.
SummaryResult buildSalesSummary(DBSERVER &log, const SummaryOptions &options);

// The preview title of each report ("DEPT REPORT", "SUPPLIER REPORT",
// "CUSTOMER REPORT", "STAFF REPORT", "REGIONAL REPORT").
QString summaryTitle(SummaryKind kind);
