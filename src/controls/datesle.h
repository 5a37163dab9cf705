#pragma once
// The date fields of the forms and the calendar dialog they open.
//
//  - DATESLENOPB: an edit field holding a date (a field description of
//    type date in the program's date format). Space released sets today's
//    date, F4 released opens the calendar; its context menu offers "&Today"
//    and "&Calendar...". VALUE is a date (null when blank); TEXTVALUE is the
//    text as shown. What is typed goes through the date template
//    (dateentry.h): digits only, the separators stand, nothing past the end.
//    Leaving the field with a date that cannot be read beeps and keeps the
//    text; such a text is never taken (isReadable).
//  - DATESLE: the same with the calendar push button at its right end.
//  - DLGPECALENDAR: the modal calendar dialog around a month calendar. The
//    field creates it with (owner window, field), runs it and reads
//    DSELECTED: the chosen date, or a null date when cancelled. It forwards
//    the calendar's ONDAYMOVE(QDate), ONMONTHYEARMOVE(QDate) and
//    ONHOLIDAYDATERIGHTCLICK(QDialog *, QDate) to its owner window when that
//    window has such invokable methods; an answer that is a holiday list
//    (see holidaysFromVariant) becomes the calendar's holiday list.
#include "controls/monthcalendar.h"
#include "controls/rightsle.h"

#include <QDate>
#include <QDialog>
#include <QMenu>
#include <QPointer>

class QAction;
class QLineEdit;

// The date fields' context menu: a "&File" entry (FILE) holding "&Today"
// (FILE_TODAY, "Today's Date") and "&Calendar..." (FILE_CALENDAR, "Open the
// calendar"). Choosing an item hands its command id to the field.
class PEDATESLECONTEXTMENU : public QMenu
{
    Q_OBJECT
  public:
    static constexpr int FILE = 22579;
    static constexpr int FILE_TODAY = 22580;
    static constexpr int FILE_CALENDAR = 22581;

    explicit PEDATESLECONTEXTMENU(RIGHTSLE *field);

    QMenu *fileMenu() const { return file_; }

  private:
    QMenu *file_ = nullptr;
    QAction *today_ = nullptr;
    QAction *calendar_ = nullptr;
};

class DATESLENOPB : public RIGHTSLE
{
    Q_OBJECT
  public:
    explicit DATESLENOPB(QWidget *owner = nullptr);
    DATESLENOPB(QWidget *owner, int id, const QPoint &origin, const QSize &size);

    // The field description every date field starts with: type 'D', ten
    // characters, the date picture.
    static ::FIELDSPEC DATEFS();

    // Space and F4 released; everything else goes to RIGHTSLE.
    bool DISPATCH(QEvent *event) override;

    // Leaving the field with a typed date that cannot be read beeps; the
    // text stays. (A text the program put there, as "IN STOCK", is not
    // typed.)
    void FOCUSCHANGE(QFocusEvent *event) override;
    // True when the text reads as a date or is blank: what was typed can be
    // taken. A text that cannot be read ("13/45/2024", a half-typed date) is
    // never taken for a date: the window keeps the date it had.
    bool isReadable() const;

    // The date shown; a null date for a blank or unreadable text.
    QVariant VALUE() const override;
    QDate dateValue() const;
    // A date, or a date text in the program's date format; anything that is
    // no date blanks the field.
    void setVALUE(const QVariant &value) override;
    QString TEXTVALUE() const { return text(); }
    void TEXTVALUE(const QString &text);
    // The text of a blank date: blanks with the date separators.
    static QString blankDateText();

    PEDATESLECONTEXTMENU *CONTEXTMENU() const { return menu_; }

  protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void INIT();

    PEDATESLECONTEXTMENU *menu_ = nullptr;
};

class DATESLE : public DATESLENOPB
{
    Q_OBJECT
  public:
    explicit DATESLE(QWidget *owner = nullptr);
    DATESLE(QWidget *owner, int id, const QPoint &origin, const QSize &size);
};

namespace controls
{
// For a window that takes its dates as it closes (a dialog's OK): true, with
// a beep and the focus given to it, when a date edit of the window holds a
// typed date that cannot be read, so that the window takes nothing and
// stays open; false when every date can be taken.
bool refuseUnreadableDate(QWidget *window);

// A plain edit bound to a date field is told so once: from then on it takes
// a typed date it cannot read as a date edit does. Leaving it with such a
// text beeps and keeps the text; its binding never takes it (the field keeps
// its date, never an empty one); a take of the window's pending edit refuses
// it. A blank text reads as the empty date.
void takeDatesAsDateEdit(QLineEdit *edit);
// True for a date edit, and for a plain edit told so.
bool isDateEdit(const QLineEdit *edit);
// True when a date edit (or a plain edit told so) that can be typed into
// holds a typed text that cannot be read as a date.
bool holdsUnreadableDate(const QLineEdit *edit);
} // namespace controls

// The dialog window built from the resource "_DLGPECALENDAR" with the month
// calendar (control 100, CALENDAR) on it.
class DLGPECALENDARBASE : public QDialog
{
    Q_OBJECT
  public:
    DLGPECALENDARBASE(QWidget *owner, RIGHTSLE *field);
    PECALENDAR *CALENDAR() const { return calendar_; }

  protected:
    // For a subclass, which calls build() itself once it is constructed.
    struct DeferBuild {
    };
    DLGPECALENDARBASE(QWidget *owner, DeferBuild);
    // The two set-up steps around the building of the window.
    virtual void PREINIT(QWidget *owner, RIGHTSLE *field);
    virtual void POSTINIT(QWidget *owner, RIGHTSLE *field);
    // Builds the window and its calendar; the subclass calls it from its
    // constructor so that its own POSTINIT runs.
    void build(QWidget *owner, RIGHTSLE *field);

  private:
    PECALENDAR *calendar_ = nullptr;
};

class DLGPECALENDAR : public DLGPECALENDARBASE
{
    Q_OBJECT
    Q_PROPERTY(QDate DSELECTED READ dselected WRITE setDselected)
  public:
    DLGPECALENDAR(QWidget *owner, RIGHTSLE *field);

    // The chosen date; null until a date is chosen.
    QDate DSELECTED;
    QDate dselected() const { return DSELECTED; }
    void setDselected(const QDate &date) { DSELECTED = date; }
    // The field that opened the dialog.
    QPointer<RIGHTSLE> ODATESLE;

    // The calendar's events, forwarded to the owner window.
    Q_INVOKABLE void ONDAYMOVE(const QDate &date);
    Q_INVOKABLE void ONMONTHYEARMOVE(const QDate &date);
    Q_INVOKABLE void ONHOLIDAYDATERIGHTCLICK(const QDate &date);

    bool ownerHandlesDayMoves() const { return ownerDayMoves_; }
    bool ownerHandlesHolidayClicks() const { return ownerHolidayClicks_; }
    bool ownerHandlesMonthYearMoves() const { return ownerMonthYearMoves_; }

  protected:
    void POSTINIT(QWidget *owner, RIGHTSLE *field) override;

  private:
    void takeHolidays(const QVariant &answer);

    QPointer<QWidget> owner_;
    bool ownerDayMoves_ = false;
    bool ownerHolidayClicks_ = false;
    bool ownerMonthYearMoves_ = false;
};
