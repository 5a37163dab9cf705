#pragma once
// The payment window's three card buttons ("&Credit Card", "&Debit Card",
// "&Gift Card") and the card path each one takes: from the station's
// card-path switches and the sign of the amount due, the X-Charge program,
// the card gateway or the integrated card controls with the transaction
// word for that path; with no card path configured only the method of
// payment is set. The payment window (POSTOTAL::C_CARD, D_CARD, G_CARD)
// opens the path's window of the registry ("XCHARGE", "TRANSNET",
// "MERCURYPAY") with the word.
#include <QString>

enum class CardButton { Credit, Debit, Gift };
enum class CardPath { None, XCharge, MercuryPay, TransNet };

struct CardSwitches {
    bool useXCharge = false;    // UseXCharge
    bool useMps = false;        // UseMps
    bool useTransNet = false;   // UseTransNet
    bool mercuryCanada = false; // MercuryCanada
};
// The switches as the register read them.
CardSwitches currentCardSwitches();

// What a button does.
struct CardChoice {
    enum Kind {
        Nothing,    // a card path is configured and the amount due is 0
        MethodName, // no card path for the button: the first method box takes `method`
        Charge,     // `path` with the transaction word `transaction`
    } kind = Nothing;
    CardPath path = CardPath::None;
    QString transaction;
    QString method;
};

// The choice of a button. `currentMethod` is the first method box's text,
// from which the credit button steps to the next card name.
CardChoice chooseCardPath(CardButton button, double saleTotal, const CardSwitches &switches,
                          const QString &currentMethod);
// The credit button's next card name after the method shown: VISA,
// MASTERCARD, AMEX, DISCOVER and round again (a name containing "VISA" comes
// first, so "VISA/MASTER" gives "MASTERCARD").
QString nextCardName(const QString &currentMethod);
// The registry name of a path's window: "XCHARGE", "MERCURYPAY", "TRANSNET".
QString cardPathWindow(CardPath path);
