// The backup set, its copies both ways, and the window's three actions.
#include "tables/backup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "platform/paths.h"
#include "tables/auditlog.h"
#include "tables/dbserver.h"
#include "tables/rebuild.h"
#include "xbase/workarea.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

// Puts a finished copy in the place of the live file. std::filesystem::rename replaces a file
// already at the target, where QFile::rename would refuse, and the error_code form turns a failure
// into false instead of an exception.
class ReplacingRename : public BackupFileRenamer
{
  public:
    bool rename(const QString &from, const QString &to) override
    {
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                                std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
        return !ec;
    }
};

// Goes through the installed service, so another renamer can take the place of the default one
// defined at the end.
bool replacingRename(const QString &from, const QString &to)
{
    return service<BackupFileRenamer>().rename(from, to);
}

// The existing file the path names, found without regard to case; empty
// when there is none.
QString existingFile(const QString &path)
{
    return path.isEmpty() ? QString() : platform::findFile(path);
}

QString programDate(const QDate &date)
{
    return date.toString(DayFirstDates ? QStringLiteral("dd/MM/yyyy")
                                       : QStringLiteral("MM/dd/yyyy"));
}

// Copies `source` (an existing file) over `target` through a temporary file
// beside the target. The target keeps the spelling of a file already there
// in another case. False, with the target untouched, when any step failed.
bool safeCopy(const QString &source, const QString &target)
{
    const QString live = platform::resolvePath(target);
    const QFileInfo info(live);
    // The temporary file lies in the target's own folder because a rename cannot move a file to
    // another file system. For a target USERS.DBF it is USERS.DBF.copying.
    const QString temp =
        info.absolutePath() + QLatin1Char('/') + info.fileName() + QStringLiteral(".copying");
    // QFile::copy never overwrites, so a temporary file left by an interrupted run would make
    // every later copy to this target fail.
    QFile::remove(temp);
    if (!QFile::copy(source, temp)) {
        QFile::remove(temp);
        return false;
    }
    // Up to here the live file has not been touched. The rename is the only step that changes it,
    // and it happens only once the temporary file is complete.
    if (!replacingRename(temp, live)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

void reportMissing(const QString &source)
{
    MSG(QStringLiteral("File ") + source.toUpper() +
            QStringLiteral(" was not found and therefore not processed."),
        QStringLiteral("FILE MISSING"));
}

void reportNotCopied(const QString &source, const QString &target)
{
    MSG(source + QStringLiteral(" not copied to ") + target, QStringLiteral("FILE ERROR"));
}

// The order in which MKBACKUP() and backupToFolder() go through the groups. restoreFromFolder()
// keeps its own order and does not use this list.
constexpr BackupGroup kGroups[] = {BackupGroup::Inventory, BackupGroup::Invoices,
                                   BackupGroup::Clients, BackupGroup::SalesLogs,
                                   BackupGroup::Setup};

// What the window's runs say of each group: the progress texts and the
// label of the restore question.
struct GroupTexts {
    QString backingUp;
    QString restoring;
    QString label;
};

// The table is indexed by the numeric value of the group, so its rows must stand in the order in
// which BackupGroup declares its values. A new group needs its row at the same place, or the
// lookup gives another group's texts or reads past the end.
const GroupTexts &groupTexts(BackupGroup group)
{
    static const GroupTexts texts[] = {
        {QStringLiteral("Backing up inventory..."), QStringLiteral("Restoring inventory..."),
         QStringLiteral("INVENTORY")},
        {QStringLiteral("Backing up invoices..."), QStringLiteral("Restoring invoices..."),
         QStringLiteral("INVOICE")},
        {QStringLiteral("Backing up clients and suppliers..."),
         QStringLiteral("Restoring clients and suppliers..."),
         QStringLiteral("CLIENT AND SUPPLIER")},
        {QStringLiteral("Backing up sales and back order logs..."),
         QStringLiteral("Restoring sales and back order logs..."),
         QStringLiteral("SALES LOG AND CASH HISTORY")},
        {QStringLiteral("Backing up configurations..."),
         QStringLiteral("Restoring setups and preferences..."),
         QStringLiteral("SETUP AND CONFIGURATION")},
    };
    return texts[static_cast<int>(group)];
}

// Copies the group's set into the folder; false when a copy failed.
bool copyGroup(BackupGroup group, BackupRun run, const QString &folder)
{
    bool ok = true;
    // A failed file does not stop the group: the remaining files are still copied and only the
    // result turns false.
    for (const BackupSetFile &file : backupSetFiles(group, run)) {
        // Tested before the copy, because WRITEBACKUP() reports a missing source to the user and
        // counts it as a failure, which an optional file must not cause.
        if (file.onlyWhenPresent && existingFile(file.source).isEmpty())
            continue;
        // The folder and the name are simply joined, so the folder has to end with its separator.
        if (!WRITEBACKUP(file.source, folder + file.name))
            ok = false;
    }
    return ok;
}

void writeBackupEntry(const QString &targetFolder)
{
    WRITEAUDITENTRY(QStringLiteral("  BACKED UP FROM ") + ProgramFolder + QStringLiteral(" AND ") +
                    DataFolder + QStringLiteral(" TO ") + targetFolder +
                    QStringLiteral("\n\r\n\r"));
}

// Restores a group's first file with its label and, only when that was
// restored, the further files. Each pair is {source, target}. False when a
// file failed; `firstRestored`, when given, tells whether the rest of the
// group was gone on with.
bool restoreGroup(const QList<std::pair<QString, QString>> &files, const QString &label,
                  bool *firstRestored = nullptr)
{
    // Set before the early returns, so the caller can rely on the flag for an empty list, a
    // refusal and a failure alike.
    if (firstRestored)
        *firstRestored = false;
    if (files.isEmpty())
        return true;
    const RestoreOutcome first = RESTOREBACKUP(files.front().first, files.front().second, label);
    // Both a refusal and a failure leave the rest of the group alone, but only the failure counts
    // as an error: Declined gives true, Failed gives false.
    if (first != RestoreOutcome::Restored)
        return first == RestoreOutcome::Declined;
    if (firstRestored)
        *firstRestored = true;
    bool ok = true;
    // These files go without a label, so the user is asked once per group and not once per file.
    // One that fails does not keep the next from being restored.
    for (qsizetype i = 1; i < files.size(); ++i)
        if (RESTOREBACKUP(files[i].first, files[i].second) != RestoreOutcome::Restored)
            ok = false;
    return ok;
}

void eraseIndexFiles(const QString &folder)
{
    const QString local = platform::findFolder(folder);
    if (local.isEmpty())
        return;
    const QDir dir(local);
    // QDir matches name filters without regard to case unless told otherwise, so names ending in
    // .CDX are found as well. An index file that cannot be removed is passed over and does not
    // change the result of the restore.
    for (const QString &name : dir.entryList({QStringLiteral("*.cdx")}, QDir::Files))
        (void)xbase::removeIndexFile(QFile::encodeName(dir.filePath(name)).toStdString());
}

} // namespace

// Builds the one list that both directions work from: a backup copies source to name in the set
// folder, a restore copies name back to source. A file added here therefore takes part in both.
QList<BackupSetFile> backupSetFiles(BackupGroup group, BackupRun run)
{
    QList<BackupSetFile> files;
    for (const TableEntry &entry : storeTables()) {
        if (entry.backup != group)
            continue;
        // Tables marked WindowWhenPresent are left out of the automatic run. In the window's run
        // they are listed, but flagged as optional by the line below, as is every table not marked
        // Always.
        if (entry.copy == BackupCopy::WindowWhenPresent && run != BackupRun::Window)
            continue;
        const bool onlyWhenPresent = entry.copy != BackupCopy::Always;
        const QString name = tableListedName(entry.table);
        files.append({tableFolder(entry.table) + name, name, onlyWhenPresent});
        // The memo file follows directly after its table and takes over its flag.
        // restoreFromFolder() counts on this order when it takes entries 0 and 1 as the inventory
        // table and its memo.
        if (tableHasMemo(entry.table)) {
            const QString memo = memoFileOf(name);
            files.append({tableFolder(entry.table) + memo, memo, onlyWhenPresent});
        }
    }
    if (group == BackupGroup::Setup) {
        // The settings files that travel with the setup tables; the station
        // settings file comes from the station's settings folder, which
        // stands in for the fixed C:\POS_Settings\Tolvane40.ini of a
        // Windows station.
        const QString ftp = QStringLiteral("TOLVFTP.INI");
        const QString station = QStringLiteral("Tolvane40.ini");
        // This settings file belongs to the window's run only, while the station's file below goes
        // into both runs. Both are optional, so a station without them still gets a backup free of
        // errors.
        if (run == BackupRun::Window)
            files.append({ProgramFolder + ftp, ftp, true});
        files.append({SettingsFolder + station, station, true});
    }
    return files;
}

// Tells of the group's own box only and leaves the `all` choice aside. rebuildChosenGroups() needs
// the two apart, since it treats a ticked box differently from `all`.
bool BackupChoice::boxChecked(BackupGroup group) const
{
    switch (group) {
    case BackupGroup::Inventory:
        return inventory;
    case BackupGroup::Invoices:
        return invoices;
    case BackupGroup::Clients:
        return clients;
    case BackupGroup::SalesLogs:
        return salesLogs;
    case BackupGroup::Setup:
        return setup;
    }
    return false;
}

// Also used for restoring the optional setup files, with the set's file as source. The source is
// found whatever the case of its name, but the messages show the path as the caller gave it.
bool WRITEBACKUP(const QString &source, const QString &target)
{
    const QString found = existingFile(source);
    if (found.isEmpty()) {
        reportMissing(source);
        return false;
    }
    // A copy that did not complete is told and counted as failed, never
    // taken for done, and the set's older copy stays in its place.
    if (!safeCopy(found, target)) {
        reportNotCopied(source, target);
        return false;
    }
    return true;
}

void MKBACKUP(QWidget *window, const QString &targetFolder)
{
    Q_UNUSED(window);
    // The copies use the local form of the folder, while the log entry below keeps the folder as
    // it was given.
    const QString folder = platform::localPath(targetFolder);
    for (BackupGroup group : kGroups) {
        STATBAR(QStringLiteral("WRITING BACKUP - PLEASE\t WAIT..."));
        // The result is not used here: WRITEBACKUP() has already told the user of each file that
        // failed, and the next group is copied regardless.
        copyGroup(group, BackupRun::Automatic, folder);
    }
    writeBackupEntry(targetFolder);
}

// The label decides how much happens. With one, the user is asked first and the log gets a full
// entry head; without one, the file is restored unasked and adds a single line to the log.
// restoreGroup() gives the label to the first file only, so the lines of the further files follow
// beneath that head.
RestoreOutcome RESTOREBACKUP(const QString &source, const QString &target, const QString &label)
{
    const QString found = existingFile(source);
    if (found.isEmpty()) {
        reportMissing(source);
        return RestoreOutcome::Failed;
    }
    QString audit;
    if (!label.isEmpty()) {
        // The question shows when the file in the set was last changed, so the user can judge how
        // old the data is that will replace the live files.
        const QDateTime changed = QFileInfo(found).lastModified();
        const QString date = programDate(changed.date());
        const QString time = changed.time().toString(QStringLiteral("HH:mm:ss"));
        const QString question = QStringLiteral("YOU ARE ABOUT TO RESTORE ") + label +
                                 QStringLiteral(" FILES LAST UPDATED ON ") + date +
                                 QStringLiteral(" AT ") + time +
                                 QStringLiteral("\r\rTHIS WILL OVERWRITE EXISTING ") + label +
                                 QStringLiteral(" DATA.\r\rARE YOU SURE YOU WANT TO PROCEED?");
        if (!MSG_OC(question, QStringLiteral("WARNING!")))
            return RestoreOutcome::Declined;
        // Only prepared here and written after the copy has succeeded, so a restore that fails
        // leaves no entry claiming it was done. The date and time after FROM are those of the
        // set's file; the time of the restore itself stands in the head.
        audit = auditEntryHeader() + QStringLiteral("  RESTORED ") + label +
                QStringLiteral(" FROM ") + date + QStringLiteral(" AT ") + time + kCrLf;
    }
    // The live file gives way only to a whole copy: a copy that fails leaves
    // it as it was rather than erased.
    if (!safeCopy(found, target)) {
        reportNotCopied(source, target);
        return RestoreOutcome::Failed;
    }
    STRING2FILE(audit + QStringLiteral("  ") + source + QStringLiteral(" --> ") + target + kCrLf,
                auditLogPath(), false);
    return RestoreOutcome::Restored;
}

// Copies each chosen group into the folder and ends with one message for the whole run. A failing
// group does not stop the later ones.
bool backupToFolder(const QString &setFolder, const BackupChoice &choice, QWidget *owner)
{
    Q_UNUSED(owner);
    bool ok = true;
    for (BackupGroup group : kGroups) {
        if (!choice.includes(group))
            continue;
        STATBAR(groupTexts(group).backingUp);
        if (!copyGroup(group, BackupRun::Window, setFolder))
            ok = false;
    }
    if (ok)
        MSG(QStringLiteral("Backup operation completed. Please check the backup files to make "
                           "sure they transfered successfully."),
            QStringLiteral("DONE"));
    else
        MSG(QStringLiteral("Backup operation completed with errors."), QStringLiteral("WARNING"));
    // Written whether or not there were errors, so an entry shows that a backup was run, not that
    // each file arrived.
    writeBackupEntry(setFolder);
    return ok;
}

// Restores the inventory first, then the plain groups, then the setup, each going on after a
// failure in another. The index files are cleared once all copying is over.
bool restoreFromFolder(const QString &setFolder, const BackupChoice &choice, QWidget *owner)
{
    Q_UNUSED(owner);
    bool ok = true;

    if (choice.includes(BackupGroup::Inventory)) {
        STATBAR(groupTexts(BackupGroup::Inventory).restoring);
        // The live table and its memo file; the set may hold another
        // location's inventory instead of this one's.
        const QList<BackupSetFile> live = backupSetFiles(BackupGroup::Inventory, BackupRun::Window);
        // First choice is the file named as this location's own. When it is missing and nothing
        // else matches below, the source stays as it is, and RESTOREBACKUP() then reports it
        // missing and the restore counts as failed.
        QString source = setFolder + live[0].name;
        QString prefix = LocationCode;
        bool skip = false;
        if (existingFile(source).isEmpty()) {
            const QString folder = platform::findFolder(setFolder);
            // The three question marks stand for any three characters in place of the location
            // code, so this finds the inventory of whatever location the set was made at.
            const QString anyLocation =
                tableFileName(StoreTable::Inventory, QStringLiteral("???"), {});
            const QStringList matches =
                folder.isEmpty() ? QStringList()
                                 : QDir(folder).entryList({anyLocation},
                                                          QDir::AllEntries | QDir::NoDotAndDotDot);
            // With several candidates none is picked: the message names the problem and the
            // inventory is passed over, with `ok` left as it was.
            if (matches.size() > 1) {
                MSG_STOP(QStringLiteral("Sorry - there is more than one inventory file "
                                        "(***INV.DBF) in the source folder. Please remove the "
                                        "redundant inventory file(s) and try again."),
                         QStringLiteral("DATA DUPLICATION ERROR"));
                skip = true;
            } else if (matches.size() == 1) {
                source = setFolder + matches.front();
                // The memo file has to come from the same location as the table. If the set holds
                // only ABCINV.DBF, the prefix becomes ABC and the memo is looked for under that
                // code, yet both are written over this location's own files, live[0] and live[1].
                prefix = matches.front().left(3).toUpper();
            }
        }
        if (!skip) {
            const QString memo =
                setFolder + memoFileOf(tableListedName(StoreTable::Inventory, prefix, StationCode));
            if (!restoreGroup({{source, live[0].source}, {memo, live[1].source}},
                              groupTexts(BackupGroup::Inventory).label))
                ok = false;
        }
    }
    for (BackupGroup group :
         {BackupGroup::Invoices, BackupGroup::Clients, BackupGroup::SalesLogs}) {
        if (!choice.includes(group))
            continue;
        STATBAR(groupTexts(group).restoring);
        QList<std::pair<QString, QString>> files;
        // The direction is turned round here: the name in the set becomes the source and the live
        // path becomes the target.
        for (const BackupSetFile &file : backupSetFiles(group, BackupRun::Window))
            files.append({setFolder + file.name, file.source});
        if (!restoreGroup(files, groupTexts(group).label))
            ok = false;
    }
    // Asked only when the group was chosen. A No skips the setup without counting as an error; a
    // Yes is still followed by the overwrite question for the group's first file.
    if (choice.includes(BackupGroup::Setup) &&
        MSG_YN(QStringLiteral("Do you want to restore the setups and preferences?\r\rThis is "
                              "usually needed only if you are recovering from a disk failure or "
                              "setting up on a new machine."),
               QStringLiteral("PLEASE CONFIRM"))) {
        STATBAR(groupTexts(BackupGroup::Setup).restoring);
        // The tables every backup copies are restored as the group; the files
        // copied only when present are copied back on their own when the set
        // holds them, and like the rest of the group only once its first
        // file was restored.
        QList<std::pair<QString, QString>> tables;
        QList<std::pair<QString, QString>> extras;
        for (const BackupSetFile &file : backupSetFiles(BackupGroup::Setup, BackupRun::Window))
            (file.onlyWhenPresent ? extras : tables).append({setFolder + file.name, file.source});
        bool goneOn = false;
        if (!restoreGroup(tables, groupTexts(BackupGroup::Setup).label, &goneOn))
            ok = false;
        // Nothing is copied when the user declined or the first table failed. The presence test
        // stands before WRITEBACKUP() so that an optional file the set lacks is neither reported
        // nor counted. As WRITEBACKUP() does not write to the log, these files leave no line
        // there.
        for (const auto &[source, target] : extras)
            if (goneOn && !existingFile(source).isEmpty() && !WRITEBACKUP(source, target))
                ok = false;
    }

    // An index made for the former table does not fit the restored one. All index files of both
    // folders go, not just those of the restored groups, and they go even when a restore was
    // declined or failed, since other tables may have been replaced by then.
    eraseIndexFiles(ProgramFolder);
    eraseIndexFiles(DataFolder);
    // A restore without errors ends silently; the caller learns of it from the result.
    if (!ok)
        MSG(QStringLiteral("Restore operation completed with errors."), QStringLiteral("WARNING"));
    return ok;
}

bool rebuildChosenGroups(const BackupChoice &choice, QWidget *owner)
{
    // Stands before the level test, so the exclusive default is in force after this call even when
    // nothing is rebuilt.
    DBSERVER::setExclusiveDefault(true);
    // Below level 3 nothing is rebuilt and no message appears. The result is true, the same as
    // after a rebuild without errors.
    if (AccessLevel < 3)
        return true;
    bool ok = true;
    // Each table's rebuild group, by its key in the catalogue.
    const auto rebuild = [&](StoreTable table) {
        const QString key = QString::fromLatin1(tableEntry(table).rebuild);
        // A failure is only noted, so the remaining tables still get their turn.
        if (!service<TableRebuilder>().rebuild(key, owner))
            ok = false;
    };
    // A ticked box asks for the rebuild in any case, while `all` takes in only groups whose main
    // table is there. With `all` set and no invoice table, the invoices are left out; with their
    // own box ticked, the rebuilder is called nevertheless.
    const auto chosen = [&](BackupGroup group, StoreTable table) {
        return choice.boxChecked(group) ||
               (choice.all && !existingFile(tableListedPath(table)).isEmpty());
    };

    // The inventory goes by the file now active, not by the catalogue's path: without an active
    // file, or when that file no longer exists, it is left out even if its box is ticked.
    if (choice.includes(BackupGroup::Inventory) && !ActiveInventoryFile.isEmpty() &&
        !existingFile(ActiveInventoryFile).isEmpty())
        rebuild(StoreTable::Inventory);
    if (chosen(BackupGroup::Invoices, StoreTable::Invoices))
        rebuild(StoreTable::Invoices);
    // The presence of the setup table decides for the numbers table as well. In the same way the
    // clients table below speaks for suppliers and returns.
    if (chosen(BackupGroup::Setup, StoreTable::Setup)) {
        rebuild(StoreTable::Setup);
        rebuild(StoreTable::Numbers);
    }
    if (chosen(BackupGroup::Clients, StoreTable::Clients)) {
        rebuild(StoreTable::Clients);
        rebuild(StoreTable::Suppliers);
        rebuild(StoreTable::Returns);
    }
    // These three are rebuilt without the presence test that `all` brings for the groups above.
    if (choice.includes(BackupGroup::SalesLogs)) {
        rebuild(StoreTable::SalesLog);
        rebuild(StoreTable::DrawerTotals);
        rebuild(StoreTable::BackOrders);
    }

    const QString advice =
        QStringLiteral("\r\rTo avoid file corruption do the following:\r\r"
                       "1 - Run Window's disk maintenance utilities regularly.\r"
                       "2 - Connect your computer to an uninteruptible power supply (UPS).\r"
                       "3 - Never turn off the computer without shutting down Windows.\r"
                       "4 - Replace hard drives when they reach four years old.\r"
                       "5 - Make regular backups.");
    if (ok)
        MSG(QStringLiteral("Rebuild operation completed.") + advice, QStringLiteral("DONE"));
    else
        MSG(QStringLiteral("Rebuild operation completed with errors.") + advice,
            QStringLiteral("WARNING"));
    return ok;
}

// Supplies the renamer for replacingRename(). The object is static because a reference to it is
// handed out and used after this function returns.
template <> BackupFileRenamer &defaultService<BackupFileRenamer>()
{
    static ReplacingRename rename;
    return rename;
}
