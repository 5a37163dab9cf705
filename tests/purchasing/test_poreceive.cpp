// Posting an order to the on-order quantities and receiving its shipment:
// what each does to the items and the lines, the options dialog, busy
// items, and doing either again.
#include "po_fixture.h"

#include "purchasing/poreceive.h"
#include "support/retry_when_busy.h"

#include <QCheckBox>
#include <QLineEdit>
#include <memory>

namespace
{

// The options dialog answered with the boxes named ticked and `costs`.
ScriptedDialogs::Step shipment(const QStringList &ticked = {}, const QString &costs = {})
{
    // Both values are copied into the step, which runs after this call has returned. With no
    // `costs` given the field is set to empty text. The boxes and the costs must be in place
    // before OK is invoked, as that call reads the dialog.
    return [ticked, costs](QDialog *d) {
        for (const QString &name : ticked)
            d->findChild<QCheckBox *>(name)->setChecked(true);
        d->findChild<QLineEdit *>("POSHIPMENTCOSTS")->setText(costs);
        QMetaObject::invokeMethod(d, "POSHIPMENTOKBUTTON");
        return d->result();
    };
}

} // namespace

// Posting turns cases into units, ORDQTY × PKG, adds them to ONORDER and takes them off BACKORD.
// Item A goes from 8 to 3 back-ordered with 5 on order; item B gets 1 + 2 × 12 = 25 on order.
TEST_F(PurchaseOrderTest, PostingPutsUnitsOnOrderAndStampsTheLines)
{
    items({{{"PLU", "A"}, {"BACKORD", 8.0}},
           {{"PLU", "B"}, {"ONORDER", 1.0}},
           {{"PLU", "c1"}, {"BACKORD", 30.0}}});
    const QString file = order({
        {{"PLU", "A"}, {"PROD", "A"}, {"ORDQTY", 5.0}, {"PKG", 1.0}},
        {{"PLU", "B"}, {"PROD", "B"}, {"ORDQTY", 2.0}, {"PKG", 12.0}},
        {{"PLU", "C1"}, {"PROD", "C"}, {"ORDQTY", 0.0}, {"RECVD", 9.0}},
        {{"PLU", "c1"}, {"PROD", "D"}, {"ORDQTY", 1.0}, {"PKG", 0.0}},
    });
    open(file);
    window->POPOST();
    EXPECT_EQ(messages.last().text, "Purchase order posted to the inventory.");
    EXPECT_EQ(item(1, "BACKORD").toDouble(), 3);
    EXPECT_EQ(item(1, "ONORDER").toDouble(), 5);
    EXPECT_EQ(item(1, "ORDATE").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(item(2, "ONORDER").toDouble(), 25);
    // A code stored in small letters is found; a case quantity of 0 counts 1.
    EXPECT_EQ(item(3, "BACKORD").toDouble(), 29);
    for (quint32 r = 1; r <= 4; ++r)
        EXPECT_EQ(line(file, r, "WASREAD").toDate(), QDate(2024, 3, 5)) << r;
    EXPECT_EQ(line(file, 3, "RECVD").toDouble(), 0);
    EXPECT_EQ(line(file, 2, "RECVD").toDouble(), 2); // in cases

    // Again: asked first, and Cancel changes nothing.
    messages.answer(MessageReply::Cancel);
    // Had this posting gone through, item B would have 25 + 24 = 49 on order.
    window->POPOST();
    EXPECT_EQ(messages.last().title, "WARNING");
    EXPECT_EQ(messages.last().text, "This order was recorded in inventory on Mar 5. Do it again?");
    EXPECT_EQ(item(2, "ONORDER").toDouble(), 25);
}

// The line with no item comes first, by record and by description (GONE before HERE). A still
// having 0 on order therefore shows that No ended the run there, and did not just pass over ZZ.
// The line that failed keeps an empty WASREAD.
TEST_F(PurchaseOrderTest, PostingStopsAtAMissingItemWhenTheUserSaysSo)
{
    items({{{"PLU", "A"}}});
    const QString file = order({{{"PLU", "ZZ"}, {"PROD", "GONE"}, {"ORDQTY", 1.0}},
                                {{"PLU", "A"}, {"PROD", "HERE"}, {"ORDQTY", 1.0}}});
    open(file);
    messages.answer(MessageReply::No);
    window->POPOST();
    EXPECT_EQ(messages.last().text, "Purchase order posting was interrupted by the user.");
    EXPECT_TRUE(line(file, 1, "WASREAD").toDate().isNull());
    EXPECT_EQ(item(1, "ONORDER").toDouble(), 0);
}

// Receiving adds RECVD × PKG to ONHAND and takes it off ONORDER. Item A averages (10 × 2 + 10 × 3)
// ÷ 20 = 2.50 and keeps 12 - 10 = 2 on order; item B goes from 5 to 5 + 2 × 12 = 29.
TEST_F(PurchaseOrderTest, ReceivingAddsUnitsAtANewAverageCost)
{
    items({{{"PLU", "A"},
            {"ONHAND", 10.0},
            {"AVGCOST", 2.0},
            {"ONORDER", 12.0},
            {"ORDATE", QDate(2024, 3, 1)}},
           {{"PLU", "B"}, {"ONHAND", 5.0}, {"ONORDER", 30.0}}});
    const QString file = order({
        {{"PLU", "A"}, {"PROD", "A"}, {"RECVD", 10.0}, {"PKG", 1.0}, {"LASTCOST", 3.0}},
        {{"PLU", "B"}, {"PROD", "B"}, {"RECVD", 2.0}, {"PKG", 12.0}, {"LASTCOST", 1.0}},
    });
    open(file);
    ScriptedDialogs dialogs;
    // MARKBUTTON is what sets PRTFLAG on the received items, checked below.
    dialogs.then(shipment({"MARKBUTTON"}));
    window->POSHIPMENT();
    EXPECT_EQ(messages.last().text, "2 records were updated in the inventory.");
    EXPECT_EQ(item(1, "ONHAND").toDouble(), 20);
    EXPECT_EQ(item(1, "AVGCOST").toDouble(), 2.5);
    EXPECT_EQ(item(1, "LASTCOST").toDouble(), 3);
    EXPECT_EQ(item(1, "ONORDER").toDouble(), 2);
    // ORDATE is emptied although 2 units are still on order.
    EXPECT_TRUE(item(1, "ORDATE").toDate().isNull());
    EXPECT_TRUE(item(1, "PRTFLAG").toBool());
    EXPECT_EQ(item(2, "ONHAND").toDouble(), 29);
    // The line now holds units, 2 × 12 = 24, where it held cases before, and ORDERCOST is 24 ×
    // 1.00. SREAD marks the line as received, so its RECVD must no longer be read as cases.
    EXPECT_EQ(line(file, 2, "RECVD").toDouble(), 24);
    EXPECT_EQ(line(file, 2, "ORDERCOST").toDouble(), 24);
    EXPECT_EQ(line(file, 2, "SREAD").toDate(), QDate(2024, 3, 5));

    // Again after Yes: the units already received are not multiplied again.
    messages.answer(MessageReply::Yes);
    dialogs.then(shipment());
    window->POSHIPMENT();
    // 29 + 24 = 53. Multiplying by PKG once more would have added 24 × 12 = 288.
    EXPECT_EQ(item(2, "ONHAND").toDouble(), 53);
    // And No leaves everything.
    messages.answer(MessageReply::No);
    window->POSHIPMENT();
    EXPECT_EQ(messages.last().title, "CONFIRM");
    EXPECT_EQ(item(2, "ONHAND").toDouble(), 53);
}

// 30.00 over 20 + 10 units is 1.00 a unit, so item A averages 2 + 1 = 3 while its LASTCOST stays
// the line's 2. Item B ends at -10 + 10 = 0 on hand, which leaves nothing to divide by.
TEST_F(PurchaseOrderTest, ShippingCostsAreSharedPerUnitReceived)
{
    items({{{"PLU", "A"}, {"ONHAND", 0.0}, {"AVGCOST", 0.0}},
           {{"PLU", "B"}, {"ONHAND", -10.0}, {"AVGCOST", 7.0}}});
    const QString file = order({
        {{"PLU", "A"}, {"PROD", "A"}, {"RECVD", 20.0}, {"PKG", 1.0}, {"LASTCOST", 2.0}},
        {{"PLU", "B"}, {"PROD", "B"}, {"RECVD", 10.0}, {"PKG", 1.0}, {"LASTCOST", 2.0}},
    });
    open(file);
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog *d) {
        // The second character is the letter O, not a zero. The text must be refused with the
        // dialog still open, so the costs can be corrected in the same dialog.
        d->findChild<QLineEdit *>("POSHIPMENTCOSTS")->setText("3O.00");
        QMetaObject::invokeMethod(d, "POSHIPMENTOKBUTTON");
        EXPECT_EQ(d->result(), 0); // still open
        d->findChild<QLineEdit *>("POSHIPMENTCOSTS")->setText("30.00");
        d->findChild<QCheckBox *>("ADDCOSTSBUTTON")->setChecked(true);
        QMetaObject::invokeMethod(d, "POSHIPMENTOKBUTTON");
        return d->result();
    });
    window->POSHIPMENT();
    // The refusal is the first box shown; by now last() is the message that closes the receiving.
    EXPECT_EQ(messages.boxes().front().title, "NUMBERS ONLY PLEASE");
    EXPECT_EQ(item(1, "AVGCOST").toDouble(), 3);
    EXPECT_EQ(item(1, "LASTCOST").toDouble(), 2);
    // Nothing left on hand: the average stays.
    EXPECT_EQ(item(2, "ONHAND").toDouble(), 0);
    EXPECT_EQ(item(2, "AVGCOST").toDouble(), 7);
}

// The stock on hand enters the new average at the item's average cost, or
// at its last cost while it has no average (a new item's cost is its
// LASTCOST, its AVGCOST 0), as the last cost stood before the shipment.
TEST_F(PurchaseOrderTest, TheStockOnHandIsValuedAtItsAverageOrElseItsLastCost)
{
    struct Case {
        const char *name;
        double onHand, avgCost, lastCost; // the item before the shipment
        double received, cost;            // the line
        const char *shipping;             // the costs to add, over the units received
        double average;                   // AVGCOST after
    };
    // A new item gives (12 × 22 + 10 × 22) ÷ 22 = 22. The item with an average must ignore its
    // last cost of 5, which would have given 4.00 and not 2.50. The averages are expected rounded
    // to three decimals: 470 ÷ 22 = 21.3636… is stored as 21.364.
    const Case cases[] = {
        {"a new item", 12, 0, 22, 10, 22, "", 22.000},
        {"an item with an average", 10, 2, 5, 10, 3, "", 2.500},
        // (-4 × 10 + 10 × 12) ÷ 6
        {"negative stock", -4, 0, 10, 10, 12, "", 13.333},
        // (12 × 20 + 10 × (22 + 1.00)) ÷ 22
        {"shipping per unit", 12, 0, 20, 10, 22, "10.00", 21.364},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The window of the case before must be gone before items() writes the inventory anew.
        // Deleting a null pointer does nothing, so a pass with no window open needs no test.
        delete window.data();
        items({{{"PLU", "A"},
                {"ONHAND", c.onHand},
                {"AVGCOST", c.avgCost},
                {"LASTCOST", c.lastCost}}});
        const QString file = order({{{"PLU", "A"},
                                     {"PROD", "A"},
                                     {"RECVD", c.received},
                                     {"PKG", 1.0},
                                     {"LASTCOST", c.cost}}});
        open(file);
        ScriptedDialogs dialogs;
        // `*c.shipping` is the first character of the text, so a case with costs also ticks
        // ADDCOSTSBUTTON.
        dialogs.then(*c.shipping ? shipment({"ADDCOSTSBUTTON"}, c.shipping) : shipment());
        window->POSHIPMENT();
        EXPECT_EQ(messages.last().text, "1 records were updated in the inventory.");
        EXPECT_DOUBLE_EQ(item(1, "AVGCOST").toDouble(), c.average);
        // The last cost is the line's own, without shipping: 22 in the last case, although 23
        // entered the average.
        EXPECT_DOUBLE_EQ(item(1, "LASTCOST").toDouble(), c.cost);
        EXPECT_DOUBLE_EQ(item(1, "ONHAND").toDouble(), c.onHand + c.received);
    }
}

// The line's red,l,cotton matches the item's RED,L,COTTON whatever the case: 5 + 2 = 7.00 in the
// item's spelling. The merged variant moves to the front, and BLUE, which the line lacks, follows
// with its quantity text untouched.
TEST_F(PurchaseOrderTest, ReceivingMergesTheLinesMatrixIntoTheItems)
{
    items({{{"PLU", "A"}, {"MATRIX", "COLOUR,SIZE,FABRIC,|BLUE,S,WOOL,1|RED,L,COTTON,5"}}});
    const QString file = order({{{"PLU", "A"},
                                 {"PROD", "SHIRT"},
                                 {"RECVD", 2.0},
                                 {"MATRIX", "COLOUR,SIZE,FABRIC,|red,l,cotton,2|"}}});
    open(file);
    ScriptedDialogs dialogs;
    dialogs.then(shipment());
    window->POSHIPMENT();
    EXPECT_EQ(item(1, "MATRIX").toString(), "COLOUR,SIZE,FABRIC,|RED,L,COTTON,7.00|BLUE,S,WOOL,1");
}

TEST_F(PurchaseOrderTest, ABusyItemIsLeftForTheNextReceiving)
{
    items({{{"PLU", "A"}, {"ONHAND", 1.0}}, {{"PLU", "B"}, {"ONHAND", 1.0}}});
    const QString file = order({
        {{"PLU", "A"}, {"PROD", "ALPHA"}, {"RECVD", 2.0}, {"PKG", 6.0}, {"LASTCOST", 1.0}},
        {{"PLU", "B"}, {"PROD", "BETA"}, {"RECVD", 1.0}, {"PKG", 1.0}, {"LASTCOST", 1.0}},
    });
    open(file);
    ScriptedDialogs dialogs;
    {
        // The lock on item 1 lasts as long as `other`, so this block has to end before the order
        // is received again below.
        DBSERVER other(ActiveInventoryFile, true);
        ASSERT_TRUE(other.GoTo(1) && other.RLock());
        dialogs.then(shipment());
        // Cancel gives up the busy item alone: the run goes on to BETA, as the count of 1 shows.
        messages.answer(MessageReply::Cancel); // RECORD BUSY
        window->POSHIPMENT();
    }
    EXPECT_TRUE(messages.last().text.startsWith("1 records were updated in the inventory."));
    EXPECT_TRUE(messages.last().text.contains("ALPHA A"));
    EXPECT_EQ(item(1, "ONHAND").toDouble(), 1);
    // The line must go back to 2 cases with no stamp. Left at 12 units, the next receiving would
    // multiply by 6 again and add 72.
    EXPECT_EQ(line(file, 1, "RECVD").toDouble(), 2); // back in cases
    EXPECT_TRUE(line(file, 1, "SREAD").toDate().isNull());

    // Received again: only the busy line, with no question.
    dialogs.then(shipment());
    window->POSHIPMENT();
    // 1 + 2 × 6 = 13. BETA was stamped the first time, so it is passed over and stays at 2, not 3.
    EXPECT_EQ(item(1, "ONHAND").toDouble(), 13);
    EXPECT_EQ(item(2, "ONHAND").toDouble(), 2);
    EXPECT_EQ(line(file, 1, "RECVD").toDouble(), 12);
}

// Posting and receiving read the item again under its lock: what another
// station wrote while the item was busy is what they add to.
TEST_F(PurchaseOrderTest, PostingAndReceivingAddToWhatAnotherStationWroteMeanwhile)
{
    items({{{"PLU", "A"}, {"ONHAND", 10.0}, {"AVGCOST", 2.0}, {"ONORDER", 1.0}, {"BACKORD", 8.0}}});
    const QString file =
        order({{{"PLU", "A"}, {"PROD", "A"}, {"ORDQTY", 10.0}, {"PKG", 1.0}, {"LASTCOST", 3.0}}});
    open(file);
    DBSERVER other(ActiveInventoryFile, true, false);
    // Locks the item, then hands back an object whose callback writes the other station's values
    // and frees the lock once the window finds the item busy. `values` is copied because the
    // callback runs after this lambda has returned. Commit comes before Unlock, so whoever gets
    // the lock next reads the new values.
    const auto meanwhile = [&other](const Row &values) {
        EXPECT_TRUE(other.GoTo(1) && other.RLock());
        return std::make_unique<RetryWhenBusy>([&other, values] {
            for (const auto &[name, value] : values)
                other.FieldPut(QString::fromLatin1(name), value);
            other.Commit();
            other.Unlock();
        });
    };
    {
        // Kept in a variable so that it lives until POPOST has returned.
        auto busy = meanwhile({{"ONORDER", 2.0}, {"BACKORD", 12.0}});
        window->POPOST();
    }
    EXPECT_EQ(messages.last().text, "Purchase order posted to the inventory.");
    // 2 + 10 = 12; adding to the 1 that stood there before the wait would give 11.
    EXPECT_EQ(item(1, "ONORDER").toDouble(), 12);
    EXPECT_EQ(item(1, "BACKORD").toDouble(), 2);
    {
        // The order was written without RECVD. The 10 units received here are what the posting
        // above put on the line, so the two blocks must run in this order.
        auto busy = meanwhile({{"ONHAND", 30.0}, {"ONORDER", 15.0}});
        ScriptedDialogs dialogs;
        dialogs.then(shipment());
        window->POSHIPMENT();
    }
    EXPECT_EQ(messages.last().text, "1 records were updated in the inventory.");
    EXPECT_EQ(item(1, "ONHAND").toDouble(), 40);
    EXPECT_EQ(item(1, "ONORDER").toDouble(), 5);
    EXPECT_DOUBLE_EQ(item(1, "AVGCOST").toDouble(), 2.25); // (30 × 2 + 10 × 3) ÷ 40
}
