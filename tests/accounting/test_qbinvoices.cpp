// Open invoices on account to the accounting package, and the payments made
// on them, through the link window against a scripted request processor.
#include "qbtransfer_fixture.h"

#include "common/clock.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "support/manual_clock.h"
#include "support/recorded_status.h"
#include "support/scratch_folder.h"
#include "support/scripted_messages.h"
#include "support/scripted_request_processor.h"
#include "support/test_station.h"
#include "tables/clientserver.h"
#include "tables/invoice.h"
#include "tables/saleline.h"

#include <memory>

#include <gtest/gtest.h>

namespace
{

// Builds the package's reply to one invoice. The status code is repeated in the message ("words
// 3140"), so a message box can be checked for both. An empty txnId leaves the TxnID element out
// altogether, which is how a test plays an invoice that is accepted without a transaction id.
QString invoiceAnswer(const QString &code, const QString &txnId = QString())
{
    return QStringLiteral("<QBXML><QBXMLMsgsRs><InvoiceAddRs requestID=\"1\" statusCode=\"") +
           code + QStringLiteral("\" statusMessage=\"words ") + code +
           QStringLiteral("\"><InvoiceRet>") +
           (txnId.isEmpty() ? QString()
                            : QStringLiteral("<TxnID>") + txnId + QStringLiteral("</TxnID>")) +
           QStringLiteral("</InvoiceRet></InvoiceAddRs></QBXMLMsgsRs></QBXML>");
}

// The message here begins with "paid" instead of "words", so the text in a box shows which kind of
// reply it was taken from.
QString paymentAnswer(const QString &code)
{
    return QStringLiteral("<QBXML><QBXMLMsgsRs><ReceivePaymentAddRs requestID=\"1\" "
                          "statusCode=\"") +
           code + QStringLiteral("\" statusMessage=\"paid ") + code +
           QStringLiteral("\"/></QBXMLMsgsRs></QBXML>");
}

// The client columns that vary between tests; addClients fills in one fixed city. Blank values
// matter, because an empty name, company or address line decides which elements the request
// contains.
struct Client {
    QString account, first, last, company, addr1, addr2, state;
};

// One row of the invoice file. The amount already paid is not stored but follows as total less
// balance: 120 with a balance of 70 means a payment of 50 to post. Doctype 1, the default, is the
// kind that gets sent, while the first test shows 2 and 3 staying in the file.
struct Invoice {
    int number;
    QString account;
    double total;
    double balance;
    int doctype = 1;
    QDate date = QDate(2017, 3, 9);
    QString notes = {};
};

class InvoiceTransfer : public TransferTest
{
  protected:
    // Members are built in the order they are declared and destroyed in reverse, so the clock has
    // to stand before the ScopedService that is given it. Its date is the one an invoice without a
    // date of its own is sent with.
    ManualClock clock{QDateTime(QDate(2018, 11, 5), QTime(10, 0))};
    ScopedService<Clock> useClock{clock};

    // A failed ASSERT_TRUE returns from this helper and not from the test, which then runs on with
    // the rows written so far. The macro also requires the helper to return void.
    void addClients(const std::vector<Client> &rows)
    {
        CLIENTSERVER clients(ProgramFolder + QStringLiteral("CLIENTS.DBF"));
        for (const Client &c : rows) {
            ASSERT_TRUE(clients.AppendRecord({{QStringLiteral("ACCTNO"), c.account},
                                              {QStringLiteral("FNAME"), c.first},
                                              {QStringLiteral("LNAME"), c.last},
                                              {QStringLiteral("COMPANY"), c.company},
                                              {QStringLiteral("ADDR1"), c.addr1},
                                              {QStringLiteral("ADDR2"), c.addr2},
                                              {QStringLiteral("CITY"), QStringLiteral("Leeds")},
                                              {QStringLiteral("STATE"), c.state}}));
            clients.Commit();
            clients.Unlock();
        }
    }

    // Rows are appended in the order given, so in a fresh file the first row is record 1. Tests
    // that reach an invoice with GoTo rely on its number and its record number being equal.
    void addInvoices(const std::vector<Invoice> &rows)
    {
        INVOICE invoices(ProgramFolder + QStringLiteral("INVOICES.DBF"));
        for (const Invoice &i : rows) {
            ASSERT_TRUE(invoices.AppendRecord({{QStringLiteral("INV_NO"), double(i.number)},
                                               {QStringLiteral("ACCTNO"), i.account},
                                               {QStringLiteral("TOTAL"), i.total},
                                               {QStringLiteral("BALANCE"), i.balance},
                                               {QStringLiteral("DOCTYPE"), double(i.doctype)},
                                               {QStringLiteral("INV_DATE"), i.date},
                                               {QStringLiteral("NOTES"), i.notes}}));
            // Committing and unlocking each row keeps the setup from leaving a record lock behind,
            // which would look like another station at work once the window tries to delete an
            // accepted invoice.
            invoices.Commit();
            invoices.Unlock();
        }
    }

    // The invoice numbers still in the file, in record order.
    static std::vector<int> invoicesLeft()
    {
        DBSERVER invoices(ProgramFolder + QStringLiteral("invoices.dbf"), true);
        // Deleting a record in a DBF file only marks it, so the marked ones must be hidden here or
        // sent invoices would still be counted as left.
        invoices.SetDeleted(true);
        std::vector<int> out;
        for (invoices.GoTop(); !invoices.EOF_(); invoices.Skip())
            out.push_back(int(invoices.FieldGet(QStringLiteral("INV_NO")).toDouble()));
        return out;
    }
};

const QString kCaution = QStringLiteral("CAUTION");

} // namespace

// Six invoices cover the ways one can be passed over or sent. Invoices 3 and 4 are sent, and just
// invoice 4 has money paid on it, so the run makes three requests: two invoices, then one payment
// of 120 - 70 = 50.00.
TEST_F(InvoiceTransfer, OnlyOpenInvoicesGoAndTheAcceptedLeaveTheFile)
{
    addClients({{"A1", "Ann", "Lee", "Lee & Co", "1 Main St", "", "ON"}});
    addInvoices({{1, "A1", 80, 0},       // paid in full
                 {2, "A1", 60, 60, 2},   // a quote
                 {3, "A1", 100, 100},    // nothing paid yet
                 {4, "A1", 120, 70},     // 50 paid
                 {5, "ZZ", 30, 30},      // no such client
                 {6, "A1", 40, 40, 3}}); // a layaway
    ScriptedRequestProcessor processor;
    auto window = openLink(processor);
    // Replies are used up in the order of the requests. Invoice 3 can do without a transaction id
    // because nothing has been paid on it, so there is no payment that would have to refer to it.
    processor.respond(invoiceAnswer("0"));
    processor.respond(invoiceAnswer("0", "T-4"));
    processor.respond(paymentAnswer("0"));
    messages.answer(MessageReply::Ok);
    // Cleared first, so that finding the flag set after the run proves that PUTINVOICES set it.
    RebuildFlags[RebuildInvoices] = false;
    RecordedStatus status;

    EXPECT_EQ(window->PUTINVOICES(), 2);

    // The company names the client when there is one.
    EXPECT_EQ(status.lines(), QStringList(2, QStringLiteral("Checking Invoice For Lee & Co")));

    // Invoice 5 alone raises SORRY. The paid invoice, the quote and the layaway are passed over
    // without a box and, as the two status lines show, without a status line either.
    EXPECT_EQ(titles(), (QStringList{kCaution, "SORRY", "DONE"}));
    EXPECT_EQ(messages.boxes()[1].text,
              QStringLiteral("No customer with account number ZZ was found in Tolvane to match "
                             "this invoice. You must create a client with account number ZZ. For "
                             "now this invoice will be skipped."));
    EXPECT_EQ(messages.boxes()[2].text, QStringLiteral("2 invoices added to QuickBooks."));
    EXPECT_EQ(invoicesLeft(), (std::vector<int>{1, 2, 5, 6}));
    EXPECT_TRUE(RebuildFlags[RebuildInvoices]);
    // One conversation for the invoices, its own for the payments.
    EXPECT_EQ(processor.calls.filter(QStringLiteral("OpenConnection")).size(), 2);
    ASSERT_EQ(processor.requests.size(), 3u);
    // Requests count from 0, so this is invoice 4. The customer is referred to by first and last
    // name, while the company goes into Addr1 with its ampersand escaped. The street lines follow
    // from Addr2 on.
    const QString invoice = processor.request(1);
    for (const char *part :
         {"<QBXMLMsgsRq  onError = \"continueOnError\">", "<InvoiceAddRq requestID = \"1\">",
          "       <CustomerRef>\r\n           <FullName>Ann Lee</FullName>\r\n       "
          "</CustomerRef>\r\n       <ARAccountRef>\r\n           <FullName>Accounts "
          "Receivable</FullName>\r\n       </ARAccountRef>\r\n       "
          "<TxnDate>2017-03-09</TxnDate>\r\n       <RefNumber>4</RefNumber>\r\n       "
          "<BillAddress>\r\n           <Addr1>Lee &amp; Co</Addr1>\r\n           <Addr2>1 Main "
          "St</Addr2>\r\n           <City>Leeds</City>\r\n           <State>ON</State>\r\n       "
          "</BillAddress>\r\n       <IsToBePrinted>true</IsToBePrinted>\r\n"})
        EXPECT_TRUE(invoice.contains(QString::fromUtf8(part))) << part;
    // The client's second address line is blank, and a blank line is left out instead of being
    // sent as an empty element.
    EXPECT_FALSE(invoice.contains(QStringLiteral("Addr3")));
    // The window keeps the text of its latest request, and a payment replaces the invoice that
    // went before it.
    EXPECT_EQ(window->CLASTXMLREQUEST, processor.request(2));
    const QString payment = processor.request(2);
    EXPECT_TRUE(payment.contains(QStringLiteral(
        "   <ReceivePaymentAdd>\r\n       <CustomerRef>\r\n           <FullName>Ann "
        "Lee</FullName>\r\n       </CustomerRef>\r\n       <TxnDate>2017-03-09</TxnDate>\r\n    "
        "   <RefNumber>4</RefNumber>\r\n       <TotalAmount>50.00</TotalAmount>\r\n       "
        "<Memo>POS Payment</Memo>\r\n       <AppliedToTxnAdd>\r\n           "
        "<TxnID>T-4</TxnID>\r\n           <PaymentAmount>50.00</PaymentAmount>\r\n       "
        "</AppliedToTxnAdd>\r\n   </ReceivePaymentAdd>")))
        << payment.toStdString();
}

// Six memo rows go in and four invoice lines come out: the coffee, the note, the empty row and the
// discount. The row holding just a price far to the right and the row whose description is a dash
// produce no line.
TEST_F(InvoiceTransfer, SaleRowsBecomeInvoiceLines)
{
    SaleLine coffee{QStringLiteral("070010001014"),
                    QStringLiteral("COFFEE BEANS"),
                    QStringLiteral("1LB"),
                    2,
                    12.5,
                    LineCode("T1"),
                    25};
    SaleLine dash{QString(), QStringLiteral("-"), QString(), 1, 3, LineCode(), 3};
    // The discount row loses its own code and description: it is sent as item DISC with the text
    // SUBTOTAL DISCOUNT, without a quantity. Its rate is the last amount, 18.50, and not the price
    // of 20.
    SaleLine hammer{QStringLiteral("070010003032"),
                    QStringLiteral("CLAW HAMMER DISCOUNT"),
                    QString(),
                    1,
                    20,
                    LineCode("D1"),
                    18.5};
    QString noPrice = QString(80, QLatin1Char(' ')) + QStringLiteral("5.00");
    const QString note = QStringLiteral("Deliver on Friday");
    const QStringList memo{saleLineText(coffee), note, QString(), noPrice, saleLineText(dash),
                           saleLineText(hammer)};
    // Checks that a formatted row has the full fixed width before the rest of the test relies on
    // it.
    ASSERT_EQ(saleLineText(coffee).size(), kSaleLineWidth);
    addClients({{"A1", "", "", "Acme Ltd", "", "", ""}});
    // The total is the sum of the row amounts, 25 + 3 + 18.5 = 46.5. The balance equals it, so no
    // payment follows and a single scripted reply is enough.
    addInvoices({{7, "A1", 46.5, 46.5, 1, QDate(2017, 3, 9), memo.join(QStringLiteral("\r\n"))}});
    ScriptedRequestProcessor processor;
    auto window = openLink(processor);
    processor.respond(invoiceAnswer("0"));
    messages.answer(MessageReply::Ok);

    EXPECT_EQ(window->PUTINVOICES(), 1);

    const QString request = processor.request(0);
    // A company alone has no customer name to send.
    EXPECT_FALSE(request.contains(QStringLiteral("CustomerRef")));
    const qsizetype from = request.indexOf(QStringLiteral("<IsToBePrinted>"));
    // indexOf gives -1 when the tag is missing, and mid would then return the whole request and
    // bury the real cause in a long mismatch.
    ASSERT_GT(from, 0);
    // Comparing everything up to the closing tag also catches surplus lines and a changed order,
    // which a series of contains checks would miss. COFFEE BEANS has 12 characters and is followed
    // by 19 blanks, so the size starts after 31.
    EXPECT_EQ(
        request.mid(from),
        QStringLiteral("<IsToBePrinted>true</IsToBePrinted>\r\n"
                       "   <InvoiceLineAdd>\r\n"
                       "       <ItemRef>\r\n           <FullName>070010001014</FullName>\r\n"
                       "       </ItemRef>\r\n"
                       "       <Desc>COFFEE BEANS") +
            QString(19, QLatin1Char(' ')) +
            QStringLiteral("1LB</Desc>\r\n"
                           "       <Quantity>2.00</Quantity>\r\n       <Rate>12.50</Rate>\r\n"
                           "   </InvoiceLineAdd>\r\n"
                           "   <InvoiceLineAdd>\r\n       <Desc>Deliver on Friday</Desc>\r\n"
                           "   </InvoiceLineAdd>\r\n"
                           "   <InvoiceLineAdd>\r\n       <Desc></Desc>\r\n   </InvoiceLineAdd>\r\n"
                           "   <InvoiceLineAdd>\r\n"
                           "       <ItemRef>\r\n           <FullName>DISC</FullName>\r\n"
                           "       </ItemRef>\r\n"
                           "       <Desc>SUBTOTAL DISCOUNT</Desc>\r\n       <Rate>18.50</Rate>\r\n"
                           "   </InvoiceLineAdd>\r\n"
                           "   </InvoiceAdd>\r\n   </InvoiceAddRq>\r\n</QBXMLMsgsRq>\r\n</QBXML>"));
    EXPECT_TRUE(invoicesLeft().empty());
}

// The cases share one invoice file. Each run has its invoice accepted and removed, so the next run
// finds just its own and again makes exactly two requests, the invoice and a payment of 30 - 10 =
// 20.
TEST_F(InvoiceTransfer, AddressAndDateFollowTheClientTheEditionAndTheDay)
{
    struct Case {
        const char *label;
        const char *edition;
        Client client;
        QDate date;
        std::vector<const char *> present;
        std::vector<const char *> absent;
    };
    // The edition decides the element for the state: County for UK and AU, State for CA. Without a
    // company Addr1 is missing, but the street still goes into Addr2 and does not move up. A null
    // date is replaced by the clock's day, 2018-11-05.
    const Case cases[] = {
        {"no company, UK",
         "UK",
         {"B1", "Bo", "Ray", "", "2 High St", "Flat 3", "Kent"},
         QDate(2017, 1, 2),
         {"<Addr2>2 High St</Addr2>", "<Addr3>Flat 3</Addr3>", "<County>Kent</County>",
          "<TxnDate>2017-01-02</TxnDate>"},
         {"<Addr1>", "<State>"}},
        {"no date, AU",
         "AU",
         {"B2", "Cy", "Ray", "", "", "", "NSW"},
         QDate(),
         {"<TxnDate>2018-11-05</TxnDate>", "<County>NSW</County>"},
         {"<Addr2>", "<Addr3>"}},
        {"CA", "CA", {"B3", "Di", "Ray", "", "", "", "QC"}, QDate(), {"<State>QC</State>"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The edition is stored before the window is opened, so the window can't have picked up
        // the one from the previous case.
        station.settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("QBVersion"),
                                       QString::fromLatin1(c.edition));
        addClients({c.client});
        addInvoices({{9, c.client.account, 30, 10, 1, c.date}});
        ScriptedRequestProcessor processor;
        auto window = openLink(processor);
        processor.respond(invoiceAnswer("0", "T-9"));
        processor.respond(paymentAnswer("0"));
        messages.answer(MessageReply::Ok);
        EXPECT_EQ(window->PUTINVOICES(), 1);
        ASSERT_EQ(processor.requests.size(), 2u);
        for (const char *part : c.present)
            EXPECT_TRUE(processor.request(0).contains(QString::fromLatin1(part))) << part;
        for (const char *part : c.absent)
            EXPECT_FALSE(processor.request(0).contains(QString::fromLatin1(part))) << part;
        // The payment carries the date its invoice was sent with.
        const QString date =
            processor.request(0).section(QStringLiteral("<TxnDate>"), 1, 1).left(10);
        EXPECT_TRUE(processor.request(1).contains(QStringLiteral("<TxnDate>") + date));
    }
}

// Invoices 1 and 2 are accepted, 3 is refused, and Cancel keeps 4 and 5 from being sent. Payments
// are posted after the invoices, so the two already collected still go out: three invoice requests
// and two payments make five.
TEST_F(InvoiceTransfer, CancelAtARefusalKeepsTheRestAndPostsThePaymentsSoFar)
{
    addClients({{"A1", "Ann", "Lee", "", "", "", ""}});
    addInvoices({{1, "A1", 20, 10},
                 {2, "A1", 30, 20},
                 {3, "A1", 40, 30},
                 {4, "A1", 50, 40},
                 {5, "A1", 60, 50}});
    ScriptedRequestProcessor processor;
    auto window = openLink(processor);
    processor.respond(invoiceAnswer("0", "T-1"));
    processor.respond(invoiceAnswer("0", "T-2"));
    processor.respond(invoiceAnswer("3140"));
    processor.respond(paymentAnswer("0"));
    processor.respond(paymentAnswer("0"));
    // The replies match the boxes in order: Ok to the opening caution, then Cancel to the question
    // whether to go on.
    messages.answer({MessageReply::Ok, MessageReply::Cancel});
    RecordedStatus status;

    EXPECT_EQ(window->PUTINVOICES(), 2);

    // Three lines for two accepted invoices: the status is shown before the package has answered,
    // so the refused invoice has one too.
    EXPECT_EQ(status.lines(), QStringList(3, QStringLiteral("Checking Invoice For Ann Lee")));

    EXPECT_EQ(titles(), (QStringList{kCaution, "QB ERROR MESSAGE", "DONE"}));
    EXPECT_EQ(messages.boxes()[1].text,
              QStringLiteral("Invoice number 3 for Ann Lee failed with a return code: 3140\r\n"
                             "words 3140\r\n\r\nDo you want to go on to the next one?"));
    EXPECT_EQ(messages.boxes()[2].text, QStringLiteral("2 invoices added to QuickBooks."));
    EXPECT_EQ(invoicesLeft(), (std::vector<int>{3, 4, 5}));
    ASSERT_EQ(processor.requests.size(), 5u);
    // The payments keep the order of their invoices, each tied to its invoice by the transaction
    // id from the reply.
    EXPECT_TRUE(processor.request(3).contains(QStringLiteral("<TxnID>T-1</TxnID>")));
    EXPECT_TRUE(processor.request(4).contains(QStringLiteral("<TxnID>T-2</TxnID>")));
}

TEST_F(InvoiceTransfer, WhatCouldNotBeFinishedIsListedToFinishByHand)
{
    addClients({{"A1", "Ann", "Lee", "", "", "", ""}});
    addInvoices({{1, "A1", 20, 10}, {2, "A1", 30, 20}, {3, "A1", 45, 40}, {4, "A1", 50, 40}});
    // Another station is working on invoice 3.
    DBSERVER other(ProgramFolder + QStringLiteral("invoices.dbf"), true);
    // The lock is held through a handle of its own until the test ends, so the window can send
    // invoice 3 but can't delete it.
    ASSERT_TRUE(other.GoTo(3) && other.RLock());
    ScriptedRequestProcessor processor;
    auto window = openLink(processor);
    // Four invoices but three payments: without a transaction id there is nothing to apply the
    // payment on invoice 1 to, so no request is made for it.
    processor.respond(invoiceAnswer("0"));        // 1: no transaction id
    processor.respond(invoiceAnswer("0", "T-2")); // 2
    processor.respond(invoiceAnswer("0", "T-3")); // 3: cannot be deleted
    processor.respond(invoiceAnswer("0", "T-4")); // 4
    processor.respond(paymentAnswer("3120"));     // 2 refused, go on
    processor.respond(paymentAnswer("0"));        // 3
    processor.respond(paymentAnswer("3120"));     // 4 refused, the last
    // Cancel, the third reply, answers RECORD BUSY and gives up deleting invoice 3. It does not
    // end the run: invoice 4 is still sent and the payments still follow.
    messages.answer({MessageReply::Ok, MessageReply::Ok, MessageReply::Cancel, MessageReply::Ok});

    // The count is of invoices the package accepted, so the one that could not be deleted is
    // included.
    EXPECT_EQ(window->PUTINVOICES(), 4);

    EXPECT_EQ(titles(), (QStringList{kCaution, "<TXNID> NOT FOUND", "RECORD BUSY",
                                     "QB ERROR MESSAGE", "QB ERROR MESSAGE", "DONE"}));
    EXPECT_EQ(messages.boxes()[1].text,
              QStringLiteral("Invoice 1 for Ann Lee was not given a transaction ID by QuickBooks. "
                             "No payment on the invoice will be entered."));
    EXPECT_EQ(messages.boxes()[3].text,
              QStringLiteral("Payment on Invoice number 2 for Ann Lee failed with a return code: "
                             "3120\r\npaid 3120\r\n\r\nDo you want to keep going?"));
    // No payment is left after this one, so the box drops the question about going on and shows a
    // stop icon instead.
    EXPECT_EQ(messages.boxes()[4].text,
              QStringLiteral("Payment on Invoice number 4 for Ann Lee failed with a return code: "
                             "3120\r\npaid 3120"));
    EXPECT_EQ(messages.boxes()[4].icon, MessageIcon::Stop);
    // The first list gives the invoice total, 45.00, and the second the unposted payment, such as
    // 20 - 10 = 10.00. Invoice 3 is missing from the second list because its payment of 5.00 was
    // accepted.
    EXPECT_EQ(messages.boxes()[5].text,
              QStringLiteral("4 invoices added to QuickBooks.\r\n\r\n"
                             "Added to QuickBooks but still in the invoice file (delete them by "
                             "hand, do not send them again):\r\nInvoice 3  Ann Lee  45.00\r\n\r\n"
                             "Payments not posted to QuickBooks (enter them there by hand):\r\n"
                             "Invoice 1  Ann Lee  10.00\r\nInvoice 2  Ann Lee  10.00\r\n"
                             "Invoice 4  Ann Lee  10.00"));
    EXPECT_EQ(invoicesLeft(), (std::vector<int>{3}));
}

// A register takes 50.00 more on invoice 1 (120.00, 70.00 owing) while the
// package adds it: the invoice leaves the file with both payments posted,
// none of the client's money lost.
TEST_F(InvoiceTransfer, APaymentTakenWhileThePackageAddsTheInvoiceIsPostedWithIt)
{
    addClients({{"A1", "Ann", "Lee", "", "", "", ""}});
    addInvoices({{1, "A1", 120, 70}});
    ScriptedRequestProcessor processor;
    auto window = openLink(processor);
    // A handler is used here in place of queued replies because the file has to change between
    // sending the invoice and receiving the answer to it.
    processor.answer = [](const std::u16string &request) {
        const QString text = QString::fromStdU16String(request);
        if (text.contains(QStringLiteral("<InvoiceAddRq"))) {
            DBSERVER other(ProgramFolder + QStringLiteral("invoices.dbf"), true);
            // Getting this lock also shows that the window does not hold the record while it waits
            // for the package.
            EXPECT_TRUE(other.GoTo(1) && other.RLock());
            other.FieldPut(QStringLiteral("BALANCE"), 20.0);
            other.Commit();
            // Released before the reply is returned; otherwise the window would find the record
            // busy when it goes to delete the accepted invoice.
            other.Unlock();
            return invoiceAnswer("0", "T-1").toStdU16String();
        }
        return paymentAnswer("0").toStdU16String();
    };
    messages.answer(MessageReply::Ok);

    EXPECT_EQ(window->PUTINVOICES(), 1);

    EXPECT_EQ(invoicesLeft(), std::vector<int>{});
    ASSERT_EQ(processor.requests.size(), 2u);
    const QString payment = processor.request(1);
    // The amount comes from the balance as it stands after the reply, 120 - 20 = 100.00. With the
    // balance read before sending it would be 50.00, and the later money would vanish with the
    // record.
    EXPECT_TRUE(payment.contains(QStringLiteral("<TotalAmount>100.00</TotalAmount>")))
        << payment.toStdString();
    EXPECT_TRUE(payment.contains(QStringLiteral("<PaymentAmount>100.00</PaymentAmount>")));
}

// Three runs over the same two invoices, in an order that matters: the first two send nothing and
// leave both in place for the third, which gets invoice 1 accepted and fails on invoice 2.
TEST_F(InvoiceTransfer, FailuresOfTheRequestProcessor)
{
    addClients({{"A1", "Ann", "Lee", "", "", "", ""}});
    addInvoices({{1, "A1", 20, 10}, {2, "A1", 30, 30}});
    const QString stopText = QStringLiteral("QuickBooks has returned the following error message: "
                                            "\r\n\r\nCould not start QuickBooks.");
    {
        // Cancel at the first question: nothing is opened.
        ScriptedRequestProcessor processor;
        auto window = openLink(processor);
        messages.answer(MessageReply::Cancel);
        EXPECT_EQ(window->PUTINVOICES(), 0);
        EXPECT_TRUE(processor.calls.isEmpty());
        EXPECT_EQ(titles(), QStringList{kCaution});
    }
    {
        ScriptedRequestProcessor processor;
        auto window = openLink(processor);
        processor.fail("OpenConnection", static_cast<platform::HResult>(0x80040408u));
        messages.answer(MessageReply::Ok);
        EXPECT_EQ(window->PUTINVOICES(), 0);
        // No DONE box appears when the connection could not be opened. The error number is shown
        // in hexadecimal.
        EXPECT_EQ(titles(), (QStringList{kCaution, "ERROR #80040408"}));
        EXPECT_EQ(messages.boxes()[1].text, stopText);
        EXPECT_TRUE(processor.requests.empty());
    }
    {
        // A failed call ends the run; the payment collected before it is
        // still posted.
        ScriptedRequestProcessor processor;
        auto window = openLink(processor);
        processor.respond(invoiceAnswer("0", "T-1"));
        // The 2 picks the second ProcessRequest call, the one for invoice 2. The failed call still
        // counts as a request, which makes the payment number 2, counted from 0.
        processor.fail("ProcessRequest", static_cast<platform::HResult>(0x80040408u), 2);
        processor.respond(paymentAnswer("0"));
        messages.answer(MessageReply::Ok);
        EXPECT_EQ(window->PUTINVOICES(), 1);
        EXPECT_EQ(titles(), (QStringList{kCaution, "ERROR #80040408", "DONE"}));
        EXPECT_EQ(processor.requests.size(), 3u);
        EXPECT_TRUE(processor.request(2).contains(QStringLiteral("<TxnID>T-1</TxnID>")));
    }
    EXPECT_EQ(invoicesLeft(), (std::vector<int>{2}));
}

// The combined update sends the clients first. With the client refused and the question cancelled,
// no invoice request follows, yet the closing box still reports a count of 0.
TEST_F(InvoiceTransfer, TheCombinedUpdateStopsWhenTheClientsStop)
{
    addClients({{"A1", "Ann", "Lee", "", "", "", ""}});
    addInvoices({{1, "A1", 20, 10}});
    ScriptedRequestProcessor processor;
    auto window = openLink(processor);
    processor.respond(QStringLiteral("<QBXML><QBXMLMsgsRs><CustomerAddRs requestID=\"1\" "
                                     "statusCode=\"3140\" statusMessage=\"no\"/></QBXMLMsgsRs>"
                                     "</QBXML>"));
    messages.answer(MessageReply::Cancel);
    window->UPDATEINVOICES();
    EXPECT_EQ(processor.requests.size(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("DONE"));
    EXPECT_EQ(messages.last().text, QStringLiteral("0 invoices added to QuickBooks."));
    EXPECT_EQ(invoicesLeft(), (std::vector<int>{1}));
}

TEST_F(InvoiceTransfer, PaymentsThatCannotBePostedAreHandedBack)
{
    // Each row holds invoice number, client name, transaction id, amount and date, all as text.
    // INVOICEPAYMENT returns the rows it could not post in the same form, so they can be compared
    // directly with the input.
    const QList<QStringList> rows{{"1", "Ann Lee", "T-1", "10.00", "2017-03-09"},
                                  {"2", "Ann Lee", "T-2", "5.00", "2017-03-10"},
                                  {"3", "Bo Ray", "T-3", "7.50", "2017-03-11"}};
    {
        ScriptedRequestProcessor processor;
        auto window = openLink(processor);
        processor.fail("OpenConnection", static_cast<platform::HResult>(0x80040408u));
        EXPECT_EQ(window->INVOICEPAYMENT(rows), rows);
        EXPECT_EQ(titles(), QStringList{"ERROR #80040408"});
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("No payments on invoices were posted. QuickBooks has returned "
                                 "the following error message: \r\n\r\nCould not start "
                                 "QuickBooks."));
    }
    {
        // A failed call stops the posting: that payment and the later ones
        // are handed back.
        ScriptedRequestProcessor processor;
        auto window = openLink(processor);
        processor.respond(paymentAnswer("0"));
        processor.fail("ProcessRequest", static_cast<platform::HResult>(0x80040408u), 2);
        // The first payment was accepted, so the rows from index 1 on come back: the one whose
        // call failed and the third, which was never tried.
        EXPECT_EQ(window->INVOICEPAYMENT(rows), rows.mid(1));
        EXPECT_EQ(titles(), QStringList{"ERROR #80040408"});
        EXPECT_EQ(processor.requests.size(), 2u);
        // The connection is closed after a failed call as well.
        EXPECT_EQ(processor.calls.last(), QStringLiteral("CloseConnection()"));
    }
    {
        // Cancel at a refusal hands back the refused payment and the rest.
        ScriptedRequestProcessor processor;
        auto window = openLink(processor);
        processor.respond(paymentAnswer("3120"));
        messages.answer(MessageReply::Cancel);
        // The refusal hits the first payment, so the whole list comes back after a single request.
        EXPECT_EQ(window->INVOICEPAYMENT(rows), rows);
        EXPECT_EQ(processor.requests.size(), 1u);
    }
}
