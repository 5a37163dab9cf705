#include "register/sale/registerpad.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <qdrawutil.h>

#include "common/messages.h"
#include "controls/dialogbuilder.h"
#include "register/sale/captionfit.h"

namespace
{

// The raised frame of a dialog around the pad, drawn over its edges and the
// controls that touch them, so that the strip stands apart from the window
// it lies over. It takes no clicks and no focus.
class PadFrame : public QWidget
{
  public:
    explicit PadFrame(QWidget *pad) : QWidget(pad)
    {
        setObjectName(QString::fromLatin1(PadFrameName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(pad->rect());
        pad->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        qDrawWinPanel(&painter, rect(), palette(), false);
    }
};

} // namespace

void buildPadWindow(QDialog *pad, const QString &resource)
{
    pad->setModal(true);
    QString error;
    if (!controls::buildDialog(resource, pad, pad, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    // A pop-up without the window manager's frame (no caption, no title
    // bar), drawn with a dialog's frame of its own.
    pad->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pad->setWindowTitle(QString());
    for (QPushButton *button : pad->findChildren<QPushButton *>()) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    new PadFrame(pad);
}

void fitPadToOwner(QDialog *pad)
{
    QSize room = windowRoom(pad);
    if (QWidget *owner = pad->parentWidget())
        room.setWidth(std::min(room.width(), owner->width()));
    scaleWindowToFit(pad, room);
    fitCaptions(pad);
}

void buildPad(QDialog *pad, const QString &resource)
{
    buildPadWindow(pad, resource);
    fitPadToOwner(pad);
}

void placePad(QDialog *pad)
{
    QWidget *owner = pad->parentWidget();
    if (!owner)
        return;
    // The owner's own client area: the register window is a child window of
    // the main window, whose frame is not the register's.
    const QPoint lowerLeft = owner->mapToGlobal(QPoint(0, owner->height()));
    pad->move(lowerLeft.x(), lowerLeft.y() - pad->height());
}

void placePadAtOrigin(QDialog *pad)
{
    if (QWidget *owner = pad->parentWidget())
        pad->move(owner->mapToGlobal(QPoint(0, 0)));
}
