/*
 * Prepares the variance report, the itemized sales log and the customer statement, and runs each
 * through a report form. Each constructor fills a PrintoutRequest with form, tables, variables and
 * captions and hands it to runPrintout, which prints or previews before it returns, so the object
 * has nothing left to do afterwards. The variance report first corrects and commits its table,
 * because the form reads the file and not the open table; the statement expects PrintFile to be
 * filled beforehand.
 */
#include "reports/printouts.h"

#include <QFileInfo>

#include "common/busypointer.h"
#include "common/globals.h"
#include "tables/dbserver.h"
#include "tables/headerfooter.h"

bool runPrintout(QWidget *owner, const PrintoutRequest &request)
{
    BusyPointer busy;
    // A form that is missing or cannot be read is met by the report writer,
    // which says so when the preview or the print is asked of it.
    RpReport report(owner, ProgramFolder + request.form, QString(), request.tables);
    for (const auto &[name, value] : request.variables)
        report.SetVariableValue(name, value);
    // An optional record number narrows the report to that one record, for example "recno() = 12";
    // without it no filter is set.
    if (request.record)
        report.FilterExpression(QStringLiteral("recno() = ") + QString::number(*request.record));
    busy.done();
    if (request.printDirectly)
        report.Print(request.caption, request.outputFile, request.previewTitle,
                     request.progressText);
    else
        report.PrintPreview(request.caption, request.outputFile, request.previewTitle,
                            request.progressText, request.option1, request.option2,
                            request.option3);
    // Validity is asked after the print or preview, when the form has been tried, and before Close
    // ends the report.
    const bool ran = report.IsValid();
    report.Close();
    return ran;
}

// Brings each record's VARIANCE and UNITPRICE in line with its counts and returns the sum of the
// UNITPRICE values. With SHELFQTY 8, ONHAND 10 and UNITCOST 3.50, VARIANCE becomes -2 and
// UNITPRICE -7.00, which is what the total gains. The table is left at its end, so the caller has
// to restore the position.
double ADJREPORT::correctVariances(DBSERVER &server)
{
    const QString variance = QStringLiteral("VARIANCE");
    const QString value = QStringLiteral("UNITPRICE");
    const bool mustLock = server.Shared();
    QList<quint32> locked; // the records this pass locked, released after the commit
    // A record is changed under its lock on a shared table; one that cannot
    // be locked keeps its stored values, and those are what it adds.
    auto writable = [&]() {
        // A record that is already locked is not added to the list, so a lock held before this
        // pass survives it. The same test lets the second field of a record use the lock taken for
        // the first.
        if (!mustLock || server.RecordLocked())
            return true;
        if (!server.RLock())
            return false;
        locked << server.RecNo();
        return true;
    };

    double total = 0;
    for (server.GoTop(); !server.EOF_(); server.Skip()) {
        const double counted = server.FieldGet(QStringLiteral("SHELFQTY")).toDouble() -
                               server.FieldGet(QStringLiteral("ONHAND")).toDouble();
        // The comparison comes before writable(), so a record that is already right is neither
        // locked nor written.
        if (server.FieldGet(variance).toDouble() != counted && writable())
            server.FieldPut(variance, counted);
        // VARIANCE is read back from the table instead of using the computed count, so the amount
        // agrees with what the record really holds, also when its lock was refused.
        const double atCost = server.FieldGet(QStringLiteral("UNITCOST")).toDouble() *
                              server.FieldGet(variance).toDouble();
        if (server.FieldGet(value).toDouble() != atCost && writable())
            server.FieldPut(value, atCost);
        // The stored value is added, so the total matches the amounts the report shows.
        total += server.FieldGet(value).toDouble();
    }
    // The report reads the table from its file: the corrections are
    // committed to it first.
    server.Commit();
    for (quint32 recno : locked)
        server.Unlock(recno);
    return total;
}

ADJREPORT::ADJREPORT(QWidget *owner, DBSERVER &server)
{
    BusyPointer busy;
    server.SuspendNotification();
    const quint32 current = server.RecNo();
    const double total = correctVariances(server);
    // The table returns to its former record while notices are still suspended, so the pass
    // through the records stays hidden from whatever follows the table.
    server.GoTo(current);
    server.ResetNotification();
    const QString table = QFileInfo(server.FileSpec()).absoluteFilePath();
    busy.done();

    PrintoutRequest request;
    request.form = QStringLiteral("ADJUST.RPT");
    request.tables = {RpTable{QStringLiteral("ADJUST"), table, QString()}};
    request.variables = {{QStringLiteral("VarianceTotal"), total}};
    request.caption = QStringLiteral("Variance Report");
    request.outputFile = QStringLiteral("ADJUST.DBF");
    request.previewTitle = QStringLiteral("Variance Report");
    runPrintout(owner, request);
}

LOGPRINT::LOGPRINT(QWidget *owner, DBSERVER &table, const QString &location, const QString &station)
{
    const QString title = QStringLiteral("ITEMIZED SALES LOG FOR LOCATION ") + location +
                          QStringLiteral(" STATION ") + station;
    PrintoutRequest request;
    request.form = QStringLiteral("SALESLOG.RPT");
    // The form reads the log from the table's own file, and nothing is written or committed here
    // first.
    request.tables = {{QStringLiteral("SALES001"), table.FileSpec(), {}}};
    request.variables = {{QStringLiteral("sTitle"), title}};
    request.caption = QStringLiteral("Itemized Log");
    request.outputFile = QStringLiteral("SALESLOG.DOC");
    request.previewTitle = title;
    runPrintout(owner, request);
}

// The break itself belongs to neither part: "A", CR, LF, "B" gives "A" and "B", and a lone
// carriage return does the same. Without one the whole text is the second part and the first stays
// empty.
QPair<QString, QString> PRINTSTATEMENT::splitHeader(const QString &header)
{
    const qsizetype cr = header.indexOf(QLatin1Char('\r'));
    if (cr < 0)
        return {QString(), header};
    qsizetype rest = cr + 1;
    if (rest < header.size() && header.at(rest) == QLatin1Char('\n'))
        ++rest;
    return {header.left(cr), header.mid(rest)};
}

PRINTSTATEMENT::PRINTSTATEMENT(QWidget *owner, const QString &date, const QString &account,
                               const QString &billTo, const QString &invoiceNumber,
                               bool printDirectly)
{
    // Only a truly empty bill-to is replaced; one made of blanks is passed on as it is.
    const QString bill = billTo.isEmpty() ? QStringLiteral("EMPTY") : billTo;
    BusyPointer busy;
    const auto [firstLine, rest] = splitHeader(dataFolderText(QStringLiteral("HEADER.TXT")));
    const QString footer = dataFolderText(QStringLiteral("FOOTER.TXT"));
    busy.done();

    PrintoutRequest request;
    request.form = QStringLiteral("STAT.RPT");
    request.tables = {RpTable{QStringLiteral("STATEMENT"), PrintFile, QString()}};
    request.variables = {
        {QStringLiteral("cInv_date"), date},     {QStringLiteral("cInv_no"), invoiceNumber},
        {QStringLiteral("cCust_no"), account},   {QStringLiteral("cBillto"), bill},
        {QStringLiteral("cHeader1"), firstLine}, {QStringLiteral("cHeader"), rest},
        {QStringLiteral("cFooter"), footer},
    };
    request.printDirectly = printDirectly;
    request.caption = QStringLiteral("Print Statement");
    request.outputFile = QStringLiteral("STATEMNT.DOC");
    request.previewTitle = QStringLiteral("Print Statement");
    runPrintout(owner, request);
}
