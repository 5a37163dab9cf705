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

// 100 amount rows and their notes.
QStringList hundredLineSale(const SaleTaxes &taxes)
{
    QStringList rows;
    int lines = 0;
    for (int i = 0; lines < 100; ++i) {
        SaleItem item;
        item.stockCode = QStringLiteral("ITEM%1").arg(i).leftJustified(16);
        item.description = QStringLiteral("ITEM NUMBER %1").arg(i).leftJustified(30);
        item.unitPrices = {1.99 + i * 0.37, 0, 0, 0};
        item.tax1 = i % 3 != 0;
        item.tax2 = i % 2 == 0;
        item.salePrice = i % 11 == 0 ? -1 : 0;
        LineRequest request;
        request.quantity = 1 + i % 4 * 0.5;
        if (i % 7 == 0) {
            request.dialogPrice = item.unitPrices[0];
            request.discountPercent = 15;
        }
        if (i % 23 == 5)
            request.mode = QStringLiteral("RETURN");
        const PricedLine priced = priceLine(item, request, taxes);
        rows += pricedLineRows(priced, taxes,
                               i % 9 == 0 ? QStringList{serialNumberNote(QStringLiteral("S1"))}
                                          : QStringList{});
        ++lines;
        if (i % 30 == 29 && lines < 100) {
            LineRequest coupon;
            coupon.mode = QStringLiteral("CREDIT");
            coupon.coupon = true;
            coupon.enteredDescription = QStringLiteral("COUPON");
            coupon.enteredPrice = 2;
            rows += pricedLineRows(priceLine({}, coupon, taxes), taxes);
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
