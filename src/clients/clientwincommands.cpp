// The client window's flag, exchange and print commands.
#include "clients/clientwin.h"

#include "controls/windows.h"

void CLIENTWIN::FLAGCLIENTS()
{
    DBSERVER &t = *clients_;
    const quint32 noted = t.RecNo();
    t.SuspendNotification();
    if (controls::windowAvailable(QStringLiteral("CLIENTFLAGS"), QStringLiteral("Set Flags")))
        controls::openWindow(QStringLiteral("CLIENTFLAGS"), this);
    t.ResetNotification();
    t.GoTo(noted);
    refreshGrid();
}
