/*
 * Converts text between Windows-1252 and UTF-8 in both directions. Lookup tables for the bytes
 * 0x80..0xFF are built at compile time from one list of code points, so the two directions cannot
 * disagree. Both converters copy ASCII runs whole and handle only the rest byte by byte: one looks
 * up ready-made UTF-8, the other decodes a sequence to a code point and searches for its byte.
 */
#include "xbase/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace xbase
{

namespace
{

// Code points of the bytes 0x80..0x9F; the rest of the upper half is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t codePointOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char16_t(byte);
}

// UTF-8 of each byte 0x80..0xFF: at most three bytes.
struct Utf8Entry {
    char bytes[3];
    unsigned char length;
};

constexpr std::array<Utf8Entry, 128> makeUtf8Table()
{
    std::array<Utf8Entry, 128> table{};
    for (int i = 0; i < 128; ++i) {
        // No code point here is below 0x80, so the one-byte form never arises. Byte 0x80 is U+20AC
        // and takes three bytes, E2 82 AC; byte 0xE9 stays U+00E9 and takes two, C3 A9.
        const unsigned cp = i < 32 ? kHigh[i] : unsigned(0x80 + i);
        Utf8Entry &e = table[i];
        if (cp < 0x800) {
            e.bytes[0] = static_cast<char>(0xC0 | cp >> 6);
            e.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
            e.length = 2;
        } else {
            e.bytes[0] = static_cast<char>(0xE0 | cp >> 12);
            e.bytes[1] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            e.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
            e.length = 3;
        }
    }
    return table;
}

constexpr std::array<Utf8Entry, 128> kUtf8 = makeUtf8Table();

// The code points above U+00FF that Windows-1252 holds, sorted, with their bytes.
struct Reverse {
    char16_t codePoint;
    unsigned char byte;
};

// The size 27 is the 32 entries of kHigh less the five that map to themselves. It must match the
// filter below: a spare slot would stay zero and sort to the front.
constexpr std::array<Reverse, 27> makeReverseTable()
{
    std::array<Reverse, 27> table{};
    size_t n = 0;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] > 0xFF)
            table[n++] = {kHigh[i], static_cast<unsigned char>(0x80 + i)};
    // kHigh is in byte order, not code point order (0x20AC comes before 0x0192), and byteOf
    // searches this table by halving.
    std::sort(table.begin(), table.end(),
              [](const Reverse &a, const Reverse &b) { return a.codePoint < b.codePoint; });
    return table;
}

constexpr std::array<Reverse, 27> kReverse = makeReverseTable();

// The byte for a code point, or -1 when Windows-1252 has none.
int byteOf(uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    // In 0x80..0x9F only the five code points that kHigh maps to themselves have a byte: U+0081
    // gives 0x81, but U+0080 gives -1 because byte 0x80 is U+20AC.
    if (cp < 0xA0)
        return codePointOf(static_cast<unsigned char>(cp)) == cp ? int(cp) : -1;
    if (cp > 0xFFFF)
        return -1;
    auto it = std::lower_bound(kReverse.begin(), kReverse.end(), cp,
                               [](const Reverse &r, uint32_t c) { return r.codePoint < c; });
    return it != kReverse.end() && it->codePoint == cp ? int(it->byte) : -1;
}

size_t asciiRunEnd(std::string_view s, size_t i)
{
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

} // namespace

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Only a guess: each high byte grows by one or two bytes, and text with many of them makes the
    // string grow further.
    out.reserve(bytes.size() + bytes.size() / 8);
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t end = asciiRunEnd(bytes, i);
        out.append(bytes.data() + i, end - i);
        i = end;
        for (; i < bytes.size() && static_cast<unsigned char>(bytes[i]) >= 0x80; ++i) {
            const Utf8Entry &e = kUtf8[static_cast<unsigned char>(bytes[i]) - 0x80];
            out.append(e.bytes, e.length);
        }
    }
    return out;
}

std::string utf8ToCp1252(std::string_view utf8, char replacement)
{
    std::string out;
    // Enough for any input, since every sequence or broken part takes at least one byte and yields
    // exactly one.
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const size_t end = asciiRunEnd(utf8, i);
        out.append(utf8.data() + i, end - i);
        i = end;
        if (i >= n)
            break;

        // One multi-byte sequence, or its longest valid beginning when it is
        // broken off; either way `i` moves past what was looked at.
        const auto lead = static_cast<unsigned char>(utf8[i++]);
        size_t more = 0;
        uint32_t cp = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        // 0xC0 and 0xC1 could only start overlong forms, so they fall to the last branch with
        // stray continuation bytes and 0xF5..0xFF, each replaced singly.
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0; // overlong
            else if (lead == 0xED)
                high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            cp = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90; // overlong
            else if (lead == 0xF4)
                high = 0x8F; // beyond U+10FFFF
        } else {
            out.push_back(replacement);
            continue;
        }
        bool valid = true;
        for (size_t k = 0; k < more; ++k) {
            const unsigned char c = i < n ? static_cast<unsigned char>(utf8[i]) : 0;
            const unsigned char lo = k == 0 ? low : 0x80;
            const unsigned char hi = k == 0 ? high : 0xBF;
            // The byte that does not fit is not consumed; it starts the next round. E2 82 41 thus
            // gives one replacement and then "A".
            if (i >= n || c < lo || c > hi) {
                valid = false;
                break;
            }
            // For E2 82 AC, cp goes 0x2, 0x82, 0x20AC, which byteOf turns into 0x80.
            cp = cp << 6 | (c & 0x3F);
            ++i;
        }
        const int byte = valid ? byteOf(cp) : -1;
        out.push_back(byte < 0 ? replacement : static_cast<char>(byte));
    }
    return out;
}

} // namespace xbase
