// Date and time helpers and the clock they read.
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "support/manual_clock.h"

#include <gtest/gtest.h>

namespace
{

// Puts a hand-set clock behind the date helpers, so that "today" is whatever a test says and
// results do not depend on the day of the run. Tests that need a certain day set it before calling
// the helper; the others pass in the dates they need.
class DatesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Tests here change program-wide values such as QuebecFlag, so the values are reset before
        // and after each one.
        resetProgramValues();
        installService<Clock>(&clock);
    }
    void TearDown() override
    {
        // The service was given the address of a member of this fixture. TearDown runs before the
        // destructor, so the clock is withdrawn while it still exists.
        installService<Clock>(nullptr);
        resetProgramValues();
    }
    void setToday(int year, int month, int day, QTime time = QTime(12, 0))
    {
        clock.setNow(QDateTime(QDate(year, month, day), time));
    }
    ManualClock clock;
};

TEST_F(DatesTest, FormDateWritesTheLongDate)
{
    // The two flags act together: quebec alone puts the day first but keeps the English month, and
    // the French name needs forRegister as well. forRegister without quebec changes nothing.
    // French months are written without accents, as in Aout and Decembre.
    const struct {
        QDate date;
        bool quebec;
        bool forRegister;
        const char *expected;
    } cases[] = {
        {QDate(2017, 5, 1), false, false, "May 1, 2017"},
        {QDate(2017, 5, 1), false, true, "May 1, 2017"},
        {QDate(2017, 5, 1), true, false, "1 May, 2017"},
        {QDate(2017, 5, 1), true, true, "1 Mai, 2017"},
        {QDate(2017, 1, 5), true, true, "5 Janvier, 2017"},
        {QDate(2026, 12, 15), false, false, "December 15, 2026"},
        {QDate(2026, 12, 15), true, true, "15 Decembre, 2026"},
        {QDate(2026, 8, 9), true, true, "9 Aout, 2026"},
        {QDate(), false, false, "No Date"},
        {QDate(), true, true, "No Date"},
        {QDate(99, 5, 1), false, false, "No Date"}, // "May 1, 99" is too short
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.date.toString(Qt::ISODate).toStdString()
                                          << " quebec " << c.quebec << " pos " << c.forRegister);
        // Set for each case, false included, because the flag is global and would keep the value
        // of the case before.
        QuebecFlag = c.quebec;
        EXPECT_EQ(FORMDATE(c.date, c.forRegister), QString::fromLatin1(c.expected));
    }
}

TEST_F(DatesTest, AmPmTimeDropsOneLeadingZero)
{
    // The result is a 24-hour time with one blank at its end. Only the first zero goes, so 00:07
    // becomes "0:07 ", and seconds are cut and not rounded: 13:07:59 gives 13:07.
    const struct {
        QTime time;
        const char *expected;
    } cases[] = {
        {QTime(9, 5), "9:05 "},       {QTime(0, 7), "0:07 "},   {QTime(14, 30), "14:30 "},
        {QTime(13, 7, 59), "13:07 "}, {QTime(10, 0), "10:00 "},
    };
    for (const auto &c : cases) {
        setToday(2017, 5, 1, c.time);
        EXPECT_EQ(AMPMTIME(), QString::fromLatin1(c.expected)) << c.expected;
    }
}

TEST_F(DatesTest, WeeksRunMondayToSunday)
{
    // 7 May 2017 is a Sunday.
    EXPECT_EQ(BOW(QDate(2017, 5, 7)), QDate(2017, 5, 1));
    // A Monday is its own start of week, while the Sunday above goes back six days. An invalid
    // date comes back invalid.
    EXPECT_EQ(BOW(QDate(2017, 5, 1)), QDate(2017, 5, 1));
    EXPECT_EQ(BOW(QDate(2017, 5, 3)), QDate(2017, 5, 1));
    EXPECT_EQ(BOW(QDate(2017, 5, 8)), QDate(2017, 5, 8));
    EXPECT_EQ(BOW(QDate()), QDate());

    // Both end days count: 1 to 7 May is seven days or 1.0, and a single day is 1/7, not zero.
    EXPECT_DOUBLE_EQ(INWEEKS(QDate(2017, 5, 1), QDate(2017, 5, 7)), 1.0);
    EXPECT_DOUBLE_EQ(INWEEKS(QDate(2017, 5, 1), QDate(2017, 5, 1)), 1.0 / 7.0);
    EXPECT_DOUBLE_EQ(INWEEKS(QDate(2017, 5, 1), QDate(2017, 5, 10)), 10.0 / 7.0);
    // A reversed span gives exactly -1, a marker and not a length; counting both ends would have
    // made it 0.
    EXPECT_EQ(INWEEKS(QDate(2017, 5, 2), QDate(2017, 5, 1)), -1.0);
}

TEST_F(DatesTest, WeekNumbersCountFromTheWeekOfFirstJanuaryThisYear)
{
    // The number is the whole weeks since the Monday of the week holding 1 January, plus one. For
    // 9 January 2017 that Monday is 26 December 2016, 14 days earlier, so 2 + 1 = 3. For 31
    // December it is 370 days, 52 whole weeks, so 53. For 8 January 2018 the count would reach 55
    // and is capped.
    const struct {
        QDate today;
        QDate date;
        int expected;
    } cases[] = {
        // 1 January 2017 is a Sunday: week 1 runs from 26 December 2016.
        {QDate(2017, 6, 1), QDate(2017, 1, 1), 1},
        {QDate(2017, 6, 1), QDate(2017, 1, 2), 2},
        {QDate(2017, 6, 1), QDate(2017, 1, 8), 2},
        {QDate(2017, 6, 1), QDate(2017, 1, 9), 3},
        {QDate(2017, 6, 1), QDate(2017, 12, 31), 53},
        // The week holding 1 January and everything before it is week 1.
        {QDate(2017, 6, 1), QDate(2016, 12, 26), 1},
        {QDate(2017, 6, 1), QDate(2016, 12, 25), 1},
        {QDate(2017, 6, 1), QDate(2016, 3, 14), 1},
        // 1 January 2019 is a Tuesday.
        {QDate(2019, 3, 1), QDate(2019, 1, 1), 1},
        {QDate(2019, 3, 1), QDate(2019, 1, 6), 1},
        {QDate(2019, 3, 1), QDate(2019, 1, 7), 2},
        {QDate(2019, 3, 1), QDate(2018, 12, 31), 1},
        // The year is today's, whatever the date's: last year's dates are
        // week 1, later years' are capped at 53.
        {QDate(2019, 3, 1), QDate(2017, 1, 9), 1},
        {QDate(2017, 6, 1), QDate(2018, 1, 8), 53},
        {QDate(2017, 6, 1), QDate(2019, 6, 1), 53},
        {QDate(2017, 6, 1), QDate(), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        // The clock moves with each case because WEEKNO takes its year from today and not from its
        // argument.
        clock.setNow(QDateTime(c.today, QTime(12, 0)));
        EXPECT_EQ(WEEKNO(c.date), c.expected);
    }
}

TEST_F(DatesTest, AgeCountsBirthdaysPassed)
{
    // A birthday counts from the day itself. Someone born on 29 February is still 16 on 28
    // February 2017 and turns 17 on 1 March; an invalid birth date gives 0.
    const struct {
        QDate today;
        QDate birth;
        int expected;
    } cases[] = {
        {QDate(2017, 5, 1), QDate(1980, 5, 1), 37},   {QDate(2017, 4, 30), QDate(1980, 5, 1), 36},
        {QDate(2017, 5, 2), QDate(1980, 5, 1), 37},   {QDate(2017, 1, 1), QDate(1980, 12, 31), 36},
        {QDate(2017, 2, 28), QDate(2000, 2, 29), 16}, {QDate(2017, 3, 1), QDate(2000, 2, 29), 17},
        {QDate(2020, 2, 29), QDate(2000, 2, 29), 20}, {QDate(2017, 5, 1), QDate(), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        clock.setNow(QDateTime(c.today, QTime(12, 0)));
        EXPECT_EQ(AGE(c.birth), c.expected);
    }
}

TEST_F(DatesTest, ElapsedSplitsASpanIntoUnits)
{
    const QDate day(2017, 5, 1);
    // Rows 0 to 3 are days, hours, minutes and seconds. "total" is the entire span in that unit,
    // "whole" what remains after the larger units: 8 h 45 min is 8.75 hours or 525 minutes in
    // total, but 8 and 45 as whole parts.
    ElapsedTable shift = FT_ELAPSED(day, day, QStringLiteral("08:30"), QStringLiteral("17:15"));
    EXPECT_DOUBLE_EQ(shift[1].total, 8.75);
    EXPECT_DOUBLE_EQ(shift[2].total, 525);
    EXPECT_EQ(shift[0].whole, 0);
    EXPECT_EQ(shift[1].whole, 8);
    EXPECT_EQ(shift[2].whole, 45);
    EXPECT_EQ(shift[3].whole, 0);

    // With the times left out both ends fall at the same time of day, so the days come out even.
    ElapsedTable month = FT_ELAPSED(day, day.addDays(30));
    EXPECT_EQ(month[0].whole, 30);
    EXPECT_DOUBLE_EQ(month[0].total, 30);
    EXPECT_EQ(month[1].whole, 0);
    EXPECT_EQ(month[2].whole, 0);
    EXPECT_EQ(month[3].whole, 0);

    // The invoice code's days overdue: the days between the dates.
    ElapsedTable overdue =
        FT_ELAPSED(day, day.addDays(45), QStringLiteral("00:00:01"), QStringLiteral("23:59:59"));
    // From 00:00:01 to 23:59:59 is 23:59:58, just short of another day, so the day count stays at
    // 45.
    EXPECT_EQ(overdue[0].whole, 45);
    EXPECT_EQ(overdue[1].whole, 23);
    EXPECT_EQ(overdue[2].whole, 59);
    EXPECT_EQ(overdue[3].whole, 58);

    // An overnight shift with seconds.
    ElapsedTable night =
        FT_ELAPSED(day, day.addDays(1), QStringLiteral("22:00:30"), QStringLiteral("06:15:00"));
    // 22:00:30 to midnight is 1:59:30, and 6:15:00 more makes 8:14:30, or 29670 seconds.
    EXPECT_DOUBLE_EQ(night[3].total, 8 * 3600 + 14 * 60 + 30);
    EXPECT_EQ(night[1].whole, 8);
    EXPECT_EQ(night[2].whole, 14);
    EXPECT_EQ(night[3].whole, 30);

    // An end before the start is negative in every row.
    ElapsedTable back = FT_ELAPSED(day, day, QStringLiteral("10:00"), QStringLiteral("08:30"));
    // Whole parts are cut towards zero and each carries the sign: -90 minutes is -1 hour and -30
    // minutes, not -2 hours and +30.
    EXPECT_DOUBLE_EQ(back[1].total, -1.5);
    EXPECT_EQ(back[1].whole, -1);
    EXPECT_EQ(back[2].whole, -30);

    // The hours of a time are the number it starts with, sign and all.
    ElapsedTable signedHours =
        FT_ELAPSED(day, day, QStringLiteral("-1:30"), QStringLiteral("2:00"));
    // The sign belongs to the hour alone: "-1:30" is -60 + 30 = -30 minutes, so the span up to
    // 2:00 is 150 minutes.
    EXPECT_DOUBLE_EQ(signedHours[2].total, 2 * 60 - (-1 * 60 + 30));
}

TEST_F(DatesTest, ElapsedTakesATimeInTheDatePositionAsTodayAtThatTime)
{
    setToday(2017, 5, 10);
    // The start is 10 May at 08:00, and the "23:00" given as its time is passed over; had it
    // counted, the span to 09:00 next day would be 10 hours and not 25.
    ElapsedTable fromText = FT_ELAPSED(QStringLiteral("08:00"), QDate(2017, 5, 11),
                                       QStringLiteral("23:00"), QStringLiteral("09:00"));
    EXPECT_DOUBLE_EQ(fromText[1].total, 25);
    // An empty date is today too.
    ElapsedTable fromEmpty = FT_ELAPSED(QDate(), QDate(2017, 5, 12));
    EXPECT_DOUBLE_EQ(fromEmpty[0].total, 2);
}

// A clock whose sleeps wake early, as real sleeps may.
class EarlyWakingClock : public ManualClock
{
  public:
    using ManualClock::ManualClock;
    void wait(double seconds) override
    {
        // Counts the sleeps and cuts each to 0.3 seconds at most, so a waiter that trusts a single
        // sleep would return far too soon.
        ++waits;
        ManualClock::wait(seconds < 0.3 ? seconds : 0.3);
    }
    int waits = 0;
};

TEST(TimeWaiterTest, WaitsTheElapsedTimeAtLeastOneSecond)
{
    // The wait starts half a second before midnight, so a waiter that compared times of day would
    // see the time fall back to zero midway.
    EarlyWakingClock clock(QDateTime(QDate(2017, 5, 1), QTime(23, 59, 59, 500)));
    installService<Clock>(&clock);
    TIMEWAITER(2);
    // The total is exactly 2 although one sleep gives at most 0.3, so the last sleep must be cut
    // to what is left.
    EXPECT_DOUBLE_EQ(clock.waited(), 2);
    EXPECT_GT(clock.waits, 1);
    EXPECT_EQ(clock.now(), QDateTime(QDate(2017, 5, 2), QTime(0, 0, 1, 500)));

    // Zero, negative and short requests are raised to one second. Each gets a fresh clock, so
    // waited() starts from nothing.
    for (double asked : {0.0, -3.0, 0.25}) {
        ManualClock manual;
        installService<Clock>(&manual);
        TIMEWAITER(asked);
        EXPECT_DOUBLE_EQ(manual.waited(), 1) << asked;
    }
    // The clocks installed above are local objects, so none may stay in service once the test is
    // over.
    installService<Clock>(nullptr);
}

TEST(SystemClockTest, WaitsInRealTime)
{
    SystemClock clock;
    const double start = clock.elapsed();
    clock.wait(0.05);
    // The lower bound is strict because wait() must not return early. The upper one is loose, as a
    // busy machine may wake the test late.
    EXPECT_GE(clock.elapsed() - start, 0.05);
    EXPECT_LT(clock.elapsed() - start, 5.0);
    // One second of difference is allowed, since the clock may tick between the two readings.
    EXPECT_LE(qAbs(clock.now().secsTo(QDateTime::currentDateTime())), 1);
}

} // namespace
