#include "controls/menupath.h"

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

} // namespace controls
