#include "controls/menupath.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace controls
{

QMenu *menuAtPath(QMenuBar *bar, QHash<QString, QMenu *> &made, const QString &path,
                  const std::function<void(const QString &, QMenu *)> &madeNow)
{
    QMenu *menu = nullptr;
    QString sofar;
    for (const QString &part : path.split(QLatin1Char('|'))) {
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
    if (*keyText)
        text += QLatin1Char('\t') + QString::fromLatin1(keyText);
    auto *action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(operation));
    action->setStatusTip(QString::fromLatin1(status));
    if (key != QKeyCombination())
        action->setShortcut(QKeySequence(key));
    return action;
}

} // namespace controls
