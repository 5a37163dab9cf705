#pragma once
// Small pieces of money arithmetic the windows share (cash rounding, tax out
// of a tax-inclusive amount, gross margin) and the generated account code.
#include <QDate>
#include <QString>

// The price with its fractional part rounded to a multiple of `unit`, halves
// up; the result may carry into the next whole amount (2.98 at 0.05 gives
// 3.00). A unit of 0.01 or less, a whole price, a negative price and a
// fraction equal to the unit come back unchanged.
double ROUNDPRICE(double unit, double price);

// The tax-inclusive amount without its tax: amount / (1 + rate / 100), the
// rate being SaleTax1Rate for code "1", SaleTax2Rate for "2", their sum for
// "B" and 0 for any other code. Unrounded.
double CALCVAT(const QString &taxCode, double amount);
// The same at the rates given (a sale's own).
double CALCVAT(const QString &taxCode, double amount, double tax1Rate, double tax2Rate);

// Gross margin in percent of the price, unrounded; 0 for a price of 0 or
// less and 0 instead of a negative margin.
double GETMARGIN(double price, double cost);

// A new code for an account or an item: a letter for today's day of the
// month (A for the 1st to Y for the 25th, Z from the 26th), a letter for the
// month (A to L), then a random whole number from 0 to 10,000,000 without
// leading zeros. Not checked against existing codes.
QString ACCOUNTNUM();
// The same for the day given (read once for a run of codes drawn together).
QString ACCOUNTNUM(const QDate &today);
