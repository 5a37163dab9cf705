// The client's documents at the register with 200,000 documents and 100,000
// clients: listing a client's 20 invoices in the documents window (the
// look-up from the register, the table opened, the documents found, the
// client's balance written, the list filled, the window closed), and a
// refund of a layaway with its writes (document, drawer totals, sales log)
// and the sync of those tables.
//
// The station and its tables are made once under $TOLVANE_BENCH_DIR
// (default: the system's temporary folder + "/tolvane-bench") and reused by
// later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include "bench_station.h"
#include "common/globals.h"
#include "register/client/clientdocs.h"
#include "register/client/clientregisterwindows.h"
#include "register/client/refund.h"
#include "tables/catalogue.h"
#include "tables/clientserver.h"
#include "tables/documents.h"
#include "tables/reindex.h"

namespace
{

constexpr quint32 kClients = 100000;
constexpr quint32 kDocuments = 200000;
constexpr quint32 kPerClient = 20;
// The client whose documents are listed, and the layaway refunded.
constexpr quint32 kClient = 5000;

QString gStationError;
AnsweringMessages gMessages;

// Runs the documents window as a cashier who closes it at once; counts the
// rows it listed.
class DocumentsDialogs : public ModalRunner
{
  public:
    int run(QDialog *dialog) override
    {
        if (auto *w = qobject_cast<POS_INVOICEWIN *>(dialog)) {
            rows = w->findChild<POS_INVOICEWIN_DATABROWSER *>(
                        QStringLiteral("POS_INVOICEWIN_DATABROWSER"))
                       ->rowCount();
            w->CLOSEBUTTON();
        }
        return QDialog::Rejected;
    }
    int rows = 0;
};
DocumentsDialogs gDialogs;

QString account(quint32 client)
{
    return QStringLiteral("AA%1").arg(client);
}

std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    auto ini = pointRegisterStationAt(
        benchStationRoot(QStringLiteral("clientdocs%1").arg(kDocuments)), 100, error);
    if (!error.isEmpty())
        return ini;
    if (auto table =
            freshTable(QStringLiteral("CLIENT"), tablePath(StoreTable::Clients), kClients, error)) {
        for (quint32 i = 0; i < kClients; ++i) {
            table->Append(false);
            table->FieldPut(QStringLiteral("FNAME"), QStringLiteral("F%1").arg(i));
            table->FieldPut(QStringLiteral("LNAME"), QStringLiteral("LAST%1").arg(i));
            table->FieldPut(QStringLiteral("ADDR1"), QStringLiteral("%1 Main Street").arg(i));
            table->FieldPut(QStringLiteral("CITY"), QStringLiteral("Springfield"));
            table->FieldPut(QStringLiteral("ACCTNO"), account(i));
        }
        table->Commit();
        CLIENTREINDEX(*table, tableIndexPath(StoreTable::Clients));
        table->Close();
    }
    if (auto table = freshTable(QStringLiteral("INVOICE"), tablePath(StoreTable::Invoices),
                                kDocuments, error)) {
        const QString body = QStringLiteral("1001             COFFEE BEANS 1LB") +
                             QString(39, QLatin1Char(' ')) + QStringLiteral("       9.99");
        for (quint32 i = 0; i < kDocuments; ++i) {
            const quint32 client = i / kPerClient;
            table->Append(false);
            table->FieldPut(QStringLiteral("ACCTNO"), account(client));
            table->FieldPut(QStringLiteral("INV_NO"), double(kDocuments - i));
            table->FieldPut(QStringLiteral("INV_DATE"), QDate(2026, 1, 1).addDays(i % 300));
            // The listed client's documents are all invoices; the others of
            // every kind.
            const int type = client == kClient ? 1 : int(i % 3) + 1;
            table->FieldPut(QStringLiteral("DOCTYPE"), type);
            table->FieldPut(QStringLiteral("TOTAL"), 100.0);
            table->FieldPut(QStringLiteral("BALANCE"), 40.0);
            table->FieldPut(QStringLiteral("FNAME"), QStringLiteral("F%1").arg(client));
            table->FieldPut(QStringLiteral("LNAME"), QStringLiteral("LAST%1").arg(client));
            table->FieldPut(QStringLiteral("NOTES"), body);
        }
        // The layaway refunded, with more paid on it than the runs refund.
        table->Append(false);
        table->FieldPut(QStringLiteral("ACCTNO"), account(kClient + 1));
        table->FieldPut(QStringLiteral("INV_NO"), double(kDocuments + 1));
        table->FieldPut(QStringLiteral("DOCTYPE"), 3);
        table->FieldPut(QStringLiteral("TOTAL"), 999999.0);
        table->FieldPut(QStringLiteral("BALANCE"), 0.0);
        table->Commit();
        INVOICEREINDEX(*table, tableIndexPath(StoreTable::Invoices));
        table->Close();
    }
    registerClientRegisterWindows();
    return ini;
}

void BM_ListClientDocuments(benchmark::State &state)
{
    QWidget owner;
    std::unique_ptr<POS> pos = registerFor(state, owner, gStationError);
    if (!pos)
        return;
    pos->OCLIENT->SetOrder(ClientOrderAccount);
    pos->OCLIENT->Seek(account(kClient));
    pos->DISPCLIENT();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        pos->POSGETINVOICES(QStringLiteral("invoices"));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    if (gDialogs.rows != int(kPerClient))
        state.SkipWithError("the window did not list the client's 20 documents");
    state.counters["documents"] = gDialogs.rows;
    pos->CLOSE();
}

void BM_RefundLayaway(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    TenderNames = {QStringLiteral("Cash"), QStringLiteral("Visa")};
    MOPINIT();
    DBSERVER invoices(tablePath(StoreTable::Invoices), true, false);
    invoices.SetIndex(tableIndexPath(StoreTable::Invoices));
    invoices.SetOrder(QStringLiteral("INV_NO"));
    invoices.Seek(double(kDocuments + 1));
    if (!invoices.Found()) {
        state.SkipWithError("no layaway to refund");
        return;
    }
    const qsizetype before = invoices.FieldGet(QStringLiteral("NOTES")).toString().size();
    for (auto _ : state) {
        REFUND dialog(nullptr, RefundArgs{&invoices, 1, QStringLiteral("Layaway")});
        dialog.REFUNDMOP->setCurrentText(QStringLiteral("Cash"));
        dialog.REFUNDAMT->setText(QStringLiteral("0.01"));
        QElapsedTimer clock;
        clock.start();
        dialog.REFUNDOKBUTTON();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    invoices.GoTo(invoices.RecNo());
    if (invoices.FieldGet(QStringLiteral("NOTES")).toString().size() == before)
        state.SkipWithError("the refund was not written");
}

} // namespace

BENCHMARK(BM_ListClientDocuments)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_RefundLayaway)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

int main(int argc, char **argv)
{
    return runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
}
