#pragma once
// The inventory window's stock reports and the pieces the inventory reports
// share: the fixed-width numbers of report lines, the service-item test,
// exact money sums, the work index on the inventory, and the run that wraps
// every stock report (reminder, work table, work index, the inventory put
// back, preview or empty-report message).
//
// Each stock report is a function over the inventory server that gives its
// title, its lines in print order and its counts. It reads the items the
// server shows (its filter applied) once, in record order, and walks them
// in the order of its own key (department and name, supplier and name, ...,
// or the server's current order); it leaves the server in record order:
// MISCREPORTS puts it back on its own index, order and item afterwards.
// Reports that ask a question ask it through MSG_YN.
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>

class DBSERVER;
class QWidget;

// --- line pieces ------------------------------------------------------------------

// The number right-aligned in `width` characters with `decimals` decimals,
// rounded half away from zero. A wider number is written in full.
QString reportNumber(double value, int width, int decimals);
// The same without leading blanks.
QString reportAmount(double value, int decimals = 2);
// A date as ten characters in the program's date format (blanks when empty).
QString reportDate(const QDate &date);
// `n` dashes.
QString dashes(int n);
// Whether the value, without outer blanks, is a non-empty part of the list
// text (a case-sensitive substring test; an empty value is never a service).
bool inServiceList(const QString &value, const QString &list);
// "LABOUR,LABOR,SERVICE,ADMISSION,RENTAL"
const QString &serviceList();

// An exact sum of money: amounts in units of 0.00001, so products of
// quantities (two decimals) and costs (three decimals) add up without loss.
class ExactSum
{
  public:
    static constexpr int64_t kScale = 100000;
    ExactSum() = default;
    // A stored value with `decimals` decimals (0 to 5).
    static ExactSum of(double value, int decimals);
    // The product of two stored values.
    static ExactSum product(double a, int aDecimals, double b, int bDecimals);
    ExactSum &operator+=(const ExactSum &other)
    {
        units_ += other.units_;
        return *this;
    }
    ExactSum operator+(const ExactSum &other) const
    {
        ExactSum r;
        r.units_ = units_ + other.units_;
        return r;
    }
    ExactSum operator-(const ExactSum &other) const
    {
        ExactSum r;
        r.units_ = units_ - other.units_;
        return r;
    }
    bool operator>(int zero) const { return units_ > int64_t(zero) * kScale; }
    bool isZero() const { return units_ == 0; }
    double value() const { return double(units_) / double(kScale); }
    // this / other, in full precision (0 when other is 0).
    double ratio(const ExactSum &other) const;
    // Two decimals, rounded half away from zero.
    QString text(int width = 0) const;
    // The sum rounded half away from zero to whole cents.
    ExactSum cents() const;

  private:
    int64_t units_ = 0;
};

// --- the stock reports -------------------------------------------------------------

// What a stock report gives: the heading handed to PREPORTS, the lines in
// print order, the number of item lines among them and the items visited.
struct StockReport {
    QString title;
    QStringList lines;
    int itemLines = 0;
    int allItems = 0;
};

// What the reports read besides the inventory.
struct StockReportSettings {
    QString location;  // the heading's location code
    QDate today;       // the day the report is made
    QString orderKey;  // the window's order name (CurrentOrderKey)
    QString workIndex; // the work index file ("invrep3.cdx" in the settings folder)
};
// The settings of a run at this station now.
StockReportSettings currentStockReportSettings();

// The week of the overstock report's last whole week (1 to 53) for a day.
int overstockWeek(const QDate &today);

StockReport overstockReport(DBSERVER &inventory, const StockReportSettings &settings);
StockReport understockReport(DBSERVER &inventory, const StockReportSettings &settings);
// Ask "Do you want the catalog sorted by department?" (and the price list
// its two questions) first.
StockReport catalogReport(DBSERVER &inventory, const StockReportSettings &settings);
StockReport priceListReport(DBSERVER &inventory, const StockReportSettings &settings);
// Asks "Do you want the report sorted by Department?"; filters the server to
// flagged items.
StockReport analysisReport(DBSERVER &inventory, const StockReportSettings &settings);
// Each filters the server to the items it lists. The stock-received report
// asks for the wide form (WideReportForm).
StockReport onOrderReport(DBSERVER &inventory, const StockReportSettings &settings);
StockReport stockReceivedReport(DBSERVER &inventory, const StockReportSettings &settings);
StockReport customerOrdersReport(DBSERVER &inventory, const StockReportSettings &settings);

// The stock report run for a report keyword over the inventory window's
// server: asks the flagged-items reminder (not for keywords with "order"),
// writes the report of every keyword test it passes into the work table,
// puts the server back (its own index file beside ActiveInventoryFile, order
// InventorySortOrder, no filter, the item it stood on), erases the work
// index files and previews the report with PREPORTS, or says "EMPTY REPORT"
// when no item line was written. WideReportForm is clear afterwards.
void MISCREPORTS(QWidget *owner, DBSERVER &inventory, const QString &keyword);

// --- the sales reports -------------------------------------------------------------
//
// Each reads ReportMonth (0 the year to date, 1 to 12 a month) where it has
// a period. Money is added up in whole cents; no number is ever cut to its
// column.

// Asks "Do you want the report sorted by Department?"; asks for the wide
// form (WideReportForm).
StockReport stockValueReport(DBSERVER &inventory, const StockReportSettings &settings);
// Asks whether to rank every item (else the top 50) and whether to rank by
// volume (else by gross).
StockReport topSellersReport(DBSERVER &inventory, const StockReportSettings &settings);
StockReport monthlyGrossReport(DBSERVER &inventory, const StockReportSettings &settings);
// Opens the month dialog GETMONTH itself; Cancel gives itemLines -1.
StockReport departmentSummaryReport(DBSERVER &inventory, const StockReportSettings &settings);
// Asks for the range of weeks (MYGETDATES over `owner`), which it moves to
// their Mondays in ReportStartDate and ReportEndDate, and whether to group
// by department. No valid range gives itemLines -1. Each week's quantity is
// rounded to a whole number and added into a signed total.
StockReport weeklySalesReport(QWidget *owner, DBSERVER &inventory,
                              const StockReportSettings &settings);
// "monthly sales" (the month ReportMonth, or the year to date when it is 0;
// grouped by DialogNumber: 1 department, 2 supplier) or "first quarter
// sales" .. "fourth quarter sales" (never grouped). DialogNumber is 0
// afterwards.
StockReport periodSalesReport(DBSERVER &inventory, const StockReportSettings &settings,
                              const QString &keyword);

// The sales report run for a keyword over the inventory window's server:
// the flagged-items reminder (not for "sales by department"), the month
// dialog for "monthly sales" and "top sellers" (Cancel ends it), the report
// of the keyword into the work table, the server put back as MISCREPORTS
// does, then the preview, or "Sorry - no flagged items found or no sales to
// report." ("EMPTY REPORT") when nothing was reported. WideReportForm is
// clear afterwards.
void SALESREPORT(QWidget *owner, DBSERVER &inventory, const QString &keyword);

// Puts the inventory window's server back on its own index file, the order
// InventorySortOrder, no filter, and record `recno`.
void restoreInventoryServer(DBSERVER &inventory, quint32 recno);
