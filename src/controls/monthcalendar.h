#pragma once
// The month calendar PECALENDAR: a control that draws one month itself (a
// header with the month name, the year and two arrows, a row of weekday names
// and six week rows of day numbers) and highlights its current date. The
// arrow, page and Home/End keys and a click move the current date; the header
// arrows, a month menu and an in-place year editor change month and year;
// Enter or a double click on a day chooses the date, Esc cancels. A date
// range keeps every reachable date inside it, a holiday list marks days with
// a colour and a tool tip, and weeks start on Sunday or Monday.
//
// The control lives on a window (normally the calendar dialog) with a
// writable property "DSELECTED": choosing writes the current date there and
// closes that window; cancelling only closes it. When that window has the
// invokable methods ONDAYMOVE(QDate), ONMONTHYEARMOVE(QDate) or
// ONHOLIDAYDATERIGHTCLICK(QDate), the control calls them as the current day
// is highlighted, before each month is drawn and on a right click on a
// holiday.
#include "controls/rightsle.h"

#include <QColor>
#include <QDate>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QMenu;
class QPainter;

// A holiday list from an answer of the owner window: a HolidayList, or a list
// of entries each a list of the date (a date or date text), the tool-tip text
// and the optional colour text. False (and `out` untouched) for any other
// answer.
bool holidaysFromVariant(const QVariant &answer, HolidayList &out);

// Calls target's invokable method `name` (compared without regard to case)
// that takes one date; its answer when it answers a QVariant, else an
// invalid QVariant (also when target has no such method).
QVariant callWithDate(QObject *target, const char *name, const QDate &date);

// A range of allowed dates. A null bound leaves that side open.
class WMDATERANGE
{
  public:
    // Each bound: an invalid or null value gives the null date, a date is
    // taken as it is, a text is read in the program's date format, anything
    // else gives the null date. The bounds are not checked against each other.
    WMDATERANGE(const QVariant &minimum = QVariant(), const QVariant &maximum = QVariant());

    QDate MIN() const { return min_; }
    QDate MIN(const QDate &date) { return min_ = date; }
    QDate MAX() const { return max_; }
    QDate MAX(const QDate &date) { return max_ = date; }

  private:
    QDate min_;
    QDate max_;
};

// The year editor of the calendar: Enter gives the focus back to the
// calendar, which applies the year.
class PECALENDARSLE : public RIGHTSLE
{
    Q_OBJECT
  public:
    PECALENDARSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size);
    int PROCESSENTER() override;
};

// The up-down control beside the year editor: its upper half steps up, its
// lower half down, and so do the Up and Down keys in its buddy edit. Each
// step reports the position and the requested change; the position itself
// stays within the range.
class PECALENDARSPINNER : public QWidget
{
    Q_OBJECT
  public:
    PECALENDARSPINNER(QWidget *owner, int id);
    void setRange(int minimum, int maximum);
    void setPosition(int position);
    void setBuddy(QWidget *buddy);
    // One step: +1 up, -1 down.
    void step(int change);

  signals:
    void deltaPos(int position, int change);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    QPointer<QWidget> buddy_;
};

class PECALENDAR : public QWidget
{
    Q_OBJECT
  public:
    static constexpr int HeaderHeight = 25;

    // The control at `origin` with `size` on `owner`; the grid is laid out
    // for that size once, here. The current date starts at today and the
    // first day of the week comes from the user's locale.
    PECALENDAR(QWidget *owner, int id, const QPoint &origin, const QSize &size);
    ~PECALENDAR() override;
    int controlId() const { return id_; }

    // --- date arithmetic ---
    // The column (1 to 7) in which the date's weekday stands.
    int CASTDATE2COLUMN(const QDate &date) const;
    // The date shown (or that would be shown) in that cell of the month on show.
    QDate CASTROWCOL2DATE(int row, int column) const;
    int CURRENTROWNUMBER() const;
    int CURRENTCOLUMNNUMBER() const;
    // The position (from 1) of the first holiday on that date; 0 for none.
    int ISINHOLIDAY(const QDate &date) const;
    // A colour text split at each comma, the parts trimmed; the text after
    // the last comma counts only when it is not empty.
    static QStringList CREATECOLORARRAY(const QString &text);
    // The background colour of the holiday at that position: its
    // "red,green,blue" text, or (160, 160, 160) when that does not give three
    // parts.
    QColor CREATEBRUSHFROMHOLIDAY(int position) const;
    // True when a date range is set and the date lies outside it.
    bool outOfRange(const QDate &date) const;

    // --- navigation ---
    void MOVEDAYS(int days);
    void MOVEMONTHS(int months);
    void MOVEYEARS(int years);
    void MOVEFIRSTOFMONTH();
    void MOVELASTOFMONTH();

    // --- properties ---
    QDate CURRENTDATE() const { return current_; }
    // Moves the highlight when the date lies in the month on show, else
    // repaints in full; no range test.
    void CURRENTDATE(const QDate &date);
    unsigned FIRSTDAYOFWEEK() const { return firstDay_; }
    void FIRSTDAYOFTHEWEEK(unsigned day) { firstDay_ = day; }
    std::shared_ptr<WMDATERANGE> DATERANGE() const { return range_; }
    // Sets the range; a current date outside it moves to the range's maximum.
    void DATERANGE(std::shared_ptr<WMDATERANGE> range);
    void HOLIDAY(const HolidayList &list) { holidays_ = list; }
    const HolidayList &holidays() const { return holidays_; }

    // --- month menu and year editor ---
    void EDITMONTH();
    void EDITYEAR();
    void HANDLEYEARSLE();
    // A month-menu command, 3001 to 3012; true when it is one.
    bool COMMAND(int id);

    // --- geometry, as laid out at construction and last painted ---
    int cellWidth() const { return gridWidth_ / 7; }
    int cellHeight() const { return gridHeight_ / 7; }
    // The box of the cell in row 0 to 6, column 1 to 7.
    QRect cellRect(int row, int column) const;
    // Row and column under a point; true when it is in a week row.
    bool ISMOUSEINCALENDAR(const QPoint &pos, int &row, int &column) const;

    // --- drawing, on the current surface ---
    void DRAW3DBOX(int left, int top, int right, int bottom);
    void DRAWOUTLINE();
    void DRAWDAYS();
    void DRAWARROWS();
    void HIGHLIGHTDAY();
    void UNHIGHLIGHTDAY();

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

  private:
    // The first day of the week the arithmetic uses: 2 (Monday) or 1.
    int weekStart() const { return firstDay_ == 2 ? 2 : 1; }
    // Moves to a date: the highlight in place within the month on show, a
    // full repaint otherwise.
    void moveTo(const QDate &target);
    void moveInPlace(const QDate &target);
    void invalidateAll();
    void EXPOSE();
    // Draws a day number in the text box of its cell.
    void drawDayNumber(const QDate &date);
    QFont holidayFont() const;
    // Writes the current date into the owner's DSELECTED and closes it.
    void choose();
    void closeOwner();
    QVariant callOwner(const char *method, const QDate &date);
    void openYearSpin(int position, int change);

    int id_;
    int gridLeft_ = 0;
    int gridTop_ = HeaderHeight;
    int gridWidth_ = 0;
    int gridHeight_ = 0;
    int gridRight_ = 0;
    int gridBottom_ = 0;
    int controlWidth_ = 0;
    int controlHeight_ = 0;
    QDate current_;
    unsigned firstDay_ = 0;
    QStringList monthNames_;
    QDate hovered_;
    HolidayList holidays_;
    std::shared_ptr<WMDATERANGE> range_;
    bool ownerDayMoves_ = false;
    bool ownerHolidayClicks_ = false;
    bool ownerMonthYearMoves_ = false;
    QRect monthBox_;
    QRect yearBox_;
    QPointer<PECALENDARSLE> OYEARSLE;
    QPointer<PECALENDARSPINNER> spinner_;
    QPointer<QMenu> monthMenu_;
    // The drawing surface: the control's picture, drawn in full when stale
    // and two cells at a time for a move within the month.
    QImage surface_;
    bool surfaceStale_ = true;
    QPainter *dc_ = nullptr;
};
