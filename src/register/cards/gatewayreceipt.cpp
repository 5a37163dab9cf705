/*
 * Cuts the receipt blocks out of a gateway reply, turns their numbered lines into plain copy texts
 * and sends each text to the receipt printer, followed by a cut. The card and the batch builder
 * share the same block, line and trimming helpers; the card builder adds the header and the PIN
 * line. Tag searches are case-sensitive, so both builders upper-case the reply before they look
 * for a block.
 */
#include "register/cards/gatewayreceipt.h"

#include "common/rawprint.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "common/xmlparse.h"
#include "tables/documents.h"

namespace
{
const QString kEol = QStringLiteral("\r\n");

// Line n of a block: the text between the first "RECEIPT" + n + ">" and the
// first "</RECEIPT" + n + ">"; false when either is missing.
bool receiptLine(const QString &block, int n, QString *line)
{
    const QString key = QStringLiteral("RECEIPT") + QString::number(n) + QLatin1Char('>');
    const qsizetype start = block.indexOf(key);
    if (start < 0)
        return false;
    const qsizetype end = block.indexOf(QStringLiteral("</") + key);
    if (end < 0)
        return false;
    // An empty element still counts as a line: for "<RECEIPT3></RECEIPT3>" from equals end, the
    // line is empty and the result is true, so blank lines within a receipt are kept.
    const qsizetype from = start + key.size();
    *line = end > from ? block.mid(from, end - from) : QString();
    return true;
}

bool onlyBlanks(const QString &text)
{
    // CR and LF count as blank because finished() adds a line break even to an empty text.
    for (const QChar c : text)
        if (c != u' ' && c != u'\r' && c != u'\n')
            return false;
    return true;
}

// Blanks at both ends removed (line breaks stay), CR LF added.
QString finished(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from) + kEol;
}

void send(const QStringList &copies)
{
    for (const QString &copy : copies) {
        PRINTNOW(copy, ReceiptPrinterPort, false);
        CUTTAPE();
    }
}
} // namespace

// The tags are made from the element's name: "<RECEIPT>" to "</RECEIPT>",
// "<RECEIPTCUSTOMER>" to "</RECEIPTCUSTOMER>".
QString receiptBlock(const QString &upperReply, const QString &name)
{
    // With its closing bracket "<RECEIPT>" does not match "<RECEIPTCUSTOMER>" or "<RECEIPT1>",
    // which keeps the two blocks apart.
    const qsizetype start = upperReply.indexOf(QLatin1Char('<') + name + QLatin1Char('>'));
    const qsizetype end = upperReply.indexOf(QStringLiteral("</") + name + QLatin1Char('>'));
    if (start < 0 || end < 0 || end <= start)
        return {};
    return upperReply.mid(start, end - start);
}

bool pinVerifiedReply(const QString &reply, bool https)
{
    const QString upper = reply.toUpper();
    // RESULT is compared as a whole, so "NOT APPROVED" gives no PIN line.
    return https && upper.contains(QLatin1String("CCSALE")) &&
           XML_PARSE(upper, QStringLiteral("RESULT")).trimmed() == QLatin1String("APPROVED");
}

QStringList gatewayReceiptCopies(const QString &reply, const QString &header, bool pinVerified)
{
    const QString upper = reply.toUpper();
    QStringList copies;
    for (const char *name : {"RECEIPT", "RECEIPTCUSTOMER"}) {
        const QString block = receiptBlock(upper, QString::fromLatin1(name));
        if (block.isEmpty())
            continue;
        QString copy = header + kEol + kEol;
        for (int n = 1; n <= 50; ++n) {
            QString line;
            if (!receiptLine(block, n, &line))
                continue;
            // This stands before the line is added, so the PIN text lands above the line that
            // names the copy; that same line then ends the loop.
            if (pinVerified) {
                if (line.contains(QLatin1String("MERCHANT COPY")))
                    copy += QString(16, u' ') + QStringLiteral("VERIFIED BY PIN") + kEol;
                else if (line.contains(QLatin1String("COPIE DU MARCHAND")))
                    copy += QString(16, u' ') + QStringLiteral("VERIFIE PAR NIP") + kEol;
            }
            copy += line + kEol;
            // Tested after the line has been added, so the line naming the copy is still printed
            // and the ones after it are dropped.
            if (copy.contains(QLatin1String("CUSTOMER COPY")) ||
                copy.contains(QLatin1String("MERCHANT COPY")) ||
                copy.contains(QLatin1String("COPIE DU ")))
                break;
        }
        copy = finished(copy);
        if (!onlyBlanks(copy))
            copies << copy;
    }
    return copies;
}

QStringList batchReceiptCopies(const QString &reply)
{
    const QString upper = reply.toUpper();
    QStringList copies;
    for (const char *name : {"RECEIPT", "RECEIPTCUSTOMER"}) {
        const QString block = receiptBlock(upper, QString::fromLatin1(name));
        if (block.isEmpty())
            continue;
        // A batch copy starts without a header. When its block holds no numbered line, the text is
        // a bare CR LF after finished() and is left out below.
        QString copy;
        for (int n = 1; n <= 50; ++n) {
            QString line;
            if (!receiptLine(block, n, &line))
                continue;
            copy += line + kEol;
            if (copy.contains(QLatin1String("CUSTOMER COPY")) ||
                copy.contains(QLatin1String("MERCHANT COPY")))
                break;
        }
        copy = finished(copy);
        if (!onlyBlanks(copy))
            copies << copy;
    }
    return copies;
}

void PRINTXMLRECEIPT(const QString &reply)
{
    send(gatewayReceiptCopies(reply, INSERTHEADER(), pinVerifiedReply(reply, GatewayUseHttp)));
}

void PRINTBATCH(const QString &reply)
{
    send(batchReceiptCopies(reply));
}
