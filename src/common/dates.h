#pragma once
// Date and time helpers: long dates for documents, the 24-hour time of day,
// Monday-based weeks, ages, the time between two date-and-time points and
// short blocking pauses. Today and now come from the installed clock.
#include <QDate>
#include <QString>
#include <array>
#include <variant>

// The long date: "January 5, 2017", or "5 January, 2017" with QuebecFlag on.
// Documents the register builds pass forRegister, which gives the French
// month names under QuebecFlag ("5 Janvier, 2017"). An empty date, or a
// text shorter than 10 characters, gives "No Date".
QString FORMDATE(const QDate &date, bool forRegister = false);
// The month's name, 1 to 12; French and unaccented when asked for.
QString monthName(int month, bool french = false);

// The current time as hours without a leading zero, ":", two-digit minutes
// and one blank ("9:05 ", "14:30 ").
QString AMPMTIME();

// The Monday of the week holding the date; an empty date stays empty.
QDate BOW(const QDate &date);
// (to - from + 1) / 7 weeks, or -1 when from is after to.
double INWEEKS(const QDate &from, const QDate &to);
// Week 1 to 53 of the current year: week 1 is the Monday-to-Sunday week
// holding 1 January of this year, and every earlier date; later years cap
// at 53.
int WEEKNO(const QDate &date);
// Whole years from the birth date to today; 0 for an empty date. A 29
// February birthday comes on 1 March in other years.
int AGE(const QDate &birthDate);

// One side of FT_ELAPSED's date position: a date, or a time text standing
// for today at that time. An empty date is taken as today.
using DateOrTime = std::variant<QDate, QString>;

struct ElapsedUnit {
    double whole; // whole units in what remained after the larger units
    double total; // the whole span in this unit, with its fraction
};
// Rows: days, hours, minutes, seconds.
using ElapsedTable = std::array<ElapsedUnit, 4>;

// The span from start to end. Times are "HH:MM" or "HH:MM:SS"; an empty time
// is midnight. Negative when the end lies before the start.
ElapsedTable FT_ELAPSED(const DateOrTime &startDate, const DateOrTime &endDate,
                        const QString &startTime = QString(), const QString &endTime = QString());

// Blocks for the given number of seconds (at least 1) of elapsed time,
// without processing window messages; a wait across midnight ends on time.
void TIMEWAITER(double seconds);

// The short date format of the whole program: "MM/dd/yyyy", or "dd/MM/yyyy"
// when dates are shown day first (DayFirstDates).
QString currentDateFormat();
// A date in the short date format; the empty date gives an empty text.
QString dateToText(const QDate &date);
// As dateToText, but the empty date gives the date format with blanks for its
// digits ("  /  /    "), so a column or message keeps its width.
QString dateToTextOrBlank(const QDate &date);
// A text read as a date in the short date format (outer blanks ignored,
// single-digit days and months accepted); a null date when it is none.
QDate textToDate(const QString &text);
