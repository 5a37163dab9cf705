// The save's records beyond the inventory, the sales log and the drawer:
// the client's purchase history, numbers, billing dates and reward points,
// the staff member's sales, and the invoice, quote and layaway records with
// their document text, including the refused locks the cashier is told of.
// (The foreign-currency takings are tested through the payment window.)
#include <gtest/gtest.h>

#include <QPushButton>

#include "common/clock.h"
#include "common/dates.h"
#include "controls/windows.h"
#include "register_station.h"
#include "reports/mygetdates.h"
#include "support/manual_clock.h"
#include "support/recorded_mail.h"
#include "support/scoped_window.h"
#include "tables/locks.h"

namespace
{

// Drives the register's save from end to end against the store's tables and checks what it leaves
// in them. A test typically adds a client, opens the register, scans items, shows the client, and
// only then saves; the records are read back through separate table openings, so the checks see
// what was committed. Much of the sale passes through globals such as SaleTender, SplitAmount and
// SaleTotal, so expected amounts are taken before the save starts the next sale. Another station
// is played by a second opening that holds a lock, and a scripted message answer can let it go
// halfway through the save.
class SaveSteps : public RegisterStation
{
  protected:
    SaveSteps() : useClock_(clock_)
    {
        // Fixes today, which the expected dates and times rest on: invoice dates, history headings
        // and the staff record's 09:30 come from this moment.
        clock_.setNow(QDateTime(QDate(2026, 12, 5), QTime(9, 30)));
        station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
        // The counters hold the last number given, so the first sale saved is 1001 and the first
        // client to get a number is 1001 as well.
        setFirstRecordField(StoreTable::Numbers, "LASTINVNO", 1000.0);
        setFirstRecordField(StoreTable::Numbers, "LASTCUSTNO", 1000.0);
    }

    // Appends a client with the given fields; its record number.
    static quint32 addClient(const QList<QPair<const char *, QVariant>> &fields)
    {
        DBSERVER clients(tablePath(StoreTable::Clients), true, false);
        EXPECT_TRUE(clients.Append());
        for (const auto &[name, value] : fields)
            clients.FieldPut(QString::fromLatin1(name), value);
        // The fields are committed before the lock is released, so that the register's own opening
        // of the table finds a complete record it can lock.
        clients.Commit();
        clients.Unlock();
        return clients.RecNo();
    }
    // A client billed `item` every `every` `unit`, due since 1 December
    // 2026 and billed 3 times so far.
    static quint32 addMember(const char *item, double every, const char *unit)
    {
        // The due date lies four days before the fixture's today, so the client is billable at
        // once. Starting BILLSSENT at 3 lets a test tell one billing (4) from none or two.
        return addClient({{"FNAME", "Gym"},
                          {"LNAME", "Member"},
                          {"CITY", "Leeds"},
                          {"BILLITEM", item},
                          {"NOWACTIVE", true},
                          {"NEXTBILL", QDate(2026, 12, 1)},
                          {"BILLEVERY", every},
                          {"DMY", unit},
                          {"BILLQTY", 0.0},
                          {"BILLSSENT", 3.0}});
    }
    static QVariant clientField(quint32 record, const char *field)
    {
        // A fresh opening for each read keeps the check independent of the register's own record
        // position and of anything it has not yet written.
        DBSERVER clients(tablePath(StoreTable::Clients), true, true);
        clients.GoTo(record);
        return clients.FieldGet(QString::fromLatin1(field));
    }
    // The invoice table's last record.
    static QVariant invoiceField(const char *field)
    {
        DBSERVER invoices(tablePath(StoreTable::Invoices), true, true);
        invoices.GoBottom();
        return invoices.FieldGet(QString::fromLatin1(field));
    }
    static quint32 invoiceCount()
    {
        DBSERVER invoices(tablePath(StoreTable::Invoices), true, true);
        return invoices.RecCount();
    }

    // Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed opening
    // therefore comes back as null, and the callers stop on it with their own ASSERT_NE.
    POS *openRegister()
    {
        POS *pos = open();
        EXPECT_NE(pos, nullptr);
        // The name is set in mixed case on purpose: the saved history, invoice and staff records
        // are expected to carry MARY.
        if (pos)
            pos->OCCSTAFFBUTTON->setText("Mary");
        return pos;
    }
    // The record must be current before DISPCLIENT runs, since that call takes no record number
    // and works from where OCLIENT stands.
    static void showClient(POS &pos, quint32 record)
    {
        pos.OCLIENT->GoTo(record);
        pos.DISPCLIENT();
    }
    // Saves the sale on screen as printed, with `tender` as its payment.
    static void save(POS &pos, const QString &tender, double deposit = 0)
    {
        // Tenders are matched as text padded to 11 characters, so callers pass "Cash       " with
        // its trailing blanks. The deposit goes in as a cash split beside the main tender; 0 means
        // nothing was paid down.
        SaleTender = tender;
        SplitTender = "Cash       ";
        SplitAmount = deposit;
        pos.LINVOICE_PRINTED = true;
        pos.POSSAVE();
    }

    // Declared before useClock_, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the clock outlives the service that refers to it.
    ManualClock clock_;
    ScopedService<Clock> useClock_;
};

TEST_F(SaveSteps, AnAccountSaleFilesItsInvoiceAndTheClientsHistoryAndNumbers)
{
    const quint32 client = addClient({{"FNAME", "John"},
                                      {"LNAME", "Smith"},
                                      {"CITY", "Springfield"},
                                      {"STATE", "IL"},
                                      {"ZIP", "62701"}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    PrinterOutputMode = 2;
    scan(*pos, "1001");
    showClient(*pos, client);
    // Rows and totals are copied here because saving clears the sale; afterwards these sources
    // belong to the next one.
    const QString firstRows = pos->LINEITEMS();
    const double total = SaleTotal;
    const double subtotal = SaleSubtotal;
    save(*pos, "On Account ");

    // The heading has the date in capitals, the sale number and the staff name. The tender is
    // trimmed and followed by three blanks, so "On Account " becomes "On Account   ". The sale's
    // rows come last.
    const QString firstEntry =
        "DECEMBER 5, 2026 SALE# 1001 By MARY \r\nOn Account   \r\n" + firstRows;
    EXPECT_EQ(clientField(client, "NOTES").toString(), firstEntry);
    EXPECT_EQ(clientField(client, "LPURCHASE").toDate(), QDate(2026, 12, 5));
    EXPECT_EQ(clientField(client, "CUSTNO").toString().trimmed(), "1001");
    // The counter must move together with the number written to the client, or the next new client
    // would get 1001 again.
    EXPECT_EQ(firstRecordField(StoreTable::Numbers, "LASTCUSTNO").toDouble(), 1001);
    const QString account = clientField(client, "ACCTNO").toString().trimmed();
    EXPECT_FALSE(account.isEmpty());
    // City, state and zip are each followed by a comma, the last one included.
    EXPECT_EQ(CarriedAddress, "Springfield,IL,62701,");

    ASSERT_EQ(invoiceCount(), 1u);
    EXPECT_EQ(invoiceField("DOCTYPE").toInt(), 1);
    EXPECT_EQ(invoiceField("INV_NO").toInt(), 1001);
    EXPECT_EQ(invoiceField("INV_DATE").toDate(), QDate(2026, 12, 5));
    EXPECT_EQ(invoiceField("ACCTNO").toString().trimmed(), account);
    EXPECT_DOUBLE_EQ(invoiceField("TOTAL").toDouble(), total);
    // Nothing was paid down, so the whole total is still owed, and the last payment has neither a
    // date nor an amount.
    EXPECT_DOUBLE_EQ(invoiceField("BALANCE").toDouble(), total);
    EXPECT_FALSE(invoiceField("LASTPAID").toDate().isValid());
    EXPECT_DOUBLE_EQ(invoiceField("LASTAMT").toDouble(), 0);
    EXPECT_EQ(invoiceField("SALESPER").toString().trimmed(), "MARY");
    EXPECT_EQ(invoiceField("LNAME").toString().trimmed(), "Smith");
    EXPECT_EQ(invoiceField("BILLTO").toString().trimmed(), "John Smith\r\nSpringfield  IL  62701");
    EXPECT_TRUE(invoiceField("SHIPTO").toString().trimmed().isEmpty());
    const QStringList body = invoiceField("NOTES").toString().split("\r\n");
    ASSERT_GE(body.size(), 4);
    EXPECT_EQ(body.at(0), firstRows);
    EXPECT_EQ(body.at(1), QString());
    // Total lines end in the same column: 63 blanks, the 9 characters of the label and a 12 wide
    // amount make 84. The lines below use 58 blanks and a 14 character label for the same sum.
    EXPECT_EQ(body.at(2), QString(63, ' ') + "SUBTOTAL " +
                              QString::number(subtotal, 'f', 2).rightJustified(12));
    EXPECT_TRUE(body.contains(QString(58, ' ') + "INVOICE TOTAL " +
                              QString::number(total, 'f', 2).rightJustified(12)));
    EXPECT_TRUE(body.contains(QString(58, ' ') + "  BALANCE DUE " +
                              QString::number(total, 'f', 2).rightJustified(12)));
    // Starts past the item row and the empty line. The last piece is checked too, so a line break
    // at the end of the text would fail here, as it would add an empty piece.
    for (qsizetype i = 2; i < body.size(); ++i)
        EXPECT_EQ(body.at(i).size(), 84) << body.at(i).toStdString();
    EXPECT_EQ(PrinterOutputMode, 2) << "the output mode is in force again";

    // The next sale for the client adds its entry after an empty line and
    // keeps the client's numbers.
    scan(*pos, "2002");
    showClient(*pos, client);
    PrinterOutputMode = 1;
    // This save differs from the first in two ways, output mode 1 and no staff name. The expected
    // heading accordingly reads INV# and has no "By" part.
    pos->OCCSTAFFBUTTON->setText("");
    const QString secondRows = pos->LINEITEMS();
    // Cash is paid in full at the counter, so only the client's history grows; the invoice table
    // keeps its single record.
    save(*pos, "Cash       ");
    EXPECT_EQ(clientField(client, "NOTES").toString(),
              firstEntry + "\r\n\r\nDECEMBER 5, 2026 INV# 1002\r\nCash   \r\n" + secondRows);
    EXPECT_EQ(clientField(client, "CUSTNO").toString().trimmed(), "1001");
    EXPECT_EQ(clientField(client, "ACCTNO").toString().trimmed(), account);
    EXPECT_EQ(firstRecordField(StoreTable::Numbers, "LASTCUSTNO").toDouble(), 1001);
    EXPECT_EQ(invoiceCount(), 1u) << "a cash sale files no document";
}

TEST_F(SaveSteps, ALayawayAndAQuoteFileTheirDocumentsWithoutPoints)
{
    const quint32 client =
        addClient({{"FNAME", "Ann"}, {"LNAME", "Lee"}, {"CITY", "Dover"}, {"POINTS", 50.0}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    // With these two set, a sale that earns points adds its subtotal once to the client's balance.
    // They are switched on here so that an unchanged 50 proves the layaway and the quote were
    // passed over.
    pos->LDP_ON = true;
    pos->NDP_FACTOR = 1;
    LineQtyText = "4";
    scan(*pos, "3001");
    showClient(*pos, client);
    const double total = SaleTotal;
    // The deposit of 20 is what separates this from an account sale: it lowers the balance to the
    // total less 20 and is recorded as the last payment, dated today.
    save(*pos, "Layaway    ", 20);
    EXPECT_EQ(invoiceField("DOCTYPE").toInt(), 3);
    EXPECT_DOUBLE_EQ(invoiceField("TOTAL").toDouble(), total);
    EXPECT_DOUBLE_EQ(invoiceField("BALANCE").toDouble(), total - 20);
    EXPECT_EQ(invoiceField("LASTPAID").toDate(), QDate(2026, 12, 5));
    EXPECT_DOUBLE_EQ(invoiceField("LASTAMT").toDouble(), 20);
    EXPECT_TRUE(invoiceField("NOTES").toString().contains("LAYAWAY OWING "));
    EXPECT_DOUBLE_EQ(clientField(client, "POINTS").toDouble(), 50) << "a layaway earns none";
    EXPECT_TRUE(clientField(client, "NOTES").toString().contains("Layaway   "))
        << "the layaway is in the client's history";

    scan(*pos, "3001");
    showClient(*pos, client);
    // Read after the layaway was saved, so it already holds that entry; the quote must leave it
    // exactly as it is.
    const QString historyBefore = clientField(client, "NOTES").toString();
    // The same 20 is passed as for the layaway, but a quote takes no money: the balance, the tax
    // and the last payment date must all stay empty.
    save(*pos, "Price Quote", 20);
    EXPECT_EQ(invoiceCount(), 2u);
    EXPECT_EQ(invoiceField("DOCTYPE").toInt(), 2);
    EXPECT_DOUBLE_EQ(invoiceField("BALANCE").toDouble(), 0);
    EXPECT_DOUBLE_EQ(invoiceField("RTAX1").toDouble(), 0);
    EXPECT_FALSE(invoiceField("LASTPAID").toDate().isValid());
    EXPECT_TRUE(invoiceField("NOTES").toString().contains(QString(60, ' ') + "PRICE QUOTE "));
    EXPECT_EQ(clientField(client, "NOTES").toString(), historyBefore) << "a quote has no history";
    EXPECT_DOUBLE_EQ(clientField(client, "POINTS").toDouble(), 50);
    // The quote took the sales log's lock and gave it back.
    DBSERVER log(tablePath(StoreTable::SalesLog), true, false);
    // A file lock from a second opening is granted only if no one else holds one, which makes it a
    // test that the quote let go.
    EXPECT_TRUE(log.FLock());

    // A cash sale earns the points of its subtotal.
    scan(*pos, "2002");
    showClient(*pos, client);
    const double subtotal = SaleSubtotal;
    // The test's own file lock has to go before the next save, which would otherwise meet it as
    // another station's.
    log.Unlock();
    save(*pos, "Cash       ");
    // The balance starts from 50, not more, which also shows that neither of the two earlier
    // documents added anything late.
    EXPECT_DOUBLE_EQ(clientField(client, "POINTS").toDouble(), 50 + subtotal);
}

TEST_F(SaveSteps, RefusedLocksAreToldAndGiveNoUnsafeCustomerNumber)
{
    const quint32 client = addClient({{"FNAME", "John"}, {"LNAME", "Smith"}, {"CITY", "Rome"}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);

    // Another station holds the number counter: the client gets no number
    // and the counter is not moved.
    auto counter = std::make_unique<DBSERVER>(tablePath(StoreTable::Numbers), true, false);
    counter->GoTop();
    // The lock belongs to this separate opening, so the register sees the counter's record as
    // busy. Closing the opening with reset() further down gives the lock back.
    ASSERT_TRUE(counter->RLock());
    scan(*pos, "1001");
    showClient(*pos, client);
    messages.clear();
    // One answer for each box expected: the first gives up waiting for the counter, the second
    // closes the notice that no customer number was given.
    messages.answer({MessageReply::Cancel, MessageReply::Cancel});
    save(*pos, "Cash       ");
    ASSERT_GE(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes().at(0).title, "RECORD BUSY");
    EXPECT_EQ(messages.boxes().at(1).title, "CUSTOMER NUMBER");
    EXPECT_TRUE(clientField(client, "CUSTNO").toString().trimmed().isEmpty());
    // Number and counter stand or fall together. Had the client been given 1001 with the counter
    // still at 1000, the next client would receive the same number.
    EXPECT_EQ(firstRecordField(StoreTable::Numbers, "LASTCUSTNO").toDouble(), 1000);
    EXPECT_FALSE(clientField(client, "NOTES").toString().isEmpty()) << "the history is written";
    counter.reset();

    // Another station holds the client: the cashier is told that the
    // history of this sale is missing.
    pos->RESETDEFAULTS();
    scan(*pos, "1001");
    showClient(*pos, client);
    // The first sale has already left an entry here, so the later comparison is between real text
    // and not two empty fields.
    const QString history = clientField(client, "NOTES").toString();
    DBSERVER other(tablePath(StoreTable::Clients), true, false);
    other.GoTo(client);
    ASSERT_TRUE(other.RLock());
    messages.clear();
    messages.answer(MessageReply::Cancel);
    save(*pos, "Cash       ");
    QStringList titles;
    for (const MessageRequest &box : messages.boxes())
        titles << box.title;
    // Only the first two boxes are compared, as later steps of the save that also need the
    // client's record may show more of their own.
    EXPECT_EQ(titles.mid(0, 2), (QStringList{"RECORD BUSY", "CLIENT NOT UPDATED"}));
    EXPECT_TRUE(messages.boxes().at(1).text.contains("was not added to the client's purchase "
                                                     "history"));
    EXPECT_EQ(clientField(client, "NOTES").toString(), history);
}

// Another station books points for the same client while this save waits
// for the client's record: the points are worked out from the balance read
// under the lock, so neither sale's points are lost.
TEST_F(SaveSteps, PointsBookedMeanwhileAtAnotherStationAreKept)
{
    const quint32 client = addClient({{"FNAME", "Ann"},
                                      {"LNAME", "Lee"},
                                      {"CITY", "Dover"},
                                      {"ACCTNO", "AB1"},
                                      {"POINTS", 50.0}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    pos->LDP_ON = true;
    pos->NDP_FACTOR = 1;
    scan(*pos, "2002");
    showClient(*pos, client);
    const double subtotal = SaleSubtotal;
    // Shared ownership lets the scripted answer below hold the opening by copy, so the table stays
    // open until the answer has run.
    auto other = std::make_shared<DBSERVER>(tablePath(StoreTable::Clients), true, false);
    other->GoTo(client);
    ASSERT_TRUE(other->RLock());
    messages.clear();
    messages.answer(MessageReply::Cancel); // the history waits no longer
    // The function runs while the busy message is being answered, before the lock is tried again.
    // By the time the register gets the record, the balance on file has moved from 50 to 80.
    messages.answer(MessageReply::Retry, [other] {
        other->FieldPut("POINTS", 80.0);
        other->Commit();
        other->Unlock();
    });
    save(*pos, "Cash       ");
    EXPECT_EQ(messages.boxes().at(2).title, "RECORD BUSY") << boxTexts(messages);
    // A total worked out from the 50 seen earlier would give 50 plus the subtotal and wipe out the
    // 30 points booked by the other station.
    EXPECT_DOUBLE_EQ(clientField(client, "POINTS").toDouble(), 80 + subtotal);
}

TEST_F(SaveSteps, TheStaffMembersSalesGoToTheDaysRecord)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    StaffIdRequired = true;
    // Opens the table anew on each call, so a later call sees the rows as the latest save left
    // them.
    const auto staffRows = [] {
        QList<QStringList> rows;
        DBSERVER staff(tablePath(StoreTable::Staff), true, true);
        for (staff.GoTop(); !staff.EOF_(); staff.Skip())
            rows << QStringList{staff.FieldGet("USERNAM").toString().trimmed(),
                                dateToText(staff.FieldGet("FROM_DATE").toDate()),
                                dateToText(staff.FieldGet("TO_DATE").toDate()),
                                staff.FieldGet("FROM_TIME").toString(),
                                QString::number(staff.FieldGet("SALES").toDouble(), 'f', 2)};
        return rows;
    };
    // A sale of 9.99 and a return of 3.50: 6.49 for the staff member.
    scan(*pos, "1001");
    messages.answer(MessageReply::Yes);
    EnteredCode = "2002";
    // A return added directly, without a scan, needs the inventory record found first: the order
    // is chosen, then the code is looked up padded to 16 characters, and ADDITEM works on the
    // record found.
    pos->OINVENTORY->SetOrder(2);
    pos->OINVENTORY->Seek(QString("2002").leftJustified(16));
    pos->ADDITEM("RETURN");
    pos->OCCSTAFFBUTTON->setText("Mary");
    save(*pos, "Cash       ");
    const QList<QStringList> first = staffRows();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.at(0), (QStringList{"MARY", "12/05/2026", "12/05/2026", "09:30", "6.49"}));

    scan(*pos, "1002");
    pos->OCCSTAFFBUTTON->setText("Mary");
    save(*pos, "Cash       ");
    ASSERT_EQ(staffRows().size(), 1);
    // The second sale of the day adds to the same row: 6.49 and 4.25 make 10.74, and the number of
    // rows stays at one.
    EXPECT_EQ(staffRows().at(0).at(4), "10.74");

    // The next day starts a record of its own.
    clock_.setNow(QDateTime(QDate(2026, 12, 6), QTime(8, 5)));
    pos->RESETDEFAULTS();
    scan(*pos, "1002");
    pos->OCCSTAFFBUTTON->setText("Mary");
    save(*pos, "Cash       ");
    const QList<QStringList> rows = staffRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1), (QStringList{"MARY", "12/06/2026", "12/06/2026", "08:05", "4.25"}));
    StaffIdRequired = false;
}

TEST_F(SaveSteps, ARecurringChargeAdvancesTheClientsBillingWhenSaved)
{
    const quint32 client = addMember("1002", 2, "Weeks");
    const quint32 notDue = addClient({{"FNAME", "Not"},
                                      {"LNAME", "Due"},
                                      {"CITY", "York"},
                                      {"BILLITEM", "1001"},
                                      {"NOWACTIVE", true},
                                      {"NEXTBILL", QDate(2027, 1, 1)}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    AccessLevel = 4;
    // A client on screen whose charge is not due yet: the cashier may search.
    showClient(*pos, notDue);
    // The first Yes agrees to search for another client, the second to fetch the one found. The
    // count in the message is 1 because the client on screen is not due until January.
    messages.answer({MessageReply::Yes, MessageReply::Yes});
    pos->RECURRENT();
    EXPECT_EQ(messages.boxes().at(0).title, "OPTION");
    EXPECT_EQ(messages.last().text, "There are 1 clients with recurrent charges that are billable "
                                    "at this time.\r\rDo you want to get the next one?");
    const QStringList sale = rows(*pos);
    ASSERT_EQ(sale.size(), 1);
    EXPECT_EQ(sale.at(0).left(4), "1002");
    // Column 72 of a sale row carries the mark that this row is a recurring charge; the save is
    // expected to bill the client for a sale with such a row.
    EXPECT_EQ(sale.at(0).at(72), 'A');
    EXPECT_TRUE(pos->LREPEATED);
    EXPECT_TRUE(pos->MLECLIENT().startsWith("Gym Member"));

    save(*pos, "Cash       ");
    EXPECT_EQ(clientField(client, "BILLSSENT").toInt(), 4);
    EXPECT_EQ(clientField(client, "LBILLED").toDate(), QDate(2026, 12, 5));
    // The next date is counted from the old due date, not from the day of the sale: two weeks
    // after 1 December is the 15th, where counting from the 5th would give the 19th.
    EXPECT_EQ(clientField(client, "NEXTBILL").toDate(), QDate(2026, 12, 15));
    EXPECT_TRUE(clientField(client, "NOWACTIVE").toBool());

    // A client on screen whose charge is due is billed without a question.
    DBSERVER clients(tablePath(StoreTable::Clients), true, false);
    clients.GoTo(notDue);
    ASSERT_TRUE(clients.RLock());
    // Due today counts as due, so this sets the date to the fixture's own day to test the
    // boundary.
    clients.FieldPut("NEXTBILL", QDate(2026, 12, 5));
    clients.Commit();
    clients.Unlock();
    pos->OCLIENT->GoTo(notDue);
    pos->DISPCLIENT();
    messages.clear();
    pos->RECURRENT();
    EXPECT_TRUE(messages.boxes().empty());
    ASSERT_EQ(rows(*pos).size(), 1);
    EXPECT_EQ(rows(*pos).at(0).left(4), "1001");
    // Dropping the sale unsaved leaves the client's billing untouched, so the date is put back by
    // hand below to leave nobody due.
    pos->RESETDEFAULTS();
    clients.GoTo(notDue);
    ASSERT_TRUE(clients.RLock());
    clients.FieldPut("NEXTBILL", QDate(2027, 1, 1));
    clients.Commit();
    clients.Unlock();

    // Nobody is due now.
    messages.clear();
    pos->RECURRENT();
    EXPECT_EQ(messages.last().title, "NONE FOUND");
    EXPECT_EQ(messages.last().text,
              "There are 2 clients with recurrent charges due to be billed at this time.");
}

// The billed item may bring rows after its own: the invoice message under
// it, the free row of an accepted offer. Its rows are the recurring charge
// all the same, and the saved sale bills the client once.
TEST_F(SaveSteps, ARecurringChargeWithRowsUnderItIsBilledWhenSaved)
{
    struct Case {
        const char *name;
        std::initializer_list<std::pair<const char *, QVariant>> item;
        std::initializer_list<MessageReply> replies;
        // The number of rows with an amount: the invoice message has none and is not counted,
        // while the free row of an offer is, even though it charges nothing extra.
        int amountRows;
    };
    const Case cases[] = {
        {"invoice message", {{"INVOICEMSG", "Renews every month"}}, {}, 1},
        {"free row of an offer",
         {{"TWOFORONE", true}, {"BONUSBUY", 1.0}, {"BONUSGET", 1.0}},
         {MessageReply::Yes},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        delete window_; // the register of the case before lets its tables go
        window_ = nullptr;
        // Restores the items first, so that the message set on 1001 by one case does not also
        // appear in the next.
        fillInventory(testItems());
        setItem("1001", c.item);
        const quint32 client = addMember("1001", 1, "Months");
        POS *pos = openRegister();
        ASSERT_NE(pos, nullptr);
        AccessLevel = 4;
        // The client on screen is due, so RECURRENT bills it without searching. The only question
        // left is the one about the offer, which the case's replies answer.
        showClient(*pos, client);
        messages.clear();
        messages.answer(c.replies);
        pos->RECURRENT();
        const QStringList sale = rows(*pos);
        int amountRows = 0;
        for (const QString &row : sale) {
            if (!isSaleAmountRow(row))
                continue;
            ++amountRows;
            // The free row must carry the same mark as the paid one; a row without it would not
            // count as part of the recurring charge.
            EXPECT_EQ(row.mid(72, 2), "A1") << row.toStdString();
        }
        EXPECT_EQ(amountRows, c.amountRows);
        EXPECT_GT(sale.size(), 1) << "a row follows the item's own";
        EXPECT_TRUE(pos->LREPEATED);

        save(*pos, "Cash       ");
        // With two marked rows the count still goes from 3 to 4, not to 5: billing advances once
        // for the sale, not once for each row.
        EXPECT_EQ(clientField(client, "BILLSSENT").toInt(), 4);
        EXPECT_EQ(clientField(client, "LBILLED").toDate(), QDate(2026, 12, 5));
        EXPECT_EQ(clientField(client, "NEXTBILL").toDate(), QDate(2027, 1, 1));
    }
}

TEST_F(SaveSteps, SavingWithoutPrintingNeedsARowAndRecomputesFirst)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    // With no rows on screen the call must leave the sale number at 1001, so an empty sale uses up
    // no number.
    pos->POSSAVENOPRINT();
    EXPECT_EQ(SaleNumber, 1001) << "nothing saved";
    scan(*pos, "1001");
    pos->POSSAVENOPRINT();
    EXPECT_TRUE(messages.boxes().empty()) << "no printing question";
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_EQ(SaleNumber, 1002) << "the next sale has started";
}

TEST_F(SaveSteps, OldQuotesUpToTheCutOffDateAreDeleted)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    struct Doc {
        int type;
        QDate date;
    };
    // Five documents around a cut-off of 5 December. The quote of that very day and the one with
    // no date go; the quote of the 6th stays, and so do the invoice and the layaway, although they
    // are older.
    for (const Doc d : {Doc{2, QDate(2026, 12, 5)}, Doc{2, QDate()}, Doc{2, QDate(2026, 12, 6)},
                        Doc{1, QDate(2026, 1, 1)}, Doc{3, QDate(2026, 1, 1)}}) {
        ASSERT_TRUE(ADDREC(pos, *pos->OINVOICE, 10));
        pos->OINVOICE->FieldPut("DOCTYPE", d.type);
        pos->OINVOICE->FieldPut("INV_DATE", d.date);
        pos->OINVOICE->Commit();
        pos->OINVOICE->Unlock();
    }
    // A plain dialog takes the place of the date window. The scripted step below answers it by
    // setting ReportStartDate, the global through which the chosen date reaches POSQUOTEDELETE.
    testsupport::ScopedWindow cutOff(
        "CUTOFFDATE", [](QWidget *owner) -> QWidget * { return new QDialog(owner); });
    dialogs.then([](QDialog *) {
        ReportStartDate = QDate(2026, 12, 5);
        return int(QDialog::Accepted);
    });
    pos->POSQUOTEDELETE();
    EXPECT_EQ(messages.last().title, "DONE");
    EXPECT_EQ(messages.last().text, "2 old price quotes deleted.");
    EXPECT_TRUE(RebuildFlags[RebuildInvoices]);
    QList<int> left;
    DBSERVER invoices(tablePath(StoreTable::Invoices), true, true);
    for (invoices.GoTop(); !invoices.EOF_(); invoices.Skip())
        if (!invoices.Deleted())
            left << invoices.FieldGet("DOCTYPE").toInt();
    EXPECT_EQ(left, (QList<int>{2, 1, 3}));

    // Closing the window without accepting must end in a message rather than a deletion with the
    // date left over from the run before.
    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    pos->POSQUOTEDELETE();
    EXPECT_EQ(messages.last().title, "INVALID RANGE");
}

// A quote turned into an invoice at another station while this one waits
// for its record is an invoice when the lock is had: it stays.
TEST_F(SaveSteps, AQuoteTurnedIntoAnInvoiceMeanwhileIsNotDeleted)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(ADDREC(pos, *pos->OINVOICE, 10));
    pos->OINVOICE->FieldPut("DOCTYPE", 2);
    pos->OINVOICE->FieldPut("INV_DATE", QDate(2026, 12, 1));
    pos->OINVOICE->Commit();
    pos->OINVOICE->Unlock();
    const quint32 quote = pos->OINVOICE->RecNo();
    auto other = std::make_shared<DBSERVER>(tablePath(StoreTable::Invoices), true, false);
    other->GoTo(quote);
    ASSERT_TRUE(other->RLock());
    testsupport::ScopedWindow cutOff(
        "CUTOFFDATE", [](QWidget *owner) -> QWidget * { return new QDialog(owner); });
    dialogs.then([](QDialog *) {
        ReportStartDate = QDate(2026, 12, 5);
        return int(QDialog::Accepted);
    });
    // The other station changes the type while this one waits, so the record is a quote when it is
    // selected and an invoice when its lock is granted. The type has to be read again under the
    // lock.
    messages.answer(MessageReply::Retry, [other] {
        other->FieldPut("DOCTYPE", 1);
        other->Commit();
        other->Unlock();
    });
    pos->POSQUOTEDELETE();
    EXPECT_EQ(messages.last().text, "0 old price quotes deleted.");
    DBSERVER invoices(tablePath(StoreTable::Invoices), true, true);
    invoices.GoTo(quote);
    EXPECT_FALSE(invoices.Deleted());
    EXPECT_EQ(invoices.FieldGet("DOCTYPE").toInt(), 1);
}

TEST_F(SaveSteps, MailingTheInvoiceAsksForAMissingAddressAndKeepsIt)
{
    const quint32 client = addClient({{"FNAME", "Ann"}, {"LNAME", "Lee"}, {"CITY", "Dover"}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    StoreName = "CORNER SHOP";
    showClient(*pos, client);
    SaleTender = "Price Quote";
    QString shownAddress;
    auto address = testsupport::ScopedWindow::with<QString>(
        "EMAILADDR", [&](QWidget *owner, const QString &shown) -> QWidget * {
            shownAddress = shown;
            return new QDialog(owner);
        });
    dialogs.then([](QDialog *) {
        // Blanks around the typed address must be gone both in the mail sent and in the client's
        // record.
        DialogText = " ann@example.com ";
        return int(QDialog::Accepted);
    });
    RecordedMail mail;
    pos->EMAILINVOICE("/tmp/quote.pdf");
    EXPECT_TRUE(shownAddress.isEmpty());
    EXPECT_EQ(mail.last(),
              (QStringList{"CORNER SHOP PRICE QUOTE", "", "/tmp/quote.pdf", "ann@example.com"}));
    EXPECT_EQ(clientField(client, "EMAIL").toString().trimmed(), "ann@example.com");
    EXPECT_TRUE(DialogText.isEmpty());

    // The address on file is used as it stands.
    SaleTender = "Cash       ";
    // No dialog answer is scripted for this call, since the address saved a moment ago is expected
    // to be found. The changed tender alone turns the subject from PRICE QUOTE to INVOICE.
    pos->EMAILINVOICE();
    EXPECT_EQ(mail.last().at(0), "CORNER SHOP INVOICE");
    EXPECT_EQ(mail.last().at(3), "ann@example.com");

    AccessLevel = 2;
    pos->INVOICEHEADER();
    EXPECT_EQ(messages.last().title, "NO ACCESS");
}

TEST_F(SaveSteps, AnAccountSalePastTheCreditLimitIsFiledOnlyOnYes)
{
    const quint32 client = addClient(
        {{"FNAME", "Al"}, {"LNAME", "Bo"}, {"CITY", "Hull"}, {"CREDIT", 10.0}, {"ACCTNO", "A1"}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    // The refusal comes first, so the count must still be 0 after it and become 1 only after the
    // Yes.
    for (const MessageReply reply : {MessageReply::No, MessageReply::Yes}) {
        scan(*pos, "2001");
        showClient(*pos, client);
        SplitTender = "Cash       ";
        SplitAmount = 0;
        SaleTender = "On Account ";
        messages.clear();
        messages.answer(reply);
        pos->LINVOICE_PRINTED = true;
        // Taken anew on each pass, as the amount over the limit in the message is this total less
        // the credit of 10.
        const double total = SaleTotal;
        pos->POSSAVE();
        ASSERT_FALSE(messages.boxes().empty());
        EXPECT_EQ(messages.boxes().at(0).title, "CREDIT LIMIT EXCEEDED");
        EXPECT_EQ(messages.boxes().at(0).text,
                  "Sorry - this transaction puts the client " +
                      QString::number(total - 10, 'f', 2) +
                      " over their credit limit. Do you want to proceed (Y/N)?");
        EXPECT_EQ(invoiceCount(), reply == MessageReply::Yes ? 1u : 0u);
    }
}

} // namespace
