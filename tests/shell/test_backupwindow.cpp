// The backup window: its controls from the dialog resource, the choice of
// groups, the runs it starts in the folder chosen through the file chooser,
// the runs that end early and the help on the chosen action.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <map>

#include "common/clock.h"
#include "common/globals.h"
#include "controls/dialogresource.h"
#include "controls/helpviewer.h"
#include "shell/backupwindow.h"
#include "support/backup_set.h"
#include "support/help_sections.h"
#include "support/manual_clock.h"
#include "support/scoped_env.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"

namespace
{

using testsupport::readAll;
using testsupport::writeAll;

const MessageReply Ok = MessageReply::Ok;
const MessageReply Cancel = MessageReply::Cancel;

// Each test gets a temporary home with separate program, data, settings and backup folders, and a
// new window over them. Messages and file choosers are scripted, so a run started by OKBUTTON goes
// through to its end without a user, and the test then compares files, box titles and the window's
// visibility.
class BackupWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Globals are shared by the tests in this program, so they are reset before this fixture
        // sets its own.
        resetProgramValues();
        // Folder values end in a slash because file names are joined to them without a separator.
        const QString root = QString::fromStdString(home.path()) + QLatin1Char('/');
        program = root + QStringLiteral("prog/");
        data = program + QStringLiteral("POS/");
        settings = root + QStringLiteral("settings/");
        set = root + QStringLiteral("set/");
        for (const QString &folder : {data, settings, set})
            QDir().mkpath(folder);
        homeEnv = std::make_unique<ScopedEnv>("TOLVANE_HOME", program);
        settingsEnv = std::make_unique<ScopedEnv>("TOLVANE_SETTINGS", settings);
        ProgramFolder = program;
        DataFolder = data;
        SettingsFolder = settings;
        StationCode = QStringLiteral("001");
        LocationCode = QStringLiteral("POS");
        ActiveInventoryFile = data + QStringLiteral("POSINV.DBF");
        AccessLevel = 4;
        CurrentStaff = QStringLiteral("  ANN ");
        installService<Clock>(&clock);
        // The window is made last, once the folders, environment, globals and clock it may depend
        // on are in place.
        window = std::make_unique<BACKUP>();
    }
    void TearDown() override
    {
        // The window goes first, while the clock and the globals it was made with are still there.
        window.reset();
        // This default is static and would otherwise carry over into the next test.
        DBSERVER::setExclusiveDefault(false);
        installService<Clock>(nullptr);
        resetProgramValues();
    }

    // Every live file of the window's set, each holding its own name and a tag.
    void writeLive(const std::string &tag)
    {
        // The content starts with the file's name in the backup set, not its live name: the live
        // POSINV.DBF holds "POSinv.dbf live" when the tag is "live". A copied file therefore shows
        // both where it came from and which test wrote it.
        const std::map<QString, QString> live = backupSetLiveFiles(program, data, settings);
        for (const auto &[name, path] : live)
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
    QStringList titles() const
    {
        QStringList list;
        for (const MessageRequest &box : messages.boxes())
            list.append(box.title);
        return list;
    }
    // An ASSERT cannot be used in a function that returns a value, so a missing control is
    // recorded with EXPECT, under its name, and null is returned.
    template <typename T> T *child(const char *name)
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The common button base lets one helper serve push buttons, radio buttons and check boxes.
    void click(const char *name) { child<QAbstractButton>(name)->click(); }

    // Members are destroyed in reverse order, so the folder outlives the environment values that
    // point into it, and the window never outlives the scripts or the clock.
    testsupport::TempFolder home{"tolvane_backupwindow"};
    std::unique_ptr<ScopedEnv> homeEnv, settingsEnv;
    QString program, data, settings, set;
    ManualClock clock{QDateTime(QDate(2017, 5, 1), QTime(9, 5, 7))};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    std::unique_ptr<BACKUP> window;
};

TEST_F(BackupWindowTest, IsBuiltFromItsResource)
{
    controls::DialogResource resource;
    QString error;
    ASSERT_TRUE(controls::loadDialogResource(QStringLiteral("Backup"), resource, &error))
        << error.toStdString();
    // Every control the window works with comes from the resource, none is
    // a stand-in.
    for (const char *name : {"BACKUPBUTTON", "RESTOREBUTTON", "REBUILDBUTTON", "INVENTORYBUTTON",
                             "CLIENTBUTTON", "INVOICEBUTTON", "SALESLOGBUTTON", "CONFIGBUTTON",
                             "ALLBUTTON", "OKBUTTON", "CANCELBUTTON", "HB_ACTION", "HB_FILES"}) {
        EXPECT_NE(resource.control(QString::fromLatin1(name)), nullptr) << name;
        // The window is not shown here, so isVisible would be false for every control; isHidden is
        // true only for one that would stay away when the window opens.
        EXPECT_FALSE(child<QWidget>(name)->isHidden()) << name;
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("BACKUP AND RESTORE"));
    EXPECT_EQ(window->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(child<QGroupBox>("THEGROUPBOX1")->font().family(), QStringLiteral("Arial"));
    EXPECT_TRUE(child<QPushButton>("OKBUTTON")->isDefault());
}

TEST_F(BackupWindowTest, OpensWithBackupAndAllAndKeepsTheChoicesApart)
{
    EXPECT_TRUE(child<QRadioButton>("BACKUPBUTTON")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("ALLBUTTON")->isChecked());

    // Choosing a single group clears ALLBUTTON, and choosing ALLBUTTON clears the groups again.
    click("INVENTORYBUTTON");
    click("SALESLOGBUTTON");
    EXPECT_FALSE(child<QCheckBox>("ALLBUTTON")->isChecked());
    click("ALLBUTTON");
    click("ALLBUTTON"); // a second click leaves it checked
    EXPECT_TRUE(child<QCheckBox>("ALLBUTTON")->isChecked());
    for (const char *box :
         {"INVENTORYBUTTON", "CLIENTBUTTON", "INVOICEBUTTON", "SALESLOGBUTTON", "CONFIGBUTTON"})
        EXPECT_FALSE(child<QCheckBox>(box)->isChecked()) << box;

    // Changing the action must leave the choice of groups alone, since the two are separate sets
    // of buttons.
    click("REBUILDBUTTON");
    EXPECT_TRUE(child<QCheckBox>("ALLBUTTON")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("BACKUPBUTTON")->isChecked());
}

TEST_F(BackupWindowTest, OkRunsTheChosenActionInTheChosenFolder)
{
    writeLive("window");
    ChooserSeen seen;
    // The script answers the chooser with the set folder and notes in seen how the chooser was set
    // up.
    dialogs.then(choosePath(set, &seen));
    // The list starts with an entry so that finding it empty later shows that the run cleared it.
    LocationList = QStringList{"Main Street"};
    window->show();
    click("CONFIGBUTTON");
    messages.answer(Ok);
    click("OKBUTTON");

    EXPECT_EQ(dialogs.shown(), QStringList{"FileChooser"});
    EXPECT_EQ(seen.title, QStringLiteral("LOCATE A FOLDER FOR THE BACKUP..."));
    EXPECT_EQ(seen.fileMode, QFileDialog::Directory);
    // The chooser starts in a Backup folder below the data folder. SetUp does not make that
    // folder, so its existence after the run shows that the command created it, even though the
    // user then chose another one.
    EXPECT_EQ(seen.folder, data + QStringLiteral("Backup"));
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("Backup")).isDir());
    EXPECT_TRUE(LocationList.isEmpty());
    EXPECT_EQ(titles(), (QStringList{"WARNING", "DONE"}));
    // With only CONFIGBUTTON checked, the setup and fast-key tables are copied and the invoices
    // are not. The content check shows that the bytes came from the live file.
    EXPECT_EQ(get(set + QStringLiteral("SETUP.DBF")), "SETUP.DBF window");
    EXPECT_TRUE(exists(set + QStringLiteral("fastkeys.dbf")));
    EXPECT_FALSE(exists(set + QStringLiteral("invoices.dbf")));
    EXPECT_TRUE(window->isVisible()); // stays open after a run

    click("CANCELBUTTON");
    EXPECT_FALSE(window->isVisible());
}

// Not every early end closes the window: a cancelled warning and a rebuild at level 2 leave it
// open, which the closes column records.
TEST_F(BackupWindowTest, RunsThatEndEarlyCloseTheWindow)
{
    writeLive("live");
    struct Case {
        const char *action;
        int level;
        bool inventory;
        bool asksForFolder; // and the user cancels the choice
        std::vector<MessageReply> answers;
        QStringList titles;
        bool closes;
    };
    // The rows follow the order of the checks. With no active inventory file the run stops before
    // any warning. A restore at level 2 passes the warning and is then refused, so no folder is
    // asked for; at level 4 it reaches the chooser, and the cancelled choice gives FILE ERROR.
    const Case cases[] = {
        {"BACKUPBUTTON", 4, false, false, {}, {"NO LOCATION SELECTED"}, true},
        {"BACKUPBUTTON", 4, true, false, {Cancel}, {"WARNING"}, false},
        {"RESTOREBUTTON", 2, true, false, {Ok}, {"WARNING", "LEVEL 2 USER"}, true},
        {"RESTOREBUTTON", 4, true, true, {Ok}, {"WARNING", "FILE ERROR"}, true},
        // Rebuild at level 2: the warning, then nothing at all.
        {"REBUILDBUTTON", 2, true, false, {Ok}, {"WARNING"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.action) + " level " + std::to_string(c.level));
        // The log is removed before each row, so finding it afterwards would mean that this row
        // wrote it.
        QFile::remove(program + QStringLiteral("VOEVENT.LOG"));
        // The set holds a file that a restore could take. If one ran after all, the live inventory
        // would read "backup" instead of "POSinv.dbf live".
        put(set + QStringLiteral("POSinv.dbf"), "backup");
        // An empty path from the chooser plays the user's cancel.
        if (c.asksForFolder)
            dialogs.then(choosePath(QString()));
        ActiveInventoryFile = c.inventory ? data + QStringLiteral("POSINV.DBF") : QString();
        AccessLevel = c.level;
        // Boxes from the row before are dropped so that titles() lists this row's alone.
        messages.clear();
        for (MessageReply reply : c.answers)
            messages.answer(reply);
        // The same window serves all rows and some of them close it, so it is shown again each
        // time.
        window->show();
        click(c.action);
        click("OKBUTTON");
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(get(data + QStringLiteral("POSINV.DBF")), "POSinv.dbf live");
        EXPECT_FALSE(exists(program + QStringLiteral("VOEVENT.LOG")));
    }
    // Only the restore that reached the folder choice asked for a folder.
    EXPECT_EQ(dialogs.shown(), QStringList{"FileChooser"});
}

TEST_F(BackupWindowTest, HelpFollowsTheChosenAction)
{
    QTemporaryDir pages;
    ASSERT_TRUE(pages.isValid());
    const QString folder = pages.path() + QLatin1Char('/');
    // Each line ties a help topic to the page that shows it; the expected pages below are found
    // through these names.
    put(folder + QStringLiteral("topics.map"), "Backups=backups.html\n"
                                               "Restore=restore.html\n"
                                               "Rebuild Data Files=rebuild.html\n"
                                               "File Selection=files.html\n");
    for (const char *page :
         {"contents.html", "backups.html", "restore.html", "rebuild.html", "files.html"})
        put(folder + QString::fromLatin1(page), "<p>page</p>");
    struct TestPages : controls::HelpFolder {
        QString path;
        QString folder() const override { return path; }
    } testPages;
    testPages.path = folder;
    // Declared after testPages, so the service is withdrawn before the object it refers to is
    // destroyed.
    ScopedService<controls::HelpFolder> help(testPages);

    struct Case {
        const char *action;
        const char *button;
        const char *page;
    };
    // HB_ACTION gives a different page for each action. HB_FILES has a page of its own, tried with
    // Rebuild chosen to show that it does not give the rebuild page.
    const Case cases[] = {
        {"BACKUPBUTTON", "HB_ACTION", "backups.html"},
        {"RESTOREBUTTON", "HB_ACTION", "restore.html"},
        {"REBUILDBUTTON", "HB_ACTION", "rebuild.html"},
        {"REBUILDBUTTON", "HB_FILES", "files.html"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button + std::string(" after ") + c.action);
        click(c.action);
        click(c.button);
        // The window is kept across the rows and findChild returns the first match, so an earlier
        // viewer still showing the last row's page would fail the check below.
        auto *viewer =
            window->findChild<controls::HelpViewer *>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(testsupport::helpPage(*viewer), QString::fromLatin1(c.page));
    }
}

} // namespace
