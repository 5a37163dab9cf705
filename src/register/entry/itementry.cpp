/*
 * Plain helpers that keep no state: a remainder, a mode test, customer display texts and a
 * fixed-width fit. itemDisplayText uses FLOORMOD to decide whether a quantity needs decimals.
 */
#include "register/entry/itementry.h"

#include <QChar>
#include <cmath>

#include "register/sale/saleseam.h"

double FLOORMOD(double a, double b)
{
    if (b == 0)
        return a;
    // trunc rounds toward zero, so r takes the sign of a and the next line corrects it: a = -1, b
    // = 3 gives -1, then 2.
    const double r = a - b * std::trunc(a / b);
    return r * b < 0 ? r + b : r;
}

bool modeWithin(const QString &mode, const char *list)
{
    // A substring test: an empty mode matches, and so would "PAY" in "PAY-IN".
    return QString::fromLatin1(list).contains(mode);
}

QString itemDisplayText(const QString &caption, double quantity, double unitPrice, bool onSale)
{
    const QString count =
        FLOORMOD(quantity, 1) == 0 ? QString::number(quantity, 'f', 0) : saleMoneyText(quantity);
    QString second = count + QStringLiteral(" @ ") + saleMoneyText(unitPrice);
    if (onSale)
        second = QStringLiteral("SPECIAL ") + second;
    return QString(QChar(31)) + QChar(20) + caption + QStringLiteral("\r\n") + second;
}

QString offerDisplayText(const QString &caption, double bought, double free)
{
    return QString(QChar(31)) + QChar(20) + caption + QStringLiteral("\r\nSPECIAL ") +
           QString::number(bought + free, 'f', 0) + QStringLiteral(" FOR ") +
           QString::number(bought, 'f', 0);
}

QString padOrCut(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}
