/*
 * Keeps a table of menu fillers by name and pops up a newly filled menu when a control is
 * right-clicked. Attaching a menu only records its name and window on the control and connects a
 * handler; the filler is looked up at the click, so it may be registered or replaced after the
 * attaching. The recorded properties are what lets the same menu be carried to another control.
 */
#include "controls/contextmenus.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace controls
{

namespace
{

QHash<QString, ContextMenuFiller> &menus()
{
    // Built on first use, so a registration made during static initialisation finds the table
    // ready.
    static QHash<QString, ContextMenuFiller> registered;
    return registered;
}

const char *const MenuProperty = "contextMenuName";
const char *const TargetProperty = "contextMenuTarget";

} // namespace

ContextMenuFiller registerContextMenu(const QString &name, ContextMenuFiller filler)
{
    const QString key = name.toUpper();
    // Empty when the name was free, so passing the returned filler back in restores the earlier
    // state, removal included.
    ContextMenuFiller previous = menus().value(key);
    if (filler)
        menus().insert(key, std::move(filler));
    else
        menus().remove(key);
    return previous;
}

QMenu *makeContextMenu(const QString &name, QWidget *control, QObject *window)
{
    const ContextMenuFiller filler = menus().value(name.toUpper());
    if (!filler)
        return nullptr;
    auto *menu = new QMenu(control);
    menu->setObjectName(name);
    filler(menu, control, window);
    return menu;
}

void setContextMenu(QWidget *control, const QString &name, QObject *window)
{
    if (!control)
        return;
    control->setProperty(MenuProperty, name);
    // A QPointer reads as null once the window is destroyed, so neither the property nor the
    // handler's copy can dangle.
    control->setProperty(TargetProperty, QVariant::fromValue(QPointer<QObject>(window)));
    // Without this policy Qt does not emit customContextMenuRequested.
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<QObject> target(window);
    QObject::connect(control, &QWidget::customContextMenuRequested, control,
                     [control, name, target](const QPoint &at) {
                         QMenu *menu = makeContextMenu(name, control, target);
                         if (!menu)
                             return;
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         // A list reports the click in its viewport.
                         const auto *area = qobject_cast<QAbstractScrollArea *>(control);
                         // The position counts from the viewport's corner there; mapping it from
                         // the control would shift the menu by the frame and any header.
                         const QWidget *from = area ? area->viewport() : control;
                         menu->popup(from->mapToGlobal(at));
                     });
}

QString contextMenuNameOf(const QWidget *control)
{
    return control ? control->property(MenuProperty).toString() : QString();
}

void carryContextMenu(const QWidget *from, QWidget *to)
{
    const QString name = contextMenuNameOf(from);
    if (name.isEmpty() || !to)
        return;
    setContextMenu(to, name, from->property(TargetProperty).value<QPointer<QObject>>());
}

} // namespace controls
