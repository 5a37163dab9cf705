// The text of a file's bytes.
#include "tables/filetext.h"

#include "xbase/codepage.h"

#include <QStringDecoder>

namespace
{

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// The bytes as UTF-8; false when some of them are not UTF-8.
bool decodeUtf8(QByteArrayView bytes, QString &text)
{
    // Stateless makes a sequence cut off at the end of the bytes an error instead of a wait for
    // more input.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool beyondAscii(const QByteArray &bytes)
{
    // The cast matters where char is signed: byte E9 would otherwise be -23 and never reach 128.
    for (const char b : bytes)
        if (uchar(b) >= 128)
            return true;
    return false;
}

} // namespace

QString fileText(const QByteArray &bytes, FileEncoding encoding)
{
    QString text;
    const bool marked = bytes.startsWith(kUtf8Mark);
    if (encoding == FileEncoding::Utf8 || (encoding == FileEncoding::Detect && marked)) {
        (void)decodeUtf8(QByteArrayView(bytes).sliced(marked ? 3 : 0), text);
        return text;
    }
    // Pure ASCII needs no trial, as both readings agree on it. A lone byte E9 before a letter
    // fails as UTF-8 and falls through to Windows-1252.
    if (encoding == FileEncoding::Detect && beyondAscii(bytes) && decodeUtf8(bytes, text))
        return text;
    return QString::fromStdString(
        xbase::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}
