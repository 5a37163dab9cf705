// One order from start to end, as the user works it: Purchase Orders from
// the main window, New for one supplier, print, post, receive, and receive
// again.
#include "po_fixture.h"

#include "purchasing/pocreate.h"
#include "reports/rpreport.h"
#include "shell/shellwindow.h"
#include "support/printed_pages.h"
#include "tables/catalogue.h"

#include "support/window_commands.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

// Takes one order through its whole life, each stage working on what the stage before left behind:
// the supplier and items are written first, a shell command opens the order window, and New writes
// the file that print, post and receive then use. Dialogs are answered by steps queued before the
// command that opens them, in the order they will open. Results are checked through line() for the
// order and item() for the inventory.
TEST_F(PurchaseOrderTest, AnOrderForOneSupplierIsPrintedPostedAndReceived)
{
    ASSERT_TRUE(installReportForms(ProgramFolder));
    {
        DBSERVER suppliers(tablePath(StoreTable::Suppliers), false);
        suppliers.Append();
        suppliers.FieldPut("COMPANY", "ACME");
        suppliers.Close();
    }
    // ANVIL has 10 on hand against a ROP of 20, and its ROQ of 10 is the quantity expected on the
    // line. BELLOWS is there to be left out: it belongs to OTHER, so an order of one line shows
    // that the supplier choice held.
    items(
        {{{"PLU", "A1"},
          {"PROD", "ANVIL"},
          {"SUPPLIER", "ACME"},
          {"ONHAND", 10.0},
          {"AVGCOST", 2.0},
          {"LASTCOST", 3.0},
          {"ROP", 20.0},
          {"ROQ", 10.0},
          {"PKG", 1.0}},
         {{"PLU", "B1"}, {"PROD", "BELLOWS"}, {"SUPPLIER", "OTHER"}, {"ROP", 20.0}, {"ROQ", 5.0}}});
    STANDARDSHELLWINDOW shell;
    shell.command(4171)->trigger();
    window = shell.findChild<POWIN *>();
    ASSERT_NE(window, nullptr);

    ScriptedDialogs dialogs;
    const QString name = DataFolder + "PO/PO1002.POS";
    dialogs.then([](QDialog *d) {
        EXPECT_EQ(d->findChild<QComboBox *>("SUPPLIERLISTBOX")->currentText(), "ACME");
        d->findChild<QRadioButton *>("ROPBUTTON")->click();
        QMetaObject::invokeMethod(d, "CREATEBUTTON");
        return d->result();
    });
    dialogs.then(choosePath(name));
    testsupport::menuCommand(window, "PONEW")->trigger();
    ASSERT_EQ(window->OPO()->FileSpec(), name);
    ASSERT_EQ(column(name, "PLU").size(), 1);
    EXPECT_EQ(line(name, 1, "ORDQTY").toDouble(), 10);

    QString printed;
    dialogs.then([](QDialog *d) {
        QMetaObject::invokeMethod(d, "POOKBUTTON");
        return d->result();
    });
    dialogs.then([&printed](QDialog *d) {
        printed = testsupport::printedPages(d).text();
        d->reject();
        return int(QDialog::Rejected);
    });
    testsupport::menuCommand(window, "POPRINT")->trigger();
    EXPECT_TRUE(printed.contains("ACME PURCHASE ORDER FOR LOCATION POS"));
    EXPECT_TRUE(printed.contains("ANVIL"));

    testsupport::menuCommand(window, "POPOST")->trigger();
    EXPECT_EQ(item(1, "ONORDER").toDouble(), 10);

    auto receive = [](QDialog *d) {
        QMetaObject::invokeMethod(d, "POSHIPMENTOKBUTTON");
        return d->result();
    };
    dialogs.then(receive);
    testsupport::menuCommand(window, "POSHIPMENT")->trigger();
    EXPECT_EQ(item(1, "ONHAND").toDouble(), 20);
    // 10 on hand at 2.00 and 10 received at 3.00: (10 × 2 + 10 × 3) ÷ 20 = 2.50.
    EXPECT_EQ(item(1, "AVGCOST").toDouble(), 2.5);
    EXPECT_EQ(item(1, "ONORDER").toDouble(), 0);

    // No step is queued this time, because No ends the command before the options dialog opens.
    messages.answer(MessageReply::No);
    testsupport::menuCommand(window, "POSHIPMENT")->trigger();
    EXPECT_EQ(messages.last().title, "CONFIRM");
    EXPECT_EQ(item(1, "ONHAND").toDouble(), 20);
}
