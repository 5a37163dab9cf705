// Purchase-order numbers from the counter record, the user list and the
// program folder as the current folder.
#include <gtest/gtest.h>

#include <QDir>

#include "common/clock.h"
#include "common/globals.h"
#include "support/manual_clock.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/counters.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"

namespace
{

// The functions under test take their folder, location and clock from program-wide values, so the
// fixture points these at a temporary folder and a clock of its own before each test.
class CountersTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_counters"};
    ManualClock clock;
    ScriptedMessages messages;

    void SetUp() override
    {
        installService<Clock>(&clock);
        // File names are joined to this by plain concatenation, so the closing slash is needed.
        ProgramFolder = QString::fromStdString(tmp.path()) + "/";
        // This becomes the extension of the order name, as in PO1001.POS.
        LocationCode = QStringLiteral("POS");
    }
    void TearDown() override
    {
        // The installed service is a pointer to the fixture's member, so it is withdrawn before
        // that member is destroyed.
        installService<Clock>(nullptr);
        resetProgramValues();
    }
    QString numbersFile() const { return ProgramFolder + "NUMBERS.DBF"; }
    void makeNumbers(double lastPo)
    {
        MKDBF(QStringLiteral("NUMBERS"), numbersFile());
        DBSERVER s(numbersFile(), false);
        ASSERT_TRUE(s.Append());
        // The counters share one record. This one is a neighbour that must still read 500 after a
        // purchase order number is taken; LAST_RMA is left blank on purpose.
        s.FieldPut(QStringLiteral("LASTINVNO"), 500.0);
        s.FieldPut(QStringLiteral("LAST_PO"), lastPo);
        s.Close();
    }
    double storedPo() const
    {
        // A new server is opened for each reading, so the value comes from the stored table and
        // not from a server the test already holds.
        DBSERVER s(numbersFile());
        s.GoTop();
        return s.FieldGet(QStringLiteral("LAST_PO")).toDouble();
    }

    struct User {
        const char *name;
        const char *password;
        int level;
    };
    // USERS.DBF with USERS.CDX ordered on USERNAM, opened afresh without it.
    void makeUsers(std::initializer_list<User> users)
    {
        const QString file = ProgramFolder + "USERS.DBF";
        MKDBF(QStringLiteral("USERS"), file);
        DBSERVER s(file, false);
        for (const User &u : users) {
            ASSERT_TRUE(s.Append());
            s.FieldPut(QStringLiteral("USERNAM"), QString::fromUtf8(u.name));
            s.FieldPut(QStringLiteral("P_WORD"), QString::fromUtf8(u.password));
            s.FieldPut(QStringLiteral("PRV"), double(u.level));
        }
        ASSERT_TRUE(s.CreateIndex(ProgramFolder + "USERS.CDX", "USERNAM", "USERNAM"));
        s.Close();
    }
};

} // namespace

TEST_F(CountersTest, NextPurchaseOrderAdvancesTheCounter)
{
    makeNumbers(1000);
    // The table holds the last number used: 1000 is stored, 1001 is handed out and written back,
    // and the next call gives 1002.
    EXPECT_EQ(GETNEXTPO(nullptr), QStringLiteral("PO1001.POS"));
    EXPECT_DOUBLE_EQ(storedPo(), 1001);
    EXPECT_EQ(GETNEXTPO(nullptr), QStringLiteral("PO1002.POS"));
    EXPECT_EQ(messages.count(), 0u);
    DBSERVER s(numbersFile());
    s.GoTop();
    EXPECT_DOUBLE_EQ(s.FieldGet(QStringLiteral("LASTINVNO")).toDouble(), 500) << "others untouched";
    EXPECT_TRUE(s.RLock()) << "the counter record is not left locked";
}

TEST_F(CountersTest, RefusedLockGivesNoNameAndLeavesTheCounter)
{
    makeNumbers(1000);
    // A second server on the same table plays the other station; its lock on the counter record
    // makes GETNEXTPO wait.
    DBSERVER otherStation(numbersFile());
    ASSERT_TRUE(otherStation.GoTop() && otherStation.RLock());
    // The reply is queued before the call, because the question is asked and answered inside it.
    messages.answer(MessageReply::Cancel);
    EXPECT_EQ(GETNEXTPO(nullptr), QString()) << "no number another station could also get";
    EXPECT_EQ(messages.last().title, QStringLiteral("RECORD BUSY"));
    EXPECT_EQ(messages.count(), 1u) << "the lock's question says it all";
    EXPECT_DOUBLE_EQ(clock.waited(), 11) << "a 10-second time-out";
    otherStation.Unlock();
    EXPECT_DOUBLE_EQ(storedPo(), 1000);
}

TEST_F(CountersTest, ACounterThatCannotBeWrittenGivesNoNameAndSaysSo)
{
    // The largest number the field holds: the next one does not fit.
    makeNumbers(9999999999.0);
    // The stored value has ten digits and the next, 10000000000, has eleven. The call must return
    // no name and leave the old value, since a name without a stored number could be given out
    // twice.
    EXPECT_EQ(GETNEXTPO(nullptr), QString());
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("PURCHASE ORDER NUMBER"));
    EXPECT_EQ(messages.last().text, QStringLiteral("The purchase order counter could not be "
                                                   "written, so no purchase order was made."));
    EXPECT_DOUBLE_EQ(storedPo(), 9999999999.0);
    DBSERVER s(numbersFile());
    EXPECT_TRUE(s.GoTop() && s.RLock()) << "the counter record is not left locked";
}

TEST_F(CountersTest, UserListHoldsUsersWithNameAndPasswordInNameOrder)
{
    // Of five rows three qualify: BOB has no password and one row has no name. The rest are
    // entered as zed, Anna, carl and must come back in capitals as ANNA, CARL, ZED.
    makeUsers({{"zed", "pw", 2},
               {"Anna", "secret", 3},
               {"BOB", "", 4},
               {"", "nameless", 1},
               {"carl", "c1", 1}});
    PasswordsRequired = true;
    DBSERVER users(ProgramFolder + "USERS.DBF");
    FILLUSERLIST(users);
    struct Row {
        QString name, password;
        int level;
    };
    const std::vector<Row> expected = {{"ANNA", "SECRET", 3}, {"CARL", "C1", 1}, {"ZED", "PW", 2}};
    // The sizes must agree before the loop indexes UserList, so this stops the test where an
    // EXPECT would go on.
    ASSERT_EQ(UserList.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(UserList[i].name.trimmed(), expected[i].name);
        EXPECT_EQ(UserList[i].password.trimmed(), expected[i].password);
        EXPECT_EQ(UserList[i].level, expected[i].level);
    }
    EXPECT_TRUE(PasswordsRequired);
    EXPECT_TRUE(users.EOF_());

    // Rebuilding replaces the list rather than adding to it.
    FILLUSERLIST(users);
    // The server stands at its end after the first call, so the second must return to the top by
    // itself; three entries, not six or none, show that it did.
    EXPECT_EQ(UserList.size(), qsizetype(expected.size()));
}

TEST_F(CountersTest, NoUserWithAPasswordSwitchesPasswordsOff)
{
    // A password of blanks counts as none, so neither user qualifies.
    makeUsers({{"ANNA", "", 3}, {"BOB", "   ", 4}});
    PasswordsRequired = true;
    // A stale entry shows that the list is emptied even when nobody is found to replace it.
    UserList.append({"OLD", "OLD", 4});
    DBSERVER users(ProgramFolder + "USERS.DBF");
    FILLUSERLIST(users);
    EXPECT_TRUE(UserList.isEmpty());
    EXPECT_FALSE(PasswordsRequired);
}

TEST_F(CountersTest, SetDriveMakesBareNamesResolveInTheProgramFolder)
{
    makeNumbers(7);
    const QString saved = QDir::currentPath();
    testsupport::TempFolder elsewhere{"tolvane_elsewhere"};
    // The current folder is first moved to an empty one, so the bare name cannot open until
    // SETDRIVE has changed it.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(elsewhere.path())));
    EXPECT_FALSE(DBSERVER(QStringLiteral("NUMBERS.DBF")).Used());
    SETDRIVE();
    DBSERVER bare(QStringLiteral("NUMBERS.DBF"));
    EXPECT_TRUE(bare.Used());
    QDir::setCurrent(saved);
}

TEST_F(CountersTest, ReturnNumbersStartAtOneAndAreRefusedWithTheLock)
{
    makeNumbers(1000); // LAST_RMA left empty, as a new counter table has it
    EXPECT_EQ(GETNEXTRMA(nullptr), 1);
    EXPECT_EQ(GETNEXTRMA(nullptr), 2);
    EXPECT_DOUBLE_EQ(storedPo(), 1000) << "the order counter is untouched";
    DBSERVER otherStation(numbersFile());
    ASSERT_TRUE(otherStation.GoTop() && otherStation.RLock());
    messages.answer(MessageReply::Cancel);
    // Zero means refused. It cannot be mistaken for a return number, as those start at 1.
    EXPECT_EQ(GETNEXTRMA(nullptr), 0);
    EXPECT_EQ(messages.last().title, QStringLiteral("RECORD BUSY"));
    otherStation.Unlock();
    EXPECT_EQ(GETNEXTRMA(nullptr), 3) << "a refused lock takes no number";
}
