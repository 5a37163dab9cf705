// Printing the receipt of a finished sale: a 20-line cash sale on the
// 40-column receipt printer, from the payment window's OK to the raw job
// handed to the printer's device. The time covers the whole receipt run:
// the body built from the sale's rows and totals, the header and footer
// files read, the drawer and cutter codes, the slip printer's job written to
// the device file the station's port table names for "LPT1:", and the
// reprint copy. The sale is rung up (scanned) untimed once.
//
// The station is made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench") and reused by later runs.
#include <benchmark/benchmark.h>

#include <QFile>
#include <memory>

#include "bench_station.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "inventory_table.h"
#include "register/sale/pos.h"
#include "tables/salevalues.h"

namespace
{

constexpr uint32_t kItems = 10000;
constexpr int kSaleLines = 20;

class QuietMessages : public MessageService
{
  public:
    MessageReply show(const MessageRequest &request) override
    {
        std::fprintf(stderr, "box %s: %s\n", request.title.toLocal8Bit().constData(),
                     request.text.toLocal8Bit().constData());
        return request.buttons == MessageButtons::YesNo ? MessageReply::Yes : MessageReply::Ok;
    }
};

QuietMessages gMessages;
ClosingDialogs gDialogs;
QString gStationError;
QString gPrinterFile;

std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    const QString root = benchStationRoot(QStringLiteral("receipt%1").arg(kItems));
    auto ini = pointRegisterStationAt(root, kItems, error);
    gPrinterFile = root + QStringLiteral("lp0");
    QFile(gPrinterFile).open(QIODevice::WriteOnly);
    ini->WRITESTRING(QStringLiteral("Ports"), QStringLiteral("LPT1"), gPrinterFile);
    const auto pos = [&ini](const char *key, const char *value) {
        ini->WRITESTRING(QStringLiteral("POS"), QString::fromLatin1(key),
                         QString::fromLatin1(value));
    };
    pos("Printer Output", "2");
    pos("POSPrinterPort", "LPT1:");
    pos("Cutter", "27,105");
    pos("CashDrawerPop", "TRUE");
    pos("CashDrawerTrigger", "27,112,0,25,250");
    pos("PE", "FALSE");
    QFile header(DataFolder + QStringLiteral("HEADER.TXT"));
    if (header.open(QIODevice::WriteOnly))
        header.write("THE CORNER STORE\r\n12 MAIN STREET\r\nSPRINGFIELD\r\n555-0100");
    QFile footer(DataFolder + QStringLiteral("FOOTER.TXT"));
    if (footer.open(QIODevice::WriteOnly))
        footer.write("THANK YOU FOR SHOPPING WITH US\r\nRETURNS WITHIN 30 DAYS");
    return ini;
}

void BM_PrintTwentyLineReceipt(benchmark::State &state)
{
    QWidget owner;
    std::unique_ptr<POS> pos = registerFor(state, owner, gStationError);
    if (!pos)
        return;
    for (int i = 0; i < kSaleLines; ++i)
        scanCode(*pos, QString::fromStdString(benchtables::pluOf(1 + uint32_t(i) * 37 % kItems)));
    pos->SHOWSUBTOTAL();
    SaleTender = QStringLiteral("Cash       ");
    TotalTendered = SaleTotal + 10;
    const qint64 before = QFile(gPrinterFile).size();
    qint64 runs = 0;
    for (auto _ : state) {
        OutputChoice = 1;
        pos->POSPRINT();
        ++runs;
    }
    if (QFile(gPrinterFile).size() <= before || runs == 0)
        state.SkipWithError("no receipt reached the printer");
    QFile(gPrinterFile).resize(0);
    pos->CLOSE();
}

} // namespace

BENCHMARK(BM_PrintTwentyLineReceipt)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
}
