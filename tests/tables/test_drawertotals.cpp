// The drawer totals of several stations added up into one labelled list.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "common/globals.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "tables/drawertotals.h"
#include "tables/mkdbf.h"

namespace
{

// The columns of the rows, in row order.
const std::array<const char *, 22> kColumns = {
    "R_CASH",     "R_VISA",     "R_MC",       "R_AMEX",    "R_DISCOVER", "R_STORECD",
    "R_OC",       "R_CHEQUE",   "R_ACCOUNT",  "R_LAYAWAY", "CUSCREDITS", "CH2_GROSS",
    "TAX1_GROSS", "TAX2_GROSS", "PAYOUT",     "PAYIN",     "R_TOTAL",    "R_COGS",
    "NOTAXSALE",  "CUSTCOUNT",  "BOTLRETURN", "AVGSALE",
};

class DrawerTotalsTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_drawertotals"};

    void SetUp() override
    {
        DataFolder = QString::fromStdString(tmp.path()) + "/";
        Charge2Name = QStringLiteral("DELIVERY charge");
        SaleTax1Name = QStringLiteral("GST");
        SaleTax2Name = QStringLiteral("pst");
    }
    void TearDown() override { resetProgramValues(); }

    // A drawer-totals table with one record per period; period p of the
    // table holds base + p * 1000 + (column number) in every column, and
    // columns the totals do not read hold a large value that must not show.
    void makeTotals(const QString &name, int periods, double base)
    {
        MKDBF(QStringLiteral("EXITOT"), DataFolder + name);
        DBSERVER s(DataFolder + name, false);
        for (int p = 0; p < periods; ++p) {
            ASSERT_TRUE(s.Append());
            for (std::size_t i = 0; i < kColumns.size(); ++i)
                s.FieldPut(QString::fromLatin1(kColumns[i]), value(base, p, int(i)));
            for (const char *unread : {"TENDERED", "NOTAX1SALE", "NOTAX2SALE"})
                s.FieldPut(QString::fromLatin1(unread), 99999.0);
        }
        s.Close();
    }
    static double value(double base, int period, int column)
    {
        return base + period * 1000 + column + 1 + (column == 19 ? 0 : 0.25);
    }
};

TEST_F(DrawerTotalsTest, NoFilesGiveTheLabelledRowsAtZero)
{
    const QList<CombinedTotal> rows = COMBINETOTALS({});
    const QStringList labels = {
        "Cash       ",
        "Visa       ",
        "Amex       ",
        "Mastercard ",
        "Discover   ",
        "Gift Card  ",
        "Debit Card ",
        "Check      ",
        "On Account ",
        "Layaway    ",
        "Customer Credits",
        "Delivery Charge",
        "Gst",
        "Pst",
        "Cash Pay Out",
        "Cash Pay In",
        "Total",
        "Cost Of Goods Sold",
        "Non Taxable Sales",
        "Customer Count",
        "Bottle Return",
        "Average Sale",
    };
    ASSERT_EQ(rows.size(), labels.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].label, labels[i]) << "row " << i + 1;
        EXPECT_EQ(rows[i].amount, 0) << "row " << i + 1;
    }
}

TEST_F(DrawerTotalsTest, TenderLabelsInProperCaseWithTheirBlanks)
{
    TenderNames[0] = QStringLiteral("CASH       ");
    TenderNames[1] = QStringLiteral("VISA");
    TenderNames[2] = QStringLiteral("gift CARD  ");
    TenderNames[3] = QStringLiteral("On Account "); // an account method takes no slot
    const QList<CombinedTotal> rows = COMBINETOTALS({});
    ASSERT_EQ(rows.size(), 22);
    EXPECT_EQ(rows[0].label, QStringLiteral("Cash       "));
    EXPECT_EQ(rows[1].label, QStringLiteral("Visa"));
    EXPECT_EQ(rows[2].label, QStringLiteral("Gift Card  "));
    EXPECT_EQ(rows[3].label, QStringLiteral("Empty"));
}

TEST_F(DrawerTotalsTest, AddsEveryRecordOfEveryTable)
{
    makeTotals(QStringLiteral("TOTAL001.DBF"), 1, 10);
    makeTotals(QStringLiteral("TOTAL002.DBF"), 1, 20);
    makeTotals(QStringLiteral("TOTAL003.DBF"), 3, 30); // closed periods and the open one
    makeTotals(QStringLiteral("TOTAL004.DBF"), 0, 0);  // no records
    // Held open by the caller, as the deposit holds them.
    std::vector<std::unique_ptr<DBSERVER>> held;
    QList<DBSERVER *> tables;
    for (const char *name : {"total001.dbf", "TOTAL002.DBF", "Total003.dbf", "TOTAL004.DBF",
                             "TOTAL005.DBF"}) // the last is not there: adds nothing
    {
        held.push_back(std::make_unique<DBSERVER>(DataFolder + name, false));
        tables.append(held.back().get());
    }
    tables.append(nullptr);
    const QList<CombinedTotal> rows = COMBINETOTALS(tables);
    ASSERT_EQ(rows.size(), 22);
    for (int i = 0; i < 22; ++i) {
        const double expected =
            value(10, 0, i) + value(20, 0, i) + value(30, 0, i) + value(30, 1, i) + value(30, 2, i);
        EXPECT_NEAR(rows[i].amount, expected, 1e-6) << "row " << i + 1 << " " << kColumns[i];
    }
}

} // namespace
