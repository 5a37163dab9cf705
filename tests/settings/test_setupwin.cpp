// The settings window's frame: how Tools > Setup opens it, its pages, menu,
// keys and tool bar, the audit entry of each opening, and what Save And Exit
// refreshes and writes (the password confirmation, the return address).
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

#include "controls/helpviewer.h"
#include "settings/setuppage.h"
#include "settings_station.h"
#include "shell/shellwindow.h"
#include "support/named_child.h"

namespace
{

// An unreadable or missing file gives an empty array. The contents expected in these tests are
// never empty, so a missing file fails the comparison.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

using SetupWindow = SettingsStation;

TEST_F(SetupWindow, ToolsSetupOpensTheWindowOnTheLocationsRecord)
{
    PosOnStartup = true; // no sign-in at the main window's construction
    STANDARDSHELLWINDOW shell;
    shell.OPENSETUP();
    const QList<QMdiSubWindow *> frames = shell.findChild<QMdiArea *>()->subWindowList();
    ASSERT_EQ(frames.size(), 1);
    auto *window = qobject_cast<SETUPWIN *>(frames.first()->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().trimmed(), "SETUP POS");
    // Its own record object, shared on the program folder's table, on the
    // record the main window found; the main window holds none of its own.
    ASSERT_NE(window->OSETUP(), nullptr);
    // Canonical paths make two spellings of one file equal, whatever links or relative parts they
    // contain.
    EXPECT_EQ(QFileInfo(window->OSETUP()->FileSpec()).canonicalFilePath(),
              QFileInfo(ProgramFolder + "SETUP.DBF").canonicalFilePath());
    EXPECT_EQ(window->OSETUP()->RecNo(), quint32(DialogNumber));
    // The search goes through all descendants, so this also shows that no page opened a table
    // object of its own.
    EXPECT_EQ(window->findChildren<DBSERVER *>().size(), 1);
    QStringList captions;
    for (int i = 0; i < window->ODCSETUPTABS()->count(); ++i)
        captions << window->ODCSETUPTABS()->tabText(i);
    EXPECT_EQ(captions, (QStringList{"Taxes   ", "POS   ", "Printer   ", "Hardware   ", "Security",
                                     "Options   "}));
    EXPECT_EQ(window->ODCSETUPTABS()->currentIndex(), 0);

    // Flattens the menu bar into one list: a top entry by its text, its items after it with ">"
    // and their command number. An item without a number would show 0.
    QStringList menu;
    for (QAction *top : window->menuBar()->actions()) {
        menu << top->text();
        if (top->menu())
            for (QAction *item : top->menu()->actions())
                menu << ">" + item->text() + " " + QString::number(item->data().toInt());
    }
    EXPECT_EQ(menu, (QStringList{"&Setup", ">&Save And Exit\tF12 17404", ">&Printer Setup 17405",
                                 ">&File Info 17406", "&Edit", ">Invoice &Header / Footer 17408",
                                 "&Help\tALT+F1", "&User Guide"}));
    QStringList tools;
    for (QAction *action : testsupport::namedChild<QToolBar>(window, "Toolbar")->actions())
        tools << (action->isSeparator() ? "-" : action->text() + "/" + action->toolTip());
    EXPECT_EQ(tools, (QStringList{"Close/Save and exit", "-", "Help/Help"}));
    EXPECT_FALSE(testsupport::namedChild<QToolBar>(window, "Toolbar")->isMovable());

    // Save And Exit closes it and the record is no longer held.
    window->SETUPCLOSE();
    // No event loop runs here, so a deletion put off with deleteLater() has to be carried out by
    // hand before the frame list is checked. The window pointer is not used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shell.findChild<QMdiArea *>()->subWindowList().isEmpty());
}

// Without a location record (its addition refused) the window stands on no
// record: what is typed reaches no other location's record.
TEST_F(SetupWindow, WithoutALocationRecordNothingIsWritten)
{
    // Read before the window exists, to be compared with the same field after the typing and the
    // close.
    const QVariant company = setupField("COMPANY");
    DialogNumber = 0;
    auto *window =
        qobject_cast<SETUPWIN *>(controls::makeWindow(QStringLiteral("SETUPWIN"), &owner_));
    window_ = window;
    ASSERT_NE(window, nullptr);
    // Standing at the end of the table means there is no current record for the typed text to go
    // to.
    EXPECT_TRUE(window->OSETUP()->EOF_());
    typeInto(testsupport::namedChild<QLineEdit>(window, "COMPANY"), "ELSEWHERE");
    window->close();
    EXPECT_EQ(setupField("COMPANY"), company);
}

TEST_F(SetupWindow, EachOpeningAppendsTheAuditEntry)
{
    struct Case {
        const char *staff;
        bool ukDate;
        const char *expected;
    };
    // An empty staff name is logged as STAFF, and spaces around a name are dropped. The day is 7
    // March: 03/07 with the month first, 07/03 with UK_DATE on. The uneven line ends are part of
    // the entry and are compared byte for byte.
    const Case cases[] = {
        {"", false, "\r\n>>STAFF ON 03/07/2024 AT 09:05:02\r\n  ACCESSED ADMIN FUNCTIONS \n\r\n\r"},
        {"  ANNA ", true,
         "\r\n>>ANNA ON 07/03/2024 AT 09:05:02\r\n  ACCESSED ADMIN FUNCTIONS \n\r\n\r"},
    };
    QByteArray expected;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        CurrentStaff = c.staff;
        setSetupField("UK_DATE", c.ukDate);
        ASSERT_NE(open(), nullptr);
        // The log is not emptied between the cases, so the second comparison holds both entries
        // and would fail if an opening replaced the first.
        expected += c.expected;
        EXPECT_EQ(fileBytes(ProgramFolder + "VOEVENT.LOG"), expected);
    }
}

// F12 and Alt+F1 reach the settings window from every page, ahead of the
// main window's Exit (also F12).
TEST_F(SetupWindow, SaveAndHelpKeysWorkOnEveryPage)
{
    PosOnStartup = true;
    STANDARDSHELLWINDOW shell;
    shell.show();
    // One pass for each of the six tabs. F12 closes the window at the end of a pass, so every page
    // is tried in a newly opened one.
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page);
        shell.OPENSETUP();
        ASSERT_EQ(shell.findChild<QMdiArea *>()->subWindowList().size(), 1);
        auto *window =
            qobject_cast<SETUPWIN *>(shell.findChild<QMdiArea *>()->subWindowList()[0]->widget());
        ASSERT_NE(window, nullptr);
        window->ODCSETUPTABS()->setCurrentIndex(page);
        QWidget *target = window->ODCSETUPTABS()->currentWidget();
        // A line edit gets the key before its parents do, so where the page has one the keys are
        // sent there; otherwise the page itself takes them.
        if (auto *edit = target->findChild<QLineEdit *>())
            target = edit;
        QTest::keyClick(target, Qt::Key_F1, Qt::AltModifier);
        auto *help = window->findChild<controls::HelpViewer *>();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        help->close();
        QTest::keyClick(target, Qt::Key_F12);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(shell.findChild<QMdiArea *>()->subWindowList().isEmpty());
        // F12 must have closed the settings window only; had the main window's Exit taken it, the
        // shell would be gone from view.
        EXPECT_TRUE(shell.isVisible());
    }
    EXPECT_EQ(messages.count(), 0u);
}

// Save And Exit asks about passwords when a password option is on; No keeps
// the window open with the passwords switch and the Login command already
// refreshed.
TEST_F(SetupWindow, SaveAndExitConfirmsThePasswordOptions)
{
    struct Case {
        const char *field; // switched on, or none
        MessageReply answer;
        bool closes;
    };
    // Any one of the three options brings up the question. No leaves the window open, Yes lets it
    // close, and with no option on nothing is asked.
    const Case cases[] = {
        {nullptr, MessageReply::Ok, true},
        {"ACTIVE", MessageReply::No, false},
        {"STAFF_ID", MessageReply::No, false},
        {"TIMECLOCK", MessageReply::Yes, true},
    };
    PosOnStartup = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field ? c.field : "none");
        // All three fields are written in each case, so at most one is on and none is left from
        // the case before. The test for null comes first because the first case has no field.
        for (const char *f : {"ACTIVE", "STAFF_ID", "TIMECLOCK"})
            setSetupField(f, c.field && QByteArray(c.field) == f);
        // A new main window for each case: a settings window kept open by No goes with it and
        // cannot be found by the next case.
        STANDARDSHELLWINDOW shell;
        QAction *login = shell.command(4176);
        // Login and the passwords switch both start on, so in the three cases without ACTIVE
        // finding them off shows that the save refreshed them.
        login->setEnabled(true);
        PasswordsRequired = true;
        shell.OPENSETUP();
        auto *window =
            qobject_cast<SETUPWIN *>(shell.findChild<QMdiArea *>()->subWindowList()[0]->widget());
        ASSERT_NE(window, nullptr);
        messages.clear();
        // An answer is queued only where a question is expected; the first case's Ok is not used.
        if (c.field)
            messages.answer(c.answer);
        window->SETUPCLOSE();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(messages.count(), c.field ? 1u : 0u);
        if (c.field) {
            EXPECT_EQ(messages.last().title, "PLEASE CONFIRM...");
            EXPECT_EQ(messages.last().text,
                      "You have selected user options that will require the use of passwords to "
                      "access Tolvane.\r\rHave you set up at least one administrator (level 4) "
                      "password? Do you know what that password is?");
        }
        // Only ACTIVE turns passwords on. STAFF_ID and TIMECLOCK bring up the question as well,
        // but leave the switch and the Login command off.
        const bool active = c.field && QByteArray(c.field) == "ACTIVE";
        EXPECT_EQ(PasswordsRequired, active);
        EXPECT_EQ(login->isEnabled(), active);
        EXPECT_EQ(shell.findChild<QMdiArea *>()->subWindowList().isEmpty(), c.closes);
        // The address file appears only when the window closes, so No stops the save before that
        // step.
        EXPECT_EQ(QFile::exists(DataFolder + "RETADDR.ADD"), c.closes);
        // Removed so that the next case's check cannot be met by this case's file.
        QFile::remove(DataFolder + "RETADDR.ADD");
    }
}

TEST_F(SetupWindow, SaveAndExitWritesTheReturnAddressAndTheSaleValues)
{
    struct Case {
        const char *name;
        QList<std::pair<const char *, const char *>> fields;
        QByteArray expected;
        bool quebec;
    };
    // The city line with nothing in it: the two spaces that separate city, state and ZIP, the
    // ZIP's 10 characters and CR, 13 bytes in all.
    const QByteArray blank13 = "  " + QByteArray(10, ' ') + "\r";
    // Company and address lines are filled to 30 characters: 15 letters and 15 spaces for the
    // first. Empty ones are left out, but the city line is always written. Its ZIP is filled to
    // 10, so "B3H 1A1" gets 3 spaces. A country takes 20 characters and has no CR after it. QC, PQ
    // and QUE count as Quebec, and small letters do too.
    const Case cases[] = {
        {"the example",
         {{"COMPANY", "NORTHWIND GIFTS"},
          {"ADDR1", "12 BAY ROAD"},
          {"CITY", "HALIFAX"},
          {"STATE", "NS"},
          {"ZIP", "B3H 1A1"}},
         QByteArray("NORTHWIND GIFTS") + QByteArray(15, ' ') + "\r12 BAY ROAD" +
             QByteArray(19, ' ') + "\rHALIFAX NS B3H 1A1   \r",
         false},
        {"all blank", {}, blank13, false},
        {"company and country",
         {{"COMPANY", "ACME"}, {"COUNTRY", "CANADA"}},
         "ACME" + QByteArray(26, ' ') + "\r" + blank13 + "CANADA" + QByteArray(14, ' '),
         false},
        {"qc", {{"STATE", "qc"}}, " qc " + QByteArray(10, ' ') + "\r", true},
        {"PQ", {{"STATE", "PQ"}}, " PQ " + QByteArray(10, ' ') + "\r", true},
        {"QUE", {{"STATE", "QUE"}}, " QUE " + QByteArray(10, ' ') + "\r", true},
        {"ON", {{"STATE", "ON"}}, " ON " + QByteArray(10, ' ') + "\r", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied first, since a case lists only the fields it needs and the record keeps those of
        // the case before.
        for (const char *f : {"COMPANY", "ADDR1", "ADDR2", "CITY", "STATE", "ZIP", "COUNTRY"})
            setSetupField(f, QString());
        for (const auto &[field, value] : c.fields)
            setSetupField(field, QString::fromLatin1(value));
        setSetupField("TAX1NAME", "GST");
        setSetupField("TAX1", 5.0);
        setSetupField("TAX2", 9.975);
        setSetupField("DISC4CASH", 2.5);
        // Starts as the opposite of what is expected, so the check passes only if the save really
        // sets it.
        QuebecFlag = !c.quebec;
        ASSERT_NE(open(), nullptr);
        window_->SETUPCLOSE();
        EXPECT_EQ(fileBytes(DataFolder + "RETADDR.ADD"), c.expected);
        EXPECT_EQ(QuebecFlag, c.quebec);
        // The name reaches the sale filled to 20 characters: "GST" and 17 spaces.
        EXPECT_EQ(SaleTax1Name, QString("GST").leftJustified(20));
        EXPECT_DOUBLE_EQ(SaleTax1Rate, 5.0);
        EXPECT_DOUBLE_EQ(SaleTax2Rate, 9.975);
        EXPECT_DOUBLE_EQ(CashDiscountRate, 2.5);
    }
    EXPECT_EQ(messages.count(), 0u);
}

// A return address that cannot be written keeps the old file and says so;
// the window still closes.
TEST_F(SetupWindow, AnUnwritableReturnAddressKeepsTheOldFile)
{
    const QString path = DataFolder + "RETADDR.ADD";
    {
        // The inner block closes the file, and so writes it out, before the folder's rights are
        // changed.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("OLD ADDRESS\r");
    }
    // The folder loses its write permission, not the file: nothing in it can be created, renamed
    // or replaced.
    ASSERT_TRUE(QFile::setPermissions(DataFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Tries whether the permission has any effect. If the open succeeds it also creates the probe
    // file, which the branch below removes.
    const bool guarded = !QFile(DataFolder + "probe").open(QIODevice::WriteOnly);
    if (!guarded) { // running with rights that ignore file modes
        QFile::setPermissions(DataFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        QFile::remove(DataFolder + "probe");
        // The old file has to go first, because a folder cannot be made under a name in use. That
        // is why the old text is compared only when guarded is true.
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkdir(path)); // a folder in the file's place cannot be replaced
    }
    ASSERT_NE(open(), nullptr);
    window_->SETUPCLOSE();
    // Given back before the ASSERT, so that a failure does not leave the folder locked.
    QFile::setPermissions(DataFolder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "FILE ERROR CODE");
    EXPECT_FALSE(messages.last().text.isEmpty());
    if (guarded) {
        EXPECT_EQ(fileBytes(path), "OLD ADDRESS\r");
    }
    // A window already deleted and one merely hidden both count as closed.
    EXPECT_FALSE(window_ && window_->isVisible());
}

TEST_F(SetupWindow, FileInfoNamesBothSettingsFiles)
{
    ASSERT_NE(open(), nullptr);
    window_->menuCommand("SETUPFILEINFO")->trigger();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "FILE INFO");
    // Both paths are shown in capitals, folder included, so the expected text is built from the
    // station's own paths in the same way.
    EXPECT_EQ(messages.last().text, "The current setup files are " +
                                        tablePath(StoreTable::Setup).toUpper() + " and " +
                                        (SettingsFolder + "Tolvane40.ini").toUpper());
}
