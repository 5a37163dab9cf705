#include "tables/xreport.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tables/dbserver.h"
#include "tables/saleline.h"
#include "xbase/workarea.h"

namespace
{

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString dashes(int n)
{
    return QString(n, QLatin1Char('-'));
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString departmentLine(const QString &dept)
{
    return isBlank(dept)
               ? QStringLiteral("DEPARTMENT: BLANK")
               : QStringLiteral("DEPARTMENT: ") + dept.leftJustified(13, QLatin1Char(' '));
}

} // namespace

XReportData collectXReport(DBSERVER &log, const QDate &from, const QDate &to)
{
    XReportData data;
    const int pDate = log.FieldPos(QStringLiteral("SALEDATE"));
    const int pProd = log.FieldPos(QStringLiteral("PROD"));
    const int pStatus = log.FieldPos(QStringLiteral("SALESTATUS"));
    const int pQty = log.FieldPos(QStringLiteral("QTY"));
    const int pDept = log.FieldPos(QStringLiteral("DEPT"));
    const int pPlu = log.FieldPos(QStringLiteral("PLU"));
    const int pTotal = log.FieldPos(QStringLiteral("TOTAL"));
    const int pCogs = log.FieldPos(QStringLiteral("COGS"));
    const int pDiscount = log.FieldPos(QStringLiteral("DISCOUNT"));
    if (!pDate || !pProd || !pStatus || !pQty)
        return data;
    const bool run = log.workarea().beginReadRun().ok();
    for (log.GoTop(); !log.EOF_(); log.Skip()) {
        const QDate date = log.FieldGet(pDate).toDate();
        if (!date.isValid() || date < from || date > to)
            continue;
        const QString prod = log.FieldGet(pProd).toString();
        if (isBlank(prod))
            continue;
        const QString status = log.FieldGet(pStatus).toString();
        const double qty = log.FieldGet(pQty).toDouble();
        const bool isReturn = status.contains(QLatin1String("RETURN"));
        if (status.contains(QLatin1String("VOID")))
            data.voided += qint64(std::llround(std::fabs(qty)));
        if (isReturn)
            data.returned += qint64(std::llround(std::fabs(qty)));
        if (status.contains(QLatin1String("VOID")) || status.contains(QLatin1String("PAYMENT")))
            continue;
        XReportRow row;
        row.dept = pDept ? log.FieldGet(pDept).toString().left(13) : QString();
        row.plu = pPlu ? log.FieldGet(pPlu).toString().left(16) : QString();
        row.prod = prod.left(30);
        row.qty = isReturn ? -qty : qty;
        row.total = pTotal ? log.FieldGet(pTotal).toDouble() : 0;
        row.cogs = pCogs ? log.FieldGet(pCogs).toDouble() : 0;
        row.discount = pDiscount ? log.FieldGet(pDiscount).toDouble() : 0;
        data.rows.append(row);
    }
    if (run)
        log.workarea().endReadRun();
    return data;
}

QStringList xReportLines(const XReportData &data, bool narrow, const XReportHeading &heading)
{
    // The order of the work table's "dept+plu" index: keys as stored,
    // padded to their widths, compared case-sensitively.
    struct Keyed {
        QString key;
        const XReportRow *row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(data.rows.size()));
    for (const XReportRow &row : data.rows)
        keyed.push_back({row.dept.leftJustified(13, QLatin1Char(' '), true) +
                             row.plu.leftJustified(16, QLatin1Char(' '), true),
                         &row});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return QString::compare(a.key, b.key, Qt::CaseSensitive) < 0;
    });
    QList<const XReportRow *> order;
    order.reserve(data.rows.size());
    for (const Keyed &k : keyed)
        order.append(k.row);

    QStringList lines;
    lines << QStringLiteral("DAILY SALES REPORT")
          << QStringLiteral("STATION ") + heading.location + QLatin1Char('-') + heading.station +
                 QLatin1Char(' ') + heading.dateText + QLatin1Char(' ') + heading.timeText
          << QStringLiteral("SALES FROM: ") + heading.fromText + QStringLiteral(" TO: ") +
                 heading.toText;

    double grandQty = 0, grandGross = 0, grandCost = 0, discount = 0;
    for (const XReportRow *row : order)
        discount += row->discount;

    const auto padded = [](const QString &text, int width) {
        return text.leftJustified(width, QLatin1Char(' '), true);
    };
    qsizetype i = 0;
    const qsizetype n = order.size();
    while (i < n) {
        // Rows with no department, code or description open no department.
        while (i < n && isBlank(order[i]->dept) && isBlank(order[i]->plu) &&
               isBlank(order[i]->prod))
            ++i;
        if (i >= n)
            break;
        const QString dept = padded(order[i]->dept, 13);
        if (narrow)
            lines << dashes(39) << departmentLine(order[i]->dept) << dashes(39)
                  << QStringLiteral("ITEM                      QTY     GROSS") << dashes(39);
        else
            lines << dashes(79) << departmentLine(order[i]->dept) << dashes(79)
                  << QStringLiteral("CODE             ITEM                                  QTY"
                                    "     GROSS      COGS")
                  << dashes(79);
        double deptQty = 0, deptGross = 0, deptCost = 0;
        while (i < n && padded(order[i]->dept, 13) == dept) {
            const XReportRow *first = order[i];
            const QString plu = padded(first->plu, 16);
            double qty = 0, gross = 0, cost = 0;
            // An item run ends only at a change of code: the same code
            // that begins the next department stays with this one.
            while (i < n && padded(order[i]->plu, 16) == plu) {
                qty += order[i]->qty;
                gross += order[i]->total;
                cost += order[i]->cogs;
                ++i;
            }
            if (narrow)
                lines << padded(first->prod, 20) + fixedNumber(qty, 9) + fixedNumber(gross, 10);
            else
                lines << plu + QLatin1Char(' ') + padded(first->prod, 30) + QLatin1Char(' ') +
                             fixedNumber(qty, 10) + fixedNumber(gross, 10) + fixedNumber(cost, 10);
            deptQty += qty;
            deptGross += gross;
            deptCost += cost;
            grandQty += qty;
            grandGross += gross;
            grandCost += cost;
        }
        if (narrow)
            lines << blanks(20) + QStringLiteral("--------- ---------")
                  << blanks(20) + fixedNumber(deptQty, 9) + fixedNumber(deptGross, 10);
        else
            lines << blanks(48) + QStringLiteral(" --------- --------- ---------")
                  << blanks(48) + fixedNumber(deptQty, 10) + fixedNumber(deptGross, 10) +
                         fixedNumber(deptCost, 10);
    }
    if (narrow)
        lines << blanks(20) + QStringLiteral("--------- ---------")
              << QStringLiteral("GRAND TOTAL:") + blanks(8) + fixedNumber(grandQty, 9) +
                     fixedNumber(grandGross, 10)
              << QStringLiteral("MINUS COGS:") + blanks(16) + fixedNumber(-grandCost, 12)
              << blanks(30) + dashes(9) << blanks(30) + fixedNumber(grandGross - grandCost, 9);
    else
        lines << blanks(48) + QStringLiteral(" --------- --------- ---------")
              << QStringLiteral("GRAND TOTALS:") + blanks(35) + fixedNumber(grandQty, 10) +
                     fixedNumber(grandGross, 10) + fixedNumber(grandCost, 10);
    lines << QStringLiteral("TOTAL DISCOUNTS: ") + moneyText(discount)
          << QStringLiteral("VOIDED ITEMS: ") + QString::number(data.voided)
          << QStringLiteral("RETURNED ITEMS: ") + QString::number(data.returned);
    return lines;
}
