// The sales and stock-value reports as text, each built over a small
// inventory without the window, and the sales report run from the window's
// commands.
#include "invreports_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "common/dates.h"
#include "controls/datesle.h"
#include "inventory/invreports.h"
#include "platform/paths.h"
#include "reports/getmonth.h"
#include "support/named_child.h"
#include "support/recorded_status.h"
#include "support/scoped_window.h"
#include "support/scripted_dates.h"

namespace
{

// The report functions open their dialogs and ask their questions while they run, so a test queues
// its answers with chooseDates, chooseMonth and messages.answer first and calls run() afterwards.
// Table rows must be written before run() as well, since it opens the inventory itself.
class SalesReportsTest : public InventoryReportsTest
{
  protected:
    // Build is anything callable with a table and the settings. Reports of that shape are passed
    // by name, while those that also need an owner window or a caption are wrapped in a lambda.
    // The report is returned by value, so its lines can be checked after the table object is gone.
    template <class Build> StockReport run(Build build)
    {
        DBSERVER inventory(ActiveInventoryFile, true, false);
        // An EXPECT, because the ASSERT macros return without a value and so can't be used in a
        // function that returns a report.
        EXPECT_TRUE(inventory.Used());
        inventory.SetOrder(1);
        StockReportSettings settings;
        settings.location = QStringLiteral("POS");
        // The date comes from the test clock, which is what lets the titles be compared with fixed
        // text such as MARCH 9, 2026. A test that needs another day sets the clock before it calls
        // run().
        settings.today = clock.today();
        settings.orderKey = CurrentOrderKey;
        settings.workIndex = SettingsFolder + QStringLiteral("invrep3.cdx");
        StockReport report = build(inventory, settings);
        // Trailing blanks are cut so that expected lines needn't be padded to the report's width.
        // One character is kept, so a line of blanks becomes " " and not an empty string, which is
        // how spacer lines appear in the expected lists.
        for (QString &line : report.lines)
            while (line.endsWith(QLatin1Char(' ')) && line.size() > 1)
                line.chop(1);
        return report;
    }
    // The date dialog answered with two dates (null: Cancel).
    void chooseDates(QDate from, QDate to) { answerDates(dialogs, from, to); }
    // The month dialog: -1 Cancel, -2 the close box, 0 the year to date,
    // else that month; `subtotal` the box to click first.
    void chooseMonth(int month, const char *subtotal = nullptr)
    {
        // The handler runs later, when the report opens its dialog, so both arguments are captured
        // by value. The text behind subtotal is not copied: it must still exist at that time, as a
        // string literal does.
        dialogs.then([month, subtotal](QDialog *d) {
            auto *dialog = qobject_cast<GETMONTH *>(d);
            // A different dialog makes the cast null. The test is then marked as failed and the
            // dialog answered as rejected, so the run can end instead of using a null pointer.
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return int(QDialog::Rejected);
            if (subtotal)
                dialog->findChild<QCheckBox *>(QLatin1String(subtotal))->click();
            // Cancel and the close box both return Rejected, so the result code can't tell them
            // apart. The difference has to come from the dialog's own handlers: the department
            // summary ends on Cancel but reports the year to date after the close box.
            if (month == -1) {
                dialog->RCANCELBUTTON();
                return int(QDialog::Rejected);
            }
            if (month == -2) {
                dialog->reject();
                return int(QDialog::Rejected);
            }
            // Months count from 1 and the list of names from 0, so month 2 takes entry 1,
            // FEBRUARY. The choice is made before OKBUTTON() is called, since that call accepts
            // what the dialog holds at that moment.
            if (month == 0)
                testsupport::namedChild<QRadioButton>(dialog, "YTDBUTTON")->click();
            else
                testsupport::namedChild<QComboBox>(dialog, "MONTHCOMBOBOX")
                    ->setEditText(MonthNames.at(month - 1));
            dialog->OKBUTTON();
            return int(QDialog::Accepted);
        });
    }
};

// Columns count from 1 and both ends are included, as on a printed page: col(line, 74, 83) is
// mid(73, 10). A line that ends earlier gives a shorter or empty string, so a missing column fails
// the comparison without reading out of range.
QString col(const QString &line, int from, int to)
{
    return line.mid(from - 1, to - from + 1);
}

// --- stock value -------------------------------------------------------------------------

TEST_F(SalesReportsTest, StockValueCostsFromLastCostAndTotalsAsThePartsSay)
{
    // Anvil's average cost is 0, so its cost has to come from the last cost. Bolt has none on hand
    // and gets no line. Unflagged would add 9.00 to the cost if its flag were ignored.
    writeItems({
        {{"PLU", "A1"},
         {"PROD", "Anvil"},
         {"DEPT", "TOOLS"},
         {"ONHAND", 2.0},
         {"AVGCOST", 0.0},
         {"LASTCOST", 4.25},
         {"UNITPRICE1", 10.0}},
        {{"PLU", "B1"},
         {"PROD", "Bolt"},
         {"DEPT", "TOOLS"},
         {"ONHAND", 0.0},
         {"AVGCOST", 1.0},
         {"UNITPRICE1", 2.0}},
        // No code: in the cost total only.
        {{"PLU", ""}, {"PROD", "Cable"}, {"DEPT", "TOOLS"}, {"ONHAND", 1.0}, {"AVGCOST", 3.0}},
        // A kit type: in the cost total, not listed.
        {{"PLU", "K1"},
         {"PROD", "Kit box"},
         {"DEPT", "TOOLS"},
         {"ITEMTYPE", "KIT"},
         {"ONHAND", 1.0},
         {"AVGCOST", 7.0}},
        // A gift-card department: listed, not in the cost total.
        {{"PLU", "G1"},
         {"PROD", "Gift"},
         {"DEPT", "GIFT CARD"},
         {"ONHAND", 1.0},
         {"AVGCOST", 5.0},
         {"UNITPRICE1", 5.0}},
        // No department: listed and costed.
        {{"PLU", "N1"}, {"PROD", "Nail"}, {"ONHAND", 3.0}, {"AVGCOST", 0.333}, {"UNITPRICE1", 1.0}},
        {{"PLU", "U1"},
         {"PROD", "Unflagged"},
         {"PRTFLAG", false},
         {"ONHAND", 9.0},
         {"AVGCOST", 1.0}},
    });
    messages.answer(MessageReply::No);
    const StockReport r = run(stockValueReport);
    EXPECT_TRUE(WideReportForm);
    EXPECT_EQ(r.itemLines, 3);
    // Three item lines, the rule and the total. This is an ASSERT because the checks below index
    // the list directly.
    ASSERT_EQ(r.lines.size(), 5) << linesText(r.lines);
    // Name order: Anvil, Gift, Nail.
    const QString &anvil = r.lines[0];
    EXPECT_EQ(col(anvil, 1, 16).trimmed(), "A1");
    EXPECT_EQ(col(anvil, 55, 62), "    2.00");
    EXPECT_EQ(col(anvil, 65, 72), "    4.25");
    // 2 on hand x 4.25 last cost; the price side is 2 x 10.00 = 20.00.
    EXPECT_EQ(col(anvil, 74, 83), "      8.50");
    EXPECT_EQ(col(anvil, 85, 92), "   10.00");
    EXPECT_EQ(col(anvil, 94, 103), "     20.00");
    EXPECT_EQ(col(r.lines[1], 1, 16).trimmed(), "G1");
    // The product is 0.999, shown to two decimals.
    EXPECT_EQ(col(r.lines[2], 74, 83), "      1.00"); // 3 x 0.333
    EXPECT_EQ(r.lines[3], QString(74, ' ') + "===========         ===========");
    // Cost: 8.50 + 3.00 + 7.00 + 1.00; price: 20.00 + 5.00 + 3.00.
    EXPECT_EQ(col(r.lines[4], 76, 85), "     19.50");
    // The totals stand two columns to the right of the amounts they add: items use 74 to 83 and 94
    // to 103, totals 76 to 85 and 96 to 105.
    EXPECT_EQ(col(r.lines[4], 96, 105), "     28.00");
}

TEST_F(SalesReportsTest, StockValueGroupedPassesOverServiceDepartments)
{
    // The departments sort as KIT, SAWS, SERVICE, TAPE, which puts one that is passed over at the
    // very start and another between two ordinary ones. Those two positions behave differently in
    // the output. Tape's 4 x 2500000 gives an amount one character wider than its ten-character
    // column.
    writeItems({
        {{"PLU", "L1"}, {"PROD", "Fitting"}, {"DEPT", "KIT"}, {"ONHAND", 1.0}, {"AVGCOST", 1.0}},
        {{"PLU", "S1"},
         {"PROD", "Saw"},
         {"DEPT", "SAWS"},
         {"ONHAND", 1.0},
         {"AVGCOST", 2.0},
         {"UNITPRICE1", 3.0}},
        {{"PLU", "R1"}, {"PROD", "Rental"}, {"DEPT", "SERVICE"}, {"ONHAND", 1.0}, {"AVGCOST", 2.0}},
        {{"PLU", "T1"},
         {"PROD", "Tape"},
         {"DEPT", "TAPE"},
         {"ONHAND", 4.0},
         {"AVGCOST", 2500000.0},
         {"UNITPRICE1", 3000000.0}},
    });
    messages.answer(MessageReply::Yes);
    const StockReport r = run(stockValueReport);
    const QString rule = QString(74, ' ') + "-----------         -----------";
    // The first heading is the first department even when it is passed
    // over later; SERVICE is passed over before the next heading.
    const QStringList expected = {
        "DEPT: KIT",
        " ",
        r.lines.value(2), // the kit department's item line
        rule,
        QString(75, ' ') + "      1.00" + QString(10, ' ') + "      0.00",
        " ",
        "DEPT: SAWS",
        dashes(105),
        r.lines.value(8),
        rule,
        QString(75, ' ') + "      2.00" + QString(10, ' ') + "      3.00",
        " ",
        "DEPT: TAPE",
        dashes(105),
        r.lines.value(14),
        rule,
        // Past its width, written in full.
        QString(75, ' ') + "10000000.00" + QString(10, ' ') + "12000000.00",
        QString(74, ' ') + "===========         ===========",
        QString(75, ' ') + "10000002.00" + QString(10, ' ') + "12000003.00",
    };
    // The grand cost is 2.00 + 10000000.00: the kit department's 1.00 shows in its own group total
    // but is not carried into the last line. The first heading is followed by a blank line, the
    // later ones by a row of dashes.
    EXPECT_EQ(linesText(r.lines), linesText(expected));
    // The item lines in the expected list were taken from the report itself, so the comparison
    // above proves their position but not their content. These two checks tie them to the right
    // items. value() gives an empty string if the report is too short.
    EXPECT_EQ(col(r.lines.value(2), 1, 16).trimmed(), "L1");
    EXPECT_EQ(col(r.lines.value(14), 1, 16).trimmed(), "T1");
}

// --- top sellers -------------------------------------------------------------------------

TEST_F(SalesReportsTest, TopSellersRankAndLimit)
{
    QList<ItemFields> items;
    // Gross runs from 0 to 29 twice, so every amount is a tie between two items, while the volumes
    // 60 down to 1 are all different. Ranking by gross therefore starts with P59 and P29, and
    // ranking by volume with P00.
    for (int i = 0; i < 60; ++i)
        items << ItemFields{{"PLU", QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))},
                            {"PROD", QStringLiteral("Item %1").arg(i)},
                            {"YTDGROSS", double(i % 30)},
                            {"YTDTOTAL", double(60 - i)}};
    // The largest gross belongs to an item without a flag. It must not be listed, yet it counts in
    // the store gross that the shares are taken from: 29 of 1000 is 2.90, where 29 of 870 would be
    // 3.33.
    items << ItemFields{{"PLU", "Z"}, {"PRTFLAG", false}, {"YTDGROSS", 130.0}};
    writeItems(items);
    // The report takes its period from this global and opens no month dialog here, so it has to be
    // set before run(). Zero means the year to date.
    ReportMonth = 0;
    // No, No: the top 50 by gross.
    messages.answer(MessageReply::No);
    messages.answer(MessageReply::No);
    StockReport r = run(topSellersReport);
    EXPECT_EQ(r.itemLines, 50);
    ASSERT_EQ(r.lines.size(), 52);
    // 29.00 twice: the later record first.
    EXPECT_EQ(col(r.lines[0], 1, 16).trimmed(), "P59");
    EXPECT_EQ(col(r.lines[1], 1, 16).trimmed(), "P29");
    EXPECT_EQ(col(r.lines[0], 75, 84), "     29.00");
    // Store gross: 2 x (0 + .. + 29) + 130 = 1000.
    EXPECT_EQ(col(r.lines[0], 87, 94), "    2.90");
    EXPECT_TRUE(r.title.startsWith("YEAR-TO-DATE TOP GROSSING ITEMS FOR LOCATION POS\r\n"));

    // Yes, Yes: every flagged item by volume, with its gross and share.
    messages.answer(MessageReply::Yes);
    messages.answer(MessageReply::Yes);
    r = run(topSellersReport);
    EXPECT_EQ(r.itemLines, 60);
    EXPECT_EQ(col(r.lines[0], 1, 16).trimmed(), "P00");
    EXPECT_EQ(col(r.lines[0], 59, 70), "       60.00");
    EXPECT_EQ(col(r.lines[0], 75, 84), "      0.00");
    // The second line is P01 with a gross of 1.00, and 1 of 1000 is 0.10 percent.
    EXPECT_EQ(col(r.lines[1], 87, 94), "    0.10");
    // 60 + 59 + .. + 1 = 1830. The gross beside it is 870, the sum of the listed items, and not
    // the store gross of 1000.
    EXPECT_EQ(col(r.lines.last(), 58, 70), "      1830.00");
    EXPECT_EQ(col(r.lines.last(), 73, 84), "      870.00");
    EXPECT_TRUE(r.title.startsWith("YEAR-TO-DATE TOP VOLUME SELLERS FOR LOCATION POS\r\n"));
}

TEST_F(SalesReportsTest, TopSellersOfAMonthWithNoStoreGross)
{
    // Neither item has a gross, so the store gross is zero and the share must come out as 0.00
    // although there is nothing to divide by. The negative volume is still ranked and listed,
    // below the positive one.
    writeItems({{{"PLU", "A"}, {"MAR_VOLUME", 3.0}}, {{"PLU", "B"}, {"MAR_VOLUME", -1.0}}});
    ReportMonth = 3;
    messages.answer(MessageReply::Yes);
    messages.answer(MessageReply::Yes);
    const StockReport r = run(topSellersReport);
    ASSERT_EQ(r.itemLines, 2);
    EXPECT_TRUE(r.title.startsWith("MARCH TOP VOLUME SELLERS"));
    EXPECT_EQ(col(r.lines[0], 1, 16).trimmed(), "A");
    EXPECT_EQ(col(r.lines[1], 59, 70), "       -1.00");
    EXPECT_EQ(col(r.lines[0], 87, 94), "    0.00");
}

// --- monthly gross and department summary ----------------------------------------------------

TEST_F(SalesReportsTest, MonthlyGrossAddsEveryFlaggedItem)
{
    // An item without a code and a kit both count here, unlike in the stock value listing: January
    // is 50.00 + 50.00. The 70.00 of the item without a flag stays out.
    writeItems({
        {{"PLU", "A"}, {"JAN_GROSS", 50.0}, {"DEC_GROSS", 0.01}},
        {{"PLU", ""}, {"ITEMTYPE", "KIT"}, {"JAN_GROSS", 50.0}},
        {{"PLU", "C"}, {"PRTFLAG", false}, {"JAN_GROSS", 70.0}},
    });
    const StockReport r = run(monthlyGrossReport);
    EXPECT_EQ(r.itemLines, 2);
    ASSERT_EQ(r.lines.size(), 16) << linesText(r.lines);
    EXPECT_EQ(r.lines[0], "JANUARY   :       100.00");
    EXPECT_EQ(r.lines[1], "FEBRUARY  :         0.00");
    EXPECT_EQ(r.lines[11], "DECEMBER  :         0.01");
    EXPECT_EQ(r.lines[12], "            ------------");
    EXPECT_EQ(r.lines[13], "TOTAL     :       100.01");
    EXPECT_EQ(r.lines[15], "REPORTING 2 FLAGGED ITEMS OUT OF 3");
    EXPECT_EQ(r.title, "GROSS SALES BY MONTH FOR LOCATION POS ENDING ON MARCH 9, 2026\r\n");
}

TEST_F(SalesReportsTest, DepartmentSummaryByMonthAndYear)
{
    // YTDGROSS holds 999.00 to show that it isn't used: the year for TOOLS is 10.00 + 5.00. The
    // kit and the item without a code would each add 40.00 if they were let in. PAINT has no
    // flagged item but still gets a line, with 0.00.
    writeItems({
        {{"PLU", "A"},
         {"DEPT", "TOOLS"},
         {"FEB_GROSS", 10.0},
         {"MAR_GROSS", 5.0},
         {"YTDGROSS", 999.0}},
        {{"PLU", "K"}, {"DEPT", "TOOLS"}, {"ITEMTYPE", "KIT"}, {"MAR_GROSS", 40.0}},
        {{"PLU", ""}, {"DEPT", "TOOLS"}, {"MAR_GROSS", 40.0}},
        {{"PLU", "U"}, {"DEPT", "PAINT"}, {"PRTFLAG", false}, {"MAR_GROSS", 8.0}},
        {{"PLU", "N"}, {"DEPT", ""}, {"MAR_GROSS", 0.0}},
    });
    // The close box: the year to date, from the twelve months.
    chooseMonth(-2);
    StockReport r = run(departmentSummaryReport);
    EXPECT_EQ(linesText(r.lines),
              linesText({dashes(80), "PAINT                    0.00",
                         "TOOLS                   15.00", dashes(80), "TOTAL SALES:      15.00"}));
    EXPECT_EQ(r.itemLines, 2);
    EXPECT_EQ(r.title, "YEAR-TO-DATE DEPARTMENT SALES REPORT FOR LOCATION POS\r\nENDING ON "
                       "MARCH 9, 2026");

    chooseMonth(2);
    r = run(departmentSummaryReport);
    EXPECT_EQ(r.lines.value(2), "TOOLS                   10.00");
    EXPECT_EQ(r.title, "DEPARTMENT SALES REPORT FOR LOCATION POS \r\nREPORTING FOR MONTH OF "
                       "FEBRUARY\r\n");

    chooseMonth(-1);
    r = run(departmentSummaryReport);
    // An item count of -1 means that the user cancelled, while 0 means that the report ran and
    // found nothing. The window stays silent for the first and shows its empty-report message for
    // the second.
    EXPECT_EQ(r.itemLines, -1);
    EXPECT_TRUE(r.lines.isEmpty());
}

// --- listings -----------------------------------------------------------------------------------

TEST_F(SalesReportsTest, WeeklyListingAddsTheWeeksOfTheRange)
{
    clock.setNow(QDateTime(QDate(2025, 1, 20), QTime(9, 0)));
    // WEEKLY is a comma-separated list with week 1 first. Over weeks 1 to 3, Anvil's 4.5 counts as
    // 5, Cable comes to -5 and is left out, Drill has no weeks, and Eye's list ends before week 3,
    // so it gets no line. The group total for T is 8 + 80000, without Cable.
    writeItems({
        {{"PLU", "A"}, {"PROD", "Anvil"}, {"DEPT", "T"}, {"WEEKLY", "1,2,4.5,8,16"}},
        {{"PLU", "B"}, {"PROD", "Bolt"}, {"DEPT", "T"}, {"WEEKLY", "40000,40000,0"}},
        {{"PLU", "C"}, {"PROD", "Cable"}, {"DEPT", "T"}, {"WEEKLY", "5,-10,0"}},
        {{"PLU", "D"}, {"PROD", "Drill"}, {"DEPT", "U"}, {"WEEKLY", ""}},
        {{"PLU", "E"}, {"PROD", "Eye"}, {"DEPT", "U"}, {"WEEKLY", "1,1"}},
    });
    // 1 January 2025 is a Wednesday: 1 to 14 January are weeks 1 to 3.
    chooseDates(QDate(2025, 1, 1), QDate(2025, 1, 14));
    messages.answer(MessageReply::Yes);
    StockReport r = run([](DBSERVER &inv, const StockReportSettings &s) {
        return weeklySalesReport(nullptr, inv, s);
    });
    // The chosen dates are moved back to the Monday of their week: Wednesday 1 January to 30
    // December, Tuesday 14 January to 13 January.
    EXPECT_EQ(ReportStartDate, QDate(2024, 12, 30));
    EXPECT_EQ(ReportEndDate, QDate(2025, 1, 13));
    EXPECT_EQ(r.itemLines, 2);
    ASSERT_GE(r.lines.size(), 4);
    EXPECT_EQ(r.lines[0], "DEPT.: T");
    EXPECT_EQ(col(r.lines[1], 1, 16).trimmed(), "A");
    EXPECT_EQ(r.lines[1].mid(65), "8.00"); // 1 + 2 + 5
    EXPECT_EQ(r.lines[2].mid(65), "80000.00");
    const QString blanks61(61, ' ');
    EXPECT_EQ(linesText(r.lines.mid(3)),
              linesText({blanks61 + "----------", blanks61 + "  80008.00", " ", "DEPT.: U",
                         blanks61 + "----------", blanks61 + "      0.00", " ", dashes(80),
                         "TOTAL UNIT SALES: 80008", "REPORTING 2 ITEMS OUT OF 5"}));
    EXPECT_TRUE(r.title.startsWith("WEEKLY SALES REPORT FOR LOCATION POS FROM WEEK OF 12/30/2024 "
                                   "TO 01/13/2025\r\n"));

    // One week, ungrouped.
    chooseDates(QDate(2025, 1, 9), QDate(2025, 1, 7));
    // The first date is later than the second, but both fall in the week of 6 January, so this is
    // one week and not a reversed range. Week 2 lists Anvil with 2, Bolt with 40000 and Eye with
    // 1; Cable's -10 is left out.
    messages.answer(MessageReply::No);
    r = run([](DBSERVER &inv, const StockReportSettings &s) {
        return weeklySalesReport(nullptr, inv, s);
    });
    EXPECT_EQ(r.itemLines, 3);
    EXPECT_EQ(r.lines.value(0).mid(65), "2.00");

    // Reversed weeks list nothing; Cancel ends the report.
    chooseDates(QDate(2025, 1, 14), QDate(2025, 1, 1));
    messages.answer(MessageReply::No);
    r = run([](DBSERVER &inv, const StockReportSettings &s) {
        return weeklySalesReport(nullptr, inv, s);
    });
    EXPECT_EQ(r.itemLines, 0);
    chooseDates(QDate(), QDate());
    r = run([](DBSERVER &inv, const StockReportSettings &s) {
        return weeklySalesReport(nullptr, inv, s);
    });
    EXPECT_EQ(r.itemLines, -1);
    // Three of the four runs asked about grouping. The cancelled one did not, so the dates are
    // asked for first.
    EXPECT_EQ(messages.count(), 3u);
}

// The range is asked through the dialog's class name, so the dialog the
// registry holds is the one shown.
TEST_F(SalesReportsTest, WeeklyListingAsksForItsRangeByTheDialogsName)
{
    writeItems({{{"PLU", "A"}, {"PROD", "Anvil"}, {"WEEKLY", "1"}}});
    int asked = 0;
    // The factory counts its calls through a reference, so the counter is declared before the
    // registration and outlives it. It still returns the real dialog, which the queued Cancel then
    // answers.
    testsupport::ScopedWindow dates("MYGETDATES", [&asked](QWidget *owner) -> QWidget * {
        ++asked;
        return new MYGETDATES(owner);
    });
    chooseDates(QDate(), QDate());
    const StockReport r = run([](DBSERVER &inv, const StockReportSettings &s) {
        return weeklySalesReport(nullptr, inv, s);
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(r.itemLines, -1);
}

TEST_F(SalesReportsTest, MonthAndQuarterListings)
{
    // The January gross behind the shares is 30 + 10 - 5 = 35. The kit's 100.00 must not enter it,
    // or Anvil's share would drop from 85.71 to 22.22.
    writeItems({
        {{"PLU", "A"},
         {"PROD", "Anvil"},
         {"SUPPLIER", "ACME"},
         {"JAN_VOLUME", 2.0},
         {"JAN_GROSS", 30.0},
         {"FEB_VOLUME", 1.0},
         {"FEB_GROSS", 10.0}},
        {{"PLU", "B"},
         {"PROD", "Bolt"},
         {"SUPPLIER", "BOLTS"},
         {"JAN_VOLUME", 0.0},
         {"JAN_GROSS", 10.0}},
        {{"PLU", "C"},
         {"PROD", "Cable"},
         {"SUPPLIER", "ACME"},
         {"JAN_VOLUME", -1.0},
         {"JAN_GROSS", -5.0}},
        {{"PLU", "K"}, {"PROD", "Kit"}, {"ITEMTYPE", "KIT"}, {"JAN_GROSS", 100.0}},
        {{"PLU", "U"}, {"PROD", "Unflagged"}, {"PRTFLAG", false}, {"JAN_VOLUME", 1.0}},
    });
    ReportMonth = 1;
    // The value 2 asks for grouping by supplier. The report sets it back to 0, so it holds for one
    // run and has to be set again before the next.
    DialogNumber = 2;
    StockReport r = run([](DBSERVER &inv, const StockReportSettings &s) {
        return periodSalesReport(inv, s, QStringLiteral("monthly sales"));
    });
    EXPECT_EQ(DialogNumber, 0);
    // Bolt is counted here although it has no line of its own, so this number can be larger than
    // the item lines printed.
    EXPECT_EQ(r.itemLines, 3);
    const QString groupRule = QString(58, ' ') + "----------    ----------       ------";
    ASSERT_EQ(r.lines.size(), 13) << linesText(r.lines);
    EXPECT_EQ(r.lines[0], "SUPPLIER: ACME");
    EXPECT_EQ(col(r.lines[1], 59, 68), "      2.00");
    EXPECT_EQ(col(r.lines[1], 73, 82), "     30.00");
    EXPECT_EQ(col(r.lines[1], 86, 95), "     85.71"); // 30 of 35
    EXPECT_EQ(col(r.lines[2], 59, 68), "     -1.00");
    EXPECT_EQ(r.lines[3], groupRule);
    // 25 of 35 is 71.428.., which would round to 71.43. The expected 71.42 equals the sum of the
    // rounded item shares, 85.71 and -14.29.
    EXPECT_EQ(r.lines[4],
              QString(56, ' ') + "        1.00" + "  " + "       25.00" + " " + "       71.42");
    EXPECT_EQ(r.lines[5], " ");
    EXPECT_EQ(r.lines[6], "SUPPLIER: BOLTS");
    // Bolt sold none: no line, but its gross is in the group.
    EXPECT_EQ(r.lines[7], groupRule);
    EXPECT_EQ(col(r.lines[8], 71, 82), "       10.00");
    // The closing total is 30 - 5, the items that have a line. Bolt's 10.00 appears in its group
    // total and not here.
    EXPECT_EQ(col(r.lines[10], 71, 82), "       25.00");
    EXPECT_EQ(r.lines[12], "REPORTING 3 FLAGGED ITEMS OUT OF 5");
    EXPECT_TRUE(r.title.startsWith("JANUARY SALES REPORT FOR LOCATION POS\r\n"));

    // A quarter right after "by supplier": not grouped.
    DialogNumber = 2;
    r = run([](DBSERVER &inv, const StockReportSettings &s) {
        return periodSalesReport(inv, s, QStringLiteral("first quarter sales"));
    });
    EXPECT_EQ(DialogNumber, 0);
    ASSERT_EQ(r.lines.size(), 6) << linesText(r.lines);
    EXPECT_EQ(col(r.lines[0], 1, 16).trimmed(), "A");
    // January's 2 plus February's 1. ReportMonth is still 1 at this point, so the caption alone
    // makes the report add up the quarter.
    EXPECT_EQ(col(r.lines[0], 59, 68), "      3.00");
    EXPECT_EQ(col(r.lines[0], 73, 82), "     40.00");
    EXPECT_TRUE(r.title.startsWith("QUARTER 1 SALES REPORT FOR LOCATION POS\r\n"));

    ReportMonth = 0;
    r = run([](DBSERVER &inv, const StockReportSettings &s) {
        return periodSalesReport(inv, s, QStringLiteral("monthly sales"));
    });
    EXPECT_TRUE(r.title.startsWith("YEAR-TO-DATE SALES REPORT FOR LOCATION POS\r\n"));
    EXPECT_EQ(r.itemLines, 3);
}

// --- the run ---------------------------------------------------------------------------------

const QString kReminder = QStringLiteral(
    "Only flagged items are included on this report. You can use the Set Flags command to flag "
    "some or all of the items in your inventory. Do you want to proceed?");

TEST_F(SalesReportsTest, TheRunAsksPreviewsOrSaysEmpty)
{
    writeItems({{{"PLU", "A"}, {"PROD", "Anvil"}, {"DEPT", "T"}, {"JAN_GROSS", 5.0}},
                {{"PLU", "B"}, {"PROD", "Bolt"}, {"PRTFLAG", false}}});
    // The window is opened after the items are written and then narrowed with VIEWMARKED(), so
    // that the count near the end can show whether a report run lifts that filter.
    open();
    window->VIEWMARKED();

    // The department summary asks no reminder; Cancel ends it silently.
    chooseMonth(-1);
    window->REPORTSALESDEPT();
    EXPECT_EQ(messages.count(), 0u);

    // A keyword no report has.
    messages.answer(MessageReply::Yes);
    window->IPR(QStringLiteral("INVENTORY"));
    // The reminder and the empty-report message. An ASSERT, because boxes()[0] is read next.
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.boxes()[0].text, kReminder);
    EXPECT_EQ(messages.last().text, "Sorry - no flagged items found or no sales to report.");
    EXPECT_EQ(messages.last().title, "EMPTY REPORT");

    // Cancel in the month dialog of "top sellers": nothing more is asked.
    messages.clear();
    messages.answer(MessageReply::Yes);
    chooseMonth(-1);
    window->REPORTTOPSELLERS();
    // The reminder is the one message: after Cancel, neither the two questions of the top sellers
    // nor the empty-report message may follow.
    EXPECT_EQ(messages.count(), 1u);

    // Monthly gross previews, and the window's own filter is gone.
    messages.clear();
    messages.answer(MessageReply::Yes);
    ShownReport seen;
    // The preview fills seen while the command runs, so it is set up beforehand and seen has to
    // stay alive until the command returns. The status recorder below also has to exist before the
    // command starts.
    expectPreview(seen);
    RecordedStatus status;
    window->REPORTSALESGROSS();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.lines.value(0), "JANUARY   :         5.00");
    EXPECT_EQ(seen.lines.value(15), "REPORTING 1 FLAGGED ITEMS OUT OF 2");
    EXPECT_TRUE(status.lines().contains("Getting gross sales by month..."));
    int shown = 0;
    for (window->OINVENTORY()->GoTop(); !window->OINVENTORY()->EOF_(); window->OINVENTORY()->Skip())
        ++shown;
    // Bolt has no flag, so reaching both records shows that neither the window's filter nor the
    // report's selection is left on the table.
    EXPECT_EQ(shown, 2);

    // An empty stock value leaves the wide form clear.
    messages.clear();
    messages.answer(MessageReply::Yes);
    messages.answer(MessageReply::No);
    window->REPORTVALUES();
    EXPECT_EQ(messages.last().title, "EMPTY REPORT");
    // Anvil has no stock, so nothing is listed. A filled stock value report leaves this flag set,
    // as the first stock value test shows; an empty one must not.
    EXPECT_FALSE(WideReportForm);
    EXPECT_TRUE(platform::findFile(PrintFile).isEmpty());
}

} // namespace
