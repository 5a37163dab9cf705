// Back orders and returns on 100,000 back orders, 100,000 clients and
// 100,000 returns: the customer-orders window opening (its grid painted), one
// order filled into the register's sale with its client looked up, the
// back-order log written, the return window opening, and New RMA.
//
// The station is made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench") and reused by later runs; a run that
// fills orders takes them off the table, and the next run makes it again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <random>

#include "bench_station.h"
#include "controls/dbbrowser.h"
#include "controls/windowargs.h"
#include "inventory_table.h"
#include "register/orders/backorders.h"
#include "register/orders/rmawin.h"
#include "register/sale/pos.h"
#include "reports/rpreport.h"
#include "tables/catalogue.h"
#include "tables/reindex.h"

namespace
{

// The count goes into the station's folder name too, so a changed value starts a new folder,
// backorders100000 for this one, and leaves the old tables alone.
constexpr quint32 kRecords = 100000;
constexpr quint32 kItems = 10000;

// Shared by main's runner and the check that opens each benchmark, so both look at the same text
// for the outcome of the set-up.
QString gStationError;
AnsweringMessages gMessages;
ClosingDialogs gDialogs;

// The remainder runs from 0 to 25, so 0 gives A and 25 gives Z. Each letter takes one draw from
// the caller's generator, which moves on for whatever is drawn next.
QString word(std::mt19937 &random, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'A' + int(random() % 26));
    return text;
}

// Fills three tables, each in a block that is skipped when freshTable returns null. Customer
// numbers and PLUs are drawn from the ranges the clients and items are numbered by, so the tables
// have to keep using the same two counts.
std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    auto ini = pointRegisterStationAt(
        benchStationRoot(QStringLiteral("backorders%1").arg(kRecords)), kItems, error);
    // The path is joined from WorkFolder as it stands here, so a later change of that folder would
    // not reach PrintFile.
    PrintFile = WorkFolder + tableFileName(StoreTable::PrintWork);
    installReportForms(ProgramFolder);
    // One generator with a fixed seed serves all three tables. The same data comes out whenever
    // all are made together; if the clients are skipped, the orders draw from the start of the
    // sequence and get other values.
    std::mt19937 random(11);
    if (auto clients =
            freshTable(QStringLiteral("CLIENT"), tablePath(StoreTable::Clients), kRecords, error)) {
        for (quint32 i = 0; i < kRecords; ++i) {
            clients->Append(false);
            clients->FieldPut(QStringLiteral("FNAME"), word(random, 6));
            clients->FieldPut(QStringLiteral("LNAME"), word(random, 8));
            clients->FieldPut(QStringLiteral("ADDR1"), QStringLiteral("1 MAIN STREET"));
            clients->FieldPut(QStringLiteral("CUSTNO"), QString::number(i + 1));
        }
        clients->Commit();
        // The index is built after the last row is committed, so it covers all the clients.
        CLIENTREINDEX(*clients, tableIndexPath(StoreTable::Clients));
        clients->Close();
    }
    if (auto orders = freshTable(QStringLiteral("BACKORD"), tablePath(StoreTable::BackOrders),
                                 kRecords, error)) {
        for (quint32 i = 0; i < kRecords; ++i) {
            orders->Append(false);
            orders->FieldPut(QStringLiteral("NAME"), word(random, 6) + ' ' + word(random, 8));
            // The draw is 0 to 99,999 and the added 1 makes it 1 to 100,000, the numbers given to
            // the clients above. Some clients get several back orders and some get none.
            orders->FieldPut(QStringLiteral("CUSTNO"), QString::number(random() % kRecords + 1));
            // Ten thousand PLUs over 100,000 orders make about ten back orders an item.
            orders->FieldPut(QStringLiteral("PLU"),
                             QString::fromStdString(benchtables::pluOf(random() % kItems + 1)));
            orders->FieldPut(QStringLiteral("PROD"), word(random, 20));
            orders->FieldPut(QStringLiteral("QTY"), 1.0);
            orders->FieldPut(QStringLiteral("UNITPRICE"), 9.99);
            // Even rows are paid, so half the orders are. Invoice numbers run from 1000 to 100999,
            // one for each order.
            orders->FieldPut(QStringLiteral("PAID"), i % 2 == 0);
            orders->FieldPut(QStringLiteral("INVOICE"), double(1000 + i));
            orders->FieldPut(QStringLiteral("ORDATE"), QDate(2024, 3, 1));
        }
        orders->Commit();
        // An index left from an earlier table would describe other rows, so it goes before the new
        // one is made.
        QFile::remove(tableIndexPath(StoreTable::BackOrders));
        orders->CreateIndex(tableIndexPath(StoreTable::BackOrders), QStringLiteral("BACKORD"),
                            QStringLiteral("Upper(NAME)"));
        orders->Close();
    }
    if (auto returns =
            freshTable(QStringLiteral("RMA"), tablePath(StoreTable::Returns), kRecords, error)) {
        for (quint32 i = 0; i < kRecords; ++i) {
            returns->Append(false);
            returns->FieldPut(QStringLiteral("FNAME"), word(random, 6));
            returns->FieldPut(QStringLiteral("CUST_RMANO"), QString::number(i + 1));
            returns->FieldPut(QStringLiteral("SET_TYPE"), QStringLiteral("CREDIT"));
        }
        returns->Commit();
        returns->Close();
    }
    return ini;
}

void BM_BackOrderWindowOpen(benchmark::State &state)
{
    QWidget owner;
    std::unique_ptr<POS> pos = registerFor(state, owner, gStationError);
    if (!pos)
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto *window = new BACKORDERS(nullptr, 0, pos->OBACKORD, pos->OINVENTORY);
        window->show();
        // repaint() paints at once, where update() would only ask for it, so the grid's painting
        // falls inside the measured time.
        window->OTPBOBROWSETAB->BROWSER()->viewport()->repaint();
        QApplication::processEvents();
        // The library wants seconds: 25,000,000 ns become 0.025, reported as 25 ms. Closing and
        // deleting come after this reading and do not count.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        window->close();
        delete window;
        // Events left over from the closed window are handled here, or they would be charged to
        // the next opening.
        QApplication::processEvents();
    }
    // The windows work on this register's OBACKORD and OINVENTORY, so it closes after the last of
    // them is gone.
    pos->CLOSE();
}

void BM_BackOrderFill(benchmark::State &state)
{
    QWidget owner;
    std::unique_ptr<POS> pos = registerFor(state, owner, gStationError);
    if (!pos)
        return;
    // A global raw pointer to a register this function owns. It is set back to null at the end,
    // before pos is destroyed, or it would dangle.
    CallingRegister = pos.get();
    BACKORDERS window(nullptr, 0, pos->OBACKORD, pos->OINVENTORY);
    std::mt19937 random(3);
    for (auto _ : state) {
        // Without this a client number left by the previous fill would still be set when the next
        // one starts.
        BackOrderClientNo.clear();
        pos->LINEITEMS(QString());
        // Going to the top first makes the skip count from there and not from the last order
        // filled. It lands 0 to 999 rows down, and the fixed seed repeats the same skips in every
        // run.
        window.OSERVER->GoTop();
        window.OSERVER->Skip(qint64(random() % 1000));
        QElapsedTimer clock;
        clock.start();
        window.SHIPBUTTON();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    window.close();
    pos->LINEITEMS(QString());
    pos->CLOSE();
    CallingRegister = nullptr;
}

// The window is opened before the loop, so the library's own timing covers the writing of the log
// alone.
void BM_BackOrderLog(benchmark::State &state)
{
    QWidget owner;
    std::unique_ptr<POS> pos = registerFor(state, owner, gStationError);
    if (!pos)
        return;
    BACKORDERS window(nullptr, 0, pos->OBACKORD, pos->OINVENTORY);
    for (auto _ : state)
        window.BO_PRINTLOG();
    window.close();
    pos->CLOSE();
}

// Both return benchmarks pass this same list, six field names each paired with the text NONE, so
// their windows start from equal arguments.
const QList<std::pair<QString, QString>> kNone = {{"PROD", "NONE"},      {"PLU", "NONE"},
                                                  {"BSIZE", "NONE"},     {"QTY", "NONE"},
                                                  {"UNITPRICE", "NONE"}, {"SUPPLIER", "NONE"}};

void BM_ReturnWindowOpen(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    // Declared before the windows that are given its address, so it outlives them.
    DBSERVER clients(tablePath(StoreTable::Clients), true, false);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto *window = new RMAWIN(nullptr, 0, &clients, kNone, false);
        window->show();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        window->reject();
        delete window;
    }
}

void BM_NewReturn(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    DBSERVER clients(tablePath(StoreTable::Clients), true, false);
    RMAWIN window(nullptr, 0, &clients, kNone, false);
    // One window serves all the iterations, so its opening is not part of the time.
    for (auto _ : state)
        window.NEWBUTTON();
    window.reject();
}

} // namespace

// UseManualTime makes the library report what SetIterationTime was given. The benchmarks without
// it are timed around the whole loop body.
BENCHMARK(BM_BackOrderWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
// The fixed count also limits how many back orders a run uses up, 20 of the 100,000.
BENCHMARK(BM_BackOrderFill)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_BackOrderLog)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReturnWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_NewReturn)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    return runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
}
