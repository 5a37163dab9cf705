// The edit field base: date keys, Enter and arrow keys moving the focus, the
// caret coming back on regaining the focus, the calendar pop-up hook and the
// placement of pop-ups next to the field.
#include "controls/rightsle.h"

#include "common/clock.h"
#include "common/globals.h"
#include "controls/bitmapbuttons.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "support/manual_clock.h"
#include "support/scoped_window.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

// Stands in for the field where a test must see the beep: the override counts the calls in place
// of the base class's action.
class CountingField : public RIGHTSLE
{
  public:
    using RIGHTSLE::RIGHTSLE;
    void INVALIDACTION() override { ++beeps; }
    int beeps = 0;
};

// Each test runs between two resets of the program values, with a clock that stands at a fixed
// time. DateKeys sets DayFirstDates and does not put it back itself, so it relies on these resets
// to keep the flag from the tests that follow.
class RightSleTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        resetProgramValues();
        installService<Clock>(&clock_);
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it has to be withdrawn
        // before the fixture is destroyed.
        installService<Clock>(nullptr);
        resetProgramValues();
    }
    // "Today" in these tests is therefore 05/01/2017, month first, which is what the T key, the
    // double-click and the calendar on an empty field are checked against.
    ManualClock clock_{QDateTime(QDate(2017, 5, 1), QTime(9, 0))};
};

// One key press on a date field: the text before it, whether the key carries the keypad modifier,
// the text after it and the number of INVALIDACTION calls expected.
struct DateKeyCase {
    const char *start;
    bool keypad;
    int key;
    const char *text;
    int beeps;
};

TEST_F(RightSleTest, DateKeys)
{
    // The keypad's plus and minus step by one day, here across a year's end and back into 29
    // February of a leap year. An empty field has no date to step from and stays empty without a
    // beep. The same plus without the keypad modifier is an ordinary character and steps nothing.
    const DateKeyCase cases[] = {
        {"12/31/2016", true, Qt::Key_Plus, "01/01/2017", 0},
        {"03/01/2016", true, Qt::Key_Minus, "02/29/2016", 0},
        {"", true, Qt::Key_Plus, "", 0},
        {"", false, Qt::Key_Plus, "", 1}, // the "+" character is swallowed with a beep
        {"03/01/2016", false, Qt::Key_Plus, "03/01/2016", 0},
        {"03/01/2016", false, Qt::Key_T, "05/01/2017", 0},
    };
    for (const DateKeyCase &c : cases) {
        // A new field for each row, so that its beep count starts at 0.
        CountingField field;
        field.PICTURE(QStringLiteral("@D"));
        field.setText(QString::fromLatin1(c.start));
        QTest::keyClick(&field, Qt::Key(c.key), c.keypad ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(field.text().toStdString(), std::string(c.text)) << c.start << " " << c.key;
        EXPECT_EQ(field.beeps, c.beeps) << c.start;
    }
    // Set after the loop, because the rows above are written month first. 31/12/2016 is a date
    // only when the day comes first, so it is the start text that proves the order; the result
    // 01/01/2017 reads the same both ways.
    DayFirstDates = true;
    CountingField uk;
    uk.PICTURE(QStringLiteral("@D"));
    uk.setText(QStringLiteral("31/12/2016"));
    QTest::keyClick(&uk, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(uk.text(), QStringLiteral("01/01/2017"));
    EXPECT_TRUE(uk.VALUECHANGED());
}

TEST_F(RightSleTest, ReadOnlyDateFieldIgnoresDateKeys)
{
    RIGHTSLE field;
    field.PICTURE(QStringLiteral("@D"));
    field.setText(QStringLiteral("12/31/2016"));
    // Both keys pressed below change such a date in DateKeys, so the unchanged text here comes
    // from the read-only state.
    field.READONLY(true);
    QTest::keyClick(&field, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(&field, Qt::Key_T);
    EXPECT_EQ(field.text(), QStringLiteral("12/31/2016"));
}

// A window with three fields in tab order.
struct ThreeFields {
    // Owns the three fields as their Qt parent, so they go away with this struct and need no
    // delete.
    QWidget window;
    RIGHTSLE *a, *b, *c;
    ThreeFields()
    {
        auto *layout = new QVBoxLayout(&window);
        a = new RIGHTSLE(&window);
        b = new RIGHTSLE(&window);
        c = new RIGHTSLE(&window);
        layout->addWidget(a);
        layout->addWidget(b);
        layout->addWidget(c);
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window, so this wait comes before setFocus. It is an
        // EXPECT because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Starting in the middle field leaves a neighbour on either side, so a move forward and a
        // move back can be told apart.
        b->setFocus();
        QCoreApplication::processEvents();
    }
};

TEST_F(RightSleTest, EnterAndArrowsMoveTheFocus)
{
    {
        ThreeFields f;
        QTest::keyClick(f.b, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.c);
    }
    {
        ThreeFields f;
        // 2 turns Enter backward, where the untouched default in the block above went forward; 0
        // in the next block keeps the focus where it is.
        f.b->NDIRECTION = 2;
        QTest::keyClick(f.b, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.a);
    }
    {
        ThreeFields f;
        f.b->NDIRECTION = 0;
        QTest::keyClick(f.b, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.b);
    }
    {
        // FALSE does not switch Enter handling off; arrows are off until TRUE.
        ThreeFields f;
        f.b->PROCESSENTERKEY(false);
        QTest::keyClick(f.b, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), f.b);
        f.b->PROCESSARROWKEYS(true);
        QTest::keyClick(f.b, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), f.a);
        f.a->PROCESSARROWKEYS(true);
        QTest::keyClick(f.a, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), f.b);
        QTest::keyClick(f.b, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.c);
    }
}

TEST_F(RightSleTest, CaretMemoryAndFocusSelection)
{
    ThreeFields f;
    f.b->setText(QStringLiteral("abcdef"));
    f.b->LREMEMBERPOSITION = true;
    f.b->FOCUSSELECT = 0;
    f.b->setCursorPosition(3);
    // Leaving the field is what records the caret, here 3, between "c" and "d".
    f.c->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.b->NLASTCARET(), 3);
    // A plain QLineEdit selects all its text when Tab or Backtab brings the focus, so both the
    // missing selection and the caret at 3 show that the remembered position won.
    f.b->setFocus(Qt::BacktabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.b->hasSelectedText());
    EXPECT_EQ(f.b->cursorPosition(), 3);

    // A number field holding zero counts as empty: its focus-selection mode
    // applies (0: everything selected, ready to be replaced).
    f.a->PICTURE(QStringLiteral("9999.99"));
    f.a->setVALUE(0);
    f.a->FOCUSSELECT = 0;
    f.a->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.a->selectedText(), QStringLiteral("   0.00"));
    EXPECT_TRUE(f.a->LALLSELECTED());
    // The digit replaces the whole selection, and the picture then lays it out again as seven
    // characters with two decimals.
    QTest::keyClicks(f.a, QStringLiteral("8"));
    EXPECT_EQ(f.a->text(), QStringLiteral("   8.00"));
}

TEST_F(RightSleTest, NumberFieldValueAndTextHelpers)
{
    RIGHTSLE field;
    FIELDSPEC spec;
    // Length and decimals agree with the picture: four digits, the point and two decimals make 7
    // characters.
    spec.type = 'N';
    spec.length = 7;
    spec.decimals = 2;
    spec.picture = QStringLiteral("9999.99");
    field.FIELDSPEC(spec);
    field.setVALUE(42.5);
    EXPECT_EQ(field.text(), QStringLiteral("  42.50"));
    EXPECT_DOUBLE_EQ(field.VALUE().toDouble(), 42.5);
    EXPECT_EQ(field.TRIMVALUE(), QStringLiteral("42.50"));
    // The result has no decimals: 42.5 is rounded to 43 and filled with zeros to the field's
    // length of 7.
    EXPECT_EQ(field.ZEROPAD(), QStringLiteral("0000043"));
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClick(&field, Qt::Key_Backspace); // the last decimal, padded again
    EXPECT_EQ(field.text(), QStringLiteral("  42.50"));
    // The first Backspace left the text looking the same but moved the caret before the last 0, so
    // this one removes the 5 and the gap is filled with 0 again.
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("  42.00"));
    EXPECT_DOUBLE_EQ(field.VALUE().toDouble(), 42.0);
}

// A calendar stand-in: the test decides the date it returns.
class FakeCalendar : public QDialog
{
  public:
    // Keeps the field that opened it, so that a script can look at the field's text while the
    // dialog is open.
    FakeCalendar(QWidget *owner, RIGHTSLE *field) : QDialog(owner), field(field)
    {
        setObjectName(QStringLiteral("DLGPECALENDAR"));
        resize(200, 150);
    }
    RIGHTSLE *field;
};

TEST_F(RightSleTest, CalendarTakesTheChosenDateOrRestoresTheText)
{
    const auto calendar = testsupport::ScopedWindow::with<controls::CalendarArgs>(
        QStringLiteral("DLGPECALENDAR"),
        [](QWidget *owner, const controls::CalendarArgs &args) -> QWidget * {
            return new FakeCalendar(owner, args.field);
        });
    ScriptedDialogs dialogs;
    RIGHTSLE field;
    field.PICTURE(QStringLiteral("@D"));

    // Cancelled on an empty field: the calendar opened on today, the field
    // stays empty and unchanged.
    QString textSeen;
    // Runs while the dialog is open, the one moment at which today's date stands in the field. The
    // number returned becomes the dialog's result, and on Rejected the field goes back to its
    // empty text.
    dialogs.then([&](QDialog *d) {
        textSeen = static_cast<FakeCalendar *>(d)->field->text();
        return int(QDialog::Rejected);
    });
    field.SHOWCALENDAR();
    EXPECT_EQ(textSeen, QStringLiteral("05/01/2017"));
    EXPECT_EQ(field.text(), QString());
    EXPECT_FALSE(field.VALUECHANGED());
    EXPECT_EQ(field.FIRSTDAYOFTHEWEEK == 1 || field.FIRSTDAYOFTHEWEEK == 2 ||
                  field.FIRSTDAYOFTHEWEEK == 99,
              true);

    // A chosen date becomes value and text; Ctrl+Enter opens it as well.
    dialogs.then([](QDialog *d) {
        // The chosen date travels back as the dialog's DSELECTED property, so it must be set
        // before the dialog ends with Accepted.
        d->setProperty("DSELECTED", QDate(2017, 6, 15));
        return int(QDialog::Accepted);
    });
    QTest::keyClick(&field, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(field.text(), QStringLiteral("06/15/2017"));
    EXPECT_EQ(field.VALUE().toDate(), QDate(2017, 6, 15));
    EXPECT_TRUE(field.VALUECHANGED());
}

// A grid whose cells are edited in a date field.
class DateCellDelegate : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Replaces just the creation of the editor; filling it from the cell and writing it back stay
    // with QStyledItemDelegate. The object name is what the test finds the editor by.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *field = new RIGHTSLE(parent);
        field->setObjectName(QStringLiteral("CELLDATE"));
        field->PICTURE(QStringLiteral("@D"));
        return field;
    }
};

TEST_F(RightSleTest, ADateChosenInAGridCellEditorIsWrittenToTheCellAndEndsTheEdit)
{
    const auto calendar = testsupport::ScopedWindow::with<controls::CalendarArgs>(
        QStringLiteral("DLGPECALENDAR"),
        [](QWidget *owner, const controls::CalendarArgs &args) -> QWidget * {
            return new FakeCalendar(owner, args.field);
        });
    ScriptedDialogs dialogs;
    // Two rows, with the edit in the second: the first stays empty, which shows that the date went
    // to the edited cell alone.
    QStandardItemModel model(2, 1);
    model.setData(model.index(1, 0), QStringLiteral("01/02/2017"));
    QTableView grid;
    grid.setModel(&model);
    // The view does not take ownership of a delegate or a model, so both live as locals of the
    // test.
    DateCellDelegate delegate;
    grid.setItemDelegate(&delegate);
    grid.resize(300, 200);
    grid.show();
    const QModelIndex cell = model.index(1, 0);
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto *field = grid.findChild<RIGHTSLE *>(QStringLiteral("CELLDATE"));
    ASSERT_NE(field, nullptr);

    // Cancelled: the cell and its edit stay as they were.
    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    field->SHOWCALENDAR();
    EXPECT_EQ(grid.indexWidget(cell), field);
    EXPECT_EQ(model.data(cell).toString(), QStringLiteral("01/02/2017"));

    dialogs.then([](QDialog *d) {
        d->setProperty("DSELECTED", QDate(2017, 6, 15));
        return int(QDialog::Accepted);
    });
    field->SHOWCALENDAR();
    EXPECT_EQ(model.data(cell).toString(), QStringLiteral("06/15/2017"));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString());
    EXPECT_EQ(grid.indexWidget(cell), nullptr) << "the cell's edit is closed";
    // The view gives up a closed editor through deleteLater, so the deletion has to be delivered
    // by hand before the search below. After this line the field pointer must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid.findChild<RIGHTSLE *>(QStringLiteral("CELLDATE")), nullptr);
}

TEST_F(RightSleTest, DoubleAsTodayAndCalendarCommand)
{
    ScriptedDialogs dialogs;
    QWidget owner;
    RIGHTSLE field(&owner, 10, QPoint(10, 10), QSize(120, 22));
    field.PICTURE(QStringLiteral("@D"));
    field.ASSIGNIMAGE(QStringLiteral("rsle_CALUP"));
    field.DOUBLEASTODAY(true);
    QTest::mouseDClick(&field, Qt::LeftButton);
    EXPECT_EQ(field.text(), QStringLiteral("05/01/2017")); // today, no calendar
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // A click on the field's button opens the calendar all the same.
    field.setText(QString());
    // The text was cleared first, so a field that is empty afterwards shows that the button led to
    // the cancelled calendar and not to today's date.
    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    QTest::mouseClick(field.PB(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(field.text(), QString());
    dialogs.then([](QDialog *) { return int(QDialog::Rejected); });
    EXPECT_TRUE(field.COMMAND(22581)); // "&Calendar..." opens it anyway
    // and the double-click still gives today.
    field.setText(QString());
    // Opening the calendar twice in between has not changed what the double-click does.
    QTest::mouseDClick(&field, Qt::LeftButton);
    EXPECT_EQ(field.text(), QStringLiteral("05/01/2017"));
    EXPECT_TRUE(field.COMMAND(22580));
    EXPECT_EQ(field.VALUE().toDate(), QDate(2017, 5, 1));
}

// The field's rectangle and the work area share one coordinate system, and origin is the expected
// top left corner of the pop-up.
struct PlacementCase {
    const char *name;
    QRect field;
    QSize popup;
    QPoint origin;
};

TEST(PopupPlacement, BelowAboveAndInsideTheWorkArea)
{
    // Below means 2 pixels in and 2 under the field: 100 + 2 and 100 + 20 + 2 give (102, 122). For
    // the field at 600 that would end at 622 + 150 = 772, past 728, so the pop-up goes above: 600
    // - 150 - 2 = 448. At the right edge 902 + 200 passes 1024, and x moves left to 818, ending at
    // 1018. A height of 600 fits neither below nor above the field at 300, so y becomes 106 and
    // the pop-up ends at 706, covering the field.
    const QRect work(0, 0, 1024, 728);
    const PlacementCase cases[] = {
        {"below", QRect(100, 100, 120, 20), QSize(200, 150), QPoint(102, 122)},
        {"above", QRect(100, 600, 120, 20), QSize(200, 150), QPoint(102, 448)},
        {"rightEdge", QRect(900, 100, 120, 20), QSize(200, 150), QPoint(818, 122)},
        {"tooTall", QRect(100, 300, 120, 20), QSize(200, 600), QPoint(102, 106)},
    };
    for (const PlacementCase &c : cases)
        EXPECT_EQ(RIGHTSLE::popupOrigin(c.field, work, c.popup), c.origin) << c.name;
}

} // namespace
