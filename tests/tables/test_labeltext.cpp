// Label texts: item templates filled for each label printer language, the
// shipping labels' command texts and the label file's rows.
#include <gtest/gtest.h>

#include "common/globals.h"
#include "tables/labeltext.h"

namespace
{

LabelItem teaBox()
{
    LabelItem item;
    item.plu = "1002      ";
    item.prod = "Tea Box, Green  ";
    item.bsize = "20 ct ";
    item.dept = "DRINKS";
    item.supplier = "Leaf Co ";
    item.unitPrice = 4.5;
    return item;
}

const QDate kToday(2017, 5, 1);

TEST(LabelTemplate, FillsEveryPlaceholderInTheLanguageOfThePrinter)
{
    const QString tpl = "q400\r\nA10,10,0,3,1,1,N,<<Description>>\r\nB10,50,0,1,2,2,50,B,"
                        "<<ITEMLOOKUPCODE>>\r\nA10,120,0,2,1,1,N,<<price>> <<SIZE>> "
                        "<<DEPARTMENT>> <<SUPPLIER>> <<DATE>> <<OTHER>>\r\nP1";
    struct Case {
        const char *printer;
        bool split;
        QString sent;
    };
    const Case cases[] = {
        {"Zebra", false,
         "Q400\r\nA10,10,0,3,1,1,N,\"TEA BOX, GREEN\"\r\nB10,50,0,1,2,2,50,B,\"1002\"\r\n"
         "A10,120,0,2,1,1,N,\"4.50\" \"20 CT\" \"DRINKS\" \"LEAF CO\" \"05/01/2017\" <<OTHER>>"
         "\r\nP1\n"},
        {"WASP WPL606", false,
         "Q400\r\nA10,10,0,3,1,1,N,\"TEA BOX, GREEN\"\r\nB10,50,0,1,2,2,50,B,\"1002\"\r\n"
         "A10,120,0,2,1,1,N,\"4.50\" \"20 CT\" \"DRINKS\" \"LEAF CO\" \"05/01/2017\" <<OTHER>>"
         "\r\nP1\n"},
        {"Advantage", false,
         "Q400\r\nA10,10,0,3,1,1,N,TEA BOX, GREEN\r\nB10,50,0,1,2,2,50,B,1002\r\n"
         "A10,120,0,2,1,1,N,4.50 20 CT DRINKS LEAF CO 05/01/2017 <<OTHER>>\r\nP1\r\n\n"},
        {"None", false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fillLabelTemplate(tpl, teaBox(), c.printer, c.split, kToday), c.sent)
            << c.printer;
    // The one-item label sends the template as read to a printer of no known type.
    EXPECT_EQ(fillLabelTemplate("a <<PRICE>>", teaBox(), "None", false, kToday, true),
              "a <<PRICE>>\n");
}

TEST(LabelTemplate, ValuesCannotAddCommands)
{
    LabelItem item = teaBox();
    item.prod = "12\" Pot\r\nP9\\";
    item.bsize = "<<PRICE>>";
    item.supplier.clear();
    const QString tpl = "A1,<<DESCRIPTION>>\r\nA2,<<SIZE>>,<<SUPPLIER>>\r\nP1";
    // EPL2 escapes the quote and the backslash; the Wasp language writes \["].
    EXPECT_EQ(fillLabelTemplate(tpl, item, "Zebra", false, kToday),
              "A1,\"12\\\" POTP9\\\\\"\r\nA2,\"<<PRICE>>\",\"\"\r\nP1\n");
    EXPECT_EQ(fillLabelTemplate(tpl, item, "Wasp", false, kToday),
              "A1,\"12\\[\"] POTP9\\\"\r\nA2,\"<<PRICE>>\",\"\"\r\nP1\n");
    // Advantage values stay unquoted but lose their line breaks.
    EXPECT_EQ(fillLabelTemplate(tpl, item, "Advantage", false, kToday),
              "A1,12\" POTP9\\\r\nA2,<<PRICE>>,\r\nP1\r\n\n");
}

TEST(LabelTemplate, SplitTemplatesSoftReturnsAndEmptyLabels)
{
    LabelItem item = teaBox();
    item.prod = "Extra Long Item Name For Two Across";
    EXPECT_TRUE(isSplitTemplate("/labels/Zebra_split2.lbl"));
    EXPECT_FALSE(isSplitTemplate("/labels/Zebra_Barcode.lbl"));
    EXPECT_EQ(fillLabelTemplate("<<DESCRIPTION>>", item, "Zebra", true, kToday),
              "\"EXTRA LONG ITEM NAME F\"\n");
    EXPECT_EQ(fillLabelTemplate("<<DESCRIPTION>>", item, "Advantage", true, kToday),
              "EXTRA LONG ITEM NAME FOR TWO ACROSS\r\n\n");
    EXPECT_EQ(fillLabelTemplate(QString("N") + QChar(141) + "P1", item, "Zebra", false, kToday),
              "N\rP1\n");
    EXPECT_EQ(fillLabelTemplate("", item, "Zebra", false, kToday), "");
}

ShipAddress smith()
{
    ShipAddress a;
    a.fname = "John  ";
    a.lname = "Smith ";
    a.addr1 = "12 Main St";
    a.city = "Springfield ";
    a.state = "IL";
    a.zip = "62701";
    return a;
}

TEST(ShippingLabel, FourAddressLinesOnZebraAndWasp)
{
    const QStringList lines = shipAddressLines(shipAddressText(smith(), "", true));
    EXPECT_EQ(lines, (QStringList{"John Smith", "12 Main St", "Springfield IL", "62701"}));
    EXPECT_EQ(zebraShipLabelText(lines), "N\r\n"
                                         "A420,20,1,3,1,1,N,\"SHIP TO:\"\r\n"
                                         "A300,20,1,3,2,2,N,\"John Smith\"\r\n"
                                         "A250,20,1,3,2,2,N,\"12 Main St\"\r\n"
                                         "A200,20,1,3,2,2,N,\"Springfield IL\"\r\n"
                                         "A150,20,1,3,2,2,N,\"62701\"\r\n"
                                         "P1\r\n");
    EXPECT_EQ(waspShipLabelText(lines), "CLS\r\n"
                                        "TEXT 30,40,\"4\",0,1,1,\"SHIP TO:\"\r\n"
                                        "TEXT 30,150,\"2\",0,2,2,\"John Smith\"\r\n"
                                        "TEXT 30,220,\"2\",0,2,2,\"12 Main St\"\r\n"
                                        "TEXT 30,290,\"2\",0,2,2,\"Springfield IL\"\r\n"
                                        "TEXT 30,360,\"2\",0,2,2,\"62701\"\r\n"
                                        "PRINT 1\r\n");
}

TEST(ShippingLabel, LongerAddressesStartHigher)
{
    ShipAddress full = smith();
    full.title = "Buyer";
    full.company = "Smith Hardware";
    full.addr2 = "Suite 4";
    const QStringList seven = shipAddressLines(shipAddressText(full, "", true));
    ASSERT_EQ(seven.size(), 7);
    EXPECT_TRUE(zebraShipLabelText(seven).contains("\r\nA380,20,1,3,2,2,N,\"John Smith\"\r\n"));
    EXPECT_TRUE(waspShipLabelText(seven).contains("\r\nTEXT 30,100,\"2\",0,2,2,\"John Smith\""));
    // On Zebra a city and state of 28 characters take two lines: six lines start at 360.
    ShipAddress far = smith();
    far.city = "Llanfairpwllgwyngyll";
    far.state = "Anglesey";
    far.country = "Wales";
    const QStringList six = shipAddressLines(shipAddressText(far, "", true));
    EXPECT_EQ(six, (QStringList{"John Smith", "12 Main St", "Llanfairpwllgwyngyll", "Anglesey",
                                "Wales  62701"}));
    EXPECT_EQ(shipAddressLines(shipAddressText(far, "", false)).size(), 4);
    far.addr2 = "Bryn";
    EXPECT_TRUE(zebraShipLabelText(shipAddressLines(shipAddressText(far, "", true)))
                    .contains("\r\nA360,20,1,3,2,2,N,\"John Smith\""));
}

TEST(ShippingLabel, ShipToTextAndQuotesInAddresses)
{
    // Nine characters are not an address; ten are, alone.
    EXPECT_EQ(shipAddressLines(shipAddressText(smith(), "1 Elm St.", true)).first(), "John Smith");
    EXPECT_EQ(shipAddressLines(shipAddressText(smith(), "Dock 7\r\n  Pier \"B\"  \r\n\r\n", true)),
              (QStringList{"Dock 7", "Pier \"B\""}));
    const QStringList lines{"Pier \"B\""};
    EXPECT_TRUE(zebraShipLabelText(lines).contains(",\"Pier \\\"B\\\"\"\r\n"));
    EXPECT_TRUE(waspShipLabelText(lines).contains(",\"Pier \\[\"]B\\[\"]\"\r\n"));
    EXPECT_EQ(zebraShipLabelText(shipAddressLines(" \r\n \r\n")), "");
    // A line of more than 200 characters is wrapped.
    EXPECT_EQ(shipAddressLines(QString(250, 'x')),
              (QStringList{QString(200, 'x'), QString(50, 'x')}));
    // The report label's text: CR alone, the country last without a line end.
    ShipAddress abroad = smith();
    abroad.country = "Canada";
    EXPECT_EQ(shipReportAddressText(abroad, ""),
              "John Smith\r12 Main St\rSpringfield IL 62701\rCanada");
    EXPECT_EQ(shipReportAddressText(abroad, "Dock 7"), "Dock 7");
}

TEST(LabelFile, RowsHaveEightFields)
{
    EXPECT_EQ(labelExportHeader(),
              "Description,Stock Code, Department,Category,Size,Pack Qty,Price,Supplier\r\n");
    LabelItem item = teaBox();
    item.pkg = 12;
    EXPECT_EQ(labelExportRow(item), "Tea Box  Green,1002,DRINKS,,20 ct,12,4.50,Leaf Co\r\n");
    LabelItem bare;
    bare.plu = "X1";
    EXPECT_EQ(labelExportRow(bare), ",X1,,,,1,0.00,\r\n");
}

} // namespace
