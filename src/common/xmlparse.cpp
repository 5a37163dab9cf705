/*
 * Cuts one element's content out of a reply by plain text search, and escapes values for requests.
 * Both readers give placeOf an upper-case copy of the text and get back an offset and a length;
 * XML_PARSE cuts that range from the copy, XML_PARSENU from the original. Failures come back as
 * ordinary text, with no separate error flag.
 */
#include "common/xmlparse.h"

#include <algorithm>

#include "common/carddata.h"

namespace
{

// Where the content of the element `name` lies in the upper-case text: the
// start tag is found as the name and ">", the end tag as "</" + that.
struct ElementPlace {
    QString tag;             // NAME>
    QString endTag;          // </NAME>
    bool endMissing = false; // a start tag without its end tag
    qsizetype from = 0;      // the content, where found and not empty
    qsizetype size = 0;
};

ElementPlace placeOf(const QString &upper, const QString &name)
{
    ElementPlace p;
    p.tag = name.toUpper() + QLatin1Char('>');
    p.endTag = QStringLiteral("</") + p.tag;
    const qsizetype start = upper.indexOf(p.tag);
    // Offset and length stay 0 here, so the callers' mid() gives an empty text and an absent
    // element is treated like an empty one.
    if (start < 0)
        return p;
    const qsizetype end = upper.indexOf(p.endTag);
    if (end < 0) {
        p.endMissing = true;
        return p;
    }
    p.from = start + p.tag.size();
    // The end tag is searched from the start of the text and can precede the content: for "</A>"
    // alone, "A>" is found at 2 and the end tag at 0, giving 0 - 4, which is raised to 0.
    p.size = std::max<qsizetype>(end - p.from, 0);
    return p;
}

} // namespace

QString XML_PARSE(const QString &text, const QString &name)
{
    const QString upper = text.toUpper();
    const ElementPlace p = placeOf(upper, name);
    if (p.endMissing)
        return QStringLiteral("Invalid XML response for <") + p.tag + QStringLiteral(". No ") +
               p.endTag + QStringLiteral(" was found.");
    const QString content = upper.mid(p.from, p.size);
    return content.isEmpty() ? QStringLiteral("N/A") : content;
}

QString XML_PARSENU(const QString &text, const QString &name)
{
    const ElementPlace p = placeOf(text.toUpper(), name);
    if (p.endMissing)
        return QStringLiteral("Sorry - invalid XML response for <") + p.tag +
               QStringLiteral(". No ") + p.endTag + QStringLiteral(" was found.");
    const QString content = text.mid(p.from, p.size);
    if (content.isEmpty())
        return QStringLiteral(" - Sorry - the response field <") + p.tag +
               QStringLiteral(" was empty or missing. The response received follows:\r\r") +
               maskCardNumbersIn(text);
    return content;
}

QString xmlEscaped(const QString &value)
{
    QString out;
    out.reserve(value.size());
    // A single pass over the input, so the ampersand that an escape adds is not escaped again.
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
