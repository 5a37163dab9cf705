#pragma once
// The card charge of the payment window as the X-Charge path and the card
// gateway both take it: the amount asked of the card under the one-card rule,
// and a charge approved for less than that amount, whose rest goes to a second
// method of payment chosen in the split-tender window, or which is cancelled.
// Each path writes amounts in the window's boxes its own way (`amountText`).
#include <QString>

class CardPaymentWindow;

using CardAmountText = QString (*)(double amount);

// The charge the payment window asks of the card: the second amount when the
// second method is a card with an amount, else the first.
struct CardCharge {
    double first = 0;  // the first amount, positive
    double second = 0; // the second amount, positive
    bool cardIsSecond = false;
    double amount = 0; // the card's
};
// Reads the window's amounts and its methods (into SaleTender and
// SplitTender). One card per sale: a second card method is dropped when it
// carries no amount; when it does, the cashier is told and false returned.
bool readCardCharge(CardPaymentWindow &window, CardCharge &charge);

// A text for the customer display, shown on a cleared display.
QString cardPoleText(const QString &text);

// The part of the sale an approved charge left to pay.
struct CardShortfall {
    double unpaid = 0;
    QString unpaidText; // the unpaid amount as the path writes it
    QString title;      // "BALANCE DUE " and that amount
    QString pole;       // the approved amount and the balance, for the customer display
};
CardShortfall cardShortfall(CardPaymentWindow &window, double unpaid, CardAmountText amountText);

// A gift card that paid less than asked: the cashier chooses the method for
// the rest in the split-tender window (cash is offered); what is chosen
// becomes the second method and amount.
void settleGiftCardShortfall(CardPaymentWindow &window, const CardShortfall &shortfall,
                             CardAmountText amountText);

// One round of settling another card's partial approval: the window shows
// the approved part and offers cash for the rest (the message only when
// `showMessage`), then the split-tender window is opened. Paid: the split
// window covered the rest and DialogText is "APPROVED". Cancelled: the
// cashier gave up the card charge; the first amount is put back to
// `firstAmountText`, the second cleared and DialogText is "CANCEL_PARTIAL"
// (the caller reverses the charge). Again: too little was entered.
enum class ShortfallStep { Paid, Cancelled, Again };
ShortfallStep settlePartialApproval(CardPaymentWindow &window, const CardShortfall &shortfall,
                                    CardAmountText amountText, const QString &firstAmountText,
                                    bool showMessage);
