#pragma once
// The gift-card commands of the integrated card path outside a sale: the
// issue of a card with a value, its reload, the balance inquiry and the void
// of an issue, each one exchange through the card-control window
// (register/cards/mercurycard.h), with the gift slip printed when an issue,
// reload or balance is approved.
#include <QString>

class QWidget;

// `window` is the register window (its owner owns the card-control
// window). The command is "ISSUE", "RELOAD", "BALANCE" or one containing
// "VOID"; the amount as text ("0" when empty). Nothing is sent for an
// amount of 0 unless it is a balance inquiry.
void MERCGIFT(QWidget *window, const QString &command, const QString &amount = QString());
