#include "xbase/numtext.h"

#include <charconv>
#include <system_error>

namespace xbase
{
namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\0';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the number at `s[i]`: sign, digits, one point and digits. Moves `i`
// past what it read; `first` is where the digits (after the sign) begin.
// True when it read at least one digit.
bool scanDecimal(std::string_view s, size_t &i, size_t &first)
{
    bool digits = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    first = i;
    while (i < s.size() && isDigit(s[i]))
        ++i, digits = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, digits = true;
    }
    return digits;
}

double convert(std::string_view s, size_t first, size_t end, bool negative)
{
    double v = 0;
    const auto r = std::from_chars(s.data() + first, s.data() + end, v);
    if (r.ec != std::errc() || r.ptr != s.data() + end)
        return 0;
    return negative ? -v : v;
}

} // namespace

double val(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    size_t first = 0;
    if (!scanDecimal(text, i, first))
        return 0;
    // "-0" reads as 0, not as a negative zero.
    return convert(text, first, i, negative) + 0.0;
}

double fieldNumber(std::string_view text)
{
    size_t i = 0;
    size_t end = text.size();
    while (i < end && isBlank(text[i]))
        ++i;
    while (end > i && isBlank(text[end - 1]))
        --end;
    const std::string_view s = text.substr(0, end);
    const bool negative = i < s.size() && s[i] == '-';
    size_t first = 0;
    if (!scanDecimal(s, i, first))
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        size_t k = j;
        while (k < s.size() && isDigit(s[k]))
            ++k;
        if (k == j)
            return 0;
        i = k;
    }
    if (i != s.size())
        return 0;
    return convert(s, first, i, negative);
}

} // namespace xbase
