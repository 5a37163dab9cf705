// What a payment writes beside the document: the note lines in their
// columns, the sales-log record and the drawer posting by slot position,
// with and without trailing blanks in the slot names.
#include <gtest/gtest.h>

#include <QFile>

#include "common/clock.h"
#include "common/globals.h"
#include "support/manual_clock.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/catalogue.h"
#include "tables/documents.h"
#include "tables/mkdbf.h"
#include "tables/payments.h"

namespace
{

// Each note begins with this line break as well as having one between its lines, so splitting a
// note on it gives an empty first part.
const QString kCrLf = QStringLiteral("\r\n");

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The clock stands at 14:07:30 on 9 March 2017 so that the times written to the tables are known.
// The order of the members matters: the clock is built before the service that refers to it and
// destroyed after it.
class PaymentTest : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_payments"};
    ManualClock clock{QDateTime(QDate(2017, 3, 9), QTime(14, 7, 30))};
    ScopedService<Clock> useClock{clock};

    void SetUp() override
    {
        // The slot names are set after this call, so they hold whatever it put there. The trailing
        // blanks are deliberate, since the drawer posting is tested with padded and unpadded
        // names.
        MOPINIT();
        TenderSlotNames[0] = QStringLiteral("Cash       ");
        TenderSlotNames[2] = QStringLiteral("Amex       ");
        TenderSlotNames[3] = QStringLiteral("");
    }
    static double column(DBSERVER &t, const char *name)
    {
        return t.FieldGet(QString::fromLatin1(name)).toDouble();
    }
};

TEST_F(PaymentTest, NoteLinesStandInTheirColumns)
{
    const QDate date(2017, 3, 9);
    // The method is trimmed and put in capitals whatever way it was typed. This text has 22
    // characters, so justifying it to 41 puts 19 blanks before it.
    const QString paid = QStringLiteral("03/09/2017 PAID CHEQUE");
    // Every expected line adds up to 84 characters. A single payment has 30 blanks, 41 for the
    // text, one blank and 12 for the amount; a share of a distribution has 31 + 41 + 12, so its
    // text stands one column further right while the amount stays in place. The invoice page has
    // 28 + 43 + 1 + 12.
    struct Case {
        const char *name;
        QString note;
        // The second line depends on what is left: a balance of 60 or 0 prints as BALANCE DUE, or
        // as LAYAWAY OWING in the layaway case, while -30 prints as a credit of 30.00 without its
        // sign. A late charge of 2 gets a line of its own above the balance, and one of 0 gets
        // none.
        QString expected;
    } cases[] = {
        {"single, owing", PaymentNote(date, QStringLiteral(" Cheque  "), 40, 60, 1, false),
         kCrLf + blanks(30) + paid.rightJustified(41) + QLatin1Char(' ') +
             QStringLiteral("       40.00") + kCrLf + blanks(58) +
             QStringLiteral("BALANCE DUE          60.00")},
        {"share of a distribution, paid off",
         PaymentNote(date, QStringLiteral("cheque"), 30, 0, 1, true),
         kCrLf + blanks(31) + paid.rightJustified(41) + QStringLiteral("       30.00") + kCrLf +
             blanks(58) + QStringLiteral("BALANCE DUE           0.00")},
        {"layaway", PaymentNote(date, QStringLiteral("Cheque"), 5, 95.5, 3, false),
         kCrLf + blanks(30) + paid.rightJustified(41) + QLatin1Char(' ') +
             QStringLiteral("        5.00") + kCrLf + blanks(58) +
             QStringLiteral("LAYAWAY OWING        95.50")},
        {"credit", PaymentNote(date, QStringLiteral("Cheque"), 150, -30, 1, true),
         kCrLf + blanks(31) + paid.rightJustified(41) + QStringLiteral("      150.00") + kCrLf +
             blanks(61) + QStringLiteral("CREDIT AMT        30.00")},
        {"invoice page, late charge",
         invoicePagePaymentNote(date, QStringLiteral("Cheque"), 50, 2, 52, 1),
         kCrLf + blanks(28) + paid.rightJustified(43) + QLatin1Char(' ') +
             QStringLiteral("       50.00") + kCrLf + blanks(58) +
             QStringLiteral("  LATE CHARGE         2.00") + kCrLf + blanks(58) +
             QStringLiteral("  BALANCE DUE        52.00")},
        {"invoice page, credit",
         invoicePagePaymentNote(date, QStringLiteral("Cheque"), 50, 0, -10, 1),
         kCrLf + blanks(28) + paid.rightJustified(43) + QLatin1Char(' ') +
             QStringLiteral("       50.00") + kCrLf + blanks(61) +
             QStringLiteral("CREDIT AMT        10.00")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.note, c.expected);
        // Empty parts are skipped because of the break at the start of the note; without that the
        // first part would fail with length 0.
        for (const QString &line : c.note.split(kCrLf, Qt::SkipEmptyParts))
            EXPECT_EQ(line.length(), 84);
    }
}

TEST_F(PaymentTest, LogRecordHoldsThePayment)
{
    CurrentStaff = QStringLiteral("MARY");
    // The payment is dated the day before the clock's date, so the log shows which of the two it
    // took.
    PaymentPosting payment{QDate(2017, 3, 8),
                           QStringLiteral("Visa       "),
                           25.5,
                           1234,
                           false,
                           false,
                           paymentClientText(QStringLiteral("  "), QStringLiteral(" Ann "),
                                             QStringLiteral("Smith"), QStringLiteral("C-77"))};
    const QString log = tablePath(StoreTable::SalesLog);
    ScriptedMessages messages;
    ASSERT_TRUE(appendPaymentLogRecord(nullptr, log, payment));
    // The flags build up over the three records: the third has both layaway and distributed set,
    // which shows that distributed decides the wording.
    payment.layaway = true;
    ASSERT_TRUE(appendPaymentLogRecord(nullptr, log, payment));
    payment.distributed = true;
    ASSERT_TRUE(appendPaymentLogRecord(nullptr, log, payment));

    DBSERVER t(log, true, true);
    ASSERT_EQ(t.RecCount(), 3u);
    t.GoTo(1);
    EXPECT_EQ(t.FieldGet("SALEDATE").toDate(), QDate(2017, 3, 8));
    // The date came from the payment, but the time comes from the clock, with its seconds dropped.
    EXPECT_EQ(t.FieldGet("SALESTIME").toString(), QStringLiteral("14:07"));
    EXPECT_EQ(t.FieldGet("STAFF").toString().trimmed(), QStringLiteral("MARY"));
    EXPECT_EQ(t.FieldGet("INVNO").toString().trimmed(), QStringLiteral("POS-1234"));
    EXPECT_EQ(t.FieldGet("PROD").toString().trimmed(), QStringLiteral("PAYMENT ON INVOICE #1234"));
    // A payment is logged as one item, so price and total both hold the amount paid.
    EXPECT_DOUBLE_EQ(column(t, "QTY"), 1);
    EXPECT_DOUBLE_EQ(column(t, "PRICE"), 25.5);
    EXPECT_DOUBLE_EQ(column(t, "TOTAL"), 25.5);
    // This field is compared untrimmed, so the check covers the padding as well as the capitals.
    EXPECT_EQ(t.FieldGet("MOP").toString(), QStringLiteral("VISA            "));
    EXPECT_EQ(t.FieldGet("SALESTATUS").toString().trimmed(), QStringLiteral("PAYMENT"));
    // The first name part was only blanks and is left out, and " Ann " is trimmed before it is
    // joined, so no stray blanks appear between the parts.
    EXPECT_EQ(t.FieldGet("CLIENT").toString().trimmed(), QStringLiteral("Ann Smith"));
    EXPECT_EQ(t.FieldGet("CUSTNO").toString().trimmed(), QStringLiteral("C-77"));
    EXPECT_TRUE(t.FieldGet("PLU").toString().trimmed().isEmpty());
    t.GoTo(2);
    EXPECT_EQ(t.FieldGet("PROD").toString().trimmed(), QStringLiteral("PAYMENT ON LAYAWAY #1234"));
    t.GoTo(3);
    EXPECT_EQ(t.FieldGet("PROD").toString().trimmed(),
              QStringLiteral("PAYMENT ON MULTIPLE INVOICES"));
    // A payment spread over several invoices belongs to no single one, so its number is written as
    // 0 even though the payment still carries 1234.
    EXPECT_EQ(t.FieldGet("INVNO").toString().trimmed(), QStringLiteral("POS-0"));

    // A log that cannot be opened takes nothing and says so to the caller.
    EXPECT_FALSE(appendPaymentLogRecord(nullptr, station.program("nothere.dbf"), payment));
}

TEST_F(PaymentTest, DrawerPostingGoesBySlotPosition)
{
    const QString file = tablePath(StoreTable::DrawerTotals);
    // The table is made afresh with no records, so the first case has to create the record that
    // the later ones add to.
    QFile::remove(file);
    MKDBF(QStringLiteral("EXITOT"), file);
    struct Case {
        const char *name;
        QString method;
        bool layaway;
        // At the register "AMEX" does not match the slot named "Amex", so capitals count. The
        // unpadded "Cash" finds its slot under both settings, but for a layaway the register posts
        // to R_LAYAWAY and the invoice window to R_ACCOUNT.
        DrawerSlotMatch match;
        // The column follows the position of the slot and not its name: "Amex" is in the third
        // slot, so its money goes to R_MC and R_AMEX stays as it was.
        const char *slot; // nullptr: no slot column
        const char *account;
        // A payment of 20 lowers R_ACCOUNT by 20 but raises R_LAYAWAY by 20. The account moves
        // even when no slot matches the method.
        double accountChange;
    } cases[] = {
        {"cash on an invoice", QStringLiteral("Cash       "), false, DrawerSlotMatch::Register,
         "R_CASH", "R_ACCOUNT", -20},
        {"slot 3 feeds R_MC", QStringLiteral("AMEX       "), false, DrawerSlotMatch::Register,
         nullptr, "R_ACCOUNT", -20},
        {"slot 3 by name", QStringLiteral("Amex       "), false, DrawerSlotMatch::Register, "R_MC",
         "R_ACCOUNT", -20},
        {"layaway", QStringLiteral("Cash       "), true, DrawerSlotMatch::Register, "R_CASH",
         "R_LAYAWAY", 20},
        {"typed without blanks at the register", QStringLiteral("Cash"), true,
         DrawerSlotMatch::Register, "R_CASH", "R_LAYAWAY", 20},
        {"typed without blanks in the window", QStringLiteral("Cash"), true,
         DrawerSlotMatch::InvoiceWindow, "R_CASH", "R_ACCOUNT", -20},
    };
    ScriptedMessages messages;
    const PaymentPosting base{QDate(2017, 3, 8), {}, 20, 1, false, false, {}};
    // All cases post to the same record, so each is judged by the change it makes. After the six,
    // R_CASH holds 80, R_MC 20, R_ACCOUNT -80 and R_LAYAWAY 40.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PaymentPosting payment = base;
        payment.method = c.method;
        payment.layaway = c.layaway;
        // These zeros stand as the earlier amounts when the table has no record yet, as in the
        // first case.
        double before[8] = {}, account = 0;
        static const char *const kSlots[] = {"R_CASH",     "R_VISA",    "R_MC", "R_AMEX",
                                             "R_DISCOVER", "R_STORECD", "R_OC", "R_CHEQUE"};
        {
            // The inner block ends the life of this table object before the posting starts, so the
            // posting does not meet a table still held open here.
            DBSERVER t(file, true, true);
            if (t.RecCount() > 0) {
                t.GoBottom();
                for (int i = 0; i < 8; ++i)
                    before[i] = column(t, kSlots[i]);
                account = column(t, c.account);
            }
        }
        ASSERT_TRUE(postDrawerPayment(nullptr, file, payment, c.match));
        DBSERVER t(file, true, true);
        // The first payment gives an empty table its record.
        ASSERT_EQ(t.RecCount(), 1u);
        t.GoBottom();
        // All eight columns are compared, so money landing in a wrong slot fails the test as
        // surely as money missing from the right one.
        for (int i = 0; i < 8; ++i)
            EXPECT_DOUBLE_EQ(
                column(t, kSlots[i]),
                before[i] + (c.slot && QLatin1String(c.slot) == QLatin1String(kSlots[i]) ? 20 : 0))
                << kSlots[i];
        EXPECT_DOUBLE_EQ(column(t, c.account), account + c.accountChange);
        EXPECT_EQ(t.FieldGet("SALES_DATE").toDate(), QDate(2017, 3, 8));
        EXPECT_EQ(t.FieldGet("SALES_TIME").toString(), QStringLiteral("14:07"));
        EXPECT_DOUBLE_EQ(column(t, "R_TOTAL"), 0);
    }
}

} // namespace
