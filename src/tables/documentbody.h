#pragma once
// The full-page (wide) body of a sale's document, the text stored with an
// invoice, quote or layaway record: the sale's rows unchanged, then the
// totals block, every totals line 84 characters wide with its amount ending
// in column 84 and starting with at least 50 blanks (readers of a stored
// document take back only the lines whose first 25 columns are not blank).
#include <QString>

struct DocumentTotals {
    QString rows; // the whole text of the line list
    double weight = 0;
    bool taxIncludedPrices = false;
    bool quebec = false; // French captions
    double subtotal = 0;
    double cashDiscount = 0;
    double discountPercent = 0;
    double chargeRate = 0;
    bool chargeOn = false;
    double charge = 0;
    QString chargeName;
    bool tax1On = false;
    bool tax2On = false;
    double tax1 = 0;
    double tax2 = 0;
    QString tax1Name;
    QString tax2Name;
    QString tender;
    QString secondTender;
    double secondAmount = 0;
    double amountDue = 0;
    bool amountDueRounded = false;
    double minimumCoin = 0;
    double amountTendered = 0;
    QString foreignCurrency;
    double foreignAmount = 0;
    QString foreignChangeText;
    bool changeInForeign = false;
    // Reward points printed: client on the sale with a last name, points on
    // and printed.
    bool showPoints = false;
    double points = 0;
};

QString wideDocumentBody(const DocumentTotals &t);
