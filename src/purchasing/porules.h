#pragma once
// The arithmetic and memo handling of purchase orders, apart from any window
// or table: the generator's quantity rules, the choice of a supplier from an
// item's supplier list, the matrix of a new line, the merge of a received
// line's matrix into the item's, and the short date the order's questions
// show. Every function is plain: it reads only its arguments.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// Halves away from zero, to a whole number.
double roundWhole(double value);

// "Mar 5": the month's first three letters, a blank and the day.
QString stampDateText(const QDate &date);

// --- the generator's quantity rules ------------------------------------------

// The last week the weekly average takes in: the whole weeks from the Monday
// of 1 January to the Monday of the week seven days before `today`, between
// 1 and 53.
int averageEndWeek(const QDate &today);
// The sum of the WEEKLY entries of weeks endWeek - 2 (at least 1) to
// endWeek, divided by 3, to a whole number; missing entries count as 0.
double weeklyAverage(const QString &weekly, int endWeek);
// The quantity for one week of stock from the stock on hand, the base stock
// and the weekly average.
double weekRuleQuantity(double onHand, double baseStock, double average);
// The quantity for a month from on hand plus on order, the base stock and
// last year's sales of that month.
double monthRuleQuantity(double stock, double baseStock, double lastYear);
// Last year's sales of month 1..12 from the item's LASTYR text.
double lastYearMonth(const QString &lastYear, int month);
// The quantity by the reorder point; 0 means the item gets no line.
double reorderRuleQuantity(double onHand, double reorderPoint, double reorderQuantity,
                           double baseStock, double onOrder);

// The 53 empty weeks a WEEKLY field is given before it is read.
QString zeroWeeklyText();

// --- suppliers ---------------------------------------------------------------

struct SupplierChoice {
    bool found = false; // the list held an entry
    QString name;
    QString reorderNumber;
    double cost = 0;
    double minimum = 0;
};

// The entry of a supplier list memo a new line orders from: the first entry,
// or with `lowestCost` the first of the cheapest. With `wholeEntriesOnly`
// (adding an item by hand) entries without exactly four values are passed
// over and a fractional minimum order is rounded up; otherwise (the
// generator) missing values read as empty or 0 and the minimum is cut to a
// whole number.
SupplierChoice chooseSupplier(const QString &supplierList, bool lowestCost, bool wholeEntriesOnly);

// --- matrices ----------------------------------------------------------------

// The item's matrix memo with every variant's quantity "0"; empty when the
// memo holds no variant (no more than its headings).
QString zeroMatrixQuantities(const QString &memo);

// The item's matrix after a received line's matrix is merged into it: the
// line's headings, then each of the line's variants (one the item has, by
// its three values compared trimmed and in capitals, with the two
// quantities added and the item's own spelling of the values; one the item
// lacks only when `addNew` agrees), then the item's variants the line does
// not list, as they stand.
QString mergeMatrix(const QString &lineMemo, const QString &itemMemo,
                    const std::function<bool(const QStringList &variant)> &addNew);

// The rows of a matrix memo for the matrix page: headings (three texts, "-"
// for any not given) and the variants, each as four texts (blank where the
// part is short), in memo order. (Named apart from the register's matrix
// rows: two classes of one name in one program are one class to the linker.)
struct OrderMatrixRows {
    QStringList headings;
    QList<QStringList> variants;
};
OrderMatrixRows readMatrixRows(const QString &memo);
// The memo of headings and variants; quantities as their numbers with two
// decimals. `total` receives the sum of the quantities.
QString writeMatrixRows(const QStringList &headings, const QList<QStringList> &variants,
                        double *total = nullptr);
