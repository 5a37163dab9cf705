// The calculator engine: key sequences as a pocket calculator takes them
// (left to right, one pending operator), the display text of numbers, the
// error state and its recovery, and the two hosts' ways with repeated "=".
#include "common/text.h"
#include "controls/calcengine.h"

#include <QStringList>
#include <gtest/gtest.h>

using controls::CalcEngine;

namespace
{

// A display as the pop-up keeps it: a digit key empties the display when a
// new number is due, appends the digit and runs the empty operation.
class Display : public CalcEngine::Host
{
  public:
    QString text;
    QString displayText() const override { return text; }
    void setDisplayText(const QString &t) override { text = t; }
    void initStep() override { text = QStringLiteral("0.0"); }
};

class Calculator
{
  public:
    explicit Calculator(CalcEngine::HostKind kind) : engine(kind, screen), kind_(kind)
    {
        engine.INITCALC();
    }

    // Keys separated by commas: numbers are typed digit by digit, every
    // other key is an operation code. Returns the display after each key.
    QStringList press(const QString &keys)
    {
        QStringList shown;
        for (const QString &key : keys.split(QLatin1Char(','))) {
            if (key.front().isDigit()) {
                for (const QChar c : key)
                    typeEntry(c);
            } else {
                if (kind_ == CalcEngine::HostKind::Field)
                    engine.AUTOCLEAR(); // the field clears on every typed key
                engine.DOOPERATION(key);
            }
            shown << screen.text;
        }
        return shown;
    }
    QString after(const QString &keys) { return press(keys).last(); }

    Display screen;
    CalcEngine engine;

  private:
    CalcEngine::HostKind kind_;

    void typeEntry(QChar c)
    {
        engine.AUTOCLEAR();
        if (c != QLatin1Char('.') || !screen.text.contains(QLatin1Char('.')))
            screen.text += c;
        engine.DOOPERATION(c == QLatin1Char('.') ? QStringLiteral(".") : QString());
    }
};

struct Sequence {
    const char *keys;
    const char *shown;
};

class PopUpSequence : public ::testing::TestWithParam<Sequence>
{
};

TEST_P(PopUpSequence, ShowsTheExpectedText)
{
    Calculator calc(CalcEngine::HostKind::PopUp);
    EXPECT_EQ(calc.after(QString::fromLatin1(GetParam().keys)),
              QString::fromLatin1(GetParam().shown))
        << GetParam().keys;
}

INSTANTIATE_TEST_SUITE_P(
    Engine, PopUpSequence,
    ::testing::Values(
        // Left to right, no precedence.
        Sequence{"2,+,3,*,4,=", "20."}, Sequence{"2,+,3,=", "5."}, Sequence{"10,/,4,=", "2.5"},
        Sequence{"1,/,3,=", "0.3333333333333333"}, Sequence{"3,-,5,=", "-2."},
        // Square root and reciprocal, in either stage.
        Sequence{"16,S", "4."}, Sequence{"16,S,=", "20."}, Sequence{"9,+,16,S,=", "13."},
        Sequence{"2,+,4,I,=", "2.25"}, Sequence{"8,I", "0.125"},
        // Power; a second "^" is ignored.
        Sequence{"2,^,10,=", "1024."}, Sequence{"2,^,3,^,=", "8."},
        // Percent as an operator and as the end of a pending operation.
        Sequence{"200,%,15,=", "30."}, Sequence{"200,+,15,%", "230."},
        Sequence{"200,-,15,%", "170."}, Sequence{"200,*,15,%", "6000."},
        Sequence{"200,/,15,%", "6.666666666666667"},
        // Errors: division by zero, the reciprocal of 0, the size limit, a
        // root that is no real number.
        Sequence{"5,/,0,=", "Error"}, Sequence{"5,/,0,=,+,*,=", "Error"}, Sequence{"0,I", "Error"},
        Sequence{"999999999999999,+,1,=", "Error"},
        Sequence{"999999999999999,+,0,=", "999999999999999."}, Sequence{"3,-,5,=,S", "Error"},
        // C and c clear, but not while the error stands.
        Sequence{"2,+,3,C,4,=", "4."}, Sequence{"2,*,3,c,4,=", "4."},
        Sequence{"5,/,0,=,C", "Error"},
        // The next number clears the error; a chained division by zero keeps
        // the new operator with 0 as the first operand.
        Sequence{"5,/,0,=,7", "7"}, Sequence{"8,/,0,-,7,=", "-7."},
        // A chain goes on with the value as shown: 0.1 + 0.2 shows 0.3, and
        // 0.3 - 0.3 is then exactly 0.
        Sequence{"0.1,+,0.2,-,0.3,=", "0."},
        // Digits and points calculate nothing.
        Sequence{"12.5", "12.5"}, Sequence{"2,+,3", "3"}));

TEST(CalcEngine, RepeatedEqualsDiffersBetweenTheHosts)
{
    Calculator popUp(CalcEngine::HostKind::PopUp);
    EXPECT_EQ(popUp.press(QStringLiteral("2,+,3,=,=,=,=")).mid(3),
              (QStringList{"5.", "7.", "9.", "11."}));
    Calculator field(CalcEngine::HostKind::Field);
    field.screen.text = QString();
    EXPECT_EQ(field.press(QStringLiteral("2,+,3,=,=,=,=")).mid(3),
              (QStringList{"5.", "7.", "14.", "28."}));
}

TEST(CalcEngine, StateAfterOperatorsAndErrors)
{
    Calculator calc(CalcEngine::HostKind::PopUp);
    calc.press(QStringLiteral("8,/,0,-"));
    EXPECT_TRUE(calc.engine.LCALCERROR);
    EXPECT_EQ(calc.engine.NENTRYSTAGE, 2);
    EXPECT_EQ(calc.engine.CPENDINGOP, QStringLiteral("-"));
    EXPECT_EQ(calc.engine.NOPERAND1, 0);
    // While the error stands every value read is 0.
    EXPECT_EQ(calc.engine.STRINGTOFLOAT(QStringLiteral("12")), 0);

    // The field host does nothing at all while the error is set; the pop-up
    // still runs its steps after the operation.
    struct Counting : Display {
        int steps = 0;
        void afterOperation(const QString &) override { ++steps; }
    };
    for (const auto kind : {CalcEngine::HostKind::PopUp, CalcEngine::HostKind::Field}) {
        Counting host;
        CalcEngine engine(kind, host);
        engine.LCALCERROR = true;
        engine.DOOPERATION(QStringLiteral("C"));
        EXPECT_TRUE(engine.LCALCERROR);
        EXPECT_EQ(host.steps, kind == CalcEngine::HostKind::PopUp ? 1 : 0);
    }

    // The engine starts with "+" pending, stage 1; the field is typing.
    Display host;
    CalcEngine field(CalcEngine::HostKind::Field, host);
    field.NENTRYSTAGE = 2;
    field.LTYPING = false;
    field.INITCALC();
    EXPECT_TRUE(field.LTYPING);
    EXPECT_EQ(field.NENTRYSTAGE, 1);
    EXPECT_EQ(field.CPENDINGOP, QStringLiteral("+"));
    field.BCLEAR();
    EXPECT_FALSE(field.LTYPING);
}

struct NumberText {
    double value;
    const char *text;
};

class FloatToString : public ::testing::TestWithParam<NumberText>
{
};

TEST_P(FloatToString, WritesTheDisplayText)
{
    Display host;
    CalcEngine engine(CalcEngine::HostKind::PopUp, host);
    const NumberText &row = GetParam();
    EXPECT_EQ(engine.FLOATTOSTRING(row.value), QString::fromLatin1(row.text)) << row.value;
    EXPECT_EQ(engine.LCALCERROR, QString::fromLatin1(row.text) == QLatin1String("Error"));
}

INSTANTIATE_TEST_SUITE_P(Engine, FloatToString,
                         ::testing::Values(NumberText{5, "5."}, NumberText{12.5, "12.5"},
                                           NumberText{-5, "-5."}, NumberText{0, "0."},
                                           NumberText{-0.5, "-0.5"}, NumberText{0.1 + 0.2, "0.3"},
                                           NumberText{2.0 / 3, "0.6666666666666666"},
                                           NumberText{-2.0 / 3, "-0.6666666666666666"},
                                           NumberText{1234.5678, "1234.5678"},
                                           NumberText{123456789012345.67, "123456789012345.67"},
                                           NumberText{999999999999999, "999999999999999."},
                                           NumberText{1e15, "Error"}, NumberText{-1e15, "Error"},
                                           NumberText{1e300, "Error"}));

TEST(CalcEngine, ReadsTheNumberAtTheStartOfAText)
{
    const struct {
        const char *text;
        double value;
    } rows[] = {{"12.50", 12.5}, {"  12.50abc", 12.5}, {"abc", 0}, {"", 0},
                {"-3.5", -3.5},  {"1.2.3", 1.2},       {"1,5", 1}, {"          5.", 5},
                {".25", 0.25},   {"-.5", -0.5},        {"- 5", 0}, {"Error", 0}};
    for (const auto &row : rows)
        EXPECT_EQ(VAL(QString::fromLatin1(row.text)), row.value) << row.text;

    Display host;
    CalcEngine engine(CalcEngine::HostKind::PopUp, host);
    EXPECT_EQ(engine.STRINGTOFLOAT(QStringLiteral("1.2345")), 1.2345);
}

} // namespace
