// The client window and the find-client picker on 100,000 clients: opening
// the client window (construction, showing it and the first paint of its
// grid), opening the picker, one keystroke in the picker's search field to
// the grid moved and painted, and Set Flags' open-layaways option against
// 200,000 documents (every client unflagged before each run, so each run
// writes the flags of every client with an open layaway).
//
// The station and its clients are made once under $TOLVANE_BENCH_DIR
// (default: the system's temporary folder + "/tolvane-bench") and reused by
// later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTableView>
#include <random>

#include "bench_station.h"
#include "clients/clientbrowse.h"
#include "clients/clientflags.h"
#include "clients/clientpicklist.h"
#include "clients/clientwin.h"
#include "common/globals.h"
#include "tables/catalogue.h"
#include "tables/clientserver.h"
#include "tables/reindex.h"

namespace
{

constexpr quint32 kClients = 100000;
constexpr quint32 kDocuments = 200000;

QString gStationError;
AnsweringMessages gMessages;
ClosingDialogs gDialogs;

// Makes the clients and the documents, each table with its own generator. The documents refer to
// clients by account number, so the AA prefix and the numbering from 0 must stay the same in both
// loops.
std::unique_ptr<INIFILESPEC> setUpStation(QString &error)
{
    auto ini = pointStationAt(benchStationRoot(QStringLiteral("clients%1").arg(kClients)));
    MKFILES(nullptr, {});
    const QString file = tablePath(StoreTable::Clients);
    if (auto table = freshTable(QStringLiteral("CLIENT"), file, kClients, error)) {
        std::mt19937 random(7);
        // The generator is captured by reference, so each call carries on the sequence. A copy
        // would give every client the same letters.
        const auto word = [&](int length) {
            QString text;
            for (int i = 0; i < length; ++i)
                text += QChar(u'A' + int(random() % 26));
            return text;
        };
        for (quint32 i = 0; i < kClients; ++i) {
            table->Append(false);
            table->FieldPut(QStringLiteral("FNAME"), word(6));
            table->FieldPut(QStringLiteral("LNAME"), word(8));
            // Rows 0, 3, 6 and so on get a company, 33,334 in all; the others have an empty one.
            table->FieldPut(QStringLiteral("COMPANY"), i % 3 ? QString() : word(12));
            // Customer numbers start at 1 but accounts at AA0, so customer 1 has account AA0 and
            // customer 100000 has AA99999.
            table->FieldPut(QStringLiteral("CUSTNO"), QString::number(i + 1));
            table->FieldPut(QStringLiteral("ACCTNO"), QStringLiteral("AA%1").arg(i));
        }
        table->Commit();
        CLIENTREINDEX(*table, tableIndexPath(StoreTable::Clients));
        table->Close();
    }
    // Documents of every kind; about a third of the accounts are no
    // client's, a layaway's balance is open or paid.
    if (auto docs = freshTable(QStringLiteral("INVOICE"), tablePath(StoreTable::Invoices),
                               kDocuments, error)) {
        // A seed of its own keeps the documents the same whether or not the clients were made in
        // this run.
        std::mt19937 random(11);
        for (quint32 i = 0; i < kDocuments; ++i) {
            docs->Append(false);
            // The range is 150,000 accounts, AA0 to AA149999. AA99999 is the last that belongs to
            // a client; a draw of 120,000 gives AA120000, which matches none.
            docs->FieldPut(QStringLiteral("ACCTNO"),
                           QStringLiteral("AA%1").arg(random() % (kClients * 3 / 2)));
            // Kinds 1 to 3 are equally likely and 3 is a layaway. With half the balances open,
            // about 33,000 documents are open layaways, some 22,000 of them on a client's account.
            docs->FieldPut(QStringLiteral("DOCTYPE"), int(1 + random() % 3));
            docs->FieldPut(QStringLiteral("BALANCE"), random() % 2 ? 25.0 : 0.0);
            docs->FieldPut(QStringLiteral("INV_NO"), QString::number(i + 1));
        }
        docs->Commit();
        docs->Close();
    }
    return ini;
}

// On false the benchmark has to return before its loop, since there is no usable station to open
// tables from.
bool ready(benchmark::State &state)
{
    return stationReady(state, gStationError);
}

void BM_ClientWindowOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The CLIENTSERVER is made inside the measured span, so opening the client table counts
        // towards opening the window.
        auto *window =
            new CLIENTWIN(nullptr, new CLIENTSERVER(tablePath(StoreTable::Clients), true, false));
        window->show();
        // The tab is looked up by type and used without a null check, so this relies on the window
        // having a CL_BROWSETAB among its children.
        window->findChild<CL_BROWSETAB *>()->BROWSER()->viewport()->repaint();
        QApplication::processEvents();
        // The time is taken before the delete, and the events that follow the delete are handled
        // before the next clock starts.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        delete window;
        QApplication::processEvents();
    }
}

void BM_ClientPickerOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto *picker = new CLIENTPICKLIST(nullptr, nullptr, false);
        picker->show();
        // Paints the grid within the measured time instead of leaving it to a later paint event.
        picker->BROWSER()->viewport()->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        delete picker;
        QApplication::processEvents();
    }
}

void BM_ClientPickerKeystroke(benchmark::State &state)
{
    if (!ready(state))
        return;
    // One picker stays open for all the keystrokes, so each search starts from where the one
    // before left the grid.
    CLIENTPICKLIST picker(nullptr, nullptr, false);
    picker.show();
    QApplication::processEvents();
    // Growing prefixes such as B, BO, BOL stand for a name being typed, and the jumps between them
    // for a new search. Neighbouring entries differ, also from ZZ back to B, because setText with
    // unchanged text signals no change and would measure nothing.
    const QStringList typed = {"B", "BO", "BOL", "W", "WA", "WAS", "G", "GA", "S", "SW", "M", "ZZ"};
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The index wraps after 12 entries, so the thirteenth keystroke is B again.
        picker.findChild<QLineEdit *>(QStringLiteral("SEARCHSLE"))
            ->setText(typed[i++ % typed.size()]);
        picker.BROWSER()->viewport()->repaint();
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

// Each iteration first takes off the flags the last one set; otherwise later runs would find them
// in place and have less to write.
void BM_FlagOpenLayaways(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        {
            // The inner braces destroy this server before the dialog is made, so the two do not
            // have the table open together.
            DBSERVER clients(tablePath(StoreTable::Clients), false);
            // Clients whose PR is already false are passed over without a write, which keeps this
            // unmeasured step short.
            for (clients.GoTop(); !clients.EOF_(); clients.Skip(1))
                if (clients.FieldGet(QStringLiteral("PR")).toBool())
                    clients.FieldPut(QStringLiteral("PR"), false);
            clients.Commit();
        }
        CLIENTFLAGS dialog(nullptr);
        // click() acts like the cashier's press and sends the button's signals. It comes before
        // the clock, so the time is that of OKBUTTON alone.
        dialog.findChild<QRadioButton *>(QStringLiteral("RBOPENLAYAWAYS"))->click();
        QElapsedTimer clock;
        clock.start();
        dialog.OKBUTTON();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

} // namespace

BENCHMARK(BM_ClientWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_ClientPickerOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
// With no fixed count the library chooses how many keystrokes to run, which is why the list of
// texts has to wrap.
BENCHMARK(BM_ClientPickerKeystroke)->Unit(benchmark::kMillisecond)->UseManualTime();
// Three iterations are enough work here, as each one walks the whole client table before the flags
// are set again.
BENCHMARK(BM_FlagOpenLayaways)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char **argv)
{
    return runRegisterBenchmarks(argc, argv, gMessages, gDialogs, gStationError, setUpStation);
}
