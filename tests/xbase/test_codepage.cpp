/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 text in both directions. A table of
 * known pairs is run each way, single bytes are compared with iconv's result, and text that has no
 * Windows-1252 form or is not valid UTF-8 must come out with a replacement character in its place.
 * The tests share no state.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include "xbase/codepage.h"

using namespace xbase;

TEST(Codepage, ConvertsCharactersBothWays)
{
    struct Case {
        const char *utf8;
        const char *cp1252;
    } cases[] = {
        {"Caf\u00e9 au lait", "Caf\xe9 au lait"},
        {"\u20ac 12,50", "\x80 12,50"},
        {"\u201equoted\u201c", "\x84quoted\x93"},
        {"3 \u2030", "3 \x89"},
        {"\u0178\u017e\u0160\u2122\u02dc", "\x9f\x9e\x8a\x99\x98"},
        {"\u00a0\u00ff\u00c4", "\xa0\xff\xc4"},
        {" ~\t\r\nASCII 0-9", " ~\t\r\nASCII 0-9"},
        {"\u0081\u008d\u008f\u0090\u009d", "\x81\x8d\x8f\x90\x9d"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    }

    // The zero byte is text like any other.
    EXPECT_EQ(cp1252ToUtf8(std::string("a\0\xe9", 3)), std::string("a\0\u00e9", 4));
    EXPECT_EQ(utf8ToCp1252(std::string("a\0\u00e9", 4)), std::string("a\0\xe9", 3));
}

// Every defined byte agrees with the C library's converter, and every byte,
// the undefined five included, survives the way to UTF-8 and back.
TEST(Codepage, AgreesWithIconvForEveryByte)
{
    iconv_t cd = iconv_open("UTF-8", "CP1252");
    if (cd == iconv_t(-1))
        GTEST_SKIP() << "iconv has no CP1252";
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const char in[1] = {static_cast<char>(b)};
        char out[8];
        char *inPtr = const_cast<char *>(in), *outPtr = out;
        size_t inLeft = 1, outLeft = sizeof out;
        const bool defined = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1);
        if (defined) {
            EXPECT_EQ(cp1252ToUtf8(std::string_view(in, 1)), std::string(out, outPtr)) << b;
        }
        // Bytes that iconv rejects join the string too, so the round trip below is what covers
        // them.
        all.push_back(in[0]);
    }
    iconv_close(cd);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

// A valid character without a counterpart gives one replacement. Malformed input gives one for the
// longest stretch that could still have begun a character: \xe2\x82 before x gives a single ?,
// while in \xe0\x80\xaf the second byte cannot follow the first, so the three bytes give one each.
TEST(Codepage, ReplacesWhatWindows1252CannotHold)
{
    struct Case {
        const char *name;
        std::string utf8;
        std::string cp1252;
    } cases[] = {
        {"CJK", "\u65e5\u672c", "??"},
        {"emoji", "a\U0001F600b", "a?b"},
        {"C1 control outside the five", "\u0080\u009f", "??"},
        {"Latin Extended", "\u0100\u0151", "??"},
        {"lone continuation bytes", "\x80\xbf", "??"},
        {"bytes never in UTF-8", "\xc0\xc1\xf5\xff", "????"},
        {"overlong slash", "\xc0\xaf", "??"},
        {"overlong three bytes", "\xe0\x80\xaf", "???"},
        {"surrogate", "\xed\xa0\x80", "???"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "????"},
        {"euro cut off before text", "\xe2\x82x", "?x"},
        {"cut off at the end", "ok\xf0\x9f\x98", "ok?"},
        {"valid after invalid", "\xff\u00e9\u20ac", "?\xe9\x80"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252) << c.name;
    EXPECT_EQ(utf8ToCp1252("\u65e5 \xff", '_'), "_ _");
}
