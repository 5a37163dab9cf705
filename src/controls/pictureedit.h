#pragma once
// OSTRELSLE: the single-line edit that edits its text through a picture, the
// cell editor of the data grid; and MYSLE, the plain single-line edit of the
// tab pages.
//
// OSTRELSLE keeps an edit buffer (SVALUE) with one character per template
// position and copies it into the window after every change, so the text on
// the screen is always a complete, formatted value. Each template character
// says what its position accepts; literals stay fixed; numbers fill from the
// right like a calculator display. Positions are 1-based: caret position p
// stands just before the buffer's character p.
//
// Use as a cell editor:
//   auto *edit = new OSTRELSLE(parent);
//   edit->setOwner(grid);             // the grid: ESCAPE() is called on it
//   edit->setAlignment(Qt::AlignRight); // numeric columns
//   edit->FIELDSPEC(spec);            // type and picture from the column
//   edit->TEXTVALUE(cellText);        // or VALUE(variant) for a typed value
//   ... the user edits ...
//   QVariant v = edit->VALUE();       // runs UPDATE() first
//   bool changed = edit->VALUECHANGED();
// Without a template (no picture, or "@" codes alone) the field is a plain
// QLineEdit: keys, clipboard and focus are its own.
#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <optional>

#include "controls/picture.h"
#include "tables/dbserver.h" // FIELDSPEC

class QKeyEvent;
class QFocusEvent;

class OSTRELSLE : public QLineEdit
{
    Q_OBJECT
  public:
    // How typing treats the character at the caret: Always overwrite, ByKey
    // (overwrite while the field's own Insert toggle is off, insert while it
    // is on; the Insert key switches it; the toggle starts off, as a keyboard
    // does) or Never (insert).
    enum class Overwrite { Always, ByKey, Never };

    explicit OSTRELSLE(QWidget *owner = nullptr);

    // --- settings ---
    QString PICTURE(const QString &picture); // parses it; returns the picture as kept
    QString PICTURE() const { return model_.picture; }
    void TYPE(const QString &type) { model_.type = type; }
    QString TYPE() const { return model_.type; }
    // Takes type and picture from the field description and resets the value (0
    // for a number, false for logic).
    void FIELDSPEC(const ::FIELDSPEC &spec);
    const ::FIELDSPEC *fieldSpec() const { return spec_ ? &*spec_ : nullptr; }
    // The object whose ESCAPE() (a Q_INVOKABLE or slot) Escape calls, and that
    // tells a cell editor (an item view) from a dialog field; the parent
    // widget when none is set.
    void setOwner(QObject *owner) { owner_ = owner; }
    QObject *owner() const;
    void setOverwrite(Overwrite mode) { overwrite_ = mode; }
    bool insertToggle() const { return insertOn_; }

    // --- value and text ---
    // Sets the type from the value and shows it formatted (an invalid value
    // shows the empty text).
    void USUALVALUE(const QVariant &value);
    // Puts a text into the field and turns it into the value; returns it.
    QString TEXTVALUE(const QString &text);
    QString TEXTVALUE() const { return text(); }
    // The direct value: shown formatted, stored as given, not modified.
    void VALUE(const QVariant &value);
    // The value, after bringing an edit in (UPDATE).
    QVariant VALUE();
    // Turns the edited text into the value and normalises the text; runs on
    // leaving the field and when the value is read.
    OSTRELSLE *UPDATE();
    // False for a date that cannot be read (a blank one can): UPDATE leaves
    // such a text as it is, and the value with it.
    bool readable() const;
    bool VALUECHANGED() const { return valueChanged_; }
    bool MODIFIED() const { return isModified(); }
    QString EMPTYVALUE() const { return model_.emptyValue(); }

    // --- template ---
    const QString &STEMPLATE() const { return model_.templ; }
    bool LWITHOUTDECIMALS() const { return model_.withoutDecimals; }
    QChar WDECSEP() const { return model_.decimalSeparator; }
    QChar WTHOUSSEP() const { return model_.thousandsSeparator; }
    int ITEMPLLEN() const { return model_.length(); }
    int DECIMALPOS() const { return model_.decimalPos(); }
    bool ISEDITPOS(int n) const { return model_.isEditPos(n); }
    // Defaults: from the caret minus 1 / the caret plus 1.
    int PREVEDITPOS(std::optional<int> n = std::nullopt) const;
    int NEXTEDITPOS(std::optional<int> n = std::nullopt) const;
    bool MATCHESTEMPLCHAR(QChar c, QChar t, bool blankOK = false) const
    {
        return model_.matches(c, t, blankOK);
    }
    bool ISVALIDCHAR(QChar c, int n, bool blankOK = false) const
    {
        return model_.isValidChar(c, n, blankOK);
    }

    // --- buffer ---
    const QString &SVALUE() const { return buffer_; }
    void PUTCHAR(QChar c, int n);
    void UPDATEEDITOWNER();
    // The caret as a 1-based position.
    int caret() const { return cursorPosition() + 1; }
    void setCaret(int position);

    // --- editing ---
    virtual bool DISPATCH(QEvent *event);
    virtual bool KEYEVENT(QKeyEvent *event);
    bool PROCESSCHAR(QChar c);
    void INSERTCHAR(QChar c = u' ', std::optional<int> n = std::nullopt);
    void DELETECHAR(std::optional<int> n = std::nullopt);
    void DELETESELECTION(int first, int end);
    bool PASTE();
    bool CUT();
    void COPY() { copy(); }
    void UNDO() { undo(); }
    virtual void INVALIDACTION();
    // True while typing overwrites the character at the caret.
    bool ISOVERWRITEMODEENABLED() const;

  signals:
    // A refused keystroke (sounded as a beep).
    void invalidAction();

  protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    virtual void FOCUSCHANGE(QFocusEvent *event);

  private:
    bool templated() const { return !model_.templ.isEmpty(); }
    // True when some place of the template takes the character.
    bool acceptedAnywhere(QChar c) const;
    bool inItemView() const;
    QChar bufAt(int n) const;
    void setBufAt(int n, QChar c);
    // After a deletion in a number or date: the caret leaves a literal.
    void caretOffLiteral();
    void selection(int &start, int &end) const; // 0-based, end exclusive

    PictureTemplate model_;
    QString buffer_;
    QVariant value_;
    std::optional<::FIELDSPEC> spec_;
    bool valueChanged_ = false;
    QPointer<QObject> owner_;
    Overwrite overwrite_ = Overwrite::ByKey;
    bool insertOn_ = false;
};

// The plain single-line edit of the tab pages: a click into an empty field
// from elsewhere puts the caret at the start, and Escape closes the window
// the field belongs to. Nothing is swallowed.
class MYSLE : public QLineEdit
{
    Q_OBJECT
  public:
    explicit MYSLE(QWidget *parent = nullptr);
    // The window Escape closes. Unless one is set, the window that holds the
    // field or its page: its own top-level window, or the window in a frame
    // of the main window's area.
    void setOwnerWindow(QWidget *window) { ownerWindow_ = window; }
    QWidget *ownerWindow() const;
    bool DISPATCH(QEvent *event);

  protected:
    bool event(QEvent *event) override;

  private:
    QPointer<QWidget> ownerWindow_;
    bool clickFocus_ = false; // the focus came with a click not yet seen
};
