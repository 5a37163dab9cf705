#pragma once
// Small rules of the register's item entry, as plain functions.
#include <QString>

// The remainder of a divided by b carrying the sign of b (b = 0 gives a):
// FLOORMOD(q, 1) = 0 tells a whole quantity.
double FLOORMOD(double a, double b);

// True when `mode` occurs in the comma-separated list of modes, as the item
// entry compares its modes ("CREDIT,PAYOUT,PAY-IN,CASHBACK").
bool modeWithin(const QString &mode, const char *list);

// The customer display's text for a line just added: the screen cleared,
// the caption on the first line and, on the second, the quantity "@" the
// unit price ("SPECIAL " first for an item on sale); a whole quantity
// without decimals.
QString itemDisplayText(const QString &caption, double quantity, double unitPrice, bool onSale);
// The same for an accepted buy-n-get-m offer: "SPECIAL " + (bought + free)
// + " FOR " + bought on the second line.
QString offerDisplayText(const QString &caption, double bought, double free);

// The text padded with blanks or cut to `width` characters.
QString padOrCut(const QString &text, int width);
