/*
 * Prices a sale line in small steps that share no state: saleItemOf copies the inventory record
 * into a SaleItem, and the other functions work on that copy and their arguments. CHECKSALE and
 * levelPricing give the two candidate prices, quickAddPrice picks between them, and
 * applyLineDiscount and lineTotal turn the choice into money. The tax flags from levelPricing and
 * the discountable flag from CHECKSALE end up in pricedLineCode, so both have to run before the
 * line code is built. The guards and offers return an empty optional when there is nothing to ask.
 */
#include "tables/salepricing.h"

#include <cmath>

#include "common/text.h"
#include "tables/inventoryserver.h"

namespace
{

// The comparison is case-sensitive and does not trim, so a mode has to be passed exactly as the
// constants spell it.
bool modeIs(const QString &mode, const char *name)
{
    return mode == QLatin1String(name);
}

QString typeWord(const SaleItem &item)
{
    return trimBlanks(item.itemType).toUpper();
}

// A count as the messages write it: a whole number without decimals.
QString countText(double value)
{
    return QString::number(ROUND(value, 0), 'f', 0);
}

} // namespace

SaleItem saleItemOf(const INVENTORYSERVER &inventory)
{
    // The fields come from whichever record the inventory stands on now; moving it afterwards does
    // not change the copy.
    SaleItem item;
    item.stockCode = inventory.PLU();
    item.description = inventory.PROD();
    item.size = inventory.BSIZE();
    item.unitPrices = {inventory.UNITPRICE1(), inventory.UNITPRICE2(), inventory.UNITPRICE3(),
                       inventory.UNITPRICE4()};
    item.priceBreaks = {inventory.PRICEBRK1(), inventory.PRICEBRK2(), inventory.PRICEBRK3()};
    item.salePrice = inventory.SALEPRICE();
    item.saleStart = inventory.SALESTART();
    item.saleEnd = inventory.SALEEND();
    item.tax1 = inventory.TX1();
    item.tax2 = inventory.TX2();
    item.lastCost = inventory.LASTCOST();
    item.avgCost = inventory.AVGCOST();
    item.itemType = inventory.ITEMTYPE();
    item.twoForOne = inventory.TWOFORONE();
    item.bonusBuy = inventory.BONUSBUY();
    item.bonusGet = inventory.BONUSGET();
    item.onHand = inventory.ONHAND();
    return item;
}

SalePriceCheck CHECKSALE(const SaleItem &item, const QDate &date)
{
    SalePriceCheck check;
    // A negative percent is a flag here, not a markup: the function leaves before the date test,
    // so price stays 0 and onSale stays unset.
    if (item.salePrice < 0) {
        check.discountable = false;
        return check;
    }
    if (item.saleStart.isValid() && item.saleEnd.isValid() && item.salePrice > 0) {
        const bool within = item.saleStart <= date && date <= item.saleEnd;
        // Set to false outside the dates, which differs from unset: the item has a promotion, just
        // not on this day.
        check.onSale = within;
        if (within) {
            const double levelOne = item.unitPrices[0];
            // With a level-1 price of 20.00 and salePrice 15, 3.00 comes off and the price is
            // 17.00. The client's price level plays no part.
            check.price = levelOne - ROUND(item.salePrice / 100 * levelOne, 2);
        }
    }
    return check;
}

LevelPricing levelPricing(const SaleItem &item, const QString &mode, const SaleTaxes &taxes,
                          const ClientPricing &client, bool callerTax1, bool callerTax2)
{
    LevelPricing pricing;
    pricing.lineTax1 = callerTax1;
    pricing.lineTax2 = callerTax2;
    // In credit mode or for a gift card the caller's flags set above stay as they are.
    if (!modeIs(mode, kModeCredit) && !isGiftCard(item)) {
        pricing.lineTax1 = taxes.tax1On && item.tax1;
        pricing.lineTax2 = taxes.tax2On && item.tax2;
    }
    if (client.onScreen) {
        // The level is a double and is tested before the cast, so 4.5 falls back to level 1 while
        // 2.7 is cut to 2. This keeps the index into unitPrices below within 0 to 3.
        if (client.priceLevel < 1 || client.priceLevel > 4) {
            pricing.priceLevel = 1;
            pricing.repairClientLevel = true;
        } else {
            pricing.priceLevel = static_cast<int>(client.priceLevel);
        }
        // Exemptions come after the taxes are chosen, so they also clear flags that the caller
        // passed in.
        if (client.exemptTax1)
            pricing.lineTax1 = false;
        if (client.exemptTax2)
            pricing.lineTax2 = false;
    }
    pricing.regularPrice = item.unitPrices[pricing.priceLevel - 1];
    return pricing;
}

std::optional<BreakPrice> GETPRICEBREAKS(const SaleItem &item, double quantity)
{
    if (quantity <= 0)
        return std::nullopt;
    std::optional<BreakPrice> reached;
    // The loop does not stop at the first hit: a later break overwrites an earlier one. With
    // breaks 10, 50 and 0 and a quantity of 60, level 2 is found first, then level 3 replaces it,
    // and the 0 is skipped. A reached break whose price is 0 leaves the earlier hit standing.
    for (int i = 0; i < 3; ++i) {
        const double price = item.unitPrices[i + 1];
        if (item.priceBreaks[i] > 0 && quantity >= item.priceBreaks[i] && price > 0)
            reached = BreakPrice{price, i + 2};
    }
    return reached;
}

double quickAddPrice(const SalePriceCheck &sale, double regularPrice)
{
    // A price of 0 is how CHECKSALE says that there is no sale price.
    return sale.price != 0 ? sale.price : regularPrice;
}

LineDiscount applyLineDiscount(double price, double percent)
{
    if (percent <= 0)
        return {0, price};
    // The cap keeps the discount from exceeding the price. For 19.99 at 15 percent, 2.9985 rounds
    // to 3.00 and the unit price becomes 16.99.
    const double capped = std::min(percent, 100.0);
    return {capped, std::fabs(price - ROUND(price * capped / 100, 2))};
}

double lineTotal(double unitPrice, double quantity)
{
    return ROUND(unitPrice * quantity, 2);
}

LineCode pricedLineCode(bool tax1, bool tax2, double discountPercent, bool discountable,
                        bool recurringCharge)
{
    LineCode code = itemLineCode(tax1, tax2, discountPercent);
    if (!discountable)
        code = code.withKind('X');
    // Both kinds go into the same column, so the order decides: a recurring charge that is also
    // not discountable ends as 'A'.
    if (recurringCharge)
        code = code.withKind('A');
    return code;
}

std::optional<QString> belowCostQuestion(const SaleItem &item, const QString &mode,
                                         double unitPrice, bool fromFillText, int accessLevel)
{
    // The type is compared in upper case here, unlike in isGiftCard, so "Gift Card" also skips the
    // question. A price equal to the last cost asks nothing.
    const QString type = typeWord(item);
    if (!modeIs(mode, kModePurchase) || !(unitPrice < item.lastCost) || fromFillText ||
        type == QLatin1String("SERVICE") || type == QLatin1String("GIFT CARD"))
        return std::nullopt;
    const QString question = QStringLiteral(
        "You are about to sell this item below cost. Are you sure you want to proceed?");
    if (accessLevel == 1)
        return question;
    return QStringLiteral("Price: ") + moneyText(unitPrice) + QStringLiteral("\rLast Cost: ") +
           moneyText(item.lastCost) + QStringLiteral("\rAverage Cost: ") + moneyText(item.avgCost) +
           QStringLiteral("\r\r") + question;
}

bool exceedsTenMillion(double total)
{
    // The absolute value makes large negative totals count too; 9,999,999.99 itself still passes.
    return std::fabs(total) > 9999999.99;
}

double giftCardMaximum(double setupMaximum)
{
    return setupMaximum == 0 ? 500 : setupMaximum;
}

bool isGiftCard(const SaleItem &item)
{
    return trimBlanks(item.itemType) == QLatin1String("GIFT CARD");
}

QString giftCardMaximumText(double maximum)
{
    return QStringLiteral("SORRY - THE MAXIMUM VALUE FOR A GIFT CARD HAS BEEN SET AT ") +
           moneyText(maximum);
}

ReturnRefund returnRefund(double total, bool lineTax1, bool lineTax2, const SaleTaxes &taxes)
{
    ReturnRefund refund;
    if (taxes.taxIncludedPrices || !(lineTax1 || lineTax2))
        return refund;
    // Tax 1 counts (and compounds tax 2) only when the line bears it, as
    // the sale charged it.
    const double tax1 = lineTax1 ? ROUND(total * taxes.tax1Rate / 100, 2) : 0;
    double tax2 = 0;
    // For a total of 100.00 with rates 5 and 8, compounding gives 5.00 and then 8.40 on 105.00. If
    // the line bears tax 2 alone, tax1 is 0 and tax 2 is 8.00 even with compounding on.
    if (lineTax2) {
        if (taxes.compound && tax1 > 0)
            tax2 = ROUND((total + tax1) * taxes.tax2Rate / 100, 2);
        else
            tax2 = ROUND(total * taxes.tax2Rate / 100, 2);
    }
    refund.tax1 = -tax1;
    refund.tax2 = -tax2;
    return refund;
}

std::optional<BonusOffer> bonusOffer(const SaleItem &item)
{
    if (!item.twoForOne)
        return std::nullopt;
    // Stock has to cover the bought and the free units together: buy 2, get 1 needs 3 on hand and
    // reads "3 for the price of 2". The test uses the unrounded counts; rounding affects the text
    // alone.
    const double offered = item.bonusBuy + item.bonusGet;
    BonusOffer offer;
    offer.enoughStock = item.onHand >= offered;
    if (offer.enoughStock) {
        offer.text = QStringLiteral("Item ") + trimBlanks(item.description) +
                     QStringLiteral(" is on sale at ") + countText(offered) +
                     QStringLiteral(" for the price of ") + countText(item.bonusBuy) +
                     QStringLiteral(".\r\r Would you like to buy this offer? (Y/N)?");
        offer.title = QStringLiteral("BONUS ITEM");
    } else {
        offer.text = QStringLiteral("You do not have enough stock for the ") + countText(offered) +
                     QStringLiteral(" for ") + countText(item.bonusBuy) + QStringLiteral(" sale.");
        offer.title = QStringLiteral("LOW STOCK");
    }
    return offer;
}

std::optional<SaleLine> bonusLine(const SaleItem &item, double quantity, const LineCode &code)
{
    // Guards the division below.
    if (item.bonusBuy == 0)
        return std::nullopt;
    SaleLine line;
    line.stockCode = item.stockCode;
    line.description = item.description;
    line.size = item.size;
    // Four bought on a buy 2, get 1 offer give 2 free; the result is not rounded, so 3 bought give
    // 1.5. Price and total are not set here and keep SaleLine's defaults.
    line.quantity = quantity * item.bonusGet / item.bonusBuy;
    line.code = code;
    return line;
}
