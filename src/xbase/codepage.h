#pragma once
// Conversion between the Windows-1252 text stored in tables and the UTF-8
// text the program works with.
#include <string>
#include <string_view>

namespace xbase
{

// Table text is Windows-1252; the program above works in UTF-8.
// The five bytes Windows-1252 leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) become U+0081, U+008D,
// U+008F, U+0090 and U+009D, so every byte string survives a round trip.
std::string cp1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become `replacement`; invalid UTF-8 sequences too
// (one replacement for each maximal invalid part, as Unicode recommends).
std::string utf8ToCp1252(std::string_view utf8, char replacement = '?');

} // namespace xbase
