// The index builders: the tags, keys and sequence of each index file, the
// index file named after the table, and the web-order builder's report of a
// failed first step.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <functional>
#include <vector>

#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"
#include "xbase/dbf.h"

namespace
{

// An expected order of an index file; expectOrders sets the rules for comparing it.
struct TagKey {
    const char *tag;
    const char *key;
};

class ReindexTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_reindex"};
    // Takes up the messages shown during a test, which the web-order tests count and read.
    ScriptedMessages messages;

    QString path(const QString &name) const
    {
        return QString::fromStdString(tmp.path()) + "/" + name;
    }

    // The orders an index file holds, read through a fresh table object.
    static std::vector<std::pair<QString, QString>> ordersOf(const QString &table,
                                                             const QString &index)
    {
        // A new object on the closed table sees only what reached the index file, not what the
        // builder's own object still held.
        DBSERVER s(table, false);
        EXPECT_TRUE(s.SetIndex(index)) << s.Status().toStdString();
        std::vector<std::pair<QString, QString>> orders;
        // Orders are numbered from 1, not 0.
        for (int i = 1; i <= s.OrderCount(); ++i)
            orders.emplace_back(s.OrderName(i), s.OrderKey(i));
        return orders;
    }

    // Compares by position, as programs may pick an order by its number. The size check comes
    // first because the loop indexes both lists. ASSERT macros need a function that returns void,
    // which is why the helpers returning a list use EXPECT.
    static void expectOrders(const std::vector<std::pair<QString, QString>> &actual,
                             const std::vector<TagKey> &expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            // Tags are stored in at most ten capitals.
            EXPECT_EQ(actual[i].first, QString::fromLatin1(expected[i].tag).left(10).toUpper())
                << "order " << i + 1;
            // Letter case doesn't count in a key, so "upper(EMAIL)" and "UPPER(EMAIL)" are the
            // same.
            EXPECT_EQ(actual[i].second.toUpper(), QString::fromLatin1(expected[i].key).toUpper())
                << "order " << i + 1;
        }
    }

    // Builds the index of a new table with `layout` and returns its orders.
    std::vector<std::pair<QString, QString>>
    build(const QString &layout, const QString &table, const QString &index,
          const std::function<void(DBSERVER &, const QString &)> &builder, const QString &arg)
    {
        MKDBF(layout, path(table));
        {
            // The inner block closes and destroys this object before ordersOf opens the same table
            // again.
            DBSERVER s(path(table), false);
            // What `arg` holds depends on the builder: the index path for most, but the table path
            // for the stock builders.
            builder(s, arg);
            s.Close();
        }
        EXPECT_TRUE(QFile::exists(path(index))) << index.toStdString();
        return ordersOf(path(table), path(index));
    }
};

// The nine orders that follow the first one, shared by the client and supplier tests. LASTPURCHASE
// is longer than ten characters and is compared as LASTPURCHA.
const std::vector<TagKey> kClientOrders = {{"COMPANY", "UPPER(COMPANY)"},
                                           {"CUSTNO", "UPPER(CUSTNO)"},
                                           {"ZIP", "UPPER(ZIP)"},
                                           {"STATE", "UPPER(STATE+CITY)"},
                                           {"LASTPURCHASE", "DESCEND(LPURCHASE)"},
                                           {"EMAIL", "upper(EMAIL)"},
                                           {"WORKPHONE", "WORKPHONE"},
                                           {"CLIENTTYPE", "Upper(CLIENTTYPE)"},
                                           {"ACCTNO", "Upper(ACCTNO)"}};

// `rest` is taken by value, so the shared constant list stays as it is.
std::vector<TagKey> withFirst(const char *tag, const char *key, std::vector<TagKey> rest)
{
    rest.insert(rest.begin(), {tag, key});
    return rest;
}

TEST_F(ReindexTest, ClientIndexHoldsTenOrdersInSequenceWithNewestPurchaseFirst)
{
    MKDBF("CLIENT", path("CLIENTS.DBF"));
    {
        DBSERVER s(path("CLIENTS.DBF"), false);
        // Names are in alphabetical order but dates are not. The expected BAKER, CLARK, ADAMS
        // therefore matches neither the record order nor the name order, only the newest purchase
        // first.
        const std::vector<std::pair<const char *, QDate>> rows = {{"ADAMS", QDate(2020, 3, 1)},
                                                                  {"BAKER", QDate(2023, 7, 9)},
                                                                  {"CLARK", QDate(2021, 1, 5)}};
        for (const auto &[name, day] : rows) {
            ASSERT_TRUE(s.Append());
            s.FieldPut("LNAME", QString::fromLatin1(name));
            s.FieldPut("LPURCHASE", day);
        }
        s.Commit();
        // An index file already there (in another letter case, with an order
        // of its own) is replaced, not added to.
        s.CreateIndex(path("clients.cdx"), "OLD", "LNAME");
        s.CreateOrder("JUNK", path("clients.cdx"), "FNAME");
        CLIENTREINDEX(s, path("CLIENTS.CDX"));
        s.Close();
    }
    const QStringList cdx =
        QDir(QString::fromStdString(tmp.path())).entryList({"*.cdx", "*.CDX"}, QDir::Files);
    // Either spelling of the name may survive, but only one file. On a file system that tells
    // letter case apart, a leftover clients.cdx would make it two.
    ASSERT_EQ(cdx.size(), 1) << cdx.join(",").toStdString();
    const QString index = path(cdx.first());
    expectOrders(ordersOf(path("CLIENTS.DBF"), index),
                 withFirst("CLIENTS", "UPPER(LNAME)", kClientOrders));

    DBSERVER s(path("CLIENTS.DBF"), false);
    s.SetIndex(index);
    // The sixth order is LASTPURCHASE: the file's own tag is first and that one is fifth in
    // kClientOrders.
    ASSERT_TRUE(s.SetOrder(6));
    QStringList names;
    for (s.GoTop(); !s.EOF_(); s.Skip())
        names << s.FieldGet("LNAME").toString().trimmed();
    EXPECT_EQ(names, QStringList({"BAKER", "CLARK", "ADAMS"}));
}

// Layout and builder are the same as for clients; only the file name differs, and with it the
// first tag.
TEST_F(ReindexTest, SupplierIndexTakesItsFirstTagFromTheFileName)
{
    expectOrders(
        build("CLIENT", "SUPPLIER.DBF", "SUPPLIER.CDX", CLIENTREINDEX, path("SUPPLIER.CDX")),
        withFirst("SUPPLIER", "UPPER(LNAME)", kClientOrders));
}

TEST_F(ReindexTest, InvoiceIndexOrders)
{
    expectOrders(
        build("INVOICE", "INVOICES.DBF", "INVOICES.CDX", INVOICEREINDEX, path("INVOICES.CDX")),
        {{"INVOICES", "Upper(LNAME)"},
         {"COMPANY", "UPPER(COMPANY)"},
         {"ACCTNO", "ACCTNO"},
         {"INV_DATE", "DESCEND(INV_DATE)"},
         {"INV_NO", "INV_NO"}});
}

// The inventory and purchase-order builders name the index after the table.
TEST_F(ReindexTest, StockIndexesSitBesideTheirTableUnderItsBaseName)
{
    // These builders get no index path. `index` is where the file must turn up, and `build` fails
    // if it isn't there.
    struct Case {
        const char *layout;
        const char *table;
        const char *index;
        std::function<void(DBSERVER &, const QString &)> builder;
        const char *lastTag;
    };
    const std::vector<Case> cases = {
        {"INV", "ABCINV.DBF", "ABCINV.CDX", INVENTORYREINDEX, "YTDTOTAL"},
        {"INV", "POSINV.DBF", "POSINV.CDX", INVENTORYREINDEX, "YTDTOTAL"},
        {"ORDER", "PO1001.POS", "PO1001.CDX", POREINDEX, "REORDERNO"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        // Cuts off ".CDX", which leaves the expected first tag, for example PO1001.
        const QString base = QString::fromLatin1(c.index).chopped(4);
        // TagKey keeps only a pointer, and the byte array behind it lives until this whole
        // statement ends. Moving the expected list into a variable of its own would leave that
        // pointer dangling.
        expectOrders(build(c.layout, c.table, c.index, c.builder, path(c.table)),
                     {{base.toLatin1().constData(), "UPPER(PROD)"},
                      {"PLU", "UPPER(PLU)"},
                      {"DEPT", "UPPER(DEPT)+UPPER(PLU)"},
                      {"SUPPLIER", "UPPER(SUPPLIER)+UPPER(PLU)"},
                      {c.lastTag, c.lastTag}});
    }
}

TEST_F(ReindexTest, IndexFileNameReplacesTheTextAfterTheLastDot)
{
    // The dot in STORE.V2 must not be taken for the extension. Folder and base name keep their
    // spelling, and the new extension is in capitals even after ".dbf".
    const std::vector<std::pair<QString, QString>> cases = {
        {"POS/POSINV.DBF", "POS/POSINV.CDX"},
        {"/data/po/PO1001.POS", "/data/po/PO1001.CDX"},
        {"C:\\STORE.V2\\ABCINV.dbf", "C:\\STORE.V2\\ABCINV.CDX"},
    };
    for (const auto &[table, index] : cases)
        EXPECT_EQ(indexFileOf(table), index) << table.toStdString();
}

TEST_F(ReindexTest, WebOrderIndexOrders)
{
    // The first tag comes from a long file name: January_2024_orders is cut to ten characters and
    // put in capitals, giving JANUARY_20.
    expectOrders(build("ECOM", "January_2024_orders.dbf", "January_2024_orders.cdx", ORDERSREINDEX,
                       path("January_2024_orders.cdx")),
                 {{"JANUARY_20", "UPPER(LNAME)"},
                  {"COMPANY", "UPPER(COMPANY)"},
                  {"ORD_NO", "UPPER(ORD_NO)"},
                  {"ORDATE", "DESCEND(ORDATE)"}});
    // A build that succeeds shows no message.
    EXPECT_EQ(messages.count(), 0u);
}

// A web-order table without LNAME: the first order cannot be made, which is
// said once, and the three named orders are still added.
TEST_F(ReindexTest, WebOrderIndexReportsAFailedFirstStepAndGoesOn)
{
    const QString table = path("ORDERS.DBF");
    // Created directly with its own field list, because the ECOM layout used above has the LNAME
    // field that must be absent here.
    ASSERT_TRUE(xbase::Table::create(
                    table.toStdString(),
                    {{"COMPANY", 'C', 30, 0}, {"ORD_NO", 'C', 16, 0}, {"ORDATE", 'D', 8, 0}})
                    .ok());
    {
        DBSERVER s(table, false);
        ORDERSREINDEX(s, path("ORDERS.CDX"));
        s.Close();
    }
    // Has to hold before last() is read, so it stops the test if there was no message.
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text, "createindex failed");
    EXPECT_EQ(messages.last().title, "MESSAGE");
    // With the first order gone the named ones move up, and COMPANY is now order 1.
    expectOrders(ordersOf(table, path("ORDERS.CDX")), {{"COMPANY", "UPPER(COMPANY)"},
                                                       {"ORD_NO", "UPPER(ORD_NO)"},
                                                       {"ORDATE", "DESCEND(ORDATE)"}});
}

} // namespace
