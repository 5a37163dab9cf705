// The supplier window over a real supplier table: opened by the main
// window's Suppliers command in the kept order, the check of its table, the
// Detail page (moves, capitals, writes under the record lock, web and mail),
// the Browse page's columns, the close, Get Info and the menu's keys.
#include "supplier_fixture.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include "common/clock.h"
#include "common/inifile.h"
#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "controls/helpviewer.h"
#include "shell/shellwindow.h"
#include "support/grid_columns.h"
#include "support/manual_clock.h"
#include "support/named_child.h"
#include "support/recorded_addresses.h"
#include "support/retry_when_busy.h"
#include "support/scripted_dialogs.h"
#include "support/window_commands.h"
#include "tables/documents.h"
#include "tables/mkdbf.h"

namespace
{

// In record order; by last name: Abbot, Baker, Cole, Zeller.
const std::initializer_list<SupplierRow> Suppliers = {
    {"Zed", "Zeller", "Zinc Ltd", "Z1", "TX", QDate(2025, 3, 1), true},
    {"Ann", "Abbot", "", "A1", "OH", QDate(2026, 5, 1), false},
    {"Carl", "Cole", "Acme", "C1", "AK", QDate(2024, 1, 1), true},
    {"Bea", "Baker", "Bakery", "B1", "NY", QDate(2026, 9, 1), false},
};

// Returns what follows `label` on the first line starting with it: "Total Suppliers : 2" with the
// label "Total Suppliers : " gives "2". The match is exact, so the blanks around the colon belong
// in the label.
QString infoLine(const QString &text, const QString &label)
{
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(label))
            return line.mid(label.size());
    // A marker rather than an empty string, so that a missing line can be told from a line with no
    // value after its label.
    return QStringLiteral("<none>");
}

// Each case keeps one value, opens the window from a new main window, and checks that the table,
// the window's own order number and the first supplier agree.
TEST_F(SuppliersTest, TheSuppliersCommandOpensTheWindowInTheKeptOrder)
{
    fill(Suppliers);
    struct Case {
        const char *kept; // nullptr: no key
        int order;
        const char *first;
    };
    // "0", "7" and text that is no number fall back to order 1, as a missing key does, while
    // blanks around a number are accepted. Order 2 starts at Abbot because her empty company sorts
    // before the others; order 6 starts at Baker, who has the newest date.
    const Case cases[] = {
        {nullptr, 1, "Abbot"}, {"0", 1, "Abbot"}, {"7", 1, "Abbot"},   {"abc", 1, "Abbot"},
        {"5", 5, "Cole"},      {"6", 6, "Baker"}, {" 2 ", 2, "Abbot"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kept ? c.kept : "none");
        // Drops what the previous case kept, so that each case rests only on the value it writes
        // itself.
        station.settings().DELETESECTION(QStringLiteral("SUPPLIERS"));
        if (c.kept)
            station.settings().WRITESTRING(QStringLiteral("SUPPLIERS"),
                                           QStringLiteral("Sort Order"),
                                           QString::fromLatin1(c.kept));
        // Lives for one turn of the loop, so `findChild` below can only meet the supplier window
        // of this case.
        STANDARDSHELLWINDOW shell;
        shell.OPENSUPPLIERS();
        auto *w = shell.findChild<SUPPLIERWIN *>();
        ASSERT_NE(w, nullptr) << boxTexts(messages);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("SUPPLIERS"));
        // The table has to be open for sharing, since other stations work on the same suppliers
        // while this window is up.
        EXPECT_TRUE(w->OSUPPLIER()->Shared());
        EXPECT_EQ(w->OSUPPLIER()->OrderNumber(), c.order);
        EXPECT_EQ(w->NSUPPLIERORDER, c.order);
        // A character field comes back padded to its width, so it is trimmed before comparing.
        EXPECT_EQ(w->OSUPPLIER()->FieldGet("LNAME").toString().trimmed(),
                  QString::fromLatin1(c.first));
        EXPECT_EQ(testsupport::namedChild<QTabWidget>(w, "SUPPLIERTABS")->tabText(0),
                  QStringLiteral("Browse"));
        EXPECT_EQ(testsupport::namedChild<QTabWidget>(w, "SUPPLIERTABS")->tabText(1),
                  QStringLiteral("Detail"));
        EXPECT_EQ(testsupport::namedChild<QTabWidget>(w, "SUPPLIERTABS")->currentIndex(), 0);
        EXPECT_TRUE(w->LCOLUMNSAVE);
        EXPECT_FALSE(w->LSPLITSCREEN);
        EXPECT_TRUE(testsupport::namedChild<QToolBar>(&shell, "Toolbar")->isHidden());
        EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
    }
}

TEST_F(SuppliersTest, TheManualIsTheMainWindowsAndTheShortFormImportIsOff)
{
    fill(Suppliers);
    STANDARDSHELLWINDOW shell;
    shell.OPENSUPPLIERS();
    auto *w = shell.findChild<SUPPLIERWIN *>();
    ASSERT_NE(w, nullptr) << boxTexts(messages);
    // The call goes to the supplier window, but the answer is about the manual file by name; the
    // test passes only while no such file can be found, so the missing-file box stands for the
    // command having been carried out.
    w->ONLINEMANUAL();
    EXPECT_EQ(messages.last().text, QStringLiteral("File Tolvane40.pdf Not Found"));
    EXPECT_EQ(messages.last().title, QStringLiteral("File MISSING"));
    // Found by its caption among all the window's actions; the null check below keeps a changed
    // caption from turning into a crash.
    QAction *shortForm = nullptr;
    for (QAction *action : w->findChildren<QAction *>())
        if (action->text() == QLatin1String("Short Form CSV Info"))
            shortForm = action;
    ASSERT_NE(shortForm, nullptr);
    EXPECT_FALSE(shortForm->isEnabled());
}

// Two refusals with different boxes: a table of another kind, then a real supplier table whose
// index file is gone. In both the window object exists but `opened()` is false.
TEST_F(SuppliersTest, ATableThatIsNoSupplierTableOrHasNoIndexIsRefused)
{
    const QString other = ProgramFolder + QStringLiteral("OTHER.DBF");
    MKDBF(QStringLiteral("INV"), other);
    auto *wrong = new DBSERVER(other, true, false);
    ASSERT_TRUE(wrong->Used());
    // Taken before the table is handed over, because the refused window destroys it. From then on
    // `wrong` dangles, and only this pointer, which turns null by itself, may be looked at.
    QPointer<DBSERVER> watched(wrong);
    window = new SUPPLIERWIN(nullptr, QString(), wrong);
    EXPECT_FALSE(window->opened());
    EXPECT_TRUE(watched.isNull()) << "the window closes the table it was handed";
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("FILE ERROR"));
    EXPECT_TRUE(messages.boxes()[0].text.endsWith(QStringLiteral(" is not a valid supplier file.")))
        << messages.boxes()[0].text.toStdString();
    // A refused window is still an object, so it is deleted here before `open()` makes the next
    // one.
    delete window.data();

    fill(Suppliers);
    // `fill` has just made the index, and the assertion on the removal proves that there was one
    // to lose.
    ASSERT_TRUE(QFile::remove(tableIndexPath(StoreTable::Suppliers)));
    // Empties the record of boxes, so that the count of one below covers the second refusal alone.
    messages.clear();
    EXPECT_FALSE(open()->opened());
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("SYSTEMS ERROR"));
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("Unable to open the supplier window due to file or network error."));
}

// The move buttons do not look ahead: one goes dead only after a move has failed at that end, and
// a move the other way revives it.
TEST_F(SuppliersTest, DetailPageStepsAndStopsAtBothEnds)
{
    fill(Suppliers);
    open();
    SUPPLIERTAB *page = testsupport::onlyChild<SUPPLIERTAB>(window);
    auto *lname = page->findChild<QLineEdit *>("LNAME");
    ASSERT_NE(lname, nullptr);
    EXPECT_EQ(lname->text(), QStringLiteral("Abbot"));
    // Up is enabled although Abbot is the first supplier, since no move has failed yet.
    EXPECT_TRUE(page->OCCUPBUTTON()->isEnabled());
    EXPECT_TRUE(page->OCCDOWNBUTTON()->isEnabled());
    // Abbot to Baker to Cole to Zeller: three moves reach the last supplier, and the button stays
    // enabled there.
    for (int i = 0; i < 3; ++i)
        page->DOWNBUTTON();
    EXPECT_EQ(lname->text(), QStringLiteral("Zeller"));
    EXPECT_TRUE(page->OCCDOWNBUTTON()->isEnabled());
    // This fourth move finds no supplier. The table must come back from the end of file to Zeller,
    // or the page would stand on no record.
    page->DOWNBUTTON();
    EXPECT_EQ(last(), QStringLiteral("Zeller")) << "stays on the last supplier";
    EXPECT_FALSE(table().EOF_());
    EXPECT_FALSE(page->OCCDOWNBUTTON()->isEnabled());
    page->UPBUTTON();
    EXPECT_TRUE(page->OCCDOWNBUTTON()->isEnabled());
    EXPECT_EQ(last(), QStringLiteral("Cole"));
    // From Cole the first two moves reach Baker and Abbot; the third fails at the top and disables
    // the button.
    for (int i = 0; i < 3; ++i)
        page->UPBUTTON();
    EXPECT_EQ(last(), QStringLiteral("Abbot")) << "stays on the first supplier";
    EXPECT_FALSE(page->OCCUPBUTTON()->isEnabled());
    EXPECT_EQ(page->LNAME().toString().trimmed(), QStringLiteral("Abbot"));
}

// Follows typed text from the field's own corrections to the stored record, first with the record
// free and then with it locked elsewhere.
TEST_F(SuppliersTest, DetailPageCapitalsWidthsAndWritesUnderTheRecordLock)
{
    fill(Suppliers);
    open();
    SUPPLIERTAB *page = testsupport::onlyChild<SUPPLIERTAB>(window);
    // Abbot is record 2 and first by last name.
    typeInto(page->findChild<QWidget *>("STATE"), QStringLiteral("new york"));
    typeInto(page->findChild<QWidget *>("COMPANY"), QStringLiteral("abbot and sons"));
    typeInto(page->findChild<QWidget *>("CITY"),
             QStringLiteral("a city name longer than eighteen"));
    // STATE turns wholly into capitals, COMPANY gets only its first letter raised, and CITY is
    // also cut to 18 characters, which ends the text right after "longer".
    EXPECT_EQ(page->findChild<QLineEdit *>("STATE")->text(), "NEW YORK");
    EXPECT_EQ(page->findChild<QLineEdit *>("COMPANY")->text(), "Abbot and sons");
    EXPECT_EQ(page->findChild<QLineEdit *>("CITY")->text(), "A city name longer");
    // Nothing typed is written until the record is left: the move writes it.
    auto *notes = page->findChild<QPlainTextEdit *>("NOTES");
    ASSERT_NE(notes, nullptr);
    // The notes still have the focus when the move comes, so no change of field has had a chance
    // to store them; the move has to do it.
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("Ships on Fridays"));
    page->DOWNBUTTON();
    EXPECT_EQ(last(), QStringLiteral("Baker"));
    // Read by record number, because the window itself now stands on Baker, record 4.
    EXPECT_EQ(stored(2, "STATE").toString().trimmed(), QStringLiteral("NEW YORK"));
    EXPECT_EQ(stored(2, "COMPANY").toString().trimmed(), QStringLiteral("Abbot and sons"));
    EXPECT_EQ(stored(2, "CITY").toString().trimmed(), QStringLiteral("A city name longer"));
    EXPECT_EQ(stored(2, "NOTES").toString(), QStringLiteral("Ships on Fridays"));
    EXPECT_FALSE(table().RecordLocked(2)) << "each write releases its lock";

    // A supplier held at another station: RECORD BUSY, Cancel keeps its value.
    DBSERVER other(supplierFile(), true, false);
    // Record 4 is Baker, the supplier the page now shows. The lock belongs to a second opening of
    // the file, so the window meets it as it would another station's.
    ASSERT_TRUE(other.GoTo(4));
    ASSERT_TRUE(other.RLock());
    // Queued ahead of the move, because the box comes up and must be answered while `DOWNBUTTON`
    // is still running.
    messages.answer(MessageReply::Cancel);
    typeInto(page->findChild<QWidget *>("LNAME"), QStringLiteral("Bakers"));
    page->DOWNBUTTON();
    EXPECT_EQ(messages.last().title, QStringLiteral("RECORD BUSY"));
    EXPECT_EQ(stored(4, "LNAME").toString().trimmed(), QStringLiteral("Baker"));
    // Without this the date written further down would meet the same lock.
    other.Unlock();
    page->UPBUTTON();
    // The refused write did not stop the move: the page went on to Cole, and one step up brings
    // back Baker with the stored name, the typed "Bakers" being dropped.
    EXPECT_EQ(page->findChild<QLineEdit *>("LNAME")->text(), QStringLiteral("Baker"));

    // The date field and the accessors write through the same lock.
    page->LPURCHASE(QDate(2026, 12, 1));
    EXPECT_EQ(stored(4, "LPURCHASE").toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(page->LPURCHASE().toDate(), QDate(2026, 12, 1));
}

// Exactly one of `web` and `mail` is set in each case, and that decides which field is filled and
// which button pressed.
TEST_F(SuppliersTest, WebAndMailButtonsOpenOnlyWebAndMailAddresses)
{
    fill(Suppliers);
    open();
    SUPPLIERTAB *page = testsupport::onlyChild<SUPPLIERTAB>(window);
    RecordedAddresses addresses;
    struct Case {
        const char *web;
        const char *mail;
        const char *opened; // nullptr: nothing
    };
    const Case cases[] = {
        {"www.example.com", nullptr, "http://www.example.com"},
        {"https://shop.example/orders", nullptr, "https://shop.example/orders"},
        {"file:///etc/passwd", nullptr, nullptr},
        {"   ", nullptr, nullptr},
        {nullptr, " a@b.com ", "mailto:a@b.com"},
        {nullptr, "   ", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.web ? c.web : c.mail);
        addresses.clear();
        if (c.web) {
            page->WEBSITE(QString::fromLatin1(c.web));
            page->WEBBUTTON();
        } else {
            page->EMAIL(QString::fromLatin1(c.mail));
            page->MAILBUTTON();
        }
        // Must stop the test on a mismatch, since the first entry is read right after it.
        ASSERT_EQ(addresses.opened().size(), c.opened ? 1 : 0);
        if (c.opened) {
            EXPECT_EQ(addresses.opened()[0].toString(), QString::fromLatin1(c.opened));
        }
    }
    // Text after the address adds no header or attachment.
    addresses.clear();
    // In a mailto address a question mark starts the headers. Here it has to stay part of the
    // address, so the result has no query and the whole text is its path.
    page->EMAIL(QStringLiteral("a@b.com?attach=x"));
    page->MAILBUTTON();
    ASSERT_EQ(addresses.opened().size(), 1);
    EXPECT_FALSE(addresses.opened()[0].hasQuery());
    EXPECT_EQ(addresses.opened()[0].path(), QStringLiteral("a@b.com?attach=x"));
}

// A kept layout counts only when it has as many rows as the default columns; the test tries one
// row too few, then the full number.
TEST_F(SuppliersTest, BrowseColumnsFromTheKeptLayoutOrTheDefaults)
{
    fill(Suppliers);
    // A kept layout of 14 rows is passed over for the 15 default columns.
    QString text;
    // Each row is field, width and caption parted by commas and closed by a bar. Every row names
    // LNAME, so using this layout by mistake would show at once in the columns.
    for (int i = 0; i < 14; ++i)
        text += QStringLiteral("lname,70,NAME %1|").arg(i);
    writeGridLayout(QStringLiteral("TV30 DataColumn properties"), QStringLiteral("SUPPLIERWIN"),
                    text);
    open();
    SUPPLIERBROWSETAB *browse = testsupport::onlyChild<SUPPLIERBROWSETAB>(window);
    QTableView *grid = browse->BROWSER();
    ASSERT_EQ(testsupport::shownColumns(grid), testsupport::shownColumns(defaultSupplierColumns()));
    ASSERT_EQ(grid->model()->columnCount(), 15);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("FIRST NAME"));
    EXPECT_EQ(grid->columnWidth(0), 55) << "the flag column";
    EXPECT_EQ(grid->model()->rowCount(), 4);
    // The flag is a check box; a click flags the supplier under its lock.
    QAbstractItemModel *cells = grid->model();
    // Row 0 is the first supplier by last name, not the first record: Abbot is stored as record 2,
    // which is why the flag is checked there.
    const QModelIndex abbot = cells->index(0, 0);
    EXPECT_EQ(cells->data(abbot, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The cell gives no text, so nothing is drawn beside the check box.
    EXPECT_TRUE(cells->data(abbot, Qt::DisplayRole).toString().isEmpty());
    EXPECT_TRUE(cells->flags(abbot) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(cells->setData(abbot, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_TRUE(stored(2, "PR").toBool());
    EXPECT_FALSE(table().RecordLocked(2));
    EXPECT_EQ(cells->data(cells->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("Abbot"));
    // The close keeps the layout in use, flag column included.
    closeWindow();
    // Read after the close, which is what writes the layout: the 14 rows put there before have
    // been replaced by the 15 in use.
    const QList<QStringList> kept = MYGETCOLUMNS(QStringLiteral("SUPPLIERWIN"));
    ASSERT_EQ(kept.size(), 15);
    EXPECT_EQ(kept[0], QStringList({"PR", "55", "FLAG"}));

    // A kept layout of 15 rows is used as it stands, but for the flag width.
    QList<QStringList> rows = kept;
    // Two widths are changed to tell the rules apart: the flag column goes back to 55 whatever was
    // kept, while column 2 takes its 123.
    rows[0][1] = QStringLiteral("300");
    rows[2][1] = QStringLiteral("123");
    text.clear();
    for (const QStringList &row : rows)
        text += row.join(QLatin1Char(',')) + QLatin1Char('|');
    writeGridLayout(QStringLiteral("TV30 DataColumn properties"), QStringLiteral("SUPPLIERWIN"),
                    text);
    open();
    EXPECT_EQ(testsupport::onlyChild<SUPPLIERBROWSETAB>(window)->BROWSER()->columnWidth(0), 55);
    EXPECT_EQ(testsupport::onlyChild<SUPPLIERBROWSETAB>(window)->BROWSER()->columnWidth(2), 123);
}

// A kept layout naming a field the table lacks: every supplier is still
// shown over the fields the table has; the later columns keep the grid's
// own captions.
TEST_F(SuppliersTest, AKeptFieldTheTableLacksEndsTheColumnSetUp)
{
    fill(Suppliers);
    QString text;
    // Copies the default layout with a width of 70 throughout and swaps the zip field for a name
    // the table does not have.
    for (const SupplierColumn &c : defaultSupplierColumns())
        text += (c.field == QLatin1String("zip") ? QStringLiteral("gone") : c.field) +
                QStringLiteral(",70,") + c.caption + QLatin1Char('|');
    writeGridLayout(QStringLiteral("TV30 DataColumn properties"), QStringLiteral("SUPPLIERWIN"),
                    text);
    open();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("Failed to create data browser columns."));
    QTableView *grid = testsupport::onlyChild<SUPPLIERBROWSETAB>(window)->BROWSER();
    QAbstractItemModel *cells = grid->model();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 4);
    // The 15 listed columns less the one without a field.
    ASSERT_EQ(cells->columnCount(), 14);
    // Column 7 comes before the missing field and has its listed caption. The columns after it
    // move up one place and show plain field names, such as WORKPHONE.
    EXPECT_EQ(cells->headerData(7, Qt::Horizontal).toString(), QStringLiteral("STATE / PROV"));
    // A set-up that runs to its end gives this column 55; here the listed 70 is left.
    EXPECT_EQ(grid->columnWidth(0), 70) << "the flag column as listed";
    EXPECT_EQ(cells->headerData(8, Qt::Horizontal).toString(), QStringLiteral("COUNTRY"));
    EXPECT_EQ(cells->headerData(9, Qt::Horizontal).toString(), QStringLiteral("WORKPHONE"));
}

// Three closes on a blank first supplier: with another supplier present, alone in the table, and
// filled in elsewhere while the close waits.
TEST_F(SuppliersTest, CloseRemovesABlankFirstSupplierUnlessItIsTheOnlyOne)
{
    fill({{"", "", ""}, {"Ann", "Abbot", "Acme"}});
    open();
    // Empty names sort before "Abbot", so the blank record is the one the window opens on.
    EXPECT_EQ(table().RecNo(), 1u);
    closeWindow();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(liveRecords(), 1);
    EXPECT_FALSE(RebuildFlags[RebuildSuppliers]);

    fill({{"", "", ""}});
    open();
    closeWindow();
    EXPECT_EQ(liveRecords(), 1) << "the only record stays";

    // Named at another station while the close waits for its lock: kept.
    fill({{"", "", ""}, {"Ann", "Abbot", "Acme"}});
    open();
    // The manual clock replaces the real one before the close starts, so its waiting for the lock
    // takes no real time.
    ManualClock clock;
    ScopedService<Clock> useClock(clock);
    DBSERVER other(supplierFile(), true, false);
    ASSERT_TRUE(other.GoTo(1) && other.RLock());
    // Runs when the close finds the record locked. The name is committed before the lock is let
    // go, so the close already sees it once it gets the lock.
    RetryWhenBusy busy([&] {
        other.FieldPut(QStringLiteral("COMPANY"), QStringLiteral("Zenith"));
        other.Commit();
        other.Unlock();
    });
    closeWindow();
    // The blank check has to hold under the lock, not only before it: the record was blank when
    // the close began and has a company by the time it could be deleted.
    EXPECT_EQ(liveRecords(), 2);
}

TEST_F(SuppliersTest, GetInfoAndAddSupplier)
{
    fill(Suppliers);
    station.settings().WRITESTRING(QStringLiteral("SUPPLIERS"), QStringLiteral("Sort Order"),
                                   QStringLiteral("3"));
    open();
    // Limits the view to the flagged suppliers, Zeller and Cole, so the total below is 2 although
    // the table holds four.
    window->VIEWMARKED();
    window->VIEWGETINFO();
    const QString info = messages.last().text;
    EXPECT_EQ(messages.last().title, QStringLiteral("SYSTEM STATUS"));
    EXPECT_EQ(infoLine(info, "Current Sort : "), QStringLiteral("UPPER(CUSTNO)"));
    EXPECT_EQ(infoLine(info, "Total Suppliers : "), QStringLiteral("2"));
    EXPECT_EQ(infoLine(info, "Total Flagged : "), QStringLiteral("2"));
    EXPECT_EQ(infoLine(info, "Current Position : Supplier "), QStringLiteral("1"));
    EXPECT_EQ(infoLine(info, "Shared Access : "), QStringLiteral("Yes"));
    // The amount differs between machines, so only its unit is checked.
    EXPECT_TRUE(infoLine(info, "System Memory : ").endsWith(QStringLiteral(" MB")));
    // Lifts the limit again before the new supplier is added.
    window->VIEWALL();

    // A new supplier starts flagged on the Detail page; once it has a name
    // the item windows' supplier list offers it.
    window->SUPPLIERAPPEND();
    EXPECT_EQ(testsupport::namedChild<QTabWidget>(window, "SUPPLIERTABS")->currentWidget(),
              testsupport::onlyChild<SUPPLIERTAB>(window));
    const quint32 added = table().RecNo();
    // The four suppliers filled in are records 1 to 4, so the new one is 5.
    EXPECT_EQ(added, 5u);
    EXPECT_TRUE(table().FieldGet("PR").toBool());
    EXPECT_FALSE(table().RecordLocked(added));
    typeInto(testsupport::onlyChild<SUPPLIERTAB>(window)->findChild<QWidget *>("COMPANY"),
             QStringLiteral("new supply co"));
    // No move follows the typing, so the close itself has to store the company name.
    closeWindow();
    EXPECT_TRUE(stored(added, "PR").toBool());
    // The list gives names in capitals, whatever the case they were typed in.
    EXPECT_TRUE(GETSUPPLIERLIST().contains(QStringLiteral("NEW SUPPLY CO")));
}

// Checks the shortcuts as data first, then triggers the commands one after another on the same
// window, so each step starts from the table the previous one left.
TEST_F(SuppliersTest, MenuKeysAndToolbar)
{
    fill(Suppliers);
    open();
    struct Key {
        const char *operation;
        QKeySequence key;
    };
    const Key keys[] = {
        {"CLOSE", QKeySequence(Qt::Key_F12)},
        {"SUPPLIERAPPEND", QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {"EDITDELETE", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"SUPPLIERFIND", QKeySequence(Qt::Key_F3)},
        {"GOTOP", QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {"GOBOTTOM", QKeySequence(Qt::CTRL | Qt::Key_End)},
        {"HB_SUPPLIERS", QKeySequence(Qt::ALT | Qt::Key_F1)},
    };
    for (const Key &k : keys) {
        QAction *action = testsupport::menuCommand(window, QString::fromLatin1(k.operation));
        ASSERT_NE(action, nullptr) << k.operation;
        EXPECT_EQ(action->shortcut(), k.key) << k.operation;
    }
    // The blank at the end is part of the expected text.
    EXPECT_EQ(testsupport::menuCommand(window, "TOOLSDUPLICATE")->statusTip(),
              QStringLiteral("Check for duplicate names and customer numbers "));

    // F3: the find dialog over the window's table.
    ScriptedDialogs dialogs;
    // Set before the command is triggered, since the dialog is answered while the trigger is still
    // running.
    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    testsupport::menuCommand(window, "SUPPLIERFIND")->trigger();
    EXPECT_EQ(dialogs.shown(), QStringList({"SUPPLIERFINDDIALOG"}));
    // Ctrl+Delete asks first.
    messages.answer(MessageReply::Cancel);
    testsupport::menuCommand(window, "EDITDELETE")->trigger();
    EXPECT_EQ(messages.last().title, QStringLiteral("CONFIRM DELETION"));
    EXPECT_EQ(liveRecords(), 4);
    // Ctrl+Insert adds a supplier.
    testsupport::menuCommand(window, "SUPPLIERAPPEND")->trigger();
    // The cancelled deletion left four records, so the new one makes five.
    EXPECT_EQ(table().RecCount(), 5u);
    // Alt+F1 opens the window's help.
    testsupport::menuCommand(window, "HB_SUPPLIERS")->trigger();
    EXPECT_EQ(window->findChildren<controls::HelpViewer *>().size(), 1);
    // The toolbar's Print is the current-supplier print, not built yet.
    messages.clear();
    testsupport::toolButton(window, QStringLiteral("Print"))->trigger();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("NOT AVAILABLE"));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Current Supplier")));
    // The envelope checks the supplier first.
    testsupport::menuCommand(window, "GOTOP")->trigger();
    window->SUPENV();
    EXPECT_EQ(messages.last().title, QStringLiteral("OOPS")) << "the blank supplier just added";
    // Zeller, last by name, has enough filled in to pass the check, so the envelope command gets
    // as far as its own notice.
    testsupport::menuCommand(window, "GOBOTTOM")->trigger();
    EXPECT_EQ(last(), QStringLiteral("Zeller"));
    messages.clear();
    window->SUPENV();
    EXPECT_EQ(messages.last().title, QStringLiteral("NOT AVAILABLE"));
    // F12 closes the window.
    testsupport::menuCommand(window, "CLOSE")->trigger();
    // The closed window is only marked for deletion, and no event loop runs here to carry that
    // out; without this call the pointer would not be null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
