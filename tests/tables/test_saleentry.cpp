// Putting one line on a sale beyond its price: the stock shortfall and its
// questions, the back-order rows column by column, the gift-card amount of
// the card path, and the credits pad's bottle return and cash back.
#include <gtest/gtest.h>

#include "tables/saleentry.h"

namespace
{

// gtest prints a std::string as readable text, so a mismatch in one of the long questions shows
// both sides in full.
std::string s(const QString &text)
{
    return text.toStdString();
}

// An amount row from its column texts: code (17), description (30), size
// (6), quantity, price, line code and total right-aligned in theirs.
QString row(const char *code, const char *description, const char *size, const char *qty,
            const char *price, const char *lineCode, const char *total)
{
    // The fields add up to 17+30+1+6+1+8+1+8+2+1+9 = 84 columns. The justify calls pad but do not
    // cut, so a text longer than its field would push the later columns to the right.
    return QString(code).leftJustified(17) + QString(description).leftJustified(30) + ' ' +
           QString(size).leftJustified(6) + ' ' + QString(qty).rightJustified(8) + ' ' +
           QString(price).rightJustified(8) + lineCode + ' ' + QString(total).rightJustified(9);
}

TEST(StockShortfall, OnlyAPurchaseOfAStockItemBeyondItsStock)
{
    // A text is what is missing, nullopt means nothing is short. 5 with 2 on hand gives "3" and
    // 2.5 with 1 on hand gives "1.50", so a whole difference drops its decimals. With 0 or -1 on
    // hand the entry comes back as typed: "2.00" keeps its decimals, and 5 is not raised to 6.
    struct Case {
        const char *name;
        const char *mode;
        const char *quantity;
        double onHand;
        const char *type;
        std::optional<QString> shortfall;
    } cases[] = {
        {"the difference", "PURCHASE", "5", 2, "STANDARD", "3"},
        {"nothing on hand: the quantity as entered", "PURCHASE", "5", -1, "STANDARD", "5"},
        {"none on hand", "PURCHASE", "2.00", 0, "", "2.00"},
        {"a part of a unit", "PURCHASE", "2.5", 1, "KIT", "1.50"},
        {"enough on hand", "PURCHASE", "2", 2, "STANDARD", std::nullopt},
        {"nothing sold", "PURCHASE", "", -1, "STANDARD", std::nullopt},
        {"a return", "RETURN", "5", 0, "STANDARD", std::nullopt},
        {"a random-weight line", "PURCHASE,1.43", "5", 0, "STANDARD", std::nullopt},
        {"service", "PURCHASE", "5", 0, "SERVICE", std::nullopt},
        {"rental", "PURCHASE", "5", 0, " RENTAL ", std::nullopt},
        {"admission", "PURCHASE", "5", 0, "ADMISSION", std::nullopt},
        {"shipping", "PURCHASE", "5", 0, "SHIPPING", std::nullopt},
        {"non stock", "PURCHASE", "5", 0, "NON STOCK", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The empty type counts as stocked, and the blanks around RENTAL do not keep it from being
        // recognised as a type without stock.
        EXPECT_EQ(stockShortfall(c.mode, c.quantity, c.onHand, c.type), c.shortfall);
    }
    EXPECT_TRUE(typeWithin("MATRIX", "MATRIX"));
    // As a plain substring the empty text would be found in MATRIX, so an empty type needs its own
    // refusal.
    EXPECT_FALSE(typeWithin("", "MATRIX"));
    EXPECT_FALSE(typeWithin("STANDARD", "MATRIX"));
}

TEST(StockShortfall, TheQuestionsOfItsRemedies)
{
    // Trailing blanks of the stock codes are dropped before they go into the sentences; the short
    // quantity is inserted as the text it came in.
    EXPECT_EQ(s(caseBreakQuestion("SODA CAN   ", "3")),
              "Item SODA CAN\r\rYou are short 3. Would you like to break a case for this sale?");
    EXPECT_EQ(s(caseNotFoundText("SODA CAN ")),
              "SODA CAN should be available in a case which can be broken for this sale but the "
              "stock code for the case stock code was not found.");
    EXPECT_EQ(s(substituteQuestion("SODA CAN ", "COLA CAN ", "3")),
              "Item SODA CAN\rSubstitute COLA CAN\r\rYou are short 3. Would you like to fill this "
              "order with the substitute item (Y/N)?");
    EXPECT_TRUE(caseCanBeBroken(12, 1));
    EXPECT_FALSE(caseCanBeBroken(1, 5)) << "a case of one is no case";
    EXPECT_FALSE(caseCanBeBroken(12, 0));
    // The client box reads CASH SALE when no client is chosen, so that text does not count as one;
    // a name followed by CR LF does.
    EXPECT_FALSE(backOrderHasClient("CASH SALE"));
    EXPECT_TRUE(backOrderHasClient("JANE SMITH\r\n"));
}

TEST(BackOrderRows, HeadingRowAndDiscountNote)
{
    // The 17 blanks fill the code columns, so the heading starts where descriptions do.
    const QString heading = QString(17, ' ') + "THE FOLLOWING ITEM IS ON ORDER:";
    // The second letter of the line code follows the taxes only when something is prepaid: B for
    // both, 1 or 2 for one. BO stands for unpaid and for prepaid without tax, so there only the
    // total tells them apart: 0.00 against 3 x 2.00 = 6.00.
    struct Case {
        const char *name;
        double prepaid;
        bool tax1, tax2, discounted;
        QStringList rows;
    } cases[] = {
        {"nothing prepaid",
         0,
         true,
         true,
         false,
         {heading, row("1001", "SODA CAN", "12OZ", "3.00", "2.00", "BO", "0.00")}},
        {"prepaid, both taxes",
         2.00,
         true,
         true,
         false,
         {heading, row("1001", "SODA CAN", "12OZ", "3.00", "2.00", "BB", "6.00")}},
        {"prepaid, tax 1",
         2.00,
         true,
         false,
         false,
         {heading, row("1001", "SODA CAN", "12OZ", "3.00", "2.00", "B1", "6.00")}},
        {"prepaid, tax 2",
         2.00,
         false,
         true,
         false,
         {heading, row("1001", "SODA CAN", "12OZ", "3.00", "2.00", "B2", "6.00")}},
        {"prepaid, untaxed",
         2.00,
         false,
         false,
         false,
         {heading, row("1001", "SODA CAN", "12OZ", "3.00", "2.00", "BO", "6.00")}},
        // The dialog's prepaid price is the undiscounted one: the discounted
        // price is charged, and the note says what was taken off.
        {"prepaid with a line discount",
         2.50,
         true,
         false,
         true,
         {heading, row("1001", "SODA CAN", "12OZ", "3.00", "2.00", "B1", "6.00"),
          QString(17, ' ') + "REG. 2.50 / DISCOUNT 1.50"}},
        {"paid later with a line discount",
         0,
         true,
         false,
         true,
         {heading, row("1001", "SODA CAN", "12OZ", "3.00", "2.00", "BO", "0.00"),
          QString(17, ' ') + "REG. 2.50 / DISCOUNT 1.50"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BackOrder order;
        order.stockCode = "1001";
        order.description = "SODA CAN";
        order.size = "12OZ";
        order.quantity = 3;
        order.unitPrice = 2.00;
        order.prepaidPrice = c.prepaid;
        order.tax1 = c.tax1;
        order.tax2 = c.tax2;
        order.discounted = c.discounted;
        // Set for each case, yet the note appears only with the discounted flag. Its discount is
        // for the whole line: 3 x (2.50 - 2.00) = 1.50.
        order.regularPrice = 2.50;
        EXPECT_EQ(backOrderRows(order), c.rows);
    }
}

TEST(GiftCardAmount, BetweenACentAndTheMaximum)
{
    // nullopt accepts the amount; an empty text is still a refusal, so callers must test for a
    // value and not for an empty string. The maximum itself may be loaded.
    EXPECT_EQ(giftCardAmountRefusal(25, 500), std::nullopt);
    EXPECT_EQ(giftCardAmountRefusal(0.01, 500), std::nullopt);
    EXPECT_EQ(giftCardAmountRefusal(500, 500), std::nullopt);
    EXPECT_EQ(giftCardAmountRefusal(0, 500), QString()) << "refused without a word";
    EXPECT_EQ(giftCardAmountRefusal(550, 500),
              QString("THE MAXIMUM AMOUNT YOU CAN LOAD ON A GIFT CARD IS 500.00"));
}

TEST(CreditsPad, BottleReturnRowAndCashBack)
{
    const auto bottle = bottleReturnRow(2.5);
    // The optional is dereferenced from here on, so an empty one has to end the test.
    ASSERT_TRUE(bottle);
    ASSERT_EQ(bottle->size(), 84);
    EXPECT_EQ(s(bottle->left(17)), std::string(17, ' '));
    EXPECT_EQ(s(bottle->mid(17, 20)), "BOTTLE RETURN CREDIT");
    EXPECT_EQ(s(bottle->mid(37, 22)), std::string(22, ' '));
    // Offsets count from 0: 59 to 62 are the last four of the quantity columns 56-63.
    EXPECT_EQ(s(bottle->mid(59, 4)), "1.00");
    // Nine characters from offset 63 take in the blank column 64 before the price, just as ten
    // from 74 take in column 75 before the total.
    EXPECT_EQ(s(bottle->mid(63, 9)), "     2.50");
    EXPECT_EQ(s(bottle->mid(72, 2)), "CR");
    EXPECT_EQ(s(bottle->mid(74, 10)), "     -2.50");
    EXPECT_EQ(bottleReturnRow(2.345)->mid(63, 9), "     2.35") << "rounded half away from zero";
    EXPECT_EQ(bottleReturnRow(99999.99)->mid(74, 10), " -99999.99");
    // 0.009 would round up to 0.01, so the one-cent minimum is applied to the amount before
    // rounding.
    EXPECT_FALSE(bottleReturnRow(0.009));
    EXPECT_FALSE(bottleReturnRow(0));
    EXPECT_FALSE(bottleReturnRow(100000)) << "too wide for its columns";

    EXPECT_FALSE(cashBackAccepted(0.50));
    EXPECT_FALSE(cashBackAccepted(0));
    EXPECT_TRUE(cashBackAccepted(1));
}

} // namespace
