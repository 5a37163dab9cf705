#include "inventory/invreports.h"

#include <QFile>
#include <QHash>
#include <cmath>

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "inventory/invwin.h"
#include "platform/paths.h"
#include "reports/preports.h"
#include "tables/dbserver.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

// The fields of the current record of a server, read by name through their
// positions (looked up once).
class Item
{
  public:
    explicit Item(const DBSERVER &server) : server_(server) {}
    QString text(const char *name) const { return server_.FieldGet(pos(name)).toString(); }
    double number(const char *name) const { return server_.FieldGet(pos(name)).toDouble(); }
    bool flag(const char *name) const { return server_.FieldGet(pos(name)).toBool(); }
    QDate date(const char *name) const { return server_.FieldGet(pos(name)).toDate(); }
    // A character field at its stored width, blank-padded on the right.
    QString padded(const char *name) const
    {
        const int p = pos(name);
        return server_.FieldGet(p).toString().leftJustified(server_.FieldLen(p));
    }

  private:
    int pos(const char *name) const
    {
        auto it = positions_.constFind(name);
        if (it != positions_.constEnd())
            return *it;
        const int p = server_.FieldPos(QString::fromLatin1(name));
        positions_.insert(name, p);
        return p;
    }
    const DBSERVER &server_;
    mutable QHash<const char *, int> positions_;
};

QString rtrim(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

QString countLine(int listed, int all)
{
    return QStringLiteral("REPORTING ") + QString::number(listed) +
           QStringLiteral(" FLAGGED ITEMS OUT OF ") + QString::number(all);
}

QString joinTitle(const QStringList &lines)
{
    return lines.join(kCrLf);
}

// The unit cost of an item: the average cost when above 0, else the last cost.
double unitCost(const Item &item)
{
    const double average = item.number("AVGCOST");
    return average > 0 ? average : item.number("LASTCOST");
}

bool orderedByName(const StockReportSettings &settings)
{
    return settings.orderKey.toUpper().contains(QLatin1String("NAME"));
}

} // namespace

// --- line pieces ------------------------------------------------------------------

QString reportNumber(double value, int width, int decimals)
{
    double rounded = ROUND(value, decimals);
    if (rounded == 0)
        rounded = 0; // no "-0.00"
    return QString::number(rounded, 'f', decimals).rightJustified(width);
}

QString reportAmount(double value, int decimals)
{
    return reportNumber(value, 0, decimals);
}

QString reportDate(const QDate &date)
{
    return dateToText(date).leftJustified(10);
}

QString dashes(int n)
{
    return QString(n, QLatin1Char('-'));
}

bool inServiceList(const QString &value, const QString &list)
{
    const QString trimmed = value.trimmed();
    return !trimmed.isEmpty() && list.contains(trimmed);
}

const QString &serviceList()
{
    static const QString list = QStringLiteral("LABOUR,LABOR,SERVICE,ADMISSION,RENTAL");
    return list;
}

QStringList memoLines(const QString &text, int width)
{
    QStringList lines;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList hard = normalised.split(QLatin1Char('\n'));
    for (qsizetype h = 0; h < hard.size(); ++h) {
        QString rest = hard.at(h);
        // A memo's closing line end starts no line of its own.
        if (h == hard.size() - 1 && rest.isEmpty() && h > 0)
            break;
        if (rest.size() <= width) {
            lines << rest;
            continue;
        }
        while (rest.size() > width) {
            qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), width);
            if (cut <= 0)
                cut = width;
            lines << rest.left(cut);
            rest = rest.mid(cut);
            // The blank the line was broken at starts no line.
            while (rest.startsWith(QLatin1Char(' ')))
                rest.remove(0, 1);
        }
        if (!rest.isEmpty())
            lines << rest;
    }
    return lines;
}

ExactSum ExactSum::of(double value, int decimals)
{
    ExactSum s;
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    s.units_ = int64_t(std::llround(value * double(scale))) * (kScale / scale);
    return s;
}

ExactSum ExactSum::product(double a, int aDecimals, double b, int bDecimals)
{
    int64_t sa = 1, sb = 1;
    for (int i = 0; i < aDecimals; ++i)
        sa *= 10;
    for (int i = 0; i < bDecimals; ++i)
        sb *= 10;
    ExactSum s;
    s.units_ = int64_t(std::llround(a * double(sa))) * int64_t(std::llround(b * double(sb))) *
               (kScale / (sa * sb));
    return s;
}

double ExactSum::ratio(const ExactSum &other) const
{
    if (other.units_ == 0)
        return 0;
    return double(static_cast<long double>(units_) / static_cast<long double>(other.units_));
}

QString ExactSum::text(int width) const
{
    // Half away from zero at the third decimal, in whole units.
    const int64_t step = kScale / 100;
    const int64_t magnitude = units_ < 0 ? -units_ : units_;
    const int64_t cents = (magnitude + step / 2) / step;
    QString digits = QString::number(cents / 100) + QLatin1Char('.') +
                     QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
    if (units_ < 0 && cents != 0)
        digits.prepend(QLatin1Char('-'));
    return digits.rightJustified(width);
}

// --- the frame's pieces ------------------------------------------------------------

StockReportSettings currentStockReportSettings()
{
    StockReportSettings s;
    s.location = activeInventoryLocation();
    s.today = service<Clock>().today();
    s.orderKey = CurrentOrderKey;
    s.workIndex = SettingsFolder + QStringLiteral("invrep3.cdx");
    return s;
}

bool openWorkIndex(DBSERVER &inventory, const QString &file, const QString &key)
{
    const QString old = platform::findFile(file);
    if (!old.isEmpty())
        QFile::remove(old);
    inventory.ClearIndex();
    const bool made = inventory.CreateIndex(file, QStringLiteral("INVREP"), key);
    inventory.GoTop();
    return made;
}

int overstockWeek(const QDate &today)
{
    const QDate yearStart(today.year(), 1, 1);
    const QDate reference = BOW(today.addDays(-7));
    int week = int(INWEEKS(yearStart, reference)); // the fraction is dropped
    return std::clamp(week, 1, 53);
}

// --- overstock and understock ---------------------------------------------------

StockReport overstockReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    Item item(inventory);
    openWorkIndex(inventory, settings.workIndex, QStringLiteral("DEPT + PROD"));
    QString department = item.padded("DEPT");
    r.title = joinTitle({QStringLiteral("OVERSTOCK REPORT FOR LOCATION ") + settings.location,
                         dashes(100),
                         QStringLiteral("CODE             PRODUCT                                "
                                        "    BASE    ONORDER     ONHAND        OVER"),
                         dashes(105)});
    r.lines << QStringLiteral("DEPT: ") + department << QStringLiteral(" ");

    const int week = overstockWeek(settings.today);
    const int week1 = std::max(week - 1, 1);
    const int week2 = std::max(week - 2, 1);
    ExactSum departmentCost, total;
    bool done = inventory.EOF_();
    while (!done) {
        if (item.flag("PRTFLAG") && !inServiceList(item.text("DEPT"), serviceList()) &&
            !inServiceList(item.text("ITEMTYPE"), serviceList())) {
            QStringList weeks = FT_PARSE(item.text("WEEKLY"), QStringLiteral(","));
            while (weeks.size() < 53)
                weeks << QStringLiteral("0.00");
            const double recent = NUMERIC(weeks.at(week - 1)) + NUMERIC(weeks.at(week1 - 1)) +
                                  NUMERIC(weeks.at(week2 - 1));
            const double average = ROUND(recent / 3, 0);
            const ExactSum excess =
                ExactSum::of(item.number("ONHAND"), 2) + ExactSum::of(item.number("ONORDER"), 2) -
                ExactSum::of(item.number("BASTOCK"), 0) - ExactSum::of(2 * average, 0);
            if (excess > 0) {
                r.lines << item.padded("PLU") + QLatin1Char(' ') + item.padded("PROD") +
                               QStringLiteral("   ") + item.padded("BSIZE") +
                               QStringLiteral("   ") + reportNumber(item.number("BASTOCK"), 6, 0) +
                               QStringLiteral("   ") + reportNumber(item.number("ONORDER"), 8, 2) +
                               QStringLiteral("   ") + reportNumber(item.number("ONHAND"), 8, 2) +
                               QStringLiteral("   ") + excess.text(10);
                ++r.itemLines;
                departmentCost += ExactSum::product(excess.value(), 2, unitCost(item), 3);
            }
        }
        inventory.Skip();
        if (inventory.EOF_() || item.padded("DEPT") != department) {
            if (departmentCost > 0)
                r.lines << QStringLiteral("COST OF OVERSTOCK IN DEPT. ") + rtrim(department) +
                               QStringLiteral(": ") + departmentCost.text();
            total += departmentCost;
            departmentCost = ExactSum();
            if (!inventory.EOF_()) {
                while (!inventory.EOF_() && (inServiceList(item.text("DEPT"), serviceList()) ||
                                             inServiceList(item.text("ITEMTYPE"), serviceList())))
                    inventory.Skip();
                if (inventory.EOF_()) {
                    done = true;
                } else {
                    department = item.padded("DEPT");
                    r.lines << QStringLiteral(" ") << QStringLiteral("DEPT: ") + department
                            << dashes(105);
                }
            }
        }
        done = done || inventory.EOF_();
    }
    r.lines << dashes(105) << QStringLiteral("TOTAL COST OF OVERSTOCK INVENTORY: ") + total.text()
            << QStringLiteral(" ")
            << QStringLiteral("Items with normal onhand quantities may be listed as overstocked "
                              "if they have not had sales in the ")
            << QStringLiteral("last three weeks or have large amounts of stock on order.");
    return r;
}

StockReport understockReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    Item item(inventory);
    inventory.GoTop();
    r.title = QStringLiteral("UNDERSTOCK REPORT FOR LOCATION ") + settings.location + kCrLf +
              dashes(100) + kCrLf +
              QStringLiteral("CODE             PRODUCT                                   BASE    "
                             "    ONHAND         ROP    ONORDER") +
              kCrLf;
    for (; !inventory.EOF_(); inventory.Skip()) {
        if (!item.flag("PRTFLAG"))
            continue;
        const double onHand = item.number("ONHAND");
        const double base = item.number("BASTOCK");
        const double rop = item.number("ROP");
        const double roq = item.number("ROQ");
        if (!(onHand < 1 || (base > 0 && onHand <= base) || (roq + rop > 0 && onHand <= rop)))
            continue;
        r.lines << item.padded("PLU") + QLatin1Char(' ') + item.padded("PROD") + QLatin1Char(' ') +
                       item.padded("BSIZE") + QStringLiteral("  ") + reportNumber(base, 7, 0) +
                       QStringLiteral("      ") + reportNumber(onHand, 8, 2) +
                       QStringLiteral("     ") + reportNumber(rop, 7, 0) + QStringLiteral("   ") +
                       reportNumber(item.number("ONORDER"), 8, 2);
        ++r.itemLines;
    }
    return r;
}

// --- catalogue and price list -------------------------------------------------------

namespace
{

// Grouped: the work index by department and then name or code. Not grouped:
// the window's own order, from the top.
void groupedOrder(DBSERVER &inventory, const StockReportSettings &settings, bool grouped)
{
    if (grouped) {
        openWorkIndex(inventory, settings.workIndex,
                      orderedByName(settings) ? QStringLiteral("DEPT + PROD")
                                              : QStringLiteral("DEPT + PLU"));
    } else {
        const QString old = platform::findFile(settings.workIndex);
        if (!old.isEmpty())
            QFile::remove(old);
        inventory.GoTop();
    }
}

} // namespace

StockReport catalogReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    Item item(inventory);
    const bool grouped = MSG_YN(QStringLiteral("Do you want the catalog sorted by department?"),
                                QStringLiteral("OPTION"));
    groupedOrder(inventory, settings, grouped);
    QString department = item.padded("DEPT");
    r.title = QStringLiteral("CATALOG FOR LOCATION ") + settings.location;
    if (grouped)
        r.lines << QStringLiteral("DEPT: ") + department;
    r.lines << dashes(108);
    while (!inventory.EOF_()) {
        ++r.allItems;
        if (item.flag("PRTFLAG")) {
            r.lines << rtrim(item.text("PROD")) + QStringLiteral("   ") + item.padded("BSIZE") +
                           QChar(13);
            r.lines << QStringLiteral(" ");
            for (const QString &line : memoLines(item.text("NOTES"), 95))
                if (!line.trimmed().isEmpty())
                    r.lines << line;
            r.lines << QStringLiteral(" ");
            r.lines << QStringLiteral("Item No. ") + rtrim(item.text("PLU")) +
                           QStringLiteral("   Price: ") + reportAmount(item.number("UNITPRICE1"));
            r.lines << dashes(108) << QStringLiteral(" ");
            ++r.itemLines;
        }
        inventory.Skip();
        if (grouped && !inventory.EOF_() && item.padded("DEPT") != department) {
            department = item.padded("DEPT");
            r.lines << QStringLiteral(" ") << QStringLiteral("DEPT: ") + department << dashes(108);
        }
    }
    r.lines << dashes(108) << countLine(r.itemLines, r.allItems);
    return r;
}

StockReport priceListReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    Item item(inventory);
    const bool three = MSG_YN(QStringLiteral("Do you want to include all three price levels?"),
                              QStringLiteral("OPTION"));
    const bool grouped = MSG_YN(QStringLiteral("Do you want the list sorted by department?"),
                                QStringLiteral("OPTION"));
    groupedOrder(inventory, settings, grouped);
    QString department = item.padded("DEPT");
    r.title = joinTitle(
        {QStringLiteral("PRICE LIST FOR LOCATION ") + settings.location, dashes(100),
         three ? QStringLiteral("CODE              PRODUCT                                     "
                                "LEVEL 1       LEVEL 2       LEVEL 3")
               : QStringLiteral("CODE              PRODUCT                                       "
                                "PRICE"),
         dashes(105)});
    if (grouped)
        r.lines << QStringLiteral("DEPT: ") + department << QStringLiteral(" ");
    while (!inventory.EOF_()) {
        ++r.allItems;
        if (item.flag("PRTFLAG") && !item.text("PLU").trimmed().isEmpty()) {
            QString line = item.padded("PLU") + QStringLiteral("  ") + item.padded("PROD") +
                           QLatin1Char(' ') + item.padded("BSIZE") + QStringLiteral("    ") +
                           reportNumber(item.number("UNITPRICE1"), 10, 2);
            if (three)
                line += QStringLiteral("    ") + reportNumber(item.number("UNITPRICE2"), 10, 2) +
                        QStringLiteral("    ") + reportNumber(item.number("UNITPRICE3"), 10, 2);
            r.lines << line;
            ++r.itemLines;
        }
        inventory.Skip();
        if (grouped && !inventory.EOF_() && item.padded("DEPT") != department) {
            department = item.padded("DEPT");
            r.lines << QStringLiteral(" ") << QStringLiteral("DEPT: ") + department << dashes(105);
        }
    }
    r.lines << dashes(105) << countLine(r.itemLines, r.allItems);
    return r;
}

// --- item analysis -------------------------------------------------------------------

StockReport analysisReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    Item item(inventory);
    const bool grouped = MSG_YN(QStringLiteral("Do you want the report sorted by Department?"),
                                QStringLiteral("OPTION"));
    openWorkIndex(inventory, settings.workIndex,
                  !grouped                  ? QStringLiteral("descend(ytdgross)")
                  : orderedByName(settings) ? QStringLiteral("DEPT + PROD")
                                            : QStringLiteral("DEPT + PLU"));
    const QString upperList = serviceList();
    ExactSum grossTotal, costBase;
    for (; !inventory.EOF_(); inventory.Skip()) {
        ++r.allItems;
        if (!item.flag("PRTFLAG"))
            continue;
        const QString type = item.text("ITEMTYPE").toUpper();
        if (type.contains(QLatin1String("KIT")) ||
            inServiceList(item.text("DEPT").toUpper(), upperList) || inServiceList(type, upperList))
            continue;
        grossTotal += ExactSum::of(item.number("YTDGROSS"), 2);
        costBase += ExactSum::product(item.number("ONHAND"), 2, unitCost(item), 3);
    }

    inventory.SetFilter(QStringLiteral("PRTFLAG"));
    inventory.GoTop();
    QString department = item.padded("DEPT");
    r.title = joinTitle(
        {grouped ? QStringLiteral("ITEM ANALYSIS  SORTED BY DEPARTMENT FOR LOCATION ") +
                       settings.location
                 : QStringLiteral("ITEM ANALYSIS SORTED BY GROSS SALES FOR LOCATION ") +
                       settings.location,
         QStringLiteral("                                                            GROSS     "
                        "       AVG PT      UNIT      COST OF   % OF     % OF"),
         QStringLiteral("CODE             ITEM                                       SALES   "
                        "MARGIN   MARGIN      SALES     ONHAND    SALES    COST"),
         dashes(122)});
    if (grouped)
        r.lines << QStringLiteral("DEPT: ") + department;

    const QString listedTypes = serviceList() + QStringLiteral(",KIT,SHIPPING,GIFT CARD");
    ExactSum listedCost, departmentGross;
    double departmentCostShare = 0;
    while (!inventory.EOF_()) {
        if (!item.text("PLU").trimmed().isEmpty() &&
            !inServiceList(item.text("DEPT"), serviceList()) &&
            !inServiceList(item.text("ITEMTYPE"), listedTypes)) {
            const double cost = unitCost(item);
            const ExactSum stockCost = ExactSum::product(item.number("ONHAND"), 2, cost, 3);
            listedCost += stockCost;
            const ExactSum gross = ExactSum::of(item.number("YTDGROSS"), 2);
            const double salesShare = grossTotal.isZero() ? 0 : gross.ratio(grossTotal) * 100;
            double costShare = 0;
            if (!costBase.isZero()) {
                costShare = stockCost.ratio(costBase) * 100;
                departmentCostShare += costShare;
            }
            const double units = item.number("YTDTOTAL");
            const double price = item.number("UNITPRICE1");
            const double averageMargin =
                units != 0 ? (gross.value() - units * cost) / units : price - cost;
            double pointMargin = 0;
            if (units != 0) {
                const double averagePrice = gross.value() / units;
                if (averagePrice != 0)
                    pointMargin = (averagePrice - cost) / averagePrice;
            } else if (price != 0 && cost > 0) {
                pointMargin = (price - cost) / price;
            }
            r.lines << item.padded("PLU") + QLatin1Char(' ') + item.padded("PROD") +
                           QLatin1Char(' ') + item.padded("BSIZE") + QLatin1Char(' ') +
                           gross.text(10) + QLatin1Char(' ') + reportNumber(averageMargin, 8, 2) +
                           QStringLiteral("    ") + reportNumber(pointMargin, 5, 2) +
                           QLatin1Char(' ') + reportNumber(units, 10, 2) + QStringLiteral("  ") +
                           stockCost.text(10) + QStringLiteral("  ") +
                           reportNumber(salesShare, 6, 2) + QStringLiteral("  ") +
                           reportNumber(costShare, 6, 2);
            ++r.itemLines;
            departmentGross += gross;
        }
        inventory.Skip();
        if (grouped && (inventory.EOF_() || item.padded("DEPT") != department)) {
            const double departmentSalesShare =
                grossTotal.isZero() ? 0 : departmentGross.ratio(grossTotal) * 100;
            department = item.padded("DEPT");
            if (departmentGross.value() + departmentSalesShare + departmentCostShare > 0) {
                const QString blanks54(54, QLatin1Char(' '));
                const QString blanks43(43, QLatin1Char(' '));
                r.lines << blanks54 + dashes(11) + blanks43 + dashes(6) + QStringLiteral("  ") +
                               dashes(6)
                        << blanks54 + departmentGross.text(11) + blanks43 +
                               reportNumber(departmentSalesShare, 6, 2) + QStringLiteral("  ") +
                               reportNumber(departmentCostShare, 6, 2)
                        << QStringLiteral(" ");
            }
            if (!inventory.EOF_())
                r.lines << QStringLiteral("DEPT: ") + item.padded("DEPT");
            departmentGross = ExactSum();
            departmentCostShare = 0;
        }
        if (inventory.EOF_())
            r.lines << QStringLiteral(" ")
                    << QStringLiteral("YEAR-TO-DATE GROSS SALES : ") + grossTotal.text()
                    << QStringLiteral("COST OF ONHAND INVENTORY : ") + listedCost.text();
    }
    r.lines << countLine(r.itemLines, r.allItems);
    return r;
}

// --- purchasing lists ---------------------------------------------------------------

StockReport onOrderReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    Item item(inventory);
    inventory.SetFilter(QStringLiteral("ONORDER > 0"));
    openWorkIndex(inventory, settings.workIndex, QStringLiteral("SUPPLIER + PROD"));
    QString supplier = item.padded("SUPPLIER");
    r.title =
        joinTitle({QStringLiteral("ON-ORDER REPORT FOR LOCATION ") + settings.location, dashes(105),
                   QStringLiteral("CODE             PRODUCT                                 "
                                  "SUPPLIER                       ON ORDER  ORDER DATE"),
                   dashes(105)});
    while (!inventory.EOF_()) {
        r.lines << item.padded("PLU") + QLatin1Char(' ') + item.padded("PROD") + QLatin1Char(' ') +
                       item.padded("BSIZE") + QStringLiteral("   ") + item.padded("SUPPLIER") +
                       reportNumber(item.number("ONORDER"), 9, 2) + QStringLiteral("  ") +
                       reportDate(item.date("ORDATE"));
        ++r.itemLines;
        inventory.Skip();
        if (!inventory.EOF_() && item.padded("SUPPLIER") != supplier) {
            r.lines << dashes(105);
            supplier = item.padded("SUPPLIER");
        }
    }
    return r;
}

StockReport stockReceivedReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    Item item(inventory);
    WideReportForm = true;
    openWorkIndex(inventory, settings.workIndex,
                  orderedByName(settings) ? QStringLiteral("DEPT + PROD")
                                          : QStringLiteral("DEPT + PLU"));
    while (!inventory.EOF_() && item.number("RECVD") < 0.01)
        inventory.Skip();
    QString department = item.padded("DEPT");
    r.title = joinTitle({QStringLiteral("STOCK RECEIVED REPORT FOR LOCATION ") + settings.location,
                         dashes(105),
                         QStringLiteral("CODE              PRODUCT                                "
                                        "SUPPL.                   DATE RECVD    QTY RECVD"),
                         dashes(105)});
    r.lines << QStringLiteral("DEPT: ") + department << QStringLiteral(" ");
    while (!inventory.EOF_()) {
        const double received = item.number("RECVD");
        if (item.flag("PRTFLAG") && !item.text("PLU").trimmed().isEmpty() && received != 0) {
            r.lines << item.padded("PLU") + QStringLiteral("  ") + item.padded("PROD") +
                           QLatin1Char(' ') + item.padded("BSIZE") + QStringLiteral("  ") +
                           item.padded("SUPPLIER").left(24) + QLatin1Char(' ') +
                           reportDate(item.date("LASTSHIP")) + QStringLiteral("   ") +
                           reportNumber(received, 9, 2);
            ++r.itemLines;
        }
        inventory.Skip();
        while (!inventory.EOF_() && item.number("RECVD") == 0)
            inventory.Skip();
        if (!inventory.EOF_() && item.padded("DEPT") != department) {
            department = item.padded("DEPT");
            r.lines << QStringLiteral(" ") << QStringLiteral("DEPT: ") + department << dashes(105);
        }
    }
    return r;
}

StockReport customerOrdersReport(DBSERVER &inventory, const StockReportSettings &settings)
{
    StockReport r;
    Item item(inventory);
    inventory.SetFilter(QStringLiteral("BACKORD > 0"));
    openWorkIndex(inventory, settings.workIndex, QStringLiteral("SUPPLIER + PROD"));
    r.title = joinTitle({QStringLiteral("CUSTOMER BACK ORDERS FOR LOCATION ") + settings.location,
                         dashes(108),
                         QStringLiteral("CODE             PRODUCT                                 "
                                        "SUPPLIER                 ONORDER      QTY NEEDED"),
                         dashes(108)});
    QString supplier = item.padded("SUPPLIER");
    r.lines << QStringLiteral("DEPT: ") + item.padded("DEPT") << QStringLiteral(" ");
    while (!inventory.EOF_()) {
        r.lines << item.padded("PLU") + QLatin1Char(' ') + item.padded("PROD") + QLatin1Char(' ') +
                       item.padded("BSIZE") + QStringLiteral("   ") + item.padded("SUPPLIER") +
                       QStringLiteral("  ") + reportNumber(item.number("ONORDER"), 8, 2) +
                       QStringLiteral("     ") + reportNumber(item.number("BACKORD"), 8, 2);
        ++r.itemLines;
        inventory.Skip();
        if (!inventory.EOF_() && item.padded("SUPPLIER") != supplier) {
            r.lines << QStringLiteral(" ");
            supplier = item.padded("SUPPLIER");
            r.lines << QStringLiteral("DEPT: ") + item.padded("DEPT") << dashes(108);
        }
    }
    return r;
}

// --- the run -------------------------------------------------------------------------

void restoreInventoryServer(DBSERVER &inventory, quint32 recno)
{
    inventory.ClearFilter();
    inventory.ClearIndex();
    const QString file = ActiveInventoryFile;
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    inventory.SetIndex(file.left(dot + 1) + QStringLiteral("CDX"));
    inventory.SetOrder(InventorySortOrder);
    inventory.GoTo(recno);
}

void MISCREPORTS(QWidget *owner, DBSERVER &inventory, const QString &keyword)
{
    if (!keyword.contains(QLatin1String("order")) &&
        !MSG_YN(QStringLiteral("Only flagged items are included on this report. You can use the "
                               "Set Flags command to flag some or all of the items in your "
                               "inventory. Do you want to proceed?"),
                QStringLiteral("REMINDER")))
        return;
    BusyPointer busy;
    ReportMonth = 0;
    ReportWorkTable::erase();
    auto table = std::make_unique<ReportWorkTable>();
    table->open(owner);
    const quint32 saved = inventory.RecNo();
    inventory.SuspendNotification();
    inventory.GoTop();
    STATBAR(QStringLiteral("Getting ") + keyword + QStringLiteral("..."));

    const StockReportSettings settings = currentStockReportSettings();
    using Builder = StockReport (*)(DBSERVER &, const StockReportSettings &);
    const struct Branch {
        bool applies;
        Builder build;
    } branches[] = {
        {keyword == QLatin1String("overstock report"), overstockReport},
        {keyword == QLatin1String("understock report"), understockReport},
        {keyword.contains(QLatin1String("catalog")), catalogReport},
        {keyword.contains(QLatin1String("price")), priceListReport},
        {keyword.contains(QLatin1String("analysis")), analysisReport},
        {keyword.contains(QLatin1String("on order")), onOrderReport},
        {keyword.contains(QLatin1String("stock received")), stockReceivedReport},
        {keyword.contains(QLatin1String("customer")), customerOrdersReport},
    };
    QString title;
    int itemLines = 0;
    for (const Branch &branch : branches) {
        if (!branch.applies)
            continue;
        const StockReport report = branch.build(inventory, settings);
        title = report.title;
        itemLines += report.itemLines;
        // A line that cannot be appended is lost; the report goes on.
        for (const QString &line : report.lines)
            table->addLine(line);
    }
    table->close();

    inventory.ResetNotification();
    restoreInventoryServer(inventory, saved);
    for (const char *name : {"invrep4.cdx", "invrep3.cdx"}) {
        const QString file = platform::findFile(SettingsFolder + QLatin1String(name));
        if (!file.isEmpty())
            QFile::remove(file);
    }
    busy.done();
    if (itemLines > 0) {
        PREPORTS(owner, title);
    } else {
        MSG(keyword.contains(QLatin1String("order"))
                ? QStringLiteral("No ") + keyword + QStringLiteral(" items found.")
                : QStringLiteral("No items found that meet the criteria for this report."),
            QStringLiteral("EMPTY REPORT"));
    }
    WideReportForm = false;
    table.reset();
    ReportWorkTable::erase();
}
