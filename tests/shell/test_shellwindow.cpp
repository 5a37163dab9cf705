// The main window: its commands enabled by access level, caption, tender
// lists, setup-table check, the commands that open other windows, the
// menu-command rule and the close operation.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <functional>
#include <memory>
#include <set>

#include "common/clock.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "controls/commands.h"
#include "controls/myopendialog.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "platform/launcher.h"
#include "platform/printers.h"
#include "shell/shellwindow.h"
#include "shell/shellwindows.h"
#include "support/manual_clock.h"
#include "support/named_child.h"
#include "support/recorded_addresses.h"
#include "support/scoped_window.h"
#include "support/screen_run.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/layouts.h"
#include "tables/mkdbf.h"
#include "tables/mkfiles.h"
#include "tables/setup.h"
#include "xbase/dbf.h"

namespace
{

// A screen whose client area is `width` pixels wide.
class FixedScreen : public ScreenArea
{
  public:
    explicit FixedScreen(int width) : width_(width) {}
    int clientWidth(const QWidget *) override { return width_; }

  private:
    int width_;
};

// A business window over the table it is given, which it takes over.
QWidget *windowOver(DBSERVER *table)
{
    auto *window = new QWidget;
    table->setParent(window);
    return window;
}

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
    void TearDown() override { installService<Clock>(nullptr); }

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
    EXPECT_TRUE(
        testsupport::namedChild<QToolBar>(&w, "Toolbar")->actions().contains(w.command(4191)));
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
    // As the payment-method list writes it: every name followed by a comma.
    testsupport::writeAll(program("mop.cfg").toStdString(),
                          "Cash,Visa,Check,On Account ,Price Quote,Layaway    ,");
    {
        STANDARDSHELLWINDOW w;
        EXPECT_EQ(TenderNames,
                  QStringList({"Cash", "Visa", "Check", "On Account", "Price Quote", "Layaway"}));
        EXPECT_EQ(AccountTenderNames, QStringList({"Cash", "Visa", "Check"}));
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
    {
        STANDARDSHELLWINDOW w;
        EXPECT_EQ(w.statusBar()->currentMessage(), "Updating setup file structure.");
        DBSERVER t(program("SETUP.DBF"), true, true);
        EXPECT_EQ(t.FCount(), 54);
        EXPECT_EQ(t.RecCount(), 1u);
        EXPECT_EQ(t.FieldGet("LOC").toString().trimmed(), "POS");
    }

    // A setup table that does not open counts as one without fields: its
    // rebuild is tried, and says why it cannot be made.
    testsupport::writeAll(program("SETUP.DBF").toStdString(), "not a table");
    messages.answer(MessageReply::No);
    STANDARDSHELLWINDOW w;
    EXPECT_EQ(w.statusBar()->currentMessage(), "Updating setup file structure.");
    ASSERT_EQ(messages.boxes().size(), 1u) << boxTexts(messages);
    EXPECT_EQ(messages.boxes()[0].text, "Failed to rebuild setup file. Do you want to try "
                                        "scanning for corrupted records?.");
}

// The menu: each pop-up's items in their order, with their keys and
// separators.
TEST_F(ShellWindowTest, MenuHoldsTheCommandsInOrderWithKeysAndSeparators)
{
    STANDARDSHELLWINDOW w;
    // One pop-up as text: its items, a key after a tab, "-" for a separator,
    // a sub-menu's items in brackets after it.
    std::function<QString(const QMenu *)> items = [&](const QMenu *menu) {
        QStringList out;
        for (const QAction *action : menu->actions()) {
            if (action->isSeparator()) {
                out << "-";
                continue;
            }
            QString item = action->text();
            if (!action->shortcut().isEmpty())
                item += "\t" + action->shortcut().toString();
            if (action->menu())
                item += " [" + items(action->menu()) + "]";
            out << item;
        }
        return out.join(", ");
    };
    QStringList bar;
    for (const QAction *popup : w.menuBar()->actions())
        bar << popup->text() + " [" + items(popup->menu()) + "]";
    EXPECT_EQ(bar, QStringList({
                       "&File [&Inventory... [&Open\tF3, &New, &Select, &Delete], &Point Of "
                       "Sale\tF2, &Clients\tF4, In&voices\tF5, -, &Suppliers\tF6, Purchase "
                       "&Orders\tF7, Sales Sta&ff\tF8, -, &Exit\tF12]",
                       "&Tools [&Login\tF9, -, &Internet [&E-Commerce [&Upload Inventory, "
                       "&Download Orders, &Web Store Help], -, &Send Your Sales Log, &View Remote "
                       "Sales Logs, -, Send &Your Stock Levels, View Remote Stock &Levels, -, &FTP "
                       "Any File], &Setup, &Accounting, &Backup / Rebuild\tF10]",
                       "&Help [&Help\tF1, &User Guide (PDF), &Support Options [&Live Remote "
                       "Access, &Support Web Page, &Support Email], &About...]",
                   }));
}

// The program's windows are made for the client area of a frame filling a
// 1024 x 768 screen. Where nine tenths of the screen would give them less
// (on 1024 x 768 itself a client area 922 pixels wide, narrower than the
// settings window), the frame shows filling the screen; on a larger one it
// takes nine tenths of it. Shown as start-up and the sign-in show it, on the
// test screen (smaller than 1024 x 768) it fills the screen and stays so.
TEST_F(ShellWindowTest, TheFrameFillsAScreenTooSmallForNineTenthsOfIt)
{
    const struct {
        QSize available;
        bool fills;
    } screens[] = {
        {{800, 600}, true},  {{1024, 768}, true},  {{1024, 738}, true},  {{1280, 800}, true},
        {{1366, 768}, true}, {{1138, 854}, false}, {{1280, 900}, false}, {{1920, 1040}, false},
    };
    for (const auto &s : screens)
        EXPECT_EQ(STANDARDSHELLWINDOW::fillsScreen(s.available), s.fills)
            << s.available.width() << "x" << s.available.height();

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(STANDARDSHELLWINDOW::fillsScreen(available.size()));
    STANDARDSHELLWINDOW w;
    w.showRestored();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(testsupport::rectText(w.frameGeometry()), testsupport::rectText(available));
    EXPECT_GT(w.findChild<QMdiArea *>()->width(), available.width() * 9 / 10);
    // Shown again (a sign-in), it keeps the screen.
    w.showMinimized();
    w.showRestored();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(testsupport::rectText(w.frameGeometry()), testsupport::rectText(available));
}

TEST_F(ShellWindowTest, BusinessTablesAreCheckedBeforeTheirWindowOpens)
{
    STANDARDSHELLWINDOW w;
    QList<QWidget *> made;
    auto clients = testsupport::ScopedWindow::with<TableWindowArgs>(
        "CLIENTWIN", [&](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            EXPECT_EQ(owner, &w);
            EXPECT_TRUE(args.table->Used());
            EXPECT_TRUE(args.table->Shared());
            made << windowOver(args.table);
            return made.last();
        });
    // The other two never get so far as their window.
    auto none = [](QWidget *, const TableWindowArgs &) -> QWidget * {
        ADD_FAILURE() << "no window was due";
        return nullptr;
    };
    auto invoices = testsupport::ScopedWindow::with<TableWindowArgs>("INVOICEWIN", none);
    auto suppliers = testsupport::ScopedWindow::with<TableWindowArgs>("SUPPLIERWIN", none);

    // A screen narrower than 700 pixels shows the window in its normal size.
    for (int width : {699, 700}) {
        FixedScreen screen(width);
        ScopedService<ScreenArea> useScreen(screen);
        w.OPENCLIENTS();
        ASSERT_EQ(made.size(), 1);
        QMdiSubWindow *frame = w.findChild<QMdiArea *>()->subWindowList().value(0);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->isMaximized(), width >= 700) << width;
        EXPECT_TRUE(testsupport::namedChild<QToolBar>(&w, "Toolbar")->isHidden());
        delete frame;
        EXPECT_FALSE(testsupport::namedChild<QToolBar>(&w, "Toolbar")->isHidden())
            << "the toolbar comes back when the window goes";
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
        "The supplier file was busy. Please try again later. Extended message follows:\r\r"
        "Server Status: "));
    EXPECT_EQ(messages.boxes()[2].title, "FILE BUSY");
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(ShellWindowTest, SetupCommandFindsOrAddsTheLocationRecord)
{
    STANDARDSHELLWINDOW w;
    std::vector<QString> opened;
    // The window opens its own record object on the record DialogNumber
    // names; the main window's is closed by then.
    testsupport::ScopedWindow settings("SETUPWIN", [&](QWidget *) -> QWidget * {
        SETUP setup(program("SETUP.DBF"), false, true);
        EXPECT_TRUE(setup.Used());
        setup.GoTo(quint32(DialogNumber));
        opened.push_back(setup.LOC().trimmed());
        return new QWidget;
    });
    auto rewrite = [&](const QStringList &locations) {
        qDeleteAll(w.findChild<QMdiArea *>()->subWindowList());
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

    // A setup table another station holds is refused; the main window stays.
    qDeleteAll(w.findChild<QMdiArea *>()->subWindowList());
    messages.clear();
    DBSERVER hold(program("SETUP.DBF"), false, false);
    ASSERT_TRUE(hold.Used());
    w.OPENSETUP();
    ASSERT_EQ(messages.boxes().size(), 1u) << boxTexts(messages);
    EXPECT_TRUE(messages.boxes()[0].text.startsWith(
        "The setup file was busy. Please try again later. Extended message follows:\r\r"
        "Server Status: "))
        << messages.boxes()[0].text.toStdString();
    EXPECT_EQ(messages.boxes()[0].title, "FILE BUSY");
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_FALSE(w.isShutDown());
}

TEST_F(ShellWindowTest, InventoryCommandRepairsAShortTableAndHonoursACancel)
{
    STANDARDSHELLWINDOW w;
    int windows = 0;
    auto inventory = testsupport::ScopedWindow::with<InventoryWindowArgs>(
        "INVWIN", [&](QWidget *, const InventoryWindowArgs &args) -> QWidget * {
            EXPECT_EQ(args.file, ActiveInventoryFile);
            EXPECT_EQ(args.table->FCount(), 85);
            EXPECT_FALSE(args.flag);
            ++windows;
            return windowOver(args.table);
        });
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
    w.findChild<QMdiArea *>()->closeAllSubWindows();
    const size_t before = messages.boxes().size();
    ActiveInventoryFile = program("POS/GONEINV.DBF");
    ScriptedDialogs dialogs;
    dialogs.then([&](QDialog *d) {
        auto *dialog = qobject_cast<MYOPENDIALOG *>(d);
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(dialog->nameFilters().value(0).startsWith("*.dbf"));
            EXPECT_EQ(QDir(dialog->directory().absolutePath()), QDir(DataFolder));
        }
        return int(QDialog::Rejected);
    });
    w.OPENINVENTORY();
    EXPECT_EQ(ActiveInventoryFile, program("POS/GONEINV.DBF"));
    EXPECT_EQ(messages.boxes().size(), before);
    EXPECT_EQ(windows, 1);
}

TEST_F(ShellWindowTest, PurchaseOrderCommandStartsANewFileForAForeignOne)
{
    STANDARDSHELLWINDOW w;
    QString openedFile;
    auto orders = testsupport::ScopedWindow::with<PurchaseOrderWindowArgs>(
        "POWIN", [&](QWidget *, const PurchaseOrderWindowArgs &args) -> QWidget * {
            EXPECT_FALSE(args.table->Shared());
            EXPECT_EQ(args.table->FieldName(1), "ORDQTY");
            EXPECT_FALSE(args.flag);
            openedFile = args.file;
            return windowOver(args.table);
        });
    ini->WRITESTRING("PO", "Last File", program("CLIENTS.DBF"));
    w.OPENPO();
    EXPECT_TRUE(openedFile.startsWith(program("POS/PO/PO")));
    EXPECT_TRUE(QFile::exists(openedFile));
    EXPECT_EQ(ini->GETSTRING("PO", "Last File"), "");
}

// The last order held open at another station stays as it is; a new
// order is started beside it, without a box.
TEST_F(ShellWindowTest, PurchaseOrderCommandStartsANewFileWhenTheLastIsHeldElsewhere)
{
    STANDARDSHELLWINDOW w;
    QString openedFile;
    auto orders = testsupport::ScopedWindow::with<PurchaseOrderWindowArgs>(
        "POWIN", [&](QWidget *, const PurchaseOrderWindowArgs &args) -> QWidget * {
            EXPECT_TRUE(args.table->Used());
            EXPECT_EQ(args.table->FieldName(1), "ORDQTY");
            openedFile = args.file;
            return windowOver(args.table);
        });
    QDir().mkpath(program("POS/PO"));
    const QString held = program("POS/PO/PO0500.POS");
    MKDBF(QStringLiteral("ORDER"), held);
    DBSERVER other(held, false);
    ASSERT_TRUE(other.Used());
    ASSERT_TRUE(other.Append());
    other.FieldPut(QStringLiteral("PROD"), QStringLiteral("BOLTS"));
    other.Commit();
    ini->WRITESTRING("PO", "Last File", held);
    messages.clear();
    w.OPENPO();
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
    EXPECT_TRUE(openedFile.startsWith(program("POS/PO/PO1")));
    EXPECT_NE(QFileInfo(openedFile).fileName(), "PO0500.POS");
    EXPECT_EQ(ini->GETSTRING("PO", "Last File"), "");
    // The held order keeps its line.
    other.GoTop();
    EXPECT_EQ(other.RecCount(), 1u);
    EXPECT_EQ(other.FieldGet(QStringLiteral("PROD")).toString().trimmed(), "BOLTS");
}

TEST_F(ShellWindowTest, APurchaseOrderCounterThatCannotBeWrittenOpensNoOrder)
{
    STANDARDSHELLWINDOW w;
    int opened = 0;
    auto orders = testsupport::ScopedWindow::with<PurchaseOrderWindowArgs>(
        "POWIN", [&](QWidget *, const PurchaseOrderWindowArgs &args) -> QWidget * {
            ++opened;
            return windowOver(args.table);
        });
    {
        // The largest number the counter holds: the next one does not fit.
        DBSERVER numbers(tablePath(StoreTable::Numbers), false);
        ASSERT_TRUE(numbers.GoTop() && numbers.RLock());
        numbers.FieldPut(QStringLiteral("LAST_PO"), 9999999999.0);
        numbers.Commit();
    }
    const QStringList before = QDir(DataFolder + "PO").entryList(QDir::Files);
    messages.clear();
    w.OPENPO();
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].title, "PURCHASE ORDER NUMBER");
    EXPECT_EQ(QDir(DataFolder + "PO").entryList(QDir::Files), before);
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
        testsupport::ScopedWindow test("TESTWINDOW", [&](QWidget *owner) -> QWidget * {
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
    registerShellWindows();
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog *) { return 0; });
    w.command(4203)->trigger();
    EXPECT_EQ(dialogs.shown(), QStringList({"ABOUTDIALOG"}));
}

TEST_F(ShellWindowTest, SupportCommands)
{
    RecordedAddresses addresses;
    const QList<QUrl> &opened = addresses.opened();
    STANDARDSHELLWINDOW w;
    for (const QString &caption : {QStringLiteral("TOLVANE"), QStringLiteral("Other Shop")}) {
        ProductCaption = caption;
        w.SUPPORTMAIL();
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), "mailto");

    // A remote-support tool that is not the approved one is not started.
    addresses.clear();
    testsupport::writeAll(program("TOLVANE_LIVE_SUPPORT.exe").toStdString(), "#!/bin/sh\n");
    ini->WRITESTRING("Support", "Live Support SHA256", QString(64, '0'));
    messages.answer(MessageReply::Yes);
    w.LIVESUPPORT();
    ASSERT_EQ(messages.boxes().size(), 2u) << boxTexts(messages);
    EXPECT_EQ(messages.boxes()[0].text,
              "Live support will need to open an internet connection. Do you want to proceed? ");
    EXPECT_EQ(messages.boxes()[1].text, "Live support utility not loaded.");
    EXPECT_EQ(messages.boxes()[1].title, "NO REMOTE ACCESS");
    EXPECT_TRUE(opened.isEmpty()) << "no web page opens in its place";

    // Without the tool the user is asked before its download page opens.
    QFile::remove(program("TOLVANE_LIVE_SUPPORT.exe"));
    addresses.clear();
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

// The toolbar's buttons show their own captions and tips through every
// change of their commands' state, while the menu keeps its own texts.
TEST_F(ShellWindowTest, ToolbarButtonsKeepTheirOwnCaptionsAndTips)
{
    struct Button {
        int id;
        const char *caption;
        const char *tip;
        const char *menuText;
    };
    const Button buttons[] = {
        {4174, "Close", "Exit Tolvane", "&Exit"},
        {4166, "POS", "Point of sales", "&Point Of Sale"},
        {4162, "Inventory", "Manage inventory", "&Open"},
        {4167, "Clients", "Open the client file", "&Clients"},
        {4168, "Invoices", "Open the invoice file", "In&voices"},
        {4170, "Suppliers", "Add or edit supplier list", "&Suppliers"},
        {4171, "Orders", "Create or review purchase orders", "Purchase &Orders"},
        {4172, "Staff Time", "Staff hours or commissions", "Sales Sta&ff"},
        {4192, "Accounting", "Open a link to QuickBooks", "&Accounting"},
        {4176, "Login", "Enter a password to change access level", "&Login"},
        {4193, "Backup", "Backup, restore, rebuild", "&Backup / Rebuild"},
        {4191, "Setup", "Change configuration", "&Setup"},
    };
    PasswordsRequired = true;
    StaffIdRequired = true;
    PosOnStartup = true; // register first: no login at construction
    STANDARDSHELLWINDOW w;
    auto check = [&](const std::string &when) {
        SCOPED_TRACE(when);
        QList<QToolButton *> shown;
        for (QAction *action : testsupport::namedChild<QToolBar>(&w, "Toolbar")->actions())
            if (auto *button = qobject_cast<QToolButton *>(
                    testsupport::namedChild<QToolBar>(&w, "Toolbar")->widgetForAction(action)))
                shown << button;
        ASSERT_EQ(shown.size(), qsizetype(std::size(buttons)));
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const Button &b = buttons[i];
            EXPECT_EQ(shown[i]->defaultAction(), w.command(b.id)) << b.caption;
            EXPECT_EQ(shown[i]->text(), b.caption);
            EXPECT_EQ(shown[i]->toolTip(), b.tip);
            EXPECT_EQ(w.command(b.id)->text(), b.menuText);
        }
    };
    check("at construction");
    for (int level : {2, 4, 1, 3}) {
        AccessLevel = level;
        w.SETMENU();
        check("level " + std::to_string(level));
    }
}

// A command whose window is not in the program says so in one box and does
// nothing else; Point Of Sale then leaves the toolbar alone. With a register
// window the toolbar is hidden while it, or any business window, is up.
TEST_F(ShellWindowTest, PointOfSaleHidesTheToolbarOnlyWhileAWindowIsUp)
{
    STANDARDSHELLWINDOW w;
    ASSERT_FALSE(controls::hasWindow("POS"));
    w.command(4166)->trigger();
    ASSERT_EQ(messages.boxes().size(), 1u) << boxTexts(messages);
    EXPECT_EQ(messages.last().text,
              "The Point Of Sale window is not available in this version yet.");
    EXPECT_EQ(messages.last().title, "NOT AVAILABLE");
    EXPECT_FALSE(testsupport::namedChild<QToolBar>(&w, "Toolbar")->isHidden());
    EXPECT_FALSE(RegisterToolbarFlag);

    QPointer<QWidget> cashRegister;
    testsupport::ScopedWindow pos("POS", [&](QWidget *owner) -> QWidget * {
        EXPECT_EQ(owner, &w);
        cashRegister = new QWidget(owner, Qt::Window);
        return cashRegister;
    });
    auto clients = testsupport::ScopedWindow::with<TableWindowArgs>(
        "CLIENTWIN",
        [](QWidget *, const TableWindowArgs &args) -> QWidget * { return windowOver(args.table); });
    messages.clear();
    w.OPENPOS();
    ASSERT_TRUE(cashRegister);
    EXPECT_TRUE(cashRegister->isVisible());
    EXPECT_TRUE(RegisterToolbarFlag);
    EXPECT_TRUE(testsupport::namedChild<QToolBar>(&w, "Toolbar")->isHidden());
    w.OPENCLIENTS();
    cashRegister->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(cashRegister) << "the register goes when it closes";
    EXPECT_TRUE(testsupport::namedChild<QToolBar>(&w, "Toolbar")->isHidden())
        << "the client window is still up";
    delete w.findChild<QMdiArea *>()->subWindowList().value(0);
    EXPECT_FALSE(testsupport::namedChild<QToolBar>(&w, "Toolbar")->isHidden());

    // A register that does not open (it has said why) gives the toolbar back.
    testsupport::ScopedWindow failing("POS", [](QWidget *) -> QWidget * { return nullptr; });
    w.OPENPOS();
    EXPECT_FALSE(testsupport::namedChild<QToolBar>(&w, "Toolbar")->isHidden());
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

// Purchase Orders without the order window: each click says so, and no
// order file is made and no order number taken.
TEST_F(ShellWindowTest, PurchaseOrdersMakeNothingWithoutTheirWindow)
{
    STANDARDSHELLWINDOW w;
    const QStringList ordersBefore = QDir(program("POS/PO")).entryList(QDir::Files);
    for (int click = 0; click < 3; ++click)
        w.command(4171)->trigger();
    ASSERT_EQ(messages.boxes().size(), 3u) << boxTexts(messages);
    for (const MessageRequest &box : messages.boxes())
        EXPECT_EQ(box.text, "The Purchase Orders window is not available in this version yet.");
    EXPECT_EQ(QDir(program("POS/PO")).entryList(QDir::Files), ordersBefore);
    EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty());

    // The first order made once there is a window takes the first number.
    QString openedFile;
    auto orders = testsupport::ScopedWindow::with<PurchaseOrderWindowArgs>(
        "POWIN", [&](QWidget *, const PurchaseOrderWindowArgs &args) -> QWidget * {
            openedFile = args.file;
            return windowOver(args.table);
        });
    w.OPENPO();
    EXPECT_EQ(QFileInfo(openedFile).fileName(), "PO1001.POS");
}

// The printer set-up offers the installed printers first, then the page
// set-up of the main window's printing device; a cancelled choice ends it.
TEST_F(ShellWindowTest, PrinterSetupChoosesThePrinterAndThenItsPage)
{
    struct TwoPrinters : platform::PrinterList {
        QStringList printers() override { return {"Front Desk", "Back Office"}; }
    } printers;
    ScopedService<platform::PrinterList> installed(printers);
    STANDARDSHELLWINDOW w;
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog *d) {
        auto *list = d->findChild<QComboBox *>("PRINTER");
        EXPECT_NE(list, nullptr);
        if (!list)
            return int(QDialog::Rejected);
        QStringList offered;
        for (int i = 0; i < list->count(); ++i)
            offered << list->itemText(i);
        EXPECT_EQ(offered, QStringList({"Front Desk", "Back Office"}));
        list->setCurrentIndex(1);
        return int(QDialog::Accepted);
    });
    dialogs.then([&](QDialog *d) {
        auto *page = qobject_cast<QPageSetupDialog *>(d);
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_EQ(page->printer(), w.PRINTER());
        }
        return int(QDialog::Accepted);
    });
    w.FILEPRINTERSETUP();
    EXPECT_EQ(dialogs.shown(), QStringList({"PRINTERCHOICE", "PAGESETUP"}));

    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    w.FILEPRINTERSETUP();
    EXPECT_EQ(dialogs.shown(), QStringList({"PRINTERCHOICE", "PAGESETUP", "PRINTERCHOICE"}));
}

// Arranging the icons lines the minimised windows up along the foot of the
// client area, left to right in the order they opened, a new row above
// when one is full; the other windows stay where they are.
TEST_F(ShellWindowTest, ArrangeIconsLinesUpTheMinimisedWindows)
{
    STANDARDSHELLWINDOW w;
    w.resize(900, 700);
    w.show();
    QMdiArea *area = w.findChild<QMdiArea *>();
    QList<QMdiSubWindow *> frames;
    for (int i = 0; i < 8; ++i) {
        frames << area->addSubWindow(new QWidget);
        frames.last()->show();
    }
    for (int i = 1; i < 8; ++i)
        frames[i]->showMinimized();
    QCoreApplication::processEvents();
    frames[0]->move(120, 80);
    for (int i = 1; i < 8; ++i)
        frames[i]->move(300 - 20 * i, 10 * i);
    w.WINDOWICON();

    const QSize room = area->viewport()->size();
    const int width = frames[1]->width();
    const int height = frames[1]->height();
    const int perRow = room.width() / width;
    ASSERT_GE(perRow, 1);
    ASSERT_LT(perRow, 7) << "the test wants two rows";
    for (int i = 1; i < 8; ++i) {
        const int slot = i - 1;
        EXPECT_EQ(frames[i]->pos(),
                  QPoint((slot % perRow) * width, room.height() - (slot / perRow + 1) * height))
            << "window " << i;
    }
    EXPECT_EQ(frames[0]->pos(), QPoint(120, 80));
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
    // Level 0 rebuilds nothing (no question), but the inventory is saved.
    RebuildFlags[RebuildClients] = true;
    ini->WRITESTRING("STARTUP", "Last File", "");
    STANDARDSHELLWINDOW w;
    EXPECT_TRUE(w.isShutDown());
    EXPECT_EQ(AccessLevel, 0);
    ASSERT_FALSE(messages.boxes().empty());
    EXPECT_EQ(messages.boxes().back().title, "NO VALID PASSWORD");
    EXPECT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(ini->GETSTRING("STARTUP", "Last File"), ActiveInventoryFile);
}

TEST_F(ShellWindowTest, DownloadOrdersMakesTheMonthsTableAndOpensAnotherMonthOnRequest)
{
    const QString march = program("E_COMMERCE/March_2024_orders.dbf");
    QFile::remove(march);
    QFile::remove(program("E_COMMERCE/March_2024_orders.fpt"));
    QFile::remove(program("E_COMMERCE/March_2024_orders.cdx"));
    const QString february = program("E_COMMERCE/February_2024_orders.dbf");
    MKDBF("ECOM", february);
    struct Seen {
        QString file, index;
        quint32 records;
        bool othersLockedOut, indexMade;
    };
    std::vector<Seen> seen;
    QString nextText = "GETORDERS";
    auto window = testsupport::ScopedWindow::with<WebOrderWindowArgs>(
        "E_COMMERCE", [&](QWidget *, const WebOrderWindowArgs &args) -> QWidget * {
            std::unique_ptr<DBSERVER> table(args.table);
            DBSERVER other(args.table->FileSpec(), true);
            seen.push_back({QFileInfo(table->FileSpec()).fileName(),
                            QFileInfo(args.index).fileName(), table->RecCount(), !other.Used(),
                            QFile::exists(args.index)});
            DialogText = nextText;
            nextText.clear();
            return nullptr;
        });
    ScriptedDialogs dialogs;
    dialogs.then(choosePath(february));
    STANDARDSHELLWINDOW w;
    DialogText = "left over";
    w.ECOMMERCE();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].file, "March_2024_orders.dbf");
    EXPECT_EQ(seen[0].index, "March_2024_orders.cdx");
    EXPECT_EQ(seen[0].records, 1u);
    EXPECT_EQ(seen[1].file, "February_2024_orders.dbf");
    EXPECT_EQ(seen[1].index, "February_2024_orders.cdx");
    EXPECT_EQ(seen[1].records, 0u);
    for (const Seen &s : seen) {
        EXPECT_TRUE(s.othersLockedOut) << s.file.toStdString();
        EXPECT_TRUE(s.indexMade) << s.file.toStdString();
    }
    ASSERT_GE(messages.count(), 1u);
    EXPECT_EQ(messages.boxes().front().text, "A new order file has been created for March 2024");
    EXPECT_EQ(messages.boxes().front().title, "ORDERS BY MONTH");

    // A chosen table of another name keeps its index beside it, never in
    // the table's own file.
    seen.clear();
    const QString copy = program("E_COMMERCE/Old_orders_copy.dbf");
    MKDBF("ECOM", copy);
    nextText = "GETORDERS";
    dialogs.then(choosePath(copy));
    w.ECOMMERCE();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].file, "Old_orders_copy.dbf");
    EXPECT_EQ(seen[1].index, "Old_orders_copy.cdx");
    EXPECT_TRUE(seen[1].indexMade);
    EXPECT_TRUE(DBSERVER(copy, true).Used());

    // A choice that is no order table ends the command.
    seen.clear();
    nextText = "GETORDERS";
    dialogs.then(choosePath(program("SETUP.DBF")));
    w.ECOMMERCE();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(messages.last().text, "No valid order file chosen.");
    EXPECT_EQ(messages.last().title, "SORRY");

    // A month's table held elsewhere opens no window.
    seen.clear();
    DBSERVER holder(march, false);
    ASSERT_TRUE(holder.Used());
    w.ECOMMERCE();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(messages.last().title, "FILE BUSY");
}

} // namespace
