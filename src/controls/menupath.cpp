/*
 * Turns the text of menu tables into Qt menus and actions, and fills a menu with the windows open
 * under one main window. A path is walked part by part through a map that the caller keeps, so
 * later calls with the same map land in the menus made before. The window list keeps no state of
 * its own: opening the menu clears it and builds it again from the windows as they are then.
 */
#include "controls/menupath.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "controls/commands.h"

namespace controls
{

QMenu *menuAtPath(QMenuBar *bar, QHash<QString, QMenu *> &made, const QString &path,
                  const std::function<void(const QString &, QMenu *)> &madeNow)
{
    QMenu *menu = nullptr;
    QString sofar;
    for (const QString &part : path.split(QLatin1Char('|'))) {
        // The map is keyed by the whole path so far, not by the part. "&File|&Export" looks up
        // "&File" first and then "&File|&Export", so equal captions under different parents stay
        // apart.
        sofar = sofar.isEmpty() ? part : sofar + QLatin1Char('|') + part;
        QMenu *found = made.value(sofar);
        if (!found) {
            found = menu ? menu->addMenu(part) : bar->addMenu(part);
            made.insert(sofar, found);
            if (madeNow)
                madeNow(sofar, found);
        }
        menu = found;
    }
    return menu;
}

QAction *menuTableAction(QObject *owner, const char *caption, const char *operation,
                         QKeyCombination key, const char *keyText, const char *status)
{
    QString text = QString::fromLatin1(caption);
    // The key text is only shown after the tab; the working shortcut comes from `key` below, so
    // the two must be kept in agreement.
    if (*keyText)
        text += QLatin1Char('\t') + QString::fromLatin1(keyText);
    auto *action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(operation));
    action->setStatusTip(QString::fromLatin1(status));
    if (key != QKeyCombination())
        action->setShortcut(QKeySequence(key));
    return action;
}

namespace
{

// The main window above `window`: the last owner in its line of owners.
QWidget *mainWindowOf(QWidget *window)
{
    QWidget *main = ownerOf(window);
    while (QWidget *above = ownerOf(main))
        main = above;
    return main;
}

bool isShownWindow(const QWidget *widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && widget->isVisible() && (type == Qt::Window || type == Qt::Dialog);
}

void bringUp(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace

void listOpenWindows(QMenu *menu, QWidget *window)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, window] {
        // The entries belong to the menu, so clearing it deletes the old ones together with their
        // connections.
        menu->clear();
        QWidget *main = mainWindowOf(window);
        if (!main)
            return;
        auto add = [menu](const QString &caption, bool current, const std::function<void()> &up) {
            QAction *entry = menu->addAction(caption);
            entry->setCheckable(true);
            entry->setChecked(current);
            QObject::connect(entry, &QAction::triggered, menu, up);
        };
        auto *shell = qobject_cast<QMainWindow *>(main);
        if (auto *area = shell ? qobject_cast<QMdiArea *>(shell->centralWidget()) : nullptr) {
            for (QMdiSubWindow *frame : area->subWindowList(QMdiArea::CreationOrder)) {
                if (!frame->isVisible() || !frame->widget())
                    continue;
                // An entry outlives this loop and its window may be gone when it is chosen; the
                // guarded pointer is then null and the choice does nothing.
                const QPointer<QMdiSubWindow> held(frame);
                add(frame->widget()->windowTitle(), frame->isAncestorOf(window), [held, area] {
                    if (!held)
                        return;
                    if (held->isMinimized())
                        held->showNormal();
                    area->setActiveSubWindow(held);
                });
            }
        }
        // Direct children only: the frames inside the client area sit deeper and were listed
        // above.
        for (QWidget *child : main->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!isShownWindow(child))
                continue;
            const QPointer<QWidget> held(child);
            add(child->windowTitle(), child == window->window(), [held] {
                if (held)
                    bringUp(held);
            });
        }
    });
}

} // namespace controls
