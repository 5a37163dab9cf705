#pragma once
// The socket control of the card gateway's windows: one TCP stream to one
// peer, its events reported to the owner as notices (a signal), in place of
// the socket kit the register's gateway window was written for. The owner
// opens, connects, writes and reads through it and is told when the
// connection is made or fails, when it can take data, when data has come,
// when the peer has closed it, and when no exchange has happened for the
// time-out.
//
// Text travels as Windows-1252 bytes both ways.
//
// Each of the five notices (accept, connect, close, read, write) is sent
// only while it is switched on; all are on at first. A blocking socket
// connects before DOCONNECT returns.
//
// The time-out counter counts seconds from the start of a connect and from
// every later connect, read or write notice; when it reaches the time-out
// it sends a Timeout notice (parameter 1 the seconds) and starts counting
// again. The owner that does not want to wait any longer shuts the
// connection down (DOSHUTDOWN), which also stops the count.
#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;

namespace platform
{

class GatewaySocket : public QObject
{
    Q_OBJECT
  public:
    // The notices, by the kit's event numbers.
    enum Event { Accept = 1, Connect = 2, Close = 3, Read = 4, Write = 5, Timeout = 6 };
    // The error code of a connect that is under way (the normal outcome of
    // DOCONNECT).
    static constexpr int kWouldBlock = 10035;

    explicit GatewaySocket(QObject *parent = nullptr);
    ~GatewaySocket() override;

    // The peer: a dotted address taken as it is, or a name that is resolved
    // when connecting.
    void setHost(const QString &host, bool dotted, quint16 port);
    QString hostName() const { return host_; }
    // The peer's address as text: the dotted address, or once connected the
    // address the name resolved to; empty before.
    QString dottedAddress() const;
    quint16 port() const { return port_; }
    void setTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }
    int timeoutSeconds() const { return timeoutSeconds_; }
    // One of the five notices switched on or off (the Timeout notice is
    // always sent).
    void setNotice(Event event, bool on);
    bool noticeOn(Event event) const;
    // A blocking socket's DOCONNECT waits, up to the time-out, until the
    // connection is made or has failed, and succeeds at once.
    void setBlocking(bool on) { blocking_ = on; }
    bool blocking() const { return blocking_; }

    // The kit's operations. DOOPEN makes the socket; DOCONNECT starts the
    // connect and fails with kWouldBlock (the connect is under way; its
    // outcome comes as a Connect notice) or another code when it cannot
    // start. DOWRITE writes the whole text; DOREAD gives at most `maximum`
    // bytes of what has arrived, empty when nothing has.
    bool DOOPEN();
    bool DOCONNECT();
    // Binds the opened socket to this computer's addresses on a free port.
    bool DOBIND();
    bool DOWRITE(const QString &text);
    QString DOREAD(int maximum);
    // Bytes waiting to be read.
    qint64 waiting() const;
    void DOCLOSE();
    void DOSHUTDOWN();
    bool CONNECTED() const;
    // Bound and waiting for a peer.
    bool LISTENING() const;
    int LASTERRORCODE() const { return lastError_; }
    QString LASTERRORSTRING() const;

    // The readable text of a socket error code.
    static QString FABWINSOCKERRORSTRING(int code);

    // The length of one second of the time-out counter, in milliseconds
    // (1000; tests shorten it so that a time-out takes no real time).
    static int SecondLength;

  signals:
    // One notice: the event and its three parameters (Connect: the error
    // code, 0 on success; Timeout: the seconds waited).
    void notice(int event, int param1, int param2, int param3);

  private:
    void notify(Event event, int param1 = 0);
    void restartCount();
    void tick();

    QTcpSocket *socket_ = nullptr;
    QTimer *timer_ = nullptr;
    QString host_;
    bool dotted_ = false;
    quint16 port_ = 0;
    int timeoutSeconds_ = 60;
    int seconds_ = 0;
    int lastError_ = 0;
    QString lastErrorText_;
    bool connecting_ = false;
    bool closeSent_ = false;
    bool blocking_ = false;
    bool notices_[5] = {true, true, true, true, true}; // Accept .. Write
};

} // namespace platform
