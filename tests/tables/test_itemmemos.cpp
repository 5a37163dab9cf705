// The item memos and the weekly sales field: each reader over memos in both
// stored forms and with malformed parts, each writer back to the stored
// text, and the register's sale of a serial, a variant and a week.
#include <gtest/gtest.h>

#include "tables/itemmemos.h"

namespace
{

using Rows = QList<QStringList>;

struct ListCase {
    const char *name;
    QString memo;
    int values;
    Rows entries;
    QStringList malformed;
};

TEST(ItemMemos, ListMemosReadBothFormsAndHandBackMalformedParts)
{
    const ListCase cases[] = {
        {"kit as the page writes it",
         "|BOX01,GIFT BOX,1.00|CHOC12,DARK CHOCOLATE BAR,2.00|",
         kKitValues,
         {{"BOX01", "GIFT BOX", "1.00"}, {"CHOC12", "DARK CHOCOLATE BAR", "2.00"}},
         {}},
        {"kit without the leading bar, blanks around values",
         " A , PEN ,10.00 |",
         kKitValues,
         {{"A", "PEN", "10.00"}},
         {}},
        {"kit with a two-value part",
         "|A,PEN,1.00|B,CAP|",
         kKitValues,
         {{"A", "PEN", "1.00"}},
         {"B,CAP"}},
        {"supplier entry of the new-item dialog",
         "ACME,X1,2.500,1|",
         kSupplierValues,
         {{"ACME", "X1", "2.500", "1"}},
         {}},
        {"two suppliers",
         "|ACME TRADING #C1001,AT-220,4.250,1.00|NORTH SUPPLY,N-9,4.100,6.00|",
         kSupplierValues,
         {{"ACME TRADING #C1001", "AT-220", "4.250", "1.00"},
          {"NORTH SUPPLY", "N-9", "4.100", "6.00"}},
         {}},
        {"serials as the register writes them",
         "A123,IN STOCK,03/01/2017|B456,03/15/2017,03/01/2017",
         kSerialValues,
         {{"A123", "IN STOCK", "03/01/2017"}, {"B456", "03/15/2017", "03/01/2017"}},
         {}},
        {"serials with a unit of four cells",
         "|A123,IN STOCK,03/01/2017|B4,56,IN STOCK,03/01/2017|",
         kSerialValues,
         {{"A123", "IN STOCK", "03/01/2017"}},
         {"B4,56,IN STOCK,03/01/2017"}},
        {"empty", "", kKitValues, {}, {}},
        {"bars only", "||", kKitValues, {}, {}},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        const MemoEntries read = readMemoEntries(c.memo, c.values);
        EXPECT_EQ(read.entries, c.entries);
        EXPECT_EQ(read.malformed, c.malformed);
    }
}

TEST(ItemMemos, ListWritersGiveThePagesFormAndKeepMalformedParts)
{
    EXPECT_EQ(
        writeKitMemo({{"BOX01", " GIFT BOX ", "1.00"}, {"CHOC12", "DARK CHOCOLATE BAR", "2.00"}}),
        "|BOX01,GIFT BOX,1.00|CHOC12,DARK CHOCOLATE BAR,2.00|");
    EXPECT_EQ(writeKitMemo({}), "") << "shorter than 7 characters";
    EXPECT_EQ(writeKitMemo({{"A", "B", "1"}}), "|A,B,1|");
    EXPECT_EQ(writeKitMemo({{"A", "PEN", "1.00"}}, {"B,CAP"}), "|A,PEN,1.00|B,CAP|");
    EXPECT_EQ(writeSupplierListMemo({}), "");
    EXPECT_EQ(writeSupplierListMemo({{"A", "", "1.000", "1.00"}}), "|A,,1.000,1.00|");
    EXPECT_EQ(writeSerialNumberMemo({}), "");
    EXPECT_EQ(writeSerialNumberMemo({{"A123", "IN STOCK", "03/01/2017"}}),
              "|A123,IN STOCK,03/01/2017|");
    EXPECT_EQ(supplierEntryText(" SMITH  JONES ", "x", 4.2, 1), "SMITH  JONES,x,4.200,1.00");
    EXPECT_EQ(memoCell(" A,B|C "), "A B C");
    EXPECT_EQ(kitQuantityText(0.5), "0.50");
}

TEST(ItemMemos, TheRegistersSaleOfASerialKeepsEveryOtherPart)
{
    const QString memo = "|A123,IN STOCK,03/01/2017|B456,IN STOCK,03/01/2017|BROKEN|";
    EXPECT_EQ(sellSerialNumber(memo, "b456", "03/15/2017", "  /  /    "),
              "A123,IN STOCK,03/01/2017|B456,03/15/2017,03/01/2017|BROKEN");
    EXPECT_EQ(sellSerialNumber("A1,IN STOCK,01/01/2020", "Z9", "02/02/2020", "  /  /    "),
              "A1,IN STOCK,01/01/2020|Z9,02/02/2020,  /  /    ");
    // A unit entered in small letters, picked from the register's list as
    // it is listed, is the unit sold.
    EXPECT_EQ(sellSerialNumber("|a123,IN STOCK,03/01/2017|", "a123", "03/15/2017", "  /  /    "),
              "a123,03/15/2017,03/01/2017");
    EXPECT_EQ(serialUnitsInStock(readSerialNumberMemo(memo).entries), 2);
}

TEST(ItemMemos, SerialEditsMergeWithSalesMadeMeanwhile)
{
    const QString read = "|A1,IN STOCK,01/01/2020|B2,IN STOCK,01/01/2020|C3,IN STOCK,01/01/2020|";
    // While the list was open a register sold B2 and a unit D4 it did not know.
    const QString stored =
        "A1,IN STOCK,01/01/2020|B2,02/02/2020,01/01/2020|C3,IN STOCK,01/01/2020|D4,02/02/2020,";
    // The page edited A1's date received, removed C3 and added E5.
    const Rows edited = {{"A1", "IN STOCK", "01/05/2020"},
                         {"B2", "IN STOCK", "01/01/2020"},
                         {"E5", "IN STOCK", "01/06/2020"}};
    const Rows merged = mergeSerialNumbers(edited, read, stored);
    EXPECT_EQ(merged, (Rows{{"A1", "IN STOCK", "01/05/2020"},
                            {"B2", "02/02/2020", "01/01/2020"},
                            {"E5", "IN STOCK", "01/06/2020"},
                            {"D4", "02/02/2020", ""}}));
    EXPECT_EQ(mergeSerialNumbers(edited, read, read), edited) << "nothing sold meanwhile";
}

TEST(ItemMemos, MatrixPageChangesMergeWithChangesMadeMeanwhile)
{
    const QString read = "Size,Colour,-,|S,Red,,2|M,Red,,4|L,Red,,6|XL,Red,,8";
    // Meanwhile: S and L sold one each, XL taken out, XS added, the second
    // heading renamed.
    const QString stored = "Size,Shade,-,|S,Red,,1.00|M,Red,,4|L,Red,,5.00|XS,Red,,1";
    // The page (grid sorted) made M 9, deleted S, left L and XL as shown and
    // added XXL.
    const QList<MatrixLine> lines = {{{"L", "Red", "", "6"}, 2},
                                     {{"M", "Red", "", "9"}, 1},
                                     {{"XL", "Red", "", "8"}, 3},
                                     {{"XXL", "Red", "", "3"}, -1}};
    const QStringList headings = {"Size", "Colour", "-"};
    const MatrixMemo merged = mergeMatrixLines(read, headings, headings, lines, stored);
    EXPECT_EQ(merged.headings, (QStringList{"Size", "Shade", "-"}));
    EXPECT_EQ(merged.rows, (Rows{{"L", "Red", "", "5.00"},
                                 {"M", "Red", "", "9"},
                                 {"XXL", "Red", "", "3"},
                                 {"XS", "Red", "", "1"}}));

    // Headings the page changed are the page's.
    const QStringList mine = {"Size", "Hue", "Fit"};
    EXPECT_EQ(mergeMatrixLines(read, headings, mine, lines, stored).headings, mine);
}

struct MatrixCase {
    const char *name;
    QString memo;
    QStringList headings;
    Rows rows;
    QStringList malformed;
};

TEST(ItemMemos, MatrixReaderTakesBothHeadingFormsAndReportsShortRows)
{
    const MatrixCase cases[] = {
        {"page form",
         "Size,Colour,-,|L,Red,,3|M,Red,,5",
         {"Size", "Colour", "-"},
         {{"L", "Red", "", "3"}, {"M", "Red", "", "5"}},
         {}},
        {"register form",
         "Size,Colour,-|L,Red,,3|M,Red,,5",
         {"Size", "Colour", "-"},
         {{"L", "Red", "", "3"}, {"M", "Red", "", "5"}},
         {}},
        {"trailing bar",
         "Size,Colour,-,|L,Red,,3|",
         {"Size", "Colour", "-"},
         {{"L", "Red", "", "3"}},
         {}},
        {"headings only", "A,B,C,", {"A", "B", "C"}, {}, {}},
        {"short row and short heading",
         "A,B|S,RED",
         {"A", "B", ""},
         {{"S", "RED", "", ""}},
         {"A,B", "S,RED"}},
    };
    for (const MatrixCase &c : cases) {
        SCOPED_TRACE(c.name);
        const MatrixMemo m = readMatrixMemo(c.memo);
        EXPECT_TRUE(m.hasHeadings);
        EXPECT_EQ(m.headings, c.headings);
        EXPECT_EQ(m.rows, c.rows);
        EXPECT_EQ(m.malformed, c.malformed);
    }
    EXPECT_FALSE(readMatrixMemo("").hasHeadings);
}

TEST(ItemMemos, MatrixWriterOnHandAndSale)
{
    const Rows rows = {{"L", " Red ", "", "3"}, {"M", "Red", "", "5"}};
    EXPECT_EQ(writeMatrixMemo({"Size", "Colour", "-"}, rows), "Size,Colour,-,|L,Red,,3|M,Red,,5");
    EXPECT_EQ(writeMatrixMemo({"Size", "Colour", "-"}, {}), "Size,Colour,-,");
    EXPECT_DOUBLE_EQ(
        matrixOnHand(
            {{"", "", "", "3"}, {"", "", "", "0"}, {"", "", "", "-2"}, {"", "", "", "4.5"}}),
        7.5);
    const QString memo = "Size,Colour,-,|L,Red,,3|M,Red,,5";
    EXPECT_EQ(sellMatrixVariant(memo, 2, 2), "Size,Colour,-|L,Red,,3|M,Red,,3.00");
    EXPECT_EQ(sellMatrixVariant(memo, 1, 9), "Size,Colour,-|L,Red,,0.00|M,Red,,5");
    EXPECT_EQ(sellMatrixVariant(memo, 3, 1), memo) << "no third variant";
}

TEST(ItemMemos, WeeklyField)
{
    EXPECT_EQ(emptyWeekly().size(), 52 * 5 + 4);
    EXPECT_EQ(readWeekly(emptyWeekly()).size(), kWeeklyEntries);
    EXPECT_TRUE(readWeekly("  ").isEmpty());
    const QStringList weeks = readWeekly(addToWeek("", 5, 7));
    EXPECT_EQ(weeks.value(4), "7.00");
    EXPECT_EQ(weeks.value(3), "0.00");
    EXPECT_EQ(readWeekly(addToWeek(emptyWeekly(), 1, -2)).value(0), "-2.00");
    EXPECT_EQ(writeWeekly({" 1.00", "2.00 "}), "1.00,2.00");
}

} // namespace
