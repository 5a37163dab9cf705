// The inventory window's reports on a 1,000,000-item inventory with every
// tenth item (100,000) flagged: the count report for the current location
// and each stock report, from the window's command until the preview is
// shown (the report work table written and laid out for the preview). The
// flagged items are also on order, back-ordered, received and have weekly
// sales, so every report lists them.
//
// The station is made once under $TOLVANE_BENCH_DIR (default: the system's
// temporary folder + "/tolvane-bench") and reused by later runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <memory>

#include "bench_station.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/modal.h"
#include "controls/datesle.h"
#include "controls/widgetservices.h"
#include "inventory/inventorywindows.h"
#include "inventory/invwin.h"
#include "reports/getmonth.h"
#include "reports/invrepoptions.h"
#include "reports/mygetdates.h"
#include "reports/preports.h"
#include "reports/rpreport.h"
#include "tables/dbserver.h"
#include "xbase/dbf.h"

namespace
{

constexpr uint32_t kItems = 1000000;
constexpr uint32_t kEvery = 10; // every tenth item is flagged

QString gStationError;
AnsweringMessages gMessages;

// Flags every tenth item and gives it stock on order, back orders, a
// delivery and weekly sales, unless the table holds them already.
xbase::Status flagItems()
{
    xbase::Table t;
    xbase::Status s = t.open(ActiveInventoryFile.toStdString(), {true, false});
    if (!s)
        return s;
    const int flag = t.fieldIndex("PRTFLAG");
    bool done = false;
    if ((s = t.goTo(kEvery)) && (s = t.getLogical(flag, done)) && done)
        return t.close();
    const int onOrder = t.fieldIndex("ONORDER"), back = t.fieldIndex("BACKORD");
    const int received = t.fieldIndex("RECVD"), weekly = t.fieldIndex("WEEKLY");
    const int base = t.fieldIndex("BASTOCK");
    for (uint32_t r = kEvery; r <= kItems && s; r += kEvery) {
        auto put = [&s](xbase::Status next) {
            if (s)
                s = next;
        };
        put(t.goTo(r));
        put(t.putLogical(flag, true));
        put(t.putNumber(onOrder, 2));
        put(t.putNumber(back, 1));
        put(t.putNumber(received, 3));
        put(t.putNumber(base, 5));
        put(t.putText(weekly, "1,2,3,4,5,6,7,8,9,10,11,12"));
    }
    xbase::Status closed = t.close();
    return s ? closed : s;
}

// Answers the count report's options with OK and stops the clock when the
// preview is about to show.
class TimedPreview : public ModalRunner
{
  public:
    int run(QDialog *dialog) override
    {
        if (auto *options = qobject_cast<INVREPOPTIONS *>(dialog)) {
            options->findChild<QComboBox *>(QStringLiteral("SORTCOMBOBOX"))->setCurrentText(sort);
            options->OKBUTTON();
            return QDialog::Accepted;
        }
        // The sales reports: the month dialog as it opens (this month), the
        // first ten weeks of this year (the weeks the items' sales cover).
        if (auto *month = qobject_cast<GETMONTH *>(dialog)) {
            month->OKBUTTON();
            return QDialog::Accepted;
        }
        if (auto *dates = qobject_cast<MYGETDATES *>(dialog)) {
            const QDate today = QDate::currentDate();
            dates->findChild<DATESLE *>(QStringLiteral("SLESTARTDATE"))
                ->setText(dateToText(QDate(today.year(), 1, 1)));
            dates->findChild<DATESLE *>(QStringLiteral("SLEENDDATE"))
                ->setText(dateToText(QDate(today.year(), 1, 1).addDays(63)));
            dates->OKBUTTON();
            return QDialog::Accepted;
        }
        // The report writer's preview, by its name.
        if (dialog->objectName() == QLatin1String("RpPreview")) {
            elapsed = clock.nsecsElapsed();
            ++previews;
        }
        return QDialog::Rejected;
    }
    QElapsedTimer clock;
    qint64 elapsed = 0;
    int previews = 0;
    QString sort = QStringLiteral("Department");
};

TimedPreview gPreview;

std::unique_ptr<INVWIN> openInventoryWindow()
{
    auto *table = new DBSERVER(ActiveInventoryFile, true, false);
    auto window = std::make_unique<INVWIN>(nullptr, ActiveInventoryFile, table);
    if (!window->opened())
        return nullptr;
    return window;
}

// One report command, timed from the command until the preview shows.
void runReport(benchmark::State &state, const char *command)
{
    if (!stationReady(state, gStationError))
        return;
    std::unique_ptr<INVWIN> window = openInventoryWindow();
    if (!window)
        return state.SkipWithError("the inventory window did not open");
    for (auto _ : state) {
        gPreview.previews = 0;
        gPreview.clock.start();
        QMetaObject::invokeMethod(window.get(), command);
        if (gPreview.previews != 1)
            return state.SkipWithError("no preview was shown");
        state.SetIterationTime(double(gPreview.elapsed) / 1e9);
    }
}

void BM_CountReportOneLocation(benchmark::State &state)
{
    runReport(state, "REPORTINVENTORY");
}
void BM_Overstock(benchmark::State &state)
{
    runReport(state, "REPORTOVERSTOCK");
}
void BM_Understock(benchmark::State &state)
{
    runReport(state, "REPORTUNDERSTOCK");
}
void BM_Catalogue(benchmark::State &state)
{
    runReport(state, "CATALOG");
}
void BM_PriceList(benchmark::State &state)
{
    runReport(state, "PRICELIST");
}
void BM_Analysis(benchmark::State &state)
{
    runReport(state, "REPORTANALYSIS");
}
void BM_OnOrder(benchmark::State &state)
{
    runReport(state, "REPORTONORDER");
}
void BM_StockReceived(benchmark::State &state)
{
    runReport(state, "REPORTSTOCKRECEIVED");
}
void BM_CustomerOrders(benchmark::State &state)
{
    runReport(state, "REPORTCUSTORDERS");
}

void BM_StockValue(benchmark::State &state)
{
    runReport(state, "REPORTVALUES");
}
void BM_TopSellers(benchmark::State &state)
{
    runReport(state, "REPORTTOPSELLERS");
}
void BM_MonthlyGross(benchmark::State &state)
{
    runReport(state, "REPORTSALESGROSS");
}
void BM_DepartmentSummary(benchmark::State &state)
{
    runReport(state, "REPORTSALESDEPT");
}
void BM_Weekly(benchmark::State &state)
{
    runReport(state, "REPORTSALESWEEKLY");
}
void BM_Monthly(benchmark::State &state)
{
    runReport(state, "REPORTSALESMONTHLY");
}
void BM_Quarter(benchmark::State &state)
{
    runReport(state, "REPORTSALESFIRSTQUARTER");
}

} // namespace

BENCHMARK(BM_CountReportOneLocation)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_Overstock)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_Understock)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_Catalogue)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_PriceList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_Analysis)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_OnOrder)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_StockReceived)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_CustomerOrders)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_StockValue)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_TopSellers)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_MonthlyGross)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_DepartmentSummary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_Weekly)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_Monthly)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_Quarter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    controls::installWidgetServices();
    installService<MessageService>(&gMessages);
    installService<ModalRunner>(&gPreview);
    registerInventoryWindows();
    const std::unique_ptr<INIFILESPEC> ini = pointRegisterStationAt(
        benchStationRoot(QStringLiteral("invreports")), kItems, gStationError, flagItems);
    PrintFile = SettingsFolder + QStringLiteral("PRNT.DBF");
    installReportForms(ProgramFolder);
    const int result = runBenchmarks(argc, argv);
    SettingsIni = nullptr;
    return result;
}
