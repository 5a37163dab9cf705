// The gateway's socket window against a gateway on loopback: the request it
// writes, the reply it gathers until the gateway closes (one read, several
// reads, a gateway that keeps the connection open, a runaway peer), the
// time-out question, CANCEL, a refused connection, GETRESPONSE's question
// when nothing came, and the socket's hidden controls without notices.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTreeWidget>

#include "gateway_peer.h"
#include "register/cards/gatewaypinpad.h"
#include "register/cards/gatewayrequest.h"
#include "register/cards/gatewaywindow.h"

namespace
{

class GatewaySocketWindow : public GatewayStation
{
  protected:
    // One run of the window for the request; the reply it left.
    QString exchange(const QString &request, const SocketWindowParams &params)
    {
        DialogText = request;
        controls::openWindow(QStringLiteral("POSLYNXWIN"), nullptr, params);
        const QString reply = DialogText;
        DialogText.clear();
        return reply;
    }
    QString request = batchRequest(QStringLiteral("BATCHSUMMARY"), QStringLiteral("pw"));
};

TEST_F(GatewaySocketWindow, RepliesInOneReadOrSeveralComeBackWhole)
{
    const QString reply = approvedReply();
    const QString after = QStringLiteral("\r\n<Trailer>T</Trailer>\r\n");
    struct Case {
        const char *name;
        PeerAnswer answer;
    };
    const Case cases[] = {
        {"one read", {{reply}}},
        {"split over reads", {{reply.left(7), reply.mid(7, 40), reply.mid(47)}, 0, 30}},
        {"declaration first", {{QStringLiteral("<?xml version=\"1.0\"?>\r\n") + reply}}},
        // The reply is what came until the gateway closed, not only its
        // first element.
        {"text after the first element", {{reply, after}, 0, 30}},
    };
    for (const Case &c : cases) {
        peer.answer(c.answer);
        windowsRun();
        const QString expected = c.answer.pieces.join(QString());
        EXPECT_EQ(exchange(request, gatewaySocketParams(60)), expected) << c.name;
    }
    ASSERT_EQ(peer.requests().size(), 4);
    EXPECT_EQ(peer.requests().at(0), request);
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();
}

TEST_F(GatewaySocketWindow, RunawayPeerIsCutOffAtAMillionCharacters)
{
    // A peer that sends and sends without closing: the window stops at the
    // cap and ends by itself, without the time-out question.
    PeerAnswer flood;
    for (int i = 0; i < 12; ++i)
        flood.pieces << QString(100000, u'x');
    flood.close = false;
    peer.answer(flood);
    windowsRun();
    const QString reply = exchange(request, gatewaySocketParams(60));
    EXPECT_GE(reply.size(), 1000000);
    EXPECT_LT(reply.size(), 1000000 + 10000);
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();
}

TEST_F(GatewaySocketWindow, GatewayThatClosesWithoutReplyingLeavesAnEmptyReplyAndAQuestion)
{
    // The gateway says nothing and closes; the cashier tries once more.
    peer.answer(PeerAnswer{{QString()}});
    peer.answer(approvedReply());
    windowsRun(2);
    messages.answer(MessageReply::Yes);
    EXPECT_EQ(GETRESPONSE(nullptr, QStringLiteral("CCSALE"), request), approvedReply());
    EXPECT_EQ(messages.last().title, QStringLiteral("TRY AGAIN?"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("NO RESPONSE RECEIVED.\r\rDO YOU WANT TO TRY AGAIN?\r\r( Y or N )"));
    EXPECT_EQ(peer.requests().size(), 2);
}

// After Yes to "TRY AGAIN?" the owner shows the hourglass until the reply:
// for a card request, the pin pad's start-up and the settings page's button.
TEST_F(GatewaySocketWindow, AfterYesToTryAgainTheOwnerShowsTheHourglassUntilTheReply)
{
    QWidget owner;
    const auto busy = [&owner] {
        return owner.testAttribute(Qt::WA_SetCursor) && owner.cursor().shape() == Qt::WaitCursor;
    };
    struct Case {
        const char *name;
        std::function<void()> send;
    };
    const Case cases[] = {
        {"card request", [&] { GETRESPONSE(&owner, QStringLiteral("CCSALE"), request); }},
        {"pin pad at start-up",
         [&] {
             PinPadInitDue = true;
             initialisePinPadAtStartUp(&owner);
         }},
        {"settings page",
         [&] {
             pinPadButton(&owner, false, QStringLiteral("pw"), QStringLiteral("127.0.0.1"),
                          QString::number(peer.port()));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        peer.answer(PeerAnswer{{QString()}});
        peer.answer(approvedReply());
        bool first = true, second = false;
        dialogs.then([&](QDialog *d) {
            first = busy();
            return d->exec();
        });
        dialogs.then([&](QDialog *d) {
            second = busy();
            return d->exec();
        });
        messages.answer(MessageReply::Yes);
        c.send();
        EXPECT_FALSE(first);
        EXPECT_TRUE(second);
        EXPECT_FALSE(busy()) << "the pointer comes back with the reply";
    }
}

TEST_F(GatewaySocketWindow, SilenceAsksAfterTheTimeOutAndNoEndsTheWindow)
{
    // 60 seconds of 10 ms: the question after 0.6 s; the cashier stops
    // waiting, then gives up.
    peer.answer(PeerAnswer{});
    windowsRun();
    messages.answer({MessageReply::No, MessageReply::No});
    EXPECT_TRUE(GETRESPONSE(nullptr, QStringLiteral("CCSALE"), request).isEmpty());
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes().front().title, QStringLiteral("TimeOut"));
    EXPECT_EQ(messages.boxes().front().text,
              QStringLiteral("It's been 60 seconds \r\nwithout any exchange.\r\nContinue ?"));
    EXPECT_EQ(messages.last().title, QStringLiteral("TRY AGAIN?"));
}

TEST_F(GatewaySocketWindow, AReplyWithoutTheGatewaysCloseWaitsForTheCashier)
{
    // The gateway answers and keeps the connection open: the window waits
    // until the cashier stops waiting, and the reply is what came.
    peer.answer(PeerAnswer{{approvedReply().left(20), approvedReply().mid(20)}, 0, 20, false});
    windowsRun();
    messages.answer(MessageReply::No);
    EXPECT_EQ(exchange(request, gatewaySocketParams(60)), approvedReply());
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("TimeOut"));
}

TEST_F(GatewaySocketWindow, SlowReplyIsTakenWhenTheCashierKeepsWaiting)
{
    // The gateway answers once the cashier has been asked.
    PeerAnswer slow{{approvedReply()}};
    slow.when = [this] { return !messages.boxes().empty(); };
    peer.answer(slow);
    windowsRun();
    messages.answer(MessageReply::Yes);
    EXPECT_EQ(exchange(request, gatewaySocketParams(60)), approvedReply());
    EXPECT_EQ(messages.last().title, QStringLiteral("TimeOut"));
}

TEST_F(GatewaySocketWindow, CancelBeforeAnyReplyEndsWithNothing)
{
    peer.answer(PeerAnswer{});
    windowCancelledWhen([this] { return !peer.requests().isEmpty(); });
    EXPECT_TRUE(exchange(request, gatewaySocketParams(60)).isEmpty());
    EXPECT_EQ(peer.requests().size(), 1);
}

TEST_F(GatewaySocketWindow, RefusedConnectionSaysSoAndWaitsForCancel)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    GatewayPort = QString::number(closed.serverPort());
    closed.close();
    windowCancelledWhen([this] { return !messages.boxes().empty(); });
    EXPECT_TRUE(exchange(request, gatewaySocketParams(60)).isEmpty());
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("Connection Error"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Connection refused"));
}

// Without notices the socket connects at once and the request waits for
// Send; the hidden Bind binds a socket that is not connected.
TEST_F(GatewaySocketWindow, WithoutNoticesTheSocketConnectsAtOnceAndBindPreparesSending)
{
    SocketWindowParams params = gatewaySocketParams(60);
    for (bool &on : params.notices)
        on = false;
    DialogText = request;
    POSLYNXWIN window(nullptr, params);
    EXPECT_FALSE(window.OCONNECTPB->isEnabled());
    EXPECT_TRUE(window.OSENDPB->isEnabled());
    EXPECT_TRUE(window.OCLOSEPB->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(peer.requests().isEmpty());
    window.SENDPB();
    for (QDeadlineTimer deadline(10000); peer.requests().isEmpty() && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(peer.requests().size(), 1);
    EXPECT_EQ(peer.requests().at(0), request);

    // A connected socket cannot be bound.
    window.BINDPB();
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("Method DoConnect"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Invalid argument"));
    EXPECT_TRUE(window.OBINDPB->isEnabled());

    SocketWindowParams unusable = gatewaySocketParams(60);
    unusable.host = QStringLiteral("999.0.0.1");
    POSLYNXWIN unbound(nullptr, unusable);
    EXPECT_EQ(messages.last().title, QStringLiteral("CONNECTION FAILED..."));
    unbound.BINDPB();
    EXPECT_EQ(messages.boxes().size(), 2u);
    EXPECT_FALSE(unbound.OBINDPB->isEnabled());
    EXPECT_TRUE(unbound.OCLOSEPB->isEnabled());
    EXPECT_TRUE(unbound.OSENDPB->isEnabled());
    EXPECT_TRUE(unbound.OSENDDATA->isEnabled());
}

TEST_F(GatewaySocketWindow, PromptAndCaptionFollowTheRequestAndTheHost)
{
    SocketWindowParams params = gatewaySocketParams(60);
    EXPECT_TRUE(params.dottedHost);
    EXPECT_EQ(params.port, peer.port());
    GatewayPort = QStringLiteral(" 8080 ");
    EXPECT_EQ(gatewaySocketParams(200).port, 8080);
    GatewayHost = QStringLiteral("a1b2c3.local");
    EXPECT_FALSE(gatewaySocketParams(60).dottedHost);

    for (bool pinPad : {true, false}) {
        DialogText = pinPad ? pinPadRequest(false, QStringLiteral("pw")) : request;
        POSLYNXWIN window(nullptr, params);
        EXPECT_TRUE(DialogText.isEmpty());
        EXPECT_EQ(window.OFIXEDTEXT1->text(), pinPad ? QStringLiteral("INITIALIZING PINPAD...")
                                                     : QStringLiteral("INSERT CARD IN READER"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Host : 127.0.0.1 (127.0.0.1) Port :") +
                                            QString::number(peer.port()));
        EXPECT_EQ(window.SENDDATA(), pinPad ? pinPadRequest(false, QStringLiteral("pw")) : request);
        EXPECT_EQ(window.OSOCKETEVENTLIST->headerItem()->text(0), QStringLiteral("SocketCtrl"));
        EXPECT_EQ(window.OSOCKETEVENTLIST->headerItem()->text(4), QStringLiteral("Param3"));
    }
}

} // namespace
