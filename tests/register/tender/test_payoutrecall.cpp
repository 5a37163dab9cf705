// The cash pay-out and pay-in, and suspend and recall, from the register.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/globals.h"
#include "common/registervalues.h"
#include "register/sale/suspend.h"
#include "register/tender/payout.h"
#include "sale_dialogs_station.h"
#include "support/named_child.h"
#include "support/recorded_status.h"
#include "tables/dbserver.h"

namespace
{

// A cash line as the register writes it: no stock code, the description in
// 30 columns, quantity, unit price, line code and total.
QString cashRow(const char *description, const char *qty, const char *price, const char *code,
                const char *total)
{
    // The columns add up to 17 + 30 + 8 = 55 before the quantity, which is why a later test reads
    // it with mid(55, 8). leftJustified pads but does not cut, so a description given here must
    // not exceed 30 characters, and the line code must have two.
    return QString(17, ' ') + QString(description).leftJustified(30) + QString(8, ' ') +
           QString(qty).rightJustified(8) + ' ' + QString(price).rightJustified(8) + code + ' ' +
           QString(total).rightJustified(9);
}

// The entry window opens and closes within PAYOUTDIALOG or PAYINDIALOG, so `enter` has to be
// called before either; it queues one step for one opening of the window.
class CashEntries : public SaleDialogs
{
  protected:
    // The dialog's step: OK is off as it opens and follows the description;
    // the fields are filled and `press` (OK or Cancel) ends it.
    void enter(const char *description, const char *price, const char *qty,
               void (PAYOUTWIN::*press)() = &PAYOUTWIN::OKBUTTON)
    {
        // The step runs after `enter` has returned, so everything is captured by value. The
        // descriptions and numbers are copied as pointers only, which holds because the callers
        // pass string literals or fields made from them.
        dialogs.then([=](QDialog *dialog) {
            auto *window = qobject_cast<PAYOUTWIN *>(dialog);
            EXPECT_NE(window, nullptr);
            if (!window)
                return int(QDialog::Rejected);
            EXPECT_FALSE(testsupport::namedChild<QPushButton>(window, "OKBUTTON")->isEnabled());
            EXPECT_EQ(window->POSCREDITQTY->text(), "1");
            EXPECT_EQ(window->POSCREDITPRICE->text(), "0.00");
            window->POSCREDITITEM->setText(description);
            // The expected state is worked out from the description itself, so the same step would
            // also serve one made of blanks.
            EXPECT_EQ(testsupport::namedChild<QPushButton>(window, "OKBUTTON")->isEnabled(),
                      !QString(description).trimmed().isEmpty());
            window->POSCREDITPRICE->setText(price);
            window->POSCREDITQTY->setText(qty);
            (window->*press)();
            return window->result();
        });
    }
};

TEST_F(CashEntries, PayOutsAndPayInsPutTheirLineOnTheSale)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    struct Case {
        bool payIn;
        const char *description, *price, *qty;
        QString row;
    };
    // The total is price times quantity, turned negative for a pay-out (CP) and left as it is for
    // a pay-in (CI): two STAMPS at 10.00 give -20.00. A price that is not a number, such as "abc",
    // counts as 0.00 and still adds its line.
    const Case cases[] = {
        {false, "WINDOW CLEANER", "25", "1",
         cashRow("WINDOW CLEANER", "1.00", "25.00", "CP", "-25.00")},
        {true, "WINDOW CLEANER", "25", "1",
         cashRow("WINDOW CLEANER", "1.00", "25.00", "CI", "25.00")},
        {false, "STAMPS", "10", "2", cashRow("STAMPS", "2.00", "10.00", "CP", "-20.00")},
        // The sign comes from the kind of entry, not from the price typed.
        {false, "DEPOSIT BACK", "-25.00", "1",
         cashRow("DEPOSIT BACK", "1.00", "-25.00", "CP", "25.00")},
        {true, "FLOAT", "abc", "1", cashRow("FLOAT", "1.00", "0.00", "CI", "0.00")},
    };
    RecordedStatus status;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        enter(c.description, c.price, c.qty);
        c.payIn ? pos->PAYINDIALOG() : pos->PAYOUTDIALOG();
        // All the cases share one sale, so the line just added is the last one.
        EXPECT_EQ(rows(*pos).last(), c.row);
        EXPECT_EQ(status.lines().last(), c.payIn ? "Enter a pay-in description, amount, and "
                                                   "quantity ..."
                                                 : "Enter a payout description, amount, and "
                                                   "quantity ...");
        // The entry's own quantity must not carry over to the next item; the STAMPS case, entered
        // with 2, is the one that would show it.
        EXPECT_EQ(LineQtyText, "1");
        EXPECT_TRUE(LineDescription.isEmpty());
    }
    // The five totals together: -25 + 25 - 20 + 25 + 0 = 5.
    EXPECT_EQ(pos->SLEAMTDUE(), "5.00");
}

TEST_F(CashEntries, NothingIsAddedWithoutAQuantityOrADescription)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // The fields are all valid here, so Cancel alone keeps the line off the sale; the next two
    // entries press OK and fail on a quantity of zero and an empty one.
    enter("WINDOW CLEANER", "25", "3", &PAYOUTWIN::CANCELBUTTON);
    pos->PAYOUTDIALOG();
    enter("WINDOW CLEANER", "25", "0");
    pos->PAYOUTDIALOG();
    enter("WINDOW CLEANER", "25", "");
    pos->PAYINDIALOG();
    EXPECT_TRUE(rows(*pos).isEmpty());

    // A description of blanks keeps OK off; one too long is cut at 30.
    dialogs.then([](QDialog *dialog) {
        auto *window = qobject_cast<PAYOUTWIN *>(dialog);
        window->POSCREDITITEM->setText("   ");
        EXPECT_FALSE(testsupport::namedChild<QPushButton>(window, "OKBUTTON")->isEnabled());
        window->POSCREDITITEM->setText("A DESCRIPTION OF MORE THAN THIRTY LETTERS");
        // The limit matches the 30 columns the description has on the sale line.
        EXPECT_EQ(window->POSCREDITITEM->text(), "A DESCRIPTION OF MORE THAN THI");
        window->reject();
        return window->result();
    });
    pos->PAYOUTDIALOG();
    EXPECT_TRUE(rows(*pos).isEmpty());

    // A cancelled entry leaves the next item its usual quantity of one.
    scan(*pos, "1001");
    ASSERT_EQ(rows(*pos).size(), 1);
    // Columns 55 to 62 hold the quantity. Neither the 3 typed before Cancel nor the later zero and
    // blank may reach this item.
    EXPECT_EQ(rows(*pos).first().mid(55, 8), "    1.00");
}

// ---------------------------------------------------------------------------

class SuspendRecall : public SaleDialogs
{
  protected:
    // Level 4 is enough for every button of the strip, deletion included. The level is global, so
    // the destructor takes it back to 0.
    SuspendRecall() { AccessLevel = 4; }
    ~SuspendRecall() override { AccessLevel = 0; }

    // Rings up the items and parks the sale.
    void park(POS &pos, std::initializer_list<const char *> codes)
    {
        // With no codes the loop does nothing and the sale already on the screen is parked.
        for (const char *code : codes)
            scan(pos, code);
        // A failed assertion leaves this helper but not the test that called it, so the checks
        // after the call still run.
        ASSERT_TRUE(pos.POSSUSPEND());
        EXPECT_EQ(messages.last().title, "SALES SUSPENDED...");
        EXPECT_EQ(messages.last().text, "SALE HAS BEEN SUSPENDED. PRESS RECALL TO BRING IT BACK.");
        EXPECT_TRUE(rows(pos).isEmpty());
    }
    // The recall strip's step: `work` presses its buttons.
    void recall(POS &pos, std::function<void(POSSALESRECALL &)> work)
    {
        // The strip opens inside GETSALESRECALL, so its step is queued first. If a sale is on the
        // screen, the question about suspending it comes before the strip and needs its own
        // answer.
        dialogs.then([work](QDialog *dialog) {
            auto *strip = qobject_cast<POSSALESRECALL *>(dialog);
            EXPECT_NE(strip, nullptr);
            if (!strip)
                return int(QDialog::Rejected);
            work(*strip);
            return strip->result();
        });
        pos.GETSALESRECALL();
    }
    static int parkedCount()
    {
        DBSERVER table(suspendedSalesFile(), true, true);
        int count = 0;
        // Walks the records of the table itself, so the count does not depend on what the screen
        // or the strip shows.
        for (table.GoTop(); !table.EOF_(); table.Skip())
            ++count;
        return count;
    }
};

TEST_F(SuspendRecall, ASaleComesBackExactlyAsItWasParked)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001");
    scan(*pos, "10050");
    // A first line that begins with blanks keeps its columns, and the
    // discount typed on the sale stays with it.
    pos->LINEITEMS(QString(17, ' ') + "GIFT WRAPPED\r\n" + pos->LINEITEMS());
    // The button's caption carries the sale's discount, so setting the caption is how the test
    // enters one.
    pos->OCCDISCOUNTBUTTON->setText("Discount 10%");
    pos->MLESHIPTO("DELIVER TO THE BACK DOOR");
    // The lines were changed directly, so the subtotal is shown again before the amount due is
    // copied for the later comparison.
    pos->SHOWSUBTOTAL();
    const QString lines = pos->LINEITEMS();
    const QString due = pos->SLEAMTDUE();
    // Parking clears the sale, so an amount of zero here would make the comparison after the
    // recall pass for nothing.
    ASSERT_NE(due, "0.00");

    ASSERT_TRUE(pos->POSSUSPEND());
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_EQ(pos->OCCDISCOUNTBUTTON->text(), "Discount");
    EXPECT_EQ(RegisterStation::firstRecordField(StoreTable::Setup, "LOC").isValid(), true);
    {
        DBSERVER table(suspendedSalesFile(), true, true);
        table.GoTop();
        // The figure is taken from the caption "Discount 10%" without its percent sign and padded
        // to six characters.
        EXPECT_EQ(table.FieldGet("DISCOUNT").toString(), "10    ");
        // The sale is one text of seven parts joined by bars. That is why the client and ship-to
        // boxes take no bar: one typed there would shift the parts behind it.
        const QStringList stored = table.FieldGet("SALE").toString().split('|');
        ASSERT_EQ(stored.size(), 7);
        EXPECT_TRUE(stored.at(2).isEmpty()) << "no client, no customer number";
        EXPECT_EQ(stored.at(4), "CASH SALE");
    }

    recall(*pos, [&](POSSALESRECALL &strip) {
        EXPECT_EQ(pos->LINEITEMS(), lines) << "the strip puts the parked sale on the screen";
        strip.OKBUTTON();
    });
    EXPECT_EQ(pos->LINEITEMS(), lines);
    // The six stored characters come back followed by a blank and the percent sign, hence five
    // blanks after the 10.
    EXPECT_EQ(pos->OCCDISCOUNTBUTTON->text(), "10     %");
    EXPECT_EQ(pos->SLEAMTDUE(), due);
    EXPECT_EQ(pos->MLESHIPTO(), "DELIVER TO THE BACK DOOR");
    EXPECT_EQ(pos->MLECLIENT(), "CASH SALE");
    EXPECT_TRUE(SaleRecalled);

    // Taken back, the sale is no longer parked: the next recall finds none
    // and clears nothing but an empty screen.
    pos->RESETDEFAULTS();
    pos->GETSALESRECALL();
    EXPECT_EQ(messages.last().title, "SORRY");
    EXPECT_EQ(messages.last().text, "There are no suspended sales on file.");
    EXPECT_EQ(parkedCount(), 0);
    // The mark set by the recall at OK must not outlast the sale it belonged to.
    EXPECT_FALSE(SaleRecalled);
}

TEST_F(SuspendRecall, TheClientComesBackWhileItIsOnFile)
{
    // Adds a client record or changes the first one. An existing record is locked before its
    // fields are put, and the lock is tried only if GoTop succeeded; Commit and Unlock follow so
    // that the register can read the new values.
    const auto setClient = [](std::initializer_list<std::pair<const char *, QVariant>> fields,
                              bool append) {
        DBSERVER clients(tablePath(StoreTable::Clients), true, false);
        if (append)
            ASSERT_TRUE(clients.Append());
        else
            ASSERT_TRUE(clients.GoTop() && clients.RLock());
        for (const auto &[field, value] : fields)
            clients.FieldPut(QString::fromLatin1(field), value);
        clients.Commit();
        clients.Unlock();
    };
    setClient({{"FNAME", "JANE"},
               {"LNAME", "SMITH"},
               {"ADDRESS1", "12 MAIN STREET"},
               {"CUSTNO", "C-77"},
               {"DISCOUNT", 5.0}},
              true);
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // The register's own client table is placed on its first record, and DISPCLIENT then puts that
    // client on the sale.
    pos->OCLIENT->GoTop();
    pos->DISPCLIENT();
    const QString box = pos->MLECLIENT();
    ASSERT_NE(box, "CASH SALE");
    park(*pos, {"1001"});
    // Parking empties the client box, so the client seen during the recall can only have come back
    // with the parked sale.
    EXPECT_EQ(pos->MLECLIENT(), "CASH SALE");
    recall(*pos, [&](POSSALESRECALL &strip) {
        EXPECT_EQ(pos->MLECLIENT(), box);
        // No discount was typed on this sale: the 5.00 is the one on the client's record.
        EXPECT_EQ(pos->OCCDISCOUNTBUTTON->text(), "5.00   %");
        // Leaving by this button keeps the sale parked, which the second recall below depends on.
        strip.EXITBUTTON();
    });

    // A client no longer on file: the sale comes back without one.
    setClient({{"CUSTNO", "C-99"}}, false);
    recall(*pos, [&](POSSALESRECALL &strip) {
        EXPECT_EQ(pos->MLECLIENT(), "CASH SALE");
        // Losing the client must not cost the sale its lines.
        EXPECT_EQ(rows(*pos).value(0).left(4), "1001");
        strip.OKBUTTON();
    });
}

TEST_F(SuspendRecall, ARecallNeverTakesThePlaceOfAnUnsavedSale)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    EXPECT_FALSE(pos->POSSUSPEND()) << "no lines, nothing parked";
    EXPECT_EQ(messages.count(), 0u);

    // Yes, but the sale cannot be parked (the table cannot be made): the
    // sale stays, and the strip does not open.
    ASSERT_TRUE(QDir().mkpath(suspendedSalesFile()));
    scan(*pos, "2002");
    const QString onScreen = pos->LINEITEMS();
    messages.answer(MessageReply::Yes);
    pos->GETSALESRECALL();
    EXPECT_EQ(messages.last().title, "FILE ERROR");
    EXPECT_EQ(pos->LINEITEMS(), onScreen);
    // The directory has to go before the steps below, which park sales for real.
    ASSERT_TRUE(QDir(suspendedSalesFile()).removeRecursively());

    // No: the sale stays and the strip does not open.
    messages.answer(MessageReply::No);
    pos->GETSALESRECALL();
    EXPECT_EQ(messages.last().title, "OPTION");
    EXPECT_EQ(messages.last().text,
              "THERE IS ALREADY A SALE IN PROGRESS. DO YOU WANT TO SUSPEND IT?");
    EXPECT_EQ(pos->LINEITEMS(), onScreen);

    // Yes: the sale is parked first, then the strip shows the first parked.
    park(*pos, {});
    scan(*pos, "1001");
    messages.answer(MessageReply::Yes);
    recall(*pos, [pos](POSSALESRECALL &strip) {
        EXPECT_EQ(rows(*pos).value(0).left(4), "2002");
        strip.EXITBUTTON();
    });
    EXPECT_TRUE(rows(*pos).isEmpty()) << "Cancel clears the screen";
    // Leaving the strip removed neither sale, and the one suspended on the way in was kept too.
    EXPECT_EQ(parkedCount(), 2);
}

TEST_F(SuspendRecall, TheStripBrowsesAndDeletesTheParkedSales)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // The order of parking is the order of browsing: 1001, 10050, 2002.
    park(*pos, {"1001"});
    park(*pos, {"10050"});
    park(*pos, {"2002"});
    // Four characters are compared, so item 10050 reads as "1005" in the checks below.
    const auto shown = [pos] { return rows(*pos).value(0).left(4); };
    RecordedStatus status;
    recall(*pos, [&](POSSALESRECALL &strip) {
        EXPECT_EQ(shown(), "1001");
        // At either end the strip stays on its sale and says so on the status line, so three steps
        // forward from the first of three sales end on the third.
        strip.PREVRECALL();
        EXPECT_EQ(status.lines().last(), "Top of list of suspended sales");
        EXPECT_EQ(shown(), "1001");
        strip.NEXTRECALL();
        strip.NEXTRECALL();
        EXPECT_EQ(shown(), "2002");
        strip.NEXTRECALL();
        EXPECT_EQ(status.lines().last(), "End of  suspended sales");
        EXPECT_EQ(shown(), "2002");
        strip.PREVRECALL();
        EXPECT_EQ(shown(), "1005");

        // The level is looked at when Delete is pressed, not when the strip opens, so it can be
        // changed in between: 2 is refused and 3 is enough.
        AccessLevel = 2;
        strip.DELETERECALL();
        EXPECT_EQ(messages.last().text,
                  "Sorry, you don't have the access level required to do that.");
        AccessLevel = 3;
        // With 10050 showing, the first deletion moves on to 2002; deleting that runs past the end
        // and falls back to 1001; the third leaves nothing to show.
        strip.DELETERECALL();
        EXPECT_EQ(shown(), "2002") << "the next parked sale";
        strip.DELETERECALL();
        EXPECT_EQ(shown(), "1001") << "past the end: the first that is left";
        strip.DELETERECALL();
        EXPECT_EQ(messages.last().title, "EMPTY FILE");
        EXPECT_EQ(messages.last().text, "There are no more suspended sales on file.");
    });
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_EQ(parkedCount(), 0);
}

TEST_F(SuspendRecall, ABarIsRefusedInTheClientAndShipToBoxes)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    // The text is set directly, not typed, so the bar is dropped on this route too. Only the bar
    // goes: the blanks on both sides of it remain.
    pos->ODCMLESHIPTO->setPlainText("12 HIGH ST | BACK DOOR");
    EXPECT_EQ(pos->MLESHIPTO(), "12 HIGH ST  BACK DOOR");
    pos->ODCMLECLIENT->setPlainText("A|B");
    EXPECT_EQ(pos->MLECLIENT(), "AB");
}

TEST_F(SuspendRecall, EachStationKeepsItsOwnParkedSales)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    park(*pos, {"1001"});
    const QString first = StationCode;
    // The code is changed under the open register, which shows that it is read at each suspend and
    // recall and not kept from when the register opened.
    StationCode = "002";
    park(*pos, {"10050"});
    recall(*pos, [](POSSALESRECALL &strip) { strip.OKBUTTON(); });
    // 1001 was parked earlier, yet it is not offered, because it belongs to the other station
    // code.
    EXPECT_EQ(rows(*pos).value(0).left(5), "10050");
    StationCode = first;
    // Clears the recalled 10050 from the screen, or the next recall would first ask whether to
    // suspend it.
    pos->RESETDEFAULTS();
    recall(*pos, [](POSSALESRECALL &strip) { strip.OKBUTTON(); });
    EXPECT_EQ(rows(*pos).value(0).left(4), "1001");
}

} // namespace
