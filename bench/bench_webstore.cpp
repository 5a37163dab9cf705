// The web-shop upload's item file: INVENTORY.XML written for 100,000
// flagged items read in description order.
//
// The table is made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench") and reused by later runs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>

#include "inventory_table.h"
#include "tables/inventoryserver.h"
#include "webstore/webstoreftp.h"

namespace
{

constexpr uint32_t kItems = 100000;

QString flaggedInventory(QString &error)
{
    const std::string path = benchtables::benchDir() + "/WEBINV100000.DBF";
    const xbase::Status status = benchtables::makeInventoryTable(path, kItems);
    if (!status) {
        error = QString::fromStdString(status.text());
        return {};
    }
    const QString file = QString::fromStdString(path);
    INVENTORYSERVER inventory(file, false, false);
    if (!inventory.Used()) {
        error = QStringLiteral("the inventory does not open");
        return {};
    }
    inventory.GoTop();
    if (!inventory.PRTFLAG()) {
        while (!inventory.EOF_()) {
            inventory.PRTFLAG(true);
            inventory.Skip();
        }
        inventory.Commit();
    }
    return file;
}

void BM_WriteInventoryXml(benchmark::State &state)
{
    QString error;
    const QString file = flaggedInventory(error);
    if (file.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    INVENTORYSERVER inventory(file, true, true);
    inventory.SetIndex(QString::fromStdString(benchtables::indexFileOf(file.toStdString())));
    inventory.SetOrder(1);
    qint64 bytes = 0;
    int taken = 0;
    for (auto _ : state) {
        const QByteArray xml = inventoryXml(inventory, &taken);
        bytes = xml.size();
        benchmark::DoNotOptimize(xml.constData());
    }
    state.counters["items"] = taken;
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_WriteInventoryXml)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
