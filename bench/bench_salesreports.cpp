// The X report and the department summary over a 1,000,000-line sales log:
// the whole build of each report's text from the log (the summary's marking
// pass included, on a log whose marks are already as the range gives them,
// as on every run after the first with the same range; the first run of a
// range is measured too).
//
// The log is made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench") and reused by later runs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>

#include "bench_run.h"
#include "tables/dbserver.h"
#include "tables/salessummary.h"
#include "tables/xreport.h"

namespace
{

constexpr quint32 kLines = 1000000;
const QDate kFirst(2017, 1, 1);
QString gFile;
QString gError;

void setUp()
{
    gFile = benchFolder("salesreports") + QStringLiteral("SALES001.DBF");
    const std::unique_ptr<DBSERVER> table =
        freshTable(QStringLiteral("SALESLOG"), gFile, kLines, gError);
    if (!table)
        return;
    DBSERVER &t = *table;
    static const char *const statuses[] = {"SALE", "SALE", "SALE",   "SALE",   "SALE",
                                           "SALE", "SALE", "RETURN", "VOIDED", "PAYMENT"};
    for (quint32 i = 1; i <= kLines; ++i) {
        if (!t.Append(false)) {
            gError = t.Status();
            return;
        }
        // 1,000 lines a day over 1,000 days; 5,000 items in 40 departments.
        t.FieldPut(QStringLiteral("SALEDATE"), kFirst.addDays(qint64(i / 1000)));
        t.FieldPut(QStringLiteral("PLU"), QStringLiteral("P%1").arg(i % 5000));
        t.FieldPut(QStringLiteral("PROD"), QStringLiteral("ITEM %1").arg(i % 5000));
        t.FieldPut(QStringLiteral("DEPT"), QStringLiteral("DEPT %1").arg(i % 40));
        t.FieldPut(QStringLiteral("SALESTATUS"), QString::fromLatin1(statuses[i % 10]));
        t.FieldPut(QStringLiteral("QTY"), 1.0);
        t.FieldPut(QStringLiteral("TOTAL"), 9.99);
        t.FieldPut(QStringLiteral("COGS"), 4.50);
        t.FieldPut(QStringLiteral("DISCOUNT"), i % 7 == 0 ? 0.50 : 0.0);
        t.FieldPut(QStringLiteral("TAX1NAME"), QStringLiteral("GST"));
        t.FieldPut(QStringLiteral("TAX1"), 0.50);
    }
    t.Commit();
    t.Close();
}

// The whole log's range: every line is read, grouped and listed.
const QDate kLast = kFirst.addDays(kLines / 1000 + 1);

void BM_XReport(benchmark::State &state)
{
    if (!gError.isEmpty()) {
        state.SkipWithError(gError.toStdString().c_str());
        return;
    }
    DBSERVER log(gFile, true, true);
    for (auto _ : state) {
        const XReportData data = collectXReport(log, kFirst, kLast);
        const QStringList lines = xReportLines(data, false, {"ABC", "001", "", "", "", ""});
        benchmark::DoNotOptimize(lines.size());
        double quantity = 0;
        for (const XReportRow &row : data.rows)
            quantity += row.qty;
        if (quantity < kLines / 2)
            state.SkipWithError("too few lines listed");
    }
}

void BM_DepartmentSummary(benchmark::State &state)
{
    if (!gError.isEmpty()) {
        state.SkipWithError(gError.toStdString().c_str());
        return;
    }
    // Opened shared, as the register opens its log.
    DBSERVER log(gFile, true, false);
    SummaryOptions options;
    options.from = kFirst;
    options.to = state.range(0) ? kLast : kFirst.addDays(-1);
    {
        // A first run leaves the marks of this range.
        const SummaryResult first = buildSalesSummary(log, options);
        benchmark::DoNotOptimize(first.counted);
    }
    options.to = kLast;
    for (auto _ : state) {
        const SummaryResult result = buildSalesSummary(log, options);
        benchmark::DoNotOptimize(result.lines.size());
        if (result.counted < int(kLines / 2))
            state.SkipWithError("too few lines counted");
        // Every other iteration of the first-run measure starts unmarked.
        if (!state.range(0)) {
            state.PauseTiming();
            SummaryOptions none = options;
            none.to = kFirst.addDays(-1);
            buildSalesSummary(log, none);
            state.ResumeTiming();
        }
    }
}

} // namespace

BENCHMARK(BM_XReport)->Unit(benchmark::kMillisecond)->Iterations(5);
// Argument 1: the marks already stand (a repeated run); 0: every line's
// mark changes (the first run of a new range).
BENCHMARK(BM_DepartmentSummary)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setUp();
    return runBenchmarks(argc, argv);
}
