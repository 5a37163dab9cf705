// The accounting link's client export on 1,000 clients: the link window's
// Customers transfer, one request built, sent and judged per client, against
// the fake request processor of the tests (every request recorded byte
// for byte and answered from its queue).
//
// The station and its clients are made once under $TOLVANE_BENCH_DIR
// (default: the system's temporary folder + "/tolvane-bench") and reused by
// later runs.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <random>

#include "accounting/customerlistwindow.h"
#include "bench_station.h"
#include "common/globals.h"
#include "support/fake_request_processor.h"
#include "tables/catalogue.h"
#include "tables/reindex.h"

namespace
{

// Sets the clients in the table, the answers queued for each pass and the requests expected from
// it. It is also part of the folder name, so another value makes another station.
constexpr quint32 kClients = 1000;

QString gStationError;
AnsweringMessages gMessages;
ClosingDialogs gDialogs;

const QString kHostAnswer = QStringLiteral(
    "<QBXML><QBXMLMsgsRs><HostQueryRs requestID=\"1\" statusCode=\"0\" statusMessage=\"OK\">"
    "<HostRet><ProductName>QuickBooks Pro</ProductName><MajorVersion>29</MajorVersion>"
    "</HostRet></HostQueryRs></QBXMLMsgsRs></QBXML>");
// The same success for every client, whatever name was sent; ListID and Name do not follow the
// request.
const QString kAddAnswer = QStringLiteral(
    "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><CustomerAddRs requestID=\"1\" "
    "statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\"><CustomerRet>"
    "<ListID>80000001-1</ListID><Name>Name</Name></CustomerRet></CustomerAddRs>"
    "</QBXMLMsgsRs></QBXML>");

// Capitals only, one draw per letter; a length of 0 gives an empty text.
QString word(std::mt19937 &random, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(u'A' + int(random() % 26));
    return text;
}

std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    const QString root = benchStationRoot(QStringLiteral("qbclients%1").arg(kClients));
    auto ini = pointStationAt(root);
    MKFILES(nullptr, {});
    ini->WRITESTRING(QStringLiteral("POS"), QStringLiteral("QuickBooks Path"),
                     QStringLiteral("C:\\Books\\shop.qbw"));
    ProductCaption = QStringLiteral("Tolvane");
    // The debug copy of each request lands in the station's folder.
    QDir::setCurrent(root);
    // Drawn from only while the table is being made, so a run that reuses the table takes no words
    // from it.
    std::mt19937 random(7);
    const QString file = tablePath(StoreTable::Clients);
    if (auto table = freshTable(QStringLiteral("CLIENT"), file, kClients, error)) {
        for (quint32 i = 0; i < kClients; ++i) {
            table->Append(false);
            table->FieldPut(QStringLiteral("FNAME"), word(random, 6));
            // The ampersand cannot stand bare in XML, so a name sent to the package has to be
            // escaped.
            table->FieldPut(QStringLiteral("LNAME"), word(random, 8) + QStringLiteral(" & Co"));
            table->FieldPut(QStringLiteral("COMPANY"), word(random, 12));
            table->FieldPut(QStringLiteral("ADDR1"), word(random, 14));
            table->FieldPut(QStringLiteral("CITY"), word(random, 9));
            table->FieldPut(QStringLiteral("STATE"), word(random, 2));
            table->FieldPut(QStringLiteral("ZIP"), word(random, 6));
            table->FieldPut(QStringLiteral("EMAIL"),
                            word(random, 8) + QStringLiteral("@x.example"));
            table->FieldPut(QStringLiteral("ACCTNO"), QString::number(i + 1));
            // Runs through 0, 500, 1000, 1500 and 2000, so one client in five has no credit: i = 7
            // gives 2 * 500 = 1000.
            table->FieldPut(QStringLiteral("CREDIT"), double(i % 5) * 500);
        }
        table->Commit();
        // Built while the table is still open and only when it is new; later runs use the index
        // kept beside it.
        CLIENTREINDEX(*table, tableIndexPath(StoreTable::Clients));
        table->Close();
    }
    return ini;
}

void BM_ClientsExported(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    FakeRequestProcessor processor;
    // Queued before the window is made and only once, ahead of the clients' answers. The one
    // window serves all passes, and the check below leaves no room for a host query within a pass.
    processor.respond(kHostAnswer);
    CUSTOMERLISTWINDOW window;
    for (auto _ : state) {
        // Each pass uses up its answers, so a full set is queued again, before the clock starts.
        for (quint32 i = 0; i < kClients; ++i)
            processor.respond(kAddAnswer);
        // Drops the requests of earlier passes, and any sent before the first, so that the size
        // below counts this pass alone.
        processor.requests.clear();
        QElapsedTimer clock;
        clock.start();
        const bool done = window.PUTCLIENTS();
        // The library takes manual time in seconds: 250,000,000 ns are handed over as 0.25.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!done || processor.requests.size() != kClients + 0u) {
            state.SkipWithError("the export did not send one request per client");
            // SkipWithError does not leave the loop by itself.
            break;
        }
    }
    state.counters["requests"] = double(kClients);
}

} // namespace

// UseManualTime makes the library report the time set in the loop, without the queueing of the
// answers.
BENCHMARK(BM_ClientsExported)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char **argv)
{
    return runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
}
