/*
 * Appends one row per call to the station's card error file and sets the file aside once it has
 * grown large. CARDERRORLOG stamps the row with date and time, has cardErrorLogRow pick and mask
 * the reply's values, and puts the header first when the file is new. A failed write is shown on
 * the screen and not returned to the caller.
 */
#include "register/cards/gatewayerrorlog.h"

#include <QFile>
#include <QFileInfo>

#include "common/carddata.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/xmlparse.h"
#include "platform/paths.h"
#include "xbase/codepage.h"

namespace
{
constexpr qint64 kRollOverSize = 1000000;

// The reply's element, or empty when the reply does not name the tag.
QString column(const QString &upperReply, const char *tag)
{
    // The search is case-sensitive, so the caller passes the reply already in capitals.
    const QString name = QString::fromLatin1(tag);
    return upperReply.contains(name) ? XML_PARSE(upperReply, name) : QString();
}
} // namespace

QString cardErrorLogPath()
{
    return DataFolder + QStringLiteral("Card_Errors") + StationCode + QStringLiteral(".csv");
}

QString cardErrorLogArchivePath(const QDate &day)
{
    return DataFolder + QStringLiteral("Card_Errors") + StationCode + QLatin1Char('_') +
           QString::number(day.day()) + monthName(day.month()) + QString::number(day.year()) +
           QStringLiteral(".csv");
}

QString cardErrorLogHeader()
{
    return QStringLiteral(
        "Date,Time,Clerk,Invoice,Command,Amount,Errorcode,Message,Card Type,Card No.,Reference");
}

QString cardErrorLogRow(const QString &reply, const QString &date, const QString &time,
                        const QString &clerk, const QString &invoice)
{
    const QString upper = reply.toUpper();
    QString card;
    // A card number ending in 1234 becomes ***1234. Without the tag the column stays empty, and
    // the later columns keep their place.
    if (upper.contains(QLatin1String("CARDNUMBER")))
        card = QStringLiteral("***") + XML_PARSE(upper, QStringLiteral("CARDNUMBER")).right(4);
    const QString row = QStringList{date,
                                    time,
                                    clerk,
                                    invoice.trimmed(),
                                    column(upper, "COMMAND"),
                                    column(upper, "AUTHAMT"),
                                    column(upper, "ERRORCODE"),
                                    column(upper, "RESULTTEXT"),
                                    column(upper, "CARDTYPE"),
                                    card,
                                    column(upper, "REFDATA")}
                            .join(QLatin1Char(','));
    // A card number written out anywhere else in the reply is masked too.
    return maskCardNumbersIn(row);
}

void CARDERRORLOG(const QString &reply, const QString &invoice)
{
    const Clock &clock = service<Clock>();
    QString text =
        cardErrorLogRow(reply, dateToText(clock.today()), AMPMTIME(), CurrentStaff, invoice) +
        QStringLiteral("\r\n");
    const QString path = platform::resolvePath(cardErrorLogPath());
    QFile file(path);
    // Asked before the open, because opening for reading and writing creates a missing file.
    const bool existed = file.exists();
    if (!existed)
        text = cardErrorLogHeader() + QStringLiteral("\r\n") + text;
    const QByteArray bytes = QByteArray::fromStdString(xbase::utf8ToCp1252(text.toStdString()));
    qint64 sizeBefore = 0;
    // Starts at -1, which no byte count equals, so a failed open is reported by the same test as a
    // short write.
    qint64 written = -1;
    // Unbuffered, so that a write the disk does not take is seen here and
    // not lost unreported at the close.
    if (file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        sizeBefore = file.size();
        // This open mode starts at position 0, so without the seek the row would overwrite the
        // header.
        file.seek(sizeBefore);
        written = file.write(bytes);
    }
    if (written != bytes.size())
        MSG(file.errorString(), QStringLiteral("FILE ERROR WRITING CARD ERROR LOG"));
    file.close();
    // A taken dated name leaves the file in place; the next row tries again.
    if (sizeBefore > kRollOverSize)
        QFile::rename(path, platform::resolvePath(cardErrorLogArchivePath(clock.today())));
}
