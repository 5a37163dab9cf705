#pragma once
// The card payment of the payment window on the integrated card path: a
// credit, debit or gift card charged (or refunded, for a net return) for
// the amount tendered through the card-control window (register/
// mercurycard.h). A partial approval, or a gift card worth less than the
// charge, is completed in the split-tender window; a remainder left unpaid
// has the partial charge reversed (VOIDMERCURY). The outcome is DialogText
// ("APPROVED" when the payment is complete, empty after a reversal); the
// processor's reply values stay in CardTransactionData for the slip, the
// sales log and a later void.
//
// The payment window is seen through CardPaymentWindow (register/
// xcharge.h); the card charged paying the second method (LVERIFYMOP2) is
// kept on the window as its property "LVERIFYMOP2", for the life of the
// window.
#include <QString>

class CardPaymentWindow;

// The transaction number's digits and points as a number without sign, as
// text: "POS-1234" gives "1234", "A1B-1234" gives "11234".
QString datacapInvoiceNumber(const QString &transactionNumber);
// The sequence number the requests carry: [MERCURY] "SEQUENCE", or
// "0010010010" when it is not set.
QString datacapSequence();
// The tender name of a card type: "M/C" Mastercard, "DCVR" Discover, any
// other with each word capitalised ("VISA" Visa).
QString datacapTenderName(const QString &cardType);

// Charges the card for the kind: "SALE", "RETURN", "DEBITSALE",
// "DEBITRETURN", "GIFTREDEEM", "GIFTRETURN", "GIFTISSUE", "GIFTRELOAD".
// Gives the authorisation code of the last reply judged, "NONE" when none
// was.
QString MERCURYPAY(CardPaymentWindow &window, const QString &kind);
// Reverses the charge just made (its reply values in CardTransactionData)
// until it is approved or the cashier stops; the window then ends on the
// default tender for the amount to pay, DialogText empty.
void VOIDMERCURY(CardPaymentWindow &window);
// The approved card's tender name into SaleTender and the method list of
// the method it pays; nothing without a card type.
void SETCARDTYPE(CardPaymentWindow &window);

// The card payment and the gift-card commands in the window registry:
// "MERCURYPAY", opened by the payment window with the kind, and "MERCGIFT",
// opened by the register with {command, amount text}.
void registerDatacapWindows();
