// The inventory window's reports: the dispatch of every report command, the
// stock report run around the reports, and the inventory count report with
// its options, each from the window's command to the preview.
#include "invreports_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <memory>

#include "controls/windowargs.h"
#include "controls/windows.h"
#include "inventory/invreports.h"
#include "platform/paths.h"
#include "reports/getmonth.h"
#include "reports/invrepoptions.h"
#include "support/held_file.h"
#include "support/named_child.h"
#include "support/recorded_status.h"

namespace
{

using testsupport::HeldFile;

// Compared in full with the first message box, to tell the reports that ask about flags from those
// that do not.
const QString kReminder = QStringLiteral(
    "Only flagged items are included on this report. You can use the Set Flags command to flag "
    "some or all of the items in your inventory. Do you want to proceed?");

// Adds the scripted answers for the options dialog and the count report to the shared reports
// fixture. Answers are queued before the command runs, in the order the command asks for them,
// since the whole report runs inside the triggering call.
class InventoryReportRunTest : public InventoryReportsTest
{
  protected:
    // Adds a location record to SETUP.DBF (read when the window opens).
    void addLocation(const QString &code)
    {
        DBSERVER setup(ProgramFolder + QStringLiteral("SETUP.DBF"), false);
        // A failed ASSERT leaves this helper alone; the calling test carries on.
        ASSERT_TRUE(setup.Used());
        setup.Append();
        setup.FieldPut(QStringLiteral("LOC"), code);
        setup.Commit();
    }
    // The options dialog answered: the sort name, then clicks on the
    // choices named, then OK.
    void chooseOptions(const QString &sort, QStringList clicks = {})
    {
        // The handler runs after chooseOptions has returned, so it takes copies of the sort name
        // and the clicks.
        dialogs.then([sort, clicks](QDialog *d) {
            auto *options = qobject_cast<INVREPOPTIONS *>(d);
            EXPECT_NE(options, nullptr);
            // ASSERT macros cannot be used in a lambda that returns a value, so a dialog of the
            // wrong kind is recorded above and then rejected here by hand.
            if (!options)
                return int(QDialog::Rejected);
            testsupport::namedChild<QComboBox>(options, "SORTCOMBOBOX")->setCurrentText(sort);
            // A name without a matching radio button is passed over, so its absence shows in the
            // report's content and not here.
            for (const QString &name : clicks)
                if (auto *button = options->findChild<QRadioButton *>(name))
                    button->click();
            options->OKBUTTON();
            return int(QDialog::Accepted);
        });
    }
    // The count report from the menu: reminder answered Yes, the options,
    // the preview read.
    ShownReport countReport(const QString &sort, const QStringList &clicks = {})
    {
        // The preview handler fills this while trigger() runs, so it is complete when returned. A
        // report that ends without a preview leaves shown to be checked by the test.
        ShownReport seen;
        messages.answer(MessageReply::Yes);
        chooseOptions(sort, clicks);
        expectPreview(seen);
        window->menuCommand(QStringLiteral("REPORTINVENTORY"))->trigger();
        return seen;
    }
};

// Chosen for easy totals: 3 on hand at average cost 5 is 15 of cost, at price 10 is 30 of retail,
// and (30 - 15) / 30 is a margin of 50 percent.
const ItemFields kA100 = {{"PLU", "A100"},  {"PROD", "Anvil"},    {"DEPT", "TOOLS"},
                          {"BASTOCK", 5},   {"ONORDER", 2.0},     {"ONHAND", 3.0},
                          {"AVGCOST", 5.0}, {"UNITPRICE1", 10.0}, {"BSIZE", "EA"}};

// Takes columns counted from 1 with both ends included, as the report layout is described:
// col(line, 70, 75) reads six characters from index 69.
QString col(const QString &line, int from, int to)
{
    return line.mid(from - 1, to - from + 1);
}

// --- the dispatch ----------------------------------------------------------------------

TEST_F(InventoryReportRunTest, EveryCommandReachesItsBuilder)
{
    // With the one item unflagged and nothing on order or owed, the reports that run through to
    // the end find no items and open no preview.
    writeItems({{{"PLU", "X1"}, {"PROD", "Unflagged"}, {"PRTFLAG", false}}});
    open();
    // The keyword is the text the window puts into its status line, and the builder selects which
    // answers are scripted and which outcome is checked. The questions are those that follow the
    // reminder.
    const struct {
        const char *command;
        const char *keyword;
        const char *builder; // count, stock, sales
        int questions;       // the report's own questions (a sales report's dialog: -1)
    } cases[] = {
        {"REPORTSALESWEEKLY", "weekly sales", "sales", -1},
        {"REPORTSALESMONTHLY", "monthly sales", "sales", -1},
        {"REPORTSALESFIRSTQUARTER", "first quarter sales", "sales", 0},
        {"REPORTSALESSECONDQUARTER", "second quarter sales", "sales", 0},
        {"REPORTSALESTHIRDQUARTER", "third quarter sales", "sales", 0},
        {"REPORTSALESFOURTHQUARTER", "fourth quarter sales", "sales", 0},
        {"REPORTSALESGROSS", "gross sales by month", "sales", 0},
        {"REPORTSALESDEPT", "sales by department", "sales", -1},
        {"REPORTINVENTORY", "inventory", "count", 0},
        {"REPORTTOPSELLERS", "top sellers", "sales", -1},
        {"REPORTANALYSIS", "analysis report", "stock", 1},
        {"REPORTVALUES", "stock value", "sales", 1},
        {"REPORTUNDERSTOCK", "understock report", "stock", 0},
        {"REPORTOVERSTOCK", "overstock report", "stock", 0},
        {"REPORTONORDER", "on order report", "stock", 0},
        {"REPORTSTOCKRECEIVED", "stock received", "stock", 0},
        {"PRICELIST", "price list", "stock", 2},
        {"CATALOG", "catalog", "stock", 1},
        {"REPORTCUSTORDERS", "customer orders", "stock", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        RecordedStatus status;
        // Drops the boxes of the previous command, so front() and count() below speak of this one.
        messages.clear();
        const QString keyword = QString::fromLatin1(c.keyword);
        // True for "on order report" and "customer orders", the two stock reports that skip the
        // reminder about flagged items.
        const bool order = keyword.contains(QLatin1String("order"));
        const QString builder = QString::fromLatin1(c.builder);
        if (builder == "count") {
            messages.answer(MessageReply::Yes);
            dialogs.then([](QDialog *d) {
                EXPECT_EQ(d->objectName(), "INVREPOPTIONS");
                // Cancelling here ends the count report after its reminder, which is why one box
                // is expected for it further down.
                qobject_cast<INVREPOPTIONS *>(d)->CANCELBUTTON();
                return int(QDialog::Rejected);
            });
        } else if (builder == "sales") {
            if (keyword != "sales by department")
                messages.answer(MessageReply::Yes);
            // The month dialog cancelled; the department summary's closed
            // (its year to date runs); the date dialog cancelled.
            if (c.questions < 0)
                dialogs.then([keyword](QDialog *d) {
                    // The department summary may also show a GETMONTH, but it has to be closed by
                    // reject() and not by its cancel button, as the two lead to different
                    // outcomes.
                    if (auto *month = qobject_cast<GETMONTH *>(d);
                        month && keyword != "sales by department")
                        month->RCANCELBUTTON();
                    else
                        d->reject();
                    return int(QDialog::Rejected);
                });
            // Queued after the reminder's Yes, because replies are used up in the order they were
            // added.
            for (int q = 0; q < c.questions; ++q)
                messages.answer(MessageReply::No);
        } else if (builder == "stock") {
            if (!order)
                messages.answer(MessageReply::Yes);
            for (int q = 0; q < c.questions; ++q)
                messages.answer(MessageReply::No);
        }
        // Calls the command by name through Qt's meta-object system, so it has to be invokable. A
        // name that cannot be called is recorded and the loop goes on to the remaining commands.
        if (QMetaObject::invokeMethod(window, c.command) == false) {
            ADD_FAILURE() << "no command";
            continue;
        }
        ASSERT_FALSE(status.lines().isEmpty());
        EXPECT_EQ(status.lines().first(), "Preparing " + keyword + " report...");
        if (builder == "sales") {
            // Empty, or ended in its dialog; only the department summary
            // asks no reminder.
            ASSERT_GE(messages.count(), 1u);
            // Compares two truths: the first box is the reminder exactly when the report is not
            // the department summary. In that one case the first box must be some other text.
            EXPECT_EQ(messages.boxes().front().text == kReminder, keyword != "sales by department");
        } else if (builder == "stock") {
            ASSERT_GE(messages.count(), 1u);
            EXPECT_EQ(messages.boxes().front().text == kReminder, !order);
            EXPECT_EQ(messages.last().title, "EMPTY REPORT");
            // The order lists put their keyword into the text, as in "No customer orders items
            // found."; the other stock reports share one fixed sentence.
            EXPECT_EQ(messages.last().text,
                      order ? "No " + keyword + " items found."
                            : QStringLiteral("No items found that meet the criteria for this "
                                             "report."));
            EXPECT_TRUE(status.lines().contains("Getting " + keyword + "..."));
        } else {
            EXPECT_EQ(messages.count(), 1u);
        }
        // The wide form is a global switch. Left on by one report, it would carry over to the
        // next.
        EXPECT_FALSE(WideReportForm);
        EXPECT_TRUE(platform::findFile(PrintFile).isEmpty());
    }
    // The analysis repeats a word; a name in capitals is a sales report.
    RecordedStatus status;
    // No to the reminder ends the analysis early; the status line has already been written by
    // then.
    messages.answer(MessageReply::No);
    window->REPORTANALYSIS();
    EXPECT_EQ(status.lines().first(), "Preparing analysis report report...");
    messages.answer(MessageReply::Yes);
    // The lower-case "inventory" in the table above leads to the count report, so the dispatch
    // depends on the case of the keyword.
    window->IPR(QStringLiteral("INVENTORY"));
    EXPECT_EQ(messages.last().text, "Sorry - no flagged items found or no sales to report.");
}

TEST_F(InventoryReportRunTest, SuppliersReportHasNoReportAndWithdrawsTheWideForm)
{
    writeItems({kA100});
    open();
    messages.answer(MessageReply::Yes);
    window->REPORTSUPPLIERS();
    // The item is listed by the other reports, yet this command goes from the reminder straight to
    // the message that nothing was found.
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.boxes()[0].title, "REMINDER");
    EXPECT_EQ(messages.boxes()[1].text, "No items found that meet the criteria for this report.");
    EXPECT_FALSE(WideReportForm);
}

TEST_F(InventoryReportRunTest, AWorkTableThatCannotBeErasedStopsOrIsSaid)
{
    writeItems({kA100, {{"PLU", "B200"}, {"PROD", "Bolt"}}});
    open();
    // Stands on B200, away from the top, so that a report which moved the window would show in
    // code().
    window->OINVENTORY()->GoBottom();
    {
        // An old work table that cannot go: nothing runs, the window stays.
        HeldFile old(PrintFile);
        // The test needs a file that refuses to be deleted, which not every file system provides.
        if (!old.held())
            GTEST_SKIP() << "this file system cannot hold a file";
        window->REPORTANALYSIS();
        // A single box means that the old file is tried before the reminder is asked.
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_TRUE(
            messages.last().text.startsWith("Could not erase old report file. File error - "));
        EXPECT_EQ(messages.last().title, "FILE ERROR");
        EXPECT_EQ(code(), "B200");
        EXPECT_FALSE(WideReportForm);
    }

    // One the builder leaves behind is said at the end.
    std::unique_ptr<HeldFile> left;
    // The holder lives outside the handler, so the file is still held when the report comes to
    // erase it at its end. Any work table already there is removed first, to let the holder take
    // its place.
    dialogs.then([&left](QDialog *d) {
        QFile::remove(PrintFile);
        left = std::make_unique<HeldFile>(PrintFile);
        d->reject();
        return int(QDialog::Rejected);
    });
    messages.clear();
    messages.answer(MessageReply::Yes);
    window->REPORTSALESWEEKLY();
    // The reminder and then the erase error: the cancelled dialog adds no box of its own.
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_TRUE(messages.last().text.startsWith("Could not erase old report file."));
    EXPECT_EQ(code(), "B200");
    // Lets go of the file before the fixture is torn down.
    left.reset();
}

TEST_F(InventoryReportRunTest, TheWindowComesBackOnItsOrderAndItem)
{
    // Names and stock codes run in opposite directions, so the first and last item tell which
    // order is in use: by code the top is A1 and the bottom C3, by name the reverse. RECVD on A1
    // gives the stock-received report a line to print.
    writeItems({
        {{"PLU", "C3"}, {"PROD", "Apple"}, {"UNITPRICE1", 1.0}},
        {{"PLU", "B2"}, {"PROD", "Banana"}, {"UNITPRICE1", 2.0}, {"PRTFLAG", false}},
        {{"PLU", "A1"}, {"PROD", "Cherry"}, {"UNITPRICE1", 3.0}, {"RECVD", 2.0}},
    });
    // Set before open(), so that the window starts in stock code order.
    InventorySortOrder = 2;
    CurrentOrderKey = QStringLiteral("Stock Code");
    open();
    window->VIEWMARKED();
    window->OINVENTORY()->GoBottom(); // C3
    ASSERT_EQ(code(), "C3");

    // No to the reminder, Cancel in the options.
    messages.answer(MessageReply::No);
    // Leaving at the reminder and leaving at the options are separate ways out, and both have to
    // put the window back on its item.
    window->REPORTINVENTORY();
    EXPECT_EQ(code(), "C3");
    messages.answer(MessageReply::Yes);
    dialogs.then([](QDialog *d) {
        qobject_cast<INVREPOPTIONS *>(d)->CANCELBUTTON();
        return int(QDialog::Rejected);
    });
    window->REPORTINVENTORY();
    EXPECT_EQ(code(), "C3");

    // A grouped price list previewed: afterwards the window's own order,
    // no filter, the same item.
    ShownReport seen;
    // The reminder, followed by the price list's own two questions.
    messages.answer({MessageReply::Yes, MessageReply::No, MessageReply::Yes});
    expectPreview(seen);
    window->PRICELIST();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.form, "preports.rpt");
    EXPECT_TRUE(seen.header.startsWith("PRICE LIST FOR LOCATION POS\r\n"));
    // The window's own filter (flagged items) holds while the list walks.
    EXPECT_EQ(seen.lines.last().toStdString(), "REPORTING 2 FLAGGED ITEMS OUT OF 2");
    EXPECT_EQ(code(), "C3");
    DBSERVER &inv = *window->OINVENTORY();
    EXPECT_EQ(inv.OrderNumber(), 2);
    // The flagged-items view set by VIEWMARKED is gone after the report; the order and the item
    // are restored, the filter is not.
    EXPECT_FALSE(inv.ISFILTERSET());
    inv.GoTop();
    // The order number alone could agree while the records ran differently, so the first item is
    // checked too.
    EXPECT_EQ(code(), "A1");
    // The grouped list sorts through a temporary index, which must not stay behind in the settings
    // folder.
    EXPECT_TRUE(platform::findFile(SettingsFolder + "invrep3.cdx").isEmpty());
    EXPECT_TRUE(platform::findFile(PrintFile).isEmpty());

    // The analysis and the stock-received report print on the wide form.
    for (const char *command : {"REPORTANALYSIS", "REPORTSTOCKRECEIVED"}) {
        SCOPED_TRACE(command);
        ShownReport wide;
        // Answers the reminder. The analysis asks one more question, hence the second Yes below;
        // the stock-received report asks none.
        messages.answer(MessageReply::Yes);
        if (QString::fromLatin1(command) == "REPORTANALYSIS")
            messages.answer(MessageReply::Yes);
        expectPreview(wide);
        QMetaObject::invokeMethod(window, command);
        EXPECT_EQ(wide.form, "preportl.rpt");
        EXPECT_FALSE(WideReportForm);
    }
}

// The on-order and customer back-order lists look at no flag: their own
// filter takes the place of the window's (flagged items only), so an
// unflagged item on order or owed to a client is listed all the same.
TEST_F(InventoryReportRunTest, TheOrderListsTakeUnflaggedItemsWhileTheWindowShowsFlaggedOnes)
{
    // Both items have a quantity on order and one owed, so the same pair serves both commands, and
    // the flag is what sets them apart.
    writeItems({
        {{"PLU", "F1"}, {"PROD", "Flagged"}, {"ONORDER", 1.0}, {"BACKORD", 1.0}},
        {{"PLU", "U1"},
         {"PROD", "Unflagged"},
         {"ONORDER", 2.0},
         {"BACKORD", 3.0},
         {"PRTFLAG", false}},
    });
    open();
    for (const char *command : {"REPORTONORDER", "REPORTCUSTORDERS"}) {
        SCOPED_TRACE(command);
        // Set again on each round, because the report before it removed the filter.
        window->VIEWMARKED();
        ShownReport seen;
        // No reply is queued for a reminder, since these two lists do not ask one.
        expectPreview(seen);
        QMetaObject::invokeMethod(window, command);
        ASSERT_TRUE(seen.shown) << boxTexts(messages);
        QStringList codes;
        // Picks out the item lines by their code and the blank after it, leaving totals and
        // spacing aside.
        for (const QString &line : seen.lines)
            if (line.startsWith("F1 ") || line.startsWith("U1 "))
                codes << line.left(2);
        EXPECT_EQ(codes.join(' '), "F1 U1");
        // Afterwards the window shows every item again, as after any report.
        EXPECT_FALSE(window->OINVENTORY()->ISFILTERSET());
    }
}

// --- the count report ----------------------------------------------------------------

TEST_F(InventoryReportRunTest, CountReportLineGroupAndTotals)
{
    writeItems({kA100});
    open();
    const ShownReport seen = countReport(QStringLiteral("Department"));
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.form, "preports.rpt");
    const QStringList heading = seen.header.split("\r\n");
    ASSERT_EQ(heading.size(), 4);
    EXPECT_EQ(heading[0], "INVENTORY REPORT FOR LOCATION POS ON MARCH 9, 2026");
    EXPECT_EQ(heading[1], dashes(100));
    EXPECT_TRUE(heading[2].endsWith("ONHAND   COUNT"));
    // Adding 1 turns the index into the column count that col() uses, so heading and item lines
    // are measured on the same scale.
    EXPECT_EQ(heading[2].indexOf("BASE") + 1, 72);
    EXPECT_EQ(heading[2].indexOf("ONORDER") + 1, 80);
    EXPECT_EQ(heading[2].indexOf("ONHAND") + 1, 91);
    // The only department holds the whole cost of 15.00, so its share is 100.00 and its totals
    // equal those of the report.
    const QStringList expected = {
        "A100             Anvil                          EA     TOOLS              5       2.00 "
        "     3.00   __________",
        "COST OF ITEMS IN DEPT. TOOLS: 15.00   RETAIL VALUE: 30.00   MARGIN: 50.00",
        "PERCENT OF TOTAL COST: 100.00",
        " ",
        " ",
        "INVENTORY COST: 15.00",
        "RETAIL VALUE:   30.00",
        "AVERAGE MARGIN: 50.00",
        "ITEMS REPORTED: 1",
    };
    EXPECT_EQ(linesText(seen.lines), linesText(expected));
    const QString line = seen.lines.at(0);
    // The numbers are right-aligned in their fields, so the leading blanks are part of what is
    // checked.
    EXPECT_EQ(col(line, 70, 75), "     5");
    EXPECT_EQ(col(line, 78, 86), "     2.00");
    EXPECT_EQ(col(line, 88, 96), "     3.00");
    EXPECT_EQ(col(line, 100, 109), "__________");
    // The report's temporary index has to be gone once the preview closes.
    EXPECT_TRUE(platform::findFile(SettingsFolder + "temp2.cdx").isEmpty());
    EXPECT_TRUE(platform::findFile(PrintFile).isEmpty());
}

TEST_F(InventoryReportRunTest, CountReportHiddenOnHandAndServiceItems)
{
    // Six items, two of which may be listed. The kit, the SERVICE and LAB departments and the item
    // with neither code nor name are left out; ADMIN, though no goods department either, stays in.
    writeItems({kA100,
                {{"PLU", "K1"}, {"PROD", "Kit"}, {"ITEMTYPE", "KIT"}},
                {{"PLU", "S1"}, {"PROD", "Service"}, {"DEPT", "SERVICE"}},
                {{"PLU", "L1"}, {"PROD", "Lab"}, {"DEPT", "LAB"}},
                {{"PLU", "D1"}, {"PROD", "Admin"}, {"DEPT", "ADMIN"}},
                {{"PLU", ""}, {"PROD", ""}, {"DEPT", "TOOLS"}}});
    open();
    const ShownReport seen =
        countReport(QStringLiteral("Stock Code"), {QStringLiteral("HIDEONHANDBUTTON")});
    QStringList codes;
    // Item lines are known by the blank for the hand count at their end, which totals and spacers
    // lack.
    for (const QString &line : seen.lines)
        if (line.endsWith("__________"))
            codes << line.left(16).trimmed();
    EXPECT_EQ(codes, (QStringList{"A100", "D1"}));
    // Hiding the quantity leaves its nine columns blank, so the count blank keeps its place.
    EXPECT_EQ(col(seen.lines.at(0), 88, 96), QString(9, ' '));
    // After the two item lines come the spacers and the number of items. The cost, retail and
    // margin totals are left out along with the on-hand quantity, from which they could be worked
    // back.
    EXPECT_EQ(linesText(seen.lines.mid(2)), linesText({" ", " ", "ITEMS REPORTED: 2"}));
}

TEST_F(InventoryReportRunTest, CountReportSupplierGroupsStartWithTheBlankSupplier)
{
    // Neither item has an average cost, so the last cost is used: N1 comes to 1 x 2 = 2 against 1
    // x 4 = 4 of retail, and A1 to 2 x 1 on both sides.
    writeItems({{{"PLU", "N1"},
                 {"PROD", "Nothing"},
                 {"ONHAND", 1.0},
                 {"LASTCOST", 2.0},
                 {"UNITPRICE1", 4.0}},
                {{"PLU", "A1"},
                 {"PROD", "Acme"},
                 {"SUPPLIER", "Acme Tools"},
                 {"ONHAND", 2.0},
                 {"LASTCOST", 1.0},
                 {"UNITPRICE1", 1.0}}});
    open();
    const ShownReport seen = countReport(QStringLiteral("Supplier"));
    // The blank supplier sorts first and prints as (BLANK). Headings show the supplier in capitals
    // while the closing line keeps the stored spelling. The overall margin is taken from the sums,
    // (6 - 4) / 6 = 33.33, and is not the mean of 50 and 0.
    const QStringList expected = {
        "SUPPLIER: (BLANK)",
        " ",
        "N1               Nothing                                                  0       0.00 "
        "     1.00   __________",
        " ",
        "COST OF ITEMS FROM (BLANK): 2.00   RETAIL VALUE: 4.00   MARGIN: 50.00",
        " ",
        dashes(108),
        "SUPPLIER: ACME TOOLS",
        " ",
        "A1               Acme                                                     0       0.00 "
        "     2.00   __________",
        " ",
        "COST OF ITEMS FROM Acme Tools: 2.00   RETAIL VALUE: 2.00   MARGIN: 0.00",
        " ",
        " ",
        "INVENTORY COST: 4.00",
        "RETAIL VALUE:   6.00",
        "AVERAGE MARGIN: 33.33",
        "ITEMS REPORTED: 2",
    };
    EXPECT_EQ(linesText(seen.lines), linesText(expected));
}

TEST_F(InventoryReportRunTest, CountReportOverLocations)
{
    addLocation(QStringLiteral("ABC"));
    addLocation(QStringLiteral("XYZ"));
    addLocation(QStringLiteral("../.."));
    writeItems({kA100, {{"PLU", "P1"}, {"PROD", "Pos only"}}});
    // ABC is the one added location given an inventory. Its item a100 differs from A100 in case,
    // to show that the combined report still treats them as one.
    QDir().mkpath(ProgramFolder + "ABC");
    writeItems({{{"PLU", "a100"},
                 {"PROD", "Anvil"},
                 {"ONHAND", 4.0},
                 {"BASTOCK", 1},
                 {"ONORDER", 1.0},
                 {"AVGCOST", 7.0},
                 {"UNITPRICE1", 12.0}}},
               ProgramFolder + "ABC/abcINV.dbf");
    open();
    // XYZ has no inventory; "../.." names none.
    ASSERT_EQ(LocationList.size(), 4);

    ShownReport seen =
        countReport(QStringLiteral("Stock Code"), {QStringLiteral("ALLLOCATIONSBUTTON")});
    // Box 0 is the reminder; the notice and one box for each skipped location follow in the order
    // the locations were added.
    ASSERT_GE(messages.count(), 4u);
    EXPECT_EQ(messages.boxes()[1].title, "Please Note");
    EXPECT_EQ(messages.boxes()[1].text,
              "This report will include the items from multiple inventories only if they are "
              "stored within the Tolvane folder: " +
                  ProgramFolder.toUpper());
    EXPECT_EQ(messages.boxes()[2].text,
              "Data file for locaction XYZ is missing and will be skipped.");
    EXPECT_EQ(messages.boxes()[3].text,
              "Data file for locaction ../.. is missing and will be skipped.");
    EXPECT_TRUE(seen.header.startsWith("INVENTORY REPORT FOR ALL LOCATIONS ON MARCH 9, 2026"));
    QStringList items;
    for (const QString &line : seen.lines)
        if (line.endsWith("__________"))
            items << line;
    // A100 and a100 have become one line, and P1 is the other.
    ASSERT_EQ(items.size(), 2);
    // Combined: 3 + 4 on hand, 5 + 1 base, 2 + 1 on order.
    EXPECT_EQ(col(items[0], 70, 96), "     6       3.00      7.00");
    // Average cost (5 + 7) / 2 and price (10 + 12) / 2: 7 * 6 = 42 cost, 7 * 11 = 77 retail.
    EXPECT_TRUE(seen.lines.contains("INVENTORY COST: 42.00"));
    EXPECT_TRUE(seen.lines.contains("RETAIL VALUE:   77.00"));
    // The combined report closes without the number of items that a report on one location ends
    // with.
    EXPECT_FALSE(seen.lines.last().startsWith("ITEMS REPORTED"));

    messages.clear();
    seen = countReport(QStringLiteral("Stock Code"),
                       {QStringLiteral("ALLLOCATIONSBUTTON"), QStringLiteral("SEPARATEBUTTON")});
    EXPECT_TRUE(seen.header.endsWith("ONHAND   LOC\r\n" + dashes(100)));
    QStringList locations;
    // With locations kept apart, the line ends in the location code instead of the count blank, so
    // item lines are told by their length, the blank after the sixteen-character code and the
    // absence of leading dashes.
    for (const QString &line : seen.lines)
        if (line.size() > 99 && line.at(16) == ' ' && !line.startsWith("-"))
            locations << line.left(16).trimmed() + "@" + col(line, 100, 102);
    // The same two codes that were merged above now stay separate, each with its own location.
    EXPECT_EQ(locations, (QStringList{"A100@POS", "P1@POS", "a100@ABC"}));
}

// The report's order cannot be made (a folder stands where its index file
// goes): each failed step is said, and the report goes on in record order.
// The tables the program has open are committed on the way.
TEST_F(InventoryReportRunTest, CountReportGoesOnWithoutItsOrder)
{
    // B2 is written first, so record order gives B2, A1 and a working stock code order would give
    // A1, B2.
    writeItems({{{"PLU", "B2"}, {"PROD", "Second"}}, {{"PLU", "A1"}, {"PROD", "First"}}});
    open();
    ASSERT_TRUE(QDir().mkpath(SettingsFolder + "temp2.cdx"));
    DBSERVER setup(ProgramFolder + QStringLiteral("SETUP.DBF"), true);
    setup.GoTop();
    ASSERT_TRUE(setup.RLock());
    // Left uncommitted and still locked on purpose: whether the value reaches the file depends on
    // the report committing the open tables.
    setup.FieldPut(QStringLiteral("XRR_NUM"), QStringLiteral("77"));

    const ShownReport seen = countReport(QStringLiteral("Stock Code"));
    ASSERT_TRUE(seen.shown);
    QStringList errors;
    for (const auto &box : messages.boxes())
        if (box.title == "FILE ERROR")
            errors << box.text;
    ASSERT_EQ(errors.size(), 3);
    // The text goes on with an error type that depends on the system, so just its beginning is
    // compared.
    EXPECT_TRUE(errors[0].startsWith(
        R"(Could not create index c:\temp2.cdx. The report may not be sorted correctly. Error type - )"));
    EXPECT_EQ(errors[1], R"(Index c:\temp2.cdx not set. Report may not be in the correct order.)");
    EXPECT_EQ(errors[2],
              R"(Report order c:\temp2.cdx not set. Report may not be in the correct order.)");
    ASSERT_GE(seen.lines.size(), 2);
    EXPECT_EQ(seen.lines[0].left(2), "B2");
    EXPECT_EQ(seen.lines[1].left(2), "A1");

    // Reads through a second opening while the first still holds its lock, so the 77 must come
    // from the table and not from the buffer of setup.
    DBSERVER other(ProgramFolder + QStringLiteral("SETUP.DBF"), true, true);
    other.GoTop();
    EXPECT_EQ(other.FieldGet(QStringLiteral("XRR_NUM")).toString().trimmed(), "77");
    setup.Unlock();
}

TEST_F(InventoryReportRunTest, CountReportWithNothingFlagged)
{
    // The file has an item but no flagged one, so the message has to come from the flag and not
    // from an empty table.
    writeItems({{{"PLU", "X"}, {"PROD", "Unflagged"}, {"PRTFLAG", false}}});
    open();
    messages.answer(MessageReply::Yes);
    chooseOptions(QStringLiteral("Item Name"));
    window->REPORTINVENTORY();
    EXPECT_EQ(messages.last().text, "No flagged items found in the inventory file.");
    EXPECT_EQ(messages.last().title, "EMPTY REPORT");
    // The sort chosen in the options is kept in capitals even though the report turned out empty.
    EXPECT_EQ(InventoryReportOptions, "ITEM NAME");
}

} // namespace
