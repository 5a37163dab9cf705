// The items transfer to the accounting package against a request processor
// that answers at once: a store of 20,000 items, every one already held by
// the package, whose item list of 100,000 items is read back and compared
// with the store (one item in twenty differs in its price and is changed
// there). The time measured runs from the package's answer to the item
// query being handed over to the on-hand question after the changes: the
// parse of the answer, the comparison of its items with the store's, the
// item flags written and the change requests of the differing items. The
// whole run (adds included) is shown as the counter run_s.
//
// The station is made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench") and reused by later runs.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "accounting/accountingwindows.h"
#include "accounting/customerlistwindow.h"
#include "bench_station.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "platform/requestprocessor.h"
#include "support/fake_request_processor.h"
#include "tables/dbserver.h"

namespace
{

constexpr quint32 kItems = 20000;
constexpr quint32 kPackageItems = 100000;
constexpr quint32 kDifferEvery = 20;

QString gStationError;
QElapsedTimer gClock;
qint64 gAnswered = 0; // when the query's answer was handed over (ns)
qint64 gAsked = 0;    // when the on-hand question came (ns)
int gChanges = 0;

const QString kHostAnswer = QStringLiteral(
    "<QBXML><QBXMLMsgsRs><HostQueryRs requestID=\"1\" statusCode=\"0\" statusMessage=\"OK\">"
    "<HostRet><ProductName>QuickBooks Pro</ProductName><MajorVersion>29</MajorVersion>"
    "</HostRet></HostQueryRs></QBXMLMsgsRs></QBXML>");
const QString kHeld = QStringLiteral(
    "<QBXML><QBXMLMsgsRs><ItemInventoryAddRs requestID=\"1\" statusCode=\"3100\" "
    "statusSeverity=\"Error\" statusMessage=\"The name is already in use.\"/></QBXMLMsgsRs>"
    "</QBXML>");
const QString kChanged =
    QStringLiteral("<QBXML><QBXMLMsgsRs><ItemInventoryModRs requestID=\"3\" statusCode=\"0\" "
                   "statusSeverity=\"Info\" statusMessage=\"Status OK\"/></QBXMLMsgsRs></QBXML>");

// The package's item list: the store's items as the store holds them (one
// in twenty at another price), then items the store does not have.
std::u16string packageItems()
{
    QString text = QStringLiteral("<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs>"
                                  "<ItemInventoryQueryRs requestID=\"2\" statusCode=\"0\" "
                                  "statusSeverity=\"Info\" statusMessage=\"Status OK\">");
    auto item = [&](quint32 n, const QString &name, const QString &desc, double price, double cost,
                    double onHand) {
        text += QStringLiteral("<ItemInventoryRet><ListID>8000%1-1</ListID><TimeCreated>"
                               "2017-01-02T10:00:00</TimeCreated><EditSequence>1071</EditSequence>"
                               "<Name>%2</Name><FullName>%2</FullName><IsActive>true</IsActive>"
                               "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef>"
                               "<SalesDesc>%3</SalesDesc><SalesPrice>%4</SalesPrice>"
                               "<PurchaseDesc>%3</PurchaseDesc><PurchaseCost>%5</PurchaseCost>"
                               "<QuantityOnHand>%6</QuantityOnHand><AverageCost>%5</AverageCost>"
                               "</ItemInventoryRet>")
                    .arg(n)
                    .arg(name, desc, QString::number(price, 'f', 2), QString::number(cost, 'f', 3),
                         QString::number(onHand, 'f', 2));
    };
    DBSERVER inventory(ActiveInventoryFile, true, true);
    quint32 n = 0;
    for (inventory.GoTop(); !inventory.EOF_(); inventory.Skip()) {
        ++n;
        const double price = inventory.FieldGet(QStringLiteral("UNITPRICE1")).toDouble();
        item(n, inventory.FieldGet(QStringLiteral("PLU")).toString().trimmed(),
             inventory.FieldGet(QStringLiteral("PROD")).toString().trimmed(),
             n % kDifferEvery ? price : price + 1,
             inventory.FieldGet(QStringLiteral("LASTCOST")).toDouble(),
             inventory.FieldGet(QStringLiteral("ONHAND")).toDouble());
    }
    for (; n < kPackageItems; ++n)
        item(n + 1, QStringLiteral("Q%1").arg(n), QStringLiteral("Elsewhere"), 5, 2, 1);
    text += QStringLiteral("</ItemInventoryQueryRs></QBXMLMsgsRs></QBXML>");
    return text.toStdU16String();
}

// The package's item list, answered to every inventory query.
std::u16string gItems;

// The package's answer by the request's name, at once.
std::u16string packageAnswer(const std::u16string &request)
{
    if (request.find(u"<ItemInventoryAddRq") != std::u16string::npos)
        return kHeld.toStdU16String();
    if (request.find(u"<ItemInventoryModRq") != std::u16string::npos) {
        ++gChanges;
        return kChanged.toStdU16String();
    }
    if (request.find(u"<ItemInventoryQueryRq") != std::u16string::npos) {
        gAnswered = gClock.nsecsElapsed();
        return gItems;
    }
    return kHostAnswer.toStdU16String();
}

// OK to every box but the on-hand question, whose moment is kept and which
// is skipped with Cancel.
class RunMessages : public AnsweringMessages
{
  public:
    MessageReply show(const MessageRequest &request) override
    {
        if (request.title == QLatin1String("OPTIONAL ONHAND QUANTITY  UPDATE")) {
            gAsked = gClock.nsecsElapsed();
            return MessageReply::Cancel;
        }
        if (request.title == QLatin1String("DONE") || request.title == QLatin1String("SUCCESS"))
            return MessageReply::Ok;
        return AnsweringMessages::show(request);
    }
};

RunMessages gMessages;
ClosingDialogs gDialogs;

std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    auto ini = pointRegisterStationAt(benchStationRoot(QStringLiteral("qbitems%1").arg(kItems)),
                                      kItems, error);
    ini->WRITESTRING(QStringLiteral("POS"), QStringLiteral("QuickBooks Path"),
                     QStringLiteral("C:\\Books\\shop.qbw"));
    ini->WRITESTRING(QStringLiteral("POS"), QStringLiteral("QBVersion"), QStringLiteral("US"));
    SaleTax1Name = QStringLiteral("GST");
    registerAccountingWindows();
    QDir::setCurrent(benchStationRoot(QStringLiteral("qbitems%1").arg(kItems)));
    gItems = packageItems();
    static FakeRequestProcessor package;
    package.recording = false;
    package.ticket = QStringLiteral("{bench}");
    package.answer = packageAnswer;
    gClock.start();
    return ini;
}

void BM_ItemsComparedWithThePackageList(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    CUSTOMERLISTWINDOW window;
    for (auto _ : state) {
        gAnswered = gAsked = 0;
        gChanges = 0;
        const qint64 start = gClock.nsecsElapsed();
        window.PUTINVENTORY();
        const qint64 end = gClock.nsecsElapsed();
        if (gAnswered == 0 || gAsked == 0) {
            state.SkipWithError("the run did not reach the on-hand question");
            return;
        }
        state.SetIterationTime(double(gAsked - gAnswered) / 1e9);
        state.counters["run_s"] = double(end - start) / 1e9;
    }
    state.counters["changed"] = gChanges;
}

} // namespace

BENCHMARK(BM_ItemsComparedWithThePackageList)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char **argv)
{
    return runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
}
