// The inventory update of a sold line.
#include "register/pos.h"

QString POS::ITEMSOLD(const QString &, double, double, bool, bool, int, const QString &, bool)
{
    return {};
}

void POS::GIFTCARDISSUE(double) {}

void POS::GIFTCARDRELOAD(double) {}
