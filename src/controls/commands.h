#pragma once
// How menu commands reach their operations. A command carries an operation
// name; it runs the window's operation of that name (a slot or invokable
// method without arguments), or, when the window has none, its owner's; when
// neither has it and a window class of that name is registered, a new window
// of that class is made with the window as owner and shown (a dialog is run
// modally and then deleted).
#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace controls
{

using WindowFactory = std::function<QWidget *(QWidget *owner)>;

// Registers (or, with an empty factory, removes) the window class `name`.
void registerWindowClass(const QString &name, WindowFactory factory);
bool hasWindowClass(const QString &name);

// The owner of a window: the window its parent belongs to, or null.
QWidget *ownerOf(QWidget *window);

// True when `target` has an argument-less operation of that name.
bool hasOperation(const QObject *target, const QString &operation);

// Runs the command for `window` by the rule above. False when nothing took
// it (no operation and no window class of that name).
bool runCommand(QWidget *window, const QString &operation);

} // namespace controls
