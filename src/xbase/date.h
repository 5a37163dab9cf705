#pragma once
// Dates in the engine are Julian day numbers; 0 is the empty date. Tables
// store them as "YYYYMMDD", index keys as the day number.
#include <cstdint>
#include <string>
#include <string_view>

namespace xbase
{

using JulianDay = int32_t;

struct Ymd {
    int year = 0;
    int month = 0;
    int day = 0;
};

bool isValidYmd(int year, int month, int day);
// 0 when the date is not a valid calendar date.
JulianDay julianFromYmd(int year, int month, int day);
Ymd ymdFromJulian(JulianDay jd);
// "YYYYMMDD" to a day number; blanks give 0; anything else gives -1.
JulianDay julianFromDtos(std::string_view text);
// Day number to "YYYYMMDD"; 0 gives eight blanks.
std::string dtosFromJulian(JulianDay jd);
// Today's date comes from the engine clock (xbase/engineclock.h).

} // namespace xbase
