// Text and number helpers.
#include "common/globals.h"
#include "common/text.h"
#include "support/scripted_messages.h"
#include "xbase/codepage.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace
{

// The bytes a text stands for in the files and devices of the store.
std::string bytesOf(const QString &text)
{
    // toStdString() gives UTF-8, the form the converter takes. A character such as é, two bytes in
    // UTF-8, comes out as the single byte E9.
    return xbase::utf8ToCp1252(text.toStdString());
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // Opened without QIODevice::Text, so "\r\n" reaches the comparison as the two bytes that are
    // in the file. A file that cannot be opened reads as empty, just as an empty file does, so
    // only an expected text with content proves that the file exists.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

TEST(RoundTest, RoundsHalfAwayFromZeroOnTheDecimalValue)
{
    // 1.005 is stored as a double slightly below 1.005, so plain scaling by 100 and rounding could
    // give 1.0; the decimal value calls for 1.01. 1.0049999 must still give 1.0, which limits how
    // far a correction may reach. Negative decimals round left of the point: 125 with -1 gives
    // 130. 1e20 has to come back unchanged although it does not fit a 64-bit integer.
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {1.005, 2, 1.01}, {2.675, 2, 2.68},     {0.285, 2, 0.29},   {1.0049999, 2, 1.0},
        {-2.5, 0, -3.0},  {2.5, 0, 3.0},        {-1.005, 2, -1.01}, {9.995, 2, 10.0},
        {0.125, 2, 0.13}, {12.3456, 3, 12.346}, {125.0, -1, 130.0}, {1.1, 2, 1.1},
        {1e20, 2, 1e20},  {0.0, 2, 0.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " to " << c.decimals);
        // Compared without a tolerance: the result must be the very double that the literal stands
        // for.
        EXPECT_EQ(ROUND(c.value, c.decimals), c.expected);
    }
    // A small negative amount rounds to zero, not to minus zero.
    EXPECT_FALSE(std::signbit(ROUND(-0.001, 2)));
}

TEST(NumberTextTest, NumericReadsTypedAmounts)
{
    // Commas, a currency sign and parentheses are passed over, so "(12)" is 12 and not a negative
    // amount. A minus counts wherever it stands and two do not cancel out: "1,2-3" joins its
    // digits to 123 and gives -123, and "--5" gives -5. A second point ends the number.
    const struct {
        const char *text;
        double expected;
    } cases[] = {
        {"12.50", 12.5}, {"-3", -3},    {"3-", -3},      {"$1,234.50", 1234.5}, {"(12)", 12},
        {"abc", 0},      {"", 0},       {"  7 ", 7},     {"--5", -5},           {".5", 0.5},
        {"1.2.3", 1.2},  {"12 kg", 12}, {"1,2-3", -123},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NUMERIC(QString::fromLatin1(c.text)), c.expected);
    }
    // Minus zero equals 0 in a comparison, so only the sign bit shows that a lone minus sign gives
    // plain zero.
    EXPECT_FALSE(std::signbit(NUMERIC(QStringLiteral("-"))));
}

// Only the blank is trimmed: tabs and line breaks are text.
TEST(NumberTextTest, BlankTrimmingKeepsOtherWhiteSpace)
{
    // The last three fields are the results of trimming both ends, the left end and the right end.
    // In the second row a tab and a line break stand outermost and shield the blanks inside them,
    // so nothing is removed.
    const struct {
        const char *text;
        const char *both, *leading, *trailing;
    } cases[] = {
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\t a \r\n", "\t a \r\n", "\t a \r\n", "\t a \r\n"},
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(trimBlanks(text), QString::fromLatin1(c.both));
        EXPECT_EQ(trimLeadingBlanks(text), QString::fromLatin1(c.leading));
        EXPECT_EQ(trimTrailingBlanks(text), QString::fromLatin1(c.trailing));
    }
}

// VAL stops at the first character that cannot go on with the number,
// whatever the character is.
TEST(NumberTextTest, ValReadsTheLeadingNumberOfAnyText)
{
    EXPECT_EQ(VAL(QStringLiteral("  -12.5 kg")), -12.5);
    EXPECT_EQ(VAL(QStringLiteral("12\u20AC")), 12);
    // QChar::isDigit() accepts these digits and QChar::isSpace() accepts the no-break space below.
    // Number reading built on either of them would fail these two lines.
    EXPECT_EQ(VAL(QStringLiteral("\u0661\u0662")), 0); // digits of another script
    EXPECT_EQ(VAL(QStringLiteral("\u00A012")), 0);     // a no-break space is no blank
}

TEST(NumberTextTest, DigitHelpers)
{
    // The sign is dropped along with the comma and the unit, so a negative amount comes out as a
    // positive one; only the digits and the point stay.
    EXPECT_EQ(NUMSTRING(QStringLiteral("-1,234.5 kg")), QStringLiteral("1234.5"));
    EXPECT_EQ(NUMSTRING(QStringLiteral(" ab ")), QString());

    // An empty text passes as a number string, so a caller that needs at least one digit must
    // check for that itself. One blank, sign or point is enough to fail.
    const struct {
        const char *text;
        bool expected;
    } numbers[] = {{"", true}, {"0123", true}, {"12 ", false}, {"-1", false}, {"1.5", false}};
    for (const auto &c : numbers)
        EXPECT_EQ(ISNUMSTRING(QString::fromLatin1(c.text)), c.expected) << c.text;

    // The digits are collected from the right end, after blanks there are passed over, up to the
    // first other character: "A1B22" gives "22". The result is text, so leading zeros stay. "12A"
    // ends in a letter and gives nothing.
    const struct {
        const char *text;
        const char *expected;
    } tails[] = {{"  INV-00123  ", "00123"}, {"12A", ""}, {"42", "42"}, {"", ""}, {"A1B22", "22"}};
    for (const auto &c : tails)
        EXPECT_EQ(RTNUM(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.text;
}

TEST(NumberTextTest, MakePStringTurnsCodeListsIntoBytes)
{
    // Each number becomes one byte: 27 is 1B and 112 is 70. Empty entries and numbers too large
    // for a byte, such as 300, are skipped, and text after a number is ignored. A list without any
    // number gives one zero byte, not an empty result.
    const struct {
        const char *codes;
        // A std::string carries its length, so zero bytes take part in the comparison. The first
        // row passes the length 5 for the same reason: without it the text would end before its
        // third byte.
        std::string bytes;
    } cases[] = {
        {"27,112,0,25,250", std::string("\x1b\x70\x00\x19\xfa", 5)},
        {"27,112,", "\x1b\x70"},
        {"", std::string(1, '\0')},
        {"none", std::string(1, '\0')},
        {"27,300,112", "\x1b\x70"},
        {",27,,105", "\x1b\x69"},
        {"27, 105 x", "\x1b\x69"},
        {"07", "\x07"},
        {"128,129,159", "\x80\x81\x9f"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codes);
        // The result is text, so it is turned back into bytes before comparing. Codes 128 to 159
        // are the ones where Windows-1252 and Latin-1 differ, which is why the last row uses them.
        EXPECT_EQ(bytesOf(MAKEPSTRING(QString::fromLatin1(c.codes))), c.bytes);
    }
}

TEST(CleaningTest, EachCleanerKeepsItsOwnSet)
{
    using Cleaner = QString (*)(const QString &);
    // CLEANSTR2 takes off a single comma or semicolon at the end, so "a,," keeps one. It
    // capitalizes words, also after a hyphen or an opening parenthesis, but leaves the case alone
    // in the row with an "@". CLEANSTRING2 drops line breaks where CLEANSTR3 keeps them, and
    // CLEANSTRING keeps the outer blanks that both of these trim.
    const struct {
        const char *name;
        Cleaner clean;
        QString text;
        QString expected;
    } cases[] = {
        {"ALPHANUMERIC", ALPHANUMERIC, QStringLiteral("4111-1111 ab"),
         QStringLiteral("41111111ab")},
        {"ALPHANUMERIC", ALPHANUMERIC, QStringLiteral("café"), QStringLiteral("caf")},
        {"CLEANSTRING", CLEANSTRING, QStringLiteral(" Item #5, 2.5kg "),
         QStringLiteral(" Item 5 2.5kg ")},
        {"CLEANSTR2", CLEANSTR2, QStringLiteral("john smith,"), QStringLiteral("John Smith")},
        {"CLEANSTR2", CLEANSTR2, QStringLiteral("JOHN o'BRIEN-JONES"),
         QStringLiteral("John Obrien-Jones")},
        {"CLEANSTR2", CLEANSTR2, QStringLiteral("12 3rd ave. (rear)"),
         QStringLiteral("12 3rd Ave. (Rear)")},
        {"CLEANSTR2", CLEANSTR2, QStringLiteral("John.Smith@Example.COM;"),
         QStringLiteral("John.Smith@Example.COM")},
        {"CLEANSTR2", CLEANSTR2, QStringLiteral("a,,"), QStringLiteral("A,")},
        {"CLEANSTRING2", CLEANSTRING2, QStringLiteral("  $5 \"off\"; 10%!  "),
         QStringLiteral("$5 off 10%!")},
        {"CLEANSTRING2", CLEANSTRING2, QStringLiteral("a\r\nb_c,d"), QStringLiteral("abcd")},
        {"CLEANSTR3", CLEANSTR3, QStringLiteral(" Thank you\r\nCome again; "),
         QStringLiteral("Thank you\r\nCome again")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.text.toStdString());
        EXPECT_EQ(c.clean(c.text), c.expected);
    }
}

TEST(ListTest, String2ArraySplitsAtADelimiterOfAnyLength)
{
    // Empty pieces at the start and in the middle are kept, but a last piece that is empty or
    // blank is dropped: "a,b, " gives two elements. An empty text gives an empty list, whereas
    // FT_PARSE gives one empty element for it.
    const struct {
        QString text;
        QString delimiter;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("a,,b"), QStringLiteral(","), {"a", "", "b"}},
        {QStringLiteral("a,b, "), QStringLiteral(","), {"a", "b"}},
        {QStringLiteral("a,b,"), QStringLiteral(","), {"a", "b"}},
        {QString(), QStringLiteral(","), {}},
        {QStringLiteral(",a"), QStringLiteral(","), {"", "a"}},
        {QStringLiteral("one\r\ntwo\r\nthree"), QStringLiteral("\r\n"), {"one", "two", "three"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(STRING2ARRAY(c.text, c.delimiter), c.expected);
    }
}

TEST(ListTest, Array2StringLeavesOutTheLastElement)
{
    // The delimiter follows each element that is written, and the last element is not. To get all
    // lines out, the list must end with an extra element, as the empty one in the next check does.
    EXPECT_EQ(ARRAY2STRING({"a", "b", "c"}), QStringLiteral("a,b,"));
    EXPECT_EQ(ARRAY2STRING({"line 1", "line 2", ""}, QStringLiteral("\r\n")),
              QStringLiteral("line 1\r\nline 2\r\n"));
    EXPECT_EQ(ARRAY2STRING({"a"}), QString());
    EXPECT_EQ(ARRAY2STRING({}), QString());
}

TEST(ListTest, FtParseTrimsEveryElement)
{
    // With a blank as delimiter a run of blanks separates only once, so "  a   b c " has three
    // elements. With a comma each delimiter counts, and empty elements stay even at the end,
    // unlike in STRING2ARRAY.
    const struct {
        QString text;
        QString delimiter;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("a, b ,c"), QStringLiteral(","), {"a", "b", "c"}},
        {QStringLiteral("  a   b c "), QStringLiteral(" "), {"a", "b", "c"}},
        {QString(), QStringLiteral(","), {""}},
        {QStringLiteral("a,"), QStringLiteral(","), {"a", ""}},
        {QStringLiteral(",a"), QStringLiteral(","), {"", "a"}},
        {QStringLiteral("a,,b"), QStringLiteral(","), {"a", "", "b"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(FT_PARSE(c.text, c.delimiter), c.expected);
    }
    EXPECT_EQ(FT_PARSE(QStringLiteral("x  y")), QStringList({"x", "y"}));
}

TEST(ListTest, FtFindIthFindsTheNthOccurrence)
{
    // Positions count from 1, which leaves 0 to mean not found; an empty search text and
    // occurrence 0 give it too. Matches do not overlap: the second "aa" in "aaaa" is at 3, not 2,
    // and "aaa" has no second one.
    const struct {
        const char *find;
        const char *text;
        int occurrence;
        bool ignoreCase;
        int expected;
    } cases[] = {
        {"|", "|a|b|c", 1, true, 1},
        {"|", "|a|b|c", 3, true, 5},
        {"|", "|a|b|c", 5, true, 0},
        {"B", "abc", 1, true, 2},
        {"B", "abc", 1, false, 0},
        {"ab", "xabab", 2, true, 4},
        {"aa", "aaaa", 2, true, 3},
        {"aa", "aaa", 2, true, 0},
        // Removing the first "ab" of "aabb" leaves "ab", but the text holds
        // only one occurrence.
        {"ab", "aabb", 2, true, 0},
        {"", "abc", 1, true, 0},
        {"a", "abc", 0, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.find << " in " << c.text << " #" << c.occurrence);
        EXPECT_EQ(FT_FINDITH(QString::fromLatin1(c.find), QString::fromLatin1(c.text), c.occurrence,
                             c.ignoreCase),
                  c.expected);
    }
}

int inner_line = 0;
int outer_line = 0;

QString innerOperation()
{
    // The scope needs a name to last until the function ends; an unnamed one would be gone before
    // the next statement. The returned list is built before the scope is destroyed, so this
    // operation is still in it.
    OperationScope scope("CLIENTADDRESSTEXT");
    inner_line = __LINE__ + 1;
    return LISTSTACK();
}

QString outerOperation()
{
    // This names the line directly below, so nothing, not even a comment, may come between the
    // two. The outer operation is listed with the line of its scope, the inner one with the line
    // of its LISTSTACK call.
    outer_line = __LINE__ + 1;
    OperationScope scope("CLIENTPICKLIST:PBSELECT");
    return innerOperation();
}

TEST(ListStackTest, ListsActiveOperationsInnermostFirst)
{
    // The call comes first and its result is stored, because it sets the two line numbers that the
    // expected text reads.
    const QString text = outerOperation();
    EXPECT_EQ(text, QStringLiteral("Please Note The Following Before Calling For Support:\r\r"
                                   "Called from: CLIENTADDRESSTEXT (%1)\r"
                                   "Called from: CLIENTPICKLIST:PBSELECT (%2)\r")
                        .arg(inner_line)
                        .arg(outer_line));
    // Operations that have returned are no longer listed.
    EXPECT_EQ(LISTSTACK(),
              QStringLiteral("Please Note The Following Before Calling For Support:\r\r"));
}

class String2FileTest : public ::testing::Test
{
  protected:
    QTemporaryDir dir;
    ScriptedMessages messages;
    // filePath() only joins the names and does not look for the file, so paths into folders that
    // do not exist can be built as well.
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(String2FileTest, CreatesThenAppendsInCallOrder)
{
    ASSERT_TRUE(dir.isValid());
    const QString log = path("VOEVENT.LOG");
    STRING2FILE(QStringLiteral("\r\n>>ADMIN ON May 1, 2017"), log);
    STRING2FILE(QStringLiteral("\r\n  Deleted café"), log, false);
    // No line end is added by the function: the breaks are those in the texts passed. The é is
    // written as one byte.
    EXPECT_EQ(readAll(log), QByteArray("\r\n>>ADMIN ON May 1, 2017\r\n  Deleted caf\xe9"));
    STRING2FILE(QStringLiteral("fresh"), log, true);
    EXPECT_EQ(readAll(log), QByteArray("fresh"));
    // The file is found whatever the case its name is written in.
    STRING2FILE(QStringLiteral("+more"), path("voevent.log"));
    EXPECT_EQ(readAll(log), QByteArray("fresh+more"));
    // Where file names ignore case, both names exist and read the same. Where they do not, a
    // second file would hold just "+more", and its difference from the log fails the test.
    EXPECT_FALSE(QFile::exists(path("voevent.log")) && QFile::exists(log) &&
                 readAll(path("voevent.log")) != readAll(log));
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(String2FileTest, ReportsFilesThatCannotBeWritten)
{
    ASSERT_TRUE(dir.isValid());
    STRING2FILE(QStringLiteral("text"), path("missing-folder/LOG.TXT"));
    // An ASSERT, since last() below needs at least one recorded message.
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR IN FUNCTION STRING2FILE"));
    EXPECT_FALSE(messages.last().text.isEmpty());

    // The device opens normally, so this reaches a failure of the write itself, where the case
    // above fails for want of a folder. On systems without it the step is skipped.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        // A device with no room: the write comes up short.
        STRING2FILE(QStringLiteral("text"), QStringLiteral("/dev/full"));
        ASSERT_EQ(messages.count(), 2u);
        EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR IN FUNCTION STRING2FILE"));
    }
}

} // namespace
