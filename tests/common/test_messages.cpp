// Message boxes: kinds, default titles and results of the message family,
// the scripted service the other tests rely on, and the real QMessageBox.
#include "common/globals.h"
#include "common/messages.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{

// The ScriptedMessages member stands in for real boxes during the whole test: replies are queued
// with answer() before the call, and last() gives the box that was shown.
class MessagesTest : public ::testing::Test
{
  protected:
    void SetUp() override { resetProgramValues(); }
    void TearDown() override { resetProgramValues(); }
    ScriptedMessages messages;
};

// Calls one function of the family and gives its logical result (true for
// the functions without one).
struct Kind {
    const char *name;
    // Takes the text first and the title second, the order of the message functions themselves.
    std::function<bool(const QString &, const QString &)> call;
    const char *defaultTitle;
    MessageIcon icon;
    MessageButtons buttons;
    // The style is the icon's value plus the buttons' value, as in Windows message boxes:
    // information 64 and OK/Cancel 1 make 65, question 32 and Yes/No 4 make 36.
    int style;
};

// In the first three entries the comma expression drops the call's own result and yields true, so
// that all entries fit one signature.
const Kind kinds[] = {
    {"MSG", [](auto &t, auto &c) { return MSG(t, c), true; }, "MESSAGE", MessageIcon::Information,
     MessageButtons::Ok, 64},
    {"MSG_INFO", [](auto &t, auto &c) { return MSG_INFO(t, c), true; }, "MESSAGE",
     MessageIcon::Information, MessageButtons::Ok, 64},
    {"MSG_STOP", [](auto &t, auto &c) { return MSG_STOP(t, c), true; }, "MESSAGE",
     MessageIcon::Stop, MessageButtons::Ok, 16},
    {"MSG_YN", [](auto &t, auto &c) { return MSG_YN(t, c); }, "SELECT", MessageIcon::Question,
     MessageButtons::YesNo, 36},
    {"MSG_OC", [](auto &t, auto &c) { return MSG_OC(t, c); }, "SELECT", MessageIcon::Information,
     MessageButtons::OkCancel, 65},
    {"MSG_YNC", [](auto &t, auto &c) { return MSG_YNC(t, c); }, "SELECT", MessageIcon::Question,
     MessageButtons::YesNoCancel, 35},
};

// The reply that makes a question's result true.
MessageReply positive(MessageButtons buttons)
{
    // Meant for questions. Both Yes/No kinds share Yes; callers skip this for boxes with a lone OK
    // button, which take no reply.
    return buttons == MessageButtons::OkCancel ? MessageReply::Ok : MessageReply::Yes;
}

TEST_F(MessagesTest, EachKindShowsItsBoxWithTitleDefaultedOnlyWhenBlank)
{
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        // A null, an empty and an all-blank title must each give the default.
        for (const QString &title : {QString(), QStringLiteral(""), QStringLiteral("   ")}) {
            // The reply has to be queued before the call, since the box is answered at once. A box
            // with just OK gets none, because a reply left over fails the test.
            if (kind.buttons != MessageButtons::Ok)
                messages.answer(positive(kind.buttons));
            kind.call(QStringLiteral("line one\r\nline two"), title);
            const MessageRequest box = messages.last();
            EXPECT_EQ(box.title, QString::fromLatin1(kind.defaultTitle));
            EXPECT_EQ(box.text, QStringLiteral("line one\r\nline two"));
            EXPECT_EQ(box.icon, kind.icon);
            EXPECT_EQ(box.buttons, kind.buttons);
            EXPECT_EQ(boxStyle(box), kind.style);
            // The family passes no owner window, unlike DISPLAYMESSAGE.
            EXPECT_EQ(box.owner, nullptr);
        }
        // Any other title is shown exactly as passed, case and blanks kept.
        if (kind.buttons != MessageButtons::Ok)
            messages.answer(positive(kind.buttons));
        kind.call(QStringLiteral("x"), QStringLiteral(" File error "));
        EXPECT_EQ(messages.last().title, QStringLiteral(" File error "));
    }
}

// For MSG_YNC both No and Cancel give false, so its caller cannot tell a refusal from a cancelled
// question.
TEST_F(MessagesTest, QuestionsAreTrueExactlyOnTheirPositiveReply)
{
    struct Case {
        const char *name;
        std::function<bool()> ask;
        MessageReply reply;
        bool expected;
    };
    const Case cases[] = {
        {"YN yes", [] { return MSG_YN("q"); }, MessageReply::Yes, true},
        {"YN no", [] { return MSG_YN("q"); }, MessageReply::No, false},
        {"OC ok", [] { return MSG_OC("q"); }, MessageReply::Ok, true},
        {"OC cancel", [] { return MSG_OC("q"); }, MessageReply::Cancel, false},
        {"YNC yes", [] { return MSG_YNC("q"); }, MessageReply::Yes, true},
        {"YNC no", [] { return MSG_YNC("q"); }, MessageReply::No, false},
        {"YNC cancel", [] { return MSG_YNC("q"); }, MessageReply::Cancel, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One reply for one question: a missing or surplus one would itself be reported as a
        // failure.
        messages.answer(c.reply);
        EXPECT_EQ(c.ask(), c.expected);
    }
}

TEST_F(MessagesTest, SorryNamesTheCurrentAccessLevel)
{
    // The title is built at the time of the call, so each change of AccessLevel shows in the next
    // box.
    for (int level : {0, 2, 4}) {
        AccessLevel = level;
        SORRY();
        const MessageRequest box = messages.last();
        EXPECT_EQ(box.title, QStringLiteral("LEVEL %1 USER").arg(level));
        EXPECT_EQ(box.text,
                  QStringLiteral("Sorry, you don't have the access level required to do that."));
        EXPECT_EQ(boxStyle(box), 16);
    }
}

TEST_F(MessagesTest, DisplayMessageIsOwnedAndAlwaysTitledMessage)
{
    QWidget owner;
    // The text is in capitals and the expected title is not, so a text and title mixed up would be
    // noticed.
    EXPECT_EQ(DISPLAYMESSAGE(&owner, QStringLiteral("MESSAGE")), 1);
    const MessageRequest box = messages.last();
    EXPECT_EQ(box.owner, &owner);
    EXPECT_EQ(box.title, QStringLiteral("Message"));
    EXPECT_EQ(box.text, QStringLiteral("MESSAGE"));
    EXPECT_EQ(boxStyle(box), 64);
}

// Each block creates its own ScriptedMessages inside the macro, so that whatever the object
// reports, even on destruction, is caught there. The macro demands exactly one non-fatal failure
// containing the given words.
TEST(ScriptedMessagesTest, UnansweredOrMisansweredQuestionsFailTheTest)
{
    // An unanswered question must also come out as false. Were it true, EXPECT_FALSE would add a
    // second failure and the macro would fail.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages messages;
            EXPECT_FALSE(MSG_YN(QStringLiteral("Delete it?"), QStringLiteral("CONFIRM")));
        },
        "unanswered question \"CONFIRM\"");
    // Retry is no button of a Yes/No box, so the reply is refused although one was queued.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages messages;
            messages.answer(MessageReply::Retry);
            MSG_YN(QStringLiteral("Delete it?"));
        },
        "is not a button");
    // Nothing asks here; the unused reply is reported when the object goes out of scope at the end
    // of the block.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages messages;
            messages.answer(MessageReply::Yes);
        },
        "never asked for");
}

} // namespace
