// Saving a sale at the register: a 20-line cash sale recorded by POSSAVE on
// a 1,000,000-item inventory whose station's sales log already holds
// 1,000,000 lines. The time covers the whole save: the pending-sale file
// made durable, the sales-log lock, each line's inventory update, the 20
// sales-log records, the drawer posting, the one sync of the sale's tables
// at the end, the pending-sale file's removal and the clearing for the next
// sale. The sale is rung up (scanned) untimed before each save.
//
// The station (program, settings and data folders, the tables start-up
// makes, the inventory with its own index, the full sales log) is made once
// under $TOLVANE_BENCH_DIR (default: the system's temporary folder +
// "/tolvane-bench") and reused by later runs; each run adds its sales to it.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "bench_station.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/registervalues.h"
#include "inventory_table.h"
#include "register/sale/pos.h"
#include "tables/layouts.h"
#include "tables/salevalues.h"
#include "xbase/dbf.h"

namespace
{

constexpr uint32_t kItems = 1000000;
constexpr uint32_t kLogLines = 1000000;
constexpr int kSaleLines = 20;

// The station's sales log with `count` lines of earlier 4-line sales (kept
// when it already holds at least that many).
xbase::Status makeSalesLog(const std::string &path, uint32_t count)
{
    using xbase::Status;
    {
        xbase::Table probe;
        if (probe.open(path, {true, true}).ok() && probe.recordCount() >= count)
            return {};
    }
    Status status = xbase::Table::create(path, layoutFieldDefs(QStringLiteral("SALESLOG")));
    if (!status)
        return status;
    xbase::Table t;
    status = t.open(path, {true, false});
    if (!status)
        return status;
    const int staff = t.fieldIndex("STAFF"), invno = t.fieldIndex("INVNO");
    const int plu = t.fieldIndex("PLU"), prod = t.fieldIndex("PROD"), qty = t.fieldIndex("QTY");
    const int price = t.fieldIndex("PRICE"), total = t.fieldIndex("TOTAL");
    const int mop = t.fieldIndex("MOP"), statusField = t.fieldIndex("SALESTATUS");
    std::mt19937 rng(5);
    for (uint32_t i = 1; i <= count && status.ok(); ++i) {
        status = t.appendBlank();
        auto put = [&status](Status s) {
            if (status)
                status = s;
        };
        const double amount = double(1 + rng() % 10000) / 100.0;
        put(t.putText(staff, "STAFF"));
        put(t.putText(invno, "POS-" + std::to_string(1 + i / 4)));
        put(t.putText(plu, benchtables::pluOf(1 + rng() % kItems)));
        put(t.putText(prod, "Widget gadget"));
        put(t.putNumber(qty, 1));
        put(t.putNumber(price, amount));
        put(t.putNumber(total, amount));
        put(t.putText(mop, "CASH"));
        put(t.putText(statusField, "SALE"));
    }
    if (status)
        status = t.close();
    return status;
}

std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    return pointRegisterStationAt(
        benchStationRoot(QStringLiteral("save%1").arg(kItems)), kItems, error, [] {
            return makeSalesLog((DataFolder + QStringLiteral("SALES001.DBF")).toStdString(),
                                kLogLines);
        });
}

AnsweringMessages gMessages;
ClosingDialogs gDialogs;
QString gStationError;

void BM_SaveTwentyLineSale(benchmark::State &state)
{
    QWidget owner;
    std::unique_ptr<POS> pos = registerFor(state, owner, gStationError);
    if (!pos)
        return;
    std::mt19937 rng(17);
    bool wrong = false;
    for (auto _ : state) {
        state.PauseTiming();
        pos->LINEITEMS(QString());
        for (int i = 0; i < kSaleLines; ++i)
            scanCode(*pos, QString::fromStdString(benchtables::pluOf(1 + rng() % kItems)));
        const QString text = pos->LINEITEMS();
        if (text.count(QStringLiteral("\r\n")) + 1 < kSaleLines)
            wrong = true;
        pos->SHOWSUBTOTAL();
        SaleTender = QStringLiteral("Cash       ");
        SplitAmount = 0;
        TotalTendered = SaleTotal;
        pos->LINVOICE_PRINTED = true;
        state.ResumeTiming();

        pos->POSSAVE();

        state.PauseTiming();
        if (!pos->LINEITEMS().isEmpty())
            wrong = true;
        state.ResumeTiming();
    }
    if (wrong)
        state.SkipWithError("a sale was not rung up or not saved");
    pos->CLOSE();
}

} // namespace

BENCHMARK(BM_SaveTwentyLineSale)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
}
