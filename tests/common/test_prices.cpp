// Cash rounding, tax out of tax-inclusive amounts, gross margin and the
// generated account code.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "common/clock.h"
#include "common/globals.h"
#include "common/prices.h"
#include "support/manual_clock.h"

namespace
{

struct RoundCase {
    double unit;
    double price;
    double expected;
};

class RoundPriceTest : public ::testing::TestWithParam<RoundCase>
{
};

TEST_P(RoundPriceTest, RoundsOnlyTheFraction)
{
    const RoundCase c = GetParam();
    // Exact equality: the result is stored and compared as money.
    EXPECT_EQ(ROUNDPRICE(c.unit, c.price), c.expected) << c.unit << " / " << c.price;
}

// The fraction is rounded to the nearest multiple of the unit: .98 / 0.05 = 19.6 becomes 20 units,
// a full 1.00, so 2.98 gives 3.00. For 0.25, .125 is exactly half a unit and goes up. The unit
// 0.001 leaves 2.3749 alone, where rounding to it would give 2.375.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundPriceTest,
    ::testing::Values(RoundCase{0.05, 2.37, 2.35}, RoundCase{0.05, 2.38, 2.40},
                      RoundCase{0.05, 2.98, 3.00},   // carries into the next whole amount
                      RoundCase{0.05, 2.05, 2.05},   // fraction equal to the unit
                      RoundCase{0.05, 2.00, 2.00},   // whole price
                      RoundCase{0.05, -2.37, -2.37}, // negative price unchanged
                      RoundCase{0.05, 2.375, 2.40},  // a half goes up
                      RoundCase{0.25, 1.10, 1.00}, RoundCase{0.25, 1.13, 1.25},
                      RoundCase{0.25, 1.125, 1.25}, RoundCase{0.01, 2.37, 2.37},
                      RoundCase{0.001, 2.3749, 2.3749}, RoundCase{1, 2.60, 3.00},
                      RoundCase{1, 2.40, 2.00}, RoundCase{0.10, 19.96, 20.00}));

class CalcVatTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Two different rates, so that a mix-up of the codes changes the result.
        SaleTax1Rate = 5;
        SaleTax2Rate = 7;
    }
    void TearDown() override { resetProgramValues(); }
};

// The amount is divided by 1 + rate / 100: 105 / 1.05 = 100. "B" adds the rates, 112 / 1.12, and
// does not compound them. Other codes, the small "b" included, return the amount unchanged, and
// refunds keep their sign.
TEST_F(CalcVatTest, TakesTheRateOfTheTaxCode)
{
    struct Case {
        const char *code;
        double amount;
        double expected;
    };
    const Case cases[] = {
        {"1", 105.00, 100.00}, {"2", 107.00, 100.00}, {"B", 112.00, 100.00}, {"0", 112.00, 112.00},
        {"", 112.00, 112.00},  {"b", 112.00, 112.00}, {"1", -21.00, -20.00}, {"B", 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(CALCVAT(QString::fromLatin1(c.code), c.amount), c.expected, 1e-9)
            << "code \"" << c.code << "\" amount " << c.amount;
}

TEST_F(CalcVatTest, FollowsTheCurrentRates)
{
    // The register switches to alternate taxes by changing the rates.
    SaleTax1Rate = 15;
    // Rates are read at each call. The second one stays at 7, so "B" now stands for 22 percent:
    // 122 / 1.22 = 100.
    EXPECT_NEAR(CALCVAT(QStringLiteral("1"), 115.00), 100.00, 1e-9);
    EXPECT_NEAR(CALCVAT(QStringLiteral("B"), 122.00), 100.00, 1e-9);
}

TEST(GetMargin, PercentOfPriceNeverNegative)
{
    struct Case {
        double price;
        double cost;
        double expected;
    };
    // (10 - 6) / 10 gives 40 percent. A cost above the price gives 0 instead of a negative margin,
    // and so does a price of zero or less, for which no division is possible or meaningful.
    const Case cases[] = {
        {10, 6, 40}, {10, 12, 0}, {0, 5, 0}, {-10, 6, 0}, {10, 0, 100}, {3, 1, 200.0 / 3},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(GETMARGIN(c.price, c.cost), c.expected)
            << "price " << c.price << " cost " << c.cost;
}

class AccountNumTest : public ::testing::Test
{
  protected:
    ManualClock clock;
    void SetUp() override { installService<Clock>(&clock); }
    // Takes the clock out while it still exists; the member is destroyed after TearDown.
    void TearDown() override { installService<Clock>(nullptr); }
};

TEST_F(AccountNumTest, LettersForDayAndMonthThenDigits)
{
    struct Case {
        QDate date;
        const char *letters;
    };
    // The first letter is the day, 1 to 25 as A to Y and Z for the 26th onwards; the second is the
    // month, A to L. 5 March gives "EC".
    const Case cases[] = {
        {QDate(2026, 3, 5), "EC"},  {QDate(2026, 1, 1), "AA"},   {QDate(2026, 6, 25), "YF"},
        {QDate(2026, 6, 26), "ZF"}, {QDate(2026, 12, 31), "ZL"}, {QDate(2026, 2, 28), "ZB"},
    };
    // One to eight digits without leading zeros, or a lone 0. With the two letters the code stays
    // within ten characters.
    const QRegularExpression digits(QStringLiteral("^(0|[1-9][0-9]{0,7})$"));
    for (const Case &c : cases) {
        clock.setNow(QDateTime(c.date, QTime(10, 0)));
        const QString code = ACCOUNTNUM();
        EXPECT_TRUE(code.startsWith(QLatin1String(c.letters))) << code.toStdString();
        const QString number = code.mid(2);
        EXPECT_TRUE(digits.match(number).hasMatch()) << code.toStdString();
        EXPECT_LE(number.toLongLong(), 10000000);
        EXPECT_LE(code.size(), 10);
    }
}

TEST_F(AccountNumTest, EachCallDrawsAFreshNumber)
{
    clock.setNow(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    const QString first = ACCOUNTNUM();
    QString other;
    // Draws may repeat by chance, so up to five more are made until one differs. The empty check
    // lets the first pass run.
    for (int i = 0; i < 5 && (other.isEmpty() || other == first); ++i)
        other = ACCOUNTNUM();
    EXPECT_NE(first, other);
}

} // namespace
