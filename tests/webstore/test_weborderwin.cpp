// The web-order window over a real monthly order table: its start, the
// sorts, hiding completed orders, the rebuild of the index, the deletions,
// the printed order, the shipping label and the import's failures.
#include "webstore_fixture.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/rawprint.h"
#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "support/file_size_limit.h"
#include "support/manual_clock.h"
#include "support/named_child.h"
#include "support/record_bytes.h"
#include "support/recorded_previews.h"
#include "support/recorded_raw_jobs.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"
#include "webstore/weborderwin.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <algorithm>

namespace
{

// The orders grid as the window builds it.
DBBROWSER *grid(E_COMMERCE &w)
{
    // Found by object name and type, so the tests that go through this helper depend on the window
    // naming its grid ODCBROWSER.
    return testsupport::namedChild<DBBROWSER>(&w, "ODCBROWSER");
}

// One row of the sample table. The texts are plain ASCII and go through QString::fromLatin1 into
// the character fields of the same meaning.
struct Order {
    const char *number;
    const char *lastName;
    const char *company;
    QDate date;
    bool complete;
};

// Three orders: by number A100 B200 C300, by name adams Moss Zed, by
// company Acme beta Zeta, newest first A100 B200 C300; A100 is done.
const Order kOrders[] = {
    {"B200", "Zed", "Acme", QDate(2026, 3, 2), false},
    {"A100", "adams", "Zeta", QDate(2026, 3, 5), true},
    {"C300", "Moss", "beta", QDate(2026, 3, 1), false},
};

// Shared ground for the window tests. A test builds the table on disk, queues the answers it
// expects to need in messages and dialogs, opens the window through run(), and afterwards opens
// the table again itself to see what really reached the file. The scripted messages also record
// the boxes shown, so a count of 0 proves that nothing was said.
class WebOrderWindowTest : public WebstoreTest
{
  protected:
    // The month is part of the file name, and the tests expect it back in the window title (MARCH
    // 2026 ORDERS) and in the import's closing message (March 2026 orders).
    QString table = station.program("E_COMMERCE/March_2026_orders.dbf");
    QString index = station.program("E_COMMERCE/March_2026_orders.cdx");
    ScriptedMessages messages;
    ScriptedDialogs dialogs;

    // Creates the table with the three sample orders and, unless told otherwise, its index. The
    // ASSERTs leave only this helper and not the calling test, so a test goes on after a failure
    // here.
    void makeTable(bool withIndex = true)
    {
        MKDBF(QStringLiteral("ECOM"), table);
        DBSERVER t(table, false);
        ASSERT_TRUE(t.Used());
        for (const Order &o : kOrders) {
            // Append makes the new row the current one, so the FieldPut calls below fill it.
            // Record numbers therefore follow kOrders and not any sort order: B200 is record 1,
            // A100 record 2 and C300 record 3. The GoTo and setFields calls in the tests rely on
            // these numbers.
            ASSERT_TRUE(t.Append());
            t.FieldPut(QStringLiteral("ORD_NO"), QString::fromLatin1(o.number));
            t.FieldPut(QStringLiteral("LNAME"), QString::fromLatin1(o.lastName));
            t.FieldPut(QStringLiteral("COMPANY"), QString::fromLatin1(o.company));
            t.FieldPut(QStringLiteral("ORDATE"), o.date);
            t.FieldPut(QStringLiteral("COMPLETE"), o.complete);
            t.FieldPut(QStringLiteral("TOTAL"), 12.5);
            // The order number is part of the item text, so a test can tell from the item list box
            // which order the window is showing, for example "MUG  C300".
            t.FieldPut(QStringLiteral("ITEMLIST"), QStringLiteral("MUG  %1\r\n").arg(o.number));
            t.Commit();
        }
        // Without the index the window still opens, but its sorts report a file error; the reindex
        // test starts from that state. The index has to be built while the table is still open
        // here.
        if (withIndex)
            ORDERSREINDEX(t, index);
        t.Close();
    }

    // Stores values into one record of the table before the window opens.
    void setFields(quint32 record, const std::vector<std::pair<const char *, QVariant>> &values)
    {
        // Opened for exclusive use and let go when the helper returns, so it has to be called
        // before run() opens the window over the same file.
        DBSERVER t(table, false);
        ASSERT_TRUE(t.GoTo(record));
        for (const auto &[name, value] : values)
            t.FieldPut(QString::fromLatin1(name), value);
        t.Commit();
    }

    // Opens the window over the table and runs `body` in it before closing.
    void run(const std::function<void(E_COMMERCE &)> &body, bool shared = false)
    {
        // The handler is queued first because openWindow below runs the dialog and comes back when
        // it has ended. An ASSERT inside body leaves only body, so PBCLOSE still runs and the
        // table is let go before the test opens the file again.
        dialogs.then([&](QDialog *d) {
            auto *w = qobject_cast<E_COMMERCE *>(d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return 0;
            body(*w);
            w->PBCLOSE();
            return d->result();
        });
        // The server object is handed over to the window and no pointer to it is kept here. With
        // shared left false the window has the table for itself; the lock and disk tests pass true
        // because a shared table writes and locks differently.
        controls::openWindow(QStringLiteral("E_COMMERCE"), nullptr,
                             WebOrderWindowArgs{new DBSERVER(table, shared), index});
    }

    // The web-shop host's settings: the server, its user and the order
    // folder (none: the logon folder).
    void orderHost(const testsupport::FtpServer &server, const QString &folder)
    {
        // The password goes through writeFtpPassword, unlike the plain settings beside it. An
        // empty folder leaves ORDERFOLDER unwritten, which is how the test of the logon folder
        // asks for it.
        SETINISTRING("EC_FTP", "USER", ini(), testsupport::FtpServer::user());
        writeFtpPassword("EC_FTP", ini(), testsupport::FtpServer::password());
        SETINISTRING("EC_FTP", "SERVER", ini(), server.address());
        if (!folder.isEmpty())
            SETINISTRING("EC_FTP", "ORDERFOLDER", ini(), folder);
    }

    static QString number(E_COMMERCE &w)
    {
        // Reads the row the window's own server stands on, so it shows where a sort or a deletion
        // left the record pointer. Character fields are filled up with blanks to their width,
        // hence the trimming.
        return w.OORDERS->FieldGet(QStringLiteral("ORD_NO")).toString().trimmed();
    }
};

// Follows one window through opening, sorting, hiding and closing. The steps build on each other:
// the new total is written while C300 is current, and the hiding is checked in number order, where
// the expected first and last orders are known.
TEST_F(WebOrderWindowTest, OpensInDateOrderOnTheLastOrderAndSortsHidesAndShows)
{
    makeTable();
    run([&](E_COMMERCE &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("MARCH 2026 ORDERS"));
        EXPECT_EQ(grid(w)->Columns().size(), 14);
        EXPECT_EQ(grid(w)->Columns().first()->Name, QStringLiteral("COMPLETE"));
        // The window fits a 1024 x 768 screen and no default heading is cut.
        EXPECT_LE(w.minimumWidth(), 1024);
        EXPECT_LE(w.minimumHeight(), 768);
        const QHeaderView *header = grid(w)->horizontalHeader();
        // A heading is measured in the header's own font, so the check holds for whatever font the
        // test machine uses.
        for (int i = 0; i < grid(w)->Columns().size(); ++i) {
            const QString heading = header->model()->headerData(i, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(i), header->fontMetrics().horizontalAdvance(heading))
                << heading.toStdString();
        }
        // Newest first, on the last: the oldest order.
        EXPECT_EQ(number(w), QStringLiteral("C300"));
        // The field holds the line end as CR LF, but QPlainTextEdit gives its text back with a
        // single LF.
        EXPECT_EQ(w.findChild<QPlainTextEdit *>(QStringLiteral("ITEMLIST"))->toPlainText(),
                  QStringLiteral("MUG  C300\n"));
        EXPECT_DOUBLE_EQ(w.TOTAL().toDouble(), 12.5);
        // TOTAL with a value sets the field, without one it reads it. C300 is the current order
        // here, so 20.0 has to turn up in record 3 once the window is closed.
        w.TOTAL(20.0);
        EXPECT_DOUBLE_EQ(w.TOTAL().toDouble(), 20.0);

        // Each sort is expected to land on its first order. SORTNAME gives A100 only when case is
        // ignored: by plain character codes "Moss" comes before "adams" and C300 would be first.
        // SORTDATE also ends on A100, the newest, whereas the window opened on the last order of
        // that same sort.
        const struct {
            void (E_COMMERCE::*sort)();
            const char *first;
        } sorts[] = {{&E_COMMERCE::SORTNUMBER, "A100"},
                     {&E_COMMERCE::SORTNAME, "A100"},
                     {&E_COMMERCE::SORTCOMPANY, "B200"},
                     {&E_COMMERCE::SORTDATE, "A100"}};
        for (const auto &c : sorts) {
            (w.*c.sort)();
            EXPECT_EQ(number(w), QString::fromLatin1(c.first)) << c.first;
        }
        w.SORTNUMBER();
        // In number order with A100 hidden as done, the list runs from B200 to C300, so the first
        // and last orders both show that the filter holds.
        w.HIDEDONE();
        EXPECT_TRUE(w.LHIDECOMPLETE);
        EXPECT_EQ(number(w), QStringLiteral("B200"));
        w.ORDERSBOTTOM();
        EXPECT_EQ(number(w), QStringLiteral("C300"));
        // Twice shows every order again, on the first.
        w.HIDEDONE();
        EXPECT_FALSE(w.LHIDECOMPLETE);
        EXPECT_EQ(number(w), QStringLiteral("A100"));
    });
    EXPECT_EQ(messages.count(), 0u);
    // The grid's layout is kept for the next time.
    EXPECT_EQ(MYGETCOLUMNS(QStringLiteral("ECOMWIN")).size(), 14);
    // Exclusive use is possible only because the window has closed its table by now. The read
    // comes from the file, so it proves that the total typed over was saved.
    DBSERVER t(table, false);
    t.GoTo(3);
    EXPECT_DOUBLE_EQ(t.FieldGet(QStringLiteral("TOTAL")).toDouble(), 20.0);
}

// The DONE column cannot be moved, neither itself nor by a column dropped
// in its place, and it stays in view when the grid scrolls sideways.
TEST_F(WebOrderWindowTest, TheDoneColumnStaysInPlaceAndInView)
{
    makeTable();
    run([](E_COMMERCE &w) {
        QHeaderView *header = grid(w)->horizontalHeader();
        ASSERT_EQ(header->logicalIndex(0), 0);
        // moveSection takes visual positions. Both the attempt to move column 0 away and the
        // attempt to drop column 5 in front of it must leave column 0 in first place.
        header->moveSection(0, 3);
        EXPECT_EQ(header->visualIndex(0), 0);
        header->moveSection(5, 0);
        EXPECT_EQ(header->visualIndex(0), 0);
        // The visual place of column 7 is looked up first, since the earlier moves may have
        // shifted it; passing 7 straight in could move another column.
        header->moveSection(header->visualIndex(7), 2);
        EXPECT_EQ(header->visualIndex(7), 2) << "the other columns move";
        // The column that stays in view is a second table view laid over the grid. It shares the
        // grid's model, selection and delegate and hides the other columns, so both views show the
        // same cells and the same highlighted row.
        auto *frozen = grid(w)->findChild<QTableView *>(QStringLiteral("FROZENCOLUMN"));
        ASSERT_NE(frozen, nullptr);
        EXPECT_EQ(frozen->model(), grid(w)->model());
        EXPECT_FALSE(frozen->isColumnHidden(0));
        EXPECT_TRUE(frozen->isColumnHidden(1));
        EXPECT_EQ(frozen->columnWidth(0), 45);
        EXPECT_EQ(frozen->itemDelegate(), grid(w)->itemDelegate()) << "drawn as the grid draws";
        // The widths and the position are compared only after the window is shown and its events
        // are handled, because the layout is not settled before that.
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(frozen->width(), grid(w)->columnWidth(0));
        EXPECT_EQ(frozen->columnWidth(0), grid(w)->columnWidth(0));
        EXPECT_EQ(frozen->x(), grid(w)->viewport()->x()) << "over the column itself";
        EXPECT_EQ(frozen->selectionModel(), grid(w)->selectionModel());
    });
}

// The tool bar's groups, the View menu's separators and the centred
// headings over the item list.
TEST_F(WebOrderWindowTest, ToolBarGroupsViewMenuAndItemHeadings)
{
    makeTable();
    run([](E_COMMERCE &w) {
        QStringList tools;
        // A separator becomes "|" and the parts are joined by blanks, so one string shows both the
        // order of the commands and how they are grouped. Moving a command to another group makes
        // the comparison fail.
        for (QAction *action : testsupport::namedChild<QToolBar>(&w, "Toolbar")->actions())
            tools << (action->isSeparator() ? QStringLiteral("|") : action->text());
        EXPECT_EQ(tools.join(' ').toStdString(),
                  "Close | Open | Get Orders | Print | Label | Delete | Hide/Show | Top Bottom | "
                  "Help");
        QMenu *view = nullptr;
        // The View menu is picked out by its title, so its place on the menu bar does not matter
        // here.
        for (QAction *action : testsupport::onlyChild<QMenuBar>(&w)->actions())
            if (action->text() == QLatin1String("View"))
                view = action->menu();
        ASSERT_NE(view, nullptr);
        QStringList items;
        for (QAction *action : view->actions())
            items << (action->isSeparator() ? QStringLiteral("|") : action->text());
        EXPECT_EQ(items.join(' ').toStdString(),
                  "Show/Hide Completed Orders | Sort By... | Reindex");
        for (const char *name : {"CODEHEADING", "QTYHEADING", "DESCHEADING", "PRICEHEADING"}) {
            auto *heading = w.findChild<QLabel *>(QString::fromLatin1(name));
            ASSERT_NE(heading, nullptr) << name;
            // Only the horizontal part is compared; the mask leaves the vertical alignment free.
            EXPECT_EQ(heading->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << name;
        }
    });
}

TEST_F(WebOrderWindowTest, ALayoutNamingAMissingFieldIsClearedAtClose)
{
    makeTable();
    // A saved layout of fourteen columns, one of them a field the table lacks.
    QString text;
    // The default columns are written out in the stored form, three values parted by commas and a
    // bar after each column, with "email" renamed to "webmail". Everything else stays valid, so
    // the failure can only come from that one name.
    for (const QStringList &row : webOrderDefaultColumns())
        text +=
            (row.value(0) == QLatin1String("email") ? QStringLiteral("webmail") : row.value(0)) +
            u',' + row.value(1) + u',' + row.value(2) + u'|';
    writeGridLayout(QStringLiteral("TV30 DataColumn properties"), QStringLiteral("ECOMWIN"), text);
    // Shows that the altered layout is read back as fourteen columns. Without this check the
    // message below could come from a layout that was not understood at all.
    ASSERT_EQ(MYGETCOLUMNS(QStringLiteral("ECOMWIN")).size(), 14);
    // The columns are set up as far as the missing field; the grid shows
    // every order in them.
    run([](E_COMMERCE &w) {
        QAbstractItemModel *cells = grid(w)->model();
        ASSERT_NE(cells, nullptr);
        EXPECT_EQ(cells->rowCount(), 3);
        // Thirteen columns are there because the missing field is the fourteenth; the last one
        // made, number 12 counted from 0, is the phone number.
        ASSERT_EQ(cells->columnCount(), 13);
        EXPECT_EQ(cells->headerData(12, Qt::Horizontal).toString(), "PHONE NUMBER");
    });
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("Failed to create data browser columns."));
    EXPECT_EQ(messages.last().title, QStringLiteral("PROCESS ERROR"));
    // Clearing the layout lets the window recover: with the bad one kept, the next opening would
    // fail on the same field again.
    EXPECT_TRUE(MYGETCOLUMNS(QStringLiteral("ECOMWIN")).isEmpty());

    // The next opening shows the default columns, and keeps them.
    messages.clear();
    run([](E_COMMERCE &w) { EXPECT_EQ(grid(w)->Columns().size(), 14); });
    EXPECT_EQ(messages.count(), 0u) << boxTexts(messages);
    EXPECT_EQ(MYGETCOLUMNS(QStringLiteral("ECOMWIN")).size(), 14);
}

// Covers PBDELETEALL, which removes completed orders. Level 2 is refused with a box; level 3 is
// asked first, so a Yes is queued before each call.
TEST_F(WebOrderWindowTest, DeletingCompletedOrdersTakesOnlyTheListedOnes)
{
    makeTable();
    run([&](E_COMMERCE &w) {
        AccessLevel = 2;
        w.PBDELETEALL();
        EXPECT_EQ(messages.last().title, QStringLiteral("LEVEL 2 USER"));
        AccessLevel = 3;
        // Hidden, the done order is not in the list and stays.
        w.HIDEDONE();
        messages.answer(MessageReply::Yes);
        w.PBDELETEALL();
        // A100 is the one completed order, but it is filtered out of the list at this point, so
        // even a Yes removes nothing.
        EXPECT_EQ(w.OORDERS->RecCount(), 3u);
        w.HIDEDONE();
        messages.answer(MessageReply::Yes);
        w.PBDELETEALL();
        // With A100 listed again it is removed. The count falls from 3 to 2, so the record has
        // left the file and is not merely marked as deleted.
        EXPECT_EQ(w.OORDERS->RecCount(), 2u);
        w.SORTNUMBER();
        EXPECT_EQ(number(w), QStringLiteral("B200"));
    });
}

TEST_F(WebOrderWindowTest, ReindexBuildsAMissingIndexRemovesDeletedOrdersAndEndsInDateOrder)
{
    makeTable(false);
    run([&](E_COMMERCE &w) {
        w.SORTNUMBER();
        EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR"));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Index file error. Sorting order not set. List may not be in the "
                                 "correct order."));
        // Record 1 is B200. It is marked through the server and not by a command of the window, so
        // the row is still in the file when the reindex starts and has to be taken out by it.
        w.OORDERS->GoTo(1);
        w.OORDERS->Delete();
        w.OORDERS->Commit();
        messages.clear();
        w.VIEWREINDEX();
        EXPECT_EQ(messages.count(), 0u);
        // A100 and C300 remain. The rebuild ends in date order on the last order, C300, and the
        // number sort that failed before now works and begins with A100.
        EXPECT_EQ(w.OORDERS->RecCount(), 2u);
        EXPECT_EQ(number(w), QStringLiteral("C300"));
        w.SORTNUMBER();
        EXPECT_EQ(messages.count(), 0u);
        EXPECT_EQ(number(w), QStringLiteral("A100"));
    });
    EXPECT_TRUE(QFile::exists(index));
}

TEST_F(WebOrderWindowTest, ImportReadsEachOrderIntoANewRowAndStopsAtADuplicateRefused)
{
    makeTable();
    const QString file = station.program("web orders.xml");
    // Five orders, each for its own case: a full one with blanks, mixed case and a closing tag in
    // capitals (</ITEM>); one with an incomplete date and hardly any fields; an empty one; one
    // whose number A100 is already in the table; and one behind it that must not be reached.
    writeFile(file,
              "<?xml version=\"1.0\"?>\n<orders>\n<order>\n"
              "<orderno> w1 </orderno><created_at>2017-03-09 10:15:00</created_at>\n"
              "<billing_first_name>jOHN paul</billing_first_name>"
              "<billing_last_name>o'neil</billing_last_name>"
              "<billing_company>Tea &amp; Co</billing_company>"
              "<billing_province>on</billing_province>"
              "<tax1name>gst</tax1name><tax1rate>0.075</tax1rate><tax1total>1.5</tax1total>"
              "<tax2rate>7.5</tax2rate><tax2total>3</tax2total>"
              "<total_price>10.50</total_price><ship_price>2</ship_price>\n"
              "<itemlist><item><sku>a-1</sku><name>red mug</name><size>L</size>"
              "<quantity>2</quantity><price>4.5</price></item>"
              "<item><sku>b-2</sku><name>tea</name><size></size>"
              "<quantity>1</quantity><price>3</price></ITEM></itemlist>\n"
              "<shipping_first_name>ann</shipping_first_name>"
              "<shipping_last_name>lee</shipping_last_name>"
              "<shipping_address1>1 main st</shipping_address1>"
              "<shipping_city>york</shipping_city><shipping_province>on</shipping_province>"
              "<shipping_country>ca</shipping_country><shipping_zip>m1m 1m1</shipping_zip>"
              "\n</order>\n"
              "<order><orderno>W2</orderno><created_at>2017</created_at>"
              "<tax1name>hst</tax1name><tax1rate>7.5</tax1rate></order>\n"
              "<order>   </order>\n"
              "<order><orderno>A100</orderno><billing_last_name>x</billing_last_name></order>\n"
              "<order><orderno>W9</orderno><billing_last_name>never</billing_last_name></order>\n"
              "</orders>\n");
    // Written out instead of using run(), because a second dialog has to be scripted. NEWORDERS
    // asks for the file while the window is open, so the window's handler is queued first and the
    // chosen path after it.
    dialogs.then([&](QDialog *d) {
        auto *w = qobject_cast<E_COMMERCE *>(d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return 0;
        // Proceed, yes to a table of another month, no at the duplicate.
        messages.answer({MessageReply::Ok, MessageReply::Yes, MessageReply::No});
        w->NEWORDERS();
        // W1 and W2 count. The empty order adds neither a row nor a number, and the No at A100
        // stops the import before W9.
        EXPECT_EQ(w->NORDERS, 2);
        w->PBCLOSE();
        return d->result();
    });
    dialogs.then(choosePath(file));
    controls::openWindow(QStringLiteral("E_COMMERCE"), nullptr,
                         WebOrderWindowArgs{new DBSERVER(table, false), index});
    EXPECT_EQ(messages.last().text, QStringLiteral("2 orders added to March 2026 orders."));
    EXPECT_EQ(messages.last().title, QStringLiteral("DONE"));

    DBSERVER t(table, false);
    ASSERT_EQ(t.RecCount(), 5u);
    // Reads from whichever record is current, so a GoTo has to come before each group of checks.
    auto f = [&](const char *name) { return t.FieldGet(QString::fromLatin1(name)); };
    t.GoTo(4);
    EXPECT_EQ(f("ORD_NO").toString().trimmed(), QStringLiteral("W1"));
    EXPECT_EQ(f("ORDATE").toDate(), QDate(2017, 3, 9));
    // Names are put into capitalised form whatever their case in the file, while the order number,
    // the province and the tax name go to capitals.
    EXPECT_EQ(f("FNAME").toString().trimmed(), QStringLiteral("John Paul"));
    // The entity is kept as it stands in the file and not turned into "&".
    EXPECT_EQ(f("COMPANY").toString().trimmed(), QStringLiteral("Tea &amp; Co"));
    EXPECT_EQ(f("STATE").toString().trimmed(), QStringLiteral("ON"));
    EXPECT_EQ(f("TAX1NAME").toString().trimmed(), QStringLiteral("GST"));
    // A rate below one is taken as a fraction: 0.075 becomes 7.5 percent. W2 gives 7.5 directly
    // and keeps it, as checked on record 5, so both ways of writing the rate end in the same
    // value.
    EXPECT_DOUBLE_EQ(f("TAX1RATE").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(f("TAX1TOTAL").toDouble(), 1.5);
    // No name for the second tax: nothing of it is taken.
    EXPECT_DOUBLE_EQ(f("TAX2RATE").toDouble(), 0);
    EXPECT_DOUBLE_EQ(f("TAX2TOTAL").toDouble(), 0);
    EXPECT_DOUBLE_EQ(f("TOTAL").toDouble(), 10.5);
    EXPECT_FALSE(f("COMPLETE").toBool());
    // Builds the expected line from its columns: code 16, two blanks, text 37, one blank, quantity
    // 8, two blanks, amount 10, then CR LF. That makes 78 characters, the size the line test
    // further down checks as well.
    auto line = [](const char *code, const char *text, const char *qty, const char *total) {
        return QString::fromLatin1(code).leftJustified(16) + QStringLiteral("  ") +
               QString::fromLatin1(text).leftJustified(37) + QLatin1Char(' ') +
               QString::fromLatin1(qty).rightJustified(8) + QStringLiteral("  ") +
               QString::fromLatin1(total).rightJustified(10) + QStringLiteral("\r\n");
    };
    // The last column is quantity times price, 2 x 4.5 = 9.00, and not the price of one piece.
    // Name and size are joined by two blanks, so an empty size leaves "TEA" with two blanks behind
    // it.
    EXPECT_EQ(f("ITEMLIST").toString(),
              line("A-1", "RED MUG  L", "2.00", "9.00") + line("B-2", "TEA  ", "1.00", "3.00"));
    EXPECT_TRUE(f("XMLLIST").toString().startsWith(QLatin1String("<ITEM><SKU>A-1</SKU>")));
    EXPECT_EQ(f("SHIPTO").toString(),
              QStringLiteral("Ann Lee\r\n1 Main St\r\nYork  ON\r\nCA  M1M 1M1"));
    t.GoTo(5);
    EXPECT_EQ(f("ORD_NO").toString().trimmed(), QStringLiteral("W2"));
    // "2017" alone is no full date, so the order gets the day of the import.
    EXPECT_EQ(f("ORDATE").toDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(f("TAX1RATE").toDouble(), 7.5);
    // W1 was imported just before with a first name. An empty field here shows that nothing is
    // carried over from one order to the next.
    EXPECT_TRUE(f("FNAME").toString().trimmed().isEmpty());
}

TEST(WebOrderLines, ColumnsAreCutAndOverflowShowsAsterisks)
{
    // The name has 38 characters and loses its last one at 37, which leaves no room for the size.
    // The quantity becomes 123456789.00, 12 characters for a column of 8, and the amount
    // 246913578.00, also 12, for a column of 10. A number that does not fit shows asterisks, since
    // a cut one would read as a different, wrong amount.
    const QString line = OrderItemLine(
        QStringLiteral("<SKU>ABCDEFGHIJKLMNOPQRS</SKU><NAME>A VERY LONG NAME FOR ONE ITEM OF "
                       "STOCK</NAME><SIZE>XL</SIZE><QUANTITY>123456789</QUANTITY>"
                       "<PRICE>2</PRICE>"));
    EXPECT_EQ(line.size(), 78);
    EXPECT_EQ(line.left(16), QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(line.mid(18, 37), QStringLiteral("A VERY LONG NAME FOR ONE ITEM OF STOC"));
    EXPECT_EQ(line.mid(56, 8), QStringLiteral("********"));
    EXPECT_EQ(line.mid(66, 10), QStringLiteral("**********"));
}

TEST_F(WebOrderWindowTest, DownloadFetchesWholeOrderFilesAsksBeforeRefetchingAndImports)
{
    testsupport::FtpServer::Options options;
    // The server breaks off orders2.xml after 30 bytes, fewer than the file has, so the transfer
    // fails in the middle.
    options.cutName = "orders2.xml";
    options.cutBytes = 30;
    testsupport::FtpServer server(options);
    NEED_SERVER(server);
    makeTable();
    QDir(server.home()).mkpath("orders");
    const QByteArray one = "<orders><order><orderno>W1</orderno>"
                           "<billing_last_name>lee</billing_last_name></order></orders>";
    writeFile(server.home() + "/orders/orders1.xml", one);
    writeFile(server.home() + "/orders/orders2.xml",
              "<orders><order><orderno>W2</orderno>"
              "<billing_last_name>cut short</billing_last_name></order></orders>");
    // Holds a valid order, but its name does not begin with "orders". If it were fetched, the
    // count of remote files and the list of local files below would both show it.
    writeFile(server.home() + "/orders/stock.xml", one);
    // A listed name that reaches outside the order folder is never fetched.
    writeFile(server.home() + "/orders/orders..\\..\\evil.xml", one);
    orderHost(server, "orders/");
    run([&](E_COMMERCE &w) {
        // Another month's table: yes; the cut file's error; import the one
        // whole file.
        messages.answer({MessageReply::Yes, MessageReply::Yes});
        w.FTPNEWORDERS();
        // Two names qualify, orders1.xml and orders2.xml. AREMOTE keeps both although the second
        // transfer fails, while NORDERS counts only what was imported.
        EXPECT_EQ(w.AREMOTE.size(), 2);
        EXPECT_EQ(w.NORDERS, 1);
        EXPECT_FALSE(w.LCONNECTED);
        EXPECT_EQ(DialogNumber, 0);
        EXPECT_EQ(readFile(w.CLOCALDIR + "orders1.xml"), one);
        // The part that did arrive must not stay behind, or a later import could take the cut file
        // for a whole one.
        EXPECT_FALSE(QFile::exists(w.CLOCALDIR + "orders2.xml"));
        EXPECT_FALSE(QFile::exists(w.CLOCALDIR + "stock.xml"));
        EXPECT_FALSE(QFile::exists(w.CLOCALDIR + "../../evil.xml"));
        EXPECT_EQ(QDir(w.CLOCALDIR).entryList(QDir::Files), QStringList{"orders1.xml"});
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("1 web store orders added to March 2026 orders."));
        // The error for the cut file comes before the import's own boxes, so it is not the last
        // message and the whole record is searched for it.
        bool named = false;
        for (const MessageRequest &box : messages.boxes())
            named =
                named || box.text.startsWith(QLatin1String("Could not receive file orders2.xml"));
        EXPECT_TRUE(named);

        // Again: not fetched again when the user says no, nothing imported.
        messages.clear();
        // The local copy from the first round is still there, so this time the window asks before
        // fetching. After the No there must be no CONFIRM box, the one that offers an import, and
        // the local file must be unchanged.
        messages.answer({MessageReply::Yes, MessageReply::No});
        w.FTPNEWORDERS();
        // The download starts its count afresh, since the first round had left it at 1. PARSESALES
        // called directly adds to the count instead, which the control character test makes use
        // of.
        EXPECT_EQ(w.NORDERS, 0);
        std::vector<QString> titles;
        for (const MessageRequest &box : messages.boxes())
            titles.push_back(box.title);
        EXPECT_NE(std::find(titles.begin(), titles.end(), QStringLiteral("READ THIS!!")),
                  titles.end());
        EXPECT_EQ(std::find(titles.begin(), titles.end(), QStringLiteral("CONFIRM")), titles.end());
        EXPECT_EQ(readFile(w.CLOCALDIR + "orders1.xml"), one);
    });
}

// No to the import of one of the fetched files ends the download there:
// the later files stay unimported and no total is shown.
TEST_F(WebOrderWindowTest, NoToAFilesImportEndsTheDownload)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    makeTable();
    for (const char *number : {"W1", "W2", "W3"})
        writeFile(server.home() + "/orders" + number + ".xml",
                  QByteArray("<orders><order><orderno>") + number +
                      "</orderno><billing_last_name>lee</billing_last_name></order></orders>");
    // With no folder given, the files are looked for where the logon lands, which is why they were
    // written straight into the server's home.
    orderHost(server, {});
    run([&](E_COMMERCE &w) {
        // Another month's table: yes; import the first file, not the second.
        messages.answer({MessageReply::Yes, MessageReply::Yes, MessageReply::No});
        w.FTPNEWORDERS();
        EXPECT_EQ(w.AREMOTE.size(), 3);
        EXPECT_EQ(w.NORDERS, 1);
        EXPECT_EQ(messages.last().title, QStringLiteral("CONFIRM"));
        // With more than one file the server and the file are named as
        // listed, not in capitals.
        EXPECT_TRUE(messages.last().text.contains(
            QRegularExpression(QStringLiteral("\rordersW\\d\\.xml\r\rFile number 2 of 3"))))
            << messages.last().text.toStdString();
        EXPECT_EQ(DialogNumber, 0);
    });
    DBSERVER t(table, false);
    // Three sample orders and the one from the first file; the No takes nothing back that was
    // already imported.
    EXPECT_EQ(t.RecCount(), 4u);
}

TEST_F(WebOrderWindowTest, DownloadFromAMissingOrderFolderImportsNothing)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    makeTable();
    // An order file does exist on the server, so an import that carried on without the configured
    // folder would have something to find.
    writeFile(server.file("orders1.xml"), "<orders><order><orderno>W1</orderno></order></orders>");
    orderHost(server, "missing/");
    run([&](E_COMMERCE &w) {
        messages.answer(MessageReply::Yes);
        w.FTPNEWORDERS();
        EXPECT_EQ(w.NORDERS, 0);
        EXPECT_TRUE(w.AREMOTE.isEmpty());
        EXPECT_FALSE(w.LCONNECTED);
        EXPECT_EQ(DialogNumber, 0);
    });
    EXPECT_EQ(messages.last().title, QStringLiteral("CANNOT LOCATE DIRECTORY"));
    // The folder is shown in capitals here, MISSING/, although the setting has it in small
    // letters.
    EXPECT_EQ(messages.last().text, QStringLiteral("Connected to ") + server.address() +
                                        QStringLiteral(" but failed to access server directory "
                                                       "MISSING/"));
    DBSERVER t(table, false);
    EXPECT_EQ(t.RecCount(), 3u);
}

TEST_F(WebOrderWindowTest, DownloadWithoutSettingsConnectsToNothing)
{
    makeTable();
    run([&](E_COMMERCE &w) {
        messages.answer(MessageReply::Yes);
        // No host settings were written. The Yes is for the question about another month's table;
        // after that the window has to stop at the incomplete settings and import nothing.
        w.FTPNEWORDERS();
        EXPECT_EQ(messages.last().title, QStringLiteral("USER INFO INCOMPLETE"));
        EXPECT_EQ(DialogNumber, 0);
        EXPECT_EQ(w.NORDERS, 0);
    });
}

TEST_F(WebOrderWindowTest, PrintOrderPrintsTheCurrentOrderLineByLine)
{
    makeTable();
    // C300, the order the window opens on.
    setFields(3, {{"FNAME", "jOHN"},
                  {"LNAME", "o'neil"},
                  {"COMPANY", "tea & co"},
                  {"ADDR1", "1 MAIN ST"},
                  {"CITY", "york"},
                  {"STATE", "on"},
                  {"ZIP", "m1m 1m1"},
                  {"COUNTRY", "canada"},
                  {"HOMEPHONE", "555-1234"},
                  {"EMAIL", "Jo@Example.com"},
                  {"SHIPCODE", "UPS"},
                  {"SHIPTO", "Ann Lee\r\n  1 Main St\r\nYork  ON"},
                  {"ITEMLIST", QString(18, QLatin1Char(' ')) + "TEA  S        1.00        3.00\r\n"
                                                               "A-1               RED MUG  L\r\n"},
                  {"TAX1NAME", "gst"},
                  {"TAX1TOTAL", 0.0},
                  {"SHIPPRICE", 2.0},
                  {"PAIDBY", "VISA card"}});
    // The recorder stands in for the real preview while usePreviews is in scope and keeps the
    // printed lines. It has to be in place before the action is triggered.
    RecordedPreviews previews;
    ScopedService<PrintFilePreview> usePreviews(previews);
    run([&](E_COMMERCE &w) { w.findChild<QAction *>("PRINTORDER")->trigger(); });
    ASSERT_EQ(previews.shown.size(), 1);
    // Several rules show in this list. An empty field such as Addr2 keeps its label, leading
    // blanks of the ship-to and item lines are dropped, and a tax line depends on the tax having a
    // name: "Gst: 0.00" is printed although the amount is zero, while the unnamed second tax has
    // no line.
    EXPECT_EQ(previews.shown.at(0),
              (QStringList{"WEB SHOP ORDER #C300" + QString(12, QLatin1Char(' ')) +
                               "   ORDER DATE: " + dateToText(QDate(2026, 3, 1)),
                           QString(80, QLatin1Char('-')),
                           "",
                           "Name: John  O'neil",
                           "Company: Tea & Co",
                           "Addr1: 1 Main St",
                           "Addr2:",
                           "City: York",
                           "State/Prov: on",
                           "Postal Code: m1m 1m1",
                           "Country: Canada",
                           "Phone: 555-1234",
                           "Email: Jo@Example.com",
                           "Ship Code: UPS",
                           "Ship To:",
                           "",
                           "Ann Lee",
                           "1 Main St",
                           "York  ON",
                           "Items:",
                           "",
                           "TEA  S        1.00        3.00",
                           "A-1               RED MUG  L",
                           "",
                           "Gst: 0.00",
                           "Shipping: 2.00",
                           "Total: 12.50",
                           "Paid By: Visa Card"}));
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(WebOrderWindowTest, DeletionsAskTakeTheListedOrdersAndEndInDateOrder)
{
    makeTable();
    run([&](E_COMMERCE &w) {
        AccessLevel = 2;
        w.EDITDELETE();
        w.DELETEALL();
        // At level 2 both commands end in a refusal without asking anything. These two boxes stay
        // in the record, so the questions that follow are found at places 2 and 3.
        ASSERT_EQ(messages.count(), 2u);
        EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("LEVEL 2 USER"));
        EXPECT_EQ(messages.boxes()[1].title, QStringLiteral("LEVEL 2 USER"));
        AccessLevel = 3;
        messages.answer({MessageReply::No, MessageReply::No});
        // Triggered through the window's actions and not by direct calls, so the link from action
        // to command is tested as well.
        w.findChild<QAction *>("EDITDELETE")->trigger();
        w.findChild<QAction *>("DELETEALL")->trigger();
        EXPECT_EQ(messages.boxes()[2].text,
                  QStringLiteral("Ready to delete the highlighted order. Do you wish to proceed?"));
        EXPECT_EQ(
            messages.boxes()[3].text,
            QStringLiteral("Ready to delete all orders in this list. Do you wish to proceed?"));
        EXPECT_EQ(messages.boxes()[3].title, QStringLiteral("CONFIRM"));
        EXPECT_EQ(w.OORDERS->RecCount(), 3u);

        // In name order on its first order, A100: that one goes, and the list
        // is in date order on its last order, C300 (in name order B200).
        w.SORTNAME();
        messages.answer(MessageReply::Yes);
        w.EDITDELETE();
        EXPECT_EQ(w.OORDERS->RecCount(), 2u);
        EXPECT_EQ(number(w), QStringLiteral("C300"));
        w.ORDERSTOP();
        // Of B200 and C300, the newer one stands at the top in date order.
        EXPECT_EQ(number(w), QStringLiteral("B200"));
    });
    DBSERVER t(table, false);
    EXPECT_EQ(t.RecCount(), 2u);
}

TEST_F(WebOrderWindowTest, DeleteAllWithCompletedOrdersHiddenKeepsThem)
{
    makeTable();
    AccessLevel = 3;
    run([&](E_COMMERCE &w) {
        w.HIDEDONE();
        messages.answer(MessageReply::Yes);
        w.DELETEALL();
        // B200 and C300 were listed and go; A100 was filtered out and is the one record left.
        EXPECT_EQ(w.OORDERS->RecCount(), 1u);
        // Still hidden; shown again, the done order is there, and all go.
        ASSERT_TRUE(w.LHIDECOMPLETE);
        w.HIDEDONE();
        EXPECT_EQ(number(w), QStringLiteral("A100"));
        messages.answer(MessageReply::Yes);
        w.DELETEALL();
        EXPECT_EQ(w.OORDERS->RecCount(), 0u);
    });
    // One question for each of the two deletions and nothing else.
    EXPECT_EQ(messages.count(), 2u);
}

TEST_F(WebOrderWindowTest, ShippingLabelPrintsTheShipToBoxOrTheOrdersAddress)
{
    makeTable();
    // Fills the address of C300, the order the window opens on. Its company stays "beta" from the
    // sample data and is expected on the label just as it is stored.
    setFields(3, {{"FNAME", "JOHN"},
                  {"LNAME", "SMITH"},
                  {"ADDR1", "12 MAIN ST"},
                  {"CITY", "SPRINGFIELD"},
                  {"STATE", "IL"},
                  {"ZIP", "62701"}});
    INIFILESPEC &ini = station.settings();
    ini.WRITESTRING("LABEL", "Barcode Printer", "Zebra LP2844");
    ini.WRITESTRING("LABEL", "Barcode Printer Port", "LABELPRN");
    // Takes the print jobs as pairs of port and data, so the exact bytes can be compared without a
    // printer.
    RecordedRawJobs printer;
    ScopedService<RawPrinter> usePrinter{printer};
    const QString zebraBilling = "N\r\nA420,20,1,3,1,1,N,\"SHIP TO:\"\r\n"
                                 "A300,20,1,3,2,2,N,\"JOHN SMITH\"\r\n"
                                 "A250,20,1,3,2,2,N,\"beta\"\r\n"
                                 "A200,20,1,3,2,2,N,\"12 MAIN ST\"\r\n"
                                 "A150,20,1,3,2,2,N,\"SPRINGFIELD IL\"\r\n"
                                 "A100,20,1,3,2,2,N,\"62701\"\r\nP1\r\n";
    run([&](E_COMMERCE &w) {
        auto *shipTo = w.findChild<QPlainTextEdit *>(QStringLiteral("SHIPTO"));
        ASSERT_NE(shipTo, nullptr);
        // A short name is no address: refused.
        shipTo->setPlainText(QStringLiteral("Ann Lee"));
        w.findChild<QAction *>("SHIPLABEL")->trigger();
        EXPECT_TRUE(printer.jobs.empty());
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().title, QStringLiteral("OOPS"));
        EXPECT_EQ(
            messages.last().text,
            QStringLiteral("Cannot print a shipping label because there's no Ship To address."));
        // The label printer is read from the settings before the refusal.
        EXPECT_EQ(BarcodePrinter, QStringLiteral("Zebra LP2844"));
        EXPECT_EQ(BarcodePrinterPort, QStringLiteral("LABELPRN"));

        // Long enough but 10 or fewer once trimmed: the order's own address.
        shipTo->setPlainText(QStringLiteral("  Ann Lee   "));
        w.SHIPLABEL();
        ASSERT_EQ(printer.jobs.size(), 1u);
        EXPECT_EQ(printer.jobs.at(0).first, QStringLiteral("LABELPRN"));
        EXPECT_EQ(printer.jobs.at(0).second, zebraBilling);

        // A ship-to address as typed; "none" in small letters is no printer
        // type of its own and goes to the Advantage printer.
        ini.WRITESTRING("LABEL", "Barcode Printer", "none");
        shipTo->setPlainText(QStringLiteral("ANN LEE\n4 HIGH ST"));
        w.SHIPLABEL();
        ASSERT_EQ(printer.jobs.size(), 2u);
        EXPECT_EQ(printer.jobs.at(1).second, "CLS\r\nTEXT 30,40,\"4\",0,1,1,\"SHIP TO:\"\r\n"
                                             "TEXT 30,150,\"2\",0,2,2,\"ANN LEE\"\r\n"
                                             "TEXT 30,220,\"2\",0,2,2,\"4 HIGH ST\"\r\n"
                                             "PRINT 1\r\n");
    });
    // Still the single refusal from the start; the two printed labels brought up no box.
    EXPECT_EQ(messages.count(), 1u);
    // The box is the order's ship-to field.
    DBSERVER t(table, false);
    t.GoTo(3);
    EXPECT_EQ(t.FieldGet(QStringLiteral("SHIPTO")).toString(),
              QStringLiteral("ANN LEE\r\n4 HIGH ST"));
}

TEST_F(WebOrderWindowTest, ImportStartsEachOrderBlankAndRefusesControlCharacters)
{
    makeTable();
    // A100, the newest order: done, with a title and a second tax.
    setFields(2, {{"TITLE", "Dr"}, {"TAX2NAME", "PST"}, {"SHIPCODE", "UPS"}});
    const QString file = station.program("orders.xml");
    run([&](E_COMMERCE &w) {
        w.ORDERSTOP();
        ASSERT_EQ(number(w), QStringLiteral("A100"));
        writeFile(file, "<orders><order><orderno>N1</orderno></order></orders>");
        w.PARSESALES(file);
        EXPECT_EQ(w.NORDERS, 1);
        EXPECT_EQ(messages.count(), 0u);
        // Tries the 32 control codes one by one. Tab (9), line feed (10) and carriage return (13)
        // are allowed in a data file; the other 29 are refused.
        for (int byte = 0; byte < 32; ++byte) {
            // The code is part of both order numbers, FC7 and C7 for byte 7, so no round meets a
            // number already in the table and no question about a duplicate interferes.
            const QByteArray no = "C" + QByteArray::number(byte);
            // The refused byte stands in the second order: the first stays.
            writeFile(file, "<orders>\r\n<order><orderno>F" + no + "</orderno></order>\t\n" +
                                "<order><orderno>" + no + "</orderno>" + char(byte) +
                                "</order></orders>");
            messages.clear();
            // NORDERS keeps growing over repeated PARSESALES calls, so the result of one file is
            // the difference. It is 1 when the byte in the second order stops the import and 2
            // when the whole file is read.
            const int before = w.NORDERS;
            w.PARSESALES(file);
            const bool refused = byte != 9 && byte != 10 && byte != 13;
            EXPECT_EQ(w.NORDERS - before, refused ? 1 : 2) << byte;
            EXPECT_EQ(messages.count(), refused ? 1u : 0u) << byte;
            if (refused && messages.count() == 1u) {
                EXPECT_EQ(messages.last().text,
                          QStringLiteral("Sorry - Non-readable characters found. This is not a "
                                         "valid data file."))
                    << byte;
            }
        }
    });
    DBSERVER t(table, false);
    t.GoTo(4);
    EXPECT_EQ(t.FieldGet(QStringLiteral("ORD_NO")).toString().trimmed(), QStringLiteral("N1"));
    EXPECT_FALSE(t.FieldGet(QStringLiteral("COMPLETE")).toBool());
    for (const char *empty : {"TITLE", "TAX2NAME", "SHIPCODE", "ITEMLIST"})
        EXPECT_TRUE(t.FieldGet(QString::fromLatin1(empty)).toString().trimmed().isEmpty()) << empty;
    // 4 rows before the loop (three samples and N1), one from each of the 29 refused files and two
    // from each of the 3 accepted ones: 39 in total.
    EXPECT_EQ(t.RecCount(), 4u + 29u + 3u * 2u);
}

// A declaration of ISO-8859-1 or Windows-1252 is read as such; every other
// file as one naming no encoding: UTF-8 when its bytes are, else byte for
// byte as Windows-1252.
TEST_F(WebOrderWindowTest,
       ImportReadsAWesternDeclarationAsWrittenAndAnyOtherFileAsUtf8OrByteForByte)
{
    makeTable();
    // The literal is split after \xA9 because a hex escape takes in as many hex digits as follow,
    // and the "e" of "Renée" is one. The Western name below is split for the same reason.
    const QByteArray utf8Names = "<billing_first_name>Ren\xC3\xA9"
                                 "e</billing_first_name>"
                                 "<billing_last_name>\xC5\x81o\xC5\x9B</billing_last_name>";
    const QByteArray westernNames = "<billing_first_name>Ren\xE9"
                                    "e</billing_first_name>"
                                    "<billing_last_name>M\xFCller</billing_last_name>";
    // "Paweł" in Windows-1250: its "ł" is the byte of Windows-1252's "³".
    const QByteArray centralNames = "<billing_first_name>Pawe\xB3</billing_first_name>"
                                    "<billing_last_name>M\xFCller</billing_last_name>";
    auto declaring = [](const char *encoding) {
        return "<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) + "\"?>\n";
    };
    // The label serves as the order number too, so the labels have to differ. The expected names
    // are UTF-8 literals and are converted with fromUtf8 when compared.
    const struct {
        const char *label;
        QByteArray declaration, names;
        const char *first, *last;
    } cases[] = {
        // "Ł" and "ś" are not in the tables' code page.
        {"UTF-8 without a declaration", "", utf8Names, "Renée", "?o?"},
        {"UTF-8 declared", declaring("UTF-8"), utf8Names, "Renée", "?o?"},
        {"windows-1252", declaring("windows-1252"), westernNames, "Renée", "Müller"},
        {"ISO-8859-1", "<?xml version='1.0' encoding='iso-8859-1' ?>\n", westernNames, "Renée",
         "Müller"},
        {"Latin-1 as UTF-8", declaring("UTF-8"), westernNames, "Renée", "Müller"},
        {"ISO-8859-15", declaring("ISO-8859-15"), westernNames, "Renée", "Müller"},
        {"windows-1250", declaring("windows-1250"), westernNames, "Renée", "Müller"},
        {"1250 l stroke", declaring("windows-1250"), centralNames, "Pawe³", "Müller"},
        {"UTF-8 as 8859-15", declaring("ISO-8859-15"), utf8Names, "Renée", "?o?"},
    };
    const QString file = station.program("orders.xml");
    run([&](E_COMMERCE &w) {
        for (const auto &c : cases) {
            writeFile(file, c.declaration + "<orders><order><orderno>" + c.label + "</orderno>" +
                                c.names + "</order></orders>");
            w.PARSESALES(file);
        }
        EXPECT_EQ(w.NORDERS, int(std::size(cases)));
    });
    DBSERVER t(table, false);
    ASSERT_EQ(t.RecCount(), 3u + std::size(cases));
    // The rows were added in the order of the cases, behind the three samples, so case 0 is record
    // 4 and the last of the nine is record 12.
    for (quint32 i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(t.GoTo(4 + i));
        EXPECT_EQ(t.FieldGet(QStringLiteral("FNAME")).toString().trimmed(),
                  QString::fromUtf8(cases[i].first))
            << cases[i].label;
        EXPECT_EQ(t.FieldGet(QStringLiteral("LNAME")).toString().trimmed(),
                  QString::fromUtf8(cases[i].last))
            << cases[i].label;
    }
}

TEST_F(WebOrderWindowTest, ImportIntoATableHeldOrNotWritableAddsNothing)
{
    makeTable();
    // Time is moved by hand, so the wait for the lock can run out without the test really waiting.
    // It is put in place before the window makes its first attempt.
    ManualClock clock;
    ScopedService<Clock> useClock(clock);
    const QString file = station.program("orders.xml");
    writeFile(file, "<orders><order><orderno>N1</orderno></order></orders>");

    // Another station holds the table locked: after the time-out, Cancel.
    {
        // Both sides open the table shared; otherwise the window could not open it at all and the
        // lock would not be what is tested. The block ends the second server and with it the lock,
        // before the next part needs the table.
        DBSERVER other(table, true);
        ASSERT_TRUE(other.FLock());
        messages.answer(MessageReply::Cancel);
        run(
            [&](E_COMMERCE &w) {
                w.PARSESALES(file);
                EXPECT_EQ(w.NORDERS, 0);
            },
            true);
        // First the question that Cancel answers, then the notice that the import was given up.
        ASSERT_EQ(messages.count(), 2u);
        EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("SHARED FILE"));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Could not lock the order file for editing. Is it already in "
                                 "use?"));
    }

    // The disk takes no more (a shared table writes each record as it is
    // added): No to trying again.
    messages.clear();
    run(
        [&](E_COMMERCE &w) {
            messages.answer(MessageReply::No);
            {
                // The limit is the present size of the table, so a write that would make it longer
                // fails as on a full disk. It is lifted again before the count is checked and the
                // window closes.
                FileSizeLimit full(QFileInfo(table).size());
                w.PARSESALES(file);
            }
            EXPECT_EQ(w.NORDERS, 0);
            EXPECT_EQ(w.OORDERS->RecCount(), 3u);
        },
        true);
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("ERROR ADDING RECORD"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Could not add a new order to the file."));
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR"));
    {
        DBSERVER t(table, false);
        EXPECT_EQ(t.RecCount(), 3u);
    }

    // An exclusively opened table writes the order at its commit: the
    // refused commit is said and the order not counted.
    messages.clear();
    {
        // Here the limit covers the whole life of the window, including its closing, so a late
        // write cannot add the row unnoticed either.
        FileSizeLimit full(QFileInfo(table).size());
        run([&](E_COMMERCE &w) {
            w.PARSESALES(file);
            EXPECT_EQ(w.NORDERS, 0);
        });
    }
    // The number of boxes is left open in this part; the check makes sure there is one before
    // last() is used.
    ASSERT_FALSE(messages.boxes().empty());
    EXPECT_EQ(messages.last().text, QStringLiteral("Could not add a new order to the file."));
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR"));
    DBSERVER t(table, false);
    EXPECT_EQ(t.RecCount(), 3u);
}

// The window shows C300 with a payment method typed and the focus still in
// the field; the table moves, then the field is left. No other order
// changes, read back from the file byte for byte.
TEST_F(WebOrderWindowTest, EveryWayTheTableMovesUnderTheFieldsWritesOnlyTheOrderTypedOn)
{
    // One way of moving the table: the action, the record numbers whose bytes may differ
    // afterwards, and what C300 then holds as its payment method.
    struct Case {
        const char *name;
        std::function<void(E_COMMERCE &)> move;
        QList<quint32> changed;
        const char *paidBy; // C300's payment method afterwards
    };
    // In the first three cases the record pointer moves without the typed text having been saved,
    // so it is dropped and no record changes. Writing TOTAL stays on C300 and takes the typed text
    // along, so record 3 changes and holds CARD.
    const Case cases[] = {
        {"Sort by number", [](E_COMMERCE &w) { w.SORTNUMBER(); }, {}, ""},
        {"Hide completed orders", [](E_COMMERCE &w) { w.HIDEDONE(); }, {}, ""},
        {"a command with the notices suspended",
         [](E_COMMERCE &w) {
             w.OORDERS->SuspendNotification();
             w.OORDERS->GoTo(1);
             w.OORDERS->ResetNotification();
         },
         {},
         ""},
        {"another field of the order written", [](E_COMMERCE &w) { w.TOTAL(20.0); }, {3}, "CARD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs untouched files, because the comparison is made against the bytes taken
        // right after the table is built.
        QFile::remove(table);
        QFile::remove(index);
        makeTable();
        const QList<QByteArray> before = recordBytes(table);
        run([&](E_COMMERCE &w) {
            // A field gets and loses the focus properly only in an active window, and losing it is
            // the moment when a stale text could be written to the wrong order.
            showActive(&w);
            ASSERT_EQ(number(w), QStringLiteral("C300"));
            auto *paidBy = w.findChild<QLineEdit *>(QStringLiteral("PAIDBY"));
            ASSERT_NE(paidBy, nullptr);
            typeOver(paidBy, QStringLiteral("CARD"));
            c.move(w);
            leaveField();
            // The field must agree with the row now current, or be empty when there is none. A
            // "CARD" left standing over another order would look like that order's data.
            EXPECT_EQ(paidBy->text(),
                      w.OORDERS->EOF_()
                          ? QString()
                          : w.OORDERS->FieldGet(QStringLiteral("PAIDBY")).toString().trimmed());
        });
        // Compares the raw records, so a change in a field this test does not think of is caught
        // as well.
        EXPECT_EQ(changedRecords(before, recordBytes(table)), c.changed);
        DBSERVER check(table, true, true);
        check.GoTo(3);
        EXPECT_EQ(check.FieldGet(QStringLiteral("PAIDBY")).toString().trimmed(), c.paidBy);
    }
}

} // namespace

namespace
{

// With no order shown the table stands at its end and there is no current record. The import still
// has to add its row, and must let go of its lock afterwards.
TEST_F(WebOrderWindowTest, ImportIntoAListWithNoOrderShownTakesOnlyTheFileLock)
{
    const QString file = station.program("orders.xml");
    writeFile(file, "<orders><order><orderno>N1</orderno></order></orders>");
    // Every order deleted, or every order hidden as completed; the table
    // opened for the window alone, as the window's command opens it, or
    // shared.
    const struct {
        bool hideAll;
        bool shared;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const auto &c : cases) {
        makeTable();
        // A100 is done already; marking all three makes the filter leave nothing in the list.
        if (c.hideAll)
            for (quint32 record = 1; record <= 3; ++record)
                setFields(record, {{"COMPLETE", true}});
        messages.clear();
        AccessLevel = 3;
        run(
            [&](E_COMMERCE &w) {
                if (c.hideAll) {
                    w.HIDEDONE();
                } else {
                    messages.answer(MessageReply::Yes);
                    w.DELETEALL();
                }
                // Makes sure the list really is empty before the import; otherwise the case would
                // pass without testing anything.
                ASSERT_TRUE(w.OORDERS->EOF_());
                w.PARSESALES(file);
                EXPECT_EQ(w.NORDERS, 1) << c.hideAll << c.shared;
                EXPECT_FALSE(w.OORDERS->FileLocked()) << "the locks are let go";
            },
            c.shared);
        // The one box is the question before the deletion. Hiding asks nothing, and the import is
        // silent in all three cases.
        EXPECT_EQ(messages.count(), c.hideAll ? 0u : 1u) << c.hideAll << c.shared;
        DBSERVER t(table, false);
        // Skips records marked as deleted, so the bottom of the table is the last living one,
        // which has to be the order just imported.
        t.SetDeleted(true);
        t.GoBottom();
        EXPECT_EQ(t.FieldGet(QStringLiteral("ORD_NO")).toString().trimmed(), "N1")
            << c.hideAll << c.shared;
    }
}

} // namespace
