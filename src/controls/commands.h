#pragma once
// How menu commands reach their operations. A command carries an operation
// name; it runs the window's operation of that name (a slot or invokable
// method without arguments), or, when the window has none, its owner's; when
// neither has it and a window class of that name is registered in the
// window registry (controls/windows.h), it opens a window of that class with
// the window as owner.
#include <QString>

class QObject;
class QWidget;

namespace controls
{

// The owner of a window: the window its parent belongs to, or null.
QWidget *ownerOf(QWidget *window);

// True when `target` has an argument-less operation of that name.
bool hasOperation(const QObject *target, const QString &operation);

// Runs the command for `window` by the rule above, once the window's pending
// edit is taken (controls/pendingedit.h); a control that refuses what it
// holds stops the command (true: it was taken, by the refusal). False when
// nothing took it (no operation and no window class of that name).
bool runCommand(QWidget *window, const QString &operation);

} // namespace controls
