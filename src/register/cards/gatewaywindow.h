#pragma once
// The card gateway's socket window POSLYNXWIN: one request to the POSLynx
// gateway over a TCP connection and its reply. The window tells the cashier
// "INSERT CARD IN READER" ("INITIALIZING PINPAD..." for the pin-pad
// requests) while the gateway's pin pad reads the card, and offers CANCEL.
// DialogText holds the request when the window opens and the reply when it
// ends (empty when nothing came).
//
// The exchange: the window connects, writes the request as soon as the
// connection takes data, and gathers every read (pieces of up to 10,000
// bytes) into the reply until the gateway closes the connection; the reply
// is all the text that came until then. A read that finds nothing never
// empties what came before. A reply that grows to 1,000,000 characters is
// no gateway reply: the window then closes the connection and ends with
// what came. With no exchange for the time-out the cashier is asked whether
// to go on waiting; No ends the window.
//
// GETRESPONSE opens the window for a request and asks "TRY AGAIN?" when no
// reply came.
#include <QDialog>
#include <QString>

namespace platform
{
class GatewaySocket;
}
class QLabel;
class QTreeWidget;
class QPlainTextEdit;
class QPushButton;

// What the caller hands the window.
struct SocketWindowParams {
    bool active = true;      // not read by the window
    bool dottedHost = false; // the host is a dotted address, used without resolving
    QString host;            // the gateway's address or name
    int port = 0;            // TCP port
    bool notices[5] = {true, true, true, true, true}; // accept, connect, close, read, write
    int timeoutSeconds = 60; // seconds without any exchange before the question
};

// The window's parameters for the gateway of the settings: GatewayHost
// (dotted when it holds exactly three "."), the number of the trimmed
// GatewayPort, every notice on, the time-out given.
SocketWindowParams gatewaySocketParams(int timeoutSeconds);
// True when the host text holds exactly three ".".
bool isDottedHost(const QString &host);

class POSLYNXWIN : public QDialog
{
    Q_OBJECT
  public:
    POSLYNXWIN(QWidget *owner, const SocketWindowParams &params);
    ~POSLYNXWIN() override;

    QLabel *OFIXEDTEXT1 = nullptr;
    QPushButton *OQUITPB = nullptr;
    QPushButton *OCONNECTPB = nullptr;
    QPushButton *OSENDPB = nullptr;
    QPushButton *OCLOSEPB = nullptr;
    QPushButton *OSHUTDOWNPB = nullptr;
    QPushButton *OBINDPB = nullptr;
    QTreeWidget *OSOCKETEVENTLIST = nullptr;
    QPlainTextEdit *OSENDDATA = nullptr;
    QPlainTextEdit *ORECEIVEDATA = nullptr;

    QString SENDDATA() const;
    void SENDDATA(const QString &text);
    QString RECEIVEDATA() const;
    void RECEIVEDATA(const QString &text);

    platform::GatewaySocket *FABSOCKCTRL() const { return socket_; }
    QString SREQUEST;
    // Never set: the window has no datagram use and is never the server.
    bool LDGRAM = false;
    bool LFROMSERVER = false;

  public slots:
    void POSTINIT();
    void CONNECTPB();
    void SENDPB();
    void QUITPB();
    void CLOSEPB();
    void SHUTDOWNPB();
    void BINDPB();
    // One notice of the socket.
    void ONFABSOCKETCTRL(int event, int param1, int param2, int param3);

  private:
    void gather();
    void enableSending(bool on);

    SocketWindowParams params_;
    platform::GatewaySocket *socket_ = nullptr;
    QString reply_;
    QString sendData_;
    bool ended_ = false;
    bool asking_ = false;
};

// Sends the request through the socket window opened with `params` until a
// reply comes or the cashier answers No to `retryQuestion` ("TRY AGAIN?");
// the reply, empty when the cashier gave up.
QString sendThroughSocketWindow(QWidget *owner, const SocketWindowParams &params,
                                const QString &request, const QString &retryQuestion);

// Sends the request through the socket window (time-out 60 seconds) and
// returns the reply; an empty reply asks "NO RESPONSE RECEIVED. DO YOU WANT
// TO TRY AGAIN?" and sends again on Yes. Empty when the cashier gave up.
// The command word is not used.
QString GETRESPONSE(QWidget *owner, const QString &command, const QString &request);

// Registers "POSLYNXWIN" (opened with SocketWindowParams).
void registerGatewaySocketWindow();
