// The web store: the upload's item file INVENTORY.XML written for 100,000
// flagged items read in description order, and sent to a real FTP server
// on loopback; the web-order window importing one file of 10,000 orders,
// and one file of one order with 10,000 items, into a monthly order table
// holding 10,000.
//
// The tables are made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench") and reused by later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>

#include "bench_run.h"
#include "bench_station.h"
#include "inventory_table.h"
#include "support/ftp_server.h"
#include "tables/inventoryserver.h"
#include "tables/reindex.h"
#include "webstore/ftpwin.h"
#include "webstore/weborderwin.h"
#include "webstore/webstoreftp.h"

namespace
{

// Measures the web store in two pairs of benchmarks, each making its data on first use, so a
// filtered run builds only the tables it needs. The inventory pair shares the flagged table from
// flaggedInventory: one times building the XML in memory, the other writes it to disk once and
// times sending it. The order pair goes through importOrders, which imports an order file into a
// new copy of the base table for each run and asks the caller's check whether it arrived whole.
// Here main sets up only the station and the widget services, so importOrders installs the answers
// to boxes and dialogs itself.
constexpr uint32_t kItems = 100000;

// Returns the table's path, or an empty string with the reason in `error`. The table is closed
// again on return, so callers open it in their own way.
QString flaggedInventory(QString &error)
{
    const std::string path = benchtables::benchDir() + "/WEBINV100000.DBF";
    const xbase::Status status = benchtables::makeInventoryTable(path, kItems);
    if (!status) {
        error = QString::fromStdString(status.text());
        return {};
    }
    const QString file = QString::fromStdString(path);
    INVENTORYSERVER inventory(file, false, false);
    if (!inventory.Used()) {
        error = QStringLiteral("the inventory does not open");
        return {};
    }
    inventory.GoTop();
    // The first record's flag stands for the whole table: when it is set, an earlier run has
    // flagged the items and the pass over 100,000 records is skipped. Anything else that writes to
    // this table must keep the flags alike.
    if (!inventory.PRTFLAG()) {
        while (!inventory.EOF_()) {
            inventory.PRTFLAG(true);
            inventory.Skip();
        }
        inventory.Commit();
    }
    return file;
}

void BM_WriteInventoryXml(benchmark::State &state)
{
    QString error;
    const QString file = flaggedInventory(error);
    if (file.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // Opening the table and choosing its order happen before the loop and are not timed.
    INVENTORYSERVER inventory(file, true, true);
    inventory.SetIndex(QString::fromStdString(benchtables::indexFileOf(file.toStdString())));
    inventory.SetOrder(1);
    qint64 bytes = 0;
    int taken = 0;
    for (auto _ : state) {
        const QByteArray xml = inventoryXml(inventory, &taken);
        bytes = xml.size();
        // Keeps the compiler from dropping the XML as an unused result.
        benchmark::DoNotOptimize(xml.constData());
    }
    // Filled by inventoryXml through the pointer, so the report shows how many items really went
    // into the file.
    state.counters["items"] = taken;
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_WriteInventoryXml)->Unit(benchmark::kMillisecond)->Iterations(3);

// INVENTORY.XML of the 100,000 flagged items sent whole: connecting, the
// transfer with its progress notices and disconnecting.
void BM_SendInventoryXml(benchmark::State &state)
{
    QString error;
    const QString file = flaggedInventory(error);
    if (file.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // One server serves all the runs; starting it is not timed, while each run makes its own
    // connection.
    testsupport::FtpServer server;
    if (!server.available()) {
        state.SkipWithError("no FTP server (python3-pyftpdlib)");
        return;
    }
    const QString local = benchFolder("webstore") + QStringLiteral("INVENTORY.XML");
    {
        INVENTORYSERVER inventory(file, true, true);
        inventory.SetIndex(QString::fromStdString(benchtables::indexFileOf(file.toStdString())));
        inventory.SetOrder(1);
        // The file is closed at the end of this block, which flushes it before the runs open it
        // for reading.
        QFile out(local);
        if (!out.open(QIODevice::WriteOnly) || out.write(inventoryXml(inventory)) <= 0) {
            state.SkipWithError("INVENTORY.XML not written");
            return;
        }
    }
    qint64 notices = 0;
    for (auto _ : state) {
        MYFTP ftp;
        QFile in(local);
        // The chain stops at the first step that fails: without a connection nothing is stored.
        // closeRemote is called either way.
        const bool sent =
            in.open(QIODevice::ReadOnly) &&
            ftp.connectRemote(server.address(), testsupport::FtpServer::user(),
                              testsupport::FtpServer::password()) &&
            ftp.store(QStringLiteral("Inventory.xml"), in, [&notices](qint64) { ++notices; });
        ftp.closeRemote();
        // Compares the size on the server with the local file, so a transfer that reports success
        // but is cut short still fails the benchmark.
        if (!sent || QFileInfo(server.file(QStringLiteral("Inventory.xml"))).size() != in.size()) {
            state.SkipWithError("Inventory.xml not sent whole");
            return;
        }
    }
    state.counters["bytes"] = double(QFileInfo(local).size());
    // A total over all the runs, not an average: 40 notices in each of 3 runs would show as 120.
    state.counters["notices"] = double(notices);
}
BENCHMARK(BM_SendInventoryXml)->Unit(benchmark::kMillisecond)->Iterations(3);

// Used both for the orders already in the base table and for the new ones in the import file.
constexpr int kOrders = 10000;

// One order of `items` items (2 unless told), the two kinds in turn.
QByteArray orderXml(const QByteArray &number, int n, int items = 2)
{
    // Even places hold the red mug and odd ones the green tea. The amounts further down are fixed
    // text that fits two items: 2 x 4.50 + 7.00 = 16.00, plus 1.84 tax and 4.00 shipping, is
    // 21.84. They are not worked out again for a larger `items`.
    QByteArray list;
    for (int k = 0; k < items; ++k)
        list += k % 2
                    ? "<item><sku>t-9</sku><name>green tea</name><size>100 g</size>"
                      "<quantity>1</quantity><price>7.00</price></item>\n"
                    : "<item><sku>a-1</sku><name>red mug</name><size>L</size><quantity>2</quantity>"
                      "<price>4.50</price></item>\n";
    const QByteArray i = QByteArray::number(n);
    // The day runs from 01 to 28, valid in any month: n = 27 gives 28 and n = 28 starts again at
    // 01. rightJustified adds the leading zero.
    return "<order>\n<orderno>" + number + "</orderno>\n<created_at>2026-03-" +
           QByteArray::number(1 + n % 28).rightJustified(2, '0') +
           " 10:15:00</created_at>\n<email>buyer" + i +
           "@example.com</email>\n<billing_first_name>ann</billing_first_name>\n"
           "<billing_last_name>lee " +
           i +
           "</billing_last_name>\n<billing_company>tea and co</billing_company>\n"
           "<billing_address1>1 main st</billing_address1>\n<billing_address2></billing_address2>\n"
           "<billing_city>york</billing_city>\n<billing_province>on</billing_province>\n"
           "<billing_zip>m1m 1m1</billing_zip>\n<billing_country>canada</billing_country>\n"
           "<billing_phone>555-0100</billing_phone>\n<total_price>21.84</total_price>\n"
           "<paidby>visa</paidby>\n<tax_price>1.84</tax_price>\n<tax1name>gst</tax1name>\n"
           "<tax1rate>0.05</tax1rate>\n<tax1total>0.80</tax1total>\n<tax2name>pst</tax2name>\n"
           "<tax2rate>0.08</tax2rate>\n<tax2total>1.04</tax2total>\n<ship_code>ups</ship_code>\n"
           "<ship_price>4.00</ship_price>\n<itemlist>\n" +
           list +
           "</itemlist>\n"
           "<shipping_first_name>ann</shipping_first_name>\n"
           "<shipping_last_name>lee</shipping_last_name>\n"
           "<shipping_address1>1 main st</shipping_address1>\n"
           "<shipping_city>york</shipping_city>\n<shipping_province>on</shipping_province>\n"
           "<shipping_country>ca</shipping_country>\n<shipping_zip>m1m 1m1</shipping_zip>\n"
           "</order>\n";
}

// The monthly table of 10,000 orders with its index, made once.
QString baseOrderTable(QString &error)
{
    const QString folder = benchFolder("weborders");
    const QString file = folder + QStringLiteral("BASE_orders.dbf");
    const QString index = folder + QStringLiteral("BASE_orders.cdx");
    // freshTable gives no table both when a usable one already exists and when making it failed;
    // only `error` tells the two apart, hence the test in the else branch.
    if (std::unique_ptr<DBSERVER> t = freshTable(QStringLiteral("ECOM"), file, kOrders, error)) {
        for (int n = 0; n < kOrders; ++n) {
            // The numbers run from B00000 to B09999. The import files use W and L numbers, so no
            // imported order shares its number with one already here.
            t->Append();
            t->FieldPut(QStringLiteral("ORD_NO"),
                        QStringLiteral("B%1").arg(n, 5, 10, QLatin1Char('0')));
            t->FieldPut(QStringLiteral("ORDATE"), QDate(2026, 3, 1 + n % 28));
            t->FieldPut(QStringLiteral("LNAME"), QStringLiteral("Lee %1").arg(n));
            t->FieldPut(QStringLiteral("ITEMLIST"),
                        OrderItemLine(QStringLiteral("<SKU>A-1</SKU><NAME>RED MUG</NAME>"
                                                     "<QUANTITY>2</QUANTITY><PRICE>4.5</PRICE>")));
        }
        t->Commit();
        ORDERSREINDEX(*t, index);
        t->Close();
    } else if (!error.isEmpty()) {
        return {};
    }
    // A reused table may lack its index, and importOrders copies the .cdx along with the table, so
    // it is built here when missing.
    if (!QFile::exists(index)) {
        DBSERVER t(file, false);
        ORDERSREINDEX(t, index);
    }
    return file;
}

// The order file `name`, holding `bytes`, imported once per run into a copy
// of the table of 10,000 orders named `work`; `imported` looks at the
// window after each run and says whether it took the file whole (else the
// benchmark stops with `failure`).
void importOrders(benchmark::State &state, const QString &name, const QByteArray &bytes,
                  const QString &work, const std::function<bool(E_COMMERCE &)> &imported,
                  const char *failure)
{
    QString error;
    const QString base = baseOrderTable(error);
    if (base.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const QString folder = QFileInfo(base).path() + QLatin1Char('/');
    const QString orders = folder + name;
    {
        // The block closes the order file, so all its bytes are on disk before PARSESALES reads
        // it.
        QFile out(orders);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            state.SkipWithError("the order file is not written");
            return;
        }
    }
    // Declared before the loop so that they outlive every window made in it. ClosingDialogs
    // rejects each dialog, so no run waits for a user.
    AnsweringMessages messages;
    ClosingDialogs dialogs;
    installService<MessageService>(&messages);
    installService<ModalRunner>(&dialogs);
    const QString table = folder + work;
    for (auto _ : state) {
        // Copying the table and building the window are left out of the time; only PARSESALES is
        // measured.
        state.PauseTiming();
        for (const char *ext : {".dbf", ".fpt", ".cdx"}) {
            // QFile::copy does not overwrite, so the old copy must go first. Otherwise the next
            // run would import into a table that already holds the orders of the last one.
            QFile::remove(table + QLatin1String(ext));
            QFile::copy(folder + QStringLiteral("BASE_orders") + QLatin1String(ext),
                        table + QLatin1String(ext));
        }
        auto window = std::make_unique<E_COMMERCE>(nullptr, new DBSERVER(table + ".dbf", false),
                                                   table + QStringLiteral(".cdx"));
        state.ResumeTiming();
        window->PARSESALES(orders);
        state.PauseTiming();
        // The check reads the window and its table, so it must come before the reset.
        const bool whole = imported(*window);
        // Closing the window is not timed, and it comes before the next run removes and replaces
        // the table files.
        window.reset();
        // Each pass must end with the timer running, because the next PauseTiming, or the end of
        // the loop, stops it.
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError(failure);
            return;
        }
    }
}

// One order file of 10,000 new orders imported into the table of 10,000.
void BM_ImportOrders(benchmark::State &state)
{
    QByteArray all = "<?xml version=\"1.0\"?>\n<orders>\n";
    // Numbers W00000 to W09999, padded to five digits; n also varies the date, the e-mail address
    // and the last name.
    for (int n = 0; n < kOrders; ++n)
        all += orderXml("W" + QByteArray::number(n).rightJustified(5, '0'), n);
    all += "</orders>\n";
    // Set by the check below, which captures it by reference; it stays 0 when the import never got
    // that far.
    int added = 0;
    importOrders(
        state, QStringLiteral("orders10000.xml"), all, QStringLiteral("March_2026_orders"),
        [&](E_COMMERCE &window) {
            added = window.NORDERS;
            // Both must hold: the window counted 10,000 new orders, and the table grew from 10,000
            // records to 20,000.
            return added == kOrders && window.OORDERS->RecCount() == 2 * kOrders;
        },
        "the orders were not all imported");
    state.counters["orders"] = added;
}
BENCHMARK(BM_ImportOrders)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int kOrderItems = 10000;

// One order file of one order with 10,000 items imported into the table of
// 10,000 orders.
void BM_ImportLargeOrder(benchmark::State &state)
{
    // One order, numbered L00001 and dated 2026-03-02 (1 + 1 % 28 = 2), whose item list alternates
    // the two kinds 5,000 times.
    const QByteArray all =
        "<?xml version=\"1.0\"?>\n<orders>\n" + orderXml("L00001", 1, kOrderItems) + "</orders>\n";
    qsizetype lines = 0;
    importOrders(
        state, QStringLiteral("orders-items10000.xml"), all, QStringLiteral("April_2026_orders"),
        [&](E_COMMERCE &window) {
            // The new order is expected as the last record, number 10,001, after the 10,000 of the
            // base table.
            window.OORDERS->GoTo(window.OORDERS->RecCount());
            // Each stored item is expected to end its line, so 10,000 line ends mean that no item
            // was lost on the way into the field.
            lines = window.OORDERS->FieldGet(QStringLiteral("ITEMLIST")).toString().count(u'\n');
            return window.NORDERS == 1 && lines == kOrderItems;
        },
        "the order was not imported whole");
    state.counters["items"] = double(lines);
}
BENCHMARK(BM_ImportLargeOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform when QApplication is constructed, so this has to be set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString root = benchStationRoot(QStringLiteral("webstore"));
    // SettingsIni points at this object, so it is held in main until the benchmarks have finished.
    std::unique_ptr<INIFILESPEC> ini = pointStationAt(root);
    // Comes before the benchmarks, which build the windows that use these services.
    controls::installWidgetServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
