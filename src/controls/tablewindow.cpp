/*
 * Turns a window's constant tables into menus, a toolbar and a tabbed frame, and holds the record
 * walks and questions the table windows share. The menu comes first: buildMenuTable names each
 * action it returns by its operation, and buildToolBarTable looks its buttons' targets up in that
 * list, so a button and its menu entry run the same command. The record helpers work on the
 * caller's table directly and leave it moved, so a caller that needs its old record must note it
 * beforehand.
 */
#include "controls/tablewindow.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "controls/commands.h"
#include "controls/dialogbuilder.h"
#include "controls/menupath.h"
#include "controls/myopendialog.h"
#include "controls/pendingedit.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "tables/counters.h"
#include "tables/dbserver.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace controls
{

namespace
{

// Sees the key overrides sent to the fields of one window: a key of its
// commands is kept from the field, so that the command's shortcut runs.
class MenuKeysFirst : public QObject
{
  public:
    // The commands are picked once, here: an action that gets its first shortcut later is not
    // covered, while a changed shortcut is, as the key is compared when pressed.
    MenuKeysFirst(QWidget *window, const QList<QAction *> &commands)
        : QObject(window), window_(window)
    {
        for (QAction *action : commands)
            if (action && !action->shortcut().isEmpty())
                commands_ << action;
    }
    // Qt sends ShortcutOverride to the focused widget before it tries the shortcuts, and a field
    // that accepts it gets the key as ordinary typing. Returning true keeps the event from the
    // field, so it cannot claim the key.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        // A dialog is a window of its own, so its fields keep their keys even when this window is
        // its parent.
        if (widget->window() != window_->window() || !window_->isAncestorOf(widget))
            return false;
        // Only text fields: a grid keeps its own keys (Page Down pages it).
        if (!qobject_cast<QLineEdit *>(widget) && !qobject_cast<QPlainTextEdit *>(widget) &&
            !qobject_cast<QTextEdit *>(widget) && !qobject_cast<QComboBox *>(widget))
            return false;
        const QKeySequence key(static_cast<QKeyEvent *>(event)->keyCombination());
        // A disabled command leaves its key to the field, so the key still edits there. The whole
        // combination must match: Ctrl+Shift+Home is not taken for Ctrl+Home.
        for (const QAction *action : std::as_const(commands_))
            if (action && action->isEnabled() && action->shortcut() == key)
                return true; // not taken by the field: the command's key runs
        return false;
    }

  private:
    QWidget *window_;
    // Guarded pointers, as an action may be deleted with its menu while the filter still lives.
    QList<QPointer<QAction>> commands_;
};

} // namespace

void menuKeysBeforeFields(QWidget *window, const QList<QAction *> &commands)
{
    // Set on the application rather than on the fields, which is how fields made later are
    // covered. The window owns the filter, so it ends with the window.
    qApp->installEventFilter(new MenuKeysFirst(window, commands));
}

void runMenuCommand(QWidget *window, const QString &operation, const QString &name)
{
    if (!runCommand(window, operation))
        windowAvailable(operation, name);
}

QList<QAction *> buildMenuTable(QMainWindow *window, std::span<const MenuTableEntry> entries,
                                QHash<QString, QMenu *> &menus, const MenuDispatch &dispatch)
{
    QList<QAction *> commands;
    for (const MenuTableEntry &entry : entries) {
        QMenu *menu = menuAtPath(window->menuBar(), menus, QString::fromLatin1(entry.path));
        if (!entry.caption) {
            if (entry.separatorAfter)
                menu->addSeparator();
            continue;
        }
        QString caption = QString::fromLatin1(entry.caption);
        if (entry.keyText)
            caption += QLatin1Char('\t') + QString::fromLatin1(entry.keyText);
        QAction *action = menu->addAction(caption);
        if (entry.status)
            action->setStatusTip(QString::fromLatin1(entry.status));
        if (entry.help)
            action->setProperty("helpTopic", QString::fromLatin1(entry.help));
        // Placed before the operation is tested, so that a disabled entry gets its separator too.
        if (entry.separatorAfter)
            menu->addSeparator();
        // An entry without an operation keeps its status text and help topic but gets no name, key
        // or connection, and is left out of the returned list.
        if (!entry.operation) {
            action->setEnabled(false);
            continue;
        }
        const QString operation = QString::fromLatin1(entry.operation);
        action->setObjectName(operation);
        if (entry.id)
            action->setProperty("menuId", entry.id);
        // The key text decides: an entry with a key but no text for it gets no shortcut.
        if (entry.keyText) {
            action->setShortcut(QKeySequence(entry.key));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        // Taken from the table again because `caption` may now hold the key text; "&Print..."
        // becomes "Print...".
        const QString name = QString::fromLatin1(entry.caption).remove(QLatin1Char('&'));
        if (dispatch)
            QObject::connect(action, &QAction::triggered, window,
                             [dispatch, operation, name] { dispatch(operation, name); });
        else
            QObject::connect(action, &QAction::triggered, window, [window, operation, name] {
                runMenuCommand(window, operation, name);
            });
        commands.append(action);
    }
    // A table window's keys run its commands from its text fields too.
    menuKeysBeforeFields(window, commands);
    return commands;
}

QToolBar *buildToolBarTable(QMainWindow *window, std::span<const ToolTableEntry> entries,
                            const QList<QAction *> &commands)
{
    QToolBar *toolBar = window->addToolBar(QStringLiteral("Toolbar"));
    toolBar->setObjectName(QStringLiteral("Toolbar"));
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolTableEntry &entry : entries) {
        if (entry.separatorBefore)
            toolBar->addSeparator();
        const QString caption = QString::fromLatin1(entry.caption);
        auto *action = new QAction(window->style()->standardIcon(entry.picture), caption, toolBar);
        action->setObjectName(caption);
        if (entry.tip)
            action->setToolTip(QString::fromLatin1(entry.tip));
        // Goes through the menu action rather than the operation, so the window's own dispatch
        // applies to the button as well.
        if (QAction *menu = actionNamed(commands, QString::fromLatin1(entry.operation)))
            QObject::connect(action, &QAction::triggered, menu, &QAction::trigger);
        toolBar->addAction(action);
        if (entry.separatorAfter)
            toolBar->addSeparator();
    }
    return toolBar;
}

// Case counts and the first match wins: an operation listed twice gives its button the earlier
// entry. The list must hold no null.
QAction *actionNamed(const QList<QAction *> &actions, const QString &name)
{
    for (QAction *action : actions)
        if (action->objectName() == name)
            return action;
    return nullptr;
}

QTabWidget *buildTabbedFrame(QMainWindow *window, const QString &frameName, const QString &dialog,
                             const QString &tabsName, const QMargins &margins)
{
    auto *frame = new QWidget(window);
    frame->setObjectName(frameName);
    buildDialog(dialog, frame, window);
    auto *tabs = new QTabWidget(frame);
    tabs->setObjectName(tabsName);
    tabs->setProperty("controlId", 100);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(margins);
    layout->addWidget(tabs);
    // Read before the frame becomes the central widget, because from then on the window's layout
    // sets the frame's size.
    const QSize size = frame->size();
    window->setCentralWidget(frame);
    window->resize(size);
    keepPendingEditOnClose(window);
    return tabs;
}

void styleWindowTabs(QTabWidget *tabs)
{
    tabs->tabBar()->setExpanding(false);
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 69px; height: 18px; }"));
    // Reaches only the pages already added, so the tabs must be filled before this is called.
    fitPagesToTabs(tabs);
}

void fitPagesToTabs(QTabWidget *tabs)
{
    // Pages laid out by a resource have no layout of their own; a grid page
    // or a scrolling one looks after its own size.
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        if (page && !page->layout() && !qobject_cast<QAbstractScrollArea *>(page))
            keepControlsInRoom(page);
    }
}

// The caption must equal the tab's whole text, any '&' included; without a match the current page
// stays.
void showTab(QTabWidget *tabs, const QString &caption)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption)
            tabs->setCurrentIndex(i);
}

bool confirmBulkDeletion(const QString &question)
{
    if (AccessLevel < 3) {
        SORRY();
        return false;
    }
    return MSG_OC(question, QStringLiteral("CONFIRM BULK DELETION"));
}

// Does not move the table itself: `visit` must go to the record number it is given. The table
// stays wherever the last visit left it.
void visitEveryRecord(DBSERVER &t, const std::function<bool(quint32 recno)> &visit)
{
    t.SuspendNotification();
    t.SetDeleted(false);
    // Fixed before the walk, so records that `visit` appends are not visited: with 5 at the start,
    // the walk ends at 5 even if 2 are added.
    const quint32 last = t.RecCount();
    for (quint32 recno = 1; recno <= last; ++recno)
        if (!visit(recno))
            break;
    // Reached after an early stop too, so what was done up to then is committed.
    t.Commit();
    t.SetDeleted(DeletedRecordsHidden);
    t.ResetNotification();
}

// Both walks read a record, step on and compare it with the next, so equal records are found only
// where the order puts them side by side. Three in a row sharing a number raise two questions,
// first with second and second with third.
void checkNeighbourDuplicates(DBSERVER &t, int numberOrder, int nameOrder,
                              const std::function<QString(const QString &name)> &nameQuestion,
                              bool namesAfterCancel)
{
    const auto text = [&t](const char *name) {
        return t.FieldGet(QString::fromLatin1(name)).toString().trimmed();
    };
    // The two blanks keep the parts apart: "ANN MARIE" with "LEE" differs from "ANN" with "MARIE
    // LEE". They also mean that a record without names does not give an empty text.
    const auto fullName = [&text] { return text("FNAME") + QStringLiteral("  ") + text("LNAME"); };
    BusyPointer busy;
    t.SetOrder(numberOrder);
    t.GoTop();
    int count = 0;
    bool more = true;
    while (more && !t.EOF_()) {
        STATBAR(QStringLiteral("Customer number checking record ") + QString::number(++count));
        const QString number = text("CUSTNO");
        const QString name = fullName();
        t.Skip(1);
        // The last record has no neighbour to be compared with.
        if (t.EOF_())
            break;
        if (!number.isEmpty() && number == text("CUSTNO")) {
            busy.done();
            more = MSG_OC(QStringLiteral("Customer number ") + number +
                              QStringLiteral(" is being shared by ") + name +
                              QStringLiteral(" and ") + fullName() +
                              QStringLiteral(". Do you want to look for more duplicates?"),
                          QStringLiteral("CUSTOMER NUMBER DUPLICATION"));
        }
    }
    // Done after a Cancel as well, which then leaves the table on the first record by name.
    t.SetOrder(nameOrder);
    t.GoTop();
    count = 0;
    if (namesAfterCancel)
        more = true;
    // A Cancel that ends the check leaves the status line as it stood.
    if (more)
        STATBAR(QStringLiteral(" "));
    while (more && !t.EOF_()) {
        STATBAR(QStringLiteral("Name checking record ") + QString::number(++count));
        const QString name = fullName();
        // Tests the fields, as the joined name is never empty, and does so before the step, while
        // the table is still on this record.
        const bool named = !text("FNAME").isEmpty() || !text("LNAME").isEmpty();
        t.Skip(1);
        if (t.EOF_())
            break;
        if (named && name == fullName()) {
            busy.done();
            more = MSG_OC(nameQuestion(name), QStringLiteral("NAME DUPLICATION"));
        }
    }
}

QString chooseImportFile(QWidget *owner, bool hideReadOnly)
{
    MYOPENDIALOG dialog(owner, QStringLiteral("*.csv"));
    dialog.Caption(QStringLiteral("SELECT THE IMPORT FILE"));
    if (hideReadOnly)
        dialog.HideReadOnly(true);
    dialog.Show();
    const QString name = dialog.FileName();
    // Comes before both early returns, so the folder is put back after a cancelled choice too.
    SETDRIVE();
    if (name.isEmpty())
        return {};
    if (!MSG_OC(QStringLiteral("Import items from ") + name, QStringLiteral("CONFIRM")))
        return {};
    return name;
}

void stepOffDeletedRecord(DBSERVER &t)
{
    if (t.EOF_())
        t.Skip(-1);
    else
        t.Skip(1);
    // After the last of several records was deleted, the step runs past the end, and the table
    // goes back to the bottom of the order.
    if (t.EOF_())
        t.GoBottom();
}

} // namespace controls
