// Item entry at the register: random-weight barcodes, the look-up of a
// scanned code, the lines ADDITEM appends in its modes, the tag-along item,
// the pick list and the item-detail dialog opened by name.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "common/clock.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/entry/itementry.h"
#include "register/entry/randomweight.h"
#include "register/sale/registerargs.h"
#include "register_station.h"
#include "support/manual_clock.h"
#include "support/scoped_window.h"
#include "xbase/cdx.h"

namespace
{

TEST(RandomWeightBarcode, EachLayoutCutsItsPrice)
{
    struct Case {
        const char *code;
        const char *layout;
        bool accepted;
        const char *amount; // empty: not a random-weight code
    };
    const Case cases[] = {
        {"212345004997", "UPC-12 With 4 Digit Price", true, "04.99"},
        {"212345004997", "UPC-12 With 5 Digit Price", true, "004.99"},
        {"2123450012345", "EAN-13 With 5 Digit Price", true, "012.34"},
        {"2123450012345", "EAN-13 With 6 Digit Price", true, "0012.34"},
        {" 212345004997 ", "UPC-12 With 4 Digit Price", true, "04.99"},
        {"212345004997", "UPC-12 With 4 Digit Price", false, ""}, // the location does not scan them
        {"312345004997", "UPC-12 With 4 Digit Price", true, ""},
        {"21234500499", "UPC-12 With 4 Digit Price", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.layout);
        const auto code = decodeRandomWeight(c.code, c.layout, c.accepted);
        ASSERT_EQ(code.has_value(), *c.amount != 0);
        if (!code)
            continue;
        EXPECT_EQ(code->itemCode, "12345");
        EXPECT_EQ(code->amountText, c.amount);
        EXPECT_DOUBLE_EQ(code->amount, QString(c.amount).toDouble());
    }
}

TEST(ItemEntryRules, FloorModCarriesTheSignOfTheDivisor)
{
    EXPECT_DOUBLE_EQ(FLOORMOD(2.00, 1), 0);
    EXPECT_DOUBLE_EQ(FLOORMOD(1.50, 1), 0.5);
    EXPECT_DOUBLE_EQ(FLOORMOD(-1.5, 1), 0.5);
    EXPECT_DOUBLE_EQ(FLOORMOD(7, 0), 7);
    EXPECT_EQ(itemDisplayText("TEA", 2, 4.25, false), QString("\x1f\x14TEA\r\n2 @ 4.25"));
    EXPECT_EQ(itemDisplayText("TEA", 1.5, 4.25, true),
              QString("\x1f\x14TEA\r\nSPECIAL 1.50 @ 4.25"));
}

using ItemEntry = RegisterStation;

// The 84-column row of a sold item: code, description, size, quantity,
// price, line code and total in their columns.
QString itemRow(const char *code, const char *description, const char *size, const char *qty,
                const char *price, const char *lineCode, const char *total)
{
    return QString(code).leftJustified(17) + QString(description).leftJustified(30) + ' ' +
           QString(size).leftJustified(6) + ' ' + QString(qty).rightJustified(8) + ' ' +
           QString(price).rightJustified(8) + lineCode + ' ' + QString(total).rightJustified(9);
}

TEST_F(ItemEntry, AScannedCodeAddsItsLineAndTheTotals)
{
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001");
    const QString row = itemRow("1001", "COFFEE BEANS 1LB", "1 LB", "1.00", "9.99", "T1", "9.99");
    ASSERT_EQ(row.size(), 84);
    EXPECT_EQ(rows(*pos), QStringList({row}));
    EXPECT_EQ(pos->SLESUBTOTAL(), "9.99");
    EXPECT_EQ(pos->SLEAMTDUE(), "9.99");
    EXPECT_TRUE(pos->PLUNUM().isEmpty());
    EXPECT_EQ(EnteredCode, "");
    EXPECT_EQ(LineQtyText, "1");

    // The same item again is a second row, never merged; the totals follow.
    scan(*pos, "1001");
    EXPECT_EQ(rows(*pos), QStringList({row, row}));
    EXPECT_EQ(pos->SLEAMTDUE(), "19.98");

    // A code that is not in the inventory adds nothing and clears the field.
    scan(*pos, "9999");
    EXPECT_EQ(messages.last().title, "SORRY");
    EXPECT_EQ(messages.last().text, "STOCK CODE 9999 NOT FOUND.");
    EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
    EXPECT_EQ(rows(*pos).size(), 2);
    EXPECT_TRUE(pos->PLUNUM().isEmpty());
}

// A clock whose waits take no time; once `letGoAt` seconds have been
// waited, `letGo` runs (a second station letting go of what it held).
class LettingGoClock : public ManualClock
{
  public:
    void wait(double seconds) override
    {
        ManualClock::wait(seconds);
        if (letGo && letGoAt >= 0 && elapsed() >= letGoAt)
            std::exchange(letGo, {})();
    }
    double letGoAt = -1;
    std::function<void()> letGo;
};

// A second station writes to the inventory, so that the register must read
// its index again, and then holds the index file as it does while it
// writes. A seek that cannot be made in the table layer's lock wait is
// tried again; one that still fails says the table is busy, never that the
// item is not on file.
TEST_F(ItemEntry, ACodeSoughtWhileAnotherStationHoldsTheIndexIsNeverCalledMissing)
{
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    const QString index = QFileInfo(ActiveInventoryFile).path() + "/" +
                          QFileInfo(ActiveInventoryFile).baseName() + ".CDX";
    // Neither code is the item the inventory stands on when it is scanned.
    const struct {
        const char *label;
        const char *code;
        double letGoAt; // seconds of the register's waits; -1: held for good
        bool added;
    } cases[] = {{"let go while the register waits", "2002", 2.5, true},
                 {"held for good", "10050", -1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        {
            INVENTORYSERVER other(ActiveInventoryFile, true, false);
            other.SetOrder(INVENTORYSERVER::ByCode);
            ASSERT_TRUE(other.Seek(QString("1002").leftJustified(16)));
            ASSERT_TRUE(other.RLock());
            other.PROD(QString("TEA BOX ") + c.label);
            other.Commit();
            other.Unlock();
        }
        xbase::CdxFile held;
        ASSERT_TRUE(held.open(index.toStdString(), false, true));
        ASSERT_TRUE(held.beginUpdate());
        LettingGoClock clock;
        clock.letGoAt = c.letGoAt;
        clock.letGo = [&held] { (void)held.endUpdate(); };
        ScopedService<Clock> scopedClock(clock);
        const qsizetype before = rows(*pos).size();
        messages.clear();
        ASSERT_NE(pos->OINVENTORY->PLU().trimmed(), c.code);
        scan(*pos, c.code);
        if (c.added) {
            EXPECT_EQ(rows(*pos).size(), before + 1);
            EXPECT_EQ(messages.count(), 0u);
        } else {
            (void)held.endUpdate();
            EXPECT_EQ(rows(*pos).size(), before);
            ASSERT_EQ(messages.count(), 1u);
            EXPECT_EQ(messages.last().title, "FILE BUSY");
            EXPECT_TRUE(messages.last().text.startsWith("Server Status: Index file "))
                << messages.last().text.toStdString();
            EXPECT_TRUE(messages.last().text.endsWith(" is locked by another user"))
                << messages.last().text.toStdString();
        }
        EXPECT_TRUE(pos->PLUNUM().isEmpty());
    }
}

TEST_F(ItemEntry, TheQuantityButtonSetsTheNextLineOnly)
{
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    dialogs.then([](QDialog *pad) {
        PadText = "3";
        EXPECT_EQ(pad->windowTitle(), "ENTER THE QUANTITY SOLD...");
        return int(QDialog::Accepted);
    });
    pos->QTYBUTTON1();
    EXPECT_EQ(pos->OCCQTYBUTTON1->text(), "Qty 3");
    scan(*pos, "1001");
    scan(*pos, "1001");
    EXPECT_EQ(rows(*pos).value(0).mid(55, 8), "    3.00");
    EXPECT_EQ(rows(*pos).value(0).mid(75, 9), "    29.97");
    EXPECT_EQ(rows(*pos).value(1).mid(55, 8), "    1.00");
    EXPECT_EQ(pos->OCCQTYBUTTON1->text(), "Qty 1");
}

TEST_F(ItemEntry, ARandomWeightLabelSellsItsPackage)
{
    setSetupField("UPCWEIGHT", true);
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "210050012865"); // 12.86 worth of cheese at 8.99
    EXPECT_EQ(rows(*pos),
              QStringList({itemRow("10050", "CHEDDAR PER LB", "", "1.43", "8.99", "  ", "12.86")}));

    // A label of an item the inventory does not hold: the entry keeps the
    // field's text (the OK button empties it afterwards).
    EnteredCode = "277777012865";
    pos->PLUNUM(EnteredCode);
    pos->POSADDITEM("PURCHASE", EnteredCode);
    EXPECT_EQ(messages.last().title, "RANDOM WEIGHT BARCODE ITEM");
    EXPECT_EQ(messages.last().text, "Stock code 77777 was not found.");
    EXPECT_EQ(pos->PLUNUM(), "277777012865");
    EXPECT_EQ(rows(*pos).size(), 1);
}

TEST_F(ItemEntry, ATagAlongItemFollowsWithTheQuantitySold)
{
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    LineQtyText = "2";
    scan(*pos, "2001");
    EXPECT_EQ(rows(*pos),
              QStringList({itemRow("2001", "FLASHLIGHT", "", "2.00", "15.00", "  ", "30.00"),
                           itemRow("2002", "BATTERY PACK", "", "2.00", "3.50", "T1", "7.00")}));
    EXPECT_FALSE(pos->LTAGALONG);
}

TEST_F(ItemEntry, AKitWithoutComponentsIsSoldAsAStandardItem)
{
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "3001");
    ASSERT_EQ(rows(*pos).size(), 1);
    pos->OINVENTORY->Seek(QString("3001").leftJustified(16));
    EXPECT_EQ(pos->OINVENTORY->ITEMTYPE().trimmed(), "STANDARD");
}

// Components given to the kit at another station while this one waits for
// the kit's record: the kit is read again under the lock and stays a kit.
TEST_F(ItemEntry, AKitGivenComponentsMeanwhileAtAnotherStationStaysAKit)
{
    // The lock's waits pass on the test's clock.
    ManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    ScopedService<Clock> useClock(clock);
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    auto other = std::make_shared<INVENTORYSERVER>(ActiveInventoryFile, true, false);
    other->SetOrder(INVENTORYSERVER::ByCode);
    ASSERT_TRUE(other->Seek(QString("3001").leftJustified(16)) && other->Found());
    ASSERT_TRUE(other->RLock());
    messages.answer(MessageReply::Retry, [other] {
        other->KIT("|1001,COFFEE BEANS 1LB,1.00|");
        other->Commit();
        other->Unlock();
    });
    scan(*pos, "3001");
    EXPECT_EQ(messages.boxes().at(0).title, "RECORD BUSY");
    ASSERT_EQ(rows(*pos).size(), 1);
    pos->OINVENTORY->Seek(QString("3001").leftJustified(16));
    EXPECT_EQ(pos->OINVENTORY->ITEMTYPE().trimmed(), "KIT");
}

// Without fast scan, or for an item not in stock, the item-detail dialog
// settles the line; where the program has none the item's own values hold.
TEST_F(ItemEntry, TheItemDetailDialogSettlesTheLineWhenThereIsOne)
{
    station().settings().WRITESTRING("POS", "Fast Scan", "FALSE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1002");
    EXPECT_EQ(rows(*pos),
              QStringList({itemRow("1002", "TEA BOX", "", "1.00", "4.25", "TB", "4.25")}));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    QString modeSeen;
    testsupport::ScopedWindow detail = testsupport::ScopedWindow::with<RegisterItemArgs>(
        "POSITEMDETAIL", [&](QWidget *owner, const RegisterItemArgs &args) -> QWidget * {
            EXPECT_EQ(args.inventory, pos->OINVENTORY);
            EXPECT_EQ(args.inventory->PLU().trimmed(), "1002");
            EXPECT_EQ(LinePriceText, "4.25");
            EXPECT_EQ(LineQtyText, "1.00");
            modeSeen = args.mode;
            auto *dialog = new QDialog(owner);
            dialog->setObjectName("POSITEMDETAIL");
            return dialog;
        });
    dialogs.then([](QDialog *) {
        DialogText = "2";
        LineQtyText = "2";
        LinePriceText = "3.75";
        return int(QDialog::Accepted);
    });
    scan(*pos, "1002");
    EXPECT_EQ(modeSeen, "PURCHASE");
    EXPECT_EQ(rows(*pos).value(1), itemRow("1002", "TEA BOX", "", "2.00", "3.75", "TB", "7.50"));

    // Cancel adds nothing, and the totals stay.
    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    scan(*pos, "1002");
    EXPECT_EQ(rows(*pos).size(), 2);
    EXPECT_EQ(pos->SLEAMTDUE(), "11.75");
    EXPECT_EQ(pos->OCCQTYBUTTON1->text(), "Qty 1");
}

TEST_F(ItemEntry, ReturnsComeThroughThePickListAndCountAgainstTheSale)
{
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    scan(*pos, "1001");

    // Without a pick list the return says so and adds nothing.
    pos->POSRETURN();
    EXPECT_EQ(messages.last().text, "The Pick List window is not available in this version yet.");
    EXPECT_EQ(rows(*pos).size(), 1);

    testsupport::ScopedWindow list = testsupport::ScopedWindow::with<ItemPickListArgs>(
        "INVENTORYPICKLIST", [](QWidget *owner, const ItemPickListArgs &args) -> QWidget * {
            EXPECT_EQ(args.inventory->OrderNumber(), int(INVENTORYSERVER::ByCode));
            return new QDialog(owner);
        });
    struct Case {
        const char *code;
        MessageReply restock;
        const char *lineCode;
        const char *total;
    };
    const Case cases[] = {
        {"1001", MessageReply::Yes, "TS", "-9.99"}, // taxed, back into stock
        {"10050", MessageReply::No, "NR", "-8.99"}, // untaxed, not back into stock
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        dialogs.then(picking(*pos, c.code));
        messages.answer(c.restock);
        const qsizetype before = rows(*pos).size();
        pos->POSRETURN();
        EXPECT_EQ(messages.last().title, "OPTION");
        EXPECT_EQ(messages.last().text,
                  "DO YOU WANT THE RETURNED ITEM PUT BACK IN STOCK?\r\r( Y or N )");
        const QString row = rows(*pos).value(before);
        EXPECT_EQ(row.mid(72, 2), c.lineCode);
        EXPECT_EQ(row.mid(75).trimmed(), c.total);
        EXPECT_EQ(row.mid(55, 8), "    1.00") << "quantities stay positive";
    }
    EXPECT_EQ(pos->SLEAMTDUE(), "-8.99");
    // The taxed return has its refund note, though the station's tax rate
    // makes the refund 0.00.
    EXPECT_EQ(rows(*pos).value(2).mid(75), "     0.00");
    EXPECT_TRUE(rows(*pos).value(2).contains(" TAX1 REFUNDED"));

    // Closing the list without a choice adds nothing and leaves the entry at "0".
    dialogs.then([](QDialog *) {
        EnteredCode = "-1";
        return int(QDialog::Rejected);
    });
    pos->POSADD();
    EXPECT_EQ(rows(*pos).size(), 4);
    EXPECT_EQ(EnteredCode, "0");
}

// A taxed return writes one refund note per tax the item bears: with the
// refunded tax, or without an amount (75 characters) under tax-inclusive
// prices.
TEST_F(ItemEntry, ATaxedReturnWritesItsRefundNotes)
{
    setSetupField("TAX1NAME", "gst");
    setSetupField("TAX1", 5.0);
    setSetupField("TAX2NAME", "pst");
    setSetupField("TAX2", 8.0);
    testsupport::ScopedWindow list = withPickList();
    const QString blanks(17, ' ');
    auto refund = [&](const char *words, const char *amount) {
        return blanks + QString(words).leftJustified(58) + QString(amount).rightJustified(9);
    };
    struct Case {
        const char *code;
        bool taxIncluded;
        bool compound;
        QStringList notes;
    };
    const Case cases[] = {
        {"1001", false, false, {refund("GST TAX1 REFUNDED", "-0.50")}},
        {"1002",
         false,
         false,
         {refund("GST TAX1 REFUNDED", "-0.21"), refund("PST TAX2 REFUNDED", "-0.34")}},
        // Tax 2 on the price and tax 1: (4.25 + 0.21) x 8 % = 0.3568.
        {"1002",
         false,
         true,
         {refund("GST TAX1 REFUNDED", "-0.21"), refund("PST TAX2 REFUNDED", "-0.36")}},
        {"1001", true, false, {blanks + QString("GST TAX1 REFUNDED").leftJustified(58)}},
        {"1002",
         true,
         false,
         {blanks + QString("GST TAX1 REFUNDED").leftJustified(58),
          blanks + QString("PST TAX2 REFUNDED").leftJustified(58)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.taxIncluded ? " tax included" : "") +
                     (c.compound ? " compound" : ""));
        setSetupField("VAT", c.taxIncluded);
        setSetupField("TAXCOMP", c.compound);
        MKFILES(nullptr, {});
        POS *pos = open();
        ASSERT_NE(pos, nullptr);
        dialogs.then(picking(*pos, c.code));
        messages.answer(MessageReply::Yes);
        pos->POSRETURN();
        const QStringList shown = rows(*pos);
        ASSERT_EQ(shown.size(), 1 + c.notes.size());
        EXPECT_EQ(shown.first().mid(72, 2), "TS");
        EXPECT_EQ(shown.mid(1), c.notes);
        for (const QString &note : shown.mid(1))
            EXPECT_EQ(note.size(), c.taxIncluded ? 75 : 84);
    }
}

// An item taken in trade carries an untaxed code whatever its taxes, a
// negative total and no refund note.
TEST_F(ItemEntry, ATradeInIsUntaxedAndRefundsNoTax)
{
    setSetupField("TAX1", 5.0);
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    testsupport::ScopedWindow list = withPickList();
    for (const auto &[restock, code] :
         {std::pair{MessageReply::Yes, "NS"}, std::pair{MessageReply::No, "NR"}}) {
        SCOPED_TRACE(code);
        pos->LINEITEMS(QString());
        dialogs.then(picking(*pos, "1002"));
        messages.answer(restock);
        pos->POSADD("TRADE-IN");
        EXPECT_EQ(messages.last().text, "Do you want the trade-in put back into stock ?");
        EXPECT_EQ(rows(*pos),
                  QStringList({itemRow("1002", "TEA BOX", "", "1.00", "4.25", code, "-4.25")}));
    }
}

// Added the quick way, an item takes its sale price on the days of the sale
// and never a quantity break.
TEST_F(ItemEntry, AQuickAddTakesTheSalePriceOfTheDayAndNoBreak)
{
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    ManualClock clock(QDateTime(QDate(2026, 5, 15), QTime(12, 0)));
    ScopedService<Clock> useClock(clock);
    const QDate today = clock.today();
    setItem("1001", {{"SALEPRICE", 10.0},
                     {"SALESTART", today.addDays(-1)},
                     {"SALEEND", today},
                     {"PRICEBRK1", 5.0},
                     {"UNITPRICE2", 7.0}});
    setItem(
        "10050",
        {{"SALEPRICE", 10.0}, {"SALESTART", today.addDays(-7)}, {"SALEEND", today.addDays(-1)}});
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    LineQtyText = "10";
    scan(*pos, "1001");
    // 9.99 less round(0.999, 2)
    EXPECT_EQ(rows(*pos).value(0),
              itemRow("1001", "COFFEE BEANS 1LB", "1 LB", "10.00", "8.99", "T1", "89.90"));
    // A sale that ended yesterday: the regular price.
    scan(*pos, "10050");
    EXPECT_EQ(rows(*pos).value(1),
              itemRow("10050", "CHEDDAR PER LB", "", "1.00", "8.99", "  ", "8.99"));
}

TEST_F(ItemEntry, CreditsAndCashMovementsCarryTheirCodesAndSigns)
{
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    struct Case {
        const char *mode;
        bool coupon;
        const char *code;
        const char *total;
    };
    const Case cases[] = {
        {"CREDIT", true, "CU", "-5.00"},   {"CREDIT", false, "CR", "-5.00"},
        {"CASHBACK", false, "CA", "5.00"}, {"PAYOUT", false, "CP", "-5.00"},
        {"PAY-IN", false, "CI", "5.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        LineDescription = "STORE CREDIT";
        LinePriceText = "5.00";
        LineQtyText = "1";
        pos->LCOUPON = c.coupon;
        pos->ADDITEM(c.mode);
        const QString row = rows(*pos).last();
        EXPECT_EQ(row, QString(17, ' ') + QString("STORE CREDIT").leftJustified(30) + ' ' +
                           QString(6, ' ') + "     1.00     5.00" + c.code + ' ' +
                           QString(c.total).rightJustified(9));
        EXPECT_FALSE(pos->LCOUPON);
    }
}

TEST_F(ItemEntry, ASecondLineAfterARecurringChargeIsRefused)
{
    station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    POS *pos = open();
    ASSERT_NE(pos, nullptr);
    pos->LREPEATED = true;
    LineQtyText = "2";
    scan(*pos, "1001");
    EXPECT_EQ(messages.last().text, "You can only have one recurring charge per transaction.");
    EXPECT_TRUE(rows(*pos).isEmpty());
    EXPECT_EQ(LineQtyText, "2") << "a refused item leaves the entry values alone";
}

} // namespace
