/*
 * Decides what may go on a sale and builds the texts and rows for it, from the arguments alone and
 * with no state kept between calls. backOrderRows() and bottleReturnRow() fill a SaleLine and
 * leave its layout to saleLineText(). An empty optional differs in meaning: not short for the
 * shortfall, accepted for the gift card, no row for the bottle return.
 */
#include "tables/saleentry.h"

#include <cmath>

#include "common/text.h"

namespace
{

// A quantity as the questions write it: a whole number without decimals.
QString quantityText(double value)
{
    // Rounding first lets a difference such as 2.9999 count as whole and read "3"; 1.5 reads
    // "1.50".
    const double rounded = ROUND(value, 2);
    if (rounded == std::trunc(rounded))
        return QString::number(rounded, 'f', 0);
    return moneyText(rounded);
}

} // namespace

bool typeWithin(const QString &itemType, const char *list)
{
    const QString type = trimBlanks(itemType);
    // This is a case-sensitive substring search: "RENT" matches as part of an entry, "rental" does
    // not.
    return !type.isEmpty() && QString::fromLatin1(list).contains(type);
}

bool isServiceLikeType(const QString &itemType)
{
    return typeWithin(itemType, "SERVICE,RENTAL,ADMISSION,SHIPPING,NON STOCK");
}

std::optional<QString> stockShortfall(const QString &mode, const QString &quantityTextIn,
                                      double onHand, const QString &itemType)
{
    const double quantity = NUMERIC(quantityTextIn);
    // Nothing sold (a cancelled item) is never short, whatever the stock: a
    // case would be broken, or a back order asked, for a line not added.
    if (mode != QLatin1String("PURCHASE") || !(quantity > 0) || !(quantity > onHand) ||
        isServiceLikeType(itemType))
        return std::nullopt;
    // Selling 5 with 3 on hand gives "2". At zero or negative stock the entered text goes back
    // unchanged, so 5 against -2 is short "5", not "7".
    if (onHand > 0)
        return quantityText(quantity - onHand);
    return quantityTextIn;
}

QString caseBreakQuestion(const QString &itemDescription, const QString &shortfall)
{
    return QStringLiteral("Item ") + trimBlanks(itemDescription) +
           QStringLiteral("\r\rYou are short ") + shortfall +
           QStringLiteral(". Would you like to break a case for this sale?");
}

bool caseCanBeBroken(double unitsPerCase, double casesOnHand)
{
    return unitsPerCase > 1 && casesOnHand > 0;
}

QString caseNotFoundText(const QString &itemDescription)
{
    return trimBlanks(itemDescription) +
           QStringLiteral(" should be available in a case which can be broken for this sale but "
                          "the stock code for the case stock code was not found.");
}

QString substituteQuestion(const QString &itemDescription, const QString &substituteDescription,
                           const QString &shortfall)
{
    return QStringLiteral("Item ") + trimBlanks(itemDescription) + QStringLiteral("\rSubstitute ") +
           trimBlanks(substituteDescription) + QStringLiteral("\r\rYou are short ") + shortfall +
           QStringLiteral(". Would you like to fill this order with the substitute item (Y/N)?");
}

bool backOrderHasClient(const QString &clientBox)
{
    return clientBox.trimmed().size() >= 10;
}

LineCode backOrderLineCode(bool tax1, bool tax2, double prepaidPrice)
{
    // Tested before the taxes: a taxed line that is paid later is still "BO", whose "O" bears
    // neither tax.
    if (prepaidPrice <= 0)
        return "BO";
    if (tax1 && tax2)
        return "BB";
    if (tax1)
        return "B1";
    if (tax2)
        return "B2";
    return "BO";
}

SaleLine backOrderLine(const BackOrder &order)
{
    double prepaid = order.prepaidPrice;
    // The test above 0 keeps a line that is paid later at 0. Three at 9.00, discounted from 10.00
    // and prepaid, total 27.00; unpaid, they total 0.00 while the row still shows 9.00.
    if (order.discounted && prepaid > 0)
        prepaid = order.unitPrice;
    SaleLine line;
    line.stockCode = order.stockCode;
    line.description = order.description;
    line.size = order.size;
    line.quantity = order.quantity;
    line.unitPrice = order.unitPrice;
    line.code = backOrderLineCode(order.tax1, order.tax2, prepaid);
    line.total = ROUND(order.quantity * prepaid, 2);
    return line;
}

QStringList backOrderRows(const BackOrder &order)
{
    QStringList rows{backOrderHeading(), saleLineText(backOrderLine(order))};
    if (order.discounted)
        rows << regularPriceNote(order.regularPrice,
                                 order.regularPrice * order.quantity -
                                     ROUND(order.unitPrice * order.quantity, 2));
    return rows;
}

std::optional<QString> giftCardAmountRefusal(double amount, double maximum)
{
    if (amount > maximum)
        return QStringLiteral("THE MAXIMUM AMOUNT YOU CAN LOAD ON A GIFT CARD IS ") +
               moneyText(maximum);
    // An empty string is still a refusal, so callers must test whether the optional holds a value,
    // not whether the text is empty.
    if (amount < 0.01)
        return QString();
    return std::nullopt;
}

std::optional<QString> bottleReturnRow(double value)
{
    // Anything above 0.009 rounds to at least 0.01, so the row's price is never 0.00.
    if (!(value > 0.009))
        return std::nullopt;
    SaleLine line;
    line.description = QStringLiteral("BOTTLE RETURN CREDIT");
    line.quantity = 1;
    line.unitPrice = ROUND(value, 2);
    line.code = "CR";
    // Taken from the rounded price so that price and total agree to the cent.
    line.total = 0 - line.unitPrice;
    if (!saleLineFits(line))
        return std::nullopt;
    return saleLineText(line);
}

bool cashBackAccepted(double amount)
{
    return !(amount < 1);
}
