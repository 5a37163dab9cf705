#include "common/prices.h"

#include <QRandomGenerator>
#include <cmath>

#include "common/clock.h"
#include "common/globals.h"
#include "common/text.h"

double ROUNDPRICE(double unit, double price)
{
    const double whole = std::trunc(price);
    // The fraction as its decimal value, without the binary noise of the
    // subtraction (2.37 - 2 is 0.37, not 0.37000000000000011).
    const double fraction = ROUND(price - whole, 9);
    if (unit <= 0.01 || fraction <= 0 || std::fabs(fraction - unit) < 1e-9)
        return price;
    const double steps = ROUND(ROUND(fraction / unit, 9), 0);
    return ROUND(whole + unit * steps, 9);
}

double CALCVAT(const QString &taxCode, double amount)
{
    return CALCVAT(taxCode, amount, SaleTax1Rate, SaleTax2Rate);
}

double CALCVAT(const QString &taxCode, double amount, double tax1Rate, double tax2Rate)
{
    if (amount == 0)
        return 0;
    double rate = 0;
    if (taxCode == QLatin1String("1"))
        rate = tax1Rate;
    else if (taxCode == QLatin1String("2"))
        rate = tax2Rate;
    else if (taxCode == QLatin1String("B"))
        rate = tax1Rate + tax2Rate;
    return amount / (1 + rate / 100);
}

double GETMARGIN(double price, double cost)
{
    if (price <= 0)
        return 0;
    const double margin = (price - cost) / price * 100;
    return margin < 0 ? 0 : margin;
}

QString ACCOUNTNUM()
{
    return ACCOUNTNUM(service<Clock>().today());
}

QString ACCOUNTNUM(const QDate &today)
{
    const QChar day = QChar(today.day() <= 25 ? 'A' + today.day() - 1 : 'Z');
    const QChar month = QChar('A' + today.month() - 1);
    // The global generator is seeded once per run by the system and never
    // re-seeded, so each call draws a fresh number.
    const double draw = QRandomGenerator::global()->generateDouble() * 10000000.0;
    const auto number = static_cast<qint64>(ROUND(draw, 0));
    return QString(day) + month + QString::number(number);
}
