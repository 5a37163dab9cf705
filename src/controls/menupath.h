#pragma once
// Menus named by path in the menu tables of the windows: "&File|&Export"
// is the Export menu inside the File menu of a menu bar. And the "Window"
// menu of a window: the list of the open windows of the main window.
#include <QHash>
#include <QKeyCombination>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace controls
{

// The menu the path names under `bar`, made (and kept in `made` under its
// path) where it is missing; `madeNow` is told of each menu made, with its
// path, so a window can add to it.
QMenu *menuAtPath(QMenuBar *bar, QHash<QString, QMenu *> &made, const QString &path,
                  const std::function<void(const QString &, QMenu *)> &madeNow = {});

// An action of a menu table, owned by `owner`: the caption, with the key's
// text after a tab where there is one, named by its operation, with its status
// tip and, unless `key` is empty, that key as its shortcut.
QAction *menuTableAction(QObject *owner, const char *caption, const char *operation,
                         QKeyCombination key, const char *keyText, const char *status);

// Makes `menu` the list of the open child windows of the main window that
// owns `window`: each time it opens it holds one entry per window shown, by
// its caption, in the order they were opened (the child windows of the main
// window's client area first), `window`'s own entry checked; choosing an
// entry brings that window up, restored when it was minimised.
void listOpenWindows(QMenu *menu, QWidget *window);

} // namespace controls
