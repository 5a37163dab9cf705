// Item entry beyond the plain line: the below-cost question, gift cards,
// the client's price level and exemptions, line discounts and items kept out
// of the subtotal discount, the bonus row, return authorisations, stock
// shortfalls (a broken case, a substitute, a back order), matrix and serial
// items, and the Credits pad's entries.
#include <gtest/gtest.h>

#include <QPushButton>
#include <functional>
#include <utility>

#include "common/clock.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/sale/registerargs.h"
#include "register_station.h"
#include "support/manual_clock.h"
#include "support/scoped_window.h"

namespace
{

// The 84-column amount row from its column texts.
QString itemRow(const char *code, const char *description, const char *size, const char *qty,
                const char *price, const char *lineCode, const char *total)
{
    // The widths add up to 17 + 30 + 1 + 6 + 1 + 8 + 1 + 8 + 2 + 1 + 9 = 84. There is no blank
    // between the price and the line code, so the code must be exactly two characters: a single
    // mark is passed with its trailing blank, as in "X ", and no code as two blanks. The padding
    // calls lengthen a text but do not cut it, so a description of more than 30 characters would
    // push the later columns to the right.
    return QString(code).leftJustified(17) + QString(description).leftJustified(30) + ' ' +
           QString(size).leftJustified(6) + ' ' + QString(qty).rightJustified(8) + ' ' +
           QString(price).rightJustified(8) + lineCode + ' ' + QString(total).rightJustified(9);
}

// A row without amounts. The 17 blanks are the width of the code column, so the text starts under
// the descriptions that itemRow writes.
QString note(const QString &text)
{
    return QString(17, ' ') + text;
}

// Built once through note() and compared whole. In the back-order cases this row stands directly
// above the row with the quantity on order.
const QString kOnOrder = note("THE FOLLOWING ITEM IS ON ORDER:");

// Fixture for the entry rules. Its tables are filled before a register is opened, and the tests
// then steer the register through globals such as LineQtyText, DialogText and AccessLevel. A scan
// runs an entry to its end, so replies to messages and dialogs have to be queued before the scan
// that brings them up.
class ItemRules : public RegisterStation
{
  protected:
    ItemRules()
    {
        QList<TestItem> items = testItems();
        // After the code, description and price come the two tax flags, the quantity on hand and,
        // where it is not a plain item, the type word. The flags show in the line code of the
        // expected rows: the first alone gives "T1", both give "TB", neither gives two blanks. The
        // on hand figures are chosen for the shortage tests: none of 4001, and 1 of 5001 against
        // orders of 5 and 3.
        items += {
            {"4001", "SODA CAN", 2.00, true, false, 0},
            {"4010", "SODA CASE OF 12", 20.00, true, false, 3},
            {"5001", "WIDGET", 10.00, true, true, 1},
            {"5002", "WIDGET DELUXE", 12.00, true, true, 20},
            {"6001", "GIFT CARD", 25.00, true, false, 100, "GIFT CARD"},
            {"7001", "SHIRT", 20.00, true, false, 10, "MATRIX"},
            {"8001", "CAMERA", 200.00, true, false, 3, "SERIALIZED"},
            {"9001", "LABOUR HOUR", 40.00, false, false, 0, "SERVICE"},
        };
        fillInventory(items);
        // Ties the single can to its case. With PKG at 12, breaking one case takes 4010 from 3 to
        // 2 and brings 4001 from 0 to 12.
        setItem("4001", {{"PARENT", "4010"}});
        setItem("4010", {{"PKG", 12}});
        // Names the item offered when 5001 is short. 5002 has 20 on hand, enough to fill the whole
        // order of 3.
        setItem("5001", {{"SUBCODE", "5002"}});
        setItem("7001", {{"MATRIX", "SIZE|COLOUR|FABRIC|LARGE,RED,COTTON,2"}});
        setItem("8001", {{"SERNO", "SN1,IN STOCK,01/02/2026"}});
        // The access level is a global that the register reads. Level 4 is the normal level of
        // these tests; the below-cost test lowers it to 1 for its first case.
        AccessLevel = 4;
    }
    // The level outlives the fixture because it is a global, so it is put back to 0 for the tests
    // that follow in the same process.
    ~ItemRules() override { AccessLevel = 0; }

    // Reads through the register's own inventory server, so the call leaves that server in code
    // order and standing on the item asked for. A test that needs the register on another item has
    // to seek again afterwards. Codes are padded to 16 characters to match the key.
    static QVariant itemField(POS &pos, const char *code, const char *field)
    {
        pos.OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
        pos.OINVENTORY->Seek(QString(code).leftJustified(16));
        return pos.OINVENTORY->FieldGet(QString::fromLatin1(field));
    }

    // A picker or dialog of the register as a plain dialog that the scripted
    // dialogs answer.
    static testsupport::ScopedWindow plainDialog(const char *name)
    {
        // Registers a factory for the named window that takes the register's item arguments and
        // ignores them. The dialog it makes is empty: whatever the real picker would hand back is
        // set in the globals by the scripted step that answers it. Callers keep the returned
        // object in a local for the rest of the test.
        return testsupport::ScopedWindow::with<RegisterItemArgs>(
            name, [](QWidget *owner, const RegisterItemArgs &) -> QWidget * {
                return new QDialog(owner);
            });
    }
    // Another station changes item `code` under its own lock.
    static void changeAtAnotherStation(const char *code,
                                       const std::function<void(INVENTORYSERVER &)> &change)
    {
        // A server of its own on the same file gives this change a separate record position and
        // lock, so the register's server is not moved by it.
        INVENTORYSERVER other(ActiveInventoryFile, true, false);
        other.SetOrder(INVENTORYSERVER::ByCode);
        // A failed ASSERT leaves only this helper, not the test that called it. It happens before
        // the change is run, so the item is then left as it was.
        ASSERT_TRUE(other.Seek(QString(code).leftJustified(16)) && other.Found()) << code;
        ASSERT_TRUE(other.RLock());
        change(other);
        // Committed while the lock is still held, so a station that gets the lock next reads the
        // new values.
        other.Commit();
        other.Unlock();
    }

    // A client of the clients table, added before the register opens.
    static void addClient(double priceLevel, bool exemptTax1 = false)
    {
        // Records are numbered in the order they are appended, so the first call makes client 1
        // and the second client 2, the numbers the tests give to showClient().
        DBSERVER clients(tablePath(StoreTable::Clients), true, false);
        ASSERT_TRUE(clients.Append());
        clients.FieldPut(QStringLiteral("LNAME"), QStringLiteral("SMITH"));
        clients.FieldPut(QStringLiteral("PRICELEVEL"), priceLevel);
        clients.FieldPut(QStringLiteral("EXEMPTTAX1"), exemptTax1);
        clients.Commit();
        // Gives up the hold on the new record. The register may have to lock it later, when it
        // stores a corrected price level.
        clients.Unlock();
    }
    // The client of record `recno` on the register: the register stands on
    // it and its name is in the client box.
    static void showClient(POS &pos, quint32 recno)
    {
        // Both steps count. The price level and exemptions come from the record the server stands
        // on, while a back order asks for a name in the client box; a client that is merely in the
        // table is not enough for it.
        pos.OCLIENT->GoTo(recno);
        pos.MLECLIENT(QStringLiteral("JANE SMITH\r\n12 MAIN STREET"));
    }

    POS *openWith(bool fastScan)
    {
        // The setting is stored as the text TRUE or FALSE and is written before open(), so the
        // register starts with it. Changing it for a later part of a test means closing the
        // register and opening another.
        station().settings().WRITESTRING("POS", "Fast Scan", fastScan ? "TRUE" : "FALSE");
        return open();
    }
};

TEST_F(ItemRules, SellingBelowCostIsAskedAndNoAddsNothing)
{
    // Coffee sells at 9.99, under both the last cost of 12.00 and the average cost of 11.50.
    setItem("1001", {{"LASTCOST", 12.0}, {"AVGCOST", 11.5}});
    // The service is priced at 40.00 against a cost of 50.00, so it would raise the question too
    // if services were asked about.
    setItem("9001", {{"LASTCOST", 50.0}, {"ONHAND", 5}});
    POS *pos = openWith(true);
    ASSERT_NE(pos, nullptr);
    const QString question =
        "You are about to sell this item below cost. Are you sure you want to proceed?";
    // The user at level 1 gets the bare question, and the one at level 4 also sees the price and
    // costs above it. The cases share one sale, so their order matters: No leaves it at 0 rows,
    // then Yes brings it to 1.
    struct Case {
        int level;
        MessageReply reply;
        QString text;
        int rowsAfter;
    } cases[] = {
        {1, MessageReply::No, question, 0},
        {4, MessageReply::Yes, "Price: 9.99\rLast Cost: 12.00\rAverage Cost: 11.50\r\r" + question,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        AccessLevel = c.level;
        messages.answer(c.reply);
        scan(*pos, "1001");
        EXPECT_EQ(messages.last().title, "WARNING");
        EXPECT_EQ(messages.last().text, c.text);
        EXPECT_EQ(rows(*pos).size(), c.rowsAfter);
        // The quantity is back at one after either answer, so a refused item leaves nothing behind
        // for the next scan.
        EXPECT_EQ(LineQtyText, "1");
    }
    // A service is sold below cost without a question.
    messages.clear();
    scan(*pos, "9001");
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_EQ(rows(*pos).size(), 2);
}

TEST_F(ItemRules, GiftCardsStayWithinTheirMaximumAndBearNoTax)
{
    // The card's price of 550.00 is above the maximum of 500.00 set on the next line, so an
    // ordinary scan is enough to go over the limit.
    setItem("6001", {{"UNITPRICE1", 550.0}});
    setSetupField("GIFTCARDMAXN", 500.0);
    POS *pos = openWith(true);
    ASSERT_NE(pos, nullptr);
    // The maximum is read from the setup table when the register opens, which is why the field is
    // set before openWith().
    EXPECT_DOUBLE_EQ(GiftCardMaximum, 500);
    scan(*pos, "6001");
    EXPECT_EQ(messages.last().title, "CARD MAX EXCEEDED");
    EXPECT_EQ(messages.last().text,
              "SORRY - THE MAXIMUM VALUE FOR A GIFT CARD HAS BEEN SET AT 500.00");
    EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
    EXPECT_TRUE(rows(*pos).isEmpty());

    // A return off the integrated card path needs the cashier's Yes.
    testsupport::ScopedWindow list = withPickList();
    // Kept as a named step because both returns below pick the same card; each dialogs.then() uses
    // up one answer.
    const auto pickGiftCard = picking(*pos, "6001");
    dialogs.then(pickGiftCard);
    messages.answer(MessageReply::No);
    pos->POSRETURN();
    EXPECT_EQ(messages.last().title, "CAUTION");
    EXPECT_EQ(messages.last().text,
              "TO RETURN A GIFT CARD PLEASE MAKE SURE IT HAS NOT BEEN USED AND THAT YOU HAVE THE "
              "AUTHORIZATION NUMBER ISSUED WHEN THE CARD WAS ACTIVATED.\r\rDO YOU WANT TO "
              "PROCEED?  (Y or N)");
    EXPECT_TRUE(rows(*pos).isEmpty());

    // On the integrated card path a return is refused outright.
    UseMps = true;
    // The card is still picked from the list before the refusal, so the pick needs its scripted
    // answer. No Yes or No is queued, because this path asks no question.
    dialogs.then(pickGiftCard);
    pos->POSRETURN();
    EXPECT_EQ(messages.last().title, "PLEASE USE VOID SALE");
    EXPECT_TRUE(rows(*pos).isEmpty());
}

// Only the type word "GIFT CARD" as stored keeps the item's taxes and sales
// message off the line; the quick way takes any case of it.
TEST_F(ItemRules, OnlyTheStoredGiftCardWordDropsTheTaxesAndTheSalesMessage)
{
    setItem("6001", {{"SALESMSG", "ACTIVATE AT THE COUNTER"}});
    // The same words in another case. This item keeps its tax code "T1" and its sales message,
    // while 6001 loses both.
    setItem("2002", {{"ITEMTYPE", "Gift Card"},
                     {"PROD", "STORE CARD"},
                     {"SALESMSG", "ACTIVATE AT THE COUNTER"}});
    POS *pos = openWith(false);
    ASSERT_NE(pos, nullptr);
    struct Case {
        const char *code;
        const char *description;
        const char *price;
        const char *lineCode;
        bool message;
    } cases[] = {
        {"6001", "GIFT CARD", "25.00", "  ", false},
        {"2002", "STORE CARD", "3.50", "T1", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        messages.clear();
        scan(*pos, c.code);
        // The quantity is one, so the price text serves as the line total as well. Only the last
        // row is compared because the cases add to the same sale.
        EXPECT_EQ(rows(*pos).last(),
                  itemRow(c.code, c.description, "", "1.00", c.price, c.lineCode, c.price));
        if (c.message) {
            ASSERT_EQ(messages.boxes().size(), 1u);
            EXPECT_EQ(messages.last().title, c.description);
            EXPECT_EQ(messages.last().text, "ACTIVATE AT THE COUNTER");
        } else {
            EXPECT_TRUE(messages.boxes().empty());
        }
    }
}

TEST_F(ItemRules, TheIntegratedCardPathLoadsTheAmountTheCashierEnters)
{
    setSetupField("GIFTCARDMAXN", 0.0); // none set: 500
    POS *pos = openWith(false);
    ASSERT_NE(pos, nullptr);
    UseMps = true;
    // The check in the factory runs as the window is made, before the scripted step overwrites
    // DialogAmount with the cashier's figure.
    testsupport::ScopedWindow amount("GIFTISSUEAMT", [](QWidget *owner) -> QWidget * {
        EXPECT_DOUBLE_EQ(DialogAmount, 25.00) << "the dialog starts at the card's price";
        return new QDialog(owner);
    });
    // The word decides between a reload and an issue, and the amount decides whether a row is
    // added at all: 0 adds nothing and says nothing, and 550 is over the limit of 500 and gives
    // the message.
    struct Case {
        double amount;
        const char *word;
        const char *description; // empty: nothing added
        const char *message;
    } cases[] = {
        {40, "RELOAD", "GIFT CARD RELOAD", ""},
        {25, "", "GIFT CARD ISSUE", ""},
        {0, "", "", ""},
        {550, "", "", "THE MAXIMUM AMOUNT YOU CAN LOAD ON A GIFT CARD IS 500.00"},
    };
    // Grows with the sale, as the cases share it. The last two cases add nothing, so the list must
    // come out unchanged for them.
    QStringList expected;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        messages.clear();
        // The case is captured by reference. That holds because the scan below runs the step
        // before this turn of the loop ends.
        dialogs.then([&c](QDialog *) {
            DialogAmount = c.amount;
            DialogText = c.word;
            return int(QDialog::Accepted);
        });
        scan(*pos, "6001");
        if (*c.description) {
            const QString money = QString::number(c.amount, 'f', 2);
            expected << itemRow("6001", c.description, "", "1.00", money.toLatin1(), "  ",
                                money.toLatin1());
        }
        EXPECT_EQ(rows(*pos), expected) << "a gift card bears no tax";
        if (*c.message) {
            ASSERT_EQ(messages.boxes().size(), 1u);
            EXPECT_EQ(messages.last().title, "SORRY...");
            EXPECT_EQ(messages.last().text, c.message);
        } else {
            EXPECT_TRUE(messages.boxes().empty());
        }
        // Checked after every case, the refused one included: an amount left in the global would
        // otherwise be there when the next dialog opens.
        EXPECT_DOUBLE_EQ(DialogAmount, 0);
    }
    // 40.00 for the reload and 25.00 for the issue; the entries of 0 and 550 count for nothing.
    EXPECT_EQ(pos->SLEAMTDUE(), "65.00");
}

TEST_F(ItemRules, TheClientBringsItsPriceLevelAndTaxExemptions)
{
    // The second price differs from the tea's normal 4.25, so the row shows which level was used.
    setItem("1002", {{"UNITPRICE2", 4.00}});
    addClient(2, true);
    addClient(0);
    POS *pos = openWith(true);
    ASSERT_NE(pos, nullptr);
    // Tea is out of stock: without the item-detail dialog it takes its own
    // values (and nothing is back-ordered without the back-order dialog).
    showClient(*pos, 1);
    scan(*pos, "1002");
    // Tea bears both taxes, normally "TB". The exemption from the first leaves "T2", and level 2
    // gives the price of 4.00.
    EXPECT_EQ(rows(*pos).value(0), itemRow("1002", "TEA BOX", "", "1.00", "4.00", "T2", "4.00"));
    EXPECT_EQ(PriceLevel, 2);

    // A level outside 1-4 sells at level 1 and is stored as 1.
    showClient(*pos, 2);
    scan(*pos, "1002");
    EXPECT_EQ(rows(*pos).value(1), itemRow("1002", "TEA BOX", "", "1.00", "4.25", "TB", "4.25"));
    // Client 2 was added with level 0. The sale has changed the stored record as well as using the
    // level 1 price.
    EXPECT_EQ(pos->OCLIENT->FieldGet("PRICELEVEL").toInt(), 1);
    EXPECT_TRUE(messages.boxes().empty());
}

// Another station gives the client a level while this one waits for the
// client's record to store level 1: the level is read again under the lock,
// kept, and sold at.
TEST_F(ItemRules, AClientLevelSetMeanwhileAtAnotherStationIsKept)
{
    // The lock's waits pass on the test's clock.
    ManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    ScopedService<Clock> useClock(clock);
    setItem("1002", {{"UNITPRICE3", 3.75}});
    addClient(0);
    POS *pos = openWith(true);
    ASSERT_NE(pos, nullptr);
    showClient(*pos, 1);
    // Shared ownership keeps this server, and with it the lock, alive inside the reply queued
    // below, which uses it in the middle of the scan.
    auto other = std::make_shared<DBSERVER>(tablePath(StoreTable::Clients), true, false);
    other->GoTo(1);
    // The lock is taken before the scan, so the register's own attempt fails and the busy message
    // comes up.
    ASSERT_TRUE(other->RLock());
    // The action runs as the message is answered: it stores level 3, commits and unlocks, and then
    // Retry lets the register try again with the record free.
    messages.answer(MessageReply::Retry, [other] {
        other->FieldPut("PRICELEVEL", 3);
        other->Commit();
        other->Unlock();
    });
    scan(*pos, "1002");
    EXPECT_EQ(messages.boxes().at(0).title, "RECORD BUSY");
    EXPECT_EQ(rows(*pos).value(0), itemRow("1002", "TEA BOX", "", "1.00", "3.75", "TB", "3.75"));
    // A fresh server reads the level from the table, so the check does not rest on values the
    // register's server may still hold.
    DBSERVER clients(tablePath(StoreTable::Clients), true, true);
    clients.GoTo(1);
    EXPECT_EQ(clients.FieldGet("PRICELEVEL").toInt(), 3);
}

TEST_F(ItemRules, TheSalesMessageIsShownWithTheItem)
{
    setItem("1001", {{"SALESMSG", "ASK ABOUT OUR GRINDER"}});
    POS *pos = openWith(true);
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001");
    // Fast Scan is on here, so the quick way shows the message too, and shows it once.
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, "COFFEE BEANS 1LB");
    EXPECT_EQ(messages.last().text, "ASK ABOUT OUR GRINDER");
    EXPECT_EQ(rows(*pos).size(), 1);
}

TEST_F(ItemRules, LineDiscountsAndItemsKeptOutOfTheSubtotalDiscount)
{
    // The tests show this value by its effect: the cheese lines below carry "X " as their code.
    setItem("10050", {{"SALEPRICE", -1.0}});
    POS *pos = openWith(false);
    ASSERT_NE(pos, nullptr);
    testsupport::ScopedWindow detail = testsupport::ScopedWindow::with<RegisterItemArgs>(
        "POSITEMDETAIL",
        [](QWidget *owner, const RegisterItemArgs &) -> QWidget * { return new QDialog(owner); });
    // The discount is rounded per piece and then multiplied. At 10%, 9.99 gives 1.00 off, so the
    // price is 8.99, the total 17.98 and the discount 2.00 for two. At 150% the price stops at
    // 0.00 and the discount at the full 19.98, so a line never turns negative. With 0% there is no
    // note row.
    struct Case {
        const char *code;
        const char *discount;
        QStringList rows;
    } cases[] = {
        {"1001",
         "10",
         {itemRow("1001", "COFFEE BEANS 1LB", "1 LB", "2.00", "8.99", "D1", "17.98"),
          note("REG. 9.99 / DISCOUNT 2.00")}},
        {"1001",
         "150",
         {itemRow("1001", "COFFEE BEANS 1LB", "1 LB", "2.00", "0.00", "D1", "0.00"),
          note("REG. 9.99 / DISCOUNT 19.98")}},
        {"10050", "0", {itemRow("10050", "CHEDDAR PER LB", "", "2.00", "8.99", "X ", "17.98")}},
        {"10050",
         "50",
         // 8.99 - round(4.495, 2): half a cent rounds away from zero.
         {itemRow("10050", "CHEDDAR PER LB", "", "2.00", "4.49", "X ", "8.98"),
          note("REG. 8.99 / DISCOUNT 9.00")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " at " + c.discount + "%");
        // Empties the sale so each case is compared with its own rows only.
        pos->LINEITEMS(QString());
        dialogs.then([&c](QDialog *) {
            DialogText = LineQtyText = "2";
            LineDiscountText = c.discount;
            return int(QDialog::Accepted);
        });
        scan(*pos, c.code);
        EXPECT_EQ(rows(*pos).join('|').toStdString(), c.rows.join('|').toStdString());
    }
}

TEST_F(ItemRules, AnAcceptedOfferAddsItsFreeRow)
{
    // Buy 2, get 1: four bought hold two full offers, so the free row carries 2 pieces. The
    // message counts bought and free together, hence "3 for the price of 2".
    setItem("2002", {{"TWOFORONE", true}, {"BONUSBUY", 2}, {"BONUSGET", 1}});
    setItem("10050", {{"TWOFORONE", true}, {"BONUSBUY", 20}, {"BONUSGET", 10}});
    POS *pos = openWith(true);
    ASSERT_NE(pos, nullptr);
    LineQtyText = "4";
    messages.answer(MessageReply::Yes);
    scan(*pos, "2002");
    EXPECT_EQ(messages.last().title, "BONUS ITEM");
    EXPECT_EQ(messages.last().text,
              "Item BATTERY PACK is on sale at 3 for the price of 2.\r\r Would "
              "you like to buy this offer? (Y/N)?");
    EXPECT_EQ(rows(*pos),
              QStringList({itemRow("2002", "BATTERY PACK", "", "4.00", "3.50", "T1", "14.00"),
                           itemRow("2002", "BATTERY PACK", "", "2.00", "0.00", "T1", "0.00")}));
    // The acceptance is spent on one item. The next scan asks again, and a No there gives no free
    // row.
    EXPECT_FALSE(BonusAccepted);

    // Declined: only the item.
    messages.answer(MessageReply::No);
    scan(*pos, "2002");
    EXPECT_EQ(rows(*pos).size(), 3);

    // Not enough stock for the offer: a notice and no free row.
    messages.clear();
    scan(*pos, "10050");
    EXPECT_EQ(messages.last().title, "LOW STOCK");
    EXPECT_EQ(messages.last().text, "You do not have enough stock for the 30 for 20 sale.");
    EXPECT_EQ(rows(*pos).size(), 4);
}

TEST_F(ItemRules, AReturnCanTakeAReturnAuthorisation)
{
    setSetupField("FORCERMA", true);
    setItem("10050", {{"SUPPLIER", "DAIRY FARM"}});
    POS *pos = openWith(true);
    ASSERT_NE(pos, nullptr);
    // The setup field reaches the register as LRMA when it opens, so it has to be set before that.
    ASSERT_TRUE(pos->LRMA);
    testsupport::ScopedWindow list = withPickList();
    const auto pickCheese = picking(*pos, "10050");
    // A returned line shows its quantity and price as positive; only the total carries the minus
    // sign.
    const QString returned = itemRow("10050", "CHEDDAR PER LB", "", "1.00", "8.99", "NS", "-8.99");

    // Without the window: the cashier is told, and the return stays.
    dialogs.then(pickCheese);
    // The second reply answers the question about a new return authorisation. A No in that place,
    // as at the end of this test, leaves the return alone on the sale.
    messages.answer({MessageReply::Yes, MessageReply::Yes});
    pos->POSRETURN();
    EXPECT_EQ(messages.last().text,
              "The Return Authorization window is not available in this version yet.");
    EXPECT_EQ(rows(*pos), QStringList({returned}));

    // Filled by the window's factory. It stays empty if the window is never made, which the later
    // ASSERT tells apart from wrong arguments.
    std::optional<ReturnAuthorisationArgs> seen;
    testsupport::ScopedWindow rma = testsupport::ScopedWindow::with<ReturnAuthorisationArgs>(
        "RMAWIN", [&](QWidget *owner, const ReturnAuthorisationArgs &args) -> QWidget * {
            seen = args;
            return new QDialog(owner);
        });
    dialogs.then(pickCheese);
    // Dialogs are answered in the order queued: the pick list first, then the authorisation
    // window, whose text becomes a row of its own without the note indent.
    dialogs.then([](QDialog *) {
        DialogText = "RMA# 17 - CUSTOMER RETURN";
        return int(QDialog::Accepted);
    });
    messages.answer({MessageReply::Yes, MessageReply::Yes});
    pos->POSRETURN();
    EXPECT_EQ(messages.last().text,
              "DO YOU WANT TO CREATE A NEW RETURN AUTHORIZATION?\r\r( Y or N )");
    EXPECT_EQ(rows(*pos), QStringList({returned, returned, "RMA# 17 - CUSTOMER RETURN"}));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->clients, pos->OCLIENT);
    EXPECT_FALSE(seen->clientShown);
    // The values are compared as they are passed: the description padded to 30, the code to 16,
    // the blank size to 6, quantity and price right-aligned in 8, and the supplier unpadded.
    const QList<std::pair<QString, QString>> values = {
        {"PROD", QString("CHEDDAR PER LB").leftJustified(30)},
        {"PLU", QString("10050").leftJustified(16)},
        {"BSIZE", QString(6, ' ')},
        {"QTY", "    1.00"},
        {"UNITPRICE", "    8.99"},
        {"SUPPLIER", "DAIRY FARM"}};
    EXPECT_EQ(seen->values, values);

    // No: the return alone.
    dialogs.then(pickCheese);
    messages.answer({MessageReply::Yes, MessageReply::No});
    pos->POSRETURN();
    EXPECT_EQ(rows(*pos).size(), 4);
}

// A weighed package keeps its label's price, and its line is not checked
// for stock or cost; a scale item is always weighed in the item-detail
// dialog, fast scan or not.
TEST_F(ItemRules, WeighedItemsGoTheirOwnWay)
{
    setSetupField("UPCWEIGHT", true);
    // With nothing on hand and a cost of 20.00 against a price of 8.99, an ordinary line would be
    // both short and below cost. That makes the absence of messages below meaningful.
    setItem("10050", {{"ONHAND", 0}, {"LASTCOST", 20.0}});
    setItem("1001", {{"SCALE", true}});
    POS *pos = openWith(false);
    ASSERT_NE(pos, nullptr);
    // The label reads as 2, the item 10050, the price 01286 and a check digit. The quantity is
    // worked back from the price: 12.86 / 8.99 = 1.43. The total stays at the label's 12.86.
    scan(*pos, "210050012865");
    EXPECT_TRUE(messages.boxes().empty());
    EXPECT_EQ(rows(*pos),
              QStringList({itemRow("10050", "CHEDDAR PER LB", "", "1.43", "8.99", "  ", "12.86")}));

    // Fast Scan is set for a register before it opens, so the first one is closed and deleted. The
    // fixture's pointer is cleared with it, so nothing goes on to use the deleted window.
    pos->CLOSE();
    delete window_;
    window_ = nullptr;
    pos = openWith(true);
    ASSERT_NE(pos, nullptr);
    QString modeSeen;
    testsupport::ScopedWindow detail = testsupport::ScopedWindow::with<RegisterItemArgs>(
        "POSITEMDETAIL", [&](QWidget *owner, const RegisterItemArgs &args) -> QWidget * {
            modeSeen = args.mode;
            return new QDialog(owner);
        });
    dialogs.then([](QDialog *) {
        DialogText = LineQtyText = "0.75";
        return int(QDialog::Accepted);
    });
    scan(*pos, "1001");
    EXPECT_EQ(modeSeen, "PURCHASE");
    // 0.75 x 9.99 = 7.4925, which is shown as 7.49.
    EXPECT_EQ(rows(*pos), QStringList({itemRow("1001", "COFFEE BEANS 1LB", "1 LB", "0.75", "9.99",
                                               "T1", "7.49")}));
    EXPECT_TRUE(SkipItemDetail) << "back to the station's fast scan";
}

// An item sold beyond its stock: a case of its parent is broken, or its
// substitute is taken, or the missing quantity is back-ordered.
TEST_F(ItemRules, AShortItemBreaksACaseOfItsParent)
{
    ManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    ScopedService<Clock> useClock(clock);
    POS *pos = openWith(false);
    ASSERT_NE(pos, nullptr);
    // Counts how often the window is made. It must stay at 0 while a broken case covers the
    // shortage and reach 1 once the cashier declines.
    int backOrderDialogs = 0;
    testsupport::ScopedWindow backOrder = testsupport::ScopedWindow::with<BackOrderArgs>(
        "BODIALOG", [&](QWidget *owner, const BackOrderArgs &args) -> QWidget * {
            ++backOrderDialogs;
            EXPECT_EQ(args.orderedQtyText, "5");
            EXPECT_EQ(args.shortfallText, "5");
            return new QDialog(owner);
        });

    LineQtyText = "5";
    messages.answer(MessageReply::Yes);
    scan(*pos, "4001");
    EXPECT_EQ(messages.last().title, "CASES ONLY IN STOCK");
    EXPECT_EQ(messages.last().text,
              "Item SODA CAN\r\rYou are short 5. Would you like to break a case for this sale?");
    EXPECT_EQ(rows(*pos),
              QStringList({itemRow("4001", "SODA CAN", "", "5.00", "2.00", "T1", "10.00")}));
    EXPECT_EQ(backOrderDialogs, 0);
    EXPECT_EQ(itemField(*pos, "4010", "ONHAND").toDouble(), 2);
    EXPECT_EQ(itemField(*pos, "4010", "LASTUPD").toDate(), QDate(2026, 3, 14));
    // One case of 12 is added to the 0 on hand. The 5 cans on the sale are not taken off at this
    // point, so the count is 12 and not 7.
    EXPECT_EQ(itemField(*pos, "4001", "ONHAND").toDouble(), 12);

    // Declined: the back-order dialog follows (ignored: the whole quantity sells).
    pos->OINVENTORY->Seek(QString("4001").leftJustified(16));
    // Puts the cans back to none on hand so the second scan is short again. The seek by code works
    // because itemField() has just left the server in code order.
    pos->OINVENTORY->RLock();
    pos->OINVENTORY->ONHAND(0);
    pos->OINVENTORY->Commit();
    pos->OINVENTORY->Unlock();
    LineQtyText = "5";
    messages.answer(MessageReply::No);
    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    scan(*pos, "4001");
    EXPECT_EQ(backOrderDialogs, 1);
    EXPECT_EQ(rows(*pos).size(), 2);
    // Still 2 from the first part: declining breaks no case.
    EXPECT_EQ(itemField(*pos, "4010", "ONHAND").toDouble(), 2);
}

// The last case is broken at another station while the question is up:
// the case is read again under its lock, nothing is broken a second time,
// and the back order is offered instead.
TEST_F(ItemRules, ACaseBrokenAtAnotherStationMeanwhileIsNotBrokenAgain)
{
    setItem("4010", {{"ONHAND", 1}});
    POS *pos = openWith(false);
    ASSERT_NE(pos, nullptr);
    int backOrderDialogs = 0;
    testsupport::ScopedWindow backOrder = testsupport::ScopedWindow::with<BackOrderArgs>(
        "BODIALOG", [&](QWidget *owner, const BackOrderArgs &) -> QWidget * {
            ++backOrderDialogs;
            return new QDialog(owner);
        });
    LineQtyText = "5";
    // The other station's change runs as the question is answered, after the register has seen one
    // case in stock and before it acts on the Yes.
    messages.answer(MessageReply::Yes, [] {
        changeAtAnotherStation("4010", [](INVENTORYSERVER &item) { item.ONHAND(0); });
    });
    // Answers the back-order dialog that follows once the case turns out to be gone. Rejecting it
    // is enough, as the test looks at the stock and the dialog count.
    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    scan(*pos, "4001");
    EXPECT_EQ(messages.boxes().at(0).title, "CASES ONLY IN STOCK");
    EXPECT_EQ(itemField(*pos, "4010", "ONHAND").toDouble(), 0) << "no case left to break";
    EXPECT_EQ(itemField(*pos, "4001", "ONHAND").toDouble(), 0) << "no units from nowhere";
    EXPECT_EQ(backOrderDialogs, 1);
}

TEST_F(ItemRules, AMissingCaseItemIsReported)
{
    // Points the can at a code that the lookup does not find, so there is no case to offer.
    setItem("4001", {{"PARENT", "4099"}});
    POS *pos = openWith(false);
    ASSERT_NE(pos, nullptr);
    scan(*pos, "4001");
    EXPECT_EQ(messages.last().title, "CASE NOT FOUND");
    EXPECT_EQ(messages.last().text,
              "SODA CAN should be available in a case which can be broken for this sale but the "
              "stock code for the case stock code was not found.");
    EXPECT_EQ(rows(*pos).size(), 1) << "without the back-order dialog the item sells";
}

TEST_F(ItemRules, AShortItemCanBeFilledWithItsSubstitute)
{
    POS *pos = openWith(false);
    ASSERT_NE(pos, nullptr);
    int backOrderDialogs = 0;
    testsupport::ScopedWindow backOrder = testsupport::ScopedWindow::with<BackOrderArgs>(
        "BODIALOG", [&](QWidget *owner, const BackOrderArgs &args) -> QWidget * {
            // Three ordered with 1 on hand makes 2 short. These checks run only for the declined
            // offer, since accepting the substitute never makes this window.
            ++backOrderDialogs;
            EXPECT_EQ(args.shortfallText, "2");
            EXPECT_DOUBLE_EQ(args.onHand, 1);
            return new QDialog(owner);
        });
    LineQtyText = "3";
    messages.answer(MessageReply::Yes);
    scan(*pos, "5001");
    EXPECT_EQ(messages.last().title, "SUBSTITUTE ITEM IN STOCK");
    EXPECT_EQ(messages.last().text, "Item WIDGET\rSubstitute WIDGET DELUXE\r\rYou are short 2. "
                                    "Would you like to fill this order with the substitute item "
                                    "(Y/N)?");
    // The substitute replaces the whole order of 3 at its own price of 12.00. The one widget in
    // stock is not sold alongside it.
    EXPECT_EQ(rows(*pos),
              QStringList({itemRow("5002", "WIDGET DELUXE", "", "3.00", "12.00", "TB", "36.00")}));
    EXPECT_EQ(backOrderDialogs, 0);

    // No: the item ordered, and the back-order dialog.
    LineQtyText = "3";
    messages.answer(MessageReply::No);
    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    scan(*pos, "5001");
    EXPECT_EQ(backOrderDialogs, 1);
    EXPECT_EQ(rows(*pos).value(1), itemRow("5001", "WIDGET", "", "3.00", "10.00", "TB", "30.00"));
}

TEST_F(ItemRules, TheMissingQuantityIsBackOrderedForAClient)
{
    addClient(1);
    POS *pos = openWith(false);
    ASSERT_NE(pos, nullptr);
    testsupport::ScopedWindow backOrder = testsupport::ScopedWindow::with<BackOrderArgs>(
        "BODIALOG",
        [](QWidget *owner, const BackOrderArgs &) -> QWidget * { return new QDialog(owner); });
    // Makes the back-order dialog's answer: how many to order, how many to sell now, and the price
    // paid in advance, where 0 means payment on shipping.
    const auto split = [](const char *orderNow, const char *sellNow, double prepaid) {
        return [=](QDialog *) {
            BackOrderQtyText = orderNow;
            LineQtyText = sellNow;
            BackOrderPrice = prepaid;
            return int(QDialog::Accepted);
        };
    };
    // Tea (both taxes) has nothing on hand.
    LineQtyText = "5";
    // A client exists in the table by now, but none has been shown on the register, so the
    // accepted split is turned down and adds neither part.
    dialogs.then(split("3", "2", 0));
    scan(*pos, "1002");
    EXPECT_EQ(messages.last().title, "NO CLIENT");
    EXPECT_EQ(messages.last().text,
              "Sorry - to create a back order you need a client's name on the screen.");
    EXPECT_TRUE(rows(*pos).isEmpty());

    showClient(*pos, 1);
    // Each case orders 5. Pieces sold now make a normal row; those on order follow the notice row
    // with "BO" and a zero total, or with "BB" and the full amount when prepaid, 5 x 4.25 = 21.25.
    // When nothing is sold now, the normal row is left out.
    struct Case {
        const char *name;
        const char *orderNow;
        const char *sellNow;
        double prepaid;
        QStringList rows;
    } cases[] = {
        {"part now, the rest paid when shipped",
         "3",
         "2",
         0,
         {itemRow("1002", "TEA BOX", "", "2.00", "4.25", "TB", "8.50"), kOnOrder,
          itemRow("1002", "TEA BOX", "", "3.00", "4.25", "BO", "0.00")}},
        {"all of it on order, nothing paid",
         "5",
         "0",
         0,
         {kOnOrder, itemRow("1002", "TEA BOX", "", "5.00", "4.25", "BO", "0.00")}},
        {"all of it on order, paid now",
         "5",
         "0",
         4.25,
         {kOnOrder, itemRow("1002", "TEA BOX", "", "5.00", "4.25", "BB", "21.25")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pos->LINEITEMS(QString());
        LineQtyText = "5";
        dialogs.then(split(c.orderNow, c.sellNow, c.prepaid));
        scan(*pos, "1002");
        EXPECT_EQ(rows(*pos), c.rows);
        // The split is cleared after each sale, so one item's back order does not carry over to
        // the next.
        EXPECT_EQ(BackOrderQtyText, "0.00");
        EXPECT_DOUBLE_EQ(BackOrderPrice, 0);
    }

    // A service is never short.
    messages.clear();
    // The labour item has 0 on hand, which would make any stocked item short.
    scan(*pos, "9001");
    EXPECT_EQ(rows(*pos).last(),
              itemRow("9001", "LABOUR HOUR", "", "1.00", "40.00", "  ", "40.00"));
}

TEST_F(ItemRules, AFilledBackOrderSaysWhereItWasPaid)
{
    POS *pos = openWith(false);
    ASSERT_NE(pos, nullptr);
    pos->OINVENTORY->SetOrder(INVENTORYSERVER::ByCode);
    pos->OINVENTORY->Seek(QString("1001").leftJustified(16));
    const QString code = QString("1001").leftJustified(16);
    // The second argument is a fixed layout: the code in 16 characters, the quantity in 10, the
    // price in 10, then the invoice number. A price of 0.00 brings the prepaid note with that
    // number; the second call has a number too, but its price of 9.99 means no note. Each call
    // follows a seek, so the register stands on the item named.
    pos->ADDITEM("PURCHASE", code + "      2.00      0.00" + "00004711");
    pos->OINVENTORY->Seek(QString("1001").leftJustified(16));
    pos->ADDITEM("PURCHASE", code + "      1.00      9.99" + "00004712");
    EXPECT_EQ(
        rows(*pos),
        QStringList({note("NEXT ITEM WAS PREPAID ON INV#00004711"),
                     itemRow("1001", "COFFEE BEANS 1LB", "1 LB", "2.00", "0.00", "T1", "0.00"),
                     itemRow("1001", "COFFEE BEANS 1LB", "1 LB", "1.00", "9.99", "T1", "9.99")}));
}

TEST_F(ItemRules, MatrixAndSerialisedItemsNeedTheirPick)
{
    POS *pos = openWith(true);
    ASSERT_NE(pos, nullptr);
    testsupport::ScopedWindow matrix = plainDialog("MATRIXPIK");
    testsupport::ScopedWindow serial = plainDialog("SERIALPIK");

    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    scan(*pos, "7001");
    EXPECT_TRUE(rows(*pos).isEmpty()) << "a cancelled pick adds nothing";

    // These globals are what the picker hands back. DialogNumber becomes "M7" in the size column,
    // MatrixNote the row below, MatrixOnHand is the stock of the chosen variant, and DialogAmount
    // is the sum over the variants, which replaces the 10 on record for the item.
    dialogs.then([](QDialog *) {
        DialogNumber = 7;
        MatrixNote = "LARGE  RED  COTTON";
        MatrixOnHand = 2;
        DialogAmount = 12;
        return int(QDialog::Accepted);
    });
    scan(*pos, "7001");
    EXPECT_EQ(rows(*pos),
              QStringList({itemRow("7001", "SHIRT", "M7", "1.00", "20.00", "T1", "20.00"),
                           note("LARGE  RED  COTTON")}));
    EXPECT_EQ(itemField(*pos, "7001", "ONHAND").toDouble(), 12) << "the sum of its variants";

    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    scan(*pos, "8001");
    EXPECT_EQ(rows(*pos).size(), 2) << "no serial number, no line";
    // The serial picker returns its number in DialogText, and the register puts it in a note row
    // after "S/N-".
    dialogs.then([](QDialog *) {
        DialogText = "SN1";
        return int(QDialog::Accepted);
    });
    scan(*pos, "8001");
    // Skips the two shirt rows already on the sale.
    EXPECT_EQ(rows(*pos).mid(2),
              QStringList({itemRow("8001", "CAMERA", "", "1.00", "200.00", "T1", "200.00"),
                           note("S/N-SN1")}));
}

// Fast Scan adds an item in stock without the item-detail dialog: a matrix
// item is in stock by the sum of its variants the picker found.
TEST_F(ItemRules, AMatrixItemIsInStockForTheQuickWayByItsVariants)
{
    // The item's own count says none, so the quick way can only go through on what the picker
    // reports.
    setItem("7001", {{"ONHAND", 0}});
    POS *pos = openWith(true);
    ASSERT_NE(pos, nullptr);
    testsupport::ScopedWindow matrix = plainDialog("MATRIXPIK");
    testsupport::ScopedWindow detail = plainDialog("POSITEMDETAIL");
    // Only the picker gets an answer. The item-detail window is registered but has no step, as it
    // is not expected to open. MatrixNote is left alone, and the shirt's row comes without a note
    // row.
    dialogs.then([](QDialog *) {
        DialogNumber = 2;
        MatrixOnHand = 4;
        DialogAmount = 6;
        return int(QDialog::Accepted);
    });
    scan(*pos, "7001");
    EXPECT_EQ(rows(*pos),
              QStringList({itemRow("7001", "SHIRT", "M2", "1.00", "20.00", "T1", "20.00")}));
    EXPECT_EQ(itemField(*pos, "7001", "ONHAND").toDouble(), 6);
}

// The item's on hand follows the sum of its variants, and keeps what
// another station sold while the picker was open.
TEST_F(ItemRules, AMatrixItemsStockKeepsASaleMadeMeanwhileAtAnotherStation)
{
    POS *pos = openWith(true);
    ASSERT_NE(pos, nullptr);
    testsupport::ScopedWindow matrix = plainDialog("MATRIXPIK");
    // The other station's sale takes the record from 10 to 9 while the picker is open, and the
    // picker then reports a sum of 12. The register applies the difference it found, 12 - 10 = 2,
    // to the fresh count: 9 + 2 = 11. Storing the 12 outright would undo the other station's sale.
    dialogs.then([](QDialog *) {
        changeAtAnotherStation("7001",
                               [](INVENTORYSERVER &item) { item.ONHAND(item.ONHAND() - 1); });
        DialogNumber = 1;
        MatrixOnHand = 2;
        DialogAmount = 12;
        return int(QDialog::Accepted);
    });
    scan(*pos, "7001");
    EXPECT_EQ(rows(*pos).size(), 1);
    EXPECT_EQ(itemField(*pos, "7001", "ONHAND").toDouble(), 11);
}

TEST_F(ItemRules, AMatrixItemIsShortByItsVariant)
{
    POS *pos = openWith(false);
    ASSERT_NE(pos, nullptr);
    testsupport::ScopedWindow matrix = plainDialog("MATRIXPIK");
    // Starts at a value no stock has here, so the check also fails if the back-order window is
    // never made.
    double onHandShown = -1;
    testsupport::ScopedWindow backOrder = testsupport::ScopedWindow::with<BackOrderArgs>(
        "BODIALOG", [&](QWidget *owner, const BackOrderArgs &args) -> QWidget * {
            onHandShown = args.onHand;
            return new QDialog(owner);
        });
    // The shirt has 10 over its variants, plenty for an order of 2, but the chosen variant has 1.
    // The shortage is judged by that variant, and its 1 is what the back-order dialog is given.
    dialogs.then([](QDialog *) {
        DialogNumber = 3;
        MatrixOnHand = 1;
        DialogAmount = 10;
        return int(QDialog::Accepted);
    });
    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    LineQtyText = "2";
    scan(*pos, "7001");
    EXPECT_DOUBLE_EQ(onHandShown, 1);
    EXPECT_EQ(rows(*pos),
              QStringList({itemRow("7001", "SHIRT", "M3", "2.00", "20.00", "T1", "40.00")}));
}

// The Credits pad leaves the word of its button; the register runs the entry.
TEST_F(ItemRules, TheCreditsPadPutsItsCreditsOnTheSale)
{
    POS *pos = openWith(true);
    ASSERT_NE(pos, nullptr);
    // The pad's window is not registered yet, so this first call brings the notice.
    pos->CREDITMENU();
    EXPECT_EQ(messages.last().text, "The Credits window is not available in this version yet.");

    QString word;
    testsupport::ScopedWindow pad("POSCREDITMENU", [&](QWidget *owner) -> QWidget * {
        // Runs while the pad is being made: the register's own buttons must already be disabled,
        // and DialogText must be empty so that an old word cannot pass for a pressed button.
        for (QPushButton *b : pos->pushButtons())
            EXPECT_FALSE(b->isEnabled());
        EXPECT_TRUE(DialogText.isEmpty());
        auto *dialog = new QDialog(owner);
        dialog->setObjectName("POSCREDITMENU");
        return dialog;
    });
    // Presses a pad button; `next` answers the dialog the entry opens.
    const auto press = [&](const char *button, ScriptedDialogs::Step next = {}) {
        // The step reads this variable by reference when the pad is answered, so it must be set
        // before CREDITMENU() and must outlive the call.
        word = button;
        dialogs.then([&word](QDialog *) {
            DialogText = word;
            return int(QDialog::Accepted);
        });
        // An empty step means the entry opens no second dialog. When there is one it is queued
        // after the pad's answer, because answers are used in order.
        if (next)
            dialogs.then(std::move(next));
        pos->CREDITMENU();
        // The word and number are cleared whatever the entry did, cancelled ones included, so the
        // next press starts clean.
        EXPECT_TRUE(DialogText.isEmpty());
        EXPECT_EQ(DialogNumber, 0);
    };
    const auto enter = [](const char *padText) -> ScriptedDialogs::Step {
        return [padText](QDialog *) {
            PadText = padText;
            return int(QDialog::Accepted);
        };
    };
    const ScriptedDialogs::Step cancel = [](QDialog *) { return int(QDialog::Rejected); };
    const QString blank17(17, ' ');
    // Lays out the same 84 columns as itemRow(), with a blank code and size and a quantity of one.
    // The blank before the price and the total is part of their padding, 9 and 10 wide.
    const auto credit = [&](const char *description, const char *price, const char *code,
                            const char *total) {
        return blank17 + QString(description).leftJustified(30) + ' ' + QString(6, ' ') +
               "     1.00" + QString(price).rightJustified(9) + code +
               QString(total).rightJustified(10);
    };

    press("Bottle", enter("2.5"));
    EXPECT_EQ(rows(*pos), QStringList({credit("BOTTLE RETURN CREDIT", "2.50", "CR", "-2.50")}));
    EXPECT_EQ(pos->SLEAMTDUE(), "-2.50");
    // Less than a cent adds nothing, although 0.009 would round to 0.01.
    press("Bottle", enter("0.009"));
    press("Bottle", cancel); // the number pad cancelled: nothing either
    EXPECT_EQ(rows(*pos).size(), 1);

    press("Credit / Coupon", enter("5"));
    EXPECT_EQ(rows(*pos).last(), credit("CREDIT / COUPON", "5.00", "CU", "-5.00"));
    // The coupon flag is down again once the row is on the sale.
    EXPECT_FALSE(pos->LCOUPON);
    press("Credit / Coupon", enter("0"));
    EXPECT_EQ(rows(*pos).size(), 2);

    messages.clear();
    // The limit itself is allowed: 0.50 is refused with a message, and 1 goes through. Cashback is
    // handed out to the customer, so its total is positive where the other credits are negative.
    press("CashBack", enter("0.50"));
    EXPECT_EQ(messages.last().title, "SORRY...");
    EXPECT_EQ(messages.last().text, "CASHBACK CANNOT BE LESS THAN 1.00.");
    press("CashBack", enter("1"));
    EXPECT_EQ(rows(*pos).last(), credit("CASHBACK", "1.00", "CA", "1.00"));

    // Without the gift-certificate dialog the cashier is told; nothing is
    // added and the next item still sells one.
    press("Gift Cert");
    EXPECT_EQ(messages.last().text,
              "The Gift Certificate window is not available in this version yet.");
    EXPECT_EQ(rows(*pos).size(), 3);
    EXPECT_EQ(LineQtyText, "1");
    // The quantity must already be one when the dialog opens.
    testsupport::ScopedWindow certificate("GIFTCERTWIN", [](QWidget *owner) -> QWidget * {
        EXPECT_EQ(LineQtyText, "1");
        return new QDialog(owner);
    });
    // The dialog returns its amount and wording through the line globals instead of the number
    // pad, and the register makes them a credit row with a negative total.
    press("Gift Cert", [](QDialog *) {
        LinePriceText = "25.00";
        LineDescription = "GIFT CERTIFICATE REDEEM";
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(rows(*pos).last(), credit("GIFT CERTIFICATE REDEEM", "25.00", "CR", "-25.00"));
    // -2.50 for bottles, -5.00 for the coupon, +1.00 cashback and -25.00 for the certificate make
    // -31.50.
    EXPECT_EQ(pos->SLEAMTDUE(), "-31.50");

    // "Back" runs nothing.
    press("");
    EXPECT_EQ(rows(*pos).size(), 4);
}

} // namespace
