// Gift cards reached from the register as a cashier would: a gift card
// sold and saved is activated through the card program with its value, one
// reloaded is added to with its value, and the menu's gift-card balance asks
// the card program.
#include <QLineEdit>

#include "register/card_program.h"
#include "register/tender/giftcards.h"
#include "save_station.h"

namespace
{

class GiftCardSale : public SaveStation
{
  protected:
    GiftCardSale()
    {
        QList<TestItem> items = testItems();
        items.append({"GC25", "GIFT CARD 25", 25.00, false, false, 100, "GIFT CARD"});
        fillInventory(items);
        station().settings().WRITESTRING("POS", "Use XCharge", "TRUE");
        station().settings().WRITESTRING("POS", "ICVerify Path", fake.path());
    }
    FakeCardProgram fake{station().root() + QStringLiteral("fake/")};
    RecordedJobs jobs;
    ScopedService<RawPrinter> printer{jobs};
};

TEST_F(GiftCardSale, SoldCardIsActivatedWithItsValueWhenTheSaleIsSaved)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "GC25");
    messages.answer(MessageReply::Ok); // the card is ready to swipe
    pay(*pos, "Cash       ", 25.00);
    ASSERT_EQ(fake.runs(), 1);
    const QStringList args = fake.arguments(1);
    EXPECT_EQ(args.value(0), QStringLiteral("/TRANSACTIONTYPE:GIFTISSUE"));
    EXPECT_EQ(args.value(2), QStringLiteral("/AMOUNT:25.00"));
    EXPECT_EQ(messages.boxes().front().title, QStringLiteral("GIFT CARD ACTIVATION"));
}

// With both card paths on, the card program serves the gift cards while the
// value dialog still asks issue or reload: a reload rung up and paid for is
// put on the card with its amount when the sale is saved.
TEST_F(GiftCardSale, AReloadPaidForIsAddedToTheCardWhenTheSaleIsSaved)
{
    station().settings().WRITESTRING("POS", "Use MPS", "TRUE");
    registerGiftCardWindows();
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(UseXCharge && UseMps);
    dialogs.then([](QDialog *dialog) {
        auto *value = qobject_cast<GIFTISSUEAMT *>(dialog);
        EXPECT_NE(value, nullptr);
        if (!value)
            return int(QDialog::Rejected);
        value->findChild<QLineEdit *>(QStringLiteral("SLEGIFTVALUE"))->setText("40");
        value->RELOADBUTTON();
        return value->result();
    });
    scan(*pos, "GC25");
    ASSERT_TRUE(pos->LINEITEMS().contains(QLatin1String("RELOAD")));
    fake.reply(1, xchargeReply("SUCCESS", "40.00", "XXXXXXXXXXXX9999", "GIFT", "GIFT"));
    messages.answer(MessageReply::Ok); // the card is ready to swipe
    pay(*pos, "Cash       ", 40.00);
    ASSERT_EQ(fake.runs(), 1);
    const QStringList args = fake.arguments(1);
    EXPECT_EQ(args.value(0), QStringLiteral("/TRANSACTIONTYPE:GIFTRETURN"));
    EXPECT_EQ(args.value(2), QStringLiteral("/AMOUNT:40.00"));
    EXPECT_EQ(messages.boxes().front().text,
              QStringLiteral("PLEASE PREPARE TO SWIPE A GIFT CARD TO RELOAD MORE VALUE.\r\r"
                             "PRESS OK WHEN READY."));
    EXPECT_EQ(messages.count(), 1u) << messages.last().text.toStdString();
}

TEST_F(GiftCardSale, MenuBalanceAsksTheCardProgram)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(pos->menuCommand("GIFTCARDBALANCE")->isEnabled());
    fake.reply(1, xchargeReply("SUCCESS", "0.00"));
    messages.answer(MessageReply::Ok);
    pos->menuCommand("GIFTCARDBALANCE")->trigger();
    EXPECT_EQ(fake.arguments(1).value(0), QStringLiteral("/TRANSACTIONTYPE:GIFTBALANCEINQUIRY"));
    EXPECT_EQ(messages.count(), 1u) << messages.last().text.toStdString();
}

} // namespace
