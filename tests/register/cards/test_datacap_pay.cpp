// The payment window's card payment on the integrated card path over
// scripted card controls: full approvals, returns and debit, partial
// approvals completed or reversed (the reversal really sent, for the charge
// it reverses), the reversal's retries, the card-type names, and the
// register's gift-card commands.

#include "controls/windows.h"
#include "register/card_control.h"
#include "register/cards/datacappay.h"
#include "register/fake_payment_window.h"

namespace
{

// A partial approval: `authorised` of `purchase`.
QString partialReply(const char *purchase, const char *authorised)
{
    // The two amounts are what make the reply partial: with a purchase of 25.00 and 10.00
    // authorised, the tests expect a balance of 15.00 to be offered for another tender.
    return approvedReply(purchase, authorised, "VISA", "PARTIAL AP");
}

// The gift-card counterpart of a partial approval. Only Authorize gives an amount here, so the
// shortfall shows against what the payment window asked for. RefNo G77 is distinctive so that a
// later reversal can be traced to this charge.
QString giftReply(const char *text, const char *authorised)
{
    return cardReply({{"CmdStatus", "Approved"},
                      {"TextResponse", text},
                      {"TranType", "PrePaid"},
                      {"TranCode", "NoNSFSale"},
                      {"AcctNo", "6050110000001234"},
                      {"RefNo", "G77"},
                      {"Authorize", authorised}});
}

// The base class supplies the scripted replies, the recorded requests and the message boxes. Much
// of the state the tests check, such as DialogText, SaleTender and SaleTotal, lies outside the
// payment window, so resetting the window's fields alone does not restart a test.
class DatacapPay : public CardControlStation
{
  protected:
    DatacapPay()
    {
        registerDatacapWindows();
        // An unsplit sale of 25.00, all in the first amount. A test that changes the total also
        // sets the first amount to match.
        SaleTotal = 25;
        window.first = QStringLiteral("25.00");
        window.second = QStringLiteral("0.00");
        window.method = QStringLiteral("VISA");
        // Differs from the window's starting method, VISA, so a test can tell that a reversal has
        // put the method back to the default tender.
        DefaultTender = QStringLiteral("CASH");
        PinPadDownloadDue = false;
    }
    QStringList titles() const
    {
        // Keeps the order in which the boxes were shown, so a test can compare the whole sequence
        // and notice an extra box.
        QStringList out;
        for (const MessageRequest &box : messages.boxes())
            out << box.title;
        return out;
    }
    // What the cashier does in the split-tender window.
    void splitWith(double amount, const char *method)
    {
        // The answer goes back through DialogAmount and DialogText; the balance passed in is
        // ignored. The method pointer is captured, not the text, so it must stay valid until the
        // window opens. String literals do.
        window.split = [amount, method](double) {
            DialogAmount = amount;
            DialogText = QString::fromLatin1(method);
        };
    }
    FakePaymentWindow window;
};

TEST_F(DatacapPay, AnApprovedSaleNamesTheCardAndAZeroAmountSendsNothing)
{
    // The invoice and reference numbers expected below are the digits of this number: A1B-1234
    // gives 11234.
    SaleTransactionNo = "A1B-1234";
    script.replies << approvedReply("25.00", "25.00", "M/C");
    // The return value is the reply's approval code. When there is nothing to charge it is NONE
    // instead, as the end of this test shows.
    EXPECT_EQ(MERCURYPAY(window, "SALE"), "A1B2");
    // ASSERT rather than EXPECT, because the next line indexes the list and must not run if
    // nothing was sent.
    ASSERT_EQ(script.sent.size(), 1u);
    const QString request = script.sent[0].request;
    EXPECT_EQ(codeOf(request), "EMVSale");
    EXPECT_EQ(elementOf(request, "InvoiceNo"), "11234");
    EXPECT_EQ(elementOf(request, "RefNo"), "11234");
    EXPECT_EQ(elementOf(request, "Purchase"), "25.00");
    EXPECT_EQ(elementOf(request, "PartialAuth"), "Allow");
    EXPECT_EQ(elementOf(request, "SequenceNo"), "0010010010");
    EXPECT_EQ(DialogText, "APPROVED");
    EXPECT_EQ(SaleTender, "Mastercard");
    EXPECT_EQ(window.method, "Mastercard");
    // With AutoPrintSlip not yet set, an approval alone does not complete the window. The second
    // pass sets it and expects a count of one.
    EXPECT_EQ(window.completed, 0);

    // A split entered first with a card as its method: the card pays the
    // second amount and its name goes to the second method.
    window.second = "10.00";
    window.method2 = "Visa";
    window.first = "15.00";
    AutoPrintSlip = true;
    script.replies << approvedReply("10.00", "10.00");
    MERCURYPAY(window, "SALE");
    EXPECT_EQ(elementOf(script.sent[1].request, "Purchase"), "10.00");
    EXPECT_EQ(window.method2, "Visa");
    // The first method still holds the name from the first pass: a card paying the second amount
    // must leave it alone.
    EXPECT_EQ(window.method, "Mastercard");
    EXPECT_EQ(window.completed, 1) << "the slip prints at once";
    // A split amount without a method is no card's: the amount tendered is
    // charged.
    window.method2 = "";
    script.replies << approvedReply("15.00", "15.00");
    MERCURYPAY(window, "SALE");
    EXPECT_EQ(elementOf(script.sent[2].request, "Purchase"), "15.00");
    AutoPrintSlip = false;

    // With both amounts at zero there is nothing to charge, so the count of requests stays at
    // three and DialogText ends up empty.
    window.first = "0.00";
    window.second = "0.00";
    EXPECT_EQ(MERCURYPAY(window, "SALE"), "NONE");
    EXPECT_EQ(script.sent.size(), 3u);
    EXPECT_EQ(DialogText, "");
}

TEST_F(DatacapPay, ReturnsAndCanadianDebit)
{
    // A return has a negative total and tender. The direction travels in the transaction code,
    // EMVReturn, while the amount is sent as a plain 25.00.
    SaleTotal = -25;
    window.first = "-25.00";
    QString credit = approvedReply("25.00", "25.00");
    // The canned approval is written for a sale, so its code is changed to that of a return. The
    // replacement does nothing if the helper stops writing the element in exactly this form.
    credit.replace("<TranCode>EMVSale", "<TranCode>EMVReturn");
    script.replies << credit;
    MERCURYPAY(window, "RETURN");
    EXPECT_EQ(codeOf(script.sent[0].request), "EMVReturn");
    EXPECT_EQ(elementOf(script.sent[0].request, "Purchase"), "25.00") << "without sign";
    EXPECT_EQ(messages.last().text, "CREDIT TO CLIENT'S CARD SUCCESSFULY COMPLETED.");
    EXPECT_EQ(DialogText, "APPROVED");

    MercuryCanada = true;
    SaleTotal = 25;
    window.first = "25.00";
    script.replies << approvedReply("25.00", "25.00", "DEBIT");
    MERCURYPAY(window, "DEBITSALE");
    EXPECT_EQ(script.made.last(), kEmvClientId);
    EXPECT_EQ(codeOf(script.sent[1].request), "EMVSale");
    EXPECT_EQ(read("TranType"), "Debit");
    // For this debit sale the stored approval code is the word DEBIT, not the code A1B2 that a
    // credit approval leaves.
    EXPECT_EQ(read("R_AuthCode"), "DEBIT");
    EXPECT_EQ(SaleTender, "Debit");
}

TEST_F(DatacapPay, APartialApprovalLeftUnpaidIsReversedForWhatItCharged)
{
    // Replies are used up in the order queued: the first answers the sale, the second the reversal
    // that follows it.
    script.replies << partialReply("25.00", "10.00")
                   << cardReply({{"CmdStatus", "Approved"},
                                 {"TextResponse", "AP"},
                                 {"TranCode", "VoidSale"}});
    // Cancelling means returning without setting DialogAmount or DialogText.
    window.split = [](double) {}; // the cashier cancels the split
    MERCURYPAY(window, "SALE");
    ASSERT_EQ(script.sent.size(), 2u);
    const QString reversal = script.sent[1].request;
    EXPECT_EQ(codeOf(reversal), "VoidSaleByRecordNo");
    // The reversal is for the 10.00 charged, not the 25.00 requested, and its record number,
    // reference and approval code are those of the partial approval.
    EXPECT_EQ(elementOf(reversal, "Purchase"), "10.00");
    EXPECT_EQ(elementOf(reversal, "RecordNo"), "Rec+77/x");
    EXPECT_EQ(elementOf(reversal, "RefNo"), "Ref55");
    EXPECT_EQ(elementOf(reversal, "AuthCode"), "A1B2");
    // The split window is offered the remainder once: 25.00 less 10.00 is 15.00.
    EXPECT_EQ(window.splitAmounts, QList<double>{15.0});
    EXPECT_EQ(titles(), (QStringList{"BALANCE DUE\t 15.00", "REVERSING PARTIAL APPROVAL"}));
    EXPECT_EQ(messages.boxes()[0].text, "THE CARD WAS APPROVED FOR 10.00\rTHE BALANCE DUE IS "
                                        "15.00\r\rPLEASE COMPLETE THE PAYMENT IN THE SPLIT "
                                        "TENDER WINDOW.");
    // The sale carries no approval of the reversed charge.
    for (const char *name :
         {"R_AuthCode", "R_AcqRefData", "R_RecordNo", "R_ProcessData", "R_RefNo"})
        EXPECT_EQ(read(name), "") << name;
    EXPECT_FALSE(CardApproved);
    EXPECT_EQ(DialogText, "");
    // The window returns to an unpaid, unsplit sale: default tender, the full 25.00 in the first
    // amount and nothing in the second.
    EXPECT_EQ(window.method, "CASH");
    EXPECT_EQ(window.first, "25.00");
    EXPECT_EQ(window.second, "0.00");
    EXPECT_EQ(window.method2, "");
    // The first QChar is wrapped in a QString so that the additions join text. The customer
    // display must show the full total again, with the default tender.
    EXPECT_EQ(window.pole.last(), QString(QChar(31)) + QChar(20) + "TOTAL  25.00\r\nCASH");
}

TEST_F(DatacapPay, APartialApprovalIsCompletedInCashOrByASecondCard)
{
    // Cash for the balance completes at once.
    script.replies << partialReply("25.00", "10.00");
    // Has to be set before the payment starts, since the split window opens inside MERCURYPAY.
    splitWith(15, "Cash");
    MERCURYPAY(window, "SALE");
    EXPECT_EQ(script.sent.size(), 1u);
    EXPECT_EQ(DialogText, "APPROVED");
    // The first amount drops from 25.00 to the 10.00 the card paid, and the cash takes the other
    // 15.00. One request in all shows that cash sends nothing to the card control.
    EXPECT_EQ(window.first, "10.00");
    EXPECT_EQ(window.second, "15.00");
    EXPECT_EQ(window.method, "VISA");
    EXPECT_EQ(window.method2, "Cash");

    // A Visa card for the balance is charged in a second pass.
    script = CardScript();
    // A fresh script restarts the request numbering at zero, but the window still holds the
    // completed split, so its amounts and second method are put back by hand.
    window.first = "25.00";
    window.second = "0.00";
    window.method2.clear();
    // The second card answers as AMEX although the cashier picks Visa, which shows that the final
    // name comes from the reply and not from the split window.
    script.replies << partialReply("25.00", "10.00") << approvedReply("15.00", "15.00", "AMEX");
    splitWith(15, "Visa");
    MERCURYPAY(window, "SALE");
    ASSERT_EQ(script.sent.size(), 2u);
    EXPECT_EQ(elementOf(script.sent[1].request, "Purchase"), "15.00");
    EXPECT_EQ(DialogText, "APPROVED");
    EXPECT_EQ(window.method2, "Amex") << "the second card's name";
}

TEST_F(DatacapPay, AGiftCardShortOfTheChargeThenASecondCardDeclinedReversesTheGiftCharge)
{
    // Three replies for three requests: the gift card pays 10.00 of 25.00, the second card is
    // declined for 15.00, and the gift charge is then voided.
    script.replies << giftReply("AP", "10.00") << declinedReply("DECLINE")
                   << cardReply({{"CmdStatus", "Approved"},
                                 {"TextResponse", "VOIDED"},
                                 {"TranType", "PrePaid"}});
    splitWith(15, "VISA");
    MERCURYPAY(window, "GIFTREDEEM");
    ASSERT_EQ(script.sent.size(), 3u);
    EXPECT_EQ(codeOf(script.sent[0].request), "NoNSFSale");
    EXPECT_EQ(script.sent[0].control, kGiftControlId);
    EXPECT_EQ(codeOf(script.sent[1].request), "EMVSale");
    EXPECT_EQ(elementOf(script.sent[1].request, "Purchase"), "15.00");
    EXPECT_EQ(script.sent[1].control, kEmvControlId);
    // The gift charge, not the declined card, is reversed, on the gift
    // control.
    const QString reversal = script.sent[2].request;
    EXPECT_EQ(script.sent[2].control, kGiftControlId);
    EXPECT_EQ(codeOf(reversal), "VoidSale");
    EXPECT_EQ(elementOf(reversal, "TranType"), "PrePaid");
    EXPECT_EQ(elementOf(reversal, "Purchase"), "10.00");
    // G77 comes from the gift reply, so the details of the first charge must survive the declined
    // second one.
    EXPECT_EQ(elementOf(reversal, "RefNo"), "G77");
    EXPECT_TRUE(titles().contains("REVERSE PARTIAL APPROVAL"));
    EXPECT_EQ(DialogText, "");
    EXPECT_EQ(window.method, "CASH");
}

TEST_F(DatacapPay, AReversalNotApprovedIsOfferedAgain)
{
    script.replies << partialReply("25.00", "10.00") << declinedReply("DECLINE")
                   << approvedReply("10.00", "10.00");
    window.split = [](double) {};
    // Queued before the payment because the question is asked while MERCURYPAY is still running.
    messages.answer(MessageReply::Yes); // try the reversal again
    MERCURYPAY(window, "SALE");
    // The sale, the declined reversal and the approved second attempt.
    ASSERT_EQ(script.sent.size(), 3u);
    EXPECT_EQ(codeOf(script.sent[1].request), "VoidSaleByRecordNo");
    EXPECT_EQ(codeOf(script.sent[2].request), "VoidSaleByRecordNo");
    EXPECT_TRUE(titles().contains("VOID TRANSACTION FAILED"));

    // With no amount approved nothing is sent and the question comes at once.
    script = CardScript();
    // VOIDMERCURY is called directly here, and the amount to reverse is taken from the window.
    // Answering No ends the attempts.
    window.approved = "0";
    messages.answer(MessageReply::No);
    VOIDMERCURY(window);
    EXPECT_TRUE(script.sent.empty());
    EXPECT_EQ(messages.last().title, "VOID TRANSACTION FAILED");
    EXPECT_EQ(window.method, "CASH");
}

TEST_F(DatacapPay, CardTypesBecomeTenderNames)
{
    struct Case {
        const char *type, *name;
    };
    // The padded entry shows that surrounding spaces are ignored. M/C and DCVR become full names,
    // while the others only change their capitals.
    for (const Case &c : {Case{"M/C", "Mastercard"}, Case{" DCVR ", "Discover"},
                          Case{"VISA", "Visa"}, Case{"AMERICAN EXPRESS", "American Express"}})
        EXPECT_EQ(datacapTenderName(c.type), c.name) << c.type;
    // Leaves no card type from a reply for SETCARDTYPE to find, so the tender and the window's
    // method must both stay as they were.
    MERCURYDATA("MakeArray");
    SaleTender = "CASH";
    SETCARDTYPE(window);
    EXPECT_EQ(SaleTender, "CASH") << "no card type changes nothing";
    EXPECT_EQ(window.method, "VISA");
}

TEST_F(DatacapPay, GiftCardCommandsSendTheirRequestAndPrintTheSlipWhenApproved)
{
    QWidget owner;
    // Declared after its parent so that it is destroyed first and detaches itself. In the other
    // order the parent would try to delete an object on the stack.
    QWidget registerWindow(&owner);
    // The gift commands are reached by window name, with the action and the amount passed as a
    // list of two strings.
    auto command = [&registerWindow](const char *what, const char *amount) {
        controls::openWindow("MERCGIFT", &registerWindow,
                             QStringList{QString::fromLatin1(what), QString::fromLatin1(amount)});
    };
    const QString balance = cardReply({{"CmdStatus", "Approved"},
                                       {"TextResponse", "AP"},
                                       {"TranType", "PrePaid"},
                                       {"TranCode", "Balance"},
                                       {"Balance", "40.00"}});
    script.replies << balance;
    command("BALANCE", "");
    ASSERT_EQ(script.sent.size(), 1u);
    EXPECT_EQ(codeOf(script.sent[0].request), "Balance");
    EXPECT_EQ(elementOf(script.sent[0].request, "InvoiceNo"), "1001");
    EXPECT_EQ(elementOf(script.sent[0].request, "TranType"), "PrePaid");
    EXPECT_EQ(DialogText, "APPROVED");
    ASSERT_FALSE(jobs.jobs.empty());
    EXPECT_TRUE(jobs.jobs[0].text.contains("CLERK: ANNA")) << "the balance slip";

    // An issue sends the caller's amount as given; "0" sends nothing.
    script = CardScript();
    // Slips from the balance enquiry are dropped, so that the check below can only be met by the
    // issue's own slip.
    jobs.jobs.clear();
    script.replies << cardReply({{"CmdStatus", "Approved"},
                                 {"TextResponse", "AP"},
                                 {"TranType", "PrePaid"},
                                 {"TranCode", "Issue"},
                                 {"Authorize", "25"}});
    command("ISSUE", "25");
    ASSERT_EQ(script.sent.size(), 1u);
    EXPECT_EQ(codeOf(script.sent[0].request), "Issue");
    // The amount stays 25 in both the request and the message; it is not reformatted as 25.00.
    EXPECT_EQ(elementOf(script.sent[0].request, "Purchase"), "25");
    EXPECT_EQ(messages.last().text, "GIFT CARD ISSUED WITH A VALUE OF 25");
    EXPECT_FALSE(jobs.jobs.empty());
    command("ISSUE", "0");
    EXPECT_EQ(script.sent.size(), 1u);

    // A declined reload prints nothing.
    script = CardScript();
    jobs.jobs.clear();
    script.replies << declinedReply("DECLINE");
    command("RELOAD", "10.00");
    EXPECT_EQ(codeOf(script.sent[0].request), "Reload");
    EXPECT_TRUE(jobs.jobs.empty());
    EXPECT_EQ(CardOutcome, "CANCELLED");
}

} // namespace
