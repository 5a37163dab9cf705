// Gift cards at the register through the fake card program: the issue with
// its amount, the reload adding its amount, the balance inquiry, their
// answers and failures; and the value dialog.
#include <QFile>
#include <QLineEdit>
#include <QWidget>

#include "controls/windows.h"
#include "register/card_program.h"
#include "register/tender/giftcards.h"
#include "support/scoped_window.h"
#include "support/scripted_dialogs.h"

namespace
{

// Runs the gift-card calls against a fake card program that records its arguments for each run,
// then opens the value dialog by name. The fixture switches UseXCharge on, which sends issue,
// reload and balance to that program; one test turns it off to reach the integrated path.
// Message-box answers, program replies and dialog steps are queued before the call, because the
// call consumes them while it runs. Results come back through the globals DialogText and
// DialogAmount, and success shows as a paper cut with no second message.
class GiftCards : public CardProgramStation
{
  protected:
    GiftCards() { UseXCharge = true; }
    QWidget register_;
};

TEST_F(GiftCards, IssueStartsTheProgramWithItsAmountAndCutsThePaper)
{
    login(QStringLiteral("MERCH"), QStringLiteral("pw"));
    messages.answer(MessageReply::Ok);
    giftCardIssue(&register_, 25);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("PLEASE PREPARE TO SWIPE A GIFT CARD TO ACTIVATE "
                             "IT. PRESS OK WHEN READY."));
    EXPECT_EQ(messages.last().title, QStringLiteral("GIFT CARD ACTIVATION"));
    // Runs are numbered from 1. The whole list is compared, so the order of the switches counts as
    // well as their presence, and the amount 25 must arrive with two decimals as 25.00.
    EXPECT_EQ(arguments(1),
              (QStringList{
                  QStringLiteral("/TRANSACTIONTYPE:GIFTISSUE"), QStringLiteral("/LOCKTRANTYPE"),
                  QStringLiteral("/AMOUNT:25.00"), QStringLiteral("/SMARTAUTOPROCESS"),
                  QStringLiteral("/USERID:MERCH"), QStringLiteral("/PASSWORD:pw"),
                  QStringLiteral("/CLERK:ANNA"), QStringLiteral("/LOCKCLERK"),
                  QStringLiteral("/RESULTFILE:") + SettingsFolder + QStringLiteral("XCResult.txt"),
                  QStringLiteral("/SMALLWINDOWNOCOLORS"), QStringLiteral("/STAYONTOP"),
                  QStringLiteral("/AUTOCLOSE"), QStringLiteral("/XMLRESULTFILE")}));
    // No reply was scripted for this run, so the cut after an issue does not hang on a SUCCESS
    // answer as it does for the balance and reload cases below.
    EXPECT_EQ(cuts(), 1);

    // Cancelled at the ready prompt: nothing is started.
    messages.answer(MessageReply::Cancel);
    giftCardIssue(&register_, 25);
    EXPECT_EQ(runs(), 1);
}

// The balance asks the card program for the card's balance; the reload,
// paid for with the sale, has the card program add its amount to the card
// (a gift-card return of that amount): a balance inquiry alone would leave
// the card without the value the customer paid for.
TEST_F(GiftCards, ReloadAddsItsAmountAndBalanceAsksAndBothReadTheAnswer)
{
    login(QStringLiteral("MERCH"), QStringLiteral("pw"));
    // Both commands end in the same switches; they differ in the transaction type and in the
    // /AMOUNT switch, which the reload puts ahead of this tail.
    const QStringList tail = {QStringLiteral("/SMARTAUTOPROCESS"),
                              QStringLiteral("/USERID:MERCH"),
                              QStringLiteral("/PASSWORD:pw"),
                              QStringLiteral("/CLERK:ANNA"),
                              QStringLiteral("/LOCKCLERK"),
                              QStringLiteral("/RESULTFILE:") + SettingsFolder +
                                  QStringLiteral("XCResult.txt"),
                              QStringLiteral("/SMALLWINDOWNOCOLORS"),
                              QStringLiteral("/STAYONTOP"),
                              QStringLiteral("/AUTOCLOSE"),
                              QStringLiteral("/XMLRESULTFILE")};
    const QStringList balance = QStringList{QStringLiteral("/TRANSACTIONTYPE:GIFTBALANCEINQUIRY"),
                                            QStringLiteral("/LOCKTRANTYPE")} +
                                tail;
    const QStringList reload =
        QStringList{QStringLiteral("/TRANSACTIONTYPE:GIFTRETURN"), QStringLiteral("/LOCKTRANTYPE"),
                    QStringLiteral("/AMOUNT:50.00")} +
        tail;
    struct Case {
        const char *name;
        bool reload;
        QString answer; // empty: the program leaves no result file
        // A null title marks a success: the ready prompt is then the only message and the paper is
        // cut once.
        const char *title;
    };
    const std::vector<Case> cases = {
        {"balance approved", false, xchargeReply("SUCCESS", "0.00"), nullptr},
        {"balance not available", false, xchargeReply("UNSUCCESSFUL", "0.00"), "GIFT CARD RELOAD"},
        {"reload approved", true, xchargeReply("SUCCESS", "50.00"), nullptr},
        {"reload refused", true, xchargeReply("DECLINED", "0.00"), "GIFT CARD BALANCE"},
        {"no result file", false, {}, "X-CHARGE ALREADY OPEN"},
        {"reload without a result file", true, {}, "X-CHARGE ALREADY OPEN"},
    };
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same number picks the reply to script and the arguments to read, so each case must
        // start the program exactly once; a case that did not would shift the cases after it.
        ++run;
        if (!c.answer.isEmpty())
            reply(run, c.answer);
        // The cut count runs on through the cases, so each one compares with the count taken just
        // before it.
        const int cutsBefore = cuts();
        messages.clear();
        messages.answer(MessageReply::Ok);
        if (c.reload)
            giftCardReload(&register_, 50);
        else
            giftCardBalance(&register_);
        EXPECT_EQ(arguments(run), c.reload ? reload : balance);
        if (c.title) {
            // Two messages are the ready prompt and the failure box. The assertion stops the test
            // here if the second is absent, since the title check would otherwise read the prompt.
            ASSERT_EQ(messages.count(), 2u);
            EXPECT_EQ(messages.last().title, QString::fromLatin1(c.title));
            EXPECT_EQ(cuts(), cutsBefore);
        } else {
            EXPECT_EQ(messages.count(), 1u);
            EXPECT_EQ(cuts(), cutsBefore + 1);
        }
    }
    // The messages still held are those of the last case, a reload without a result file: the
    // prompt comes first and the failure box last.
    EXPECT_EQ(messages.boxes().front().text,
              QStringLiteral("PLEASE PREPARE TO SWIPE A GIFT CARD TO RELOAD MORE VALUE.\r\r"
                             "PRESS OK WHEN READY."));
    EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
}

TEST_F(GiftCards, ProgramThatCannotStartEmptiesDialogText)
{
    // The program is started from this setting, and the error message repeats the name in
    // capitals.
    settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("ICVerify Path"),
                           QStringLiteral("no-such-card-program"));
    // The text is filled beforehand so that finding it empty afterwards proves the failed start
    // cleared it.
    DialogText = QStringLiteral("RELOAD");
    messages.answer(MessageReply::Ok);
    giftCardIssue(&register_, 10);
    EXPECT_TRUE(DialogText.isEmpty());
    EXPECT_EQ(
        messages.last().text,
        QStringLiteral("NO-SUCH-CARD-PROGRAM WAS NOT FOUND SO NO TRANSACTION WAS PROCESSED."));
    EXPECT_EQ(messages.last().title, QStringLiteral("CARD PROCESSING ERROR"));
}

TEST_F(GiftCards, IntegratedPathWithoutItsWindowSaysSo)
{
    // With both switches on the card program would serve the call, so UseXCharge has to go off for
    // the integrated path to be taken.
    UseXCharge = false;
    UseMps = true;
    // An empty factory under the window's name leaves the integrated path with nothing to open.
    testsupport::ScopedWindow withoutIt("MERCGIFT", controls::WindowFactory{});
    messages.answer(MessageReply::Ok);
    giftCardBalance(&register_);
    EXPECT_EQ(messages.last().title, QStringLiteral("NOT AVAILABLE"));
    // The card program is not used as a fallback when the integrated window is unavailable.
    EXPECT_EQ(runs(), 0);
}

TEST_F(GiftCards, ValueDialogHandsBackTheAmountAndTheReloadMark)
{
    registerGiftCardWindows();
    struct Case {
        const char *button;
        const char *typed;
        double amount;
        const char *text;
    };
    for (const Case &c :
         {Case{"ISSUEBUTTON", "25", 25, ""}, Case{"RELOADBUTTON", "25", 25, "RELOAD"},
          Case{"CANCELBUTTON", "25", 0, ""}}) {
        SCOPED_TRACE(c.button);
        // 12.5 differs from the expected results 25 and 0, so an amount left untouched would fail;
        // it also shows the field opening with two decimals.
        DialogAmount = 12.5;
        DialogText.clear();
        ScriptedDialogs dialogs;
        QString shown;
        // This step runs inside openWindow, while the locals it captures by reference are still
        // alive. It reads the field before overwriting it, which is how the opening value gets
        // out.
        dialogs.then([&](QDialog *dialog) {
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("SLEGIFTVALUE"));
            shown = field->text();
            field->setText(QString::fromLatin1(c.typed));
            // The handler is invoked by its name, so one step serves all three buttons.
            QMetaObject::invokeMethod(dialog, c.button);
            return dialog->result();
        });
        controls::openWindow(QStringLiteral("GIFTISSUEAMT"), nullptr);
        EXPECT_EQ(dialogs.shown(), QStringList{QStringLiteral("GIFTISSUEAMT")});
        EXPECT_EQ(shown, QStringLiteral("12.50"));
        // Cancel must give 0, neither the 25 typed nor the 12.5 the dialog opened with.
        EXPECT_EQ(DialogAmount, c.amount);
        EXPECT_EQ(DialogText, QString::fromLatin1(c.text));
    }
    EXPECT_EQ(messages.count(), 0u); // the dialog's resource was built
    // The registry outlasts this test, so an empty factory is put back under the name.
    controls::registerWindow(QStringLiteral("GIFTISSUEAMT"), controls::WindowFactory());
}

} // namespace
