// The damage check: the raw record scan and its field checks, the whole
// FINDCORRUPTION dialogue on tables damaged by editing their bytes, and the
// raw-text search and index question every table object answers.
#include <gtest/gtest.h>

#include <QCursor>
#include <QFile>
#include <QGuiApplication>

#include <string>
#include <vector>

#include "common/globals.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/damagecheck.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"
#include "xbase/date.h"
#include "xbase/dbf.h"
#include "xbase/workarea.h"

namespace
{

// NAME at 0 (10), PRICE at 10 (8), SOLD at 18 (8), TAXED at 26 (1).
const std::vector<xbase::FieldDef> kFields = {
    {"NAME", 'C', 10, 0},
    {"PRICE", 'N', 8, 2},
    {"SOLD", 'D', 8, 0},
    {"TAXED", 'L', 1, 0},
};

// Keeps every list of damaged records instead of printing it.
struct PrintedLists : CorruptionListPrinter {
    QStringList printed;
    void print(QWidget *, const QString &text) override { printed.append(text); }
};

const QString kTooCorrupted = QStringLiteral(
    "This file is too corrupted to recover. Please restore another copy from a clean backup.");

// A table is built through the xbase layer, closed, and then damaged by rewriting its bytes on
// disk, so that the change passes by the code that would refuse or index it. The check is then run
// on the file as any caller would run it.
class DamageCheckTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_damagecheck"};
    std::string dbf() const { return tmp.file("ITEMS.DBF"); }
    QString path() const { return QString::fromStdString(dbf()); }

    // A table of `count` sound records named ITEM1, ITEM2, ...
    void makeTable(int count)
    {
        // A test that builds the table more than once removes the old file before calling this
        // again.
        ASSERT_FALSE(tmp.path().empty());
        ASSERT_TRUE(xbase::Table::create(dbf(), kFields).ok());
        xbase::Table t;
        ASSERT_TRUE(t.open(dbf(), {true, false}).ok());
        for (int i = 1; i <= count; ++i) {
            ASSERT_TRUE(t.appendBlank().ok());
            ASSERT_TRUE(t.putText(0, "ITEM" + std::to_string(i)).ok());
            // Prices follow the record number, so a test can work them out: record 7 holds 1.25 *
            // 7 = 8.75.
            ASSERT_TRUE(t.putNumber(1, 1.25 * i).ok());
            // The day is 1 + i % 28, which stays within 1 to 28 and so is a real date for any
            // count.
            ASSERT_TRUE(t.putDate(2, xbase::julianFromYmd(2024, 5, 1 + i % 28)).ok());
            ASSERT_TRUE(t.putLogical(3, i % 2 == 0).ok());
            ASSERT_TRUE(t.commit().ok());
        }
        ASSERT_TRUE(t.close().ok());
    }

    // Overwrites the stored text of field `field` (0-based) of record `recno`.
    void patch(quint32 recno, int field, const std::string &text)
    {
        xbase::Table t;
        ASSERT_TRUE(t.open(dbf(), {false, true}).ok());
        // Each record starts with a one-byte deletion mark, hence the + 1. Records are 1 + 10 + 8
        // + 8 + 1 = 28 bytes long, so PRICE of record 2 starts at the header length + 28 + 1 + 10.
        const size_t at =
            t.headerLength() + size_t(recno - 1) * t.recordLength() + 1 + t.fieldInfo(field).offset;
        // A shorter or longer text would shift the bytes after it and damage every later record as
        // well.
        ASSERT_EQ(text.size(), t.fieldInfo(field).width);
        // The table is used just to learn the layout, and is closed before the file is rewritten
        // beneath it.
        ASSERT_TRUE(t.close().ok());
        std::string bytes = testsupport::readAll(dbf());
        bytes.replace(at, text.size(), text);
        testsupport::writeAll(dbf(), bytes);
    }

    // Two decimal points in PRICE: eight characters as the field needs, but not a number.
    void damage(quint32 recno) { patch(recno, 1, "12.5.3  "); }

    // The table's index: an order on NAME and one on PRICE.
    void makeIndex()
    {
        xbase::Workarea wa;
        ASSERT_TRUE(wa.open(dbf(), {true, false}).ok());
        // The index shares the table's base name, and the tests find its orders by name after
        // merely opening the table. Whatever patch() changes after this call leaves the index with
        // the old keys.
        ASSERT_TRUE(wa.createOrders(tmp.file("ITEMS.CDX"),
                                    {{"NAME", "NAME", ""}, {"PRICE", "PRICE", ""}}, true)
                        .ok());
        ASSERT_TRUE(wa.close().ok());
    }

    QStringList names()
    {
        QStringList out;
        DBSERVER s(path(), false);
        EXPECT_TRUE(s.Used()) << s.Status().toStdString();
        for (s.GoTop(); !s.EOF_(); s.Skip())
            out << s.FieldGet(1).toString().trimmed();
        return out;
    }

    // Runs the check and makes sure the busy pointer is gone afterwards.
    bool check()
    {
        // The second argument heads the message boxes, here "ITEMS FILE"; a group name such as
        // INVENTORY also decides which rebuild flag is raised.
        const bool result = FINDCORRUPTION(path(), QStringLiteral("ITEMS"));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        return result;
    }
};

struct FieldCase {
    int field;        // 0-based
    const char *text; // exactly the field's width
    bool bad;
};

} // namespace

TEST_F(DamageCheckTest, FieldTextsAreCheckedByType)
{
    // A blank field passes whatever its type. A number may have leading blanks and a sign, but a
    // sign alone or a gap between digits is bad. A date must exist in the calendar: 29 February
    // 2024 does, 30 February 2023 does not.
    const FieldCase cases[] = {
        {3, "Y", true},         {3, " ", false},
        {3, "F", false},        {1, " 12.5.3 ", true},
        {1, "  -12.50", false}, {1, "     -  ", true},
        {1, "  12 34 ", true},  {2, "20230230", true},
        {2, "20240229", false}, {2, "2024 5 1", true},
        {2, "        ", false}, {0, "@@##!!\x01\x02 ?", false}, // characters are never checked
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(std::string("field ") + std::to_string(c.field) + " \"" + c.text + "\"");
        std::filesystem::remove(dbf());
        makeTable(3);
        // Record 2 lies between two sound ones, so the result shows that the fault is pinned to
        // its own record.
        patch(2, c.field, c.text);
        DBSERVER s(path(), false);
        ASSERT_TRUE(s.Used());
        const QList<DBSERVER::DamagedRecord> found = s.VALIDATEDATARECORDS();
        if (!c.bad) {
            EXPECT_TRUE(found.isEmpty());
            continue;
        }
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].recno, 2u);
        // Reported field numbers start at 1 while the cases count from 0: PRICE is 1 here and 2 in
        // the result.
        EXPECT_EQ(found[0].badFields, QList<int>{c.field + 1});
        // There is one text for each field, left empty for the sound ones; the bad one is given as
        // stored, blanks included.
        QStringList texts(kFields.size());
        texts[c.field] = QString::fromLatin1(c.text);
        EXPECT_EQ(found[0].fieldTexts, texts);
    }
}

TEST_F(DamageCheckTest, ScanChecksDeletedRecordsAndStopsAtTheFirstBlankRecord)
{
    makeTable(6);
    patch(1, 3, "?");
    patch(1, 2, "2024x501");
    {
        // The block closes this server before patch() rewrites the file again.
        DBSERVER s(path(), false);
        ASSERT_TRUE(s.GoTo(1) && s.Delete());
    }
    // All four fields of record 4 become spaces, which the scan takes as the end of the data
    // although two more records follow.
    for (int f = 0; f < 4; ++f)
        patch(4, f, std::string(kFields[size_t(f)].width, ' '));
    damage(5); // after the blank record: not reached

    DBSERVER s(path(), false);
    const QList<DBSERVER::DamagedRecord> found = s.VALIDATEDATARECORDS();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].recno, 1u);
    // Fields are listed by their place in the record, SOLD before TAXED, although TAXED was
    // damaged first. The deletion mark does not spare record 1.
    EXPECT_EQ(found[0].badFields, (QList<int>{3, 4}));
}

TEST_F(DamageCheckTest, ScanStopsAfterFiftyOneDamagedRecords)
{
    makeTable(60);
    for (quint32 r = 1; r <= 60; ++r)
        damage(r);
    DBSERVER s(path(), false);
    const QList<DBSERVER::DamagedRecord> found = s.VALIDATEDATARECORDS();
    // With all 60 records damaged the scan gives up at the fifty-first, which is enough to tell
    // that there are more than fifty.
    ASSERT_EQ(found.size(), 51);
    EXPECT_EQ(found.last().recno, 51u);
}

TEST_F(DamageCheckTest, SoundTableIsReportedClean)
{
    makeTable(10);
    ScriptedMessages boxes;
    EXPECT_TRUE(check());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, QStringLiteral("No corrupted records found."));
    EXPECT_EQ(boxes.last().title, QStringLiteral("ITEMS FILE"));
}

TEST_F(DamageCheckTest, DamagedRecordsAreDeletedAndTheTablePacked)
{
    makeTable(10);
    for (quint32 r : {2u, 5u, 9u})
        damage(r);
    PrintedLists lists;
    ScopedService<CorruptionListPrinter> printing(lists);
    ScriptedMessages boxes;
    // The replies are used in the order of the questions: No to printing the list, Yes to deleting
    // the records.
    boxes.answer({MessageReply::No, MessageReply::Yes});
    EXPECT_TRUE(check());
    EXPECT_TRUE(lists.printed.isEmpty());
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text,
              QStringLiteral("There were 3 corrupted records found. Do you want to print a list?"));
    EXPECT_EQ(boxes.boxes()[1].text,
              QStringLiteral("Do you want to delete the corrupted records??"));
    EXPECT_EQ(boxes.boxes()[1].title, QStringLiteral("ITEMS FILE"));
    EXPECT_EQ(names(),
              (QStringList{"ITEM1", "ITEM3", "ITEM4", "ITEM6", "ITEM7", "ITEM8", "ITEM10"}));
    DBSERVER s(path(), false);
    // Seven records, not ten with three marked as deleted, show that the table was packed.
    EXPECT_EQ(s.RecCount(), 7u);
}

TEST_F(DamageCheckTest, PrintedListNamesEachRecordAndNoLeavesTheTableAlone)
{
    makeTable(10);
    damage(2);
    // Record 7 gets a name of its own, and its damage is in TAXED, so its name and price are sound
    // fields that the list must still show.
    patch(7, 0, "WIDGET    ");
    patch(7, 3, "X");
    // The whole file is kept for comparison, since even a deletion mark or a header change would
    // count as touching it.
    const std::string before = testsupport::readAll(dbf());
    PrintedLists lists;
    ScopedService<CorruptionListPrinter> printing(lists);
    ScriptedMessages boxes;
    boxes.answer({MessageReply::Yes, MessageReply::No});
    // Refusing the deletion makes the result false. In the list each record gives its name and
    // price and then an empty line; the bad price keeps its trailing blanks, and the X in TAXED
    // does not appear.
    EXPECT_FALSE(check());
    // Sound fields show what the record stores, so that the record can be told.
    EXPECT_EQ(lists.printed,
              QStringList{QStringLiteral("ITEM2\r\n12.5.3  \r\n\r\nWIDGET\r\n8.75\r\n\r\n")});
    EXPECT_EQ(testsupport::readAll(dbf()), before);
}

TEST_F(DamageCheckTest, TablesBeyondRepair)
{
    struct Case {
        int records;
        int damaged;
    };
    // Three ways to be beyond repair: every record damaged, more than fifty damaged even though
    // five are sound, and no records at all. Three damaged out of ten, as in the earlier test, can
    // still be repaired.
    for (const Case c : {Case{10, 10}, Case{60, 55}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.damaged) + " of " + std::to_string(c.records));
        std::filesystem::remove(dbf());
        makeTable(c.records);
        for (int r = 1; r <= c.damaged; ++r)
            damage(quint32(r));
        const std::string before = testsupport::readAll(dbf());
        ScriptedMessages boxes;
        EXPECT_FALSE(check());
        // One box means that neither the print nor the delete question was asked.
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, kTooCorrupted);
        EXPECT_EQ(boxes.last().title, QStringLiteral("ITEMS FILE"));
        EXPECT_EQ(testsupport::readAll(dbf()), before);
    }
}

TEST_F(DamageCheckTest, HeaderCorruptionAnsweredNoStopsTheCheck)
{
    makeTable(4);
    // This gives the scan something to find, so a check that went on after the No would show a
    // further box.
    damage(3);
    std::string bytes = testsupport::readAll(dbf());
    // The header still describes four records and the closing byte, so the file is now one byte
    // shorter than its length should be.
    bytes.pop_back(); // the end-of-file byte
    testsupport::writeAll(dbf(), bytes);
    ScriptedMessages boxes;
    boxes.answer(MessageReply::No);
    EXPECT_FALSE(check());
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("FILE HEADER CORRUPTION"));
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith("File length error - header size:"));
    EXPECT_EQ(boxes.boxes()[1].title, QStringLiteral("DAMAGED DATA FILE"));
    EXPECT_EQ(boxes.boxes()[1].text,
              "The file " + path() +
                  " has header corruption and may have to be restored from a clean backup. You "
                  "can also try sutting down the program and start it up again. Do you want to "
                  "look for damaged records?");
    EXPECT_EQ(testsupport::readAll(dbf()), bytes);
}

TEST_F(DamageCheckTest, TableHeldOpenElsewhereIsLeftUnchanged)
{
    makeTable(5);
    damage(2);
    const std::string before = testsupport::readAll(dbf());
    // This server stays open until the test ends, so the check meets a table in use.
    DBSERVER other(path(), true);
    ASSERT_TRUE(other.Used());
    ScriptedMessages boxes;
    EXPECT_FALSE(check());
    EXPECT_EQ(boxes.count(), 1u);
    for (const MessageRequest &box : boxes.boxes())
        EXPECT_EQ(box.buttons, MessageButtons::Ok) << box.text.toStdString();
    EXPECT_EQ(testsupport::readAll(dbf()), before);
}

TEST_F(DamageCheckTest, FindSearchesTheRecordsAfterTheCurrentOne)
{
    makeTable(8);
    patch(2, 0, "RED APPLE ");
    patch(5, 0, "red apple ");
    patch(7, 0, "RED APPLE ");
    DBSERVER s(path(), false);

    ASSERT_TRUE(s.GoTo(2));
    // Record 2 contains the words itself but is the current record, so the search starts at record
    // 3 and stops at 5.
    EXPECT_TRUE(s.FIND(QStringLiteral("apple"), false));
    EXPECT_EQ(s.RecNo(), 5u);
    EXPECT_TRUE(s.FIND(QStringLiteral("APPLE")));
    EXPECT_EQ(s.RecNo(), 7u);
    // Record 7 was the last match. A failed search leaves the server at its end, not on the record
    // it started from.
    EXPECT_FALSE(s.FIND(QStringLiteral("APPLE")));
    EXPECT_TRUE(s.EOF_());

    ASSERT_TRUE(s.GoTo(1));
    EXPECT_FALSE(s.FIND(QString()));
    EXPECT_TRUE(s.EOF_());
}

TEST_F(DamageCheckTest, FieldInIndexByNameOrNumber)
{
    makeTable(3);
    DBSERVER s(path(), false);
    EXPECT_FALSE(s.ISFIELDININDEX(QStringLiteral("NAME"))); // no current order
    ASSERT_TRUE(s.CreateIndex(QString::fromStdString(tmp.file("ITEMS.CDX")), "BYNAME",
                              "UPPER(NAME)+DTOS(SOLD)"));
    // The key uses NAME and SOLD, which are fields 1 and 3. Names match in either case; PRICE, a
    // field number past the last and an empty name must all give false.
    const struct {
        QVariant field;
        bool in;
    } cases[] = {
        {QStringLiteral("name"), true},
        {1, true},
        {QStringLiteral("SOLD"), true},
        {3, true},
        {2, false},
        {QStringLiteral("TAXED"), false},
        {9, false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(s.ISFIELDININDEX(c.field), c.in) << c.field.toString().toStdString();
}

// A table whose index no longer matches its records (a record changed behind
// the index's back): the check says so, rebuilds the index, raises the
// group's rebuild flag, and goes on to the records.
TEST_F(DamageCheckTest, ADamagedIndexIsReportedRebuiltAndFlagged)
{
    makeTable(10);
    makeIndex();
    // The index was built first, so it still holds ITEM4 as the key of record 4.
    patch(4, 0, "CHANGED   ");
    // The flags are program-wide, so they are cleared before the check and again after it, to keep
    // this test from affecting others.
    RebuildFlags.fill(false);
    ScriptedMessages boxes;
    EXPECT_TRUE(FINDCORRUPTION(path(), QStringLiteral("INVENTORY")));
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("INVENTORY FILE"));
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("The index of ") + path() +
                                                 QStringLiteral(" is damaged:\r\nOrder NAME ")))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes.boxes()[0].text.endsWith(QStringLiteral("\r\n\r\nIt has been rebuilt.")));
    EXPECT_EQ(boxes.boxes()[1].text, QStringLiteral("No corrupted records found."));
    EXPECT_TRUE(RebuildFlags[RebuildInventory]);
    RebuildFlags.fill(false);

    std::vector<std::string> problems;
    ASSERT_TRUE(xbase::checkTableIndexes(dbf(), problems).ok());
    EXPECT_TRUE(problems.empty());
    DBSERVER s(path(), false);
    ASSERT_TRUE(s.Used());
    ASSERT_TRUE(s.SetOrder(QStringLiteral("NAME")));
    ASSERT_TRUE(s.GoTop()); // CHANGED sorts first
    // CHANGED sorts before every ITEM name, so record 4 at the top shows that the new key came
    // from the table.
    EXPECT_EQ(s.RecNo(), 4u);
}

// A journal too damaged to read keeps the table refused (it may hold the
// only undo of a change the table holds half made): the check reports it as
// a damaged index, whose rebuild keeps the journal under another name and
// builds the index from the table as its files hold it.
TEST_F(DamageCheckTest, AJournalTooDamagedToReadIsReportedAndTheIndexRebuiltWithoutIt)
{
    makeTable(10);
    makeIndex();
    std::string garbage(4096, '\0');
    // The formula gives the same bytes on every run, all from 1 to 255: the first is 1 + 7 = 8,
    // the second 1 + 138 = 139.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = char(1 + (i * 131 + 7) % 255);
    const std::string journal = tmp.file("ITEMS.JNL");
    testsupport::writeAll(journal, garbage);
    {
        // Table and index are both sound here; the unreadable journal alone is enough to refuse
        // the table.
        DBSERVER refused(path(), true);
        EXPECT_FALSE(refused.Used());
    }
    RebuildFlags.fill(false);
    ScriptedMessages boxes;
    EXPECT_TRUE(FINDCORRUPTION(path(), QStringLiteral("INVENTORY")));
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(
        QStringLiteral("The index of ") + path() + QStringLiteral(" is damaged:\r\nJournal ") +
        QString::fromStdString(journal) + QStringLiteral(" is damaged: its table may hold")))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes.boxes()[0].text.endsWith(QStringLiteral("\r\n\r\nIt has been rebuilt.")))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_EQ(boxes.boxes()[1].text, QStringLiteral("No corrupted records found."));
    RebuildFlags.fill(false);
    EXPECT_FALSE(xbase::fileExists(journal));
    // The journal is renamed, not deleted, and its bytes are unchanged, so nothing it may hold is
    // lost.
    EXPECT_EQ(testsupport::readAll(tmp.file("ITEMS.J01")), garbage);
    EXPECT_EQ(names().size(), 10);
    std::vector<std::string> problems;
    ASSERT_TRUE(xbase::checkTableIndexes(dbf(), problems).ok());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// An inventory index whose order expression no longer compiles cannot be
// rebuilt from its own tag directory: the check reports it and the
// inventory's index builder makes it afresh, every order as it belongs.
TEST_F(DamageCheckTest, AnIndexWithABrokenExpressionIsRebuiltByItsBuilder)
{
    const QString inventory = QString::fromStdString(tmp.file("POSINV.DBF"));
    MKDBF(QStringLiteral("INV"), inventory);
    {
        DBSERVER s(inventory, false);
        ASSERT_TRUE(s.Used());
        for (int i = 1; i <= 20; ++i) {
            ASSERT_TRUE(s.Append());
            s.FieldPut(QStringLiteral("PROD"), QStringLiteral("Item %1").arg(i));
            // As 7 and 20 share no factor, i * 7 % 20 takes each value from 0 to 19 once. The
            // codes are unique and run against the entry order, and P0 belongs to the last record,
            // i = 20.
            s.FieldPut(QStringLiteral("PLU"), QStringLiteral("P%1").arg(i * 7 % 20));
        }
        ASSERT_TRUE(s.Commit());
        INVENTORYREINDEX(s, inventory);
        ASSERT_EQ(s.workarea().orderCount(), 5);
        // The index must be closed before its bytes are edited, or the server could still be
        // holding pages of it.
        ASSERT_TRUE(s.Close());
    }
    const std::string cdx = tmp.file("POSINV.CDX");
    std::string bytes = testsupport::readAll(cdx);
    // The search skips the first 1024 bytes, the file's own header in a CDX, to reach the
    // expression stored with the order.
    const size_t at = bytes.find("UPPER(PLU)", 1024);
    ASSERT_NE(at, std::string::npos);
    // Offset 8 in UPPER(PLU) is the U of PLU. Changing one letter keeps the length, so the file's
    // structure stays whole and just the expression fails.
    bytes[at + 8] = 'V'; // UPPER(PLV): no such field
    testsupport::writeAll(cdx, bytes);

    RebuildFlags.fill(false);
    ScriptedMessages boxes;
    EXPECT_TRUE(FINDCORRUPTION(inventory, QStringLiteral("INVENTORY")));
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("The index of ") + inventory +
                                                 QStringLiteral(" is damaged:")))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes.boxes()[0].text.endsWith(QStringLiteral("\r\n\r\nIt has been rebuilt.")))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_TRUE(RebuildFlags[RebuildInventory]);
    RebuildFlags.fill(false);

    std::vector<std::string> problems;
    ASSERT_TRUE(xbase::checkTableIndexes(inventory.toStdString(), problems).ok());
    EXPECT_TRUE(problems.empty()) << problems.front();
    DBSERVER s(inventory, false);
    ASSERT_TRUE(s.Used());
    ASSERT_TRUE(s.SetOrder(QStringLiteral("PLU")));
    // The key is back to the proper field, which copying the broken tag directory could not have
    // given.
    EXPECT_EQ(s.OrderKey().toUpper(), QStringLiteral("UPPER(PLU)"));
    ASSERT_TRUE(s.GoTop());
    EXPECT_EQ(s.FieldGet(QStringLiteral("PLU")).toString().trimmed(), QStringLiteral("P0"));
}

// Records another program wrote but stopped before it added their keys
// (or before it counted them): appends left unfinished, however many, which
// opening the table finishes and writes to the audit log, with their count.
TEST_F(DamageCheckTest, AnAppendLeftWithoutItsKeysIsFinishedWhenTheTableOpens)
{
    struct Case {
        const char *name;
        int appended; // records written without their keys
        bool counted; // and counted in the header
        const char *logged;
    };
    const Case cases[] = {
        {"the last record", 1, true, "the keys of record 11 of "},
        {"thirty records", 30, true, "the keys of 30 records (11 to 40) of "},
        {"a record past the header's count", 1, false, "record 11 was counted"},
    };
    const QString keptProgramFolder = ProgramFolder;
    // The audit log is written to the program folder, so that is moved to the temporary folder for
    // this test and put back at the end.
    ProgramFolder = QString::fromStdString(tmp.path()) + "/";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a log, so a line found later must come from its own opening of
        // the table.
        QFile::remove(QString::fromStdString(tmp.file("VOEVENT.LOG")));
        QFile::remove(path());
        makeTable(10);
        makeIndex();
        // Written as that program writes them: the record, then the count.
        std::string bytes = testsupport::readAll(dbf());
        // The header length is a 16-bit number stored low byte first: the bytes A1 00 would give
        // 161.
        const uint16_t header = uint16_t(uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8);
        // This cuts the file right after the tenth 28-byte record, dropping the end-of-file byte
        // so that new records follow directly.
        bytes.resize(header + 10 * 28);
        // Each row is a blank deletion mark, a ten-character name, an eight-character price, the
        // date and T: 1 + 10 + 8 + 8 + 1 = 28 bytes.
        for (int n = 11; n <= 10 + c.appended; ++n)
            bytes += " " + QString("LATE%1").arg(n).leftJustified(10).toStdString() + "    2.50" +
                     "20240501" + "T";
        bytes += '\x1A';
        // Byte 4 is the lowest byte of the record count, enough for up to 40 records. Left at 10,
        // it puts record 11 past the count.
        if (c.counted)
            bytes[4] = char(10 + c.appended);
        testsupport::writeAll(dbf(), bytes);

        {
            // Opening the table is what finishes the appends. The block then closes it, so the log
            // and the index are read as they stand on disk.
            DBSERVER s(path(), true);
            ASSERT_TRUE(s.Used()) << s.Status().toStdString();
            EXPECT_EQ(s.RecCount(), quint32(10 + c.appended));
            ASSERT_TRUE(s.SetOrder(QStringLiteral("NAME")));
            // Seek goes through the NAME order, so it finds the first and last late records only
            // if their keys were added.
            EXPECT_TRUE(s.Seek(QStringLiteral("LATE11")));
            EXPECT_TRUE(s.Seek(QStringLiteral("LATE%1").arg(10 + c.appended)));
        }
        const std::string log = testsupport::readAll(tmp.file("VOEVENT.LOG"));
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        std::vector<std::string> problems;
        ASSERT_TRUE(xbase::checkTableIndexes(dbf(), problems).ok());
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    ProgramFolder = keptProgramFolder;
}
