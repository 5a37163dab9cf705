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

QString XML_PARSENU(const QString &text, const QString &name)
{
    const QString upper = text.toUpper();
    const QString key = name.toUpper() + QLatin1Char('>');
    const qsizetype start = upper.indexOf(key);
    QString content;
    if (start >= 0) {
        const QString endTag = QStringLiteral("</") + key;
        const qsizetype end = upper.indexOf(endTag);
        if (end < 0)
            return QStringLiteral("Sorry - invalid XML response for <") + key +
                   QStringLiteral(". No ") + endTag + QStringLiteral(" was found.");
        const qsizetype from = start + key.size();
        if (end > from)
            content = text.mid(from, end - from);
    }
    if (content.isEmpty())
        return QStringLiteral(" - Sorry - the response field <") + key +
               QStringLiteral(" was empty or missing. The response received follows:\r\r") + text;
    return content;
}

QString xmlEscaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else
            out += c;
    }
    return out;
}
