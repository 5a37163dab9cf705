// The card buttons: the path and transaction word each takes by the
// card-path switches and the sign of the amount due, the card-name steps
// without a card path, and the X-Charge window of the registry on a payment window.
#include <QComboBox>
#include <QLineEdit>

#include "common/registervalues.h"
#include "controls/windows.h"
#include "register/card_program.h"
#include "register/cards/cardpath.h"
#include "tables/salevalues.h"

namespace
{

// Checks how a card button, the card-path switches and the amount due lead to a payment path, a
// transaction word or just a method name, and then runs one charge through the window registry.
// The first two tests call the choosing functions directly and need no station. The last one
// builds a bare widget with the payment window's control names, opens "XCHARGE" over it and reads
// back what the charge left in the controls, in the widget's properties and in the global sale
// values. The fake card program must have its answer queued before that window is opened.
TEST(CardPath, ChoiceByButtonSwitchesAndSign)
{
    // The four switches in order: X-Charge, MercuryPay, the TransNet gateway, and Canada, which
    // changes the debit words of MercuryPay.
    const CardSwitches none{};
    const CardSwitches x{true, false, false, false};
    const CardSwitches mps{false, true, false, false};
    const CardSwitches mpsCanada{false, true, false, true};
    const CardSwitches gateway{false, false, true, false};
    const CardSwitches xAndGateway{true, false, true, false};
    const CardSwitches all{true, true, true, false};
    struct Case {
        CardButton button;
        CardSwitches switches;
        double total;
        CardPath path;
        const char *word;
    };
    // MercuryPay wins whenever it is switched on. With X-Charge and the gateway both on, a credit
    // sale goes to X-Charge but a credit refund to TransNet, while debit stays with X-Charge both
    // ways. The sign picks the word: 10 gives PURCHASE and -10 gives RETURN for the same button
    // and switches.
    const Case cases[] = {
        {CardButton::Credit, x, 10, CardPath::XCharge, "PURCHASE"},
        {CardButton::Credit, x, -10, CardPath::XCharge, "RETURN"},
        {CardButton::Credit, all, 10, CardPath::MercuryPay, "SALE"},
        {CardButton::Credit, all, -10, CardPath::MercuryPay, "RETURN"},
        {CardButton::Credit, xAndGateway, 10, CardPath::XCharge, "PURCHASE"},
        {CardButton::Credit, xAndGateway, -10, CardPath::TransNet, "CCREFUND"},
        {CardButton::Credit, gateway, 10, CardPath::TransNet, "CCSALE"},
        {CardButton::Debit, xAndGateway, 10, CardPath::XCharge, "DEBITPURCHASE"},
        {CardButton::Debit, xAndGateway, -10, CardPath::XCharge, "DEBITRETURN"},
        {CardButton::Debit, mpsCanada, 10, CardPath::MercuryPay, "DEBITSALE"},
        {CardButton::Debit, mpsCanada, -10, CardPath::MercuryPay, "DEBITRETURN"},
        {CardButton::Debit, mps, 10, CardPath::MercuryPay, "SALE"},
        {CardButton::Debit, gateway, -10, CardPath::TransNet, "CCREFUND"},
        {CardButton::Gift, x, 10, CardPath::XCharge, "GIFTREDEEM"},
        {CardButton::Gift, x, -10, CardPath::XCharge, "GIFTRETURN"},
        {CardButton::Gift, all, 10, CardPath::MercuryPay, "GIFTREDEEM"},
    };
    // Each row's word and amount go into the trace, since the checks are shared and would not tell
    // which row failed.
    for (const Case &c : cases) {
        const CardChoice choice = chooseCardPath(c.button, c.total, c.switches, QString());
        SCOPED_TRACE(std::string(c.word) + " at " + std::to_string(c.total));
        EXPECT_EQ(choice.kind, CardChoice::Charge);
        EXPECT_EQ(choice.path, c.path);
        EXPECT_EQ(choice.transaction, QString::fromLatin1(c.word));
    }

    // An amount due of 0 with a card path: nothing.
    for (CardButton button : {CardButton::Credit, CardButton::Debit, CardButton::Gift})
        EXPECT_EQ(chooseCardPath(button, 0, x, QString()).kind, CardChoice::Nothing);

    // No card path for the button: only the method of payment.
    EXPECT_EQ(chooseCardPath(CardButton::Debit, 10, none, QString()).method,
              QStringLiteral("DEBIT CARD"));
    // The gateway switch alone gives the gift button no path, though it does serve credit and
    // debit.
    const CardChoice gift = chooseCardPath(CardButton::Gift, 10, gateway, QString());
    EXPECT_EQ(gift.kind, CardChoice::MethodName);
    EXPECT_EQ(gift.method, QStringLiteral("GIFT CARD"));
}

// Each step feeds the last answer back in, so the four rounds walk the whole ring and end where
// they began.
TEST(CardPath, CreditButtonStepsThroughCardNamesWithoutAPath)
{
    // Mixed case on purpose: "Visa" is recognised as VISA, so the first step gives MASTERCARD.
    QString method = QStringLiteral("Visa");
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        method = chooseCardPath(CardButton::Credit, 0, {}, method).method;
        shown << method;
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("MASTERCARD"), QStringLiteral("AMEX"),
                                  QStringLiteral("DISCOVER"), QStringLiteral("VISA")}));
    // A combined name counts as its VISA part and moves on to MASTERCARD; a name outside the ring,
    // such as CASH, starts it at VISA.
    EXPECT_EQ(nextCardName(QStringLiteral("VISA/MASTER")), QStringLiteral("MASTERCARD"));
    EXPECT_EQ(nextCardName(QStringLiteral("CASH")), QStringLiteral("VISA"));
}

// Adds nothing to the station; it only gives these tests a suite name of their own.
class CardButtons : public CardProgramStation
{
};

TEST_F(CardButtons, XChargeWindowOfTheRegistryChargesTheNamedPaymentWindow)
{
    // A window with the payment window's named controls, as the payment
    // window opens "XCHARGE" over itself with the transaction word.
    QWidget payment;
    // The controls are children of the widget on the stack and are deleted with it. The object
    // names must match exactly, because the card window is handed only the widget.
    auto *amount = new QLineEdit(QStringLiteral("20.00"), &payment);
    amount->setObjectName(QStringLiteral("TOTALSTENDERED"));
    auto *amount2 = new QLineEdit(QStringLiteral("0.00"), &payment);
    amount2->setObjectName(QStringLiteral("TOTALS2TENDERED"));
    auto *method = new QComboBox(&payment);
    method->setObjectName(QStringLiteral("TOTALSMOPCOMBOBOX"));
    method->addItems({QStringLiteral("CASH"), QStringLiteral("VISA")});
    method->setCurrentIndex(1);
    auto *method2 = new QComboBox(&payment);
    method2->setObjectName(QStringLiteral("TOTALSMOP2COMBOBOX"));
    SaleTotal = 20;
    registerCardWindows();
    // Queued for run 1, before the window opens; without it the script would leave no result file.
    reply(1, xchargeReply("SUCCESS", "20.00"));

    // The results are checked straight after this call, so the whole charge has to be over when it
    // returns.
    controls::openWindow(QStringLiteral("XCHARGE"), &payment, QStringLiteral("PURCHASE"));

    EXPECT_TRUE(arguments(1).contains(QStringLiteral("/AMOUNT:20.00")));
    EXPECT_TRUE(CardApproved);
    // The combo box held "VISA" before, so the mixed-case "Visa" shows that the charge wrote the
    // method itself.
    EXPECT_EQ(method->currentText(), QStringLiteral("Visa"));
    // TX42 is the transaction number that xchargeReply puts in by default.
    EXPECT_EQ(payment.property("SXCTRANSACTIONID").toString(), QStringLiteral("TX42"));
    EXPECT_EQ(payment.property("SAPPROVEDAMT").toString(), QStringLiteral("20.00"));
    // The registry is shared by the whole test program, so an empty factory takes the place of the
    // real window for later tests.
    controls::registerWindow(QStringLiteral("XCHARGE"), controls::WindowFactory());
}

} // namespace
