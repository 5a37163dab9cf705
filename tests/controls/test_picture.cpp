// Pictures over plain values: the template model (function codes, decimal
// position, edit positions, accepted characters, the empty text), formatting
// by a picture and the conversion of edited text back into values.
#include "controls/picture.h"

#include "common/globals.h"

#include <QDate>
#include <gtest/gtest.h>

namespace
{

// Buffers are written with "·" for a blank.
QString bars(const char *text)
{
    // The dot is two bytes in UTF-8, so the text has to be decoded as UTF-8 before U+00B7 can be
    // found and replaced. Text without a dot comes back unchanged.
    return QString::fromUtf8(text).replace(QChar(0x00B7), QChar(u' '));
}

// The type goes in before the picture because assignPicture looks at it: with type "D" the picture
// "XXXX" is kept as "@D" and gets the date template.
PictureTemplate templateOf(const QString &picture, const char *type)
{
    PictureTemplate model;
    model.type = QString::fromLatin1(type);
    model.assignPicture(picture);
    return model;
}

struct TemplateCase {
    const char *picture;
    const char *type;
    const char *keptPicture;
    const char *templ;
    bool withoutDecimals;
    // Counted from 1. "9,999.99" gives 6, the place of its "."; the number "999" has no point and
    // gives 4, one behind its last position; the text template "XXXX" gives 0.
    int decimalPos;
    char decSep;
    char thousSep;
    // Edit positions are blank and literals stay. The separators are those of the formatted text,
    // so "@E" turns "999,999.99" into "···.···,··" here while templ keeps its own "," and ".".
    const char *emptyValue;
};

class TemplateModel : public ::testing::TestWithParam<TemplateCase>
{
};

TEST_P(TemplateModel, PictureGivesTemplateSeparatorsAndEmptyText)
{
    const TemplateCase &c = GetParam();
    const PictureTemplate model = templateOf(QString::fromLatin1(c.picture), c.type);
    EXPECT_EQ(model.picture, QString::fromLatin1(c.keptPicture));
    EXPECT_EQ(model.templ, QString::fromLatin1(c.templ));
    EXPECT_EQ(model.withoutDecimals, c.withoutDecimals);
    EXPECT_EQ(model.decimalPos(), c.decimalPos);
    EXPECT_EQ(model.decimalSeparator, QChar(c.decSep));
    EXPECT_EQ(model.thousandsSeparator, QChar(c.thousSep));
    EXPECT_EQ(model.emptyValue(), bars(c.emptyValue));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, TemplateModel,
    ::testing::Values(
        TemplateCase{"@E 999,999.99", "N", "@E 999,999.99", "999,999.99", false, 8, ',', '.',
                     "···.···,··"},
        TemplateCase{"9,999.99", "N", "9,999.99", "9,999.99", false, 6, '.', ',', "·,···.··"},
        TemplateCase{"999", "N", "999", "999", true, 4, '.', ',', "···"},
        TemplateCase{"XXXX", "C", "XXXX", "XXXX", true, 0, '.', ',', "····"},
        // Not a number, yet its "." decides the decimal position; literals
        // stay as they are outside numbers.
        TemplateCase{"999.999", "C", "999.999", "999.999", true, 4, '.', ',', "···.···"},
        TemplateCase{"@R (999) 999-9999", "C", "@R (999) 999-9999", "(999) 999-9999", true, 0, '.',
                     ',', "(···)····-····"},
        // "@" codes without a blank leave no template.
        TemplateCase{"@!", "C", "@!", "", true, 0, '.', ',', ""},
        // A date field takes "@D" and the date template whatever it is given.
        TemplateCase{"XXXX", "D", "@D", "99/99/9999", true, 0, '.', ',', "··/··/····"}));

// Flags add up over the life of a model. The second picture names R alone and still leaves "!"
// set, so code that needs the flags of one picture has to start from a new PictureTemplate.
TEST(PictureTemplateFlags, CodesSetTheirFlagsAndStaySet)
{
    PictureTemplate model;
    model.type = QStringLiteral("C");
    model.assignPicture(QStringLiteral("@!"));
    EXPECT_TRUE(model.flag(u'!'));
    // The array counts from 0 and the flag numbers from 1, so the ninth code is found at index 8.
    EXPECT_TRUE(model.flags[8]); // flag 9 of "BCDERXZ(!A"
    model.assignPicture(QStringLiteral("@R XXX"));
    EXPECT_TRUE(model.flag(u'R'));
    EXPECT_TRUE(model.flag(u'!')) << "a later picture does not clear a flag";
    EXPECT_FALSE(model.flag(u'Z'));
}

// Positions count from 1: in "99-99" the edit positions are 1, 2, 4 and 5, and 3 is the literal.
// Both searches look at the starting position first, so 1 and 5 find themselves.
TEST(PictureTemplateSearch, EditPositionsAroundLiterals)
{
    const PictureTemplate model = templateOf(QStringLiteral("99-99"), "C");
    struct {
        int from;
        int next;
        int prev;
    } cases[] = {
        {3, 4, 2}, // from the literal
        {5, 5, 5}, // the last position
        {6, 6, 5}, // beyond the template: next gives the position itself
        {0, 1, 0}, // before the template: nothing on the left
        {1, 1, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(model.nextEditPos(c.from), c.next) << c.from;
        EXPECT_EQ(model.prevEditPos(c.from), c.prev) << c.from;
    }
    EXPECT_FALSE(model.isEditPos(3));
    EXPECT_FALSE(model.isEditPos(0));
    EXPECT_FALSE(model.isEditPos(6));
    EXPECT_EQ(model.firstDigitPos(), 1);
    EXPECT_EQ(templateOf(QStringLiteral("XX##"), "C").firstDigitPos(), 3);
    EXPECT_EQ(templateOf(QStringLiteral("XXXX"), "C").firstDigitPos(), 0);
}

// The answer depends on the template character, the field type and blankOK together. A "9" takes a
// sign in type "N" but refuses "-" in type "C", where "#" accepts it. A blank on "A" needs
// blankOK, while a blank on "9" in a number passes without it.
TEST(PictureTemplateMatch, CharactersAcceptedByTemplateCharacter)
{
    struct {
        char c;
        char t;
        const char *type;
        bool blankOK;
        bool accepted;
    } cases[] = {
        {'-', '9', "N", false, true},  {'-', '9', "C", false, false}, {'+', '9', "N", false, true},
        {' ', '9', "N", false, true},  {'7', '9', "C", false, true},  {'a', '9', "N", false, false},
        {'-', '#', "C", false, true},  {'a', '#', "C", false, false}, {' ', 'A', "C", true, true},
        {' ', 'A', "C", false, false}, {'q', 'A', "C", false, true},  {'5', 'A', "C", false, false},
        {'5', 'N', "C", false, true},  {'%', 'N', "C", false, false}, {'%', 'X', "C", false, true},
        {'%', '!', "C", false, true},  {'y', 'Y', "C", false, true},  {'n', 'Y', "C", false, true},
        {'t', 'Y', "C", false, false}, {'t', 'L', "C", false, true},  {'F', 'L', "C", false, true},
        {'y', 'L', "C", false, true},  {'q', 'L', "C", false, false}, {'a', '-', "C", false, false},
        {' ', '-', "C", true, false}, // a literal refuses even a blank
    };
    for (const auto &c : cases) {
        // The template character is handed to matches directly, so the model needs a type but no
        // picture.
        PictureTemplate model;
        model.type = QString::fromLatin1(c.type);
        EXPECT_EQ(model.matches(QChar(c.c), QChar(c.t), c.blankOK), c.accepted)
            << "'" << c.c << "' against '" << c.t << "' in " << c.type;
    }
    // The function takes a string but judges a single character: an empty string and the
    // two-character "99" are both refused.
    EXPECT_TRUE(ISEDITTEMPLCHAR(QStringLiteral("#")));
    EXPECT_FALSE(ISEDITTEMPLCHAR(QString()));
    EXPECT_FALSE(ISEDITTEMPLCHAR(QStringLiteral("99")));
}

// The length includes the decimal point: 8 with 3 decimals leaves 8 - 3 - 1 = 4 whole digits,
// hence "####.###". Type "M" gets an empty picture.
TEST(GeneratedPicture, FromTypeLengthAndDecimals)
{
    struct {
        char type;
        int length;
        int decimals;
        const char *picture;
    } cases[] = {
        {'N', 8, 0, "########"}, {'N', 8, 3, "####.###"}, {'N', 10, 2, "#######.##"},
        {'C', 5, 0, "XXXXX"},    {'D', 8, 0, "@D"},       {'L', 1, 0, "L"},
        {'M', 10, 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(generatedPicture(c.type, c.length, c.decimals), QString::fromLatin1(c.picture))
            << c.type << c.length << "." << c.decimals;
}

// The result counts from 1. In "··123.··" the blanks at 1 and 2 are skipped, giving 3; in
// "·,··1.00" the "," at 2 is no part of the number, giving 5.
TEST(FirstNumberPosition, FindsTheNumbersFirstCharacter)
{
    struct {
        const char *text;
        const char *templ;
        int position;
    } cases[] = {
        {"··123.··", "9,999.99", 3}, {"1,234.··", "9,999.99", 1},
        {"·····.··", "9,999.99", 6}, // only the decimal point
        {"·,··1.00", "9,999.99", 5}, // a separator is passed over
        {"········", "99999999", 8}, // nothing: the text's length
    };
    for (const auto &c : cases)
        EXPECT_EQ(FIRSTNUMBERPOSITION(bars(c.text), QString::fromLatin1(c.templ)), c.position)
            << c.text;
}

// Value formatted by a picture, and the text read back by its type.
struct FormatCase {
    QVariant value;
    const char *picture;
    const char *text;
    const char *type; // the text read back gives the value again; empty: not read back
};

class FormatByPicture : public ::testing::TestWithParam<FormatCase>
{
};

// One row checks both directions. The way back starts from the expected text and not from the
// result of formatByPicture, so a failure in one direction does not disturb the check of the
// other.
TEST_P(FormatByPicture, ValueToTextAndBack)
{
    const FormatCase &c = GetParam();
    const QString picture = QString::fromUtf8(c.picture);
    EXPECT_EQ(formatByPicture(c.value, picture), bars(c.text));
    if (*c.type) {
        const QVariant back = TEXTTOVALUE(bars(c.text), picture, QString::fromLatin1(c.type));
        // Numbers are read back as double even where the row holds an int: 123 goes out as an int
        // and returns as 123.0. Both sides are therefore compared as doubles.
        if (c.value.typeId() == QMetaType::Double || c.value.typeId() == QMetaType::Int)
            EXPECT_DOUBLE_EQ(back.toDouble(), c.value.toDouble());
        else
            EXPECT_EQ(back, c.value);
    }
}

// The double nearest to 1.005 lies slightly below it, so rounding the stored number directly would
// give 1.00 and not 1.01. A minus takes the blank ahead of the first digit; -123 leaves none in
// "999" and becomes stars. Under "!X-X" the literal replaces the "c" of "abcd", giving "Ab-d",
// whereas "@R" puts literals between the characters and loses none.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatByPicture,
    ::testing::Values(
        FormatCase{1234.5, "9,999.99", "1,234.50", "N"},
        FormatCase{123, "9,999.99", "··123.00", "N"}, FormatCase{0, "9,999.99", "····0.00", "N"},
        FormatCase{-12.5, "9999.99", "·-12.50", "N"}, FormatCase{123456, "999-999", "123-456", "N"},
        FormatCase{1.005, "9.99", "1.01", ""}, // rounded half away from zero
        FormatCase{12345, "999", "***", ""},   // too wide for the template
        FormatCase{-123, "999", "***", ""},    // no room for the sign
        FormatCase{0, "@Z 999.99", "······", ""},
        FormatCase{1234.5, "@E 999,999.99", "··1.234,50", ""},
        FormatCase{-12.5, "@X 9999.99", "··12.50 DB", "N"},
        FormatCase{-12.5, "@( 9999.99", "·(12.50)", "N"},
        FormatCase{12.5, "@C 9999.99", "··12.50 CR", "N"},
        FormatCase{12.5, "$999.99", "$·12.50", "N"},
        FormatCase{QString::fromLatin1("5551234567"), "@R (999) 999-9999", "(555) 123-4567", "C"},
        FormatCase{QString::fromLatin1("abc"), "@! XXXX", "ABC·", ""},
        FormatCase{QString::fromLatin1("ab"), "XXXX", "ab··", ""},
        FormatCase{QString::fromLatin1("abcd"), "!X-X", "Ab-d", ""},
        FormatCase{QDate(2016, 12, 31), "@D", "12/31/2016", "D"},
        FormatCase{QDate(2016, 12, 31), "@E", "31/12/2016", "D"},
        FormatCase{QVariant(QDate()), "@D", "··/··/····", "D"}, FormatCase{true, "L", "T", "L"},
        FormatCase{false, "L", "F", "L"}, FormatCase{true, "Y", "Y", "L"},
        FormatCase{QVariant(), "999", "", ""}));

struct NumberCase {
    const char *text;
    const char *picture;
    const char *type;
    // nullopt stands for an invalid QVariant, which is not the same as 0: an empty text gives 0.0
    // in type "N" and no value in type "N0".
    std::optional<double> number;
};

class TextToNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(TextToNumber, ReadsTheNumberThroughThePicture)
{
    const NumberCase &c = GetParam();
    const QVariant v = TEXTTOVALUE(QString::fromLatin1(c.text), QString::fromLatin1(c.picture),
                                   QString::fromLatin1(c.type));
    if (!c.number) {
        EXPECT_FALSE(v.isValid()) << v.toDouble();
        return;
    }
    ASSERT_TRUE(v.isValid());
    EXPECT_EQ(v.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(v.toDouble(), *c.number);
}

// Text and template are lined up at the decimal point. In "1234.5" under "9,999.99" the whole part
// ends at position 5, so its 1 lands on the "," at 2 and is lost, leaving 234.5. Under "999" the
// first two digits of "12345" fall off the left. A minus between or behind the digits still makes
// the number negative, but a "-" on a literal "-" is no sign, so "123-456" stays positive.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToNumber,
    ::testing::Values(
        NumberCase{"1,234.50", "999,999.99", "N", 1234.5}, NumberCase{"  12", "99999", "N", 12},
        NumberCase{"12.50 DB", "@X 9999.99", "N", -12.5},
        NumberCase{"(12.50)", "@( 9999.99", "N", -12.5},
        NumberCase{"12.50 CR", "@C 9999.99", "N", 12.5}, NumberCase{"$12.50", "$999.99", "N", 12.5},
        // a sign mark dropped shortens the text the digits are aligned in
        NumberCase{"12 DB", "@X 9999.99", "N", -12}, NumberCase{"12 CR", "@C 9999.99", "N", 12},
        // read position by position against the template
        NumberCase{"1234.5", "9,999.99", "N", 234.5}, NumberCase{"12345", "999", "N", 345},
        NumberCase{"12345.678", "999.99", "N", 345.678},
        // signs
        NumberCase{"1-2", "999", "N", -12}, NumberCase{"12-", "999", "N", -12},
        NumberCase{"123-456", "999-999", "N", 123456}, NumberCase{"12.5", "", "N", 12.5},
        NumberCase{"-3", "@Z", "N", -3}, NumberCase{"-(5)", "@( 999", "N", -5},
        // a number shown as a date: month, day and year run together
        NumberCase{"12/31/2016", "@D", "N", 12312016},
        // the picture's letters in either case, the type letter too
        NumberCase{"12.50 DB", "@x 9999.99", "n", -12.5},
        // the empty-value option
        NumberCase{"", "999.99", "N0", std::nullopt}, NumberCase{"", "999.99", "N", 0.0},
        NumberCase{"   ", "99999", "N0", std::nullopt},
        NumberCase{".5", "999.99", "N0", 0.5}, // a missing whole part reads as 0
        NumberCase{"", "999.99", "N00", 0.0},  // only exactly two characters switch it on
        NumberCase{"", "999.99", "N1", 0.0}));

TEST(TextToNumberDayFirst, DateNumberFollowsTheDateFormat)
{
    DayFirstDates = true;
    const QVariant v =
        TEXTTOVALUE(QStringLiteral("31/12/2016"), QStringLiteral("@D"), QStringLiteral("N"));
    // The date order is a global shared with the other tests, so it goes back to month first
    // before anything is checked.
    DayFirstDates = false;
    EXPECT_DOUBLE_EQ(v.toDouble(), 31122016);
}

// "@R" leaves out the characters standing on literal positions: "AB-CDEF" under "XX-XX" loses the
// "-" at 3 and keeps the "F" at 6. Without "@R" the literals are part of the value.
TEST(TextToString, LiteralsDroppedOnlyUnderR)
{
    struct {
        const char *text;
        const char *picture;
        const char *type;
        const char *result;
    } cases[] = {
        {"(555) 123-4567", "@R (999) 999-9999", "C", "5551234567"},
        {"(555) 123-4567", "(999) 999-9999", "C", "(555) 123-4567"},
        {"ABCDE", "@R", "C", "ABCDE"},
        {"AB-CDEF", "@R XX-XX", "C", "ABCDEF"}, // the rest behind the template is kept
        {"ab", "@r xx-xx", "c", "ab"},
        {"   ", "XXX", "C0", ""},
        {"   ", "XXX", "C", "   "},
    };
    for (const auto &c : cases) {
        const QVariant v = TEXTTOVALUE(QString::fromLatin1(c.text), QString::fromLatin1(c.picture),
                                       QString::fromLatin1(c.type));
        EXPECT_EQ(v.typeId(), QMetaType::QString);
        EXPECT_EQ(v.toString(), QString::fromLatin1(c.result)) << c.text << " " << c.picture;
    }
}

// The picture chooses the reading. "@L" compares the whole text with the English words, so "TR"
// fails; "L" looks at the first character, so "TR" passes. With the template "XL" the second
// character decides, so "xT" is true and "Tx" false.
TEST(TextToLogic, TrueWordsByPicture)
{
    struct {
        const char *text;
        const char *picture;
        bool result;
    } cases[] = {
        // English words, whole text
        {"yes", "@L", true},
        {"Y", "@L", true},
        {"true", "@L", true},
        {".t.", "@L", true},
        {"T", "@L", true},
        {"TR", "@L", false},
        {"no", "@L", false},
        // first character of the text as typed
        {"TR", "L", true},
        {"yellow", "L", true},
        {".t.", "L", false},
        {" T", "L", false},
        // the character at the "L" position
        {"xT", "@R XL", true},
        {"Tx", "@R XL", false},
        {"T", "@R XL", false}, // the text ends before the "L"
        // the national words
        {"y", "Y", true},
        {"n", "Y", false},
        {"YES", "", true},
        {"no", "", false},
        {"", "L", false},
    };
    for (const auto &c : cases) {
        const QVariant v = TEXTTOVALUE(QString::fromLatin1(c.text), QString::fromLatin1(c.picture),
                                       QStringLiteral("L"));
        EXPECT_EQ(v.typeId(), QMetaType::Bool);
        EXPECT_EQ(v.toBool(), c.result) << "'" << c.text << "' under '" << c.picture << "'";
    }
}

// "@E" reads day first whatever the global says, while "@D" and the empty picture follow the
// global. "31/12/2016" is thus no date under an empty picture when the month comes first, as there
// is no month 31.
TEST(TextToDate, CurrentFormatOrDayFirstWithE)
{
    struct {
        const char *text;
        const char *picture;
        bool dayFirst;
        QDate date;
    } cases[] = {
        {"31/12/2016", "@E", false, QDate(2016, 12, 31)},
        {"31/12/2016", "@E", true, QDate(2016, 12, 31)},
        {"31/12/2016", "", false, QDate()},
        {"12/31/2016", "@D", false, QDate(2016, 12, 31)},
        {" 1/ 5/2017 ", "@D", false, QDate(2017, 1, 5)},
        {"31/12/2016", "@D", true, QDate(2016, 12, 31)},
        {"02/30/2016", "@D", false, QDate()},
        {"  /  /    ", "@D", false, QDate()},
        {"12/31/16", "@D", false, QDate()},
    };
    for (const auto &c : cases) {
        DayFirstDates = c.dayFirst;
        const QVariant v = TEXTTOVALUE(QString::fromLatin1(c.text), QString::fromLatin1(c.picture),
                                       QStringLiteral("D"));
        DayFirstDates = false;
        // Text that is no real date, such as 30 February, still gives a QVariant of type QDate
        // that holds a null date. To detect failed input, test the date itself and not whether the
        // variant is valid.
        EXPECT_EQ(v.typeId(), QMetaType::QDate);
        EXPECT_EQ(v.toDate(), c.date) << c.text << " " << c.picture;
    }
}

// A type without a conversion gives an invalid QVariant, unlike a failed date or logic text, which
// keeps its type as a null date or false.
TEST(TextToValue, UnknownTypeGivesNoValue)
{
    EXPECT_FALSE(
        TEXTTOVALUE(QStringLiteral("12"), QStringLiteral("99"), QStringLiteral("M")).isValid());
    EXPECT_FALSE(TEXTTOVALUE(QStringLiteral("12"), QStringLiteral("99"), QString()).isValid());
}

TEST(NationalWord, WordsByNumberAndReplacement)
{
    EXPECT_EQ(NATIONALWORD(8193), QStringLiteral("T"));
    EXPECT_EQ(NATIONALWORD(8199), QStringLiteral("YES"));
    EXPECT_EQ(NATIONALWORD(8201), QString());
    EXPECT_EQ(NATIONALWORD(8192), QString());
    EXPECT_EQ(NATIONALWORD(9000, QStringLiteral("X")), QString());

    EXPECT_EQ(NATIONALWORD(8202, QStringLiteral("OUI")), QStringLiteral("OUI"));
    // A replacement outlasts the call that made it, so a later lookup by number alone finds the
    // new word.
    EXPECT_EQ(NATIONALWORD(8202), QStringLiteral("OUI"));
    NATIONALWORD(8202, QString());

    // A replaced word changes what reads as true.
    NATIONALWORD(8199, QStringLiteral("OUI"));
    // The result is stored so that "YES" is back before the check. The words are shared, and other
    // tests need "YES" under an empty picture to read as true. The lower-case text also shows that
    // case does not matter.
    const bool oui = TEXTTOLOGIC(QStringLiteral("oui"), QString(), false);
    NATIONALWORD(8199, QStringLiteral("YES"));
    EXPECT_TRUE(oui);
}

// The int 5 and the double 5.0 give the same text, so a change of number type alone does not look
// like a change of value.
TEST(ValueText, TellsValuesApart)
{
    EXPECT_EQ(valueText(5), valueText(5.0));
    EXPECT_NE(valueText(5), valueText(6));
    EXPECT_EQ(valueText(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(valueText(QVariant()), QString());
    // The letters are the ones TEXTTOVALUE takes as its type, so a value can name the type needed
    // to read its own text back.
    EXPECT_EQ(valueTypeLetter(QVariant(QDate(2020, 1, 1))), QStringLiteral("D"));
    EXPECT_EQ(valueTypeLetter(QVariant(true)), QStringLiteral("L"));
    EXPECT_EQ(valueTypeLetter(QVariant(3)), QStringLiteral("N"));
    EXPECT_EQ(valueTypeLetter(QVariant(QStringLiteral("a"))), QStringLiteral("C"));
}

} // namespace
