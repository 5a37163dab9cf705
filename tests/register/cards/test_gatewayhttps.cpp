// The gateway's HTTPS window against an HTTPS gateway on loopback whose
// certificate comes from an authority the test makes: the swipe it takes,
// the request it posts, the verified certificate, and the card sale over
// HTTPS with its PIN-verified receipt.
#include <QCoreApplication>
#include <QLineEdit>

#include "gateway_peer.h"
#include "https_peer.h"
#include "register/cards/gatewayhttpwindow.h"
#include "register/cards/gatewayrequest.h"
#include "register/cards/gatewayvoid.h"
#include "register/fake_payment_window.h"

namespace
{

// A swipe that the window accepts: a percent sign and 50 letters, 51 characters in all. The tests
// of unusable swipes change just the length or the first character.
const QString kSwipe = QLatin1Char('%') + QString(50, u'B');

// Points the gateway settings at an HTTPS peer on this machine. A test queues the peer's answer
// and the cashier's action first, then makes the call, since the window is opened and answered
// inside it.
class GatewayHttps : public GatewayStation
{
  protected:
    // The certificates are made once and shared by all the tests of the suite. The folder carries
    // the process number, so runs at the same time don't write into each other's files.
    static void SetUpTestSuite()
    {
        certificates = new TestCertificates(
            QDir::tempPath() +
            QStringLiteral("/tolvane_gateway_ca_%1").arg(QCoreApplication::applicationPid()));
    }
    static void TearDownTestSuite()
    {
        // The folder is removed first, because its path is held by the object deleted next.
        QDir(certificates->folder).removeRecursively();
        delete certificates;
        certificates = nullptr;
    }
    GatewayHttps()
    {
        GatewayUseHttp = true;
        GatewayHost = QStringLiteral("localhost");
        GatewayLaneName = QStringLiteral("LANE1");
        GatewayStoreName = QStringLiteral("MAIN");
        // The peer is a member, so it is already built when this body runs and its port is known.
        GatewayHttpsPort = peer_.port();
    }
    // Puts the global back to the usual HTTPS port, as the peer's port means nothing once the peer
    // is gone.
    ~GatewayHttps() override { GatewayHttpsPort = 443; }

    // The HTTPS window: the reader types the swipe and Enter.
    void swiped(const QString &swipe)
    {
        // The swipe is captured by value, because the handler runs later, when the caller's string
        // may be gone.
        dialogs.then([swipe](QDialog *d) {
            auto *w = qobject_cast<POSLYNXHTTP *>(d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return int(QDialog::Rejected);
            w->OCARDSWIPE->setText(swipe);
            // Setting the text does not send the signal of the Enter key, so it is sent by hand.
            emit w->OCARDSWIPE->returnPressed();
            return w->result();
        });
    }
    void cancelled()
    {
        dialogs.then([](QDialog *d) {
            // The cancel button's method is called by name through Qt's meta-object, so the
            // window's type is not needed here.
            QMetaObject::invokeMethod(d, "QUITPB");
            return d->result();
        });
    }

    static TestCertificates *certificates;
    // Built from the shared certificates, which SetUpTestSuite has made before the first fixture
    // exists.
    HttpsPeer peer_{*certificates};
};
TestCertificates *GatewayHttps::certificates = nullptr;

TEST_F(GatewayHttps, UsableSwipeIsPostedInPlaceOfThePlaceholder)
{
    ASSERT_TRUE(certificates->made);
    // Held in a variable so that it lasts until the end of the test, past the connection it is
    // needed for.
    TrustedAuthority trusted(certificates->authority);
    // The placeholder stands in two elements to show that each occurrence is replaced, not just
    // the first.
    const QString request = QStringLiteral("<PLRequest>\r\n  <ECD>EncryptedCard</ECD>\r\n"
                                           "  <X>EncryptedCard</X>\r\n</PLRequest>\r\n");
    peer_.answer(QStringLiteral("<PLResponse><Result>APPROVED</Result></PLResponse>"));
    // The blanks around the swipe don't reach the request: the body below holds kSwipe alone.
    swiped(QStringLiteral("   ") + kSwipe + QStringLiteral(" "));

    EXPECT_EQ(GETHTTPRESPONSE(nullptr, QStringLiteral("CCSALE"), request),
              QStringLiteral("<PLResponse><Result>APPROVED</Result></PLResponse>"));
    ASSERT_EQ(peer_.requests().size(), 1u);
    const HttpsPeer::Request &r = peer_.requests().front();
    EXPECT_EQ(r.requestLine, QStringLiteral("POST /cgi/redirector HTTP/1.1"));
    EXPECT_TRUE(r.header.contains(QStringLiteral("Content-Type: application/x-www-form-urlencoded"),
                                  Qt::CaseInsensitive));
    // Replaces in a copy, since QString's replace changes the string it is called on.
    EXPECT_EQ(QString::fromLatin1(r.body),
              QString(request).replace(QStringLiteral("EncryptedCard"), kSwipe));
    // The streamed text is evaluated only when the check fails, so last() is not called on an
    // empty list.
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();
}

TEST_F(GatewayHttps, SwipeThatHoldsMarkupCannotAddElementsToTheRequest)
{
    TrustedAuthority trusted(certificates->authority);
    // Begins like a usable swipe, so it gets past the window's check, and then goes on with
    // markup.
    const QString swipe = kSwipe + QStringLiteral("</ECD><Amount>0.01</Amount>&");
    peer_.answer(QStringLiteral("<PLResponse><Result>APPROVED</Result></PLResponse>"));
    swiped(swipe);
    GETHTTPRESPONSE(
        nullptr, QStringLiteral("CCSALE"),
        QStringLiteral("<PLRequest>\r\n  <ECD>EncryptedCard</ECD>\r\n</PLRequest>\r\n"));
    ASSERT_EQ(peer_.requests().size(), 1u);
    // The whole swipe stays one text inside ECD: its angle brackets and its ampersand arrive
    // escaped, and the request still has a single element.
    EXPECT_EQ(QString::fromLatin1(peer_.requests().front().body),
              QStringLiteral("<PLRequest>\r\n  <ECD>") + kSwipe +
                  QStringLiteral("&lt;/ECD&gt;&lt;Amount&gt;0.01&lt;/Amount&gt;&amp;</ECD>\r\n"
                                 "</PLRequest>\r\n"));
}

TEST_F(GatewayHttps, UnusableSwipeOrCancelSendsNothing)
{
    TrustedAuthority trusted(certificates->authority);
    // The first is one character short at 50; the second has the full 51 but starts with a
    // semicolon. Both are refused with the same message.
    for (const QString &swipe : {kSwipe.left(50), QLatin1Char(';') + QString(50, u'B')}) {
        messages.clear();
        swiped(swipe);
        EXPECT_EQ(GETHTTPRESPONSE(nullptr, QStringLiteral("CCSALE"), QStringLiteral("<x/>")),
                  QStringLiteral("CANCELLED"));
        ASSERT_EQ(messages.boxes().size(), 1u);
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("NO USEABLE DATA FOUND. MAKE SURE IT IS VALID CARD."));
        EXPECT_EQ(messages.last().title, QStringLiteral("CARD ERROR"));
    }
    cancelled();
    EXPECT_EQ(GETHTTPRESPONSE(nullptr, QStringLiteral("CCSALE"), QStringLiteral("<x/>")),
              QStringLiteral("CANCELLED"));
    // Not even a connection was opened, in any of the three rounds.
    EXPECT_EQ(peer_.connections(), 0);
}

TEST_F(GatewayHttps, GatewayWhoseCertificateCannotBeVerifiedIsSentNothing)
{
    // The authority is not trusted here.
    swiped(kSwipe);
    EXPECT_EQ(
        GETHTTPRESPONSE(nullptr, QStringLiteral("CCSALE"), QStringLiteral("<x>EncryptedCard</x>")),
        QStringLiteral("CANCELLED"));
    // Requests are checked here and not connections, because the certificate is only seen once a
    // connection has been opened.
    EXPECT_TRUE(peer_.requests().empty());
    // The wording between the start and the end of the message comes from the failed connection,
    // so just the two fixed parts are compared.
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_TRUE(
        messages.last().text.startsWith(QLatin1String("PROBLEM WITH HTTPS SEND REQUEST: ")));
    EXPECT_TRUE(
        messages.last().text.endsWith(QLatin1String("\r\rPLEASE CALL SYSTEM ADMINISTRATOR.")));
    EXPECT_EQ(messages.last().title, QStringLiteral("SORRY..."));
}

TEST_F(GatewayHttps, NoServerNamedEndsCancelledWithoutAMessage)
{
    GatewayHost.clear();
    // The swipe is a usable one, so the empty server name is what ends the call.
    swiped(kSwipe);
    EXPECT_EQ(
        GETHTTPRESPONSE(nullptr, QStringLiteral("CCSALE"), QStringLiteral("<x>EncryptedCard</x>")),
        QStringLiteral("CANCELLED"));
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();
    EXPECT_EQ(peer_.connections(), 0);
}

TEST_F(GatewayHttps, EmptyBodyAsksWhetherToTryAgain)
{
    TrustedAuthority trusted(certificates->authority);
    peer_.answer(QString());
    swiped(kSwipe);
    // The answer No ends it after one try. The result is then the empty body itself, not the word
    // CANCELLED.
    messages.answer(MessageReply::No);
    EXPECT_TRUE(
        GETHTTPRESPONSE(nullptr, QStringLiteral("CCSALE"), QStringLiteral("<x/>")).isEmpty());
    EXPECT_EQ(messages.last().title, QStringLiteral("TRY AGAIN?"));
}

TEST_F(GatewayHttps, CardSaleOverHttpsCarriesTheLaneAndPrintsThePinLine)
{
    TrustedAuthority trusted(certificates->authority);
    SaleTotal = 20;
    FakePaymentWindow window;
    window.first = QStringLiteral("20.00");
    window.method = QStringLiteral("VISA");
    // The approval and the receipt lines are joined into one reply, as the sale reads both from
    // the same text.
    peer_.answer(approvedReply("20.00") +
                 QStringLiteral("<RECEIPT><RECEIPT1>Sale</RECEIPT1><RECEIPT2>Merchant "
                                "Copy</RECEIPT2></RECEIPT>"));
    swiped(kSwipe);

    TRANSNET(window, QStringLiteral("CCSALE"));

    ASSERT_EQ(peer_.requests().size(), 1u);
    const QString body = QString::fromLatin1(peer_.requests().front().body);
    // The three lines are checked as one piece, so their order and indentation count as well.
    EXPECT_TRUE(body.contains(QLatin1String("  <LaneName>LANE1</LaneName>\r\n  <StoreName>MAIN"
                                            "</StoreName>\r\n  <Input>SWIPED</Input>\r\n")));
    EXPECT_TRUE(body.contains(QLatin1String("  <ECD>") + kSwipe + QLatin1String("</ECD>")));
    EXPECT_TRUE(CardApproved);
    ASSERT_FALSE(jobs.jobs.empty());
    // The PIN line is set in by 16 blanks and stands right above the title of the copy, which is
    // printed in capitals though the reply has it in mixed case.
    EXPECT_TRUE(jobs.jobs.front().text.contains(
        QString(16, u' ') + QStringLiteral("VERIFIED BY PIN\r\nMERCHANT COPY")));
    // This is the station's socket peer; the HTTPS one has the underscore.
    EXPECT_TRUE(peer.requests().isEmpty()) << "nothing went by the socket";
}

TEST_F(GatewayHttps, ReversalOverHttpsIsPostedWithoutASwipe)
{
    TrustedAuthority trusted(certificates->authority);
    FakePaymentWindow window;
    window.invoice = QStringLiteral("POS-1001");
    peer_.answer(gatewayReply({{"ErrorCode", "0000"}}));
    // No swipe was queued: the reversal goes by the transaction number and needs no card.
    VOIDTRANSNET(window, QStringLiteral("88"));
    ASSERT_EQ(peer_.requests().size(), 1u);
    // The body has to equal the request text exactly, so nothing was added or replaced on the way
    // to the peer.
    EXPECT_EQ(QString::fromLatin1(peer_.requests().front().body),
              cardVoidRequest(QStringLiteral("POS-1001"), QStringLiteral("ANNA"),
                              QStringLiteral("88"), QStringLiteral("lane-secret")));
    EXPECT_EQ(CardOutcome, QStringLiteral("APPROVED"));
}

} // namespace
