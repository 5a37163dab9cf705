/*
 * Checks the two runs that send inventory to QuickBooks: PUTINVENTORY, which adds, compares,
 * changes and then sets quantities, and ADJUSTINVENTORY, which goes from the adds straight to the
 * quantities. A test fills the table with stock(), opens the link window with window(), queues
 * message replies and scripted answers in the order the run will need them, and then checks
 * requests, boxes, status lines and fields. Both runs offer items as new first; the answer 3100
 * marks an item in PRTFLAG as already held, and the later phases work on the marked ones. With no
 * item marked, no query follows.
 */
#include "accounting/accountingwindows.h"
#include "accounting/customerlistwindow.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "support/manual_clock.h"
#include "support/recorded_status.h"
#include "support/scratch_folder.h"
#include "support/scripted_messages.h"
#include "support/scripted_request_processor.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/reindex.h"

#include <QDate>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace
{

// One inventory record. Its default price, cost and quantity equal those of Held, so a pair with
// the same name and description differs just where a test says so. The flag starts as true so that
// its clearing can be seen. Designated initializers must keep the order of these fields.
struct Item {
    QString plu = {};
    QString prod = {};
    double price = 10;
    double cost = 4;
    double onHand = 3;
    double onOrder = 0;
    double rop = 0;
    bool taxed = true;
    bool flag = true;
    bool deleted = false;
    QDate updated = {};
};

// One item of the package's answer to the item query; an empty text leaves
// its element out.
struct Held {
    QString name = {};
    QString desc = {};
    // Amounts are texts, so a test can send an odd value such as 3.004 or, with an empty text,
    // none at all.
    QString price = QStringLiteral("10.00");
    QString cost = QStringLiteral("4.00");
    QString onHand = QStringLiteral("3.00");
    QString onOrder = {};
    // Items share this id unless a test changes it, so requests have to be told apart by name,
    // quantity or position. Emptying the id or the edit sequence keeps an item from being changed
    // or adjusted.
    QString listId = QStringLiteral("80000001-1");
    QString editSequence = QStringLiteral("1071");
};

// The answer to one add request: 0 accepts the item as new, 3100 says the package holds it
// already, and 3140 makes the run ask whether to go on. The words are pasted in unescaped.
QString addAnswer(const char *code, const char *words = "Status OK")
{
    return QStringLiteral("<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><ItemInventoryAddRs "
                          "requestID=\"1\" statusCode=\"%1\" statusSeverity=\"Info\" "
                          "statusMessage=\"%2\"></ItemInventoryAddRs></QBXMLMsgsRs></QBXML>")
        .arg(QString::fromLatin1(code), QString::fromLatin1(words));
}

// Builds an answer without content. The first argument is the name of the response element, with
// its Rs ending, as in ItemInventoryModRs. The status text is fixed as words, which then turns up
// in the box for a refused query.
QString answer(const char *request, const char *code)
{
    return QStringLiteral("<QBXML><QBXMLMsgsRs><%1 requestID=\"3\" statusCode=\"%2\" "
                          "statusMessage=\"words\"/></QBXMLMsgsRs></QBXML>")
        .arg(QString::fromLatin1(request), QString::fromLatin1(code));
}

QString queryAnswer(const std::vector<Held> &items)
{
    QString text = QStringLiteral("<QBXML><QBXMLMsgsRs><ItemInventoryQueryRs requestID=\"2\" "
                                  "statusCode=\"0\" statusMessage=\"Status OK\">");
    // Appends to the text declared above, which it holds by reference, and skips empty values.
    // FullName below does not go through it and is written even when the name is empty.
    auto element = [&](const char *tag, const QString &value) {
        if (!value.isEmpty())
            text += QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(tag), value);
    };
    for (const Held &held : items) {
        text += QStringLiteral("<ItemInventoryRet>");
        element("ListID", held.listId);
        element("EditSequence", held.editSequence);
        element("Name", held.name);
        text += QStringLiteral("<FullName>") + held.name + QStringLiteral("</FullName>");
        element("SalesDesc", held.desc);
        element("SalesPrice", held.price);
        element("PurchaseCost", held.cost);
        element("QuantityOnHand", held.onHand);
        element("QuantityOnOrder", held.onOrder);
        text += QStringLiteral("</ItemInventoryRet>");
    }
    return text + QStringLiteral("</ItemInventoryQueryRs></QBXMLMsgsRs></QBXML>");
}

// Answers the host query that the window makes while it is being built, so it must be queued
// before the constructor runs.
const QString kHostAnswer = QStringLiteral(
    "<QBXML><QBXMLMsgsRs><HostQueryRs requestID=\"1\" statusCode=\"0\" statusMessage=\"OK\">"
    "<HostRet><ProductName>QuickBooks Pro</ProductName><MajorVersion>29</MajorVersion>"
    "</HostRet></HostQueryRs></QBXMLMsgsRs></QBXML>");

// The lines of a request between the start and the end of its aggregate,
// their indentation dropped.
QStringList aggregate(const QString &request, const QString &name)
{
    // The closing bracket is part of the search text, so looking for ItemInventoryAdd passes over
    // ItemInventoryAddRq, which carries an attribute and encloses it.
    const QString start = QStringLiteral("<") + name + QStringLiteral(">");
    const qsizetype from = request.indexOf(start);
    const qsizetype to = request.indexOf(QStringLiteral("</") + name + QStringLiteral(">"));
    // A missing tag gives an empty list, so the caller's comparison fails with a readable
    // difference instead of cutting the text at position -1.
    if (from < 0 || to < 0)
        return {};
    QStringList lines =
        request.mid(from + start.size(), to - from - start.size()).split(QStringLiteral("\r\n"));
    QStringList out;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            out << line.trimmed();
    return out;
}

// Takes the first element of that name and reads up to the next closing tag, so it suits elements
// that hold plain text. In an add request the first FullName is the tax code, ahead of the account
// names. A missing tag gives (none), which differs from an empty element.
QString tagValue(const QString &request, const char *tag)
{
    const QString start = QStringLiteral("<%1>").arg(QString::fromLatin1(tag));
    const qsizetype from = request.indexOf(start);
    if (from < 0)
        return QStringLiteral("(none)");
    const qsizetype to = request.indexOf(QStringLiteral("</"), from);
    return request.mid(from + start.size(), to - from - start.size());
}

// Gives each test its own station, current folder, clock, message script and status record.
// window() is called after stock() and before the answers are queued, because it clears the boxes,
// requests and calls of the opening.
class ItemsOut : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_itemsout"};
    ScratchCurrentFolder scratch;
    // A fixed day, which the tests expect as the inventory date of items without a last update and
    // as the date of adjustments.
    ManualClock clock{QDateTime(QDate(2017, 3, 9), QTime(10, 0))};
    ScriptedMessages messages;
    RecordedStatus status;
    // Held by pointer so that a test can take the processor away altogether or replace it between
    // runs.
    std::unique_ptr<ScriptedRequestProcessor> processor =
        std::make_unique<ScriptedRequestProcessor>();

    void SetUp() override
    {
        installService<Clock>(&clock);
        registerAccountingWindows();
        ProductCaption = QStringLiteral("Tolvane");
        // One named tax and one empty one. The tax code test empties this name too, to show what
        // is sent when the store has no taxes.
        SaleTax1Name = QStringLiteral("GST");
        SaleTax2Name.clear();
        station.settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("QuickBooks Path"),
                                       QStringLiteral("C:\\Books\\shop.qbw"));
        country("US");
    }
    // The clock is a member of the fixture and is destroyed after this, so the service must let go
    // of it here or it would be left pointing at a dead object.
    void TearDown() override
    {
        processor.reset();
        installService<Clock>(nullptr);
    }
    void country(const char *code)
    {
        station.settings().WRITESTRING(QStringLiteral("POS"), QStringLiteral("QBVersion"),
                                       QString::fromLatin1(code));
    }

    // Adds to the records already there, so a test that stocks repeatedly has to empty the table
    // first.
    void stock(const std::vector<Item> &items)
    {
        DBSERVER inventory(ActiveInventoryFile, true);
        for (const Item &item : items) {
            ASSERT_TRUE(inventory.Append());
            inventory.FieldPut(QStringLiteral("PLU"), item.plu);
            inventory.FieldPut(QStringLiteral("PROD"), item.prod);
            inventory.FieldPut(QStringLiteral("UNITPRICE1"), item.price);
            inventory.FieldPut(QStringLiteral("LASTCOST"), item.cost);
            inventory.FieldPut(QStringLiteral("ONHAND"), item.onHand);
            inventory.FieldPut(QStringLiteral("ONORDER"), item.onOrder);
            inventory.FieldPut(QStringLiteral("ROP"), item.rop);
            inventory.FieldPut(QStringLiteral("TX1"), item.taxed);
            inventory.FieldPut(QStringLiteral("PRTFLAG"), item.flag);
            inventory.FieldPut(QStringLiteral("LASTUPD"), item.updated);
            // Deleting only marks the record: it keeps its number, and column() still lists it.
            if (item.deleted)
                inventory.Delete();
            inventory.Commit();
        }
        inventory.Unlock();
        INVENTORYREINDEX(inventory, ActiveInventoryFile);
    }

    // Opens the link window (its host query answered) and forgets what it
    // asked and showed.
    std::unique_ptr<CUSTOMERLISTWINDOW> window()
    {
        // The answer is queued first because the constructor already sends the host query. The
        // clearing after it makes request 0 the first request of the run and keeps connections()
        // from counting the window's own connection.
        processor->respond(kHostAnswer);
        auto w = std::make_unique<CUSTOMERLISTWINDOW>();
        messages.clear();
        processor->requests.clear();
        processor->calls.clear();
        return w;
    }

    // Field `name` of every record in record-number order.
    QStringList column(const char *name) const
    {
        DBSERVER inventory(ActiveInventoryFile, true, true);
        // Makes deleted records visible too, so the lists line up with the items given to stock(),
        // one entry for each.
        inventory.SetDeleted(false);
        QStringList out;
        for (inventory.GoTop(); !inventory.EOF_(); inventory.Skip()) {
            const QVariant value = inventory.FieldGet(QString::fromLatin1(name));
            // Logical fields become T or F and padding is cut, so that each field can be compared
            // as a list of texts.
            out << (value.typeId() == QMetaType::Bool
                        ? QString::fromLatin1(value.toBool() ? "T" : "F")
                        : value.toString().trimmed());
        }
        return out;
    }
    // Gives one entry per request, (none) where the tag is missing, so that positions in the list
    // are request numbers and mid() can pick out a phase.
    QStringList sentNames(const char *tag = "Name") const
    {
        QStringList out;
        for (std::size_t i = 0; i < processor->requests.size(); ++i)
            out << tagValue(processor->request(i), tag);
        return out;
    }
    QStringList titles() const
    {
        QStringList out;
        for (const MessageRequest &box : messages.boxes())
            out << box.title;
        return out;
    }
    // A new request processor with no calls, failures or answers; the
    // window's host query then makes its first connection.
    void restart()
    {
        // The old processor is destroyed before the new one is built; a plain assignment would
        // have both alive for a moment.
        processor.reset();
        processor = std::make_unique<ScriptedRequestProcessor>();
    }
    int connections() const
    {
        return int(processor->calls.filter(QStringLiteral("OpenConnection")).size());
    }
};

} // namespace

// Codes with a dash lose their dashes and slashes, so A-B/C becomes ABC, while A/B has no dash and
// stays. A code of dashes alone would end up empty and is kept. X-1 becomes X1 although that code
// exists. Of nine records six are sent: the ones without a code, without a name or deleted are
// left out.
TEST_F(ItemsOut, DashedCodesAreCleanedOnceAndEveryNamedItemIsSentAsNew)
{
    stock({{.plu = "A-B/C", .prod = "Bolt & Nut"},
           {.plu = "AB-1", .prod = "Washer"},
           {.plu = "A/B", .prod = "Say \"hi\""},
           {.plu = "---", .prod = "Dashes"},
           {.plu = "X-1", .prod = "Ex"},
           {.plu = "X1", .prod = "Ex too"},
           {.plu = "", .prod = "Nameless"},
           {.plu = "NONAME", .prod = ""},
           {.plu = "GONE-1", .prod = "Deleted", .deleted = true}});
    const auto w = window();
    messages.answer({MessageReply::Ok, MessageReply::Yes});
    // One acceptance for each of the six items; since none is reported as held, no query follows
    // and no further answer is needed.
    for (int i = 0; i < 6; ++i)
        processor->respond(addAnswer("0"));
    w->PUTINVENTORY();

    EXPECT_EQ(titles(), (QStringList{"QuickBooks Mode", "ILLEGAL CHARACTER IN STOCK CODE"}));
    EXPECT_EQ(messages.boxes()[0].text,
              "Please make sure QuickBooks is in single user mode before you proceed.\r\rPress "
              "Cancel to quit.");
    EXPECT_TRUE(messages.boxes()[1].text.contains(" Tolvane can permanently strip "));
    // The record moved by its cleaning does not hide the one after it.
    EXPECT_EQ(column("PLU"),
              (QStringList{"ABC", "AB1", "A/B", "---", "X1", "X1", "", "NONAME", "GONE-1"}));
    EXPECT_EQ(column("PROD"), (QStringList{"Bolt  Nut", "Washer", "Say \"hi\"", "Dashes", "Ex",
                                           "Ex too", "Nameless", "", "Deleted"}));
    // Items go out in stock-code order, not record order: the dash sorts before the letters, and
    // the slash in A/B before the B in AB1.
    EXPECT_EQ(sentNames(), (QStringList{"---", "A/B", "AB1", "ABC", "X1", "X1"}));
    // The run clears the flag on the eight live records, and an accepted item does not get it
    // back. The deleted record is not touched.
    EXPECT_EQ(column("PRTFLAG"), (QStringList{"F", "F", "F", "F", "F", "F", "F", "F", "T"}));
    EXPECT_TRUE(processor->calls.contains("OpenConnection(Tolvane|Tolvane)"));
    EXPECT_EQ(connections(), 1);
    EXPECT_EQ(processor->calls.last(), "CloseConnection()");
    EXPECT_TRUE(status.lines().contains("Scanning Inventory Record 8"));
    EXPECT_EQ(status.lines().last(), "Checking Inventory - 6 New Items Added To QuickBooks");
    EXPECT_EQ(w->CLASTXMLREQUEST, processor->request(5));
    EXPECT_EQ(w->CLASTXMLRESPONSE, addAnswer("0"));
}

// While the cleaning question is up, another station gives the item a new
// code: it is cleaned as that station left it, and not at all when the new
// code holds no dash.
TEST_F(ItemsOut, TheCleaningTakesTheItemAsAnotherStationLeftIt)
{
    // A-B-2 still has dashes and is cleaned to AB2; AB/2 has none, so its slash stays as well.
    for (const auto &[written, stored] : {std::pair{"A-B-2", "AB2"}, {"AB/2", "AB/2"}}) {
        SCOPED_TRACE(written);
        {
            DBSERVER inventory(ActiveInventoryFile, false);
            // The records of the earlier pass must go, as stock() appends. The inner block closes
            // this server before stock() opens the table again.
            ASSERT_TRUE(inventory.Zap());
        }
        stock({{.plu = "A-B", .prod = "Bolt"}});
        const auto w = window();
        messages.answer(MessageReply::Ok);
        // The function passed along with the reply plays the other station while the question is
        // up. It lets go of its lock before the run continues, so the cleaning meets no busy
        // record.
        messages.answer(MessageReply::Yes, [code = written] {
            DBSERVER other(ActiveInventoryFile, true);
            ASSERT_TRUE(other.GoTo(1) && other.RLock());
            other.FieldPut(QStringLiteral("PLU"), QString::fromLatin1(code));
            other.Commit();
            other.Unlock();
        });
        processor->respond(addAnswer("0"));
        w->PUTINVENTORY();

        EXPECT_EQ(column("PLU"), QStringList{QString::fromLatin1(stored)});
    }
}

// The leading blank of the first code puts it ahead of BIG, so it is request 0; the blanks are cut
// and the ampersand and angle brackets escaped. The total value comes from the unrounded cost: 3 x
// 4.125 is 12.375, sent as 12.38, where the rounded 4.13 would give 12.39.
TEST_F(ItemsOut, AnItemIsSentWithItsValuesAndTaxCode)
{
    stock({{.plu = " Q&1 ",
            .prod = "Quart <Pint>",
            .price = 12.5,
            .cost = 4.125,
            .onHand = 3,
            .rop = 5,
            .taxed = true},
           {.plu = "BIG",
            .prod = "Wide",
            .price = 250000,
            .cost = 1500,
            .onHand = 100,
            .taxed = false,
            .updated = QDate(2016, 11, 2)}});
    const auto w = window();
    messages.answer(MessageReply::Ok);
    processor->respond(addAnswer("0"));
    processor->respond(addAnswer("0"));
    w->PUTINVENTORY();
    ASSERT_EQ(processor->requests.size(), 2u);
    EXPECT_TRUE(processor->request(0).contains(
        "<ItemInventoryAddRq requestID = \"1\">\r\n   <ItemInventoryAdd>\r\n"));
    EXPECT_EQ(aggregate(processor->request(0), "ItemInventoryAdd"),
              (QStringList{"<Name>Q&amp;1</Name>",
                           "<IsActive>true</IsActive>",
                           "<SalesTaxCodeRef>",
                           "<FullName>Tax</FullName>",
                           "</SalesTaxCodeRef>",
                           "<SalesDesc>Quart &lt;Pint&gt;</SalesDesc>",
                           "<SalesPrice>12.50</SalesPrice>",
                           "<IncomeAccountRef>",
                           "<FullName>Other Income</FullName>",
                           "</IncomeAccountRef>",
                           "<PurchaseDesc>Quart &lt;Pint&gt;</PurchaseDesc>",
                           "<PurchaseCost>4.13</PurchaseCost>",
                           "<COGSAccountRef>",
                           "<FullName>Cost of Goods Sold</FullName>",
                           "</COGSAccountRef>",
                           "<AssetAccountRef>",
                           "<FullName>Inventory Asset</FullName>",
                           "</AssetAccountRef>",
                           "<ReorderPoint>5</ReorderPoint>",
                           "<QuantityOnHand>3.00</QuantityOnHand>",
                           "<TotalValue>12.38</TotalValue>",
                           "<InventoryDate>2017-03-09</InventoryDate>"}));
    // Too wide for eight characters: whole, never cut.
    const QString wide = processor->request(1);
    // The whole amount has nine characters, and the total of 100 x 1500 is as long.
    EXPECT_EQ(tagValue(wide, "SalesPrice"), "250000.00");
    EXPECT_EQ(tagValue(wide, "TotalValue"), "150000.00");
    EXPECT_EQ(tagValue(wide, "FullName"), "Non");
    // A record with a last update sends that date; the first item has none and gets the clock's
    // day.
    EXPECT_EQ(tagValue(wide, "InventoryDate"), "2016-11-02");
}

// The first letter pair of each row belongs to the taxed item and the second to the untaxed one.
// Without a tax name the taxed item gets the same code as the untaxed: E in the CA and AU rows,
// Non in the US row.
TEST_F(ItemsOut, TheTaxCodeFollowsTheEditionAndTheStoreTaxes)
{
    stock({{.plu = "T", .prod = "Taxed", .taxed = true},
           {.plu = "U", .prod = "Untaxed", .taxed = false}});
    const struct {
        const char *country;
        bool taxNames;
        QStringList codes;
    } cases[] = {
        {"CA", true, {"P", "G"}},  {"CA", false, {"E", "E"}},    {"UK", true, {"V", "E"}},
        {"AU", false, {"E", "E"}}, {"US", true, {"Tax", "Non"}}, {"US", false, {"Non", "Non"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.country);
        // The edition and the tax name are set before the window is built. Each pass sends both
        // items afresh and uses up its two answers, so the same processor can serve all rows.
        country(c.country);
        SaleTax1Name = c.taxNames ? QStringLiteral("GST") : QString();
        const auto w = window();
        messages.answer(MessageReply::Ok);
        processor->respond(addAnswer("0"));
        processor->respond(addAnswer("0"));
        w->PUTINVENTORY();
        EXPECT_EQ(sentNames("FullName"), c.codes);
    }
}

// The dash in the code is there to bring up the second question. Both questions come before the
// connection, the cleaning and the clearing of flags, so stopping at either leaves everything as
// it was.
TEST_F(ItemsOut, TheRunEndsAtCancelOrNoWithNothingSentOrChanged)
{
    stock({{.plu = "A-1", .prod = "Dash"}});
    const struct {
        std::vector<MessageReply> replies;
        QStringList titles;
    } cases[] = {
        {{MessageReply::Cancel}, {"QuickBooks Mode"}},
        {{MessageReply::Ok, MessageReply::No},
         {"QuickBooks Mode", "ILLEGAL CHARACTER IN STOCK CODE"}},
    };
    for (const auto &c : cases) {
        const auto w = window();
        for (MessageReply reply : c.replies)
            messages.answer(reply);
        w->PUTINVENTORY();
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(connections(), 0);
        EXPECT_TRUE(processor->requests.empty());
        EXPECT_EQ(column("PLU"), QStringList{"A-1"});
        EXPECT_EQ(column("PRTFLAG"), QStringList{"T"});
    }
}

TEST_F(ItemsOut, AnEmptyInventorySendsNothing)
{
    stock({});
    const auto w = window();
    messages.answer(MessageReply::Ok);
    w->PUTINVENTORY();
    EXPECT_EQ(titles(), QStringList{"QuickBooks Mode"});
    EXPECT_TRUE(processor->requests.empty());
    // The connection is made before it is known whether there is anything to send, and it is
    // closed all the same.
    EXPECT_EQ(connections(), 1);
    EXPECT_EQ(processor->calls.last(), "CloseConnection()");
}

TEST_F(ItemsOut, WithoutARequestProcessorTheRunStopsWithItsCode)
{
    stock({{.plu = "A", .prod = "Anvil"}});
    // The window is built directly here, as window() would queue an answer on the processor that
    // has just been taken away. The boxes are cleared because opening without a processor may have
    // shown some.
    processor.reset();
    CUSTOMERLISTWINDOW w;
    messages.clear();
    messages.answer(MessageReply::Ok);
    w.PUTINVENTORY();
    ASSERT_EQ(titles(), (QStringList{"QuickBooks Mode", "ERROR #80040154"}));
    EXPECT_TRUE(messages.last().text.startsWith(
        "QuickBooks has returned the following error message: \r\n\r\n"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
    // The flag is still set, so the run stopped before clearing any.
    EXPECT_EQ(column("PRTFLAG"), QStringList{"T"});
}

// Items the package already holds are read back, compared, changed where
// they differ and, after OK, their quantities set.
TEST_F(ItemsOut, ExistingItemsThatDifferAreChangedAndTheirQuantitiesSet)
{
    // Three items count as different: LONGCODE12345678 in price, ORD in quantity on order and QTY
    // in quantity on hand. ABC matches once case and blanks are ignored, ABCD is not in the answer
    // since AB is a mere prefix, and NOID differs in price but comes without an id to change it
    // by.
    stock({{.plu = "ABC", .prod = "Alpha", .flag = false},
           {.plu = "ABCD", .prod = "Alpha four", .onHand = 7},
           {.plu = "LONGCODE12345678", .prod = "Long", .price = 11},
           {.plu = "ORD", .prod = "On order", .onOrder = 2},
           {.plu = "NOID", .prod = "No id", .price = 1},
           {.plu = "QTY", .prod = "Quantity", .onHand = 2.5}});
    const auto w = window();
    messages.answer({MessageReply::Ok, MessageReply::Ok});
    // All six adds are refused as names in use, which is what flags the items and brings on the
    // query.
    for (int i = 0; i < 6; ++i)
        processor->respond(addAnswer("3100", "The name is already in use."));
    processor->respond(queryAnswer({
        {.name = "abc", .desc = " alpha "},
        {.name = "AB", .desc = "Prefix only", .price = "99"},
        {.name = "LONGCODE12345678X", .desc = "LONG"},
        {.name = "ORD", .desc = "On order"},
        {.name = "NOID", .desc = "No id", .listId = ""},
        {.name = "QTY", .desc = "Quantity"},
        {.name = "ELSEWHERE", .desc = "Not ours"},
    }));
    for (int i = 0; i < 3; ++i)
        processor->respond(answer("ItemInventoryModRs", "0"));
    for (int i = 0; i < 3; ++i)
        processor->respond(answer("InventoryAdjustmentAddRs", "0"));
    w->PUTINVENTORY();

    EXPECT_EQ(titles(),
              (QStringList{"QuickBooks Mode", "OPTIONAL ONHAND QUANTITY  UPDATE", "DONE"}));
    EXPECT_EQ(messages.boxes()[1].text, "Ready to update onhand quantities in QuickBooks.\r\rTo "
                                        "skip this step please click Cancel.");
    EXPECT_EQ(messages.last().text, "The onhand counts in 3 items were updated.");
    // Adds, the query, changes of the differing items in stock-code order,
    // then one adjustment each over a connection of its own.
    EXPECT_EQ(sentNames("ListID").mid(6),
              (QStringList{"(none)", "80000001-1", "80000001-1", "80000001-1", "80000001-1",
                           "80000001-1", "80000001-1"}));
    // Requests 0 to 5 are the adds, 6 is the query, 7 to 9 the changes and 10 to 12 the
    // adjustments.
    EXPECT_EQ(sentNames().mid(7, 3), (QStringList{"LONGCODE12345678", "ORD", "QTY"}));
    EXPECT_EQ(connections(), 2);
    const QString query = processor->request(6);
    EXPECT_TRUE(query.contains("<ItemInventoryQueryRq requestID = \"2\">\r\n   "
                               "</ItemInventoryQueryRq>"));
    // A change carries the id and edit sequence read back from the query. Unlike an add it names
    // no accounts and no quantity; the quantity follows in an adjustment.
    EXPECT_EQ(aggregate(processor->request(7), "ItemInventoryMod"),
              (QStringList{"<ListID>80000001-1</ListID>", "<EditSequence>1071</EditSequence>",
                           "<Name>LONGCODE12345678</Name>", "<IsActive>true</IsActive>",
                           "<SalesTaxCodeRef>", "<FullName>Tax</FullName>", "</SalesTaxCodeRef>",
                           "<SalesDesc>Long</SalesDesc>", "<SalesPrice>11.00</SalesPrice>",
                           "<PurchaseDesc>Long</PurchaseDesc>", "<PurchaseCost>4.00</PurchaseCost>",
                           "<ReorderPoint>0</ReorderPoint>"}));
    EXPECT_TRUE(processor->request(7).contains("<ItemInventoryModRq requestID = \"3\">"));
    // The last adjustment belongs to QTY, which can be told by its quantity, as the ids are all
    // alike.
    const QString adjustment = processor->request(12);
    EXPECT_TRUE(adjustment.contains("<InventoryAdjustmentAddRq requestID = \"4\">"));
    EXPECT_EQ(
        aggregate(adjustment, "InventoryAdjustmentAdd"),
        (QStringList{"<AccountRef>", "<FullName>Inventory Asset</FullName>", "</AccountRef>",
                     "<TxnDate>2017-03-09</TxnDate>", "<Memo>Inventory Onhand Adjustment</Memo>",
                     "<InventoryAdjustmentLineAdd>", "<ItemRef>", "<ListID>80000001-1</ListID>",
                     "</ItemRef>", "<QuantityAdjustment>", "<NewQuantity>2.50</NewQuantity>",
                     "</QuantityAdjustment>", "</InventoryAdjustmentLineAdd>"}));
    // Every item the list names, and every one the package held, is flagged.
    EXPECT_EQ(column("PRTFLAG"), (QStringList{"T", "T", "T", "T", "T", "T"}));
    EXPECT_TRUE(status.lines().contains("Checking Inventory......"));
    EXPECT_FALSE(status.lines().filter("New Items Added").size());
    EXPECT_TRUE(status.lines().contains("3 of 6 items updated."));
    EXPECT_EQ(status.lines().last(), "3 items updated.");
}

// No at the name question ends the comparison (the rows found so far are
// still changed); Cancel at the quantities says 0; a record another station
// holds is not flagged, counted or changed.
TEST_F(ItemsOut, MismatchNoCancelAndABusyRecord)
{
    // All three differ in price, 2 against 10.00, so each would be changed if the run got that far
    // with it.
    stock({{.plu = "A", .prod = "Anvil", .price = 2, .flag = false},
           {.plu = "B", .prod = "Bell", .price = 2, .flag = false},
           {.plu = "C", .prod = "Cup", .price = 2, .flag = false}});
    DBSERVER other(ActiveInventoryFile, true);
    other.GoTo(2);
    // Record 2 stays locked by this server for the whole test, so every attempt of the run to
    // write to Bell fails.
    ASSERT_TRUE(other.RLock());
    const auto w = window();
    // The busy record: its three lock prompts (clear, mark, list) given up.
    messages.answer({MessageReply::Ok, MessageReply::Cancel, MessageReply::Cancel,
                     MessageReply::Cancel, MessageReply::No, MessageReply::Cancel});
    for (int i = 0; i < 3; ++i)
        processor->respond(addAnswer("3100"));
    processor->respond(queryAnswer({{.name = "A", .desc = "Anvil"},
                                    {.name = "B", .desc = "Bell"},
                                    {.name = "C", .desc = "Cake"}}));
    processor->respond(answer("ItemInventoryModRs", "0"));
    w->PUTINVENTORY();
    EXPECT_EQ(titles(),
              (QStringList{"QuickBooks Mode", "RECORD BUSY", "RECORD BUSY", "RECORD BUSY",
                           "ERROR IN DESCRIPTION", "OPTIONAL ONHAND QUANTITY  UPDATE", "DONE"}));
    EXPECT_EQ(messages.boxes()[4].text,
              "Product name mismatch: \r\rCUP <> CAKE\r\rDo you want to continue?");
    EXPECT_EQ(messages.last().text, "The onhand counts in 0 items were updated.");
    // Three adds and the query come first, so position 4 on holds the changes: Anvil alone, as
    // Bell is not flagged and the No at Cup ended the comparison.
    EXPECT_EQ(sentNames().mid(4), QStringList{"A"});
    // Cup is flagged although it was not changed, because the flag comes from the answer to its
    // add. That makes two flagged items, the 2 in the status line below.
    EXPECT_EQ(column("PRTFLAG"), (QStringList{"T", "F", "T"}));
    EXPECT_TRUE(status.lines().contains("1 of 2 items updated."));
    EXPECT_EQ(connections(), 1);
}

// A failure ends only its phase; a failed or refused query ends the run.
TEST_F(ItemsOut, FailuresEndTheirPhaseOrTheRun)
{
    // The three blocks share these records. Each block closes its window at its end, before
    // restart() replaces the processor and drops what was still queued.
    stock({{.plu = "A", .prod = "Anvil", .price = 2}, {.plu = "B", .prod = "Bell"}});
    {
        // The second add fails: the query still runs, and is refused.
        const auto w = window();
        messages.answer(MessageReply::Ok);
        // One item has to be reported as held, or there would be no query to refuse.
        processor->respond(addAnswer("3100"));
        processor->fail("ProcessRequest", static_cast<platform::HResult>(0x80040408u), 2);
        processor->respond(answer("ItemInventoryQueryRs", "3140"));
        w->PUTINVENTORY();
        EXPECT_EQ(titles(), (QStringList{"QuickBooks Mode", "ERROR #80040408", "MESSAGE"}));
        EXPECT_EQ(messages.last().text,
                  "The QuickBooks inventory query was not successfull because: words");
        EXPECT_EQ(processor->calls.last(), "CloseConnection()");
    }
    {
        // A refused add asks; Cancel goes on with the query, which fails.
        restart();
        const auto w = window();
        messages.answer({MessageReply::Ok, MessageReply::Cancel});
        processor->respond(addAnswer("3100"));
        processor->respond(addAnswer("3140", "Bad &amp; worse"));
        // The number counts the requests of this run: two adds, then the query as the third. The
        // window's host query is not part of it.
        processor->fail("ProcessRequest", static_cast<platform::HResult>(0x80040408u), 3);
        w->PUTINVENTORY();
        EXPECT_EQ(titles(), (QStringList{"QuickBooks Mode", "QB ERROR MESSAGE", "Message"}));
        EXPECT_EQ(messages.boxes()[1].text,
                  "Bell failed with a return code: 3140\r\nBad & worse\r\n\r\nDo you want to go "
                  "on to the next item?");
        EXPECT_EQ(messages.last().text,
                  "An error has occurred communicating with QuickBooks.\r\nThe request sent to "
                  "QuickBooks was not processed correctly\r\nError: 80040408");
        EXPECT_EQ(processor->calls.last(), "CloseConnection()");
    }
    {
        // The second connection fails: the quantities stay, the count is 0.
        restart();
        const auto w = window();
        messages.answer({MessageReply::Ok, MessageReply::Ok});
        processor->respond(addAnswer("3100"));
        processor->respond(addAnswer("3100"));
        processor->respond(queryAnswer({{.name = "A", .desc = "Anvil"}}));
        processor->respond(answer("ItemInventoryModRs", "0"));
        // Here the window's own connection does count: it is the first, the run's main one the
        // second, and the one for the quantities the third.
        processor->fail("OpenConnection", static_cast<platform::HResult>(0x80040408u), 3);
        w->PUTINVENTORY();
        EXPECT_EQ(titles(), (QStringList{"QuickBooks Mode", "OPTIONAL ONHAND QUANTITY  UPDATE",
                                         "ERROR #80040408", "DONE"}));
        EXPECT_EQ(messages.last().text, "The onhand counts in 0 items were updated.");
    }
}

// The quantity adjustment: items offered as new mark those the package
// holds; those whose quantity differs get one adjustment each.
TEST_F(ItemsOut, TheAdjustmentSetsTheQuantitiesThatDiffer)
{
    // Only the long code needs an adjustment, 2 against 1. For ABC, 3.004 equals 3 at two
    // decimals; NEW is accepted as new; NOSEQ differs, 9 against 1, but comes without an edit
    // sequence.
    stock({{.plu = "ABC", .prod = "Alpha", .onHand = 3, .flag = false},
           {.plu = "abcdefghijklmnop", .prod = "Long", .onHand = 2},
           {.plu = "NEW", .prod = "New", .onHand = 1},
           {.plu = "NOSEQ", .prod = "No sequence", .onHand = 9}});
    const auto w = window();
    // The answers meet the items in code order with case ignored, so the third one, the
    // acceptance, falls to NEW and leaves it unflagged.
    for (const char *code : {"3100", "3100", "0", "3100"})
        processor->respond(addAnswer(code));
    processor->respond(queryAnswer({{.name = "abc", .onHand = "3.004"},
                                    {.name = "ABCDEFGHIJKLMNOPQ", .onHand = "1"},
                                    {.name = "AB", .onHand = "5"},
                                    {.name = "NOSEQ", .onHand = "1", .editSequence = ""}}));
    processor->respond(answer("InventoryAdjustmentAddRs", "0"));
    w->ADJUSTINVENTORY();

    // Unlike PUTINVENTORY, this run asks nothing and reports through the status line alone.
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_EQ(connections(), 2);
    // Four adds, the query and one adjustment. The request numbers are lower than in the full run,
    // 1 for the query and 2 for the adjustment.
    ASSERT_EQ(processor->requests.size(), 6u);
    EXPECT_EQ(aggregate(processor->request(0), "ItemInventoryAdd").first(), "<Name>ABC</Name>");
    EXPECT_TRUE(processor->request(4).contains("<ItemInventoryQueryRq requestID = \"1\">"));
    const QString adjustment = processor->request(5);
    EXPECT_TRUE(adjustment.contains("<InventoryAdjustmentAddRq requestID = \"2\">"));
    EXPECT_EQ(tagValue(adjustment, "ListID"), "80000001-1");
    EXPECT_EQ(tagValue(adjustment, "NewQuantity"), "2.00");
    EXPECT_EQ(column("PRTFLAG"), (QStringList{"T", "T", "F", "T"}));
    // The 3 counts the flagged items, not the four in stock.
    EXPECT_EQ(status.lines().last(), "1 of 3 items updated.");
    EXPECT_TRUE(status.lines().contains("Checking QuickBooks Inventory Levels - 1 Items Need "
                                        "Updating"));
    EXPECT_EQ(processor->calls.last(), "CloseConnection()");
}

TEST_F(ItemsOut, TheAdjustmentStopsQuietlyWithoutHeldItemsOrASecondConnection)
{
    stock({{.plu = "A", .prod = "Anvil"}});
    {
        const auto w = window();
        // The item is accepted as new, so nothing is flagged and the run ends without a query or a
        // second connection.
        processor->respond(addAnswer("0"));
        w->ADJUSTINVENTORY();
        EXPECT_EQ(connections(), 1);
        EXPECT_EQ(processor->requests.size(), 1u);
        EXPECT_EQ(column("PRTFLAG"), QStringList{"F"});
    }
    {
        restart();
        const auto w = window();
        processor->respond(addAnswer("3100"));
        // The third connection, counting the window's own, is the one the query needs. The add has
        // gone out by then, so there is one request and the flag it set remains.
        processor->fail("OpenConnection", static_cast<platform::HResult>(0x80040408u), 3);
        w->ADJUSTINVENTORY();
        EXPECT_TRUE(messages.boxes().empty());
        EXPECT_EQ(processor->requests.size(), 1u);
        EXPECT_EQ(column("PRTFLAG"), QStringList{"T"});
    }
}
