// The advance of a recurring charge's billing fields at each saved sale.
#include <gtest/gtest.h>

#include "tables/recurring.h"

namespace
{

// A billing step of `every` times `unit` from `next`; the unit is the stored word, not an enum.
struct AdvanceCase {
    const char *name;
    double every;
    const char *unit;
    QDate next;
    QDate expected;
};

TEST(RecurringBilling, TheNextDateMovesOnFromItsOwnValue)
{
    // Months keep the day where they can: 14 months from 15 November 2024 is 15 January 2026, but
    // 31 January 2025 falls back to 28 February. An unknown unit leaves the date alone, though the
    // bill is still counted and dated.
    const AdvanceCase cases[] = {
        {"days", 10, "Days", QDate(2024, 3, 1), QDate(2024, 3, 11)},
        {"weeks", 2, "Weeks", QDate(2024, 3, 1), QDate(2024, 3, 15)},
        {"months into the next year", 3, "Months", QDate(2024, 11, 15), QDate(2025, 2, 15)},
        {"more than a year of months", 14, "Months", QDate(2024, 11, 15), QDate(2026, 1, 15)},
        {"a day the month lacks", 1, "Months", QDate(2025, 1, 31), QDate(2025, 2, 28)},
        {"unknown unit", 1, "Years", QDate(2024, 3, 1), QDate(2024, 3, 1)},
    };
    for (const AdvanceCase &c : cases) {
        RecurringBilling billing;
        billing.nowActive = true;
        billing.billEvery = c.every;
        billing.dmy = QString::fromLatin1(c.unit);
        billing.nextBill = c.next;
        billing.billsSent = 4;
        // The sale date lies years away from every case, so a next date reckoned from it instead
        // of from nextBill would stand out.
        advanceBilling(billing, QDate(2030, 6, 6));
        EXPECT_EQ(billing.nextBill, c.expected) << c.name;
        EXPECT_EQ(billing.billsSent, 5) << c.name;
        EXPECT_EQ(billing.lastBilled, QDate(2030, 6, 6)) << c.name;
        EXPECT_TRUE(billing.nowActive) << c.name;
    }
}

TEST(RecurringBilling, TheLastBillEndsTheCharge)
{
    RecurringBilling billing;
    billing.nowActive = true;
    billing.billQty = 12;
    // The twelfth bill of twelve: the count still goes up, but the charge is switched off and the
    // next date is cleared instead of moving to 1 June.
    billing.billsSent = 11;
    billing.billEvery = 1;
    billing.dmy = "Months";
    billing.nextBill = QDate(2024, 5, 1);
    advanceBilling(billing, QDate(2024, 5, 2));
    EXPECT_FALSE(billing.nowActive);
    EXPECT_FALSE(billing.nextBill.isValid());
    EXPECT_EQ(billing.billsSent, 12);
}

} // namespace
