// The inventory window's file exchanges: the CSV export's exact bytes, the
// import of a file with a header line, quotes and an item with other
// suppliers, of repeated codes and of a file the disk takes only part of,
// and the update files written, read locally and received through the FTP
// window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

#include "common/clock.h"
#include "common/globals.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "inventory/invexchange.h"
#include "support/file_size_limit.h"
#include "support/manual_clock.h"
#include "support/recorded_status.h"
#include "support/scoped_window.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/inventoryserver.h"
#include "tables/reindex.h"
#include "xbase/workarea.h"

namespace
{

using Fields = std::map<QString, QVariant>;

// Appends one record per map, then rebuilds the file's indexes so that a later Seek finds the new
// codes. Fields a map does not name keep whatever Append gave them. An empty list adds nothing but
// still reindexes. The ASSERT macros return from this helper alone: the calling test is marked
// failed but runs on.
void addItems(const QString &file, const std::vector<Fields> &items)
{
    DBSERVER t(file, false);
    ASSERT_TRUE(t.Used());
    for (const Fields &item : items) {
        ASSERT_TRUE(t.Append());
        for (const auto &[name, value] : item)
            ASSERT_TRUE(t.FieldPut(name, value)) << name.toStdString();
    }
    // The records are committed before the indexes are rebuilt from the table.
    t.Commit();
    INVENTORYREINDEX(t, file);
}

// EXPECT is used here because ASSERT cannot stand in a function that returns a value. A file that
// does not open gives an empty array. There is no Text flag, so each "\r\n" reaches the comparison
// as two bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Replaces the file with exactly these bytes; without the Text flag no line end is translated. The
// QFile closes when the helper returns, which flushes the bytes before an import opens the path.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every call of a window hook, in order.
struct HookCalls {
    QStringList calls;
    // The lambdas are matched to the hooks by position, so their order here must follow the order
    // of the members in InventoryWindowHooks. They capture this, so the HookCalls object has to
    // outlive the hooks handed out.
    InventoryWindowHooks hooks()
    {
        return {[this] { calls << "rebuild"; }, [this] { calls << "departments"; },
                [this] { calls << "sort"; }, [this] { calls << "refresh"; },
                [this] { calls << "close"; }};
    }
};

// Members are built from top to bottom and destroyed in reverse, so the station exists before, and
// goes after, everything declared below it. Each test gets a new fixture and so starts with empty
// message, dialog and hook records.
class InvExchangeTest : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_invexchange"};
    // The tests rely on this date: 5 March gives the update file its name UPD0305.DBF, and an
    // imported item gets it as LASTSHIP.
    ManualClock clock{QDateTime(QDate(2017, 3, 5), QTime(10, 0))};
    // Stands after clock because it is built from it; in that order it is also destroyed first.
    ScopedService<Clock> clockInUse{clock};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    RecordedStatus status;
    HookCalls recorder;

    // Takes no file name, so a test that changes location has to do so before calling it. A table
    // that did not open is reported, and the server is returned all the same.
    std::unique_ptr<INVENTORYSERVER> open()
    {
        auto t = std::make_unique<INVENTORYSERVER>();
        EXPECT_TRUE(t->Used());
        return t;
    }
    // Switches the table to the PLU order and leaves it standing on the item found. Several tests
    // use that and read a further field with plain FieldGet straight after. A failed seek is
    // reported, but the field is still read, so a second failure may follow from the first.
    QString seekText(DBSERVER &t, const QString &code, const QString &field)
    {
        t.SetOrder(QStringLiteral("PLU"));
        // The code is padded with blanks to 16 characters, so that a search for B1 cannot stop at
        // the longer B1A1.
        EXPECT_TRUE(t.Seek(code.leftJustified(16))) << code.toStdString();
        return t.FieldGet(field).toString().trimmed();
    }
    // Like seekText it moves the record pointer and sets the PLU order, so a test that then walks
    // the table in record order must call SetOrder(0) again.
    double seekNumber(DBSERVER &t, const QString &code, const QString &field)
    {
        t.SetOrder(QStringLiteral("PLU"));
        EXPECT_TRUE(t.Seek(code.leftJustified(16))) << code.toStdString();
        return t.FieldGet(field).toDouble();
    }
};

TEST_F(InvExchangeTest, ExportWritesTheFlaggedItemsAsUnquotedLinesWithCommasMadeBlanks)
{
    // The first item has a supplier, and its reorder number comes from that supplier's entry in
    // SUPLIST. The third has no supplier, so the first entry of its list supplies the number. The
    // second item is without PRTFLAG and must not appear.
    addItems(ActiveInventoryFile, {{{"PROD", "Hose, garden"},
                                    {"PLU", "GH50"},
                                    {"DEPT", "GARDEN"},
                                    {"BSIZE", "50FT"},
                                    {"PKG", 0.0},
                                    {"LASTCOST", 10.5},
                                    {"UNITPRICE1", 19.999},
                                    {"ONHAND", -3.0},
                                    {"SUPPLIER", "ACME"},
                                    {"SUPLIST", "|ACME,R-1,10.50,|BOLT,B-9,11.00,4|"},
                                    {"PRTFLAG", true}},
                                   {{"PROD", "Not flagged"}, {"PLU", "NF1"}},
                                   {{"PROD", "Rake"},
                                    {"PLU", "RK1"},
                                    {"CATEGORY", "TOOLS"},
                                    {"PKG", 6.0},
                                    {"SUPLIST", "BOLT,B-2,3.000,12|"},
                                    {"PRTFLAG", true}}});
    auto inventory = open();
    // Order 0 is the record order. The table is put on record 2, the item that is not exported, so
    // that a position left behind by the export's own walk would show.
    inventory->SetOrder(0);
    inventory->GoTo(2);
    const QString file = station.root() + "out.csv";
    messages.answer({MessageReply::Yes, MessageReply::Yes});
    dialogs.then(choosePath(file));

    TOOLSEXPORT(nullptr, *inventory);

    // Traced for the hose: the comma becomes a blank beside the one already there, a PKG of 0 is
    // written as 1, 19.999 is rounded to 20.00, and ACME's empty minimum order becomes 1. The
    // rake's cost is 0.00 because LASTCOST is unset; the 3.000 in its supplier list is not used.
    // B-2 and 12 do come from that list, though the supplier column stays empty.
    EXPECT_EQ(readAll(file),
              QByteArray("ITEM,CODE,DEPT,CATEGORY,SIZE,PACK_QTY,COST,PRICE,ONHAND,SUPPLIER,"
                         "REORDER_NO,MIN_ORDER\r\n"
                         "Hose  garden,GH50,GARDEN,,50FT,1,10.50,20.00,-3.00,ACME,R-1,1\r\n"
                         "Rake,RK1,,TOOLS,,6,0.00,0.00,0.00,,B-2,12\r\n"));
    EXPECT_EQ(messages.last().text, "Export completed.");
    EXPECT_EQ(messages.last().title, "DONE");
    // The export puts the caller's record back and ends with the table's notifications running
    // again, since a window may be showing this same server.
    EXPECT_EQ(inventory->RecNo(), 2u);
    EXPECT_FALSE(inventory->NotificationsSuspended());
}

// The name is refused before anything is created, so no out.txt is left on the disk.
TEST_F(InvExchangeTest, ExportRefusesANameThatDoesNotEndInCsv)
{
    auto inventory = open();
    const QString file = station.root() + "out.txt";
    messages.answer({MessageReply::Yes, MessageReply::No});
    dialogs.then(choosePath(file));
    TOOLSEXPORT(nullptr, *inventory);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(messages.last().text, "Filename must end in .CSV");
    EXPECT_EQ(messages.last().title, "FILENAME ERROR");
}

// The import cuts a cleaned line at every comma, quoted or not: the quotes
// are gone before the cut.
TEST(InventoryCsvLine, CleansTheLineAndCutsItAtEveryComma)
{
    // Quotes are dropped wherever they stand, doubled ones too: "12"" ruler" becomes 12 ruler.
    // Blanks around a field are kept, so the fourth line gives " x ". A comma at the end counts as
    // a further empty field, which matters because the import checks the number of fields.
    struct Case {
        QString line;
        QStringList fields;
    } cases[] = {
        {"a,b,,c", {"a", "b", "", "c"}},
        {"\"Hose, garden\",GH", {"Hose", " garden", "GH"}},
        {"\"12\"\" ruler\",R", {"12 ruler", "R"}},
        {" \"x\" ,z", {" x ", "z"}},
        {"a,", {"a", ""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(splitInventoryCsvLine(cleanInventoryCsvLine(c.line)), c.fields)
            << c.line.toStdString();
    // The cleaning drops more than control characters: the tab, the braces, the bar, the tilde and
    // the accented e all go, while the blank and the last character, U+00FF, stay.
    EXPECT_EQ(cleanInventoryCsvLine(QString::fromUtf8("Caf\xc3\xa9 {x}\t|~\xc3\xbf")),
              QString::fromUtf8("Caf x\xc3\xbf"));
}

TEST_F(InvExchangeTest, ImportSkipsTheHeaderDropsQuotesAndKeepsOtherSuppliers)
{
    // The item to be updated holds stock, sales, a margin and two suppliers, each with a value
    // that differs from the line's, so that a field wrongly replaced or wrongly kept shows up.
    addItems(ActiveInventoryFile, {{{"PROD", "OLD HOSE"},
                                    {"PLU", "GH50"},
                                    {"ONHAND", 7.0},
                                    {"MARGIN", 12.5},
                                    {"YTDTOTAL", 40.0},
                                    {"SUPLIST", "|ACME,R-0,9.000,2|BOLT,B-9,11.00,4|"}}});
    const QString file = station.root() + "in.csv";
    // The lines in turn: a header, a hose with 13 fields, the same hose with 12, a new item, an
    // item without a code, a line with just a control character, an empty line and an item after
    // it. The empty line ends the reading, so X9 must not be added.
    writeFile(file, "ITEM,CODE,DEPT,CATEGORY,SIZE,PACK_QTY,COST,PRICE,ONHAND,SUPPLIER,"
                    "REORDER_NO,MIN_ORDER\r\n"
                    "\"Hose, garden\",gh50,,,,,4.00,0,99,Acme,R-1,3\r\n"
                    "\"Hose \"\"garden\"\"\",gh50,,,,,4.00,0,99,Acme,R-1,3\r\n"
                    "Rake,RK1,tools,\"Hand tools\",L,2,5,10,8,,,\r\n"
                    "no code,,,,,,,,,,,\r\n"
                    "\x1a\r\n"
                    "\r\n"
                    "after the blank line,X9,,,,,,,,,,\r\n");
    auto inventory = open();
    // After the two opening boxes the answers go to the 13-field record, the question whether to
    // update GH50, and the one-field record. Their order has to follow the order of the lines in
    // the file.
    messages.answer({MessageReply::Ok, MessageReply::Ok, MessageReply::Ok, MessageReply::Yes,
                     MessageReply::Ok});
    dialogs.then(choosePath(file));

    TOOLSIMPORT(nullptr, *inventory, recorder.hooks());

    // The comma inside quotes makes the line one of 13 fields.
    EXPECT_EQ(messages.boxes()[2].text,
              "Sorry - The following is an invalid record because it has 13 fields instead of "
              "12. Do you want to skip this record and continue?\r\rHose, "
              "garden,gh50,,,,,4.00,0,99,Acme,R-1,3");
    // A line of control characters alone is no blank line: cleaned, it is a
    // record of one field, and the reading goes on after it.
    EXPECT_TRUE(messages.boxes()[4].text.contains("it has 1 fields instead of 12"));
    EXPECT_EQ(messages.last().text, "2 items added, 1 items updated. ");
    EXPECT_EQ(messages.last().title, "DONE");
    // The order counts in this comparison: the rebuild comes first, then the refresh, then the
    // departments. The import does not call the sort or the close hook.
    EXPECT_EQ(recorder.calls, QStringList({"rebuild", "refresh", "departments"}));
    EXPECT_FALSE(inventory->FileLocked());
    // GH50 was there before; RK1 and the item without a code were added.
    EXPECT_EQ(inventory->RecCount(), 3u);

    // The updated item: the line's fields, its stock and sales kept, the
    // line's supplier first and the other supplier after it.
    EXPECT_EQ(seekText(*inventory, "GH50", "PROD"), "HOSE GARDEN");
    // The line gives a stock of 99, but an update leaves ONHAND at 7.
    EXPECT_EQ(seekNumber(*inventory, "GH50", "ONHAND"), 7.0);
    EXPECT_EQ(seekNumber(*inventory, "GH50", "YTDTOTAL"), 40.0);
    // An empty pack quantity is stored as 1.
    EXPECT_EQ(seekNumber(*inventory, "GH50", "PKG"), 1.0);
    EXPECT_EQ(seekNumber(*inventory, "GH50", "LASTCOST"), 4.0);
    EXPECT_EQ(seekNumber(*inventory, "GH50", "MARGIN"), 12.5);
    EXPECT_EQ(seekText(*inventory, "GH50", "SUPPLIER"), "ACME");
    // The line's Acme replaces the old ACME entry although the case differs: R-0, 9.000 and 2
    // become R-1, 4.000 and 3. The list keeps the spelling of the line, while the SUPPLIER field
    // is stored in capitals. BOLT's entry is left as it was.
    EXPECT_EQ(seekText(*inventory, "GH50", "SUPLIST"), "Acme,R-1,4.000,3|BOLT,B-9,11.00,4|");
    // Reads GH50, where the last seek left the table: an updated item is flagged.
    EXPECT_TRUE(inventory->FieldGet("PRTFLAG").toBool());

    // The added items.
    EXPECT_EQ(seekText(*inventory, "RK1", "CATEGORY"), "HAND TOOLS");
    EXPECT_EQ(seekText(*inventory, "RK1", "DEPT"), "TOOLS");
    // For a new item the line's stock does count, and it goes into RECVD as well.
    EXPECT_EQ(seekNumber(*inventory, "RK1", "ONHAND"), 8.0);
    EXPECT_EQ(seekNumber(*inventory, "RK1", "RECVD"), 8.0);
    // A price of 10 and a cost of 5 give (10 - 5) / 10 = 50 percent.
    EXPECT_EQ(seekNumber(*inventory, "RK1", "MARGIN"), 50.0);
    EXPECT_EQ(seekText(*inventory, "RK1", "ITEMTYPE"), "STANDARD");
    // Still on RK1 from the seek just above; the date is that of the test's clock.
    EXPECT_EQ(inventory->FieldGet("LASTSHIP").toDate(), QDate(2017, 3, 5));
    EXPECT_EQ(seekText(*inventory, "RK1", "SUPLIST"), "");
    // The item without a code was given one, A1, instead of being refused.
    EXPECT_EQ(seekText(*inventory, "A1", "PROD"), "NO CODE");
    // Had the header been taken for an item, its second column would have become the code CODE.
    EXPECT_FALSE(inventory->Seek(QString("CODE").leftJustified(16)));
    EXPECT_FALSE(inventory->Seek(QString("X9").leftJustified(16)));
}

// The margin the import writes from the line's price and cost: one that
// cost nothing gets 99.999, the most MARGIN holds; no price keeps the old.
TEST_F(InvExchangeTest, ImportWritesTheMarginOfThePriceAndTheCost)
{
    struct Case {
        const char *code;
        const char *cost;
        const char *price;
        double margin;
    };
    // M3 works out at 99.9999 and is cut to 99.999. M5 costs more than its price, which would give
    // -20, and gets 0. M6 and M7, with a price of 0 and an empty one, keep the 12.5 stored
    // beforehand.
    const Case cases[] = {
        {"M1", "0", "10", 99.999}, {"M2", "", "10", 99.999}, {"M3", "0.001", "1000", 99.999},
        {"M4", "5", "10", 50.0},   {"M5", "12", "10", 0.0},  {"M6", "3", "0", 12.5},
        {"M7", "3", "", 12.5},
    };
    std::vector<Fields> items;
    QByteArray lines;
    for (const Case &c : cases) {
        items.push_back({{"PROD", "OLD"}, {"PLU", c.code}, {"MARGIN", 12.5}});
        // Twelve fields, as the import demands: name, code, three empty ones, pack quantity 1,
        // cost, price and four empty ones.
        lines += QByteArray("Item,") + c.code + ",,,,1," + c.cost + "," + c.price + ",,,,\r\n";
    }
    addItems(ActiveInventoryFile, items);
    const QString file = station.root() + "in.csv";
    writeFile(file, lines);
    auto inventory = open();
    messages.answer({MessageReply::Ok, MessageReply::Ok});
    // All seven codes are already in the table, so each line brings its own question.
    for (size_t i = 0; i < std::size(cases); ++i)
        messages.answer(MessageReply::Yes); // update the item of that code
    dialogs.then(choosePath(file));
    TOOLSIMPORT(nullptr, *inventory, recorder.hooks());
    EXPECT_EQ(messages.last().text, "0 items added, 7 items updated. ");
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(seekNumber(*inventory, c.code, "MARGIN"), c.margin) << c.code;
}

// The repeats of B1 go in where their lines stand: the second after L1,
// which was still waiting to go in when B1 had long been written.
TEST_F(InvExchangeTest, ImportIntoAnEmptyInventoryNumbersARepeatedCodeInTheOrderOfTheLines)
{
    const QString file = station.root() + "in.csv";
    // The first line carries a department, a cost, a price and a stock, while its repeats give
    // just a name and a code. That shows what a copy takes over from the first item. The last line
    // has two fields and uses up the third scripted answer.
    writeFile(file, "Bulb,B1,lamps,,,,1,2,3,,,\r\nBulb twin,B1,,,,,,,,,,\r\n"
                    "Lamp,L1,,,,,,,,,,\r\nBulb third,B1,,,,,,,,,,\r\nShade,S1,,,,,,,,,,\r\n"
                    "bad,line\r\n");
    addItems(ActiveInventoryFile, {});
    auto inventory = open();
    // No Yes is scripted: in an inventory that starts out empty, a repeated code is numbered
    // without the question whether to update.
    messages.answer({MessageReply::Ok, MessageReply::Ok, MessageReply::Ok});
    dialogs.then(choosePath(file));
    TOOLSIMPORT(nullptr, *inventory, recorder.hooks());
    EXPECT_EQ(messages.boxes()[2].text,
              "Sorry - The following is an invalid record because it has 2 fields instead of "
              "12. Do you want to skip this record and continue?\r\rbad,line");
    EXPECT_EQ(messages.last().text, "5 items added, 0 items updated. ");
    inventory->SetOrder(0);
    QStringList codes;
    for (inventory->GoTop(); !inventory->EOF_(); inventory->Skip())
        codes << inventory->FieldGet("PLU").toString().trimmed();
    // Read in record order, which is the order of the lines. The first repeat of B1 becomes B1A1
    // and the second B1A2, and the L1 between them does not disturb the count.
    EXPECT_EQ(codes, QStringList({"B1", "B1A1", "L1", "B1A2", "S1"}));
    // The copy keeps the first item's stored values where the line gives none.
    EXPECT_EQ(seekText(*inventory, "B1A1", "PROD"), "BULB TWIN");
    EXPECT_EQ(seekText(*inventory, "B1A1", "DEPT"), "LAMPS");
    // Stock and price are not taken over from the first item, whose line gave 3 and 2: left empty,
    // they are stored as 0.
    EXPECT_EQ(seekNumber(*inventory, "B1A1", "ONHAND"), 0.0);
    EXPECT_EQ(seekNumber(*inventory, "B1A1", "UNITPRICE1"), 0.0);
    EXPECT_EQ(seekNumber(*inventory, "B1", "UNITPRICE1"), 2.0);
    EXPECT_EQ(seekText(*inventory, "B1A2", "PROD"), "BULB THIRD");
}

// The disk takes 100 items of the second run: those go in one by one, the
// next is refused, and the reading stops at its line, before the line that
// would have updated GH50.
TEST_F(InvExchangeTest, ImportStopsAtTheLineWhoseItemTheTableRefusesKeepingEveryLineBefore)
{
    addItems(ActiveInventoryFile, {{{"PROD", "OLD HOSE"}, {"PLU", "GH50"}}});
    // More items than the disk has room for, so that 50 of them and the GH50 line are still unread
    // or unwritten when the table refuses one.
    constexpr int kNew = 5150;
    constexpr int kRoom = 5100; // new items the disk takes
    QByteArray lines;
    for (int i = 0; i < kNew; ++i)
        lines +=
            "Item " + QByteArray::number(i) + ",N" + QByteArray::number(i) + ",,,,,1,2,3,,,\r\n";
    lines += "Hose,GH50,,,,,,7,,,,\r\n";
    const QString file = station.root() + "in.csv";
    writeFile(file, lines);
    auto inventory = open();
    // A record's length on the disk is one byte for the deleted flag plus the widths of all
    // fields, which are numbered from 1.
    quint64 recordLength = 1; // the deleted flag
    for (int f = 1; f <= inventory->FCount(); ++f)
        recordLength += quint64(inventory->FieldLen(f));
    // The size is taken while the table holds just GH50, so the limit falls exactly behind the
    // 5100th new record. One byte less would let in 5099.
    const quint64 room = quint64(QFileInfo(ActiveInventoryFile).size()) + kRoom * recordLength;
    // The No goes to the box about the record that could not be added; after it the import reports
    // the file error and its totals.
    messages.answer({MessageReply::Ok, MessageReply::Ok, MessageReply::No});
    dialogs.then(choosePath(file));
    {
        // The limit holds just within this block, so the checks and the closing of the table below
        // run without it.
        FileSizeLimit full(room);
        TOOLSIMPORT(nullptr, *inventory, recorder.hooks());
    }
    // ASSERT, because the boxes are read by number below: two opening ones, the failed add, the
    // file error and the totals.
    ASSERT_EQ(messages.count(), 5u);
    EXPECT_EQ(messages.boxes()[2].title, "ERROR ADDING RECORD");
    EXPECT_EQ(messages.boxes()[3].title, "FILE ERROR");
    EXPECT_EQ(messages.boxes()[3].text,
              "Failed to add a new record to the inventory database file " + ActiveInventoryFile +
                  ".");
    EXPECT_EQ(messages.last().text, "5100 items added, 0 items updated. ");
    // The hooks run after a stopped import as well, since the table has changed.
    EXPECT_EQ(recorder.calls, QStringList({"rebuild", "refresh", "departments"}));
    EXPECT_FALSE(inventory->FileLocked());
    // The extra record is GH50, which was there first.
    ASSERT_EQ(inventory->RecCount(), quint32(kRoom + 1));
    inventory->SetOrder(0);
    for (int i = 0; i < kRoom; ++i) {
        // Records count from 1 and GH50 holds the first, so item N0 stands in record 2.
        ASSERT_TRUE(inventory->GoTo(quint32(i + 2)));
        ASSERT_EQ(inventory->FieldGet("PLU").toString().trimmed(), QString("N%1").arg(i)) << i;
    }
    // The last line would have renamed GH50; the old name shows that the reading never came to it.
    EXPECT_EQ(seekText(*inventory, "GH50", "PROD"), "OLD HOSE");
    // The table is closed before its file and indexes are checked from the disk.
    inventory->Close();
    std::vector<std::string> problems;
    EXPECT_TRUE(xbase::checkTableIndexes(ActiveInventoryFile.toStdString(), problems));
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

// A line whose number does not fit its field (the price field holds
// 9999999.99 at most) is refused as a line the table refuses: the reading
// stops there, and neither a new item nor an update of it is written.
TEST_F(InvExchangeTest, ImportRefusesALineWhoseNumberDoesNotFitItsField)
{
    addItems(ActiveInventoryFile, {{{"PROD", "OLD"}, {"PLU", "E1"}, {"UNITPRICE1", 5.0}}});
    const QString file = station.root() + "in.csv";
    // Each case ends with a Clamp line that is correct in itself. C1 missing from the table
    // afterwards proves that the reading stopped at the line before it, and did not merely skip
    // that line.
    const struct {
        const char *lines;
        const char *done;
    } cases[] = {
        {"Anvil,A1,,,,1,2,3,,,,\r\nBig,B1,,,,1,2,123456789,,,,\r\nClamp,C1,,,,1,2,3,,,,\r\n",
         "1 items added, 0 items updated. "},
        // Refused before the question whether to update the item.
        {"Edit,E1,,,,1,2,99999999,,,,\r\nClamp,C1,,,,1,2,3,,,,\r\n",
         "No items added or updated. Please check the CSV file for correct format and make sure "
         "there are no embedded commas in the product descriptions."},
    };
    // One server serves both cases, so A1 from the first is still in the table during the second.
    auto inventory = open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        writeFile(file, c.lines);
        // Boxes of the case before are dropped, so that the count and the positions below concern
        // this run alone.
        messages.clear();
        messages.answer({MessageReply::Ok, MessageReply::Ok});
        dialogs.then(choosePath(file));
        TOOLSIMPORT(nullptr, *inventory, recorder.hooks());
        ASSERT_GE(messages.count(), 2u);
        // The refusal is the last box but one, because the totals follow it.
        const MessageRequest &refused = messages.boxes()[messages.count() - 2];
        EXPECT_EQ(refused.title, "FILE ERROR");
        EXPECT_EQ(refused.text, "Failed to add a new record to the inventory database file " +
                                    ActiveInventoryFile + ".");
        EXPECT_EQ(messages.last().text.toStdString(), c.done);
        inventory->SetOrder(QStringLiteral("PLU"));
        // Asked in both rounds: B1 is refused in the first and must not turn up later either.
        EXPECT_FALSE(inventory->Seek(QStringLiteral("B1").leftJustified(16)));
        EXPECT_FALSE(inventory->Seek(QStringLiteral("C1").leftJustified(16)));
        EXPECT_EQ(seekNumber(*inventory, "E1", "UNITPRICE1"), 5.0);
        EXPECT_EQ(seekText(*inventory, "E1", "PROD"), "OLD");
    }
    // The Anvil line stood before the refused one, so it was added and kept.
    EXPECT_EQ(seekNumber(*inventory, "A1", "UNITPRICE1"), 3.0);
}

// More new items than go into the table at once: they stand in the order of
// their lines, and a line repeating the code of one added before, whether
// that one is already in the table or still waiting to go in, updates it.
TEST_F(InvExchangeTest, ImportOfManyItemsKeepsTheirOrderAndFindsEveryRepeatedCode)
{
    addItems(ActiveInventoryFile, {{{"PROD", "OLD HOSE"}, {"PLU", "GH50"}}});
    constexpr int kNew = 5200;
    QByteArray lines;
    // 37 and 5200 have no common factor, so i * 37 % 5200 gives each code once but not in sorted
    // order: N0, N37, N74, and at i = 141 N17. Items stored in the order of their codes instead of
    // their lines would therefore be noticed.
    for (int i = 0; i < kNew; ++i)
        lines += "Item " + QByteArray::number(i) + ",N" + QByteArray::number(i * 37 % kNew) +
                 ",,,,,1,2," + QByteArray::number(i % 9) + ",,,\r\n";
    // N37 has gone into the table with the first run; the last code still waits.
    const QByteArray repeated[] = {"First again,N37,,,,,,5,,,,\r\n",
                                   "Last again,N" + QByteArray::number((kNew - 1) * 37 % kNew) +
                                       ",,,,,,6,,,,\r\n"};
    lines += repeated[0] + "Hose,GH50,,,,,,7,,,,\r\n" + repeated[1];
    const QString file = station.root() + "in.csv";
    writeFile(file, lines);
    auto inventory = open();
    // Two opening boxes, then one question for each of N37, GH50 and the last code.
    messages.answer({MessageReply::Ok, MessageReply::Ok, MessageReply::Yes, MessageReply::Yes,
                     MessageReply::Yes});
    dialogs.then(choosePath(file));
    TOOLSIMPORT(nullptr, *inventory, recorder.hooks());
    EXPECT_EQ(messages.last().text, QString("%1 items added, 3 items updated. ").arg(kNew));
    // Progress is shown at each record count that is a multiple of 100.
    QStringList progress, expected;
    // Other status lines are left out, so that just the progress of the writing is compared.
    for (const QString &line : status.lines())
        if (line.startsWith("Writing to record "))
            progress << line;
    // 100 to 5200, so 52 lines; the three updates at the end add none.
    for (int count = 100; count <= kNew; count += 100)
        expected << QString("Writing to record %1").arg(count);
    EXPECT_EQ(progress, expected);
    ASSERT_EQ(inventory->RecCount(), quint32(kNew + 1));
    inventory->SetOrder(0);
    for (int i = 0; i < kNew; ++i) {
        ASSERT_TRUE(inventory->GoTo(quint32(i + 2)));
        ASSERT_EQ(inventory->FieldGet("PLU").toString().trimmed(),
                  QString("N%1").arg(i * 37 % kNew))
            << i;
    }
    EXPECT_EQ(seekText(*inventory, "N37", "PROD"), "FIRST AGAIN");
    // The price stands in the eighth field of the repeating line, which gives 5.
    EXPECT_EQ(seekNumber(*inventory, "N37", "UNITPRICE1"), 5.0);
    // N37 is the item of i = 1, whose line gave a stock of 1 % 9 = 1.
    EXPECT_EQ(seekNumber(*inventory, "N37", "ONHAND"), 1.0) << "an update keeps the stock";
    EXPECT_EQ(seekText(*inventory, QString("N%1").arg((kNew - 1) * 37 % kNew), "PROD"),
              "LAST AGAIN");
    EXPECT_EQ(seekText(*inventory, "GH50", "PROD"), "HOSE");
    inventory->Close();
    std::vector<std::string> problems;
    EXPECT_TRUE(xbase::checkTableIndexes(ActiveInventoryFile.toStdString(), problems));
    EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

// The file begins with a UTF-8 byte order mark in front of an otherwise correct line. The import
// stops before it adds anything, calls no hook and leaves no lock on the table.
TEST_F(InvExchangeTest, ImportRefusesAFileThatDoesNotStartWithAReadableCharacter)
{
    const QString file = station.root() + "in.csv";
    writeFile(file, "\xef\xbb\xbfItem,A,,,,,,,,,,\r\n");
    auto inventory = open();
    messages.answer({MessageReply::Ok, MessageReply::Ok});
    dialogs.then(choosePath(file));
    TOOLSIMPORT(nullptr, *inventory, recorder.hooks());
    EXPECT_EQ(messages.last().title, "FILE ERROR");
    EXPECT_EQ(inventory->RecCount(), 0u);
    EXPECT_FALSE(inventory->FileLocked());
    EXPECT_TRUE(recorder.calls.isEmpty());
}

// --- update files -------------------------------------------------------------------

class UpdateFilesTest : public InvExchangeTest
{
  protected:
    void SetUp() override
    {
        // The hose's stock, sales and sale price differ from those in the second location, which
        // lets the reader's tests tell a kept field from a replaced one. Its note makes the update
        // file carry a memo.
        addItems(ActiveInventoryFile, {{{"PROD", "HOSE"},
                                        {"PLU", "GH50"},
                                        {"ONHAND", 5.0},
                                        {"YTDTOTAL", 9.0},
                                        {"SALEPRICE", 10.0},
                                        {"UNITPRICE1", 20.0},
                                        {"NOTES", "fifty feet"},
                                        {"PRTFLAG", true}},
                                       {{"PROD", "NOT SENT"}, {"PLU", "NS1"}},
                                       {{"PROD", "RAKE"},
                                        {"PLU", "RK1"},
                                        {"ONHAND", 3.0},
                                        {"YTDTOTAL", 2.0},
                                        {"WEEKLY", "1,2,3"},
                                        {"PRTFLAG", true}}});
    }
    QString folder() const { return station.root() + "updates"; }
    // Writes the flagged items into the day's update file in folder().
    QString writeUpdateFile()
    {
        QDir().mkpath(folder());
        // This server goes out of scope when the helper returns, so the table is no longer held by
        // it when a test moves to another location.
        auto inventory = open();
        messages.answer(MessageReply::Yes);
        dialogs.then(choosePath(folder()));
        WRITEUPDATES(nullptr, *inventory, false);
        return folder() + "/UPD0305.DBF";
    }
    // A second location whose items the update file meets.
    void useOtherLocation()
    {
        // The steps depend on each other: the location is switched first, so that DataFolder and
        // ActiveInventoryFile point to the new place, then the folder, the table and its item are
        // made. Call it after writeUpdateFile, which needs the first location's items, and before
        // open.
        station.useLocation("ABC");
        QDir().mkpath(DataFolder);
        MKDBF("INV", ActiveInventoryFile);
        addItems(ActiveInventoryFile, {{{"PROD", "OLD HOSE"},
                                        {"PLU", "GH50"},
                                        {"ONHAND", 1.0},
                                        {"YTDTOTAL", 77.0},
                                        {"SALEPRICE", 5.0},
                                        {"UNITPRICE1", 15.0}}});
    }
};

TEST_F(UpdateFilesTest, WriterCopiesTheFlaggedItemsWholeIntoTheDaysFile)
{
    const QString target = writeUpdateFile();
    EXPECT_EQ(messages.last().text, "2 update items have been copied to " + target);
    EXPECT_EQ(messages.last().title, "UPDATE ITEMS COPIED");
    // The memo texts are in a file of their own beside the table.
    ASSERT_TRUE(QFile::exists(folder() + "/UPD0305.FPT"));
    EXPECT_TRUE(QDir(station.program("Updates")).exists());

    DBSERVER update(target, true, true);
    auto inventory = open();
    inventory->SetOrder(0);
    ASSERT_EQ(update.RecCount(), 2u);
    ASSERT_EQ(update.FCount(), inventory->FCount());
    // The unflagged item is left out, so the file's second record corresponds to the inventory's
    // third. Every field is compared, stock and sales included: the writer leaves nothing out, and
    // it is the reader that chooses.
    for (quint32 record : {1u, 2u}) {
        update.GoTo(record);
        inventory->GoTo(record == 1 ? 1 : 3);
        for (int f = 1; f <= update.FCount(); ++f)
            EXPECT_EQ(update.FieldGet(f), inventory->FieldGet(f))
                << update.FieldName(f).toStdString();
    }
}

TEST_F(UpdateFilesTest, WriterWithNoFlaggedItemsLeavesTheEmptyFileAndSaysSo)
{
    {
        // The block closes this table before writeUpdateFile opens the inventory again.
        DBSERVER t(ActiveInventoryFile, false);
        for (t.GoTop(); !t.EOF_(); t.Skip())
            t.FieldPut("PRTFLAG", false);
        t.Commit();
    }
    const QString target = writeUpdateFile();
    EXPECT_EQ(messages.last().text, "No flagged Items found.");
    DBSERVER update(target, true, true);
    EXPECT_TRUE(update.Used());
    EXPECT_EQ(update.RecCount(), 0u);
}

TEST_F(UpdateFilesTest, BelowLevelThreeNeitherCommandRuns)
{
    // No answers or paths are scripted: each command has to end at its one box, before it asks for
    // anything.
    AccessLevel = 2;
    auto inventory = open();
    WRITEUPDATES(nullptr, *inventory, false);
    READUPDATES(nullptr, *inventory, recorder.hooks(), true);
    ASSERT_EQ(messages.count(), 2u);
    for (const MessageRequest &box : messages.boxes())
        EXPECT_EQ(box.title, "LEVEL 2 USER");
}

TEST_F(UpdateFilesTest, ReaderReplacesOnlyTheProductFieldsAndAddsMissingItemsWhole)
{
    const QString source = writeUpdateFile();
    // Drops the writer's boxes, so that what follows concerns the reader alone.
    messages.clear();
    useOtherLocation();
    auto inventory = open();
    // The second answer declines the on-hand quantities, which is why RK1 arrives with a stock of
    // 0.
    messages.answer({MessageReply::Ok, MessageReply::No});
    dialogs.then(choosePath(source));

    READUPDATES(nullptr, *inventory, recorder.hooks(), false);

    // The count covers the existing item that was updated; the added RK1 is not in it.
    EXPECT_EQ(messages.last().text, "1 items have been updated from " + source);
    EXPECT_EQ(messages.last().title, "INVENTORY UPDATES");
    EXPECT_EQ(recorder.calls, QStringList({"rebuild", "sort"}));
    EXPECT_FALSE(inventory->FileLocked());
    EXPECT_EQ(inventory->RecCount(), 2u);
    // The existing item: product fields replaced, its stock and sales kept.
    EXPECT_EQ(seekText(*inventory, "GH50", "PROD"), "HOSE");
    EXPECT_EQ(seekNumber(*inventory, "GH50", "UNITPRICE1"), 20.0);
    EXPECT_EQ(seekText(*inventory, "GH50", "NOTES"), "fifty feet");
    EXPECT_TRUE(inventory->FieldGet("PRTFLAG").toBool());
    EXPECT_EQ(seekNumber(*inventory, "GH50", "ONHAND"), 1.0);
    EXPECT_EQ(seekNumber(*inventory, "GH50", "YTDTOTAL"), 77.0);
    // SALEPRICE is not among the replaced fields: the file has 10, the location keeps its 5.
    EXPECT_EQ(seekNumber(*inventory, "GH50", "SALEPRICE"), 5.0);
    // The missing item: added whole, its stock 0 without the on-hand option.
    EXPECT_EQ(seekText(*inventory, "RK1", "WEEKLY"), "1,2,3");
    // The sales of an added item come from the file; its stock alone is set to 0 here.
    EXPECT_EQ(seekNumber(*inventory, "RK1", "YTDTOTAL"), 2.0);
    EXPECT_EQ(seekNumber(*inventory, "RK1", "ONHAND"), 0.0);
    // A local source stays.
    EXPECT_TRUE(QFile::exists(source));
}

// Both refusals come before the table is locked or a hook is called.
TEST_F(UpdateFilesTest, ReaderRefusesTheActiveInventoryAndAFileOfAnotherLayout)
{
    auto inventory = open();
    messages.answer(MessageReply::Ok);
    dialogs.then(choosePath(ActiveInventoryFile));
    READUPDATES(nullptr, *inventory, recorder.hooks(), false);
    EXPECT_EQ(messages.last().text, "Sorry - cannot open the current inventory as a source file.");

    const QString other = station.root() + "UPD0101.DBF";
    // The name looks like that of an update file, so it is the fields of the table that give it
    // away.
    MKDBF("TRANSFER", other);
    messages.answer(MessageReply::Ok);
    dialogs.then(choosePath(other));
    READUPDATES(nullptr, *inventory, recorder.hooks(), false);
    EXPECT_EQ(messages.last().title, "INVALID UPDATE FILE");
    EXPECT_FALSE(inventory->FileLocked());
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(UpdateFilesTest, InternetReaderOpensTheReceivedBareNameInTheFtpWindowsFolder)
{
    const QString source = writeUpdateFile();
    messages.clear();
    useOtherLocation();
    // The test window changes the current folder of the whole process, so the old one is kept here
    // and set again right after the call, before any check.
    const QString before = QDir::currentPath();
    // Takes the place of the FTP window. It gets the mode twice, in its arguments and in the
    // global DialogText, and answers through DialogText with a bare file name. The folder is
    // passed on just by making it the current one.
    testsupport::ScopedWindow ftp = testsupport::ScopedWindow::with<FtpWindowArgs>(
        "FTPWIN", [&](QWidget *, const FtpWindowArgs &args) -> QWidget * {
            EXPECT_EQ(args.mode, "UPR");
            EXPECT_EQ(DialogText, "UPR");
            QDir::setCurrent(folder());
            DialogText = "UPD0305.DBF";
            return nullptr;
        });
    auto inventory = open();
    // The second answer agrees to update now and the third takes the on-hand quantities along.
    messages.answer({MessageReply::Ok, MessageReply::Yes, MessageReply::Yes});

    READUPDATES(nullptr, *inventory, recorder.hooks(), true);
    QDir::setCurrent(before);

    EXPECT_EQ(messages.boxes()[1].text,
              "The data files were received. Do you want to update the ABC inventory now?");
    // The message names the full path, although the window handed back a name without a folder.
    EXPECT_EQ(messages.last().text, "1 items have been updated from " + source);
    // With the on-hand option both the added item and the existing one get the stock of the file:
    // 3 for RK1, and 5 in place of 1 for GH50.
    EXPECT_EQ(seekNumber(*inventory, "RK1", "ONHAND"), 3.0);
    EXPECT_EQ(seekNumber(*inventory, "GH50", "ONHAND"), 5.0);
    // The global is emptied after use, so that no later window finds the old name in it.
    EXPECT_TRUE(DialogText.isEmpty());
    // The received table and memo are erased.
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_FALSE(QFile::exists(folder() + "/UPD0305.FPT"));
}

// This window leaves DialogText untouched, as when the user closes it without receiving. The mode
// still standing there must not be taken for a file name, and it too is cleared.
TEST_F(UpdateFilesTest, InternetReaderWithoutAReceivedFileChangesNothing)
{
    testsupport::ScopedWindow ftp = testsupport::ScopedWindow::with<FtpWindowArgs>(
        "FTPWIN", [](QWidget *, const FtpWindowArgs &) -> QWidget * { return nullptr; });
    auto inventory = open();
    messages.answer(MessageReply::Ok);
    READUPDATES(nullptr, *inventory, recorder.hooks(), true);
    EXPECT_EQ(messages.last().text, "No update file was received - no items copied.");
    EXPECT_TRUE(DialogText.isEmpty());
    EXPECT_FALSE(inventory->FileLocked());
    EXPECT_TRUE(recorder.calls.isEmpty());
}

} // namespace
