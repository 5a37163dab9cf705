/*
 * Drives the link window's vendor import and export against a scripted request processor and
 * checks both ends: the XML requests sent and the supplier table left behind. Each test fills the
 * supplier table, opens the window, queues the answers and only then calls GETSUPPLIERS or
 * PUTSUPPLIERS, because the answers must be waiting when the run asks for them. Message boxes,
 * status lines and the processor's call list are then compared with what the run should have
 * reported. Both suite names stand for the same fixture, so they share its helpers and recorded
 * state.
 */
#include "qbtransfer_fixture.h"

namespace
{

const QString kSuppliers = QStringLiteral("supplier.dbf");
const QString kSupplierIndex = QStringLiteral("SUPPLIER.CDX");

// Every record gets the same ListID and Name, so vendors differ only in the fields passed in. A
// test that needs distinct list names must not build its records here.
QString vendor(const QString &inside)
{
    return QStringLiteral("<VendorRet>\r\n<ListID>90000001-1</ListID><Name>x</Name>\r\n") + inside +
           QStringLiteral("</VendorRet>\r\n");
}

QString vendorAnswer(const QString &records)
{
    return TransferTest::answer(QStringLiteral("VendorQueryRs"), QStringLiteral("0"), records);
}

// The code becomes the answer's status and "words" its message text, which the export test expects
// to find again in the error box.
QString addAnswer(const QString &code)
{
    return TransferTest::answer(QStringLiteral("VendorAddRs"), code, {}, QStringLiteral("words"));
}

using VendorImport = TransferTest;
using VendorExport = TransferTest;

} // namespace

TEST_F(VendorImport, VendorsWhoseCompanyNoSupplierBeginsWithAreAppended)
{
    // "ACME SUPPLY" begins with the incoming "ACME", so that vendor must count as existing
    // although the two names are not equal.
    addRecords(kSuppliers, kSupplierIndex, {{{"COMPANY", "ACME SUPPLY"}}});
    const QString body =
        vendor("<CompanyName>ACME</CompanyName>") +
        vendor("<FirstName>Jo</FirstName><LastName>Nail</LastName>"
               "<CompanyName>Nails &amp; Co</CompanyName><VendorAddress><Addr1>Nails &amp; "
               "Co</Addr1><Addr2>4 Mill Rd</Addr2><Addr3>Unit 9</Addr3><City>Hull</City>"
               "<State>HU</State><PostalCode>HU1 1AA</PostalCode><Country>UK</Country>"
               "</VendorAddress><Phone>01482 1</Phone><AltPhone>01482 2</AltPhone>"
               "<Fax>01482 3</Fax><Email>jo@nails.example</Email><VendorTypeRef><FullName>"
               "Hardware</FullName></VendorTypeRef><CreditLimit>2500.75</CreditLimit>"
               "<Notes>Net 30</Notes><AccountNumber>V-7</AccountNumber>") +
        vendor("<Sublevel>1</Sublevel><CompanyName>Sub Ltd</CompanyName>") +
        vendor("<FirstName>No</FirstName><LastName>Company</LastName>");
    // Locals are destroyed in reverse order, so the window goes before the processor it was opened
    // with. Keep this order of declaration.
    ScriptedRequestProcessor processor;
    auto window = openLinkWindow(processor);
    processor.respond(vendorAnswer(body));
    window->GETSUPPLIERS();
    // One request precedes the query, so the query is request 1. The assertion stops the test
    // before that index is used on a shorter list.
    ASSERT_EQ(processor.requests.size(), 2u);
    EXPECT_TRUE(processor.request(1).contains(
        QStringLiteral("\r\n   <VendorQueryRq requestID = \"1\">\r\n   </VendorQueryRq>\r\n")));
    EXPECT_EQ(processor.calls.last(), QStringLiteral("CloseConnection()"));
    EXPECT_EQ(titles(), (QStringList{"LIST ERROR", "DONE"}));
    EXPECT_EQ(messages.boxes()[0].text, QStringLiteral("ParseFieldGet failed in vendor list"));
    EXPECT_EQ(messages.boxes()[1].text, QStringLiteral("1 new suppliers copied from QuickBooks. "));
    EXPECT_EQ(status.lines().size(), 4);
    // Four vendors came in but only three are counted: one added, two existing. "Sub Ltd", with
    // its Sublevel of 1, has no matching supplier and yet is not added either.
    EXPECT_EQ(status.lines().last(),
              QStringLiteral("Checking QuickBooks Vendors - 1 Added  /  2 Already Exist."));
    // The last vendor's surname shows that the run read on to the end of the list.
    EXPECT_EQ(window->CLASTNAMEVALUE, QStringLiteral("Company"));

    const auto rows =
        records(kSuppliers, {"FNAME", "LNAME", "COMPANY", "ADDR1", "ADDR2", "CITY", "STATE", "ZIP",
                             "COUNTRY", "WORKPHONE", "HOMEPHONE", "FAX", "EMAIL", "CLIENTTYPE",
                             "CREDIT", "ACCTNO", "NOTES", "SHIPTO"});
    ASSERT_EQ(rows.size(), 3); // a new supplier table holds one blank record
    // The address lines move up by one: Addr2 lands in ADDR1 and Addr3 in ADDR2, while Addr1, here
    // the company name again, is not stored. The credit limit is rounded to a whole number, so
    // 2500.75 becomes 2501, and "&amp;" is stored as a plain "&".
    const QMap<QString, QVariant> wanted = {{"FNAME", "Jo"},
                                            {"LNAME", "Nail"},
                                            {"COMPANY", "Nails & Co"},
                                            {"ADDR1", "4 Mill Rd"},
                                            {"ADDR2", "Unit 9"},
                                            {"CITY", "Hull"},
                                            {"STATE", "HU"},
                                            {"ZIP", "HU1 1AA"},
                                            {"COUNTRY", "UK"},
                                            {"WORKPHONE", "01482 1"},
                                            {"HOMEPHONE", "01482 2"},
                                            {"FAX", "01482 3"},
                                            {"EMAIL", "jo@nails.example"},
                                            {"CLIENTTYPE", "Hardware"},
                                            {"CREDIT", 2501.0},
                                            {"ACCTNO", "V-7"},
                                            {"NOTES", "Net 30"},
                                            {"SHIPTO", ""}};
    for (auto at = wanted.begin(); at != wanted.end(); ++at)
        EXPECT_EQ(rows[2].value(at.key()), at.value()) << at.key().toStdString();
}

TEST_F(VendorImport, AVendorWithoutACompanyIsAppendedOnlyIntoAnEmptyTable)
{
    {
        // A new supplier table already holds a blank record, so it has to be zapped to be really
        // empty. The inner block destroys this table object before the import starts.
        DBSERVER suppliers(ProgramFolder + kSuppliers, false);
        ASSERT_TRUE(suppliers.SetIndex(ProgramFolder + kSupplierIndex));
        ASSERT_TRUE(suppliers.Zap());
    }
    // The first run finds no supplier and appends the vendor. The second finds that one record,
    // which is enough for the missing company to count as present, so the table stays at one row
    // and the last message reports 0.
    for (int run = 0; run < 2; ++run) {
        ScriptedRequestProcessor processor;
        auto window = openLinkWindow(processor);
        processor.respond(vendorAnswer(vendor("<FirstName>No</FirstName>")));
        window->GETSUPPLIERS();
    }
    EXPECT_EQ(records(kSuppliers, {"FNAME"}).size(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("0 new suppliers copied from QuickBooks. "));
}

TEST_F(VendorExport, EverySupplierGoesAsANewVendorUnderItsCompanyOrContactName)
{
    // With this edition set, the supplier's STATE is expected in a County element: "NSW" goes out
    // as <County>NSW</County>.
    useEdition(QStringLiteral("AU"));
    addRecords(kSuppliers, kSupplierIndex,
               {{{"COMPANY", "ACME SUPPLY"},
                 {"FNAME", "Al"},
                 {"LNAME", "Acme"},
                 {"ADDR1", "1 Dock Rd"},
                 {"STATE", "NSW"},
                 {"EMAIL", "al@acme.example"},
                 {"CREDIT", 5000},
                 {"ACCTNO", "S1"}},
                {{"FNAME", "Jo"}, {"LNAME", "Bloggs & Son"}},
                {{"COMPANY", "ACME SUPPLY"}}});
    // This record must bring no request: the four adds checked below are the blank record and the
    // three suppliers above.
    addRecords(kSuppliers, kSupplierIndex, {{{"COMPANY", "Gone"}}}, true);
    {
        ScriptedRequestProcessor processor;
        auto window = openLinkWindow(processor);
        // The new table's blank record goes first.
        for (const char *code : {"3140", "0", "0", "3100"})
            processor.respond(addAnswer(QString::fromLatin1(code)));
        // The reply is queued beforehand because the question comes up inside PUTSUPPLIERS. Ok
        // lets the run go on after the 3140.
        messages.answer(MessageReply::Ok);
        EXPECT_TRUE(window->PUTSUPPLIERS());
        ASSERT_EQ(processor.requests.size(), 5u);
        EXPECT_TRUE(processor.request(1).contains(QStringLiteral("<Name></Name>")));
        const QString first = processor.request(2);
        EXPECT_TRUE(first.contains(QStringLiteral(
            "<VendorAddRq requestID = \"1\">\r\n   <VendorAdd>\r\n       <Name>ACME "
            "SUPPLY</Name>\r\n"
            "       <IsActive>true</IsActive>\r\n       <CompanyName>ACME SUPPLY</CompanyName>\r\n"
            "       <FirstName>Al</FirstName>\r\n       <LastName>Acme</LastName>\r\n"
            "       <VendorAddress>\r\n           <Addr1>1 Dock Rd</Addr1>\r\n"
            "           <Addr2></Addr2>\r\n           <City></City>\r\n"
            "           <County>NSW</County>\r\n           <PostalCode></PostalCode>\r\n"
            "           <Country></Country>\r\n       </VendorAddress>\r\n"
            "       <Phone></Phone>\r\n       <AltPhone></AltPhone>\r\n       <Fax></Fax>\r\n"
            "       <Email>al@acme.example</Email>\r\n       <Contact>Al Acme</Contact>\r\n"
            "   </VendorAdd>\r\n   </VendorAddRq>")))
            << first.toStdString();
        // The supplier has a CREDIT of 5000 and an ACCTNO of S1, so the absence of these elements
        // shows that the values are left out, not that they were empty.
        for (const char *absent : {"CreditLimit", "AccountNumber", "Notes", "VendorType"})
            EXPECT_FALSE(first.contains(QString::fromLatin1(absent))) << absent;
        // Without a company the vendor's name is made from FNAME and LNAME, with "&" escaped for
        // the XML.
        EXPECT_TRUE(
            processor.request(3).contains(QStringLiteral("<Name>Jo Bloggs &amp; Son</Name>")));
        EXPECT_EQ(window->CLASTXMLREQUEST, processor.request(4));
        EXPECT_EQ(titles(), (QStringList{"QB ERROR MESSAGE", "DONE"}));
        EXPECT_EQ(messages.boxes()[0].text,
                  QStringLiteral("Updating   failed with a return code: 3140\r\nwords\r\n\r\n"
                                 "Do you want to go on to the next one?"));
        // Of the four answers, the two with code 0 count as added. The 3100 counts as already
        // existing and raises no box, and the 3140 enters neither count.
        EXPECT_EQ(messages.boxes()[1].text, QStringLiteral("2 suppliers added."));
        EXPECT_EQ(status.lines().last(),
                  QStringLiteral("Checking QuickBooks Vendors - 2 Added  /  1 Already Exist."));
        EXPECT_EQ(processor.calls.last(), QStringLiteral("CloseConnection()"));
    }
    // Cancel at the question, or a failed call, stops the run with false;
    // the summary follows either way.
    for (bool cancel : {true, false}) {
        // The boxes of the run before must go, since titles() is compared as a whole list below.
        messages.clear();
        ScriptedRequestProcessor processor;
        auto window = openLinkWindow(processor);
        if (cancel) {
            processor.respond(addAnswer(QStringLiteral("3140")));
            messages.answer(MessageReply::Cancel);
        } else {
            // The cast is needed because the value does not fit a signed 32-bit integer. The same
            // hex digits must appear in the title of the error box.
            processor.fail("ProcessRequest", static_cast<platform::HResult>(0x80040408u), 2);
        }
        EXPECT_FALSE(window->PUTSUPPLIERS());
        // One request before the adds and one add: nothing is sent for the remaining suppliers
        // once the run has stopped.
        EXPECT_EQ(processor.requests.size(), 2u);
        EXPECT_EQ(titles(), (QStringList{cancel ? "QB ERROR MESSAGE" : "ERROR #80040408", "DONE"}));
        EXPECT_EQ(messages.last().text, QStringLiteral("0 suppliers added."));
    }
}
