#pragma once
// A table window's commands as the user reaches them: the menu entry that
// runs an operation (the entry's object name is the operation) and the
// toolbar button with a caption.
#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QString>
#include <QToolBar>

namespace testsupport
{

inline QAction *menuCommand(QMainWindow *window, const QString &operation)
{
    return window->menuBar()->findChild<QAction *>(operation);
}

inline QAction *toolButton(const QMainWindow *window, const QString &caption)
{
    const auto *bar = window->findChild<QToolBar *>(QStringLiteral("Toolbar"));
    return bar ? bar->findChild<QAction *>(caption, Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace testsupport
