// The web-order window over a real monthly order table: its start, the
// sorts, hiding completed orders, the rebuild of the index and the deletion
// of completed orders.
#include "webstore_fixture.h"

#include "common/globals.h"
#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"
#include "webstore/weborderwin.h"

#include <QDir>
#include <QPlainTextEdit>
#include <algorithm>

namespace
{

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

class WebOrderWindowTest : public WebstoreTest
{
  protected:
    QString table = station.program("E_COMMERCE/March_2026_orders.dbf");
    QString index = station.program("E_COMMERCE/March_2026_orders.cdx");
    ScriptedMessages messages;
    ScriptedDialogs dialogs;

    void makeTable(bool withIndex = true)
    {
        MKDBF(QStringLiteral("ECOM"), table);
        DBSERVER t(table, false);
        ASSERT_TRUE(t.Used());
        for (const Order &o : kOrders) {
            ASSERT_TRUE(t.Append());
            t.FieldPut(QStringLiteral("ORD_NO"), QString::fromLatin1(o.number));
            t.FieldPut(QStringLiteral("LNAME"), QString::fromLatin1(o.lastName));
            t.FieldPut(QStringLiteral("COMPANY"), QString::fromLatin1(o.company));
            t.FieldPut(QStringLiteral("ORDATE"), o.date);
            t.FieldPut(QStringLiteral("COMPLETE"), o.complete);
            t.FieldPut(QStringLiteral("TOTAL"), 12.5);
            t.FieldPut(QStringLiteral("ITEMLIST"), QStringLiteral("MUG  %1\r\n").arg(o.number));
            t.Commit();
        }
        if (withIndex)
            ORDERSREINDEX(t, index);
        t.Close();
    }

    // Opens the window over the table and runs `body` in it before closing.
    void run(const std::function<void(E_COMMERCE &)> &body)
    {
        dialogs.then([&](QDialog *d) {
            auto *w = qobject_cast<E_COMMERCE *>(d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return 0;
            body(*w);
            w->PBCLOSE();
            return d->result();
        });
        controls::openWindow(QStringLiteral("E_COMMERCE"), nullptr,
                             WebOrderWindowArgs{new DBSERVER(table, false), index});
    }

    static QString number(E_COMMERCE &w)
    {
        return w.OORDERS->FieldGet(QStringLiteral("ORD_NO")).toString().trimmed();
    }
};

TEST_F(WebOrderWindowTest, OpensInDateOrderOnTheLastOrderAndSortsHidesAndShows)
{
    makeTable();
    run([&](E_COMMERCE &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("MARCH 2026 ORDERS"));
        EXPECT_EQ(w.grid()->Columns().size(), 14);
        EXPECT_EQ(w.grid()->Columns().first()->Name, QStringLiteral("COMPLETE"));
        // Newest first, on the last: the oldest order.
        EXPECT_EQ(number(w), QStringLiteral("C300"));
        EXPECT_EQ(w.findChild<QPlainTextEdit *>(QStringLiteral("ITEMLIST"))->toPlainText(),
                  QStringLiteral("MUG  C300\n"));
        EXPECT_DOUBLE_EQ(w.TOTAL().toDouble(), 12.5);
        w.TOTAL(20.0);
        EXPECT_DOUBLE_EQ(w.TOTAL().toDouble(), 20.0);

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
    DBSERVER t(table, false);
    t.GoTo(3);
    EXPECT_DOUBLE_EQ(t.FieldGet(QStringLiteral("TOTAL")).toDouble(), 20.0);
}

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
        EXPECT_EQ(w.OORDERS->RecCount(), 3u);
        w.HIDEDONE();
        messages.answer(MessageReply::Yes);
        w.PBDELETEALL();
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
        w.OORDERS->GoTo(1);
        w.OORDERS->Delete();
        w.OORDERS->Commit();
        messages.clear();
        w.VIEWREINDEX();
        EXPECT_EQ(messages.count(), 0u);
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
    dialogs.then([&](QDialog *d) {
        auto *w = qobject_cast<E_COMMERCE *>(d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return 0;
        // Proceed, yes to a table of another month, no at the duplicate.
        messages.answer({MessageReply::Ok, MessageReply::Yes, MessageReply::No});
        w->NEWORDERS();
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
    auto f = [&](const char *name) { return t.FieldGet(QString::fromLatin1(name)); };
    t.GoTo(4);
    EXPECT_EQ(f("ORD_NO").toString().trimmed(), QStringLiteral("W1"));
    EXPECT_EQ(f("ORDATE").toDate(), QDate(2017, 3, 9));
    EXPECT_EQ(f("FNAME").toString().trimmed(), QStringLiteral("John Paul"));
    EXPECT_EQ(f("COMPANY").toString().trimmed(), QStringLiteral("Tea &amp; Co"));
    EXPECT_EQ(f("STATE").toString().trimmed(), QStringLiteral("ON"));
    EXPECT_EQ(f("TAX1NAME").toString().trimmed(), QStringLiteral("GST"));
    EXPECT_DOUBLE_EQ(f("TAX1RATE").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(f("TAX1TOTAL").toDouble(), 1.5);
    // No name for the second tax: nothing of it is taken.
    EXPECT_DOUBLE_EQ(f("TAX2RATE").toDouble(), 0);
    EXPECT_DOUBLE_EQ(f("TAX2TOTAL").toDouble(), 0);
    EXPECT_DOUBLE_EQ(f("TOTAL").toDouble(), 10.5);
    EXPECT_FALSE(f("COMPLETE").toBool());
    auto line = [](const char *code, const char *text, const char *qty, const char *total) {
        return QString::fromLatin1(code).leftJustified(16) + QStringLiteral("  ") +
               QString::fromLatin1(text).leftJustified(37) + QLatin1Char(' ') +
               QString::fromLatin1(qty).rightJustified(8) + QStringLiteral("  ") +
               QString::fromLatin1(total).rightJustified(10) + QStringLiteral("\r\n");
    };
    EXPECT_EQ(f("ITEMLIST").toString(),
              line("A-1", "RED MUG  L", "2.00", "9.00") + line("B-2", "TEA  ", "1.00", "3.00"));
    EXPECT_TRUE(f("XMLLIST").toString().startsWith(QLatin1String("<ITEM><SKU>A-1</SKU>")));
    EXPECT_EQ(f("SHIPTO").toString(),
              QStringLiteral("Ann Lee\r\n1 Main St\r\nYork  ON\r\nCA  M1M 1M1"));
    t.GoTo(5);
    EXPECT_EQ(f("ORD_NO").toString().trimmed(), QStringLiteral("W2"));
    EXPECT_EQ(f("ORDATE").toDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(f("TAX1RATE").toDouble(), 7.5);
    EXPECT_TRUE(f("FNAME").toString().trimmed().isEmpty());
}

TEST(WebOrderLines, ColumnsAreCutAndOverflowShowsAsterisks)
{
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
    options.cutName = "orders2.xml";
    options.cutBytes = 30;
    testsupport::FtpServer server(options);
    if (!testsupport::FtpServer::pyftpdlibInstalled())
        GTEST_SKIP() << "python3-pyftpdlib is not installed";
    ASSERT_TRUE(server.available());
    makeTable();
    QDir(server.home()).mkpath("orders");
    const QByteArray one = "<orders><order><orderno>W1</orderno>"
                           "<billing_last_name>lee</billing_last_name></order></orders>";
    writeFile(server.home() + "/orders/orders1.xml", one);
    writeFile(server.home() + "/orders/orders2.xml",
              "<orders><order><orderno>W2</orderno>"
              "<billing_last_name>cut short</billing_last_name></order></orders>");
    writeFile(server.home() + "/orders/stock.xml", one);
    SETINISTRING("EC_FTP", "USER", ini(), testsupport::FtpServer::user());
    writeFtpPassword("EC_FTP", ini(), testsupport::FtpServer::password());
    SETINISTRING("EC_FTP", "SERVER", ini(), server.address());
    SETINISTRING("EC_FTP", "ORDERFOLDER", ini(), "orders/");
    run([&](E_COMMERCE &w) {
        // Another month's table: yes; the cut file's error; import the one
        // whole file.
        messages.answer({MessageReply::Yes, MessageReply::Yes});
        w.FTPNEWORDERS();
        EXPECT_EQ(w.AREMOTE.size(), 2);
        EXPECT_EQ(w.NORDERS, 1);
        EXPECT_FALSE(w.LCONNECTED);
        EXPECT_EQ(DialogNumber, 0);
        EXPECT_EQ(readFile(w.CLOCALDIR + "orders1.xml"), one);
        EXPECT_FALSE(QFile::exists(w.CLOCALDIR + "orders2.xml"));
        EXPECT_FALSE(QFile::exists(w.CLOCALDIR + "stock.xml"));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("1 web store orders added to March 2026 orders."));
        bool named = false;
        for (const MessageRequest &box : messages.boxes())
            named =
                named || box.text.startsWith(QLatin1String("Could not receive file orders2.xml"));
        EXPECT_TRUE(named);

        // Again: not fetched again when the user says no, nothing imported.
        messages.clear();
        messages.answer({MessageReply::Yes, MessageReply::No});
        w.FTPNEWORDERS();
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

TEST_F(WebOrderWindowTest, DownloadWithoutSettingsConnectsToNothing)
{
    makeTable();
    run([&](E_COMMERCE &w) {
        messages.answer(MessageReply::Yes);
        w.FTPNEWORDERS();
        EXPECT_EQ(messages.last().title, QStringLiteral("USER INFO INCOMPLETE"));
        EXPECT_EQ(DialogNumber, 0);
        EXPECT_EQ(w.NORDERS, 0);
    });
}

} // namespace
