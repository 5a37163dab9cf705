// The tender arithmetic: short tenders, cash rounding, change, split,
// foreign currency, layaway deposits and account sales.
#include <gtest/gtest.h>

#include "tables/tender.h"

using namespace tender;

TEST(TenderArithmetic, ShortTenderDecidesByTenderCoinAndSplit)
{
    struct Case {
        const char *tender;
        double first, split, due;
        bool discountOn;
        double discountRate, coin;
        ShortTender expected;
    };
    const Case cases[] = {
        {"Cash       ", 20.00, 0, 10.37, false, 0, 0.05, ShortTender::Enough},
        {"Cash       ", 10.37, 0, 10.37, false, 0, 0.01, ShortTender::Enough},
        // 0.1 + 0.2 against 0.30: compared in cents, not in binary.
        {"Cash       ", 0.1, 0.2, 0.30, false, 0, 0.01, ShortTender::Enough},
        {"Cash       ", 10.35, 0, 10.37, false, 0, 0.05, ShortTender::RoundDue},
        {"Cash       ", 5.00, 0, 10.37, false, 0, 0.01, ShortTender::BalanceToSplit},
        {"Cash       ", 5.00, 0, 10.37, true, 5, 0.01, ShortTender::NoPartialPayment},
        // The discount switched on with no rate is no discount.
        {"Cash       ", 5.00, 0, 10.37, true, 0, 0.01, ShortTender::BalanceToSplit},
        {"Visa       ", 5.00, 0, 10.37, false, 0, 0.01, ShortTender::RoundDue},
        {"Visa       ", 5.00, 2.00, 10.37, true, 5, 0.01, ShortTender::AskCashier},
        {"On Account ", 0, 0, 10.37, false, 0, 0.01, ShortTender::Enough},
        {"Price Quote", 0, 0, 10.37, false, 0, 0.01, ShortTender::Enough},
        {"Layaway    ", 0, 2.00, 10.37, false, 0, 0.01, ShortTender::AskCashier},
    };
    for (const Case &c : cases) {
        ShortTenderInput in;
        in.tender = QString::fromLatin1(c.tender);
        in.first = c.first;
        in.split = c.split;
        in.due = c.due;
        in.cashDiscountOn = c.discountOn;
        in.cashDiscountRate = c.discountRate;
        in.minimumCoin = c.coin;
        EXPECT_EQ(shortTender(in), c.expected) << c.tender << " " << c.first << "+" << c.split;
    }
    EXPECT_DOUBLE_EQ(balanceDue(10.37, 5.00), 5.37);
}

TEST(TenderArithmetic, CashRoundingToTheSmallestCoin)
{
    struct Case {
        const char *tender;
        double total, coin;
        bool rounds;
        double rounded;
    };
    const Case cases[] = {
        {"Cash", 10.37, 0.05, true, 10.35},  {"Cash", 10.38, 0.05, true, 10.40},
        {"Cash", 2.98, 0.05, true, 3.00},    // carries into the next whole amount
        {"Cash", 10.05, 0.05, false, 10.05}, // cents equal to the coin
        {"Cash", 10.00, 0.05, false, 10.00}, // a whole amount
        {"Cash", 10.37, 0.01, false, 10.37}, // no coin above a cent
        {"Visa", 10.37, 0.05, false, 10.35}, // only cash is rounded by the change step
        {"Cash", 10.37, 0.10, true, 10.40},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(roundsForCash(QString::fromLatin1(c.tender), c.total, c.coin), c.rounds)
            << c.tender << " " << c.total << " at " << c.coin;
        EXPECT_NEAR(cashRounded(c.total, c.coin), c.rounded, 1e-9) << c.total << " at " << c.coin;
    }
}

TEST(TenderArithmetic, ChangeInLocalFunds)
{
    struct Case {
        double tendered, total;
        bool rounded;
        double coin, change;
    };
    const Case cases[] = {
        {20.00, 10.35, true, 0.05, 9.65},
        {10.35, 10.35, true, 0.05, 0.00},
        {50.00, 23.41, false, 0.01, 26.59},
        {20.00, 17.43, true, 0.05, 2.55}, // change itself comes to the coin
        {10.00, 10.01, false, 0.01, -0.01},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(localChange(c.tendered, c.total, c.rounded, c.coin), c.change, 1e-9)
            << c.tendered << " for " << c.total;

    EXPECT_FALSE(changeDue(10.35, 10.35));
    EXPECT_FALSE(changeDue(0.1 + 0.2, 0.3));
    EXPECT_TRUE(changeDue(20.00, 10.35));
}

TEST(TenderArithmetic, LayawayQuoteAndAccountTakeNoChangeStep)
{
    struct Case {
        const char *tender;
        double first, split, total;
        double tendered;
        bool changeStep;
    };
    const Case cases[] = {
        {"Cash       ", 20.00, 0, 10.00, 20.00, true},
        {"Visa       ", 6.00, 4.00, 10.00, 10.00, false}, // exact: no change due
        {"Layaway    ", 0, 3.00, 10.00, 3.00, false},     // the deposit only
        {"Price Quote", 0, 0, 10.00, 0, false},
        {"On Account ", 0, 0, 10.00, 0, false},
        {"Cash       ", 0, 0, -5.00, 0, false}, // a refund gives no change box
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.tender);
        const double paid = totalTendered(name, c.first, c.split);
        EXPECT_DOUBLE_EQ(paid, c.tendered) << c.tender;
        EXPECT_EQ(changeStepRuns(name, c.total, changeDue(paid, c.total)), c.changeStep)
            << c.tender;
    }
}

TEST(TenderArithmetic, SplitAndForeignCurrency)
{
    EXPECT_DOUBLE_EQ(firstAmountBesideSplit(23.40, 10.00), 13.40);
    EXPECT_DOUBLE_EQ(firstAmountBesideSplit(23.40, 0.0), 23.40);

    // 1.25 units of the currency per local unit.
    EXPECT_DOUBLE_EQ(foreignDue(20.00, 1.25), 25.00);
    // Change in that currency: tendered less the amount due in it.
    EXPECT_DOUBLE_EQ(foreignChange(30.00, 25.00), 5.00);
    // Change in local funds: the difference brought back at the rate.
    EXPECT_DOUBLE_EQ(localChangeForForeign(30.00, 20.00, 1.25), 4.00);
    EXPECT_DOUBLE_EQ(localChangeForForeign(20.00, 20.00, 1.25), 4.00); // its absolute value
    EXPECT_DOUBLE_EQ(localChangeForForeign(31.00, 20.00, 1.5), 0.67);
    EXPECT_DOUBLE_EQ(localChangeForForeign(30.00, 20.00, 0), 0.0);
}

TEST(TenderArithmetic, QuickCashCaptionsAndStepping)
{
    // The first key replaces the amount due, later keys add.
    double shown = quickCash(23.40, 23.40, 20);
    EXPECT_DOUBLE_EQ(shown, 20.00);
    shown = quickCash(shown, 23.40, 5);
    EXPECT_DOUBLE_EQ(shown, 25.00);
    EXPECT_DOUBLE_EQ(quickCash(0.1, 23.40, 0.2), 0.30);

    EXPECT_EQ(cashDiscountCaption(5), "5% OFF");
    EXPECT_EQ(cashDiscountCaption(2.5), "2.5% OFF");
    EXPECT_EQ(cashDiscountCaption(10), "10% OFF");

    EXPECT_EQ(stepForward(0, 4), 1);
    EXPECT_EQ(stepForward(4, 4), 1);
    EXPECT_EQ(stepForward(2, 4), 3);
    EXPECT_EQ(stepBack(0, 4), 4);
    EXPECT_EQ(stepBack(1, 4), 4);
    EXPECT_EQ(stepBack(3, 4), 2);
    EXPECT_EQ(stepForward(1, 0), 0);

    EXPECT_EQ(nextCopies(0), 1);
    EXPECT_EQ(nextCopies(2), 3);
    for (int from : {3, 4, 5})
        EXPECT_EQ(nextCopies(from), 0);

    EXPECT_EQ(amountText(9.655), "9.66");
    EXPECT_EQ(amountText(-0.004), "0.00");
    EXPECT_EQ(amountText(9.65, 10), "      9.65");
}
