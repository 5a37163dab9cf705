// The data grid and its model over real tables and over an array server.
#include "controls/dbbrowser.h"
#include "controls/pictureedit.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/globals.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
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
    EXPECT_FALSE(model.lastError().isEmpty());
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
        const char *editorText; // when it opens
        const char *cellAfter;  // when it does not
    } cases[] = {
        {3, '5', true, "5", nullptr},           {0, '+', true, "+", nullptr},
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
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("42"));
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
    // Columns the user moved are walked in the order he sees them.
    grid->horizontalHeader()->moveSection(3, 0); // AMT first
    focus(0, 2);
    QTest::keyClick(grid.get(), Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 3);
}

TEST_F(EditingGridTest, AnEditEndsWithoutWritingWhenTheRecordHasMoved)
{
    focus(0, 0);
    QTest::keyClick(grid.get(), 'Z');
    ASSERT_NE(lineEditor(), nullptr);
    server->GoTo(2); // the window moved the server meanwhile
    grid->ENDEDITFIELD(13);
    server->GoTo(1);
    EXPECT_EQ(server->FieldGet(QStringLiteral("CODE")).toString().trimmed(), "C0");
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
    EXPECT_EQ(lineEditor()->text(), QStringLiteral("C1")) << "the text without trailing blanks";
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

} // namespace

namespace
{

// Over a table of thousands of records the grid reads the record numbers a
// chunk at a time and the fields of the rows it shows; rows further down are
// read on to when the table or a caller goes there.
TEST(PagedGridTest, ALargeTableIsReadOnlyAsFarAsItIsShownOrReached)
{
    resetProgramValues();
    DayFirstDates = false;
    testsupport::TempFolder tmp{"tolvane_gridpaged"};
    const QString file = QString::fromStdString(tmp.file("LEVELS.ABC"));
    MKDBF(QStringLiteral("LEVELS"), file);
    constexpr int Items = 3000;
    {
        DBSERVER fill(file, true);
        for (int i = 1; i <= Items; ++i) {
            ASSERT_TRUE(fill.Append());
            // Names run backwards against the record numbers.
            fill.FieldPut(QStringLiteral("PROD"),
                          QStringLiteral("ITEM%1").arg(Items + 1 - i, 4, 10, QLatin1Char('0')));
            fill.FieldPut(QStringLiteral("ONHAND"), i);
            fill.Commit();
        }
    }
    DBSERVER server(file, true);
    ASSERT_TRUE(
        server.CreateIndex(QString::fromStdString(tmp.file("LEVELS.CDX")), "PROD", "UPPER(PROD)"));
    server.GoTop();

    DBBROWSER grid;
    grid.resize(600, 300);
    grid.Use(&server);
    grid.show();
    grid.viewport()->grab(); // draws the rows in view
    settle();
    GridModel &model = *grid.gridModel();
    auto columnOf = [&model](const char *name) {
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.column(c)->Name == QLatin1String(name))
                return c;
        return -1;
    };
    const int prod = columnOf("PROD"), onhand = columnOf("ONHAND");
    ASSERT_GE(prod, 0);
    ASSERT_GE(onhand, 0);
    EXPECT_FALSE(model.complete());
    EXPECT_LT(model.rowCount(), Items / 4);
    EXPECT_GT(model.cachedRows(), 0) << "the rows in view were read";
    EXPECT_LT(model.cachedRows(), 100);
    EXPECT_EQ(model.cellText(0, prod).trimmed(), QStringLiteral("ITEM0001"));

    // Bottom: the grid reads on to the last record of the order and stands
    // on it, also once the rows are read again.
    server.GoBottom();
    EXPECT_EQ(model.currentRow(), Items - 1);
    settle();
    ASSERT_EQ(model.currentRow(), Items - 1);
    EXPECT_EQ(grid.currentIndex().row(), Items - 1);
    EXPECT_EQ(model.recordAt(Items - 1), 1u);
    EXPECT_EQ(model.cellText(Items - 1, prod).trimmed(), QStringLiteral("ITEM3000"));

    // A fresh model reaches rows not read yet through goToRow and rowOf, and
    // writes a far row under the lock.
    server.GoTop();
    GridModel fresh;
    fresh.Use(&server);
    ASSERT_LT(fresh.rowCount(), Items);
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

    // The filter applies to rows read later too.
    server.SetFilter(QStringLiteral("ONHAND > 1000"));
    server.GoTop();
    settle();
    EXPECT_EQ(fresh.recordAt(0), quint32(Items));
    EXPECT_EQ(fresh.recordAt(Items - 1001), 1001u);
    EXPECT_EQ(fresh.recordAt(Items - 1000), 0u);
    EXPECT_EQ(fresh.rowOf(1), -1);
    EXPECT_EQ(fresh.rowCount(), Items - 1000);
}

// With background reading on, the rest of the order is read while the
// program waits, in the order's sequence, and a far row is then at hand.
TEST(PagedGridTest, BackgroundReadingReadsTheWholeOrderWhileIdle)
{
    resetProgramValues();
    testsupport::TempFolder tmp{"tolvane_grididle"};
    const QString file = QString::fromStdString(tmp.file("LEVELS.ABC"));
    MKDBF(QStringLiteral("LEVELS"), file);
    constexpr int Items = 1500;
    {
        DBSERVER fill(file, true);
        for (int i = 1; i <= Items; ++i) {
            ASSERT_TRUE(fill.Append());
            fill.FieldPut(QStringLiteral("PROD"),
                          QStringLiteral("ITEM%1").arg(Items + 1 - i, 4, 10, QLatin1Char('0')));
            fill.Commit();
        }
    }
    DBSERVER server(file, true);
    ASSERT_TRUE(
        server.CreateIndex(QString::fromStdString(tmp.file("LEVELS.CDX")), "PROD", "UPPER(PROD)"));
    server.GoTop();
    DBBROWSER grid;
    grid.gridModel()->setBackgroundReading(true);
    grid.Use(&server);
    GridModel &model = *grid.gridModel();
    EXPECT_FALSE(model.complete());
    for (int turns = 0; turns < 100 && !model.complete(); ++turns)
        QCoreApplication::processEvents();
    ASSERT_TRUE(model.complete());
    EXPECT_EQ(model.rowCount(), Items);
    EXPECT_EQ(model.recordAt(0), quint32(Items)); // ITEM0001 is the last record
    EXPECT_EQ(model.recordAt(Items - 1), 1u);
    EXPECT_EQ(server.RecNo(), quint32(Items)) << "reading on leaves the table where it was";
}

} // namespace

namespace
{

// Read from the bottom, a grid over a long filtered table opens on its last
// line having read only the last page; rows above come in as the view goes
// up to them, without moving what the view shows, and Ctrl+Home reads on to
// the top.
TEST(PagedGridTest, ReadFromTheBottomTheRowsAboveComeInAsTheGridGoesUp)
{
    resetProgramValues();
    testsupport::TempFolder tmp{"tolvane_gridbottom"};
    const QString file = QString::fromStdString(tmp.file("LEVELS.ABC"));
    MKDBF(QStringLiteral("LEVELS"), file);
    constexpr int Items = 3000;
    {
        DBSERVER fill(file, true);
        for (int i = 1; i <= Items; ++i) {
            ASSERT_TRUE(fill.Append());
            fill.FieldPut(QStringLiteral("PROD"), QStringLiteral("ITEM%1").arg(i));
            fill.FieldPut(QStringLiteral("ONHAND"), i % 10); // every tenth one hidden
            fill.Commit();
        }
    }
    constexpr int Shown = Items - Items / 10;
    DBSERVER server(file, true);
    ASSERT_TRUE(server.SetFilter(QStringLiteral("ONHAND > 0")));
    server.GoBottom();
    ASSERT_EQ(server.RecNo(), quint32(Items - 1));

    DBBROWSER grid;
    grid.resize(600, 300);
    GridModel &model = *grid.gridModel();
    model.setReadFromBottom(true);
    grid.Use(&server);
    grid.show();
    settle();
    EXPECT_TRUE(model.complete());
    EXPECT_FALSE(model.completeAbove());
    EXPECT_LT(model.rowCount(), Items / 4);
    const int last = model.rowCount() - 1;
    EXPECT_EQ(model.currentRow(), last);
    EXPECT_EQ(grid.currentIndex().row(), last);
    EXPECT_EQ(model.recordAt(last), quint32(Items - 1));
    const int prod = int(grid.Columns().indexOf(grid.GetColumn(QStringLiteral("PROD"))));
    EXPECT_EQ(model.cellText(last, prod).trimmed(), QStringLiteral("ITEM2999"));

    // Scrolled to the first row read: the rows above come in and the view
    // still shows the same line at its top.
    const quint32 topRecord = model.recordAt(0);
    const int before = model.rowCount();
    grid.verticalScrollBar()->setValue(0);
    settle();
    EXPECT_EQ(model.rowCount(), before + GridModel::FetchSize);
    EXPECT_EQ(model.recordAt(grid.rowAt(0)), topRecord);
    EXPECT_EQ(model.recordAt(model.currentRow()), quint32(Items - 1));
    EXPECT_EQ(model.rowOf(quint32(Items - 1)), model.rowCount() - 1);
    EXPECT_EQ(server.RecNo(), quint32(Items - 1)) << "reading above leaves the table where it was";

    // Ctrl+Home: every row, the table on its first line.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_TRUE(model.completeAbove());
    EXPECT_EQ(model.rowCount(), Shown);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(server.RecNo(), 1u);
    EXPECT_EQ(model.rowOf(10), -1) << "a hidden record has no row";
    EXPECT_EQ(model.rowOf(11), 9);

    // A refresh on a line of the first page reads from the top again; a
    // fresh model reaches a far record upwards through rowOf.
    model.refresh();
    EXPECT_TRUE(model.completeAbove());
    EXPECT_FALSE(model.complete());
    EXPECT_EQ(model.currentRow(), 0);
    server.GoBottom();
    GridModel fresh;
    fresh.setReadFromBottom(true);
    fresh.Use(&server);
    ASSERT_FALSE(fresh.completeAbove());
    // Read on up to the record only, each record once.
    EXPECT_EQ(fresh.rowOf(2), 0);
    EXPECT_EQ(fresh.rowCount(), Shown - 1);
    EXPECT_EQ(fresh.rowOf(1), 0);
    EXPECT_EQ(fresh.rowOf(2), 1);
    fresh.fetchAbove();
    EXPECT_TRUE(fresh.completeAbove());
    EXPECT_EQ(fresh.rowCount(), Shown);
    EXPECT_EQ(fresh.currentRow(), Shown - 1);
    EXPECT_EQ(fresh.recordAt(Shown - 1), quint32(Items - 1));
}

} // namespace
