#pragma once
// Rules of putting one line on a sale beyond its price (tables/salepricing.h
// prices it): the stock shortfall of an item sold beyond its stock and the
// questions of its remedies (breaking a case, a substitute), the back-order
// rows, the gift-card amount of the integrated card path, and the bottle
// return of the credits pad. Plain functions over values: the register asks
// the questions, shows the dialogs and writes the stock.
#include <QString>
#include <QStringList>
#include <optional>

#include "tables/saleline.h"

// Item types sold without a stock check: the trimmed type occurs in
// "SERVICE,RENTAL,ADMISSION,SHIPPING,NON STOCK" (an empty type does not).
bool isServiceLikeType(const QString &itemType);
// A type word occurs in the list (trimmed; an empty word never occurs).
bool typeWithin(const QString &itemType, const char *list);

// The shortfall of an item sold beyond its stock: only for the mode
// "PURCHASE", a quantity above 0 and above the on-hand quantity and a type
// that is not service-like. The text is the difference when something is on
// hand (a whole number without decimals, else two), otherwise the quantity
// text as entered. None when the item is not short.
std::optional<QString> stockShortfall(const QString &mode, const QString &quantityText,
                                      double onHand, const QString &itemType);

// Breaking a case of the item's parent: the question (Yes/No), asked when
// the case item has more than one unit per case and cases on hand.
QString caseBreakQuestion(const QString &itemDescription, const QString &shortfall);
inline constexpr const char *kCaseBreakTitle = "CASES ONLY IN STOCK";
bool caseCanBeBroken(double unitsPerCase, double casesOnHand);
// The case item named by the item is not in the inventory.
QString caseNotFoundText(const QString &itemDescription);
inline constexpr const char *kCaseNotFoundTitle = "CASE NOT FOUND";

// Filling the order with the item's substitute (Yes/No).
QString substituteQuestion(const QString &itemDescription, const QString &substituteDescription,
                           const QString &shortfall);
inline constexpr const char *kSubstituteTitle = "SUBSTITUTE ITEM IN STOCK";

// A back order needs a client: the trimmed client box holds 10 characters
// or more ("CASH SALE" does not).
bool backOrderHasClient(const QString &clientBox);
inline constexpr const char *kNoClientText =
    "Sorry - to create a back order you need a client's name on the screen.";
inline constexpr const char *kNoClientTitle = "NO CLIENT";

// The rows of a back order, after the item's own rows: the heading, the
// back-order row (the item's code, description and size, the back-ordered
// quantity, the line's unit price, the code, quantity x prepaid amount) and,
// with a line discount, its regular-price note. With a line discount the
// prepaid amount (when above 0) is the discounted unit price. The code is
// "BO" without a prepaid amount, otherwise "B1", "B2", "BB" or "BO" by the
// line's taxes.
struct BackOrder {
    QString stockCode;
    QString description;
    QString size;
    double quantity = 0;     // the back-ordered quantity
    double unitPrice = 0;    // the line's unit price (discounted)
    double prepaidPrice = 0; // BackOrderPrice: paid now per unit, 0 when paid later
    bool tax1 = false;
    bool tax2 = false;
    bool discounted = false; // a line discount applies
    double regularPrice = 0; // NREGPRICE, for the regular-price note
};
LineCode backOrderLineCode(bool tax1, bool tax2, double prepaidPrice);
// The back-order row's fields, as backOrderRows() writes them.
SaleLine backOrderLine(const BackOrder &order);
QStringList backOrderRows(const BackOrder &order);

// The gift-card amount of the integrated card path: none when the amount is
// accepted; otherwise the message to show (empty: refused without one, for
// an amount below 0.01).
std::optional<QString> giftCardAmountRefusal(double amount, double maximum);
inline constexpr const char *kGiftCardAmountTitle = "SORRY...";

// The credits pad's bottle return of `value`: one credit row without stock
// code, "BOTTLE RETURN CREDIT", quantity 1.00, the value as its price and
// minus the value as its total, code "CR". None for a value of 0.009 or
// less, and for one too large for the row's columns.
std::optional<QString> bottleReturnRow(double value);
// Cash back below 1.00 is refused.
bool cashBackAccepted(double amount);
inline constexpr const char *kCashBackText = "CASHBACK CANNOT BE LESS THAN 1.00.";
inline constexpr const char *kCashBackTitle = "SORRY...";
