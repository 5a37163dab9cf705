// The open drawer's text, End of Day's closing heading and currency text,
// and the time clock on a staff table: shifts, hours and status texts.
#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "support/manual_clock.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "tables/drawertext.h"
#include "tables/mkdbf.h"
#include "tables/staff.h"
#include "tables/timeclock.h"

namespace
{

// Gives each test an empty EXITOT table and a filled context. The text function gets its names,
// date, time and printer mode through that context, so a test changes a field of it to reach
// another case.
class DrawerTextTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_drawertext"};
    QString file;
    DrawerTextContext context;

    void SetUp() override
    {
        file = QString::fromStdString(tmp.path()) + "/TOTAL001.DBF";
        MKDBF(QStringLiteral("EXITOT"), file);
        context.stationCode = "001";
        context.tax1Name = "GST";
        context.tax2Name = "";
        context.chargeName = "DELIVERY";
        // Padded to 11 characters like the payment slots; the expected texts show the names
        // without the padding.
        context.tenderNames = {"Cash       ", "Visa       ", "Amex       ", "Mastercard ",
                               "Discover   ", "Gift Card  ", "Debit Card ", "Check      "};
        context.dateText = "03/09/2024";
        // The closing blank is deliberate input: it reappears before the line break in the printed
        // heading.
        context.timeText = "9:05 ";
        context.cutterCode = "\x1b"
                             "i";
    }
    void TearDown() override { resetProgramValues(); }

    // Adds one record for a drawer period and leaves the fields not named blank. The last record
    // added is the open period. A failed ASSERT in here ends this helper, not the test that called
    // it.
    void period(const QList<QPair<const char *, double>> &values)
    {
        DBSERVER t(file, false);
        ASSERT_TRUE(t.Append(false));
        for (const auto &[name, value] : values)
            t.FieldPut(QString::fromLatin1(name), value);
        t.Commit();
    }
};

// Without a record the print text is the bare notice as well, with no heading around it.
TEST_F(DrawerTextTest, AnEmptyTableHasOnlyTheNotice)
{
    DBSERVER t(file, false);
    for (bool print : {false, true})
        EXPECT_EQ(drawerTotalsText(t, context, print), QString::fromLatin1(kNoDrawerTotals));
}

TEST_F(DrawerTextTest, ScreenTextOfABusyDrawer)
{
    period({{"R_TOTAL", 999}}); // a closed period: not read
    period({{"R_TOTAL", 265.00},
            {"CUSCREDITS", 15.00},
            {"R_ACCOUNT", 75.00},
            {"TAX1_GROSS", 13.25},
            {"CH2_GROSS", 0},
            {"R_CASH", 200.00},
            {"R_AMEX", 50.00},
            {"R_VISA", 0},
            {"PAYOUT", 10.00},
            {"CUSTCOUNT", 3},
            {"AVGSALE", 88.33}});
    context.drawerFloat = 150;
    // Each entry holds name, rate and amount collected. Euro has no amount and so does not appear
    // in the text.
    context.currencies = {{"US Dollar", "1.35", "12.50"}, {"Euro", "1.50", ""}};
    DBSERVER t(file, false);
    const QString text = drawerTotalsText(t, context, false);
    EXPECT_EQ(text, "Gross Sales: 280.00\r\n"
                    "Returns & Credits: 15.00\r\n"
                    "Charged On Account: 75.00\r\n"
                    "Gst: 13.25\r\n"
                    "\r\n"
                    "Receipts By Method Of Payment\r\n"
                    "Cash: 200.00\r\n"
                    "Mastercard: 50.00\r\n"
                    "Total Receipts: 250.00\r\n"
                    "Cash Drawer Float: 150.00\r\n"
                    "Cash Drawer Total: 400.00\r\n"
                    "\r\n"
                    "Cash Payout: 10.00\r\n"
                    "\r\n"
                    "Exchange Collected\r\n"
                    "US Dollar: 12.50\r\n"
                    "\r\n"
                    "Customer Count: 3\r\n"
                    "Average Sale: 88.33\r\n");
    EXPECT_EQ(t.RecNo(), 1u); // left on the first record
}

// Zero amounts do not all vanish: gross sales, returns, the named tax, both totals, the customer
// count and the average are printed as zero, while the account, float and payout lines are left
// out. The print text also has rules of 38 dashes where the screen text has blank lines.
TEST_F(DrawerTextTest, PrintTextOfABlankPeriodByOutputMode)
{
    period({});
    const QString rule = QString(38, '-') + "\r\n";
    const QString body = "Gross Sales: 0.00\r\nReturns & Credits: 0.00\r\nGst: 0.00\r\n" + rule +
                         "Receipts By Method Of Payment\r\n" + rule +
                         "Total Receipts: 0.00\r\nCash Drawer Total: 0.00\r\n\r\n" + rule +
                         "Customer Count: 0\r\nAverage Sale: 0.00\r\n" + rule + "\r\n\r\n\r\n";
    const QString head =
        rule + "POS TOTALS FOR STATION 001\r\n" + rule + "03/09/2024 at 9:05 \r\n" + rule;
    DBSERVER t(file, false);
    for (int mode : {1, 2, 3, 4}) {
        // Only mode 2 gets the cutter code, and it comes after the closing blank lines, at the
        // very end of the text.
        context.printerMode = mode;
        EXPECT_EQ(drawerTotalsText(t, context, true),
                  head + body + (mode == 2 ? context.cutterCode : QString()))
            << mode;
    }
}

// The closing heading names the user, but not for STAFF2; Staffan, which shares those letters in
// another case, is named. Clearing the currencies drops the amount and keeps its comma, so each
// line still has three parts. The rate is trimmed there, the name is not.
TEST(EndOfDayTexts, ClosingHeaderAndClearedCurrencies)
{
    EXPECT_EQ(drawerClosingHeader("001", 12, "ANN"), "DRAWER CLOSING NUMBER 001 - 12 BY ANN\r\n");
    EXPECT_EQ(drawerClosingHeader("001", 3, "STAFF2"), "DRAWER CLOSING NUMBER 001 - 3\r\n");
    EXPECT_EQ(drawerClosingHeader("001", 3, "Staffan"),
              "DRAWER CLOSING NUMBER 001 - 3 BY Staffan\r\n");
    EXPECT_EQ(clearedCurrencyText({{"US Dollar ", " 1.35 ", "40.00"}, {"Euro", "1.5", ""}}),
              "US Dollar ,1.35,\r\nEuro,1.5,\r\n");
}

// Fixes the program's clock at 2 March 2024, 06:30, so that code which asks for today's date gets
// a known answer. Clock In and Clock Out are handed their date and time by the tests instead.
class TimeClockTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_timeclock"};
    ManualClock clock{QDateTime(QDate(2024, 3, 2), QTime(6, 30))};
    // Declared after the clock it refers to, and so destroyed before it.
    ScopedService<Clock> clockInUse{clock};
    ScriptedMessages messages;
    QString file;
    // Must stay the same day as the clock above, since GETHOURS takes its date from the clock and
    // the tests compare it with this one.
    const QDate today{2024, 3, 2};

    void SetUp() override
    {
        file = QString::fromStdString(tmp.path()) + "/STAFF.DBF";
        MKDBF(QStringLiteral("STAFF"), file);
    }
    void TearDown() override { resetProgramValues(); }

    // Writes a record directly, without clockIn, so a test can start from a shift of an earlier
    // day. An invalid end date with an empty end time makes an open shift. HOURS is left unset.
    void shift(const QString &user, QDate from, const QString &in, QDate to, const QString &out)
    {
        DBSERVER t(file, false);
        ASSERT_TRUE(t.Append(false));
        t.FieldPut("USERNAM", user);
        t.FieldPut("FROM_DATE", from);
        t.FieldPut("FROM_TIME", in);
        t.FieldPut("TO_DATE", to);
        t.FieldPut("TO_TIME", out);
        t.Commit();
    }
    // Gives title and text of the latest message, joined by a bar. At least one message must have
    // been shown before.
    QString lastBox() const
    {
        return messages.boxes().back().title + "|" + messages.boxes().back().text;
    }
};

// The staff table's record class: its eight field descriptions, its label,
// no index of its own, and a reader and a writer per field.
TEST_F(TimeClockTest, TheStaffRecordClassDescribesItsEightFields)
{
    struct Case {
        const char *name;
        char type;
        int length, decimals;
        const char *caption, *picture;
    };
    const Case cases[] = {
        {"USERNAM", 'C', 15, 0, "Usernam", "!!!!!!!!!!!!!!!"},
        {"FROM_DATE", 'D', 8, 0, "From Date", ""},
        {"TO_DATE", 'D', 8, 0, "To Date", ""},
        {"FROM_TIME", 'C', 5, 0, "From Time", ""},
        {"TO_TIME", 'C', 5, 0, "To Time", ""},
        {"SALES", 'N', 11, 2, "Sales", ""},
        {"COMMISSION", 'N', 11, 2, "Commissionsn", ""},
        {"HOURS", 'N', 8, 2, "Hours", "99999.99"},
    };
    STAFF staff(file, true, false);
    ASSERT_TRUE(staff.Used());
    EXPECT_EQ(staff.HyperLabel().name, "STAFF");
    EXPECT_EQ(staff.HyperLabel().caption, "STAFF");
    EXPECT_TRUE(staff.INDEXLIST().isEmpty());
    EXPECT_EQ(staff.OrderCount(), 0);
    const QList<FIELDSPEC> specs = staff.FIELDDESC();
    // ASSERT, because the loop below uses the index into specs for the table of cases as well.
    ASSERT_EQ(specs.size(), int(std::size(cases)));
    for (int i = 0; i < specs.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(specs[i].name, c.name);
        // Field numbers start at 1, list positions at 0.
        EXPECT_EQ(staff.FieldName(i + 1), c.name) << "file order";
        EXPECT_EQ(specs[i].type, c.type);
        EXPECT_EQ(specs[i].length, c.length);
        EXPECT_EQ(specs[i].decimals, c.decimals);
        EXPECT_EQ(specs[i].caption, c.caption);
        EXPECT_EQ(specs[i].picture, c.picture);
        // Looked up in lower case to show that the case of a field name does not matter.
        EXPECT_EQ(staffFieldSpec(QString::fromLatin1(c.name).toLower()).caption, c.caption);
    }

    ASSERT_TRUE(staff.Append());
    // With an argument the method writes, without one it reads. A text too long for the field is
    // cut without failing: of these 26 characters the first 15 come back.
    EXPECT_TRUE(staff.USERNAM("A NAME OF FIFTEEN AND MORE"));
    EXPECT_TRUE(staff.FROM_DATE(today));
    EXPECT_TRUE(staff.FROM_TIME("08:05"));
    // The largest value that fits, as 99999.99 fills all 8 characters of the field.
    EXPECT_TRUE(staff.HOURS(99999.99));
    EXPECT_TRUE(staff.SALES(12.5));
    staff.Commit();
    staff.Unlock();
    EXPECT_EQ(staff.USERNAM(), "A NAME OF FIFTE");
    EXPECT_EQ(staff.FROM_DATE(), today);
    EXPECT_EQ(staff.FROM_TIME(), "08:05");
    EXPECT_EQ(staff.HOURS(), 99999.99);
    EXPECT_EQ(staff.SALES(), 12.5);
    // TO_DATE was never written, and a blank date field reads back as an invalid QDate.
    EXPECT_FALSE(staff.TO_DATE().isValid());
}

// The difference covers dates and times together: 22:00 to 06:30 the next day is 8.5 hours, or
// 30600 seconds. An end before the start gives a negative number, as 16:00 to 08:00 on one day
// gives -28800. Seconds count when given: 8:05:30 to 9:05:00 is 3570.
TEST_F(TimeClockTest, HoursOfTheWorkedExamples)
{
    struct Case {
        QDate start, end;
        const char *in, *out;
        double seconds;
    };
    const QDate mar1(2024, 3, 1), mar2(2024, 3, 2), mar3(2024, 3, 3);
    for (const Case &c :
         {Case{mar1, mar2, "22:00", "06:30", 30600}, Case{mar1, mar1, "08:00", "16:20", 30000},
          Case{mar1, mar1, "08:00", "08:01", 60}, Case{mar1, mar2, "23:59", "00:01", 120},
          Case{mar1, mar3, "09:00", "17:00", 201600}, Case{mar1, mar1, "16:00", "08:00", -28800},
          Case{mar1, mar1, "8:05:30", "9:05:00", 3570}})
        EXPECT_EQ(FT_ELAPSED(c.start, c.end, c.in, c.out)[3].total, c.seconds)
            << c.in << " " << c.out;

    shift("ANN", mar1, "22:00", mar2, "06:30");
    shift("BOB", mar2, "08:00", QDate(), "09:00");
    shift("CY", mar2, "08:00", mar1, "09:00");
    DBSERVER t(file, true);
    // GETHOURS works on the record the table stands on, so GoTo comes first. The 30600 seconds of
    // this shift divided by 3600 are stored as 8.50.
    ASSERT_TRUE(t.GoTo(1) && GETHOURS(nullptr, t));
    EXPECT_EQ(t.FieldGet("HOURS").toDouble(), 8.50);
    ASSERT_TRUE(t.GoTo(2) && GETHOURS(nullptr, t)); // no end date: today, stored
    EXPECT_EQ(t.FieldGet("TO_DATE").toDate(), today);
    EXPECT_EQ(t.FieldGet("HOURS").toDouble(), 1.00);
    ASSERT_TRUE(t.GoTo(3));
    // The end date is one day before the start date, which is refused with a message.
    EXPECT_FALSE(GETHOURS(nullptr, t));
    EXPECT_EQ(lastBox(), "INVALID DATE|Sorry - end date cannot be earlier than start date.");
}

// The steps build on each other: each call finds the record and the state that the one before left
// behind. Bob's open shift lies after Ann's closed one and must not be taken for hers.
TEST_F(TimeClockTest, ADayAtTheClock)
{
    shift("ann", QDate(2024, 2, 28), "08:00", QDate(2024, 2, 28), "16:00");
    shift("BOB", today, "07:00", QDate(), "");
    DBSERVER t(file, true);
    // The search trims the name and ignores its case: " Ann " finds the record stored as "ann".
    ASSERT_TRUE(findCurrentShift(t, " Ann "));
    EXPECT_EQ(t.RecNo(), 1u);
    EXPECT_EQ(timeClockStatus(t, "ANN", today),
              "Your staff ID is Ann\r\rYou are not clocked in at this time.\r\r"
              "You last clocked out on 02/28/2024 at 16:00");

    clockIn(nullptr, t, "ANN", today, "06:30");
    EXPECT_EQ(lastBox(), "TIME 06:30|Ann clocked in.");
    // Clocking in added a third record and left the table on it.
    EXPECT_EQ(t.RecNo(), 3u);
    // The refused attempt at 06:45 reports the start already stored, 06:30.
    clockIn(nullptr, t, "ANN", today, "06:45");
    EXPECT_EQ(lastBox(), "ALREADY CLOCKED IN|Hello Ann\rYou are already clocked in as of 06:30.\r"
                         "You must clock out before clocking back in.");
    EXPECT_EQ(timeClockStatus(t, "ANN", today),
              "Your staff ID is Ann\r\rYou clocked in at 06:30 on March 2, 2024");

    clockOut(nullptr, t, "ANN", today, "14:36");
    EXPECT_EQ(lastBox(), "TIME 14:36|Ann clocked out.");
    // From 06:30 to 14:36 is 8 hours and 6 minutes, and 6 minutes are a tenth of an hour.
    EXPECT_EQ(t.FieldGet("HOURS").toDouble(), 8.10);
    clockOut(nullptr, t, "ANN", today, "14:40");
    EXPECT_EQ(lastBox(),
              "NOT CLOCKED OUT|Sorry Ann\rYou were not clocked in so you can't clock out.");
    // Neither the refused Clock In nor the refused Clock Out added a record.
    EXPECT_EQ(t.RecCount(), 3u);
}

// Clock Out closes an open shift of any day with its own moment; Clock In
// after a shift left open on an earlier day starts a new one beside it.
TEST_F(TimeClockTest, ClockOutClosesAShiftOpenedOnAnEarlierDay)
{
    struct Case {
        QDate from;
        const char *in;
        const char *out;
        double hours;
    };
    // The 56 hours are two whole days, 48 hours, plus the 8 from 09:00 to 17:00; 29 February to 2
    // March is two days in 2024.
    const Case cases[] = {
        {QDate(2024, 3, 1), "22:00", "06:30", 8.50},   // overnight
        {QDate(2024, 2, 29), "09:00", "17:00", 56.00}, // left open two days
        {today, "06:00", "06:30", 0.50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        shift("BOB", c.from, c.in, QDate(), "");
        DBSERVER t(file, true);
        // From the second pass on the table also holds Bob's closed shifts, and the search has to
        // stop at the open one just added.
        ASSERT_TRUE(findCurrentShift(t, "BOB"));
        const quint32 record = t.RecNo();
        clockOut(nullptr, t, "BOB", today, c.out);
        EXPECT_EQ(lastBox(), QStringLiteral("TIME %1|Bob clocked out.").arg(c.out));
        // Clock Out fills in the record it found and does not move to another.
        ASSERT_EQ(t.RecNo(), record);
        EXPECT_EQ(t.FieldGet("TO_DATE").toDate(), today);
        EXPECT_EQ(t.FieldGet("TO_TIME").toString(), c.out);
        EXPECT_EQ(t.FieldGet("HOURS").toDouble(), c.hours);
    }

    shift("CY", QDate(2024, 3, 1), "07:00", QDate(), "");
    DBSERVER t(file, true);
    ASSERT_TRUE(findCurrentShift(t, "CY"));
    // For the status an open shift counts as clocked in only on its own day, although Clock Out
    // would still close it.
    EXPECT_EQ(timeClockStatus(t, "CY", today),
              "Your staff ID is Cy\r\rYou are not clocked in at this time.\r\r"
              "You last clocked in on 03/01/2024 but did not clock out on that date.");
    const quint32 old = t.RecNo();
    clockIn(nullptr, t, "CY", today, "15:01");
    // Cy's open shift was the last record, so its number was also the record count before Clock
    // In.
    EXPECT_EQ(t.RecCount(), old + 1);
    // Clock In leaves the table on the new record, so the old one has to be sought again.
    ASSERT_TRUE(t.GoTo(old));
    EXPECT_TRUE(t.FieldGet("TO_TIME").toString().trimmed().isEmpty()) << "stays open";
}

} // namespace
