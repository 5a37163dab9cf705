// The inventory pick list "FIND ITEM" on a 1,000,000-item inventory: opening
// it, and its incremental search, one keystroke in the search field to the
// first page of matching items shown (the seek, the grid moved to it and
// repainted): once the dialog has settled, and as the first keystroke right
// after the dialog opened (or the given number of milliseconds later),
// landing far down the order.
//
// The station and its inventory are made once under $TOLVANE_BENCH_DIR
// (default: the system's temporary folder + "/tolvane-bench") and reused by
// later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include "bench_station.h"
#include "common/globals.h"
#include "register/entry/picklist.h"

namespace
{

constexpr uint32_t kItems = 1000000;

QString gStationError;
AnsweringMessages gMessages;
ClosingDialogs gDialogs;

std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    return pointRegisterStationAt(benchStationRoot(QStringLiteral("picklist%1").arg(kItems)),
                                  kItems, error);
}

bool ready(benchmark::State &state)
{
    return stationReady(state, gStationError);
}

// A keystroke: the search text becomes `text`, and the time until the grid
// has moved and painted its page.
double keystroke(INVENTORYPICKLIST &list, const QString &text)
{
    QElapsedTimer clock;
    clock.start();
    list.findChild<QLineEdit *>(QStringLiteral("SEARCHSLE"))->setText(text);
    list.findChild<PICKGRID *>()->viewport()->repaint();
    QApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e9;
}

// Opening the pick list over the whole inventory: construction, showing it
// and the first paint of its grid, until the events are done.
void BM_PickListOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto *list = new INVENTORYPICKLIST(nullptr, nullptr);
        list->show();
        list->findChild<PICKGRID *>()->viewport()->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        delete list;
        QApplication::processEvents();
    }
}

// Keystrokes on a pick list that has been open a while: words typed letter
// by letter, each landing somewhere else in the description order.
void BM_PickListKeystroke(benchmark::State &state)
{
    if (!ready(state))
        return;
    INVENTORYPICKLIST list(nullptr, nullptr);
    list.show();
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 3000)
        QApplication::processEvents();
    const QStringList typed = {"B",  "BO", "BOL", "BOLT", "W", "WA", "WAS", "G",
                               "GA", "S",  "SW",  "SWI",  "",  "L",  "LA",  "P"};
    int i = 0;
    for (auto _ : state)
        state.SetIterationTime(keystroke(list, typed[i++ % typed.size()]));
}

// The worst keystroke: the first one on a freshly opened pick list that
// lands far down the order ("W" sorts near the end of the descriptions),
// typed the given number of milliseconds after it opened (0: at once).
void BM_PickListFirstFarKeystroke(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        auto *list = new INVENTORYPICKLIST(nullptr, nullptr);
        list->show();
        QApplication::processEvents();
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < state.range(0))
            QApplication::processEvents();
        state.SetIterationTime(keystroke(*list, QStringLiteral("W")));
        delete list;
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_PickListOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_PickListKeystroke)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PickListFirstFarKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Arg(0)
    ->Arg(500)
    ->Arg(2000);

int main(int argc, char **argv)
{
    return runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
}
