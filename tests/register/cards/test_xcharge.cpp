// The X-Charge card path: the command lines it starts the card program
// with, and what each kind of result does to the payment window, through a
// fake card program that writes the result file.
#include <QFile>

#include "common/carddata.h"
#include "common/text.h"
#include "register/card_numbers.h"
#include "register/card_program.h"
#include "register/cards/cardlog.h"
#include "register/cards/xcharge.h"
#include "register/fake_payment_window.h"

namespace
{

// Drives the X-Charge path against a fake card program and a fake payment window. A test queues
// the result XML for a numbered run with reply, calls XCHARGE, then checks the sale globals, the
// window's boxes, the arguments of that run and the files left behind. Runs count from 1 and go up
// with each start of the program, so a reversal after the first charge is run 2. The path and the
// split window exchange the amount and method through DialogAmount and DialogText, and several
// tests check that DialogText is empty again afterwards.
class XCharge : public CardProgramStation
{
  protected:
    XCharge()
    {
        // The total and the first box state the same 50, once as a number and once as text, and
        // the second box is zero. A test that changes the total has to change the first box with
        // it, or the sale and the charge no longer agree.
        SaleTotal = 50;
        window.first = QStringLiteral("50.00");
        window.second = QStringLiteral("0.00");
        window.method = QStringLiteral("VISA");
        DefaultTender = QStringLiteral("CASH");
    }
    // The name is joined straight onto the folder, so SettingsFolder has to end with its
    // separator.
    QString resultPath() const { return SettingsFolder + QStringLiteral("XCResult.txt"); }
    FakePaymentWindow window;
};

TEST_F(XCharge, ChargeSwitchesAreTheCommandLineInOrderWithTheLoginOnlyWhenBothAreSet)
{
    const QString path = QStringLiteral("C:\\POS_Settings\\XCResult.txt");
    // Type, amount, user and clerk carry stray spaces on purpose. They must come out trimmed: "
    // PURCHASE " has to give /TRANSACTIONTYPE:PURCHASE and "12.50 " has to give /AMOUNT:12.50.
    const QStringList withLogin =
        xchargeChargeSwitches(QStringLiteral(" PURCHASE "), QStringLiteral("12.50 "),
                              {QStringLiteral("M1 "), QStringLiteral("pw")},
                              QStringLiteral("ANNA "), QStringLiteral("POS-7"), path);
    // Comparing the joined line checks content and order together: a switch that is dropped, added
    // or moved fails here.
    EXPECT_EQ(withLogin.join(' '),
              QStringLiteral("/TRANSACTIONTYPE:PURCHASE /LOCKTRANTYPE /AMOUNT:12.50 /LOCKAMOUNT "
                             "/SMARTAUTOPROCESS /USERID:M1 /PASSWORD:pw /CLERK:ANNA /LOCKCLERK "
                             "/RECEIPT:POS-7 /LOCKRECEIPT "
                             "/RESULTFILE:\"C:\\POS_Settings\\XCResult.txt\" /XMLRESULTFILE "
                             "/SMALLWINDOWNOCOLORS /STAYONTOP /AUTOCLOSE /XMLRESULTFILE "
                             "/PARTIALAPPROVALSUPPORT:T /HIDEMAINMENU /HIDETOOLBAR "
                             "/HIDERECEIPTFIELD /HIDECLERKFIELD"));
    // The notes the path keeps never carry the login.
    EXPECT_FALSE(xchargeLoggedCommandLine(withLogin).contains(QLatin1String("/USERID:")));
    // Searching for the bare password also catches it under some other switch. This works because
    // nothing else in the line contains a lower-case "pw"; a different test password must keep
    // that property.
    EXPECT_FALSE(xchargeLoggedCommandLine(withLogin).contains(QLatin1String("pw")));

    // A user without a password and a password without a user are both tried, and either one must
    // drop both switches, not just the empty one.
    for (const XChargeLogin &half : {XChargeLogin{QStringLiteral("M1"), QString()},
                                     XChargeLogin{QString(), QStringLiteral("pw")}}) {
        const QString line =
            xchargeChargeSwitches(QStringLiteral("RETURN"), QStringLiteral("1.00"), half,
                                  QStringLiteral("ANNA"), QStringLiteral("POS-7"), path)
                .join(' ');
        EXPECT_FALSE(line.contains(QLatin1String("/USERID:")));
        EXPECT_FALSE(line.contains(QLatin1String("/PASSWORD:")));
    }

    // The reversal: VOID, or DEBITRETURN for a debit charge, values untrimmed.
    const QStringList reversal = xchargeVoidSwitches(
        QStringLiteral("DEBITPURCHASE"), QStringLiteral("TX42"), QStringLiteral("30.00"), {},
        QStringLiteral("ANNA"), QStringLiteral("POS-7"), path);
    // DEBITPURCHASE turns into DEBITRETURN, and the id of the charge being reversed follows the
    // type. The empty login leaves out both login switches. Unlike a charge, the reversal uses
    // /AUTOPROCESS and does not offer partial approval.
    EXPECT_EQ(reversal.join(' '),
              QStringLiteral("/TRANSACTIONTYPE:DEBITRETURN /XCTRANSACTIONID:TX42 /LOCKTRANTYPE "
                             "/AMOUNT:30.00 /LOCKAMOUNT /AUTOPROCESS /CLERK:ANNA /LOCKCLERK "
                             "/RECEIPT:POS-7 /LOCKRECEIPT "
                             "/RESULTFILE:\"C:\\POS_Settings\\XCResult.txt\" /XMLRESULTFILE "
                             "/SMALLWINDOWNOCOLORS /STAYONTOP /AUTOCLOSE /XMLRESULTFILE "
                             "/HIDEMAINMENU /HIDETOOLBAR /HIDERECEIPTFIELD /HIDECLERKFIELD"));
}

TEST_F(XCharge, ResultTagsAndCardNames)
{
    // Approval needs the whole word, ignoring case and outer spaces. "UNSUCCESSFUL" contains
    // SUCCESS and "SUCCESS PENDING" starts with it, so a looser comparison would approve both.
    struct Case {
        const char *result;
        bool approved;
    };
    for (const Case &c :
         {Case{"SUCCESS", true}, Case{" Success ", true}, Case{"UNSUCCESSFUL", false},
          Case{"SUCCESS PENDING", false}, Case{"", false}})
        EXPECT_EQ(readXChargeResult(xchargeReply(c.result, "1.00")).approved, c.approved)
            << c.result;

    // The type decides before the brand: a DEBIT result with brand VISA is still "Debit Card". The
    // brand counts for CREDIT, where "AMERICAN EXPRESS" is shortened to "Amex".
    struct Name {
        const char *type;
        const char *brand;
        const char *name;
    };
    for (const Name &n :
         {Name{"DEBIT", "VISA", "Debit Card"}, Name{"GIFT", "", "Gift Card"},
          Name{"CREDIT", "AMERICAN EXPRESS", "Amex"}, Name{"CREDIT", "VISA", "Visa"},
          Name{"CREDIT", "MASTER CARD", "Master Card"}})
        EXPECT_EQ(xchargeCardName(
                      readXChargeResult(xchargeReply("SUCCESS", "1.00", "", n.type, n.brand))),
                  QString::fromLatin1(n.name));
}

TEST_F(XCharge, ApprovedPurchaseTakesTheCardAndLogsTheMaskedResult)
{
    // A distinctive password is set so that the search of the card log at the end has something
    // real to miss.
    login(QStringLiteral("MERCH"), QStringLiteral("s3cret"));
    ExtraCopy = true;
    DefaultCopies = 1;
    AutoPrintSlip = true;
    reply(1, xchargeReply("SUCCESS", "50.00", "4111111111111111"));

    XCHARGE(window, QStringLiteral("PURCHASE"));

    const QStringList args = arguments(1);
    ASSERT_FALSE(args.isEmpty());
    // One argument per switch; the result path reaches the program unquoted.
    EXPECT_EQ(args.at(0), QStringLiteral("/TRANSACTIONTYPE:PURCHASE"));
    EXPECT_TRUE(args.contains(QStringLiteral("/AMOUNT:50.00")));
    EXPECT_TRUE(args.contains(QStringLiteral("/USERID:MERCH")));
    EXPECT_TRUE(args.contains(QStringLiteral("/PASSWORD:s3cret")));
    EXPECT_TRUE(args.contains(QStringLiteral("/CLERK:ANNA")));
    EXPECT_TRUE(args.contains(QStringLiteral("/RECEIPT:POS-1001")));
    EXPECT_TRUE(args.contains(QStringLiteral("/RESULTFILE:") + resultPath()));
    EXPECT_EQ(QDir(workingFolder(1)).canonicalPath(), QDir(SettingsFolder).canonicalPath());

    EXPECT_TRUE(CardApproved);
    // The account is kept with 12 X characters and the last four digits, the same length as the
    // 16-digit number in the reply.
    EXPECT_EQ(SaleCardAccount, QStringLiteral("XXXXXXXXXXXX1111"));
    EXPECT_EQ(window.id, QStringLiteral("TX42"));
    EXPECT_EQ(window.approved, QStringLiteral("50.00"));
    EXPECT_EQ(TotalTendered, 50);
    EXPECT_EQ(window.method, QStringLiteral("Visa"));
    EXPECT_EQ(SaleTender, QStringLiteral("Visa"));
    // One default copy and the extra copy make 2, held as a number for the sale and as text in the
    // window.
    EXPECT_EQ(SaleCopies, 2);
    EXPECT_EQ(window.copies, QStringLiteral("2"));
    EXPECT_EQ(window.completed, 1);
    EXPECT_EQ(window.unpaid, 0);
    EXPECT_TRUE(DialogText.isEmpty());
    EXPECT_EQ(cuts(), 1);
    EXPECT_EQ(window.pole.value(0),
              QString(QChar(31)) + QChar(20) + QStringLiteral("APPROVED 50.00"));
    EXPECT_EQ(messages.count(), 0u);

    // The result file is gone once read, and the card log holds it masked.
    EXPECT_FALSE(QFile::exists(resultPath()));
    const QString log = fileText(cardLogPath());
    EXPECT_TRUE(log.contains(QLatin1String("<ACCOUNT>XXXXXXXXXXXX1111</ACCOUNT>")));
    EXPECT_FALSE(log.contains(QLatin1String("4111111111111111")));
    EXPECT_FALSE(log.contains(QLatin1String("s3cret")));
}

TEST_F(XCharge, DeclinedAndFailedResultsNeverApprove)
{
    struct Case {
        const char *name;
        // False queues no reply, so the program still runs but leaves no result file behind.
        bool withFile;
        QString xml;
    };
    const std::vector<Case> cases = {
        {"declined", true, xchargeReply("DECLINED", "0.00")},
        {"unsuccessful", true, xchargeReply("UNSUCCESSFUL", "50.00")},
        {"error", true, QStringLiteral("<XLinkResponse><RESULT>ERROR</RESULT></XLinkResponse>")},
        {"no result file", false, {}},
    };
    // Goes up for the case without a file too, because that case also starts the program and the
    // numbers must stay in step with its runs.
    int run = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ++run;
        if (c.withFile)
            reply(run, c.xml);
        // The previous case moved the amount out of the first box and filled the second method, so
        // these are set back before the next charge.
        window.first = QStringLiteral("50.00");
        window.method = QStringLiteral("VISA");
        window.method2.clear();
        CardApproved = false;
        // The whole purchase is offered to another method; the cashier
        // pays it all in cash.
        window.split = [](double amount) {
            // Accepts the full amount offered, 50 in each case, so the payment is covered at the
            // first offer.
            DialogAmount = amount;
            DialogText = QStringLiteral("CASH");
        };
        XCHARGE(window, QStringLiteral("PURCHASE"));
        EXPECT_FALSE(CardApproved);
        // value gives 0 for a missing entry, so a case that never opened the split window fails
        // the comparison instead of reading past the list.
        EXPECT_EQ(window.splitAmounts.value(run - 1), 50);
        EXPECT_EQ(window.method2, QStringLiteral("CASH"));
        // The whole 50.00 has moved from the card's box to the cash box, which leaves 0.00 on the
        // card.
        EXPECT_EQ(window.second, QStringLiteral("50.00"));
        EXPECT_EQ(window.first, QStringLiteral("0.00"));
        EXPECT_EQ(window.completed, 0);
        EXPECT_TRUE(DialogText.isEmpty());
        if (!c.withFile) {
            // Stops the test before front is called on an empty list.
            ASSERT_GE(messages.count(), 1u);
            EXPECT_EQ(messages.boxes().front().text,
                      QStringLiteral("CANNOT FIND C:\\POS_SETTINGS\\XCRESULTS.TXT."));
            EXPECT_EQ(messages.boxes().front().title, QStringLiteral("FILE ERROR"));
        }
        messages.clear();
    }
    // One run for each case: a result that is not approved is neither retried nor reversed.
    EXPECT_EQ(runs(), 4);
}

TEST_F(XCharge, PartialApprovalIsNotedWithoutTheLoginAndCompletedInTheSplitWindow)
{
    login(QStringLiteral("MERCH"), QStringLiteral("s3cret"));
    reply(1, xchargeReply("SUCCESS", "30.00"));
    window.split = [](double) {
        // 50 asked less 30 approved leaves 20, so this pays the balance exactly and no question
        // about a short payment follows.
        DialogAmount = 20;
        DialogText = QStringLiteral("CASH");
    };

    XCHARGE(window, QStringLiteral("PURCHASE"));

    EXPECT_TRUE(CardApproved);
    EXPECT_EQ(window.first, QStringLiteral("30.00"));
    EXPECT_EQ(window.second, QStringLiteral("20.00"));
    EXPECT_EQ(window.method2, QStringLiteral("CASH"));
    EXPECT_EQ(window.splitAmounts, QList<double>{20});
    // The buttons go off and come back on once each; an unmatched call would leave the window
    // disabled or enable it too early.
    EXPECT_EQ(window.buttonsOffCount, 1);
    EXPECT_EQ(window.buttonsOnCount, 1);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("THE CARD WAS APPROVED FOR 30.00\rTHE BALANCE DUE "
                             "IS 20.00\r\rPLEASE COMPLETE THE PAYMENT IN "
                             "THE SPLIT TENDER WINDOW."));
    EXPECT_EQ(messages.last().title, QStringLiteral("BALANCE DUE 20.00"));

    const QString note = fileText(partialChargesPath());
    EXPECT_TRUE(note.startsWith(QStringLiteral("\r\n") + QString(25, u'-') +
                                QStringLiteral("\r\n/TRANSACTIONTYPE:PURCHASE")));
    EXPECT_TRUE(note.contains(QLatin1String("<APPROVEDAMOUNT>30.00</APPROVEDAMOUNT>")));
    // The login was set at the start of the test, so its absence here shows that it was removed
    // from the noted command line.
    EXPECT_FALSE(note.contains(QLatin1String("/USERID:")));
    EXPECT_FALSE(note.contains(QLatin1String("/PASSWORD:")));
    EXPECT_FALSE(note.contains(QLatin1String("s3cret")));
}

// The split window offers the balance to the cent, and OK on the amount it
// offers settles the balance, whatever the amounts' binary forms.
TEST_F(XCharge, TheBalanceTheSplitWindowOffersSettlesAPartialApproval)
{
    // In doubles 25.10 - 20.00 comes out slightly above 5.10, and 1.10 - 0.80 slightly above 0.30.
    // An exact comparison would take the offered amount as short. 50 - 30 is exact and serves as
    // the plain case.
    struct Case {
        double total;
        const char *asked;
        const char *approved;
        const char *balance;
    };
    int run = 0;
    for (const Case &c : {Case{25.10, "25.10", "20.00", "5.10"}, Case{1.10, "1.10", "0.80", "0.30"},
                          Case{50, "50.00", "30.00", "20.00"}}) {
        SCOPED_TRACE(c.asked);
        reply(++run, xchargeReply("SUCCESS", c.approved));
        SaleTotal = c.total;
        window.first = QString::fromLatin1(c.asked);
        window.second = QStringLiteral("0.00");
        window.method2.clear();
        window.splitAmounts.clear();
        // The amount is already in splitAmounts when this runs, so a size of 1 means the first
        // offer. That offer is answered with its text form turned back into a number, for example
        // "5.10". Any later offer is paid with the unrounded amount, so a wrong short payment
        // shows up as a second entry.
        window.split = [this](double amount) {
            // OK on the amount offered; offered again (taken as short), the
            // cashier pays the balance as the path holds it.
            DialogAmount =
                window.splitAmounts.size() == 1 ? VAL(xchargeAmountText(amount)) : amount;
            DialogText = QStringLiteral("CASH");
        };
        messages.clear();
        XCHARGE(window, QStringLiteral("PURCHASE"));
        EXPECT_EQ(window.splitAmounts.size(), 1);
        EXPECT_EQ(window.second, QString::fromLatin1(c.balance));
        EXPECT_EQ(window.method2, QStringLiteral("CASH"));
        // The balance message alone: the payment was not taken as short.
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().title, QStringLiteral("BALANCE DUE ") + c.balance);
    }
    EXPECT_EQ(runs(), 3);
}

// A card number in any element of the result, in any spelling, reaches the
// card log and the partial-charge note masked.
TEST_F(XCharge, CardNumbersInEveryElementOfTheResultAreLoggedMasked)
{
    // 30.00 approved of 50.00 makes this a partial approval, which is what gets the result written
    // to the partial-charge note as well as the card log.
    QString result = xchargeReply("SUCCESS", "30.00", "4111111111111111");
    result.replace(QStringLiteral("</XLinkResponse>"),
                   cardNumberElements() + QStringLiteral("</XLinkResponse>"));
    reply(1, result);
    window.split = [](double) {
        DialogAmount = 20;
        DialogText = QStringLiteral("CASH");
    };
    XCHARGE(window, QStringLiteral("PURCHASE"));
    ASSERT_TRUE(CardApproved);
    for (const QString &log : {cardLogPath(), partialChargesPath()}) {
        SCOPED_TRACE(log.toStdString());
        const QString text = fileText(log);
        // Shows that the result reached this file; without it, text that holds no result at all
        // could pass for masked.
        ASSERT_TRUE(text.contains(QLatin1String("<APPROVEDAMOUNT>30.00</APPROVEDAMOUNT>")));
        expectCardNumbersMasked(text);
    }
}

TEST_F(XCharge, CancelledPartialApprovalReversesTheChargeAndNeverCompletes)
{
    AutoPrintSlip = true;
    reply(1, xchargeReply("SUCCESS", "30.00"));
    // Answers the second run, the reversal that follows the cashier's Yes.
    reply(2, xchargeReply("SUCCESS", "30.00"));
    window.split = [](double) {
        DialogAmount = 5; // short of the balance
        DialogText = QStringLiteral("CASH");
    };
    messages.answer(MessageReply::Yes); // cancel the charge to the card

    XCHARGE(window, QStringLiteral("PURCHASE"));

    ASSERT_EQ(runs(), 2);
    const QStringList reversal = arguments(2);
    EXPECT_EQ(reversal.value(0), QStringLiteral("/TRANSACTIONTYPE:VOID"));
    // The id is the one the first run's reply gave, which ties the reversal to that charge.
    EXPECT_EQ(reversal.value(1), QStringLiteral("/XCTRANSACTIONID:TX42"));
    // The reversal is for the 30.00 approved, not the 50.00 asked.
    EXPECT_TRUE(reversal.contains(QStringLiteral("/AMOUNT:30.00")));
    // The balance message comes first, so the question about cancelling is the second box, index
    // 1.
    EXPECT_EQ(messages.boxes().at(1).title, QStringLiteral("CANCEL CARD PAYMENT"));
    // The boxes are back to the full amount and zero, as before the charge, so the sale can be
    // paid afresh.
    EXPECT_EQ(window.first, QStringLiteral("50.00"));
    EXPECT_EQ(window.second, QStringLiteral("0.00"));
    EXPECT_EQ(window.method, QStringLiteral("CASH"));
    EXPECT_TRUE(window.method2.isEmpty());
    EXPECT_FALSE(CardApproved);
    EXPECT_EQ(window.completed, 0);
    EXPECT_TRUE(DialogText.isEmpty());
}

TEST_F(XCharge, OneCardPerSaleAndACardAsSecondMethod)
{
    // Two cards with a second amount: refused, nothing started.
    window.method2 = QStringLiteral("AMEX");
    window.second = QStringLiteral("10.00");
    XCHARGE(window, QStringLiteral("PURCHASE"));
    EXPECT_EQ(runs(), 0);
    EXPECT_EQ(messages.last().title, QStringLiteral("TOO MANY CARDS"));

    // An empty second box names no second card: the first method's card is
    // charged its own amount.
    messages.clear();
    window.method2.clear();
    // The refusal started nothing, so this is still run 1. The second box still holds 10.00, yet
    // the charge must be 50.00.
    reply(1, xchargeReply("SUCCESS", "50.00"));
    XCHARGE(window, QStringLiteral("RETURN"));
    EXPECT_EQ(runs(), 1);
    EXPECT_TRUE(arguments(1).contains(QStringLiteral("/AMOUNT:50.00")));
    EXPECT_EQ(window.method, QStringLiteral("Visa"));

    // Cash first, the card second: the second amount is charged and the
    // card name goes into the second method box.
    window.method = QStringLiteral("CASH");
    // The sale is split 20.00 cash and 30.00 card; the program must be given only the card's
    // share.
    window.first = QStringLiteral("20.00");
    window.method2 = QStringLiteral("VISA");
    window.second = QStringLiteral("30.00");
    reply(2, xchargeReply("SUCCESS", "30.00"));
    XCHARGE(window, QStringLiteral("RETURN"));
    EXPECT_TRUE(arguments(2).contains(QStringLiteral("/AMOUNT:30.00")));
    EXPECT_EQ(window.method2, QStringLiteral("Visa"));
    EXPECT_EQ(window.method, QStringLiteral("CASH"));
    EXPECT_TRUE(window.splitAmounts.isEmpty()); // a return has no balance step
}

TEST_F(XCharge, CanadianDebitCutsThePaperAndLeavesTheWindowAlone)
{
    // The approved VISA purchase, also with AutoPrintSlip on, cuts the paper once. This debit
    // charge with the CANADA pin pad cuts twice, and it neither moves the focus nor completes the
    // window.
    PinPadType = QStringLiteral("CANADA");
    AutoPrintSlip = true;
    reply(1, xchargeReply("SUCCESS", "50.00", "", "DEBIT"));
    XCHARGE(window, QStringLiteral("DEBITPURCHASE"));
    EXPECT_EQ(window.method, QStringLiteral("Debit Card"));
    EXPECT_EQ(cuts(), 2); // after the program, and for the approval
    EXPECT_TRUE(window.focus.isEmpty());
    EXPECT_EQ(window.completed, 0);
}

TEST_F(XCharge, ProgramThatCannotStartChargesNothing)
{
    // Points the configured program at a file that does not exist, so the start itself fails.
    settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("ICVerify Path"),
                           station_->root() + QStringLiteral("missing/xcharge.exe"));
    XCHARGE(window, QStringLiteral("PURCHASE"));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("CARD PROCESSING ERROR"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
    // A failed start differs from a decline: the method box keeps its value and the split window
    // is not opened.
    EXPECT_EQ(window.method, QStringLiteral("VISA"));
    EXPECT_FALSE(CardApproved);
    EXPECT_EQ(window.splitAmounts.size(), 0);
}

TEST_F(XCharge, OldResultThatCannotBeDeletedAsksFirst)
{
    // A folder in the result file's place cannot be deleted as a file.
    QDir().mkpath(resultPath() + QStringLiteral("/x"));
    // No ends the charge before the program starts. Going on would leave an old result where the
    // new one is expected.
    messages.answer(MessageReply::No);
    XCHARGE(window, QStringLiteral("PURCHASE"));
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR"));
    EXPECT_TRUE(messages.last().text.contains(
        QLatin1String("Could not delete the old copy of C:\\POS_Settings\\XCResult.txt")));
    EXPECT_EQ(runs(), 0);
}

} // namespace
