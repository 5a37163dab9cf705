/*
 * Runs purchase order billing from the order window to the QuickBooks request, with the message
 * boxes, the dialogs and the request processor all scripted. BILLPAYMENT checks the company file,
 * shows the requirements, stamps and totals the order lines, asks for confirmation and then opens
 * a bill dialog per supplier, whose OKBUTTON sends the request. Some tests take that whole path,
 * while others open the dialog alone through runBill to reach its field checks, error reports and
 * display switch. Replies and dialog handlers are queued before the call that uses them, and
 * messages.clear() makes box indexes count from the step under test.
 */
#include "accounting/accountingwindows.h"
#include "accounting/qbpobill.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "controls/datesle.h"
#include "purchasing/po_fixture.h"
#include "support/scratch_folder.h"
#include "support/scripted_request_processor.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace
{

// Placeholder %1 is the status code and %2 the message. The message lands inside an XML attribute
// unescaped, so a caller must pass it already escaped, as the refusal case does with &amp;.
const QString kBillAnswer =
    QStringLiteral("<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><BillAddRs requestID=\"1\" "
                   "statusCode=\"%1\" statusSeverity=\"Info\" statusMessage=\"%2\">"
                   "</BillAddRs></QBXMLMsgsRs></QBXML>");

// Gives the tests an order window whose settings name a company file that exists, so billing gets
// past its file checks unless a test changes the path. It also holds the helpers for reading box
// titles and for running a bill dialog alone.
class SupplierBill : public PurchaseOrderTest
{
  protected:
    ScratchCurrentFolder scratch;
    ScriptedDialogs dialogs;

    void SetUp() override
    {
        PurchaseOrderTest::SetUp();
        registerAccountingWindows();
        ProductCaption = QStringLiteral("Tolvane");
        companyFile = station.program(QStringLiteral("shop.qbw"));
        QFile file(companyFile);
        // Opening for writing creates an empty file. Its existence is enough here, because the
        // requests go to a scripted processor.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        station.settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("QuickBooks Path"),
                                       companyFile);
    }
    // Titles come back in the order the boxes were shown, so comparing the whole list also proves
    // that no extra box appeared.
    QStringList titles() const
    {
        QStringList out;
        for (const MessageRequest &box : messages.boxes())
            out << box.title;
        return out;
    }
    // A bill dialog over the row, run by `step`.
    void runBill(const QStringList &row, std::function<void(QB_PO_BILL &)> step)
    {
        // The handler is queued before openWindow so that it is there when the dialog comes up. It
        // holds its own copy of step, and it hands back whatever result the step left on the
        // dialog.
        dialogs.then([step](QDialog *dialog) {
            auto *bill = qobject_cast<QB_PO_BILL *>(dialog);
            // An ASSERT macro returns without a value, which a lambda returning int cannot do.
            // Hence EXPECT, followed by a separate null check before the step runs.
            EXPECT_NE(bill, nullptr);
            if (bill)
                step(*bill);
            return dialog->result();
        });
        controls::openWindow(QStringLiteral("QB_PO_BILL"), nullptr,
                             SupplierBillArgs{row, {QStringLiteral("ACME SUPPLY")}});
    }
    // findChild gives null for a name that does not exist, and the callers use the pointer
    // unchecked, so a renamed control crashes the test instead of failing a comparison.
    static QLineEdit *edit(QB_PO_BILL &bill, const char *name)
    {
        return bill.findChild<QLineEdit *>(QLatin1String(name));
    }

    QString companyFile;
};

} // namespace

// Follows one order through to its request. Three spellings of one supplier, differing in case and
// a trailing blank, must merge into a single bill, and a second supplier gets a dialog of its own.
TEST_F(SupplierBill, OneBillPerSupplierAfterTheLinesAreStamped)
{
    // The first supplier's total is 2 x 1 x 5.25 = 10.50 plus 3 x 6 x 1.10 = 19.80, so 30.30; the
    // Sprocket line orders 0 and adds nothing. Bolt Co comes to 1 x 10 x 0.50 = 5.00. The 99 and 7
    // on the Sprocket line are old values that stamping must replace.
    const QString path = order({
        {{"PROD", "Widget"},
         {"PLU", "A1"},
         {"SUPPLIER", "Acme Supply"},
         {"ORDQTY", 2},
         {"PKG", 0},
         {"LASTCOST", 5.25}},
        {{"PROD", "Gadget"},
         {"PLU", "A2"},
         {"SUPPLIER", "ACME SUPPLY "},
         {"ORDQTY", 3},
         {"PKG", 6},
         {"LASTCOST", 1.1}},
        {{"PROD", "Sprocket"},
         {"PLU", "A3"},
         {"SUPPLIER", "acme supply"},
         {"ORDQTY", 0},
         {"PKG", 12},
         {"LASTCOST", 4},
         {"ORDERCOST", 99},
         {"RECVD", 7}},
        {{"PROD", "Bolt"},
         {"PLU", "B1"},
         {"SUPPLIER", "Bolt Co"},
         {"ORDQTY", 1},
         {"PKG", 10},
         {"LASTCOST", 0.5}},
    });
    {
        DBSERVER suppliers(ProgramFolder + QStringLiteral("SUPPLIER.DBF"), false);
        // Zed is appended first so that the list check below can tell sorted names from names in
        // record order. Bolt Co is left out on purpose: its dialog must still show the name taken
        // from the order.
        for (const char *company : {"Zed", "Acme Supply"}) {
            suppliers.Append();
            suppliers.FieldPut(QStringLiteral("COMPANY"), QString::fromLatin1(company));
        }
        suppliers.Commit();
    }
    POWIN *po = open(path);
    ASSERT_NE(po, nullptr);
    po->OPO()->GoTo(3);

    ScriptedRequestProcessor processor;
    // One response is enough, because the second supplier's dialog is rejected without sending.
    processor.respond(kBillAnswer.arg("0", "Status OK"));
    messages.clear();
    // Ok accepts the requirements box and Yes the totals box. The closing DONE box has no reply
    // queued.
    messages.answer({MessageReply::Ok, MessageReply::Yes});
    QStringList vendors;
    QStringList offered;
    // Handlers are used in the order they were queued, so this one meets the first supplier's
    // dialog and the next one the second's.
    dialogs.then([&](QDialog *dialog) {
        auto &bill = *qobject_cast<QB_PO_BILL *>(dialog);
        auto *box = bill.findChild<QComboBox *>(QStringLiteral("COMBOBOXSUPPLIER"));
        vendors << box->currentText();
        for (int i = 0; i < box->count(); ++i)
            offered << box->itemText(i);
        EXPECT_EQ(edit(bill, "SLEPONUMBER")->text(), po->CPONUMBER);
        EXPECT_EQ(edit(bill, "SLEAMOUNT")->text(), QStringLiteral("30.30"));
        // The proposed due date is 30 days after the bill date: 2024-03-05 plus 30 days is
        // 2024-04-04.
        EXPECT_EQ(edit(bill, "SLEDUEDATE")->text(), QStringLiteral("04/04/2024"));
        bill.OKBUTTON();
        return dialog->result();
    });
    dialogs.then([&](QDialog *dialog) {
        vendors
            << dialog->findChild<QComboBox *>(QStringLiteral("COMBOBOXSUPPLIER"))->currentText();
        EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("SLEAMOUNT"))->text(),
                  QStringLiteral("5.00"));
        // Rejecting without OKBUTTON skips this supplier, which is why a single request is
        // expected further down.
        return int(QDialog::Rejected);
    });
    po->BILLPAYMENT();

    EXPECT_EQ(vendors, (QStringList{"ACME SUPPLY", "BOLT CO"}));
    EXPECT_EQ(offered, (QStringList{"ACME SUPPLY", "ZED"}));
    EXPECT_EQ(titles(), (QStringList{"QUICKBOOKS REQUIREMENTS", "QB VENDOR BILL TOTALS", "DONE"}));
    // The company file appears as its bare name in upper case, without the folder. The product
    // name comes from ProductCaption, as set in SetUp, and is upper-cased in the closing sentence.
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("To link with QuickBooks the following must apply:\r\r1 - You are "
                             "running QuickBooks Pro or Premier.\r2 - The company file SHOP.QBW "
                             "is open in multiuser mode.\r3 - You have registered Tolvane as an "
                             "unrestricted user in QuickBooks.\r\rIF YOU HAVE NOT ALREADY DONE "
                             "SO PLEASE RUN THE BACKUP COMMAND IN BOTH TOLVANE AND QUICKBOOKS "
                             "NOW. "));
    // Acme Supply counts 2 items although three lines carry the name, as the Sprocket line orders
    // nothing. Names keep mixed case here, while the dialog and the request use upper case.
    EXPECT_EQ(messages.boxes()[1].text,
              QStringLiteral("A QuickBooks payable will be created for the following:\r\rAcme "
                             "Supply - 2 items totaling 30.30\rBolt Co - 1 items totaling "
                             "5.00\r\rDo You want to proceed?"));
    EXPECT_EQ(messages.boxes()[2].text,
              QStringLiteral("A bill for 30.30 payable to ACME SUPPLY was added to QuickBooks."));
    ASSERT_EQ(processor.requests.size(), 1u);
    // The whole text is compared, line ends and indentation included, so any change in the
    // request's layout shows up here. The due date shown as 04/04/2024 goes out as 2024-04-04, and
    // the order number fills both memos.
    EXPECT_EQ(processor.request(0),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<?qbxml "
                             "version=\"2.1\"?>\r\n<QBXML>\r\n<QBXMLMsgsRq  onError = "
                             "\"stopOnError\">\r\n   <BillAddRq requestID = \"1\">\r\n   "
                             "<BillAdd>\r\n       <VendorRef>\r\n           <FullName>ACME "
                             "SUPPLY</FullName>\r\n       </VendorRef>\r\n       "
                             "<APAccountRef>\r\n           <FullName>Accounts "
                             "Payable</FullName>\r\n       </APAccountRef>\r\n       "
                             "<TxnDate>2024-03-05</TxnDate>\r\n       "
                             "<DueDate>2024-04-04</DueDate>\r\n       "
                             "<Memo>PO5000</Memo>\r\n   <ExpenseLineAdd>\r\n       "
                             "<AccountRef>\r\n           <FullName>Cost Of Goods "
                             "Sold</FullName>\r\n       </AccountRef>\r\n       "
                             "<Amount>30.30</Amount>\r\n       <Memo>PO5000</Memo>\r\n   "
                             "</ExpenseLineAdd>\r\n   </BillAdd>\r\n   "
                             "</BillAddRq>\r\n</QBXMLMsgsRq>\r\n</QBXML>"));
    EXPECT_EQ(processor.calls.last(), QStringLiteral("CloseConnection()"));

    // Every line stamped, a case of 0 units counted as one; the order is
    // back in its first order on the line it stood on.
    EXPECT_EQ(po->OPO()->RecNo(), 3u);
    EXPECT_EQ(po->OPO()->OrderNumber(), 1);
    EXPECT_EQ(column(path, "PKG"), (QList<QVariant>{1.0, 6.0, 12.0, 10.0}));
    // ORDERCOST is quantity x package x last cost, and RECVD is quantity x package, so Gadget gets
    // 3 x 6 = 18 units costing 19.80. Sprocket's old 99 and 7 become 0. The Bolt line is stamped
    // too, although its bill was rejected, because stamping comes before the dialogs.
    EXPECT_EQ(column(path, "ORDERCOST"), (QList<QVariant>{10.5, 19.8, 0.0, 5.0}));
    EXPECT_EQ(column(path, "RECVD"), (QList<QVariant>{2.0, 18.0, 0.0, 10.0}));
}

// Orders that stop after the requirements box, before any bill dialog. A total of zero or less and
// a blank supplier name each end the command with a box of their own.
TEST_F(SupplierBill, NothingIsOfferedWhenTheOrderCannotBeBilled)
{
    struct Case {
        const char *what;
        std::vector<Row> lines;
        QStringList titles;
    };
    // The negative case mixes signs: 1 x 3 = 3 and -2 x 3 = -6 give -3, reported just like zero.
    // In the last case a name made of blanks counts as missing, and one such line stops the whole
    // order, although the other line has a supplier.
    const Case cases[] = {
        {"no lines", {}, {"QUICKBOOKS REQUIREMENTS", "ZERO TOTAL"}},
        {"costs nothing",
         {{{"SUPPLIER", "Acme"}, {"ORDQTY", 4}, {"PKG", 1}, {"LASTCOST", 0}}},
         {"QUICKBOOKS REQUIREMENTS", "ZERO TOTAL"}},
        {"negative total",
         {{{"SUPPLIER", "Acme"}, {"ORDQTY", 1}, {"PKG", 1}, {"LASTCOST", 3}},
          {{"SUPPLIER", "Bolt"}, {"ORDQTY", -2}, {"PKG", 1}, {"LASTCOST", 3}}},
         {"QUICKBOOKS REQUIREMENTS", "ZERO TOTAL"}},
        {"a line without supplier",
         {{{"SUPPLIER", "Acme"}, {"ORDQTY", 1}, {"PKG", 1}, {"LASTCOST", 3}},
          {{"SUPPLIER", "  "}, {"ORDQTY", 1}, {"PKG", 1}, {"LASTCOST", 3}}},
         {"QUICKBOOKS REQUIREMENTS", "SUPPLIER NAME MISSING"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The window of the previous case has to go before the next order is opened. Deleting a
        // null pointer does nothing.
        delete window.data();
        POWIN *po = open(order(c.lines));
        ASSERT_NE(po, nullptr);
        messages.clear();
        messages.answer(MessageReply::Ok);
        po->BILLPAYMENT();
        EXPECT_EQ(titles(), c.titles);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        // The order must be back in its first order after an early stop too, not just after a
        // completed billing.
        EXPECT_EQ(po->OPO()->OrderNumber(), 1);
    }
    // This reads the boxes left by the last pass of the loop, so the case without a supplier has
    // to stay last in the table.
    EXPECT_EQ(messages.boxes().back().text,
              QStringLiteral("QuickBooks cannot proceed because there are items in this PO with "
                             "no name in the Supplier field. Every item must have a supplier that "
                             "is in the QuickBooks Vendor List."));
}

// The company file is checked before anything else: the single title shows that the requirements
// box never came up. An empty path and a path to a file that is not there get different messages.
TEST_F(SupplierBill, TheCompanyFileMustBeSetAndThere)
{
    // The package size of 0 is the marker: stamping would turn it into 1, so finding 0 at the end
    // proves the lines were left alone.
    POWIN *po = open(order({{{"SUPPLIER", "Acme"}, {"ORDQTY", 1}, {"PKG", 0}, {"LASTCOST", 3}}}));
    ASSERT_NE(po, nullptr);
    const std::pair<QString, const char *> cases[] = {
        {QString(), "NO QB COMPANY FILE"},
        {station.program(QStringLiteral("gone.qbw")), "QB COMPANY FILE MISSING"},
    };
    for (const auto &[file, title] : cases) {
        station.settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("QuickBooks Path"),
                                       file);
        messages.clear();
        po->BILLPAYMENT();
        EXPECT_EQ(titles(), QStringList{QString::fromLatin1(title)});
    }
    // Boxes are cleared on each pass, so this is the message for the last case, the missing file.
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("The QuickBooks company file ") +
                  station.program(QStringLiteral("gone.qbw")) +
                  QStringLiteral(" does not exist. Please visit the POS setup screen and check "
                                 "the filename."));
    // Nothing was stamped.
    EXPECT_EQ(column(po->OPO()->FileSpec(), "PKG"), QList<QVariant>{0.0});
}

TEST_F(SupplierBill, TheDialogSendsWhatWasTypedAndATodayForABadDate)
{
    ScriptedRequestProcessor processor;
    processor.respond(kBillAnswer.arg("0", "Status OK"));
    runBill({"ACME SUPPLY", "PO7", "30.30"}, [](QB_PO_BILL &bill) {
        // The amount is sent as text: outer blanks go, but the comma stays and 1,234.5 is not
        // padded to two decimals.
        edit(bill, "SLEAMOUNT")->setText(QStringLiteral(" 1,234.5 "));
        edit(bill, "SLEDUEDATE")->setText(QStringLiteral("13/45/2024"));
        bill.OKBUTTON();
        // Rejected is 0, which is also the result of a dialog that was never finished, so the
        // visibility check is what shows that sending closed it.
        EXPECT_EQ(bill.result(), int(QDialog::Rejected));
        EXPECT_FALSE(bill.isVisible());
    });
    ASSERT_EQ(processor.requests.size(), 1u);
    EXPECT_TRUE(processor.request(0).contains(QStringLiteral("<Amount>1,234.5</Amount>")));
    EXPECT_TRUE(processor.request(0).contains(QStringLiteral("<DueDate>2024-03-05</DueDate>")));
    EXPECT_EQ(messages.boxes().back().text,
              QStringLiteral("A bill for 1,234.5 payable to ACME SUPPLY was added to QuickBooks."));
}

// Each pass blanks one field and leaves the others filled. No scripted processor exists here, so
// an attempt to send would add an error box and break the single-title check.
TEST_F(SupplierBill, AnEmptyFieldKeepsTheDialogOpen)
{
    for (const char *name : {"SLEAMOUNT", "SLEPONUMBER", "SLEDUEDATE"}) {
        SCOPED_TRACE(name);
        messages.clear();
        runBill({"ACME SUPPLY", "PO7", "30.30"}, [name](QB_PO_BILL &bill) {
            // The date is emptied through the control's value, with a null QDate. Unreadable date
            // text is a different case, where today's date is sent.
            if (QString::fromLatin1(name) == QLatin1String("SLEDUEDATE"))
                bill.findChild<DATESLE *>(QStringLiteral("SLEDUEDATE"))->setVALUE(QDate());
            else
                edit(bill, name)->setText(QStringLiteral("   "));
            bill.OKBUTTON();
            EXPECT_EQ(bill.result(), 0);
            // OKBUTTON left the dialog open, so the step has to close it. Cancelling adds no box.
            bill.CANCELBUTTON();
        });
        EXPECT_EQ(titles(), QStringList{"INCOMPLETE"});
        EXPECT_EQ(messages.boxes()[0].text,
                  QStringLiteral("Missing info - fill in all fields please."));
    }
}

// Covers a refusal from QuickBooks, a failed request and a failed connection. In each case
// PAYSUPPLIER returns false and one box explains why.
TEST_F(SupplierBill, RefusalsAndFailuresAddNoBill)
{
    struct Case {
        const char *what;
        std::function<void(ScriptedRequestProcessor &)> script;
        QStringList titles;
        QString text;
    };
    // The refusal text arrives as &amp; and must be shown as a plain ampersand. The two failures
    // share one error code, so they give the same title and text whichever call failed.
    const Case cases[] = {
        {"refused",
         [](ScriptedRequestProcessor &p) { p.respond(kBillAnswer.arg("3140", "No &amp; vendor")); },
         {"QB ERROR MESSAGE"},
         "Creating a bill payable to ACME SUPPLY failed with a return code: 3140\r\nNo & vendor"},
        {"request failed",
         [](ScriptedRequestProcessor &p) {
             p.fail("ProcessRequest", static_cast<platform::HResult>(0x80040408u));
         },
         {"ERROR #80040408"},
         "QuickBooks has returned the following error message: \r\n\r\nCould not start "
         "QuickBooks."},
        {"no connection",
         [](ScriptedRequestProcessor &p) {
             p.fail("OpenConnection", static_cast<platform::HResult>(0x80040408u));
         },
         {"ERROR #80040408"},
         "QuickBooks has returned the following error message: \r\n\r\nCould not start "
         "QuickBooks."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case and gone at the end of the pass, so no script leaks into the
        // next one. It also leaves no scripted processor in place for the last step after the
        // loop.
        ScriptedRequestProcessor processor;
        c.script(processor);
        messages.clear();
        // Starts as true so that the check below fails if the step never runs.
        bool added = true;
        runBill({"ACME SUPPLY", "PO7", "30.30"}, [&](QB_PO_BILL &bill) {
            // Called directly instead of through OKBUTTON, because the return value is what is
            // being tested.
            added = bill.PAYSUPPLIER(QStringLiteral("ACME SUPPLY"), QStringLiteral("30.30"),
                                     QStringLiteral("PO7"), QStringLiteral("04/04/2024"));
            bill.CANCELBUTTON();
        });
        EXPECT_FALSE(added);
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(messages.boxes()[0].text, c.text);
    }
    // This platform's own request processor: only the failure message.
    messages.clear();
    runBill({"ACME SUPPLY", "PO7", "30.30"}, [](QB_PO_BILL &bill) { bill.OKBUTTON(); });
    EXPECT_EQ(titles(), QStringList{"ERROR #80040154"});
}

TEST_F(SupplierBill, TheDisplaySwitchShowsRequestAndResponseAfterSending)
{
    ScriptedRequestProcessor processor;
    processor.respond(kBillAnswer.arg("0", "Status OK"));
    QStringList shown;
    runBill({"ACME SUPPLY", "PO7", "30.30"}, [&](QB_PO_BILL &bill) {
        // Each press flips the switch and shows a box, so three presses go on, off, on and leave
        // it on for the send.
        bill.VIEWXMLBUTTON();
        bill.VIEWXMLBUTTON();
        bill.VIEWXMLBUTTON();
        EXPECT_TRUE(bill.LTROUBLESHOOT);
        // Two viewers will open while OKBUTTON runs, first the request and then the response, so
        // both handlers must be queued before it is pressed.
        for (int i = 0; i < 2; ++i)
            dialogs.then([&](QDialog *viewer) {
                shown << viewer->findChild<QPlainTextEdit *>(QStringLiteral("RICHEDIT1"))
                             ->toPlainText();
                return 0;
            });
        bill.OKBUTTON();
    });
    EXPECT_EQ(titles(), (QStringList{"QB-XML DISPLAY ON", "QB-XML DISPLAY OFF", "QB-XML DISPLAY ON",
                                     "DONE"}));
    // Stops the test here if a viewer is missing, since the next lines index the list.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("<BillAddRq requestID = \"1\">")));
    EXPECT_EQ(shown[1], kBillAnswer.arg("0", "Status OK"));
    // A new dialog starts with the switch off.
    runBill({"ACME SUPPLY", "PO7", "30.30"},
            [](QB_PO_BILL &bill) { EXPECT_FALSE(bill.LTROUBLESHOOT); });
}
