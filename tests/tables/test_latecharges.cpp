// Late charges: the charge for a balance and days overdue under the
// location's terms, the days counted from the last payment or the invoice
// date, and the rule writing PENALTY on an invoice, also when SETUP.DBF is
// missing or has no record for the location.
#include <gtest/gtest.h>

#include <QFile>

#include "common/clock.h"
#include "support/manual_clock.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/invoice.h"
#include "tables/latecharges.h"
#include "tables/mkdbf.h"
#include "tables/setup.h"

namespace
{

class LateChargeTest : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_latecharges"};
    ManualClock clock{QDateTime(QDate(2017, 3, 20), QTime(10, 0))};
    ScopedService<Clock> useClock{clock};

    // The setup table with one record for `location`.
    static void writeTerms(const QString &location, double rate, int grace)
    {
        const QString file = tablePath(StoreTable::Setup);
        QFile::remove(file);
        MKDBF(QStringLiteral("SETUP"), file);
        SETUP setup(file, false);
        ASSERT_TRUE(setup.Used());
        ASSERT_TRUE(setup.AppendRecord(
            {{"LOC", QStringLiteral("  ") + location}, {"PENRATE", rate}, {"GRACE", grace}}));
        setup.Commit();
    }
    static quint32 addInvoice(double balance, const QDate &date, const QDate &lastPaid = {},
                              double penalty = 9.99)
    {
        DBSERVER t(tablePath(StoreTable::Invoices), true);
        t.AppendRecord({{"INV_NO", 1},
                        {"DOCTYPE", 1},
                        {"BALANCE", balance},
                        {"INV_DATE", date},
                        {"LASTPAID", lastPaid},
                        {"PENALTY", penalty}});
        t.Commit();
        return t.RecNo();
    }
};

TEST_F(LateChargeTest, ChargeOfBalanceAndDays)
{
    struct Case {
        const char *name;
        LateChargeTerms terms;
        double balance;
        int days;
        double charge;
    } cases[] = {
        {"grace 0 counts as 1", {1.5, 0}, 300.00, 10, 1.35},
        {"beyond 30 grace days", {2.0, 30}, 500.00, 45, 5.00},
        {"a month overdue", {1.5, 0}, 200.00, 31, 3.00},
        {"days equal to the grace", {2.0, 30}, 500.00, 30, 0},
        {"no rate", {0, 10}, 500.00, 45, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(lateChargeOf(c.terms, c.balance, c.days), c.charge);
    }
}

TEST_F(LateChargeTest, RuleCountsFromTheLastPaymentOrTheDate)
{
    const QDate today = clock.today();
    const LateChargeTerms terms{1.5, 0};
    struct Case {
        const char *name;
        double balance;
        QDate date, lastPaid;
        double charge;
    } cases[] = {
        {"dated ten days ago", 300.00, today.addDays(-10), {}, 1.35},
        {"paid yesterday", 300.00, today.addDays(-60), today.addDays(-1), 0},
        {"paid in part 31 days ago", 200.00, today.addDays(-90), today.addDays(-31), 3.00},
        {"balance of exactly 1.00", 1.00, today.addDays(-400), {}, 0},
        {"a credit", -50.00, today.addDays(-400), {}, 0},
        {"dated in the future", 300.00, today.addDays(5), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(invoiceLateCharge(terms, c.balance, c.lastPaid, c.date, today), c.charge);
    }
}

TEST_F(LateChargeTest, RuleWritesThePenaltyOfTheInvoice)
{
    writeTerms(LocationCode, 1.5, 0);
    ScriptedMessages messages;
    const quint32 overdue = addInvoice(300.00, clock.today().addDays(-10));
    const quint32 paidYesterday =
        addInvoice(300.00, clock.today().addDays(-60), clock.today().addDays(-1));
    DBSERVER t(tablePath(StoreTable::Invoices), true);
    LateChargeRule rule;
    t.GoTo(overdue);
    EXPECT_EQ(rule.apply(t), std::optional<double>(1.35));
    // Worked out afresh, never added to.
    EXPECT_EQ(rule.apply(t), std::optional<double>(1.35));
    EXPECT_DOUBLE_EQ(t.FieldGet("PENALTY").toDouble(), 1.35);
    t.GoTo(paidYesterday);
    EXPECT_EQ(rule.apply(t), std::optional<double>(0));
    EXPECT_DOUBLE_EQ(t.FieldGet("PENALTY").toDouble(), 0);
    EXPECT_FALSE(t.RecordLocked(paidYesterday));
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(LateChargeTest, SetupWithoutTheLocationOrUnreadable)
{
    const quint32 overdue = addInvoice(300.00, clock.today().addDays(-100));
    DBSERVER t(tablePath(StoreTable::Invoices), true);
    t.GoTo(overdue);
    {
        // No record for this location: no charge, no message.
        writeTerms(QStringLiteral("ELSEWHERE"), 1.5, 0);
        ScriptedMessages messages;
        EXPECT_EQ(LateChargeRule().apply(t), std::optional<double>(0));
        EXPECT_EQ(messages.count(), 0u);
    }
    {
        // The table cannot be opened: nothing is written and the message
        // shows once for the whole command.
        ASSERT_TRUE(t.RLock());
        ASSERT_TRUE(t.FieldPut("PENALTY", 7.50));
        t.Commit();
        t.Unlock();
        QFile::remove(tablePath(StoreTable::Setup));
        ScriptedMessages messages;
        LateChargeRule rule;
        EXPECT_FALSE(rule.apply(t).has_value());
        EXPECT_FALSE(rule.apply(t).has_value());
        EXPECT_FALSE(rule.termsReadable());
        EXPECT_DOUBLE_EQ(t.FieldGet("PENALTY").toDouble(), 7.50);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().title, QStringLiteral("NOT FOUND")) << "the failure's caption";
    }
}

} // namespace
