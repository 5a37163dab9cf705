// Tables of sales: each sale is rung up line by line through the pricing
// functions, and its rows (column by column) and totals are checked; then
// what a recomputation changes besides the totals (captions, copies, the
// margin heading) and the steps of the tax arithmetic on their own.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/prices.h"
#include "common/text.h"
#include "support/sale_taxes.h"
#include "tables/salemath.h"
#include "tables/salepricing.h"
#include "tables/salevalues.h"

namespace
{

std::string s(const QString &text)
{
    return text.toStdString();
}

// An expected amount row from its columns, numbers as they are written.
std::string R(const char *code, const char *description, const char *size, const char *quantity,
              const char *price, const char *lineCode, const char *total)
{
    return s(QString::fromLatin1(code).leftJustified(17) +
             QString::fromLatin1(description).leftJustified(30) + u' ' +
             QString::fromLatin1(size).leftJustified(6) + u' ' +
             QString::fromLatin1(quantity).rightJustified(8) + u' ' +
             QString::fromLatin1(price).rightJustified(8) + QString::fromLatin1(lineCode) + u' ' +
             QString::fromLatin1(total).rightJustified(9));
}
// An expected note: 17 blanks and its text.
std::string N(const char *text)
{
    return std::string(17, ' ') + text;
}
// An expected tax-refund note with its amount.
std::string Refund(const char *words, const char *amount)
{
    return N("") + s(QString::fromLatin1(words).leftJustified(58)) +
           s(QString::fromLatin1(amount).rightJustified(9));
}

const QDate kSaleDay(2024, 5, 15);

SaleItem stock(const char *code, const char *description, std::array<double, 4> prices, bool tax1,
               bool tax2)
{
    SaleItem i;
    i.stockCode = QString::fromLatin1(code).leftJustified(16);
    i.description = QString::fromLatin1(description).leftJustified(30);
    i.size = QStringLiteral("      ");
    i.unitPrices = prices;
    i.tax1 = tax1;
    i.tax2 = tax2;
    i.onHand = 100;
    return i;
}

SaleItem hose()
{
    SaleItem i = stock("HOSE50", "GARDEN HOSE 50FT", {20, 18, 16, 14}, true, true);
    i.size = QStringLiteral("50FT  ");
    return i;
}
SaleItem bolts()
{
    SaleItem i = stock("BOLT6", "BOLT 6MM", {1.00, 0.90, 0.80, 0.70}, true, false);
    i.priceBreaks = {10, 50, 100};
    return i;
}
SaleItem shirt() // 10 % off in May
{
    SaleItem i = stock("TSHIRT", "T-SHIRT", {19.99, 0, 0, 0}, true, false);
    i.salePrice = 10;
    i.saleStart = QDate(2024, 5, 1);
    i.saleEnd = QDate(2024, 5, 31);
    return i;
}
SaleItem cola() // buy 2, get 1
{
    SaleItem i = stock("COLA2L", "COLA 2L", {1.25, 0, 0, 0}, true, false);
    i.twoForOne = true;
    i.bonusBuy = 2;
    i.bonusGet = 1;
    return i;
}
SaleItem bread() // takes no subtotal discount
{
    SaleItem i = stock("BREAD", "BREAD", {5, 0, 0, 0}, true, false);
    i.salePrice = -1;
    return i;
}

// A sale being rung up: each line priced and appended as the register does.
class Sale
{
  public:
    explicit Sale(SaleTaxes taxes) : taxes_(std::move(taxes)) {}

    Sale &item(const SaleItem &item, double quantity = 1,
               const std::function<void(LineRequest &)> &tweak = {})
    {
        LineRequest request;
        request.quantity = quantity;
        request.saleDate = kSaleDay;
        if (tweak)
            tweak(request);
        const PricedLine priced = priceLine(item, request, taxes_);
        rows_ += pricedLineRows(priced, taxes_);
        if (bonusAccepted_) {
            if (const auto free = bonusLine(item, quantity, priced.line.code))
                rows_ << saleLineText(*free);
            bonusAccepted_ = false;
        }
        return *this;
    }
    // Lines without an item: non-stock items, credits and cash movements.
    Sale &entered(const char *mode, const char *code, const char *description, double price,
                  bool tax1 = false, bool tax2 = false, bool coupon = false)
    {
        return item({}, 1, [&](LineRequest &r) {
            r.mode = QString::fromLatin1(mode);
            r.enteredCode = QString::fromLatin1(code);
            r.enteredDescription = QString::fromLatin1(description);
            r.enteredPrice = price;
            r.dialogTax1 = tax1;
            r.dialogTax2 = tax2;
            r.coupon = coupon;
        });
    }
    Sale &acceptBonus()
    {
        bonusAccepted_ = true;
        return *this;
    }

    const SaleTaxes &taxes() const { return taxes_; }
    const QStringList &rows() const { return rows_; }
    std::vector<std::string> rowTexts() const
    {
        std::vector<std::string> texts;
        for (const QString &row : rows_)
            texts.push_back(s(row));
        return texts;
    }

  private:
    SaleTaxes taxes_;
    QStringList rows_;
    bool bonusAccepted_ = false;
};

struct SaleCase {
    const char *name;
    std::function<Sale()> ring;
    std::function<void(SubtotalInput &)> settings; // beyond the sale's taxes
    std::vector<std::string> rows;
    double subtotal, cashDiscount, charge, tax1, tax2, total;
    double shownSubtotal; // what SUBTOTAL shows
};

void checkSale(const SaleCase &c)
{
    SCOPED_TRACE(c.name);
    const Sale sale = c.ring();
    EXPECT_EQ(sale.rowTexts(), c.rows);
    SubtotalInput input;
    input.taxes = sale.taxes();
    if (c.settings)
        c.settings(input);
    const SaleTotals t = saleTotals(sale.rows(), input);
    EXPECT_TRUE(t.fieldsRewritten);
    // Every total is exactly its two-decimal value.
    EXPECT_EQ(t.saleSubtotal, c.subtotal);
    EXPECT_EQ(t.preTaxTotal, c.subtotal);
    EXPECT_EQ(t.cashDiscount, c.cashDiscount);
    EXPECT_EQ(t.charge, c.charge);
    EXPECT_EQ(t.tax1, c.tax1);
    EXPECT_EQ(t.tax2, c.tax2);
    EXPECT_EQ(t.saleTaxTotal, ROUND(c.tax1 + c.tax2, 2));
    EXPECT_EQ(t.saleTotal, c.total);
    EXPECT_EQ(t.shownSubtotal, c.shownSubtotal);
    EXPECT_EQ(s(t.totalText), s(moneyText(c.total)));
    EXPECT_EQ(s(t.subtotalText), s(moneyText(c.shownSubtotal)));
}

void discountTen(SubtotalInput &in)
{
    in.discountCaption = QStringLiteral("Discount 10%");
    in.mayDiscount = true;
}

TEST(SaleTables, ItemsLevelsBreaksSalePricesAndOffers)
{
    const SaleCase cases[] = {
        {"a client at price level 3 buys two hoses",
         [] {
             return Sale(taxes(5, 8)).item(hose(), 2, [](LineRequest &r) {
                 r.client = {true, 3, false, false};
             });
         },
         {},
         {R("HOSE50", "GARDEN HOSE 50FT", "50FT", "2.00", "16.00", "TB", "32.00")},
         32.00,
         0,
         0,
         1.60,
         2.56,
         36.16,
         32.00},
        {"a tax-2-exempt client at level 4",
         [] {
             return Sale(taxes(5, 8)).item(hose(), 1, [](LineRequest &r) {
                 r.client = {true, 4, false, true};
             });
         },
         {},
         {R("HOSE50", "GARDEN HOSE 50FT", "50FT", "1.00", "14.00", "T1", "14.00")},
         14.00,
         0,
         0,
         0.70,
         0,
         14.70,
         14.00},
        {"fifty bolts reach the second break in the item-detail dialog",
         [] {
             return Sale(taxes(5, 8)).item(bolts(), 50, [](LineRequest &r) {
                 const auto reached = GETPRICEBREAKS(bolts(), 50);
                 r.dialogPrice = reached->price;
                 r.dialogPriceLevel = reached->priceLevel;
             });
         },
         {},
         {R("BOLT6", "BOLT 6MM", "", "50.00", "0.80", "T1", "40.00")},
         40.00,
         0,
         0,
         2.00,
         0,
         42.00,
         40.00},
        {"quick add applies no break",
         [] { return Sale(taxes(5, 8)).item(bolts(), 50); },
         {},
         {R("BOLT6", "BOLT 6MM", "", "50.00", "1.00", "T1", "50.00")},
         50.00,
         0,
         0,
         2.50,
         0,
         52.50,
         50.00},
        {"a shirt on sale and a hose with a 10 % line discount",
         [] {
             return Sale(taxes(5, 8)).item(shirt()).item(hose(), 1, [](LineRequest &r) {
                 r.dialogPrice = 20;
                 r.discountPercent = 10;
             });
         },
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
        {"buy two colas, get one: the offer accepted",
         [] { return Sale(taxes(5, 8)).acceptBonus().item(cola(), 2); },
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
    };
    for (const SaleCase &c : cases)
        checkSale(c);

    // The notes that item entry passes go between the row and its own notes.
    LineRequest r;
    r.saleDate = kSaleDay;
    r.matrixSize = QStringLiteral("M3");
    r.dialogPrice = 20;
    r.discountPercent = 5;
    const SaleTaxes t = taxes(5, 8);
    const QStringList rows =
        pricedLineRows(priceLine(hose(), r, t), t,
                       {matrixNote(QStringLiteral("RED LARGE")), serialNumberNote("X9")});
    std::vector<std::string> texts;
    for (const QString &row : rows)
        texts.push_back(s(row));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         R("HOSE50", "GARDEN HOSE 50FT", "M3", "1.00", "19.00", "DB", "19.00"),
                         N("RED LARGE"), N("S/N-X9"), N("REG. 20.00 / DISCOUNT 1.00")}));
}

TEST(SaleTables, TaxesCompoundingAndTaxIncludedPrices)
{
    auto hundred = [](SaleTaxes t) {
        return Sale(std::move(t)).entered("NSI", "", "CONSULTING", 100, true, true);
    };
    auto included = [](SaleTaxes t) {
        t.taxIncludedPrices = true;
        return t;
    };
    const SaleCase cases[] = {
        {"both taxes, not compounded",
         [&] { return hundred(taxes(5, 8)); },
         {},
         {R("", "CONSULTING", "", "1.00", "100.00", "TB", "100.00")},
         100.00,
         0,
         0,
         5.00,
         8.00,
         113.00,
         100.00},
        {"tax 2 compounded on tax 1",
         [&] { return hundred(taxes(5, 8, true)); },
         {},
         {R("", "CONSULTING", "", "1.00", "100.00", "TB", "100.00")},
         100.00,
         0,
         0,
         5.00,
         8.40,
         113.40,
         100.00},
        {"tax-inclusive prices: the amount holds both taxes",
         [&] {
             return Sale(included(taxes(5, 8))).entered("NSI", "", "CONSULTING", 113, true, true);
         },
         {},
         {R("", "CONSULTING", "", "1.00", "113.00", "TB", "113.00")},
         113.00,
         0,
         0,
         5.00,
         8.00,
         113.00,
         100.00},
        {"tax-inclusive prices, compounded on the net",
         [&] {
             return Sale(included(taxes(5, 8, true)))
                 .entered("NSI", "", "CONSULTING", 113, true, true);
         },
         {},
         {R("", "CONSULTING", "", "1.00", "113.00", "TB", "113.00")},
         113.00,
         0,
         0,
         5.00,
         8.40,
         113.00,
         99.60},
        {"tax-inclusive price under one tax of 13 %",
         [&] {
             return Sale(included(taxes(13, 0))).entered("NSI", "", "LUNCH", 11.30, true, false);
         },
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
         [&] {
             SaleTaxes t = taxes(5, 8);
             t.tax1On = false;
             t.tax2On = false;
             return Sale(t).entered("NSI", "", "CONSULTING", 100, true, true);
         },
         {},
         {R("", "CONSULTING", "", "1.00", "100.00", "TB", "100.00")},
         100.00,
         0,
         0,
         0,
         0,
         100.00,
         100.00},
        {"a tax total of a million or more rounds like any other",
         [&] {
             return Sale(taxes(13, 0))
                 .item(stock("YACHT", "YACHT", {999999.99, 0, 0, 0}, true, false), 10);
         },
         {},
         // The price and the total each take the blank column before them.
         {std::string("YACHT") + std::string(12, ' ') + "YACHT" + std::string(25, ' ') + " " +
          std::string(6, ' ') + "    10.00" + "999999.99" + "T1" + "9999999.90"},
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
    SaleItem tenner = stock("FAN12", "DESK FAN", {10, 0, 0, 0}, true, true);
    SaleItem untaxed = stock("SEEDS", "SEED PACKET", {5, 0, 0, 0}, false, false);
    auto back = [](bool restock, const char *mode = "RETURN") {
        return [=](LineRequest &r) {
            r.mode = QString::fromLatin1(mode);
            r.restock = restock;
        };
    };
    const SaleCase cases[] = {
        {"two fans returned into stock: both taxes refunded",
         [&] { return Sale(taxes(5, 8)).item(tenner, 2, back(true)); },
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
         [&] { return Sale(taxes(5, 8, true)).item(tenner, 2, back(false)); },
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
         [&] { return Sale(taxes(5, 8)).item(hose()).item(untaxed, 1, back(false)); },
         {},
         {R("HOSE50", "GARDEN HOSE 50FT", "50FT", "1.00", "20.00", "TB", "20.00"),
          R("SEEDS", "SEED PACKET", "", "1.00", "5.00", "NR", "-5.00")},
         // taxable 20.00 - 5.00 = 15.00
         15.00,
         0,
         0,
         0.75,
         1.20,
         16.95,
         15.00},
        {"a taxed item taken in trade: untaxed code, no refund",
         [&] { return Sale(taxes(5, 8)).item(hose()).item(tenner, 1, back(true, "TRADE-IN")); },
         {},
         {R("HOSE50", "GARDEN HOSE 50FT", "50FT", "1.00", "20.00", "TB", "20.00"),
          R("FAN12", "DESK FAN", "", "1.00", "10.00", "NS", "-10.00")},
         10.00,
         0,
         0,
         0.50,
         0.80,
         11.30,
         10.00},
        {"a return under tax-inclusive prices refunds nothing in its notes",
         [&] {
             SaleTaxes t = taxes(5, 8);
             t.taxIncludedPrices = true;
             return Sale(t).item(tenner, 1, back(true));
         },
         {},
         {R("FAN12", "DESK FAN", "", "1.00", "10.00", "TS", "-10.00"),
          N(s(QStringLiteral("GST TAX1 REFUNDED").leftJustified(58)).c_str()),
          N(s(QStringLiteral("PST TAX2 REFUNDED").leftJustified(58)).c_str())},
         -10.00,
         0,
         0,
         0,
         0,
         -10.00,
         -10.00},
        {"gift certificate, cash back, pay-out and pay-in",
         [&] {
             return Sale(taxes(10, 0))
                 .entered("NSI", "MISC", "REPAIR", 30, true)
                 .entered("CREDIT", "", "GIFT CERTIFICATE", 5)
                 .entered("CASHBACK", "", "CASH BACK", 20)
                 .entered("PAYOUT", "", "WINDOW CLEANER", 12.50)
                 .entered("PAY-IN", "", "FLOAT", 12.50);
         },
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
         [&] {
             return Sale(taxes(13, 0))
                 .entered("NSI", "", "STAMP", 0.95, true)
                 .item(stock("FAN12", "DESK FAN", {20, 0, 0, 0}, true, false), 1, back(true));
         },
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
    auto couponSale = [](bool untaxedFirst) {
        Sale sale(taxes(10, 0));
        if (untaxedFirst)
            sale.entered("NSI", "", "BAG", 10).entered("NSI", "", "LAMP", 10, true);
        else
            sale.entered("NSI", "", "LAMP", 10, true).entered("NSI", "", "BAG", 10);
        return sale.entered("CREDIT", "", "STORE COUPON", 5, false, false, true);
    };
    const SaleCase cases[] = {
        {"a coupon used up by the untaxed row before it",
         [&] { return couponSale(true); },
         {},
         {R("", "BAG", "", "1.00", "10.00", "  ", "10.00"),
          R("", "LAMP", "", "1.00", "10.00", "T1", "10.00"),
          R("", "STORE COUPON", "", "1.00", "5.00", "CU", "-5.00")},
         15.00,
         0,
         0,
         1.00,
         0,
         16.00,
         15.00},
        {"the same coupon taken off the taxed row first",
         [&] { return couponSale(false); },
         {},
         {R("", "LAMP", "", "1.00", "10.00", "T1", "10.00"),
          R("", "BAG", "", "1.00", "10.00", "  ", "10.00"),
          R("", "STORE COUPON", "", "1.00", "5.00", "CU", "-5.00")},
         15.00,
         0,
         0,
         0.50,
         0,
         15.50,
         15.00},
        {"a coupon larger than the sale leaves no tax",
         [&] {
             return Sale(taxes(10, 0))
                 .entered("NSI", "", "LAMP", 10, true)
                 .entered("CREDIT", "", "STORE COUPON", 15, false, false, true);
         },
         {},
         {R("", "LAMP", "", "1.00", "10.00", "T1", "10.00"),
          R("", "STORE COUPON", "", "1.00", "15.00", "CU", "-15.00")},
         -5.00,
         0,
         0,
         0,
         0,
         -5.00,
         -5.00},
        {"a 10 % subtotal discount: the bread is kept out of it and taxed in full",
         [&] {
             return Sale(taxes(10, 0))
                 .entered("NSI", "", "LAMP", 10, true)
                 .item(bread())
                 .entered("CREDIT", "", "STORE COUPON", 3, false, false, true);
         },
         discountTen,
         {R("", "LAMP", "", "1.00", "10.00", "T1", "10.00"),
          R("BREAD", "BREAD", "", "1.00", "5.00", "X1", "5.00"),
          R("", "STORE COUPON", "", "1.00", "3.00", "CU", "-3.00")},
         // discount 10 % of 12.00 - 5.00; tax on (9.00 - 3.00) + 5.00
         12.00,
         0.70,
         0,
         1.10,
         0,
         12.40,
         12.00},
        {"a coupon beside a kept-out item leaves no discount base: no discount, never a charge",
         [&] {
             return Sale(taxes(10, 0))
                 .item(bread())
                 .entered("CREDIT", "", "STORE COUPON", 3, false, false, true);
         },
         discountTen,
         {R("BREAD", "BREAD", "", "1.00", "5.00", "X1", "5.00"),
          R("", "STORE COUPON", "", "1.00", "3.00", "CU", "-3.00")},
         2.00,
         0,
         0,
         0.20,
         0,
         2.20,
         2.00},
        {"the same when the user may not discount",
         [&] {
             return Sale(taxes(10, 0))
                 .entered("NSI", "", "LAMP", 10, true)
                 .item(bread())
                 .entered("CREDIT", "", "STORE COUPON", 3, false, false, true);
         },
         [](SubtotalInput &in) { in.discountCaption = QStringLiteral("Discount 10%"); },
         {R("", "LAMP", "", "1.00", "10.00", "T1", "10.00"),
          R("BREAD", "BREAD", "", "1.00", "5.00", "X1", "5.00"),
          R("", "STORE COUPON", "", "1.00", "3.00", "CU", "-3.00")},
         12.00,
         0,
         0,
         1.20,
         0,
         13.20,
         12.00},
        {"discounted row: the tax is rounded to three places, then two",
         [&] { return Sale(taxes(13, 0)).entered("NSI", "", "BOOK", 9.99, true); },
         discountTen,
         {R("", "BOOK", "", "1.00", "9.99", "T1", "9.99")},
         // taxable 9.99 - 1.00 = 8.99: 1.1687 -> 1.169 -> 1.17
         9.99,
         1.00,
         0,
         1.17,
         0,
         10.16,
         9.99},
        {"undiscounted row: 1.2987 -> 1.299 -> 1.30",
         [&] { return Sale(taxes(13, 0)).entered("NSI", "", "BOOK", 9.99, true); },
         {},
         {R("", "BOOK", "", "1.00", "9.99", "T1", "9.99")},
         9.99,
         0,
         0,
         1.30,
         0,
         11.29,
         9.99},
        {"a 10 % add-on charge, not taxed",
         [&] { return Sale(taxes(5, 8)).entered("NSI", "", "CATERING", 50, true, true); },
         [](SubtotalInput &in) {
             in.taxes.chargeRate = 10;
             in.taxes.chargeOn = true;
         },
         {R("", "CATERING", "", "1.00", "50.00", "TB", "50.00")},
         50.00,
         0,
         5.00,
         2.50,
         4.00,
         61.50,
         55.00},
        {"the charge taxed by both taxes, tax 2 compounded",
         [&] { return Sale(taxes(5, 8, true)).entered("NSI", "", "CATERING", 50, true, true); },
         [](SubtotalInput &in) {
             in.taxes.chargeRate = 10;
             in.taxes.chargeOn = true;
             in.taxes.chargeTaxed = true;
         },
         {R("", "CATERING", "", "1.00", "50.00", "TB", "50.00")},
         // tax 1 2.50 + 0.25; tax 2 (52.50 + 5.25) x 8 %
         50.00,
         0,
         5.00,
         2.75,
         4.62,
         62.37,
         55.00},
        {"the charge bears only the tax that is on for the sale",
         [&] {
             SaleTaxes t = taxes(5, 8);
             t.tax2On = false;
             return Sale(t).entered("NSI", "", "CATERING", 50, true);
         },
         [](SubtotalInput &in) {
             in.taxes.chargeRate = 10;
             in.taxes.chargeOn = true;
             in.taxes.chargeTaxed = true;
         },
         {R("", "CATERING", "", "1.00", "50.00", "T1", "50.00")},
         50.00,
         0,
         5.00,
         2.75,
         0,
         57.75,
         55.00},
        {"tax 1 off for the sale: tax 2 on the charge is not compounded",
         [&] {
             SaleTaxes t = taxes(5, 8, true);
             t.tax1On = false;
             return Sale(t).entered("NSI", "", "CATERING", 50, false, true);
         },
         [](SubtotalInput &in) {
             in.taxes.chargeRate = 10;
             in.taxes.chargeOn = true;
             in.taxes.chargeTaxed = true;
         },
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
         [&] { return Sale(taxes(5, 8)).entered("CREDIT", "", "REFUND", 50); },
         [](SubtotalInput &in) {
             in.taxes.chargeRate = 10;
             in.taxes.chargeOn = true;
         },
         {R("", "REFUND", "", "1.00", "50.00", "CR", "-50.00")},
         -50.00,
         0,
         0,
         0,
         0,
         -50.00,
         -50.00},
        {"cash rounding starts from an exact amount due",
         [&] {
             return Sale(taxes(5, 8))
                 .entered("NSI", "", "CANDY", 0.10)
                 .entered("NSI", "", "GUM", 0.20)
                 .entered("NSI", "", "MAGAZINE", 9.87);
         },
         {},
         {R("", "CANDY", "", "1.00", "0.10", "  ", "0.10"),
          R("", "GUM", "", "1.00", "0.20", "  ", "0.20"),
          R("", "MAGAZINE", "", "1.00", "9.87", "  ", "9.87")},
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
    const Sale candy = cases[std::size(cases) - 1].ring();
    SubtotalInput input;
    input.taxes = candy.taxes();
    const double due = saleTotals(candy.rows(), input).saleTotal;
    EXPECT_EQ(ROUNDPRICE(0.05, due), 10.15);
    EXPECT_EQ(ROUNDPRICE(0.10, due), 10.20);
    EXPECT_EQ(ROUNDPRICE(0.01, due), 10.17);
}

// What a recomputation changes besides the totals.
TEST(SaleTotalsEffects, CaptionsCopiesMarginAndEmptySale)
{
    const Sale sale = Sale(taxes(0, 0)).entered("NSI", "", "ITEM", 100);
    const QString client = QStringLiteral("JANE Q CUSTOMER");
    struct Case {
        const char *name;
        std::function<void(SubtotalInput &)> settings;
        std::optional<std::string> caption;
        double percent, discount;
    } cases[] = {
        {"pad entry", [](SubtotalInput &in) { discountTen(in); }, std::nullopt, 10, 10},
        {"client's default discount becomes the caption",
         [&](SubtotalInput &in) {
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
             in.discountCaption = QStringLiteral("5.00");
         },
         std::nullopt, 5, 5},
        {"a pad entry wins over the client's discount",
         [&](SubtotalInput &in) {
             discountTen(in);
             in.clientBox = client;
             in.clientDiscount = 5;
         },
         std::nullopt, 10, 10},
        {"a short client box is no client",
         [&](SubtotalInput &in) {
             in.mayDiscount = true;
             in.clientBox = QStringLiteral("  SMITH J  ");
             in.clientDiscount = 5;
         },
         std::nullopt, 0, 0},
        {"discount for cash payment replaces the pad entry",
         [](SubtotalInput &in) {
             discountTen(in);
             in.cashDiscountApplied = true;
             in.cashDiscountRate = 2;
         },
         "2.00 %", 2, 2},
        {"the cash discount's rate must be above 0",
         [](SubtotalInput &in) {
             discountTen(in);
             in.cashDiscountApplied = true;
         },
         std::nullopt, 10, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SubtotalInput input;
        c.settings(input);
        const SaleTotals t = saleTotals(sale.rows(), input);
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
        EXPECT_EQ(saleTotals(sale.rows(), input).saleCopies, c.copies);
        // Decided also for an empty sale.
        EXPECT_EQ(saleTotals({}, input).saleCopies, c.copies);
    }

    // An empty sale: fields left alone, every total 0.
    SubtotalInput input;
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
    SaleItem saw = stock("SAW", "HAND SAW", {10, 0, 0, 0}, true, false);
    SaleItem file = stock("FILE", "FILE", {4, 0, 0, 0}, false, false);
    const QList<MarginCost> costs = {{QStringLiteral("SAW"), 6}, {QStringLiteral("SAW"), 99}};
    struct Case {
        const char *name;
        std::function<Sale()> ring;
        bool taxIncluded;
        const char *heading;
    } cases[] = {
        {"two saws at 10.00 costing 6.00", [&] { return Sale(taxes(10, 0)).item(saw, 2); }, false,
         "Line Total (40.0)"},
        {"a return stays out of the margin",
         [&] {
             return Sale(taxes(10, 0)).item(saw, 2).item(saw, 1, [](LineRequest &r) {
                 r.mode = QStringLiteral("RETURN");
             });
         },
         false, "Line Total (40.0)"},
        {"an item without a cost enters neither sum",
         [&] { return Sale(taxes(10, 0)).item(saw, 2).item(file, 5); }, false, "Line Total (40.0)"},
        {"tax-inclusive prices: the margin on the net price",
         [&] { return Sale(taxes(25, 0)).item(saw, 1); }, true, "Line Total (25.0)"},
        {"sold below cost", [&] { return Sale(taxes(10, 0)).entered("NSI", "", "X", 3); }, false,
         "Line Total (0.0)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SubtotalInput input;
        input.taxes = taxes(c.taxIncluded ? 25 : 10, 0);
        input.taxes.taxIncludedPrices = c.taxIncluded;
        input.showMargin = true;
        input.margins = costs;
        const SaleTotals t = saleTotals(c.ring().rows(), input);
        ASSERT_TRUE(t.marginHeading);
        EXPECT_EQ(s(*t.marginHeading), c.heading);
    }
    SubtotalInput off;
    off.margins = costs;
    EXPECT_FALSE(saleTotals(Sale(taxes(10, 0)).item(saw).rows(), off).marginHeading);
}

TEST(SaleTaxArithmetic, RoundingChargeAndRefundRows)
{
    // Three places first, then two; zero stays zero.
    EXPECT_EQ(roundTaxTotal(1.2346), 1.24);
    EXPECT_EQ(roundTaxTotal(1.2344), 1.23);
    EXPECT_EQ(roundTaxTotal(-2.6000000000000001), -2.60);
    EXPECT_EQ(roundTaxTotal(1234567.8945), 1234567.90);
    EXPECT_EQ(roundTaxTotal(0), 0);

    SaleTaxes charge = taxes(5, 8);
    charge.chargeRate = 10;
    EXPECT_EQ(addOnCharge(50, charge), 0); // not on for the sale
    charge.chargeOn = true;
    EXPECT_EQ(addOnCharge(50, charge), 5.00);
    EXPECT_EQ(addOnCharge(33.33, charge), 3.33);
    EXPECT_EQ(addOnCharge(0, charge), 0);

    EXPECT_EQ(discountedRowAmount(9.99, false, 10, true), 8.99);
    EXPECT_EQ(discountedRowAmount(9.99, true, 10, true), 9.99);
    EXPECT_EQ(discountedRowAmount(9.99, false, 10, false), 9.99);
    EXPECT_EQ(discountedRowAmount(-9.99, false, 10, true), -9.99);

    // A tax-refund row counts for its tax, not for the subtotal; notes are
    // skipped even with a point in column 82.
    QString pointNote = QString(84, u' ');
    pointNote[81] = u'.';
    const QStringList rows = {saleLineText({"FAN", "FAN", "", 1, 10, "TS", -10}),
                              taxRefundNote(1, QStringLiteral("HST"), -1.30, false), pointNote};
    SubtotalInput input;
    input.taxes = taxes(13, 0);
    const SaleTotals t = saleTotals(rows, input);
    EXPECT_EQ(t.saleSubtotal, -10.00);
    EXPECT_EQ(t.tax1, -1.30);
    EXPECT_EQ(t.saleTotal, -11.30);
    EXPECT_EQ(s(t.taxesText), "-1.30");
}

TEST(SalePaymentValues, NewSale)
{
    DefaultTender = QStringLiteral("Cash       ");
    DefaultSplitTender = QStringLiteral("Visa       ");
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

    DefaultTender.clear();
    DefaultSplitTender.clear();
    DefaultCopies = 1;
    resetSalePayment();
}

} // namespace
