/*
 * Runs one request and its reply over a TCP connection inside a modal dialog, driven by the
 * notices of its socket. The constructor builds the controls, ties the notices to ONFABSOCKETCTRL
 * and calls POSTINIT, which takes the request out of DialogText and starts the connect. A Write
 * notice then leads to SENDPB, Read and Close notices to gather, and QUITPB ends the dialog with
 * reply_ in DialogText. sendThroughSocketWindow wraps this in a retry loop. DialogText carries
 * both directions, so it must hold the request before the window is made and be read right after
 * the window ends.
 */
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
// A reply that grows to this is no gateway reply (a peer that never stops
// sending): the window stops gathering and ends with what came.
constexpr qsizetype kReplyLimit = 1000000;

// Names a notice for the event list; an event without a name here is listed by its number, so its
// row is still made.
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

// The port is not checked for range here; POSTINIT bounds it before the socket gets it. Fields
// left unset keep the defaults of the struct.
SocketWindowParams gatewaySocketParams(int timeoutSeconds)
{
    SocketWindowParams p;
    p.dottedHost = isDottedHost(GatewayHost);
    p.host = GatewayHost;
    p.port = int(VAL(GatewayPort.trimmed()));
    p.timeoutSeconds = timeoutSeconds;
    return p;
}

// socket_ is made as a child of the window, so Qt deletes it with the dialog and the destructor
// has nothing to free.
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
    OSOCKETEVENTLIST->setColumnCount(5);
    OSOCKETEVENTLIST->setHeaderHidden(true);
    OSENDDATA = controls::namedControl<QPlainTextEdit>(this, "SENDDATA");
    ORECEIVEDATA = controls::namedControl<QPlainTextEdit>(this, "RECEIVEDATA");
    // These are hidden, not removed: the event list still takes its rows, the two text fields
    // still take the request and the reply, and the slots still switch the buttons on and off.
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{OCONNECTPB, OSENDPB, OCLOSEPB, OSHUTDOWNPB, OBINDPB,
                                          OSOCKETEVENTLIST, OSENDDATA, ORECEIVEDATA})
        hidden->hide();
    if (QWidget *control = findChild<QWidget *>(QStringLiteral("FABSOCKCTRL")))
        control->hide();
    // Qt makes the push buttons of a dialog auto-default, so that Enter can press one of them;
    // with this off, a stray Enter does not cancel the exchange that way.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // The slot is tied before POSTINIT because POSTINIT already starts the connect, and a signal
    // sent while nothing is connected to it is lost.
    connect(socket_, &GatewaySocket::notice, this, &POSLYNXWIN::ONFABSOCKETCTRL);
    POSTINIT();
}

POSLYNXWIN::~POSLYNXWIN() = default;

// Gives the kept text and not the field's: QPlainTextEdit hands line ends back as LF, which would
// alter a request that holds CR.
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

// This is the copy on display, with line ends as the field keeps them; the caller's reply is taken
// from reply_ instead.
QString POSLYNXWIN::RECEIVEDATA() const
{
    return ORECEIVEDATA->toPlainText();
}

void POSLYNXWIN::RECEIVEDATA(const QString &text)
{
    ORECEIVEDATA->setPlainText(text);
}

// DialogText is emptied as soon as the request is taken out, so that the request cannot be
// mistaken for a reply.
void POSLYNXWIN::POSTINIT()
{
    SREQUEST = DialogText;
    DialogText.clear();
    if (SREQUEST.contains(QLatin1String("INITPINPAD")) ||
        SREQUEST.contains(QLatin1String("RESETPINPAD")))
        OFIXEDTEXT1->setText(QStringLiteral("INITIALIZING PINPAD..."));
    OCONNECTPB->setEnabled(true);
    OQUITPB->setEnabled(true);
    enableSending(false);
    RECEIVEDATA(QString());

    // The bound comes before the narrowing to 16 bits: a setting of 70000 becomes 65535, where the
    // bare conversion would wrap it to 4464.
    socket_->setHost(params_.host, params_.dottedHost, quint16(qBound(0, params_.port, 65535)));
    setWindowTitle(QStringLiteral("Host : ") + socket_->hostName() + QStringLiteral(" (") +
                   socket_->dottedAddress() + QStringLiteral(") Port :") +
                   QString::number(socket_->port()));
    socket_->setTimeoutSeconds(params_.timeoutSeconds);
    CONNECTPB();
    SENDDATA(SREQUEST);
}

void POSLYNXWIN::enableSending(bool on)
{
    OSENDDATA->setEnabled(on);
    OSENDPB->setEnabled(on);
    OSHUTDOWNPB->setEnabled(on);
    OCLOSEPB->setEnabled(on);
}

// Opens the socket and starts the connect. True from DOCONNECT and the "would block" error are
// handled alike: the button goes off and the Connect notice brings the result. Any other error is
// shown and leaves the window open.
void POSLYNXWIN::CONNECTPB()
{
    if (!socket_->DOOPEN()) {
        MSG_STOP(socket_->LASTERRORSTRING(), QStringLiteral("FAILED TO OPEN COMMS"));
        socket_->DOCLOSE();
        return;
    }
    if (socket_->DOCONNECT()) {
        OCONNECTPB->setEnabled(false);
        return;
    }
    if (socket_->LASTERRORCODE() == GatewaySocket::kWouldBlock) {
        OCONNECTPB->setEnabled(false);
        return;
    }
    MSG_STOP(socket_->LASTERRORSTRING(), QStringLiteral("CONNECTION FAILED..."));
}

// Takes what is waiting, piece by piece, and adds it to reply_. The limit is tested before each
// read, so the last piece may carry the reply past it. DialogText is brought up to date here too,
// not just at the end.
void POSLYNXWIN::gather()
{
    while (socket_->waiting() > 0 && reply_.size() < kReplyLimit)
        reply_ += socket_->DOREAD(kReadPiece);
    DialogText = reply_;
}

void POSLYNXWIN::SENDPB()
{
    const QString text = SENDDATA();
    // At most four connects are tried: after the first three the loop waits two seconds each,
    // about six in all, and the fourth returns without writing. A socket that is already connected
    // skips the loop and writes at once.
    for (int attempt = 1; !socket_->CONNECTED(); ++attempt) {
        CONNECTPB();
        if (attempt == 4)
            return;
        // Two seconds for the connect to come through; the cashier's input
        // waits meanwhile.
        QEventLoop wait;
        QTimer::singleShot(2 * GatewaySocket::SecondLength, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
        // Notices go on arriving inside the wait, and one of them may have ended the window; a
        // write after that would go to a closed socket.
        if (ended_)
            return;
    }
    socket_->DOWRITE(text);
    gather();
}

// The single way out for CANCEL, the gateway's close, the size limit and a No to the time-out
// question. ended_ is set before DOCLOSE, so a notice raised by the closing is ignored and done()
// runs once. Whatever came until then is handed over, even on CANCEL.
void POSLYNXWIN::QUITPB()
{
    if (ended_)
        return;
    ended_ = true;
    socket_->DOCLOSE();
    DialogText = reply_;
    done(QDialog::Accepted);
}

// Drops the connection but keeps the window open for another connect, unlike QUITPB. The shutdown
// has to precede DOCLOSE, as it does nothing once the socket is no longer connected.
void POSLYNXWIN::CLOSEPB()
{
    if (!socket_->CONNECTED())
        return;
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

// The window is never a server; binding only opens the socket, so only the
// opening can fail here.
void POSLYNXWIN::BINDPB()
{
    if (!socket_->DOOPEN()) {
        MSG_STOP(socket_->LASTERRORSTRING(), QStringLiteral("Method DoOpen"));
        socket_->DOCLOSE();
    }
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
            setWindowTitle(QStringLiteral("Host : ") + socket_->hostName() + QStringLiteral(" (") +
                           socket_->dottedAddress() + QStringLiteral(") Port :") +
                           QString::number(socket_->port()));
        } else {
            // A failed connect does not end the window: the socket is closed and CONNECTPB enabled
            // again, and reply_ stays as it is.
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
        gather();
        RECEIVEDATA(reply_);
        // The reply is complete when the gateway closes the connection.
        if (reply_.size() >= kReplyLimit)
            QUITPB();
        return;
    case GatewaySocket::Close:
        // Bytes may still be waiting when the gateway closes; they are gathered before DOCLOSE, or
        // the tail of the reply would be lost.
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
        // While the question is open the reply may still complete and QUITPB run. A No given after
        // that is harmless: SHUTDOWNPB finds no connection and QUITPB returns on ended_.
        asking_ = true;
        // The seconds and the question's lines, parted by CR LF as given.
        if (!MSG_YN(QStringLiteral("It's been ") + QString::number(param1) +
                        QStringLiteral(" seconds \r\nwithout any exchange.\r\nContinue ?"),
                    QStringLiteral("TimeOut"))) {
            // The connection is shut down and the window ends with what came.
            SHUTDOWNPB();
            QUITPB();
        }
        asking_ = false;
        return;
    default:
        return;
    }
}

// Returns as soon as any text came, without judging it. A cashier who pressed CANCEL before
// anything arrived gets the retry question as well, because an empty reply is all that is looked
// at.
QString sendThroughSocketWindow(QWidget *owner, const SocketWindowParams &params,
                                const QString &request, const QString &retryQuestion)
{
    QString reply;
    // From a Yes to the question until the reply, the owner shows the
    // hourglass.
    std::optional<HourglassPointer> hourglass;
    for (;;) {
        // Set anew in each round, since POSTINIT empties it when it takes the request.
        DialogText = request;
        controls::openWindow(QStringLiteral("POSLYNXWIN"), owner, params);
        reply = DialogText;
        DialogText.clear();
        if (!reply.isEmpty() || !MSG_YN(retryQuestion, QStringLiteral("TRY AGAIN?")))
            return reply;
        // Made once, at the first Yes; later rounds keep the same one, and it goes when the
        // function returns.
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

// The typed registration hands the SocketWindowParams given to openWindow straight to the
// constructor.
void registerGatewaySocketWindow()
{
    controls::registerWindowWith<SocketWindowParams>(
        QStringLiteral("POSLYNXWIN"),
        [](QWidget *owner, const SocketWindowParams &params) -> QWidget * {
            return new POSLYNXWIN(owner, params);
        });
}
