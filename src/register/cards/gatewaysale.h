#pragma once
// The card sale through the POSLynx gateway: the payment window's TRANSNET
// charges ("CCSALE") or refunds ("CCREFUND") the card amount through the
// gateway, by the socket window (the gateway's pin pad reads the card) or,
// on the HTTPS path, by the HTTPS window (the card is swiped on the
// register's reader). It judges the reply, prints the gateway's receipts,
// keeps an approval in the card transaction data and the sale's payment
// values, completes a referral by voice authorisation, and turns a partial
// approval into a split payment or reverses it.
//
// A reply it cannot judge (no RESULT element) is added to the card request
// log "cards.TXT" in the settings folder, with the request's pass phrase
// taken out and card numbers masked; the log grows entry by entry and is set
// aside under a dated name once it has passed 200000 bytes.
//
// The path is the registry's window "TRANSNET": opened over the payment
// window with the command word, it charges that window and shows no window
// of its own.
#include <QDate>
#include <QString>

class CardPaymentWindow;

// Charges or refunds the card of the payment window. When it returns,
// DialogText is empty, except "CANCELLED" when no reply came or the reply
// was invalid and "DECLINED" on a decline.
void TRANSNET(CardPaymentWindow &window, const QString &command);

// The card request log's entry of an exchange the path could not judge
// (the log itself is the integrated card path's, register/cards/datacaplog.h).
QString gatewayRequestLogEntry(const QString &request, const QString &reply);

// Registers "TRANSNET", the gateway's windows ("POSLYNXWIN",
// "POSLYNXHTTP", "VOICEAUTHWIN") and the card-batch commands.
void registerGatewayWindows();
