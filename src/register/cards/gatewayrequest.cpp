/*
 * Builds the gateway's request texts and answers yes-or-no questions about its replies. The
 * builders join element() for values that vary with line() for fixed text, and request() wraps the
 * result in the root element. The reply checks read single elements by name and keep no state
 * between calls. gatewayApproved builds on gatewaySucceeded, so a change to the ERRORCODE test
 * also changes what counts as an approval.
 */
#include "register/cards/gatewayrequest.h"

#include <QRegularExpression>
#include <QStringList>

#include "common/carddata.h"
#include "common/text.h"
#include "common/xmlparse.h"

namespace
{
const QString kEol = QStringLiteral("\r\n");

// One element on its line, its start and end tags made from its name (the
// batch reports' Command element and its command word). The value goes in
// with "&", "<" and ">" as entities: a value typed or swiped (a staff name,
// a pass phrase) could otherwise close its element and add others, such as
// a second Amount.
QString element(const char *indent, const char *name, const QString &value)
{
    const QString tag = QString::fromLatin1(name);
    return QString::fromLatin1(indent) + QLatin1Char('<') + tag + QLatin1Char('>') +
           xmlEscaped(value) + QStringLiteral("</") + tag + QLatin1Char('>') + kEol;
}

QString line(const char *text)
{
    // The text goes out unescaped, which suits fixed markup; a value that varies belongs in
    // element().
    return QString::fromLatin1(text) + kEol;
}

QString request(const QString &elements)
{
    return line("<PLRequest>") + elements + line("</PLRequest>");
}
} // namespace

QString cardSaleRequest(const GatewayCardRequest &r)
{
    QString e = element("  ", "Command", r.command);
    // On HTTPS the card is swiped at the register, so the request names lane and store and holds a
    // place for the encrypted card. On the socket path these elements are left out and Input reads
    // EXTERNAL.
    if (r.https) {
        e += element("  ", "LaneName", r.laneName);
        e += element("  ", "StoreName", r.storeName);
        e += line("  <Input>SWIPED</Input>");
        e += line("  <EncryptionType>MAGTEKV1</EncryptionType>");
        // The word must stay equal to kEncryptedCardPlaceholder, which this line does not refer
        // to; if the two differed, the swipe would find nothing to replace.
        e += line("  <ECD>EncryptedCard</ECD>");
    } else {
        e += line("  <Input>EXTERNAL</Input>");
    }
    e += element("  ", "Id", r.id.trimmed());
    e += element("  ", "ClientId", r.clientId);
    e += element("  ", "Amount", r.amount);
    e += line("  <KeepAlive>N</KeepAlive>");
    e += element("  ", "ClientMAC", r.passPhrase);
    return request(e);
}

QString cardVoidRequest(const QString &id, const QString &clientId, const QString &recNum,
                        const QString &passPhrase)
{
    // The charge to reverse is named by its RecNum; the request carries no amount.
    return request(line("  <Command>CCVOID</Command>") + line("  <Input>EXTERNAL</Input>") +
                   element("  ", "Id", id.trimmed()) + element("  ", "ClientId", clientId) +
                   element("  ", "RecNum", recNum) + line("  <KeepAlive>N</KeepAlive>") +
                   element("  ", "ClientMAC", passPhrase));
}

QString voiceAuthRequest(const QString &recNum, const QString &voiceAuth, const QString &id,
                         const QString &clientId, const QString &amount, const QString &passPhrase)
{
    // RecNum ties the typed authorisation code to the charge that was referred.
    return request(line("  <Command>CCVOICE</Command>") + line("  <Input>EXTERNAL</Input>") +
                   element("  ", "RecNum", recNum) + element("  ", "VoiceAuth", voiceAuth) +
                   element("  ", "Id", id.trimmed()) + element("  ", "ClientId", clientId) +
                   element("  ", "Amount", amount) + line("  <KeepAlive>N</KeepAlive>") +
                   element("  ", "ClientMAC", passPhrase));
}

// The command element is made from the command word:
// "  <Command>BATCHSUMMARY</Command>", "  <Command>BATCHCARDTOTALS</Command>"
// or "  <Command>BATCHDETAILS</Command>".
QString batchRequest(const QString &command, const QString &passPhrase)
{
    return request(element("  ", "Command", command) + line("  <KeepAlive>N</KeepAlive>") +
                   element("  ", "ClientMAC", passPhrase));
}

QString pinPadRequest(bool reset, const QString &passPhrase)
{
    return request(
        line(reset ? " <Command>RESETPINPAD</Command>" : " <Command>INITPINPAD</Command>") +
        line(" <KeepAlive>N</KeepAlive>") + element(" ", "ClientMAC", passPhrase));
}

QString requestWithoutPassPhrase(const QString &request)
{
    // The shortest match stops at the first end tag, and since element() writes "<" as an entity,
    // the pass phrase cannot hold an end tag of its own. The dot matches line breaks too, so a
    // value containing one is still taken out.
    static const QRegularExpression mac(QStringLiteral("(<ClientMAC>).*?(</ClientMAC>)"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    QString out = request;
    // The two captured tags are put back, so the text still shows an empty ClientMAC element.
    out.replace(mac, QStringLiteral("\\1\\2"));
    return out;
}

bool gatewaySucceeded(const QString &reply)
{
    // This is a text comparison: "0" or "000" is not a success.
    return XML_PARSE(reply, QStringLiteral("ERRORCODE")).trimmed() == QLatin1String("0000");
}

// The whole RESULT word, not a word within it: a decline reads "NOT
// APPROVED".
bool gatewayApproved(const QString &reply)
{
    // Either sign is enough: an ERRORCODE of "0000" approves whatever RESULT says.
    return XML_PARSE(reply, QStringLiteral("RESULT")).trimmed() == QLatin1String("APPROVED") ||
           gatewaySucceeded(reply);
}

bool hasResultTag(const QString &reply)
{
    // The start is tested without its closing bracket, so "<RESULTTEXT>" passes it too; it is
    // "/RESULT>" that asks for the RESULT element itself.
    return reply.contains(QLatin1String("<RESULT"), Qt::CaseInsensitive) &&
           reply.contains(QLatin1String("/RESULT>"), Qt::CaseInsensitive);
}

QString maskedReply(const QString &reply)
{
    return maskCardElementsIn(reply, QStringLiteral("CARDNUMBER"));
}

QString gatewayCardName(const QString &cardType)
{
    // The upper-cased copy serves the tests alone; properCase gets the type as it came.
    const QString type = cardType.toUpper();
    if (type.contains(QLatin1String("INTERAC")))
        return QStringLiteral("Debit Card");
    if (type.contains(QLatin1String("GIFT")))
        return QStringLiteral("Gift Card");
    if (type.contains(QLatin1String("AMERICAN")))
        return QStringLiteral("Amex");
    return properCase(cardType);
}

QString gatewayAmountText(double amount)
{
    // The sign is dropped, so -12.5 gives "12.50"; whether money is charged or refunded is told by
    // the command word.
    return QString::number(ROUND(qAbs(amount), 2), 'f', 2);
}
