// The report work table and PREPORTS: the form chosen by the heading and the
// one-shot wide request, the missing standard form, the work table written
// and previewed through the report engine, PRINTSTRING's preview, and the
// page protocol of the print-out base class.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

#include "common/globals.h"
#include "reports/preports.h"
#include "reports/rpreport.h"
#include "support/printed_pages.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/mkdbf.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

// What the preview window showed.
struct Previewed {
    QString form; // the form, as told by what it prints (formPrinted)
    QString caption;
    QString outputFile;  // the file name the preview's Export offers
    QStringList heading; // the lines printed above the work table's first
    testsupport::PrintedPages printed;
};

// A heading's lines as the page prints them: without their trailing blanks,
// blank lines left out.
QStringList printedLines(const QString &heading)
{
    QStringList lines;
    for (QString line : heading.split(kCrLf)) {
        while (line.endsWith(u' '))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

class PreportsTest : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_preports"};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;

    void SetUp() override
    {
        PrintFile = SettingsFolder + "PRNT.DBF";
        WideReportForm = false;
        ASSERT_TRUE(installReportForms(ProgramFolder));
    }
    void TearDown() override
    {
        WideReportForm = false;
        installService<PrintFilePreview>(nullptr);
    }

    // Queues a step that records what the preview shows and closes it.
    void expectPreview(Previewed &seen)
    {
        dialogs.then([this, &seen](QDialog *d) {
            seen.printed = testsupport::printedPages(d);
            EXPECT_FALSE(seen.printed.pages.isEmpty());
            seen.form = testsupport::textReportForm(seen.printed);
            seen.caption = d->windowTitle();
            // Export from the preview: the save dialog's offered name.
            dialogs.then([&seen](QDialog *save) {
                if (auto *chooser = qobject_cast<QFileDialog *>(save))
                    seen.outputFile = QFileInfo(chooser->selectedFiles().value(0)).fileName();
                return int(QDialog::Rejected);
            });
            if (auto *exportAction = d->findChild<QAction *>(QStringLiteral("ExportAction")))
                exportAction->trigger();
            for (const QString &line : seen.printed.pages.value(0)) {
                if (line.startsWith(QLatin1String("LINE ")) ||
                    line.startsWith(QLatin1String("FIRST ")))
                    break;
                seen.heading << printedLines(line);
            }
            d->reject();
            return int(QDialog::Rejected);
        });
    }

    // Queues a step that records what the preview prints and exports it
    // from the preview's Export, saved as `file`.
    void previewAndExport(testsupport::PrintedPages &printed, const QString &file)
    {
        dialogs.then([this, &printed, file](QDialog *d) {
            printed = testsupport::printedPages(d);
            dialogs.then([file](QDialog *save) {
                auto *chooser = qobject_cast<QFileDialog *>(save);
                EXPECT_NE(chooser, nullptr);
                if (!chooser)
                    return int(QDialog::Rejected);
                chooser->selectFile(file);
                return int(QDialog::Accepted);
            });
            auto *exportAction = d->findChild<QAction *>(QStringLiteral("ExportAction"));
            EXPECT_NE(exportAction, nullptr);
            if (exportAction)
                exportAction->trigger();
            d->reject();
            return int(QDialog::Rejected);
        });
    }

    void writeLines(const QStringList &lines)
    {
        ASSERT_TRUE(ReportWorkTable::erase(true));
        ReportWorkTable table;
        ASSERT_TRUE(table.open(nullptr));
        ASSERT_TRUE(table.addLines(lines));
        table.close();
    }
    QStringList storedLines() const
    {
        QStringList out;
        DBSERVER table(PrintFile, true, true);
        for (table.GoTop(); !table.EOF_(); table.Skip())
            out << table.FieldGet(QStringLiteral("LINE")).toString().trimmed();
        return out;
    }
};

struct FormCase {
    const char *label;
    QString title;
    bool wideBefore;
    const char *form;
    const char *caption;
    const char *outputFile;
    bool wideAfter;
};

TEST_F(PreportsTest, HeadingChoosesTheForm)
{
    const QString rule = QString(40, u'-');
    // The output file as the preview's Export offers it: a PDF of its name
    // ("REPORT.RTF" as "REPORT.pdf"; none as "REPORT.pdf").
    const FormCase cases[] = {
        {"empty title", QString(), false, "preports.rpt", "REPORT PREVIEW", "REPORT.pdf", false},
        {"empty title, wide asked", QString(), true, "preportl.rpt", "REPORT PREVIEW", "REPORT.pdf",
         false},
        {"one blank", QStringLiteral(" "), false, "preports.rpt", "REPORT PREVIEW", "REPORT.pdf",
         false},
        {"X report keeps the wide request", QStringLiteral("X-REPORT "), true,
         "preportx.rpt or po1.rpt", "REPORT PREVIEW", "REPORT.pdf", true},
        {"department report", QStringLiteral("DEPT REPORT"), false, "preportx.rpt or po1.rpt",
         "REPORT PREVIEW", "REPORT.pdf", false},
        {"supplier report", QStringLiteral("SUPPLIER REPORT"), false, "preportx.rpt or po1.rpt",
         "REPORT PREVIEW", "REPORT.pdf", false},
        {"SUPPLIER in a column caption",
         "STOCK REPORT" + kCrLf + rule + kCrLf + "CODE      SUPPLIER" + kCrLf + rule, false,
         "preportx.rpt or po1.rpt", "REPORT PREVIEW", "REPORT.pdf", false},
        {"Supplier in other letters", QStringLiteral("Supplier list - supplier"), false,
         "preports.rpt", "REPORT PREVIEW", "REPORT.pdf", false},
        {"customer report", QStringLiteral("CUSTOMER REPORT"), false, "preports.rpt",
         "REPORT PREVIEW", "REPORT.pdf", false},
        {"staff report, wide asked", QStringLiteral("STAFF REPORT"), true, "preportl.rpt",
         "REPORT PREVIEW", "REPORT.pdf", false},
        {"regional report", QStringLiteral("REGIONAL REPORT"), false, "preports.rpt",
         "REPORT PREVIEW", "REPORT.pdf", false},
        {"purchase order before supplier",
         "ACME PURCHASE ORDER FOR LOCATION POS" + kCrLf + "CODE  SUPPLIER", true,
         "preportx.rpt or po1.rpt", "PURCHASE ORDER", "PO.pdf", true},
        {"purchase order in other letters", QStringLiteral("Purchase Order"), false, "preports.rpt",
         "REPORT PREVIEW", "REPORT.pdf", false},
    };
    writeLines({"LINE ONE", "LINE TWO"});
    for (const FormCase &c : cases) {
        SCOPED_TRACE(c.label);
        WideReportForm = c.wideBefore;
        Previewed seen;
        expectPreview(seen);
        PREPORTS(nullptr, c.title);
        EXPECT_EQ(seen.form, QString::fromLatin1(c.form));
        EXPECT_EQ(seen.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(seen.outputFile, QString::fromLatin1(c.outputFile));
        EXPECT_EQ(seen.heading, printedLines(c.title));
        EXPECT_EQ(WideReportForm, c.wideAfter);
    }
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(PreportsTest, MissingStandardFormIsReportedAndNothingPrinted)
{
    writeLines({"LINE ONE", "LINE TWO"});
    ASSERT_TRUE(QFile::remove(ProgramFolder + "preports.rpt"));
    // Even a purchase order, whose own form is there, is refused.
    for (const QString &title : {QString(), QStringLiteral("PURCHASE ORDER")}) {
        SCOPED_TRACE(title.toStdString());
        messages.clear();
        WideReportForm = true;
        PREPORTS(nullptr, title);
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().title, QStringLiteral("REPORT NOT FOUND"));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Missing file PREPORTS.RPT. No report form found."));
        EXPECT_TRUE(WideReportForm);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PreportsTest, WorkTableIsEmptiedFilledAndCutToItsWidth)
{
    writeLines({"OLD 1", "OLD 2", "OLD 3"});
    // A work table that could not be erased is emptied when it is opened.
    ReportWorkTable table;
    ASSERT_TRUE(table.open(nullptr));
    EXPECT_EQ(table.lineCount(), 0);
    ASSERT_TRUE(table.addLines({"FIRST", QString(150, u'A') + QString(20, u'B'), ""}));
    table.close();
    EXPECT_EQ(storedLines(),
              (QStringList{"FIRST", QString(150, u'A') + QString(10, u'B'), QString()}));
}

// Queued lines go in after the lines before them and before the lines added
// after them, across runs longer than one change takes and at close.
TEST_F(PreportsTest, QueuedLinesKeepTheirPlaceAmongAddedOnes)
{
    ASSERT_TRUE(ReportWorkTable::erase(true));
    ReportWorkTable table;
    ASSERT_TRUE(table.open(nullptr));
    QStringList expected{"QUEUED FIRST", "ADDED"};
    table.queueLine(expected[0]);
    ASSERT_TRUE(table.addLine(expected[1]));
    for (int i = 0; i < 20000; ++i) {
        expected << QString::number(i);
        table.queueLine(expected.last());
    }
    const QStringList added{"ADDED 1", QString(170, u'C')};
    ASSERT_TRUE(table.addLines(added));
    expected << added[0] << QString(160, u'C') << "QUEUED LAST";
    table.queueLine(expected.last());
    table.close();
    EXPECT_EQ(storedLines(), expected);
}

// The text the pdftotext tool reads from a PDF file, pages separated by form
// feeds; empty when the tool is not there.
QString pdfText(const QString &file)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// One line of a PDF's page as read back: where its first word stands and its
// text, each word at the column its left edge stands at in the width of the
// face's characters. So the text reads back the same whichever fixed-pitch
// face drew it, where the reading of the layout by the tool varies with the
// face's widths.
struct PdfLine {
    double x = 0;
    QString text;
};

QList<QList<PdfLine>> pdfLines(const QString &file)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return {};
    const QString xml = QString::fromUtf8(tool.readAllStandardOutput());
    struct Word {
        double x0, y0, x1, y1;
        QString text;
    };
    QList<QList<PdfLine>> pages;
    for (const QString &page : xml.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        static const QRegularExpression wordTag(
            QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                           "yMax=\"([-0-9.]+)\">([^<]*)</word>"));
        QList<Word> words;
        for (auto it = wordTag.globalMatch(page); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString text = m.captured(5);
            text.replace(QLatin1String("&lt;"), QLatin1String("<"))
                .replace(QLatin1String("&gt;"), QLatin1String(">"))
                .replace(QLatin1String("&quot;"), QLatin1String("\""))
                .replace(QLatin1String("&apos;"), QLatin1String("'"))
                .replace(QLatin1String("&amp;"), QLatin1String("&"));
            words.append({m.captured(1).toDouble(), m.captured(2).toDouble(),
                          m.captured(3).toDouble(), m.captured(4).toDouble(), text});
        }
        std::stable_sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
            return a.y0 < b.y0 - (a.y1 - a.y0) / 2 ||
                   (std::abs(a.y0 - b.y0) <= (a.y1 - a.y0) / 2 && a.x0 < b.x0);
        });
        QList<PdfLine> lines;
        for (qsizetype first = 0; first < words.size();) {
            qsizetype end = first + 1;
            const double half = (words[first].y1 - words[first].y0) / 2;
            while (end < words.size() && std::abs(words[end].y0 - words[first].y0) <= half)
                ++end;
            // The pitch from the line's longest word, the least rounded.
            double pitch = 0;
            qsizetype longest = 0;
            for (qsizetype i = first; i < end; ++i) {
                if (words[i].text.size() > longest) {
                    longest = words[i].text.size();
                    pitch = (words[i].x1 - words[i].x0) / longest;
                }
            }
            PdfLine line{words[first].x0, {}};
            for (qsizetype i = first; i < end; ++i) {
                const int column = pitch > 0 ? qRound((words[i].x0 - line.x) / pitch) : 0;
                line.text = line.text.leftJustified(
                    std::max<int>(column, line.text.size() + 1 * (i > first)));
                line.text += words[i].text;
            }
            lines.append(line);
            first = end;
        }
        pages.append(lines);
    }
    return pages;
}

// The lines of a page that begin with `start`.
QList<PdfLine> linesStarting(const QList<PdfLine> &page, const QString &start)
{
    QList<PdfLine> found;
    for (const PdfLine &line : page)
        if (line.text.startsWith(start))
            found.append(line);
    return found;
}

TEST_F(PreportsTest, WorkTableIsPrintedUnderItsHeadingPageByPage)
{
    const QStringList heading{"STOCK LIST", "----------", "CODE      NAME"};
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("CODE-%1    ITEM <b>%1</b> & CO").arg(i, 3, 10, QChar(u'0'));
    writeLines(lines);

    const QString pdfFile = SettingsFolder + "REPORT.pdf";
    testsupport::PrintedPages printed;
    previewAndExport(printed, pdfFile);
    PREPORTS(nullptr, heading.join(kCrLf));

    // 95 lines fit under the heading of the first page; the rest go on the
    // second, which repeats the heading. Markup in the lines stays text.
    const auto page = [&](const QStringList &rows, int number) {
        return (heading + rows).join(u'\n') + QStringLiteral("\nPage %1\n").arg(number);
    };
    EXPECT_EQ(printed.text().toStdString(),
              (page(lines.mid(0, 95), 1) + u'\f' + page(lines.mid(95), 2)).toStdString());

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QList<QList<PdfLine>> pages = pdfLines(pdfFile);
    ASSERT_EQ(pages.size(), 2);
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page + 1);
        // The heading on each page, and every line of the table under it, in
        // its column, word for word and blank for blank.
        QStringList text;
        for (const PdfLine &line : pages[page])
            text << line.text;
        EXPECT_TRUE(text.join(u'\n').contains(QStringLiteral("STOCK LIST")));
        EXPECT_TRUE(text.join(u'\n').contains(
            QRegularExpression(QStringLiteral("Page +%1\\b").arg(page + 1))));
        const QList<PdfLine> heading = linesStarting(pages[page], QStringLiteral("CODE "));
        ASSERT_EQ(heading.size(), 1);
        EXPECT_EQ(heading[0].text, QStringLiteral("CODE      NAME"));
        const QList<PdfLine> rows = linesStarting(pages[page], QStringLiteral("CODE-"));
        const QStringList expected = page == 0 ? lines.mid(0, 95) : lines.mid(95);
        QStringList read;
        for (const PdfLine &row : rows) {
            read << row.text;
            EXPECT_NEAR(row.x, heading[0].x, 0.5) << row.text.toStdString();
        }
        EXPECT_EQ(read, expected);
    }
}

// A 160-character text whose every tenth character names its place, so a
// cut anywhere shows.
QString fullWidthText(char first)
{
    QString text;
    for (int i = 0; i < 16; ++i)
        text += QChar(first + i) + QStringLiteral("123456789");
    return text;
}

TEST_F(PreportsTest, EveryTextFormPrintsTheWholeLineAndHeading)
{
    const QString line = fullWidthText('A');
    const QString headingLine = fullWidthText('a');
    writeLines({line, "SHORT"});
    const struct {
        const char *form;
        QString title;
        bool wide;
    } cases[] = {
        {"preports.rpt", "STOCK LIST", false},
        {"preportl.rpt", "STOCK LIST", true},
        {"preportx.rpt or po1.rpt", "X-REPORT ", false},
        {"preportx.rpt or po1.rpt", " PURCHASE ORDER FOR LOCATION ABC", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        WideReportForm = c.wide;
        const QString pdfFile = SettingsFolder + "FULL.pdf";
        testsupport::PrintedPages printed;
        previewAndExport(printed, pdfFile);
        PREPORTS(nullptr, c.title + kCrLf + headingLine);
        EXPECT_EQ(testsupport::textReportForm(printed), QString::fromLatin1(c.form));

        const QStringList rows = printed.pages.value(0);
        ASSERT_GE(rows.size(), 4);
        EXPECT_EQ(rows[0].trimmed(), c.title.trimmed());
        EXPECT_EQ(rows[1], headingLine);
        EXPECT_EQ(rows[2], line);
        EXPECT_EQ(rows[3], QStringLiteral("SHORT"));

        // The PDF holds both whole, each in one run of text.
        const QString pdf = pdfText(pdfFile);
        EXPECT_TRUE(pdf.contains(headingLine)) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(line)) << pdf.toStdString();
    }
}

TEST_F(PreportsTest, PrintStringPreviewsItsTextThroughTheStandardForm)
{
    installReportPreview();
    WideReportForm = false;
    Previewed seen;
    expectPreview(seen);
    PRINTSTRING(nullptr, "FIRST LINE" + kCrLf + "SECOND LINE");
    EXPECT_EQ(seen.form, QStringLiteral("preports.rpt"));
    EXPECT_EQ(seen.heading, QStringList());
    EXPECT_TRUE(seen.printed.contains(QStringLiteral("FIRST LINE")));
    EXPECT_TRUE(seen.printed.contains(QStringLiteral("SECOND LINE")));
}

// --- the page protocol -----------------------------------------------------------

// A page of `length` rows, each line `lineHeight` high, that keeps what is
// written on it.
class FakePagePrinter : public PAGEPRINTER
{
  public:
    FakePagePrinter(int length, int lineHeight, int currentPage)
        : length_(length), height_(lineHeight), page_(currentPage), row_(lineHeight)
    {
    }
    int PROW() const override { return row_; }
    void setPROW(int row) override { row_ = row; }
    int NEXTPROW() override
    {
        const int row = row_;
        row_ += height_;
        return row;
    }
    int PRINTAREALENGTH() const override { return length_; }
    int AVGCHARHEIGHT() const override { return height_; }
    int CURRENTPAGENUMBER() const override { return page_; }
    void SETFONT(const QFont &font) override { font_ = font; }
    void TEXTOUT(int row, int column, const QString &text) override
    {
        rows << row;
        EXPECT_EQ(column, 0);
        lines << text;
    }

    QFont font_;
    QList<int> rows;
    QStringList lines;

  private:
    int length_, height_, page_, row_;
};

class PagePrinterTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_pageprint"};
    std::unique_ptr<DBSERVER> table;

    // Seven records of layout PRINT: "R1" to "R7".
    void SetUp() override
    {
        const QString path = QString::fromStdString(tmp.file("PAGES.DBF"));
        MKDBF(QStringLiteral("PRINT"), path);
        table = std::make_unique<DBSERVER>(path, false);
        ASSERT_TRUE(table->Used());
        for (int i = 1; i <= 7; ++i) {
            ASSERT_TRUE(table->Append());
            table->FieldPut(QStringLiteral("LINE"), QStringLiteral("R%1").arg(i));
        }
        table->Commit();
    }
};

struct SetPageCase {
    const char *label;
    int currentPage;
    quint32 startRecord; // where the table stands before the call
    int page;
    int result;
    quint32 record; // where it stands after
};

TEST_F(PagePrinterTest, SetPageFindsTheFirstRecordOfThePage)
{
    // Three lines of 10 fit on a page of 30: pages R1-R3, R4-R6, R7.
    const SetPageCase cases[] = {
        {"page 1 starts at the top", 2, 5, 1, 1, 1},
        {"a page before the current one is counted from the top", 4, 2, 3, 3, 7},
        {"the current page again", 2, 7, 2, 2, 4},
        {"the next page is where the table stands", 1, 4, 2, 2, 4},
        {"the page after next", 1, 4, 3, 3, 7},
        {"past the end gives the last page", 1, 4, 9, 3, 7},
    };
    MYPRINTER printout;
    printout.OSERVER = table.get();
    for (const SetPageCase &c : cases) {
        SCOPED_TRACE(c.label);
        table->GoTo(c.startRecord);
        FakePagePrinter printer(30, 10, c.currentPage);
        EXPECT_EQ(printout.PRINTSETPAGE(printer, c.page), c.result);
        EXPECT_EQ(table->RecNo(), c.record);
    }
}

TEST_F(PagePrinterTest, PageBodyPrintsOneLinePerRecordUntilThePageIsFull)
{
    MYPRINTER printout;
    EXPECT_EQ(printout.NOLDRECNO, 0);
    printout.OSERVER = table.get();
    table->GoTo(3);
    FakePagePrinter printer(30, 10, 1);
    EXPECT_EQ(printout.PRINTSTART(printer), -1);
    EXPECT_EQ(printout.NOLDRECNO, 3);
    EXPECT_EQ(table->RecNo(), 1u);
    EXPECT_TRUE(table->NotificationsSuspended());

    // Each value left-justified in the field's width (at least 10) and two blanks.
    const QString pad = QString(158, u' ');
    EXPECT_EQ(printout.PRINTPAGEBODY(printer), -1);
    EXPECT_EQ(printer.font_.family(), QStringLiteral("Courier"));
    EXPECT_EQ(printer.font_.pointSize(), 10);
    EXPECT_EQ(printer.lines,
              (QStringList{"R1" + pad + "  ", "R2" + pad + "  ", "R3" + pad + "  "}));
    EXPECT_EQ(printer.rows, (QList<int>{10, 20, 30}));

    FakePagePrinter last(30, 10, 3);
    table->GoTo(7);
    EXPECT_EQ(printout.PRINTPAGEBODY(last), -2);
    EXPECT_EQ(last.lines, (QStringList{"R7" + pad + "  "}));
}

TEST(PrintLineTest, ValuesAreTextInColumnsOfAtLeastTenCharacters)
{
    testsupport::TempFolder tmp{"tolvane_printline"};
    const QString path = QString::fromStdString(tmp.file("ADJ.DBF"));
    MKDBF(QStringLiteral("ADJUST"), path);
    DBSERVER table(path, false);
    ASSERT_TRUE(table.Append());
    table.FieldPut(QStringLiteral("PLU"), QStringLiteral("ABC"));
    table.FieldPut(QStringLiteral("SHELFQTY"), 12.5);
    table.FieldPut(QStringLiteral("ONHAND"), -3);
    table.FieldPut(QStringLiteral("PROD"), QStringLiteral("WIDGET"));
    table.FieldPut(QStringLiteral("UNITCOST"), 1.25);
    // PLU 16, SHELFQTY 10, ONHAND 10, PROD 30, BSIZE 6 -> 10, UNITCOST 11,
    // UNITPRICE 10, VARIANCE 11.
    const QString expected =
        QString("ABC").leftJustified(16) + "  " + QString("12.50").leftJustified(10) + "  " +
        QString("-3.00").leftJustified(10) + "  " + QString("WIDGET").leftJustified(30) + "  " +
        QString(10, u' ') + "  " + QString("1.250").leftJustified(11) + "  " +
        QString("0.00").leftJustified(10) + "  " + QString("0.000").leftJustified(11) + "  ";
    EXPECT_EQ(MYPRINTER::recordLine(table), expected);
}

} // namespace
