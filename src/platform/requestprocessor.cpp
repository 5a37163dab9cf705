#include "platform/requestprocessor.h"

#include <array>

namespace platform
{

namespace
{

// The characters of bytes 0x80 to 0x9F in Windows-1252. The five bytes the
// code page leaves undefined stand for the control character of the same
// value, as the system's own conversion gives them.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The single byte of a character in Windows-1252, '?' when it has none.
unsigned char toCodePage(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

char16_t fromCodePage(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

std::u16string throughCodePage(const char16_t *text, qsizetype length)
{
    std::u16string out;
    out.reserve(static_cast<std::size_t>(length));
    for (qsizetype i = 0; i < length; ++i) {
        char16_t c = text[i];
        // A pair of surrogates is one character outside the code page.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        out.push_back(fromCodePage(toCodePage(c >= 0xD800 && c <= 0xDFFF ? u'?' : c)));
    }
    return out;
}

class NoRequestProcessor : public RequestProcessor
{
  public:
    CreatedRequestProcessor create() override { return {kClassNotRegistered, nullptr}; }
};

} // namespace

std::u16string toWideText(const QString &text)
{
    return throughCodePage(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
}

QString fromWideText(const std::u16string &text)
{
    const std::u16string mapped = throughCodePage(text.data(), static_cast<qsizetype>(text.size()));
    return QString::fromUtf16(mapped.data(), static_cast<qsizetype>(mapped.size()));
}

} // namespace platform

template <> platform::RequestProcessor &defaultService<platform::RequestProcessor>()
{
    static platform::NoRequestProcessor none;
    return none;
}
