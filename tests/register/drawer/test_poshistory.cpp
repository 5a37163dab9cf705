// The POS history window over the station's drawer totals: its columns,
// deleting a period or the whole history (each written to the audit log),
// unflagging, and the date-range flags of the print-outs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <functional>

#include "common/clock.h"
#include "common/globals.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "register/drawer/poshistory.h"
#include "register_in_shell.h"
#include "register_station.h"
#include "reports/mygetdates.h"
#include "support/manual_clock.h"
#include "support/named_child.h"
#include "support/scoped_window.h"
#include "tables/auditlog.h"

namespace
{

class PosHistory : public RegisterStation
{
  protected:
    static void periods(const QList<QPair<QDate, double>> &records)
    {
        DBSERVER t(tablePath(StoreTable::DrawerTotals), true, false);
        t.Zap();
        for (const auto &[date, total] : records) {
            ASSERT_TRUE(t.Append());
            t.FieldPut("SALES_DATE", date);
            t.FieldPut("R_TOTAL", total);
            t.Commit();
        }
        t.Unlock();
    }
    // Each period's date and total, deleted ones left out.
    static QStringList rows()
    {
        DBSERVER t(tablePath(StoreTable::DrawerTotals), true, true);
        QStringList out;
        for (t.GoTop(); !t.EOF_(); t.Skip())
            out << t.FieldGet("SALES_DATE").toDate().toString("MMdd") + " " +
                       QString::number(t.FieldGet("R_TOTAL").toDouble(), 'f', 2) + " " +
                       t.FieldGet("LOC").toString().trimmed() +
                       (t.FieldGet("PRTFLAG").toBool() ? " F" : "");
        return out;
    }
    static QString audit()
    {
        QFile f(auditLogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    POSEXITTOTALS *history()
    {
        return new POSEXITTOTALS(nullptr,
                                 new DBSERVER(tablePath(StoreTable::DrawerTotals), true, false));
    }
};

TEST_F(PosHistory, TheRegisterHandsItsTableToTheWindowFromLevelThree)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    AccessLevel = 2;
    pos->EXITOTALS();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, "LEVEL 2 USER");

    AccessLevel = 3;
    DBSERVER *before = pos->OEXITTOTALS;
    testsupport::ScopedWindow history = testsupport::ScopedWindow::with<TableWindowArgs>(
        "POSEXITTOTALS", [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            return new POSEXITTOTALS(owner, args.table);
        });
    pos->EXITOTALS();
    POSEXITTOTALS *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<POSEXITTOTALS *>(w))
            window = h;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "DRAWER TOTALS FOR STATION: 001");
    const QSize form = controls::DialogUnits::of(window->font()).toPixels(QSize(242, 299));
    EXPECT_EQ(window->width(), form.width());
    EXPECT_EQ(window->height(), form.height() + window->menuBar()->sizeHint().height());
    EXPECT_EQ(window->OEXITTOTALS, before);
    ASSERT_NE(pos->OEXITTOTALS, nullptr);
    EXPECT_NE(pos->OEXITTOTALS, before);
    EXPECT_GT(pos->OEXITTOTALS->RecCount(), 0u);
    window->LOGEXIT();

    // Without a table the form keeps its own caption.
    POSEXITTOTALS bare(nullptr, nullptr);
    EXPECT_EQ(bare.windowTitle(), "POINT OF SALE TOTALS");
}

// The history is a window of its own beside the main window: the entry of
// its menu under the pointer says what it does on the main window's status
// line, as the main window's own entries do.
TEST_F(PosHistory, EachMenuEntrySaysWhatItDoesOnTheMainWindowsStatusLine)
{
    RegisterInShell opened;
    ASSERT_NE(opened.pos, nullptr);
    AccessLevel = 3;
    opened.pos->EXITOTALS();
    POSEXITTOTALS *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *h = qobject_cast<POSEXITTOTALS *>(w))
            window = h;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isWindow());
    QMenuBar *bar = window->menuBar();
    const auto menuNamed = [bar](const QString &title) -> QMenu * {
        for (QAction *action : bar->actions())
            if (action->text() == title)
                return action->menu();
        return nullptr;
    };
    QMenu *file = menuNamed("&File");
    QMenu *help = menuNamed("&Help");
    ASSERT_TRUE(file && help);
    const struct {
        QMenu *menu;
        const char *operation;
        const char *status;
    } cases[] = {
        {file, "UNMARKALL", "Unflag all entries in the exit totals log"},
        {file, "DELETELINE", "Delete this entry in the log"},
        {file, "LOGEXIT", "Close the log"},
        {help, "HB_EXITTOTALS", "Help system"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operation);
        bar->setActiveAction(c.menu->menuAction());
        c.menu->setActiveAction(testsupport::namedChild<QAction>(window, c.operation));
        EXPECT_EQ(opened.shell.statusBar()->currentMessage(), c.status);
    }
    // An entry of the Print menu inside File.
    bar->setActiveAction(file->menuAction());
    QMenu *print = nullptr;
    for (QAction *action : file->actions())
        if (action->menu())
            print = action->menu();
    ASSERT_NE(print, nullptr);
    file->setActiveAction(print->menuAction());
    QTest::keyClick(file, Qt::Key_Right);
    print->setActiveAction(testsupport::namedChild<QAction>(window, "LOGPRINTTAXES"));
    EXPECT_EQ(opened.shell.statusBar()->currentMessage(),
              "Print a peport of taxes collected and tax exempt sales");
    print->hide();
    file->hide();
    window->LOGEXIT();
}

TEST_F(PosHistory, DefaultColumnsNameTheStationsTaxesAndTenders)
{
    SaleTax1Name = "gst ";
    SaleTax2Name = "";
    const QList<DrawerHistoryColumn> columns = drawerHistoryDefaultColumns();
    ASSERT_EQ(columns.size(), 26);
    EXPECT_EQ(columns[6].caption, "GST");
    EXPECT_EQ(columns[7].caption, "TAX 2");
    EXPECT_EQ(columns[9].caption, "CASH       ");
    EXPECT_EQ(columns[17].caption, "ON ACCOUNT ");
    EXPECT_EQ(columns[19].caption, "EXEMPT GST");
    EXPECT_EQ(columns[20].caption, "EXEMPT TAX 2");
    EXPECT_EQ(columns[25].field, "BOTLRETURN");
}

TEST_F(PosHistory, DeletingPeriodsIsAuditedAndLeavesAnOpenPeriod)
{
    periods({{QDate(2024, 3, 1), 100}, {QDate(2024, 3, 2), 200}, {QDate(2024, 3, 3), 300}});
    POSEXITTOTALS *window = history();
    EXPECT_EQ(window->windowTitle(), "DRAWER TOTALS FOR STATION: " + StationCode);

    // The open (last) period deleted: a blank one takes its place.
    messages.answer(MessageReply::Yes);
    window->DELETELINE();
    EXPECT_EQ(rows(), QStringList({"0301 100.00 ", "0302 200.00 ", " 0.00 "}));
    EXPECT_TRUE(audit().contains("DELETED CASH DRAWER TOTALS OF 03/03/2024 FOR 300.00 AT STATION " +
                                 StationCode));

    // The whole history. The deleted period still counts in the file, so the
    // deletion reaches the record stamped with the location too: one blank
    // open period is left.
    AccessLevel = 3;
    messages.answer(MessageReply::Yes);
    window->LOGCLEAR();
    EXPECT_TRUE(audit().contains("DELETED 4 CASH DRAWER PERIODS TOTALING 300.00 AT STATION " +
                                 StationCode));
    const QStringList left = rows();
    ASSERT_EQ(left.size(), 1) << left.join("|").toStdString();
    EXPECT_EQ(left[0], " 0.00 ");
}

// Deleting a period locks its own row only: a register posting to the open
// period (holding that row's lock) never holds up deleting another, and a
// row another station holds stays when the cashier gives up waiting.
TEST_F(PosHistory, DeleteLineLocksTheRowItDeletes)
{
    struct Case {
        quint32 row;     // the row to delete
        bool cancelWait; // the row is held elsewhere; Cancel in the wait
        QStringList left;
    };
    const Case cases[] = {
        {2, false, {"0301 100.00 ", "0303 300.00 ", "0304 400.00 "}},
        {1, false, {"0303 300.00 ", "0304 400.00 "}},
        {3, true, {"0303 300.00 ", "0304 400.00 "}},
    };
    ManualClock clock;
    ScopedService<Clock> useClock(clock);
    periods({{QDate(2024, 3, 1), 100},
             {QDate(2024, 3, 2), 200},
             {QDate(2024, 3, 3), 300},
             {QDate(2024, 3, 4), 400}});
    // Another station's register posting to the open period.
    DBSERVER other(tablePath(StoreTable::DrawerTotals), true, false);
    ASSERT_TRUE(other.GoTo(4) && other.RLock());
    POSEXITTOTALS *window = history();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        if (c.cancelWait) {
            ASSERT_TRUE(other.RLock(c.row));
        }
        ASSERT_TRUE(window->OEXITTOTALS->GoTo(c.row));
        messages.clear();
        messages.answer(MessageReply::Yes);
        if (c.cancelWait)
            messages.answer(MessageReply::Cancel);
        window->DELETELINE();
        EXPECT_EQ(messages.count(), c.cancelWait ? 2u : 1u);
        if (c.cancelWait) {
            EXPECT_EQ(messages.last().title, "RECORD BUSY");
        }
        EXPECT_EQ(rows(), c.left);
    }
    other.Unlock();
    delete window;
}

TEST_F(PosHistory, DateRangeFlagsTheDaysPeriodsAndUnflagAllClearsThem)
{
    periods({{QDate(2024, 3, 1), 100}, {QDate(2024, 3, 2), 200}, {QDate(), 0}});
    POSEXITTOTALS *window = history();
    DBSERVER &t = *window->OEXITTOTALS;
    dialogs.then([](QDialog *) {
        ReportStartDate = ReportEndDate = QDate(2024, 3, 2);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(flagDrawerPeriods(window, t));
    EXPECT_EQ(rows(), QStringList({"0301 100.00 ", "0302 200.00  F", " 0.00 "}));

    dialogs.then([](QDialog *) {
        ReportStartDate = QDate(2024, 3, 2);
        ReportEndDate = QDate(2024, 3, 1);
        return int(QDialog::Accepted);
    });
    EXPECT_FALSE(flagDrawerPeriods(window, t));
    EXPECT_EQ(messages.last().title, "INVALID RANGE");
    EXPECT_EQ(messages.last().text,
              "Sorry - The start date 03/02/2024 is later than end date 03/01/2024");
    // An end date that could not be read counts as earlier than any start.
    dialogs.then([](QDialog *) {
        ReportStartDate = QDate(2024, 3, 2);
        ReportEndDate = QDate();
        return int(QDialog::Accepted);
    });
    EXPECT_FALSE(flagDrawerPeriods(window, t));
    EXPECT_EQ(messages.last().text,
              "Sorry - The start date 03/02/2024 is later than end date   /  /    ");

    window->UNMARKALL();
    EXPECT_EQ(rows(), QStringList({"0301 100.00 ", "0302 200.00 ", " 0.00 "}));
    delete window;
}

// The register's two print-outs and the history window's date-range ones
// ask for their range over the main window.
TEST_F(PosHistory, TheRangeOfAPrintOutIsAskedOverTheMainWindow)
{
    RegisterInShell opened;
    ASSERT_NE(opened.pos, nullptr);
    auto *window = new POSEXITTOTALS(
        &opened.shell, new DBSERVER(tablePath(StoreTable::DrawerTotals), true, false));
    const struct {
        const char *command;
        std::function<void()> run;
    } cases[] = {
        {"Tax Report", [&] { opened.pos->PRINTTAXREPORT(); }},
        {"Cash Flow Report", [&] { opened.pos->PRINTCASHFLOW(); }},
        {"Cash Flow", [&] { window->LOGPRINTDATES(); }},
        {"Tax Report of the history", [&] { window->LOGPRINTTAXES(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QWidget *owner = nullptr;
        dialogs.then([&owner](QDialog *dialog) {
            owner = dialog->parentWidget();
            return int(QDialog::Rejected);
        });
        ReportStartDate = ReportEndDate = QDate();
        c.run();
        EXPECT_EQ(owner, &opened.shell);
    }
    window->LOGEXIT();
}

} // namespace
