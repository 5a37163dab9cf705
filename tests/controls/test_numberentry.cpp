// Number entry of the edit field: digits typed from the right through the
// picture, the decimal key, the sign keys, Backspace and Delete, whole-number
// replacement after a double click, paste by typing, and the picture
// formatting and formatted text the field relies on.
#include "controls/numberentry.h"
#include "controls/rightsle.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// A field that counts its refused keystrokes instead of beeping.
class CountingField : public RIGHTSLE
{
  public:
    using RIGHTSLE::RIGHTSLE;
    void INVALIDACTION() override { ++beeps; }
    int beeps = 0;
};

// Sends a key script: plain characters are typed; {BS} {DEL} {HOME} {END}
// {LEFT} {RIGHT} are keys; {DBL} is a double click in the field.
void play(QWidget *w, const QString &script)
{
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script.at(i) == u'{') {
            const qsizetype close = script.indexOf(u'}', i);
            const QString token = script.mid(i + 1, close - i - 1);
            i = close;
            if (token == u"BS")
                QTest::keyClick(w, Qt::Key_Backspace);
            else if (token == u"DEL")
                QTest::keyClick(w, Qt::Key_Delete);
            else if (token == u"HOME")
                QTest::keyClick(w, Qt::Key_Home);
            else if (token == u"END")
                QTest::keyClick(w, Qt::Key_End);
            else if (token == u"LEFT")
                QTest::keyClick(w, Qt::Key_Left);
            else if (token == u"RIGHT")
                QTest::keyClick(w, Qt::Key_Right);
            else if (token == u"DBL")
                QTest::mouseDClick(w, Qt::LeftButton);
            else
                ADD_FAILURE() << "unknown token " << token.toStdString();
        } else {
            QTest::keyClicks(w, QString(script.at(i)));
        }
    }
}

struct EntryCase {
    const char *name;
    const char *picture;
    double start;
    int caret; // -1: just before the decimal separator
    const char *keys;
    const char *text;
    int caretAfter; // -1: not checked
    int beeps;
};

class NumberEntry : public ::testing::TestWithParam<EntryCase>
{
};

TEST_P(NumberEntry, KeysGiveTextAndCaret)
{
    const EntryCase &c = GetParam();
    CountingField field;
    field.PICTURE(QString::fromLatin1(c.picture));
    field.setVALUE(c.start);
    const int sep = int(field.text().indexOf(u'.'));
    field.setCursorPosition(c.caret < 0 ? (sep >= 0 ? sep : int(field.text().size())) : c.caret);
    play(&field, QString::fromLatin1(c.keys));
    EXPECT_EQ(field.text().toStdString(), std::string(c.text));
    if (c.caretAfter >= 0) {
        EXPECT_EQ(field.cursorPosition(), c.caretAfter);
    }
    EXPECT_EQ(field.beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, NumberEntry,
    ::testing::Values(
        // Digits grow the number from the right; the caret stays before ".".
        EntryCase{"grow", "9999.99", 0, -1, "1", "   1.00", 4, 0},
        EntryCase{"grow2", "9999.99", 0, -1, "12", "  12.00", 4, 0},
        EntryCase{"grow3", "9999.99", 0, -1, "123", " 123.00", 4, 0},
        EntryCase{"decimals", "9999.99", 0, -1, "123.45", " 123.45", 7, 0},
        EntryCase{"extraDecimalDropped", "9999.99", 0, -1, "123.456", " 123.45", 7, 0},
        EntryCase{"zeroReplaced", "9999.99", 0, -1, "7", "   7.00", 4, 0},
        // A digit before the last decimal pushes the last one out.
        EntryCase{"pushOut", "9999.99", 123.45, 6, "9", " 123.49", 7, 0},
        // Minus on zero waits for the first digit and is used once.
        EntryCase{"minusPending", "9999.99", 0, -1, "-", "   0.00", 4, 0},
        EntryCase{"minusThenDigit", "9999.99", 0, -1, "-5", "  -5.00", 4, 0},
        EntryCase{"minusOnce", "9999.99", 0, -1, "-56", " -56.00", 4, 0},
        EntryCase{"negate", "9999.99", 12.5, -1, "-", " -12.50", -1, 0},
        EntryCase{"negateBack", "9999.99", 12.5, -1, "-+", "  12.50", -1, 0},
        EntryCase{"minusOnNegative", "9999.99", -12.5, -1, "-", " -12.50", -1, 0},
        // Whole-number replacement after a double click.
        EntryCase{"dblDigit", "9999.99", 123.45, 2, "{DBL}9", "   9.00", 4, 0},
        EntryCase{"dblDelete", "9999.99", 123.45, 2, "{DBL}{DEL}", "   0.00", 4, 0},
        EntryCase{"dblMinus", "9999.99", 123.45, 2, "{DBL}-5", "  -5.00", 4, 0},
        // Backspace after a thousands separator takes the digit before it.
        EntryCase{"bsSeparator", "9,999.99", 1234, 2, "{BS}", "  234.00", 2, 0},
        EntryCase{"bsDecimal", "9999.99", 123.45, 7, "{BS}", " 123.40", 6, 0},
        EntryCase{"bsAfterPoint", "9999.99", 123.45, 5, "{BS}", " 123.50", 4, 0},
        EntryCase{"delDecimal", "9999.99", 123.45, 5, "{DEL}", " 123.50", 5, 0},
        EntryCase{"bsToZero", "9999.99", 5, -1, "{BS}", "   0.00", 4, 0},
        // A full number refuses a further digit.
        EntryCase{"full", "9999.99", 1234.5, -1, "6", "1234.50", -1, 1},
        EntryCase{"integerFull", "999", 123, 3, "4", "123", -1, 1},
        // An integer field ignores both decimal keys.
        EntryCase{"integerNoPoint", "999", 0, 3, "1.,2", " 12", 3, 0},
        // Letters do nothing.
        EntryCase{"letters", "9999.99", 0, -1, "ab1", "   1.00", 4, 0}),
    [](const ::testing::TestParamInfo<EntryCase> &info) { return std::string(info.param.name); });

// With the field's Insert toggle off, a typed digit takes the place of the
// character after the caret and the caret ends just after it; at the decimal
// separator the number still grows from the right.
class NumberEntryOverwrite : public ::testing::TestWithParam<EntryCase>
{
};

TEST_P(NumberEntryOverwrite, DigitReplacesNextCharacter)
{
    const EntryCase &c = GetParam();
    CountingField field;
    field.PICTURE(QString::fromLatin1(c.picture));
    field.setVALUE(c.start);
    QTest::keyClick(&field, Qt::Key_Insert); // the field's toggle: overwrite
    const int sep = int(field.text().indexOf(u'.'));
    field.setCursorPosition(c.caret < 0 ? (sep >= 0 ? sep : int(field.text().size())) : c.caret);
    play(&field, QString::fromLatin1(c.keys));
    EXPECT_EQ(field.text().toStdString(), std::string(c.text));
    EXPECT_EQ(field.cursorPosition(), c.caretAfter);
    EXPECT_EQ(field.beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, NumberEntryOverwrite,
    ::testing::Values(
        // Decimal part.
        EntryCase{"decimalFirst", "9.99", 1.25, 2, "7", "1.75", 3, 0},
        EntryCase{"decimalLast", "9999.99", 123.45, 6, "9", " 123.49", 7, 0},
        EntryCase{"decimalBoth", "9999.99", 123.45, 5, "67", " 123.67", 7, 0},
        EntryCase{"decimalAfterPointKey", "9999.99", 1234.5, 0, "98.76", "9834.76", 7, 0},
        // Integer part, a full number included.
        EntryCase{"integerOne", "9999.99", 1234.5, 1, "7", "1734.50", 2, 0},
        // Keys other than digits replace nothing.
        EntryCase{"letterKeepsDigits", "9999.99", 1234.5, 1, "a", "1234.50", 1, 0},
        EntryCase{"integerAll", "9999.99", 1234.5, 0, "9876", "9876.50", 4, 0},
        EntryCase{"integerShort", "9999.99", 12.5, 3, "7", "  17.50", 4, 0},
        EntryCase{"integerZero", "9999.99", 0, 3, "7", "   7.00", 4, 0},
        EntryCase{"negative", "9999.99", -12.5, 2, "7", " -72.50", 3, 0},
        EntryCase{"noDecimals", "999", 123, 1, "7", "173", 2, 0},
        EntryCase{"time", "99:99", 1230, 0, "9", "92:30", 1, 0},
        // Over a thousands separator: the separator and the digit after it.
        EntryCase{"overSeparator", "9,999.99", 1234, 1, "7", "1,734.00", 3, 0},
        EntryCase{"upToSeparator", "9,999.99", 1234, 0, "56", "5,634.00", 3, 0},
        // At the decimal separator the digit is added as in insert mode.
        EntryCase{"atSeparatorGrows", "9999.99", 0, -1, "12", "  12.00", 4, 0},
        EntryCase{"atSeparatorFull", "9999.99", 1234.5, -1, "6", "1234.50", 4, 1}),
    [](const ::testing::TestParamInfo<EntryCase> &info) { return std::string(info.param.name); });

// The entry as a plain function: one key on a text and selection gives the
// new text, caret, beep and marks, with no field involved.
struct KeyCase {
    const char *name;
    const char *picture;
    const char *text;
    int start;
    int finish;
    EditKey key;
    const char *textAfter;
    int caretAfter;
    struct Marks {
        bool beep = false;
        bool show = true;
        bool modified = true;
        bool allSelected = false;     // before the key
        bool negativePending = false; // before the key
        bool overwrite = false;
        bool pendingAfter = false;
        bool time = false;
    } marks = {};
};

EditKey typed(char c)
{
    return EditKey::typed(QChar::fromLatin1(c));
}

class NumberKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(NumberKeys, OneKeyGivesTextCaretAndBeep)
{
    const KeyCase &c = GetParam();
    const KeyCase::Marks &m = c.marks;
    NumberEntryField field;
    field.picture = QString::fromLatin1(c.picture);
    field.length = int(splitPicture(field.picture).templ.size());
    field.time = m.time;
    field.overwrite = m.overwrite;
    field.ignoreChars = QStringLiteral(",()$ ");
    NumberEntryState state;
    state.text = QString::fromLatin1(c.text);
    state.start = c.start;
    state.finish = c.finish;
    state.allSelected = m.allSelected;
    state.negativePending = m.negativePending;

    const NumberEntryResult result = enterNumberKey(field, state, c.key);
    EXPECT_EQ(result.text.toStdString(), std::string(c.textAfter));
    EXPECT_EQ(result.caret, c.caretAfter);
    EXPECT_EQ(result.beep, m.beep);
    EXPECT_EQ(result.show, m.show);
    EXPECT_EQ(result.modified, m.modified);
    EXPECT_FALSE(result.allSelected); // every key here ends a whole-number selection
    EXPECT_EQ(result.negativePending, m.pendingAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberKeys,
    ::testing::Values(
        KeyCase{"digitGrowsFromTheRight", "9999.99", "   1.00", 4, 4, typed('2'), "  12.00", 4},
        KeyCase{"digitInDecimals", "9999.99", " 123.45", 5, 5, typed('9'), " 123.94", 6},
        KeyCase{"fullNumberRefusesDigit",
                "9999.99",
                "1234.50",
                4,
                4,
                typed('6'),
                "1234.50",
                4,
                {.beep = true, .show = false, .modified = false}},
        KeyCase{"minusOnZeroWaits",
                "9999.99",
                "   0.00",
                4,
                4,
                typed('-'),
                "   0.00",
                4,
                {.pendingAfter = true}},
        KeyCase{"pendingMinusTakesTheDigit",
                "9999.99",
                "   0.00",
                4,
                4,
                typed('5'),
                "  -5.00",
                4,
                {.negativePending = true}},
        KeyCase{"minusOnFullNumberBeeps",
                "9999.99",
                "1234.50",
                4,
                4,
                typed('-'),
                "1234.50",
                4,
                {.beep = true, .show = false, .modified = false}},
        KeyCase{"plusMakesPositive", "9999.99", " -12.50", 4, 4, typed('+'), "  12.50", 4},
        KeyCase{"wholeNumberReplacedByDigit",
                "9999.99",
                " 123.45",
                0,
                7,
                typed('9'),
                "   9.00",
                4,
                {.allSelected = true}},
        KeyCase{"wholeNumberDecimalKey",
                "9999.99",
                " 123.45",
                0,
                7,
                typed('.'),
                "   0.00",
                5,
                {.allSelected = true}},
        KeyCase{"backspaceKeyInDecimals", "9999.99", " 123.45", 7, 7,
                EditKey::keyDown(NumberKey::Backspace), " 123.40", 6},
        KeyCase{"backspaceKeyToZero", "9999.99", "   5.00", 4, 4,
                EditKey::keyDown(NumberKey::Backspace), "   0.00", 4},
        KeyCase{"deleteKeyInIntegerPart", "9999.99", " 123.45", 1, 1,
                EditKey::keyDown(NumberKey::Delete), "  23.45", 2},
        // A typed "." is the decimal key, not Delete.
        KeyCase{"typedPointJumpsIntoDecimals", "9999.99", " 123.45", 2, 2, typed('.'), " 123.45",
                5},
        KeyCase{"integerFieldTakesNoPoint", "999", " 12", 3, 3, typed('.'), " 12", 3},
        // Left out of a selection: the caret one place inside it, text as
        // before; a typed "%" shares Left's code and only leaves the selection.
        KeyCase{"leftKeyLeavesSelection",
                "9999.99",
                " 123.45",
                1,
                3,
                EditKey::keyDown(NumberKey::Left),
                " 123.45",
                2,
                {.modified = false}},
        KeyCase{"typedPercentLeavesSelection",
                "9999.99",
                " 123.45",
                1,
                3,
                typed('%'),
                " 123.45",
                1,
                {.show = false, .modified = false}},
        KeyCase{"overwriteReplacesNextDigit",
                "9999.99",
                "1234.50",
                1,
                1,
                typed('7'),
                "1734.50",
                2,
                {.overwrite = true}},
        KeyCase{"overwriteInTime",
                "99:99",
                "12:30",
                0,
                0,
                typed('9'),
                "92:30",
                1,
                {.overwrite = true, .time = true}},
        KeyCase{"lettersChangeNothing", "9999.99", "  12.00", 4, 4, typed('a'), "  12.00", 4},
        // A text the picture cannot show refuses every key; the decimal key
        // still marks the field changed.
        KeyCase{"overflowRefusesDecimalKey",
                "9999.99",
                "****.**",
                0,
                0,
                typed('.'),
                "****.**",
                0,
                {.beep = true, .show = false, .modified = true}}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST(NumberKeys, CharactersStandForTheKeysOfTheirCode)
{
    EXPECT_EQ(numberKeyOfCharacter(u'#'), NumberKey::End);
    EXPECT_EQ(numberKeyOfCharacter(u'$'), NumberKey::Home);
    EXPECT_EQ(numberKeyOfCharacter(u'%'), NumberKey::Left);
    EXPECT_EQ(numberKeyOfCharacter(u'\''), NumberKey::Right);
    EXPECT_EQ(numberKeyOfCharacter(u'.'), NumberKey::Delete);
    EXPECT_EQ(numberKeyOfCharacter(u'5'), NumberKey::None);
}

TEST(NumberKeys, FieldDescriptionFormatsWithoutPicture)
{
    FIELDSPEC spec;
    spec.type = 'N';
    spec.length = 8;
    spec.decimals = 2;
    NumberEntryField field;
    field.spec = &spec;
    field.length = 8;
    NumberEntryState state;
    state.text = QStringLiteral("   12.50");
    state.start = state.finish = 5;
    const NumberEntryResult result = enterNumberKey(field, state, EditKey::typed(u'3'));
    EXPECT_EQ(result.text, QStringLiteral("  123.50"));
    EXPECT_EQ(result.caret, 5);
}

TEST(NumberEntryPaste, TypesWhatTheEntryAccepts)
{
    CountingField field;
    field.PICTURE(QStringLiteral("9,999.99"));
    field.setVALUE(0);
    field.setCursorPosition(int(field.text().indexOf(u'.')));
    QGuiApplication::clipboard()->setText(QStringLiteral("$1,234.50"));
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(field.text(), QStringLiteral("1,234.50"));
    EXPECT_EQ(field.beeps, 0);

    // A selection is removed first, then the characters are typed.
    field.setVALUE(0);
    field.setCursorPosition(int(field.text().indexOf(u'.')));
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    field.setSelection(0, int(field.text().size()));
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(field.text(), QStringLiteral("   12.00"));

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(field.RSLEPASTE());
}

TEST(NumberEntryCut, RemovesSelectionAndReformats)
{
    CountingField field;
    field.PICTURE(QStringLiteral("9999.99"));
    field.setVALUE(1234.5);
    field.setSelection(1, 1); // the "2"
    QTest::keyClick(&field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral(" 134.50"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("2"));
    EXPECT_FALSE(field.hasSelectedText());
    EXPECT_EQ(field.cursorPosition(), 2);
    EXPECT_TRUE(field.isModified());
}

TEST(NumberEntryInsert, OwnToggleSwitchesToOverwrite)
{
    CountingField field;
    field.PICTURE(QStringLiteral("9999.99"));
    field.setVALUE(123.45);
    QTest::keyClick(&field, Qt::Key_Insert);
    field.setCursorPosition(5);
    QTest::keyClicks(&field, QStringLiteral("9"));
    EXPECT_EQ(field.text(), QStringLiteral(" 123.95")); // overwritten
    CountingField other;                                // each field keeps its own state
    other.PICTURE(QStringLiteral("9999.99"));
    other.setVALUE(123.45);
    other.setCursorPosition(5);
    QTest::keyClicks(&other, QStringLiteral("9"));
    EXPECT_EQ(other.text(), QStringLiteral(" 123.94")); // inserted, the last decimal drops
    QTest::keyClick(&field, Qt::Key_Insert);
    field.setVALUE(123.45);
    field.setCursorPosition(5);
    QTest::keyClicks(&field, QStringLiteral("9"));
    EXPECT_EQ(field.text(), QStringLiteral(" 123.94")); // inserted again
}

struct FormatCase {
    double value;
    const char *picture;
    const char *text;
};

TEST(PictureFormatting, NumbersThroughPictures)
{
    const FormatCase cases[] = {
        {0, "9999.99", "   0.00"},     {1234.5, "9,999.99", "1,234.50"},
        {234, "9,999.99", "  234.00"}, {-5, "9,999.99", "   -5.00"},
        {1.005, "99.99", " 1.01"},     {-2.5, "999", " -3"},
        {12345, "9999.99", "****.**"}, {-1234, "9999", "****"},
        {1230, "99:99", "12:30"},      {1234.5, "@R 999,999.99", "  1,234.50"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(formatNumberPicture(c.value, QString::fromLatin1(c.picture)).toStdString(),
                  std::string(c.text))
            << c.value << " " << c.picture;
}

TEST(PictureFormatting, ReadingNumbersAndTypes)
{
    EXPECT_DOUBLE_EQ(readNumberText(QStringLiteral("  1,234.50")), 1234.5);
    EXPECT_DOUBLE_EQ(readNumberText(QStringLiteral(" -12.50")), -12.5);
    EXPECT_DOUBLE_EQ(readNumberText(QStringLiteral("(7.25)")), -7.25);
    EXPECT_DOUBLE_EQ(readNumberText(QString()), 0);
    EXPECT_EQ(pictureTypeOf(QStringLiteral("9,999.99")), u'N');
    EXPECT_EQ(pictureTypeOf(QStringLiteral("@D")), u'D');
    EXPECT_EQ(pictureTypeOf(QStringLiteral("99:99")), u'C');
    EXPECT_EQ(pictureTypeOf(QStringLiteral("@! XXXX")), u'C');

    FIELDSPEC spec;
    spec.type = 'N';
    spec.length = 8;
    spec.decimals = 2;
    EXPECT_EQ(formatNumberSpec(12.5, spec), QStringLiteral("   12.50"));
    EXPECT_EQ(formatNumberSpec(123456789, spec), QStringLiteral("********"));
}

TEST(FormattedString, DeletionAndEmptyText)
{
    RIGHTSLE field;
    field.PICTURE(QStringLiteral("9999.99"));
    field.setText(QStringLiteral("1234.56"));
    // A selection cut across the separator is deleted in two pieces.
    field.setSelection(3, 3); // "4.5"
    QTest::keyClick(&field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral(" 123.60")); // the field's picture fills the blank
    // Within the integer part: right-aligned, characters on the left move in.
    field.setText(QStringLiteral("1234.56"));
    field.setSelection(1, 1); // "2"
    QTest::keyClick(&field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field.text(), QStringLiteral(" 134.56"));

    RIGHTSLE text;
    text.PICTURE(QStringLiteral("@R (999) 999-9999"));
    text.setVALUE(QVariant()); // no value shows the empty text
    EXPECT_EQ(text.text(), QStringLiteral("(   )    -    "));
    RIGHTSLE number;
    number.PICTURE(QStringLiteral("9,999.99"));
    number.setVALUE(QVariant());
    EXPECT_EQ(number.text(), QStringLiteral(" ,   .  "));
}

TEST(FormattedString, CurrencyPlacedByLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    RIGHTSLE field;
    field.PICTURE(QStringLiteral("$ 9,999.99"));
    field.setVALUE(QVariant());
    const QString empty = field.text();
    EXPECT_EQ(field.picture(), QStringLiteral("@R $9,999.99"));
    EXPECT_EQ(empty, QStringLiteral("$ ,   .  "));
    EXPECT_EQ(field.CURRENCYPOSITION(), 0);
    EXPECT_TRUE(field.CIGNORECHARS().endsWith(u'$'));
    // Placed once: a second empty text keeps the picture.
    field.setVALUE(QVariant());
    EXPECT_EQ(field.text(), empty);
    EXPECT_EQ(field.picture(), QStringLiteral("@R $9,999.99"));

    // A field with a description: the description takes the placed picture
    // too, and showing the empty text marks nothing as typed.
    RIGHTSLE described;
    FIELDSPEC spec;
    spec.name = QStringLiteral("PRICE");
    spec.type = 'N';
    spec.length = 10;
    spec.decimals = 2;
    spec.picture = QStringLiteral("$ 9,999.99");
    described.FIELDSPEC(spec);
    described.setVALUE(QVariant());
    EXPECT_EQ(described.text(), QStringLiteral("$ ,   .  "));
    ASSERT_NE(described.fieldSpec(), nullptr);
    EXPECT_EQ(described.fieldSpec()->picture, QStringLiteral("@R $9,999.99"));
    EXPECT_EQ(described.picture(), QStringLiteral("@R $9,999.99"));
    EXPECT_FALSE(described.isModified());
    EXPECT_FALSE(described.VALUECHANGED());
    QLocale::setDefault(saved);
}

} // namespace
