/*
 * Runs GETINVENTORY on the link window against a scripted request processor and checks what
 * reaches the inventory table, the message boxes and the status line. A test usually fills the
 * table with stock(), queues an answer built by itemRet() and queryAnswer(), queues the replies to
 * the questions, starts the run and reads whole fields back with column(). Answers and replies
 * must be queued before the run, in the order in which the run will ask for them. The tests also
 * cover the ways a run ends early: a refused lock, an answer without items, a failed connection
 * and a table that cannot be opened.
 */
#include "qbtransfer_fixture.h"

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

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using Row = std::vector<std::pair<const char *, QVariant>>;

// One item record of an inventory query answer, from its element texts.
QString itemRet(const Row &values)
{
    // All records get the same ListID, so a test tells its items apart by Name. Values are pasted
    // in as they stand, so an ampersand has to be given already escaped.
    QString text = QStringLiteral("<ItemInventoryRet><ListID>80000001</ListID>");
    for (const auto &[element, value] : values) {
        const QString name = QString::fromLatin1(element);
        // The tax code lies one level deeper than the other values, as the FullName inside
        // SalesTaxCodeRef, so it cannot take the general branch.
        if (name == QLatin1String("TaxCode"))
            text += QStringLiteral("<SalesTaxCodeRef><FullName>") + value.toString() +
                    QStringLiteral("</FullName></SalesTaxCodeRef>");
        else
            text += QStringLiteral("<%1>%2</%1>").arg(name, value.toString());
    }
    return text + QStringLiteral("</ItemInventoryRet>");
}

QString queryAnswer(const QString &code, const QString &message, const QStringList &items = {})
{
    // The three texts go in through one arg() call, which replaces all places in a single pass;
    // with chained calls a percent sign and digit inside an item would be taken for a place.
    return QStringLiteral("<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><ItemInventoryQueryRs "
                          "requestID=\"1\" statusCode=\"%1\" statusSeverity=\"Info\" "
                          "statusMessage=\"%2\">%3</ItemInventoryQueryRs></QBXMLMsgsRs></QBXML>")
        .arg(code, message, items.join(QString()));
}

class ItemsFromPackage : public TransferTest
{
  protected:
    // The order of these members matters: clockService is built from clock, and the window,
    // declared last, is destroyed before the processor it was opened with.
    ManualClock clock;
    ScopedService<Clock> clockService{clock};
    ScriptedRequestProcessor processor;
    std::unique_ptr<CUSTOMERLISTWINDOW> window;

    void SetUp() override
    {
        TransferTest::SetUp();
        window = openLinkWindow(processor);
    }
    // Fields a row does not name keep what Append() left in them, which the tests read back as 0.0
    // or an empty text. A failed assertion here leaves stock() but not the calling test. The rows
    // are committed before the index is rebuilt over them.
    static void stock(const std::vector<Row> &rows)
    {
        DBSERVER t(ActiveInventoryFile, false);
        ASSERT_TRUE(t.Used());
        for (const Row &row : rows) {
            t.Append();
            for (const auto &[name, value] : row)
                t.FieldPut(QString::fromLatin1(name), value);
        }
        t.Commit();
        INVENTORYREINDEX(t, ActiveInventoryFile);
    }
    // Field `name` of every record, in record order.
    static QList<QVariant> column(const char *name)
    {
        DBSERVER t(ActiveInventoryFile, true, true);
        QList<QVariant> values;
        // Going by record number keeps the order in which records were appended, whatever their
        // codes, so new items show up at the end of the list.
        for (quint32 r = 1; r <= t.RecCount(); ++r) {
            t.GoTo(r);
            QVariant value = t.FieldGet(QString::fromLatin1(name));
            if (value.typeId() == QMetaType::QString)
                value = value.toString().trimmed();
            values.append(value);
        }
        return values;
    }
};

} // namespace

// Four answer items cover the cases: abc matches ABC despite its case, Ab is new although two
// codes begin with it, the 17-character LONGCODE12345678X matches the stored 16 characters, and
// the last is new and gets cut.
TEST_F(ItemsFromPackage, NewItemsAreAddedAndMatchingOnesUpdatedOnRequest)
{
    stock({
        {{"PLU", "ABC"},
         {"PROD", "Old name"},
         {"UNITPRICE1", 1.0},
         {"LASTCOST", 0.5},
         {"MARGIN", 50.0},
         {"TX1", true},
         {"TX2", true}},
        {{"PLU", "ABCD"}, {"PROD", "Other"}, {"TX1", true}},
        {{"PLU", "LONGCODE12345678"}, {"TX1", true}, {"TX2", true}},
    });
    processor.respond(queryAnswer("0", "Status OK",
                                  {itemRet({{"Name", "abc"},
                                            {"SalesDesc", "New &amp; name"},
                                            {"SalesPrice", "4.00"},
                                            {"PurchaseCost", "1.00"},
                                            {"QuantityOnOrder", "3"},
                                            {"TaxCode", "Non"}}),
                                   itemRet({{"Name", "Ab"},
                                            {"SalesDesc", "Begins a code"},
                                            {"SalesPrice", "2.50"},
                                            {"PurchaseCost", "2"},
                                            {"QuantityOnHand", "-5"},
                                            {"ReorderPoint", "4"},
                                            {"AverageCost", "1.75"},
                                            {"TaxCode", "Tax"}}),
                                   itemRet({{"Name", "LONGCODE12345678X"}}),
                                   itemRet({{"Name", "NEW-17-CHARACTERS"},
                                            {"SalesDesc", "A description of thirty-five chars"},
                                            {"SalesPrice", "10"},
                                            {"TaxCode", "e"}})}));
    // Yes lets the run change matching items; with No it would count them and leave them as they
    // are.
    messages.answer(MessageReply::Yes);
    window->GETINVENTORY();

    ASSERT_EQ(processor.requests.size(), 2u);
    EXPECT_TRUE(processor.request(1).contains(QStringLiteral(
        "\r\n   <ItemInventoryQueryRq requestID = \"1\">\r\n   </ItemInventoryQueryRq>\r\n")));
    EXPECT_EQ(window->CLASTXMLREQUEST, processor.request(1));
    EXPECT_EQ(titles(), (QStringList{"UPDATE OPTION", "DONE"}));
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("Tolvane is ready to get new inventory items from QuickBooks. If you "
                             "wish you can also update existing items at the same time. The "
                             "updated fields include:\r\rDescription, Price, Cost, Onorder, "
                             "Onhand, Reorder Point,  Average Cost, Margin and Tax Status.\r\rDo "
                             "you want to look for these updates as well as getting the new "
                             "items?"));
    EXPECT_EQ(messages.boxes()[1].text, QStringLiteral("2 new items added from QuickBooks. "));
    // Two items exist but one counts as updated: the LONGCODE record came with a name and no
    // values, so there was nothing to change in it.
    EXPECT_EQ(status.lines().last(), QStringLiteral("Checking QuickBooks Inventory - 2 Added  /  "
                                                    "2 Already Exist / 1 Updated"));

    // The new items keep the package's letter case, cut to the fields.
    EXPECT_EQ(column("PLU"),
              (QList<QVariant>{"ABC", "ABCD", "LONGCODE12345678", "Ab", "NEW-17-CHARACTER"}));
    // PROD holds 30 characters, so the last description loses its final four. The escaped
    // ampersand arrives as a plain one.
    EXPECT_EQ(column("PROD"), (QList<QVariant>{"New & name", "Other", "", "Begins a code",
                                               "A description of thirty-five c"}));
    EXPECT_EQ(column("UNITPRICE1"), (QList<QVariant>{4.0, 0.0, 0.0, 2.5, 10.0}));
    EXPECT_EQ(column("LASTCOST"), (QList<QVariant>{1.0, 0.0, 0.0, 2.0, 0.0}));
    // The margin is the profit as a percentage of the price: (4.00 - 1.00) / 4.00 gives 75 and
    // (2.50 - 2) / 2.50 gives 20. The last item has a price but no cost and stays at 0.
    EXPECT_EQ(column("MARGIN"), (QList<QVariant>{75.0, 0.0, 0.0, 20.0, 0.0}));
    EXPECT_EQ(column("ONORDER"), (QList<QVariant>{3.0, 0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(column("ONHAND"), (QList<QVariant>{0.0, 0.0, 0.0, -5.0, 0.0}));
    EXPECT_EQ(column("ROP"), (QList<QVariant>{0.0, 0.0, 0.0, 4.0, 0.0}));
    EXPECT_EQ(column("AVGCOST"), (QList<QVariant>{0.0, 0.0, 0.0, 1.75, 0.0}));
    // Non and e clear both tax fields and Tax sets both; the LONGCODE record, sent without a tax
    // code, keeps its two true values.
    EXPECT_EQ(column("TX1"), (QList<QVariant>{false, true, true, true, false}));
    EXPECT_EQ(column("TX2"), (QList<QVariant>{false, false, true, true, false}));
    EXPECT_EQ(column("ITEMTYPE").mid(3), (QList<QVariant>{"STANDARD", "STANDARD"}));
}

// The first run declines updates, so ABC is counted as existing and keeps its name and price. The
// second accepts them and meets a locked record.
TEST_F(ItemsFromPackage, DecliningTheUpdateOnlyAddsAndALockRefusalEndsTheRun)
{
    stock({{{"PLU", "ABC"}, {"PROD", "Old name"}, {"UNITPRICE1", 1.0}}, {{"PLU", "B2"}}});
    const QString answer =
        queryAnswer("0", "Status OK",
                    {itemRet({{"Name", "ABC"}, {"SalesDesc", "New"}, {"SalesPrice", "9"}}),
                     itemRet({{"Name", "NEW1"}}), itemRet({{"Name", "NEW2"}})});
    processor.respond(answer);
    messages.answer(MessageReply::No);
    window->GETINVENTORY();
    EXPECT_EQ(status.lines().last(), QStringLiteral("Checking QuickBooks Inventory - 2 Added  /  "
                                                    "1 Already Exist / 0 Updated"));
    EXPECT_EQ(column("PROD").first(), QStringLiteral("Old name"));
    EXPECT_EQ(column("UNITPRICE1").first(), 1.0);

    // ABC held at another station: Cancel to the lock, No to going on; the
    // items after it are left alone and the run still sums up.
    DBSERVER other(ActiveInventoryFile, true);
    // Record 1 is ABC. The lock is held by a second server object that lives to the end of the
    // test, so it covers the whole second run.
    ASSERT_TRUE(other.GoTo(1) && other.RLock());
    processor.respond(
        queryAnswer("0", "Status OK",
                    {itemRet({{"Name", "NEW3"}}), itemRet({{"Name", "ABC"}, {"SalesPrice", "9"}}),
                     itemRet({{"Name", "NEW4"}})}));
    messages.clear();
    // The replies go to the update question, the busy record and the question whether to continue,
    // in that order. Without the Yes the run would not try to lock ABC at all.
    messages.answer({MessageReply::Yes, MessageReply::Cancel, MessageReply::No});
    window->GETINVENTORY();
    EXPECT_EQ(titles(), (QStringList{"UPDATE OPTION", "RECORD BUSY", "FILE ERROR", "DONE"}));
    EXPECT_EQ(messages.boxes()[2].text,
              QStringLiteral("Failed to lock an inventory record for updating. Do you want to "
                             "continue?"));
    EXPECT_EQ(messages.boxes()[3].text, QStringLiteral("1 new items added from QuickBooks. "));
    // NEW3 came before the locked item and stays added; NEW4 came after it and is missing.
    EXPECT_EQ(column("PLU"), (QList<QVariant>{"ABC", "B2", "NEW1", "NEW2", "NEW3"}));
    EXPECT_EQ(column("UNITPRICE1").first(), 1.0);
}

// One window serves all four cases, and after each the table must still hold just the one record.
TEST_F(ItemsFromPackage, AnswersWithoutItemsWriteNothing)
{
    stock({{{"PLU", "ABC"}}});
    struct Case {
        const char *what;
        // Queues one answer or one failure for the run that follows, so nothing is left over for
        // the next case.
        std::function<void(ScriptedRequestProcessor &)> script;
        QStringList titles;
        QString text;
    };
    const Case cases[] = {
        {"nothing found",
         [](ScriptedRequestProcessor &p) { p.respond(queryAnswer("1", "No match")); },
         {"Message"},
         "No inventory data was found in Quickbooks"},
        {"refused",
         [](ScriptedRequestProcessor &p) { p.respond(queryAnswer("3140", "A &amp; B")); },
         {"Message"},
         "The QuickBooks inventory query was not successfull because: A & B"},
        {"request failed",
         [](ScriptedRequestProcessor &p) {
             p.fail("ProcessRequest", static_cast<platform::HResult>(0x8004041Au));
         },
         {"Message"},
         "An error has occurred communicating with QuickBooks.\r\nThe request sent to QuickBooks "
         "was not processed correctly\r\nError: 8004041A"},
        {"no connection",
         [](ScriptedRequestProcessor &p) {
             p.fail("OpenConnection", static_cast<platform::HResult>(0x80040408u));
         },
         {"Message", "DONE"},
         "Could not make a connection with QuickBooks"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The script has to come before the run, and the boxes of the case before must be gone,
        // since the checks below count from box 0.
        c.script(processor);
        messages.clear();
        window->GETINVENTORY();
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(messages.boxes()[0].text, c.text);
        EXPECT_EQ(column("PLU"), QList<QVariant>{"ABC"});
    }
    // Reads the boxes left by the last case, the failed connection, which is the one that still
    // sums up; that case must therefore stay last.
    EXPECT_EQ(messages.boxes()[1].text, QStringLiteral("0 new items added from QuickBooks. "));
}

// The answer holds a new item, so the missing table is what stops the run: neither the update
// question nor the closing count appears.
TEST_F(ItemsFromPackage, AnInventoryThatCannotOpenIsSaidSoAndNotSummedUp)
{
    processor.respond(queryAnswer("0", "Status OK", {itemRet({{"Name", "NEW1"}})}));
    ActiveInventoryFile = DataFolder + QStringLiteral("GONE.DBF");
    window->GETINVENTORY();
    EXPECT_EQ(titles(), QStringList{"FILE ERROR"});
    EXPECT_EQ(messages.boxes()[0].text, QStringLiteral("The inventory file ") + DataFolder +
                                            QStringLiteral("GONE.DBF could not be opened."));
    // Even when the table fails to open, the connection is closed as the final call.
    EXPECT_EQ(processor.calls.last(), QStringLiteral("CloseConnection()"));
}
