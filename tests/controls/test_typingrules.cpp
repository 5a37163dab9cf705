// What edits take as they are typed into: number pictures (digits from the
// right, letters refused, a number too long refused with a beep), character
// templates and capitals on the letters typed only, and text limits counted
// in the bytes the file gets (a memo's line end is CR LF, two bytes).
#include "controls/typingrules.h"

#include "support/recorded_bell.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace controls;

namespace
{

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Types the characters; "\b" is Backspace, "\n" Enter, "\x16" Ctrl+V.
void type(QWidget *edit, const char *keys)
{
    for (const char *c = keys; *c; ++c) {
        if (*c == '\b')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else if (*c == '\n')
            QTest::keyClick(edit, Qt::Key_Return);
        else if (*c == '\x16')
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(edit, *c);
    }
}

struct LineCase {
    const char *picture;
    bool capitals;
    int limit;
    const char *start; // the text the program put there, caret at its end
    const char *typed;
    const char *expected;
    int beeps;
};

class LineRules : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(LineRules, TakeOnlyWhatThePictureAllows)
{
    const LineCase &c = GetParam();
    QWidget window;
    auto *edit = new QLineEdit(&window);
    setTypingRules(edit, {text(c.picture), c.capitals, c.limit});
    edit->setText(text(c.start));
    edit->setModified(false);
    RecordedBell bell;
    type(edit, c.typed);
    EXPECT_EQ(edit->text(), text(c.expected));
    EXPECT_EQ(bell.beeps, c.beeps);
    EXPECT_EQ(edit->isModified(), std::string(c.typed).size() > 0 && text(c.start) != edit->text());
}

INSTANTIATE_TEST_SUITE_P(Edits, LineRules,
                         ::testing::Values(
                             // Number pictures: digits from the right, letters refused.
                             LineCase{"9999999.99", false, 0, "", "12abc", "12.00", 0},
                             LineCase{"9999", false, 0, "", "12a3", "123", 0},
                             // A number too long for the picture is refused and the text kept.
                             LineCase{"9999999.99", false, 0, "", "1234567890", "1234567.00", 3},
                             LineCase{"99.999", false, 6, "", "150", "15.000", 1},
                             LineCase{"9999999.99", false, 5, "", "12.5", "12.50", 0},
                             LineCase{"9999999.99", false, 5, "", "123", "12.00", 1},
                             LineCase{"9999999", false, 7, "", "-5", "-5", 0},
                             // Character templates: position by position.
                             LineCase{"!XXXXXXXXXXX", false, 0, "", "anna", "Anna", 0},
                             LineCase{"!!!!!!!!!!", false, 0, "", "k1a 2b3c4d5", "K1A 2B3C4D", 0},
                             LineCase{"!999", false, 0, "", "a1b2", "A12", 1},
                             LineCase{"@!", false, 25, "", "sn-100a", "SN-100A", 0},
                             // Capitals apply to what is typed, never to what was there.
                             LineCase{"", true, 0, "Widget blue", " x", "Widget blue X", 0},
                             LineCase{"!XXXXXXXXXX", false, 0, "smith", "s", "smiths", 0},
                             // A limit in characters (one byte each in the file).
                             LineCase{"", false, 3, "", "abcd", "abc", 0}));

TEST(TypingRules, PastedTextFollowsTheRules)
{
    QWidget window;
    auto *code = new QLineEdit(&window);
    setTypingRules(code, {QString(), true, 6});
    QGuiApplication::clipboard()->setText(text("abc-1234"));
    type(code, "\x16");
    EXPECT_EQ(code->text(), text("ABC-12"));

    auto *price = new QLineEdit(&window);
    setTypingRules(price, {text("9999999.99"), false, 0});
    QGuiApplication::clipboard()->setText(text("$1,234.50 each"));
    type(price, "\x16");
    EXPECT_EQ(price->text(), text("1234.50"));
}

TEST(TypingRules, AComboBoxsTextTakesThem)
{
    QWidget window;
    auto *combo = new QComboBox(&window);
    combo->setEditable(true);
    setTypingRules(combo, {QString(), true, 15});
    type(combo->lineEdit(), "hardware");
    EXPECT_EQ(combo->currentText(), text("HARDWARE"));
    EXPECT_EQ(combo->lineEdit()->maxLength(), 15);
}

// A memo edit counts the bytes its file gets: each line end is CR LF.
TEST(TypingRules, AMemoLimitCountsLineEndsAsTwoBytes)
{
    QWidget window;
    auto *memo = new QPlainTextEdit(&window);
    setTypingRules(memo, {QString(), false, 10});
    RecordedBell bell;
    type(memo, "abcd\nefgh");
    EXPECT_EQ(fileBytes(memo->toPlainText()), 10);
    type(memo, "i\n");
    EXPECT_EQ(memo->toPlainText(), text("abcd\nefgh"));
    EXPECT_EQ(bell.beeps, 2);
    // A paste takes what fits; the rest is refused with a beep.
    memo->clear();
    QGuiApplication::clipboard()->setText(text("one\r\ntwo\r\nthree"));
    type(memo, "\x16");
    EXPECT_EQ(memo->toPlainText(), text("one\ntwo\n"));
    EXPECT_EQ(bell.beeps, 3);
}

TEST(TypingRules, AMemoTakesCapitalsOnTheLettersTypedOnly)
{
    QWidget window;
    auto *memo = new QPlainTextEdit(&window);
    setTypingRules(memo, {QString(), true, 0});
    memo->setPlainText(text("Widget blue"));
    memo->moveCursor(QTextCursor::End);
    type(memo, " x1");
    EXPECT_EQ(memo->toPlainText(), text("Widget blue X1"));
}

TEST(TypingRules, FileBytesAndLineEnds)
{
    const struct {
        const char *shown;
        const char *file;
        int bytes;
    } rows[] = {
        {"", "", 0},
        {"abc", "abc", 3},
        {"a\nb", "a\r\nb", 4},
        {"\n\n", "\r\n\r\n", 4},
        {"\xe2\x82\xac 5", "\xe2\x82\xac 5", 3},     // the euro sign is one byte
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", 1}, // one "?" in the file
    };
    for (const auto &r : rows) {
        EXPECT_EQ(toFileLineEnds(text(r.shown)), text(r.file)) << r.shown;
        EXPECT_EQ(fromFileLineEnds(text(r.file)), text(r.shown)) << r.shown;
        EXPECT_EQ(fileBytes(text(r.shown)), r.bytes) << r.shown;
        EXPECT_EQ(fileBytes(text(r.file)), r.bytes) << r.shown;
    }
    // Written and read back, a full box keeps every character.
    QString full;
    for (int line = 0; line < 50; ++line)
        full += QString(18, QLatin1Char('x')) + QLatin1Char('\n');
    EXPECT_EQ(fileBytes(full), 1000);
    EXPECT_EQ(fromFileLineEnds(toFileLineEnds(full)), full);
    EXPECT_EQ(toFileLineEnds(full).toLatin1().size(), 1000);
}

} // namespace
