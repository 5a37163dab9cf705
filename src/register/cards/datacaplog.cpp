#include "register/cards/datacaplog.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include "common/carddata.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "platform/paths.h"
#include "xbase/codepage.h"
#include "xbase/service.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

// Every digit but the last four as "X"; a value without digits unchanged.
QString maskedDigits(const QString &value)
{
    qsizetype digits = 0;
    for (const QChar c : value)
        digits += c.isDigit() ? 1 : 0;
    QString out = value;
    qsizetype seen = 0;
    for (QChar &c : out)
        if (c.isDigit() && ++seen <= digits - 4)
            c = u'X';
    return out;
}

} // namespace

// The log and its set-aside copies are in the station's settings folder,
// which a Windows station keeps at its fixed place on drive C.
QString cardRequestLogPath()
{
    return SettingsFolder + QStringLiteral("cards.TXT");
}

// On a Windows station the set-aside log is "c:\POS_Settings\Cards Ending " and
// the date; here it takes the same name in the station's settings folder.
QString cardRequestLogArchiveName(const QDate &day)
{
    return QStringLiteral("Cards Ending ") + QString::number(day.day()) + QLatin1Char('-') +
           QLocale(QLocale::English).monthName(day.month()) + QLatin1Char('-') +
           QString::number(day.year()) + QStringLiteral(".txt");
}

QString cardRequestLogSafe(const QString &text)
{
    static const QRegularExpression cvv(QStringLiteral("(<CVVData>)(.*?)(</CVVData>)"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression account(QStringLiteral("(<AcctNo>)(.*?)(</AcctNo>)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    QString safe = text;
    safe.replace(cvv, QStringLiteral("\\1\\3"));
    QString out;
    qsizetype from = 0;
    auto it = account.globalMatch(safe);
    while (it.hasNext()) {
        const auto m = it.next();
        out += safe.mid(from, m.capturedStart(2) - from) + maskedDigits(m.captured(2));
        from = m.capturedEnd(2);
    }
    out += safe.mid(from);
    return maskCardNumbersIn(out);
}

QString cardRequestLogEntry(const QString &request, const QString &response)
{
    return kCrLf + QString(50, u'-') + kCrLf + kCrLf + QStringLiteral("REQUEST BY : ") +
           CurrentStaff.toUpper() + kCrLf + kCrLf + cardRequestLogSafe(request) + kCrLf + kCrLf +
           QString(20, u'-') + kCrLf + kCrLf + QStringLiteral("RESPONSE:  ") + kCrLf + kCrLf +
           cardRequestLogSafe(response);
}

void appendCardRequestLog(const QString &entry)
{
    const QString path = platform::resolvePath(cardRequestLogPath());
    // Whatever element a card number stands in (track data, a reply's
    // text), it is masked before the entry reaches the file.
    const std::string bytes = xbase::utf8ToCp1252(maskCardNumbersIn(entry).toStdString());
    QFile log(path);
    qint64 written = -1;
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        written = log.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (written < static_cast<qint64>(bytes.size()))
        MSG(log.errorString(), QStringLiteral("FILE ERROR CODE"));
    log.close();
    const QFileInfo info(path);
    if (info.exists() && info.size() > kCardRequestLogLimit) {
        // A dated log of today that is already there is never replaced:
        // the log then grows on and the move is tried after the next entry.
        QFile::rename(path, info.absolutePath() + QLatin1Char('/') +
                                cardRequestLogArchiveName(service<Clock>().today()));
    }
}

void CARDLOG(const QString &request, const QString &response)
{
    appendCardRequestLog(cardRequestLogEntry(request, response));
}

void CHECKARRAY(const QList<CardDataRow> &table)
{
    QString dump;
    for (const CardDataRow &row : table) {
        QString value = row.value;
        if (row.name == QLatin1String("CVVData"))
            value.clear();
        else if (row.name == QLatin1String("AcctNo") || row.name == QLatin1String("R_AcctNo"))
            value = maskedDigits(value);
        dump += row.name + QStringLiteral(" - ") + value + kCrLf;
    }
    CARDLOG(QString(33, u'-') + kCrLf + QStringLiteral("MercuryData Array") + kCrLf, dump);
}
