#pragma once
// The customer display window "POSCUSTDISPLAY": a window for the customer's
// side of the counter with a one-word greeting as its title, a read-only
// text list on the left half and a picture area on the right half. Nothing
// fills the list or names a picture yet, and nothing in the program opens
// the window; it is registered so that it can be opened by name.
//
// The monitor look-up for a second screen shares one recorded monitor
// (none at start). It answers no monitor yet: FINDMYMONITOR forgets the
// recorded one and gives none. This window is apart from the pole display
// on the serial or USB port.
#include <QDialog>
#include <QRect>
#include <QVariant>

class QLabel;
class QPlainTextEdit;
class QScreen;

// A monitor, as the monitor look-up records it; null for none.
using MonitorHandle = QScreen *;

class POSCUSTDISPLAY : public QDialog
{
    Q_OBJECT
  public:
    // `extra` is handed on to POSTINIT, which does nothing further with it.
    explicit POSCUSTDISPLAY(QWidget *owner, const QVariant &extra = {});

    QPlainTextEdit *CUSTDISPLIST = nullptr;

    void POSTINIT(const QVariant &extra);
};

// The recorded monitor set to none, and given: the window's monitor is not
// looked up yet.
MonitorHandle FINDMYMONITOR(QWidget *window);
// One step of a monitor enumeration: records a monitor that is not null and
// gives true, so that the enumeration goes on to the next one.
bool ENUMMONITORSPROC(MonitorHandle monitor, void *deviceContext, const QRect &monitorRect,
                      qintptr callerValue);
// Does nothing.
void GETALLDISPLAYS();
