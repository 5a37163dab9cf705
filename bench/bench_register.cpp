// The register on a 1,000,000-item inventory: a typed or scanned stock code
// sought in the inventory's stock-code order, the code padded to 16 as the
// register seeks it, and the item's record read as a sale line needs it.
//
// A whole station (program, settings and data folders, the tables start-up
// makes, the inventory POS/POSINV.DBF with its own index) is made once under
// $TOLVANE_BENCH_DIR (default: the system's temporary folder +
// "/tolvane-bench") and reused by later runs. Message boxes stay headless.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStringList>
#include <memory>
#include <random>

#include "common/globals.h"
#include "common/inifile.h"
#include "inventory_table.h"
#include "tables/inventoryserver.h"
#include "tables/mkfiles.h"

namespace
{

constexpr uint32_t kItems = 1000000;

// Makes (or reuses) the station and its inventory of kItems items with the
// inventory's five orders; leaves the program-wide values pointing at it.
std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    const QString root = QString::fromStdString(benchtables::benchDir()) +
                         QStringLiteral("/register%1/").arg(kItems);
    const QString program = root + QStringLiteral("prog/");
    const QString settings = root + QStringLiteral("settings/");
    QDir().mkpath(program + QStringLiteral("POS"));
    QDir().mkpath(program + QStringLiteral("E_COMMERCE/ORDER_XML"));
    QDir().mkpath(program + QStringLiteral("E_COMMERCE/PHOTOS"));
    QDir().mkpath(settings);
    qputenv("TOLVANE_HOME", program.toLocal8Bit());
    qputenv("TOLVANE_SETTINGS", settings.toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       root + QStringLiteral("registry"));

    resetProgramValues();
    ProgramFolder = program;
    SettingsFolder = settings;
    WorkFolder = settings;
    DataFolder = program + QStringLiteral("POS/");
    LocationCode = QStringLiteral("POS");
    ActiveInventoryFile = DataFolder + QStringLiteral("POSINV.DBF");
    StationCode = QStringLiteral("001");
    auto ini = std::make_unique<INIFILESPEC>(settings + QStringLiteral("Tolvane40.ini"));
    SettingsIni = ini.get();
    PasswordsRequired = false;
    AccessLevel = 4;

    const xbase::Status made =
        benchtables::makeInventoryTable(ActiveInventoryFile.toStdString(), kItems);
    if (!made)
        error = QString::fromStdString(made.text());
    MKFILES(nullptr, {});
    return ini;
}

QString gStationError;
std::unique_ptr<INIFILESPEC> gIni;

bool ready(benchmark::State &state)
{
    if (!gStationError.isEmpty()) {
        state.SkipWithError(gStationError.toStdString().c_str());
        return false;
    }
    return true;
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

} // namespace

BENCHMARK(BM_StockCodeToItem)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gIni = setUpStation(gStationError);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SettingsIni = nullptr;
    gIni.reset();
    return 0;
}
