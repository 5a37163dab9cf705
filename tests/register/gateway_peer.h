#pragma once
// A POSLynx gateway on loopback for the card-gateway tests: a QTcpServer
// that records every request (the text up to "</PLRequest>" and its line
// end) and answers each from a script: the reply in one or more pieces,
// after a delay, with gaps between the pieces, then closes the connection,
// or holds it open without a word. A request with nothing scripted gets no
// answer. Everything runs on the test's thread while a window waits.
//
// GatewayStation is a card station that points the gateway values at the
// peer, shortens the socket window's seconds, records printer jobs and
// scripts the message boxes and the gateway windows (each window run
// through its own event loop, as the cashier would see it).
#include <QDialog>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

#include "common/registervalues.h"
#include "controls/windows.h"
#include "platform/gatewaysocket.h"
#include "register/card_program.h"
#include "register/cards/gatewaysale.h"
#include "support/scripted_dialogs.h"

struct PeerAnswer {
    QStringList pieces; // written in order; none: the peer stays silent
    int delayMs = 0;    // before the first piece
    int gapMs = 0;      // between pieces
    bool close = true;  // the peer closes the connection after the last piece
    // When set, the first piece waits (after the delay) until this holds.
    std::function<bool()> when = {};
};

class GatewayPeer : public QObject
{
  public:
    GatewayPeer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { accept(); });
    }
    quint16 port() const { return server_.serverPort(); }
    void answer(const QString &reply) { answers_.push_back({{reply}}); }
    void answer(const PeerAnswer &a) { answers_.push_back(a); }
    const QStringList &requests() const { return requests_; }
    int connections() const { return connections_; }

  private:
    void accept()
    {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            ++connections_;
            auto *buffer = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const QByteArray end("</PLRequest>\r\n");
                const qsizetype at = buffer->indexOf(end);
                if (at < 0)
                    return;
                requests_ << QString::fromLatin1(buffer->left(at + end.size()));
                buffer->clear();
                if (answers_.empty())
                    return;
                PeerAnswer a = answers_.front();
                answers_.pop_front();
                write(socket, a, 0, a.delayMs);
            });
        }
    }
    void write(QTcpSocket *socket, const PeerAnswer &a, int piece, int delay)
    {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(delay, this, [this, guard, a, piece] {
            if (!guard)
                return;
            if (piece == 0 && a.when && !a.when()) {
                write(guard, a, 0, 10);
                return;
            }
            if (piece < a.pieces.size()) {
                guard->write(a.pieces.at(piece).toLatin1());
                guard->flush();
                write(guard, a, piece + 1, a.gapMs);
            } else if (a.close && !a.pieces.isEmpty()) {
                guard->disconnectFromHost();
            }
        });
    }

    QTcpServer server_;
    std::deque<PeerAnswer> answers_;
    QStringList requests_;
    int connections_ = 0;
};

// A gateway reply with the elements given as name, value pairs.
inline QString gatewayReply(std::initializer_list<std::pair<const char *, const char *>> elements)
{
    QString text = QStringLiteral("<PLResponse>");
    for (const auto &[name, value] : elements)
        text += QStringLiteral("<%1>%2</%1>")
                    .arg(QString::fromLatin1(name), QString::fromLatin1(value));
    return text + QStringLiteral("</PLResponse>");
}

inline QString approvedReply(const char *amount = "50.00", const char *cardType = "VISA")
{
    return gatewayReply({{"Command", "CCSALE"},
                         {"Result", "APPROVED"},
                         {"ErrorCode", "0000"},
                         {"ResultText", "APPROVED"},
                         {"CardNumber", "XXXXXXXXXXXX1111"},
                         {"CardType", cardType},
                         {"RecNum", "Rec77a"},
                         {"AuthAmt", amount},
                         {"Authorization", "ok123"},
                         {"RefData", "Ref-9x"},
                         {"CardInfo", "Info-1"},
                         {"Purchase", "50.00"},
                         {"TranCode", "01"}});
}

// The gateway's windows and commands registered for the life of the object;
// whatever was registered under their names before comes back afterwards.
class GatewayWindowsRegistered
{
  public:
    GatewayWindowsRegistered()
    {
        for (const char *name : kNames)
            previous_.push_back(
                controls::registerWindow(QString::fromLatin1(name), controls::WindowFactory{}));
        registerGatewayWindows();
    }
    ~GatewayWindowsRegistered()
    {
        int i = 0;
        for (const char *name : kNames)
            controls::registerWindow(QString::fromLatin1(name), previous_.at(i++));
    }
    GatewayWindowsRegistered(const GatewayWindowsRegistered &) = delete;
    GatewayWindowsRegistered &operator=(const GatewayWindowsRegistered &) = delete;

  private:
    static constexpr const char *kNames[] = {"TRANSNET",     "POSLYNXWIN",   "POSLYNXHTTP",
                                             "VOICEAUTHWIN", "BATCHSUMMARY", "BATCHTOTALS",
                                             "BATCHDETAILS"};
    std::vector<controls::WindowFactory> previous_;
};

class GatewayStation : public CardProgramStation
{
  protected:
    GatewayStation()
    {
        platform::GatewaySocket::SecondLength = 10;
        UseTransNet = true;
        GatewayHost = QStringLiteral("127.0.0.1");
        GatewayPort = QString::number(peer.port());
        GatewayPassPhrase = QStringLiteral("lane-secret");
    }
    ~GatewayStation() override { platform::GatewaySocket::SecondLength = 1000; }

    // The next n gateway windows run as the cashier sees them.
    void windowsRun(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            dialogs.then([](QDialog *d) { return d->exec(); });
    }
    // The next gateway window is cancelled by the cashier once `ready` holds.
    void windowCancelledWhen(std::function<bool()> ready)
    {
        dialogs.then([ready](QDialog *d) {
            auto *poll = new QTimer(d);
            QObject::connect(poll, &QTimer::timeout, d, [d, ready, poll] {
                if (!ready())
                    return;
                poll->stop();
                QMetaObject::invokeMethod(d, "QUITPB");
            });
            poll->start(10);
            return d->exec();
        });
    }

    GatewayWindowsRegistered registered_;
    GatewayPeer peer;
    ScriptedDialogs dialogs;
};
