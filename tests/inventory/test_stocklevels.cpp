// The stock levels viewer over a received stock-levels file: how it opens
// the file handed over by the FTP window, its index and caption, the flag
// walks, its print commands, the column layout it keeps, and its sort and
// find dialogs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>

#include "common/clock.h"
#include "common/globals.h"
#include "controls/dbbrowser.h"
#include "controls/windowargs.h"
#include "inventory/inventorywindows.h"
#include "inventory/stocklevels.h"
#include "reports/rpreport.h"
#include "support/manual_clock.h"
#include "support/menu_entries.h"
#include "support/named_child.h"
#include "support/previewed_report.h"
#include "support/scoped_window.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"

namespace
{

// One row of the received file. makeLevels writes prod, plu, dept and flag to PROD, PLU, DEPT and
// PRTFLAG, row by row, so a row's place in Entries, counted from 1, is its record number. The
// tests lean on that: GoTo(3) is "Big widget" and GoTo(6) is "Cedar planter".
struct Level {
    const char *prod;
    const char *plu;
    const char *dept;
    bool flag;
};

// The entries of the received file, in record order.
const Level Entries[] = {
    {"Widget large", "W200", "Tools", false},    // 1
    {"apple crate", "a100", "Garden", true},     // 2
    {"Big widget", "B300", "Tools", false},      // 3
    {"widget, small", "W100", "Garden", false},  // 4
    {"", "Z900", "Garden", true},                // 5: no description
    {"Cedar planter", "C150", "Outdoor", false}, // 6
};

// Builds the table from the LEVELS structure, fills it and closes it again before a viewer or a
// second DBSERVER opens the file. It returns void because the ASSERT macros of gtest need that. A
// failing one leaves this helper only, and the calling test goes on. With withEntries false the
// file has its fields but no records.
void makeLevels(const QString &file, bool withEntries = true)
{
    MKDBF(QStringLiteral("LEVELS"), file);
    DBSERVER t(file, false);
    ASSERT_TRUE(t.Used()) << t.Status().toStdString();
    if (withEntries) {
        for (const Level &e : Entries) {
            ASSERT_TRUE(t.Append());
            t.FieldPut(QStringLiteral("PROD"), QString::fromLatin1(e.prod));
            t.FieldPut(QStringLiteral("PLU"), QString::fromLatin1(e.plu));
            t.FieldPut(QStringLiteral("DEPT"), QString::fromLatin1(e.dept));
            // Every entry has the same quantity, so the print test can count the printed entries
            // by counting "3.00" in the text: two flagged entries give 2, five described ones give
            // 5.
            t.FieldPut(QStringLiteral("ONHAND"), 3.0);
            t.FieldPut(QStringLiteral("PRTFLAG"), e.flag);
        }
    }
    t.Commit();
    t.Close();
}

// gtest makes a new fixture for each test, so the station, the settings folder and the scripted
// messages are never shared between tests. What is shared by the whole process is the current
// folder, saved in SetUp and put back in TearDown, and the global DialogText, which open() sets
// for each viewer.
class StockLevelsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // User-scope INI settings go to this test's own temporary folder. A layout saved there can
        // be read back later in the same test, but it does not reach the next test or the real
        // user's settings. The path has to be set before a viewer is made.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, registry.path());
        // The viewer opens its sort and find dialogs by their class names.
        registerInventoryWindows();
        received = station.root() + QStringLiteral("received/");
        QDir().mkpath(received);
        before = QDir::currentPath();
        // The FTP window leaves its local folder current.
        ASSERT_TRUE(QDir::setCurrent(received));
    }
    void TearDown() override
    {
        // The members are destroyed after TearDown returns, so the process has left the received
        // folder before the station that holds it goes.
        QDir::setCurrent(before);
        // The viewers are deleted here, while the station and the scripted messages still exist. A
        // viewer that is already gone has left a null QPointer, and deleting null does nothing.
        for (auto &w : windows)
            delete w.data();
    }

    // The constructor takes no file name: it finds the name in DialogText, which therefore has to
    // be set first. A viewer object comes back even when the file was refused or is missing, so
    // callers check opened() before they use the table. The fixture deletes the viewer in
    // TearDown.
    STOCKLEVELS *open(const QString &name)
    {
        DialogText = name;
        auto *viewer = new STOCKLEVELS(nullptr);
        windows.append(viewer);
        return viewer;
    }

    // The stock codes from the current record to the end, in the table's order.
    static QStringList codesFromTop(DBSERVER &t)
    {
        QStringList codes;
        // The walk covers the whole table in the order in force, wherever the table stood before,
        // and leaves it at the end of file. A test that checks the current record has to do so
        // before it calls this.
        t.GoTop();
        while (!t.EOF_()) {
            codes << t.FieldGet(QStringLiteral("PLU")).toString().trimmed();
            t.Skip(1);
        }
        return codes;
    }

    // Reads PRTFLAG through a DBSERVER of its own, so the viewer's current record does not move
    // and only what has reached the file is seen. No order is set, so position i of the list
    // belongs to row i of Entries.
    static QList<bool> flags(const QString &file)
    {
        DBSERVER t(file, true, true);
        QList<bool> out;
        for (t.GoTop(); !t.EOF_(); t.Skip(1))
            out << t.FieldGet(QStringLiteral("PRTFLAG")).toBool();
        return out;
    }

    TestStation station{"tolvane_stocklevels"};
    QTemporaryDir registry;
    ScriptedMessages messages;
    // Ends with a slash, so that a file name can be appended directly.
    QString received;
    QString before;
    // QPointer rather than a plain pointer, because a viewer may be deleted before TearDown, as
    // the test of LOGEXIT shows.
    QList<QPointer<STOCKLEVELS>> windows;
};

TEST_F(StockLevelsTest, OpensTheReceivedFileByItsBareNameWithAFreshIndex)
{
    makeLevels(received + QStringLiteral("LEVELS.ABC"));
    // A stale index beside the file is replaced, not trusted.
    QFile stale(received + QStringLiteral("LEVELSCDX.CDX"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("not an index");
    stale.close();

    STOCKLEVELS *viewer = open(QStringLiteral("LEVELS.ABC"));
    ASSERT_TRUE(viewer->opened());
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("STOCK LEVELS FOR LOCATION ABC"));
    EXPECT_EQ(viewer->SLOCATIONCODE, QStringLiteral("ABC"));
    DBSERVER &t = *viewer->OLEVELS();
    // The table is shared, which lets flags() and the record lock test open the same file a second
    // time beside the viewer.
    EXPECT_TRUE(t.Shared());
    // Both sides are made canonical, since the temporary folder may be reached through a symbolic
    // link and the two spellings would then differ.
    EXPECT_EQ(QDir(t.PATH()).canonicalPath(), QDir(received).canonicalPath());
    EXPECT_EQ(t.OrderNumber(), 1);
    EXPECT_EQ(t.OrderKey(2), QStringLiteral("UPPER(PLU)"));
    EXPECT_EQ(t.OrderKey(3), QStringLiteral("UPPER(DEPT)+UPPER(PLU)"));
    // Order 1 is the description order; the first entry is current.
    EXPECT_EQ(t.FieldGet(QStringLiteral("PLU")).toString().trimmed(), QStringLiteral("Z900"));
    // The empty description comes first. Letter case plays no part, so "apple crate" precedes "Big
    // widget". "Widget large" precedes "widget, small" because a space sorts below a comma.
    EXPECT_EQ(codesFromTop(t), (QStringList{"Z900", "a100", "B300", "C150", "W200", "W100"}));

    // The grid shows the eight columns in their order with their captions.
    QStringList captions;
    DBBROWSER *grid = testsupport::namedChild<DBBROWSER>(viewer, "DBBROWSER");
    // The captions are read from the model by logical column, so this checks the columns as they
    // are defined and not a layout the user has moved.
    for (int i = 0; i < grid->gridModel()->columnCount(); ++i)
        captions << grid->gridModel()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"X", "CODE", "DESCRIPTION", "SIZE", "IN STOCK", "PRICE",
                                     "DEPARTMENT", "BIN LOCATION"}));
}

// The code is the last three characters, not the whole extension: "levels.wxyz" gives "xyz". Its
// letters keep their case.
TEST_F(StockLevelsTest, TheLocationCodeIsTheEndOfTheFullPath)
{
    const struct {
        const char *file;
        const char *code;
    } cases[] = {{"LEVELS.ABC", "ABC"}, {"levels.wxyz", "xyz"}};
    for (const auto &c : cases) {
        makeLevels(received + QString::fromLatin1(c.file));
        STOCKLEVELS *viewer = open(QString::fromLatin1(c.file));
        ASSERT_TRUE(viewer->opened()) << c.file;
        EXPECT_EQ(viewer->SLOCATIONCODE, QString::fromLatin1(c.code)) << c.file;
        EXPECT_EQ(viewer->windowTitle(),
                  QStringLiteral("STOCK LEVELS FOR LOCATION ") + QString::fromLatin1(c.code));
    }
    // The index lies in the folder of the table, and its name does not carry the location code.
    EXPECT_EQ(levelsIndexFile(QStringLiteral("/x/y/LEVELS.ABC")),
              QStringLiteral("/x/y/LEVELSCDX.CDX"));
}

TEST_F(StockLevelsTest, ANameWithAFolderOrDriveIsRefusedAndNothingIsOpened)
{
    // A real stock-levels file elsewhere, which a name with a path could reach.
    makeLevels(DataFolder + QStringLiteral("LEVELS.POS"));
    // One name for each way of leaving the folder: a full path, a relative path with slashes, the
    // same with backslashes, and a drive letter without any slash. The relative ones start from
    // the received folder, which SetUp made current.
    const QString names[] = {
        DataFolder + QStringLiteral("LEVELS.POS"),
        QStringLiteral("../prog/POS/LEVELS.POS"),
        QStringLiteral("..\\prog\\POS\\LEVELS.POS"),
        QStringLiteral("C:LEVELS.POS"),
    };
    for (const QString &name : names) {
        // Cleared for each name, so that the count of one below belongs to this name alone.
        messages.clear();
        STOCKLEVELS *viewer = open(name);
        EXPECT_FALSE(viewer->opened()) << name.toStdString();
        ASSERT_EQ(messages.boxes().size(), 1u) << name.toStdString();
        EXPECT_EQ(messages.last().title, QStringLiteral("WRONG FILE"));
        EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
    }
    // Nothing was written beside the file the names pointed at.
    EXPECT_FALSE(QFile::exists(DataFolder + QStringLiteral("LEVELSCDX.CDX")));
    // The main window's hook gives no window for such a name.
    messages.clear();
    // Set by hand because openStockLevels makes the viewer itself, where open() would construct
    // one directly.
    DialogText = QStringLiteral("../prog/POS/LEVELS.POS");
    EXPECT_EQ(openStockLevels(nullptr), nullptr);
    EXPECT_EQ(messages.last().title, QStringLiteral("WRONG FILE"));
}

TEST_F(StockLevelsTest, AMissingFileIsReportedAndAnEmptyOneOpensAfterItsMessage)
{
    // A missing file still gives a viewer object; only opened() and the message tell that there is
    // no table behind it.
    STOCKLEVELS *missing = open(QStringLiteral("LEVELS.QQQ"));
    EXPECT_FALSE(missing->opened());
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR"));

    messages.clear();
    makeLevels(received + QStringLiteral("LEVELS.EMP"), false);
    STOCKLEVELS *empty = open(QStringLiteral("levels.emp")); // found whatever the case
    ASSERT_TRUE(empty->opened());
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE EMPTY"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Sorry - there's nothing in the stock levels file."));
    // The name was typed in small letters, yet the code is EMP: it comes from the name of the file
    // found on disk, which makeLevels wrote in capitals.
    EXPECT_EQ(empty->windowTitle(), QStringLiteral("STOCK LEVELS FOR LOCATION EMP"));
    EXPECT_EQ(testsupport::namedChild<DBBROWSER>(empty, "DBBROWSER")->gridModel()->rowCount(), 0);
}

TEST_F(StockLevelsTest, FlagWalksKeepTheCurrentRecord)
{
    const QString file = received + QStringLiteral("LEVELS.ABC");
    makeLevels(file);
    STOCKLEVELS *viewer = open(QStringLiteral("LEVELS.ABC"));
    ASSERT_TRUE(viewer->opened());
    DBSERVER &t = *viewer->OLEVELS();
    // Record 3 is neither the first nor the last in any of the orders, so a walk that forgot to
    // return to its starting record would be noticed.
    t.GoTo(3);

    viewer->UNMARKALL();
    EXPECT_EQ(t.RecNo(), 3u);
    // Entries 2 and 5 started flagged. The empty description of entry 5 does not keep UNMARKALL
    // from clearing it.
    EXPECT_EQ(flags(file), (QList<bool>{false, false, false, false, false, false}));

    // All Items flags every entry with a description, then prints: the
    // print form is not installed in this station, which the report writer
    // says.
    t.GoTo(4);
    viewer->LOGPRINTALL();
    EXPECT_EQ(t.RecNo(), 4u);
    // The one false is entry 5, which has no description. The flags are in the file although the
    // report then fails, so the flagging does not depend on the print succeeding.
    EXPECT_EQ(flags(file), (QList<bool>{true, true, true, true, false, true}));
    EXPECT_EQ(messages.last().title, QStringLiteral("REPORT ERROR"));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("SALESLOG.RPT")));
}

// The three print commands print the received entries through the sales
// log's form, which has bands for the stock-levels layout: "&Flagged Items"
// and the tool bar's Print the flagged entries, "&All Items" every entry with
// a description.
TEST_F(StockLevelsTest, ThePrintCommandsPrintTheEntriesThroughTheSalesLogsForm)
{
    makeLevels(received + QStringLiteral("LEVELS.ABC"));
    // The forms have to be in the program folder before a command runs; without them the commands
    // end in REPORT ERROR, as in the test before.
    ASSERT_TRUE(installReportForms(ProgramFolder));
    STOCKLEVELS *viewer = open(QStringLiteral("LEVELS.ABC"));
    ASSERT_TRUE(viewer->opened());
    auto *bar = viewer->findChild<QToolBar *>(QStringLiteral("Toolbar"));
    ASSERT_NE(bar, nullptr);
    // "printed" holds texts that must appear in the preview, "left" those that must not, and
    // "entries" how often the quantity 3.00 must occur, which catches an entry printed twice.
    const struct {
        QAction *command;
        QStringList printed, left;
        qsizetype entries;
    } cases[] = {
        {viewer->findChild<QAction *>(QStringLiteral("LOGPRINTMARKED")),
         {"a100", "apple crate", "Z900"},
         {"W200", "B300", "W100", "C150"},
         2},
        {viewer->findChild<QAction *>(QStringLiteral("LOGPRINTALL")),
         {"W200", "Widget large", "a100", "B300", "W100", "C150", "Cedar planter"},
         {"Z900"},
         5},
        {bar->findChild<QAction *>(QStringLiteral("Print")),
         {"W200", "a100", "B300", "W100", "C150"},
         {"Z900"},
         5},
    };
    // The cases share one table and must run in this order. Flagged Items prints entries 2 and 5
    // as makeLevels flagged them. All Items then flags the five described entries and takes the
    // flag off entry 5, so the tool bar's Print, which follows the flags, finds those five and no
    // longer Z900.
    for (const auto &c : cases) {
        ASSERT_NE(c.command, nullptr);
        ScriptedDialogs dialogs;
        PreviewedReport preview;
        // The preview has to be expected before the command is triggered, because it opens and
        // closes inside trigger().
        preview.expect(dialogs);
        c.command->trigger();
        const QString &text = preview.text;
        EXPECT_TRUE(messages.boxes().empty())
            << messages.last().title.toStdString() << ": " << messages.last().text.toStdString();
        EXPECT_EQ(preview.caption, QStringLiteral("Itemized Log"));
        EXPECT_TRUE(text.contains("ITEMIZED SALES LOG FOR LOCATION ABC STATION"));
        for (const char *heading : {"Code", "Description", "In Stock", "Price", "Bin Location"})
            EXPECT_TRUE(text.contains(QLatin1String(heading))) << heading;
        for (const QString &entry : c.printed)
            EXPECT_TRUE(text.contains(entry)) << entry.toStdString() << "\n" << text.toStdString();
        for (const QString &entry : c.left)
            EXPECT_FALSE(text.contains(entry)) << entry.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("3.00")), c.entries)
            << "the quantity in stock of each entry printed";
    }
}

TEST_F(StockLevelsTest, ARecordLockedElsewhereKeepsItsFlag)
{
    const QString file = received + QStringLiteral("LEVELS.ABC");
    makeLevels(file);
    STOCKLEVELS *viewer = open(QStringLiteral("LEVELS.ABC"));
    ASSERT_TRUE(viewer->opened());
    // The waiting for the lock runs on this clock, so the test can measure the seconds without
    // spending them.
    ManualClock clock;
    installService<Clock>(&clock);
    DBSERVER other(file, true);
    other.GoTo(2);
    // The lock is on record 2, where this second DBSERVER stands, and it is held until the test
    // ends.
    ASSERT_TRUE(other.RLock());
    // Queued before the walk, since the message box comes up inside UNMARKALL.
    messages.answer(MessageReply::Cancel); // RECORD BUSY: give up on that record
    viewer->UNMARKALL();
    // The clock is a local object, so it is taken out of service before it is destroyed.
    installService<Clock>(nullptr);
    // Entry 2 keeps its flag while entry 5 loses it: giving up on one record does not stop the
    // walk over the later ones.
    EXPECT_EQ(flags(file), (QList<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(messages.last().title, QStringLiteral("RECORD BUSY"));
    // The lock was tried for 5 seconds, not the routine's default minute.
    EXPECT_GE(clock.waited(), 4.0);
    EXPECT_LE(clock.waited(), 6.0);
}

TEST_F(StockLevelsTest, ClosingSavesTheColumnLayoutAndTheNextOpeningRestoresIt)
{
    makeLevels(received + QStringLiteral("LEVELS.ABC"));
    STOCKLEVELS *first = open(QStringLiteral("LEVELS.ABC"));
    DBBROWSER *grid = testsupport::namedChild<DBBROWSER>(first, "DBBROWSER");
    QHeaderView *header = grid->horizontalHeader();
    // The user moves DEPARTMENT (logical 6) in front of CODE; the flag
    // column cannot be moved, nor resized, nor pushed aside by a column
    // dropped in its place.
    header->moveSection(header->visualIndex(6), 1);
    // Logical column 0 is the flag column. The move is tried and must have no effect, so the
    // column is still at visual place 0 afterwards.
    header->moveSection(header->visualIndex(0), 3);
    EXPECT_EQ(header->visualIndex(0), 0);
    header->moveSection(header->visualIndex(7), 0);
    EXPECT_EQ(header->visualIndex(0), 0);
    // BIN LOCATION goes back to the last place, so the layout that is saved differs from the
    // default only by the move of DEPARTMENT.
    header->moveSection(header->visualIndex(7), 7);
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(header->sectionResizeMode(1), QHeaderView::Interactive);
    QPointer<STOCKLEVELS> gone = first;
    first->LOGEXIT();
    // LOGEXIT leaves the deletion to a deferred delete event. No event loop runs in the test, so
    // the event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());

    STOCKLEVELS *second = open(QStringLiteral("LEVELS.ABC"));
    DBBROWSER *again = testsupport::namedChild<DBBROWSER>(second, "DBBROWSER");
    QStringList seen;
    // Walks the visual places from left to right and asks the header which logical column stands
    // in each, because the model's own column order does not change when the user moves a column.
    for (int v = 0; v < again->horizontalHeader()->count(); ++v)
        seen << again->gridModel()
                    ->headerData(again->horizontalHeader()->logicalIndex(v), Qt::Horizontal)
                    .toString();
    EXPECT_EQ(seen, (QStringList{"X", "DEPARTMENT", "CODE", "DESCRIPTION", "SIZE", "IN STOCK",
                                 "PRICE", "BIN LOCATION"}));
}

// The File menu and its submenus in their order, with their separators;
// the Window menu lists the main window's open windows, the viewer's own
// checked.
TEST_F(StockLevelsTest, TheMenusHoldTheirCommandsAndTheWindowMenuListsTheOpenWindows)
{
    makeLevels(received + QStringLiteral("LEVELS.ABC"));
    // The viewer needs a main window here, since its Window menu lists the windows of that main
    // window. This is why the viewer is made directly and not by open(), which passes no owner.
    QMainWindow shell;
    auto *area = new QMdiArea(&shell);
    shell.setCentralWidget(area);
    auto *inventory = new QWidget;
    inventory->setWindowTitle(QStringLiteral("INVENTORY"));
    area->addSubWindow(inventory);
    shell.show();
    DialogText = QStringLiteral("LEVELS.ABC");
    auto *viewer = new STOCKLEVELS(&shell);
    // The shell is destroyed at the end of the test body, before TearDown. Should it take the
    // viewer with it, the QPointer is null by then.
    windows.append(viewer);
    ASSERT_TRUE(viewer->opened());
    viewer->show();

    QStringList bar;
    for (const QAction *a : viewer->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&File", "&Window", "&Help"}));
    QMenu *file = barMenu(*viewer, QStringLiteral("&File"));
    ASSERT_NE(file, nullptr);
    // In these lists "-" is a separator, a trailing ">" marks a submenu and a trailing "*" a
    // checked entry.
    EXPECT_EQ(menuEntries(file), (QStringList{"&Sort", "&Find", "-", "&Print>", "Printer &Setup",
                                              "-", "&Clear Flags", "&Go To>", "&Exit"}));
    // The indexes count separators too: Sort 0, Find 1, separator 2, Print 3, and so on to Go To
    // at 7. A new entry above them shifts both.
    EXPECT_EQ(menuEntries(file->actions().at(3)->menu()),
              (QStringList{"&Flagged Items", "&All Items"}));
    EXPECT_EQ(menuEntries(file->actions().at(7)->menu()), (QStringList{"&Top", "&Bottom", "-"}));

    QMenu *list = barMenu(*viewer, QStringLiteral("&Window"));
    ASSERT_NE(list, nullptr);
    // The window list is read after this signal, which is sent by hand so that no menu has to be
    // popped up.
    emit list->aboutToShow();
    EXPECT_EQ(menuEntries(list),
              (QStringList{"INVENTORY", QStringLiteral("STOCK LEVELS FOR LOCATION ABC*")}));
}

// Sort and Find open their dialogs by class name over the viewer; the sort
// dialog is handed the viewer's table too.
TEST_F(StockLevelsTest, SortAndFindOpenTheirDialogsByClassName)
{
    makeLevels(received + QStringLiteral("LEVELS.ABC"));
    STOCKLEVELS *viewer = open(QStringLiteral("LEVELS.ABC"));
    ASSERT_TRUE(viewer->opened());
    QStringList made;
    // While this object lives, the class name leads to the lambda. It records the call and returns
    // no window, so no real dialog is run. The sort dialog needs the variant with TableWindowArgs
    // because it is handed the table as well as the owner.
    auto sort = testsupport::ScopedWindow::with<TableWindowArgs>(
        "LEVELSSORTDIALOG", [&](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            EXPECT_EQ(owner, viewer);
            EXPECT_EQ(args.table, viewer->OLEVELS());
            made << QStringLiteral("sort");
            return nullptr;
        });
    testsupport::ScopedWindow find("LEVELSFINDDIALOG", [&](QWidget *owner) -> QWidget * {
        EXPECT_EQ(owner, viewer);
        made << QStringLiteral("find");
        return nullptr;
    });
    viewer->command(18384)->trigger();
    viewer->command(18385)->trigger();
    EXPECT_EQ(made, (QStringList{"sort", "find"}));
}

TEST_F(StockLevelsTest, SortOrdersTheEntriesByTheChosenField)
{
    makeLevels(received + QStringLiteral("LEVELS.ABC"));
    STOCKLEVELS *viewer = open(QStringLiteral("LEVELS.ABC"));
    ASSERT_TRUE(viewer->opened());
    DBSERVER &t = *viewer->OLEVELS();
    // The order of the cases matters for the last one: "Colour" must leave the description order
    // that the case before it chose. In the department order Garden comes first with a100, W100
    // and Z900, then Outdoor with C150, then Tools with B300 and W200.
    const struct {
        const char *choice;
        QStringList order;
    } cases[] = {
        {"Stock Code", {"a100", "B300", "C150", "W100", "W200", "Z900"}},
        {"Department", {"a100", "W100", "Z900", "C150", "B300", "W200"}},
        {"Description", {"Z900", "a100", "B300", "C150", "W200", "W100"}},
        // A typed text that is no choice leaves the order as it was.
        {"Colour", {"Z900", "a100", "B300", "C150", "W200", "W100"}},
    };
    for (const auto &c : cases) {
        // Starting at the last record proves that the sort moves to the first one. This holds for
        // the unknown choice too, which keeps the order but still ends at the top.
        t.GoBottom();
        ScriptedDialogs dialogs;
        // The script is queued before LEVELSSORT, which runs the dialog and returns only when it
        // is closed. The list offers "Description" at each opening, whatever the previous case had
        // chosen.
        dialogs.then([&](QDialog *d) {
            auto *sort = qobject_cast<LEVELSSORTDIALOG *>(d);
            EXPECT_EQ(testsupport::namedChild<QComboBox>(sort, "SEARCHLISTBOX")->currentText(),
                      QStringLiteral("Description"));
            testsupport::namedChild<QComboBox>(sort, "SEARCHLISTBOX")
                ->setEditText(QString::fromLatin1(c.choice));
            sort->SORTBUTTON();
            return d->result();
        });
        viewer->LEVELSSORT();
        // The first entry of the new order is current.
        EXPECT_EQ(t.FieldGet(QStringLiteral("PLU")).toString().trimmed(), c.order.first())
            << c.choice;
        EXPECT_EQ(codesFromTop(t), c.order) << c.choice;
    }
}

TEST_F(StockLevelsTest, FindNextAndPrevFollowTheSearchRules)
{
    makeLevels(received + QStringLiteral("LEVELS.ABC"));
    STOCKLEVELS *viewer = open(QStringLiteral("LEVELS.ABC"));
    ASSERT_TRUE(viewer->opened());
    DBSERVER &t = *viewer->OLEVELS();
    t.SetOrder(3); // department, then code
    t.GoTop();
    LEVELSFINDDIALOG find(viewer);
    auto code = [&] { return t.FieldGet(QStringLiteral("PLU")).toString().trimmed(); };
    // Sets the text and then calls the handler itself, because setText does not send the signal Qt
    // keeps for text edited by the user.
    auto type = [&](const QString &text) {
        testsupport::namedChild<QLineEdit>(&find, "SEARCHSLE")->setText(text);
        find.EDITCHANGE();
    };

    EXPECT_FALSE(testsupport::namedChild<QPushButton>(&find, "FINDNEXTBUTTON")->isEnabled());
    EXPECT_FALSE(testsupport::namedChild<QPushButton>(&find, "FINDPREVBUTTON")->isEnabled());
    type(QStringLiteral("   "));
    EXPECT_FALSE(testsupport::namedChild<QPushButton>(&find, "FINDNEXTBUTTON")->isEnabled());

    // "wid" matches descriptions that begin with it, in the current
    // (department) order: W100 (Garden), then W200 (Tools); "Big widget"
    // only contains it.
    type(QStringLiteral(" wid "));
    EXPECT_TRUE(testsupport::namedChild<QPushButton>(&find, "FINDNEXTBUTTON")->isEnabled());
    // The table stands on a100, record 2, the first in department order. The last check of this
    // test uses it to show that the searches did not begin on W200.
    const quint32 start = t.RecNo();
    find.FINDNEXTBUTTON();
    EXPECT_EQ(code(), QStringLiteral("W100"));
    // The search also leaves the key of the order in force in this global.
    EXPECT_EQ(LevelsCurrentOrderKey, QStringLiteral("UPPER(DEPT)+UPPER(PLU)"));
    EXPECT_TRUE(testsupport::namedChild<QPushButton>(&find, "FINDPREVBUTTON")->isEnabled());
    // The search goes on after W100 and passes Z900, C150 and "Big widget" before it reaches W200.
    find.FINDNEXTBUTTON();
    EXPECT_EQ(code(), QStringLiteral("W200"));
    const quint32 w200 = t.RecNo();

    // Prev goes one step back, to where the last search started.
    find.FINDPREVBUTTON();
    EXPECT_EQ(code(), QStringLiteral("W100"));
    // Only one step is remembered, so Prev is disabled as soon as it has been used.
    EXPECT_FALSE(testsupport::namedChild<QPushButton>(&find, "FINDPREVBUTTON")->isEnabled());

    // Changing the choice starts at the top again.
    testsupport::namedChild<QComboBox>(&find, "SEARCHLISTBOX")
        ->setCurrentText(QStringLiteral("Stock Code"));
    type(QStringLiteral("w2"));
    find.FINDNEXTBUTTON();
    EXPECT_EQ(t.RecNo(), w200);

    // Continuing past the last match: the end-of-search message, the table
    // back where it stood, the dialog closed.
    EXPECT_TRUE(messages.boxes().empty());
    // W200 is the last record in department order, so nothing is left to search after it.
    find.FINDNEXTBUTTON();
    EXPECT_EQ(t.RecNo(), w200);
    EXPECT_EQ(messages.last().title, QStringLiteral("END OF SEARCH"));
    EXPECT_EQ(messages.last().text, QStringLiteral("No more matching items found."));
    // Running out after an earlier match accepts the dialog, whereas a search that finds nothing
    // from the top leaves it open, as the next test shows.
    EXPECT_EQ(find.result(), QDialog::Accepted);
    EXPECT_NE(start, w200);
}

TEST_F(StockLevelsTest, NothingFoundFromTheTopWarnsAndStaysOpen)
{
    makeLevels(received + QStringLiteral("LEVELS.ABC"));
    STOCKLEVELS *viewer = open(QStringLiteral("LEVELS.ABC"));
    ASSERT_TRUE(viewer->opened());
    DBSERVER &t = *viewer->OLEVELS();
    // Away from the top, so that the check below shows the failed search returning to this record.
    t.GoTo(6);
    LEVELSFINDDIALOG find(viewer);
    testsupport::namedChild<QComboBox>(&find, "SEARCHLISTBOX")
        ->setCurrentText(QStringLiteral("Stock Code"));
    // No stock code begins with it.
    testsupport::namedChild<QLineEdit>(&find, "SEARCHSLE")->setText(QStringLiteral("abc"));
    find.EDITCHANGE();
    find.FINDNEXTBUTTON();
    EXPECT_EQ(t.RecNo(), 6u);
    EXPECT_EQ(messages.last().title, QStringLiteral("FIND"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Warning);
    // The message names the chosen field and gives the text in capitals, the form in which it is
    // compared.
    EXPECT_EQ(messages.last().text, QStringLiteral("No items found with Stock Code of ABC"));
    EXPECT_FALSE(testsupport::namedChild<QPushButton>(&find, "FINDPREVBUTTON")->isEnabled());
    EXPECT_NE(find.result(), QDialog::Accepted);
}

TEST_F(StockLevelsTest, LocateComparesTheFieldsBeginningWithoutRegardToCase)
{
    makeLevels(received + QStringLiteral("LEVELS.ABC"));
    // Opened without a viewer and without setting an order, so the search runs in record order.
    DBSERVER t(received + QStringLiteral("LEVELS.ABC"), true);
    // "WIDGET" stops at record 1 although record 4 begins with it too. "W1" passes over W200 and
    // finds record 4. "TOOLSX" is longer than the department it resembles, "IDGET" stands only
    // inside a description, and "Colour" names no field, so these three find nothing.
    const struct {
        const char *choice;
        const char *target;
        quint32 found; // 0: none
    } cases[] = {
        {"Item Name", "WIDGET", 1}, {"Item Name", "APPLE", 2},   {"Stock Code", "W1", 4},
        {"Department", "OUT", 6},   {"Department", "TOOLSX", 0}, {"Colour", "W", 0},
        {"Item Name", "IDGET", 0},
    };
    for (const auto &c : cases) {
        // Each case starts from the top, because the one before has left the table on its match or
        // at the end of file.
        t.GoTop();
        const bool found =
            MYLEVELSLOCATE(QString::fromLatin1(c.choice), QString::fromLatin1(c.target), t);
        EXPECT_EQ(found, c.found != 0) << c.choice << " " << c.target;
        // A failed search leaves the table at the end of file. Returning to the earlier record is
        // up to the caller, as the find dialog does.
        if (c.found)
            EXPECT_EQ(t.RecNo(), c.found) << c.choice << " " << c.target;
        else
            EXPECT_TRUE(t.EOF_());
    }
}

} // namespace
