// The date fields and the calendar dialog: the blank start, the date keys,
// the value in both date orders, the context menu, and the calendar opened
// from the field (start date, range, choosing, cancelling, the owner's
// holidays and holiday clicks).
#include "controls/datesle.h"

#include "common/clock.h"
#include "common/globals.h"
#include "controls/bitmapbuttons.h"
#include "support/manual_clock.h"

#include "support/recorded_bell.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// A form that supplies holidays for every month shown and records holiday
// right clicks.
class HolidayForm : public QWidget
{
    Q_OBJECT
  public:
    QVariant answer;
    QList<QDate> asked, clicked;
    QDialog *clickedFrom = nullptr;
    Q_INVOKABLE QVariant ONMONTHYEARMOVE(const QDate &d)
    {
        asked << d;
        return answer;
    }
    Q_INVOKABLE void ONHOLIDAYDATERIGHTCLICK(QDialog *dialog, const QDate &d)
    {
        clickedFrom = dialog;
        clicked << d;
    }
};

class DateField : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        installService<Clock>(&clock);
        form.resize(300, 200);
        field = new DATESLE(&form, 101, QPoint(10, 10), QSize(120, 22));
    }
    void TearDown() override
    {
        installService<Clock>(nullptr);
        DayFirstDates = false;
    }
    // A dialog step that checks the calendar and runs keys on it.
    static ScriptedDialogs::Step onCalendar(std::function<void(DLGPECALENDAR &)> body, int result)
    {
        return [body, result](QDialog *d) {
            auto *dialog = qobject_cast<DLGPECALENDAR *>(d);
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                body(*dialog);
            return result;
        };
    }

    ManualClock clock{QDateTime(QDate(2017, 5, 10), QTime(9, 0))};
    HolidayForm form;
    DATESLE *field = nullptr;
};

// Types `keys` into `field` as the keyboard does: "\b" is Backspace, "\x7f"
// Delete, any other character its own key.
void typeKeys(QWidget *field, const char *keys)
{
    for (const char *c = keys; *c; ++c) {
        if (*c == '\b')
            QTest::keyClick(field, Qt::Key_Backspace);
        else if (*c == '\x7f')
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClick(field, *c);
    }
}

TEST_F(DateField, StartsBlankWithItsButton)
{
    EXPECT_EQ(field->text(), QStringLiteral("  /  /    "));
    EXPECT_FALSE(field->VALUE().toDate().isValid());
    EXPECT_TRUE(field->isDateField());
    ASSERT_NE(field->PB(), nullptr);
    EXPECT_FALSE(field->PB()->icon().isNull());
    DATESLENOPB plain(&form);
    EXPECT_EQ(plain.PB(), nullptr);
}

TEST_F(DateField, ValueInTheProgramsDateOrder)
{
    const struct {
        bool dayFirst;
        QVariant value;
        const char *text;
        QDate date;
    } rows[] = {
        {false, QDate(2017, 3, 15), "03/15/2017", QDate(2017, 3, 15)},
        {true, QDate(2017, 3, 15), "15/03/2017", QDate(2017, 3, 15)},
        {false, QStringLiteral("03/04/2017"), "03/04/2017", QDate(2017, 3, 4)},
        {true, QStringLiteral("03/04/2017"), "03/04/2017", QDate(2017, 4, 3)},
        {false, QStringLiteral("15/03/2017"), "  /  /    ", QDate()},
        {false, QDate(), "  /  /    ", QDate()},
    };
    for (const auto &r : rows) {
        DayFirstDates = r.dayFirst;
        field->setVALUE(r.value);
        EXPECT_EQ(field->TEXTVALUE(), QString::fromLatin1(r.text)) << r.text;
        EXPECT_EQ(field->VALUE().toDate(), r.date) << r.text;
    }
    DayFirstDates = false;
    field->TEXTVALUE(QStringLiteral("12/25/2016"));
    EXPECT_EQ(field->VALUE().toDate(), QDate(2016, 12, 25));
}

TEST_F(DateField, DateKeys)
{
    const struct {
        const char *start;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool readOnly;
        const char *expected;
    } rows[] = {
        {"03/15/2017", Qt::Key_Space, Qt::NoModifier, false, "05/10/2017"},
        {"  /  /    ", Qt::Key_Space, Qt::NoModifier, false, "05/10/2017"},
        {"12/31/2017", Qt::Key_Plus, Qt::KeypadModifier, false, "01/01/2018"},
        {"03/01/2016", Qt::Key_Minus, Qt::KeypadModifier, false, "02/29/2016"},
        {"03/15/2017", Qt::Key_T, Qt::NoModifier, false, "05/10/2017"},
        {"  /  /    ", Qt::Key_Plus, Qt::KeypadModifier, false, "  /  /    "},
        // A read-only field keeps its date.
        {"03/15/2017", Qt::Key_Space, Qt::NoModifier, true, "03/15/2017"},
    };
    for (const auto &r : rows) {
        field->READONLY(r.readOnly);
        field->setVALUE(QString::fromLatin1(r.start));
        QTest::keyClick(field, r.key, r.mods);
        EXPECT_EQ(field->text(), QString::fromLatin1(r.expected)) << r.start << " key " << r.key;
    }
    field->READONLY(false);
    DayFirstDates = true;
    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_EQ(field->text(), QStringLiteral("10/05/2017"));
    EXPECT_TRUE(field->VALUECHANGED());
}

// What is typed goes through the date template: digits into the digit
// positions, the separators standing, nothing else and nothing past the end.
TEST_F(DateField, TypingGoesThroughTheDateTemplate)
{
    const struct {
        const char *start;
        int caret;
        const char *typed; // characters; "\b" Backspace, "\x7f" Delete
        const char *expected;
        int beeps;
    } rows[] = {
        {"  /  /    ", 0, "03152017", "03/15/2017", 0},
        {"  /  /    ", 0, "abc", "  /  /    ", 3},
        {"  /  /    ", 0, "03/15/20171234", "03/15/2017", 6},
        // Over a date: the digits overwrite, the month left unreadable.
        {"03/01/2026", 0, "31/31", "31/31/2026", 1},
        {"03/15/2017", 10, "\b\b", "03/15/20  ", 0},
        {"03/15/2017", 3, "\x7f", "03/ 5/2017", 0},
        {"03/15/2017", 2, "\x7f", "03/15/2017", 0},
        {"03/15/2017", 0, "\b", "03/15/2017", 1},
    };
    for (const auto &r : rows) {
        RecordedBell bell;
        field->setText(QString::fromLatin1(r.start));
        field->setCursorPosition(r.caret);
        typeKeys(field, r.typed);
        EXPECT_EQ(field->text(), QString::fromLatin1(r.expected)) << r.start << " + " << r.typed;
        EXPECT_EQ(bell.beeps, r.beeps) << r.start << " + " << r.typed;
    }
    // Selected digits are blanked by the next key; the separators stay.
    field->setText(QStringLiteral("03/15/2017"));
    field->setSelection(0, 5);
    QTest::keyClick(field, '1');
    EXPECT_EQ(field->text(), QStringLiteral("1 /  /2017"));
}

// A date that cannot be read is refused when the field is left: a beep, the
// text kept, and no date taken from it; a blank field is a readable empty
// date.
TEST_F(DateField, AnUnreadableDateBeepsOnLeavingAndKeepsItsText)
{
    QLineEdit next(&form);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const struct {
        const char *start;
        const char *typed; // from the start of the field; "\b" Backspace, "\x7f" Delete
        const char *text;
        bool readable;
        int beeps;
    } rows[] = {
        {"03/01/2026", "31/31", "31/31/2026", false, 2},
        {"  /  /    ", "031", "03/1 /    ", false, 1},
        {"03/15/2017", "\x7f\x7f", "  /15/2017", false, 1},
        {"  /  /    ", "0\b", "  /  /    ", true, 0},
        {"  /  /    ", "03152017", "03/15/2017", true, 0},
        // A text the program put there is not typed: no beep.
        {"IN STOCK", "", "IN STOCK", false, 0},
    };
    for (const auto &r : rows) {
        field->setFocus();
        field->setText(QString::fromLatin1(r.start));
        field->setCursorPosition(0);
        RecordedBell bell;
        typeKeys(field, r.typed);
        next.setFocus();
        EXPECT_EQ(field->text(), QString::fromLatin1(r.text));
        EXPECT_EQ(field->isReadable(), r.readable) << r.text;
        // The "/" typed over "31/31" is refused too.
        EXPECT_EQ(bell.beeps, r.beeps) << r.text;
    }
}

TEST_F(DateField, F4OpensTheCalendarOnTheFieldsDateAndTakesTheChoice)
{
    ScriptedDialogs dialogs;
    dialogs.then(onCalendar(
        [](DLGPECALENDAR &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Calendar"));
            EXPECT_EQ(d.CALENDAR()->CURRENTDATE(), QDate(2015, 8, 20));
            QTest::keyClick(d.CALENDAR(), Qt::Key_Down);
            QTest::keyClick(d.CALENDAR(), Qt::Key_Return);
            EXPECT_EQ(d.DSELECTED, QDate(2015, 8, 27));
        },
        QDialog::Accepted));
    field->setVALUE(QDate(2015, 8, 20));
    QTest::keyClick(field, Qt::Key_F4);
    EXPECT_EQ(field->text(), QStringLiteral("08/27/2015"));
    EXPECT_EQ(field->VALUE().toDate(), QDate(2015, 8, 27));
}

TEST_F(DateField, CancellingLeavesTheField)
{
    const struct {
        const char *start;
        QDate shown;
    } rows[] = {{"  /  /    ", QDate(2017, 5, 10)}, {"02/03/2011", QDate(2011, 2, 3)}};
    for (const auto &r : rows) {
        ScriptedDialogs dialogs;
        dialogs.then(onCalendar(
            [&](DLGPECALENDAR &d) {
                EXPECT_EQ(d.CALENDAR()->CURRENTDATE(), r.shown);
                QTest::keyClick(d.CALENDAR(), Qt::Key_Right);
                QTest::keyClick(d.CALENDAR(), Qt::Key_Escape);
                EXPECT_FALSE(d.DSELECTED.isValid());
            },
            QDialog::Rejected));
        field->setVALUE(QString::fromLatin1(r.start));
        field->setVALUECHANGED(false);
        QTest::keyClick(field, Qt::Key_F4);
        EXPECT_EQ(field->text(), QString::fromLatin1(r.start));
        EXPECT_FALSE(field->VALUECHANGED());
    }
}

TEST_F(DateField, TheCalendarTakesTheFieldsRangeAndWeekStart)
{
    ScriptedDialogs dialogs;
    dialogs.then(onCalendar(
        [](DLGPECALENDAR &d) {
            EXPECT_EQ(d.CALENDAR()->CURRENTDATE(), QDate(2017, 3, 20)); // the range's maximum
            EXPECT_EQ(d.CALENDAR()->FIRSTDAYOFWEEK(), 2u);
            EXPECT_EQ(d.CALENDAR()->ISINHOLIDAY(QDate(2017, 3, 17)), 1);
            EXPECT_EQ(d.ODATESLE, d.parentWidget()->findChild<RIGHTSLE *>());
        },
        QDialog::Rejected));
    field->setVALUE(QDate(2017, 6, 1));
    field->FIRSTDAYOFTHEWEEK = 2;
    field->DATERANGE(std::make_shared<WMDATERANGE>(QDate(2017, 3, 10), QDate(2017, 3, 20)));
    field->HOLIDAY({{QDate(2017, 3, 17), "St Patrick", ""}});
    QTest::keyClick(field, Qt::Key_F4);
}

TEST_F(DateField, ContextMenuCommands)
{
    PEDATESLECONTEXTMENU *menu = field->CONTEXTMENU();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->fileMenu()->title(), QStringLiteral("&File"));
    EXPECT_EQ(menu->findChild<QAction *>("FILE_TODAY")->text(), QStringLiteral("&Today"));
    EXPECT_EQ(menu->findChild<QAction *>("FILE_TODAY")->statusTip(),
              QStringLiteral("Today's Date"));
    EXPECT_EQ(menu->findChild<QAction *>("FILE_CALENDAR")->text(), QStringLiteral("&Calendar..."));
    EXPECT_EQ(menu->findChild<QAction *>("FILE_CALENDAR")->statusTip(),
              QStringLiteral("Open the calendar"));

    field->setVALUE(QDate(2011, 1, 1));
    menu->findChild<QAction *>("FILE_TODAY")->trigger();
    EXPECT_EQ(field->VALUE().toDate(), QDate(2017, 5, 10));

    // "&Calendar..." opens the calendar even when a double click means today.
    ScriptedDialogs dialogs;
    dialogs.then(onCalendar([](DLGPECALENDAR &) {}, QDialog::Rejected));
    field->DOUBLEASTODAY(true);
    menu->findChild<QAction *>("FILE_CALENDAR")->trigger();
    EXPECT_EQ(dialogs.shown(), QStringList{QStringLiteral("_DLGPECALENDAR")});

    // A read-only field passes both commands on: its date stays and no
    // calendar opens.
    field->READONLY(true);
    field->setVALUE(QDate(2011, 1, 1));
    field->setVALUECHANGED(false);
    menu->findChild<QAction *>("FILE_TODAY")->trigger();
    menu->findChild<QAction *>("FILE_CALENDAR")->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("01/01/2011"));
    EXPECT_FALSE(field->VALUECHANGED());
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(DateField, TheOwnerSuppliesHolidaysAndHearsHolidayClicks)
{
    const struct {
        QVariant answer;
        bool holiday; // 17 March is a holiday in the calendar afterwards
    } rows[] = {
        {QVariantList{QVariantList{QDate(2017, 3, 17), QStringLiteral("St Patrick"),
                                   QStringLiteral("0,128,0")}},
         true},
        {QVariant::fromValue(HolidayList{{QDate(2017, 3, 17), "St Patrick", ""}}), true},
        {QStringLiteral("not a list"), false},
    };
    for (const auto &r : rows) {
        form.answer = r.answer;
        form.asked.clear();
        form.clicked.clear();
        ScriptedDialogs dialogs;
        dialogs.then(onCalendar(
            [&](DLGPECALENDAR &d) {
                PECALENDAR *calendar = d.CALENDAR();
                calendar->grab();
                EXPECT_EQ(form.asked, QList<QDate>{QDate(2017, 3, 15)});
                EXPECT_EQ(calendar->ISINHOLIDAY(QDate(2017, 3, 17)) > 0, r.holiday);
                const QPoint at = calendar->cellRect(3, 6).center(); // Friday 17 March
                QTest::mouseClick(calendar, Qt::RightButton, {}, at);
            },
            QDialog::Rejected));
        field->setVALUE(QDate(2017, 3, 15));
        field->FIRSTDAYOFTHEWEEK = 1;
        QTest::keyClick(field, Qt::Key_F4);
        if (r.holiday) {
            EXPECT_EQ(form.clicked, QList<QDate>{QDate(2017, 3, 17)});
            EXPECT_NE(form.clickedFrom, nullptr);
        } else {
            EXPECT_TRUE(form.clicked.isEmpty());
        }
    }
}

} // namespace

#include "test_datesle.moc"
