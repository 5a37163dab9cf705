// The item sheet of an inventory item: its exact lines for a plain item and
// for one with every block, the cutting of blocks into print lines, and the
// print through the text report form.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>

#include "platform/paths.h"

#include "common/globals.h"
#include "inventory/itemsheet.h"
#include "reports/rpreport.h"
#include "support/file_size_limit.h"
#include "support/printed_pages.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/inventoryserver.h"
#include "tables/reindex.h"

namespace
{

// Both records are written through a plain table object first, and the sheet is then read through
// an INVENTORYSERVER opened on the same file. The tests select record 1 or 2 with GoTo, so the
// order of the two appends is part of their expectations.
class ItemSheetTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        DBSERVER t(ActiveInventoryFile, false);
        ASSERT_TRUE(t.Used());
        // Record 1: a plain item without memos, case quantity or bin location.
        t.Append();
        t.FieldPut(QStringLiteral("PROD"), QStringLiteral("Garden hose"));
        t.FieldPut(QStringLiteral("PLU"), QStringLiteral("GH50"));
        t.FieldPut(QStringLiteral("BSIZE"), QStringLiteral("50FT"));
        t.FieldPut(QStringLiteral("ITEMTYPE"), QStringLiteral("Standard"));
        t.FieldPut(QStringLiteral("DEPT"), QStringLiteral("Garden"));
        t.FieldPut(QStringLiteral("ONHAND"), 5.0);
        t.FieldPut(QStringLiteral("UNITPRICE1"), 20.0);
        t.FieldPut(QStringLiteral("UNITPRICE2"), 8.0);
        // The cost lies between the two prices on purpose. Level 1 gives (20 - 10) / 20 = 50.000,
        // while level 2 at 8.00 is below cost and must show 0.000, not a negative margin.
        t.FieldPut(QStringLiteral("LASTCOST"), 10.0);
        // Record 2: every line filled and every block.
        t.Append();
        t.FieldPut(QStringLiteral("PROD"), QStringLiteral("Patio set"));
        t.FieldPut(QStringLiteral("PLU"), QStringLiteral("PS1"));
        t.FieldPut(QStringLiteral("ITEMTYPE"), QStringLiteral("Kit"));
        t.FieldPut(QStringLiteral("DEPT"), QStringLiteral("Outdoor"));
        t.FieldPut(QStringLiteral("CATEGORY"), QStringLiteral("Furniture"));
        t.FieldPut(QStringLiteral("ONHAND"), -2.5);
        t.FieldPut(QStringLiteral("PKG"), 4.0);
        // The blanks around the bin location must not reach the sheet, which shows B-7.
        t.FieldPut(QStringLiteral("BINLOC"), QStringLiteral(" B-7 "));
        t.FieldPut(QStringLiteral("YTDGROSS"), 1234.5);
        t.FieldPut(QStringLiteral("YTDTOTAL"), 12.0);
        t.FieldPut(QStringLiteral("LASTUPD"), QDate(2017, 3, 9));
        t.FieldPut(QStringLiteral("UNITPRICE1"), 300.0);
        // Margins come from the last cost, not the average cost: (300 - 200.125) / 300 gives
        // 33.292, where 190 would have given 36.667.
        t.FieldPut(QStringLiteral("LASTCOST"), 200.125);
        t.FieldPut(QStringLiteral("AVGCOST"), 190.0);
        t.FieldPut(QStringLiteral("PRICEBRK1"), 2.0);
        t.FieldPut(QStringLiteral("ONORDER"), 6.0);
        t.FieldPut(QStringLiteral("ORDATE"), QDate(2017, 4, 1));
        t.FieldPut(QStringLiteral("RECVD"), 3.0);
        t.FieldPut(QStringLiteral("LASTSHIP"), QDate(2017, 2, 20));
        // The bars at both ends test the splitting: this list must give two supplier lines and no
        // empty line before or after them.
        t.FieldPut(QStringLiteral("SUPLIST"),
                   QStringLiteral("|ACME,R-1,150.00,2|BOLT,B-9,155.00,1|"));
        t.FieldPut(QStringLiteral("MATRIX"), QStringLiteral(" RED "));
        t.FieldPut(QStringLiteral("KIT"), QStringLiteral("TABLE 1|CHAIR 4"));
        t.FieldPut(QStringLiteral("SERNO"), QStringLiteral("SN1,03/01/2017,02/20/2017|"));
        // The first notes line is 60 + 1 + 50 = 111 characters, over the limit of 95, so it wraps
        // at its blank. The line break then starts a third line.
        t.FieldPut(QStringLiteral("NOTES"), QString(60, QLatin1Char('a')) + QStringLiteral(" ") +
                                                QString(50, QLatin1Char('b')) +
                                                QStringLiteral("\r\nlast line"));
        t.Commit();
        // The records are committed before the index is built over them, and this table object is
        // closed before the server below opens the file.
        INVENTORYREINDEX(t, ActiveInventoryFile);
        t.Close();
        inventory = std::make_unique<INVENTORYSERVER>();
        inventory->SetOrder(0);
    }

    // Members are destroyed in reverse order, so the inventory server goes first and the station
    // it was opened under goes last.
    TestStation station{"tolvane_itemsheet"};
    ScriptedMessages messages;
    std::unique_ptr<INVENTORYSERVER> inventory;
};

// The lines one to a row, each between brackets, for readable failures.
std::string joined(const QStringList &lines)
{
    // A line break inside an entry is shown as <CRLF>, so a line that carries its own break cannot
    // be mistaken for two lines in a failure message.
    std::string out;
    for (const QString &line : lines)
        out +=
            "[" +
            QString(line).replace(QStringLiteral("\r\n"), QStringLiteral("<CRLF>")).toStdString() +
            "]\n";
    return out;
}

// Fields never filled in record 1 still print, as 0.00, 0.000 or No Date. The margin entry carries
// its own line break, which the print test sees as an extra empty line.
const QStringList PlainLines = {
    "Item Type: Standard   Dept: Garden   Category: ",
    "In Stock: 5.00",
    "Year To Date Gross: 0.00   Year To Date Volume: 0.00",
    "Last Sale: No Date",
    "Price Level 1: 20.00  2: 8.00  3: 0.00  4: 0.00",
    "Gross Margin On Price Level 1: 50.000  2: 0.000  3: 0.000  4: 0.000\r\n",
    "Price Break Points  1: 0.00  2: 0.00  3: 0.00",
    "On Order: 0.00  Date Ordered: No Date",
    "Qty Last Shipment: 0.00  Date Recieved: No Date",
    "Last Cost: 10.000  Avg Cost: 0.000",
};

TEST_F(ItemSheetTest, APlainItemPrintsTheTenFixedLines)
{
    inventory->GoTo(1);
    EXPECT_EQ(joined(ITEMSHEETLINES(*inventory)), joined(PlainLines));
    // Name and size lose their padding and are parted by two blanks, but the stock code keeps its
    // trailing blanks in the title.
    EXPECT_EQ(ITEMSHEETTITLE(*inventory), QStringLiteral("Garden hose  50FT  GH50            "));
}

TEST_F(ItemSheetTest, AFullItemPrintsItsBlocksEntryByEntry)
{
    inventory->GoTo(2);
    const QStringList expected = {
        "Item Type: Kit   Dept: Outdoor   Category: Furniture",
        "In Stock: -2.50   Case Qty: 4  Location: B-7",
        "Year To Date Gross: 1234.50   Year To Date Volume: 12.00",
        "Last Sale: March 9, 2017",
        "Price Level 1: 300.00  2: 0.00  3: 0.00  4: 0.00",
        "Gross Margin On Price Level 1: 33.292  2: 0.000  3: 0.000  4: 0.000\r\n",
        "Price Break Points  1: 2.00  2: 0.00  3: 0.00",
        "On Order: 6.00  Date Ordered: April 1, 2017",
        "Qty Last Shipment: 3.00  Date Recieved: February 20, 2017",
        "Last Cost: 200.125  Avg Cost: 190.000",
        " ",
        "Supplier, Reorder Number, Cost, Min Order: ",
        "ACME,R-1,150.00,2",
        "BOLT,B-9,155.00,1",
        // The matrix of five characters prints no block.
        " ",
        "Kit Contents: TABLE 1",
        "CHAIR 4",
        " ",
        "Serial Number, Date Sold, Date Received: ",
        "SN1,03/01/2017,02/20/2017",
        " ",
        QString(60, QLatin1Char('a')),
        QString(50, QLatin1Char('b')),
        "last line",
    };
    // A block is led by a line of one blank, and its caption is either a line of its own, as for
    // suppliers, or joined to the first entry, as for the kit. The notes have no caption.
    EXPECT_EQ(joined(ITEMSHEETLINES(*inventory)), joined(expected));
}

TEST_F(ItemSheetTest, BlocksAreCutAtLineBreaksAndWrapAtNinetyFive)
{
    // Exactly 95 characters must stay on one line; with two more and no blank to break at, the
    // text is cut hard after the 95th. With blanks, the break goes to the last one that fits:
    // "word " and 88 letters make 93, so only "tail" moves down, while 92 letters make 97, so the
    // break falls after "word". The 92 letters and " tail" are again 97, hence the third line.
    const QString x95(95, QLatin1Char('x'));
    const struct {
        QString block;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("one\r\ntwo\nthree"), {"one", "two", "three"}},
        {QStringLiteral("\r\n\r\n  \r\nkept  \r\n"), {"kept  "}},
        {x95, {x95}},
        {x95 + QStringLiteral("yz"), {x95, "yz"}},
        {QStringLiteral("word ") + QString(88, QLatin1Char('w')) + QStringLiteral(" tail"),
         {"word " + QString(88, QLatin1Char('w')), "tail"}},
        {QStringLiteral("word ") + QString(92, QLatin1Char('w')) + QStringLiteral(" tail"),
         {"word", QString(92, QLatin1Char('w')), "tail"}},
        {QStringLiteral("  indented"), {"  indented"}},
    };
    // The cases also fix that lines of blanks alone are dropped, while leading and trailing blanks
    // of a line with text are kept.
    for (const auto &c : cases)
        EXPECT_EQ(joined(cutBlockLines(c.block)), joined(c.lines)) << c.block.toStdString();
}

TEST_F(ItemSheetTest, PrintsThroughTheTextReportFormAndLeavesNoWorkTable)
{
    PrintFile = SettingsFolder + QStringLiteral("PRNT.DBF"); // as start-up sets it
    ASSERT_TRUE(installReportForms(ProgramFolder));
    inventory->GoTo(1);
    testsupport::PrintedPages printed;
    ScriptedDialogs dialogs;
    // The pages are read inside the callback, while the dialog still exists. The callback has to
    // be queued before the print call, which shows the dialog.
    dialogs.then([&](QDialog *d) {
        printed = testsupport::printedPages(d);
        return int(QDialog::Accepted);
    });
    PRINTITEMSHEET(nullptr, *inventory);
    // Printing must leave the caller's table on the item it was on.
    EXPECT_EQ(inventory->RecNo(), 1u);
    for (const auto &box : messages.boxes())
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
    // The page begins with the heading, then the sheet's lines as they were
    // written (the margin line's own line break leaves an empty line after
    // it: the next line stands two lines lower).
    QStringList page;
    // Eleven lines are the heading and the ten fixed lines. With no page at all, value(0) gives an
    // empty list and the comparison below fails instead of reading out of range.
    for (QString line : printed.pages.value(0).mid(0, 11)) {
        // Trailing blanks are dropped because the heading ends in the code's padding and the first
        // line in an empty category.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        page << line;
    }
    const QStringList expected = {
        "Garden hose  50FT  GH50",
        "Item Type: Standard   Dept: Garden   Category:",
        "In Stock: 5.00",
        "Year To Date Gross: 0.00   Year To Date Volume: 0.00",
        "Last Sale: No Date",
        "Price Level 1: 20.00  2: 8.00  3: 0.00  4: 0.00",
        "Gross Margin On Price Level 1: 50.000  2: 0.000  3: 0.000  4: 0.000",
        "Price Break Points  1: 0.00  2: 0.00  3: 0.00",
        "On Order: 0.00  Date Ordered: No Date",
        "Qty Last Shipment: 0.00  Date Recieved: No Date",
        "Last Cost: 10.000  Avg Cost: 0.000",
    };
    const QList<double> tops = printed.tops.value(0);
    // The next check reads index 7, so a short page has to stop the test here.
    ASSERT_GE(tops.size(), 8);
    // Index 6 is the margin line and 7 the price breaks. The gap between them must be twice the
    // ordinary gap from 5 to 6.
    EXPECT_NEAR(tops[7] - tops[6], 2 * (tops[6] - tops[5]), 0.05);
    EXPECT_EQ(joined(page), joined(expected));
    EXPECT_TRUE(platform::findFile(PrintFile).isEmpty());
}

// The work table cannot take all the sheet's lines: the failure is reported
// and no sheet short of lines is printed.
TEST_F(ItemSheetTest, ALineThatCannotBeStoredIsReportedAndNothingPrints)
{
    PrintFile = SettingsFolder + QStringLiteral("PRNT.DBF");
    ASSERT_TRUE(installReportForms(ProgramFolder));
    inventory->GoTo(1);
    ScriptedDialogs dialogs;           // no preview expected
    messages.answer(MessageReply::No); // the append's "try again?"
    {
        // Room for the table's header and a few of the ten lines.
        FileSizeLimit limit(1024);
        PRINTITEMSHEET(nullptr, *inventory);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Two messages are expected in this order: the refused append, answered No, and then the
    // report's own failure. The count is asserted first because boxes()[0] needs an entry.
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("ERROR ADDING RECORD"));
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("File access error creating report  - ") + PrintFile);
    EXPECT_EQ(inventory->RecNo(), 1u);
    // The partly filled work table must be removed after a failure as well as after a print.
    EXPECT_TRUE(platform::findFile(PrintFile).isEmpty());
}

} // namespace
