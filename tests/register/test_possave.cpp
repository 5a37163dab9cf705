// Saving a sale: what a saved sale leaves in the sales log, the drawer
// totals and the inventory, the sales that are not recorded, and the sale
// voided on the register's close.
#include <gtest/gtest.h>

#include <QFile>

#include "common/dates.h"
#include "save_station.h"

namespace
{

using SaleSaving = SaveStation;

TEST_F(SaleSaving, ACashSaleIsLoggedLineByLinePostedToTheDrawerAndTakenFromStock)
{
    setItem("1001", {{"AVGCOST", 6.0}, {"DEPT", "COFFEE"}, {"SUPPLIER", "BEANCO"}});
    setItem("10050", {{"AVGCOST", 0.0}, {"LASTCOST", 4.0}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(SaleNumber, 1001);
    scan(*pos, "1001");
    scan(*pos, "10050");
    scan(*pos, "1001");
    pay(*pos, "Cash       ", 50.00);
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();

    // Three records of one transaction; the first carries the taxes.
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 3);
    struct Line {
        const char *plu;
        QString prod;
        double price, total, cogs;
        const char *dept, *supplier;
    };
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
        EXPECT_EQ(r["TAX1NAME"].toString(), i == 0 ? "GST" : "");
        EXPECT_DOUBLE_EQ(r["TAX1"].toDouble(), i == 0 ? 1.00 : 0);
        EXPECT_DOUBLE_EQ(r["TAX2"].toDouble(), 0);
        EXPECT_TRUE(r["AUTHCODE"].toString().isEmpty());
    }

    // The drawer: the amount due in cash (not the 50.00 tendered).
    const Record d = drawer();
    EXPECT_DOUBLE_EQ(d["R_TOTAL"].toDouble(), 28.97);
    EXPECT_DOUBLE_EQ(d["R_CASH"].toDouble(), 29.97);
    EXPECT_DOUBLE_EQ(d["TAX1_GROSS"].toDouble(), 1.00);
    EXPECT_DOUBLE_EQ(d["TAX2_GROSS"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(d["R_COGS"].toDouble(), 16.00);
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

} // namespace
