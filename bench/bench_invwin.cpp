// The inventory window on a 1,000,000-item inventory: opening it (the table
// object handed over, the window built with its nine pages, shown and its
// grid painted) and moving to another item (the record server moved, the
// Detail page and the grid following, the page repainted).
//
// The station is made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench") and reused by later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTableView>
#include <memory>

#include "bench_station.h"
#include "common/globals.h"
#include "controls/widgetservices.h"
#include "inventory/invpagebrowse.h"
#include "inventory/invpagestock.h"
#include "inventory/invwin.h"
#include "tables/dbserver.h"

namespace
{

constexpr uint32_t kItems = 1000000;

QString gStationError;
AnsweringMessages gMessages;

INVWIN *openWindow()
{
    auto *table = new DBSERVER(ActiveInventoryFile, true, false);
    auto *window = new INVWIN(nullptr, ActiveInventoryFile, table);
    if (!window->opened()) {
        delete window;
        return nullptr;
    }
    window->resize(1000, 640);
    window->show();
    window->OTPBROWSETAB()->BROWSER()->viewport()->repaint();
    QApplication::processEvents();
    return window;
}

void BM_InventoryWindowOpen(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        INVWIN *window = openWindow();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!window)
            return state.SkipWithError("the inventory window did not open");
        delete window;
        QApplication::processEvents();
    }
}

// One step to the next item with the Detail page in view.
void BM_InventoryWindowNextItem(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    std::unique_ptr<INVWIN> window(openWindow());
    if (!window)
        return state.SkipWithError("the inventory window did not open");
    window->ODCINVENTORYTABS()->setCurrentIndex(1);
    QApplication::processEvents();
    STOCKTAB *detail = window->OTPSTOCKTAB();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        detail->DOWNBUTTON();
        detail->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

} // namespace

BENCHMARK(BM_InventoryWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_InventoryWindowNextItem)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    controls::installWidgetServices();
    installService<MessageService>(&gMessages);
    const std::unique_ptr<INIFILESPEC> ini =
        pointRegisterStationAt(benchStationRoot(QStringLiteral("invwin")), kItems, gStationError);
    const int result = runBenchmarks(argc, argv);
    SettingsIni = nullptr;
    return result;
}
