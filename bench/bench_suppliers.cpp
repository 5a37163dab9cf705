// The supplier window on 10,000 suppliers: opening it (construction, showing
// it and the first paint of its grid), the duplicate check over the whole
// table (both passes), and importing a 100,000-line CSV file into a
// supplier table of one record.
//
// The station and its suppliers are made once under $TOLVANE_BENCH_DIR
// (default: the system's temporary folder + "/tolvane-bench") and reused by
// later runs; the import's table is made afresh for every run of it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <random>

#include "bench_station.h"
#include "common/globals.h"
#include "purchasing/supplierbrowse.h"
#include "purchasing/supplierwin.h"
#include "tables/catalogue.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"

namespace
{

// Times three jobs of the supplier window by hand: each benchmark runs a QElapsedTimer around the
// part of interest and passes the result to SetIterationTime, leaving preparation and clean-up off
// the clock. Before the benchmarks run, main has setUpStation make the station and its data, and a
// failure stays in gStationError, which every benchmark checks through ready() before it touches a
// table. The import gets its file name through gDialogs, which answers the window's open-file
// dialog with the CSV path.
constexpr quint32 kSuppliers = 10000;
constexpr quint32 kImportLines = 100000;

QString gStationError;
AnsweringMessages gMessages;

ChoosingDialogs gDialogs;

// Takes `length` draws from `random`, so with a fixed seed the order of calls decides every word
// that follows.
QString word(std::mt19937 &random, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'A' + int(random() % 26));
    return text;
}

// Rests on ProgramFolder, so it is right only after pointStationAt has run. The line count is part
// of the name (suppliers100000.csv), so changing kImportLines makes a new file instead of reusing
// one of the wrong length.
QString importFile()
{
    return ProgramFolder + QStringLiteral("suppliers%1.csv").arg(kImportLines);
}

QString importTable()
{
    return ProgramFolder + QStringLiteral("IMPORTED.DBF");
}

// The fixed seed makes repeatable data. When the table is reused its draws are skipped, so a CSV
// written then holds other words than one written together with the table, but has the same shape.
std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    auto ini = pointStationAt(benchStationRoot(QStringLiteral("suppliers%1").arg(kSuppliers)));
    MKFILES(nullptr, {});
    std::mt19937 random(11);
    const QString file = tablePath(StoreTable::Suppliers);
    if (auto table = freshTable(QStringLiteral("CLIENT"), file, kSuppliers, error)) {
        // Records 0, 1000, ... 9000 get customer number 1, ten in all; the others get i + 1, which
        // is unique.
        for (quint32 i = 0; i < kSuppliers; ++i) {
            table->Append(false);
            table->FieldPut(QStringLiteral("FNAME"), word(random, 6));
            table->FieldPut(QStringLiteral("LNAME"), word(random, 8));
            table->FieldPut(QStringLiteral("COMPANY"), word(random, 12));
            // A customer number shared now and then, as real lists have.
            table->FieldPut(QStringLiteral("CUSTNO"), QString::number(i % 1000 ? i + 1 : 1));
            table->FieldPut(QStringLiteral("STATE"), word(random, 2));
            table->FieldPut(QStringLiteral("CITY"), word(random, 9));
        }
        table->Commit();
        CLIENTREINDEX(*table, tableIndexPath(StoreTable::Suppliers));
        table->Close();
    }
    if (!QFile::exists(importFile())) {
        QFile csv(importFile());
        if (csv.open(QIODevice::WriteOnly)) {
            for (quint32 i = 0; i < kImportLines; ++i)
                csv.write(QStringLiteral("%1,%2,Owner,\"%3, Ltd\",%4 Road,,%5,OH,44%6,USA,555-%6,"
                                         "556-%6,557-%6,S%6,%1@%3.example\r\n")
                              .arg(word(random, 6), word(random, 8), word(random, 10))
                              .arg(i)
                              .arg(word(random, 9))
                              .arg(i, 6, 10, QLatin1Char('0'))
                              .toLatin1());
        }
    }
    // SettingsIni points at this object without owning it, so the caller must keep it until the
    // benchmarks are done.
    return ini;
}

bool ready(benchmark::State &state)
{
    return stationReady(state, gStationError);
}

// The caller owns the window and must delete it.
SUPPLIERWIN *openWindow(const QString &file)
{
    auto *table = new DBSERVER(file, true, false);
    table->GoTop();
    return new SUPPLIERWIN(nullptr, QString(), table);
}

void BM_SupplierWindowOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        SUPPLIERWIN *window = openWindow(tablePath(StoreTable::Suppliers));
        window->show();
        // repaint() paints at once, so the grid's first paint falls inside the clock.
        window->findChild<SUPPLIERBROWSETAB *>()->BROWSER()->viewport()->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        delete window;
        // Events left over from closing are handled here, off the clock, so that they do not count
        // towards the next opening.
        QApplication::processEvents();
    }
}

void BM_SupplierDuplicateCheck(benchmark::State &state)
{
    if (!ready(state))
        return;
    // One window serves all the runs, and its opening is finished before the first clock starts.
    SUPPLIERWIN *window = openWindow(tablePath(StoreTable::Suppliers));
    window->show();
    QApplication::processEvents();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        window->TOOLSDUPLICATE();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    delete window;
}

void BM_SupplierImport(benchmark::State &state)
{
    if (!ready(state))
        return;
    gDialogs.file = importFile();
    for (auto _ : state) {
        // A supplier table of one record, as start-up makes it.
        QFile::remove(importTable());
        QFile::remove(ProgramFolder + QStringLiteral("IMPORTED.CDX"));
        QFile::remove(ProgramFolder + QStringLiteral("IMPORTED.FPT"));
        MKDBF(QStringLiteral("CLIENT"), importTable());
        {
            // The inner block closes this table before openWindow opens the same file.
            DBSERVER fresh(importTable(), false);
            fresh.Append();
            fresh.Commit();
            CLIENTREINDEX(fresh, ProgramFolder + QStringLiteral("IMPORTED.CDX"));
        }
        SUPPLIERWIN *window = openWindow(importTable());
        window->show();
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        window->FILEIMPORT();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // 100,000 imported lines plus the one record made above give 100,001. SkipWithError does
        // not leave the loop body, so the window is still deleted below.
        if (window->OSUPPLIER()->RecCount() != kImportLines + 1)
            state.SkipWithError("the import did not append every line");
        delete window;
        QApplication::processEvents();
    }
    // With no file set, ChoosingDialogs rejects open-file dialogs again.
    gDialogs.file.clear();
}

} // namespace

BENCHMARK(BM_SupplierWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_SupplierDuplicateCheck)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_SupplierImport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char **argv)
{
    return runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
}
