/*
 * Reverses an approved charge and completes a referred one with a code typed by the cashier.
 * VOIDTRANSNET repeats the reversal until it is approved or the cashier gives up, then puts the
 * window back to the default tender. VOICEAUTH opens VOICEAUTHWIN by its registered name and gets
 * the typed code back through DialogText, which both sides share. It returns the gateway's reply
 * unjudged, so the caller decides whether it approves.
 */
#include "register/cards/gatewayvoid.h"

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
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/cards/cardsplit.h"
#include "register/cards/gatewayerrorlog.h"
#include "register/cards/gatewayhttpwindow.h"
#include "register/cards/gatewayreceipt.h"
#include "register/cards/gatewayrequest.h"
#include "register/cards/gatewaywindow.h"
#include "register/cards/xcharge.h"
#include "tables/salevalues.h"

VOICEAUTHWIN::VOICEAUTHWIN(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("VOICEAUTHWIN"));
    setModal(true);
    QString error;
    // A failed build is reported and the constructor goes on.
    if (!controls::buildDialog(QStringLiteral("VOICEAUTHWIN"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("VOICE AUTHORIZATION"));
    OSLEAUTHCODE = controls::namedControl<QLineEdit>(this, "SLEAUTHCODE");
    if (auto *prompt = findChild<QLabel *>(QStringLiteral("FIXEDTEXT1")))
        prompt->setWordWrap(true);
    POSTINIT();
}

void VOICEAUTHWIN::POSTINIT()
{
    OSLEAUTHCODE->setFocus();
}

void VOICEAUTHWIN::OKBUTTON()
{
    // The code is handed over in DialogText, which VOICEAUTH reads after the window has closed.
    DialogText = OSLEAUTHCODE->text().trimmed();
    accept();
}

void VOICEAUTHWIN::CANCELBUTTON()
{
    // DialogText is left as it is. VOICEAUTH cleared it before opening the window, so a cancel
    // reads as an empty code.
    reject();
}

void VOIDTRANSNET(CardPaymentWindow &window, const QString &recNum)
{
    // Each pass sends the reversal anew for the same record number; approval or a No to the
    // question ends the loop.
    for (;;) {
        DialogText.clear();
        SaleTender = window.firstMethod();
        SplitTender = window.secondMethod();
        window.poleDisplay(
            cardPoleText(QStringLiteral("VOIDING CHARGE...\r\n") + QString(15, u'-')));
        const QString request =
            cardVoidRequest(window.invoiceNumber(), CurrentStaff, recNum, GatewayPassPhrase);
        QString reply;
        {
            BusyPointer busy;
            // The reversal works from the record number and needs no swipe, so on HTTPS it is
            // posted directly and not through GETHTTPRESPONSE.
            reply = GatewayUseHttp
                        ? gatewayDirectPost(request)
                        : GETRESPONSE(window.widget(), QStringLiteral("CCVOID"), request);
        }
        if (!reply.isEmpty())
            PRINTXMLRECEIPT(reply);
        // An empty reply is ruled out first, so a lost connection leads to the question below and
        // leaves the sale's card values as they were.
        const bool approved = !reply.isEmpty() && gatewayApproved(reply);
        if (approved) {
            CardOutcome = QStringLiteral("APPROVED");
            // The reversed card no longer pays for the sale: CardApproved
            // would otherwise tell the void of the sale on screen that its
            // card stays charged, and the receipt would name a card that
            // does not pay.
            CardApproved = false;
            SaleCardAccount.clear();
            // From here on the window holds the record number of the reversal, no longer that of
            // the charge.
            window.setTransactionId(XML_PARSE(reply, QStringLiteral("RECNUM")));
            CardTransactionData.clear();
        }
        if (!gatewaySucceeded(reply))
            CARDERRORLOG(reply, window.invoiceNumber());
        // Done before the question, so the focus is back on the first amount whichever answer
        // follows.
        window.focusFirstAmount();
        if (approved)
            break;
        if (!MSG_YN(QStringLiteral("THE CHARGE REVERSAL WAS NOT SUCCESSFUL. DO YOU WANT TO TRY "
                                   "AGAIN?\r\r(Y OR N)"),
                    QStringLiteral("VOID TRANSACTION FAILED")))
            break;
    }
    // Reached after an approved reversal and after giving up alike: the first method and the
    // sale's tender return to the default, and the pole display shows the total with that tender.
    window.setFirstMethod(DefaultTender);
    SaleTender = DefaultTender;
    window.poleDisplay(cardPoleText(QStringLiteral("TOTAL  ") + xchargeAmountText(SaleTotal) +
                                    QStringLiteral("\r\n") + SaleTender.toUpper()));
    // Leaves no earlier "APPROVED" behind, which TRANSNET would otherwise find when it decides
    // whether to complete the payment.
    DialogText.clear();
}

QString VOICEAUTH(CardPaymentWindow &window, const QString &recNum, const QString &amount)
{
    // Must be empty before the window opens, or a cancel would leave an old text to be taken for a
    // code.
    DialogText.clear();
    SaleTender = window.firstMethod();
    SplitTender = window.secondMethod();
    // The next line reads the typed code, so this relies on the call returning after the window
    // has been closed.
    controls::openWindow(QStringLiteral("VOICEAUTHWIN"), window.widget());
    const QString number = DialogText.trimmed();
    DialogText.clear();
    // Four characters or fewer count as a cancel: "1234" sends nothing, "12345" is sent. The empty
    // result tells TRANSNET that no transaction was completed.
    if (number.size() <= 4) {
        CardOutcome = QStringLiteral("VOICE AUTHORIZATION CANCELLED");
        return {};
    }
    const QString request = voiceAuthRequest(recNum, number, window.invoiceNumber(), CurrentStaff,
                                             amount, GatewayPassPhrase);
    const QString reply = GatewayUseHttp
                              ? GETHTTPRESPONSE(window.widget(), QStringLiteral("CCVOICE"), request)
                              : GETRESPONSE(window.widget(), QStringLiteral("CCVOICE"), request);
    if (!gatewaySucceeded(reply))
        CARDERRORLOG(reply, window.invoiceNumber());
    return reply;
}

void registerVoiceAuthWindow()
{
    // The name must match the one VOICEAUTH opens; registerGatewayWindows makes this registration
    // along with the other gateway windows.
    controls::registerWindow(QStringLiteral("VOICEAUTHWIN"), [](QWidget *owner) -> QWidget * {
        auto *window = new VOICEAUTHWIN(owner);
        WINCENTER(window);
        return window;
    });
}
