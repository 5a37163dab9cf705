/*
 * Works out payments without keeping any state: results are returned for the caller to pass on, as
 * changeDue's answer goes into changeStepRuns and foreignDue's into foreignChange. Sufficiency and
 * change are judged in whole cents, and the kind of payment by a word within the tender's name.
 */
#include "tables/tender.h"

#include <cmath>

#include "common/prices.h"
#include "common/text.h"

namespace tender
{

namespace
{

// Only the tender is converted, so the word must be given in capitals.
bool holds(const QString &tender, const char *word)
{
    return tender.toUpper().contains(QLatin1String(word));
}

// Amounts compared as the window writes them, to the cent.
qint64 cents(double amount)
{
    // Whole numbers compare exactly where doubles may not: 0.1 + 0.2 differs from 0.3, but both
    // give 30.
    return qint64(ROUND(amount * 100, 0));
}

} // namespace

bool isCash(const QString &tender)
{
    return holds(tender, "CASH");
}
bool isLayaway(const QString &tender)
{
    return holds(tender, "LAYAWAY");
}
bool isQuote(const QString &tender)
{
    return holds(tender, "QUOTE");
}
bool isOnAccount(const QString &tender)
{
    return holds(tender, "ON ACCOUNT");
}

QString amountText(double amount)
{
    const double rounded = ROUND(amount, 2);
    // Negative zero also equals 0, so a tiny negative amount is written without a minus sign.
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
}

QString amountText(double amount, int width)
{
    return amountText(amount).rightJustified(width, QLatin1Char(' '));
}

// The order of the tests decides: a short split asks the cashier even with the cash discount on.
// For 20.00 due and 15.00 in cash, without split or discount, a coin of 0.05 gives RoundDue and
// one of 0.01 BalanceToSplit.
ShortTender shortTender(const ShortTenderInput &input)
{
    if (isOnAccount(input.tender) || isQuote(input.tender))
        return ShortTender::Enough;
    if (cents(input.first + input.split) >= cents(input.due))
        return ShortTender::Enough;
    if (input.split != 0)
        return ShortTender::AskCashier;
    if (input.cashDiscountOn && input.cashDiscountRate > 0)
        return ShortTender::NoPartialPayment;
    if (input.minimumCoin <= 0.01 && isCash(input.tender))
        return ShortTender::BalanceToSplit;
    return ShortTender::RoundDue;
}

double balanceDue(double due, double first)
{
    return ROUND(due - first, 2);
}

double cashRounded(double due, double minimumCoin)
{
    return ROUNDPRICE(minimumCoin, due);
}

bool roundsForCash(const QString &tender, double saleTotal, double minimumCoin)
{
    if (!isCash(tender) || minimumCoin <= 0.01)
        return false;
    // With a coin of 0.05, a total of 12.03 leaves 0.03 and rounds; 12.05 leaves the coin itself
    // and does not.
    const double fraction = ROUND(saleTotal - std::trunc(saleTotal), 2);
    return fraction > 0 && cents(fraction) != cents(minimumCoin);
}

double totalTendered(const QString &tender, double first, double split)
{
    return isLayaway(tender) ? split : ROUND(first + split, 2);
}

bool changeDue(double totalTendered, double due)
{
    return cents(totalTendered) != cents(due);
}

bool changeStepRuns(const QString &tender, double saleTotal, bool changeIsDue)
{
    return saleTotal > 0 && changeIsDue && !isLayaway(tender) && !isQuote(tender) &&
           !isOnAccount(tender);
}

double localChange(double totalTendered, double saleTotal, bool rounded, double minimumCoin)
{
    const double change = ROUND(totalTendered - saleTotal, 2);
    return rounded ? ROUNDPRICE(minimumCoin, change) : change;
}

double foreignDue(double saleTotal, double rate)
{
    return saleTotal * rate;
}

double foreignChange(double tendered, double dueInCurrency)
{
    return ROUND(tendered - dueInCurrency, 2);
}

double localChangeForForeign(double tendered, double saleTotal, double rate)
{
    if (rate == 0)
        return 0;
    // Tendering 50 for a total of 30 at rate 1.25 leaves 12.50 in the currency, which is 10.00
    // locally.
    return ROUND(std::fabs((tendered - saleTotal * rate) / rate), 2);
}

double firstAmountBesideSplit(double saleTotal, double split)
{
    return ROUND(saleTotal - split, 2);
}

double quickCash(double shown, double saleTotal, double step)
{
    // With 17.50 both shown and due, a 20 key gives 20.00 and a 5 key after it 25.00.
    const double start = cents(shown) == cents(saleTotal) ? 0 : shown;
    return ROUND(start + step, 2);
}

QString cashDiscountCaption(double rate)
{
    QString text = amountText(rate);
    // The decimal point stops the loop, so "10.00" becomes "10." and then "10", never "1".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QStringLiteral("% OFF");
}

int stepBack(int position, int count)
{
    if (count <= 0)
        return 0;
    // With four entries, 3 goes to 2, while 1, 0 and 7 go to 4.
    return position > 1 && position <= count ? position - 1 : count;
}

int stepForward(int position, int count)
{
    if (count <= 0)
        return 0;
    return position >= 1 && position < count ? position + 1 : 1;
}

int nextCopies(int copies)
{
    return copies < 3 ? copies + 1 : 0;
}

} // namespace tender
