// The report writer over a real table: the plain-text export exactly, the
// PDF's pages and text, filter, sort, index order, variables and deleted
// records, failures reported once as the report's own, the preview with its
// export, printing, and the installation of the shipped forms.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QToolBar>

#include "common/clock.h"
#include "common/globals.h"
#include "platform/printers.h"
#include "reports/rpreport.h"
#include "support/manual_clock.h"
#include "support/pdf_file_printer.h"
#include "support/printed_pages.h"
#include "support/report_text.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

// 100 x 40 mm pages on a 2 x 4 mm text grid: a two-line heading, four
// detail lines per page (code and name cut to 25 columns, the record number
// right-aligned in columns 30 to 39) and "Page n of m" at the foot.
const char *kListForm = R"F(FORM "List"
PAGE 100 40
MARGINS 5 5 5 6
TEXTGRID 2 4
TABLE PRNT
VARIABLE Header
FONT f "Courier New" 8 FIXED
BAND PAGEHEADER 4
  VAR 0 0 80 4 f LEFT Header
END
BAND DETAIL 4
  FIELD 0 0 50 4 f LEFT LINE
  EXPR 60 0 20 4 f RIGHT "STR(RECNO(),3)"
END
BAND PAGEFOOTER 4
  TEXT 0 0 10 4 f LEFT "Page"
  VAR 10 0 4 4 f RIGHT PAGE
  TEXT 16 0 4 4 f LEFT "of"
  VAR 22 0 4 4 f LEFT PAGES
END
)F";

// Detail lines only, for the record choice and order.
const char *kLinesForm = R"F(PAGE LETTER
TEXTGRID 2.54 4
TABLE PRNT
VARIABLE Header "none"
VARIABLE Total
FONT f "Courier New" 9 FIXED
BAND TITLE 4
  VAR 0 0 100 4 f LEFT Header
  VAR 120 0 40 4 f RIGHT Total
END
BAND DETAIL 4
  FIELD 0 0 100 4 f LEFT LINE
END
)F";

// Record n of the table is kLines[n - 1], so the order here decides the record numbers the tests
// expect. The third line has 34 characters, more than the 25 columns of the list form, and is cut
// to "B002  A very long name th". The fourth looks like markup and sorts before the letters, since
// < comes ahead of A.
const QStringList kLines = {
    "C003  Cherries", "A001  Apples",  "B002  A very long name that is cut",
    "<b>x</b> & co",  "B001  Bananas", "D004  Dates",
};

// Gives each test a fresh folder with a filled PRNT.DBF and two forms. The messages member records
// the boxes a report raises, so that tests can count them and read their text.
class RpReportTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_rpreport"};
    ScriptedMessages messages;
    QString table;

    void SetUp() override
    {
        // This is a global that outlives a test. It is set here and again in TearDown, because the
        // deleted-records test switches it off and may leave early on a failed assertion.
        DeletedRecordsHidden = true;
        table = path("PRNT.DBF");
        MKDBF("PRINT", table);
        DBSERVER server(table, false);
        ASSERT_TRUE(server.Used());
        for (const QString &line : kLines) {
            ASSERT_TRUE(server.Append());
            ASSERT_TRUE(server.FieldPut("LINE", line));
        }
        // The report is given the path of the table, not this server, so the records have to be in
        // the file before a report reads it.
        ASSERT_TRUE(server.Commit());
        writeForm("list.rpt", kListForm);
        writeForm("lines.rpt", kLinesForm);
    }
    void TearDown() override { DeletedRecordsHidden = true; }

    QString path(const QString &name) const
    {
        return QString::fromStdString(tmp.path()) + "/" + name;
    }
    // The file is closed when f goes out of scope, so the form is complete once this returns. A
    // failed ASSERT here ends the helper and not the calling test.
    void writeForm(const QString &name, const char *text) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The third member, empty here, is the index file; the index test fills it to sort by a tag.
    QList<RpTable> prnt() const { return {RpTable{"PRNT", table, {}}}; }

    // The detail lines of the lines form's text, without the title row.
    static QStringList details(const QString &text)
    {
        // The text ends in CR LF, so the split leaves an empty last piece, which goes first. The
        // title row goes next, which is right as long as the heading is a single line. The text
        // must hold at least that title row with its line end.
        QStringList rows = text.split(kCrLf);
        rows.removeLast(); // after the last CR LF
        rows.removeFirst();
        return rows;
    }
};

// The expected detail row of the list form: the line cut to 25 characters, padded to 39, then the
// number. The number is right-aligned in columns 30 to 39 counted from 0, so a single digit lands
// in column 39. A record number of two digits would need one blank less.
QString row(const QString &line, int recno)
{
    return line.left(25).leftJustified(39, QLatin1Char(' ')) + QString::number(recno);
}

TEST_F(RpReportTest, TextExportLaysOutPagesExactly)
{
    RpReport report(nullptr, path("list.rpt"), {}, prnt());
    ASSERT_TRUE(report.IsValid());
    report.SetVariableValue("Header", "REPORT TITLE\r\nCODE  NAME");
    const QString heading = "REPORT TITLE" + kCrLf + "CODE  NAME" + kCrLf;
    // The page is 40 mm high, less 5 and 6 mm of margin, which leaves 29 mm or seven whole rows of
    // 4 mm. The heading of two lines takes two although its band is one row high, the footer takes
    // one, and four remain for records. Page two has two records, so two blank rows hold the
    // footer in its place. A form feed stands between the pages, with none after the last.
    const QString expected = heading + row(kLines[0], 1) + kCrLf + row(kLines[1], 2) + kCrLf +
                             row(kLines[2], 3) + kCrLf + row(kLines[3], 4) + kCrLf +
                             "Page  1 of 2" + kCrLf + "\f" + heading + row(kLines[4], 5) + kCrLf +
                             row(kLines[5], 6) + kCrLf + kCrLf + kCrLf + "Page  2 of 2" + kCrLf;
    EXPECT_EQ(testsupport::reportText(report), expected); // two pages, "Page  2 of 2"

    const QString file = path("out.txt");
    ASSERT_TRUE(report.PrintExport(RpExportKind::Text, file));
    QFile f(file);
    // Opened without text mode, so the CR LF pairs are compared as they lie in the file.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()), expected);
    EXPECT_EQ(messages.count(), 0u) << boxTexts(messages);
}

TEST_F(RpReportTest, EmptyTableStillGivesOnePage)
{
    DBSERVER server(table, false);
    ASSERT_TRUE(server.Zap());
    // The emptied table is closed before the report opens the same file.
    server.Close();
    RpReport report(nullptr, path("list.rpt"), {}, prnt());
    // Header is unset and has no default, so it takes one blank row. Five blank rows follow in
    // place of records, and the footer is the last of the seven.
    EXPECT_EQ(testsupport::reportText(report),
              kCrLf + kCrLf + kCrLf + kCrLf + kCrLf + kCrLf + "Page  1 of 1" + kCrLf);
}

// Runs the external pdftotext, which writes to standard output for "-" and ends each page with a
// form feed. If the tool is absent, fails or takes over 30 seconds, the result is empty, so the
// comparisons of the callers fail.
QString pdfText(const QString &file)
{
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(RpReportTest, PdfExportAndPrintHaveThePagesAndText)
{
    RpReport report(nullptr, path("list.rpt"), {}, prnt());
    report.SetVariableValue("Header", "REPORT TITLE\r\nCODE  NAME");
    const QString exported = path("REPORT.pdf");
    // The kind passed here is Text, yet the output is read back as a PDF below. This overload
    // therefore must not choose the format by the kind alone.
    ASSERT_TRUE(report.PrintExport("PDFInvoice", "PDF", RpExportKind::Text, exported));

    const QString printed = path("printed.pdf");
    PdfFilePrinter toFile;
    toFile.file = printed;
    {
        // The replacement holds for this block, so Print has to be called inside it to write to
        // printed.pdf.
        ScopedService<ReportPrinterSetup> setup(toFile);
        EXPECT_TRUE(report.Print("Print Invoice", "INVOICE.DOC", "Print Invoice",
                                 "Printing in progress..."));
    }

    for (const QString &file : {exported, printed}) {
        SCOPED_TRACE(file.toStdString());
        // pdftotext joins the runs of blanks the layout puts between words.
        QStringList pages = pdfText(file).split('\f');
        for (QString &page : pages)
            page = page.simplified();
        ASSERT_EQ(pages.size(), 3); // two pages, then what follows the last form feed
        EXPECT_TRUE(pages[2].isEmpty());
        for (int p = 0; p < 2; ++p) {
            EXPECT_TRUE(pages[p].startsWith("REPORT TITLE CODE NAME")) << pages[p].toStdString();
            EXPECT_TRUE(pages[p].endsWith(QStringLiteral("Page %1 of 2").arg(p + 1)))
                << pages[p].toStdString();
        }
        // Table text is drawn as it is, markup included, and cut where the
        // text export cuts it.
        EXPECT_TRUE(pages[0].contains("C003 Cherries 1 A001 Apples 2 B002 A very long name th 3 "
                                      "<b>x</b> & co 4"))
            << pages[0].toStdString();
        EXPECT_TRUE(pages[1].contains("B001 Bananas 5 D004 Dates 6")) << pages[1].toStdString();
        // Records printed on page one must not come again on page two.
        EXPECT_FALSE(pages[1].contains("Apples"));
    }
}

// A printer the print system does not list, or none at all (the printer
// then falls back to a PDF with no file), is told plainly and prints nothing.
TEST_F(RpReportTest, PrintingWithoutAnInstalledPrinterSaysSo)
{
    // One printer is installed, under a name neither case uses, so both cases fail because of the
    // chosen printer and not because the list is empty.
    struct Listed : platform::PrinterList {
        QStringList printers() override { return {"Front"}; }
    } listed;
    ScopedService<platform::PrinterList> useListed(listed);
    struct Named : ReportPrinterSetup {
        QString name;
        void setUp(QPrinter &printer) override
        {
            if (!name.isEmpty())
                printer.setPrinterName(name);
            else
                printer.setOutputFormat(QPrinter::PdfFormat);
        }
    };
    for (const char *name : {"", "Removed"}) {
        SCOPED_TRACE(name);
        Named setup;
        setup.name = name;
        ScopedService<ReportPrinterSetup> useSetup(setup);
        // The recorder is shared by both cases, and the count of one box below holds for a case of
        // its own only after clearing.
        messages.clear();
        RpReport report(nullptr, path("list.rpt"), {}, prnt());
        EXPECT_FALSE(report.Print("Print Invoice", "INVOICE.DOC", "Print Invoice",
                                  "Printing in progress..."));
        ASSERT_EQ(messages.boxes().size(), 1u);
        EXPECT_EQ(messages.last().text, "No printer is installed to print the report on.");
    }
}

// An empty filter keeps the records as they are and an empty sort leaves them in record order;
// both calls must still return true.
struct Choice {
    const char *filter;
    const char *sort;
    QList<int> records; // 1-based, in report order
};

// The base fixture already derives from testing::Test, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second Test base.
class RecordChoice : public RpReportTest, public ::testing::WithParamInterface<Choice>
{
};

TEST_P(RecordChoice, FilterAndSortPickAndOrderTheRecords)
{
    RpReport report(nullptr, path("lines.rpt"), {}, prnt());
    ASSERT_TRUE(report.FilterExpression(GetParam().filter));
    ASSERT_TRUE(report.SetSortOrder(GetParam().sort));
    QStringList expected;
    for (int r : GetParam().records)
        expected << kLines[r - 1];
    EXPECT_EQ(details(testsupport::reportText(report)), expected);
}

// In the last case DESC belongs to the second key alone. The first letters still rise from A to D,
// while within B the code 002 comes before 001, which puts record 3 ahead of record 5.
INSTANTIATE_TEST_SUITE_P(Cases, RecordChoice,
                         ::testing::Values(Choice{"", "", {1, 2, 3, 4, 5, 6}},
                                           Choice{"recno() = 5", "", {5}},
                                           Choice{"LEFT(LINE,1) = 'B'", "", {3, 5}},
                                           Choice{"", "PRNT.LINE ASC", {4, 2, 5, 3, 1, 6}},
                                           Choice{"", "LINE DESC", {6, 1, 3, 5, 2, 4}},
                                           // ties of the first key keep the second key's order
                                           Choice{"LEFT(LINE,1) <> '<'",
                                                  "LEFT(LINE,1), SUBSTR(LINE,2,3) DESC",
                                                  {2, 3, 5, 1, 6}}));

TEST_F(RpReportTest, IndexOrderAndDeletedRecords)
{
    {
        // The block closes the server, so the index and the deletion are finished before a report
        // opens the table.
        DBSERVER server(table, false);
        ASSERT_TRUE(server.CreateIndex(path("PRNT.CDX"), "BYTEXT", "UPPER(SUBSTR(LINE,7,20))"));
        ASSERT_TRUE(server.GoTo(6));
        ASSERT_TRUE(server.Delete());
        ASSERT_TRUE(server.Commit());
    }
    for (bool hidden : {true, false}) {
        SCOPED_TRACE(hidden);
        DeletedRecordsHidden = hidden;
        RpReport report(nullptr, path("lines.rpt"), {}, prnt());
        ASSERT_TRUE(report.SetIndex(path("PRNT.CDX"), "BYTEXT"));
        // The index key starts at character 7, behind the code, and is in upper case. That gives A
        // VERY LONG..., APPLES, B> & CO, BANANAS, CHERRIES and DATES: the blank sorts before P,
        // and > before A. Record 6, DATES, is marked deleted and not removed, so it returns as the
        // last row when deleted records are shown.
        QStringList expected{kLines[2], kLines[1], kLines[3], kLines[4], kLines[0]};
        if (!hidden)
            expected << kLines[5];
        EXPECT_EQ(details(testsupport::reportText(report)), expected);
    }
    // The tag name as sort order does the same.
    RpReport report(nullptr, path("lines.rpt"), {}, {RpTable{"PRNT", table, path("prnt.cdx")}});
    ASSERT_TRUE(report.SetSortOrder("BYTEXT"));
    // The index was created as PRNT.CDX and is named prnt.cdx here, so the name has to be found
    // whatever its case. Deleted records are still shown from the last pass, which does not affect
    // the first row.
    EXPECT_EQ(details(testsupport::reportText(report)).first(), kLines[2]);
}

TEST_F(RpReportTest, VariablesPrintAsSetOrAsDeclared)
{
    struct Case {
        QVariant header, total;
        QString title;
    };
    // Total ends 160 mm from the margin, and 160 / 2.54 gives 63 columns: 10 characters of "Stock
    // list", 48 blanks and 5 of "12.50" make 63, as do 5, 53 and 5 in the last case. Numbers print
    // with two decimals, even the whole number -3. An invalid value means the variable is not set,
    // so Header shows its default and Total leaves no trailing blanks.
    const QList<Case> cases = {
        {{}, {}, "none"},
        {"Stock list", 12.5, "Stock list" + QString(48, ' ') + "12.50"},
        {QString("First\r\nSecond"), -3, "First" + QString(53, ' ') + "-3.00"},
    };
    for (const Case &c : cases) {
        // The table is given without an alias, and the form must still find it as PRNT.
        RpReport report(nullptr, path("lines.rpt"), {}, {RpTable{{}, table, {}}});
        if (c.header.isValid())
            report.SetVariableValue("HEADER", c.header);
        if (c.total.isValid())
            report.SetVariableValue("Total", c.total);
        const QStringList rows = testsupport::reportText(report).split(kCrLf);
        EXPECT_EQ(rows[0], c.title);
        // A second heading line pushes the first record down by one row.
        EXPECT_EQ(rows[1], c.header.toString().contains("Second") ? "Second" : kLines[0]);
    }
}

TEST_F(RpReportTest, DateVariableIsTheClocksDay)
{
    writeForm("dated.rpt", "PAGE LETTER\nTEXTGRID 2.54 4\nTABLE PRNT\n"
                           "FONT f \"Courier New\" 9 FIXED\n"
                           "BAND TITLE 4\n  VAR 0 0 100 4 f LEFT DATE\nEND\n");
    // The clock stands one minute before the new year, so a date taken from the real clock would
    // show. The form uses DATE without declaring it. The scoped replacement is declared after the
    // clock and so ends before it.
    ManualClock clock(QDateTime(QDate(2009, 12, 31), QTime(23, 59)));
    ScopedService<Clock> scoped(clock);
    RpReport report(nullptr, path("dated.rpt"), {}, prnt());
    EXPECT_EQ(testsupport::reportText(report).split(kCrLf).first(), QStringLiteral("12/31/2009"));
}

// What the report is built from and the text its message must contain. An empty filter means that
// none is set.
struct Failure {
    const char *form; // file name in the temporary folder
    const char *alias;
    const char *tableFile;
    const char *filter;
    const char *error; // part of the message
};

class Failures : public RpReportTest, public ::testing::WithParamInterface<Failure>
{
};

TEST_P(Failures, AreShownOnceAsTheReportsOwn)
{
    writeForm("badfield.rpt", "TABLE PRNT\nFONT f Arial 9\nBAND DETAIL 4\n"
                              "FIELD 0 0 10 4 f LEFT NOSUCH\nEND\n");
    writeForm("broken.rpt", "BAND DETAIL 4\n");
    writeForm("toomany.rpt", "TABLE PRNT\nLABELS 1e30 10 60 25\n");
    const Failure &f = GetParam();
    RpReport report(nullptr, path(f.form), {}, {RpTable{f.alias, path(f.tableFile), {}}});
    // A bad filter is refused as soon as it is set, so its message is already out when the preview
    // is asked for.
    if (*f.filter) {
        EXPECT_FALSE(report.FilterExpression(f.filter));
    }
    // Preview and export are both tried on the same report. Each must fail, but the box raised by
    // the first failure is the last one, and no file may be left behind.
    EXPECT_FALSE(report.PrintPreview("REPORT PREVIEW", "REPORT.RTF", "REPORT PREVIEW",
                                     "Printing in progress...", true, 3, 2));
    EXPECT_FALSE(report.PrintExport(RpExportKind::Pdf, path("never.pdf")));
    EXPECT_FALSE(QFile::exists(path("never.pdf")));
    ASSERT_EQ(messages.count(), 1u) << boxTexts(messages);
    EXPECT_EQ(messages.last().title, QStringLiteral("REPORT ERROR"));
    EXPECT_TRUE(messages.last().text.contains(f.error)) << messages.last().text.toStdString();
}

// ADJUST.RPT is not written by the fixture or the test, so it is missing. badfield.rpt is valid as
// a form, and its fault shows when the field is looked up in the table. In toomany.rpt the line
// number of the parser must reach the user's message.
INSTANTIATE_TEST_SUITE_P(
    Cases, Failures,
    ::testing::Values(Failure{"ADJUST.RPT", "PRNT", "PRNT.DBF", "", "was not found"},
                      Failure{"broken.rpt", "PRNT", "PRNT.DBF", "", "line 1: BAND without END"},
                      Failure{"lines.rpt", "OTHER", "PRNT.DBF", "", "No table was given for PRNT"},
                      Failure{"lines.rpt", "PRNT", "MISSING.DBF", "", "could not be opened"},
                      Failure{"lines.rpt", "PRNT", "PRNT.DBF", "NOSUCH = 1", "filter NOSUCH = 1"},
                      Failure{"badfield.rpt", "PRNT", "PRNT.DBF", "", "unknown field NOSUCH"},
                      Failure{"toomany.rpt", "PRNT", "PRNT.DBF", "",
                              "line 2: label columns 1e30 is beyond what a form can hold"}));

TEST_F(RpReportTest, PreviewShowsTheReportAndExportsUnderThePdfName)
{
    ScriptedDialogs dialogs;
    RpReport report(nullptr, path("list.rpt"), {}, prnt());
    const QString exported = path("REPORT.pdf");
    // The callbacks answer the dialogs in the order they open: first the preview, then the save
    // dialog. They return int, so they use EXPECT and test pointers themselves; ASSERT would need
    // a function returning void.
    dialogs.then([&](QDialog *preview) {
        EXPECT_EQ(preview->objectName(), QStringLiteral("RpPreview"));
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("REPORT PREVIEW"));
        // The preview prints this report: its pages, word for word in the
        // order its text export reads.
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        const testsupport::PrintedPages printed = testsupport::printedPages(preview);
        EXPECT_EQ(printed.pages.size(), 2);
        EXPECT_EQ(printed.text().split(blanks, Qt::SkipEmptyParts),
                  testsupport::reportText(report).split(blanks, Qt::SkipEmptyParts));
        QAction *exportAction = preview->findChild<QAction *>("ExportAction");
        EXPECT_NE(exportAction, nullptr);
        // Print and Export show whole on the tool bar of a window that fits
        // 1024 x 768, and of a narrow one, never in the bar's overflow.
        auto *bar = preview->findChild<QToolBar *>();
        EXPECT_NE(bar, nullptr);
        for (int width : {1000, 640}) {
            if (!bar)
                break;
            preview->resize(width, 700);
            preview->show();
            // The layout has to settle after the resize before the button positions are read.
            QCoreApplication::processEvents();
            for (const char *name : {"PrintAction", "ExportAction"}) {
                auto *action = preview->findChild<QAction *>(name);
                QWidget *button = action ? bar->widgetForAction(action) : nullptr;
                EXPECT_TRUE(button && button->isVisible() &&
                            bar->rect().contains(button->geometry()))
                    << name << " at " << width;
            }
        }
        preview->hide();
        // This opens the save dialog from within the preview, so the second callback runs before
        // this one returns.
        if (exportAction)
            exportAction->trigger();
        return int(QDialog::Rejected);
    });
    dialogs.then([&](QDialog *d) {
        auto *save = qobject_cast<QFileDialog *>(d);
        EXPECT_NE(save, nullptr);
        if (!save)
            return int(QDialog::Rejected);
        // A word-processor output name is offered as a PDF of the same name.
        EXPECT_TRUE(save->selectedFiles().value(0).endsWith("/REPORT.pdf"))
            << save->selectedFiles().value(0).toStdString();
        // The full path sends the export to the temporary folder, where the page count below looks
        // for it.
        save->selectFile(exported);
        return int(QDialog::Accepted);
    });
    // The preview was closed as rejected, and the call still succeeds: the result tells that the
    // report was shown.
    EXPECT_TRUE(report.PrintPreview("REPORT PREVIEW", "REPORT.RTF", "REPORT PREVIEW",
                                    "Printing in progress...", true, 3, 2));
    EXPECT_EQ(pdfText(exported).count('\f'), 2);
    report.Close();
    EXPECT_FALSE(report.IsValid());
}

TEST_F(RpReportTest, InstallCopiesOnlyMissingForms)
{
    const QString program = path("program");
    ASSERT_TRUE(QDir().mkpath(program));
    {
        // The name differs from the shipped preports.rpt in case alone. The installation must see
        // the two as the same form and leave this one as it is.
        QFile own(program + "/PREPORTS.RPT"); // the store's own form, other case
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("store's own form");
    }
    ASSERT_TRUE(installReportForms(program));
    for (const QString &name : QDir(":/reports").entryList(QDir::Files, QDir::Name)) {
        if (name == "preports.rpt")
            continue;
        QFile shipped(":/reports/" + name), copy(program + "/" + name);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(copy.readAll(), shipped.readAll());
    }
    // Where file names are told apart by case, a plain check for the shipped name would miss the
    // store's file and put a second form beside it.
    EXPECT_FALSE(QFile::exists(program + "/preports.rpt"));
    QFile own(program + "/PREPORTS.RPT");
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("store's own form"));

    EXPECT_FALSE(installReportForms(path("no/such/folder")));
}

} // namespace

namespace
{

TEST_F(RpReportTest, GroupBandsFrameEachRunOfTheGroupKey)
{
    // The footer prints the code of a record, which shows which record it is evaluated on: the
    // last of its group and not the first of the next.
    writeForm("groups.rpt", R"F(TEXTGRID 2.54 4
TABLE PRNT
FONT f "Courier New" 9 FIXED
BAND GROUPHEADER 4 "LEFT(LINE,1)"
  EXPR 0 0 50 4 f LEFT "'[' + LEFT(LINE,1)"
END
BAND DETAIL 4
  FIELD 0 0 50 4 f LEFT LINE
END
BAND GROUPFOOTER 4 "LEFT(LINE,1)"
  EXPR 0 0 50 4 f LEFT "TRIM(LEFT(LINE,6)) + ']'"
END
BAND SUMMARY 4
  TEXT 0 0 50 4 f LEFT "end"
END
)F");
    RpReport report(nullptr, path("groups.rpt"), {}, prnt());
    ASSERT_TRUE(report.FilterExpression("LEFT(LINE,1) <> '<'"));
    // Without the sort the groups would come in record order, C, A, B, D. Records with the same
    // letter keep their order, so B002 precedes B001 and the B footer shows B001.
    ASSERT_TRUE(report.SetSortOrder("LEFT(LINE,1)"));
    QStringList rows = testsupport::reportText(report).split(kCrLf);
    rows.removeLast();
    // A width of 50 mm at 2.54 mm a column gives 20 columns, so the long name is cut to 20
    // characters here and not to 25.
    EXPECT_EQ(rows,
              (QStringList{"[A", kLines[1], "A001]", "[B", kLines[2].left(20), kLines[4], "B001]",
                           "[C", kLines[0], "C003]", "[D", kLines[5], "D004]", "end"}));
}

} // namespace
