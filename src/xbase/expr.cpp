/*
 * Compiles the text of a table expression into a tree of typed nodes and evaluates that tree
 * against one record at a time. The parser checks operand types while it appends nodes to a flat
 * array in which operands come before the node that uses them, so evaluation does no type checks
 * of its own. Expression::compile must succeed before evaluate or evaluateLogical is called.
 * Evaluation picks one of four mutually recursive methods by result type, and they share one text
 * buffer: character results grow at its end, and the other methods leave it at the length they
 * found.
 */
#include "xbase/expr.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "xbase/engineclock.h"
#include "xbase/numtext.h"

namespace xbase
{

// The kind of a tree node. Operators that depend on their operand types are split here (Add,
// Concat and DatePlus all come from "+"), so the choice is made once, in the parser. A new kind
// needs a case in the evaluator of its result type; without one it falls into the default there
// and yields no text, 0 or false.
enum class Expression::Op : uint8_t {
    // Leaves
    Text,
    Number,
    Logical,
    CharField,
    MemoField,
    NumField,
    DateField,
    LogField,
    RecNo,
    Deleted,
    Today,
    // Logical operators
    Or,
    And,
    Not,
    // Comparisons; the operand type is in Node::argType
    Eq,
    ExactEq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Contains,
    // Arithmetic
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    Neg,
    Concat,
    ConcatTrim,
    DatePlus,    // Date + Numeric
    NumPlusDate, // Numeric + Date
    DateMinus,   // Date - Numeric
    DateDiff,    // Date - Date
    // Functions
    Upper,
    Lower,
    Descend,
    Dtos,
    Dtoc,
    Ctod,
    Str,
    Val,
    Substr,
    Left,
    Right,
    Rtrim,
    Ltrim,
    Alltrim,
    Iif,
    Empty,
    Len,
};

namespace
{

// Parser recursion (parentheses, function arguments, prefix operators) and
// the depth of the compiled tree are bounded so that hostile text cannot
// exhaust the stack, neither while compiling nor while evaluating.
constexpr int kMaxNesting = 128;
// A separate limit from the nesting one, because a chain such as A+B+C+D is parsed by a loop
// without recursion, yet each operator puts the tree so far one level deeper, and evaluation
// recurses through all those levels.
constexpr int kMaxTreeDepth = 256;
// A width above this becomes -1 (unknown) in add(). As stored widths stay at or below 2^30, the
// sum of two of them cannot overflow the 64-bit type.
constexpr int64_t kMaxWidth = int64_t(1) << 30;
constexpr int64_t kMaxStrLength = 255;
constexpr int64_t kMaxStrDecimals = 15;
constexpr int64_t kDefaultStrLength = 10;
// DESCEND of a date is this constant minus the day number, so later dates
// give smaller numbers.
constexpr double kDescendDateBase = 5231808;

// Day numbers of 0001-01-01 and 9999-12-31, the range of a stored date.
constexpr JulianDay kFirstDay = 1721426;
constexpr JulianDay kLastDay = 5373484;

// Windows-1252 case mapping: ASCII letters, the accented letters 0xC0-0xDE
// against 0xE0-0xFE (the multiplication and division signs excepted), and
// the pairs S/s caron, OE/oe, Z/z caron and Y/y diaeresis.
constexpr std::array<unsigned char, 256> makeUpperTable()
{
    // Starts as the identity mapping, so a byte with no case partner passes through unchanged.
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 32);
    // Stops at 0xFE because 0xFF does not pair by a distance of 32; its capital is 0x9F, set
    // below. Example: 0xE9 becomes 0xC9.
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            t[c] = static_cast<unsigned char>(c - 32);
    t[0x9A] = 0x8A;
    t[0x9C] = 0x8C;
    t[0x9E] = 0x8E;
    t[0xFF] = 0x9F;
    return t;
}

// The reverse of makeUpperTable. The range ends at 0xDE, since 0xDF has no capital partner and
// must map to itself in both tables.
constexpr std::array<unsigned char, 256> makeLowerTable()
{
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = static_cast<unsigned char>(c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            t[c] = static_cast<unsigned char>(c + 32);
    t[0x8A] = 0x9A;
    t[0x8C] = 0x9C;
    t[0x8E] = 0x9E;
    t[0x9F] = 0xFF;
    return t;
}

constexpr std::array<unsigned char, 256> kUpper = makeUpperTable();
constexpr std::array<unsigned char, 256> kLower = makeLowerTable();

// These tests are written out for ASCII instead of using the <cctype> functions, so they do not
// depend on the locale and accept a negative char.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isAlpha(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Used for keywords, function names and aliases, so only ASCII letters are folded; UPPER() on data
// goes through kUpper instead.
std::string upperAscii(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return r;
}

// A numeric argument used as a count or position: truncated toward zero,
// NaN as 0, bounded far beyond any real text length.
int64_t toCount(double v)
{
    // NaN is the one value that differs from itself. It has to be caught first, because both
    // bounds below compare false for it and converting it to an integer is undefined.
    if (!(v == v))
        return 0;
    v = std::trunc(v);
    // The bounds keep the conversion at the end defined for infinities and huge values. Examples:
    // 2.9 gives 2, -0.5 gives 0, 1e300 gives 1e12.
    if (v > 1e12)
        return int64_t(1e12);
    if (v < -1e12)
        return -int64_t(1e12);
    return static_cast<int64_t>(v);
}

// Moves a date by whole days, dropping any fraction toward zero: 1.9 days move it by 1, -1.9 by
// -1. The empty date (0) stays empty whatever is added to it.
JulianDay shiftDate(JulianDay day, double days)
{
    if (day <= 0 || !std::isfinite(days))
        return 0;
    // The sum is formed as a double, so a huge day count is caught by the range test instead of
    // overflowing JulianDay.
    double r = double(day) + std::trunc(days);
    if (r < kFirstDay || r > kLastDay)
        return 0;
    return static_cast<JulianDay>(r);
}

// Writes exactly `count` digits from the right, with leading zeros and without a terminator: value
// 7 with count 2 gives "07". Higher digits that do not fit are dropped, and the value must not be
// negative.
void putDigits(char *p, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Year first, then month and day, so that text order equals date order: 5 March 2024 gives
// "20240305". The empty date gives eight blanks, which keeps the width of 8 that functionNode
// declares for DTOS and sorts before any real date.
void appendDtos(std::string &buf, JulianDay day)
{
    if (day <= 0) {
        buf.append(8, ' ');
        return;
    }
    Ymd d = ymdFromJulian(day);
    char t[8];
    putDigits(t, d.year % 10000, 4);
    putDigits(t + 4, d.month, 2);
    putDigits(t + 6, d.day, 2);
    buf.append(t, 8);
}

// The same day as "MM/DD/YYYY", for example "03/05/2024". The empty date keeps the slashes, so
// both forms fill the 10 characters declared for DTOC.
void appendDtoc(std::string &buf, JulianDay day)
{
    if (day <= 0) {
        buf.append("  /  /    ");
        return;
    }
    Ymd d = ymdFromJulian(day);
    char t[10];
    putDigits(t, d.month, 2);
    t[2] = '/';
    putDigits(t + 3, d.day, 2);
    t[5] = '/';
    putDigits(t + 6, d.year % 10000, 4);
    buf.append(t, 10);
}

// "MM/DD/YYYY" or "MM/DD/YY" (years below 50 in this century, others in
// the last); anything else is the empty date.
JulianDay parseCtod(std::string_view s)
{
    size_t i = 0;
    size_t end = s.size();
    while (i < end && s[i] == ' ')
        ++i;
    while (end > i && s[end - 1] == ' ')
        --end;
    // Month, day and year as numbers, with the count of digits read for each. The counts are
    // needed later, since a year written "05" and one written "0005" have the same value but mean
    // different years.
    int parts[3] = {0, 0, 0};
    size_t lengths[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p) {
        if (p > 0) {
            if (i >= end || s[i] != '/')
                return 0;
            ++i;
        }
        // At most four digits are taken per part, which also keeps the number small. A fifth digit
        // stays unread and fails the separator test or the end test below.
        while (i < end && isDigit(s[i]) && lengths[p] < 4) {
            parts[p] = parts[p] * 10 + (s[i] - '0');
            ++lengths[p];
            ++i;
        }
    }
    if (i != end || lengths[0] < 1 || lengths[0] > 2 || lengths[1] < 1 || lengths[1] > 2)
        return 0;
    // Two digits pick the century: "1/5/49" is in 2049 and "1/5/50" in 1950. Four digits are taken
    // as written, and any other count gives the empty date.
    int year = parts[2];
    if (lengths[2] == 2)
        year += year < 50 ? 2000 : 1900;
    else if (lengths[2] != 4)
        return 0;
    return julianFromYmd(year, parts[0], parts[1]);
}

// STR(): right-aligned in `length` characters with `decimals` decimals,
// rounded half away from zero; asterisks when the number does not fit.
void appendStr(std::string &buf, double value, int64_t length, int64_t decimals)
{
    // The same cap that functionNode applies to a constant length, so the text cannot become
    // longer than the declared width. A length of zero or less appends nothing.
    length = std::min(length, kMaxStrLength);
    if (length <= 0)
        return;
    decimals = std::clamp<int64_t>(decimals, 0, kMaxStrDecimals);
    // Large enough for any number that passes the test below: up to 250 digits, a sign, a point
    // and 15 decimals. Infinities, NaN and larger values skip the formatting, and `size`, being
    // above the longest allowed length, then turns them into asterisks.
    char text[400];
    size_t size = sizeof text + 1; // "does not fit" unless formatted below
    if (std::isfinite(value) && std::fabs(value) < 1e250) {
        double scale = std::pow(10.0, double(decimals));
        double scaled = value * scale;
        // Amounts such as 2.675 are stored a hair below their decimal value;
        // a nudge of a few units in the last place rounds them as written.
        if (std::fabs(scaled) < 1e13)
            scaled += scaled * 0x1p-50;
        // std::round goes half away from zero, while to_chars on the unrounded value would decide
        // by its exact binary digits. The bound of 1e13 keeps the nudge below 0.01, too small to
        // move a number that is not already next to a half.
        double rounded = std::round(scaled) / scale;
        if (rounded == 0)
            rounded = 0; // no "-0"
        auto r = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed,
                               int(decimals));
        if (r.ec == std::errc())
            size = size_t(r.ptr - text);
    }
    // Example: 12.5 with length 6 and 1 decimal formats to 4 characters and gets 2 leading blanks.
    // With length 3 it does not fit and becomes "***", so a truncated number is not mistaken for a
    // real one.
    if (size > size_t(length)) {
        buf.append(size_t(length), '*');
        return;
    }
    buf.append(size_t(length) - size, ' ');
    buf.append(text, size);
}

// Byte-wise unsigned comparison, the shorter text padded with blanks.
int comparePadded(std::string_view l, std::string_view r)
{
    size_t n = std::min(l.size(), r.size());
    // memcmp compares bytes as unsigned, so accented letters sort after ASCII ones.
    if (n > 0) {
        int c = std::memcmp(l.data(), r.data(), n);
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    // Once the common part is equal, the rest of the longer text is compared with blanks. "AB" and
    // "AB  " are equal; "AB" against "AB" plus a tab gives 1, because the tab is below a blank and
    // makes the longer text the smaller one.
    const bool leftLonger = l.size() > r.size();
    std::string_view rest = leftLonger ? l.substr(n) : r.substr(n);
    for (char ch : rest) {
        auto u = static_cast<unsigned char>(ch);
        if (u != ' ')
            return (u > ' ') == leftLonger ? 1 : -1;
    }
    return 0;
}

// Removes blanks only, not tabs or line ends, and returns a view into the caller's text.
std::string_view trimRight(std::string_view s)
{
    size_t end = s.size();
    while (end > 0 && s[end - 1] == ' ')
        --end;
    return s.substr(0, end);
}

const char *typeName(ValueType t)
{
    switch (t) {
    case ValueType::Character:
        return "Character";
    case ValueType::Numeric:
        return "Numeric";
    case ValueType::Date:
        return "Date";
    case ValueType::Logical:
        return "Logical";
    }
    return "?";
}

// The expression as shown inside an error text: control bytes replaced,
// very long text cut.
std::string shown(std::string_view s)
{
    constexpr size_t kShown = 120;
    std::string r;
    for (size_t i = 0; i < s.size() && i < kShown; ++i) {
        // The unsigned copy matters: as a signed char, bytes from 0x80 up would be negative, count
        // as control bytes and turn accented letters into question marks.
        auto u = static_cast<unsigned char>(s[i]);
        r += (u < 0x20 || u == 0x7F) ? '?' : s[i];
    }
    if (s.size() > kShown)
        r += "...";
    return r;
}

} // namespace

// ---------------------------------------------------------------------------
// Compiler: a recursive-descent parser that type-checks as it builds the tree.

namespace
{

// The kinds of token. Alternative spellings share one kind: "#", "<>" and "!=" are all Ne, and
// ".T." and ".Y." are both True.
enum class Tok {
    End,
    Ident,
    Number,
    String,
    True,
    False,
    And,
    Or,
    Not,
    LParen,
    RParen,
    Comma,
    Arrow,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Eq,
    ExactEq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Dollar,
};

// One token with its place in the text. A default token is End with length 0, which is what lex
// leaves at the end of the text. `number` is meaningful for Number only.
struct Token {
    Tok kind = Tok::End;
    size_t pos = 0;
    size_t len = 0;
    double number = 0;
    std::string_view str; // identifier, or the contents of a string literal
};

} // namespace

// Holds the state of a single compilation. Each parse method expects cur_ to be the first token it
// has not used, leaves cur_ just past what it consumed, and returns the index of a node in the
// expression, or -1 once status_ holds an error. Callers must test for -1 before they use an
// index.
class ExprParser
{
  public:
    using Op = Expression::Op;
    using Node = Expression::Node;

    ExprParser(std::string_view text, const RecordSource &schema, Expression &expr,
               const NameResolver *names)
        : s_(text), schema_(schema), names_(names), e_(expr)
    {
    }

    // To be called once per parser. The root index is stored only when the whole text has been
    // parsed, so a failed run leaves the expression without a root.
    Status run()
    {
        size_t i = 0;
        while (i < s_.size() && isSpace(s_[i]))
            ++i;
        if (i == s_.size())
            return Status::error(ErrorCode::Expression, "Empty expression");
        if (!advance())
            return status_;
        int root = parseOr();
        if (root < 0)
            return status_;
        // parseOr stops at the first token it cannot use. Without this test "A B" would compile as
        // just A and the rest would be silently ignored.
        if (cur_.kind != Tok::End) {
            syntaxError(cur_.pos, "unexpected " + describe(cur_));
            return status_;
        }
        e_.root_ = root;
        return {};
    }

  private:
    // Counts one level of recursion for the lifetime of a call, so the many early returns of the
    // parse methods cannot leave the counter too high. parseNot and parseUnary each hold one, so a
    // pair of parentheses costs two levels: 63 nested pairs fit within 128.
    struct NestingGuard {
        explicit NestingGuard(int &depth) : depth_(depth) { ++depth_; }
        ~NestingGuard() { --depth_; }
        int &depth_;
    };

    // An entry of the function table: the full name in capitals, the node it makes and the
    // accepted range of argument counts.
    struct Function {
        const char *name;
        Op op;
        int minArgs;
        int maxArgs;
    };

    // --- errors

    bool failed() const { return !status_.ok(); }

    // Keeps the first error only, since later ones would be consequences of it. Returns -1 so that
    // a parse method can report and give up in a single statement.
    int fail(std::string message)
    {
        if (!failed())
            status_ = Status::error(ErrorCode::Expression,
                                    std::move(message) + " in expression " + shown(s_));
        return -1;
    }

    // As fail(), but for errors tied to a place in the text. `pos` is a zero-based byte offset and
    // the message counts columns from 1.
    int syntaxError(size_t pos, const std::string &what)
    {
        if (!failed())
            status_ = Status::error(ErrorCode::Expression,
                                    "Syntax error at column " + std::to_string(pos + 1) +
                                        " in expression " + shown(s_) + ": " + what);
        return -1;
    }

    int mismatch(std::string_view op, ValueType l, ValueType r)
    {
        return fail("Type mismatch: " + upperAscii(op) + " of " + typeName(l) + " and " +
                    typeName(r));
    }

    std::string describe(const Token &t) const
    {
        if (t.kind == Tok::End)
            return "end of expression";
        std::string r(1, '"');
        r += shown(s_.substr(t.pos, std::min<size_t>(t.len, 40)));
        r += '"';
        return r;
    }

    std::string_view tokenText(const Token &t) const { return s_.substr(t.pos, t.len); }

    // --- lexer

    bool lexError(size_t pos, const std::string &what)
    {
        syntaxError(pos, what);
        return false;
    }

    // Reads the token that starts at or after `i` into `t`, without moving pos_; advance() does
    // that. Returns false only after an error has been recorded; reaching the end of the text is a
    // success.
    bool lex(size_t i, Token &t)
    {
        const size_t n = s_.size();
        while (i < n && isSpace(s_[i]))
            ++i;
        t = Token{};
        t.pos = i;
        if (i >= n)
            return true;
        const char c = s_[i];
        // Finishes a token. `len` must cover the full spelling, delimiters included, because
        // advance() continues at pos + len.
        auto is = [&](Tok kind, size_t len) {
            t.kind = kind;
            t.len = len;
            return true;
        };
        auto next = [&](char want) { return i + 1 < n && s_[i + 1] == want; };
        if (isAlpha(c) || c == '_') {
            size_t j = i + 1;
            while (j < n && (isAlpha(s_[j]) || isDigit(s_[j]) || s_[j] == '_'))
                ++j;
            t.str = s_.substr(i, j - i);
            return is(Tok::Ident, j - i);
        }
        // A number carries no sign and no exponent here: a minus is an operator of its own, and
        // "1e5" splits into the number 1 and the name e5, which run() or the caller then rejects.
        if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(s_[i + 1]))) {
            size_t j = i;
            while (j < n && isDigit(s_[j]))
                ++j;
            // "12.50" and a closing "12." are numbers; in "12.AND." the dot
            // starts the operator.
            if (j < n && s_[j] == '.' && !(j + 1 < n && isAlpha(s_[j + 1]))) {
                ++j;
                while (j < n && isDigit(s_[j]))
                    ++j;
            }
            // from_chars ignores the locale, so the decimal point stays a point everywhere. The
            // digits must be consumed up to `j`, and a value beyond the range of a double is an
            // error, not an infinity.
            auto r = std::from_chars(s_.data() + i, s_.data() + j, t.number);
            if (r.ec != std::errc() || r.ptr != s_.data() + j)
                return lexError(i, "number out of range");
            return is(Tok::Number, j - i);
        }
        // There is no escape character: a string ends at the first closing delimiter. To hold one
        // kind of quote, a text has to be written with another, as in "it's" or [say "no"].
        if (c == '"' || c == '\'' || c == '[') {
            const char close = c == '[' ? ']' : c;
            size_t j = s_.find(close, i + 1);
            if (j == std::string_view::npos)
                return lexError(i, "unterminated string");
            // The contents without the delimiters; the token length still counts both of them. An
            // empty string is allowed.
            t.str = s_.substr(i + 1, j - i - 1);
            return is(Tok::String, j - i + 1);
        }
        if (c == '.') {
            size_t j = i + 1;
            // Reads at most four letters, one more than the longest word accepted below, so a long
            // run of letters after a dot is not scanned to its end. The closing dot is required.
            while (j < n && isAlpha(s_[j]) && j - i <= 4)
                ++j;
            if (j > i + 1 && j < n && s_[j] == '.') {
                const std::string word = upperAscii(s_.substr(i + 1, j - i - 1));
                const size_t len = j - i + 1;
                if (word == "AND")
                    return is(Tok::And, len);
                if (word == "OR")
                    return is(Tok::Or, len);
                if (word == "NOT")
                    return is(Tok::Not, len);
                if (word == "T" || word == "Y")
                    return is(Tok::True, len);
                if (word == "F" || word == "N")
                    return is(Tok::False, len);
            }
            return lexError(i, "unknown operator");
        }
        switch (c) {
        case '(':
            return is(Tok::LParen, 1);
        case ')':
            return is(Tok::RParen, 1);
        case ',':
            return is(Tok::Comma, 1);
        case '+':
            return is(Tok::Plus, 1);
        case '*':
            return is(Tok::Star, 1);
        case '/':
            return is(Tok::Slash, 1);
        case '%':
            return is(Tok::Percent, 1);
        case '$':
            return is(Tok::Dollar, 1);
        case '#':
            return is(Tok::Ne, 1);
        case '-':
            return next('>') ? is(Tok::Arrow, 2) : is(Tok::Minus, 1);
        case '=':
            return next('=') ? is(Tok::ExactEq, 2) : is(Tok::Eq, 1);
        case '<':
            if (next('>'))
                return is(Tok::Ne, 2);
            return next('=') ? is(Tok::Le, 2) : is(Tok::Lt, 1);
        case '>':
            return next('=') ? is(Tok::Ge, 2) : is(Tok::Gt, 1);
        case '!':
            return next('=') ? is(Tok::Ne, 2) : is(Tok::Not, 1);
        default:
            break;
        }
        return lexError(i, "unexpected character");
    }

    // Moves to the next token. Since cur_ is overwritten, a method that still needs the current
    // token must copy it first, as the operator loops below do.
    bool advance()
    {
        if (!lex(pos_, cur_))
            return false;
        pos_ = cur_.pos + cur_.len;
        return true;
    }

    // Checks the current token and steps over it. `what` is only the wording for the error
    // message.
    bool expect(Tok kind, const char *what)
    {
        if (cur_.kind != kind) {
            syntaxError(cur_.pos, std::string("expected ") + what + ", found " + describe(cur_));
            return false;
        }
        return advance();
    }

    // --- tree building

    // Appends a node; operands make it constant when all of them are, and
    // deepen it by one level.
    int add(Node node)
    {
        // Operand slots hold indexes of nodes already in the array, or -1 when unused. As a node
        // is appended after its operands, an index can only point backwards and the tree cannot
        // contain a cycle.
        const int operands[3] = {node.a, node.b, node.c};
        bool hasOperand = false;
        bool constant = true;
        for (int o : operands) {
            if (o < 0)
                continue;
            // This reference is used only before the push_back below, which may move the array.
            const Node &child = e_.nodes_[size_t(o)];
            hasOperand = true;
            constant = constant && child.constant;
            node.depth = std::max(node.depth, child.depth + 1);
        }
        // A leaf keeps the flag its creator set: a literal is constant, while RECNO() is not
        // although it has no operands either. So LEFT(NAME, 2+3) has a constant count, but
        // LEFT(NAME, RECNO()) does not.
        if (hasOperand)
            node.constant = constant;
        if (node.depth > kMaxTreeDepth)
            return fail("Expression too complex (more than " + std::to_string(kMaxTreeDepth) +
                        " levels)");
        if (node.width > kMaxWidth)
            node.width = -1;
        e_.nodes_.push_back(std::move(node));
        return int(e_.nodes_.size() - 1);
    }

    const Node &node(int i) const { return e_.nodes_[size_t(i)]; }
    ValueType type(int i) const { return node(i).type; }
    int64_t width(int i) const { return node(i).width; }

    static Node make(Op op, ValueType type, int a = -1, int b = -1, int c = -1)
    {
        Node n;
        n.op = op;
        n.type = type;
        n.a = a;
        n.b = b;
        n.c = c;
        return n;
    }

    // A width of -1 means the length is not known before evaluation, and it makes the sum unknown
    // as well.
    static int64_t sumWidths(int64_t a, int64_t b) { return a < 0 || b < 0 ? -1 : a + b; }

    // The value of a constant Numeric operand, evaluated now.
    bool constantNumber(int i, double &value)
    {
        // The flag ensures that no field, record number, deletion mark or clock is read, so the
        // schema can stand in for a record although no record is current.
        if (!node(i).constant || type(i) != ValueType::Numeric)
            return false;
        value = e_.evalNumber(i, schema_, scratch_);
        return true;
    }

    // --- grammar, lowest precedence first

    int parseOr()
    {
        // Each binary level has this shape: parse an operand of the next tighter level, then fold
        // further operators from the left, so A-B-C becomes (A-B)-C. A failed left operand, also
        // one from the node just built, ends the loop.
        int left = parseAnd();
        while (left >= 0 && cur_.kind == Tok::Or) {
            const Token op = cur_;
            if (!advance())
                return -1;
            int right = parseAnd();
            if (right < 0)
                return -1;
            left = logicalNode(Op::Or, op, left, right);
        }
        return left;
    }

    int parseAnd()
    {
        int left = parseNot();
        while (left >= 0 && cur_.kind == Tok::And) {
            const Token op = cur_;
            if (!advance())
                return -1;
            int right = parseNot();
            if (right < 0)
                return -1;
            left = logicalNode(Op::And, op, left, right);
        }
        return left;
    }

    // Both sides must be Logical; numbers and texts are not converted to truth values.
    int logicalNode(Op op, const Token &tok, int l, int r)
    {
        if (type(l) != ValueType::Logical || type(r) != ValueType::Logical)
            return mismatch(tokenText(tok), type(l), type(r));
        return add(make(op, ValueType::Logical, l, r));
    }

    // Binds looser than the comparisons, so .NOT. A = B means .NOT. (A = B). The method calls
    // itself to allow repeated operators, which is why it counts nesting.
    int parseNot()
    {
        NestingGuard guard(nesting_);
        if (nesting_ > kMaxNesting)
            return syntaxError(cur_.pos, "expression nested too deeply");
        if (cur_.kind != Tok::Not)
            return parseCompare();
        const Token op = cur_;
        if (!advance())
            return -1;
        int operand = parseNot();
        if (operand < 0)
            return -1;
        if (type(operand) != ValueType::Logical)
            return fail("Type mismatch: " + upperAscii(tokenText(op)) + " of " +
                        typeName(type(operand)));
        return add(make(Op::Not, ValueType::Logical, operand));
    }

    // Comparisons also fold from the left and give Logical. 1 < 2 = .T. therefore compiles as (1 <
    // 2) = .T., while 1 < 2 < 3 is a type mismatch between Logical and Numeric.
    int parseCompare()
    {
        int left = parseAdditive();
        while (left >= 0) {
            Op op;
            switch (cur_.kind) {
            case Tok::Eq:
                op = Op::Eq;
                break;
            case Tok::ExactEq:
                op = Op::ExactEq;
                break;
            case Tok::Ne:
                op = Op::Ne;
                break;
            case Tok::Lt:
                op = Op::Lt;
                break;
            case Tok::Gt:
                op = Op::Gt;
                break;
            case Tok::Le:
                op = Op::Le;
                break;
            case Tok::Ge:
                op = Op::Ge;
                break;
            case Tok::Dollar:
                op = Op::Contains;
                break;
            default:
                return left;
            }
            const Token tok = cur_;
            if (!advance())
                return -1;
            int right = parseAdditive();
            if (right < 0)
                return -1;
            // Both sides need the same type, as nothing is converted. The "$" operator is for
            // Character operands only, so the evaluators for other types need no case for it.
            if (type(left) != type(right) ||
                (op == Op::Contains && type(left) != ValueType::Character))
                return mismatch(tokenText(tok), type(left), type(right));
            Node n = make(op, ValueType::Logical, left, right);
            // The node's own type is Logical, so the operand type is kept apart for evalLogical,
            // which needs it to choose how to compare.
            n.argType = type(left);
            left = add(std::move(n));
        }
        return left;
    }

    // Handles "+" and "-" by the pair of operand types. A date and a number can be added in either
    // order, but a number minus a date and the sum of two dates are rejected.
    int parseAdditive()
    {
        int left = parseMultiplicative();
        while (left >= 0 && (cur_.kind == Tok::Plus || cur_.kind == Tok::Minus)) {
            const Token tok = cur_;
            if (!advance())
                return -1;
            int right = parseMultiplicative();
            if (right < 0)
                return -1;
            const ValueType l = type(left);
            const ValueType r = type(right);
            using VT = ValueType;
            Node n;
            if (tok.kind == Tok::Plus) {
                if (l == VT::Character && r == VT::Character) {
                    n = make(Op::Concat, VT::Character, left, right);
                    n.width = sumWidths(width(left), width(right));
                } else if (l == VT::Numeric && r == VT::Numeric) {
                    n = make(Op::Add, VT::Numeric, left, right);
                } else if (l == VT::Date && r == VT::Numeric) {
                    n = make(Op::DatePlus, VT::Date, left, right);
                } else if (l == VT::Numeric && r == VT::Date) {
                    n = make(Op::NumPlusDate, VT::Date, left, right);
                } else {
                    return mismatch("+", l, r);
                }
            } else {
                if (l == VT::Character && r == VT::Character) {
                    n = make(Op::ConcatTrim, VT::Character, left, right);
                    // Moving the blanks does not change the length, so the width is the same as
                    // for "+".
                    n.width = sumWidths(width(left), width(right));
                } else if (l == VT::Numeric && r == VT::Numeric) {
                    n = make(Op::Sub, VT::Numeric, left, right);
                } else if (l == VT::Date && r == VT::Date) {
                    n = make(Op::DateDiff, VT::Numeric, left, right);
                } else if (l == VT::Date && r == VT::Numeric) {
                    n = make(Op::DateMinus, VT::Date, left, right);
                } else {
                    return mismatch("-", l, r);
                }
            }
            left = add(std::move(n));
        }
        return left;
    }

    int parseMultiplicative()
    {
        int left = parseUnary();
        while (left >= 0 &&
               (cur_.kind == Tok::Star || cur_.kind == Tok::Slash || cur_.kind == Tok::Percent)) {
            const Token tok = cur_;
            if (!advance())
                return -1;
            int right = parseUnary();
            if (right < 0)
                return -1;
            if (type(left) != ValueType::Numeric || type(right) != ValueType::Numeric)
                return mismatch(tokenText(tok), type(left), type(right));
            const Op op = tok.kind == Tok::Star    ? Op::Mul
                          : tok.kind == Tok::Slash ? Op::Div
                                                   : Op::Mod;
            left = add(make(op, ValueType::Numeric, left, right));
        }
        return left;
    }

    // Signs bind tighter than "*", so -A*B is (-A)*B. As signs may repeat, 2--3 is 2 minus (-3),
    // which is 5.
    int parseUnary()
    {
        NestingGuard guard(nesting_);
        if (nesting_ > kMaxNesting)
            return syntaxError(cur_.pos, "expression nested too deeply");
        if (cur_.kind != Tok::Minus && cur_.kind != Tok::Plus)
            return parsePrimary();
        const Token tok = cur_;
        if (!advance())
            return -1;
        int operand = parseUnary();
        if (operand < 0)
            return -1;
        if (type(operand) != ValueType::Numeric)
            return fail("Type mismatch: " + std::string(tokenText(tok)) + " of " +
                        typeName(type(operand)));
        // A plus sign is checked for a Numeric operand but adds no node, so it costs nothing in
        // evaluation or tree depth.
        if (tok.kind == Tok::Plus)
            return operand;
        return add(make(Op::Neg, ValueType::Numeric, operand));
    }

    int parsePrimary()
    {
        // A copy, because each case steps past the token before it uses the contents.
        const Token tok = cur_;
        switch (tok.kind) {
        case Tok::Number: {
            if (!advance())
                return -1;
            Node n = make(Op::Number, ValueType::Numeric);
            n.number = tok.number;
            n.constant = true;
            return add(std::move(n));
        }
        case Tok::String: {
            if (!advance())
                return -1;
            Node n = make(Op::Text, ValueType::Character);
            // The text is copied since the token is a view into the expression's source text,
            // which is moved when compile() hands over the result.
            n.text = std::string(tok.str);
            n.width = int64_t(n.text.size());
            n.constant = true;
            return add(std::move(n));
        }
        case Tok::True:
        case Tok::False: {
            if (!advance())
                return -1;
            Node n = make(Op::Logical, ValueType::Logical);
            n.logical = tok.kind == Tok::True;
            n.constant = true;
            return add(std::move(n));
        }
        case Tok::LParen: {
            if (!advance())
                return -1;
            int inner = parseOr();
            if (inner < 0 || !expect(Tok::RParen, "\")\""))
                return -1;
            return inner;
        }
        case Tok::Ident: {
            if (!advance())
                return -1;
            // Only a following parenthesis makes a name a function. A field that is called DATE or
            // LEFT can still be used by its plain name.
            if (cur_.kind == Tok::LParen)
                return parseCall(tok);
            if (cur_.kind != Tok::Arrow)
                return fieldNode(tok);
            // ALIAS->NAME, or FIELD->NAME for the own table.
            if (!advance())
                return -1;
            const Token name = cur_;
            if (name.kind != Tok::Ident)
                return syntaxError(name.pos, "expected a field name after \"->\"");
            if (!advance())
                return -1;
            const std::string alias = upperAscii(tok.str);
            // FIELD and _FIELD stand for the own table. Without a resolver every alias is taken
            // the same way, so X->NAME reads NAME from the own table whatever X is.
            if (!names_ || alias == "FIELD" || alias == "_FIELD")
                return fieldNode(name, nullptr, false);
            const RecordSource *source = names_->aliasSource(tok.str);
            if (!source)
                return fail("Unknown alias " + std::string(tok.str));
            // An alias that leads back to the own table is stored as nullptr, so the field is read
            // from the record given to evaluate() and is listed in fields_ like an unqualified
            // one.
            return fieldNode(name, source == &schema_ ? nullptr : source, false);
        }
        case Tok::End:
            return syntaxError(tok.pos, "unexpected end of expression");
        default:
            return syntaxError(tok.pos, "unexpected " + describe(tok));
        }
    }

    // A field of the own table (`source` nullptr) or of another source; a
    // name that is no field of the own table may be one of the resolver's.
    int fieldNode(const Token &name, const RecordSource *source = nullptr, bool resolve = true)
    {
        const RecordSource *from = source ? source : &schema_;
        int index = from->fieldIndex(name.str);
        // The own table has priority: the resolver is asked only when the plain name is not found
        // there. Names written with an alias pass resolve as false and do not get here.
        if (index < 0 && !source && resolve && names_) {
            if (const RecordSource *other = names_->nameSource(name.str)) {
                from = source = other;
                index = from->fieldIndex(name.str);
            }
        }
        if (index < 0)
            return fail("Unknown field " + std::string(name.str));
        const FieldInfo &info = from->fieldInfo(index);
        Node n;
        switch (info.type) {
        case 'N':
        case 'F':
            n = make(Op::NumField, ValueType::Numeric);
            break;
        case 'D':
            n = make(Op::DateField, ValueType::Date);
            break;
        case 'L':
            n = make(Op::LogField, ValueType::Logical);
            break;
        case 'M':
            n = make(Op::MemoField, ValueType::Character);
            break;
        // Each remaining field type is read as Character in its raw form, with the field's width
        // as the text width. A memo has no such fixed length.
        default:
            n = make(Op::CharField, ValueType::Character);
            n.width = int64_t(info.width);
            break;
        }
        n.field = index;
        // The tree keeps this pointer and reads through it at each evaluation, so another source
        // must outlive the expression. For the own table only the index is kept, so the record
        // passed to evaluate() needs the same field layout as the schema.
        n.source = source;
        // fields_ lists each field of the own table once, in the order of first use. Fields of
        // other sources are left out, since their indexes refer to a different table.
        if (!source && std::find(e_.fields_.begin(), e_.fields_.end(), index) == e_.fields_.end())
            e_.fields_.push_back(index);
        return add(std::move(n));
    }

    // A function by its full name or by an unambiguous abbreviation of at
    // least four letters.
    static const Function *findFunction(const std::string &name)
    {
        static const Function functions[] = {
            {"UPPER", Op::Upper, 1, 1},     {"LOWER", Op::Lower, 1, 1},
            {"DESCEND", Op::Descend, 1, 1}, {"DTOS", Op::Dtos, 1, 1},
            {"DTOC", Op::Dtoc, 1, 1},       {"CTOD", Op::Ctod, 1, 1},
            {"DATE", Op::Today, 0, 0},      {"STR", Op::Str, 1, 3},
            {"VAL", Op::Val, 1, 1},         {"SUBSTR", Op::Substr, 2, 3},
            {"LEFT", Op::Left, 2, 2},       {"RIGHT", Op::Right, 2, 2},
            {"TRIM", Op::Rtrim, 1, 1},      {"RTRIM", Op::Rtrim, 1, 1},
            {"LTRIM", Op::Ltrim, 1, 1},     {"ALLTRIM", Op::Alltrim, 1, 1},
            {"IIF", Op::Iif, 3, 3},         {"RECNO", Op::RecNo, 0, 0},
            {"DELETED", Op::Deleted, 0, 0}, {"EMPTY", Op::Empty, 1, 1},
            {"LEN", Op::Len, 1, 1},
        };
        const Function *found = nullptr;
        for (const Function &f : functions) {
            const std::string_view full = f.name;
            // An exact name wins at once. That is what makes the short names such as STR and IIF
            // usable, since the abbreviation rule needs four letters.
            if (full == name)
                return &f;
            // Example: "SUBS" finds SUBSTR and "SUB" finds nothing. A second match returns
            // nullptr, so an ambiguous abbreviation is reported as an unknown function instead of
            // depending on the table order. The name must already be in capitals.
            if (name.size() >= 4 && name.size() < full.size() &&
                full.substr(0, name.size()) == name) {
                if (found)
                    return nullptr;
                found = &f;
            }
        }
        return found;
    }

    // `i` must be below the number of arguments given. The message counts arguments from 1.
    bool requireArg(const Function &f, const std::vector<int> &args, size_t i, ValueType want)
    {
        if (type(args[i]) == want)
            return true;
        fail("Type mismatch: argument " + std::to_string(i + 1) + " of " + f.name + " must be " +
             typeName(want) + ", not " + typeName(type(args[i])));
        return false;
    }

    int parseCall(const Token &name)
    {
        const Function *f = findFunction(upperAscii(name.str));
        if (!f)
            return fail("Unknown function " + std::string(name.str));
        if (!advance())
            return -1;
        std::vector<int> args;
        if (cur_.kind == Tok::RParen) {
            if (!advance())
                return -1;
        } else {
            for (;;) {
                // Arguments are complete expressions. After a comma another one is required, so a
                // trailing comma as in LEFT(A,) is a syntax error.
                int arg = parseOr();
                if (arg < 0)
                    return -1;
                args.push_back(arg);
                if (cur_.kind == Tok::Comma) {
                    if (!advance())
                        return -1;
                    continue;
                }
                if (!expect(Tok::RParen, "\",\" or \")\""))
                    return -1;
                break;
            }
        }
        const int count = int(args.size());
        if (count < f->minArgs || count > f->maxArgs) {
            std::string expected = std::to_string(f->minArgs);
            if (f->maxArgs != f->minArgs)
                expected += " to " + std::to_string(f->maxArgs);
            return fail(std::string("Wrong number of arguments to ") + f->name + " (" + expected +
                        " expected, " + std::to_string(count) + " given)");
        }
        return functionNode(*f, args);
    }

    // Checks the argument types and works out result type and width. The argument count has been
    // checked by parseCall, so required arguments are present, and an optional one that was left
    // out is -1.
    int functionNode(const Function &f, const std::vector<int> &args)
    {
        using VT = ValueType;
        const int a = argAt(args, 0), b = argAt(args, 1), c = argAt(args, 2);
        Node n = make(f.op, VT::Character, a, b, c);
        switch (f.op) {
        case Op::Upper:
        case Op::Lower:
            if (!requireArg(f, args, 0, VT::Character))
                return -1;
            n.width = width(a);
            break;
        // Accepts all four types. Text, numbers and logicals keep their type; a date becomes a
        // number, because its inverted value is not a day number any more.
        case Op::Descend:
            n.argType = type(a);
            n.type = type(a) == VT::Date ? VT::Numeric : type(a);
            n.width = type(a) == VT::Character ? width(a) : -1;
            break;
        case Op::Dtos:
        case Op::Dtoc:
            if (!requireArg(f, args, 0, VT::Date))
                return -1;
            n.width = f.op == Op::Dtos ? 8 : 10;
            break;
        case Op::Ctod:
            if (!requireArg(f, args, 0, VT::Character))
                return -1;
            n.type = VT::Date;
            break;
        case Op::Today:
        case Op::RecNo:
        case Op::Deleted:
            n.type = f.op == Op::Today ? VT::Date : f.op == Op::RecNo ? VT::Numeric : VT::Logical;
            // The date, the record number and the deletion mark can differ between evaluations, so
            // they must not be folded into a constant width.
            n.constant = false;
            break;
        case Op::Str: {
            for (size_t i = 0; i < args.size(); ++i)
                if (!requireArg(f, args, i, VT::Numeric))
                    return -1;
            // The width is known when the length is left out (10) or constant: STR(A, 5) gives 5
            // and STR(A, 300) gives 255. A length computed from the record leaves it open.
            double length = 0;
            if (b < 0)
                n.width = kDefaultStrLength;
            else if (constantNumber(b, length))
                n.width = std::clamp<int64_t>(toCount(length), 0, kMaxStrLength);
            break;
        }
        case Op::Val:
        case Op::Len:
            if (!requireArg(f, args, 0, VT::Character))
                return -1;
            n.type = VT::Numeric;
            break;
        case Op::Substr:
        case Op::Left:
        case Op::Right:
            if (!requireArg(f, args, 0, VT::Character) || !requireArg(f, args, 1, VT::Numeric) ||
                (c >= 0 && !requireArg(f, args, 2, VT::Numeric)))
                return -1;
            n.width = sliceWidth(f.op, a, b, c);
            break;
        // How much is trimmed differs from record to record, so no width is set.
        case Op::Rtrim:
        case Op::Ltrim:
        case Op::Alltrim:
            if (!requireArg(f, args, 0, VT::Character))
                return -1;
            break;
        case Op::Iif:
            if (!requireArg(f, args, 0, VT::Logical))
                return -1;
            // The type of a node is fixed at compile time, so both branches must agree. Their
            // widths may differ, which makes the width of the result unknown.
            if (type(b) != type(c))
                return fail(std::string("Type mismatch: IIF branches are ") + typeName(type(b)) +
                            " and " + typeName(type(c)));
            n.type = type(b);
            n.width = width(b) == width(c) ? width(b) : -1;
            break;
        case Op::Empty:
            n.argType = type(a);
            n.type = VT::Logical;
            break;
        default:
            return fail(std::string("Unsupported function ") + f.name);
        }
        if (n.type != VT::Character)
            n.width = -1;
        return add(std::move(n));
    }

    static int argAt(const std::vector<int> &args, size_t i)
    {
        return i < args.size() ? args[i] : -1;
    }

    // Width of SUBSTR, LEFT and RIGHT when their counts are constants.
    int64_t sliceWidth(Op op, int text, int first, int countArg)
    {
        // The result is the largest length the slice can have, or -1 when there is no bound. For a
        // memo, LEFT(M, 5) gives 5 although a particular memo may be shorter.
        const int64_t w = width(text);
        double v = 0;
        if (op == Op::Left || op == Op::Right) {
            if (!constantNumber(first, v))
                return -1;
            const int64_t n = std::max<int64_t>(0, toCount(v));
            return w < 0 ? n : std::min(n, w);
        }
        int64_t available = -1; // bytes from the start position to the end
        if (w >= 0 && constantNumber(first, v)) {
            const int64_t start = toCount(v);
            // The same rule as in appendText: a start below 1 or past the end selects nothing.
            // With a width of 10, a start of 3 leaves 8 bytes and a start of 11 leaves 0.
            available = start >= 1 && start <= w ? w - start + 1 : 0;
        }
        if (countArg < 0)
            return available;
        if (!constantNumber(countArg, v))
            return -1;
        // With a width of 10, SUBSTR(F, 3, 4) gives 4 and SUBSTR(F, 9, 4) gives 2. When the start
        // is not constant, the count limited by the full width still bounds the result.
        const int64_t n = std::max<int64_t>(0, toCount(v));
        if (available >= 0)
            return std::min(n, available);
        return w < 0 ? n : std::min(n, w);
    }

    // A view of the expression's own copy of the text, which must not change or move while the
    // parser is in use.
    std::string_view s_;
    const RecordSource &schema_;
    const NameResolver *names_;
    Expression &e_;
    // The first error, or OK. Once it is set, -1 travels up through the parse methods and nothing
    // overwrites it.
    Status status_;
    Token cur_;
    // Offset just past cur_, where the next token is looked for.
    size_t pos_ = 0;
    int nesting_ = 0;
    std::string scratch_;
};

// ---------------------------------------------------------------------------

Status Expression::compile(std::string_view text, const RecordSource &schema, Expression &out,
                           const NameResolver *names)
{
    // Built in a local object so that `out` is not touched until the outcome is known. The text is
    // copied first, because the parser's tokens are views into that copy.
    Expression e;
    e.text_ = std::string(text);
    ExprParser parser(e.text_, schema, e, names);
    Status status = parser.run();
    if (!status.ok()) {
        // A failed compilation also clears `out`, so an expression compiled into it earlier is not
        // used by mistake.
        out = Expression();
        return status;
    }
    out = std::move(e);
    return status;
}

ValueType Expression::resultType() const
{
    return valid() ? nodes_[size_t(root_)].type : ValueType::Character;
}

// Bytes needed to store a result: the text width for Character, or -1 when it is not known in
// advance, 8 for numbers and dates, and 1 for a logical.
int Expression::resultWidth() const
{
    if (!valid())
        return -1;
    const Node &root = nodes_[size_t(root_)];
    switch (root.type) {
    case ValueType::Character:
        return root.width >= 0 && root.width <= INT_MAX ? int(root.width) : -1;
    case ValueType::Numeric:
    case ValueType::Date:
        return 8;
    case ValueType::Logical:
        return 1;
    }
    return -1;
}

Status Expression::evaluate(const RecordSource &record, Value &out) const
{
    if (!valid())
        return Status::error(ErrorCode::Expression, "Expression is not compiled");
    const Node &root = nodes_[size_t(root_)];
    // The text member of the result doubles as the working buffer, whatever the result type. A
    // caller that reuses one Value for many records avoids repeated allocations.
    std::string &buf = out.text;
    buf.clear();
    out.type = root.type;
    out.number = 0;
    out.date = 0;
    out.logical = false;
    switch (root.type) {
    case ValueType::Character:
        appendText(root_, record, buf);
        break;
    case ValueType::Numeric:
        out.number = evalNumber(root_, record, buf);
        break;
    case ValueType::Date:
        out.date = evalDate(root_, record, buf);
        break;
    case ValueType::Logical:
        out.logical = evalLogical(root_, record, buf);
        break;
    }
    // The evaluators for the other types remove what they build; this makes sure that such a
    // result carries no text.
    if (root.type != ValueType::Character)
        buf.clear();
    return {};
}

Status Expression::evaluateLogical(const RecordSource &record, bool &out) const
{
    if (!valid())
        return Status::error(ErrorCode::Expression, "Expression is not compiled");
    // Checked before anything is evaluated; on either error `out` keeps its former value.
    if (nodes_[size_t(root_)].type != ValueType::Logical)
        return Status::error(ErrorCode::Expression, "Expression " + shown(text_) + " is " +
                                                        typeName(nodes_[size_t(root_)].type) +
                                                        ", not Logical");
    // Character operands of comparisons are built here; the buffer keeps
    // its capacity from record to record.
    thread_local std::string scratch;
    // Each thread has its own buffer, so threads do not share scratch text. It is cleared here
    // because nothing else empties it between calls.
    scratch.clear();
    out = evalLogical(root_, record, scratch);
    return {};
}

// Character results are appended to `buf`; operands of other types that are
// Character are built at its end and removed again, so one buffer serves the
// whole evaluation.
void Expression::appendText(int n, const RecordSource &rec, std::string &buf) const
{
    const Node &node = nodes_[size_t(n)];
    switch (node.op) {
    case Op::Text:
        buf.append(node.text);
        return;
    case Op::CharField:
        buf.append((node.source ? *node.source : rec).rawField(node.field));
        return;
    case Op::MemoField:
        buf.append((node.source ? *node.source : rec).memoText(node.field));
        return;
    case Op::Concat:
        // The left text must be complete before the right one starts, since both are simply
        // appended. What lies in the buffer before this call belongs to the caller and must stay
        // untouched.
        appendText(node.a, rec, buf);
        appendText(node.b, rec, buf);
        return;
    case Op::ConcatTrim: {
        // The left operand's trailing blanks move to the end of the result.
        const size_t start = buf.size();
        appendText(node.a, rec, buf);
        const size_t mid = buf.size();
        size_t kept = mid;
        while (kept > start && buf[kept - 1] == ' ')
            --kept;
        appendText(node.b, rec, buf);
        const size_t blanks = mid - kept;
        // Example: "AB  " minus "CD" is built as "AB  CD" with kept = 2 and blanks = 2, and ends
        // as "ABCD  ". When the right text is empty, the blanks are already at the end and nothing
        // is moved.
        if (blanks > 0 && buf.size() > mid) {
            buf.erase(kept, blanks);
            buf.append(blanks, ' ');
        }
        return;
    }
    case Op::Upper:
    case Op::Lower:
    case Op::Descend: {
        const size_t start = buf.size();
        appendText(node.a, rec, buf);
        // The pointers are taken only after the operand has been appended, because appending may
        // move the buffer. For the same reason the other cases remember offsets.
        char *p = buf.data() + start;
        char *end = buf.data() + buf.size();
        if (node.op == Op::Descend) {
            // Turns a byte b other than 0 into 256 - b, so that ascending order of the results is
            // descending order of the texts: "A" (65) becomes 191 and "B" (66) becomes 190.
            for (; p != end; ++p)
                *p = static_cast<char>((256 - static_cast<unsigned char>(*p)) & 0xFF);
        } else {
            const auto &table = node.op == Op::Upper ? kUpper : kLower;
            for (; p != end; ++p)
                *p = static_cast<char>(table[static_cast<unsigned char>(*p)]);
        }
        return;
    }
    case Op::Dtos:
    case Op::Dtoc: {
        const JulianDay day = evalDate(node.a, rec, buf);
        if (node.op == Op::Dtos)
            appendDtos(buf, day);
        else
            appendDtoc(buf, day);
        return;
    }
    case Op::Str: {
        // The arguments are evaluated before any output is written. Each one may use the end of
        // the buffer for a while but restores its length.
        const double value = evalNumber(node.a, rec, buf);
        const int64_t length =
            node.b >= 0 ? toCount(evalNumber(node.b, rec, buf)) : kDefaultStrLength;
        const int64_t decimals = node.c >= 0 ? toCount(evalNumber(node.c, rec, buf)) : 0;
        appendStr(buf, value, length, decimals);
        return;
    }
    case Op::Substr:
    case Op::Left:
    case Op::Right: {
        const size_t start = buf.size();
        appendText(node.a, rec, buf);
        const int64_t size = int64_t(buf.size() - start);
        // Evaluated while the source text is already in the buffer. That works because evalNumber
        // leaves the buffer at the length it found.
        const int64_t arg = toCount(evalNumber(node.b, rec, buf));
        int64_t from = 0;
        int64_t count = 0;
        if (node.op == Op::Substr) {
            // Example: SUBSTR("ABCDEF", 3, 2) has size 6, so from = 2 and at most 4 bytes are
            // left; the count limits this to 2 and gives "CD". A start outside 1 to 6 leaves count
            // at 0 and gives an empty text.
            if (arg >= 1 && arg <= size) {
                from = arg - 1;
                count = size - from;
                if (node.c >= 0)
                    count = std::clamp<int64_t>(toCount(evalNumber(node.c, rec, buf)), 0, count);
            }
        } else {
            // A count below 0 gives an empty text and one above the size gives the whole text.
            // RIGHT("ABCDEF", 2) takes from = 4 and yields "EF".
            count = std::clamp<int64_t>(arg, 0, size);
            from = node.op == Op::Left ? 0 : size - count;
        }
        // The slice is moved down to where the operand began, so no second buffer is needed.
        // Source and target can overlap, hence memmove.
        if (from > 0 && count > 0)
            std::memmove(buf.data() + start, buf.data() + start + size_t(from), size_t(count));
        buf.resize(start + size_t(count));
        return;
    }
    case Op::Rtrim:
    case Op::Ltrim:
    case Op::Alltrim: {
        const size_t start = buf.size();
        appendText(node.a, rec, buf);
        size_t end = buf.size();
        // The right end is trimmed first. For ALLTRIM of an all-blank text, `end` then equals
        // `start`, and the loop for the left side stops at once.
        if (node.op != Op::Ltrim)
            while (end > start && buf[end - 1] == ' ')
                --end;
        buf.resize(end);
        if (node.op != Op::Rtrim) {
            size_t first = start;
            while (first < end && buf[first] == ' ')
                ++first;
            buf.erase(start, first - start);
        }
        return;
    }
    case Op::Iif:
        // Only the chosen branch is evaluated, here and in the other three evaluators.
        appendText(evalLogical(node.a, rec, buf) ? node.b : node.c, rec, buf);
        return;
    default:
        return;
    }
}

// Gives the value of a Numeric node. `buf` is only working space for text operands, and its length
// on return is the same as on entry.
double Expression::evalNumber(int n, const RecordSource &rec, std::string &buf) const
{
    const Node &node = nodes_[size_t(n)];
    switch (node.op) {
    case Op::Number:
        return node.number;
    case Op::NumField:
        return fieldNumber((node.source ? *node.source : rec).rawField(node.field));
    case Op::RecNo:
        return double(rec.recordNumber());
    case Op::Add:
        return evalNumber(node.a, rec, buf) + evalNumber(node.b, rec, buf);
    case Op::Sub:
        return evalNumber(node.a, rec, buf) - evalNumber(node.b, rec, buf);
    case Op::Mul:
        return evalNumber(node.a, rec, buf) * evalNumber(node.b, rec, buf);
    case Op::Div:
    case Op::Mod: {
        // Division by zero gives 0: a report column needs a value.
        const double l = evalNumber(node.a, rec, buf);
        const double r = evalNumber(node.b, rec, buf);
        if (r == 0)
            return 0;
        // The remainder takes the sign of the left operand: -7 % 3 gives -1.
        return node.op == Op::Div ? l / r : std::fmod(l, r);
    }
    case Op::Neg:
        return -evalNumber(node.a, rec, buf);
    case Op::DateDiff:
        // The result is in days. An empty date counts as day 0, so a real date minus an empty one
        // gives its day number.
        return double(evalDate(node.a, rec, buf)) - double(evalDate(node.b, rec, buf));
    case Op::Descend:
        if (node.argType == ValueType::Date)
            return kDescendDateBase - double(evalDate(node.a, rec, buf));
        return -evalNumber(node.a, rec, buf);
    case Op::Val:
    case Op::Len: {
        const size_t start = buf.size();
        appendText(node.a, rec, buf);
        // The view must be finished with before the resize below, as it points into the buffer.
        const std::string_view text(buf.data() + start, buf.size() - start);
        const double v = node.op == Op::Len ? double(text.size()) : val(text);
        buf.resize(start);
        return v;
    }
    case Op::Iif:
        return evalNumber(evalLogical(node.a, rec, buf) ? node.b : node.c, rec, buf);
    default:
        return 0;
    }
}

// Gives a day number, with 0 for the empty date. Date arithmetic goes through shiftDate, so an
// empty operand or a result out of range gives 0 as well.
JulianDay Expression::evalDate(int n, const RecordSource &rec, std::string &buf) const
{
    const Node &node = nodes_[size_t(n)];
    switch (node.op) {
    case Op::DateField: {
        const JulianDay day =
            julianFromDtos((node.source ? *node.source : rec).rawField(node.field));
        // Negative results are folded into 0, so that there is a single empty date and tests such
        // as EMPTY() can compare with 0.
        return day < 0 ? 0 : day;
    }
    case Op::Today:
        // Read from the clock at each evaluation and not when the expression is compiled, so a
        // compiled expression follows the change of day.
        return service<EngineClock>().julianToday();
    case Op::DatePlus:
        return shiftDate(evalDate(node.a, rec, buf), evalNumber(node.b, rec, buf));
    case Op::NumPlusDate: {
        const double days = evalNumber(node.a, rec, buf);
        return shiftDate(evalDate(node.b, rec, buf), days);
    }
    case Op::DateMinus:
        // The fraction is dropped after the sign is changed, which gives the same day count: a
        // date minus 1.9 goes back 1 day.
        return shiftDate(evalDate(node.a, rec, buf), -evalNumber(node.b, rec, buf));
    case Op::Ctod: {
        const size_t start = buf.size();
        appendText(node.a, rec, buf);
        const JulianDay day = parseCtod(std::string_view(buf.data() + start, buf.size() - start));
        buf.resize(start);
        return day;
    }
    case Op::Iif:
        return evalDate(evalLogical(node.a, rec, buf) ? node.b : node.c, rec, buf);
    default:
        return 0;
    }
}

namespace
{

// The codes 0 to 5 stand for =, <>, <, >, <= and >=. evalLogical assigns them, so the two lists
// must be changed together.
template <typename T> bool compareOrdered(int op, T l, T r)
{
    switch (op) {
    case 0:
        return l == r;
    case 1:
        return l != r;
    case 2:
        return l < r;
    case 3:
        return l > r;
    case 4:
        return l <= r;
    default:
        return l >= r;
    }
}

} // namespace

// Compares two Character operands. Both are built one behind the other at the end of the buffer
// and removed again before returning.
bool Expression::compareText(const Node &node, const RecordSource &rec, std::string &buf) const
{
    const size_t start = buf.size();
    appendText(node.a, rec, buf);
    const size_t mid = buf.size();
    appendText(node.b, rec, buf);
    // The views are made only after both texts are in place, since appending the second could move
    // the buffer and leave a view of the first dangling.
    const std::string_view l(buf.data() + start, mid - start);
    const std::string_view r(buf.data() + mid, buf.size() - mid);
    bool result = false;
    switch (node.op) {
    case Op::Eq:
    case Op::Ne:
        // Non-exact comparison: the left text begins with the right one.
        result = (l.substr(0, r.size()) == r) == (node.op == Op::Eq);
        break;
    case Op::ExactEq:
        // "==" compares the full texts but ignores trailing blanks, so a padded field can equal a
        // shorter literal.
        result = trimRight(l) == trimRight(r);
        break;
    case Op::Contains:
        // The left text is searched for in the right one, byte by byte: "BC" $ "ABCD" is true.
        // Trailing blanks of the left text count, so a padded field is found only together with
        // its padding.
        result = r.find(l) != std::string_view::npos;
        break;
    case Op::Lt:
        result = comparePadded(l, r) < 0;
        break;
    case Op::Gt:
        result = comparePadded(l, r) > 0;
        break;
    case Op::Le:
        result = comparePadded(l, r) <= 0;
        break;
    default:
        result = comparePadded(l, r) >= 0;
        break;
    }
    buf.resize(start);
    return result;
}

// Gives the truth value of a Logical node and, like evalNumber, returns the buffer to the length
// it had on entry.
bool Expression::evalLogical(int n, const RecordSource &rec, std::string &buf) const
{
    const Node &node = nodes_[size_t(n)];
    switch (node.op) {
    case Op::Logical:
        return node.logical;
    case Op::LogField: {
        const std::string_view raw = (node.source ? *node.source : rec).rawField(node.field);
        // A field with no bytes is treated as blank. Anything but T or Y, in either case, reads as
        // false, so a value that was not filled in counts as false.
        const char c = raw.empty() ? ' ' : raw[0];
        return c == 'T' || c == 't' || c == 'Y' || c == 'y';
    }
    case Op::Deleted:
        return rec.isDeleted();
    case Op::Or:
        // The right side is evaluated only if the left one does not settle the result; the same
        // holds for .AND. below.
        return evalLogical(node.a, rec, buf) || evalLogical(node.b, rec, buf);
    case Op::And:
        return evalLogical(node.a, rec, buf) && evalLogical(node.b, rec, buf);
    case Op::Not:
        return !evalLogical(node.a, rec, buf);
    case Op::Eq:
    case Op::ExactEq:
    case Op::Ne:
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge:
    case Op::Contains: {
        if (node.argType == ValueType::Character)
            return compareText(node, rec, buf);
        // Text has been dealt with above, so "=" and "==" mean the same from here on, and Contains
        // cannot occur because the parser allows it for Character operands only.
        const int op = node.op == Op::Eq || node.op == Op::ExactEq ? 0
                       : node.op == Op::Ne                         ? 1
                       : node.op == Op::Lt                         ? 2
                       : node.op == Op::Gt                         ? 3
                       : node.op == Op::Le                         ? 4
                                                                   : 5;
        switch (node.argType) {
        case ValueType::Numeric: {
            const double l = evalNumber(node.a, rec, buf);
            return compareOrdered(op, l, evalNumber(node.b, rec, buf));
        }
        case ValueType::Date: {
            const JulianDay l = evalDate(node.a, rec, buf);
            return compareOrdered(op, l, evalDate(node.b, rec, buf));
        }
        default: {
            // Logicals can be ordered too: false comes before true.
            const bool l = evalLogical(node.a, rec, buf);
            return compareOrdered(op, l, evalLogical(node.b, rec, buf));
        }
        }
    }
    case Op::Empty:
        switch (node.argType) {
        case ValueType::Character: {
            const size_t start = buf.size();
            appendText(node.a, rec, buf);
            // Unlike the trim functions, this also counts tabs and line ends as blank. A text of
            // length 0 is empty as well, since all_of is true for an empty range.
            const bool blank = std::all_of(buf.begin() + std::ptrdiff_t(start), buf.end(),
                                           [](char c) { return isSpace(c); });
            buf.resize(start);
            return blank;
        }
        case ValueType::Numeric:
            return evalNumber(node.a, rec, buf) == 0;
        case ValueType::Date:
            return evalDate(node.a, rec, buf) == 0;
        case ValueType::Logical:
            // For a logical, "empty" means false.
            return !evalLogical(node.a, rec, buf);
        }
        return false;
    case Op::Descend:
        // Swapping true and false reverses the order of a Logical key, as negation does for a
        // number.
        return !evalLogical(node.a, rec, buf);
    case Op::Iif:
        return evalLogical(evalLogical(node.a, rec, buf) ? node.b : node.c, rec, buf);
    default:
        return false;
    }
}

} // namespace xbase
