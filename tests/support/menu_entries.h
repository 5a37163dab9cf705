#pragma once
// A window's menus as text, to compare with the entries a window must show.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>

// The entries of a menu: "-" for a separator, ">" after a submenu, "*"
// after a checked entry.
inline QStringList menuEntries(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator()
                    ? QStringLiteral("-")
                    : a->text() + (a->menu() ? ">" : "") + (a->isChecked() ? "*" : ""));
    return out;
}

// The pop-up of the window's menu bar captioned `text`; nullptr for none.
inline QMenu *barMenu(const QMainWindow &window, const QString &text)
{
    for (QAction *a : window.menuBar()->actions())
        if (a->text() == text)
            return a->menu();
    return nullptr;
}
