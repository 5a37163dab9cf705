// Import and export of the array record server: tables, delimited text and
// fixed-width text, with what happens on bad input.
#include "common/arrayserver.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/globals.h"
#include "xbase/dbf.h"

namespace
{

// This client refuses every move it is asked about. Imports and exports go ahead regardless, but a
// test that wants to move the pointer itself has to unregister it first.
struct Recorder : ArrayServerClient {
    QList<int> codes;
    QVariant notify(ARRAYSERVER &, int code, const QVariant &) override
    {
        codes << code;
        return code == ARRAYSERVER::NoticeIntentToMove ? QVariant(false) : QVariant();
    }
};

// What a client hears from a transfer, in this order. Imports and exports send the same pair, also
// when they stop partway on a bad line or value.
const QList<int> kTransferNotices = {ARRAYSERVER::NoticeIntentToMove,
                                     ARRAYSERVER::NoticeFileChange};

const QList<ArrayField> kThreeText = {{"F1", 'C', 5, 0}, {"F2", 'C', 5, 0}, {"F3", 'C', 5, 0}};

// The widths add up to 8 + 7 + 8 + 1 = 24, the length of a fixed-width line before its line end.
const QList<ArrayField> kMixed = {
    {"NAME", 'C', 8, 0}, {"PRICE", 'N', 7, 2}, {"SOLD", 'D', 8, 0}, {"TAXED", 'L', 1, 0}};

// Gives each test a temporary folder of its own, with helpers that write and read raw bytes there,
// so line ends and the text encoding are checked exactly.
class ArrayServerIoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        resetProgramValues();
        // A fatal failure in SetUp keeps the test body from running, so no test works with paths
        // in a folder that was not created.
        ASSERT_TRUE(dir_.isValid());
        // Both variables point into the temporary folder, so code that reads them does not pick up
        // values from the user's environment.
        qputenv("TOLVANE_HOME", dir_.path().toLocal8Bit());
        qputenv("TOLVANE_SETTINGS", dir_.path().toLocal8Bit());
    }
    void TearDown() override { resetProgramValues(); }

    QString path(const QString &name) const { return dir_.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        // The file is closed when this object goes out of scope, so its bytes are complete before
        // the server opens it.
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        // A file that cannot be opened reads as empty, the same as an empty file. Compare with
        // non-empty bytes to show that a file was written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Collects one field over the stored rows, bypassing pointer, filter and deleted marks. The
    // field number counts from 1, and a row too short for it yields an empty text.
    static QStringList column(ARRAYSERVER &s, int field)
    {
        QStringList values;
        for (const QVariantList &row : s.DATA())
            values << row.value(field - 1).toString();
        return values;
    }

    // Removes the folder and its files when the fixture is destroyed, which is after the local
    // servers and tables of the test are gone.
    QTemporaryDir dir_;
};

TEST_F(ArrayServerIoTest, DelimitedLinesFillFieldsInOrderAndLeaveTheRestBlank)
{
    // The empty middle line adds no row, and the blanks around the comma are dropped from D and E
    // before the values are padded to the width of 5.
    write("in.txt", "A,B,C\r\n\r\nD , E\r\n");
    ARRAYSERVER s(kThreeText, {});
    Recorder r;
    s.registerClient(&r);
    EXPECT_TRUE(s.APPENDDELIMITED(path("in.txt")));
    EXPECT_EQ(r.codes, kTransferNotices); // the refusal is not asked for
    ASSERT_EQ(s.LASTREC(), 2u);
    EXPECT_EQ(s.DATA()[0], (QVariantList{"A    ", "B    ", "C    "}));
    EXPECT_EQ(s.DATA()[1], (QVariantList{"D    ", "E    ", "     "}));
    // The pointer is on the last row, whose buffer is the row itself.
    EXPECT_EQ(s.RECNO(), 2u);
    EXPECT_FALSE(s.EOF_() || s.BOF());
    s.FIELDPUT(3, QStringLiteral("F"));
    // An edit is stored as given, without the padding to 5 characters that the import applies.
    EXPECT_EQ(s.DATA()[1][2], QVariant("F"));
}

TEST_F(ArrayServerIoTest, QuotedDelimitedValuesKeepTheirCommasAndQuotes)
{
    // A comma inside quotes belongs to the value and a doubled quote stands for one. The first
    // line is data like any other, not a heading.
    write("in.csv", "\"a\",\"b\",\"c\"\r\n\"x,y\",\"say \"\"hi\"\"\",\"1\"\r\n");
    const QList<ArrayField> wide = {{"F1", 'C', 9, 0}, {"F2", 'C', 9, 0}, {"F3", 'C', 9, 0}};
    ARRAYSERVER s(wide, {});
    EXPECT_TRUE(s.APPENDDELIMITED(path("in.csv")));
    ASSERT_EQ(s.LASTREC(), 2u);
    EXPECT_EQ(s.DATA()[0], (QVariantList{"a        ", "b        ", "c        "}));
    EXPECT_EQ(s.DATA()[1], (QVariantList{"x,y      ", "say \"hi\" ", "1        "}));
}

TEST_F(ArrayServerIoTest, DelimitedExportWritesFieldWidthValuesAndReadsBack)
{
    const QList<ArrayField> fields = {{"CODE", 'C', 3, 0}, {"QTY", 'N', 6, 2}};
    ARRAYSERVER plain(fields, {{"AB", 1.5}});
    Recorder r;
    plain.registerClient(&r);
    EXPECT_TRUE(plain.COPYDELIMITED(path("out.txt")));
    // Values are written at full field width: the text is padded to 3 on the right, the number to
    // 6 on the left.
    EXPECT_EQ(read("out.txt"), QByteArray("AB ,  1.50\r\n"));
    EXPECT_EQ(r.codes, kTransferNotices);
    // A delimiter may be longer than one character. Its blank is followed by the two that pad the
    // number, which makes three after the semicolon.
    EXPECT_TRUE(plain.COPYDELIMITED(path("semi.txt"), "; "));
    EXPECT_EQ(read("semi.txt"), QByteArray("AB ;   1.50\r\n"));

    // Values holding the delimiter or quotes, dates, logicals and text
    // outside ASCII come back as they were written.
    const QList<QVariantList> rows = {
        {QString("a,b"), 12.25, QDate(2024, 2, 29), true},
        {QString("5\" x"), -3.0, QDate(), false},
        {QString("Crème"), 0.0, QDate(1999, 12, 31), false},
    };
    // With the comma, the value "a,b" holds the delimiter itself; with the bar it does not. The
    // value containing a quote has to survive both.
    for (const QString &delimiter : {QStringLiteral(","), QStringLiteral("|")}) {
        ARRAYSERVER source(kMixed, rows);
        source.DELETE(); // exports include deleted rows
        ASSERT_TRUE(source.COPYDELIMITED(path("trip.txt"), delimiter));
        // The byte E8 is the letter è in Windows-1252; UTF-8 would have written two bytes for it.
        EXPECT_TRUE(read("trip.txt").contains("Cr\xE8me")) << "Windows-1252 text";
        ARRAYSERVER back(kMixed, {});
        ASSERT_TRUE(back.APPENDDELIMITED(path("trip.txt"), delimiter));
        ASSERT_EQ(back.LASTREC(), 3u) << delimiter.toStdString();
        // The texts come back padded to the width of NAME, 8 characters, and not in the shorter
        // form they were given in.
        EXPECT_EQ(column(back, 1), (QStringList{"a,b     ", "5\" x    ", "Crème   "}));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(back.DATA()[i][1].toDouble(), rows[i][1].toDouble());
            EXPECT_EQ(back.DATA()[i][2], rows[i][2]);
            EXPECT_EQ(back.DATA()[i][3], rows[i][3]);
        }
    }
}

TEST_F(ArrayServerIoTest, LineWithTooManyValuesStopsTheImportKeepingEarlierRows)
{
    // The third line has four values for three fields. The import ends there and returns false,
    // the two rows before it stay, and the line with H is not read.
    write("in.txt", "A,B\r\nC\r\nD,E,F,G\r\nH\r\n");
    ARRAYSERVER s(kThreeText, {});
    Recorder r;
    s.registerClient(&r);
    EXPECT_FALSE(s.APPENDDELIMITED(path("in.txt")));
    EXPECT_EQ(r.codes, kTransferNotices);
    EXPECT_EQ(s.LASTREC(), 2u);
    EXPECT_EQ(s.RECNO(), 2u);
    // This client refuses moves, so the steps through the rows below need it gone.
    s.unregisterClient(&r);
    s.GOTOP();
    EXPECT_EQ(s.FIELDGET(1), QVariant("A    "));
    s.SKIP(1);
    EXPECT_EQ(s.FIELDGET(1), QVariant("C    "));
    s.SKIP(1);
    EXPECT_TRUE(s.EOF_());
}

TEST_F(ArrayServerIoTest, MissingAndEmptyFilesChangeNothing)
{
    write("empty.txt", "");
    // One row is present from the start, so the checks at the end can show that both its count and
    // the pointer are untouched.
    ARRAYSERVER s(kThreeText, {{"X", "Y", "Z"}});
    Recorder r;
    s.registerClient(&r);
    // An empty file counts as success but adds nothing, and no notice is sent for it.
    EXPECT_TRUE(s.APPENDDELIMITED(path("empty.txt")));
    EXPECT_TRUE(s.APPENDSDF(path("empty.txt")));
    // A file that cannot be read or written is a failure, not an empty success.
    EXPECT_FALSE(s.APPENDDELIMITED(path("missing.txt")));
    EXPECT_FALSE(s.APPENDSDF(path("missing.txt")));
    EXPECT_FALSE(s.APPENDDB(path("missing.dbf")));
    EXPECT_FALSE(s.COPYSDF(path("no/such/folder/out.txt")));
    EXPECT_FALSE(s.COPYDELIMITED(path("no/such/folder/out.txt")));
    EXPECT_FALSE(s.COPYDB(path("no/such/folder/out.dbf")));
    // A table object that was never opened is turned down in both directions.
    xbase::Table closed;
    EXPECT_FALSE(s.APPENDDB(closed));
    EXPECT_FALSE(s.COPYDB(closed));
    // Transfers that fail to open their file, and imports of an empty one, stay silent: not even
    // the intent to move is announced.
    EXPECT_TRUE(r.codes.isEmpty());
    EXPECT_EQ(s.LASTREC(), 1u);
    EXPECT_EQ(s.RECNO(), 1u);

    // Names are found whatever the case of their letters.
    write("Upper.TXT", "Q\r\n");
    EXPECT_TRUE(s.APPENDDELIMITED(path("upper.txt")));
    EXPECT_EQ(s.LASTREC(), 2u);
}

// The import leaves the pointer on the last new row. An edit still held in the buffer has to be
// written to its own row before that, or it would be lost.
TEST_F(ArrayServerIoTest, ImportKeepsAnEditHeldInTheBuffer)
{
    write("in.txt", "N\r\n");
    ARRAYSERVER s(kThreeText, {{"A", "B", "C"}});
    s.FIELDPUT(1, QStringLiteral("EDIT"));
    ASSERT_TRUE(s.APPENDDELIMITED(path("in.txt")));
    EXPECT_EQ(s.DATA()[0][0], QVariant("EDIT"));
}

TEST_F(ArrayServerIoTest, LongLinesAreReadInPieces)
{
    const QList<ArrayField> memo = {{"NOTE", 'M', 10, 0}};
    // A line is read at most 1024 characters at a time and each piece becomes a row: 1030 gives
    // 1024 and 6. The memo field does not cut the text, so the lengths show where the line was
    // split.
    write("long.txt", QByteArray(1030, 'x') + "\r\n");
    ARRAYSERVER s(memo, {});
    ASSERT_TRUE(s.APPENDDELIMITED(path("long.txt")));
    ASSERT_EQ(s.LASTREC(), 2u);
    EXPECT_EQ(s.DATA()[0][0].toString().size(), 1024);
    EXPECT_EQ(s.DATA()[1][0].toString().size(), 6);
}

TEST_F(ArrayServerIoTest, SdfExportHasFixedWidthsAndReplacesTheFile)
{
    // The old content is longer than the export, which is 2 lines of 26 bytes. Any of it left at
    // the end would show in the comparison.
    write("out.sdf", QByteArray(500, 'z'));
    ARRAYSERVER s(kMixed, {{QString("PEN"), 2.5, QDate(2024, 7, 1), true},
                           {QString("LONGER NAME"), 100.0, QDate(), false}});
    EXPECT_TRUE(s.COPYSDF(path("out.sdf")));
    // LONGER NAME is cut to the 8 characters of its field, and the empty date fills its 8 places
    // with blanks so that the next column stays in position.
    EXPECT_EQ(read("out.sdf"), QByteArray("PEN        2.5020240701T\r\n"
                                          "LONGER N 100.00        F\r\n"));

    ARRAYSERVER back(kMixed, {});
    ASSERT_TRUE(back.APPENDSDF(path("out.sdf")));
    ASSERT_EQ(back.LASTREC(), 2u);
    EXPECT_EQ(back.DATA()[0], (QVariantList{"PEN     ", 2.5, QDate(2024, 7, 1), true}));
    EXPECT_EQ(back.DATA()[1], (QVariantList{"LONGER N", 100.0, QDate(), false}));
}

TEST_F(ArrayServerIoTest, SdfLinesEndingEarlyLeaveBlankFields)
{
    // Quotes are removed first; a short line or a rest of blanks ends the row.
    write("in.sdf", "\"AB\"   CD\r\nEF\r\nGH        \r\n   IJ\r\n");
    ARRAYSERVER s(kThreeText, {});
    ASSERT_TRUE(s.APPENDSDF(path("in.sdf")));
    ASSERT_EQ(s.LASTREC(), 4u);
    EXPECT_EQ(s.DATA()[0], (QVariantList{"AB   ", "CD   ", "     "}));
    EXPECT_EQ(s.DATA()[1], (QVariantList{"EF   ", "     ", "     "}));
    EXPECT_EQ(s.DATA()[2], (QVariantList{"GH   ", "     ", "     "}));
    EXPECT_EQ(s.DATA()[3], (QVariantList{"IJ   ", "     ", "     "}));
}

TEST_F(ArrayServerIoTest, ValueThatDoesNotFitStopsTheExportAfterEarlierLines)
{
    // With two decimals 123456 needs 9 places and PRICE has 7. The export stops at that row and
    // returns false, with nothing of the row in the file and the third row not reached.
    ARRAYSERVER s(kMixed, {{QString("OK"), 1.0, QDate(), false},
                           {QString("BIG"), 123456.0, QDate(), false},
                           {QString("NEVER"), 1.0, QDate(), false}});
    Recorder r;
    s.registerClient(&r);
    EXPECT_FALSE(s.COPYSDF(path("out.sdf")));
    EXPECT_EQ(read("out.sdf"), QByteArray("OK         1.00        F\r\n"));
    EXPECT_EQ(r.codes, kTransferNotices);
    EXPECT_FALSE(s.COPYDELIMITED(path("out.txt")));
    EXPECT_EQ(read("out.txt"), QByteArray("OK      ,   1.00,        ,F\r\n"));
}

TEST_F(ArrayServerIoTest, CopyDbCreatesTheTableAndAppendDbReadsItBack)
{
    QList<ArrayField> fields = kMixed;
    // A memo is added because its text, line breaks included, is kept apart from the fixed-width
    // fields and takes its own path through the table.
    fields << ArrayField{"NOTE", 'M', 10, 0};
    ARRAYSERVER s(fields,
                  {{QString("Crème"), 9.99, QDate(2024, 5, 6), true, QString("line 1\r\nline 2")},
                   {QString("B"), -1.0, QDate(), false, QString()}});
    // The pointer is moved and the row deleted before the client is registered, since it would
    // refuse the GOTO.
    s.GOTO(2);
    s.DELETE();
    Recorder r;
    s.registerClient(&r);
    ASSERT_TRUE(s.COPYDB(path("COPY.DBF")));
    EXPECT_EQ(r.codes, kTransferNotices);

    xbase::Table t;
    ASSERT_TRUE(t.open(path("COPY.DBF").toStdString()));
    ASSERT_EQ(t.fieldCount(), 5);
    // Fields of the table count from 0, so 1 is PRICE here, where the server would call it 2. The
    // new table takes type, width and decimals from the server's fields.
    EXPECT_EQ(t.fieldInfo(1).type, 'N');
    EXPECT_EQ(t.fieldInfo(1).width, 7u);
    EXPECT_EQ(t.fieldInfo(1).decimals, 2);
    // The hex escape ends at the m, which is not a hex digit. The table holds the text in
    // Windows-1252 and gives it back without the padding.
    EXPECT_EQ(t.recordCount(), 2u); // the deleted row too, as a live record
    ASSERT_TRUE(t.goTop());
    std::string text;
    ASSERT_TRUE(t.getText(0, text));
    EXPECT_EQ(text, "Cr\xE8me");
    double price = 0;
    ASSERT_TRUE(t.getNumber(1, price));
    EXPECT_DOUBLE_EQ(price, 9.99);
    ASSERT_TRUE(t.getMemo(4, text));
    EXPECT_EQ(text, "line 1\r\nline 2");
    ASSERT_TRUE(t.skip(1));
    EXPECT_FALSE(t.isDeleted());
    // The table has to be closed first, because the copy below opens the same file itself.
    ASSERT_TRUE(t.close());

    // Appending to the table that exists now adds the rows once more.
    ASSERT_TRUE(s.COPYDB(path("copy.dbf")));
    ASSERT_TRUE(t.open(path("COPY.DBF").toStdString()));
    EXPECT_EQ(t.recordCount(), 4u);

    ARRAYSERVER back(fields, {});
    ASSERT_TRUE(back.APPENDDB(t));
    ASSERT_EQ(back.LASTREC(), 4u);
    EXPECT_EQ(back.DATA()[0],
              (QVariantList{"Crème   ", 9.99, QDate(2024, 5, 6), true, "line 1\r\nline 2"}));
    // The row deleted in the source server comes back as an ordinary one, and its empty memo as an
    // empty text.
    EXPECT_EQ(back.DATA()[1], (QVariantList{"B       ", -1.0, QDate(), false, ""}));
    EXPECT_TRUE(t.eof()); // an open table is left open at its end
    EXPECT_TRUE(t.isOpen());
}

TEST_F(ArrayServerIoTest, AppendDbMatchesFieldsByNameAndHonoursDeletedRecords)
{
    {
        xbase::Table t;
        // The fields are in another order than in kMixed and NAME is narrower, so the import can
        // succeed only by matching names and not positions.
        ASSERT_TRUE(xbase::Table::create(path("SRC.DBF").toStdString(),
                                         {{"PRICE", 'N', 7, 2}, {"NAME", 'C', 4, 0}}));
        ASSERT_TRUE(t.open(path("SRC.DBF").toStdString()));
        const char *names[] = {"ONE", "TWO", "GONE"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putText(1, names[i]));
            ASSERT_TRUE(t.putNumber(0, i + 0.5));
        }
        // The record appended last is still the current one, so this deletes GONE.
        ASSERT_TRUE(t.deleteRecord());
        ASSERT_TRUE(t.close());
    }
    ARRAYSERVER s(kMixed, {});
    Recorder r;
    s.registerClient(&r);
    ASSERT_TRUE(s.APPENDDB(path("src.dbf")));
    EXPECT_EQ(r.codes, kTransferNotices);
    // The 3 records minus the deleted one make 2 rows, and the pointer ends on the last of them.
    ASSERT_EQ(s.LASTREC(), 2u); // the deleted record is passed over
    // SOLD and TAXED are not in the table: they hold no value.
    EXPECT_EQ(s.DATA()[0][0], QVariant("ONE "));
    EXPECT_EQ(s.DATA()[0][1], QVariant(0.5));
    EXPECT_FALSE(s.DATA()[0][2].isValid());
    EXPECT_FALSE(s.DATA()[0][3].isValid());
    EXPECT_EQ(s.RECNO(), 2u);

    // The program-wide setting decides whether an import passes over deleted records. With it off,
    // the same table gives 3 rows.
    DeletedRecordsHidden = false;
    ARRAYSERVER all(kMixed, {});
    ASSERT_TRUE(all.APPENDDB(path("SRC.DBF")));
    EXPECT_EQ(all.LASTREC(), 3u);
}

TEST_F(ArrayServerIoTest, TableRejectingAValueStopsCopyDb)
{
    // The table has no place for PRICE, SOLD or TAXED, which does not stop the copy. The 6
    // characters of ABCDEF in a field of 3 do.
    ASSERT_TRUE(xbase::Table::create(path("NARROW.DBF").toStdString(), {{"NAME", 'C', 3, 0}}));
    ARRAYSERVER s(kMixed, {{QString("ABC"), 1.0, QDate(), false},
                           {QString("ABCDEF"), 2.0, QDate(), false},
                           {QString("XYZ"), 3.0, QDate(), false}});
    EXPECT_FALSE(s.COPYDB(path("NARROW.DBF")));
    xbase::Table t;
    ASSERT_TRUE(t.open(path("NARROW.DBF").toStdString()));
    // A lower bound: the test requires the row before the rejected one and leaves open whether the
    // failed row left a record behind.
    ASSERT_GE(t.recordCount(), 1u);
    ASSERT_TRUE(t.goTop());
    std::string text;
    ASSERT_TRUE(t.getText(0, text));
    EXPECT_EQ(text, "ABC");
    ASSERT_TRUE(t.close());

    // A table another user holds open cannot be opened for the copy.
    ASSERT_TRUE(t.open(path("NARROW.DBF").toStdString()));
    // The value fits the field, so the failure can come only from the table being held open by t.
    ARRAYSERVER fits(kMixed, {{QString("A"), 1.0, QDate(), false}});
    EXPECT_FALSE(fits.COPYDB(path("NARROW.DBF")));
}

} // namespace
