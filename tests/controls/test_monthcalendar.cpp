// The month calendar: its grid and date arithmetic, keyboard navigation and
// date range, holidays, the owner events, choosing and cancelling, the mouse
// (days, header arrows, month menu, year editor) and a few painted pixels.
#include "controls/monthcalendar.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "support/manual_clock.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// The window the calendar lives on: it takes the chosen date and records the
// events the calendar sends it.
class CalendarOwner : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QDate DSELECTED MEMBER DSELECTED)
  public:
    QDate DSELECTED;
    QList<QDate> dayMoves, monthYearMoves, holidayClicks;
    Q_INVOKABLE void ONDAYMOVE(const QDate &d) { dayMoves << d; }
    Q_INVOKABLE void ONMONTHYEARMOVE(const QDate &d) { monthYearMoves << d; }
    Q_INVOKABLE void ONHOLIDAYDATERIGHTCLICK(const QDate &d) { holidayClicks << d; }
};

class MonthCalendar : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        installService<Clock>(&clock);
        owner.resize(260, 180);
        calendar = new PECALENDAR(&owner, 100, QPoint(0, 0), QSize(225, 141));
        calendar->FIRSTDAYOFTHEWEEK(1);
    }
    void TearDown() override
    {
        installService<Clock>(nullptr);
        DayFirstDates = false;
    }
    // Shows the month of `date` painted, with `date` current.
    void showOn(const QDate &date)
    {
        calendar->CURRENTDATE(date);
        image = calendar->grab().toImage();
    }
    QPoint cellCentre(const QDate &date) const
    {
        const QDate first(date.year(), date.month(), 1);
        const int row = (date.day() + calendar->CASTDATE2COLUMN(first) - 2) / 7 + 1;
        return calendar->cellRect(row, calendar->CASTDATE2COLUMN(date)).center();
    }
    void key(Qt::Key k) { QTest::keyClick(calendar, k); }
    // The caption's month name and year, where the header paints them:
    // "March 2017" in the bold font, centred over the control.
    QRect captionPart(const QDate &date, bool yearPart) const
    {
        QFont bold = calendar->font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        const QString month = monthName(date.month()) + QLatin1Char(' ');
        const QString year = QString::number(date.year());
        const int x = calendar->width() / 2 - fm.horizontalAdvance(month + year) / 2;
        const int monthRight = x + fm.horizontalAdvance(month);
        return yearPart ? QRect(monthRight, 4, fm.horizontalAdvance(year), 16)
                        : QRect(x, 4, monthRight - x, 16);
    }
    QMenu *monthMenu() const { return calendar->findChild<QMenu *>(QStringLiteral("MonthMenu")); }
    PECALENDARSLE *yearEditor() const
    {
        return calendar->findChild<PECALENDARSLE *>(QStringLiteral("OYEARSLE"));
    }
    PECALENDARSPINNER *yearSpinner() const
    {
        return calendar->findChild<PECALENDARSPINNER *>(QStringLiteral("YEARSPINNER"));
    }
    // The editor and spinner a closed year editor let go of are gone.
    void dropClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ManualClock clock{QDateTime(QDate(2017, 5, 10), QTime(9, 0))};
    CalendarOwner owner;
    PECALENDAR *calendar = nullptr;
    QImage image;
};

TEST_F(MonthCalendar, LaysOutTheGridFromItsSize)
{
    EXPECT_EQ(calendar->cellRect(0, 1).topLeft(), QPoint(0, 25));
    EXPECT_EQ(calendar->cellRect(0, 7).right() + 1, 224);
    EXPECT_EQ(calendar->cellWidth(), 32);
    EXPECT_EQ(calendar->cellHeight(), 16);
    EXPECT_EQ(calendar->cellRect(0, 1), QRect(0, 25, 32, 16)); // the weekday row, y 25 to 41
    EXPECT_EQ(calendar->cellRect(6, 7).bottom() + 1, 137);
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2017, 5, 10)); // today at the start
}

TEST_F(MonthCalendar, PlacesDatesInColumnsAndRows)
{
    const struct {
        unsigned firstDay;
        QDate current;
        int row, column; // of the current date
        QDate rowOneColumnOne;
    } rows[] = {
        // October 2017 starts on a Sunday.
        {1, QDate(2017, 10, 1), 1, 1, QDate(2017, 10, 1)},
        {2, QDate(2017, 10, 1), 1, 7, QDate(2017, 9, 25)},
        {2, QDate(2017, 10, 2), 2, 1, QDate(2017, 9, 25)},
        {1, QDate(2017, 10, 31), 5, 3, QDate(2017, 10, 1)},
        // March 2015: 31 days from a Sunday with weeks from Monday need six rows.
        {2, QDate(2015, 3, 31), 6, 2, QDate(2015, 2, 23)},
        {99, QDate(2017, 10, 1), 1, 1, QDate(2017, 10, 1)}, // unset: Sunday first
    };
    for (const auto &r : rows) {
        calendar->FIRSTDAYOFTHEWEEK(r.firstDay);
        calendar->CURRENTDATE(r.current);
        EXPECT_EQ(calendar->CURRENTROWNUMBER(), r.row) << r.current.toString().toStdString();
        EXPECT_EQ(calendar->CURRENTCOLUMNNUMBER(), r.column) << r.current.toString().toStdString();
        EXPECT_EQ(calendar->CASTROWCOL2DATE(1, 1), r.rowOneColumnOne);
        EXPECT_EQ(calendar->CASTROWCOL2DATE(r.row, r.column), r.current);
    }
}

TEST_F(MonthCalendar, KeysMoveTheCurrentDateWithinTheRange)
{
    const QDate none;
    const struct {
        QDate start;
        QDate min, max;
        Qt::Key key;
        QDate expected;
    } rows[] = {
        {QDate(2017, 1, 31), none, none, Qt::Key_PageDown, QDate(2017, 2, 28)},
        {QDate(2016, 1, 31), none, none, Qt::Key_PageDown, QDate(2016, 2, 29)},
        {QDate(2017, 3, 31), none, none, Qt::Key_PageUp, QDate(2017, 2, 28)},
        {QDate(2017, 1, 15), none, none, Qt::Key_PageUp, QDate(2016, 12, 15)},
        {QDate(2017, 12, 15), none, none, Qt::Key_PageDown, QDate(2018, 1, 15)},
        {QDate(2017, 3, 3), none, none, Qt::Key_Up, QDate(2017, 2, 24)},
        {QDate(2017, 12, 31), none, none, Qt::Key_Right, QDate(2018, 1, 1)},
        {QDate(2017, 3, 15), none, none, Qt::Key_Down, QDate(2017, 3, 22)},
        {QDate(2017, 3, 15), none, none, Qt::Key_Home, QDate(2017, 3, 1)},
        {QDate(2017, 2, 15), none, none, Qt::Key_End, QDate(2017, 2, 28)},
        {QDate(2017, 3, 15), none, none, Qt::Key_A, QDate(2017, 3, 15)},
        // A range from 10 to 20 March.
        {QDate(2017, 3, 15), QDate(2017, 3, 10), QDate(2017, 3, 20), Qt::Key_Home,
         QDate(2017, 3, 10)},
        {QDate(2017, 3, 15), QDate(2017, 3, 10), QDate(2017, 3, 20), Qt::Key_End,
         QDate(2017, 3, 20)},
        {QDate(2017, 3, 10), QDate(2017, 3, 10), QDate(2017, 3, 20), Qt::Key_Left,
         QDate(2017, 3, 10)},
        {QDate(2017, 3, 15), QDate(2017, 3, 10), QDate(2017, 3, 20), Qt::Key_PageUp,
         QDate(2017, 3, 15)},
        {QDate(2017, 3, 15), QDate(2017, 3, 10), QDate(2017, 3, 20), Qt::Key_Down,
         QDate(2017, 3, 15)},
        {QDate(2017, 3, 20), QDate(2017, 3, 10), QDate(2017, 3, 20), Qt::Key_Up,
         QDate(2017, 3, 13)},
        // Only one bound: the other side stays open.
        {QDate(2017, 3, 15), QDate(2017, 3, 10), none, Qt::Key_PageDown, QDate(2017, 4, 15)},
    };
    for (const auto &r : rows) {
        calendar->DATERANGE(nullptr);
        calendar->CURRENTDATE(r.start);
        if (r.min.isValid() || r.max.isValid())
            calendar->DATERANGE(std::make_shared<WMDATERANGE>(r.min, r.max));
        key(r.key);
        EXPECT_EQ(calendar->CURRENTDATE(), r.expected)
            << r.start.toString().toStdString() << " key " << r.key;
    }
}

TEST_F(MonthCalendar, YearMovesKeepTheDayOrTakeTheEndOfFebruary)
{
    const struct {
        QDate start;
        int years;
        QDate expected;
    } rows[] = {
        {QDate(2016, 2, 29), 1, QDate(2017, 2, 28)},  {QDate(2016, 2, 29), 4, QDate(2020, 2, 29)},
        {QDate(2004, 2, 29), -4, QDate(2000, 2, 29)}, {QDate(1904, 2, 29), -4, QDate(1900, 2, 28)},
        {QDate(2019, 7, 4), 5, QDate(2024, 7, 4)},
    };
    for (const auto &r : rows) {
        calendar->CURRENTDATE(r.start);
        calendar->MOVEYEARS(r.years);
        EXPECT_EQ(calendar->CURRENTDATE(), r.expected) << r.start.toString().toStdString();
    }
}

TEST_F(MonthCalendar, ARangeThatExcludesTheDateMovesItToTheMaximum)
{
    const QDate top(2017, 3, 20);
    const struct {
        QDate current;
        QDate maximum;
        QDate expected;
    } rows[] = {
        {QDate(2017, 1, 5), top, QDate(2017, 3, 20)},  // before the minimum: still the maximum
        {QDate(2017, 6, 5), top, QDate(2017, 3, 20)},  // after the maximum
        {QDate(2017, 3, 12), top, QDate(2017, 3, 12)}, // inside: unchanged
        {QDate(2017, 3, 10), top, QDate(2017, 3, 10)}, // the bounds belong to the range
        // Open at the top there is no maximum: the minimum, not an empty date.
        {QDate(2017, 1, 5), QDate(), QDate(2017, 3, 10)},
    };
    for (const auto &r : rows) {
        calendar->DATERANGE(nullptr);
        calendar->CURRENTDATE(r.current);
        calendar->DATERANGE(std::make_shared<WMDATERANGE>(QDate(2017, 3, 10), r.maximum));
        EXPECT_EQ(calendar->CURRENTDATE(), r.expected) << r.current.toString().toStdString();
    }
    // Bounds given as text are read in the program's date format.
    DayFirstDates = true;
    const WMDATERANGE range(QStringLiteral("10/03/2017"), 7);
    EXPECT_EQ(range.MIN(), QDate(2017, 3, 10));
    EXPECT_FALSE(range.MAX().isValid());
}

TEST_F(MonthCalendar, EnterChoosesAndEscapeCancels)
{
    owner.show();
    calendar->CURRENTDATE(QDate(2017, 3, 15));
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    EXPECT_EQ(owner.DSELECTED, QDate(2017, 3, 16));
    QApplication::processEvents();
    EXPECT_FALSE(owner.isVisible());

    owner.DSELECTED = QDate(2000, 1, 1);
    owner.show();
    key(Qt::Key_Left);
    key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(owner.isVisible());
    EXPECT_EQ(owner.DSELECTED, QDate(2000, 1, 1));
}

TEST_F(MonthCalendar, TellsTheOwnerAboutDayAndMonthMoves)
{
    showOn(QDate(2017, 3, 3));
    owner.dayMoves.clear();
    owner.monthYearMoves.clear();

    key(Qt::Key_Right); // within the month: the highlight moves at once
    EXPECT_EQ(owner.dayMoves, QList<QDate>{QDate(2017, 3, 4)});
    EXPECT_TRUE(owner.monthYearMoves.isEmpty());

    owner.dayMoves.clear();
    key(Qt::Key_Up); // 25 February: another month, drawn by the next paint
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2017, 2, 25));
    EXPECT_TRUE(owner.dayMoves.isEmpty());
    calendar->grab();
    EXPECT_EQ(owner.monthYearMoves, QList<QDate>{QDate(2017, 2, 25)});
    EXPECT_EQ(owner.dayMoves, QList<QDate>{QDate(2017, 2, 25)});
}

TEST_F(MonthCalendar, HolidayColoursAndLookUp)
{
    const struct {
        const char *text;
        QStringList parts;
    } splits[] = {
        {"", {}},
        {"255", {"255"}},
        {"10, 20 ,30", {"10", "20", "30"}},
        {"10,20,30,", {"10", "20", "30"}},
        {"10,20, ", {"10", "20", ""}},
        {"1,,3", {"1", "", "3"}},
    };
    for (const auto &s : splits)
        EXPECT_EQ(PECALENDAR::CREATECOLORARRAY(QString::fromLatin1(s.text)), s.parts) << s.text;

    calendar->HOLIDAY({{QDate(2017, 3, 17), "St Patrick", "0,128, 0"},
                       {QDate(2017, 3, 17), "Second", "1,2,3"},
                       {QDate(2017, 3, 18), "No colour", ""},
                       {QDate(2017, 3, 19), "Two parts", "1,2"},
                       {QDate(2017, 3, 20), "Too big", "300,-5,abc"}});
    EXPECT_EQ(calendar->ISINHOLIDAY(QDate(2017, 3, 17)), 1); // the first entry counts
    EXPECT_EQ(calendar->ISINHOLIDAY(QDate(2017, 3, 16)), 0);
    EXPECT_EQ(calendar->CREATEBRUSHFROMHOLIDAY(1), QColor(0, 128, 0));
    EXPECT_EQ(calendar->CREATEBRUSHFROMHOLIDAY(3), QColor(160, 160, 160));
    EXPECT_EQ(calendar->CREATEBRUSHFROMHOLIDAY(4), QColor(160, 160, 160));
    EXPECT_EQ(calendar->CREATEBRUSHFROMHOLIDAY(5), QColor(255, 0, 0));
}

TEST_F(MonthCalendar, ClickingADayMakesItCurrent)
{
    showOn(QDate(2017, 3, 15)); // March 2017 starts on a Wednesday
    const struct {
        QPoint at;
        QDate expected;
    } rows[] = {
        {cellCentre(QDate(2017, 3, 22)), QDate(2017, 3, 22)},
        {cellCentre(QDate(2017, 3, 1)), QDate(2017, 3, 1)},
        {calendar->cellRect(1, 1).center(), QDate(2017, 3, 15)}, // blank cell before the first
        {calendar->cellRect(6, 1).center(), QDate(2017, 3, 15)}, // below the last week
        {calendar->cellRect(0, 3).center(), QDate(2017, 3, 15)}, // the weekday row
    };
    for (const auto &r : rows) {
        calendar->CURRENTDATE(QDate(2017, 3, 15));
        QTest::mouseClick(calendar, Qt::LeftButton, {}, r.at);
        EXPECT_EQ(calendar->CURRENTDATE(), r.expected) << r.at.x() << "," << r.at.y();
    }
    // Out of the range: ignored.
    calendar->DATERANGE(std::make_shared<WMDATERANGE>(QDate(2017, 3, 10), QDate(2017, 3, 20)));
    QTest::mouseClick(calendar, Qt::LeftButton, {}, cellCentre(QDate(2017, 3, 25)));
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2017, 3, 15));
}

TEST_F(MonthCalendar, DoubleClickChoosesOnlyADayOfTheMonth)
{
    showOn(QDate(2017, 3, 15));
    QTest::mouseDClick(calendar, Qt::LeftButton, {}, calendar->cellRect(1, 1).center());
    EXPECT_FALSE(owner.DSELECTED.isValid());
    QTest::mouseDClick(calendar, Qt::LeftButton, {}, cellCentre(QDate(2017, 3, 9)));
    EXPECT_EQ(owner.DSELECTED, QDate(2017, 3, 9));
}

TEST_F(MonthCalendar, RightClickOnAHolidayTellsTheOwner)
{
    calendar->HOLIDAY({{QDate(2017, 3, 17), "St Patrick", ""}});
    showOn(QDate(2017, 3, 15));
    QTest::mouseClick(calendar, Qt::RightButton, {}, cellCentre(QDate(2017, 3, 16)));
    EXPECT_TRUE(owner.holidayClicks.isEmpty());
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2017, 3, 16)); // the release still moves
    QTest::mouseClick(calendar, Qt::RightButton, {}, cellCentre(QDate(2017, 3, 17)));
    EXPECT_EQ(owner.holidayClicks, QList<QDate>{QDate(2017, 3, 17)});
}

TEST_F(MonthCalendar, HolidayToolTipsFollowTheMouse)
{
    // Mouse moves reach only a widget on the screen.
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    showOn(QDate(2017, 3, 15));
    calendar->setToolTip(QStringLiteral("untouched"));
    QTest::mouseMove(calendar, cellCentre(QDate(2017, 3, 17)));
    EXPECT_EQ(calendar->toolTip(), QStringLiteral("untouched")); // no holidays: never touched

    calendar->HOLIDAY({{QDate(2017, 3, 17), "St Patrick", ""}});
    QTest::mouseMove(calendar, cellCentre(QDate(2017, 3, 16)));
    EXPECT_EQ(calendar->toolTip(), QString());
    QTest::mouseMove(calendar, cellCentre(QDate(2017, 3, 17)));
    EXPECT_EQ(calendar->toolTip(), QStringLiteral("St Patrick"));
}

TEST_F(MonthCalendar, HeaderClicksStepMonthsAndOpenTheMonthMenu)
{
    showOn(QDate(2017, 3, 15));
    const int right = calendar->cellRect(0, 7).right() + 1;
    QTest::mouseClick(calendar, Qt::LeftButton, {}, QPoint(12, 13)); // left arrow
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2017, 2, 15));
    QTest::mouseClick(calendar, Qt::LeftButton, {}, QPoint(right - 12, 13)); // right arrow
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2017, 3, 15));

    calendar->grab();
    const QRect month = captionPart(QDate(2017, 3, 15), false);
    ASSERT_GT(month.left(), 22);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, QPoint(21, 13)); // between arrow and text
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2017, 3, 15));
    EXPECT_EQ(monthMenu(), nullptr);

    QTest::mouseClick(calendar, Qt::LeftButton, {}, month.center());
    QMenu *menu = monthMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 12);
    EXPECT_EQ(menu->actions().at(5)->text(), QStringLiteral("June"));
    menu->actions().at(5)->trigger();
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2017, 6, 15));
    EXPECT_TRUE(calendar->COMMAND(3006)); // the month on show: the date stays
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2017, 6, 15));
}

TEST_F(MonthCalendar, TheYearEditorMovesByTheTypedYear)
{
    owner.show();
    showOn(QDate(2019, 7, 4));
    QTest::mouseClick(calendar, Qt::LeftButton, {},
                      captionPart(calendar->CURRENTDATE(), true).center());
    PECALENDARSLE *editor = yearEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("2019"));
    ASSERT_NE(yearSpinner(), nullptr);

    // The spinner starts at the year on show and stops at 1752 and 2999: a
    // step past a bound shows the year beyond it, and so does every further one.
    yearSpinner()->step(1);
    EXPECT_EQ(editor->text(), QStringLiteral("2020"));
    for (int i = 0; i < 1000; ++i)
        yearSpinner()->step(1);
    EXPECT_EQ(editor->text(), QStringLiteral("3000"));
    for (int i = 0; i < 1300; ++i)
        yearSpinner()->step(-1);
    EXPECT_EQ(editor->text(), QStringLiteral("1751"));
    editor->setText(QStringLiteral("2024"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2024, 7, 4));
    dropClosed();
    EXPECT_EQ(yearEditor(), nullptr);
    EXPECT_EQ(yearSpinner(), nullptr);

    // A click on the calendar applies an open editor before it is handled.
    calendar->grab();
    QTest::mouseClick(calendar, Qt::LeftButton, {},
                      captionPart(calendar->CURRENTDATE(), true).center());
    ASSERT_NE(yearEditor(), nullptr);
    yearEditor()->setText(QStringLiteral("2023"));
    QTest::mouseClick(calendar, Qt::LeftButton, {}, cellCentre(QDate(2023, 7, 10)));
    EXPECT_EQ(calendar->CURRENTDATE(), QDate(2023, 7, 10));
    dropClosed();
    EXPECT_EQ(yearEditor(), nullptr);
}

// Whether a box holds a strongly red pixel (weekend names, holiday numbers).
bool hasRed(const QImage &image, const QRect &box)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

TEST_F(MonthCalendar, PaintsHighlightHolidaysGridAndWeekends)
{
    calendar->HOLIDAY({{QDate(2017, 3, 17), "St Patrick", "0,128,0"}});
    showOn(QDate(2017, 3, 15));
    const QColor highlight = calendar->palette().color(QPalette::Highlight);
    const QRect current = calendar->cellRect(3, 4); // Wednesday 15 March
    EXPECT_EQ(image.pixelColor(current.left() + 2, current.top() + 2), highlight);
    const QRect holiday = calendar->cellRect(3, 6); // Friday 17 March
    EXPECT_EQ(image.pixelColor(holiday.left() + 4, holiday.top() + 3), QColor(0, 128, 0));
    EXPECT_TRUE(hasRed(image, holiday));
    // Grid lines: white with grey beside, under the weekday row.
    EXPECT_EQ(image.pixelColor(100, 41), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(100, 42), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(32, 60), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(33, 60), QColor(128, 128, 128));
    // The right arrow's tip.
    EXPECT_EQ(image.pixelColor(213, 13), QColor(0, 0, 0));

    // Weekend names: Sunday and Saturday with weeks from Sunday, Saturday and
    // Sunday at the end with weeks from Monday.
    const struct {
        unsigned firstDay;
        bool red[7];
    } weeks[] = {{1, {true, false, false, false, false, false, true}},
                 {2, {false, false, false, false, false, true, true}}};
    for (const auto &w : weeks) {
        calendar->FIRSTDAYOFTHEWEEK(w.firstDay);
        calendar->MOVEMONTHS(1);
        const QImage painted = calendar->grab().toImage();
        for (int c = 1; c <= 7; ++c)
            EXPECT_EQ(hasRed(painted, calendar->cellRect(0, c)), w.red[c - 1])
                << "first day " << w.firstDay << " column " << c;
    }

    // A move within the month repaints the old day as an ordinary one.
    calendar->CURRENTDATE(QDate(2017, 5, 10));
    calendar->grab();
    key(Qt::Key_Right);
    const QImage moved = calendar->grab().toImage();
    const QRect old = calendar->cellRect(2, 3); // Wednesday 10 May, weeks from Monday
    EXPECT_EQ(moved.pixelColor(old.left() + 2, old.top() + 2),
              calendar->palette().color(QPalette::Button));
    const QRect now = calendar->cellRect(2, 4);
    EXPECT_EQ(moved.pixelColor(now.left() + 2, now.top() + 2), highlight);
}

} // namespace

#include "test_monthcalendar.moc"
