// The drawer totals of every station to the accounting package as one
// deposit, through the link window against a scripted request processor.
#include "qbtransfer_fixture.h"

#include "common/clock.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "support/manual_clock.h"
#include "support/scratch_folder.h"
#include "support/scripted_messages.h"
#include "support/scripted_request_processor.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/drawertotals.h"
#include "tables/mkdbf.h"

#include <QFile>
#include <map>
#include <memory>
#include <unistd.h>

#include <gtest/gtest.h>

namespace
{

// The code is repeated in the message, so a test can tell that the box shows both the status code
// and the text that came with it.
QString depositAnswer(const QString &code)
{
    return QStringLiteral("<QBXML><QBXMLMsgsRs><DepositAddRs requestID=\"1\" statusCode=\"") +
           code + QStringLiteral("\" statusMessage=\"said ") + code +
           QStringLiteral("\"/></QBXMLMsgsRs></QBXML>");
}

using Takings = std::map<QString, double>; // column, amount

// Builds station tables named TOTAL plus a code in the data folder and checks afterwards whether
// they are still there. The clock stands at 5 November 2018, which is where the deposit date
// 2018-11-05 in the expected request comes from.
class DepositTransfer : public TransferTest
{
  protected:
    ManualClock clock{QDateTime(QDate(2018, 11, 5), QTime(10, 0))};
    // Declared after the clock it refers to: members are built in order and destroyed in reverse,
    // so the clock outlives its use as the service.
    ScopedService<Clock> useClock{clock};

    void SetUp() override
    {
        TransferTest::SetUp();
        // Cleared after the base set-up so that no tax name left by it remains. With a tax name
        // and the CA or UK setting, an extra CAUTION box appears, which would use up a reply meant
        // for another box.
        SaleTax1Name.clear();
        SaleTax2Name.clear();
    }

    // A station's drawer totals: one record per drawer period.
    void addStation(const QString &code, const std::vector<Takings> &periods)
    {
        // The code becomes part of the file name, so 001 gives TOTAL001.DBF. A period names just
        // the columns it needs, and the rest of the new record is not written.
        const QString file = DataFolder + QStringLiteral("TOTAL") + code + QStringLiteral(".DBF");
        MKDBF(QStringLiteral("EXITOT"), file);
        DBSERVER table(file, false);
        for (const Takings &period : periods) {
            // A failed ASSERT leaves this helper but not the calling test, which goes on with the
            // table as it stands.
            ASSERT_TRUE(table.Append());
            for (const auto &[column, amount] : period)
                table.FieldPut(column, amount);
        }
        // The table must be let go here, because the transfer stops when it meets one that is open
        // elsewhere.
        table.Close();
    }
    // The transfer clears a station by removing its file, so the file's existence tells whether
    // the takings are still waiting to be sent.
    static bool stationKept(const QString &code)
    {
        return QFile::exists(DataFolder + QStringLiteral("TOTAL") + code + QStringLiteral(".DBF"));
    }
};

// Stops after the amount, without the closing DepositLineAdd tag, so callers that compare a whole
// request add it themselves. The label serves as both memo and payment method, while the account
// is the same for all tenders.
QString depositLine(const QString &label, const QString &amount)
{
    return QStringLiteral("   <DepositLineAdd>\r\n       <AccountRef>\r\n           "
                          "<FullName>Sales</FullName>\r\n       </AccountRef>\r\n       <Memo>") +
           label + QStringLiteral("</Memo>\r\n       <PaymentMethodRef>\r\n           <FullName>") +
           label + QStringLiteral("</FullName>\r\n       </PaymentMethodRef>\r\n       <Amount>") +
           amount + QStringLiteral("</Amount>\r\n");
}

} // namespace

// Three stations are summed by tender into one deposit. Cash is 100.25 + 20 + 0.25 = 120.50, and
// the two R_VISA amounts of 40 and -40 cancel out, so that tender gets no line. Account, layaway
// and tax amounts are left out as well.
TEST_F(DepositTransfer, EveryStationGoesAsOneDepositAndIsErased)
{
    // Slot 8 has no tender: its takings are never sent.
    TenderNames = TenderNames.mid(0, 7);
    addStation("001", {{{"R_CASH", 100.25}, {"R_VISA", 40}, {"R_ACCOUNT", 500}},
                       {{"R_CASH", 20}, {"R_MC", -15.5}}});
    // The R_CHEQUE amount of 70 belongs to no remaining tender name, so it is missing from the
    // expected deposit, yet the table holding it is still erased.
    addStation("002", {{{"R_CASH", 0.25}, {"R_CHEQUE", 70}, {"R_LAYAWAY", 30}}});
    addStation("003", {{{"R_VISA", -40}, {"R_AMEX", 12}, {"TAX1_GROSS", 9}}});
    ScriptedRequestProcessor processor;
    auto window = openLink(processor);
    processor.respond(depositAnswer("0"));
    messages.answer(MessageReply::Ok);

    window->UPDATEREVENUE();

    EXPECT_EQ(titles(), (QStringList{"WARNING", "DONE"}));
    // A label keeps the blanks of its tender's name, then two more.
    const QString gap(9, QLatin1Char(' '));
    // Four letters plus nine blanks make 13 characters, as do ten letters plus three blanks, so
    // the amounts line up. The label comes from the tender's name and not from the column: the
    // -15.50 was stored under R_MC and the 12.00 under R_AMEX.
    EXPECT_EQ(messages.boxes()[1].text,
              QStringLiteral("POS totals transferred to QuickBooks.\r\n\r\nCash") + gap +
                  QStringLiteral("120.50\r\nAmex") + gap +
                  QStringLiteral("-15.50\r\nMastercard   12.00\r\n"));
    ASSERT_EQ(processor.requests.size(), 1u);
    const QString request = processor.request(0);
    // The window keeps the exact text it sent, not a rebuilt copy.
    EXPECT_EQ(window->CLASTXMLREQUEST, request);
    const qsizetype from = request.indexOf(QStringLiteral("   <DepositAddRq"));
    // indexOf gives -1 when the text is missing, and mid would then return the whole request.
    // Stopping here keeps the failure clear.
    ASSERT_GT(from, 0);
    // The comparison starts at the deposit and leaves the header to a separate check. Labels
    // appear here without the padding used in the message box, and a negative total is sent with
    // its sign.
    EXPECT_EQ(request.mid(from),
              QStringLiteral("   <DepositAddRq requestID = \"1\">\r\n   <DepositAdd>\r\n"
                             "       <TxnDate>2018-11-05</TxnDate>\r\n"
                             "       <DepositToAccountRef>\r\n           <FullName>POS "
                             "Revenue</FullName>\r\n       </DepositToAccountRef>\r\n"
                             "       <Memo>POS Revenues</Memo>\r\n") +
                  depositLine("Cash", "120.50") + QStringLiteral("   </DepositLineAdd>\r\n") +
                  depositLine("Amex", "-15.50") + QStringLiteral("   </DepositLineAdd>\r\n") +
                  depositLine("Mastercard", "12.00") +
                  QStringLiteral("   </DepositLineAdd>\r\n   </DepositAdd>\r\n   "
                                 "</DepositAddRq>\r\n</QBXMLMsgsRq>\r\n</QBXML>"));
    EXPECT_TRUE(request.contains(QStringLiteral("onError = \"continueOnError\"")));
    // All three tables go once the answer has status code 0, including 003, whose R_VISA takings
    // cancelled out against another station.
    for (const char *code : {"001", "002", "003"})
        EXPECT_FALSE(stationKept(code)) << code;
}

// Tenders without takings must not produce lines of 0.00, so a table holding nothing but cash
// gives exactly one line.
TEST_F(DepositTransfer, OnlyCashGivesOneLine)
{
    addStation("001", {{{"R_CASH", 35}}});
    ScriptedRequestProcessor processor;
    auto window = openLink(processor);
    processor.respond(depositAnswer("0"));
    messages.answer(MessageReply::Ok);
    window->UPDATEREVENUE();
    ASSERT_EQ(processor.requests.size(), 1u);
    EXPECT_EQ(processor.request(0).count(QStringLiteral("<DepositLineAdd>")), 1);
    EXPECT_TRUE(processor.request(0).contains(depositLine("Cash", "35.00")));
    EXPECT_FALSE(stationKept("001"));
}

// Each case stops before QuickBooks is contacted, either for lack of anything to send or because
// the user cancels. The table has to survive, since its numbers have not been transferred.
TEST_F(DepositTransfer, NothingIsSentOrErasedWhenItCannotAllGo)
{
    struct Case {
        const char *label;
        Takings takings;
        const char *country;
        const char *taxName;
        std::vector<MessageReply> answers;
        QStringList titles;
        QString lastText;
    };
    // The first case has takings of 50 + 20 = 70, but none in a tender that is sent, so it counts
    // as nothing to transfer. The last two cancel at the second box, whose wording depends on the
    // country setting.
    const Case cases[] = {
        {"on account and layaway only",
         {{"R_ACCOUNT", 50}, {"R_LAYAWAY", 20}},
         "US",
         "",
         {MessageReply::Ok},
         {"WARNING", "ZERO POS"},
         "Sorry - there are no numbers to transfer. Have you saved any new sales since you last "
         "cleared the POS history?"},
        {"cancel at the warning",
         {{"R_CASH", 5}},
         "US",
         "",
         {MessageReply::Cancel},
         {"WARNING"},
         "Please make sure all workstations have closed out of the point of sale "
         "screen and you have backed up the QuickBooks company file before "
         "proceeding. All numbers from the POS History table will be transferred to "
         "QuickBooks and reset to zero."},
        {"cancel at the Canadian tax accounts",
         {{"R_CASH", 5}},
         "CA",
         "GST",
         {MessageReply::Ok, MessageReply::Cancel},
         {"WARNING", "CAUTION"},
         "You must have tax remitance accounts set up in QuickBooks. These are GST Payable, PST "
         "Payable or HST Payable.  The account type should be Other Current Liability."},
        {"cancel at the VAT account",
         {{"R_CASH", 5}},
         "UK",
         "VAT",
         {MessageReply::Ok, MessageReply::Cancel},
         {"WARNING", "CAUTION"},
         "You must have a tax remitance account set up in QuickBooks called VAT Payable. The "
         "account type should be Other Current Liability."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Country and tax name are in place before the window is opened and the command runs, and
        // both are set on each pass so that nothing carries over from the case before.
        station.settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("QBVersion"),
                                       QString::fromLatin1(c.country));
        SaleTax2Name = QString::fromLatin1(c.taxName);
        addStation("001", {c.takings});
        ScriptedRequestProcessor processor;
        auto window = openLink(processor);
        for (MessageReply reply : c.answers)
            messages.answer(reply);
        window->UPDATEREVENUE();
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(messages.last().text, c.lastText);
        // Not even a connection was opened: the checks and questions all come before the first
        // call to the request processor.
        EXPECT_TRUE(processor.calls.isEmpty());
        EXPECT_TRUE(stationKept("001"));
        // The table was kept, as it should be, so it is removed by hand to let the next case start
        // with its own takings.
        QFile::remove(DataFolder + QStringLiteral("TOTAL001.DBF"));
    }
}

// The three blocks share one table, and each relies on the one before having left it in place. A
// single check at the end therefore covers all three.
TEST_F(DepositTransfer, ARefusedOrFailedDepositKeepsTheTables)
{
    addStation("001", {{{"R_CASH", 35}}});
    {
        ScriptedRequestProcessor processor;
        auto window = openLink(processor);
        processor.respond(depositAnswer("3140"));
        messages.answer(MessageReply::Ok);
        window->UPDATEREVENUE();
        EXPECT_EQ(titles(), (QStringList{"WARNING", "QB ERROR MESSAGE"}));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Transfer of POS history failed with a return code: "
                                 "3140\r\nsaid 3140"));
        // The connection is closed after a refusal too, not just after success.
        EXPECT_EQ(processor.calls.last(), QStringLiteral("CloseConnection()"));
    }
    {
        ScriptedRequestProcessor processor;
        auto window = openLink(processor);
        // A failed request gives two boxes: first the error itself, then the transfer's own
        // failure message.
        processor.fail("ProcessRequest", static_cast<platform::HResult>(0x80040408u));
        // Drops the boxes of the block before, so the list of titles covers this run alone.
        messages.clear();
        messages.answer(MessageReply::Ok);
        window->UPDATEREVENUE();
        EXPECT_EQ(titles(), (QStringList{"WARNING", "ERROR #80040408", "QB ERROR MESSAGE"}));
    }
    {
        // A conversation that cannot open ends the command without a word.
        ScriptedRequestProcessor processor;
        auto window = openLink(processor);
        processor.fail("OpenConnection", static_cast<platform::HResult>(0x80040408u));
        messages.clear();
        messages.answer(MessageReply::Ok);
        window->UPDATEREVENUE();
        EXPECT_EQ(titles(), QStringList{"WARNING"});
        // No request was sent, because the connection has to open first.
        EXPECT_TRUE(processor.requests.empty());
    }
    EXPECT_TRUE(stationKept("001"));
}

// One table in use stops the whole transfer. The tables are taken before anything is sent, so
// takings cannot reach QuickBooks from a table that could not be cleared afterwards because a
// register holds it.
TEST_F(DepositTransfer, ATableARegisterHoldsStopsItBeforeSending)
{
    addStation("001", {{{"R_CASH", 35}}});
    addStation("002", {{{"R_CASH", 5}}});
    addStation("003", {{{"R_VISA", 7}}});
    ScriptedRequestProcessor processor;
    auto window = openLink(processor);
    {
        // Holds the middle one of three tables until the end of this block. With 001 before it,
        // the command has already taken a table when it meets the held one.
        EXITOT atRegister(DataFolder + QStringLiteral("TOTAL002.DBF"));
        ASSERT_TRUE(atRegister.Used());
        messages.answer(MessageReply::Ok);
        window->UPDATEREVENUE();
        EXPECT_EQ(titles(), (QStringList{"WARNING", "FILE IN USE"}));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("The POS history table TOTAL002.DBF is open at a register. Please "
                                 "close the point of sale screen at every workstation and try "
                                 "again."));
        // The check came before any contact with QuickBooks, so there is no connection to close
        // and no deposit to undo.
        EXPECT_TRUE(processor.calls.isEmpty());
    }
    for (const char *code : {"001", "002", "003"})
        EXPECT_TRUE(stationKept(code)) << code;
    // The tables taken before the held one were let go again.
    EXITOT first(DataFolder + QStringLiteral("TOTAL001.DBF"), false);
    // The link window still exists at this point, so it was the command itself that let the table
    // go and not the closing of the window.
    EXPECT_TRUE(first.Used());
}

// Having no table at all is reported as MISSING FILES. A table that exists but holds nothing to
// send gives ZERO POS instead.
TEST_F(DepositTransfer, NoTableFound)
{
    // The station's own empty table, as start-up made it, goes too.
    ASSERT_TRUE(QFile::remove(DataFolder + QStringLiteral("TOTAL001.DBF")));
    ScriptedRequestProcessor processor;
    auto window = openLink(processor);
    messages.answer(MessageReply::Ok);
    window->UPDATEREVENUE();
    EXPECT_EQ(titles(), (QStringList{"WARNING", "MISSING FILES"}));
    EXPECT_EQ(messages.last().text, QStringLiteral("No POS history table found (TotalXXX.dbf)."));
}

// The deposit has already been accepted when clearing fails, so the command still ends with DONE.
// The message must name the table that was left, because a second transfer would send its numbers
// again.
TEST_F(DepositTransfer, ATableThatCannotBeClearedIsNamed)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root removes files from a read-only folder";
    // Two periods, so the amount in the message is 35 + 5 = 40.00.
    addStation("001", {{{"R_CASH", 35}}, {{"R_CASH", 5}}});
    ScriptedRequestProcessor processor;
    auto window = openLink(processor);
    processor.respond(depositAnswer("0"));
    messages.answer(MessageReply::Ok);
    // A folder nothing can be removed from, made afresh or written in.
    const QFile::Permissions before = QFile::permissions(DataFolder);
    // Removing a file needs write permission on its folder, not on the file. The owner keeps read
    // and search rights, so the tables can still be found and read. This is done after the window
    // has opened, so just the command meets the restriction.
    QFile::setPermissions(DataFolder, QFile::ReadOwner | QFile::ExeOwner);
    window->UPDATEREVENUE();
    // Restored before any check, so the folder can be cleaned up even if a check fails.
    QFile::setPermissions(DataFolder, before);
    EXPECT_EQ(titles(), (QStringList{"WARNING", "DONE"}));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("POS totals transferred to QuickBooks.\r\n\r\nCash         "
                             "40.00\r\n\r\nThese POS history tables could not be cleared. "
                             "Clear them before the next transfer, or their numbers are sent "
                             "again: TOTAL001.DBF"));
    EXPECT_TRUE(stationKept("001"));
}
