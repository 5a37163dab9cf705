// The register's commands around the sale: the command buttons beyond item
// entry, the inventory status box, the fast-scan switch, the toolbar
// switch, and the menu bar with its keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolBar>

#include "common/clipboard.h"
#include "controls/helpviewer.h"
#include "controls/screenarea.h"
#include "controls/windows.h"
#include "register_station.h"
#include "shell/getid.h"
#include "support/named_child.h"
#include "support/recorded_status.h"
#include "support/scoped_window.h"
#include "tables/passwords.h"

namespace
{

using RegisterCommands = RegisterStation;

// Reports one fixed width for any widget, so a test chooses the screen size itself and does not
// depend on the display it runs on.
class FixedScreen : public ScreenArea
{
  public:
    explicit FixedScreen(int width) : width_(width) {}
    int clientWidth(const QWidget *) override { return width_; }

  private:
    int width_;
};

// Collects each copied text in order and appends it rather than replacing the last one, so a test
// can count the copies as well as read them.
class RecordedClipboard : public Clipboard
{
  public:
    void setText(const QString &text) override { texts.append(text); }
    QStringList texts;
};

// Picks one value out of the status box text, whose lines end in CR LF and read "label : value".
// The label must stand at the start of the line, directly before the separator. For "Total Items :
// 5" the label has 11 characters and the separator 3, so the value starts at 14 and "5" comes
// back. A missing label gives a readable phrase, which then shows up in the failed comparison.
QString statusLine(const QString &text, const QString &label)
{
    for (const QString &line : text.split("\r\n"))
        if (line.startsWith(label + " : "))
            return line.mid(label.size() + 3);
    return "(no line " + label + ")";
}

// Runs all the percents through one open sale, so each round also has to replace the caption and
// the percent the round before left behind. For example "0" comes after 150 and must bring the
// caption back to plain "Discount".
TEST_F(RegisterCommands, TheDiscountPadPutsThePercentOnTheDiscountButton)
{
    struct Case {
        QString typed; // empty: the pad is cancelled
        QString caption;
        double percent;
    };
    const Case cases[] = {
        {"12.5", "Discount 12.5%", 12.5},
        {"150", "Discount 150%", 150}, // no upper bound
        {"0", "Discount", 0},
        {"", "Discount", 0},
    };
    AccessLevel = 4;
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A change amount is put in place first, so that finding it empty once the pad is open
        // proves that the command cleared it.
        pos->SLECHANGE("5.00");
        // The handler is queued before the command and runs while the pad is open, inside
        // DISCOUNTBUTTON. It is therefore the place to look at states that exist only during the
        // dialog, such as the disabled total button, which must be enabled again afterwards. The
        // case is captured by value.
        dialogs.then([pos, c](QDialog *pad) {
            EXPECT_EQ(pad->windowTitle(), "ENTER A PERCENT DISCOUNT...");
            EXPECT_TRUE(pos->SLECHANGE().isEmpty()) << "the change goes before the pad opens";
            EXPECT_FALSE(pos->OCCPOSSALETOTAL->isEnabled());
            // A cancelled pad answers with Rejected and leaves "0" in PadText, the variable
            // through which an accepted pad hands over its number.
            if (c.typed.isEmpty()) {
                PadText = "0";
                return int(QDialog::Rejected);
            }
            PadText = c.typed;
            return int(QDialog::Accepted);
        });
        pos->DISCOUNTBUTTON();
        EXPECT_EQ(pos->OCCDISCOUNTBUTTON->text(), c.caption);
        EXPECT_TRUE(pos->OCCPOSSALETOTAL->isEnabled());
        // The next recomputation of the totals takes the percent.
        pos->SHOWSUBTOTAL();
        EXPECT_EQ(pos->NAMT_DISCOUNT, c.percent);
    }
}

// Presses the button twice, first with the password system off and then with it on. The message
// count must stay at 1 after the second press, which shows that the sign-in went through without
// the refusal.
TEST_F(RegisterCommands, TheStaffButtonSignsInOnlyWhenStaffIdsAreInUse)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->STAFFBUTTON();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "STAFF ID'S NOT IN USE");
    EXPECT_EQ(messages.last().text,
              "TO USE STAFF ID'S PLEASE TURN ON THE PASSWORD SYSTEM IN THE SETUP SCREEN.");

    PasswordsRequired = true;
    RecordedStatus status;
    // Stands in for the sign-in prompt: it sets the globals an accepted sign-in leaves behind and
    // returns no window, so no dialog has to be answered. The name is given in capitals because
    // the button is expected to show it as "Jane Doe".
    testsupport::ScopedWindow signIn("GETID", [](QWidget *) -> QWidget * {
        CurrentStaff = "JANE DOE";
        PasswordAccepted = true;
        return nullptr;
    });
    pos->STAFFBUTTON();
    EXPECT_EQ(status.lines(), QStringList{"Staff ID..."});
    EXPECT_EQ(pos->OCCSTAFFBUTTON->text(), "Jane Doe");
    EXPECT_EQ(messages.count(), 1u);
}

// Signing in through the staff button gives the register the new user's
// discount rights, whoever was signed in before; a refused ID leaves the
// trainee on the staff button until the prompt is answered.
TEST_F(RegisterCommands, TheStaffButtonGivesTheNewUserTheDiscountRightsOfHisLevel)
{
    struct Case {
        bool staffDiscount; // the location lets every staff member discount
        QStringList ids;    // typed into the prompt, one per opening
        QString button;
        bool discount;
    };
    // The ID 9999 belongs to nobody in the user list, so rows that start with it need a second
    // opening of the prompt. In the last row the clerk has level 1 and still gets the discount,
    // because the location's setting grants it to everyone.
    const Case cases[] = {
        {false, {"4444"}, "Boss", true},         {false, {"1111"}, "Clerk", false},
        {false, {"9999", "4444"}, "Boss", true}, {false, {"9999", "1111"}, "Clerk", false},
        {true, {"4444"}, "Boss", true},          {true, {"1111"}, "Clerk", true},
    };
    // Here the real GETID dialog is used, since the test depends on how it accepts and refuses
    // typed IDs.
    testsupport::ScopedWindow prompt("GETID",
                                     [](QWidget *owner) -> QWidget * { return new GETID(owner); });
    // The list holds the value passwordValue makes from an ID and the program folder, while the
    // prompt is given the plain ID. The last figure of each entry is the access level.
    UserList = {{"BOSS", passwordValue("4444", ProgramFolder), 4},
                {"CLERK", passwordValue("1111", ProgramFolder), 1}};
    PasswordsRequired = true;
    // The user list and the password switch are globals. The guard resets them however the test
    // ends, including when a failed ASSERT returns early.
    const auto reset = qScopeGuard([] {
        UserList.clear();
        PasswordsRequired = false;
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ids.join(",").toStdString() + (c.staffDiscount ? " staff discount" : ""));
        // The setup field is written before the window is opened, so the new register starts with
        // this row's setting.
        setSetupField("STAFFDISC", c.staffDiscount);
        POS *pos = open();
        ASSERT_NE(pos, nullptr);
        // A supervisor stood signed in first: his rights must not stay.
        dialogs.then([](QDialog *d) {
            auto *id = qobject_cast<GETID *>(d);
            EXPECT_NE(id, nullptr);
            if (id) {
                id->findChild<QLineEdit *>("ODCSLESTAFF_ID")->setText("4444");
                id->ID_OKBUTTON();
            }
            return d->result();
        });
        pos->STAFFBUTTON();
        // Without this check a row expecting no discount could pass merely because the button had
        // never been enabled. It has to be on before the clerk can lose it.
        ASSERT_TRUE(pos->OCCDISCOUNTBUTTON->isEnabled());
        // One handler is queued for each expected opening, all before the single button press
        // below. With 9999 and 4444 the first opening is refused and cancelled, the second finds
        // "Trainee" on the button and is accepted, and the press ends with "Boss" and the discount
        // allowed.
        for (int i = 0; i < c.ids.size(); ++i) {
            dialogs.then([pos, id = c.ids[i], i](QDialog *d) {
                auto *prompt = qobject_cast<GETID *>(d);
                EXPECT_NE(prompt, nullptr);
                if (i > 0) {
                    EXPECT_EQ(pos->OCCSTAFFBUTTON->text(), "Trainee") << "between tries";
                }
                if (!prompt)
                    return d->result();
                prompt->findChild<QLineEdit *>("ODCSLESTAFF_ID")->setText(id);
                prompt->ID_OKBUTTON();
                // A refused ID leaves the prompt open: the register's own
                // sign-in gives up this opening and asks again.
                if (!PasswordAccepted)
                    prompt->CANCELBUTTON();
                return d->result();
            });
        }
        pos->STAFFBUTTON();
        EXPECT_EQ(pos->OCCSTAFFBUTTON->text(), c.button);
        EXPECT_EQ(pos->LDISCOUNT, c.discount);
        EXPECT_EQ(pos->OCCDISCOUNTBUTTON->isEnabled(), c.discount);
    }
}

// Opens the status box under four different sort orders and reads its lines back by label. The box
// must report the order in use and leave that order selected, with the table on the first record
// of it.
TEST_F(RegisterCommands, TheStatusBoxDescribesTheInventoryAndLeavesItsOrder)
{
    // One item of the inventory is deleted.
    {
        // The record is locked before it is deleted, and the change is committed before the lock
        // is released. The block ends this inventory object before the register opens the file for
        // itself.
        INVENTORYSERVER inventory(ActiveInventoryFile, true, false);
        inventory.GoTo(2);
        ASSERT_TRUE(inventory.RLock());
        inventory.Delete();
        inventory.Commit();
        inventory.Unlock();
    }
    struct Case {
        INVENTORYSERVER::Order order;
        QString sort;
    };
    const Case cases[] = {
        {INVENTORYSERVER::ByCode, "Stock Code"},
        {INVENTORYSERVER::ByName, "Item Name"},
        {INVENTORYSERVER::ByDept, "Department"},
        {INVENTORYSERVER::ByYtdTotal, "YTDTOTAL"},
    };
    AccessLevel = 4;
    DayFirstDates = false;
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sort.toStdString());
        // Clearing the messages in each round keeps the expected count at 1 for the box of this
        // round.
        messages.clear();
        pos->OINVENTORY->SetOrder(c.order);
        pos->OINVENTORY->GoTop();
        // The first record depends on the order, so its number is noted anew for each one. Moving
        // to the bottom afterwards makes the final position check meaningful, since the command
        // has to move the table back to the top itself.
        const quint32 first = pos->OINVENTORY->RecNo();
        pos->OINVENTORY->GoBottom();
        pos->POSGETINFO();
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().title, "INVENTORY / SYSTEM STATUS");
        const QString text = messages.last().text;
        EXPECT_EQ(statusLine(text, "Current Sort"), c.sort);
        EXPECT_EQ(statusLine(text, "Current Inventory"), ActiveInventoryFile);
        EXPECT_EQ(statusLine(text, "Total Items"), "5") << "the deleted item is not counted";
        EXPECT_EQ(statusLine(text, "Shared Access"), "Yes");
        EXPECT_EQ(statusLine(text, "File Locked"), "No");
        EXPECT_EQ(statusLine(text, "Records Locked"), "0");
        // Only the three letters of the extension are exchanged and the dot stays, so a name
        // ending in ".DBF" is expected with ".CDX".
        EXPECT_EQ(statusLine(text, "Active Index File"),
                  pos->OINVENTORY->FileSpec().chopped(3) + "CDX");
        // The amount of memory differs between machines, so only the unit is checked. The date
        // below is likewise checked by its length of five characters alone.
        EXPECT_TRUE(statusLine(text, "System Memory").endsWith(" MB"));
        EXPECT_EQ(statusLine(text, "Last Updated").size(), 5);
        const xbase::Table &table = pos->OINVENTORY->workarea().table();
        // A deleted xBase record keeps its place in the file until the table is packed. The size
        // therefore counts 6 records although the box reports 5 items; the header and one closing
        // byte are added.
        EXPECT_EQ(statusLine(text, "File Size"),
                  QString::number(table.recordLength() * 6 + table.headerLength() + 1));
        EXPECT_TRUE(text.endsWith(QString(70, '-') + "\r\n"));
        EXPECT_EQ(pos->OINVENTORY->OrderNumber(), int(c.order));
        EXPECT_EQ(pos->OINVENTORY->RecNo(), first) << "on its first record";
    }
    // Item entry still finds its codes.
    pos->OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
    // The box is opened once more under the code order and an item is scanned straight after it,
    // so a table left in a state where lookups fail would show as a missing row.
    pos->POSGETINFO();
    scan(*pos, "2002");
    EXPECT_EQ(rows(*pos).size(), 1);
}

// Expected texts are worked out from the starting state, because the switch may begin either way.
// If details were being skipped at the start, the first press turns skipping off, the button reads
// "Detail On" and the status line says OFF.
TEST_F(RegisterCommands, FastScanAndDetailSwitchTheNextItemsDialog)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    RecordedStatus status;
    const bool start = SkipItemDetail;
    pos->POSSCANMODE();
    EXPECT_EQ(SkipItemDetail, !start);
    EXPECT_EQ(pos->OCCPOSGETPLUDETAILBUTTON->text(), start ? "Detail On" : "Detail Off");
    EXPECT_EQ(status.lines().last(), QString("Fast scanning mode ") + (start ? "OFF" : "ON"));
    // Two presses of the detail button and a second press of the scan switch must bring the flag
    // back to its starting value, which also leaves the global as the test found it.
    pos->POSGETPLUDETAILBUTTON();
    pos->POSGETPLUDETAILBUTTON();
    pos->POSSCANMODE();
    EXPECT_EQ(SkipItemDetail, start);
}

TEST_F(RegisterCommands, OnANarrowScreenTheToolbarAndTheStatusBarTakeTurns)
{
    // The screen object is declared before the service that refers to it. Locals are destroyed in
    // reverse order, so it outlives that use.
    FixedScreen narrow(640);
    ScopedService<ScreenArea> use(narrow);
    QMainWindow shell;
    shell.statusBar()->show();
    // The fixture's own window gives way to one whose parent is a main window, because the command
    // also has to reach that window's status bar.
    delete window_;
    window_ = new POS(&shell);
    POS *pos = window_;
    RegisterToolbarFlag = true; // as the Point Of Sale command opens it

    pos->POSTOOLBAR();
    // The main window is never shown here, so a plain isVisible() would be false for both bars.
    // isVisibleTo() and isHidden() tell what each bar was set to regardless of that.
    EXPECT_FALSE(testsupport::namedChild<QToolBar>(pos, "POSTOOLBAR")->isVisibleTo(pos));
    EXPECT_FALSE(shell.statusBar()->isHidden());
    // The choice is also written to the settings, as the words TRUE and FALSE.
    EXPECT_EQ(station().settings().GETSTRING("POS", "Toolbar"), "FALSE");

    pos->POSTOOLBAR();
    EXPECT_TRUE(testsupport::namedChild<QToolBar>(pos, "POSTOOLBAR")->isVisibleTo(pos));
    EXPECT_TRUE(shell.statusBar()->isHidden());
    EXPECT_TRUE(RegisterToolbarFlag);
    EXPECT_EQ(station().settings().GETSTRING("POS", "Toolbar"), "TRUE");
    // The main window is a local and would delete its child at the end of the test, leaving the
    // fixture's pointer dangling. Deleting the register first and clearing the pointer avoids a
    // second delete.
    delete window_; // before the main window it belongs to
    window_ = nullptr;
}

TEST_F(RegisterCommands, TheHelpButtonOpensHelpAndGivesTheFocusBack)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->OCCHB_POS->click();
    EXPECT_NE(pos->findChild<controls::HelpViewer *>(), nullptr);
    EXPECT_EQ(pos->focusWidget(), static_cast<QWidget *>(pos->ODCPLUNUM));
}

// Every command of a button, the tool bar or the menu ends with the focus
// in the stock-code field, wherever it was.
TEST_F(RegisterCommands, TheClientMovesAndTheToolBarsCommandsGiveTheFocusBack)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // A table of member function pointers lets the same focus check run over every listed command,
    // with the name kept beside it for the failure trace.
    const struct {
        const char *name;
        void (POS::*command)();
    } commands[] = {
        {"CLGOTOP", &POS::CLGOTOP},
        {"CLSKIPNEXT", &POS::CLSKIPNEXT},
        {"CLSKIPPREVIOUS", &POS::CLSKIPPREVIOUS},
        {"CLGOBOTTOM", &POS::CLGOBOTTOM},
        {"POSGETINFO", &POS::POSGETINFO},
        {"POSTOOLBAR", &POS::POSTOOLBAR},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.name);
        // The focus is first moved to the line items and checked there. Otherwise a command that
        // does nothing about the focus would pass, since the stock-code field could still have it
        // from the round before.
        pos->ODCLINEITEMS->setFocus();
        ASSERT_EQ(pos->focusWidget(), static_cast<QWidget *>(pos->ODCLINEITEMS));
        (pos->*c.command)();
        EXPECT_EQ(pos->focusWidget(), static_cast<QWidget *>(pos->ODCPLUNUM));
    }
    // The help topic that no command is bound to opens its topic only.
    pos->ODCLINEITEMS->setFocus();
    pos->POSGETHELP();
    EXPECT_NE(pos->findChild<controls::HelpViewer *>(), nullptr);
    EXPECT_EQ(pos->focusWidget(), static_cast<QWidget *>(pos->ODCLINEITEMS));
}

// A caption the sale gives the Discount button later is drawn whole, and
// the caption itself stays as the sale gave it.
TEST_F(RegisterCommands, TheDiscountButtonsCaptionFitsWhateverItSays)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->show();
    QPushButton *discount = pos->OCCDISCOUNTBUTTON;
    // The normal size is noted before any caption is set, and the shortest caption comes last, so
    // the final check shows that shrinking for a longer text does not stick.
    const qreal normal = discount->font().pointSizeF();
    for (const char *caption : {"Discount 10%", "Discount 15%", "Discount"}) {
        SCOPED_TRACE(caption);
        discount->setText(QString::fromLatin1(caption));
        // Grabbing paints the button at once, so the font is measured after a paint with the new
        // caption. The limit leaves 10 pixels of the width free for the frame.
        discount->grab();
        EXPECT_EQ(discount->text(), QString::fromLatin1(caption));
        EXPECT_LE(QFontMetricsF(discount->font()).horizontalAdvance(caption),
                  discount->width() - 10);
    }
    EXPECT_EQ(discount->font().pointSizeF(), normal) << "a short caption has its own size back";
}

// The staff button shows the signed-in staff member's name whole, a long
// one too, as the sign-in at the staff button leaves it.
TEST_F(RegisterCommands, TheStaffButtonShowsTheSignedInNameWhole)
{
    testsupport::ScopedWindow prompt("GETID",
                                     [](QWidget *owner) -> QWidget * { return new GETID(owner); });
    // Two long names come before a very short one. They are stored in capitals and expected on the
    // button with only the first letter of each word large.
    UserList = {{"CHRISTOPHERS", passwordValue("1212", ProgramFolder), 2},
                {"MAXIMILIANA B", passwordValue("1313", ProgramFolder), 2},
                {"JO", passwordValue("1414", ProgramFolder), 2}};
    PasswordsRequired = true;
    const auto reset = qScopeGuard([] {
        UserList.clear();
        PasswordsRequired = false;
    });
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->show();
    QPushButton *staff = pos->OCCSTAFFBUTTON;
    for (const auto &[id, name] : {std::pair{"1212", "Christophers"},
                                   std::pair{"1313", "Maximiliana B"}, std::pair{"1414", "Jo"}}) {
        SCOPED_TRACE(name);
        dialogs.then([id](QDialog *d) {
            auto *prompt = qobject_cast<GETID *>(d);
            EXPECT_NE(prompt, nullptr);
            if (prompt) {
                // The ID is typed and confirmed with Return as a user would do it, so the prompt's
                // own key handling is part of the path here.
                QTest::keyClicks(prompt->findChild<QLineEdit *>("ODCSLESTAFF_ID"),
                                 QString::fromLatin1(id));
                QTest::keyClick(prompt->findChild<QLineEdit *>("ODCSLESTAFF_ID"), Qt::Key_Return);
            }
            return d->result();
        });
        pos->STAFFBUTTON();
        ASSERT_EQ(staff->text(), QString::fromLatin1(name));
        staff->grab();
        // The style is asked for the rectangle it leaves for a push button's contents, so the name
        // is measured against the real room inside the frame, in width and in height.
        QStyleOptionButton option;
        option.initFrom(staff);
        option.text = staff->text();
        const QRect room =
            staff->style()->subElementRect(QStyle::SE_PushButtonContents, &option, staff);
        EXPECT_LE(QFontMetricsF(staff->font()).horizontalAdvance(staff->text()), room.width());
        EXPECT_LE(QFontMetricsF(staff->font()).height(), room.height());
    }
}

TEST_F(RegisterCommands, TheMenuKeysWorkFromTheStockCodeField)
{
    AccessLevel = 4;
    RecordedClipboard clipboard;
    ScopedService<Clipboard> useClipboard(clipboard);
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // Qt delivers shortcuts only to the active window, so the test waits for activation before it
    // sends a key.
    pos->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pos));
    pos->ODCPLUNUM->setFocus();

    // Copy with nothing selected in the field copies the client's address.
    QTest::keyClick(pos->ODCPLUNUM, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.texts.size(), 1);
    // Next past the last client.
    QTest::keyClick(pos->ODCPLUNUM, Qt::Key_PageDown);
    // The count of 1 also shows that the copy before it raised no message. F12 has to come last,
    // because it closes the window.
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "BOTTOM");
    // Exit.
    QTest::keyClick(pos->ODCPLUNUM, Qt::Key_F12);
    EXPECT_TRUE(pos->isClosed());
}

TEST_F(RegisterCommands, TheWindowClosesOnlyThroughItsOwnCommands)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    EXPECT_FALSE(pos->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Gift card balances need a card path that can ask for them.
    EXPECT_FALSE(pos->menuCommand("GIFTCARDBALANCE")->isEnabled());
    // The setting is written first and the register opened again, so the entry's enabled state is
    // taken from a window started with it.
    station().settings().WRITESTRING("POS", "Use MPS", "TRUE");
    pos = open();
    ASSERT_NE(pos, nullptr);
    EXPECT_TRUE(pos->menuCommand("GIFTCARDBALANCE")->isEnabled());
    // The toolbar's buttons are the menu's own entries.
    QList<QAction *> menuActions;
    // The search goes through submenus too. The comparison below is by pointer, so a tool bar
    // button with the same caption but its own action would fail.
    for (QMenu *menu : testsupport::namedChild<QMenuBar>(pos, "POSMENU")->findChildren<QMenu *>())
        menuActions += menu->actions();
    int tools = 0;
    for (QAction *tool : testsupport::namedChild<QToolBar>(pos, "POSTOOLBAR")->actions()) {
        if (tool->isSeparator())
            continue;
        // Separators are passed over, so the total of 7 counts real buttons only. It also keeps
        // the loop from passing on an empty tool bar.
        ++tools;
        EXPECT_TRUE(menuActions.contains(tool)) << tool->iconText().toStdString();
    }
    EXPECT_EQ(tools, 7);
}

} // namespace
