// The array record server: moves over visible and hidden rows, the record
// buffer, field access, append and delete, and the notices its clients hear.
#include "common/arrayserver.h"

#include <QDate>
#include <gtest/gtest.h>

#include "common/globals.h"

namespace
{

// A bound window: records every notice and can refuse moves.
struct Recorder : ArrayServerClient {
    // Codes are kept in order of arrival, so a test can check the sequence of notices as well as
    // which ones came. Tests clear this list after their setup steps to look at a single call.
    QList<int> codes;
    QList<QVariant> descriptions;
    // Affects only the answer to the intent notice. The refused intent is still recorded, so a
    // blocked move leaves its trace in codes.
    bool refuse = false;
    QVariant notify(ARRAYSERVER &, int code, const QVariant &description) override
    {
        codes << code;
        descriptions << description;
        return code == ARRAYSERVER::NoticeIntentToMove ? QVariant(!refuse) : QVariant();
    }
};

// Name, type, width and decimals. The order matters: the tests address these fields by position 1
// to 4 and read row values by index 0 to 3.
const QList<ArrayField> kFields = {
    {"NAME", 'C', 10, 0}, {"QTY", 'N', 6, 2}, {"DAY", 'D', 8, 0}, {"OK", 'L', 1, 0}};

// Builds one row per name that fits kFields. QTY counts up from 1 in the order of the names, so it
// still tells where a row started after a sort has moved it.
QList<QVariantList> namedRows(const QStringList &names)
{
    QList<QVariantList> rows;
    double qty = 1;
    for (const QString &n : names)
        rows << QVariantList{n, qty++, QDate(2024, 1, 1), false};
    return rows;
}

class ArrayServerTest : public ::testing::Test
{
  protected:
    // Tests here change program-wide values such as DeletedRecordsHidden and DayFirstDates.
    // Resetting before and after keeps one test's setting out of the next, even when an assertion
    // ends a test early.
    void SetUp() override { resetProgramValues(); }
    void TearDown() override { resetProgramValues(); }
};

TEST_F(ArrayServerTest, ServerWithoutRowsIsAtEndAndAppendAddsTheTemplateRow)
{
    ARRAYSERVER s(kFields, {});
    Recorder r;
    s.registerClient(&r);
    EXPECT_TRUE(s.EOF_());
    EXPECT_TRUE(s.BOF());
    // End of file is the position one past the last row, so with no rows it is 0 + 1 = 1.
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_EQ(s.FIELDGET("NAME"), QVariant(QString()));
    EXPECT_TRUE(s.GOTOP());
    // With no rows, GOTOP succeeds without asking the client or telling it anything.
    EXPECT_TRUE(r.codes.isEmpty());

    EXPECT_TRUE(s.APPEND());
    // The intent comes first because a client may refuse the append; the append notice follows
    // once the row exists.
    EXPECT_EQ(r.codes, (QList<int>{ARRAYSERVER::NoticeIntentToMove, ARRAYSERVER::NoticeAppend}));
    EXPECT_EQ(s.LASTREC(), 1u);
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_FALSE(s.EOF_() || s.BOF());
    // An appended row starts with an empty text, not one padded to the field width as EMPTYROW
    // gives.
    EXPECT_EQ(s.DATA().value(0), (QVariantList{QString(), 0.0, QDate(), false}));
    // The appended row is the buffer itself: an edit reaches it at once.
    s.FIELDPUT("NAME", QStringLiteral("NEW"));
    EXPECT_EQ(s.DATA()[0][0], QVariant(QStringLiteral("NEW")));
}

TEST_F(ArrayServerTest, HiddenDeletedRowsArePassedOverAndKeepTheirContents)
{
    ARRAYSERVER s(kFields, namedRows({"A", "B", "C"}));
    // A copy taken before the deletions. Deleting sets a mark on a row and leaves its values
    // alone, which the comparison further down relies on.
    const QList<QVariantList> before = s.DATA();
    Recorder r;
    s.registerClient(&r);
    s.DELETE();
    EXPECT_EQ(r.codes.last(), int(ARRAYSERVER::NoticeDelete));
    EXPECT_EQ(s.RECNO(), 1u); // the pointer stays on the deleted row
    EXPECT_TRUE(s.DELETED());
    s.GOTO(2);
    s.DELETE();
    s.GOTOP();
    // Rows 1 and 2 are both marked by now, so the first visible row is 3.
    EXPECT_EQ(s.RECNO(), 3u);
    EXPECT_EQ(s.FIELDGET("NAME"), QVariant("C"));

    s.DELETE();
    // No visible row is left. GOTOP then ends at 3 + 1 = 4 with EOF set and BOF clear, while
    // GOBOTTOM below sets both flags.
    s.GOTOP();
    EXPECT_TRUE(s.EOF_());
    EXPECT_FALSE(s.BOF());
    EXPECT_EQ(s.RECNO(), 4u);
    EXPECT_FALSE(s.DELETED());
    s.GOBOTTOM();
    EXPECT_TRUE(s.EOF_());
    EXPECT_TRUE(s.BOF());
    EXPECT_EQ(s.DATA(), before);
    // The count includes rows that are marked deleted and hidden.
    EXPECT_EQ(s.RECCOUNT(), 3u);

    s.RECALLALL();
    s.GOBOTTOM();
    EXPECT_EQ(s.RECNO(), 3u);
    EXPECT_EQ(r.codes.last(), int(ARRAYSERVER::NoticeGoBottom));
}

// A backward skip that runs out of rows ends in one of two ways. With deleted rows shown and no
// filter it stops on row 1; otherwise it returns to the row it started from. BOF is set in both
// cases, EOF in neither.
TEST_F(ArrayServerTest, BackwardSkipFindingNoRowReturnsToItsStartWithBof)
{
    struct Case {
        const char *what;
        bool hideDeleted;
        bool filterFirstTwo;
        uint32_t from;
        int count;
        uint32_t expected;
    };
    // None of the five rows is deleted, so in the second case the mode alone makes the difference:
    // from row 3, five steps back do not exist, and the pointer ends on 3 again instead of on 1.
    const Case cases[] = {
        {"deleted rows shown, no filter: stops at row 1", false, false, 3, -5, 1},
        {"hidden mode: back to the start", true, false, 3, -5, 3},
        {"hidden mode from row 1", true, false, 1, -1, 1},
        {"filter hides rows 1 and 2", true, true, 3, -1, 3},
    };
    for (const Case &c : cases) {
        ARRAYSERVER s(kFields, namedRows({"A", "B", "C", "D", "E"}));
        // The mode and the filter are set before GOTO because changing either can move the
        // pointer.
        s.SETDELETED(c.hideDeleted);
        if (c.filterFirstTwo)
            s.SETFILTER([](ARRAYSERVER &server, const QList<QVariantList> &) {
                return server.RECNO() > 2;
            });
        s.GOTO(c.from);
        s.SKIP(c.count);
        EXPECT_EQ(s.RECNO(), c.expected) << c.what;
        EXPECT_TRUE(s.BOF()) << c.what;
        EXPECT_FALSE(s.EOF_()) << c.what;
    }
    // The opposite case: two steps back from row 3 exist, so the skip lands on row 1 itself and
    // BOF stays clear.
    ARRAYSERVER s(kFields, namedRows({"A", "B", "C"}));
    s.GOTO(3);
    s.SKIP(-2);
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_FALSE(s.BOF());
}

TEST_F(ArrayServerTest, FilteredForwardSkipsLandOnPassingRowsThenEof)
{
    ARRAYSERVER s(kFields, namedRows({"1", "2", "3", "4", "5", "6"}));
    s.SETFILTER([](ARRAYSERVER &server, const QList<QVariantList> &rows) {
        // The row under test is RECNO; the rows array is the server's own.
        const QString name = rows[server.RECNO() - 1][0].toString();
        return name == "1" || name == "4" || name == "6";
    });
    EXPECT_EQ(s.RECNO(), 1u);
    // A skip counts passing rows, not positions: from row 1 the first step reaches 4 and the
    // second reaches 6.
    s.SKIP(2);
    EXPECT_EQ(s.RECNO(), 6u);
    EXPECT_EQ(s.FIELDGET(1), QVariant("6"));
    s.SKIP(1);
    EXPECT_TRUE(s.EOF_());
    EXPECT_EQ(s.RECNO(), 7u);
    EXPECT_EQ(s.FIELDGET(1), QVariant(QString())); // the blank value at end of file
    // From end of file, one step back reaches the last passing row.
    s.SKIP(-1);
    EXPECT_EQ(s.RECNO(), 6u);

    EXPECT_TRUE(s.CLEARFILTER());
    // Clearing the filter has put the pointer back on the first row, so one step gives 2. Had it
    // stayed on row 6, the step would have ended at 7.
    s.SKIP(1);
    EXPECT_EQ(s.RECNO(), 2u);
}

// Setting a filter repositions the pointer at once: row 1 fails the test, so the server stands on
// row 2 without a separate move. The text passed along is what FILTER() reports.
TEST_F(ArrayServerTest, FilterRejectingTheFirstRowMovesPastIt)
{
    ARRAYSERVER s(kFields, namedRows({"A", "B"}));
    EXPECT_TRUE(s.SETFILTER(
        [](ARRAYSERVER &server, const QList<QVariantList> &) { return server.RECNO() != 1; },
        "not row 1"));
    EXPECT_EQ(s.RECNO(), 2u);
    EXPECT_EQ(s.FILTER(), QString("not row 1"));
}

TEST_F(ArrayServerTest, TextFilterAndExpressionSortUseFieldNames)
{
    ARRAYSERVER s(kFields, namedRows({"PEAR", "APPLE", "FIG", "KIWI"})); // QTY 1 to 4
    s.FILTER(QStringLiteral("QTY > 2 .AND. NAME <> 'KIWI'"));
    EXPECT_EQ(s.FILTER(), QString("QTY > 2 .AND. NAME <> 'KIWI'"));
    // QTY > 2 leaves FIG (3) and KIWI (4), and the second condition removes KIWI. FIG is the one
    // row left, so the next skip reaches end of file.
    EXPECT_EQ(s.FIELDGET("NAME"), QVariant("FIG"));
    s.SKIP(1);
    EXPECT_TRUE(s.EOF_());

    s.FILTER(QStringLiteral("QTY >")); // does not compile: the filter stays
    EXPECT_EQ(s.FILTER(), QString("QTY > 2 .AND. NAME <> 'KIWI'"));
    s.CLEARFILTER();

    EXPECT_TRUE(s.SORTONEXPRESSION(QStringLiteral("SUBSTR(NAME, 2, 1)")));
    QStringList order;
    for (const QVariantList &row : s.DATA())
        order << row[0].toString();
    EXPECT_EQ(order, (QStringList{"PEAR", "FIG", "KIWI", "APPLE"})); // E, I, I, P
    // A key naming an unknown field makes the expression sort fail, whereas SORT with an unknown
    // field name still returns true.
    EXPECT_FALSE(s.SORTONEXPRESSION(QStringLiteral("NOSUCHFIELD")));
}

TEST_F(ArrayServerTest, SeekMatchesTheStartOfTheFirstFieldAndSkipsDeletedFinds)
{
    ARRAYSERVER s(kFields, namedRows({"BLUE", "REDWOOD", "RED"}));
    // Rows are tried from the top and a matching start is enough, so REDWOOD in row 2 is found
    // before the exact RED in row 3.
    EXPECT_TRUE(s.SEEK(QStringLiteral("RED")));
    EXPECT_EQ(s.RECNO(), 2u);
    EXPECT_FALSE(s.SEEK(QStringLiteral("GREEN")));
    EXPECT_TRUE(s.EOF_());
    // A failed seek leaves the pointer at end of file, 3 + 1 = 4, not on the row it came from.
    EXPECT_EQ(s.RECNO(), 4u);

    s.GOTOP();
    s.DELETE();
    // The found row is deleted: the pointer moves on to the next row, which
    // need not match.
    EXPECT_TRUE(s.SEEK(QStringLiteral("BL")));
    EXPECT_EQ(s.FIELDGET("NAME"), QVariant("REDWOOD"));

    EXPECT_FALSE(s.SEEK(3.0)); // only the first field is looked at: no text equals 3
    EXPECT_TRUE(s.EOF_());
    EXPECT_TRUE(s.SEEK(QVariant(QString()))); // matches every text; row 1 is deleted
    EXPECT_EQ(s.RECNO(), 2u);
    // A row test receives the whole row, so it can look at QTY, which a plain value seek does not.
    // QTY is 3 in the third row.
    EXPECT_TRUE(s.SEEK(
        ARRAYSERVER::RowTest([](const QVariantList &row) { return row[1].toDouble() == 3; })));
    EXPECT_EQ(s.RECNO(), 3u);
}

TEST_F(ArrayServerTest, SortOrdersRowsAndDeletedFlagsTravelWithThem)
{
    ARRAYSERVER s(kFields, namedRows({"C", "A", "B"}));
    Recorder r;
    s.registerClient(&r);
    s.GOTO(2); // "A"
    s.DELETE();
    // Drops the notices of the GOTO and DELETE above, so the next check sees those of SORT alone.
    r.codes.clear();
    EXPECT_TRUE(s.SORT("NAME"));
    EXPECT_EQ(r.codes, (QList<int>{ARRAYSERVER::NoticeIntentToMove, ARRAYSERVER::NoticeGoTop}));
    QStringList order;
    for (const QVariantList &row : s.DATA())
        order << row[0].toString();
    EXPECT_EQ(order, (QStringList{"A", "B", "C"}));
    // Row 1 ("A") is the deleted one and is hidden: GOTOP's rule puts the
    // pointer on row 2.
    EXPECT_EQ(s.RECNO(), 2u);
    // Showing deleted rows also moves the pointer to the top, which is now row 1. "A" was deleted
    // as row 2, so finding the mark here shows that it moved with its row.
    s.SETDELETED(false);
    EXPECT_TRUE(s.DELETED());

    // A symbol finds QTY whatever its case; the plain text "qty" would find no field.
    s.SORT(FieldRef::symbol("qty"));
    EXPECT_EQ(s.DATA()[0][0], QVariant("C")); // QTY 1
    r.codes.clear();
    EXPECT_TRUE(s.SORT("NOFIELD"));
    // Sorting on an unknown field asks for the move, then leaves the pointer alone and sends no
    // GOTOP notice, yet still returns true.
    EXPECT_EQ(r.codes, (QList<int>{ARRAYSERVER::NoticeIntentToMove}));
}

// On a row that was loaded, FIELDPUT changes a copy. COMMIT or a move writes that copy to the row,
// and REFRESH throws it away. An appended row differs: there the edit reaches the row directly.
TEST_F(ArrayServerTest, FieldPutEditsTheBufferUntilCommitOrMove)
{
    ARRAYSERVER s(kFields, namedRows({"A", "B"}));
    Recorder r;
    s.registerClient(&r);
    EXPECT_EQ(s.FIELDPUT("QTY", 9.5), QVariant(9.5));
    EXPECT_EQ(r.codes, (QList<int>{ARRAYSERVER::NoticeFieldChange}));
    // The description of a field change is the name of the field.
    EXPECT_EQ(r.descriptions.last(), QVariant("QTY"));
    EXPECT_EQ(s.FIELDGET(2), QVariant(9.5));
    EXPECT_EQ(s.DATA()[0][1], QVariant(1.0)); // not stored yet

    s.REFRESH(); // the stored row replaces the buffer: the edit is lost
    EXPECT_EQ(s.FIELDGET(2), QVariant(1.0));

    s.FIELDPUT("QTY", 7.0);
    s.COMMIT();
    EXPECT_EQ(s.DATA()[0][1], QVariant(7.0));
    s.FIELDPUT("NAME", QStringLiteral("AA"));
    // The move must store the buffer before it loads row 2. The other way round the edit would be
    // lost or end up in the wrong row.
    s.GOTO(2);
    EXPECT_EQ(s.DATA()[0][0], QVariant("AA")); // written back by the move
    EXPECT_EQ(s.DATA()[1][0], QVariant("B"));  // and into no other row

    // Rejected values and the end of file store nothing and give the blank.
    struct Case {
        const char *what;
        FieldRef field;
        QVariant value;
        QVariant result;
    };
    // The text has 11 characters for a width of 10, and 123456 with two decimals needs 9 places
    // where QTY has 6. A known field answers a rejected value with its blank, an unknown field
    // with an invalid QVariant.
    const Case rejected[] = {
        {"text longer than the field", "NAME", QString("ELEVEN CHRS"), QString()},
        {"text in a number field", "QTY", QString("5"), 0.0},
        {"number too wide", "QTY", 123456.0, 0.0},
        {"no such field", "NOPE", 1, QVariant()},
        {"name in the wrong case is not the text", "name", QString("X"), QVariant()},
    };
    for (const Case &c : rejected) {
        EXPECT_EQ(s.FIELDPUT(c.field, c.value), c.result) << c.what;
        EXPECT_EQ(s.FIELDGET("NAME"), QVariant("B")) << c.what;
        EXPECT_EQ(s.FIELDGET("QTY"), QVariant(2.0)) << c.what;
    }
    // Row 2's buffer is a copy: the edit is stored when the pointer leaves.
    s.FIELDPUT("NAME", QStringLiteral("BB"));
    EXPECT_EQ(s.DATA()[1][0], QVariant("B"));
    s.GOTOP();
    EXPECT_EQ(s.DATA()[1][0], QVariant("BB"));
    s.GOBOTTOM();
    s.SKIP(1);
    ASSERT_TRUE(s.EOF_());
    EXPECT_EQ(s.FIELDPUT("NAME", QStringLiteral("X")), QVariant(QString()));
    // The write at end of file must not reach the last row, which the pointer has just left.
    EXPECT_EQ(s.DATA()[1][0], QVariant("BB"));
}

TEST_F(ArrayServerTest, FieldsAreFoundByNumberTextAndIdentifier)
{
    ARRAYSERVER s(kFields, namedRows({"A"}));
    struct Case {
        FieldRef field;
        int position;
    };
    // Positions count from 1, and 0 means not found. Plain text must match the case of the field
    // name, while a symbol need not.
    const Case cases[] = {
        {1, 1}, {4, 4}, {0, 0}, {5, 0}, {"QTY", 2}, {"qty", 0}, {FieldRef::symbol("qty"), 2},
        {"", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(s.FIELDPOS(c.field), c.position);
    EXPECT_EQ(s.FIELDNAME(3), QString("DAY"));
    EXPECT_EQ(s.FIELDNAME("X"), QString());
    EXPECT_EQ(s.FIELDLEN("QTY"), 6);
    EXPECT_EQ(s.FIELDLEN(9), 0);
    EXPECT_FALSE(s.FIELDGET(9).isValid());
    EXPECT_FALSE(s.DEFAULTVALUE("X").isValid());
    EXPECT_EQ(s.FIELDGET(FieldRef::symbol("day")), QVariant(QDate(2024, 1, 1)));
    // Formatted with width 6 and two decimals, so 1 becomes "1.00" with two blanks in front.
    EXPECT_EQ(s.FIELDGETFORMATTED("QTY"), QVariant("  1.00"));
    EXPECT_EQ(s.FIELDGETFORMATTED("DAY"), QVariant("01/01/2024"));
    // Here text is padded to its field width of 10, unlike the empty text in a newly appended row.
    EXPECT_EQ(s.EMPTYROW(), (QVariantList{QString(10, ' '), 0.0, QDate(), false}));
}

TEST_F(ArrayServerTest, AppendStopsAtTheRowLimit)
{
    // One row short of the limit, so the first append fills the last place and the second has to
    // fail without adding a row.
    QList<QVariantList> rows(ARRAYSERVER::MaxRows - 1,
                             QVariantList{QString("X"), 0.0, QDate(), false});
    ARRAYSERVER s(kFields, rows);
    EXPECT_TRUE(s.APPEND());
    EXPECT_EQ(s.LASTREC(), ARRAYSERVER::MaxRows);
    EXPECT_FALSE(s.APPEND());
    EXPECT_EQ(s.LASTREC(), ARRAYSERVER::MaxRows);
    EXPECT_EQ(s.DATA().size(), qsizetype(ARRAYSERVER::MaxRows));
}

TEST_F(ArrayServerTest, RefusedMovesChangeNothing)
{
    ARRAYSERVER s(kFields, namedRows({"A", "B", "C"}));
    s.GOTO(2);
    // The move and the edit come before the client is registered, because it would refuse the move
    // to row 2.
    s.FIELDPUT("NAME", QStringLiteral("EDIT"));
    Recorder r;
    r.refuse = true;
    s.registerClient(&r);
    // The return value does not tell whether the pointer moved: refused GOTOP, GOBOTTOM, SORT and
    // SEEK still return true here, while SETFILTER and APPEND return false. The state checks below
    // show that nothing changed.
    EXPECT_TRUE(s.GOTOP());
    EXPECT_TRUE(s.GOBOTTOM());
    EXPECT_TRUE(s.SORT("NAME"));
    EXPECT_TRUE(s.SEEK(QStringLiteral("C"))); // still on a row
    EXPECT_FALSE(s.SETFILTER([](ARRAYSERVER &, const QList<QVariantList> &) { return false; }));
    EXPECT_FALSE(s.APPEND());
    EXPECT_EQ(s.RECNO(), 2u);
    EXPECT_EQ(s.LASTREC(), 3u);
    EXPECT_EQ(s.FIELDGET("NAME"), QVariant("EDIT"));
    EXPECT_EQ(s.DATA()[1][0], QVariant("B")); // not written back either
    r.codes.clear();
    s.SKIP(1);
    // SKIP announces a record change even though the refusal kept the pointer on row 2.
    EXPECT_EQ(r.codes,
              (QList<int>{ARRAYSERVER::NoticeIntentToMove, ARRAYSERVER::NoticeRecordChange}));
    EXPECT_EQ(s.RECNO(), 2u);
}

TEST_F(ArrayServerTest, NoticesReachClientsOnlyWhenSuspensionsBalance)
{
    ARRAYSERVER s(kFields, namedRows({"A", "B"}));
    Recorder r;
    r.refuse = true;
    s.registerClient(&r);
    // Suspensions are counted, and the call returns the server so that it can be chained. Two
    // suspensions need two resets before clients hear anything again.
    s.SUSPENDNOTIFICATION().SUSPENDNOTIFICATION();
    s.SKIP(1); // allowed: a suspended server asks nobody
    EXPECT_EQ(s.RECNO(), 2u);
    s.RESETNOTIFICATION();
    s.DELETE();
    EXPECT_TRUE(r.codes.isEmpty());
    s.RESETNOTIFICATION();
    s.RECALL();
    s.DELETE();
    // RECALL sends no notice, so the second DELETE is the only call recorded. The first one ran
    // while one suspension was still open.
    EXPECT_EQ(r.codes, (QList<int>{ARRAYSERVER::NoticeDelete}));

    // A reset without a suspension keeps notices off until the calls balance.
    s.RESETNOTIFICATION();
    s.CLOSE();
    EXPECT_EQ(r.codes.size(), 1);
    // This suspension cancels the extra reset and brings the count back to zero, so the second
    // CLOSE is heard.
    s.SUSPENDNOTIFICATION();
    s.CLOSE();
    EXPECT_EQ(r.codes.last(), int(ARRAYSERVER::NoticeClose));

    s.unregisterClient(&r);
    s.GOTOP();
    EXPECT_EQ(s.RECNO(), 1u); // no client left to refuse
}

TEST_F(ArrayServerTest, SkipAndGotoNotices)
{
    ARRAYSERVER s(kFields, namedRows({"A", "B"}));
    Recorder r;
    s.registerClient(&r);
    s.FIELDPUT("NAME", QStringLiteral("Z"));
    r.codes.clear();
    s.SKIP(0); // writes back, re-reads, and tells twice
    EXPECT_EQ(r.codes, (QList<int>{ARRAYSERVER::NoticeIntentToMove, ARRAYSERVER::NoticeRecordChange,
                                   ARRAYSERVER::NoticeRecordChange}));
    EXPECT_EQ(s.DATA()[0][0], QVariant("Z"));

    // A row number past the end goes to end of file, 2 + 1 = 3, rather than to the number given.
    s.GOTO(5);
    EXPECT_TRUE(s.EOF_());
    EXPECT_EQ(s.RECNO(), 3u);
    s.SKIP(0);
    EXPECT_TRUE(s.EOF_()); // still past the end
    EXPECT_EQ(s.RECNO(), 3u);
    // Row 0 puts the pointer on the first row with BOF set, and its values can be read.
    s.GOTO(0);
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_TRUE(s.BOF());
    EXPECT_FALSE(s.EOF_());
    EXPECT_EQ(s.FIELDGET(1), QVariant("Z"));
    // With an argument RECNO moves the pointer, as GOTO does.
    s.RECNO(2);
    EXPECT_EQ(s.FIELDGET(1), QVariant("B"));
}

TEST_F(ArrayServerTest, SetDeletedTakesOnlyALogicalValue)
{
    ARRAYSERVER s(kFields, namedRows({"A", "B"}));
    s.DELETE();
    s.GOTO(2);
    Recorder r;
    s.registerClient(&r);
    // A number is ignored: the setting stays on and no client is told.
    s.SETDELETED(5);
    EXPECT_TRUE(s.SETDELETED());
    EXPECT_TRUE(r.codes.isEmpty());
    s.SETDELETED(false);
    EXPECT_FALSE(s.SETDELETED());
    // Row 1 is marked deleted but now counts as visible, so the move to the top leaves row 2 for
    // row 1.
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_EQ(r.codes, (QList<int>{ARRAYSERVER::NoticeIntentToMove, ARRAYSERVER::NoticeGoTop,
                                   ARRAYSERVER::NoticeFileChange}));

    DeletedRecordsHidden = false;
    // A server built while the global value is false starts with deleted rows shown.
    ARRAYSERVER shown(kFields, namedRows({"A"}));
    EXPECT_FALSE(shown.SETDELETED());
}

TEST_F(ArrayServerTest, TextAndValueConversions)
{
    const QList<ArrayField> fields = {{"C", 'C', 3, 0}, {"N", 'N', 6, 2},  {"D", 'D', 8, 0},
                                      {"L", 'L', 1, 0}, {"M", 'M', 10, 0}, {"X", 'X', 4, 0}};
    ARRAYSERVER s(fields, {});
    struct In {
        const char *text;
        int field;
        QVariant value;
    };
    // Text is cut or padded to width 3, a number is read as far as its digits go, and a date that
    // does not exist, such as February 30, gives an empty date. Memo text keeps its blanks, and
    // the unknown type X gives no value.
    const In in[] = {
        {"ABCDE", 1, QString("ABC")},
        {"A", 1, QString("A  ")},
        {"12.5abc", 2, 12.5},
        {"  -3", 2, -3.0},
        {"abc", 2, 0.0},
        {"03/04/2024", 3, QDate(2024, 3, 4)},
        {"20240304", 3, QDate(2024, 3, 4)},
        {"02/30/2024", 3, QDate()},
        {"garbage", 3, QDate()},
        {"y", 4, true},
        {"T", 4, true},
        {"N", 4, false},
        {"", 4, false},
        {":", 4, false}, // only the letters themselves are a yes
        {"Y:y", 4, false},
        {" keep ", 5, QString(" keep ")},
        {"x", 6, QVariant()},
    };
    for (const In &c : in)
        EXPECT_EQ(s.STRING2USUAL(QString(c.text), c.field), c.value) << c.text;

    // The server was built before this change, so the date order is looked up at conversion time:
    // 03/04 turns from March 4 into April 3.
    DayFirstDates = true;
    EXPECT_EQ(s.STRING2USUAL("03/04/2024", 3), QVariant(QDate(2024, 4, 3)));
    DayFirstDates = false;

    struct Out {
        QVariant value;
        int field;
        const char *text;
    };
    // Halves round away from zero as written in decimal: 1.005 gives 1.01 although its binary
    // value lies slightly below. A negative that rounds to zero loses its sign, and 1234.50 needs
    // 7 places, so the field of 6 is filled with stars. Memo text is neither cut nor padded.
    const Out out[] = {
        {QString("AB"), 1, "AB "}, {QString("ABCD"), 1, "ABC"},
        {1.5, 2, "  1.50"},        {1.005, 2, "  1.01"},
        {-2.345, 2, " -2.35"},     {-0.001, 2, "  0.00"},
        {1234.5, 2, "******"},     {QDate(2024, 3, 4), 3, "20240304"},
        {QDate(), 3, "        "},  {true, 4, "T"},
        {false, 4, "F"},           {QString("long memo text"), 5, "long memo text"},
    };
    for (const Out &c : out)
        EXPECT_EQ(s.USUAL2STRING(c.value, c.field), QString(c.text)) << c.text;
}

} // namespace
