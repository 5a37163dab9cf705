#pragma once
// A typed value of the expression language and of typed field access.
#include <string>

#include "xbase/date.h"

namespace xbase
{

enum class ValueType { Character, Numeric, Date, Logical };

struct Value {
    ValueType type = ValueType::Character;
    std::string text;   // Character: the bytes (Windows-1252), padded as stored
    double number = 0;  // Numeric
    JulianDay date = 0; // Date: 0 is the empty date
    bool logical = false;

    static Value character(std::string s)
    {
        Value v;
        v.type = ValueType::Character;
        v.text = std::move(s);
        return v;
    }
    static Value numeric(double n)
    {
        Value v;
        v.type = ValueType::Numeric;
        v.number = n;
        return v;
    }
    static Value ofDate(JulianDay d)
    {
        Value v;
        v.type = ValueType::Date;
        v.date = d;
        return v;
    }
    static Value boolean(bool b)
    {
        Value v;
        v.type = ValueType::Logical;
        v.logical = b;
        return v;
    }
};

} // namespace xbase
