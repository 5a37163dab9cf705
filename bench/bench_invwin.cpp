// The inventory window on a 1,000,000-item inventory: opening it (the table
// object handed over, the window built with its nine pages, shown and its
// grid painted), moving to another item (the record server moved, the
// Detail page and the grid following, the page repainted), and its Go
// Bottom, Go Top and Find Item by stock code (an item near the end of the
// code order), each from the command to the painted grid on a freshly
// opened window.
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
#include "common/modal.h"
#include "controls/dbbrowser.h"
#include "controls/widgetservices.h"
#include "inventory/inventorywindows.h"
#include "inventory/invpagebrowse.h"
#include "inventory/invpagestock.h"
#include "inventory/invwin.h"
#include "register/entry/picklist.h"
#include "register/sale/registerwindows.h"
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
    window->findChild<BROWSETAB *>()->BROWSER()->viewport()->repaint();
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
    STOCKTAB *detail = window->findChild<STOCKTAB *>();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        detail->DOWNBUTTON();
        detail->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

// The browse grid repainted and the events done.
void paintGrid(INVWIN &window)
{
    window.findChild<BROWSETAB *>()->BROWSER()->viewport()->repaint();
    QApplication::processEvents();
}

// The current row of the browse grid is the table's current record.
bool gridOnRecord(INVWIN &window, const DBSERVER &table)
{
    QTableView *grid = window.findChild<BROWSETAB *>()->BROWSER();
    const QModelIndex current = grid->currentIndex();
    return current.isValid() &&
           grid->model()->data(current, GridModel::RecordNumberRole).toUInt() == table.RecNo();
}

void BM_InventoryWindowGoBottom(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<INVWIN> window(openWindow());
        if (!window)
            return state.SkipWithError("the inventory window did not open");
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        window->GOBOTTOM();
        paintGrid(*window);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!gridOnRecord(*window, *window->OINVENTORY()))
            state.SkipWithError("the grid is not on the last item");
    }
}

void BM_InventoryWindowGoTop(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<INVWIN> window(openWindow());
        if (!window)
            return state.SkipWithError("the inventory window did not open");
        window->GOBOTTOM();
        paintGrid(*window);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        window->GOTOP();
        paintGrid(*window);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!gridOnRecord(*window, *window->OINVENTORY()))
            state.SkipWithError("the grid is not on the first item");
    }
}

// The item pick list as the user works it: the stock-code search, the code
// typed, OK. It notes when the pick list stood open on the window's table.
class FindByCode : public ModalRunner
{
  public:
    int run(QDialog *dialog) override
    {
        ready = clock.nsecsElapsed();
        auto *find = qobject_cast<INVENTORYPICKLIST *>(dialog);
        if (!find)
            return QDialog::Rejected;
        find->FINDCODEBUTTON();
        find->SEARCHSLE(code);
        for (QTableView *grid : find->findChildren<QTableView *>())
            grid->viewport()->repaint();
        find->OKBUTTON();
        return dialog->result();
    }
    QString code;
    QElapsedTimer clock;
    qint64 ready = 0;
};

// The stock code of an item near the end of the stock-code order.
QString codeNearTheEnd()
{
    DBSERVER table(ActiveInventoryFile, true, true);
    table.SetOrder(2);
    table.GoBottom();
    table.Skip(-5);
    return table.FieldGet(QStringLiteral("PLU")).toString().trimmed();
}

void BM_InventoryWindowFindCode(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    FindByCode finder;
    finder.code = codeNearTheEnd();
    ScopedService<ModalRunner> runner(finder);
    double opening = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<INVWIN> window(openWindow());
        if (!window)
            return state.SkipWithError("the inventory window did not open");
        state.ResumeTiming();
        finder.clock.start();
        window->EDITFIND();
        paintGrid(*window);
        state.SetIterationTime(double(finder.clock.nsecsElapsed()) / 1e9);
        opening += double(finder.ready) / 1e6;
        if (window->OINVENTORY()->FieldGet(QStringLiteral("PLU")).toString().trimmed() !=
                finder.code ||
            !gridOnRecord(*window, *window->OINVENTORY()))
            state.SkipWithError("the grid is not on the item found");
    }
    // Of the time, the part until the pick list stood open.
    state.counters["dialog_open_ms"] = opening / double(state.iterations());
}

} // namespace

BENCHMARK(BM_InventoryWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_InventoryWindowNextItem)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_InventoryWindowGoBottom)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK(BM_InventoryWindowGoTop)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_InventoryWindowFindCode)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    controls::installWidgetServices();
    installService<MessageService>(&gMessages);
    registerInventoryWindows();
    registerRegisterWindows(); // the item pick list of Find Item
    const std::unique_ptr<INIFILESPEC> ini =
        pointRegisterStationAt(benchStationRoot(QStringLiteral("invwin")), kItems, gStationError);
    const int result = runBenchmarks(argc, argv);
    SettingsIni = nullptr;
    return result;
}
