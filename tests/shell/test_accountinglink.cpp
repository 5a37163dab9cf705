/*
 * Drives the QBLINKS command of the main window and watches the message boxes it raises and
 * whether it opens CUSTOMERLISTWINDOW. The path is read from the station's settings when the
 * command runs, so a test sets it first and then calls QBLINKS. A blank or missing path ends in a
 * message; an existing file leads to the requirements box, whose reply decides whether the window
 * opens.
 */
#include "common/globals.h"
#include "common/inifile.h"
#include "controls/windows.h"
#include "shell/shellwindow.h"
#include "support/scoped_window.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace
{

class AccountingLinkCommand : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_qblinks"};
    ScriptedMessages messages;
    int opened = 0;
    // The factory counts the request and returns null, so a test sees that the window was asked
    // for without a widget being made.
    testsupport::ScopedWindow link{QStringLiteral("CUSTOMERLISTWINDOW"), [this](QWidget *) {
                                       ++opened;
                                       return static_cast<QWidget *>(nullptr);
                                   }};

    void setPath(const QString &path)
    {
        station.settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("QuickBooks Path"),
                                       path);
    }
};

} // namespace

TEST_F(AccountingLinkCommand, TheCompanyFileMustBeSetAndThere)
{
    STANDARDSHELLWINDOW w;
    setPath(QStringLiteral("   "));
    w.QBLINKS();
    setPath(station.program(QStringLiteral("missing.qbw")));
    w.QBLINKS();
    // One box for each call: three blanks count as no path at all, while a path to an absent file
    // gets its own message.
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("NO QB COMPANY FILE"));
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("Please go to the Setup screen and select your QuickBooks Company "
                             "File on the POS tab."));
    EXPECT_EQ(messages.boxes()[1].title, QStringLiteral("QB COMPANY FILE MISSING"));
    EXPECT_EQ(messages.boxes()[1].icon, MessageIcon::Stop);
    EXPECT_TRUE(messages.boxes()[1].text.contains(QStringLiteral("missing.qbw does not exist.")));
    EXPECT_EQ(opened, 0);
}

TEST_F(AccountingLinkCommand, TheRequirementsNameTheFileAndOkOpensTheWindow)
{
    const QString file = station.program(QStringLiteral("shop books.qbw"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    setPath(file);
    ProductCaption = QStringLiteral("Tolvane");
    STANDARDSHELLWINDOW w;
    // The replies are used in order: Cancel ends the first call with opened still 0, Ok lets the
    // second raise it to 1.
    messages.answer({MessageReply::Cancel, MessageReply::Ok});
    w.QBLINKS();
    EXPECT_EQ(opened, 0);
    w.QBLINKS();
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(messages.boxes().size(), 2u);
    const MessageRequest &box = messages.boxes()[1];
    EXPECT_EQ(box.title, QStringLiteral("QUICKBOOKS REQUIREMENTS"));
    const QStringList lines = box.text.split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("To link with QuickBooks the following must apply:"));
    // The path is cut to its file name and put in capitals, so shop books.qbw in the program
    // folder becomes SHOP BOOKS.QBW.
    EXPECT_EQ(lines[3], QStringLiteral("2 - You are working at the computer where  SHOP BOOKS.QBW "
                                       "is installed and open in multiuser mode."));
    EXPECT_EQ(lines[4], QStringLiteral("3 - You have registered Tolvane as an unrestricted user in "
                                       "QuickBooks."));
    EXPECT_EQ(lines[7], QStringLiteral("PRIOR TO LINKING PLEASE RUN THE BACKUP COMMAND IN BOTH "
                                       "TOLVANE AND QUICKBOOKS. "));
}
