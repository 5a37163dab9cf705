// Backup and restore: the set and its conditions, a round trip, the audit
// entries and failing copies that leave the old files whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <functional>
#include <map>

#include "common/clock.h"
#include "common/globals.h"
#include "support/backup_set.h"
#include "support/manual_clock.h"
#include "support/recorded_status.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/auditlog.h"
#include "tables/backup.h"
#include "tables/dbserver.h"
#include "tables/rebuild.h"

namespace
{

using testsupport::readAll;
using testsupport::writeAll;

// Runs the backup, restore and rebuild code on small text files in a temporary folder and judges
// it by what is on disk, the boxes shown, the status lines and the audit log. Before each test the
// fixture points the program's globals at its own program, data, settings and set folders. Answers
// are queued in the scripted messages before a call that asks for them, and are used in the order
// the groups come up. Failing renames and recorded rebuilds are put in through scoped services.
const MessageReply Ok = MessageReply::Ok;
const MessageReply Cancel = MessageReply::Cancel;
const MessageReply Yes = MessageReply::Yes;

// A replacing rename that fails for the targets `fails` picks.
class FailingRename : public BackupFileRenamer
{
  public:
    // The predicate is moved in and kept, so whatever a lambda captures by value lives as long as
    // this object does.
    explicit FailingRename(std::function<bool(const QString &to)> fails) : fails_(std::move(fails))
    {
    }
    bool rename(const QString &from, const QString &to) override
    {
        // Refusing before the disk is touched leaves both the temporary copy and the old target in
        // place. The code under test has to remove the copy itself, which the strays() checks then
        // confirm.
        if (fails_(to))
            return false;
        // The C library rename replaces an existing target in one step. QFile::rename refuses when
        // the target exists, so it could not stand in for a restore over live files.
        return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) ==
               0;
    }

  private:
    std::function<bool(const QString &to)> fails_;
};

class BackupTest : public ::testing::Test
{
  protected:
    // The reset comes first, since it would otherwise wipe the folders, codes and staff name
    // assigned below.
    void SetUp() override
    {
        resetProgramValues();
        // Each folder ends in a slash because paths are built by plain concatenation throughout,
        // such as program + "invoices.dbf".
        const QString root = QString::fromStdString(home.path()) + QLatin1Char('/');
        program = root + QStringLiteral("prog/");
        data = program + QStringLiteral("POS/");
        settings = root + QStringLiteral("settings/");
        set = root + QStringLiteral("set/");
        // The program folder is not listed because mkpath also creates parents, and the data
        // folder lies beneath it.
        for (const QString &folder : {data, settings, set})
            QDir().mkpath(folder);
        ::setenv("TOLVANE_HOME", QFile::encodeName(program).constData(), 1);
        ::setenv("TOLVANE_SETTINGS", QFile::encodeName(settings).constData(), 1);
        ProgramFolder = program;
        DataFolder = data;
        SettingsFolder = settings;
        // The station code ends up in the names of the sales files: 001 gives sales001.dbf and
        // total001.dbf.
        StationCode = QStringLiteral("001");
        LocationCode = QStringLiteral("POS");
        // The live inventory is in capitals while the set calls it POSinv.dbf. On a case-sensitive
        // file system these are two files, so a restore that used the set's spelling would leave a
        // second copy.
        ActiveInventoryFile = data + QStringLiteral("POSINV.DBF");
        AccessLevel = 4;
        // The blanks around the name are deliberate input: the audit entry is expected to read
        // ">>ANN ON".
        CurrentStaff = QStringLiteral("  ANN ");
        installService<Clock>(&clock);
    }
    // Services and globals outlast a test, while the clock is a member of this fixture. It has to
    // be uninstalled here, before the members are destroyed, or the next test would find a
    // dangling pointer.
    void TearDown() override
    {
        DBSERVER::setExclusiveDefault(false);
        installService<Clock>(nullptr);
        resetProgramValues();
    }

    // Every live file of the window's set, each holding its own name and `tag`,
    // keyed by its name in the set.
    std::map<QString, QString> liveFiles() const
    {
        return backupSetLiveFiles(program, data, settings);
    }
    // The name goes into the contents as well as the tag, so a file copied onto the wrong target
    // shows up just as a stale one does: invoices.dbf holds "invoices.dbf original".
    void writeLive(const std::string &tag)
    {
        for (const auto &[name, path] : liveFiles())
            put(path, name.toStdString() + " " + tag);
    }
    static void put(const QString &path, const std::string &bytes)
    {
        writeAll(QFile::encodeName(path).toStdString(), bytes);
    }
    static std::string get(const QString &path)
    {
        return readAll(QFile::encodeName(path).toStdString());
    }
    static bool exists(const QString &path) { return QFileInfo::exists(path); }
    std::string auditLog() const { return get(program + QStringLiteral("VOEVENT.LOG")); }
    // Names in the folder that are not live or set files (left-over temporary copies).
    static QStringList strays(const QString &folder)
    {
        // The pattern has to match the suffix the backup code gives its temporary copies. With any
        // other suffix the checks for strays would pass without looking at anything.
        return QDir(folder).entryList({QStringLiteral("*.copying")}, QDir::Files);
    }
    // Titles come in the order the boxes appeared, so comparing the whole list also proves that no
    // further box was shown.
    QStringList titles() const
    {
        QStringList list;
        for (const MessageRequest &box : messages.boxes())
            list.append(box.title);
        return list;
    }

    testsupport::TempFolder home{"tolvane_backup"};
    QString program, data, settings, set;
    ManualClock clock{QDateTime(QDate(2017, 5, 1), QTime(9, 5, 7))};
    ScriptedMessages messages;
    RecordedStatus statusLine;
    // Its initialiser calls into statusLine, so it must stay declared after it: members are
    // initialised in order of declaration.
    const QStringList &status = statusLine.lines();
};

TEST_F(BackupTest, RoundTripOfTheWholeSetIsByteIdentical)
{
    writeLive("original");
    const std::map<QString, QString> live = liveFiles();

    EXPECT_TRUE(backupToFolder(set, BackupChoice{}, nullptr));
    ASSERT_EQ(titles(), QStringList{QStringLiteral("DONE")});
    // The live files still hold their original contents here, so comparing the two sides directly
    // is enough.
    for (const auto &[name, path] : live)
        EXPECT_EQ(get(set + name), get(path)) << name.toStdString();
    // One line for each group, in the order the groups are copied.
    EXPECT_EQ(status, (QStringList{"Backing up inventory...", "Backing up invoices...",
                                   "Backing up clients and suppliers...",
                                   "Backing up sales and back order logs...",
                                   "Backing up configurations..."}));

    // Without this change the live files would already equal the originals, and a restore that did
    // nothing would pass.
    writeLive("changed since");
    // Index files beside the old tables no longer fit once the tables are replaced, so the restore
    // has to remove them. Both are spelled in another case than their tables, INVOICES.CDX beside
    // invoices.dbf, so the removal must not depend on case.
    put(program + QStringLiteral("INVOICES.CDX"), "index");
    put(data + QStringLiteral("posinv.cdx"), "index");
    messages.clear();
    // Four group confirmations, the setup question, the setup confirmation.
    messages.answer({Ok, Ok, Ok, Ok, Yes, Ok});
    EXPECT_TRUE(restoreFromFolder(set, BackupChoice{}, nullptr));
    // The setup group takes two boxes, its question and then its confirmation. A restore without
    // errors ends with no closing box, unlike the backup above.
    EXPECT_EQ(titles(), (QStringList{"WARNING!", "WARNING!", "WARNING!", "WARNING!",
                                     "PLEASE CONFIRM", "WARNING!"}));
    for (const auto &[name, path] : live)
        EXPECT_EQ(get(path), name.toStdString() + " original") << name.toStdString();
    EXPECT_FALSE(exists(program + QStringLiteral("INVOICES.CDX")));
    EXPECT_FALSE(exists(data + QStringLiteral("posinv.cdx")));
    EXPECT_TRUE(strays(program).isEmpty() && strays(data).isEmpty() && strays(set).isEmpty());
    // The live inventory keeps its own spelling; no second copy appears beside it.
    EXPECT_FALSE(exists(data + QStringLiteral("POSinv.dbf")));
}

TEST_F(BackupTest, SetFilesByGroupAndRun)
{
    struct Case {
        BackupGroup group;
        BackupRun run;
        // Both lists are compared in order. The second holds those of the names that may be absent
        // without a report.
        QStringList names;
        QStringList onlyWhenPresent;
    };
    const QStringList setupSix{"SETUP.DBF", "staff.dbf",    "users.dbf",
                               "dept.dbf",  "category.dbf", "numbers.dbf"};
    // The two kinds of run differ in the setup group: the automatic one leaves out fastkeys.dbf
    // and TOLVFTP.INI. In the sales logs sales001.dbf is optional, while total001.dbf and
    // backord.dbf are not.
    const Case cases[] = {
        {BackupGroup::Inventory, BackupRun::Window, {"POSinv.dbf", "POSinv.fpt"}, {}},
        {BackupGroup::Invoices, BackupRun::Automatic, {"invoices.dbf", "invoices.fpt"}, {}},
        {BackupGroup::Clients,
         BackupRun::Window,
         {"clients.dbf", "clients.fpt", "supplier.dbf", "supplier.fpt"},
         {}},
        {BackupGroup::SalesLogs,
         BackupRun::Automatic,
         {"sales001.dbf", "total001.dbf", "backord.dbf"},
         {"sales001.dbf"}},
        {BackupGroup::Setup,
         BackupRun::Window,
         setupSix + QStringList{"fastkeys.dbf", "TOLVFTP.INI", "Tolvane40.ini"},
         {"fastkeys.dbf", "TOLVFTP.INI", "Tolvane40.ini"}},
        {BackupGroup::Setup,
         BackupRun::Automatic,
         setupSix + QStringList{"Tolvane40.ini"},
         {"Tolvane40.ini"}},
    };
    for (const Case &c : cases) {
        QStringList names, optional;
        for (const BackupSetFile &file : backupSetFiles(c.group, c.run)) {
            names.append(file.name);
            if (file.onlyWhenPresent)
                optional.append(file.name);
            // The source folder follows from name and group: the Tolvane40 file comes from the
            // settings folder, inventory and sales logs from the data folder, and the rest from
            // the program folder. So backord.dbf is expected under POS/ and staff.dbf is not.
            const QString folder =
                file.name.startsWith(QLatin1String("Tolvane40")) ? settings
                : (c.group == BackupGroup::Inventory || c.group == BackupGroup::SalesLogs)
                    ? data
                    : program;
            EXPECT_EQ(file.source, folder + file.name);
        }
        EXPECT_EQ(names, c.names) << int(c.group);
        EXPECT_EQ(optional, c.onlyWhenPresent) << int(c.group);
    }
}

TEST_F(BackupTest, AutomaticBackupPassesOverOptionalFilesAndReportsMissingOnes)
{
    writeLive("auto");
    QFile::remove(data + QStringLiteral("sales001.dbf"));
    QFile::remove(data + QStringLiteral("total001.dbf"));
    // This entry point takes the window first and the folder second, and uses the automatic run's
    // file lists.
    MKBACKUP(nullptr, set);

    // Only the drawer totals are reported; the sales log is optional.
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE MISSING"));
    // The path is shown in capitals whatever its spelling on disk.
    EXPECT_EQ(messages.last().text,
              QStringLiteral("File ") + (data + QStringLiteral("total001.dbf")).toUpper() +
                  QStringLiteral(" was not found and therefore not processed."));
    EXPECT_TRUE(exists(set + QStringLiteral("backord.dbf")));
    EXPECT_TRUE(exists(set + QStringLiteral("Tolvane40.ini")));
    // Both files exist among the live ones, as writeLive made them. They are missing from the set
    // because the automatic run does not list them, not because there was nothing to copy.
    EXPECT_FALSE(exists(set + QStringLiteral("fastkeys.dbf")));
    EXPECT_FALSE(exists(set + QStringLiteral("TOLVFTP.INI")));
    EXPECT_EQ(status.size(), 5);
    EXPECT_EQ(status.front(), QStringLiteral("WRITING BACKUP - PLEASE\t WAIT..."));
    EXPECT_NE(auditLog().find("  BACKED UP FROM "), std::string::npos);
}

TEST_F(BackupTest, AuditEntriesOfBackupAndRestore)
{
    // With the day first, 1 May 2017 is written 01/05/2017 instead of 05/01/2017.
    DayFirstDates = true;
    BackupChoice none;
    none.all = false;
    EXPECT_TRUE(backupToFolder(set, none, nullptr)); // nothing chosen: still DONE and an entry
    EXPECT_EQ(messages.last().title, QStringLiteral("DONE"));
    // The expected text has one blank line before the header and ends in the unusual "\n\r\n\r".
    // The log is compared byte for byte, so any change to these line ends fails here.
    const std::string backupEntry = "\r\n>>ANN ON 01/05/2017 AT 09:05:07\r\n  BACKED UP FROM " +
                                    program.toStdString() + " AND " + data.toStdString() + " TO " +
                                    set.toStdString() + "\n\r\n\r";
    EXPECT_EQ(auditLog(), backupEntry);

    put(set + QStringLiteral("invoices.dbf"), "dbf");
    put(set + QStringLiteral("invoices.fpt"), "fpt");
    QFile stamp(set + QStringLiteral("invoices.dbf"));
    ASSERT_TRUE(stamp.open(QIODevice::ReadWrite));
    // The time of the backed-up table is what the confirmation and the audit entry quote. It is
    // set explicitly because a file written just now would carry the real time, not the manual
    // clock's. The 24th cannot be read as a month, so a swapped day and month would show.
    ASSERT_TRUE(stamp.setFileTime(QDateTime(QDate(2016, 12, 24), QTime(17, 30, 15)),
                                  QFileDevice::FileModificationTime));
    stamp.close();

    // No one signed in and a clock one minute on make the second header differ from the first in
    // both parts: STAFF instead of ANN, and 09:06:07 instead of 09:05:07.
    CurrentStaff.clear();
    clock.advance(60);
    BackupChoice invoices = none;
    invoices.invoices = true;
    messages.clear();
    messages.answer(Ok);
    EXPECT_TRUE(restoreFromFolder(set, invoices, nullptr));
    EXPECT_EQ(messages.boxes().front().text,
              QStringLiteral("YOU ARE ABOUT TO RESTORE INVOICE FILES LAST UPDATED ON 24/12/2016 AT "
                             "17:30:15\r\rTHIS WILL OVERWRITE EXISTING INVOICE DATA.\r\rARE YOU "
                             "SURE YOU WANT TO PROCEED?"));
    const std::string from = set.toStdString(), to = program.toStdString();
    // The earlier entry must still stand in front, since the log is appended to and not rewritten.
    // A restore writes one header, one line with the group and its date, and one line for each
    // file copied.
    EXPECT_EQ(auditLog(), backupEntry +
                              "\r\n>>STAFF ON 01/05/2017 AT 09:06:07\r\n"
                              "  RESTORED INVOICE FROM 24/12/2016 AT 17:30:15\r\n"
                              "  " +
                              from + "invoices.dbf --> " + to +
                              "invoices.dbf\r\n"
                              "  " +
                              from + "invoices.fpt --> " + to + "invoices.fpt\r\n");
}

// The rename of one file fails: the run goes on, says so, and leaves that
// file's previous contents whole.
TEST_F(BackupTest, FailedBackupCopyIsReportedAndKeepsTheOldCopy)
{
    writeLive("new");
    // An older copy has to be there beforehand, or there would be nothing to show that the failure
    // left it whole.
    put(set + QStringLiteral("invoices.dbf"), "last week's copy");
    FailingRename failing(
        [](const QString &to) { return to.endsWith(QLatin1String("/invoices.dbf")); });
    ScopedService<BackupFileRenamer> renaming(failing);
    EXPECT_FALSE(backupToFolder(set, BackupChoice{}, nullptr));

    const QString source = program + QStringLiteral("invoices.dbf");
    const QString target = set + QStringLiteral("invoices.dbf");
    // One box for the file that failed and one closing box; the other files add none.
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("FILE ERROR"));
    EXPECT_EQ(messages.boxes()[0].text, source + QStringLiteral(" not copied to ") + target);
    EXPECT_EQ(messages.last().title, QStringLiteral("WARNING"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Backup operation completed with errors."));
    EXPECT_EQ(get(target), "last week's copy");
    EXPECT_EQ(get(set + QStringLiteral("Tolvane40.ini")), "Tolvane40.ini new"); // the last file
    EXPECT_TRUE(strays(set).isEmpty());
}

TEST_F(BackupTest, RestoreStoppedHalfWayLeavesEveryLiveFileWhole)
{
    struct Case {
        const char *failing; // the file whose rename fails
        std::vector<std::string> restored, kept;
    };
    const Case cases[] = {
        // A further file fails: the others of the group are still restored.
        {"clients.fpt", {"clients.dbf", "supplier.dbf", "supplier.fpt"}, {"clients.fpt"}},
        // The first file fails: the rest of the group is skipped.
        {"clients.dbf", {}, {"clients.dbf", "clients.fpt", "supplier.dbf", "supplier.fpt"}},
    };
    // With all switched off only the flags set one by one count, so this restores a single group
    // and asks a single question.
    BackupChoice clients;
    clients.all = false;
    clients.clients = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failing);
        // The log must start empty each round. The first round records clients.dbf as restored,
        // and that line would make the last check of the second round fail.
        QFile::remove(program + QStringLiteral("VOEVENT.LOG"));
        for (const char *name : {"clients.dbf", "clients.fpt", "supplier.dbf", "supplier.fpt"}) {
            put(set + QLatin1String(name), std::string(name) + " backup");
            put(program + QLatin1String(name), std::string(name) + " live");
        }
        // The name is captured by value and compared with the bare file name, so the folder of the
        // target plays no part.
        const QString failing = QLatin1String(c.failing);
        FailingRename renamer(
            [failing](const QString &to) { return QFileInfo(to).fileName() == failing; });
        ScopedService<BackupFileRenamer> renaming(renamer);
        messages.clear();
        messages.answer(Ok);
        EXPECT_FALSE(restoreFromFolder(set, clients, nullptr));
        for (const std::string &name : c.restored)
            EXPECT_EQ(get(program + QString::fromStdString(name)), name + " backup");
        for (const std::string &name : c.kept)
            EXPECT_EQ(get(program + QString::fromStdString(name)), name + " live");
        EXPECT_TRUE(strays(program).isEmpty());
        EXPECT_EQ(messages.last().text, QStringLiteral("Restore operation completed with errors."));
        // The audit entry may list just the files that were really replaced, so the target whose
        // rename failed must not appear after an arrow.
        EXPECT_EQ(auditLog().find("--> " + (program + failing).toStdString()), std::string::npos);
    }
}

TEST_F(BackupTest, InventoryOfAnotherLocationAndDeclinedGroups)
{
    put(data + QStringLiteral("POSINV.DBF"), "live dbf");
    put(data + QStringLiteral("POSINV.FPT"), "live fpt");
    // The two halves of the other location's table are spelled in different cases, so finding them
    // and pairing them must ignore case.
    put(set + QStringLiteral("nycINV.DBF"), "nyc dbf");
    put(set + QStringLiteral("NYCinv.fpt"), "nyc fpt");
    for (const char *name : {"invoices.dbf", "invoices.fpt", "clients.dbf"}) {
        put(set + QLatin1String(name), "backup");
        put(program + QLatin1String(name), "live");
    }
    BackupChoice three;
    three.all = false;
    three.inventory = three.invoices = three.clients = true;

    // One other location's table: restored onto this location's files. The
    // invoice group is declined: nothing of it is copied and it is no error.
    messages.answer({Ok, Cancel, Ok});
    EXPECT_FALSE(restoreFromFolder(set, three, nullptr)); // clients.fpt is missing from the set
    EXPECT_EQ(get(data + QStringLiteral("POSINV.DBF")), "nyc dbf");
    EXPECT_EQ(get(data + QStringLiteral("POSINV.FPT")), "nyc fpt");
    EXPECT_EQ(get(program + QStringLiteral("invoices.dbf")), "live");
    EXPECT_EQ(get(program + QStringLiteral("invoices.fpt")), "live");
    // The table is restored even though its memo file is missing: the gap is reported and makes
    // the result false, but does not undo what was copied.
    EXPECT_EQ(get(program + QStringLiteral("clients.dbf")), "backup");
    EXPECT_TRUE(titles().contains(QStringLiteral("FILE MISSING")));

    // Two other locations' tables: the inventory is skipped, the rest goes on.
    put(set + QStringLiteral("LAXINV.DBF"), "lax dbf");
    // The first restore left "nyc dbf" here. It is put back so that the later check can tell a
    // skipped inventory from a restored one.
    put(data + QStringLiteral("POSINV.DBF"), "live dbf");
    put(program + QStringLiteral("invoices.dbf"), "live");
    messages.clear();
    messages.answer(Ok);
    BackupChoice two = three;
    two.clients = false;
    // Skipping the inventory for this reason shows its box but does not count as a failed restore,
    // so the result is true. The single WARNING! belongs to the invoices: the inventory never gets
    // as far as its confirmation.
    EXPECT_TRUE(restoreFromFolder(set, two, nullptr));
    EXPECT_EQ(titles(), (QStringList{"DATA DUPLICATION ERROR", "WARNING!"}));
    EXPECT_EQ(messages.boxes().front().icon, MessageIcon::Stop);
    EXPECT_EQ(get(data + QStringLiteral("POSINV.DBF")), "live dbf");
    EXPECT_EQ(get(program + QStringLiteral("invoices.dbf")), "backup");

    // The setup group declined at its confirmation: none of its files is
    // copied back, the fast keys and the settings files kept only when
    // present included.
    const std::map<QString, QString> live = liveFiles();
    for (const char *name : {"SETUP.DBF", "fastkeys.dbf", "TOLVFTP.INI", "Tolvane40.ini"}) {
        put(set + QLatin1String(name), "backup");
        // The map supplies the live path because these files do not share a folder: Tolvane40.ini
        // lies in the settings folder. A name that is not in the set would throw here.
        put(live.at(QLatin1String(name)), "live");
    }
    BackupChoice setup;
    setup.all = false;
    setup.setup = true;
    messages.clear();
    // Yes accepts the setup question and Cancel declines the confirmation after it. Declining is a
    // choice and not an error, so the restore still returns true.
    messages.answer({Yes, Cancel});
    EXPECT_TRUE(restoreFromFolder(set, setup, nullptr));
    EXPECT_EQ(titles(), (QStringList{"PLEASE CONFIRM", "WARNING!"}));
    for (const char *name : {"SETUP.DBF", "fastkeys.dbf", "TOLVFTP.INI", "Tolvane40.ini"})
        EXPECT_EQ(get(live.at(QLatin1String(name))), "live") << name;
}

TEST_F(BackupTest, RebuildKeysByChoiceAndFiles)
{
    // Records the keys; the returns group fails.
    struct Keys : TableRebuilder {
        QStringList asked;
        bool rebuild(const QString &key, QWidget *) override
        {
            // The key is noted before the result is decided, so a failing group is listed too. The
            // sales keys expected after RMA in the third case show that a failure does not stop
            // the run.
            asked.append(key);
            return key != QLatin1String("RMA");
        }
    } rebuilds;
    ScopedService<TableRebuilder> rebuilding(rebuilds);
    QStringList &keys = rebuilds.asked;
    BackupChoice boxes;
    boxes.all = false;
    boxes.invoices = boxes.clients = true;
    struct Case {
        // A fresh BackupChoice has all set, which is why the first three cases differ just in
        // level and files. At level 2 nothing is rebuilt and no box appears; at level 3 the
        // rebuild runs.
        BackupChoice choice;
        bool filesPresent;
        int level;
        QStringList keys;
        QString title; // of the closing message; empty for none
    };
    const QStringList salesKeys{"saleslog", "exit totals", "back orders"};
    const Case cases[] = {
        {BackupChoice{}, true, 2, {}, {}},
        // "All The Above" with no invoice, setup or client table: only the
        // inventory and the sales-log keys.
        {BackupChoice{}, false, 4, QStringList{"inventory"} + salesKeys, "DONE"},
        {BackupChoice{}, true, 3,
         QStringList{"inventory", "invoice", "setup", "numbers", "client", "supplier", "RMA"} +
             salesKeys,
         "WARNING"},
        // A checked box rebuilds its group whether or not its table is there.
        {boxes, false, 4, {"invoice", "client", "supplier", "RMA"}, "WARNING"},
    };
    // The inventory table is present in every case, so whether its key is asked for depends on the
    // level and the choice alone.
    put(ActiveInventoryFile, "inventory");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        for (const char *name : {"invoices.dbf", "SETUP.DBF", "clients.dbf"}) {
            if (c.filesPresent)
                put(program + QLatin1String(name), "table");
            else
                QFile::remove(program + QLatin1String(name));
        }
        AccessLevel = c.level;
        // Both recorders are shared by the cases and have to be emptied, or the keys and titles of
        // earlier rounds would be counted again.
        keys.clear();
        messages.clear();
        rebuildChosenGroups(c.choice, nullptr);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(titles(), c.title.isEmpty() ? QStringList() : QStringList{c.title});
    }
    // The boxes are cleared each round, so the last one here is the closing warning of the final
    // case, the one with the checked boxes.
    EXPECT_TRUE(messages.last().text.startsWith(
        QStringLiteral("Rebuild operation completed with errors.\r\rTo avoid file corruption")));
    EXPECT_TRUE(
        messages.last().text.endsWith(QStringLiteral("years old.\r5 - Make regular backups.")));
}

} // namespace
