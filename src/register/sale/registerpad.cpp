#include "register/sale/registerpad.h"

#include <algorithm>

#include "common/messages.h"
#include "controls/dialogbuilder.h"
#include "register/sale/captionfit.h"

void buildPadWindow(QDialog *pad, const QString &resource)
{
    pad->setModal(true);
    QString error;
    if (!controls::buildDialog(resource, pad, pad, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    pad->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pad->setWindowTitle(QString());
    for (QPushButton *button : pad->findChildren<QPushButton *>()) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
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
