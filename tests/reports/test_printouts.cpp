// The print-outs straight from a table: the shared pattern (form in the
// program folder, variables, one-record filter, missing form) and the
// stock-count variance report with its correcting pass.
#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>
#include <cmath>

#include "common/globals.h"
#include "reports/printouts.h"
#include "reports/rpreport.h"
#include "support/printed_pages.h"
#include "support/report_text.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"

namespace
{

struct CountRow {
    const char *plu;
    const char *prod;
    double shelf;
    double onHand;
    double unitCost;
    double variance;  // as stored before the report
    double unitPrice; // as stored before the report
};

// What the preview window showed.
struct Previewed {
    QString caption;
    testsupport::PrintedPages printed;

    // The variance report's title, which tells its form.
    bool varianceReport() const
    {
        return printed.contains(QStringLiteral("STOCK COUNT VARIANCE REPORT"));
    }
    // The total as the summary prints it.
    QString total() const
    {
        return printed.rowsStarting(QStringLiteral("Total Variance at Cost")).value(0).value(1);
    }
};

class PrintoutsTest : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_printouts"};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    QString countFile;

    void SetUp() override
    {
        ASSERT_TRUE(installReportForms(ProgramFolder));
        countFile = DataFolder + "ADJUST.DBF";
        MKDBF(QStringLiteral("ADJUST"), countFile);
    }

    void fill(DBSERVER &table, const QList<CountRow> &rows)
    {
        for (const CountRow &r : rows) {
            ASSERT_TRUE(table.Append());
            table.FieldPut(QStringLiteral("PLU"), QString::fromLatin1(r.plu));
            table.FieldPut(QStringLiteral("PROD"), QString::fromLatin1(r.prod));
            table.FieldPut(QStringLiteral("SHELFQTY"), r.shelf);
            table.FieldPut(QStringLiteral("ONHAND"), r.onHand);
            table.FieldPut(QStringLiteral("UNITCOST"), r.unitCost);
            table.FieldPut(QStringLiteral("VARIANCE"), r.variance);
            table.FieldPut(QStringLiteral("UNITPRICE"), r.unitPrice);
        }
        table.Commit();
        table.Unlock();
    }

    void expectPreview(Previewed &seen)
    {
        dialogs.then([&seen](QDialog *d) {
            seen.printed = testsupport::printedPages(d);
            seen.caption = d->windowTitle();
            d->reject();
            return int(QDialog::Rejected);
        });
    }
};

TEST_F(PrintoutsTest, VarianceReportCorrectsTheCountTableAndTotalsAtCost)
{
    DBSERVER table(countFile, true);
    ASSERT_TRUE(table.Used());
    fill(table, {
                    // up to date: 2 more on the shelf at 1.50
                    {"ITEM-A", "RED PAINT", 12, 10, 1.5, 2, 3},
                    // the shelf count changed after the last total: stale values
                    {"ITEM-B", "BLUE PAINT", 7, 4, 2.25, 0, 0},
                    // shrinkage: 5 missing at 4.00, stored values stale
                    {"ITEM-C", "BRUSH", 0, 5, 4, 1, 99},
                });
    table.GoTo(2);
    QWidget owner;
    Previewed seen;
    expectPreview(seen);
    ADJREPORT(&owner, table);

    // 2 * 1.50 + 3 * 2.25 - 5 * 4.00
    const double total = 3.0 + 6.75 - 20.0;
    EXPECT_TRUE(seen.varianceReport());
    EXPECT_EQ(seen.caption, QStringLiteral("Variance Report"));
    EXPECT_EQ(seen.total(), QString::number(total, 'f', 2));
    EXPECT_EQ(messages.count(), 0u);

    // The window's server is back on its record, with its notices on.
    EXPECT_EQ(table.RecNo(), 2u);
    EXPECT_FALSE(table.NotificationsSuspended());
    // The corrections stay in the table, as its own file shows them.
    DBSERVER check(countFile, true, true);
    const double variances[] = {2, 3, -5};
    const double values[] = {3, 6.75, -20};
    int i = 0;
    for (check.GoTop(); !check.EOF_(); check.Skip(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(check.FieldGet(QStringLiteral("VARIANCE")).toDouble(), variances[i]);
        EXPECT_DOUBLE_EQ(check.FieldGet(QStringLiteral("UNITPRICE")).toDouble(), values[i]);
    }
    // The printed lines carry the corrected values: stock code, description,
    // shelf count, on hand, variance, unit cost and value at cost, in the
    // order of their columns.
    EXPECT_EQ(seen.printed.rowsStarting(QStringLiteral("ITEM-")),
              (QList<QStringList>{
                  {"ITEM-A", "RED PAINT", "12.00", "10.00", "2.00", "1.500", "3.00"},
                  {"ITEM-B", "BLUE PAINT", "7.00", "4.00", "3.00", "2.250", "6.75"},
                  {"ITEM-C", "BRUSH", "0.00", "5.00", "-5.00", "4.000", "-20.00"},
              }));
    EXPECT_EQ(seen.printed.rowsStarting(QStringLiteral("Total")),
              (QList<QStringList>{{"Total Variance at Cost", "-10.25"}}));
}

TEST_F(PrintoutsTest, EmptyCountTableGivesAReportWithATotalOfNothing)
{
    DBSERVER table(countFile, true);
    Previewed seen;
    expectPreview(seen);
    ADJREPORT(nullptr, table);
    EXPECT_EQ(seen.total(), QStringLiteral("0.00"));
    EXPECT_TRUE(seen.printed.rowsStarting(QStringLiteral("ITEM-")).isEmpty());
}

TEST_F(PrintoutsTest, OneRecordPrintOutIsNarrowedToThatRecord)
{
    {
        DBSERVER table(countFile, true);
        fill(table, {{"ITEM-A", "RED PAINT", 1, 1, 1, 0, 0},
                     {"ITEM-B", "BLUE PAINT", 1, 1, 1, 0, 0},
                     {"ITEM-C", "BRUSH", 1, 1, 1, 0, 0}});
    }
    PrintoutRequest request;
    request.form = QStringLiteral("adjust.rpt"); // found whatever the letter case
    request.tables = {RpTable{QStringLiteral("ADJUST"), countFile, QString()}};
    request.variables = {{QStringLiteral("VarianceTotal"), 1.5}};
    request.record = 2;
    request.caption = QStringLiteral("ONE ITEM");
    Previewed seen;
    expectPreview(seen);
    EXPECT_TRUE(runPrintout(nullptr, request));
    EXPECT_EQ(seen.caption, QStringLiteral("ONE ITEM"));
    EXPECT_EQ(seen.total(), QStringLiteral("1.50"));
    const QList<QStringList> lines = seen.printed.rowsStarting(QStringLiteral("ITEM-"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value(0), QStringLiteral("ITEM-B"));
}

TEST_F(PrintoutsTest, MissingFormIsLeftToTheReportWriter)
{
    PrintoutRequest request;
    request.form = QStringLiteral("NOFORM.RPT");
    request.tables = {RpTable{QString(), countFile, QString()}};
    EXPECT_FALSE(runPrintout(nullptr, request));
    // The report writer says so once, and no preview opens.
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("REPORT ERROR"));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("NOFORM.RPT")));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace

namespace
{

// The drawer history forms print every value whole: the full date of a
// period and a payment caption of ten letters.
TEST_F(PrintoutsTest, TheDrawerFormsPrintWholeDatesAndPaymentCaptions)
{
    const QString totals = DataFolder + "TOTAL001.DBF";
    MKDBF(QStringLiteral("EXITOT"), totals);
    {
        DBSERVER t(totals, false);
        ASSERT_TRUE(t.Append());
        t.FieldPut("SALES_DATE", QDate(2026, 12, 27));
        t.FieldPut("SALES_TIME", QStringLiteral("17:45"));
        t.FieldPut("R_TOTAL", 123456.78);
        t.FieldPut("R_MC", 12345.67);
        t.FieldPut("TAX1_GROSS", 1234.56);
        t.FieldPut("NOTAXSALE", 99999.99);
        t.FieldPut("PRTFLAG", true);
        t.Commit();
        t.Unlock();
    }
    const QStringList captions = {"CASH       ", "VISA       ", "AMEX       ", "MASTERCARD ",
                                  "DISCOVER   ", "GIFT CARD  ", "DEBIT CARD ", "CHECK      "};
    for (const char *form : {"EXIT.RPT", "EXITTAX.RPT"}) {
        SCOPED_TRACE(form);
        RpReport report(nullptr, ProgramFolder + form, {}, {RpTable{"Total001", totals, {}}});
        for (int n = 0; n < captions.size(); ++n)
            report.SetVariableValue("pay" + QString::number(n + 1), captions[n]);
        const QString text = testsupport::reportText(report);
        EXPECT_TRUE(text.contains("12/27/2026")) << text.toStdString();
        EXPECT_TRUE(text.contains("123456.78")) << text.toStdString();
        if (QLatin1String(form) == QLatin1String("EXIT.RPT")) {
            for (const QString &caption : captions)
                EXPECT_TRUE(text.contains(caption.trimmed())) << caption.toStdString();
            EXPECT_TRUE(text.contains("12345.67"));
        } else {
            EXPECT_TRUE(text.contains("Non Taxable"));
            EXPECT_TRUE(text.contains("99999.99"));
        }
    }
}

// The staff sales totals form lays out the staff table in its user-name
// order: each user's shifts under the user's name with the user's totals,
// then the totals of all staff.
TEST_F(PrintoutsTest, TheStaffSalesFormTotalsEachUsersShiftsAndAllStaff)
{
    struct Shift {
        const char *user;
        QDate from;
        const char *in, *out;
        double hours, sales, commission;
    };
    const Shift shifts[] = {
        {"ZOE", QDate(2026, 3, 2), "09:00", "17:30", 8.5, 1200.25, 60.01},
        {"ANNA", QDate(2026, 3, 2), "08:00", "12:00", 4, 300.5, 15.03},
        {"ZOE", QDate(2026, 3, 3), "09:00", "", 0, 99.75, 4.99},
        {"ANNA", QDate(2026, 3, 3), "08:00", "16:15", 8.25, 1000, 50},
    };
    {
        DBSERVER staff(tablePath(StoreTable::Staff), true, false);
        ASSERT_TRUE(staff.SetIndex(tableIndexPath(StoreTable::Staff)));
        for (const Shift &shift : shifts) {
            ASSERT_TRUE(staff.Append());
            staff.FieldPut("USERNAM", QString::fromLatin1(shift.user));
            staff.FieldPut("FROM_DATE", shift.from);
            staff.FieldPut("TO_DATE", shift.out[0] ? shift.from : QDate());
            staff.FieldPut("FROM_TIME", QString::fromLatin1(shift.in));
            staff.FieldPut("TO_TIME", QString::fromLatin1(shift.out));
            staff.FieldPut("HOURS", shift.hours);
            staff.FieldPut("SALES", shift.sales);
            staff.FieldPut("COMMISSION", shift.commission);
            staff.Commit();
        }
        staff.Unlock();
    }
    RpReport report(
        nullptr, ProgramFolder + "STAFFSAL.RPT", {},
        {RpTable{"STAFF", tablePath(StoreTable::Staff), tableIndexPath(StoreTable::Staff)}});
    QStringList lines;
    for (QString line : testsupport::reportText(report).split("\r\n"))
        if (!(line = line.simplified()).isEmpty())
            lines << line;
    const qsizetype anna = lines.indexOf("STAFF: ANNA");
    const qsizetype zoe = lines.indexOf("STAFF: ZOE");
    ASSERT_GE(anna, 0) << lines.join('\n').toStdString();
    ASSERT_GT(zoe, anna + 3) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.value(anna + 1), "03/02/2026 08:00 03/02/2026 12:00 4.00 300.50 15.03");
    EXPECT_EQ(lines.value(anna + 2), "03/03/2026 08:00 03/03/2026 16:15 8.25 1000.00 50.00");
    EXPECT_EQ(lines.value(anna + 3), "Totals 12.25 1300.50 65.03");
    EXPECT_EQ(lines.value(zoe + 2), "03/03/2026 09:00 / / 0.00 99.75 4.99");
    EXPECT_EQ(lines.value(zoe + 3), "Totals 8.50 1300.00 65.00");
    EXPECT_TRUE(lines.contains("All staff 20.75 2600.50 130.03")) << lines.join('\n').toStdString();
}

} // namespace
