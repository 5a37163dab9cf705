#pragma once
// The gateway's pin pad of this register lane: POSLYNXRESET asks the
// gateway to initialise it ("INIT") or to reset it ("RESET") through the
// socket window and returns the reply. The register's start-up initialises
// the pad once per run, on the socket path, until an initialise is
// approved; the settings window's two pin-pad buttons initialise or reset it
// with the values typed on their page and show the gateway's result text.
#include <QString>

class QWidget;

// The socket window's time-out: 200 seconds for a reset, 60 for an
// initialise.
int pinPadTimeoutSeconds(bool reset);

// Sends the request (again while the cashier answers Yes to "PINPAD RESET
// FAILED - NO RESPONSE RECEIVED. DO YOU WANT TO TRY AGAIN?") and returns the
// reply, empty when none came and the cashier gave up. `what` "RESET"
// resets; any other text initialises.
QString POSLYNXRESET(QWidget *owner, const QString &what);

// True when an initialise's reply holds the word "APPROVED" as it came (in
// capitals, anywhere in the reply), other than as part of "NOT APPROVED".
bool pinPadInitialised(const QString &reply);

// The register start-up's initialise: on the socket path of the gateway,
// while PinPadInitDue is set, initialises the pad and clears PinPadInitDue
// when the reply says it was initialised (pinPadInitialised). Shows nothing
// of its own.
void initialisePinPadAtStartUp(QWidget *registerWindow);

// A pin-pad button of the settings window: the gateway values from the
// page's fields (pass phrase, lane identifier by the "LynxMAC" rule, port),
// then the reset or initialise, and the reply's result text under "PINPAD
// RESET RESULT" or "PINPAD INITIALIZE RESULT" when a reply came.
void pinPadButton(QWidget *page, bool reset, const QString &passPhrase, const QString &laneId,
                  const QString &port);
