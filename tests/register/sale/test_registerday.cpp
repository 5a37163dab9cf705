// One register day, end to end, through the program's own windows as they
// are registered in it: the cashier logs in at the main window, opens the
// register with its Point Of Sale command, clocks in on the time clock pad,
// rings up three sales from the inventory (cash with change, a split of cash
// and card charged through the integrated card path, a return rung up
// through the pick list and put back in stock), each paid in the payment
// window and its receipt printed to the receipt printer, looks at the drawer
// totals, runs the X report and the End of Day, and clocks out.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include "common/clock.h"
#include "common/rawprint.h"
#include "controls/windowargs.h"
#include "register/card_control.h"
#include "register/drawer/timeclockpad.h"
#include "register/drawer/xreport.h"
#include "register/entry/picklist.h"
#include "register/sale/registerwindows.h"
#include "register/tender/postotal.h"
#include "register/tender/tenderdialogs.h"
#include "reports/mygetdates.h"
#include "reports/preports.h"
#include "save_station.h"
#include "shell/getid.h"
#include "shell/shellwindow.h"
#include "shell/shellwindows.h"
#include "support/manual_clock.h"
#include "support/named_child.h"
#include "tables/passwords.h"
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
        registerShellWindows();
        registerRegisterWindows();
        writeCardSettings(station().settings());
        auto &s = station().settings();
        s.WRITESTRING("POS", "Use MPS", "TRUE");
        s.WRITESTRING("POS", "Default Tender", "Cash       ");
        s.WRITESTRING("POS", "Printer Output", "2");
        s.WRITESTRING("POS", "POSPrinterPort", "RECEIPT");
        s.WRITESTRING("POS", "Copies", "1");
        s.WRITESTRING("POS", "Autosave", "TRUE");
        setSetupField("TIMECLOCK", true);
        // Passwords on; no staff ID asked with every sale.
        setSetupField("ACTIVE", true);
        setSetupField("STAFF_ID", false);
        PasswordsRequired = true;
        UserList = {{"JANE DOE", passwordValue("1234", ProgramFolder), 2}};
    }
    ~RegisterDay() override
    {
        UseMps = false;
        PasswordsRequired = false;
        UserList.clear();
    }

    // The next dialog is the staff-ID prompt: the cashier types her ID.
    void typeId(const char *id)
    {
        dialogs.then([id](QDialog *d) {
            auto *prompt = qobject_cast<GETID *>(d);
            EXPECT_NE(prompt, nullptr) << d->objectName().toStdString();
            if (prompt) {
                prompt->findChild<QLineEdit *>("ODCSLESTAFF_ID")->setText(QString::fromLatin1(id));
                prompt->ID_OKBUTTON();
            }
            return d->result();
        });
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
    // The time clock: the cashier gives her ID, then presses `button`.
    void clock(POS &pos, void (POSHOURSMENU::*button)())
    {
        typeId("1234");
        dialogs.then([button](QDialog *d) {
            auto *pad = qobject_cast<POSHOURSMENU *>(d);
            EXPECT_NE(pad, nullptr);
            if (pad)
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
    CardScript card;
    ScriptedCardControls cardControls{card};
};

TEST_F(RegisterDay, ADayAtTheRegister)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // The log-in at the main window, then its Point Of Sale command; the
    // register readies the card terminal as it opens.
    typeId("1234");
    STANDARDSHELLWINDOW shell;
    ASSERT_FALSE(shell.isShutDown());
    EXPECT_EQ(CurrentStaff, "JANE DOE");
    card.replies << kPadOk;
    shell.command(4166)->trigger();
    POS *pos = shell.findChild<POS *>();
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(pos->LTIMECLOCK);
    EXPECT_EQ(card.sent.size(), 1u);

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
    // with 5 %): 18.68, of which 10.00 charged to the card and 8.68 in cash.
    time.advance(600);
    scan(*pos, "2001");
    const size_t beforeCard = card.sent.size();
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
        card.replies << approvedReply("10.00", "10.00") << kPadOk;
        w.C_CARD();
        EXPECT_EQ(DialogText, "APPROVED");
        w.TOTALSOKBUTTON();
    });
    ASSERT_GT(card.sent.size(), beforeCard);
    const QString charge = card.sent[beforeCard].request;
    EXPECT_EQ(elementOf(charge, "TranCode"), "EMVSale");
    EXPECT_EQ(elementOf(charge, "Purchase"), "10.00");
    EXPECT_EQ(elementOf(charge, "InvoiceNo"), "1003");
    EXPECT_EQ(elementOf(charge, "OperatorID"), "JANE DOE");

    // 3: a battery pack brought back, found in the pick list and put back in
    // stock: 3.50 paid back in cash.
    time.advance(600);
    dialogs.then([](QDialog *d) {
        auto *list = qobject_cast<INVENTORYPICKLIST *>(d);
        EXPECT_NE(list, nullptr);
        if (list) {
            testsupport::namedChild<QLineEdit>(list, "SEARCHSLE")->setText("2002");
            list->OKBUTTON();
        }
        return d->result();
    });
    // The item's detail as it comes: one at the regular price.
    dialogs.then([](QDialog *d) {
        auto *detail = qobject_cast<POSITEMDETAIL *>(d);
        EXPECT_NE(detail, nullptr);
        if (detail)
            detail->POSDETAILOKBUTTON();
        return d->result();
    });
    messages.answer(MessageReply::Yes); // back in stock
    pos->POSRETURN();
    pay(*pos, [](POSTOTAL &w) {
        EXPECT_EQ(w.TOTALSTOTAL(), "-3.68"); // the tax paid comes back too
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
    // The card sale's first line carries the card's approval; no other does.
    QStringList approvals;
    for (const Record &r : log)
        approvals << r["AUTHCODE"].toString() + "|" + r["REFNO"].toString();
    EXPECT_EQ(approvals, QStringList({"|", "|", "A1B2|Ref55", "|", "|"}));
    EXPECT_DOUBLE_EQ(item("1001")["ONHAND"].toDouble(), 38);
    EXPECT_DOUBLE_EQ(item("2001")["ONHAND"].toDouble(), 4);
    // The returned pack is back on the shelf.
    EXPECT_DOUBLE_EQ(item("2002")["ONHAND"].toDouble(), 30);

    // The drawer totals.
    EXPECT_EQ(pos->GETPOSTOTALS(false).toStdString(), "Gross Sales: 38.48\r\n"
                                                      "Returns & Credits: 3.50\r\n"
                                                      "Gst: 1.00\r\n"
                                                      "Pst: 0.00\r\n"
                                                      "Non Taxable Sales: 15.00\r\n"
                                                      "\r\n"
                                                      "Receipts By Method Of Payment\r\n"
                                                      "Cash: 25.98\r\n"
                                                      "Visa: 10.00\r\n"
                                                      "Total Receipts: 35.98\r\n"
                                                      "Cash Drawer Total: 35.98\r\n"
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
