// The inventory record class and the inventory windows on a 100,000-item
// inventory: opening the record class, seeking a stock code and an item-name
// prefix, the find dialog's incremental search (a keystroke to the first
// matching page shown) and opening the inventory browser.
//
// A whole station (program, settings and data folders) is made once under
// $TOLVANE_BENCH_DIR (default: the system's temporary folder + "/tolvane-bench")
// and reused by later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <chrono>
#include <memory>
#include <random>

#include "bench_station.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "controls/dbbrowser.h"
#include "inventory/inventorybrowser.h"
#include "inventory/inventoryfind.h"
#include "tables/inventoryserver.h"
#include "tables/mkdbf.h"
#include "tables/mkfiles.h"
#include "tables/reindex.h"

namespace
{

constexpr quint32 kItems = 100000;

QString pluOf(quint32 n)
{
    return QString::fromStdString(benchtables::pluOf(n));
}

const char *const kWords[] = {"Widget", "gadget",  "Bolt",  "nut",  "Screw", "washer",
                              "Hinge",  "bracket", "Cable", "plug", "Lamp",  "switch"};

// Makes (or reuses) the station and its inventory POS/POSINV.DBF of kItems
// items with its five orders; leaves the program-wide values pointing at it.
std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    auto ini = pointStationAt(benchStationRoot(QStringLiteral("station")));

    const QString cdx = indexFileOf(ActiveInventoryFile);
    {
        DBSERVER probe(ActiveInventoryFile, true, true);
        if (probe.Used() && probe.RecCount() == kItems && QFile::exists(cdx) &&
            probe.OrderCount() == 5)
            return ini;
    }
    QFile::remove(ActiveInventoryFile);
    QFile::remove(cdx);
    MKDBF(QStringLiteral("INV"), ActiveInventoryFile);
    {
        DBSERVER t(ActiveInventoryFile, false);
        if (!t.Used()) {
            error = t.Status();
            return ini;
        }
        std::mt19937 rng(42);
        for (quint32 i = 1; i <= kItems; ++i) {
            if (!t.Append(false)) {
                error = t.Status();
                return ini;
            }
            t.FieldPut(QStringLiteral("PROD"), QStringLiteral("%1 %2 %3")
                                                   .arg(QLatin1String(kWords[rng() % 12]))
                                                   .arg(QLatin1String(kWords[rng() % 12]))
                                                   .arg(rng() % 100000));
            t.FieldPut(QStringLiteral("PLU"), pluOf(i));
            t.FieldPut(QStringLiteral("DEPT"), QStringLiteral("DEPT%1").arg(rng() % 40));
            t.FieldPut(QStringLiteral("SUPPLIER"), QStringLiteral("Supplier %1").arg(rng() % 300));
            t.FieldPut(QStringLiteral("YTDTOTAL"), double(rng() % 10000000) / 100.0);
            t.FieldPut(QStringLiteral("UNITPRICE1"), double(rng() % 100000) / 100.0);
            t.FieldPut(QStringLiteral("ONHAND"), double(rng() % 500));
        }
        INVENTORYREINDEX(t, ActiveInventoryFile);
        if (t.HasStatus())
            error = t.Status();
        t.Commit();
        t.Close();
    }
    MKFILES(nullptr, {});
    return ini;
}

QString gStationError;
std::unique_ptr<INIFILESPEC> gIni;

bool ready(benchmark::State &state)
{
    return stationReady(state, gStationError);
}

// Constructing the record class without arguments (the find dialog, the
// browser and the pick lists do so): open, own index, order 1, first record.
void BM_InventoryServerOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        INVENTORYSERVER inv;
        if (!inv.Used())
            return state.SkipWithError(inv.Status().toStdString().c_str());
        benchmark::DoNotOptimize(inv.RecNo());
    }
}

// A stock-code seek in order 2, the code padded to 16 as the register
// seeks it, then reading the item's description and price.
void BM_InventoryServerSeekCode(benchmark::State &state)
{
    if (!ready(state))
        return;
    INVENTORYSERVER inv;
    inv.SetOrder(INVENTORYSERVER::ByCode);
    std::mt19937 rng(7);
    QStringList keys;
    for (int i = 0; i < 4096; ++i)
        keys << pluOf(1 + rng() % kItems).leftJustified(16, QLatin1Char(' '));
    int i = 0, misses = 0;
    for (auto _ : state) {
        misses += !inv.Seek(keys[i++ & 4095]);
        benchmark::DoNotOptimize(inv.PROD());
        benchmark::DoNotOptimize(inv.UNITPRICE1());
    }
    if (misses)
        state.SkipWithError("a stock code was not found");
}

// An item-name prefix seek in order 1 and reading the next 20 items (one
// page of a find list).
void BM_InventoryServerSeekNamePage(benchmark::State &state)
{
    if (!ready(state))
        return;
    INVENTORYSERVER inv;
    inv.SetOrder(INVENTORYSERVER::ByName);
    int i = 0;
    for (auto _ : state) {
        const QString prefix = QString::fromLatin1(kWords[i++ % 12]).toUpper().left(3);
        inv.Seek(prefix, true);
        for (int row = 0; row < 20 && !inv.EOF_(); ++row, inv.Skip())
            benchmark::DoNotOptimize(inv.PROD());
    }
}

// Opening the find dialog over the whole inventory: construction, showing it
// and the first paint of its grid, until the events are done.
void BM_FindOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        DialogText.clear();
        DialogNumber = 0;
        auto *dialog = new INVENTORYFIND(nullptr);
        dialog->show();
        dialog->findChild<DBBROWSER *>(QStringLiteral("FINDBROWSER"))->viewport()->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        delete dialog;
        QApplication::processEvents();
    }
}

// The find dialog's incremental search: one keystroke in its search field
// to the first page of matching items shown (the seek, the grid moved to it
// and repainted).
void BM_FindIncrementalSearch(benchmark::State &state)
{
    if (!ready(state))
        return;
    DialogText.clear();
    DialogNumber = 0;
    INVENTORYFIND dialog(nullptr);
    dialog.show();
    QApplication::processEvents();
    QLineEdit *field = dialog.findChild<QLineEdit *>(QStringLiteral("SEARCHSLE"));
    const QStringList typed = {QStringLiteral("B"),    QStringLiteral("BO"), QStringLiteral("BOL"),
                               QStringLiteral("BOLT"), QStringLiteral("W"),  QStringLiteral("WA")};
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        field->setText(typed[i++ % typed.size()]);
        dialog.findChild<DBBROWSER *>(QStringLiteral("FINDBROWSER"))->viewport()->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

// The worst keystroke: the first one on a freshly opened dialog that lands
// far down the order ("W" sorts near the end of the items), typed the given
// number of milliseconds after the dialog opened (0: at once).
void BM_FindFirstFarKeystroke(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        DialogText.clear();
        DialogNumber = 0;
        auto *dialog = new INVENTORYFIND(nullptr);
        dialog->show();
        QApplication::processEvents();
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < state.range(0))
            QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        dialog->findChild<QLineEdit *>(QStringLiteral("SEARCHSLE"))->setText(QStringLiteral("W"));
        dialog->findChild<DBBROWSER *>(QStringLiteral("FINDBROWSER"))->viewport()->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        delete dialog;
        QApplication::processEvents();
    }
}

// Opening the inventory browser on its own record class: construction,
// showing it and the first paint of its grid, until the events are done.
void BM_BrowserOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto *window = new BIGBROWSERWIN(nullptr);
        window->show();
        window->ODCBIGBBROWSER()->viewport()->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!window->OINVENTORY() || !window->OINVENTORY()->Used())
            return state.SkipWithError("the browser has no inventory");
        window->close();
        delete window;
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_InventoryServerOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InventoryServerSeekCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InventoryServerSeekNamePage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_FindIncrementalSearch)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FindFirstFarKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Arg(0)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000);
BENCHMARK(BM_BrowserOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gIni = setUpStation(gStationError);
    const int result = runBenchmarks(argc, argv);
    SettingsIni = nullptr;
    gIni.reset();
    return result;
}
