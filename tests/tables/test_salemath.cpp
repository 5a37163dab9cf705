// Tables of sales: the rows of each sale as the register leaves them in its
// line list, column by column, and the totals the recomputation makes of
// them; then what a recomputation changes besides the totals (captions,
// copies, the margin heading) and the steps of the tax arithmetic on their
// own. How the register builds the rows is tested on the register.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/prices.h"
#include "common/text.h"
#include "support/sale_taxes.h"
#include "tables/saleline.h"
#include "tables/salemath.h"
#include "tables/salevalues.h"

namespace
{

std::string s(const QString &text)
{
    return text.toStdString();
}

// An amount row from its columns, numbers as they are written.
QString R(const char *code, const char *description, const char *size, const char *quantity,
          const char *price, const char *lineCode, const char *total)
{
    // The rows are put together from plain text and not by saleLineText, so the totals are checked
    // without relying on that writer. An empty code or size still takes its blanks, which keeps
    // the total in columns 76-84.
    return QString::fromLatin1(code).leftJustified(17) +
           QString::fromLatin1(description).leftJustified(30) + u' ' +
           QString::fromLatin1(size).leftJustified(6) + u' ' +
           QString::fromLatin1(quantity).rightJustified(8) + u' ' +
           QString::fromLatin1(price).rightJustified(8) + QString::fromLatin1(lineCode) + u' ' +
           QString::fromLatin1(total).rightJustified(9);
}
// A note: 17 blanks and its text.
QString N(const QString &text)
{
    return QString(17, u' ') + text;
}
// A tax-refund note with its amount.
QString Refund(const char *words, const char *amount)
{
    // The words fill columns 18-75 and the amount columns 76-84, so 17 + 58 + 9 = 84. The point
    // then falls in column 82, where the amount of a row is recognised.
    return N(QString::fromLatin1(words).leftJustified(58) +
             QString::fromLatin1(amount).rightJustified(9));
}

SaleTaxes taxIncluded(SaleTaxes t)
{
    // Changes its own copy, so it can be wrapped around taxes(5, 8) in a table without touching
    // another case.
    t.taxIncludedPrices = true;
    return t;
}

struct SaleCase {
    const char *name;
    SaleTaxes taxes;
    std::function<void(SubtotalInput &)> settings; // beyond the sale's taxes
    QStringList rows;
    // The number columns of the tables below follow this order, ending with the shown subtotal.
    double subtotal, cashDiscount, charge, tax1, tax2, total;
    // The subtotal plus the add-on charge, 50.00 + 5.00 = 55.00, or less the taxes held in
    // tax-inclusive prices, 113.00 - 13.00 = 100.00. The cash discount is not taken off it: a sale
    // of 12.00 with 0.70 discount still shows 12.00.
    double shownSubtotal; // what SUBTOTAL shows
};

void checkSale(const SaleCase &c)
{
    SCOPED_TRACE(c.name);
    SubtotalInput input;
    // The taxes go in before the settings run, because some settings add a charge to them and
    // would otherwise be overwritten.
    input.taxes = c.taxes;
    // Cases written with {} have an empty function, and calling that would throw
    // std::bad_function_call.
    if (c.settings)
        c.settings(input);
    const SaleTotals t = saleTotals(c.rows, input);
    EXPECT_TRUE(t.fieldsRewritten);
    // Every total is exactly its two-decimal value.
    EXPECT_EQ(t.saleSubtotal, c.subtotal);
    // Stays at the sum of the rows: neither the discount nor the charge is in it.
    EXPECT_EQ(t.preTaxTotal, c.subtotal);
    EXPECT_EQ(t.cashDiscount, c.cashDiscount);
    EXPECT_EQ(t.charge, c.charge);
    EXPECT_EQ(t.tax1, c.tax1);
    EXPECT_EQ(t.tax2, c.tax2);
    // Adding two cent amounts can miss the double nearest to their decimal sum, so the expected
    // side is rounded as well before the exact comparison.
    EXPECT_EQ(t.saleTaxTotal, ROUND(c.tax1 + c.tax2, 2));
    EXPECT_EQ(t.saleTotal, c.total);
    EXPECT_EQ(t.shownSubtotal, c.shownSubtotal);
    EXPECT_EQ(s(t.totalText), s(moneyText(c.total)));
    EXPECT_EQ(s(t.subtotalText), s(moneyText(c.shownSubtotal)));
}

void discountTen(SubtotalInput &in)
{
    // The percentage is read out of the caption text. Without mayDiscount the same caption gives
    // no discount, as one of the coupon cases shows.
    in.discountCaption = QStringLiteral("Discount 10%");
    in.mayDiscount = true;
}

const QString kHose2 = R("HOSE50", "GARDEN HOSE 50FT", "50FT", "2.00", "16.00", "TB", "32.00");

TEST(SaleTables, ItemRowsLevelsSalePricesAndOffers)
{
    // Rows of one tax are added up before the tax is taken. For the shirt and the hose, tax 1 is
    // worked out on 17.99 + 18.00, but tax 2 only on the hose: 18.00 x 8 % = 1.44. The price
    // printed on a discounted row is already the reduced one, so the REG. note below it changes
    // nothing.
    const SaleCase cases[] = {
        {"two hoses bear both taxes",
         taxes(5, 8),
         {},
         {kHose2},
         32.00,
         0,
         0,
         1.60,
         2.56,
         36.16,
         32.00},
        {"a line without tax 2",
         taxes(5, 8),
         {},
         {R("HOSE50", "GARDEN HOSE 50FT", "50FT", "1.00", "14.00", "T1", "14.00")},
         14.00,
         0,
         0,
         0.70,
         0,
         14.70,
         14.00},
        {"fifty bolts at their second break",
         taxes(5, 8),
         {},
         {R("BOLT6", "BOLT 6MM", "", "50.00", "0.80", "T1", "40.00")},
         40.00,
         0,
         0,
         2.00,
         0,
         42.00,
         40.00},
        {"a shirt on sale and a hose with a 10 % line discount",
         taxes(5, 8),
         {},
         {R("TSHIRT", "T-SHIRT", "", "1.00", "17.99", "T1", "17.99"),
          R("HOSE50", "GARDEN HOSE 50FT", "50FT", "1.00", "18.00", "DB", "18.00"),
          N("REG. 20.00 / DISCOUNT 2.00")},
         // tax 1: 35.99 x 5 % = 1.7995 -> 1.800 -> 1.80
         35.99,
         0,
         0,
         1.80,
         1.44,
         39.23,
         35.99},
        {"buy two colas, get one: the free row adds nothing",
         taxes(5, 8),
         {},
         {R("COLA2L", "COLA 2L", "", "2.00", "1.25", "T1", "2.50"),
          R("COLA2L", "COLA 2L", "", "1.00", "0.00", "T1", "0.00")},
         // tax 1: 0.125 -> 0.13, half away from zero
         2.50,
         0,
         0,
         0.13,
         0,
         2.63,
         2.50},
        {"matrix, serial and regular-price notes carry no amount",
         taxes(5, 8),
         {},
         {R("HOSE50", "GARDEN HOSE 50FT", "M3", "1.00", "19.00", "DB", "19.00"), N("RED LARGE"),
          N("S/N-X9"), N("REG. 20.00 / DISCOUNT 1.00")},
         19.00,
         0,
         0,
         0.95,
         1.52,
         21.47,
         19.00},
    };
    for (const SaleCase &c : cases)
        checkSale(c);
}

// With 100.00 the tax amounts equal the rates, so compounding shows at once as 8.40 in place of
// 8.00.
const QString kConsulting = R("", "CONSULTING", "", "1.00", "100.00", "TB", "100.00");

TEST(SaleTables, TaxesCompoundingAndTaxIncludedPrices)
{
    // 100.00 with 5 % and 8 % on top; dividing by 1.13 gives the net amount back.
    const QString consultingIncluded = R("", "CONSULTING", "", "1.00", "113.00", "TB", "113.00");
    // Compounding takes tax 2 on the amount plus tax 1: 105.00 x 8 % = 8.40. Under tax-inclusive
    // prices the total stays at the price of the rows and the taxes only lower the shown subtotal:
    // 113.00 - 5.00 - 8.40 = 99.60. The yacht row is written out by hand because its price and
    // total are one character wider than the columns that R() leaves them.
    const SaleCase cases[] = {
        {"both taxes, not compounded",
         taxes(5, 8),
         {},
         {kConsulting},
         100.00,
         0,
         0,
         5.00,
         8.00,
         113.00,
         100.00},
        {"tax 2 compounded on tax 1",
         taxes(5, 8, true),
         {},
         {kConsulting},
         100.00,
         0,
         0,
         5.00,
         8.40,
         113.40,
         100.00},
        {"tax-inclusive prices: the amount holds both taxes",
         taxIncluded(taxes(5, 8)),
         {},
         {consultingIncluded},
         113.00,
         0,
         0,
         5.00,
         8.00,
         113.00,
         100.00},
        {"tax-inclusive prices, compounded on the net",
         taxIncluded(taxes(5, 8, true)),
         {},
         {consultingIncluded},
         113.00,
         0,
         0,
         5.00,
         8.40,
         113.00,
         99.60},
        {"tax-inclusive price under one tax of 13 %",
         taxIncluded(taxes(13, 0)),
         {},
         {R("", "LUNCH", "", "1.00", "11.30", "T1", "11.30")},
         11.30,
         0,
         0,
         1.30,
         0,
         11.30,
         10.00},
        {"both taxes off for the sale: no tax whatever the codes say",
         [] {
             // The rates stay at 5 and 8 and the row keeps its TB code; the two switches alone
             // must bring both taxes to 0.
             SaleTaxes t = taxes(5, 8);
             t.tax1On = false;
             t.tax2On = false;
             return t;
         }(),
         {},
         {kConsulting},
         100.00,
         0,
         0,
         0,
         0,
         100.00,
         100.00},
        {"a tax total of a million or more rounds like any other",
         taxes(13, 0),
         {},
         // The price and the total each take the blank column before them.
         {QString("YACHT") + QString(12, ' ') + "YACHT" + QString(25, ' ') + " " + QString(6, ' ') +
          "    10.00" + "999999.99" + "T1" + "9999999.90"},
         // 1,299,999.987 -> 1,299,999.99
         9999999.90,
         0,
         0,
         1299999.99,
         0,
         11299999.89,
         9999999.90},
    };
    for (const SaleCase &c : cases)
        checkSale(c);
}

TEST(SaleTables, ReturnsRestockingTradeInsAndCredits)
{
    // Taxed by both, so a credit beside it shows whether it lowers the taxable amount.
    const QString hose = R("HOSE50", "GARDEN HOSE 50FT", "50FT", "1.00", "20.00", "TB", "20.00");
    // The codes TS and TR bear no tax themselves; the tax of a return comes from the refund rows
    // as printed. Two fans give -20.00 - 1.00 - 1.60 = -22.60, and with compounding the second
    // note already holds -1.68, 8 % of 21.00. NR and NS have no refund rows and reduce the taxable
    // sale instead: 20.00 - 5.00 leaves 15.00. Refund notes without an amount add no tax.
    const SaleCase cases[] = {
        {"two fans returned into stock: both taxes refunded",
         taxes(5, 8),
         {},
         {R("FAN12", "DESK FAN", "", "2.00", "10.00", "TS", "-20.00"),
          Refund("GST TAX1 REFUNDED", "-1.00"), Refund("PST TAX2 REFUNDED", "-1.60")},
         -20.00,
         0,
         0,
         -1.00,
         -1.60,
         -22.60,
         -20.00},
        {"the same with tax 2 compounded",
         taxes(5, 8, true),
         {},
         {R("FAN12", "DESK FAN", "", "2.00", "10.00", "TR", "-20.00"),
          Refund("GST TAX1 REFUNDED", "-1.00"), Refund("PST TAX2 REFUNDED", "-1.68")},
         -20.00,
         0,
         0,
         -1.00,
         -1.68,
         -22.68,
         -20.00},
        {"an untaxed return not put back lowers the taxable sale",
         taxes(5, 8),
         {},
         {hose, R("SEEDS", "SEED PACKET", "", "1.00", "5.00", "NR", "-5.00")},
         // taxable 20.00 - 5.00 = 15.00
         15.00,
         0,
         0,
         0.75,
         1.20,
         16.95,
         15.00},
        {"a taxed item taken in trade: untaxed code, no refund",
         taxes(5, 8),
         {},
         {hose, R("FAN12", "DESK FAN", "", "1.00", "10.00", "NS", "-10.00")},
         10.00,
         0,
         0,
         0.50,
         0.80,
         11.30,
         10.00},
        {"a return under tax-inclusive prices refunds nothing in its notes",
         taxIncluded(taxes(5, 8)),
         {},
         {R("FAN12", "DESK FAN", "", "1.00", "10.00", "TS", "-10.00"),
          N(QStringLiteral("GST TAX1 REFUNDED").leftJustified(58)),
          N(QStringLiteral("PST TAX2 REFUNDED").leftJustified(58))},
         -10.00,
         0,
         0,
         0,
         0,
         -10.00,
         -10.00},
        {"gift certificate, cash back, pay-out and pay-in",
         taxes(10, 0),
         {},
         {R("MISC", "REPAIR", "", "1.00", "30.00", "T1", "30.00"),
          R("", "GIFT CERTIFICATE", "", "1.00", "5.00", "CR", "-5.00"),
          R("", "CASH BACK", "", "1.00", "20.00", "CA", "20.00"),
          R("", "WINDOW CLEANER", "", "1.00", "12.50", "CP", "-12.50"),
          R("", "FLOAT", "", "1.00", "12.50", "CI", "12.50")},
         // a "CR" credit is not taken off the taxable amount
         45.00,
         0,
         0,
         3.00,
         0,
         48.00,
         45.00},
        {"a refund makes the tax total negative: rounded like a positive one",
         taxes(13, 0),
         {},
         {R("", "STAMP", "", "1.00", "0.95", "T1", "0.95"),
          R("FAN12", "DESK FAN", "", "1.00", "20.00", "TS", "-20.00"),
          Refund("GST TAX1 REFUNDED", "-2.60")},
         // 0.1235 - 2.60 = -2.4765 -> -2.477 -> -2.48
         -19.05,
         0,
         0,
         -2.48,
         0,
         -21.53,
         -19.05},
    };
    for (const SaleCase &c : cases)
        checkSale(c);
}

TEST(SaleTables, CouponsDiscountsChargeAndCashRounding)
{
    // The rows differ in how tax and discount treat them: the lamp bears tax 1, the bag none, and
    // the bread bears tax 1 but its X keeps it out of the subtotal discount.
    const QString lamp = R("", "LAMP", "", "1.00", "10.00", "T1", "10.00");
    const QString bag = R("", "BAG", "", "1.00", "10.00", "  ", "10.00");
    const QString bread = R("BREAD", "BREAD", "", "1.00", "5.00", "X1", "5.00");
    const QString coupon3 = R("", "STORE COUPON", "", "1.00", "3.00", "CU", "-3.00");
    const QString book = R("", "BOOK", "", "1.00", "9.99", "T1", "9.99");
    const QString catering = R("", "CATERING", "", "1.00", "50.00", "TB", "50.00");
    // The inner lambda copies the flag, as it is called long after charged() has returned.
    const auto charged = [](bool taxed) {
        return [taxed](SubtotalInput &in) {
            in.taxes.chargeRate = 10;
            in.taxes.chargeOn = true;
            in.taxes.chargeTaxed = taxed;
        };
    };
    // In binary 0.10 + 0.20 is not exactly 0.30, so adding these prices as doubles can leave a
    // remainder that the total must not keep.
    const QStringList candy = {R("", "CANDY", "", "1.00", "0.10", "  ", "0.10"),
                               R("", "GUM", "", "1.00", "0.20", "  ", "0.20"),
                               R("", "MAGAZINE", "", "1.00", "9.87", "  ", "9.87")};
    // A coupon is used up row by row from the top. After bag and lamp, the bag absorbs the 5.00
    // and the lamp is taxed in full, 1.00; with the lamp first only 5.00 of it is left to tax,
    // 0.50. The discount base is the subtotal without the kept-out rows, so bread and coupon give
    // 2.00 - 5.00 = -3.00 and no discount, while the tax still falls on 5.00 - 3.00.
    const SaleCase cases[] = {
        {"a coupon used up by the untaxed row before it",
         taxes(10, 0),
         {},
         {bag, lamp, R("", "STORE COUPON", "", "1.00", "5.00", "CU", "-5.00")},
         15.00,
         0,
         0,
         1.00,
         0,
         16.00,
         15.00},
        {"the same coupon taken off the taxed row first",
         taxes(10, 0),
         {},
         {lamp, bag, R("", "STORE COUPON", "", "1.00", "5.00", "CU", "-5.00")},
         15.00,
         0,
         0,
         0.50,
         0,
         15.50,
         15.00},
        {"a coupon larger than the sale leaves no tax",
         taxes(10, 0),
         {},
         {lamp, R("", "STORE COUPON", "", "1.00", "15.00", "CU", "-15.00")},
         -5.00,
         0,
         0,
         0,
         0,
         -5.00,
         -5.00},
        {"a 10 % subtotal discount: the bread is kept out of it and taxed in full",
         taxes(10, 0),
         discountTen,
         {lamp, bread, coupon3},
         // discount 10 % of 12.00 - 5.00; tax on (9.00 - 3.00) + 5.00
         12.00,
         0.70,
         0,
         1.10,
         0,
         12.40,
         12.00},
        {"a coupon beside a kept-out item leaves no discount base: no discount, never a charge",
         taxes(10, 0),
         discountTen,
         {bread, coupon3},
         2.00,
         0,
         0,
         0.20,
         0,
         2.20,
         2.00},
        {"the same when the user may not discount",
         taxes(10, 0),
         [](SubtotalInput &in) { in.discountCaption = QStringLiteral("Discount 10%"); },
         {lamp, bread, coupon3},
         12.00,
         0,
         0,
         1.20,
         0,
         13.20,
         12.00},
        {"discounted row: the tax is rounded to three places, then two",
         taxes(13, 0),
         discountTen,
         {book},
         // taxable 9.99 - 1.00 = 8.99: 1.1687 -> 1.169 -> 1.17
         9.99,
         1.00,
         0,
         1.17,
         0,
         10.16,
         9.99},
        {"undiscounted row: 1.2987 -> 1.299 -> 1.30",
         taxes(13, 0),
         {},
         {book},
         9.99,
         0,
         0,
         1.30,
         0,
         11.29,
         9.99},
        {"a 10 % add-on charge, not taxed",
         taxes(5, 8),
         charged(false),
         {catering},
         50.00,
         0,
         5.00,
         2.50,
         4.00,
         61.50,
         55.00},
        {"the charge taxed by both taxes, tax 2 compounded",
         taxes(5, 8, true),
         charged(true),
         // tax 1 2.50 + 0.25; tax 2 (52.50 + 5.25) x 8 %
         {catering},
         50.00,
         0,
         5.00,
         2.75,
         4.62,
         62.37,
         55.00},
        {"the charge bears only the tax that is on for the sale",
         [] {
             // Only tax 1 is left for the charge as well: (50.00 + 5.00) x 5 % = 2.75.
             SaleTaxes t = taxes(5, 8);
             t.tax2On = false;
             return t;
         }(),
         charged(true),
         {R("", "CATERING", "", "1.00", "50.00", "T1", "50.00")},
         50.00,
         0,
         5.00,
         2.75,
         0,
         57.75,
         55.00},
        {"tax 1 off for the sale: tax 2 on the charge is not compounded",
         [] {
             // The compounding setting stays on, but a tax 1 that is off must add nothing to the
             // base of tax 2.
             SaleTaxes t = taxes(5, 8, true);
             t.tax1On = false;
             return t;
         }(),
         charged(true),
         {R("", "CATERING", "", "1.00", "50.00", "T2", "50.00")},
         // tax 2 (50.00 + 5.00) x 8 %, no tax 1 to compound on
         50.00,
         0,
         5.00,
         0,
         4.40,
         59.40,
         55.00},
        {"no charge on a negative subtotal",
         taxes(5, 8),
         charged(false),
         {R("", "REFUND", "", "1.00", "50.00", "CR", "-50.00")},
         -50.00,
         0,
         0,
         0,
         0,
         -50.00,
         -50.00},
        {"cash rounding starts from an exact amount due",
         taxes(5, 8),
         {},
         candy,
         10.17,
         0,
         0,
         0,
         0,
         10.17,
         10.17},
    };
    for (const SaleCase &c : cases)
        checkSale(c);

    // The minimum coin then takes the amount due as it is.
    SubtotalInput input;
    input.taxes = taxes(5, 8);
    // Without a discount or tax this is the plain sum of the three prices, 10.17.
    const double due = saleTotals(candy, input).saleTotal;
    // The nearest multiple is taken, down or up: 10.17 is closer to 10.15 than to 10.20, while
    // with a coin of 0.10 it goes up to 10.20.
    EXPECT_EQ(ROUNDPRICE(0.05, due), 10.15);
    EXPECT_EQ(ROUNDPRICE(0.10, due), 10.20);
    EXPECT_EQ(ROUNDPRICE(0.01, due), 10.17);
}

// What a recomputation changes besides the totals.
TEST(SaleTotalsEffects, CaptionsCopiesMarginAndEmptySale)
{
    // An untaxed row of 100.00 makes the percentage and the discount amount the same number, and
    // the total 100 less that number.
    const QStringList sale = {R("", "ITEM", "", "1.00", "100.00", "  ", "100.00")};
    const QString client = QStringLiteral("JANE Q CUSTOMER");
    // A caption is set only when the recomputation writes a new one; nullopt means that the
    // present caption stays as it is.
    struct Case {
        const char *name;
        std::function<void(SubtotalInput &)> settings;
        std::optional<std::string> caption;
        double percent, discount;
    } cases[] = {
        {"pad entry", [](SubtotalInput &in) { discountTen(in); }, std::nullopt, 10, 10},
        {"client's default discount becomes the caption",
         [&](SubtotalInput &in) {
             // The client's discount is used because the caption is empty. It is then written
             // there as "5.00", which is what the next case starts from.
             in.mayDiscount = true;
             in.clientBox = client;
             in.clientDiscount = 5;
         },
         "5.00", 5, 5},
        {"the caption then keeps it",
         [&](SubtotalInput &in) {
             in.mayDiscount = true;
             in.clientBox = client;
             in.clientDiscount = 5;
             // The caption now holds the 5.00 written earlier. It is read like a pad entry, so the
             // result is the same and nothing has to be written again.
             in.discountCaption = QStringLiteral("5.00");
         },
         std::nullopt, 5, 5},
        {"a pad entry wins over the client's discount",
         [&](SubtotalInput &in) {
             // The caption is filled, so the client's 5 % is neither used nor added to the 10 %.
             discountTen(in);
             in.clientBox = client;
             in.clientDiscount = 5;
         },
         std::nullopt, 10, 10},
        {"a short client box is no client",
         [&](SubtotalInput &in) {
             in.mayDiscount = true;
             // The name has 7 characters once its blanks are taken off, and the client's 5 % is
             // not applied.
             in.clientBox = QStringLiteral("  SMITH J  ");
             in.clientDiscount = 5;
         },
         std::nullopt, 0, 0},
        {"discount for cash payment replaces the pad entry",
         [](SubtotalInput &in) {
             discountTen(in);
             // The rate for cash payment takes the place of the 10 % and is not added to it, so
             // 2.00 comes off. The caption must change too, or it would name a discount that was
             // not given.
             in.cashDiscountApplied = true;
             in.cashDiscountRate = 2;
         },
         "2.00 %", 2, 2},
        {"the cash discount's rate must be above 0",
         [](SubtotalInput &in) {
             discountTen(in);
             // No rate is set here, so the switch alone must not wipe out the pad entry.
             in.cashDiscountApplied = true;
         },
         std::nullopt, 10, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SubtotalInput input;
        c.settings(input);
        const SaleTotals t = saleTotals(sale, input);
        // Both have to agree on whether there is a caption, since the comparison below
        // dereferences the result.
        ASSERT_EQ(t.discountCaption.has_value(), c.caption.has_value());
        if (c.caption) {
            EXPECT_EQ(s(*t.discountCaption), *c.caption);
        }
        EXPECT_EQ(t.discountPercent, c.percent);
        EXPECT_EQ(t.cashDiscount, c.discount);
        EXPECT_EQ(t.saleTotal, 100 - c.discount);
    }

    // Extra copy for card tenders.
    struct CopyCase {
        const char *tender;
        bool extraCopy;
        std::optional<int> copies;
    } copyCases[] = {{"Visa       ", true, 2},
                     {"Mastercard ", true, 2},
                     {"Gift Card", true, 2},
                     {"Cash       ", true, std::nullopt},
                     {"Debit Card ", true, std::nullopt},
                     {"", true, std::nullopt},
                     {"Visa", false, std::nullopt}};
    for (const CopyCase &c : copyCases) {
        SCOPED_TRACE(c.tender);
        SubtotalInput input;
        input.saleTender = QString::fromLatin1(c.tender);
        input.extraCopy = c.extraCopy;
        input.defaultCopies = 1;
        EXPECT_EQ(saleTotals(sale, input).saleCopies, c.copies);
        // Decided also for an empty sale.
        EXPECT_EQ(saleTotals({}, input).saleCopies, c.copies);
    }

    // An empty sale: fields left alone, every total 0.
    SubtotalInput input;
    // Switched on so that the missing heading below comes from the empty sale and not from the
    // setting.
    input.showMargin = true;
    const SaleTotals empty = saleTotals({}, input);
    EXPECT_FALSE(empty.fieldsRewritten);
    EXPECT_EQ(empty.saleTotal, 0);
    EXPECT_EQ(empty.saleSubtotal, 0);
    EXPECT_FALSE(empty.marginHeading);
    EXPECT_TRUE(empty.totalText.isEmpty());
}

TEST(SaleTotalsEffects, MarginHeading)
{
    const QString twoSaws = R("SAW", "HAND SAW", "", "2.00", "10.00", "T1", "20.00");
    // SAW is listed twice and the first entry counts: at a cost of 6 the margin is 40 %, while 99
    // would put the sale far below cost.
    const QList<MarginCost> costs = {{QStringLiteral("SAW"), 6}, {QStringLiteral("SAW"), 99}};
    // The margin is the price less the cost as a share of the price: (20.00 - 12.00) / 20.00 =
    // 40.0. FILE has no cost and is left out altogether; with its 20.00 counted as pure gain the
    // heading would read 70.0.
    struct Case {
        const char *name;
        QStringList rows;
        bool taxIncluded;
        const char *heading;
    } cases[] = {
        {"two saws at 10.00 costing 6.00", {twoSaws}, false, "Line Total (40.0)"},
        {"a return stays out of the margin",
         {twoSaws, R("SAW", "HAND SAW", "", "1.00", "10.00", "TS", "-10.00"),
          Refund("GST TAX1 REFUNDED", "-1.00")},
         false,
         "Line Total (40.0)"},
        {"an item without a cost enters neither sum",
         {twoSaws, R("FILE", "FILE", "", "5.00", "4.00", "  ", "20.00")},
         false,
         "Line Total (40.0)"},
        {"tax-inclusive prices: the margin on the net price",
         {R("SAW", "HAND SAW", "", "1.00", "10.00", "T1", "10.00")},
         true,
         "Line Total (25.0)"},
        {"sold below cost",
         {R("", "X", "", "1.00", "3.00", "  ", "3.00")},
         false,
         "Line Total (0.0)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SubtotalInput input;
        // At 25 % a tax-inclusive price of 10.00 has a net of 8.00, and (8.00 - 6.00) / 8.00 gives
        // the 25.0 expected.
        input.taxes = taxes(c.taxIncluded ? 25 : 10, 0);
        input.taxes.taxIncludedPrices = c.taxIncluded;
        input.showMargin = true;
        input.margins = costs;
        const SaleTotals t = saleTotals(c.rows, input);
        // The heading is dereferenced next, so a missing one must stop the test.
        ASSERT_TRUE(t.marginHeading);
        EXPECT_EQ(s(*t.marginHeading), c.heading);
    }
    // Costs alone do not bring up the heading; showMargin, left unset here, has to ask for it.
    SubtotalInput off;
    off.margins = costs;
    EXPECT_FALSE(saleTotals({twoSaws}, off).marginHeading);
}

TEST(SaleTaxArithmetic, RoundingChargeAndRefundRows)
{
    // Three places first, then two; zero stays zero.
    EXPECT_EQ(roundTaxTotal(1.2346), 1.24);
    // 1.2344 becomes 1.234 and then 1.23, while 1.2346 above becomes 1.235 and then 1.24. Rounding
    // straight to two places would give 1.23 for both.
    EXPECT_EQ(roundTaxTotal(1.2344), 1.23);
    EXPECT_EQ(roundTaxTotal(-2.6000000000000001), -2.60);
    // The first step gives 1234567.895 and the second carries it up to .90, so the size of the
    // amount must not cost any precision.
    EXPECT_EQ(roundTaxTotal(1234567.8945), 1234567.90);
    EXPECT_EQ(roundTaxTotal(0), 0);

    SaleTaxes charge = taxes(5, 8);
    // A rate without the switch charges nothing, so both have to be set.
    charge.chargeRate = 10;
    EXPECT_EQ(addOnCharge(50, charge), 0); // not on for the sale
    charge.chargeOn = true;
    EXPECT_EQ(addOnCharge(50, charge), 5.00);
    // 3.333 is rounded to whole cents here, before any tax is worked out on the charge.
    EXPECT_EQ(addOnCharge(33.33, charge), 3.33);
    EXPECT_EQ(addOnCharge(0, charge), 0);

    // 9.99 less 10 % is 8.991, rounded to 8.99. The row stays whole when the second argument keeps
    // it out of the discount, when the last one denies the discount, or when the amount is
    // negative.
    EXPECT_EQ(discountedRowAmount(9.99, false, 10, true), 8.99);
    EXPECT_EQ(discountedRowAmount(9.99, true, 10, true), 9.99);
    EXPECT_EQ(discountedRowAmount(9.99, false, 10, false), 9.99);
    EXPECT_EQ(discountedRowAmount(-9.99, false, 10, true), -9.99);

    // A tax-refund row counts for its tax, not for the subtotal; notes are
    // skipped even with a point in column 82.
    QString pointNote = QString(84, u' ');
    // Index 81 is column 82. The columns after the point are blank, so the point alone must not
    // make this an amount row.
    pointNote[81] = u'.';
    // These rows come from the real writers, which checks that the totals can read what
    // saleLineText and taxRefundNote produce.
    const QStringList rows = {saleLineText({"FAN", "FAN", "", 1, 10, "TS", -10}),
                              taxRefundNote(1, QStringLiteral("HST"), -1.30, false), pointNote};
    SubtotalInput input;
    input.taxes = taxes(13, 0);
    const SaleTotals t = saleTotals(rows, input);
    // The refund of 1.30 must not show up here; it is counted once, in tax 1, and reaches the
    // total from there: -10.00 - 1.30 = -11.30.
    EXPECT_EQ(t.saleSubtotal, -10.00);
    EXPECT_EQ(t.tax1, -1.30);
    EXPECT_EQ(t.saleTotal, -11.30);
    EXPECT_EQ(s(t.taxesText), "-1.30");
}

TEST(SalePaymentValues, NewSale)
{
    // The payment values are globals. They get values that differ from what the reset should
    // leave, so a field it forgets fails its check below.
    DefaultTender = QStringLiteral("Cash       ");
    DefaultSplitTender = QStringLiteral("Visa       ");
    // Differs from the 0 put into SaleCopies below, so the 2 found after the reset can only come
    // from this default.
    DefaultCopies = 2;
    SaleTotal = 12.5;
    SaleTaxTotal = 1.5;
    SaleTender = QStringLiteral("Amex       ");
    SplitTender = QStringLiteral("Check      ");
    SplitAmount = 5;
    AmountTendered = 7.5;
    TotalTendered = 12.5;
    ChangeText = QStringLiteral("0.00");
    ForeignCurrency = QStringLiteral("EURO");
    ExchangeRate = 0.9;
    ChangeInForeign = true;
    SaleRounded = true;
    SplitOnly = true;
    SaleCopies = 0;
    SaleCardAccount = QStringLiteral("XXXX1234");
    OutputChoice = 5;

    // The tenders and the number of copies go back to the defaults set above, the output choice
    // goes to 1, and the amounts, texts and switches of the old sale are cleared.
    resetSalePayment();
    EXPECT_EQ(SaleTotal, 0);
    EXPECT_EQ(SaleTaxTotal, 0);
    EXPECT_EQ(s(SaleTender), "Cash       ");
    EXPECT_EQ(s(SplitTender), "Visa       ");
    EXPECT_EQ(SaleCopies, 2);
    EXPECT_EQ(SplitAmount, 5); // kept from sale to sale
    EXPECT_EQ(AmountTendered, 0);
    EXPECT_EQ(TotalTendered, 0);
    EXPECT_TRUE(ChangeText.isEmpty());
    EXPECT_TRUE(ForeignCurrency.isEmpty());
    EXPECT_EQ(ExchangeRate, 0);
    EXPECT_FALSE(ChangeInForeign);
    EXPECT_FALSE(SaleRounded);
    EXPECT_FALSE(SplitOnly);
    EXPECT_TRUE(SaleCardAccount.isEmpty());
    EXPECT_EQ(OutputChoice, 1);

    // Globals outlive the test, and later tests in the same program would see these tenders. The
    // second reset carries the cleared defaults over into the current sale's values.
    DefaultTender.clear();
    DefaultSplitTender.clear();
    DefaultCopies = 1;
    resetSalePayment();
}

} // namespace
