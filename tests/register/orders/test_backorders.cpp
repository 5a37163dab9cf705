// The customer-orders window over the register's back orders: opening,
// stepping, deleting, the fill into the register's sale and the log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "common/clock.h"
#include "common/dates.h"
#include "common/text.h"
#include "controls/dbbrowser.h"
#include "controls/gridlayouts.h"
#include "controls/windows.h"
#include "register/orders/backorders.h"
#include "register/register_station.h"
#include "reports/preports.h"
#include "reports/rpreport.h"
#include "support/manual_clock.h"
#include "support/printed_pages.h"
#include "support/record_bytes.h"
#include "support/retry_when_busy.h"
#include "tables/boserver.h"

namespace
{

// The row is laid-out text, so the quantity is read by place: the eight characters from offset 55,
// less their blanks. A row too short for that, or one with no number there, reads as 0 rather than
// failing, so check the number of rows before trusting a 0.
double quantityOf(const QString &row)
{
    return row.mid(55, 8).trimmed().toDouble();
}
// Eight characters from offset 64, one past the quantity, which ends at offset 62. As there, text
// that is not a number reads as 0, which is also the price expected of a prepaid line.
double priceOf(const QString &row)
{
    return row.mid(64, 8).trimmed().toDouble();
}

// One back order to be put on file by addOrders(). The last two members have defaults, so most
// tests stop after the paid mark.
struct Order {
    const char *name;
    const char *custNo;
    const char *plu;
    double qty;
    double price;
    bool paid;
    // The paid-order test counts on this default: it looks for INV#1234 in the register's rows
    // without giving an invoice itself.
    double invoice = 1234;
    const char *company = "";
};

// Fixture for the tests that need a register. Orders, clients and stock go on file first and
// openWindow() comes after them, because with no back order on file the register shows a message
// instead of the window.
class BackOrderWindow : public RegisterStation
{
  protected:
    BackOrderWindow()
    {
        registerBackOrderWindows();
        // Level 4 may delete orders; at level 2 the window refuses. AccessLevel is a global, so a
        // test that lowers it sets it back before going on to steps that need the higher level.
        AccessLevel = 4;
    }
    // Runs before the base class is torn down, so the orders window goes while the register it
    // works on still stands. The two globals are cleared so that the next test does not start with
    // this one's register or client.
    ~BackOrderWindow() override
    {
        if (window)
            window->close();
        delete window;
        CallingRegister = nullptr;
        BackOrderClientNo.clear();
    }

    // Orders are appended in the order of the list, so on a new table the first is record 1, the
    // second record 2; tests that call GoTo(2) rely on this. A failed ASSERT here leaves this
    // function, not the calling test.
    static void addOrders(std::initializer_list<Order> orders)
    {
        BO bo;
        for (const Order &o : orders) {
            ASSERT_TRUE(bo.Append());
            bo.NAME(QString::fromLatin1(o.name));
            bo.CUSTNO(QString::fromLatin1(o.custNo));
            bo.PLU(QString::fromLatin1(o.plu));
            bo.PROD(QStringLiteral("ITEM ") + QString::fromLatin1(o.plu));
            bo.QTY(o.qty);
            bo.UNITPRICE(o.price);
            bo.PAID(o.paid);
            bo.INVOICE(o.invoice);
            bo.COMPANY(QString::fromLatin1(o.company));
            bo.PHONE(QStringLiteral("555-1234"));
            bo.SOLDBY(QStringLiteral("ANN"));
            bo.ORDATE(QDate(2024, 3, 1));
            bo.Commit();
            bo.Unlock();
        }
        // Built after the appends, on the name in capitals. CARR, ADAMS, BAKER, put on file in
        // that order, are therefore stepped through as ADAMS, BAKER, CARR, while their record
        // numbers stay 1, 2 and 3.
        bo.CreateIndex(tableIndexPath(StoreTable::BackOrders), QStringLiteral("BACKORD"),
                       QStringLiteral("Upper(NAME)"));
    }
    // May be called more than once in a test: each call adds to the clients already there and
    // rebuilds the indexes over all of them, so lookups by customer number find the new ones too.
    static void addClients(std::initializer_list<std::pair<const char *, const char *>> clients)
    {
        DBSERVER t(tablePath(StoreTable::Clients), true, false);
        for (const auto &[custNo, name] : clients) {
            ASSERT_TRUE(t.Append());
            t.FieldPut("CUSTNO", QString::fromLatin1(custNo));
            t.FieldPut("LNAME", QString::fromLatin1(name));
            t.FieldPut("FNAME", QStringLiteral("JOHN"));
            t.FieldPut("ADDR1", QStringLiteral("12 MAIN STREET"));
            t.Commit();
            t.Unlock();
        }
        CLIENTREINDEX(t, tableIndexPath(StoreTable::Clients));
    }

    // Opens the register and its customer-orders window.
    BACKORDERS *openWindow()
    {
        pos = open();
        // EXPECT with a return of its own, because the ASSERT macros return nothing and do not
        // compile in a function that returns a value. Callers assert that the result is not null.
        EXPECT_NE(pos, nullptr);
        if (!pos)
            return nullptr;
        pos->BACK_ORDER_LOG();
        // The window is looked up among the owner's children, as the command hands nothing back.
        // If the register declined to open it, the result is null.
        window = owner_.findChild<BACKORDERS *>();
        return window;
    }
    // Steps the window's own table, not a second one, so the result shows the order and the filter
    // the window itself works under: orders marked deleted are left out.
    QStringList names() const
    {
        QStringList seen;
        DBSERVER &t = *window->OSERVER;
        const quint32 at = t.RecNo();
        for (t.GoTop(); !t.EOF_(); t.Skip())
            seen << t.FieldGet("NAME").toString().trimmed();
        // Without this the table would be left at its end, and a later current() or SHIPBUTTON()
        // in the test would find no order.
        t.GoTo(at);
        return seen;
    }
    // An empty text means the table stands at its end, with no order current.
    QString current() const
    {
        return window->OSERVER->EOF_() ? QString()
                                       : window->OSERVER->FieldGet("NAME").toString().trimmed();
    }
    // Opens the inventory anew for each call, so it gives the quantity as it stands on file and
    // leaves the register's own place in the inventory alone.
    static double backOrdered(const char *code)
    {
        INVENTORYSERVER inventory(ActiveInventoryFile, true, true);
        inventory.SetOrder(INVENTORYSERVER::ByCode);
        // The code is filled out with blanks to 16 characters so that the whole key is compared; a
        // bare 1001 could also meet a longer code that begins with it.
        inventory.Seek(QString::fromLatin1(code).leftJustified(16));
        return inventory.BACKORD();
    }
    // Keeps the rows that carry an amount. A note such as the prepaid notice also stands in the
    // register's rows but is not an item sold, so it must not be counted.
    QStringList amountRows() const
    {
        QStringList found;
        for (const QString &row : rows(*pos))
            if (isSaleAmountRow(row))
                found << row;
        return found;
    }

    POS *pos = nullptr;
    // A QPointer becomes null when the window is destroyed, so after a test has deleted the window
    // itself the destructor's check and its delete do nothing.
    QPointer<BACKORDERS> window;
    // Keeps the time at 10:00 on 5 March 2024, whatever day the tests run. It is declared before
    // useClock_, which refers to it, and so outlives it.
    ManualClock clock_{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    ScopedService<Clock> useClock_{clock_};
};

} // namespace

// Needs no register: it checks the text functions alone. The fill text is laid out by place: the
// code in 16 characters, quantity and price in 10 each with two decimals, then the invoice as it
// is.
TEST(BackOrderTexts, FillTextAndLogLines)
{
    EXPECT_EQ(backOrderFillText("A100", 2, 0, "1234"),
              "A100" + QString(12, ' ') + "      2.00      0.00" + "1234");
    // Skips the 16 characters of the code and takes the two 10-character numbers: 2.5 becomes 2.50
    // and 4.5 becomes 4.50, each set to the right.
    EXPECT_EQ(backOrderFillText("A100", 2.5, 4.5, "99").mid(16, 20), "      2.50      4.50");
    const struct {
        const char *company;
        QString heading;
    } headings[] = {
        {"", "NAME: JOHN SMITH  PHONE: 555-1234       CUST NO.: 1001       "},
        {"acme", "NAME: JOHN SMITH  COMPANY: ACME  PHONE: 555-1234       CUST NO.: 1001       "},
    };
    // Name and company come out in capitals, and an order without a company gets no COMPANY label
    // at all rather than an empty one.
    for (const auto &h : headings)
        EXPECT_EQ(backOrderLogHeading("John Smith", h.company, "555-1234", "1001"), h.heading);
    // The blanks that pad the seller, code and description are dropped, so the parts stand two
    // spaces apart whatever the width of their fields.
    EXPECT_EQ(
        backOrderLogLine("03/01/2024", "ANN  ", 1234, "A100  ", "HAMMER   ", 2, 15, true),
        "DATE: 03/01/2024  SOLD BY: ANN  INVOICE: 1234  ITEM: A100  HAMMER  2.00 @ 15.00  PAID");
    EXPECT_TRUE(backOrderLogLine("", "", 1, "", "", 1, 1, false).endsWith("NOT PAID"));
    const QStringList title = backOrderLogTitle("POS").split("\r\n");
    ASSERT_EQ(title.size(), 4);
    EXPECT_EQ(title.at(0), "BACK ORDERS FOR LOCATION POS");
    EXPECT_EQ(title.at(1), QString(132, '-'));
}

// Tells two kinds of empty apart. A table without records gives a message and no window; a table
// whose one record is marked deleted still has a record, so the window opens, with nothing in its
// grid.
TEST_F(BackOrderWindow, EmptyTableSaysSoAndAllDeletedOpensEmpty)
{
    pos = open();
    ASSERT_NE(pos, nullptr);
    pos->BACK_ORDER_LOG();
    EXPECT_EQ(messages.last().title, "LOG EMPTY");
    EXPECT_EQ(owner_.findChild<BACKORDERS *>(), nullptr);
    // The first register has to go before openWindow() opens another one for the second half of
    // the test.
    delete window_;
    window_ = nullptr;

    addOrders({{"SMITH", "1001", "1001", 1, 9.99, true}});
    {
        BO bo;
        bo.GoTop();
        ASSERT_TRUE(bo.RLock());
        // Deleting marks the record and leaves it in the file until a pack, which is what makes
        // the second case differ from the first. The record is locked before it is changed.
        bo.Delete();
        bo.Commit();
        bo.Unlock();
    }
    ASSERT_NE(openWindow(), nullptr);
    EXPECT_EQ(window->windowTitle(), "CUSTOMER ORDERS");
    // Record 0 stands for no record, so the first row of the grid has no order behind it.
    EXPECT_EQ(window->OTPBOBROWSETAB->BROWSER()->gridModel()->recordAt(0), 0u) << "empty grid";
    EXPECT_TRUE(window->OSERVER->EOF_());
}

// Opened by its class name with no table of the register's, the window opens
// the data folder's back-order table itself; when that fails it says why
// under the table layer's caption for the failure, and does not open.
TEST_F(BackOrderWindow, ATableThatCannotBeOpenedIsNamedByItsFailure)
{
    // With the file gone the open fails in a known way, which settles the caption expected below.
    ASSERT_TRUE(QFile::remove(tablePath(StoreTable::BackOrders)));
    const controls::Opened opened =
        controls::openWindow(QStringLiteral("BACKORDERS"), &owner_, BackOrderWindowArgs{});
    EXPECT_EQ(opened.window, nullptr);
    ASSERT_EQ(messages.count(), 1u);
    // Just the opening words are compared, as the description that follows them comes from the
    // table layer.
    EXPECT_TRUE(messages.last().text.startsWith(
        "The back order file could not be opened. An error description follows: "));
    EXPECT_EQ(messages.last().title, "NOT FOUND");
}

TEST_F(BackOrderWindow, ArrowsStopAtBothEnds)
{
    addOrders({{"CARR", "1", "1001", 1, 1, true},
               {"ADAMS", "2", "1001", 1, 1, true},
               {"BAKER", "3", "1001", 1, 1, true}});
    ASSERT_NE(openWindow(), nullptr);
    EXPECT_EQ(names().join(' '), "ADAMS BAKER CARR") << "client-name order";
    BOORDERTAB &detail = *window->OTPBOORDERTAB;
    EXPECT_EQ(qobject_cast<QLineEdit *>(detail.control("NAME"))->text(), "ADAMS");
    // Already at the first order: the step leaves ADAMS current and turns the up button off.
    detail.UPBUTTON();
    EXPECT_FALSE(detail.OCCUPBUTTON()->isEnabled());
    EXPECT_EQ(current(), "ADAMS");
    // Two steps go from ADAMS to CARR. The down button is still on there, because the page finds
    // the end by trying to go past it; the third step does that, stays on CARR and turns the
    // button off.
    detail.DOWNBUTTON();
    detail.DOWNBUTTON();
    EXPECT_TRUE(detail.OCCDOWNBUTTON()->isEnabled());
    detail.DOWNBUTTON();
    EXPECT_FALSE(detail.OCCDOWNBUTTON()->isEnabled());
    EXPECT_EQ(current(), "CARR") << "the last order stays current";
    EXPECT_EQ(qobject_cast<QLineEdit *>(detail.control("NAME"))->text(), "CARR");
}

TEST_F(BackOrderWindow, BrowseFormEditsFollowTheCurrentOrderHidden)
{
    addOrders(
        {{"ADAMS", "1", "A100", 2, 15, true, 1234}, {"BAKER", "2", "B200", 3, 4.5, true, 77}});
    ASSERT_NE(openWindow(), nullptr);
    // In a window not yet shown, isVisible() is false for every child, so the checks below that
    // the edits are hidden would prove nothing.
    window->show();
    // The hidden form-view edit bound to a field is named "ODC" + field.
    const auto formEdit = [&](const char *field) {
        return window->OTPBOBROWSETAB->findChild<QLineEdit *>(QStringLiteral("ODC") +
                                                              QLatin1String(field));
    };
    // The expected texts also settle the formats: 4.5 shows as 4.50 and 2 as 2.00, while the
    // invoice has no decimals.
    const struct {
        const char *field;
        const char *adams;
        const char *baker;
    } cases[] = {
        {"PROD", "ITEM A100", "ITEM B200"},
        {"UNITPRICE", "15.00", "4.50"},
        {"QTY", "2.00", "3.00"},
        {"ORDATE", "03/01/2024", "03/01/2024"},
        {"INVOICE", "1234", "77"},
    };
    for (const auto &c : cases) {
        QLineEdit *edit = formEdit(c.field);
        // Stops the test if an edit is not found; the second loop relies on this and uses the
        // edits unchecked.
        ASSERT_NE(edit, nullptr) << c.field;
        EXPECT_EQ(edit->text(), c.adams) << c.field;
        EXPECT_FALSE(edit->isVisible()) << c.field;
    }
    EXPECT_TRUE(formEdit("PROD")->isReadOnly());
    // The step is made on the Detail page and the edits read on the Browse page: both follow the
    // same table, so a move on one must show on the other.
    window->OTPBOORDERTAB->DOWNBUTTON();
    for (const auto &c : cases)
        EXPECT_EQ(formEdit(c.field)->text(), c.baker) << c.field;
}

// The Detail page shows BAKER with a phone typed and the focus still in the
// field; the table moves, then the field is left. No other order changes.
TEST_F(BackOrderWindow, EveryWayTheTableMovesUnderTheDetailPageWritesOnlyTheOrderTypedOn)
{
    addOrders({{"ADAMS", "1", "A100", 1, 1, true},
               {"BAKER", "2", "B200", 1, 1, true},
               {"CARR", "3", "C300", 1, 1, true}});
    ASSERT_NE(openWindow(), nullptr);
    showActive(window);
    const QString file = window->OSERVER->FileSpec();
    // Each case is a way for the table to move or change, with what should become of the typed
    // phone. When the window goes to another order the text is dropped; when BAKER stays current
    // and is changed from outside, it is still written to BAKER.
    const TableMove cases[] = {
        {"the page steps on", [this] { window->OTPBOORDERTAB->DOWNBUTTON(); }, Typed::Dropped},
        {"a command with the notices suspended",
         [this] {
             // With notices suspended the page is not told of the move to CARR. Leaving the field
             // must still not put BAKER's phone into CARR's record.
             window->OSERVER->SuspendNotification();
             window->OSERVER->GoTo(3);
             window->OSERVER->ResetNotification();
         },
         Typed::Dropped},
        {"another station changes the order",
         [&file] { changeElsewhere(file, 2, "SOLDBY", QStringLiteral("BEA")); }, Typed::Written},
        {"another station deletes the order", [&file] { changeElsewhere(file, 2); },
         Typed::Written},
    };
    for (const TableMove &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // BAKER as it was before the case.
            BO bo;
            // Record 2 is BAKER. The cases share one table, so the phone, the seller and the
            // deleted mark are put back each time; otherwise a case would start from what the one
            // before it left.
            ASSERT_TRUE(bo.GoTo(2) && bo.RLock());
            bo.Recall();
            bo.FieldPut("PHONE", QStringLiteral("555-1234"));
            bo.FieldPut("SOLDBY", QStringLiteral("ANN"));
            bo.Commit();
            bo.Unlock();
        }
        BOORDERTAB &detail = *window->OTPBOORDERTAB;
        window->findChild<QTabWidget *>()->setCurrentWidget(&detail);
        // Going to record 1 first makes the next GoTo a real move even when the table already
        // stands on 2, so the page takes up the values just restored.
        window->OSERVER->GoTo(1);
        window->OSERVER->GoTo(2);
        // Taken before anything is typed. Comparing whole records afterwards shows a stray write
        // to ADAMS or CARR, and not just a wrong phone on BAKER.
        const QList<QByteArray> before = recordBytes(file);
        typeOver(qobject_cast<QLineEdit *>(detail.control("PHONE")), QStringLiteral("555-9999"));
        c.move();
        leaveField();
        EXPECT_EQ(changedRecords(before, recordBytes(file)), changedBy(c, 2));
        BO check;
        // The last case marks BAKER deleted; the filter on deleted records is turned off so that
        // the record can still be read.
        check.SetDeleted(false);
        check.GoTo(2);
        EXPECT_EQ(check.FieldGet("PHONE").toString().trimmed(),
                  c.outcome == Typed::Written ? "555-9999" : "555-1234");
        // The case that changes the order is picked out by the end of its name, so renaming it
        // changes what is expected here. BEA must survive the later write of the phone: the page
        // may write its own field but not put back the old seller.
        EXPECT_EQ(check.FieldGet("SOLDBY").toString().trimmed(),
                  QLatin1String(c.name).endsWith(QLatin1String("changes the order")) ? "BEA"
                                                                                     : "ANN");
        EXPECT_EQ(qobject_cast<QLineEdit *>(detail.control("NAME"))->text(), current());
    }
}

TEST_F(BackOrderWindow, DeletingOneOrderAndTheLevelItNeeds)
{
    addOrders({{"ADAMS", "1", "1001", 1, 1, true},
               {"BAKER", "2", "1001", 1, 1, true},
               {"CARR", "3", "1001", 1, 1, true}});
    ASSERT_NE(openWindow(), nullptr);
    AccessLevel = 2;
    window->DELETEBUTTON();
    EXPECT_EQ(messages.last().title, "LEVEL 2 USER");
    AccessLevel = 4;
    // The reply is given in advance, because the question is asked and answered inside
    // DELETEBUTTON().
    messages.answer(MessageReply::Yes);
    window->DELETEBUTTON();
    EXPECT_EQ(current(), "BAKER") << "the first gone: the next is current";
    // Now CARR is current and no order follows it, so its deletion falls back to BAKER, where the
    // first deletion moved forward.
    window->OSERVER->GoBottom();
    messages.answer(MessageReply::Yes);
    window->DELETEBUTTON();
    EXPECT_EQ(current(), "BAKER") << "another gone: the previous is current";
    EXPECT_TRUE(RebuildFlags[RebuildBackOrders]);
    window->OSERVER->GoBottom();
    // One step past the last order leaves none current. The count of messages taken next then
    // shows that the button did not even ask.
    window->OSERVER->Skip(1);
    const std::size_t shown = messages.count();
    window->DELETEBUTTON();
    EXPECT_EQ(messages.count(), shown) << "at the end: no question";
    EXPECT_EQ(names().join(' '), "BAKER");
}

TEST_F(BackOrderWindow, BulkDeletePassesOverALockedOrder)
{
    addOrders({{"ADAMS", "1", "1001", 1, 1, true},
               {"BAKER", "2", "1001", 1, 1, true},
               {"CARR", "3", "1001", 1, 1, true}});
    {
        BO bo;
        for (bo.GoTop(); !bo.EOF_(); bo.Skip()) {
            ASSERT_TRUE(bo.RLock());
            // Flags ADAMS and CARR and leaves BAKER unflagged, so BAKER must survive for want of a
            // flag and ADAMS for its lock.
            bo.PRTFLAG(bo.NAME().trimmed() != "BAKER");
            bo.Commit();
            bo.Unlock();
        }
    }
    ASSERT_NE(openWindow(), nullptr);
    // A second server on the same table plays the other station: its record lock stands in the way
    // of the window's.
    BO other;
    other.GoTop(); // ADAMS, held by another station
    ASSERT_TRUE(other.RLock());
    // The flag is a global and may be set already; cleared here, it can be true later because of
    // this deletion alone.
    RebuildFlags[RebuildBackOrders] = false;
    // Two questions are expected: Ok lets the bulk deletion begin, and Cancel gives up waiting for
    // the lock on ADAMS. The run then goes on and deletes CARR.
    messages.answer({MessageReply::Ok, MessageReply::Cancel});
    window->BOFLAGDELETE();
    other.Unlock();
    EXPECT_EQ(names().join(' '), "ADAMS BAKER") << "the locked order passed over";
    EXPECT_TRUE(RebuildFlags[RebuildBackOrders]);
    EXPECT_EQ(current(), "ADAMS") << "the first order is current";
    // ADAMS is still flagged and its lock is free by now, so what keeps it on file this time is
    // the Cancel.
    messages.answer(MessageReply::Cancel);
    window->BOFLAGDELETE();
    EXPECT_EQ(names().join(' '), "ADAMS BAKER") << "Cancel deletes nothing";
}

// An order deleted but not yet packed is visited like any other: locked
// (another station's lock is asked about) and, flagged, raises the rebuild
// flag.
TEST_F(BackOrderWindow, BulkDeleteVisitsOrdersAlreadyDeleted)
{
    addOrders({{"ADAMS", "1", "1001", 1, 1, true}, {"BAKER", "2", "1001", 1, 1, true}});
    {
        BO bo;
        for (bo.GoTop(); !bo.EOF_(); bo.Skip()) {
            ASSERT_TRUE(bo.RLock());
            bo.PRTFLAG(bo.NAME().trimmed() == "BAKER");
            if (bo.NAME().trimmed() == "BAKER")
                bo.Delete();
            bo.Commit();
            bo.Unlock();
        }
    }
    ASSERT_NE(openWindow(), nullptr);
    BO other;
    // BAKER is marked deleted, so the filter is turned off before the other station goes to record
    // 2 to lock it.
    other.SetDeleted(false);
    other.GoTo(2);
    ASSERT_TRUE(other.RLock());
    RebuildFlags[RebuildBackOrders] = false;
    messages.answer({MessageReply::Ok, MessageReply::Cancel});
    window->BOFLAGDELETE();
    // ADAMS carries no flag, so BAKER is the one order that could have raised the rebuild flag,
    // and it was passed over.
    EXPECT_FALSE(RebuildFlags[RebuildBackOrders]) << "its lock refused: passed over";
    other.Unlock();
    // One reply is enough this time: the lock is free and no second question comes.
    messages.answer(MessageReply::Ok);
    window->BOFLAGDELETE();
    EXPECT_TRUE(RebuildFlags[RebuildBackOrders]);
    EXPECT_EQ(names().join(' '), "ADAMS");
}

TEST_F(BackOrderWindow, ResetColumnsIsNotOverwrittenAtClose)
{
    addOrders({{"ADAMS", "1", "1001", 1, 1, true}});
    // Saved before the window opens, so that there is a layout for the reset to clear.
    writeGridLayout("DataColumn properties", "BOBROWSETAB", "PRTFLAG{3}NAME{40}");
    ASSERT_NE(openWindow(), nullptr);
    window->RESETCOLUMNS();
    EXPECT_EQ(messages.last().title, "BROWSER COLUMN ORDER");
    // The layout is read after the close because closing is the step that could save the columns
    // again and undo the reset.
    window->close();
    EXPECT_EQ(readGridLayout("DataColumn properties", "BOBROWSETAB"), "");
}

TEST_F(BackOrderWindow, ClosingTheRegisterClosesTheWindow)
{
    addOrders({{"ADAMS", "1", "1001", 1, 1, true}});
    ASSERT_NE(openWindow(), nullptr);
    EXPECT_TRUE(window->isVisible());
    pos->CLOSE();
    EXPECT_FALSE(window->isVisible());
}

// The order was paid when it was placed, so its 2 pieces go on the sale at 0.00 instead of 15.00,
// with a note naming the invoice. Filling it takes the item's back-ordered quantity from 2 to 0
// and removes the order.
TEST_F(BackOrderWindow, APaidOrderIsFilledAtNothingForItsClient)
{
    addClients({{"123", "OTHER"}, {"12", "SMITH"}});
    addOrders({{"SMITH", "12", "1001", 2, 15.00, true}});
    setItem("1001", {{"BACKORD", 2.0}});
    ASSERT_NE(openWindow(), nullptr);
    window->SHIPBUTTON();
    ASSERT_EQ(amountRows().size(), 1);
    EXPECT_DOUBLE_EQ(quantityOf(amountRows().at(0)), 2);
    EXPECT_DOUBLE_EQ(priceOf(amountRows().at(0)), 0);
    EXPECT_TRUE(rows(*pos).join('|').contains("NEXT ITEM WAS PREPAID ON INV#1234"));
    EXPECT_TRUE(pos->MLECLIENT().contains("Smith")) << "the client of 12, not of 123";
    EXPECT_EQ(BackOrderClientNo, "12");
    EXPECT_DOUBLE_EQ(backOrdered("1001"), 0);
    EXPECT_TRUE(names().isEmpty()) << "the order is gone";
    // Counted from the end, since other messages may come before. DONE follows ORDER FILLED
    // because no order is left on file.
    ASSERT_GE(messages.count(), 2u);
    EXPECT_EQ(messages.boxes().at(messages.count() - 2).title, "ORDER FILLED");
    EXPECT_EQ(messages.last().title, "DONE");
}

TEST_F(BackOrderWindow, ShortStockShipsWhatIsThereOrNothing)
{
    // 3 ordered at 4.50, 2 on hand; Yes ships 2 and keeps 1 on order, No
    // sends nothing.
    for (const bool ship : {false, true}) {
        SCOPED_TRACE(ship);
        // The Yes case and the No case each get a station, stock, client and order of their own,
        // so neither sees what the other changed.
        TestStation station{"tolvane_shortfill"};
        fillInventory(testItems());
        addClients({{"77", "JONES"}});
        addOrders({{"JONES", "77", "1001", 3, 4.50, false}});
        // 3 ordered less 2 on hand leaves 1.00 short, the figure the question must give.
        setItem("1001", {{"ONHAND", 2.0}, {"BACKORD", 3.0}});
        ASSERT_NE(openWindow(), nullptr);
        messages.clear();
        messages.answer(ship ? MessageReply::Yes : MessageReply::No);
        window->SHIPBUTTON();
        ASSERT_GE(messages.count(), 1u);
        EXPECT_EQ(messages.boxes().at(0).title, "NOT ENOUGH STOCK AVAILABLE");
        EXPECT_EQ(messages.boxes().at(0).text,
                  "You need 1.00 more to fill this order. Do you want to ship what you have?");
        if (ship) {
            // Yes puts 2 on the sale at the order's own price, as it was not paid. Both the item's
            // back-ordered quantity and the order then go from 3 to 1.
            ASSERT_EQ(amountRows().size(), 1);
            EXPECT_DOUBLE_EQ(quantityOf(amountRows().at(0)), 2);
            EXPECT_DOUBLE_EQ(priceOf(amountRows().at(0)), 4.5);
            EXPECT_DOUBLE_EQ(backOrdered("1001"), 1);
            window->OSERVER->GoTop();
            EXPECT_DOUBLE_EQ(window->OSERVER->FieldGet("QTY").toDouble(), 1) << "the rest stays";
            EXPECT_EQ(messages.boxes().at(1).text, "Item has been added to the POS window. The "
                                                   "back order is still on file.");
        } else {
            EXPECT_TRUE(amountRows().isEmpty());
            EXPECT_EQ(current(), "JONES") << "the order stays current";
            EXPECT_DOUBLE_EQ(backOrdered("1001"), 3);
        }
        // The orders window works on the register's table, so it goes first and the register after
        // it. window_ is set to null so that nothing later uses the deleted register.
        window->close();
        delete window;
        delete window_;
        window_ = nullptr;
    }
}

TEST_F(BackOrderWindow, StockAndClientRefusals)
{
    addClients({{"55", "LEE"}, {"66", "MOORE"}});
    // By name the orders stand LEE, MOORE, NOBODY; the steps below count on that.
    addOrders({{"LEE", "55", "1001", 1, 9.99, true},
               {"MOORE", "66", "1001", 1, 9.99, true},
               {"NOBODY", "", "1001", 1, 9.99, true}});
    setItem("1001", {{"ONHAND", 0.004}}); // stored in two decimals: 0.00
    ASSERT_NE(openWindow(), nullptr);
    window->SHIPBUTTON();
    EXPECT_EQ(messages.last().title, "NO STOCK AVAILABLE");
    EXPECT_TRUE(amountRows().isEmpty());
    EXPECT_EQ(BackOrderClientNo, "55") << "the client was found and shown";
    // On to MOORE while the register still shows LEE. A sale is for one client, so another
    // client's order is refused, even though nothing of LEE's reached the sale.
    window->OSERVER->Skip(1);
    window->SHIPBUTTON();
    EXPECT_EQ(messages.last().title, "PROCESS LAST BACK ORDER");
    // Both windows are closed and opened again, so NOBODY's order is tried on a new sale and not
    // refused on LEE's account.
    window->close();
    delete window;
    delete window_;
    window_ = nullptr;

    ASSERT_NE(openWindow(), nullptr);
    window->OSERVER->GoBottom(); // NOBODY: no customer number
    // An order without a customer number brings up a question; No gives up the fill, and the
    // client number must be left empty.
    messages.answer(MessageReply::No);
    window->SHIPBUTTON();
    EXPECT_EQ(messages.last().title, "CLIENT UNKNOWN");
    EXPECT_TRUE(BackOrderClientNo.isEmpty());
    EXPECT_EQ(current(), "NOBODY");
    window->OSERVER->GoBottom();
    window->OSERVER->Skip(1);
    const std::size_t shown = messages.count();
    window->SHIPBUTTON();
    EXPECT_EQ(messages.count(), shown) << "nothing current: nothing happens";
}

TEST_F(BackOrderWindow, AnOrderIsFilledForItsOwnClientNotOneWhoseNumberBeginsWithIt)
{
    // "123" comes first in every order of the client table.
    addClients({{"123", "ADAMS"}, {"12", "BAKER"}});
    addOrders({{"BAKER", "12", "1001", 1, 9.99, true}, {"CARR", "7", "1001", 1, 9.99, true}});
    addClients({{"77", "CARR"}});
    setItem("1001", {{"ONHAND", 5.0}});
    ASSERT_NE(openWindow(), nullptr);
    window->SHIPBUTTON();
    EXPECT_EQ(BackOrderClientNo, "12");
    // The register's client table must itself stand on client 12; the global number alone would
    // not show which record was found.
    EXPECT_EQ(pos->OCLIENT->FieldGet("CUSTNO").toString().trimmed(), "12");
    EXPECT_EQ(amountRows().size(), 1);
    window->close();
    delete window;
    delete window_;
    window_ = nullptr;

    // "77" is another client than the order's "7".
    ASSERT_NE(openWindow(), nullptr);
    // BAKER's order was filled above and is gone, which makes CARR the first order now.
    ASSERT_EQ(current(), "CARR");
    messages.answer(MessageReply::No);
    window->SHIPBUTTON();
    EXPECT_EQ(messages.last().title, "CLIENT UNKNOWN");
    EXPECT_TRUE(BackOrderClientNo.isEmpty());
}

TEST_F(BackOrderWindow, TheLogListsEachClientOnce)
{
    ASSERT_TRUE(installReportForms(ProgramFolder));
    addOrders({{"SMITH", "1001", "A100", 2, 15, true},
               {"SMITH", "1001", "A200", 1, 5, false},
               {"smith", "1002", "A300", 1, 5, false, 99, "ACME"}});
    {
        // An order on file without its date.
        DBSERVER orders(tablePath(StoreTable::BackOrders), true, false);
        ASSERT_TRUE(orders.GoTo(2) && orders.RLock());
        orders.FieldPut("ORDATE", QDate());
        orders.Commit();
        orders.Unlock();
    }
    ASSERT_NE(openWindow(), nullptr);
    // The last order is made current so that, if printing moved the window's table, the comparison
    // at the end would show it.
    window->OSERVER->GoBottom();
    const quint32 before = window->OSERVER->RecNo();
    testsupport::PrintedPages printed;
    // Set up before the command, since the dialog runs inside BO_PRINTLOG(). The pages are taken
    // from the dialog, which is then rejected.
    dialogs.then([&printed](QDialog *d) {
        printed = testsupport::printedPages(d);
        d->reject();
        return int(QDialog::Rejected);
    });
    window->BO_PRINTLOG();
    QStringList lines;
    DBSERVER work(PrintFile, false, true);
    for (work.GoTop(); !work.EOF_(); work.Skip())
        lines << trimTrailingBlanks(work.FieldGet("LINE").toString());
    // The wide text form, under the log's heading.
    EXPECT_EQ(testsupport::textReportForm(printed), "preportl.rpt");
    const QString header = testsupport::headingAbove(printed, lines);
    EXPECT_TRUE(header.startsWith("BACK ORDERS FOR LOCATION POS\r\n")) << header.toStdString();
    // A blank line, a heading, two orders and a rule make five lines for client 1001; the block
    // for client 1002 takes the other three.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines.at(0), "");
    EXPECT_TRUE(lines.at(1).startsWith("NAME: SMITH  PHONE: 555-1234"));
    EXPECT_TRUE(lines.at(2).contains("ITEM: A100  ITEM A100  2.00 @ 15.00  PAID"));
    EXPECT_TRUE(lines.at(3).endsWith("NOT PAID"));
    // An order without a date prints whatever the date function gives for an invalid date, and the
    // rest of the line follows as usual.
    EXPECT_TRUE(lines.at(3).startsWith("DATE: " + dateToTextOrBlank(QDate()) + "  SOLD BY: ANN"))
        << lines.at(3).toStdString();
    EXPECT_EQ(lines.at(4), QString(132, '-'));
    EXPECT_TRUE(lines.at(5).startsWith("NAME: SMITH  COMPANY: ACME"))
        << "another case, another block";
    EXPECT_EQ(window->OSERVER->RecNo(), before) << "the window keeps its order";
}

TEST_F(BackOrderWindow, ARefusedItemLockLeavesItemAndOrder)
{
    addClients({{"12", "SMITH"}});
    addOrders({{"SMITH", "12", "1001", 2, 15.00, false}});
    setItem("1001", {{"BACKORD", 2.0}});
    ASSERT_NE(openWindow(), nullptr);
    // Holds the lock on the item, not on the order, so the fill gets as far as the sale and stops
    // at the inventory.
    INVENTORYSERVER other(ActiveInventoryFile, true, false);
    other.SetOrder(INVENTORYSERVER::ByCode);
    ASSERT_TRUE(other.Seek(QString("1001").leftJustified(16)) && other.RLock());
    // Cancel gives up waiting for the item. The line is on the sale by then and stays there, while
    // the back-ordered 2 and the order are left as they were.
    messages.answer(MessageReply::Cancel);
    window->SHIPBUTTON();
    other.Unlock();
    EXPECT_EQ(amountRows().size(), 1) << "the line is on the sale";
    EXPECT_DOUBLE_EQ(backOrdered("1001"), 2);
    EXPECT_EQ(names().join(' '), "SMITH");
    EXPECT_EQ(current(), "SMITH") << "the order stays current";
    EXPECT_EQ(messages.last().text,
              "Item has been added to the POS window. The back order is still on file.");
}

TEST_F(BackOrderWindow, AnOrderLeftOnFileIsNotFilledTwiceIntoOneSale)
{
    // Two orders of one client for one item: each is its own order.
    addClients({{"12", "SMITH"}});
    addOrders({{"SMITH", "12", "1001", 2, 15.00, false}, {"SMITH", "12", "1001", 1, 15.00, false}});
    setItem("1001", {{"BACKORD", 3.0}, {"ONHAND", 5.0}});
    ASSERT_NE(openWindow(), nullptr);
    // Both orders have the same name and client, so the record number is what tells them apart in
    // the checks below.
    const quint32 first = window->OSERVER->RecNo();
    {
        // The block ends the other station's hold on the item, so in the second attempt no lock is
        // in the way.
        INVENTORYSERVER other(ActiveInventoryFile, true, false);
        other.SetOrder(INVENTORYSERVER::ByCode);
        ASSERT_TRUE(other.Seek(QString("1001").leftJustified(16)) && other.RLock());
        messages.answer(MessageReply::Cancel);
        window->SHIPBUTTON();
    }
    ASSERT_EQ(window->OSERVER->RecNo(), first) << "the order stays on file and current";
    // Cleared so that a count of 0 shows the repeated command said nothing at all.
    messages.clear();
    window->SHIPBUTTON();
    EXPECT_EQ(amountRows().size(), 1) << "the same order adds nothing again";
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_DOUBLE_EQ(backOrdered("1001"), 3);
    // The second order is for 1 piece. It fills normally and takes the item's back-ordered
    // quantity from 3 to 2; the 2 that remain belong to the first order, still on file.
    window->OSERVER->Skip(1);
    ASSERT_NE(window->OSERVER->RecNo(), first);
    window->SHIPBUTTON();
    ASSERT_EQ(amountRows().size(), 2) << "the client's other order of the item is filled";
    EXPECT_DOUBLE_EQ(quantityOf(amountRows().at(1)), 1);
    EXPECT_DOUBLE_EQ(backOrdered("1001"), 2);
}

// Another station holds the order and raises it to 3 before it lets it go:
// the fill of 2 takes what is left from the order as the lock read it.
TEST_F(BackOrderWindow, AFillTakesTheOrderAsReadUnderItsLock)
{
    addClients({{"12", "SMITH"}});
    addOrders({{"SMITH", "12", "1001", 2, 15.00, false}});
    setItem("1001", {{"BACKORD", 3.0}, {"ONHAND", 5.0}});
    ASSERT_NE(openWindow(), nullptr);
    DBSERVER other(tablePath(StoreTable::BackOrders), true, false);
    ASSERT_TRUE(other.GoTo(1) && other.RLock());
    {
        // The callback runs when the window finds the order locked: it writes 3, commits and lets
        // go, so the window's next try gets the lock on a changed order.
        RetryWhenBusy busy([&] {
            other.FieldPut(QStringLiteral("QTY"), 3.0);
            other.Commit();
            other.Unlock();
        });
        window->SHIPBUTTON();
    }
    ASSERT_EQ(amountRows().size(), 1);
    // The sale holds the 2 read before the lock. 3 under the lock less 2 sold leaves 1 on the
    // order, and the item goes from 3 to 1 as well; reckoned from the old 2, the order would have
    // been deleted.
    EXPECT_DOUBLE_EQ(quantityOf(amountRows().at(0)), 2);
    EXPECT_DOUBLE_EQ(backOrdered("1001"), 1);
    // Moves the second server to the order again before its deleted mark and quantity are looked
    // at.
    other.GoTo(1);
    EXPECT_FALSE(other.Deleted()) << "one is still owed";
    EXPECT_DOUBLE_EQ(other.FieldGet(QStringLiteral("QTY")).toDouble(), 1);
    ASSERT_GE(messages.count(), 2u);
    EXPECT_EQ(messages.boxes().at(messages.count() - 2).text,
              "Item has been added to the POS window. The back order is still on file.");
}

// While the cashier is asked whether to ship what is on hand, another
// station fills the same order (or part of it): the fill then goes by the
// order as it stands, so the client is not given the same item twice.
TEST_F(BackOrderWindow, AnOrderFilledElsewhereWhileTheQuestionIsOpenIsNotFilledAgain)
{
    // 0 has the other station delete the order; 1 has it leave one piece owed.
    for (const double leftElsewhere : {0.0, 1.0}) {
        SCOPED_TRACE(leftElsewhere);
        TestStation station{"tolvane_filledelsewhere"};
        fillInventory(testItems());
        addClients({{"12", "SMITH"}});
        addOrders({{"SMITH", "12", "1001", 3, 4.50, false}});
        setItem("1001", {{"ONHAND", 2.0}, {"BACKORD", 3.0}});
        ASSERT_NE(openWindow(), nullptr);
        messages.clear();
        // The other station's fill: the order goes (or keeps what is left)
        // and the item's back-ordered quantity drops by what it sold.
        messages.answer(MessageReply::Yes, [leftElsewhere] {
            // This runs while the question is open, after the window has worked out that 2 of 3
            // can be shipped and before it acts on the Yes.
            DBSERVER other(tablePath(StoreTable::BackOrders), true, false);
            ASSERT_TRUE(other.GoTo(1) && other.RLock());
            if (leftElsewhere > 0)
                other.FieldPut(QStringLiteral("QTY"), leftElsewhere);
            else
                other.Delete();
            other.Commit();
            other.Unlock();
            INVENTORYSERVER items(ActiveInventoryFile, true, false);
            items.SetOrder(INVENTORYSERVER::ByCode);
            ASSERT_TRUE(items.Seek(QString("1001").leftJustified(16)) && items.RLock());
            items.BACKORD(leftElsewhere);
            items.Commit();
            items.Unlock();
        });
        window->SHIPBUTTON();
        // The Yes was given for 2, but with 1 still owed just 1 goes on the sale, which completes
        // the order. With 0 left nothing is sold, and a second message says why.
        if (leftElsewhere > 0) {
            ASSERT_EQ(amountRows().size(), 1);
            EXPECT_DOUBLE_EQ(quantityOf(amountRows().at(0)), 1) << "only what is still owed";
            EXPECT_DOUBLE_EQ(backOrdered("1001"), 0);
            EXPECT_TRUE(names().isEmpty()) << "the order is filled";
        } else {
            EXPECT_TRUE(amountRows().isEmpty()) << "nothing goes to the sale";
            EXPECT_DOUBLE_EQ(backOrdered("1001"), 0);
            ASSERT_GE(messages.count(), 2u);
            EXPECT_EQ(messages.boxes().at(1).title, "ORDER GONE");
            EXPECT_EQ(messages.boxes().at(1).text,
                      "This back order has been filled or deleted at another station.");
        }
        window->close();
        delete window;
        delete window_;
        window_ = nullptr;
    }
}

TEST_F(BackOrderWindow, TheCommandTwiceOpensTwoWindowsThatFitTheScreen)
{
    addOrders({{"ADAMS", "1", "1001", 1, 1, true}});
    ASSERT_NE(openWindow(), nullptr);
    pos->BACK_ORDER_LOG();
    const QList<BACKORDERS *> open = owner_.findChildren<BACKORDERS *>();
    ASSERT_EQ(open.size(), 2);
    // Sharing one server means that a move or a deletion in one window shows in the other.
    EXPECT_EQ(open.at(0)->OSERVER, open.at(1)->OSERVER) << "both on the register's table";
    for (BACKORDERS *w : open) {
        w->show();
        EXPECT_LE(w->frameGeometry().width(), 1024);
        EXPECT_LE(w->height(), 768);
        // Looks at the page's direct children and wants each inside the page, leaving out those
        // that are hidden or have no name.
        for (QWidget *page : {static_cast<QWidget *>(w->OTPBOORDERTAB)})
            for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                EXPECT_TRUE(QRect(QPoint(0, 0), page->size()).contains(child->geometry()) ||
                            child->isHidden() || child->objectName().isEmpty())
                    << child->objectName().toStdString() << " " << child->geometry().right() << ","
                    << child->geometry().bottom() << " in " << page->width() << "x"
                    << page->height();
    }
    // The fixture closes and deletes just the window it holds, so the other one is dealt with
    // here.
    open.at(1)->close();
    delete open.at(1);
}

TEST_F(BackOrderWindow, ATraineeFillsTheSaleOnlyAndAMissingItemSendsNothing)
{
    addClients({{"12", "SMITH"}});
    addOrders({{"SMITH", "12", "1001", 1, 9.99, false}, {"SMITH", "12", "GONE", 1, 1, false}});
    setItem("1001", {{"BACKORD", 1.0}});
    ASSERT_NE(openWindow(), nullptr);
    // At level 0 the line goes on the sale, but the files are left alone: the item keeps its 1 on
    // back order and both orders stay.
    AccessLevel = 0;
    window->OSERVER->GoTop();
    // Both orders have the same name, so the index does not say which comes first; the one wanted
    // is found by its stock code.
    if (window->OSERVER->FieldGet("PLU").toString().trimmed() != "1001")
        window->OSERVER->Skip(1);
    window->SHIPBUTTON();
    EXPECT_EQ(amountRows().size(), 1) << "the line goes to the sale";
    EXPECT_DOUBLE_EQ(backOrdered("1001"), 1);
    EXPECT_EQ(names().size(), 2) << "no order is deleted";
    // The trainee is told of the fill as it is practised.
    EXPECT_EQ(messages.last().title, "ORDER FILLED");
    EXPECT_EQ(messages.last().text,
              "Item has been added to the POS window and deleted from the back orders.");
    AccessLevel = 4;
    window->OSERVER->GoTop();
    if (window->OSERVER->FieldGet("PLU").toString().trimmed() != "GONE")
        window->OSERVER->Skip(1);
    window->SHIPBUTTON();
    // A DONE message may come last. If it does, the text about the stock code is in the message
    // before it.
    EXPECT_EQ(messages.boxes().at(messages.count() - 1).title == "DONE"
                  ? messages.boxes().at(messages.count() - 2).text
                  : messages.last().text,
              "Stock code GONE no longer exists in the inventory records.");
    EXPECT_EQ(amountRows().size(), 1) << "nothing more sent";
}

TEST_F(BackOrderWindow, AReindexNeedsTheWholeFile)
{
    addOrders({{"ADAMS", "1", "1001", 1, 1, true}});
    ASSERT_NE(openWindow(), nullptr);
    BO other;
    // The other station locks the whole file. The rebuild needs that lock itself, so with Cancel
    // it gives up and reports the file busy.
    ASSERT_TRUE(other.FLock());
    messages.answer(MessageReply::Cancel);
    window->BO_REINDEX();
    EXPECT_EQ(messages.last().title, "FILE BUSY");
    other.Unlock();
    window->BO_REINDEX();
    EXPECT_EQ(names().join(' '), "ADAMS");
    // After the rebuild the name order must be in force again; without it the window would step
    // through the orders as they lie in the file.
    EXPECT_EQ(window->OSERVER->OrderNumber(), 1);
}

// The register turns the line down before the item or the order is touched, so the fill has to
// stop there: the back-ordered 1 and the order stay, SMITH stays current, and no message may claim
// that the order was filled.
TEST_F(BackOrderWindow, ALineTheRegisterRefusesChangesNothing)
{
    addClients({{"12", "SMITH"}});
    addOrders({{"SMITH", "12", "1001", 1, 9.99, false}});
    setItem("1001", {{"BACKORD", 1.0}});
    ASSERT_NE(openWindow(), nullptr);
    pos->LREPEATED = true; // the sale already holds a recurring charge
    window->SHIPBUTTON();
    EXPECT_EQ(messages.last().text, "You can only have one recurring charge per transaction.");
    EXPECT_TRUE(amountRows().isEmpty());
    EXPECT_DOUBLE_EQ(backOrdered("1001"), 1);
    EXPECT_EQ(names().join(' '), "SMITH");
    EXPECT_EQ(current(), "SMITH");
    for (const MessageRequest &box : messages.boxes())
        EXPECT_NE(box.title, "ORDER FILLED");
}
