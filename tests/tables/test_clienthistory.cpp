// What a saved sale writes for its client and station as text: the
// purchase-history entry, the reward points and the currency takings.
#include <gtest/gtest.h>

#include "tables/clienthistory.h"

namespace
{

// Feeds plain values to the functions that prepare a sale's client history, reward points and
// currency takings, and compares the text or number that comes back. No table or file is involved.
// Each function returns its result and leaves its input as it was.
TEST(PurchaseHistory, EntryTextAndTheEmptyLineBetweenEntries)
{
    HistoryEntryInput input;
    input.longDate = "December 5, 2026";
    input.saleNumber = 1001;
    input.staff = " MARY ";
    input.tender = "Cash       ";
    input.discountShown = true;
    input.discountPercent = 10;
    input.rows = "ROW ONE\r\nROW TWO";
    const QString entry = historyEntry(input);
    EXPECT_EQ(entry, "DECEMBER 5, 2026 SALE# 1001 By MARY \r\n"
                     "Cash   10.00% Discount On Subtotal\r\n"
                     "ROW ONE\r\nROW TWO");
    // The full page form writes INV# for SALE#, and an empty staff name drops the "By" part
    // altogether. The first entry is a separate string and stays usable below.
    input.fullPage = true;
    input.staff.clear();
    input.discountShown = false;
    EXPECT_EQ(historyEntry(input), "DECEMBER 5, 2026 INV# 1001\r\nCash   \r\nROW ONE\r\nROW TWO");

    EXPECT_EQ(appendHistory(QString(), entry), entry);
    EXPECT_EQ(appendHistory("OLD", "NEW"), "OLD\r\n\r\nNEW");
    // The limit itself is still allowed: 50000 characters pass and 50001 do not.
    EXPECT_FALSE(historyTooLong(QString(50000, 'x')));
    EXPECT_TRUE(historyTooLong(QString(50001, 'x')));
}

TEST(RewardPoints, RewardUsedSaleAddedAndKeptInRange)
{
    // The used reward comes off and the sale goes on: 250 - 200 + 100 = 150.
    EXPECT_DOUBLE_EQ(rewardPointsAfter(250, true, 200, 100, 0, 1), 150);
    // 10 - 200 + 5 is below zero and gives 0. Limiting before the sale is added would give 5.
    EXPECT_DOUBLE_EQ(rewardPointsAfter(10, true, 200, 5, 0, 1), 0);
    // Without a reward used, the 200 is ignored: 10 + (50 - 10) * 0.5 = 30.
    EXPECT_DOUBLE_EQ(rewardPointsAfter(10, false, 200, 50, 10, 0.5), 30);
    // The sum of 100000009 is cut to the highest value allowed, 99999999.99.
    EXPECT_DOUBLE_EQ(rewardPointsAfter(99999999, false, 0, 10, 0, 1), 99999999.99);
}

TEST(CurrencyTakings, TheMatchingRowCollectsTheTenderLessItsChange)
{
    const QList<QStringList> rows = {{"US Dollar", "0.75", "100.00"}, {" EURO ", "0.6", "0"}};
    // The name matches without regard to case or outer blanks, and the row becomes 100 + 50 - 7.5
    // = 142.50.
    const QList<QStringList> after = currencyRowsAfter(rows, "us dollar ", 50, 7.5);
    EXPECT_EQ(after.at(0).at(2), "142.50");
    EXPECT_EQ(after.at(1).at(2), "0") << "other rows stay as they are";
    // A currency that is not listed adds no row and changes none.
    EXPECT_EQ(currencyRowsAfter(rows, "YEN", 50, 0), rows);
    // The name is written as held, blanks and all.
    EXPECT_EQ(currencyFileText(after), "US Dollar,0.75,142.50\r\n EURO ,0.6,0\r\n");
}

} // namespace
