#include "platform/gatewaysocket.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include "xbase/codepage.h"

namespace platform
{

int GatewaySocket::SecondLength = 1000;

namespace
{

// The kit's codes for the socket errors the gateway windows meet.
int codeOf(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::NetworkError:
        return 10051;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    default:
        return 10004;
    }
}
} // namespace

GatewaySocket::GatewaySocket(QObject *parent) : QObject(parent), timer_(new QTimer(this))
{
    timer_->setInterval(SecondLength);
    connect(timer_, &QTimer::timeout, this, &GatewaySocket::tick);
}

GatewaySocket::~GatewaySocket()
{
    if (socket_)
        socket_->abort();
}

void GatewaySocket::setNotice(Event event, bool on)
{
    if (event >= Accept && event <= Write)
        notices_[event - Accept] = on;
}

bool GatewaySocket::noticeOn(Event event) const
{
    return event == Timeout || (event >= Accept && event <= Write && notices_[event - Accept]);
}

void GatewaySocket::notify(Event event, int param1)
{
    if (noticeOn(event))
        emit notice(event, param1, 0, 0);
}

void GatewaySocket::setHost(const QString &host, bool dotted, quint16 port)
{
    host_ = host;
    dotted_ = dotted;
    port_ = port;
}

QString GatewaySocket::dottedAddress() const
{
    if (dotted_)
        return host_;
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
        return socket_->peerAddress().toString();
    return {};
}

bool GatewaySocket::DOOPEN()
{
    if (socket_)
        return true;
    socket_ = new QTcpSocket(this);
    closeSent_ = false;
    connect(socket_, &QTcpSocket::connected, this, [this] {
        connecting_ = false;
        restartCount();
        notify(Connect);
        // The socket can take data at once.
        notify(Write);
    });
    connect(socket_, &QTcpSocket::readyRead, this, [this] {
        restartCount();
        notify(Read);
    });
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] { restartCount(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        timer_->stop();
        if (!closeSent_) {
            closeSent_ = true;
            notify(Close);
        }
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        lastError_ = codeOf(e);
        lastErrorText_ = socket_->errorString();
        if (connecting_) {
            connecting_ = false;
            timer_->stop();
            notify(Connect, lastError_);
        }
    });
    return true;
}

bool GatewaySocket::DOCONNECT()
{
    if (!socket_ && !DOOPEN())
        return false;
    if (socket_->state() == QAbstractSocket::ConnectedState)
        return true;
    if (socket_->state() != QAbstractSocket::UnconnectedState)
        socket_->abort();
    closeSent_ = false;
    connecting_ = true;
    restartCount();
    if (dotted_) {
        const QHostAddress address(host_);
        if (address.isNull()) {
            connecting_ = false;
            lastError_ = 10049;
            lastErrorText_ = FABWINSOCKERRORSTRING(lastError_);
            return false;
        }
        socket_->connectToHost(address, port_);
    } else {
        socket_->connectToHost(host_, port_);
    }
    if (blocking_) {
        if (socket_->waitForConnected(timeoutSeconds_ > 0 ? timeoutSeconds_ * SecondLength : -1))
            return true;
        if (connecting_) {
            // No answer within the time-out.
            connecting_ = false;
            socket_->abort();
            lastError_ = 10060;
            lastErrorText_ = FABWINSOCKERRORSTRING(lastError_);
        }
        timer_->stop();
        return false;
    }
    lastError_ = kWouldBlock;
    lastErrorText_ = FABWINSOCKERRORSTRING(kWouldBlock);
    return false;
}

bool GatewaySocket::DOBIND()
{
    if (!socket_ && !DOOPEN())
        return false;
    if (socket_->state() != QAbstractSocket::UnconnectedState) {
        // A socket that is connected, or on its way, cannot be bound.
        lastError_ = 10022;
        lastErrorText_ = FABWINSOCKERRORSTRING(lastError_);
        return false;
    }
    if (socket_->bind(QHostAddress::Any, 0))
        return true;
    lastError_ = codeOf(socket_->error());
    lastErrorText_ = socket_->errorString();
    return false;
}

bool GatewaySocket::DOWRITE(const QString &text)
{
    if (!CONNECTED())
        return false;
    const QByteArray bytes = QByteArray::fromStdString(xbase::utf8ToCp1252(text.toStdString()));
    const bool whole = socket_->write(bytes) == bytes.size();
    socket_->flush();
    restartCount();
    return whole;
}

QString GatewaySocket::DOREAD(int maximum)
{
    if (!socket_)
        return {};
    const QByteArray bytes = socket_->read(maximum);
    return QString::fromStdString(
        xbase::cp1252ToUtf8(std::string_view(bytes.data(), bytes.size())));
}

qint64 GatewaySocket::waiting() const
{
    return socket_ ? socket_->bytesAvailable() : 0;
}

void GatewaySocket::DOCLOSE()
{
    timer_->stop();
    connecting_ = false;
    if (!socket_)
        return;
    // A close of our own sends no Close notice.
    closeSent_ = true;
    socket_->abort();
}

void GatewaySocket::DOSHUTDOWN()
{
    timer_->stop();
    if (CONNECTED())
        socket_->disconnectFromHost();
}

bool GatewaySocket::CONNECTED() const
{
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

bool GatewaySocket::LISTENING() const
{
    return socket_ && socket_->state() == QAbstractSocket::BoundState;
}

QString GatewaySocket::LASTERRORSTRING() const
{
    return lastErrorText_.isEmpty() ? FABWINSOCKERRORSTRING(lastError_) : lastErrorText_;
}

QString GatewaySocket::FABWINSOCKERRORSTRING(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("No error");
    case 10013:
        return QStringLiteral("Permission denied");
    case 10022:
        return QStringLiteral("Invalid argument");
    case 10035:
        return QStringLiteral("Resource temporarily unavailable");
    case 10048:
        return QStringLiteral("Address already in use");
    case 10049:
        return QStringLiteral("Cannot assign requested address");
    case 10051:
        return QStringLiteral("Network is unreachable");
    case 10054:
        return QStringLiteral("Connection reset by peer");
    case 10055:
        return QStringLiteral("No buffer space available");
    case 10060:
        return QStringLiteral("Connection timed out");
    case 10061:
        return QStringLiteral("Connection refused");
    case 11001:
        return QStringLiteral("Host not found");
    default:
        return QStringLiteral("Socket error %1").arg(code);
    }
}

void GatewaySocket::restartCount()
{
    seconds_ = 0;
    timer_->setInterval(SecondLength);
    if (timeoutSeconds_ > 0)
        timer_->start();
}

void GatewaySocket::tick()
{
    if (++seconds_ < timeoutSeconds_)
        return;
    seconds_ = 0;
    notify(Timeout, timeoutSeconds_);
}

} // namespace platform
