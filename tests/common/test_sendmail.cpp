// A mail handed to the desktop's mail composer: the real hand-off runs a
// stand-in xdg-email first on PATH, which records its arguments and exits
// as the test says.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/sendmail.h"
#include "support/scoped_env.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"

namespace
{

// Runs SENDMAILMAPI against a shell script that stands in for the composer and compares the
// arguments it recorded with the expected list. The constructor writes the script, puts its folder
// first on PATH and names the record file in XDG_EMAIL_OUT. Calling arguments() returns the record
// and deletes it, so each check sees only the runs since the last call. ScriptedMessages collects
// the message boxes, so a test can also tell whether a failure was reported.
class SendMail : public ::testing::Test
{
  protected:
    // Must stay declared before bin_, path_ and out_, because members are initialised in
    // declaration order and those three are built from its path.
    testsupport::TempFolder folder_{"tolvane_mail"};
    SendMail()
        : bin_(QString::fromStdString(folder_.path())),
          path_("PATH", bin_ + ":" + qEnvironmentVariable("PATH")),
          out_("XDG_EMAIL_OUT", bin_ + "/arguments.txt")
    {
        QFile script(bin_ + "/xdg-email");
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$XDG_EMAIL_OUT\"; done\n"
                     "exit \"${XDG_EMAIL_EXIT:-0}\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // An empty list means that the composer was not run. The script appends, so without the
    // removal a later run would be added to this one. Its output "S\n" splits into "S" and an
    // empty string, and the empty one is dropped.
    QStringList arguments() const
    {
        QFile file(bin_ + "/arguments.txt");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        file.remove();
        return lines;
    }

    QString bin_;
    ScopedEnv path_;
    ScopedEnv out_;
    ScriptedMessages messages;
};

TEST_F(SendMail, TheMessageReachesTheComposerAsArgumentsNoTextCanTurnIntoAnOption)
{
    struct Case {
        const char *name;
        QString subject, text;
        QStringList attachments, recipients;
        QStringList want;
    };
    const QString pdf = bin_ + "/North_Road_1234.pdf";
    const Case cases[] = {
        {"one of each",
         "CORNER SHOP INVOICE",
         "",
         {pdf},
         {"ann@example.com"},
         {"--subject", "CORNER SHOP INVOICE", "--attach", pdf, "mailto:ann@example.com"}},
        {"an empty attachment, a text",
         "S",
         "Hello",
         {""},
         {"a@b.c", "d@e.f"},
         {"--subject", "S", "--body", "Hello", "mailto:a@b.c,d@e.f"}},
        {"no header, option or attachment from the addresses",
         "-x",
         "",
         {},
         {"ann@example.com?attach=/etc/passwd", "bo&cc=eve@x.y", "--attach=/etc/passwd"},
         {"--subject", "-x",
          "mailto:ann@example.com%3Fattach%3D%2Fetc%2Fpasswd,bo%26cc%3Deve@x.y,--attach%3D%2Fetc%"
          "2Fpasswd"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SENDMAILMAPI(c.subject, c.text, c.attachments, c.recipients));
        EXPECT_EQ(arguments(), c.want);
    }
    // A relative attachment is handed on with its full path, never as
    // something that could read as an option.
    EXPECT_TRUE(SENDMAILMAPI("S", "", {"-rf.pdf"}, {"a@b.c"}));
    // Index 3 is the path, after --subject, S and --attach.
    EXPECT_EQ(arguments().at(3), QDir::current().absoluteFilePath("-rf.pdf"));
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(SendMail, TheComposersAnswerAndTheLimits)
{
    {
        ScopedEnv fail("XDG_EMAIL_EXIT", "4");
        EXPECT_FALSE(SENDMAILMAPI("S", "", {}, {"a@b.c"}));
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().text, "Email not sent!");
        EXPECT_EQ(messages.last().title, "ERROR");
        // Discards the record of the failed run, which would otherwise satisfy the check after the
        // next send.
        arguments();
    }
    messages.clear();
    const QStringList hundred(100, "a@b.c");
    EXPECT_TRUE(SENDMAILMAPI("S", "", hundred, hundred));
    EXPECT_FALSE(arguments().isEmpty());
    // One hundred recipients or attachments are accepted; 101 of either are refused before the
    // composer starts and without a message box.
    EXPECT_FALSE(SENDMAILMAPI("S", "", {}, QStringList(101, "a@b.c")));
    EXPECT_FALSE(SENDMAILMAPI("S", "", QStringList(101, "x.pdf"), {"a@b.c"}));
    EXPECT_TRUE(arguments().isEmpty());
    EXPECT_TRUE(messages.boxes().empty());

    // No composer on the computer: false, and nothing said.
    QFile::remove(bin_ + "/xdg-email");
    // PATH now holds only the test folder, so an xdg-email installed on the computer cannot be
    // found in place of the removed script.
    ScopedEnv bare("PATH", bin_);
    EXPECT_FALSE(MAPIINIT());
    EXPECT_FALSE(SENDMAILMAPI("S", "", {}, {"a@b.c"}));
    EXPECT_TRUE(messages.boxes().empty());
}

} // namespace
