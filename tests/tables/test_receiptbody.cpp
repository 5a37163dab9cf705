// The receipt's text built from values: the 40- and 20-column bodies line by
// line, the totals and tender block for change, cash rounding, split,
// layaway, foreign currency, credits and quotes, the blocks around the body,
// the slip printer's job and the gift receipt and packing slip bodies.
#include <gtest/gtest.h>

#include "tables/receiptbody.h"
#include "tables/saleline.h"

namespace
{

// Goes through saleLineText, so the tests feed the body the same fixed-column item text that a
// formatted SaleLine yields. The arguments are plain literals for short tables. A line code is two
// characters wide, "T1" or two blanks for an item without tax, and the blanks keep the columns in
// place.
QString row(const char *code, const char *description, const char *size, double quantity,
            double price, const char *lineCode, double total)
{
    SaleLine line;
    line.stockCode = QString::fromLatin1(code);
    line.description = QString::fromLatin1(description);
    line.size = QString::fromLatin1(size);
    line.quantity = quantity;
    line.unitPrice = price;
    line.code = LineCode(QString::fromLatin1(lineCode));
    line.total = total;
    return saleLineText(line);
}

// A sale of coffee (tax 1) and weighed cheddar with a line-discount note,
// paid 25.00 in cash.
ReceiptBody coffeeAndCheese(int width)
{
    // The sale every later body test starts from. Tests copy it and override single fields, so a
    // change to any value here moves the expected lines of many of them.
    ReceiptBody b;
    b.width = width;
    b.date = QStringLiteral("MAY 1, 2017");
    b.time = QStringLiteral("09:00");
    b.location = QStringLiteral("POS");
    b.saleNumber = QStringLiteral("1001");
    b.staff = QStringLiteral("Ann");
    // The rows form one text joined by CRLF with no separator at the end; whoever appends a row
    // must put "\r\n" in front of it. The discount note is a row of its own below the item it
    // belongs to.
    b.totals.rows = row("070010001014", "COFFEE BEANS", "", 2, 7.5, "T1", 15) + "\r\n" +
                    row("10050", "CHEDDAR", "LBS", 1.25, 3.99, "  ", 4.99) + "\r\n" +
                    regularPriceNote(8, 0.5);
    // The amounts are set by hand and have to agree with each other: 15.00 + 4.99 = 19.99, plus
    // 0.75 tax gives 20.74, and 25.00 in cash leaves 4.26 change.
    b.totals.subtotal = 19.99;
    b.totals.tax1On = true;
    b.totals.tax1 = 0.75;
    b.totals.tax1Name = QStringLiteral("GST");
    // Tender names are padded to eleven characters, here and in the later cases. A shorter or
    // differently spelled name would not be the same value.
    b.totals.tender = QStringLiteral("Cash       ");
    b.totals.amountDue = 20.74;
    b.totals.amountTendered = 25;
    // The smallest coin alone rounds nothing: the change stays 4.26 until amountDueRounded is set
    // as well.
    b.totals.minimumCoin = 0.05;
    return b;
}

// Empty parts are kept, so blank lines show up as "" and a text ending in CRLF gives one more ""
// at the end of the list.
QStringList lines(const QString &text)
{
    return text.split(QStringLiteral("\r\n"));
}

// The lines from the total on.
QStringList fromTotal(const QString &text)
{
    const QStringList all = lines(text);
    // The rule above the total on 40 columns, 29 blanks and 11 dashes, matched as a whole line.
    // The 20-column rule is 12 blanks and 8 dashes, so this helper doesn't work for that width.
    const qsizetype dashes = all.indexOf(QString(29, ' ') + QString(11, '-'));
    // Without the rule the whole text comes back, so the failed comparison prints everything that
    // was built.
    return dashes < 0 ? all : all.mid(dashes + 1);
}

// Pins the full wide layout, trailing blanks included. The size LBS turns the cheddar's quantity
// line into the weighed form with LB and dollar signs, while the coffee keeps the plain form with
// its tax code right after the price. Both totals end in column 40.
TEST(ReceiptBody, FortyColumnsLineByLine)
{
    const QStringList expected = {
        "",
        "",
        "          MAY 1, 2017   09:00           ",
        "       SALE #POS-1001     S/P-Ann       ",
        "----------------------------------------",
        "070010001014 COFFEE BEANS               ",
        "              2.00 @ 7.50T1        15.00",
        "10050 CHEDDAR LBS                       ",
        "         1.25 LB @ $3.99/LB        $4.99",
        "REG. 8.00 / DISCOUNT 0.50",
        "",
        "                   SUBTOTAL        19.99",
        "                        GST         0.75",
        "                             -----------",
        "                 TOTAL SALE        20.74",
        "                  PAID CASH        25.00",
        "                     CHANGE         4.26",
    };
    EXPECT_EQ(lines(receiptBodyText(coffeeAndCheese(40))), expected);
}

// The narrow layout is no cut-down copy of the wide one: date, time, sale number and staff each
// take a line, the stock code is dropped, the weighed item loses its LB and dollar signs, and a
// blank line follows the coffee item.
TEST(ReceiptBody, TwentyColumnsSeparateItemsAndPutTheDiscountOnTheEmptyLine)
{
    const QStringList expected = {
        "",
        "",
        "    MAY 1, 2017     ",
        "       09:00        ",
        "   SALE #POS-1001   ",
        "      S/P-Ann       ",
        "--------------------",
        "COFFEE BEANS        ",
        "2.00@7.50T1    15.00",
        "",
        "CHEDDAR             ",
        "1.25@3.99       4.99",
        "REG. 8.00 ",
        "",
        "",
        "SUBTOTAL       19.99",
        "GST    0.75",
        "            --------",
        "TOTAL          20.74",
        "CASH           25.00",
        "CHANGE          4.26",
    };
    EXPECT_EQ(lines(receiptBodyText(coffeeAndCheese(20))), expected);
}

// Each case changes a few totals of the 20.74 cash sale and compares all lines below the rule, so
// a line too many fails as surely as a missing one.
TEST(ReceiptBody, TenderBlocksOnFortyColumns)
{
    struct Case {
        const char *name;
        // Applied to a fresh copy of the sale; fields it leaves alone keep the cash sale's values,
        // such as 25.00 tendered.
        std::function<void(DocumentTotals &)> set;
        QStringList tail;
    };
    // That carry-over matters for the price quote: 25.00 is still tendered there, yet its text
    // ends at the quote's total with neither a paid nor a change line.
    const Case cases[] = {
        {"cash rounding rounds the total and the change",
         [](DocumentTotals &t) {
             // 21.02 - 20.75 = 0.27, which goes to the nearest 0.05 and prints as 0.25. The total
             // is passed in already rounded; the flag changes its caption to ROUNDED TOTAL.
             t.amountDue = 20.75;
             t.amountDueRounded = true;
             t.amountTendered = 21.02;
         },
         {"              ROUNDED TOTAL        20.75", "                  PAID CASH        21.02",
          "                     CHANGE         0.25"}},
        {"foreign currency, change in it",
         [](DocumentTotals &t) {
             // The paid line shows the 16.00 in foreign money, not the 21 in local money. The
             // change is printed from the ready-made text: 0.50, where 21 - 20.74 would give 0.26.
             t.amountTendered = 21;
             t.foreignCurrency = "USD";
             t.foreignAmount = 16;
             t.foreignChangeText = "0.50";
             t.changeInForeign = true;
         },
         {"                 TOTAL SALE        20.74", "            TENDERED IN USD        16.00",
          "              CHANGE IN USD         0.50"}},
        {"foreign currency, change in local funds",
         [](DocumentTotals &t) {
             // changeInForeign is left unset, which changes only the caption. The amount still
             // comes from foreignChangeText, despite that field's name.
             t.amountTendered = 21;
             t.foreignCurrency = "USD";
             t.foreignAmount = 16;
             t.foreignChangeText = "0.62";
         },
         {"                 TOTAL SALE        20.74", "            TENDERED IN USD        16.00",
          "      CHANGE IN LOCAL FUNDS         0.62"}},
        {"split tender paid exactly",
         [](DocumentTotals &t) {
             // amountTendered covers both tenders, so the first one shows what the second leaves:
             // 20.74 - 10.00 = 10.74. An exact payment prints no change line.
             t.tender = "Visa       ";
             t.amountTendered = 20.74;
             t.secondTender = "Cash       ";
             t.secondAmount = 10;
         },
         {"                 TOTAL SALE        20.74", "                  PAID VISA        10.74",
          "                  PAID CASH        10.00"}},
        {"layaway deposit",
         [](DocumentTotals &t) {
             // A deposit below the total is no short payment here: 20.74 - 5.00 = 15.74 is printed
             // as owing in place of the change.
             t.tender = "Layaway    ";
             t.amountTendered = 5;
         },
         {"                 TOTAL SALE        20.74", "               PAID LAYAWAY         5.00",
          "              LAYAWAY OWING        15.74"}},
        {"credit",
         [](DocumentTotals &t) {
             // A negative amount due makes the sale a credit. The total keeps its sign, the credit
             // line shows 12.50 without it, and no paid line appears. The last "" means that this
             // text ends in CRLF.
             t.amountDue = -12.5;
             t.amountTendered = 0;
         },
         {"                 TOTAL SALE       -12.50", "              CREDIT AMOUNT        12.50",
          ""}},
        {"price quote",
         [](DocumentTotals &t) { t.tender = "Price Quote"; },
         {"                PRICE QUOTE        20.74"}},
        {"French captions",
         [](DocumentTotals &t) { t.quebec = true; },
         {"                    A PAYER        20.74", "                  PAYE CASH        25.00",
          "                     CHANGE         4.26"}},
        {"points",
         [](DocumentTotals &t) {
             // Paid exactly, so the points block follows the paid line directly, with a blank line
             // on either side of it.
             t.amountTendered = 20.74;
             t.showPoints = true;
             t.points = 1234.5;
         },
         {"                 TOTAL SALE        20.74", "                  PAID CASH        20.74",
          "", "         TOTAL BONUS POINTS      1234.50", ""}},
    };
    for (const Case &c : cases) {
        // Built anew in every round; otherwise the foreign currency or second tender of one case
        // would leak into the next.
        ReceiptBody b = coffeeAndCheese(40);
        c.set(b.totals);
        EXPECT_EQ(fromTotal(receiptBodyText(b)), c.tail) << c.name;
    }
}

TEST(ReceiptBody, TwentyColumnForeignTenderAndCredit)
{
    ReceiptBody b = coffeeAndCheese(20);
    b.totals.foreignCurrency = "USD";
    b.totals.foreignAmount = 16;
    b.totals.foreignChangeText = "0.50";
    b.totals.changeInForeign = true;
    // Eighteen lines come before the total in the 20-column layout, from the two blank ones to the
    // short rule. Adding a row or a header line to the sale shifts this number.
    QStringList tail = lines(receiptBodyText(b)).mid(18);
    EXPECT_EQ(tail, QStringList(
                        {"TOTAL          20.74", "USD            16.00", "CHANGE          0.50"}));

    b = coffeeAndCheese(20);
    // The 25.00 tendered is still set, but the negative amount due decides: a credit line and no
    // CASH or CHANGE.
    b.totals.amountDue = -12.5;
    tail = lines(receiptBodyText(b)).mid(18);
    EXPECT_EQ(tail, QStringList({"TOTAL         -12.50", "CREDIT         12.50", ""}));
}

TEST(ReceiptBody, ClientBlockWeightAndTaxRefunds)
{
    ReceiptBody b = coffeeAndCheese(40);
    b.printClient = true;
    b.billTo = "john smith\r\n12 main st";
    b.phone = "555-1234  12";
    // Weights are looked up by stock code and multiplied by the quantity: 2 coffees at 1.5 make
    // the 3.00 expected below. The cheddar has no entry and adds nothing.
    b.shipWeights = {{"070010001014", 1.5}};
    b.totals.rows += "\r\n" + taxRefundNote(1, "GST", -0.75, false);
    const QStringList all = lines(receiptBodyText(b));
    // Index 4 is where the dashed rule stands without a client. The address is put in capitals,
    // while the phone text keeps its inner double blank.
    EXPECT_EQ(all.mid(4, 5), QStringList({"", "JOHN SMITH", "12 MAIN ST", "555-1234  12", ""}));
    EXPECT_TRUE(all.contains("GST TAX1 REFUNDED                  -0.75"))
        << all.join('|').toStdString();
    EXPECT_TRUE(all.contains("WEIGHT - 3.00"));
    // A weighed size of one letter is no weight unit.
    b = coffeeAndCheese(40);
    // The quantity line therefore keeps the plain form without LB or dollar sign, and two blanks
    // stand where a tax code would.
    b.totals.rows = row("10050", "CHEDDAR", "G", 1.25, 3.99, "  ", 4.99);
    EXPECT_TRUE(lines(receiptBodyText(b)).contains("              1.25 @ 3.99           4.99"));
}

TEST(ReceiptBody, BlocksAfterTheBody)
{
    // One object is altered step by step and nothing resets it. The signature flag stays on
    // throughout, and the refund's -20 and useXCharge still hold for every check after it, so
    // moving a check changes what it tests.
    ReceiptBlocks b;
    // Mode 2 gives the 40-column form and mode 3 the 20-column one.
    b.mode = 2;
    b.tender = "Visa       ";
    b.signatureLine = true;
    b.amountDue = 20;
    // Prints as four asterisks and the last five characters of this text, hence "****X1234" with
    // one X left.
    b.cardNumberText = "XXXXXXXXXXXX1234";
    b.taxRegistration = "GST 12345";
    EXPECT_EQ(receiptBlocksText(b),
              "\r\n\r\n               GST 12345                "
              "\r\n\r\n CARD ****X1234\r\n"
              "\r\n I AGREE TO PAY THE TOTAL AMOUNT ABOVE\r\n ACCORDING TO THE CARD ISSUER "
              "AGREEMENT"
              "\r\n\r\n*\r\n ______________________________________\r\n CARDHOLDER SIGNATURE\r\n");
    // A refund by X-Charge: the credit text, no signature line.
    b.amountDue = -20;
    b.useXCharge = true;
    b.taxRegistration.clear();
    EXPECT_EQ(receiptBlocksText(b), "\r\n\r\n CARD ****X1234\r\n"
                                    "\r\n CREDIT TO CARDHOLDER AND\r\n CHARGE TO MY MERCHANT "
                                    "ACCOUNT\r\n");
    // Debit: the card line and a blank line only; a tender outside the list
    // gets nothing; 20 columns never carry a slip.
    b.tender = "Debit Card ";
    EXPECT_EQ(receiptBlocksText(b), "\r\n\r\n CARD ****X1234\r\n");
    b.tender = "Credit Card";
    EXPECT_EQ(receiptBlocksText(b), "");
    b.tender = "On Account ";
    // The client's name follows the word Signature as entered, not in capitals as in the address
    // block.
    b.clientName = "John Smith";
    EXPECT_EQ(receiptBlocksText(b),
              "\r\n\r\n*\r\n ______________________________________\r\n Signature John Smith\r\n");
    b.mode = 3;
    EXPECT_EQ(receiptBlocksText(b), "");
    b.tender = "Price Quote";
    // Set again to show that a quote carries only its notice: the registration is in neither
    // expected text.
    b.taxRegistration = "GST 12345";
    EXPECT_EQ(receiptBlocksText(b), "\r\n\r\n FOR QUOTATION ONLY \r\n   NOT A RECEIPT    ");
    b.mode = 2;
    EXPECT_EQ(receiptBlocksText(b), "\r\n\r\n   FOR QUOTATION ONLY - NOT A RECEIPT   ");
}

TEST(ReceiptBody, SlipJobEnds)
{
    // A hex escape takes in every hex digit that follows it. "@" and "i" are none, so each of
    // these literals is the escape character and one more.
    const QString esc = QStringLiteral("\x1b@");
    // The third argument picks the ending: three lines with a dot when false, a form feed when
    // true. An empty end code also drops the line break and the second form feed around it.
    EXPECT_EQ(slipJobText(esc, "TEXT", false, "\x1bi"), "\x1b@TEXT\r\n.\r\n.\r\n.\r\n\x1bi\r\n");
    EXPECT_EQ(slipJobText("", "TEXT", true, "\x1bi"), "TEXT\f\r\n\x1bi\f");
    EXPECT_EQ(slipJobText("", "TEXT", true, ""), "TEXT\f");
}

TEST(ReceiptBody, GiftReceiptAndPackingSlip)
{
    SaleDocument d;
    d.mode = 2;
    d.date = "MAY 1, 2017";
    d.time = "09:00";
    d.location = "POS";
    d.saleNumber = "1001";
    d.staff = "Ann";
    // Here the rows are a list, not one joined text. Only the mug and its serial number may reach
    // the two slips; the discount row and the tax refund note have to disappear.
    d.rows = {row("ABC123", "MUG", "LARGE", 2, 5, "T1", 10),
              row("DISC", "ITEM / DISCOUNT", "", 1, -1, "  ", -1),
              taxRefundNote(1, "GST", -0.5, false), "                 S/N-77"};
    // No price and no staff name appear on the gift receipt, and the serial number loses its
    // leading blanks.
    QStringList gift = lines(giftReceiptBodyText(d));
    EXPECT_EQ(gift.mid(0, 12), QStringList({"", "", "          MAY 1, 2017   09:00           ",
                                            "             SALE #POS-1001             ", "",
                                            "              GIFT RECEIPT              ", "",
                                            "----------------------------------------",
                                            "2.00 - ABC123          ", "MUG LARGE", "S/N-77", ""}));
    // The six lines after the twelve compared above are checked by number only.
    EXPECT_EQ(gift.size(), 18);

    d.clientOnSale = true;
    d.customerNumber = "C42";
    d.billTo = "John Smith\r\n12 Main St";
    d.phone = "555-1234";
    QStringList slip = lines(packingSlipBodyText(d));
    // Unlike the gift receipt this one names the staff, after PER-, and adds the customer block
    // with TEL before the phone.
    EXPECT_EQ(slip.mid(0, 17), QStringList({"", "", "             DELIVERY SLIP              ", "",
                                            "          MAY 1, 2017   09:00           ",
                                            "       SALE #POS-1001     PER-Ann       ",
                                            "          CUSTOMER NUMBER C42           ",
                                            "----------------------------------------", "",
                                            "JOHN SMITH", "12 MAIN ST", "TEL 555-1234", "",
                                            "----------------------------------------",
                                            "2.00 ONLY ABC123          ", "MUG LARGE", "S/N-77"}));
    // The wide form has a layout of its own: the first 64 characters of the stored row go out as
    // they are under a rule of 65 dashes.
    d.mode = 1;
    slip = lines(packingSlipBodyText(d));
    EXPECT_EQ(slip.mid(0, 5), QStringList({"", "PACKING SLIP", "DELIVERY PHONE - 555-1234",
                                           QString(65, '-'), d.rows.at(0).left(64)}));
    // Being the last entry, the signature line also shows that no CRLF ends the text.
    EXPECT_EQ(slip.last(), "Received By: " + QString(42, '_'));
}

} // namespace
