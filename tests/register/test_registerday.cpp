// One register day, end to end, through the register's own windows as they
// are registered in the program: the cashier clocks in on the time clock
// pad, rings up three sales from the inventory (cash with change, a split
// of cash and card, a return), each paid in the payment window and its
// receipt printed to the receipt printer, looks at the drawer totals, runs
// the X report and the End of Day, and clocks out. The card half of the
// split is tendered as "Visa" in the split window with no card program
// configured (the station's card path off).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>

#include "common/clock.h"
#include "common/rawprint.h"
#include "controls/windowargs.h"
#include "register/postotal.h"
#include "register/registerwindows.h"
#include "register/tenderdialogs.h"
#include "register/timeclockpad.h"
#include "register/xreport.h"
#include "reports/mygetdates.h"
#include "reports/preports.h"
#include "save_station.h"
#include "tables/timeclock.h"

namespace
{

class RawJobs : public RawPrinter
{
  public:
    bool print(const QString &printer, const QString &text) override
    {
        jobs << printer + "|" + text;
        return true;
    }
    QStringList jobs;
};

class RegisterDay : public SaveStation
{
  protected:
    RegisterDay()
    {
        registerRegisterWindows();
        station().settings().WRITESTRING("POS", "Default Tender", "Cash       ");
        station().settings().WRITESTRING("POS", "Printer Output", "2");
        station().settings().WRITESTRING("POS", "POSPrinterPort", "RECEIPT");
        station().settings().WRITESTRING("POS", "Copies", "1");
        station().settings().WRITESTRING("POS", "Autosave", "TRUE");
        setSetupField("TIMECLOCK", true);
    }
    void pay(POS &pos, std::function<void(POSTOTAL &)> cashier)
    {
        dialogs.then([cashier](QDialog *d) {
            auto *w = qobject_cast<POSTOTAL *>(d);
            EXPECT_NE(w, nullptr);
            if (w)
                cashier(*w);
            return d->result();
        });
        pos.POSSALETOTAL();
    }
    void clock(POS &pos, void (POSHOURSMENU::*button)())
    {
        dialogs.then([button](QDialog *d) {
            if (auto *pad = qobject_cast<POSHOURSMENU *>(d))
                (pad->*button)();
            return d->result();
        });
        pos.STAFFHOURS();
    }
    QString box(const QString &title) const
    {
        for (const MessageRequest &b : messages.boxes())
            if (b.title == title)
                return b.text;
        return "no box " + title;
    }

    ManualClock time{QDateTime(QDate(2017, 5, 1), QTime(9, 0))};
    ScopedService<Clock> useTime{time};
    RawJobs printer;
    ScopedService<RawPrinter> usePrinter{printer};
};

TEST_F(RegisterDay, ADayAtTheRegister)
{
    QElapsedTimer elapsed;
    elapsed.start();
    CurrentStaff = "JANE DOE";
    UserList = {{"JANE DOE", "1234", 2}};
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    // The signed-in cashier uses the clock without a staff-ID prompt.
    StaffIdRequired = true;
    ASSERT_TRUE(pos->LTIMECLOCK);

    clock(*pos, &POSHOURSMENU::INBUTTON);
    EXPECT_EQ(box("TIME 09:00"), "Jane Doe clocked in.");

    // 1: cash with change. 2 x 9.99 with 5 % tax 1 = 20.98.
    messages.clear();
    scan(*pos, "1001");
    scan(*pos, "1001");
    pay(*pos, [this](POSTOTAL &w) {
        EXPECT_EQ(w.TOTALSTOTAL(), "20.98");
        w.TEN();
        w.TEN();
        w.TEN();
        messages.answer(MessageReply::Ok);
        w.TOTALSOKBUTTON();
    });
    EXPECT_EQ(pos->SLECHANGE(), "9.02");

    // 2: a flashlight (15.00, no tax) with its tag-along battery pack (3.50
    // with 5 %): 18.68, of which 10.00 on the card and 8.68 in cash.
    time.advance(600);
    scan(*pos, "2001");
    pay(*pos, [this](POSTOTAL &w) {
        dialogs.then([](QDialog *d) {
            auto *split = qobject_cast<SPLITTENDERWIN *>(d);
            EXPECT_NE(split, nullptr);
            if (split) {
                split->TOTALS2TENDERED("10.00");
                split->TOTALSMOP2COMBOBOX("Visa");
                split->OKBUTTON();
            }
            return int(QDialog::Accepted);
        });
        w.SPLITBUTTON();
        EXPECT_EQ(w.TOTALSTENDERED(), "8.68");
        w.TOTALSOKBUTTON();
    });

    // 3: a battery pack returned: 3.50 paid back in cash.
    time.advance(600);
    pos->LINEITEMS(row("2002", "BATTERY PACK", 1, 3.50, "TR", -3.50));
    pos->SHOWSUBTOTAL();
    pay(*pos, [](POSTOTAL &w) {
        EXPECT_EQ(w.TOTALSTOTAL(), "-3.50");
        w.TOTALSOKBUTTON();
    });

    // The receipts, one job each on the receipt printer.
    const auto receiptsWith = [this](const char *text) {
        int n = 0;
        for (const QString &job : printer.jobs)
            if (job.startsWith("RECEIPT|") && job.contains(QString::fromLatin1(text)))
                ++n;
        return n;
    };
    EXPECT_EQ(receiptsWith("COFFEE BEANS 1LB"), 1) << printer.jobs.join("\n=====\n").toStdString();
    EXPECT_EQ(receiptsWith("FLASHLIGHT"), 1);
    EXPECT_EQ(receiptsWith("BATTERY PACK"), 2); // the tag-along and the return
    // The first receipt, byte for byte.
    EXPECT_TRUE(printer.jobs.contains("RECEIPT|\r\n\r\n"
                                      "          MAY 1, 2017   09:00           \r\n"
                                      "    SALE #POS-1002     S/P-Jane Doe     \r\n"
                                      "----------------------------------------\r\n"
                                      "1001 COFFEE BEANS 1LB 1 LB              \r\n"
                                      "              1.00 @ 9.99T1         9.99\r\n"
                                      "1001 COFFEE BEANS 1LB 1 LB              \r\n"
                                      "              1.00 @ 9.99T1         9.99\r\n"
                                      "\r\n"
                                      "                   SUBTOTAL        19.98\r\n"
                                      "                        GST         1.00\r\n"
                                      "                             -----------\r\n"
                                      "                 TOTAL SALE        20.98\r\n"
                                      "                  PAID CASH        30.00\r\n"
                                      "                     CHANGE         9.02\r\n"
                                      "----------------------------------------\r\n"
                                      ".\r\n.\r\n."))
        << printer.jobs.join("\n=====\n").toStdString();

    // The sales log and the inventory.
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 5);
    QStringList lines;
    for (const Record &r : log)
        lines << r["PLU"].toString() + " " + r["SALESTATUS"].toString() + " " +
                     QString::number(r["TOTAL"].toDouble(), 'f', 2) + " " + r["MOP"].toString();
    EXPECT_EQ(lines,
              QStringList({"1001 SALE 9.99 CASH", "1001 SALE 9.99 CASH", "2001 SALE 15.00 CASH",
                           "2002 SALE 3.50 CASH", "2002 RETURN -3.50 CASH"}));
    EXPECT_DOUBLE_EQ(item("1001")["ONHAND"].toDouble(), 38);
    EXPECT_DOUBLE_EQ(item("2001")["ONHAND"].toDouble(), 4);
    // A return line put on the sale as a row is logged and credited; it
    // puts nothing back on the shelf.
    EXPECT_DOUBLE_EQ(item("2002")["ONHAND"].toDouble(), 29);

    // The drawer totals.
    EXPECT_EQ(pos->GETPOSTOTALS(false), "Gross Sales: 38.48\r\n"
                                        "Returns & Credits: 3.50\r\n"
                                        "Gst: 1.18\r\n"
                                        "Pst: 0.00\r\n"
                                        "Non Taxable Sales: 15.00\r\n"
                                        "\r\n"
                                        "Receipts By Method Of Payment\r\n"
                                        "Cash: 26.16\r\n"
                                        "Visa: 10.00\r\n"
                                        "Total Receipts: 36.16\r\n"
                                        "Cash Drawer Total: 36.16\r\n"
                                        "\r\n"
                                        "\r\n"
                                        "Customer Count: 3\r\n"
                                        "Average Sale: 11.66\r\n");

    // The X report of the day.
    dialogs.then([](QDialog *d) {
        EXPECT_NE(qobject_cast<MYGETDATES *>(d), nullptr);
        ReportStartDate = ReportEndDate = QDate(2017, 5, 1);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(XREPORTCREATE(pos, *pos->OSALESLOG));
    QStringList report;
    {
        DBSERVER work(PrintFile, true, true);
        for (work.GoTop(); !work.EOF_(); work.Skip())
            report << work.FieldGet("LINE").toString().trimmed();
    }
    ASSERT_GT(report.size(), 3);
    report.removeAt(1); // the heading's date and time of printing
    const QString rule(39, '-');
    EXPECT_EQ(report, QStringList({"DAILY SALES REPORT",
                                   "SALES FROM: 05/01/2017 TO: 05/01/2017",
                                   rule,
                                   "DEPARTMENT: NONE",
                                   rule,
                                   "ITEM                      QTY     GROSS",
                                   rule,
                                   "COFFEE BEANS 1LB         2.00     19.98",
                                   "FLASHLIGHT               1.00     15.00",
                                   "BATTERY PACK             0.00      0.00",
                                   "--------- ---------",
                                   "3.00     34.98",
                                   "--------- ---------",
                                   "GRAND TOTAL:             3.00     34.98",
                                   "MINUS COGS:                        0.00",
                                   "---------",
                                   "34.98",
                                   "TOTAL DISCOUNTS: 0.00",
                                   "VOIDED ITEMS: 0",
                                   "RETURNED ITEMS: 1"}));

    // End of Day: printed and confirmed; the open period is a new blank one.
    quint32 periods = 0;
    drawer(&periods);
    messages.answer({MessageReply::Yes, MessageReply::Yes});
    pos->PRINTENDOFDAYREPORT();
    EXPECT_TRUE(printer.jobs.last().startsWith("RECEIPT|DRAWER CLOSING NUMBER "));
    quint32 after = 0;
    EXPECT_DOUBLE_EQ(drawer(&after)["R_TOTAL"].toDouble(), 0);
    EXPECT_EQ(after, periods + 1);

    time.advance(8 * 3600);
    messages.clear();
    clock(*pos, &POSHOURSMENU::OUTBUTTON);
    EXPECT_EQ(box("TIME 17:20"), "Jane Doe clocked out.");
    EXPECT_LT(elapsed.elapsed(), 60000);
}

} // namespace
