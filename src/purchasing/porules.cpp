/*
 * Works out purchase-order quantities from numbers the caller supplies, and takes apart and
 * rebuilds comma-and-bar memos. The quantity rules compare stock with base stock and sales and
 * share no state, so they can be called in any order. The matrix functions share one reading of a
 * memo: the first bar-separated part holds the headings, the others a variant each, with three
 * values and a quantity. The file-local helpers split, pad and compare these parts for merging and
 * for the matrix rows.
 */
#include "purchasing/porules.h"

#include "common/dates.h"
#include "common/text.h"

#include <cmath>

double roundWhole(double value)
{
    return value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
}

QString stampDateText(const QDate &date)
{
    return monthName(date.month()).left(3) + QLatin1Char(' ') + QString::number(date.day());
}

int averageEndWeek(const QDate &today)
{
    const QDate first = BOW(QDate(today.year(), 1, 1));
    const QDate last = BOW(today.addDays(-7));
    const int weeks = int(INWEEKS(first, last));
    // In the first days of a year `last` lies before `first`; the lower bound still gives
    // weeklyAverage a week to read.
    return std::clamp(weeks, 1, 53);
}

// The divisor stays 3 even when fewer weeks are read: with endWeek 1 and 9 in week 1 the result is
// 3. Weeks holding 5, 6 and 9 give 20 / 3, rounded to 7.
double weeklyAverage(const QString &weekly, int endWeek)
{
    const QStringList weeks = FT_PARSE(weekly, QStringLiteral(","));
    double sum = 0;
    for (int week = std::max(1, endWeek - 2); week <= endWeek; ++week)
        if (week <= weeks.size())
            sum += weeks[week - 1].toDouble();
    return roundWhole(sum / 3);
}

// The tests run in order and the first that fits decides. With b = 5 and a = 3, 2 on hand gives |2
// - 5 - 3| = 6, and 5 on hand gives 2 * 3 = 6.
double weekRuleQuantity(double oh, double b, double a)
{
    if (oh > b && oh < a)
        return b + a;
    if (oh == b && oh > a)
        return 2 * a;
    if (oh < b && oh > a)
        return std::abs(oh - a - b);
    if (oh < b && oh <= a)
        return std::abs(oh - b - a);
    if (oh == b && oh < a)
        return a + b;
    if (oh == b && oh == a)
        return b + a;
    if (oh > b && oh > a && oh - a - b >= 0)
        return 0;
    // Reached with stock above b that either equals a or exceeds it without covering b + a. With b
    // = 5 and a = 3, 7 on hand orders 1, while 9 on hand has already returned 0.
    return std::abs(oh - b - a);
}

// Where last year's sales are counted twice, the level aimed at is b + 2 * l; the branches
// returning b + l do not subtract the stock. With b = 8 and l = 3, a stock of 6 gives |6 - 6 - 8|
// = 8.
double monthRuleQuantity(double s, double b, double l)
{
    if (s > b && s <= l)
        return b + l;
    if (s == b && s > l)
        return std::abs(s - b - 2 * l);
    if (s < b && s > l)
        return std::abs(s - 2 * l - b);
    if (s < b && s <= l)
        return b + l;
    if (s == b && s < l)
        return std::abs(s - b - 2 * l);
    if (s == b && s == l)
        return b + l;
    if (s > b && s > l && s - 2 * l - b >= 0)
        return 0;
    // What is left here is stock above both b and l but short of b + 2 * l: with b = 5 and l = 6,
    // a stock of 10 orders 7.
    return std::abs(s - 2 * l - b);
}

double lastYearMonth(const QString &lastYear, int month)
{
    if (lastYear.trimmed().isEmpty() || month < 1)
        return 0;
    const QStringList months = FT_PARSE(lastYear, QStringLiteral(","));
    // Months count from 1 and the list from 0; a month beyond the end of the list reads as 0.
    return month <= months.size() ? NUMERIC(months[month - 1]) : 0;
}

double reorderRuleQuantity(double onHand, double rop, double roq, double baseStock, double onOrder)
{
    // Stock exactly at the reorder point goes on to be ordered.
    if (onHand > rop)
        return 0;
    // With no reorder quantity the base stock is the target: 3 on hand, base stock 12 and 4 on
    // order give 5. With a reorder quantity of 10 and 4 on order the result is 6.
    const double quantity =
        (roq == 0 && onHand < baseStock) ? baseStock - onHand - onOrder : roq - onOrder;
    // Units on order can exceed the need, as with 12 on order against a quantity of 10; the -2
    // becomes 0, so no line is made.
    return std::max(quantity, 0.0);
}

QString zeroWeeklyText()
{
    // The last entry goes without a comma, so the text splits into exactly 53 values.
    return QStringLiteral("0.00,").repeated(52) + QStringLiteral("0.00");
}

SupplierChoice chooseSupplier(const QString &supplierList, bool lowestCost, bool wholeEntriesOnly)
{
    SupplierChoice choice;
    QList<QStringList> entries;
    for (const QString &part : FT_PARSE(supplierList, QStringLiteral("|"))) {
        if (part.isEmpty())
            continue;
        const QStringList values = FT_PARSE(part, QStringLiteral(","));
        if (wholeEntriesOnly && values.size() != 4)
            continue;
        entries.append(values);
    }
    if (entries.isEmpty())
        return choice;
    auto read = [wholeEntriesOnly](const QStringList &values) {
        SupplierChoice c;
        c.found = true;
        c.name = values.value(0);
        c.reorderNumber = values.value(1);
        c.cost = NUMERIC(values.value(2));
        // The minimum is the number the entry starts with ("6 per case").
        const double minimum = VAL(values.value(3));
        // A minimum of 6.5 becomes 7 for whole entries and 6 otherwise.
        c.minimum = wholeEntriesOnly ? std::ceil(minimum) : std::trunc(minimum);
        return c;
    };
    choice = read(entries.first());
    if (lowestCost)
        for (const QStringList &values : std::as_const(entries)) {
            const SupplierChoice c = read(values);
            // The strict comparison keeps the earlier entry on a tie: costs 4.00, 3.50 and 3.50
            // choose the second.
            if (c.cost < choice.cost)
                choice = c;
        }
    return choice;
}

QString zeroMatrixQuantities(const QString &memo)
{
    // Three commas per part: the headings, then each variant's three values
    // before its quantity.
    const qsizetype parts = memo.count(QLatin1Char(',')) / 3;
    // The count relies on the headings ending in a comma of their own, as writeMatrixRows writes
    // them. "Size,Color,Fit,|S,Red,A,3|M,Red,B,5" has nine commas, hence three parts, two of them
    // variants.
    if (parts < 2)
        return {};
    // The last variant's quantity is all that follows the last comma (a bar
    // that closed the memo goes with it).
    QString zeroed = memo.left(memo.lastIndexOf(QLatin1Char(',')) + 1) + QLatin1Char('0');
    // Each earlier variant's quantity runs from its third comma (the memo's
    // comma 3k + 3 for variant k) to the next bar; the last first, so that
    // the commas before it keep their places.
    for (qsizetype k = parts - 2; k >= 1; --k) {
        const int comma = FT_FINDITH(QStringLiteral(","), zeroed, int(3 * k + 3));
        const qsizetype bar = zeroed.indexOf(QLatin1Char('|'), comma);
        if (comma > 0 && bar >= 0)
            zeroed.replace(comma, bar - comma, QStringLiteral("0"));
    }
    return zeroed;
}

namespace
{

QStringList memoParts(const QString &memo)
{
    QString text = memo;
    // A closing bar would otherwise split off an empty part that reads as a blank variant.
    if (text.endsWith(QLatin1Char('|')))
        text.chop(1);
    if (text.trimmed().isEmpty())
        return {};
    return FT_PARSE(text, QStringLiteral("|"));
}

// Padding and cutting to exactly four texts lets the callers index 0 to 3 without checking:
// "S,Red" becomes S, Red and two empty texts.
QStringList variantOf(const QString &part)
{
    QStringList values = FT_PARSE(part, QStringLiteral(","));
    while (values.size() < 4)
        values.append(QString());
    return values.mid(0, 4);
}

bool sameVariant(const QStringList &a, const QStringList &b)
{
    for (int i = 0; i < 3; ++i)
        if (a[i].trimmed().toUpper() != b[i].trimmed().toUpper())
            return false;
    return true;
}

QString quantityText(double quantity)
{
    return QString::number(quantity, 'f', 2);
}

} // namespace

QString mergeMatrix(const QString &lineMemo, const QString &itemMemo,
                    const std::function<bool(const QStringList &variant)> &addNew)
{
    const QStringList lineParts = memoParts(lineMemo);
    const QStringList itemParts = memoParts(itemMemo);
    // A line memo with no variants must leave the item's matrix as it is, even its headings.
    if (lineParts.size() < 2)
        return itemMemo;
    QList<QStringList> itemVariants;
    for (int i = 1; i < itemParts.size(); ++i)
        itemVariants.append(variantOf(itemParts[i]));
    // Marks item variants already used up, so each takes in at most one line variant. If the line
    // lists a variant twice and the item once, the second goes to `addNew`.
    QList<bool> merged(itemVariants.size(), false);

    QStringList out{lineParts.first()};
    for (int i = 1; i < lineParts.size(); ++i) {
        const QStringList variant = variantOf(lineParts[i]);
        int match = -1;
        for (int k = 0; k < itemVariants.size() && match < 0; ++k)
            if (!merged[k] && sameVariant(itemVariants[k], variant))
                match = k;
        if (match < 0) {
            // A variant that is refused is left out of the result together with its quantity.
            if (addNew(variant))
                out.append(variant.join(QLatin1Char(',')));
            continue;
        }
        merged[match] = true;
        QStringList kept = itemVariants[match];
        // An item quantity of 3 and a line quantity of 2 are stored as "5.00".
        kept[3] = quantityText(NUMERIC(kept[3]) + NUMERIC(variant[3]));
        out.append(kept.join(QLatin1Char(',')));
    }
    for (int k = 0; k < itemVariants.size(); ++k)
        if (!merged[k])
            out.append(itemVariants[k].join(QLatin1Char(',')));
    return out.join(QLatin1Char('|'));
}

OrderMatrixRows readMatrixRows(const QString &memo)
{
    OrderMatrixRows rows;
    const QStringList parts = memoParts(memo);
    const QStringList headings =
        parts.isEmpty() ? QStringList() : FT_PARSE(parts.first(), QStringLiteral(","));
    for (int i = 0; i < 3; ++i) {
        const QString h = headings.value(i).trimmed();
        rows.headings.append(h.isEmpty() ? QStringLiteral("-") : h);
    }
    for (int i = 1; i < parts.size(); ++i)
        rows.variants.append(variantOf(parts[i]));
    return rows;
}

QString writeMatrixRows(const QStringList &headings, const QList<QStringList> &variants,
                        double *total)
{
    QString text;
    for (int i = 0; i < 3; ++i) {
        const QString h = headings.value(i).trimmed();
        text += (h.isEmpty() ? QStringLiteral("-") : h) + QLatin1Char(',');
    }
    text += QLatin1Char('|');
    double sum = 0;
    for (const QStringList &v : variants) {
        // The number is read once for both the sum and the text, so the total and the memo come
        // from the same value.
        const double quantity = NUMERIC(v.value(3));
        sum += quantity;
        text += v.value(0).trimmed() + QLatin1Char(',') + v.value(1).trimmed() + QLatin1Char(',') +
                v.value(2).trimmed() + QLatin1Char(',') + quantityText(quantity) + QLatin1Char('|');
    }
    if (text.endsWith(QLatin1Char('|')))
        text.chop(1);
    if (total)
        *total = sum;
    return text;
}
