// The register's menu bar: its menus, entries and keys, and the entries that
// follow the access level of the user signed in.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

#include "sale_dialogs_station.h"
#include "support/named_child.h"
#include "support/scoped_window.h"

namespace
{

// Tests here change the access level and the password switch, which are globals. The destructor
// resets both after each test, even one that a failed assertion ended early.
class RegisterMenu : public SaleDialogs
{
  protected:
    ~RegisterMenu() override
    {
        AccessLevel = 0;
        PasswordsRequired = false;
    }
    // Finds a menu entry by the number kept in its action's data, looking only at actions that
    // belong directly to the register window. An unknown number records a failure and returns
    // null, so a caller that uses the result directly must pass a number that exists.
    static QAction *entry(POS &pos, int number)
    {
        for (QAction *action : pos.findChildren<QAction *>(Qt::FindDirectChildrenOnly))
            if (action->data().toInt() == number)
                return action;
        ADD_FAILURE() << "no entry " << number;
        return nullptr;
    }
    // The enabled state of the entries that follow the access level.
    static QList<bool> accessStates(POS &pos)
    {
        QList<bool> states;
        // The order of these numbers is the order of the expected lists in the access level test.
        // Changing one means changing the other.
        for (int number : {8681, 8682, 8683, 8701, 8705, 8653})
            states << entry(pos, number)->isEnabled();
        return states;
    }
};

// Checks the menu bar as fixed data first, then sends one entry and one key through it to show
// that they are connected.
TEST_F(RegisterMenu, TheMenusEntriesAndKeys)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    QStringList titles;
    for (QAction *top : testsupport::namedChild<QMenuBar>(pos, "POSMENU")->actions())
        titles << top->text();
    EXPECT_EQ(titles, QStringList({"&Transaction", "&Clients", "&History", "&Reports", "T&ools",
                                   "&Window", "&Help"}));
    EXPECT_EQ(testsupport::namedChild<QMenuBar>(pos, "POSMENU")->actions().at(0)->statusTip(),
              "POS menu");

    struct Case {
        int number;
        const char *caption;
        const char *operation;
    };
    // Captions are compared exactly, including trailing spaces. The ampersand marks the mnemonic
    // letter, and the text after the tab is the key shown beside the entry.
    const Case cases[] = {
        {8637, "&Stock Item\tF2", "POSADDITEM"},
        {8642, "&Credits \tF3", "CREDITMENU"},
        {8655, "&Invoice Database\tShift+F2", "DISPLAYINVOICES"},
        {8676, "&Top\tCtrl+Page Up", "CLGOTOP"},
        {8683, "&Customer Orders", "BACK_ORDER_LOG"},
        {8704, "&Delete Old Price &Quotes", "POSQUOTEDELETE"},
        {8709, "&User Guide ", "ONLINEMANUAL"},
        {8710, "&Help\tAlt+F1", "HB_POS2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        QAction *action = entry(*pos, c.number);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), c.caption);
        EXPECT_EQ(action->objectName(), c.operation);
    }
    // The Clients menu as it stands: its separators, its submenus in place.
    QStringList clients;
    // Separators become "-" and the key text after the tab is cut off, so "&Top\tCtrl+Page Up"
    // would be listed as "&Top". The list then shows order and grouping only.
    for (QAction *action : testsupport::namedChild<QMenu>(pos, "Clients")->actions())
        clients << (action->isSeparator() ? QString("-") : action->text().section('\t', 0, 0));
    EXPECT_EQ(clients, QStringList({"Customer &Orders", "&Invoices", "&Quotes", "&Layaways",
                                    "Purchase &History", "-", "&Find Client", "&New Client",
                                    "&Edit Client", "-", "&Ship To...", "&Clear Client",
                                    "&Delete Client", "-", "Shipping La&bel", "Print An En&velope",
                                    "Co&py To Clipboard", "-", "&Go To..."}));
    EXPECT_EQ(entry(*pos, 8667)->property("helpTopic").toString(), "Shipto");
    EXPECT_EQ(entry(*pos, 8681)->property("helpTopic").toString(), "ItemSalesLog");

    // The accelerator table: 33 keys, none twice, F1 alone not among them.
    QSet<QKeySequence> keys;
    // The counter takes every bound action while the set drops repeats. Both reach 33 only if no
    // two entries share a key. Each bound entry must also show its key, which is why a tab is
    // expected in its caption.
    int bound = 0;
    for (QAction *action : pos->findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
        if (action->shortcut().isEmpty())
            continue;
        ++bound;
        keys.insert(action->shortcut());
        EXPECT_TRUE(action->text().contains('\t')) << action->text().toStdString();
    }
    EXPECT_EQ(bound, 33);
    EXPECT_EQ(keys.size(), 33);
    EXPECT_FALSE(keys.contains(QKeySequence(Qt::Key_F1)));

    // "&Window" runs nothing; a key runs its entry.
    messages.clear();
    entry(*pos, 8707)->trigger();
    EXPECT_EQ(messages.count(), 0u);
    pos->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pos));
    pos->ODCPLUNUM->setFocus();
    QString opened;
    // The handler runs while the key press is being processed, so the dialog's name is already
    // stored when the press returns. Rejecting the dialog lets the command finish without a
    // choice.
    dialogs.then([&opened](QDialog *dialog) {
        opened = dialog->objectName();
        return int(QDialog::Rejected);
    });
    QTest::keyClick(pos->ODCPLUNUM, Qt::Key_F10);
    EXPECT_EQ(opened, "POSDRAWERMENU");
    EXPECT_EQ(messages.count(), 0u);
}

// Tests the levels in two ways: first with a register opened at each level, then with one open
// register whose user changes.
TEST_F(RegisterMenu, TheAccessLevelEntriesFollowEverySignIn)
{
    struct Case {
        int level;
        QList<bool> states; // 8681, 8682, 8683, 8701, 8705, and 8653 (always on)
    };
    // Level 2 adds 8701 and 8705, level 3 adds the three entries 8681 to 8683, and level 4 adds
    // nothing further. The last column stays on throughout and shows that the other entries are
    // not simply switched together with the whole menu.
    const Case cases[] = {
        {1, {false, false, false, false, false, true}},
        {2, {false, false, false, true, true, true}},
        {3, {true, true, true, true, true, true}},
        {4, {true, true, true, true, true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        AccessLevel = c.level;
        POS *pos = open();
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(accessStates(*pos), c.states);
    }

    AccessLevel = 1;
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    PasswordsRequired = true;
    int signInLevel = 4;
    testsupport::ScopedWindow signIn("GETID", [&](QWidget *) -> QWidget * {
        CurrentStaff = "JANE DOE";
        AccessLevel = signInLevel;
        PasswordAccepted = true;
        return nullptr;
    });
    pos->STAFFBUTTON();
    // The cases start at level 1, so index 3 is level 4 and index 1 is level 2. Going from 1 up to
    // 4 and then down to 2 shows that entries are enabled and also disabled again in a window that
    // stays open.
    EXPECT_EQ(accessStates(*pos), cases[3].states);
    signInLevel = 2;
    pos->STAFFBUTTON();
    EXPECT_EQ(accessStates(*pos), cases[1].states);
}

} // namespace
