#pragma once
// The card gateway's requests and replies. Every exchange with the POSLynx
// gateway is one request text, rooted in "<PLRequest>", and one XML reply.
// The requests are plain text built line by line, each line ending with CR
// LF, one element per line (indented by two blanks, by one in the pin-pad
// requests); the gateway reads them as they are written here, so their text
// is fixed. Element values are written with "&", "<" and ">" as entities, so
// that no value (a staff name, a swiped track) can add elements of its own.
//
// Replies are never parsed as a whole: single elements are read with
// XML_PARSE (common/xmlparse.h). A reply approves when its RESULT, trimmed,
// is exactly "APPROVED" or its ERRORCODE, trimmed, is "0000"; "NOT
// APPROVED" is no approval.
//
// Pass phrase: the lane's pass phrase (GatewayPassPhrase) is the content of
// the ClientMAC element of every request; what the path writes to a file
// carries the request without it (requestWithoutPassPhrase).
#include <QString>

// What a card sale or refund request carries.
struct GatewayCardRequest {
    QString command;    // "CCSALE" or "CCREFUND"
    bool https = false; // GatewayUseHttp: the card is swiped into the register's reader
    QString laneName;   // GatewayLaneName (HTTPS only)
    QString storeName;  // GatewayStoreName (HTTPS only)
    QString id;         // the sale's transaction number, trimmed here
    QString clientId;   // CurrentStaff, as it is
    QString amount;     // plain decimal text
    QString passPhrase; // GatewayPassPhrase
};
// The placeholder of the encrypted card data that the HTTPS window replaces
// by the swipe.
inline constexpr const char *kEncryptedCardPlaceholder = "EncryptedCard";

QString cardSaleRequest(const GatewayCardRequest &r);
// The reversal of an approved charge by its record number.
QString cardVoidRequest(const QString &id, const QString &clientId, const QString &recNum,
                        const QString &passPhrase);
// The voice authorisation of a referred charge.
QString voiceAuthRequest(const QString &recNum, const QString &voiceAuth, const QString &id,
                         const QString &clientId, const QString &amount, const QString &passPhrase);
// A batch report: "BATCHSUMMARY", "BATCHCARDTOTALS" or "BATCHDETAILS".
QString batchRequest(const QString &command, const QString &passPhrase);
// The pin-pad reset ("RESETPINPAD") or initialise ("INITPINPAD").
QString pinPadRequest(bool reset, const QString &passPhrase);

// The request with the content of its ClientMAC element taken out.
QString requestWithoutPassPhrase(const QString &request);

// True when the reply approves (see above).
bool gatewayApproved(const QString &reply);
// True when the reply's trimmed ERRORCODE is "0000".
bool gatewaySucceeded(const QString &reply);
// True when the reply holds both "<RESULT" and "/RESULT>" (any case): a reply
// a card sale can judge.
bool hasResultTag(const QString &reply);
// The reply with every card number in it masked to its last four digits.
QString maskedReply(const QString &reply);

// The method of payment of an approved card: "Debit Card" for an Interac
// card, "Gift Card", "Amex" for American Express, else the card type with
// each word's first letter in capitals ("VISA" gives "Visa").
QString gatewayCardName(const QString &cardType);

// The number text of an amount as requests carry it: two decimals, no
// blanks, no sign.
QString gatewayAmountText(double amount);
