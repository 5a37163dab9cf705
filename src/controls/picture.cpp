// Pictures over plain values: the template model, formatting by a picture
// and the conversion of edited text back into values.
#include "controls/picture.h"

#include "common/variants.h"

#include "common/globals.h"
#include "common/text.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace
{

// Places of a template that take a typed character; anything else is a literal. '$' and '*' are
// not among them, although formatNumber fills them with digits.
const QString EditChars = QStringLiteral("ANX9!YL#");

// Characters of a text by 1-based position; a null character outside.
QChar charAt(const QString &text, int n)
{
    return n >= 1 && n <= text.size() ? text.at(n - 1) : QChar();
}

bool isBlank(const QString &text)
{
    // An empty text counts as blank too, which the number reading below relies on when no digit
    // was collected.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

// The three parts of a date format ("MM", "DD", "YYYY" or "YY") with their
// 0-based positions in the format, ordered by position.
struct DatePart {
    QChar kind; // 'M', 'D', 'Y'
    // -1 when the format lacks the part. Such a part stays in the list and sorts to the front, so
    // the list has three entries whatever the format.
    qsizetype position;
    int length;
};

QList<DatePart> dateParts(const QString &format)
{
    const QString upper = format.toUpper();
    QList<DatePart> parts;
    parts.append({u'M', upper.indexOf(QLatin1String("MM")), 2});
    parts.append({u'D', upper.indexOf(QLatin1String("DD")), 2});
    // The four-digit year is looked for first, because "YY" would also be found inside "YYYY" and
    // give a year of two digits.
    const qsizetype year4 = upper.indexOf(QLatin1String("YYYY"));
    if (year4 >= 0)
        parts.append({u'Y', year4, 4});
    else
        parts.append({u'Y', upper.indexOf(QLatin1String("YY")), 2});
    std::stable_sort(parts.begin(), parts.end(),
                     [](const DatePart &a, const DatePart &b) { return a.position < b.position; });
    return parts;
}

// A text read as a date under a format such as "MM/DD/YYYY": three groups of
// digits in the format's order, separated by any other characters; month and
// day of one or two digits, the year with as many digits as the format has.
// Anything else, or an impossible date, gives the empty date.
QDate readDate(const QString &text, const QString &format)
{
    QStringList groups;
    QString current;
    for (QChar c : text) {
        // isDigit also accepts the digits of other scripts, so the range is limited to the ASCII
        // ones.
        if (c.isDigit() && c.unicode() < 128) {
            current += c;
        } else if (!current.isEmpty()) {
            groups.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        groups.append(current);
    const QList<DatePart> parts = dateParts(format);
    if (groups.size() != 3)
        return {};
    int day = 0, month = 0, year = 0;
    // "3/7/2024" gives the groups 3, 7 and 2024; under "MM/DD/YYYY" they pair up as month, day and
    // year.
    for (int i = 0; i < 3; ++i) {
        const QString &group = groups.at(i);
        const DatePart &part = parts.at(i);
        if (part.kind == u'Y') {
            if (group.size() != part.length)
                return {};
            year = group.toInt();
            // Two-digit years belong to the 1900s: 24 is read as 1924.
            if (part.length == 2)
                year += 1900;
        } else {
            if (group.size() > 2)
                return {};
            (part.kind == u'M' ? month : day) = group.toInt();
        }
    }
    // QDate makes an impossible combination such as February 30 an invalid date, which is the
    // empty date here.
    return QDate(year, month, day);
}

// A date written in a format such as "MM/DD/YYYY"; the empty date as the
// format with blanks in its digit places.
QString writeDate(const QDate &date, const QString &format)
{
    QString out = format.toUpper();
    if (!date.isValid()) {
        for (QChar &c : out)
            if (c == u'M' || c == u'D' || c == u'Y')
                c = u' ';
        return out;
    }
    for (const DatePart &part : dateParts(format)) {
        if (part.position < 0)
            continue;
        int number = part.kind == u'M'   ? date.month()
                     : part.kind == u'D' ? date.day()
                                         : date.year();
        if (part.kind == u'Y' && part.length == 2)
            number %= 100;
        // Each number is padded or cut to exactly the length of its part, so the positions found
        // beforehand stay right for the parts still to come.
        out.replace(part.position, part.length,
                    QString::number(number).rightJustified(part.length, u'0', true));
    }
    return out;
}

// Handed out by reference so that NATIONALWORD can change a word in place; the loaded flag keeps a
// later call from undoing such a change.
std::array<QString, 10> &nationalWords()
{
    static std::array<QString, 10> words;
    static bool loaded = false;
    if (!loaded) {
        // The program carries its own English words where a localized run
        // time would supply them.
        words = {QStringLiteral("T"),
                 QStringLiteral("F"),
                 QStringLiteral("TRUE"),
                 QStringLiteral("FALSE"),
                 QStringLiteral("Y"),
                 QStringLiteral("N"),
                 QStringLiteral("YES"),
                 QStringLiteral("NO"),
                 QString(),
                 QString()};
        loaded = true;
    }
    return words;
}

QString formatNumber(double value, const PictureParts &parts)
{
    const QString &functions = parts.functions;
    const QString &templ = parts.templ;
    const bool european = functions.contains(u'E');
    const QChar decSep = european ? QChar(u',') : decimalSeparator();
    const QChar thousSep = european ? QChar(u'.') : thousandsSeparator();

    if (templ.isEmpty()) {
        if (functions.contains(u'Z') && value == 0)
            return {};
        QString text = QString::number(value, 'f', 10);
        // 2.5 is first written "2.5000000000" and cut to "2.5". The loop ends once the point
        // itself is gone, so 100 keeps its zeros.
        while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
            text.chop(1);
        return text;
    }

    const auto isDigitPos = [](QChar t) {
        return t == u'9' || t == u'#' || t == u'$' || t == u'*';
    };
    const qsizetype dot = templ.indexOf(u'.');
    // Digit places before this index take the whole part, those after it the decimals; without a
    // point the whole template is whole part.
    const qsizetype intEnd = dot < 0 ? templ.size() : dot; // 0-based, exclusive
    int intPositions = 0;
    int decPositions = 0;
    for (qsizetype i = 0; i < templ.size(); ++i) {
        if (!isDigitPos(templ.at(i)))
            continue;
        if (i < intEnd)
            ++intPositions;
        else
            ++decPositions;
    }

    // Sign and zero are judged on the rounded value: -0.004 with two decimals is 0 and gets no
    // minus sign.
    const double rounded = ROUND(value, decPositions);
    if (functions.contains(u'Z') && rounded == 0)
        return QString(templ.size(), u' ');
    const bool negative = rounded < 0;
    const bool parens = negative && (functions.contains(u'(') || functions.contains(u')'));
    const bool debit = negative && functions.contains(u'X');
    // A negative number shows a minus sign only when neither parentheses nor DB mark it already.
    // With both functions it gets both marks.
    const bool minusSign = negative && !parens && !debit;

    const QString digits = QString::number(std::fabs(rounded), 'f', decPositions);
    const qsizetype point = digits.indexOf(u'.');
    QString intDigits = point < 0 ? digits : digits.left(point);
    const QString decDigits = point < 0 ? QString() : digits.mid(point + 1);
    // Under ".99" the "0" of 0.50 has no place to go; left in, it would count as an overflow
    // below.
    if (intDigits == QLatin1String("0") && intPositions == 0)
        intDigits.clear();

    QString out = templ;
    // A number too wide for its places is shown as asterisks rather than cut: 1234.5 under
    // "999.99" gives "***.**". The minus sign needs a place as well, so -123 under "999" overflows
    // too.
    if (intDigits.size() + (minusSign ? 1 : 0) > intPositions) {
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (isDigitPos(templ.at(i)))
                out[i] = u'*';
            else if (i == dot)
                out[i] = decSep;
        }
        return out;
    }

    // Integer part, from the decimal point leftwards.
    qsizetype next = intDigits.size() - 1; // the digit still to place
    // The check above leaves a free digit place for the minus sign, which goes to the first place
    // left of the digits.
    bool signPlaced = !minusSign;
    for (qsizetype i = intEnd - 1; i >= 0; --i) {
        const QChar t = templ.at(i);
        if (isDigitPos(t)) {
            if (next >= 0) {
                out[i] = intDigits.at(next--);
            } else if (!signPlaced) {
                out[i] = u'-';
                signPlaced = true;
            } else {
                // Places left over keep their '$' or '*' as fill, so 45 under "$$$$" gives "$$45";
                // other places turn blank.
                out[i] = (t == u'$' || t == u'*') ? t : QChar(u' ');
            }
        } else if (t == u',') {
            // A separator shows only while digits remain to its left: 1234.5 under "9,999.99"
            // gives "1,234.50", but 5.5 leaves the comma's place blank.
            out[i] = next >= 0 ? thousSep : QChar(u' ');
        }
    }
    // Decimal point and decimals.
    qsizetype nextDec = 0;
    // decDigits holds exactly one digit for each decimal place counted above, so the index cannot
    // run past its end.
    for (qsizetype i = intEnd; i < templ.size(); ++i) {
        if (i == dot)
            out[i] = decSep;
        else if (isDigitPos(templ.at(i)))
            out[i] = decDigits.at(nextDec++);
    }

    if (functions.contains(u'B')) {
        // Trimming moves the number to the left edge; the padding keeps the width of the template.
        const qsizetype width = out.size();
        out = out.trimmed().leftJustified(width, u' ');
    }
    if (parens) {
        // The opening parenthesis uses the blank before the number if there is one, while the
        // closing one always lengthens the text: -45 under "@( 9999" gives " (45)", -1234 gives
        // "(1234)".
        qsizetype first = 0;
        while (first < out.size() && out.at(first) == u' ')
            ++first;
        if (first > 0)
            out[first - 1] = u'(';
        else
            out.prepend(u'(');
        out.append(u')');
    }
    if (debit)
        out.append(QLatin1String(" DB"));
    if (functions.contains(u'C') && rounded > 0)
        out.append(QLatin1String(" CR"));
    return out;
}

QString formatText(const QString &text, const PictureParts &parts)
{
    const bool upper = parts.functions.contains(u'!');
    const QString value = upper ? text.toUpper() : text;
    const QString &templ = parts.templ;
    if (templ.isEmpty())
        return value;
    const bool insertLiterals = parts.functions.contains(u'R');
    QString out;
    out.reserve(templ.size());
    // Index of the next character to take from the text. With R, literals do not advance it:
    // "5551234" under "@R 999-9999" becomes "555-1234". Without R the text is expected to hold the
    // literals itself, and its character at such a place is replaced.
    qsizetype next = 0;
    for (qsizetype i = 0; i < templ.size(); ++i) {
        const QChar t = templ.at(i);
        if (!ISEDITTEMPLCHAR(t)) {
            out += t;
            if (!insertLiterals)
                ++next; // the literal stands in place of the text's character
            continue;
        }
        // A text shorter than the template is filled up with blanks, and a longer one is cut, so
        // the result has one character for each template place.
        QChar c = next < value.size() ? value.at(next) : QChar(u' ');
        ++next;
        if (t == u'!')
            c = c.toUpper();
        out += c;
    }
    return out;
}

QString formatLogic(bool value, const PictureParts &parts)
{
    const QString yes = value ? QStringLiteral("Y") : QStringLiteral("N");
    const QString truth = value ? QString(trueLetter()) : QString(falseLetter());
    // The Y function gives a fixed Y or N, while the other letters follow the national words and
    // change when those are replaced.
    if (parts.templ.isEmpty())
        return parts.functions.contains(u'Y') ? yes : truth;
    QString out;
    for (QChar t : parts.templ) {
        if (t == u'Y')
            out += yes;
        else if (t == u'L')
            out += truth;
        else
            out += t;
    }
    return out;
}

} // namespace

QString runtimeDateFormat()
{
    return DayFirstDates ? QStringLiteral("DD/MM/YYYY") : QStringLiteral("MM/DD/YYYY");
}

QString NATIONALWORD(int number, const std::optional<QString> &replacement)
{
    // The numbers 8193 to 8202 map to slots 0 to 9 of the word list. Any other number gives an
    // empty text and stores nothing.
    if (number < 8193 || number > 8202)
        return {};
    QString &word = nationalWords()[std::size_t(number - 8193)];
    // The new word is stored before the return, so the caller gets the replacement and not the
    // former word. It holds for later calls too, and so changes how logic values are shown,
    // checked and read.
    if (replacement)
        word = *replacement;
    return word;
}

QString yesNoLetters()
{
    return NATIONALWORD(8197) + NATIONALWORD(8198);
}

QChar trueLetter()
{
    const QString word = NATIONALWORD(8193);
    // A word replaced by an empty text gives a null character instead of a read past its end.
    return word.isEmpty() ? QChar() : word.at(0);
}

QChar falseLetter()
{
    const QString word = NATIONALWORD(8194);
    return word.isEmpty() ? QChar() : word.at(0);
}

bool ISEDITTEMPLCHAR(QChar c)
{
    // charAt answers a null character outside the template, so a position out of range is simply
    // no edit place.
    return !c.isNull() && EditChars.contains(c);
}

bool ISEDITTEMPLCHAR(const QString &c)
{
    return c.size() == 1 && ISEDITTEMPLCHAR(c.at(0));
}

// Positions count from 1. For "  12" under "####" the answer is 3. Characters over literals such
// as a comma are passed over.
int FIRSTNUMBERPOSITION(const QString &text, const QString &templ)
{
    int pos = 1;
    while (pos < text.size()) {
        if (charAt(text, pos) != u' ') {
            const QChar t = charAt(templ, pos);
            if (t == u'.' || ISEDITTEMPLCHAR(t))
                return pos;
        }
        ++pos;
    }
    // The loop stops before the last position because that is the answer in any case; an empty
    // text gives 0.
    return int(text.size());
}

PictureParts splitPicture(const QString &picture)
{
    PictureParts parts;
    if (!picture.startsWith(u'@')) {
        parts.templ = picture;
        return parts;
    }
    parts.hasFunctions = true;
    // The first blank parts the functions from the template, and later blanks belong to the
    // template: "@R 999-9999" gives "R" and "999-9999". The functions are put in capitals, the
    // template is left as written.
    const qsizetype blank = picture.indexOf(u' ');
    if (blank < 0) {
        parts.functions = picture.mid(1).toUpper();
    } else {
        parts.functions = picture.mid(1, blank - 1).toUpper();
        parts.templ = picture.mid(blank + 1);
    }
    return parts;
}

// --- PictureTemplate ---

QString PictureTemplate::assignPicture(const QString &newPicture)
{
    picture = newPicture;
    const PictureParts parts = splitPicture(newPicture);
    if (parts.hasFunctions) {
        const QLatin1String codes(FunctionCodes);
        for (QChar code : parts.functions) {
            const qsizetype index = QString(codes).indexOf(code);
            // Codes outside FunctionCodes set no flag and are otherwise ignored.
            if (index < 0)
                continue;
            flags[std::size_t(index)] = true;
            if (code == u'E') {
                decimalSeparator = u',';
                thousandsSeparator = u'.';
            }
        }
    }
    templ = parts.templ;
    if (isDate()) {
        // A date drops its given template for the program's own format, "99/99/9999" once the
        // letters are turned into digit places. The returned picture is then "@D", which can
        // differ from the one passed in.
        picture = QStringLiteral("@D");
        templ = runtimeDateFormat().toUpper();
        for (QChar &c : templ)
            if (c == u'D' || c == u'M' || c == u'Y')
                c = u'9';
    }
    if (isNumeric())
        withoutDecimals = !templ.contains(u'.');
    return picture;
}

bool PictureTemplate::flag(QChar code) const
{
    const qsizetype index = QString(QLatin1String(FunctionCodes)).indexOf(code.toUpper());
    return index >= 0 && flags[std::size_t(index)];
}

QChar PictureTemplate::at(int n) const
{
    return charAt(templ, n);
}

int PictureTemplate::decimalPos() const
{
    // A date has no decimal point and gives 0. A number without decimals gives the position just
    // past its template, so that all its places lie before the point. Otherwise 0 means that no
    // point was found.
    if (isDate())
        return 0;
    if (isNumeric() && withoutDecimals)
        return length() + 1;
    return int(templ.indexOf(u'.')) + 1;
}

int PictureTemplate::firstDigitPos() const
{
    // A '9' anywhere wins over an earlier '#': "#9" gives 2. Without either the result is 0.
    qsizetype index = templ.indexOf(u'9');
    if (index < 0)
        index = templ.indexOf(u'#');
    return int(index) + 1;
}

bool PictureTemplate::isEditPos(int n) const
{
    return ISEDITTEMPLCHAR(at(n));
}

int PictureTemplate::prevEditPos(int n) const
{
    // Position n itself counts. In "99/99/9999" a start at 3 gives 2; 0 means there is no edit
    // place at or before n.
    for (int i = std::min(n, length()); i >= 1; --i)
        if (isEditPos(i))
            return i;
    return 0;
}

int PictureTemplate::nextEditPos(int n) const
{
    for (int i = std::max(n, 1); i <= length(); ++i)
        if (isEditPos(i))
            return i;
    // Unlike the backward search, this one answers n itself when nothing follows, so a caller has
    // to test the result with isEditPos to know whether a place was found.
    return n;
}

bool PictureTemplate::matches(QChar c, QChar t, bool blankOK) const
{
    if (!ISEDITTEMPLCHAR(t))
        return false;
    // Blanks are let through before the place's own kind is looked at, so a letter or digit place
    // can be emptied when blankOK is set.
    if (c == u' ' && blankOK)
        return true;
    const auto isSign = [](QChar ch) { return ch == u' ' || ch == u'+' || ch == u'-'; };
    switch (t.unicode()) {
    case 'A':
        return c.isLetter();
    case 'N':
        return c.isLetterOrNumber();
    case 'X':
    case '!':
        return true;
    case '9':
        // A sign or blank fits a '9' only in a numeric picture, whereas '#' takes it in any
        // picture.
        return c.isDigit() || (isNumeric() && isSign(c));
    case '#':
        return c.isDigit() || isSign(c);
    case 'Y':
        return yesNoLetters().contains(c.toUpper());
    case 'L': {
        const QChar upper = c.toUpper();
        return yesNoLetters().contains(upper) || upper == trueLetter() || upper == falseLetter();
    }
    default:
        return false;
    }
}

QString PictureTemplate::emptyValue() const
{
    QString out = templ;
    for (QChar &c : out) {
        // Edit places turn blank and literals stay, so "99/99/9999" gives "  /  /    ". In a
        // numeric picture the point and comma are shown as the separators in use.
        if (ISEDITTEMPLCHAR(c))
            c = u' ';
        else if (isNumeric() && c == u'.')
            c = decimalSeparator;
        else if (isNumeric() && c == u',')
            c = thousandsSeparator;
    }
    return out;
}

// --- values and pictures ---

QString generatedPicture(char type, int length, int decimals)
{
    switch (type) {
    case 'C':
        return QString(std::max(length, 0), u'X');
    case 'D':
        return QStringLiteral("@D");
    case 'L':
        return QStringLiteral("L");
    case 'N':
        // The length includes the decimal point: length 8 with 2 decimals gives "#####.##", five
        // places, the point and two more.
        if (decimals > 0)
            return QString(std::max(length - decimals - 1, 0), u'#') + u'.' +
                   QString(decimals, u'#');
        return QString(std::max(length, 0), u'#');
    default:
        return {};
    }
}

QString valueTypeLetter(const QVariant &value)
{
    if (!value.isValid())
        return {};
    // Numbers are tested first; whatever is then neither a date nor a logic value counts as text.
    if (isNumberVariant(value))
        return QStringLiteral("N");
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QStringLiteral("D");
    case QMetaType::Bool:
        return QStringLiteral("L");
    default:
        return QStringLiteral("C");
    }
}

QString valueText(const QVariant &value)
{
    const QString type = valueTypeLetter(value);
    if (type.isEmpty())
        return {};
    // Fifteen significant digits hide the rounding noise of doubles: 0.1 + 0.2 gives "0.3". Very
    // large numbers come out with an exponent, 1e15 as "1e+15".
    if (type == QLatin1String("N"))
        return QString::number(value.toDouble(), 'g', 15);
    if (type == QLatin1String("D")) {
        const QDate date = value.toDate();
        return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
    }
    if (type == QLatin1String("L"))
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    return value.toString();
}

QString formatByPicture(const QVariant &value, const QString &picture)
{
    // The value's own type picks the formatting, not the picture; for a date the template is
    // ignored and only the E function counts, which puts the day first.
    const QString type = valueTypeLetter(value);
    if (type.isEmpty())
        return {};
    const PictureParts parts = splitPicture(picture);
    if (type == QLatin1String("N"))
        return formatNumber(value.toDouble(), parts);
    if (type == QLatin1String("D")) {
        QString format = runtimeDateFormat();
        if (parts.functions.contains(u'E'))
            format = QStringLiteral("DD/MM/YYYY");
        return writeDate(value.toDate(), format);
    }
    if (type == QLatin1String("L"))
        return formatLogic(value.toBool(), parts);
    return formatText(value.toString(), parts);
}

// --- text to value ---

QVariant TEXTTOVALUE(const QString &text, const QString &picture, const QString &type)
{
    // A second character '0', as in "N0", asks for the empty value when the text is blank. For a
    // number that is an invalid QVariant instead of 0.
    const bool emptyValue = type.size() == 2 && type.at(1) == u'0';
    const QChar letter = type.isEmpty() ? QChar() : type.at(0).toUpper();
    const QString upperPicture = picture.toUpper();
    switch (letter.unicode()) {
    case 'N': {
        const std::optional<double> number = TEXTTONUMBER(text, upperPicture, emptyValue);
        return number ? QVariant(*number) : QVariant();
    }
    case 'C':
        return TEXTTOSTRING(text, upperPicture, emptyValue);
    case 'L':
        return TEXTTOLOGIC(text, upperPicture, emptyValue);
    case 'D':
        return TEXTTODATE(text, upperPicture, emptyValue);
    default:
        return {};
    }
}

std::optional<double> TEXTTONUMBER(const QString &text, const QString &picture, bool emptyValue)
{
    QString t = trimBlanks(text);
    QString templ = picture;
    bool negative = false;

    if (picture.startsWith(u'@')) {
        const PictureParts parts = splitPicture(picture);
        const QString &functions = parts.functions;
        templ = trimBlanks(parts.templ);
        // Marks come off from the outside in: formatNumber adds DB after the closing parenthesis,
        // so DB has to go before the parentheses can be recognized.
        if (functions.contains(u'X') && t.endsWith(QLatin1String("DB"))) {
            negative = true;
            t = trimBlanks(t.chopped(2));
        }
        if ((functions.contains(u'(') || functions.contains(u')')) && t.startsWith(u'(') &&
            t.endsWith(u')') && t.size() >= 2) {
            negative = true;
            t = trimBlanks(t.mid(1, t.size() - 2));
        } else if (functions.contains(u'C') && t.endsWith(QLatin1String("CR"))) {
            t = trimBlanks(t.chopped(2));
        }
        if (functions.contains(u'D')) {
            // A number shown as a date: the digits of month, day and year in
            // the order the date format holds them, read from the text as
            // given.
            QString joined;
            // Under "MM/DD/YYYY" the text "03/07/2024" is joined to "03072024" and read as
            // 3072024.
            for (const DatePart &part : dateParts(runtimeDateFormat()))
                if (part.position >= 0)
                    joined += text.mid(part.position, part.length);
            return VAL(joined);
        }
    }
    // The length of the text as the sign marks left it: counted before they
    // were dropped, the alignment below would cut digits off ("12 DB" under
    // "@X 9999.99" would read as -2).
    const int n = int(t.size());

    // Dashes that the template itself holds as literals are no signs, so only a surplus of them
    // makes the number negative.
    if (t.count(u'-') >= 1 && t.count(u'-') > templ.count(u'-'))
        negative = true;

    double result = 0;
    bool missing = false;
    if (templ.isEmpty()) {
        result = std::fabs(VAL(t));
    } else {
        const QChar sep = decimalSeparator();
        // Text and template are lined up at their decimal points, p in the text and q in the
        // template, each one past the end when there is none. "12.5" under "9999.99" has p 3 and q
        // 5, so reading starts at template position 3. If p is the greater, the first p - q
        // characters of the text are passed over.
        const int p = t.contains(sep) ? int(t.indexOf(sep)) + 1 : n + 1;
        const int q = templ.contains(u'.') ? int(templ.indexOf(u'.')) + 1 : int(templ.size()) + 1;
        int templPos = 1;
        int textPos = 0;
        if (p > q)
            textPos = p - q;
        else
            templPos = q - p + 1;

        bool sepMet = false;
        std::optional<double> whole;
        QString collected;
        for (; templPos <= templ.size(); ++templPos) {
            ++textPos;
            if (textPos > n)
                break;
            const QChar c = t.at(textPos - 1);
            // The digits so far are the whole part; collecting starts again for the decimals. With
            // emptyValue a whole part without digits stays unset, to tell a missing one from 0.
            if (c == sep && !sepMet) {
                if (!(collected.isEmpty() && emptyValue))
                    whole = VAL(collected);
                collected.clear();
                sepMet = true;
            }
            const QChar tc = templ.at(templPos - 1);
            // Only text over a digit place is collected, which drops thousands separators standing
            // over the template's commas.
            if (tc == u'9' || tc == u'#' || tc == u'$' || tc == u'*') {
                if (c >= u'0' && c <= u'9')
                    collected += c;
                else if (c == u'-')
                    negative = true;
            }
        }
        // Digits beyond the end of the template are kept: "12.345" under "99.9" collects "3" in
        // the loop and "45" here.
        if (textPos < n)
            collected += t.mid(textPos);
        if (sepMet) {
            const qsizetype k = collected.size();
            // The decimals are divided by ten to the power of their count, so leading zeros
            // matter: "05" adds 5 / 100.
            if (k > 0 && !(isBlank(collected) && emptyValue)) {
                // A missing whole part with decimals is read as 0.
                result = whole.value_or(0) + VAL(collected) / std::pow(10.0, double(k));
            } else if (whole) {
                result = *whole;
            } else {
                missing = true;
            }
        } else if (isBlank(collected) && emptyValue) {
            missing = true;
        } else {
            result = VAL(collected);
        }
    }
    if (missing)
        return std::nullopt;
    // The digits were collected without their sign, so it is applied once here, whichever mark it
    // came from.
    return negative ? -result : result;
}

QString TEXTTOSTRING(const QString &text, const QString &picture, bool emptyValue)
{
    QString result = text;
    const PictureParts parts = splitPicture(picture);
    // With R the literals are taken out again: "555-1234" under "@R 999-9999" gives "5551234".
    // Without R the text is kept whole.
    if (parts.hasFunctions && parts.functions.contains(u'R') && picture.contains(u' ')) {
        result.clear();
        const QString &templ = parts.templ;
        int textPos = 0;
        for (QChar t : templ) {
            ++textPos;
            if (textPos > text.size())
                break;
            if (ISEDITTEMPLCHAR(t))
                result += text.at(textPos - 1);
        }
        // What the user typed beyond the template is appended unchanged; if the text ended first,
        // textPos is already past its size and nothing is added.
        if (textPos < text.size())
            result += text.mid(textPos);
    }
    if (emptyValue && isBlank(result))
        return QString();
    return result;
}

bool TEXTTOLOGIC(const QString &text, const QString &picture, bool emptyValue)
{
    const QString t = trimBlanks(text);
    const int n = int(t.size());
    QString templ = picture;
    bool positionReading = false;
    bool english = false;
    if (picture.startsWith(u'@')) {
        const PictureParts parts = splitPicture(picture);
        templ = trimBlanks(parts.templ);
        positionReading = parts.functions.contains(u'R');
        english = parts.functions.contains(u'L');
    }
    english = english || templ.contains(u'L');
    if (t.isEmpty() && emptyValue)
        return false;

    // An L in the functions or the template fixes the English words; otherwise the national words
    // count as they stand at the time of the call.
    const QStringList trueWords =
        english ? QStringList{QStringLiteral("TRUE"), QStringLiteral(".T."), QStringLiteral("T"),
                              QStringLiteral("YES"), QStringLiteral("Y")}
                : QStringList{NATIONALWORD(8195), QStringLiteral(".T."), NATIONALWORD(8193),
                              NATIONALWORD(8199), NATIONALWORD(8197)};

    QString probe;
    // Without a template the whole text is compared, so "yes" is true as well as "y". With R the
    // character under the first Y or L place decides, and a template or text that ends before such
    // a place gives false. In the remaining case the first character alone decides.
    if (templ.isEmpty()) {
        probe = t;
    } else if (positionReading) {
        int textPos = 0;
        bool found = false;
        for (QChar tc : templ) {
            ++textPos;
            if (textPos > n)
                break;
            if (tc == u'Y' || tc == u'L') {
                probe = textPos <= text.size() ? QString(text.at(textPos - 1)) : QString();
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    } else {
        probe = text.left(1);
    }
    // Whatever is not among the true words is false, so an unknown text is not reported as such.
    return trueWords.contains(probe.toUpper());
}

QDate TEXTTODATE(const QString &text, const QString &picture, bool emptyValue)
{
    Q_UNUSED(emptyValue); // an empty date stays the empty date either way
    const QString t = trimBlanks(text);
    // Only the E function matters here, as in formatByPicture: "03/07/2024" is 3 July with it, and
    // 7 March without it when the program puts the month first.
    const PictureParts parts = splitPicture(picture);
    // The program runs with four-digit years, so the day-first reading is
    // "DD/MM/YYYY".
    if (parts.functions.contains(u'E'))
        return readDate(t, QStringLiteral("DD/MM/YYYY"));
    return readDate(t, runtimeDateFormat());
}
