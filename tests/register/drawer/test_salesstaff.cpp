// The sales staff window over the staff table: one user's shifts by a
// compiled filter, the date range, deleting, and the staff hours report.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>

#include "common/busypointer.h"
#include "common/clock.h"
#include "controls/dbbrowser.h"
#include "controls/windowargs.h"
#include "register/drawer/salesstaff.h"
#include "register/drawer/xreport.h"
#include "register_station.h"
#include "reports/mygetdates.h"
#include "reports/preports.h"
#include "reports/rpreport.h"
#include "shell/shellwindow.h"
#include "support/bound_controls.h"
#include "support/file_size_limit.h"
#include "support/held_file.h"
#include "support/named_child.h"
#include "support/scoped_window.h"
#include "support/scripted_dates.h"
#include "tables/catalogue.h"
#include "tables/rebuild.h"
#include "tables/staff.h"

namespace
{

class SalesStaff : public RegisterStation
{
  protected:
    SalesStaff()
    {
        DBSERVER users(tablePath(StoreTable::Users), true, false);
        for (const char *name : {"ANN", "O'NEIL"}) {
            EXPECT_TRUE(users.Append());
            users.FieldPut("USERNAM", QString::fromLatin1(name));
        }
        users.Commit();
        users.Unlock();
        DBSERVER staff(tablePath(StoreTable::Staff), true, false);
        struct Shift {
            const char *user;
            QDate from, to;
            const char *in, *out;
            double hours, sales, commission;
        };
        const QDate mar1(2024, 3, 1), mar2(2024, 3, 2), mar5(2024, 3, 5);
        for (const Shift &s : {Shift{"O'NEIL", mar1, mar1, "08:00", "16:20", 0, 120.50, 6.00},
                               Shift{"ANN", mar1, mar1, "09:00", "17:00", 8, 10, 0},
                               Shift{"O'NEIL", mar2, {}, "22:00", "", 1.25, 30.00, 1.50},
                               Shift{"O'NEIL", mar5, mar5, "10:00", "12:30", 0, 0, 0}}) {
            EXPECT_TRUE(staff.Append());
            staff.FieldPut("USERNAM", QString::fromLatin1(s.user));
            staff.FieldPut("FROM_DATE", s.from);
            staff.FieldPut("TO_DATE", s.to);
            staff.FieldPut("FROM_TIME", QString::fromLatin1(s.in));
            staff.FieldPut("TO_TIME", QString::fromLatin1(s.out));
            staff.FieldPut("HOURS", s.hours);
            staff.FieldPut("SALES", s.sales);
            staff.FieldPut("COMMISSION", s.commission);
        }
        staff.Commit();
        staff.Unlock();
    }

    static QList<quint32> listed(DBSERVER &t)
    {
        QList<quint32> records;
        for (t.GoTop(); !t.EOF_(); t.Skip())
            records << t.RecNo();
        return records;
    }
};

TEST_F(SalesStaff, TheSelectedUsersShiftsAndTheirReport)
{
    auto *window =
        new STAFFSALESWIN(nullptr, new DBSERVER(tablePath(StoreTable::Staff), true, false));
    // The user whose name comes first among the shifts.
    EXPECT_EQ(window->CSELECTEDUSER, QString("ANN").leftJustified(15));
    EXPECT_EQ(listed(*window->OSTAFF), QList<quint32>({2}));

    // A name with a quote is compared as stored, never put into an expression.
    window->ODCLBUSERLIST->setCurrentRow(1);
    EXPECT_EQ(window->CSELECTEDUSER, QString("O'NEIL").leftJustified(15));
    EXPECT_EQ(listed(*window->OSTAFF), QList<quint32>({1, 3, 4}));

    bool found = false;
    const QStringList lines = staffHoursReportLines(
        *window->OSTAFF, window->CSELECTEDUSER, [window] { window->HOURSBUTTON(); }, found);
    EXPECT_TRUE(found);
    const QString rule(39, '-');
    EXPECT_EQ(
        lines,
        QStringList(
            {"STAFF REPORT FOR O'NEIL         ", rule, "DATE        IN    OUT   HOURS    SALES",
             rule, "03/01/2024 08:00 16:20   8.33    120.50",
             "03/02/2024 22:00         1.25     30.00", "03/05/2024 10:00 12:30   2.50      0.00",
             rule, "TOTAL SALES: 150.50", "COMMISSIONS: 7.50", "TOTAL HOURS: 12.08", rule,
             "WARNING: HOURS ARE NOT ACCURATE BECAUSE", "SOME DATES OR TIMES ARE MISSING."}));

    // The range: the open shift of 2 March passes (no clock-out date).
    dialogs.then([](QDialog *dialog) {
        auto *dates = qobject_cast<MYGETDATES *>(dialog);
        EXPECT_NE(dates, nullptr);
        ReportStartDate = QDate(2024, 3, 2);
        ReportEndDate = QDate(2024, 3, 4);
        return int(QDialog::Accepted);
    });
    window->DATERANGE();
    EXPECT_TRUE(window->LDATESON);
    EXPECT_EQ(listed(*window->OSTAFF), QList<quint32>({3}));

    // Delete All in the range deletes only that shift, then asks again.
    messages.answer(MessageReply::Yes);
    dialogs.then([](QDialog *) {
        ReportStartDate = QDate();
        ReportEndDate = QDate();
        return int(QDialog::Rejected);
    });
    window->DELALL();
    window->SHOWALL();
    EXPECT_EQ(listed(*window->OSTAFF), QList<quint32>({1, 4}));
    window->CLOSEBUTTON();
}

// The report's totals take at most 12 characters: a wider one is written
// as asterisks, as a shift's too-wide figure is.
TEST_F(SalesStaff, TheReportsTotalsTakeTwelveCharacters)
{
    DBSERVER staff(tablePath(StoreTable::Staff), true, false);
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(staff.Append());
        staff.FieldPut("USERNAM", QStringLiteral("BIG"));
        staff.FieldPut("HOURS", 10000.0);
        staff.FieldPut("SALES", 99999999.99);
        staff.FieldPut("COMMISSION", 9999999.99);
    }
    staff.Commit();
    staff.Unlock();
    staff.SetFilter([](const DBSERVER &t) {
        return t.FieldGet("USERNAM").toString().trimmed() == QLatin1String("BIG");
    });
    bool found = false;
    const QStringList lines = staffHoursReportLines(staff, "BIG", {}, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(lines.at(4), "  /  /    " + QString(12, ' ') + QString(17, '*'));
    EXPECT_TRUE(lines.contains("TOTAL SALES: ************"));
    EXPECT_TRUE(lines.contains("COMMISSIONS: 109999999.89"));
    EXPECT_TRUE(lines.contains("TOTAL HOURS: 110000.00"));
}

// The window's range is asked over its owner, the main window.
TEST_F(SalesStaff, TheDateRangeIsAskedOverTheMainWindow)
{
    QWidget mainWindow;
    auto *window =
        new STAFFSALESWIN(&mainWindow, new DBSERVER(tablePath(StoreTable::Staff), true, false));
    EXPECT_EQ(window->OSFSTAFFWIN->windowTitle(), "STAFF SALES AND HOURS");
    QWidget *owner = nullptr;
    dialogs.then([&owner](QDialog *dialog) {
        owner = dialog->parentWidget();
        ReportStartDate = ReportEndDate = QDate(2024, 3, 1);
        return int(QDialog::Accepted);
    });
    window->DATERANGE();
    EXPECT_EQ(owner, &mainWindow);
    EXPECT_EQ(listed(*window->OSTAFF), QList<quint32>({2}));
    window->CLOSEBUTTON();
}

// A report's command shows the hourglass over its own window only: its
// date dialog and its preview show the arrow.
TEST_F(SalesStaff, AReportsDatesAndPreviewAreAskedWithTheArrow)
{
    struct Busy : BusyIndicator {
        int depth = 0;
        void show() override { ++depth; }
        void hide() override { --depth; }
    } busy;
    ScopedService<BusyIndicator> pointer(busy);

    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    int depth = -1;
    Qt::CursorShape window = Qt::ArrowCursor;
    dialogs.then([&](QDialog *d) {
        depth = busy.depth;
        window = pos->cursor().shape();
        static_cast<MYGETDATES *>(d)->CANCELBUTTON();
        return int(QDialog::Rejected);
    });
    pos->PRINTDEPTREPORT();
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(window, Qt::WaitCursor);
    EXPECT_EQ(pos->cursor().shape(), Qt::ArrowCursor);

    ASSERT_TRUE(installReportForms(ProgramFolder));
    auto *staff =
        new STAFFSALESWIN(nullptr, new DBSERVER(tablePath(StoreTable::Staff), true, false));
    depth = -1;
    window = Qt::ArrowCursor;
    dialogs.then([&](QDialog *d) {
        depth = busy.depth;
        window = staff->cursor().shape();
        d->reject();
        return int(QDialog::Rejected);
    });
    staff->PRINTBUTTON();
    EXPECT_EQ(dialogs.shown().size(), 2u) << "the preview";
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(window, Qt::WaitCursor);
    EXPECT_EQ(busy.depth, 0);
    staff->CLOSEBUTTON();
}

// The main window's Sales Staff shows the window in its client area, in a
// frame without a maximise or a minimise box.
TEST_F(SalesStaff, TheWindowHasNoMaximiseOrMinimiseBox)
{
    testsupport::ScopedWindow staffWindow = testsupport::ScopedWindow::with<TableWindowArgs>(
        "STAFFSALESWIN", [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            return new STAFFSALESWIN(owner, args.table);
        });
    STANDARDSHELLWINDOW shell;
    shell.show();
    shell.OPENSTAFF();
    auto *window = shell.findChild<STAFFSALESWIN *>();
    ASSERT_NE(window, nullptr);
    auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    window->CLOSEBUTTON();
}

// The sub-window shows its grid; its form of labelled fields, bound to the
// shift's fields and showing the current shift, stays out of view.
TEST_F(SalesStaff, TheSubWindowsFormStaysOutOfView)
{
    auto *window =
        new STAFFSALESWIN(nullptr, new DBSERVER(tablePath(StoreTable::Staff), true, false));
    window->show();
    STAFFWIN &form = *window->OSFSTAFFWIN;
    EXPECT_TRUE(form.grid()->isVisible());
    const QStringList fields = testsupport::fieldControlNames(form);
    EXPECT_EQ(fields,
              QStringList({"FROM_DATE", "FROM_TIME", "SALES", "TO_DATE", "TO_TIME", "USERNAM"}));
    for (const QString &field : fields)
        EXPECT_FALSE(form.findChild<QWidget *>(field)->isVisible()) << field.toStdString();
    QStringList labels;
    for (const QLabel *label : form.findChildren<QLabel *>()) {
        labels << label->text();
        EXPECT_FALSE(label->isVisible());
    }
    labels.sort();
    EXPECT_EQ(
        labels,
        QStringList({"Amount:", "From Date:", "From Time:", "Staff:", "To Date:", "To Time:"}));
    EXPECT_EQ(form.read("USERNAM").toString().trimmed(), "ANN");
    window->CLOSEBUTTON();
}

// Recalc Hours reckons with the shift as it stands in the file: a clock-out
// another station stored after the window read the shift counts.
TEST_F(SalesStaff, RecalcHoursReadsTheShiftAgain)
{
    auto *window =
        new STAFFSALESWIN(nullptr, new DBSERVER(tablePath(StoreTable::Staff), true, false));
    ASSERT_EQ(listed(*window->OSTAFF), QList<quint32>({2}));
    window->OSTAFF->GoTop();
    ASSERT_EQ(window->OSTAFF->FieldGet("TO_TIME").toString().trimmed(), "17:00");
    {
        DBSERVER other(tablePath(StoreTable::Staff), true, false);
        ASSERT_TRUE(other.GoTo(2) && other.RLock());
        other.FieldPut("TO_TIME", QStringLiteral("18:30"));
        other.Commit();
        other.Unlock();
    }
    window->HOURSBUTTON();
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_DOUBLE_EQ(window->OSTAFF->FieldGet("HOURS").toDouble(), 9.5);
    window->CLOSEBUTTON();
    DBSERVER staff(tablePath(StoreTable::Staff), true, true);
    ASSERT_TRUE(staff.GoTo(2));
    EXPECT_EQ(staff.FieldGet("TO_TIME").toString().trimmed(), "18:30");
    EXPECT_DOUBLE_EQ(staff.FieldGet("HOURS").toDouble(), 9.5);
}

// Deleted shifts send the register's next opening to the table maintenance,
// but flag no table group: the rebuild at shutdown is not asked for them.
TEST_F(SalesStaff, DeletedShiftsAreMaintainedWhenTheRegisterOpens)
{
    struct Rebuilds : TableRebuilder {
        QStringList keys;
        bool rebuild(const QString &key, QWidget *) override
        {
            keys << key;
            return true;
        }
    } rebuilds;
    ScopedService<TableRebuilder> rebuilding(rebuilds);
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(rebuilds.keys.isEmpty());

    auto *window =
        new STAFFSALESWIN(nullptr, new DBSERVER(tablePath(StoreTable::Staff), true, false));
    window->DELLINE();
    window->CLOSEBUTTON();
    for (std::size_t group = 0; group < RebuildFlags.size(); ++group)
        EXPECT_FALSE(RebuildFlags[group]) << "group " << group;

    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(rebuilds.keys, QStringList{QString()});
}

// The grid's seven columns, each formatted by its field's description
// under the grid's own caption; the window opens its own table through the
// staff table's record class when it is handed none.
TEST_F(SalesStaff, TheGridsColumnsAreFormattedByTheFieldDescriptions)
{
    struct Case {
        const char *field;
        const char *caption;
        int length, decimals;
        const char *picture;
    };
    const Case cases[] = {
        {"FROM_DATE", "From Date", 8, 0, ""},     {"TO_DATE", "To Date", 8, 0, ""},
        {"FROM_TIME", "Clock In", 5, 0, ""},      {"TO_TIME", "Clock Out", 5, 0, ""},
        {"HOURS", "Hours", 8, 2, "99999.99"},     {"SALES", "Sales", 11, 2, ""},
        {"COMMISSION", "Commissions", 11, 2, ""},
    };
    auto *window = new STAFFSALESWIN(nullptr, nullptr);
    EXPECT_NE(qobject_cast<STAFF *>(window->OSTAFF), nullptr);
    const QList<DATACOLUMN *> columns = window->OSFSTAFFWIN->grid()->Columns();
    ASSERT_EQ(columns.size(), int(std::size(cases)));
    for (int i = 0; i < columns.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.field);
        EXPECT_EQ(columns[i]->Name, c.field);
        EXPECT_EQ(columns[i]->Caption, c.caption);
        ASSERT_TRUE(columns[i]->HasFieldSpec());
        EXPECT_EQ(columns[i]->FieldSpec().length, c.length);
        EXPECT_EQ(columns[i]->FieldSpec().decimals, c.decimals);
        EXPECT_EQ(columns[i]->FieldSpec().picture, c.picture);
    }
    window->CLOSEBUTTON();
}

// An old work table that cannot be erased stops each report with the
// report's own words for it, and nothing is printed.
TEST_F(SalesStaff, AWorkTableThatCannotBeErasedIsSaidInTheReportsOwnWords)
{
    POS *pos = open();
    struct Case {
        const char *report;
        std::function<void()> run;
        QString start;
    };
    const QString printFile = PrintFile;
    const Case cases[] = {
        {"department", [&] { pos->PRINTDEPTREPORT(); },
         QStringLiteral("Could not erase old print file. Error - ")},
        {"region", [&] { pos->PRINTREGIONREPORT(); },
         QStringLiteral("Could not erase old print file. Error - ")},
        {"staff hours",
         [] {
             auto *window = new STAFFSALESWIN(
                 nullptr, new DBSERVER(tablePath(StoreTable::Staff), true, false));
             window->PRINTBUTTON();
             window->CLOSEBUTTON();
         },
         "Could not erase old report file " + printFile + ". File error - "},
    };
    testsupport::HeldFile old(PrintFile);
    if (!old.held())
        GTEST_SKIP() << "this file system cannot hold a file";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.report);
        if (c.start.contains("print file"))
            answerDates(dialogs, QDate(2024, 3, 1), QDate(2024, 3, 31));
        const size_t before = messages.count();
        c.run();
        ASSERT_EQ(messages.count(), before + 1);
        const QString text = messages.last().text;
        EXPECT_TRUE(text.startsWith(c.start)) << text.toStdString();
        EXPECT_TRUE(text.endsWith('.'));
        EXPECT_GT(text.size(), c.start.size() + 1) << "the system's text for the error";
        EXPECT_EQ(messages.last().title, "FILE ERROR");
    }
}

// A summary refuses a range whose start lies after its end, also when the
// end date could not be read; a cancelled range is refused without a word.
TEST_F(SalesStaff, ASummaryRefusesAReversedRangeAndSaysSo)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const struct {
        const char *what;
        const char *from, *to; // typed; no start: Cancel
        bool said;
    } cases[] = {
        {"reversed", "03/02/2024", "03/01/2024", true},
        {"end not a date", "03/02/2024", "03/45/2024", true},
        {"cancelled", nullptr, nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.then([&c](QDialog *d) {
            auto *dates = qobject_cast<MYGETDATES *>(d);
            EXPECT_NE(dates, nullptr);
            if (!dates)
                return int(QDialog::Rejected);
            if (!c.from) {
                dates->CANCELBUTTON();
                return int(QDialog::Rejected);
            }
            testsupport::namedChild<DATESLE>(dates, "SLESTARTDATE")->setText(c.from);
            testsupport::namedChild<DATESLE>(dates, "SLEENDDATE")->setText(c.to);
            dates->OKBUTTON();
            return int(QDialog::Accepted);
        });
        const size_t before = messages.count();
        pos->PRINTSUPPLIERREPORT();
        ASSERT_EQ(messages.count(), before + (c.said ? 1 : 0));
        if (c.said) {
            EXPECT_EQ(messages.last().text, "Sorry - no valid date range supplied.");
            EXPECT_EQ(messages.last().title, "INVALID RANGE");
        }
    }
}

// A summary's work table that cannot be closed (its last lines cannot reach
// the disk) is said by the supplier, customer, staff and region reports,
// which go on; the department report says nothing.
TEST_F(SalesStaff, AWorkTableThatDoesNotCloseIsSaidByEverySummaryButTheDepartments)
{
    struct Case {
        SummaryKind kind;
        bool said;
    };
    const Case cases[] = {{SummaryKind::Department, false},
                          {SummaryKind::Supplier, true},
                          {SummaryKind::Customer, true},
                          {SummaryKind::Staff, true},
                          {SummaryKind::Region, true}};
    const QString journal =
        QFileInfo(PrintFile).path() + "/" + QFileInfo(PrintFile).completeBaseName() + ".JNL";
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.kind));
        ReportWorkTable::erase();
        ReportWorkTable report;
        ASSERT_TRUE(report.open(nullptr));
        ASSERT_TRUE(report.addLines({"SALES BY SUPPLIER", "ACME", "TOTAL"}));
        const size_t before = messages.count();
        {
            // Nothing may grow from here on.
            FileSizeLimit full(std::max(QFileInfo(PrintFile).size(), QFileInfo(journal).size()));
            closeSummaryWorkTable(report, c.kind);
        }
        ASSERT_EQ(messages.count(), before + (c.said ? 1 : 0));
        if (c.said) {
            EXPECT_EQ(messages.last().text, PrintFile + " was not closed.");
            EXPECT_EQ(messages.last().title, "FILE ERROR");
        }
    }
}

} // namespace
