// The month calendar: its date arithmetic, navigation, keyboard, month menu
// and year editor, its painting and its mouse handling.
#include "controls/monthcalendar.h"

#include "common/clock.h"
#include "common/dates.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <optional>

namespace
{

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Grey(128, 128, 128);
const QColor Red(255, 0, 0);
// Day numbers outside the permitted range are drawn in this colour.
const QColor OutOfRangeGrey(192, 192, 192);
// Stands in when a holiday's colour text does not give exactly three parts.
const QColor DefaultHolidayColour(160, 160, 160);

QDate firstOfMonth(const QDate &d)
{
    return d.addDays(1 - d.day());
}

// Goes through the first of the month so that addMonths never meets a day the next month lacks: 31
// January gives 1 January, then 1 February, then 31 January.
QDate lastOfMonth(const QDate &d)
{
    return firstOfMonth(d).addMonths(1).addDays(-1);
}

bool isLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Weekday numbers 1 = Sunday to 7 = Saturday.
int weekday(const QDate &d)
{
    // Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1
    // = 7.
    return d.dayOfWeek() % 7 + 1;
}

// Takes the numbers that weekday() gives, 1 to 7. The names are English whatever the locale.
QString englishDayName(int weekdayNumber)
{
    static const char *const names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
    return QString::fromLatin1(names[(weekdayNumber - 1) % 7]);
}

// Division rounded down, where C++ rounds towards zero: -7 by 2 gives -3 with a remainder, the
// signs differ, and the result becomes -4.
int floorDiv(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The leading whole number of a text (blanks before it skipped); 0 when it
// starts with no digits.
int leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    long long n = 0;
    // Stopping once n reaches 100000000 leaves at most nine digits, so the result fits an int
    // however long the text is. Anything after the digits is ignored: "12abc" gives 12.
    while (i < t.size() && t[i].isDigit() && n < 100000000) {
        n = n * 10 + t[i].digitValue();
        ++i;
    }
    return int(negative ? -n : n);
}

// A straight horizontal or vertical line from a to b, b itself not drawn.
void lineTo(QPainter &p, QPoint a, QPoint b)
{
    if (a == b)
        return;
    // The step is one pixel in the direction of travel. From (0,5) to (4,5) it is (1,0), so pixels
    // 0 to 3 are drawn. Going right to left it is (-1,0), which leaves out the end point there
    // too.
    const QPoint step((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
    p.drawLine(a, b - step);
}

} // namespace

// Calls the one-argument operation of that name on the target, at once and in this call. The
// answer is an invalid QVariant when there is no such operation or when it is not declared to
// return a QVariant.
QVariant callWithDate(QObject *target, const char *name, const QDate &date)
{
    const int index = RIGHTSLE::findOperation(target, QString::fromLatin1(name), 1);
    if (index < 0)
        return {};
    const QMetaMethod method = target->metaObject()->method(index);
    QVariant answer;
    if (method.returnMetaType() == QMetaType::fromType<QVariant>())
        method.invoke(target, Qt::DirectConnection, Q_RETURN_ARG(QVariant, answer),
                      Q_ARG(QDate, date));
    else
        method.invoke(target, Qt::DirectConnection, Q_ARG(QDate, date));
    return answer;
}

// Accepts either a ready HolidayList or a list of lists holding date, tip and colour text in that
// order. `out` is written only when true is returned, so a caller's list survives an answer of
// another type; an empty list is a valid answer and empties it.
bool holidaysFromVariant(const QVariant &answer, HolidayList &out)
{
    if (answer.metaType() == QMetaType::fromType<HolidayList>()) {
        out = answer.value<HolidayList>();
        return true;
    }
    if (answer.typeId() != QMetaType::QVariantList)
        return false;
    HolidayList list;
    for (const QVariant &item : answer.toList()) {
        const QVariantList entry = item.toList();
        HolidayEntry holiday;
        // Entries may be shorter than three parts; what is missing keeps the defaults of
        // HolidayEntry.
        if (!entry.isEmpty()) {
            const QVariant d = entry.at(0);
            holiday.date = d.typeId() == QMetaType::QDate ? d.toDate() : textToDate(d.toString());
        }
        if (entry.size() > 1)
            holiday.tip = entry.at(1).toString();
        if (entry.size() > 2)
            holiday.colour = entry.at(2).toString();
        list << holiday;
    }
    out = list;
    return true;
}

// --- WMDATERANGE ---

namespace
{

// An invalid date stands for an open bound, which outOfRange() skips. Null values and types other
// than date and text end up that way.
QDate rangeBound(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QString)
        return textToDate(v.toString());
    return {};
}

} // namespace

WMDATERANGE::WMDATERANGE(const QVariant &minimum, const QVariant &maximum)
    : min_(rangeBound(minimum)), max_(rangeBound(maximum))
{
}

// --- year editor and its spinner ---

PECALENDARSLE::PECALENDARSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : RIGHTSLE(owner, id, origin, size)
{
}

// Moving the focus normally runs HANDLEYEARSLE() through focusInEvent(). The direct call
// afterwards then finds no open editor and returns, so the year is applied once.
int PECALENDARSLE::PROCESSENTER()
{
    if (QWidget *owner = parentWidget()) {
        owner->setFocus(Qt::OtherFocusReason);
        // The calendar applies the year as it regains the focus; it does so
        // here too, for a window that is not active and gets no focus event.
        if (auto *calendar = qobject_cast<PECALENDAR *>(owner))
            calendar->HANDLEYEARSLE();
    }
    return 1;
}

PECALENDARSPINNER::PECALENDARSPINNER(QWidget *owner, int id) : QWidget(owner)
{
    setProperty("controlId", id);
    setFocusPolicy(Qt::NoFocus);
}

void PECALENDARSPINNER::setRange(int minimum, int maximum)
{
    min_ = minimum;
    max_ = maximum;
    setPosition(pos_);
}

void PECALENDARSPINNER::setPosition(int position)
{
    // std::clamp needs its lower bound not above its upper one, so the two are put in order here
    // and setRange() may be given them either way round.
    pos_ = std::clamp(position, std::min(min_, max_), std::max(min_, max_));
}

// The spinner watches the buddy's key presses through an event filter. The filter is taken off the
// old buddy first, so that just one widget drives the position.
void PECALENDARSPINNER::setBuddy(QWidget *buddy)
{
    if (buddy_)
        buddy_->removeEventFilter(this);
    buddy_ = buddy;
    if (buddy_)
        buddy_->installEventFilter(this);
}

void PECALENDARSPINNER::step(int change)
{
    const int before = pos_;
    // The signal goes out before the position changes and carries the old position with the
    // change, so a receiver adds them itself: 1996 and 1 make 1997.
    emit deltaPos(before, change);
    setPosition(before + change);
    update();
}

void PECALENDARSPINNER::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(Grey);
    p.drawRect(0, 0, w - 1, h - 1);
    p.drawLine(0, h / 2, w - 1, h / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::ButtonText));
    const int cx = w / 2;
    p.drawPolygon(QPolygon({QPoint(cx - 3, h / 2 - 3), QPoint(cx + 3, h / 2 - 3), QPoint(cx, 3)}));
    p.drawPolygon(
        QPolygon({QPoint(cx - 3, h / 2 + 3), QPoint(cx + 3, h / 2 + 3), QPoint(cx, h - 3)}));
}

void PECALENDARSPINNER::mousePressEvent(QMouseEvent *event)
{
    // The upper half counts up and the lower half down, matching the two triangles painted there.
    step(event->position().y() < height() / 2.0 ? 1 : -1);
    event->accept();
}

bool PECALENDARSPINNER::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == buddy_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? 1 : -1);
            // Returning true keeps the arrow key from reaching the editor as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- PECALENDAR: construction ---

PECALENDAR::PECALENDAR(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : QWidget(owner), id_(id)
{
    for (int m = 1; m <= 12; ++m)
        monthNames_ << monthName(m);
    setGeometry(QRect(origin, size));
    controlWidth_ = size.width();
    controlHeight_ = size.height();
    gridTop_ = HeaderHeight;
    gridLeft_ = 0;
    gridBottom_ = controlHeight_;
    gridRight_ = controlWidth_;
    // The grid is cut down to whole columns: a width of 200 gives 200 / 7 * 7 = 196, and the right
    // edge moves in to match. The height is likewise cut to a multiple of 6.
    gridWidth_ = std::max(0, (gridRight_ - gridLeft_) / 7 * 7);
    gridRight_ = gridLeft_ + gridWidth_;
    gridHeight_ = std::max(0, (gridBottom_ - gridTop_) / 6 * 6);
    gridBottom_ = gridTop_ + gridHeight_;
    current_ = service<Clock>().today();
    const Qt::DayOfWeek first = QLocale().firstDayOfWeek();
    firstDay_ = first == Qt::Monday ? 2 : first == Qt::Sunday ? 1 : 0;

    // The owner window's handlers are looked up once, here. The flags spare a search on each move
    // or click, and a handler that is absent now is not called later.
    QWidget *ownerWindow = window();
    ownerMonthYearMoves_ =
        RIGHTSLE::findOperation(ownerWindow, QStringLiteral("ONMONTHYEARMOVE"), 1) >= 0;
    ownerHolidayClicks_ =
        RIGHTSLE::findOperation(ownerWindow, QStringLiteral("ONHOLIDAYDATERIGHTCLICK"), 1) >= 0;
    ownerDayMoves_ = RIGHTSLE::findOperation(ownerWindow, QStringLiteral("ONDAYMOVE"), 1) >= 0;

    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // paintEvent() covers the control with the stored image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // At least one pixel each way, because an image of size zero is null and cannot be painted on.
    surface_ = QImage(QSize(std::max(1, controlWidth_), std::max(1, controlHeight_)),
                      QImage::Format_RGB32);
    surface_.fill(palette().color(QPalette::Button));
}

PECALENDAR::~PECALENDAR()
{
    // Deletes an open month menu while this is still a whole PECALENDAR, before the QWidget
    // destructor would remove it as a child.
    delete monthMenu_.data();
}

// --- date arithmetic ---

int PECALENDAR::CASTDATE2COLUMN(const QDate &date) const
{
    // Columns run from 1 to 7. With a week starting on Monday (2), Sunday is 1 - 1 = 0 and wraps
    // to 7, while Saturday is 7 - 1 = 6.
    int c = weekday(date) - (weekStart() - 1);
    if (c < 1)
        c += 7;
    return c;
}

// Row 1 is the week holding the first of the current month. If the first falls in column 4, row 1
// column 4 gives the first itself and row 1 column 1 gives three days earlier. Cells beyond the
// month therefore yield dates of its neighbours, which the mouse handlers must filter out.
QDate PECALENDAR::CASTROWCOL2DATE(int row, int column) const
{
    const QDate f = firstOfMonth(current_);
    return f.addDays((row - 1) * 7 + (column - CASTDATE2COLUMN(f)));
}

int PECALENDAR::CURRENTROWNUMBER() const
{
    // With the first of the month in column 4, day 4 gives (4 + 4 - 2) / 7 + 1 = 1 and day 5 gives
    // 7 / 7 + 1 = 2, where the second week begins.
    return (current_.day() + CASTDATE2COLUMN(firstOfMonth(current_)) - 2) / 7 + 1;
}

int PECALENDAR::CURRENTCOLUMNNUMBER() const
{
    return CASTDATE2COLUMN(current_);
}

// The answer is a position counted from 1, with 0 for a day that is no holiday, so subtract 1
// before indexing holidays_. When a date is listed twice the first entry wins.
int PECALENDAR::ISINHOLIDAY(const QDate &date) const
{
    for (int i = 0; i < holidays_.size(); ++i) {
        if (holidays_.at(i).date == date)
            return i + 1;
    }
    return 0;
}

QStringList PECALENDAR::CREATECOLORARRAY(const QString &text)
{
    QStringList parts;
    if (text.isEmpty())
        return parts;
    const QStringList chunks = text.split(u',');
    for (int i = 0; i < chunks.size(); ++i) {
        // A comma at the end adds no part, so "255,0,0," still has three. An empty part in the
        // middle is kept: "255,,0" also has three, and the empty one later reads as 0.
        if (i == chunks.size() - 1 && chunks.at(i).isEmpty())
            break;
        parts << chunks.at(i).trimmed();
    }
    return parts;
}

// Takes a position as ISINHOLIDAY() returns it. Each part is read by its leading number and held
// to 0 to 255, so "300,-5,12" becomes 255, 0, 12.
QColor PECALENDAR::CREATEBRUSHFROMHOLIDAY(int position) const
{
    if (position < 1 || position > holidays_.size())
        return DefaultHolidayColour;
    const QStringList rgb = CREATECOLORARRAY(holidays_.at(position - 1).colour);
    if (rgb.size() != 3)
        return DefaultHolidayColour;
    auto part = [](const QString &t) { return std::clamp(leadingNumber(t), 0, 255); };
    return QColor(part(rgb[0]), part(rgb[1]), part(rgb[2]));
}

// Both bounds belong to the range, and an invalid bound limits nothing on its side. With no range
// set no date is out of range, so callers may use range_ after a true answer.
bool PECALENDAR::outOfRange(const QDate &date) const
{
    if (!range_)
        return false;
    return (range_->MIN().isValid() && date < range_->MIN()) ||
           (range_->MAX().isValid() && date > range_->MAX());
}

// --- navigation ---

void PECALENDAR::moveInPlace(const QDate &target)
{
    std::optional<QPainter> own;
    QPainter *previous = dc_;
    // A painter is already set when the owner's handler moves the date in the middle of EXPOSE().
    // It has to be reused, since a QImage takes only one active painter at a time.
    if (!dc_) {
        own.emplace(&surface_);
        dc_ = &*own;
    }
    // The old day must be restored before current_ changes, because UNHIGHLIGHTDAY() and
    // HIGHLIGHTDAY() both find their cell from current_.
    UNHIGHLIGHTDAY();
    current_ = target;
    HIGHLIGHTDAY();
    dc_ = previous;
    update();
}

void PECALENDAR::invalidateAll()
{
    surfaceStale_ = true;
    update();
}

// Within the same month only two cells are redrawn; any other month needs a full redraw on the
// next paint. The target is taken as it is, so MOVEDAYS() and the moves to either end of the month
// check the range beforehand.
void PECALENDAR::moveTo(const QDate &target)
{
    if (target.year() == current_.year() && target.month() == current_.month()) {
        moveInPlace(target);
    } else {
        current_ = target;
        invalidateAll();
    }
}

void PECALENDAR::MOVEDAYS(int days)
{
    const QDate target = current_.addDays(days);
    if (!target.isValid() || outOfRange(target))
        return;
    moveTo(target);
}

// Crosses at most one year end. The callers pass -1, 1 or a difference that stays within the
// current year.
void PECALENDAR::MOVEMONTHS(int months)
{
    const int m = current_.month() + months;
    const int day = current_.day();
    QDate target;
    if (m < 1) {
        // December and January both have 31 days, so the day needs no shortening when the year
        // changes.
        target = QDate(current_.year() - 1, 12, day);
    } else if (m > 12) {
        target = QDate(current_.year() + 1, 1, day);
    } else {
        const QDate first(current_.year(), m, 1);
        // Shortens the day to the length of the new month: 31 March moved on by one month becomes
        // 30 April.
        target = QDate(current_.year(), m, std::min(day, first.daysInMonth()));
    }
    if (!target.isValid() || outOfRange(target))
        return;
    current_ = target;
    invalidateAll();
}

void PECALENDAR::MOVEYEARS(int years)
{
    const int y = current_.year() + years;
    int day = current_.day();
    // 29 February becomes 28 February in a common year: from 2024, one year on is 28 February
    // 2025.
    if (current_.month() == 2 && day == 29 && !isLeapYear(y))
        day = 28;
    const QDate target(y, current_.month(), day);
    // Year 0 does not exist for QDate, so a year text without digits, read as 0, gives an invalid
    // target here and leaves the date alone.
    if (!target.isValid() || outOfRange(target))
        return;
    current_ = target;
    invalidateAll();
}

void PECALENDAR::MOVEFIRSTOFMONTH()
{
    QDate target = firstOfMonth(current_);
    // When the range begins inside this month, Home stops at its first permitted day instead of
    // refusing to move. MOVELASTOFMONTH() treats the upper bound the same way.
    if (outOfRange(target) && range_->MIN().isValid())
        target = range_->MIN();
    moveTo(target);
}

void PECALENDAR::MOVELASTOFMONTH()
{
    QDate target = lastOfMonth(current_);
    if (outOfRange(target) && range_->MAX().isValid())
        target = range_->MAX();
    moveTo(target);
}

void PECALENDAR::CURRENTDATE(const QDate &date)
{
    if (!date.isValid() || date == current_)
        return;
    moveTo(date);
}

void PECALENDAR::DATERANGE(std::shared_ptr<WMDATERANGE> range)
{
    range_ = std::move(range);
    // A range open at the top has no maximum to go to: its minimum is then
    // the one date of it the calendar can show.
    if (range_ && outOfRange(current_))
        CURRENTDATE(range_->MAX().isValid() ? range_->MAX() : range_->MIN());
}

// --- choosing and cancelling ---

void PECALENDAR::closeOwner()
{
    // The close is queued so that the key or mouse handler that asked for it finishes first. With
    // the owner as context, the call is dropped if the window is destroyed before it runs.
    QWidget *owner = window();
    QMetaObject::invokeMethod(
        owner, [owner] { owner->close(); }, Qt::QueuedConnection);
}

void PECALENDAR::choose()
{
    // The chosen date is left on the window as a property before the close is queued. Escape
    // closes without setting it, which is how the two outcomes differ.
    window()->setProperty("DSELECTED", current_);
    closeOwner();
}

QVariant PECALENDAR::callOwner(const char *method, const QDate &date)
{
    return callWithDate(window(), method, date);
}

// --- keyboard and window messages ---

bool PECALENDAR::event(QEvent *e)
{
    // The control takes every key while it has the focus, Tab included.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // QWidget::event() would turn Tab into a focus change before keyPressEvent() saw it.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

void PECALENDAR::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose();
        break;
    case Qt::Key_Right:
        MOVEDAYS(1);
        break;
    case Qt::Key_Left:
        MOVEDAYS(-1);
        break;
    case Qt::Key_Up:
        MOVEDAYS(-7);
        break;
    case Qt::Key_Down:
        MOVEDAYS(7);
        break;
    case Qt::Key_PageUp:
        MOVEMONTHS(-1);
        break;
    case Qt::Key_PageDown:
        MOVEMONTHS(1);
        break;
    case Qt::Key_Home:
        MOVEFIRSTOFMONTH();
        break;
    case Qt::Key_End:
        MOVELASTOFMONTH();
        break;
    default:
        break;
    }
    // Other keys are ignored and go no further (Esc cancels on its release).
    e->accept();
}

void PECALENDAR::keyReleaseEvent(QKeyEvent *e)
{
    // Holding the key down can produce repeated releases; those are skipped and the real one
    // closes the window.
    if (e->key() == Qt::Key_Escape && !e->isAutoRepeat())
        closeOwner();
    e->accept();
}

void PECALENDAR::focusInEvent(QFocusEvent *e)
{
    // Getting the focus back is what ends a year edit: the open editor's year is applied here.
    QWidget::focusInEvent(e);
    HANDLEYEARSLE();
}

bool PECALENDAR::COMMAND(int id)
{
    if (id < 3001 || id > 3012)
        return false;
    // Ids 3001 to 3012 stand for January to December and become a relative move. With November
    // current, 3003 gives 3 - 11 = -8 and MOVEMONTHS() lands on month 3.
    MOVEMONTHS((id - 3000) - current_.month());
    return true;
}

// --- month menu and year editor ---

void PECALENDAR::EDITMONTH()
{
    delete monthMenu_.data();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("MonthMenu"));
    for (int i = 1; i <= 12; ++i) {
        QAction *action = menu->addAction(monthNames_.at(i - 1));
        action->setData(3000 + i);
        connect(action, &QAction::triggered, this, [this, i] { COMMAND(3000 + i); });
    }
    // The deletion waits for the event loop, so the chosen action still exists to send its
    // triggered signal after the menu has hidden. popup() returns at once, so nothing here waits
    // for a choice.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    monthMenu_ = menu;
    menu->popup(mapToGlobal(QPoint(monthBox_.left(), monthBox_.bottom())));
}

// Opens the editor over the year in the caption. An editor already open is applied and removed
// first, so no more than one exists. The box comes from the last painted caption, and the spinner
// sits to its right, level with its bottom edge.
void PECALENDAR::EDITYEAR()
{
    HANDLEYEARSLE();
    const int left = yearBox_.left(), top = yearBox_.top();
    const int w = yearBox_.right() - yearBox_.left() + 1;
    const int h = yearBox_.bottom() - yearBox_.top();
    auto *editor = new PECALENDARSLE(this, -1, QPoint(left, top), QSize(w, h));
    editor->setObjectName(QStringLiteral("OYEARSLE"));
    editor->hide();
    editor->OBEYFOCUS(true);
    editor->PROCESSENTERKEY(true);
    editor->FOCUSSELECT = 0; // the whole year selected, ready to be typed over

    auto *spinner = new PECALENDARSPINNER(this, 1102);
    spinner->setObjectName(QStringLiteral("YEARSPINNER"));
    spinner->setGeometry(left + w, top + h - 20, 20, 20);
    // These limits hold for whichever side the range leaves open.
    int low = 1752, high = 2999;
    if (range_) {
        if (range_->MIN().isValid())
            low = range_->MIN().year();
        if (range_->MAX().isValid())
            high = range_->MAX().year();
    }
    spinner->setRange(low, high);
    spinner->setPosition(current_.year());
    spinner->setBuddy(editor);
    connect(spinner, &PECALENDARSPINNER::deltaPos, this, &PECALENDAR::openYearSpin);

    editor->setText(QStringLiteral("%1").arg(current_.year(), 4));
    // The members are set before the editor takes the focus, since HANDLEYEARSLE() relies on them
    // when the focus comes back.
    OYEARSLE = editor;
    spinner_ = spinner;
    editor->show();
    spinner->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->selectAll();
}

void PECALENDAR::openYearSpin(int position, int change)
{
    if (OYEARSLE)
        OYEARSLE->setText(QString::number(position + change));
}

void PECALENDAR::HANDLEYEARSLE()
{
    if (!OYEARSLE)
        return;
    PECALENDARSLE *editor = OYEARSLE;
    PECALENDARSPINNER *spinner = spinner_;
    // The members are cleared before anything is hidden. Hiding the editor can send the focus back
    // to the calendar, which enters this method again; it then finds nothing to do, and the year
    // is not applied twice.
    OYEARSLE = nullptr;
    spinner_ = nullptr;
    // The typed year becomes a relative move: "1996" with 1990 current gives 6.
    const int years = leadingNumber(editor->text()) - current_.year();
    editor->hide();
    // Deleted later because PROCESSENTER() of this very editor may still be running.
    editor->deleteLater();
    if (spinner) {
        spinner->hide();
        spinner->deleteLater();
    }
    MOVEYEARS(years);
}

// --- geometry and mouse ---

QRect PECALENDAR::cellRect(int row, int column) const
{
    const int cw = cellWidth(), ch = cellHeight();
    return QRect(gridLeft_ + (column - 1) * cw, gridTop_ + row * ch, cw, ch);
}

// Fills in row and column in the numbering of CASTROWCOL2DATE() and answers false over the header
// and the weekday names. The divisors are held to at least 1 so that a very small control does not
// divide by zero.
bool PECALENDAR::ISMOUSEINCALENDAR(const QPoint &pos, int &row, int &column) const
{
    const int ch = std::max(1, cellHeight()), cw = std::max(1, cellWidth());
    row = (pos.y() - HeaderHeight) / ch;
    column = pos.x() / cw + 1;
    return pos.y() > HeaderHeight + ch && row > 0 && column > 0;
}

void PECALENDAR::mousePressEvent(QMouseEvent *e)
{
    int row = 0, column = 0;
    if (ISMOUSEINCALENDAR(e->position().toPoint(), row, column)) {
        const QDate date = CASTROWCOL2DATE(row, column);
        if (e->button() == Qt::RightButton && ISINHOLIDAY(date) > 0 && ownerHolidayClicks_)
            callOwner("ONHOLIDAYDATERIGHTCLICK", date);
    }
    e->accept();
}

void PECALENDAR::mouseReleaseEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    // An open year edit is settled before the click is interpreted, so the click acts on the year
    // just typed. The direct call also covers the case where setFocus() brings no focus event.
    HANDLEYEARSLE();
    const QPoint pos = e->position().toPoint();
    e->accept();
    if (pos.y() <= HeaderHeight) {
        // The outer 20 pixels at each end of the header hold the arrows. Between them the
        // caption's own boxes decide what is edited.
        if (pos.x() < 20)
            MOVEMONTHS(-1);
        else if (pos.x() > gridRight_ - 20)
            MOVEMONTHS(1);
        else if (monthBox_.contains(pos))
            EDITMONTH();
        else if (yearBox_.contains(pos))
            EDITYEAR();
        return;
    }
    const int ch = std::max(1, cellHeight()), cw = std::max(1, cellWidth());
    const int row = (pos.y() - HeaderHeight) / ch;
    const int column = pos.x() / cw + 1;
    if (row <= 0 || column <= 0)
        return;
    const QDate date = CASTROWCOL2DATE(row, column);
    if (outOfRange(date))
        return;
    // The grid's blank cells belong to neighbouring months, and a click on them changes nothing.
    if (date.year() == current_.year() && date.month() == current_.month())
        moveInPlace(date);
}

void PECALENDAR::mouseDoubleClickEvent(QMouseEvent *e)
{
    e->accept();
    int row = 0, column = 0;
    if (!ISMOUSEINCALENDAR(e->position().toPoint(), row, column))
        return;
    const QDate date = CASTROWCOL2DATE(row, column);
    if (outOfRange(date))
        return;
    if (date.year() == current_.year() && date.month() == current_.month()) {
        // The first click of the pair has normally made the day current
        // already; make sure of it for an event sequence that skipped it.
        if (date != current_)
            moveInPlace(date);
        choose();
    }
}

void PECALENDAR::mouseMoveEvent(QMouseEvent *e)
{
    e->accept();
    if (holidays_.isEmpty())
        return;
    int row = 0, column = 0;
    if (!ISMOUSEINCALENDAR(e->position().toPoint(), row, column))
        return;
    const QDate date = CASTROWCOL2DATE(row, column);
    // The tip is set again only when the pointer enters another day, not on each move within one
    // cell.
    if (date == hovered_)
        return;
    const int holiday = ISINHOLIDAY(date);
    setToolTip(holiday > 0 ? holidays_.at(holiday - 1).tip : QString());
    hovered_ = date;
}

// --- painting ---

void PECALENDAR::paintEvent(QPaintEvent *)
{
    if (surfaceStale_) {
        // Cleared before drawing, so that a change of month made by the owner's handler during
        // EXPOSE() marks the surface stale again instead of being lost.
        surfaceStale_ = false;
        EXPOSE();
    }
    QPainter p(this);
    p.drawImage(0, 0, surface_);
}

// Redraws the whole month into the stored image. The highlight comes last because it paints over a
// finished cell, and dc_ is put back so that it never points to a painter that has ended.
void PECALENDAR::EXPOSE()
{
    surface_.fill(palette().color(QPalette::Button));
    QPainter p(&surface_);
    QPainter *previous = dc_;
    dc_ = &p;
    DRAW3DBOX(0, 0, gridRight_, gridTop_ - 1);
    DRAWOUTLINE();
    DRAWDAYS();
    DRAWARROWS();
    HIGHLIGHTDAY();
    dc_ = previous;
}

void PECALENDAR::DRAW3DBOX(int left, int top, int right, int bottom)
{
    if (!dc_)
        return;
    QPainter &p = *dc_;
    p.setPen(White);
    // Light on the left and top, dark on the right and bottom, gives a raised look. Each line
    // leaves its end pixel to the next one, so every corner is drawn once.
    lineTo(p, QPoint(left, bottom), QPoint(left, top));
    lineTo(p, QPoint(left, top), QPoint(right, top));
    p.setPen(Grey);
    lineTo(p, QPoint(right, top), QPoint(right, bottom));
    lineTo(p, QPoint(right, bottom), QPoint(left, bottom));
}

void PECALENDAR::DRAWOUTLINE()
{
    if (!dc_)
        return;
    QPainter &p = *dc_;
    const int cw = cellWidth(), ch = cellHeight();
    for (int i = 1; i <= 6; ++i) {
        const int y = gridTop_ + i * ch;
        // A light line with a dark one just beside it makes the grid look engraved.
        p.setPen(White);
        lineTo(p, QPoint(gridLeft_, y), QPoint(gridRight_, y));
        p.setPen(Grey);
        lineTo(p, QPoint(gridLeft_, y + 1), QPoint(gridRight_, y + 1));
    }
    for (int i = 1; i <= 6; ++i) {
        const int x = gridLeft_ + i * cw;
        p.setPen(White);
        lineTo(p, QPoint(x, gridTop_), QPoint(x, gridBottom_));
        p.setPen(Grey);
        lineTo(p, QPoint(x + 1, gridTop_), QPoint(x + 1, gridBottom_));
    }
}

void PECALENDAR::DRAWARROWS()
{
    if (!dc_)
        return;
    QPainter &p = *dc_;
    p.save();
    p.setPen(Black);
    p.setBrush(Black);
    // Both triangles lie within the 20-pixel strips that mouseReleaseEvent() treats as arrows.
    p.drawPolygon(QPolygon({QPoint(10, 13), QPoint(14, 9), QPoint(14, 17)}), Qt::WindingFill);
    p.drawPolygon(QPolygon({QPoint(gridRight_ - 10, 13), QPoint(gridRight_ - 14, 9),
                            QPoint(gridRight_ - 14, 17)}),
                  Qt::WindingFill);
    p.restore();
}

QFont PECALENDAR::holidayFont() const
{
    QFont f(QStringLiteral("Times New Roman"));
    // Ten points converted to pixels: at 96 dots per inch, 96 * 10 / 72 = 13.
    f.setPixelSize(std::max(1, logicalDpiY() * 10 / 72));
    f.setWeight(QFont::Bold);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    return f;
}

void PECALENDAR::drawDayNumber(const QDate &date)
{
    // The same row formula as CURRENTROWNUMBER(), but for any date. The caller chooses pen and
    // font and makes sure dc_ is set.
    const int row = (date.day() + CASTDATE2COLUMN(firstOfMonth(date)) - 2) / 7 + 1;
    const QRect textBox = cellRect(row, CASTDATE2COLUMN(date)).translated(0, 2);
    dc_->drawText(textBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                  QStringLiteral("%1").arg(date.day(), 2));
}

void PECALENDAR::DRAWDAYS()
{
    if (!dc_)
        return;
    QPainter &p = *dc_;
    const QDate f = firstOfMonth(current_);
    const QDate l = lastOfMonth(current_);
    // The owner is told before any day is drawn, so a holiday list changed during this call
    // already counts in this pass.
    if (ownerMonthYearMoves_)
        callOwner("ONMONTHYEARMOVE", current_);

    // Caption: month name and year, centred over the whole control width.
    p.save();
    QFont captionFont = font();
    captionFont.setBold(true);
    p.setFont(captionFont);
    const QFontMetrics fm(captionFont);
    const QString month = monthNames_.at(f.month() - 1);
    const QString year = QStringLiteral("%1").arg(f.year(), 4);
    const QString caption = month + QLatin1Char(' ') + year;
    const int boxWidth = controlWidth_, boxHeight = HeaderHeight - 2;
    const int cx = fm.horizontalAdvance(caption), cy = fm.height();
    const int x = floorDiv(boxWidth, 2) - floorDiv(cx, 2);
    const int y = floorDiv(boxHeight, 2) - floorDiv(cy, 2);
    const QRect captionBox(0, 0, boxWidth, boxHeight);
    p.fillRect(captionBox, palette().color(QPalette::Button));
    // Keeps a caption too long for the header from running into the grid; the restore below lifts
    // the clip.
    p.setClipRect(captionBox);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(x, y, cx + 1, cy), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    // The blank after the month belongs to the month's box, so the two boxes meet without a gap.
    // They are kept for mouseReleaseEvent() and EDITYEAR().
    const int monthRight = x + fm.horizontalAdvance(month + QLatin1Char(' '));
    monthBox_ = QRect(QPoint(x, y), QPoint(monthRight, boxHeight));
    yearBox_ =
        QRect(QPoint(monthRight, y), QPoint(monthRight + fm.horizontalAdvance(year), boxHeight));
    p.restore();

    // Weekday names.
    p.save();
    // The control's own font stands in for the system's stock ANSI
    // variable-pitch font, which this platform does not have.
    const QFont dayFont = font();
    const QFont holidayText = holidayFont();
    p.setFont(dayFont);
    const QDate reference(1996, 10, 20); // a Sunday
    const int cw = cellWidth(), ch = cellHeight();
    for (int i = 0; i < 7; ++i) {
        // Only the weekday of the reference matters. With weekStart() 2, the first column is 21
        // October 1996, a Monday.
        const QDate d = reference.addDays(weekStart() - 1 + i);
        // With Sunday first the weekend is the two outer columns; with Monday first it is the last
        // two.
        const bool weekend = weekStart() == 1 ? (i == 0 || i == 6) : (i == 5 || i == 6);
        p.setPen(weekend ? Red : Black);
        p.drawText(QRect(gridLeft_ + i * cw, gridTop_ + 1, cw, ch), Qt::AlignHCenter | Qt::AlignTop,
                   englishDayName(weekday(d)).left(3));
    }

    // Day numbers.
    for (QDate d = f; d <= l; d = d.addDays(1)) {
        const int holiday = ISINHOLIDAY(d);
        if (holiday > 0) {
            const int row = (d.day() + CASTDATE2COLUMN(f) - 2) / 7 + 1;
            const QRect cell = cellRect(row, CASTDATE2COLUMN(d));
            // The fill starts beyond the light and dark grid lines at the cell's left and top, so
            // they stay visible.
            p.fillRect(QRect(cell.left() + 3, cell.top() + 2, cw - 3, ch - 2),
                       CREATEBRUSHFROMHOLIDAY(holiday));
            p.setPen(Red);
            p.setFont(holidayText);
        } else {
            p.setPen(outOfRange(d) ? OutOfRangeGrey : Black);
            p.setFont(dayFont);
        }
        drawDayNumber(d);
    }
    p.restore();
}

void PECALENDAR::HIGHLIGHTDAY()
{
    // The owner hears of the day even when there is no painter. Since EXPOSE() ends here too, a
    // full redraw also calls the handler, not just a move to another day.
    if (ownerDayMoves_)
        callOwner("ONDAYMOVE", current_);
    if (!dc_)
        return;
    QPainter &p = *dc_;
    const QRect cell = cellRect(CURRENTROWNUMBER(), CURRENTCOLUMNNUMBER());
    p.save();
    // The palette's highlight colours stand in for the system's active
    // caption colours, which Qt does not give.
    p.fillRect(cell.adjusted(1, 1, -1, -1), palette().color(QPalette::Highlight));
    p.setFont(font());
    p.setPen(ISINHOLIDAY(current_) > 0 ? Red : palette().color(QPalette::HighlightedText));
    drawDayNumber(current_);
    p.restore();
}

// Puts the current day's cell back to its plain or holiday look. It must run while current_ still
// names the day being left.
void PECALENDAR::UNHIGHLIGHTDAY()
{
    if (!dc_)
        return;
    QPainter &p = *dc_;
    const QRect cell = cellRect(CURRENTROWNUMBER(), CURRENTCOLUMNNUMBER());
    const QRect box(cell.left() + 1, cell.top() + 1, cell.width() - 1, cell.height() - 1);
    p.save();
    const int holiday = ISINHOLIDAY(current_);
    if (holiday > 0) {
        p.fillRect(box, CREATEBRUSHFROMHOLIDAY(holiday));
        p.setPen(Red);
        p.setFont(holidayFont());
    } else {
        p.fillRect(box, palette().color(QPalette::Button));
        p.setPen(Black);
        p.setFont(font());
    }
    drawDayNumber(current_);
    p.restore();
    // The fill covers the dark grid lines just inside the cell's left and top, so the outline is
    // drawn again.
    DRAWOUTLINE();
}
