/*
 * Builds a daily sales report in two steps that share only plain data. collectXReport goes once
 * through the log table and folds its lines into one row per department and stock code, counting
 * voids and returns beside them. xReportLines then sorts those rows and writes the heading, the
 * departments with their subtotals, and the totals, in a narrow or a wide layout. It reads no
 * table and pads or cuts the texts itself, so it also takes rows that did not come from the log.
 */
#include "tables/xreport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/dbserver.h"
#include "tables/saleline.h"
#include "xbase/codepage.h"
#include "xbase/numtext.h"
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
    // A blank department is named in words. Here leftJustified only pads and does not cut, but the
    // rows collected from the log hold 13 characters at most.
    return isBlank(dept)
               ? QStringLiteral("DEPARTMENT: BLANK")
               : QStringLiteral("DEPARTMENT: ") + dept.leftJustified(13, QLatin1Char(' '));
}

bool isBlankBytes(std::string_view bytes)
{
    // The length 2 is given because the set holds a NUL, at which a plain literal would end.
    // Spaces and NULs both count as blank, and so does an empty view.
    return bytes.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
}

// A stored text cut or blank-padded to its width, as a key.
std::string padded(std::string_view bytes, std::size_t width)
{
    // Fixed widths keep joined keys apart: without the padding, department "AB" with code "C" and
    // department "A" with code "BC" would both give "ABC".
    std::string out(bytes.substr(0, width));
    out.resize(width, ' ');
    return out;
}

QString text(std::string_view bytes)
{
    return QString::fromStdString(xbase::cp1252ToUtf8(bytes));
}

} // namespace

XReportData collectXReport(DBSERVER &log, const QDate &from, const QDate &to)
{
    XReportData data;
    const xbase::Table &table = log.workarea().table();
    const int pDate = table.fieldIndex("SALEDATE");
    const int pProd = table.fieldIndex("PROD");
    const int pStatus = table.fieldIndex("SALESTATUS");
    const int pQty = table.fieldIndex("QTY");
    const int pDept = table.fieldIndex("DEPT");
    const int pPlu = table.fieldIndex("PLU");
    const int pTotal = table.fieldIndex("TOTAL");
    const int pCogs = table.fieldIndex("COGS");
    const int pDiscount = table.fieldIndex("DISCOUNT");
    // Without one of these four fields the result stays empty. The other fields may be missing:
    // they then read as blank text or 0.
    if (pDate < 0 || pProd < 0 || pStatus < 0 || pQty < 0)
        return data;
    // Stored dates are "yyyyMMdd": the range compares as text.
    const std::string first = from.toString(QStringLiteral("yyyyMMdd")).toStdString();
    // Text order is then date order: "20240131" comes before "20240201". An invalid `from` gives
    // an empty text and so no lower bound; an invalid `to` lets no line through.
    const std::string last = to.toString(QStringLiteral("yyyyMMdd")).toStdString();
    const auto raw = [&](int field) {
        return field < 0 ? std::string_view() : table.rawField(field);
    };
    const auto number = [&](int field) { return field < 0 ? 0.0 : xbase::fieldNumber(raw(field)); };
    // Lines of one department (its first 13 characters) and stock code are
    // summed as they come: the report lists them as one item anyway, under
    // the description of the first of them.
    std::unordered_map<std::string, qsizetype> items;
    std::string key;
    const bool run = log.workarea().beginReadRun().ok();
    for (log.GoTop(); !log.EOF_(); log.Skip()) {
        const std::string_view date = raw(pDate);
        if (date.size() != 8 || date < first || date > last)
            continue;
        const std::string_view prod = raw(pProd);
        if (isBlankBytes(prod))
            continue;
        const std::string_view status = raw(pStatus);
        const double qty = number(pQty);
        // Void and return are tested apart, so a status holding both words adds to both counts.
        // The counts come before the skip below, as voided lines and returned payments are counted
        // though they are not listed.
        const bool isVoid = status.find("VOID") != std::string_view::npos;
        const bool isReturn = status.find("RETURN") != std::string_view::npos;
        if (isVoid)
            data.voided += qint64(std::llround(std::fabs(qty)));
        // Each line is rounded before it is added, with halves going away from zero: two returned
        // lines of 0.5 add 2, not 1, and a quantity of -3 adds 3.
        if (isReturn)
            data.returned += qint64(std::llround(std::fabs(qty)));
        if (isVoid || status.find("PAYMENT") != std::string_view::npos)
            continue;
        // The key is 13 + 16 = 29 bytes of the stored text, so codes that differ only in trailing
        // blanks are the same item.
        key.assign(padded(raw(pDept), 13));
        key.append(padded(raw(pPlu), 16));
        // The map holds positions, not pointers, because an append may move the rows. The position
        // is the size before the append below, which is where the new row goes.
        auto [at, isNew] = items.try_emplace(key, data.rows.size());
        if (isNew) {
            XReportRow row;
            row.dept = text(raw(pDept)).left(13);
            row.plu = text(raw(pPlu)).left(16);
            row.prod = text(prod).left(30);
            data.rows.append(row);
        }
        XReportRow &row = data.rows[at->second];
        row.qty += isReturn ? -qty : qty;
        row.total += number(pTotal);
        row.cogs += number(pCogs);
        row.discount += number(pDiscount);
    }
    if (run)
        log.workarea().endReadRun();
    return data;
}

QStringList xReportLines(const XReportData &data, bool narrow, const XReportHeading &heading)
{
    // The order of the work table's "dept+plu" index: keys as stored (the
    // table's code page), padded to their widths, compared byte by byte, so
    // case-sensitively.
    struct Keyed {
        std::string key;
        const XReportRow *row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(data.rows.size()));
    for (const XReportRow &row : data.rows)
        keyed.push_back({xbase::utf8ToCp1252((row.dept.leftJustified(13, QLatin1Char(' '), true) +
                                              row.plu.leftJustified(16, QLatin1Char(' '), true))
                                                 .toStdString()),
                         &row});
    // Stable, so rows with equal keys keep the order of data.rows, and the first of them gives an
    // item its description.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return std::lexicographical_compare(
            a.key.begin(), a.key.end(), b.key.begin(), b.key.end(), [](char x, char y) {
                // A plain char may be signed, and letters above 127 would then sort before the
                // blank instead of after Z.
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
            });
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
            // Narrow columns are 20 + 9 + 10 = 39 characters, wide ones 16 + 1 + 30 + 1 + 3 * 10 =
            // 78. The blanks(20) and blanks(48) below put the subtotals under the number columns.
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
    // With no rows the totals are still written, as zeros. Labels are filled up to the same
    // column: "GRAND TOTAL:" is 12 characters and 8 blanks make 20. The narrow layout has no cost
    // column, so the cost is taken off the gross here: 100 less 60 leaves 40.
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
