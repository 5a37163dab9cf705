// The sales-log records of a sale.
#include "register/pos.h"

void POS::LOGIT(const QString &, double, const QString &, const QString &, const QString &,
                const QString &, INVENTORYSERVER *)
{
}
