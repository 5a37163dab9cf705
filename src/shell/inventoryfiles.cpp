// The File, Inventory commands: a new location, another active inventory,
// deleting a location's files.
#include "shell/shellwindow.h"

#include "common/files.h"
#include "common/globals.h"
#include "common/messages.h"
#include "controls/myopendialog.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "tables/catalogue.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/mkdbf.h"
#include "tables/mkfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace
{

bool fileExists(const QString &path)
{
    return !platform::findFile(path).isEmpty();
}

// A location code: a letter A to Z and two more letters or digits.
bool isLocationCode(const QString &code)
{
    static const QRegularExpression form(QStringLiteral("^[A-Z][A-Z0-9]{2}$"));
    return form.match(code).hasMatch();
}

// Moves the setup table to the record of the location `code` (LOC trimmed,
// in capitals); false, at the end of the table, when there is none.
bool findSetupRecord(DBSERVER &setup, const QString &code)
{
    for (setup.GoTop(); !setup.EOF_(); setup.Skip()) {
        if (setup.FieldGet(QStringLiteral("LOC")).toString().trimmed().toUpper() == code)
            return true;
    }
    return false;
}

// --- what a location's data folder holds of the location itself ---

// Table files: the table and its index and memo files.
bool isTableFile(const QString &upperName, const QString &base)
{
    return upperName == base + QStringLiteral(".DBF") ||
           upperName == base + QStringLiteral(".CDX") || upperName == base + QStringLiteral(".FPT");
}

// "PREFIX" + a station code (no dot) + `ending`.
bool isStationFile(const QString &upperName, const QString &prefix, const QString &ending)
{
    if (!upperName.startsWith(prefix) || !upperName.endsWith(ending))
        return false;
    const QString station =
        upperName.mid(prefix.size(), upperName.size() - prefix.size() - ending.size());
    return !station.isEmpty() && !station.contains(QLatin1Char('.'));
}

// A table's file name up to its last "." in capitals, for the given codes.
QString upperBase(StoreTable table, const QString &code, const QString &station = {})
{
    const QString name = tableFileName(table, code, station).toUpper();
    return name.left(name.lastIndexOf(QLatin1Char('.')));
}

// Files named after the location itself: its inventory, its transfers and
// the exchange files it sent. They are the location's wherever they lie.
bool isNamedForLocation(const QString &upperName, const QString &code)
{
    return isTableFile(upperName, upperBase(StoreTable::Inventory, code)) ||
           isTableFile(upperName, upperBase(StoreTable::Transfers, code)) ||
           upperName == QStringLiteral("LEVELS.") + code ||
           isStationFile(upperName, upperBase(StoreTable::SalesLog, {}),
                         QStringLiteral(".") + code);
}

// Files and folders every data folder gets under the same names: the sales
// logs and drawer totals of each station, the back orders, the purchase
// orders, the backups, the currency list and the rebuild's scratch table.
// They are the location's only in a folder that serves no one else.
bool isDataFolderFile(const QFileInfo &entry)
{
    const QString name = entry.fileName().toUpper();
    if (entry.isDir() && !entry.isSymLink())
        return name == QLatin1String("PO") || name == QLatin1String("BACKUP");
    for (const char *ending : {".DBF", ".CDX", ".FPT"}) {
        const QString end = QString::fromLatin1(ending);
        if (isStationFile(name, upperBase(StoreTable::SalesLog, {}), end) ||
            isStationFile(name, upperBase(StoreTable::DrawerTotals, {}), end))
            return true;
    }
    return isTableFile(name, upperBase(StoreTable::BackOrders, {})) ||
           isTableFile(name, QStringLiteral("TEMP99")) || name == QLatin1String("CURRENCY.CFG");
}

// The file pattern of any location's inventory ("???inv.dbf").
QString anyInventory()
{
    return tableListedName(StoreTable::Inventory, QStringLiteral("???"), {});
}

bool isOtherInventory(const QString &upperName, const QString &code)
{
    // Any location's inventory: a three-character code and the inventory's name.
    const QString anyLocation = tableFileName(StoreTable::Inventory, {}, {}).toUpper();
    return upperName.size() == anyLocation.size() + 3 && upperName.endsWith(anyLocation) &&
           upperName != tableFileName(StoreTable::Inventory, code, {}).toUpper();
}

// Whether the entry of a data folder is the location's own: a file named
// after it, or, with `folderFiles`, one of the data folder's common files.
bool isOwnEntry(const QFileInfo &entry, const QString &code, bool folderFiles)
{
    if (!entry.isDir() && isNamedForLocation(entry.fileName().toUpper(), code))
        return true;
    return folderFiles && isDataFolderFile(entry);
}

// True when `folder` is the program folder or one of the folders above it.
bool holdsProgramFolder(const QString &folder)
{
    const QString program = QFileInfo(platform::resolvePath(ProgramFolder)).canonicalFilePath();
    const QString candidate = QFileInfo(folder).canonicalFilePath();
    if (program.isEmpty() || candidate.isEmpty())
        return true; // what cannot be placed is not removed whole
    if (candidate == program || candidate == QLatin1String("/"))
        return true;
    return program.startsWith(candidate + QLatin1Char('/'));
}

// Removes the location `code` from its data folder `folder`: the whole folder
// when everything in it is the location's, otherwise only the location's own
// files, leaving the folder and whatever else it holds. False when something
// of the location's could not be moved to the trash.
bool removeLocationFiles(const QString &folder, const QString &code)
{
    const QString local = platform::resolvePath(folder);
    const QFileInfo place(local);
    if (!place.isDir() || place.isSymLink())
        return false;
    const QFileInfoList entries = QDir(local).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                            QDir::System | QDir::NoDotAndDotDot);
    const bool programFolder = holdsProgramFolder(local);
    bool sharedWithOthers = programFolder;
    bool onlyOwnFiles = !programFolder;
    for (const QFileInfo &entry : entries) {
        if (isOtherInventory(entry.fileName().toUpper(), code))
            sharedWithOthers = true;
        if (!isOwnEntry(entry, code, true))
            onlyOwnFiles = false;
    }
    if (onlyOwnFiles && !sharedWithOthers)
        return FWINDELETE(local);

    bool ok = true;
    for (const QFileInfo &entry : entries) {
        if (isOwnEntry(entry, code, !sharedWithOthers) && !FWINDELETE(entry.filePath()))
            ok = false;
    }
    return ok;
}

} // namespace

void STANDARDSHELLWINDOW::INVENTORYNEW()
{
    DialogText.clear();
    if (!windowBuilt(QStringLiteral("_LOCATIONCODE")))
        return;
    // The dialog leaves the code in DialogText on OK.
    controls::openWindow(QStringLiteral("_LOCATIONCODE"), this);
    const QString code = DialogText;
    if (!isLocationCode(code)) {
        DialogText.clear();
        return;
    }

    const QString file =
        ProgramFolder + code + QLatin1Char('/') + tableFileName(StoreTable::Inventory, code, {});
    if (fileExists(file)) {
        MSG(QStringLiteral("Sorry - inventory file ") + file + QStringLiteral(" already exists."),
            QStringLiteral("OOPS"));
        DialogText.clear();
        return;
    }

    ActiveInventoryFile = file;
    LocationCode = inventoryLocationCode(file.toUpper());
    DataFolder = inventoryDataFolder(file);
    QDir().mkpath(platform::resolvePath(DataFolder));
    setCaption();

    // An empty inventory; its index is built when the inventory window
    // first opens it.
    MKDBF(QStringLiteral("INV"), file);

    {
        DBSERVER setup(tableListedPath(StoreTable::Setup), true, false);
        if (!setup.Used()) {
            MSG(QStringLiteral("Failed to update SETUP.DBF to list new location."),
                QStringLiteral("FILE ERROR"));
        } else if (!findSetupRecord(setup, code)) {
            if (MYDBAPPEND(this, setup)) {
                if (RECLOCK(this, setup, 10)) {
                    setup.FieldPut(QStringLiteral("LOC"), LocationCode);
                    setup.Commit();
                    setup.Unlock();
                    MSG(QStringLiteral("Please visit Tools / Setup to check the configuration of "
                                       "the new inventory."),
                        QStringLiteral("DONE"));
                }
            } else {
                MSG(QStringLiteral("Failed to update SETUP.DBF to list new location."),
                    QStringLiteral("FILE ERROR"));
            }
        }
        setup.Close();
    }
    setCaption();

    MKFILES(this, {});
    MSG(LocationCode + QStringLiteral(" inventory database created. This will be the default "
                                      "inventory until another one is opened."),
        QStringLiteral("NEW INVENTORY CREATED"));

    platform::setSearchFolder(DataFolder);
    DialogText.clear();
    OPENINVENTORY();
}

void STANDARDSHELLWINDOW::INVENTORYCHANGE()
{
    const QString chosen = openWithMyOpenDialog(this, ProgramFolder, anyInventory(),
                                                QStringLiteral("SELECT AN INVENTORY"), true);
    SETDRIVE();
    const QString name = chosen.toUpper();
    if (name.isEmpty() || !name.contains(QLatin1String("INV.")) || name.size() <= 9)
        return;
    if (ActiveInventoryFile.toUpper().contains(name)) {
        MSG(QStringLiteral("That is already the active inventory."), QStringLiteral("OOPS"));
        return;
    }
    // The name counts in capitals; the file keeps the spelling it was chosen
    // with, as this file system tells letter cases apart.
    ActiveInventoryFile = chosen;
    LocationCode = inventoryLocationCode(name);
    DataFolder = inventoryDataFolder(chosen);
    platform::setSearchFolder(DataFolder);
    setCaption();

    MKFILES(this, {});
    MSG(LocationCode +
            QStringLiteral(" will be the default inventory until a different one is selected or "
                           "created."),
        QStringLiteral("INVENTORY SELECTED"));
    OPENINVENTORY();
}

void STANDARDSHELLWINDOW::INVENTORYDELETE()
{
    if (AccessLevel != 4) {
        SORRY();
        return;
    }
    if (!MSG_YN(QStringLiteral("You are about to delete an inventory file. This will be a "
                               "permanent deletion. Are you sure you want to proceed?"),
                QStringLiteral("WARNING")))
        return;
    const QString chosen =
        openWithMyOpenDialog(this, QDir::currentPath() + QLatin1Char('/'), anyInventory(),
                             QStringLiteral("SELECT AN INVENTORY"), true);
    SETDRIVE();
    const QString name = chosen.toUpper();
    if (name.isEmpty() || !name.contains(QLatin1String("INV.")) || name.size() <= 9)
        return;
    if (ActiveInventoryFile.toUpper().contains(name)) {
        MSG(QStringLiteral("Sorry - cannot delete the active inventory. Please select another "
                           "active inventory before deleting this one."),
            QStringLiteral("DELETE INVENTORY"));
        return;
    }

    const QString code = inventoryLocationCode(name).toUpper();
    QString folder = EXTRACTFILEPATH(chosen);
    if (folder.isEmpty())
        folder = QDir::currentPath() + QLatin1Char('/');
    while (folder.size() > 1 &&
           (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    if (!removeLocationFiles(folder, code))
        MSG(QStringLiteral("Error - Failed to remove folder. To recover all disk space used by "
                           "the inventory delete the folder named ") +
                folder,
            QStringLiteral("FILE ERROR"));
    SETDRIVE();

    DBSERVER setup(tableListedPath(StoreTable::Setup), true, false);
    if (setup.Used() && findSetupRecord(setup, code) && RECLOCK(this, setup, 10)) {
        setup.Delete();
        setup.Unlock();
        setup.Commit();
        // The deleted record is packed away by the next rebuild.
        RebuildFlags[RebuildSetup] = true;
        MSG(code + QStringLiteral(" inventory deleted."), QStringLiteral("DONE"));
    }
    setup.Close();
}

QString STANDARDSHELLWINDOW::GETTEMPPATH()
{
    QString folder = QDir::tempPath();
    if (folder.isEmpty())
        return platform::localPath(QStringLiteral("C:\\"));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
