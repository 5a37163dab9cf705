// The card program's start and the card log: the reasons a program did not
// start, the log's entries, its setting aside once full, and LRC.
#include <QDir>
#include <QFile>

#include "common/clock.h"
#include "common/globals.h"
#include "register/cards/cardlog.h"
#include "support/manual_clock.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

namespace
{

// Writes entries to the card log in a temporary folder under a hand-set clock and compares the
// files byte for byte, then starts programs that cannot run and compares the message shown. The
// fixture points SettingsFolder at that folder, so the log and the files set aside from it land
// there. The clock gives both the stamp of an entry and the day in the name of a file set aside,
// so a test moves it before the entry concerned. The program values are global and are reset
// before and after each test. The LRC check needs none of this and stands outside the fixture.
class CardLog : public ::testing::Test
{
  protected:
    CardLog() : clock_(QDateTime(QDate(2026, 3, 7), QTime(9, 5))), useClock_(clock_)
    {
        resetProgramValues();
        // Set after the reset, so that the reset cannot undo it. The closing slash is needed
        // because the tests join file names straight onto SettingsFolder.
        SettingsFolder = QString::fromStdString(folder_.path()) + u'/';
    }
    ~CardLog() override { resetProgramValues(); }
    // A file that cannot be opened gives empty bytes, so a log that was not written fails its
    // comparison instead of stopping the test.
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    testsupport::TempFolder folder_{"tolvane_cardlog"};
    // Must stay declared before useClock_, which is built from it and has to be destroyed first.
    ManualClock clock_;
    ScopedService<Clock> useClock_;
    ScriptedMessages messages;
};

TEST_F(CardLog, EntriesAreStampedAndAppended)
{
    LOGRESPONSE(QStringLiteral("<RESULT>SUCCESS</RESULT>"));
    clock_.setNow(QDateTime(QDate(2026, 3, 7), QTime(14, 30)));
    LOGRESPONSE(QStringLiteral("<ACCOUNT>4111111111111111</ACCOUNT>"));
    // Day and hour carry no leading zero (9:05, not 09:05). The account number is passed in clear
    // and reaches the file as twelve X and its last four digits.
    EXPECT_EQ(bytes(cardLogPath()),
              QByteArray("7-March-2026-9:05 \r\n<RESULT>SUCCESS</RESULT>\r\n\r\n"
                         "7-March-2026-14:30 \r\n<ACCOUNT>XXXXXXXXXXXX1111</ACCOUNT>\r\n\r\n"));
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(CardLog, FullLogIsSetAsideInItsOwnFolderAfterTheEntry)
{
    {
        // One byte over the limit of 200000. The block closes the file, so the bytes are on disk
        // before the next entry is written.
        QFile log(cardLogPath());
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(QByteArray(200001, 'x'));
    }
    LOGRESPONSE(QStringLiteral("last"));
    const QString archive = SettingsFolder + QStringLiteral("Card Recs To 7-March-2026.txt");
    EXPECT_FALSE(QFile::exists(cardLogPath()));
    EXPECT_TRUE(bytes(archive).endsWith("\r\nlast\r\n\r\n"));
    // The entry that finds the log full still goes into it: 20 bytes of stamp line, 4 of "last"
    // and 4 of line ends make 28.
    EXPECT_EQ(bytes(archive).size(), 200001 + 28);

    // The next entry starts a new log. A second full log that day leaves
    // the first one set aside as it is and grows on.
    LOGRESPONSE(QStringLiteral("first of the new log"));
    // 20 bytes of stamp line, 20 of text and 4 of line ends, so nothing of the old log was carried
    // over.
    EXPECT_EQ(bytes(cardLogPath()).size(), 44);
    {
        QFile log(cardLogPath());
        // Append keeps the 44 bytes already there; WriteOnly alone would empty the file first.
        ASSERT_TRUE(log.open(QIODevice::Append));
        log.write(QByteArray(200001, 'y'));
    }
    LOGRESPONSE(QStringLiteral("again"));
    // Unchanged in size: that day's name was taken, and the file holding it was neither replaced
    // nor added to.
    EXPECT_EQ(bytes(archive).size(), 200001 + 28);
    EXPECT_TRUE(bytes(cardLogPath()).endsWith("\r\nagain\r\n\r\n"));
    EXPECT_EQ(QDir(SettingsFolder).entryList(QDir::Files).size(), 2);
    // The next day the grown log is set aside under that day's name.
    clock_.setNow(QDateTime(QDate(2026, 3, 8), QTime(8, 0)));
    LOGRESPONSE(QStringLiteral("next day"));
    EXPECT_TRUE(bytes(SettingsFolder + QStringLiteral("Card Recs To 8-March-2026.txt"))
                    .endsWith("\r\nnext day\r\n\r\n"));

    // A log just at the limit stays.
    {
        QFile log(cardLogPath());
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(QByteArray(200000, 'z'));
    }
    LOGRESPONSE(QStringLiteral("stays"));
    EXPECT_TRUE(QFile::exists(cardLogPath()));
}

TEST_F(CardLog, UnwritableLogIsReported)
{
    // Opening a folder for writing fails for every user, which a mere change of permissions would
    // not ensure.
    QDir().mkpath(cardLogPath()); // a folder where the log should be
    LOGRESPONSE(QStringLiteral("x"));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("ERROR WRITING C:\\POS_SETTINGS\\CARDLOG.TXT"));
}

TEST_F(CardLog, StartFailureReasons)
{
    // 21 stands for a number without a wording of its own: the text quotes the number and leaves
    // the program name out.
    EXPECT_EQ(cardProgramErrorText(21, QStringLiteral("x")),
              QStringLiteral("ERROR NUMBER 21 WAS ENCOUNTERED SO NO TRANSACTION WAS PROCESSED."));
    EXPECT_EQ(cardProgramErrorText(5, QStringLiteral("x")),
              QStringLiteral("THERE WAS A SHARING OR NETWORK ACCESS ERROR SO NO TRANSACTION WAS "
                             "PROCESSED."));
    EXPECT_EQ(cardProgramReason(16, QStringLiteral("XCharge.exe")),
              QStringLiteral("XCharge.exe is already running"));

    // This machine's failures: a missing program, one that may not be run,
    // and a file that is no program.
    const QString missing = SettingsFolder + QStringLiteral("X-Charge/XCharge.exe");
    const QString notRunnable = SettingsFolder + QStringLiteral("plain.txt");
    const QString noProgram = SettingsFolder + QStringLiteral("garbage.exe");
    {
        QFile f(notRunnable);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("text");
        QFile g(noProgram);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        // 4 control bytes and 11 characters of text make the 15.
        g.write(QByteArray("\x01\x02\x03\x04 no program", 15));
        g.close();
        // With the execute permission set, the start fails on the file's content and not on
        // access, which notRunnable covers.
        g.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    struct Case {
        QString program;
        int number;
    };
    // SettingsFolder itself is one of the cases: a folder named as the program is reported as
    // access denied, not as not found.
    for (const Case &c :
         {Case{missing, kProgramNotFound}, Case{notRunnable, kProgramAccessDenied},
          Case{SettingsFolder, kProgramAccessDenied}, Case{noProgram, kProgramInvalid}}) {
        SCOPED_TRACE(c.program.toStdString());
        messages.clear();
        EXPECT_FALSE(CARDPROGRAM(nullptr, c.program, {}, SettingsFolder));
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().text, cardProgramErrorText(c.number, c.program));
        EXPECT_EQ(messages.last().title, QStringLiteral("CARD PROCESSING ERROR"));
        EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
    }
}

TEST(CardLogLrc, ExclusiveOrOfTheCharacters)
{
    // 0x41 xor 0x42 is 3; with no characters the result stays at its starting value 0.
    EXPECT_EQ(LRC(QStringLiteral("AB")), QChar(3));
    EXPECT_EQ(LRC(QString()), QChar(0));
}

} // namespace
