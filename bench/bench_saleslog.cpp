// The itemized sales-log window on a 1,000,000-line sales log: from the
// command to the window shown on the newest line, and from there to its
// first line (Ctrl+Home in the grid) painted. The log is a received
// copy (SALES001.ABC in the receiving folder), which opens the same way as
// the station's own log without needing a register.
//
// A whole station is made once under $TOLVANE_BENCH_DIR (default: the
// system's temporary folder + "/tolvane-bench") and reused by later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <memory>

#include "bench_station.h"
#include "common/globals.h"
#include "controls/dbbrowser.h"
#include "register/saleslog/saleslogwindow.h"
#include "tables/dbserver.h"

namespace
{

constexpr quint32 kLines = 1000000;

QString gError;
std::unique_ptr<INIFILESPEC> gIni;
QString gReceived;

void setUp()
{
    gIni = pointStationAt(benchFolder("station"));
    gReceived = DataFolder + QStringLiteral("received/");
    QDir().mkpath(gReceived);
    const QString file = gReceived + QStringLiteral("SALES001.ABC");
    const std::unique_ptr<DBSERVER> table =
        freshTable(QStringLiteral("SALESLOG"), file, kLines, gError);
    if (!table)
        return;
    DBSERVER &t = *table;
    const QDate first(2017, 1, 1);
    for (quint32 i = 1; i <= kLines; ++i) {
        if (!t.Append(false)) {
            gError = t.Status();
            return;
        }
        t.FieldPut(QStringLiteral("SALEDATE"), first.addDays(qint64(i / 500)));
        t.FieldPut(QStringLiteral("SALESTIME"), QStringLiteral("12:00"));
        // Every hundredth record is a blank one, which the window hides.
        if (i % 100 != 0)
            t.FieldPut(QStringLiteral("STAFF"), QStringLiteral("STAFF"));
        t.FieldPut(QStringLiteral("INVNO"), QStringLiteral("ABC-%1").arg(i / 3 + 1000));
        t.FieldPut(QStringLiteral("PLU"), QStringLiteral("P%1").arg(i % 5000));
        t.FieldPut(QStringLiteral("PROD"), QStringLiteral("ITEM %1").arg(i % 5000));
        t.FieldPut(QStringLiteral("QTY"), 1.0);
        t.FieldPut(QStringLiteral("PRICE"), 9.99);
        t.FieldPut(QStringLiteral("TOTAL"), 9.99);
        t.FieldPut(QStringLiteral("MOP"), QStringLiteral("CASH"));
        t.FieldPut(QStringLiteral("SALESTATUS"), QStringLiteral("SALE"));
    }
    t.Commit();
    t.Close();
}

void BM_SalesLogWindowOpen(benchmark::State &state)
{
    if (!gError.isEmpty()) {
        state.SkipWithError(gError.toStdString().c_str());
        return;
    }
    QDir::setCurrent(gReceived);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        DialogText = QStringLiteral("SALES001.ABC");
        auto *window = new ITEMSALESLOG(nullptr);
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!window->opened()) {
            state.SkipWithError("the log did not open");
        } else {
            // The newest line shown: the last record has no staff name.
            const GridModel &model =
                *window->findChild<DBBROWSER *>(QStringLiteral("ODCBBROWSER1"))->gridModel();
            if (model.recordAt(model.currentRow()) != kLines - 1)
                state.SkipWithError("the window is not on the newest line");
        }
        window->LCOLUMNSAVE = false;
        window->close();
        QApplication::processEvents();
    }
    DialogText.clear();
}

void BM_SalesLogWindowFirstLine(benchmark::State &state)
{
    if (!gError.isEmpty()) {
        state.SkipWithError(gError.toStdString().c_str());
        return;
    }
    QDir::setCurrent(gReceived);
    for (auto _ : state) {
        state.PauseTiming();
        DialogText = QStringLiteral("SALES001.ABC");
        auto *window = new ITEMSALESLOG(nullptr);
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        DBBROWSER *grid = window->findChild<DBBROWSER *>(QStringLiteral("ODCBBROWSER1"));
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
        QApplication::sendEvent(grid, &home);
        grid->viewport()->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        const GridModel &model = *grid->gridModel();
        if (grid->currentIndex().row() != 0 || model.recordAt(0) != 1)
            state.SkipWithError("the window is not on the first line");
        window->LCOLUMNSAVE = false;
        window->close();
        QApplication::processEvents();
    }
    DialogText.clear();
}

} // namespace

BENCHMARK(BM_SalesLogWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_SalesLogWindowFirstLine)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUp();
    const int result = runBenchmarks(argc, argv);
    SettingsIni = nullptr;
    gIni.reset();
    return result;
}
