/*
 * Builds a modal window with a text list and a picture area under a greeting title, and keeps a
 * small monitor look-up beside it. The look-up's functions share one recorded monitor: the
 * enumeration step sets it and FINDMYMONITOR clears it. The window itself does not read that
 * record.
 */
#include "register/devices/customerdisplaywindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVariant>

#include "common/messages.h"
#include "controls/dialogbuilder.h"
#include "register/sale/captionfit.h"

namespace
{

// Points to a screen owned elsewhere; nothing here deletes it.
MonitorHandle recorded = nullptr;

const QString kGreeting = QStringLiteral("WELCOME");

} // namespace

POSCUSTDISPLAY::POSCUSTDISPLAY(QWidget *owner, const QVariant &extra) : QDialog(owner)
{
    setObjectName(QStringLiteral("POSCUSTDISPLAY"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("POSCUSTDISPLAY"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    // A title bar with the system menu and the close box alone: the boxes
    // named, so that the window manager adds no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(kGreeting);

    CUSTDISPLIST = controls::namedControl<QPlainTextEdit>(this, "CUSTDISPLIST");
    CUSTDISPLIST->setFrameShape(QFrame::StyledPanel);
    CUSTDISPLIST->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CUSTDISPLIST->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *picture = controls::namedControl<QLabel>(this, "CUSTDISPPICTURE");
    picture->setAlignment(Qt::AlignCenter);
    // A picture keeps its own size, centred, instead of being stretched to the label.
    picture->setScaledContents(false);

    scaleWindowToFit(this, windowRoom(this));
    POSTINIT(extra);
}

void POSCUSTDISPLAY::POSTINIT(const QVariant &) {}

MonitorHandle FINDMYMONITOR(QWidget *)
{
    recorded = nullptr;
    return recorded;
}

// Each monitor that is not null replaces the one before, so after a full enumeration the last one
// stands.
bool ENUMMONITORSPROC(MonitorHandle monitor, void *, const QRect &, qintptr)
{
    if (monitor)
        recorded = monitor;
    return true;
}

void GETALLDISPLAYS() {}
