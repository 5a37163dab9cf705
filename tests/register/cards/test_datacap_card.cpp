// The card-control window of the integrated card path over scripted card
// controls: which control a run takes, what each kind of reply does (the
// cashier's messages and questions, the outcome, the resends), what an
// approval stores, voice authorisation, keyed card numbers and CVVs, the
// gift-card follow-ups, and the pin pad's maintenance.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/windows.h"
#include "register/card_control.h"
#include "register/cards/gatewayvoid.h"
#include "register/cards/tstream.h"
#include "support/scoped_window.h"
#include "support/scripted_dialogs.h"

namespace
{

// Runs the card window against a scripted control that answers from a queue of replies and records
// what it was sent. A test writes the transaction into the card data, queues the replies and the
// cashier's answers, and calls run(); when that returns, the outcome is in globals such as
// CardOutcome, CardApproved and DialogText, and in the R_ values of the card data. Replies,
// answers and dialogs must be queued before the run, because the window uses them up while it is
// open. Assigning a new CardScript starts a fresh record, whereas messages and card data carry
// over within a test until they are cleared or made anew.
class DatacapCard : public CardControlStation
{
  protected:
    DatacapCard()
    {
        // Makes the table first; the writes below fill entries of it.
        MERCURYDATA("MakeArray");
        write("InvoiceNo", "1001");
        write("Amount", "25.00");
        write("TranCode", "EMVSale");
        // No pad reset is owed at the start, so a test that expects one has to bring it about or
        // ask for it.
        PinPadDownloadDue = false;
    }
    // The run is over when openWindow returns, so its results can be read on the next line. The
    // kind is passed as the window's opening argument.
    void run(MercuryCardRun kind = MercuryCardRun::Transaction)
    {
        controls::openWindow(QStringLiteral("MERCURYCARD"), nullptr, kind);
    }
    // Lists the titles since the messages were last cleared, in the order shown, and not only
    // those of the latest run.
    QStringList titles() const
    {
        QStringList out;
        for (const MessageRequest &box : messages.boxes())
            out << box.title;
        return out;
    }
};

TEST_F(DatacapCard, TheRunTakesTheControlOfItsCardAndStationOrCancelsWithoutOne)
{
    // Credit goes to the EMV control, a gift card to the gift control and Canadian debit to the
    // client control. An empty missing text marks the control whose absence is not reported.
    struct Case {
        const char *tranType;
        bool canada;
        const char *control;
        const char *missing; // the message when the control is not installed
    };
    for (const Case &c : {Case{"Credit", false, kEmvControlId,
                               "Could not load NETePay payment server. Is DSIEMV installed?"},
                          Case{"PrePaid", false, kGiftControlId,
                               "Could not load Mercury Payment server. Is DSIPDCX installed?"},
                          Case{"Debit", true, kEmvClientId, ""}}) {
        SCOPED_TRACE(c.control);
        MercuryCanada = c.canada;
        write("TranType", c.tranType);
        // A new script drops the record and the replies of the case before, so made holds this
        // run's control alone.
        script = CardScript();
        script.replies << approvedReply("25.00", "25.00");
        run();
        EXPECT_EQ(script.made, QStringList{c.control});
        EXPECT_EQ(CardOutcome, "APPROVED");

        // None installed, as on this platform: nothing is sent.
        const std::size_t boxes = messages.boxes().size();
        // The empty factory stands for a control that is not installed, until the end of this pass
        // of the loop.
        platform::ScopedCardControl none(c.control, {});
        script = CardScript();
        // Set to a wrong word beforehand, so that CANCELLED can only come from this run.
        CardOutcome = "APPROVED";
        run();
        EXPECT_TRUE(script.sent.empty());
        EXPECT_EQ(CardOutcome, "CANCELLED");
        EXPECT_EQ(DialogText, "EMPTY");
        if (*c.missing) {
            ASSERT_EQ(messages.boxes().size(), boxes + 1);
            EXPECT_EQ(messages.last().text, c.missing);
        } else {
            EXPECT_EQ(messages.boxes().size(), boxes) << "the Canadian client fails silently";
        }
    }
}

// The window as its resource builds it, looked at while its run is at the
// control.
TEST_F(DatacapCard, TheWindowCarriesItsCaptionTextAndBoldCancelButton)
{
    // A control that inspects the window from inside the call, the one moment when the window is
    // certain to be open. It uses EXPECT and plain ifs because the ASSERT macros return without a
    // value and cannot stand in a function that returns a string.
    struct Looking : platform::CardControl {
        QString processTransaction(const QString &, const QStringList &) override
        {
            QWidget *window = nullptr;
            // The control is handed only the request, so it finds the window by object name among
            // the application's top-level widgets.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("MERCURYCARD"))
                    window = w;
            EXPECT_TRUE(window);
            if (window) {
                EXPECT_EQ(window->windowTitle(), "WAITING FOR CARD READER....");
                const auto *cancel = window->findChild<QPushButton *>("CANCELBUTTON");
                const auto *text = window->findChild<QLabel *>("FIXEDTEXT1");
                EXPECT_TRUE(cancel && text);
                if (cancel && text) {
                    EXPECT_EQ(cancel->text(), "CANCEL");
                    EXPECT_TRUE(cancel->isDefault());
                    EXPECT_TRUE(cancel->font().bold());
                    EXPECT_EQ(cancel->font().pointSize(), 10);
                    EXPECT_EQ(text->text(),
                              "PLEASE SWIPE A CARD OR ENTER THE CARD NUMBER ON THE CARD READER");
                    EXPECT_FALSE(text->font().bold());
                }
            }
            // An approval lets the run end normally, without a question that nobody would answer.
            return approvedReply("25.00", "25.00");
        }
        QString serverIpConfig(const QString &, const QString &) override { return {}; }
    };
    // Takes the place of the scripted control under the same id, so the run reaches Looking and
    // script records nothing.
    platform::ScopedCardControl looking(QString::fromLatin1(kEmvControlId),
                                        [] { return std::make_unique<Looking>(); });
    run();
    EXPECT_EQ(CardOutcome, "APPROVED");
}

TEST_F(DatacapCard, AnApprovalStoresTheReplyAndEveryExchangeIsLogged)
{
    // Built before the staff name is cleared, to be compared with what is really sent.
    const QString request = MERCXML();
    // The run fills an empty staff name with STAFF, which then also heads the log entry.
    CurrentStaff.clear();
    script.replies << approvedReply("25.00", "25.00");
    run();
    ASSERT_EQ(script.sent.size(), 1u);
    EXPECT_EQ(CurrentStaff, "STAFF");
    // The request was built with the staff name as it stood.
    EXPECT_EQ(script.sent[0].request, request);
    // The EMV control gets the request alone; the gift control takes further arguments, as the
    // gift-card test shows.
    EXPECT_TRUE(script.sent[0].more.isEmpty());
    EXPECT_EQ(CardOutcome, "APPROVED");
    EXPECT_TRUE(CardApproved);
    EXPECT_EQ(DialogText, "APPROVED");
    EXPECT_TRUE(PinPadDownloadDue) << "the next sale resets the pad";
    EXPECT_EQ(read("R_CmdStatus"), "APPROVED");
    // The values are stored in two ways: the card type and status in capitals, while the acquirer
    // data, record number and process data keep their case and signs exactly as sent.
    EXPECT_EQ(read("R_AcctNo"), "XXXXXXXXXXXX4242");
    EXPECT_EQ(read("R_CardType"), "VISA");
    EXPECT_EQ(read("R_AuthCode"), "A1B2");
    EXPECT_EQ(read("R_AcqRefData"), "aRef9");
    EXPECT_EQ(read("R_RecordNo"), "Rec+77/x");
    EXPECT_EQ(read("R_ProcessData"), "|00|4100");
    EXPECT_EQ(read("R_RefNo"), "Ref55");
    EXPECT_EQ(read("R_AmtAuthorized"), "25.00");
    EXPECT_TRUE(messages.boxes().empty());
    const QString log = fileText(SettingsFolder + "cards.TXT");
    EXPECT_TRUE(log.contains("REQUEST BY : STAFF")) << log.toStdString();
    EXPECT_TRUE(log.contains("<TranCode>EMVSale</TranCode>"));
    EXPECT_TRUE(log.contains("<AuthCode>A1B2</AuthCode>"));

    // A debit approval keeps "DEBIT" as its code, a return no acquirer data.
    QString debit = approvedReply("25.00", "25.00", "DEBIT");
    // Only the opening tag and the code are replaced, so the element stays well formed.
    debit.replace("<TranCode>EMVSale", "<TranCode>EMVReturn");
    script.replies << debit;
    run();
    EXPECT_EQ(read("R_AuthCode"), "DEBIT");
    // The run before stored aRef9 here, so EMPTY shows that a return overwrites the old value and
    // does not just leave it alone.
    EXPECT_EQ(read("R_AcqRefData"), "EMPTY");
}

// The values kept as sent say so when their element is missing, empty or
// not closed; the reply such a text carries keeps its card numbers masked.
TEST_F(DatacapCard, AValueKeptAsSentThatTheReplyLacksSaysSo)
{
    // Spoils three elements in three ways: AcqRefData is left empty, RefNo is removed and RecordNo
    // loses its closing tag. ProcessData stays whole as the counterpart.
    QString reply = approvedReply("25.00", "25.00");
    reply.replace("<AcqRefData>aRef9</AcqRefData>", "<AcqRefData></AcqRefData>");
    reply.replace("<RefNo>Ref55</RefNo>", "");
    reply.replace("<RecordNo>Rec+77/x</RecordNo>", "<RecordNo>Rec+77/x");
    // Puts a clear card number into the reply, because the texts checked below quote the reply in
    // full.
    reply.replace("</CmdResponse>", "<Memo>4111111111111111</Memo></CmdResponse>");
    script.replies << reply;
    run();
    // Spoiled elements do not undo the approval; they show only in the stored values.
    ASSERT_EQ(CardOutcome, "APPROVED");
    // Works on a copy, since replace changes the string it is called on.
    const QString masked = QString(reply).replace("4111111111111111", "XXXXXXXXXXXX1111");
    EXPECT_EQ(read("R_RefNo"), " - Sorry - the response field <REFNO> was empty or missing. The "
                               "response received follows:\r\r" +
                                   masked);
    EXPECT_EQ(read("R_AcqRefData"), " - Sorry - the response field <ACQREFDATA> was empty or "
                                    "missing. The response received follows:\r\r" +
                                        masked);
    // The unclosed element has a text of its own, which names the closing tag and does not quote
    // the reply.
    EXPECT_EQ(read("R_RecordNo"),
              "Sorry - invalid XML response for <RECORDNO>. No </RECORDNO> was found.");
    // The intact element is read correctly although it shares the reply with the spoiled ones.
    EXPECT_EQ(read("R_ProcessData"), "|00|4100");
}

TEST_F(DatacapCard, EachKindOfReplyHasItsMessageOutcomeAndResend)
{
    // One row is one run: the response text, the cashier's answers in order, the box titles
    // expected, the final outcome and the number of sends.
    struct Case {
        const char *response;
        const char *tranType;
        std::vector<MessageReply> answers;
        QStringList titles;
        const char *outcome;
        int sends;
    };
    const QStringList none;
    // The status is Declined in each row, so the response text and the card type decide. Near
    // spellings differ: DECLINE is final and only shown, while DECLINED alone leads to the
    // question whether to try again. VOIDED is an approval for a gift card but a failure for
    // credit. After the silent resend DUPE remains as the outcome, while COM PORT ACCESS leaves an
    // empty one.
    const std::vector<Case> cases = {
        {"USER CANCELLED", "Credit", {}, none, "CANCELLED", 1},
        {"DECLINE", "Credit", {}, {"DECLINED"}, "CANCELLED", 1},
        {"DECLINED", "Credit", {MessageReply::No}, {"CONNECTION ERROR"}, "CANCELLED", 1},
        {"DECLINED-CV2 FAIL", "Credit", {}, {"DECLINED"}, "CANCELLED", 1},
        {"PIC UP", "Credit", {}, {"DECLINED"}, "CANCELLED", 1},
        {"INVALID PIN", "Credit", {}, {"DECLINED"}, "CANCELLED", 1},
        {"ACCOUNT NOT ISSUED", "PrePaid", {}, {"SORRY..."}, "CANCELLED", 1},
        {"SOCKET ERROR", "Credit", {}, {"COMMUNICATIONS ERROR"}, "CANCELLED", 1},
        {"DUPLICATE TRANS", "Credit", {}, {"DUPLICATE..."}, "CANCELLED", 1},
        // Not processed: sent once more without asking.
        {"DUPE", "Credit", {}, none, "DUPE", 2},
        {"COM PORT ACCESS", "Credit", {}, none, "", 2},
        {"ISSUER UNAV", "Credit", {MessageReply::No}, {"CONNECTION ERROR"}, "CANCELLED", 1},
        {"INVLD PIN", "Credit", {MessageReply::No}, {"COM PORT ERROR"}, "CANCELLED", 1},
        {"VOIDED", "Credit", {MessageReply::No}, {"CONNECTION ERROR"}, "CANCELLED", 1},
        {"VOIDED", "PrePaid", {}, none, "APPROVED", 1},
        {"PARTIAL AP", "Credit", {}, none, "APPROVED", 1},
        // "AP" inside a word is no approval.
        {"TRAN CAPTURE FAILED", "Credit", {MessageReply::No}, {"CONNECTION ERROR"}, "CANCELLED", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.response) + " " + c.tranType);
        // Takes over from the fixture's messages for this row, so the titles start from nothing
        // and unused answers do not reach the next row.
        ScriptedMessages box;
        // Makes the table anew, so no R_ value stored by the row before is left.
        MERCURYDATA("MakeArray");
        write("TranType", c.tranType);
        write("TranCode", QString::fromLatin1(c.tranType) == "PrePaid" ? "NoNSFSale" : "EMVSale");
        write("Amount", "5.00");
        script = CardScript();
        const QString reply = cardReply({{"CmdStatus", "Declined"},
                                         {"TextResponse", c.response},
                                         {"TranType", c.tranType},
                                         {"Authorize", "5.00"}});
        // Queued twice so that a resend has an answer too. How many were used shows in the number
        // of sends.
        script.replies << reply << reply;
        // The questions take the answers in this order; rows without a question queue none.
        for (MessageReply a : c.answers)
            box.answer(a);
        run();
        QStringList shown;
        for (const MessageRequest &b : box.boxes())
            shown << b.title;
        EXPECT_EQ(shown, c.titles);
        EXPECT_EQ(CardOutcome, c.outcome);
        EXPECT_EQ(int(script.sent.size()), c.sends);
        // CardApproved has to agree with the outcome word in both directions: true for APPROVED
        // and false for CANCELLED, DUPE and the empty word.
        EXPECT_EQ(CardApproved, QString(c.outcome) == "APPROVED");
    }
}

// A reply whose status says it was approved, or whose status or response
// says success, is an approval: stored, not sent again, and the cashier is
// never asked whether to try again.
TEST_F(DatacapCard, AReplyApprovedByItsStatusOrASuccessIsStoredWithoutAQuestion)
{
    // In the last case the status says Declined and only the response says SUCCESS; that is enough
    // for an approval.
    struct Case {
        const char *status;
        const char *response;
    };
    for (const Case &c :
         {Case{"Approved", "OK"}, Case{"Success", "DONE"}, Case{"Declined", "SUCCESS"}}) {
        SCOPED_TRACE(std::string(c.status) + " " + c.response);
        ScriptedMessages box;
        script = CardScript();
        QString reply = approvedReply("25.00", "25.00", "VISA", c.response);
        // The response is an argument of approvedReply, but the status is fixed inside its text
        // and has to be exchanged here.
        reply.replace("<CmdStatus>Approved</CmdStatus>",
                      QString("<CmdStatus>%1</CmdStatus>").arg(c.status));
        // The second copy would answer a resend, so an unwanted one shows in the count and not as
        // an empty queue.
        script.replies << reply << reply;
        run();
        EXPECT_TRUE(box.boxes().empty());
        EXPECT_EQ(script.sent.size(), 1u);
        EXPECT_EQ(CardOutcome, "APPROVED");
        EXPECT_TRUE(CardApproved);
        // The status is stored as the reply gave it, in capitals. The last case therefore keeps
        // DECLINED beside an APPROVED outcome.
        EXPECT_EQ(read("R_CmdStatus"), QString(c.status).toUpper());
        EXPECT_EQ(read("R_AuthCode"), "A1B2");
    }
}

TEST_F(DatacapCard, AResendAfterTheCashiersYesIsTheOnlyOneAndAnApprovalThenSaysSo)
{
    // A word of an earlier run is never this run's.
    CardOutcome = "APPROVED";
    // The first reply fails and raises the question; the second answers the resend.
    script.replies << declinedReply("HOST BUSY") << approvedReply("25.00", "25.00");
    messages.answer(MessageReply::Yes);
    run();
    EXPECT_EQ(script.codes(), (QStringList{"EMVSale", "EMVSale"}));
    // The SUCCESS box comes only because a failure was shown before it. An approval on the first
    // send says nothing.
    EXPECT_EQ(titles(), (QStringList{"CONNECTION ERROR", "SUCCESS"}));
    EXPECT_EQ(messages.last().text, "THE CARD TRANSACTION WAS SUCCESSFULLY COMPLETED....");
    EXPECT_EQ(CardOutcome, "APPROVED");

    // Two failures end the run, whatever the cashier says the second time.
    script = CardScript();
    script.replies << declinedReply("HOST BUSY") << declinedReply("HOST BUSY");
    // The second Yes answers the question after the second failure, and no third send may follow
    // from it.
    messages.answer({MessageReply::Yes, MessageReply::Yes});
    CardOutcome = "APPROVED";
    run();
    EXPECT_EQ(script.sent.size(), 2u);
    // Empty and not CANCELLED: the cashier did not refuse, the run simply used up its resend. The
    // APPROVED set beforehand is gone as well.
    EXPECT_EQ(CardOutcome, "");
    EXPECT_FALSE(CardApproved);
    const QString question = messages.last().text;
    // The status is shown in capitals, and an error code the reply does not carry is given as N/A.
    EXPECT_EQ(question, "CARD NOT PROCESSED.\r\rStatus: DECLINED\rError Message:  HOST BUSY\r"
                        "Error Code:  N/A\r\rDO YOU WANT TO TRY AGAIN?");

    // A failed void by record number ends at once, with nothing said.
    script = CardScript();
    // The transaction code alone makes the difference: the same kind of failure raised a question
    // for EMVSale.
    write("TranCode", "VoidSaleByRecordNo");
    script.replies << declinedReply("NOT FOUND");
    // Taken before the run, because the boxes of the two earlier parts are still listed.
    const std::size_t boxes = messages.boxes().size();
    run();
    EXPECT_EQ(script.sent.size(), 1u);
    EXPECT_EQ(CardOutcome, "CANCELLED");
    EXPECT_EQ(messages.boxes().size(), boxes);
}

TEST_F(DatacapCard, ADeclineWithReceiptLinesPrintsThemAndResetsThePad)
{
    // The receipt lines stand in a PrintData element after CmdResponse and not inside it.
    QString reply = declinedReply("DECLINE");
    reply.replace("</CmdResponse>", "</CmdResponse><PrintData><Line1>DECLINED "
                                    "CARD</Line1><Line2>VISA</Line2></PrintData>");
    // The second reply is for the pad reset that follows the decline.
    script.replies << reply << kPadOk;
    run();
    EXPECT_EQ(script.codes(), (QStringList{"EMVSale", "EMVPadReset"}));
    EXPECT_EQ(CardOutcome, "CANCELLED");
    EXPECT_FALSE(PinPadDownloadDue) << "the reset succeeded";
    // Two controls were made, one for the sale and one for the reset.
    EXPECT_EQ(script.made.size(), 2u) << "the reset ran in a window of its own";
    // Printed by the decline and again by the run: two copies each time.
    int copies = 0;
    // Counts only jobs with the declined text, so cutter jobs do not matter.
    for (const auto &job : jobs.jobs)
        copies += job.text.contains("DECLINED CARD") ? 1 : 0;
    EXPECT_EQ(copies, 4);
    // The reset brings up no box after the decline's.
    EXPECT_EQ(messages.last().title, "DECLINED");
}

TEST_F(DatacapCard, AVoiceAuthorisationIsSentWithTheNumberTheCashierWasGiven)
{
    // The card type comes with blanks and in small letters; the box title below has it trimmed and
    // in capitals, as CALL AMEX.
    const QString call =
        cardReply({{"CmdStatus", "Declined"}, {"TextResponse", "CALL AE"}, {"CardType", " amex "}});
    // A number holding markup is sent as its text: it adds no element.
    struct Case {
        const char *number;
        const char *authCode; // the AuthCode element sent; null when none is
    };
    // " 12345 " is sent without its blanks. "1234" is refused, so four characters are too few
    // where five will do. In the third number the angle brackets are turned into entities, and the
    // Amount tag inside it stays text.
    for (const Case &c : {Case{" 12345 ", "<AuthCode>12345</AuthCode>"}, Case{"1234", nullptr},
                          Case{"9</AuthCode><Amount>", "<AuthCode>9&lt;/AuthCode&gt;&lt;Amount&gt;"
                                                       "</AuthCode>"}}) {
        SCOPED_TRACE(c.number);
        MERCURYDATA("MakeArray");
        write("TranCode", "EMVSale");
        script = CardScript();
        script.replies << call << approvedReply("25.00", "25.00");
        // Declared before the scoped window, whose lambda holds a reference to it.
        QString number = QString::fromLatin1(c.number);
        // Stands in for the dialog: it leaves the number in DialogText, where the run picks it up,
        // and returns no window, so nothing waits for input.
        testsupport::ScopedWindow voice("VOICEAUTHWIN", [&number](QWidget *) -> QWidget * {
            DialogText = number;
            return nullptr;
        });
        run();
        // Still the last box after the approved resend: a voice authorisation is not followed by
        // the SUCCESS box.
        EXPECT_EQ(messages.last().title, "CALL AMEX");
        if (c.authCode) {
            ASSERT_EQ(script.sent.size(), 2u);
            // The resend goes out under a transaction code of its own, not as a second EMVSale.
            EXPECT_EQ(codeOf(script.sent[1].request), "EMVVoiceAuth");
            EXPECT_TRUE(script.sent[1].request.contains(QString::fromLatin1(c.authCode)))
                << script.sent[1].request.toStdString();
            EXPECT_EQ(CardOutcome, "APPROVED");
        } else {
            // A refused number ends the run as if the cashier had cancelled, and the approval
            // queued behind it stays unused.
            EXPECT_EQ(script.sent.size(), 1u);
            EXPECT_EQ(CardOutcome, "CANCELLED");
            EXPECT_EQ(DialogText, "CANCELLED");
        }
    }
}

// The voice-authorisation dialog opens at 60,60 within the card window, and
// the number typed there is sent.
TEST_F(DatacapCard, TheVoiceAuthorisationDialogStandsWithinTheCardWindow)
{
    registerVoiceAuthWindow();
    script.replies << cardReply({{"CmdStatus", "Declined"}, {"TextResponse", "CALL"}})
                   << approvedReply("25.00", "25.00");
    ScriptedDialogs dialogs;
    // Runs while the dialog is open, in place of the cashier.
    dialogs.then([](QDialog *d) {
        EXPECT_EQ(d->objectName(), "VOICEAUTHWIN");
        const QWidget *owner = d->parentWidget();
        EXPECT_TRUE(owner && owner->objectName() == "MERCURYCARD");
        if (owner) {
            // The position is global but measured from the card window's inner corner: with that
            // at 100,200 the dialog stands at 160,260.
            EXPECT_EQ(d->pos(), owner->mapToGlobal(QPoint(60, 60)));
        }
        if (auto *voice = qobject_cast<VOICEAUTHWIN *>(d)) {
            // The blanks around the number have to be gone in the request below.
            voice->OSLEAUTHCODE->setText(" 67890 ");
            // Confirms as the OK button does and sets the dialog's result, which is handed back
            // below.
            voice->OKBUTTON();
        }
        return d->result();
    });
    run();
    ASSERT_EQ(script.sent.size(), 2u);
    EXPECT_TRUE(script.sent[1].request.contains("<AuthCode>67890</AuthCode>"));
    EXPECT_EQ(CardOutcome, "APPROVED");
}

TEST_F(DatacapCard, AnUnreadableCardIsKeyedAndAKeyedGiftCardAsksItsCvv)
{
    const QString unreadable = declinedReply("NO USABLE TRACK");
    // A credit card: keyed on the pin pad.
    script.replies << unreadable << approvedReply("25.00", "25.00");
    // Yes accepts the offer to key the card; the second send depends on it.
    messages.answer(MessageReply::Yes);
    run();
    ASSERT_EQ(script.sent.size(), 2u);
    // No number passes through the window here: Prompt in place of the number makes the pad ask
    // for it.
    EXPECT_TRUE(script.sent[1].request.contains("<AcctNo>Prompt</AcctNo>"));
    EXPECT_EQ(CardOutcome, "APPROVED");

    // A gift card: the CVV from the number pad, sent and never logged.
    ScriptedDialogs dialogs;
    // Two characters are one too few for a CVV and three are enough, so the pair tests the limit
    // from both sides.
    for (const char *typed : {"12", "321"}) {
        SCOPED_TRACE(typed);
        MERCURYDATA("MakeArray");
        write("TranType", "PrePaid");
        write("TranCode", "NoNSFSale");
        write("Amount", "5.00");
        script = CardScript();
        script.replies << unreadable << approvedReply("5.00", "5.00");
        messages.answer(MessageReply::Yes);
        QString caption;
        // Answers the number pad. The typed text travels in the global PadText, and Accepted
        // stands for the pad's OK.
        dialogs.then([typed, &caption](QDialog *pad) {
            caption = pad->windowTitle();
            PadText = QString::fromLatin1(typed);
            return int(QDialog::Accepted);
        });
        run();
        EXPECT_EQ(caption, "ENTER THE CARD CVV SECURITY NUMBER...");
        // A CVV that is too short cancels the run before anything more is sent, so the second
        // reply is left over.
        if (QString(typed).size() < 3) {
            EXPECT_EQ(script.sent.size(), 1u);
            EXPECT_EQ(CardOutcome, "CANCELLED");
        } else {
            ASSERT_EQ(script.sent.size(), 2u);
            EXPECT_TRUE(script.sent[1].request.contains("<CVVData>321</CVVData>"));
            // The search is for the bare digits, so no other value logged in this test may contain
            // 321.
            EXPECT_FALSE(fileText(SettingsFolder + "cards.TXT").contains("321"));
        }
    }
}

TEST_F(DatacapCard, GiftRunsCheckTheServerAndFollowUpTheirAnswers)
{
    MERCURYDATA("MakeArray");
    write("TranType", "PrePaid");
    write("TranCode", "GiftBalance");
    write("HostIP", "10.0.0.6");
    // A balance reply for a given amount. Its code is Balance, although the card data calls the
    // transaction GiftBalance.
    auto balance = [](const char *amount) {
        return cardReply({{"CmdStatus", "Approved"},
                          {"TextResponse", "Approved"},
                          {"TranType", "PrePaid"},
                          {"TranCode", "Balance"},
                          {"AcctNo", "6050110000001234"},
                          {"Balance", amount}});
    };
    // No server: nothing sent.
    script.serverReply = cardReply({{"CmdStatus", "Error"}, {"TextResponse", "0 servers"}});
    run();
    EXPECT_EQ(script.serverHosts, QStringList{"10.0.0.6"});
    EXPECT_TRUE(script.sent.empty());
    EXPECT_EQ(CardOutcome, "CANCELLED");
    EXPECT_EQ(messages.last().title, "CONNECTION ERROR");
    EXPECT_TRUE(messages.last().text.startsWith("SORRY - NO GIFT CARD PAYMENT SERVER FOUND."));

    // A small balance taken in cash is redeemed in the same run.
    script = CardScript();
    script.replies << balance("9.99")
                   << cardReply({{"CmdStatus", "Approved"},
                                 {"TextResponse", "Approved"},
                                 {"TranType", "PrePaid"},
                                 {"TranCode", "NoNSFSale"},
                                 {"AcctNo", "6050110000001234"},
                                 {"Authorize", "9.99"}});
    // Yes to paying out the balance, which is what starts the second transaction.
    messages.answer(MessageReply::Yes);
    run();
    ASSERT_EQ(script.sent.size(), 2u);
    // The gift control is given three more arguments with the request, unlike the EMV control,
    // which gets none.
    EXPECT_EQ(script.sent[0].more, (QStringList{"0", "", "03/09/2017 14:05:30"}));
    EXPECT_EQ(codeOf(script.sent[1].request), "NoNSFSale");
    // The amount to redeem comes from the balance reply, not from the Amount in the card data.
    EXPECT_TRUE(script.sent[1].request.contains("<Purchase>9.99</Purchase>"));
    EXPECT_TRUE(GiftCashOut);
    EXPECT_DOUBLE_EQ(DialogAmount, 9.99);
    // For a gift card the account number serves as the record number, so it has to be masked:
    // twelve X and the last four digits.
    EXPECT_EQ(read("R_RecordNo"), "XXXXXXXXXXXX1234") << "a gift card's number is kept masked";

    // A balance of 10 is only shown; a Canadian station does not check the
    // server.
    MercuryCanada = true;
    // The run before went on to NoNSFSale, so the code is set again.
    write("TranCode", "GiftBalance");
    script = CardScript();
    // 10.00 is just past the limit for a payout, 9.99 just below it. No answer is queued, since no
    // question may come.
    script.replies << balance("10.00");
    run();
    EXPECT_TRUE(script.serverHosts.isEmpty());
    EXPECT_EQ(script.sent.size(), 1u);
    EXPECT_EQ(messages.last().text, "GIFT CARD BALANCE AVAILABLE IS \r\r10.00");
    // It was true after the payout above, so the run itself must have cleared it.
    EXPECT_FALSE(GiftCashOut);

    // A card issued already is swiped again and reloaded.
    write("TranCode", "GiftIssue");
    script = CardScript();
    // The first reply refuses the issue, and the second answers the reload that follows without a
    // question.
    script.replies << declinedReply("ACCOUNT ALREADY ISSUED")
                   << cardReply({{"CmdStatus", "Approved"},
                                 {"TextResponse", "AP"},
                                 {"TranType", "PrePaid"},
                                 {"TranCode", "Reload"},
                                 {"Authorize", "25.00"}});
    run();
    // These are the codes as sent: GiftIssue goes out as Issue.
    EXPECT_EQ(script.codes(), (QStringList{"Issue", "Reload"}));
    // The last box is the call for the second swipe; the reload does not announce a value.
    EXPECT_EQ(messages.last().title, "SECOND SWIPE NEEDED");
    EXPECT_EQ(CardOutcome, "APPROVED");

    // An issue says its value; the void of an issue issues nothing.
    struct Issue {
        const char *code, *replyCode;
        bool told;
    };
    for (const Issue &c :
         {Issue{"GiftIssue", "Issue", true}, Issue{"VoidIssue", "VoidIssue", false}}) {
        SCOPED_TRACE(c.code);
        write("TranCode", c.code);
        script = CardScript();
        // Needed because the check below looks at the last box, which could otherwise be one from
        // an earlier run.
        messages.clear();
        script.replies << cardReply({{"CmdStatus", "Approved"},
                                     {"TextResponse", "AP"},
                                     {"TranType", "PrePaid"},
                                     {"TranCode", c.replyCode},
                                     {"Authorize", "25.00"}});
        run();
        EXPECT_EQ(CardOutcome, "APPROVED");
        // Compares two truths, so it fails both when the announcement is lacking and when it comes
        // unwanted. The test for an empty list must come first, as last() needs a box.
        EXPECT_EQ(!messages.boxes().empty() &&
                      messages.last().text == "GIFT CARD ISSUED WITH A VALUE OF 25.00",
                  c.told);
    }
}

TEST_F(DatacapCard, PadMaintenanceDownloadsAndResetsAndSendsNoTransaction)
{
    // Download, then reset; only the download is logged, and the outcome of
    // the sale's last card run stands.
    PinPadReloadRequested = true;
    // A word that maintenance would not set, so any write to the outcome would show.
    CardOutcome = QStringLiteral("DUPE");
    script.replies << kPadOk << kPadOk;
    run(MercuryCardRun::PadMaintenance);
    EXPECT_EQ(script.codes(), (QStringList{"EMVParamDownload", "EMVPadReset"}));
    EXPECT_EQ(CardOutcome, "DUPE");
    EXPECT_FALSE(PinPadReloadRequested);
    EXPECT_FALSE(PinPadDownloadDue);
    const QString log = fileText(SettingsFolder + "cards.TXT");
    EXPECT_TRUE(log.contains("EMVParamDownload"));
    // A reset that works leaves no trace in the log, whereas one given up does, as checked further
    // down.
    EXPECT_FALSE(log.contains("EMVPadReset"));

    // A reset that succeeds on its third send asks nothing; "Success" with a
    // 0 in the text is a failure.
    const QString failed = cardReply({{"CmdStatus", "Success"}, {"TextResponse", "Error 0"}});
    script = CardScript();
    PinPadDownloadDue = true;
    // The two failures are resent silently, and the third reply ends the reset.
    script.replies << failed << failed << kPadOk;
    run(MercuryCardRun::PadMaintenance);
    EXPECT_EQ(script.sent.size(), 3u);
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_FALSE(PinPadDownloadDue);

    // A third failure asks; Yes sends again, No gives up and logs it.
    script = CardScript();
    PinPadDownloadDue = true;
    // Failures one to three lead to the first question, Yes brings the fourth send, and its
    // failure asks again, where No ends it. That makes four sends and two boxes.
    script.replies << failed << failed << failed << failed;
    messages.answer({MessageReply::Yes, MessageReply::No});
    run(MercuryCardRun::PadMaintenance);
    EXPECT_EQ(script.sent.size(), 4u);
    // Titles of the whole test so far, which works because the earlier parts showed no box.
    EXPECT_EQ(titles(), (QStringList{"CONNECTION ERROR", "CONNECTION ERROR"}));
    EXPECT_TRUE(messages.last().text.endsWith(
        "Error Code:  N/A\r\rCARD TERMINAL ERROR. DO YOU WANT TO CHECK YOUR CONNECTION AND TRY "
        "AGAIN?"));
    EXPECT_TRUE(fileText(SettingsFolder + "cards.TXT").contains("EMVPadReset"));

    // A download given up leaves the reset for the next sale.
    script = CardScript();
    PinPadReloadRequested = true;
    // One failure is enough for the download to ask, unlike the reset with its three tries.
    script.replies << failed;
    messages.answer(MessageReply::No);
    run(MercuryCardRun::PadMaintenance);
    // The reset is not tried once the download has been given up.
    EXPECT_EQ(script.codes(), QStringList{"EMVParamDownload"});
    EXPECT_TRUE(PinPadDownloadDue);

    // A window made to transact does so even while the reset is due.
    script = CardScript();
    // PinPadDownloadDue is still true here, as just checked; the kind of run decides what is sent,
    // not the flag.
    script.replies << approvedReply("25.00", "25.00");
    run();
    EXPECT_EQ(script.codes(), QStringList{"EMVSale"});
    // And with nothing due a maintenance window sends nothing.
    script = CardScript();
    // Cleared by hand, because the download given up above left it set.
    PinPadDownloadDue = false;
    run(MercuryCardRun::PadMaintenance);
    EXPECT_TRUE(script.sent.empty());
}

} // namespace
