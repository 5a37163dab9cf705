#include "common/carddata.h"

#include <QRegularExpression>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"

bool GiftCashOut = false;

namespace
{

QString setting(const char *section, const char *key)
{
    if (!SettingsIni)
        return {};
    return SettingsIni->GETSTRING(QString::fromLatin1(section), QString::fromLatin1(key));
}

// The pin pad's port as its number: "COM3:" gives "3".
QString portNumber(const QString &port)
{
    QString digits;
    for (const QChar c : port)
        if (c.isDigit() || c == u'.')
            digits += c;
    return digits;
}

} // namespace

QList<CardDataRow> freshCardTransactionData()
{
    QString terminal = setting("MERCURY", "TERMINAL_ID");
    if (terminal.isEmpty())
        terminal = StationCode;
    auto row = [](const char *name, const QString &value) {
        return CardDataRow{QString::fromLatin1(name), value};
    };
    auto own = [&row](const char *name) { return row(name, QString::fromLatin1(name)); };
    return {
        row("HostIP", setting("MERCURY", "HOST_IP")),
        row("GiftHostIP", setting("MERCURYGIFT", "HOST_IP")),
        row("IpPort", setting("MERCURY", "IPPORT")),
        row("GiftIpPort", setting("MERCURYGIFT", "IPPORT")),
        row("SecureDevice", setting("MERCURY", "SECUREDEVICE")),
        row("GiftSecureDevice", setting("MERCURYGIFT", "SECUREDEVICE")),
        row("MerchantID", setting("MERCURY", "MERCHANT_ID")),
        row("TerminalID", terminal),
        row("PadType", setting("MERCURY", "PADTYPE")),
        row("TranType", QStringLiteral("Credit")),
        own("TranCode"),
        row("COMPort", portNumber(setting("MERCURY", "PADPORT"))),
        row("Language", QStringLiteral("English")),
        row("OperatorID", CurrentStaff),
        own("UserTrace"),
        own("InvoiceNo"),
        own("RefNo"),
        row("AcctNo", QStringLiteral("SecureDevice")),
        own("Duplicate"),
        row("Sequence", QStringLiteral("0010010010")),
        own("PartialAuth"),
        own("Amount"),
        row("CVVData", {}),
        row("R_TextResponse", {}),
        row("R_CmdStatus", {}),
        row("R_AcctNo", {}),
        row("R_CardType", {}),
        row("R_TranCode", {}),
        row("R_AuthCode", {}),
        row("R_AcqRefData", {}),
        row("R_RecordNo", {}),
        row("R_ProcessData", {}),
        row("R_SaleTotal", {}),
        row("R_AmtAuthorized", {}),
        row("R_Balance", {}),
        row("R_RefNo", {}),
    };
}

int AARRAYSCAN(const QList<CardDataRow> &table, const QString &name)
{
    for (qsizetype i = 0; i < table.size(); ++i)
        if (table.at(i).name == name)
            return static_cast<int>(i + 1);
    return 0;
}

QString MERCURYDATA(const QString &mode, const QString &name, const QString &value)
{
    if (mode == QLatin1String("MakeArray")) {
        CardTransactionData = freshCardTransactionData();
    } else if (mode == QLatin1String("Write")) {
        if (const int at = AARRAYSCAN(CardTransactionData, name))
            CardTransactionData[at - 1].value = value;
    } else if (mode == QLatin1String("Read")) {
        if (const int at = AARRAYSCAN(CardTransactionData, name))
            return CardTransactionData.at(at - 1).value;
        MSG(QStringLiteral("ERROR READING ") + name.toUpper() + QLatin1Char('\r'),
            QStringLiteral("SYSTEM ERROR"));
        return QStringLiteral(" ");
    }
    return {};
}

QString maskCardNumber(const QString &number)
{
    qsizetype digits = 0;
    for (const QChar c : number)
        if (c.isDigit())
            ++digits;
    if (digits <= 4)
        return number;
    QString masked = number;
    qsizetype seen = 0;
    for (QChar &c : masked) {
        if (!c.isDigit())
            continue;
        if (++seen <= digits - 4)
            c = u'X';
    }
    return masked;
}

namespace
{
// A run of digits that can be a card number: 13 to 19 digits whose Luhn
// check digit holds. Transaction ids and amounts rarely pass, so they stay
// readable in the logs.
bool couldBeCardNumber(const QString &digits)
{
    if (digits.size() < 13 || digits.size() > 19)
        return false;
    int sum = 0;
    bool twice = false;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int d = digits.at(i).digitValue();
        if (twice && (d *= 2) > 9)
            d -= 9;
        sum += d;
        twice = !twice;
    }
    return sum % 10 == 0;
}
} // namespace

QString maskCardNumbersIn(const QString &text)
{
    static const QRegularExpression digitRun(QStringLiteral("[0-9]+"));
    QString result;
    qsizetype from = 0;
    auto it = digitRun.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        if (!couldBeCardNumber(match.captured()))
            continue;
        result += text.mid(from, match.capturedStart() - from);
        result += maskCardNumber(match.captured());
        from = match.capturedEnd();
    }
    result += text.mid(from);
    return result;
}

QString maskCardElementsIn(const QString &text, const QString &tag)
{
    const QString name = QRegularExpression::escape(tag);
    const QRegularExpression element(
        QLatin1Char('<') + name + QStringLiteral(">(.*?)</") + name + QLatin1Char('>'),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString masked;
    qsizetype from = 0;
    auto it = element.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        masked += text.mid(from, m.capturedStart(1) - from) + maskCardNumber(m.captured(1));
        from = m.capturedEnd(1);
    }
    masked += text.mid(from);
    return maskCardNumbersIn(masked);
}
