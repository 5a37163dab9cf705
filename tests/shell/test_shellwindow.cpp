// The main window: its commands enabled by access level, caption, tender
// lists, setup-table check, the commands that open other windows, the
// menu-command rule and the close operation.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <memory>
#include <set>

#include "common/clock.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "controls/commands.h"
#include "controls/windows.h"
#include "platform/launcher.h"
#include "shell/setup.h"
#include "shell/shellwindow.h"
#include "support/recorded_addresses.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/layouts.h"
#include "tables/mkdbf.h"
#include "tables/mkfiles.h"
#include "xbase/dbf.h"

namespace
{

const int AllCommands[] = {4162, 4163, 4164, 4165, 4166, 4167, 4168, 4170, 4171, 4172,
                           4174, 4176, 4180, 4181, 4182, 4184, 4185, 4187, 4188, 4190,
                           4191, 4192, 4193, 4195, 4196, 4198, 4199, 4200, 4203};

class ShellWindowTest : public ::testing::Test
{
  protected:
    ManualClock clock{QDateTime(QDate(2024, 3, 1), QTime(10, 0))};
    bool clockSet = (installService<Clock>(&clock), true);
    TestStation station{"tolvane_shellwindow"};
    ScriptedMessages messages;
    INIFILESPEC *ini = &station.settings();

    QString program(const QString &name = {}) const { return station.program(name); }
    void TearDown() override
    {
        shellWindows() = {};
        setScreenWidthForTesting(0);
        installService<Clock>(nullptr);
    }

    std::set<int> enabled(const STANDARDSHELLWINDOW &w) const
    {
        std::set<int> on;
        for (int id : AllCommands)
            if (w.command(id)->isEnabled())
                on.insert(id);
        return on;
    }
    static std::set<int> allBut(std::initializer_list<int> off)
    {
        std::set<int> on(std::begin(AllCommands), std::end(AllCommands));
        for (int id : off)
            on.erase(id);
        return on;
    }
};

TEST_F(ShellWindowTest, CommandsFollowTheAccessLevel)
{
    // Passwords off: everything but Login, and Accounting without a company file.
    {
        STANDARDSHELLWINDOW w;
        EXPECT_EQ(enabled(w), allBut({4176, 4192}));
    }
    ini->WRITESTRING("POS", "QuickBooks Path", "/some/company.qbw");
    {
        STANDARDSHELLWINDOW w;
        EXPECT_EQ(enabled(w), allBut({4176}));
    }
    ini->WRITESTRING("POS", "QuickBooks Path", "");

    // Levels after a sign-in. Login stays enabled; Accounting follows the level
    // even without a company file.
    const std::set<int> anyLevel = {4166, 4174, 4176, 4180, 4181, 4182,
                                    4195, 4196, 4198, 4199, 4200, 4203};
    struct Case {
        int level;
        std::set<int> expected;
    };
    std::set<int> two = anyLevel;
    two.insert(4193);
    const Case cases[] = {
        {4, allBut({})}, {3, allBut({4191})}, {2, two}, {1, anyLevel}, {0, anyLevel},
    };
    PasswordsRequired = true;
    StaffIdRequired = true;
    PosOnStartup = true; // register first: no login at construction
    STANDARDSHELLWINDOW w;
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
    EXPECT_TRUE(w.command(4176)->isEnabled());
    for (const Case &c : cases) {
        AccessLevel = c.level;
        w.SETMENU();
        EXPECT_EQ(enabled(w), c.expected) << "level " << c.level;
    }
    // Menu item and toolbar button are one action.
    EXPECT_TRUE(w.toolBar()->actions().contains(w.command(4191)));
}

TEST_F(ShellWindowTest, CaptionAndTenderLists)
{
    struct Case {
        QString store;
        QString inventory;
        QString caption;
    };
    const Case cases[] = {
        {"", program("POS/POSINV.DBF"), "TOLVANE  -  STORE POS"},
        {"Main Street Shop", program("POS/POSINV.DBF"), "TOLVANE - MAIN STREET SHOP  -  STORE POS"},
        {"Main Street Shop", "", "TOLVANE - MAIN STREET SHOP"},
    };
    for (const Case &c : cases) {
        StoreName = c.store;
        ActiveInventoryFile = c.inventory;
        EXPECT_EQ(shellCaption(), c.caption);
    }

    {
        STANDARDSHELLWINDOW w;
        EXPECT_EQ(TenderNames.size(), 11);
        EXPECT_EQ(TenderNames.first(), "Cash       ");
        EXPECT_EQ(AccountTenderNames.size(), 8);
        EXPECT_EQ(AccountTenderNames.last(), "Check      ");
    }
    testsupport::writeAll(program("mop.cfg").toStdString(),
                          " Cash,Visa,Amex,MC,Disc,Gift,Debit,Check,On Account,Quote,Layaway ");
    {
        STANDARDSHELLWINDOW w;
        EXPECT_EQ(TenderNames.size(), 11);
        EXPECT_EQ(TenderNames.first(), "Cash");
        EXPECT_EQ(TenderNames.last(), "Layaway");
        EXPECT_EQ(AccountTenderNames,
                  QStringList({"Cash", "Visa", "Amex", "MC", "Disc", "Gift", "Debit", "Check"}));
    }
    testsupport::writeAll(program("mop.cfg").toStdString(), "Cash,Visa,Amex");
    {
        STANDARDSHELLWINDOW w;
        EXPECT_EQ(TenderNames.size(), 11);
        EXPECT_EQ(TenderNames.at(1), "Visa       ");
        EXPECT_EQ(AccountTenderNames.size(), 8);
    }
}

TEST_F(ShellWindowTest, OutdatedSetupTableIsRebuiltAtConstruction)
{
    {
        STANDARDSHELLWINDOW w;
        EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty());
    }
    // A setup table of an older structure: fewer fields, its records kept.
    QFile::remove(program("SETUP.DBF"));
    auto defs = layoutFieldDefs("SETUP");
    defs.resize(40);
    {
        xbase::Table t;
        ASSERT_TRUE(t.create(program("SETUP.DBF").toStdString(), defs).ok());
    }
    {
        DBSERVER t(program("SETUP.DBF"), false, false);
        ASSERT_TRUE(t.Append());
        t.FieldPut("LOC", "POS");
        t.Commit();
    }
    STANDARDSHELLWINDOW w;
    EXPECT_EQ(w.statusBar()->currentMessage(), "Updating setup file structure.");
    DBSERVER t(program("SETUP.DBF"), true, true);
    EXPECT_EQ(t.FCount(), 54);
    EXPECT_EQ(t.RecCount(), 1u);
    EXPECT_EQ(t.FieldGet("LOC").toString().trimmed(), "POS");
}

TEST_F(ShellWindowTest, BusinessTablesAreCheckedBeforeTheirWindowOpens)
{
    STANDARDSHELLWINDOW w;
    QList<QWidget *> made;
    shellWindows().CLIENTWIN = [&](QWidget *, DBSERVER *t) {
        EXPECT_TRUE(t->Used());
        EXPECT_TRUE(t->Shared());
        auto *window = new QWidget;
        t->setParent(window);
        made << window;
        return window;
    };

    // A screen narrower than 700 pixels shows the window in its normal size.
    for (int width : {699, 700}) {
        setScreenWidthForTesting(width);
        w.OPENCLIENTS();
        ASSERT_EQ(made.size(), 1);
        QMdiSubWindow *frame = w.clientArea()->subWindowList().value(0);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->isMaximized(), width >= 700) << width;
        EXPECT_TRUE(w.toolBar()->isHidden());
        delete frame;
        EXPECT_FALSE(w.toolBar()->isHidden()) << "the toolbar comes back when the window goes";
        made.clear();
    }

    // Missing and busy tables.
    QFile::remove(program("CLIENTS.DBF"));
    QFile::remove(program("INVOICES.DBF"));
    w.OPENCLIENTS();
    w.OPENINVOICES();
    DBSERVER hold(program("SUPPLIER.DBF"), false, false); // exclusive elsewhere
    ASSERT_TRUE(hold.Used());
    w.OPENSUPPLIERS();
    ASSERT_EQ(messages.boxes().size(), 3u) << boxTexts(messages);
    EXPECT_EQ(messages.boxes()[0].text, "Cannot open " + program("clients.dbf") + ".");
    EXPECT_EQ(messages.boxes()[0].title, "FILE ERROR");
    EXPECT_EQ(messages.boxes()[1].text, "Cannot find " + program("invoices.dbf") + ".");
    EXPECT_TRUE(messages.boxes()[2].text.startsWith(
        "The supplier file was busy. Please try again later. Extended message follows:\r\n\r\n"
        "Server Status: "));
    EXPECT_EQ(messages.boxes()[2].title, "FILE BUSY");
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(ShellWindowTest, SetupCommandFindsOrAddsTheLocationRecord)
{
    STANDARDSHELLWINDOW w;
    std::vector<QString> opened;
    shellWindows().SETUPWIN = [&](QWidget *, DBSERVER *t) {
        auto *setup = static_cast<SETUP *>(t);
        opened.push_back(setup->LOC().trimmed());
        auto *window = new QWidget;
        t->setParent(window);
        return window;
    };
    auto rewrite = [&](const QStringList &locations) {
        qDeleteAll(w.clientArea()->subWindowList());
        SETUP t(program("SETUP.DBF"), false, false);
        t.Zap();
        for (const QString &loc : locations) {
            t.Append();
            t.LOC(loc);
        }
        t.Commit();
    };

    rewrite({});
    w.OPENSETUP(); // an empty table gets the location's record, no message
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
    rewrite({"ABC", "  pos"});
    w.OPENSETUP(); // found whatever its case and leading blanks
    EXPECT_EQ(DialogNumber, 2);
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
    rewrite({"ABC"});
    w.OPENSETUP();
    ASSERT_EQ(messages.boxes().size(), 1u) << boxTexts(messages);
    EXPECT_EQ(messages.boxes()[0].text,
              "No setup record found for inventoryPOS. A new one will be created.");
    EXPECT_EQ(messages.boxes()[0].title, "NOT FOUND");
    EXPECT_EQ(DialogNumber, 2);
    EXPECT_EQ(opened, (std::vector<QString>{"POS", "pos", "POS"}));
}

TEST_F(ShellWindowTest, InventoryCommandRepairsAShortTableAndHonoursACancel)
{
    STANDARDSHELLWINDOW w;
    int windows = 0;
    shellWindows().INVWIN = [&](QWidget *, const QString &file, DBSERVER *t, bool) {
        EXPECT_EQ(file, ActiveInventoryFile);
        EXPECT_EQ(t->FCount(), 85);
        ++windows;
        auto *window = new QWidget;
        t->setParent(window);
        return window;
    };
    // An inventory of an older structure is brought up to date first.
    QFile::remove(program("POS/POSINV.DBF"));
    QFile::remove(program("POS/POSINV.CDX"));
    QFile::remove(program("POS/POSINV.FPT"));
    auto defs = layoutFieldDefs("INV");
    defs.resize(84);
    {
        xbase::Table t;
        ASSERT_TRUE(t.create(program("POS/POSINV.DBF").toStdString(), defs).ok());
    }
    w.OPENINVENTORY();
    ASSERT_GE(messages.boxes().size(), 1u) << boxTexts(messages);
    EXPECT_EQ(messages.boxes()[0].text, "Routine inventory file maintenance is needed.");
    EXPECT_EQ(messages.boxes()[0].title, "FILE MAINTENANCE");
    EXPECT_EQ(windows, 1);

    // A missing inventory and a cancelled dialog change nothing.
    w.clientArea()->closeAllSubWindows();
    const size_t before = messages.boxes().size();
    ActiveInventoryFile = program("POS/GONEINV.DBF");
    shellWindows().openFile = [](QWidget *, const QString &, const QString &filter, const QString &,
                                 bool) {
        EXPECT_EQ(filter, "*.dbf");
        return QString();
    };
    w.OPENINVENTORY();
    EXPECT_EQ(ActiveInventoryFile, program("POS/GONEINV.DBF"));
    EXPECT_EQ(messages.boxes().size(), before);
    EXPECT_EQ(windows, 1);
}

TEST_F(ShellWindowTest, PurchaseOrderCommandStartsANewFileForAForeignOne)
{
    STANDARDSHELLWINDOW w;
    QString openedFile;
    shellWindows().POWIN = [&](QWidget *, DBSERVER *t, const QString &file, bool) {
        EXPECT_FALSE(t->Shared());
        EXPECT_EQ(t->FieldName(1), "ORDQTY");
        openedFile = file;
        auto *window = new QWidget;
        t->setParent(window);
        return window;
    };
    ini->WRITESTRING("PO", "Last File", program("CLIENTS.DBF"));
    w.OPENPO();
    EXPECT_TRUE(openedFile.startsWith(program("POS/PO/PO")));
    EXPECT_TRUE(QFile::exists(openedFile));
    EXPECT_EQ(ini->GETSTRING("PO", "Last File"), "");
}

TEST_F(ShellWindowTest, CommandsReachTheWindowItsOwnerOrAWindowClass)
{
    STANDARDSHELLWINDOW w;
    QWidget child(&w, Qt::Window);
    // The child has no printer set-up of its own: the owner's runs.
    EXPECT_TRUE(controls::hasOperation(&w, "FILEPRINTERSETUP"));
    EXPECT_FALSE(controls::hasOperation(&child, "FILEPRINTERSETUP"));
    EXPECT_EQ(controls::ownerOf(&child), &w);

    int made = 0;
    {
        controls::ScopedWindow test("TESTWINDOW", [&](QWidget *owner) -> QWidget * {
            EXPECT_EQ(owner, &w);
            ++made;
            return nullptr;
        });
        EXPECT_TRUE(w.runCommand("TESTWINDOW"));
    }
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(w.runCommand("TESTWINDOW"));
    EXPECT_FALSE(w.runCommand("NOSUCHTHING"));

    // The About command opens its window class modally.
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog *) { return 0; });
    w.command(4203)->trigger();
    EXPECT_EQ(dialogs.shown(), QStringList({"ABOUTDIALOG"}));
}

TEST_F(ShellWindowTest, SupportCommands)
{
    RecordedAddresses addresses;
    QList<QUrl> &opened = addresses.opened;
    STANDARDSHELLWINDOW w;
    for (const QString &caption : {QStringLiteral("TOLVANE"), QStringLiteral("Other Shop")}) {
        ProductCaption = caption;
        w.SUPPORTMAIL();
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), "mailto");

    // A remote-support tool that is not the approved one is not started.
    opened.clear();
    testsupport::writeAll(program("TOLVANE_LIVE_SUPPORT.exe").toStdString(), "#!/bin/sh\n");
    ini->WRITESTRING("Support", "Live Support SHA256", QString(64, '0'));
    messages.answer(MessageReply::Yes);
    w.LIVESUPPORT();
    ASSERT_EQ(messages.boxes().size(), 2u) << boxTexts(messages);
    EXPECT_EQ(messages.boxes()[0].text,
              "Live support will need to open an internet connection. Do you want to proceed? ");
    EXPECT_EQ(messages.boxes()[1].text, "Live support utility not loaded.");
    EXPECT_EQ(messages.boxes()[1].title, "NO REMOTE ACCESS");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), "https"); // the support page instead

    // Without the tool the user is asked before its download page opens.
    QFile::remove(program("TOLVANE_LIVE_SUPPORT.exe"));
    opened.clear();
    messages.answer(MessageReply::No);
    w.LIVESUPPORT();
    EXPECT_TRUE(opened.isEmpty());
    messages.answer(MessageReply::Yes);
    w.LIVESUPPORT();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toString().endsWith("TOLVANE_LIVE_SUPPORT.exe"));
}

TEST_F(ShellWindowTest, CloseRebuildsOnlyForLevelsThreeAndFour)
{
    struct Case {
        int level;
        bool flagged;
        bool asked;
    };
    const Case cases[] = {
        {2, true, false}, {3, false, false}, {3, true, true}, {4, true, true}, {0, true, false}};
    for (const Case &c : cases) {
        RebuildFlags.fill(false);
        RebuildFlags[RebuildClients] = c.flagged;
        AccessLevel = c.level;
        ScriptedMessages local;
        if (c.asked)
            local.answer(MessageReply::Cancel);
        auto w = std::make_unique<STANDARDSHELLWINDOW>();
        w->FILEEXIT();
        EXPECT_TRUE(w->isShutDown());
        EXPECT_EQ(local.boxes().size(), c.asked ? 1u : 0u)
            << "level " << c.level << boxTexts(local);
    }
}

TEST_F(ShellWindowTest, CloseMakesTheAutomaticBackupAndSavesTheInventory)
{
    const QString backup = SettingsFolder + "AutoBackup";
    {
        STANDARDSHELLWINDOW w;
        ActiveInventoryFile = program("AB1/AB1INV.DBF");
        w.close();
    }
    EXPECT_FALSE(QDir(backup).exists());
    EXPECT_EQ(ini->GETSTRING("STARTUP", "Last File"), program("AB1/AB1INV.DBF"));

    ini->WRITESTRING("SHUTDOWN", "AUTOBACKUP", "TRUE");
    ActiveInventoryFile = program("POS/POSINV.DBF");
    {
        STANDARDSHELLWINDOW w;
        w.FILEEXIT();
    }
    EXPECT_TRUE(QDir(backup).exists());
    EXPECT_FALSE(QDir(backup).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(ini->GETSTRING("STARTUP", "Last File"), program("POS/POSINV.DBF"));
}

} // namespace

namespace
{

// A login that signs nobody in during the construction ends the program:
// the window has run its close operation before it was ever shown.
TEST_F(ShellWindowTest, AFailedLoginAtConstructionShutsTheWindowDown)
{
    PasswordsRequired = true;
    UserList = {UserRow{"MARY", "0123456789", 3}};
    ScriptedDialogs dialogs;
    for (int i = 0; i < 3; ++i)
        dialogs.then([](QDialog *d) { return d->reject(), int(QDialog::Rejected); });
    messages.answer({MessageReply::Ok, MessageReply::Ok});
    STANDARDSHELLWINDOW w;
    EXPECT_TRUE(w.isShutDown());
    EXPECT_EQ(AccessLevel, 0);
    ASSERT_FALSE(messages.boxes().empty());
    EXPECT_EQ(messages.boxes().back().title, "NO VALID PASSWORD");
    EXPECT_EQ(dialogs.shown().size(), 3);
}

} // namespace
