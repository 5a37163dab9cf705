/*
 * Sends gateway requests over HTTPS, with or without a card swipe, and repeats them when the
 * cashier agrees. GETHTTPRESPONSE hands the request to the window through the global DialogText
 * and takes the reply back the same way, while gatewayDirectPost needs no window. Both paths send
 * through GETDOCUMENTBYGETORPOST. DialogText must hold the request before the window is built,
 * because the constructor already reads it.
 */
#include "register/cards/gatewayhttpwindow.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/xmlparse.h"
#include "controls/dialogbuilder.h"
#include "controls/windows.h"
#include "platform/gatewayhttps.h"
#include "register/cards/gatewayrequest.h"

int GatewayHttpsPort = 443;

namespace
{
// The exchange gives up after this long without an answer.
constexpr int kHttpsTimeoutSeconds = 200;
const QString kCancelled = QStringLiteral("CANCELLED");
const QString kRedirector = QStringLiteral("/cgi/redirector");

// The question's three lines, each pair parted by two carriage returns.
bool askAgain()
{
    return MSG_YN(
        QStringLiteral("NO RESPONSE RECEIVED.\r\rDO YOU WANT TO TRY AGAIN?\r\r( Y or N )"),
        QStringLiteral("TRY AGAIN?"));
}
} // namespace

QString GETDOCUMENTBYGETORPOST(const QString &server, const QString &path, const QString &body,
                               const QString &header, const QString &method)
{
    const platform::HttpsAnswer answer = platform::httpsRequest(
        server, GatewayHttpsPort, path, body, header, method, kHttpsTimeoutSeconds);
    // A request that cannot even be made (no server named) ends silently.
    if (!answer.made)
        return kCancelled;
    if (!answer.sent) {
        MSG(QStringLiteral("PROBLEM WITH HTTPS SEND REQUEST: ") +
                QString::number(answer.errorNumber) +
                QStringLiteral("\r\rPLEASE CALL SYSTEM ADMINISTRATOR."),
            QStringLiteral("SORRY..."));
        return kCancelled;
    }
    return answer.body;
}

bool usableSwipe(const QString &swipe)
{
    const QString s = swipe.trimmed();
    // After trimming, 50 characters are too few and 51 are enough.
    return s.size() > 50 && s.startsWith(QLatin1Char('%'));
}

POSLYNXHTTP::POSLYNXHTTP(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("POSLYNXHTTP"));
    setModal(true);
    setWindowFlag(Qt::FramelessWindowHint);
    QString error;
    if (!controls::buildDialog(QStringLiteral("POSLYNXHTTP"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    OCARDSWIPE = controls::namedControl<QLineEdit>(this, "CARDSWIPE");
    OSENDPB = controls::namedControl<QPushButton>(this, "SENDPB");
    OQUITPB = controls::namedControl<QPushButton>(this, "QUITPB");
    OSENDPB->hide();
    // The reader's Enter presses Send.
    OSENDPB->setDefault(true);
    // Keeps this button from becoming the default when it takes the focus, which would turn Enter
    // into a quit.
    OQUITPB->setAutoDefault(false);
    connect(OCARDSWIPE, &QLineEdit::returnPressed, this, &POSLYNXHTTP::SENDPB);
    POSTINIT();
}

QString POSLYNXHTTP::CARDSWIPE() const
{
    return OCARDSWIPE->text();
}

void POSLYNXHTTP::CARDSWIPE(const QString &text)
{
    OCARDSWIPE->setText(text);
}

void POSLYNXHTTP::POSTINIT()
{
    // Taken before the next line overwrites it. With "CANCELLED" set from the start, a window
    // closed without sending needs no further step to report it.
    SXMLREQUEST = DialogText;
    DialogText = kCancelled;
    CARDSWIPE(QString());
    OCARDSWIPE->setFocus();
}

void POSLYNXHTTP::SENDPB()
{
    {
        BusyPointer busy;
        const QString swipe = CARDSWIPE().trimmed();
        if (usableSwipe(swipe)) {
            // The swipe goes into a copy, so SXMLREQUEST keeps its placeholder.
            QString request = SXMLREQUEST;
            // The swipe is typed text: escaped, it cannot add elements of
            // its own (another amount, another command) to the request.
            request.replace(QString::fromLatin1(kEncryptedCardPlaceholder), xmlEscaped(swipe));
            DialogText = GETDOCUMENTBYGETORPOST(GatewayHost, kRedirector, request, QString(),
                                                QStringLiteral("POST"));
        } else {
            busy.done();
            MSG_STOP(QStringLiteral("NO USEABLE DATA FOUND. MAKE SURE IT IS VALID CARD."),
                     QStringLiteral("CARD ERROR"));
        }
    }
    // Runs after an unusable swipe too. DialogText then still reads "CANCELLED", which is not
    // empty, so GETHTTPRESPONSE returns it without asking to try again.
    QUITPB();
}

void POSLYNXHTTP::QUITPB()
{
    done(QDialog::Accepted);
}

QString GETHTTPRESPONSE(QWidget *owner, const QString &command, const QString &request)
{
    Q_UNUSED(command);
    QString reply;
    for (;;) {
        // Set again on each pass, since the window has replaced it with its outcome.
        DialogText = request;
        // If the window is not registered, DialogText still holds the request, which would be
        // taken for the reply.
        if (!controls::openWindow(QStringLiteral("POSLYNXHTTP"), owner).registered)
            DialogText.clear();
        reply = DialogText;
        DialogText.clear();
        if (!reply.isEmpty() || !askAgain())
            break;
    }
    return reply;
}

QString gatewayDirectPost(const QString &request)
{
    QString reply;
    for (;;) {
        {
            BusyPointer busy;
            reply = GETDOCUMENTBYGETORPOST(GatewayHost, kRedirector, request, QString(),
                                           QStringLiteral("POST"));
        }
        // There is no window to cancel here, so this word means a failed request. Emptied, it
        // leads to the question, and a No returns an empty reply.
        if (reply == kCancelled)
            reply.clear();
        if (!reply.isEmpty() || !askAgain())
            break;
    }
    return reply;
}

void registerGatewayHttpWindow()
{
    controls::registerWindow(QStringLiteral("POSLYNXHTTP"),
                             [](QWidget *owner) -> QWidget * { return new POSLYNXHTTP(owner); });
}
