// The data grid and its model over real tables and over an array server.
#include "controls/dbbrowser.h"
#include "controls/pendingedit.h"
#include "controls/pictureedit.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/globals.h"
#include "support/manual_clock.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "support/walked_records.h"
#include "tables/mkdbf.h"
#include "xbase/dbf.h"

namespace
{

struct Item {
    const char *prod;
    double onhand;
};
const Item kItems[] = {{"PEAR", 4}, {"APPLE", 0}, {"FIG", 2}, {"BANANA", 9}};

QStringList column(const GridModel &model, int col)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.cellText(r, col).trimmed();
    return out;
}

void settle()
{
    QCoreApplication::processEvents();
}

class LevelsGridTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        resetProgramValues();
        DayFirstDates = false;
        file = QString::fromStdString(tmp.file("LEVELS.ABC"));
        MKDBF(QStringLiteral("LEVELS"), file);
        DBSERVER fill(file, true);
        for (const Item &i : kItems) {
            ASSERT_TRUE(fill.Append());
            fill.FieldPut(QStringLiteral("PROD"), QString::fromLatin1(i.prod));
            fill.FieldPut(QStringLiteral("ONHAND"), i.onhand);
            fill.Commit();
        }
        server = std::make_unique<DBSERVER>(file, true);
        ASSERT_TRUE(server->Used());
        model.Use(server.get());
        prod = columnOf(QStringLiteral("PROD"));
        onhand = columnOf(QStringLiteral("ONHAND"));
    }
    int columnOf(const QString &name) const
    {
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.headerData(c, Qt::Horizontal, GridModel::ColumnNameRole) == name)
                return c;
        return -1;
    }

    testsupport::TempFolder tmp{"tolvane_grid"};
    QString file;
    std::unique_ptr<DBSERVER> server;
    GridModel model;
    int prod = -1, onhand = -1;
};

TEST_F(LevelsGridTest, RowsFollowTheOrderFilterAndDeletedSwitch)
{
    ASSERT_GE(prod, 0);
    EXPECT_EQ(column(model, prod), (QStringList{"PEAR", "APPLE", "FIG", "BANANA"}));

    const struct {
        const char *what;
        std::function<void(DBSERVER &)> change;
        QStringList expected;
    } cases[] = {
        {"description order",
         [this](DBSERVER &s) {
             s.CreateIndex(QString::fromStdString(tmp.file("LEVELSCDX.CDX")), "PROD",
                           "UPPER(PROD)");
             s.GoTop();
         },
         {"APPLE", "BANANA", "FIG", "PEAR"}},
        {"filter",
         [](DBSERVER &s) {
             s.SetFilter(QStringLiteral("ONHAND > 1"));
             s.GoTop();
         },
         {"BANANA", "FIG", "PEAR"}},
        {"deleted shown",
         [](DBSERVER &s) {
             s.SetDeleted(false);
             s.Seek(QStringLiteral("FIG"));
             s.RLock();
             s.Delete();
             s.Unlock();
             s.GoTop();
         },
         {"BANANA", "FIG", "PEAR"}},
        {"deleted hidden",
         [](DBSERVER &s) {
             s.SetDeleted(true);
             s.GoTop();
         },
         {"BANANA", "PEAR"}},
        {"filter cleared",
         [](DBSERVER &s) {
             s.ClearFilter();
             s.GoBottom();
         },
         {"APPLE", "BANANA", "PEAR"}},
    };
    for (const auto &c : cases) {
        c.change(*server);
        settle();
        EXPECT_EQ(column(model, prod), c.expected) << c.what;
    }

    // The current row is the server's record, also after moves.
    server->GoTop();
    EXPECT_EQ(model.currentRow(), 0);
    server->Skip(1);
    EXPECT_EQ(model.cellText(model.currentRow(), prod).trimmed(), QStringLiteral("BANANA"));
    server->GoBottom();
    server->Skip(1); // end of file
    EXPECT_EQ(model.currentRow(), -1);
    // A move of the grid's row moves the server.
    ASSERT_TRUE(model.goToRow(2));
    EXPECT_EQ(server->FieldGet(QStringLiteral("PROD")).toString().trimmed(), "PEAR");
}

TEST_F(LevelsGridTest, EditsWriteThroughUnderTheRecordLock)
{
    ASSERT_TRUE(model.setCellText(1, onhand, QStringLiteral("7.5")));
    EXPECT_FALSE(server->RecordLocked(model.recordAt(1))) << "the grid releases its lock";
    {
        DBSERVER other(file, true);
        other.GoTo(model.recordAt(1));
        EXPECT_DOUBLE_EQ(other.FieldGet(QStringLiteral("ONHAND")).toDouble(), 7.5);
    }
    EXPECT_EQ(model.cellText(1, onhand), QStringLiteral("7.50"));

    // Another table object holds the record: the write waits, asks, and
    // gives up without writing when the user cancels.
    ManualClock clock;
    installService<Clock>(&clock);
    DBSERVER holder(file, true);
    holder.GoTo(model.recordAt(2));
    ASSERT_TRUE(holder.RLock());
    {
        ScriptedMessages messages;
        messages.answer(MessageReply::Cancel);
        EXPECT_FALSE(model.setCellText(2, onhand, QStringLiteral("99")));
        ASSERT_EQ(messages.boxes().size(), 1u);
        EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("RECORD BUSY"));
    }
    installService<Clock>(nullptr);
    EXPECT_GE(clock.waited(), 59.0);
    holder.Unlock();
    DBSERVER reader(file, true);
    reader.GoTo(model.recordAt(2));
    EXPECT_DOUBLE_EQ(reader.FieldGet(QStringLiteral("ONHAND")).toDouble(), 2.0);
    EXPECT_EQ(model.cellText(2, onhand), QStringLiteral("2.00"));

    // A value the field cannot hold is refused, and the cell keeps its value.
    EXPECT_FALSE(model.setCellText(0, onhand, QStringLiteral("123456789012")));
    EXPECT_EQ(model.cellText(0, onhand), QStringLiteral("4.00"));
}

TEST_F(LevelsGridTest, ChangesThroughTheServerShowInTheModel)
{
    server->GoTo(model.recordAt(3));
    server->RLock();
    server->FieldPut(QStringLiteral("PROD"), QStringLiteral("KIWI"));
    EXPECT_EQ(model.cellText(3, prod).trimmed(), QStringLiteral("KIWI")) << "at once";
    server->Unlock();

    server->Append();
    server->FieldPut(QStringLiteral("PROD"), QStringLiteral("LIME"));
    server->Commit();
    server->Unlock();
    settle();
    EXPECT_EQ(column(model, prod), (QStringList{"PEAR", "APPLE", "FIG", "KIWI", "LIME"}));
    EXPECT_EQ(model.currentRow(), 4);

    server->Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.hasServer());
}

TEST(ArrayGridTest, TheSameModelServesAnArrayServer)
{
    ARRAYSERVER array({{"NAME", 'C', 10, 0}, {"QTY", 'N', 5, 0}},
                      {{"ONE", 1}, {"TWO", 2}, {"THREE", 3}});
    GridModel model;
    model.Use(&array);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(column(model, 0), (QStringList{"ONE", "TWO", "THREE"}));

    array.FILTER(QStringLiteral("QTY >= 2"));
    array.GOTOP();
    settle();
    EXPECT_EQ(column(model, 0), (QStringList{"TWO", "THREE"}));

    array.GOBOTTOM();
    EXPECT_EQ(model.currentRow(), 1);
    array.DELETE();
    array.GOTOP();
    settle();
    EXPECT_EQ(column(model, 0), (QStringList{"TWO"}));
    array.SETDELETED(false);
    settle();
    EXPECT_EQ(column(model, 0), (QStringList{"TWO", "THREE"}));

    ASSERT_TRUE(model.setCellText(1, 1, QStringLiteral("30")));
    EXPECT_EQ(array.DATA()[2][1].toDouble(), 30.0);
    array.GOTO(2);
    array.FIELDPUT(1, QStringLiteral("DEUX"));
    EXPECT_EQ(model.cellText(0, 0).trimmed(), QStringLiteral("DEUX"));
}

// The grid's in-place editing over a table with one column of each kind.
class EditingGridTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        resetProgramValues();
        DayFirstDates = false;
        file = tmp.file("EDIT.DBF");
        ASSERT_TRUE(
            xbase::Table::create(
                file,
                {{"CODE", 'C', 8, 0}, {"DUE", 'D', 8, 0}, {"PAID", 'L', 1, 0}, {"AMT", 'N', 8, 2}})
                .ok());
        server = std::make_unique<DBSERVER>(QString::fromStdString(file), true);
        for (int i = 0; i < 2; ++i) {
            server->Append();
            server->FieldPut(QStringLiteral("CODE"), QStringLiteral("C%1").arg(i));
            server->FieldPut(QStringLiteral("DUE"), QDate(2016, 12, 31));
            server->FieldPut(QStringLiteral("PAID"), i == 0);
            server->FieldPut(QStringLiteral("AMT"), 1.25);
            server->Commit();
            server->Unlock();
        }
        server->GoTop();
        grid = std::make_unique<DBBROWSER>();
        grid->resize(600, 200);
        grid->Use(server.get());
        grid->show();
        ASSERT_EQ(grid->gridModel()->columnCount(), 4);
    }
    void focus(int row, int col) { grid->setCurrentIndex(grid->gridModel()->index(row, col)); }
    QString cell(int row, int col) { return grid->gridModel()->cellText(row, col).trimmed(); }
    QLineEdit *lineEditor() { return qobject_cast<QLineEdit *>(grid->editor()); }

    testsupport::TempFolder tmp{"tolvane_gridedit"};
    std::string file;
    std::unique_ptr<DBSERVER> server;
    std::unique_ptr<DBBROWSER> grid;
};

TEST_F(EditingGridTest, TypedKeysEditStepOrToggleByColumnType)
{
    const struct {
        int col;
        char key;
        bool editorOpens;
        const char *editorText; // when it opens: the template of the field, filled
        const char *cellAfter;  // when it does not
    } cases[] = {
        {3, '5', true, "    5.  ", nullptr},    {0, '+', true, "+       ", nullptr},
        {1, '+', false, nullptr, "01/01/2017"}, {1, '-', false, nullptr, "12/31/2016"},
        {2, 'x', false, nullptr, ".F."},        {2, ' ', false, nullptr, ".T."},
    };
    for (const auto &c : cases) {
        focus(0, c.col);
        QTest::keyClick(grid.get(), c.key);
        if (c.editorOpens) {
            ASSERT_NE(lineEditor(), nullptr) << c.key;
            EXPECT_EQ(lineEditor()->text(), QString::fromLatin1(c.editorText));
            EXPECT_EQ(bool(lineEditor()->alignment() & Qt::AlignRight), c.col == 3);
            QTest::keyClick(lineEditor(), Qt::Key_Escape);
            EXPECT_EQ(grid->editor(), nullptr);
        } else {
            EXPECT_EQ(grid->editor(), nullptr) << c.key;
            EXPECT_EQ(cell(0, c.col), QString::fromLatin1(c.cellAfter)) << c.key;
        }
    }
    // Escape left the record as it was.
    server->GoTo(1);
    EXPECT_EQ(server->FieldGet(QStringLiteral("CODE")).toString().trimmed(), "C0");
    EXPECT_DOUBLE_EQ(server->FieldGet(QStringLiteral("AMT")).toDouble(), 1.25);
    EXPECT_EQ(server->FieldGet(QStringLiteral("DUE")).toDate(), QDate(2016, 12, 31));

    // A logic cell whose text is neither ".T." nor ".F." becomes ".T.".
    ARRAYSERVER array({{"FLAG", 'L', 1, 0}}, {{QVariant()}});
    DBBROWSER arrayGrid;
    arrayGrid.Use(&array);
    arrayGrid.setCurrentIndex(arrayGrid.gridModel()->index(0, 0));
    arrayGrid.BEGINEDITFIELD(QChar(u'a'));
    EXPECT_EQ(array.DATA()[0][0], QVariant(true));
}

TEST_F(EditingGridTest, EnterTakesTheEditOverAndWalksTheCells)
{
    focus(0, 3);
    QTest::keyClick(grid.get(), '4'); // the first key opens the editor, which takes the rest
    ASSERT_NE(lineEditor(), nullptr);
    QTest::keyClick(lineEditor(), '2');
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("   42.  "));
    QTest::keyClick(lineEditor(), Qt::Key_Return);
    EXPECT_EQ(grid->editor(), nullptr);
    EXPECT_EQ(cell(0, 3), QStringLiteral("42.00"));
    DBSERVER reader(QString::fromStdString(file), true);
    EXPECT_DOUBLE_EQ(reader.FieldGet(QStringLiteral("AMT")).toDouble(), 42.0);

    // From the last cell of the row Enter went to the first cell of the next.
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 0);
    // Shift+Enter on the first cell goes to the last cell of the row above.
    QTest::keyClick(grid.get(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), 3);
    // With no row beyond, the move still goes on to the end of the row:
    // the first cell of the last row, the last cell of the first.
    focus(1, 3);
    QTest::keyClick(grid.get(), Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 0);
    focus(0, 0);
    QTest::keyClick(grid.get(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), 3);
    // Columns the user moved are walked in the order he sees them.
    grid->horizontalHeader()->moveSection(3, 0); // AMT first
    focus(0, 2);
    QTest::keyClick(grid.get(), Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 3);
}

// Tab and Shift+Tab (sent as Backtab, or as Tab with Shift held) move
// exactly one cell, from an open editor (which writes what was typed into
// its own cell) or from the grid, wrapping at the row's ends.
TEST_F(EditingGridTest, TabAndShiftTabMoveExactlyOneCell)
{
    const struct {
        int row, col;
        bool typing; // a key typed first opens the cell's editor
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int toRow, toCol;
    } cases[] = {
        {0, 0, true, Qt::Key_Tab, Qt::NoModifier, 0, 1},
        {0, 3, true, Qt::Key_Tab, Qt::NoModifier, 1, 0},
        {0, 3, true, Qt::Key_Backtab, Qt::ShiftModifier, 0, 2},
        {0, 3, true, Qt::Key_Tab, Qt::ShiftModifier, 0, 2},
        {1, 0, true, Qt::Key_Backtab, Qt::ShiftModifier, 0, 3},
        {0, 1, false, Qt::Key_Tab, Qt::NoModifier, 0, 2},
        {0, 1, false, Qt::Key_Backtab, Qt::ShiftModifier, 0, 0},
        {0, 1, false, Qt::Key_Tab, Qt::ShiftModifier, 0, 0},
        {0, 3, false, Qt::Key_Tab, Qt::NoModifier, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << (c.typing ? " typing" : "")
                                        << " key " << c.key << " modifiers " << c.modifiers);
        focus(c.row, c.col);
        QWidget *target = grid.get();
        if (c.typing) {
            QTest::keyClick(grid.get(), c.col == 3 ? '7' : 'Q');
            ASSERT_NE(grid->editor(), nullptr);
            target = grid->editor();
        }
        QTest::keyClick(target, c.key, c.modifiers);
        EXPECT_EQ(grid->editor(), nullptr);
        EXPECT_EQ(grid->currentIndex().row(), c.toRow);
        EXPECT_EQ(grid->currentIndex().column(), c.toCol);
        if (c.typing) {
            EXPECT_EQ(cell(c.row, c.col),
                      c.col == 3 ? QStringLiteral("7.00") : QStringLiteral("Q"));
        }
    }
}

// An edit belongs to the record it was typed on: a move of the server that
// the grid hears of takes it into that record first; one made with the
// notices held (the grid cannot see it) ends it without writing anything.
TEST_F(EditingGridTest, AnEditGoesOnlyIntoTheRecordItWasTypedOn)
{
    for (const bool heard : {true, false}) {
        SCOPED_TRACE(heard ? "move heard" : "notices held");
        server->GoTo(1);
        focus(0, 0);
        QTest::keyClick(grid.get(), heard ? 'Y' : 'Z');
        ASSERT_NE(lineEditor(), nullptr);
        if (!heard)
            server->SuspendNotification();
        server->GoTo(2); // the window moves the server meanwhile
        if (!heard)
            server->ResetNotification();
        EXPECT_EQ(grid->editor() == nullptr, heard);
        grid->ENDEDITFIELD(13);
        EXPECT_EQ(cell(1, 0), "C1") << "nothing went into the record moved to";
        server->GoTo(1);
        EXPECT_EQ(server->FieldGet(QStringLiteral("CODE")).toString().trimmed(), "Y");
    }
}

TEST_F(EditingGridTest, DoubleClickEditsOnlyWritableCells)
{
    grid->gridModel()->column(2)->ReadOnly = true;
    focus(1, 2);
    grid->CELLDOUBLECLICK();
    EXPECT_EQ(cell(1, 2), QStringLiteral(".F.")) << "read-only: nothing happens";
    EXPECT_EQ(grid->editor(), nullptr);

    grid->gridModel()->column(2)->ReadOnly = false;
    grid->CELLDOUBLECLICK();
    EXPECT_EQ(cell(1, 2), QStringLiteral(".T.")) << "a writable logic cell toggles";

    focus(1, 0);
    grid->CELLDOUBLECLICK();
    ASSERT_NE(lineEditor(), nullptr);
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("C1      ")) << "the code under its template";
}

TEST(LogicCellDrawingTest, TrueIsAYellowCrossOnTheCellBackground)
{
    DATACOLUMN column(FIELDSPEC{QStringLiteral("PRTFLAG"), QStringLiteral("X"), 'L', 1, 0, {}});
    column.OSTRELFASTENABLECELLDRAW(
        [](DATACOLUMN &c, const QVariant &) { c.CellBackground = QBrush(QColor(192, 192, 192)); });
    const QColor yellow(255, 255, 0), grey(192, 192, 192);
    const struct {
        const char *text;
        bool cross;
    } cases[] = {{".T.", true}, {".F.", false}};
    for (const auto &c : cases) {
        QImage image(21, 17, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            column.OSTRELDRAWLOGICCELLDATA(painter, QRect(0, 0, 21, 17),
                                           QString::fromLatin1(c.text));
        }
        // Centre (10, 8); the diagonals run 4 pixels each way.
        for (const QPoint p :
             {QPoint(10, 8), QPoint(7, 5), QPoint(13, 11), QPoint(13, 5), QPoint(7, 11)})
            EXPECT_EQ(image.pixelColor(p), c.cross ? yellow : grey) << c.text << " at " << p.x();
        for (const QPoint p : {QPoint(1, 1), QPoint(10, 2), QPoint(3, 8), QPoint(19, 15)})
            EXPECT_EQ(image.pixelColor(p), grey) << c.text << " at " << p.x() << "," << p.y();
    }
    // The colours held for that one cell only.
    EXPECT_EQ(column.CellBackground.style(), Qt::NoBrush);
}

} // namespace

namespace
{

// A column with a picture is edited through its template: what is typed
// lands in the template's places and the number behind the text is written.
TEST_F(EditingGridTest, PictureColumnsEditThroughTheirTemplate)
{
    DBBROWSER pictured;
    pictured.resize(600, 200);
    pictured.Use(server.get());
    FIELDSPEC amount;
    amount.name = QStringLiteral("AMT");
    amount.caption = QStringLiteral("Amount");
    amount.type = 'N';
    amount.length = 8;
    amount.decimals = 2;
    amount.picture = QStringLiteral("99,999.99");
    pictured.ADDCOLUMN({new DATACOLUMN(amount)}, -1);
    pictured.show();
    const int last = pictured.gridModel()->columnCount() - 1;
    ASSERT_EQ(pictured.gridModel()->column(last)->Name, QStringLiteral("AMT"));
    pictured.setCurrentIndex(pictured.gridModel()->index(0, last));
    pictured.CELLDOUBLECLICK();
    auto *edit = qobject_cast<OSTRELSLE *>(pictured.editor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().trimmed(), QStringLiteral("1.25"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1234.5"));
    const QString typed = edit->text();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(pictured.editor(), nullptr);
    DBSERVER reader(QString::fromStdString(file), true);
    EXPECT_DOUBLE_EQ(reader.FieldGet(QStringLiteral("AMT")).toDouble(), 1234.5)
        << typed.toStdString();
}

// What a cell's field cannot take is refused with a beep and never replaces
// the stored value: letters and a digit past the last place as they are
// typed (the text typed over stays), a date that cannot be read when the
// edit ends, by Enter, by a move to another row or by the window's pending
// edit; the editor then stays open with its text, and Escape leaves the
// record as it was.
TEST_F(EditingGridTest, ACellRefusesWhatItsFieldCannotTake)
{
    const struct {
        int col;
        const char *typed;
        int beeps;
        const char *text;      // in the editor after typing
        const char *cellAfter; // empty: refused when the edit ends
    } cases[] = {
        {1, "abc", 3, "12/31/2016", "12/31/2016"},
        {1, "13452024", 0, "13/45/2024", ""},
        {3, "12a3", 1, "  123.  ", "123.00"},
        {3, "12345678", 1, "12345.67", "12345.67"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        focus(0, c.col);
        grid->setFocus();
        grid->CELLDOUBLECLICK();
        auto *editor = qobject_cast<OSTRELSLE *>(grid->editor());
        ASSERT_NE(editor, nullptr);
        QSignalSpy beeps(editor, &OSTRELSLE::invalidAction);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(beeps.count(), c.beeps);
        const QString before = cell(0, c.col);
        QTest::keyClick(editor, Qt::Key_Return);
        if (*c.cellAfter) {
            EXPECT_EQ(grid->editor(), nullptr);
            EXPECT_EQ(cell(0, c.col), QString::fromLatin1(c.cellAfter));
            continue;
        }
        EXPECT_EQ(grid->editor(), editor) << "Enter";
        focus(1, c.col);
        EXPECT_EQ(grid->currentIndex().row(), 0) << "a move to another row";
        EXPECT_EQ(grid->editor(), editor);
        EXPECT_FALSE(controls::takePendingEdit(grid.get()));
        EXPECT_EQ(grid->editor(), editor) << "the pending edit";
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(beeps.count(), c.beeps + 3);
        EXPECT_EQ(cell(0, c.col), before);
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(grid->editor(), nullptr);
        DBSERVER reader(QString::fromStdString(file), true);
        EXPECT_EQ(reader.FieldGet(QStringLiteral("DUE")).toDate(), QDate(2016, 12, 31));
    }
}

} // namespace

namespace
{

// A LEVELS table of `items` records in a temporary folder, each record's
// PROD and ONHAND given by `fill`, with the order PROD on UPPER(PROD).
void makeLevels(testsupport::TempFolder &tmp, int items,
                const std::function<void(DBSERVER &, int)> &fill, QString &file)
{
    file = QString::fromStdString(tmp.file("LEVELS.ABC"));
    MKDBF(QStringLiteral("LEVELS"), file);
    DBSERVER t(file, true);
    for (int i = 1; i <= items; ++i) {
        ASSERT_TRUE(t.Append());
        fill(t, i);
        t.Commit();
    }
    ASSERT_TRUE(
        t.CreateIndex(QString::fromStdString(tmp.file("LEVELS.CDX")), "PROD", "UPPER(PROD)"));
}

int columnOf(const GridModel &model, const char *name)
{
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.column(c)->Name == QLatin1String(name))
            return c;
    return -1;
}

QString itemName(int n)
{
    return QStringLiteral("ITEM%1").arg(n, 4, 10, QLatin1Char('0'));
}

// Over a table of thousands of records the grid holds a window of the order
// around the rows in use and places a far record from the record itself:
// the bottom, a seek in the middle and a fresh model's far row are reached
// without reading the order from its top, and the rows around each are its
// neighbours in the order.
TEST(PagedGridTest, AFarRecordIsPlacedFromItselfWithItsNeighbours)
{
    resetProgramValues();
    DayFirstDates = false;
    testsupport::TempFolder tmp{"tolvane_gridpaged"};
    constexpr int Items = 3000;
    QString file;
    // Names run backwards against the record numbers.
    makeLevels(
        tmp, Items,
        [](DBSERVER &t, int i) {
            t.FieldPut(QStringLiteral("PROD"), itemName(Items + 1 - i));
            t.FieldPut(QStringLiteral("ONHAND"), i);
        },
        file);
    DBSERVER server(file, true);
    server.SetOrder(1);
    server.GoTop();
    testsupport::WalkedRecords walked(server);

    DBBROWSER grid;
    grid.resize(600, 300);
    grid.Use(&server);
    grid.show();
    grid.viewport()->grab(); // draws the rows in view
    settle();
    GridModel &model = *grid.gridModel();
    const int prod = columnOf(model, "PROD"), onhand = columnOf(model, "ONHAND");
    ASSERT_GE(prod, 0);
    ASSERT_GE(onhand, 0);
    EXPECT_EQ(model.rowCount(), Items) << "the record count, before the end is read";
    EXPECT_GT(walked.count(), 0);
    EXPECT_LT(walked.count(), Items / 4);
    EXPECT_EQ(model.index(0, prod).data().toString().trimmed(), itemName(1))
        << "the rows in view were read";
    // The fields of a row are read when it comes into view: a record of the
    // order's window below the rows shown, changed by another station since,
    // shows the change once scrolled to.
    constexpr int Below = 60;
    ASSERT_GT(grid.rowAt(grid.viewport()->height() - 1), 0);
    ASSERT_LT(grid.rowAt(grid.viewport()->height() - 1), Below);
    {
        DBSERVER station(file, true);
        ASSERT_TRUE(station.GoTo(model.recordAt(Below)));
        ASSERT_TRUE(station.RLock());
        station.FieldPut(QStringLiteral("ONHAND"), 5555);
        ASSERT_TRUE(station.Commit());
        station.Unlock();
    }
    grid.scrollTo(model.index(Below, onhand));
    grid.viewport()->grab();
    settle();
    EXPECT_DOUBLE_EQ(model.index(Below, onhand).data().toDouble(), 5555.0);

    // Bottom: the last row at once, the top of the order not read.
    walked.clear();
    server.GoBottom();
    EXPECT_EQ(model.currentRow(), Items - 1);
    EXPECT_LT(walked.count(), Items / 4);
    settle();
    ASSERT_EQ(model.currentRow(), Items - 1);
    EXPECT_EQ(grid.currentIndex().row(), Items - 1);
    EXPECT_EQ(model.recordAt(Items - 1), 1u);
    EXPECT_EQ(model.cellText(Items - 1, prod).trimmed(), itemName(Items));

    // A seek in the middle: its row is its place in the order, within the
    // estimate, and the rows beside it are the records beside it.
    walked.clear();
    ASSERT_TRUE(server.Seek(itemName(1500)));
    settle();
    const int middle = model.currentRow();
    EXPECT_NEAR(middle, 1499, Items / 20);
    EXPECT_EQ(model.recordAt(middle), server.RecNo());
    EXPECT_EQ(model.cellText(middle - 1, prod).trimmed(), itemName(1499));
    EXPECT_EQ(model.cellText(middle + 1, prod).trimmed(), itemName(1501));
    EXPECT_LT(walked.count(), Items / 4);
    EXPECT_EQ(grid.currentIndex().row(), middle);

    // A fresh model reaches far rows through goToRow and rowOf, and writes
    // a far row under the lock.
    server.GoTop();
    GridModel fresh;
    fresh.Use(&server);
    ASSERT_TRUE(fresh.goToRow(Items - 2));
    EXPECT_EQ(server.RecNo(), 2u);
    EXPECT_EQ(fresh.currentRow(), Items - 2);
    EXPECT_EQ(fresh.rowOf(1), Items - 1);
    EXPECT_EQ(fresh.recordAt(Items), 0u);
    EXPECT_FALSE(fresh.goToRow(Items));
    ASSERT_TRUE(fresh.setCellText(Items - 1, onhand, QStringLiteral("5")));
    {
        DBSERVER reader(file, true);
        reader.GoTo(1);
        EXPECT_DOUBLE_EQ(reader.FieldGet(QStringLiteral("ONHAND")).toDouble(), 5.0);
    }

    // The filter applies to the rows read later too: a hidden record has
    // no row, and the last row is the last record shown.
    server.SetFilter(QStringLiteral("ONHAND > 1000"));
    server.GoTop();
    settle();
    EXPECT_EQ(fresh.recordAt(0), quint32(Items));
    EXPECT_EQ(fresh.rowOf(1), -1);
    EXPECT_EQ(fresh.rowOf(500), -1);
    server.GoBottom();
    settle();
    EXPECT_EQ(fresh.recordAt(fresh.rowCount() - 1), 1001u);
    EXPECT_EQ(fresh.recordAt(fresh.currentRow()), 1001u);
}

// The scroll bar stands for the place in the order: a record in the middle
// puts it about half way, and moving it to either end or to the middle shows
// the rows of that place, exactly at both ends.
TEST(PagedGridTest, TheScrollBarIsThePlaceInTheOrder)
{
    resetProgramValues();
    testsupport::TempFolder tmp{"tolvane_gridbar"};
    constexpr int Items = 5000;
    QString file;
    makeLevels(
        tmp, Items,
        [](DBSERVER &t, int i) {
            // Record numbers scattered over the order.
            t.FieldPut(QStringLiteral("PROD"), itemName(1 + (i * 7919) % Items));
        },
        file);
    DBSERVER server(file, true);
    server.SetOrder(1);
    ASSERT_TRUE(server.Seek(itemName(2500)));

    DBBROWSER grid;
    grid.resize(600, 300);
    grid.Use(&server);
    grid.show();
    settle();
    GridModel &model = *grid.gridModel();
    const int prod = columnOf(model, "PROD");
    QScrollBar *bar = grid.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_NEAR(double(bar->value()) / bar->maximum(), 0.5, 0.05);
    auto topName = [&] {
        grid.viewport()->grab();
        settle();
        return model.cellText(grid.rowAt(0), prod).trimmed();
    };
    bar->setValue(0);
    EXPECT_EQ(topName(), itemName(1));
    bar->setValue(bar->maximum());
    grid.viewport()->grab();
    settle();
    EXPECT_EQ(model.cellText(model.rowCount() - 1, prod).trimmed(), itemName(Items));
    bar->setValue(bar->maximum() / 4);
    const int quarter = topName().mid(4).toInt();
    EXPECT_NEAR(quarter, Items / 4, Items / 20);
    // Scrolling on from there shows the next records in the order.
    bar->setValue(bar->value() + 3);
    EXPECT_EQ(topName(), itemName(quarter + 3));
}

// A grid over a long filtered table that starts on its last line holds only
// the last page; rows above come in as the view goes up to them, and when
// the top of the order turns up elsewhere than its estimate the rows move
// without moving what the view shows. Ctrl+Home goes to the top at once.
TEST(PagedGridTest, FromTheBottomTheRowsAboveComeInAsTheGridGoesUp)
{
    resetProgramValues();
    testsupport::TempFolder tmp{"tolvane_gridbottom"};
    constexpr int Items = 3000;
    QString file;
    makeLevels(
        tmp, Items,
        [](DBSERVER &t, int i) {
            t.FieldPut(QStringLiteral("PROD"), itemName(i));
            t.FieldPut(QStringLiteral("ONHAND"), i % 10); // every tenth one hidden
        },
        file);
    constexpr int Shown = Items - Items / 10;
    DBSERVER server(file, true);
    server.SetOrder(0);
    testsupport::WalkedRecords walked(server, [](const DBSERVER &t) {
        return t.FieldGet(QStringLiteral("ONHAND")).toDouble() > 0;
    });
    server.GoBottom();
    ASSERT_EQ(server.RecNo(), quint32(Items - 1));

    DBBROWSER grid;
    grid.resize(600, 300);
    GridModel &model = *grid.gridModel();
    model.setReadFromBottom(true);
    grid.Use(&server);
    grid.show();
    settle();
    EXPECT_NE(model.rowCount(), Shown) << "the count is estimated until the top is read";
    EXPECT_GT(walked.count(), 0);
    EXPECT_LT(walked.count(), Items / 4);
    const int last = model.rowCount() - 1;
    EXPECT_EQ(model.currentRow(), last);
    EXPECT_EQ(grid.currentIndex().row(), last);
    EXPECT_EQ(model.recordAt(last), quint32(Items - 1));
    const int prod = columnOf(model, "PROD");
    EXPECT_EQ(model.cellText(last, prod).trimmed(), QStringLiteral("ITEM2999"));

    // Scrolled up one page at a time: each top row is the record shown
    // just above the one before.
    grid.viewport()->grab();
    int top = grid.rowAt(0);
    quint32 topRecord = model.recordAt(top);
    for (int page = 0; page < 3; ++page) {
        grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        grid.viewport()->grab();
        settle();
        const int now = grid.rowAt(0);
        ASSERT_LT(now, top);
        EXPECT_LT(model.recordAt(now), topRecord);
        top = now;
        topRecord = model.recordAt(now);
    }
    EXPECT_EQ(server.RecNo(), model.recordAt(grid.currentIndex().row()));

    // Scrolled on up to the top of the order: the top is found 300 rows
    // below its estimate, every page showing the records just above the
    // last, and the count is then exact.
    for (int page = 0; page < Items && top > 0; ++page) {
        grid.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        grid.viewport()->grab();
        settle();
        const int now = grid.rowAt(0);
        ASSERT_LT(model.recordAt(now), topRecord) << "page " << page;
        top = now;
        topRecord = model.recordAt(now);
    }
    EXPECT_EQ(top, 0);
    EXPECT_EQ(topRecord, 1u) << "the first record of the order";
    EXPECT_EQ(model.rowCount(), Shown);
    EXPECT_EQ(model.rowOf(10), -1) << "a hidden record has no row";
    EXPECT_EQ(model.rowOf(11), 9);

    // Ctrl+Home on a fresh grid: the table on its first line, row 0.
    server.GoBottom();
    DBBROWSER other;
    other.resize(600, 300);
    other.gridModel()->setReadFromBottom(true);
    other.Use(&server);
    other.show();
    settle();
    other.setFocus();
    QTest::keyClick(&other, Qt::Key_Home, Qt::ControlModifier);
    settle();
    EXPECT_EQ(other.currentIndex().row(), 0);
    EXPECT_EQ(server.RecNo(), 1u);
    EXPECT_EQ(other.gridModel()->recordAt(0), 1u);
    EXPECT_EQ(other.gridModel()->rowOf(11), 9);
}

} // namespace
