// The client window over a real clients table: opened by the main window's
// Clients command, the check of its table, the views, Go To, Get Info, Copy
// To Clipboard, Reindex, the close steps, and the Browse page's columns and
// caption sorts.
#include "clients_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include "clients/clientbrowse.h"
#include "common/inifile.h"
#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "shell/shellwindow.h"
#include "support/grid_columns.h"
#include "support/named_child.h"
#include "support/page_fit.h"
#include "support/window_commands.h"
#include "tables/mkdbf.h"

namespace
{

// In record order; by last name: Abbot, baker, (blank), Cole, Zeller.
const std::initializer_list<ClientRow> Clients = {
    {"Zed", "Zeller", "Zinc Ltd", "90210", true},
    {"Ann", "Abbot", "", "10001", false},
    {"Carl", "Cole", "Acme", "30303", true},
    {"Bea", "baker", "Bakery", "20202", false},
};

// Returns what follows the label on the first CRLF-separated line that starts with it: "Total
// Clients : 4" with the label "Total Clients : " gives "4". The label must carry its closing
// blank, or the blank lands in the result.
QString infoLine(const QString &text, const QString &label)
{
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(label))
            return line.mid(label.size());
    // A marker and not an empty string, so a label that is absent differs from one that stands
    // there with no value.
    return QStringLiteral("<none>");
}

TEST_F(ClientsTest, TheMainWindowsClientsCommandOpensTheWindow)
{
    fill(Clients);
    STANDARDSHELLWINDOW shell;
    shell.OPENCLIENTS();
    auto *w = shell.findChild<CLIENTWIN *>();
    // An ASSERT, since every later line goes through w; the boxes shown so far are printed to tell
    // why no window came up.
    ASSERT_NE(w, nullptr) << boxTexts(messages);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("CLIENTS"));
    EXPECT_NE(qobject_cast<CLIENTSERVER *>(w->OCLIENT()), nullptr);
    EXPECT_TRUE(w->OCLIENT()->Shared());
    EXPECT_EQ(w->OCLIENT()->OrderNumber(), 1);
    // Abbot is record 2 and Zeller record 1, so this holds only when the table stands at the top
    // of the last name order, not at the top of the file.
    EXPECT_EQ(w->OCLIENT()->FieldGet("LNAME").toString().trimmed(), QStringLiteral("Abbot"));
    EXPECT_EQ(testsupport::namedChild<QTabWidget>(w, "CUSTOMERTABS")->tabText(0),
              QStringLiteral("Browse"));
    // The F12 after the tab is part of the menu text, while the next check reads a real key
    // sequence from its command. The two are set apart from each other and can break separately.
    EXPECT_EQ(testsupport::menuCommand(w, "WINCLOSE")->text(), QStringLiteral("E&xit\tF12"));
    EXPECT_EQ(testsupport::menuCommand(w, "GETADDRESSTEXT")->shortcut(), QKeySequence(Qt::Key_F4));
    // The two blanks after "all" belong to the expected text.
    EXPECT_EQ(testsupport::menuCommand(w, "TOOLSDELETE")->statusTip(),
              QStringLiteral("Delete all  flagged clients"));
    // isVisible() would be false for any child of a shell that is not on screen; isHidden() asks
    // about the toolbar itself.
    EXPECT_TRUE(testsupport::namedChild<QToolBar>(&shell, "Toolbar")->isHidden());
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

// On a 1024 x 768 screen every page shows each of its controls whole.
TEST_F(ClientsTest, EveryPageFitsA1024By768Screen)
{
    fill(Clients);
    ASSERT_NE(open(), nullptr);
    // Joined into one string so that a failure prints the names of the cut controls.
    EXPECT_EQ(testsupport::cutControls(*window).join(", ").toStdString(), "");
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

// The grid's FLAG column is a column of check boxes, as in the other windows:
// no ".T." or ".F." text, and a click on a box writes the client's flag.
TEST_F(ClientsTest, TheFlagColumnShowsCheckBoxes)
{
    fill(Clients);
    ASSERT_NE(open(), nullptr);
    // The grid and its model belong to the window, so neither may be used once the window is
    // deleted further down.
    QTableView *grid = testsupport::onlyChild<CL_BROWSETAB>(window)->BROWSER();
    QAbstractItemModel *model = grid->model();
    ASSERT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("FLAG"));
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex flag = model->index(row, 0);
        EXPECT_TRUE(model->data(flag, Qt::DisplayRole).toString().isEmpty()) << row;
        EXPECT_TRUE(model->flags(flag) & Qt::ItemIsUserCheckable) << row;
    }
    // Sorted by last name: Abbot (not flagged) comes first.
    const QModelIndex abbot = model->index(0, 0);
    EXPECT_EQ(model->data(abbot, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Goes through the model as a click on the box does; the count at the end of the test proves
    // that the value reached the table.
    EXPECT_TRUE(model->setData(abbot, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model->data(abbot, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    delete window.data();
    // Opened only after the window is gone, so the flags are counted from the stored table and not
    // from what the grid shows.
    CLIENTSERVER t(tablePath(StoreTable::Clients), true, true);
    int flagged = 0;
    for (t.GoTop(); !t.EOF_(); t.Skip())
        flagged += t.FieldGet(QStringLiteral("PR")).toBool() ? 1 : 0;
    // Zeller and Cole are flagged by the fill and Abbot by the box: 2 + 1 = 3.
    EXPECT_EQ(flagged, 3);
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

// Without a kept layout each column is as wide as the default list says;
// only a caption this platform's font would cut widens its column, to the
// least width the header needs to show it whole.
TEST_F(ClientsTest, DefaultColumnsKeepTheirListedWidthsUnlessTheCaptionWouldBeCut)
{
    fill(Clients);
    ASSERT_NE(open(), nullptr);
    QTableView *grid = testsupport::onlyChild<CL_BROWSETAB>(window)->BROWSER();
    const QHeaderView *header = grid->horizontalHeader();
    const QList<ClientColumn> &columns = defaultClientColumns();
    // Must hold before the loop, which uses one index for both the grid's columns and the default
    // list.
    ASSERT_EQ(grid->model()->columnCount(), columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(columns[i].caption.toStdString());
        EXPECT_EQ(grid->model()->headerData(i, Qt::Horizontal).toString(), columns[i].caption);
        // Asked of the header itself, since the width a caption needs depends on the font and
        // style the test runs with.
        const int needed = header->sectionSizeHint(i);
        // The flag column is 55 whatever its caption needs. For the others the larger width wins:
        // listed 70 and needed 82 gives 82, listed 70 and needed 60 gives 70.
        EXPECT_EQ(grid->columnWidth(i), i == 0 ? 55 : std::max(columns[i].width, needed));
    }
}

TEST_F(ClientsTest, ATableThatIsNoClientTableIsRefused)
{
    // A sound table of another kind: it opens, so only its make-up can be the ground for the
    // refusal.
    const QString other = ProgramFolder + QStringLiteral("OTHER.DBF");
    MKDBF(QStringLiteral("INV"), other);
    auto *table = new CLIENTSERVER(other);
    ASSERT_TRUE(table->Used());
    // A QPointer turns null when its object is destroyed. The plain pointer must not be used after
    // the constructor has run, since a refused table is deleted there.
    QPointer<DBSERVER> watched(table);
    window = new CLIENTWIN(nullptr, table);
    EXPECT_FALSE(window->opened());
    EXPECT_TRUE(watched.isNull()) << "the window closes the table it was handed";
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("FILE ERROR"));
    // The text names CLIENT.DBF in the upper-cased program folder, although the table handed in
    // was OTHER.DBF.
    EXPECT_EQ(messages.boxes()[0].text,
              ProgramFolder.toUpper() + QStringLiteral("CLIENT.DBF is not a valid client file."));
}

// Opened without a table object, the window opens the clients of the
// current folder itself, in order 1.
TEST_F(ClientsTest, WithoutATableTheWindowOpensTheClientsOfTheCurrentFolder)
{
    fill(Clients);
    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process. It is put back right after the constructor
    // and before the first ASSERT, which could leave the test early and strand later tests in the
    // wrong folder.
    QDir::setCurrent(ProgramFolder);
    window = new CLIENTWIN(nullptr, nullptr);
    QDir::setCurrent(before);
    ASSERT_TRUE(window->opened()) << boxTexts(messages);
    EXPECT_NE(qobject_cast<CLIENTSERVER *>(window->OCLIENT()), nullptr);
    EXPECT_TRUE(window->OCLIENT()->Shared());
    EXPECT_EQ(window->OCLIENT()->OrderNumber(), 1);
    EXPECT_EQ(last(), QStringLiteral("Abbot"));
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

TEST_F(ClientsTest, ViewsGoToAndGetInfo)
{
    fill(Clients);
    open();
    ASSERT_TRUE(window->opened());
    DBSERVER &t = *window->OCLIENT();
    // Boxes pile up over the whole test, so each call checks that exactly one was added and reads
    // the newest.
    const auto info = [&] {
        const size_t before = messages.boxes().size();
        window->VIEWGETINFO();
        EXPECT_EQ(messages.boxes().size(), before + 1);
        EXPECT_EQ(messages.boxes().back().title, QStringLiteral("SYSTEM STATUS"));
        return messages.boxes().back().text;
    };

    window->CLIENTGOBOTTOM();
    EXPECT_EQ(last(), QStringLiteral("Zeller"));
    QString text = info();
    EXPECT_EQ(infoLine(text, "Total Clients : "), "4");
    EXPECT_EQ(infoLine(text, "Total Flagged : "), "2");
    EXPECT_EQ(infoLine(text, "Current Position : Client "), "4");
    EXPECT_EQ(infoLine(text, "Current Sort : "), "Last Name");
    EXPECT_EQ(infoLine(text, "Shared Access : "), "Yes");
    EXPECT_EQ(infoLine(text, "Current List : "), t.FileSpec());
    // Compared in capitals and only at the end, so neither the folder nor the case of the file
    // name matters.
    EXPECT_TRUE(infoLine(text, "Active Index File : ").toUpper().endsWith("CLIENTS.CDX"));
    EXPECT_EQ(last(), QStringLiteral("Zeller")) << "Get Info returns to its record";

    // The flagged view: every count is of the flagged clients.
    window->VIEWMARKED();
    // Changing the view also moves: from Zeller to Cole, the first flagged client by last name.
    EXPECT_EQ(last(), QStringLiteral("Cole"));
    QTableView *grid = testsupport::onlyChild<CL_BROWSETAB>(window)->BROWSER();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    text = info();
    EXPECT_EQ(infoLine(text, "Total Clients : "), "2");
    EXPECT_EQ(infoLine(text, "Total Flagged : "), "2");
    EXPECT_EQ(infoLine(text, "Current Position : Client "), "1");
    // At the end of the table the position is the count.
    t.GoBottom();
    // GoBottom stands on Zeller, the second flagged client, and the Skip passes the end. The
    // position is then 2, the count, and not 3.
    t.Skip(1);
    EXPECT_EQ(infoLine(info(), "Current Position : Client "), "2");
    window->VIEWALL();
    EXPECT_EQ(last(), QStringLiteral("Abbot"));
    EXPECT_EQ(grid->model()->rowCount(), 4);

    // An empty table counts nothing.
    delete window.data();
    fill({});
    open();
    // The references t and grid went with the first window. The lambda still works because it
    // reaches the table through window, which open() has set again.
    text = info();
    for (const char *label : {"Total Clients : ", "Total Flagged : ", "Current Position : Client "})
        EXPECT_EQ(infoLine(text, label), "0") << label;
}

TEST_F(ClientsTest, CopyToClipboardBuildsTheAddressText)
{
    // The cases fix the layout. Values are trimmed, and the blank between the names stays even
    // without a first name. Empty company, address, country, phone and e-mail lines drop out, but
    // the city line is always written. City and state each bring two blanks after them only when
    // filled, so a lone state gives "IL  ".
    struct Case {
        const char *name;
        QList<std::pair<const char *, const char *>> fields;
        const char *text;
    } cases[] = {
        {"full",
         {{"FNAME", " Ann "},
          {"LNAME", "Abbot"},
          {"COMPANY", "Acme"},
          {"ADDR1", "1 Main St"},
          {"ADDR2", "Unit 2"},
          {"CITY", "Springfield"},
          {"STATE", "IL"},
          {"ZIP", "62701"},
          {"COUNTRY", "USA"},
          {"WORKPHONE", "555-1234"},
          {"EMAIL", "ann@acme.example"}},
         "Ann Abbot\r\nAcme\r\n1 Main St\r\nUnit 2\r\nSpringfield  IL  62701\r\nUSA\r\n"
         "555-1234\r\nann@acme.example\r\n"},
        {"last name only", {{"LNAME", "Abbot"}}, " Abbot\r\n\r\n"},
        {"state only", {{"LNAME", "Abbot"}, {"STATE", "IL"}}, " Abbot\r\nIL  \r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        delete window.data();
        // One client with nothing in it, so that each case fills just the fields it lists.
        fill({{"", "", "", "", false}});
        {
            // The inner block closes this table before the window opens it.
            DBSERVER t(tablePath(StoreTable::Clients), false);
            t.GoTop();
            for (const auto &[name, value] : c.fields)
                t.FieldPut(QString::fromLatin1(name), QString::fromLatin1(value));
            t.Commit();
        }
        open();
        // Emptied first, so text left by the case before cannot pass for this one's.
        clipboard.text_.clear();
        EXPECT_EQ(window->GETADDRESSTEXT(), QString::fromLatin1(c.text));
        EXPECT_EQ(clipboard.text_, QString::fromLatin1(c.text));
    }
}

TEST_F(ClientsTest, ClosingRemovesABlankFirstClientAndKeepsTheSortOrder)
{
    // The order is the one in force at closing, and it decides which client is first. In order 1
    // the blank name sorts before Abbot and goes, leaving 1 of 2. In order 6 Ann comes first, so
    // the blank one stays. A blank client that is the only record stays too.
    struct Case {
        const char *name;
        std::initializer_list<ClientRow> rows;
        int order;
        quint32 left;
    } cases[] = {
        {"one blank record stays", {{"", "", "", "", false}}, 1, 1},
        {"blank first by name goes",
         {{"Ann", "Abbot", "", "", false}, {"", "", "", "", false}},
         1,
         1},
        {"blank not first stays", {{"Ann", "Abbot", "", "", false}, {"", "", "", "", false}}, 6, 2},
        {"a company is no blank",
         {{"Ann", "Abbot", "", "", false}, {"", "", "Acme", "", false}},
         1,
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.rows);
        open();
        ASSERT_TRUE(window->opened());
        window->OCLIENT()->SetOrder(c.order);
        // Differs from the table's own order in every case (1 or 6), so the "3" found in the
        // settings can only come from this field.
        window->NCLIENTORDER = 3;
        window->close();
        // Only lets go of the pointer; it deletes nothing.
        window.clear();
        DBSERVER t(tablePath(StoreTable::Clients), true, true);
        // Deleted records stay in the file until it is packed, so the walk has to skip them; a
        // record count could still include them.
        t.SetDeleted(true);
        quint32 live = 0;
        for (t.GoTop(); !t.EOF_(); t.Skip(1))
            ++live;
        EXPECT_EQ(live, c.left);
        // The whole section is compared, so closing may write nothing there but the sort order.
        EXPECT_EQ(station.settings().GETSECTION("CLIENTS"),
                  (IniPairs{{QStringLiteral("Sort Order"), QStringLiteral("3")}}));
    }
}

TEST_F(ClientsTest, OnlyExitKeepsTheColumnLayout)
{
    fill(Clients);
    open();
    QTableView *grid = testsupport::onlyChild<CL_BROWSETAB>(window)->BROWSER();
    grid->setColumnWidth(2, 222);
    window->close();
    window.clear();
    EXPECT_TRUE(MYGETCOLUMNS("CLIENTWIN").isEmpty()) << "the close box keeps nothing";

    open();
    grid = testsupport::onlyChild<CL_BROWSETAB>(window)->BROWSER();
    // moveSection goes by position on screen, setColumnWidth by the column's number in the model.
    // After the move, column 2 is still the last name.
    grid->horizontalHeader()->moveSection(2, 1); // last name before first name
    grid->setColumnWidth(2, 222);
    window->WINCLOSE();
    window.clear();
    const QList<QStringList> kept = MYGETCOLUMNS("CLIENTWIN");
    ASSERT_EQ(kept.size(), 21);
    // Kept rows follow the order on screen, each as field, width and caption; the last name is
    // therefore row 1.
    EXPECT_EQ(kept[1], (QStringList{"LNAME", "222", "LAST NAME"}));

    open();
    const QStringList shown =
        testsupport::shownColumns(testsupport::onlyChild<CL_BROWSETAB>(window)->BROWSER());
    EXPECT_EQ(shown.value(1), QStringLiteral("LNAME|LAST NAME"));
    // The new grid is built in the kept order, so the last name is now column 1 in the model as
    // well, and its width is read there.
    EXPECT_EQ(testsupport::onlyChild<CL_BROWSETAB>(window)->BROWSER()->columnWidth(1), 222);
    EXPECT_EQ(testsupport::onlyChild<CL_BROWSETAB>(window)->BROWSER()->columnWidth(0), 55);
}

// A kept layout naming a field the table lacks: the grid still shows every
// client over the fields it has; the columns after the unknown one keep the
// grid's own captions, and caption clicks stay off.
TEST_F(ClientsTest, AKeptFieldTheTableLacksEndsTheColumnSetUp)
{
    fill(Clients);
    QString text;
    // Each entry reads field, width, caption and ends with a bar. Only addr1, column 4 of the
    // defaults, is swapped for a field no client table has.
    for (const ClientColumn &c : defaultClientColumns())
        text += (c.field == QLatin1String("addr1") ? QStringLiteral("gone") : c.field) +
                QStringLiteral(",70,") + c.caption + QLatin1Char('|');
    // Must be stored before open(), since the window sets up its columns while opening.
    writeGridLayout(QStringLiteral("TV30 DataColumn properties"), QStringLiteral("CLIENTWIN"),
                    text);
    open();
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text, "Failed to create data browser columns.");
    EXPECT_EQ(messages.last().title, "PROCESS ERROR");
    QTableView *grid = testsupport::onlyChild<CL_BROWSETAB>(window)->BROWSER();
    QAbstractItemModel *cells = grid->model();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 4);
    // The unknown field gets no column, so 21 become 20 and ADDR2 moves from 5 to 4. Column 3
    // comes before it and keeps its kept width of 70.
    ASSERT_EQ(cells->columnCount(), 20);
    EXPECT_EQ(cells->headerData(3, Qt::Horizontal).toString(), "COMPANY");
    EXPECT_EQ(grid->columnWidth(3), 70);
    EXPECT_EQ(cells->headerData(4, Qt::Horizontal).toString(), "ADDR2") << "the grid's own";
    // Column 3 is the company, whose caption click would select order 2. The order staying 1, with
    // no further box, shows that the click reaches nothing.
    emit grid->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(window->OCLIENT()->OrderNumber(), 1) << "no caption click";
    EXPECT_EQ(messages.count(), 1u);
}

TEST(ClientColumns, AKeptLayoutIsUsedOnlyWithTwentyOneColumns)
{
    QList<QStringList> kept;
    // Prepending reverses the defaults, so a kept layout can be told from the default one by its
    // first column: clienttype against pr.
    for (const ClientColumn &c : defaultClientColumns())
        kept.prepend({c.field, QStringLiteral("70"), c.caption});
    for (int count : {20, 21, 22}) {
        // With 20 the last row is cut off, with 21 all are taken, and with 22 a notes row is
        // added. Both wrong counts must fall back to the full default list.
        QList<QStringList> rows = kept.mid(0, std::min<qsizetype>(count, 21));
        while (rows.size() < count)
            rows.append({QStringLiteral("notes"), QStringLiteral("70"), QStringLiteral("NOTES")});
        const QList<ClientColumn> columns = clientColumns(rows);
        ASSERT_EQ(columns.size(), 21) << count;
        EXPECT_EQ(columns[0].field,
                  count == 21 ? QStringLiteral("clienttype") : QStringLiteral("pr"))
            << count;
        EXPECT_EQ(columns[0].width, count == 21 ? 70 : 55) << count;
    }
    EXPECT_EQ(defaultClientColumns()[13].caption, QStringLiteral("MOBILE PHONE"));
}

TEST_F(ClientsTest, CaptionClicksSortByTheirColumn)
{
    fill(Clients);
    open();
    CL_BROWSETAB *page = testsupport::onlyChild<CL_BROWSETAB>(window);
    const std::pair<const char *, int> orders[] = {
        {"lname", 1},     {"company", 2}, {"custno", 3},    {"zip", 4},        {"state", 5},
        {"lpurchase", 6}, {"email", 7},   {"workphone", 8}, {"clienttype", 9}, {"acctno", 10}};
    for (const auto &[field, order] : orders) {
        page->CAPTIONCLICK(QString::fromLatin1(field));
        EXPECT_EQ(window->OCLIENT()->OrderNumber(), order) << field;
    }
    // This is the value written to the settings at closing, so a caption click does not change the
    // order kept for next time.
    EXPECT_EQ(window->NCLIENTORDER, 1) << "a caption click is no Sort";
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);

    // Postal code: the first client of that order is current.
    page->CAPTIONCLICK("zip");
    EXPECT_EQ(last(), QStringLiteral("Abbot"));
    // Moves off the first client, so that a refused click which went back to the top would show.
    // By postal code Zeller, 90210, is last.
    window->CLIENTGOBOTTOM();
    // The eleven fields without an order of their own, beside the ten sorted on above.
    for (const char *field : {"pr", "fname", "addr1", "addr2", "city", "country", "ext", "fax",
                              "homephone", "credit", "points"}) {
        SCOPED_TRACE(field);
        const size_t before = messages.boxes().size();
        page->CAPTIONCLICK(QString::fromLatin1(field));
        ASSERT_EQ(messages.boxes().size(), before + 1);
        EXPECT_EQ(messages.boxes().back().text,
                  QStringLiteral("That column is not available for sorting."));
        EXPECT_EQ(messages.boxes().back().title, QStringLiteral("SORRY..."));
        EXPECT_EQ(window->OCLIENT()->OrderNumber(), 4);
        EXPECT_EQ(last(), QStringLiteral("Zeller"));
    }
}

TEST_F(ClientsTest, ReindexPacksOnlyWhenNoOtherStationHasTheClientsOpen)
{
    fill(Clients);
    // Without its index the table opens with no orders at all, so the ten found later must come
    // from REINDEX.
    QFile::remove(tableIndexPath(StoreTable::Clients));
    {
        DBSERVER t(tablePath(StoreTable::Clients), false);
        // Record 4 is baker. Delete only marks it, so the record count stays 4 until the table is
        // packed.
        t.GoTo(4);
        t.Delete();
        t.Commit();
    }
    RebuildFlags[RebuildClients] = true;
    open();
    EXPECT_EQ(window->OCLIENT()->OrderCount(), 0);
    window->OCLIENT()->SetOrder(0);
    {
        // Another station has the file open: the index is rebuilt, the
        // deleted client stays for the shutdown rebuild.
        DBSERVER other(tablePath(StoreTable::Clients));
        // If this second opener had failed, the window would be alone and the block would test the
        // wrong case.
        ASSERT_TRUE(other.Used());
        ASSERT_TRUE(window->REINDEX());
        EXPECT_EQ(window->OCLIENT()->OrderCount(), 10);
        EXPECT_EQ(window->OCLIENT()->OrderNumber(), 1);
        EXPECT_EQ(last(), QStringLiteral("Abbot"));
        EXPECT_FALSE(window->OCLIENT()->FileLocked());
        // Four still counts the deleted client, and the rebuild flag below stays set because the
        // packing is yet to be done.
        EXPECT_EQ(window->OCLIENT()->RecCount(), 4u);
        EXPECT_TRUE(RebuildFlags[RebuildClients]);
        EXPECT_TRUE(QFile::exists(tableIndexPath(StoreTable::Clients)));
    }
    // Alone: packed, the flag cleared, the table shared again in order 1.
    window->OCLIENT()->SetOrder(4);
    // Order 4 was set just before, so finding order 1 afterwards is the work of REINDEX.
    ASSERT_TRUE(window->REINDEX());
    // Taken only after REINDEX, so it refers to the table the window holds now.
    DBSERVER &t = *window->OCLIENT();
    EXPECT_EQ(t.RecCount(), 3u);
    EXPECT_FALSE(RebuildFlags[RebuildClients]);
    EXPECT_TRUE(t.Shared());
    EXPECT_FALSE(t.FileLocked());
    EXPECT_EQ(t.OrderCount(), 10);
    EXPECT_EQ(t.OrderNumber(), 1);
    EXPECT_EQ(last(), QStringLiteral("Abbot"));
    // The table and the pages are checked apart: the record may be right while the pages still
    // show an earlier one.
    EXPECT_EQ(shownLast(), QStringLiteral("Abbot"));
    EXPECT_EQ(testsupport::onlyChild<CL_BROWSETAB>(window)->BROWSER()->model()->rowCount(), 3);
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

} // namespace
