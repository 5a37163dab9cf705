/*
 * Runs one card charge or refund from the payment window's amounts to a finished, split or
 * reversed payment. TRANSNET builds the request, gets the reply by socket or HTTPS, then loops
 * over it, because a referral replaces the reply with that of the voice authorisation. An approval
 * is written to the sale's globals, the window and the card transaction data, and a shortfall is
 * settled afterwards. DialogText carries the state between these steps and the helpers they call,
 * so the order in which it is set and cleared matters.
 */
#include "register/cards/gatewaysale.h"

#include "common/busypointer.h"
#include "common/carddata.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "common/xmlparse.h"
#include "controls/windows.h"
#include "register/cards/cardsplit.h"
#include "register/cards/datacaplog.h"
#include "register/cards/gatewaybatch.h"
#include "register/cards/gatewayerrorlog.h"
#include "register/cards/gatewayhttpwindow.h"
#include "register/cards/gatewayreceipt.h"
#include "register/cards/gatewayrequest.h"
#include "register/cards/gatewayvoid.h"
#include "register/cards/gatewaywindow.h"
#include "register/cards/xcharge.h"
#include "tables/salevalues.h"

namespace
{
const QString kEol = QStringLiteral("\r\n");

QString parse(const QString &reply, const char *name)
{
    return XML_PARSE(reply, QString::fromLatin1(name));
}

// The approval's values in the card transaction data.
void keepApproval(const QString &reply, const QString &command)
{
    // Each value goes in under its own R_ name through this one helper, so the names below are the
    // keys a reader of the card transaction data must use.
    const auto write = [](const char *name, const QString &value) {
        MERCURYDATA(QStringLiteral("Write"), QString::fromLatin1(name), value);
    };
    write("R_TextResponse", parse(reply, "Result"));
    write("R_CmdStatus", parse(reply, "Command"));
    // A card number is kept only to its last four digits.
    write("R_AcctNo", maskCardNumber(parse(reply, "CardNumber")));
    write("R_CardType", parse(reply, "CardType"));
    write("R_TranCode", parse(reply, "TranCode"));
    // A refund stores the word "REFUND" in place of an authorisation code; the command is compared
    // upper-cased, so its case does not matter.
    write("R_AuthCode", command.toUpper() == QLatin1String("CCREFUND")
                            ? QStringLiteral("REFUND")
                            : parse(reply, "Authorization"));
    write("R_AcqRefData", XML_PARSENU(reply, QStringLiteral("RefData")));
    write("R_RecordNo", XML_PARSENU(reply, QStringLiteral("RecNum")));
    write("R_ProcessData", XML_PARSENU(reply, QStringLiteral("CardInfo")));
    write("R_SaleTotal", parse(reply, "Purchase"));
    write("R_AmtAuthorized", parse(reply, "AuthAmt"));
}
} // namespace

QString gatewayRequestLogEntry(const QString &request, const QString &reply)
{
    // The entry opens with a line break so that it stands apart from what the log already holds.
    return kEol + QStringLiteral("request ") + QString(50, u'-') + kEol +
           requestWithoutPassPhrase(request) + kEol + QStringLiteral("response ") +
           QString(50, u'-') + kEol + maskedReply(reply);
}

void TRANSNET(CardPaymentWindow &window, const QString &command)
{
    // What an earlier charge left is cleared before the first possible return, so that a cancelled
    // charge does not show the transaction number or outcome of the one before.
    MERCURYDATA(QStringLiteral("MakeArray"));
    CardOutcome.clear();
    DialogText.clear();
    window.setTransactionId(QString());

    CardCharge charge;
    if (!readCardCharge(window, charge))
        return;
    const double cardAmount = charge.amount;
    const bool cardIsSecond = charge.cardIsSecond;
    const QString firstAmountText = gatewayAmountText(charge.first);
    const QString cardAmountText = gatewayAmountText(cardAmount);
    // The invoice number is filled in before the request is built, since it becomes the request's
    // Id and is also what the error log and a later reversal use.
    if (window.invoiceNumber().isEmpty())
        window.setInvoiceNumber(SaleTransactionNo);

    bool cancelled = false;
    if (cardAmount != 0) {
        // Set to zero here as well as at the end, because the early returns below skip the final
        // reset.
        window.setUnpaidBalance(0);
        GatewayCardRequest r;
        r.command = command;
        r.https = GatewayUseHttp;
        r.laneName = GatewayLaneName;
        r.storeName = GatewayStoreName;
        r.id = window.invoiceNumber();
        r.clientId = CurrentStaff;
        r.amount = cardAmountText;
        r.passPhrase = GatewayPassPhrase;
        const QString request = cardSaleRequest(r);
        QString reply;
        {
            // The inner braces end the busy pointer's life as soon as the reply is in, before any
            // message is shown.
            BusyPointer busy;
            reply = GatewayUseHttp ? GETHTTPRESPONSE(window.widget(), command, request)
                                   : GETRESPONSE(window.widget(), command, request);
        }
        // No reply is treated as a cancelled charge, without a message. DialogText is left set on
        // this return for the caller to read.
        if (reply.isEmpty()) {
            CardApproved = false;
            DialogText = QStringLiteral("CANCELLED");
            return;
        }
        if (!hasResultTag(reply)) {
            // The exchange goes to cards.TXT in the settings folder
            // (c:\POS_Settings\cards.TXT on a Windows station), added to it
            // rather than written over it: the file is the integrated card
            // path's request log too, which a new file would wipe.
            appendCardRequestLog(gatewayRequestLogEntry(request, reply));
            CardApproved = false;
            DialogText = QStringLiteral("CANCELLED");
            // The reply is shown with any card number in it masked.
            MSG_STOP(QStringLiteral("INVALID CARD RESPONSE (NO RESULT TAG).") + kEol + kEol +
                         maskedReply(reply).left(1000),
                     QStringLiteral("COMMUNICATIONS ERROR"));
            return;
        }
        // This covers the first reply; VOICEAUTH does the same for its own. A reply approved by
        // its RESULT is passed on too when its ERRORCODE is not "0000".
        if (!gatewaySucceeded(reply))
            CARDERRORLOG(reply, window.invoiceNumber());

        bool voice = false;
        bool approved = false;
        // Each pass judges one reply. An approval or an empty reply leaves the loop, a decline
        // leaves the method, and a referral fetches a new reply and goes round again.
        for (;;) {
            // An empty first reply has already returned above, so this is reached when VOICEAUTH
            // came back with nothing.
            if (reply.isEmpty()) {
                MSG_STOP(QStringLiteral("NO CARD TRANSACTION COMPLETED."),
                         QStringLiteral("PROCESSING ERROR"));
                CardApproved = false;
                DialogText.clear();
                break;
            }
            // Printing comes before the judgement, so the receipt blocks of a declined or referred
            // reply are printed as well.
            PRINTXMLRECEIPT(reply);
            if (gatewayApproved(reply)) {
                approved = true;
                CardApproved = true;
                // The sale keeps the card number to its last four digits.
                SaleCardAccount = maskCardNumber(parse(reply, "CARDNUMBER"));
                // The record number is kept because a reversal of a partial approval further down
                // names the charge by it.
                window.setTransactionId(parse(reply, "RECNUM"));
                // A voice authorisation counts for the full card amount, so no shortfall follows
                // it. Otherwise a positive AUTHAMT is what the card pays, which may be less than
                // was asked for.
                if (voice)
                    TotalTendered = cardAmount;
                else if (NUMERIC(parse(reply, "AUTHAMT")) > 0)
                    TotalTendered = NUMERIC(parse(reply, "AUTHAMT"));
                window.setApprovedAmount(gatewayAmountText(TotalTendered));
                window.poleDisplay(
                    cardPoleText(QStringLiteral("APPROVED ") + gatewayAmountText(TotalTendered)));
                SaleTender = gatewayCardName(parse(reply, "CARDTYPE"));
                // Called after SaleTender is set but independent of it: the values are read from
                // the reply again, and the command decides how the authorisation code is stored.
                keepApproval(reply, command);
                DialogText = QStringLiteral("APPROVED");
                // The approved card's name replaces the method on the side of the split that the
                // card pays.
                if (cardIsSecond)
                    window.setSecondMethod(SaleTender);
                else
                    window.setFirstMethod(SaleTender);
                if (ExtraCopy) {
                    SaleCopies = DefaultCopies + 1;
                    window.setCopies(QString::number(SaleCopies));
                }
                break;
            }
            // The referred charge's own RECNUM goes to the voice authorisation. Should that reply
            // be a referral again, the next pass asks once more with the new number.
            if (parse(reply, "RESULTTEXT").contains(QLatin1String("REFERRAL"))) {
                reply = VOICEAUTH(window, parse(reply, "RECNUM"), cardAmountText);
                voice = true;
                continue;
            }
            // Neither approved nor referred means declined. This returns at once, so the payment
            // is not completed and DialogText keeps "DECLINED".
            MSG_STOP(parse(reply, "RESULTTEXT"), QStringLiteral("TRANSACTION NOT COMPLETED"));
            DialogText = QStringLiteral("DECLINED");
            CardApproved = false;
            return;
        }

        // Only an approved charge can fall short of the card amount: after an
        // abandoned voice authorisation nothing was charged, so nothing is
        // split or reversed.
        window.setUnpaidBalance(0);
        // The difference is rounded to cents before the test, so that floating-point residue is
        // not taken for an unpaid amount. With 50.00 asked and 30.00 authorised, 20.00 stays
        // unpaid; with 50.00 authorised the balance stays at zero.
        if (approved && ROUND(cardAmount - TotalTendered, 2) > 0)
            window.setUnpaidBalance(ROUND(cardAmount - TotalTendered, 2));
        const double unpaid = window.unpaidBalance();
        if (unpaid > 0) {
            const CardShortfall shortfall = cardShortfall(window, unpaid, gatewayAmountText);
            // SaleTender was set from gatewayCardName, which gives "Gift Card", hence the
            // upper-casing before the test.
            if (SaleTender.toUpper().contains(QLatin1String("GIFT CARD"))) {
                settleGiftCardShortfall(window, shortfall, gatewayAmountText);
            } else {
                // The step is repeated until it reports the rest paid or the payment cancelled, or
                // until DialogText says that a charge was declined. The last argument tells the
                // helper whether this is the first pass.
                for (int pass = 0;; ++pass) {
                    if (DialogText.toUpper().contains(QLatin1String("DECLINED")))
                        break;
                    const ShortfallStep step = settlePartialApproval(
                        window, shortfall, gatewayAmountText, firstAmountText, pass == 0);
                    if (step == ShortfallStep::Paid)
                        break;
                    if (step == ShortfallStep::Cancelled) {
                        // The part already approved is reversed, named by the record number kept
                        // at the approval.
                        VOIDTRANSNET(window, window.transactionId());
                        cancelled = true;
                        break;
                    }
                }
            }
        }
    }

    // Also reached with a card amount of zero; DialogText is then still empty, so the payment is
    // not completed here.
    window.focusFirstAmount();
    // A cancelled partial charge never completes the payment.
    if (!cancelled && DialogText.toUpper().contains(QLatin1String("APPROVED")) && AutoPrintSlip)
        window.complete();
    // Cleared after the test above, which still needs the word "APPROVED".
    DialogText.clear();
    window.setUnpaidBalance(0);
}

void registerGatewayWindows()
{
    registerGatewaySocketWindow();
    registerGatewayHttpWindow();
    registerVoiceAuthWindow();
    registerGatewayBatchCommands();
    // Opening this name runs the whole charge inside the factory function and then returns no
    // window. Without an owner there is no payment window to charge, so nothing happens.
    controls::registerWindowWith<QString>(QStringLiteral("TRANSNET"),
                                          [](QWidget *owner, const QString &command) -> QWidget * {
                                              if (owner) {
                                                  auto window = paymentWindowOf(owner);
                                                  TRANSNET(*window, command);
                                              }
                                              return nullptr;
                                          });
}
