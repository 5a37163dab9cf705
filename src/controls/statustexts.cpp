#include "controls/statustexts.h"

#include "common/statusline.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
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

namespace
{

// The application the first time it is asked for with `installed` (which is
// then set); null on later calls and without a widget application.
QApplication *applicationOnce(bool &installed)
{
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (installed || !application)
        return nullptr;
    installed = true;
    return application;
}

} // namespace

void showStatusTextsOnFocus()
{
    static bool following = false;
    QApplication *application = applicationOnce(following);
    if (!application)
        return;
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

namespace
{

// True when a status tip sent to `widget` reaches a status bar: a main
// window on its way up to its top-level window has one of its own.
bool reachesStatusBar(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const QMainWindow *>(w) &&
            w->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// Takes the status tips of menus that would reach no status bar to the
// program's status line.
class MenuStatusTexts : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::StatusTip ||
            !(qobject_cast<QMenuBar *>(watched) || qobject_cast<QMenu *>(watched)))
            return false;
        if (reachesStatusBar(static_cast<QWidget *>(watched)))
            return false;
        service<StatusLine>().hold(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
};

} // namespace

void showMenuStatusTexts()
{
    static bool installed = false;
    if (QApplication *application = applicationOnce(installed))
        application->installEventFilter(new MenuStatusTexts(application));
}

} // namespace controls
