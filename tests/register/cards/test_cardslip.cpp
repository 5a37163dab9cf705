// The card slip: its exact text for each kind and closing, and its print
// from the card transaction data.
#include <QMap>

#include "common/carddata.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "register/card_program.h"
#include "register/cards/cardslip.h"

namespace
{

// Builds card slips and compares them with the expected text, first from a map of values and then
// through the real card data and printer. The fixture fills the map with one approved credit sale,
// and a test changes single values and asks for the slip again, so changes add up within a test.
// Expected text is put together from head(), which the slips share, and lines(), which adds the
// line ends. The last test leaves the map aside: it fills the global card transaction data,
// prints, and looks at the recorded jobs. Lines are laid out for 38 columns, the width of the
// rule.
const QString kRule(38, u'-');

class CardSlip : public ::testing::Test
{
  protected:
    // The slip also depends on globals such as GiftCashOut, MercuryCanada and QuebecFlag, so they
    // are put back before the values are filled in and again in the destructor.
    CardSlip()
    {
        resetProgramValues();
        resetRegisterValues();
        GiftCashOut = false;
        values = {{QStringLiteral("MerchantID"), QStringLiteral("M-77")},
                  {QStringLiteral("OperatorID"), QStringLiteral("ANNA")},
                  {QStringLiteral("InvoiceNo"), QStringLiteral("POS-1001")},
                  {QStringLiteral("R_AcctNo"), QStringLiteral("XXXXXXXXXXXX4242")},
                  {QStringLiteral("R_AuthCode"), QStringLiteral("A1B2")},
                  {QStringLiteral("R_CardType"), QStringLiteral("Visa")},
                  {QStringLiteral("R_AmtAuthorized"), QStringLiteral("25.00")},
                  {QStringLiteral("R_Balance"), QString()}};
    }
    ~CardSlip() override
    {
        GiftCashOut = false;
        resetRegisterValues();
        resetProgramValues();
    }
    // The slip asks for its values by name through the lambda, so a change to the map counts from
    // the next call on. A name the map lacks gives an empty string.
    QString slip(const char *kind)
    {
        return cardSlipText(QString::fromLatin1(kind), QDateTime(QDate(2026, 3, 7), QTime(9, 5)),
                            QStringLiteral("\r\n  MY STORE"),
                            [this](const QString &name) { return values.value(name); });
    }
    // The last row gets a line end too, so pieces can be joined with + and an empty row stands for
    // a blank line.
    static QString lines(const QStringList &rows)
    {
        return rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
    // The store text brings its own leading line end. The date line is 28 characters with 5 blanks
    // on either side, which fills the 38 columns.
    static QString head()
    {
        return lines({QStringLiteral("\r\n  MY STORE"), QString(),
                      QStringLiteral("     DATE: MARCH 7, 2026 @  09:05     "), kRule,
                      QStringLiteral("MERCHANT ID: M-77")});
    }
    QMap<QString, QString> values;
};

TEST_F(CardSlip, CreditApprovalEndsWithTheSignatureBlock)
{
    // The card type is stored as "Visa" and printed in capitals. The empty R_Balance prints no
    // line at all.
    EXPECT_EQ(slip(kSlipSaleApproved),
              head() + lines({QStringLiteral("CLERK: ANNA"), QStringLiteral("INVOICE: POS-1001"),
                              QStringLiteral("CT: XXXXXXXXXXXX4242"),
                              QStringLiteral("APPROVAL CODE: A1B2"), QStringLiteral("CARD: VISA"),
                              QStringLiteral("TOTAL: 25.00"),
                              QStringLiteral("I AGREE TO PAY THE ABOVE TOTAL AMOUNT"),
                              QStringLiteral("ACCORDING TO CARD ISSUER AGREEMENT"), QString(),
                              QStringLiteral("X"), kRule,
                              QStringLiteral("         CARDHOLDER SIGNATURE         ")}));
}

TEST_F(CardSlip, DebitVoidGiftBalanceCashOutAndHeadOnly)
{
    // With DEBIT as the code there is no approval line: CARD follows directly on CT. A void ends
    // in a rule instead of the signature block.
    values[QStringLiteral("R_AuthCode")] = QStringLiteral("DEBIT");
    EXPECT_TRUE(
        slip(kSlipVoided)
            .endsWith(lines({QStringLiteral("CT: XXXXXXXXXXXX4242"), QStringLiteral("CARD: VISA"),
                             QStringLiteral("VOIDED AMOUNT : 25.00"), kRule})));

    // A real code brings the approval line back. GiftCashOut turns the amount into a CARD CASHOUT
    // line, and the balance, now filled in, is printed after it.
    values[QStringLiteral("R_AuthCode")] = QStringLiteral("G55");
    values[QStringLiteral("R_CardType")] = QStringLiteral("Gift Card");
    values[QStringLiteral("R_Balance")] = QStringLiteral("75.00");
    GiftCashOut = true;
    EXPECT_TRUE(slip(kSlipBalanceApproved)
                    .endsWith(lines({QStringLiteral("APPROVAL CODE: G55"),
                                     QStringLiteral("CARD: GIFT CARD"),
                                     QStringLiteral("CARD CASHOUT: 25.00"),
                                     QStringLiteral("FUNDS STILL AVAILABLE: 75.00"), QString()})));

    // The card values are still set here, yet this kind prints only the head, and so does a kind
    // the slip does not know.
    EXPECT_EQ(slip(kSlipVoidCardIssue), head());
    EXPECT_EQ(slip("ANYTHING ELSE"), head());

    // Both flags are set together for the French title between two rules. Its 21 characters leave
    // 17 blanks over, 8 on the left and 9 on the right.
    MercuryCanada = true;
    QuebecFlag = true;
    EXPECT_TRUE(
        slip(kSlipVoidCardIssue)
            .endsWith(lines({kRule, QStringLiteral("        Releve De Transaction         "), kRule,
                             QStringLiteral("MERCHANT ID: M-77")})));
    // A card number written out in full is printed masked.
    values[QStringLiteral("R_AcctNo")] = QStringLiteral("4111111111111111");
    // The line end is part of the search, so nothing may follow the last four digits.
    EXPECT_TRUE(slip(kSlipSaleApproved).contains(QLatin1String("CT: XXXXXXXXXXXX1111\r\n")));
}

TEST_F(CardSlip, PrintedFromTheCardDataThenCut)
{
    // Declared before the jobs and the scoped printer, so the station outlasts both while they are
    // taken down.
    TestStation station("tolvane_cardslip");
    RecordedJobs jobs;
    ScopedService<RawPrinter> printer(jobs);
    ScriptedMessages messages;
    CutterFaulted = false;
    ReceiptPrinterPort = QStringLiteral("LPT2:");
    CutterCodes = QStringLiteral("\x1bm");
    CurrentStaff = QStringLiteral("ANNA");
    // The table has to be made before a value is written to it.
    MERCURYDATA(QStringLiteral("MakeArray"));
    MERCURYDATA(QStringLiteral("Write"), QStringLiteral("R_AmtAuthorized"), QStringLiteral("9.99"));
    MERCRECEIPT(QString::fromLatin1(kSlipSaleApproved));
    // One job for the slip and one for the cut.
    ASSERT_EQ(jobs.jobs.size(), 2u);
    EXPECT_EQ(jobs.jobs[0].printer, QStringLiteral("LPT2:"));
    // InvoiceNo was not written here, and the freshly made table gives back the entry's own name.
    // POS-1001 from the fixture's map plays no part.
    EXPECT_TRUE(jobs.jobs[0].text.contains(QLatin1String("CLERK: ANNA\r\nINVOICE: InvoiceNo\r\n")));
    EXPECT_TRUE(jobs.jobs[0].text.contains(QLatin1String("TOTAL: 9.99\r\n")));
    // Seven line ends push the slip past the cutter before the cutter codes are sent.
    EXPECT_EQ(jobs.jobs[1].text, QStringLiteral("\r\n").repeated(7) + CutterCodes);
    EXPECT_EQ(messages.count(), 0u);

    // An emptied table: each value read says so and prints as one blank.
    CardTransactionData.clear();
    // This kind prints only the head and so reads a single value, which is why exactly one message
    // is expected.
    MERCRECEIPT(QString::fromLatin1(kSlipVoidCardIssue));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("ERROR READING MERCHANTID\r"));
    // Index 2 is the second slip, since the first receipt took jobs 0 and 1. The two blanks are
    // the label's own and the one printed for the value.
    EXPECT_TRUE(jobs.jobs[2].text.endsWith(QLatin1String("MERCHANT ID:  \r\n")));
}

} // namespace
