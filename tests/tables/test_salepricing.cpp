// Pricing one line: the dated sale price, price levels and quantity breaks,
// the line discount and line code, the guards, returns and the
// buy-n-get-m offer; and the pricing fields read from an inventory record.
#include <gtest/gtest.h>

#include "support/sale_taxes.h"
#include "support/temp_files.h"
#include "tables/inventoryserver.h"
#include "tables/mkdbf.h"
#include "tables/salepricing.h"

namespace
{

std::string s(const QString &text)
{
    return text.toStdString();
}

// Level prices left out stay 0, which stands for no price at that level. Both taxes are on, so a
// test that wants an untaxed item must switch them off itself.
SaleItem item(double level1, double level2 = 0, double level3 = 0, double level4 = 0)
{
    SaleItem i;
    i.stockCode = QStringLiteral("HOSE50");
    i.description = QStringLiteral("GARDEN HOSE 50FT");
    i.unitPrices = {level1, level2, level3, level4};
    i.tax1 = true;
    i.tax2 = true;
    return i;
}

TEST(SalePrice, DatedPromotion)
{
    const QDate day(2024, 5, 15);
    struct Case {
        const char *name;
        // A positive value is a percentage off the level 1 price, not an amount: 10 turns 19.99
        // into 17.991, rounded to 17.99. The value -1 marks the item as not discountable, and 0
        // means no promotion.
        double salePrice;
        QDate start, end;
        double price;
        bool discountable;
        // Three answers are kept apart: true inside the dates, both ends included; false for a
        // promotion that is not running that day; and no value where there is no promotion to
        // judge, which includes one lacking an end date.
        std::optional<bool> onSale;
    } cases[] = {
        {"within the dates", 10, day.addDays(-1), day.addDays(1), 17.99, true, true},
        {"starts and ends that day", 10, day, day, 17.99, true, true},
        {"before the start", 10, day.addDays(1), day.addDays(5), 0, true, false},
        {"after the end", 10, day.addDays(-5), day.addDays(-1), 0, true, false},
        {"no end date", 10, day.addDays(-5), QDate(), 0, true, std::nullopt},
        {"no promotion", 0, day, day, 0, true, std::nullopt},
        {"not discountable", -1, day, day, 0, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second level price of 15 is there to show that the promotion ignores it and works
        // from level 1.
        SaleItem i = item(19.99, 15);
        i.salePrice = c.salePrice;
        i.saleStart = c.start;
        i.saleEnd = c.end;
        const SalePriceCheck check = CHECKSALE(i, day);
        EXPECT_DOUBLE_EQ(check.price, c.price);
        EXPECT_EQ(check.discountable, c.discountable);
        EXPECT_EQ(check.onSale, c.onSale);
        // A checked price of 0 means "no sale price", so the quick add falls back to the regular
        // price passed in.
        EXPECT_DOUBLE_EQ(quickAddPrice(check, 19.99), c.price != 0 ? c.price : 19.99);
    }
}

TEST(SalePrice, LevelsTaxesAndClients)
{
    // Four different prices let the price alone reveal which level was picked.
    const SaleItem hose = item(20, 18, 16, 14);
    const SaleTaxes both = taxes();
    struct Case {
        const char *name;
        QString mode;
        // The values are, in order: whether a client is present, the client's level, and the
        // exemptions from tax 1 and tax 2. When the first is false the rest is ignored, so level 3
        // with both exemptions still gives level 1 and both taxes.
        ClientPricing client;
        int level;
        double price;
        // The repair flag is raised when a client's level lies outside 1 to 4. The line is then
        // priced at level 1, and the flag tells the caller that the client's own level needs
        // correcting.
        bool tax1, tax2, repair;
    } cases[] = {
        {"no client", "PURCHASE", {}, 1, 20, true, true, false},
        {"client at level 3", "PURCHASE", {true, 3, false, false}, 3, 16, true, true, false},
        {"client level 0 is repaired to 1",
         "PURCHASE",
         {true, 0, false, false},
         1,
         20,
         true,
         true,
         true},
        {"client level 5 is repaired to 1",
         "RETURN",
         {true, 5, false, false},
         1,
         20,
         true,
         true,
         true},
        {"exempt from tax 2", "PURCHASE", {true, 4, false, true}, 4, 14, true, false, false},
        {"client box too short is no client",
         "PURCHASE",
         {false, 3, true, true},
         1,
         20,
         true,
         true,
         false},
        {"a credit keeps the caller's taxes", "CREDIT", {}, 1, 20, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LevelPricing p = levelPricing(hose, c.mode, both, c.client);
        EXPECT_EQ(p.priceLevel, c.level);
        EXPECT_DOUBLE_EQ(p.regularPrice, c.price);
        EXPECT_EQ(p.lineTax1, c.tax1);
        EXPECT_EQ(p.lineTax2, c.tax2);
        EXPECT_EQ(p.repairClientLevel, c.repair);
    }

    // The sale's switches and the item's flags both count; a gift card
    // bears no tax.
    SaleTaxes noTax2 = both;
    noTax2.tax2On = false;
    SaleItem onlyTax1 = hose;
    onlyTax1.tax2 = false;
    EXPECT_FALSE(levelPricing(hose, "PURCHASE", noTax2, {}).lineTax2);
    EXPECT_FALSE(levelPricing(onlyTax1, "PURCHASE", both, {}).lineTax2);
    SaleItem card = hose;
    // The type carries trailing blanks, as a fixed-width field would deliver it, and must still be
    // recognised as a gift card.
    card.itemType = QStringLiteral("GIFT CARD   ");
    const LevelPricing gift = levelPricing(card, "PURCHASE", both, {});
    EXPECT_FALSE(gift.lineTax1);
    EXPECT_FALSE(gift.lineTax2);
}

TEST(SalePrice, QuantityBreaks)
{
    SaleItem bolts = item(1.00, 0.90, 0.80, 0.70);
    // Each break belongs to the price one level up: 10 or more takes the level 2 price, 50 or more
    // level 3, 100 or more level 4. Level 1 has no break of its own, hence three breaks for four
    // prices.
    bolts.priceBreaks = {10, 50, 100};
    struct Case {
        double quantity;
        std::optional<double> price;
        // Compared only when a break is reached; the 1 in the rows without a price is a filler.
        int level;
    } cases[] = {{0, std::nullopt, 1},  {9.99, std::nullopt, 1}, {10, 0.90, 2},
                 {49, 0.90, 2},         {50, 0.80, 3},           {500, 0.70, 4},
                 {-20, std::nullopt, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        const auto reached = GETPRICEBREAKS(bolts, c.quantity);
        // This must stop the test on a mismatch, because the expected price is dereferenced below
        // whenever a break was reached.
        ASSERT_EQ(reached.has_value(), c.price.has_value());
        if (reached) {
            EXPECT_DOUBLE_EQ(reached->price, *c.price);
            EXPECT_EQ(reached->priceLevel, c.level);
        }
    }
    // A break without a price, or a price without a break, selects nothing.
    bolts.unitPrices[3] = 0;
    // Level 4 has now lost its price and level 3 its break, so a quantity of 500 falls back to the
    // break at 10, which is level 2.
    bolts.priceBreaks[1] = 0;
    EXPECT_EQ(GETPRICEBREAKS(bolts, 500)->priceLevel, 2);
}

TEST(SalePrice, LineDiscountAndCode)
{
    struct Case {
        // The percentage in force is held between 0 and 100: 150 acts as 100 and gives a free
        // line, -5 acts as 0. Only the price is rounded to cents; 33.333 percent off 0.99 leaves
        // 0.660003, stored as 0.66, while the percentage keeps its decimals.
        double price, percent, unitPrice, percentInForce;
    } cases[] = {{19.99, 10, 17.99, 10}, {10, 100, 0, 100}, {10, 150, 0, 100},
                 {10, 0, 10, 0},         {10, -5, 10, 0},   {0.99, 33.333, 0.66, 33.333}};
    for (const Case &c : cases) {
        const LineDiscount d = applyLineDiscount(c.price, c.percent);
        EXPECT_DOUBLE_EQ(d.unitPrice, c.unitPrice) << c.price << " " << c.percent;
        EXPECT_DOUBLE_EQ(d.percent, c.percentInForce);
    }
    EXPECT_DOUBLE_EQ(lineTotal(0.69, 1.5), 1.04); // 1.035 rounds away from zero
    EXPECT_DOUBLE_EQ(lineTotal(3.33, 3), 9.99);

    // The second character follows the first two arguments: 1 for the first alone, 2 for the
    // second alone, B for both and a blank for neither. The code is thus two characters long even
    // when the second is blank.
    EXPECT_EQ(s(pricedLineCode(true, false, 0, false, false).text()), "X1");
    EXPECT_EQ(s(pricedLineCode(true, true, 10, false, false).text()), "XB");
    EXPECT_EQ(s(pricedLineCode(false, false, 0, true, true).text()), "A ");
    EXPECT_EQ(s(pricedLineCode(false, true, 5, true, false).text()), "D2");
}

TEST(SalePrice, Guards)
{
    SaleItem cheap = item(5);
    // The two costs differ so that the message shows which is which, and the price of 5 lies below
    // both.
    cheap.lastCost = 6.5;
    cheap.avgCost = 6.25;
    const std::string question =
        "You are about to sell this item below cost. Are you sure you want to proceed?";
    EXPECT_EQ(s(*belowCostQuestion(cheap, "PURCHASE", 5, false, 1)), question);
    // The last argument decides how much is revealed: with 1 the clerk sees the bare question,
    // with 3 the price and both costs come first.
    EXPECT_EQ(s(*belowCostQuestion(cheap, "PURCHASE", 5, false, 3)),
              "Price: 5.00\rLast Cost: 6.50\rAverage Cost: 6.25\r\r" + question);
    // A price of 6.50 equals the last cost and raises no question, so the comparison is strict.
    EXPECT_FALSE(belowCostQuestion(cheap, "PURCHASE", 6.5, false, 3)); // at cost
    EXPECT_FALSE(belowCostQuestion(cheap, "RETURN", 5, false, 3));
    EXPECT_FALSE(belowCostQuestion(cheap, "PURCHASE", 5, true, 3)); // filling a back order
    cheap.itemType = QStringLiteral("service");
    EXPECT_FALSE(belowCostQuestion(cheap, "PURCHASE", 5, false, 3));

    EXPECT_FALSE(exceedsTenMillion(9999999.99));
    // The limit itself is already too much, and the sign does not matter, so large returns are
    // caught as well.
    EXPECT_TRUE(exceedsTenMillion(10000000));
    EXPECT_TRUE(exceedsTenMillion(-10000000));

    // A maximum of 0 counts as not set and gives 500; another amount is used as it is.
    EXPECT_DOUBLE_EQ(giftCardMaximum(0), 500);
    EXPECT_DOUBLE_EQ(giftCardMaximum(250), 250);
    EXPECT_EQ(s(giftCardMaximumText(500)),
              "SORRY - THE MAXIMUM VALUE FOR A GIFT CARD HAS BEEN SET AT 500.00");
}

TEST(SalePrice, ReturnRefunds)
{
    struct Case {
        const char *name;
        bool tax1, tax2, compound, included;
        // Refunds are negative. On 20.00, tax 1 at 5 percent is 1.00 and tax 2 at 8 percent is
        // 1.60. Compounded, tax 2 is taken on 21.00 and becomes 1.68. With tax-inclusive prices
        // both are 0, since the price already holds the tax.
        double refund1, refund2;
    } cases[] = {
        {"both taxes", true, true, false, false, -1.00, -1.60},
        {"compound tax 2", true, true, true, false, -1.00, -1.68},
        // Tax 2 alone is not compounded on a tax 1 the line never bore.
        {"tax 2 only, compounding on", false, true, true, false, 0, -1.60},
        {"untaxed", false, false, false, false, 0, 0},
        {"tax-inclusive prices", true, true, false, true, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SaleTaxes t = taxes(5, 8, c.compound);
        t.taxIncludedPrices = c.included;
        const ReturnRefund r = returnRefund(20, c.tax1, c.tax2, t);
        EXPECT_DOUBLE_EQ(r.tax1, c.refund1);
        EXPECT_DOUBLE_EQ(r.tax2, c.refund2);
    }
}

TEST(SalePrice, BuyAndGetOffer)
{
    SaleItem soda = item(1.25);
    soda.description = QStringLiteral("COLA 2L                       ");
    soda.twoForOne = true;
    soda.bonusBuy = 2;
    soda.bonusGet = 1;
    // Buying 2 and getting 1 needs 3 pieces, so a stock of 3 is just enough and 2 is the first
    // quantity that fails.
    soda.onHand = 3;
    auto offer = bonusOffer(soda);
    ASSERT_TRUE(offer);
    EXPECT_TRUE(offer->enoughStock);
    EXPECT_EQ(s(offer->title), "BONUS ITEM");
    EXPECT_EQ(s(offer->text), "Item COLA 2L is on sale at 3 for the price of 2.\r\r Would you "
                              "like to buy this offer? (Y/N)?");
    soda.onHand = 2;
    offer = bonusOffer(soda);
    EXPECT_FALSE(offer->enoughStock);
    EXPECT_EQ(s(offer->title), "LOW STOCK");
    EXPECT_EQ(s(offer->text), "You do not have enough stock for the 3 for 2 sale.");

    // Each full group of 2 bought earns 1 free, so 4 bought give 2 free. The free line takes over
    // the code passed in, and the low stock of 2 does not prevent it.
    const auto free = bonusLine(soda, 4, "T1");
    ASSERT_TRUE(free);
    EXPECT_DOUBLE_EQ(free->quantity, 2);
    EXPECT_DOUBLE_EQ(free->unitPrice, 0);
    EXPECT_DOUBLE_EQ(free->total, 0);
    EXPECT_EQ(free->code, LineCode("T1"));
    // With nothing to buy there is no group to count, so no free line results even though the
    // offer is still switched on.
    soda.bonusBuy = 0;
    EXPECT_FALSE(bonusLine(soda, 4, "T1"));
    soda.twoForOne = false;
    EXPECT_FALSE(bonusOffer(soda));
}

TEST(SalePrice, ItemFieldsFromTheInventory)
{
    testsupport::TempFolder tmp{"tolvane_saleitem"};
    const QString file = QString::fromStdString(tmp.file("SMINV.DBF"));
    MKDBF(QStringLiteral("INV"), file);
    {
        // The inner block ends the table's life before the temporary folder goes out of scope.
        INVENTORYSERVER inventory(file, false);
        ASSERT_TRUE(inventory.Used());
        ASSERT_TRUE(inventory.Append());
        inventory.PLU(QStringLiteral("HOSE50"));
        inventory.PROD(QStringLiteral("GARDEN HOSE"));
        inventory.UNITPRICE1(20);
        inventory.UNITPRICE3(16);
        inventory.PRICEBRK2(12);
        inventory.SALEPRICE(-1);
        inventory.SALESTART(QDate(2024, 1, 1));
        inventory.TX2(true);
        inventory.LASTCOST(9.125);
        inventory.ITEMTYPE(QStringLiteral("KIT"));
        inventory.TWOFORONE(true);
        inventory.BONUSGET(1);
        inventory.ONHAND(7);
        inventory.Commit();

        const SaleItem read = saleItemOf(inventory);
        // The stock code keeps its padding to 16 characters, so code comparing it with typed text
        // has to allow for the blanks.
        EXPECT_EQ(s(read.stockCode), "HOSE50          ");
        EXPECT_EQ(s(read.description.trimmed()), "GARDEN HOSE");
        EXPECT_DOUBLE_EQ(read.unitPrices[0], 20);
        // The field names count from 1 and the arrays from 0: UNITPRICE3 lands in index 2 and
        // PRICEBRK2 in index 1.
        EXPECT_DOUBLE_EQ(read.unitPrices[2], 16);
        EXPECT_DOUBLE_EQ(read.priceBreaks[1], 12);
        EXPECT_DOUBLE_EQ(read.salePrice, -1);
        EXPECT_EQ(read.saleStart, QDate(2024, 1, 1));
        // Fields that were never written read back as empty: an invalid date here, and false for
        // tax 1 below.
        EXPECT_FALSE(read.saleEnd.isValid());
        EXPECT_FALSE(read.tax1);
        EXPECT_TRUE(read.tax2);
        EXPECT_DOUBLE_EQ(read.lastCost, 9.125);
        EXPECT_EQ(s(read.itemType.trimmed()), "KIT");
        EXPECT_TRUE(read.twoForOne);
        EXPECT_DOUBLE_EQ(read.bonusGet, 1);
        EXPECT_DOUBLE_EQ(read.onHand, 7);
    }
}

} // namespace
