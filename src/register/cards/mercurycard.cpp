/*
 * Runs a card or gift card transaction, or the upkeep of the pin pad, through an automation
 * control, wholly inside the constructor of a dialog. POSTINIT picks the control and RUNCARD the
 * kind of run. In transaction each round builds a request from the stored fields, sends it, lets
 * MERCRESPONSE turn the reply into CardOutcome and a few flags, and decides from these whether to
 * send again, ask for more or stop. storeReply keeps an accepted reply in the "R_" fields. Callers
 * learn the result from globals such as CardApproved and CardOutcome, since the window is gone
 * when the run is over.
 */
#include "register/cards/mercurycard.h"

#include <QLabel>
#include <QPushButton>

#include "common/carddata.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "common/xmlparse.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/cards/datacaplog.h"
#include "register/cards/datacapreceipt.h"
#include "register/cards/tstream.h"
#include "xbase/service.h"

namespace
{

const QString kCr = QStringLiteral("\r");

// The fields of the transaction are kept behind MERCURYDATA and not in the class. That is how a
// round changes the next one: a "TranCode" stored by write is read again when the loop builds its
// next request.
QString read(const char *name)
{
    return MERCURYDATA(QStringLiteral("Read"), QString::fromLatin1(name));
}

void write(const char *name, const QString &value)
{
    MERCURYDATA(QStringLiteral("Write"), QString::fromLatin1(name), value);
}

// Gives the element in capitals, so it has to be compared with capitals: the reply's type is
// tested for "PREPAID", while the stored field of the same name is tested for "PrePaid".
QString caps(const QString &reply, const char *tag)
{
    return XML_PARSE(reply, QString::fromLatin1(tag));
}

// A value kept in the case the processor sent it. For a missing or empty
// element the reader gives its "Sorry" text with the whole reply, whose card
// numbers the reader masks.
QString sent(const QString &reply, const char *tag)
{
    return XML_PARSENU(reply, QString::fromLatin1(tag));
}

} // namespace

// Decides whether money moved, from either of two elements, so a status of "SUCCESS" is enough
// whatever the text says. `tranType` is the stored type and its case counts: "VOIDED" with
// "PrePaid" is approved, while with another type the status has to say so.
bool datacapReplyApproved(const QString &reply, const QString &tranType)
{
    const QString response = caps(reply, "TextResponse");
    const QString status = caps(reply, "CmdStatus");
    // "AP" counts only at the start of the response: inside a word
    // ("CAPTURE") it is no approval.
    if (response.startsWith(QLatin1String("AP")) || response.contains(QLatin1String("PARTIAL")) ||
        response.contains(QLatin1String("SUCCESS")) || status.contains(QLatin1String("APPROVED")) ||
        status.contains(QLatin1String("SUCCESS")))
        return true;
    // A prepaid void answered "VOIDED" is done: taken as approved here as in
    // the reply's handling, so that the run neither sends the void again nor
    // leaves its answer unstored.
    return response == QLatin1String("VOIDED") && tranType == QLatin1String("PrePaid");
}

// The stricter test, for pad commands and the gift server check. SUCCESS alone is not enough: a
// "0" anywhere in the text makes it false. For the server check that text is the number of servers
// responding, so "0" means that none did.
bool datacapReplySucceeded(const QString &reply)
{
    return caps(reply, "CmdStatus").contains(QLatin1String("SUCCESS")) &&
           !caps(reply, "TextResponse").contains(u'0');
}

// POSTINIT is called last and carries the whole run, so the constructor returns when the
// transaction is over. The members must therefore be ready before that call.
MERCURYCARD::MERCURYCARD(QWidget *owner, MercuryCardRun run) : QDialog(owner), run_(run)
{
    setObjectName(QStringLiteral("MERCURYCARD"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("MERCURYCARD"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    OCCCANCELBUTTON = findChild<QPushButton *>(QStringLiteral("CANCELBUTTON"));
    ODCFIXEDTEXT1 = findChild<QLabel *>(QStringLiteral("FIXEDTEXT1"));
    POSTINIT();
}

MERCURYCARD::~MERCURYCARD() = default;

// Capitals are taken first, so the stored "PrePaid" matches. POSTINIT and send both rely on this
// answer and must get the same one: the run changes "TranCode" but leaves "TranType" alone.
bool MERCURYCARD::giftRun() const
{
    return read("TranType").toUpper().contains(QLatin1String("PREPAID"));
}

// The dialog code is Rejected for approved runs too; it says nothing about the outcome.
void MERCURYCARD::close_()
{
    done(QDialog::Rejected);
}

void MERCURYCARD::CANCELBUTTON()
{
    CardOutcome = QStringLiteral("CANCELLED");
    close_();
}

// Clears the state of the run and picks the control: a gift transaction goes first, whatever
// MercuryCanada says, then that setting decides between the other two. Pad upkeep never takes the
// gift control, even when the stored type is a gift one. Without a control the run ends as
// cancelled and RUNCARD is not reached.
void MERCURYCARD::POSTINIT()
{
    DialogText = QStringLiteral("EMPTY");
    SXML.clear();
    NCARDRETRIES = 0;
    LMANUALENTRY = false;
    // A card control is made with its automation interface in one step, so
    // a control that is there always answers: the one failure is its absence.
    // So an embedded control without one, which would say
    // "Error creating DSIPDCX payment control. " or
    // "Error creating DSIEMV OCX payment control. ", cannot arise.
    if (run_ == MercuryCardRun::Transaction && giftRun()) {
        OMPS = platform::createCardControl(QString::fromLatin1(kGiftControlId));
        if (!OMPS) {
            MSG(QStringLiteral("Could not load Mercury Payment server. Is DSIPDCX installed?"),
                QStringLiteral("MESSAGE"));
            CANCELBUTTON();
            return;
        }
    } else if (MercuryCanada) {
        OMPS = platform::createCardControl(QString::fromLatin1(kEmvClientId));
        if (!OMPS) {
            CANCELBUTTON();
            return;
        }
    } else {
        OMPS = platform::createCardControl(QString::fromLatin1(kEmvControlId));
        if (!OMPS) {
            MSG(QStringLiteral("Could not load NETePay payment server. Is DSIEMV installed?"),
                QStringLiteral("MESSAGE"));
            CANCELBUTTON();
            return;
        }
    }
    RUNCARD();
}

// The gift control takes further arguments with the request, the last being the current date and
// time as text. The condition must match the one in POSTINIT, because OMPS is the control chosen
// there.
QString MERCURYCARD::send(const QString &request)
{
    if (run_ == MercuryCardRun::Transaction && giftRun()) {
        const QDateTime now = service<Clock>().now();
        return OMPS->processTransaction(request,
                                        {QStringLiteral("0"), QString(),
                                         dateToText(now.date()) + QLatin1Char(' ') +
                                             now.time().toString(QStringLiteral("hh:mm:ss"))});
    }
    return OMPS->processTransaction(request);
}

// Resets the results before either kind of run. Pad upkeep with neither flag set sends nothing, so
// whoever wants a reset has to set PinPadDownloadDue before opening the window.
void MERCURYCARD::RUNCARD()
{
    CardApproved = false;
    LVOIDFAILED = false;
    GiftCashOut = false;
    if (run_ == MercuryCardRun::PadMaintenance) {
        if (PinPadDownloadDue || PinPadReloadRequested)
            padMaintenance();
        return;
    }
    transaction();
}

// True means send again. The callers then clear CardOutcome, so that nothing of the failed try is
// left in it.
bool MERCURYCARD::askTerminalRetry(const QString &reply)
{
    return MSG_YN(QStringLiteral("Program Status: ") + caps(reply, "CmdStatus") + kCr +
                      QStringLiteral("Error Message:  ") + caps(reply, "TextResponse") + kCr +
                      QStringLiteral("Error Code:  ") + caps(reply, "DSIReturnCode") + kCr + kCr +
                      QStringLiteral("CARD TERMINAL ERROR. DO YOU WANT TO CHECK YOUR CONNECTION "
                                     "AND TRY AGAIN?"),
                  QStringLiteral("CONNECTION ERROR"));
}

// Sends the parameter download, if one was asked for, and then the pad reset. Both flags are
// cleared before the sending, and the reset is not tried when the cashier gives up on the
// download.
void MERCURYCARD::padMaintenance()
{
    PinPadDownloadDue = false;
    if (PinPadReloadRequested) {
        PinPadReloadRequested = false;
        SXML = MERCXML(QStringLiteral("EMVParamDownload"));
        // The download has no silent tries: each failure is logged and put to the cashier. From
        // the second try on, the request goes out without its tabs.
        for (;;) {
            SXMLRESPONSE = send(SXML);
            CARDLOG(SXML, SXMLRESPONSE);
            if (datacapReplySucceeded(SXMLRESPONSE))
                break;
            SXML.remove(u'\t');
            if (askTerminalRetry(SXMLRESPONSE)) {
                CardOutcome.clear();
                continue;
            }
            // The reset is left for the next sale.
            CardApproved = false;
            PinPadDownloadDue = true;
            return;
        }
    }
    SXML = MERCXML(QStringLiteral("EMVPadReset"));
    int attempts = 0;
    for (;;) {
        SXMLRESPONSE = send(SXML);
        if (datacapReplySucceeded(SXMLRESPONSE)) {
            PinPadDownloadDue = false;
            return;
        }
        // The first two failures are retried after a short wait without a question; the third
        // asks. The count is not set back on Yes, so from then on each further failure asks at
        // once.
        if (++attempts < 3) {
            TIMEWAITER(1);
            continue;
        }
        SXML.remove(u'\t');
        if (askTerminalRetry(SXMLRESPONSE)) {
            CardOutcome.clear();
            continue;
        }
        CARDLOG(SXML, SXMLRESPONSE);
        CardApproved = false;
        return;
    }
}

// One pass of the loop is one request. `continue` sends another, usually after a stored field was
// changed; `break` leads to the close at the end. The count of failures runs over all passes.
void MERCURYCARD::transaction()
{
    // Gift runs outside the MercuryCanada setting first have to find a payment server; without one
    // the run is cancelled before any request is built.
    if (!MercuryCanada && giftRun()) {
        const QString status = OMPS->serverIpConfig(read("HostIP"), QStringLiteral("0"));
        if (!datacapReplySucceeded(status)) {
            MSG(QStringLiteral("SORRY - NO GIFT CARD PAYMENT SERVER FOUND. PLEASE CHECK YOUR "
                               "SETUP AND TRY AGAIN.") +
                    kCr + kCr + QStringLiteral("Program Status: ") + caps(status, "CmdStatus") +
                    kCr + QStringLiteral("Payment Servers Responding:  ") +
                    caps(status, "TextResponse") + kCr + QStringLiteral("Error Level:  ") +
                    caps(status, "DSIPDCXReturnCode"),
                QStringLiteral("CONNECTION ERROR"));
            CANCELBUTTON();
            return;
        }
    }
    // Filled in before MERCXML builds the request; the value stays in the global after the run.
    if (CurrentStaff.isEmpty())
        CurrentStaff = QStringLiteral("STAFF");
    CardApproved = false;
    int failures = 0;
    for (;;) {
        // Set for every request, whatever its result, so the next upkeep run resets the pad.
        PinPadDownloadDue = true;
        SXML = MERCXML(read("TranCode"));
        SXMLRESPONSE = send(SXML);
        const QString reply = SXMLRESPONSE;
        CARDLOG(SXML, reply);
        // Must be cleared before MERCRESPONSE, or the leave to resend given for an earlier reply
        // would count for this one.
        resendAllowed_ = false;
        MERCRESPONSE(reply);
        if (reply.toUpper().contains(QLatin1String("PRINTDATA"))) {
            EmvReceiptReply = reply;
            EMVMERCRECEIPT();
        }
        EmvReceiptReply.clear();
        // Comes after MERCRESPONSE and overrules it: a reply whose status says SUCCESS ends as
        // "APPROVED" whatever outcome its text led to.
        if (datacapReplyApproved(reply, read("TranType"))) {
            CardOutcome = QStringLiteral("APPROVED");
            CardApproved = true;
        }

        // The card already carries a value, so the issue is turned into a reload and sent as a new
        // request. This pass does not count as a failure.
        if (CardOutcome == QLatin1String("RUN RELOAD")) {
            MSG(QStringLiteral("WHEN READY PRESS OK AND SWIPE THE CARD AGAIN."),
                QStringLiteral("SECOND SWIPE NEEDED"));
            write("TranCode", QStringLiteral("GiftReload"));
            continue;
        }
        if (caps(reply, "TranType").contains(QLatin1String("PREPAID")) &&
            caps(reply, "TranCode").contains(QLatin1String("ISSUE")) &&
            CardOutcome == QLatin1String("CANCELLED"))
            return;
        // The flag is cleared first, so the next reply is judged on its own. "Prompt" in place of
        // the card number has it keyed in on the pin pad, and a gift card may need its CVV as
        // well. This pass does not count as a failure either.
        if (LMANUALENTRY) {
            LMANUALENTRY = false;
            write("AcctNo", QStringLiteral("Prompt"));
            if (read("TranType") == QLatin1String("PrePaid") &&
                GETCVV() == QLatin1String("CANCELLED")) {
                CardOutcome = QStringLiteral("CANCELLED");
                break;
            }
            continue;
        }
        if (!CardApproved) {
            ++failures;
            // One resend at most in a run. A first "DUPE" reply makes failures 1 and is sent
            // again; a second makes it 2 and the run stops with the outcome "DUPE". A cancelled
            // outcome or a referral stops the plain resend at the first failure.
            if (failures < 2 && !LVOICEAUTH && CardOutcome != QLatin1String("CANCELLED") &&
                resendAllowed_)
                continue;
            if (LVOICEAUTH) {
                LVOICEAUTH = false;
                // Emptied first because the dialog reports through it: text left from before would
                // pass for a number. If the dialog cannot be opened it stays empty and the run is
                // cancelled below.
                DialogText.clear();
                if (controls::windowAvailable(QStringLiteral("VOICEAUTHWIN"),
                                              QStringLiteral("Voice authorisation")))
                    askVoiceAuthorisation();
                // "1234" is too short and cancels the run; "12345" is stored and the next pass
                // sends it as a voice authorisation in place of the sale.
                if (DialogText.size() >= 5) {
                    write("TranCode", QStringLiteral("EMVVoiceAuth"));
                    write("R_AuthCode", DialogText.trimmed());
                    DialogText.clear();
                    continue;
                }
                DialogText = QStringLiteral("CANCELLED");
                CardOutcome = QStringLiteral("CANCELLED");
            } else if (LVOIDFAILED) {
                CardOutcome = QStringLiteral("CANCELLED");
            }
            break;
        }

        storeReply(reply);
        if (caps(reply, "TranType").contains(QLatin1String("PREPAID"))) {
            const QString code = caps(reply, "TranCode");
            // A void of an issue is no issue.
            if (code.contains(QLatin1String("ISSUE")) && !code.contains(QLatin1String("VOID")))
                MSG(QStringLiteral("GIFT CARD ISSUED WITH A VALUE OF ") + caps(reply, "Authorize"),
                    QStringLiteral("GIFT CARD ISSUED"));
            if (code.contains(QLatin1String("BALANCE"))) {
                const QString balance = caps(reply, "Balance");
                // A balance of 7.50 is offered in cash: Yes stores it as the amount and the next
                // pass sends a sale for it, with GiftCashOut telling the caller that cash is due.
                // A balance of 10.00 or more is just shown.
                if (NUMERIC(balance) < 10) {
                    if (MSG_YN(QStringLiteral("GIFT CARD BALANCE AVAILABLE IS ") + kCr + kCr +
                                   balance + kCr + kCr +
                                   QStringLiteral("DOES THE CUSTOMER WISH TO TAKE THIS IN CASH?"),
                               QStringLiteral("GIFT CARD BALANCE"))) {
                        DialogAmount = NUMERIC(balance);
                        write("Amount", balance);
                        write("TranCode", QStringLiteral("NoNSFSale"));
                        GiftCashOut = true;
                        continue;
                    }
                } else {
                    MSG(QStringLiteral("GIFT CARD BALANCE AVAILABLE IS ") + kCr + kCr + balance,
                        QStringLiteral("GIFT CARD BALANCE"));
                }
            }
        }
        break;
    }
    close_();
}

// Runs the dialog to its end and deletes it here; the number comes back in DialogText and not as a
// result. The window is made by name, so it is checked to be a QDialog before it is run.
void MERCURYCARD::askVoiceAuthorisation()
{
    QWidget *made = controls::makeWindow(QStringLiteral("VOICEAUTHWIN"), this);
    if (!made)
        return;
    // The dialog stands at 60,60 within this window.
    made->move(mapToGlobal(QPoint(60, 60)));
    if (auto *dialog = qobject_cast<QDialog *>(made))
        runModal(dialog);
    delete made;
}

// Copies the reply into the "R_" fields for later use. Words that are compared or shown are taken
// in capitals; record number, reference and process data keep their case, since changed letters
// would make another value of them.
void MERCURYCARD::storeReply(const QString &reply)
{
    write("R_TextResponse", caps(reply, "TextResponse"));
    write("R_CmdStatus", caps(reply, "CmdStatus"));
    // The card number is kept only as the slip prints it.
    write("R_AcctNo", maskCardNumber(caps(reply, "AcctNo")));
    const bool prepaid = caps(reply, "TranType").contains(QLatin1String("PREPAID"));
    if (prepaid) {
        write("R_CardType", QStringLiteral("Gift Card"));
        write("R_Balance", caps(reply, "Balance"));
    } else {
        write("R_CardType", caps(reply, "CardType"));
    }
    write("R_TranCode", caps(reply, "TranCode"));
    // For a debit card the word "DEBIT" takes the place of the authorisation code; the trim lets a
    // padded card type match.
    write("R_AuthCode", caps(reply, "CardType").trimmed() == QLatin1String("DEBIT")
                            ? QStringLiteral("DEBIT")
                            : caps(reply, "AuthCode"));
    if (prepaid) {
        // A gift card's number stands in for its record number; no void
        // sends it back, so it is kept masked like every card number.
        write("R_RecordNo", maskCardNumber(sent(reply, "AcctNo")));
    } else {
        // A return stores "EMPTY" here instead of looking for the element in the reply.
        write("R_AcqRefData", caps(reply, "TranCode").contains(QLatin1String("RETURN"))
                                  ? QStringLiteral("EMPTY")
                                  : sent(reply, "AcqRefData"));
        write("R_RecordNo", sent(reply, "RecordNo"));
        write("R_ProcessData", sent(reply, "ProcessData"));
    }
    write("R_RefNo", sent(reply, "RefNo"));
    // The two amounts may differ when the approval is partial: with a purchase of 50.00 and 30.00
    // authorised, 20.00 is still to be paid.
    write("R_SaleTotal", caps(reply, "Purchase"));
    write("R_AmtAuthorized", caps(reply, "Authorize"));
}

// Sorts the reply by its text; the first branch that fits wins, so their order matters. It tells
// the cashier, sets CardOutcome, and through resendAllowed_, LVOICEAUTH, LMANUALENTRY or "RUN
// RELOAD" tells transaction what the next pass should do. It sends no card request of its own.
void MERCURYCARD::MERCRESPONSE(const QString &reply)
{
    const QString response = caps(reply, "TextResponse");
    auto contains = [&response](const char *word) {
        return response.contains(QLatin1String(word));
    };
    // The outcome "CANCELLED" also keeps transaction from sending again, so these refusals are
    // final for the run.
    auto declined = [](const QString &text, const char *title) {
        MSG(text, QString::fromLatin1(title));
        CardOutcome = QStringLiteral("CANCELLED");
    };
    // A question: Yes lets the run send again (counted when `counted`),
    // No cancels.
    auto retry = [this](const QString &text, const char *title, bool counted) {
        if (MSG_YN(text, QString::fromLatin1(title))) {
            CardOutcome.clear();
            resendAllowed_ = true;
            if (counted)
                ++NCARDRETRIES;
        } else {
            CardOutcome = QStringLiteral("CANCELLED");
            if (counted)
                NCARDRETRIES = 0;
        }
    };

    if (contains("CANCELLED")) {
        // Tested before everything else, so a cancel on the terminal gets no message box.
        CardOutcome = QStringLiteral("CANCELLED");
    } else if (response == QLatin1String("DECLINE")) {
        declined(QStringLiteral("SORRY - THE CARD ISSUER HAS DECLINED THE TRANSACTION. PLEASE "
                                "ASK THE CUSTOMER FOR A DIFFERENT METHOD OF PAYMENT."),
                 "DECLINED");
        // A decline that carries receipt data has its slip printed and the pad reset at once. The
        // reset is a second MERCURYCARD opened from within this one, and it would do nothing
        // without the flag set just before.
        if (reply.toUpper().contains(QLatin1String("PRINTDATA"))) {
            EmvReceiptReply = reply;
            EMVMERCRECEIPT();
            PinPadDownloadDue = true;
            controls::openWindow(QStringLiteral("MERCURYCARD"), this,
                                 MercuryCardRun::PadMaintenance);
            // The reset's own run leaves this run's outcome as it was.
            CardOutcome = QStringLiteral("CANCELLED");
        } else {
            EmvReceiptReply.clear();
        }
    } else if (response == QLatin1String("DECLINED-CV2 FAIL")) {
        declined(QStringLiteral("SORRY - THE CV2 SECURITY NUMBER IS NOT CORRECT. PLEASE ASK THE "
                                "CUSTOMER FOR A DIFFERENT METHOD OF PAYMENT."),
                 "DECLINED");
    } else if (contains("CALL")) {
        const QString card = caps(reply, "CardType").trimmed();
        MSG(QStringLiteral("VOICE AUTHORIZATION BY PHONE REQUIRED. CALL ") + card +
                QStringLiteral(" FOR AUTHORIZATION."),
            QStringLiteral("CALL ") + card);
        CardOutcome = QStringLiteral("CALL");
        LVOICEAUTH = true;
    } else if (contains("DUPE")) {
        // A duplicate refused: the request was not processed.
        CardOutcome = QStringLiteral("DUPE");
        resendAllowed_ = true;
    } else if (contains("PIC UP")) {
        declined(QStringLiteral("THE CARD ISSUER REQUESTS THAT YOU PICK UP THE CARD AND THEM CALL "
                                "FOR FURTHER INSTRUCTIONS."),
                 "DECLINED");
    } else if (contains("INVALID EXP DATE")) {
        declined(QStringLiteral("SORRY - IT LOOKS LIKE THE CARD HAS EXPIRED. PLEASE ASK THE "
                                "CUSTOMER FOR A DIFFERENT METHOD OF PAYMENT."),
                 "DECLINED");
    } else if (contains("INVALID PIN")) {
        declined(QStringLiteral("SORRY - INVALID PIN NUMBER."), "DECLINED");
    } else if (contains("ACCOUNT NOT ISSUED")) {
        declined(QStringLiteral("THIS CARD HAS NOT BEEN INITIALIZED AND NO VALUE HAS BEEN "
                                "LOADED.") +
                     kCr + kCr +
                     QStringLiteral("A CUSTOMER MUST PURCHASE THE CARD BEFORE IT CAN BE USED."),
                 "SORRY...");
    } else if (contains("UNAUTH USER")) {
        declined(QStringLiteral("THIS MERCHANT IS NOT SET UP FOR THAT TYPE OF TRANSACTION."),
                 "SORRY...");
    } else if (contains("NO TRAN FOUND")) {
        declined(QStringLiteral("REVERSALS USING TRANSACTION REFERENCE NUMBER IS NOT AVAILABLE "
                                "FOR THIS CARD ISSUER. TRY VOID OR ITEM RETURN INSTEAD."),
                 "SORRY...");
    } else if (contains("INV ITEM NUMBER")) {
        declined(QStringLiteral("INVALID REFERENCE NUMBER TO A PREVIOUS TRANSACTION."), "SORRY...");
    } else if (contains("INVLD EXP")) {
        declined(QStringLiteral("THIS CARD HAS EXPIRED."), "SORRY...");
    } else if (contains("ACCOUNT ALREADY ISSUED")) {
        // No message here: transaction asks for the second swipe and sends the reload.
        CardOutcome = QStringLiteral("RUN RELOAD");
    } else if (response == QLatin1String("VOIDED") &&
               read("TranType") == QLatin1String("PrePaid")) {
        CardOutcome = QStringLiteral("APPROVED");
    } else if (contains("NO USABLE TRACK") || contains("NO TRACK")) {
        if (MSG_YN(QStringLiteral("CARD DATA NOT READABLE.") + kCr + kCr +
                       QStringLiteral("DO YOU WANT TO TRY KEYING IN THE CARD NUMBER ON THE "
                                      "PINPAD?") +
                       kCr + kCr + QStringLiteral("(Y or N)"),
                   QStringLiteral("MANUAL ENTRY OPTION"))) {
            CardOutcome.clear();
            LMANUALENTRY = true;
        } else {
            CardOutcome = QStringLiteral("CANCELLED");
            LMANUALENTRY = false;
        }
    } else if (contains("COM PORT ACCESS")) {
        // The pin pad's port was not reached: nothing was processed.
        CardOutcome.clear();
        ++NCARDRETRIES;
        resendAllowed_ = true;
    } else if (contains("SOCKET ERROR")) {
        declined(QStringLiteral("ERROR CODE 3006 - NO CONNECTION TO PAYMENT SERVER") + kCr + kCr +
                     QStringLiteral("MAKE SURE THE DATACAP SOFTWARE IS LOADED AND RUNNING"),
                 "COMMUNICATIONS ERROR");
    } else if (contains("INVLD PIN")) {
        retry(QStringLiteral("INVALID PIN NUMBER.") + kCr + kCr +
                  QStringLiteral("DO YOU WANT TO TRY AGAIN?") + kCr + kCr +
                  QStringLiteral("(Y or N)"),
              "COM PORT ERROR", false);
    } else if (response.startsWith(QLatin1String("AP")) || contains("PARTIAL")) {
        // An approval at the first try goes without a box. After a counted retry the cashier has
        // already seen or waited through an error and is told that the card was charged after all.
        if (NCARDRETRIES > 0)
            MSG(QStringLiteral("THE CARD TRANSACTION WAS SUCCESSFULLY COMPLETED...."),
                QStringLiteral("SUCCESS"));
        CardOutcome = QStringLiteral("APPROVED");
        DialogText = QStringLiteral("APPROVED");
    } else if (read("TranCode").contains(QLatin1String("VoidSaleByRecordNo"))) {
        CardOutcome = QStringLiteral("CANCELLED");
        LVOIDFAILED = true;
    } else if (contains("ISSUER UNAV")) {
        retry(QStringLiteral("CONNECTION TIMED OUT- CARD NOT PROCESSED") + kCr + kCr +
                  QStringLiteral("DO YOU WANT TO TRY AGAIN?"),
              "CONNECTION ERROR", true);
    } else if (contains("DUPLICATE")) {
        declined(QStringLiteral("THAT TRANSACTION HAS ALREADY BEEN APPROVED - SAME AMOUNT AND "
                                "INVOICE NUMBER."),
                 "DUPLICATE...");
    } else if (!datacapReplyApproved(reply, read("TranType"))) {
        // A reply the run takes for an approval was charged: the cashier is
        // not asked to send it again.
        retry(QStringLiteral("CARD NOT PROCESSED.") + kCr + kCr + QStringLiteral("Status: ") +
                  caps(reply, "CmdStatus") + kCr + QStringLiteral("Error Message:  ") + response +
                  kCr + QStringLiteral("Error Code:  ") + caps(reply, "DSIXReturnCode") + kCr +
                  kCr + QStringLiteral("DO YOU WANT TO TRY AGAIN?"),
              "CONNECTION ERROR", true);
    }
}

// Asks for the CVV just for gift cards whose code holds "Return", "Void" or "Sale", in that case:
// "NoNSFSale" asks, "GiftReload" gets "OK" without a question. A caller has to test for
// "CANCELLED".
QString MERCURYCARD::GETCVV()
{
    const QString code = read("TranCode");
    if (read("TranType") != QLatin1String("PrePaid") ||
        (!code.contains(QLatin1String("Return")) && !code.contains(QLatin1String("Void")) &&
         !code.contains(QLatin1String("Sale"))))
        return QStringLiteral("OK");
    // The preset is one character long, so a pad that leaves it as it was counts as cancelled: "0"
    // and "12" fail the test for three characters, "123" is stored.
    PadText = QStringLiteral("0");
    controls::openWindow(
        QStringLiteral("NUMPAD"), nullptr,
        controls::NumPadArgs{QStringLiteral("MERCURYCARD:GETCVV"),
                             QStringLiteral("ENTER THE CARD CVV SECURITY NUMBER...")});
    if (PadText.trimmed().size() < 3)
        return QStringLiteral("CANCELLED");
    write("CVVData", PadText);
    return QStringLiteral("OK");
}

void registerMercuryCardWindow()
{
    controls::registerWindow(
        QStringLiteral("MERCURYCARD"), [](QWidget *owner, const std::any &arguments) -> QWidget * {
            MercuryCardRun run = MercuryCardRun::Transaction;
            // any_cast gives null both for no argument and for one of another type. No argument
            // means a plain transaction; a wrong type is reported and nothing is run.
            if (const auto *given = std::any_cast<MercuryCardRun>(&arguments)) {
                run = *given;
            } else if (arguments.has_value()) {
                controls::windows_detail::wrongArguments(QStringLiteral("MERCURYCARD"));
                return nullptr;
            }
            // The run is over when the window is made; nothing is left to show.
            MERCURYCARD window(owner, run);
            return nullptr;
        });
}
