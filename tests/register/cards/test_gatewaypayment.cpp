// A card sale through the gateway as the cashier rings it up: the register
// opens and initialises the lane's pin pad, the sale is paid with the
// payment window's credit-card button, the gateway on loopback approves,
// the payment completes at once and the sale is saved with the approval.
#include <QPushButton>

#include <algorithm>

#include "common/secretsettings.h"
#include "gateway_peer.h"
#include "register/cards/gatewayrequest.h"
#include "register/cards/gatewaysale.h"
#include "register/tender/postotal.h"
#include "save_station.h"
#include "support/scoped_window.h"

namespace
{

// A single item at 20.00, so the amount tendered, the Amount element of the request and the
// receipt line can all be checked against the same figure.
const QList<TestItem> kTwenty = {{"6001", "TWENTY", 20.00}};

// The members are built before the constructor body runs, so peer already has a port when the
// settings are written, and printer is declared after jobs because it is built on it. A test
// queues the gateway's replies in peer and the handlers for coming windows in dialogs first, then
// drives the register, then reads back peer.requests(), jobs and the sales log.
class GatewayPayment : public SaveStation
{
  protected:
    GatewayPayment()
    {
        // Each of these names holds an empty factory in removed_ before registerTenderWindows()
        // runs, and the entries last as long as the fixture.
        for (const char *name : {"POSTOTAL", "SPLITTENDERWIN", "MORESALETOTALS", "EMAILADDR"})
            removed_.emplace_back(QString::fromLatin1(name), controls::WindowFactory{});
        registerTenderWindows();
        // A static shared by the whole test program. The destructor puts 1000 back, so waits
        // counted in these units run a hundred times shorter in here.
        platform::GatewaySocket::SecondLength = 10;
        INIFILESPEC &ini = station().settings();
        ini.WRITESTRING("POS", "Autosave", "TRUE");
        ini.WRITESTRING("POS", "Default Tender", "Cash       ");
        ini.WRITESTRING("POS", "Printer Output", "2");
        ini.WRITESTRING("POS", "Copies", "1");
        ini.WRITESTRING("POS", "Use TransNet", "TRUE");
        ini.WRITESTRING("POS", "Auto Print Slip", "TRUE");
        ini.WRITESTRING("FIRSTDATA", "LynxMAC", "127.0.0.1");
        ini.WRITESTRING("FIRSTDATA", "ServerPort", QString::number(peer.port()));
        EXPECT_TRUE(writeSecret(ini, "FIRSTDATA", "PassPhrase", "lane-secret"));
        CurrentStaff = QStringLiteral("ANNA");
        // Makes openRegister() send a pin-pad request first. Without it the sale would be request
        // 0 and the counts below would not hold.
        PinPadInitDue = true;
    }
    ~GatewayPayment() override
    {
        platform::GatewaySocket::SecondLength = 1000;
        PinPadInitDue = false;
    }
    void gatewayWindowRuns()
    {
        // Lets the next window run its real exec(), so the exchange with peer takes place. One
        // call is needed for each gateway window a test expects.
        dialogs.then([](QDialog *d) { return d->exec(); });
    }

    GatewayWindowsRegistered registered_;
    GatewayPeer peer;
    RecordedJobs jobs;
    ScopedService<RawPrinter> printer{jobs};
    std::vector<testsupport::ScopedWindow> removed_;
};

TEST_F(GatewayPayment, CreditCardButtonChargesThroughTheGatewayAndTheSaleIsSaved)
{
    // Queued before openRegister(), since the register asks for the pin pad while it opens.
    peer.answer(gatewayReply({{"Command", "INITPINPAD"}, {"Result", "APPROVED"}}));
    gatewayWindowRuns();
    fillInventory(kTwenty);
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(peer.requests().size(), 1);
    EXPECT_EQ(peer.requests().at(0), pinPadRequest(false, QStringLiteral("lane-secret")));
    EXPECT_FALSE(PinPadInitDue);
    scan(*pos, "6001");

    peer.answer(approvedReply("20.00", "VISA"));
    dialogs.then([this](QDialog *d) {
        auto *w = qobject_cast<POSTOTAL *>(d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return int(QDialog::Rejected);
        w->TOTALSTENDERED("20.00");
        // Queued from inside the handler, so it is next in line when C_CARD() opens the gateway
        // window over the payment window.
        gatewayWindowRuns();
        w->C_CARD();
        return w->result();
    });
    pos->POSSALETOTAL();

    ASSERT_EQ(peer.requests().size(), 2);
    // Single elements are compared here, not the whole text, which leaves the sale's Id open.
    // ClientId is matched without its end tag, so blanks after the name would not matter.
    EXPECT_TRUE(peer.requests().at(1).contains(QLatin1String("  <Command>CCSALE</Command>\r\n")));
    EXPECT_TRUE(peer.requests().at(1).contains(QLatin1String("  <Amount>20.00</Amount>\r\n")));
    EXPECT_TRUE(peer.requests().at(1).contains(QLatin1String("  <ClientId>ANNA")));
    // Completed as PRINT: the receipt went to the receipt printer.
    const bool receiptPrinted =
        std::any_of(jobs.jobs.begin(), jobs.jobs.end(), [](const RecordedJobs::Job &job) {
            return job.text.contains(QLatin1String("PAID VISA        20.00"));
        });
    EXPECT_TRUE(receiptPrinted);
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.front().value("MOP").toString(), QStringLiteral("VISA"));
    EXPECT_EQ(log.front().value("AUTHCODE").toString(), QStringLiteral("OK123"));
    EXPECT_EQ(log.front().value("ACQREFDAT").toString(), QStringLiteral("Rec77a"));
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();
}

TEST_F(GatewayPayment, CardBatchMenuPrintsTheGatewaysReport)
{
    peer.answer(gatewayReply({{"Result", "APPROVED"}}));
    gatewayWindowRuns();
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    // There is no Result element here. The success code 0000 is enough for a batch report to
    // print.
    peer.answer(QStringLiteral("<PLResponse><ErrorCode>0000</ErrorCode><RECEIPT><RECEIPT1>Batch "
                               "summary</RECEIPT1></RECEIPT></PLResponse>"));
    gatewayWindowRuns();
    pos->menuCommand(QStringLiteral("BATCHSUMMARY"))->trigger();
    ASSERT_EQ(peer.requests().size(), 2);
    EXPECT_EQ(peer.requests().at(1),
              batchRequest(QStringLiteral("BATCHSUMMARY"), QStringLiteral("lane-secret")));
    ASSERT_FALSE(jobs.jobs.empty());
    EXPECT_EQ(jobs.jobs.front().text, QStringLiteral("BATCH SUMMARY\r\n\r\n"));
}

} // namespace
