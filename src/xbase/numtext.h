#pragma once
// Numbers read out of text as xBase reads them: VAL() of key and filter
// expressions and of every layer above the engine, and the value a stored
// numeric field holds. Plain C++ on bytes; no locale is consulted.
#include <string_view>

namespace xbase
{

// VAL(): leading blanks (spaces, and the NUL bytes some programs pad fields
// with) are skipped, then an optional sign, digits with at most one decimal
// point; the first other character ends the number ("  -12.5kg" gives
// -12.5, "1.2.3" gives 1.2, "1e3" gives 1). No digit gives 0, as does a
// number too large for a double; "-0" gives 0, never a negative zero.
double val(std::string_view text);

// The number a stored N or F field holds: the whole text between its blanks
// must be the number (an exponent is allowed); blank or anything else gives 0.
double fieldNumber(std::string_view text);

} // namespace xbase
