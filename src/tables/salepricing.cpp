#include "tables/salepricing.h"

#include <cmath>

#include "common/text.h"
#include "tables/inventoryserver.h"

namespace
{

bool modeIs(const QString &mode, const char *name)
{
    return mode == QLatin1String(name);
}

// Credits and cash movements: lines without an item.
bool isCashMode(const QString &mode)
{
    return modeIs(mode, kModeCredit) || modeIs(mode, kModePayOut) || modeIs(mode, kModePayIn) ||
           modeIs(mode, kModeCashBack);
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
    if (item.salePrice < 0) {
        check.discountable = false;
        return check;
    }
    if (item.saleStart.isValid() && item.saleEnd.isValid() && item.salePrice > 0) {
        const bool within = item.saleStart <= date && date <= item.saleEnd;
        check.onSale = within;
        if (within) {
            const double levelOne = item.unitPrices[0];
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
    if (!modeIs(mode, kModeCredit) && !isGiftCard(item)) {
        pricing.lineTax1 = taxes.tax1On && item.tax1;
        pricing.lineTax2 = taxes.tax2On && item.tax2;
    }
    if (client.onScreen) {
        if (client.priceLevel < 1 || client.priceLevel > 4) {
            pricing.priceLevel = 1;
            pricing.repairClientLevel = true;
        } else {
            pricing.priceLevel = static_cast<int>(client.priceLevel);
        }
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
    for (int i = 0; i < 3; ++i) {
        const double price = item.unitPrices[i + 1];
        if (item.priceBreaks[i] > 0 && quantity >= item.priceBreaks[i] && price > 0)
            reached = BreakPrice{price, i + 2};
    }
    return reached;
}

double quickAddPrice(const SalePriceCheck &sale, double regularPrice)
{
    return sale.price != 0 ? sale.price : regularPrice;
}

LineDiscount applyLineDiscount(double price, double percent)
{
    if (percent <= 0)
        return {0, price};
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
    if (recurringCharge)
        code = code.withKind('A');
    return code;
}

std::optional<QString> belowCostQuestion(const SaleItem &item, const QString &mode,
                                         double unitPrice, bool fromFillText, int accessLevel)
{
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
    return std::fabs(total) > 9999999.99;
}

double giftCardMaximum(double setupMaximum)
{
    return setupMaximum == 0 ? 500 : setupMaximum;
}

bool isGiftCard(const SaleItem &item)
{
    return typeWord(item) == QLatin1String("GIFT CARD");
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

LineCode returnLineCode(bool taxed, bool restock)
{
    return LineCode(taxed ? 'T' : 'N', restock ? 'S' : 'R');
}

LineCode tradeInLineCode(bool restock)
{
    return LineCode('N', restock ? 'S' : 'R');
}

LineCode cashLineCode(const QString &mode, bool coupon)
{
    if (modeIs(mode, kModePayIn))
        return "CI";
    if (coupon)
        return "CU";
    if (modeIs(mode, kModeCashBack))
        return "CA";
    if (modeIs(mode, kModePayOut))
        return "CP";
    return "CR";
}

double signedLineTotal(const QString &mode, double total)
{
    if (modeIs(mode, kModeReturn) || modeIs(mode, kModeTradeIn) || modeIs(mode, kModeCredit) ||
        modeIs(mode, kModePayOut))
        return 0 - total;
    return total;
}

std::optional<BonusOffer> bonusOffer(const SaleItem &item)
{
    if (!item.twoForOne)
        return std::nullopt;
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
    if (item.bonusBuy == 0)
        return std::nullopt;
    SaleLine line;
    line.stockCode = item.stockCode;
    line.description = item.description;
    line.size = item.size;
    line.quantity = quantity * item.bonusGet / item.bonusBuy;
    line.code = code;
    return line;
}

PricedLine priceLine(const SaleItem &item, const LineRequest &request, const SaleTaxes &taxes)
{
    PricedLine priced;
    const QString mode = request.mode.isEmpty() ? QString::fromLatin1(kModePurchase) : request.mode;
    const double quantity = request.quantity;
    SaleLine &line = priced.line;
    line.quantity = quantity;

    if (isCashMode(mode)) {
        bool tax1 = request.dialogTax1.value_or(false);
        bool tax2 = request.dialogTax2.value_or(false);
        if (modeIs(mode, kModeCredit) && request.client.onScreen) {
            tax1 = tax1 && !request.client.exemptTax1;
            tax2 = tax2 && !request.client.exemptTax2;
        }
        priced.lineTax1 = tax1;
        priced.lineTax2 = tax2;
        priced.regularPrice = request.enteredPrice;
        line.description = request.enteredDescription;
        line.unitPrice = request.enteredPrice;
        line.code = cashLineCode(mode, request.coupon);
        line.total = signedLineTotal(mode, lineTotal(line.unitPrice, quantity));
        return priced;
    }

    if (modeIs(mode, kModeNonStock)) {
        priced.lineTax1 = request.dialogTax1.value_or(false);
        priced.lineTax2 = request.dialogTax2.value_or(false);
        priced.regularPrice = request.enteredPrice;
        if (!request.enteredDescription.toUpper().contains(QLatin1String("CASH SALE")))
            line.stockCode = request.enteredCode;
        line.description = request.enteredDescription;
        const LineDiscount discount =
            applyLineDiscount(request.enteredPrice, request.discountPercent);
        priced.discountPercent = discount.percent;
        line.unitPrice = discount.unitPrice;
        line.total = lineTotal(line.unitPrice, quantity);
        line.code = itemLineCode(priced.lineTax1, priced.lineTax2, priced.discountPercent);
        if (priced.discountPercent > 0)
            priced.discountAmount = priced.regularPrice * quantity - line.total;
        return priced;
    }

    // An item of the inventory: sold, returned or taken in trade.
    const LevelPricing level = levelPricing(item, mode, taxes, request.client);
    const SalePriceCheck sale = CHECKSALE(item, request.saleDate);
    priced.lineTax1 = request.dialogTax1.value_or(level.lineTax1);
    priced.lineTax2 = request.dialogTax2.value_or(level.lineTax2);
    priced.priceLevel = request.dialogPriceLevel.value_or(level.priceLevel);
    priced.onSale = sale.onSale.value_or(false);
    priced.discountable = sale.discountable;
    priced.regularPrice = request.dialogPrice.value_or(level.regularPrice);
    double price =
        request.dialogPrice ? *request.dialogPrice : quickAddPrice(sale, level.regularPrice);
    // A gift card sold takes no line discount.
    const bool soldGiftCard = isGiftCard(item) && modeIs(mode, kModePurchase);
    const LineDiscount discount =
        applyLineDiscount(price, soldGiftCard ? 0 : request.discountPercent);
    price = discount.unitPrice;
    priced.discountPercent = discount.percent;

    line.stockCode = item.stockCode;
    line.description = item.description;
    if (!request.giftCardWord.isEmpty())
        line.description = trimBlanks(item.description) + u' ' + request.giftCardWord;
    line.size = request.matrixSize.isEmpty() ? item.size : request.matrixSize;
    line.unitPrice = price;
    line.total = lineTotal(price, quantity);
    line.code = pricedLineCode(priced.lineTax1, priced.lineTax2, priced.discountPercent,
                               priced.discountable, request.recurringCharge);

    if (modeIs(mode, kModeReturn)) {
        priced.refund = returnRefund(line.total, priced.lineTax1, priced.lineTax2, taxes);
        line.code = returnLineCode(priced.lineTax1 || priced.lineTax2, request.restock);
        priced.discountPercent = 0;
        line.total = 0 - line.total;
    } else if (modeIs(mode, kModeTradeIn)) {
        line.code = tradeInLineCode(request.restock);
        priced.discountPercent = 0;
        line.total = 0 - line.total;
    }
    if (priced.discountPercent > 0)
        priced.discountAmount = priced.regularPrice * quantity - line.total;
    return priced;
}

QStringList pricedLineRows(const PricedLine &priced, const SaleTaxes &taxes,
                           const QStringList &notes)
{
    QStringList rows{saleLineText(priced.line)};
    rows += notes;
    const LineCode code = priced.line.code;
    if (code == LineCode("TS") || code == LineCode("TR")) {
        if (priced.lineTax1)
            rows << taxRefundNote(1, taxes.tax1Name, priced.refund.tax1, taxes.taxIncludedPrices);
        if (priced.lineTax2)
            rows << taxRefundNote(2, taxes.tax2Name, priced.refund.tax2, taxes.taxIncludedPrices);
    }
    if (priced.discountPercent > 0)
        rows << regularPriceNote(priced.regularPrice, priced.discountAmount);
    return rows;
}
