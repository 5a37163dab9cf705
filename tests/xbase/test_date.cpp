/*
 * Checks the conversions between calendar dates, day numbers and eight-digit text in both
 * directions, and the two special results: 0 for a blank date, -1 for text that names no day.
 */
#include <gtest/gtest.h>

#include "xbase/date.h"

using namespace xbase;

TEST(Date, RoundTripsThroughDayNumberAndText)
{
    struct Case {
        int y, m, d;
        const char *dtos;
    } cases[] = {{2026, 12, 21, "20261221"},
                 {2000, 2, 29, "20000229"},
                 {1899, 12, 30, "18991230"},
                 {1, 1, 1, "00010101"},
                 {9999, 12, 31, "99991231"}};
    for (const auto &c : cases) {
        JulianDay jd = julianFromYmd(c.y, c.m, c.d);
        ASSERT_GT(jd, 0) << c.dtos;
        EXPECT_EQ(dtosFromJulian(jd), c.dtos);
        EXPECT_EQ(julianFromDtos(c.dtos), jd);
        Ymd back = ymdFromJulian(jd);
        EXPECT_EQ(back.year, c.y);
        EXPECT_EQ(back.month, c.m);
        EXPECT_EQ(back.day, c.d);
    }
    EXPECT_EQ(julianFromYmd(2000, 1, 1) - julianFromYmd(1999, 12, 31), 1);
}

TEST(Date, RejectsImpossibleDatesAndKeepsBlankEmpty)
{
    EXPECT_EQ(julianFromDtos("        "), 0);
    EXPECT_EQ(dtosFromJulian(0), "        ");
    // 1900 divides by 100 but not by 400, so it had no February 29; "2026122" is one digit short.
    for (const char *bad : {"20260230", "19000229", "2026131 ", "abcdefgh", "2026122", "20261300"})
        EXPECT_EQ(julianFromDtos(bad), -1) << bad;
}
