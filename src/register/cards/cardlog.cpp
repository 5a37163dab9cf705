#include "register/cards/cardlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include "common/carddata.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "controls/windowhelpers.h"
#include "platform/paths.h"
#include "xbase/codepage.h"

namespace
{

constexpr qint64 kCardLogLimit = 200000;

// The program as this machine finds it: a path with a folder part through
// the stored-path mapping (case-free), a bare name on PATH.
QString locateProgram(const QString &program)
{
    const QString trimmed = program.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (platform::lastSeparator(trimmed) < 0)
        return QStandardPaths::findExecutable(trimmed);
    return platform::resolvePath(trimmed);
}

// The start failure of a program that exists or not, as its number.
int startFailure(const QString &located)
{
    const QFileInfo info(located);
    if (located.isEmpty() || !info.exists())
        return kProgramNotFound;
    if (info.isDir() || !info.isExecutable())
        return kProgramAccessDenied;
    return kProgramInvalid;
}

} // namespace

QString cardProgramReason(int errorNumber, const QString &program)
{
    switch (errorNumber) {
    case 2:
        return program + QStringLiteral(" was not found");
    case 5:
        return QStringLiteral("There was a sharing or network access error");
    case 8:
        return QStringLiteral("There is not enough memory to start ") + program;
    case 11:
        return program + QStringLiteral(" is invalid or corrupted");
    case 14:
        return program + QStringLiteral(" is an unknown file type");
    case 16:
        return program + QStringLiteral(" is already running");
    case 19:
        return program + QStringLiteral(" is a compressed file");
    case 20:
        return program + QStringLiteral(" is loading a corrupt DLL");
    default:
        return QStringLiteral("Error number ") + QString::number(errorNumber) +
               QStringLiteral(" was encountered");
    }
}

QString cardProgramErrorText(int errorNumber, const QString &program)
{
    return (cardProgramReason(errorNumber, program) +
            QStringLiteral(" so no transaction was processed."))
        .toUpper();
}

bool CARDPROGRAM(QWidget *window, const QString &program, const QStringList &arguments,
                 const QString &workingFolder)
{
    HourglassPointer hourglass(window);
    const QString located = locateProgram(program);
    int failure = 0;
    if (located.isEmpty() || !QFileInfo(located).isFile() || !QFileInfo(located).isExecutable()) {
        failure = startFailure(located);
    } else {
        // The program is started itself, its switches one argument each:
        // this platform has no shell "open" verb, and no shell reads them.
        QProcess process;
        process.setProgram(located);
        process.setArguments(arguments);
        const QString folder = platform::resolvePath(workingFolder);
        if (QFileInfo(folder).isDir())
            process.setWorkingDirectory(folder);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start();
        if (!process.waitForStarted(-1)) {
            failure = startFailure(located);
        } else {
            // The card program has its own window; the register waits for
            // it, however long the cashier takes.
            process.waitForFinished(-1);
        }
    }
    if (failure == 0)
        return true;
    MSG_STOP(cardProgramErrorText(failure, program), QStringLiteral("CARD PROCESSING ERROR"));
    return false;
}

QString cardLogPath()
{
    return SettingsFolder + QStringLiteral("Cardlog.txt");
}

QString cardLogEntry(const QDateTime &when, const QString &text)
{
    const QDate day = when.date();
    // AMPMTIME's form of the time of day, at `when`.
    const QTime time = when.time();
    const QString clock = QString::number(time.hour()) + QLatin1Char(':') +
                          QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) +
                          QLatin1Char(' ');
    return QString::number(day.day()) + QLatin1Char('-') + monthName(day.month()) +
           QLatin1Char('-') + QString::number(day.year()) + QLatin1Char('-') + clock +
           QStringLiteral("\r\n") + text + QStringLiteral("\r\n\r\n");
}

QString cardLogArchiveName(const QDate &day)
{
    return QStringLiteral("Card Recs To ") + QString::number(day.day()) + QLatin1Char('-') +
           monthName(day.month()) + QLatin1Char('-') + QString::number(day.year()) +
           QStringLiteral(".txt");
}

void LOGRESPONSE(const QString &text)
{
    const QString path = platform::resolvePath(cardLogPath());
    const QDateTime now = service<Clock>().now();
    // A card number never reaches the log in full: it is kept to its last
    // four digits, as everywhere else a card number is kept.
    const std::string bytes =
        xbase::utf8ToCp1252(cardLogEntry(now, maskCardNumbersIn(text)).toStdString());
    QFile log(path);
    const QString title = QStringLiteral(R"(ERROR WRITING C:\POS_SETTINGS\CARDLOG.TXT)");
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        MSG(log.errorString(), title);
        return;
    }
    const qint64 sizeBefore = log.size();
    const qint64 written = log.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (written < static_cast<qint64>(bytes.size()))
        MSG(log.errorString(), title);
    log.close();
    if (sizeBefore <= kCardLogLimit)
        return;
    // The full log is set aside beside itself, in the settings folder: the
    // program's working folder is no fixed place on this platform. A dated
    // log of that day that is already there is never replaced; the log then
    // grows on and the move is tried again after the next entry.
    QFile::rename(path, QFileInfo(path).absolutePath() + QLatin1Char('/') +
                            cardLogArchiveName(now.date()));
}

QChar LRC(const QString &text)
{
    char16_t code = 0;
    for (const QChar c : text)
        code ^= c.unicode();
    return QChar(code);
}
