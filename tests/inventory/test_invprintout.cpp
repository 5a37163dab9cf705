// The inventory window's item print-out: its eleven fixed lines with the
// reorder line, and the print through the shipped text report form.
#include <gtest/gtest.h>

#include <QDialog>

#include "common/globals.h"
#include "inventory/invprintout.h"
#include "platform/paths.h"
#include "reports/rpreport.h"
#include "support/printed_pages.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/inventoryserver.h"

namespace
{

// Seeds a scratch station's active inventory with one garden hose item and leaves an
// INVENTORYSERVER standing on it. One test compares the lines ITEMPRINTOUTLINES returns with the
// whole list below; the other sends the same record through PRINTITEM and reads the pages from the
// dialog it opens. The station is declared first, so it is destroyed last, after the server on its
// table has closed.
class InvPrintoutTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        {
            // Opened unshared. The inner block destroys this server before SetUp opens the same
            // file as an INVENTORYSERVER.
            DBSERVER t(ActiveInventoryFile, false);
            ASSERT_TRUE(t.Used());
            t.Append();
            t.FieldPut("PROD", "Garden hose");
            t.FieldPut("PLU", "GH50");
            t.FieldPut("BSIZE", "50FT");
            t.FieldPut("ITEMTYPE", "Standard");
            t.FieldPut("ONHAND", 5.0);
            t.FieldPut("UNITPRICE1", 20.0);
            // AVGCOST stays unset, so the margin rests on this cost: (20 - 10) / 20 gives the
            // 50.000 expected for price level 1.
            t.FieldPut("LASTCOST", 10.0);
            t.FieldPut("BASTOCK", 12.0);
            t.FieldPut("ROP", 4.0);
            t.FieldPut("ROQ", 24.0);
            t.FieldPut("NOTES", "Rolls up.");
            t.Commit();
        }
        inventory = std::make_unique<INVENTORYSERVER>();
        inventory->GoTop();
    }
    TestStation station{"tolvane_invprintout"};
    ScriptedMessages messages;
    std::unique_ptr<INVENTORYSERVER> inventory;
};

const QStringList Expected = {
    "Item Type: Standard   Dept:    Category: ",
    "In Stock: 5.00",
    "Year To Date Gross: 0.00   Year To Date Volume: 0.00",
    "Last Sale: No Date",
    "Price Level 1: 20.00  2: 0.00  3: 0.00  4: 0.00",
    "Gross Margin On Price Level 1: 50.000  2: 0.000  3: 0.000  4: 0.000\r\n",
    "Price Break Points  1: 0.00  2: 0.00  3: 0.00",
    "Base Stock: 12  Reorder Point: 4  Reorder Qty: 24",
    "On Order: 0.00  Date Ordered: No Date",
    "Qty Last Shipment: 0.00  Date Recieved: No Date",
    "Last Cost: 10.000  Avg Cost: 0.000",
    " ",
    "Rolls up.",
};

TEST_F(InvPrintoutTest, TheLinesCarryTheReorderLineAfterThePriceBreaks)
{
    EXPECT_EQ(ITEMPRINTOUTLINES(*inventory), Expected);
}

TEST_F(InvPrintoutTest, PrintsThroughTheShippedFormAndLeavesNoWorkTable)
{
    ASSERT_TRUE(installReportForms(ProgramFolder));
    QString printed, header;
    ScriptedDialogs dialogs;
    // Queued before PRINTITEM, because the dialog opens inside that call. The captures are
    // references, so both strings are filled by the time PRINTITEM returns.
    dialogs.then([&](QDialog *d) {
        const testsupport::PrintedPages pages = testsupport::printedPages(d);
        printed = pages.text();
        header = pages.pages.value(0).value(0);
        return int(QDialog::Accepted);
    });
    PRINTITEM(nullptr, *inventory);
    EXPECT_EQ(messages.count(), 0u);
    // The heading as it prints (its trailing blanks print as nothing).
    EXPECT_EQ(header.trimmed(), "Garden hose  50FT  GH50");
    EXPECT_TRUE(printed.contains("Base Stock: 12  Reorder Point: 4  Reorder Qty: 24"));
    EXPECT_TRUE(printed.contains("Rolls up."));
    EXPECT_TRUE(platform::findFile(PrintFile).isEmpty());
    // Printing must leave the caller's record pointer where it stood.
    EXPECT_EQ(inventory->RecNo(), 1u);
}

} // namespace
