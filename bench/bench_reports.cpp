// The report writer end to end: a grouped sales report of 10,000 lines with
// group and report totals written as a PDF, and a 30-label sheet of mailing
// labels with a barcode on each, from opening the form to the closed file.
//
// The tables are made once per run under the system's temporary folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench_run.h"
#include "common/globals.h"
#include "reports/rpreport.h"
#include "tables/dbserver.h"
#include "xbase/dbf.h"

namespace
{

// Builds two tables and two report forms in a temporary folder, then times how long it takes to
// turn each form into a PDF. The forms are text constants written out as files, and each timed
// pass opens a form afresh and exports it, so parsing, reading the table and writing are all
// measured. Everything finds its files through the one folder held here, which has to exist before
// the first path is asked for and is removed once the benchmarks have run.
std::unique_ptr<QTemporaryDir> gFolder;

QString path(const QString &name)
{
    return gFolder->filePath(name);
}

void writeFile(const QString &name, const char *text)
{
    QFile f(path(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}

// The DEPT groups rely on the rows arriving in department order, since the form names no sort;
// makeTables writes them that way. Band heights are whole text rows: 7.62 is two rows of 3.81.
const char *kSalesForm = R"F(FORM "Sales by department"
PAGE LETTER PORTRAIT
TEXTGRID 1.905 3.81
TABLE SALES
TOTAL deptQty SUM "QTY" GROUP "DEPT"
TOTAL deptValue SUM "QTY * PRICE" GROUP "DEPT"
TOTAL lines COUNT
TOTAL value SUM "QTY * PRICE"
TOTAL pageValue SUM "QTY * PRICE" PAGE
FONT body "Courier New" 9 FIXED
FONT bold "Courier New" 9 FIXED BOLD
BAND PAGEHEADER 7.62
  TEXT 0 0 100 3.81 bold LEFT "SALES BY DEPARTMENT"
  TEXT 0 3.81 30 3.81 bold LEFT "Code"
  TEXT 30 3.81 60 3.81 bold LEFT "Item"
  TEXT 100 3.81 20 3.81 bold RIGHT "Qty"
  TEXT 120 3.81 30 3.81 bold RIGHT "Value"
END
BAND GROUPHEADER 3.81 "DEPT" REPEAT
  FIELD 0 0 40 3.81 bold LEFT DEPT
END
BAND DETAIL 3.81
  FIELD 0 0 30 3.81 body LEFT CODE
  FIELD 30 0 60 3.81 body LEFT NAME
  FIELD 100 0 20 3.81 body RIGHT QTY
  EXPR 120 0 30 3.81 body RIGHT "QTY * PRICE" PICTURE "999,999.99"
  VAR 150 0 30 3.81 body RIGHT value PICTURE "9,999,999.99"
END
BAND GROUPFOOTER 7.62 "DEPT"
  TEXT 30 0 60 3.81 bold LEFT "Department total"
  VAR 100 0 20 3.81 bold RIGHT deptQty PICTURE "999999"
  VAR 120 0 30 3.81 bold RIGHT deptValue PICTURE "999,999.99"
END
BAND SUMMARY 3.81
  EXPR 0 0 90 3.81 bold LEFT "STR(lines, 6) + ' lines'"
  VAR 120 0 30 3.81 bold RIGHT value PICTURE "9,999,999.99"
END
BAND PAGEFOOTER 3.81
  TEXT 0 0 20 3.81 body LEFT "Page"
  VAR 20 0 10 3.81 body LEFT PAGE
  VAR 120 0 30 3.81 body RIGHT pageValue PICTURE "999,999.99"
END
)F";

// The sheet is exactly full: Letter is 279.4 mm high, less 12.7 at top and bottom leaves 254,
// which is ten rows of 25.4. Three across gives 30 labels, one for each client made below.
const char *kLabelForm = R"F(FORM "Mailing labels"
PAGE LETTER PORTRAIT
MARGINS 4.8 12.7 4.8 12.7
TEXTGRID 2.54 4.233
TABLE CLIENTS
LABELS 3 10 69.85 25.4
FONT body "DejaVu Sans" 9
BAND DETAIL 25.4
  FIELD 3 1 60 4 body LEFT NAME
  FIELD 3 5 60 4 body LEFT ADDR1 SUPPRESSBLANK
  EXPR 3 9 60 4 body LEFT "TRIM(CITY) + ', ' + ZIP"
  BARCODE 3 14 50 10 CODE128 "TRIM(CUSTNO)" NOTEXT
END
)F";

// Stops the run when a table the benchmarks read could not be made.
void made(const xbase::Status &status)
{
    // Exiting here skips main's own cleanup, but the folder is a static object, so its destructor
    // still runs and removes it.
    if (!status) {
        std::fprintf(stderr, "bench_reports: %s\n", status.text().c_str());
        std::exit(1);
    }
}

void makeTables()
{
    gFolder = std::make_unique<QTemporaryDir>();
    const char *depts[] = {"BAKERY", "DAIRY", "FRUIT", "GROCERY", "HARDWARE"};
    made(xbase::Table::create(path("SALES.DBF").toStdString(), {{"DEPT", 'C', 10, 0},
                                                                {"CODE", 'C', 10, 0},
                                                                {"NAME", 'C', 30, 0},
                                                                {"QTY", 'N', 6, 0},
                                                                {"PRICE", 'N', 9, 2}}));
    {
        // The inner block ends this object's life before any report opens the same file.
        DBSERVER sales(path("SALES.DBF"), false);
        for (int i = 0; i < 10000; ++i) {
            sales.Append();
            // Whole-number division gives runs of 2,000 lines: i = 1999 gives 0 (BAKERY), i = 2000
            // gives 1 (DAIRY), i = 9999 gives 4. Using i % 5 instead would start a new group on
            // every line.
            sales.FieldPut(1, QString::fromLatin1(depts[i * 5 / 10000]));
            sales.FieldPut(2, QStringLiteral("C%1").arg(i, 6, 10, QChar('0')));
            sales.FieldPut(3, QStringLiteral("Item number %1").arg(i));
            sales.FieldPut(4, 1 + i % 17);
            // Prices run from 0.25 to 10.00 in quarters, which fit the field's two decimals
            // without rounding.
            sales.FieldPut(5, 0.25 * (1 + i % 40));
        }
        sales.Commit();
    }
    made(xbase::Table::create(path("CLIENTS.DBF").toStdString(), {{"CUSTNO", 'C', 8, 0},
                                                                  {"NAME", 'C', 30, 0},
                                                                  {"ADDR1", 'C', 30, 0},
                                                                  {"CITY", 'C', 20, 0},
                                                                  {"ZIP", 'C', 10, 0}}));
    {
        DBSERVER clients(path("CLIENTS.DBF"), false);
        for (int i = 0; i < 30; ++i) {
            clients.Append();
            clients.FieldPut(1, QStringLiteral("%1").arg(1000 + i));
            clients.FieldPut(2, QStringLiteral("Client %1").arg(i));
            // Clients 0, 3, 6 and so on, ten of the 30, get an empty address, so the form's
            // SUPPRESSBLANK line is exercised.
            clients.FieldPut(3, i % 3 ? QStringLiteral("%1 Main Street").arg(i) : QString());
            clients.FieldPut(4, QStringLiteral("Springfield"));
            clients.FieldPut(5, QStringLiteral("%1").arg(10000 + i));
        }
        clients.Commit();
    }
    writeFile("sales.rpt", kSalesForm);
    writeFile("labels.rpt", kLabelForm);
}

void BM_GroupedReportToPdf(benchmark::State &state)
{
    for (auto _ : state) {
        // Made inside the loop so that opening the form is timed too. The name SALES must match
        // the form's TABLE line.
        RpReport report(nullptr, path("sales.rpt"), {}, {RpTable{"SALES", path("SALES.DBF"), {}}});
        if (!report.PrintExport(RpExportKind::Pdf, path("sales.pdf"))) {
            state.SkipWithError("the report cannot run");
            return;
        }
    }
    // The pages, counted in the text export (one form feed between pages).
    RpReport report(nullptr, path("sales.rpt"), {}, {RpTable{"SALES", path("SALES.DBF"), {}}});
    QFile text(path("sales.txt"));
    // The export has to succeed before the file is opened; if either step fails, the counter is
    // left out and the timings stand.
    if (report.PrintExport(RpExportKind::Text, text.fileName()) && text.open(QIODevice::ReadOnly))
        state.counters["pages"] = double(text.readAll().count('\f') + 1);
}

void BM_LabelSheetToPdf(benchmark::State &state)
{
    for (auto _ : state) {
        RpReport report(nullptr, path("labels.rpt"), {},
                        {RpTable{"CLIENTS", path("CLIENTS.DBF"), {}}});
        if (!report.PrintExport(RpExportKind::Pdf, path("labels.pdf"))) {
            state.SkipWithError("the report cannot run");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_GroupedReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LabelSheetToPdf)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin as it is constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DeletedRecordsHidden = true;
    makeTables();
    // The result is kept so that the folder can be removed while the application object still
    // exists.
    const int result = runBenchmarks(argc, argv);
    gFolder.reset();
    return result;
}
