// The purchase-order window: opening from the main window, the Browse grid,
// the order total, the delete commands, the Detail page's supplier list and
// adding items from the inventory.
#include "po_fixture.h"

#include "inventory/inventorywindows.h"
#include "purchasing/pobrowse.h"
#include "purchasing/pomatrix.h"
#include "purchasing/poorder.h"
#include "shell/shellwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "controls/pictureedit.h"
#include "support/grid_columns.h"
#include "support/named_child.h"
#include "support/scoped_window.h"
#include "xbase/byteorder.h"
#include "xbase/journal.h"

namespace
{
// The inventory find dialog as the user leaves it: the item of `recno`
// chosen (0: closed without a choice).
testsupport::ScopedWindow findChoosing(quint32 recno)
{
    // The find dialog is stood in for by a function run in its place: it sets DialogNumber and
    // returns null, so no window has to be shown or closed. Callers keep the result in a block of
    // its own around POADDITEM.
    return testsupport::ScopedWindow::with<TableWindowArgs>(
        QStringLiteral("INVENTORYFIND"), [recno](QWidget *, const TableWindowArgs &) -> QWidget * {
            // The choice goes back through the global DialogNumber, not through the return value.
            // A recno of 0 stands for a dialog closed without a choice.
            DialogNumber = recno;
            return nullptr;
        });
}
} // namespace

TEST_F(PurchaseOrderTest, MainWindowStartsANumberedOrderWhenLastFileIsNoOrder)
{
    // Two kinds of "no order to reopen": nothing kept at all, and the path of a table that exists
    // but is no purchase order.
    for (const QString &last : {QString(), station.program(QStringLiteral("CLIENTS.DBF"))}) {
        // Set afresh in each pass, because POCLOSE stores the order just closed; without this the
        // second pass would reopen the first order.
        station.settings().WRITESTRING(QStringLiteral("PO"), QStringLiteral("Last File"), last);
        STANDARDSHELLWINDOW shell;
        shell.OPENPO();
        auto *opened = shell.findChild<POWIN *>();
        ASSERT_NE(opened, nullptr) << "the order window did not open";
        const QString file = opened->OPO()->FileSpec();
        // The "x" is a dummy file name: path() then yields the PO folder in the same form on both
        // sides of the comparison.
        EXPECT_EQ(QFileInfo(file).path(), QFileInfo(DataFolder + "PO/x").path());
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QLatin1String("PO100")));
        // Four characters are the extension ".POS". For PO1001.POS the index is therefore
        // PO1001.CDX, while the memo file is PO1001.POS.FPT.
        const QString base = file.chopped(4);
        EXPECT_TRUE(QFile::exists(base + ".CDX"));
        // The memo file keeps the table's whole name beside it.
        EXPECT_TRUE(QFile::exists(file + ".FPT"));
        // The order number is the file name without its extension, for example PO1001.
        EXPECT_EQ(opened->CPONUMBER, QFileInfo(file).completeBaseName());
        opened->POCLOSE();
        EXPECT_EQ(station.settings().GETSTRING("PO", "Last File"), file);
    }
    // The two openings used the first two numbers; reopening uses none.
    EXPECT_TRUE(QFile::exists(DataFolder + "PO/PO1001.POS"));
    EXPECT_TRUE(QFile::exists(DataFolder + "PO/PO1002.POS"));
    // Last File now names PO1002.POS, stored by the close of the second pass, so this window must
    // take that order up again and leave the number 1003 unused.
    STANDARDSHELLWINDOW shell;
    shell.OPENPO();
    ASSERT_NE(shell.findChild<POWIN *>(), nullptr);
    EXPECT_TRUE(shell.findChild<POWIN *>()->OPO()->FileSpec().endsWith("PO1002.POS"));
    EXPECT_FALSE(QFile::exists(DataFolder + "PO/PO1003.POS"));
}

TEST_F(PurchaseOrderTest, BrowseGridTakesOnlyAKeptLayoutOfSeventeenColumns)
{
    // The first line is flagged and the second says nothing of its flag, which gives the check-box
    // test below one row of each state.
    const QString file = order({{{"PROD", "BOLTS"}, {"ORDQTY", 2.0}, {"PRTFLAG", true}},
                                {{"PROD", "NUTS"}, {"ORDQTY", 1.0}}});
    // A kept layout is a run of "field,width,caption|" entries. This one names two columns and has
    // to be written before open(), since the grid takes its layout while the window opens.
    writeGridLayout(QStringLiteral("TV30 DataColumn properties"), QStringLiteral("POWIN"),
                    QStringLiteral("PRTFLAG,90,FLAG|PROD,150,NAME|"));
    open(file);
    ASSERT_TRUE(window->opened());
    POBROWSETAB *browse = testsupport::onlyChild<POBROWSETAB>(window);
    EXPECT_EQ(testsupport::shownColumns(browse->BROWSER()),
              testsupport::shownColumns(defaultPOColumns()));
    // 55 is the default width of the flag column; 90 here would mean that the two-column layout
    // had been taken.
    EXPECT_EQ(browse->BROWSER()->columnWidth(0), 55);
    EXPECT_EQ(browse->model()->cellText(0, 1).trimmed(), "BOLTS");
    // The flag is drawn as a check box, never as ".T." or ".F.".
    for (const auto &[row, state] : {std::pair{0, Qt::Checked}, std::pair{1, Qt::Unchecked}}) {
        // Column 0 is PRTFLAG. Both roles are read: the check state must carry the value and the
        // display text must be empty, or the letters would be drawn beside the box.
        const QModelIndex flag = browse->model()->index(row, 0);
        EXPECT_EQ(flag.data(Qt::CheckStateRole).toInt(), int(state)) << row;
        EXPECT_TRUE(flag.data(Qt::DisplayRole).toString().isEmpty()) << row;
    }
    window->POCLOSE();
    // Closing writes the grid's columns back, so the refused entry of two is replaced by the full
    // set. PROD comes back with 200 and DESCRIPTION, not with the 150 and NAME written above.
    const QList<QStringList> kept = MYGETCOLUMNS(QStringLiteral("POWIN"));
    ASSERT_EQ(kept.size(), 17);
    EXPECT_EQ(kept[1], QStringList({"PROD", "200", "DESCRIPTION"}));
}

TEST_F(PurchaseOrderTest, RecalculateCostsRaisesCasesAndPresetsOnlyUnpostedLines)
{
    // Line A has a case size of 0, which counts as 1: 3 x 1 x 2.50 = 7.50. Line B costs 2 x 12 x
    // 1.00 = 24.00, so the order comes to 31.50. The WASREAD date is what makes B a posted line.
    const QString file = order({
        {{"PROD", "A"}, {"PKG", 0.0}, {"ORDQTY", 3.0}, {"LASTCOST", 2.5}, {"PRTFLAG", true}},
        {{"PROD", "B"},
         {"PKG", 12.0},
         {"ORDQTY", 2.0},
         {"LASTCOST", 1.0},
         {"RECVD", 2.0},
         {"WASREAD", QDate(2024, 3, 1)}},
    });
    open(file);
    EXPECT_DOUBLE_EQ(window->POTOTAL(true), 7.5 + 24);
    EXPECT_EQ(messages.last().text, "The total cost of the order is 31.50");
    // The raised case size and the line's cost are stored in the order itself, not just used for
    // the sum.
    EXPECT_EQ(line(file, 1, "PKG").toDouble(), 1);
    EXPECT_EQ(line(file, 1, "ORDERCOST").toDouble(), 7.5);
    // A has no WASREAD date, so its received cases are preset to the 3 ordered.
    EXPECT_EQ(line(file, 1, "RECVD").toDouble(), 3);
    // The posted line keeps its received cases for receiving.
    EXPECT_EQ(line(file, 2, "RECVD").toDouble(), 2);
    // With the flagged view only the flagged line is costed.
    window->POVIEWMARKED();
    // Line B carries no flag, so its 24.00 drops out of the sum and A's 7.50 is left.
    EXPECT_DOUBLE_EQ(window->POTOTAL(false), 7.5);

    // An order without lines costs a plain 0.
    open(order({}));
    // The sum of no lines is shown as "0", without the two decimals that a cost such as 31.50
    // gets.
    EXPECT_DOUBLE_EQ(window->POTOTAL(true), 0);
    EXPECT_EQ(messages.last().text.toStdString(), "The total cost of the order is 0");
}

TEST_F(PurchaseOrderTest, DeleteItemIsRefusedOnceTheOrderIsPosted)
{
    // Just one of the two lines has a posting date. That is enough to close the whole order to
    // deletion, and the date in the notice is taken from it.
    const QString file = order({
        {{"PROD", "A"}, {"WASREAD", QDate(2024, 3, 5)}},
        {{"PROD", "B"}},
    });
    open(file);
    // Standing on B shows that the check looks beyond the current line: B has no date of its own,
    // yet the command is refused.
    window->OPO()->GoBottom(); // B: itself not posted
    window->PODELETEITEM();
    EXPECT_EQ(messages.last().title, "TOO LATE");
    EXPECT_TRUE(messages.last().text.startsWith(
        "This order was posted to inventory on Mar 5 and the On-order data was updated."));
    EXPECT_EQ(column(file, "PROD").size(), 2);

    // An unposted order deletes the line once the user agrees.
    const QString other = order({{{"PROD", "A"}}, {{"PROD", "B"}}}, "PO5001.POS");
    open(other);
    // The reply has to be queued before the command, because the question is asked and answered
    // inside the call.
    messages.answer(MessageReply::Ok);
    window->PODELETEITEM();
    // The window is closed before the test opens the table itself, so that the mark is looked for
    // in the finished file.
    window->POCLOSE();
    DBSERVER t(other, true, true);
    // Deleting marks the record and leaves it in its place, so it can still be reached by its
    // number: record 1 is line A, on which the order was opened.
    t.GoTo(1);
    EXPECT_TRUE(t.Deleted());
}

TEST_F(PurchaseOrderTest, DeleteFlaggedPacksTheOrderEvenWithNoneFlagged)
{
    // The three lines shrink in two steps: B goes as the flagged line, then A goes by hand, and C
    // must be what is left.
    const QString file =
        order({{{"PROD", "A"}}, {{"PROD", "B"}, {"PRTFLAG", true}}, {{"PROD", "C"}}});
    open(file);
    messages.answer(MessageReply::Ok);
    window->PODELETEMARKED();
    EXPECT_EQ(column(file, "PROD").size(), 2);
    // A line deleted by hand is packed away too, with nothing flagged.
    window->OPO()->GoTop();
    // Each command asks its own question, so one reply is queued ahead of each call.
    messages.answer(MessageReply::Ok);
    window->PODELETEITEM();
    messages.answer(MessageReply::Ok);
    // B was the only flagged line and is gone by now. The command must still pack, or A would stay
    // in the file as a deleted record.
    window->PODELETEMARKED();
    ASSERT_EQ(column(file, "PROD").size(), 1);
    EXPECT_EQ(column(file, "PROD")[0].toString().trimmed(), "C");
    // Packing renumbers the records, so the index has to come through it whole: the five orders
    // must still be attached to the table.
    EXPECT_EQ(window->OPO()->OrderCount(), 5);
}

TEST_F(PurchaseOrderTest, DetailSupplierListButtonsStoreTheListInTheLine)
{
    // An entry of the supplier list reads "name,reorder number,cost,…" and stands between bars.
    // The bars at both ends make no rows of their own, hence three rows for three suppliers.
    const QString file = order({{{"PROD", "A"},
                                 {"SUPLIST", "|A,R1,1.000,1.00|B,R2,2.000,1.00|C,R3,3.000,1.00|"},
                                 {"SUPPLIER", "A"}}});
    open(file);
    POORDERTAB *detail = testsupport::onlyChild<POORDERTAB>(window);
    ASSERT_EQ(detail->rows().size(), 3);
    QTreeWidget *list = testsupport::namedChild<QTreeWidget>(detail, "LISTVIEWSUPPLIER");
    // The buttons work on the current item of the list, so B is selected before it is promoted.
    list->setCurrentItem(list->topLevelItem(1));
    // Promoting swaps B with A above it. B is then the first entry, and the first entry gives the
    // line its SUPPLIER and REORDERNO, here B and R2.
    detail->PROMOTEBUTTON();
    EXPECT_EQ(line(file, 1, "SUPLIST").toString(),
              "|B,R2,2.000,1.00|A,R1,1.000,1.00|C,R3,3.000,1.00|");
    EXPECT_EQ(line(file, 1, "SUPPLIER").toString().trimmed(), "B");
    EXPECT_EQ(line(file, 1, "REORDERNO").toString().trimmed(), "R2");

    const QString one =
        order({{{"PROD", "A"}, {"SUPLIST", "|A,R1,1.000,1.00|"}, {"SUPPLIER", "A"}}}, "PO5001.POS");
    open(one);
    // Looked up again after the second open(), so that the page used belongs to the order now
    // shown.
    detail = testsupport::onlyChild<POORDERTAB>(window);
    testsupport::namedChild<QTreeWidget>(detail, "LISTVIEWSUPPLIER")
        ->setCurrentItem(
            testsupport::namedChild<QTreeWidget>(detail, "LISTVIEWSUPPLIER")->topLevelItem(0));
    detail->DELETEBUTTON();
    // With the last supplier gone the list is stored as an empty text, with no lone bar left, and
    // the line's supplier is cleared along with it.
    EXPECT_EQ(line(one, 1, "SUPLIST").toString(), "");
    EXPECT_EQ(line(one, 1, "SUPPLIER").toString().trimmed(), "");
}

TEST_F(PurchaseOrderTest, AddItemOrdersFromTheCheapestSupplier)
{
    // For A1 the costs are 5.00, 4.50 and 4.50. B and C tie, and B, which is listed earlier, is
    // taken. T1 has no supplier list at all, which tests the other end.
    items({{{"PLU", "A1"},
            {"PROD", "WIDGET"},
            {"PKG", 0.0},
            {"LASTCOST", 6.0},
            {"SUPLIST", "|A,11,5.00,2|B,22,4.50,0|C,33,4.50,6|"}},
           {{"PLU", "T1"},
            {"PROD", "SHIRT"},
            {"ITEMTYPE", "MATRIX"},
            {"MATRIX", "SIZE,COLOUR,-,|S,RED,,4|M,RED,,2"}}});
    const QString file = order({});
    open(file);
    {
        // Record 1 of the inventory is A1.
        auto find = findChoosing(1);
        window->POADDITEM();
    }
    ASSERT_EQ(column(file, "PLU").size(), 1);
    EXPECT_EQ(line(file, 1, "SUPPLIER").toString().trimmed(), "B");
    EXPECT_EQ(line(file, 1, "REORDERNO").toString().trimmed(), "22");
    // The cost is that of the chosen supplier, 4.50, and not the 6.00 kept in the inventory item.
    EXPECT_EQ(line(file, 1, "LASTCOST").toDouble(), 4.5);
    // The new line starts with nothing ordered, a case size raised from 0 to 1, and its flag set;
    // the supplier list is taken over unchanged.
    EXPECT_EQ(line(file, 1, "ORDQTY").toDouble(), 0);
    EXPECT_EQ(line(file, 1, "PKG").toDouble(), 1);
    EXPECT_TRUE(line(file, 1, "PRTFLAG").toBool());
    EXPECT_EQ(line(file, 1, "SUPLIST").toString(), "|A,11,5.00,2|B,22,4.50,0|C,33,4.50,6|");

    // A matrix item: the notice comes first, on the Matrix page.
    {
        auto find = findChoosing(2);
        window->POADDITEM();
    }
    EXPECT_EQ(messages.last().title, "MATRIX QUANTITIES NEEDED");
    EXPECT_EQ(testsupport::namedChild<QTabWidget>(window, "POTABS")->currentIndex(), 2); // Matrix
    // The variants come over with their last value set to 0: the inventory's 4 and 2 are not order
    // quantities. The closing bar of the text is absent too.
    EXPECT_EQ(line(file, 2, "MATRIX").toString(), "SIZE,COLOUR,-,|S,RED,,0|M,RED,,0");
    // T1 names no supplier, so the line gets this fixed text instead of a blank.
    EXPECT_EQ(line(file, 2, "SUPPLIER").toString().trimmed(), "UNKNOWN SUPPLIER");

    // Closed without a choice: nothing is added.
    {
        // A DialogNumber of 0 must end the command before a line is appended, so the two lines
        // added above remain the whole order.
        auto find = findChoosing(0);
        window->POADDITEM();
    }
    EXPECT_EQ(column(file, "PLU").size(), 2);
}

// A line added is on file once it is added: the program killed with the
// order open leaves the order's file counting every line added, with no
// change of it left unfinished, so that any reader finds them all.
TEST_F(PurchaseOrderTest, EveryLineAddedIsOnFileWhenTheProgramIsKilledWithTheOrderOpen)
{
    items({{{"PLU", "A1"}, {"PROD", "WIDGET"}}, {{"PLU", "B2"}, {"PROD", "GADGET"}}});
    const QString file = order({});
    // The window runs in a child process so that it can be killed while the test lives on to read
    // the file. The parent never opens the order in a window of its own.
    const pid_t child = ::fork();
    if (child == 0) {
        open(file);
        // SIGKILL cannot be caught: no destructor, close or buffer flush runs after this loop.
        // What the parent finds is therefore what POADDITEM had already handed to the system.
        for (const quint32 recno : {1u, 2u}) {
            auto find = findChoosing(recno);
            window->POADDITEM();
        }
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    // Waiting for the child makes sure it is dead before the file is read. WIFSIGNALED then tells
    // the kill apart from an ordinary exit, after which the checks below would prove nothing.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    // Read as plain bytes, so that no table class can repair or recount the header on the way.
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray header = raw.read(8);
    ASSERT_EQ(header.size(), 8);
    // A DBF header holds its record count as a 32-bit little-endian number in bytes 4 to 7, which
    // is why eight bytes are enough.
    EXPECT_EQ(xbase::getLe32(reinterpret_cast<const unsigned char *>(header.constData()) + 4), 2u)
        << "the header counts every line";
    xbase::Journal journal;
    journal.setPath(xbase::Journal::pathFor(QFile::encodeName(file).toStdString()));
    // isHot() returns whether it could look and gives its answer through the argument. Starting
    // from true means that an answer left unset fails the test.
    bool live = true;
    ASSERT_TRUE(journal.isHot(live));
    EXPECT_FALSE(live) << "a change of the order was left unfinished";
    // A reader writes nothing: it finds the lines as the file holds them.
    QStringList plus;
    for (const QVariant &plu : column(file, "PLU"))
        plus.append(plu.toString().trimmed());
    // The lines must come back in the order they were added, with their contents and not just
    // their number.
    EXPECT_EQ(plus, QStringList({"A1", "B2"}));
}

TEST_F(PurchaseOrderTest, MatrixPageSavesTheVariantsAndTheirSum)
{
    // The quantity of 9 does not agree with the variants, which add up to 0, so that the sum
    // written by the save can be told from the old value.
    const QString file = order(
        {{{"PROD", "SHIRT"}, {"ORDQTY", 9.0}, {"MATRIX", "SIZE,COLOUR,-,|S,RED,,0|M,RED,,0|"}}});
    open(file);
    POMATRIXTAB *matrix = testsupport::onlyChild<POMATRIXTAB>(window);
    // The trailing "|" is gone from the line once it was shown.
    EXPECT_EQ(line(file, 1, "MATRIX").toString(), "SIZE,COLOUR,-,|S,RED,,0|M,RED,,0");
    DBBROWSER *grid = testsupport::namedChild<DBBROWSER>(matrix, "MATRIXGRID");
    ASSERT_EQ(grid->gridModel()->rowCount(), 2);
    // Typed into the quantity cells: a letter is refused with a beep, and
    // the save takes the quantity still in the open cell editor.
    grid->setCurrentIndex(grid->gridModel()->index(0, 0)); // M sorts first
    // This first letter opens the cell editor. The spy can be attached only afterwards, so this
    // key is not in the count below.
    QTest::keyClick(grid, 'a');
    auto *editor = qobject_cast<OSTRELSLE *>(grid->editor());
    ASSERT_NE(editor, nullptr);
    QSignalSpy beeps(editor, &OSTRELSLE::invalidAction);
    // Of the keys b, c, 1, . and 5 the two letters are refused, which gives two beeps and leaves
    // 1.5 in the cell.
    QTest::keyClicks(editor, "bc1.5");
    EXPECT_EQ(beeps.count(), 2);
    QTest::keyClick(editor, Qt::Key_Return);
    grid->setCurrentIndex(grid->gridModel()->index(1, 0));
    // The editor is left open on purpose, with no Return: the save itself has to fetch this 2.
    QTest::keyClick(grid, '2');
    ASSERT_NE(grid->editor(), nullptr);
    matrix->SAVEBUTTON();
    // The variants are stored in the grid's order, M before S, and the quantities with two
    // decimals.
    EXPECT_EQ(line(file, 1, "MATRIX").toString(), "SIZE,COLOUR,-,|M,RED,,1.50|S,RED,,2.00");
    // 1.50 + 2.00 = 3.50 replaces the 9 the line started with.
    EXPECT_EQ(line(file, 1, "ORDQTY").toDouble(), 3.5);
}

TEST_F(PurchaseOrderTest, MatrixPageGivesPreviousItemTheFocusAfterEveryMoveWhileItShows)
{
    // The first line alone has variants, so the first move goes from a filled matrix to an empty
    // one and the second from empty to empty.
    const QString file =
        order({{{"PROD", "A SHIRT"}, {"MATRIX", "SIZE,COLOUR,-,|S,RED,,0|M,RED,,0"}},
               {{"PROD", "B CAP"}},
               {{"PROD", "C SOCK"}}});
    open(file);
    window->show();
    // Qt hands out the focus just within an active window; without this wait focusWidget() could
    // be null and the checks would fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTabWidget *tabs = testsupport::namedChild<QTabWidget>(window, "POTABS");
    POMATRIXTAB *matrix = testsupport::onlyChild<POMATRIXTAB>(window);
    tabs->setCurrentIndex(2);
    auto *previous = matrix->findChild<QPushButton *>("UPBUTTON");
    auto *next = matrix->findChild<QPushButton *>("DOWNBUTTON");
    // To a line without variants, then to another: "<" has the focus after
    // each move.
    for (int step = 0; step < 2; ++step) {
        // The focus is put on the other button first, so that finding it on "<" afterwards is the
        // work of the move.
        next->setFocus();
        next->click();
        EXPECT_EQ(QApplication::focusWidget(), previous) << "move " << step + 1;
    }
    // Moved from the Browse page, the matrix page behind it takes no focus.
    tabs->setCurrentIndex(0);
    auto *grid = tabs->widget(0)->findChild<QTableView *>();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    // The order stands on its third line here, so this is a true move of the table, made while
    // another page shows.
    window->OPO()->GoTop();
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST_F(PurchaseOrderTest, OpenTakesAnotherOrderAndRefusesAnyOtherTable)
{
    const QString first = order({{{"PROD", "A"}}});
    const QString empty = order({}, "PO5001.POS");
    // Without its index file the order must still open, and the index has to be built again on the
    // way.
    QFile::remove(indexFileOf(empty));
    open(first);
    // The flagged view is set on the first order to show that its filter does not carry over to
    // the next one.
    window->POVIEWMARKED();
    ScriptedDialogs dialogs;
    dialogs.then(choosePath(empty));
    window->POOPEN();
    // The notice does not stop the opening: the number already is that of the empty order.
    EXPECT_EQ(messages.last().text, empty + " is empty.");
    EXPECT_EQ(window->CPONUMBER, "PO5001");
    EXPECT_TRUE(QFile::exists(indexFileOf(empty)));
    EXPECT_FALSE(window->OPO()->ISFILTERSET());

    const QString clients = station.program("CLIENTS.DBF");
    dialogs.then(choosePath(clients));
    window->POOPEN();
    EXPECT_EQ(messages.last().text, clients + " is not a valid purchase order.");
    // A refused table is still kept as Last File. The next start copes with that by beginning a
    // new numbered order, as the first test checks with this same file.
    EXPECT_EQ(station.settings().GETSTRING("PO", "Last File"), clients);
}

TEST_F(PurchaseOrderTest, DeleteOldOrdersRemovesOnlyAnotherOrderWithItsFiles)
{
    // Named with an underscore because open() is the function called two lines below.
    const QString open_ = order({{{"PROD", "A"}}});
    const QString old = order({{{"PROD", "B"}}}, "PO5001.POS");
    open(open_);
    ScriptedDialogs dialogs;
    dialogs.then(choosePath(open_));
    window->PODELETE();
    EXPECT_EQ(messages.last().text,
              "That purchase order is currently open. Please select another one to delete.");

    const QString clients = station.program("CLIENTS.DBF");
    // The client table exists and is not the open order, so the refusal here rests on its not
    // being an order.
    dialogs.then(choosePath(clients));
    window->PODELETE();
    EXPECT_TRUE(QFile::exists(clients));

    dialogs.then(choosePath(old));
    // A reply is queued for this choice alone; the two before it are turned away.
    messages.answer(MessageReply::Ok);
    window->PODELETE();
    EXPECT_EQ(messages.last().text, "Delete purchase order " + old + "?");
    // An order is three files, and all three must go: the table, its index, and the memo file
    // under the table's whole name plus ".FPT".
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_FALSE(QFile::exists(indexFileOf(old)));
    EXPECT_FALSE(QFile::exists(old + ".FPT"));
    EXPECT_TRUE(QFile::exists(open_));
}

TEST_F(PurchaseOrderTest, GetInfoCountsTheLinesOfTheView)
{
    open(order(
        {{{"PROD", "A"}, {"PRTFLAG", true}}, {{"PROD", "B"}}, {{"PROD", "C"}, {"PRTFLAG", true}}}));
    // Order 3 is the one reported as "Department". From the bottom of three lines the position
    // reads as item 3.
    window->OPO()->SetOrder(3);
    window->OPO()->GoBottom();
    window->VIEWGETINFO();
    const QString text = messages.last().text;
    EXPECT_EQ(messages.last().title, "SYSTEM STATUS");
    EXPECT_TRUE(text.contains("Total Items : 3\r\nTotal Flagged : 2\r\n"));
    EXPECT_TRUE(text.contains("Current Sort : Department\r\nCurrent Position : Item 3\r\n"));
    EXPECT_TRUE(text.contains("Shared Access : No\r\n"));
    // In the flagged view the total falls from 3 to 2, as the unflagged line B is no longer
    // counted.
    window->POVIEWMARKED();
    window->VIEWGETINFO();
    EXPECT_TRUE(messages.last().text.contains("Total Items : 2\r\nTotal Flagged : 2\r\n"));
}

TEST_F(PurchaseOrderTest, TheOrderRecordClassDescribesItsFieldsAndKeepsTheTablesWidths)
{
    // Both values are too big for the class's own description: the text has 15 characters against
    // a length of 13, and 1.125 has three decimals against two.
    const QString file = order({{{"DEPT", "FIFTEEN CHARSXY"}, {"LASTCOST", 1.125}}});
    POSERVER po(file);
    ASSERT_TRUE(po.Used());
    EXPECT_FALSE(po.Shared());
    EXPECT_EQ(po.OrderNumber(), 0); // record order until the opener chooses
    const QList<FIELDSPEC> specs = po.FIELDDESC();
    ASSERT_EQ(specs.size(), 28);
    EXPECT_EQ(specs.first().name, "ORDQTY");
    EXPECT_EQ(specs.first().caption, "Ordqty");
    EXPECT_EQ(POSERVER_DEPT().length, 13);
    EXPECT_EQ(POSERVER_LASTCOST().decimals, 2);
    // The values come back whole, since the table's own widths rule and not those of the field
    // descriptions checked above.
    EXPECT_EQ(po.DEPT(), "FIFTEEN CHARSXY");
    EXPECT_EQ(po.LASTCOST(), 1.125);
    EXPECT_EQ(po.HyperLabel().caption, "POServer");
}

TEST_F(PurchaseOrderTest, DetailAddPutsTheNewSupplierInCapitalsAtTheEnd)
{
    registerInventoryWindows(); // the supplier entry dialog
    const QString file = order({{{"PROD", "A"}, {"LASTCOST", 2.5}}});
    open(file);
    ScriptedDialogs dialogs;
    // The dialog is filled in by object name and its OK slot called by name, so the test needs no
    // knowledge of its class.
    dialogs.then([](QDialog *d) {
        d->findChild<QComboBox *>("CBSUPPLIERLIST")->setCurrentText("acme");
        d->findChild<QLineEdit *>("SLEREORDER")->setText("r1");
        QMetaObject::invokeMethod(d, "OKBUTTON");
        return d->result();
    });
    testsupport::onlyChild<POORDERTAB>(window)->ADDBUTTON();
    // Both texts typed in small letters are stored in capitals, and the cost is the line's 2.5
    // written with three decimals. As the list was empty, the new entry is also its first and so
    // becomes the line's supplier.
    EXPECT_EQ(line(file, 1, "SUPLIST").toString(), "|ACME,R1,2.500,1.00|");
    EXPECT_EQ(line(file, 1, "SUPPLIER").toString().trimmed(), "ACME");
    EXPECT_EQ(line(file, 1, "REORDERNO").toString().trimmed(), "R1");
    EXPECT_EQ(testsupport::onlyChild<POORDERTAB>(window)->rows().size(), 1);
}
