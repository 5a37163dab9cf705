// The inventory window's stock tools on a 1,000,000-item inventory:
//   - the batch count's read of a 100,000-line count file (into the work
//     table, repeated codes added up, compared with the items) until the
//     count window stands open with its 10,000 variances;
//   - the posting of those 10,000 counts from the count window;
//   - Flag By Search (Item Description holding "WIDGET GADGET", then
//     "BOLT NUT", the reset box on) over every item in the window's order;
//     these two with their processor time beside their wall time;
//   - a local transfer of a 1,000-line list into a second location of
//     100,000 items that has every listed item;
//   - receiving stock from a 10,000-line data file (one unit more of
//     every tenth counted item, then one less), from the file's choice
//     to the closing message;
//   these three with their processor time beside their wall time too.
// The count files alternate between two sets of counts, so that every
// posting finds 10,000 counts that differ from the stock on hand.
//
// The station is made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench") and reused by later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <vector>

#include "bench_station.h"
#include "common/globals.h"
#include "common/modal.h"
#include "controls/widgetservices.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "inventory/invcount.h"
#include "inventory/inventorywindows.h"
#include "inventory/invexchange.h"
#include "inventory/invreceive.h"
#include "inventory/invtools.h"
#include "inventory/invtransfer.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"
#include "tables/mkdbf.h"

namespace
{

constexpr uint32_t kItems = 1000000;
constexpr uint32_t kOtherItems = 100000;
constexpr int kCountLines = 100000;
constexpr int kVariances = 10000;
constexpr int kTransferLines = 1000;

QString gStationError;

// Answers every box as AnsweringMessages does, but No to the question that
// ends a local transfer, so the list stays for the next run.
class BenchMessages : public MessageService
{
  public:
    MessageReply show(const MessageRequest &request) override
    {
        if (request.title == QStringLiteral("DONE") && request.buttons == MessageButtons::YesNo)
            return MessageReply::No;
        return answering_.show(request);
    }

  private:
    AnsweringMessages answering_;
};
BenchMessages gMessages;

// Hands each modal dialog to `step`.
class Dialogs : public ModalRunner
{
  public:
    int run(QDialog *dialog) override { return step ? step(dialog) : QDialog::Rejected; }
    std::function<int(QDialog *)> step;
};
Dialogs gDialogs;

QString otherInventory()
{
    return ProgramFolder + QStringLiteral("NTH/NTHINV.DBF");
}

// The counted items: every tenth record, with their stock code and stock.
struct Counted {
    QString plu;
    double onhand;
};
std::vector<Counted> &counted()
{
    static std::vector<Counted> items;
    if (items.empty()) {
        DBSERVER t(ActiveInventoryFile, true, true);
        for (int k = 1; k <= kCountLines; ++k) {
            t.GoTo(quint32(k) * (kItems / kCountLines));
            items.push_back({t.FieldGet(QStringLiteral("PLU")).toString().trimmed(),
                             t.FieldGet(QStringLiteral("ONHAND")).toDouble()});
        }
    }
    return items;
}

// Which set of counts the inventory holds now: false, as the items were
// read at the start; true once the raised counts are posted.
bool gRaisedPosted = false;

// The count file whose counts differ from the stock on hand for 10,000
// lines.
QString countFile()
{
    const QString path = DataFolder + QStringLiteral("BENCHCOUNT.CSV");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QByteArray text;
    const std::vector<Counted> &items = counted();
    for (int k = 0; k < kCountLines; ++k) {
        const bool varies = k % (kCountLines / kVariances) == 0;
        const double count = items[size_t(k)].onhand + (varies && !gRaisedPosted ? 1 : 0);
        text += items[size_t(k)].plu.toLatin1() + ',' + QByteArray::number(count, 'f', 2) + "\r\n";
    }
    out.write(text);
    return path;
}

int chooseFile(QDialog *dialog, const QString &file)
{
    auto *chooser = qobject_cast<QFileDialog *>(dialog);
    if (!chooser)
        return QDialog::Rejected;
    chooser->selectFile(file);
    return QDialog::Accepted;
}

// The read, timed until the count window opens; `inWindow` then works it.
void runCount(benchmark::State &state, bool timeRead,
              const std::function<void(AADJUST *)> &inWindow)
{
    const QString file = countFile();
    QElapsedTimer clock;
    int variances = 0;
    gDialogs.step = [&](QDialog *d) {
        if (qobject_cast<QFileDialog *>(d))
            return chooseFile(d, file);
        auto *window = qobject_cast<AADJUST *>(d);
        if (!window)
            return int(QDialog::Rejected);
        if (timeRead)
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // The lines listed: the lines deleted by the read are hidden.
        for (window->OADJUST->GoTop(); !window->OADJUST->EOF_(); window->OADJUST->Skip())
            ++variances;
        window->OADJUST->GoTop();
        inWindow(window);
        return int(QDialog::Accepted);
    };
    INVENTORYSERVER inventory;
    clock.start();
    AUTOONHANDADJUST(nullptr, inventory, {});
    gDialogs.step = {};
    if (variances != kVariances)
        state.SkipWithError("the count did not list 10,000 variances");
}

void BM_BatchCountRead(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    for (auto _ : state)
        runCount(state, true, [](AADJUST *) {});
}

void BM_BatchCountPost(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    for (auto _ : state) {
        runCount(state, false, [&](AADJUST *window) {
            QElapsedTimer clock;
            clock.start();
            const double cpu0 = processorSeconds();
            window->ADJUPDATE();
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            state.counters["cpu_s"] = processorSeconds() - cpu0;
        });
        gRaisedPosted = !gRaisedPosted;
    }
}

void BM_FlagBySearch(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    INVENTORYSERVER inventory;
    // Each search flags other items than the one before: about 7,000 items
    // are flagged and as many unflagged; with the reset box on, every item
    // is locked and written.
    const QString targets[] = {QStringLiteral("WIDGET GADGET"), QStringLiteral("BOLT NUT")};
    int run = 0;
    for (auto _ : state) {
        INVENTORYFLAGS flags(nullptr, &inventory);
        flags.radio("RBFLAGBYSEARCH")->click();
        flags.CBCLEARFLAGS()->setChecked(true);
        flags.findChild<QComboBox *>(QStringLiteral("SEARCHLISTBOX"))
            ->setCurrentText(QStringLiteral("Item Description"));
        flags.SEARCHSLE()->setText(targets[run++ % 2]);
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = processorSeconds();
        flags.OKBUTTON();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["cpu_s"] = processorSeconds() - cpu0;
    }
}

// The location's transfer list: 1,000 lines of items both locations have.
bool makeTransferList()
{
    const QString file = tablePath(StoreTable::Transfers);
    QFile::remove(file);
    QFile::remove(memoFileOf(file));
    MKDBF(QStringLiteral("TRANSFER"), file);
    DBSERVER list(file, false);
    DBSERVER source(ActiveInventoryFile, true, true);
    if (!list.Used() || !source.Used())
        return false;
    for (int k = 1; k <= kTransferLines; ++k) {
        source.GoTo(quint32(k) * (kOtherItems / kTransferLines));
        DBSERVER::FieldValues values;
        for (const char *field : {"PROD", "PLU", "DEPT", "UNITPRICE1", "LASTCOST"})
            values.append(
                {QString::fromLatin1(field), source.FieldGet(QString::fromLatin1(field))});
        values.append({QStringLiteral("ONHAND"), 1.0});
        if (!list.AppendRecord(values))
            return false;
    }
    return list.Commit();
}

void BM_LocalTransfer(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    if (!makeTransferList())
        return state.SkipWithError("the transfer list could not be made");
    INVENTORYSERVER inventory;
    for (auto _ : state) {
        bool asked = false;
        gDialogs.step = [&](QDialog *d) {
            auto *w = qobject_cast<MANUALTRANSFER *>(d);
            if (!w)
                return int(QDialog::Rejected);
            w->DESTCOMBOBOX()->setCurrentText(QStringLiteral("NTH"));
            w->RBLOCAL()->setChecked(true);
            QElapsedTimer clock;
            clock.start();
            const double cpu0 = processorSeconds();
            w->SENDBUTTON();
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            state.counters["cpu_s"] = processorSeconds() - cpu0;
            asked = true;
            w->QUITBUTTON();
            return int(QDialog::Accepted);
        };
        controls::openWindow(QStringLiteral("MANUALTRANSFER"), nullptr,
                             TableWindowArgs{&inventory});
        gDialogs.step = {};
        if (!asked)
            return state.SkipWithError("the transfer window did not open");
    }
}

// The received file: one unit more (`sign` 1) or less (-1) of 10,000 of
// the counted items.
QString receivedFile(int sign)
{
    const QString path = DataFolder + QStringLiteral("BENCHRECEIVED.CSV");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QByteArray text;
    const std::vector<Counted> &items = counted();
    for (size_t k = 0; k < items.size(); k += items.size() / kVariances)
        text += items[k].plu.toLatin1() + ',' + QByteArray::number(sign) + "\r\n";
    out.write(text);
    return path;
}

// Each pair of runs takes back what it received, so the stock stays as it
// was for the other benchmarks.
void BM_ReceiveFromFile(benchmark::State &state)
{
    if (!stationReady(state, gStationError))
        return;
    int run = 0;
    for (auto _ : state) {
        const QString file = receivedFile(run++ % 2 == 0 ? 1 : -1);
        gDialogs.step = [&](QDialog *d) { return chooseFile(d, file); };
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = processorSeconds();
        AUTORECEIVE(nullptr, {});
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["cpu_s"] = processorSeconds() - cpu0;
        gDialogs.step = {};
    }
}

} // namespace

BENCHMARK(BM_BatchCountRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_BatchCountPost)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_FlagBySearch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_LocalTransfer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ReceiveFromFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    controls::installWidgetServices();
    installService<MessageService>(&gMessages);
    installService<ModalRunner>(&gDialogs);
    registerInventoryWindows();
    const std::unique_ptr<INIFILESPEC> ini = pointRegisterStationAt(
        benchStationRoot(QStringLiteral("invtools")), kItems, gStationError, [] {
            QDir().mkpath(ProgramFolder + QStringLiteral("NTH"));
            return benchtables::makeInventoryTable(otherInventory().toStdString(), kOtherItems);
        });
    const int result = runBenchmarks(argc, argv);
    SettingsIni = nullptr;
    return result;
}
