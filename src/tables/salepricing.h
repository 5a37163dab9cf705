#pragma once
// How one line of a sale is priced: the item's price level, quantity breaks,
// dated sale price, line discount, taxes and line code, the guards that can
// stop a line, the buy-n-get-m offer and the tax refunded on a return. Plain
// functions over values: the register reads the item and the client, asks
// its questions and shows its dialogs, and calls these in the order of its
// item entry (POS::ADDITEM), which writes the line's row. Money made by multiplication is rounded
// to two decimals, half away from zero, through ROUND (common/text.h).
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "tables/saleline.h"
#include "tables/salemath.h" // SaleTaxes

class INVENTORYSERVER;

// The inventory fields that pricing reads.
struct SaleItem {
    QString stockCode;                   // PLU
    QString description;                 // PROD
    QString size;                        // BSIZE
    std::array<double, 4> unitPrices{};  // UNITPRICE1-UNITPRICE4: levels 1-4
    std::array<double, 3> priceBreaks{}; // PRICEBRK1-PRICEBRK3: quantities for levels 2-4
    double salePrice = 0; // SALEPRICE: percent off the level-1 price; below 0: no subtotal discount
    QDate saleStart;      // SALESTART (null when empty)
    QDate saleEnd;        // SALEEND (null when empty)
    bool tax1 = false;    // TX1
    bool tax2 = false;    // TX2
    double lastCost = 0;  // LASTCOST
    double avgCost = 0;   // AVGCOST
    QString itemType;     // ITEMTYPE as stored
    bool twoForOne = false; // TWOFORONE: the buy-n-get-m offer is on
    double bonusBuy = 0;    // BONUSBUY
    double bonusGet = 0;    // BONUSGET
    double onHand = 0;      // ONHAND
};
// The pricing fields of the inventory's current record.
SaleItem saleItemOf(const INVENTORYSERVER &inventory);

// Item-entry modes that pricing tells apart.
inline constexpr const char *kModePurchase = "PURCHASE";
inline constexpr const char *kModeCredit = "CREDIT";

// What CHECKSALE decides for an item on a date.
struct SalePriceCheck {
    double price = 0;           // the sale price, 0.00 when not on sale that day
    bool discountable = true;   // LineDiscountable: FALSE when SALEPRICE is below 0
    std::optional<bool> onSale; // LineOnSale: set when the item has a dated
                                // promotion (TRUE within its dates), unset otherwise
};
// The sale price of the item on the date: with SALEPRICE above 0 and both
// dates set, the level-1 price less round(SALEPRICE / 100 x UNITPRICE1, 2)
// from SALESTART to SALEEND, both days included; 0.00 otherwise.
SalePriceCheck CHECKSALE(const SaleItem &item, const QDate &date);

// The client on the sale, as far as pricing reads it.
struct ClientPricing {
    bool onScreen = false;   // a client is on the sale (POS::clientPricing says when)
    double priceLevel = 1;   // PRICELEVEL
    bool exemptTax1 = false; // EXEMPTTAX1
    bool exemptTax2 = false; // EXEMPTTAX2
};

// The taxes, price level and regular price of an item line (modes
// "PURCHASE", "RETURN", "TRADE-IN", "CREDIT").
struct LevelPricing {
    bool lineTax1 = false;   // LineTax1
    bool lineTax2 = false;   // LineTax2
    int priceLevel = 1;      // PriceLevel
    double regularPrice = 0; // NREGPRICE: the unit price of the price level
    // The client's level was outside 1-4 and is to be written back as 1.
    bool repairClientLevel = false;
};
// Unless the mode is "CREDIT" or the item is a gift card, the line takes the
// sale's taxes that the item bears; otherwise it keeps the caller's taxes.
// A client on screen brings its price level (outside 1-4: level 1, written
// back) and clears the taxes it is exempt from.
LevelPricing levelPricing(const SaleItem &item, const QString &mode, const SaleTaxes &taxes,
                          const ClientPricing &client, bool callerTax1 = false,
                          bool callerTax2 = false);

// The quantity break reached: with a quantity above 0, the highest of
// PRICEBRK1-3 (each above 0) that the quantity reaches selects UNITPRICE2-4
// (when that price is above 0) and price level 2-4.
struct BreakPrice {
    double price = 0;
    int priceLevel = 1;
};
std::optional<BreakPrice> GETPRICEBREAKS(const SaleItem &item, double quantity);

// The price a line takes without the item-detail dialog: the sale price
// when there is one, else the regular price. No quantity breaks.
double quickAddPrice(const SalePriceCheck &sale, double regularPrice);

// A line discount: the percent capped at 100 and the unit price
// |price - round(price x percent / 100, 2)|; a percent of 0 or less leaves
// the price.
struct LineDiscount {
    double percent = 0;
    double unitPrice = 0;
};
LineDiscount applyLineDiscount(double price, double percent);
// round(unit price x quantity, 2).
double lineTotal(double unitPrice, double quantity);

// The line code of an item line: itemLineCode() from its taxes and line
// discount, then column 73 "X" when it takes no subtotal discount and "A"
// for the recurring charge.
LineCode pricedLineCode(bool tax1, bool tax2, double discountPercent, bool discountable,
                        bool recurringCharge);

// Guards.
// The question before selling below cost ("PURCHASE" mode, price below
// LASTCOST, no back-order fill text, type neither "SERVICE" nor "GIFT
// CARD"): a level-1 user is not shown the cost figures. Titled "WARNING",
// Yes/No; No sets the quantity to 0.
std::optional<QString> belowCostQuestion(const SaleItem &item, const QString &mode,
                                         double unitPrice, bool fromFillText, int accessLevel);
inline constexpr const char *kBelowCostTitle = "WARNING";
// A line total whose size is above 9,999,999.99 ends the item entry with
// kTenMillionText titled "ERROR".
bool exceedsTenMillion(double total);
inline constexpr const char *kTenMillionText =
    "That comes to more than 10 million! Did you scan a barcode number into the quantity field?";
inline constexpr const char *kTenMillionTitle = "ERROR";
// The gift-card maximum: the setup's GIFTCARDMAXN, 500 when it is 0.
double giftCardMaximum(double setupMaximum);
// Trimmed ITEMTYPE "GIFT CARD" as stored: an item whose type word is written
// in other capitals bears its taxes as any item does.
bool isGiftCard(const SaleItem &item);
// The refusal of a gift card sold above the maximum, titled
// kGiftCardMaxTitle (stop icon); the quantity becomes 0.
QString giftCardMaximumText(double maximum);
inline constexpr const char *kGiftCardMaxTitle = "CARD MAX EXCEEDED";

// Returns.
// The tax refunded on a returned line of `total` (positive), both made
// negative: tax 1 = round(total x rate 1 / 100, 2); tax 2 on total + tax 1
// when compounding and tax 1 is above 0, else on the total. Nothing with
// tax-inclusive prices or an untaxed line.
struct ReturnRefund {
    double tax1 = 0;
    double tax2 = 0;
};
ReturnRefund returnRefund(double total, bool lineTax1, bool lineTax2, const SaleTaxes &taxes);

// The buy-n-get-m offer (bought = BONUSBUY, free = BONUSGET).
// The question when ONHAND reaches bought + free, titled "BONUS ITEM"
// (Yes/No); otherwise the "LOW STOCK" notice. Nothing when the offer is off.
struct BonusOffer {
    bool enoughStock = false;
    QString text;
    QString title;
};
std::optional<BonusOffer> bonusOffer(const SaleItem &item);
// The free row of an accepted offer: the item's code, description and size,
// quantity x free / bought, unit price 0.00, the line's code, total 0.00.
// None when bought is 0.
std::optional<SaleLine> bonusLine(const SaleItem &item, double quantity, const LineCode &code);
