// The keys of the program's windows, pressed as a user presses them: each
// key of a window's menu runs that window's command while the window is the
// active one, and no other window's command with it. A child window of the
// main window that has a menu of its own shows it in the main window's menu
// bar in place of the main window's, and closing it by its own command
// closes it whole.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <map>
#include <memory>

#include "app/wiring.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "controls/windows.h"
#include "register/sale/pos.h"
#include "shell/shellwindow.h"
#include "support/named_child.h"
#include "support/test_station.h"
#include "tables/inventoryserver.h"

namespace
{

// Every question is declined and every box noted, whatever a command asks.
class DecliningMessages : public MessageService
{
  public:
    DecliningMessages() : previous_(installService<MessageService>(this)) {}
    ~DecliningMessages() override { installService<MessageService>(previous_); }
    MessageReply show(const MessageRequest &request) override
    {
        titles << request.title;
        switch (request.buttons) {
        case MessageButtons::Ok:
            return MessageReply::Ok;
        case MessageButtons::YesNo:
            return MessageReply::No;
        case MessageButtons::AbortRetryIgnore:
            return MessageReply::Abort;
        default:
            return MessageReply::Cancel;
        }
    }
    QStringList titles;

  private:
    MessageService *previous_;
};

// Every dialog is cancelled; the window it belongs to is noted.
class CancelledDialogs : public ModalRunner
{
  public:
    CancelledDialogs() : previous_(installService<ModalRunner>(this)) {}
    ~CancelledDialogs() override { installService<ModalRunner>(previous_); }
    int run(QDialog *dialog) override
    {
        owners.push_back(dialog->parentWidget());
        names << dialog->objectName();
        return QDialog::Rejected;
    }
    std::vector<QWidget *> owners;
    QStringList names;

  private:
    ModalRunner *previous_;
};

// Counts the triggers of every command of the windows given.
class CommandSpies
{
  public:
    void watch(const QList<QAction *> &actions)
    {
        for (QAction *action : actions)
            if (!action->isSeparator() && !spies_.count(action))
                spies_[action] = std::make_unique<QSignalSpy>(action, &QAction::triggered);
    }
    // The commands that ran since the last call, by name.
    std::string ran()
    {
        QStringList names;
        for (auto &[action, spy] : spies_) {
            for (qsizetype i = 0; i < spy->count(); ++i)
                names << action->objectName();
            spy->clear();
        }
        return names.join(' ').toStdString();
    }

  private:
    std::map<QAction *, std::unique_ptr<QSignalSpy>> spies_;
};

// Presses a key in the focus widget of the active window.
void press(QKeyCombination key)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "no window is active";
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

bool activate(QWidget *window)
{
    // Activations still under way end first.
    QTest::qWait(20);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The main window's commands (its menu and toolbar share them).
QList<QAction *> shellCommands(const STANDARDSHELLWINDOW &w)
{
    QList<QAction *> actions;
    for (QAction *action : w.findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        if (action->data().isValid())
            actions << action;
    return actions;
}

QList<QAction *> allActions(QWidget *window)
{
    return window->findChildren<QAction *>();
}

class WindowKeys : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { wireProgram(); }
    void SetUp() override
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, false);
        for (const char *code : {"1", "2", "3"}) {
            ASSERT_TRUE(inventory.Append());
            inventory.PROD(QStringLiteral("ITEM ") + QLatin1String(code));
            inventory.PLU(QLatin1String(code));
            inventory.Commit();
            inventory.Unlock();
        }
    }

    // Closes what a command left open besides the main window and makes the
    // main window (or its child `keep`) the active window again.
    void tidy(STANDARDSHELLWINDOW &w, QWidget *keep = nullptr)
    {
        // What a command showed has become active first.
        QTest::qWait(20);
        for (QMdiSubWindow *frame : w.findChild<QMdiArea *>()->subWindowList())
            if (!keep || frame->widget() != keep)
                frame->close();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != &w && top->isVisible() && top->window() == top)
                top->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        ASSERT_TRUE(activate(&w));
    }

    TestStation station{"tolvane_keys"};
    DecliningMessages messages;
    CancelledDialogs dialogs;
};

TEST_F(WindowKeys, TheMainWindowsKeysRunItsCommands)
{
    STANDARDSHELLWINDOW w;
    w.show();
    ASSERT_TRUE(activate(&w));
    CommandSpies spies;
    spies.watch(shellCommands(w));
    const struct {
        QKeyCombination key;
        const char *command;
    } keys[] = {
        {Qt::Key_F3, "OPENINVENTORY"}, {Qt::Key_F2, "OPENPOS"},       {Qt::Key_F4, "OPENCLIENTS"},
        {Qt::Key_F5, "OPENINVOICES"},  {Qt::Key_F6, "OPENSUPPLIERS"}, {Qt::Key_F7, "OPENPO"},
        {Qt::Key_F8, "OPENSTAFF"},     {Qt::Key_F10, "BACKUP"},       {Qt::Key_F1, "HELPINDEX"},
        {Qt::Key_F12, "FILEEXIT"},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.command);
        press(k.key);
        EXPECT_EQ(spies.ran(), k.command);
        if (!w.isShutDown())
            tidy(w);
    }
    EXPECT_TRUE(w.isShutDown());
}

TEST_F(WindowKeys, TheInventoryWindowsKeysRunItsOwnCommandsOnly)
{
    STANDARDSHELLWINDOW w;
    w.show();
    ASSERT_TRUE(activate(&w));
    const QList<QAction *> ownMenus = w.menuBar()->actions();
    press(Qt::Key_F3);
    ASSERT_EQ(w.findChild<QMdiArea *>()->subWindowList().size(), 1);
    QWidget *inventory = w.findChild<QMdiArea *>()->subWindowList().first()->widget();
    ASSERT_EQ(inventory->objectName(), "INVWIN");

    // One menu bar: the inventory window's menu stands in the main window's.
    QStringList shown;
    for (QAction *menu : w.menuBar()->actions())
        shown << menu->text();
    EXPECT_EQ(shown, QStringList({"&File", "&Edit", "&View", "&Reports", "&Tools", "&Help"}));
    for (QMenuBar *bar : inventory->findChildren<QMenuBar *>())
        EXPECT_FALSE(bar->isVisible());

    QTest::qWait(20);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "BBROWSER1");
    // The window comes up with the focus in the grid, where Page Up and Page
    // Down page the grid; the keys are pressed on the Detail page, where they
    // step through the items.
    inventory->findChild<QTabWidget *>(QStringLiteral("INVENTORYTABS"))->setCurrentIndex(1);
    CommandSpies spies;
    spies.watch(shellCommands(w));
    spies.watch(allActions(inventory));
    const struct {
        QKeyCombination key;
        const char *command;
    } keys[] = {
        {Qt::Key_F5, "INVENTORYSHIPMENT"},
        {Qt::Key_F6, "INTERNETTRANSFERIN"},
        {Qt::Key_F7, "INVENTORYTRANSFERS"},
        {Qt::Key_F8, "INVENTORYPRICEADJUST"},
        {Qt::Key_F9, "AUTOONHANDADJUST"},
        {Qt::Key_F10, "INVENTORYONHANDADJUST"},
        {Qt::Key_F2, "EDITADDITEM"},
        {Qt::Key_F3, "EDITFIND"},
        {Qt::Key_F4, "EDITCLONE"},
        {Qt::Key_F11, "EDITDELETE"},
        {Qt::CTRL | Qt::Key_Home, "GOTOP"},
        {Qt::Key_PageDown, "SKIPNEXT"},
        {Qt::Key_PageUp, "SKIPPREVIOUS"},
        {Qt::CTRL | Qt::Key_End, "GOBOTTOM"},
        {Qt::ALT | Qt::Key_F5, "FULLBROWSE"},
        {Qt::Key_F1, "GETHELP"},
        {Qt::Key_F12, "WINCLOSE"},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(k.command);
        press(k.key);
        EXPECT_EQ(spies.ran(), k.command);
        if (QString::fromLatin1(k.command) != QLatin1String("WINCLOSE"))
            tidy(w, inventory);
    }

    // Exit closed the window with its frame; the main window has its menu,
    // its keys and its toolbar back.
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(w.findChild<QMdiArea *>()->subWindowList().isEmpty());
    EXPECT_EQ(w.menuBar()->actions(), ownMenus);
    EXPECT_FALSE(testsupport::namedChild<QToolBar>(&w, "Toolbar")->isHidden());
    QSignalSpy clients(w.command(4167), &QAction::triggered);
    press(Qt::Key_F4);
    EXPECT_EQ(clients.count(), 1);
}

TEST_F(WindowKeys, TheRegistersKeysRunItsCommandsAndItsDialogsAreItsOwn)
{
    STANDARDSHELLWINDOW w;
    w.show();
    ASSERT_TRUE(activate(&w));
    press(Qt::Key_F2);
    auto *pos = w.findChild<POS *>();
    ASSERT_NE(pos, nullptr);
    // A child window of the main window's client area.
    EXPECT_FALSE(pos->isWindow());
    EXPECT_EQ(pos->window(), &w);
    ASSERT_TRUE(activate(pos));

    CommandSpies spies;
    spies.watch(shellCommands(w));
    spies.watch(allActions(pos));
    QList<QAction *> keyed;
    for (QAction *action : allActions(pos))
        if (!action->shortcut().isEmpty() && action->objectName() != QLatin1String("POSCLOSE"))
            keyed << action;
    ASSERT_FALSE(keyed.isEmpty());
    if (QAction *exit = pos->menuCommand(QStringLiteral("POSCLOSE")))
        keyed << exit;
    for (QAction *action : keyed) {
        if (!action->isEnabled())
            continue;
        SCOPED_TRACE(action->objectName().toStdString() + " " +
                     action->shortcut().toString().toStdString());
        dialogs.owners.clear();
        if (pos->ODCPLUNUM)
            pos->ODCPLUNUM->setFocus();
        press(action->shortcut()[0]);
        EXPECT_EQ(spies.ran(), action->objectName().toStdString());
        // Owned by the register or by one of its controls.
        for (QWidget *owner : dialogs.owners) {
            QWidget *in = owner;
            while (in && in != pos)
                in = in->parentWidget();
            EXPECT_EQ(in, static_cast<QWidget *>(pos)) << dialogs.names.join(' ').toStdString();
        }
        if (pos->isClosed())
            break;
        QTest::qWait(20);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != &w && top != pos && top->isVisible())
                top->close();
        QCoreApplication::processEvents();
        ASSERT_TRUE(activate(pos));
    }
    EXPECT_TRUE(pos->isClosed());
}

} // namespace

namespace
{

TEST_F(WindowKeys, ClosingAChildWindowByItsOwnCommandClosesItWhole)
{
    STANDARDSHELLWINDOW w;
    w.show();
    ASSERT_TRUE(activate(&w));
    w.command(4172)->trigger(); // Sales Staff
    ASSERT_EQ(w.findChild<QMdiArea *>()->subWindowList().size(), 1);
    QWidget *staff = w.findChild<QMdiArea *>()->subWindowList().first()->widget();
    ASSERT_EQ(staff->objectName(), "STAFFSALESWIN");
    EXPECT_TRUE(testsupport::namedChild<QToolBar>(&w, "Toolbar")->isHidden());
    ASSERT_TRUE(QMetaObject::invokeMethod(staff, "CLOSEBUTTON")); // its Exit button
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(w.findChild<QMdiArea *>()->subWindowList().isEmpty()) << "an empty frame is left";
    EXPECT_FALSE(testsupport::namedChild<QToolBar>(&w, "Toolbar")->isHidden());
}

} // namespace

namespace
{

// The client window's keys run its commands from wherever the focus is in
// it, a text field of a page included: a field does not take them as its
// own editing keys (Ctrl+Insert as Copy, Ctrl+Home as the start of its text).
TEST_F(WindowKeys, TheClientWindowsKeysRunItsCommandsFromItsTextFields)
{
    STANDARDSHELLWINDOW w;
    w.show();
    ASSERT_TRUE(activate(&w));
    press(Qt::Key_F4);
    ASSERT_EQ(w.findChild<QMdiArea *>()->subWindowList().size(), 1);
    QWidget *clients = w.findChild<QMdiArea *>()->subWindowList().first()->widget();
    ASSERT_EQ(clients->objectName(), "CLIENTWIN");
    ASSERT_TRUE(activate(clients));
    CommandSpies spies;
    spies.watch(allActions(clients));
    const struct {
        const char *field;
        QKeyCombination key;
        const char *command;
    } keys[] = {
        {"FNAME", Qt::CTRL | Qt::Key_Insert, "CLIENTAPPEND"},
        {"LNAME", Qt::Key_F3, "CLIENTFIND"},
        {"COMPANY", Qt::CTRL | Qt::Key_Delete, "EDITDELETE"},
        {"EMAIL", Qt::Key_F4, "GETADDRESSTEXT"},
        {"CITY", Qt::CTRL | Qt::Key_Home, "CLIENTGOTOP"},
        {"NOTES", Qt::CTRL | Qt::Key_End, "CLIENTGOBOTTOM"},
        {"NOTES", Qt::CTRL | Qt::Key_Insert, "CLIENTAPPEND"},
        {"SHIPTO", Qt::CTRL | Qt::Key_Home, "CLIENTGOTOP"},
        {"BBROWSER2", Qt::CTRL | Qt::Key_End, "CLIENTGOBOTTOM"},
        {"FNAME", Qt::Key_F12, "WINCLOSE"},
    };
    auto *tabs = clients->findChild<QTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    for (const auto &k : keys) {
        SCOPED_TRACE(std::string(k.field) + " " + k.command);
        QWidget *field = nullptr;
        for (int i = 0; i < tabs->count() && !field; ++i)
            if ((field = tabs->widget(i)->findChild<QWidget *>(QString::fromLatin1(k.field))))
                tabs->setCurrentIndex(i);
        ASSERT_NE(field, nullptr);
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
        press(k.key);
        EXPECT_EQ(spies.ran(), k.command);
        if (QString::fromLatin1(k.command) != QLatin1String("WINCLOSE"))
            tidy(w, clients);
    }
}

} // namespace

namespace
{

// The text fields of a table window's pages, one of each kind of field
// (a plain line, a picture or number field, a memo ...).
QList<QWidget *> textFieldsOfEachKind(QWidget *window)
{
    QList<QWidget *> fields;
    QStringList kinds;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const bool line = qobject_cast<QLineEdit *>(widget) &&
                          !qobject_cast<QAbstractSpinBox *>(widget->parentWidget()) &&
                          !qobject_cast<QComboBox *>(widget->parentWidget());
        const bool memo =
            qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTextEdit *>(widget);
        if ((!line && !memo) || !widget->isEnabled() || widget->focusPolicy() == Qt::NoFocus)
            continue;
        const QString kind = QString::fromLatin1(widget->metaObject()->className());
        if (kinds.contains(kind))
            continue;
        kinds << kind;
        fields << widget;
    }
    return fields;
}

// Brings the page (of every tab widget) that holds `field` to the front.
void showPageOf(QWidget *window, QWidget *field)
{
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(field))
                tabs->setCurrentIndex(i);
}

// The keys of every table window run its commands from any of its text
// fields: a field does not take them as its own editing keys (Ctrl+Insert as
// Copy, Ctrl+Delete as delete a word, Ctrl+Home and Ctrl+End as the ends of
// its text). Exit is pressed last.
TEST_F(WindowKeys, EveryTableWindowsKeysRunItsCommandsFromItsTextFields)
{
    const struct {
        QKeyCombination open;
        const char *window;
    } windows[] = {
        {Qt::Key_F3, "INVWIN"},      {Qt::Key_F4, "CLIENTWIN"}, {Qt::Key_F5, "INVOICEWIN"},
        {Qt::Key_F6, "SUPPLIERWIN"}, {Qt::Key_F7, "POWIN"},
    };
    STANDARDSHELLWINDOW w;
    w.show();
    for (const auto &opened : windows) {
        SCOPED_TRACE(opened.window);
        ASSERT_TRUE(activate(&w));
        press(opened.open);
        ASSERT_EQ(w.findChild<QMdiArea *>()->subWindowList().size(), 1);
        QWidget *window = w.findChild<QMdiArea *>()->subWindowList().first()->widget();
        ASSERT_EQ(window->objectName(), opened.window);
        ASSERT_TRUE(activate(window));
        QList<QAction *> keyed;
        QAction *exit = nullptr;
        for (QAction *action : allActions(window)) {
            if (action->shortcut().isEmpty() || !action->isEnabled())
                continue;
            if (action->shortcut() == QKeySequence(Qt::Key_F12))
                exit = action;
            else
                keyed << action;
        }
        ASSERT_NE(exit, nullptr);
        const QList<QWidget *> fields = textFieldsOfEachKind(window);
        ASSERT_FALSE(fields.isEmpty());
        CommandSpies spies;
        spies.watch(allActions(window));
        for (QWidget *field : fields) {
            for (QAction *action : std::as_const(keyed)) {
                SCOPED_TRACE(field->objectName().toStdString() + " " +
                             field->metaObject()->className() + " " +
                             action->shortcut().toString().toStdString());
                showPageOf(window, field);
                field->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), field);
                press(action->shortcut()[0]);
                EXPECT_EQ(spies.ran(), action->objectName().toStdString());
                tidy(w, window);
                ASSERT_TRUE(activate(window));
            }
        }
        showPageOf(window, fields.first());
        fields.first()->setFocus();
        press(exit->shortcut()[0]);
        EXPECT_EQ(spies.ran(), exit->objectName().toStdString());
        for (int round = 0; round < 2; ++round) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_TRUE(w.findChild<QMdiArea *>()->subWindowList().isEmpty());
    }
}

} // namespace
