// The purchase-order arithmetic: the generator's quantity rules, the
// supplier an order line takes, and the matrices of new and received lines.
#include <gtest/gtest.h>

#include "purchasing/porules.h"

TEST(PurchaseOrderRules, WeekAndMonthRulesFollowTheirTables)
{
    struct Case {
        double stock, base, other, week, month;
    };
    // stock is on hand (week rule) or on hand plus on order (month rule);
    // other is the weekly average or last year's month.
    const Case cases[] = {
        {2, 10, 5, 13, 15}, // below base, at most the need
        {20, 10, 5, 0, 0},  // plenty: nothing, the line is still made
        {5, 10, 8, 13, 18}, // on hand 3 + on order 2 against 8 last year
        {5, 10, 2, 7, 9},   // above last year's month
        {10, 10, 10, 20, 20},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(weekRuleQuantity(c.stock, c.base, c.other), c.week)
            << c.stock << "/" << c.base << "/" << c.other;
        EXPECT_EQ(monthRuleQuantity(c.stock, c.base, c.other), c.month)
            << c.stock << "/" << c.base << "/" << c.other;
    }
}

TEST(PurchaseOrderRules, ReorderPointsOrderUpToBaseStockOrTheReorderQuantity)
{
    EXPECT_EQ(reorderRuleQuantity(4, 5, 0, 10, 2), 4);
    EXPECT_EQ(reorderRuleQuantity(4, 5, 12, 10, 2), 10);
    EXPECT_EQ(reorderRuleQuantity(6, 5, 12, 10, 2), 0);
    EXPECT_EQ(reorderRuleQuantity(4, 5, 1, 10, 2), 0); // never below nothing
}

TEST(PurchaseOrderRules, WeeklyAverageTakesTheThreeWeeksBeforeLast)
{
    QStringList weeks(53, QStringLiteral("0.00"));
    weeks[6] = QStringLiteral("4.00");  // week 7
    weeks[7] = QStringLiteral("5.00");  // week 8
    weeks[8] = QStringLiteral("6.00");  // week 9
    weeks[9] = QStringLiteral("90.00"); // week 10: last week, not counted
    // Tuesday 12 March 2024 is in week 11: the average ends with week 9.
    EXPECT_EQ(averageEndWeek(QDate(2024, 3, 12)), 9);
    EXPECT_EQ(weeklyAverage(weeks.join(QLatin1Char(',')), 9), 5);
    // Early January: fewer weeks, still divided by three.
    EXPECT_EQ(averageEndWeek(QDate(2024, 1, 3)), 1);
    EXPECT_EQ(weeklyAverage(QStringLiteral("6.00,9.00"), 1), 2);
    EXPECT_EQ(weeklyAverage(QString(), 10), 0);
    EXPECT_EQ(zeroWeeklyText().split(QLatin1Char(',')).size(), 53);
}

TEST(PurchaseOrderRules, LastYearsMonthIsReadByItsNumber)
{
    const QString lastYear = QStringLiteral("1.00,2.00,8.00,");
    EXPECT_EQ(lastYearMonth(lastYear, 3), 8);
    EXPECT_EQ(lastYearMonth(lastYear, 7), 0);
    EXPECT_EQ(lastYearMonth(QString(), 1), 0);
}

TEST(PurchaseOrderRules, TheCheapestSupplierIsTheFirstOfTheLowestCost)
{
    const QString list = QStringLiteral("|A,R1,5.00,0|B,R2,4.00,0|C,R3,4.00,6|");
    const SupplierChoice lowest = chooseSupplier(list, true, false);
    EXPECT_EQ(lowest.name, "B");
    EXPECT_EQ(lowest.reorderNumber, "R2");
    EXPECT_EQ(lowest.cost, 4);
    EXPECT_EQ(lowest.minimum, 0); // C's minimum does not apply
    EXPECT_EQ(chooseSupplier(list, false, false).name, "A");

    // By hand: entries without four values are passed over, a fractional
    // minimum is rounded up.
    const SupplierChoice added =
        chooseSupplier(QStringLiteral("|A,11,5.00,2|X,1,0.10|B,22,4.50,2.5|"), true, true);
    EXPECT_EQ(added.name, "B");
    EXPECT_EQ(added.minimum, 3);
    EXPECT_FALSE(chooseSupplier(QStringLiteral("|"), true, true).found);
    // The minimum is the number at the start of its text, the cost any
    // digits it holds.
    for (const bool byHand : {true, false}) {
        EXPECT_EQ(chooseSupplier(QStringLiteral("|A,1,5.00,6 per case|"), true, byHand).minimum, 6);
        EXPECT_EQ(chooseSupplier(QStringLiteral("|A,1,5.00,case of 6|"), true, byHand).minimum, 0);
        EXPECT_EQ(chooseSupplier(QStringLiteral("|A,1,$5.00 ea,2-3|"), true, byHand).cost, 5);
        EXPECT_EQ(chooseSupplier(QStringLiteral("|A,1,$5.00 ea,2-3|"), true, byHand).minimum, 2);
    }
}

TEST(PurchaseOrderRules, ANewLinesMatrixHasEveryQuantityZero)
{
    EXPECT_EQ(zeroMatrixQuantities(QStringLiteral("SIZE,COLOUR,-,|S,RED,,4|M,RED,,2")),
              "SIZE,COLOUR,-,|S,RED,,0|M,RED,,0");
    // A bar that closes the memo goes with the last quantity.
    EXPECT_EQ(zeroMatrixQuantities(QStringLiteral("SIZE,COLOUR,-,|S,RED,,14|M,RED,,2|L,BLUE,,7|")),
              "SIZE,COLOUR,-,|S,RED,,0|M,RED,,0|L,BLUE,,0");
    EXPECT_EQ(zeroMatrixQuantities(QStringLiteral("SIZE,COLOUR,-,|")), "");
    EXPECT_EQ(zeroMatrixQuantities(QString()), "");
}

TEST(PurchaseOrderRules, AReceivedMatrixAddsToTheItemsOwnVariants)
{
    int asked = 0;
    const auto no = [&](const QStringList &) {
        ++asked;
        return false;
    };
    // Matched regardless of case; the item keeps its spelling; a variant
    // the line lacks stays after the merged ones.
    EXPECT_EQ(mergeMatrix(QStringLiteral("SIZE,COLOUR,FABRIC,|red,l,cotton,2"),
                          QStringLiteral("SIZE,COLOUR,FABRIC,|BLUE,S,WOOL,1|RED,L,COTTON,5|"), no),
              "SIZE,COLOUR,FABRIC,|RED,L,COTTON,7.00|BLUE,S,WOOL,1");
    EXPECT_EQ(asked, 0);
    // A variant the item lacks is added only when the user agrees.
    const QString line = QStringLiteral("SIZE,COLOUR,-,|S,RED,,4|XL,RED,,1");
    const QString itemMemo = QStringLiteral("SIZE,COLOUR,-,|S,RED,,1");
    EXPECT_EQ(mergeMatrix(line, itemMemo, no), "SIZE,COLOUR,-,|S,RED,,5.00");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(mergeMatrix(line, itemMemo, [](const QStringList &) { return true; }),
              "SIZE,COLOUR,-,|S,RED,,5.00|XL,RED,,1");
}

TEST(PurchaseOrderRules, MatrixRowsSaveWithTwoDecimalsAndTheirSum)
{
    double total = 0;
    EXPECT_EQ(
        writeMatrixRows({"SIZE", "COLOUR", ""},
                        {{"S", "RED", "", "2"}, {"M", "RED", "", "1.5"}, {"L", "RED", "", "abc"}},
                        &total),
        "SIZE,COLOUR,-,|S,RED,,2.00|M,RED,,1.50|L,RED,,0.00");
    EXPECT_EQ(total, 3.5);
    const OrderMatrixRows rows = readMatrixRows(QStringLiteral("SIZE,COLOUR,-,|S,RED,,2|M,RED"));
    EXPECT_EQ(rows.headings, QStringList({"SIZE", "COLOUR", "-"}));
    ASSERT_EQ(rows.variants.size(), 2);
    EXPECT_EQ(rows.variants[1], QStringList({"M", "RED", "", ""}));
}

TEST(PurchaseOrderRules, StampDatesShowMonthAndDay)
{
    EXPECT_EQ(stampDateText(QDate(2024, 3, 5)), "Mar 5");
    EXPECT_EQ(roundWhole(2.5), 3);
    EXPECT_EQ(roundWhole(-2.5), -3);
}
