#include "register/entry/custordermenu.h"

#include <QAction>
#include <QDialog>
#include <QKeySequence>
#include <QPushButton>
#include <QSet>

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

BODIALOGMENU::BODIALOGMENU(QDialog *dialog) : QMenuBar(dialog)
{
    setObjectName(QStringLiteral("BODIALOGMENU"));
    setNativeMenuBar(false);
    addSeparator();
    for (const MenuCommand &item : kCommands) {
        QAction *action = addAction(QString::fromLatin1(item.text));
        action->setProperty(kCommandId, item.id);
        const QByteArray method(item.method);
        connect(action, &QAction::triggered, dialog,
                [dialog, method] { QMetaObject::invokeMethod(dialog, method.constData()); });
    }
    // The keys act wherever the focus is in the dialog.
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

void setDialogMenu(QDialog *dialog, QMenuBar *bar)
{
    const int barHeight = bar->sizeHint().height();
    for (QWidget *control : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control != bar && !control->isWindow())
            control->move(control->x(), control->y() + barHeight);
    }
    dialog->resize(dialog->width(), dialog->height() + barHeight);
    bar->setGeometry(0, 0, dialog->width(), barHeight);

    QSet<QString> mnemonics;
    for (QAction *action : bar->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        if (!key.isEmpty())
            mnemonics.insert(key.toString());
    }
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        if (!key.isEmpty() && mnemonics.contains(key.toString()))
            button->setShortcut(QKeySequence());
    }
}
