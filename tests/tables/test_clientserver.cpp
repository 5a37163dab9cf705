// The client record class: which file it opens for each kind of argument,
// the index files it attaches and the order it selects, the ten client
// orders, its field descriptions and the customer number read back whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/clientserver.h"
#include "tables/layouts.h"
#include "tables/reindex.h"

namespace
{

// Tests that need client rows call fill(), and most then open the table through CLIENTSERVER. A
// plain DBSERVER does the raw work of writing rows and building index files.
class ClientServerTest : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_clientserver"};

    // Two clients, with the index file beside the table.
    static void fill(const QString &file, bool withIndex = true)
    {
        // A table that is already there is kept and added to, so filling the same new file twice
        // would give four records, not two.
        if (!QFile::exists(file))
            MKDBF(QStringLiteral("CLIENT"), file);
        DBSERVER t(file, false);
        // An ASSERT in a helper returns from the helper alone; the test that called it runs on
        // with whatever was written so far.
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        // Zeller goes in first so that file order and last-name order differ: record 1 is Zeller,
        // while UPPER(LNAME) puts Abbot, record 2, on top. Reading Abbot on opening thus shows
        // that an order is selected.
        for (const char *last : {"Zeller", "Abbot"}) {
            ASSERT_TRUE(t.Append());
            t.FieldPut(QStringLiteral("LNAME"), QString::fromLatin1(last));
        }
        t.Commit();
        // The index is named CLIENTS.CDX whatever the table is called, so COPY/old.dbf gets one
        // too and is expected to open in last-name order like the others.
        if (withIndex)
            CLIENTREINDEX(t, QFileInfo(file).path() + QStringLiteral("/CLIENTS.CDX"));
        t.Close();
    }
    // FileSpec() may be relative, as with the bare-name case; made absolute against the current
    // folder it can be compared.
    static QString path(const DBSERVER &t) { return QFileInfo(t.FileSpec()).absoluteFilePath(); }
};

TEST_F(ClientServerTest, OpensTheFileEachArgumentNames)
{
    const QString clients = tablePath(StoreTable::Clients);
    fill(clients);
    const QString copyFolder = station.program(QStringLiteral("COPY/"));
    QDir().mkpath(copyFolder);
    // This copy holds the same two clients as the main table, so the names read back cannot tell
    // the files apart; the path comparison below does.
    fill(copyFolder + QStringLiteral("old.dbf"));

    const QString before = QDir::currentPath();
    // A bare "clients.dbf" is looked up in the current folder. That folder belongs to the whole
    // process, hence the saved value put back after the loop.
    QDir::setCurrent(ProgramFolder);
    struct Case {
        const char *name;
        QString argument;
        QString opened;
    } cases[] = {
        {"no argument", {}, clients},
        {"bare name", QStringLiteral("clients.dbf"), clients},
        {"folder", ProgramFolder, clients},
        {"other name", copyFolder + QStringLiteral("old.dbf"),
         copyFolder + QStringLiteral("old.dbf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CLIENTSERVER t(c.argument);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        EXPECT_FALSE(t.HasStatus());
        // The bare name is given in lower case, so both paths are lowered before they are
        // compared.
        EXPECT_EQ(path(t).toLower(), QFileInfo(c.opened).absoluteFilePath().toLower());
        EXPECT_TRUE(t.Shared());
        EXPECT_FALSE(t.ReadOnly());
        EXPECT_EQ(t.HyperLabel(), (HYPERLABEL{"CLIENTSERVER", "ClientServer", {}, "ClientServer"}));
        // The index file beside it is attached, order 1: last name first.
        EXPECT_EQ(t.OrderNumber(), 1);
        EXPECT_EQ(t.LNAME().trimmed(), QStringLiteral("Abbot"));
    }
    QDir::setCurrent(before);
}

TEST_F(ClientServerTest, IndexFilesBesideTheTable)
{
    const QString clients = tablePath(StoreTable::Clients);
    // Both files must go: fill() would add to an old table, and a leftover index beside it would
    // be attached although this case wants none.
    QFile::remove(clients);
    QFile::remove(tableIndexPath(StoreTable::Clients));
    fill(clients, false);
    {
        // No index: file order, first record current.
        CLIENTSERVER t(clients);
        ASSERT_TRUE(t.Used());
        EXPECT_EQ(t.OrderCount(), 0);
        EXPECT_EQ(t.OrderNumber(), 0);
        EXPECT_EQ(t.RecNo(), 1u);
    }
    {
        // A CLIENT2 index beside CLIENTS is attached after it; order 1 stays.
        DBSERVER raw(clients, false);
        CLIENTREINDEX(raw, ProgramFolder + QStringLiteral("CLIENTS.CDX"));
        raw.ClearIndex();
        raw.CreateOrders(ProgramFolder + QStringLiteral("CLIENT2.CDX"),
                         {{QStringLiteral("CLIENT2"), QStringLiteral("UPPER(FNAME)")}});
        raw.Close();
        CLIENTSERVER t(clients);
        // Ten orders from CLIENTS.CDX and one from CLIENT2.CDX make eleven. Had CLIENT2 come
        // first, order 1 would be UPPER(FNAME) and the ten would each move up by one.
        EXPECT_EQ(t.OrderCount(), 11);
        EXPECT_EQ(t.OrderNumber(), 1);
        EXPECT_EQ(t.LNAME().trimmed(), QStringLiteral("Abbot"));
    }
    {
        // Attached again by its full path, as the register does, orders 1
        // to 10 keep their numbers.
        QFile::remove(ProgramFolder + QStringLiteral("CLIENT2.CDX"));
        CLIENTSERVER t(clients);
        t.SetIndex(tableIndexPath(StoreTable::Clients));
        EXPECT_TRUE(t.SetOrder(6));
        EXPECT_EQ(t.OrderKey(6).toUpper(), QStringLiteral("DESCEND(LPURCHASE)"));
    }
    // A file that is not there leaves the object unopened, silently.
    CLIENTSERVER missing(ProgramFolder + QStringLiteral("nothere.dbf"));
    EXPECT_FALSE(missing.Used());
    EXPECT_TRUE(missing.HasStatus());
}

TEST_F(ClientServerTest, TenOrdersInTheirNumbers)
{
    fill(tablePath(StoreTable::Clients));
    CLIENTSERVER t(tablePath(StoreTable::Clients));
    // The position in this list is the order number less one: keys[5], DESCEND(LPURCHASE), is
    // order 6. Inserting a key in the middle would renumber those after it.
    const char *keys[] = {"UPPER(LNAME)",      "UPPER(COMPANY)",     "UPPER(CUSTNO)", "UPPER(ZIP)",
                          "UPPER(STATE+CITY)", "DESCEND(LPURCHASE)", "UPPER(EMAIL)",  "WORKPHONE",
                          "UPPER(CLIENTTYPE)", "UPPER(ACCTNO)"};
    ASSERT_EQ(t.OrderCount(), 10);
    for (int order = 1; order <= 10; ++order)
        EXPECT_EQ(t.OrderKey(order).toUpper(), QString::fromLatin1(keys[order - 1])) << order;
    // A tag name in a CDX file has at most ten characters, and this one fills them all.
    EXPECT_EQ(t.OrderName(6).toUpper(), QStringLiteral("LASTPURCHA"));

    // An empty table opens at its end.
    t.Close();
    // The server is closed first, then table and index are both removed, so the new table has
    // neither old records nor an index that points to them.
    QFile::remove(tablePath(StoreTable::Clients));
    QFile::remove(tableIndexPath(StoreTable::Clients));
    MKDBF(QStringLiteral("CLIENT"), tablePath(StoreTable::Clients));
    CLIENTSERVER empty(tablePath(StoreTable::Clients));
    ASSERT_TRUE(empty.Used());
    EXPECT_TRUE(empty.EOF_());
}

TEST_F(ClientServerTest, FieldsAndAnElevenCharacterCustomerNumber)
{
    fill(tablePath(StoreTable::Clients));
    CLIENTSERVER t(tablePath(StoreTable::Clients));
    const QList<FIELDSPEC> specs = t.FIELDDESC();
    ASSERT_EQ(specs.size(), 41);
    EXPECT_EQ(specs[17].name, QStringLiteral("PR"));
    EXPECT_EQ(specs[18].name, QStringLiteral("EMAIL"));
    EXPECT_EQ(specs[14].name, QStringLiteral("LMAIL"));
    EXPECT_EQ(specs[40].name, QStringLiteral("NOTES"));
    // The descriptions do not follow the table's field order: EMAIL is field 15 in the table but
    // the nineteenth description, specs[18]. The loop below therefore finds each field by name,
    // not by position.
    EXPECT_EQ(t.FieldName(15), QStringLiteral("EMAIL"));
    const Layout *layout = findLayout(QStringLiteral("CLIENT"));
    ASSERT_NE(layout, nullptr);
    for (const FIELDSPEC &s : specs) {
        SCOPED_TRACE(s.name.toStdString());
        const int at = t.FieldPos(s.name);
        ASSERT_GT(at, 0);
        // The expected caption keeps the first letter and lowers the rest, so CUSTNO gives
        // "Custno".
        EXPECT_EQ(s.caption, s.name.left(1) + s.name.mid(1).toLower());
        EXPECT_EQ(s.type, t.FieldType(at));
        // CUSTNO is described with length 10 although the table stores more; the eleven digits
        // written below must still come back uncut.
        EXPECT_EQ(s.length, s.name == QLatin1String("CUSTNO") ? 10 : t.FieldLen(at));
        EXPECT_TRUE(s.picture.isEmpty());
        EXPECT_EQ(s.helpContext, QStringLiteral("ClientServer_") + s.name);
    }

    // The table is open shared, so the record is locked before the writes, and they are committed
    // before the lock is given up.
    ASSERT_TRUE(t.RLock());
    EXPECT_TRUE(t.CUSTNO(QStringLiteral("12345678901")));
    EXPECT_TRUE(t.PR(true));
    t.Commit();
    t.Unlock();
    EXPECT_EQ(t.CUSTNO(), QStringLiteral("12345678901"));
    EXPECT_TRUE(t.PR());
    // Two reads give two lists of their own.
    EXPECT_EQ(t.FIELDDESC().size(), 41);
    EXPECT_EQ(INDEXENTRY(t.INDEXLIST().at(1)).file, QStringLiteral("CLIENT2"));
}

} // namespace
