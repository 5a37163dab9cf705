// The report form file format: a full form read into its parts and written
// back unchanged, the shipped forms readable, and broken forms refused with
// the line and the reason.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "reports/reportform.h"
#include "reports/rpreport.h"

using namespace reports;

namespace
{

// The form doubles a quote inside quoted text, writes one keyword in lower case, and holds a
// comment and a blank line. The expectations of ReadsEveryPart depend on the exact order and count
// of these lines, so adding or moving one can change the expected line number 25 and the item
// positions.
const char *kFullForm = R"F(# a comment line
FORM "Stock ""count"" list"
PAGE A4 LANDSCAPE
MARGINS 10 11 12 13.5
TEXTGRID 2 4
TABLE STOCK
TABLE OTHER
VARIABLE Header
VARIABLE Total "0.00"
font body "Courier New" 9 FIXED
FONT big Arial 14 BOLD ITALIC

BAND TITLE 8
  TEXT 0 0 100 8 big CENTER "Count list"
END
BAND PAGEHEADER 4
  VAR 0 0 150 4 body LEFT Header
END
BAND GROUPHEADER 5 "DEPT"
  EXPR 0 0 60 4 body LEFT "TRIM(DEPT) + ':'"
  LINE 0 4.5 200 0 0.5
END
BAND DETAIL 4
  FIELD 0 0 30 4 body LEFT PLU
  FIELD 40 0 20 4 body RIGHT ONHAND
END
BAND GROUPFOOTER 4 "DEPT"
  BOX 0 0 200 4
END
BAND SUMMARY 4
  VAR 40 0 20 4 body RIGHT Total
END
BAND PAGEFOOTER 4
  VAR 0 0 20 4 body LEFT PAGE
END
)F";

TEST(ReportForm, ReadsEveryPart)
{
    ReportForm form;
    QString error;
    ASSERT_TRUE(parseReportForm(QString::fromUtf8(kFullForm), form, error)) << error.toStdString();

    // Inside quoted text two quotes stand for one, so "Stock ""count"" list" comes out with single
    // quotes around count.
    EXPECT_EQ(form.title, QStringLiteral("Stock \"count\" list"));
    // The page size stays as the paper is named, 210 by 297 mm for A4, even with LANDSCAPE. The
    // turn is kept apart in a flag, and paperSize() applies it by swapping the sides to 297 by
    // 210.
    EXPECT_EQ(form.pageSize, QSizeF(210, 297));
    EXPECT_TRUE(form.landscape);
    EXPECT_EQ(form.paperSize(), QSizeF(297, 210));
    // The first of the four MARGINS numbers is the left margin and the fourth the bottom one. The
    // fraction in 13.5 shows that margins are not cut to whole millimetres.
    EXPECT_EQ(form.marginLeft, 10);
    EXPECT_EQ(form.marginBottom, 13.5);
    EXPECT_EQ(form.columnWidth, 2);
    EXPECT_EQ(form.rowHeight, 4);
    EXPECT_EQ(form.tables, (QStringList{"STOCK", "OTHER"}));
    EXPECT_EQ(form.variables, (QStringList{"Header", "Total"}));
    // This list runs parallel to the variables: entry i is the default of variable i. Header
    // declares none, yet still takes an empty entry, without which "0.00" would slide from Total
    // to Header.
    EXPECT_EQ(form.variableDefaults, (QList<QString>{QString(), "0.00"}));
    // Fonts are found by name without regard to case, since the form declares big and the test
    // asks for BIG. The lookup gives a pointer that is null for an unknown name, so it is checked
    // before the next lines follow it.
    ASSERT_NE(form.font("BIG"), nullptr);
    EXPECT_TRUE(form.font("big")->bold && form.font("big")->italic);
    EXPECT_TRUE(form.font("body")->fixedPitch);
    // The header and the footer both name "DEPT", and the group is still listed once.
    EXPECT_EQ(form.groups(), QStringList{"DEPT"});

    // A group band is looked up by its kind together with its group expression, because a form may
    // hold several groups. Other bands need the kind alone, as the DETAIL lookup below does.
    const FormBand *header = form.band(BandKind::GroupHeader, "DEPT");
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->items.size(), 2);
    EXPECT_EQ(header->items[0].kind, ItemKind::Expr);
    EXPECT_EQ(header->items[0].text, QStringLiteral("TRIM(DEPT) + ':'"));
    EXPECT_EQ(header->items[1].kind, ItemKind::Line);
    EXPECT_EQ(header->items[1].pen, 0.5);
    const FormBand *detail = form.band(BandKind::Detail);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->items[1].align, Align::Right);
    // An item remembers the line it came from, counted from 1 with comment and blank lines
    // included. The ONHAND field stands 25 lines down, counting the opening comment line as 1 and
    // the blank line before BAND TITLE as 12.
    EXPECT_EQ(detail->items[1].line, 25);
}

// Every statement and option beyond the plain list.
const char *kRichForm = R"F(PAGE ENVELOPE10 LANDSCAPE
TABLE INV
TABLE LINES
TABLE ITEMS
RELATION LINES INV "INVNO" BYINV
RELATION ITEMS LINES "CODE"
VARIABLE comp "1"
VARIABLE first "1"
WHERE "TOTAL > 0"
IMAGES "PICS"
FONT f "Courier New" 9 FIXED
TOTAL sales SUM "LINES->QTY * LINES->PRICE" GROUP "CLIENT" OVER LINES
TOTAL n COUNT "LINES->QTY > 0" PAGE OVER LINES
TOTAL top MAX "TOTAL"
BAND GROUPHEADER 4 "CLIENT" WHEN "comp = '1'" NEWPAGE KEEP REPEAT RESETPAGE
  TEXT 0 0 20 4 f LEFT "x" WHEN ".T."
END
BAND DETAIL 4
  EXPR 0 0 40 4 f LEFT "NOTE" WRAP SUPPRESSBLANK PICTURE "@!"
  BARCODE 40 0 40 10 EAN13 "ITEMS->UPC" NOTEXT
  IMAGE 80 0 10 10 EXPR "ITEMS->PICPATH"
  IMAGE 90 0 10 10 FILE "logo.png" WHEN "comp = '1'"
  LINE 0 4 100 0 0.3 WHEN "comp = '0'"
END
BAND DETAIL 4 OVER LINES WHEN "LINES->QTY <> 0"
  VAR 0 0 20 4 f RIGHT sales PICTURE "9,999.99"
END
BAND GROUPFOOTER 4 "CLIENT"
  VAR 0 0 20 4 f RIGHT n
END
)F";

TEST(ReportForm, ReadsRelationsTotalsConditionsAndItemOptions)
{
    ReportForm form;
    QString error;
    ASSERT_TRUE(parseReportForm(QString::fromUtf8(kRichForm), form, error)) << error.toStdString();
    // A number 10 envelope is 104.775 by 241.3 mm upright, and LANDSCAPE makes the long side the
    // width.
    EXPECT_EQ(form.paperSize(), QSizeF(241.3, 104.775));
    ASSERT_EQ(form.relations.size(), 2);
    // RELATION names the child first and its parent second, so ITEMS hangs on LINES, which itself
    // hangs on the main table INV. Swapping the two RELATION lines would leave LINES unrelated
    // when ITEMS names it as its parent.
    EXPECT_EQ(form.relations[1].parent, QStringLiteral("LINES"));
    // The order name at the end of RELATION may be left out. It is then an empty string, unlike
    // BYINV on the first relation.
    EXPECT_EQ(form.relations[1].order, QString());
    ASSERT_EQ(form.totals.size(), 3);
    EXPECT_EQ(form.totals[0].scope, TotalScope::Group);
    EXPECT_EQ(form.totals[1].kind, TotalKind::Count);
    EXPECT_EQ(form.totals[1].scope, TotalScope::Page);
    // Without OVER the alias stays empty; the other two totals name LINES there.
    EXPECT_EQ(form.totals[2].over, QString());
    const FormBand *header = form.band(BandKind::GroupHeader, "CLIENT");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->newPage && header->keepTogether && header->repeat && header->resetPage);
    // The form has two DETAIL bands, and they do not count as one band given twice because the
    // second names a child table with OVER. childBands() lists that one, while
    // band(BandKind::Detail) below must return the plain one, whose first item carries WRAP.
    ASSERT_EQ(form.childBands().size(), 1);
    EXPECT_EQ(form.childBands()[0]->over, QStringLiteral("LINES"));
    const FormBand *detail = form.band(BandKind::Detail);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->items[0].wrap && detail->items[0].suppressBlank);
    EXPECT_EQ(detail->items[1].symbology, Symbology::Ean13);
    // NOTEXT is stored the other way round, as humanReadable being false.
    EXPECT_FALSE(detail->items[1].humanReadable);
    // Items keep the order of the form, so 2 is the image taken from an expression, 3 the one from
    // a file and 4 the line.
    EXPECT_TRUE(detail->items[2].imageExpr);
    EXPECT_EQ(detail->items[4].when, QStringLiteral("comp = '0'"));

    // Three labels of 69.85 mm take 209.55 of the 215.9 mm width, and ten of 25.4 mm take 254 of
    // the 279.4 mm height. The detail band is exactly as high as the label, which is still
    // allowed; a taller one is refused. START may name a declared variable, and the form keeps
    // that name.
    ReportForm labels;
    ASSERT_TRUE(parseReportForm("PAGE 215.9 279.4\nVARIABLE first\nLABELS 3 10 69.85 25.4 START "
                                "first\nBAND DETAIL 25.4\nEND\n",
                                labels, error))
        << error.toStdString();
    EXPECT_EQ(labels.labels.columns, 3);
    EXPECT_EQ(labels.labels.startVariable, QStringLiteral("first"));
}

// A form that prints tables of two layouts: each layout's bands and totals
// name a field of their own, and the form for a table keeps only those it
// has fields for.
TEST(ReportForm, BandsAndTotalsNamingAFieldAreKeptOnlyForATableWithIt)
{
    // The raw text needs a delimiter such as F, because "!EMPTY(SOLD)" contains a bracket followed
    // by a quote, which would end a plain raw string there. The two DETAIL bands are accepted side
    // by side since their IFFIELD names differ.
    const char *text = R"F(TABLE T
FONT f "Courier New" 9 FIXED
TOTAL n COUNT
TOTAL sum SUM "QTY" IFFIELD QTY
BAND DETAIL 4 IFFIELD QTY
  FIELD 0 0 10 4 f LEFT QTY
END
BAND DETAIL 4 WHEN "!EMPTY(SOLD)" IFFIELD SOLD
  FIELD 0 0 10 4 f LEFT SOLD
END
BAND SUMMARY 4
  VAR 0 0 10 4 f LEFT n
END
)F";
    ReportForm form;
    QString error;
    ASSERT_TRUE(parseReportForm(QString::fromUtf8(text), form, error)) << error.toStdString();

    const struct {
        QStringList fields;
        QString detail; // the field the detail band prints; empty: none
        QStringList totals;
    } cases[] = {
        {{"QTY"}, "QTY", {"n", "sum"}},
        {{"SOLD", "NAME"}, "SOLD", {"n"}},
        {{"NAME"}, "", {"n"}},
    };
    for (const auto &c : cases) {
        // The predicate stands in for the table and answers whether it has a field. The parsed
        // form must stay whole, as the same one serves each case: the SOLD band dropped for the
        // first table is needed again for the second.
        const ReportForm forTable = form.forMainTable(
            [&c](const QString &field) { return c.fields.contains(field, Qt::CaseInsensitive); });
        const FormBand *detail = forTable.band(BandKind::Detail);
        // For a table with neither field the lookup gives null, and the empty string stands for
        // that. Should the band exist without items, value(0) yields a default item instead of
        // reading past the end.
        EXPECT_EQ(detail ? detail->items.value(0).text : QString(), c.detail)
            << c.detail.toStdString();
        QStringList totals;
        for (const FormTotal &t : forTable.totals)
            totals << t.name;
        EXPECT_EQ(totals, c.totals) << c.detail.toStdString();
        // SUMMARY has no IFFIELD, so it must survive for the table with neither field too.
        EXPECT_NE(forTable.band(BandKind::Summary), nullptr);
    }
}

TEST(ReportForm, ShippedFormsAreReadable)
{
    const QStringList forms = QDir(":/reports").entryList(QDir::Files, QDir::Name);
    // These names guard the loop below: were the resource folder missing, the listing would be
    // empty and the loop would pass without reading a form.
    for (const char *name : {"preports.rpt", "preportl.rpt", "preportx.rpt", "po1.rpt"})
        EXPECT_TRUE(forms.contains(QLatin1String(name))) << name;
    for (const QString &name : forms) {
        ReportForm form;
        QString error;
        EXPECT_TRUE(loadReportForm(":/reports/" + name, form, error))
            << name.toStdString() << ": " << error.toStdString();
    }
    ReportForm wide;
    QString error;
    ASSERT_TRUE(loadReportForm(":/reports/preportl.rpt", wide, error));
    EXPECT_TRUE(wide.landscape);
}

// One broken form and the message it must give. Just the start is compared, so the rest of the
// wording may change while the line number and the reason may not.
struct BrokenForm {
    const char *text;
    const char *error; // expected start of the message
};

class BrokenForms : public ::testing::TestWithParam<BrokenForm>
{
};

TEST_P(BrokenForms, AreRefusedWithLineAndReason)
{
    ReportForm form;
    // A failed parse must leave the caller's form as it was. Some cases fail after earlier
    // statements were read correctly, so a parser that filled the form directly could lose this
    // title.
    form.title = "untouched";
    QString error;
    EXPECT_FALSE(parseReportForm(QString::fromUtf8(GetParam().text), form, error));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(GetParam().error))) << error.toStdString();
    EXPECT_EQ(form.title, QStringLiteral("untouched"));
}

// Several cases sit on a boundary. A sheet of 3 by 10 has 30 labels, so START 31 is one too many.
// 65536 times 65536 is 2 to the power 32, which becomes 0 in 32 bits, so the size check must not
// rely on such a product. A BAND without END is reported at the BAND line, and a duplicate at the
// second one. Names compare without case: TABLE a repeats TABLE A, and IFFIELD a repeats IFFIELD
// A. WRAP after LINE is read where the pen width belongs, hence that message.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenForms,
    ::testing::Values(
        BrokenForm{"FORM \"open", "line 1: unterminated quoted text"},
        BrokenForm{"PAGE LETTER\nCOLOUR red", "line 2: unknown statement COLOUR"},
        BrokenForm{"PAGE TABLOID", "line 1: unknown paper TABLOID"},
        BrokenForm{"PAGE 100 x", "line 1: page height is not a number"},
        BrokenForm{"PAGE LETTER SIDEWAYS", "line 1: unknown orientation"},
        BrokenForm{"MARGINS 1 2 3", "line 1: wrong number of arguments to MARGINS"},
        BrokenForm{"MARGINS 110 1 110 1", "line 1: the margins leave no room"},
        BrokenForm{"TEXTGRID 0 4", "line 1: the text grid must be larger than 0"},
        BrokenForm{"TABLE A\nTABLE a", "line 2: table a named twice"},
        BrokenForm{"FONT f Arial 0", "line 1: font size must be larger than 0"},
        BrokenForm{"FONT f Arial 9 HEAVY", "line 1: unknown font style HEAVY"},
        BrokenForm{"BAND DETAIL 4\nEND\nBAND DETAIL 4\nEND", "line 3: band DETAIL given twice"},
        BrokenForm{"BAND DETAIL 4 IFFIELD A\nEND\nBAND DETAIL 4 IFFIELD a\nEND",
                   "line 3: band DETAIL given twice"},
        BrokenForm{"BAND DETAIL 4 IFFIELD\nEND", "line 1: IFFIELD needs a field name"},
        BrokenForm{"TOTAL n COUNT IFFIELD", "line 1: IFFIELD needs a field name"},
        BrokenForm{"BAND MIDDLE 4\nEND", "line 1: unknown band MIDDLE"},
        BrokenForm{"BAND DETAIL 4\n", "line 1: BAND without END"},
        BrokenForm{"END", "line 1: END without BAND"},
        BrokenForm{"BAND DETAIL 4\nTABLE A\nEND", "line 2: TABLE inside a band"},
        BrokenForm{"FONT f Arial 9\nTEXT 0 0 10 4 f LEFT \"x\"", "line 2: TEXT outside a band"},
        BrokenForm{"BAND GROUPHEADER 4\nEND", "line 1: a group band needs its group expression"},
        BrokenForm{"BAND DETAIL 4 \"DEPT\"\nEND", "line 1: only group bands"},
        BrokenForm{"BAND GROUPFOOTER 4 \"DEPT\"\nEND",
                   "line 1: group footer without a group header"},
        BrokenForm{"BAND DETAIL 4\nTEXT 0 0 10 4 nofont LEFT \"x\"\nEND",
                   "line 2: unknown font nofont"},
        BrokenForm{"FONT f Arial 9\nBAND DETAIL 4\nTEXT 0 0 10 4 f MIDDLE \"x\"\nEND",
                   "line 3: unknown alignment MIDDLE"},
        BrokenForm{"FONT f Arial 9\nBAND DETAIL 4\nFIELD 0 0 10 4 f LEFT LINE\nEND",
                   "line 3: FIELD in a form without a table"},
        BrokenForm{"FONT f Arial 9\nBAND DETAIL 4\nTEXT 0 0 0 4 f LEFT \"x\"\nEND",
                   "line 3: item width must be larger than 0"},
        BrokenForm{"FONT f Arial 9\nBAND DETAIL 4\nVAR 0 0 10 4 f LEFT Missing\nEND",
                   "line 3: undeclared variable Missing"},
        BrokenForm{"BAND DETAIL -1\nEND", "line 1: negative band height"},
        BrokenForm{"TABLE A\nRELATION B A \"K\"", "line 2: unknown alias B"},
        BrokenForm{"TABLE A\nTABLE B\nRELATION A B \"K\"", "line 3: the main table A cannot"},
        BrokenForm{"TABLE A\nTABLE B\nTABLE C\nRELATION C B \"K\"",
                   "line 4: the parent B is not related"},
        BrokenForm{"TABLE A\nTOTAL t AVERAGE", "line 2: the total t needs an expression"},
        BrokenForm{"TABLE A\nTOTAL t SUM \"X\" GROUP \"G\"", "line 2: the total t names no group"},
        BrokenForm{"TABLE A\nTOTAL t MEDIAN \"X\"", "line 2: unknown total MEDIAN"},
        BrokenForm{"VARIABLE t\nTOTAL t SUM \"X\"", "line 2: t is declared twice"},
        BrokenForm{"LABELS 3 0 60 25", "line 1: a label sheet needs whole numbers"},
        BrokenForm{"LABELS 2 7777777777777777777 60 25",
                   "line 1: label rows 7777777777777777777 is beyond what a form"},
        BrokenForm{"LABELS 65536 65536 60 25 START 1",
                   "line 1: a label sheet of 65536 by 65536 labels is beyond what a form"},
        BrokenForm{"LABELS 3 10 60 25 START 31", "line 1: the start label must lie"},
        BrokenForm{"LABELS 3 10 60 25 START nosuch", "line 1: undeclared variable nosuch"},
        BrokenForm{"LABELS 3 10 60 25\nBAND SUMMARY 4\nEND", "line 2: a label sheet prints no"},
        BrokenForm{"LABELS 3 10 60 25\nBAND DETAIL 30\nEND", "line 2: the label is taller"},
        BrokenForm{"BAND DETAIL 4 NEWPAGE\nEND", "line 1: NEWPAGE is an option of group headers"},
        BrokenForm{"TABLE A\nTABLE B\nBAND DETAIL 4 OVER B\nEND", "line 3: the alias B has no"},
        BrokenForm{"TABLE A\nBAND DETAIL 4\nBARCODE 0 0 9 9 QR \"X\"\nEND",
                   "line 3: unknown barcode QR"},
        BrokenForm{"TABLE A\nBAND DETAIL 4\nIMAGE 0 0 9 9 URL \"X\"\nEND",
                   "line 3: an image comes from FILE or EXPR"},
        BrokenForm{"FONT f Arial 9\nBAND DETAIL 4\nTEXT 0 0 9 4 f LEFT \"x\" BLINK\nEND",
                   "line 3: unknown item option BLINK"},
        BrokenForm{"TABLE A\nBAND DETAIL 4\nLINE 0 0 9 0 WRAP\nEND",
                   "line 3: pen width is not a number"},
        // Numbers no field of a form can hold.
        BrokenForm{"LABELS 1e30 10 60 25", "line 1: label columns 1e30 is beyond what a form"},
        BrokenForm{"LABELS 3 1e30 60 25", "line 1: label rows 1e30 is beyond what a form"},
        BrokenForm{"LABELS 100000 100000 1 1",
                   "line 1: a label sheet of 100000 by 100000 labels is beyond what a form"},
        BrokenForm{"LABELS 3 10 60 25 START 1e30", "line 1: the start label must lie"},
        BrokenForm{"LABELS 3 10 60 25 START 99999999999", "line 1: the start label must lie"},
        BrokenForm{"PAGE 100 1e300", "line 1: page height 1e300 is beyond what a form"},
        BrokenForm{"MARGINS inf 1 1 1", "line 1: margin is not a number: inf"},
        BrokenForm{"TEXTGRID 2 nan", "line 1: row height is not a number: nan"},
        BrokenForm{"FONT f Arial 1e9", "line 1: font size 1e9 is beyond what a form"},
        BrokenForm{"BAND DETAIL 1e6\nEND", "line 1: band height 1e6 is beyond what a form"},
        BrokenForm{"FONT f Arial 9\nBAND DETAIL 4\nTEXT 0 -1e20 10 4 f LEFT \"x\"\nEND",
                   "line 3: position -1e20 is beyond what a form"}));

TEST(ReportForm, UnreadableFileIsAnError)
{
    ReportForm form;
    QString error;
    // A file that cannot be read has no line to blame, so the message starts with the path as it
    // was given.
    EXPECT_FALSE(loadReportForm("/nonexistent/folder/x.rpt", form, error));
    EXPECT_TRUE(error.startsWith("cannot read /nonexistent/folder/x.rpt")) << error.toStdString();
}

} // namespace
