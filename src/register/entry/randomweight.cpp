#include "register/entry/randomweight.h"

std::optional<RandomWeightCode> decodeRandomWeight(const QString &code, const QString &layout,
                                                   bool accepted)
{
    const QString trimmed = code.trimmed();
    if (!accepted || (trimmed.size() != 12 && trimmed.size() != 13) ||
        !trimmed.startsWith(QLatin1Char('2')))
        return std::nullopt;
    // Positions are 1-based: the whole units run from `first` to the third
    // (12 characters) or fourth (13) position from the end.
    int first = 7;
    if (trimmed.size() == 12 && layout.contains(QLatin1String("UPC-12 With 4")))
        first = 8;
    if (trimmed.size() == 13 && layout.contains(QLatin1String("EAN-13 With 5")))
        first = 8;
    const int last = trimmed.size() == 12 ? 9 : 10;
    RandomWeightCode result;
    result.itemCode = trimmed.mid(1, 5);
    result.amountText =
        trimmed.mid(first - 1, last - first + 1) + QLatin1Char('.') + trimmed.mid(last, 2);
    result.amount = result.amountText.toDouble();
    return result;
}
