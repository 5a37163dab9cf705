/*
 * Sends an initialize or reset request for the pin pad through the gateway's socket window and
 * hands back the reply. Request and reply both travel in the global DialogText, so neither
 * outlives the call there. The start-up routine and the button share this one exchange, but only
 * the start-up routine looks for approval.
 */
#include "register/gatewaypinpad.h"

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/xmlparse.h"
#include "controls/windows.h"
#include "register/gatewayrequest.h"
#include "register/gatewaywindow.h"
#include "register/registersettings.h"

int pinPadTimeoutSeconds(bool reset)
{
    return reset ? 200 : 60;
}

QString POSLYNXRESET(QWidget *owner, const QString &what)
{
    const bool reset = what == QLatin1String("RESET");
    const SocketWindowParams params = gatewaySocketParams(pinPadTimeoutSeconds(reset));
    const QString request = pinPadRequest(reset, GatewayPassPhrase);
    QString reply;
    // DialogText is loaded anew on each pass because the last pass cleared it. An empty reply
    // means no answer came; declining another try returns that empty text to the caller.
    for (;;) {
        DialogText = request;
        controls::openWindow(QStringLiteral("POSLYNXWIN"), owner, params);
        reply = DialogText;
        DialogText.clear();
        if (!reply.isEmpty())
            break;
        if (!MSG_YN(QStringLiteral("PINPAD RESET FAILED - NO RESPONSE RECEIVED.\r\rDO YOU WANT TO "
                                   "TRY AGAIN?\r\r( Y or N )"),
                    QStringLiteral("TRY AGAIN?")))
            break;
    }
    return reply;
}

void initialisePinPadAtStartUp(QWidget *registerWindow)
{
    if (!UseTransNet || GatewayUseHttp || !PinPadInitDue)
        return;
    // Without approval the flag stays set, so a later call tries again.
    if (gatewayApproved(POSLYNXRESET(registerWindow, QStringLiteral("INIT"))))
        PinPadInitDue = false;
}

void pinPadButton(QWidget *page, bool reset, const QString &passPhrase, const QString &laneId,
                  const QString &port)
{
    // Stored before the exchange, which takes the pass phrase from the global. The new values stay
    // in force afterwards, whatever the reply.
    GatewayPassPhrase = passPhrase.trimmed();
    GatewayHost = gatewayHostOf(laneId.trimmed());
    GatewayPort = port.trimmed();
    const QString reply =
        POSLYNXRESET(page, reset ? QStringLiteral("RESET") : QStringLiteral("INIT"));
    if (!reply.isEmpty())
        MSG(XML_PARSE(reply, QStringLiteral("ResultText")),
            reset ? QStringLiteral("PINPAD RESET RESULT")
                  : QStringLiteral("PINPAD INITIALIZE RESULT"));
}
