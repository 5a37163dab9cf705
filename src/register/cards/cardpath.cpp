/*
 * Turns a press of a card button into a decision: charge through one of the card paths, put down a
 * plain method name, or do nothing. chooseCardPath works from its arguments alone, so a caller can
 * pass the snapshot currentCardSwitches takes of the shared register values, or any other set. The
 * sign of the total picks sale or return, and cardPathWindow then gives the name that belongs to
 * the chosen path.
 */
#include "register/cards/cardpath.h"

#include "common/registervalues.h"

CardSwitches currentCardSwitches()
{
    // Filled by position: the order here must stay that of the fields in CardSwitches.
    return {UseXCharge, UseMps, UseTransNet, MercuryCanada};
}

QString nextCardName(const QString &currentMethod)
{
    // Matched in capitals and anywhere in the text, so "Visa card" gives MASTERCARD. DISCOVER, an
    // empty text and any other method start the round again at VISA.
    const QString shown = currentMethod.toUpper();
    if (shown.contains(QLatin1String("VISA")))
        return QStringLiteral("MASTERCARD");
    if (shown.contains(QLatin1String("MASTERCARD")))
        return QStringLiteral("AMEX");
    if (shown.contains(QLatin1String("AMEX")))
        return QStringLiteral("DISCOVER");
    return QStringLiteral("VISA");
}

namespace
{
CardChoice charge(CardPath path, const char *word)
{
    CardChoice choice;
    choice.kind = CardChoice::Charge;
    choice.path = path;
    choice.transaction = QString::fromLatin1(word);
    return choice;
}

CardChoice methodName(const QString &method)
{
    CardChoice choice;
    choice.kind = CardChoice::MethodName;
    choice.method = method;
    return choice;
}
} // namespace

CardChoice chooseCardPath(CardButton button, double saleTotal, const CardSwitches &s,
                          const QString &currentMethod)
{
    switch (button) {
    case CardButton::Credit:
        if (!s.useXCharge && !s.useMps && !s.useTransNet)
            return methodName(nextCardName(currentMethod));
        if (saleTotal > 0) {
            // The order of the tests decides when several switches are on: with all three, a total
            // of 20.00 gives MercuryPay "SALE".
            if (s.useMps)
                return charge(CardPath::MercuryPay, "SALE");
            if (s.useXCharge)
                return charge(CardPath::XCharge, "PURCHASE");
            return charge(CardPath::TransNet, "CCSALE");
        }
        if (saleTotal < 0) {
            if (s.useMps)
                return charge(CardPath::MercuryPay, "RETURN");
            if (s.useTransNet)
                return charge(CardPath::TransNet, "CCREFUND");
            // Needs no test of its own: the check at the top of the case leaves only useXCharge
            // here.
            return charge(CardPath::XCharge, "RETURN");
        }
        return {};
    case CardButton::Debit: {
        if (!s.useXCharge && !s.useMps && !s.useTransNet)
            return methodName(QStringLiteral("DEBIT CARD"));
        if (saleTotal == 0)
            return {};
        const bool sale = saleTotal > 0;
        // Debit asks for XCharge first, where Credit asks for MercuryPay first.
        if (s.useXCharge)
            return charge(CardPath::XCharge, sale ? "DEBITPURCHASE" : "DEBITRETURN");
        if (s.useMps && s.mercuryCanada)
            return charge(CardPath::MercuryPay, sale ? "DEBITSALE" : "DEBITRETURN");
        if (s.useMps)
            return charge(CardPath::MercuryPay, sale ? "SALE" : "RETURN");
        return charge(CardPath::TransNet, sale ? "CCSALE" : "CCREFUND");
    }
    case CardButton::Gift: {
        // The gateway has no gift path.
        if (!s.useXCharge && !s.useMps)
            return methodName(QStringLiteral("GIFT CARD"));
        // With only useTransNet on, the method name has already been returned, even for a zero
        // total.
        if (saleTotal == 0)
            return {};
        const bool sale = saleTotal > 0;
        if (s.useMps)
            return charge(CardPath::MercuryPay, sale ? "GIFTREDEEM" : "GIFTRETURN");
        return charge(CardPath::XCharge, sale ? "GIFTREDEEM" : "GIFTRETURN");
    }
    }
    return {};
}

QString cardPathWindow(CardPath path)
{
    switch (path) {
    case CardPath::XCharge:
        return QStringLiteral("XCHARGE");
    case CardPath::MercuryPay:
        return QStringLiteral("MERCURYPAY");
    case CardPath::TransNet:
        return QStringLiteral("TRANSNET");
    case CardPath::None:
        break;
    }
    return {};
}
