// Numbers out of text: VAL's leading number and a stored numeric field's value.
#include "xbase/numtext.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace
{

using namespace std::string_literals;

// Reading stops at the first character that cannot continue the number, so "1e3" gives 1; 400
// nines, beyond a double's range, give 0.
TEST(NumText, ValReadsTheLeadingNumber)
{
    const struct {
        // The s suffix keeps zero bytes: "\0\0 42"s has five characters, a plain literal would end
        // at the first.
        std::string text;
        double value;
    } cases[] = {
        {"12.50", 12.5},  {"  -12.5kg", -12.5}, {"+7", 7},     {"1.2.3", 1.2},
        {"5.", 5},        {".25", 0.25},        {"-.5", -0.5}, {"1e3", 1},
        {"1,5", 1},       {"- 5", 0},           {"abc", 0},    {"", 0},
        {"\0\0 42"s, 42}, {"\t5", 0},           {"-", 0},      {std::string(400, '9'), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(xbase::val(c.text), c.value);
    }
    // -0.0 equals 0.0, so only the sign bit tells them apart.
    EXPECT_FALSE(std::signbit(xbase::val("-0")));
}

// Unlike val, an exponent counts and trailing text voids the number: "12.5kg" gives 0, while
// padding zero bytes after " 7" do not matter.
TEST(NumText, FieldNumberNeedsTheWholeTextToBeTheNumber)
{
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"     12.50", 12.5}, {"  -3 ", -3},  {"1.5E+2", 150}, {"1e", 0},
        {"12.5kg", 0},        {"1 2", 0},     {"", 0},         {"   ", 0},
        {"\0\0\0"s, 0},       {" 7\0\0"s, 7}, {".", 0},        {"+.5", 0.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(xbase::fieldNumber(c.text), c.value);
    }
}

} // namespace
