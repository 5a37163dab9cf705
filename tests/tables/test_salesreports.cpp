// The X report and the five summary reports over small sales logs: the
// exact lines, the layouts' widths and the marks left in the log.
#include <gtest/gtest.h>

#include <QDate>

#include "common/globals.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"
#include "tables/salessummary.h"
#include "tables/xreport.h"

namespace
{

struct LogLine {
    QDate date;
    QString prod;
    QString status;
    double qty;
    QString dept;
    QString plu;
    double total;
    double cogs;
    double discount = 0;
    QString tax1Name = {};
    double tax1 = 0;
    QString tax2Name = {};
    double tax2 = 0;
    QString staff = {};
    QString state = {};
    bool flag = false;
};

const QDate kDay(2024, 3, 9);

class SalesReportsTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_salesreports"};
    QString file;

    void SetUp() override
    {
        file = QString::fromStdString(tmp.path()) + "/SALES001.DBF";
        MKDBF(QStringLiteral("SALESLOG"), file);
    }
    void TearDown() override { resetProgramValues(); }

    void write(const QList<LogLine> &lines)
    {
        DBSERVER log(file, false);
        ASSERT_TRUE(log.Used());
        for (const LogLine &l : lines) {
            ASSERT_TRUE(log.Append(false));
            log.FieldPut(QStringLiteral("SALEDATE"), l.date);
            log.FieldPut(QStringLiteral("PROD"), l.prod);
            log.FieldPut(QStringLiteral("SALESTATUS"), l.status);
            log.FieldPut(QStringLiteral("QTY"), l.qty);
            log.FieldPut(QStringLiteral("DEPT"), l.dept);
            log.FieldPut(QStringLiteral("PLU"), l.plu);
            log.FieldPut(QStringLiteral("TOTAL"), l.total);
            log.FieldPut(QStringLiteral("COGS"), l.cogs);
            log.FieldPut(QStringLiteral("DISCOUNT"), l.discount);
            log.FieldPut(QStringLiteral("TAX1NAME"), l.tax1Name);
            log.FieldPut(QStringLiteral("TAX1"), l.tax1);
            log.FieldPut(QStringLiteral("TAX2NAME"), l.tax2Name);
            log.FieldPut(QStringLiteral("TAX2"), l.tax2);
            log.FieldPut(QStringLiteral("STAFF"), l.staff);
            log.FieldPut(QStringLiteral("STATE"), l.state);
            log.FieldPut(QStringLiteral("PRTFLAG"), l.flag);
        }
        log.Commit();
    }

    XReportHeading heading() const
    {
        return {"ABC", "001", "03/09/2024", "9:05 ", "03/09/2024", "03/09/2024"};
    }
};

// A day of a shop: two departments, a return, a void, a payment on account,
// a line without a description, one of the day before, and a stock code
// that ends one department and begins the next.
QList<LogLine> aDay()
{
    return {
        {kDay, "HAMMER", "SALE", 2, "TOOLS", "H1", 30.00, 12.00, 1.50},
        {kDay, "NAILS 1LB", "SALE", 1, "TOOLS", "N1", 4.00, 1.00},
        {kDay, "HAMMER AGAIN", "RETURN", 1, "TOOLS", "H1", -15.00, -6.00},
        {kDay, "SAW", "VOIDED", 3, "TOOLS", "S1", 60.00, 20.00},
        {kDay, "PAYMENT ON ACCOUNT", "PAYMENT", 1, "", "", 50.00, 0},
        {kDay, "", "SALE", 1, "TOOLS", "Z9", 99.00, 0},
        {kDay.addDays(-1), "OLD SALE", "SALE", 1, "TOOLS", "H1", 15.00, 6.00},
        {kDay, "PAINT", "SALE", 1, "PAINT", "N1", 20.00, 8.00, 0.50},
    };
}

TEST_F(SalesReportsTest, XReportListsTheDayByDepartmentAndCode)
{
    write(aDay());
    DBSERVER log(file, true);
    const XReportData data = collectXReport(log, kDay, kDay);
    EXPECT_EQ(data.voided, 3);
    EXPECT_EQ(data.returned, 1);

    const QString d79(79, '-');
    const QStringList expected = {
        "DAILY SALES REPORT",
        "STATION ABC-001 03/09/2024 9:05 ",
        "SALES FROM: 03/09/2024 TO: 03/09/2024",
        d79,
        "DEPARTMENT: PAINT        ",
        d79,
        "CODE             ITEM                                  QTY     GROSS      COGS",
        d79,
        "N1               PAINT                                1.00     20.00      8.00",
        QString(48, ' ') + " --------- --------- ---------",
        QString(48, ' ') + "      1.00     20.00      8.00",
        d79,
        "DEPARTMENT: TOOLS        ",
        d79,
        "CODE             ITEM                                  QTY     GROSS      COGS",
        d79,
        "H1               HAMMER                               1.00     15.00      6.00",
        "N1               NAILS 1LB                            1.00      4.00      1.00",
        QString(48, ' ') + " --------- --------- ---------",
        QString(48, ' ') + "      2.00     19.00      7.00",
        QString(48, ' ') + " --------- --------- ---------",
        "GRAND TOTALS:" + QString(35, ' ') + "      3.00     39.00     15.00",
        "TOTAL DISCOUNTS: 2.00",
        "VOIDED ITEMS: 3",
        "RETURNED ITEMS: 1",
    };
    const QStringList lines = xReportLines(data, false, heading());
    EXPECT_EQ(lines, expected);
    for (const QString &line : lines)
        EXPECT_LE(line.size(), line.startsWith('-') ? 79 : 78) << line.toStdString();
}

// Departments and codes come in the order of their stored bytes: capitals
// before small letters, and "Ž" (0x8E in the tables' code page) before "Ä"
// (0xC4), though its character code is the higher.
TEST_F(SalesReportsTest, XReportOrdersDepartmentsByTheirStoredBytes)
{
    write({{kDay, "ONE", "SALE", 1, QString::fromUtf8("\u00c4RGER"), "A1", 1, 0},
           {kDay, "TWO", "SALE", 1, QString::fromUtf8("\u017dEBRA"), "A2", 1, 0},
           {kDay, "THREE", "SALE", 1, "ebony", "A3", 1, 0},
           {kDay, "FOUR", "SALE", 1, "EBONY", "A4", 1, 0}});
    DBSERVER log(file, true);
    QStringList departments;
    for (const QString &line : xReportLines(collectXReport(log, kDay, kDay), false, heading()))
        if (line.startsWith("DEPARTMENT: "))
            departments << line.mid(12).trimmed();
    EXPECT_EQ(departments, QStringList({"EBONY", "ebony", QString::fromUtf8("\u017dEBRA"),
                                        QString::fromUtf8("\u00c4RGER")}));
}

TEST_F(SalesReportsTest, XReportNarrowLayoutFitsTheReceiptPrinter)
{
    write(aDay());
    DBSERVER log(file, true);
    const QStringList lines = xReportLines(collectXReport(log, kDay, kDay), true, heading());
    EXPECT_TRUE(lines.contains("ITEM                      QTY     GROSS"));
    EXPECT_TRUE(lines.contains("HAMMER                   1.00     15.00"));
    EXPECT_TRUE(lines.contains("GRAND TOTAL:" + QString(8, ' ') + "     3.00     39.00"));
    EXPECT_TRUE(lines.contains("MINUS COGS:" + QString(16, ' ') + "      -15.00"));
    EXPECT_EQ(lines.at(lines.size() - 4), QString(30, ' ') + "    24.00");
    for (const QString &line : lines.mid(3, lines.size() - 6))
        EXPECT_LE(line.size(), 39) << line.toStdString();
}

TEST_F(SalesReportsTest, XReportOfOnlyVoidsAndPaymentsHasNoRows)
{
    write({{kDay, "SAW", "SALEVOID", 1, "TOOLS", "S1", 6, 2},
           {kDay, "PAYMENT", "PAYMENT", 1, "", "", 5, 0}});
    DBSERVER log(file, true);
    const XReportData data = collectXReport(log, kDay, kDay);
    EXPECT_TRUE(data.rows.isEmpty());
    EXPECT_EQ(data.voided, 1);
}

TEST_F(SalesReportsTest, DepartmentSummaryWithTaxesAndDiscounts)
{
    QList<LogLine> day = aDay();
    day[0].tax1Name = "GST";
    day[0].tax1 = 1.50;
    day[1].tax1Name = "PST";
    day[1].tax1 = 0.32;
    day[7].tax1Name = "PST";
    day[7].tax1 = 1.60;
    day[7].tax2Name = "GST";
    day[7].tax2 = 1.00;
    day[6].flag = true; // flagged by an earlier run: unmarked now
    write(day);

    DBSERVER log(file, true);
    SummaryOptions options{
        SummaryKind::Department, kDay, kDay, false, "ABC", "001", "03/09/2024", "03/09/2024", {}};
    const SummaryResult result = buildSalesSummary(log, options);
    EXPECT_EQ(result.counted, 4);
    const QString d80(80, '-');
    const QStringList expected = {
        "",
        "DEPARTMENT TOTALS ON 03/09/2024 FOR STATION ABC-001",
        d80,
        "DEPARTMENT      GROSS SALES            COST OF GOODS SOLD         NET SALES",
        d80,
        "PAINT                 20.00" + QString(12, ' ') + "        8.00" + QString(12, ' ') +
            "       12.00",
        "TOOLS                 19.00" + QString(12, ' ') + "        7.00" + QString(12, ' ') +
            "       12.00",
        d80,
        QString(15, ' ') + "       39.00" + QString(12, ' ') + "       15.00" + QString(12, ' ') +
            "       24.00",
        " ",
        "----- TAX -----",
        "GST: 2.50",
        "PST: 1.92",
        " ",
        "TOTAL DISCOUNTS: 2.00",
    };
    EXPECT_EQ(result.lines, expected);
    EXPECT_EQ(log.RecNo(), log.RecCount()); // left on the last record

    // The marks: the day's reportable lines, nothing else.
    const QList<bool> marks = {true, true, true, false, false, false, false, true};
    log.GoTop();
    for (bool mark : marks) {
        EXPECT_EQ(log.FieldGet(QStringLiteral("PRTFLAG")).toBool(), mark) << log.RecNo();
        log.Skip();
    }
}

TEST_F(SalesReportsTest, NarrowDepartmentSummaryAndARefusedLock)
{
    QList<LogLine> day = aDay();
    day[3].flag = true; // the voided line keeps an old mark: its lock is refused
    write(day);
    // Another station holds a lock of the log, so the marks are written under
    // record locks.
    DBSERVER other(file, true);
    ASSERT_TRUE(other.GoTo(4));
    ASSERT_TRUE(other.RLock());
    DBSERVER log(file, true);
    SummaryOptions options{SummaryKind::Department,
                           kDay,
                           kDay,
                           true,
                           "ABC",
                           "001",
                           "03/09/2024",
                           "03/09/2024",
                           [](DBSERVER &t) { return t.RecNo() != 4 && t.RLock(); }};
    const SummaryResult result = buildSalesSummary(log, options);
    EXPECT_EQ(result.counted, 4); // the voided line is passed over
    EXPECT_EQ(result.lines.mid(0, 8),
              QStringList({"", "DEPT REPORT STATION ABC-001", "FROM 03/09/2024 TO 03/09/2024",
                           QString(39, '-'), "DEPARTMENT           GROSS         NET",
                           QString(39, '-'), "PAINT                20.00        12.00",
                           "TOOLS                19.00        12.00"}));
    EXPECT_EQ(result.lines.mid(8, 4), QStringList({QString(39, '-'), "GROSS SALES: 39.00",
                                                   "COGS: 15.00", "NET SALES: 24.00"}));
    // No line has a tax name: no tax block, but the discount lines.
    EXPECT_EQ(result.lines.mid(12), QStringList({" ", "TOTAL DISCOUNTS: 2.00"}));
    log.GoTo(4);
    EXPECT_TRUE(log.FieldGet(QStringLiteral("PRTFLAG")).toBool());
    other.Unlock();
    // With nobody else on it the walk locks the log a slice at a time and
    // leaves it unlocked: the voided line's mark is cleared.
    options.lockRecord = [](DBSERVER &) { return false; };
    EXPECT_EQ(buildSalesSummary(log, options).counted, 4);
    log.GoTo(4);
    EXPECT_FALSE(log.FieldGet(QStringLiteral("PRTFLAG")).toBool());
    EXPECT_FALSE(log.FileLocked());
    EXPECT_TRUE(other.FLock());
}

// A log longer than one slice of the marking pass, run over one range and
// then another: each run leaves exactly its range's lines marked, as another
// opener of the log reads them, and reports them all.
TEST_F(SalesReportsTest, MarksOverManySlicesFollowEachNewRange)
{
    QList<LogLine> lines;
    constexpr int Days = 10, PerDay = 1000;
    for (int i = 0; i < Days * PerDay; ++i)
        lines.append({kDay.addDays(i / PerDay), "ITEM", "SALE", 1, "TOOLS", "P1", 2.00, 1.00});
    write(lines);
    DBSERVER log(file, true);
    DBSERVER reader(file, true, true);
    for (const int firstDay : {0, 4}) {
        SCOPED_TRACE(firstDay);
        SummaryOptions options{SummaryKind::Department,
                               kDay.addDays(firstDay),
                               kDay.addDays(firstDay + 4),
                               false,
                               "ABC",
                               "001",
                               "",
                               "",
                               {}};
        EXPECT_EQ(buildSalesSummary(log, options).counted, 5 * PerDay);
        EXPECT_FALSE(log.FileLocked());
        int marked = 0, wrong = 0;
        for (reader.GoTop(); !reader.EOF_(); reader.Skip()) {
            const int day = int((reader.RecNo() - 1) / PerDay);
            const bool mark = reader.FieldGet(QStringLiteral("PRTFLAG")).toBool();
            marked += mark;
            wrong += mark != (day >= firstDay && day <= firstDay + 4);
        }
        EXPECT_EQ(marked, 5 * PerDay);
        EXPECT_EQ(wrong, 0);
    }
}

// Three days of three departments over more than two slices of the marking
// pass: sales, returns, voids (some with an old mark), a deleted line, old
// marks outside the range, tax names stored with and without leading
// blanks. The report over the last two days is the same line for line,
// and leaves the same marks, whether the marks are written in place under
// the log's lock or, while another station holds a record lock, record by
// record.
TEST_F(SalesReportsTest, DepartmentSummaryOverManySlicesWithOrWithoutTheFileLock)
{
    constexpr int Lines = 9000, PerDay = 3000, Deleted = 4500;
    const auto mark = [](int i) {
        return (i < PerDay && i % 7 == 0) || (i % 10 == 9 && i % 20 == 19);
    };
    QList<LogLine> lines;
    for (int i = 0; i < Lines; ++i) {
        const bool isReturn = i % 10 == 4;
        LogLine line{kDay.addDays(i / PerDay),
                     "ITEM",
                     i % 10 == 9 ? "VOIDED" : (isReturn ? "RETURN" : "SALE"),
                     1,
                     QString("D%1").arg(i % 3),
                     "P1",
                     isReturn ? -2.00 : 2.00,
                     isReturn ? -0.50 : 0.50,
                     i % 2 == 0 ? 0.25 : 0.0};
        line.tax1Name = QStringList{"GST", "  GST", "PST", ""}.at(i % 4);
        line.tax1 = 0.10;
        if (i % 5 == 0) {
            line.tax2Name = "HST";
            line.tax2 = 0.05;
        }
        line.flag = mark(i);
        lines.append(line);
    }
    write(lines);
    {
        DBSERVER log(file, false);
        ASSERT_TRUE(log.GoTo(Deleted + 1));
        ASSERT_TRUE(log.Delete());
        log.Commit();
    }
    const QString d80(80, '-'), gap(12, ' ');
    const QStringList expected = {
        "",
        "DEPARTMENT TOTALS FROM 03/10/2024 TO 03/11/2024 FOR STATION ABC-001",
        d80,
        "DEPARTMENT      GROSS SALES            COST OF GOODS SOLD         NET SALES",
        d80,
        "D0                  2798.00" + gap + "      699.50" + gap + "     2098.50",
        "D1                  2800.00" + gap + "      700.00" + gap + "     2100.00",
        "D2                  2800.00" + gap + "      700.00" + gap + "     2100.00",
        d80,
        QString(15, ' ') + "     8398.00" + gap + "     2099.50" + gap + "     6298.50",
        " ",
        "----- TAX -----",
        "GST: 269.90",
        "HST: 59.95",
        "PST: 150.00",
        " ",
        "TOTAL DISCOUNTS: 749.75",
    };
    for (const bool otherLocks : {false, true}) {
        SCOPED_TRACE(otherLocks);
        // The old marks again, and some lines of the range unmarked.
        {
            DBSERVER reset(file, false);
            for (int i = 0; i < Lines; ++i)
                if (mark(i) || (i >= PerDay && i % 100 == 0)) {
                    ASSERT_TRUE(reset.GoTo(i + 1));
                    reset.FieldPut(QStringLiteral("PRTFLAG"), mark(i));
                }
            reset.Commit();
        }
        // A voided line without a mark: its lock is never needed.
        DBSERVER other(file, true);
        if (otherLocks) {
            ASSERT_TRUE(other.GoTo(3010));
            ASSERT_TRUE(other.RLock());
        }
        DBSERVER log(file, true);
        SummaryOptions options{SummaryKind::Department,
                               kDay.addDays(1),
                               kDay.addDays(2),
                               false,
                               "ABC",
                               "001",
                               "03/10/2024",
                               "03/11/2024",
                               {}};
        const SummaryResult result = buildSalesSummary(log, options);
        EXPECT_EQ(result.counted, 5399);
        EXPECT_EQ(result.lines, expected);
        EXPECT_EQ(log.RecNo(), log.RecCount());
        EXPECT_FALSE(log.FileLocked());
        other.Unlock();
        // The marks: every counted line, and the deleted line's old one.
        DBSERVER reader(file, true, true);
        int wrong = 0;
        for (int i = 0; i < Lines; ++i) {
            reader.GoTo(i + 1);
            const bool counted = i / PerDay >= 1 && i % 10 != 9;
            const bool expectedMark = i == Deleted ? mark(i) : counted;
            wrong += reader.FieldGet(QStringLiteral("PRTFLAG")).toBool() != expectedMark;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(SalesReportsTest, StaffAndRegionSumOnlySalesAndReturns)
{
    write({{kDay, "HAMMER", "SALE", 1, "TOOLS", "H1", 30, 12, 0, {}, 0, {}, 0, "ANN", ""},
           {kDay, "HAMMER", "RETURN", 1, "TOOLS", "H1", -15, -6, 0, {}, 0, {}, 0, "ANN", ""},
           {kDay, "COUPON", "CREDIT", 1, "", "", -5, 0, 0, {}, 0, {}, 0, "ANN", ""},
           {kDay, "NAILS", "SALE", 1, "TOOLS", "N1", 4, 1, 0, {}, 0, {}, 0, "", "ONTARIO"}});
    DBSERVER log(file, true);
    SummaryOptions staff{
        SummaryKind::Staff, kDay, kDay.addDays(1), false, "ABC", "001", "03/09/2024",
        "03/10/2024",       {}};
    const SummaryResult byStaff = buildSalesSummary(log, staff);
    EXPECT_EQ(byStaff.counted, 4);
    EXPECT_EQ(byStaff.lines.at(1),
              "STAFF TOTALS FROM 03/09/2024 TO 03/10/2024 FOR STATION ABC-001");
    EXPECT_EQ(byStaff.lines.at(5),
              QString(15, ' ') + "        4.00     " + "        1.00     " + "        3.00");
    EXPECT_EQ(byStaff.lines.at(6), QString("ANN").leftJustified(15) + "       15.00     " +
                                       "        6.00     " + "        9.00");
    EXPECT_EQ(byStaff.lines.last(),
              "Please note that returned items are subtracted from these totals.");

    SummaryOptions region = staff;
    region.kind = SummaryKind::Region;
    const SummaryResult byRegion = buildSalesSummary(log, region);
    EXPECT_TRUE(byRegion.lines.at(5).startsWith("UNKNOWN        "));
    EXPECT_TRUE(byRegion.lines.at(6).startsWith("ONTARIO        "));
}

} // namespace
