#pragma once
// RIGHTSLE: the single-line edit field every edit field of the control
// library is built on. On top of QLineEdit it routes keys and mouse messages
// by the kind of picture (date, number, time, plain text): numbers are typed
// from the right through the picture (numberentry.cpp), dates step with the
// keypad plus and minus keys and "T", Enter and the arrow keys move the
// focus, the caret can come back to where it was, and a bitmap push button
// at the right end of the field opens the calendar or the calculator
// pop-up next to the field.
//
// Subclasses (date, calculator, file, folder, search and timer fields)
// override DISPATCH, handle their own messages and pass the rest on to
// RIGHTSLE::DISPATCH. Operations named in SYMMETHOD / SYMCALCMETHOD are run by
// name: declare them Q_INVOKABLE (or as slots) without arguments.
#include "common/dates.h"
#include "controls/dateentry.h"
#include "controls/numberentry.h"

#include <QDate>
#include <QLineEdit>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "tables/dbserver.h" // FIELDSPEC

class QFocusEvent;
class QKeyEvent;
class SLEBUTTON;
class WMDATERANGE; // the calendar's date range (monthcalendar.h)

// One entry of a calendar's holiday list: the date, its tool-tip text and an
// optional background colour written as "red,green,blue" (decimal).
struct HolidayEntry {
    QDate date;
    QString tip;
    QString colour;
};
using HolidayList = QList<HolidayEntry>;

class RIGHTSLE : public QLineEdit
{
    Q_OBJECT
  public:
    // The field is created on `owner` (its parent window). A subclass that
    // has a Q_INVOKABLE POSTINIT() gets it called at the end of creation.
    explicit RIGHTSLE(QWidget *owner = nullptr);
    // With the creation arguments of a form's control: owner, control
    // identifier, origin and size (pixels).
    RIGHTSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size);
    int controlId() const { return controlId_; }
    ~RIGHTSLE() override;

    // --- exported fields (read and written by the calendar dialog and the
    // push button) ---
    // The pop-ups are window classes of the window registry
    // (controls/windows.h), opened by these names: the calendar class with
    // CalendarArgs (controls/windowargs.h) exposes its chosen date as the
    // property "DSELECTED" (a null QDate when cancelled); the calculator
    // class with CalculatorArgs exposes its result text as the property
    // "SEXPORT" (empty when cancelled). Both are dialogs.
    QString SYMCALANDARCLASS = QStringLiteral("DLGPECALENDAR");
    QString SYMCALCCLASS = QStringLiteral("POPUPCALC");
    bool LREMEMBERPOSITION = false;
    // Set by the push button just before it opens the pop-up, so that a
    // double click of the button never counts as "today".
    bool LSENDFROMBUTTON() const { return sendFromButton_; }
    void setLSENDFROMBUTTON(bool on) { sendFromButton_ = on; }
    QString SYMCALCMETHOD = QStringLiteral("SHOWCALC");
    QString SYMMETHOD = QStringLiteral("SHOWCALENDAR");
    int NDIRECTION = 1;              // Enter: 1 next control, 2 previous, else not handled
    unsigned FIRSTDAYOFTHEWEEK = 99; // 1 Sunday, 2 Monday, 99 not yet known
    bool LALIGNCALENDARLEFT = true;

    // --- message handling ---
    // Routes one event; true when it was consumed. Whatever is not consumed
    // goes on to QLineEdit's own handling.
    virtual bool DISPATCH(QEvent *event);
    // Caret placement on gaining the focus and caret memory on losing it.
    virtual void FOCUSCHANGE(QFocusEvent *event);

    // --- value ---
    // With a field description of type 'N': the number the field description
    // reads from the current text; otherwise the held value (inheritedValue).
    virtual QVariant VALUE() const;
    // The held value: what setVALUE last gave or, once the user has edited
    // the text, the text (a date for a date picture).
    virtual QVariant inheritedValue() const;
    // Sets the held value and shows it: a number through the picture or the
    // field description, a date in the current date format, anything else as text.
    virtual void setVALUE(const QVariant &value);
    // The value as text: empty for an empty value, text trimmed, a number
    // without leading blanks.
    QString TRIMVALUE() const;
    // The value as a number with leading zeros to LENGTH digits, no decimals.
    QString ZEROPAD() const;
    // The field's length: the description's length, else the picture's
    // template length, else the edit's maximum length.
    int LENGTH() const;
    // Modified mark (QLineEdit's) and value-changed flag.
    bool VALUECHANGED() const { return valueChanged_; }
    void setVALUECHANGED(bool changed) { valueChanged_ = changed; }

    // --- settings ---
    // Assigning true switches a setting on; assigning false leaves it as it is.
    void OBEYFOCUS(bool on);
    void PROCESSENTERKEY(bool on);
    void DOUBLEASTODAY(bool on);
    void PROCESSARROWKEYS(bool on);
    bool processEnterKey() const { return processEnterKey_; }
    bool processArrowKeys() const { return processArrowKeys_; }
    // Focus-selection mode: 0 select all, 1 select without trailing blanks,
    // 2 caret at the start (default), 3 caret at the picture's last edit
    // position.
    int FOCUSSELECT = 2;
    // Overwrite mode of the edit: 0 never, 1 always, 2 switched by the
    // field's own Insert toggle (default). With 1 or 2 and the toggle off, a
    // typed digit replaces the character after the caret.
    int OVERWRITE = 2;

    std::shared_ptr<WMDATERANGE> DATERANGE() const { return dateRange_; }
    void DATERANGE(std::shared_ptr<WMDATERANGE> range) { dateRange_ = std::move(range); }
    const HolidayList &HOLIDAY() const { return holiday_; }
    void HOLIDAY(const HolidayList &list) { holiday_ = list; }

    // --- picture and field description ---
    void PICTURE(const QString &picture);
    QString picture() const;
    void FIELDSPEC(const ::FIELDSPEC &spec);
    const ::FIELDSPEC *fieldSpec() const { return fieldSpec_ ? &*fieldSpec_ : nullptr; }
    void UPDATEFIELDSPEC(const ::FIELDSPEC &spec);
    void TYPE(QChar type);
    // The picture type letter ('N', 'C', 'D', 'L'); a null QChar without picture.
    QChar pictureType() const;
    void CREATEFORMATTEDSTRING(const QString &picture, QChar type, const QString &defaultTemplate);
    bool isNumberField() const; // picture type 'N', or a 'C' picture holding "99:99"
    bool isTimeField() const;   // a 'C' picture holding "99:99"
    bool isDateField() const;   // picture type 'D'

    // --- state carried over to the push button ---
    void READONLY(bool on);
    void ENABLE();
    void DISABLE();
    void SHOW();
    void HIDE();
    void SHOWPB();
    SLEBUTTON *PB() const;
    // Moves the field, and its button by the same distance.
    void ORIGIN(const QPoint &origin);
    void OWNERALIGNMENT(int code);
    int ownerAlignment() const { return ownerAlignment_; }
    // Selects characters start to finish (finish -1: to the end). The two
    // typed arguments leave no other value to refuse, so there is no
    // "Data Type Error" to raise.
    void SELECTION(int start, int finish);
    void setVisible(bool visible) override;

    // --- bound operations ---
    // Creates the push button at the right end of the field, showing the
    // bitmap resource of that name (matched without regard to case).
    virtual void ASSIGNIMAGE(const QString &bitmapName);
    // Next day (keypad plus, 0x6B), previous day (keypad minus, 0x6D), today
    // ("T" 0x54 or "t" 0x74).
    virtual void CALKEYDOWN(int code);
    virtual QString CURRENCYSYMBOL();
    // Gives the field description, when there is one, the picture in which
    // the formatted text placed the currency symbol.
    void placeCurrencyPicture(const QString &placed);
    int CURRENCYPOSITION() const { return currencyPosition_; }
    QString currencySymbolHeld() const { return currencySymbol_; }
    // The refused-keystroke beep.
    virtual void INVALIDACTION();
    virtual int PROCESSARROW(int virtualKey);
    virtual int PROCESSENTER();
    // One key-down or one typed character applied to the number text.
    virtual void PROCESSNUM(const EditKey &key);
    virtual bool RSLEPASTE();
    // The text read as a number (times multiplier), formatted by the
    // field description or the picture.
    virtual QString SETFIELD(const QString &text, int multiplier);
    // Places a pop-up next to the field on the screen.
    virtual void SETORIGIN(QWidget *popup);
    Q_INVOKABLE virtual void SHOWCALC();
    Q_INVOKABLE virtual void SHOWCALENDAR();
    // Context-menu commands of a date field: 22580 "&Today", 22581
    // "&Calendar..."; true when handled. A read-only field handles neither.
    bool COMMAND(int id);

    // The pop-up's top-left corner for a field with the given screen
    // rectangle, inside the desktop's work area.
    static QPoint popupOrigin(const QRect &field, const QRect &workArea, const QSize &popup);

    // Runs the operation of that name (a Q_INVOKABLE without arguments) on
    // the field; false when it has none.
    bool hasOperation(const QString &name) const;
    bool runOperation(const QString &name);
    // The index of obj's invokable method of that name (compared without
    // regard to case) taking that many arguments; -1 when it has none.
    static int findOperation(const QObject *obj, const QString &name, int argumentCount);
    // Posts the field a left-button double click, as its push button does.
    void postDoubleClick();

    // Number-entry working state: the whole number selected by a double
    // click (the next key replaces it), a minus waiting for the first digit,
    // the characters removed from number text before it is read, and the
    // caret when the field last lost the focus (-1 before that).
    bool LALLSELECTED() const { return allSelected_; }
    bool LNEGATIVEPENDING() const { return negativePending_; }
    const QString &CIGNORECHARS() const { return ignoreChars_; }
    int NLASTCARET() const { return lastCaret_; }

  protected:
    void setLALLSELECTED(bool on) { allSelected_ = on; }
    bool event(QEvent *event) override;
    // Shows a text the field itself built (number entry, date keys) and puts
    // the caret at `caret` as an empty selection; marks the value as typed.
    void showText(const QString &text, int caret);

  private:
    bool dispatchKey(QKeyEvent *key);
    // One key of a date field through the date template (dateentry.h).
    void enterDate(controls::DateKey key, QChar character = QChar());
    void pasteDate();
    NumberEntryField numberEntryField() const;
    void placeCaretOnFocus();
    QString formatValue(const QVariant &value) const;

    std::unique_ptr<RIGHTSLEFORMATTEDSTRING> formatted_;
    std::optional<::FIELDSPEC> fieldSpec_;
    QChar explicitType_;
    QPointer<SLEBUTTON> button_;
    std::shared_ptr<WMDATERANGE> dateRange_;
    HolidayList holiday_;
    QVariant value_;
    bool typed_ = false; // the text was edited since setVALUE
    bool valueChanged_ = false;
    bool obeyFocus_ = false;
    bool processEnterKey_ = true;
    bool processArrowKeys_ = false;
    bool doubleAsToday_ = false;
    bool insertOn_ = true;
    int ownerAlignment_ = 0;
    int controlId_ = 0;
    QString currencySymbol_;
    int currencyPosition_ = 0;
    bool sendFromButton_ = false;
    bool allSelected_ = false;
    bool negativePending_ = false;
    QString ignoreChars_;
    int lastCaret_ = -1;
};
