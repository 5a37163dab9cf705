/*
 * Turns the numbered print lines of a card reply into two receipt copies. EMVMERCRECEIPT takes the
 * reply from EmvReceiptReply and has emvReceiptBody build one body, which emvReceiptCopy ends with
 * a different caption for each printing. The reply must be in place before the call; a blank one
 * prints nothing.
 */
#include "register/cards/datacapreceipt.h"

#include "common/messages.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "tables/documents.h"

QString emvReceiptBody(const QString &reply, const QString &header, int *looping)
{
    // Zeroed ahead of the early returns, so the caller reads a valid count even when the body
    // comes back empty.
    if (looping)
        *looping = 0;
    if (reply.trimmed().isEmpty())
        return {};
    const QString upper = reply.toUpper();
    const qsizetype open = upper.indexOf(QLatin1String("<PRINTDATA>"));
    const qsizetype close = upper.indexOf(QLatin1String("</PRINTDATA>"));
    // The distance includes the 11 characters of the opening tag, so 12 characters of content give
    // 23 and count as no print data. The same test drops a closing tag that stands before the
    // opening one.
    if (open < 0 || close < 0 || close - open <= 23)
        return {};
    const QString data = upper.mid(open, close - open);
    QString body = header + QStringLiteral("\r\n\r\n");
    const qsizetype count = data.count(QLatin1String("<LINE"));
    for (qsizetype i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("LINE") + QString::number(i);
        // The closing bracket in the search text keeps LINE1 from matching LINE10.
        const QString start = QLatin1Char('<') + name + QLatin1Char('>');
        const qsizetype from = data.indexOf(start);
        if (from < 0)
            continue;
        const qsizetype to = data.indexOf(QStringLiteral("</") + name + QLatin1Char('>'));
        if (to < 0) {
            if (looping)
                ++*looping;
            continue;
        }
        const qsizetype textFrom = from + start.size();
        QString line = to > textFrom ? data.mid(textFrom, to - textFrom) : QString();
        // An empty numbered line ends the body, unlike a missing one, which is passed over.
        if (line.isEmpty())
            break;
        if (line.startsWith(u'.'))
            line = QLatin1Char(' ') + line.mid(1, 50);
        body += line + QStringLiteral("\r\n");
    }
    // The spaces around the body go; its line ends stay.
    qsizetype first = 0;
    while (first < body.size() && body.at(first) == u' ')
        ++first;
    qsizetype last = body.size();
    while (last > first && body.at(last - 1) == u' ')
        --last;
    body = body.mid(first, last - first);
    if (body.trimmed().isEmpty())
        return {};
    return body + QStringLiteral("\r\n");
}

QString emvReceiptCopy(const QString &body, const QString &caption)
{
    // A 13-character caption gets (40 - 13) / 2 = 13 spaces before it and 14 after. One of 43
    // characters gives -1, which is held at 0.
    const qsizetype left = (40 - caption.size()) / 2;
    const QString centred =
        (QString(qMax<qsizetype>(left, 0), u' ') + caption).leftJustified(40, u' ');
    return body + QStringLiteral("\n\r") + centred;
}

void EMVMERCRECEIPT()
{
    if (EmvReceiptReply.trimmed().isEmpty())
        return;
    int looping = 0;
    const QString body = emvReceiptBody(EmvReceiptReply, INSERTHEADER(), &looping);
    for (int i = 0; i < looping; ++i)
        MSG(QStringLiteral("looping"), QStringLiteral("MESSAGE"));
    if (body.isEmpty())
        return;
    for (const char *caption : {"CUSTOMER COPY", "MERCHANT COPY"}) {
        PRINTNOW(emvReceiptCopy(body, QString::fromLatin1(caption)), ReceiptPrinterPort, false);
        CUTTAPE();
    }
}
