// Recomputing the totals of a 100-line sale, as the register does after
// every change: from its rows, and from the line-list text (split first).
// The sale mixes taxed, untaxed, discounted and kept-out lines with notes,
// a coupon and a taxed return with its refund notes, under a subtotal
// discount, compounded taxes and a taxed add-on charge.
#include <benchmark/benchmark.h>

#include "tables/salemath.h"
#include "tables/salepricing.h"

namespace
{

SaleTaxes benchTaxes()
{
    SaleTaxes t;
    t.tax1Name = QStringLiteral("GST");
    t.tax2Name = QStringLiteral("PST");
    t.tax1Rate = 5;
    t.tax2Rate = 8;
    t.compound = true;
    t.chargeRate = 2.5;
    t.chargeOn = true;
    t.chargeTaxed = true;
    return t;
}

// 100 amount rows and their notes, written as the register writes them.
QStringList hundredLineSale(const SaleTaxes &taxes)
{
    QStringList rows;
    int lines = 0;
    for (int i = 0; lines < 100; ++i) {
        const bool tax1 = i % 3 != 0;
        const bool tax2 = i % 2 == 0;
        const double price = 1.99 + i * 0.37;
        const double quantity = 1 + i % 4 * 0.5;
        const bool discounted = i % 7 == 0;
        const bool returned = i % 23 == 5;
        SaleLine line;
        line.stockCode = QStringLiteral("ITEM%1").arg(i).leftJustified(16);
        line.description = QStringLiteral("ITEM NUMBER %1").arg(i).leftJustified(30);
        line.quantity = quantity;
        const LineDiscount discount = applyLineDiscount(price, discounted && !returned ? 15 : 0);
        line.unitPrice = discount.unitPrice;
        line.total = lineTotal(line.unitPrice, quantity);
        line.code = pricedLineCode(tax1, tax2, discount.percent, i % 11 != 0, false);
        ReturnRefund refund;
        if (returned) {
            refund = returnRefund(line.total, tax1, tax2, taxes);
            line.code = LineCode(tax1 || tax2 ? 'T' : 'N', 'S');
            line.total = -line.total;
        }
        rows << saleLineText(line);
        if (i % 9 == 0)
            rows << serialNumberNote(QStringLiteral("S1"));
        if (returned && tax1)
            rows << taxRefundNote(1, taxes.tax1Name, refund.tax1, taxes.taxIncludedPrices);
        if (returned && tax2)
            rows << taxRefundNote(2, taxes.tax2Name, refund.tax2, taxes.taxIncludedPrices);
        if (discount.percent > 0)
            rows << regularPriceNote(price, price * quantity - line.total);
        ++lines;
        if (i % 30 == 29 && lines < 100) {
            rows << saleLineText({QString(), QStringLiteral("COUPON"), QString(), 1, 2, "CU", -2});
            ++lines;
        }
    }
    return rows;
}

SubtotalInput benchInput()
{
    SubtotalInput input;
    input.taxes = benchTaxes();
    input.discountCaption = QStringLiteral("Discount 10%");
    input.mayDiscount = true;
    input.saleTender = QStringLiteral("Visa       ");
    input.extraCopy = true;
    return input;
}

void BM_TotalsOfHundredLines(benchmark::State &state)
{
    const SubtotalInput input = benchInput();
    const QStringList rows = hundredLineSale(input.taxes);
    for (auto _ : state)
        benchmark::DoNotOptimize(saleTotals(rows, input));
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_TotalsOfHundredLines)->Unit(benchmark::kMicrosecond);

void BM_TotalsOfHundredLinesFromText(benchmark::State &state)
{
    const SubtotalInput input = benchInput();
    const QString text = saleText(hundredLineSale(input.taxes));
    for (auto _ : state)
        benchmark::DoNotOptimize(saleTotals(saleRows(text), input));
}
BENCHMARK(BM_TotalsOfHundredLinesFromText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
