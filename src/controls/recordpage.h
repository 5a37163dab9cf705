#pragma once
// The record page: a page of a window that shows and edits the current record
// of the window's one table object, the base of the inventory item pages, the
// client pages and the invoice pages.
//
// A page is built from the dialog resource of its class name when there is
// one (else it is an empty page of the given size). Each control whose name
// is a field of the record server is bound to it: it shows that field of the
// server's current record and a value entered in it is written into the field
// when the control is left (or, for a check box or a list, when it is clicked
// or chosen; for a memo edit, when bindMemoEdits is on, when it is left),
// and before a command, a save or a close of the window takes the edit still
// being typed (controls/pendingedit.h).
//
// The record server is the window's one table object: no page keeps a record
// position of its own, but each remembers the record it shows. Every move of
// the server refreshes the page; a field written on any page or in the grid
// refreshes that control on every page. What the page writes is only what
// was typed into a control (an entry rule that rewrites the text counts as
// typing), and only into the record it shows: before a move it writes what
// was typed into the record being left; a page whose server was moved
// without it (its notices suspended) shows the new record and writes
// nothing. A write takes the record lock for itself (RECLOCK), which reads
// the record again, commits and releases it, as the grid does, since a
// shared table takes no unlocked write.
//
// "<" and ">" (UPBUTTON, DOWNBUTTON) step the server one record in its order
// and view: ">" at the end greys itself and leaves the last record current,
// "<" at the beginning greys itself; each enables the other again.
//
// Accessors: read(name) and write(name, value), and for each bound control a
// named pair made with RECORDPAGE_ACCESSOR.
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "tables/dbserver.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace controls
{

// The record a window's controls show, remembered by record number, so that
// what was typed is written only into it: a window whose table was moved
// without it (its notices suspended) shows the table's record again and
// writes nothing.
class ShownRecord
{
  public:
    static quint32 of(const DBSERVER &t) { return t.Used() && !t.EOF_() ? t.RecNo() : 0; }
    void note(const DBSERVER &t) { recno_ = of(t); }
    void forget() { recno_ = 0; }
    bool still(const DBSERVER &t) const { return of(t) == recno_; }

  private:
    quint32 recno_ = 0;
};

class RecordPage : public QWidget
{
    Q_OBJECT
  public:
    // Builds the page `className` on `owner`; a page without a resource is
    // `emptySize` dialog units large.
    RecordPage(QWidget *owner, const QString &className, int controlId = 0,
               const QSize &emptySize = QSize(560, 261));
    ~RecordPage() override;

    const QString &className() const { return className_; }
    QWidget *Owner() const { return owner_; }

    // Attaches the record server (not owned): the page shows its current
    // record from now on and follows its notices.
    void Use(DBSERVER *server);
    DBSERVER *Server() const { return server_; }

    // The value under a control's name: for a bound control the field of
    // the current record, for a plain input its text or check state.
    QVariant read(const QString &name) const;
    // Stores the value under that name (into the field for a bound control)
    // and returns it.
    QVariant write(const QString &name, const QVariant &value);

    QPushButton *OCCUPBUTTON() const { return up_; }
    QPushButton *OCCDOWNBUTTON() const { return down_; }

    // Shows the current record in every bound control again.
    void refreshControls();

    // Enter moves to the next input as Tab does, the up and down arrows to
    // the previous and next input.
    void setEnterMovesFocus(bool on) { enterMoves_ = on; }
    // Multi-line edits named for a memo or text field are bound too (off:
    // a page that shows its memo itself).
    void setBindMemoEdits(bool on) { bindMemos_ = on; }
    // An edit selects its text up to its last non-blank character when it
    // receives the focus, unless its resource gives it a focus-selection
    // mode of its own (controls/focusselect.h). RIGHTSLE and its date
    // fields place the caret by their own mode.

  public slots:
    void UPBUTTON();
    void DOWNBUTTON();

    // A notice of the record server: the ordinary handling refreshes a
    // changed field's control (code -1) or every control (codes above 2).
    virtual void NOTIFY(int code, const QVariant &description);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Writes a field of the record the page shows under its record lock;
    // when the server was moved without the page, the page shows the new
    // record and nothing is written.
    bool putField(const QString &field, const QVariant &value);
    // The "<" and ">" buttons: those of the resource, else made at these
    // places (dialog units); bold 16-point, tips "Pevious item" and "Next
    // item", ">" the default button, neither takes the focus.
    void makeArrows(const QRect &upRect, const QRect &downRect);
    // Shows one bound field's value in its control again.
    void showField(const QString &field);
    // Writes what was typed into the bound edits and not yet taken, into
    // the record the page shows.
    void takeTypedValues();

  private:
    void bindControls();
    void takeInput(QWidget *control);
    bool typed(const QString &field, const QLineEdit *edit) const;
    void takeEdit(const QString &field, QLineEdit *edit);
    // Writes a bound memo's text when it was changed since it was shown.
    void takeMemo(QPlainTextEdit *memo);
    // True when the server stands on the record the page shows; else the
    // page shows the server's record now.
    bool atShownRecord();
    // Writes a field of the server's current record under its record lock.
    bool putCurrent(const QString &field, const QVariant &value);

    QString className_;
    QPointer<QWidget> owner_;
    QPointer<DBSERVER> server_;
    QMetaObject::Connection connection_;
    QHash<QString, QWidget *> bound_; // field name -> control
    QHash<QString, QVariant> plain_;  // values under names that are no field
    QSet<QString> typed_;             // fields typed into since they were shown
    ShownRecord shown_;
    QPushButton *up_ = nullptr;
    QPushButton *down_ = nullptr;
    bool showing_ = false;
    bool enterMoves_ = false;
    bool bindMemos_ = false;
};

// True when a command put a value into the edit for its window to write as
// typed (the calculator, the calendar, today's date): the edit is marked
// modified or its value changed. clearTypedMark takes the marks away.
bool markedTyped(const QLineEdit *edit);
void clearTypedMark(QLineEdit *edit);

// The text a field's value shows as in a page edit: text without trailing
// blanks, numbers with the field's decimals, dates in the program's format.
QString fieldText(const QVariant &value, char type, int decimals);
// The value an edit's text stands for in a field of that type.
QVariant fieldValue(const QString &text, char type);

} // namespace controls

// One named read and write accessor pair for a bound control.
#define RECORDPAGE_ACCESSOR(NAME)                                                                  \
    QVariant NAME() const                                                                          \
    {                                                                                              \
        return read(QStringLiteral(#NAME));                                                        \
    }                                                                                              \
    QVariant NAME(const QVariant &value)                                                           \
    {                                                                                              \
        return write(QStringLiteral(#NAME), value);                                                \
    }
