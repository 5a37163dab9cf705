// What report forms can print beyond plain lists: several tables tied by a
// relation, totals, record and print-when conditions, variables inside
// expressions, word wrap, pictures, page control, label sheets, barcodes
// read back by a scanner program and pictures in the PDF. Each form's text
// export is compared exactly and its PDF read back; broken forms end in the
// one report error box without output.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include "common/globals.h"
#include "reports/rpreport.h"
#include "support/report_text.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "xbase/dbf.h"

namespace
{

// Prints small report forms over tables built on the spot and compares the resulting pages
// exactly. A test writes its form into the fixture's temporary folder, gives it to RpReport
// together with the tables it may use, and checks the text export; several also export a PDF and
// read it back with command-line tools. The derived fixtures add tables in SetUp after calling the
// base version. Most forms use a text grid of 2 by 4 mm, so an item's x divided by 2 is its column
// in the expected rows and its y divided by 4 is its row. Date order and the hiding of deleted
// records are global settings that the base fixture manages.
const QString kCrLf = QStringLiteral("\r\n");

// Report texts compared as text, one row a line in failure messages.
std::string shown(const QString &text)
{
    // Marks each row end with a bar, so that trailing blanks and missing rows can be seen in a
    // failure message. Both sides of a comparison pass through here, so the marks never cause a
    // difference themselves.
    return "\n" + QString(text).replace("\r\n", "|\n").replace("\f", "<FF>").toStdString();
}
// A macro rather than a function, so that a failure is reported at the line of the test that used
// it.
#define EXPECT_TEXT(actual, expected) EXPECT_EQ(shown(actual), shown(expected))

// The last row gets a line end too, so one page is one call and pages are joined with a bare form
// feed between them.
QString joinRows(const QStringList &rows)
{
    return rows.join(kCrLf) + kCrLf;
}

// Returns the standard output, or an empty string when the program cannot be started or runs
// longer than 60 seconds. In that case exitCode is not written, so a caller that checks it has to
// preset a failing value.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString &file)
{
    // The layout option keeps items of one row on one line, and the final dash sends the text to
    // standard output, where run() collects it.
    return run("pdftotext", {"-layout", file, "-"});
}

class ReportEngineTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_reportengine"};
    ScriptedMessages messages;

    void SetUp() override { DeletedRecordsHidden = true; }
    // The flag is global and would carry over into later tests. Resetting it here rather than at
    // the end of a test also covers tests that stop early at a failed ASSERT.
    void TearDown() override { DayFirstDates = false; }

    QString path(const QString &name) const
    {
        return QString::fromStdString(tmp.path()) + "/" + name;
    }
    void writeForm(const QString &name, const QString &text) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // A table of the given fields holding the given records.
    void makeTable(const QString &name, const std::vector<xbase::FieldDef> &fields,
                   const QList<QVariantList> &records) const
    {
        // Here the name includes the extension and no index is built; a fixture that needs an
        // index creates it once this helper has returned and its own DBSERVER is gone.
        ASSERT_TRUE(xbase::Table::create(path(name).toStdString(), fields).ok());
        DBSERVER server(path(name), false);
        ASSERT_TRUE(server.Used());
        for (const QVariantList &record : records) {
            ASSERT_TRUE(server.Append());
            for (int i = 0; i < record.size(); ++i)
                ASSERT_TRUE(server.FieldPut(i + 1, record[i])) << server.Status().toStdString();
        }
        ASSERT_TRUE(server.Commit());
    }
    QString exportPdf(RpReport &report, const QString &name)
    {
        const QString file = path(name);
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        // After a failed export the path is still returned, and the checks on the PDF's content
        // fail as well.
        EXPECT_TRUE(report.PrintExport(RpExportKind::Pdf, file));
        return file;
    }
};

// --- two tables, a relation, totals ------------------------------------------

class InvoiceTables : public ReportEngineTest
{
  protected:
    void SetUp() override
    {
        ReportEngineTest::SetUp();
        // Both tables have a NOTE field, so reading the wrong table shows.
        makeTable("INV.DBF", {{"INVNO", 'C', 4, 0}, {"CLIENT", 'C', 10, 0}, {"NOTE", 'C', 10, 0}},
                  {{"A1", "Baker", "inv note"},
                   {"A2", "Adams", "inv note"},
                   {"A3", "Baker", "inv note"},
                   {"A4", "Cole", "inv note"}});
        // The lines of A1 and A2 alternate and A3 has none, so reading in plain record order, or
        // keeping the previous invoice's line for A3, would show in the output.
        makeTable("LINES.DBF",
                  {{"INVNO", 'C', 4, 0},
                   {"ITEM", 'C', 8, 0},
                   {"QTY", 'N', 5, 0},
                   {"PRICE", 'N', 8, 2},
                   {"NOTE", 'C', 10, 0}},
                  {{"A1", "PEN", 2, 1.5, "line"},
                   {"A2", "INK", 1, 4.0, "line"},
                   {"A1", "PAD", 3, 2.0, "line"},
                   {"A2", "CLIP", 10, 0.1, "line"},
                   {"A4", "TAPE", 1, 3.25, "line"}});
        DBSERVER lines(path("LINES.DBF"), false);
        ASSERT_TRUE(lines.CreateIndex(path("LINES.CDX"), "BYINV", "INVNO"));
    }
    QList<RpTable> tables() const
    {
        // LINES brings its index file because the relation in the forms names the order BYINV; INV
        // is read without one.
        return {RpTable{"INV", path("INV.DBF"), {}},
                RpTable{"LINES", path("LINES.DBF"), path("LINES.CDX")}};
    }
};

// Totals marked OVER LINES take in one value per line record, while the total invoices, without
// OVER, counts INV records: 5 against 4. The total grand is also printed in the line band, where
// it shows the sum so far (4.00, 5.00, 8.00, 14.00, 17.25), and the summary repeats the last
// value. The average is 10.85 / 5 = 2.17.
const char *kInvoiceForm = R"F(PAGE 120 200
MARGINS 0 0 0 0
TEXTGRID 2 4
TABLE INV
TABLE LINES
RELATION LINES INV "INVNO" BYINV
TOTAL clientSum SUM "LINES->QTY * LINES->PRICE" GROUP "CLIENT" OVER LINES
TOTAL grand SUM "LINES->QTY * LINES->PRICE" OVER LINES
TOTAL lineCount COUNT OVER LINES
TOTAL dearest MAX "LINES->PRICE" OVER LINES
TOTAL cheapest MIN "LINES->PRICE" OVER LINES
TOTAL average AVERAGE "LINES->PRICE" OVER LINES
TOTAL invoices COUNT
FONT f "Courier New" 9.4488 FIXED
BAND GROUPHEADER 4 "CLIENT"
  FIELD 0 0 20 4 f LEFT CLIENT
END
BAND DETAIL 4
  EXPR 2 0 40 4 f LEFT "'Invoice ' + INVNO + NOTE"
END
BAND DETAIL 4 OVER LINES
  FIELD 4 0 10 4 f LEFT LINES->ITEM
  FIELD 14 0 10 4 f LEFT LINES->NOTE
  FIELD 24 0 6 4 f RIGHT LINES->QTY
  EXPR 30 0 12 4 f RIGHT "LINES->QTY * LINES->PRICE"
  VAR 42 0 12 4 f RIGHT grand
END
BAND GROUPFOOTER 4 "CLIENT"
  TEXT 4 0 26 4 f LEFT "client total"
  VAR 30 0 12 4 f RIGHT clientSum
END
BAND SUMMARY 8
  EXPR 0 0 60 4 f LEFT "STR(lineCount, 2) + ' lines,' + STR(invoices, 2) + ' invoices'"
  VAR 42 0 12 4 f RIGHT grand
  EXPR 0 4 100 4 f LEFT "'min' + STR(cheapest,6,2) + ' max' + STR(dearest,6,2) + ' avg' + STR(average,6,2)"
END
)F";

TEST_F(InvoiceTables, RelatedLinesGroupTotalsAndReportTotals)
{
    writeForm("inv.rpt", kInvoiceForm);
    RpReport report(nullptr, path("inv.rpt"), {}, tables());
    // The group bands break on CLIENT, and in table order Baker stands both before and after
    // Adams. Sorting brings A1 and A3 together, so Baker has one header and one total of 3.00 +
    // 6.00 = 9.00.
    ASSERT_TRUE(report.SetSortOrder("CLIENT"));
    const QString expected = joinRows({
        "Adams",
        " Invoice A2  inv note",
        "  INK  line   1  4.00  4.00",
        "  CLIP line  10  1.00  5.00",
        "  client total   5.00",
        "Baker",
        " Invoice A1  inv note",
        "  PEN  line   2  3.00  8.00",
        "  PAD  line   3  6.00 14.00",
        " Invoice A3  inv note",
        "  client total   9.00",
        "Cole",
        " Invoice A4  inv note",
        "  TAPE line   1  3.25 17.25",
        "  client total   3.25",
        " 5 lines, 4 invoices  17.25",
        "min  0.10 max  4.00 avg  2.17",
    });
    EXPECT_TEXT(testsupport::reportText(report), expected);
    EXPECT_EQ(messages.count(), 0u) << boxTexts(messages);

    // The PDF holds the same lines.
    QStringList pdfLines = pdfText(exportPdf(report, "inv.pdf")).split('\n');
    // The number of blanks pdftotext puts between columns depends on the layout, so runs of blanks
    // are reduced to one before whole lines are compared.
    for (QString &l : pdfLines)
        l = l.simplified();
    for (const char *line :
         {"Adams", "Invoice A2 inv note", "INK line 1 4.00 4.00", "CLIP line 10 1.00 5.00",
          "client total 5.00", "TAPE line 1 3.25 17.25", "min 0.10 max 4.00 avg 2.17"})
        EXPECT_TRUE(pdfLines.contains(QString::fromLatin1(line))) << line;
}

TEST_F(InvoiceTables, ARelationPositionsOneRecordForAliasFields)
{
    // Without a child band the relation still places the child on the first
    // related record, so LINES->ITEM prints beside each invoice (blank when
    // there is none).
    writeForm("first.rpt", R"F(TEXTGRID 2 4
MARGINS 0 0 0 0
TABLE INV
TABLE LINES
RELATION LINES INV "INVNO" BYINV
FONT f "Courier New" 9.4488 FIXED
BAND DETAIL 4
  FIELD 0 0 6 4 f LEFT INVNO
  FIELD 6 0 10 4 f LEFT LINES->ITEM
  EXPR 16 0 10 4 f LEFT "IIF(EMPTY(LINES->INVNO), 'none', 'has')"
END
)F");
    // A1 has two lines, PEN and PAD, and shows PEN, the earlier record. A3 shows a blank item and
    // 'none', which proves that the child's fields are emptied instead of keeping A2's values.
    RpReport report(nullptr, path("first.rpt"), {}, tables());
    EXPECT_TEXT(testsupport::reportText(report),
                joinRows({"A1 PEN  has", "A2 INK  has", "A3      none", "A4 TAPE has"}));
}

TEST_F(InvoiceTables, PageTotalsHoldWhatEachPageShows)
{
    // The total pageQty starts again on each page while running goes on. The first page adds 2 + 1
    // + 3 + 10 = 16 and the second holds only TAPE with 1, beside a running total of 17. LINES is
    // the only table here, so its records drive the detail band directly.
    writeForm("pages.rpt", R"F(PAGE 60 20
MARGINS 0 0 0 0
TEXTGRID 2 4
TABLE LINES
TOTAL pageQty SUM "QTY" PAGE
TOTAL running SUM "QTY"
FONT f "Courier New" 9.4488 FIXED
BAND DETAIL 4
  FIELD 0 0 12 4 f LEFT ITEM
  FIELD 12 0 8 4 f RIGHT QTY
  VAR 20 0 12 4 f RIGHT running
END
BAND PAGEFOOTER 4
  TEXT 0 0 10 4 f LEFT "page"
  VAR 12 0 12 4 f RIGHT pageQty
END
)F");
    // The footer keeps its place at the foot of the page, so the nearly empty second page has
    // three blank rows between TAPE and the footer.
    RpReport report(nullptr, path("pages.rpt"), {}, {RpTable{"LINES", path("LINES.DBF"), {}}});
    // Four rows of 4 mm fit on a 20 mm page above its footer.
    EXPECT_TEXT(testsupport::reportText(report),
                joinRows({"PEN      2  2.00", "INK      1  3.00", "PAD      3  6.00",
                          "CLIP    10 16.00", "page   16.00"}) +
                    "\f" + joinRows({"TAPE     1 17.00", "", "", "", "page    1.00"}));
}

// --- conditions, variables, blank lines ----------------------------------------

class ClientTable : public ReportEngineTest
{
  protected:
    void SetUp() override
    {
        ReportEngineTest::SetUp();
        // The three records differ in what is blank: Bob has no company, Cy has no address lines
        // and no date, and Ann lacks only the second address line. The balances are positive, zero
        // and negative.
        makeTable("CLIENTS.DBF",
                  {{"NAME", 'C', 12, 0},
                   {"COMPANY", 'C', 12, 0},
                   {"ADDR1", 'C', 12, 0},
                   {"ADDR2", 'C', 12, 0},
                   {"CITY", 'C', 10, 0},
                   {"BALANCE", 'N', 9, 2},
                   {"SINCE", 'D', 8, 0},
                   {"ACTIVE", 'L', 1, 0}},
                  {{"Ann Lee", "Lee Ltd", "1 High St", "", "Leeds", 120.5, QDate(2023, 4, 5), true},
                   {"Bob Roe", "", "Unit 4", "9 Low Rd", "York", 0.0, QDate(2021, 1, 2), false},
                   {"Cy Day", "Day & Co", "", "", "Hull", -3.0, QDate(), true}});
    }
    QList<RpTable> clients() const { return {RpTable{"CLIENTS", path("CLIENTS.DBF"), {}}}; }
};

TEST_F(ClientTable, RecordConditionPrintWhenAndBlankLines)
{
    // Bob is inactive and has a zero balance, so only the third part of the condition lets him in.
    // It relies on the xBase rule that = compares up to the length of the right-hand text, by
    // which "Bob Roe" equals 'Bob'.
    writeForm("addr.rpt", R"F(TEXTGRID 2 4
MARGINS 0 0 0 0
TABLE CLIENTS
VARIABLE comp "0"
WHERE "ACTIVE .OR. BALANCE <> 0 .OR. NAME = 'Bob'"
FONT f "Courier New" 9.4488 FIXED
BAND DETAIL 20
  EXPR 0 0 30 4 f LEFT "IIF(comp = '1' .AND. .NOT. EMPTY(COMPANY), COMPANY, NAME)"
  FIELD 0 4 30 4 f LEFT ADDR1 SUPPRESSBLANK
  FIELD 0 8 30 4 f LEFT ADDR2 SUPPRESSBLANK
  FIELD 0 12 30 4 f LEFT CITY
  TEXT 30 0 10 4 f LEFT "owes" WHEN "BALANCE > 0"
END
BAND PAGEHEADER 4 WHEN ".F."
  TEXT 0 0 30 4 f LEFT "never printed"
END
BAND SUMMARY 4 WHEN "comp = '1'"
  TEXT 0 0 30 4 f LEFT "companies first"
END
)F");
    for (const char *comp : {"0", "1"}) {
        SCOPED_TRACE(comp);
        RpReport report(nullptr, path("addr.rpt"), {}, clients());
        report.SetVariableValue("comp", comp);
        const bool byCompany = QByteArray(comp) == "1";
        // Each address block loses its blank lines and the band shrinks by as
        // much; the summary prints only when its condition holds.
        QStringList rows = {byCompany ? "Lee Ltd" : "Ann Lee",
                            "1 High St",
                            "Leeds",
                            "",
                            "Bob Roe",
                            "Unit 4",
                            "9 Low Rd",
                            "York",
                            "",
                            byCompany ? "Day & Co" : "Cy Day",
                            "Hull"};
        // The item at 30 mm starts in column 15. Only Ann's balance is above zero, so only her
        // block shows it; Bob's 0.00 and Cy's -3.00 do not meet the condition.
        rows[0] = rows[0].leftJustified(15) + "owes";
        // The 20 mm band has five rows and its fields fill at most four, which leaves a blank row
        // after each block. After the last block that row appears only if something follows, so it
        // is expected together with the summary.
        if (byCompany)
            rows << ""
                 << "companies first";
        EXPECT_TEXT(testsupport::reportText(report), joinRows(rows));
    }
}

TEST_F(ClientTable, VariablesOfEveryTypeInsideExpressions)
{
    // Three variables are declared without a default and get a number, a date and a logical value
    // from the test; label starts as "Client". The condition compares a field with a date
    // variable, and its EMPTY part keeps Cy, who has no date.
    writeForm("vars.rpt", R"F(TEXTGRID 2 4
MARGINS 0 0 0 0
TABLE CLIENTS
VARIABLE rate
VARIABLE after
VARIABLE detailed
VARIABLE label "Client"
WHERE "SINCE >= after .OR. EMPTY(SINCE)"
FONT f "Courier New" 9.4488 FIXED
BAND DETAIL 4
  EXPR 0 0 40 4 f LEFT "label + ': ' + TRIM(NAME)"
  EXPR 40 0 20 4 f RIGHT "STR(BALANCE * rate, 9, 2)"
  EXPR 60 0 20 4 f LEFT "IIF(detailed, DTOS(SINCE), '-')"
END
)F");
    RpReport report(nullptr, path("vars.rpt"), {}, clients());
    report.SetVariableValue("rate", 2);
    // With this date Bob, from 2021, is left out, and the earlier date set further down brings him
    // back.
    report.SetVariableValue("after", QDate(2022, 1, 1));
    report.SetVariableValue("detailed", true);
    // The amount is right-aligned up to column 30, exactly where the next item starts, so 241.00
    // and 20230405 stand without a gap. Cy's missing date gives blanks, which are not kept at the
    // end of the row.
    EXPECT_TEXT(testsupport::reportText(report), joinRows({"Client: Ann Lee         241.0020230405",
                                                           "Client: Cy Day           -6.00"}));
    // The same report object is printed again, so new values must take effect without loading the
    // form anew. The rate is not set again and still doubles the balances.
    report.SetVariableValue("detailed", false);
    report.SetVariableValue("label", "C");
    report.SetVariableValue("after", QDate(2020, 1, 1));
    EXPECT_TEXT(testsupport::reportText(report),
                joinRows({"C: Ann Lee              241.00-", "C: Bob Roe                0.00-",
                          "C: Cy Day                -6.00-"}));
}

TEST_F(ClientTable, WrappedTextGrowsTheBandAndPushesWhatIsBelow)
{
    writeForm("wrap.rpt", R"F(TEXTGRID 2 4
MARGINS 0 0 0 0
TABLE CLIENTS
FONT f "Courier New" 9.4488 FIXED
FONT p "DejaVu Sans" 9.4488
BAND DETAIL 8
  EXPR 0 0 20 4 f LEFT "TRIM(NAME) + ' of ' + TRIM(COMPANY) + ' at ' + TRIM(CITY)" WRAP
  EXPR 22 0 30 4 p LEFT "'a b c d e f g h i j k l m n o p q r s t u v w x y z'" WRAP
  TEXT 0 4 20 4 f LEFT "----------"
END
)F");
    // The left item is 20 mm wide, which is ten columns. "Ann Lee of Lee Ltd at Leeds" therefore
    // takes three lines and moves the rule from the second row to the fourth. For Cy, "Day & Co
    // at" would need eleven columns, so "at" goes to the next line.
    RpReport report(nullptr, path("wrap.rpt"), {}, clients());
    const QString text = testsupport::reportText(report);
    const QStringList rows = text.split(kCrLf);
    // Ten columns of the fixed face: words stay whole, the rule below moves
    // under the last wrapped line.
    QStringList left;
    for (const QString &row : rows)
        left << row.left(10).trimmed();
    // Bob's band is as tall as its four lines of proportional text.
    EXPECT_EQ(left.mid(0, 12).join('|').toStdString(),
              "Ann Lee of|Lee Ltd at|Leeds|----------|Bob Roe of|at York|----------||"
              "Cy Day of|Day & Co|at Hull|----------")
        << shown(text);
    // The proportional text wraps by its width in the face, every line whole
    // words and none longer than the item's 15 columns.
    QStringList words;
    // Ann's band covers the first four rows. The right-hand item starts at 22 mm, which is column
    // 11, and its 30 mm give the limit of 15 columns. Joining the pieces with single blanks must
    // give back the whole alphabet, so no letter is lost or doubled at a break.
    for (int i = 0; i < 4; ++i) {
        const QString part = rows[i].mid(11).trimmed();
        EXPECT_LE(part.size(), 15);
        words << part;
    }
    EXPECT_EQ(words.join(' '), "a b c d e f g h i j k l m n o p q r s t u v w x y z")
        << words.join('|').toStdString();

    const QString pdf = pdfText(exportPdf(report, "wrap.pdf"));
    EXPECT_TRUE(pdf.contains("Ann Lee of")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("Lee Ltd at")) << pdf.toStdString();
}

TEST_F(ClientTable, PicturesFormatNumbersAndDates)
{
    // The @Z picture leaves a zero blank, which is why Bob's first column is empty, while the
    // second picture, without @Z, prints his zero as 0.00. The Y picture turns the logical field
    // into Y or N.
    writeForm("pict.rpt", R"F(TEXTGRID 2 4
MARGINS 0 0 0 0
TABLE CLIENTS
FONT f "Courier New" 9.4488 FIXED
BAND DETAIL 4
  FIELD 0 0 20 4 f RIGHT BALANCE PICTURE "@Z 99,999.99"
  EXPR 20 0 30 4 f RIGHT "BALANCE * 1000" PICTURE "$9,999,999.99"
  FIELD 52 0 20 4 f LEFT SINCE PICTURE "@D"
  FIELD 74 0 4 4 f LEFT ACTIVE PICTURE "Y"
END
)F");
    RpReport report(nullptr, path("pict.rpt"), {}, clients());
    EXPECT_TEXT(testsupport::reportText(report),
                joinRows({"    120.50  $  120,500.00 04/05/2023 Y",
                          "            $        0.00 01/02/2021 N",
                          "     -3.00  $   -3,000.00            Y"}));
    // The date order is looked up when printing, so the existing report object follows the change.
    // The date item starts at 52 mm, hence column 26 in the check below.
    DayFirstDates = true;
    const QStringList rows = testsupport::reportText(report).split(kCrLf);
    EXPECT_EQ(rows[0].mid(26, 10), "05/04/2023");
    const QString pdf = pdfText(exportPdf(report, "pict.pdf"));
    EXPECT_TRUE(pdf.contains("120,500.00")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("05/04/2023")) << pdf.toStdString();
}

// --- page control --------------------------------------------------------------

class StatementTable : public ReportEngineTest
{
  protected:
    void SetUp() override
    {
        ReportEngineTest::SetUp();
        QList<QVariantList> rows;
        const QList<std::pair<const char *, int>> accounts = {{"ANN", 2}, {"BOB", 5}, {"CY", 1}};
        // The amounts count up in tens within each account, so a row shows its place in the group:
        // BOB runs from 10 to 50. The records are already in account order, so the groups need no
        // sort.
        for (const auto &[account, count] : accounts)
            for (int i = 1; i <= count; ++i)
                rows << QVariantList{account, i * 10};
        makeTable("STMT.DBF", {{"ACCT", 'C', 4, 0}, {"AMOUNT", 'N', 6, 0}}, rows);
    }
    QString statement(const QString &headerOptions)
    {
        // The options replace %1 on the group header line, so the cases differ in nothing else.
        // The page is 28 mm high, which makes seven rows of 4 mm, one of them taken by the footer.
        writeForm("stmt.rpt", QString(R"F(PAGE 60 28
MARGINS 0 0 0 0
TEXTGRID 2 4
TABLE STMT
FONT f "Courier New" 9.4488 FIXED
BAND GROUPHEADER 4 "ACCT" %1
  FIELD 0 0 10 4 f LEFT ACCT
END
BAND DETAIL 4
  FIELD 4 0 10 4 f RIGHT AMOUNT
END
BAND GROUPFOOTER 4 "ACCT"
  TEXT 0 0 10 4 f LEFT "end"
END
BAND PAGEFOOTER 4
  VAR 0 0 4 4 f RIGHT PAGE
  TEXT 4 0 4 4 f LEFT "of"
  VAR 8 0 4 4 f RIGHT PAGES
END
)F")
                                  .arg(headerOptions));
        RpReport report(nullptr, path("stmt.rpt"), {}, {RpTable{"STMT", path("STMT.DBF"), {}}});
        return testsupport::reportText(report);
    }
    static QString page(QStringList rows, const QString &footer)
    {
        // Fills a short page up to six body rows, because the footer is printed at the foot of the
        // page and not straight after the last band.
        while (rows.size() < 6)
            rows << "";
        return joinRows(rows + QStringList{footer});
    }
};

// BOB's group takes seven rows with its header and footer, one more than a page body holds, so it
// runs over two pages in every case. KEEP can therefore only start it at the top of a page; its
// last row still moves on to the next one.
TEST_F(StatementTable, PageControlOfGroups)
{
    // Six body rows a page.
    EXPECT_TEXT(statement(""),
                page({"ANN", "     10", "     20", "end", "BOB", "     10"}, " 1of 3") + "\f" +
                    page({"     20", "     30", "     40", "     50", "end", "CY"}, " 2of 3") +
                    "\f" + page({"     10", "end"}, " 3of 3"));
    // Every group on a page of its own.
    EXPECT_TEXT(statement("NEWPAGE"),
                page({"ANN", "     10", "     20", "end"}, " 1of 4") + "\f" +
                    page({"BOB", "     10", "     20", "     30", "     40", "     50"}, " 2of 4") +
                    "\f" + page({"end"}, " 3of 4") + "\f" +
                    page({"CY", "     10", "end"}, " 4of 4"));
    // A kept group starts on a new page when it would not fit on this one.
    EXPECT_TEXT(statement("KEEP"),
                page({"ANN", "     10", "     20", "end"}, " 1of 3") + "\f" +
                    page({"BOB", "     10", "     20", "     30", "     40", "     50"}, " 2of 3") +
                    "\f" + page({"end", "CY", "     10", "end"}, " 3of 3"));
    // The repeated header takes a row of the second page, so BOB's footer fills the sixth row and
    // CY moves to the third page. Without the option CY's header still fitted on the second.
    EXPECT_TEXT(statement("REPEAT"),
                page({"ANN", "     10", "     20", "end", "BOB", "     10"}, " 1of 3") + "\f" +
                    page({"BOB", "     20", "     30", "     40", "     50", "end"}, " 2of 3") +
                    "\f" + page({"CY", "     10", "end"}, " 3of 3"));
    // One statement per account: page numbers and counts start again.
    EXPECT_TEXT(statement("RESETPAGE"),
                page({"ANN", "     10", "     20", "end"}, " 1of 1") + "\f" +
                    page({"BOB", "     10", "     20", "     30", "     40", "     50"}, " 1of 2") +
                    "\f" + page({"end"}, " 2of 2") + "\f" +
                    page({"CY", "     10", "end"}, " 1of 1"));
}

// --- label sheets ----------------------------------------------------------------

TEST_F(ReportEngineTest, LabelSheetThreeAcrossStartsAtTheLabelAsked)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 8; ++i)
        rows << QVariantList{QStringLiteral("Name %1").arg(i), QStringLiteral("Town %1").arg(i)};
    makeTable("ADDR.DBF", {{"NAME", 'C', 10, 0}, {"TOWN", 'C', 10, 0}}, rows);
    // Three across and three down on a small custom sheet: 20 mm labels
    // across, 8 mm down, text grid of 2 mm by 4 mm.
    writeForm("labels.rpt", R"F(PAGE 66 30
MARGINS 3 3 3 3
TEXTGRID 2 4
TABLE ADDR
VARIABLE first "1"
LABELS 3 3 20 8 START first
FONT f "Courier New" 9.4488 FIXED
BAND DETAIL 8
  FIELD 0 0 18 4 f LEFT NAME
  FIELD 0 4 18 4 f LEFT TOWN
END
)F");
    RpReport report(nullptr, path("labels.rpt"), {}, {RpTable{"ADDR", path("ADDR.DBF"), {}}});
    // The value replaces the form's default of 1. A sheet has nine labels, so starting at the
    // fifth leaves room for five names, and the other three go on a second sheet. Label 5 is the
    // middle one of the second row: two blank text rows above it and ten blank columns to its
    // left.
    report.SetVariableValue("first", 5);
    // Labels 5 to 9 of the first sheet, then the next sheet from label 1.
    const QString expected =
        joinRows({"", "", "          Name 1    Name 2", "          Town 1    Town 2",
                  "Name 3    Name 4    Name 5", "Town 3    Town 4    Town 5"}) +
        "\f" + joinRows({"Name 6    Name 7    Name 8", "Town 6    Town 7    Town 8"});
    EXPECT_TEXT(testsupport::reportText(report), expected);
    const QString pdf = pdfText(exportPdf(report, "labels.pdf"));
    // pdftotext ends every page with a form feed, the last one included, so the count equals the
    // number of pages.
    EXPECT_EQ(pdf.count('\f'), 2); // two pages
    EXPECT_TRUE(pdf.contains("Name 3")) << pdf.toStdString();
    // The PDF page has the form's own size (66 x 30 mm, 187 x 85 points).
    const QString info = run("pdfinfo", {path("labels.pdf")});
    // A point is 1/72 inch, so 66 mm is 66 / 25.4 * 72 = 187.1 points and 30 mm is 85.0.
    EXPECT_TRUE(info.contains("187 x 85 pts")) << info.toStdString();
}

// --- barcodes and pictures --------------------------------------------------------

TEST_F(ReportEngineTest, BarcodesAreDecodedFromThePrintedPage)
{
    makeTable("CODES.DBF", {{"CODE", 'C', 20, 0}}, {{"TOLV-39"}});
    // CODE is 20 characters wide and TOLV-39 fills seven, so the expression trims it to keep the
    // padding out of the barcode. The two retail codes are given without their check digit.
    writeForm("codes.rpt", R"F(PAGE LETTER
TEXTGRID 2 4
TABLE CODES
FONT f "Courier New" 9.4488 FIXED
BAND DETAIL 200
  BARCODE 10 0 80 25 CODE39 "TRIM(CODE)" TEXT
  BARCODE 10 40 80 25 CODE128 "'Tolvane-128'" NOTEXT
  BARCODE 10 80 60 30 UPCA "'03600029145'"
  BARCODE 10 130 60 30 EAN13 "'400638133393'"
  FIELD 100 0 40 4 f LEFT CODE
END
)F");
    // The field stands at 100 mm, which is column 50 of the text export.
    RpReport report(nullptr, path("codes.rpt"), {}, {RpTable{"CODES", path("CODES.DBF"), {}}});
    // Barcodes are left out of the text export; the text item stays.
    EXPECT_TEXT(testsupport::reportText(report), joinRows({QString(50, ' ') + "TOLV-39"}));
    const QString pdf = exportPdf(report, "codes.pdf");
    // The failing start value matters because run() leaves it alone when the program does not
    // finish; with 0 the check below would pass without an image.
    int rc = -1;
    // The singlefile option leaves the page number out of the file name, so the picture is called
    // codes.png, the name the scanner program is given.
    run("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, path("codes")}, &rc);
    ASSERT_EQ(rc, 0);
    QStringList found =
        run("zbarimg", {"-q", path("codes.png")}, &rc).split('\n', Qt::SkipEmptyParts);
    // The order in which the scanner lists its finds is not part of the test, so the lines are
    // sorted. The eleven digits 03600029145 get the check digit 2 and, read as EAN-13, a leading
    // 0, which gives 0036000291452.
    found.sort();
    // UPC-A is read as the EAN-13 it is part of; the check digits are added.
    EXPECT_EQ(found, (QStringList{"CODE-128:Tolvane-128", "CODE-39:TOLV-39", "EAN-13:0036000291452",
                                  "EAN-13:4006381333931"}))
        << found.join('|').toStdString();
    // The human-readable texts are in the PDF, except where NOTEXT says not.
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("*TOLV-39*")) << text.toStdString();
    // An EAN-13 text is set in groups, the first digit on its own and then six and six, so the
    // test looks for the left group and not for the whole number. The asterisks around the Code 39
    // text are that symbology's start and stop characters.
    EXPECT_TRUE(text.contains("006381")) << text.toStdString();
    EXPECT_FALSE(text.contains("Tolvane-128")) << text.toStdString();
}

TEST_F(ReportEngineTest, PicturesFromAFileAndFromAField)
{
    ASSERT_TRUE(QDir().mkpath(path("PICS")));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(path("PICS/logo.png")));
    QImage photo(30, 30, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    // The file names differ in letter case from those the form and the table use: logo.png against
    // LOGO.png, and Item1.PNG against item1.png. On a case-sensitive file system both are found
    // only if the lookup ignores case.
    ASSERT_TRUE(photo.save(path("PICS/Item1.PNG")));
    // A field holding another computer's path names the file by its bare name.
    makeTable("ITEMS.DBF", {{"PICPATH", 'C', 40, 0}},
              {{"C:\\POS\\PICS\\item1.png"}, {"missing.png"}, {""}});
    writeForm("pics.rpt", R"F(PAGE 100 100
TEXTGRID 2 4
TABLE ITEMS
IMAGES "PICS"
FONT f "Courier New" 9.4488 FIXED
BAND TITLE 20
  IMAGE 0 0 40 20 FILE "LOGO.png"
END
BAND DETAIL 20
  IMAGE 0 0 20 20 EXPR "PICPATH"
END
)F");
    RpReport report(nullptr, path("pics.rpt"), {}, {RpTable{"ITEMS", path("ITEMS.DBF"), {}}});
    const QString pdf = exportPdf(report, "pics.pdf");
    // The logo and the one photo that exists; the others print nothing.
    const QStringList images =
        run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    // The listing begins with two heading lines, which mid(2) drops, and each further line is one
    // embedded image. The two pictures differ in size, so the checks below can tell which is
    // which.
    ASSERT_EQ(images.size(), 2) << images.join('\n').toStdString();
    EXPECT_TRUE(images[0].simplified().contains("image 40 20")) << images[0].toStdString();
    EXPECT_TRUE(images[1].simplified().contains("image 30 30")) << images[1].toStdString();
    // A picture named by a field may be missing or blank without an error. A missing picture named
    // in the form itself is an error, as the last of the broken forms shows.
    EXPECT_EQ(messages.count(), 0u) << boxTexts(messages);
}

// --- broken forms -------------------------------------------------------------------

struct BadForm {
    const char *name;
    const char *body; // the items and bands after the common head
    // Only a part of the message, searched for inside the box text, so the wording around it may
    // change.
    const char *reason;
};

// The fixture already derives from the googletest base class, so the parameter comes in through
// WithParamInterface instead of TestWithParam, which would bring in that base a second time.
class BadForms : public InvoiceTables, public ::testing::WithParamInterface<BadForm>
{
};

TEST_P(BadForms, GiveTheReportErrorAndNoOutput)
{
    writeForm("bad.rpt", QString("TABLE INV\nTABLE LINES\nFONT f \"Courier New\" 8 FIXED\n") +
                             GetParam().body);
    RpReport report(nullptr, path("bad.rpt"), {}, tables());
    EXPECT_FALSE(report.PrintExport(RpExportKind::Pdf, path("never.pdf")));
    EXPECT_FALSE(report.PrintExport(RpExportKind::Text, path("never.txt")));
    EXPECT_FALSE(QFile::exists(path("never.pdf")));
    EXPECT_FALSE(QFile::exists(path("never.txt")));
    EXPECT_TRUE(testsupport::reportText(report).isEmpty());
    // Three attempts were made on the same report object, two exports and one text, and together
    // they may show one box. The later attempts have to fail without a message of their own.
    ASSERT_EQ(messages.count(), 1u) << boxTexts(messages);
    EXPECT_EQ(messages.last().title, QStringLiteral("REPORT ERROR"));
    EXPECT_TRUE(messages.last().text.contains(GetParam().reason))
        << messages.last().text.toStdString();
}

// Some cases are wrong in the form's wording, such as an unknown alias or a condition that gives a
// number. Others depend on what is looked up: the UPCA case gets invoice numbers such as A1 where
// digits are needed, and the picture case names a file that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadForms,
    ::testing::Values(BadForm{"unbound alias in an expression",
                              "BAND DETAIL 4\n  EXPR 0 0 10 4 f LEFT \"STOCK->QTY\"\nEND\n",
                              "line 5: Unknown alias STOCK"},
                      BadForm{"unbound alias of a field",
                              "BAND DETAIL 4\n  FIELD 0 0 10 4 f LEFT STOCK->QTY\nEND\n",
                              "unknown alias STOCK"},
                      BadForm{"relation to an unknown alias", "RELATION STOCK INV \"INVNO\"\n",
                              "line 4: unknown alias STOCK"},
                      BadForm{"relation to a missing order",
                              "RELATION LINES INV \"INVNO\" NOSUCH\n", "no order NOSUCH"},
                      BadForm{"condition that does not compile",
                              "BAND DETAIL 4 WHEN \"INVNO = \"\nTEXT 0 0 10 4 f LEFT \"x\"\nEND\n",
                              "line 4: Syntax error"},
                      BadForm{"condition that is no logic value", "WHERE \"INVNO\"\n",
                              "the record condition INVNO"},
                      BadForm{"item condition of the wrong type",
                              "BAND DETAIL 4\n  TEXT 0 0 10 4 f LEFT \"x\" WHEN \"1 + 1\"\nEND\n",
                              "line 5: the condition 1 + 1 is not true or false"},
                      BadForm{"total of a text", "TOTAL t SUM \"CLIENT\"\nBAND DETAIL 4\nEND\n",
                              "the total t needs a number"},
                      BadForm{"barcode data the symbology refuses",
                              "BAND DETAIL 20\n  BARCODE 0 0 50 20 UPCA \"INVNO\"\nEND\n",
                              "line 5: UPCA needs 11 or 12 digits"},
                      BadForm{"Code 39 refuses a character",
                              "BAND DETAIL 20\n  BARCODE 0 0 50 20 CODE39 \"'a~b'\"\nEND\n",
                              "line 5: CODE39 cannot encode \"a~b\""},
                      BadForm{"missing picture file",
                              "BAND TITLE 20\n  IMAGE 0 0 50 20 FILE \"nope.png\"\nEND\n",
                              "line 5: the picture nope.png cannot be read"}),
    [](const ::testing::TestParamInfo<BadForm> &info) {
        // Googletest allows only letters, digits and underscores in these names, so "Code 39
        // refuses a character" becomes Code_39_refuses_a_character. The names must also stay
        // distinct after this change. The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name;
        for (char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
