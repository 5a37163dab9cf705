#pragma once
// The print-outs that print straight from a table through a report form of
// their own. Each is a class derived from MYPRINTER whose constructor gets
// the owner window and the table (or the values) to print, does the whole
// job and keeps nothing. They share one pattern, carried out by
// runPrintout: the form in the program folder is opened on the tables it
// reads, each under its alias; the form's variables are set; a print-out of
// one record narrows the report to it; the preview opens (or the document is
// printed directly) and the report is closed. The owner shows the hourglass
// while the data is prepared and the arrow again before the preview or a
// refusal.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

#include "reports/preports.h"
#include "reports/rpreport.h"

class DBSERVER;
class QWidget;

// What one print-out asks of its form.
struct PrintoutRequest {
    QString form;                              // file name in the program folder
    QList<RpTable> tables;                     // each by alias and file
    QList<QPair<QString, QVariant>> variables; // set in this order
    std::optional<quint32> record;             // only this record: "recno() = " + number
    bool printDirectly = false;                // print without the preview
    QString caption;                           // preview caption
    QString outputFile;                        // offered for saving
    QString previewTitle;
    QString progressText = QStringLiteral("Printing in progress...");
    bool option1 = true;
    int option2 = 1;
    int option3 = 1;
};

// Runs one print-out; false when its form could not be run. A missing or
// unreadable form is the report writer's to report (its "REPORT ERROR"
// box), and nothing is printed.
bool runPrintout(QWidget *owner, const PrintoutRequest &request);

// The stock-count variance report of the count table ADJUST.DBF (layout
// ADJUST). Every record's VARIANCE is made SHELFQTY - ONHAND and its
// UNITPRICE UNITCOST * VARIANCE (the value of the variance at cost) where
// they differ; the corrections stay in the table. The sum of UNITPRICE is
// the form's "VarianceTotal"; the form "ADJUST.RPT" reads the table under
// the alias "ADJUST". The server comes back on the record it was on.
class ADJREPORT : public MYPRINTER
{
  public:
    ADJREPORT(QWidget *owner, DBSERVER &server);

    // The correcting pass over the whole table and the total it gives.
    static double correctVariances(DBSERVER &server);
};

// The itemized sales log's print-out: the marked lines of the table's file
// (the sales-log layout) through "SALESLOG.RPT", which reads it under the
// alias "SALES001", titled "ITEMIZED SALES LOG FOR LOCATION " + location +
// " STATION " + station. The caller commits the table first.
class LOGPRINT : public MYPRINTER
{
  public:
    LOGPRINT(QWidget *owner, DBSERVER &table, const QString &location, const QString &station);
};

// A client's account statement: the lines in the report work table
// (PrintFile) through the form "STAT.RPT", which reads the table under the
// alias "STATEMENT". The form's variables: "cInv_date" the statement date,
// "cInv_no" the last listed invoice's number, "cCust_no" the account,
// "cBillto" the bill-to address ("EMPTY" for an empty one), "cHeader1" and
// "cHeader" the first line and the rest of HEADER.TXT, "cFooter" FOOTER.TXT
// (each file of the data folder, its first 1000 characters, empty when it is
// missing). Previews (the user prints from the preview) or, with
// `printDirectly`, prints at once; returns when done.
class PRINTSTATEMENT : public MYPRINTER
{
  public:
    PRINTSTATEMENT(QWidget *owner, const QString &date, const QString &account,
                   const QString &billTo, const QString &invoiceNumber, bool printDirectly);

    // The header text split at its first carriage return: the text before
    // it, and the text after it and the line feed following it. Without a
    // carriage return the first line is empty and the rest is the whole text.
    static QPair<QString, QString> splitHeader(const QString &header);
};
