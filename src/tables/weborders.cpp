#include "tables/weborders.h"

#include "common/text.h"
#include "tables/saleline.h"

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
    return !fixedNumber(value, width).startsWith(QLatin1Char('*'));
}

} // namespace

WebOrderRows webOrderRows(const QString &xmlList, const QString &lineCode)
{
    WebOrderRows result;
    QString text = xmlList;
    const QString closing = QStringLiteral("</ITEM>");
    while (text.size() > 10) {
        const QString item = ORDERS_PARSE(text, QStringLiteral("item"));
        if (item == ordersParseError(QStringLiteral("item"))) {
            result.problem = QStringLiteral("an item without its closing </ITEM>");
            result.rows.clear();
            return result;
        }
        // Found in the text itself: a letter whose capital is longer ("ß"
        // is "SS") would shift a place found in the text in capitals.
        const qsizetype end = text.indexOf(closing, 0, Qt::CaseInsensitive);
        text = end < 0 ? text.mid(6).trimmed() : text.mid(end + closing.size()).trimmed();
        if (item.isEmpty())
            continue;
        QString values[5];
        const char *const tags[5] = {"sku", "name", "size", "quantity", "price"};
        for (int i = 0; i < 5; ++i) {
            const QString tag = QString::fromLatin1(tags[i]);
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
        QString priceText = values[4];
        if (priceText.size() > 8)
            priceText = QString::number(price, 'f', 2);
        if (priceText.size() > 8) {
            result.problem = QStringLiteral("an item whose price is too large for a sale line");
            result.rows.clear();
            return result;
        }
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
    return fitsColumns(shipPrice, 8);
}

QString webShippingRow(double shipPrice)
{
    return QStringLiteral("SHP") + QString(14, QLatin1Char(' ')) +
           QStringLiteral("SHIPPING ONLINE ORDER") + QString(15, QLatin1Char(' ')) +
           QStringLiteral("      1.00") + amount(shipPrice, 9) + QStringLiteral("   ") +
           amount(shipPrice, 9);
}
