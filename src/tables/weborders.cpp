/*
 * Reads the item list of a web order and turns it into fixed-width sale rows. webOrderItems cuts
 * the list into items, webOrderRows takes five values from each with ORDERS_PARSE and joins them
 * in columns, and webShippingRow builds a row of the same shape. Failures travel as the text of
 * ordersParseError, which the callers recognise by comparing.
 */
#include "tables/weborders.h"

#include "common/text.h"
#include "tables/saleline.h"

// Serves both as message and as marker: webOrderRows compares values with this exact text, so its
// wording must come from this one place.
QString ordersParseError(const QString &tag)
{
    const QString upper = tag.toUpper();
    return QStringLiteral("Sorry - invalid XML response for <") + upper +
           QStringLiteral(">. No </") + upper + QStringLiteral("> was found.");
}

QString ORDERS_PARSE(const QString &xml, const QString &tag)
{
    const QString text = xml.toUpper();
    const QString upper = tag.toUpper();
    const QString opening = upper + QLatin1Char('>');
    const qsizetype open = text.indexOf(opening);
    if (open < 0)
        return QString();
    const qsizetype close = text.indexOf(QStringLiteral("</") + upper + QLatin1Char('>'));
    if (close < 0)
        return ordersParseError(tag);
    // In "<SKU>AB1</SKU>" the opening is found at 1, so the value starts at 5 and ends at 8. With
    // only "AB</SKU>", the opening matches inside the closing tag, the start lies beyond the
    // close, and the result is empty.
    const qsizetype start = open + opening.size();
    if (close < start)
        return QString();
    return text.mid(start, close - start);
}

namespace
{

QString padOrCut(const QString &text, int width)
{
    return text.left(width).leftJustified(width);
}

QString amount(double value, int width)
{
    return QString::number(value, 'f', 2).rightJustified(width);
}

bool fitsColumns(double value, int width)
{
    // A text from fixedNumber that begins with "*" counts as a number too wide for its columns.
    return !fixedNumber(value, width).startsWith(QLatin1Char('*'));
}

} // namespace

QStringList webOrderItems(const QString &xmlList)
{
    // Read in capitals throughout, as the tag reader reads it: a letter that
    // grows in capitals (ß is SS) then moves no cut. The tags found are kept
    // until the walk passes them, so the list is read once however many
    // items it holds.
    const QString all = xmlList.toUpper();
    const QLatin1String opening("ITEM>");
    const QLatin1String closing("</ITEM>");
    QStringList items;
    // -2 lies before every position, so the first pass searches for both tags; -1 is kept, as a
    // tag not found from here cannot turn up further on.
    qsizetype open = -2; // where the next tag lies; -1: there is none
    qsizetype close = -2;
    QStringView rest = QStringView(all).trimmed();
    while (rest.size() > 10) {
        // The position comes from the distance between two pointers, so rest must remain a view
        // into all, which must not change during the walk.
        const qsizetype from = rest.data() - all.data();
        if (open != -1 && open < from)
            open = all.indexOf(opening, from);
        if (close != -1 && close < from)
            close = all.indexOf(closing, from);
        if (open >= 0 && close < 0)
            items << ordersParseError(QStringLiteral("item"));
        else if (open >= 0 && close >= open + opening.size())
            items << all.mid(open + opening.size(), close - open - opening.size());
        else
            items << QString();
        // In "<ITEM>A</ITEM><ITEM>B</ITEM>" the first close is at 7, so the walk goes on at 14.
        // Either way rest gets shorter, so the loop ends.
        rest = (close >= 0 ? QStringView(all).mid(close + closing.size()) : rest.mid(6)).trimmed();
    }
    return items;
}

WebOrderRows webOrderRows(const QString &xmlList, const QString &lineCode)
{
    WebOrderRows result;
    for (const QString &item : webOrderItems(xmlList)) {
        if (item == ordersParseError(QStringLiteral("item"))) {
            result.problem = QStringLiteral("an item without its closing </ITEM>");
            result.rows.clear();
            return result;
        }
        if (item.isEmpty())
            continue;
        QString values[5];
        const char *const tags[5] = {"sku", "name", "size", "quantity", "price"};
        for (int i = 0; i < 5; ++i) {
            const QString tag = QString::fromLatin1(tags[i]);
            // A tag that is absent gives an empty value and is no problem in itself; only an
            // unclosed one stops the order.
            values[i] = ORDERS_PARSE(item, tag).trimmed();
            if (values[i] == ordersParseError(tag)) {
                result.problem = QStringLiteral("an item whose <") + tag.toUpper() +
                                 QStringLiteral("> is not closed");
                result.rows.clear();
                return result;
            }
        }
        const double quantity = VAL(values[3]);
        const double price = VAL(values[4]);
        const double total = ROUND(price * quantity, 2);
        // Each number must fit its own columns of the row (quantity and
        // price eight, total nine), where the save and the receipt read it.
        if (!fitsColumns(quantity, 8) || !fitsColumns(total, 9)) {
            result.problem = QStringLiteral("an item whose amount is too large for a sale line");
            result.rows.clear();
            return result;
        }
        // The price keeps its own wording while it fits: "12.500000" has nine characters and
        // becomes "12.50". The second test catches a price still too long after that.
        QString priceText = values[4];
        if (priceText.size() > 8)
            priceText = QString::number(price, 'f', 2);
        if (priceText.size() > 8) {
            result.problem = QStringLiteral("an item whose price is too large for a sale line");
            result.rows.clear();
            return result;
        }
        // The widths add up to 17 + 30 + 1 + 6 + 1 + 8 + 9 + 2 + 1 + 9 = 84 columns. Changing one
        // moves all that follow, and webShippingRow must match.
        const QString row = padOrCut(values[0], 17) + padOrCut(values[1], 30) + QLatin1Char(' ') +
                            padOrCut(values[2], 6) + QLatin1Char(' ') + amount(quantity, 8) +
                            priceText.rightJustified(9) + lineCode.left(2).leftJustified(2) +
                            QLatin1Char(' ') + amount(total, 9);
        result.rows << row;
    }
    return result;
}

bool webShippingFits(double shipPrice)
{
    // Eight columns, although the row gives the price nine, so at least one blank stays in front
    // of it.
    return fitsColumns(shipPrice, 8);
}

QString webShippingRow(double shipPrice)
{
    // The code and its blanks fill 17 columns, and the quantity ends at column 63, the price at 72
    // and the total at 84, as in the item rows.
    return QStringLiteral("SHP") + QString(14, QLatin1Char(' ')) +
           QStringLiteral("SHIPPING ONLINE ORDER") + QString(15, QLatin1Char(' ')) +
           QStringLiteral("      1.00") + amount(shipPrice, 9) + QStringLiteral("   ") +
           amount(shipPrice, 9);
}
