// Purchase orders over a 1,000,000-item inventory: the generator by reorder
// points (5,000 items are short), posting the 5,000-line order to the
// on-order quantities and receiving it into stock, each from the command to
// its closing message (with its processor time beside its wall time), and opening the order window
// on that order with 50,000 orders in the PO folder, from the window's construction to its painted
// grid.
//
// The station is made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench") and reused by later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <memory>

#include "bench_station.h"
#include "common/globals.h"
#include "common/modal.h"
#include "controls/widgetservices.h"
#include "purchasing/pobrowse.h"
#include "purchasing/pocreate.h"
#include "purchasing/poreceive.h"
#include "purchasing/powin.h"
#include "purchasing/purchasingwindows.h"
#include "tables/inventoryserver.h"
#include "tables/mkdbf.h"
#include "tables/poserver.h"
#include "tables/reindex.h"

namespace
{

// Times the purchase order work against one station on disk that later runs reuse. Before any
// benchmark runs, main makes the inventory, puts its short items back to fixed quantities and
// builds a master order from them. Posting and receiving change an order, so they work on a fresh
// copy of the master, while the window benchmark opens the master itself and changes nothing in
// it. A failure while making the inventory or resetting it lands in gStationError, which each
// benchmark hands to stationReady before it starts.
constexpr uint32_t kItems = 1000000;
// Records 200, 400 and so on up to 1,000,000: 1,000,000 / 200 = 5,000 items, one order line each.
constexpr uint32_t kShortEvery = 200; // 5,000 items below their reorder point
constexpr int kOrders = 50000;

QString gStationError;
AnsweringMessages gMessages;

QString orderFolder()
{
    return DataFolder + QStringLiteral("PO/");
}
QString masterOrder()
{
    return orderFolder() + QStringLiteral("PO9000000.POS");
}
QString workOrder()
{
    return orderFolder() + QStringLiteral("PO9000001.POS");
}

// The inventory: the benchmarks' standard items, every 200th of them short
// (on hand at most 500 against a reorder point of 1,000).
xbase::Status makeInventory()
{
    // An existing table is kept only if it opens, has the full record count, has its index file
    // beside it and shows a reorder point of 1,000 at record 200, the first short item. A plain
    // standard table of the same size fails that last test and is made again.
    const std::string path = ActiveInventoryFile.toStdString();
    {
        xbase::Table probe;
        if (probe.open(path, {true, true}).ok() && probe.recordCount() == kItems &&
            QFile::exists(QString::fromStdString(benchtables::indexFileOf(path)))) {
            const int rop = probe.fieldIndex("ROP");
            double value = 0;
            if (probe.goTo(kShortEvery).ok() && probe.getNumber(rop, value).ok() && value == 1000)
                return {};
        }
    }
    // The probe's block has ended here, so its table object is gone before the files are replaced.
    QFile::remove(QString::fromStdString(benchtables::indexFileOf(path)));
    xbase::Status made = benchtables::makeInventoryTable(path, kItems);
    if (!made)
        return made;
    xbase::Table t;
    made = t.open(path, {true, false});
    const int rop = t.fieldIndex("ROP"), roq = t.fieldIndex("ROQ");
    // Record numbers count from 1, so the loop starts at kShortEvery and includes kItems. The
    // first failed step ends it, and that status is returned without the close.
    for (uint32_t r = kShortEvery; made && r <= kItems; r += kShortEvery) {
        made = t.goTo(r);
        if (made)
            made = t.putNumber(rop, 1000);
        if (made)
            made = t.putNumber(roq, 10);
    }
    // The close's own status becomes the result, so an error at that point is reported too.
    if (made)
        made = t.close();
    return made;
}

// The short items as they were made: earlier runs posted and received
// them, which moved their stock and on-order quantities.
xbase::Status resetShortItems()
{
    // Each short item gets 100 on hand and 0 on order, which is 900 below its reorder point. This
    // runs once per program start, not between benchmarks, so postings and receipts add up in the
    // inventory within one run.
    xbase::Table t;
    xbase::Status s = t.open(ActiveInventoryFile.toStdString(), {true, false});
    const int onHand = t.fieldIndex("ONHAND"), onOrder = t.fieldIndex("ONORDER");
    for (uint32_t r = kShortEvery; s && r <= kItems; r += kShortEvery) {
        s = t.goTo(r);
        if (s)
            s = t.putNumber(onHand, 100);
        if (s)
            s = t.putNumber(onOrder, 0);
    }
    if (s)
        s = t.close();
    return s;
}

// The generated order, made once, and the 50,000 other orders of the folder.
xbase::Status makeOrders()
{
    QDir().mkpath(orderFolder());
    // The master is generated from the stock as it stands, so main calls this after
    // resetShortItems.
    if (!QFile::exists(masterOrder())) {
        MKDBF(QStringLiteral("ORDER"), masterOrder());
        DBSERVER order(masterOrder(), false, false);
        INVENTORYSERVER inventory(ActiveInventoryFile, true, false);
        GeneratorChoice choice;
        choice.items = GeneratorChoice::AllItems;
        choice.rule = GeneratorChoice::ReorderPoint;
        choice.monthText = QStringLiteral("March");
        choice.month = 3;
        writeGeneratedOrder(nullptr, inventory, order, choice);
        POREINDEX(order, masterOrder());
        order.Close();
    }
    const QString empty = orderFolder() + QStringLiteral("PO1.POS");
    if (!QFile::exists(empty))
        MKDBF(QStringLiteral("ORDER"), empty);
    // PO1 is the empty pattern and numbers 2 to 50,000 are copies of it. Files already there are
    // skipped, so an interrupted run is completed by the next one.
    for (int n = 2; n <= kOrders; ++n) {
        const QString name = orderFolder() + QStringLiteral("PO%1.POS").arg(n);
        if (!QFile::exists(name))
            QFile::copy(empty, name);
    }
    return {};
}

// A fresh copy of the generated order, not posted or received.
void copyOrder()
{
    // QFile::copy does not overwrite, so each target is removed first. The memo's suffix goes
    // after the full name, giving PO9000001.POS.FPT. No window may have the work order open at
    // this point; the callers' unique_ptr closes the last one at the end of each iteration.
    for (const QString &suffix : {QString(), QStringLiteral(".FPT")}) {
        QFile::remove(workOrder() + suffix);
        QFile::copy(masterOrder() + suffix, workOrder() + suffix);
    }
    QFile::remove(indexFileOf(workOrder()));
    QFile::copy(indexFileOf(masterOrder()), indexFileOf(workOrder()));
}

// Returns a shown and painted window that the caller must delete, or null if it did not open. The
// table is handed to the window and is not deleted here on either path.
POWIN *openWindow(const QString &file)
{
    auto *table = new POSERVER(file, false, false);
    auto *window = new POWIN(nullptr, table, file);
    if (!window->opened()) {
        delete window;
        return nullptr;
    }
    window->resize(1000, 640);
    window->show();
    // repaint() paints at once instead of queueing an update, so the grid's painting falls inside
    // the caller's clock.
    window->findChild<POBROWSETAB *>()->BROWSER()->viewport()->repaint();
    QApplication::processEvents();
    return window;
}

void BM_PurchaseOrderGenerate(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    const QString file = orderFolder() + QStringLiteral("PO9000002.POS");
    int lines = 0;
    for (auto _ : state) {
        // The reported time is the one given to SetIterationTime; the pause keeps the clean-up out
        // of the library's own CPU column.
        state.PauseTiming();
        QFile::remove(file);
        QFile::remove(file + QStringLiteral(".FPT"));
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        // The clock covers making the empty order file, opening both tables, generating the lines
        // and closing both again.
        MKDBF(QStringLiteral("ORDER"), file);
        DBSERVER order(file, false, false);
        INVENTORYSERVER inventory(ActiveInventoryFile, true, false);
        GeneratorChoice choice;
        choice.items = GeneratorChoice::AllItems;
        choice.rule = GeneratorChoice::ReorderPoint;
        choice.monthText = QStringLiteral("March");
        choice.month = 3;
        lines = writeGeneratedOrder(nullptr, inventory, order, choice);
        order.Close();
        inventory.Close();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["lines"] = lines;
}

// Answers the receiving options at once: no option, no costs.
class ShipmentOptions : public ModalRunner
{
  public:
    int run(QDialog *dialog) override
    {
        // Calls the dialog's OK method by name without ever showing the dialog. On the same thread
        // the call is direct, so result() is read after the method has finished.
        QMetaObject::invokeMethod(dialog, "POSHIPMENTOKBUTTON");
        return dialog->result();
    }
};

void BM_PurchaseOrderPost(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        copyOrder();
        std::unique_ptr<POWIN> window(openWindow(workOrder()));
        if (!window)
            return state.SkipWithError("the order window did not open");
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = processorSeconds();
        window->POPOST();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // A plain counter is overwritten by each iteration, so cpu_s shows the last run, while the
        // time column averages them.
        state.counters["cpu_s"] = processorSeconds() - cpu0;
    }
}

void BM_PurchaseOrderReceive(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    ShipmentOptions options;
    // Declared after options, so it is destroyed first, while the object it refers to still
    // exists.
    ScopedService<ModalRunner> runner(options);
    for (auto _ : state) {
        state.PauseTiming();
        copyOrder();
        std::unique_ptr<POWIN> window(openWindow(workOrder()));
        if (!window)
            return state.SkipWithError("the order window did not open");
        // The order is posted outside the measured time, so the clock sees only the receiving.
        window->POPOST();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = processorSeconds();
        window->POSHIPMENT();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["cpu_s"] = processorSeconds() - cpu0;
    }
}

void BM_PurchaseOrderWindowOpen(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        POWIN *window = openWindow(masterOrder());
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!window)
            return state.SkipWithError("the order window did not open");
        delete window;
        // Handles events left over from the deleted window, so they do not count towards the next
        // opening.
        QApplication::processEvents();
    }
}

} // namespace

// The fixed iteration counts stop the library from repeating these long runs until its minimum
// time is reached.
BENCHMARK(BM_PurchaseOrderGenerate)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_PurchaseOrderPost)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_PurchaseOrderReceive)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_PurchaseOrderWindowOpen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    controls::installWidgetServices();
    installService<MessageService>(&gMessages);
    registerPurchasingWindows();
    const std::unique_ptr<INIFILESPEC> ini =
        pointStationAt(benchStationRoot(QStringLiteral("purchasing")));
    xbase::Status made = makeInventory();
    MKFILES(nullptr, {});
    if (made)
        made = resetShortItems();
    if (made)
        made = makeOrders();
    // The benchmarks are still run after a failure, so that each can report the stored error.
    if (!made)
        gStationError = QString::fromStdString(made.text());
    const int result = runBenchmarks(argc, argv);
    // Cleared before ini is destroyed at the end of main.
    SettingsIni = nullptr;
    return result;
}
