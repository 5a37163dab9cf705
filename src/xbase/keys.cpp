/*
 * Dates become doubles and share the number encoding, so both kinds of key order alike.
 */
#include "xbase/keys.h"

#include <cstdint>
#include <cstring>

namespace xbase
{

namespace
{
constexpr uint64_t kSignBit = 0x8000000000000000ull;
}

std::string encodeNumberKey(double v)
{
    if (v == 0)
        v = 0.0; // -0 sorts and compares as 0
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // Inverting makes larger magnitudes sort lower: -2.0 (C000...) becomes 3FFF..., below -1.0
    // (BFF0...) at 400F..., and 1.0 becomes BFF0...
    bits = (bits & kSignBit) ? ~bits : (bits | kSignBit);
    std::string key(8, '\0');
    for (int i = 0; i < 8; ++i)
        key[size_t(i)] = char(bits >> (56 - 8 * i));
    return key;
}

std::string encodeDateKey(JulianDay day)
{
    return encodeNumberKey(double(day));
}

} // namespace xbase
