// The new location code dialog: what typing leaves in the field, when OK is
// enabled, and what OK and Cancel hand back through DialogText, driven as
// the main window's New Inventory command drives it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/globals.h"
#include "controls/windows.h"
#include "inventory/inventorywindows.h"
#include "inventory/locationcode.h"
#include "support/named_child.h"
#include "support/scripted_dialogs.h"

namespace
{

TEST(LocationCodeDialog, TypingDecidesWhetherOkIsEnabledAndWhatItReturns)
{
    struct Case {
        const char *typed;
        const char *shown;
        bool okEnabled;
    };
    const Case cases[] = {
        {"a", "A", false},     {"ab", "AB", false}, {"ab1", "AB1", true}, // letters and a digit
        {"1ab", "1AB", false}, // the first character must be a letter
        {"abc", "ABC", true},  // capitals as typed
        {" ab", " AB", false}, // a leading blank is not a letter
        {"a b", "A B", true},  // a blank inside is kept
        {"ab ", "AB ", false}, // trailing blanks do not count
        {"xyzw", "XYZ", true}, // at most three characters
        {"", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        DialogText = QStringLiteral("untouched");
        LOCATIONCODEDIALOG dialog;
        ASSERT_NE(dialog.findChild<QLineEdit *>("SLELOCATIONCODE"), nullptr);
        ASSERT_NE(testsupport::namedChild<QPushButton>(&dialog, "OKBUTTON"), nullptr);
        EXPECT_FALSE(testsupport::namedChild<QPushButton>(&dialog, "OKBUTTON")->isEnabled());
        QTest::keyClicks(dialog.findChild<QLineEdit *>("SLELOCATIONCODE"),
                         QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.findChild<QLineEdit *>("SLELOCATIONCODE")->text(),
                  QString::fromLatin1(c.shown));
        EXPECT_EQ(testsupport::namedChild<QPushButton>(&dialog, "OKBUTTON")->isEnabled(),
                  c.okEnabled);
        if (c.okEnabled) {
            testsupport::namedChild<QPushButton>(&dialog, "OKBUTTON")->click();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(DialogText, QString::fromLatin1(c.shown).trimmed());
        }
    }
}

TEST(LocationCodeDialog, DeletingACharacterDisablesOkAgainAndEnterPressesNothing)
{
    DialogText.clear();
    LOCATIONCODEDIALOG dialog;
    dialog.show();
    QTest::keyClicks(dialog.findChild<QLineEdit *>("SLELOCATIONCODE"), QStringLiteral("ab1"));
    ASSERT_TRUE(testsupport::namedChild<QPushButton>(&dialog, "OKBUTTON")->isEnabled());
    // Neither button is the default: Enter in the field closes nothing.
    QTest::keyClick(dialog.findChild<QLineEdit *>("SLELOCATIONCODE"), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(DialogText.isEmpty());
    QTest::keyClick(dialog.findChild<QLineEdit *>("SLELOCATIONCODE"), Qt::Key_Backspace);
    EXPECT_EQ(dialog.findChild<QLineEdit *>("SLELOCATIONCODE")->text(), QStringLiteral("AB"));
    EXPECT_FALSE(testsupport::namedChild<QPushButton>(&dialog, "OKBUTTON")->isEnabled());
}

// Opened by its class name, run modally as the New Inventory command runs it
// (which empties DialogText first).
TEST(LocationCodeDialog, TheRegisteredClassLeavesTheCodeOnOkAndNothingOnCancel)
{
    registerInventoryWindows();
    ASSERT_TRUE(controls::hasWindow("_LOCATIONCODE"));
    struct Case {
        const char *typed;
        bool ok;
        const char *expected;
    };
    const Case cases[] = {{"nyc", true, "NYC"}, {"nyc", false, ""}, {"b2", false, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.ok ? " OK" : " Cancel"));
        ScriptedDialogs dialogs;
        dialogs.then([&](QDialog *d) {
            auto *dialog = qobject_cast<LOCATIONCODEDIALOG *>(d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return int(QDialog::Rejected);
            QTest::keyClicks(dialog->findChild<QLineEdit *>("SLELOCATIONCODE"),
                             QString::fromLatin1(c.typed));
            if (c.ok)
                dialog->OKBUTTON();
            else
                dialog->CANCELBUTTON();
            return dialog->result();
        });
        DialogText.clear();
        EXPECT_TRUE(controls::openWindow("_LOCATIONCODE", nullptr).registered);
        EXPECT_EQ(DialogText, QString::fromLatin1(c.expected));
        EXPECT_EQ(dialogs.shown(), QStringList{QStringLiteral("_LOCATIONCODE")});
    }
}

} // namespace
