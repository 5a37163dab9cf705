// The itemized sales-log window over the register's log: opening it, voiding
// a past sale (stock, drawer, card reversal request, repeat and partial
// voids), deleting lines with their audit entries, and the log's print-out.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "common/busypointer.h"
#include "common/carddata.h"
#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "payment_window.h"
#include "register/cards/mercurycard.h"
#include "register/drawer/poshistory.h"
#include "register/entry/picklist.h"
#include "register/sale/registerargs.h"
#include "register/sale/registerwindows.h"
#include "register/saleslog/saleslogwindow.h"
#include "register/saleslog/salesreportargs.h"
#include "register/save/salepostings.h"
#include "register/tender/payout.h"
#include "reports/mygetdates.h"
#include "reports/rpreport.h"
#include "save_station.h"
#include "support/menu_entries.h"
#include "support/named_child.h"
#include "support/previewed_report.h"
#include "support/scoped_window.h"
#include "tables/inventoryserver.h"
#include "tables/mkdbf.h"

namespace
{

// The sales-log window's grid and the log table it shows, as the window
// builds them.
DBBROWSER *logGrid(const QObject *window)
{
    return testsupport::namedChild<DBBROWSER>(window, "ODCBBROWSER1");
}

DBSERVER *logTable(const QObject *window)
{
    DBBROWSER *grid = logGrid(window);
    return grid ? grid->gridModel()->tableServer() : nullptr;
}

class SalesLog : public SaveStation
{
  protected:
    SalesLog()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry_.path());
        registerRegisterWindows();
        AccessLevel = 4;
        CurrentStaff = "ANNE";
    }
    ~SalesLog() override
    {
        delete log_;
        UseMps = false;
        RebuildFlags.fill(false);
    }

    // The register with one saved three-line cash sale: coffee (tax 1),
    // cheddar (untaxed), coffee again.
    POS *registerWithSale()
    {
        POS *pos = openRegister();
        if (!pos)
            return nullptr;
        before_ = drawer();
        scan(*pos, "1001");
        scan(*pos, "10050");
        scan(*pos, "1001");
        pay(*pos, "Cash       ", 50.00);
        return pos;
    }

    // The register's command opens the window on the station's own log.
    ITEMSALESLOG *openLog(POS &pos)
    {
        delete log_;
        log_ = qobject_cast<ITEMSALESLOG *>(
            controls::makeWindow(QStringLiteral("ITEM_SALES_LOG"), &pos));
        return log_;
    }

    // Puts the window's log on its `n`th line (from 1) of the view.
    static void goToLine(ITEMSALESLOG &window, int n)
    {
        DBSERVER &log = *logTable(&window);
        log.GoTop();
        log.Skip(n - 1);
    }

    static double onHand(const char *code)
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, true, true);
        inventory.SetOrder(INVENTORYSERVER::ByCode);
        inventory.Seek(QString::fromLatin1(code).leftJustified(16, ' '));
        return inventory.ONHAND();
    }

    static QStringList statuses()
    {
        QStringList out;
        for (const Record &r : logRecords())
            out << r["SALESTATUS"].toString();
        return out;
    }

    // The drawer's figures, without the stamps of the last posting.
    static Record figures(Record r)
    {
        for (const char *stamp : {"SALES_DATE", "SALES_TIME", "LOC"})
            r.remove(QString::fromLatin1(stamp));
        for (auto it = r.begin(); it != r.end(); ++it)
            it.value() = qRound64(it.value().toDouble() * 100) / 100.0;
        return r;
    }

    void confirmVoid() { messages.answer(MessageReply::Yes); }

    void payInWindow(POS &pos, const char *method = "", std::function<void(POSTOTAL &)> more = {})
    {
        ::payInWindow(dialogs, pos, method, std::move(more));
    }
    // A button of the Credits pad, and the amount typed on the number pad
    // its entry opens.
    void credit(POS &pos, const char *button, const char *amount)
    {
        dialogs.then([button](QDialog *) {
            DialogText = QString::fromLatin1(button);
            return int(QDialog::Accepted);
        });
        dialogs.then([amount](QDialog *) {
            PadText = QString::fromLatin1(amount);
            return int(QDialog::Accepted);
        });
        pos.CREDITMENU();
    }
    // An item brought back: found in the pick list by its description, taken as it comes in
    // the item detail, and put back in stock or not.
    void bringBack(POS &pos, const char *description, bool backInStock)
    {
        dialogs.then([description](QDialog *d) {
            auto *list = qobject_cast<INVENTORYPICKLIST *>(d);
            EXPECT_NE(list, nullptr);
            if (list) {
                testsupport::namedChild<QLineEdit>(list, "SEARCHSLE")
                    ->setText(QString::fromLatin1(description));
                list->OKBUTTON();
            }
            return d->result();
        });
        dialogs.then([](QDialog *d) {
            auto *detail = qobject_cast<POSITEMDETAIL *>(d);
            EXPECT_NE(detail, nullptr);
            if (detail)
                detail->POSDETAILOKBUTTON();
            return d->result();
        });
        messages.answer(backInStock ? MessageReply::Yes : MessageReply::No);
        pos.POSRETURN();
    }
    // A pay-out or pay-in entered in its window.
    void cashEntry(POS &pos, bool payIn, const char *description, const char *amount)
    {
        dialogs.then([=](QDialog *d) {
            auto *w = qobject_cast<PAYOUTWIN *>(d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return int(QDialog::Rejected);
            w->POSCREDITITEM->setText(QString::fromLatin1(description));
            w->POSCREDITPRICE->setText(QString::fromLatin1(amount));
            w->POSCREDITQTY->setText("1");
            w->OKBUTTON();
            return w->result();
        });
        payIn ? pos.PAYINDIALOG() : pos.PAYOUTDIALOG();
    }

    QTemporaryDir registry_;
    ITEMSALESLOG *log_ = nullptr;
    Record before_;
};

TEST_F(SalesLog, TheRegistersCommandOpensTheStationsLogWithTheVoid)
{
    POS *pos = registerWithSale();
    ASSERT_NE(pos, nullptr);
    // The busy pointer shows while the window opens, and only then.
    struct Busy : BusyIndicator {
        int shown = 0, depth = 0;
        void show() override { ++shown, ++depth; }
        void hide() override { --depth; }
    } busy;
    ITEMSALESLOG *window = nullptr;
    {
        ScopedService<BusyIndicator> pointer(busy);
        window = openLog(*pos);
    }
    ASSERT_NE(window, nullptr);
    EXPECT_GT(busy.shown, 0);
    EXPECT_EQ(busy.depth, 0);
    EXPECT_EQ(window->windowTitle(), "Itemized Sales Log");
    EXPECT_NE(window->command(17839), nullptr);
    // The register's blank first record has no staff name and is not shown.
    EXPECT_EQ(logGrid(window)->gridModel()->rowCount(), 3);
    EXPECT_EQ(logGrid(window)->Columns().size(), 27);
    DBBROWSER *grid = logGrid(window);
    QHeaderView *header = grid->horizontalHeader();
    // It opens on the newest line, with the columns in their default order.
    EXPECT_EQ(grid->gridModel()->recordAt(grid->currentIndex().row()),
              logTable(window)->RecCount());
    QStringList captions, defaults;
    for (const DATACOLUMN *column : grid->Columns())
        captions << column->Caption;
    for (const SalesLogColumn &column : salesLogDefaultColumns())
        defaults << column.caption;
    EXPECT_EQ(captions, defaults);
    EXPECT_GE(header->sectionSize(0), 35);
    // The stock-code column shows a code as long as its field whole (a
    // 13-digit EAN among them), and every line is one row of text whose
    // values fit their columns, captions included.
    const int code = int(grid->Columns().indexOf(grid->GetColumn("PLU")));
    EXPECT_GT(header->sectionSize(code),
              grid->fontMetrics().horizontalAdvance("4012345003017000") + 4);
    EXPECT_FALSE(grid->wordWrap());
    QFont bold = header->font();
    bold.setBold(true);
    for (int c = 0; c < 12; ++c) {
        SCOPED_TRACE(grid->Columns().at(c)->Name.toStdString());
        EXPECT_LE(QFontMetrics(bold).horizontalAdvance(grid->Columns().at(c)->Caption) + 6,
                  header->sectionSize(c));
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            EXPECT_LE(grid->fontMetrics().horizontalAdvance(
                          grid->model()->index(r, c).data().toString()) +
                          4,
                      header->sectionSize(c))
                << grid->model()->index(r, c).data().toString().toStdString();
    }
}

TEST_F(SalesLog, TheRegistersMenuOpensTheLogOrSaysItIsEmpty)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    QAction *item = pos->menuCommand(QStringLiteral("ITEM_SALES_LOG"));
    ASSERT_NE(item, nullptr);
    auto openLogs = []() {
        QList<ITEMSALESLOG *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *log = qobject_cast<ITEMSALESLOG *>(w); log && log->isVisible())
                found << log;
        return found;
    };

    // The register keeps one blank record in an empty log: the window opens
    // on an empty grid.
    item->trigger();
    QList<ITEMSALESLOG *> shown = openLogs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(logGrid(shown.first())->gridModel()->rowCount(), 0);
    shown.first()->LOGEXIT();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A log without any record opens nothing.
    MKDBF("SALESLOG", DataFolder + "EMPTYLOG.DBF");
    DBSERVER empty(DataFolder + "EMPTYLOG.DBF", true);
    DBSERVER *own = pos->OSALESLOG;
    pos->OSALESLOG = &empty;
    item->trigger();
    pos->OSALESLOG = own;
    EXPECT_TRUE(openLogs().isEmpty());
    EXPECT_EQ(messages.last().text, "Sorry - there's nothing in the itemized sales log.");
    EXPECT_EQ(messages.last().title, "SALES LOG EMPTY");
}

// The log window's menu: its entries in order with their keys, and the
// status text of each entry that has one (the Delete pop-up's among them).
TEST_F(SalesLog, TheMenuCarriesTheCommandsWithTheirKeysAndStatusTexts)
{
    POS *pos = registerWithSale();
    ASSERT_NE(pos, nullptr);
    ITEMSALESLOG *window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    QStringList bar;
    for (const QAction *a : window->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"&File", "Window", "&Help"}));
    QMenu *file = barMenu(*window, "&File");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(menuEntries(file),
              QStringList({"&Delete>", "&Void Transaction\tF2", "&Clear Flags\tF3", "-", "&Print>",
                           "Printe&r Setup", "&Open In MS-Excel", "E&xit\tF12"}));
    QMenu *remove = file->actions().at(0)->menu();
    EXPECT_EQ(menuEntries(remove), QStringList({"&Current Line\tF6", "&Flagged Entries\tF7",
                                                "&Old Entries\tF8", "&Delete All \tF9"}));
    QMenu *print = file->actions().at(4)->menu();
    EXPECT_EQ(
        menuEntries(print),
        QStringList({"Re-Print Receipt\tF10", "&Itemized Daily Sales\tF4",
                     "Sales By &Department / Taxes\tF5", "Sales By &Supplier", "Sales By &Customer",
                     "Sales By S&taff", "Sales By &Region", "Print Sales &Log>"}));
    EXPECT_EQ(menuEntries(print->actions().last()->menu()),
              QStringList({"&Flagged Entries", "&All Entries", "Date &Range"}));
    EXPECT_EQ(menuEntries(barMenu(*window, "&Help")), QStringList({"&Help\tAlt+F1"}));

    EXPECT_EQ(file->actions().at(0)->statusTip(), "Delete the current line in the log");
    const struct {
        int id;
        const char *status;
    } texts[] = {{17835, "Delete the current line in the log"},
                 {17836, "Delete only the flagged entries"},
                 {17838, "Erase the contents of this sales log"},
                 {17839, "Void the current transaction"},
                 {17840, "Unmark all entries in the itemized sales log"},
                 {17851, "Print the flagged entries in the itemized sales log"},
                 {17852, "Print the contents of this sales log"},
                 {17853, "Print the entries between a range of dates"},
                 {17854, "Select a printer and settings"},
                 {17856, "Close the itemized sales log"},
                 {17859, "Help system"}};
    for (const auto &t : texts) {
        SCOPED_TRACE(t.id);
        ASSERT_NE(window->command(t.id), nullptr);
        EXPECT_EQ(window->command(t.id)->statusTip(), t.status);
    }
}

// The grid's layout is kept when the window closes and taken again when it
// opens: the user's order, widths and captions; a stored value of any other
// count than 27 columns gives the default columns. The flag column opens at
// its own width whatever was kept.
TEST_F(SalesLog, TheColumnLayoutIsKeptFromOneOpeningToTheNext)
{
    POS *pos = registerWithSale();
    ASSERT_NE(pos, nullptr);
    const auto closeLog = [this] {
        log_->LOGEXIT();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        log_ = nullptr;
    };
    const auto visibleCaptions = [](ITEMSALESLOG &window) {
        QHeaderView *header = logGrid(&window)->horizontalHeader();
        QStringList out;
        for (int visual = 0; visual < header->count(); ++visual)
            out << logGrid(&window)
                       ->model()
                       ->headerData(header->logicalIndex(visual), Qt::Horizontal)
                       .toString();
        return out;
    };
    const auto widthOf = [](ITEMSALESLOG &window, const char *field) {
        DBBROWSER *grid = logGrid(&window);
        return grid->horizontalHeader()->sectionSize(
            int(grid->Columns().indexOf(grid->GetColumn(field))));
    };

    ITEMSALESLOG *window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    QHeaderView *header = logGrid(window)->horizontalHeader();
    const int flagWidth = widthOf(*window, "PRTFLAG");
    header->moveSection(1, 3); // DATE after STAFF
    header->resizeSection(
        int(logGrid(window)->Columns().indexOf(logGrid(window)->GetColumn("TOTAL"))), 150);
    header->resizeSection(0, 90); // the flag column
    const QStringList moved = visibleCaptions(*window);
    ASSERT_EQ(moved.mid(0, 4), QStringList({"FLAG", "TIME", "STAFF", "DATE"}));
    closeLog();

    window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(visibleCaptions(*window), moved);
    EXPECT_EQ(widthOf(*window, "TOTAL"), 150);
    EXPECT_EQ(widthOf(*window, "PRTFLAG"), flagWidth);
    closeLog();

    // A caption renamed in the stored value is shown so.
    const QString section = QStringLiteral("TV30 DataColumn properties");
    QString stored = readGridLayout(section, "SALESLOG");
    ASSERT_TRUE(stored.contains("TOTAL,150,TOTAL|"));
    writeGridLayout(section, "SALESLOG",
                    QString(stored).replace("TOTAL,150,TOTAL|", "TOTAL,150,SUM|"));
    window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(visibleCaptions(*window).contains("SUM"));
    EXPECT_FALSE(visibleCaptions(*window).contains("TOTAL"));
    closeLog();

    // 26 columns stored: the default columns in their order.
    writeGridLayout(section, "SALESLOG", stored.section('|', 1));
    window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    QStringList defaults;
    for (const SalesLogColumn &column : salesLogDefaultColumns())
        defaults << column.caption;
    EXPECT_EQ(visibleCaptions(*window), defaults);
}

// The Window menus of the sales log and the drawer history list the main
// window's open windows, the window's own checked; choosing one brings it
// up. The history's File menu has its two separators in the File menu.
// F10 shows the kept receipt copy of the current line's sale; with no
// current line (the view's end), or no copy kept, the user is told.
TEST_F(SalesLog, ReprintShowsTheCurrentSalesReceiptOrSaysItIsNotAvailable)
{
    POS *pos = registerWithSale();
    ASSERT_NE(pos, nullptr);
    ITEMSALESLOG *window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    goToLine(*window, 1);
    const QString invoice = logTable(window)->FieldGet("INVNO").toString().trimmed();
    const QString copy = ProgramFolder + "Reprint/" + invoice.section('-', 1) + ".txt";
    QStringList shown;
    auto lookup = testsupport::ScopedWindow::with<ReceiptLookupArgs>(
        "TRANSLOOKUP", [&](QWidget *, const ReceiptLookupArgs &args) -> QWidget * {
            shown << args.file;
            return nullptr;
        });
    const struct {
        const char *what;
        bool atEnd;
        bool kept;
    } cases[] = {{"a line whose copy is kept", false, true},
                 {"a line whose copy is gone", false, false},
                 {"no current line", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(ProgramFolder + "Reprint");
        QFile file(copy);
        if (c.kept) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("RECEIPT\r\n");
            file.close();
        } else {
            file.remove();
        }
        goToLine(*window, 1);
        if (c.atEnd) {
            logTable(window)->GoBottom();
            logTable(window)->Skip(1);
            ASSERT_TRUE(logTable(window)->EOF_());
        }
        shown.clear();
        messages.clear();
        QAction *reprint = window->command(17843);
        ASSERT_NE(reprint, nullptr);
        reprint->trigger();
        if (c.kept && !c.atEnd) {
            EXPECT_EQ(shown, QStringList{copy});
            EXPECT_EQ(messages.count(), 0u);
        } else {
            EXPECT_TRUE(shown.isEmpty());
            ASSERT_EQ(messages.count(), 1u);
            EXPECT_EQ(messages.last().text, "Sorry - that receipt is not available for reprint.");
            EXPECT_EQ(messages.last().title, "FILE NOT FOUND");
        }
    }
}

TEST_F(SalesLog, TheWindowMenusListTheOpenWindows)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    QMainWindow shell;
    auto *area = new QMdiArea(&shell);
    shell.setCentralWidget(area);
    auto *inventory = new QWidget;
    inventory->setWindowTitle("INVENTORY");
    QMdiSubWindow *frame = area->addSubWindow(inventory);
    shell.show();
    frame->showMinimized();
    DialogText.clear();
    auto *log = new ITEMSALESLOG(&shell);
    log->show();
    auto *history =
        new POSEXITTOTALS(&shell, new DBSERVER(tablePath(StoreTable::DrawerTotals), true, false));
    history->show();
    for (QMainWindow *window : std::initializer_list<QMainWindow *>{log, history}) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        QMenu *menu = barMenu(*window, "Window");
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        EXPECT_EQ(menuEntries(menu),
                  QStringList({"INVENTORY", log->windowTitle() + (window == log ? "*" : ""),
                               history->windowTitle() + (window == history ? "*" : "")}));
    }
    QMenu *menu = barMenu(*history, "Window");
    menu->actions().first()->trigger();
    EXPECT_FALSE(frame->isMinimized());

    QMenu *file = barMenu(*history, "&File");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(menuEntries(file),
              QStringList({"&Unflag All\tF5", "&Delete Line\tF6", "Delete &All", "-",
                           "Open In MS-Excel", "&Print>", "-", "&Exit\tF12"}));
    EXPECT_EQ(menuEntries(file->actions().at(5)->menu()),
              QStringList({"Print &Flagged\tF7", "&Cash Flow\tF8", "&Tax Report\tF9"}));
}

TEST_F(SalesLog, AReceivedCopyOpensByItsNameInTheReceivingFolderWithoutTheVoid)
{
    const QString folder = DataFolder + "received/";
    QDir().mkpath(folder);
    MKDBF("SALESLOG", folder + "SALES002.ABC");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    DialogText = "SALES002.ABC";
    QWidget *made = controls::makeWindow(QStringLiteral("ITEMSALESLOG"), &owner_);
    auto *window = qobject_cast<ITEMSALESLOG *>(made);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "SALES LOG FOR LOCATION ABC STATION: 002");
    EXPECT_EQ(window->command(17839), nullptr);
    delete window;

    // A name with a folder part is refused: the copy is only ever read from
    // the folder it was received into.
    DialogText = "../SALES001.DBF";
    EXPECT_EQ(controls::makeWindow(QStringLiteral("ITEMSALESLOG"), &owner_), nullptr);
    EXPECT_EQ(messages.last().title, "FILE BUSY");
    QDir::setCurrent(before);
    DialogText.clear();
}

TEST_F(SalesLog, VoidingASaleRestocksItAndTakesExactlyItsFiguresOffTheDrawer)
{
    POS *pos = registerWithSale();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(onHand("1001"), 38);
    ASSERT_EQ(onHand("10050"), 24);
    ASSERT_NE(figures(drawer()), figures(before_));
    ITEMSALESLOG *window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    goToLine(*window, 2);

    confirmVoid();
    window->VOIDSALE();
    EXPECT_EQ(messages.last().title, "DONE");
    EXPECT_EQ(statuses(), (QStringList{"VOIDED", "VOIDED", "VOIDED"}));
    EXPECT_EQ(onHand("1001"), 40);
    EXPECT_EQ(onHand("10050"), 25);
    // Every column the sale raised is back where it was: totals, tax,
    // taxed and untaxed sales, cash, customer count and average.
    EXPECT_EQ(figures(drawer()), figures(before_));
    EXPECT_EQ(logTable(window)->RecNo(), 3u); // the window stays on its line

    // A second void of the same transaction is refused and changes nothing.
    const Record after = drawer();
    goToLine(*window, 1);
    window->VOIDSALE();
    EXPECT_EQ(messages.last().text, "THAT TRANSACTION HAS ALREADY BEEN VOIDED.");
    EXPECT_EQ(drawer(), after);
    EXPECT_EQ(onHand("1001"), 40);
}

TEST_F(SalesLog, VoidingASaleWithASubtotalDiscountTakesExactlyItsFiguresOffTheDrawer)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    before_ = drawer();
    scan(*pos, "1001");
    scan(*pos, "10050");
    scan(*pos, "2002");
    dialogs.then([](QDialog *) {
        PadText = "10";
        return int(QDialog::Accepted);
    });
    pos->DISCOUNTBUTTON();
    pay(*pos, "Cash       ", 50.00);
    // The untaxed-sales columns took each line net of its share of the
    // discount: cheddar 8.99 - 0.90 untaxed, coffee 9.99 - 1.00 and the
    // battery 3.50 - 0.35 without tax 2. (The shares, rounded line by line,
    // add up to the sale's discount of 2.25 here.)
    const Record sold = figures(drawer());
    ASSERT_DOUBLE_EQ(sold["NOTAXSALE"].toDouble(), 8.09);
    ASSERT_DOUBLE_EQ(sold["NOTAX2SALE"].toDouble(), 12.14);
    ASSERT_DOUBLE_EQ(sold["R_TOTAL"].toDouble(), 20.23);
    EXPECT_EQ(statuses(), (QStringList{"SALE DISC", "SALE DISC", "SALE DISC"}));

    ITEMSALESLOG *window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    goToLine(*window, 1);
    confirmVoid();
    window->VOIDSALE();
    EXPECT_EQ(statuses(), (QStringList{"VOIDED", "VOIDED", "VOIDED"}));
    // Every column back where it was, the customer credits too: the
    // discount was no credit.
    EXPECT_EQ(figures(drawer()), figures(before_));
    EXPECT_EQ(onHand("2002"), 30);
}

// A Cash Sale line has no stock code: under a subtotal discount it is logged
// after its share as coded lines are, so the void takes off exactly what the
// drawer took.
TEST_F(SalesLog, ACashSaleLineUnderASubtotalDiscountIsLoggedNetAndVoidedExactly)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    before_ = drawer();
    scan(*pos, "1001");
    dialogs.then([](QDialog *) {
        PadText = "20.00";
        return int(QDialog::Accepted);
    });
    pos->CASHSALE();
    dialogs.then([](QDialog *) {
        PadText = "10";
        return int(QDialog::Accepted);
    });
    pos->DISCOUNTBUTTON();
    pay(*pos, "Cash       ", 50.00);
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1]["PLU"].toString(), "NO CODE");
    EXPECT_EQ(log[1]["SALESTATUS"].toString(), "SALE DISC");
    EXPECT_DOUBLE_EQ(log[1]["TOTAL"].toDouble(), 18.00);
    EXPECT_DOUBLE_EQ(log[1]["DISCOUNT"].toDouble(), 2.00);

    ITEMSALESLOG *window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    goToLine(*window, 1);
    confirmVoid();
    window->VOIDSALE();
    EXPECT_EQ(statuses(), (QStringList{"VOIDED", "VOIDED"}));
    EXPECT_EQ(figures(drawer()), figures(before_));
}

// Sales of every kind, each paid in the payment window after a first sale
// of the day and then voided from the log: every drawer column, every item's
// stock and the matrix item's variants are as they were before the sale.
TEST_F(SalesLog, AVoidedSaleOfEveryKindLeavesTheDrawerAndTheStockAsBefore)
{
    const QList<TestItem> items =
        testItems() + QList<TestItem>{
                          {"7001", "SHIRT", 20.00, true, false, 5, "MATRIX"},
                          {"2003", "LANTERN", 12.00, true, true, 4, ""},
                      };
    const QStringList codes = {"1001", "1002", "10050", "2001", "2002", "3001", "7001", "2003"};
    testsupport::ScopedWindow creditsPad(
        "POSCREDITMENU", [](QWidget *owner) -> QWidget * { return new QDialog(owner); });
    testsupport::ScopedWindow matrixPick = testsupport::ScopedWindow::with<RegisterItemArgs>(
        "MATRIXPIK",
        [](QWidget *owner, const RegisterItemArgs &) -> QWidget * { return new QDialog(owner); });
    const auto discount = [this](POS &pos, const char *percent) {
        dialogs.then([percent](QDialog *) {
            PadText = QString::fromLatin1(percent);
            return int(QDialog::Accepted);
        });
        pos.DISCOUNTBUTTON();
    };
    const auto client = [](POS &pos, bool exempt) {
        putClient(pos, {{"FNAME", "ANNA"},
                        {"LNAME", "BERG"},
                        {"CITY", "Springfield"},
                        {"STATE", "Ohio"},
                        {"CUSTNO", "C-77"},
                        {"EXEMPTTAX1", exempt},
                        {"EXEMPTTAX2", exempt}});
    };
    struct Case {
        const char *name;
        std::function<void(POS &)> ring;
        const char *method;
        std::function<void(POSTOTAL &)> more;
        QStringList codes; // the line codes of the sale's rows
    };
    const QList<Case> cases = {
        {"plain",
         [&](POS &pos) {
             scan(pos, "1001");
             scan(pos, "10050");
             scan(pos, "2003");
         },
         "Visa",
         {},
         {"T1", "X ", "TB"}},
        {"under a subtotal discount, an item kept out of it",
         [&](POS &pos) {
             scan(pos, "1001");
             scan(pos, "10050");
             scan(pos, "2002");
             discount(pos, "10");
         },
         "Cash",
         {},
         {"T1", "X ", "T1"}},
        {"for a tax-exempt client",
         [&](POS &pos) {
             client(pos, true);
             scan(pos, "1001");
             scan(pos, "2003");
         },
         "Cash",
         {},
         {"  ", "  "}},
        {"with a coupon",
         [&](POS &pos) {
             scan(pos, "1001");
             credit(pos, "Credit / Coupon", "2.00");
         },
         "Cash",
         {},
         {"T1", "CU"}},
        {"a restocked untaxed return",
         [&](POS &pos) {
             scan(pos, "1001");
             bringBack(pos, "CHEDDAR", true);
         },
         "Cash",
         {},
         {"T1", "NS"}},
        {"an untaxed return not put back in stock",
         [&](POS &pos) {
             scan(pos, "1001");
             bringBack(pos, "CHEDDAR", false);
         },
         "Cash",
         {},
         {"T1", "NR"}},
        {"a bottle return",
         [&](POS &pos) {
             scan(pos, "2003");
             credit(pos, "Bottle", "1.20");
         },
         "Cash",
         {},
         {"TB", "CR"}},
        {"a pay-out",
         [&](POS &pos) { cashEntry(pos, false, "WINDOW CLEANER", "25"); },
         "Cash",
         {},
         {"CP"}},
        {"a pay-in", [&](POS &pos) { cashEntry(pos, true, "FLOAT", "40"); }, "Cash", {}, {"CI"}},
        {"a layaway deposit",
         [&](POS &pos) {
             client(pos, false);
             scan(pos, "1001");
             scan(pos, "2003");
         },
         "Layaway",
         [this](POSTOTAL &w) {
             w.TOTALSTENDERED("0.00");
             w.TOTALS2TENDERED("5.00");
             w.TOTALSMOP2COMBOBOX("Cash");
             messages.answer(MessageReply::Yes); // a deposit is less than the amount due
         },
         {"T1", "TB"}},
        {"on account",
         [&](POS &pos) {
             client(pos, false);
             scan(pos, "1001");
             scan(pos, "2001");
         },
         "On Account",
         {},
         {"T1", "  ", "T1"}},
        {"a kit", [&](POS &pos) { scan(pos, "3001"); }, "Cash", {}, {"  "}},
        {"a matrix item",
         [&](POS &pos) {
             dialogs.then([](QDialog *) {
                 DialogNumber = 2;
                 MatrixNote = "M  RED";
                 MatrixOnHand = 1;
                 DialogAmount = 5;
                 return int(QDialog::Accepted);
             });
             scan(pos, "7001");
         },
         "Cash",
         {},
         {"T1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        fillInventory(items);
        setItem("10050", {{"SALEPRICE", -1.0}}); // kept out of the subtotal discount
        setItem("7001", {{"MATRIX", "Size,Colour,|S,Red,,4.00|M,Red,,1.00"}});
        setItem("2002", {{"AVGCOST", 1.25}});
        setItem("3001", {{"KIT", "1002,TEA BOX,2|2002,BATTERY PACK,1"}});
        QFile::remove(salePostingsFile());
        POS *pos = openRegister();
        ASSERT_NE(pos, nullptr);
        // The day's first sale, which stays.
        scan(*pos, "1001");
        payInWindow(*pos, "Cash");
        const Record before = figures(drawer());
        QMap<QString, Record> stock;
        for (const QString &code : codes)
            stock.insert(code, item(code));

        c.ring(*pos);
        QStringList lineCodes;
        for (const QString &row : rows(*pos))
            if (row.size() >= 84 && row.at(81) == '.')
                lineCodes << row.mid(72, 2);
        EXPECT_EQ(lineCodes, c.codes);
        payInWindow(*pos, c.method, c.more);
        ASSERT_TRUE(rows(*pos).isEmpty()) << "the sale was saved";
        ASSERT_NE(figures(drawer()), before);
        const int lines = int(logRecords().size());
        ASSERT_GT(lines, 1);

        ITEMSALESLOG *window = openLog(*pos);
        ASSERT_NE(window, nullptr);
        goToLine(*window, 2);
        confirmVoid();
        window->VOIDSALE();
        EXPECT_EQ(messages.last().title, "DONE");
        QStringList voided(lines - 1, "VOIDED");
        voided.prepend("SALE");
        EXPECT_EQ(statuses(), voided);
        EXPECT_EQ(figures(drawer()), before);
        for (const QString &code : codes) {
            SCOPED_TRACE(code.toStdString());
            const Record now = item(code);
            for (const char *field : {"ONHAND", "BACKORD", "YTDTOTAL", "YTDGROSS", "MATRIX"})
                EXPECT_EQ(now[field], stock[code][field]) << field;
        }
        delete log_;
        log_ = nullptr;
    }
}

// The void keeps the two limits its confirmation names: a split tender comes
// off the sale's first method whole, and a tax the sale refunded stays
// refunded. Every other column is as before the sale.
TEST_F(SalesLog, AVoidKeepsTheTwoLimitsItsConfirmationNames)
{
    struct Case {
        const char *name;
        std::function<void(POS &)> ring;
        std::function<void(POSTOTAL &)> more;
        QMap<QString, double> moved; // the columns left moved by the void
    };
    const QList<Case> cases = {
        {"a split tender",
         [&](POS &pos) {
             scan(pos, "1001");
             scan(pos, "10050");
         },
         [](POSTOTAL &w) {
             w.TOTALSTENDERED("9.48");
             w.TOTALS2TENDERED("10.00");
             w.TOTALSMOP2COMBOBOX("Visa");
         },
         {{"R_CASH", -10.00}, {"R_VISA", 10.00}}},
        // The battery pack's 5 % tax 1 of 3.50 came back with it.
        {"a taxed return",
         [&](POS &pos) { bringBack(pos, "BATTERY", true); },
         {},
         {{"TAX1_GROSS", -0.18}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        QFile::remove(salePostingsFile());
        POS *pos = openRegister();
        ASSERT_NE(pos, nullptr);
        scan(*pos, "1001");
        payInWindow(*pos, "Cash");
        const Record before = figures(drawer());
        c.ring(*pos);
        payInWindow(*pos, "Cash", c.more);
        ASSERT_TRUE(rows(*pos).isEmpty()) << "the sale was saved";

        ITEMSALESLOG *window = openLog(*pos);
        ASSERT_NE(window, nullptr);
        goToLine(*window, 2);
        confirmVoid();
        window->VOIDSALE();
        EXPECT_EQ(statuses().first(), "SALE");
        EXPECT_FALSE(statuses().mid(1).contains("SALE"));
        Record expected = before;
        for (auto it = c.moved.cbegin(); it != c.moved.cend(); ++it)
            expected[it.key()] = before[it.key()].toDouble() + it.value();
        EXPECT_EQ(figures(drawer()), figures(expected));
        delete log_;
        log_ = nullptr;
    }
}

TEST_F(SalesLog, ALineInUseIsLeftWhollyUnchangedAndALaterVoidFinishesTheSale)
{
    POS *pos = registerWithSale();
    ASSERT_NE(pos, nullptr);
    ITEMSALESLOG *window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    {
        // Another user holds the cheddar line (record 3: after the blank
        // record and the first coffee).
        DBSERVER other(tablePath(StoreTable::SalesLog), true);
        ASSERT_TRUE(other.GoTo(3));
        ASSERT_TRUE(other.RLock());
        goToLine(*window, 1);
        confirmVoid();
        messages.answer(MessageReply::Cancel); // RECORD BUSY: give up on it
        window->VOIDSALE();
        other.Unlock();
    }
    EXPECT_EQ(statuses(), (QStringList{"VOIDED", "SALE", "VOIDED"}));
    EXPECT_EQ(onHand("1001"), 40);
    EXPECT_EQ(onHand("10050"), 24); // its stock untouched too
    bool listed = false;
    for (const MessageRequest &box : messages.boxes())
        listed = listed || (box.text.contains("record 3 (10050 CHEDDAR PER LB)") &&
                            box.title == "RECORD BUSY");
    EXPECT_TRUE(listed);
    EXPECT_DOUBLE_EQ(drawer()["CUSTCOUNT"].toDouble(), 0);

    // The later void takes only the remaining line, and the sale's tax and
    // customer count do not move twice.
    goToLine(*window, 2);
    confirmVoid();
    window->VOIDSALE();
    EXPECT_EQ(statuses(), (QStringList{"VOIDED", "VOIDED", "VOIDED"}));
    EXPECT_EQ(onHand("10050"), 25);
    EXPECT_EQ(figures(drawer()), figures(before_));
}

TEST_F(SalesLog, ACardSaleOnTheDatacapPathPreparesTheVoidRequest)
{
    POS *pos = registerWithSale();
    ASSERT_NE(pos, nullptr);
    {
        DBSERVER log(tablePath(StoreTable::SalesLog), true);
        ASSERT_TRUE(log.GoTo(2));
        ASSERT_TRUE(log.RLock());
        log.FieldPut("AUTHCODE", "AUTH77");
        log.FieldPut("RECORDNO", "REC-9");
        log.FieldPut("ACQREFDAT", "ACQ1");
        log.FieldPut("PROCESSDAT", "PROC1");
        log.Commit();
        log.Unlock();
    }
    UseMps = true;
    ITEMSALESLOG *window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    // The card window runs over the main window, the log window's owner.
    QWidget *cardOwner = nullptr;
    testsupport::ScopedWindow card("MERCURYCARD", [&cardOwner](QWidget *owner) -> QWidget * {
        cardOwner = owner;
        MERCURYCARD run(owner, MercuryCardRun::Transaction);
        return nullptr;
    });
    goToLine(*window, 1);
    confirmVoid();
    messages.answer(MessageReply::Yes); // refund the card
    window->VOIDSALE();
    EXPECT_EQ(cardOwner, window->parentWidget()->window());

    auto read = [](const char *name) { return MERCURYDATA("Read", QString::fromLatin1(name)); };
    EXPECT_EQ(read("TranType"), "Credit");
    EXPECT_EQ(read("TranCode"), "VoidSaleByRecordNo");
    EXPECT_EQ(read("InvoiceNo"), "1001");
    EXPECT_EQ(read("R_RefNo"), "1001");
    EXPECT_EQ(read("R_RecordNo"), "REC-9");
    EXPECT_EQ(read("R_AuthCode"), "AUTH77");
    EXPECT_EQ(read("R_AcqRefData"), "ACQ1");
    EXPECT_EQ(read("R_ProcessData"), "PROC1");
    EXPECT_EQ(read("OperatorID"), "ANNE");
    // The sale's lines and its tax.
    const double refund = 9.99 + 8.99 + 9.99 + logRecords().at(0)["TAX1"].toDouble();
    EXPECT_EQ(read("Amount"), QString::number(refund, 'f', 2));
    EXPECT_EQ(read("R_AmtAuthorized"), QString::number(refund, 'f', 2));
    // No card control is installed on this platform: the card window says
    // so, nothing is sent, and the void says the card was not refunded.
    QStringList said;
    for (const MessageRequest &box : messages.boxes())
        said << box.text;
    EXPECT_TRUE(said.contains("Could not load NETePay payment server. Is DSIEMV installed?"));
    EXPECT_TRUE(said.contains("THE SALE WAS VOIDED BUT THE CARD WAS NOT REFUNDED.\r\r"
                              "VOID SALE WAS NOT ACCEPTED BY CARD PROCESSOR."));
    EXPECT_EQ(CardOutcome, "CANCELLED");
    EXPECT_EQ(messages.last().title, "DONE");
}

TEST_F(SalesLog, DeletionsAreRefusedBelowTheirLevelAndLeaveTheirExactAuditEntries)
{
    POS *pos = registerWithSale();
    ASSERT_NE(pos, nullptr);
    ITEMSALESLOG *window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    const QString audit = ProgramFolder + "VOEVENT.LOG";
    QFile::remove(audit);
    auto auditBytes = [&audit]() {
        QFile f(audit);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    AccessLevel = 3;
    goToLine(*window, 2);
    window->DELETELINE();
    EXPECT_EQ(messages.last().title, "LEVEL 3 USER");
    EXPECT_EQ(logRecords().size(), 3);

    AccessLevel = 4;
    messages.answer(MessageReply::Yes);
    window->DELETELINE();
    const QByteArray head = "\r\n>>ANNE ON 05/10/2017 AT 14:35:00\r\n";
    EXPECT_EQ(auditBytes(),
              head + "  DELETED SALES LOG TRANSACTION POS-1001 / ITEM 10050 CHEDDAR PER LB FOR "
                     "8.99\n\r\n\r");
    EXPECT_TRUE(RebuildFlags[RebuildSalesLog]);
    EXPECT_EQ(logGrid(window)->gridModel()->rowCount(), 2);

    // Flagged entries: both coffees flagged in the grid's table.
    AccessLevel = 3;
    for (int n = 1; n <= 2; ++n) {
        goToLine(*window, n);
        logTable(window)->RLock();
        logTable(window)->FieldPut("PRTFLAG", true);
        logTable(window)->Commit();
        logTable(window)->Unlock();
    }
    QFile::remove(audit);
    messages.answer(MessageReply::Yes);
    window->DELETEFLAGGED();
    EXPECT_EQ(auditBytes(), head + "  DELETED 2 FLAGGED SALES LOG ENTRIES TOTALING 19.98\n\r\n\r");
    EXPECT_TRUE(logRecords().isEmpty());

    // Clearing an empty log still asks and writes its entry with 0.
    QFile::remove(audit);
    messages.answer(MessageReply::Yes);
    window->LOGCLEAR();
    EXPECT_EQ(auditBytes(), head + "  DELETED 0 SALES LOG ENTRIES TOTALING 0.00\n\r\n\r");
}

TEST_F(SalesLog, TheDateRangeIsAskedOverTheWindowsOwnerAndCancelPrintsNothing)
{
    POS *pos = registerWithSale();
    ASSERT_NE(pos, nullptr);
    ITEMSALESLOG *window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    bool asked = false;
    dialogs.then([&asked, window](QDialog *d) {
        asked = true;
        QWidget *main = window->parentWidget()->window();
        EXPECT_EQ(d->parentWidget(), main);
        EXPECT_NEAR(d->geometry().center().x(), main->mapToGlobal(main->rect().center()).x(), 2);
        ReportStartDate = QDate();
        return int(QDialog::Rejected);
    });
    const size_t boxes = messages.count();
    window->LOGPRINTDATES();
    EXPECT_TRUE(asked);
    EXPECT_EQ(messages.count(), boxes);
}

TEST_F(SalesLog, OldEntriesAskTheCutOffDateAndDeleteTheLinesDatedBeforeIt)
{
    POS *pos = registerWithSale();
    ASSERT_NE(pos, nullptr);
    {
        // The first coffee a day before the cut-off, the cheddar on it, the
        // second coffee without a date (before every date).
        DBSERVER log(tablePath(StoreTable::SalesLog), true);
        for (const auto &[record, date] :
             {std::pair{2u, QDate(2017, 5, 9)}, std::pair{4u, QDate()}}) {
            ASSERT_TRUE(log.GoTo(record));
            ASSERT_TRUE(log.RLock());
            log.FieldPut("SALEDATE", date);
            log.Commit();
            log.Unlock();
        }
    }
    ITEMSALESLOG *window = openLog(*pos);
    ASSERT_NE(window, nullptr);
    const QString audit = ProgramFolder + "VOEVENT.LOG";
    QFile::remove(audit);

    AccessLevel = 3;
    window->DELETEOLD();
    EXPECT_EQ(messages.last().title, "LEVEL 3 USER");

    // Cancel in the dialog: no question, no entry, nothing deleted.
    AccessLevel = 4;
    const size_t boxes = messages.count();
    dialogs.then([](QDialog *d) {
        QMetaObject::invokeMethod(d, "CANCELBUTTON");
        return d->result();
    });
    window->DELETEOLD();
    EXPECT_EQ(messages.count(), boxes);
    EXPECT_FALSE(QFile::exists(audit));

    // The dialog's own date, today: the line of the day before goes.
    QString label;
    dialogs.then([&label, window](QDialog *d) {
        if (auto *text = d->findChild<QLabel *>("THEFIXEDTEXT1"))
            label = text->text();
        // The window's owner, the main window, owns the dialog, centred over
        // it.
        QWidget *main = window->parentWidget()->window();
        EXPECT_EQ(d->parentWidget(), main);
        EXPECT_NEAR(d->geometry().center().x(), main->mapToGlobal(main->rect().center()).x(), 2);
        QMetaObject::invokeMethod(d, "OKBUTTON");
        return d->result();
    });
    messages.answer(MessageReply::Ok);
    window->DELETEOLD();
    EXPECT_EQ(label, "Delete Before");
    EXPECT_EQ(messages.last().text, "You are about to delete all entries made before May 10, "
                                    "2017.\r\rAre you sure you want to proceed?");
    EXPECT_EQ(messages.last().title, "WARNING");
    QFile f(audit);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\r\n>>ANNE ON 05/10/2017 AT 14:35:00\r\n  DELETED ITEMIZED "
                                      "SALES LOG ENTRIES BEFORE  05/10/2017\n\r\n\r"));
    const QList<Record> left = logRecords();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0)["PLU"], "10050");
    EXPECT_EQ(logGrid(window)->gridModel()->rowCount(), 1);
    EXPECT_FALSE(RebuildFlags[RebuildSalesLog]);
}

TEST_F(SalesLog, TheSixReportsRunByTheirBuildersNamesOverTheWindowsLog)
{
    POS *pos = registerWithSale();
    ASSERT_NE(pos, nullptr);
    ITEMSALESLOG *window = openLog(*pos);
    ASSERT_NE(window, nullptr);

    struct Case {
        int id;
        const char *builder;
    };
    const Case cases[] = {{17844, "XREPORTCREATE"},        {17845, "GETDEPTREPORT"},
                          {17846, "SUPPLIERREPORTCREATE"}, {17847, "CUSTREPORTCREATE"},
                          {17848, "CLERKREPORTCREATE"},    {17849, "REGIONREPORTCREATE"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.builder);
        std::optional<SalesReportArgs> given;
        QWidget *givenOwner = nullptr;
        auto report = testsupport::ScopedWindow::with<SalesReportArgs>(
            c.builder, [&](QWidget *owner, const SalesReportArgs &args) -> QWidget * {
                given = args;
                givenOwner = owner;
                return nullptr;
            });
        window->command(c.id)->trigger();
        ASSERT_TRUE(given.has_value());
        EXPECT_EQ(given->log, logTable(window));
        EXPECT_EQ(givenOwner, window);
        EXPECT_TRUE(given->station.isEmpty()) << "the station's own log";
        EXPECT_TRUE(given->location.isEmpty());
    }
    EXPECT_EQ(messages.count(), 0u);

    // The X report of a received copy names the copy's station and location.
    const QString folder = DataFolder + "received/";
    QDir().mkpath(folder);
    MKDBF("SALESLOG", folder + "SALES002.ABC");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    DialogText = "SALES002.ABC";
    std::unique_ptr<QWidget> received(
        controls::makeWindow(QStringLiteral("ITEMSALESLOG"), &owner_));
    QDir::setCurrent(before);
    DialogText.clear();
    auto *copy = qobject_cast<ITEMSALESLOG *>(received.get());
    ASSERT_NE(copy, nullptr);
    SalesReportArgs given;
    auto xReport = testsupport::ScopedWindow::with<SalesReportArgs>(
        "XREPORTCREATE", [&](QWidget *, const SalesReportArgs &args) -> QWidget * {
            given = args;
            return nullptr;
        });
    copy->XREPORTVIEW();
    EXPECT_EQ(given.log, logTable(copy));
    EXPECT_EQ(given.station, "002");
    EXPECT_EQ(given.location, "ABC");
}

TEST_F(SalesLog, TheLogPrintsItsMarkedLinesThroughItsForm)
{
    POS *pos = registerWithSale();
    ASSERT_NE(pos, nullptr);
    ITEMSALESLOG *window = openLog(*pos);
    ASSERT_NE(window, nullptr);

    // Without the form the report writer says so and nothing is printed.
    QFile::remove(ProgramFolder + "SALESLOG.RPT");
    window->LOGPRINTMARKED();
    EXPECT_TRUE(messages.last().text.contains("SALESLOG.RPT"));
    EXPECT_EQ(messages.last().title, "REPORT ERROR");

    ASSERT_TRUE(installReportForms(ProgramFolder));
    PreviewedReport preview;
    preview.expect(dialogs);
    window->LOGPRINTALL();
    const QString &text = preview.text;
    EXPECT_EQ(preview.caption, "Itemized Log");
    EXPECT_TRUE(text.contains("ITEMIZED SALES LOG FOR LOCATION " + LocationCode + " STATION " +
                              StationCode))
        << text.toStdString();
    EXPECT_EQ(text.count("POS-1001"), 3) << text.toStdString();
    EXPECT_TRUE(text.contains("CHEDDAR PER LB"));
    EXPECT_TRUE(text.contains("28.97")) << text.toStdString(); // the sum of the totals
}

} // namespace
