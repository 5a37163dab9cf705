// Saving a sale: what a saved sale leaves in the sales log, the drawer
// totals and the inventory, the sales that are not recorded, and the sale
// voided on the register's close.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>

#include "common/dates.h"
#include "save_station.h"

namespace
{

using SaleSaving = SaveStation;

// The same item is scanned twice with another between, so the test shows that equal items keep
// separate log records while their stock movements add up. The amounts checked below all come from
// 9.99 + 8.99 + 9.99 = 28.97 before tax.
TEST_F(SaleSaving, ACashSaleIsLoggedLineByLinePostedToTheDrawerAndTakenFromStock)
{
    // The two items take their cost from different fields: 1001 has an average cost of 6.00, while
    // 10050 has an average of zero and so is costed at its last cost, 4.00. The drawer's R_COGS is
    // then 6.00 + 4.00 + 6.00 = 16.00.
    setItem("1001", {{"AVGCOST", 6.0}, {"DEPT", "COFFEE"}, {"SUPPLIER", "BEANCO"}});
    setItem("10050", {{"AVGCOST", 0.0}, {"LASTCOST", 4.0}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(SaleNumber, 1001);
    scan(*pos, "1001");
    scan(*pos, "10050");
    scan(*pos, "1001");
    pay(*pos, "Cash       ", 50.00);
    // The streamed text is evaluated only when the expectation fails, so last() is not called on
    // an empty list of boxes.
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();

    // Three records of one transaction; the first carries the taxes.
    const QList<Record> log = logRecords();
    // Stops the test on a wrong count, because the loop below indexes the records by position.
    ASSERT_EQ(log.size(), 3);
    struct Line {
        const char *plu;
        QString prod;
        double price, total, cogs;
        const char *dept, *supplier;
    };
    // The logged description is the name padded to 31 characters with the size after it; an item
    // without a size, like the cheddar, is logged under its bare name.
    const QString coffee = QStringLiteral("COFFEE BEANS 1LB").leftJustified(31) + "1 LB";
    const Line lines[] = {{"1001", coffee, 9.99, 9.99, 6.00, "COFFEE", "BEANCO"},
                          {"10050", "CHEDDAR PER LB", 8.99, 8.99, 4.00, "NONE", ""},
                          {"1001", coffee, 9.99, 9.99, 6.00, "COFFEE", "BEANCO"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Record &r = log.at(i);
        EXPECT_EQ(r["SALEDATE"].toDate(), QDate(2017, 5, 10));
        EXPECT_EQ(r["SALESTIME"].toString(), "14:35");
        EXPECT_EQ(r["STAFF"].toString(), "STAFF");
        EXPECT_EQ(r["INVNO"].toString(), "POS-1001");
        EXPECT_EQ(r["PLU"].toString(), lines[i].plu);
        EXPECT_EQ(r["PROD"].toString(), lines[i].prod);
        EXPECT_DOUBLE_EQ(r["QTY"].toDouble(), 1);
        EXPECT_DOUBLE_EQ(r["PRICE"].toDouble(), lines[i].price);
        EXPECT_DOUBLE_EQ(r["TOTAL"].toDouble(), lines[i].total);
        EXPECT_DOUBLE_EQ(r["DISCOUNT"].toDouble(), 0);
        EXPECT_EQ(r["MOP"].toString(), "CASH");
        EXPECT_EQ(r["SALESTATUS"].toString(), "SALE");
        EXPECT_DOUBLE_EQ(r["COGS"].toDouble(), lines[i].cogs);
        EXPECT_EQ(r["DEPT"].toString(), lines[i].dept);
        EXPECT_EQ(r["SUPPLIER"].toString(), lines[i].supplier);
        // Tax 1 is 5 % of the two coffees, 19.98 x 0.05 = 0.999, rounded to 1.00. It stands once
        // for the whole sale, so adding up the TAX1 column counts it once.
        EXPECT_EQ(r["TAX1NAME"].toString(), i == 0 ? "GST" : "");
        EXPECT_DOUBLE_EQ(r["TAX1"].toDouble(), i == 0 ? 1.00 : 0);
        EXPECT_DOUBLE_EQ(r["TAX2"].toDouble(), 0);
        EXPECT_TRUE(r["AUTHCODE"].toString().isEmpty());
    }

    // The drawer: the amount due in cash (not the 50.00 tendered).
    const Record d = drawer();
    // R_TOTAL leaves the tax out and R_CASH includes it: 28.97 + 1.00 = 29.97.
    EXPECT_DOUBLE_EQ(d["R_TOTAL"].toDouble(), 28.97);
    EXPECT_DOUBLE_EQ(d["R_CASH"].toDouble(), 29.97);
    EXPECT_DOUBLE_EQ(d["TAX1_GROSS"].toDouble(), 1.00);
    EXPECT_DOUBLE_EQ(d["TAX2_GROSS"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(d["R_COGS"].toDouble(), 16.00);
    // Each line falls under one of the three untaxed columns: the cheddar bears neither tax, 8.99,
    // and the coffees bear tax 1 but not tax 2, 19.98. No line bears tax 2 alone, so NOTAX1SALE
    // stays 0.
    EXPECT_DOUBLE_EQ(d["NOTAXSALE"].toDouble(), 8.99);
    EXPECT_DOUBLE_EQ(d["NOTAX1SALE"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(d["NOTAX2SALE"].toDouble(), 19.98);
    EXPECT_DOUBLE_EQ(d["CUSTCOUNT"].toDouble(), 1);
    EXPECT_DOUBLE_EQ(d["AVGSALE"].toDouble(), 28.97);
    EXPECT_DOUBLE_EQ(d["TENDERED"].toDouble(), 0);
    EXPECT_EQ(d["SALES_DATE"].toDate(), QDate(2017, 5, 10));
    EXPECT_EQ(d["SALES_TIME"].toString(), "14:35");
    EXPECT_EQ(d["LOC"].toString(), "POS");

    // The inventory: stock, year to date, the week and the month.
    const Record beans = item("1001");
    EXPECT_DOUBLE_EQ(beans["ONHAND"].toDouble(), 38);
    EXPECT_DOUBLE_EQ(beans["YTDTOTAL"].toDouble(), 2);
    EXPECT_DOUBLE_EQ(beans["YTDGROSS"].toDouble(), 19.98);
    EXPECT_EQ(beans["LASTUPD"].toDate(), QDate(2017, 5, 10));
    EXPECT_DOUBLE_EQ(beans["MAY_GROSS"].toDouble(), 19.98);
    EXPECT_DOUBLE_EQ(beans["MAY_VOLUME"].toDouble(), 2);
    const QStringList weeks = beans["WEEKLY"].toString().trimmed().split(',');
    // The list has one entry per week, and week numbers start at 1, hence the w - 1 below.
    // Checking every entry also shows that no other week was touched.
    ASSERT_EQ(weeks.size(), 53);
    const int week = WEEKNO(QDate(2017, 5, 10));
    for (int w = 1; w <= 53; ++w)
        EXPECT_EQ(weeks.at(w - 1), w == week ? "2.00" : "0.00") << w;
    EXPECT_DOUBLE_EQ(item("10050")["ONHAND"].toDouble(), 24);

    // The register is cleared for the next sale and nothing stays pending.
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_EQ(SaleNumber, 1002);
    EXPECT_TRUE(PendingSale::filesOf(StationCode).isEmpty());
    EXPECT_DOUBLE_EQ(TotalTendered, 0);
}

// Sales given as their rows: the status, total and discount of each log
// record, and the drawer columns the sale adds to.
TEST_F(SaleSaving, EachKindOfRowIsLoggedAndPostedByItsCode)
{
    struct LogLine {
        const char *plu;
        const char *status;
        double total;
        double discount;
    };
    struct Case {
        const char *name;
        QStringList rows;
        // Text put on the discount button: a number is the subtotal discount in percent, while
        // "Discount" leaves the sale undiscounted.
        QString discountCaption;
        QList<LogLine> log;
        QMap<QString, double> drawer; // columns; R_CASH is the amount due throughout
        // Stock left after the sale, not the change in it.
        QMap<QString, double> onHand;
    };
    // In the first case CUSCREDITS is 3.50 + 8.99 + 2.00 = 14.49; the bottle return of 1.20 goes
    // to BOTLRETURN instead. The "NS" return puts one 10050 back on the shelf, whereas the "TR"
    // return leaves 2002 at 30. Pay-ins and pay-outs move cash but count neither as sales nor as
    // customers. The discount note is a second row that yields no record of its own; it gives its
    // 1.00 to the line above. The 10 % case turns 30.00 into 27.00 with 3.00 logged as discount.
    const QList<Case> cases = {
        {"returns, credits and a bottle return",
         {row("1002", "TEA BOX", 1, 4.25, "TB", 4.25),
          row("2002", "BATTERY PACK", 1, 3.50, "TR", -3.50),
          row("10050", "CHEDDAR PER LB", 1, 8.99, "NS", -8.99),
          row("", "BOTTLE RETURN CREDIT", 1, 1.20, "CR", -1.20),
          row("", "COUPON", 1, 2.00, "CU", -2.00)},
         "Discount",
         {{"1002", "SALE", 4.25, 0},
          {"2002", "RETURN", -3.50, 0},
          {"10050", "RETURN", -8.99, 0},
          {"NO CODE", "CREDIT", -1.20, 1.20},
          {"NO CODE", "CREDIT", -2.00, 0}},
         {{"NOTAXSALE", -8.99},
          {"CUSCREDITS", 14.49},
          {"BOTLRETURN", 1.20},
          {"CUSTCOUNT", 1},
          {"PAYIN", 0},
          {"PAYOUT", 0}},
         {{"1002", -1}, {"2002", 30}, {"10050", 26}}},
        {"a pay-in only",
         {row("", "PAY IN", 1, 25.00, "CI", 25.00)},
         "Discount",
         {{"NO CODE", "PAY IN", 25.00, 0}},
         {{"PAYIN", 25.00}, {"R_TOTAL", 0}, {"CUSTCOUNT", 0}, {"AVGSALE", 0}},
         {}},
        {"a pay-out only",
         {row("", "PAY OUT", 1, 10.00, "CP", -10.00)},
         "Discount",
         {{"NO CODE", "PAY OUT", -10.00, 10.00}},
         {{"PAYOUT", 10.00}, {"R_TOTAL", 0}, {"CUSTCOUNT", 0}, {"CUSCREDITS", 0}},
         {}},
        {"a line discount note",
         {row("1001", "COFFEE BEANS 1LB", 1, 8.99, "D1", 8.99),
          QString(17, ' ') + "REG. 9.99 / DISCOUNT 1.00"},
         "Discount",
         {{"1001", "SALE DISC", 8.99, 1.00}},
         {{"NOTAX2SALE", 8.99}, {"R_TOTAL", 8.99}, {"TAX1_GROSS", 0.45}},
         {{"1001", 39}}},
        {"a subtotal discount of 10 %",
         {row("10050", "CHEDDAR PER LB", 3, 10.00, "  ", 30.00)},
         "10.00",
         {{"10050", "SALE DISC", 27.00, 3.00}},
         {{"NOTAXSALE", 27.00}, {"R_TOTAL", 27.00}, {"CUSTCOUNT", 1}, {"AVGSALE", 27.00}},
         {{"10050", 22}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Stock and tables are reset for each case, because the expected figures are absolute and
        // the cases share items such as 10050.
        fillInventory(testItems());
        {
            // The inner block ends the life of both table objects before the register is opened on
            // the same tables.
            DBSERVER log(tablePath(StoreTable::SalesLog), false, false);
            ASSERT_TRUE(log.Zap());
            DBSERVER totals(tablePath(StoreTable::DrawerTotals), false, false);
            ASSERT_TRUE(totals.Zap());
        }
        POS *pos = openRegister();
        ASSERT_NE(pos, nullptr);
        pos->LINEITEMS(saleText(c.rows));
        // Rows and caption must be in place before SHOWSUBTOTAL, since the amount due that it
        // leaves in SaleTotal depends on both.
        pos->OCCDISCOUNTBUTTON->setText(c.discountCaption);
        pos->SHOWSUBTOTAL();
        // Kept before paying, because a saved sale is cleared from the register.
        const double due = SaleTotal;
        pay(*pos, "Cash       ");
        EXPECT_TRUE(messages.boxes().empty());

        const QList<Record> log = logRecords();
        // Guards the indexing below and the later log.first().
        ASSERT_EQ(log.size(), c.log.size());
        for (qsizetype i = 0; i < log.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(log[i]["PLU"].toString(), c.log[i].plu);
            EXPECT_EQ(log[i]["SALESTATUS"].toString(), c.log[i].status);
            EXPECT_DOUBLE_EQ(log[i]["TOTAL"].toDouble(), c.log[i].total);
            EXPECT_DOUBLE_EQ(log[i]["DISCOUNT"].toDouble(), c.log[i].discount);
        }
        const Record d = drawer();
        EXPECT_DOUBLE_EQ(d["R_CASH"].toDouble(), due);
        // The first record carries the tax of the whole sale, so it alone must match the drawer.
        EXPECT_DOUBLE_EQ(d["TAX1_GROSS"].toDouble(), log.first()["TAX1"].toDouble());
        // A tolerance is used because some columns are sums of several amounts, which binary
        // fractions don't hold exactly.
        for (auto it = c.drawer.cbegin(); it != c.drawer.cend(); ++it)
            EXPECT_NEAR(d[it.key()].toDouble(), it.value(), 1e-9) << it.key().toStdString();
        for (auto it = c.onHand.cbegin(); it != c.onHand.cend(); ++it)
            EXPECT_DOUBLE_EQ(item(it.key())["ONHAND"].toDouble(), it.value())
                << it.key().toStdString();
        // The next case opens a new register; the pointer is cleared so that nothing reaches the
        // deleted one.
        delete window_;
        window_ = nullptr;
    }
}

} // namespace
