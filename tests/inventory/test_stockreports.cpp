// The stock reports as text: overstock and understock, catalogue and price
// list, item analysis and the purchasing lists, each built over a small
// inventory without the window.
#include "invreports_fixture.h"

#include "inventory/invreports.h"
#include "tables/documents.h"

namespace
{

using Builder = StockReport (*)(DBSERVER &, const StockReportSettings &);

// Runs a report builder directly on the inventory written by writeItems and returns its text. The
// builders share one signature, so run() takes any of them as a function pointer. The day is fixed
// at 9 March 2026 unless a test gives another, which keeps the results the same whenever the tests
// run.
class StockReportsTest : public InventoryReportsTest
{
  protected:
    // The report over the active inventory in its name order.
    StockReport run(Builder build, QDate today = QDate(2026, 3, 9))
    {
        DBSERVER inventory(ActiveInventoryFile, true, false);
        // EXPECT and not ASSERT, because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(inventory.Used());
        inventory.SetOrder(1);
        StockReportSettings settings;
        settings.location = QStringLiteral("POS");
        settings.today = today;
        // Taken from the global at each call, so a test chooses the window's order by setting
        // CurrentOrderKey before it calls run().
        settings.orderKey = CurrentOrderKey;
        settings.workIndex = SettingsFolder + QStringLiteral("invrep3.cdx");
        StockReport report = build(inventory, settings);
        // Cuts the padding at the end of each line but keeps at least one character, which is why
        // blank lines are expected as " ". A line that ends in "\r" does not end in a space, so
        // its padding stays, as in the product lines of the catalogue.
        for (QString &line : report.lines)
            while (line.endsWith(QLatin1Char(' ')) && line.size() > 1)
                line.chop(1);
        return report;
    }
};

// Columns are counted from 1 and both ends are included: col(line, 91, 100) is mid(90, 10), ten
// characters.
QString col(const QString &line, int from, int to)
{
    return line.mid(from - 1, to - from + 1);
}

TEST(StockReportPieces, NumbersAreRoundedAndNeverCut)
{
    // 2.005 has no exact binary form and is stored slightly below its value, yet it must round up
    // to 2.01 as the decimal number would.
    EXPECT_EQ(reportNumber(2.005, 8, 2), "    2.01");
    // A negative amount that rounds to nothing prints without a minus sign.
    EXPECT_EQ(reportNumber(-0.001, 6, 2), "  0.00");
    // The text needs ten characters where the width is nine. The width is a minimum, so the number
    // grows out of its column and loses no digit.
    EXPECT_EQ(reportNumber(1000000, 9, 2), "1000000.00");
    EXPECT_EQ(ExactSum::of(1234567890.5, 2).text(12), "1234567890.50");
    // Each product is 0.0333, and ten of them make 0.333, printed as 0.33. Rounding each product
    // to cents before adding would give 0.30.
    ExactSum sum;
    for (int i = 0; i < 10; ++i)
        sum += ExactSum::product(0.1, 2, 0.333, 3);
    EXPECT_EQ(sum.text(), "0.33");
    // Blanks around the name are ignored, a blank name is never in the list, and letter case
    // counts. The analysis test relies on the last rule with its department "service".
    EXPECT_TRUE(inServiceList(QStringLiteral(" LAB "), serviceList()));
    EXPECT_FALSE(inServiceList(QStringLiteral("   "), serviceList()));
    EXPECT_FALSE(inServiceList(QStringLiteral("service"), serviceList()));
    // "one two" fits in 8 characters, and adding " three" would not. In the next check an empty
    // line inside the text is kept, while the line break at its end adds no further line.
    EXPECT_EQ(wrapMemoLines(QStringLiteral("one two three"), 8), (QStringList{"one two", "three"}));
    EXPECT_EQ(wrapMemoLines(QStringLiteral("a\r\n\r\nb\r\n"), 95), (QStringList{"a", "", "b"}));
}

TEST(StockReportPieces, OverstockWeekDropsTheFraction)
{
    // The week is the day of the year of last week's Monday divided by 7. For 31 December 2026
    // that Monday is 21 December, day 355, and 355 / 7 = 50.7 gives 50. A Monday in the old year
    // gives week 1, so the result does not drop to 0 there.
    const struct {
        QDate today;
        int week;
    } cases[] = {
        {QDate(2026, 1, 3), 1},  // last week's Monday in the old year
        {QDate(2026, 1, 26), 2}, // 19 days: 2.7 weeks
        {QDate(2026, 3, 9), 8},  // Monday 2 March: 61 days
        {QDate(2026, 12, 31), 50},
    };
    for (const auto &c : cases)
        EXPECT_EQ(overstockWeek(c.today), c.week) << c.today.toString().toStdString();
}

TEST_F(StockReportsTest, OverstockCountsRecentWeeksAndCostsTheExcess)
{
    // A1 and A2 are overstocked. A2 has no average cost, so its last cost is used. S1 belongs to a
    // service department and is left out with its heading. B1 is below its base stock, so BAKERY
    // gets a heading without items.
    writeItems({
        {{"PLU", "A1"},
         {"PROD", "Anvil"},
         {"DEPT", "TOOLS"},
         {"ONHAND", 20},
         {"BASTOCK", 5},
         {"WEEKLY", "4,5,6"},
         {"AVGCOST", 2.0}},
        {{"PLU", "A2"}, {"PROD", "Axe"}, {"DEPT", "TOOLS"}, {"ONHAND", 10}, {"LASTCOST", 1.5}},
        {{"PLU", "S1"}, {"PROD", "Setup"}, {"DEPT", "SERVICE"}, {"ONHAND", 10}},
        {{"PLU", "B1"}, {"PROD", "Bread"}, {"DEPT", "BAKERY"}, {"ONHAND", 1}, {"BASTOCK", 5}},
    });
    // Week 1 is counted three times: 4 * 3 / 3 = 4, so 20 - 5 - 8 = 7 over.
    const StockReport early = run(overstockReport, QDate(2026, 1, 3));
    EXPECT_EQ(early.title.split("\r\n").at(0), "OVERSTOCK REPORT FOR LOCATION POS");
    EXPECT_EQ(early.itemLines, 2);
    // The costs add up to 29.00: 7 units of A1 at 2.00 are 14.00, and 10 units of A2 at 1.50 are
    // 15.00.
    const QStringList expected = {
        "DEPT: BAKERY",
        " ",
        " ",
        "DEPT: TOOLS",
        dashes(105),
        "A1               Anvil                                          5       0.00      20.00"
        "         7.00",
        "A2               Axe                                            0       0.00      10.00"
        "        10.00",
        "COST OF OVERSTOCK IN DEPT. TOOLS: 29.00",
        dashes(105),
        "TOTAL COST OF OVERSTOCK INVENTORY: 29.00",
        " ",
        "Items with normal onhand quantities may be listed as overstocked if they have not had "
        "sales in the",
        "last three weeks or have large amounts of stock on order.",
    };
    EXPECT_EQ(linesText(early.lines), linesText(expected));
    // The last column ends at 100, which is what the columns 91 to 100 read further down depend
    // on.
    EXPECT_EQ(early.lines.at(5).size(), 100);

    // Week 2 reads entries 2, 1 and 1: (5 + 4 + 4) / 3 = 4.33, rounded 4.
    const StockReport second = run(overstockReport, QDate(2026, 1, 26));
    // The average is rounded before it is doubled: 20 - 5 - 8 = 7. With 4.33 unrounded the excess
    // would be 6.33.
    EXPECT_EQ(col(second.lines.at(5), 91, 100), "      7.00");
}

// Every department with an ordinary item gets its heading, however its
// records lie: TOYS holds a service item first and an unflagged item after
// it. A first department of service items only still heads the report.
TEST_F(StockReportsTest, OverstockHeadsEveryDepartmentWithItems)
{
    writeItems({
        {{"PLU", "F1"}, {"PROD", "Fitting"}, {"DEPT", "ADMIN"}, {"ITEMTYPE", "SERVICE"}},
        {{"PLU", "R1"}, {"PROD", "Rental kit"}, {"DEPT", "TOYS"}, {"ITEMTYPE", "RENTAL"}},
        {{"PLU", "T1"}, {"PROD", "Top"}, {"DEPT", "TOYS"}, {"ONHAND", 9}, {"PRTFLAG", false}},
        {{"PLU", "B1"}, {"PROD", "Bread"}, {"DEPT", "BAKERY"}, {"ONHAND", 1}, {"BASTOCK", 5}},
    });
    const StockReport r = run(overstockReport);
    const QStringList expected = {
        "DEPT: ADMIN", " ",
        " ",           "DEPT: BAKERY",
        dashes(105),   " ",
        "DEPT: TOYS",  dashes(105),
        dashes(105),   "TOTAL COST OF OVERSTOCK INVENTORY: 0.00",
    };
    // Only the leading lines are compared. The closing note that follows them is covered by the
    // test before.
    EXPECT_EQ(linesText(r.lines.mid(0, expected.size())), linesText(expected));
    // Bread is below its base stock and Top is not flagged, so there are headings but no item
    // lines.
    EXPECT_EQ(r.itemLines, 0);
}

TEST_F(StockReportsTest, UnderstockListsItemsAtOrBelowTheirLevels)
{
    // H has no level set and is listed at half a unit. R and B are listed because a quantity equal
    // to the level counts as low. Q has only a reorder quantity, which is not a level, and U is
    // out of stock but not flagged.
    writeItems({
        {{"PLU", "H"}, {"PROD", "Half"}, {"ONHAND", 0.5}},
        {{"PLU", "R"}, {"PROD", "Reorder point"}, {"ONHAND", 5}, {"ROP", 5}},
        {{"PLU", "Q"}, {"PROD", "Quantity only"}, {"ONHAND", 3}, {"ROQ", 10}},
        {{"PLU", "B"}, {"PROD", "Base"}, {"ONHAND", 4}, {"BASTOCK", 4}},
        {{"PLU", "U"}, {"PROD", "Unflagged"}, {"ONHAND", 0}, {"PRTFLAG", false}},
    });
    const StockReport r = run(understockReport);
    EXPECT_TRUE(r.title.endsWith("ROP    ONORDER\r\n"));
    // ASSERT, because the checks below read the lines by index. They come in name order: Base,
    // Half, Reorder point.
    ASSERT_EQ(r.lines.size(), 3);
    EXPECT_EQ(r.lines.at(0).toStdString(),
              "B                Base                                         4          4.00     "
              "      0       0.00");
    EXPECT_TRUE(r.lines.at(1).startsWith("H "));
    EXPECT_TRUE(r.lines.at(2).startsWith("R "));
}

TEST_F(StockReportsTest, CatalogueEntriesAndCount)
{
    // Clamp is not flagged, so it appears only in the count "out of 3". The blank lines inside
    // Bolt's notes, the one made of spaces included, are dropped from the catalogue.
    writeItems({
        {{"PLU", "A100"}, {"PROD", "Anvil"}, {"BSIZE", "EA"}, {"UNITPRICE1", 10.0}},
        {{"PLU", "B200"}, {"PROD", "Bolt"}, {"NOTES", "Zinc plated.\r\n\r\n   \r\nBox of 50."}},
        {{"PLU", "C300"}, {"PROD", "Clamp"}, {"PRTFLAG", false}},
    });
    // The answer has to be queued before run(), since the report asks its question while it is
    // being built.
    messages.answer(MessageReply::No);
    const StockReport r = run(catalogReport);
    EXPECT_EQ(r.title, "CATALOG FOR LOCATION POS");
    const QStringList expected = {
        dashes(108),
        "Anvil   EA    \r",
        " ",
        " ",
        "Item No. A100   Price: 10.00",
        dashes(108),
        " ",
        "Bolt         \r",
        " ",
        "Zinc plated.",
        "Box of 50.",
        " ",
        "Item No. B200   Price: 0.00",
        dashes(108),
        " ",
        dashes(108),
        "REPORTING 2 FLAGGED ITEMS OUT OF 3",
    };
    EXPECT_EQ(linesText(r.lines), linesText(expected));
}

TEST_F(StockReportsTest, PriceListLevelsGroupingAndItemsWithoutCode)
{
    // The item without a code is not listed although it is flagged; it counts only in the total of
    // 4.
    writeItems({
        {{"PLU", "Z9"},
         {"PROD", "Apple"},
         {"DEPT", "FRUIT"},
         {"UNITPRICE1", 1.0},
         {"UNITPRICE2", 0.9},
         {"UNITPRICE3", 0.8}},
        {{"PLU", "A1"}, {"PROD", "Banana"}, {"DEPT", "FRUIT"}, {"UNITPRICE1", 2.0}},
        {{"PLU", ""}, {"PROD", "No code"}, {"DEPT", "FRUIT"}},
        {{"PLU", "M1"}, {"PROD", "Milk"}, {"DEPT", "DAIRY"}, {"UNITPRICE1", 3.0}},
    });
    // One level, not grouped: the window's name order.
    messages.answer({MessageReply::No, MessageReply::No});
    StockReport r = run(priceListReport);
    EXPECT_TRUE(
        r.title.endsWith("PRODUCT                                       PRICE\r\n" + dashes(105)));
    QStringList expected = {
        "Z9                Apple                                          1.00",
        "A1                Banana                                         2.00",
        "M1                Milk                                           3.00",
        dashes(105),
        "REPORTING 3 FLAGGED ITEMS OUT OF 4",
    };
    EXPECT_EQ(linesText(r.lines), linesText(expected));
    // Once the padding is cut, a line with one price level ends at column 69, the last digit of
    // the price.
    EXPECT_EQ(QString(r.lines.at(0)).size(), 69);

    // Three levels, grouped by department and, the window ordered by code,
    // by code within each.
    CurrentOrderKey = QStringLiteral("Stock Code");
    messages.answer({MessageReply::Yes, MessageReply::Yes});
    // The name order would put Apple before Banana. Here A1 comes before Z9, which shows that the
    // key set above reaches the report.
    r = run(priceListReport);
    expected = {
        "DEPT: DAIRY",
        " ",
        "M1                Milk                                           3.00          0.00    "
        "      0.00",
        " ",
        "DEPT: FRUIT",
        dashes(105),
        "A1                Banana                                         2.00          0.00    "
        "      0.00",
        "Z9                Apple                                          1.00          0.90    "
        "      0.80",
        dashes(105),
        "REPORTING 3 FLAGGED ITEMS OUT OF 4",
    };
    EXPECT_EQ(linesText(r.lines), linesText(expected));
}

TEST_F(StockReportsTest, AnalysisTotalsListedItemsAndDepartments)
{
    // The gross total of 500 is 300 from A1, 100 from the gift card and 100 from the item without
    // a code. The last two have no line of their own but still count as sales.
    writeItems({
        {{"PLU", "A1"},
         {"PROD", "Anvil"},
         {"DEPT", "TOOLS"},
         {"YTDGROSS", 300.0},
         {"YTDTOTAL", 10.0},
         {"ONHAND", 5},
         {"AVGCOST", 20.0}},
        {{"PLU", "N1"},
         {"PROD", "Nail"},
         {"DEPT", "TOOLS"},
         {"ONHAND", 10},
         {"LASTCOST", 1.0},
         {"UNITPRICE1", 4.0}},
        {{"PLU", "G1"},
         {"PROD", "Gift card"},
         {"DEPT", "CARDS"},
         {"ITEMTYPE", "GIFT CARD"},
         {"YTDGROSS", 100.0}},
        {{"PLU", ""}, {"PROD", "No code"}, {"DEPT", "TOOLS"}, {"YTDGROSS", 100.0}},
        {{"PLU", "E1"}, {"PROD", "Empty"}, {"DEPT", "EMPTY"}},
        {{"PLU", "L1"}, {"PROD", "Labour"}, {"DEPT", "service"}, {"YTDGROSS", 50.0}},
    });
    messages.answer(MessageReply::Yes);
    // A1 sold 10 units for 300, or 30 each. Less its cost of 20 that leaves 10.00, and 10 / 30 is
    // the 0.33. N1 has no sales, so its price of 4 less the cost of 1 gives 3.00 and 0.75. The
    // shares of A1 are 300 / 500 = 60.00 and 100 / 110 = 90.91.
    const StockReport r = run(analysisReport);
    EXPECT_TRUE(r.title.startsWith("ITEM ANALYSIS  SORTED BY DEPARTMENT FOR LOCATION POS\r\n"));
    // Gross total 500 (the service department in small letters is left out
    // of the totals); stock-cost base 100 + 10 = 110.
    const QStringList expected = {
        "DEPT: CARDS",
        "DEPT: EMPTY",
        "E1               Empty                                       0.00     0.00     0.00  "
        "     0.00        0.00    0.00    0.00",
        "DEPT: TOOLS",
        "A1               Anvil                                     300.00    10.00     0.33  "
        "    10.00      100.00   60.00   90.91",
        "N1               Nail                                        0.00     3.00     0.75  "
        "     0.00       10.00    0.00    9.09",
        QString(54, ' ') + dashes(11) + QString(43, ' ') + dashes(6) + "  " + dashes(6),
        QString(54, ' ') + "     300.00" + QString(43, ' ') + " 60.00  100.00",
        " ",
        "DEPT: service",
        "L1               Labour                                     50.00     0.00     0.00  "
        "     0.00        0.00   10.00    0.00",
        QString(54, ' ') + dashes(11) + QString(43, ' ') + dashes(6) + "  " + dashes(6),
        QString(54, ' ') + "      50.00" + QString(43, ' ') + " 10.00    0.00",
        " ",
        " ",
        "YEAR-TO-DATE GROSS SALES : 500.00",
        "COST OF ONHAND INVENTORY : 110.00",
        "REPORTING 4 FLAGGED ITEMS OUT OF 6",
    };
    // TOOLS adds up to 300, not 400, because its subtotal covers the printed lines only. The
    // service line shows 50 / 500 = 10.00 although its 50 is not part of the 500.
    EXPECT_EQ(linesText(r.lines), linesText(expected));
}

TEST_F(StockReportsTest, AnalysisWithoutGroupingComesLargestFirstAndZeroTotals)
{
    writeItems({
        {{"PLU", "S"}, {"PROD", "Small"}, {"YTDGROSS", 10.0}},
        {{"PLU", "L"}, {"PROD", "Large"}, {"YTDGROSS", 90.0}},
    });
    messages.answer(MessageReply::No);
    StockReport r = run(analysisReport);
    ASSERT_GE(r.lines.size(), 2);
    EXPECT_TRUE(r.lines.at(0).startsWith("L "));
    EXPECT_TRUE(r.lines.at(1).startsWith("S "));
    EXPECT_EQ(r.lines.last(), "REPORTING 2 FLAGGED ITEMS OUT OF 2");

    // Writes a new inventory in place of the two items above, so Zero is the first line.
    writeItems({{{"PLU", "Z"}, {"PROD", "Zero"}}});
    messages.answer(MessageReply::No);
    r = run(analysisReport);
    // Both totals are zero here, and the two shares print as 0.00 instead of being divided by
    // zero.
    EXPECT_EQ(col(r.lines.at(0), 109, 122), "  0.00    0.00");
}

TEST_F(StockReportsTest, PurchasingLists)
{
    // Each list picks its items by its own quantity: ONORDER, BACKORD or RECVD. N1 and U1 are not
    // flagged, which tells the lists that heed the flag from those that do not.
    writeItems({
        {{"PLU", "N1"},
         {"PROD", "No supplier"},
         {"DEPT", "D1"},
         {"ONORDER", 2.0},
         {"ORDATE", QDate(2026, 2, 1)},
         {"PRTFLAG", false},
         {"BACKORD", 1.0}},
        {{"PLU", "A1"},
         {"PROD", "Acme one"},
         {"DEPT", "D2"},
         {"SUPPLIER", "ACME"},
         {"ONORDER", 3.0},
         {"BACKORD", 2.0},
         {"RECVD", 4.0},
         {"LASTSHIP", QDate(2026, 3, 1)}},
        {{"PLU", "A2"},
         {"PROD", "Acme two"},
         {"DEPT", "D3"},
         {"SUPPLIER", "ACME"},
         {"BACKORD", 5.0},
         {"RECVD", 0.0}},
        {{"PLU", "U1"},
         {"PROD", "Unflagged received"},
         {"DEPT", "D4"},
         {"RECVD", 1.0},
         {"PRTFLAG", false}},
    });
    // N1 is listed although it is not flagged. A2 and U1 have nothing on order. A1 has no order
    // date, so its line ends with the quantity once the padding is cut.
    StockReport r = run(onOrderReport);
    QStringList expected = {
        "N1               No supplier                                                          "
        "      2.00  02/01/2026",
        dashes(105),
        "A1               Acme one                                ACME                         "
        "      3.00",
    };
    EXPECT_EQ(linesText(r.lines), linesText(expected));

    // A2 belongs to D3 but gets no heading of its own: it follows A1, which has the same supplier,
    // under the heading of D2.
    r = run(customerOrdersReport);
    expected = {
        "DEPT: D1",
        " ",
        "N1               No supplier                                                          "
        "       2.00         1.00",
        " ",
        "DEPT: D2",
        dashes(108),
        "A1               Acme one                                ACME                         "
        "       3.00         2.00",
        "A2               Acme two                                ACME                         "
        "       0.00         5.00",
    };
    EXPECT_EQ(linesText(r.lines), linesText(expected));

    // Set to false first, so that the check after the run shows the report itself turning the wide
    // form on.
    WideReportForm = false;
    r = run(stockReceivedReport);
    EXPECT_TRUE(WideReportForm);
    expected = {
        "DEPT: D2",
        " ",
        "A1                Acme one                               ACME                     03/01/"
        "2026        4.00",
        " ",
        "DEPT: D4",
        dashes(105),
    };
    EXPECT_EQ(linesText(r.lines), linesText(expected));
    // U1 was received but is not flagged, so its department gets a heading and no item line. A2
    // received 0 and does not even bring up D3.
    EXPECT_EQ(r.itemLines, 1);
}

} // namespace
