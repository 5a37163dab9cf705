/*
 * Converts between calendar dates, Julian day numbers and eight-digit date text, using integer
 * arithmetic only. Text is parsed to year, month and day, checked, then turned into a day number;
 * formatting goes the opposite way.
 */
#include "xbase/date.h"

namespace xbase
{

bool isValidYmd(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = days[month - 1];
    // 2000 is a leap year, 1900 is not.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        last = 29;
    return day <= last;
}

JulianDay julianFromYmd(int year, int month, int day)
{
    if (!isValidYmd(year, month, day))
        return 0;
    // Proleptic Gregorian calendar to Julian day number.
    int a = (14 - month) / 12;
    // January and February count as months 10 and 11 of the year before, so the leap day falls at
    // the end of the counted year. 2000-01-01 has a = 1, y = 6799, m = 10 and gives 2451545.
    int y = year + 4800 - a;
    int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

Ymd ymdFromJulian(JulianDay jd)
{
    if (jd <= 0)
        return {};
    // 64 bits, as 4 * a would overflow for large day numbers.
    int64_t a = int64_t(jd) + 32044;
    int64_t b = (4 * a + 3) / 146097;
    int64_t c = a - 146097 * b / 4;
    int64_t d = (4 * c + 3) / 1461;
    int64_t e = c - 1461 * d / 4;
    int64_t m = (5 * e + 2) / 153;
    Ymd r;
    r.day = int(e - (153 * m + 2) / 5 + 1);
    r.month = int(m + 3 - 12 * (m / 10));
    r.year = int(100 * b + d - 4800 + m / 10);
    return r;
}

JulianDay julianFromDtos(std::string_view text)
{
    bool blank = true;
    for (char c : text)
        if (c != ' ' && c != '\0')
            blank = false;
    if (blank)
        return 0;
    // Tested after the blank check, so blank text of any length, even empty, gives 0.
    if (text.size() != 8)
        return -1;
    int v[3] = {0, 0, 0};
    const int len[3] = {4, 2, 2};
    size_t pos = 0;
    for (int part = 0; part < 3; ++part) {
        for (int i = 0; i < len[part]; ++i, ++pos) {
            char c = text[pos];
            if (c < '0' || c > '9')
                return -1;
            v[part] = v[part] * 10 + (c - '0');
        }
    }
    JulianDay jd = julianFromYmd(v[0], v[1], v[2]);
    // No valid date has day number 0, so 0 here can only mean a refused date such as 20230230.
    return jd == 0 ? -1 : jd;
}

std::string dtosFromJulian(JulianDay jd)
{
    if (jd <= 0)
        return std::string(8, ' ');
    Ymd d = ymdFromJulian(jd);
    char buf[8];
    const int parts[3] = {d.year % 10000, d.month % 100, d.day % 100};
    const int widths[3] = {4, 2, 2};
    char *p = buf;
    for (int i = 0; i < 3; ++i) {
        int v = parts[i];
        // Digits are filled from the right, which pads with zeros: month 3 becomes "03".
        for (int k = widths[i] - 1; k >= 0; --k) {
            p[k] = char('0' + v % 10);
            v /= 10;
        }
        p += widths[i];
    }
    return std::string(buf, 8);
}

} // namespace xbase
