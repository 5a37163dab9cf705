/*
 * Builds the dialog's menu bar from two tables joined by command id: one pairs each id with a text
 * and a method name, the other gives some of the ids a key. A click or a key triggers the action,
 * which calls the dialog's method by that name. The constructor also rearranges the dialog, so it
 * must run once, after the buttons and controls exist: a control added later would lie under the
 * bar.
 */
#include "register/entry/custordermenu.h"

#include <QAction>
#include <QDialog>
#include <QKeySequence>
#include <QPushButton>

namespace
{

// The method is looked up by name at run time, so a name that is no slot or invokable method of
// the dialog compiles but runs nothing.
struct MenuCommand {
    int id;
    const char *text;
    const char *method;
};

const MenuCommand kCommands[] = {
    {1680, "&Help\tAlt+F1", "HB_BACKORDERS"},
    {1681, "&Ignore\tF2", "BOIGNOREBUTTON"},
    {1682, "&OK", "BOOKBUTTON"},
    {1683, "&Cancel\tF12", "BOCANCELITEM"},
};

const char kCommandId[] = "commandId";

} // namespace

const QList<BODIALOGMENU_ACCELERATOR::Entry> &BODIALOGMENU_ACCELERATOR::entries()
{
    static const QList<Entry> table = {{Qt::ALT | Qt::Key_F1, 1680},
                                       {QKeyCombination(Qt::Key_F2), 1681},
                                       {QKeyCombination(Qt::Key_F12), 1683}};
    return table;
}

BODIALOGMENU::BODIALOGMENU(QDialog *dialog) : QMenuBar(dialog)
{
    setObjectName(QStringLiteral("BODIALOGMENU"));
    addSeparator();
    for (const MenuCommand &item : kCommands) {
        QAction *action = addAction(QString::fromLatin1(item.text));
        action->setProperty(kCommandId, item.id);
        const QByteArray method(item.method);
        connect(action, &QAction::triggered, dialog,
                [dialog, method] { QMetaObject::invokeMethod(dialog, method.constData()); });
    }
    for (const BODIALOGMENU_ACCELERATOR::Entry &entry : BODIALOGMENU_ACCELERATOR::entries()) {
        if (QAction *action = command(entry.command)) {
            action->setShortcut(QKeySequence(entry.key));
            action->setShortcutContext(Qt::WindowShortcut);
            dialog->addAction(action);
        }
    }
    // A button's Alt key is the bar's command of the same letter, which runs
    // the same method: one key held by both would be taken by neither.
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        button->setShortcut(QKeySequence());

    // The bar across the top, the controls below it.
    const int height = sizeHint().height();
    for (QWidget *child : dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child != this && !child->isWindow())
            child->move(child->x(), child->y() + height);
    // Equal minimum and maximum sizes mark a fixed-size dialog, which a plain resize could not
    // enlarge.
    const QSize size(dialog->width(), dialog->height() + height);
    if (dialog->minimumSize() == dialog->maximumSize())
        dialog->setFixedSize(size);
    else
        dialog->resize(size);
    setGeometry(0, 0, size.width(), height);
}

QAction *BODIALOGMENU::command(int id) const
{
    // The separator carries no id and reads as 0, so 0 cannot serve as a command id.
    for (QAction *action : actions())
        if (action->property(kCommandId).toInt() == id)
            return action;
    return nullptr;
}
