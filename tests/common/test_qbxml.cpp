/*
 * Checks the text of qbXML requests line by line, and the reading of records back out of
 * responses. A request runs through STARTDOCUMENTRQ and ADDMSGRQ, then takes its tags and values,
 * and the helper built turns it into text to compare with the expected lines. A response goes the
 * other way: PARSERESPONSEOPEN names the request, PARSERESPONSEADDFIELD registers the fields,
 * PARSERESPONSEGO scans the text, and the getters read values by record numbers that start at 1. A
 * reader keeps its records from run to run until it is opened again.
 */
#include "common/qbconnection.h"
#include "common/qbxml.h"
#include "support/scratch_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

// Builds the document into a fresh wrapper and hands back the request text. The checks are EXPECT
// and not ASSERT because ASSERT returns without a value, which a function giving a QString cannot
// do.
QString built(XMLDOCUMENTRQ &document)
{
    QBWRAPPER conversation;
    // The stale response is planted so that the build can be seen to clear it; a wrapper that
    // started empty would prove nothing.
    conversation.CRESPONSEXML = QStringLiteral("old");
    EXPECT_TRUE(document.BUILDRQXMLDOCUMENT(&conversation));
    EXPECT_EQ(conversation.CRESPONSEXML, QString());
    return conversation.CREQUESTXML;
}

// Puts CR LF between the lines but none after the last, so a comparison also fails if the document
// ends with a line break after </QBXML>.
QString joined(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

// The two declarations are parted by a lone CR, not CR LF. They therefore count as one line here
// and when a built text is split at CR LF.
const QString kHead = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<?qbxml "
                                     "version=\"2.1\"?>");

} // namespace

TEST(QbRequest, TheCustomerAddExampleLineByLine)
{
    XMLDOCUMENTRQ document;
    // None of the calls below closes a tag. The end tags in the expected text come from the
    // builder, which has to remember what is open.
    document.STARTDOCUMENTRQ();
    document.ADDMSGRQ(QStringLiteral("stopOnError"));
    document.ADDQBTAGRQ(QStringLiteral("CustomerAddRq"), QStringLiteral("1"));
    document.ADDQBTAGACTION(QStringLiteral("CustomerAdd"));
    document.ADDQBTAGVALUE(QStringLiteral("Name"), QStringLiteral("Ann & Bo"));
    // Two values in a row with the same parent share one BillAddress element. The parent is closed
    // when Phone arrives without one.
    document.ADDQBTAGVALUE(QStringLiteral("Addr1"), QStringLiteral("12 Main St"),
                           QStringLiteral("BillAddress"));
    document.ADDQBTAGVALUE(QStringLiteral("City"), QStringLiteral("Millbrook"),
                           QStringLiteral("BillAddress"));
    document.ADDQBTAGVALUE(QStringLiteral("Phone"), QStringLiteral("555-0100"));
    // With no message set ids, two blanks stand before onError. The comparison is exact, so blanks
    // and indents are part of what is checked.
    EXPECT_EQ(built(document),
              joined({kHead, "<QBXML>", "<QBXMLMsgsRq  onError = \"stopOnError\">",
                      "   <CustomerAddRq requestID = \"1\">", "   <CustomerAdd>",
                      "       <Name>Ann &amp; Bo</Name>", "       <BillAddress>",
                      "           <Addr1>12 Main St</Addr1>", "           <City>Millbrook</City>",
                      "       </BillAddress>", "       <Phone>555-0100</Phone>",
                      "   </CustomerAdd>", "   </CustomerAddRq>", "</QBXMLMsgsRq>", "</QBXML>"}));
}

TEST(QbRequest, MessageSetIdsValuesAndParents)
{
    struct Case {
        QString oldId, newId, line;
    };
    // The empty first argument of ADDMSGRQ falls back to stopOnError. An old id is followed by two
    // blanks and a new id by one.
    for (const Case &c :
         {Case{"x", "", "<QBXMLMsgsRq oldMessageSetID = \"x\"  onError = \"stopOnError\">"},
          Case{"", "y", "<QBXMLMsgsRq newMessageSetID = \"y\" onError = \"stopOnError\">"}}) {
        XMLDOCUMENTRQ document;
        document.STARTDOCUMENTRQ().ADDMSGRQ(QString(), c.oldId, c.newId);
        // Index 2 is the message set line: 0 holds both declarations and 1 holds <QBXML>. value()
        // gives an empty string when the text has fewer lines, so a short document fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(built(document).split(QStringLiteral("\r\n")).value(2), c.line);
    }

    XMLDOCUMENTRQ document;
    document.STARTDOCUMENTRQ().ADDMSGRQ(QStringLiteral("continueOnError"));
    // No request id is given here, and the expected line carries requestID "1".
    document.ADDQBTAGRQ(QStringLiteral("InvoiceAddRq"));
    document.ADDQBTAGACTION(QStringLiteral("InvoiceAdd"));
    // A value without a tag name is refused with false and leaves no line behind; "lost" must not
    // turn up in the text below.
    EXPECT_FALSE(document.ADDQBTAGVALUE(QString(), QStringLiteral("lost")));
    // Blanks around the value and after the parent's name are trimmed, giving
    // <FullName>Ann</FullName> inside <CustomerRef>.
    document.ADDQBTAGVALUE(QStringLiteral("FullName"), QStringLiteral("  Ann  "),
                           QStringLiteral("CustomerRef  "));
    // An empty value still writes its element, as <Memo></Memo>, unlike an empty tag name.
    document.ADDQBTAGVALUE(QStringLiteral("Memo"), QString());
    // With false the new action opens inside the one already open, so </InvoiceAdd> comes only
    // after both invoice lines.
    document.ADDQBTAGACTION(QStringLiteral("InvoiceLineAdd"), false);
    document.ADDQBTAGVALUE(QStringLiteral("FullName"), QStringLiteral("A"),
                           QStringLiteral("ItemRef"));
    document.ADDQBTAGVALUE(QStringLiteral("Desc"), QStringLiteral("<&>'\""));
    // With true the open InvoiceLineAdd is closed before the next one starts, which makes the two
    // lines siblings and not nested.
    document.ADDQBTAGACTION(QStringLiteral("InvoiceLineAdd"), true);
    document.ADDQBTAGVALUE(QStringLiteral("ListID"), QStringLiteral("1"),
                           QStringLiteral("ItemRef"));
    // The field name repeats but the parent changes, so ItemRef is closed and ClassRef opened;
    // grouping goes by parent, not by field.
    document.ADDQBTAGVALUE(QStringLiteral("ListID"), QStringLiteral("2"),
                           QStringLiteral("ClassRef"));
    EXPECT_EQ(built(document), joined({kHead,
                                       "<QBXML>",
                                       "<QBXMLMsgsRq  onError = \"continueOnError\">",
                                       "   <InvoiceAddRq requestID = \"1\">",
                                       "   <InvoiceAdd>",
                                       "       <CustomerRef>",
                                       "           <FullName>Ann</FullName>",
                                       "       </CustomerRef>",
                                       "       <Memo></Memo>",
                                       "   <InvoiceLineAdd>",
                                       "       <ItemRef>",
                                       "           <FullName>A</FullName>",
                                       "       </ItemRef>",
                                       "       <Desc>&lt;&amp;&gt;&apos;&quot;</Desc>",
                                       "   </InvoiceLineAdd>",
                                       "   <InvoiceLineAdd>",
                                       "       <ItemRef>",
                                       "           <ListID>1</ListID>",
                                       "       </ItemRef>",
                                       "       <ClassRef>",
                                       "           <ListID>2</ListID>",
                                       "       </ClassRef>",
                                       "   </InvoiceLineAdd>",
                                       "   </InvoiceAdd>",
                                       "   </InvoiceAddRq>",
                                       "</QBXMLMsgsRq>",
                                       "</QBXML>"}));
}

TEST(QbRequest, QueriesTheHostQueryAndLongDocuments)
{
    // A query has no action, so its request element opens and closes with nothing between.
    XMLDOCUMENTRQ query;
    query.STARTDOCUMENTRQ().ADDMSGRQ(QStringLiteral("stopOnError"));
    query.ADDQBTAGRQ(QStringLiteral("CustomerQueryRq"));
    EXPECT_EQ(built(query), joined({kHead, "<QBXML>", "<QBXMLMsgsRq  onError = \"stopOnError\">",
                                    "   <CustomerQueryRq requestID = \"1\">",
                                    "   </CustomerQueryRq>", "</QBXMLMsgsRq>", "</QBXML>"}));

    XMLDOCUMENTRQ host;
    host.STARTDOCUMENTRQ().ADDMSGRQ(QStringLiteral("stopOnError"));
    // The host query is added as a plain value with no request before it. It gets the indent of a
    // value, no requestID, and an empty element.
    host.ADDQBTAGVALUE(QStringLiteral("HostQueryRq"));
    EXPECT_EQ(built(host),
              joined({kHead, "<QBXML>", "<QBXMLMsgsRq  onError = \"stopOnError\">",
                      "       <HostQueryRq></HostQueryRq>", "</QBXMLMsgsRq>", "</QBXML>"}));

    // Must exist before the debug build below, since the copy of the request is looked for in this
    // folder.
    ScratchCurrentFolder scratch;
    XMLDOCUMENTRQ big;
    big.DEBUGYN(true);
    EXPECT_TRUE(big.LDEBUG);
    big.STARTDOCUMENTRQ().ADDMSGRQ(QStringLiteral("stopOnError"));
    big.ADDQBTAGRQ(QStringLiteral("ItemInventoryAddRq"));
    big.ADDQBTAGACTION(QStringLiteral("ItemInventoryAdd"));
    QStringList expected = {kHead, "<QBXML>", "<QBXMLMsgsRq  onError = \"stopOnError\">",
                            "   <ItemInventoryAddRq requestID = \"1\">", "   <ItemInventoryAdd>"};
    // Five lines stand already, so this adds 492 values, from 5 to 496. Each value is the index of
    // its own line, so a line lost or moved shows up in the comparison.
    while (expected.size() < 497) {
        const QString value = QString::number(expected.size());
        big.ADDQBTAGVALUE(QStringLiteral("N"), value);
        expected << QStringLiteral("       <N>") + value + QStringLiteral("</N>");
    }
    expected << "   </ItemInventoryAdd>"
             << "   </ItemInventoryAddRq>"
             << "</QBXMLMsgsRq>"
             << "</QBXML>";
    // 497 lines plus the four end tags. It guards the length of the test's own list, so that a
    // change to the lines above cannot quietly shorten the document.
    ASSERT_EQ(expected.size(), 501);
    const QString text = built(big);
    EXPECT_EQ(text, joined(expected));
    // The debug copy holds the request, and nothing else is left behind.
    QFile copy(scratch.path() + QStringLiteral("/requestxml.xml"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(copy.readAll()), text);
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files), QStringList{"requestxml.xml"});
    // A shorter request after it leaves only itself in the copy, its text
    // as it was built, in the encoding the declaration names.
    XMLDOCUMENTRQ small;
    // Set directly this time, where the first document went through DEBUGYN; both ways must switch
    // the copy on.
    small.LDEBUG = true;
    small.STARTDOCUMENTRQ().ADDMSGRQ(QStringLiteral("stopOnError"));
    // The text mixes characters that take two bytes (é) and three bytes (€ and the curly quotes)
    // in UTF-8. A copy written in a one-byte code page would not decode to the same text below.
    small.ADDQBTAGVALUE(QStringLiteral("Memo"),
                        QStringLiteral("Caf\u00e9 \u20ac5 \u2019a\u2019 \u201cb\u201d"));
    const QString shorter = built(small);
    // Closed and opened again so that reading starts at the beginning of the newly written copy.
    copy.close();
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // Makes sure the request itself kept the characters; otherwise the copy and the request could
    // agree after both had lost them.
    ASSERT_TRUE(shorter.contains(QStringLiteral("\u20ac5 \u2019a\u2019 \u201cb\u201d")));
    EXPECT_EQ(QString::fromUtf8(copy.readAll()), shorter);
}

TEST(QbResponse, RecordElementNames)
{
    // A Query name gives the Ret element, while CustomerAddRq gives the Rs element, which carries
    // the status. Without the Rq ending, CustomerAdd gives Ret as well. A name already in Ret form
    // is kept and its bracket is not doubled, and a name with no known ending gives the bare
    // bracket. The tags lack the closing bracket, so they also match a start tag with attributes.
    const std::pair<const char *, const char *> cases[] = {
        {"CustomerQueryRq", "<CustomerRet"},
        {"CustomerAddRq", "<CustomerAddRs"},
        {"ItemInventoryQueryRs", "<ItemInventoryRet"},
        {"InvoiceLineRet", "<InvoiceLineRet"},
        {"<InvoiceLineRet", "<InvoiceLineRet"},
        {"CustomerQuery", "<CustomerRet"},
        {"CustomerAdd", "<CustomerRet"},
        {"Customer", "<"}};
    for (const auto &[name, tag] : cases)
        EXPECT_EQ(XMLDOCUMENTRS::VALIDATEOBJECTREQUEST(QString::fromLatin1(name)),
                  QString::fromLatin1(tag))
            << name;
}

TEST(QbResponse, FieldsBelongToTheirRecordAndParent)
{
    const QString response =
        QStringLiteral("<QBXML><QBXMLMsgsRs><CustomerQueryRs statusCode=\"0\">"
                       "<CustomerRet><Name>Smith &amp; Sons &lt;Ltd&gt;</Name>"
                       "<BillAddress><Addr1>1 Bill St</Addr1></BillAddress>"
                       "<ShipAddress><Addr1>2 Ship Rd</Addr1></ShipAddress></CustomerRet>"
                       "<CustomerRet><Name>Ann</Name><Phone>555</Phone></CustomerRet>"
                       "</CustomerQueryRs></QBXMLMsgsRs></QBXML>");
    XMLDOCUMENTRS reader;
    ASSERT_TRUE(reader.PARSERESPONSEOPEN(QStringLiteral("CustomerQueryRq")));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("Name"));
    // Addr1 is registered once for each parent, which keeps the two addresses apart under the same
    // field name.
    reader.PARSERESPONSEADDFIELD(QStringLiteral("Addr1"), QStringLiteral("BillAddress"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("Addr1"), QStringLiteral("ShipAddress"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("Phone"));
    reader.PARSERESPONSEGO(response);
    ASSERT_EQ(reader.PARSEGETNBRRECORDS(), 2);
    EXPECT_EQ(reader.PARSEFIELDGET(1, QStringLiteral("Name")),
              QStringLiteral("Smith & Sons <Ltd>"));
    EXPECT_EQ(reader.PARSEFIELDGET(1, QStringLiteral("Addr1"), QStringLiteral("BillAddress")),
              QStringLiteral("1 Bill St"));
    EXPECT_EQ(reader.PARSEFIELDGET(1, QStringLiteral("Addr1"), QStringLiteral("ShipAddress")),
              QStringLiteral("2 Ship Rd"));
    // With no parent named, the lookup gives the BillAddress value, which is the first both in
    // registration and in the record.
    EXPECT_EQ(reader.PARSEFIELDGET(1, QStringLiteral("Addr1")), QStringLiteral("1 Bill St"));
    // The first customer has no Phone; the answer is empty, not the 555 that follows in the second
    // record.
    EXPECT_EQ(reader.PARSEFIELDGET(1, QStringLiteral("Phone")), QString());
    EXPECT_EQ(reader.PARSEFIELDGET(2, QStringLiteral("Phone")), QStringLiteral("555"));
    EXPECT_EQ(reader.PARSEFIELDGET(2, QStringLiteral("Addr1"), QStringLiteral("BillAddress")),
              QString());
    // The static count works on the raw text and needs no opened reader, but its tag must come
    // with the leading bracket.
    EXPECT_EQ(XMLDOCUMENTRS::GETNBRRECORDS(response, QStringLiteral("<CustomerRet")), 2);

    // A second run without opening again adds its records after the first.
    reader.PARSERESPONSEGO(response);
    EXPECT_EQ(reader.PARSEGETNBRRECORDS(), 4);
    // Entities are decoded once only: &amp;lt; becomes &lt; and not a bracket. Numeric references
    // stay as they are.
    EXPECT_EQ(XMLDOCUMENTRS::CHECKCHARENCODING(QStringLiteral("&amp;lt; &#38;")),
              QStringLiteral("&lt; &#38;"));
}

// For an add request the record is the whole CustomerAddRs element, so its statusCode can decide.
// Code 0 is kept; code 3100 is dropped although it holds a complete CustomerRet.
TEST(QbResponse, AddResponsesKeepOnlyAcceptedRecords)
{
    const QString response = QStringLiteral(
        "<QBXML><QBXMLMsgsRs>"
        "<CustomerAddRs requestID=\"1\" statusCode=\"0\" statusMessage=\"ok\">"
        "<CustomerRet><ListID>80-1</ListID></CustomerRet></CustomerAddRs>"
        "<CustomerAddRs requestID=\"2\" statusCode=\"3100\" statusMessage=\"in use\">"
        "<CustomerRet><ListID>80-2</ListID></CustomerRet></CustomerAddRs>"
        "</QBXMLMsgsRs></QBXML>");
    XMLDOCUMENTRS reader;
    reader.PARSERESPONSEOPEN(QStringLiteral("CustomerAddRq"));
    reader.PARSERESPONSEADDFIELD(QStringLiteral("ListID"));
    reader.PARSERESPONSEGO(response);
    ASSERT_EQ(reader.PARSEGETNBRRECORDS(), 1);
    EXPECT_EQ(reader.PARSEFIELDGET(1, QStringLiteral("ListID")), QStringLiteral("80-1"));
}

// Ten invoices are needed because the number 10 begins with 1: a lookup that compared only leading
// digits would give invoice 1 the lines of invoice 10.
TEST(QbResponse, LinesOfARecordAreItsOwn)
{
    // Ten invoices; the first has `first` lines, the tenth three, the rest one.
    auto response = [](int first) {
        QString text = QStringLiteral("<QBXML><QBXMLMsgsRs><InvoiceQueryRs statusCode=\"0\">");
        for (int invoice = 1; invoice <= 10; ++invoice) {
            text += QStringLiteral("<InvoiceRet><TxnID>T%1</TxnID>").arg(invoice);
            const int lines = invoice == 1 ? first : invoice == 10 ? 3 : 1;
            for (int line = 1; line <= lines; ++line)
                text += QStringLiteral("<InvoiceLineRet><Desc>L%1.%2</Desc><Amount>%2.00</Amount>"
                                       "</InvoiceLineRet>")
                            .arg(invoice)
                            .arg(line);
            text += QStringLiteral("</InvoiceRet>");
        }
        return text + QStringLiteral("</InvoiceQueryRs></QBXMLMsgsRs></QBXML>");
    };
    XMLDOCUMENTRS reader;
    // The return type is spelled out because a deduced one would copy the records. Opening anew on
    // each call drops the earlier records, which would otherwise add up.
    auto parse = [&](int first) -> const std::vector<QStringList> & {
        reader.PARSERESPONSEOPEN(QStringLiteral("InvoiceQueryRq"));
        reader.PARSERESPONSEADDFIELD(QStringLiteral("TxnID"));
        // The third argument makes this a field of the InvoiceLineRet lines. Amount, registered
        // after it without that argument, is treated as a line field too, so the order of
        // registration matters.
        reader.PARSERESPONSEADDFIELD(QStringLiteral("Desc"), QString(),
                                     QStringLiteral("InvoiceLineRet"));
        reader.PARSERESPONSEADDFIELD(QStringLiteral("Amount"));
        return reader.PARSERESPONSEGO(response(first));
    };
    const auto &records = parse(2);
    ASSERT_EQ(records.size(), 10u);
    // In the invoice's own row a line field holds only the marker STRUE; its values are read
    // through PARSEFIELDGETSUB.
    EXPECT_EQ(records[0], (QStringList{"T1", "STRUE", "STRUE"}));
    // 2 lines for the first invoice, 1 for each of the next eight and 3 for the tenth make 13.
    EXPECT_EQ(reader.PARSEGETSUBNBRRECORDS(), 13);
    EXPECT_EQ(reader.PARSEGETSUBNBRRECORDS(1), 2);
    EXPECT_EQ(reader.PARSEGETSUBNBRRECORDS(10), 3);
    EXPECT_EQ(reader.PARSEFIELDGETSUB(1, 2, QStringLiteral("Desc")), QStringLiteral("L1.2"));
    // A line number past the invoice's last line gives an empty string, not the next invoice's
    // first line.
    EXPECT_EQ(reader.PARSEFIELDGETSUB(1, 3, QStringLiteral("Desc")), QString());
    EXPECT_EQ(reader.PARSEFIELDGETSUB(10, 3, QStringLiteral("Amount")), QStringLiteral("3.00"));

    // Without lines of its own, the first invoice is not given the tenth's.
    parse(0);
    EXPECT_EQ(reader.PARSEGETSUBNBRRECORDS(1), 0);
    EXPECT_EQ(reader.PARSEFIELDGETSUB(1, 1, QStringLiteral("Desc")), QString());
    EXPECT_EQ(reader.PARSEFIELDGETSUB(10, 1, QStringLiteral("Desc")), QStringLiteral("L10.1"));
}

TEST(QbResponse, SingleTags)
{
    const QString response = QStringLiteral("<HostRet><ProductName>QuickBooks Pro</ProductName>"
                                            "<MajorVersion>17</MajorVersion><TxnID></TxnID>");
    EXPECT_EQ(GETRESPONSETAG(response, QStringLiteral("ProductName")),
              QStringLiteral("QuickBooks Pro"));
    // An element that is present but empty gives the same answer as one that is absent, so callers
    // cannot tell them apart. The message adds the brackets to the name passed in.
    EXPECT_EQ(GETRESPONSETAG(response, QStringLiteral("TxnID")),
              QStringLiteral("<TxnID> Not Found"));
    EXPECT_EQ(GETRESPONSETAG(response, QStringLiteral("ListID")),
              QStringLiteral("<ListID> Not Found"));
}

// In the first case all three start tags find the same first end tag, just after Desc, so each
// record gets x. Name C and the tax code lie behind that tag and belong to none of them.
TEST(QbResponse, EachRecordEndsAtTheNextEndTagAfterItsStart)
{
    // Fields: Name, FullName within SalesTaxCodeRef, Desc.
    const struct {
        const char *what, *records;
        std::vector<QStringList> expected;
    } cases[] = {
        {"nested records share the first end tag; a value past it is no record's",
         "<ItemRet><Name>A</Name><ItemRet><Name>B</Name><ItemRet><Desc>x</Desc></ItemRet>"
         "<Name>C</Name></ItemRet><SalesTaxCodeRef><FullName>T</FullName></SalesTaxCodeRef>"
         "</ItemRet>",
         {{"A", "", "x"}, {"B", "", "x"}, {"", "", "x"}}},
        {"records in a row: a value past one record's end is the next one's",
         "<ItemRet><Name>A</Name></ItemRet><ItemRet><Name>B</Name><Desc>y</Desc>"
         "<SalesTaxCodeRef><FullName>T</FullName></SalesTaxCodeRef></ItemRet>",
         {{"A", "", ""}, {"B", "T", "y"}}},
        {"the parent's end tag ends the search for its field",
         "<ItemRet><SalesTaxCodeRef></SalesTaxCodeRef><FullName>out</FullName></ItemRet>"
         "<ItemRet><SalesTaxCodeRef><FullName>in</FullName></SalesTaxCodeRef></ItemRet>",
         {{"", "", ""}, {"", "in", ""}}},
    };
    // A new reader for each case keeps fields and records of one case out of the next.
    for (const auto &c : cases) {
        XMLDOCUMENTRS reader;
        reader.PARSERESPONSEOPEN(QStringLiteral("ItemQueryRq"));
        reader.PARSERESPONSEADDFIELD(QStringLiteral("Name"));
        reader.PARSERESPONSEADDFIELD(QStringLiteral("FullName"), QStringLiteral("SalesTaxCodeRef"));
        reader.PARSERESPONSEADDFIELD(QStringLiteral("Desc"));
        // The QBXMLMsgsRs level is left out of this response, and the records are still found.
        const auto &records = reader.PARSERESPONSEGO(
            QStringLiteral("<QBXML><ItemQueryRs statusCode=\"0\">") +
            QString::fromLatin1(c.records) + QStringLiteral("</ItemQueryRs></QBXML>"));
        // Comparing whole tables checks the number of records as well as their values; the case's
        // text is printed on failure.
        EXPECT_EQ(records, c.expected) << c.what;
    }
}
