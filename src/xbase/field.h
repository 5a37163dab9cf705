#pragma once
// A field of a table: what its descriptor in the file header says.
#include <cstdint>
#include <string>

namespace xbase
{

struct FieldDef {
    std::string name;   // as the caller spells it; the file keeps the first ten characters
    char type = 'C';    // C, N, D, L, M (F, I, Y, B, O, G read from foreign files)
    uint32_t width = 0; // declared width; L is always stored as 1, D as 8, M as 10
    uint8_t decimals = 0;
};

struct FieldInfo {
    std::string name; // the stored name (at most ten characters), upper case
    char type = 'C';
    uint32_t width = 0; // stored width in bytes
    uint8_t decimals = 0;
    uint32_t offset = 0; // byte offset in the record, after the deletion flag byte
};

} // namespace xbase
