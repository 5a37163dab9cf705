#include "common/xmlparse.h"

QString XML_PARSE(const QString &text, const QString &name)
{
    const QString upper = text.toUpper();
    const QString tag = name.toUpper() + QLatin1Char('>');
    const qsizetype start = upper.indexOf(tag);
    QString content;
    if (start >= 0) {
        const QString endTag = QStringLiteral("</") + tag;
        const qsizetype end = upper.indexOf(endTag);
        if (end < 0)
            return QStringLiteral("Invalid XML response for <") + tag + QStringLiteral(". No ") +
                   endTag + QStringLiteral(" was found.");
        const qsizetype from = start + tag.size();
        if (end > from)
            content = upper.mid(from, end - from);
    }
    return content.isEmpty() ? QStringLiteral("N/A") : content;
}
