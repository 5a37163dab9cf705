// A client's invoices in the accounting package at the register: the list,
// the lines of the highlighted invoice and a payment on it, logged as one
// sales-log row.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "common/qbconnection.h"
#include "register/sale/clientinvoices.h"
#include "register/sale/registerargs.h"
#include "register_station.h"
#include "support/scoped_window.h"
#include "support/scratch_folder.h"
#include "support/scripted_request_processor.h"

namespace
{

// Plays the accounting package with scripted answers and checks what the invoice dialog shows,
// asks and logs. Each request takes the next queued answer, so an answer has to be queued before
// the action that asks. The dialog asks for the list in its constructor, for the lines when a row
// becomes current, and after a payment for the list and the lines again. invoiceAnswer serves both
// kinds of query and paymentAnswer the payment; requests are then read back by number, counting
// from 0, and the sales log through a handle of its own.
struct Invoice {
    const char *number, *txnId, *balance;
    std::vector<const char *> lines;
};

// Subtotal and tax are fixed at 100.00 and 13.00; the balance alone decides whether an invoice is
// owing. Code 0 is success, and the tests use 1 with no invoices for a query that finds none.
QString invoiceAnswer(const std::vector<Invoice> &invoices, const char *code = "0")
{
    QString text = QStringLiteral("<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs>"
                                  "<InvoiceQueryRs requestID=\"1\" statusCode=\"%1\" "
                                  "statusSeverity=\"Info\" statusMessage=\"Status OK\">")
                       .arg(QString::fromLatin1(code));
    for (const Invoice &i : invoices) {
        // All three values go through one arg call, so a percent sign in one is not taken as a
        // place for the next.
        text += QStringLiteral("<InvoiceRet><TxnID>%1</TxnID><TxnDate>2024-02-01</TxnDate>"
                               "<RefNumber>%2</RefNumber><DueDate>2024-03-01</DueDate>"
                               "<Subtotal>100.00</Subtotal><SalesTaxTotal>13.00</SalesTaxTotal>"
                               "<BalanceRemaining>%3</BalanceRemaining>")
                    .arg(QString::fromLatin1(i.txnId), QString::fromLatin1(i.number),
                         QString::fromLatin1(i.balance));
        // %1 stands twice, so line B gives the item B with the description B desc.
        for (const char *line : i.lines)
            text += QStringLiteral("<InvoiceLineRet><ItemRef><FullName>%1</FullName></ItemRef>"
                                   "<Desc>%1 desc</Desc><Quantity>1</Quantity>"
                                   "<Amount>10.00</Amount></InvoiceLineRet>")
                        .arg(QString::fromLatin1(line));
        text += QStringLiteral("</InvoiceRet>");
    }
    return text + QStringLiteral("</InvoiceQueryRs></QBXMLMsgsRs></QBXML>");
}

// Code 0 means accepted, another code refused; the message "said so" is the text that the refusal
// box has to repeat.
QString paymentAnswer(const char *code)
{
    return QStringLiteral("<QBXML><QBXMLMsgsRs><ReceivePaymentAddRs requestID=\"1\" "
                          "statusCode=\"%1\" statusSeverity=\"Info\" statusMessage=\"said "
                          "so\"></ReceivePaymentAddRs></QBXMLMsgsRs></QBXML>")
        .arg(QString::fromLatin1(code));
}

// The dialogs read the client from the clients server's current record, Ann Smithson, and start on
// the split tender, Amex. The values are set in the constructor so that they are in place before a
// test builds its dialog.
class ClientInvoices : public RegisterStation
{
  protected:
    ScratchCurrentFolder scratch;
    DBSERVER clients{tablePath(StoreTable::Clients), true, false};
    ClientInvoices()
    {
        // Append leaves the server on the new record, and no test moves it afterwards, so the
        // dialog finds Ann without a search.
        clients.Append();
        clients.FieldPut(QStringLiteral("FNAME"), QStringLiteral("Ann"));
        clients.FieldPut(QStringLiteral("LNAME"), QStringLiteral("Smithson"));
        clients.FieldPut(QStringLiteral("COMPANY"), QStringLiteral("North Road"));
        clients.Commit();
        clients.Unlock();
        station().settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("QuickBooks Path"),
                                         QStringLiteral("C:\\Books\\shop.qbw"));
        ProductCaption = QStringLiteral("Tolvane");
        AccountTenderNames = QStringList{"Cash", "Amex", "Cheque"};
        SplitTender = QStringLiteral("Amex");
        CurrentStaff = QStringLiteral("PAT");
    }
    // Lists the boxes since the last clear, so a test that compares the whole list clears it first
    // or starts with none shown.
    QStringList titles() const
    {
        QStringList out;
        for (const MessageRequest &box : messages.boxes())
            out << box.title;
        return out;
    }
    // Cuts each row to its first 18 characters, which hold the invoice number and its padding.
    static QStringList listed(const CLIENTINVOICES &dialog)
    {
        QStringList out;
        for (int i = 0; i < dialog.findChild<QListWidget *>("INVOICELISTBOX")->count(); ++i)
            out << dialog.findChild<QListWidget *>("INVOICELISTBOX")
                       ->item(i)
                       ->text()
                       .left(18)
                       .trimmed();
        return out;
    }
};

} // namespace

TEST_F(ClientInvoices, WithoutARequestProcessorNothingIsListed)
{
    // No processor object exists here, so the connection fails inside the constructor; the dialog
    // still stands, with an empty list and its tender chosen.
    CLIENTINVOICES dialog(nullptr, &clients);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("CLIENT ANN SMITHSON / NORTH ROAD"));
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("Could not make a connection with QuickBooks"));
    EXPECT_EQ(dialog.findChild<QListWidget *>("INVOICELISTBOX")->count(), 0);
    EXPECT_EQ(dialog.TOTALSMOPCOMBOBOX(), QStringLiteral("Amex"));
}

// The column captions above the invoice list, and every other text of the
// dialog, show whole in this system's dialog font.
TEST_F(ClientInvoices, EveryCaptionShowsWhole)
{
    CLIENTINVOICES dialog(nullptr, &clients);
    std::vector<std::string> cut;
    // Labels that wrap can use more lines and are passed over; for the others the text's width in
    // the actual font must fit the label.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (!label->wordWrap() &&
            label->fontMetrics().horizontalAdvance(label->text()) > label->width())
            cut.push_back(label->objectName().toStdString());
    // Comparing with an empty list, instead of a flag, makes a failure print the names of the
    // labels cut.
    EXPECT_EQ(cut, std::vector<std::string>{});
}

TEST_F(ClientInvoices, OwingInvoicesFirstThenAll)
{
    ScriptedRequestProcessor processor;
    const std::vector<Invoice> invoices = {{"1001", "T-1", "0.00", {}},
                                           {"1002", "T-2", "50.00", {}}};
    processor.respond(invoiceAnswer(invoices));
    CLIENTINVOICES dialog(nullptr, &clients);
    EXPECT_EQ(listed(dialog), QStringList{"1002"});
    EXPECT_EQ(
        dialog.findChild<QListWidget *>("INVOICELISTBOX")->item(0)->text(),
        clientInvoiceRow("1002", "2024-02-01", "2024-03-01", "100.00", "13.00", "50.00", "T-2"));
    // The row shows the total, 100.00 + 13.00 = 113.00, before the balance and the id.
    EXPECT_TRUE(dialog.findChild<QListWidget *>("INVOICELISTBOX")
                    ->item(0)
                    ->text()
                    .contains(QStringLiteral("113.00         50.00          T-2")));
    EXPECT_TRUE(processor.request(0).contains(
        QStringLiteral("<EntityFilter>\r\n           <FullNameWithChildren>Ann "
                       "Smithson</FullNameWithChildren>")));

    // All paid: the owing view says so and keeps what it showed.
    const std::vector<Invoice> paid = {{"1001", "T-1", "0.00", {}}, {"1002", "T-2", "0.00", {}}};
    // The button asks again rather than filtering the first answer: only this new one has 1002
    // paid.
    processor.respond(invoiceAnswer(paid));
    dialog.SHOWINVOICEBUTTON();
    EXPECT_EQ(titles().last(), QStringLiteral("NOT FOUND"));
    EXPECT_EQ(messages.boxes().back().text,
              QStringLiteral("No invoices with a balance due found for Ann Smithson."));
    EXPECT_EQ(listed(dialog), QStringList{"1002"});
    processor.respond(invoiceAnswer(paid));
    dialog.SHOWALLBUTTON();
    EXPECT_EQ(listed(dialog), (QStringList{"1001", "1002"}));
}

TEST_F(ClientInvoices, NoInvoicesAtAllClosesTheDialog)
{
    ScriptedRequestProcessor processor;
    processor.respond(invoiceAnswer({}, "1"));
    CLIENTINVOICES dialog(nullptr, &clients);
    EXPECT_EQ(titles(), QStringList{"NOT FOUND"});
    // The close was asked for while the constructor ran, before exec; exec must still return at
    // once, or the test would wait forever.
    EXPECT_EQ(dialog.exec(), int(QDialog::Rejected));
}

TEST_F(ClientInvoices, APaymentGoesOnTheHighlightedInvoiceAndIsLogged)
{
    ScriptedRequestProcessor processor;
    // Two invoices share a number; each row keeps its own id and lines.
    const std::vector<Invoice> open = {{"1002", "T-2", "200.00", {"A"}},
                                       {"1002", "T-3", "150.00", {"B", "C"}}};
    processor.respond(invoiceAnswer(open));
    CLIENTINVOICES dialog(nullptr, &clients);
    ASSERT_EQ(dialog.findChild<QListWidget *>("INVOICELISTBOX")->count(), 2);
    // Making a row current asks for that invoice's lines, so this answer is queued first.
    processor.respond(invoiceAnswer(open));
    dialog.findChild<QListWidget *>("INVOICELISTBOX")->setCurrentRow(1);
    // Both rows read 1002. Two lines can come only from T-3, which has B and C; T-2, found by the
    // shared number, would give one.
    ASSERT_EQ(dialog.findChild<QTreeWidget *>("LISTVIEW1")->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.findChild<QTreeWidget *>("LISTVIEW1")->topLevelItem(1)->text(0),
              QStringLiteral("C"));
    EXPECT_EQ(dialog.CTXNIDVALUE, QStringLiteral("T-3"));

    // Only digits and "." count: 12,5 is 125.00.
    dialog.findChild<QLineEdit *>("SLEPAYMENT")->setText(QStringLiteral("12,5"));
    // Paying takes three answers: the payment itself, the list, and the lines of the row made
    // current again.
    processor.respond(paymentAnswer("0"));
    processor.respond(invoiceAnswer(open));
    processor.respond(invoiceAnswer(open));
    dialog.PAYMENTBUTTON();
    // Requests 0 and 1 were the list and the lines, so 2 is the payment. 125.00 is within T-3's
    // 150.00, and the tender Amex goes out under its full name.
    const QString request = processor.request(2);
    for (const char *part :
         {"<ReceivePaymentAddRq requestID = \"1\">", "<TotalAmount>125.00</TotalAmount>",
          "<RefNumber>1002</RefNumber>", "<FullName>American Express</FullName>",
          "<AppliedToTxnAdd>\r\n           <TxnID>T-3</TxnID>\r\n"
          "           <PaymentAmount>125.00</PaymentAmount>",
          "onError = \"continueOnError\""})
        EXPECT_TRUE(request.contains(QString::fromLatin1(part))) << part;
    EXPECT_EQ(titles().last(), QStringLiteral("QB PAYMENT MADE"));
    EXPECT_EQ(dialog.findChild<QLineEdit *>("SLEPAYMENT")->text(), QString());
    EXPECT_EQ(dialog.findChild<QListWidget *>("INVOICELISTBOX")->currentRow(), 1);
    // The list is asked for again while the payment's session is still open.
    QStringList sent;
    // Each recorded call is cut at its opening bracket to compare names alone; the other calls of
    // a session are left out.
    for (const QString &call : processor.calls)
        if (call.startsWith(QStringLiteral("ProcessRequest")) ||
            call.startsWith(QStringLiteral("EndSession")))
            sent << call.left(call.indexOf(QLatin1Char('(')));
    // After the first list and the lines, each in a session of its own: the
    // payment, the list and the lines in theirs, and last the payment's end.
    EXPECT_EQ(sent, (QStringList{"ProcessRequest", "EndSession", "ProcessRequest", "EndSession",
                                 "ProcessRequest", "ProcessRequest", "EndSession", "ProcessRequest",
                                 "EndSession", "EndSession"}));

    DBSERVER log(tablePath(StoreTable::SalesLog), true, true);
    ASSERT_EQ(log.RecCount(), 1u);
    log.GoTop();
    EXPECT_EQ(log.FieldGet(QStringLiteral("MOP")).toString().trimmed(),
              QStringLiteral("AMERICAN EXPRESS"));
    EXPECT_EQ(log.FieldGet(QStringLiteral("SALESTATUS")).toString().trimmed(),
              QStringLiteral("PAYMENT"));
    EXPECT_EQ(log.FieldGet(QStringLiteral("INVNO")).toString().trimmed(),
              QStringLiteral("QB-1002"));
    EXPECT_DOUBLE_EQ(log.FieldGet(QStringLiteral("TOTAL")).toDouble(), 125.0);
    EXPECT_EQ(log.FieldGet(QStringLiteral("CLIENT")).toString().trimmed(),
              QStringLiteral("ANN SMITHSON"));
    EXPECT_EQ(log.FieldGet(QStringLiteral("STAFF")).toString().trimmed(), QStringLiteral("PAT"));
}

// Paid in full, the first invoice leaves the owing list, and the row at its
// place is then another invoice: the log still names the one paid.
TEST_F(ClientInvoices, TheLoggedRowNamesTheInvoiceThePaymentPaid)
{
    ScriptedRequestProcessor processor;
    const std::vector<Invoice> owing = {{"1001", "T-1", "50.00", {"A"}},
                                        {"1002", "T-2", "80.00", {"B"}}};
    processor.respond(invoiceAnswer(owing));
    CLIENTINVOICES dialog(nullptr, &clients);
    ASSERT_EQ(listed(dialog), (QStringList{"1001", "1002"}));
    processor.respond(invoiceAnswer({owing[0]}));
    dialog.findChild<QListWidget *>("INVOICELISTBOX")->setCurrentRow(0);
    QTest::keyClicks(dialog.findChild<QLineEdit *>("SLEPAYMENT"), QStringLiteral("50"));

    const std::vector<Invoice> afterwards = {{"1001", "T-1", "0.00", {"A"}},
                                             {"1002", "T-2", "80.00", {"B"}}};
    processor.respond(paymentAnswer("0"));
    processor.respond(invoiceAnswer(afterwards));
    // After the refresh only 1002 is owing and stands in row 0, so its lines are what is asked for
    // next.
    processor.respond(invoiceAnswer({afterwards[1]}));
    messages.clear();
    dialog.show();
    auto *pay = dialog.findChild<QPushButton *>(QStringLiteral("PAYMENTBUTTON"));
    ASSERT_NE(pay, nullptr);
    // A real click goes through the button's own signal, where the other tests call PAYMENTBUTTON
    // directly; the dialog is shown first for it.
    QTest::mouseClick(pay, Qt::LeftButton);
    EXPECT_TRUE(processor.request(2).contains(QStringLiteral("<RefNumber>1001</RefNumber>")));
    EXPECT_TRUE(processor.request(2).contains(QStringLiteral("<TxnID>T-1</TxnID>")));
    EXPECT_EQ(listed(dialog), QStringList{"1002"});
    ASSERT_EQ(titles(), QStringList{"QB PAYMENT MADE"});
    EXPECT_TRUE(messages.boxes()[0].text.contains(QStringLiteral("\r\nInvoice - 1001\r\n")));

    DBSERVER log(tablePath(StoreTable::SalesLog), true, true);
    ASSERT_EQ(log.RecCount(), 1u);
    log.GoTop();
    // Row 0 is 1002 by now; a number read from the list after the refresh would log QB-1002.
    EXPECT_EQ(log.FieldGet(QStringLiteral("INVNO")).toString().trimmed(),
              QStringLiteral("QB-1001"));
    EXPECT_EQ(log.FieldGet(QStringLiteral("PROD")).toString().trimmed(),
              QStringLiteral("PAYMENT ON QB INVOICE #1001"));
    EXPECT_DOUBLE_EQ(log.FieldGet(QStringLiteral("TOTAL")).toDouble(), 50.0);
}

TEST_F(ClientInvoices, AmountsOutsideTheBalanceAndRefusedPayments)
{
    ScriptedRequestProcessor processor;
    const std::vector<Invoice> open = {{"1002", "T-2", "50.00", {}}};
    processor.respond(invoiceAnswer(open));
    CLIENTINVOICES dialog(nullptr, &clients);
    messages.clear();
    // Without a current row the payment stops before any request, so no answer is queued for it.
    dialog.PAYMENTBUTTON();
    EXPECT_EQ(titles(), QStringList{"NO INVOICE SELECTED"});
    processor.respond(invoiceAnswer(open));
    dialog.findChild<QListWidget *>("INVOICELISTBOX")->setCurrentRow(0);

    messages.clear();
    // A negative amount empties the field without showing a box.
    dialog.findChild<QLineEdit *>("SLEPAYMENT")->setText(QStringLiteral("-5"));
    dialog.PAYMENTBUTTON();
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_EQ(dialog.findChild<QLineEdit *>("SLEPAYMENT")->text(), QString());
    // One cent over the balance of 50.00 is refused, while exactly 50.00 below goes through to a
    // request.
    dialog.findChild<QLineEdit *>("SLEPAYMENT")->setText(QStringLiteral("50.01"));
    dialog.PAYMENTBUTTON();
    EXPECT_EQ(titles(), QStringList{"OVERPAYMENT"});

    // Refused: the status is shown, the request offered, nothing logged.
    messages.clear();
    dialog.findChild<QLineEdit *>("SLEPAYMENT")->setText(QStringLiteral("50.00"));
    // Even a refused payment is followed by a new list and its lines.
    processor.respond(paymentAnswer("3120"));
    processor.respond(invoiceAnswer(open));
    processor.respond(invoiceAnswer(open));
    // No declines the offer of the request, the second of the two boxes.
    messages.answer(MessageReply::No);
    dialog.PAYMENTBUTTON();
    EXPECT_EQ(titles(), (QStringList{"QB ERROR MESSAGE", "ERROR INFO"}));
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("Payment on Invoice number 1002 for Ann Smithson failed with a "
                             "return code: 3120\r\nsaid so"));
    DBSERVER log(tablePath(StoreTable::SalesLog), true, true);
    EXPECT_EQ(log.RecCount(), 0u);
}

TEST_F(ClientInvoices, TheRegisterCommandNeedsAClientOnTheScreen)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // Drops what the register's start-up may have shown, so that the titles below are the
    // command's own.
    messages.clear();
    int opened = 0;
    // The replacement counts openings and stays registered while this object lives, so it has to
    // last to the end of the test.
    auto invoices = testsupport::ScopedWindow::with<ClientInvoicesArgs>(
        "CLIENTINVOICES", [&](QWidget *, const ClientInvoicesArgs &) -> QWidget * {
            ++opened;
            return nullptr;
        });
    // The comparison ignores case and outer blanks, and a blank text counts as no client too.
    for (const char *text : {"CASH SALE", "  cash Sale ", "   "}) {
        pos->MLECLIENT(QString::fromLatin1(text));
        pos->QBINVOICES();
    }
    EXPECT_EQ(titles(), (QStringList{"OOPS", "OOPS", "OOPS"}));
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("Cannot look up invoices because no customer is on the screen."));
    EXPECT_EQ(opened, 0);
}
