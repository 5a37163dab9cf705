// Reading another register's sales file: values by position with missing
// trailing values, the lines that cannot be read (named by line number and
// left out), read markers, the record of an import that stopped part-way,
// and the report of the imported sales.
#include <gtest/gtest.h>

#include <QFile>

#include "support/temp_files.h"
#include "tables/salesimport.h"

namespace
{

TEST(SalesFile, ValuesByPositionAndTheLinesThatCannotBeRead)
{
    const QByteArray file = "\"A100\",\"mug\",2,9.00,\"HOUSE\",\"L\",1.11,3.5\r\n"
                            "\r\n"
                            "\"B200\",\"SPOON\",-1,4.50\r\n"
                            "\"C300\",\"FORK\",1,1,\"D\",\"S\",1,1,\"EXTRA\"\r\n"
                            "\"D400,\"KNIFE\",1,2\r\n"
                            "\"E500\"X,\"PLATE\",1,2\r\n"
                            "\"F600\",\"BOWL\",123456789,2\r\n"
                            "12/15/2026\r\n"
                            "\x1a";
    const SalesFileContent content = readSalesFile(file);
    ASSERT_EQ(content.lines.size(), 3);
    const ImportSaleLine &first = content.lines.at(0);
    EXPECT_EQ(first.lineNumber, 1);
    EXPECT_EQ(first.plu, "A100");
    EXPECT_EQ(first.prod, "mug") << "upper-casing is the import's, not the reader's";
    EXPECT_DOUBLE_EQ(first.qty, 2);
    EXPECT_DOUBLE_EQ(first.sellTotal, 9);
    EXPECT_EQ(first.dept, "HOUSE");
    EXPECT_EQ(first.bsize, "L");
    // The cost is the eighth and last value; the 1.11 before it must not be taken for it.
    EXPECT_DOUBLE_EQ(first.cogs, 3.5);
    const ImportSaleLine &second = content.lines.at(1);
    EXPECT_EQ(second.lineNumber, 3) << "the empty line 2 is dropped";
    EXPECT_DOUBLE_EQ(second.qty, -1);
    EXPECT_TRUE(second.dept.isEmpty());
    EXPECT_DOUBLE_EQ(second.cogs, 0);
    // A marker is a bare date, which the reader returns like a sales line with the date as its
    // PLU. The caller has to test for it before treating the line as a sale.
    EXPECT_EQ(content.lines.at(2).plu, "12/15/2026");
    EXPECT_TRUE(isReadMarker(content.lines.at(2).plu));

    ASSERT_EQ(content.problems.size(), 4);
    EXPECT_EQ(content.problems.at(0).lineNumber, 4);
    EXPECT_EQ(content.problems.at(0).reason, "more values than a sales line holds");
    EXPECT_EQ(content.problems.at(1).lineNumber, 5);
    EXPECT_EQ(content.problems.at(1).reason, "unbalanced quotes");
    EXPECT_EQ(content.problems.at(2).lineNumber, 6);
    EXPECT_EQ(content.problems.at(2).reason, "unbalanced quotes");
    // The quantity 123456789 is refused rather than cut. Only the line is checked here, not the
    // wording of the reason.
    EXPECT_EQ(content.problems.at(3).lineNumber, 7);

    // The last argument limits how many problems are spelled out: of four, two are named and the
    // others only counted.
    const QString text = importProblemText("SALES.ASC", content.problems, 2);
    EXPECT_TRUE(text.startsWith("These lines of SALES.ASC could not be read and were skipped:"));
    EXPECT_TRUE(text.contains("Line 4: more values than a sales line holds"));
    EXPECT_TRUE(text.contains("Line 5: unbalanced quotes"));
    EXPECT_FALSE(text.contains("Line 6"));
    EXPECT_TRUE(text.endsWith("... and 2 more."));
}

TEST(SalesFile, LongTextsAreCutToTheirFieldsAndMarkersNeedTwoSlashes)
{
    // Texts that are too long are shortened without being reported: the PLU to 16 characters, the
    // description to 30.
    const SalesFileContent content =
        readSalesFile("\"12345678901234567890\",\"" + QByteArray(40, 'x') + "\",1,1\n");
    ASSERT_EQ(content.lines.size(), 1);
    EXPECT_EQ(content.lines.at(0).plu, "1234567890123456");
    EXPECT_EQ(content.lines.at(0).prod.size(), 30);
    EXPECT_FALSE(isReadMarker("1/2"));
    // Exactly two slashes make a marker, so three are refused just as one is.
    EXPECT_FALSE(isReadMarker("1/2/3/4"));
}

TEST(SalesImportProgress, AStoppedRunLeavesItsLinesForTheSameContentOnly)
{
    testsupport::TempFolder folder;
    const QString sales = QString::fromStdString(folder.file("SALES.ASC"));
    const QByteArray digest = salesFileDigest("content");
    {
        // Leaving this block without calling finish() plays the part of a stopped import, and the
        // record stays on disk.
        ImportProgress run(sales, digest);
        EXPECT_TRUE(run.earlierLines().isEmpty());
        ASSERT_TRUE(run.begin());
        EXPECT_TRUE(run.noteStarted(1));
        EXPECT_TRUE(run.noteApplied(1));
        EXPECT_TRUE(run.noteApplied(3));
        EXPECT_TRUE(run.noteStarted(5)); // ended while writing line 5
    }
    ImportProgress rerun(sales, digest);
    EXPECT_EQ(rerun.earlierLines(), (QSet<int>{1, 3}));
    EXPECT_EQ(rerun.uncertainLines(), (QSet<int>{5}));
    ASSERT_TRUE(rerun.begin()) << "a second stop keeps the first run's lines";
    rerun.noteApplied(4);
    EXPECT_EQ(ImportProgress(sales, digest).earlierLines(), (QSet<int>{1, 3, 4}));
    EXPECT_EQ(ImportProgress(sales, digest).uncertainLines(), (QSet<int>{5}));
    EXPECT_TRUE(ImportProgress(sales, salesFileDigest("changed")).earlierLines().isEmpty())
        << "a record of other content is not used";
    // Finishing removes the record, otherwise a later import of the same content would skip its
    // lines.
    rerun.finish();
    EXPECT_FALSE(QFile::exists(importProgressPath(sales)));
}

TEST(SalesImportReport, DepartmentsItemsAndTotalsInBothWidths)
{
    // The values are code, description, department, quantity, unit price and cost. The cost is for
    // the whole row: the two A100 rows merge into quantity 3, total 13.50 and cost 3 + 1.50 =
    // 4.50.
    const QList<ImportReportRow> rows = {
        {"A100", "MUG", "", 2, 4.5, 3},
        {"A100", "MUG", "", 1, 4.5, 1.5},
        {"B200", "SPOON", "KITCHEN", -1, 2, 0},
    };
    const QStringList slip = importReportLines(rows, true, "12/15/2026", "9:05 ");
    // The fixed title is the one line wider than the slip.
    for (qsizetype i = 1; i < slip.size(); ++i)
        EXPECT_LE(slip.at(i).size(), 39) << slip.at(i).toStdString();
    EXPECT_EQ(slip.at(0), "POINT OF SALE X-REPORT FOR IMPORTED SALES");
    EXPECT_EQ(slip.at(1), "DATE: 12/15/2026 / TIME: 9:05 ");
    // Rows without a department are gathered under the word BLANK.
    EXPECT_EQ(slip.at(3), "DEPARTMENT: BLANK");
    EXPECT_EQ(slip.at(5), "ITEM                      QTY     TOTAL");
    EXPECT_EQ(slip.at(7), QString("MUG").leftJustified(20) + "     3.00" + "     13.50");
    EXPECT_EQ(slip.at(9), QString("COGS: 4.50").leftJustified(20) + "     3.00" + "     13.50");
    EXPECT_TRUE(slip.contains("DEPARTMENT: KITCHEN"));
    // Counting from the end keeps these checks independent of how many departments come before.
    // The spoon's return takes 2.00 off 13.50, giving 11.50, and less the cost of 4.50 that leaves
    // 7.00.
    EXPECT_EQ(slip.at(slip.size() - 4),
              "GRAND TOTAL:        " + QString("     2.00") + "     11.50");
    EXPECT_EQ(slip.at(slip.size() - 3), "MINUS TOTAL COGS: " + QString(12, ' ') + "    -4.50");
    EXPECT_EQ(slip.last(), QString(30, ' ') + "     7.00");

    const QStringList wide = importReportLines(rows, false, "12/15/2026", "9:05 ");
    // The wide form adds the code and a cost column, so it ends with the grand totals and needs no
    // separate subtraction of the cost.
    EXPECT_EQ(wide.at(5),
              "CODE             ITEM                                  QTY     TOTAL      "
              "COGS");
    EXPECT_EQ(wide.at(7),
              "A100             MUG                                  3.00     13.50      "
              "4.50");
    EXPECT_EQ(wide.last(), "GRAND TOTALS:                                         2.00     11.50  "
                           "    4.50");
}

} // namespace
