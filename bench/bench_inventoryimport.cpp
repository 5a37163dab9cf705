// The inventory window importing a 100,000-line CSV file (Tools > Import
// Inventory) into an inventory of one item, as a new store starts: the
// import with the window open and its grid shown, every line a new item
// with a supplier, in one of 40 departments and 120 categories, then the
// window's index rebuild, grid refresh and department list.
//
// The station and the file are made once under $TOLVANE_BENCH_DIR (default:
// the system's temporary folder + "/tolvane-bench") and reused by later
// runs; the inventory and the department list are made afresh for every
// run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <random>

#include "bench_station.h"
#include "common/globals.h"
#include "inventory/invwin.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"

namespace
{

constexpr quint32 kLines = 100000;

QString gStationError;
AnsweringMessages gMessages;

ChoosingDialogs gDialogs;

QString importFile()
{
    return ProgramFolder + QStringLiteral("items%1.csv").arg(kLines);
}

std::unique_ptr<INIFILESPEC> setUpStation(QString &)
{
    auto ini = pointStationAt(benchStationRoot(QStringLiteral("inventoryimport")));
    MKFILES(nullptr, {});
    if (!QFile::exists(importFile())) {
        std::mt19937 random(7);
        const auto word = [&](int length) { return randomWord(random, length); };
        // A store's few departments and categories.
        QStringList departments, categories;
        for (int i = 0; i < 40; ++i)
            departments << word(6);
        for (int i = 0; i < 120; ++i)
            categories << word(8);
        QFile csv(importFile());
        if (csv.open(QIODevice::WriteOnly)) {
            csv.write("ITEM,CODE,DEPT,CATEGORY,SIZE,PACK_QTY,COST,PRICE,ONHAND,SUPPLIER,"
                      "REORDER_NO,MIN_ORDER\r\n");
            for (quint32 i = 0; i < kLines; ++i)
                csv.write(QStringLiteral("%1 %2 %3,C%4,%5,%6,%7,%8,%9.25,%10.99,%11,%12,"
                                         "R-%4,%13\r\n")
                              .arg(word(8), word(6), word(4))
                              .arg(i * 7919u % 1000003u)
                              .arg(departments[random() % departments.size()],
                                   categories[random() % categories.size()], word(2))
                              .arg(1 + random() % 12)
                              .arg(random() % 40)
                              .arg(40 + random() % 60)
                              .arg(random() % 500)
                              .arg(word(6))
                              .arg(1 + random() % 24)
                              .toLatin1());
        }
    }
    return ini;
}

void BM_InventoryImport(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    gDialogs.file = importFile();
    for (auto _ : state) {
        state.PauseTiming();
        MKDBF(QStringLiteral("INV"), ActiveInventoryFile);
        MKDBF(QStringLiteral("DEPT"), tablePath(StoreTable::Departments));
        {
            DBSERVER fresh(ActiveInventoryFile, false);
            fresh.Append();
            fresh.FieldPut(QStringLiteral("PROD"), QStringLiteral("FIRST ITEM"));
            fresh.FieldPut(QStringLiteral("PLU"), QStringLiteral("FIRST"));
            fresh.Commit();
            INVENTORYREINDEX(fresh, ActiveInventoryFile);
        }
        auto *window = new INVWIN(nullptr, ActiveInventoryFile,
                                  new DBSERVER(ActiveInventoryFile, true, false));
        window->resize(1000, 640);
        window->show();
        QApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        window->TOOLSIMPORT();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        delete window;
        QApplication::processEvents();
        DBSERVER check(ActiveInventoryFile, true, true);
        const quint32 records = check.RecCount();
        state.ResumeTiming();
        if (records != kLines + 1) {
            state.SkipWithError("the import did not add every line");
            break;
        }
    }
    gDialogs.file.clear();
}

} // namespace

BENCHMARK(BM_InventoryImport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    return runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
}
