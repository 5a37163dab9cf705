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
#include "common/text.h"
#include "platform/paths.h"
#include "tables/auditlog.h"
#include "tables/dbserver.h"
#include "tables/rebuild.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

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
    const QString temp =
        info.absolutePath() + QLatin1Char('/') + info.fileName() + QStringLiteral(".copying");
    QFile::remove(temp);
    if (!QFile::copy(source, temp)) {
        QFile::remove(temp);
        return false;
    }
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

constexpr BackupGroup kGroups[] = {BackupGroup::Inventory, BackupGroup::Invoices,
                                   BackupGroup::Clients, BackupGroup::SalesLogs,
                                   BackupGroup::Setup};

// Copies the group's set into the folder; false when a copy failed.
bool copyGroup(BackupGroup group, BackupRun run, const QString &folder)
{
    bool ok = true;
    for (const BackupSetFile &file : backupSetFiles(group, run)) {
        if (file.onlyWhenPresent && existingFile(file.source).isEmpty())
            continue;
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
// restored, the further files. Each pair is {source, target}.
bool restoreGroup(const QList<std::pair<QString, QString>> &files, const QString &label)
{
    if (files.isEmpty())
        return true;
    const RestoreOutcome first = RESTOREBACKUP(files.front().first, files.front().second, label);
    if (first != RestoreOutcome::Restored)
        return first == RestoreOutcome::Declined;
    bool ok = true;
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
    for (const QString &name : dir.entryList({QStringLiteral("*.cdx")}, QDir::Files))
        QFile::remove(dir.filePath(name));
}

} // namespace

QList<BackupSetFile> backupSetFiles(BackupGroup group, BackupRun run)
{
    const auto in = [](const QString &folder, const char *name, bool onlyWhenPresent = false) {
        const QString n = QString::fromLatin1(name);
        return BackupSetFile{folder + n, n, onlyWhenPresent};
    };
    switch (group) {
    case BackupGroup::Inventory: {
        const QString dbf = LocationCode + QStringLiteral("inv.dbf");
        const QString fpt = LocationCode + QStringLiteral("inv.fpt");
        return {{DataFolder + dbf, dbf, false}, {DataFolder + fpt, fpt, false}};
    }
    case BackupGroup::Invoices:
        return {in(ProgramFolder, "invoices.dbf"), in(ProgramFolder, "invoices.fpt")};
    case BackupGroup::Clients:
        return {in(ProgramFolder, "clients.dbf"), in(ProgramFolder, "clients.fpt"),
                in(ProgramFolder, "supplier.dbf"), in(ProgramFolder, "supplier.fpt")};
    case BackupGroup::SalesLogs: {
        const QString sales = QStringLiteral("sales") + StationCode + QStringLiteral(".dbf");
        const QString total = QStringLiteral("total") + StationCode + QStringLiteral(".dbf");
        return {{DataFolder + sales, sales, true},
                {DataFolder + total, total, false},
                in(DataFolder, "backord.dbf")};
    }
    case BackupGroup::Setup: {
        QList<BackupSetFile> files{
            in(ProgramFolder, "SETUP.DBF"),    in(ProgramFolder, "staff.dbf"),
            in(ProgramFolder, "users.dbf"),    in(ProgramFolder, "dept.dbf"),
            in(ProgramFolder, "category.dbf"), in(ProgramFolder, "numbers.dbf")};
        if (run == BackupRun::Window) {
            files.append(in(ProgramFolder, "fastkeys.dbf", true));
            files.append(in(ProgramFolder, "TOLVFTP.INI", true));
        }
        files.append(in(SettingsFolder, "Tolvane40.ini", true));
        return files;
    }
    }
    return {};
}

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

bool WRITEBACKUP(const QString &source, const QString &target)
{
    const QString found = existingFile(source);
    if (found.isEmpty()) {
        reportMissing(source);
        return false;
    }
    if (!safeCopy(found, target)) {
        reportNotCopied(source, target);
        return false;
    }
    return true;
}

void MKBACKUP(QWidget *window, const QString &targetFolder)
{
    Q_UNUSED(window);
    const QString folder = platform::localPath(targetFolder);
    for (BackupGroup group : kGroups) {
        STATBAR(QStringLiteral("WRITING BACKUP - PLEASE\t WAIT..."));
        copyGroup(group, BackupRun::Automatic, folder);
    }
    writeBackupEntry(targetFolder);
}

RestoreOutcome RESTOREBACKUP(const QString &source, const QString &target, const QString &label)
{
    const QString found = existingFile(source);
    if (found.isEmpty()) {
        reportMissing(source);
        return RestoreOutcome::Failed;
    }
    QString audit;
    if (!label.isEmpty()) {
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
        audit = auditEntryHeader() + QStringLiteral("  RESTORED ") + label +
                QStringLiteral(" FROM ") + date + QStringLiteral(" AT ") + time + kCrLf;
    }
    if (!safeCopy(found, target)) {
        reportNotCopied(source, target);
        return RestoreOutcome::Failed;
    }
    STRING2FILE(audit + QStringLiteral("  ") + source + QStringLiteral(" --> ") + target + kCrLf,
                auditLogPath(), false);
    return RestoreOutcome::Restored;
}

bool backupToFolder(const QString &setFolder, const BackupChoice &choice, QWidget *owner)
{
    Q_UNUSED(owner);
    static const char *const progress[] = {
        "Backing up inventory...", "Backing up invoices...", "Backing up clients and suppliers...",
        "Backing up sales and back order logs...", "Backing up configurations..."};
    bool ok = true;
    int step = 0;
    for (BackupGroup group : kGroups) {
        const char *text = progress[step++];
        if (!choice.includes(group))
            continue;
        STATBAR(QString::fromLatin1(text));
        if (!copyGroup(group, BackupRun::Window, setFolder))
            ok = false;
    }
    if (ok)
        MSG(QStringLiteral("Backup operation completed. Please check the backup files to make "
                           "sure they transfered successfully."),
            QStringLiteral("DONE"));
    else
        MSG(QStringLiteral("Backup operation completed with errors."), QStringLiteral("WARNING"));
    writeBackupEntry(setFolder);
    return ok;
}

bool restoreFromFolder(const QString &setFolder, const BackupChoice &choice, QWidget *owner)
{
    Q_UNUSED(owner);
    bool ok = true;
    const auto pair = [&](const QString &name, const QString &folder) {
        return std::pair<QString, QString>{setFolder + name, folder + name};
    };

    if (choice.includes(BackupGroup::Inventory)) {
        STATBAR(QStringLiteral("Restoring inventory..."));
        QString source = setFolder + LocationCode + QStringLiteral("inv.dbf");
        QString prefix = LocationCode;
        bool skip = false;
        if (existingFile(source).isEmpty()) {
            const QString folder = platform::findFolder(setFolder);
            const QStringList matches =
                folder.isEmpty() ? QStringList()
                                 : QDir(folder).entryList({QStringLiteral("???INV.DBF")},
                                                          QDir::AllEntries | QDir::NoDotAndDotDot);
            if (matches.size() > 1) {
                MSG_STOP(QStringLiteral("Sorry - there is more than one inventory file "
                                        "(***INV.DBF) in the source folder. Please remove the "
                                        "redundant inventory file(s) and try again."),
                         QStringLiteral("DATA DUPLICATION ERROR"));
                skip = true;
            } else if (matches.size() == 1) {
                source = setFolder + matches.front();
                prefix = matches.front().left(3).toUpper();
            }
        }
        if (!skip) {
            const QString target = DataFolder + LocationCode;
            if (!restoreGroup({{source, target + QStringLiteral("inv.dbf")},
                               {setFolder + prefix + QStringLiteral("inv.fpt"),
                                target + QStringLiteral("inv.fpt")}},
                              QStringLiteral("INVENTORY")))
                ok = false;
        }
    }
    if (choice.includes(BackupGroup::Invoices)) {
        STATBAR(QStringLiteral("Restoring invoices..."));
        if (!restoreGroup({pair(QStringLiteral("invoices.dbf"), ProgramFolder),
                           pair(QStringLiteral("invoices.fpt"), ProgramFolder)},
                          QStringLiteral("INVOICE")))
            ok = false;
    }
    if (choice.includes(BackupGroup::Clients)) {
        STATBAR(QStringLiteral("Restoring clients and suppliers..."));
        if (!restoreGroup({pair(QStringLiteral("clients.dbf"), ProgramFolder),
                           pair(QStringLiteral("clients.fpt"), ProgramFolder),
                           pair(QStringLiteral("supplier.dbf"), ProgramFolder),
                           pair(QStringLiteral("supplier.fpt"), ProgramFolder)},
                          QStringLiteral("CLIENT AND SUPPLIER")))
            ok = false;
    }
    if (choice.includes(BackupGroup::SalesLogs)) {
        STATBAR(QStringLiteral("Restoring sales and back order logs..."));
        if (!restoreGroup(
                {pair(QStringLiteral("sales") + StationCode + QStringLiteral(".dbf"), DataFolder),
                 pair(QStringLiteral("total") + StationCode + QStringLiteral(".dbf"), DataFolder),
                 pair(QStringLiteral("backord.dbf"), DataFolder)},
                QStringLiteral("SALES LOG AND CASH HISTORY")))
            ok = false;
    }
    if (choice.includes(BackupGroup::Setup) &&
        MSG_YN(QStringLiteral("Do you want to restore the setups and preferences?\r\rThis is "
                              "usually needed only if you are recovering from a disk failure or "
                              "setting up on a new machine."),
               QStringLiteral("PLEASE CONFIRM"))) {
        STATBAR(QStringLiteral("Restoring setups and preferences..."));
        if (!restoreGroup({{setFolder + QStringLiteral("setup.dbf"),
                            ProgramFolder + QStringLiteral("SETUP.DBF")},
                           pair(QStringLiteral("staff.dbf"), ProgramFolder),
                           pair(QStringLiteral("users.dbf"), ProgramFolder),
                           pair(QStringLiteral("dept.dbf"), ProgramFolder),
                           pair(QStringLiteral("category.dbf"), ProgramFolder),
                           pair(QStringLiteral("numbers.dbf"), ProgramFolder)},
                          QStringLiteral("SETUP AND CONFIGURATION")))
            ok = false;
        const std::pair<QString, QString> extras[] = {
            pair(QStringLiteral("fastkeys.dbf"), ProgramFolder),
            pair(QStringLiteral("TOLVFTP.INI"), ProgramFolder),
            pair(QStringLiteral("Tolvane40.ini"), SettingsFolder)};
        for (const auto &[source, target] : extras)
            if (!existingFile(source).isEmpty() && !WRITEBACKUP(source, target))
                ok = false;
    }

    eraseIndexFiles(ProgramFolder);
    eraseIndexFiles(DataFolder);
    if (!ok)
        MSG(QStringLiteral("Restore operation completed with errors."), QStringLiteral("WARNING"));
    return ok;
}

bool rebuildChosenGroups(const BackupChoice &choice, QWidget *owner)
{
    DBSERVER::setExclusiveDefault(true);
    if (AccessLevel < 3)
        return true;
    bool ok = true;
    const auto rebuild = [&](const char *key) {
        const QString k = QString::fromLatin1(key);
        if (!service<TableRebuilder>().rebuild(k, owner))
            ok = false;
    };
    const auto chosen = [&](BackupGroup group, const char *file) {
        return choice.boxChecked(group) ||
               (choice.all && !existingFile(ProgramFolder + QString::fromLatin1(file)).isEmpty());
    };

    if (choice.includes(BackupGroup::Inventory) && !ActiveInventoryFile.isEmpty() &&
        !existingFile(ActiveInventoryFile).isEmpty())
        rebuild("inventory");
    if (chosen(BackupGroup::Invoices, "invoices.dbf"))
        rebuild("invoice");
    if (chosen(BackupGroup::Setup, "SETUP.DBF")) {
        rebuild("setup");
        rebuild("numbers");
    }
    if (chosen(BackupGroup::Clients, "clients.dbf")) {
        rebuild("client");
        rebuild("supplier");
        rebuild("RMA");
    }
    if (choice.includes(BackupGroup::SalesLogs)) {
        rebuild("saleslog");
        rebuild("exit totals");
        rebuild("back orders");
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

template <> BackupFileRenamer &defaultService<BackupFileRenamer>()
{
    static ReplacingRename rename;
    return rename;
}
