#include "controls/windowhelpers.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "controls/helpviewer.h"

#include <algorithm>
#include <cmath>

QSize windowRoom(const QWidget *window, QSize largest)
{
    const QScreen *shown =
        window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (shown)
        largest = largest.boundedTo(shown->availableGeometry().size() - QSize(24, 60));
    return largest;
}

void scaleWindowToFit(QWidget *window, const QSize &room)
{
    if (!window || room.isEmpty() || window->width() <= 0 || window->height() <= 0)
        return;
    const double factor = std::min(
        {1.0, double(room.width()) / window->width(), double(room.height()) / window->height()});
    if (factor >= 1)
        return;
    const auto scaled = [factor](int value) { return int(std::floor(value * factor)); };
    for (QWidget *child : window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect r = child->geometry();
        child->setGeometry(scaled(r.x()), scaled(r.y()), scaled(r.width()), scaled(r.height()));
        QFont font = child->font();
        font.setPointSizeF(std::max(6.0, font.pointSizeF() * factor));
        child->setFont(font);
    }
    window->resize(scaled(window->width()), scaled(window->height()));
}

int MYGETSCREENFONTSIZE()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
}

void WINCENTER(QWidget *window)
{
    if (!window)
        return;
    const int halfWidth = window->width() / 2;
    const int halfHeight = window->height() / 2;
    QWidget *owner = window->parentWidget();
    QPoint origin;
    QPoint centre;
    if (!owner) {
        const QScreen *screen =
            window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 640, 480);
        origin = area.topLeft();
        centre = QPoint(area.width() / 2, (area.height() - 70) / 2);
    } else {
        // A window of its own is placed in screen positions, a control in its owner's.
        if (window->isWindow())
            origin = owner->mapToGlobal(QPoint(0, 0));
        centre = QPoint(owner->width() / 2, (owner->height() - 70) / 2);
    }
    window->move(origin + centre - QPoint(halfWidth, halfHeight));
}

void TVHELP(QWidget *window, const QString &topic)
{
    static QPointer<controls::HelpViewer> ownerless;
    controls::HelpViewer *viewer = nullptr;
    if (window) {
        viewer = window->findChild<controls::HelpViewer *>(QString(), Qt::FindDirectChildrenOnly);
        if (!viewer)
            viewer = new controls::HelpViewer(window);
    } else {
        if (!ownerless) {
            ownerless = new controls::HelpViewer(nullptr);
            ownerless->setAttribute(Qt::WA_DeleteOnClose);
        }
        viewer = ownerless;
    }
    viewer->showTopic(topic);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}
