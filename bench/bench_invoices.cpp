// The invoice window on 200,000 documents (100,000 invoices on account, the
// rest quotes and layaways): opening the window (construction, showing it
// and the first paint of its grid), Calc Late Charges over every invoice, a
// Find Next that passes every invoice without a match, and a payment on the
// Payment page distributed over one client's 20 invoices, posted to the
// documents and the drawer with their sync; one account statement (the
// client's 20 invoices found among all, their late charges worked out and
// stored, the lines written and the statement laid out for its preview),
// and the receivables by invoice and by client over every invoice.
//
// The station and its documents are made once under $TOLVANE_BENCH_DIR
// (default: the system's temporary folder + "/tolvane-bench") and reused by
// later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <random>

#include "bench_station.h"
#include "common/globals.h"
#include "invoices/invoicedialogs.h"
#include "invoices/invoicepages.h"
#include "invoices/invoicewin.h"
#include "reports/mygetdates.h"
#include "reports/rpreport.h"
#include "tables/catalogue.h"
#include "tables/documents.h"
#include "tables/reindex.h"
#include "tables/setup.h"

namespace
{

constexpr quint32 kDocuments = 200000;
constexpr int kSpread = 20;
const QString kAccount = QStringLiteral("SPREAD20");

QString gStationError;
AnsweringMessages gMessages;
ClosingDialogs gDialogs;

std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    auto ini = pointStationAt(benchStationRoot(QStringLiteral("invoices%1").arg(kDocuments)));
    MKFILES(nullptr, {});
    PrintFile = WorkFolder + tableFileName(StoreTable::PrintWork);
    installReportForms(ProgramFolder);
    {
        SETUP setup(tablePath(StoreTable::Setup), false);
        setup.Zap();
        setup.AppendRecord({{"LOC", LocationCode}, {"PENRATE", 1.5}, {"GRACE", 30}});
        setup.Commit();
    }
    const QString file = tablePath(StoreTable::Invoices);
    if (auto table = freshTable(QStringLiteral("INVOICE"), file, kDocuments, error)) {
        std::mt19937 random(11);
        const auto word = [&](int length) {
            QString text;
            for (int i = 0; i < length; ++i)
                text += QChar(u'A' + int(random() % 26));
            return text;
        };
        const QDate start(2015, 1, 1);
        for (quint32 i = 0; i < kDocuments; ++i) {
            // Every other document is an invoice; the client of the spread
            // payment has 20 of them.
            const bool spread = i % 2 == 0 && i / 2 < quint32(kSpread);
            table->AppendRecord(
                {{"FNAME", word(6)},
                 {"LNAME", spread ? QStringLiteral("SPREAD") : word(8)},
                 {"COMPANY", i % 3 ? QString() : word(12)},
                 {"INV_NO", double(i + 1)},
                 {"INV_DATE", start.addDays(int(random() % 2000))},
                 {"TOTAL", 100.0},
                 {"BALANCE", double(random() % 3 ? 100 : 0)},
                 {"ACCTNO", spread ? kAccount : QStringLiteral("AC%1").arg(i % 40000)},
                 {"DOCTYPE", i % 2 == 0 ? 1 : int(2 + (i / 2) % 2)},
                 {"NOTES", QStringLiteral("SALE LINES\r\n")}},
                false);
        }
        table->Commit();
        INVOICEREINDEX(*table, tableIndexPath(StoreTable::Invoices));
        table->Close();
    }
    return ini;
}

bool ready(benchmark::State &state)
{
    return stationReady(state, gStationError);
}

INVOICEWIN *openWindow()
{
    return new INVOICEWIN(nullptr, new DBSERVER(tablePath(StoreTable::Invoices), true, false));
}

void BM_InvoiceWindowOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        INVOICEWIN *window = openWindow();
        window->show();
        window->findChild<INVOICEBROWSETAB *>()->Browser()->viewport()->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        delete window;
        QApplication::processEvents();
    }
}

void BM_CalcLateCharges(benchmark::State &state)
{
    if (!ready(state))
        return;
    INVOICEWIN *window = openWindow();
    for (auto _ : state) {
        // Every charge is worked out and written afresh.
        {
            DBSERVER reset(tablePath(StoreTable::Invoices), true, false);
            reset.FLock();
            for (quint32 recno = 1; recno <= kDocuments; ++recno)
                if (reset.GoTo(recno))
                    reset.FieldPut(QStringLiteral("PENALTY"), 0.0);
            reset.Commit();
            reset.Unlock();
        }
        QElapsedTimer clock;
        clock.start();
        window->GETLATECHARGES();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    delete window;
}

void BM_FindNextPassingEveryInvoice(benchmark::State &state)
{
    if (!ready(state))
        return;
    INVOICEWIN *window = openWindow();
    for (auto _ : state) {
        INVOICEFINDDIALOG find(window, window->OINVOICE(), window->NINVOICEORDER);
        find.findChild<QLineEdit *>(QStringLiteral("SEARCHSLE"))
            ->setText(QStringLiteral("NOSUCHNAME"));
        QElapsedTimer clock;
        clock.start();
        find.FINDNEXTBUTTON();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    delete window;
}

void BM_PaymentDistributedOverTwentyInvoices(benchmark::State &state)
{
    if (!ready(state))
        return;
    MOPINIT();
    INVOICEWIN *window = openWindow();
    DBSERVER &t = *window->OINVOICE();
    for (auto _ : state) {
        state.PauseTiming();
        // The client's 20 invoices owe 50.00 each again.
        {
            DBSERVER reset(tablePath(StoreTable::Invoices), true, false);
            for (quint32 recno = 1; recno <= quint32(2 * kSpread); recno += 2) {
                reset.GoTo(recno);
                reset.RLock();
                reset.FieldPut(QStringLiteral("BALANCE"), 50.0);
                reset.FieldPut(QStringLiteral("NOTES"), QStringLiteral("SALE LINES\r\n"));
                reset.Commit();
                reset.Unlock();
            }
        }
        t.GoTo(1);
        PAYTAB *pay = window->findChild<PAYTAB *>();
        pay->findChild<QLineEdit *>(QStringLiteral("SLEPAYMENTAMOUNT"))
            ->setText(QStringLiteral("1000.00"));
        pay->findChild<QCheckBox *>(QStringLiteral("DISTRIBUTEPAYMENT"))->setChecked(true);
        state.ResumeTiming();
        pay->OKBUTTON();
    }
    state.counters["balance of the last"] = [&] {
        DBSERVER check(tablePath(StoreTable::Invoices), true, true);
        check.GoTo(2 * kSpread - 1);
        return check.FieldGet(QStringLiteral("BALANCE")).toDouble();
    }();
    delete window;
}

// One statement of the client with 20 invoices, as the statement command
// builds it once the range is chosen: the late-charge switch on, the window
// on one of the account's invoices. The preview is laid out and closed.
void BM_OneStatement(benchmark::State &state)
{
    if (!ready(state))
        return;
    INVOICEWIN *window = openWindow();
    DBSERVER &t = *window->OINVOICE();
    ReportStartDate = QDate(2000, 1, 1);
    ReportEndDate = QDate(2030, 12, 31);
    const int previews = gDialogs.count;
    for (auto _ : state) {
        t.GoTo(1);
        window->LCALCPENALTY = true;
        QElapsedTimer clock;
        clock.start();
        window->REPORTS(QStringLiteral("statements"));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        window->LCALCPENALTY = false;
    }
    state.counters["previews"] = gDialogs.count - previews;
    delete window;
}

// Each receivables report over every invoice of the window's view, up to
// its laid-out preview.
void BM_Receivables(benchmark::State &state, const QString &kind)
{
    if (!ready(state))
        return;
    INVOICEWIN *window = openWindow();
    const int previews = gDialogs.count;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        window->REPORTS(kind);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["previews"] = gDialogs.count - previews;
    delete window;
}

void BM_ReceivablesByInvoice(benchmark::State &state)
{
    BM_Receivables(state, QStringLiteral("receivables"));
}

void BM_ReceivablesByClient(benchmark::State &state)
{
    BM_Receivables(state, QStringLiteral("byclient"));
}

} // namespace

BENCHMARK(BM_InvoiceWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_CalcLateCharges)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FindNextPassingEveryInvoice)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_PaymentDistributedOverTwentyInvoices)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_OneStatement)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ReceivablesByInvoice)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ReceivablesByClient)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    return runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
}
