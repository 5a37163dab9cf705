// The CSV export and import and the multi-store update files of the
// inventory window.
#include "inventory/invexchange.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/filechooser.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/myopendialog.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "tables/appenddelimited.h"
#include "tables/catalogue.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "xbase/codepage.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <optional>
#include <utility>

// The column order is shared by three places: this header, the list of values in inventoryCsvLine
// and the field indexes of the import (0 ITEM, 1 CODE, up to 11 MIN_ORDER). A column added or
// moved must change in all of them, and kCsvFields must match the count.
const char *const kInventoryCsvHeader =
    "ITEM,CODE,DEPT,CATEGORY,SIZE,PACK_QTY,COST,PRICE,ONHAND,SUPPLIER,REORDER_NO,MIN_ORDER";

namespace
{

const QString CrLf = QStringLiteral("\r\n");
constexpr int kCodeWidth = 16;
constexpr int kCsvFields = 12;
// The import cuts a line to this many characters before splitting it, so a longer line can lose
// its last columns and then fail the field count.
constexpr qsizetype kLongestCsvLine = 500;
constexpr double kTableLockTimeout = 10;
constexpr double kLargestMargin = 99.999; // the most MARGIN (N6,3) holds
// New items imported go into the table in runs of this many, each run as one
// change.
constexpr qsizetype kImportRun = 5000;

QString text(const DBSERVER &t, const QString &field)
{
    return t.FieldGet(field).toString();
}

double number(const DBSERVER &t, const QString &field)
{
    return t.FieldGet(field).toDouble();
}

// A number with `decimals` decimals, without leading blanks and never "-0".
QString fixed(double value, int decimals)
{
    // Negative zero compares equal to 0, so the assignment replaces it with a plain zero: -0.001
    // with two decimals gives "0.00", not "-0.00".
    double rounded = ROUND(value, decimals);
    if (rounded == 0)
        rounded = 0;
    return QString::number(rounded, 'f', decimals);
}

// A text value of the CSV: trimmed, its commas made blanks.
QString csvText(const QString &value)
{
    // The format has no quoting, so a comma inside a name would shift every column after it.
    // "BOLT, M6" is written as "BOLT  M6", with two blanks.
    return value.trimmed().replace(QLatin1Char(','), QLatin1Char(' '));
}

QByteArray toFileBytes(const QString &line)
{
    return QByteArray::fromStdString(xbase::utf8ToCp1252(line.toStdString()));
}

QString fromFileBytes(const QByteArray &bytes)
{
    return QString::fromStdString(
        xbase::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

bool blank(const QString &value)
{
    return value.trimmed().isEmpty();
}

QString paddedCode(const QString &code)
{
    // Seeks compare against the full width of the code field. "AB12" gets twelve blanks after it,
    // a code of 20 characters loses its last four, and an empty code becomes 16 blanks.
    return code.leftJustified(kCodeWidth, QLatin1Char(' '), true);
}

// The stock code as the table keeps it: cut to its field, in the tables'
// code page.
QString keptCode(const QString &code)
{
    // Going to bytes and back gives a code the form it has after storage, so two typed codes that
    // end up the same in the table also compare equal in the set of waiting codes.
    return fromFileBytes(toFileBytes(paddedCode(code)));
}

bool samePath(const QString &a, const QString &b)
{
    // Both names are made absolute first, so a relative and a full path to one file match. Letter
    // case is ignored and the files need not exist.
    const QString left = QFileInfo(platform::localPath(a)).absoluteFilePath();
    const QString right = QFileInfo(platform::localPath(b)).absoluteFilePath();
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

// Erases a file whatever the letter case of its name.
void eraseFile(const QString &path)
{
    // An empty result means there is no such file, so callers may ask for an erase without
    // checking first.
    const QString existing = platform::findFile(path);
    if (!existing.isEmpty())
        QFile::remove(existing);
}

// The memo file of a table named in `path`: its last three characters made
// "FPT".
QString memoOfSource(const QString &path)
{
    // The path must end in a three-letter extension: "UPD0412.DBF" gives "UPD0412.FPT".
    return path.left(path.size() - 3) + QStringLiteral("FPT");
}

// The lines of a text file: CR LF, LF or CR end a line.
QStringList fileLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines << fromFileBytes(bytes.mid(start, end - start));
        // One CR and then one LF are consumed, so a CR LF pair ends a single line while an empty
        // line between two pairs is kept: "a", CR LF, CR LF, "b" gives "a", "" and "b". A line end
        // at the very end of the file adds no empty line.
        if (end < n && bytes[end] == '\r')
            ++end;
        if (end < n && bytes[end] == '\n')
            ++end;
        start = end;
    }
    return lines;
}

} // namespace

// --- CSV -----------------------------------------------------------------------

QString inventoryCsvLine(const DBSERVER &t)
{
    // Both stay empty, and so do their columns, when the item has no supplier entry of the
    // expected shape.
    QString reorderNumber, minimumOrder;
    QStringList entries;
    // SUPLIST holds entries ended by "|", each with supplier, reorder number, cost and minimum
    // order separated by commas. Empty pieces are dropped, so the first real entry is the one
    // exported.
    for (const QString &part : FT_PARSE(text(t, QStringLiteral("SUPLIST")), QStringLiteral("|")))
        if (!part.isEmpty())
            entries << part;
    if (!entries.isEmpty()) {
        const QStringList parts = FT_PARSE(entries.first(), QStringLiteral(","));
        // Only an entry of exactly four parts is trusted to have its numbers in these places. The
        // parts S1, R-7, 2.500 and an empty one give reorder number R-7 and minimum order 1.
        if (parts.size() == 4) {
            reorderNumber = parts[1];
            minimumOrder = parts[3].isEmpty() ? QStringLiteral("1") : parts[3];
        }
    }
    const double pack = number(t, QStringLiteral("PKG"));
    // The values stand in the order of kInventoryCsvHeader. A pack quantity of 0 is written as 1,
    // which is also what the import assumes for an empty one.
    const QStringList values = {
        csvText(text(t, QStringLiteral("PROD"))),
        csvText(text(t, QStringLiteral("PLU"))),
        csvText(text(t, QStringLiteral("DEPT"))),
        csvText(text(t, QStringLiteral("CATEGORY"))),
        csvText(text(t, QStringLiteral("BSIZE"))),
        pack == 0 ? QStringLiteral("1") : fixed(pack, 0),
        fixed(number(t, QStringLiteral("LASTCOST")), 2),
        fixed(number(t, QStringLiteral("UNITPRICE1")), 2),
        fixed(number(t, QStringLiteral("ONHAND")), 2),
        csvText(text(t, QStringLiteral("SUPPLIER"))),
        csvText(reorderNumber),
        csvText(minimumOrder),
    };
    return values.join(QLatin1Char(','));
}

QString cleanInventoryCsvLine(const QString &line)
{
    // Filters character by character, before the line is split. Removing "|" (code 124) matters
    // most, because that character separates the entries of SUPLIST and a supplier name holding it
    // would break the list apart.
    QString out;
    out.reserve(line.size());
    for (QChar c : line) {
        // A character beyond ASCII is judged by its byte in the code page. The cast to uchar keeps
        // that byte positive: É is 201 and is dropped, so "CAFÉ" becomes "CAF". Where char is
        // signed it would otherwise turn into a huge number and slip past the range test.
        const uint code = c.unicode() < 128
                              ? c.unicode()
                              : uchar(xbase::utf8ToCp1252(QString(c).toStdString()).front());
        if (code <= 31 || (code >= 123 && code <= 254) || code == '"')
            continue;
        out += c;
    }
    return out;
}

QStringList splitInventoryCsvLine(const QString &line)
{
    // Each comma splits, and empty columns are kept, so "A,,B" gives three fields. Quotes around a
    // value would not protect a comma in it; the cleaning has already removed them.
    return line.split(QLatin1Char(','));
}

bool isInventoryCsvHeader(const QStringList &fields)
{
    static const QStringList names =
        QString::fromLatin1(kInventoryCsvHeader).split(QLatin1Char(','));
    // All names must match in their places, apart from case and surrounding blanks. An item that
    // merely has "CODE" as its stock code is therefore still read as an item.
    if (fields.size() != names.size())
        return false;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (fields[i].trimmed().compare(names[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// The entries of the item's other suppliers stay after the line's one: the
// line names one supplier, and dropping the others would lose their reorder
// numbers, costs and minimum orders.
QString importedSupplierList(const QString &current, const QString &supplier,
                             const QString &reorderNumber, const QString &costText,
                             const QString &minimumOrder)
{
    // The line's supplier goes first because the export reads the first entry. With
    // "S1,R-1,2.000,1|S2,X9,3.000,1|" stored and a line for S1 with R-7, 2.500 and 6, the result
    // is "S1,R-7,2.500,6|S2,X9,3.000,1|".
    QString list = supplier + QLatin1Char(',') + reorderNumber + QLatin1Char(',') + costText +
                   QLatin1Char(',') + minimumOrder + QLatin1Char('|');
    const QString name = supplier.trimmed().toUpper();
    for (const QString &entry : FT_PARSE(current, QStringLiteral("|"))) {
        if (entry.isEmpty())
            continue;
        // The supplier's old entry is left out, since the new one at the front replaces it; the
        // names are compared without regard to case.
        if (FT_PARSE(entry, QStringLiteral(",")).value(0).toUpper() == name)
            continue;
        list += entry + QLatin1Char('|');
    }
    return list;
}

namespace
{

// The fields a valid import line writes into its item, in the order they
// are written, added to `values`; `suppliers` is the item's supplier list as
// it stands (empty for a new item), `isNew` whether the item is one the
// import adds.
void addImportedValues(DBSERVER::FieldValues &values, const QStringList &fields,
                       const QString &suppliers, bool isNew, const QDate &today)
{
    // Nothing is written to the table here. The pairs are only collected, so that the caller can
    // test them with ValuesFit before any record is added or changed.
    auto put = [&](const QString &field, const QVariant &value) { values.append({field, value}); };
    // A blank text column adds no pair, so on an update the item keeps the text it has.
    auto putUpper = [&](const QString &field, const QString &value) {
        if (!blank(value))
            put(field, value.toUpper());
    };
    if (!blank(fields[0]))
        put(QStringLiteral("PROD"), fields[0].trimmed().toUpper());
    putUpper(QStringLiteral("DEPT"), fields[2]);
    putUpper(QStringLiteral("CATEGORY"), fields[3]);
    putUpper(QStringLiteral("BSIZE"), fields[4]);
    putUpper(QStringLiteral("SUPPLIER"), fields[9]);
    // The numeric columns work differently from the text ones: a column without a number still
    // yields a value, 1 for the pack quantity and 0 for cost and price. Updating an item from a
    // line with an empty price therefore sets UNITPRICE1 to 0.
    const QString packText = NUMSTRING(fields[5]);
    const QString costText = NUMSTRING(fields[6]);
    const QString priceText = NUMSTRING(fields[7]);
    const QString onhandText = NUMSTRING(fields[8]);
    const double cost = costText.isEmpty() ? 0 : NUMERIC(costText);
    const double price = priceText.isEmpty() ? 0 : NUMERIC(priceText);
    const double onhand = onhandText.isEmpty() ? 0 : NUMERIC(onhandText);
    put(QStringLiteral("PKG"), packText.isEmpty() ? 1 : NUMERIC(packText));
    put(QStringLiteral("LASTCOST"), cost);
    put(QStringLiteral("UNITPRICE1"), price);
    // The stock on hand is taken only for an added item. Updating an existing one leaves its count
    // alone, whatever the line says.
    if (isNew)
        put(QStringLiteral("ONHAND"), onhand);
    // Without a supplier name there is nothing to key an entry by, so the list stays as it is. The
    // cost goes in as text with three decimals, 2.5 as "2.500", or as "0.00" when the column has
    // no number.
    if (!blank(fields[9]))
        put(QStringLiteral("SUPLIST"),
            importedSupplierList(suppliers, fields[9], fields[10],
                                 costText.isEmpty() ? QStringLiteral("0.00") : fixed(cost, 3),
                                 fields[11]));
    // This is the flag by which TOOLSEXPORT and WRITEUPDATES choose their items, so the imported
    // items are already marked for the next export or update file.
    put(QStringLiteral("PRTFLAG"), true);
    if (isNew) {
        put(QStringLiteral("ITEMTYPE"), QStringLiteral("STANDARD"));
        put(QStringLiteral("LASTSHIP"), today);
        put(QStringLiteral("RECVD"), onhand);
    }
    // The test keeps the division below from dividing by zero; without a price no margin is
    // written and an existing one stays.
    if (price > 0) {
        // MARGIN holds at most 99.999: an item that cost nothing gets that,
        // as the other margin writes give it.
        const double margin = (price - cost) / price * 100;
        // Cost 6 and price 10 give 40. Cost 12 and price 10 give -20, which is stored as 0, and
        // cost 0 gives 100, which is stored as 99.999.
        put(QStringLiteral("MARGIN"), std::clamp(margin, 0.0, kLargestMargin));
    }
}

} // namespace

void TOOLSEXPORT(QWidget *owner, DBSERVER &inventory)
{
    if (!MSG_YN(QStringLiteral("The export command is designed to transfer basic information "
                               "about the flagged items to another application such as a label "
                               "maker or spreadsheet. ") +
                    QStringLiteral("\r\r") + QStringLiteral("Do you want to continue?"),
                QStringLiteral("EXPORT INVENTORY")))
        return;
    const QString name = chooseFileToSave(owner, QStringLiteral("EXPORT FILENAME"),
                                          ProgramFolder + QStringLiteral("Inventory.csv"));
    SETDRIVE();
    if (name.isEmpty())
        return;
    // Taken before GoTop moves the table, so that the user's place in the grid can be restored
    // afterwards.
    const quint32 recno = inventory.RecNo();
    const bool header = MSG_YN(
        QStringLiteral("Do you want the first line of the export file to contain the field names?"),
        QStringLiteral("OPTION"));
    inventory.GoTop();

    QString message, title;
    BusyPointer busy;
    inventory.SuspendNotification();
    // The shared ending puts the record and the notifications back before it shows its message. It
    // reads message and title when it runs, so both must be set before the call.
    auto finish = [&] {
        inventory.Skip(0);
        inventory.Commit();
        inventory.GoTo(recno);
        inventory.ResetNotification();
        MSG(message, title);
        busy.done();
    };
    // The name is tested before the file is opened, because opening empties an existing file. The
    // length test refuses a bare ".CSV".
    if (name.size() <= 4 || !name.toUpper().endsWith(QStringLiteral(".CSV"))) {
        message = QStringLiteral("Filename must end in .CSV");
        title = QStringLiteral("FILENAME ERROR");
        finish();
        return;
    }
    QFile file(name);
    auto write = [&file](const QString &line) {
        const QByteArray bytes = toFileBytes(line + CrLf);
        // Fewer bytes accepted than were handed over also counts as a failure, so a partly written
        // line is reported like a refused one.
        if (file.write(bytes) == bytes.size())
            return true;
        MSG(file.errorString(), QStringLiteral("FILE ERROR CODE 3"));
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        MSG(file.errorString(), QStringLiteral("FILE ERROR CODE 3"));
        inventory.ResetNotification();
        return;
    }
    if (header && !write(QString::fromLatin1(kInventoryCsvHeader))) {
        file.close();
        inventory.GoTo(recno);
        inventory.ResetNotification();
        return;
    }
    int written = 0;
    // The step to the next record sits in the loop header, so the continue for an unflagged item
    // still moves on. Records come out in the order active in the table.
    for (; !inventory.EOF_(); inventory.Skip()) {
        STATBAR(QStringLiteral("Searching..."));
        if (!inventory.FieldGet(QStringLiteral("PRTFLAG")).toBool())
            continue;
        STATBAR(QStringLiteral("Writing ") + QString::number(++written));
        if (!write(inventoryCsvLine(inventory)))
            break;
    }
    file.close();
    message = QStringLiteral("Export completed.");
    title = QStringLiteral("DONE");
    finish();
}

// Reads the file line by line under the whole-table lock. A line with an unknown code joins a run
// of waiting new items; a line with a known code first sends that run into the table and then
// updates the item, or adds a copy if the inventory was empty at the start. Reading ends at the
// first blank line, at Cancel on a malformed line, or at the first item that cannot be stored.
// Indexes and grid are renewed once, after all lines.
void TOOLSIMPORT(QWidget *owner, DBSERVER &inventory, const InventoryWindowHooks &hooks)
{
    if (!MSG_OC(QStringLiteral("Importing inventory data can make large changes to your files. If "
                               "you have not made a fresh backup please CANCEL and make one now."),
                QStringLiteral("WARNING")))
        return;
    MYOPENDIALOG dialog(owner, QStringLiteral("*.csv"));
    dialog.Caption(QStringLiteral("SELECT THE IMPORT FILE"));
    dialog.Show();
    const QString name = dialog.FileName();
    SETDRIVE();
    // The seeks below look up stock codes, so the PLU order has to be active before the first line
    // is read.
    inventory.SetOrder(QStringLiteral("PLU"));
    if (name.isEmpty())
        return;
    if (!MSG_OC(QStringLiteral("Import inventory from ") + name, QStringLiteral("CONFIRM")))
        return;
    if (!FILELOCK(owner, inventory, kTableLockTimeout))
        return;

    // Held in an optional so that it can be taken down before a message box and put up again with
    // emplace, without leaving the function's scope.
    std::optional<BusyPointer> busy(std::in_place);
    QFile file(name);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    file.close();
    // An empty file and one that could not be opened both give 0 and are refused here. Only the
    // first byte is tested: it must lie between 32 and 122, so a file that begins with a UTF-8
    // byte order mark (239) is refused as well.
    const uchar first = bytes.isEmpty() ? 0 : uchar(bytes.front());
    if (first < 32 || first > 122) {
        busy.reset();
        MSG_STOP(QStringLiteral("Sorry - Non-readable characters found. This is not a valid data "
                                "file."),
                 QStringLiteral("FILE ERROR"));
        // The table has been locked since FILELOCK succeeded, so a return from here on has to
        // release it.
        inventory.Unlock();
        return;
    }

    // Recorded before anything is added, because the table stops being empty with the first run.
    // It decides how a repeated code is treated: in a table that started empty it becomes a
    // further item, otherwise it is offered as an update.
    const bool emptyInventory = inventory.RecCount() == 0;
    inventory.SuspendNotification();
    inventory.GoTop();
    int added = 0, updated = 0, counter = 1;
    const QDate today = service<Clock>().today();

    // An append of a copy releases the table's locks; the whole-table lock
    // is taken back at once so that the rest of the import stays under it.
    auto relock = [&inventory] {
        if (!inventory.FileLocked())
            inventory.FLock();
    };
    // The line of the file (from 1) whose new item could not be added; 0
    // while every append has gone in.
    qsizetype stoppedAt = 0;
    // The new items wait in a run and go into the table together, in the
    // order of their lines, under the whole-table lock; the run's codes are
    // kept, so that a later line of one of them finds its item in the table.
    QList<DBSERVER::FieldValues> run;
    // Kept in step with run: entry i is the file line of item i, so a refused append can be traced
    // back to its line.
    QList<qsizetype> runLines;
    QSet<QString> runCodes;
    // A run the table refuses as a whole goes in item by item, each append
    // retried as any append is, up to the first item it still refuses: the
    // items of the lines before that one stay, and the reading stops there.
    auto appendRun = [&] {
        if (run.isEmpty())
            return true;
        if (inventory.AppendRecords(run, false)) {
            added += int(run.size());
        } else {
            for (qsizetype i = 0; i < run.size(); ++i) {
                if (!inventory.AppendRecord(run[i], false)) {
                    busy.reset();
                    if (!ADDREC(owner, inventory, run[i], kTableLockTimeout)) {
                        stoppedAt = runLines[i];
                        break;
                    }
                    busy.emplace();
                    relock();
                }
                ++added;
            }
        }
        // Cleared after a refusal too, so the closing call below the loop finds an empty run and
        // does not add the same items again.
        run.clear();
        runLines.clear();
        runCodes.clear();
        return stoppedAt == 0;
    };

    const QStringList fileLinesRead = fileLines(bytes);
    for (qsizetype at = 0; at < fileLinesRead.size(); ++at) {
        const QString read = fileLinesRead[at].left(kLongestCsvLine);
        const qsizetype lineNumber = at + 1;
        // The first blank line counts as the end of the data; lines after it are not read.
        if (blank(read))
            break;
        const QString line = cleanInventoryCsvLine(read);
        const QStringList fields = splitInventoryCsvLine(line);
        bool apply = true;
        if (fields.size() != kCsvFields) {
            // OK passes over the line and Cancel ends the reading, but items already taken stay.
            // The line is shown as it was split, which helps to find a stray comma.
            busy.reset();
            if (!MSG_OC(
                    QStringLiteral("Sorry - The following is an invalid record because it has ") +
                        QString::number(fields.size()) +
                        QStringLiteral(" fields instead of 12. Do you want to skip this "
                                       "record and continue?") +
                        QStringLiteral("\r\r") + line,
                    QStringLiteral("FILE ERROR")))
                break;
            busy.emplace();
            // Cleared rather than jumping to the next line, so that the progress step at the end
            // of the loop still runs for a skipped line.
            apply = false;
        } else if (isInventoryCsvHeader(fields)) {
            // The export's own header line names the columns: read as an
            // item it would add an item coded CODE and named ITEM.
            continue;
        }
        if (apply) {
            QString code = fields[1].trimmed().toUpper();
            // A waiting item is not in the table yet, so Seek alone would miss it and the code
            // would be added twice. When the set already holds the code, Seek is not called and
            // the table does not stand on the item.
            bool found = runCodes.contains(keptCode(code)) || inventory.Seek(paddedCode(code));
            // A line of an item the table holds, or is about to hold, is
            // taken only once the new items of the lines before it are in:
            // the new records keep the order of their lines, and no line
            // after one whose item could not be added has changed anything.
            if (found && !run.isEmpty()) {
                if (!appendRun())
                    break;
                // Sought again because the run has just gone in: the item may only now exist, and
                // the appends may have moved the table off a record found before. The branch below
                // works on the current record.
                found = inventory.Seek(paddedCode(code));
            }
            if (!found) {
                // An item without a code gets one from the counter: "A1", then "A2". Copies of
                // repeated codes draw on the same counter, so a number is used once per import.
                if (code.isEmpty())
                    code = QStringLiteral("A") + QString::number(counter++);
                DBSERVER::FieldValues values;
                values.reserve(20);
                values.append({QStringLiteral("PLU"), code});
                addImportedValues(values, fields, QString(), true, today);
                // A number its field cannot hold refuses the line, as the
                // table refuses an item: the reading stops there.
                if (!inventory.ValuesFit(values)) {
                    stoppedAt = lineNumber;
                    break;
                }
                run.append(std::move(values));
                runLines.append(lineNumber);
                // Stored in the same form in which the lookup above asks for it. Made-up codes go
                // in too, so a later line coded A1 meets the waiting A1.
                runCodes.insert(keptCode(code));
                // A full run goes in at once to bound what waits in memory. 12,000 new items go in
                // as 5000, 5000 and 2000, the last by the call after the loop.
                if (run.size() >= kImportRun && !appendRun())
                    break;
            } else {
                // The line's values, for a copy of the item found or for its
                // update; a number its field cannot hold refuses the line.
                DBSERVER::FieldValues values;
                // Built while the found record is still current, because the supplier list comes
                // from it. After MYDBAPPEND the writes go to the added record instead.
                addImportedValues(values, fields, text(inventory, QStringLiteral("SUPLIST")),
                                  emptyInventory, today);
                if (!inventory.ValuesFit(values)) {
                    stoppedAt = lineNumber;
                    break;
                }
                if (emptyInventory) {
                    if (!MYDBAPPEND(owner, inventory)) {
                        stoppedAt = lineNumber;
                        break;
                    }
                    relock();
                    // The copy needs a code of its own, so the counter is added to the line's
                    // code: a second AB12 becomes "AB12A1" if no number has been used yet. The
                    // import values do not include PLU, so the loop below leaves it as set here.
                    inventory.FieldPut(QStringLiteral("PLU"),
                                       code + QStringLiteral("A") + QString::number(counter++));
                    ++added;
                } else {
                    // Asked for each duplicate in turn. A No leaves the item untouched and goes on
                    // with the next line.
                    if (!MSG_YN(QStringLiteral("Stock Code Duplicate Found: ") +
                                    QStringLiteral("\r\r") +
                                    text(inventory, QStringLiteral("PLU")) + QStringLiteral("\r") +
                                    text(inventory, QStringLiteral("PROD")) +
                                    QStringLiteral("\r\r") +
                                    QStringLiteral(
                                        "Do you want to update the existing inventory item?"),
                                QStringLiteral("DUPLICATE CODE")))
                        continue;
                    // The record is written under the whole-table lock; should
                    // that have been lost, under its own lock.
                    if (!inventory.FileLocked() && !RECLOCK(owner, inventory, kTableLockTimeout))
                        continue;
                    ++updated;
                }
                for (const auto &[field, value] : values)
                    inventory.FieldPut(field, value);
                // While the whole table is locked, the commit can wait for the progress step or
                // the end of the import. Under a record lock alone the change is committed first
                // and the lock released straight after, so the record is not held through the
                // following lines.
                if (!inventory.FileLocked()) {
                    inventory.Commit();
                    inventory.Unlock(inventory.RecNo());
                }
            }
        }
        // Progress after a line at which the record count, the new items
        // still waiting in the run counted in, is a multiple of 100.
        const qsizetype records = qsizetype(inventory.RecCount()) + run.size();
        if (records > 0 && records % 100 == 0) {
            STATBAR(QStringLiteral("Writing to record ") +
                    QString::number(run.isEmpty() ? qsizetype(inventory.RecNo()) : records));
            inventory.Skip(0);
            inventory.Commit();
        }
    }
    // The new items of the lines read go in whatever else ended the reading.
    appendRun();
    // Line numbers start at 1, so any value above 0 means that an item was refused. The items
    // taken before it remain, and the steps below still run for them.
    if (stoppedAt > 0) {
        busy.reset();
        MSG_STOP(QStringLiteral("Failed to add a new record to the inventory database file ") +
                     ActiveInventoryFile + QStringLiteral("."),
                 QStringLiteral("FILE ERROR"));
    }

    // The changes are committed before the indexes are rebuilt, and the whole-table lock is kept
    // until the rebuild and the grid refresh are done. Either hook may be unset and is then passed
    // over.
    inventory.Skip(0);
    inventory.Commit();
    inventory.GoTop();
    inventory.ResetNotification();
    if (hooks.rebuildIndexes)
        hooks.rebuildIndexes();
    if (hooks.refreshGrid)
        hooks.refreshGrid();
    inventory.Unlock();

    STATBAR(QStringLiteral("Rebuilding department list..."));
    const QString departments = tablePath(StoreTable::Departments);
    // A missing department table is created first, so that the hook that builds the list has a
    // table to fill.
    if (platform::findFile(departments).isEmpty())
        MKDBF(QStringLiteral("DEPT"), departments);
    if (hooks.departmentList)
        hooks.departmentList();
    busy.reset();

    if (added > 0 || updated > 0)
        MSG(QString::number(added) + QStringLiteral(" items added, ") + QString::number(updated) +
                QStringLiteral(" items updated. "),
            QStringLiteral("DONE"));
    else
        MSG(QStringLiteral("No items added or updated. Please check the CSV file for correct "
                           "format and make sure there are no embedded commas in the product "
                           "descriptions."),
            QStringLiteral("IMPORT FAILED"));
}

// --- update files -------------------------------------------------------------------

const QStringList &updateProductFields()
{
    // The fields an update overwrites in an item that already exists. PLU is absent because it is
    // the key the item was found by, ONHAND because the user is asked about it, and PRTFLAG
    // because it is set to true separately. They are read and written by name, so each must exist
    // in both tables.
    static const QStringList fields = {
        QStringLiteral("PROD"),       QStringLiteral("DEPT"),       QStringLiteral("ITEMTYPE"),
        QStringLiteral("CATEGORY"),   QStringLiteral("BSIZE"),      QStringLiteral("PKG"),
        QStringLiteral("AVGCOST"),    QStringLiteral("LASTCOST"),   QStringLiteral("UNITPRICE1"),
        QStringLiteral("UNITPRICE2"), QStringLiteral("UNITPRICE3"), QStringLiteral("UNITPRICE4"),
        QStringLiteral("PRICEBRK1"),  QStringLiteral("PRICEBRK2"),  QStringLiteral("PRICEBRK3"),
        QStringLiteral("MARGIN"),     QStringLiteral("BASTOCK"),    QStringLiteral("SUPPLIER"),
        QStringLiteral("ROP"),        QStringLiteral("ROQ"),        QStringLiteral("SUBCODE"),
        QStringLiteral("TAGALONG"),   QStringLiteral("PARENT"),     QStringLiteral("BINLOC"),
        QStringLiteral("PICPATH"),    QStringLiteral("SHIPWEIGHT"), QStringLiteral("COMMISSION"),
        QStringLiteral("MAXCOMM"),    QStringLiteral("COMMTYPE"),   QStringLiteral("TX1"),
        QStringLiteral("TX2"),        QStringLiteral("SALESMSG"),   QStringLiteral("INVOICEMSG"),
        QStringLiteral("NOTES"),      QStringLiteral("KIT"),        QStringLiteral("MATRIX"),
        QStringLiteral("SUPLIST"),
    };
    return fields;
}

QString updateFileName(const QDate &date)
{
    // 12 April gives "UPD0412.DBF". The year is not part of the name, and a second file made on
    // one day for the same folder replaces the first. The "UPD" start is what the file choice in
    // READUPDATES filters on.
    return QStringLiteral("UPD") + date.toString(QStringLiteral("MMdd")) + QStringLiteral(".DBF");
}

// Builds a new table with the inventory's structure in the chosen folder and copies the flagged
// records that are not deleted into it. For the internet case the finished file is then offered to
// the FTP window. The inventory itself is only read, and its current record is restored.
void WRITEUPDATES(QWidget *owner, DBSERVER &inventory, bool internet)
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    const bool proceed =
        internet ? MSG_YN(QStringLiteral("This feature looks for flagged items in the current "
                                         "inventory and writes them to an update file which is "
                                         "uploaded to your FTP site on the internet. This can be "
                                         "used to make inventory adds & changes in other stores. "
                                         "Do you want to proceed?"),
                          QStringLiteral("FTP STOCK UPDATES"))
                 : MSG_YN(QStringLiteral("This feature looks for flagged items in the current "
                                         "inventory and writes them to an update file. This can "
                                         "be used to  make inventory ads & changes on other PCs. "
                                         "Do you want to proceed?"),
                          QStringLiteral("WRITE STOCK UPDATES"));
    if (!proceed)
        return;
    const quint32 recno = inventory.RecNo();
    const QString name = updateFileName(service<Clock>().today());
    const QString defaultFolder = ProgramFolder + QStringLiteral("Updates");
    // Created beforehand so that the folder choice has an existing place to start from; mkpath
    // also succeeds when the folder is already there.
    QDir().mkpath(defaultFolder);
    const QString folder =
        chooseFolder(owner, QStringLiteral("SELECT A FOLDER FOR UPDATE FILES"), defaultFolder);
    if (owner)
        owner->activateWindow();
    if (folder.isEmpty()) {
        MSG(QStringLiteral("No folder specified - stock updates not created."),
            QStringLiteral("CANCELED"));
        return;
    }
    QString target = folder;
    if (!target.endsWith(QLatin1Char('/')))
        target += QLatin1Char('/');
    target += name;
    SETDRIVE();

    // The old table and its memo file go together. A memo file left behind would not belong to the
    // new, empty table.
    eraseFile(target);
    eraseFile(memoFileOf(target));
    MKDBF(QStringLiteral("INV"), target);
    DBSERVER out(target, true);
    if (!out.Used()) {
        MSG(QStringLiteral("Inventory file ") + target +
                QStringLiteral(" not available for  use. Is another user of window locking it?"),
            QStringLiteral("ACCESS ERROR"));
        return;
    }

    int count = 0;
    {
        // The inner block ends the busy pointer before the messages below wait for the user.
        BusyPointer busy;
        inventory.SuspendNotification();
        inventory.GoTop();
        STATBAR(QStringLiteral("Writing updates to ") + target);
        for (; !inventory.EOF_(); inventory.Skip()) {
            if (inventory.Deleted() || !inventory.FieldGet(QStringLiteral("PRTFLAG")).toBool())
                continue;
            // Each copied record is committed and its lock released before the next one is added,
            // and only a successful copy is counted.
            if (MYDBCOPYREC(owner, inventory, out)) {
                out.Commit();
                out.Unlock();
                ++count;
            }
        }
        out.Commit();
        // Closed before the closing message, so the file is complete on disk when the FTP window
        // picks it up.
        out.Close();
        inventory.GoTo(recno);
        inventory.ResetNotification();
    }

    if (count == 0) {
        MSG(QStringLiteral("No flagged Items found."), QStringLiteral("UPDATE ERROR"));
    } else if (!internet) {
        MSG(QString::number(count) + QStringLiteral(" update items have been copied to ") + target,
            QStringLiteral("UPDATE ITEMS COPIED"));
    } else if (MSG_YN(QString::number(count) +
                          QStringLiteral(" update items have been copied to ") + target +
                          QStringLiteral(". Do you want to upload it to the internet for other "
                                         "stores to read?"),
                      QStringLiteral("READY TO SEND"))) {
        // The path is handed over both in DialogText and in the window's arguments. DialogText is
        // emptied afterwards whether or not the window was available, so the path does not reach
        // the next dialog that reads it.
        if (controls::windowAvailable(QStringLiteral("FTPWIN"), QStringLiteral("FTP transfers"))) {
            DialogText = target;
            controls::openWindow(QStringLiteral("FTPWIN"), owner, FtpWindowArgs{target});
        }
        DialogText.clear();
    }
}

// Takes an update table from the FTP window or from a file choice, checks it, and merges it into
// the inventory by stock code. A known code has its product fields overwritten; an unknown one is
// added as a whole record. The checks run while the inventory is locked, so the exits after
// FILELOCK has succeeded release that lock.
void READUPDATES(QWidget *owner, DBSERVER &inventory, const InventoryWindowHooks &hooks,
                 bool internet)
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    const QString backup = QStringLiteral("\r\n\r\nBefore doing this you should make a backup of "
                                          "your inventory data. Do you want to proceed now?.");
    const bool proceed =
        internet
            ? MSG_OC(QStringLiteral("This option downloads an inventory update file via FTP from "
                                    "the internet and writes the changes to the current "
                                    "inventory. If an item does not exist it is added. If it "
                                    "does exist, all product information is checked and updated. "
                                    "You will also have an option to update the onhand "
                                    "quantity.") +
                         backup,
                     QStringLiteral("FTP INVENTORY UPDATE"))
            : MSG_OC(QStringLiteral("This option reads items from an update file and writes them "
                                    "to the current inventory. If an item does not exist it is "
                                    "added. If it does exist, all product information is checked "
                                    "and updated. You will also have an option to update the "
                                    "onhand quantity.") +
                         backup,
                     QStringLiteral("READ INVENTORY UPDATE"));
    if (!proceed)
        return;

    QString source;
    if (internet) {
        if (!controls::windowAvailable(QStringLiteral("FTPWIN"), QStringLiteral("FTP transfers")))
            return;
        // DialogText carries the request in and the name of the received table out. Finding the
        // request still there afterwards therefore means that no table arrived.
        DialogText = QStringLiteral("UPR");
        controls::openWindow(QStringLiteral("FTPWIN"), owner, FtpWindowArgs{DialogText});
        const QString received = DialogText.trimmed();
        DialogText.clear();
        // The FTP window closed without an update table: nothing was received,
        // so nothing is copied, and the user is told why.
        if (received.isEmpty() || received == QStringLiteral("UPR")) {
            MSG(QStringLiteral("No update file was received - no items copied."),
                QStringLiteral("FTP INVENTORY UPDATE"));
            return;
        }
        // The window leaves the table's bare name; the file lies in the
        // folder the window made current.
        source = QDir::current().absoluteFilePath(received);
    } else {
        MYOPENDIALOG dialog(owner, QStringLiteral("UPD*.DBF"));
        dialog.Caption(QStringLiteral("SELECT THE UPDATE SOURCE FILE"));
        dialog.Show();
        source = dialog.FileName();
        SETDRIVE();
        if (source.isEmpty())
            return;
        // Tested before the lock is asked for, so a wrong choice is answered at once.
        if (samePath(source, inventory.FileSpec())) {
            MSG_STOP(QStringLiteral("Sorry - cannot open the current inventory as a source file."),
                     QStringLiteral("FILE ERROR"));
            return;
        }
    }

    // Only a downloaded table and its memo file are erased. A file the user picked is left where
    // it is, so the call does nothing for it.
    auto eraseReceived = [&] {
        if (internet) {
            eraseFile(source);
            eraseFile(memoOfSource(source));
        }
    };

    if (!FILELOCK(owner, inventory, kTableLockTimeout)) {
        MSG(QStringLiteral("No items copied from ") + source +
                QStringLiteral(". Close some windows and try again."),
            QStringLiteral("ACCESS ERROR"));
        eraseReceived();
        return;
    }
    // The path comparison is repeated because a received file has not been through the test made
    // on a chosen one. The extension test also makes sure that memoOfSource swaps a real
    // three-letter ending.
    if (source.size() <= 3 || !source.toUpper().endsWith(QStringLiteral(".DBF")) ||
        samePath(source, inventory.FileSpec())) {
        MSG(QStringLiteral("Cannot copy to ") + source +
                QStringLiteral(". Are source and destination file the same?"),
            QStringLiteral("FILE ERROR"));
        inventory.Unlock();
        eraseReceived();
        return;
    }
    DBSERVER update(source, true, true);
    if (!update.Used()) {
        MSG(QStringLiteral("Cannot lock inventory file ") + source +
                QStringLiteral(". Is another user or window accessing it?"),
            QStringLiteral("ACCESS ERROR"));
        inventory.Unlock();
        return;
    }
    // Records are copied by field position, so the file must have the
    // inventory's fields in the inventory's order.
    bool sameLayout = update.FCount() == inventory.FCount();
    for (int i = 1; sameLayout && i <= update.FCount(); ++i)
        sameLayout = update.FieldName(i) == inventory.FieldName(i) &&
                     update.FieldType(i) == inventory.FieldType(i);
    // The loop above stops at the first field that differs in name or type, and a different number
    // of fields fails before it starts. A table with one extra field at its end is refused too,
    // since new items are copied by position.
    if (update.FieldName(1) != QStringLiteral("PROD") || !sameLayout) {
        MSG(QStringLiteral("Database file ") + source +
                QStringLiteral(" does not have the correct record structure."),
            QStringLiteral("INVALID UPDATE FILE"));
        update.Close();
        inventory.Unlock();
        return;
    }
    if (internet &&
        !MSG_YN(QStringLiteral("The data files were received. Do you want to update the ") +
                    LocationCode + QStringLiteral(" inventory now?"),
                QStringLiteral("DOWNLOAD SUCCESSFUL"))) {
        // The table is closed before its files are erased, because an open file cannot be removed
        // on every platform.
        update.Close();
        eraseReceived();
        inventory.SetOrder(1);
        inventory.GoTop();
        inventory.Unlock();
        return;
    }
    const bool withOnhand = MSG_YN(QStringLiteral("Do you want to update the Onhand quantities as "
                                                  "well as the product information?"),
                                   QStringLiteral("OPTION"));

    int count = 0;
    {
        BusyPointer busy;
        inventory.SuspendNotification();
        // The lookup by stock code needs this order; the seek below pads the code to the field's
        // width in the same way as the import.
        inventory.SetOrder(QStringLiteral("PLU"));
        inventory.GoTop();
        update.GoTop();
        STATBAR(QStringLiteral("Reading updates from ") + source);
        for (; !update.EOF_(); update.Skip()) {
            if (inventory.Seek(paddedCode(text(update, QStringLiteral("PLU"))))) {
                // The record lock is kept beside the whole-table lock and
                // released alone, so that the table stays locked.
                if (RECLOCK(owner, inventory, kTableLockTimeout)) {
                    // The fields are copied as they stand, empty ones included, so a value cleared
                    // in the sending store is cleared here too. The CSV import differs: there a
                    // blank text column keeps the old text.
                    for (const QString &field : updateProductFields())
                        inventory.FieldPut(field, update.FieldGet(field));
                    inventory.FieldPut(QStringLiteral("PRTFLAG"), true);
                    if (withOnhand)
                        inventory.FieldPut(QStringLiteral("ONHAND"),
                                           update.FieldGet(QStringLiteral("ONHAND")));
                    inventory.Commit();
                    inventory.Unlock(inventory.RecNo());
                }
                ++count;
            } else if (MYDBCOPYREC(owner, update, inventory)) {
                // The whole record was copied, the sender's stock count with it. Unless the user
                // asked for the counts, a new item starts at 0, while an existing item simply
                // keeps its own.
                if (!withOnhand)
                    inventory.FieldPut(QStringLiteral("ONHAND"), 0.0);
                inventory.Skip(0);
                inventory.Commit();
                // The append released the whole-table lock; it is taken back.
                inventory.FLock();
            }
        }
        // Closed here so that the received files can be erased at the end.
        update.Close();
        inventory.Skip(0);
        inventory.ResetNotification();
        // The first order and the first record are set before the rebuild hook runs, and the table
        // is unlocked only after it, so no other user changes records while the indexes are being
        // rebuilt.
        inventory.SetOrder(1);
        inventory.GoTop();
        if (hooks.rebuildIndexes)
            hooks.rebuildIndexes();
        inventory.Unlock();
    }
    MSG(QString::number(count) + QStringLiteral(" items have been updated from ") + source,
        QStringLiteral("INVENTORY UPDATES"));
    // Runs after the table has been unlocked and the result shown; an unset hook is passed over.
    if (hooks.sortDialog)
        hooks.sortDialog();
    eraseReceived();
    DialogText.clear();
}
