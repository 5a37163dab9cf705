/*
 * Runs QBWRAPPER against a ScriptedRequestProcessor that records the calls it gets and answers
 * with prepared responses or failure codes. A conversation opens a connection, begins a session,
 * sends requests with that session's ticket, then ends the session and closes the connection. The
 * response reaches the status readers through CRESPONSEXML, which the caller fills;
 * SBOGETRETURNMESSAGE gives the words belonging to the code read just before it. The remaining
 * tests cover entity decoding, the error texts and the object kept from start-up.
 */
#include "common/globals.h"
#include "common/qbconnection.h"
#include "support/scripted_request_processor.h"

#include <gtest/gtest.h>

namespace
{

// A response with two statuses whose messages differ, so a test can tell which one was read.
QString statuses(const QString &first, const QString &second)
{
    return QStringLiteral(
               "<QBXML><QBXMLMsgsRs>"
               "<CustomerAddRs requestID=\"1\" statusCode=\"%1\" statusSeverity=\"Info\" "
               "statusMessage=\"first words\"></CustomerAddRs>"
               "<CustomerAddRs requestID=\"2\" statusCode=\"%2\" statusSeverity=\"Error\" "
               "statusMessage=\"second words\"></CustomerAddRs>"
               "</QBXMLMsgsRs></QBXML>")
        .arg(first, second);
}

} // namespace

TEST(QbConnection, AConversationOpensSendsAndClosesInOrder)
{
    ScriptedRequestProcessor processor;
    // The response has to be queued before the request is sent.
    processor.respond(statuses("0", "0"));
    QBWRAPPER conversation;
    ASSERT_TRUE(conversation.SBOMAKECONNECTION(QStringLiteral("C:\\QB\\Shop.qbw"),
                                               QStringLiteral("Tolvane"),
                                               QStringLiteral("Tolvane POS")));
    // SBOPROCESSREQUEST hands the response back; without this assignment SBOGETRETURNCODE would
    // have nothing of it to read.
    conversation.CRESPONSEXML =
        conversation.SBOPROCESSREQUEST(QStringLiteral("<QBXML>\r\n</QBXML>"));
    EXPECT_EQ(conversation.GET_HRESULT(), 0);
    EXPECT_EQ(conversation.SBOGETRETURNCODE(), QStringLiteral("0"));
    EXPECT_TRUE(conversation.SBOCLOSECONNECTION());
    // The ticket from BeginSession goes with both the request and EndSession, and the session ends
    // before the connection closes.
    EXPECT_EQ(processor.calls,
              (QStringList{"create()", "OpenConnection(Tolvane|Tolvane POS)",
                           "BeginSession(C:\\QB\\Shop.qbw|3)", "ProcessRequest({ticket-1})",
                           "EndSession({ticket-1})", "CloseConnection()"}));
    EXPECT_EQ(processor.request(0), QStringLiteral("<QBXML>\r\n</QBXML>"));
}

// Each case has its own block, so its scripted processor and failures are gone before the next one
// begins.
TEST(QbConnection, FailuresOfEachCall)
{
    const platform::HResult code = static_cast<platform::HResult>(0x80040408u);
    {
        // Not installed: nothing is called and the creation's code stays.
        QBWRAPPER conversation;
        EXPECT_FALSE(conversation.SBOMAKECONNECTION(QStringLiteral("x.qbw")));
        EXPECT_EQ(conversation.GET_HRESULT(), platform::kClassNotRegistered);
        EXPECT_EQ(hresultDigits(conversation.GET_HRESULT()), QStringLiteral("80040154"));
    }
    {
        ScriptedRequestProcessor processor;
        processor.fail("OpenConnection", code);
        QBWRAPPER conversation;
        EXPECT_FALSE(conversation.SBOMAKECONNECTION(QStringLiteral("x.qbw")));
        EXPECT_EQ(conversation.GET_HRESULT(), code);
        // Creation and OpenConnection: after a failed open no session is tried.
        EXPECT_EQ(processor.calls.size(), 2);
    }
    {
        // A session that does not begin still counts as connected; the
        // request then goes with an empty ticket and its failure is reported.
        ScriptedRequestProcessor processor;
        processor.fail("BeginSession", code);
        processor.fail("ProcessRequest", static_cast<platform::HResult>(0x8004040Cu));
        QBWRAPPER conversation;
        EXPECT_TRUE(conversation.SBOMAKECONNECTION(QStringLiteral("x.qbw")));
        // The call reports success, so this code is the one sign that the session did not begin.
        EXPECT_EQ(conversation.GET_HRESULT(), code);
        EXPECT_EQ(conversation.SBOPROCESSREQUEST(QStringLiteral("r")), QString());
        EXPECT_EQ(hresultDigits(conversation.GET_HRESULT()), QStringLiteral("8004040C"));
        EXPECT_EQ(processor.calls.last(), QStringLiteral("ProcessRequest()"));
    }
    {
        ScriptedRequestProcessor processor;
        processor.fail("EndSession", code);
        QBWRAPPER conversation;
        ASSERT_TRUE(conversation.SBOMAKECONNECTION(QStringLiteral("x.qbw")));
        EXPECT_FALSE(conversation.SBOCLOSECONNECTION());
        // A failed EndSession stops the closing there, and the connection is not closed.
        EXPECT_FALSE(processor.calls.contains(QStringLiteral("CloseConnection()")));
    }
}

TEST(QbConnection, StatusesAreReadByPosition)
{
    QBWRAPPER conversation;
    conversation.CRESPONSEXML = statuses("0", "3100");
    EXPECT_EQ(conversation.SBOGETRETURNCODE(), QStringLiteral("0"));
    EXPECT_EQ(conversation.SBOGETRETURNMESSAGE(), QStringLiteral("first words"));
    // The argument counts statuses from 1, and leaving it out reads the first. The message that
    // follows belongs to the status just found.
    EXPECT_EQ(conversation.SBOGETRETURNCODE(2), QStringLiteral("3100"));
    EXPECT_EQ(conversation.SBOGETRETURNMESSAGE(), QStringLiteral("second words"));
    const qsizetype second = conversation.CRESPONSEXML.indexOf(QStringLiteral("requestID=\"2\""));
    // With true as second argument the number is a character position in the response, and the
    // first status from there on is read.
    EXPECT_EQ(conversation.SBOGETRETURNCODE(second, true), QStringLiteral("3100"));
    EXPECT_EQ(conversation.SBOGETRETURNMESSAGE(), QStringLiteral("second words"));

    conversation.CRESPONSEXML = QStringLiteral("<QBXML><HostQueryRs></HostQueryRs></QBXML>");
    // A response without a status gives an empty code and also clears the message of the earlier
    // read, "second words".
    EXPECT_EQ(conversation.SBOGETRETURNCODE(), QString());
    EXPECT_EQ(conversation.SBOGETRETURNMESSAGE(), QString());
}

TEST(QbConnection, StatusMessagesTurnEntitiesBack)
{
    EXPECT_EQ(QBWRAPPER::CHECKCHARENCODING(QStringLiteral("Smith &amp; Sons are here")),
              QStringLiteral("Smith & Sons are here"));
    // One call turns back at most five entities of a kind: the sixth "&lt;" stays as it is.
    EXPECT_EQ(QBWRAPPER::CHECKCHARENCODING(QStringLiteral("&lt;&lt;&lt;&lt;&lt;&lt;")),
              QStringLiteral("<<<<<&lt;"));
    // The text behind an entity is cut to 1000 characters, so 500 of these 1500 are lost.
    const QString tail(1500, QLatin1Char('x'));
    EXPECT_EQ(QBWRAPPER::CHECKCHARENCODING(QStringLiteral("a &quot;") + tail),
              QStringLiteral("a \"") + tail.left(1000));
}

TEST(QbConnection, ErrorWords)
{
    // The caption must be set first, as some error texts begin with it.
    ProductCaption = QStringLiteral("Tolvane");
    EXPECT_EQ(GETQBERROR(QStringLiteral("40425")),
              QStringLiteral("Scripts are not allowed to call the QuickBooks request processor."));
    // Codes match by case: "4041a" is unknown although "4041A" has a text.
    EXPECT_EQ(GETQBERROR(QStringLiteral("4041a")), QStringLiteral("Unkown Error."));
    EXPECT_EQ(GETQBERROR(QStringLiteral("40426")), QStringLiteral("Unkown Error."));
    EXPECT_TRUE(GETQBERROR(QStringLiteral("40418")).startsWith(QStringLiteral("Tolvane has not")));
    EXPECT_TRUE(GETQBERROR(QStringLiteral("4041A")).endsWith(QStringLiteral("preferences. ")));
}

TEST(QbConnection, StartUpKeepsOneObject)
{
    ScriptedRequestProcessor processor;
    INITPROC();
    ASSERT_NE(StartupRequestProcessor, nullptr);
    EXPECT_EQ(processor.created, 1);
    // It holds the object it created: its calls reach the processor.
    EXPECT_EQ(StartupRequestProcessor->OPENCONNECTION(QStringLiteral("A"), QStringLiteral("B")), 0);
    EXPECT_TRUE(processor.calls.contains(QStringLiteral("OpenConnection(A|B)")));
    // This global outlives the test, so it is released here, while the scripted processor still
    // exists.
    StartupRequestProcessor.reset();
}
