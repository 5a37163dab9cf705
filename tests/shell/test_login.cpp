// The login sequence: its prompts, questions and shutdown, the empty user
// list and the switched-off password system; the access-level message.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMap>
#include <deque>
#include <string>
#include <vector>

#include "common/globals.h"
#include "shell/getid.h"
#include "shell/login.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/passwords.h"

namespace
{

// What a box must show apart from its title, which is the key of the table below.
struct BoxText {
    MessageIcon icon;
    MessageButtons buttons;
    QString text;
};

// Every box the login shows, by title.
const QMap<QString, BoxText> &loginBoxes()
{
    // Built on the first call and kept, so the returned reference stays valid for the rest of the
    // run.
    static const QMap<QString, BoxText> boxes = {
        {QStringLiteral("NO PASSWORD NECESSARY"),
         {MessageIcon::Stop, MessageButtons::Ok,
          QStringLiteral("The password security system has not been turned on.")}},
        {QStringLiteral("FREE ACCESS"),
         {MessageIcon::Information, MessageButtons::Ok,
          QStringLiteral("The password requirement was turned on but there are no names in the "
                         "user list. Passwords have been temporarily turned off to prevent "
                         "accidental lockouts. Users can be added at Tools\\Setup\\Users.")}},
        {QStringLiteral("INVALID PASSWORD"),
         {MessageIcon::Information, MessageButtons::OkCancel,
          QStringLiteral("Sorry - Do you want to try again?")}},
        {QStringLiteral("NO VALID PASSWORD"),
         {MessageIcon::Stop, MessageButtons::Ok,
          QStringLiteral("Sorry - the program will be shut down.")}},
    };
    return boxes;
}

// The login's steps and boxes in the order they happened: a step by its
// name (with the level at that moment where it matters), a box by its title.
class Journal
{
  public:
    // Keeps a reference, so the messages object must outlive the journal. It must not be cleared
    // in between either, because seen_ is a position in its list.
    explicit Journal(const ScriptedMessages &messages) : messages_(messages) {}
    // Boxes do not announce themselves here; they are collected when the next step is noted.
    // Flushing first puts a box shown since the last step ahead of the new one: PASSWORD, then the
    // INVALID PASSWORD box, then the second PASSWORD.
    void note(const std::string &entry)
    {
        flush();
        entries_.push_back(entry);
    }
    std::vector<std::string> entries()
    {
        // Picks up boxes shown after the last step. With an empty user list FREE ACCESS is the
        // sole entry and no step follows to flush it.
        flush();
        return entries_;
    }

  private:
    void flush()
    {
        // seen_ survives between calls, so each box is copied once.
        for (; seen_ < messages_.boxes().size(); ++seen_)
            entries_.push_back(messages_.boxes()[seen_].title.toStdString());
    }
    const ScriptedMessages &messages_;
    std::vector<std::string> entries_;
    std::size_t seen_ = 0;
};

// The journal is captured by reference and must outlive the returned steps; the password action is
// copied into its lambda, as the parameter ends with this function.
LoginSteps journalSteps(Journal &journal, std::function<void()> password)
{
    LoginSteps steps;
    steps.PASSWORD = [&journal, password] {
        // Noted before the action runs, so a box raised by the prompt itself would be listed after
        // it.
        journal.note("PASSWORD");
        password();
    };
    // The level is read when the step is called, not when it is set up. "SETMENU@2" thus proves
    // that the sign-in's level was in place before the menu was built.
    steps.SETMENU = [&journal] { journal.note("SETMENU@" + std::to_string(AccessLevel)); };
    steps.FILEEXIT = [&journal] { journal.note("FILEEXIT@" + std::to_string(AccessLevel)); };
    steps.showNormal = [&journal] { journal.note("showNormal"); };
    return steps;
}

void expectLoginBoxes(const ScriptedMessages &messages)
{
    // Checks wording, icon and buttons only; the order of the boxes is left to the journal.
    for (const MessageRequest &box : messages.boxes()) {
        SCOPED_TRACE(box.title.toStdString());
        // Looking up an unknown title would yield a default BoxText and a confusing mismatch, so
        // the check stops here. ASSERT leaves this helper only, and the calling test carries on.
        ASSERT_TRUE(loginBoxes().contains(box.title));
        const BoxText &expected = loginBoxes()[box.title];
        EXPECT_EQ(box.text, expected.text);
        EXPECT_EQ(box.icon, expected.icon);
        EXPECT_EQ(box.buttons, expected.buttons);
    }
}

class LoginTest : public ::testing::Test
{
  protected:
    // Login state lives in globals, so it is reset on both sides of a test: nothing comes in from
    // an earlier one and nothing is left for the next.
    void SetUp() override { resetProgramValues(); }
    void TearDown() override { resetProgramValues(); }
};

// A prompt outcome: -1 closed without a match (PasswordAccepted untouched),
// otherwise a sign-in at that level.
constexpr int Closed = -1;

// One run of the login: the state it starts from, what the scripted user does, and what must
// result.
struct LoginCase {
    const char *name;
    bool passwordsRequired;
    bool users;
    // One outcome for each prompt expected to appear. Three is the limit: after a third Closed the
    // login goes straight to NO VALID PASSWORD.
    std::vector<int> prompts;
    // Replies to the INVALID PASSWORD question, in order. Three closed prompts need just two,
    // because no question follows the last.
    std::vector<MessageReply> answers;
    std::vector<std::string> journal;
    int level;
    // Becomes false for an empty user list, where the login itself switches the requirement off.
    bool requiredAfter;
};

} // namespace

TEST_F(LoginTest, SequenceOfPromptsQuestionsAndShutdown)
{
    using R = MessageReply;
    // clang-format off
    const LoginCase cases[] = {
        {"closed, try again, valid", true, true, {Closed, 2}, {R::Ok},
         {"PASSWORD", "INVALID PASSWORD", "PASSWORD", "SETMENU@2", "showNormal"}, 2, true},
        {"valid at once", true, true, {1}, {}, {"PASSWORD", "SETMENU@1", "showNormal"}, 1, true},
        {"trainee at level 0 is a sign-in", true, true, {0}, {},
         {"PASSWORD", "SETMENU@0", "showNormal"}, 0, true},
        {"three closed: no third question", true, true, {Closed, Closed, Closed}, {R::Ok, R::Ok},
         {"PASSWORD", "INVALID PASSWORD", "PASSWORD", "INVALID PASSWORD", "PASSWORD",
          "NO VALID PASSWORD", "FILEEXIT@0"},
         0, true},
        {"valid at the third", true, true, {Closed, Closed, 3}, {R::Ok, R::Ok},
         {"PASSWORD", "INVALID PASSWORD", "PASSWORD", "INVALID PASSWORD", "PASSWORD", "SETMENU@3",
          "showNormal"},
         3, true},
        {"cancel after the first", true, true, {Closed}, {R::Cancel},
         {"PASSWORD", "INVALID PASSWORD", "NO VALID PASSWORD", "FILEEXIT@0"}, 0, true},
        {"cancel after the second", true, true, {Closed, Closed}, {R::Ok, R::Cancel},
         {"PASSWORD", "INVALID PASSWORD", "PASSWORD", "INVALID PASSWORD", "NO VALID PASSWORD",
          "FILEEXIT@0"},
         0, true},
        {"empty user list", true, false, {}, {}, {"FREE ACCESS"}, 4, false},
        {"passwords not required", false, true, {}, {}, {"NO PASSWORD NECESSARY"}, 4, false},
    };
    // clang-format on
    for (const LoginCase &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run inside one test, so SetUp does not come between them and the reset has to
        // be repeated here.
        resetProgramValues();
        PasswordsRequired = c.passwordsRequired;
        // The scripted prompt never reads this entry; what matters is that the list is not empty,
        // since an empty one leads to FREE ACCESS.
        if (c.users)
            UserList = {{QStringLiteral("MARY"), QStringLiteral("0123456789"), 2}};
        // Starts at 4 so that "FILEEXIT@0" can only appear if the login lowered the level before
        // shutting down.
        AccessLevel = 4;
        CurrentStaff = QStringLiteral("EARLIER");
        // Left over from an earlier sign-in: a prompt closed without a check
        // must not count as one.
        PasswordAccepted = true;

        ScriptedMessages messages;
        for (const MessageReply answer : c.answers)
            messages.answer(answer);
        Journal journal(messages);
        // A copy, because the case is const and outcomes are taken off the front as prompts
        // appear.
        std::deque<int> prompts(c.prompts.begin(), c.prompts.end());
        // Plays the password prompt. With {Closed, 2} the first call changes nothing, so the login
        // must find no sign-in and ask; the second sets the flag, level 2 and the name.
        runLogin(journalSteps(journal, [&prompts] {
            // Leaves only this lambda, so a surplus prompt behaves like a closed one and the login
            // can still finish.
            ASSERT_FALSE(prompts.empty()) << "a prompt too many";
            const int outcome = prompts.front();
            prompts.pop_front();
            if (outcome != Closed) {
                PasswordAccepted = true;
                AccessLevel = outcome;
                CurrentStaff = QStringLiteral("MARY");
            }
        }));

        EXPECT_EQ(journal.entries(), c.journal);
        // Outcomes left over mean that the login stopped asking too early.
        EXPECT_TRUE(prompts.empty()) << "prompts never shown";
        expectLoginBoxes(messages);
        EXPECT_EQ(AccessLevel, c.level);
        EXPECT_EQ(PasswordsRequired, c.requiredAfter);
    }
}

TEST_F(LoginTest, PromptRunsModallyOverTheOwnerUntilAValidPassword)
{
    testsupport::TempFolder store("tolvane_login_store");
    // Set before the password value is computed, because that value is derived from the folder as
    // well as from the password.
    ProgramFolder = QString::fromStdString(store.path()) + u'/';
    const QString value = passwordValue(QStringLiteral("secret"), ProgramFolder);
    ASSERT_FALSE(value.isEmpty());
    UserList = {{QStringLiteral("MARY JONES"), value, 2}};
    PasswordsRequired = true;
    AccessLevel = 4;

    QWidget owner;
    ScriptedMessages messages;
    messages.answer(MessageReply::Ok);
    ScriptedDialogs dialogs;
    // Plays the first prompt, closed by its cancel button. The login then asks INVALID PASSWORD,
    // the Ok scripted above accepts another try, and the next handler meets the second prompt.
    dialogs.then([&owner](QDialog *dialog) {
        auto *prompt = qobject_cast<GETID *>(dialog);
        EXPECT_NE(prompt, nullptr);
        EXPECT_EQ(dialog->parentWidget(), &owner);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("PLEASE TYPE YOUR PASSWORD"));
        if (prompt)
            prompt->CANCELBUTTON();
        return dialog->result();
    });
    dialogs.then([](QDialog *dialog) {
        auto *prompt = qobject_cast<GETID *>(dialog);
        EXPECT_NE(prompt, nullptr);
        if (prompt) {
            // A wrong password followed by the right one in the same dialog: the refusal must
            // neither accept nor need a new prompt.
            prompt->findChild<QLineEdit *>("ODCSLESTAFF_ID")->setText(QStringLiteral("wrong"));
            prompt->ID_OKBUTTON(); // stays open
            EXPECT_NE(dialog->result(), QDialog::Accepted);
            prompt->findChild<QLineEdit *>("ODCSLESTAFF_ID")->setText(QStringLiteral("secret"));
            prompt->ID_OKBUTTON();
        }
        return dialog->result();
    });

    Journal journal(messages);
    // Runs the real prompt, so this covers the path from the PASSWORD step through the GETID
    // dialog to the globals.
    runLogin(journalSteps(journal, [&owner] { showPasswordPrompt(&owner); }));

    // One INVALID PASSWORD only, from the cancelled prompt. The wrong entry in the second dialog
    // adds none.
    const std::vector<std::string> expected = {"PASSWORD", "INVALID PASSWORD", "PASSWORD",
                                               "SETMENU@2", "showNormal"};
    EXPECT_EQ(journal.entries(), expected);
    expectLoginBoxes(messages);
    // Two dialogs for three attempts: cancelled, wrong, and right in the same window as the wrong
    // one.
    EXPECT_EQ(dialogs.shown(), QStringList({QStringLiteral("GETID"), QStringLiteral("GETID")}));
    // Name and level come from the matching UserList entry; the level was 4 before the login.
    EXPECT_EQ(CurrentStaff, QStringLiteral("MARY JONES"));
    EXPECT_EQ(AccessLevel, 2);
    EXPECT_TRUE(PasswordAccepted);
}

TEST_F(LoginTest, AccessLevelMessage)
{
    // The last case has level 2, yet its text names no level: without the password requirement the
    // number is not shown.
    const struct {
        bool required;
        int level;
        QString text;
    } cases[] = {
        {true, 3, QStringLiteral("Your access level is 3.")},
        {true, 0, QStringLiteral("Your access level is 0.")},
        {false, 2,
         QStringLiteral("Your access level is unrestricted because the password requirement is "
                        "turned off.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PasswordsRequired = c.required;
        AccessLevel = c.level;
        // New for each case, so the count of one below is not raised by boxes from earlier passes.
        ScriptedMessages messages;
        showAccessLevel();
        // Must stop the test on an empty list, because front() on an empty vector is undefined.
        ASSERT_EQ(messages.boxes().size(), 1u);
        const MessageRequest &box = messages.boxes().front();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.title, QStringLiteral("SYSTEM ACCESS"));
        EXPECT_EQ(box.icon, MessageIcon::Information);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
    }
}
