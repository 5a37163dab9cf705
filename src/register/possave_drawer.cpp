// The drawer totals of a sale.
#include "register/pos.h"

void POS::saleLevelDrawerAmounts() {}
void POS::rowDrawerAmounts(const QString &, double) {}
void POS::paymentDrawerAmounts() {}
void POS::postDrawerTotals() {}
void POS::SAVEPOSTOTALS(bool) {}
