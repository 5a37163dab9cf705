#include "shell/shellwindow.h"

#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "shell/aboutdialog.h"
#include "tables/backupwindow.h"
#include "tables/catalogue.h"
#include "tables/damagecheck.h"
#include "tables/dbserver.h"
#include "tables/layouts.h"
#include "tables/rebuild.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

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

// The program's icon: a white T on the product's blue, drawn rather than
// shipped so that it is sharp at every size the desktop asks for.
QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        QFont font;
        font.setBold(true);
        font.setPixelSize(size * 3 / 4);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("T"));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

ShellWindows &shellWindows()
{
    static ShellWindows windows;
    return windows;
}

ShellLinks &shellLinks()
{
    static ShellLinks links;
    return links;
}

QString shellCaption()
{
    QString caption = ProductCaption.toUpper();
    if (!StoreName.isEmpty())
        caption += QStringLiteral(" - ") + StoreName.toUpper();
    if (!ActiveInventoryFile.isEmpty())
        caption += QStringLiteral("  -  STORE ") + LocationCode;
    return caption;
}

STANDARDSHELLWINDOW::STANDARDSHELLWINDOW(QWidget *owner) : QMainWindow(owner)
{
    setObjectName(QStringLiteral("STANDARDSHELLWINDOW"));
    statusBar()->show();
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(m_area);
    ::STATBAR = [this](const QString &text) { STATBAR(text); };

    // The two commands that open a window class of their own name.
    if (!controls::hasWindow(QStringLiteral("BACKUP")))
        controls::registerWindow(QStringLiteral("BACKUP"),
                                 [](QWidget *owner) -> QWidget * { return new BACKUP(owner); });
    if (!controls::hasWindow(QStringLiteral("ABOUTDIALOG")))
        controls::registerWindow(QStringLiteral("ABOUTDIALOG"), [](QWidget *owner) -> QWidget * {
            return new ABOUTDIALOG(owner);
        });

    // The frame takes most of the screen when it first shows; the user can
    // make it any size.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        resize(available.size() * 9 / 10);
        move(available.center() - rect().center());
    }

    setCaption();
    buildMenu();
    setWindowIcon(programIcon());
    m_printer = std::make_unique<QPrinter>();

    if (!SettingsIni ||
        SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("QuickBooks Path"))
            .trimmed()
            .isEmpty())
        command(4192)->setEnabled(false);

    if (StaffIdRequired && PosOnStartup) {
        // The register opens next and its staff-ID prompt signs the user in.
        PasswordsRequired = true;
    } else if (PasswordsRequired) {
        LOGIN();
        if (m_closed)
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
    ::STATBAR = nullptr;
}

QAction *STANDARDSHELLWINDOW::command(int id) const
{
    return m_commands.value(id);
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
        m_commands.insert(entry.id, action);
    }
    // Help topics of the commands that have one (for context help).
    command(4174)->setProperty("helpTopic", QStringLiteral("File_Exit"));
    command(4195)->setProperty("helpTopic", QStringLiteral("Help_Index"));

    // The Tools menu has a separator after Login.
    if (QMenu *tools = popups.value(QStringLiteral("&Tools")))
        tools->insertSeparator(popups.value(QStringLiteral("&Tools|&Internet"))->menuAction());

    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("Toolbar"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bool first = true;
    for (const ToolButton &button : ToolButtons) {
        if (!first)
            m_toolBar->addSeparator();
        first = false;
        // The button shares the menu item's action, so the two are always
        // enabled and disabled together.
        QAction *action = command(button.id);
        m_toolBar->addAction(action);
        if (QWidget *widget = m_toolBar->widgetForAction(action)) {
            widget->setObjectName(QString::fromLatin1(button.caption));
            widget->setToolTip(QString::fromLatin1(button.tip));
        }
    }
    // The buttons show their own captions, not the menu texts.
    for (const ToolButton &button : ToolButtons) {
        if (auto *widget =
                qobject_cast<QToolButton *>(m_toolBar->widgetForAction(command(button.id))))
            widget->setText(QString::fromLatin1(button.caption));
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
    const QStringList names = FT_PARSE(text, QStringLiteral(","));
    if (names.size() > 3) {
        TenderNames = names;
        AccountTenderNames = names.mid(0, names.size() - 3);
    }
}

namespace
{
int testScreenWidth = 0;
}

void setScreenWidthForTesting(int width)
{
    testScreenWidth = width;
}

static int screenClientWidth(const QWidget *window)
{
    if (testScreenWidth > 0)
        return testScreenWidth;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : 0;
}

void STANDARDSHELLWINDOW::showBusinessWindow(QWidget *window, bool centreWhenWide)
{
    if (!window)
        return;
    m_toolBar->hide();
    QMdiSubWindow *frame = m_area->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    connect(frame, &QObject::destroyed, this, [this] { m_toolBar->show(); });
    const bool narrow = screenClientWidth(this) < 700;
    if (narrow) {
        frame->showNormal();
    } else if (centreWhenWide) {
        frame->adjustSize();
        const QRect area = m_area->viewport()->rect();
        frame->move(area.center() - frame->rect().center());
        frame->show();
    } else {
        frame->showMaximized();
    }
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
    QPageSetupDialog dialog(m_printer.get(), this);
    runModal(&dialog);
}

void STANDARDSHELLWINDOW::WINDOWCASCADE()
{
    m_area->cascadeSubWindows();
}

void STANDARDSHELLWINDOW::WINDOWTILE()
{
    m_area->tileSubWindows();
}

void STANDARDSHELLWINDOW::WINDOWICON()
{
    // Minimised child windows line up along the foot of the client area.
    m_area->tileSubWindows();
}

void STANDARDSHELLWINDOW::EC_SENDINV()
{
    if (shellLinks().EC_SENDINV)
        shellLinks().EC_SENDINV(this);
}

void STANDARDSHELLWINDOW::ECOMMERCE()
{
    if (shellLinks().ECOMMERCE)
        shellLinks().ECOMMERCE(this);
}

void STANDARDSHELLWINDOW::QBLINKS()
{
    if (shellLinks().QBLINKS)
        shellLinks().QBLINKS(this);
}
