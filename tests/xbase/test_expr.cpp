/*
 * Compiles short xbase expressions against a single in-memory record, evaluates them and compares
 * value, type, width or error text with fixed expectations. Field names are resolved and
 * type-checked through the record source at compile time, and evaluation then reads the field
 * bytes through that same source. The tests work on the fixture's src, which GoogleTest builds
 * afresh for each test, so changed fields, the deleted flag and read counts don't leak from one
 * test to the next. Table-driven tests go through helpers that compile and evaluate in one step,
 * while the others hold on to an Expression to check reuse, copying or state changes between
 * evaluations.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "manual_engine_clock.h"
#include "xbase/expr.h"

using namespace xbase;

namespace
{

// One record over a plain array of fields, counting the reads of each field.
class MemorySource : public RecordSource
{
  public:
    // Describes a field together with its stored content. The name has to be upper case and at
    // most ten characters, because lookups upper-case and cut the requested name but compare it
    // with this one as it stands. Nothing here checks that raw holds exactly width bytes, so a new
    // column must keep the two in step.
    struct Column {
        const char *name;
        char type;
        uint32_t width;
        std::string raw;  // stored bytes
        std::string memo; // memo text for M fields
    };

    explicit MemorySource(std::vector<Column> columns) : columns_(std::move(columns))
    {
        // Fields are laid end to end from offset 0, so each one starts where the widths before it
        // add up to: NAME at 0, DEPT at 10, PLU at 14, ACCENT at 20.
        uint32_t offset = 0;
        for (const Column &c : columns_) {
            FieldInfo f;
            f.name = c.name;
            f.type = c.type;
            f.width = c.width;
            f.offset = offset;
            offset += c.width;
            infos_.push_back(f);
        }
        // One counter per column, indexed like columns_ and infos_. The three vectors must stay
        // the same length, since a field index is used on them without a bounds check.
        reads.assign(columns_.size(), 0);
    }

    // Finds a field regardless of letter case, looking at no more than the first ten characters of
    // the name, so "dept" finds DEPT. An unknown name gives -1, which the compile error tests rely
    // on for PRODX.
    int fieldIndex(std::string_view name) const override
    {
        std::string upper(name.substr(0, 10));
        // The cast to unsigned char matters because toupper is undefined for negative values other
        // than EOF, and the random test can produce bytes above 0x7F.
        for (char &ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (size_t i = 0; i < infos_.size(); ++i)
            if (infos_[i].name == upper)
                return int(i);
        return -1;
    }
    const FieldInfo &fieldInfo(int index) const override { return infos_[size_t(index)]; }
    // Returns a view into the column's own string, so it stays usable until set() replaces that
    // field's bytes. The read is counted before returning, which lets a test prove that a field
    // was not touched.
    std::string_view rawField(int index) const override
    {
        ++reads[size_t(index)];
        return columns_[size_t(index)].raw;
    }
    // Shares the counter with rawField, so readsOf() covers a memo field whichever way it is read.
    std::string memoText(int index) const override
    {
        ++reads[size_t(index)];
        return columns_[size_t(index)].memo;
    }
    uint32_t recordNumber() const override { return 7; }
    bool isDeleted() const override { return deleted; }

    // Replaces the stored bytes but leaves the field's width alone, so the new text should have
    // the old length, as "    1.99" does for the 8-byte PRICE. The name must exist: a -1 from
    // fieldIndex would turn into a huge index. The same holds for readsOf().
    void set(const char *name, std::string raw) { columns_[size_t(fieldIndex(name))].raw = raw; }
    int readsOf(const char *name) const { return reads[size_t(fieldIndex(name))]; }

    bool deleted = false;
    // Mutable because the reading methods are const in the RecordSource interface but still have
    // to count.
    mutable std::vector<int> reads;

  private:
    std::vector<Column> columns_;
    std::vector<FieldInfo> infos_;
};

// Builds the record that the expected values in the tables below are worked out from, so changing
// a value or width here changes results there. Besides ordinary fields it has blank, malformed and
// undecided ones: BLANKN and BADN count as 0, NODATE and BADDATE as a blank date, UNSURE as false.
// CODE is given an explicit length because a plain literal would end at its first zero byte.
MemorySource makeSource()
{
    return MemorySource({
        {"NAME", 'C', 10, "Apple     ", ""},
        {"DEPT", 'C', 4, "fru ", ""},
        {"PLU", 'C', 6, "000123", ""},
        {"ACCENT", 'C', 8, "\xE0\xE9\xF7\xFE\x9A\x9C\x9E\xFF", ""},
        {"PRICE", 'N', 8, "    2.50", ""},
        {"QTY", 'N', 5, "   12", ""},
        {"BLANKN", 'N', 5, "     ", ""},
        {"BADN", 'N', 5, "12x  ", ""},
        {"RATE", 'F', 10, " 1.5E+02  ", ""},
        {"SOLD", 'D', 8, "20240315", ""},
        {"NODATE", 'D', 8, "        ", ""},
        {"BADDATE", 'D', 8, "20241399", ""},
        {"ACTIVE", 'L', 1, "T", ""},
        {"GONE", 'L', 1, "N", ""},
        {"UNSURE", 'L', 1, "?", ""},
        {"NOTES", 'M', 10, "         1", "Fresh from the farm"},
        {"CODE", 'I', 4, std::string("\x01\x00\x00\x00", 4), ""},
    });
}

class ExprTest : public ::testing::Test
{
  protected:
    // Uses EXPECT rather than ASSERT because an ASSERT returns without a value and can't be used
    // in a function that returns one. It also checks that the type promised at compile time is the
    // type that evaluation delivers, so each table row tests that agreement too.
    Value eval(const std::string &text)
    {
        Expression e;
        Status s = Expression::compile(text, src, e);
        EXPECT_TRUE(s.ok()) << text << ": " << s.text();
        Value v;
        EXPECT_TRUE(e.evaluate(src, v).ok()) << text;
        EXPECT_EQ(v.type, e.resultType()) << text;
        return v;
    }

    // Returns the status for the caller to inspect, and checks on the way that a failed compile
    // leaves the expression invalid.
    Status compileError(const std::string &text)
    {
        Expression e;
        Status s = Expression::compile(text, src, e);
        EXPECT_FALSE(e.valid()) << text;
        return s;
    }

    MemorySource src = makeSource();
};

JulianDay day(int y, int m, int d)
{
    return julianFromYmd(y, m, d);
}

TEST_F(ExprTest, CharacterResults)
{
    // Minus on text moves the left side's trailing blanks to the end: NAME - DEPT gives
    // "Applefru", then the 5 blanks of NAME and the 1 of DEPT, still 14 bytes. STR rounds halves
    // away from zero on the decimal value as written, so 2.675 gives 2.68 although the nearest
    // double lies slightly below it. A number too wide for its field becomes asterisks. CTOD reads
    // two-digit years up to 49 as 20xx and from 50 as 19xx.
    const struct {
        const char *text;
        std::string want;
    } cases[] = {
        {"NAME", "Apple     "},
        {"name + dept", "Apple     fru "},
        {"NAME - DEPT", "Applefru      "},
        {"'a  ' - 'b' - 'c'", "abc  "},
        {"FIELD->NAME", "Apple     "},
        {"sales->Dept", "fru "},
        {"CODE", std::string("\x01\x00\x00\x00", 4)},
        {"NOTES", "Fresh from the farm"},
        {"\"it's\" + [say \"hi\"]", "it's"
                                    "say \"hi\""},
        {"UPPER(NAME)", "APPLE     "},
        {"LOWER('ABC Def')", "abc def"},
        {"UPPER(ACCENT)", "\xC0\xC9\xF7\xDE\x8A\x8C\x8E\x9F"},
        {"LOWER(UPPER(ACCENT))", "\xE0\xE9\xF7\xFE\x9A\x9C\x9E\xFF"},
        {"UPPER('\xDF\xD7') + LOWER('\xDF\xD7')", "\xDF\xD7\xDF\xD7"},
        {"TRIM(NAME) + '|'", "Apple|"},
        {"RTRIM('  x  ') + '|'", "  x|"},
        {"LTRIM('  x  ') + '|'", "x  |"},
        {"ALLTRIM('  x y  ') + '|'", "x y|"},
        {"ALLTRIM('    ') + '|'", "|"},
        {"SUBSTR('abcdef', 2, 3)", "bcd"},
        {"SUBSTR('abcdef', 4)", "def"},
        {"SUBSTR('abc', 2, 10)", "bc"},
        {"SUBSTR('abc', 0, 2)", ""},
        {"SUBSTR('abc', 4)", ""},
        {"SUBSTR('abc', 2, -1)", ""},
        {"LEFT('abc', 2)", "ab"},
        {"LEFT('abc', 5)", "abc"},
        {"LEFT('abc', -1)", ""},
        {"RIGHT('abc', 2)", "bc"},
        {"RIGHT('abc', 9)", "abc"},
        {"STR(3.7)", "         4"},
        {"STR(2.5, 3)", "  3"},
        {"STR(-2.5, 4)", "  -3"},
        {"STR(-0.4, 3)", "  0"},
        {"STR(2.675, 6, 2)", "  2.68"},
        {"STR(1.005, 6, 2)", "  1.01"},
        {"STR(-1.005, 6, 2)", " -1.01"},
        {"STR(PRICE, 8, 2)", "    2.50"},
        {"STR(QTY * 2, 5)", "   24"},
        {"STR(1234, 3)", "***"},
        {"STR(-12, 2)", "**"},
        {"DTOS(SOLD)", "20240315"},
        {"DTOS(NODATE)", "        "},
        {"DTOS(BADDATE)", "        "},
        {"DTOC(SOLD)", "03/15/2024"},
        {"DTOC(NODATE)", "  /  /    "},
        {"DTOS(SOLD + 20)", "20240404"},
        {"DTOS(20 + SOLD)", "20240404"},
        {"DTOS(SOLD - 15)", "20240229"},
        {"DTOS(NODATE + 3)", "        "},
        {"DTOS(CTOD('02/29/2024'))", "20240229"},
        {"DTOS(CTOD('12/31/49'))", "20491231"},
        {"DTOS(CTOD('01/01/50'))", "19500101"},
        {"DTOS(CTOD('02/30/2024'))", "        "},
        {"DTOS(CTOD('13/01/2024'))", "        "},
        {"DTOS(CTOD('2024-03-15'))", "        "},
        {"DTOS(CTOD(''))", "        "},
        {"IIF(ACTIVE, 'yes', 'no')", "yes"},
        {"IIF(GONE, 'yes', 'no')", "no"},
        // Functions by their first four letters and longer abbreviations.
        {"SUBS('abcdef', 2, 2) + UPPE(DEPT) + ALLT(' a ') + ALLTRI(' b ')", "bcFRU ab"},
    };
    for (const auto &c : cases) {
        Value v = eval(c.text);
        EXPECT_EQ(v.type, ValueType::Character) << c.text;
        EXPECT_EQ(v.text, c.want) << c.text;
    }
}

TEST_F(ExprTest, NumericResults)
{
    // Operators of equal rank group from the left: 10 - 4 - 3 is 3, and 2 * 3 % 4 is 6 % 4 = 2.
    // The remainder takes the sign of the left operand, so -7 % 3 is -1. Dividing by zero, or
    // taking a remainder by zero, yields 0 instead of an error. Subtracting two dates counts days:
    // 1 January to 15 March 2024 is 31 + 29 + 14 = 74.
    const struct {
        const char *text;
        double want;
    } cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"10 - 4 - 3", 3},
        {"8 / 2 / 2", 2},
        {"2 * 3 % 4", 2},
        {"-7 % 3", -1},
        {"-2 * -3", 6},
        {"- -3 + +1", 4},
        {".5 + 12.50", 13},
        {"1 / 0", 0},
        {"5 % 0", 0},
        {"PRICE * QTY", 30},
        {"BLANKN", 0},
        {"BADN", 0},
        {"RATE", 150},
        {"SOLD - CTOD('01/01/2024')", 74},
        {"VAL('  12.5abc')", 12.5},
        {"VAL('-3')", -3},
        {"VAL(' .5')", 0.5},
        {"VAL('abc')", 0},
        {"LEN(NAME)", 10},
        {"LEN(TRIM(NAME))", 5},
        {"LEN(NOTES)", 19},
        {"LEN('')", 0},
        {"RECNO()", 7},
        {"DESCEND(PRICE)", -2.5},
        {"DESCEND(SOLD)", 5231808.0 - day(2024, 3, 15)},
        {"IIF(QTY > 10, 1, 2)", 1},
    };
    for (const auto &c : cases) {
        Value v = eval(c.text);
        EXPECT_EQ(v.type, ValueType::Numeric) << c.text;
        EXPECT_DOUBLE_EQ(v.number, c.want) << c.text;
    }
}

TEST_F(ExprTest, LogicalResultsAndComparisonRules)
{
    // The padding rule explains 'ab' > 'ab\t': the shorter text gets a blank, 0x20, which is above
    // the tab, 0x09. A blank date sorts before a real one, and EMPTY treats blank text, zero, a
    // blank date and false alike.
    const struct {
        const char *text;
        bool want;
    } cases[] = {
        // "=" is non-exact: the left text begins with the right text.
        {"'abc' = 'ab'", true},
        {"'ab' = 'abc'", false},
        {"'abc' = ''", true},
        {"NAME = 'App'", true},
        {"NAME = 'Apple     x'", false},
        {"'abc' <> 'ab'", false},
        {"'abc' # 'x'", true},
        {"'abc' != 'ab'", false},
        // "==" ignores trailing blanks on both sides only.
        {"'abc' == 'abc  '", true},
        {"'abc  ' == 'abc'", true},
        {"'abc' == 'ab'", false},
        {"' abc' == 'abc'", false},
        {"NAME == 'Apple'", true},
        // Ordering: unsigned bytes, the shorter text padded with blanks.
        {"'ab' < 'abc'", true},
        {"'abc' < 'ab'", false},
        {"'ab' <= 'ab  '", true},
        {"'ab' >= 'ab  '", true},
        {"'ab  ' > 'ab'", false},
        {"'ab' > 'ab\t'", true},
        {"'\xE9' > 'z'", true},
        {"'bc' $ 'abcd'", true},
        {"'x' $ 'abcd'", false},
        {"'fru' $ DEPT", true},
        {"1 < 2", true},
        {"2 <= 2", true},
        {"3 = 3.0", true},
        {"3 <> 3", false},
        {".F. < .T.", true},
        {".t. == .y.", true},
        {"SOLD > CTOD('03/14/2024')", true},
        {"NODATE < SOLD", true},
        {"ACTIVE", true},
        {"GONE", false},
        {"UNSURE", false},
        {"ACTIVE .AND. GONE", false},
        {"ACTIVE .or. GONE", true},
        {".NOT. GONE", true},
        {"!GONE", true},
        // Precedence: .NOT. below comparisons, .AND. above .OR.
        {".NOT. 1 = 2", true},
        {"!.T. .AND. .F.", false},
        {".T. .OR. .F. .AND. .F.", true},
        {"(.T. .OR. .F.) .AND. .F.", false},
        {"1 + 2 * 3 = 7", true},
        {"DELETED()", false},
        {"DESCEND(.T.)", false},
        {"EMPTY('   ')", true},
        {"EMPTY('')", true},
        {"EMPTY(NAME)", false},
        {"EMPTY(BLANKN)", true},
        {"EMPTY(PRICE)", false},
        {"EMPTY(NODATE)", true},
        {"EMPTY(SOLD)", false},
        {"EMPTY(GONE)", true},
        {"EMPTY(ACTIVE)", false},
    };
    for (const auto &c : cases) {
        Value v = eval(c.text);
        EXPECT_EQ(v.type, ValueType::Logical) << c.text;
        EXPECT_EQ(v.logical, c.want) << c.text;
    }
}

TEST_F(ExprTest, RecordStateAndToday)
{
    {
        // DATE() is the installed engine clock's today, read at each evaluation.
        ManualEngineClock clock(day(2026, 12, 21));
        // Declared after clock, so it is destroyed before it and the installed reference never
        // outlives the object it refers to.
        ScopedService<EngineClock> installed(clock);
        EXPECT_EQ(eval("DTOS(DATE())").text, "20261221");
        EXPECT_DOUBLE_EQ(eval("DATE() - SOLD").number, day(2026, 12, 21) - day(2024, 3, 15));
        Expression e;
        ASSERT_TRUE(Expression::compile("DTOS(DATE())", src, e).ok());
        // The expression was compiled while the clock showed 2026, so the 2027 result below proves
        // that compiling did not freeze the date.
        clock.setToday(day(2027, 1, 2));
        Value v;
        ASSERT_TRUE(e.evaluate(src, v).ok());
        EXPECT_EQ(v.text, "20270102");
    }
    EXPECT_EQ(eval("DATE()").date, service<EngineClock>().julianToday());

    Expression e;
    ASSERT_TRUE(Expression::compile("DELETED() .AND. PRICE > 2", src, e).ok());
    // Starts as the opposite of the expected answer, so a call that left it unwritten would fail
    // the check.
    bool result = true;
    ASSERT_TRUE(e.evaluateLogical(src, result).ok());
    EXPECT_FALSE(result);
    src.deleted = true;
    ASSERT_TRUE(e.evaluateLogical(src, result).ok());
    EXPECT_TRUE(result);
    // The deleted flag is still set here, so the false result can come only from 1.99 > 2.
    src.set("PRICE", "    1.99");
    ASSERT_TRUE(e.evaluateLogical(src, result).ok());
    EXPECT_FALSE(result);
}

TEST_F(ExprTest, ResultWidthMatchesTheValue)
{
    // A width of -1 means the length can't be known before evaluation. Constant arguments are
    // worked out and clipped to the source: SUBSTR(NAME, 9, 5) has just bytes 9 and 10 left, hence
    // 2. IIF has a fixed width when both branches agree, as DEPT and 'abcd' do with 4, but not for
    // NAME and DEPT with 10 and 4.
    const struct {
        const char *text;
        int width;
    } cases[] = {
        {"NAME", 10},
        {"UPPER(NAME)", 10},
        {"DESCEND(NAME)", 10},
        {"NAME + DEPT", 14},
        {"NAME - DEPT", 14},
        {"DTOS(SOLD) + NAME", 18},
        {"SUBSTR(NAME, 2, 3)", 3},
        {"SUBSTR(NAME, 3)", 8},
        {"SUBSTR(NAME, 9, 5)", 2},
        {"SUBSTR(NAME, QTY - 10, 2)", 2},
        {"LEFT(NAME, 4)", 4},
        {"LEFT(NAME, 2 + 1)", 3},
        {"RIGHT(PLU, 2)", 2},
        {"STR(PRICE)", 10},
        {"STR(PRICE, 8, 2)", 8},
        {"DTOS(SOLD)", 8},
        {"DTOC(SOLD)", 10},
        {"'abc'", 3},
        {"IIF(ACTIVE, DEPT, 'abcd')", 4},
        {"PRICE", 8},
        {"SOLD", 8},
        {"DESCEND(SOLD)", 8},
        {"ACTIVE", 1},
        // Depends on the data:
        {"TRIM(NAME)", -1},
        {"ALLTRIM(NAME)", -1},
        {"IIF(ACTIVE, NAME, DEPT)", -1},
        {"NOTES", -1},
        {"STR(PRICE, QTY)", -1},
        {"LEFT(NAME, QTY)", -1},
    };
    for (const auto &c : cases) {
        Expression e;
        ASSERT_TRUE(Expression::compile(c.text, src, e).ok()) << c.text;
        EXPECT_EQ(e.resultWidth(), c.width) << c.text;
        Value v;
        ASSERT_TRUE(e.evaluate(src, v).ok());
        // Numbers, dates and logicals have no text to measure, so for them the check of
        // resultWidth() above is the whole test.
        if (v.type == ValueType::Character && c.width >= 0) {
            EXPECT_EQ(v.text.size(), size_t(c.width)) << c.text;
        }
    }
}

TEST_F(ExprTest, IifEvaluatesOnlyTheChosenBranch)
{
    Expression e;
    ASSERT_TRUE(Expression::compile("IIF(ACTIVE, NAME, UPPER(NOTES))", src, e).ok());
    Value v;
    ASSERT_TRUE(e.evaluate(src, v).ok());
    EXPECT_EQ(v.text, "Apple     ");
    // Zero also shows that compiling against src didn't read the memo.
    EXPECT_EQ(src.readsOf("NOTES"), 0);

    ASSERT_TRUE(Expression::compile("IIF(GONE, NAME, UPPER(NOTES))", src, e).ok());
    ASSERT_TRUE(e.evaluate(src, v).ok());
    EXPECT_EQ(v.text, "FRESH FROM THE FARM");
    // The counters run on across both expressions. The single read of NAME comes from the first
    // one, so the second added none.
    EXPECT_EQ(src.readsOf("NAME"), 1);
}

TEST_F(ExprTest, FieldsUsedInFirstUseOrder)
{
    Expression e;
    ASSERT_TRUE(
        Expression::compile("UPPER(DEPT) + NAME + dept + STR(PRICE) + IIF(GONE, NAME, PLU)", src, e)
            .ok());
    // The repeated dept and NAME are not listed again, whatever their letter case. Both IIF
    // branches count, since the list is taken from the compiled expression without evaluating it.
    // With the columns in makeSource() the indexes are 1, 0, 4, 13, 2.
    const std::vector<int> want = {src.fieldIndex("DEPT"), src.fieldIndex("NAME"),
                                   src.fieldIndex("PRICE"), src.fieldIndex("GONE"),
                                   src.fieldIndex("PLU")};
    EXPECT_EQ(e.fieldsUsed(), want);
}

TEST_F(ExprTest, DescendReversesOrder)
{
    // Ascending pairs of equal-width keys.
    const std::pair<std::string, std::string> texts[] = {
        {"ABC", "ABD"}, {"AB ", "ABC"}, {"\x01zz", "\xFFzz"}, {"a\x7F", "a\x80"}};
    for (const auto &[low, high] : texts) {
        // The text is pasted between single quotes, so a pair added to the table must not contain
        // one.
        Value a = eval("DESCEND('" + low + "')");
        Value b = eval("DESCEND('" + high + "')");
        // Asserted first because the order is only compared for keys of equal width, and DESCEND
        // must keep the length it was given.
        ASSERT_EQ(a.text.size(), low.size());
        EXPECT_GT(a.text, b.text) << low << " / " << high; // unsigned byte order
    }
    EXPECT_GT(eval("DESCEND(1.5)").number, eval("DESCEND(2)").number);
    EXPECT_GT(eval("DESCEND(CTOD('03/14/2024'))").number, eval("DESCEND(SOLD)").number);
}

TEST_F(ExprTest, CompileErrorsNameTheirCause)
{
    // Each entry in mentions has to occur somewhere in the message, so the rest of the wording is
    // free to change. Columns count from 1, and an error at the end of the text points one past
    // it: "UPPER(NAME" has 10 characters, so column 11. An abbreviated function is reported by its
    // full name, SUBS as SUBSTR.
    const struct {
        const char *text;
        std::vector<std::string> mentions;
    } cases[] = {
        {"UPPER(PRODX)", {"Unknown field PRODX", "UPPER(PRODX)"}},
        {"X->PRODX", {"Unknown field PRODX"}},
        {"FOO(1)", {"Unknown function FOO"}},
        {"ALL(NAME)", {"Unknown function ALL"}},
        {"UPPERCASE(NAME)", {"Unknown function UPPERCASE"}},
        {"UPPER(NAME", {"Syntax error at column 11"}},
        {"1 + * 2", {"Syntax error at column 5"}},
        {"1 2", {"Syntax error at column 3"}},
        {"1 +", {"Syntax error"}},
        {"NAME @ 2", {"Syntax error at column 6"}},
        {".X. .AND. ACTIVE", {"Syntax error at column 1"}},
        {"X->", {"Syntax error"}},
        {"SUBSTR(NAME, 1,)", {"Syntax error"}},
        {"'abc", {"unterminated string"}},
        {"[abc", {"unterminated string"}},
        {"", {"Empty expression"}},
        {"SUBSTR(NAME)", {"Wrong number of arguments to SUBSTR"}},
        {"SUBS(NAME, 1, 2, 3)", {"Wrong number of arguments to SUBSTR"}},
        {"DATE(1)", {"Wrong number of arguments to DATE"}},
        {"IIF(ACTIVE, 1)", {"Wrong number of arguments to IIF"}},
        {"NAME + 1", {"Type mismatch: + of Character and Numeric"}},
        {"SOLD + SOLD", {"Type mismatch: + of Date and Date"}},
        {"PRICE - NAME", {"Type mismatch: -"}},
        {"NAME * 2", {"Type mismatch: *"}},
        {"NAME = 1", {"Type mismatch: ="}},
        {"'abc' $ 1", {"Type mismatch: $"}},
        {"1 $ 2", {"Type mismatch: $"}},
        {"QTY .and. ACTIVE", {"Type mismatch: .AND. of Numeric and Logical"}},
        // The number stops before the operator's dot.
        {"12.AND..T.", {"Type mismatch: .AND. of Numeric and Logical"}},
        {".NOT. NAME", {"Type mismatch: .NOT."}},
        {"-NAME", {"Type mismatch: -"}},
        {"UPPER(QTY)", {"UPPER", "Character"}},
        {"SUBSTR(NAME, '1')", {"argument 2 of SUBSTR"}},
        {"DTOS(NAME)", {"DTOS", "Date"}},
        {"IIF(ACTIVE, 1, 'a')", {"IIF"}},
        {"IIF(QTY, 1, 2)", {"IIF"}},
    };
    for (const auto &c : cases) {
        Status s = compileError(c.text);
        EXPECT_EQ(s.code(), ErrorCode::Expression) << c.text;
        for (const std::string &m : c.mentions)
            EXPECT_NE(s.text().find(m), std::string::npos) << c.text << " -> " << s.text();
    }
}

TEST_F(ExprTest, HostileTextGivesAnErrorNotACrash)
{
    // Large enough that a parser or tree walk recursing once per token without a limit could
    // exhaust the stack. The nots text repeats a five-character token n / 5 times, which makes it
    // about as long as the bracket texts.
    const size_t n = 100000;
    std::string plus;
    for (size_t i = 0; i < n; ++i)
        plus += "1+";
    plus += "1";
    std::string nots;
    for (size_t i = 0; i < n / 5; ++i)
        nots += ".NOT.";
    nots += ".T.";
    // The cases cover deep nesting, long operator chains, unterminated strings, a zero byte inside
    // the text and bytes that start no token. The length 9 is needed for the zero byte case, since
    // without it the string would stop after NAME.
    const std::string hostile[] = {
        std::string(n, '('),
        std::string(n, '(') + "1" + std::string(n, ')'),
        std::string(n, '-') + "1",
        nots,
        plus,
        "UPPER(" + std::string(n, '\''),
        "\"abc",
        "1 + 'abc",
        std::string("NAME\0 = 1", 9),
        "\xFF\xFE\x80",
    };
    for (const std::string &text : hostile) {
        Status s = compileError(text);
        EXPECT_EQ(s.code(), ErrorCode::Expression) << text.substr(0, 40);
        // The message must stay short even when the expression has 200001 characters, so it can't
        // simply quote the whole text.
        EXPECT_LT(s.text().size(), 400u);
    }

    // Random bytes, and random sequences of the language's own tokens: any
    // that compile must also evaluate.
    std::mt19937 rng(12345);
    // Most random byte strings fail at once, so these ready-made tokens give texts a better chance
    // of getting through the compiler to evaluation.
    const char *pieces[] = {"(",        ")",    ",",      "+",     "-",    "*",       "/",
                            "%",        "=",    "==",     "<",     "$",    "#",       ".AND.",
                            ".NOT.",    ".T.",  "1",      ".5",    "'x'",  "[",       "NAME",
                            "QTY",      "SOLD", "ACTIVE", "NOTES", "IIF(", "SUBSTR(", "STR(",
                            "DESCEND(", "->",   "!",      " "};
    Value v;
    // The generator has a fixed seed, so a failing round comes up again on the next run. Odd
    // rounds use raw bytes and even rounds use tokens, with 1 to 24 of them per text.
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int len = 1 + int(rng() % 24);
        for (int i = 0; i < len; ++i) {
            if (round % 2)
                text += static_cast<char>(rng() % 256);
            else
                text += pieces[rng() % std::size(pieces)];
        }
        Expression e;
        // A compile error is a fine outcome here and is not checked further.
        if (Expression::compile(text, src, e).ok()) {
            EXPECT_TRUE(e.evaluate(src, v).ok()) << text;
        }
    }
}

TEST_F(ExprTest, EvaluationReusesAndCopies)
{
    Expression e;
    ASSERT_TRUE(Expression::compile("UPPER(DEPT) + UPPER(PLU)", src, e).ok());
    // Copied before the original is moved into the vector, so the checks below cover both a copied
    // and a moved expression, each evaluated on its own.
    Expression copy = e;
    std::vector<Expression> keys;
    keys.push_back(std::move(e));
    // A number with leftover text stands in for a value reused from one record to the next.
    // Evaluation has to replace both the type and the text, neither keeping nor appending to the
    // old content.
    Value v = Value::numeric(3);
    v.text = "left over from an earlier record";
    ASSERT_TRUE(copy.evaluate(src, v).ok());
    EXPECT_EQ(v.type, ValueType::Character);
    EXPECT_EQ(v.text, "FRU 000123");
    ASSERT_TRUE(keys[0].evaluate(src, v).ok());
    EXPECT_EQ(v.text, "FRU 000123");
    EXPECT_EQ(keys[0].text(), "UPPER(DEPT) + UPPER(PLU)");

    bool b = false;
    // The expression itself is valid but yields text, so the failure comes from asking for a
    // logical result.
    Status s = keys[0].evaluateLogical(src, b);
    EXPECT_EQ(s.code(), ErrorCode::Expression);
    EXPECT_NE(s.text().find("not Logical"), std::string::npos);

    // An expression that was never compiled must report an error from both evaluation methods.
    Expression empty;
    EXPECT_FALSE(empty.valid());
    EXPECT_FALSE(empty.evaluate(src, v).ok());
    EXPECT_FALSE(empty.evaluateLogical(src, b).ok());
}

} // namespace
