#pragma once
// The context menus that dialog resources name ("menu=NAME"): each is
// registered once under its name by the folder that owns its commands, as
// the window classes are (controls/windows.h), and made afresh each time a
// right click opens it. A menu that is not registered opens nothing.
//
// The menu is made with the control that was clicked and the window whose
// operations the control's buttons call; it is named by its resource name
// (objectName) and shows as a pop-up at the click, deleted when it closes.
#include <QPoint>
#include <QString>
#include <functional>

class QMenu;
class QObject;
class QWidget;

namespace controls
{

// Fills the menu for a right click on `control` of `window`.
using ContextMenuFiller = std::function<void(QMenu *menu, QWidget *control, QObject *window)>;

// Registers (or, with an empty filler, removes) the menu `name`; returns the
// filler it replaced.
ContextMenuFiller registerContextMenu(const QString &name, ContextMenuFiller filler);

// Makes the menu `name` for the control (null when it is not registered);
// the caller shows it.
QMenu *makeContextMenu(const QString &name, QWidget *control, QObject *window);

// Gives the control the context menu `name`: a right click on it pops the
// menu up where the click was. contextMenuNameOf tells the name it has.
void setContextMenu(QWidget *control, const QString &name, QObject *window);
QString contextMenuNameOf(const QWidget *control);
// Gives `to` the context menu `from` has, for the same window (a control a
// window puts in the place of one its resource built).
void carryContextMenu(const QWidget *from, QWidget *to);

} // namespace controls
