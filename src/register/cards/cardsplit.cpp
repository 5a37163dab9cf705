/*
 * Decides which amount of the payment window a card is charged and settles what an approved charge
 * leaves unpaid. The caller first runs readCardCharge, and after a short approval builds a
 * CardShortfall and hands it to one of the two settle functions. These open the split-tender
 * window, whose answer comes back in the globals DialogAmount and DialogText. Both are cleared
 * beforehand, so that an old answer is not taken for a new one.
 */
#include "register/cards/cardsplit.h"

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "register/cards/xcharge.h"
#include "tables/salevalues.h"

namespace
{
const QString kEol = QStringLiteral("\r\n");

// The split-tender window for the unpaid amount, with the payment window's
// buttons off meanwhile; it leaves its amount and method in DialogAmount and
// DialogText.
void openSplit(CardPaymentWindow &window, double unpaid)
{
    window.buttonsOff();
    window.openSplitWindow(unpaid);
    window.buttonsOn();
}
} // namespace

bool readCardCharge(CardPaymentWindow &window, CardCharge &charge)
{
    // The sign is dropped, so a return of -25.00 gives a charge of 25; whoever uses the charge has
    // to know the direction from elsewhere.
    charge.first = qAbs(NUMERIC(window.firstAmount()));
    charge.second = qAbs(NUMERIC(window.secondAmount()));
    SaleTender = window.firstMethod();
    SplitTender = window.secondMethod();
    // Both globals are already set here, so they hold the two card names even when the charge is
    // refused.
    if (isCardName(SaleTender, kFirstCardNames) && isCardName(SplitTender, kSecondCardNames)) {
        if (charge.second != 0) {
            MSG(QStringLiteral("SORRY - ONLY ONE CARD CAN BE APPROVED ON ANY TRANSACTION."),
                QStringLiteral("TOO MANY CARDS"));
            return false;
        }
        SplitTender.clear();
    }
    // With 20 in the first box, and 30 under a second method listed in kSplitCardNames, the card
    // is asked for 30; with 0 in the second box it is asked for 20.
    charge.cardIsSecond = isCardName(SplitTender, kSplitCardNames) && charge.second != 0;
    charge.amount = charge.cardIsSecond ? charge.second : charge.first;
    return true;
}

QString cardPoleText(const QString &text)
{
    return QString(QChar(31)) + QChar(20) + text;
}

CardShortfall cardShortfall(CardPaymentWindow &window, double unpaid, CardAmountText amountText)
{
    CardShortfall s;
    s.unpaid = unpaid;
    // The amount is formatted once, so the message title, the customer display and the second
    // amount box show the same text.
    s.unpaidText = amountText(unpaid);
    s.title = QStringLiteral("BALANCE DUE ") + s.unpaidText;
    s.pole = cardPoleText(QStringLiteral("APPROVED: ") + window.approvedAmount() + kEol +
                          QStringLiteral("BALANCE: ") + s.unpaidText);
    return s;
}

void settleGiftCardShortfall(CardPaymentWindow &window, const CardShortfall &s,
                             CardAmountText amountText)
{
    window.setSecondAmount(s.unpaidText);
    window.setSecondMethod(QStringLiteral("CASH"));
    window.focusSecondMethod();
    DialogAmount = 0;
    DialogText.clear();
    window.poleDisplay(s.pole);
    MSG(QStringLiteral(
            "SELECT A METHOD OF PAYMENT FOR THE REMAINING AMOUNT IN THE SPLIT TENDER WINDOW."),
        s.title);
    openSplit(window, s.unpaid);
    // Without both an amount and a method, the boxes keep the offer made above: cash for the whole
    // unpaid amount.
    if (DialogAmount != 0 && !DialogText.isEmpty()) {
        window.setSecondAmount(amountText(DialogAmount));
        DialogAmount = 0;
        window.setSecondMethod(DialogText);
        DialogText.clear();
        window.recalculate();
    }
}

ShortfallStep settlePartialApproval(CardPaymentWindow &window, const CardShortfall &s,
                                    CardAmountText amountText, const QString &firstAmountText,
                                    bool showMessage)
{
    // For a SaleTotal of 50 with 20 unpaid, the first box shows 30, the part the card has paid.
    window.setFirstAmount(amountText(SaleTotal - s.unpaid));
    window.setSecondAmount(s.unpaidText);
    window.setSecondMethod(QStringLiteral("CASH"));
    window.focusSecondMethod();
    if (showMessage)
        MSG(QStringLiteral("THE CARD WAS APPROVED FOR ") + window.approvedAmount() +
                QLatin1Char('\r') + QStringLiteral("THE BALANCE DUE IS ") + s.unpaidText +
                QStringLiteral("\r\r") +
                QStringLiteral("PLEASE COMPLETE THE PAYMENT IN THE SPLIT TENDER WINDOW."),
            s.title);
    window.poleDisplay(s.pole);
    DialogAmount = 0;
    DialogText.clear();
    openSplit(window, s.unpaid);
    // More than the rest is accepted as well: 25 in cash covers 20 unpaid. A smaller amount, or
    // one without a method, leads to the question below.
    if (DialogAmount >= s.unpaid && !DialogText.isEmpty()) {
        window.setSecondAmount(amountText(DialogAmount));
        DialogAmount = 0;
        window.setSecondMethod(DialogText);
        DialogText = QStringLiteral("APPROVED");
        return ShortfallStep::Paid;
    }
    // Answering no keeps the approved part in the boxes; the next round clears the dialog values
    // again before it opens the split window.
    if (!MSG_YN(QStringLiteral(
                    "INSUFFICIENT PAYMENT ENTERED. DO YOU WANT TO CANCEL THE CHARGE TO THE CARD?") +
                    kEol + kEol + QStringLiteral("( Y or N)"),
                QStringLiteral("CANCEL CARD PAYMENT")))
        return ShortfallStep::Again;
    DialogText = QStringLiteral("CANCEL_PARTIAL");
    window.setFirstAmount(firstAmountText);
    window.setSecondAmount(QStringLiteral("0.00"));
    window.setSecondMethod(QString());
    return ShortfallStep::Cancelled;
}
