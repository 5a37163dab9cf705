#include "accounting/qbitemkey.h"

#include "common/text.h"
#include "tables/dbserver.h"

namespace
{
constexpr int kStockCodeWidth = 16;
}

QString itemMatchKey(const QString &nameOrCode)
{
    return trimBlanks(trimBlanks(nameOrCode).left(kStockCodeWidth)).toUpper();
}

bool seekItem(DBSERVER &inventory, const QString &name)
{
    const QString key = itemMatchKey(name);
    if (key.isEmpty()) {
        inventory.GoBottom();
        inventory.Skip();
        return false;
    }
    // The whole key width: a shorter key would also find a longer code that
    // begins with it.
    if (inventory.Seek(key.leftJustified(kStockCodeWidth, QLatin1Char(' '))) &&
        itemMatchKey(inventory.FieldGet(QStringLiteral("PLU")).toString()) == key)
        return true;
    if (!inventory.EOF_()) {
        inventory.GoBottom();
        inventory.Skip();
    }
    return false;
}
