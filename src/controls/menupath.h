#pragma once
// Menus named by path in the menu tables of the windows: "&File|&Export"
// is the Export menu inside the File menu of a menu bar.
#include <QHash>
#include <QKeyCombination>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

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

} // namespace controls
