/*
 * Scans the reply number by number, returning at the first one with a decimal point and keeping
 * the first whole number as a fallback, so "12 kg" gives 12 and "-3 kg" gives -3.
 */
#include "register/devices/scalereply.h"

#include <QRegularExpression>
#include <optional>

double scaleReplyWeight(const QString &reply)
{
    static const QRegularExpression number(QStringLiteral("(-?)(\\d+(?:\\.\\d*)?|\\.\\d+)"));
    std::optional<double> first;
    for (auto it = number.globalMatch(reply); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        double value = match.captured(2).toDouble();
        if (!match.captured(1).isEmpty())
            value = -value;
        if (match.captured(2).contains(QLatin1Char('.')))
            return value;
        if (!first)
            first = value;
    }
    return first.value_or(0);
}
