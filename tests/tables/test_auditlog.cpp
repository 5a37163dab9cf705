// The audit log entry: exact bytes of VOEVENT.LOG, appended entry by entry.
#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/globals.h"
#include "support/temp_files.h"
#include "tables/auditlog.h"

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

} // namespace
