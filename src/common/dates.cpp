#include "common/dates.h"

#include "common/clock.h"
#include "common/globals.h"
#include "common/text.h"

#include <cmath>

namespace
{

// The number standing at the start of a time part, as xBase's VAL reads it;
// a part that starts with no number is 0.
double leadingNumber(const QString &text)
{
    return VAL(text);
}

// Seconds since midnight of "HH:MM" or "HH:MM:SS": hours are the number at
// the start, minutes the two characters after the first colon (the first
// two of a time without one), seconds the number after the last of two or
// more colons.
double secondsOf(const QString &time)
{
    const double hours = leadingNumber(time);
    const qsizetype first = time.indexOf(QLatin1Char(':'));
    const double minutes = leadingNumber(first < 0 ? time.left(2) : time.mid(first + 1, 2));
    const double seconds = time.count(QLatin1Char(':')) >= 2
                               ? leadingNumber(time.mid(time.lastIndexOf(QLatin1Char(':')) + 1))
                               : 0;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

} // namespace

QString monthName(int month, bool french)
{
    static const char *const english[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
    static const char *const frenchNames[] = {"Janvier",   "Fevrier", "Mars",     "Avril",
                                              "Mai",       "Juin",    "Juillet",  "Aout",
                                              "Septembre", "Octobre", "Novembre", "Decembre"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(french ? frenchNames[month - 1] : english[month - 1]);
}

QString FORMDATE(const QDate &date, bool forRegister)
{
    const QString noDate = QStringLiteral("No Date");
    if (!date.isValid())
        return noDate;
    const QString month = monthName(date.month(), QuebecFlag && forRegister);
    const QString day = QString::number(date.day());
    const QString year = QString::number(date.year());
    const QString text = QuebecFlag ? day + QLatin1Char(' ') + month + QStringLiteral(", ") + year
                                    : month + QLatin1Char(' ') + day + QStringLiteral(", ") + year;
    return text.trimmed().size() < 10 ? noDate : text;
}

QString AMPMTIME()
{
    QString text =
        service<Clock>().timeOfDay().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ');
    if (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    return text;
}

QDate BOW(const QDate &date)
{
    if (!date.isValid())
        return date;
    // Qt numbers Monday 1 to Sunday 7.
    return date.addDays(1 - date.dayOfWeek());
}

double INWEEKS(const QDate &from, const QDate &to)
{
    if (from > to)
        return -1;
    return static_cast<double>(from.daysTo(to) + 1) / 7.0;
}

int WEEKNO(const QDate &date)
{
    // Week 1 is the Monday-to-Sunday week holding 1 January of today's year:
    // the item's weekly figures hold the current year's weeks, so every
    // earlier date counts as week 1 and a later year's dates as week 53.
    if (!date.isValid())
        return 1;
    const QDate start = BOW(QDate(service<Clock>().today().year(), 1, 1));
    const int n = static_cast<int>(INWEEKS(start, BOW(date)));
    if (n < 1)
        return 1;
    return n + 1 > 53 ? 53 : n + 1;
}

int AGE(const QDate &birthDate)
{
    if (!birthDate.isValid())
        return 0;
    const QDate today = service<Clock>().today();
    int years = today.year() - birthDate.year();
    if (today.month() < birthDate.month() ||
        (today.month() == birthDate.month() && today.day() < birthDate.day()))
        --years;
    return years;
}

ElapsedTable FT_ELAPSED(const DateOrTime &startDate, const DateOrTime &endDate,
                        const QString &startTime, const QString &endTime)
{
    const QDate today = service<Clock>().today();
    QDate startDay = today;
    QDate endDay = today;
    QString startClock = startTime;
    QString endClock = endTime;
    // A time text in a date position is that side's time, today. An empty
    // date counts as today too: it names no day, and reckoning from day zero
    // of the calendar would give a span of thousands of years.
    if (const QDate *d = std::get_if<QDate>(&startDate)) {
        if (d->isValid())
            startDay = *d;
    } else {
        startClock = std::get<QString>(startDate);
    }
    if (const QDate *d = std::get_if<QDate>(&endDate)) {
        if (d->isValid())
            endDay = *d;
    } else {
        endClock = std::get<QString>(endDate);
    }

    const double total = static_cast<double>(startDay.daysTo(endDay)) * 86400.0 +
                         secondsOf(endClock) - secondsOf(startClock);
    static const double units[] = {86400.0, 3600.0, 60.0, 1.0};
    ElapsedTable table{};
    double rest = total;
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i].whole = std::trunc(rest / units[i]) + 0.0;
        table[i].total = total / units[i];
        rest -= table[i].whole * units[i];
    }
    return table;
}

void TIMEWAITER(double seconds)
{
    if (seconds < 1)
        seconds = 1;
    Clock &clock = service<Clock>();
    const double start = clock.elapsed();
    for (;;) {
        const double left = seconds - (clock.elapsed() - start);
        if (left <= 0)
            break;
        clock.wait(left);
    }
}

QString currentDateFormat()
{
    return DayFirstDates ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy");
}

QString dateToText(const QDate &date)
{
    return date.isValid() ? date.toString(currentDateFormat()) : QString();
}

QString dateToTextOrBlank(const QDate &date)
{
    if (date.isValid())
        return dateToText(date);
    QString blank = currentDateFormat();
    for (QChar &c : blank)
        if (c.isLetter())
            c = QLatin1Char(' ');
    return blank;
}

QDate textToDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDate d = QDate::fromString(t, currentDateFormat());
    if (!d.isValid())
        d = QDate::fromString(t, DayFirstDates ? QStringLiteral("d/M/yyyy")
                                               : QStringLiteral("M/d/yyyy"));
    return d;
}
