// Printing an order, one preview per supplier through the purchase-order
// form, and the header text that may head it.
#include "po_fixture.h"

#include "purchasing/poprint.h"
#include "reports/rpreport.h"
#include "support/printed_pages.h"
#include "tables/catalogue.h"

#include <QCheckBox>
#include <QPlainTextEdit>

namespace
{

// The print options answered with `ticked` and OK.
ScriptedDialogs::Step printOptions(const QStringList &ticked = {})
{
    // `ticked` is captured by value: the step runs when the dialog opens, long after the argument
    // list of this call is gone.
    return [ticked](QDialog *d) {
        for (const QString &name : ticked)
            d->findChild<QCheckBox *>(name)->setChecked(true);
        QMetaObject::invokeMethod(d, "POOKBUTTON");
        return d->result();
    };
}

// A preview: the text it prints is kept, then it is closed.
ScriptedDialogs::Step keepPreview(QStringList &texts)
{
    // The list is captured by reference, so it must outlive the dialogs. Previews are added in the
    // order they open, which lets a test tell the suppliers apart by index.
    return [&texts](QDialog *d) {
        texts << testsupport::printedPages(d).text();
        d->reject();
        return int(QDialog::Rejected);
    };
}

} // namespace

// Printing needs the report forms in the program folder, so they are installed before each test. A
// failed ASSERT in SetUp keeps the test body from running, so a missing form shows up here and not
// as a puzzling preview.
class PrintTest : public PurchaseOrderTest
{
  protected:
    void SetUp() override
    {
        PurchaseOrderTest::SetUp();
        ASSERT_TRUE(installReportForms(ProgramFolder));
    }
};

// Four lines cover the choices: ACME and BOLT CO have a flagged line with a quantity, ACME also
// has an unflagged line that must stay off its print, and CRANE's flagged line orders 0. That
// gives two previews, not three.
TEST_F(PrintTest, EachSupplierPrintsItsOwnOrder)
{
    const QString file = order({
        {{"SUPPLIER", "ACME"},
         {"PLU", "A1"},
         {"PROD", "ANVIL"},
         {"ORDQTY", 2.0},
         {"PKG", 1.0},
         {"LASTCOST", 10.0},
         {"PRTFLAG", true}},
        {{"SUPPLIER", "BOLT CO"},
         {"PLU", "B1"},
         {"PROD", "SHIRT"},
         {"ORDQTY", 8.0},
         {"PKG", 1.0},
         {"LASTCOST", 1.5},
         {"PRTFLAG", true},
         {"MATRIX", "COLOUR,SIZE,-,|RED,S,,5|BLUE,M,,3|"}},
        {{"SUPPLIER", "ACME"},
         {"PLU", "A2"},
         {"PROD", "UNFLAGGED"},
         {"ORDQTY", 1.0},
         {"PRTFLAG", false}},
        {{"SUPPLIER", "CRANE"},
         {"PLU", "C1"},
         {"PROD", "NOTHING"},
         {"ORDQTY", 0.0},
         {"PRTFLAG", true}},
    });
    {
        // Only ACME gets a supplier record, so its address can be looked for in the print. BOLT CO
        // has none and must still print under its own name.
        DBSERVER suppliers(tablePath(StoreTable::Suppliers), false);
        suppliers.Append();
        suppliers.FieldPut("COMPANY", "ACME");
        suppliers.FieldPut("ADDR1", "1 FORGE ROAD");
        suppliers.Close();
    }
    open(file);
    QStringList previews;
    ScriptedDialogs dialogs;
    // The options come first, then one step for each preview expected. The previews must come in
    // supplier order, ACME before BOLT CO, for the indexes below to hold.
    dialogs.then(printOptions({"PRTSUPPLIER"}));
    dialogs.then(keepPreview(previews));
    dialogs.then(keepPreview(previews));
    window->POPRINT();
    ASSERT_EQ(previews.size(), 2);
    EXPECT_TRUE(previews[0].contains("ACME PURCHASE ORDER FOR LOCATION POS"));
    EXPECT_TRUE(previews[0].contains("1 FORGE ROAD"));
    EXPECT_TRUE(previews[0].contains(poPrintLine("A1", 2, 1, "ANVIL", "", 10)));
    EXPECT_FALSE(previews[0].contains("UNFLAGGED"));
    // The amount is 2 × 1 × 10.00 = 20.00, right-aligned in the ten columns after the first 84,
    // where a printed line has its own amount.
    EXPECT_TRUE(previews[0].contains(QString(84, ' ') + "     20.00"));
    EXPECT_TRUE(previews[1].contains("BOLT CO PURCHASE ORDER FOR LOCATION POS"));
    // The matrix row RED,S,,5 prints as "5 - RED / S": the quantity moves to the front and the
    // empty third value leaves no separator behind. The rows add up to the line's ORDQTY, 5 + 3 =
    // 8.
    EXPECT_TRUE(previews[1].contains("Detail for above item (Quantity/Colour/Size)\n5 - RED / S\n"
                                     "3 - BLUE / M"));
    // The supplier whose flagged line orders nothing is told so.
    EXPECT_EQ(messages.last().title, "EMPTY ORDER");
    // The matrix is stored back without its final "|"; the window is on
    // its first order at the top again, and the work table is gone.
    EXPECT_EQ(line(file, 2, "MATRIX").toString(), "COLOUR,SIZE,-,|RED,S,,5|BLUE,M,,3");
    EXPECT_EQ(window->OPO()->OrderNumber(), 1);
    EXPECT_FALSE(QFile::exists(PrintFile));
    EXPECT_FALSE(QFile::exists(SettingsFolder + "POSUPP.CDX"));
}

TEST_F(PrintTest, PrintedNumbersKeepToTheirColumns)
{
    // 3 cases of 12 at 0.25 make 3 × 12 × 0.25 = 9.00 in the last ten columns. The offsets checked
    // here are the layout of the 94-character row, so a change of one width moves all that follows
    // it.
    const QString row = poPrintLine("A1", 3, 12, "NAILS", "BOX", 0.25);
    EXPECT_EQ(row.size(), 94);
    EXPECT_EQ(row.mid(18, 10), "      3.00");
    EXPECT_EQ(row.mid(28, 6), "    12");
    EXPECT_EQ(row.mid(84, 10), "      9.00");
    // 123456789.00 needs 12 characters and the cost column has 10. It is filled with asterisks, so
    // the amount after it keeps its place.
    EXPECT_EQ(poPrintLine("A1", 1, 1, "X", "", 123456789).mid(74, 10), "**********");
    EXPECT_EQ(poMatrixRows("COLOUR,SIZE,-,|RED,S,,5|BLUE,M,,3"),
              QStringList({" ", "Detail for above item (Quantity/Colour/Size)", "5 - RED / S",
                           "3 - BLUE / M", " "}));
    EXPECT_EQ(poHeaderLines(QString(120, 'a') + "\r\n\r\nline two").size(), 3);
}

TEST_F(PrintTest, HeaderTextIsKeptTrimmedAndHeadsThePrint)
{
    open(order({{{"SUPPLIER", "ACME"},
                 {"PLU", "A1"},
                 {"PROD", "ANVIL"},
                 {"ORDQTY", 1.0},
                 {"PKG", 1.0},
                 {"PRTFLAG", true}}}));
    ScriptedDialogs dialogs;
    dialogs.then([](QDialog *d) {
        // The typed text has spaces at both ends, an empty line and a euro sign, so one save shows
        // the trimming, the CR LF line ends and the encoding.
        d->findChild<QPlainTextEdit *>("THEMULTILINEEDIT1")
            ->setPlainText(QStringLiteral("  Deliver to the back door\n\nNet 30, 5 \u20ac off  "));
        QMetaObject::invokeMethod(d, "OKBUTTON");
        return d->result();
    });
    window->POHEADERTEXT();
    QFile header(POHEADER::headerFile());
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    // Windows-1252, as the data set's other text files.
    EXPECT_EQ(header.readAll(), "Deliver to the back door\r\n\r\nNet 30, 5 \x80 off");
    header.close();
    // The second opening must show the saved text with its line ends and euro sign turned back. It
    // leaves without OK, so the print below uses what the first opening saved.
    dialogs.then([](QDialog *d) {
        EXPECT_EQ(d->findChild<QPlainTextEdit *>("THEMULTILINEEDIT1")->toPlainText(),
                  QStringLiteral("Deliver to the back door\n\nNet 30, 5 \u20ac off"));
        return int(QDialog::Rejected);
    });
    window->POHEADERTEXT();

    testsupport::PrintedPages printed;
    dialogs.then(printOptions({"PRTHEADER"}));
    dialogs.then([&printed](QDialog *d) {
        printed = testsupport::printedPages(d);
        d->reject();
        return int(QDialog::Rejected);
    });
    window->POPRINT();
    // The text's lines head the page, an empty line between them and the
    // order's title (which stands two lines below the last).
    const QStringList lines = printed.pages.value(0);
    // Stops here when the page has too few lines, since lines[2] and tops[2] are read below.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(0, 2),
              (QStringList{"Deliver to the back door", QStringLiteral("Net 30, 5 \u20ac off")}));
    EXPECT_TRUE(lines[2].startsWith("ACME PURCHASE ORDER")) << lines[2].toStdString();
    const QList<double> tops = printed.tops.value(0);
    // The title's gap of two lines is twice the gap between the text's own lines, so those stand
    // one line apart: the empty line typed between them takes no room in print. Comparing gaps
    // keeps the check free of the line height.
    EXPECT_NEAR(tops[2] - tops[1], 2 * (tops[1] - tops[0]), 0.05);
}
