#pragma once
// The number an index key of a Numeric value stands for: the 8 bytes
// xbase::encodeNumberKey makes, read back (a key of another length gives 0).
#include <cstdint>
#include <cstring>
#include <string_view>

namespace testsupport
{

inline double decodeNumberKey(std::string_view key8)
{
    constexpr uint64_t signBit = 0x8000000000000000ull;
    if (key8.size() != 8)
        return 0;
    uint64_t bits = 0;
    for (unsigned char c : key8)
        bits = (bits << 8) | c;
    bits = (bits & signBit) ? (bits & ~signBit) : ~bits;
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace testsupport
