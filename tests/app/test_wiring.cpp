// The program as main() wires it, every command of every window run as a
// user runs it: each menu command, toolbar button and key of the main
// window, of the register (its menu, its pads and More Options) and of every
// back-office window, on a station where each command has something to act
// on. Every question is declined, every dialog a command opens is cancelled
// and every window it opens is closed again. No command may answer that its
// window is not available, and none may bring the program down. Commands
// that leave the program reach their hand-off (the browser, the mail
// program, the spreadsheet program) without starting anything. The dialogs
// that only open on a sale, an item or a setting the station lacks are
// opened as a user opens them, so that every help button of every dialog is
// clicked: each asks for its own topic and lands on a section of the help
// about its window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include "accounting/qbpobill.h"
#include "app/wiring.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "controls/helpviewer.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/sale/pos.h"
#include "reports/rpreport.h"
#include "shell/shellwindow.h"
#include "support/appended_record.h"
#include "support/help_sections.h"
#include "support/manual_clock.h"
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

// Where the help each button opened stands ("page.html#section"), by the
// name of the window or page it stands on and its own: "CLIENTFLAGS.HB_FLAGS".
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

// A help button's control is named by its routine ("HB_FLAGS"), or a few
// resources give it the "OCC" prefix of the other controls
// ("OCCHB_PAYMENTOPTIONS"): either way the button is known by its routine.
QString helpRoutineOf(const QString &control)
{
    return control.startsWith(QLatin1String("OCCHB_")) ? control.mid(3) : control;
}

// Clicks a help button and notes the topic of the help window it opened.
void clickHelp(QPushButton *button)
{
    qDeleteAll(helpViewers());
    button->click();
    QCoreApplication::processEvents();
    // Named by the window or page it stands on: the nearest of its holders
    // with a name, or the window's class.
    const QWidget *host = button->parentWidget();
    while (host->objectName().isEmpty() && !host->isWindow() && host->parentWidget())
        host = host->parentWidget();
    const QString hostName = host->objectName().isEmpty()
                                 ? QString::fromLatin1(host->metaObject()->className())
                                 : host->objectName();
    const QList<controls::HelpViewer *> viewers = helpViewers();
    const QString key = hostName + QLatin1Char('.') + helpRoutineOf(button->objectName());
    EXPECT_EQ(viewers.size(), 1) << key.toStdString() << " opened no help window";
    if (viewers.size() == 1) {
        helpAsked()[key] = testsupport::helpPlace(*viewers.first());
    }
    qDeleteAll(viewers);
}

bool isHelpButton(const QObject *control)
{
    return qobject_cast<const QPushButton *>(control) &&
           helpRoutineOf(control->objectName()).startsWith(QLatin1String("HB_"));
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
        if (!explored_.count(name) && !through.count(name)) {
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
    // Dialogs whose commands run besides the explored ones, for one run.
    std::set<QString> through;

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

// Every help button of every dialog resource, by the window or page it
// stands on, with the topic that window's help routine names.
const std::map<QString, QString> kHelpTopics = {
    {"ADDONTAB.HB_ADDONTAB", "Setup Hardware"},
    {"BODIALOG.HB_BACKORDERS", "POS Back Orders"},
    {"BOORDERTAB.HB_BODETAIL", "POS Customer Orders Detail"},
    {"Backup.HB_ACTION", "Backups"},
    {"Backup.HB_FILES", "File Selection"},
    {"CATKEYWIN.HB_FASTKEYSETUP", "POS FastKeys"},
    {"CLIENTFLAGS.HB_FLAGS", "Flagging Records"},
    {"CLIENTFLAGS.HB_SEARCH", "Flag By Search"},
    {"CLIENTINVOICES.HB_QBPAYMENT", "QuickBooks Invoices"},
    {"CLIENTNOTES.HB_CLIENTNOTES", "POS Client History"},
    {"CLIENTPICKLIST.HB_CLIENTPICKLIST", "Client Find"},
    {"CLIENTTAB.HB_CLIENTTAB", "Adding New Clients"},
    {"CUSTOMERLISTWINDOW.HB_QBUPDATE", "QuickBooks Update"},
    {"DEFAULTSTAB.HB_DEFAULTSTAB", "Setup Point Of Sale"},
    {"DETAILTAB.HB_INVOICETAB", "Invoice Detail"},
    {"FOTOWIN.HB_VIEWFOTO", "View Photographs"},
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
    {"MATRIXPIK.HB_MATRIXPIK", "POS Matrix Picklist"},
    {"MATRIXTAB.HB_MATRIX", "Inventory Matrix"},
    {"MORESALETOTALS.HB_MOREBUTTON", "POS Sale Totals Advanced Options"},
    {"NEWITEMENTRY.HB_NEWITEM", "Inventory New Item"},
    {"NEWITEMENTRY.HB_PRICEBREAK", "Inventory Price Breaks"},
    {"NEWITEMENTRY.HB_PRICELEVELS", "Inventory Price Levels"},
    {"NOTESTAB.HB_INVENTORYPHOTOS", "Inventory Photos"},
    {"NOTESTAB.HB_NOTESTAB", "Inventory Notes"},
    {"ONEBCLABEL.HB_ONEBCLABEL", "Print A Barcode"},
    {"OPTIONSTAB.HB_OPTIONSTAB", "Client Options Tab"},
    {"ORDERINGTAB.HB_ORDERTAB", "Inventory Ordering Setup"},
    {"PAYINWIN.HB_CASHPAYIN", "POS Cash Pay In"},
    {"PAYOUTWIN.HB_CASHPAYOUT", "POS Cash Pay Out"},
    {"PAYTAB.HB_PAYTAB", "Invoice Payment"},
    {"PCADJUST.HB_PRICEADJUSTMENTS", "Inventory Price Adjustments"},
    {"POCREATE.HB_POCREATE", "Purchase Orders Create"},
    {"POFLAGS.HB_POFLAGS", "Flag By Search"},
    {"POHEADER.HB_POHEADER", "Purchase Orders Header"},
    {"POMATRIXTAB.HB_POMATRIXTAB", "Purchase Orders Matrix Tab"},
    {"POORDERTAB.HB_POITEMTAB", "Purchase Orders Detail Tab"},
    {"POS.HB_POS", "POS Basic Commands"},
    {"POSCLIENTMENU.HB_POSCLIENTMENU", "POS Client Menu"},
    {"POSCLIENTNEW.HB_NEWCLIENT", "POS New Client"},
    {"POSCREDITMENU.HB_POSCREDITMENU", "POS Customer Credits"},
    {"POSDRAWERMENU.HB_POSDRAWERMENU", "POS Drawer Menu"},
    {"POSETUP.HB_POPRINT", "Purchase Orders Print"},
    {"POSHIPMENT.HB_POSHIPMENT", "Purchase Orders Receive"},
    {"POSHOURSMENU.HB_HOURS", "POS Staff Hours Menu"},
    {"POSMOREMENU.HB_MOREOPTIONS", "POS More Options Menu"},
    {"POSPAYMENT.HB_POSINVOICEPAYMENT", "Invoice Payment"},
    {"POSPRINTEROUTPUT.HB_POSPRINTEROUTPUT", "POS Print Options"},
    {"POSPRODUCTNOTES.HB_NOTES", "Inventory Notes"},
    {"POSSALESRECALL.HB_SALESRECALL", "POS Sale Recall"},
    {"POSSHIPTO.HB_SHIPTO", "POS Ship To"},
    {"POSTAXES.HB_POSTAXES", "POS Sales Taxes"},
    {"POSTOTAL.HB_SALETOTALS", "POS Sale Totals"},
    {"POS_CURRENCY.HB_EXCHANGERATES", "Exchange Rates"},
    {"POS_FASTKEYS.HB_FASTKEYS", "POS FastKeys"},
    {"POS_INVOICEWIN.HB_POSINVOICES", "POS Client Invoices"},
    {"POS_MOP.HB_PAYMENTOPTIONS", "POS Payment Options"},
    {"POS_NSI.HB_NSI", "POS Unknown Item"},
    {"PRICINGTAB.HB_BONUSPRICING", "Inventory Bonus Pricing"},
    {"PRICINGTAB.HB_PRICEBREAK", "Inventory Price Breaks"},
    {"PRICINGTAB.HB_PRICELEVELS", "Inventory Price Levels"},
    {"PRICINGTAB.HB_PRICETAB", "Inventory Pricing"},
    {"PRICINGTAB.HB_SALEPRICE", "Inventory Sale Pricing"},
    {"QB_PO_BILL.HB_QB_PAY_SUPPLIER", "QuickBooks PO Bills"},
    {"RECURRENTWIN.HB_RECURRENTWIN", "Client Recurring Charges"},
    {"RMAWIN.HB_RMA", "Returned Merchandise Authorization"},
    {"SALESTAB.HB_COMMISSIONS", "Inventory Sales Commissions"},
    {"SALESTAB.HB_SALESTAB", "Inventory Sales"},
    {"SERIALPIK.HB_SERIALPIK", "POS Item Serial Numbers"},
    {"SETUPFASTKEY.HB_FASTKEYSETUP", "POS FastKeys"},
    {"SLIPPRINT.HB_SLIPPREVIEW", "POS Sales Slip Preview"},
    {"SPECIALOPTIONSTAB.HB_SPECIALOPTIONDTAB", "Setup Options Tab"},
    {"SPECIALTAB.HB_MESSAGES", "Inventory Item Messages"},
    {"SPECIALTAB.HB_SERIALNUMBERS", "Inventory Serial Numbers"},
    {"SPECIALTAB.HB_TAGALONG", "Inventory Special Features"},
    {"SPLITTENDERWIN.HB_SPLITDIALOG", "POS Split Payment"},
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
    {"_INVLABELOPTIONS.HB_BARCODES", "Printing Barcode Labels"},
    {"_INVLABELOPTIONS.HB_LABELOPTIONS", "Print Price Tags"},
};

// The warnings of windows opened with arguments of a type their class does
// not take (they do not open).
QStringList &wrongArguments()
{
    static QStringList warnings;
    return warnings;
}
QtMessageHandler previousMessages = nullptr;
void noteWrongArguments(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("opened with arguments of another type")))
        wrongArguments() << text;
    if (previousMessages)
        previousMessages(type, context, text);
}

// The help buttons of every dialog resource, named as the help buttons
// clicked are: the window or page built from the resource, in capitals
// without a leading "_", a dot and the button.
std::set<QString> resourceHelpButtons()
{
    // The pages whose resource is named apart from their window.
    const std::map<QString, QString> pageOfResource = {{"EXTRASTAB", "SPECIALTAB"},
                                                       {"OPTIONSPAGE", "SPECIALOPTIONSTAB"}};
    const QRegularExpression helpButton(QStringLiteral("^CONTROL .*\\bname=(?:OCC)?(HB_\\w+)"),
                                        QRegularExpression::MultilineOption);
    std::set<QString> buttons;
    const QDir resources(QStringLiteral(":/dialogs"));
    for (const QString &name : resources.entryList({QStringLiteral("*.dlg")}, QDir::Files)) {
        QFile file(resources.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QString window = name.chopped(4).toUpper();
        if (window.startsWith(QLatin1Char('_')))
            window.remove(0, 1);
        if (const auto page = pageOfResource.find(window); page != pageOfResource.end())
            window = page->second;
        for (const QRegularExpressionMatch &match :
             helpButton.globalMatch(QString::fromUtf8(file.readAll())))
            buttons.insert(window + QLatin1Char('.') + match.captured(1));
    }
    return buttons;
}

QString asResourceButton(QString clicked)
{
    clicked = clicked.toUpper();
    if (clicked.startsWith(QLatin1Char('_')))
        clicked.remove(0, 1);
    return clicked;
}

// The register's sale gets a line of the item sold in every run.
void putALineOnTheSale(QWidget *window)
{
    auto *pos = qobject_cast<POS *>(window);
    ASSERT_NE(pos, nullptr);
    if (pos->LINEITEMS().trimmed().isEmpty()) {
        pos->PLUNUM(QStringLiteral("1"));
        pos->POSGETPLUOKBUTTON();
    }
    ASSERT_FALSE(pos->LINEITEMS().trimmed().isEmpty());
}

// The client, with an address and an account, on the register's sale.
void putTheClientOnTheSale(QWidget *window)
{
    auto *pos = qobject_cast<POS *>(window);
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(pos->OCLIENT->GoTop());
    pos->DISPCLIENT();
    ASSERT_GT(pos->MLECLIENT().trimmed().size(), 15);
}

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
        EXPECT_TRUE(appendRecord(tablePath(StoreTable::Clients), {{"FNAME", "ANNA"},
                                                                  {"LNAME", "SMITH"},
                                                                  {"CUSTNO", "POS1001"},
                                                                  {"EMAIL", "anna@example.com"},
                                                                  {"WEBSITE", "www.example.com"}}));
        EXPECT_TRUE(appendRecord(tablePath(StoreTable::BackOrders), {{"PLU", "1"}}));
    }

    // Closes what a command left open besides `keep` (and the main window)
    // and gives pending events their turn.
    void tidy(QWidget *keep)
    {
        QCoreApplication::processEvents();
        if (shell) {
            for (QMdiSubWindow *frame : shell->findChild<QMdiArea *>()->subWindowList())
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

    // Closes the register (voiding its sale) when it is open.
    void closeRegister()
    {
        if (QWidget *pos = shownWindow(QStringLiteral("POS"))) {
            messages.accepted.insert(QStringLiteral("INCOMPLETE SALE"));
            runCommandNamed(pos, QStringLiteral("POSCLOSE"));
            messages.accepted.erase(QStringLiteral("INCOMPLETE SALE"));
        }
        tidy(nullptr);
        EXPECT_EQ(shownWindow(QStringLiteral("POS")), nullptr);
    }

    // A dialog that opens only on a sale, an item or a setting the runs
    // above do not give: the window it opens from, made ready for it, and
    // the path to it, whose first command runs on the window and each
    // further one in a dialog of `through` on the way. Questions of the
    // titles in `accept` are answered Yes.
    struct Reach {
        const char *dialog;
        std::function<QWidget *()> open;
        std::function<void(QWidget *)> ready;
        QStringList path = {};
        std::set<QString> through = {};
        std::set<QString> accept = {};
    };
    void reach(const Reach &r)
    {
        SCOPED_TRACE(std::string("reaching ") + r.dialog);
        QPointer<QWidget> window = r.open();
        ASSERT_FALSE(window.isNull()) << "its window did not open";
        for (const QString &title : r.accept)
            messages.accepted.insert(title);
        dialogs.through = r.through;
        const qsizetype shownBefore = dialogs.shown.size();
        if (r.ready)
            r.ready(window);
        if (!r.path.isEmpty() && window) {
            dialogs.start(r.path);
            runCommandNamed(window, r.path.first());
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(dialogs.plan.empty()) << "a dialog on the way did not open";
        EXPECT_TRUE(dialogs.shown.mid(shownBefore).contains(QString::fromLatin1(r.dialog)))
            << "it did not open";
        dialogs.plan.clear();
        dialogs.through.clear();
        dialogs.found.clear();
        for (const QString &title : r.accept)
            messages.accepted.erase(title);
        closeRegister();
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
    wrongArguments().clear();
    previousMessages = qInstallMessageHandler(noteWrongArguments);
    STANDARDSHELLWINDOW w;
    shell = &w;
    w.show();
    const auto none = [](QWidget *) {};

    // The main window's own commands, with the windows that run modally
    // (web orders, FTP, web-store upload, backup); Exit runs last, apart.
    runEveryCommand([&]() -> QWidget * { return &w; }, none, {"FILEEXIT"}, "main window");

    // The register, on a sale with a line; its pads, More Options and the
    // return authorisation window it opens modally.
    const auto openRegister = [&] { return openFromShell(4166, QStringLiteral("POS")); };
    runEveryCommand(openRegister, putALineOnTheSale, {}, "register");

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
    closeRegister();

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

    // What the dialogs the runs did not reach need: a client with an
    // address and an account, an invoice on that account, a matrix item, a
    // serialized item, an item out of stock, a photo of the first item.
    {
        DBSERVER clients(tablePath(StoreTable::Clients), true, false);
        ASSERT_TRUE(clients.GoTop() && clients.RLock());
        clients.FieldPut(QStringLiteral("ADDR1"), QStringLiteral("1 ELM ST"));
        clients.FieldPut(QStringLiteral("CITY"), QStringLiteral("SPRINGFIELD"));
        clients.FieldPut(QStringLiteral("ACCTNO"), QStringLiteral("AS1"));
        clients.Commit();
        clients.Unlock();
        DBSERVER invoices(tablePath(StoreTable::Invoices), true, false);
        ASSERT_TRUE(invoices.Append());
        invoices.FieldPut(QStringLiteral("ACCTNO"), QStringLiteral("AS1"));
        invoices.FieldPut(QStringLiteral("DOCTYPE"), 1);
        invoices.FieldPut(QStringLiteral("INV_NO"), 1001);
        invoices.FieldPut(QStringLiteral("TOTAL"), 20.0);
        invoices.FieldPut(QStringLiteral("BALANCE"), 20.0);
        invoices.FieldPut(QStringLiteral("FNAME"), QStringLiteral("ANNA"));
        invoices.FieldPut(QStringLiteral("LNAME"), QStringLiteral("SMITH"));
        invoices.FieldPut(QStringLiteral("INV_DATE"), QDate(2026, 3, 1));
        invoices.Commit();
        invoices.Unlock();
    }
    {
        QFile taxList(ProgramFolder + QStringLiteral("taxlist.cfg"));
        ASSERT_TRUE(taxList.open(QIODevice::WriteOnly));
        taxList.write("|ONTARIO,GST,5,PST,8");
    }
    const QString photo = station.program(QStringLiteral("item.png"));
    {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(photo));
        INVENTORYSERVER inventory(ActiveInventoryFile, false);
        ASSERT_TRUE(inventory.GoTop() && inventory.RLock());
        inventory.FieldPut(QStringLiteral("PICPATH"), photo);
        inventory.Commit();
        inventory.Unlock();
        const struct {
            const char *code, *description, *type;
            double onHand;
            const char *memo, *memoField;
        } items[] = {
            {"2", "TEST MATRIX", "MATRIX", 5, "SIZE,COLOUR,STYLE,|RED,M,,5", "MATRIX"},
            {"3", "TEST SERIAL", "SERIALIZED", 1, "|SN1,IN STOCK,01/02/2026", "SERNO"},
            {"4", "TEST SHORT", "STANDARD", 0, "", "NOTES"},
        };
        for (const auto &item : items) {
            ASSERT_TRUE(inventory.Append());
            inventory.PROD(QString::fromLatin1(item.description));
            inventory.PLU(QString::fromLatin1(item.code));
            inventory.UNITPRICE1(4);
            inventory.ONHAND(item.onHand);
            inventory.ITEMTYPE(QString::fromLatin1(item.type));
            inventory.FieldPut(QString::fromLatin1(item.memoField), QString::fromLatin1(item.memo));
            inventory.Commit();
            inventory.Unlock();
        }
    }
    // The item's code typed, the item detail off.
    const auto ringUp = [](const char *code) {
        return [code](QWidget *window) {
            auto *pos = qobject_cast<POS *>(window);
            if (!SkipItemDetail)
                pos->POSGETPLUDETAILBUTTON();
            pos->PLUNUM(QString::fromLatin1(code));
        };
    };
    const auto withTheClient = [](QWidget *window) {
        putALineOnTheSale(window);
        putTheClientOnTheSale(window);
    };
    const auto openInventory = [&] { return openFromShell(4162, QStringLiteral("INVWIN")); };
    const auto openOrders = [&] { return openFromShell(4171, QStringLiteral("POWIN")); };
    const Reach dialogsApart[] = {
        // The payment window's more options and split payment; the receipt
        // preview of its Print Preview.
        {"MORESALETOTALS",
         openRegister,
         putALineOnTheSale,
         {"POSSALETOTAL", "TOTALSMOREBUTTON"},
         {"POSTOTAL"}},
        {"SPLITTENDERWIN",
         openRegister,
         putALineOnTheSale,
         {"POSSALETOTAL", "SPLITBUTTON"},
         {"POSTOTAL"}},
        {"SLIPPRINT",
         openRegister,
         putALineOnTheSale,
         {"POSSALETOTAL", "TOTALSMOREBUTTON", "PREVIEWBUTTON"},
         {"POSTOTAL", "MORESALETOTALS"}},
        // The taxes of a sale not begun; the recall, which first suspends the
        // sale on the screen.
        {"POSTAXES", openRegister, nullptr, {"POPMENU", "MOREOPTIONS", "TAXES"}},
        {"POSSALESRECALL",
         openRegister,
         putALineOnTheSale,
         {"POPMENU", "RECALLSALE"},
         {},
         {"OPTION"}},
        // The pickers of a matrix item and a serialized item, the customer
        // order of an item out of stock (after its item detail), the product
        // notes of the item detail.
        {"MATRIXPIK", openRegister, ringUp("2"), {"POSGETPLUOKBUTTON"}},
        {"SERIALPIK", openRegister, ringUp("3"), {"POSGETPLUOKBUTTON"}},
        {"BODIALOG",
         openRegister,
         ringUp("4"),
         {"POSGETPLUOKBUTTON", "POSDETAILOKBUTTON"},
         {"POSITEMDETAIL"}},
        {"POSPRODUCTNOTES",
         openRegister,
         [](QWidget *window) {
             auto *pos = qobject_cast<POS *>(window);
             if (SkipItemDetail)
                 pos->POSGETPLUDETAILBUTTON();
             pos->PLUNUM(QStringLiteral("1"));
         },
         {"POSGETPLUOKBUTTON", "POSDETAILINFOBUTON"},
         {"POSITEMDETAIL"}},
        // The photo of the item the register's pick list stands on.
        {"FOTOWIN", openRegister, nullptr, {"POSADD", "PRODFOTO"}, {"INVENTORYPICKLIST"}},
        // The FastKey programming window.
        {"SETUPFASTKEY", openRegister, nullptr, {"FASTKEYBUTTON", "SETUPBUTTON"}, {"POS_FASTKEYS"}},
        // The client pad's commands for the client on the sale, and the
        // windows of the client's documents and record.
        {"POSSHIPTO", openRegister, withTheClient, {"CLIENTBUTTON", "SHIPTO"}},
        {"CLIENTNOTES", openRegister, withTheClient, {"CLIENTBUTTON", "HISTORY"}},
        {"POS_INVOICEWIN", openRegister, withTheClient, {"CLIENTBUTTON", "INVOICES"}},
        {"POSPAYMENT",
         openRegister,
         withTheClient,
         {"CLIENTBUTTON", "INVOICES", "PAYMENTBUTTON"},
         {"POS_INVOICEWIN"}},
        {"CLIENTINVOICES", openRegister, withTheClient, {"CLIENTBUTTON", "QBINV"}},
        {"RECURRENTWIN",
         openRegister,
         withTheClient,
         {"CLIENTBUTTON", "EDITCLIENT", "RECURRENT"},
         {"POSCLIENTNEW"}},
        // The inventory's label print, after its reminder about flags.
        {"_INVLABELOPTIONS", openInventory, nullptr, {"PRICETAGS"}, {}, {"REMINDER"}},
        // Opened through the window registry as their commands open them:
        // the time clock (whose staff-ID prompt asks for a typed ID), the
        // category keys (from a programmed category key) and the supplier
        // bill (from an order received from a QuickBooks vendor).
        {"POSHOURSMENU", openRegister,
         [this](QWidget *window) {
             // A pad whose commands are run: its help button is pressed as
             // its command.
             dialogs.start({QStringLiteral("STAFFHOURS"), QStringLiteral("HB_HOURS")});
             controls::openWindow(QStringLiteral("POSHOURSMENU"), window,
                                  TableWindowArgs{qobject_cast<POS *>(window)->OUSERS});
         }},
        {"CATKEYWIN", openRegister,
         [](QWidget *window) {
             CategoryKeyNumber = 1;
             controls::openWindow(QStringLiteral("CATKEYWIN"), window);
         }},
        {"QB_PO_BILL", openOrders,
         [](QWidget *window) {
             controls::openWindow(QStringLiteral("QB_PO_BILL"), window,
                                  SupplierBillArgs{{"ACME", "1", "10.00"}, {"ACME"}});
         }},
    };
    for (const Reach &r : dialogsApart)
        reach(r);

    // Every help button of every dialog was clicked and opened the help where
    // the topic of its window's help routine opens it: a section about its
    // window.
    std::set<QString> clicked;
    for (const auto &[button, topic] : helpAsked())
        clicked.insert(asResourceButton(button));
    for (const QString &button : resourceHelpButtons())
        EXPECT_TRUE(clicked.count(button)) << button.toStdString() << " was not clicked";
    for (const auto &[button, topic] : kHelpTopics) {
        const auto asked = helpAsked().find(button);
        EXPECT_TRUE(asked != helpAsked().end()) << button.toStdString() << " was not reached";
        if (asked != helpAsked().end()) {
            controls::HelpViewer topicHelp;
            topicHelp.showTopic(topic);
            EXPECT_EQ(asked->second, testsupport::helpPlace(topicHelp))
                << button.toStdString() << " (" << topic.toStdString() << ")";
            EXPECT_EQ(testsupport::helpSectionFault(topicHelp, topic).toStdString(), "")
                << button.toStdString() << " (" << topic.toStdString() << ")";
        }
    }
    for (const auto &[button, place] : helpAsked())
        EXPECT_TRUE(kHelpTopics.count(button))
            << button.toStdString() << " opens " << place.toStdString();
    // Every window opened with the arguments its class takes.
    EXPECT_EQ(wrongArguments().join(QLatin1Char('\n')).toStdString(), "");
    qInstallMessageHandler(previousMessages);

    // Exit leaves the program.
    runCommandNamed(&w, QStringLiteral("FILEEXIT"));
    EXPECT_TRUE(w.isShutDown());
}

} // namespace
