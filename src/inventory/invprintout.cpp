// The item print-out of the inventory window.
#include "inventory/invprintout.h"

#include "common/text.h"
#include "inventory/itemsheet.h"
#include "tables/dbserver.h"

namespace
{

// The fixed lines before which the reorder line goes: those of the
// classification, stock, sales, prices, margins and price breaks.
constexpr int kLinesBeforeReorder = 7;

// A whole number without leading blanks, never "-0".
QString whole(const DBSERVER &t, const char *field)
{
    double value = ROUND(t.FieldGet(QString::fromLatin1(field)).toDouble(), 0);
    if (value == 0)
        value = 0;
    return QString::number(value, 'f', 0);
}

} // namespace

QStringList ITEMPRINTOUTLINES(const DBSERVER &inventory)
{
    QStringList lines = ITEMSHEETLINES(inventory);
    lines.insert(kLinesBeforeReorder,
                 QStringLiteral("Base Stock: ") + whole(inventory, "BASTOCK") +
                     QStringLiteral("  Reorder Point: ") + whole(inventory, "ROP") +
                     QStringLiteral("  Reorder Qty: ") + whole(inventory, "ROQ"));
    return lines;
}

void PRINTITEM(QWidget *owner, DBSERVER &inventory)
{
    printItemLines(owner, ITEMPRINTOUTLINES(inventory), ITEMSHEETTITLE(inventory));
}
