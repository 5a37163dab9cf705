#pragma once
// Reading a scale's answer to its weigh command. Scales put status
// characters, signs, blanks and units around the weight ("S1 0.50",
// "+0001.250kg", "  1.25 LB\r"): the weight is the last number of the
// answer, a run of digits with at most one decimal point. A minus sign
// directly before it makes it negative (a scale below zero). Other
// characters, digits of status fields before the weight among them, are no
// part of it.
#include <QString>

// The weight the answer carries; 0 when it holds no number.
double scaleReplyWeight(const QString &reply);
