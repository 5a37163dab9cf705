#pragma once
// The card gateway's HTTPS window POSLYNXHTTP: on the HTTPS path the card is
// swiped on the register's own encrypting reader, which types the card data
// into the window's invisible swipe field and presses Enter; the window puts
// the swipe into the request in place of the placeholder "EncryptedCard"
// and posts the request to the gateway's HTTPS service (GatewayHost, path
// "/cgi/redirector"). DialogText holds the request when the window opens
// and, when it ends, the response body, or "CANCELLED" when the cashier
// cancelled, the swipe was not usable or the exchange failed.
//
// The server's certificate is verified; a gateway whose certificate cannot
// be verified is sent nothing, and the cashier is told the send failed.
//
// GETHTTPRESPONSE opens the window for a request and asks "TRY AGAIN?" when
// the body came back empty.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The request of the HTTP session, always over a secure connection: `body`
// sent with `method` to the server's path on port 443, with the header given
// or the method's default. The response body, or "CANCELLED" when the
// request could not be made (no server, silently) or sent; a failed send
// says "PROBLEM WITH HTTPS SEND REQUEST: " + the error number (title
// "SORRY...").
QString GETDOCUMENTBYGETORPOST(const QString &server, const QString &path = QString(),
                               const QString &body = QString(), const QString &header = QString(),
                               const QString &method = QStringLiteral("GET"));

// The port secure requests go to: 443; tests point it at a loopback peer.
extern int GatewayHttpsPort;

class POSLYNXHTTP : public QDialog
{
    Q_OBJECT
  public:
    explicit POSLYNXHTTP(QWidget *owner);

    QLineEdit *OCARDSWIPE = nullptr;
    QPushButton *OSENDPB = nullptr;
    QPushButton *OQUITPB = nullptr;
    QString CARDSWIPE() const;
    void CARDSWIPE(const QString &text);

    QString SXMLREQUEST;

  public slots:
    void POSTINIT();
    void SENDPB();
    void QUITPB();
};

// True when a swipe, trimmed, is longer than 50 characters and begins with
// "%".
bool usableSwipe(const QString &swipe);

// Sends the request through the HTTPS window and returns the reply; an
// empty reply asks "NO RESPONSE RECEIVED. DO YOU WANT TO TRY AGAIN?" and
// opens the window again on Yes. "CANCELLED" when the window was cancelled.
// The command word is not used.
QString GETHTTPRESPONSE(QWidget *owner, const QString &command, const QString &request);

// Posts a request that carries no card data straight to the gateway's
// HTTPS service (no swipe), with the same question on an empty reply: the
// path the reversal and the batch reports take when the gateway is reached
// by HTTPS, where no socket port is configured.
QString gatewayDirectPost(const QString &request);

// Registers "POSLYNXHTTP".
void registerGatewayHttpWindow();
