// The audit log entry: exact bytes of VOEVENT.LOG, appended entry by entry.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "common/clock.h"
#include "common/globals.h"
#include "support/manual_clock.h"
#include "support/temp_files.h"
#include "tables/auditlog.h"
#include "tables/dbserver.h"
#include "xbase/dbf.h"
#include "xbase/file.h"
#include "xbase/journal.h"

namespace
{

class AuditLogTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_auditlog"};
    ManualClock clock{QDateTime(QDate(2017, 5, 3), QTime(9, 5, 7))};

    void SetUp() override
    {
        ASSERT_FALSE(tmp.path().empty());
        resetProgramValues();
        ProgramFolder = QString::fromStdString(tmp.path()) + "/";
        installService<Clock>(&clock);
    }
    void TearDown() override
    {
        installService<Clock>(nullptr);
        resetProgramValues();
    }
    std::string log() const { return testsupport::readAll(tmp.file("VOEVENT.LOG")); }
};

TEST_F(AuditLogTest, EntriesAreAppendedWithStaffDateAndTime)
{
    CurrentStaff = QStringLiteral("  MARY ");
    WRITEAUDITENTRY(QStringLiteral("  DELETED ITEM 1001\r\n"));
    const std::string first = "\r\n>>MARY ON 05/03/2017 AT 09:05:07\r\n  DELETED ITEM 1001\r\n";
    EXPECT_EQ(log(), first);

    // Day first, an afternoon time, and no one signed in.
    CurrentStaff.clear();
    DayFirstDates = true;
    clock.advance(8 * 3600 + 60);
    WRITEAUDITENTRY(QStringLiteral("  BACKED UP FROM /a/ AND /b/ TO /c/\n\r\n\r"));
    EXPECT_EQ(log(), first + "\r\n>>STAFF ON 03/05/2017 AT 17:06:07\r\n"
                             "  BACKED UP FROM /a/ AND /b/ TO /c/\n\r\n\r");
}

TEST_F(AuditLogTest, BlankStaffNameCountsAsNone)
{
    CurrentStaff = QStringLiteral("   ");
    EXPECT_EQ(auditEntryHeader(), QStringLiteral("\r\n>>STAFF ON 05/03/2017 AT 09:05:07\r\n"));
}

// A table whose writer was killed as it was about to write its change of
// record 1, after which another program wrote a record 1 of its own and
// appended a second: the open leaves both, keeps the journal under another
// name and says so in the log.
TEST_F(AuditLogTest, AJournalSetAsideIsLogged)
{
    logJournalsSetAside();
    const std::string dbf = tmp.file("ITEMS.DBF");
    ASSERT_TRUE(xbase::Table::create(dbf, {{"NAME", 'C', 10, 0}}));
    {
        xbase::Table t;
        ASSERT_TRUE(t.open(dbf, {true, false}));
        ASSERT_TRUE(t.appendRecords({{{0, xbase::Value::character("FIRST")}}}));
        ASSERT_TRUE(t.close());
    }
    const std::string before = testsupport::readAll(dbf);
    const pid_t writer = ::fork();
    if (writer == 0) {
        class Kill : public xbase::WriteObserver
        {
          public:
            void beforeWrite(const std::string &path, uint64_t, uint64_t) override
            {
                if (path.size() > 4 && path.compare(path.size() - 4, 4, ".DBF") == 0)
                    ::raise(SIGKILL);
            }
        } kill;
        ScopedService<xbase::WriteObserver> killing(kill);
        xbase::Table t;
        (void)(t.open(dbf, {false, false}) && t.goTo(1) && t.lockRecord(1) &&
               t.putText("NAME", "OURS") && t.commit());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The other program's record 1 and record 2, counted.
    std::string bytes = before;
    const size_t header = uint8_t(bytes[8]) | size_t(uint8_t(bytes[9])) << 8;
    bytes.resize(header);
    bytes += " THEIRS1    THEIRS2   \x1A";
    bytes[4] = 2;
    testsupport::writeAll(dbf, bytes);

    DBSERVER table(QString::fromStdString(dbf), true);
    ASSERT_TRUE(table.Used());
    EXPECT_EQ(table.RecCount(), 2u);
    EXPECT_EQ(testsupport::readAll(dbf), bytes);
    const std::string kept = tmp.file("ITEMS.J01");
    EXPECT_TRUE(xbase::fileExists(kept));
    const std::string entry = log();
    EXPECT_EQ(entry.rfind("\r\n>>STAFF ON 05/03/2017 AT 09:05:07\r\n  Journal " +
                              xbase::Journal::pathFor(dbf) + ": ",
                          0),
              0u)
        << entry;
    EXPECT_NE(entry.find("was kept as " + kept + "\r\n"), std::string::npos) << entry;
    installService<xbase::JournalEvents>(nullptr);
}

} // namespace
