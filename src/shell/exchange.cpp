// The exchange commands: the station's sales log and the location's stock
// levels sent through the FTP window, and other locations' copies viewed.
#include "shell/shellwindow.h"

#include "common/busypointer.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/messages.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace
{

const QString FtpWindow = QStringLiteral("FTPWIN");

// The FTP window, run modally (it is a dialog) with the mode that the
// caller also put in DialogText.
void runFtpWindow(QWidget *owner, const QString &mode)
{
    controls::openWindow(FtpWindow, owner, FtpWindowArgs{mode});
}

// The fields a stock-levels file takes from each inventory record.
const char *const LevelsFields[] = {"PROD",       "PLU",    "BSIZE", "ONHAND",
                                    "UNITPRICE1", "BINLOC", "DEPT",  "PRTFLAG"};

// Writes the stock levels of the active inventory, in its first order, to
// the new file `file`. False (after a message) when either table could not
// be opened, so that no half-made file is offered for upload.
bool writeStockLevels(QWidget *owner, const QString &file)
{
    MKDBF(QStringLiteral("LEVELS"), file);
    DBSERVER levels(file, false, false);
    DBSERVER inventory(ActiveInventoryFile, true, false);
    auto busy = [](const QString &kind, const DBSERVER &table) {
        MSG(QStringLiteral("The ") + kind +
                QStringLiteral(" file was busy. Please try again later. Extended message "
                               "follows:\r\n\r\nServer Status: ") +
                table.Status(),
            QStringLiteral("FILE BUSY"));
    };
    if (!levels.Used()) {
        // A file that was not made has been reported by its creation.
        if (!platform::findFile(file).isEmpty())
            busy(QStringLiteral("stock levels"), levels);
        return false;
    }
    if (!inventory.Used()) {
        busy(QStringLiteral("inventory"), inventory);
        levels.Close();
        return false;
    }
    inventory.SetIndex(platform::resolvePath(indexFileOf(ActiveInventoryFile)));
    inventory.SetOrder(1);

    for (inventory.GoTop(); !inventory.EOF_(); inventory.Skip()) {
        // A record whose append or lock is refused is left out.
        if (!ADDREC(owner, levels, 10))
            continue;
        if (!RECLOCK(owner, levels, 10))
            continue;
        for (const char *name : LevelsFields) {
            const QString field = QString::fromLatin1(name);
            levels.FieldPut(field, inventory.FieldGet(field));
        }
        levels.Unlock();
    }
    levels.Commit();
    inventory.ClearIndex();
    inventory.Close();
    levels.Close();
    return true;
}

} // namespace

void STANDARDSHELLWINDOW::INTERNETSETUP()
{
    if (windowBuilt(FtpWindow))
        runFtpWindow(this, QString());
}

void STANDARDSHELLWINDOW::INTERNETSENDSALES()
{
    // Nothing is copied for a window that cannot take it.
    if (!windowBuilt(FtpWindow))
        return;
    DialogNumber = 0;
    const QString copy =
        DataFolder +
        (QStringLiteral("SALES") + StationCode + QLatin1Char('.') + LocationCode).toUpper();
    DialogText = copy;
    const QString log = tablePath(StoreTable::SalesLog);
    const QString source = platform::findFile(log);
    if (source.isEmpty() || !MYSHFILECOPY(source, copy))
        MSG(QStringLiteral("Failed to make an upload copy of the saleslog file."),
            QStringLiteral("FILE ERROR"));
    else
        runFtpWindow(this, copy);
    DialogNumber = 1;
    DialogText.clear();
}

void STANDARDSHELLWINDOW::INTERNETVIEWSALES()
{
    if (!windowBuilt(FtpWindow))
        return;
    DialogNumber = 0;
    DialogText = QStringLiteral("SALESREAD");
    runFtpWindow(this, DialogText);
    if (DialogNumber == 1 && windowBuilt(QStringLiteral("ITEMSALESLOG"))) {
        if (QWidget *viewer = controls::makeWindow(QStringLiteral("ITEMSALESLOG"), this)) {
            viewer->setAttribute(Qt::WA_DeleteOnClose);
            viewer->showNormal();
        }
    }
    DialogNumber = 0;
    DialogText.clear();
}

void STANDARDSHELLWINDOW::INTERNETSENDLEVELS()
{
    // Nothing is written for a window that cannot take it.
    if (!windowBuilt(FtpWindow))
        return;
    DialogNumber = 0;
    const QString file = DataFolder + (QStringLiteral("LEVELS.") + LocationCode).toUpper();
    DialogText = file;

    // An old file is replaced; one that is read-only or cannot be removed
    // stops the command. A file another program has open can still be
    // removed here, and that program keeps reading the old one.
    const QString old = platform::findFile(file);
    if (!old.isEmpty() && (!QFileInfo(old).isWritable() || !QFile::remove(old))) {
        MSG(QStringLiteral("Failed to delete old stock levels data file ") + file,
            QStringLiteral("FILE ERROR"));
    } else {
        bool written = false;
        {
            BusyPointer busy;
            written = writeStockLevels(this, file);
        }
        if (written)
            runFtpWindow(this, file);
    }
    DialogNumber = 1;
    DialogText.clear();
}

void STANDARDSHELLWINDOW::INTERNETVIEWLEVELS()
{
    if (!windowBuilt(FtpWindow))
        return;
    DialogNumber = 0;
    DialogText = QStringLiteral("LEVELSREAD");
    runFtpWindow(this, DialogText);
    if (DialogNumber == 1 && windowBuilt(QStringLiteral("STOCKLEVELS"))) {
        if (QWidget *viewer = controls::makeWindow(QStringLiteral("STOCKLEVELS"), this)) {
            viewer->setAttribute(Qt::WA_DeleteOnClose);
            WINCENTER(viewer);
            viewer->show();
        }
    }
    DialogNumber = 0;
    DialogText.clear();
}
