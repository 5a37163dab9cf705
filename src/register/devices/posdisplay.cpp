// The customer display: every text for the customer goes through
// POLEDISPLAY, which translates it for an Epson display, sends it to the
// display's serial port (opened anew for every text) or to the USB display
// device, tries again for a display that fails, and switches the display
// off after the fourth failure in a row. POLEMESSAGE is the idle greeting.
#include "register/sale/pos.h"

#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/rawprint.h"
#include "common/serialport.h"

namespace
{

// The USB display's device path; the station's port table says which
// device of this machine it is.
const QString kUsbDisplayPath = QStringLiteral("\\\\.\\LCLD9\\");

// A display text in the Logic Controls code set translated for an Epson
// display: the screen-start code goes, the clear code becomes ESC "@", the
// scrolling-message code becomes the Epson marquee command.
QString epsonText(QString text)
{
    text.remove(QChar(20));
    text.replace(QChar(31), QStringLiteral("\x1b\x40"));
    text.replace(QChar(5), QStringLiteral("\x1f\x24\x01\x02"));
    return text;
}

} // namespace

void POS::POLEDISPLAY(const QString &given)
{
    const QString text = EpsonPoleDisplay ? epsonText(given) : given;
    if (!LPOLEDISPLAY)
        return;
    // The port name decides the path as the settings write it: a name with
    // "COM" in capitals is a serial port, anything else the USB display.
    const bool serial = SPOLEPORT.contains(QLatin1String("COM"));
    for (int failures = 0;;) {
        QString error;
        bool sent = false;
        if (serial) {
            SERIAL port;
            if (port.Open(SPOLEPORT)) {
                // A display that took the port counts as reached, whatever
                // the write gave back.
                port.Write(text);
                port.Close();
                sent = true;
            } else {
                error = port.ErrorDesc();
            }
        } else {
            // The device output says at each attempt why the display did
            // not take the text.
            sent = PRINTIT2(kUsbDisplayPath, text);
        }
        if (sent)
            return;
        if (++failures > 3) {
            QString message = QStringLiteral("Error writing to pole display on ") +
                              SPOLEPORT.toUpper() +
                              QStringLiteral(" which will now be disabled to prevent more errors. "
                                             "Try restarting the computer to correct the problem.");
            if (serial)
                message += QStringLiteral("\r\n\r\n") + error;
            MSG(message,
                serial ? QStringLiteral("SERIAL PORT ERROR") : QStringLiteral("USB PORT ERROR"));
            LPOLEDISPLAY = false;
            return;
        }
        TIMEWAITER(1);
    }
}

void POS::POLEMESSAGE()
{
    const QString clear = QString(QChar(31)) + QChar(20);
    POLEDISPLAY(clear);
    if (SPOLE2MSG.isEmpty())
        SPOLE2MSG = QStringLiteral("  POS STATION ") + StationCode;
    if (EpsonPoleDisplay) {
        POLEDISPLAY(clear + SPOLEMSG + QStringLiteral("\r\n") + SPOLE2MSG);
    } else {
        POLEDISPLAY(QString(20, QLatin1Char(' ')) + SPOLE2MSG.left(19));
        POLEDISPLAY(QString(QChar(5)) + SPOLEMSG.left(45) + QLatin1Char('\r'));
    }
}
