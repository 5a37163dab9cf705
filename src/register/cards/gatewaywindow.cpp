#include "register/cards/gatewaywindow.h"

#include <QEventLoop>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/gatewaysocket.h"

using platform::GatewaySocket;

namespace
{
// One read takes at most this many bytes.
constexpr int kReadPiece = 10000;
// A reply this long is no gateway reply: the window stops gathering and
// ends with what came, so a peer that never stops sending cannot fill the
// memory.
constexpr qsizetype kReplyLimit = 1000000;

QString eventName(int event)
{
    switch (event) {
    case GatewaySocket::Accept:
        return QStringLiteral("ACCEPT");
    case GatewaySocket::Connect:
        return QStringLiteral("CONNECT");
    case GatewaySocket::Close:
        return QStringLiteral("CLOSE");
    case GatewaySocket::Read:
        return QStringLiteral("READ");
    case GatewaySocket::Write:
        return QStringLiteral("WRITE");
    case GatewaySocket::Timeout:
        return QStringLiteral("TIMEOUT");
    default:
        return QString::number(event);
    }
}
} // namespace

bool isDottedHost(const QString &host)
{
    return host.count(QLatin1Char('.')) == 3;
}

SocketWindowParams gatewaySocketParams(int timeoutSeconds)
{
    SocketWindowParams p;
    p.dottedHost = isDottedHost(GatewayHost);
    p.host = GatewayHost;
    p.port = int(VAL(GatewayPort.trimmed()));
    p.timeoutSeconds = timeoutSeconds;
    return p;
}

POSLYNXWIN::POSLYNXWIN(QWidget *owner, const SocketWindowParams &params)
    : QDialog(owner), params_(params), socket_(new GatewaySocket(this))
{
    setObjectName(QStringLiteral("POSLYNXWIN"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("POSLynxWin"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    OFIXEDTEXT1 = controls::namedControl<QLabel>(this, "FIXEDTEXT1");
    OQUITPB = controls::namedControl<QPushButton>(this, "QUITPB");
    OCONNECTPB = controls::namedControl<QPushButton>(this, "CONNECTPB");
    OSENDPB = controls::namedControl<QPushButton>(this, "SENDPB");
    OCLOSEPB = controls::namedControl<QPushButton>(this, "CLOSEPB");
    OSHUTDOWNPB = controls::namedControl<QPushButton>(this, "SHUTDOWNPB");
    OBINDPB = controls::namedControl<QPushButton>(this, "BINDPB");
    OSOCKETEVENTLIST = controls::namedControl<QTreeWidget>(this, "SOCKETEVENTLIST");
    OSENDDATA = controls::namedControl<QPlainTextEdit>(this, "SENDDATA");
    ORECEIVEDATA = controls::namedControl<QPlainTextEdit>(this, "RECEIVEDATA");
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{OCONNECTPB, OSENDPB, OCLOSEPB, OSHUTDOWNPB, OBINDPB,
                                          OSOCKETEVENTLIST, OSENDDATA, ORECEIVEDATA})
        hidden->hide();
    if (QWidget *control = findChild<QWidget *>(QStringLiteral("FABSOCKCTRL")))
        control->hide();
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    connect(socket_, &GatewaySocket::notice, this, &POSLYNXWIN::ONFABSOCKETCTRL);
    POSTINIT();
}

POSLYNXWIN::~POSLYNXWIN() = default;

QString POSLYNXWIN::SENDDATA() const
{
    return sendData_;
}

// The field shows the text; the text itself is kept as it is, line ends
// included, for the write.
void POSLYNXWIN::SENDDATA(const QString &text)
{
    sendData_ = text;
    OSENDDATA->setPlainText(text);
}

QString POSLYNXWIN::RECEIVEDATA() const
{
    return ORECEIVEDATA->toPlainText();
}

void POSLYNXWIN::RECEIVEDATA(const QString &text)
{
    ORECEIVEDATA->setPlainText(text);
}

void POSLYNXWIN::POSTINIT()
{
    SREQUEST = DialogText;
    DialogText.clear();
    if (SREQUEST.contains(QLatin1String("INITPINPAD")) ||
        SREQUEST.contains(QLatin1String("RESETPINPAD")))
        OFIXEDTEXT1->setText(QStringLiteral("INITIALIZING PINPAD..."));
    // The event log's columns, their widths in characters.
    OSOCKETEVENTLIST->setColumnCount(5);
    OSOCKETEVENTLIST->setHeaderLabels({QStringLiteral("SocketCtrl"), QStringLiteral("Event"),
                                       QStringLiteral("ErrorCode"), QStringLiteral("Param2"),
                                       QStringLiteral("Param3")});
    const int character = OSOCKETEVENTLIST->fontMetrics().averageCharWidth();
    for (int column = 0; column < 5; ++column)
        OSOCKETEVENTLIST->setColumnWidth(column, (column == 0 ? 15 : 9) * character);
    OCONNECTPB->setEnabled(true);
    OQUITPB->setEnabled(true);
    enableSending(false);
    RECEIVEDATA(QString());

    socket_->setHost(params_.host, params_.dottedHost, quint16(qBound(0, params_.port, 65535)));
    showCaption();
    socket_->setTimeoutSeconds(params_.timeoutSeconds);
    const GatewaySocket::Event notices[5] = {GatewaySocket::Accept, GatewaySocket::Connect,
                                             GatewaySocket::Close, GatewaySocket::Read,
                                             GatewaySocket::Write};
    for (int i = 0; i < 5; ++i)
        socket_->setNotice(notices[i], params_.notices[i]);
    CONNECTPB();
    SENDDATA(SREQUEST);
}

void POSLYNXWIN::showCaption()
{
    setWindowTitle(QStringLiteral("Host : ") + socket_->hostName() + QStringLiteral(" (") +
                   socket_->dottedAddress() + QStringLiteral(") Port :") +
                   QString::number(socket_->port()));
}

void POSLYNXWIN::enableSending(bool on)
{
    OSENDDATA->setEnabled(on);
    OSENDPB->setEnabled(on);
    OSHUTDOWNPB->setEnabled(on);
    OCLOSEPB->setEnabled(on);
}

void POSLYNXWIN::CONNECTPB()
{
    if (!socket_->DOOPEN()) {
        MSG_STOP(socket_->LASTERRORSTRING(), QStringLiteral("FAILED TO OPEN COMMS"));
        socket_->DOCLOSE();
        return;
    }
    // Without any notice the socket cannot say when it is connected, so it
    // connects before DOCONNECT returns.
    bool noticeOn = false;
    for (bool on : params_.notices)
        noticeOn = noticeOn || on;
    if (!noticeOn)
        socket_->setBlocking(true);
    if (socket_->DOCONNECT()) {
        OCONNECTPB->setEnabled(false);
        if (socket_->blocking()) {
            enableSending(true);
            OQUITPB->setEnabled(true);
            OSENDDATA->setFocus();
        }
        return;
    }
    if (socket_->LASTERRORCODE() == GatewaySocket::kWouldBlock) {
        OCONNECTPB->setEnabled(false);
        return;
    }
    MSG_STOP(socket_->LASTERRORSTRING(), QStringLiteral("CONNECTION FAILED..."));
}

void POSLYNXWIN::gather()
{
    while (socket_->waiting() > 0 && reply_.size() < kReplyLimit)
        reply_ += socket_->DOREAD(kReadPiece);
    DialogText = reply_;
}

void POSLYNXWIN::SENDPB()
{
    const QString text = SENDDATA();
    for (int attempt = 1; !socket_->CONNECTED(); ++attempt) {
        CONNECTPB();
        if (attempt == 4)
            return;
        // Two seconds for the connect to come through. The connect only
        // comes through while the socket's events are handled, so the wait
        // handles those; the cashier's input waits meanwhile.
        QEventLoop wait;
        QTimer::singleShot(2 * GatewaySocket::SecondLength, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
        if (ended_)
            return;
    }
    socket_->DOWRITE(text);
    gather();
}

void POSLYNXWIN::QUITPB()
{
    if (ended_)
        return;
    ended_ = true;
    if (socket_->CONNECTED() || socket_->LISTENING())
        socket_->DOCLOSE();
    DialogText = reply_;
    done(QDialog::Accepted);
}

void POSLYNXWIN::CLOSEPB()
{
    if (!socket_->CONNECTED()) {
        if (LDGRAM) {
            socket_->DOCLOSE();
            OBINDPB->setEnabled(true);
            OCLOSEPB->setEnabled(false);
        }
        return;
    }
    OCONNECTPB->setEnabled(true);
    SHUTDOWNPB();
    enableSending(false);
    socket_->DOCLOSE();
}

void POSLYNXWIN::SHUTDOWNPB()
{
    if (socket_->CONNECTED())
        socket_->DOSHUTDOWN();
}

void POSLYNXWIN::BINDPB()
{
    if (!socket_->DOOPEN()) {
        MSG_STOP(socket_->LASTERRORSTRING(), QStringLiteral("Method DoOpen"));
        socket_->DOCLOSE();
        return;
    }
    if (!socket_->DOBIND()) {
        MSG_STOP(socket_->LASTERRORSTRING(), QStringLiteral("Method DoConnect"));
        socket_->DOCLOSE();
        return;
    }
    OBINDPB->setEnabled(false);
    OCLOSEPB->setEnabled(true);
    OSENDPB->setEnabled(true);
    OSENDDATA->setEnabled(true);
}

void POSLYNXWIN::ONFABSOCKETCTRL(int event, int param1, int param2, int param3)
{
    if (ended_)
        return;
    // One row per notice: the control, the event and its three values.
    OSOCKETEVENTLIST->addTopLevelItem(new QTreeWidgetItem(
        OSOCKETEVENTLIST, {QStringLiteral("FABSOCKCTRL"), eventName(event), QString::number(param1),
                           QString::number(param2), QString::number(param3)}));
    switch (event) {
    case GatewaySocket::Connect:
        if (param1 == 0) {
            OCONNECTPB->setEnabled(false);
            enableSending(true);
            OQUITPB->setEnabled(true);
            OSENDDATA->setFocus();
            // A host name is resolved only as it connects here, so its
            // address is known and shown from now on.
            showCaption();
        } else {
            MSG_STOP(GatewaySocket::FABWINSOCKERRORSTRING(param1),
                     QStringLiteral("Connection Error"));
            socket_->DOCLOSE();
            OCONNECTPB->setEnabled(true);
        }
        return;
    case GatewaySocket::Write:
        SENDPB();
        return;
    case GatewaySocket::Read:
        // Every read adds to the reply; the gateway's close ends it.
        gather();
        RECEIVEDATA(reply_);
        if (reply_.size() >= kReplyLimit)
            QUITPB();
        return;
    case GatewaySocket::Close:
        gather();
        OCONNECTPB->setEnabled(true);
        enableSending(false);
        socket_->DOCLOSE();
        QUITPB();
        return;
    case GatewaySocket::Timeout:
        // One question at a time: the count goes on while it is open.
        if (asking_)
            return;
        asking_ = true;
        // The seconds and the question's lines, parted by CR LF.
        if (!MSG_YN(QStringLiteral("It's been ") + QString::number(param1) +
                        QStringLiteral(" seconds \r\nwithout any exchange.\r\nContinue ?"),
                    QStringLiteral("TimeOut"))) {
            // The connection is shut down; its close ends the window with
            // what came.
            SHUTDOWNPB();
        }
        asking_ = false;
        return;
    default:
        return;
    }
}

QString sendThroughSocketWindow(QWidget *owner, const SocketWindowParams &params,
                                const QString &request, const QString &retryQuestion)
{
    QString reply;
    // From a Yes to the question until the reply, the owner shows the
    // hourglass.
    std::optional<HourglassPointer> hourglass;
    for (;;) {
        DialogText = request;
        controls::openWindow(QStringLiteral("POSLYNXWIN"), owner, params);
        reply = DialogText;
        DialogText.clear();
        if (!reply.isEmpty() || !MSG_YN(retryQuestion, QStringLiteral("TRY AGAIN?")))
            return reply;
        if (!hourglass)
            hourglass.emplace(owner);
    }
}

QString GETRESPONSE(QWidget *owner, const QString &command, const QString &request)
{
    Q_UNUSED(command);
    return sendThroughSocketWindow(
        owner, gatewaySocketParams(60), request,
        QStringLiteral("NO RESPONSE RECEIVED.\r\rDO YOU WANT TO TRY AGAIN?\r\r( Y or N )"));
}

void registerGatewaySocketWindow()
{
    controls::registerWindowWith<SocketWindowParams>(
        QStringLiteral("POSLYNXWIN"),
        [](QWidget *owner, const SocketWindowParams &params) -> QWidget * {
            return new POSLYNXWIN(owner, params);
        });
}
