#include "register/devices/scalereply.h"

#include <QRegularExpression>

double scaleReplyWeight(const QString &reply)
{
    static const QRegularExpression number(QStringLiteral("(-?)(\\d+(?:\\.\\d*)?|\\.\\d+)"));
    double weight = 0;
    for (auto it = number.globalMatch(reply); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        weight = match.captured(2).toDouble();
        if (!match.captured(1).isEmpty())
            weight = -weight;
    }
    return weight;
}
