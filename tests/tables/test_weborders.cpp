// The web store's order XML: the tag reader, the sale rows of an item list
// (and the lists that cannot be read whole), the shipping row.
#include <gtest/gtest.h>

#include "common/text.h"
#include "tables/weborders.h"

namespace
{

// Columns here are counted from 1 with both ends included, while mid() wants a start counted from
// 0 and a length. cols(row, 18, 47) becomes mid(17, 30).
QString cols(const QString &row, int from, int to)
{
    return row.mid(from - 1, to - from + 1);
}

TEST(OrdersParse, TheFirstElementInCapitals)
{
    EXPECT_EQ(ORDERS_PARSE("<a><b>x</b></a>", "b"), "X");
    // An element that is opened but not closed comes back as a message in place of its text, so a
    // result that is not empty is not proof that the element was read.
    EXPECT_EQ(ORDERS_PARSE("<b>x", "b"),
              "Sorry - invalid XML response for <B>. No </B> was found.");
    EXPECT_EQ(ORDERS_PARSE("<c>x</c>", "b"), "");
    EXPECT_EQ(ORDERS_PARSE("</b><b>x", "b"), "") << "the closing tag lies before the opening";
}

TEST(WebOrderRows, EachItemIsOneSaleRowInItsColumns)
{
    const WebOrderRows result = webOrderRows(
        "<ITEM><SKU>A-1</SKU><NAME>MUG</NAME><QUANTITY>2</QUANTITY><PRICE>4.5</PRICE></ITEM>"
        "  <ITEM><PRICE>10</PRICE><SKU>b-2</SKU><NAME>red teapot</NAME><SIZE>L</SIZE>"
        "<QUANTITY>1</QUANTITY></ITEM>",
        "T1");
    ASSERT_TRUE(result.problem.isEmpty());
    ASSERT_EQ(result.rows.size(), 2);
    const QString &row = result.rows.at(0);
    EXPECT_EQ(row.size(), 84);
    EXPECT_EQ(cols(row, 1, 17), "A-1              ");
    EXPECT_EQ(cols(row, 18, 47).trimmed(), "MUG");
    EXPECT_EQ(cols(row, 49, 54), "      ");
    // The quantity sits right-aligned in eight columns with two decimals, while the price keeps
    // the decimals it came with. The total is 2 x 4.5 = 9, again with two decimals.
    EXPECT_EQ(cols(row, 56, 63), "    2.00");
    EXPECT_EQ(cols(row, 64, 72), "      4.5");
    EXPECT_EQ(cols(row, 73, 74), "T1");
    EXPECT_EQ(cols(row, 76, 84), "     9.00");
    // This item gives its price before its SKU and its name before its size, so fields are found
    // by tag and not by position. Small letters are stored as capitals.
    EXPECT_EQ(cols(result.rows.at(1), 1, 3), "B-2");
    EXPECT_EQ(cols(result.rows.at(1), 18, 27), "RED TEAPOT");
    EXPECT_EQ(cols(result.rows.at(1), 49, 54), "L     ");
}

// A letter that grows when put in capitals (ß is SS) moves nothing: the item
// after it is read whole.
TEST(WebOrderRows, ALetterThatGrowsInCapitalsLosesNoItem)
{
    const WebOrderRows result = webOrderRows(
        QStringLiteral("<ITEM><SKU>A</SKU><NAME>Stra\u00dfe Ma\u00df</NAME><QUANTITY>1</QUANTITY>"
                       "<PRICE>1</PRICE></ITEM><ITEM><SKU>B</SKU><QUANTITY>2</QUANTITY>"
                       "<PRICE>3</PRICE></ITEM>"),
        "  ");
    ASSERT_TRUE(result.problem.isEmpty());
    ASSERT_EQ(result.rows.size(), 2);
    // Ten letters become twelve, since both ß turn into SS. Positions taken from the capitals
    // would be two too far in the original text by the second item.
    EXPECT_EQ(cols(result.rows.at(0), 18, 47).trimmed(), "STRASSE MASS");
    EXPECT_EQ(cols(result.rows.at(1), 1, 1), "B");
    EXPECT_EQ(cols(result.rows.at(1), 76, 84), "     6.00");
}

TEST(WebOrderRows, AListThatCannotBeReadWholeGivesNoRows)
{
    // The first list leaves its second ITEM open, the second its NAME. In the third, 1000000.00
    // needs ten characters and the quantity has eight columns. In the last, quantity and price are
    // small enough, but -2 x 60000 gives -120000.00, ten characters for the nine columns of the
    // total.
    const char *const lists[] = {
        "<ITEM><SKU>A</SKU><PRICE>1</PRICE></ITEM><ITEM><SKU>B</SKU><PRICE>2</PRICE>",
        "<ITEM><SKU>A</SKU><NAME>MUG<PRICE>1</PRICE></ITEM>",
        "<ITEM><SKU>A</SKU><QUANTITY>1000000</QUANTITY><PRICE>1</PRICE></ITEM>",
        // Numbers wider than their own columns of the row.
        "<ITEM><SKU>A</SKU><QUANTITY>1</QUANTITY><PRICE>150000.00</PRICE></ITEM>",
        "<ITEM><SKU>A</SKU><QUANTITY>-2</QUANTITY><PRICE>60000</PRICE></ITEM>",
    };
    for (const char *list : lists) {
        const WebOrderRows result = webOrderRows(QString::fromLatin1(list), "  ");
        EXPECT_FALSE(result.problem.isEmpty()) << list;
        // The first list begins with a complete item, and even that one is not handed over: rows
        // come with no problem, or not at all.
        EXPECT_TRUE(result.rows.isEmpty()) << list;
    }
    EXPECT_TRUE(webOrderRows("<ITEM></ITEM>", "  ").rows.isEmpty()) << "10 characters or less";
}

TEST(WebOrderRows, ShippingAndPaymentName)
{
    const QString row = webShippingRow(7.5);
    EXPECT_EQ(row.size(), 84);
    EXPECT_EQ(cols(row, 1, 3), "SHP");
    EXPECT_EQ(cols(row, 18, 38), "SHIPPING ONLINE ORDER");
    // Shipping is written as a sale of one piece, so the price and the total show the same 7.50.
    EXPECT_EQ(cols(row, 56, 63), "    1.00");
    EXPECT_EQ(cols(row, 64, 72), "     7.50");
    EXPECT_EQ(cols(row, 73, 74), "  ");
    EXPECT_EQ(cols(row, 76, 84), "     7.50");
    EXPECT_TRUE(webShippingFits(99999.99));
    EXPECT_FALSE(webShippingFits(100000)) << "wider than the price columns";
    EXPECT_EQ(properCase("MASTER CARD"), "Master Card");
}

} // namespace
