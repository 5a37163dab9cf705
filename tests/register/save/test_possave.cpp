// Saving a sale: what a saved sale leaves in the sales log, the drawer
// totals and the inventory, the sales that are not recorded, and the sale
// voided on the register's close.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <iterator>

#include "common/dates.h"
#include "common/prices.h"
#include "payment_window.h"
#include "register/sale/registerwindows.h"
#include "register/tender/payout.h"
#include "save_station.h"
#include "support/scoped_window.h"
#include "tables/mkdbf.h"

namespace
{

using SaleSaving = SaveStation;

// The client of the account and layaway sales, with `more` fields.
QMap<QString, QVariant> annaBerg(const QMap<QString, QVariant> &more = {})
{
    // Keys in `more` replace these defaults. City and state are in mixed case on purpose, since
    // the account sale expects them in capitals in the log.
    QMap<QString, QVariant> fields = {{"FNAME", "ANNA"},
                                      {"LNAME", "BERG"},
                                      {"CITY", "Springfield"},
                                      {"STATE", "Ohio"},
                                      {"CUSTNO", "C-77"}};
    fields.insert(more);
    return fields;
}

TEST_F(SaleSaving, ACashSaleIsLoggedLineByLinePostedToTheDrawerAndTakenFromStock)
{
    // The two items take their cost from different fields. The coffee has an average cost of 6.00;
    // the cheddar's is 0, so its cost falls back to the last cost of 4.00. The cheddar also gets
    // no department or supplier here, and the log is expected to show NONE and an empty text.
    setItem("1001", {{"AVGCOST", 6.0}, {"DEPT", "COFFEE"}, {"SUPPLIER", "BEANCO"}});
    setItem("10050", {{"AVGCOST", 0.0}, {"LASTCOST", 4.0}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    ASSERT_EQ(SaleNumber, 1001);
    scan(*pos, "1001");
    scan(*pos, "10050");
    scan(*pos, "1001");
    pay(*pos, "Cash       ", 50.00);
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();

    // Three records of one transaction; the first carries the taxes.
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 3);
    struct Line {
        const char *plu;
        QString prod;
        double price, total, cogs;
        const char *dept, *supplier;
    };
    // The logged description is the name padded to 31 characters followed by the unit, where the
    // item has one. The cheddar has none and is logged by its name alone.
    const QString coffee = QStringLiteral("COFFEE BEANS 1LB").leftJustified(31) + "1 LB";
    const Line lines[] = {{"1001", coffee, 9.99, 9.99, 6.00, "COFFEE", "BEANCO"},
                          {"10050", "CHEDDAR PER LB", 8.99, 8.99, 4.00, "NONE", ""},
                          {"1001", coffee, 9.99, 9.99, 6.00, "COFFEE", "BEANCO"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Record &r = log.at(i);
        EXPECT_EQ(r["SALEDATE"].toDate(), QDate(2017, 5, 10));
        EXPECT_EQ(r["SALESTIME"].toString(), "14:35");
        EXPECT_EQ(r["STAFF"].toString(), "STAFF");
        EXPECT_EQ(r["INVNO"].toString(), "POS-1001");
        EXPECT_EQ(r["PLU"].toString(), lines[i].plu);
        EXPECT_EQ(r["PROD"].toString(), lines[i].prod);
        EXPECT_DOUBLE_EQ(r["QTY"].toDouble(), 1);
        EXPECT_DOUBLE_EQ(r["PRICE"].toDouble(), lines[i].price);
        EXPECT_DOUBLE_EQ(r["TOTAL"].toDouble(), lines[i].total);
        EXPECT_DOUBLE_EQ(r["DISCOUNT"].toDouble(), 0);
        EXPECT_EQ(r["MOP"].toString(), "CASH");
        EXPECT_EQ(r["SALESTATUS"].toString(), "SALE");
        EXPECT_DOUBLE_EQ(r["COGS"].toDouble(), lines[i].cogs);
        EXPECT_EQ(r["DEPT"].toString(), lines[i].dept);
        EXPECT_EQ(r["SUPPLIER"].toString(), lines[i].supplier);
        // Taxes belong to the whole sale and are put on its first record, so that summing the
        // column over the log counts them once: 5 % of the two coffees, 19.98, is 1.00.
        EXPECT_EQ(r["TAX1NAME"].toString(), i == 0 ? "GST" : "");
        EXPECT_DOUBLE_EQ(r["TAX1"].toDouble(), i == 0 ? 1.00 : 0);
        EXPECT_DOUBLE_EQ(r["TAX2"].toDouble(), 0);
        EXPECT_TRUE(r["AUTHCODE"].toString().isEmpty());
    }

    // The drawer: the amount due in cash (not the 50.00 tendered).
    const Record d = drawer();
    // R_TOTAL is before tax, 9.99 + 8.99 + 9.99 = 28.97, while R_CASH includes the tax of 1.00.
    // R_COGS is 6 + 4 + 6 = 16.
    EXPECT_DOUBLE_EQ(d["R_TOTAL"].toDouble(), 28.97);
    EXPECT_DOUBLE_EQ(d["R_CASH"].toDouble(), 29.97);
    EXPECT_DOUBLE_EQ(d["TAX1_GROSS"].toDouble(), 1.00);
    EXPECT_DOUBLE_EQ(d["TAX2_GROSS"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(d["R_COGS"].toDouble(), 16.00);
    // Sales are sorted by the tax they did not bear: the cheddar bore neither tax and goes to
    // NOTAXSALE, and the two coffees bore the first tax but not the second, so their 19.98 goes to
    // NOTAX2SALE.
    EXPECT_DOUBLE_EQ(d["NOTAXSALE"].toDouble(), 8.99);
    EXPECT_DOUBLE_EQ(d["NOTAX1SALE"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(d["NOTAX2SALE"].toDouble(), 19.98);
    EXPECT_DOUBLE_EQ(d["CUSTCOUNT"].toDouble(), 1);
    EXPECT_DOUBLE_EQ(d["AVGSALE"].toDouble(), 28.97);
    EXPECT_DOUBLE_EQ(d["TENDERED"].toDouble(), 0);
    EXPECT_EQ(d["SALES_DATE"].toDate(), QDate(2017, 5, 10));
    EXPECT_EQ(d["SALES_TIME"].toString(), "14:35");
    EXPECT_EQ(d["LOC"].toString(), "POS");

    // The inventory: stock, year to date, the week and the month.
    const Record beans = item("1001");
    // The coffee was scanned on two separate rows, so its figures show both rows added up: 40 - 2
    // on hand and 2 x 9.99 gross.
    EXPECT_DOUBLE_EQ(beans["ONHAND"].toDouble(), 38);
    EXPECT_DOUBLE_EQ(beans["YTDTOTAL"].toDouble(), 2);
    EXPECT_DOUBLE_EQ(beans["YTDGROSS"].toDouble(), 19.98);
    EXPECT_EQ(beans["LASTUPD"].toDate(), QDate(2017, 5, 10));
    EXPECT_DOUBLE_EQ(beans["MAY_GROSS"].toDouble(), 19.98);
    EXPECT_DOUBLE_EQ(beans["MAY_VOLUME"].toDouble(), 2);
    const QStringList weeks = beans["WEEKLY"].toString().trimmed().split(',');
    ASSERT_EQ(weeks.size(), 53);
    const int week = WEEKNO(QDate(2017, 5, 10));
    // Checking all 53 slots shows that the sale went to its own week and that the list was filled
    // with zeros elsewhere.
    for (int w = 1; w <= 53; ++w)
        EXPECT_EQ(weeks.at(w - 1), w == week ? "2.00" : "0.00") << w;
    EXPECT_DOUBLE_EQ(item("10050")["ONHAND"].toDouble(), 24);

    // The register is cleared for the next sale and nothing stays pending.
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_EQ(SaleNumber, 1002);
    EXPECT_TRUE(PendingSale::filesOf(StationCode).isEmpty());
    EXPECT_DOUBLE_EQ(TotalTendered, 0);
}

// Sales given as their rows: the status, total and discount of each log
// record, and the drawer columns the sale adds to.
TEST_F(SaleSaving, EachKindOfRowIsLoggedAndPostedByItsCode)
{
    struct LogLine {
        const char *plu;
        const char *status;
        double total;
        double discount;
    };
    // The rows go into the register as text, so a case can hold codes that scanning alone would
    // not produce. drawer and onHand list just the columns and items worth checking; an empty map
    // checks nothing.
    struct Case {
        const char *name;
        QStringList rows;
        QString discountCaption;
        QList<LogLine> log;
        QMap<QString, double> drawer; // columns; R_CASH is the amount due throughout
        QMap<QString, double> onHand;
    };
    // In the first case the 14.49 of credits is 3.50 + 8.99 + 2.00, while the 1.20 for bottles has
    // its own column. The TR return leaves stock at 30, but the NS return goes back to the shelf,
    // 25 + 1 = 26. The discount note adds no record of its own: it makes the row above SALE DISC
    // with a discount of 1.00. In the last case 10 % of 30.00 takes off 3.00, leaving 27.00 in
    // both log and drawer.
    const QList<Case> cases = {
        {"returns, credits and a bottle return",
         {row("1002", "TEA BOX", 1, 4.25, "TB", 4.25),
          row("2002", "BATTERY PACK", 1, 3.50, "TR", -3.50),
          row("10050", "CHEDDAR PER LB", 1, 8.99, "NS", -8.99),
          row("", "BOTTLE RETURN CREDIT", 1, 1.20, "CR", -1.20),
          row("", "COUPON", 1, 2.00, "CU", -2.00)},
         "Discount",
         {{"1002", "SALE", 4.25, 0},
          {"2002", "RETURN", -3.50, 0},
          {"10050", "RETURN", -8.99, 0},
          {"NO CODE", "CREDIT", -1.20, 1.20},
          {"NO CODE", "CREDIT", -2.00, 0}},
         {{"NOTAXSALE", -8.99},
          {"CUSCREDITS", 14.49},
          {"BOTLRETURN", 1.20},
          {"CUSTCOUNT", 1},
          {"PAYIN", 0},
          {"PAYOUT", 0}},
         {{"1002", -1}, {"2002", 30}, {"10050", 26}}},
        {"a pay-in only",
         {row("", "PAY IN", 1, 25.00, "CI", 25.00)},
         "Discount",
         {{"NO CODE", "PAY IN", 25.00, 0}},
         {{"PAYIN", 25.00}, {"R_TOTAL", 0}, {"CUSTCOUNT", 0}, {"AVGSALE", 0}},
         {}},
        {"a pay-out only",
         {row("", "PAY OUT", 1, 10.00, "CP", -10.00)},
         "Discount",
         {{"NO CODE", "PAY OUT", -10.00, 10.00}},
         {{"PAYOUT", 10.00}, {"R_TOTAL", 0}, {"CUSTCOUNT", 0}, {"CUSCREDITS", 0}},
         {}},
        {"a line discount note",
         {row("1001", "COFFEE BEANS 1LB", 1, 8.99, "D1", 8.99),
          QString(17, ' ') + "REG. 9.99 / DISCOUNT 1.00"},
         "Discount",
         {{"1001", "SALE DISC", 8.99, 1.00}},
         {{"NOTAX2SALE", 8.99}, {"R_TOTAL", 8.99}, {"TAX1_GROSS", 0.45}},
         {{"1001", 39}}},
        {"a subtotal discount of 10 %",
         {row("10050", "CHEDDAR PER LB", 3, 10.00, "  ", 30.00)},
         "10.00",
         {{"10050", "SALE DISC", 27.00, 3.00}},
         {{"NOTAXSALE", 27.00}, {"R_TOTAL", 27.00}, {"CUSTCOUNT", 1}, {"AVGSALE", 27.00}},
         {{"10050", 22}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the tables, so stock, log and drawer are put back before each one. The
        // two tables are closed at the end of the block, before the register opens and uses them.
        fillInventory(testItems());
        {
            DBSERVER log(tablePath(StoreTable::SalesLog), false, false);
            ASSERT_TRUE(log.Zap());
            DBSERVER totals(tablePath(StoreTable::DrawerTotals), false, false);
            ASSERT_TRUE(totals.Zap());
        }
        POS *pos = openRegister();
        ASSERT_NE(pos, nullptr);
        pos->LINEITEMS(saleText(c.rows));
        // The caption of the discount button is what the register reads the subtotal discount
        // from: a number is the percentage, and the word Discount stands for none. It has to be
        // set before the subtotal is worked out.
        pos->OCCDISCOUNTBUTTON->setText(c.discountCaption);
        pos->SHOWSUBTOTAL();
        // The amount due is noted before paying, because the save clears the register for the next
        // sale.
        const double due = SaleTotal;
        pay(*pos, "Cash       ");
        EXPECT_TRUE(messages.boxes().empty());

        const QList<Record> log = logRecords();
        ASSERT_EQ(log.size(), c.log.size());
        for (qsizetype i = 0; i < log.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(log[i]["PLU"].toString(), c.log[i].plu);
            EXPECT_EQ(log[i]["SALESTATUS"].toString(), c.log[i].status);
            EXPECT_DOUBLE_EQ(log[i]["TOTAL"].toDouble(), c.log[i].total);
            EXPECT_DOUBLE_EQ(log[i]["DISCOUNT"].toDouble(), c.log[i].discount);
        }
        const Record d = drawer();
        EXPECT_DOUBLE_EQ(d["R_CASH"].toDouble(), due);
        // The tax in the drawer is compared with the tax on the first log record, so the two
        // places cannot drift apart, whatever the rate is.
        EXPECT_DOUBLE_EQ(d["TAX1_GROSS"].toDouble(), log.first()["TAX1"].toDouble());
        for (auto it = c.drawer.cbegin(); it != c.drawer.cend(); ++it)
            EXPECT_NEAR(d[it.key()].toDouble(), it.value(), 1e-9) << it.key().toStdString();
        for (auto it = c.onHand.cbegin(); it != c.onHand.cend(); ++it)
            EXPECT_DOUBLE_EQ(item(it.key())["ONHAND"].toDouble(), it.value())
                << it.key().toStdString();
        // The next case needs a register that opens on the refilled tables. The pointer is cleared
        // so that nothing refers to the deleted window afterwards.
        delete window_;
        window_ = nullptr;
    }
}

// The payment goes to the column of the slot its method occupies.
TEST_F(SaleSaving, ThePaymentGoesToTheColumnOfItsMethodsSlot)
{
    // `tender` is the first method, and `split` the second with its share in `splitAmount`. With
    // `splitOnly` the second method pays everything, so the first one's column stays untouched.
    // Each sale is 50.00 without tax.
    struct Case {
        const char *name;
        QString tender;
        QString split;
        double splitAmount;
        bool splitOnly;
        double tendered;
        QMap<QString, double> columns; // every slot column not listed stays 0
    };
    const QList<Case> cases = {
        {"cash, change not counted", "Cash       ", "", 0, false, 60, {{"R_CASH", 50}}},
        {"slot 3 feeds R_MC", "Amex       ", "", 0, false, 50, {{"R_MC", 50}}},
        {"slot 4 feeds R_AMEX", "Mastercard ", "", 0, false, 50, {{"R_AMEX", 50}}},
        {"split tender", "Cash       ", "Visa", 20, false, 50, {{"R_CASH", 30}, {"R_VISA", 20}}},
        {"second method only", "Cash       ", "Visa", 50, true, 50, {{"R_VISA", 50}}},
        {"a method of no slot", "BITCOIN", "", 0, false, 50, {}},
    };
    // The columns stand in slot order, and a payment goes by slot, not by name. Amex occupies slot
    // 3 and therefore lands in R_MC, while Mastercard in slot 4 lands in R_AMEX. Changing this
    // order would make the cases above wrong.
    const QStringList slotColumns = {"R_CASH",    "R_VISA", "R_MC",     "R_AMEX",   "R_DISCOVER",
                                     "R_STORECD", "R_OC",   "R_CHEQUE", "R_ACCOUNT"};
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One register serves all the cases and the drawer keeps adding up, so each case is judged
        // by the difference between the record before and after it.
        const Record before = drawer();
        pos->LINEITEMS(row("10050", "CHEDDAR PER LB", 1, 50.00, "  ", 50.00));
        SplitTender = c.split;
        SplitAmount = c.splitAmount;
        SplitOnly = c.splitOnly;
        pay(*pos, c.tender, c.tendered);
        const Record after = drawer();
        for (const QString &column : slotColumns)
            EXPECT_DOUBLE_EQ(after[column].toDouble() - before[column].toDouble(),
                             c.columns.value(column))
                << column.toStdString();
        // The total grows by 50 in every case, even for the method of no slot, whose payment
        // reaches none of the columns.
        EXPECT_DOUBLE_EQ(after["R_TOTAL"].toDouble() - before["R_TOTAL"].toDouble(), 50);
    }
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(SaleSaving, AnAccountSaleChargesTheAccountLessWhatWasPaid)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    putClient(*pos, annaBerg());
    pos->LINEITEMS(row("10050", "CHEDDAR PER LB", 1, 100.00, "  ", 100.00));
    // The 30 paid now goes in as the second method, so the account is charged 100 - 30 = 70 and
    // the cash column gets 30. The log still names the first method, ON ACCOUNT, for the whole
    // line.
    SplitTender = "Cash";
    SplitAmount = 30;
    pay(*pos, "On Account ", 30);
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();
    const Record d = drawer();
    EXPECT_DOUBLE_EQ(d["R_ACCOUNT"].toDouble(), 70);
    EXPECT_DOUBLE_EQ(d["R_CASH"].toDouble(), 30);
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0]["MOP"].toString(), "ON ACCOUNT");
    EXPECT_EQ(log[0]["CLIENT"].toString(), "ANNA BERG");
    EXPECT_EQ(log[0]["CITY"].toString(), "SPRINGFIELD");
    EXPECT_EQ(log[0]["STATE"].toString(), "OHIO");
    EXPECT_EQ(log[0]["CUSTNO"].toString(), "C-77");
}

TEST_F(SaleSaving, CashRoundingRoundsTheTotalAndTheCashColumn)
{
    // The smallest coin is stored before the register opens. Rounding also needs the SaleRounded
    // flag, which is set below once the row is in place.
    setSetupField("MINIMUM_COIN", 0.05);
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    pos->LINEITEMS(row("10050", "CHEDDAR PER LB", 1, 42.37, "  ", 42.37));
    SaleRounded = true;
    pay(*pos, "Cash       ", 42.40);
    const Record d = drawer();
    EXPECT_DOUBLE_EQ(d["R_TOTAL"].toDouble(), ROUNDPRICE(0.05, 42.37));
    EXPECT_DOUBLE_EQ(d["R_CASH"].toDouble(), ROUNDPRICE(0.05, 42.37));
    // Guards the two checks above: if rounding left 42.37 as it was, they would pass without any
    // rounding having been done.
    EXPECT_NE(ROUNDPRICE(0.05, 42.37), 42.37);
}

// The open drawer record of an earlier day is closed first when it holds
// takings; one with only payments stays open and is redated.
TEST_F(SaleSaving, TheFirstSaleOfADayClosesYesterdaysDrawerWhenItHoldsTakings)
{
    struct Case {
        const char *name;
        double total;
        double payout;
        quint32 records;
    };
    // With 10 of takings yesterday the old record is closed and a second one begins, holding just
    // the 8.99. With a total of 0 and 5 paid out, the one record goes on: its total becomes 0 +
    // 8.99 and the pay-out of 5 stays.
    for (const Case c : {Case{"takings of yesterday", 10, 0, 2}, Case{"pay-outs only", 0, 5, 1}}) {
        SCOPED_TRACE(c.name);
        {
            DBSERVER totals(tablePath(StoreTable::DrawerTotals), false, false);
            ASSERT_TRUE(totals.Zap());
            ASSERT_TRUE(totals.Append());
            totals.FieldPut("SALES_DATE", QDate(2017, 5, 9));
            totals.FieldPut("R_TOTAL", c.total);
            totals.FieldPut("PAYOUT", c.payout);
            totals.Commit();
            // The lock is given up and the table closed before the register opens, since the save
            // has to write to this same record.
            totals.Unlock();
        }
        POS *pos = openRegister();
        ASSERT_NE(pos, nullptr);
        pos->LINEITEMS(row("10050", "CHEDDAR PER LB", 1, 8.99, "  ", 8.99));
        pay(*pos, "Cash       ");
        quint32 count = 0;
        const Record d = drawer(&count);
        EXPECT_EQ(count, c.records);
        const bool closed = c.records == 2;
        // The record read here is the open one. After a closing it holds the new sale alone, with
        // no pay-out; otherwise it carries on from what was there.
        EXPECT_DOUBLE_EQ(d["R_TOTAL"].toDouble(), closed ? 8.99 : c.total + 8.99);
        EXPECT_DOUBLE_EQ(d["PAYOUT"].toDouble(), closed ? 0 : c.payout);
        EXPECT_EQ(d["SALES_DATE"].toDate(), QDate(2017, 5, 10));
        delete window_;
        window_ = nullptr;
    }
}

// A sale dated an earlier day dates its drawer period so; the period is
// closed by the next sale, since the drawer's day is the computer's.
TEST_F(SaleSaving, ASaleDatedAnEarlierDayClosesItsPeriodAtTheNextSale)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    const QDate earlier(2017, 5, 3);
    // DPLDATE is the date the sale is recorded under. The station's own day remains May 10, and
    // that is the day the drawer period is compared with.
    pos->DPLDATE = earlier;
    pos->LINEITEMS(row("10050", "CHEDDAR PER LB", 1, 8.99, "  ", 8.99));
    pay(*pos, "Cash       ");
    quint32 count = 0;
    Record d = drawer(&count);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(d["SALES_DATE"].toDate(), earlier);
    EXPECT_DOUBLE_EQ(d["R_TOTAL"].toDouble(), 8.99);

    pos->DPLDATE = earlier;
    pos->LINEITEMS(row("10050", "CHEDDAR PER LB", 1, 4.50, "  ", 4.50));
    pay(*pos, "Cash       ");
    d = drawer(&count);
    // Both sales bear the date May 3, yet they do not share a record: the period is dated before
    // the computer's day and so is closed. The new record holds 4.50, not 8.99 + 4.50 = 13.49.
    EXPECT_EQ(count, 2u) << "the period holding the earlier sale is closed first";
    EXPECT_EQ(d["SALES_DATE"].toDate(), earlier);
    EXPECT_DOUBLE_EQ(d["R_TOTAL"].toDouble(), 4.50);
}

// Sales that record nothing, or only part.
TEST_F(SaleSaving, TraineesQuotesAndRefusedSavesLeaveTheTablesAlone)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    // Taken once and compared after the trainee's sale and again at the end, so it covers all the
    // attempts in between.
    const Record before = drawer();

    // A trainee's sale is cleared without a trace.
    AccessLevel = 0;
    scan(*pos, "1001");
    pay(*pos, "Cash       ");
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_TRUE(logRecords().isEmpty());
    EXPECT_DOUBLE_EQ(item("1001")["ONHAND"].toDouble(), 40);
    EXPECT_EQ(drawer(), before);
    AccessLevel = 4;

    // A quote needs a client; without one the sale stays on screen.
    scan(*pos, "1001");
    pay(*pos, "Price Quote");
    EXPECT_EQ(messages.last().title, "No Client File Open");
    EXPECT_EQ(rows(*pos).size(), 1);

    // Saving unprinted is asked; No keeps the sale.
    messages.answer(MessageReply::No);
    // POSSAVE is called directly because the state under test is a sale neither printed nor
    // allowed to be saved without printing; both flags have to be false for the question to come
    // up.
    SaleTender = "Cash       ";
    pos->LINVOICE_PRINTED = false;
    pos->LSAVENOPRINT = false;
    pos->POSSAVE();
    EXPECT_EQ(messages.last().title, "NOT PRINTED");
    EXPECT_EQ(rows(*pos).size(), 1);

    // The sales log busy and not tried again: nothing of the sale.
    auto other = std::make_unique<DBSERVER>(tablePath(StoreTable::SalesLog), true, false);
    ASSERT_TRUE(other->FLock());
    messages.clear();
    messages.answer(MessageReply::Cancel); // the lock's own prompt
    messages.answer(MessageReply::No);     // "FILE BUSY"
    pay(*pos, "Cash       ");
    EXPECT_EQ(messages.last().title, "FILE BUSY");
    // The lock is released before the log is read back. Unlike the refusals above, giving up here
    // clears the screen; still, no log record, stock change, drawer entry or pending-sale file
    // remains.
    other.reset();
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_TRUE(logRecords().isEmpty());
    EXPECT_DOUBLE_EQ(item("1001")["ONHAND"].toDouble(), 40);
    EXPECT_EQ(drawer(), before);
    EXPECT_TRUE(PendingSale::filesOf(StationCode).isEmpty());
}

// Closing the register with a sale on screen logs it as voided: quantities
// and prices, the taxes on the first record, no total, cost or supplier.
TEST_F(SaleSaving, ClosingWithASaleOnScreenLogsItVoided)
{
    // Supplier and cost are filled in so that their absence from the voided records means they
    // were left out, not that the item had none.
    setItem("1001", {{"SUPPLIER", "BEANCO"}, {"AVGCOST", 6.0}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001");
    scan(*pos, "1002");
    // The second item's line discount note: its record stays voided.
    pos->LINEITEMS(pos->LINEITEMS() + "\r\n" + QString(17, ' ') + "REG. 5.25 / DISCOUNT 1.00");
    pos->SHOWSUBTOTAL();
    // The taxes are read while the sale is still on screen, since closing ends it. The second tax
    // must be above 0, or its check on the first record would prove nothing; the tea is what
    // brings it in.
    const double tax1 = pos->NCALCTAX1, tax2 = pos->NCALCTAX2;
    ASSERT_GT(tax2, 0);
    messages.answer(MessageReply::Yes);
    pos->POSCLOSE();
    EXPECT_TRUE(pos->isClosed());
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // On a sale, the discount note would make the second record SALE DISC. On a void the
        // status must stay VOIDED for both, and the note gets no record of its own.
        EXPECT_EQ(log[i]["SALESTATUS"].toString(), "VOIDED");
        EXPECT_EQ(log[i]["INVNO"].toString(), "POS-1001");
        EXPECT_DOUBLE_EQ(log[i]["QTY"].toDouble(), 1);
        EXPECT_DOUBLE_EQ(log[i]["TOTAL"].toDouble(), 0);
        EXPECT_DOUBLE_EQ(log[i]["COGS"].toDouble(), 0);
        EXPECT_TRUE(log[i]["DEPT"].toString().isEmpty());
        EXPECT_TRUE(log[i]["SUPPLIER"].toString().isEmpty());
        EXPECT_DOUBLE_EQ(log[i]["TAX1"].toDouble(), i == 0 ? tax1 : 0);
        EXPECT_DOUBLE_EQ(log[i]["TAX2"].toDouble(), i == 0 ? tax2 : 0);
    }
    EXPECT_DOUBLE_EQ(log[0]["PRICE"].toDouble(), 9.99);
    EXPECT_DOUBLE_EQ(log[1]["PRICE"].toDouble(), 4.25);
    EXPECT_DOUBLE_EQ(item("1001")["ONHAND"].toDouble(), 40) << "a void changes no stock";
    // Opening the register had taken number 1001. Since the voided sale gives it back, the counter
    // is at 1000 again and the next sale will also be 1001, the number already seen on the voided
    // records.
    EXPECT_EQ(firstRecordField(StoreTable::Numbers, "LASTINVNO").toDouble(), 1000)
        << "the number goes back for the next sale";
}

// A card sale on the integrated path: the first record carries the five
// card references, and nothing else of the card goes anywhere in the log.
TEST_F(SaleSaving, OnlyTheFiveCardReferencesAreLoggedOnTheFirstRecord)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001");
    scan(*pos, "1002");
    // Both flags are needed for the card data to count: the integrated path is on and the card was
    // approved. The data holds the five references along with an account number and a cardholder
    // name that must not be stored.
    UseMps = true;
    CardApproved = true;
    CardTransactionData = {{"R_AcctNo", "4111111111111111"},
                           {"R_AuthCode", "A1B2C3"},
                           {"R_AcqRefData", "ACQ-9"},
                           {"R_RecordNo", "REC-77"},
                           {"R_RefNo", "0042"},
                           {"R_ProcessData", "PD|1"},
                           {"R_CardholderName", "JOHN Q PUBLIC"}};
    pay(*pos, "Visa       ");
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0]["AUTHCODE"].toString(), "A1B2C3");
    EXPECT_EQ(log[0]["ACQREFDAT"].toString(), "ACQ-9");
    EXPECT_EQ(log[0]["RECORDNO"].toString(), "REC-77");
    EXPECT_EQ(log[0]["REFNO"].toString(), "0042");
    EXPECT_EQ(log[0]["PROCESSDAT"].toString(), "PD|1");
    for (const char *f : {"AUTHCODE", "ACQREFDAT", "RECORDNO", "REFNO", "PROCESSDAT"})
        EXPECT_TRUE(log[1][f].toString().isEmpty()) << f;
    // Looks through every field of every record instead of a chosen few, so that a card number or
    // name put in an unexpected column, such as the client or the description, is found as well.
    for (const Record &r : log)
        for (auto it = r.cbegin(); it != r.cend(); ++it) {
            EXPECT_FALSE(it.value().toString().contains("4111")) << it.key().toStdString();
            EXPECT_FALSE(it.value().toString().contains("PUBLIC")) << it.key().toStdString();
        }
    // The card data is a global; left filled, it would still be there when the next sale is saved.
    EXPECT_TRUE(CardTransactionData.isEmpty());
}

// A sale paid by two methods logs every line under the first method; the
// second method's share is the drawer's to count.
TEST_F(SaleSaving, ASplitSaleLogsEveryLineUnderTheFirstMethod)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001");
    scan(*pos, "10050");
    // The second method is given with its 10 and the first with the rest. The log has a single MOP
    // for a line and does not divide a line between the methods, so Visa does not appear in it.
    SplitTender = "Visa       ";
    SplitAmount = 10;
    pay(*pos, "Cash       ", 8.98);
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 2);
    for (const Record &r : log)
        EXPECT_EQ(r["MOP"].toString(), "CASH") << r["PLU"].toString().toStdString();
}

// A layaway: back orders for the client, one deposit record in the log,
// the deposit in the drawer, and no stock taken.
TEST_F(SaleSaving, ALayawayLogsItsDepositAndRecordsBackOrdersButTakesNoStock)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    putClient(*pos, annaBerg({{"WORKPHONE", "555-0101"}}));
    // One ordinary row and one back-ordered row (BO). The BO row has a quantity and a price but a
    // total of 0.00, since the goods are not yet delivered.
    pos->LINEITEMS(saleText({row("1001", "COFFEE BEANS 1LB", 1, 9.99, "T1", 9.99),
                             row("2002", "BATTERY PACK", 2, 3.50, "BO", 0.00)}));
    SplitTender = "Cash";
    SplitAmount = 20;
    pay(*pos, "Layaway    ", 20);
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();

    // A layaway is logged as one payment, not line by line: quantity 1 at the deposit of 20. The
    // method is that of the deposit, CASH, and not the tender Layaway. No tax is logged.
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0]["PROD"].toString(), "PAYMENT ON LAYAWAY #1001");
    EXPECT_EQ(log[0]["SALESTATUS"].toString(), "LAYAWAY");
    EXPECT_DOUBLE_EQ(log[0]["QTY"].toDouble(), 1);
    EXPECT_DOUBLE_EQ(log[0]["PRICE"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(log[0]["TOTAL"].toDouble(), 20);
    EXPECT_EQ(log[0]["MOP"].toString(), "CASH");
    EXPECT_EQ(log[0]["CLIENT"].toString(), "ANNA BERG");
    EXPECT_EQ(log[0]["CUSTNO"].toString(), "C-77");
    EXPECT_DOUBLE_EQ(log[0]["TAX1"].toDouble(), 0);

    const Record d = drawer();
    // The deposit counts in the total and in cash, but the cost of goods, the tax and the customer
    // count stay at 0, because nothing has been sold yet.
    EXPECT_DOUBLE_EQ(d["R_LAYAWAY"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(d["R_TOTAL"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(d["R_CASH"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(d["R_COGS"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(d["TAX1_GROSS"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(d["CUSTCOUNT"].toDouble(), 0);

    // Neither the ordinary row nor the back-ordered one touches the inventory; even the item's own
    // BACKORD figure stays 0, though a back order is recorded for the client.
    EXPECT_DOUBLE_EQ(item("1001")["ONHAND"].toDouble(), 40);
    EXPECT_DOUBLE_EQ(item("2002")["BACKORD"].toDouble(), 0);

    DBSERVER backOrders(tablePath(StoreTable::BackOrders), true, true);
    // The count is asserted first so that GoTop lands on a real record. Just the BO row makes a
    // back order; the coffee on the ordinary row does not.
    ASSERT_EQ(backOrders.RecCount(), 1u);
    backOrders.GoTop();
    auto text = [&](const char *f) { return backOrders.FieldGet(f).toString().trimmed(); };
    EXPECT_EQ(text("NAME"), "ANNA BERG");
    EXPECT_EQ(text("PHONE"), "555-0101");
    EXPECT_EQ(text("SOLDBY"), "STAFF");
    EXPECT_EQ(text("CUSTNO"), "C-77");
    EXPECT_EQ(text("PLU"), "2002");
    EXPECT_EQ(text("PROD"), "BATTERY PACK");
    EXPECT_EQ(backOrders.FieldGet("ORDATE").toDate(), QDate(2017, 5, 10));
    EXPECT_DOUBLE_EQ(backOrders.FieldGet("INVOICE").toDouble(), 1001);
    EXPECT_DOUBLE_EQ(backOrders.FieldGet("QTY").toDouble(), 2);
    EXPECT_DOUBLE_EQ(backOrders.FieldGet("UNITPRICE").toDouble(), 3.50);
    EXPECT_FALSE(backOrders.FieldGet("PAID").toBool()) << "nothing was prepaid";
}

// A sale filled from a web order marks that order complete when it is logged.
TEST_F(SaleSaving, ASaleFromAWebOrderMarksTheOrderComplete)
{
    const QString orders = DataFolder + "05_2017_orders.dbf";
    MKDBF("ECOM", orders);
    {
        DBSERVER t(orders, false);
        // Three blank orders, so that the one to be completed has a neighbour on either side and a
        // mark on the wrong record shows up.
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(t.Append());
            t.Commit();
        }
    }
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    // The order is found by its record number in the orders file, here 2. All three fields have to
    // be set before the sale is saved, as they tell the save that there is an order and where it
    // is.
    pos->LWEBORDER = true;
    pos->NDONEWEBORDER = 2;
    pos->CORDERSFILE = orders;
    scan(*pos, "1001");
    pay(*pos, "Visa       ");
    DBSERVER t(orders, true, true);
    for (quint32 r = 1; r <= 3; ++r) {
        t.GoTo(r);
        EXPECT_EQ(t.FieldGet("COMPLETE").toBool(), r == 2) << r;
    }
    EXPECT_EQ(logRecords().size(), 1);

    // Abandoned on the register's close, the next order stays open.
    pos->LWEBORDER = true;
    pos->NDONEWEBORDER = 3;
    pos->CORDERSFILE = orders;
    scan(*pos, "1001");
    messages.answer(MessageReply::Yes);
    pos->POSCLOSE();
    t.GoTo(3);
    EXPECT_FALSE(t.FieldGet("COMPLETE").toBool());
}

// A quote changes no stock, log or drawer, and lets the sales log go again.
TEST_F(SaleSaving, AQuoteRecordsNothingButItsDocumentAndReleasesTheLog)
{
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    const Record before = drawer();
    // A quote needs a client, so one is put on screen first. The BO row is there to show that a
    // quote makes no back order either.
    putClient(*pos, {{"FNAME", "ANNA"}, {"LNAME", "BERG"}, {"CITY", "Springfield"}});
    pos->LINEITEMS(saleText({row("1001", "COFFEE BEANS 1LB", 1, 9.99, "T1", 9.99),
                             row("2002", "BATTERY PACK", 2, 3.50, "BO", 0.00)}));
    pay(*pos, "Price Quote");
    EXPECT_TRUE(messages.boxes().empty()) << messages.last().text.toStdString();
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_TRUE(logRecords().isEmpty());
    EXPECT_EQ(drawer(), before);
    EXPECT_DOUBLE_EQ(item("1001")["ONHAND"].toDouble(), 40);
    EXPECT_EQ(DBSERVER(tablePath(StoreTable::BackOrders), true, true).RecCount(), 0u);
    // A file lock from a second handle can succeed only when no one else holds one. The register
    // is still open at this point, so it is the save that must have let the log go, not the
    // closing of the window.
    DBSERVER other(tablePath(StoreTable::SalesLog), true, false);
    EXPECT_TRUE(other.FLock()) << "the quote's save holds no lock on the sales log";
}

} // namespace

namespace
{

// Sales rung up in the register and paid in the payment window.
class SaleSavingRungUp : public SaveStation
{
  protected:
    SaleSavingRungUp()
    {
        // The register's windows must be registered before a sale can be paid through the payment
        // window. The access level is a global, which is why the destructor sets it back to 0 for
        // the tests that follow.
        registerRegisterWindows();
        AccessLevel = 4;
    }
    ~SaleSavingRungUp() override { AccessLevel = 0; }

    void giveDiscount(POS &pos, const char *percent)
    {
        dialogs.then([percent](QDialog *) {
            PadText = QString::fromLatin1(percent);
            return int(QDialog::Accepted);
        });
        pos.DISCOUNTBUTTON();
    }
};

// Only an item whose type names a service, a rental, shipping or admission
// keeps its stock when sold; an item without a type is a stock item.
TEST_F(SaleSavingRungUp, AnItemWithoutATypeLosesItsStockLikeAnyStockItem)
{
    struct Case {
        const char *code;
        const char *type;
        double onHandAfter; // 10 before
    };
    // The type is compared without regard to case or surrounding blanks, as Rental and " SHIPPING
    // " show. NON STOCK is none of the four names and loses its stock in spite of how it reads; so
    // does KIT.
    const Case cases[] = {
        {"501", "", 9},          {"502", "STANDARD", 9},    {"503", "SERVICE", 10},
        {"504", "Rental", 10},   {"505", " SHIPPING ", 10}, {"506", "ADMISSION", 10},
        {"507", "NON STOCK", 9}, {"508", "KIT", 9},
    };
    QList<TestItem> items;
    for (const Case &c : cases)
        items.append({c.code, "ITEM", 5.00, false, false, 10, c.type});
    fillInventory(items);
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    for (const Case &c : cases)
        scan(*pos, c.code);
    // All the items are sold in one sale. A code that failed to scan would otherwise show up later
    // as a wrong stock figure.
    ASSERT_EQ(rows(*pos).size(), int(std::size(cases)));
    payInWindow(dialogs, *pos, "Cash");
    ASSERT_TRUE(rows(*pos).isEmpty()) << "the sale was saved";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const Record r = item(c.code);
        EXPECT_DOUBLE_EQ(r["ONHAND"].toDouble(), c.onHandAfter);
        EXPECT_DOUBLE_EQ(r["YTDTOTAL"].toDouble(), 1) << "every type gets its sales figures";
    }
}

// A row kept out of the subtotal discount ("X") takes no share of it in
// the save, as it takes none in the discount amount and the taxes: the
// drawer's total is the sum of the logged lines, and the kept-out item is
// logged, taxed and booked at its full amount.
TEST_F(SaleSavingRungUp, ARowKeptOutOfTheSubtotalDiscountTakesNoShareOfIt)
{
    setItem("10050", {{"SALEPRICE", -1.0}}); // kept out of the subtotal discount
    struct Case {
        const char *name;
        QStringList codes;
        double dueAmount, total, untaxed, kept;
    };
    // First case: 9.99 - 1.00 = 8.99, tax 0.45, and 8.99 for the cheddar make 18.43 due and 17.98
    // before tax. Second case: 8.99 for the coffee, 3.50 - 0.35 = 3.15 for the batteries and 17.98
    // for two cheddars make 30.12; with tax of 0.61 on 12.14 the amount due is 30.73.
    const Case cases[] = {
        // 9.99 less 1.00 with 5 % tax 1, cheddar 8.99 in full.
        {"beside a discounted item", {"1001", "10050"}, 18.43, 17.98, 8.99, 8.99},
        {"twice beside two discounted items",
         {"10050", "1001", "10050", "2002"},
         30.73,
         30.12,
         17.98,
         17.98},
        // Only kept-out rows: no discount at all.
        {"alone", {"10050"}, 8.99, 8.99, 8.99, 8.99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        // A sale price of -1 is what keeps the item out of the discount. It is set after
        // startOver() and before the item is scanned, so the row is rung up with it.
        setItem("10050", {{"SALEPRICE", -1.0}});
        POS *pos = openRegister();
        ASSERT_NE(pos, nullptr);
        for (const QString &code : c.codes)
            scan(*pos, code);
        giveDiscount(*pos, "10");
        QString due;
        // The amount due is read while the payment window is open, since the window is gone once
        // the sale is saved. Comparing it with the drawer below ties what the customer was asked
        // for to what was booked.
        payInWindow(dialogs, *pos, "Cash", [&due](POSTOTAL &w) { due = w.TOTALSTOTAL(); });
        EXPECT_EQ(due, QString::number(c.dueAmount, 'f', 2));
        ASSERT_TRUE(rows(*pos).isEmpty()) << "the sale was saved";

        const Record d = drawer();
        EXPECT_NEAR(d["R_TOTAL"].toDouble(), c.total, 1e-9);
        EXPECT_NEAR(d["R_CASH"].toDouble(), c.dueAmount, 1e-9);
        EXPECT_NEAR(d["NOTAXSALE"].toDouble(), c.untaxed, 1e-9);
        // The log is summed twice: over all lines, to match the drawer's total, and over the
        // cheddar alone, to show that none of the discount was spread onto it.
        double logged = 0;
        double cheddar = 0;
        for (const Record &r : logRecords()) {
            logged += r["TOTAL"].toDouble();
            if (r["PLU"].toString() == "10050")
                cheddar += r["TOTAL"].toDouble();
        }
        EXPECT_NEAR(logged, c.total, 1e-9) << "the log adds up to the drawer";
        EXPECT_NEAR(cheddar, c.kept, 1e-9);
        EXPECT_NEAR(item("10050")["YTDGROSS"].toDouble(), c.kept, 1e-9);
        delete window_;
        window_ = nullptr;
    }
}

// Lines without a stock code under a subtotal discount: a cash sale took
// its share and is logged after it; a pay-in, a pay-out and credits took
// none and keep their quantity times price.
TEST_F(SaleSavingRungUp, OnlyANoCodeLineThatTookAShareIsLoggedAfterIt)
{
    // The credit menu is replaced by an empty dialog for the length of the test, as only the
    // button name left in DialogText matters.
    testsupport::ScopedWindow creditsPad(
        "POSCREDITMENU", [](QWidget *owner) -> QWidget * { return new QDialog(owner); });
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    const auto pad = [this](const char *text) {
        dialogs.then([text](QDialog *) {
            PadText = QString::fromLatin1(text);
            return int(QDialog::Accepted);
        });
    };
    // Two dialogs open one after the other, the menu and then the number pad, so their answers
    // must be queued in that order before CREDITMENU is called.
    const auto credits = [&](const char *button, const char *amount) {
        dialogs.then([button](QDialog *) {
            DialogText = QString::fromLatin1(button);
            return int(QDialog::Accepted);
        });
        pad(amount);
        pos->CREDITMENU();
    };
    // Pay-in and pay-out use the same window class and differ in the call that opens it. The entry
    // goes through the window's own fields and OK button, so its own handling decides the result
    // that is returned.
    const auto cashEntry = [&](bool payIn, const char *amount) {
        dialogs.then([=](QDialog *d) {
            auto *w = qobject_cast<PAYOUTWIN *>(d);
            EXPECT_NE(w, nullptr);
            if (!w)
                return int(QDialog::Rejected);
            w->POSCREDITITEM->setText(payIn ? "FLOAT" : "WINDOW CLEANER");
            w->POSCREDITPRICE->setText(QString::fromLatin1(amount));
            w->OKBUTTON();
            return w->result();
        });
        payIn ? pos->PAYINDIALOG() : pos->PAYOUTDIALOG();
    };
    scan(*pos, "1001");
    pad("20.00");
    pos->CASHSALE();
    cashEntry(true, "25.00");
    cashEntry(false, "10.00");
    credits("Credit / Coupon", "2.00");
    credits("Bottle", "1.20");
    // The discount is given last, with all six lines on screen, so each of them could have taken a
    // share. Only the coffee and the cash sale did: 10 % of 9.99 is 1.00 and of 20.00 is 2.00.
    giveDiscount(*pos, "10");
    payInWindow(dialogs, *pos, "Cash");
    ASSERT_TRUE(rows(*pos).isEmpty()) << "the sale was saved";

    struct Line {
        const char *prod;
        double total, discount;
    };
    // Every line has a price above 0, so every one reads "SALE DISC".
    const Line expected[] = {
        {"COFFEE BEANS 1LB", 8.99, 1.00},
        {"CASH SALE", 18.00, 2.00},
        {"FLOAT", 25.00, 0},
        {"WINDOW CLEANER", 10.00, 0},
        {"CREDIT / COUPON", 2.00, 0},
        {"BOTTLE RETURN CREDIT", 1.20, 0},
    };
    // The records come in the order the lines were entered. Pay-out and credits are expected with
    // positive totals here, their quantity times price, and not as negative amounts.
    const QList<Record> log = logRecords();
    ASSERT_EQ(log.size(), int(std::size(expected)));
    for (int i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(expected[i].prod);
        EXPECT_TRUE(log[i]["PROD"].toString().startsWith(expected[i].prod))
            << log[i]["PROD"].toString().toStdString();
        EXPECT_EQ(log[i]["SALESTATUS"].toString(), "SALE DISC");
        EXPECT_DOUBLE_EQ(log[i]["TOTAL"].toDouble(), expected[i].total);
        EXPECT_DOUBLE_EQ(log[i]["DISCOUNT"].toDouble(), expected[i].discount);
    }
}

using ItemSold = SaveStation;

TEST_F(ItemSold, AKitSellsItsComponentsFromTheLastToTheFirstAtTheirOwnPrices)
{
    // The kit lists its parts as code, name and quantity, divided by bars. Code 9999 is not in the
    // inventory and brings up the one message; the last part, which has no commas, is passed over
    // without one.
    setItem("3001", {{"KIT", "1001,COFFEE BEANS,2|9999,MISSING,1|2002,BATTERY PACK,1|bad"},
                     {"DEPT", "GIFTS"},
                     {"COMMTYPE", "Fixed Amount"},
                     {"COMMISSION", 1.5}});
    setItem("1001", {{"AVGCOST", 6.0}, {"DEPT", "COFFEE"}, {"UNITPRICE4", 8.00}});
    setItem("2002", {{"LASTCOST", 1.0}, {"DEPT", "HARDWARE"}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    // Two kits are sold, so each component's quantity is doubled. Components are handled from the
    // last to the first, which makes the coffee the last one changed and its department the one
    // returned.
    const QString dept = pos->ITEMSOLD("3001", 2, 29.99, true, false, 0, {}, false);
    EXPECT_EQ(dept.trimmed(), "COFFEE") << "the last component changed";
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, "SORRY");
    EXPECT_EQ(messages.last().text, "Stock code 9999 is listed as a component of kit GIFT BASKET "
                                    "but could not be found in the inventory records and will be "
                                    "skipped.");
    EXPECT_DOUBLE_EQ(item("3001")["ONHAND"].toDouble(), 4);
    EXPECT_DOUBLE_EQ(item("3001")["YTDGROSS"].toDouble(), 59.98);
    // Two kits with 2 coffees each take 4 from 40. They are booked at the level 4 price, 4 x 8.00
    // = 32.00; the batteries, given no such price here, go at 3.50 each.
    EXPECT_DOUBLE_EQ(item("1001")["ONHAND"].toDouble(), 36);
    EXPECT_DOUBLE_EQ(item("1001")["YTDGROSS"].toDouble(), 32.00) << "at price level 4";
    EXPECT_DOUBLE_EQ(item("2002")["ONHAND"].toDouble(), 28);
    EXPECT_DOUBLE_EQ(item("2002")["YTDGROSS"].toDouble(), 7.00);
    // The coffee costs 4 x 6.00 by its average cost and the batteries 2 x 1.00 by their last cost,
    // 26.00 together. The commission is the kit's fixed 1.50 for each of the 2 sold.
    EXPECT_DOUBLE_EQ(pos->NKITCOST, 26.00);
    EXPECT_DOUBLE_EQ(pos->N_COGS, 26.00) << "a kit costs what its components cost";
    EXPECT_DOUBLE_EQ(pos->NCOMMISSION, 3.00) << "the kit's own commission only";
}

TEST_F(ItemSold, TheLinesArgumentsDecideWhatChanges)
{
    struct Case {
        const char *name;
        const char *type;
        double quantity;
        bool takeFromStock;
        bool backOrder;
        double onHand, backOrdered, ytdTotal, ytdGross, commission;
        bool dated;
        const char *dept;
    };
    // Item 1002: 0 on hand, 4.25, commission 10 % of the sale, department TEA.
    const Case cases[] = {
        {"a sale", "STANDARD", 2, true, false, -2, 0, 2, 8.50, 0.85, true, "TEA"},
        {"a return to stock", "STANDARD", -1, true, false, 1, 0, -1, -4.25, -0.425, true, "TEA"},
        {"a return not restocked", "STANDARD", -1, false, false, 0, 0, -1, -4.25, -0.425, false,
         "TEA"},
        {"a service keeps its stock", "SERVICE", 2, true, false, 0, 0, 2, 8.50, 0.85, true, "TEA"},
        {"a back order", "STANDARD", 3, true, true, 0, 3, 0, 0, 0, false, ""},
        {"a quantity of 0", "STANDARD", 0, true, false, 0, 0, 0, 0, 0, false, "TEA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fillInventory(testItems());
        setItem("1002", {{"ITEMTYPE", c.type},
                         {"DEPT", "TEA"},
                         {"COMMTYPE", "Percent Of Sale"},
                         {"COMMISSION", 10.0}});
        POS *pos = openRegister();
        ASSERT_NE(pos, nullptr);
        const QString dept =
            pos->ITEMSOLD("1002", c.quantity, 4.25, c.takeFromStock, c.backOrder, 0, {}, false);
        EXPECT_EQ(dept.trimmed(), c.dept);
        const Record r = item("1002");
        EXPECT_DOUBLE_EQ(r["ONHAND"].toDouble(), c.onHand);
        EXPECT_DOUBLE_EQ(r["BACKORD"].toDouble(), c.backOrdered);
        EXPECT_DOUBLE_EQ(r["YTDTOTAL"].toDouble(), c.ytdTotal);
        EXPECT_DOUBLE_EQ(r["YTDGROSS"].toDouble(), c.ytdGross);
        // The station's day is in May, so the month's gross must equal the year's in each case.
        EXPECT_DOUBLE_EQ(r["MAY_GROSS"].toDouble(), c.ytdGross);
        EXPECT_NEAR(pos->NCOMMISSION, c.commission, 1e-9);
        EXPECT_EQ(r["LASTUPD"].toDate().isValid(), c.dated);
        const QString weekly = r["WEEKLY"].toString().trimmed();
        // The weekly list is created by the first real sale or return. Where nothing is booked it
        // stays empty, not a row of 53 zeros.
        EXPECT_EQ(weekly.isEmpty(), c.quantity == 0 || c.backOrder);
        delete window_;
        window_ = nullptr;
    }
}

TEST_F(ItemSold, MatrixAndSerialMemosAreRewrittenForTheUnitSold)
{
    // The first part of the matrix is its heading and each further part is a variant ending in its
    // stock. The serial memo holds number, status and a date for each unit, with a part in between
    // that is no unit.
    setItem("2001", {{"ITEMTYPE", "MATRIX"}, {"MATRIX", "Size,Colour,|S,Red,,4.00|M,Red,,1.00"}});
    setItem("1002", {{"ITEMTYPE", "SERIALIZED"},
                     {"SERNO", "SN1,IN STOCK,01/02/2017|broken|SN2,IN STOCK,01/02/2017"}});
    POS *pos = openRegister();
    ASSERT_NE(pos, nullptr);
    struct MatrixCase {
        int variant;
        double quantity;
        const char *memo;
    };
    // Variants are counted from 1 after the heading. Selling 2 of the second, which has 1, stops
    // at 0.00 and does not go below; returning 1 of the first gives 4 + 1 = 5. Numbers 0 and 7
    // name no variant and change nothing. The cases build on one another, so their order matters.
    for (const MatrixCase c : {MatrixCase{2, 2, "Size,Colour,|S,Red,,4.00|M,Red,,0.00"},
                               MatrixCase{1, -1, "Size,Colour,|S,Red,,5.00|M,Red,,0.00"},
                               MatrixCase{0, 1, "Size,Colour,|S,Red,,5.00|M,Red,,0.00"},
                               MatrixCase{7, 1, "Size,Colour,|S,Red,,5.00|M,Red,,0.00"}}) {
        SCOPED_TRACE(c.variant);
        pos->ITEMSOLD("2001", c.quantity, 15, true, false, c.variant, {}, false);
        EXPECT_EQ(item("2001")["MATRIX"].toString(), c.memo);
    }
    // A part that is no unit is kept, after the units.
    pos->ITEMSOLD("1002", 1, 4.25, true, false, 0, "SN2", false);
    EXPECT_EQ(item("1002")["SERNO"].toString(),
              "SN1,IN STOCK,01/02/2017|SN2,05/10/2017,01/02/2017|broken");
    // A serial number the item does not list is added as a sold unit with an empty last field,
    // placed after the known units and before the part that is no unit. The sale is not refused
    // and no message is shown.
    pos->ITEMSOLD("1002", 1, 4.25, true, false, 0, "SN9", false);
    EXPECT_EQ(item("1002")["SERNO"].toString(),
              "SN1,IN STOCK,01/02/2017|SN2,05/10/2017,01/02/2017|SN9,05/10/2017,|broken");
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(ItemSold, SalesOfTheFirstAndLastWeeksGoToJanuaryAndDecember)
{
    struct Case {
        QDate date;
        const char *grossField;
        const char *volumeField;
    };
    // The first two dates lie at the ends of the year, where a week can belong to two years; March
    // is there as an ordinary date. Each sale is 2 x 5.00 = 10.00.
    for (const Case c : {Case{QDate(2017, 1, 3), "JAN_GROSS", "JAN_VOLUME"},
                         Case{QDate(2017, 12, 28), "DEC_GROSS", "DEC_VOLUME"},
                         Case{QDate(2017, 3, 15), "MAR_GROSS", "MAR_VOLUME"}}) {
        SCOPED_TRACE(c.grossField);
        fillInventory(testItems());
        POS *pos = openRegister();
        ASSERT_NE(pos, nullptr);
        // The date is set on the register after it has opened, as the station's own day stays in
        // May. Month and week must therefore both come from DPLDATE and not from the clock.
        pos->DPLDATE = c.date;
        pos->ITEMSOLD("1002", 2, 5.00, true, false, 0, {}, false);
        const Record r = item("1002");
        EXPECT_DOUBLE_EQ(r[c.grossField].toDouble(), 10.00);
        EXPECT_DOUBLE_EQ(r[c.volumeField].toDouble(), 2);
        EXPECT_EQ(r["WEEKLY"].toString().trimmed().split(',').value(WEEKNO(c.date) - 1), "2.00");
        delete window_;
        window_ = nullptr;
    }
}

} // namespace
