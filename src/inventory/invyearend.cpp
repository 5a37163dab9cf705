// The year-end archive and rollover of the inventory's sales figures.
#include "inventory/invyearend.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/filechooser.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "inventory/invexchange.h"
#include "platform/paths.h"
#include "tables/catalogue.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace
{

// Given to both the file lock on the inventory and the adding of archive records.
constexpr double kLockTimeout = 10;

const char *const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Builds a monthly field name from a month counted from 0: month(0, "_QTY") is "JAN_QTY". There is
// no range check, so m must be 0 to 11.
QString month(int m, const char *suffix)
{
    return QString::fromLatin1(kMonths[m]) + QString::fromLatin1(suffix);
}

QString twoDecimals(double value)
{
    double rounded = ROUND(value, 2);
    // Negative zero equals 0 and is replaced by plain 0, so a value such as -0.001 reads "0.00"
    // and not "-0.00".
    if (rounded == 0)
        rounded = 0;
    return QString::number(rounded, 'f', 2);
}

// Brings paths to one absolute form, so that a relative and a full spelling of the same file
// compare equal.
QString absolute(const QString &path)
{
    return QFileInfo(platform::localPath(path)).absoluteFilePath();
}

// True when `file` names the table `table`, its memo or its index.
bool isLiveTable(const QString &file, const QString &table)
{
    if (table.isEmpty())
        return false;
    const QString chosen = absolute(file);
    // Letter case is ignored, so a name typed in other capitals is still recognised as the live
    // file.
    for (const QString &own : {table, memoFileOf(table), indexFileOf(table)})
        if (chosen.compare(absolute(own), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void copyToArchive(const DBSERVER &item, DBSERVER &archive)
{
    // Each pair is the archive field, then the inventory field it is filled from. The names differ
    // in places: QTY_SOLD takes YTDTOTAL and AVG_PRICE takes UNITPRICE1.
    const std::pair<const char *, const char *> fields[] = {
        {"PROD", "PROD"},          {"PLU", "PLU"},
        {"BSIZE", "BSIZE"},        {"DEPT", "DEPT"},
        {"UNIT_COST", "LASTCOST"}, {"AVG_PRICE", "UNITPRICE1"},
        {"ONHAND", "ONHAND"},      {"QTY_SOLD", "YTDTOTAL"},
        {"GROSS", "YTDGROSS"},
    };
    for (const auto &[to, from] : fields)
        archive.FieldPut(QString::fromLatin1(to), item.FieldGet(QString::fromLatin1(from)));
    for (int m = 0; m < 12; ++m) {
        // The archive calls the monthly quantity _QTY where the inventory has _VOLUME; the _GROSS
        // names are the same in both.
        archive.FieldPut(month(m, "_QTY"), item.FieldGet(month(m, "_VOLUME")));
        archive.FieldPut(month(m, "_GROSS"), item.FieldGet(month(m, "_GROSS")));
    }
}

void rollOver(DBSERVER &item)
{
    // The monthly text and December's volume are read before the loop below clears the months they
    // come from.
    const QString lastYear = lastYearText(item);
    const double december = item.FieldGet(QStringLiteral("DEC_VOLUME")).toDouble();
    item.FieldPut(QStringLiteral("LASTYR"), lastYear);
    // A quarter of December's volume is kept: 10 gives 2.5.
    item.FieldPut(QStringLiteral("B4YREND"), december / 4);
    // Has to come before YTDTOTAL is zeroed on the next line, or last year's total would be lost.
    item.FieldPut(QStringLiteral("LASTYR_TOT"), item.FieldGet(QStringLiteral("YTDTOTAL")));
    item.FieldPut(QStringLiteral("YTDTOTAL"), 0.0);
    item.FieldPut(QStringLiteral("YTDGROSS"), 0.0);
    for (int m = 0; m < 12; ++m) {
        item.FieldPut(month(m, "_VOLUME"), 0.0);
        item.FieldPut(month(m, "_GROSS"), 0.0);
    }
    item.FieldPut(QStringLiteral("WEEKLY"), QString());
}

} // namespace

QString yearEndArchiveName(const QString &inventoryFile, const QDate &today)
{
    const QString upper = inventoryFile.toUpper();
    // The three characters before the last "INV." become the prefix: "ABCINV.DBF" in 2024 gives
    // "ABC_2024.DBF". With fewer than three before it, or no "INV." at all, the name is just
    // "_2024.DBF". The search ignores case, but the prefix keeps the case of the file name.
    const qsizetype at = upper.lastIndexOf(QStringLiteral("INV."));
    const QString code = at >= 3 ? inventoryFile.mid(at - 3, 3) : QString();
    return code + QLatin1Char('_') + QString::number(today.year()) + QStringLiteral(".DBF");
}

QString lastYearText(const DBSERVER &inventory)
{
    QString text;
    // January comes first and a comma follows each month, the last included: "12.00,0.00," and so
    // on, twelve values in all. rollOver stores this text in LASTYR.
    for (int m = 0; m < 12; ++m)
        text += twoDecimals(inventory.FieldGet(month(m, "_VOLUME")).toDouble()) + QLatin1Char(',');
    return text;
}

void YEAREND(QWidget *owner, DBSERVER &inventory, const InventoryWindowHooks &hooks)
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!MSG_OC(QStringLiteral("To run the year end will require exclusive use of the system. All "
                               "other users must be logged out. Do you want to proceed?"),
                QStringLiteral("WARNING")))
        return;
    if (!MSG_OC(QStringLiteral("Have you backed up all inventory data?"),
                QStringLiteral("REMINDER")))
        return;
    const QString proposed = yearEndArchiveName(ActiveInventoryFile, service<Clock>().today());
    const QString name = chooseFileToSave(
        owner, QStringLiteral("Confirm Or Change The Archive Filename"), DataFolder + proposed);
    // Comes before the test for an empty name, so it also runs when the file choice was cancelled.
    SETDRIVE();
    if (name.isEmpty())
        return;
    // The chosen file is erased before the archive is made: the inventory's
    // own table, memo or index is refused rather than lost.
    if (isLiveTable(name, inventory.FileSpec()) || isLiveTable(name, ActiveInventoryFile)) {
        MSG_STOP(QStringLiteral("Sorry - the active inventory cannot be used as the archive file. "
                                "Please choose another name."),
                 QStringLiteral("FILE ERROR"));
        return;
    }
    if (const QString existing = platform::findFile(name); !existing.isEmpty())
        QFile::remove(existing);

    // Held in an optional so that the hourglass can be taken down for the questions and put up
    // again for the work between them.
    std::optional<BusyPointer> busy(std::in_place);
    STATBAR(QStringLiteral("Writing archived sales data to ") + name);
    inventory.GoTop();
    // From here on no branch returns early: each one reaches the closing lines at the end, which
    // resume the notices. A new exit in between would leave the grid and pages cut off from the
    // table.
    inventory.SuspendNotification();
    MKDBF(QStringLiteral("YEAREND"), name);
    {
        DBSERVER archive(name, true);
        // Without its archive the year end would clear the year's sales figures
        // with no copy kept: it is not run.
        if (!archive.Used()) {
            if (!platform::findFile(name).isEmpty())
                MSG(QStringLiteral("The archive file ") + name +
                        QStringLiteral(" could not be opened. The year end was not run."),
                    QStringLiteral("FILE ERROR"));
        } else if (!FILELOCK(owner, inventory, kLockTimeout)) {
            // Without the file lock nothing is rolled over, so the archive just made is removed
            // again. Its path is read before Close, and the file is closed before it is deleted.
            const QString file = archive.FileSpec();
            archive.Close();
            QFile::remove(file);
        } else {
            // The inventory stays locked from here until the Unlock at the end, so other users
            // can't change the figures between this copy and the reset below.
            for (inventory.GoTop(); !inventory.EOF_(); inventory.Skip())
                if (ADDREC(owner, archive, kLockTimeout))
                    copyToArchive(inventory, archive);
            // Written out before the last question. Answering no leaves the inventory's figures as
            // they were and keeps the finished archive.
            archive.Commit();
            busy.reset();
            if (MSG_YN(QStringLiteral("This is the last chance to cancel the year end closing. "
                                      "Sales data will now be re-written. Do you want to proceed?"),
                       QStringLiteral("LAST CHANCE"))) {
                busy.emplace();
                STATBAR(QStringLiteral("Resetting sales figures to zero..."));
                // A second, separate walk: no figure is cleared until the copying is over and the
                // user has agreed.
                for (inventory.GoTop(); !inventory.EOF_(); inventory.Skip())
                    rollOver(inventory);
                busy.reset();
                MSG(name + QStringLiteral(" - year closing file was created. You can open it with "
                                          "MS-Excel or MS-Access for review and to create custom "
                                          "reports."),
                    QStringLiteral("YEAR END DONE"));
            }
            archive.Commit();
            archive.Close();
        }
    }
    // Shared ending for a finished, declined or failed run: changes are written before the lock is
    // released, and the table is back on its first item before the notices resume.
    inventory.Commit();
    inventory.Unlock();
    inventory.GoTop();
    inventory.ResetNotification();
    // The hook is optional; a caller without a grid can leave it empty.
    if (hooks.refreshGrid)
        hooks.refreshGrid();
}
