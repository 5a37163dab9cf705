// The Security page: the switches stored at the click, the trainee mode, the
// user grid with its masked password column, adding and deleting users; and
// the Options page: the counters, the reward proposals and the date order.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "common/dates.h"
#include "controls/dbbrowser.h"
#include "settings/optionspage.h"
#include "settings/userstab.h"
#include "settings_station.h"
#include "support/focus_keys.h"
#include "tables/passwords.h"
#include "tables/users.h"

namespace
{

class SecurityPage : public SettingsStation
{
  protected:
    USERSTAB *openPage()
    {
        if (!open())
            return nullptr;
        return qobject_cast<USERSTAB *>(window_->findChild<QWidget *>("USERSTAB"));
    }
    void closeWindow()
    {
        window_->close();
        delete window_;
    }
    // Opens the page in an active window, as a user has it on screen, and
    // presses Add User with the mouse; gives the users' grid.
    DBBROWSER *clickAddUser()
    {
        USERSTAB *page = openPage();
        if (!page)
            return nullptr;
        window_->show();
        window_->activateWindow();
        if (!QTest::qWaitForWindowActive(window_))
            return nullptr;
        QTest::mouseClick(page->findChild<QPushButton *>("ADDUSERBUTTON"), Qt::LeftButton);
        return page->OSFUSERSBROWSER()->grid();
    }
    static void addUsers(std::initializer_list<std::tuple<const char *, const char *, int>> users)
    {
        USERS t(ProgramFolder + "USERS.DBF", false, false);
        t.Zap();
        for (const auto &[name, password, level] : users) {
            ASSERT_TRUE(t.Append());
            t.USERNAM(name);
            t.P_WORD(QString::fromLatin1(password));
            t.PRV(level);
            t.Commit();
        }
        t.Unlock();
    }
    static QStringList listed()
    {
        QStringList names;
        for (const UserRow &row : UserList)
            names << row.name.trimmed();
        return names;
    }
    // Selects the grid row of the user named `name`.
    static void selectUser(USERSTAB &page, const QString &name)
    {
        DBBROWSER *grid = page.OSFUSERSBROWSER()->grid();
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            if (grid->model()->index(row, 1).data().toString().trimmed() == name)
                grid->setCurrentIndex(grid->model()->index(row, 1));
    }
};

} // namespace

TEST_F(SecurityPage, DeletingTheLastValidUserTurnsThePasswordOptionsOff)
{
    addUsers({{"ANNA", "secret", 4}, {"", "nobody", 1}});
    setSetupField("ACTIVE", true);
    setSetupField("STAFF_ID", true);
    setSetupField("TIMECLOCK", true);
    PasswordsRequired = true;
    USERSTAB *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->check("ACTIVE")->isChecked());
    selectUser(*page, "ANNA");
    page->DELUSERBUTTON();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "WARNING");
    EXPECT_FALSE(PasswordsRequired);
    EXPECT_TRUE(UserList.isEmpty());
    for (const char *f : {"ACTIVE", "STAFF_ID", "VOID_ID", "TIMECLOCK"}) {
        EXPECT_FALSE(page->check(f)->isChecked()) << f;
        EXPECT_FALSE(setupField(f).toBool()) << f;
    }
}

TEST_F(SecurityPage, DeletingOneOfSeveralUsersKeepsTheOthers)
{
    addUsers({{"ANNA", "secret", 4}, {"BOB", "pw", 2}, {"CARL", "x", 1}});
    setSetupField("ACTIVE", true);
    USERSTAB *page = openPage();
    ASSERT_NE(page, nullptr);
    selectUser(*page, "BOB");
    page->DELUSERBUTTON();
    EXPECT_EQ(listed(), (QStringList{"ANNA", "CARL"}));
    EXPECT_TRUE(page->check("ACTIVE")->isChecked());
    EXPECT_EQ(messages.count(), 0u);
    // On the shared table the deleted user stays in the file, hidden.
    closeWindow();
    USERS t(ProgramFolder + "USERS.DBF", true, true);
    int shown = 0;
    for (t.GoTop(); !t.EOF_(); t.Skip())
        ++shown;
    EXPECT_EQ(shown, 2);
}

TEST_F(SecurityPage, AddUserCloseAndTheMaskedPassword)
{
    addUsers({{"ANNA", "secret", 4}});
    QFile::remove(ProgramFolder + "USERS.CDX");
    QFile::remove(ProgramFolder + "users.cdx");
    USERSTAB *page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(QFile::exists(ProgramFolder + "USERS.CDX"));
    EXPECT_FALSE(page->check("TRAINEEMODE")->isChecked());
    page->ADDUSERBUTTON();
    DBBROWSER *grid = page->OSFUSERSBROWSER()->grid();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // The new user stands first; the password column never shows a password.
    EXPECT_EQ(grid->model()->index(0, 2).data().toString().trimmed(), "1");
    const QModelIndex password = grid->model()->index(1, 3);
    auto *delegate = static_cast<QStyledItemDelegate *>(grid->itemDelegateForColumn(3));
    EXPECT_EQ(delegate->displayText(password.data(), QLocale()), kPasswordMask);
    // Typing a new password stores its one-way value; an empty one keeps it.
    const QString before = USERS(ProgramFolder + "USERS.DBF", true, true).P_WORD();
    EXPECT_FALSE(page->OSFUSERSBROWSER()->storePassword(1, ""));
    EXPECT_TRUE(page->OSFUSERSBROWSER()->storePassword(1, "newpass"));
    page->check("TRAINEEMODE")->setChecked(true);
    closeWindow();
    EXPECT_EQ(station.settings().GETSTRING("POS", "Trainee Mode"), "TRUE");
    EXPECT_EQ(listed(), (QStringList{"ANNA"})) << "the row without a name or password";
    EXPECT_EQ(UserList.first().password, passwordValue("newpass", ProgramFolder).toUpper());
    USERS t(ProgramFolder + "USERS.DBF", true, true);
    t.SetIndex(ProgramFolder + "USERS.CDX");
    t.GoTop();
    EXPECT_TRUE(t.USERNAM().trimmed().isEmpty());
    EXPECT_EQ(t.PRV(), 1);
    EXPECT_TRUE(t.PWCHANGE());
    EXPECT_TRUE(t.P_WORD().trimmed().isEmpty());
    t.Skip();
    EXPECT_NE(t.P_WORD(), before);
    EXPECT_NE(t.P_WORD().trimmed(), "NEWPASS");
}

// A user typed in as a user types: the name, Tab, the level, Tab, one click
// on the password cell and the password. Each lands in its own field, and
// the password is stored as its one-way value, never as typed.
TEST_F(SecurityPage, TabMovesFromCellToCellAndAClickOpensThePassword)
{
    addUsers({{"", "", 1}});
    USERSTAB *page = openPage();
    ASSERT_NE(page, nullptr);
    window_->show();
    DBBROWSER *grid = page->OSFUSERSBROWSER()->grid();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid, 'B');
    ASSERT_NE(grid->editor(), nullptr);
    QTest::keyClicks(grid->editor(), "OB");
    QTest::keyClick(grid->editor(), Qt::Key_Tab);
    EXPECT_EQ(grid->editor(), nullptr);
    EXPECT_EQ(grid->currentIndex().column(), 2);
    QTest::keyClick(grid, '3');
    ASSERT_NE(grid->editor(), nullptr);
    QTest::keyClick(grid->editor(), Qt::Key_Tab);
    EXPECT_EQ(grid->currentIndex().column(), 3);

    const QRect cell = grid->visualRect(grid->model()->index(0, 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    auto *password = qobject_cast<QLineEdit *>(grid->editor());
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(password->text().isEmpty());
    QTest::keyClicks(password, "pw9");
    QTest::keyClick(password, Qt::Key_Tab);
    EXPECT_EQ(grid->editor(), nullptr);
    closeWindow();

    USERS t(ProgramFolder + "USERS.DBF", true, true);
    t.GoTop();
    EXPECT_EQ(t.USERNAM().trimmed(), "BOB");
    EXPECT_EQ(t.PRV(), 3);
    EXPECT_EQ(t.P_WORD(), passwordValue("pw9", ProgramFolder));
}

TEST_F(SecurityPage, ASwitchIsStoredAtTheClick)
{
    USERSTAB *page = openPage();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->check("VOID_ID"), Qt::LeftButton);
    // Committed with the record when the window closes, whichever way.
    closeWindow();
    EXPECT_TRUE(setupField("VOID_ID").toBool());
}

using OptionsPage = SettingsStation;

TEST_F(OptionsPage, CountersProposalsAndDateOrder)
{
    auto counters = [] {
        DBSERVER t(tablePath(StoreTable::Numbers), true, true);
        t.GoTop();
        QList<qint64> values;
        for (const char *f : {"LASTCUSTNO", "LASTINVNO", "LAST_PO", "LAST_RMA"})
            values << qint64(t.FieldGet(f).toDouble());
        return values;
    };
    auto setCounter = [](const char *field, double value) {
        DBSERVER t(tablePath(StoreTable::Numbers), true, false);
        t.GoTop();
        ASSERT_TRUE(t.RLock());
        t.FieldPut(field, value);
        t.Commit();
        t.Unlock();
    };
    setCounter("LASTCUSTNO", 1234567);
    const QList<qint64> start = counters();
    for (const char *f : {"DP_FACTOR", "DP_THRESHO", "DP_RATE"})
        setSetupField(f, 0.0);
    ASSERT_NE(open(), nullptr);
    auto *page =
        qobject_cast<SPECIALOPTIONSTAB *>(window_->findChild<QWidget *>("SPECIALOPTIONSTAB"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->edit("SLENEXTCUST")->text(), "1234568"); // seven digits
    EXPECT_EQ(page->edit("DP_FACTOR")->text(), "1.00");
    EXPECT_EQ(page->edit("DP_THRESHO")->text(), "500");
    EXPECT_EQ(page->edit("DP_RATE")->text(), "10.00");
    // Another station draws an invoice and a client number meanwhile; the
    // page changes only the purchase-order number, to a smaller one.
    setCounter("LASTINVNO", start[1] + 5);
    setCounter("LASTCUSTNO", start[0] + 1);
    page->edit("SLENEXTPONO")->setText("900");
    QTest::mouseClick(page->check("UK_DATE"), Qt::LeftButton);
    window_->SETUPCLOSE();
    EXPECT_EQ(counters(), (QList<qint64>{start[0] + 1, start[1] + 5, 899, start[3]}));
    EXPECT_TRUE(DayFirstDates);
    EXPECT_EQ(dateToText(QDate(2024, 3, 7)), "07/03/2024");
    EXPECT_DOUBLE_EQ(setupField("DP_THRESHO").toDouble(), 500);
    EXPECT_EQ(station.settings().GETSTRING("SHUTDOWN", "AUTOBACKUP"), "FALSE");

    // No edits: nothing moves; the next invoice number n leaves n - 1.
    const QList<qint64> now = counters();
    ASSERT_NE(open(), nullptr);
    window_->close();
    EXPECT_EQ(counters(), now);
    ASSERT_NE(open(), nullptr);
    page = qobject_cast<SPECIALOPTIONSTAB *>(window_->findChild<QWidget *>("SPECIALOPTIONSTAB"));
    page->edit("SLENEXTINVNO")->setText("5000");
    QTest::mouseClick(page->check("UK_DATE"), Qt::LeftButton);
    window_->close();
    EXPECT_EQ(counters()[1], 4999);
    EXPECT_FALSE(DayFirstDates);
    messages.clear();
    ASSERT_NE(open(), nullptr);
    page = qobject_cast<SPECIALOPTIONSTAB *>(window_->findChild<QWidget *>("SPECIALOPTIONSTAB"));
    page->MPSINFOBUTTON();
    EXPECT_EQ(messages.last().title, "GIFT CARDS");
}

// Add User as a user works it, with the keys: the new row's name, Tab, its
// level, Tab; Shift+Tab (as Backtab or as Tab with Shift held) goes back.
// Every key moves one cell, and each entry lands in its own field.
TEST_F(SecurityPage, AddUserThenTabAndShiftTabMoveOneCellEach)
{
    addUsers({{"ANNA", "secret", 4}});
    DBBROWSER *grid = clickAddUser();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 1)).center());
    grid->setFocus(); // as the click gives it on a desktop
    ASSERT_EQ(grid->currentIndex().column(), 1);
    testsupport::walkCells(grid, {
                                     {"ZED", Qt::Key_Tab, Qt::NoModifier, 2},
                                     {"4", Qt::Key_Tab, Qt::NoModifier, 3},
                                     {"", Qt::Key_Backtab, Qt::ShiftModifier, 2},
                                     {"", Qt::Key_Tab, Qt::ShiftModifier, 1},
                                     {"", Qt::Key_Tab, Qt::NoModifier, 2},
                                 });
    closeWindow();
    USERS t(ProgramFolder + "USERS.DBF", true, true);
    bool found = false;
    for (t.GoTop(); !t.EOF_(); t.Skip())
        if (t.USERNAM().trimmed() == "ZED") {
            found = true;
            EXPECT_EQ(t.PRV(), 4);
            EXPECT_TRUE(t.P_WORD().trimmed().isEmpty()) << "nobody chose a password";
        }
    EXPECT_TRUE(found);
}

// Add User as a new owner works it, with the keys alone: the name typed
// straight after the button, Tab, the level, Tab, the password. One row
// comes of it, with its three columns filled.
TEST_F(SecurityPage, AddUserTakesTheNameTypedNext)
{
    addUsers({{"ANNA", "secret", 4}});
    DBBROWSER *grid = clickAddUser();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->editor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), grid->editor());
    EXPECT_EQ(grid->currentIndex().column(), 1);
    testsupport::walkCells(grid, {
                                     {"Mary Jane", Qt::Key_Tab, Qt::NoModifier, 2},
                                     {"3", Qt::Key_Tab, Qt::NoModifier, 3},
                                     {"pw9", Qt::Key_Tab, Qt::NoModifier, 0},
                                 });
    closeWindow();
    USERS t(ProgramFolder + "USERS.DBF", true, true);
    QStringList names;
    for (t.GoTop(); !t.EOF_(); t.Skip()) {
        names << t.USERNAM().trimmed();
        if (t.USERNAM().trimmed() == "MARY JANE") {
            EXPECT_EQ(t.PRV(), 3);
            EXPECT_EQ(t.P_WORD(), passwordValue("pw9", ProgramFolder));
        }
    }
    EXPECT_EQ(names, (QStringList{"ANNA", "MARY JANE"}));
}
