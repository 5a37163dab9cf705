// The card sale through the gateway on loopback: what TRANSNET sends, and
// what each kind of reply does to the payment window: approval, decline, no
// reply, a reply it cannot judge, partial approvals completed or reversed,
// referrals with voice authorisation; the reversal, the batch reports and
// the pin-pad initialise of the register's start-up.
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "common/busypointer.h"
#include "common/carddata.h"
#include "common/clock.h"
#include "common/globals.h"
#include "gateway_peer.h"
#include "register/cards/datacaplog.h"
#include "register/cards/gatewaybatch.h"
#include "register/cards/gatewayerrorlog.h"
#include "register/cards/gatewaypinpad.h"
#include "register/cards/gatewayrequest.h"
#include "register/cards/gatewaysale.h"
#include "register/cards/gatewayvoid.h"
#include "register/fake_payment_window.h"
#include "support/manual_clock.h"

namespace
{

// A sale of 50.00 by card, driven without a real payment window: TRANSNET and its helpers read
// amounts and methods from the fake one and write their results back to it and to globals such as
// CardApproved, CardOutcome and DialogText. Before each call a test queues the gateway's replies
// in peer, one for each expected request, and the handlers for the windows that will open, in the
// order they open.
class GatewaySale : public GatewayStation
{
  protected:
    GatewaySale()
    {
        // SaleTotal and the two amounts have to agree, as a partial approval is measured against
        // them: 50 less an approved 20 leaves 30.
        SaleTotal = 50;
        window.first = QStringLiteral("50.00");
        window.second = QStringLiteral("0.00");
        window.method = QStringLiteral("VISA");
        // Differs from the method VISA, so a test can tell a fall back to the default tender from
        // a method left alone.
        DefaultTender = QStringLiteral("CASH");
        // Both logs are appended to, and the tests count rows and entries from an empty start.
        QFile::remove(cardErrorLogPath());
        QFile::remove(cardRequestLogPath());
    }
    // Builds the expected request with cardSaleRequest() itself. The exact text is pinned down in
    // the tests of that function, so the tests here check which values TRANSNET puts in.
    QString saleRequest(const char *command = "CCSALE", const char *amount = "50.00") const
    {
        GatewayCardRequest r;
        r.command = QString::fromLatin1(command);
        r.id = QStringLiteral("POS-1001");
        r.clientId = QStringLiteral("ANNA");
        r.amount = QString::fromLatin1(amount);
        r.passPhrase = QStringLiteral("lane-secret");
        return cardSaleRequest(r);
    }
    // The voice-authorisation dialog: the cashier types the number and OK.
    void voiceNumber(const QString &number)
    {
        dialogs.then([number](QDialog *d) {
            auto *voice = qobject_cast<VOICEAUTHWIN *>(d);
            EXPECT_NE(voice, nullptr);
            if (!voice)
                return int(QDialog::Rejected);
            // The dialog is never executed. Its field is filled and its button's method called
            // directly, and result() then hands back what the button decided.
            voice->OSLEAUTHCODE->setText(number);
            voice->OKBUTTON();
            return voice->result();
        });
    }
    static QString data(const char *name)
    {
        return MERCURYDATA(QStringLiteral("Read"), QString::fromLatin1(name));
    }
    QStringList errorRows() const
    {
        QStringList rows = fileText(cardErrorLogPath()).split(QStringLiteral("\r\n"));
        // The line end after the last row leaves an empty piece, which must go before the rows are
        // counted. If anything remains, its first entry is the header, and an empty log gives an
        // empty list.
        rows.removeAll(QString());
        if (!rows.isEmpty())
            rows.removeFirst();
        return rows;
    }
    FakePaymentWindow window;
};

TEST_F(GatewaySale, ApprovedSaleTakesTheCardAndPrintsTheGatewayReceipts)
{
    // The extra copy is added to the default of one, which is why the window ends up asking for
    // "2" copies.
    ExtraCopy = true;
    DefaultCopies = 1;
    AutoPrintSlip = true;
    // The receipt section is simply appended after the approval. It is found by its tags wherever
    // it stands in the reply.
    peer.answer(approvedReply("50.00", "Visa") +
                QStringLiteral("<RECEIPT><RECEIPT1>Sale</RECEIPT1><RECEIPT2>Merchant "
                               "Copy</RECEIPT2></RECEIPT>"));
    windowsRun();

    TRANSNET(window, QStringLiteral("CCSALE"));

    ASSERT_EQ(peer.requests().size(), 1);
    EXPECT_EQ(peer.requests().at(0), saleRequest());
    EXPECT_TRUE(CardApproved);
    EXPECT_EQ(window.method, QStringLiteral("Visa"));
    // The window gets the record number in capitals, while R_RecordNo below keeps it as sent,
    // "Rec77a". A later reversal from the window therefore sends the capital form.
    EXPECT_EQ(window.id, QStringLiteral("REC77A"));
    EXPECT_EQ(window.approved, QStringLiteral("50.00"));
    EXPECT_EQ(window.invoice, QStringLiteral("POS-1001"));
    EXPECT_EQ(SaleCardAccount, QStringLiteral("XXXXXXXXXXXX1111"));
    // With AutoPrintSlip set, the approval completes the payment by itself, so completed is 1
    // without any button being pressed.
    EXPECT_EQ(window.copies, QStringLiteral("2"));
    EXPECT_EQ(window.completed, 1);
    EXPECT_TRUE(DialogText.isEmpty());
    EXPECT_EQ(window.pole.last(),
              QString(QChar(31)) + QChar(20) + QStringLiteral("APPROVED 50.00"));
    // The approval's values, those kept as sent in their own case.
    EXPECT_EQ(data("R_TextResponse"), QStringLiteral("APPROVED"));
    EXPECT_EQ(data("R_AuthCode"), QStringLiteral("OK123"));
    EXPECT_EQ(data("R_RecordNo"), QStringLiteral("Rec77a"));
    EXPECT_EQ(data("R_AcqRefData"), QStringLiteral("Ref-9x"));
    EXPECT_EQ(data("R_AmtAuthorized"), QStringLiteral("50.00"));
    ASSERT_EQ(jobs.jobs.size(), 2u) << "the merchant copy and its cut";
    EXPECT_TRUE(jobs.jobs.front().text.contains(QLatin1String("SALE\r\nMERCHANT COPY")));
    // An approved reply leaves no row in the error log.
    EXPECT_TRUE(errorRows().isEmpty());
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();
}

// A value kept as sent that the reply lacks says so with the whole reply,
// whose card number is kept masked as everywhere else.
TEST_F(GatewaySale, AValueKeptAsSentThatTheReplyLacksNamesTheReplyMasked)
{
    // The reply is altered in three ways: the card number is given in clear, RefData is removed
    // altogether and CardInfo is left empty. The last two must lead to the same wording.
    QString reply = approvedReply();
    reply.replace("XXXXXXXXXXXX1111", "4111111111111111");
    reply.replace("<RefData>Ref-9x</RefData>", "");
    reply.replace("<CardInfo>Info-1</CardInfo>", "<CardInfo></CardInfo>");
    peer.answer(reply);
    windowsRun();
    TRANSNET(window, QStringLiteral("CCSALE"));
    // The lost values do not stop the approval. It has to hold before the stored values are worth
    // reading.
    ASSERT_TRUE(CardApproved);
    // The text expected inside the stored values is the same reply with twelve X in front of 1111.
    // The missing-field message quotes the reply in full, so an unmasked one would put the card
    // number into the transaction data.
    const QString masked = QString(reply).replace("4111111111111111", "XXXXXXXXXXXX1111");
    const QString missing = " was empty or missing. The response received follows:\r\r" + masked;
    EXPECT_EQ(data("R_AcqRefData"), " - Sorry - the response field <REFDATA>" + missing);
    EXPECT_EQ(data("R_ProcessData"), " - Sorry - the response field <CARDINFO>" + missing);
    EXPECT_EQ(data("R_AcctNo"), QStringLiteral("XXXXXXXXXXXX1111"));
    EXPECT_EQ(SaleCardAccount, QStringLiteral("XXXXXXXXXXXX1111"));
}

TEST_F(GatewaySale, RefundAsksForThePositiveAmountAndKeepsRefundAsItsCode)
{
    // The window holds a refund as a negative amount with one decimal. The gateway is sent it
    // without the sign and with two, so "-12.5" becomes "12.50".
    window.first = QStringLiteral("-12.5");
    peer.answer(approvedReply("12.50"));
    windowsRun();
    TRANSNET(window, QStringLiteral("CCREFUND"));
    ASSERT_EQ(peer.requests().size(), 1);
    EXPECT_EQ(peer.requests().at(0), saleRequest("CCREFUND", "12.50"));
    // The approval code from the reply is not kept for a refund, and the word REFUND is stored in
    // its place.
    EXPECT_EQ(data("R_AuthCode"), QStringLiteral("REFUND"));
}

TEST_F(GatewaySale, DeclineNoReplyAndNotApprovedNeverApprove)
{
    struct Case {
        const char *name;
        QString reply;
        const char *outcome;
        const char *title;
    };
    // The first two cases are answers that refuse, and the third is silence. They end differently:
    // a refusal gives DECLINED and a notice, silence gives CANCELLED after a question.
    const Case cases[] = {
        {"decline",
         gatewayReply({{"Command", "CCSALE"},
                       {"Result", "DECLINED"},
                       {"ErrorCode", "0005"},
                       {"ResultText", "Do not honour"}}),
         "DECLINED", "TRANSACTION NOT COMPLETED"},
        {"not approved",
         gatewayReply({{"Result", "NOT APPROVED"},
                       {"ErrorCode", "0051"},
                       {"ResultText", "Insufficient funds"}}),
         "DECLINED", "TRANSACTION NOT COMPLETED"},
        // The gateway closes without a word; the cashier gives up.
        {"no reply", QString(), "CANCELLED", "TRY AGAIN?"},
    };
    for (const Case &c : cases) {
        messages.clear();
        peer.answer(PeerAnswer{{c.reply}});
        windowsRun();
        // The question whether to try again comes up when nothing was received. Answering No ends
        // the attempt, whereas Yes would ask for another reply that is not queued.
        if (c.reply.isEmpty())
            messages.answer(MessageReply::No);
        TRANSNET(window, QStringLiteral("CCSALE"));
        EXPECT_FALSE(CardApproved) << c.name;
        EXPECT_EQ(DialogText, QString::fromLatin1(c.outcome)) << c.name;
        // A failed card leaves the chosen method as it was, unlike a reversal, which goes back to
        // the default tender.
        EXPECT_EQ(window.method, QStringLiteral("VISA")) << c.name;
        EXPECT_EQ(window.completed, 0) << c.name;
        ASSERT_FALSE(messages.boxes().empty()) << c.name;
        EXPECT_EQ(messages.last().title, QString::fromLatin1(c.title)) << c.name;
    }
    // Messages were cleared at the start of each pass, so this counts the last case alone: one
    // question and no further notice after the No.
    EXPECT_EQ(messages.boxes().size(), 1u);
    // Every reply without the success code left a row; no reply sent nothing to log.
    EXPECT_EQ(errorRows().size(), 2);
}

TEST_F(GatewaySale, ReplyWithoutAResultIsAddedToTheRequestLogWithoutThePassPhrase)
{
    // The second pass is there to show that a new entry goes after the first one and does not
    // overwrite it.
    for (int i = 0; i < 2; ++i) {
        // The reply does arrive but has no Result element, so it cannot be judged either way. It
        // also carries a card number in free text, outside any card-number element, which the log
        // still has to mask.
        peer.answer(QStringLiteral("<PLResponse><Error>Card 4111111111111111 unreadable"
                                   "</Error></PLResponse>"));
        windowsRun();
        TRANSNET(window, QStringLiteral("CCSALE"));
        EXPECT_EQ(DialogText, QStringLiteral("CANCELLED"));
        EXPECT_EQ(messages.last().title, QStringLiteral("COMMUNICATIONS ERROR"));
        EXPECT_TRUE(messages.last().text.startsWith(
            QLatin1String("INVALID CARD RESPONSE (NO RESULT TAG).\r\n\r\n<PLResponse>")));
    }
    const QString log = fileText(cardRequestLogPath());
    // The word and its fifty dashes open each entry, so counting them counts the entries.
    EXPECT_EQ(log.count(QLatin1String("request ") + QString(50, u'-')), 2)
        << "appended, not replaced";
    // The request is logged with its ClientMAC element emptied, so both the empty element and the
    // absence of the pass phrase are checked.
    EXPECT_TRUE(log.contains(QLatin1String("  <ClientMAC></ClientMAC>")));
    EXPECT_FALSE(log.contains(QLatin1String("lane-secret")));
    EXPECT_FALSE(log.contains(QLatin1String("4111111111111111")));
    EXPECT_TRUE(log.contains(QLatin1String("XXXXXXXXXXXX1111")));
}

TEST_F(GatewaySale, RequestLogIsSetAsideOnceItHasPassedItsSize)
{
    ManualClock clock(QDateTime(QDate(2017, 3, 9), QTime(10, 0)));
    ScopedService<Clock> useClock(clock);
    // The archive name comes from the date, so the clock is fixed before it is worked out and
    // stays in use until the log rolls over.
    const QString archive = SettingsFolder + cardRequestLogArchiveName(clock.today());
    EXPECT_TRUE(archive.endsWith(QLatin1String("Cards Ending 9-March-2017.txt")));
    // An archive left from an earlier run would hold other text under the same name.
    QFile::remove(archive);
    {
        // The block closes the file, so its bytes are on disk before TRANSNET measures and extends
        // the log.
        QFile f(cardRequestLogPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One hundred bytes short of 200000. A single entry, with its heading, request and reply,
        // is longer than that and takes the log past the limit.
        f.write(QByteArray(199900, 'x'));
    }
    // The first pass fills and sets aside the old log, and the second has to start a new one. The
    // size is looked at after the entry is added, so the entry that crosses the limit ends the
    // archive.
    for (int i = 0; i < 2; ++i) {
        peer.answer(QStringLiteral("<PLResponse>garbled</PLResponse>"));
        windowsRun();
        TRANSNET(window, QStringLiteral("CCSALE"));
    }
    // The entry that took it past 200000 bytes went with it; the next began
    // a new log.
    EXPECT_TRUE(fileText(archive).endsWith(QLatin1String("<PLResponse>garbled</PLResponse>")));
    EXPECT_TRUE(fileText(cardRequestLogPath()).startsWith(QLatin1String("\r\nrequest ---")));
}

TEST_F(GatewaySale, PartialApprovalCompletedInTheSplitWindow)
{
    AutoPrintSlip = true;
    peer.answer(approvedReply("20.00"));
    windowsRun();
    // Plays the cashier in the split window: it leaves the second amount and its method in the
    // dialog globals, from which the payment window's second line is filled.
    window.split = [](double) {
        DialogAmount = 30;
        DialogText = QStringLiteral("Cash");
    };
    TRANSNET(window, QStringLiteral("CCSALE"));

    EXPECT_TRUE(CardApproved);
    // The split window is offered the balance, 50.00 less the approved 20.00, and opens once.
    EXPECT_EQ(window.splitAmounts, QList<double>{30});
    // The card keeps what was approved and the cash line takes the rest, so 20.00 and 30.00 still
    // add up to the sale of 50.00.
    EXPECT_EQ(window.first, QStringLiteral("20.00"));
    EXPECT_EQ(window.second, QStringLiteral("30.00"));
    EXPECT_EQ(window.method2, QStringLiteral("Cash"));
    EXPECT_EQ(messages.last().title, QStringLiteral("BALANCE DUE 30.00"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("THE CARD WAS APPROVED FOR 20.00\rTHE BALANCE DUE IS 30.00\r\r"
                             "PLEASE COMPLETE THE PAYMENT IN THE SPLIT TENDER WINDOW."));
    EXPECT_EQ(window.completed, 1);
    // A single request shows that the approved part was kept and no reversal was sent.
    EXPECT_EQ(peer.requests().size(), 1);
}

TEST_F(GatewaySale, PartialApprovalCancelledIsReversedAndNeverCompletes)
{
    AutoPrintSlip = true;
    peer.answer(approvedReply("20.00"));
    // The reversal is approved by its success code alone.
    peer.answer(gatewayReply({{"Command", "CCVOID"}, {"ErrorCode", "0000"}, {"RecNum", "88"}}));
    // One window for the sale and one for the reversal that follows it.
    windowsRun(2);
    messages.answer(MessageReply::Yes); // cancel the charge

    TRANSNET(window, QStringLiteral("CCSALE"));

    ASSERT_EQ(peer.requests().size(), 2);
    // The reversal names the charge by the record number kept in the window, which is in capitals,
    // with the invoice of the sale as its id.
    EXPECT_EQ(peer.requests().at(1),
              cardVoidRequest(QStringLiteral("POS-1001"), QStringLiteral("ANNA"),
                              QStringLiteral("REC77A"), QStringLiteral("lane-secret")));
    // The amounts go back to those before the card, with the full 50.00 on the first line, and the
    // method falls to the default tender.
    EXPECT_EQ(window.first, QStringLiteral("50.00"));
    EXPECT_EQ(window.second, QStringLiteral("0.00"));
    EXPECT_EQ(window.method, QStringLiteral("CASH"));
    EXPECT_TRUE(window.method2.isEmpty());
    EXPECT_EQ(window.completed, 0);
    // CardOutcome reads APPROVED because the reversal was the last exchange and it succeeded. It
    // does not mean that the sale is paid, and CardApproved is the one to ask for that.
    EXPECT_FALSE(CardApproved) << "the reversed card no longer pays";
    EXPECT_EQ(CardOutcome, QStringLiteral("APPROVED"));
    EXPECT_TRUE(CardTransactionData.isEmpty());
    EXPECT_EQ(messages.last().title, QStringLiteral("CANCEL CARD PAYMENT"));
}

TEST_F(GatewaySale, GiftCardPartialApprovalOpensTheSplitWindowOnce)
{
    // No split handler is set, so the second line ends with the balance and the default tender.
    // GIFT in the reply becomes Gift Card in the window.
    peer.answer(approvedReply("20.00", "GIFT"));
    windowsRun();
    TRANSNET(window, QStringLiteral("CCSALE"));
    EXPECT_EQ(window.method, QStringLiteral("Gift Card"));
    EXPECT_EQ(window.splitAmounts, QList<double>{30});
    EXPECT_EQ(window.second, QStringLiteral("30.00"));
    EXPECT_EQ(window.method2, QStringLiteral("CASH"));
    // One message in all: the balance due is announced, and no question about cancelling the
    // charge follows.
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("BALANCE DUE 30.00"));
}

TEST_F(GatewaySale, ReferralIsCompletedByVoiceAuthorisation)
{
    // The referral reaches the window as a decline. Its RecNum, 41, has to be carried into the
    // second request so the gateway can tie the authorisation to it.
    peer.answer(gatewayReply({{"Result", "DECLINED"},
                              {"ErrorCode", "0002"},
                              {"ResultText", "Referral - call centre"},
                              {"RecNum", "41"}}));
    // The approved amount of 0.00 is deliberately unlike the sale. The check on TotalTendered
    // shows that the card amount asked for, 50, is used and not this figure.
    peer.answer(approvedReply("0.00"));
    // Three windows open in turn: the sale, the dialog for the number and the second exchange. The
    // handlers must be queued in that order, since each is used up by the next window to open.
    windowsRun();
    voiceNumber(QStringLiteral("  12345  "));
    windowsRun();

    TRANSNET(window, QStringLiteral("CCSALE"));

    ASSERT_EQ(peer.requests().size(), 2);
    EXPECT_EQ(peer.requests().at(1),
              voiceAuthRequest(QStringLiteral("41"), QStringLiteral("12345"),
                               QStringLiteral("POS-1001"), QStringLiteral("ANNA"),
                               QStringLiteral("50.00"), QStringLiteral("lane-secret")));
    EXPECT_TRUE(CardApproved);
    EXPECT_EQ(TotalTendered, 50) << "the card amount after a voice authorisation";
    EXPECT_EQ(errorRows().size(), 1) << "the referral's error code";
}

TEST_F(GatewaySale, ReferralWithoutAnAuthorisationNumberCompletesNothing)
{
    peer.answer(gatewayReply({{"Result", "DECLINED"},
                              {"ErrorCode", "0002"},
                              {"ResultText", "REFERRAL"},
                              {"RecNum", "41"}}));
    windowsRun();
    // Trimmed, this leaves four characters, which is treated as no number at all, where the five
    // of 12345 in the test above are accepted.
    voiceNumber(QStringLiteral(" 1234 "));
    TRANSNET(window, QStringLiteral("CCSALE"));
    // The one request is the sale itself. Without a usable number no voice request is sent.
    EXPECT_EQ(peer.requests().size(), 1);
    EXPECT_FALSE(CardApproved);
    // The outcome is the same as when the dialog is cancelled, so a caller cannot tell a short
    // number from a cancel by it.
    EXPECT_EQ(CardOutcome, QStringLiteral("VOICE AUTHORIZATION CANCELLED"));
    EXPECT_EQ(messages.last().text, QStringLiteral("NO CARD TRANSACTION COMPLETED."));
    EXPECT_EQ(messages.last().title, QStringLiteral("PROCESSING ERROR"));
    EXPECT_TRUE(window.splitAmounts.isEmpty());
}

TEST_F(GatewaySale, VoiceDialogCancelledGivesNoNumber)
{
    dialogs.then([](QDialog *d) {
        auto *voice = qobject_cast<VOICEAUTHWIN *>(d);
        EXPECT_NE(voice, nullptr);
        if (!voice)
            return int(QDialog::Rejected);
        EXPECT_EQ(voice->windowTitle(), QStringLiteral("VOICE AUTHORIZATION"));
        // A number of acceptable length is typed before the cancel, so the empty result must come
        // from the button and not from the length check.
        voice->OSLEAUTHCODE->setText(QStringLiteral("123456"));
        voice->CANCELBUTTON();
        return voice->result();
    });
    // Called directly and not through TRANSNET, so the dialog is the only window and peer needs no
    // reply.
    EXPECT_TRUE(VOICEAUTH(window, QStringLiteral("41"), QStringLiteral("50.00")).isEmpty());
    EXPECT_TRUE(DialogText.isEmpty());
    EXPECT_EQ(CardOutcome, QStringLiteral("VOICE AUTHORIZATION CANCELLED"));
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(GatewaySale, OneCardPerSaleAndACardAsSecondMethod)
{
    // VISA is already the first method, so a gift card as the second makes two cards. The sale is
    // refused before anything is sent, and therefore neither a reply nor a window is queued.
    window.method2 = QStringLiteral("Gift Card");
    window.second = QStringLiteral("5.00");
    TRANSNET(window, QStringLiteral("CCSALE"));
    EXPECT_EQ(messages.last().title, QStringLiteral("TOO MANY CARDS"));
    EXPECT_TRUE(peer.requests().isEmpty());

    window.method = QStringLiteral("Cash");
    // With cash on the first line the card is the second method, so its amount comes from the
    // second field: 5.00 is sent and not 50.00.
    window.method2 = QStringLiteral("Visa");
    peer.answer(approvedReply("5.00"));
    windowsRun();
    TRANSNET(window, QStringLiteral("CCSALE"));
    ASSERT_EQ(peer.requests().size(), 1);
    EXPECT_EQ(peer.requests().at(0), saleRequest("CCSALE", "5.00"));
    // The card name from the reply goes to the line the card came from, and the cash line stays
    // untouched.
    EXPECT_EQ(window.method2, QStringLiteral("Visa"));
    EXPECT_EQ(window.method, QStringLiteral("Cash"));
}

TEST_F(GatewaySale, FailedReversalAsksAndSendsAgainOnlyOnYes)
{
    // Set by hand because no sale has run in this test to give the window its invoice number.
    window.invoice = QStringLiteral("POS-1001");
    const QString refused = gatewayReply({{"Result", "DECLINED"}, {"ErrorCode", "0099"}});
    peer.answer(refused);
    peer.answer(refused);
    windowsRun(2);
    // Yes to the first failure sends the reversal again, and No to the second stops it. That makes
    // two requests, two windows and two rows in the error log.
    messages.answer({MessageReply::Yes, MessageReply::No});
    // The busy pointer shows over each send and goes when it returns.
    struct Busy : BusyIndicator {
        // depth falls back to 0 only if each show() was matched by a hide(), while shown keeps the
        // number of times the pointer came up.
        int shown = 0, depth = 0;
        void show() override { ++shown, ++depth; }
        void hide() override { --depth; }
    } busy;
    {
        // Declared after busy and inside its own block, so the service is released before the
        // counts are read and never outlives the object it refers to.
        ScopedService<BusyIndicator> pointer(busy);
        VOIDTRANSNET(window, QStringLiteral("88"));
    }
    // At least one show for each of the two sends. More are allowed, since the calls may nest, but
    // the depth must still balance.
    EXPECT_GE(busy.shown, 2);
    EXPECT_EQ(busy.depth, 0);
    ASSERT_EQ(peer.requests().size(), 2);
    // The second try repeats the first text exactly, with the same id and record number.
    EXPECT_EQ(peer.requests().at(0), peer.requests().at(1));
    EXPECT_EQ(messages.last().title, QStringLiteral("VOID TRANSACTION FAILED"));
    EXPECT_EQ(errorRows().size(), 2);
    // The method returns to the default tender even though the gateway refused the reversal both
    // times.
    EXPECT_EQ(window.method, QStringLiteral("CASH"));
    EXPECT_EQ(window.pole.last(),
              QString(QChar(31)) + QChar(20) + QStringLiteral("TOTAL  50.00\r\nCASH"));
}

// Either sign of approval ends the reversal without a question; a reply
// without the success code is logged all the same.
TEST_F(GatewaySale, ReversalApprovedByItsResultOrItsSuccessCode)
{
    struct Case {
        const char *name;
        QString reply;
        int errorRows;
    };
    // Approval and logging are judged separately: 0000 without a Result approves and leaves no
    // row, while APPROVED with the code 0017 also approves but does leave one.
    const Case cases[] = {
        {"success code alone", gatewayReply({{"ErrorCode", "0000"}, {"RecNum", "90"}}), 0},
        {"approved with another code",
         gatewayReply({{"Result", "APPROVED"}, {"ErrorCode", "0017"}, {"RecNum", "91"}}), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(cardErrorLogPath());
        messages.clear();
        // Emptied on each pass, so the APPROVED of the first case cannot make the second one pass.
        CardOutcome.clear();
        // The requests are not cleared between cases, so the count is taken relative to this
        // point.
        const qsizetype sent = peer.requests().size();
        peer.answer(c.reply);
        windowsRun();
        VOIDTRANSNET(window, QStringLiteral("88"));
        EXPECT_EQ(peer.requests().size(), sent + 1);
        EXPECT_TRUE(messages.boxes().empty());
        EXPECT_EQ(CardOutcome, QStringLiteral("APPROVED"));
        EXPECT_EQ(errorRows().size(), c.errorRows);
        EXPECT_EQ(window.method, QStringLiteral("CASH"));
    }
}

TEST_F(GatewaySale, BatchReportsPrintTheirReceiptsOrSayWhyNot)
{
    peer.answer(
        gatewayReply({{"ErrorCode", "0000"}})
            .replace(
                QLatin1String("</PLResponse>"),
                QLatin1String("<RECEIPT><RECEIPT1>Batch total</RECEIPT1></RECEIPT></PLResponse>")));
    peer.answer(gatewayReply({{"ErrorCode", "0010"}, {"ResultText", "No open batch"}}));
    windowsRun(2);
    // The first argument is a null parent, as these reports are run without a register window.
    batchReport(nullptr, QStringLiteral("BATCHCARDTOTALS"));
    batchReport(nullptr, QStringLiteral("BATCHDETAILS"));
    ASSERT_EQ(peer.requests().size(), 2);
    EXPECT_EQ(peer.requests().at(0),
              batchRequest(QStringLiteral("BATCHCARDTOTALS"), QStringLiteral("lane-secret")));
    // Both jobs come from the first report. The refused one prints nothing and shows the gateway's
    // text instead.
    ASSERT_EQ(jobs.jobs.size(), 2u);
    EXPECT_EQ(jobs.jobs.front().text, QStringLiteral("BATCH TOTAL\r\n\r\n"));
    EXPECT_EQ(messages.last().text, QStringLiteral("NO OPEN BATCH"));
    EXPECT_EQ(messages.last().title, QStringLiteral("SORRY..."));
}

TEST_F(GatewaySale, StartUpInitialisesThePinPadUntilItIsApproved)
{
    PinPadInitDue = true;
    // Three replies in the order they are judged: a refusal, a success code without the word, and
    // the word inside ResultText. The first two leave the flag set, so the next start-up tries
    // again, and the third clears it.
    peer.answer(gatewayReply({{"Result", "NOT APPROVED"}, {"ResultText", "Pad busy"}}));
    peer.answer(gatewayReply({{"Result", "READY"}, {"ErrorCode", "0000"}}));
    peer.answer(gatewayReply({{"Result", "READY"}, {"ResultText", "PINPAD APPROVED"}}));
    windowsRun(3);
    initialisePinPadAtStartUp(nullptr);
    EXPECT_TRUE(PinPadInitDue);
    initialisePinPadAtStartUp(nullptr);
    EXPECT_TRUE(PinPadInitDue) << "the success code alone is no approved initialise";
    initialisePinPadAtStartUp(nullptr);
    EXPECT_FALSE(PinPadInitDue);
    // With the flag cleared this call must send nothing, which is why the count below is 3 after
    // four calls.
    initialisePinPadAtStartUp(nullptr);
    ASSERT_EQ(peer.requests().size(), 3);
    EXPECT_EQ(peer.requests().at(0), pinPadRequest(false, QStringLiteral("lane-secret")));
    EXPECT_TRUE(messages.boxes().empty());

    // The HTTPS path does not initialise; the settings page's reset shows
    // the result text.
    PinPadInitDue = true;
    GatewayUseHttp = true;
    // The flag is set, yet no request may go out over this path. It shows in the later count of 4,
    // which leaves room for the button's request and no other.
    initialisePinPadAtStartUp(nullptr);
    GatewayUseHttp = false;
    peer.answer(gatewayReply({{"Result", "APPROVED"}, {"ResultText", "Reset done"}}));
    windowsRun();
    // The pass phrase, address and port come from the arguments here. The phrase is trimmed, so "
    // pw " is sent as "pw".
    pinPadButton(nullptr, true, QStringLiteral(" pw "), QStringLiteral("127.0.0.1"),
                 QString::number(peer.port()));
    ASSERT_EQ(peer.requests().size(), 4);
    EXPECT_EQ(peer.requests().at(3), pinPadRequest(true, QStringLiteral("pw")));
    EXPECT_EQ(messages.last().text, QStringLiteral("RESET DONE"));
    EXPECT_EQ(messages.last().title, QStringLiteral("PINPAD RESET RESULT"));
    EXPECT_EQ(pinPadTimeoutSeconds(true), 200);
    EXPECT_EQ(pinPadTimeoutSeconds(false), 60);
}

TEST(PinPadInitialise, TheWordApprovedInCapitalsAnywhereButNotApproved)
{
    struct Case {
        const char *reply;
        bool initialised;
    };
    // The search covers the whole reply and needs capitals, so "approved" fails and the code 0000
    // does not help. An APPROVED preceded by NOT is discounted, even in mixed case or across a
    // line break, but one more that stands alone is enough: "NOT APPROVED" followed by "APPROVED
    // LATER" passes. gatewayApproved() follows different rules, so the two are not
    // interchangeable.
    for (const Case &c :
         {Case{"<RESULT>APPROVED</RESULT>", true},
          Case{"<RESULT>READY</RESULT><RESULTTEXT>APPROVED</RESULTTEXT>", true},
          Case{"<Result>approved</Result><ErrorCode>0000</ErrorCode>", false},
          Case{"<RESULT>READY</RESULT><ERRORCODE>0000</ERRORCODE>", false},
          Case{"<RESULT>NOT APPROVED</RESULT>", false},
          Case{"<RESULT>NOT\r\nAPPROVED</RESULT><TEXT>Not APPROVED</TEXT>", false},
          Case{"<RESULT>NOT APPROVED</RESULT><TEXT>APPROVED LATER</TEXT>", true}, Case{"", false}})
        EXPECT_EQ(pinPadInitialised(QString::fromLatin1(c.reply)), c.initialised) << c.reply;
}

} // namespace
