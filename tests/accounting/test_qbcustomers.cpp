/*
 * Runs the link window's customer import and export, and its supplier transfers where they fail,
 * against scripted answers, then reads the tables back to see what was written. Each test opens a
 * window, queues the answers its transfer will need, starts the transfer, and compares the boxes,
 * the status line and the records. The opening host query counts as the first request, so a
 * transfer's own requests begin at index 1 and its first call is number 2 when a failure is
 * scripted.
 */
#include "qbtransfer_fixture.h"

#include "common/qbconnection.h"

#include <functional>

namespace
{

const QString kClients = QStringLiteral("clients.dbf");
const QString kClientIndex = QStringLiteral("CLIENTS.CDX");

// Every record gets the same ListID, so an import that told customers apart by it would take them
// all for one.
QString customer(const QString &inside)
{
    return QStringLiteral("<CustomerRet>\r\n<ListID>80000001-1</ListID>\r\n") + inside +
           QStringLiteral("</CustomerRet>\r\n");
}

// The values go into the XML as they are, so callers escape them first. The default sublevel 0
// makes a top-level customer; rest holds further elements to follow the names.
QString named(const QString &first, const QString &last, const QString &sublevel = "0",
              const QString &rest = {})
{
    return customer(QStringLiteral("<FullName>x</FullName><Sublevel>") + sublevel +
                    QStringLiteral("</Sublevel><FirstName>") + first +
                    QStringLiteral("</FirstName><LastName>") + last +
                    QStringLiteral("</LastName>\r\n") + rest);
}

QString customersAnswer(const QString &records)
{
    return TransferTest::answer(QStringLiteral("CustomerQueryRs"), QStringLiteral("0"), records);
}

// Also holds fields the import should leave empty, such as CUSTNO and NOTES, so that a stray write
// to them shows.
const QStringList kFields = {
    "FNAME",      "LNAME",      "COMPANY",    "ADDR1",     "ADDR2",     "CITY",   "STATE",
    "ZIP",        "COUNTRY",    "SHIPTO",     "WORKPHONE", "HOMEPHONE", "FAX",    "EMAIL",
    "EXEMPTTAX1", "EXEMPTTAX2", "CLIENTTYPE", "CREDIT",    "ACCTNO",    "CUSTNO", "NOTES"};

using CustomerImport = TransferTest;
using CustomerExport = TransferTest;
using LinkImports = TransferTest;

} // namespace

// Six customers come in. Ann Smith counts as existing because the client Ann Smithson begins with
// the same name, and Zed at sublevel 1 is in neither count. Bo, Christopherson and the first
// nameless customer are added; the second nameless one then finds the first. That gives 3 added
// and 2 existing.
TEST_F(CustomerImport, TopLevelCustomersNoClientHasByNameAreAppended)
{
    addRecords(kClients, kClientIndex, {{{"FNAME", "Ann"}, {"LNAME", "Smithson"}}});
    const QString body =
        named("Ann", "Smith") + named("Zed", "Zulu", "1") +
        named("Bo", "Lee", "0",
              "<CompanyName>Lee &amp; Sons</CompanyName>"
              "<BillAddress><Addr1>Lee &amp; Sons</Addr1><Addr2>12 High St</Addr2>"
              "<Addr3>Unit 4</Addr3><City>Leeds</City><State>WY</State>"
              "<PostalCode>82001</PostalCode><Country>USA</Country></BillAddress>"
              "<Phone>555-1000</Phone><AltPhone>555-2000</AltPhone><Fax>555-3000</Fax>"
              "<Email>bo@lee.example</Email><CustomerTypeRef><FullName>Retail</FullName>"
              "</CustomerTypeRef><SalesTaxCodeRef><FullName>Non</FullName></SalesTaxCodeRef>"
              "<CreditLimit>1499.50</CreditLimit><AccountNumber>A100</AccountNumber>"
              "<Notes>not kept</Notes>") +
        named("Christopherson", "Featherstonehaughs12", "0",
              "<BillAddress><Addr1>1 Main</Addr1><Addr2>Apt 2</Addr2></BillAddress>"
              "<ShipAddress><Addr1>Dock 9</Addr1><Addr2>  Gate B</Addr2><City>Troy</City>"
              "<State>NY</State><PostalCode>12180</PostalCode><Country>USA</Country>"
              "</ShipAddress><SalesTaxCodeRef><FullName>G</FullName></SalesTaxCodeRef>") +
        customer("<Sublevel>0</Sublevel>") + customer("<Sublevel>0</Sublevel>");
    {
        // The block ends the window and its processor before the table is read back and before a
        // second processor is set up.
        ScriptedRequestProcessor processor;
        auto window = openLinkWindow(processor);
        // Queued only now, because openLinkWindow queues the host answer itself and that one has
        // to come first.
        processor.respond(customersAnswer(body));
        window->GETCUSTOMERSBUTTON();
        ASSERT_EQ(processor.requests.size(), 2u);
        EXPECT_TRUE(processor.request(1).contains(QStringLiteral(
            "\r\n   <CustomerQueryRq requestID = \"1\">\r\n   </CustomerQueryRq>\r\n")));
        EXPECT_EQ(window->CLASTXMLREQUEST, processor.request(1));
        EXPECT_EQ(window->CLASTXMLRESPONSE, customersAnswer(body));
        EXPECT_EQ(processor.calls.last(), QStringLiteral("CloseConnection()"));
        EXPECT_EQ(titles(), QStringList{"DONE"});
        EXPECT_EQ(messages.last().text, QStringLiteral("3 new clients copied from QuickBooks. "));
        EXPECT_EQ(status.lines().size(), 6);
        EXPECT_EQ(status.lines().last(),
                  QStringLiteral("Checking QuickBooks Clients - 3 Added  /  2 Already Exist."));
    }
    const auto rows = records(kClients, kFields);
    ASSERT_EQ(rows.size(), 4);
    // Row 0 is the client that was there before; the added ones follow in the order of the answer.
    const auto &lee = rows[1];
    // Lee's Addr1 repeats the company name and is not kept, so Addr2 and Addr3 move up into ADDR1
    // and ADDR2. The limit 1499.50 is stored as 1500, Notes is dropped, and the code Non sets both
    // exemptions. Without a ship-to address SHIPTO still gets its separators: three empty lines,
    // the comma and spaces that stand around city, state and zip, and an empty country.
    const QMap<QString, QVariant> wanted = {{"FNAME", "Bo"},
                                            {"LNAME", "Lee"},
                                            {"COMPANY", "Lee & Sons"},
                                            {"ADDR1", "12 High St"},
                                            {"ADDR2", "Unit 4"},
                                            {"CITY", "Leeds"},
                                            {"STATE", "WY"},
                                            {"ZIP", "82001"},
                                            {"COUNTRY", "USA"},
                                            {"WORKPHONE", "555-1000"},
                                            {"HOMEPHONE", "555-2000"},
                                            {"FAX", "555-3000"},
                                            {"EMAIL", "bo@lee.example"},
                                            {"EXEMPTTAX1", true},
                                            {"EXEMPTTAX2", true},
                                            {"CLIENTTYPE", "Retail"},
                                            {"CREDIT", 1500.0},
                                            {"ACCTNO", "A100"},
                                            {"CUSTNO", ""},
                                            {"NOTES", ""},
                                            {"SHIPTO", "\r\n\r\n\r\n,   \r\n"}};
    for (auto at = wanted.begin(); at != wanted.end(); ++at)
        EXPECT_EQ(lee.value(at.key()), at.value()) << at.key().toStdString();
    // Cut to the fields' widths; the ship-to address keeps its empty third line.
    EXPECT_EQ(rows[2].value("FNAME"), QStringLiteral("Christophers"));
    EXPECT_EQ(rows[2].value("LNAME"), QStringLiteral("Featherstonehaug"));
    EXPECT_EQ(rows[2].value("ADDR1"), QStringLiteral("1 Main"));
    EXPECT_EQ(rows[2].value("ADDR2"), QStringLiteral("Apt 2"));
    // The spaces before Gate B are gone although they stood inside the text, so each line is
    // trimmed before the lines are joined.
    EXPECT_EQ(rows[2].value("SHIPTO"),
              QStringLiteral("Dock 9\r\nGate B\r\n\r\nTroy, NY  12180\r\nUSA"));
    // The code G gives no exemption, and a customer without a CreditLimit gets a credit of 0.
    EXPECT_EQ(rows[2].value("EXEMPTTAX1"), false);
    EXPECT_EQ(rows[2].value("CREDIT"), 0.0);
    EXPECT_EQ(rows[3].value("FNAME"), QString());
    EXPECT_EQ(rows[3].value("LNAME"), QString());

    // A second run finds every customer it copied, the names cut to the
    // fields' widths included.
    messages.clear();
    ScriptedRequestProcessor processor;
    auto window = openLinkWindow(processor);
    processor.respond(customersAnswer(body));
    window->GETCUSTOMERSBUTTON();
    EXPECT_EQ(messages.last().text, QStringLiteral("0 new clients copied from QuickBooks. "));
    // The status recorder still holds the first run's lines, so only the last one is compared. All
    // five top-level customers are now found, both nameless ones included.
    EXPECT_EQ(status.lines().last(),
              QStringLiteral("Checking QuickBooks Clients - 0 Added  /  5 Already Exist."));
    EXPECT_EQ(records(kClients, {"FNAME"}).size(), 4);
    EXPECT_EQ(window->CFIRSTNAMEVALUE, QString());
}

// Non, in either case, and E set both exemptions; G, P and Tax set neither. The UK edition takes
// STATE from the County element.
TEST_F(CustomerImport, TaxCodesGiveBothExemptionsOrNoneAndUkReadsTheCounty)
{
    useEdition(QStringLiteral("UK"));
    const char *codes[] = {"Non", "non", "E", "G", "P", "Tax"};
    QString body;
    for (const char *code : codes)
        body += named(
            QString::fromLatin1(code), QStringLiteral("Taxed") + QString::number(body.size()), "0",
            QStringLiteral("<BillAddress><City>Ashford</City><County>Kent</County>"
                           "</BillAddress><SalesTaxCodeRef><FullName>") +
                QString::fromLatin1(code) + QStringLiteral("</FullName></SalesTaxCodeRef>"));
    ScriptedRequestProcessor processor;
    auto window = openLinkWindow(processor);
    processor.respond(customersAnswer(body));
    window->GETCUSTOMERSBUTTON();
    const auto rows = records(kClients, {"FNAME", "STATE", "EXEMPTTAX1", "EXEMPTTAX2"});
    ASSERT_EQ(rows.size(), 6);
    for (int i = 0; i < 6; ++i) {
        // The first three codes of the list are the exempt ones.
        const bool exempt = i < 3;
        EXPECT_EQ(rows[i].value("FNAME"), QString::fromLatin1(codes[i]));
        EXPECT_EQ(rows[i].value("EXEMPTTAX1"), exempt) << codes[i];
        EXPECT_EQ(rows[i].value("EXEMPTTAX2"), exempt) << codes[i];
        EXPECT_EQ(rows[i].value("STATE"), QStringLiteral("Kent"));
    }
}

TEST_F(LinkImports, AQueryThatFailsOrFindsNothingSaysWhyAndWritesNothing)
{
    // An empty code stands for a call that fails outright; otherwise code and words go into the
    // answer's status.
    struct Case {
        bool vendors;
        QString code, words, text;
    };
    const QString failed = QStringLiteral("An error has occurred communicating with QuickBooks.\r\n"
                                          "The request sent to QuickBooks was not processed "
                                          "correctly\r\nError: 80040408");
    const Case cases[] = {
        {false, "", "", failed},
        {false, "1", "none", "No customers were returned from Quickbooks"},
        {false, "3140", "A &amp; B refused",
         "The customer query to QuickBooks could not be completed because: A & B refused"},
        {true, "", "", failed},
        {true, "1", "none", "No vendors were returned from Quickbooks"},
        {true, "3140", "A &amp; B refused",
         "The vendor query to QuickBooks could not be completed sucessfull because: A & B "
         "refused"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ScriptedRequestProcessor processor;
        auto window = openLinkWindow(processor);
        const QString rs =
            c.vendors ? QStringLiteral("VendorQueryRs") : QStringLiteral("CustomerQueryRs");
        // The 2 lets the opening host query through and fails the transfer's own call. In the
        // other cases a customer record comes along with the status, so the customer import must
        // judge the status before it reads records.
        if (c.code.isEmpty())
            processor.fail("ProcessRequest", static_cast<platform::HResult>(0x80040408u), 2);
        else
            processor.respond(answer(rs, c.code, named("New", "One"), c.words));
        if (c.vendors)
            window->GETSUPPLIERS();
        else
            window->GETCUSTOMERSBUTTON();
        // One box only: a query that fails or is refused ends the import without the DONE box and
        // before the first status line.
        ASSERT_EQ(titles(), QStringList{"Message"});
        EXPECT_EQ(messages.last().text, c.text);
        EXPECT_EQ(processor.calls.last(), QStringLiteral("CloseConnection()"));
        EXPECT_TRUE(status.lines().isEmpty());
    }
    EXPECT_TRUE(records(kClients, {"LNAME"}).isEmpty());
    EXPECT_EQ(records(QStringLiteral("supplier.dbf"), {"LNAME"}).size(),
              1); // the new table's blank
}

// The four transfers differ here. Both imports report the missing connection and then a DONE box
// with a count of 0; both exports return true and show the error code as the title, but only the
// client export adds a DONE box.
TEST_F(LinkImports, WithoutARequestProcessorEachTransferSaysSoAndWritesNothing)
{
    addRecords(kClients, kClientIndex, {{{"FNAME", "Ann"}, {"LNAME", "Lee"}}});
    addRecords(QStringLiteral("supplier.dbf"), QStringLiteral("SUPPLIER.CDX"),
               {{{"COMPANY", "ACME"}}});
    // One window serves all four runs, so a transfer that got no connection must leave it fit for
    // the next.
    CUSTOMERLISTWINDOW window;
    const QString stop = QStringLiteral(
        "QuickBooks has returned the following error message: \r\n\r\nUnkown Error.");
    struct Case {
        std::function<void()> run;
        QStringList titles, texts;
    };
    const Case cases[] = {
        {[&] { window.GETCUSTOMERSBUTTON(); },
         {"Message", "DONE"},
         {"Could not make a connection with QuickBooks", "0 new clients copied from QuickBooks. "}},
        {[&] { window.GETSUPPLIERS(); },
         {"Message", "DONE"},
         {"Could not make a connection with QuickBooks",
          "0 new suppliers copied from QuickBooks. "}},
        {[&] { EXPECT_TRUE(window.PUTCLIENTS()); },
         {"ERROR #80040154", "DONE"},
         {stop, "0 customers added to QuickBooks."}},
        {[&] { EXPECT_TRUE(window.PUTSUPPLIERS()); }, {"ERROR #80040154"}, {stop}},
    };
    for (const Case &c : cases) {
        // Needed before the first run too, since the window was built directly and its opening
        // boxes are still recorded.
        messages.clear();
        c.run();
        EXPECT_EQ(titles(), c.titles);
        // A wrong number of boxes does not stop the test above, so the loop stays within both
        // lists.
        for (std::size_t i = 0; i < messages.boxes().size() && i < std::size_t(c.texts.size()); ++i)
            EXPECT_EQ(messages.boxes()[i].text, c.texts[qsizetype(i)]);
    }
    EXPECT_EQ(records(kClients, {"LNAME"}).size(), 1);
    // The added supplier and the blank record the table starts with.
    EXPECT_EQ(records(QStringLiteral("supplier.dbf"), {"LNAME"}).size(), 2);
}

// Ann is added and the call for Bo fails. Unlike a refusal in an answer, a failed call asks no
// question: the run stops, returns false, and still reports the one customer added and closes the
// connection.
TEST_F(CustomerExport, UkEditionSendsTheCountyAndNoTaxCodeAndAFailedCallStopsTheRun)
{
    useEdition(QStringLiteral("UK"));
    addRecords(kClients, kClientIndex,
               {{{"FNAME", "Ann"},
                 {"LNAME", "Lee"},
                 {"STATE", "Kent"},
                 {"EXEMPTTAX1", true},
                 {"EXEMPTTAX2", true}},
                {{"FNAME", "Bo"}, {"LNAME", "Lee"}}});
    ScriptedRequestProcessor processor;
    auto window = openLinkWindow(processor);
    processor.respond(answer(QStringLiteral("CustomerAddRs"), QStringLiteral("0")));
    // Call 3 is Bo's, after the host query and Ann's request. The failed request is recorded as
    // well, hence three requests below.
    processor.fail("ProcessRequest", static_cast<platform::HResult>(0x80040408u), 3);
    EXPECT_FALSE(window->PUTCLIENTS());
    ASSERT_EQ(processor.requests.size(), 3u);
    const QString first = processor.request(1);
    EXPECT_TRUE(first.contains(QStringLiteral("<County>Kent</County>")));
    // Ann has both exemptions set, yet the UK edition sends no tax code. Her CREDIT was never
    // filled, so the limit is left out too.
    EXPECT_FALSE(first.contains(QStringLiteral("SalesTaxCodeRef")));
    EXPECT_FALSE(first.contains(QStringLiteral("CreditLimit")));
    EXPECT_EQ(titles(), (QStringList{"ERROR #80040408", "DONE"}));
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("QuickBooks has returned the following error message: \r\n\r\n"
                             "Could not start QuickBooks."));
    EXPECT_EQ(messages.boxes()[1].text, QStringLiteral("1 customers added to QuickBooks."));
    EXPECT_EQ(processor.calls.last(), QStringLiteral("CloseConnection()"));
}
