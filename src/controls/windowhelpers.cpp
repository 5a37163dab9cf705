#include "controls/windowhelpers.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "controls/helpviewer.h"

#include <algorithm>
#include <cmath>

QMdiSubWindow *childFrameOf(QWidget *widget)
{
    for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (auto *frame = qobject_cast<QMdiSubWindow *>(w))
            return frame;
    return nullptr;
}

QRect screenFrame(QWidget *widget)
{
    if (!widget)
        return {};
    if (QMdiSubWindow *frame = childFrameOf(widget))
        return QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    return widget->window()->geometry();
}

QSize windowRoom(const QWidget *window, QSize largest)
{
    const QScreen *shown =
        window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (shown)
        largest = largest.boundedTo(shown->availableGeometry().size() - QSize(24, 60));
    // A child window of the main window's client area has that area's room.
    if (QMdiSubWindow *frame = childFrameOf(const_cast<QWidget *>(window)))
        if (QMdiArea *area = frame->mdiArea())
            largest = largest.boundedTo(childWindowRoom(area));
    return largest;
}

QSize childWindowRoom(QMdiArea *area)
{
    if (!area)
        return {};
    const int border = area->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int title = area->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return area->viewport()->size() - QSize(2 * border, title + 2 * border);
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

namespace
{

// Keeps the controls of a page within the page as it is resized: each
// control's place, size and font as built, scaled by the page's share of
// the room the controls take as built (never above it). The room is read
// from the controls themselves: a tab control may have resized the page
// already.
class ControlsInRoom : public QObject
{
  public:
    explicit ControlsInRoom(QWidget *page) : QObject(page)
    {
        QRect used;
        for (QWidget *child :
             page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isWindow())
                continue;
            controls_.append({child, child->geometry(), child->font()});
            used = used.united(child->geometry());
        }
        if (!used.isEmpty())
            built_ = QSize(used.right() + 1 + kMargin, used.bottom() + 1 + kMargin);
        page->installEventFilter(this);
        fit(page->size());
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fit(static_cast<QWidget *>(watched)->size());
        return false;
    }

  private:
    struct Control {
        QPointer<QWidget> widget;
        QRect rect;
        QFont font;
    };

    void fit(const QSize &size)
    {
        if (built_.isEmpty())
            return;
        const double factor = std::min(
            {1.0, double(size.width()) / built_.width(), double(size.height()) / built_.height()});
        if (factor == factor_)
            return;
        factor_ = factor;
        const auto scaled = [factor](int value) { return int(std::floor(value * factor)); };
        for (const Control &c : std::as_const(controls_)) {
            if (!c.widget)
                continue;
            c.widget->setGeometry(scaled(c.rect.x()), scaled(c.rect.y()), scaled(c.rect.width()),
                                  scaled(c.rect.height()));
            QFont font = c.font;
            // Half a point at a time, never below 6 points.
            if (factor < 1 && font.pointSizeF() > 0)
                font.setPointSizeF(std::max(6.0, std::floor(font.pointSizeF() * factor * 2) / 2));
            c.widget->setFont(font);
        }
    }

    static constexpr int kMargin = 4; // pixels kept free right of and below the controls
    QSize built_;
    QList<Control> controls_;
    double factor_ = 1;
};

} // namespace

void keepControlsInRoom(QWidget *page)
{
    if (!page || page->property("controlsInRoom").toBool())
        return;
    page->setProperty("controlsInRoom", true);
    new ControlsInRoom(page);
}

int MYGETSCREENFONTSIZE()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
}

HourglassPointer::HourglassPointer(QWidget *window) : window_(window)
{
    if (window_)
        window_->setCursor(Qt::WaitCursor);
}

HourglassPointer::~HourglassPointer()
{
    if (window_)
        window_->unsetCursor();
}

int titleBarWidth(const QWidget *window)
{
    if (!window || window->windowTitle().isEmpty())
        return 0;
    // A window without a caption bar (one that draws its own title) needs
    // no room for one.
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    if ((flags & Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip ||
        type == Qt::SplashScreen ||
        ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowTitleHint)))
        return 0;
    // A caption bar is drawn in the desktop's face, not in the window's own.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int width = metrics.horizontalAdvance(window->windowTitle()) + 8 * metrics.height();
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? std::min(width, screen->availableGeometry().width()) : width;
}

void widenLabelsToCaptions(QWidget *window)
{
    if (!window)
        return;
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->sizeHint().width() > label->width())
            label->resize(label->sizeHint().width(), label->height());
}

void keepTitleAndCloseBoxOnly(QWidget *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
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
    QPoint place = origin + centre - QPoint(halfWidth, halfHeight);
    // A window of its own wider or taller than its owner keeps its left and
    // top edges, where its caption and first controls are, on the screen.
    if (window->isWindow()) {
        const QScreen *screen = owner && owner->screen() ? owner->screen() : window->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            place.setX(std::max(area.left(), place.x()));
            place.setY(std::max(area.top(), place.y()));
        }
    }
    window->move(place);
}

// The help pages are built into the program and shown in its own viewer: the
// compiled help file Tolvane40.chm has no reader on this platform.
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
