#pragma once
// Reading a scale's answer to its weigh command. Scales put status fields,
// signs, blanks and units around the weight ("S1 0.50", "+0001.250kg",
// "1.25LB S10", "  1.25 LB\r"): the weight is the answer's first number
// written with a decimal point, or, when no number has one, its first
// number. A number is a run of digits with at most one decimal point; a
// minus sign directly before it makes it negative (a scale below zero).
// Other characters, the digits of status fields among them, are no part of
// the weight: joining every digit of the answer would read "S1 0.50" as
// 10.50 and "-0.50" as 0.50, a price many times the item's or an item sold
// from an empty scale.
#include <QString>

// The weight the answer carries; 0 when it holds no number.
double scaleReplyWeight(const QString &reply);
