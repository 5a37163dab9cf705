/*
 * Ties each class name to a factory, so a window is built only when its factory runs, with the
 * owner passed in then; the strings must match the names callers ask for.
 */
#include "shell/shellwindows.h"

#include "controls/windows.h"
#include "shell/aboutdialog.h"
#include "shell/backupwindow.h"
#include "shell/getid.h"

void registerShellWindows()
{
    controls::registerWindow(QStringLiteral("BACKUP"),
                             [](QWidget *owner) -> QWidget * { return new BACKUP(owner); });
    controls::registerWindow(QStringLiteral("ABOUTDIALOG"),
                             [](QWidget *owner) -> QWidget * { return new ABOUTDIALOG(owner); });
    controls::registerWindow(QStringLiteral("GETID"),
                             [](QWidget *owner) -> QWidget * { return new GETID(owner); });
}
