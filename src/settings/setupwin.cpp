/*
 * Runs the settings window: it opens one SETUP record object, places it on the location's record
 * and hands it to the tab pages through Use(). Menu entries run their operations by name, and the
 * toolbar and keys trigger the same menu actions. SETUPCLOSE() copies record values into the
 * program's globals, writes the return address and closes record and window. Closing the window
 * leads to closePages(), which commits and closes a record that is still open and runs CLOSE() of
 * the pages once. Opening the window also writes an entry to VOEVENT.LOG.
 */
#include "settings/setupwin.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/rawprint.h"
#include "common/text.h"
#include "common/wholefile.h"
#include "controls/commands.h"
#include "controls/dialogbuilder.h"
#include "controls/menupath.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "settings/returnaddress.h"
#include "settings/setuppage.h"
#include "settings/setuppages.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/locks.h"
#include "tables/mkfiles.h"
#include "tables/setup.h"

namespace
{

// The pages in tab order: caption and class.
struct PageEntry {
    const char *caption;
    const char *className;
};
const PageEntry Pages[] = {
    {"Taxes   ", "STORETAB"},    {"POS   ", "DEFAULTSTAB"}, {"Printer   ", "HARDWARETAB"},
    {"Hardware   ", "ADDONTAB"}, {"Security", "USERSTAB"},  {"Options   ", "SPECIALOPTIONSTAB"},
};

// One menu entry: id, menu path, caption, operation, status-bar text.
struct MenuEntry {
    int id;
    const char *path;
    const char *caption;
    const char *operation;
    const char *status;
};
// The operation becomes the action's object name. SETUPCLOSE and HB_SETUP have to stay in this
// table, because the toolbar and the keys look up their actions by these names. An entry without a
// path sits on the menu bar itself.
const MenuEntry Menu[] = {
    {17404, "&Setup", "&Save And Exit\tF12", "SETUPCLOSE", "Close the preferences screen"},
    {17405, "&Setup", "&Printer Setup", "FILEPRINTERSETUP", "Select a printer and settings"},
    {17406, "&Setup", "&File Info", "SETUPFILEINFO", nullptr},
    {17408, "&Edit", "Invoice &Header / Footer", "INVOICEHEADERWIN",
     "Edit the header and footer text for invoices and sales slips"},
    {17409, nullptr, "&Help\tALT+F1", "HB_SETUP", nullptr},
    {17410, nullptr, "&User Guide", "ONLINEMANUAL", nullptr},
};

bool isSaveKey(const QKeyEvent *key)
{
    return key->key() == Qt::Key_F12 && key->modifiers() == Qt::NoModifier;
}
bool isHelpKey(const QKeyEvent *key)
{
    return key->key() == Qt::Key_F1 && key->modifiers() == Qt::AltModifier;
}

} // namespace

QString setupAuditEntry(const QString &staff, const QDateTime &when, bool dayFirst)
{
    // A blank staff name is logged as STAFF. The fifth of March is written 05/03 with dayFirst and
    // 03/05 without.
    const QString name = staff.trimmed().isEmpty() ? QStringLiteral("STAFF") : staff.trimmed();
    const QString date = when.date().toString(dayFirst ? QStringLiteral("dd/MM/yyyy")
                                                       : QStringLiteral("MM/dd/yyyy"));
    return QStringLiteral("\r\n>>") + name + QStringLiteral(" ON ") + date +
           QStringLiteral(" AT ") + when.time().toString(QStringLiteral("HH:mm:ss")) +
           QStringLiteral("\r\n  ACCESSED ADMIN FUNCTIONS \n\r\n\r");
}

SETUPWINDOWCLASS::SETUPWINDOWCLASS(QWidget *owner) : QMainWindow(owner, Qt::Widget)
{
    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("SETUPWINDOWCLASS"));
    controls::DialogResource resource;
    if (controls::loadDialogResource(QStringLiteral("SETUPWINDOWCLASS"), resource))
        controls::buildDialog(resource, form, this);
    tabs_ = new QTabWidget(form);
    tabs_->setObjectName(QStringLiteral("SETUPTABS"));
    tabs_->setProperty("controlId", 100);
    // The layout is in dialog units, which follow the form's font. The tabs start at 2 and are 630
    // wide, so the form needs at least 632.
    const controls::DialogUnits units = controls::DialogUnits::of(form->font());
    tabs_->setGeometry(units.toPixels(QRect(2, 0, 630, 280)));
    form->setMinimumSize(units.toPixels(QSize(632, 281)));
    setCentralWidget(form);
    for (const PageEntry &entry : Pages) {
        // Owner() keeps pointing at this window although addTab() gives the page a new parent
        // widget.
        SETUPPAGE *page = makeSetupPage(this, QString::fromLatin1(entry.className));
        pages_.append(page);
        tabs_->addTab(page, QString::fromLatin1(entry.caption));
    }
    tabs_->setCurrentIndex(0);
    tabs_->tabBar()->setExpanding(false);
    // Tabs of one width, at least 73 pixels, and wide enough for the longest
    // caption in the font at hand.
    int tabWidth = 73;
    // With 24 pixels added, a caption of 60 pixels makes the tabs 84 wide, while one of 40 leaves
    // them at 73.
    for (int i = 0; i < tabs_->count(); ++i)
        tabWidth =
            std::max(tabWidth, tabs_->fontMetrics().horizontalAdvance(tabs_->tabText(i)) + 24);
    tabs_->setStyleSheet(
        QStringLiteral("QTabBar::tab { width: %1px; height: 18px; }").arg(tabWidth));
}

SETUPWIN::SETUPWIN(QWidget *owner) : SETUPWINDOWCLASS(owner), owner_(owner)
{
    BusyPointer busy;
    setObjectName(QStringLiteral("SETUPWIN"));
    setAttribute(Qt::WA_DeleteOnClose);
    setup_ = new SETUP(tableListedPath(StoreTable::Setup), true, false);
    // As a child the record object is still alive while the destructor runs closePages().
    setup_->setParent(this);
    // The menu comes first: buildToolBar() connects its buttons to the actions made here.
    buildMenu();
    buildToolBar();
    // Record 0 (no location record was made) leaves the object on no record,
    // so nothing typed reaches another location's.
    setup_->GoTo(DialogNumber > 0 ? quint32(DialogNumber) : 0);
    const QString loc = setup_ ? setup_->FieldGet(QStringLiteral("LOC")).toString() : QString();
    setWindowTitle(QStringLiteral("SETUP ") + loc);
    for (SETUPPAGE *p : pages_)
        p->Use(setup_);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // Inside the main window's area the main window centres the frame that
    // holds this window (a narrow screen gives it the whole area).
    if (!owner)
        WINCENTER(this);
    busy.done();
    writeAuditEntry();
}

SETUPWIN::~SETUPWIN()
{
    // Covers a window destroyed without a close event; after an ordinary close it does nothing.
    closePages();
}

void SETUPWIN::buildMenu()
{
    QHash<QString, QMenu *> menus;
    for (const MenuEntry &entry : Menu) {
        const QString caption = QString::fromLatin1(entry.caption);
        QAction *action = nullptr;
        if (entry.path)
            action = controls::menuAtPath(menuBar(), menus, QString::fromLatin1(entry.path))
                         ->addAction(caption);
        else
            action = menuBar()->addAction(caption);
        const QString operation = QString::fromLatin1(entry.operation);
        action->setObjectName(operation);
        action->setData(entry.id);
        if (entry.status)
            action->setStatusTip(QString::fromLatin1(entry.status));
        // The caption "&Save And Exit" with its tab and "F12" becomes "Save And Exit".
        const QString name = QString(caption).remove(QLatin1Char('&')).section(u'\t', 0, 0);
        // An operation that runCommand() does not carry out is handed to windowAvailable() with
        // this readable name.
        connect(action, &QAction::triggered, this, [this, operation, name] {
            if (!controls::runCommand(this, operation))
                controls::windowAvailable(operation, name);
        });
        commands_.append(action);
    }
    if (QAction *header = menuCommand(QStringLiteral("INVOICEHEADERWIN")))
        header->setProperty("helpContext", QStringLiteral("InvoiceHeaderText"));
}

void SETUPWIN::buildToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("Toolbar"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Tool {
        const char *caption;
        const char *tip;
        const char *operation;
        QStyle::StandardPixmap picture;
    };
    const Tool tools[] = {
        {"Close", "Save and exit", "SETUPCLOSE", QStyle::SP_DialogCloseButton},
        {"Help", "Help", "HB_SETUP", QStyle::SP_DialogHelpButton},
    };
    for (const Tool &tool : tools) {
        if (tool.picture == QStyle::SP_DialogHelpButton)
            toolBar_->addSeparator();
        auto *action = new QAction(style()->standardIcon(tool.picture),
                                   QString::fromLatin1(tool.caption), toolBar_);
        action->setObjectName(QString::fromLatin1(tool.caption));
        action->setToolTip(QString::fromLatin1(tool.tip));
        // The button does no work of its own; it triggers the menu's action, so both take the same
        // path.
        QAction *menu = menuCommand(QString::fromLatin1(tool.operation));
        connect(action, &QAction::triggered, menu, &QAction::trigger);
        toolBar_->addAction(action);
    }
}

QAction *SETUPWIN::menuCommand(const QString &operation) const
{
    for (QAction *action : commands_)
        if (action->objectName() == operation)
            return action;
    return nullptr;
}

void SETUPWIN::writeAuditEntry()
{
    const bool dayFirst =
        setup_ && setup_->Used() && setup_->FieldGet(QStringLiteral("UK_DATE")).toBool();
    STRING2FILE(setupAuditEntry(CurrentStaff, service<Clock>().now(), dayFirst),
                ProgramFolder + QStringLiteral("VOEVENT.LOG"), false);
}

// F12 and Alt+F1 belong to this window while it is active, ahead of the main
// window's keys of the same name.
bool SETUPWIN::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (isSaveKey(key) || isHelpKey(key)) {
            // An accepted override makes Qt deliver the key as an ordinary key press instead of
            // running a shortcut, and keyPressEvent() then acts on it.
            event->accept();
            return true;
        }
    }
    return SETUPWINDOWCLASS::event(event);
}

void SETUPWIN::keyPressEvent(QKeyEvent *event)
{
    if (isSaveKey(event)) {
        menuCommand(QStringLiteral("SETUPCLOSE"))->trigger();
        return;
    }
    if (isHelpKey(event)) {
        menuCommand(QStringLiteral("HB_SETUP"))->trigger();
        return;
    }
    SETUPWINDOWCLASS::keyPressEvent(event);
}

void SETUPWIN::showEvent(QShowEvent *event)
{
    SETUPWINDOWCLASS::showEvent(event);
    // Inside the main window's area the frame carries the title bar: it gets
    // no minimise, maximise or close box, and its system menu's Close is
    // greyed.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // The window may not be inside its frame yet while it is constructed, so the frame is
        // adjusted when the window is shown.
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        if (QMenu *menu = frame->systemMenu())
            for (QAction *action : menu->actions())
                if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Close")))
                    action->setEnabled(false);
    }
}

// Ends the session in a fixed order: save the record, copy its values to the program's globals,
// write the address file, then close. The globals and the address are read from the record, so it
// must stay open until both are done.
void SETUPWIN::SETUPCLOSE()
{
    if (setup_ && setup_->Used()) {
        setup_->Skip(0);
        setup_->Commit();
    }
    // Without an open record each field reads as empty: switches become false and rates 0.
    auto field = [this](const char *name) {
        return setup_ && setup_->Used() ? setup_->FieldGet(QString::fromLatin1(name)) : QVariant();
    };
    PasswordsRequired = field("ACTIVE").toBool();
    if (owner_)
        for (QAction *action : owner_->findChildren<QAction *>())
            if (action->data().toInt() == 4176)
                action->setEnabled(PasswordsRequired);
    CashDiscountRate = field("DISC4CASH").toDouble();
    // One of the three switches is enough for the question. Answering no returns with the record
    // and window still open, so a password can be added first.
    if (field("ACTIVE").toBool() || field("STAFF_ID").toBool() || field("TIMECLOCK").toBool()) {
        if (!MSG_YN(QStringLiteral("You have selected user options that will require the use of "
                                   "passwords to access ") +
                        ProductCaption + QStringLiteral(".\r\r") +
                        QStringLiteral("Have you set up at least one administrator (level 4) "
                                       "password? Do you know what that password is?"),
                    QStringLiteral("PLEASE CONFIRM...")))
            return;
    }
    // The names are kept exactly 20 characters long: "GST" gets 17 blanks, a longer name is cut.
    SaleTax1Name = field("TAX1NAME").toString().leftJustified(20, u' ', true);
    SaleTax2Name = field("TAX2NAME").toString().leftJustified(20, u' ', true);
    SaleTax1Rate = field("TAX1").toDouble();
    SaleTax2Rate = field("TAX2").toDouble();
    QuebecFlag = isQuebecState(field("STATE").toString());
    if (setup_ && setup_->Used()) {
        // A write that fails part way keeps the earlier address whole rather
        // than leave a cut one for the envelopes and shipping labels.
        QString error;
        if (!writeWholeFile(DataFolder + QStringLiteral("RETADDR.ADD"),
                            rawBytes(returnAddressText(*setup_)), &error))
            MSG(error, QStringLiteral("FILE ERROR CODE"));
    }
    COMMITALLTABLES();
    // Closing here makes closePages() skip its own commit, and the pages' CLOSE() then meets a
    // closed record, as it expects.
    if (setup_)
        setup_->Close();
    // Inside the main window's area the frame goes with the window.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void SETUPWIN::closeEvent(QCloseEvent *event)
{
    // A close that did not start in SETUPCLOSE() still commits the record and closes the pages,
    // but leaves RETADDR.ADD and the globals set there untouched.
    closePages();
    SETUPWINDOWCLASS::closeEvent(event);
}

void SETUPWIN::closePages()
{
    if (pagesClosed_)
        return;
    // Set before the work, so a second call from the destructor, or one made while a page is
    // closing, returns at once.
    pagesClosed_ = true;
    if (setup_ && setup_->Used()) {
        setup_->Skip(0);
        setup_->Commit();
        setup_->Close();
    }
    for (SETUPPAGE *p : std::as_const(pages_))
        p->CLOSE();
}

void SETUPWIN::SETUPFILEINFO()
{
    const QString table = setup_ ? setup_->FileSpec() : QString();
    const QString settings = SettingsIni ? SettingsIni->FULLPATH() : QString();
    MSG(QStringLiteral("The current setup files are ") + table.toUpper() + QStringLiteral(" and ") +
            settings.toUpper(),
        QStringLiteral("FILE INFO"));
}

void SETUPWIN::HB_SETUP()
{
    TVHELP(this, QStringLiteral("Setup Overview"));
}

void SETUPWIN::ONLINEMANUAL()
{
    // The manual belongs to the owning window: the owner found now is preferred, then the one
    // given to the constructor. If the window taken lacks the operation, nothing happens.
    QWidget *owner = controls::ownerOf(this);
    if (!owner)
        owner = owner_;
    if (owner && controls::hasOperation(owner, QStringLiteral("ONLINEMANUAL")))
        QMetaObject::invokeMethod(owner, "ONLINEMANUAL", Qt::DirectConnection);
}
