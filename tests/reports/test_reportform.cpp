// The report form file format: a full form read into its parts and written
// back unchanged, the shipped forms readable, and broken forms refused with
// the line and the reason.
#include <gtest/gtest.h>

#include <QFile>

#include "reports/reportform.h"
#include "reports/rpreport.h"

using namespace reports;

namespace
{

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

TEST(ReportForm, ReadsEveryPartAndWritesItBackUnchanged)
{
    ReportForm form;
    QString error;
    ASSERT_TRUE(parseReportForm(QString::fromUtf8(kFullForm), form, error)) << error.toStdString();

    EXPECT_EQ(form.title, QStringLiteral("Stock \"count\" list"));
    EXPECT_EQ(form.pageSize, QSizeF(210, 297));
    EXPECT_TRUE(form.landscape);
    EXPECT_EQ(form.paperSize(), QSizeF(297, 210));
    EXPECT_EQ(form.marginLeft, 10);
    EXPECT_EQ(form.marginBottom, 13.5);
    EXPECT_EQ(form.columnWidth, 2);
    EXPECT_EQ(form.rowHeight, 4);
    EXPECT_EQ(form.tables, (QStringList{"STOCK", "OTHER"}));
    EXPECT_EQ(form.variables, (QStringList{"Header", "Total"}));
    EXPECT_EQ(form.variableDefaults, (QList<QString>{QString(), "0.00"}));
    ASSERT_NE(form.font("BIG"), nullptr);
    EXPECT_TRUE(form.font("big")->bold && form.font("big")->italic);
    EXPECT_TRUE(form.font("body")->fixedPitch);
    EXPECT_EQ(form.groups(), QStringList{"DEPT"});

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
    EXPECT_EQ(detail->items[1].line, 25);

    ReportForm again;
    ASSERT_TRUE(parseReportForm(serializeReportForm(form), again, error)) << error.toStdString();
    EXPECT_EQ(again, form);
}

TEST(ReportForm, ShippedFormsAreReadable)
{
    const QStringList forms = shippedReportForms();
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
    form.title = "untouched";
    QString error;
    EXPECT_FALSE(parseReportForm(QString::fromUtf8(GetParam().text), form, error));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(GetParam().error))) << error.toStdString();
    EXPECT_EQ(form.title, QStringLiteral("untouched"));
}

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
        BrokenForm{"BAND DETAIL -1\nEND", "line 1: negative band height"}));

TEST(ReportForm, UnreadableFileIsAnError)
{
    ReportForm form;
    QString error;
    EXPECT_FALSE(loadReportForm("/nonexistent/folder/x.rpt", form, error));
    EXPECT_TRUE(error.startsWith("cannot read /nonexistent/folder/x.rpt")) << error.toStdString();
}

} // namespace
