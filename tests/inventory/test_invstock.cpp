// The inventory window's stock entry dialogs (receiving, counts, price
// changes), run from the window's commands over a real inventory and read
// back from the table file.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "controls/windowargs.h"
#include "controls/windows.h"
#include "inventory/invstock.h"
#include "invtools_fixture.h"
#include "support/scoped_window.h"
#include "tables/documents.h"
#include "tables/locks.h"

namespace
{

// Queues the steps for the next dialog a window command opens, so this call comes before the
// command. The steps are copied into the handler, but the tests pass lambdas that capture locals
// by reference, so the command has to run while those locals are alive.
template <class Dialog>
void runDialog(ScriptedDialogs &dialogs, const std::function<void(Dialog *)> &steps)
{
    dialogs.then([steps](QDialog *d) {
        auto *dialog = qobject_cast<Dialog *>(d);
        // EXPECT instead of ASSERT, because this lambda returns an int and ASSERT needs a void
        // function. A dialog of another type fails the test and skips the steps instead of
        // dereferencing null.
        EXPECT_NE(dialog, nullptr);
        if (dialog)
            steps(dialog);
        return int(QDialog::Accepted);
    });
}

// Fills the fields but presses nothing; the callers follow it with OKBUTTON. Cost and price
// default to empty strings, which wipe whatever an earlier entry left in those fields.
void enter(StockEntryDialog *d, const char *code, const char *quantity, const char *cost = "",
           const char *price = "")
{
    d->edit("STOCKCODE")->setText(QString::fromLatin1(code));
    d->edit("QTYRECVD")->setText(QString::fromLatin1(quantity));
    if (d->findChild<QLineEdit *>(QStringLiteral("COSTEACH"))) {
        d->edit("COSTEACH")->setText(QString::fromLatin1(cost));
        d->edit("PRICEEACH")->setText(QString::fromLatin1(price));
    }
}

// A text that ends in a line break gives an empty last element, so the newest entry stands at
// size() - 2 and one more entry raises the size by one.
QStringList trailLines(StockEntryDialog *d)
{
    return d->MLEAUDITTRAIL()->toPlainText().split(QLatin1Char('\n'));
}

// The lines of the text the dialog's Print hands to the report preview.
class PrintedLines : public PrintFilePreview
{
  public:
    bool preview(QWidget *, const QString &) override
    {
        lines.clear();
        DBSERVER table(PrintFile, false);
        // trimmed() turns a line of blanks into an empty string, which the empty-line checks below
        // depend on. It also drops indentation, so prefixes are compared from the first visible
        // character.
        for (table.GoTop(); !table.EOF_(); table.Skip())
            lines << table.FieldGet(QStringLiteral("LINE")).toString().trimmed();
        return true;
    }
    QStringList lines;
};

// The trail's own line breaks print: the empty line before the receiving
// trail's heading, and the break after its last entry before the total.
void expectTrailPrinted(const QStringList &lines, bool emptyLineFirst, const QString &lastEntry,
                        const QString &closing)
{
    SCOPED_TRACE(lines.join('|').toStdString());
    int title = 0;
    while (title < lines.size() && !lines.at(title).startsWith("AUDIT TRAIL OF"))
        ++title;
    // One empty line stands between title and heading, or two when the trail itself starts with
    // one. With the title at index 4 the heading is expected at 6 or 7, and the loop checks the
    // lines between.
    const int heading = title + (emptyLineFirst ? 3 : 2);
    for (int i = title + 1; i < heading; ++i)
        EXPECT_EQ(lines.value(i), "");
    EXPECT_TRUE(lines.value(heading).startsWith("CODE             ITEM"));
    // With a closing text the last four lines are entry, empty, empty, total: of 12 lines the
    // entry is at index 8 and the total at 11. Without one the entry is the last line.
    const int last = int(lines.size()) - (closing.isEmpty() ? 1 : 4);
    EXPECT_TRUE(lines.value(last).startsWith(lastEntry));
    if (!closing.isEmpty()) {
        EXPECT_EQ(lines.value(last + 1), "");
        EXPECT_EQ(lines.value(last + 2), "");
        EXPECT_EQ(lines.value(last + 3), closing);
    }
}

} // namespace

TEST_F(InventoryToolsTest, ReceivingBooksEachEntryAndLogsIt)
{
    addItems({{"R1", "Rake", "", 10}, {"S2", "Spade", "", -3}, {"T3", "Twine", "", 4}});
    put(1, "AVGCOST", 4.0);
    put(1, "LASTCOST", 4.0);
    put(3, "LASTCOST", 2.0);
    put(3, "UNITPRICE1", 3.5);
    struct Case {
        const char *code, *quantity, *cost, *price;
        quint32 recno;
        double onhand, avgcost, lastcost, price1;
        const char *line; // the trail's last entry, empty for none
    };
    // R1: 10 on hand at average 4 plus 5 at 10 gives 90 / 15 = 6. S2 goes from -3 to 2, and its 50
    // of cost over 2 pieces gives 25. T3 comes without a cost, so its line uses the last cost, 2.5
    // x 2 = 5.00, while average and last cost stay. The rows build on each other: T3 stands at 6.5
    // for three rows and then goes to 7.5.
    const Case cases[] = {
        {"R1", "5", "10", "", 1, 15, 6, 10, 0,
         "R1               Rake                               15.00     5.00   10.00    50.00"},
        {"S2", "5", "10", "", 2, 2, 25, 10, 0,
         "S2               Spade                               2.00     5.00   10.00    50.00"},
        {"T3", "2.5", "", "3.50", 3, 6.5, 0, 2, 3.5,
         "T3               Twine                               6.50     2.50    2.00     5.00"},
        {"T3", "", "9", "", 3, 6.5, 0, 2, 3.5, ""}, // no quantity: nothing
        {"", "4", "9", "", 3, 6.5, 0, 2, 3.5, ""},  // no code: nothing
        {"T3", "1", "", "4", 3, 7.5, 0, 2, 4, ""},
    };
    open();
    double total = -1;
    runDialog<MANUALSHIPMENT>(dialogs, [&](MANUALSHIPMENT *d) {
        EXPECT_EQ(d->edit("STOCKCODE")->text(), "") << "the window passes no code";
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.code) + " " + c.quantity);
            const int before = trailLines(d).size();
            enter(d, c.code, c.quantity, c.cost, c.price);
            d->OKBUTTON();
            EXPECT_DOUBLE_EQ(get(c.recno, "ONHAND").toDouble(), c.onhand);
            EXPECT_DOUBLE_EQ(get(c.recno, "AVGCOST").toDouble(), c.avgcost);
            EXPECT_DOUBLE_EQ(get(c.recno, "LASTCOST").toDouble(), c.lastcost);
            EXPECT_DOUBLE_EQ(get(c.recno, "UNITPRICE1").toDouble(), c.price1);
            if (*c.line) {
                EXPECT_EQ(trailLines(d).value(trailLines(d).size() - 2), c.line);
                EXPECT_TRUE(d->edit("STOCKCODE")->text().isEmpty());
            } else if (QByteArray(c.code) == "T3" && QByteArray(c.quantity) == "1") {
                EXPECT_EQ(trailLines(d).size(), before + 1);
            } else {
                EXPECT_EQ(trailLines(d).size(), before);
            }
        }
        const QStringList lines = trailLines(d);
        EXPECT_EQ(lines.value(0), "");
        EXPECT_EQ(lines.value(1), "CODE             ITEM\t" + QString(27, ' ') +
                                      "ONHAND  RECEIVED   COST    TOTAL");
        EXPECT_EQ(lines.value(2), "");
        // Copied out because d is in scope only inside the steps. The expected 100 is 50 for R1
        // plus 50 for S2; entries made without a cost add nothing, so T3's 5.00 is not in it.
        total = d->NTOTALCOST;
        PrintedLines printed;
        ScopedService<PrintFilePreview> previewing{printed};
        d->PRINTBUTTON();
        expectTrailPrinted(printed.lines, true, "T3", "TOTAL COST: 100.00");

        // A code in lower case is not found; No leaves the fields filled.
        messages.answer(MessageReply::No);
        enter(d, "r1", "1");
        d->OKBUTTON();
        EXPECT_EQ(messages.last().title, "NOT FOUND");
        EXPECT_EQ(d->edit("STOCKCODE")->text(), "r1");

        // An item held elsewhere is left alone and said to be in use.
        DBSERVER other(ActiveInventoryFile, true, false);
        other.GoTo(1);
        // The lock is held through a second DBSERVER on the same file. A failing ASSERT returns
        // from the steps lambda only; the checks after the window command still run.
        ASSERT_TRUE(other.RLock());
        messages.answer(MessageReply::Cancel);
        enter(d, "R1", "1", "1");
        d->OKBUTTON();
        other.Unlock();
        EXPECT_EQ(messages.last().text, "Sorry - the inventory record for item R1  is in use "
                                        "and cannot be modified right now. Please try again.");
        EXPECT_DOUBLE_EQ(get(1, "ONHAND").toDouble(), 15);
    });
    window->INVENTORYSHIPMENT();
    EXPECT_DOUBLE_EQ(total, 100);
    EXPECT_EQ(get(1, "RECVD").toDouble(), 5);
    EXPECT_EQ(get(1, "LASTSHIP").toDate(), QDate(2026, 3, 9));
}

// An item picked with Find brings its cost and price into the entry; OK
// books them as they are kept, a cost of three decimals unchanged.
TEST_F(InventoryToolsTest, ReceivingAnItemPickedWithFindKeepsItsCost)
{
    addItems({{"R1", "Rake", "", 10}});
    put(1, "LASTCOST", 2.125);
    put(1, "AVGCOST", 2.125);
    put(1, "UNITPRICE1", 3.5);
    open();
    // Takes the place of the find window: it opens nothing and leaves the pick in the globals
    // DialogText and DialogNumber, with the code padded to 16 characters. The named variable keeps
    // the replacement in force until the test ends.
    auto find = testsupport::ScopedWindow::with<TableWindowArgs>(
        QStringLiteral("INVENTORYFIND"), [](QWidget *, const TableWindowArgs &) -> QWidget * {
            DialogText = QStringLiteral("R1").leftJustified(16);
            DialogNumber = 1;
            return nullptr;
        });
    runDialog<MANUALSHIPMENT>(dialogs, [&](MANUALSHIPMENT *d) {
        d->FINDBUTTON();
        // The cost must show its third decimal, as a field rounded to 2.13 would not lead to the
        // 2.125 checked below; the price shows two.
        EXPECT_EQ(d->edit("COSTEACH")->text(), "2.125");
        EXPECT_EQ(d->edit("PRICEEACH")->text(), "3.50");
        d->edit("QTYRECVD")->setText(QStringLiteral("2"));
        d->OKBUTTON();
    });
    window->INVENTORYSHIPMENT();
    EXPECT_DOUBLE_EQ(get(1, "ONHAND").toDouble(), 12);
    EXPECT_DOUBLE_EQ(get(1, "LASTCOST").toDouble(), 2.125);
    EXPECT_DOUBLE_EQ(get(1, "AVGCOST").toDouble(), 2.125);
    EXPECT_DOUBLE_EQ(get(1, "UNITPRICE1").toDouble(), 3.5);
}

TEST_F(InventoryToolsTest, CountsReplaceOnHandByCodeOrByAutoStep)
{
    // By stock code the records come as 1, 3, 2, 4, with the blank code first, so stepping by
    // record number would reach Bolt before Axe and fail the checks.
    addItems({{"", "Blank code", "", 1},
              {"B2", "Bolt", "", 7},
              {"A1", "Axe", "", 3},
              {"C3", "Cord", "", 2}});
    open();
    window->OINVENTORY()->GoTo(4);
    runDialog<MANUALADJUST>(dialogs, [&](MANUALADJUST *d) {
        // By code: an empty count is 0; an equal count adds no line.
        enter(d, "A1", "");
        d->OKBUTTON();
        EXPECT_DOUBLE_EQ(get(3, "ONHAND").toDouble(), 0);
        QStringList lines = trailLines(d);
        EXPECT_EQ(lines.value(0), "CODE             ITEM\t" + QString(27, ' ') + "QTY");
        EXPECT_EQ(lines.value(2), "A1               Axe                               0.00");
        enter(d, "B2", "7");
        d->OKBUTTON();
        EXPECT_EQ(trailLines(d).size(), lines.size());
        EXPECT_EQ(d->edit("STOCKCODE")->text(), "B2");

        // Auto Step starts at the first coded item in stock-code order; a
        // code typed over it still adjusts that item.
        messages.answer(MessageReply::Yes);
        d->AUTOBUTTON();
        EXPECT_TRUE(d->LAUTO);
        EXPECT_EQ(d->edit("STOCKCODE")->text().trimmed(), "A1");
        EXPECT_EQ(d->windowTitle().trimmed(), "Axe");
        d->edit("STOCKCODE")->setText("C3");
        d->edit("QTYRECVD")->setText("-4");
        d->OKBUTTON();
        // Record 3 is Axe, the item being stepped on, and takes the -4; record 4 is Cord, whose
        // code was typed, and keeps its 2. A negative count is accepted as typed.
        EXPECT_DOUBLE_EQ(get(3, "ONHAND").toDouble(), -4);
        EXPECT_DOUBLE_EQ(get(4, "ONHAND").toDouble(), 2);
        EXPECT_TRUE(trailLines(d).join('\n').contains("C3               Axe"));
        EXPECT_EQ(d->edit("STOCKCODE")->text().trimmed(), "B2");
        d->OKBUTTON(); // B2 unchanged, on to C3
        EXPECT_EQ(d->edit("STOCKCODE")->text().trimmed(), "C3");
        d->edit("QTYRECVD")->setText("5");
        d->OKBUTTON();
        EXPECT_DOUBLE_EQ(get(4, "ONHAND").toDouble(), 5);
        // OK on the last coded item finds no next one: the count is saved, the mode switches
        // itself off and the message appears.
        EXPECT_FALSE(d->LAUTO);
        EXPECT_EQ(messages.last().text, "End of inventory reached.");
        PrintedLines printed;
        ScopedService<PrintFilePreview> previewing{printed};
        d->PRINTBUTTON();
        expectTrailPrinted(printed.lines, false, "C3", {});
    });
    window->INVENTORYONHANDADJUST();
    EXPECT_EQ(window->OINVENTORY()->OrderNumber(), 1);
    EXPECT_EQ(window->OINVENTORY()->RecNo(), 4u);
}

TEST_F(InventoryToolsTest, AutoStepWithoutACodedItemStops)
{
    addItems({{"", "No code", "", 1}});
    open();
    runDialog<MANUALADJUST>(dialogs, [&](MANUALADJUST *d) {
        messages.answer(MessageReply::Yes);
        d->AUTOBUTTON();
        EXPECT_FALSE(d->LAUTO);
        EXPECT_EQ(messages.last().text, "End of inventory reached.");
    });
    window->INVENTORYONHANDADJUST();
}

TEST_F(InventoryToolsTest, PriceChangesApplyToFlaggedItems)
{
    // Percentages come as fractions: 19.99 x 1.10 = 21.989 becomes 22.00, and 17.99 x 1.10 =
    // 19.789 becomes 19.79 when the last argument is false. With it true the cents move up to a 5
    // or a 0, as 10.03 to 10.05, but a fixed amount skips this: 10.00 + 0.03 stays 10.03.
    EXPECT_DOUBLE_EQ(PCADJUST::adjustedPrice(19.99, 0.10, true, true), 22.00);
    EXPECT_DOUBLE_EQ(PCADJUST::adjustedPrice(17.99, 0.10, true, false), 19.79);
    EXPECT_DOUBLE_EQ(PCADJUST::adjustedPrice(19.99, -0.10, true, true), 18.00);
    EXPECT_DOUBLE_EQ(PCADJUST::adjustedPrice(10.03, 0, true, true), 10.05);
    EXPECT_DOUBLE_EQ(PCADJUST::adjustedPrice(10.00, 0.03, false, true), 10.03);

    struct Case {
        const char *amount;
        bool decrease, fixed, price2;
        double price1, price2After; // item 1 afterwards (19.99 / 17.99)
        const char *result;
    };
    // The direction comes from the button, not from the sign: -0.03 without the decrease choice
    // still raises 10.00 to 10.03. Raising 10.00 by 12.5 percent gives 11.25, which goes on up to
    // 11.30. Price 2 gets no such step: 17.99 plus 10 percent is 19.79.
    const Case cases[] = {
        {"10", false, false, true, 22.00, 19.79, "1 items adjusted."},
        {"12.5", false, false, false, 11.30, 17.99, "1 items adjusted."},
        {"-0.03", false, true, false, 10.03, 17.99, "1 items adjusted."},
        {"10", true, false, false, 18.00, 17.99, "1 items adjusted."},
        {"abc", false, false, false, 19.99, 17.99,
         "No adjustments made. Please check your numbers."},
    };
    addItems({{"P1", "Pot", "", 0, true}, {"Q2", "Pan", "", 0, false}});
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        const double start = QByteArray(c.amount) == "12.5" || c.fixed ? 10.00 : 19.99;
        put(1, "UNITPRICE1", start);
        put(1, "UNITPRICE2", 17.99);
        put(2, "UNITPRICE1", 5.00);
        window->OINVENTORY()->GoTo(2);
        // Only an amount that can be used leads to a question, so the refused row queues no
        // answer.
        if (QByteArray(c.result) != "No adjustments made. Please check your numbers.")
            messages.answer(MessageReply::Yes);
        dialogs.then([&c](QDialog *dialog) {
            auto *d = qobject_cast<PCADJUST *>(dialog);
            if (c.decrease)
                d->radio("DECREASEBUTTON")->click();
            if (c.fixed)
                d->radio("FIXEDAMTBUTTON")->click();
            d->check("PRICE2CHECKBOX")->setChecked(c.price2);
            d->SLEPERCENT()->setText(QString::fromLatin1(c.amount));
            d->OKBUTTON();
            return d->result();
        });
        window->INVENTORYPRICEADJUST();
        EXPECT_DOUBLE_EQ(get(1, "UNITPRICE1").toDouble(), c.price1);
        EXPECT_DOUBLE_EQ(get(1, "UNITPRICE2").toDouble(), c.price2After);
        EXPECT_DOUBLE_EQ(get(2, "UNITPRICE1").toDouble(), 5.00) << "not flagged";
        EXPECT_EQ(messages.last().text, c.result);
    }
    EXPECT_EQ(window->OINVENTORY()->RecNo(), 2u) << "Pan is first by name";
}
