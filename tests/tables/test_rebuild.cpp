// The rebuild of flagged tables: which groups run, the maintenance question,
// the cleaning done on the way, and that the old files survive a copy or a
// swap that fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdlib>
#include <map>
#include <optional>

#include "common/globals.h"
#include "support/recorded_status.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"
#include "tables/rebuild.h"
#include "xbase/dbf.h"

namespace
{

using Row = std::map<QString, QVariant>;

// Only the start of the question is fixed here. Its end differs with the flagged group, so the
// tests check that part separately.
const QString kQuestionStart = QStringLiteral("One or more data files may be processed");

// Each test lays out a small store in a temporary folder, marks some records deleted, raises flags
// or passes a key, and calls REBUILDDATA. It then reads the files back from disk and compares them
// with the messages, flags and folders left behind.
class RebuildTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The program values are global and outlive a test. They are reset first, since a reset
        // after the folders are set would wipe them out.
        resetProgramValues();
        program = QString::fromStdString(home.path()) + QLatin1Char('/');
        data = program + QStringLiteral("POS/");
        QDir().mkpath(data);
        ::setenv("TOLVANE_HOME", home.path().c_str(), 1);
        ::setenv("TOLVANE_SETTINGS", home.file("settings").c_str(), 1);
        ProgramFolder = program;
        DataFolder = data;
        StationCode = QStringLiteral("001");
        ActiveInventoryFile = data + QStringLiteral("POSINV.DBF");
        // An active inventory is there from the start, as groups other than setup may need it.
        // Tests that want other inventory records make the table again under the same name.
        makeTable("INV", ActiveInventoryFile, {{{"PLU", "KEEP"}}});
    }
    void TearDown() override
    {
        // The default for opening tables belongs to the class, not to one object, so a test that
        // ends while it is exclusive would change how the next one opens its tables.
        DBSERVER::setExclusiveDefault(false);
        resetProgramValues();
    }

    // Makes `file` from `layout` with one record per row; the rows numbered
    // in `deleted` (1-based) are marked deleted.
    void makeTable(const char *layout, const QString &file, const std::vector<Row> &rows,
                   std::vector<int> deleted = {})
    {
        MKDBF(QString::fromLatin1(layout), file);
        DBSERVER server(file, false);
        ASSERT_TRUE(server.Used()) << file.toStdString();
        for (const Row &row : rows) {
            ASSERT_TRUE(server.Append());
            for (const auto &[name, value] : row)
                ASSERT_TRUE(server.FieldPut(name, value)) << name.toStdString();
            ASSERT_TRUE(server.Commit());
        }
        // Deleting only marks the record; it stays in the file until a pack. That is what lets a
        // test see whether a rebuild took place.
        for (int recno : deleted) {
            server.GoTo(quint32(recno));
            server.Delete();
        }
        // The table must not be held open here when the rebuild starts, because the rebuild needs
        // it exclusively.
        server.Close();
    }

    // Every record's value of `field`, deleted ones included, in file order.
    static QStringList column(const QString &file, const char *field)
    {
        QStringList values;
        DBSERVER server(file, false);
        EXPECT_TRUE(server.Used()) << file.toStdString();
        // With marked records shown, an untouched table reads A, B and a packed one only B. Hiding
        // them would make the two look alike.
        server.SetDeleted(false);
        for (bool more = server.GoTop() && !server.EOF_(); more;
             more = server.Skip(1) && !server.EOF_())
            values.append(server.FieldGet(QString::fromLatin1(field)).toString().trimmed());
        return values;
    }

    static QByteArray bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Files left in `folder` besides the tables the test made.
    static QStringList leftovers(const QString &folder)
    {
        // These patterns cover the working copies and the set-aside files of a rebuild, so an
        // empty list means that it tidied up after itself.
        return QDir(folder).entryList(
            {QStringLiteral("temp9*"), QStringLiteral("*.old"), QStringLiteral("*.new")},
            QDir::Files);
    }

    testsupport::TempFolder home{"tolvane_rebuild"};
    QString program;
    QString data;
    RecordedStatus statusLine;
    // This refers to the list kept by the member above, which must be declared first because
    // members are initialised in that order.
    const QStringList &statusLines = statusLine.lines();
};

TEST_F(RebuildTest, NoEntryAndNoKeyAsksWithNoNameAndProcessesNothing)
{
    const QString invoices = program + QStringLiteral("invoices.dbf");
    makeTable("INVOICE", invoices, {{{"FNAME", "A"}}, {{"FNAME", "B"}}}, {1});
    ScriptedMessages messages;
    messages.answer(MessageReply::Ok);

    EXPECT_TRUE(REBUILDDATA());

    // The two boxes are the question and the closing notice. No flag is raised, so the notice
    // comes although no table was packed.
    ASSERT_EQ(messages.count(), 2u);
    const MessageRequest question = messages.boxes()[0];
    EXPECT_EQ(question.title, QStringLiteral("OPTION"));
    EXPECT_TRUE(question.text.startsWith(kQuestionStart));
    // The text stops after the two line breaks; a flagged group would have its name there.
    EXPECT_TRUE(question.text.endsWith(QStringLiteral("the Cancel button.\r\r")));
    EXPECT_EQ(messages.last().text, QStringLiteral("File maintenance complete. Thank You."));
    EXPECT_EQ(messages.last().title, QStringLiteral("DONE"));
    EXPECT_EQ(column(invoices, "FNAME"), QStringList({"A", "B"}));
}

TEST_F(RebuildTest, QuestionNamesTheLastFlaggedGroupAndCancelRebuildsNothing)
{
    const QString clients = program + QStringLiteral("clients.dbf");
    makeTable("CLIENT", clients, {{{"FNAME", "A"}}, {{"FNAME", "B"}}}, {1});
    // Two groups are flagged, but the question names only Clients, the later one.
    RebuildFlags[RebuildInventory] = true;
    RebuildFlags[RebuildClients] = true;
    ScriptedMessages messages;
    messages.answer(MessageReply::Cancel);

    EXPECT_FALSE(REBUILDDATA());

    ASSERT_EQ(messages.count(), 1u);
    EXPECT_TRUE(messages.last().text.endsWith(QStringLiteral("button.\r\rClients")));
    EXPECT_EQ(column(clients, "FNAME"), QStringList({"A", "B"}));
    // Cancel keeps the flag raised, so the request for a rebuild is not lost.
    EXPECT_TRUE(RebuildFlags[RebuildClients]);
    EXPECT_FALSE(DBSERVER::exclusiveDefault());
    DBSERVER opened(clients);
    // A table opened without saying how must be shared again after a cancelled rebuild.
    EXPECT_TRUE(opened.Shared());
}

TEST_F(RebuildTest, SetupKeyRebuildsTheFiveSetupTablesWithoutAsking)
{
    ActiveInventoryFile.clear(); // the setup group needs no inventory
    RebuildFlags[RebuildSetup] = true;
    const QString setup = program + QStringLiteral("SETUP.DBF");
    const QString staff = program + QStringLiteral("staff.dbf");
    makeTable("SETUP", setup, {{{"LOC", "OLD"}}, {{"LOC", "POS"}}}, {1});
    makeTable("STAFF", staff, {{{"USERNAM", "ZED"}}, {{"USERNAM", "GONE"}}, {{"USERNAM", "AMY"}}},
              {2});
    {
        DBSERVER s(staff, false);
        // The index is built while the table has three records. Packing out GONE moves AMY from
        // record 3 to record 2, so an index kept from before would point to the wrong place.
        ASSERT_TRUE(s.CreateIndex(program + QStringLiteral("STAFF.CDX"), "STAFF", "USERNAM"));
    }
    makeTable("DEPT", program + QStringLiteral("dept.dbf"), {{{"DEPT", "X"}}, {{"DEPT", "Y"}}},
              {1});
    makeTable("CATEGORY", program + QStringLiteral("category.dbf"),
              {{{"CATEGORY", "X"}}, {{"CATEGORY", "Y"}}}, {2});
    std::vector<Row> keys;
    // The table starts with 640 keys and the rebuild is expected to fill it up to 650, numbering
    // the new ones on from 641.
    for (int n = 1; n <= 640; ++n)
        keys.push_back({{"KEYNUM", QString::number(n)}, {"KEYNAME", QString::number(n)}});
    const QString fastkeys = program + QStringLiteral("fastkeys.dbf");
    makeTable("FASTKEYS", fastkeys, keys);
    ScriptedMessages messages; // no question, no closing notice

    EXPECT_TRUE(REBUILDDATA(QStringLiteral("setup")));

    EXPECT_EQ(messages.count(), 0u);
    EXPECT_FALSE(RebuildFlags[RebuildSetup]);
    EXPECT_EQ(column(setup, "LOC"), QStringList({"POS"}));
    EXPECT_EQ(column(program + QStringLiteral("dept.dbf"), "DEPT"), QStringList({"Y"}));
    EXPECT_EQ(column(program + QStringLiteral("category.dbf"), "CATEGORY"), QStringList({"X"}));
    EXPECT_EQ(column(staff, "USERNAM"), QStringList({"ZED", "AMY"}));
    {
        // The staff index matches the packed table: in name order and found by seek.
        DBSERVER s(staff, false);
        ASSERT_TRUE(s.SetIndex(program + QStringLiteral("STAFF.CDX")));
        ASSERT_TRUE(s.GoTop());
        // AMY comes first in name order although ZED is record 1, so this shows that the index is
        // in use and not the file order.
        EXPECT_EQ(s.FieldGet("USERNAM").toString().trimmed(), QStringLiteral("AMY"));
        EXPECT_TRUE(s.Seek(QStringLiteral("ZED")));
        EXPECT_EQ(s.RecNo(), 1u);
        EXPECT_FALSE(s.Seek(QStringLiteral("GONE")));
    }
    DBSERVER keysTable(fastkeys, false);
    ASSERT_EQ(keysTable.RecCount(), 650u);
    // The first and last of the old keys are checked for being kept, and below them the first and
    // last of the added ones.
    for (quint32 n : {1u, 640u})
        EXPECT_TRUE(keysTable.GoTo(n) &&
                    keysTable.FieldGet("KEYNUM").toString().trimmed() == QString::number(n));
    for (quint32 n : {641u, 650u}) {
        ASSERT_TRUE(keysTable.GoTo(n));
        EXPECT_EQ(keysTable.FieldGet("KEYNUM").toString().trimmed(), QString::number(n));
        EXPECT_EQ(keysTable.FieldGet("KEYNAME").toString().trimmed(), QString::number(n));
        // Prices and switches in this table are text, so the new keys need the words "0.00" and
        // "FALSE" and not blanks.
        EXPECT_EQ(keysTable.FieldGet("UNITPRICE1").toString().trimmed(), QStringLiteral("0.00"));
        for (const char *f : {"CREDIT", "TAX1", "TAX2", "CATKEY"})
            EXPECT_EQ(keysTable.FieldGet(f).toString().trimmed(), QStringLiteral("FALSE")) << f;
    }
    keysTable.Close();
    // The setup copy made in the data folder left nothing behind in either folder.
    EXPECT_TRUE(leftovers(program).isEmpty()) << leftovers(program).join(' ').toStdString();
    EXPECT_TRUE(leftovers(data).isEmpty()) << leftovers(data).join(' ').toStdString();
    EXPECT_FALSE(DBSERVER::exclusiveDefault());
}

TEST_F(RebuildTest, KeyInCapitalsMatchesNoGroup)
{
    const QString setup = program + QStringLiteral("SETUP.DBF");
    makeTable("SETUP", setup, {{{"LOC", "OLD"}}, {{"LOC", "POS"}}}, {1});
    ScriptedMessages messages;

    // Keys are compared with their case, so "SETUP" is not "setup". A key that matches nothing
    // still returns true, without a question or a notice, and the marked record stays.
    EXPECT_TRUE(REBUILDDATA(QStringLiteral("SETUP")));

    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(column(setup, "LOC"), QStringList({"OLD", "POS"}));
}

TEST_F(RebuildTest, InventoryStockCodesAreCleanedAndTheIndexRebuilt)
{
    makeTable("INV", ActiveInventoryFile,
              {{{"PLU", " ab-12 "}, {"NOTES", "first note"}},
               {{"PLU", ""}},
               {{"PLU", "abc"}},
               {{"PLU", "DROP"}},
               {{"PLU", "x+$y!"}, {"NOTES", "last note"}}},
              {4});
    RebuildFlags[RebuildInventory] = true;
    ScriptedMessages messages;

    EXPECT_TRUE(REBUILDDATA(QStringLiteral("inventory")));

    EXPECT_FALSE(RebuildFlags[RebuildInventory]);
    const QStringList codes = column(ActiveInventoryFile, "PLU");
    ASSERT_EQ(codes.size(), 4);
    // The blanks and the hyphen are removed and the letters put in capitals. In the same way
    // "x+$y!" loses its "!" but keeps "+" and "$".
    EXPECT_EQ(codes[0], QStringLiteral("AB12"));
    // A record with no stock code is given one of two capitals followed by digits. The test checks
    // the form only, since the code itself is not fixed.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]{2}[0-9]+$")).match(codes[1]).hasMatch())
        << codes[1].toStdString();
    // This code has nothing to strip, and its small letters are left as they are.
    EXPECT_EQ(codes[2], QStringLiteral("abc"));
    EXPECT_EQ(codes[3], QStringLiteral("X+$Y"));
    // The notes must still belong to their own records after DROP is packed out: the first and
    // last are unchanged, with the two empty ones between them.
    EXPECT_EQ(column(ActiveInventoryFile, "NOTES"),
              QStringList({"first note", "", "", "last note"}));
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("POSINV.CDX")));
    // The lowest bit of byte 28 in the table header tells that an index file of the same name
    // belongs to the table.
    EXPECT_EQ(bytes(ActiveInventoryFile).at(28) & 1, 1) << "the header says it has its index";
    DBSERVER inv(ActiveInventoryFile, false);
    EXPECT_GE(inv.OrderCount(), 1);
    EXPECT_TRUE(leftovers(data).isEmpty()) << leftovers(data).join(' ').toStdString();
}

// An inventory whose journal is too damaged to read is refused when it
// opens; its rebuild takes it as its files hold it, with the journal kept
// under another name, and it opens again with every record and its index.
TEST_F(RebuildTest, AnInventoryWhoseJournalIsDamagedIsRebuiltAsItsFilesHoldIt)
{
    makeTable("INV", ActiveInventoryFile, {{{"PLU", "ONE"}}, {{"PLU", "TWO"}}, {{"PLU", "THREE"}}});
    const QString journal = data + QStringLiteral("POSINV.JNL");
    // The filling below gives bytes from 1 to 255 and no zeros: 8 for i = 0, 139 for i = 1, 15 for
    // i = 2. The content is the same on every run, so the kept journal can be compared with it
    // later.
    QByteArray garbage(4096, '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char(1 + (i * 131 + 7) % 255);
    {
        QFile f(journal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(garbage), garbage.size());
    }
    {
        // The block shows the starting point, that a normal open is refused and the status names
        // the journal. It ends before the rebuild, so this object is gone by then.
        DBSERVER refused(ActiveInventoryFile, true);
        EXPECT_FALSE(refused.Used());
        EXPECT_TRUE(refused.Status().startsWith(QStringLiteral("Journal ") + journal +
                                                QStringLiteral(" is damaged:")))
            << refused.Status().toStdString();
    }
    RebuildFlags[RebuildInventory] = true;
    ScriptedMessages messages;

    EXPECT_TRUE(REBUILDDATA(QStringLiteral("inventory")));

    EXPECT_FALSE(QFileInfo::exists(journal));
    // The journal is set aside under a new name with its bytes unchanged, so nothing in it is lost
    // by the rebuild.
    EXPECT_EQ(bytes(data + QStringLiteral("POSINV.J01")), garbage);
    EXPECT_EQ(column(ActiveInventoryFile, "PLU"), QStringList({"ONE", "TWO", "THREE"}));
    DBSERVER inv(ActiveInventoryFile, true);
    ASSERT_TRUE(inv.Used()) << inv.Status().toStdString();
    EXPECT_GE(inv.OrderCount(), 1);
}

TEST_F(RebuildTest, InventoryWithoutItsMemoFileEndsTheRebuild)
{
    QFile::remove(data + QStringLiteral("POSINV.FPT"));
    const QString invoices = program + QStringLiteral("invoices.dbf");
    makeTable("INVOICE", invoices, {{{"FNAME", "A"}}, {{"FNAME", "B"}}}, {1});
    RebuildFlags[RebuildInventory] = true;
    // Invoices are flagged too, to show that a failure in the inventory ends the whole run: their
    // marked record is still there afterwards.
    RebuildFlags[RebuildInvoices] = true;
    ScriptedMessages messages;
    messages.answer(MessageReply::Ok);

    EXPECT_FALSE(REBUILDDATA());

    // The first box was the question, answered with Ok; the last must be the error and not the
    // closing notice.
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE NOT FOUND"));
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Missing file") + data + QStringLiteral("POSINV.FPT."));
    EXPECT_EQ(column(invoices, "FNAME"), QStringList({"A", "B"}));
    EXPECT_FALSE(DBSERVER::exclusiveDefault());
}

TEST_F(RebuildTest, CardNumbersAreRemovedFromClientNotes)
{
    const QString clients = program + QStringLiteral("clients.dbf");
    makeTable("CLIENT", clients,
              {{{"NOTES", "Paid VISA 4111111111111111 12/25 thanks"}},
               {{"NOTES", "visa 4111111111111111 12/25 and AMEX 371111111111111  01/26 end"}},
               {{"NOTES", "Paid cash"}},
               // A letter whose capital is two letters does not move the cut.
               {{"NOTES", "Stra\u00dfe VISA 4111111111111111 12/25 ok"}}});
    RebuildFlags[RebuildClients] = true;
    ScriptedMessages messages;

    EXPECT_TRUE(REBUILDDATA(QStringLiteral("client")));

    EXPECT_FALSE(RebuildFlags[RebuildClients]);
    // The number and its expiry date go, along with the blanks around them, while the card's name
    // stays as it was typed. "Straße" has six letters but seven in capitals, so a position found
    // in capitalised text would cut the original one letter off.
    EXPECT_EQ(column(clients, "NOTES"),
              QStringList({"Paid VISA thanks", "visa and AMEX end", "Paid cash",
                           QStringLiteral("Stra\u00dfe VISA ok")}));
    // One status line is shown for each record, in file order, including the record with no card
    // number.
    EXPECT_EQ(statusLines, QStringList({" Checking client record 1", " Checking client record 2",
                                        " Checking client record 3", " Checking client record 4"}));
}

TEST_F(RebuildTest, ReturnsKeepTheirNotesAfterThePack)
{
    const QString rma = program + QStringLiteral("RMA.dbf");
    // The first record goes, so the others move up and must take their memo text with them. The
    // 300-character note and the short one show that each still finds its own text.
    makeTable("RMA", rma,
              {{{"PROD", "gone"}, {"NOTES", "deleted note"}},
               {{"PROD", "kept"}, {"NOTES", QString(300, QLatin1Char('n'))}},
               {{"PROD", "also"}, {"NOTES", "short"}}},
              {1});
    ScriptedMessages messages;

    EXPECT_TRUE(REBUILDDATA(QStringLiteral("RMA")));

    EXPECT_EQ(column(rma, "PROD"), QStringList({"kept", "also"}));
    EXPECT_EQ(column(rma, "NOTES"), QStringList({QString(300, QLatin1Char('n')), "short"}));
}

// Each group's key finds its table where the store keeps it, packs it and
// lowers the group's flag (the counters have none).
TEST_F(RebuildTest, EachKeyRebuildsItsOwnTable)
{
    const struct {
        const char *key;
        const char *layout;
        QString file;
        const char *field;
        QVariant gone, kept;
        // The numbers table has no flag, so its case leaves this empty and the loop then neither
        // raises nor checks one.
        std::optional<RebuildGroup> flag;
    } cases[] = {
        {"supplier", "CLIENT", program + "SUPPLIER.DBF", "FNAME", "A", "B", RebuildSuppliers},
        {"numbers", "NUMBERS", program + "NUMBERS.DBF", "LAST_PO", 1001.0, 1002.0, std::nullopt},
        {"saleslog", "SALESLOG", data + "SALES001.DBF", "PLU", "A", "B", RebuildSalesLog},
        {"exit totals", "EXITOT", data + "TOTAL001.DBF", "LOC", "A", "B", RebuildDrawerTotals},
        {"back orders", "BACKORD", data + "BACKORD.DBF", "NAME", "A", "B", RebuildBackOrders},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // The first record of each table is marked, so only the second may remain. The sales log
        // and the drawer totals carry the station code 001 in their file names.
        makeTable(c.layout, c.file, {{{c.field, c.gone}}, {{c.field, c.kept}}}, {1});
        if (c.flag)
            RebuildFlags[*c.flag] = true;
        ScriptedMessages messages;

        EXPECT_TRUE(REBUILDDATA(QString::fromLatin1(c.key)));

        EXPECT_EQ(messages.count(), 0u);
        // The expected value is compared as text, so the number 1002.0 has to read as "1002".
        EXPECT_EQ(column(c.file, c.field), QStringList({c.kept.toString()}));
        if (c.flag) {
            EXPECT_FALSE(RebuildFlags[*c.flag]);
        }
        EXPECT_TRUE(leftovers(program).isEmpty() && leftovers(data).isEmpty());
    }
}

// The invoice table and its memo, and what each failure must leave of them.
class RebuildFailureTest : public RebuildTest
{
  protected:
    void SetUp() override
    {
        // The base class has to run first: it sets the folders used below and clears the flags,
        // including the one raised at the end here.
        RebuildTest::SetUp();
        invoices = program + QStringLiteral("invoices.dbf");
        memo = program + QStringLiteral("invoices.fpt");
        makeTable("INVOICE", invoices,
                  {{{"FNAME", "A"}, {"NOTES", "note A"}}, {{"FNAME", "B"}, {"NOTES", "note B"}}},
                  {1});
        {
            DBSERVER s(invoices, false);
            ASSERT_TRUE(
                s.CreateIndex(program + QStringLiteral("invoices.cdx"), "INVOICES", "INV_NO"));
        }
        // The table says it has its index; the rebuild erases the index
        // before anything else, and with it what the table says of it.
        oldTable = bytes(invoices);
        // The bit must be set before it is cleared below; otherwise the index was never noted in
        // the table and the comparison would prove less.
        ASSERT_EQ(oldTable.at(28) & 1, 1);
        // Only the lowest bit changes, so a byte of 3 becomes 2. The tests can then compare the
        // whole file byte for byte with this copy.
        oldTable[28] = char(oldTable.at(28) & ~1);
        oldMemo = bytes(memo);
        RebuildFlags[RebuildInvoices] = true;
    }
    // A failed rebuild must leave both files as they were, the marked record included, the flag
    // raised so that the rebuild is still asked for, no working files, and tables opening as
    // shared again.
    void expectOldFilesKept()
    {
        EXPECT_EQ(bytes(invoices), oldTable);
        EXPECT_EQ(bytes(memo), oldMemo);
        EXPECT_EQ(column(invoices, "NOTES"), QStringList({"note A", "note B"}));
        EXPECT_TRUE(RebuildFlags[RebuildInvoices]);
        EXPECT_TRUE(leftovers(program).isEmpty()) << leftovers(program).join(' ').toStdString();
        EXPECT_FALSE(DBSERVER::exclusiveDefault());
    }

    QString invoices;
    QString memo;
    QByteArray oldTable;
    QByteArray oldMemo;
};

TEST_F(RebuildFailureTest, FailedCopyLeavesTheTableAndMemoUntouched)
{
    // Another program holds the table open, so it cannot be had exclusively.
    xbase::Table other;
    ASSERT_TRUE(other.open(QFile::encodeName(invoices).toStdString()));
    ScriptedMessages messages;
    // The answer declines the offered scan for corrupted records, so the rebuild ends here with
    // false.
    messages.answer(MessageReply::No);

    EXPECT_FALSE(REBUILDDATA(QStringLiteral("invoice")));
    // The other holder lets go before the files are read back, since the checks open the table
    // themselves.
    EXPECT_TRUE(other.close());

    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR"));
    EXPECT_EQ(messages.last().text, QStringLiteral("Failed to rebuild invoice file. Do you want "
                                                   "to try scanning for corrupted records?."));
    // The index is erased before the copy is tried, so it is gone even though the rebuild failed.
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("invoices.cdx")));
    expectOldFilesKept();
}

TEST_F(RebuildFailureTest, SwapStoppedHalfWayPutsTheOriginalBack)
{
    // The new table is already in place when moving its memo file in fails.
    struct FailingMemoMove : RebuildFileMover {
        QString memo;
        bool move(const QString &from, const QString &to) override
        {
            // Only the move that brings the new memo in fails. Moving the old memo back goes to
            // the same name but comes from a ".old" file, so it is let through and the original
            // pair can be restored.
            if (to == memo && !from.endsWith(QStringLiteral(".old")))
                return false;
            return QFile::rename(from, to);
        }
    } failing;
    failing.memo = memo;
    // The failing mover is in use only while this object lives, so the rebuild in the next test
    // has the usual one again.
    ScopedService<RebuildFileMover> moving(failing);
    ScriptedMessages messages;
    messages.answer(MessageReply::No);

    EXPECT_FALSE(REBUILDDATA(QStringLiteral("invoice")));

    EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR"));
    expectOldFilesKept();
}

TEST_F(RebuildFailureTest, SuccessfulRebuildReplacesTableAndMemoAsAPair)
{
    ScriptedMessages messages;

    EXPECT_TRUE(REBUILDDATA(QStringLiteral("invoice")));

    EXPECT_FALSE(RebuildFlags[RebuildInvoices]);
    EXPECT_EQ(column(invoices, "FNAME"), QStringList({"B"}));
    // The note belongs to the record that was kept, so the new table and the new memo file fit
    // together.
    EXPECT_EQ(column(invoices, "NOTES"), QStringList({"note B"}));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("invoices.cdx")));
    // The old index is not made again for this table, so the header must not claim one.
    EXPECT_EQ(bytes(invoices).at(28) & 1, 0);
    EXPECT_TRUE(leftovers(program).isEmpty()) << leftovers(program).join(' ').toStdString();
    DBSERVER opened(invoices);
    EXPECT_TRUE(opened.Shared());
}

} // namespace
