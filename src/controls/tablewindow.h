#pragma once
// What the table windows (clients, suppliers, invoices, purchase orders,
// inventory) build the same way: the frame with its tab control, the menu
// bar made from a window's menu table, the toolbar made from its tool
// table, and the look-up of a command by its operation or caption. Each
// window keeps its own tables and the bodies of its commands; these
// helpers only turn the tables into Qt actions.
//
// Menu actions are children of their menus, named by their operation, with
// the key's text after a tab in the caption and the key as a window-wide
// shortcut. Tool buttons are children of the toolbar, named by their caption,
// and trigger the menu action they stand for.
#include <QHash>
#include <QKeyCombination>
#include <QList>
#include <QMargins>
#include <QString>
#include <QStyle>

#include <functional>
#include <span>

class DBSERVER;
class QAction;
class QMainWindow;
class QMenu;
class QTabWidget;
class QToolBar;
class QWidget;

namespace controls
{

// One entry of a window's menu table: its menu path ("&File|&Print..."),
// caption (none: only the separator after it), key text and key, operation
// (none: a disabled entry without a command), a separator after it, its
// status-bar text, its help topic (the "helpTopic" property) and its menu
// number (the "menuId" property; 0 for none).
struct MenuTableEntry {
    const char *path;
    const char *caption;
    const char *keyText;
    QKeyCombination key;
    const char *operation;
    bool separatorAfter;
    const char *status;
    const char *help = nullptr;
    int id = 0;
};

// Runs a menu command: the window's operation (or its owner's, or the window
// class of that name); when nothing takes it, says the command is not
// available under `name`.
void runMenuCommand(QWidget *window, const QString &operation, const QString &name);

// What a menu action does when chosen: the operation and the caption without
// its '&'.
using MenuDispatch = std::function<void(const QString &operation, const QString &name)>;

// Adds the table's menus and entries to the window's menu bar and returns the
// actions that carry an operation, in table order. `menus` receives every menu
// made, by its path. Without `dispatch` a choice runs runMenuCommand. The
// entries' keys come before the window's fields (menuKeysBeforeFields).
QList<QAction *> buildMenuTable(QMainWindow *window, std::span<const MenuTableEntry> entries,
                                QHash<QString, QMenu *> &menus, const MenuDispatch &dispatch = {});

// The keys of `commands` run their commands wherever the focus is in
// `window`, in a text field too: a field does not keep such a key as an
// editing key of its own (Ctrl+Insert to copy, Ctrl+Home and Ctrl+End to the
// ends of its text), as a menu's keys come before the fields on the desktop
// the stations run. Fields the window makes later are covered as well;
// dialogs of their own are not.
void menuKeysBeforeFields(QWidget *window, const QList<QAction *> &commands);

// One entry of a window's tool table: caption, tip (none: no tip), the
// operation of its menu entry, the picture, and separators before and after.
struct ToolTableEntry {
    const char *caption;
    const char *tip;
    const char *operation;
    QStyle::StandardPixmap picture;
    bool separatorBefore = false;
    bool separatorAfter = false;
};

// The window's fixed toolbar ("Toolbar", text under the pictures) with a
// button per entry; each triggers the menu action of its operation among
// `commands` (none there: the button does nothing).
QToolBar *buildToolBarTable(QMainWindow *window, std::span<const ToolTableEntry> entries,
                            const QList<QAction *> &commands);

// The action among `actions` with that object name, or null.
QAction *actionNamed(const QList<QAction *> &actions, const QString &name);

// The window's frame built from the dialog resource `dialog` (named
// `frameName`), filled by a tab control named `tabsName` (control id 100)
// within `margins`; the window takes the frame's size and, before it
// closes, the edit being typed (controls/pendingedit.h).
QTabWidget *buildTabbedFrame(QMainWindow *window, const QString &frameName, const QString &dialog,
                             const QString &tabsName, const QMargins &margins);

// The tabs as the table windows show them: as wide as their captions, at
// least 69 pixels, 18 high; the pages fitted to the tabs (fitPagesToTabs).
void styleWindowTabs(QTabWidget *tabs);

// Every page of `tabs` laid out by its dialog resource keeps its controls
// within the room the tab control gives it (keepControlsInRoom): in a window
// smaller than the page was drawn for, they shrink rather than being cut.
void fitPagesToTabs(QTabWidget *tabs);

// Shows the page whose tab reads `caption` (the last such, if several).
void showTab(QTabWidget *tabs, const QString &caption);

// True when the user, of level 3 or more, answers OK to `question` (title
// "CONFIRM BULK DELETION"); a lower level is refused (SORRY) unasked.
bool confirmBulkDeletion(const QString &question);

// Visits the records of `t` by record number, from 1 to the record count
// when the visit began, deleted ones included, with the table's notices held;
// `visit` (given the record number) returns false to stop there. Then
// commits and passes over deleted records again as the program does.
void visitEveryRecord(DBSERVER &t, const std::function<bool(quint32 recno)> &visit);

// The duplicate check of the name-and-address tables (clients, suppliers):
// neighbours in `numberOrder` sharing a customer number (CUSTNO, trimmed, not
// empty), then neighbours in `nameOrder` with the same first and last names
// (not both empty), each pair asked about with OK to go on, the status bar
// counting the records. A Cancel in the first walk ends the check unless
// `namesAfterCancel`; `nameQuestion` gives the question for a shared name.
// The table is left in `nameOrder`, where the check stopped.
void checkNeighbourDuplicates(DBSERVER &t, int numberOrder, int nameOrder,
                              const std::function<QString(const QString &name)> &nameQuestion,
                              bool namesAfterCancel);

// The comma-delimited file ("*.csv") chosen in "SELECT THE IMPORT FILE" and
// confirmed ("Import items from " and the name, "CONFIRM"); empty when none
// was chosen or the import was cancelled. The program's folder is current
// again afterwards.
QString chooseImportFile(QWidget *owner, bool hideReadOnly);

// After the current record was deleted: the next record of the order, or at
// the end the one before; the order's last record when that leaves none.
void stepOffDeletedRecord(DBSERVER &t);

} // namespace controls
