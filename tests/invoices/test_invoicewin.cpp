// The invoice window over a real invoice table: opening (the table checks,
// the sort-order setting, the columns), the views, Flag All and Unflag All,
// Reindex, Get Info, the menu and toolbar, the pages, and Calc Late Charges.
#include "invoices_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "common/inifile.h"
#include "controls/gridlayouts.h"
#include "controls/pictureedit.h"
#include "invoices/invoicepages.h"
#include "shell/shellwindow.h"
#include "support/named_child.h"
#include "support/page_fit.h"
#include "support/window_commands.h"

namespace
{

// By last name: Abbot (3), Baker (1), Cole quote (5), Cole (2), Zeller (4).
const std::initializer_list<InvoiceRow> Invoices = {
    {"Bea", "Baker", "Bakery", "B1", 101, QDate(2017, 1, 5), 100, 40},
    {"Carl", "Cole", "Acme", "C1", 102, QDate(2017, 2, 1), 50, 0, 1, true},
    {"Ann", "Abbot", "", "A1", 103, QDate(2016, 12, 1), 300, 300},
    {"Zed", "Zeller", "Zinc", "Z1", 104, QDate(2017, 3, 1), 80, 80, 1, true},
    {"Carl", "Cole", "Acme", "C1", 105, QDate(2017, 3, 2), 70, 0, 2, true},
};

QString infoLine(const QString &text, const QString &label)
{
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(label))
            return line.mid(label.size());
    return QStringLiteral("<none>");
}

TEST_F(InvoicesTest, TheMainWindowsInvoicesCommandOpensTheWindow)
{
    fill(Invoices);
    STANDARDSHELLWINDOW shell;
    shell.OPENINVOICES();
    auto *w = shell.findChild<INVOICEWIN *>();
    ASSERT_NE(w, nullptr) << boxTexts(messages);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("INVOICES"));
    EXPECT_TRUE(w->OINVOICE()->Shared());
    const QTabWidget *tabs = testsupport::namedChild<QTabWidget>(w, "INVOICETABS");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Browse"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Detail"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Payment"));
    // Quotes and layaways stay hidden; order 1 is the last name.
    window = w;
    EXPECT_EQ(listed(), (QList<int>{103, 101, 102, 104}));
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

// The edits of the Detail and Payment pages: a click into a blank one puts
// the caret at its start, and Escape in one ends the invoice window that
// holds the pages, not the main window around it.
TEST_F(InvoicesTest, ThePagesEditsEndTheInvoiceWindowOnEscape)
{
    fill(Invoices);
    STANDARDSHELLWINDOW shell;
    shell.show();
    shell.OPENINVOICES();
    QPointer<INVOICEWIN> w = shell.findChild<INVOICEWIN *>();
    ASSERT_NE(w, nullptr) << boxTexts(messages);
    window = w.data();
    const std::pair<QWidget *, const char *> edits[] = {
        {testsupport::onlyChild<DETAILTAB>(w), "INV_NO"},
        {testsupport::onlyChild<DETAILTAB>(w), "ACCTNO"},
        {testsupport::onlyChild<DETAILTAB>(w), "SALESPER"},
        {testsupport::onlyChild<DETAILTAB>(w), "TOTAL"},
        {testsupport::onlyChild<DETAILTAB>(w), "BALANCE"},
        {testsupport::onlyChild<PAYTAB>(w), "SLEPAYMENTAMOUNT"},
        {testsupport::onlyChild<PAYTAB>(w), "BALANCE"},
        {testsupport::onlyChild<PAYTAB>(w), "PENALTY"},
        {testsupport::onlyChild<PAYTAB>(w), "LASTAMT"},
        {testsupport::onlyChild<PAYTAB>(w), "ACCTNO"},
    };
    for (const auto &[page, name] : edits)
        EXPECT_NE(page->findChild<MYSLE *>(QString::fromLatin1(name)), nullptr) << name;

    testsupport::namedChild<QTabWidget>(w, "INVOICETABS")->setCurrentIndex(1);
    shell.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell));
    auto *account =
        testsupport::onlyChild<DETAILTAB>(w)->findChild<MYSLE *>(QStringLiteral("ACCTNO"));
    auto *salesperson =
        testsupport::onlyChild<DETAILTAB>(w)->findChild<MYSLE *>(QStringLiteral("SALESPER"));
    ASSERT_TRUE(account && salesperson);
    salesperson->setText(QStringLiteral("   "));
    account->setFocus();
    QCoreApplication::processEvents();
    QTest::mouseClick(salesperson, Qt::LeftButton, {},
                      QPoint(salesperson->width() - 3, salesperson->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(salesperson->cursorPosition(), 0);

    QTest::keyClick(salesperson, Qt::Key_Escape);
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(w.isNull() || !w->isVisible()) << "the invoice window ends";
    EXPECT_TRUE(shell.findChild<QMdiArea *>()->subWindowList().isEmpty());
    EXPECT_TRUE(shell.isVisible()) << "the main window stays";
}

// On a 1024 x 768 screen every page shows each of its controls whole:
// the Detail page's Refund and Print among them.
TEST_F(InvoicesTest, EveryPageFitsA1024By768Screen)
{
    fill(Invoices);
    open();
    ASSERT_TRUE(window->opened());
    EXPECT_EQ(testsupport::cutControls(*window).join(", ").toStdString(), "");
}

TEST_F(InvoicesTest, OpeningChecksTheTableAndTheSortOrderSetting)
{
    struct Case {
        const char *setting;
        int order;
    } cases[] = {{nullptr, 1}, {"0", 1}, {"-1", 1}, {"6", 1}, {"x", 1}, {"4", 4}, {" 3", 3}};
    fill(Invoices);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "missing");
        EXPECT_EQ(invoiceStartOrder(c.setting ? QString::fromLatin1(c.setting) : QString()),
                  c.order);
    }
    station.settings().WRITESECTION(QStringLiteral("INVOICES"),
                                    {{QStringLiteral("Sort Order"), QStringLiteral("4")}});
    open();
    ASSERT_TRUE(window->opened());
    EXPECT_EQ(window->NINVOICEORDER, 4);
    EXPECT_EQ(listed(), (QList<int>{104, 102, 101, 103})); // newest first
    delete window.data();

    // An empty table opens, after its message.
    fill({});
    open();
    EXPECT_TRUE(window->opened());
    EXPECT_EQ(messages.last().title, QStringLiteral("INVOICE FILE EMPTY"));
    delete window.data();

    // Without its index the window does not open, and builds none.
    fill(Invoices);
    ASSERT_TRUE(QFile::remove(tableIndexPath(StoreTable::Invoices)));
    QPointer<DBSERVER> unindexed(new DBSERVER(tablePath(StoreTable::Invoices), true));
    window = new INVOICEWIN(nullptr, unindexed);
    EXPECT_FALSE(window->opened());
    EXPECT_TRUE(unindexed.isNull());
    EXPECT_EQ(messages.last().title, QStringLiteral("SYSTEMS ERROR"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Unable to open the invoice window due to file or network error."));
    EXPECT_FALSE(QFile::exists(tableIndexPath(StoreTable::Invoices)));
    delete window.data();

    // A table whose first field is not FNAME is refused and closed.
    const QString other = ProgramFolder + QStringLiteral("OTHER.DBF");
    MKDBF(QStringLiteral("INV"), other);
    QPointer<DBSERVER> watched(new DBSERVER(other, true));
    window = new INVOICEWIN(nullptr, watched);
    EXPECT_FALSE(window->opened());
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR"));
    EXPECT_EQ(messages.last().text, tableListedPath(StoreTable::Invoices) +
                                        QStringLiteral(" is not a valid invoice file."));
}

TEST_F(InvoicesTest, ColumnsFromTheKeptLayoutOrTheDefaults)
{
    fill(Invoices);
    const auto kept = [](int count, const char *unknown = nullptr) {
        QList<QStringList> rows;
        for (int i = 0; i < count; ++i) {
            const InvoiceColumn &c = defaultInvoiceColumns().value(i % 11);
            rows.append({unknown && i == 3 ? QString::fromLatin1(unknown) : c.field,
                         QStringLiteral("120"), c.caption + QStringLiteral("*")});
        }
        return rows;
    };
    EXPECT_EQ(invoiceColumns(kept(10)), defaultInvoiceColumns());
    EXPECT_EQ(invoiceColumns(kept(12)), defaultInvoiceColumns());
    EXPECT_EQ(invoiceColumns(kept(11)).value(2).caption, QStringLiteral("LAST NAME*"));

    open();
    QTableView *grid = testsupport::onlyChild<INVOICEBROWSETAB>(window)->Browser();
    ASSERT_EQ(grid->model()->columnCount(), 11);
    EXPECT_EQ(grid->columnWidth(0), 55);
    // The flag is drawn as a check box, never as ".T." or ".F.".
    int checked = 0;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QModelIndex flag = grid->model()->index(row, 0);
        checked += flag.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        EXPECT_TRUE(flag.data(Qt::DisplayRole).toString().isEmpty()) << row;
    }
    EXPECT_EQ(checked, 2) << "invoices 102 and 104";
    EXPECT_EQ(grid->columnWidth(2), 150);
    // Every date shows whole in the cells' font, with the cell's margins.
    const int margins =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QString date = grid->model()->index(row, 5).data().toString().trimmed();
        ASSERT_EQ(date.size(), 10) << row;
        EXPECT_LE(QFontMetrics(grid->font()).horizontalAdvance(date) + margins,
                  grid->columnWidth(5));
    }
    // The flag column is 55 wide whatever was kept. A field the table lacks
    // ends the set-up there: the grid still shows every invoice over the
    // fields it has, the later columns with the grid's own captions, and the
    // flag keeps the width kept.
    grid->setColumnWidth(0, 90);
    window->CLOSEBUTTON();
    QList<QStringList> layout = MYGETCOLUMNS(QStringLiteral("INVOICEWIN"));
    ASSERT_EQ(layout.size(), 11);
    layout[3][0] = QStringLiteral("nosuch");
    QStringList parts;
    for (const QStringList &row : std::as_const(layout))
        parts << row.join(QLatin1Char(','));
    writeGridLayout(QStringLiteral("TV30 DataColumn properties"), QStringLiteral("INVOICEWIN"),
                    parts.join(QLatin1Char('|')));
    open();
    EXPECT_EQ(messages.last().text, QStringLiteral("Failed to create data browser columns."));
    EXPECT_EQ(messages.last().title, QStringLiteral("PROCESS ERROR"));
    grid = testsupport::onlyChild<INVOICEBROWSETAB>(window)->Browser();
    QAbstractItemModel *cells = grid->model();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 4);
    ASSERT_EQ(cells->columnCount(), 10);
    EXPECT_EQ(cells->headerData(2, Qt::Horizontal).toString(), "LAST NAME");
    EXPECT_EQ(grid->columnWidth(2), 150);
    EXPECT_EQ(cells->headerData(3, Qt::Horizontal).toString(), "INV_NO") << "the grid's own";
    EXPECT_EQ(grid->columnWidth(0), 90);
}

TEST_F(InvoicesTest, ViewsFlagAllUnflagAllAndReindex)
{
    fill(Invoices);
    open();
    QAction *unflag = window->menuItem(6628);
    window->VIEWNONZERO();
    EXPECT_EQ(listed(), (QList<int>{103, 101, 104}));
    // Flag All in the non-zero view leaves the paid invoice as it was.
    window->TOOLSMARKALL();
    EXPECT_TRUE(stored(1, "PRTFLAG").toBool());
    EXPECT_TRUE(stored(3, "PRTFLAG").toBool());
    EXPECT_TRUE(stored(2, "PRTFLAG").toBool());
    window->TOOLSUNMARK();
    EXPECT_FALSE(stored(3, "PRTFLAG").toBool());
    EXPECT_TRUE(stored(2, "PRTFLAG").toBool()) << "the zero balance is outside the view";
    EXPECT_TRUE(stored(5, "PRTFLAG").toBool()) << "the quote is outside the view";

    // The flagged view shows flagged invoices only, never the flagged quote;
    // Unflag All is unavailable there (F6 too) until View > All Invoices.
    window->VIEWMARKED();
    EXPECT_EQ(listed(), (QList<int>{102}));
    EXPECT_FALSE(unflag->isEnabled());
    window->show();
    QTest::keyClick(window, Qt::Key_F6);
    EXPECT_TRUE(stored(2, "PRTFLAG").toBool());
    window->VIEWALL();
    EXPECT_TRUE(unflag->isEnabled());
    EXPECT_EQ(listed(), (QList<int>{103, 101, 102, 104}));

    // Reindex from another order and view: all invoices by last name. After
    // the flagged view Unflag All stays unavailable until View > All Invoices.
    for (const auto view : {&INVOICEWIN::VIEWNONZERO, &INVOICEWIN::VIEWMARKED}) {
        (window->*view)();
        table().SetOrder(5);
        EXPECT_TRUE(window->TOOLSREINDEX());
        EXPECT_EQ(table().OrderNumber(), 1);
        EXPECT_EQ(listed(), (QList<int>{103, 101, 102, 104}));
        EXPECT_EQ(unflag->isEnabled(), view == &INVOICEWIN::VIEWNONZERO);
    }
    window->VIEWALL();
    EXPECT_TRUE(unflag->isEnabled());
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

TEST_F(InvoicesTest, GetInfoCountsTheView)
{
    fill(Invoices);
    open();
    goToNumber(102);
    window->VIEWGETINFO();
    const QString text = messages.last().text;
    EXPECT_EQ(messages.last().title, QStringLiteral("SYSTEM STATUS"));
    EXPECT_EQ(infoLine(text, QStringLiteral("Total Invoices : ")), QStringLiteral("4"));
    EXPECT_EQ(infoLine(text, QStringLiteral("Total Flagged : ")), QStringLiteral("2"));
    EXPECT_EQ(infoLine(text, QStringLiteral("Current Sort : ")), QStringLiteral("Name"));
    EXPECT_EQ(infoLine(text, QStringLiteral("Current Position : Record ")), QStringLiteral("3"));
    EXPECT_EQ(text.split(QStringLiteral("\r\n")).size(), 15);

    // An empty view counts 0 everywhere.
    table().SetFilter(QStringLiteral("DOCTYPE == 9"));
    table().GoTop();
    window->VIEWGETINFO();
    const QString empty = messages.last().text;
    EXPECT_EQ(infoLine(empty, QStringLiteral("Total Invoices : ")), QStringLiteral("0"));
    EXPECT_EQ(infoLine(empty, QStringLiteral("Total Flagged : ")), QStringLiteral("0"));
    EXPECT_EQ(infoLine(empty, QStringLiteral("Current Position : Record ")), QStringLiteral("0"));
}

TEST_F(InvoicesTest, MenuItemsToolbarAndKeys)
{
    fill(Invoices);
    open();
    struct Case {
        int id;
        const char *operation;
        const char *text;
        QKeySequence key;
    } cases[] = {
        {6601, "PRINTONEINVOICE", "&Current Invoice", {}},
        {6608, "CLOSEBUTTON", "E&xit\tF12", QKeySequence(Qt::Key_F12)},
        {6612, "TOOLSDELETE", "&Delete All Flagged  Invoices", {}},
        {6616, "GOTOP", "&Top\tCTRL+Home", QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {6617, "GOBOTTOM", "&Bottom\tCTRL+End", QKeySequence(Qt::CTRL | Qt::Key_End)},
        {6627, "TOOLSMARKALL", "&Flag All\tF5", QKeySequence(Qt::Key_F5)},
        {6628, "TOOLSUNMARK", "&Unflag All\tF6", QKeySequence(Qt::Key_F6)},
        {6629, "GETLATECHARGES", "&Calc Late Charges", {}},
        {6633, "ONLINEMANUAL", "&User Guide (PDF)", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation);
        QAction *item = window->menuItem(c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->objectName(), QString::fromLatin1(c.operation));
        EXPECT_EQ(item->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(item->shortcut(), c.key);
    }
    EXPECT_EQ(testsupport::menuCommand(window, "INVOICEFIND")->statusTip(),
              QStringLiteral("Find an invoice by seach target"));
    QStringList captions;
    for (QAction *a : testsupport::namedChild<QToolBar>(window, "Toolbar")->actions())
        captions << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(captions.join(QLatin1Char(' ')),
              QStringLiteral("Close | Print | Find | Sort | Stat | Del | Head | Penalty | Top Bott "
                             "| Help"));

    // Bottom and Top in order 4: the oldest and the newest invoice.
    table().SetOrder(4);
    window->menuItem(6617)->trigger();
    EXPECT_EQ(number(), 103);
    window->menuItem(6616)->trigger();
    EXPECT_EQ(number(), 104);
}

TEST_F(InvoicesTest, PagesShowTheInvoiceAndWriteWhatIsTyped)
{
    fill(Invoices);
    open();
    DETAILTAB *detail = testsupport::onlyChild<DETAILTAB>(window);
    PAYTAB *pay = testsupport::onlyChild<PAYTAB>(window);
    goToNumber(101);
    detail->refreshControls();
    EXPECT_EQ(detail->LNAME().toString().trimmed(), QStringLiteral("Baker"));
    EXPECT_EQ(pay->BALANCE().toDouble(), 40);
    for (const char *name : {"LNAME", "FNAME", "COMPANY"}) {
        EXPECT_TRUE(detail->findChild<QLineEdit *>(name)->isReadOnly()) << name;
        EXPECT_TRUE(pay->findChild<QLineEdit *>(name)->isReadOnly()) << name;
    }
    // Letters typed into the text become capitals and reach the record.
    auto *notes = detail->findChild<QPlainTextEdit *>("NOTES");
    window->show();
    testsupport::namedChild<QTabWidget>(window, "INVOICETABS")->setCurrentIndex(1);
    notes->setFocus();
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, "paid by cheque");
    EXPECT_TRUE(notes->toPlainText().endsWith(QStringLiteral("PAID BY CHEQUE")));
    QFocusEvent left(QEvent::FocusOut);
    QApplication::sendEvent(notes, &left);
    EXPECT_TRUE(stored(1, "NOTES").toString().endsWith(QStringLiteral("PAID BY CHEQUE")));

    // The method box takes a name that is not in its list; the arrows stop
    // at both ends and the pages follow each other.
    testsupport::namedChild<QComboBox>(pay, "CBMOP")->setEditText(QStringLiteral("Barter"));
    EXPECT_EQ(testsupport::namedChild<QComboBox>(pay, "CBMOP")->currentText(),
              QStringLiteral("Barter"));
    table().GoTop();
    detail->UPBUTTON();
    EXPECT_EQ(number(), 103);
    EXPECT_FALSE(detail->OCCUPBUTTON()->isEnabled());
    EXPECT_TRUE(pay->OCCUPBUTTON()->isEnabled());
    table().GoBottom();
    detail->DOWNBUTTON();
    EXPECT_EQ(number(), 104);
    EXPECT_FALSE(detail->OCCDOWNBUTTON()->isEnabled());
    EXPECT_EQ(pay->LNAME().toString().trimmed(), QStringLiteral("Zeller"));
}

TEST_F(InvoicesTest, CalcLateChargesOverTheView)
{
    terms(1.5, 0);
    fill({
        {"Ann", "Abbot", "", "A1", 1, today().addDays(-10), 300, 300},          // 1.35
        {"Bea", "Baker", "", "B1", 2, today().addDays(-31), 200, 200, 1, true}, // 3.00
        {"Cy", "Cole", "", "C1", 3, today().addDays(-60), 10, 1},               // cleared
        {"Dee", "Dunn", "", "D1", 4, today().addDays(-60), 300, 300, 2},        // quote
        {"Eve", "Eames", "", "E1", 5, today().addDays(-60), 300, 300, 3},       // layaway
    });
    {
        DBSERVER t(tablePath(StoreTable::Invoices), false);
        for (quint32 r = 3; r <= 5; ++r) {
            t.GoTo(r);
            t.FieldPut("PENALTY", 9.0);
        }
        t.Commit();
    }
    open();
    goToNumber(3);
    messages.answer(MessageReply::Ok);
    window->GETLATECHARGES();
    EXPECT_EQ(messages.last().text,
              QStringLiteral("There are now 2 invoices with late charges owing."));
    EXPECT_EQ(messages.last().title, QStringLiteral("DONE"));
    EXPECT_DOUBLE_EQ(stored(1, "PENALTY").toDouble(), 1.35);
    EXPECT_DOUBLE_EQ(stored(2, "PENALTY").toDouble(), 3.00);
    EXPECT_DOUBLE_EQ(stored(3, "PENALTY").toDouble(), 0);
    EXPECT_DOUBLE_EQ(stored(4, "PENALTY").toDouble(), 9.0);
    EXPECT_DOUBLE_EQ(stored(5, "PENALTY").toDouble(), 9.0);
    EXPECT_EQ(number(), 3);

    // Only the view is worked on.
    {
        DBSERVER t(tablePath(StoreTable::Invoices), true);
        t.GoTo(1);
        ASSERT_TRUE(t.RLock());
        t.FieldPut("PENALTY", 0.0);
        t.Commit();
        t.Unlock();
    }
    window->VIEWMARKED();
    messages.answer(MessageReply::Ok);
    window->GETLATECHARGES();
    EXPECT_DOUBLE_EQ(stored(1, "PENALTY").toDouble(), 0);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("There are now 1 invoices with late charges owing."));

    // Another station holds an invoice: each invoice is locked on its own,
    // and the one held keeps its charge when its lock is given up.
    window->VIEWALL();
    {
        DBSERVER t(tablePath(StoreTable::Invoices), true);
        t.GoTo(1);
        ASSERT_TRUE(t.RLock());
        t.FieldPut("PENALTY", 0.0);
        t.Commit();
        t.Unlock();
        t.GoTo(2);
        ASSERT_TRUE(t.RLock());
        t.FieldPut("PENALTY", 0.5);
        t.Commit();
        messages.answer({MessageReply::Ok, MessageReply::Cancel});
        window->GETLATECHARGES();
    }
    EXPECT_DOUBLE_EQ(stored(1, "PENALTY").toDouble(), 1.35);
    EXPECT_DOUBLE_EQ(stored(2, "PENALTY").toDouble(), 0.5);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("There are now 1 invoices with late charges owing."));

    // No setup table: the charges stay, one message, no count.
    QFile::remove(tablePath(StoreTable::Setup));
    window->VIEWALL();
    messages.clear();
    messages.answer(MessageReply::Ok);
    window->GETLATECHARGES();
    EXPECT_DOUBLE_EQ(stored(2, "PENALTY").toDouble(), 0.5);
    ASSERT_EQ(messages.count(), 2u) << boxTexts(messages);
    EXPECT_EQ(messages.last().title, QStringLiteral("NOT FOUND"));
}

// A payment another station takes while the pass waits for the invoice's
// lock: the charge is worked out again from what the invoice holds then.
TEST_F(InvoicesTest, CalcLateChargesReadsAnInvoiceAgainUnderItsLock)
{
    terms(1.5, 0);
    fill({{"Ann", "Abbot", "", "A1", 1, today().addDays(-10), 300, 300}});
    open();
    DBSERVER other(tablePath(StoreTable::Invoices), true);
    other.GoTo(1);
    ASSERT_TRUE(other.RLock());
    messages.answer(MessageReply::Ok);
    messages.answer(MessageReply::Retry, [&other] {
        other.FieldPut("BALANCE", 0.0);
        other.Commit();
        other.Unlock();
    });
    window->GETLATECHARGES();
    EXPECT_DOUBLE_EQ(stored(1, "PENALTY").toDouble(), 0);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("There are now 0 invoices with late charges owing."));
}

} // namespace
