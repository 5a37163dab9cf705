#include "shell/shellwindow.h"

#include "common/arrayserver.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/qbconnection.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/icons.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "tables/catalogue.h"
#include "tables/damagecheck.h"
#include "tables/dbserver.h"
#include "tables/layouts.h"
#include "tables/rebuild.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace
{

// One command of the menu: its id, where it sits, its operation and key.
struct CommandEntry {
    int id;
    const char *menu; // the popup path, items separated by '|'
    const char *caption;
    const char *operation;
    Qt::Key key;
    bool separatorBefore;
    const char *description; // status-bar text
};

constexpr Qt::Key NoKey = Qt::Key_unknown;

const CommandEntry Commands[] = {
    {4162, "&File|&Inventory...", "&Open\tF3", "OPENINVENTORY", Qt::Key_F3, false, ""},
    {4163, "&File|&Inventory...", "&New", "INVENTORYNEW", NoKey, false, ""},
    {4164, "&File|&Inventory...", "&Select", "INVENTORYCHANGE", NoKey, false, ""},
    {4165, "&File|&Inventory...", "&Delete", "INVENTORYDELETE", NoKey, false, ""},
    {4166, "&File", "&Point Of Sale\tF2", "OPENPOS", Qt::Key_F2, false, ""},
    {4167, "&File", "&Clients\tF4", "OPENCLIENTS", Qt::Key_F4, false, ""},
    {4168, "&File", "In&voices\tF5", "OPENINVOICES", Qt::Key_F5, false, ""},
    {4170, "&File", "&Suppliers\tF6", "OPENSUPPLIERS", Qt::Key_F6, true, ""},
    {4171, "&File", "Purchase &Orders\tF7", "OPENPO", Qt::Key_F7, false, ""},
    {4172, "&File", "Sales Sta&ff\tF8", "OPENSTAFF", Qt::Key_F8, false, ""},
    {4174, "&File", "&Exit\tF12", "FILEEXIT", Qt::Key_F12, true, "End of application"},
    {4176, "&Tools", "&Login\tF9", "LOGIN", Qt::Key_F9, false, ""},
    {4180, "&Tools|&Internet|&E-Commerce", "&Upload Inventory", "EC_SENDINV", NoKey, true, ""},
    {4181, "&Tools|&Internet|&E-Commerce", "&Download Orders", "ECOMMERCE", NoKey, false, ""},
    {4182, "&Tools|&Internet|&E-Commerce", "&Web Store Help", "WEBSTOREHELP", NoKey, false, ""},
    {4184, "&Tools|&Internet", "&Send Your Sales Log", "INTERNETSENDSALES", NoKey, true, ""},
    {4185, "&Tools|&Internet", "&View Remote Sales Logs", "INTERNETVIEWSALES", NoKey, false, ""},
    {4187, "&Tools|&Internet", "Send &Your Stock Levels", "INTERNETSENDLEVELS", NoKey, true, ""},
    {4188, "&Tools|&Internet", "View Remote Stock &Levels", "INTERNETVIEWLEVELS", NoKey, false, ""},
    {4190, "&Tools|&Internet", "&FTP Any File", "INTERNETSETUP", NoKey, true, ""},
    {4191, "&Tools", "&Setup", "OPENSETUP", NoKey, false, ""},
    {4192, "&Tools", "&Accounting", "QBLINKS", NoKey, false, ""},
    {4193, "&Tools", "&Backup / Rebuild\tF10", "BACKUP", Qt::Key_F10, false, ""},
    {4195, "&Help", "&Help\tF1", "HELPINDEX", Qt::Key_F1, false, "Index of help"},
    {4196, "&Help", "&User Guide (PDF)", "ONLINEMANUAL", NoKey, false, ""},
    {4198, "&Help|&Support Options", "&Live Remote Access", "LIVESUPPORT", NoKey, false, ""},
    {4199, "&Help|&Support Options", "&Support Web Page", "WEBSUPPORT", NoKey, false, ""},
    {4200, "&Help|&Support Options", "&Support Email", "SUPPORTMAIL", NoKey, false, ""},
    {4203, "&Help", "&About...", "ABOUTDIALOG", NoKey, false, "About application"},
};

struct ToolButton {
    const char *caption;
    int id;
    const char *tip;
};

const ToolButton ToolButtons[] = {
    {"Close", 4174, "Exit Tolvane"},
    {"POS", 4166, "Point of sales"},
    {"Inventory", 4162, "Manage inventory"},
    {"Clients", 4167, "Open the client file"},
    {"Invoices", 4168, "Open the invoice file"},
    {"Suppliers", 4170, "Add or edit supplier list"},
    {"Orders", 4171, "Create or review purchase orders"},
    {"Staff Time", 4172, "Staff hours or commissions"},
    {"Accounting", 4192, "Open a link to QuickBooks"},
    {"Login", 4176, "Enter a password to change access level"},
    {"Backup", 4193, "Backup, restore, rebuild"},
    {"Setup", 4191, "Change configuration"},
};

// The commands the level rules manage, by the lowest level that keeps them.
const int LevelThreeCommands[] = {4162, 4163, 4164, 4165, 4167, 4168, 4170, 4171,
                                  4172, 4184, 4185, 4187, 4188, 4190, 4192};

const QStringList DefaultTenderNames = {
    QStringLiteral("Cash       "), QStringLiteral("Visa       "), QStringLiteral("Amex       "),
    QStringLiteral("Mastercard "), QStringLiteral("Discover   "), QStringLiteral("Gift Card  "),
    QStringLiteral("Debit Card "), QStringLiteral("Check      "), QStringLiteral("On Account "),
    QStringLiteral("Price Quote"), QStringLiteral("Layaway    "),
};

// The window classes the commands open, with the name a user knows them
// by, for the message of a class that is not built into this program yet.
struct WindowName {
    const char *className;
    const char *name;
};

const WindowName WindowNames[] = {
    {"INVWIN", "Inventory"},
    {"POS", "Point Of Sale"},
    {"CLIENTWIN", "Clients"},
    {"INVOICEWIN", "Invoices"},
    {"SUPPLIERWIN", "Suppliers"},
    {"POWIN", "Purchase Orders"},
    {"STAFFSALESWIN", "Sales Staff"},
    {"SETUPWIN", "Setup"},
    {"FTPWIN", "FTP"},
    {"ITEMSALESLOG", "Sales Log"},
    {"STOCKLEVELS", "Stock Levels"},
    {"_LOCATIONCODE", "New Inventory"},
    {"CUSTOMERLISTWINDOW", "Accounting"},
    {"WEBSTOREFTP", "E-Commerce"},
    {"E_COMMERCE", "E-Commerce"},
};

QString windowName(const QString &className)
{
    for (const WindowName &entry : WindowNames)
        if (className.compare(QLatin1String(entry.className), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(entry.name);
    return className;
}

// The printer choice: the installed printers, the current one selected.
class PrinterChoice : public QDialog
{
  public:
    PrinterChoice(QWidget *owner, const QString &current) : QDialog(owner)
    {
        setObjectName(QStringLiteral("PRINTERCHOICE"));
        setWindowTitle(QStringLiteral("Printer Setup"));
        setMinimumWidth(titleBarWidth(this));
        list_ = new QComboBox(this);
        list_->setObjectName(QStringLiteral("PRINTER"));
        list_->addItems(platform::installedPrinters());
        const int at = list_->findText(current);
        if (at >= 0)
            list_->setCurrentIndex(at);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto *layout = new QFormLayout(this);
        layout->addRow(QStringLiteral("&Printer:"), list_);
        layout->addRow(buttons);
    }
    QString chosen() const { return list_->currentText(); }

  private:
    QComboBox *list_ = nullptr;
};

} // namespace

QString shellCaption()
{
    QString caption = ProductCaption.toUpper();
    if (!StoreName.isEmpty())
        caption += QStringLiteral(" - ") + StoreName.toUpper();
    if (!ActiveInventoryFile.isEmpty())
        caption += QStringLiteral("  -  STORE ") + LocationCode;
    return caption;
}

bool STANDARDSHELLWINDOW::fillsScreen(const QSize &available)
{
    const QSize most = available * 9 / 10;
    return most.width() < 1024 || most.height() < 768;
}

void STANDARDSHELLWINDOW::showRestored()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}

STANDARDSHELLWINDOW::STANDARDSHELLWINDOW(QWidget *owner) : QMainWindow(owner)
{
    setObjectName(QStringLiteral("STANDARDSHELLWINDOW"));
    statusBar()->show();
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(area_);
    connect(area_, &QMdiArea::subWindowActivated, this,
            &STANDARDSHELLWINDOW::showMenuOfCurrentWindow);
    previousStatusLine_ = installService<StatusLine>(&statusLine_);

    // The frame takes most of the screen when it first shows; the user can
    // make it any size. The program's windows are made for the client area
    // of a frame filling a 1024 x 768 screen: on a screen where nine tenths
    // would give them less (on 1024 x 768 itself a client area 922 pixels
    // wide, narrower than the settings window centred in it), the frame
    // shows filling the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        resize(available.size() * 9 / 10);
        move(available.center() - rect().center());
        if (fillsScreen(available.size()))
            setWindowState(Qt::WindowMaximized);
    }

    setCaption();
    buildMenu();
    setWindowIcon(TOLVANE25C_ICON());
    printer_ = std::make_unique<QPrinter>();

    if (qbCompanyFilePath().trimmed().isEmpty())
        command(4192)->setEnabled(false);

    if (StaffIdRequired && PosOnStartup) {
        // The register opens next and its staff-ID prompt signs the user in.
        PasswordsRequired = true;
    } else if (PasswordsRequired) {
        LOGIN();
        if (closed_)
            return;
    }

    if (!PasswordsRequired)
        command(4176)->setEnabled(false);
    else
        SETMENU();

    checkSetupTable();
    loadTenderNames();
}

STANDARDSHELLWINDOW::~STANDARDSHELLWINDOW()
{
    // The child windows go with the area; the menu bar is no longer kept.
    disconnect(area_, nullptr, this, nullptr);
    // The toolbar is going with the window: business windows that close
    // now have none to show again.
    for (QObject *window : std::as_const(businessWindows_))
        disconnect(window, nullptr, this, nullptr);
    if (&service<StatusLine>() == &statusLine_)
        installService<StatusLine>(previousStatusLine_);
}

QAction *STANDARDSHELLWINDOW::command(int id) const
{
    return commands_.value(id);
}

void STANDARDSHELLWINDOW::buildMenu()
{
    QHash<QString, QMenu *> popups;
    auto popupFor = [&](const QString &path) {
        QMenu *menu = nullptr;
        QString sofar;
        for (const QString &part : path.split(QLatin1Char('|'))) {
            const QString key = sofar.isEmpty() ? part : sofar + QLatin1Char('|') + part;
            QMenu *found = popups.value(key);
            if (!found) {
                found = menu ? menu->addMenu(part) : menuBar()->addMenu(part);
                found->setObjectName(QString(part).remove(QLatin1Char('&')));
                popups.insert(key, found);
            }
            menu = found;
            sofar = key;
        }
        return menu;
    };

    for (const CommandEntry &entry : Commands) {
        QMenu *menu = popupFor(QString::fromLatin1(entry.menu));
        if (entry.separatorBefore)
            menu->addSeparator();
        const QString caption = QString::fromLatin1(entry.caption);
        auto *action = new QAction(caption.section(QLatin1Char('\t'), 0, 0), this);
        action->setObjectName(QString::fromLatin1(entry.operation));
        action->setData(entry.id);
        if (entry.key != NoKey)
            action->setShortcut(QKeySequence(entry.key));
        action->setStatusTip(QString::fromLatin1(entry.description));
        const QString operation = QString::fromLatin1(entry.operation);
        connect(action, &QAction::triggered, this, [this, operation] { runCommand(operation); });
        menu->addAction(action);
        commands_.insert(entry.id, action);
    }
    ownMenus_ = menuBar()->actions();
    // Help topics of the commands that have one (for context help).
    command(4174)->setProperty("helpTopic", QStringLiteral("File_Exit"));
    command(4195)->setProperty("helpTopic", QStringLiteral("Help_Index"));

    // The Tools menu has a separator after Login.
    if (QMenu *tools = popups.value(QStringLiteral("&Tools")))
        tools->insertSeparator(popups.value(QStringLiteral("&Tools|&Internet"))->menuAction());

    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("Toolbar"));
    toolBar_->setMovable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bool first = true;
    for (const ToolButton &button : ToolButtons) {
        if (!first)
            toolBar_->addSeparator();
        first = false;
        // The button shares the menu item's action, so the two are always
        // enabled and disabled together. Its caption and tip are the
        // action's icon text and tool tip, which the menu does not show and
        // which the button reads again on every change of the action.
        QAction *action = command(button.id);
        action->setIconText(QString::fromLatin1(button.caption));
        action->setToolTip(QString::fromLatin1(button.tip));
        toolBar_->addAction(action);
        if (QWidget *widget = toolBar_->widgetForAction(action))
            widget->setObjectName(QString::fromLatin1(button.caption));
    }
}

bool STANDARDSHELLWINDOW::runCommand(const QString &operation)
{
    return controls::runCommand(this, operation);
}

void STANDARDSHELLWINDOW::STATBAR(const QString &text)
{
    statusBar()->showMessage(text, 6000);
    statusBar()->show();
}

void STANDARDSHELLWINDOW::SETMENU()
{
    for (int id : LevelThreeCommands)
        command(id)->setEnabled(true);
    command(4191)->setEnabled(true);
    command(4193)->setEnabled(true);
    if (AccessLevel < 4)
        command(4191)->setEnabled(false);
    if (AccessLevel < 3) {
        for (int id : LevelThreeCommands)
            command(id)->setEnabled(false);
    }
    if (AccessLevel < 2)
        command(4193)->setEnabled(false);
}

void STANDARDSHELLWINDOW::setCaption()
{
    setWindowTitle(shellCaption());
}

void STANDARDSHELLWINDOW::checkSetupTable()
{
    const QString file = tableListedPath(StoreTable::Setup);
    int fields = 0;
    {
        DBSERVER setup(file, true, false);
        if (!setup.Used())
            return; // a table this station cannot open now is left for the next start
        fields = setup.FCount();
        setup.Close();
    }
    if (fields != static_cast<int>(layoutFieldDefs(QStringLiteral("SETUP")).size())) {
        STATBAR(QStringLiteral("Updating setup file structure."));
        ::REBUILDDATA(QStringLiteral("setup"), this);
    }
}

void STANDARDSHELLWINDOW::loadTenderNames()
{
    TenderNames = DefaultTenderNames;
    AccountTenderNames = DefaultTenderNames.mid(0, DefaultTenderNames.size() - 3);
    const QString file = platform::findFile(ProgramFolder + QStringLiteral("mop.cfg"));
    if (file.isEmpty())
        return;
    QFile mop(file);
    QString text;
    if (mop.open(QIODevice::ReadOnly))
        text = QString::fromLatin1(mop.read(150)).trimmed();
    QStringList names = FT_PARSE(text, QStringLiteral(","));
    // The payment-method list ends every name with a comma: the empty piece
    // after the last one is no name.
    if (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    if (names.size() > 3) {
        TenderNames = names;
        AccountTenderNames = names.mid(0, names.size() - 3);
    }
}

bool STANDARDSHELLWINDOW::windowBuilt(const QString &className)
{
    return controls::windowAvailable(className, windowName(className));
}

void STANDARDSHELLWINDOW::hideToolbarWhileUp(QWidget *window)
{
    toolBar_->hide();
    businessWindows_.insert(window);
    connect(window, &QObject::destroyed, this, [this](QObject *gone) {
        businessWindows_.remove(gone);
        if (businessWindows_.isEmpty())
            toolBar_->show();
    });
}

void STANDARDSHELLWINDOW::showBusinessWindow(QWidget *window, bool centreWhenWide)
{
    if (!window)
        return;
    QMdiSubWindow *frame = area_->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // The window's own Close or Exit closes the whole child window, frame
    // and all.
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QObject::destroyed, frame, &QWidget::close, Qt::QueuedConnection);
    connect(frame, &QObject::destroyed, this, &STANDARDSHELLWINDOW::showMenuOfCurrentWindow,
            Qt::QueuedConnection);
    hideToolbarWhileUp(frame);
    const bool narrow = service<ScreenArea>().clientWidth(this) < 700;
    if (narrow) {
        frame->showNormal();
    } else if (centreWhenWide) {
        frame->adjustSize();
        const QRect area = area_->viewport()->rect();
        frame->move(area.center() - frame->rect().center());
        frame->show();
    } else {
        // Restored, the window keeps the whole client area, the most room
        // its pages can have beside the other windows.
        frame->setGeometry(area_->viewport()->rect());
        frame->showMaximized();
    }
}

void STANDARDSHELLWINDOW::showMenuOfCurrentWindow()
{
    // While the program is not the active application there is no active
    // child; the current one keeps its menu.
    QMdiSubWindow *frame = area_->currentSubWindow();
    auto *child = frame ? qobject_cast<QMainWindow *>(frame->widget()) : nullptr;
    auto *menu = child ? qobject_cast<QMenuBar *>(child->menuWidget()) : nullptr;
    // A child window with a menu bar inside it (the register) keeps its own
    // keys: this window's menu stays, but its keys answer only in the menu.
    const bool childKeys =
        frame && frame->widget() && !child && frame->widget()->findChild<QMenuBar *>();
    for (QAction *action : findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly))
        if (!action->shortcut().isEmpty())
            action->setShortcutContext(childKeys ? Qt::WidgetShortcut : Qt::WindowShortcut);
    if (menu == childMenu_ && (menu || menuBar()->actions() == ownMenus_))
        return;
    for (QAction *action : menuBar()->actions())
        menuBar()->removeAction(action);
    // The child's pop-ups move up into this window's menu bar, its own bar
    // stays hidden: one menu bar, and only the child's keys.
    menuBar()->addActions(menu ? menu->actions() : ownMenus_);
    if (menu)
        menu->hide();
    childMenu_ = menu;
}

bool STANDARDSHELLWINDOW::REBUILDDATA(const QString &key)
{
    return ::REBUILDDATA(key, this);
}

bool STANDARDSHELLWINDOW::FINDCORRUPTION(const QString &file, const QString &title)
{
    return ::FINDCORRUPTION(file, title, this);
}

void STANDARDSHELLWINDOW::FILEPRINTERSETUP()
{
    // First the printer, then the page set-up of the printer chosen.
    {
        PrinterChoice choice(this, printer_->printerName());
        if (runModal(&choice) != QDialog::Accepted)
            return;
        if (!choice.chosen().isEmpty())
            printer_->setPrinterName(choice.chosen());
    }
    QPageSetupDialog dialog(printer_.get(), this);
    dialog.setObjectName(QStringLiteral("PAGESETUP"));
    runModal(&dialog);
}

void STANDARDSHELLWINDOW::WINDOWCASCADE()
{
    area_->cascadeSubWindows();
}

void STANDARDSHELLWINDOW::WINDOWTILE()
{
    area_->tileSubWindows();
}

void STANDARDSHELLWINDOW::WINDOWICON()
{
    // The minimised child windows line up along the foot of the client area
    // in the order they were opened, left to right, a new row above the
    // last when a row is full. Other windows stay where they are.
    const QSize area = area_->viewport()->size();
    int left = 0;
    int rowBottom = area.height();
    int rowHeight = 0;
    for (QMdiSubWindow *frame : area_->subWindowList(QMdiArea::CreationOrder)) {
        if (!frame->isMinimized())
            continue;
        const QSize size = frame->size();
        if (left > 0 && left + size.width() > area.width()) {
            left = 0;
            rowBottom -= rowHeight;
            rowHeight = 0;
        }
        frame->move(left, rowBottom - size.height());
        left += size.width();
        rowHeight = std::max(rowHeight, size.height());
    }
}

void STANDARDSHELLWINDOW::EC_SENDINV()
{
    if (windowBuilt(QStringLiteral("WEBSTOREFTP")))
        controls::openWindow(QStringLiteral("WEBSTOREFTP"), this);
}

void STANDARDSHELLWINDOW::QBLINKS()
{
    const QString path = qbCompanyFilePath();
    if (!qbCompanyFileReady(path))
        return;
    const QString cr = QStringLiteral("\r");
    const QString requirements =
        QStringLiteral("To link with QuickBooks the following must apply:") + cr + cr +
        QStringLiteral("1 - You are running QuickBooks Pro or Premier, 2003 or later.") + cr +
        QStringLiteral("2 - You are working at the computer where  ") +
        EXTRACTFILENAME(path).toUpper() +
        QStringLiteral(" is installed and open in multiuser mode.") + cr +
        QStringLiteral("3 - You have registered ") + ProductCaption +
        QStringLiteral(" as an unrestricted user in QuickBooks.") + cr +
        QStringLiteral("4 - You have set up the accounts, sales taxes and payment methods in "
                       "QuickBooks as required (see appendix Q in our manual).") +
        cr + cr + QStringLiteral("PRIOR TO LINKING PLEASE RUN THE BACKUP COMMAND IN BOTH ") +
        ProductCaption.toUpper() + QStringLiteral(" AND QUICKBOOKS. ");
    if (!MSG_OC(requirements, QStringLiteral("QUICKBOOKS REQUIREMENTS")))
        return;
    if (!windowBuilt(QStringLiteral("CUSTOMERLISTWINDOW")))
        return;
    // Shown centred over the main window; it stays open beside it.
    if (QWidget *link = controls::openWindow(QStringLiteral("CUSTOMERLISTWINDOW"), this).window)
        link->move(geometry().center() - link->rect().center());
}
