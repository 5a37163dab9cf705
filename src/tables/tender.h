#pragma once
// The arithmetic of paying a sale: what is due, what was tendered, the
// change, cash rounding to the smallest coin, a split between two methods,
// a foreign currency with the change given in it or in local funds, a
// layaway's deposit and a sale on account. Plain functions over plain
// numbers and tender names; the payment window reads its fields, calls
// these and shows what comes back.
//
// Money is rounded only through ROUND (common/text.h, half away from zero)
// and cash rounding only through ROUNDPRICE (common/prices.h). Tender names
// are tested for a word in upper case ("CASH", "LAYAWAY", "QUOTE",
// "ON ACCOUNT") anywhere in the name.
#include <QString>

namespace tender
{

// The kinds of payment a method name makes.
bool isCash(const QString &tender);      // "CASH"
bool isLayaway(const QString &tender);   // "LAYAWAY"
bool isQuote(const QString &tender);     // "QUOTE"
bool isOnAccount(const QString &tender); // "ON ACCOUNT"

// A number as the payment window writes it: two decimals, no blanks.
QString amountText(double amount);
// Two decimals right-aligned in `width` characters (the "10.2" and "11.2"
// forms); a number wider than the field is written whole.
QString amountText(double amount, int width);

// What the tender check does when the two amounts fall short of the amount
// due.
enum class ShortTender {
    Enough,           // the amounts cover the amount due (or no check applies)
    NoPartialPayment, // the cash discount is on: no partial payment
    BalanceToSplit,   // a cash sale without a rounding coin: the balance goes to the split
    RoundDue,         // the amount due is rounded to the coin and shown again
    AskCashier,       // a split falls short: the cashier confirms or goes back
};

struct ShortTenderInput {
    QString tender;   // first method
    double first = 0; // first amount tendered
    double split = 0; // second amount
    double due = 0;   // the amount due as shown
    bool cashDiscountOn = false;
    double cashDiscountRate = 0;
    double minimumCoin = 0;
};
// An account sale and a quote are never short.
ShortTender shortTender(const ShortTenderInput &input);

// The balance a short cash tender leaves for the second method.
double balanceDue(double due, double first);

// The amount due rounded to the coin (ROUNDPRICE); unchanged for a coin of
// 0.01 or less.
double cashRounded(double due, double minimumCoin);
// Whether the change step rounds the sale's total: a cash sale, a coin
// above 0.01, and a total whose cents are neither 0 nor the coin itself.
bool roundsForCash(const QString &tender, double saleTotal, double minimumCoin);

// What the customer has paid towards the sale: a layaway's deposit (the
// second amount), otherwise both amounts.
double totalTendered(const QString &tender, double first, double split);

// Change is due when what was tendered and what is due differ in cents.
bool changeDue(double totalTendered, double due);
// The change step runs for a positive sale total with change due, except
// for a layaway, a quote and an account sale.
bool changeStepRuns(const QString &tender, double saleTotal, bool changeIsDue);

// Local change: tendered less the total, rounded to the coin when the sale
// was rounded.
double localChange(double totalTendered, double saleTotal, bool rounded, double minimumCoin);

// A sale paid in a foreign currency: the amount due in that currency (the
// sale total at `rate` units per local unit, unrounded as the window shows
// it), the change in the currency, and the change in local funds: the
// difference brought back at the rate, its absolute value, to the cent.
double foreignDue(double saleTotal, double rate);
double foreignChange(double tendered, double dueInCurrency);
double localChangeForForeign(double tendered, double saleTotal, double rate);

// The first amount the window shows when a second amount is entered.
double firstAmountBesideSplit(double saleTotal, double split);

// A quick-cash key: the amount shown is replaced when it still equals the
// sale total (the key starts a count) and is added to otherwise.
double quickCash(double shown, double saleTotal, double step);

// The Clear button's caption while the cash discount can be switched on:
// the rate without trailing zeros ("5% OFF", "2.5% OFF").
QString cashDiscountCaption(double rate);

// Step through a list of `count` entries with wrap-around, 1-based; a
// position 0 (not in the list) goes back to the last and forward to the
// first.
int stepBack(int position, int count);
int stepForward(int position, int count);

// The copies box's next value: up by one below 3, else back to 0.
int nextCopies(int copies);

} // namespace tender
