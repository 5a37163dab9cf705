// The register on a 1,000,000-item inventory: a typed or scanned stock code
// sought in the inventory's stock-code order, the code padded to 16 as the
// register seeks it, and the item's record read as a sale line needs it;
// then the register window itself (POS, offscreen): a scanned code becoming
// a sale line with the totals recomputed, a 100-line sale recomputing its
// totals, and the window opening with its start-up and closing again.
//
// A whole station (program, settings and data folders, the tables start-up
// makes, the inventory POS/POSINV.DBF with its own index) is made once under
// $TOLVANE_BENCH_DIR (default: the system's temporary folder +
// "/tolvane-bench") and reused by later runs. Message boxes and dialogs stay
// headless: boxes are answered at once (Yes to a question) and every dialog
// is closed unseen; the boxes shown are listed on the error output.
#include <benchmark/benchmark.h>

#include <QStringList>
#include <cstdio>
#include <memory>
#include <random>

#include "bench_station.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/registervalues.h"
#include "inventory_table.h"
#include "register/sale/pos.h"
#include "tables/inventoryserver.h"
#include "tables/salevalues.h"

namespace
{

constexpr uint32_t kItems = 1000000;

// Makes (or reuses) the station and its inventory of kItems items with the
// inventory's five orders; leaves the program-wide values pointing at it.
std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    return pointRegisterStationAt(benchStationRoot(QStringLiteral("register%1").arg(kItems)),
                                  kItems, error);
}

QString gStationError;

bool ready(benchmark::State &state)
{
    return stationReady(state, gStationError);
}

// A stock code to the item's record: the seek in the stock-code order of the
// register's inventory object, then the fields the sale line is priced and
// written from.
void BM_StockCodeToItem(benchmark::State &state)
{
    if (!ready(state))
        return;
    INVENTORYSERVER inventory;
    if (!inventory.Used())
        return state.SkipWithError(inventory.Status().toStdString().c_str());
    if (inventory.OrderCount() != 5)
        return state.SkipWithError("the inventory's own orders are missing");
    inventory.SetOrder(INVENTORYSERVER::ByCode);
    std::mt19937 rng(7);
    QStringList keys;
    for (int i = 0; i < 4096; ++i)
        keys << QString::fromStdString(benchtables::pluOf(1 + rng() % kItems))
                    .leftJustified(16, QLatin1Char(' '));
    int i = 0, misses = 0;
    for (auto _ : state) {
        misses += !inventory.Seek(keys[i++ & 4095]);
        benchmark::DoNotOptimize(inventory.PLU());
        benchmark::DoNotOptimize(inventory.PROD());
        benchmark::DoNotOptimize(inventory.ITEMTYPE());
        benchmark::DoNotOptimize(inventory.UNITPRICE1());
        benchmark::DoNotOptimize(inventory.LASTCOST());
        benchmark::DoNotOptimize(inventory.ONHAND());
        benchmark::DoNotOptimize(inventory.TX1());
        benchmark::DoNotOptimize(inventory.TX2());
    }
    if (misses)
        state.SkipWithError("a stock code was not found");
}

AnsweringMessages gMessages;
ClosingDialogs gDialogs;

// Stock codes spread over the whole inventory.
QStringList randomCodes(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    QStringList codes;
    for (int i = 0; i < count; ++i)
        codes << QString::fromStdString(benchtables::pluOf(1 + rng() % kItems));
    return codes;
}

int lineCount(const POS &pos)
{
    const QString text = pos.LINEITEMS();
    return text.isEmpty() ? 0 : int(text.count(QStringLiteral("\r\n"))) + 1;
}

// A code typed into the register's stock-code field and entered (the OK
// button's operation, as the Enter key runs it): the inventory seek, the
// sale line added to the line list and the sale's totals recomputed. The
// sale is emptied, untimed, every 20 lines so that each scan lands on a
// sale of ordinary size.
void BM_ScanToSaleLine(benchmark::State &state)
{
    QWidget owner;
    std::unique_ptr<POS> pos = registerFor(state, owner, gStationError);
    if (!pos)
        return;
    const QStringList codes = randomCodes(4096, 11);
    int i = 0;
    bool lost = false;
    for (auto _ : state) {
        const int before = lineCount(*pos);
        scanCode(*pos, codes[i++ & 4095]);
        if (lineCount(*pos) != before + 1)
            lost = true;
        if (before + 1 >= 20) {
            state.PauseTiming();
            pos->LINEITEMS(QString());
            pos->SHOWSUBTOTAL();
            state.ResumeTiming();
        }
    }
    if (lost)
        state.SkipWithError("a scanned code did not become a sale line");
    pos->LINEITEMS(QString());
    pos->CLOSE();
}

// The totals of a sale of 100 lines, scanned beforehand, recomputed from
// the line list: the register's subtotal operation.
void BM_HundredLineSubtotal(benchmark::State &state)
{
    QWidget owner;
    std::unique_ptr<POS> pos = registerFor(state, owner, gStationError);
    if (!pos)
        return;
    for (const QString &code : randomCodes(100, 13))
        scanCode(*pos, code);
    if (lineCount(*pos) != 100)
        return state.SkipWithError("the sale does not hold 100 lines");
    const QString total = pos->SLEAMTDUE();
    pos->SLEAMTDUE(QString());
    for (auto _ : state) {
        pos->SHOWSUBTOTAL();
        benchmark::DoNotOptimize(SaleTotal);
    }
    if (pos->SLEAMTDUE() != total)
        state.SkipWithError("the recomputed total differs from the scanned sale's");
    pos->LINEITEMS(QString());
    pos->CLOSE();
}

// The register window built from its resource, its start-up run (tables,
// settings, setup record, the first sale's number) on the 1,000,000-item
// station, and the window closed again.
void BM_OpenRegister(benchmark::State &state)
{
    if (!ready(state))
        return;
    QWidget owner;
    for (auto _ : state) {
        std::unique_ptr<POS> pos = openRegister(owner);
        if (!pos)
            return state.SkipWithError("the register did not open");
        pos->CLOSE();
        pos.reset();
    }
}

} // namespace

BENCHMARK(BM_StockCodeToItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanToSaleLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredLineSubtotal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenRegister)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    const int result =
        runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
    if (gDialogs.count)
        std::fprintf(stderr, "%d dialog(s) closed unseen\n", gDialogs.count);
    return result;
}
