#include "controls/statustexts.h"

#include "common/statusline.h"

#include <QApplication>
#include <QString>
#include <QWidget>

namespace controls
{

QString statusTextOf(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        if (!w->statusTip().isEmpty())
            return w->statusTip();
        if (w->isWindow())
            break;
    }
    return {};
}

void showStatusTextsOnFocus()
{
    static bool following = false;
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (following || !application)
        return;
    following = true;
    static bool shown = false; // the line holds a control's text
    QObject::connect(application, &QApplication::focusChanged, application,
                     [](QWidget *, QWidget *now) {
                         const QString text = statusTextOf(now);
                         if (!text.isEmpty()) {
                             service<StatusLine>().hold(text);
                             shown = true;
                         } else if (shown && now) {
                             service<StatusLine>().hold(QString());
                             shown = false;
                         }
                     });
}

} // namespace controls
