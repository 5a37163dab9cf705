// Another register's sales file (".asc") applied to the active inventory:
// every sold line lowers its item's stock and adds to the item's weekly and
// monthly figures, an unknown item may be added on the spot, the file is
// marked as read, and an X-report of the imported sales can be printed.
//
// Lines the file holds that cannot be read as sold lines are named by their
// line number and passed over. Each line applied is put on record beside the
// file at once, so a run that stops part-way (a file error the user gives
// up on, the program ended) leaves a rerun of the same file to apply only
// the lines not yet applied.
#include "register/sale/pos.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <optional>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/myopendialog.h"
#include "register/save/monthfields.h"
#include "reports/preports.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"
#include "tables/itemmemos.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "tables/salesimport.h"

namespace
{

// The file name is joined straight to WorkFolder with no separator, so the table lands inside that
// folder only when WorkFolder ends with one.
QString workTablePath()
{
    return WorkFolder + QStringLiteral("ztemp.dbf");
}
QString workIndexPath()
{
    return WorkFolder + QStringLiteral("ztemp.cdx");
}

// Both files must be closed by the time this runs. A file that is already gone does no harm,
// because QFile::remove just returns false; that matters after a printed import, where
// POSIMPORTREPORT has removed them before POSIMPORTREGISTER asks again.
void removeWorkTable()
{
    QFile::remove(workTablePath());
    QFile::remove(workIndexPath());
}

// Creates the work table afresh (emptying it when the old file cannot be
// removed) and opens it exclusively; null when it cannot be had.
std::unique_ptr<DBSERVER> prepareWorkTable()
{
    const QString path = workTablePath();
    // An index left by an earlier run would describe other records, so it goes before the table is
    // touched. POSIMPORTREPORT builds a new one once the lines are in.
    QFile::remove(workIndexPath());
    if (!QFile::exists(path) || QFile::remove(path)) {
        MKDBF(QStringLiteral("IMPORTXREPORT"), path);
        if (!QFile::exists(path))
            return nullptr;
        auto table = std::make_unique<DBSERVER>(path, false, false);
        return table->Used() ? std::move(table) : nullptr;
    }
    // Reached when the old table exists and could not be deleted. Its structure is reused and its
    // rows are cleared, since rows left in it would show up on this import's report.
    auto table = std::make_unique<DBSERVER>(path, false, false);
    if (!table->Used())
        return nullptr;
    table->Zap();
    table->Commit();
    return table;
}

// Reads the field, adds and writes back, so the caller has to hold the record's lock from before
// the call. A negative amount lowers the field, as for a line with a negative quantity.
void addToField(DBSERVER &table, const char *field, double amount)
{
    const QString name = QString::fromLatin1(field);
    table.FieldPut(name, table.FieldGet(name).toDouble() + amount);
}

// The line's sale in the item the inventory stands on, under its lock; false
// when the lock was refused.
bool applyToItem(QWidget *owner, INVENTORYSERVER &inventory, const ImportSaleLine &line,
                 const QDate &saleDate, ImportProgress *progress)
{
    if (!RECLOCK(owner, inventory, 10))
        return false;
    // Noted after the lock is granted and before the first change, so a refused lock leaves no
    // started mark. noteApplied follows the commit; a run that ends between the two leaves the
    // line started but not applied, and the next run lists it as uncertain instead of applying it
    // again.
    if (progress)
        progress->noteStarted(line.lineNumber);
    const int week = WEEKNO(saleDate);
    const double quantity = line.qty;
    const double price = line.unitPrice;
    inventory.WEEKLY(addToWeek(inventory.WEEKLY(), week, quantity));
    const int month = saleDate.month();
    // The volume follows the week number at the turn of the year: week 52 goes to DEC_VOLUME
    // (index 11) and week 2 to JAN_VOLUME (index 0), whatever the calendar month is. Weeks 4 to 50
    // use the calendar month, and the gross below always does.
    const int volumeMonth = week > 50 ? 12 : week < 4 ? 1 : month;
    addToField(inventory, kVolumeFields[volumeMonth - 1], quantity);
    addToField(inventory, kGrossFields[month - 1], quantity * price);
    // The sign of the quantity carries through: with 10 on hand, a line of 3 leaves 7 and a line
    // of -2 leaves 12.
    inventory.ONHAND(inventory.ONHAND() - quantity);
    inventory.LASTUPD(saleDate);
    inventory.Commit();
    inventory.Unlock();
    if (progress)
        progress->noteApplied(line.lineNumber);
    return true;
}

// Appends the read marker (CR LF and today's date); false, with the
// system's text shown, on a short write. A file that is gone is left alone.
bool appendReadMarker(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return true;
    // ReadWrite keeps the existing content, where plain WriteOnly would truncate the sales file.
    // The seek then puts the marker after the last byte.
    if (!file.open(QIODevice::ReadWrite)) {
        MSG(file.errorString(), QStringLiteral("FILE ERROR CODE"));
        return false;
    }
    file.seek(file.size());
    // The leading CR LF puts the date on a line of its own even when the file's last line has no
    // line end. A later import recognises it there as the read marker.
    const QByteArray marker = "\r\n" + dateToText(service<Clock>().today()).toLatin1();
    // The write may only fill QFile's buffer, so the flush is part of the test: a full disk can
    // show up there first.
    const bool written = file.write(marker) == marker.size() && file.flush();
    if (!written)
        MSG(file.errorString(), QStringLiteral("FILE ERROR CODE"));
    file.close();
    return written;
}

} // namespace

void POS::POSIMPORTREGISTER()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!MSG_OC(QStringLiteral("Before importing sales you must be sure that there are no other "
                               "users on the system. Do you want to proceed?"),
                QStringLiteral("WARNING")))
        return;
    const QString salesFile = openWithMyOpenDialog(
        this, QString(), QStringLiteral("*.asc"), QStringLiteral("SELECT A SALES DATA FILE"), true);
    SETDRIVE();
    if (salesFile.isEmpty())
        return;
    const QString upperInventory = ActiveInventoryFile.toUpper();
    // The three characters before the last "INV." name the inventory in the question below. For
    // C:\DATA\ABCINV.DBF the match is at 11 and mid(8, 3) gives ABC. The search uses the
    // upper-case copy, while the text shown keeps its own case. With fewer than three characters
    // before the match, or no match, the name stays empty.
    const qsizetype at = upperInventory.lastIndexOf(QLatin1String("INV."));
    const QString location = at >= 3 ? ActiveInventoryFile.mid(at - 3, 3) : QString();
    if (!MSG_OC(QStringLiteral("This process can make big changes to your inventory records. It is "
                               "recommended that you make a backup copy of your inventory before "
                               "importing sales data. Do you want to proceed now?"),
                QStringLiteral("CAUTION")))
        return;
    if (!MSG_YN(QStringLiteral("This sales data will be written to ") + location +
                    QStringLiteral(" inventory. Is that correct?"),
                QStringLiteral("CONFIRM DESTINATION INVENTORY")))
        return;

    // Held in an optional so that the busy pointer can be ended before a message waits for an
    // answer and started again with emplace afterwards.
    std::optional<BusyPointer> busy(std::in_place);
    std::unique_ptr<DBSERVER> work = prepareWorkTable();
    if (!work) {
        busy.reset();
        MSG(QStringLiteral("The work table ") + workTablePath() +
                QStringLiteral(" cannot be found."),
            QStringLiteral("FILE ACCESS ERROR"));
        return;
    }
    // The order counts: the table is closed and released before its files are deleted. It leaves
    // `work` null, so it may run once at most, and the code after it has to return without using
    // the table.
    const auto dropWorkTable = [&] {
        work->Close();
        work.reset();
        removeWorkTable();
    };

    QFile file(salesFile);
    if (!file.open(QIODevice::ReadOnly)) {
        busy.reset();
        MSG(QStringLiteral("The system cannot read the import file.  Exit the program, restart the "
                           "computer, and try again."),
            QStringLiteral("FILE ERROR"));
        dropWorkTable();
        return;
    }
    // The lines and the digest for the progress record both come from this one reading. The file
    // is closed here because appendReadMarker opens it again for writing at the end.
    const QByteArray bytes = file.readAll();
    file.close();
    SalesFileContent content = readSalesFile(bytes);
    // Lines that cannot be read are skipped, not applied as another item or
    // amount; the cashier is told which.
    if (!content.problems.isEmpty())
        MSG(importProblemText(QFileInfo(salesFile).fileName(), content.problems),
            QStringLiteral("IMPORT FILE LINES SKIPPED"));

    // Only a marker on the last line raises the question. Markers from still earlier imports,
    // further up in the file, are dropped without a word by the loop below.
    if (!content.lines.isEmpty() && isReadMarker(content.lines.last().plu.trimmed())) {
        const QDate readOn = textToDate(content.lines.last().plu.trimmed());
        if (!MSG_OC(QStringLiteral("This sales data was read on ") + FORMDATE(readOn) +
                        QStringLiteral(". Do it again?"),
                    QStringLiteral("WARNING"))) {
            dropWorkTable();
            return;
        }
        content.lines.removeLast();
    }
    QList<ImportSaleLine> lines;
    for (ImportSaleLine line : std::as_const(content.lines)) {
        // Dropping zero quantities here also protects the unit price calculation further down,
        // which divides by the quantity. The lines kept retain their line numbers from the file,
        // which is how the progress record knows them.
        if (line.plu.trimmed().isEmpty() || line.qty == 0 || isReadMarker(line.plu.trimmed()))
            continue;
        line.plu = line.plu.toUpper();
        line.prod = line.prod.toUpper();
        lines << line;
    }
    if (lines.isEmpty()) {
        busy.reset();
        MSG(salesFile + QStringLiteral(" is empty."), QStringLiteral("NO DATA"));
        dropWorkTable();
        return;
    }

    // Has to be read before begin() and before the first line is applied, so that the two sets
    // hold what earlier runs left and nothing of this one.
    ImportProgress progress(salesFile, salesFileDigest(bytes));
    const QSet<int> appliedBefore = progress.earlierLines();
    const QSet<int> uncertain = progress.uncertainLines();
    // A file whose import was cut short is not applied twice to the stock:
    // the cashier is told that only the rest goes in.
    if (!appliedBefore.isEmpty() || !uncertain.isEmpty())
        MSG(QStringLiteral("An earlier import of this file stopped after applying ") +
                QString::number(appliedBefore.size()) +
                QStringLiteral(" of its lines to the inventory. Only the lines not yet applied "
                               "are applied now."),
            QStringLiteral("SALES DATA IMPORT"));
    if (!uncertain.isEmpty()) {
        QStringList unsure;
        for (const ImportSaleLine &line : std::as_const(lines))
            if (uncertain.contains(line.lineNumber))
                unsure << QStringLiteral("line ") + QString::number(line.lineNumber) +
                              QStringLiteral(" (") + trimTrailingBlanks(line.plu) +
                              QLatin1Char(')');
        MSG_STOP(QStringLiteral("The earlier import was stopped while it was writing these "
                                "lines, so whether they were applied cannot be known. They are "
                                "not applied again: check the items by hand: ") +
                     unsure.join(QStringLiteral(", ")) + QLatin1Char('.'),
                 QStringLiteral("SALES DATA IMPORT"));
    }
    // When this returns false the import still runs, but applyToItem gets no progress object, and
    // a stop part-way does not promise that a rerun applies only the rest.
    const bool onRecord = progress.begin();

    // Asked before the lines are processed because the answer also decides whether unknown items
    // are announced one by one.
    const bool print = MSG_YN(QStringLiteral("Do you want to print the itemized sales?"),
                              QStringLiteral("OPTION"));
    STATBAR(QStringLiteral("Scanning sales..."));
    OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);

    // Dividing by the size of the quantity leaves the price with the sign of the line total. A
    // quantity of -2 with a total of 10.00 gives 5.00, and applyToItem then adds -2 * 5.00 =
    // -10.00 to the month's gross.
    for (ImportSaleLine &line : lines)
        line.unitPrice = ROUND(line.sellTotal / std::fabs(line.qty), 2);

    bool stopped = false;
    for (ImportSaleLine &line : lines) {
        const QString code = trimTrailingBlanks(line.plu.toUpper());
        const QString name = line.prod.toUpper();
        // Lines applied earlier, or possibly applied, still go through the loop: the report needs
        // their cost, size and department from inventory. They raise no question about unknown
        // items and do not touch the stock.
        const bool alreadyApplied =
            appliedBefore.contains(line.lineNumber) || uncertain.contains(line.lineNumber);
        // Relies on the ByCode order set above. The code is padded to 16 characters, so AB12 is
        // sought with 12 trailing blanks and not as the beginning of a longer code.
        bool found = OINVENTORY->Seek(code.leftJustified(16), false) && OINVENTORY->Found();
        if (!found && !alreadyApplied) {
            busy.reset();
            const bool add = MSG_YN(
                QStringLiteral("The following item is in the sales import file but cannot be found "
                               "in the inventory records. Do you want to add it?\r\n\r\nCODE: ") +
                    code + QStringLiteral("\r\nITEM: ") + name + QStringLiteral("\r\nPRICE: ") +
                    QString::number(line.unitPrice, 'f', 2),
                QStringLiteral("UNKNOWN ITEM IN IMPORT FILE"));
            if (add) {
                const DBSERVER::FieldValues item = {{QStringLiteral("PROD"), name},
                                                    {QStringLiteral("PLU"), code},
                                                    {QStringLiteral("UNITPRICE1"), line.unitPrice}};
                if (ADDREC(this, *OINVENTORY, item, 10) && RECLOCK(this, *OINVENTORY, 10)) {
                    OINVENTORY->Commit();
                    MSG(QStringLiteral("The item was sucessfully added to inventory. Please review "
                                       "the item record later and complete the remaining "
                                       "information such as department, cost and quantity "
                                       "onhand."),
                        QStringLiteral("NEW ITEM ADDED"));
                    found = true;
                } else if (!MSG_YN(QStringLiteral("Unknown file error. The item was not added to "
                                                  "the inventory file. Do you want to continue?"),
                                   QStringLiteral("FILE ERROR"))) {
                    // The lines before this one stay on the stock. Answering yes instead carries
                    // on with the item still not found, so the line changes no stock but stays on
                    // the report.
                    stopped = true;
                    break;
                }
            }
            busy.emplace();
        }
        if (found) {
            if (line.qty > 0) {
                // The last cost stands in when the average cost is zero: 3 sold with an average of
                // 0 and a last cost of 2.50 give a cost of 7.50. Lines with a negative quantity
                // are given no cost here.
                const double unitCost =
                    OINVENTORY->AVGCOST() != 0 ? OINVENTORY->AVGCOST() : OINVENTORY->LASTCOST();
                line.cogs = ROUND(line.qty * unitCost, 2);
            }
            line.bsize = OINVENTORY->BSIZE();
            line.dept = OINVENTORY->DEPT();
            if (!alreadyApplied)
                applyToItem(this, *OINVENTORY, line, DPLDATE, onRecord ? &progress : nullptr);
        } else if (print && !alreadyApplied) {
            MSG(QStringLiteral("The following item in the sales data file is unknown, but will "
                               "appear on the sales report: \r\nStock Code: ") +
                    code.trimmed() + QStringLiteral("\r\nItem Name: ") + trimTrailingBlanks(name),
                QStringLiteral("ITEM NOT FOUND"));
        }
    }
    // Neither the read marker nor finish() is reached on this path, so the file does not count as
    // read and the record of applied lines stays for the next run.
    if (stopped) {
        busy.reset();
        dropWorkTable();
        OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
        // Part of the file is on the stock: said, so that it is imported
        // again for the rest rather than taken as done or as not begun.
        if (onRecord)
            MSG(QStringLiteral("The import stopped before the end of ") + salesFile +
                    QStringLiteral(". The lines already applied are on record: importing the file "
                                   "again applies only the others."),
                QStringLiteral("SALES DATA IMPORT"));
        return;
    }

    // The work table receives the lines as the report shows them.
    for (const ImportSaleLine &line : std::as_const(lines)) {
        // All the kept lines go in, including those an earlier run applied, so the report covers
        // the whole file and not just the rest of it.
        if (!work->AppendRecord({{QStringLiteral("PLU"), line.plu},
                                 {QStringLiteral("PROD"), line.prod},
                                 {QStringLiteral("QTY"), line.qty},
                                 {QStringLiteral("SELLTOTAL"), line.sellTotal},
                                 {QStringLiteral("DEPT"), line.dept},
                                 {QStringLiteral("BSIZE"), line.bsize},
                                 {QStringLiteral("UNITPRICE"), line.unitPrice},
                                 {QStringLiteral("COGS"), line.cogs}}))
            break;
    }
    work->Commit();
    // POSIMPORTREPORT opens the same file exclusively through its own DBSERVER, so this one must
    // be closed first.
    work->Close();
    work.reset();

    // The progress record is finished only once the marker is in the file. If the marker cannot be
    // written, that record is still what tells a rerun which lines are on the stock.
    if (appendReadMarker(salesFile))
        progress.finish();
    COMMITALLTABLES();
    busy.reset();

    if (print) {
        if (POSIMPORTREPORT())
            PREPORTS(this, QStringLiteral(" "));
    } else {
        MSG(QStringLiteral("Sales import from ") + salesFile + QStringLiteral(" completed."),
            QStringLiteral("SALES DATA IMPORT"));
    }
    // Needed when no report was asked for, and when POSIMPORTREPORT returned before its own
    // removal.
    removeWorkTable();
    OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
}

// Turns the rows of the closed work table into the lines of the report table. False means there is
// nothing to print: the work table or the report table could not be opened, or no lines came out.
// The caller then skips PREPORTS.
bool POS::POSIMPORTREPORT()
{
    STATBAR(QStringLiteral("Creating sales report..."));
    QList<ImportReportRow> rows;
    {
        // The inner block ends this table's life before the removal at the end of the method.
        DBSERVER work(workTablePath(), false, false);
        if (!work.Used())
            return false;
        // The rows are read by department and then by code, the order in which importReportLines
        // receives them.
        work.CreateIndex(workIndexPath(), QStringLiteral("DEPTPLU"), QStringLiteral("dept+plu"));
        for (work.GoTop(); !work.EOF_(); work.Skip()) {
            ImportReportRow row;
            row.plu = work.FieldGet(QStringLiteral("PLU")).toString();
            row.prod = work.FieldGet(QStringLiteral("PROD")).toString();
            row.dept = work.FieldGet(QStringLiteral("DEPT")).toString();
            row.qty = work.FieldGet(QStringLiteral("QTY")).toDouble();
            row.unitPrice = work.FieldGet(QStringLiteral("UNITPRICE")).toDouble();
            row.cogs = work.FieldGet(QStringLiteral("COGS")).toDouble();
            rows << row;
        }
        work.Close();
    }
    // Clears what an earlier report left before the table is opened for this one.
    ReportWorkTable::erase();
    ReportWorkTable report;
    if (!report.open(this))
        return false;
    report.addLines(importReportLines(rows, PrinterOutputMode == 2,
                                      dateToText(service<Clock>().today()), AMPMTIME()));
    // The count is taken while the report table is still open, since the result is returned after
    // it is closed.
    const bool any = report.lineCount() > 0;
    report.close();
    removeWorkTable();
    return any;
}
