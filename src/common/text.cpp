/*
 * Cleans, splits and searches text, reads and rounds numbers, and appends text to files. The
 * filters share keepOnly and differ in the test they hand it; the letter and digit tests accept
 * ASCII alone. The one state kept between calls is a per-thread chain, which OperationScope fills
 * and empties and LISTSTACK reads. MAKEPSTRING reads its bytes as Windows-1252, and STRING2FILE
 * writes its text in that code page.
 */
#include "common/text.h"

#include "common/messages.h"
#include "platform/paths.h"
#include "xbase/codepage.h"
#include "xbase/numtext.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace
{

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

QString keepOnly(const QString &text, bool (*keep)(QChar))
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (keep(c))
            out.append(c);
    return out;
}

bool inSet(QChar c, const char *set)
{
    for (const char *p = set; *p; ++p)
        if (c == QLatin1Char(*p))
            return true;
    return false;
}

// A control code as MAKEPSTRING reads it: the whole part of the number the
// entry starts with, kept within +-10^12.
long long leadingInteger(const QString &text)
{
    // The clamp comes before the cast, because converting a double beyond the range of long long
    // is undefined.
    return static_cast<long long>(std::trunc(std::clamp(VAL(text), -1e12, 1e12)));
}

// Thread-local chain of the operations marked with OperationScope.
struct ActiveOperation {
    // Only the pointer is kept, so the name must outlive its scope, as a string literal does.
    const char *name;
    const char *function;
    int line;
};

std::vector<ActiveOperation> &activeOperations()
{
    thread_local std::vector<ActiveOperation> chain;
    return chain;
}

} // namespace

// Strips U+0020 only, so tabs and line breaks at the ends stay. An all-blank text becomes empty.
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString trimLeadingBlanks(const QString &text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text.at(begin) == QLatin1Char(' '))
        ++begin;
    return text.mid(begin);
}

QString trimTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

double VAL(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return xbase::val(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// Rounds half away from zero on the decimal digits, not on the binary fraction. For 2.345 to 2
// decimals, keep is 3 of the digits 2345, the next digit 5 lifts 234 to 235, and 235e-2 reads back
// as 2.35. Negative decimals round left of the point: 1250 at -2 becomes 13e2, or 1300.
double ROUND(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // The shortest text that reads back as this double is its decimal value.
    char buffer[400];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc())
        return value;
    std::string text(buffer, end);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.erase(0, 1);
    const std::size_t point = text.find('.');
    std::string digits = text;
    std::size_t whole = text.size();
    if (point != std::string::npos) {
        digits.erase(point, 1);
        whole = point;
    }
    // Digits to keep, counted from the first digit.
    const long long keep = static_cast<long long>(whole) + decimals;
    if (keep >= static_cast<long long>(digits.size()))
        return value;
    if (keep < 0)
        return 0.0;
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
    if (up) {
        long long i = keep - 1;
        // The carry runs left through the nines; past the first digit it adds a new one, so 9.996
        // to 2 decimals goes from 999 to 1000 and gives 10.
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0)
            ++kept[static_cast<std::size_t>(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    if (kept.empty())
        return 0.0;
    // kept now holds the rounded value times 10^decimals.
    std::string result = kept + "e" + std::to_string(-decimals);
    double rounded = 0;
    std::from_chars(result.data(), result.data() + result.size(), rounded);
    // Adding 0.0 turns a negative zero into plain zero, as when -0.001 is rounded to 2 decimals.
    return (negative ? -rounded : rounded) + 0.0;
}

// Keeps digits and points, then takes the sign from a minus anywhere in the text: "1,234.50-"
// leaves 1234.50 and gives -1234.5. Since a second point ends the number, "1.2.3" is 1.2. Without
// any digit the result is 0.
double NUMERIC(const QString &text)
{
    const QString trimmed = trimBlanks(text);
    const QString kept = NUMSTRING(trimmed);
    // The leading part of the kept text that forms a number: digits, one
    // point, digits. A second point ends it.
    std::string number;
    bool point = false;
    for (QChar c : kept) {
        if (c == QLatin1Char('.')) {
            if (point)
                break;
            point = true;
        }
        number.push_back(static_cast<char>(c.unicode()));
    }
    double value = 0;
    if (number.find_first_of("0123456789") != std::string::npos) {
        if (number.front() == '.')
            number.insert(number.begin(), '0');
        std::from_chars(number.data(), number.data() + number.size(), value);
    }
    if (trimmed.contains(QLatin1Char('-')))
        value = -value;
    return value + 0.0;
}

QString NUMSTRING(const QString &text)
{
    return keepOnly(text, [](QChar c) { return isDigit(c) || c == QLatin1Char('.'); });
}

bool ISNUMSTRING(const QString &text)
{
    for (QChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

QString RTNUM(const QString &text)
{
    const QString trimmed = trimBlanks(text);
    qsizetype start = trimmed.size();
    while (start > 0 && isDigit(trimmed.at(start - 1)))
        --start;
    return trimmed.mid(start);
}

// Turns a comma list of decimal codes into characters: "27,112,0," loses its trailing comma and
// gives the bytes 27, 112 and 0. They gather in a std::string with its own length, so a zero byte
// counts as data and does not end the text.
QString MAKEPSTRING(const QString &codes)
{
    QString list = codes;
    while (!list.isEmpty() && !isDigit(list.back()))
        list.chop(1);
    std::string bytes;
    qsizetype comma;
    while ((comma = list.indexOf(QLatin1Char(','))) >= 0) {
        const QString entry = list.left(comma);
        if (!entry.isEmpty()) {
            const long long code = leadingInteger(entry);
            if (code < 256)
                bytes.push_back(static_cast<char>(static_cast<unsigned char>(code & 0xFF)));
        }
        list = list.mid(comma + 1);
    }
    // The last entry has no comma after it, so the loop leaves it for this step, which adds a byte
    // even when the list is empty.
    bytes.push_back(static_cast<char>(static_cast<unsigned char>(leadingInteger(list) & 0xFF)));
    const std::string utf8 = xbase::cp1252ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString ALPHANUMERIC(const QString &text)
{
    return keepOnly(text, [](QChar c) { return isLetter(c) || isDigit(c); });
}

QString CLEANSTRING(const QString &text)
{
    return keepOnly(text, [](QChar c) {
        return isLetter(c) || isDigit(c) || c == QLatin1Char('.') || c == QLatin1Char(' ');
    });
}

QString CLEANSTR2(const QString &text)
{
    QString out = keepOnly(
        text, [](QChar c) { return isLetter(c) || isDigit(c) || inSet(c, " .-@&(){},/\\+_"); });
    if (out.endsWith(QLatin1Char(',')))
        out.chop(1);
    // A text with an @ returns before the case change and keeps its letters as typed.
    if (out.contains(QLatin1Char('@')))
        return out;
    // Proper case: a letter that follows a letter or digit is small, any
    // other letter starts a word and is capital.
    bool inWord = false;
    for (QChar &c : out) {
        if (isLetter(c))
            c = inWord ? c.toLower() : c.toUpper();
        // Digits count as part of a word, so "3RD" becomes "3rd"; a hyphen ends one, so
        // "smith-jones" becomes "Smith-Jones".
        inWord = isLetter(c) || isDigit(c);
    }
    return out;
}

// Only white space starts a new word here, unlike in CLEANSTR2: "smith-jones" becomes
// "Smith-jones".
QString properCase(const QString &text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        if (wordStart && c.isLetter())
            c = c.toUpper();
        wordStart = c.isSpace();
    }
    return result;
}

// The kept signs are written as a raw literal, so that the set reads as the
// characters it keeps, its one backslash included, with no escapes between.
QString CLEANSTRING2(const QString &text)
{
    // The trim follows the filter, since dropping a sign at either end can leave a blank there.
    return trimBlanks(keepOnly(text, [](QChar c) {
        return isLetter(c) || inSet(c, R"(1234567890-/\#@$&()+=*%!.?><{}[] )");
    }));
}

QString CLEANSTR3(const QString &text)
{
    // CR and LF need the ordinary literal, because a raw one would read them as a backslash and a
    // letter. The trim leaves line breaks at the ends.
    return trimBlanks(keepOnly(text, [](QChar c) {
        return isLetter(c) || inSet(c, R"(1234567890-/\#@$&()+=*%!.?><{}[] )"
                                       "\r\n");
    }));
}

// Empty parts between delimiters are kept, but a blank remainder after the last one is dropped:
// "a,,b, " split at "," gives "a", "" and "b". Parts are not trimmed.
QStringList STRING2ARRAY(const QString &text, const QString &delimiter)
{
    QStringList parts;
    if (delimiter.isEmpty()) {
        if (!trimBlanks(text).isEmpty())
            parts.append(text);
        return parts;
    }
    qsizetype from = 0;
    qsizetype at;
    while ((at = text.indexOf(delimiter, from)) >= 0) {
        parts.append(text.mid(from, at - from));
        from = at + delimiter.size();
    }
    const QString rest = text.mid(from);
    if (!trimBlanks(rest).isEmpty())
        parts.append(rest);
    return parts;
}

QString ARRAY2STRING(const QStringList &values, const QString &delimiter)
{
    QString out;
    for (qsizetype i = 0; i + 1 < values.size(); ++i)
        out += values.at(i) + delimiter;
    return out;
}

// Unlike STRING2ARRAY, trims blanks around each part and keeps an empty last one: "a , b," split
// at "," gives "a", "b" and "". The result has at least one part, even for an empty text, which
// matters to callers that count fields.
QStringList FT_PARSE(const QString &text, const QString &delimiter)
{
    QStringList parts;
    QString rest = trimBlanks(text);
    if (!delimiter.isEmpty()) {
        qsizetype at;
        while ((at = rest.indexOf(delimiter)) >= 0) {
            parts.append(trimTrailingBlanks(rest.left(at)));
            rest = trimLeadingBlanks(rest.mid(at + delimiter.size()));
        }
    }
    parts.append(rest);
    return parts;
}

// Returns a position counted from 1, or 0 for no match. Starting at minus the length of find makes
// the first search begin at 0; each later one begins after the previous match, so "ab" for the
// second time in "abcab" gives 4.
int FT_FINDITH(const QString &find, const QString &text, int occurrence, bool ignoreCase)
{
    if (find.isEmpty() || occurrence < 1)
        return 0;
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The occurrences are counted in the text itself: cutting the earlier
    // ones out first could join two halves into an occurrence that the text
    // does not hold ("ab" twice in "aabb") and give a position of no match.
    qsizetype at = -find.size();
    for (int n = 0; n < occurrence; ++n) {
        at = text.indexOf(find, at + find.size(), cs);
        if (at < 0)
            return 0;
    }
    return static_cast<int>(at + 1);
}

OperationScope::OperationScope(const char *name, std::source_location where)
{
    activeOperations().push_back({name, where.function_name(), static_cast<int>(where.line())});
}

// Removes whichever entry is last, so scopes must end in reverse order on the thread that opened
// them, as local objects do.
OperationScope::~OperationScope()
{
    activeOperations().pop_back();
}

QString LISTSTACK(std::source_location where)
{
    QString text = QStringLiteral("Please Note The Following Before Calling For Support:\r\r");
    const auto &chain = activeOperations();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        int line = it->line;
        // The innermost entry holds the line where its scope was opened; when the call comes from
        // that same function, the line of the call is shown instead.
        if (it == chain.rbegin() && std::string_view(it->function) == where.function_name())
            line = static_cast<int>(where.line());
        text += QStringLiteral("Called from: ") + QString::fromLatin1(it->name) +
                QStringLiteral(" (") + QString::number(line) + QStringLiteral(")\r");
    }
    return text;
}

void STRING2FILE(const QString &text, const QString &fileName, bool eraseFirst)
{
    // The file as this machine spells it, found whatever the case of its name.
    const QString path = platform::resolvePath(fileName);
    // Append mode keeps what the file already holds, so starting afresh needs this removal before
    // the open.
    if (eraseFirst)
        QFile::remove(path);
    const std::string bytes = xbase::utf8ToCp1252(text.toStdString());
    QFile file(path);
    // Unbuffered, so the text goes out in one write; appending, so that
    // entries of several stations sharing the file land at its end.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        MSG(file.errorString(), QStringLiteral("FILE ERROR IN FUNCTION STRING2FILE"));
        return;
    }
    const qint64 written = file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // A failed write returns -1, so this signed comparison catches it as well as a short write. An
    // empty text writes 0 of 0 bytes and shows no message.
    if (written < static_cast<qint64>(bytes.size()))
        MSG(file.errorString(), QStringLiteral("FILE ERROR IN FUNCTION STRING2FILE"));
    file.close();
}
