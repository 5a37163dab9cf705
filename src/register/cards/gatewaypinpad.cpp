/*
 * Sends the lane's pin pad an initialise or reset request through the socket window and judges the
 * reply. POSLYNXRESET serves both callers: the start-up path hands its reply to pinPadInitialised
 * and clears PinPadInitDue on approval, while a settings button first stores the typed gateway
 * values in the shared globals and then shows the result text.
 */
#include "register/cards/gatewaypinpad.h"

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/xmlparse.h"
#include "controls/windows.h"
#include "register/cards/gatewayrequest.h"
#include "register/cards/gatewaywindow.h"
#include "register/sale/registersettings.h"

int pinPadTimeoutSeconds(bool reset)
{
    return reset ? 200 : 60;
}

QString POSLYNXRESET(QWidget *owner, const QString &what)
{
    const bool reset = what == QLatin1String("RESET");
    return sendThroughSocketWindow(owner, gatewaySocketParams(pinPadTimeoutSeconds(reset)),
                                   pinPadRequest(reset, GatewayPassPhrase),
                                   QStringLiteral("PINPAD RESET FAILED - NO RESPONSE RECEIVED.\r\r"
                                                  "DO YOU WANT TO TRY AGAIN?\r\r( Y or N )"));
}

bool pinPadInitialised(const QString &reply)
{
    const QLatin1String word("APPROVED");
    for (qsizetype at = reply.indexOf(word); at >= 0; at = reply.indexOf(word, at + 1)) {
        // A declined initialise answers "NOT APPROVED", which is no approval.
        const QString before = reply.left(at).trimmed();
        // "NOT" must stand as a word of its own: "NOT APPROVED" is negated, but in "CANNOT
        // APPROVED" a letter precedes "NOT", so it is not. The size test comes first because with
        // just "NOT" in front, at() would be asked for index -1.
        const bool negated =
            before.endsWith(QLatin1String("NOT"), Qt::CaseInsensitive) &&
            (before.size() == 3 || !before.at(before.size() - 4).isLetterOrNumber());
        if (!negated)
            return true;
    }
    return false;
}

void initialisePinPadAtStartUp(QWidget *registerWindow)
{
    if (!UseTransNet || GatewayUseHttp || !PinPadInitDue)
        return;
    // After an empty or declined reply the flag stays set, so a later call tries again.
    if (pinPadInitialised(POSLYNXRESET(registerWindow, QStringLiteral("INIT"))))
        PinPadInitDue = false;
}

void pinPadButton(QWidget *page, bool reset, const QString &passPhrase, const QString &laneId,
                  const QString &port)
{
    // These are set before the call because POSLYNXRESET takes the pass phrase from
    // GatewayPassPhrase, not from an argument. They stay in force after the button is done.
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
