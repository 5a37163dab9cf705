// The program as main() wires it, every command of every window run as a
// user runs it: each menu command, toolbar button and key of the main
// window, of the register (its menu, its pads and More Options) and of every
// back-office window, on a station where each command has something to act
// on. Every question is declined, every dialog a command opens is cancelled
// and every window it opens is closed again. No command may answer that its
// window is not available, and none may bring the program down. Commands
// that leave the program reach their hand-off (the browser, the mail
// program, the spreadsheet program) without starting anything.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include "app/wiring.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/rawprint.h"
#include "controls/helpviewer.h"
#include "controls/windows.h"
#include "register/sale/pos.h"
#include "reports/rpreport.h"
#include "shell/shellwindow.h"
#include "support/recorded_addresses.h"
#include "support/recorded_mail.h"
#include "support/recorded_raw_jobs.h"
#include "support/scoped_env.h"
#include "support/temp_files.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"

namespace
{

// Every box is noted. Every question is declined, but for the questions
// whose titles the test lets through, which are answered OK or Yes.
class DecliningMessages : public MessageService
{
  public:
    DecliningMessages() : previous_(installService<MessageService>(this)) {}
    ~DecliningMessages() override { installService<MessageService>(previous_); }
    MessageReply show(const MessageRequest &request) override
    {
        boxes.push_back(request);
        if (accepted.count(request.title)) {
            if (request.buttons == MessageButtons::YesNo ||
                request.buttons == MessageButtons::YesNoCancel)
                return MessageReply::Yes;
            return MessageReply::Ok;
        }
        return closingReply(request.buttons);
    }
    std::vector<MessageRequest> boxes;
    std::set<QString> accepted;

  private:
    MessageService *previous_;
};

// The name a command goes by: its operation, else its caption.
QString commandName(const QObject *control)
{
    if (!control->objectName().isEmpty())
        return control->objectName();
    if (auto *action = qobject_cast<const QAction *>(control))
        return action->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    return {};
}

// The commands of a window: its menu commands and toolbar buttons (actions,
// which carry the keys) and its push buttons. Submenus, separators and the
// toolbar's own buttons for actions already listed are not commands.
QList<QObject *> commandsOf(QWidget *window)
{
    QList<QObject *> commands;
    QSet<QString> names;
    auto add = [&](QObject *control) {
        const QString name = commandName(control);
        if (name.isEmpty() || names.contains(name))
            return;
        names.insert(name);
        commands << control;
    };
    for (QAction *action : window->findChildren<QAction *>()) {
        if (action->isSeparator() || action->menu() || action->text().isEmpty())
            continue;
        add(action);
    }
    // The window's own buttons, not those of a window inside it.
    const auto ownButton = [window](const QWidget *button) {
        for (const QWidget *w = button->parentWidget(); w && w != window; w = w->parentWidget())
            if (w->isWindow())
                return false;
        return true;
    };
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (ownButton(button))
            add(button);
    return commands;
}

// The topic each help button asked for, by the name of the window or page
// it stands on and its own: "CLIENTFLAGS.HB_FLAGS" -> "Flagging Records".
std::map<QString, QString> &helpAsked()
{
    static std::map<QString, QString> asked;
    return asked;
}

QList<controls::HelpViewer *> helpViewers()
{
    QList<controls::HelpViewer *> viewers;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *viewer = qobject_cast<controls::HelpViewer *>(w))
            viewers << viewer;
    return viewers;
}

// Clicks a help button and notes the topic of the help window it opened.
void clickHelp(QPushButton *button)
{
    qDeleteAll(helpViewers());
    button->click();
    QCoreApplication::processEvents();
    const QWidget *host = button->parentWidget();
    const QString hostName = host->objectName().isEmpty()
                                 ? QString::fromLatin1(host->metaObject()->className())
                                 : host->objectName();
    const QList<controls::HelpViewer *> viewers = helpViewers();
    const QString key = hostName + QLatin1Char('.') + button->objectName();
    EXPECT_EQ(viewers.size(), 1) << key.toStdString() << " opened no help window";
    if (viewers.size() == 1)
        helpAsked()[key] = viewers.first()->currentTopic();
    qDeleteAll(viewers);
}

bool isHelpButton(const QObject *control)
{
    return qobject_cast<const QPushButton *>(control) &&
           control->objectName().startsWith(QLatin1String("HB_"));
}

// Runs one command of a window as a user does: the action triggered, the
// button clicked. False when it is disabled (nothing runs).
bool runCommandNamed(QWidget *window, const QString &name)
{
    for (QObject *control : commandsOf(window)) {
        if (commandName(control) != name)
            continue;
        if (auto *action = qobject_cast<QAction *>(control)) {
            if (!action->isEnabled())
                return false;
            action->trigger();
            return true;
        }
        auto *button = qobject_cast<QAbstractButton *>(control);
        if (!button->isEnabled())
            return false;
        if (isHelpButton(button))
            clickHelp(qobject_cast<QPushButton *>(button));
        else
            button->click();
        return true;
    }
    ADD_FAILURE() << "no command " << name.toStdString();
    return false;
}

// Runs the dialogs the commands open. Every dialog is noted and cancelled,
// except the pads and modal windows whose own commands are run: each of
// their commands is one run of the path that opened them, the commands to
// press in them queued in `plan`. The commands a pad or window offered are
// noted under the path that reached it, the first time a window of its
// class opened.
class CommandRunner : public ModalRunner
{
  public:
    explicit CommandRunner(std::set<QString> explored)
        : explored_(std::move(explored)), previous_(installService<ModalRunner>(this))
    {
    }
    ~CommandRunner() override { installService<ModalRunner>(previous_); }

    int run(QDialog *dialog) override
    {
        const QString name = dialog->objectName().isEmpty()
                                 ? QString::fromLatin1(dialog->metaObject()->className())
                                 : dialog->objectName();
        shown << name;
        if (!explored_.count(name)) {
            // The help buttons of a dialog that is only looked into.
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (isHelpButton(button) && button->isEnabled())
                    clickHelp(button);
            return QDialog::Rejected;
        }
        if (!expanded_.count(name)) {
            expanded_.insert(name);
            QStringList commands;
            for (QObject *control : commandsOf(dialog))
                commands << commandName(control);
            found[path_] = commands;
        }
        if (plan.empty())
            return QDialog::Rejected;
        const QString next = plan.front();
        plan.pop_front();
        path_ << next;
        SCOPED_TRACE(name.toStdString() + " > " + next.toStdString());
        runCommandNamed(dialog, next);
        QCoreApplication::processEvents();
        return dialog->result();
    }
    // Starts a new run of the path `path` (its first command is run by the
    // caller on the root window).
    void start(const QStringList &path)
    {
        path_ = path.mid(0, 1);
        plan.assign(path.begin() + std::min<qsizetype>(1, path.size()), path.end());
    }

    QStringList shown;
    std::deque<QString> plan;
    std::map<QStringList, QStringList> found;

  private:
    std::set<QString> explored_;
    std::set<QString> expanded_;
    QStringList path_;
    ModalRunner *previous_;
};

// The dialogs whose own commands are run: the register's pads and the
// windows that run modally.
const std::set<QString> kExplored = {
    "POSPOPMENU",   "POSMOREMENU", "POSDRAWERMENU", "POSCREDITMENU", "POSCLIENTMENU",
    "POSHOURSMENU", "E_COMMERCE",  "FTPWIN",        "RMAWIN",        "WEBSTOREFTP",
};

// Every help button the run reaches, by the window or page it stands on,
// with the topic it asks for.
const std::map<QString, QString> kHelpTopics = {
    {"ADDONTAB.HB_ADDONTAB", "Setup Hardware"},
    {"BOORDERTAB.HB_BODETAIL", "POS Customer Orders Detail"},
    {"Backup.HB_ACTION", "Backups"},
    {"Backup.HB_FILES", "File Selection"},
    {"CLIENTFLAGS.HB_FLAGS", "Flagging Records"},
    {"CLIENTFLAGS.HB_SEARCH", "Flag By Search"},
    {"CLIENTPICKLIST.HB_CLIENTPICKLIST", "Client Find"},
    {"CLIENTTAB.HB_CLIENTTAB", "Adding New Clients"},
    {"CUSTOMERLISTWINDOW.HB_QBUPDATE", "QuickBooks Update"},
    {"DEFAULTSTAB.HB_DEFAULTSTAB", "Setup Point Of Sale"},
    {"DETAILTAB.HB_INVOICETAB", "Invoice Detail"},
    {"FTPSETTINGS.HB_INTERNETSETUP", "Web Store Setup"},
    {"FTPWIN.HB_INTERNETFILES", "FTP File Transfers"},
    {"FTPWIN.HB_INTERNETSETUP", "Setup ISP Server"},
    {"GETSERIALNO.HB_SERIALNO", "Inventory Serial Number Edit"},
    {"GETSUPPLIER.HB_SUPPLIERS", "Inventory Supplier List"},
    {"GIFTCERTWIN.HB_GIFTCERT", "POS Gift Certificate Tendered"},
    {"HARDWARETAB.HB_HARDWARETAB", "Setup Slip Printer"},
    {"HISTORYTAB.HB_HISTORYTAB", "Client History Tab"},
    {"INVENTORYCATS.HB_INVCATS", "Inventory Departments And Categories"},
    {"INVENTORYDEPT.HB_INVDEPTS", "Inventory Departments And Categories"},
    {"INVENTORYFIND.HB_FINDINVENTORY", "Inventory Find"},
    {"INVENTORYFLAGS.HB_SEARCH", "Flag By Search"},
    {"INVENTORYPICKLIST.HB_INVENTORYPICKLIST", "Inventory Pick List"},
    {"INVOICEFINDDIALOG.HB_INVOICEFIND", "Invoice Find"},
    {"INVOICEHEADERWIN.HB_INVOICEHEADER", "Invoice Header"},
    {"KITTAB.HB_KITTAB", "Inventory Kits"},
    {"MANUALADJUST.HB_MANUALADJUST", "Inventory Adjustments"},
    {"MANUALSHIPMENT.HB_MANUALSHIPMENT", "Inventory Manual Receive"},
    {"MANUALTRANSFER.HB_MANUALTRANSFERS", "Inventory Transfer"},
    {"MATRIXTAB.HB_MATRIX", "Inventory Matrix"},
    {"NEWITEMENTRY.HB_NEWITEM", "Inventory New Item"},
    {"NEWITEMENTRY.HB_PRICEBREAK", "Inventory Price Breaks"},
    {"NEWITEMENTRY.HB_PRICELEVELS", "Inventory Price Levels"},
    {"NOTESTAB.HB_INVENTORYPHOTOS", "Inventory Photos"},
    {"NOTESTAB.HB_NOTESTAB", "Inventory Notes"},
    {"ONEBCLABEL.HB_ONEBCLABEL", "ONEBCLABEL"},
    {"OPTIONSTAB.HB_OPTIONSTAB", "Client Options Tab"},
    {"ORDERINGTAB.HB_ORDERTAB", "Inventory Ordering Setup"},
    {"PAYINWIN.HB_CASHPAYIN", "POS Cash Pay In"},
    {"PAYOUTWIN.HB_CASHPAYOUT", "POS Cash Pay Out"},
    {"PAYTAB.HB_PAYTAB", "Invoice Payment"},
    {"PCADJUST.HB_PRICEADJUSTMENTS", "Inventory Price Adjustments"},
    {"POCREATE.HB_POCREATE", "POCREATE"},
    {"POFLAGS.HB_POFLAGS", "POFLAGS"},
    {"POHEADER.HB_POHEADER", "POHEADER"},
    {"POMATRIXTAB.HB_POMATRIXTAB", "POMATRIXTAB"},
    {"POORDERTAB.HB_POITEMTAB", "POITEMTAB"},
    {"POS.HB_POS", "POS Basic Commands"},
    {"POSCLIENTMENU.HB_POSCLIENTMENU", "POS Client Menu"},
    {"POSCLIENTNEW.HB_NEWCLIENT", "POS New Client"},
    {"POSCREDITMENU.HB_POSCREDITMENU", "POS Customer Credits"},
    {"POSDRAWERMENU.HB_POSDRAWERMENU", "POS Drawer Menu"},
    {"POSETUP.HB_POPRINT", "POPRINT"},
    {"POSHIPMENT.HB_POSHIPMENT", "POSHIPMENT"},
    {"POSMOREMENU.HB_MOREOPTIONS", "POS More Options Menu"},
    {"POSPRINTEROUTPUT.HB_POSPRINTEROUTPUT", "POS Print Options"},
    {"POSTOTAL.HB_SALETOTALS", "POS Sale Totals"},
    {"POS_CURRENCY.HB_EXCHANGERATES", "Exchange Rates"},
    {"POS_FASTKEYS.HB_FASTKEYS", "POS FastKeys"},
    {"POS_NSI.HB_NSI", "NSI"},
    {"PRICINGTAB.HB_BONUSPRICING", "Inventory Bonus Pricing"},
    {"PRICINGTAB.HB_PRICEBREAK", "Inventory Price Breaks"},
    {"PRICINGTAB.HB_PRICELEVELS", "Inventory Price Levels"},
    {"PRICINGTAB.HB_PRICETAB", "Inventory Pricing"},
    {"PRICINGTAB.HB_SALEPRICE", "Inventory Sale Pricing"},
    {"RMAWIN.HB_RMA", "Returned Merchandise Authorization"},
    {"SALESTAB.HB_COMMISSIONS", "Inventory Sales Commissions"},
    {"SALESTAB.HB_SALESTAB", "Inventory Sales"},
    {"SPECIALOPTIONSTAB.HB_SPECIALOPTIONDTAB", "Setup Options Tab"},
    {"SPECIALTAB.HB_MESSAGES", "Inventory Item Messages"},
    {"SPECIALTAB.HB_SERIALNUMBERS", "Inventory Serial Numbers"},
    {"SPECIALTAB.HB_TAGALONG", "Inventory Special Features"},
    {"STAFFSALESWIN.HB_STAFFSALES", "Staff Hours And Commissions"},
    {"STOCKTAB.HB_ITEMTYPE", "Inventory Item Type"},
    {"STOCKTAB.HB_STOCKBUTTON", "Inventory Setup"},
    {"STORETAB.HB_STORETAB", "Setup Business ID"},
    {"STORETAB.HB_TAXTAB", "Setup Taxes And Charges"},
    {"SUPPLIERTAB.HB_SUPPLIERTAB", "Supplier Detail Tab"},
    {"TAXLIST.HB_TAXLIST", "Setup Tax Table"},
    {"TOOLSDUPLICATE.HB_INVDUPLICATES", "Duplicate Checking"},
    {"USERSTAB.HB_USERSTAB", "Setup Users Tab"},
    {"WEBSTOREFTP.HB_WEB_UPLOAD", "Web Store Inventory Update"},
    {"WKSALES.HB_WEEKLYSALES", "Inventory Sales History"},
};

class ProgramWiring : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { wireProgram(); }
    ProgramWiring()
    {
        // The accounting command opens its window only on a company file
        // that is there.
        const QString companyFile = station.program(QStringLiteral("company.qbw"));
        QFile file(companyFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        station.settings().WRITESTRING("POS", "QuickBooks Path", companyFile);
        station.settings().WRITESTRING("POS", "Printer Output", "2");
        station.settings().WRITESTRING("POS", "POSPrinterPort", "LPT1:");
        messages.accepted.insert(QStringLiteral("QUICKBOOKS REQUIREMENTS"));
        EXPECT_TRUE(installReportForms(ProgramFolder));
        // Something to act on: a flagged item to sell, a client.
        {
            INVENTORYSERVER inventory(ActiveInventoryFile, false);
            EXPECT_TRUE(inventory.Append());
            inventory.PROD(QStringLiteral("TEST ITEM"));
            inventory.PLU(QStringLiteral("1"));
            inventory.UNITPRICE1(2.5);
            inventory.ONHAND(5);
            inventory.PRTFLAG(true);
            inventory.Commit();
            inventory.Unlock();
        }
        {
            DBSERVER clients(tablePath(StoreTable::Clients), true, false);
            EXPECT_TRUE(clients.Append());
            clients.FieldPut(QStringLiteral("FNAME"), QStringLiteral("ANNA"));
            clients.FieldPut(QStringLiteral("LNAME"), QStringLiteral("SMITH"));
            clients.FieldPut(QStringLiteral("CUSTNO"), QStringLiteral("POS1001"));
            clients.FieldPut(QStringLiteral("EMAIL"), QStringLiteral("anna@example.com"));
            clients.FieldPut(QStringLiteral("WEBSITE"), QStringLiteral("www.example.com"));
            clients.Commit();
            clients.Unlock();
        }
        {
            DBSERVER backOrders(tablePath(StoreTable::BackOrders), true, false);
            EXPECT_TRUE(backOrders.Append());
            backOrders.FieldPut(QStringLiteral("PLU"), QStringLiteral("1"));
            backOrders.Commit();
            backOrders.Unlock();
        }
    }

    // Closes what a command left open besides `keep` (and the main window)
    // and gives pending events their turn.
    void tidy(QWidget *keep)
    {
        QCoreApplication::processEvents();
        if (shell) {
            for (QMdiSubWindow *frame : shell->clientArea()->subWindowList())
                if (!keep || frame->widget() != keep)
                    frame->close();
        }
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != shell && top != keep && top->isVisible() && top->window() == top)
                top->close();
        for (int round = 0; round < 2; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // The window of `className` the main window's command `id` opened, or null.
    QWidget *openFromShell(int id, const QString &className)
    {
        QAction *command = shell->command(id);
        EXPECT_NE(command, nullptr) << id;
        if (!command)
            return nullptr;
        command->trigger();
        QCoreApplication::processEvents();
        return shownWindow(className);
    }
    // The window of `className` showing, or null.
    QWidget *shownWindow(const QString &className) const
    {
        // A window of its own, or one in a frame of the main window's area.
        const auto isIt = [&className](const QWidget *w) {
            return (w->objectName() == className ||
                    QLatin1String(w->metaObject()->className()) == className) &&
                   w->isVisible() &&
                   (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget()));
        };
        for (QWidget *w : QApplication::allWidgets())
            if (isIt(w))
                return w;
        return nullptr;
    }

    // Runs every command of the window `open()` gives, and of the pads and
    // modal windows its commands reach, each on a window in the state
    // `ready()` gives it. A command that closes the window has it opened
    // again for the next one. `skip` names the commands run apart.
    void runEveryCommand(const std::function<QWidget *()> &open,
                         const std::function<void(QWidget *)> &ready, const std::set<QString> &skip,
                         const std::string &windowName)
    {
        QPointer<QWidget> window = open();
        ASSERT_FALSE(window.isNull()) << windowName << " did not open";
        std::deque<QStringList> paths;
        for (QObject *control : commandsOf(window))
            if (!skip.count(commandName(control)))
                paths.push_back({commandName(control)});
        ASSERT_FALSE(paths.empty()) << windowName << " has no commands";
        while (!paths.empty()) {
            const QStringList path = paths.front();
            paths.pop_front();
            SCOPED_TRACE(windowName + ": " + path.join(QStringLiteral(" > ")).toStdString());
            if (window.isNull() || !window->isVisible()) {
                tidy(nullptr);
                window = open();
                ASSERT_FALSE(window.isNull()) << "it did not open again";
            }
            ready(window);
            const size_t boxesBefore = messages.boxes.size();
            dialogs.start(path);
            runCommandNamed(window, path.first());
            QCoreApplication::processEvents();
            ++commandsRun;
            for (size_t i = boxesBefore; i < messages.boxes.size(); ++i)
                EXPECT_NE(messages.boxes[i].title, "NOT AVAILABLE")
                    << messages.boxes[i].text.toStdString();
            EXPECT_TRUE(dialogs.plan.empty()) << "a pad it should open did not open";
            ASSERT_FALSE(shell->isShutDown()) << "the program ended";
            // The commands of a pad or modal window it reached, each a run
            // of its own.
            if (auto reached = dialogs.found.find(path); reached != dialogs.found.end()) {
                for (const QString &command : reached->second)
                    paths.push_back(path + QStringList{command});
                dialogs.found.erase(reached);
            }
            tidy(window);
        }
        if (window && window != shell && window->isVisible())
            window->close();
        tidy(nullptr);
    }

    TestStation station{"tolvane_wiring"};
    testsupport::TempFolder noPrograms{"tolvane_wiring_path"};
    // No program on the path: the spreadsheet, reader and desktop opener
    // are looked for and not started.
    ScopedEnv path{"PATH", QString::fromStdString(noPrograms.path())};
    ManualClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0))};
    ScopedService<Clock> useClock{clock};
    DecliningMessages messages;
    CommandRunner dialogs{kExplored};
    RecordedAddresses addresses;
    RecordedMail mail;
    RecordedRawJobs printer;
    ScopedService<RawPrinter> usePrinter{printer};
    QPointer<STANDARDSHELLWINDOW> shell;
    int commandsRun = 0;
};

TEST_F(ProgramWiring, EveryCommandOfEveryWindowRuns)
{
    STANDARDSHELLWINDOW w;
    shell = &w;
    w.show();
    const auto none = [](QWidget *) {};

    // The main window's own commands, with the windows that run modally
    // (web orders, FTP, web-store upload, backup); Exit runs last, apart.
    runEveryCommand([&]() -> QWidget * { return &w; }, none, {"FILEEXIT"}, "main window");

    // The register, on a sale with a line; its pads, More Options and the
    // return authorisation window it opens modally.
    const auto saleWithALine = [](QWidget *window) {
        auto *pos = qobject_cast<POS *>(window);
        ASSERT_NE(pos, nullptr);
        if (pos->LINEITEMS().trimmed().isEmpty()) {
            pos->PLUNUM(QStringLiteral("1"));
            pos->POSGETPLUOKBUTTON();
        }
        ASSERT_FALSE(pos->LINEITEMS().trimmed().isEmpty());
    };
    const auto openRegister = [&] { return openFromShell(4166, QStringLiteral("POS")); };
    runEveryCommand(openRegister, saleWithALine, {}, "register");

    // The back-order window, from the register's customer orders.
    runEveryCommand(
        [&]() -> QWidget * {
            QWidget *pos = shownWindow(QStringLiteral("POS"));
            if (!pos)
                pos = openRegister();
            if (!pos)
                return nullptr;
            runCommandNamed(pos, QStringLiteral("BACK_ORDER_LOG"));
            QCoreApplication::processEvents();
            return shownWindow(QStringLiteral("BACKORDERS"));
        },
        none, {}, "BACKORDERS");
    // The register closes once its sale is voided.
    if (QWidget *pos = shownWindow(QStringLiteral("POS"))) {
        messages.accepted.insert(QStringLiteral("INCOMPLETE SALE"));
        runCommandNamed(pos, QStringLiteral("POSCLOSE"));
        messages.accepted.erase(QStringLiteral("INCOMPLETE SALE"));
    }
    tidy(nullptr);
    EXPECT_EQ(shownWindow(QStringLiteral("POS")), nullptr);

    // The back-office windows.
    const struct {
        int id;
        const char *className;
    } windows[] = {
        {4162, "INVWIN"},     {4167, "CLIENTWIN"},
        {4168, "INVOICEWIN"}, {4170, "SUPPLIERWIN"},
        {4171, "POWIN"},      {4172, "STAFFSALESWIN"},
        {4191, "SETUPWIN"},   {4192, "CUSTOMERLISTWINDOW"},
    };
    for (const auto &win : windows)
        runEveryCommand([&] { return openFromShell(win.id, QString::fromLatin1(win.className)); },
                        none, {}, win.className);
    EXPECT_GT(commandsRun, 400) << "the windows' commands were not all found";

    // The commands that leave the program reached their hand-offs: the
    // support page in the browser, a mail to the maker's mailbox in the
    // mail program, the spreadsheet program looked for (none is on the
    // path, so none started).
    QStringList schemes;
    for (const QUrl &url : addresses.opened())
        schemes << url.scheme();
    EXPECT_TRUE(schemes.contains("https")) << schemes.join(' ').toStdString();
    EXPECT_TRUE(schemes.contains("mailto")) << schemes.join(' ').toStdString();
    bool spreadsheet = false;
    for (const MessageRequest &box : messages.boxes)
        spreadsheet =
            spreadsheet || box.text == QLatin1String("Sorry - could not launch MS-Excel.");
    EXPECT_TRUE(spreadsheet);

    // Every help button reached asked for its own topic.
    for (const auto &[button, topic] : kHelpTopics) {
        const auto asked = helpAsked().find(button);
        EXPECT_TRUE(asked != helpAsked().end()) << button.toStdString() << " was not reached";
        if (asked != helpAsked().end()) {
            EXPECT_EQ(asked->second, topic) << button.toStdString();
        }
    }
    for (const auto &[button, topic] : helpAsked())
        EXPECT_TRUE(kHelpTopics.count(button))
            << button.toStdString() << " asks for " << topic.toStdString();

    // Exit leaves the program.
    runCommandNamed(&w, QStringLiteral("FILEEXIT"));
    EXPECT_TRUE(w.isShutDown());
}

} // namespace
