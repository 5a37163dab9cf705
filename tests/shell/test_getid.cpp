// The staff ID prompt: its window, how an entry is checked against the user
// list and the station's codes, the count of failed entries, Enter and Escape.
#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/secretsettings.h"
#include "controls/dialogresource.h"
#include "shell/getid.h"
#include "support/named_child.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/passwords.h"

namespace
{

// The two blanks before "system" belong to the expected text.
const QString AlertText =
    QStringLiteral("Sorry - too many invalid passwords. Please call the  system administrator.");

// Events go straight to the widget, so neither focus nor a visible window is needed. Key codes of
// letters are those of the capitals, while the text keeps the typed case; turning it into capitals
// is left to the field.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

void pressKey(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Each test starts from an emptied settings file and the same five users, with the codes left out
// until storeCodes is called. The prompt reports through the globals PasswordAccepted,
// CurrentStaff and AccessLevel, which is why they are reset before and after.
class GetidTest : public ::testing::Test
{
  protected:
    // One store for the whole suite: password values are slow to make, so
    // each entry's value is made once.
    static void SetUpTestSuite() { store = new testsupport::TempFolder("tolvane_getid_store"); }
    // The cached values were made with this store's folder, so they are dropped together with it.
    static void TearDownTestSuite()
    {
        delete store;
        store = nullptr;
        values().clear();
    }
    static QHash<QString, QString> &values()
    {
        static QHash<QString, QString> cache;
        return cache;
    }
    static QString storeFolder() { return QString::fromStdString(store->path()) + u'/'; }
    // The value for an entry is computed on first use and then taken from the cache, so calling
    // prepare again for every row stays cheap.
    static QString value(const QString &entry)
    {
        if (!values().contains(entry))
            values().insert(entry, passwordValue(entry, storeFolder()));
        return values().value(entry);
    }

    void SetUp() override { prepare(); }
    // A fresh station: empty settings file, no codes, the five users.
    void prepare()
    {
        // The reset comes first, since it would undo the assignments that follow.
        resetProgramValues();
        // Program folder and password values must belong to the same store, or the entries typed
        // in the tests might not match the user list.
        ProgramFolder = storeFolder();
        SettingsFolder = QString::fromStdString(settings.path()) + u'/';
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(settings.file("config")));
        // Opening for writing empties the file, which removes the codes and the trainee mode of an
        // earlier row.
        QFile station(SettingsFolder + QStringLiteral("Tolvane40.ini"));
        ASSERT_TRUE(station.open(QIODevice::WriteOnly));
        station.close();
        ini = std::make_unique<INIFILESPEC>(SettingsFolder + QStringLiteral("Tolvane40.ini"));
        // The global only borrows the object; ini keeps owning it.
        SettingsIni = ini.get();

        // In user-name order; BOB and CAROL share a password, DAVE's is the
        // override code and ERIN's the trainee code.
        UserList = {
            {QStringLiteral("alice     "), value(QStringLiteral("secret")), 2},
            {QStringLiteral("BOB"), value(QStringLiteral("twin")), 3},
            {QStringLiteral("CAROL"), value(QStringLiteral("twin")), 1},
            {QStringLiteral("DAVE"), value(QStringLiteral("boss")), 1},
            {QStringLiteral("ERIN"), value(QStringLiteral("learn")) + QStringLiteral("  "), 2},
        };
        // Guards the tests themselves: without a value for a known password, a refusal would prove
        // nothing.
        ASSERT_FALSE(value(QStringLiteral("secret")).isEmpty());
    }
    void TearDown() override
    {
        resetProgramValues();
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    // The codes go in through writeSecret and not as plain text like the trainee mode.
    void storeCodes(const QString &overrideCode, const QString &traineeCode)
    {
        ASSERT_TRUE(writeSecret(*ini, QStringLiteral("POS"), QStringLiteral("Override Code"),
                                overrideCode));
        ASSERT_TRUE(
            writeSecret(*ini, QStringLiteral("POS"), QStringLiteral("Trainee Code"), traineeCode));
    }

    static testsupport::TempFolder *store;
    // Declared before ini, so the folder is still there when the settings object is destroyed.
    testsupport::TempFolder settings{"tolvane_getid_settings"};
    std::unique_ptr<INIFILESPEC> ini;
    // Read when the fixture is constructed, before SetUp points the variable into the temporary
    // folder; TearDown puts it back.
    QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
};

testsupport::TempFolder *GetidTest::store = nullptr;

} // namespace

TEST_F(GetidTest, WindowFromItsResourceIsThePasswordPrompt)
{
    {
        auto prompt = std::make_unique<GETID>();
        EXPECT_EQ(prompt->windowTitle(), QStringLiteral("PLEASE TYPE YOUR PASSWORD"));
        EXPECT_TRUE(prompt->isModal());
        // No window manager's frame, so no close, minimise or maximise box:
        // the prompt's own caption bar holds the caption whole, and the
        // picture fills the window below it.
        EXPECT_TRUE(prompt->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_FALSE(prompt->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // Equal limits mean that the window cannot be resized.
        EXPECT_EQ(prompt->minimumSize(), prompt->maximumSize());
        EXPECT_EQ(prompt->NTRIES(), 0);
        auto *caption = prompt->findChild<QLabel *>(QStringLiteral("CAPTION"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QStringLiteral("PLEASE TYPE YOUR PASSWORD"));
        EXPECT_EQ(caption->geometry().topLeft(), QPoint(0, 0));
        EXPECT_EQ(caption->width(), prompt->width());
        // The caption must fit inside the label's contents area in both directions, or part of it
        // would be cut off.
        EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(caption->text()),
                  caption->contentsRect().width());
        EXPECT_LE(QFontMetrics(caption->font()).height(), caption->contentsRect().height());

        auto *picture = prompt->findChild<QLabel *>(QStringLiteral("SPLASH_BMP"));
        ASSERT_NE(picture, nullptr);
        // The picture begins where the caption ends and takes the remaining height, so the two
        // neither overlap nor leave a gap.
        EXPECT_EQ(picture->geometry(), QRect(0, caption->height(), prompt->width(),
                                             prompt->height() - caption->height()));
        EXPECT_FALSE(picture->pixmap().isNull());

        QLineEdit *field = prompt->findChild<QLineEdit *>(QStringLiteral("ODCSLESTAFF_ID"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field, prompt->findChild<QLineEdit *>("ODCSLESTAFF_ID"));
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        EXPECT_EQ(field->maxLength(), 10);
        EXPECT_EQ(field->toolTip(), QStringLiteral("Type your password here"));
        EXPECT_EQ(field->statusTip(), QStringLiteral("Enter your password"));
        // Asking with value(0) gives an empty string for an empty list, so a missing font fails
        // the comparison without a crash.
        EXPECT_EQ(field->font().families().value(0), QStringLiteral("Microsoft Sans Serif"));
        EXPECT_EQ(field->font().pointSize(), 9);
        EXPECT_EQ(field->palette().color(QPalette::Base), QColor(228, 228, 228));
        EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::black));
        // In the lower right corner, inside the window.
        const QRect place = field->geometry();
        EXPECT_TRUE(prompt->rect().contains(place)) << place.x() << "," << place.y();
        // The field has to start in the right half and in the lowest quarter of the window.
        EXPECT_GT(place.left(), prompt->width() / 2);
        EXPECT_GT(place.top(), prompt->height() * 3 / 4);
        EXPECT_EQ(prompt->focusWidget(), field);

        QPushButton *ok = prompt->findChild<QPushButton *>(QStringLiteral("OCCID_OKBUTTON"));
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), QStringLiteral("&OK / Enter"));
        EXPECT_EQ(ok->statusTip(), QStringLiteral("Accept this password"));
        EXPECT_TRUE(ok->isDefault());
        // The button is out of sight but stays enabled and default, so the prompt still has a
        // button for Enter to act on.
        EXPECT_TRUE(ok->isHidden());
        EXPECT_TRUE(ok->isEnabled());

        // Typed letters become capitals, shown masked, ten at most.
        typeText(field, QStringLiteral("ab1cDefghijkl"));
        EXPECT_EQ(field->text(), QStringLiteral("AB1CDEFGHI"));
        EXPECT_FALSE(field->displayText().contains(QStringLiteral("AB1")));
    }
}

namespace
{

// One entry tried against one state of the settings. Stored writes both codes, Blank writes codes
// without visible text, NotStored leaves them out and NoSettingsFile takes away the settings
// object itself.
struct EntryCase {
    const char *name;
    QString typed;
    enum Codes { Stored, Blank, NotStored, NoSettingsFile } codes;
    const char *traineeMode; // nullptr: not set
    bool accepted;
    QString staff; // expected CurrentStaff and AccessLevel on a match
    int level;
};

} // namespace

TEST_F(GetidTest, EntryIsCheckedAgainstCodesThenUsersInListOrder)
{
    // Codes are looked at before users: "boss" is DAVE's password but signs in as OVERRIDE at
    // level 4 while the code is stored, and as DAVE at level 1 when it is blank. "learn" is
    // refused while trainee mode is off, although ERIN has the same password, so a match with the
    // trainee code ends the search. Without stored codes it finds ERIN. Trailing blanks do not
    // matter, a leading one does.
    const EntryCase cases[] = {
        {"small letters as capitals", "secret", EntryCase::Stored, nullptr, true, "ALICE", 2},
        {"trailing blanks", "SECRET   ", EntryCase::Stored, nullptr, true, "ALICE", 2},
        {"leading blank", " SECRET", EntryCase::Stored, nullptr, false, {}, 0},
        {"unknown entry", "nobody", EntryCase::Stored, nullptr, false, {}, 0},
        {"same password: first in list", "twin", EntryCase::Stored, nullptr, true, "BOB", 3},
        {"override code beats a user", "boss", EntryCase::Stored, nullptr, true, "OVERRIDE", 4},
        {"trainee code, mode unset", "learn", EntryCase::Stored, nullptr, false, {}, 0},
        {"trainee code, mode not exactly TRUE", "learn", EntryCase::Stored, "True", false, {}, 0},
        {"trainee code, mode on", "LEARN ", EntryCase::Stored, "TRUE", true, "TRAINEE", 0},
        {"empty entry, blank codes", "", EntryCase::Blank, "TRUE", false, {}, 0},
        {"blank codes match nothing", "boss", EntryCase::Blank, "TRUE", true, "DAVE", 1},
        {"codes not set", "learn", EntryCase::NotStored, "TRUE", true, "ERIN", 2},
        {"no settings file: no codes", "boss", EntryCase::NoSettingsFile, nullptr, true, "DAVE", 1},
    };
    for (const EntryCase &c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        // The codes are stored in mixed case and with a trailing blank, so matching them shows
        // that neither counts. NotStored fits neither branch and writes nothing.
        if (c.codes == EntryCase::Stored)
            storeCodes(QStringLiteral("Boss"), QStringLiteral("learn "));
        else if (c.codes == EntryCase::Blank)
            storeCodes(QStringLiteral("   "), QString());
        if (c.traineeMode)
            ini->WRITESTRING(QStringLiteral("POS"), QStringLiteral("Trainee Mode"),
                             QString::fromLatin1(c.traineeMode));
        // The object is taken away last, after the settings have been written through it.
        if (c.codes == EntryCase::NoSettingsFile)
            SettingsIni = nullptr;
        // A refused entry has to leave the level and the name as they are here.
        AccessLevel = 3;
        CurrentStaff = QStringLiteral("EARLIER");
        // Set to the opposite of the expected result, so the check must really write it in either
        // case.
        PasswordAccepted = !c.accepted;

        ScriptedMessages messages;
        GETID prompt(nullptr);
        prompt.show();
        QTest::keyClicks(prompt.findChild<QLineEdit *>("ODCSLESTAFF_ID"), c.typed);
        // The handler is called directly because the button is hidden.
        prompt.ID_OKBUTTON();

        EXPECT_EQ(PasswordAccepted, c.accepted);
        // An accepted entry counts as well, so the number is 1 in every row.
        EXPECT_EQ(prompt.NTRIES(), 1);
        EXPECT_TRUE(messages.boxes().empty());
        if (c.accepted) {
            EXPECT_EQ(CurrentStaff, c.staff);
            EXPECT_EQ(AccessLevel, c.level);
            EXPECT_EQ(prompt.result(), QDialog::Accepted);
            EXPECT_FALSE(prompt.isVisible());
        } else {
            EXPECT_EQ(CurrentStaff, QStringLiteral("EARLIER"));
            EXPECT_EQ(AccessLevel, 3);
            EXPECT_TRUE(prompt.isVisible());
            // After a refusal the text stays in the field, in capitals, instead of being cleared.
            EXPECT_EQ(prompt.findChild<QLineEdit *>("ODCSLESTAFF_ID")->text(), c.typed.toUpper());
        }
    }
}

TEST_F(GetidTest, SixthAndLaterFailuresRaiseTheAlertAndTheRightEntryStillSignsIn)
{
    ScriptedMessages messages;
    GETID prompt(nullptr);
    prompt.show();
    prompt.findChild<QLineEdit *>("ODCSLESTAFF_ID")->setText(QStringLiteral("wrong"));
    // The refused text stays in the field, so the same wrong entry can be checked again and again.
    // The first five failures pass without a message.
    for (int entry = 1; entry <= 5; ++entry)
        prompt.ID_OKBUTTON();
    EXPECT_TRUE(messages.boxes().empty()) << "a box before the sixth failure";

    for (int entry = 6; entry <= 7; ++entry) {
        prompt.ID_OKBUTTON();
        // The sixth failure makes the first box and the seventh the second, so the count is entry
        // minus 5: the alert comes each time and not just once.
        ASSERT_EQ(messages.boxes().size(), std::size_t(entry - 5));
        const MessageRequest &box = messages.boxes().back();
        EXPECT_EQ(box.text, AlertText);
        EXPECT_EQ(box.title, QStringLiteral("SECURITY ALERT"));
        EXPECT_EQ(box.icon, MessageIcon::Stop);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_TRUE(prompt.isVisible());
        EXPECT_FALSE(PasswordAccepted);
    }

    // The alert does not lock the prompt; a correct entry is still accepted afterwards.
    prompt.findChild<QLineEdit *>("ODCSLESTAFF_ID")->setText(QStringLiteral("secret"));
    prompt.ID_OKBUTTON();
    EXPECT_TRUE(PasswordAccepted);
    EXPECT_EQ(CurrentStaff, QStringLiteral("ALICE"));
    // Five silent failures, two with an alert and the sign-in add up to 8, so the count is not
    // reset.
    EXPECT_EQ(prompt.NTRIES(), 8);
    EXPECT_EQ(messages.boxes().size(), 2u) << "an alert after the sign-in";
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
}

TEST_F(GetidTest, EnterChecksUntouchedEmptyFieldButNotOneEmptiedAgain)
{
    ScriptedMessages messages;
    GETID prompt(nullptr);
    QLineEdit *field = prompt.findChild<QLineEdit *>("ODCSLESTAFF_ID");

    // Nothing has been typed yet, so Enter is taken as an entry; it is empty, fails and counts as
    // the first try.
    pressKey(field, Qt::Key_Return);
    EXPECT_EQ(prompt.NTRIES(), 1) << "Enter in the untouched field is an entry";
    EXPECT_FALSE(PasswordAccepted);

    // Typing enables the button and deleting the text again disables it. That is how an emptied
    // field differs from an untouched one, although both hold an empty text.
    typeText(field, QStringLiteral("x"));
    EXPECT_TRUE(testsupport::namedChild<QPushButton>(&prompt, "OCCID_OKBUTTON")->isEnabled());
    pressKey(field, Qt::Key_Backspace);
    ASSERT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(testsupport::namedChild<QPushButton>(&prompt, "OCCID_OKBUTTON")->isEnabled());
    // The keypad's Enter is a key code of its own and must be ignored here as well, so the count
    // stays at 1.
    pressKey(field, Qt::Key_Enter);
    EXPECT_EQ(prompt.NTRIES(), 1) << "Enter on the emptied field checked an entry";

    typeText(field, QStringLiteral("secret"));
    pressKey(field, Qt::Key_Return);
    EXPECT_EQ(prompt.NTRIES(), 2);
    EXPECT_TRUE(PasswordAccepted);
    EXPECT_EQ(CurrentStaff, QStringLiteral("ALICE"));
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
}

// Escape withdraws the acceptance but leaves the staff name and level of the person who was signed
// in before.
TEST_F(GetidTest, EscapeCancelsKeepingTheSignedInUserAndShowsTheOwner)
{
    QWidget owner;
    PasswordAccepted = true;
    AccessLevel = 2;
    CurrentStaff = QStringLiteral("MARY");
    {
        // The inner block destroys the prompt before the last checks, so they see the state after
        // it has gone.
        GETID prompt(&owner);
        EXPECT_EQ(prompt.parentWidget(), &owner);
        prompt.show();
        // A valid password is typed on purpose: Escape must not check it, which the count of 0
        // confirms.
        typeText(prompt.findChild<QLineEdit *>("ODCSLESTAFF_ID"), QStringLiteral("secret"));
        pressKey(prompt.findChild<QLineEdit *>("ODCSLESTAFF_ID"), Qt::Key_Escape);
        EXPECT_FALSE(prompt.isVisible());
        EXPECT_EQ(prompt.result(), QDialog::Rejected);
        EXPECT_EQ(prompt.NTRIES(), 0);
    }
    // It was true before the prompt opened, so the cancelled prompt has cleared it.
    EXPECT_FALSE(PasswordAccepted);
    EXPECT_EQ(AccessLevel, 2);
    EXPECT_EQ(CurrentStaff, QStringLiteral("MARY"));
    // The test never shows the owner itself, so its being visible is the prompt's doing.
    EXPECT_TRUE(owner.isVisible()) << "the owner is shown when the prompt closes";
}
