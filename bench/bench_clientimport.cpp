// The client window importing a 100,000-line CSV file into a client table
// of one record, as start-up leaves it: the append with the window open,
// its grid shown, and an account number drawn for every client added.
//
// The station and the file are made once under $TOLVANE_BENCH_DIR (default:
// the system's temporary folder + "/tolvane-bench") and reused by later
// runs; the client table is made afresh for every run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <random>

#include "bench_station.h"
#include "clients/clientwin.h"
#include "common/globals.h"
#include "tables/catalogue.h"
#include "tables/clientserver.h"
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
    return ProgramFolder + QStringLiteral("clients%1.csv").arg(kLines);
}

std::unique_ptr<INIFILESPEC> setUpStation(QString &)
{
    auto ini = pointStationAt(benchStationRoot(QStringLiteral("clientimport")));
    MKFILES(nullptr, {});
    if (!QFile::exists(importFile())) {
        std::mt19937 random(5);
        const auto word = [&](int length) { return randomWord(random, length); };
        QFile csv(importFile());
        if (csv.open(QIODevice::WriteOnly)) {
            for (quint32 i = 0; i < kLines; ++i)
                csv.write(QStringLiteral("%1,%2,,\"%3, Ltd\",%4 Road,,%5,OH,44%6,USA,555-%6,"
                                         ",,C%6,%1@%3.example,,,,,,,,,\r\n")
                              .arg(word(6), word(8), word(10))
                              .arg(i)
                              .arg(word(9))
                              .arg(i, 6, 10, QLatin1Char('0'))
                              .toLatin1());
        }
    }
    return ini;
}

void BM_ClientImport(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    gDialogs.file = importFile();
    const QString table = tablePath(StoreTable::Clients);
    const QString index = tableIndexPath(StoreTable::Clients);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(table);
        QFile::remove(index);
        MKDBF(QStringLiteral("CLIENT"), table);
        {
            DBSERVER fresh(table, false);
            fresh.Append();
            fresh.FieldPut(QStringLiteral("LNAME"), QStringLiteral("FIRST"));
            fresh.FieldPut(QStringLiteral("ACCTNO"), QStringLiteral("AA1"));
            fresh.Commit();
            CLIENTREINDEX(fresh, index);
        }
        auto *window = new CLIENTWIN(nullptr, new CLIENTSERVER(table, true, false));
        window->show();
        QApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        window->FILEIMPORT();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        delete window;
        QApplication::processEvents();
        DBSERVER check(table, true, true);
        quint32 numbered = 0;
        for (quint32 r = 2; r <= check.RecCount(); ++r)
            numbered += check.GoTo(r) &&
                        !check.FieldGet(QStringLiteral("ACCTNO")).toString().trimmed().isEmpty();
        state.ResumeTiming();
        if (check.RecCount() != kLines + 1 || numbered != kLines) {
            state.SkipWithError("the import did not append and number every line");
            break;
        }
    }
    gDialogs.file.clear();
}

} // namespace

BENCHMARK(BM_ClientImport)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    return runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
}
