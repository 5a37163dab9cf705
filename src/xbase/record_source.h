#pragma once
// What an expression needs of the record it is evaluated on. The table class
// implements it; tests can implement it over a plain array.
#include <cstdint>
#include <string>
#include <string_view>

#include "xbase/field.h"

namespace xbase
{

class RecordSource
{
  public:
    virtual ~RecordSource() = default;

    // Index of the field named `name` (0-based), -1 when there is none.
    // Case-free; a name longer than ten characters is found through its
    // first ten, as the file stores it.
    virtual int fieldIndex(std::string_view name) const = 0;
    virtual const FieldInfo &fieldInfo(int index) const = 0;
    // The stored bytes of the field in the current record (width bytes).
    virtual std::string_view rawField(int index) const = 0;
    // Text of a memo field of the current record; empty when it has none.
    virtual std::string memoText(int index) const = 0;
    virtual uint32_t recordNumber() const = 0;
    virtual bool isDeleted() const = 0;
};

} // namespace xbase
