#include "register/entry/custordermenu.h"

#include <QAction>
#include <QDialog>
#include <QKeySequence>

namespace
{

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

BODIALOGMENU::BODIALOGMENU(QDialog *dialog) : QWidget(dialog)
{
    setObjectName(QStringLiteral("BODIALOGMENU"));
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    for (const MenuCommand &item : kCommands) {
        QAction *action = addAction(QString::fromLatin1(item.text));
        action->setProperty(kCommandId, item.id);
        const QByteArray method(item.method);
        connect(action, &QAction::triggered, dialog,
                [dialog, method] { QMetaObject::invokeMethod(dialog, method.constData()); });
    }
    // The menu shows no entries: its commands are reached by their keys,
    // which act wherever the focus is in the dialog; the buttons keep their
    // Alt mnemonics.
    hide();
    for (const BODIALOGMENU_ACCELERATOR::Entry &entry : BODIALOGMENU_ACCELERATOR::entries()) {
        if (QAction *action = command(entry.command)) {
            action->setShortcut(QKeySequence(entry.key));
            action->setShortcutContext(Qt::WindowShortcut);
            dialog->addAction(action);
        }
    }
}

QAction *BODIALOGMENU::command(int id) const
{
    for (QAction *action : actions())
        if (action->property(kCommandId).toInt() == id)
            return action;
    return nullptr;
}
