#include "tables/salemath.h"

#include "common/prices.h"
#include "common/text.h"
#include "tables/saleline.h"

namespace
{

// Whole cents of an amount that already has two decimals.
qint64 centsOf(double amount)
{
    return static_cast<qint64>(ROUND(amount * 100, 0));
}

double amountOf(qint64 cents)
{
    return static_cast<double>(cents) / 100.0;
}

// A tax-inclusive amount without the taxes its line's tax digit names, at the
// sale's rates.
double netOfTax(QChar digit, double amount, const SaleTaxes &taxes)
{
    return CALCVAT(QString(digit), amount, taxes.tax1Rate, taxes.tax2Rate);
}

// The subtotal-discount percent the caption holds: 0 for the bare caption
// "Discount", otherwise the number in it ("Discount 10%", "2.00 %", "10.00").
double captionPercent(const QString &caption)
{
    if (caption.toUpper() == QLatin1String("DISCOUNT"))
        return 0;
    return NUMERIC(trimBlanks(caption));
}

} // namespace

DiscountResult CALCDISCOUNT(const QStringList &rows, const SubtotalInput &input)
{
    DiscountResult result;
    result.clientOnSale = trimBlanks(input.clientBox).size() > 9;

    qint64 subtotal = 0;
    qint64 excluded = 0;
    double sellSum = 0;
    double costSum = 0;
    for (const QString &row : rows) {
        if (!isAmountRow(row))
            continue;
        const qint64 cents = rowTotalCents(row);
        if (input.showMargin && cents >= 0) {
            const QString code = rowStockCode(row);
            for (const MarginCost &margin : input.margins) {
                if (margin.stockCode != code)
                    continue;
                costSum += rowQuantity(row) * margin.unitCost;
                if (cents > 0) {
                    const double total = amountOf(cents);
                    if (input.taxes.taxIncludedPrices)
                        sellSum += netOfTax(row.at(73), total, input.taxes);
                    else
                        sellSum += total;
                }
                break;
            }
        }
        if (!isTaxRefundRow(row))
            subtotal += cents;
        if (row.at(72) == u'X')
            excluded += cents;
    }
    result.saleSubtotal = amountOf(subtotal);
    result.excludedTotal = amountOf(excluded);

    result.discountPercent = captionPercent(input.discountCaption);
    if (result.discountPercent < 0.01 && result.clientOnSale && input.clientDiscount > 0) {
        result.discountPercent = input.clientDiscount;
        const QString caption = moneyText(input.clientDiscount);
        if (caption != input.discountCaption)
            result.discountCaption = caption;
    }

    // The rows kept out of the discount can outweigh the others (a coupon
    // beside a kept-out item): the discount is then nothing, never a charge.
    const qint64 base = subtotal - excluded;
    if (input.mayDiscount && result.discountPercent > 0 && subtotal > 0 && base > 0)
        result.cashDiscount = ROUND(result.discountPercent / 100 * amountOf(base), 2);

    if (input.showMargin) {
        const double margin = ROUND(GETMARGIN(sellSum, costSum), 1);
        result.marginHeading =
            QStringLiteral("Line Total (") + QString::number(margin, 'f', 1) + u')';
    }
    return result;
}

double addOnCharge(double saleSubtotal, const SaleTaxes &taxes)
{
    if (taxes.chargeRate > 0 && taxes.chargeOn && saleSubtotal > 0)
        return ROUND(saleSubtotal * taxes.chargeRate / 100, 2);
    return 0;
}

double subtotalDiscountShare(double amount, bool keptOutOfDiscount, double discountPercent,
                             bool mayDiscount)
{
    if (mayDiscount && discountPercent > 0 && amount > 0 && !keptOutOfDiscount)
        return ROUND(discountPercent / 100 * amount, 2);
    return 0;
}

double discountedRowAmount(double amount, bool keptOutOfDiscount, double discountPercent,
                           bool mayDiscount)
{
    return amount - subtotalDiscountShare(amount, keptOutOfDiscount, discountPercent, mayDiscount);
}

double roundTaxTotal(double total)
{
    // A refund total is rounded as well: a total with a part of a cent would
    // carry that part into the amount due, the drawer and the sales log.
    if (total == 0)
        return 0;
    return ROUND(ROUND(total, 3), 2);
}

TaxResult ADDTAX(const QStringList &rows, const SaleTaxes &taxes, double discountPercent,
                 bool mayDiscount, double charge)
{
    TaxResult result;
    if (!taxes.tax1On && !taxes.tax2On)
        return result;

    // Untaxed returns, trade-ins and coupons: their sum is taken off the
    // taxable rows first to last.
    double credits = 0;
    for (const QString &row : rows) {
        if (!isAmountRow(row))
            continue;
        const qint64 cents = rowTotalCents(row);
        if (cents < 0 && rowCode(row).isPooledCredit())
            credits += amountOf(-cents);
    }

    for (const QString &row : rows) {
        if (!isAmountRow(row))
            continue;
        const LineCode code = rowCode(row);
        const QChar digit = code.digit();
        // A row kept out of the discount ("X") gave nothing of it off, so it
        // is taxed on its whole amount: taxing it as discounted would charge
        // less tax than its price bears.
        double amount = discountedRowAmount(rowTotal(row), code.keptOutOfDiscount(),
                                            discountPercent, mayDiscount);
        if (taxes.taxIncludedPrices) {
            amount = netOfTax(digit, amount, taxes);
        } else if (credits > 0 && amount > 0) {
            const double rest = credits - amount;
            amount -= credits;
            credits = rest;
        }
        if (amount > 0) {
            if (code.bearsTax1()) {
                const double tax1 = amount * taxes.tax1Rate / 100;
                result.tax1 += tax1;
                if (digit == u'B' && taxes.compound)
                    result.tax2 += (amount + tax1) * taxes.tax2Rate / 100;
                else if (code.bearsTax2())
                    result.tax2 += amount * taxes.tax2Rate / 100;
            } else if (code.bearsTax2()) {
                result.tax2 += amount * taxes.tax2Rate / 100;
            }
        } else {
            if (row.contains(u"TAX1 REFUND"))
                result.tax1 += amount;
            if (row.contains(u"TAX2 REFUND"))
                result.tax2 += amount;
        }
    }

    // The charge bears each tax that is on for the sale; compounding takes
    // tax 2 on the charge plus the charge's tax 1, and so only when tax 1 is
    // charged on it.
    if (taxes.chargeTaxed && charge > 0) {
        const bool tax1Charged = taxes.tax1On && taxes.tax1Rate > 0;
        if (tax1Charged)
            result.tax1 += charge * taxes.tax1Rate / 100;
        if (taxes.tax2On && taxes.tax2Rate > 0) {
            if (taxes.compound && tax1Charged)
                result.tax2 += (charge + charge * taxes.tax1Rate / 100) * taxes.tax2Rate / 100;
            else
                result.tax2 += charge * taxes.tax2Rate / 100;
        }
    }

    result.tax1 = roundTaxTotal(result.tax1);
    result.tax2 = roundTaxTotal(result.tax2);
    return result;
}

bool isCardTender(const QString &tender)
{
    const QString name = trimBlanks(tender).toUpper();
    return !name.isEmpty() && QString::fromLatin1(kCardTenderList).contains(name);
}

SaleTotals saleTotals(const QStringList &rows, const SubtotalInput &input)
{
    SaleTotals totals;
    SubtotalInput in = input;

    // The discount for cash payment becomes the sale's subtotal discount.
    if (in.cashDiscountApplied && in.cashDiscountRate > 0)
        in.discountCaption = moneyText(in.cashDiscountRate) + QStringLiteral(" %");

    totals.clientOnSale = trimBlanks(in.clientBox).size() > 9;
    if (!rows.isEmpty()) {
        totals.fieldsRewritten = true;
        const DiscountResult discount = CALCDISCOUNT(rows, in);
        if (discount.discountCaption)
            in.discountCaption = *discount.discountCaption;
        totals.marginHeading = discount.marginHeading;
        totals.saleSubtotal = discount.saleSubtotal;
        totals.discountPercent = discount.discountPercent;
        totals.cashDiscount = discount.cashDiscount;
        totals.charge = addOnCharge(totals.saleSubtotal, in.taxes);
        totals.preTaxTotal = totals.saleSubtotal;
        if (in.taxes.tax1On || in.taxes.tax2On) {
            const TaxResult tax =
                ADDTAX(rows, in.taxes, totals.discountPercent, in.mayDiscount, totals.charge);
            totals.tax1 = tax.tax1;
            totals.tax2 = tax.tax2;
        }

        // Every part has whole cents: add them as cents.
        const qint64 subtotal = centsOf(totals.saleSubtotal);
        const qint64 charge = centsOf(totals.charge);
        const qint64 cashDiscount = centsOf(totals.cashDiscount);
        const qint64 taxes = centsOf(totals.tax1) + centsOf(totals.tax2);
        totals.saleTaxTotal = amountOf(taxes);
        if (in.taxes.taxIncludedPrices) {
            totals.shownSubtotal = amountOf(subtotal + charge - taxes);
            totals.saleTotal = amountOf(subtotal + charge - cashDiscount);
        } else {
            totals.shownSubtotal = amountOf(subtotal + charge);
            totals.saleTotal = amountOf(subtotal + taxes + charge - cashDiscount);
        }
        totals.subtotalText = moneyText(totals.shownSubtotal);
        totals.taxesText = moneyText(totals.saleTaxTotal);
        totals.totalText = moneyText(totals.saleTotal);
    }
    if (in.discountCaption != input.discountCaption)
        totals.discountCaption = in.discountCaption;

    if (in.extraCopy && isCardTender(in.saleTender))
        totals.saleCopies = in.defaultCopies + 1;
    return totals;
}
