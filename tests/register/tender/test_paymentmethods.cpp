// The payment-method list from the register: who may open it, the fields
// it shows, the lists and the exact bytes of "mop.cfg" it leaves, Reset
// Defaults, and the characters the file's fields cannot hold.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "register/sale/itemdialogregistry.h"
#include "register/tender/paymentmethods.h"
#include "register_station.h"

namespace
{

// Opens the payment-options dialog through CONFIGUREMOP, edits its eleven fields and compares what
// is left in three global lists and in "mop.cfg". TenderNames holds the names without gaps,
// AccountTenderNames leaves out the three account names, and TenderSlotNames keeps each position
// and marks an unused one "Empty". Being global, the lists are set afresh by the constructor, and
// the destructor takes the access level back to 0. Edits run inside CONFIGUREMOP, so `configure`
// queues them first, and each ends with the OK button.
class PaymentMethods : public RegisterStation
{
  protected:
    PaymentMethods()
    {
        registerSaleItemDialogs();
        TenderNames = builtInTenderNames();
        AccountTenderNames = TenderNames.mid(0, 8);
        AccessLevel = 4;
    }
    ~PaymentMethods() override { AccessLevel = 0; }

    static QString mopPath() { return ProgramFolder + "mop.cfg"; }
    static QByteArray mopBytes()
    {
        QFile file(mopPath());
        // The marker tells a missing file from one that exists but is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    // Payment Options on the register; `work` edits the list.
    void configure(POS &pos, std::function<void(POS_MOP &)> work)
    {
        dialogs.then([work](QDialog *dialog) {
            auto *list = qobject_cast<POS_MOP *>(dialog);
            EXPECT_NE(list, nullptr);
            if (!list)
                return int(QDialog::Rejected);
            work(*list);
            return list->result();
        });
        pos.CONFIGUREMOP();
    }
};

TEST_F(PaymentMethods, BelowLevelThreeTheListIsRefused)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    AccessLevel = 2;
    pos->CONFIGUREMOP();
    EXPECT_EQ(messages.last().text, "Sorry, you don't have the access level required to do that.");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PaymentMethods, TheNamesBecomeTheListsAndTheFileAtOnce)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // A quantity keyed for the next item.
    dialogs.then([](QDialog *) {
        PadText = "3";
        return int(QDialog::Accepted);
    });
    pos->QTYBUTTON1();
    // The quantity must really be held here, or finding it dropped after the list closes would
    // prove nothing.
    ASSERT_EQ(LineQtyText, "3");
    configure(*pos, [](POS_MOP &d) {
        EXPECT_EQ(d.windowTitle(), "PAYMENT OPTIONS");
        EXPECT_EQ(d.ODCSLEMOP[0]->text(), "Cash");
        EXPECT_EQ(d.ODCSLEMOP[4]->text(), "Discover");
        EXPECT_EQ(d.ODCSLEMOP[8]->text(), "On Account ");
        EXPECT_EQ(d.ODCSLEMOP[10]->text(), "Layaway    ");
        // The indexes count from 0, and the failure message adds 1 to give the slot number. Cash
        // and the three account names are fixed.
        for (int k : {0, 8, 9, 10})
            EXPECT_TRUE(d.ODCSLEMOP[k]->isReadOnly()) << k + 1;
        EXPECT_FALSE(d.ODCSLEMOP[1]->isReadOnly());

        d.ODCSLEMOP[1]->clear();
        // Keys are sent instead of setting the text, because a line edit applies its validator to
        // typing and not to setText.
        QTest::keyClicks(d.ODCSLEMOP[1], "AMERICAN EXPRESS"); // stops at 11 characters
        EXPECT_EQ(d.ODCSLEMOP[1]->text(), "AMERICAN EX");
        // The file's fields are unquoted: a comma would split them.
        d.ODCSLEMOP[2]->clear();
        QTest::keyClicks(d.ODCSLEMOP[2], "a,m|ex");
        EXPECT_EQ(d.ODCSLEMOP[2]->text(), "am|ex");
        d.ODCSLEMOP[4]->clear();
        d.MOPOKBUTTON();
    });
    // Names are saved with capitalised words and no padding, so "am|ex" becomes "Am|ex", while the
    // account names keep their trailing blanks. The cleared fifth slot leaves no field at all: ten
    // names from eleven slots.
    EXPECT_EQ(mopBytes(), QByteArray("Cash,American Ex,Am|ex,Mastercard,Gift Card,Debit Card,"
                                     "Check,On Account ,Price Quote,Layaway    ,"));
    EXPECT_EQ(TenderNames.size(), 10);
    EXPECT_EQ(AccountTenderNames, QStringList({"Cash", "American Ex", "Am|ex", "Mastercard",
                                               "Gift Card", "Debit Card", "Check"}));
    // Slots do not close up: Gift Card stays at index 5 here, though it has moved to index 4 in
    // TenderNames.
    EXPECT_EQ(TenderSlotNames.value(4), "Empty");
    EXPECT_EQ(TenderSlotNames.value(5), "Gift Card");
    EXPECT_EQ(TenderSlotNames.value(8), "On Account ");
    EXPECT_EQ(LineQtyText, "0.00") << "closing the list drops the quantity keyed";

    // The list as the file left it: the account names below slot 8 show
    // as empty slots, and so does a part of an account name.
    TenderNames = QStringList{"Cash", "Quote", "Visa", "On Account ", "Price Quote", "Layaway    "};
    configure(*pos, [](POS_MOP &d) {
        EXPECT_EQ(d.ODCSLEMOP[1]->text(), "");
        EXPECT_EQ(d.ODCSLEMOP[2]->text(), "Visa");
        EXPECT_EQ(d.ODCSLEMOP[3]->text(), "");
        d.MOPOKBUTTON();
    });
    EXPECT_EQ(mopBytes(), QByteArray("Cash,Visa,On Account ,Price Quote,Layaway    ,"));
}

TEST_F(PaymentMethods, AFieldOfBlanksIsAnEmptySlot)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    configure(*pos, [](POS_MOP &d) {
        d.ODCSLEMOP[1]->clear();
        QTest::keyClicks(d.ODCSLEMOP[1], "   ");
        // One field is typed and the other set directly, so blanks count as empty whichever way
        // they got there.
        d.ODCSLEMOP[6]->setText("  ");
        d.MOPOKBUTTON();
    });
    // Slots 1 and 6, Visa and Debit Card, drop out, which leaves nine of the eleven names.
    EXPECT_EQ(mopBytes(), QByteArray("Cash,Amex,Mastercard,Discover,Gift Card,Check,On Account ,"
                                     "Price Quote,Layaway    ,"));
    EXPECT_EQ(AccountTenderNames,
              QStringList({"Cash", "Amex", "Mastercard", "Discover", "Gift Card", "Check"}));
    EXPECT_EQ(TenderNames.size(), 9);
    EXPECT_EQ(TenderSlotNames.value(1), "Empty");
    EXPECT_EQ(TenderSlotNames.value(6), "Empty");
}

TEST_F(PaymentMethods, ResetDefaultsErasesTheFileAndTheBuiltInListWritesNone)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    {
        // The inner block closes the file, so its bytes are written before the dialog is asked to
        // erase it.
        QFile file(mopPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Cash,Visa,On Account ,Price Quote,Layaway    ,");
    }
    TenderNames = QStringList{"Cash", "Visa", "On Account ", "Price Quote", "Layaway    "};
    configure(*pos, [](POS_MOP &d) {
        d.MOPDEFAULTBUTTON();
        // Checked while the dialog is still open: the reset does not wait for OK.
        EXPECT_FALSE(QFile::exists(mopPath())) << "erased at once";
        EXPECT_EQ(TenderNames, builtInTenderNames());
        // The fields are refilled at once with the built-in names, which are padded to 11
        // characters.
        EXPECT_EQ(d.ODCSLEMOP[3]->text(), "Mastercard ");
        d.MOPOKBUTTON();
    });
    // OK on an unchanged built-in list must not bring the file back.
    EXPECT_FALSE(QFile::exists(mopPath()));
    EXPECT_EQ(TenderNames, builtInTenderNames());
    EXPECT_EQ(TenderSlotNames.value(1), "Visa       ");
}

} // namespace
