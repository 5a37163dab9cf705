// The date fields and the calendar dialog they open.
#include "controls/datesle.h"

#include "common/bell.h"
#include "common/clock.h"
#include "controls/dialogbuilder.h"
#include "controls/dialogresource.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMetaMethod>

// --- context menu ---

PEDATESLECONTEXTMENU::PEDATESLECONTEXTMENU(RIGHTSLE *field) : QMenu(field)
{
    setObjectName(QStringLiteral("PEDateSleContextMenu"));
    file_ = addMenu(QStringLiteral("&File"));
    file_->setObjectName(QStringLiteral("FILE"));
    // The submenu's action carries its id as data only. No triggered handler is connected to it,
    // so opening the submenu sends no command to the field.
    file_->menuAction()->setData(FILE);
    file_->menuAction()->setProperty("helpContext", QStringLiteral("File"));

    // The handlers below copy this guarded pointer. Once the field is destroyed it reads null, and
    // a late trigger does nothing.
    QPointer<RIGHTSLE> target(field);
    auto add = [&](int id, const QString &caption, const QString &description,
                   const QString &name) {
        QAction *action = file_->addAction(caption);
        action->setObjectName(name);
        action->setData(id);
        action->setStatusTip(description);
        connect(action, &QAction::triggered, this, [target, id] {
            if (target)
                target->COMMAND(id);
        });
        return action;
    };
    today_ = add(FILE_TODAY, QStringLiteral("&Today"), QStringLiteral("Today's Date"),
                 QStringLiteral("FILE_TODAY"));
    calendar_ = add(FILE_CALENDAR, QStringLiteral("&Calendar..."),
                    QStringLiteral("Open the calendar"), QStringLiteral("FILE_CALENDAR"));
}

// --- DATESLENOPB ---

DATESLENOPB::DATESLENOPB(QWidget *owner) : RIGHTSLE(owner)
{
    INIT();
}

DATESLENOPB::DATESLENOPB(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : RIGHTSLE(owner, id, origin, size)
{
    INIT();
}

::FIELDSPEC DATESLENOPB::DATEFS()
{
    ::FIELDSPEC spec;
    spec.name = QStringLiteral("DATEFS");
    spec.type = 'D';
    spec.length = 10;
    spec.picture = QStringLiteral("@D");
    return spec;
}

QString DATESLENOPB::blankDateText()
{
    // Two blanks, a slash, two blanks, a slash and four blanks make 10 characters, the length
    // DATEFS gives the field. Change the two together.
    return QStringLiteral("  /  /    ");
}

// Shared by both constructors. It runs while the object is still a DATESLENOPB, so the setVALUE
// called here is this class's own, even when a DATESLE is being built.
void DATESLENOPB::INIT()
{
    FIELDSPEC(DATEFS());
    menu_ = new PEDATESLECONTEXTMENU(this);
    setVALUE(QDate());
    const Qt::DayOfWeek first = QLocale().firstDayOfWeek();
    // Qt numbers Monday 1 and Sunday 7, while this field counts Sunday as 1 and Monday as 2, so
    // the value is mapped and not cast. With any other first day, such as Saturday, the field
    // keeps the value it already had.
    if (first == Qt::Monday)
        FIRSTDAYOFTHEWEEK = 2;
    else if (first == Qt::Sunday)
        FIRSTDAYOFTHEWEEK = 1;
}

bool DATESLENOPB::DISPATCH(QEvent *e)
{
    // Space sets today's date when it is released; pressed, it is typed into
    // no position of the date.
    if (e->type() == QEvent::KeyPress && !isReadOnly() &&
        static_cast<QKeyEvent *>(e)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent *>(e)->modifiers() == Qt::NoModifier)
        return true;
    // Acting on the release makes a held key count once: the releases that auto-repeat produces
    // are flagged and fall through to RIGHTSLE.
    if (e->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(e);
        // A field the user may not change keeps its date.
        const bool editable = !isReadOnly() && isEnabled();
        if (editable && !k->isAutoRepeat() && k->key() == Qt::Key_Space) {
            setVALUE(service<Clock>().today());
            setVALUECHANGED(true);
            return true;
        }
        if (editable && !k->isAutoRepeat() && k->key() == Qt::Key_F4) {
            SHOWCALENDAR();
            return true;
        }
    }
    return RIGHTSLE::DISPATCH(e);
}

void DATESLENOPB::FOCUSCHANGE(QFocusEvent *event)
{
    RIGHTSLE::FOCUSCHANGE(event);
    // A date that cannot be read is refused as the field is left: it beeps
    // and keeps its text, and the field gives no date for it.
    if (event->type() == QEvent::FocusOut && !isReadOnly() && isModified() && !isReadable())
        INVALIDACTION();
}

bool DATESLENOPB::isReadable() const
{
    return controls::isReadableDateText(text());
}

QDate DATESLENOPB::dateValue() const
{
    return textToDate(text());
}

QVariant DATESLENOPB::VALUE() const
{
    // The variant holds a QDate even when the field is blank, so it is valid while its date is
    // null. Callers must test the date, not the variant's isValid().
    return dateValue();
}

// Only a QDate or a QString can give a date. Any other type leaves the date null and ends as a
// blank field, just as a text that cannot be read does.
void DATESLENOPB::setVALUE(const QVariant &value)
{
    QDate date;
    if (value.typeId() == QMetaType::QDate)
        date = value.toDate();
    else if (value.typeId() == QMetaType::QString)
        date = textToDate(value.toString());
    // The base takes the value first. For a null date the blank text is then set over whatever the
    // base shows, so the separators remain visible.
    RIGHTSLE::setVALUE(date);
    if (!date.isValid())
        setText(blankDateText());
}

// The text goes in unchecked, so it need not be a date. VALUE then gives a null date while the
// text stays on show.
void DATESLENOPB::TEXTVALUE(const QString &newText)
{
    setText(newText);
}

void DATESLENOPB::contextMenuEvent(QContextMenuEvent *event)
{
    // The submenu is popped up directly, which puts its items one click away. popup() returns at
    // once, and the choice arrives later through the triggered handlers.
    menu_->fileMenu()->popup(event->globalPos());
    event->accept();
}

namespace
{

const char DateEditName[] = "tolvane_dateEdit";

// Beeps as a plain date edit is left with a typed date it cannot read; the
// text stays for the user to mend.
class PlainDateEdit : public QObject
{
  public:
    // As a child of the edit, the filter is destroyed with it, and parent() is the edit that
    // eventFilter compares against.
    explicit PlainDateEdit(QLineEdit *edit) : QObject(edit)
    {
        setObjectName(QString::fromLatin1(DateEditName));
        edit->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut && watched == parent() &&
            controls::holdsUnreadableDate(static_cast<QLineEdit *>(watched)))
            BEEP();
        // The event is passed on, never swallowed, so the edit still handles its own loss of
        // focus.
        return QObject::eventFilter(watched, event);
    }
};

// PlainDateEdit declares no Q_OBJECT, so the lookup cannot tell it from another QObject by type.
// The object name is the real mark and must stay unique among the edit's direct children.
bool isPlainDateEdit(const QLineEdit *edit)
{
    return edit->findChild<PlainDateEdit *>(QString::fromLatin1(DateEditName),
                                            Qt::FindDirectChildrenOnly) != nullptr;
}

} // namespace

// Calling this twice installs one filter. A DATESLENOPB is left alone because its FOCUSCHANGE
// already beeps, and a second filter would beep again.
void controls::takeDatesAsDateEdit(QLineEdit *edit)
{
    if (edit && !isDateEdit(edit))
        new PlainDateEdit(edit);
}

bool controls::isDateEdit(const QLineEdit *edit)
{
    return edit && (qobject_cast<const DATESLENOPB *>(edit) || isPlainDateEdit(edit));
}

// isModified() separates typed text from text set by the program, since QLineEdit::setText clears
// that flag. A null edit gives false through isDateEdit.
bool controls::holdsUnreadableDate(const QLineEdit *edit)
{
    return isDateEdit(edit) && !edit->isReadOnly() && edit->isEnabled() && edit->isModified() &&
           !isReadableDateText(edit->text());
}

bool controls::refuseUnreadableDate(QWidget *window)
{
    if (!window)
        return false;
    for (QLineEdit *date : window->findChildren<QLineEdit *>()) {
        // isHidden() is true only for an edit hidden itself. One on a page that is not showing is
        // still checked.
        if (date->isHidden() || !holdsUnreadableDate(date))
            continue;
        if (auto *own = qobject_cast<RIGHTSLE *>(date))
            own->INVALIDACTION();
        else
            BEEP();
        date->setFocus(Qt::OtherFocusReason);
        // The search stops at the first bad date, so the user gets one beep and one field to mend
        // at a time.
        return true;
    }
    return false;
}

// --- DATESLE ---
// The calendar picture is 16 x 15 pixels, not 26 x 21: in this platform's
// dialog font the wider button would leave the narrowest date fields of the
// forms (54 dialog units) too little room to show a whole date.

DATESLE::DATESLE(QWidget *owner) : DATESLENOPB(owner)
{
    ASSIGNIMAGE(QStringLiteral("rsle_CALUP"));
}

DATESLE::DATESLE(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : DATESLENOPB(owner, id, origin, size)
{
    ASSIGNIMAGE(QStringLiteral("rsle_CALUP"));
}

// --- the calendar dialog ---

DLGPECALENDARBASE::DLGPECALENDARBASE(QWidget *owner, RIGHTSLE *field) : QDialog(owner)
{
    build(owner, field);
}

// Creates the bare dialog only: CALENDAR() is null until build() has run.
DLGPECALENDARBASE::DLGPECALENDARBASE(QWidget *owner, DeferBuild) : QDialog(owner) {}

void DLGPECALENDARBASE::PREINIT(QWidget *, RIGHTSLE *) {}

void DLGPECALENDARBASE::POSTINIT(QWidget *, RIGHTSLE *) {}

void DLGPECALENDARBASE::build(QWidget *owner, RIGHTSLE *field)
{
    PREINIT(owner, field);
    setModal(true);
    controls::DialogResource resource;
    controls::loadDialogResource(QStringLiteral("_DLGPECALENDAR"), resource);
    controls::buildDialog(resource, this, this);
    // The size is frozen as buildDialog left it, and only when the resource states one.
    if (!resource.size.isEmpty())
        setFixedSize(size());

    // The month calendar in the place the resource gives it, inside a
    // one-pixel border.
    QRect place(1, 0, 225, 141);
    // The resource marks the calendar's place with a label. Its geometry is copied before it is
    // deleted, and the calendar later takes over its object name.
    if (auto *placed = findChild<QLabel *>(QStringLiteral("CALENDAR"))) {
        place = placed->geometry();
        delete placed;
    }
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("CALENDARFRAME"));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    frame->setGeometry(place);
    // The calendar is inset by one pixel on each side so the frame's line shows: the default 225 x
    // 141 place gives 223 x 139 at (1, 1).
    calendar_ =
        new PECALENDAR(frame, 100, QPoint(1, 1),
                       QSize(std::max(0, place.width() - 2), std::max(0, place.height() - 2)));
    calendar_->setObjectName(QStringLiteral("CALENDAR"));
    calendar_->setFocus(Qt::OtherFocusReason);

    setWindowTitle(QStringLiteral("Calendar"));
    setObjectName(QStringLiteral("_DLGPECALENDAR"));
    setProperty("hyperLabelDescription", QStringLiteral("Calendar"));
    // Runs last, because an override may use CALENDAR() and the finished window.
    POSTINIT(owner, field);
}

DLGPECALENDAR::DLGPECALENDAR(QWidget *owner, RIGHTSLE *field)
    : DLGPECALENDARBASE(owner, DeferBuild{})
{
    build(owner, field);
}

void DLGPECALENDAR::POSTINIT(QWidget *owner, RIGHTSLE *field)
{
    ODATESLE = field;
    QDate start = field ? textToDate(field->text()) : QDate();
    if (!start.isValid())
        start = service<Clock>().today();

    // First placement below the field; the field moves the dialog to its
    // final place before showing it.
    if (field) {
        // QRect's bottom is its last pixel row: for a field 20 high it is 19, and adding 1 gives
        // 20, the first row below the field.
        const QPoint corner =
            field->LALIGNCALENDARLEFT ? field->rect().bottomLeft() : field->rect().bottomRight();
        move(field->mapToGlobal(corner + QPoint(0, 1)));
    }

    PECALENDAR *calendar = CALENDAR();
    calendar->CURRENTDATE(start);
    if (field) {
        calendar->FIRSTDAYOFTHEWEEK(field->FIRSTDAYOFTHEWEEK);
        if (const auto range = field->DATERANGE())
            calendar->DATERANGE(range);
        // An empty list is not handed over, so the calendar's own list stands.
        if (!field->HOLIDAY().isEmpty())
            calendar->HOLIDAY(field->HOLIDAY());
    }

    // The owner and its flags are set after the calendar is filled, so a calendar event raised
    // during that set-up is not forwarded.
    owner_ = owner;
    ownerMonthYearMoves_ =
        RIGHTSLE::findOperation(owner, QStringLiteral("ONMONTHYEARMOVE"), 1) >= 0;
    ownerHolidayClicks_ =
        RIGHTSLE::findOperation(owner, QStringLiteral("ONHOLIDAYDATERIGHTCLICK"), 2) >= 0;
    ownerDayMoves_ = RIGHTSLE::findOperation(owner, QStringLiteral("ONDAYMOVE"), 1) >= 0;
}

void DLGPECALENDAR::takeHolidays(const QVariant &answer)
{
    HolidayList list;
    // An answer that is not a holiday list leaves the calendar's present list alone.
    if (holidaysFromVariant(answer, list))
        CALENDAR()->HOLIDAY(list);
}

void DLGPECALENDAR::ONDAYMOVE(const QDate &date)
{
    if (ownerDayMoves_ && owner_)
        takeHolidays(callWithDate(owner_, "ONDAYMOVE", date));
}

void DLGPECALENDAR::ONMONTHYEARMOVE(const QDate &date)
{
    if (ownerMonthYearMoves_ && owner_)
        takeHolidays(callWithDate(owner_, "ONMONTHYEARMOVE", date));
}

void DLGPECALENDAR::ONHOLIDAYDATERIGHTCLICK(const QDate &date)
{
    if (!ownerHolidayClicks_ || !owner_)
        return;
    // Only a flag was kept from the set-up, so the method's index is looked up again for the call.
    // Unlike the two move events, no answer is taken.
    const int index = RIGHTSLE::findOperation(owner_, QStringLiteral("ONHOLIDAYDATERIGHTCLICK"), 2);
    if (index < 0)
        return;
    // Q_ARG passes the type by name, so the pointer is first converted to the QDialog * the
    // owner's method declares.
    QDialog *dialog = this;
    owner_->metaObject()->method(index).invoke(owner_, Qt::DirectConnection,
                                               Q_ARG(QDialog *, dialog), Q_ARG(QDate, date));
}
