// The settings window with 100 print queues and 1,000 users: opening it (the
// setup record handed over, the window built with its six pages, their lists
// and the user grid filled, shown and painted) and Save And Exit (the record
// committed, the return address written, every page's settings, files and
// tables written as the window closes).
//
// The station is made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench") and reused by later runs.
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <memory>

#include "bench_station.h"
#include "common/globals.h"
#include "controls/widgetservices.h"
#include "platform/printers.h"
#include "settings/setupwin.h"
#include "tables/catalogue.h"
#include "tables/setup.h"
#include "tables/users.h"

namespace
{

constexpr int kQueues = 100;
constexpr int kUsers = 1000;
QString gStationError;
AnsweringMessages gMessages;

class ManyQueues : public platform::PrinterList
{
  public:
    QStringList printers() override
    {
        QStringList names;
        for (int i = 1; i <= kQueues; ++i)
            names << QStringLiteral("Printer %1").arg(i);
        return names;
    }
};
ManyQueues gQueues;

void makeUsers()
{
    USERS users(ProgramFolder + QStringLiteral("USERS.DBF"), false, false);
    if (users.RecCount() == quint32(kUsers))
        return;
    users.Zap();
    for (int i = 0; i < kUsers; ++i) {
        users.Append();
        users.USERNAM(QStringLiteral("USER%1").arg(i, 4, 10, QLatin1Char('0')));
        users.PRV(1 + i % 4);
    }
    users.Commit();
    users.Unlock();
}

SETUPWIN *openWindow(QWidget &owner)
{
    {
        SETUP setup(tablePath(StoreTable::Setup), true, true);
        if (!setup.FINDLOCATION(LocationCode))
            return nullptr;
        DialogNumber = setup.RecNo();
    }
    auto *window = new SETUPWIN(&owner);
    window->show();
    window->repaint();
    QApplication::processEvents();
    return window;
}

void BM_SettingsWindowOpen(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    QWidget owner;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        SETUPWIN *window = openWindow(owner);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!window)
            return state.SkipWithError("the settings window did not open");
        delete window;
        QApplication::processEvents();
    }
}

void BM_SettingsWindowSaveAndExit(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    QWidget owner;
    for (auto _ : state) {
        state.PauseTiming();
        SETUPWIN *window = openWindow(owner);
        if (!window)
            return state.SkipWithError("the settings window did not open");
        QElapsedTimer clock;
        clock.start();
        window->SETUPCLOSE();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_SettingsWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_SettingsWindowSaveAndExit)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    controls::installWidgetServices();
    installService<MessageService>(&gMessages);
    installService<platform::PrinterList>(&gQueues);
    const std::unique_ptr<INIFILESPEC> ini =
        pointRegisterStationAt(benchStationRoot(QStringLiteral("settings")), 100, gStationError);
    makeUsers();
    const int result = runBenchmarks(argc, argv);
    installService<platform::PrinterList>(nullptr);
    SettingsIni = nullptr;
    return result;
}
