// The sale's rows as text: the 84-column amount row column by column, the
// test that tells amount rows from notes, reading a row back, the notes and
// the line-list text.
#include <gtest/gtest.h>

#include "common/text.h"
#include "tables/saleline.h"

namespace
{

// Columns from-to (1-based, both included) of a row.
QString cols(const QString &row, int from, int to)
{
    // Columns count from 1 and QString from 0: 18 to 47 becomes mid(17, 30).
    return row.mid(from - 1, to - from + 1);
}

// The expected texts carry their padding, so a value that is right but aligned to the wrong side
// of its columns fails as well.
struct RowCase {
    const char *name;
    // Filled in the order code, description, size, quantity, unit price, line code, total.
    SaleLine line;
    const char *code;        // columns 1-17
    const char *description; // 18-47
    const char *size;        // 49-54
    const char *quantity;    // 56-63
    const char *price;       // 65-72
    const char *lineCode;    // 73-74
    const char *total;       // 76-84
};

TEST(SaleLineText, AmountRowsColumnByColumn)
{
    // The writer prints the total it is given and does not multiply: 1.5 x 0.69 is 1.035 and the
    // line already holds 1.04. A return keeps its quantity and price positive, and only the total
    // carries the minus, as in 2 x 3.00 with -6.00.
    const RowCase cases[] = {
        {"weighed quantity",
         {"4011", "BANANAS", "LB", 1.5, 0.69, "T1", 1.04},
         "4011             ",
         "BANANAS                       ",
         "LB    ",
         "    1.50",
         "    0.69",
         "T1",
         "     1.04"},
        {"return of two",
         {"A100", "GARDEN HOSE", "", 2, 3, "TS", -6},
         "A100             ",
         "GARDEN HOSE                   ",
         "      ",
         "    2.00",
         "    3.00",
         "TS",
         "    -6.00"},
        {"description cut to 30, size cut to 6",
         {"LONG1", "A DESCRIPTION LONGER THAN THIRTY CHARS", "XXLARGE", 12, 1234.5, "D ", 14814},
         "LONG1            ",
         "A DESCRIPTION LONGER THAN THIR",
         "XXLARG",
         "   12.00",
         " 1234.50",
         "D ",
         " 14814.00"},
        {"non-stock code of 17 characters",
         {"ABCDEFGHIJKLMNOPQ", "SPECIAL ORDER", "", 1, 5, "TB", 5},
         "ABCDEFGHIJKLMNOPQ",
         "SPECIAL ORDER                 ",
         "      ",
         "    1.00",
         "    5.00",
         "TB",
         "     5.00"},
        {"coupon without code",
         {"", "COUPON", "", 1, 5, "CU", -5},
         "                 ",
         "COUPON                        ",
         "      ",
         "    1.00",
         "    5.00",
         "CU",
         "    -5.00"},
    };
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString row = saleLineText(c.line);
        // The column checks below mean nothing on a row of another length, so a wrong size ends
        // the test here.
        ASSERT_EQ(row.size(), 84);
        EXPECT_EQ(cols(row, 1, 17), QString::fromLatin1(c.code));
        EXPECT_EQ(cols(row, 18, 47), QString::fromLatin1(c.description));
        EXPECT_EQ(cols(row, 48, 48), QStringLiteral(" "));
        EXPECT_EQ(cols(row, 49, 54), QString::fromLatin1(c.size));
        EXPECT_EQ(cols(row, 55, 55), QStringLiteral(" "));
        EXPECT_EQ(cols(row, 56, 63), QString::fromLatin1(c.quantity));
        EXPECT_EQ(cols(row, 64, 64), QStringLiteral(" "));
        EXPECT_EQ(cols(row, 65, 72), QString::fromLatin1(c.price));
        EXPECT_EQ(cols(row, 73, 74), QString::fromLatin1(c.lineCode));
        EXPECT_EQ(cols(row, 75, 75), QStringLiteral(" "));
        EXPECT_EQ(cols(row, 76, 84), QString::fromLatin1(c.total));
        EXPECT_TRUE(isAmountRow(row));
        // Fitting concerns the numbers only: the description and size that get cut to 30 and 6
        // characters still count as a line that fits.
        EXPECT_TRUE(saleLineFits(c.line));
        // Read back.
        EXPECT_DOUBLE_EQ(rowTotal(row), c.line.total);
        EXPECT_DOUBLE_EQ(rowQuantity(row), c.line.quantity);
        // The code comes back without its padding, and 17 blanks come back as an empty code.
        // Description and size are not compared, since a cut text cannot be restored.
        EXPECT_EQ(rowCode(row), c.line.code);
    }
}

TEST(SaleLineText, EveryNumberMustFitItsOwnColumns)
{
    // The widest numbers the columns hold, and one cent more.
    struct FitCase {
        SaleLine line;
        bool fits;
    };
    // Quantity and price have 8 columns, so 99999.99 is the most they hold. The total has 9 and
    // reaches 999999.99, but a minus takes one of them and leaves -99999.99. In the line of 11 x
    // 99999.99 only the total is too wide: 1099999.89 needs 10 characters.
    const FitCase cases[] = {
        {{"X", "X", "", 99999.99, 9.99, "T1", 999999.99}, true},
        {{"X", "X", "", 1, 99999.99, "T1", 99999.99}, true},
        {{"X", "X", "", 1, 99999.99, "TS", -99999.99}, true},
        {{"X", "X", "", 100000, 0.01, "T1", 1000}, false},
        {{"X", "X", "", 1, 100000, "T1", 100000}, false},
        {{"X", "X", "", 11, 99999.99, "T1", 1099999.89}, false},
        {{"X", "X", "", 1, 100000, "TS", -100000}, false},
    };
    for (const FitCase &c : cases) {
        // The cases have no names; this sum differs from case to case and so identifies the
        // failing one.
        SCOPED_TRACE(c.line.quantity * 1000 + c.line.total);
        EXPECT_EQ(saleLineFits(c.line), c.fits);
        const QString row = saleLineText(c.line);
        // The length holds for lines that do not fit as well, so a caller that skips saleLineFits
        // still gets 84 columns.
        ASSERT_EQ(row.size(), 84);
        if (!c.fits)
            continue;
        // A line that fits leaves the blank columns blank, so a reader of
        // the narrow columns takes each number whole.
        EXPECT_EQ(cols(row, 55, 55), QStringLiteral(" "));
        EXPECT_EQ(cols(row, 64, 64), QStringLiteral(" "));
        EXPECT_EQ(cols(row, 75, 75), QStringLiteral(" "));
        // Reads the 8 or 9 columns of each number alone, without the blank before them. A number
        // that had spilled into that blank would lose its first digit here.
        EXPECT_DOUBLE_EQ(NUMERIC(cols(row, 56, 63)), c.line.quantity);
        EXPECT_DOUBLE_EQ(NUMERIC(cols(row, 65, 72)), c.line.unitPrice);
        EXPECT_DOUBLE_EQ(NUMERIC(cols(row, 76, 84)), c.line.total);
    }

    // A wider number that reaches the writer all the same keeps its point
    // in place by taking the blank column before it; wider still, the
    // columns fill with stars and the row is a note.
    const QString big = saleLineText({"CAR", "USED CAR", "", 1, 250000, "T1", 1250000.5});
    // 250000.00 has 9 characters for 8 columns and starts in column 64; 1250000.50 has 10 for 9
    // and starts in column 75.
    EXPECT_EQ(cols(big, 64, 72), QStringLiteral("250000.00"));
    EXPECT_EQ(cols(big, 75, 84), QStringLiteral("1250000.50"));
    // The point of the total is still in column 82 with digits after it, which is why the row
    // passes as an amount row.
    EXPECT_TRUE(isAmountRow(big));
    // -1000000.00 needs 11 characters, one more than columns 75-84 offer even with the blank.
    const QString stars = saleLineText({"X", "X", "", 1, 1, "T1", -1000000});
    EXPECT_EQ(cols(stars, 75, 84), QString(10, u'*'));
    EXPECT_FALSE(isAmountRow(stars));
}

TEST(SaleLineText, NumberForms)
{
    EXPECT_EQ(fixedNumber(2.5, 8), QStringLiteral("    2.50"));
    EXPECT_EQ(fixedNumber(-0.004, 9), QStringLiteral("     0.00")); // no "-0.00"
    // The double nearest to 1.005 lies slightly below it, so plain two-decimal formatting would
    // print 1.00. The rounding has to treat the value as the decimal it was written as.
    EXPECT_EQ(fixedNumber(1.005, 8), QStringLiteral("    1.01"));   // half away from zero
    EXPECT_EQ(fixedNumber(-2.345, 9), QStringLiteral("    -2.35"));
    // 123456.78 is 9 characters wide. Stars replace the number, because a cut one would read as a
    // smaller valid amount.
    EXPECT_EQ(fixedNumber(123456.78, 8), QStringLiteral("********"));
    // The same two decimals without padding, for captions and notes that have no columns.
    EXPECT_EQ(moneyText(12.5), QStringLiteral("12.50"));
    EXPECT_EQ(moneyText(-3), QStringLiteral("-3.00"));
}

TEST(SaleLineRows, AmountRowsAndNotes)
{
    const QString amount = saleLineText({"A1", "ITEM", "", 1, 2, "T1", 2});
    QString pointButBlank = amount;
    // Index 82 is column 83, the first decimal of the total; the point stays at index 81.
    pointButBlank[82] = u' ';
    QString letterInTotal = amount;
    letterInTotal[83] = u'X';
    // The two tests are independent. A refund note under tax-inclusive prices has no amount and so
    // is no amount row, but it is still recognised as a tax refund by its words.
    struct Case {
        const char *name;
        QString row;
        bool amountRow;
        bool taxRefund;
    } cases[] = {
        {"amount row", amount, true, false},
        {"point in 82 but a blank in 83", pointButBlank, false, false},
        {"letter in 84", letterInTotal, false, false},
        {"kit heading", QStringLiteral("INCLUDES:"), false, false},
        {"short row", amount.left(83), false, false},
        {"tax refund note with amount", taxRefundNote(1, QStringLiteral("gst"), -1.30, false), true,
         true},
        {"tax refund note, tax-inclusive prices",
         taxRefundNote(2, QStringLiteral("pst"), -1.30, true), false, true},
        {"regular price note", regularPriceNote(10, 1), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isAmountRow(c.row), c.amountRow);
        EXPECT_EQ(isTaxRefundRow(c.row), c.taxRefund);
        if (!c.amountRow) {
            // Notes count as 0 cents, so a reader can add up rows without sorting out the notes
            // first.
            EXPECT_EQ(rowTotalCents(c.row), 0);
        }
    }
}

TEST(SaleLineRows, NoteTexts)
{
    const QString blanks(17, u' ');
    // The tax name is trimmed and put in capitals: " gst " becomes GST. The first argument
    // supplies the number in TAX1.
    const QString refund = taxRefundNote(1, QStringLiteral(" gst "), -1.3, false);
    ASSERT_EQ(refund.size(), 84);
    EXPECT_EQ(cols(refund, 1, 75), blanks + QStringLiteral("GST TAX1 REFUNDED").leftJustified(58));
    EXPECT_EQ(cols(refund, 76, 84), QStringLiteral("    -1.30"));
    // Whole cents, so -1.30 becomes the integer -130.
    EXPECT_EQ(rowTotalCents(refund), -130);
    const QString included = taxRefundNote(2, QStringLiteral("Pst"), -1.3, true);
    EXPECT_EQ(included, blanks + QStringLiteral("PST TAX2 REFUNDED").leftJustified(58));
    // 17 blanks and 58 columns of words, with no amount after them. The padding stays, and at 75
    // columns the row is too short to be an amount row.
    EXPECT_EQ(included.size(), 75);

    EXPECT_EQ(regularPriceNote(19.99, 2), blanks + QStringLiteral("REG. 19.99 / DISCOUNT 2.00"));
    EXPECT_EQ(serialNumberNote(QStringLiteral("SN123")), blanks + QStringLiteral("S/N-SN123"));
    EXPECT_EQ(matrixNote(QStringLiteral("RED LARGE")), blanks + QStringLiteral("RED LARGE"));
    EXPECT_EQ(backOrderHeading(), blanks + QStringLiteral("THE FOLLOWING ITEM IS ON ORDER:"));
    // The invoice number is inserted with its leading blanks, which is where the gap after INV#
    // comes from.
    EXPECT_EQ(prepaidBackOrderNote(QStringLiteral("   10245")),
              blanks + QStringLiteral("NEXT ITEM WAS PREPAID ON INV#   10245"));
}

TEST(SaleLineRows, KitContents)
{
    // Entries without exactly three fields are no parts; a whole quantity
    // drops its ".00".
    const QString memo = QStringLiteral("|B1,BOLT,2.00|BAD ENTRY|N1,NUT,1.50|W1,WASHER,10.00|");
    EXPECT_EQ(KITLIST(memo), QStringLiteral("2 - B1 BOLT\r\n1.50 - N1 NUT\r\n10 - W1 WASHER\r\n"));
    // The heading goes first. The text of KITLIST ends in CR LF, and splitting it there leaves the
    // empty last row.
    const QStringList rows = kitContentRows(memo);
    EXPECT_EQ(rows,
              (QStringList{"INCLUDES:", "2 - B1 BOLT", "1.50 - N1 NUT", "10 - W1 WASHER", ""}));
    for (const QString &row : rows)
        EXPECT_FALSE(isAmountRow(row));
    EXPECT_TRUE(kitContentRows(QString()).isEmpty());
    // With no valid part left, the heading is left out too.
    EXPECT_TRUE(kitContentRows(QStringLiteral("|only,two|")).isEmpty());

    // The next row appended after the kit leaves one empty row.
    const QString text = appendSaleRows(appendSaleRows(QString(), rows), {QStringLiteral("NEXT")});
    // The empty last row is joined like the others, giving WASHER, CR LF, nothing, CR LF, NEXT.
    EXPECT_TRUE(text.endsWith(QStringLiteral("10 - W1 WASHER\r\n\r\nNEXT")));
}

TEST(SaleLineRows, InvoiceMessageWrapsAt39)
{
    const QString message =
        QStringLiteral("Keep this receipt for your warranty claim within ninety "
                       "days.\r\nCall 555-0100 for service.");
    const QStringList rows = invoiceMessageRows(message);
    // The first row has 35 characters, and a blank with "claim" would make 41, so the break comes
    // before that word. The CR LF in the message starts a new row of its own.
    EXPECT_EQ(rows, (QStringList{"Keep this receipt for your warranty", "claim within ninety days.",
                                 "Call 555-0100 for service."}));
    for (const QString &row : rows)
        EXPECT_LE(row.size(), 39);
    // A word without blanks is cut at the limit: 45 letters give 39 and 6.
    EXPECT_EQ(invoiceMessageRows(QString(45, u'W')), (QStringList{QString(39, u'W'), "WWWWWW"}));
    EXPECT_TRUE(invoiceMessageRows(QString()).isEmpty());
}

TEST(SaleLineRows, LineListText)
{
    // Splitting an empty text would normally give one empty row; a sale without lines must have
    // none.
    EXPECT_TRUE(saleRows(QString()).isEmpty());
    // The first row goes in without a leading CR LF.
    QString text = appendSaleRows(QString(), {QStringLiteral("ONE")});
    EXPECT_EQ(text, QStringLiteral("ONE"));
    text = appendSaleRows(text, {QStringLiteral("TWO"), QStringLiteral("THREE")});
    EXPECT_EQ(text, QStringLiteral("ONE\r\nTWO\r\nTHREE"));
    EXPECT_EQ(appendSaleRows(text, {}), text);
    EXPECT_EQ(saleRows(text), (QStringList{"ONE", "TWO", "THREE"}));
    // saleText undoes saleRows, so a list can be taken apart, changed and put back without
    // altering the other lines.
    EXPECT_EQ(saleText(saleRows(text)), text);
}

TEST(LineCodes, FromTaxesDiscountAndKind)
{
    // The first letter is D for a discount above 0 and otherwise T, the second is 1, 2, B or a
    // blank for the taxes. Without tax or discount both are blank, and a discount of -5 is treated
    // as none.
    struct Case {
        bool tax1, tax2;
        double discount;
        const char *code;
    } cases[] = {{true, false, 0, "T1"},  {false, true, 0, "T2"},  {true, true, 0, "TB"},
                 {false, false, 0, "  "}, {true, false, 5, "D1"},  {false, true, 5, "D2"},
                 {true, true, 5, "DB"},   {false, false, 5, "D "}, {true, true, -5, "TB"}};
    for (const Case &c : cases)
        EXPECT_EQ(itemLineCode(c.tax1, c.tax2, c.discount).text(), QString::fromLatin1(c.code));

    // Only the first letter is replaced; the tax letter stays, so an item of another kind keeps
    // its taxes.
    EXPECT_EQ(LineCode("T1").withKind('X').text(), QStringLiteral("X1"));
    // A single letter is filled up to two, as the row has two columns for the code.
    EXPECT_EQ(LineCode(QStringView(u"T")).text(), QStringLiteral("T "));
    EXPECT_TRUE(LineCode("XB").bearsTax1());
    EXPECT_TRUE(LineCode("XB").bearsTax2());
    EXPECT_FALSE(LineCode("TS").bearsTax1()); // a return bears no tax of its own
    // These credits lower the taxable amount of the other rows when the totals are made. CR and TR
    // do not: a TR return has its tax in refund rows instead.
    EXPECT_TRUE(LineCode("NS").isPooledCredit());
    EXPECT_TRUE(LineCode("NR").isPooledCredit());
    EXPECT_TRUE(LineCode("CU").isPooledCredit());
    EXPECT_FALSE(LineCode("CR").isPooledCredit());
    EXPECT_FALSE(LineCode("TR").isPooledCredit());
}

} // namespace
