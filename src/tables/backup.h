#pragma once
// Backup and restore of the store's data: a fixed selection of table files
// (the backup set) copied byte for byte into a folder and back, and the
// rebuild of chosen table groups, as the backup window and the automatic
// backup at shutdown run them.
//
// Every copy is written to a temporary name beside its target first and only
// then renamed over the target, so a copy that fails or stops half way
// leaves the previous file (the live table on a restore, the older copy on a
// backup) whole and in place.
#include <QList>
#include <QString>

#include "tables/catalogue.h"
#include "xbase/service.h"

class QWidget;

// Which run a set is made for: the automatic backup at shutdown never copies
// "fastkeys.dbf" and "TOLVFTP.INI"; the backup window copies them when they
// exist.
enum class BackupRun { Automatic, Window };

// One file of the backup set.
struct BackupSetFile {
    QString source;         // the live file: its folder and name as the set spells it
    QString name;           // its name in the set folder
    bool onlyWhenPresent{}; // passed over without a word when the live file is missing
};

// The files of one group, in copying order, from the current ProgramFolder,
// DataFolder, SettingsFolder, LocationCode and StationCode: the group's tables
// of the catalogue, each followed by its memo file when its layout has memo
// fields, and for the setup group the FTP settings of the program folder and
// the station settings file.
QList<BackupSetFile> backupSetFiles(BackupGroup group, BackupRun run);

// The groups chosen in the backup window: each group's own box and "All The
// Above". The rebuild tells the two apart, so both are kept.
struct BackupChoice {
    bool all = true;
    bool inventory = false;
    bool clients = false;
    bool invoices = false;
    bool salesLogs = false;
    bool setup = false;

    bool boxChecked(BackupGroup group) const;
    // Its box or "All The Above" is checked.
    bool includes(BackupGroup group) const { return all || boxChecked(group); }
};

// Copies one file for a backup. A missing source shows "File " + the source
// in capitals + " was not found and therefore not processed." ("FILE
// MISSING") and gives false. Otherwise the source is copied to a temporary
// name beside the target and renamed over it; when that fails the message
// source + " not copied to " + target ("FILE ERROR") is shown, the old
// target is left as it was, and the result is false. Writes no audit line.
bool WRITEBACKUP(const QString &source, const QString &target);

// The automatic backup run at shutdown into `targetFolder` (which ends with a
// separator and exists): the automatic set of every group, with the progress
// text in the main window's status line, then one backup entry in the audit
// log naming the folder as passed. `window` is the main window.
void MKBACKUP(QWidget *window, const QString &targetFolder);

// The outcome of restoring one file.
enum class RestoreOutcome { Restored, Failed, Declined };

// Restores one file of a set. With a label (the first file of a group) the
// user confirms first ("WARNING!", OK/Cancel; Cancel gives Declined and
// copies nothing). The source is copied to a temporary name beside the
// target and then renamed over it; a failure shows source + " not copied to
// " + target ("FILE ERROR"), leaves the live file as it was and gives
// Failed. A restored file appends its audit lines: with a label the entry
// header and the "RESTORED" line, then the "source --> target" line.
RestoreOutcome RESTOREBACKUP(const QString &source, const QString &target,
                             const QString &label = {});

// The three actions of the backup window, run on the chosen groups; `owner`
// is the main window. `setFolder` is the backup set's folder, ending with a
// separator. Each shows its closing message and returns true when nothing
// failed.
//
// Backup: copies the window's set of each chosen group, says "DONE" or
// "completed with errors", and appends one backup entry to the audit log.
bool backupToFolder(const QString &setFolder, const BackupChoice &choice, QWidget *owner);
// Restore: restores each chosen group onto the live files (the setup group
// only after its own question), then erases every index file ("*.cdx") in
// the program and data folders; only a run with failures ends with a message.
bool restoreFromFolder(const QString &setFolder, const BackupChoice &choice, QWidget *owner);
// Rebuild: below access level 3 nothing happens; otherwise the table
// rebuild runs for the keys of each chosen group and the closing advice is
// shown.
bool rebuildChosenGroups(const BackupChoice &choice, QWidget *owner);

// How a finished temporary copy is renamed over its target, as a service
// (xbase/service.h); the default is a replacing rename (a test puts in its
// own to make a step fail). The Rebuild action runs the rebuild through
// service<TableRebuilder>() (tables/rebuild.h).
class BackupFileRenamer
{
  public:
    virtual ~BackupFileRenamer() = default;
    virtual bool rename(const QString &from, const QString &to) = 0;
};
template <> BackupFileRenamer &defaultService<BackupFileRenamer>();
