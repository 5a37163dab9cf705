#pragma once
// The sale's taxes the sale tests ring up with: "GST" and "PST" at the given
// rates, charged on the sale, compounded when asked.
#include "tables/salemath.h"

inline SaleTaxes taxes(double rate1 = 5, double rate2 = 8, bool compound = false)
{
    SaleTaxes t;
    t.tax1Name = QStringLiteral("GST");
    t.tax2Name = QStringLiteral("PST");
    t.tax1Rate = rate1;
    t.tax2Rate = rate2;
    t.compound = compound;
    return t;
}
