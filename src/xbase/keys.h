#pragma once
// Index keys of Numeric and Date values: 8 bytes that sort, compared as
// unsigned bytes, in the order of the numbers they stand for. Character keys
// need no encoding (the field bytes are the key).
#include <string>

#include "xbase/date.h"

namespace xbase
{

// The IEEE-754 double, big-endian; for a positive number (and for both zeros)
// the sign bit is set, for a negative one all bits are inverted.
std::string encodeNumberKey(double v);
// The day number as a double, encoded as above; the empty date is day 0.
std::string encodeDateKey(JulianDay day);

} // namespace xbase
