/*
 * Translates between the register's own plain structs and the shared sale calculations, so the
 * arithmetic itself stays in the shared functions. Item pricing and return refunds take tax names,
 * rates and switches from the global setup values through one common helper. The recomputation of
 * the totals instead takes its taxes from the input the caller fills. Nothing is kept between
 * calls, and results go back by value.
 */
#include "register/sale/saleseam.h"

#include "common/globals.h"
#include "tables/inventoryserver.h"
#include "tables/saleline.h"
#include "tables/salepricing.h"

namespace
{

// The sale's taxes as the setup record and this sale have them.
SaleTaxes currentTaxes(bool compound)
{
    // The charge fields are not set here and keep their defaults; only recalculateSale fills them.
    SaleTaxes taxes;
    taxes.tax1Name = SaleTax1Name;
    taxes.tax2Name = SaleTax2Name;
    taxes.tax1Rate = SaleTax1Rate;
    taxes.tax2Rate = SaleTax2Rate;
    taxes.tax1On = SaleTax1On;
    taxes.tax2On = SaleTax2On;
    taxes.taxIncludedPrices = TaxIncludedPrices;
    taxes.compound = compound;
    return taxes;
}

} // namespace

QString saleRowText(const SaleRowFields &row)
{
    SaleLine line;
    line.stockCode = row.stockCode;
    line.description = row.description;
    line.size = row.size;
    line.quantity = row.quantity;
    line.unitPrice = row.unitPrice;
    line.code = LineCode(row.code);
    // The total is taken as given, not worked out from quantity and price, so the caller must pass
    // one that agrees with them.
    line.total = row.total;
    return saleLineText(line);
}

bool isSaleAmountRow(QStringView row)
{
    return isAmountRow(row);
}

double saleRowTotal(QStringView row)
{
    return rowTotal(row);
}

QString saleMoneyText(double value)
{
    return moneyText(value);
}

SeamItemPricing priceStockItem(INVENTORYSERVER &inventory, const QString &mode,
                               const QDate &saleDate, const ClientPricing &client)
{
    const SaleItem item = saleItemOf(inventory);
    // The level comes before the quick price, which starts from its regular price. Compounding is
    // passed as off; only prices, tax flags and the level are taken from the result, no tax
    // amount.
    const LevelPricing level = levelPricing(item, mode, currentTaxes(false), client);
    const SalePriceCheck sale = CHECKSALE(item, saleDate);
    SeamItemPricing pricing;
    pricing.regularPrice = level.regularPrice;
    pricing.quickPrice = quickAddPrice(sale, level.regularPrice);
    pricing.tax1 = level.lineTax1;
    pricing.tax2 = level.lineTax2;
    pricing.priceLevel = level.priceLevel;
    pricing.repairClientLevel = level.repairClientLevel;
    pricing.discountable = sale.discountable;
    pricing.onSale = sale.onSale;
    return pricing;
}

double saleLineAmount(double unitPrice, double quantity)
{
    // The product is rounded, not the unit price: 0.333 x 3 gives 0.999, hence 1.00.
    return lineTotal(unitPrice, quantity);
}

QString saleItemCode(bool tax1, bool tax2, double discountPercent)
{
    return itemLineCode(tax1, tax2, discountPercent).text();
}

QStringList returnRefundRows(double total, bool lineTax1, bool lineTax2, bool compound)
{
    // Names, rates and switches are the current globals, while compounding comes from the caller
    // for this sale.
    const SaleTaxes taxes = currentTaxes(compound);
    const ReturnRefund refund = returnRefund(total, lineTax1, lineTax2, taxes);
    // Each tax the line bears has its note, also when the refund comes to
    // 0.00 and under tax-inclusive prices, where the note carries no amount.
    QStringList rows;
    // Tax 1's note comes before tax 2's; a line bearing neither gives an empty list.
    if (lineTax1)
        rows << taxRefundNote(1, taxes.tax1Name, refund.tax1, taxes.taxIncludedPrices);
    if (lineTax2)
        rows << taxRefundNote(2, taxes.tax2Name, refund.tax2, taxes.taxIncludedPrices);
    return rows;
}

QStringList kitRows(const QString &kitMemo)
{
    return kitContentRows(kitMemo);
}

SeamTotals recalculateSale(const QStringList &rows, const SeamSaleInput &in)
{
    SubtotalInput input;
    input.taxes.tax1Name = in.tax1Name;
    input.taxes.tax2Name = in.tax2Name;
    input.taxes.tax1Rate = in.tax1Rate;
    input.taxes.tax2Rate = in.tax2Rate;
    input.taxes.tax1On = in.tax1On;
    input.taxes.tax2On = in.tax2On;
    input.taxes.taxIncludedPrices = in.taxIncludedPrices;
    input.taxes.compound = in.compound;
    input.taxes.chargeRate = in.chargeRate;
    input.taxes.chargeOn = in.chargeOn;
    input.taxes.chargeTaxed = in.chargeTaxed;
    input.discountCaption = in.discountCaption;
    input.mayDiscount = in.mayDiscount;
    input.cashDiscountApplied = in.cashDiscountApplied;
    input.cashDiscountRate = in.cashDiscountRate;
    input.clientBox = in.clientBox;
    input.clientDiscount = in.clientDiscount;
    input.showMargin = in.showMargin;
    input.margins = in.margins;
    input.saleTender = in.saleTender;
    input.extraCopy = in.extraCopy;
    input.defaultCopies = in.defaultCopies;

    // Results are copied field by field below, so a field added to SeamTotals keeps its default
    // until it is copied here too.
    const SaleTotals t = saleTotals(rows, input);
    SeamTotals totals;
    totals.fieldsRewritten = t.fieldsRewritten;
    totals.saleSubtotal = t.saleSubtotal;
    totals.preTaxTotal = t.preTaxTotal;
    totals.discountPercent = t.discountPercent;
    totals.cashDiscount = t.cashDiscount;
    totals.charge = t.charge;
    totals.tax1 = t.tax1;
    totals.tax2 = t.tax2;
    totals.saleTaxTotal = t.saleTaxTotal;
    totals.saleTotal = t.saleTotal;
    totals.clientOnSale = t.clientOnSale;
    totals.subtotalText = t.subtotalText;
    totals.taxesText = t.taxesText;
    totals.totalText = t.totalText;
    // The caption, the margin heading and the copies are optional in SeamTotals, so the caller
    // must test each for a value before using it.
    totals.discountCaption = t.discountCaption;
    totals.marginHeading = t.marginHeading;
    totals.saleCopies = t.saleCopies;
    return totals;
}
