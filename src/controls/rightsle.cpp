// The edit field base: message routing, date keys, Enter and arrows, caret
// memory, read-only state, the push button and the pop-ups. The number entry
// half of the class is in numberentry.cpp.
#include "controls/rightsle.h"

#include "common/bell.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/modal.h"
#include "common/text.h"
#include "controls/bitmapbuttons.h"
#include "controls/dateentry.h"
#include "controls/windowargs.h"
#include "controls/windows.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <cmath>

namespace
{

// The control characters of Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z.
bool isClipboardControlChar(int code)
{
    return code == 3 || code == 22 || code == 24 || code == 26;
}

// Tests the letter alone, so each caller checks for Ctrl itself.
bool isClipboardLetter(int key)
{
    return key == Qt::Key_X || key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_Z;
}

// The pop-up dialog of the named window class; null when the class is not
// registered or makes no dialog.
QDialog *popupDialog(const QString &className, QWidget *owner, const std::any &arguments)
{
    // The caller owns the dialog it gets back and deletes it after reading its result, as
    // SHOWCALENDAR and SHOWCALC do.
    QWidget *made = controls::makeWindow(className, owner, arguments);
    auto *dialog = qobject_cast<QDialog *>(made);
    // The cast is null both for no window and for a window of another kind. Deleting null does
    // nothing, so one branch serves both and a window that is no dialog does not leak.
    if (!dialog)
        delete made;
    return dialog;
}

// The grid whose cell the field edits: the item view whose viewport holds
// the field, which its delegate made as the cell's editor; null otherwise.
QAbstractItemView *cellEditorGrid(const QWidget *field)
{
    QWidget *parent = field->parentWidget();
    // A cell editor is a child of the view's viewport, which makes the view its grandparent. The
    // check of viewport() below rejects a field that sits in some other child of an item view.
    auto *view = parent ? qobject_cast<QAbstractItemView *>(parent->parentWidget()) : nullptr;
    return view && view->viewport() == parent ? view : nullptr;
}

// Runs a step after the window system's own handling of the current event.
template <typename F> void post(QObject *target, F &&step)
{
    // A queued call runs from the event loop once the current handler has returned. Qt drops it
    // when the target is destroyed first, so a step may capture its target.
    QMetaObject::invokeMethod(target, std::forward<F>(step), Qt::QueuedConnection);
}

} // namespace

RIGHTSLE::RIGHTSLE(QWidget *owner) : QLineEdit(owner)
{
    ignoreChars_ = QString(thousandsSeparator()) + QStringLiteral("()$ ");
    // The edit emits textEdited for the user's editing but not for setText. Code here that calls
    // setText on the user's behalf therefore has to set typed_ or value_ itself, or VALUE() would
    // go on returning the old value.
    connect(this, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    // A subclass's POSTINIT runs once its own construction has finished.
    post(this, [this] {
        // Inside this constructor metaObject() still describes RIGHTSLE, so a POSTINIT declared by
        // a subclass could not be found yet.
        if (hasOperation(QStringLiteral("POSTINIT")))
            runOperation(QStringLiteral("POSTINIT"));
    });
}

RIGHTSLE::RIGHTSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size)
    : RIGHTSLE(owner)
{
    controlId_ = id;
    setGeometry(QRect(origin, size));
}

RIGHTSLE::~RIGHTSLE()
{
    // The button is a child of the field's parent, not of the field (see ASSIGNIMAGE), so it would
    // stay on the window if it were not deleted here.
    delete button_.data();
}

// Finds a method known to the meta object by its name, in any letter case, and its exact number of
// arguments. Returns its index, or -1 for a null object or no match.
int RIGHTSLE::findOperation(const QObject *obj, const QString &name, int argumentCount)
{
    if (!obj)
        return -1;
    const QMetaObject *meta = obj->metaObject();
    // Methods of a subclass have higher indexes than inherited ones, so searching from the end
    // lets a subclass's method win over one of the same name in its base.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = meta->method(i);
        if (m.parameterCount() == argumentCount &&
            QString::fromLatin1(m.name()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool RIGHTSLE::hasOperation(const QString &name) const
{
    return findOperation(this, name, 0) >= 0;
}

// False when there is no such method or the call fails. The direct connection runs the method
// before this returns, which COMMAND needs to put its flag back afterwards.
bool RIGHTSLE::runOperation(const QString &name)
{
    const int index = findOperation(this, name, 0);
    if (index < 0)
        return false;
    return metaObject()->method(index).invoke(this, Qt::DirectConnection);
}

void RIGHTSLE::postDoubleClick()
{
    // Posted, not sent, so that the key event which asked for it ends first. The event then comes
    // back through event() and DISPATCH like a real double click, and the event queue owns and
    // deletes it.
    QCoreApplication::postEvent(this,
                                new QMouseEvent(QEvent::MouseButtonDblClick, QPointF(0, 0),
                                                QPointF(mapToGlobal(QPoint(0, 0))), Qt::LeftButton,
                                                Qt::LeftButton, Qt::NoModifier));
}

// --- message handling ---

bool RIGHTSLE::event(QEvent *e)
{
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        // The edit's own focus handling comes first, because it may change caret and selection,
        // which FOCUSCHANGE then reads or replaces.
        const bool result = QLineEdit::event(e);
        FOCUSCHANGE(static_cast<QFocusEvent *>(e));
        return result;
    }
    // True from DISPATCH means the event is used up; with false the edit handles it in its
    // ordinary way.
    if (DISPATCH(e))
        return true;
    return QLineEdit::event(e);
}

bool RIGHTSLE::DISPATCH(QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        return dispatchKey(static_cast<QKeyEvent *>(e));
    case QEvent::MouseButtonDblClick:
        if (isReadOnly())
            return false;
        if (isDateField()) {
            // Without the operation the double click goes on to the edit, which selects a word as
            // usual.
            if (hasOperation(SYMMETHOD)) {
                runOperation(SYMMETHOD);
                return true;
            }
            return false;
        }
        if (isNumberField()) {
            setFocus(Qt::MouseFocusReason);
            SELECTION(0, -1);
            allSelected_ = true;
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
        // The right button gives a plain field the focus, and the press still goes on to the edit
        // because false is returned.
        if (!isReadOnly() && !isDateField() && !isNumberField() &&
            static_cast<QMouseEvent *>(e)->button() == Qt::RightButton)
            setFocus(Qt::MouseFocusReason);
        return false;
    default:
        return false;
    }
}

// Returns true when the key is used up. The order matters: clipboard keys, Enter and the arrows
// are taken before the date and number branches, which would otherwise see them as input for their
// template or picture.
bool RIGHTSLE::dispatchKey(QKeyEvent *k)
{
    const Qt::KeyboardModifiers mods = k->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const int key = k->key();

    // Clipboard keys: cut, copy, paste and undo (a number field cuts and
    // pastes through its picture).
    if (ctrl && !alt && !isReadOnly() && isClipboardLetter(key)) {
        // Picture type N alone counts here. A time field, which isNumberField() includes, is cut
        // and pasted as plain text.
        const bool number = formatted_ && pictureType() == u'N';
        if (key == Qt::Key_X) {
            if (number) {
                // selectionStart() is -1 without a selection; the caret then stands in, start
                // equals finish and nothing is cut.
                const int start = selectionStart() >= 0 ? selectionStart() : cursorPosition();
                const int finish = start + selectedText().length();
                if (finish > start) {
                    QGuiApplication::clipboard()->setText(selectedText());
                    // The positions passed are one higher than the edit's own, which count from 0:
                    // a selection of 3 characters from position 2 has start 2 and finish 5, and is
                    // passed as 3 and 6.
                    formatted_->DELETESELECTION(start + 1, finish + 1);
                    const QString t = SETFIELD(text(), 1);
                    setText(t);
                    typed_ = true;
                    // setText clears the modified flag, so the flag has to be set after it.
                    setModified(true);
                    valueChanged_ = true;
                    // The text put through the picture again can be shorter than before, hence the
                    // limit to its length.
                    setCursorPosition(std::min<int>(finish, t.length()));
                }
            } else if (isDateField()) {
                if (hasSelectedText()) {
                    QGuiApplication::clipboard()->setText(selectedText());
                    enterDate(controls::DateKey::Delete);
                }
            } else {
                cut();
            }
        } else if (key == Qt::Key_C) {
            copy();
        } else if (key == Qt::Key_V) {
            if (number)
                RSLEPASTE();
            else if (isDateField())
                pasteDate();
            else
                paste();
        } else {
            undo();
        }
        // Used up even when nothing was selected or pasted; otherwise the edit would run its own
        // command for the same key.
        return true;
    }
    // A read-only field keeps the edit's own handling.
    if (isReadOnly())
        return false;

    // The field's own Insert toggle.
    if (key == Qt::Key_Insert && mods == Qt::NoModifier)
        insertOn_ = !insertOn_;

    // Enter: Ctrl+Enter acts as a double click (a date field's calendar);
    // plain Enter moves the focus when the field handles Enter.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // In a field without the operation Ctrl+Enter goes on as plain Enter.
        if (ctrl && hasOperation(SYMMETHOD)) {
            postDoubleClick();
            return true;
        }
        // PROCESSENTER gives 0 when no direction is set, and Enter then keeps the edit's ordinary
        // course.
        if (processEnterKey_)
            return PROCESSENTER() != 0;
        return false;
    }
    // Up and Down move between fields when the field handles arrows.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (processArrowKeys_)
            return PROCESSARROW(key == Qt::Key_Up ? 0x26 : 0x28) != 0;
        return false;
    }

    const QString typed = k->text();
    // Keys without text, and texts of more than one UTF-16 unit, give 0, which the character tests
    // below pass over.
    const int ch = typed.size() == 1 ? typed.at(0).unicode() : 0;

    // A date field: keypad + and -, and T for today, go to the calendar keys;
    // a typed + or - on an invalid date is refused.
    if (isDateField()) {
        if (mods & Qt::KeypadModifier) {
            if (key == Qt::Key_Plus) {
                CALKEYDOWN(0x6B);
                return true;
            }
            if (key == Qt::Key_Minus) {
                CALKEYDOWN(0x6D);
                return true;
            }
        }
        if (ch == 'T' || ch == 't') {
            CALKEYDOWN(ch);
            return true;
        }
        // On a valid date the sign is used up without any effect, since the date is stepped by the
        // keypad signs handled above.
        if (ch == '+' || ch == '-') {
            if (!textToDate(text()).isValid())
                INVALIDACTION();
            return true;
        }
        // The date template: digits fill the digit positions, the
        // separators stand, nothing else is typed.
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            enterDate(key == Qt::Key_Backspace ? controls::DateKey::Backspace
                                               : controls::DateKey::Delete);
            return true;
        }
        // Control characters such as Tab and Escape, and combinations with Ctrl or Alt, are not
        // offered to the template but fall through to the edit.
        if (ch >= 32 && ch != 127 && !ctrl && !alt) {
            enterDate(controls::DateKey::Character, QChar(ch));
            return true;
        }
        return false;
    }

    // A number or time field: editing keys and typed characters go through
    // the number entry.
    if (isNumberField()) {
        const NumberKey editKey = numberKeyOfKeyDown(key);
        if (editKey != NumberKey::None) {
            // Shift+Left and Shift+Right extend the selection, which is left wholly to the edit.
            const bool selecting =
                (editKey == NumberKey::Left || editKey == NumberKey::Right) && shift;
            if (!selecting)
                PROCESSNUM(EditKey::keyDown(editKey, shift));
            // After Backspace or Delete the edit must do no deleting of its own, so the key is
            // used up. For the caret keys the edit's own movement still follows.
            return editKey == NumberKey::Backspace || editKey == NumberKey::Delete;
        }
        if (ch == 0)
            return false;
        // A clipboard code that the block at the top did not take is swallowed here, so it never
        // reaches the number entry as a character.
        if (isClipboardControlChar(ch) || (ctrl && isClipboardLetter(key)))
            return true;
        if (ch < 32 || ch == 127)
            return false; // Tab, Escape and the like keep their ordinary course
        PROCESSNUM(EditKey::typed(QChar(ch)));
        return true;
    }

    // Any other field: only the clipboard control keys are taken.
    if (ch != 0 && (isClipboardControlChar(ch) || (ctrl && isClipboardLetter(key))))
        return true;
    return false;
}

void RIGHTSLE::FOCUSCHANGE(QFocusEvent *e)
{
    if (e->type() == QEvent::FocusOut) {
        // With a selection its start is remembered, not the caret, which may stand at either end.
        // placeCaretOnFocus uses this position when LREMEMBERPOSITION is on.
        lastCaret_ = hasSelectedText() ? selectionStart() : cursorPosition();
        return;
    }
    // Set ahead of the early return below, so in mode 0 the mark is made for a filled field too.
    if (FOCUSSELECT == 0)
        allSelected_ = true;
    bool empty;
    if (isNumberField()) {
        // Zero counts as empty: a field showing 0.00 gets its caret placed like a blank one.
        empty = readNumberText(text()) == 0;
    } else {
        const QVariant v = VALUE();
        if (!v.isValid() || v.isNull())
            empty = true;
        else if (v.typeId() == QMetaType::QDate)
            empty = !v.toDate().isValid();
        else if (v.typeId() == QMetaType::QString)
            empty = v.toString().trimmed().isEmpty();
        else
            empty = v.toDouble() == 0;
    }
    // A filled field keeps the caret and selection that the edit's own focus handling left, unless
    // one of the two settings asks for more.
    if (!empty && !obeyFocus_ && !LREMEMBERPOSITION)
        return;
    placeCaretOnFocus();
}

void RIGHTSLE::placeCaretOnFocus()
{
    // The remembered caret goes before the FOCUSSELECT mode, but obeyFocus_ overrules it. Before
    // the field was first left there is no position, and the mode applies.
    if (LREMEMBERPOSITION && lastCaret_ >= 0 && !obeyFocus_) {
        const int caret = lastCaret_;
        // Posted because a mouse click gives the focus before the press itself is handled, and the
        // press would move the caret again. The position is copied, and SELECTION limits it should
        // the text be shorter by then.
        post(this, [this, caret] { SELECTION(caret, caret); });
        return;
    }
    switch (FOCUSSELECT) {
    case 0:
        allSelected_ = true;
        post(this, [this] { SELECTION(0, -1); });
        break;
    case 1: {
        // Trailing blanks stay out of the selection: "Smith" followed by three blanks gives n = 5.
        const int n = int(trimTrailingBlanks(text()).size());
        post(this, [this, n] { SELECTION(0, n); });
        break;
    }
    case 2:
        post(this, [this] { SELECTION(0, 0); });
        break;
    case 3:
        // Without a picture there are no edit positions to ask for, and the caret stays where it
        // is.
        if (formatted_) {
            const int p = formatted_->lastEditPositionBefore(text().length());
            post(this, [this, p] { SELECTION(p, p); });
        }
        break;
    default:
        break;
    }
}

// --- value ---

QVariant RIGHTSLE::VALUE() const
{
    // A numeric field description reads the text even just after setVALUE, so the result is the
    // number as shown, not the one stored.
    if (fieldSpec_ && fieldSpec_->type == 'N')
        return readNumberText(text());
    return inheritedValue();
}

QVariant RIGHTSLE::inheritedValue() const
{
    // Until the user types, the stored value is returned as it was set, free of any loss through
    // formatting. With no valid stored value the text is read instead.
    if (!typed_ && value_.isValid())
        return value_;
    if (isDateField())
        return textToDate(text());
    if (formatted_ && pictureType() == u'N')
        return readNumberText(text());
    return text();
}

QString RIGHTSLE::formatValue(const QVariant &v) const
{
    if (!v.isValid() || v.isNull()) {
        if (formatted_ && !isDateField())
            return formatted_->EMPTYVALUE();
        return QString();
    }
    switch (v.typeId()) {
    case QMetaType::QDate:
        return dateToText(v.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // The field description goes before the picture. With neither, 15 significant digits are
        // used, so that 0.1 shows as 0.1 and not with the noise of its binary form.
        if (fieldSpec_)
            return formatNumberSpec(v.toDouble(), *fieldSpec_);
        if (formatted_)
            return formatNumberPicture(v.toDouble(), picture());
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

void RIGHTSLE::setVALUE(const QVariant &v)
{
    // Leaves valueChanged_ alone, since a value set by the program is no change by the user. A
    // caller acting for the user, such as COMMAND, sets that flag afterwards.
    value_ = v;
    setText(formatValue(v));
    typed_ = false;
}

QString RIGHTSLE::TRIMVALUE() const
{
    const QVariant v = VALUE();
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed();
    if (v.typeId() == QMetaType::QDate)
        return dateToText(v.toDate());
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    const double d = v.toDouble();
    int decimals = 0;
    // Without a field description the decimals are counted after the picture's last point:
    // "999.99" has length 6 and its point at index 3, so 6 - 3 - 1 = 2, and 12.5 becomes "12.50".
    if (fieldSpec_)
        decimals = fieldSpec_->decimals;
    else if (formatted_ && picture().contains(u'.'))
        decimals = int(picture().length() - picture().lastIndexOf(u'.') - 1);
    return QString::number(ROUND(d, decimals), 'f', decimals);
}

QString RIGHTSLE::ZEROPAD() const
{
    const QVariant v = VALUE();
    const double d = v.typeId() == QMetaType::QString ? NUMERIC(v.toString()) : v.toDouble();
    const qint64 n = qint64(ROUND(d, 0));
    // The sign takes one place of the width: with length 6, 42 gives "000042" and -42 gives
    // "-00042". A number with more digits than the length is not cut.
    const int len = std::max(LENGTH(), 1);
    if (n < 0)
        return QStringLiteral("-") + QStringLiteral("%1").arg(-n, len - 1, 10, QChar(u'0'));
    return QStringLiteral("%1").arg(n, len, 10, QChar(u'0'));
}

int RIGHTSLE::LENGTH() const
{
    // A description of length 0 does not count; the picture's template is asked next, then the
    // edit's own limit.
    if (fieldSpec_ && fieldSpec_->length > 0)
        return fieldSpec_->length;
    if (formatted_ && !formatted_->templ().isEmpty())
        return int(formatted_->templ().length());
    return maxLength();
}

// --- settings ---

void RIGHTSLE::OBEYFOCUS(bool on)
{
    // This setting and the three below can be switched on but not off: passing false leaves them
    // as they were.
    if (on)
        obeyFocus_ = true;
}

void RIGHTSLE::PROCESSENTERKEY(bool on)
{
    if (on)
        processEnterKey_ = true;
}

void RIGHTSLE::DOUBLEASTODAY(bool on)
{
    if (on)
        doubleAsToday_ = true;
}

void RIGHTSLE::PROCESSARROWKEYS(bool on)
{
    if (on)
        processArrowKeys_ = true;
}

// --- picture and field description ---

void RIGHTSLE::PICTURE(const QString &newPicture)
{
    // The old picture goes before the test for an empty one, so an empty picture leaves a field
    // without formatting.
    if (fieldSpec_ || formatted_)
        formatted_.reset();
    if (fieldSpec_)
        fieldSpec_->picture = newPicture;
    if (newPicture.isEmpty())
        return;
    // The type comes from the field description if there is one, else from TYPE, and is worked out
    // from the picture when that gives none.
    QChar type = explicitType_;
    if (fieldSpec_)
        type = QChar::fromLatin1(fieldSpec_->type);
    if (type.isNull())
        type = pictureTypeOf(newPicture);
    CREATEFORMATTEDSTRING(newPicture, type, QString());
}

QString RIGHTSLE::picture() const
{
    return formatted_ ? formatted_->picture() : QString();
}

void RIGHTSLE::FIELDSPEC(const ::FIELDSPEC &spec)
{
    // A new description empties a field that already had a description or a picture;
    // UPDATEFIELDSPEC is the way to keep the text.
    if (fieldSpec_ || formatted_)
        setText(QString());
    formatted_.reset();
    fieldSpec_ = spec;
    if (!spec.picture.isEmpty())
        CREATEFORMATTEDSTRING(spec.picture, QChar::fromLatin1(spec.type), QString());
}

void RIGHTSLE::UPDATEFIELDSPEC(const ::FIELDSPEC &spec)
{
    const QString kept = text();
    formatted_.reset();
    fieldSpec_ = spec;
    if (!spec.picture.isEmpty())
        CREATEFORMATTEDSTRING(spec.picture, QChar::fromLatin1(spec.type), QString());
    // The text goes back unformatted, and the marks follow because setText clears the modified
    // flag.
    setText(kept);
    setModified(true);
    valueChanged_ = true;
}

void RIGHTSLE::TYPE(QChar type)
{
    // Kept for pictures set later, while a picture already in place changes its type at once.
    explicitType_ = type;
    if (formatted_)
        formatted_->setType(type);
}

QChar RIGHTSLE::pictureType() const
{
    // Without a picture the result is a null character, which matches none of the types compared
    // with it.
    return formatted_ ? formatted_->type().toUpper() : QChar();
}

void RIGHTSLE::CREATEFORMATTEDSTRING(const QString &pic, QChar type, const QString &defaultTemplate)
{
    formatted_ =
        std::make_unique<RIGHTSLEFORMATTEDSTRING>(this, pic, type, OVERWRITE, defaultTemplate, 0);
}

bool RIGHTSLE::isTimeField() const
{
    // Any character picture containing 99:99 counts, so 99:99:99 is a time too.
    return formatted_ && pictureType() == u'C' && formatted_->picture().contains(u"99:99");
}

bool RIGHTSLE::isNumberField() const
{
    return formatted_ && (pictureType() == u'N' || isTimeField());
}

bool RIGHTSLE::isDateField() const
{
    return formatted_ && pictureType() == u'D';
}

// --- read-only state, visibility and the button ---

void RIGHTSLE::READONLY(bool on)
{
    setReadOnly(on);
    if (button_)
        button_->setEnabled(!on);
}

void RIGHTSLE::ENABLE()
{
    // Enabling also makes the field editable, even if READONLY(true) had been set before.
    setReadOnly(false);
    if (button_)
        button_->setEnabled(true);
    setEnabled(true);
}

void RIGHTSLE::DISABLE()
{
    setReadOnly(true);
    if (button_)
        button_->setEnabled(false);
    setEnabled(false);
}

void RIGHTSLE::SHOW()
{
    setVisible(true);
}

void RIGHTSLE::HIDE()
{
    setVisible(false);
}

void RIGHTSLE::setVisible(bool visible)
{
    // The widget's own show() and hide() come through here as well, so the button follows the
    // field however it is shown or hidden. SHOWPB runs last because it tests whether the field is
    // hidden.
    if (!visible && button_)
        button_->hide();
    QLineEdit::setVisible(visible);
    if (visible)
        SHOWPB();
}

void RIGHTSLE::SHOWPB()
{
    if (!button_)
        return;
    // isHidden() is false for a field whose window is not open yet, so its button is prepared to
    // appear together with the window.
    if (!isHidden())
        button_->show();
    // The button is greyed here but not enabled again; READONLY(false) and ENABLE do that.
    if (isReadOnly() || !isEnabled())
        button_->setEnabled(false);
}

SLEBUTTON *RIGHTSLE::PB() const
{
    return button_.data();
}

void RIGHTSLE::ORIGIN(const QPoint &origin)
{
    // The button moves by the same distance as the field. This has to come before move(), while
    // pos() is still the old place: from x = 10 to x = 15 both go 5 to the right.
    if (button_)
        button_->move(button_->pos() + (origin - pos()));
    move(origin);
    const int code = ownerAlignment_;
    OWNERALIGNMENT(0);
    OWNERALIGNMENT(code);
}

void RIGHTSLE::OWNERALIGNMENT(int code)
{
    // Without an owning window there is no layout to register with. Qt
    // windows keep no list of controls to align on a resize (their layouts
    // place them), so the code is only remembered for the field and its
    // button.
    ownerAlignment_ = parentWidget() ? code : 0;
}

void RIGHTSLE::SELECTION(int start, int finish)
{
    const int len = int(text().length());
    // A negative or too large finish means the end of the text: with 5 characters, 0 and -1 select
    // all 5. When finish is not beyond start, the caret is just placed there.
    if (finish < 0 || finish > len)
        finish = len;
    start = std::clamp(start, 0, len);
    if (finish <= start)
        setCursorPosition(start);
    else
        setSelection(start, finish - start);
}

void RIGHTSLE::showText(const QString &t, int caret)
{
    setText(t);
    // Set before textEdited is emitted, so a listener that calls VALUE() reads the new text and
    // not the old value_.
    typed_ = true;
    setCursorPosition(std::clamp(caret, 0, int(t.length())));
    // The field's own editing is the user's typing, told as the edit tells it.
    emit textEdited(t);
}

void RIGHTSLE::ASSIGNIMAGE(const QString &bitmapName)
{
    const QRect g = geometry();
    QPoint origin(g.x() + g.width(), g.y() - 1);
    // The width is provisional until the bitmap is loaded.
    QSize size(33, g.height() + 1);
    delete button_.data();
    button_ = new SLEBUTTON(parentWidget(), -1, origin, size, this);
    button_->USERESOURCE(true);
    const QPixmap bitmap = button_->ASSIGNBITMAP(bitmapName);
    size.setWidth(bitmap.width() + 8);
    // Button and field share the field's old width: a field at x = 10, 100 wide, with a bitmap of
    // 16 gets a button 24 wide at 110 - 24 = 86 and shrinks to 76, so it ends where the button
    // begins.
    origin.rx() -= size.width();
    button_->move(origin);
    button_->resize(size);
    resize(width() - size.width(), height());
    if (ownerAlignment_ != 0)
        OWNERALIGNMENT(ownerAlignment_);
    SHOWPB();
}

// --- date keys, Enter and arrows ---

void RIGHTSLE::CALKEYDOWN(int code)
{
    QDate d;
    if (code == 0x6B || code == 0x6D) {
        d = textToDate(text());
        // There is no day to step from, so the text stays as it is.
        if (!d.isValid())
            return;
        d = d.addDays(code == 0x6B ? 1 : -1);
    } else if (code == 0x54 || code == 0x74) {
        d = service<Clock>().today();
    } else {
        return;
    }
    showText(dateToText(d), 0);
    valueChanged_ = true;
}

int RIGHTSLE::PROCESSENTER()
{
    // Direction 1 goes to the next field and 2 to the previous one; with any other value 0 tells
    // dispatchKey that Enter was not used.
    if (NDIRECTION != 1 && NDIRECTION != 2)
        return 0;
    return PROCESSARROW(NDIRECTION == 1 ? 0x28 : 0x26);
}

int RIGHTSLE::PROCESSARROW(int virtualKey)
{
    if (virtualKey != 0x26 && virtualKey != 0x28)
        return 0;
    const bool next = virtualKey == 0x28;
    QWidget *top = window();
    QWidget *w = this;
    // Walks the focus chain, which is a ring, until a widget can take the focus or the walk is
    // back at this field. The key counts as used even when no other widget was found.
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == this)
            break;
        if (w->window() == top && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(top) && !w->focusProxy()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            break;
        }
    }
    return 1;
}

void RIGHTSLE::INVALIDACTION()
{
    BEEP();
}

void RIGHTSLE::enterDate(controls::DateKey key, QChar character)
{
    // Without a selection the selected text is empty, so start and finish are both the caret.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int finish = start + int(selectedText().length());
    const controls::DateEntryResult result =
        controls::enterDateKey(text(), start, finish, key, character);
    // A key that leaves the text unchanged just moves the caret and does not mark the field as
    // changed.
    if (result.text != text()) {
        showText(result.text, result.caret);
        setModified(true);
        valueChanged_ = true;
    } else {
        setCursorPosition(result.caret);
    }
    if (result.beep)
        INVALIDACTION();
}

void RIGHTSLE::pasteDate()
{
    // The digits of the pasted text are typed one by one; the separators
    // and blanks of a pasted date pass without a beep.
    const QString pasted = QGuiApplication::clipboard()->text();
    bool refused = false;
    if (hasSelectedText())
        enterDate(controls::DateKey::Delete);
    for (const QChar c : pasted) {
        if (c.isDigit()) {
            const int caret = cursorPosition();
            const controls::DateEntryResult result =
                controls::enterDateKey(text(), caret, caret, controls::DateKey::Character, c);
            if (result.beep) {
                // The first digit the template refuses ends the paste; the digits entered before
                // it stay.
                refused = true;
                break;
            }
            showText(result.text, result.caret);
            setModified(true);
            valueChanged_ = true;
        } else if (!c.isSpace() && c.isLetterOrNumber()) {
            // A letter is passed over and the digits after it are still entered; the beep sounds
            // once, at the end.
            refused = true;
        }
    }
    if (refused)
        INVALIDACTION();
}

bool RIGHTSLE::COMMAND(int id)
{
    // A read-only field leaves the commands to the edit's own handling, so
    // its date stays as it is.
    if (isReadOnly() || !isDateField())
        return false;
    if (id == 22580) {
        // setVALUE stores the date itself, so VALUE() returns it without reading the text; the
        // change is marked afterwards.
        setVALUE(service<Clock>().today());
        valueChanged_ = true;
        return true;
    }
    if (id == 22581 && hasOperation(SYMMETHOD)) {
        const bool saved = doubleAsToday_;
        // With the flag left on, SHOWCALENDAR could enter today's date instead of opening the
        // calendar. It is lowered directly because DOUBLEASTODAY(false) would do nothing.
        doubleAsToday_ = false;
        runOperation(SYMMETHOD);
        doubleAsToday_ = saved;
        return true;
    }
    return false;
}

// --- pop-ups ---

QPoint RIGHTSLE::popupOrigin(const QRect &field, const QRect &work, const QSize &popup)
{
    const int left = field.x(), top = field.y();
    // The edges are computed as position plus size, because QRect's own right() and bottom() lie
    // one pixel lower.
    const int right = field.x() + field.width(), bottom = field.y() + field.height();
    const int fieldHeight = field.height();
    const int h = popup.height(), w = popup.width();
    const int workTop = work.y(), workBottom = work.y() + work.height();
    const int workRight = work.x() + work.width();

    int y = top + 2 + fieldHeight;
    if (top - 2 + h > workBottom)
        y = top - 2 - h;
    if (top - 2 - h < workTop && bottom + 2 + h > workBottom)
        y = workBottom - 2 - fieldHeight - h;
    // The popup normally starts 2 pixels inside the left edge. With the field's right edge at
    // 1000, a popup 200 wide and a work area ending at 1024, 1198 is too far, so it goes to 1000 -
    // 2 - 200 = 798.
    int x = left + 2;
    if (right - 2 + w > workRight)
        x = right - 2 - w;
    return {x, y};
}

void RIGHTSLE::SETORIGIN(QWidget *popup)
{
    if (!popup)
        return;
    // Field, work area and popup are all in screen coordinates. The popup needs its final size
    // beforehand, since the place is worked out from it.
    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect work = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    popup->move(popupOrigin(field, work, popup->size()));
    popup->update();
}

void RIGHTSLE::SHOWCALENDAR()
{
    // With a button present and doubleAsToday_ on, a call not marked as coming from the button
    // enters today at once and opens no calendar.
    if (button_ && doubleAsToday_ && !sendFromButton_) {
        showText(dateToText(service<Clock>().today()), 0);
        valueChanged_ = true;
        return;
    }
    // The mark holds for one call.
    sendFromButton_ = false;
    // 99 stands for a first day not chosen yet. Sunday becomes 1 and Monday 2; under a locale with
    // another first day it stays 99 and is looked up again next time.
    if (FIRSTDAYOFTHEWEEK == 99) {
        const Qt::DayOfWeek first = QLocale().firstDayOfWeek();
        if (first == Qt::Monday)
            FIRSTDAYOFTHEWEEK = 2;
        else if (first == Qt::Sunday)
            FIRSTDAYOFTHEWEEK = 1;
    }
    // Put back after the calendar closes and before the chosen date is turned into text, so a
    // change made to it meanwhile does not last.
    const bool savedFormat = DayFirstDates;
    const QString savedText = text();
    const bool savedChanged = valueChanged_;
    const bool savedModified = isModified();
    bool markedForToday = false;
    if (!textToDate(savedText).isValid()) {
        // Today is shown only for the calendar to open on; it is no typing.
        setText(dateToText(service<Clock>().today()));
        setCursorPosition(0);
        valueChanged_ = true;
        markedForToday = true;
    }
    QDate chosen;
    if (QDialog *dialog = popupDialog(SYMCALANDARCLASS, window(), controls::CalendarArgs{this})) {
        SETORIGIN(dialog);
        // The field loses the focus to the calendar, which ends no editing:
        // nothing of it is taken while the calendar is open, so a cancelled
        // calendar leaves the field, and what it is bound to, as they were.
        const QSignalBlocker quiet(this);
        runModal(dialog);
        // Read before the dialog is deleted. An unset property gives an invalid date, which is
        // treated as a cancel.
        chosen = dialog->property("DSELECTED").toDate();
        delete dialog;
    }
    DayFirstDates = savedFormat;
    QAbstractItemView *grid = cellEditorGrid(this);
    if (chosen.isValid()) {
        // The date is stored and typed_ cleared, so VALUE() returns exactly the day chosen.
        value_ = chosen;
        const QString t = dateToText(chosen);
        setText(t);
        typed_ = false;
        valueChanged_ = !t.isEmpty() && t.at(0) > u' ';
        if (grid) {
            // The field is the grid's cell editor: the date goes into the
            // cell and the cell's edit is closed.
            if (QAbstractItemDelegate *delegate =
                    grid->itemDelegateForIndex(grid->indexAt(geometry().center()))) {
                // The value is committed first, since closing ends the life of the editor.
                emit delegate->commitData(this);
                emit delegate->closeEditor(this, QAbstractItemDelegate::NoHint);
            }
        }
    } else if (markedForToday) {
        // What the user typed before the calendar opened stays marked as
        // typed, so that a page still takes it when the field is left.
        setText(savedText);
        // setText has just cleared this flag, so it is put back after the text. A field that held
        // a valid date was never altered and needs no restoring.
        setModified(savedModified);
        valueChanged_ = savedChanged;
    }
    // A grid's cell editor leaves the focus to the grid.
    if (!grid)
        setFocus(Qt::OtherFocusReason);
}

void RIGHTSLE::SHOWCALC()
{
    const double number = readNumberText(text());
    const QString start = QString::number(number, 'g', 15);
    QString result;
    if (QDialog *dialog = popupDialog(SYMCALCCLASS, window(), controls::CalculatorArgs{start})) {
        SETORIGIN(dialog);
        runModal(dialog);
        result = dialog->property("SEXPORT").toString();
        delete dialog;
    }
    // An empty result means nothing was taken over from the calculator, and the field keeps its
    // text and marks.
    if (!result.isEmpty()) {
        const QString t = SETFIELD(result, 1);
        setText(t);
        // Read back from the formatted text, so that the stored number agrees with the one shown.
        value_ = readNumberText(t);
        typed_ = false;
        // typed_ is off because value_ and text agree, so these two marks are what shows the
        // window that there is a value to write.
        setModified(true);
        valueChanged_ = true;
    }
    setFocus(Qt::OtherFocusReason);
}
