#pragma once
// Menus named by path in the menu tables of the windows: "&File|&Export"
// is the Export menu inside the File menu of a menu bar.
#include <QHash>
#include <QString>
#include <functional>

class QMenu;
class QMenuBar;

namespace controls
{

// The menu the path names under `bar`, made (and kept in `made` under its
// path) where it is missing; `madeNow` is told of each menu made, with its
// path, so a window can add to it.
QMenu *menuAtPath(QMenuBar *bar, QHash<QString, QMenu *> &made, const QString &path,
                  const std::function<void(const QString &, QMenu *)> &madeNow = {});

} // namespace controls
