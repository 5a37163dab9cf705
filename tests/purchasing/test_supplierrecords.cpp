// The supplier window's record commands over a real supplier table, with
// another station as a second table object on the same file: deleting one
// or the flagged suppliers, flagging, reindexing, the duplicate check and
// the import.
#include "supplier_fixture.h"

#include <QFile>
#include <QTableView>

#include "support/named_child.h"
#include "support/recorded_status.h"
#include "support/scripted_dialogs.h"

namespace
{

TEST_F(SuppliersTest, DeleteOneSupplierMovesOnOrBack)
{
    // Record numbers follow this list: Abbot 1, Baker 2, Cole 3. The two replies queued below
    // serve the two deletions.
    fill({{"Ann", "Abbot"}, {"Bea", "Baker"}, {"Carl", "Cole"}});
    open();
    messages.answer({MessageReply::Ok, MessageReply::Ok});
    window->EDITDELETE();
    EXPECT_EQ(messages.last().title, QStringLiteral("CONFIRM DELETION"));
    // Abbot was the current supplier, so the list goes forward to the next one.
    EXPECT_EQ(last(), QStringLiteral("Baker")) << "on to the next supplier";
    // Cole has nobody after him, so here the list has to step back instead of ending up past the
    // last record.
    window->GOBOTTOM();
    window->EDITDELETE();
    EXPECT_EQ(last(), QStringLiteral("Baker")) << "the last one leaves the list on the one before";
    EXPECT_EQ(names(), QStringList({"Baker"}));
    // The raised flag marks the supplier file as needing a rebuild; a reindex that can pack the
    // file lowers it again.
    EXPECT_TRUE(RebuildFlags[RebuildSuppliers]);
    EXPECT_EQ(table().RecCount(), 3u) << "deleted, not yet packed";
    // Records 1 and 3 are the deleted ones, and the locks taken to delete them must have been
    // given back.
    EXPECT_FALSE(table().RecordLocked(1));
    EXPECT_FALSE(table().RecordLocked(3));
}

TEST_F(SuppliersTest, BulkDeleteNeedsLevelThreeAndDeletesEveryFlaggedSupplier)
{
    // Three of the four are flagged, and Baker, who is not, sits between them.
    fill({{"Ann", "Abbot", "", "", "", {}, true},
          {"Bea", "Baker"},
          {"Carl", "Cole", "", "", "", {}, true},
          {"Dan", "Dunn", "", "", "", {}, true}});
    open();
    // One level short: the command ends in a notice and all four suppliers stay.
    AccessLevel = 2;
    window->TOOLSDELETE();
    EXPECT_EQ(messages.last().title, QStringLiteral("LEVEL 2 USER"));
    EXPECT_EQ(liveRecords(), 4);

    // At level 3, in the flagged view and another order: every flagged
    // supplier of the table goes, and no lock is left behind.
    AccessLevel = 3;
    // A view and an order are set beforehand to show that neither keeps a flagged supplier from
    // being deleted.
    window->VIEWMARKED();
    table().SetOrder(SupplierOrderCompany);
    messages.answer(MessageReply::Ok);
    window->TOOLSDELETE();
    EXPECT_EQ(messages.last().title, QStringLiteral("CONFIRM BULK DELETION"));
    // Baker has no flag and so does not belong to the flagged view; the full view is restored
    // before the names are read.
    window->VIEWALL();
    EXPECT_EQ(names(), QStringList({"Baker"}));
    EXPECT_TRUE(RebuildFlags[RebuildSuppliers]);
    // Locks show up only from another table object, so a second one tries to lock each record in
    // turn.
    DBSERVER other(supplierFile(), true, false);
    // Three of the four records are deleted, and this object has to see them as well.
    other.SetDeleted(false);
    for (quint32 recno = 1; recno <= 4; ++recno) {
        ASSERT_TRUE(other.GoTo(recno));
        EXPECT_TRUE(other.RLock()) << recno;
        // Given back at once, so that each record is tried by itself.
        other.Unlock();
    }
}

// A supplier added and left blank starts flagged; the close removes it
// without raising the rebuild, and the next bulk delete raises it for that
// one.
TEST_F(SuppliersTest, BulkDeleteRaisesTheRebuildForAFlaggedSupplierDeletedBefore)
{
    fill({{"Ann", "Abbot"}, {"Bea", "Baker"}});
    open();
    // The blank supplier becomes record 3, after the two filled in above.
    window->SUPPLIERAPPEND();
    closeWindow();
    // Both conditions are needed for the rest to mean anything: the blank one is gone already and
    // the flag is still down.
    ASSERT_EQ(liveRecords(), 2);
    ASSERT_FALSE(RebuildFlags[RebuildSuppliers]);
    open();
    AccessLevel = 3;
    messages.answer(MessageReply::Ok);
    // No living supplier is flagged, so the count stays at 2. The flag must come up for the
    // deleted record 3 alone.
    window->TOOLSDELETE();
    EXPECT_EQ(liveRecords(), 2);
    EXPECT_TRUE(RebuildFlags[RebuildSuppliers]);
    EXPECT_FALSE(table().RecordLocked(3));
}

TEST_F(SuppliersTest, FlagAndUnflagFromTheCurrentSupplierDown)
{
    fill({{"Ann", "Abbot"}, {"Bea", "Baker"}, {"Carl", "Cole", "", "", "", {}, true}});
    open();
    // Set up before the first command, so that the status lines of all of them are recorded.
    RecordedStatus status;
    // From the last supplier down there is just Cole, hence a count of 1 and no flag on the two
    // above him.
    window->GOBOTTOM();
    window->FLAGALL();
    EXPECT_EQ(last(), QStringLiteral("Cole"));
    EXPECT_EQ(status.lines(), QStringList({"Suppliers processed: 1"}));
    EXPECT_FALSE(stored(1, "PR").toBool());
    EXPECT_FALSE(stored(2, "PR").toBool());

    // Starting on Baker, the command reaches Baker and Cole and passes over Abbot.
    window->GOTOP();
    table().Skip(1);
    window->FLAGALL();
    EXPECT_EQ(last(), QStringLiteral("Baker")) << "back on the supplier it started from";
    EXPECT_FALSE(stored(1, "PR").toBool());
    EXPECT_TRUE(stored(2, "PR").toBool());
    // From the top the run covers all three, which also clears the flag Cole had from the
    // beginning.
    window->GOTOP();
    window->UNFLAGALL();
    for (quint32 recno = 1; recno <= 3; ++recno) {
        EXPECT_FALSE(stored(recno, "PR").toBool()) << recno;
        EXPECT_FALSE(table().RecordLocked(recno)) << recno;
    }
    EXPECT_EQ(status.lines().last(), QStringLiteral("Suppliers processed: 3"));
}

TEST_F(SuppliersTest, ReindexPacksOnlyWhenNoOtherStationHasTheFile)
{
    fill({{"Ann", "Abbot"}, {"Bea", "Baker"}, {"Carl", "Cole"}});
    open();
    // The kept order, the table's order and the window's order number are all moved off 1, so that
    // it shows which of them a reindex resets.
    station.settings().WRITESTRING(QStringLiteral("SUPPLIERS"), QStringLiteral("Sort Order"),
                                   QStringLiteral("2"));
    table().SetOrder(SupplierOrderCompany);
    window->NSUPPLIERORDER = 2;
    messages.answer(MessageReply::Ok);
    table().Skip(1);
    // Baker is deleted here, which leaves one record for a pack to remove.
    window->EDITDELETE();
    {
        // Another station has the window open: the index is rebuilt, the
        // deleted supplier stays hidden and nothing is lost.
        DBSERVER other(supplierFile(), true, false);
        ASSERT_TRUE(other.Used());
        window->REINDEX();
        EXPECT_EQ(messages.last().title, QStringLiteral("REINDEX"));
        // The count is still 3, so nothing was packed. The index is nevertheless rebuilt with its
        // ten orders, and both table and window are back on order 1.
        EXPECT_EQ(table().RecCount(), 3u);
        EXPECT_EQ(table().OrderNumber(), 1);
        EXPECT_EQ(table().OrderCount(), 10);
        EXPECT_EQ(window->NSUPPLIERORDER, 1);
        EXPECT_EQ(names(), QStringList({"Abbot", "Cole"}));
        // The flag stays up, because the deleted record is still in the file.
        EXPECT_TRUE(RebuildFlags[RebuildSuppliers]);
        EXPECT_FALSE(table().FileLocked());
        EXPECT_EQ(other.RecCount(), 3u);
    }
    // Alone: packed, the flag lowered, the window's table shared again.
    messages.clear();
    window->REINDEX();
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
    EXPECT_EQ(table().RecCount(), 2u);
    // The table must be shared again after the pack, or other stations would be locked out of it.
    EXPECT_TRUE(table().Shared());
    EXPECT_EQ(table().OrderCount(), 10);
    EXPECT_FALSE(RebuildFlags[RebuildSuppliers]);
    EXPECT_EQ(names(), QStringList({"Abbot", "Cole"}));
    EXPECT_EQ(
        station.settings().GETSTRING(QStringLiteral("SUPPLIERS"), QStringLiteral("Sort Order")),
        QStringLiteral("2"))
        << "the kept order is the sort dialog's";
    // The grid still follows the table.
    EXPECT_EQ(testsupport::onlyChild<SUPPLIERBROWSETAB>(window)->BROWSER()->model()->rowCount(), 2);
}

TEST_F(SuppliersTest, DuplicateCheckAsksForNeighboursOnly)
{
    // The fourth value is the customer number. Besides shared numbers and names the list has pairs
    // that differ in case, and two companies without a person's name.
    fill({
        {"Ann", "Abbot", "", "X1"},
        {"Bea", "Baker", "", "X1"},
        {"Carl", "Cole", "", "X1"},
        {"Dan", "Dunn", "", "case"},
        {"Eve", "Eden", "", "CASE"},
        {"", "", "Acme"},
        {"", "", "Acme"},
        {"Ann", "Abbot", "Second"},
        {"ann", "abbot"},
    });
    open();
    // An unusual order is set to show what the check leaves behind: the table on order 1, the
    // window's own number untouched.
    window->NSUPPLIERORDER = 5;
    table().SetOrder(SupplierOrderStateCity);
    // One reply for each box expected: two about customer numbers, then one about names.
    messages.answer({MessageReply::Ok, MessageReply::Ok, MessageReply::Ok});
    window->TOOLSDUPLICATE();
    ASSERT_EQ(messages.count(), 3u) << boxTexts(messages);
    EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("CUSTOMER NUMBER DUPLICATION"));
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("Customer number X1 is being shared by Ann  Abbot and Bea  Baker. Do "
                             "you want to look for more duplicates?"));
    EXPECT_EQ(messages.boxes()[1].title, QStringLiteral("CUSTOMER NUMBER DUPLICATION"));
    EXPECT_EQ(messages.boxes()[2].title, QStringLiteral("NAME DUPLICATION"));
    // This is the one box about names, so the two Acme records, whose names are both blank, raise
    // no question.
    EXPECT_EQ(messages.boxes()[2].text,
              QStringLiteral("The name Ann  Abbot is being shared by two suppliers. Do you want to "
                             "look for more duplicates?"));
    EXPECT_EQ(table().OrderNumber(), 1);
    EXPECT_EQ(window->NSUPPLIERORDER, 5);

    // Cancel ends a pass; the name pass still runs.
    messages.clear();
    // The first Cancel ends the pass over the numbers after one box, the second does the same for
    // the names, which makes two boxes in all.
    messages.answer({MessageReply::Cancel, MessageReply::Cancel});
    window->TOOLSDUPLICATE();
    EXPECT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.last().title, QStringLiteral("NAME DUPLICATION"));

    // The window is removed before the table is filled again, this time with no records.
    delete window.data();
    fill({});
    open();
    messages.clear();
    window->TOOLSDUPLICATE();
    EXPECT_EQ(messages.last().text, QStringLiteral("The supplier file is empty."));
    EXPECT_EQ(messages.last().title, QStringLiteral("NO DATA"));
}

TEST_F(SuppliersTest, ImportAppendsTheFileInItsColumnOrder)
{
    fill({{"Ann", "Abbot"}});
    const QString csv = ProgramFolder + QStringLiteral("suppliers.csv");
    // The file is closed when the lambda ends, so its bytes are written before the import reads
    // them. A failed ASSERT inside leaves the lambda, not the test.
    auto writeFile = [&](const QByteArray &bytes) {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A title line, a quoted value with its comma, a short line, a long one.
    writeFile("First,Last,Title,Company,Addr1,Addr2,City,State,Zip,Country,Phone,Mobile,Fax,"
              "CustNo,Email\r\n"
              "Zoe,Zane,Owner,\"Smith, Jones\",1 Road,,Town,OH,44000,USA,555-1,555-2,555-3,"
              "SJ-100,zoe@sj.example,extra,values\r\n"
              "Yan,Young\r\n");
    open();
    ScriptedDialogs dialogs;
    dialogs.then(choosePath(csv));
    messages.answer(MessageReply::Ok);
    window->FILEIMPORT();
    // The question is still the last box, so the import ended without a notice of its own.
    EXPECT_EQ(messages.last().text, QStringLiteral("Import items from ") + csv);
    // One supplier plus three lines read: the title line is not skipped but becomes record 2.
    EXPECT_EQ(table().RecCount(), 4u);
    EXPECT_FALSE(table().FileLocked());
    struct Expect {
        quint32 recno;
        const char *field;
        const char *value;
    };
    // The columns go by position, not by title: "Phone" fills WORKPHONE and "Mobile" HOMEPHONE.
    // Values after the fifteenth are dropped, and fields a short line does not reach stay blank.
    const Expect expected[] = {
        {2, "FNAME", "First"},          {2, "EMAIL", "Email"}, {3, "COMPANY", "Smith, Jones"},
        {3, "ADDR1", "1 Road"},         {3, "ZIP", "44000"},   {3, "WORKPHONE", "555-1"},
        {3, "HOMEPHONE", "555-2"},      {3, "FAX", "555-3"},   {3, "CUSTNO", "SJ-100"},
        {3, "EMAIL", "zoe@sj.example"}, {4, "LNAME", "Young"}, {4, "COMPANY", ""},
    };
    for (const Expect &e : expected)
        EXPECT_EQ(stored(e.recno, e.field).toString().trimmed(), QString::fromLatin1(e.value))
            << e.recno << " " << e.field;
    // Unlike a supplier added by hand, an imported one starts without a flag.
    for (quint32 recno = 2; recno <= 4; ++recno)
        EXPECT_FALSE(stored(recno, "PR").toBool());
    // The first of the name order (Abbot) had no account number: it gets one.
    EXPECT_FALSE(stored(1, "ACCTNO").toString().trimmed().isEmpty());
    // Kept to show that the next import does not give Abbot another number.
    const QString account = stored(1, "ACCTNO").toString();

    // A blank line read in sorts first and is removed; a first record that
    // has an account number keeps it and nobody gets one.
    writeFile(",,,,,,,,,,,,,AB-1,\r\nXavier,Abbot\r\n");
    dialogs.then(choosePath(csv));
    messages.answer(MessageReply::Ok);
    window->FILEIMPORT();
    // Four suppliers plus two lines make six records, of which the one without a name is deleted:
    // five remain.
    EXPECT_EQ(liveRecords(), 5);
    EXPECT_EQ(stored(1, "ACCTNO").toString(), account);
    // Record 6 is Xavier Abbot, who comes after Ann Abbot in the name order and so gets no account
    // number.
    EXPECT_TRUE(stored(6, "ACCTNO").toString().trimmed().isEmpty());
    // Removing the blank line read in does not call for a rebuild.
    EXPECT_FALSE(RebuildFlags[RebuildSuppliers]);

    // No file chosen, or Cancel: nothing happens.
    dialogs.then(choosePath(QString()));
    window->FILEIMPORT();
    dialogs.then(choosePath(csv));
    messages.answer(MessageReply::Cancel);
    window->FILEIMPORT();
    // Still the six records of the second import, so neither call added anything.
    EXPECT_EQ(table().RecCount(), 6u);
}

TEST_F(SuppliersTest, ImportOfAFileThatIsNoTextSaysSoAndAddsNothing)
{
    fill({{"Ann", "Abbot"}});
    const QString csv = ProgramFolder + QStringLiteral("suppliers.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the text holds zero bytes; without it the array would end at
        // the first of them.
        f.write(QByteArray("\xFF\xFE"
                           "Z\0o\0e\0,\0Z\0\r\0\n\0",
                           16));
    }
    open();
    ScriptedDialogs dialogs;
    dialogs.then(choosePath(csv));
    // The user agrees, so the failure comes from reading the file and not from a Cancel.
    messages.answer(MessageReply::Ok);
    window->FILEIMPORT();
    EXPECT_EQ(messages.last().text, QStringLiteral("Could not append records. Please try again."));
    EXPECT_EQ(messages.last().title, QStringLiteral("FILE ERROR"));
    EXPECT_EQ(table().RecCount(), 1u);
    // The lock must be released on the failing path too, or the other stations could not write to
    // the file.
    EXPECT_FALSE(table().FileLocked());
}

} // namespace
