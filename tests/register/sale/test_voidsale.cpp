// The supervisor prompt and voiding the sale on screen from the options
// pad: who may approve, what the void writes to the sales log, what giving
// up leaves, and a sale whose card payment was approved.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/sale/optionspad.h"
#include "register/sale/registerwindows.h"
#include "register/sale/voidsale.h"
#include "save_station.h"
#include "support/scoped_window.h"
#include "tables/passwords.h"

namespace
{

class VoidSale : public SaveStation
{
  protected:
    VoidSale()
    {
        registerRegisterWindows();
        // The values the users table holds, with this station's salt.
        const QString clerk = passwordValue("CLERK2", ProgramFolder);
        const QString boss = passwordValue("BOSS3", ProgramFolder);
        UserList = {{"ANNE", clerk, 2}, {"BOB", clerk, 3}, {"CARL", boss, 2}, {"DORA", boss, 4}};
        AccessLevel = 1;
        CurrentStaff = "ANNE";
    }
    ~VoidSale() override
    {
        UserList.clear();
        CardApproved = false;
    }

    // The options pad's Void Sale; `next` queues the dialogs that follow
    // the pad.
    void voidFromPad(POS &pos, const std::function<void()> &next = {})
    {
        dialogs.then([](QDialog *dialog) {
            auto *pad = qobject_cast<POSPOPMENU *>(dialog);
            EXPECT_NE(pad, nullptr);
            if (!pad)
                return int(QDialog::Rejected);
            pad->VOIDSALE();
            return pad->result();
        });
        if (next)
            next();
        pos.POPMENU();
    }
    // The supervisor prompt gets `entry` and OK (null: Cancel).
    void supervisorTypes(const char *entry)
    {
        dialogs.then([entry](QDialog *dialog) {
            auto *prompt = qobject_cast<GETVOID_ID *>(dialog);
            EXPECT_NE(prompt, nullptr);
            if (!prompt)
                return int(QDialog::Rejected);
            EXPECT_EQ(prompt->windowTitle(), "VOID SALE OR RETURNED ITEM");
            EXPECT_EQ(prompt->findChild<QLineEdit *>("ODCSLEVOID_ID")->echoMode(),
                      QLineEdit::Password);
            if (entry) {
                prompt->findChild<QLineEdit *>("ODCSLEVOID_ID")->setText(entry);
                prompt->VOIDOKBUTTON();
            } else {
                prompt->VOIDCANCELBUTTON();
            }
            return prompt->result();
        });
    }
};

TEST_F(VoidSale, OnlyALevelThreeOrFourPasswordApproves)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    struct Case {
        const char *entry;
        bool accepted;
    };
    const Case cases[] = {
        {"clerk2", true}, // ANNE (level 2) is passed over for BOB (level 3)
        {" boss3 ", true},
        {"BOSS", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        supervisorTypes(c.entry);
        PasswordAccepted = !c.accepted;
        pos->VOIDID();
        EXPECT_EQ(PasswordAccepted, c.accepted);
        EXPECT_EQ(AccessLevel, 1);
        EXPECT_EQ(CurrentStaff, "ANNE");
    }
    // Cancel leaves the answer as the caller set it.
    supervisorTypes(nullptr);
    PasswordAccepted = false;
    pos->VOIDID();
    EXPECT_FALSE(PasswordAccepted);
}

// After the prompt, refused or not, the cashier is back in the stock-code
// field and what waited behind the prompt has been done.
TEST_F(VoidSale, ThePromptLeavesTheCashierInTheStockCodeField)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->OCCPOSSALETOTAL->setFocus();
    bool waited = false;
    dialogs.then([&waited](QDialog *dialog) {
        QTimer::singleShot(0, [&waited] { waited = true; });
        qobject_cast<GETVOID_ID *>(dialog)->VOIDCANCELBUTTON();
        return int(QDialog::Rejected);
    });
    PasswordAccepted = false;
    pos->VOIDID();
    EXPECT_FALSE(PasswordAccepted);
    EXPECT_EQ(pos->focusWidget(), static_cast<QWidget *>(pos->ODCPLUNUM));
    EXPECT_TRUE(waited);
}

TEST_F(VoidSale, TheVoidedSaleIsLoggedAndANewSaleStarts)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    // Nothing on screen: no question, nothing logged.
    voidFromPad(*pos);
    EXPECT_TRUE(messages.boxes().empty());

    scan(*pos, "1001");
    scan(*pos, "2002");
    messages.answer(MessageReply::No);
    voidFromPad(*pos);
    EXPECT_EQ(messages.last().title, "CONFIRM");
    EXPECT_EQ(messages.last().text, "Do you want to void this transaction?");
    EXPECT_EQ(rows(*pos).size(), 2);

    messages.answer(MessageReply::Yes);
    voidFromPad(*pos);
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 2);
    for (const Record &line : log) {
        EXPECT_EQ(line["SALESTATUS"].toString(), "VOIDED");
        EXPECT_EQ(line["INVNO"].toString(), "POS-1001");
    }
    EXPECT_TRUE(pos->LINEITEMS().isEmpty());
    EXPECT_EQ(SaleNumber, 1002) << "the voided sale's number stays used";
}

TEST_F(VoidSale, ASupervisorApprovesWhereTheLocationAsksForOne)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    pos->LVOID_ID = true;
    scan(*pos, "1001");

    // Cancel in the prompt, then No: the sale stays and nothing is logged.
    messages.answer({MessageReply::Yes, MessageReply::No});
    voidFromPad(*pos, [this] { supervisorTypes(nullptr); });
    EXPECT_EQ(messages.last().title, "INVALID PASSWORD");
    EXPECT_EQ(messages.last().text, "Do you want to try again?");
    EXPECT_EQ(rows(*pos).size(), 1);
    EXPECT_TRUE(logRecords().isEmpty());

    // A clerk's password, then a supervisor's.
    messages.answer({MessageReply::Yes, MessageReply::Yes});
    voidFromPad(*pos, [this] {
        supervisorTypes("CARL");
        supervisorTypes("boss3");
    });
    EXPECT_EQ(logRecords().size(), 1);
    EXPECT_TRUE(pos->LINEITEMS().isEmpty());
    EXPECT_EQ(AccessLevel, 1);
}

// A return where the location asks for a supervisor: a refused ID and Yes
// ask again and a supervisor's starts the return's item entry; a refused ID
// and No start nothing.
TEST_F(VoidSale, AReturnWaitsForASupervisorWhereTheLocationAsksForOne)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    pos->LVOID_ID = true;
    int picked = 0;
    testsupport::ScopedWindow list = testsupport::ScopedWindow::with<ItemPickListArgs>(
        "INVENTORYPICKLIST", [&picked](QWidget *owner, const ItemPickListArgs &) -> QWidget * {
            ++picked;
            return new QDialog(owner);
        });

    supervisorTypes("CARL");
    messages.answer(MessageReply::Yes);
    supervisorTypes("boss3");
    dialogs.then([](QDialog *) { return int(QDialog::Rejected); }); // the pick list
    pos->POSRETURN();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "NOT AUTHORIZED...");
    EXPECT_EQ(messages.last().text, "INVALID MANAGER PASSWORD. DO YOU WANT TO TRY AGAIN?");
    EXPECT_EQ(picked, 1);

    messages.clear();
    supervisorTypes("WRONG");
    messages.answer(MessageReply::No);
    pos->POSRETURN();
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(rows(*pos).isEmpty());
}

TEST_F(VoidSale, TheCashierIsToldAnApprovedCardWasCharged)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001");
    CardApproved = true;

    // No card path can reverse it: the cashier hears so and keeps the sale.
    messages.answer({MessageReply::Yes, MessageReply::No});
    voidFromPad(*pos);
    EXPECT_EQ(messages.last().title, "CARD WAS CHARGED");
    EXPECT_TRUE(messages.last().text.startsWith("THE CUSTOMER'S CARD WAS CHARGED FOR THIS SALE"));
    EXPECT_EQ(rows(*pos).size(), 1);
    EXPECT_TRUE(logRecords().isEmpty());

    // Told, the cashier voids it all the same.
    messages.answer({MessageReply::Yes, MessageReply::Yes});
    voidFromPad(*pos);
    EXPECT_EQ(messages.last().title, "CARD WAS CHARGED");
    EXPECT_EQ(logRecords().size(), 1);
    EXPECT_TRUE(pos->LINEITEMS().isEmpty());
}

} // namespace
