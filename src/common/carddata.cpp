/*
 * Builds the card transaction table from the settings, reads and writes its rows by name, and
 * masks card numbers in text. MERCURYDATA works on the shared CardTransactionData, so "MakeArray"
 * must come before a "Write" can take effect, and it finds rows through AARRAYSCAN. The masking
 * functions are separate from the table and build on one another: elements are masked first, then
 * the whole text is searched for digit runs, and both steps leave the replacing to maskCardNumber.
 */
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
    // Without a settings file every setting reads as empty, so a table can still be built with all
    // its rows.
    if (!SettingsIni)
        return {};
    return SettingsIni->GETSTRING(QString::fromLatin1(section), QString::fromLatin1(key));
}

// The pin pad's port as its number: "COM3:" gives "3".
QString portNumber(const QString &port)
{
    // Digits are joined wherever they stand and periods are kept too, so "COM12:" gives "12"; a
    // text with neither gives an empty port.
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
    // A station with no terminal of its own in the settings is known by its station code.
    if (terminal.isEmpty())
        terminal = StationCode;
    auto row = [](const char *name, const QString &value) {
        return CardDataRow{QString::fromLatin1(name), value};
    };
    // These rows start with their own name as value: until "Write" replaces it, reading "Amount"
    // gives "Amount", not an empty text.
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
    // Positions count from 1 so that 0 can mean "not found"; callers test the result as a
    // condition and subtract 1 to index the list.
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
    // Digits are counted before anything is replaced, because which ones to hide depends on how
    // many there are.
    if (digits <= 4)
        return number;
    QString masked = number;
    qsizetype seen = 0;
    for (QChar &c : masked) {
        if (!c.isDigit())
            continue;
        // Only digits advance the count, so separators do not shift the visible part:
        // "4000-1234-5678" has 12 digits, the first 8 become X, and the result is
        // "XXXX-XXXX-5678".
        if (++seen <= digits - 4)
            c = u'X';
    }
    return masked;
}

QString maskCardNumbersIn(const QString &text)
{
    // Runs of digit groups, blanks or dashes between two groups.
    static const QRegularExpression groupRun(QStringLiteral("[0-9]+(?:[ -]+[0-9]+)*"));
    static const QRegularExpression digitGroup(QStringLiteral("[0-9]+"));
    constexpr qsizetype kShortest = 13, kLongest = 19;
    QString result = text;
    auto runs = groupRun.globalMatch(text);
    while (runs.hasNext()) {
        const QRegularExpressionMatch run = runs.next();
        struct Group {
            qsizetype start, end;
        };
        QList<Group> groups;
        // The search runs on the whole text from the run's start, so group positions are offsets
        // into the text itself; it would go on past the run, hence the stop at its end.
        for (auto it = digitGroup.globalMatch(text, run.capturedStart()); it.hasNext();) {
            const QRegularExpressionMatch g = it.next();
            if (g.capturedStart() >= run.capturedEnd())
                break;
            groups.append({g.capturedStart(), g.capturedEnd()});
        }
        // From each group on, the most groups that hold at most 19 digits;
        // 13 or more of them are a card number, masked as one.
        for (qsizetype first = 0; first < groups.size();) {
            qsizetype digits = 0, last = first;
            // Groups are taken whole, never split. With five groups of four, the first four make
            // 16 digits and a fifth would make 20, so the loop stops at four.
            while (last < groups.size() &&
                   digits + (groups[last].end - groups[last].start) <= kLongest) {
                digits += groups[last].end - groups[last].start;
                ++last;
            }
            // Too few digits from this group on, so the next group gets its turn as a start. A
            // single group of more than 19 digits also lands here with a count of 0; stepping on
            // is what keeps the loop from standing still.
            if (digits < kShortest) {
                ++first;
                continue;
            }
            const qsizetype start = groups[first].start, end = groups[last - 1].end;
            // Masking swaps one character for one and keeps the length, so offsets found in the
            // original text stay right in the result after earlier replacements.
            result.replace(start, end - start, maskCardNumber(text.mid(start, end - start)));
            first = last;
        }
    }
    return result;
}

QString maskCardElementsIn(const QString &text, const QString &tag)
{
    const QString name = QRegularExpression::escape(tag);
    // The tag is escaped so that it matches literally, and the shortest match ends each element at
    // its first closing tag instead of running on to the last one.
    const QRegularExpression element(
        QLatin1Char('<') + name + QStringLiteral(">(.*?)</") + name + QLatin1Char('>'),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString masked;
    qsizetype from = 0;
    auto it = element.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies everything since the previous element's content, including the opening tag, then
        // the masked content; the closing tag is picked up by the next copy or the final one.
        masked += text.mid(from, m.capturedStart(1) - from) + maskCardNumber(m.captured(1));
        from = m.capturedEnd(1);
    }
    masked += text.mid(from);
    return maskCardNumbersIn(masked);
}
