/*
 * Shows a black, frameless picture window for a limited time at start-up. Both constructors end in
 * INIT, which builds the controls and prepares the one-shot timer without starting it. SHOW starts
 * that timer, and its timeout runs TIMER, which schedules deletion, so the object must be made
 * with new and not used afterwards.
 */
#include "shell/splashscreen.h"

#include "common/clock.h"
#include "common/globals.h"
#include "controls/dialogbuilder.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

SPLASHSCREEN::SPLASHSCREEN(QObject *owner) : QDialog(nullptr)
{
    Q_UNUSED(owner);
    controls::DialogResource resource;
    // A missing resource still gives the black window with its picture.
    if (!controls::loadDialogResource(QStringLiteral("SPLASHSCREEN"), resource)) {
        resource.name = QStringLiteral("SplashScreen");
        resource.caption = QStringLiteral("Dialog Caption");
        resource.size = QSize(164, 112);
    }
    INIT(resource);
}

SPLASHSCREEN::SPLASHSCREEN(const controls::DialogResource &resource, QObject *owner)
    : QDialog(nullptr)
{
    Q_UNUSED(owner);
    INIT(resource);
}

void SPLASHSCREEN::INIT(const controls::DialogResource &resource)
{
    controls::buildDialog(resource, this, this);
    setWindowTitle(QStringLiteral("Dialog Caption"));
    setObjectName(QStringLiteral("SPLASHSCREEN"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    // Closing the main window ends the program even while the splash is up.
    setAttribute(Qt::WA_QuitOnClose, false);

    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    const QPixmap picture = splashPicture();
    // The label's object name leads back to its resource entry; labels of another kind keep what
    // buildDialog gave them.
    for (QLabel *label : findChildren<QLabel *>()) {
        const controls::ControlResource *control = resource.control(label->objectName());
        if (control && control->kind == controls::ControlKind::Picture) {
            label->setPixmap(picture);
            label->setAlignment(Qt::AlignCenter);
        }
    }

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    timer_.setSingleShot(true);
    timer_.setInterval(DisplayMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &SPLASHSCREEN::TIMER);
}

void SPLASHSCREEN::SHOW()
{
    show();
    raise();
    // Started before the pause below, so that second counts towards the 3000 ms.
    timer_.start();
    QCoreApplication::processEvents();
    service<Clock>().wait(1);
}

// Accepting without calling QDialog's handler is what keeps Escape from rejecting the dialog.
void SPLASHSCREEN::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

void SPLASHSCREEN::TIMER()
{
    timer_.stop();
    hide();
    // Deletion waits for the event loop, because this slot runs from a signal of timer_, a member
    // of the object.
    deleteLater();
}

QPixmap SPLASHSCREEN::splashPicture()
{
    QPixmap picture(234, 170);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    // Sized in pixels, so the lettering keeps its proportion to the fixed 234 by 170 picture at
    // any screen resolution.
    font.setPixelSize(44);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter,
                     ProductCaption.isEmpty() ? QStringLiteral("Tolvane") : ProductCaption);
    return picture;
}
