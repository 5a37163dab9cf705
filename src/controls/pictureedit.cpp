// The picture-template edit OSTRELSLE (template model, value and text,
// keyboard, clipboard and focus) and the plain single-line edit MYSLE.
#include "controls/pictureedit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

#include "common/bell.h"
#include "common/text.h"

namespace
{

bool allBlank(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

bool hasEscapeOperation(QObject *object)
{
    return object && object->metaObject()->indexOfMethod("ESCAPE()") >= 0;
}

} // namespace

OSTRELSLE::OSTRELSLE(QWidget *owner) : QLineEdit(owner)
{
    model_.decimalSeparator = decimalSeparator();
    model_.thousandsSeparator = thousandsSeparator();
    model_.withoutDecimals = true;
}

QObject *OSTRELSLE::owner() const
{
    if (owner_)
        return owner_;
    return parentWidget();
}

bool OSTRELSLE::inItemView() const
{
    for (QObject *o = owner(); o; o = o->parent())
        if (qobject_cast<QAbstractItemView *>(o) || o->inherits("DBBROWSER"))
            return true;
    return false;
}

// --- settings ---

QString OSTRELSLE::PICTURE(const QString &picture)
{
    return model_.assignPicture(picture);
}

void OSTRELSLE::FIELDSPEC(const ::FIELDSPEC &spec)
{
    spec_ = spec;
    QString picture = spec.picture;
    if (picture.isEmpty())
        picture = generatedPicture(spec.type, spec.length, spec.decimals);
    if (!picture.isEmpty()) {
        model_.type = QString(QChar(spec.type));
        PICTURE(picture);
    }
    switch (spec.type) {
    case 'L':
        VALUE(QVariant(false));
        break;
    case 'N':
        VALUE(spec.decimals > 0 ? QVariant(0.0) : QVariant(0));
        break;
    default:
        VALUE(value_);
        break;
    }
    setModified(false);
}

// --- value and text ---

void OSTRELSLE::USUALVALUE(const QVariant &value)
{
    if (value.isValid())
        model_.type = valueTypeLetter(value);
    QVariant shown = value;
    if (value.typeId() == QMetaType::QString && model_.isCharacter() &&
        value.toString().size() < model_.length())
        shown = value.toString().leftJustified(model_.length(), u' ');
    buffer_ = value.isValid() ? formatByPicture(shown, model_.picture) : model_.emptyValue();
    setText(buffer_);
}

QString OSTRELSLE::TEXTVALUE(const QString &text)
{
    const QString remembered = valueText(value_);
    setText(text);
    if (spec_) {
        QString specPicture = spec_->picture;
        if (specPicture.isEmpty())
            specPicture = generatedPicture(spec_->type, spec_->length, spec_->decimals);
        value_ = TEXTTOVALUE(text, specPicture, QString(QChar(spec_->type)));
    } else {
        value_ = text;
    }
    valueChanged_ = valueText(value_) != remembered;
    // No field description of this program may stay empty (FIELDSPEC has no
    // nullable mark), so the text is read as the type's own value.
    if (model_.isNumeric())
        value_ = VAL(text);
    else
        value_ = TEXTTOVALUE(text, model_.picture, model_.type);
    USUALVALUE(value_);
    return text;
}

void OSTRELSLE::VALUE(const QVariant &value)
{
    USUALVALUE(value);
    value_ = value;
    setModified(false);
    valueChanged_ = true;
}

QVariant OSTRELSLE::VALUE()
{
    UPDATE();
    return value_;
}

OSTRELSLE *OSTRELSLE::UPDATE()
{
    if (model_.picture.isEmpty()) {
        // The plain edit's own update: the text becomes the value.
        if (isModified()) {
            const QString before = valueText(value_);
            if (spec_)
                value_ = TEXTTOVALUE(text(),
                                     generatedPicture(spec_->type, spec_->length, spec_->decimals),
                                     QString(QChar(spec_->type)));
            else
                value_ = text();
            setModified(false);
            valueChanged_ = valueText(value_) != before;
        }
        return this;
    }
    if (!isModified())
        return this;
    // A date that cannot be read is no value: the text stays as typed, to be
    // mended, and the value it was to replace stays, so that a mistyped date
    // never empties the date stored.
    if (!readable())
        return this;
    QString edited = text();
    const QString before = valueText(value_);
    if (model_.isNumeric() && model_.withoutDecimals)
        edited += model_.decimalSeparator;
    // No field of a picture edit takes a null value, so the type letter goes
    // without the empty-value mark.
    value_ = TEXTTOVALUE(edited, model_.picture, model_.type);
    const QString formatted = formatByPicture(value_, model_.picture);
    if (formatted != edited) {
        if (model_.isNumeric()) {
            const int decimals = std::max(model_.length() - model_.decimalPos(), 0);
            setText(value_.isValid() ? QString::number(value_.toDouble(), 'f', decimals)
                                     : QString());
        } else {
            setText(formatted);
        }
    }
    setModified(false);
    valueChanged_ = valueText(value_) != before;
    return this;
}

bool OSTRELSLE::readable() const
{
    if (model_.type != QLatin1String("D"))
        return true;
    const QString shown = text();
    if (std::none_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        return true;
    return TEXTTOVALUE(shown, model_.picture, model_.type).toDate().isValid();
}

// --- template and buffer ---

int OSTRELSLE::PREVEDITPOS(std::optional<int> n) const
{
    return model_.prevEditPos(n.value_or(caret() - 1));
}

int OSTRELSLE::NEXTEDITPOS(std::optional<int> n) const
{
    return model_.nextEditPos(n.value_or(caret() + 1));
}

QChar OSTRELSLE::bufAt(int n) const
{
    return n >= 1 && n <= buffer_.size() ? buffer_.at(n - 1) : QChar();
}

void OSTRELSLE::PUTCHAR(QChar c, int n)
{
    if (n < 1 || n > buffer_.size())
        return;
    buffer_[n - 1] = model_.flag(u'!') ? c.toUpper() : c;
}

void OSTRELSLE::UPDATEEDITOWNER()
{
    const int position = cursorPosition();
    setText(buffer_);
    setModified(true);
    setCursorPosition(position);
}

void OSTRELSLE::setCaret(int position)
{
    setCursorPosition(std::clamp(position - 1, 0, int(text().size())));
}

void OSTRELSLE::selection(int &start, int &end) const
{
    if (hasSelectedText()) {
        start = selectionStart();
        end = start + int(selectedText().size());
    } else {
        start = end = cursorPosition();
    }
}

bool OSTRELSLE::ISOVERWRITEMODEENABLED() const
{
    switch (overwrite_) {
    case Overwrite::Always:
        return true;
    case Overwrite::Never:
        return false;
    case Overwrite::ByKey:
        break;
    }
    // Qt gives no state of the keyboard's Insert toggle: the field keeps its
    // own, which the Insert key switches.
    return !insertOn_;
}

void OSTRELSLE::INVALIDACTION()
{
    emit invalidAction();
    BEEP();
}

// --- editing ---

bool OSTRELSLE::PROCESSCHAR(QChar c)
{
    const bool numeric = model_.isNumeric();
    const int dp = DECIMALPOS();
    const int length = int(buffer_.size());
    if (numeric && c == u' ')
        return true;

    int n = caret();
    if (numeric && n != dp) {
        if (n < dp && bufAt(n) == u' ') {
            // Typing into the blanks ahead of a number goes to its first digit.
            n = FIRSTNUMBERPOSITION(buffer_, model_.templ);
            if (ISOVERWRITEMODEENABLED())
                setCaret(n);
            else if (bufAt(n) == u' ')
                n = dp; // no number yet: insert it from the right, as a calculator
        } else if (n > dp && n <= length && bufAt(n) == u' ') {
            // Decimals are typed one after the other.
            n = int(trimTrailingBlanks(buffer_).size()) + 1;
            setCaret(n);
        }
    }

    QChar t = model_.at(n);
    if (t == u'.' || (model_.withoutDecimals && numeric && n > model_.length() &&
                      int(trimLeadingBlanks(buffer_).size()) < model_.length()))
        t = model_.at(n - 1);
    if (!MATCHESTEMPLCHAR(c, t)) {
        INVALIDACTION();
        return true;
    }
    if (t == u'!')
        c = c.toUpper();

    if (ISOVERWRITEMODEENABLED() || model_.isDate()) {
        if (numeric && caret() == dp && bufAt(1) == u' ') {
            INSERTCHAR(c, n); // the digit joins the number from the right
        } else {
            if (caret() > length && allBlank(buffer_))
                setCaret(1);
            n = caret();
            if (model_.at(n) == u'.') {
                ++n;
                setCaret(n);
            }
            PUTCHAR(c, n);
            const QChar behind = model_.at(caret() + 1);
            if (behind == u',' || behind == u'.')
                setCaret(caret() + 1);
        }
    } else {
        INSERTCHAR(c, n);
    }
    UPDATEEDITOWNER();

    if (bufAt(model_.firstDigitPos()) == u' ' && caret() < dp)
        setCaret(caret() + 1);
    else
        setCaret(NEXTEDITPOS());
    return true;
}

void OSTRELSLE::INSERTCHAR(QChar c, std::optional<int> at)
{
    const int n = at.value_or(caret());
    const int dp = DECIMALPOS();
    const int length = int(buffer_.size());
    if (n <= dp) {
        const int f = model_.firstDigitPos();
        if (f >= 1 && bufAt(f) == u' ' && n > f) {
            // Room on the left: the number moves one edit position left.
            for (int i = f; i <= n - 1; ++i) {
                if (ISEDITPOS(i)) {
                    const int from = NEXTEDITPOS(i + 1);
                    PUTCHAR(from <= length ? bufAt(from) : QChar(u' '), i);
                } else if (model_.at(i) == u',') {
                    const int before = PREVEDITPOS(i);
                    if (before >= 1 && bufAt(before) != u' ')
                        PUTCHAR(model_.thousandsSeparator, i);
                }
            }
            PUTCHAR(c, model_.at(n - 1) == u',' ? n - 2 : n - 1);
            setCaret(n - 1);
        } else if (ISEDITPOS(n)) {
            PUTCHAR(c, n); // no room: the character at n is replaced
        } else {
            // A full number has no room and the caret stands on a literal
            // (the decimal point): nothing is written over it.
            INVALIDACTION();
        }
        return;
    }
    // Behind the decimal position: the characters from n move one edit
    // position right for as long as each is accepted where it lands.
    QChar carried = bufAt(n);
    PUTCHAR(c, n);
    int position = n;
    while (!carried.isNull()) {
        position = NEXTEDITPOS(position + 1);
        if (position > length || position > model_.length())
            break;
        if (!ISVALIDCHAR(carried, position, false))
            break;
        const QChar next = bufAt(position);
        PUTCHAR(carried, position);
        carried = next;
    }
}

void OSTRELSLE::DELETECHAR(std::optional<int> at)
{
    const int n = at.value_or(caret());
    if (!ISEDITPOS(n)) {
        INVALIDACTION();
        return;
    }
    const int dp = DECIMALPOS();
    const int length = int(buffer_.size());
    if (n < dp) {
        // The integer part closes up from the left.
        const int f = model_.firstDigitPos();
        setCaret(n + 1);
        for (int m = n - 1; m >= std::max(f, 1); --m) {
            if (ISEDITPOS(m)) {
                PUTCHAR(bufAt(m), NEXTEDITPOS(m + 1));
            } else if (model_.at(m) == u',') {
                const int p = PREVEDITPOS(m);
                if (p == f || bufAt(PREVEDITPOS(p - 1)) == u' ')
                    PUTCHAR(u' ', m);
            }
        }
        PUTCHAR(u' ', f);
    } else if (!model_.isDate()) {
        // The characters behind n move one edit position left.
        int current = n;
        int m = NEXTEDITPOS(n + 1);
        while (m <= length &&
               (ISVALIDCHAR(bufAt(m), current, true) || (model_.isNumeric() && bufAt(m) == u'*'))) {
            if (ISEDITPOS(m)) {
                PUTCHAR(bufAt(m), current);
                PUTCHAR(u' ', m);
            } else {
                PUTCHAR(u' ', current);
            }
            current = m;
            m = NEXTEDITPOS(m + 1);
        }
        if (ISEDITPOS(current))
            PUTCHAR(u' ', current);
    } else {
        PUTCHAR(u' ', n);
    }
    if (n < dp) {
        const qsizetype separator = buffer_.indexOf(model_.thousandsSeparator);
        if (separator > 0 && buffer_.at(separator - 1) == u' ')
            PUTCHAR(u' ', int(separator) + 1);
    }
    UPDATEEDITOWNER();
}

void OSTRELSLE::DELETESELECTION(int first, int end)
{
    const int last = end > first ? end - 1 : first;
    const int dp = DECIMALPOS();
    const bool overwrite = ISOVERWRITEMODEENABLED();
    if (first < dp && last < dp) {
        for (int i = first; i <= last; ++i)
            if (ISEDITPOS(i))
                DELETECHAR(i);
        if (overwrite)
            setCaret(model_.withoutDecimals && last > first && last == buffer_.size() ? first
                                                                                      : last + 1);
        else
            setCaret(last == first ? first + 1 : last + 1);
    } else if (first < dp) {
        for (int i = first; i <= dp; ++i)
            if (ISEDITPOS(i))
                DELETECHAR(i);
        for (int i = dp + 1; i <= last; ++i)
            if (ISEDITPOS(i))
                DELETECHAR(dp + 1); // the decimals close up from the right
        setCaret(overwrite ? first : dp);
    } else if (model_.isDate()) {
        for (int i = first; i <= last; ++i)
            if (ISEDITPOS(i))
                DELETECHAR(i);
        setCaret(end <= first ? first + 1 : first);
    } else if (model_.isNumeric()) {
        for (int i = first; i <= last; ++i)
            if (ISEDITPOS(i))
                DELETECHAR(first);
        setCaret(first);
    } else {
        const int length = int(buffer_.size());
        for (int i = 1; i <= length - first + 1; ++i) {
            const int from = last + i;
            const int to = first + i - 1;
            if (ISEDITPOS(from)) {
                if (!ISVALIDCHAR(bufAt(from), to, true))
                    break;
                PUTCHAR(bufAt(from), to);
            } else {
                PUTCHAR(u' ', to);
            }
        }
        UPDATEEDITOWNER();
        setCaret(first);
    }
}

void OSTRELSLE::caretOffLiteral()
{
    if (!model_.isNumeric() && !model_.isDate())
        return;
    const int dp = DECIMALPOS();
    const int position = caret();
    const bool offPoint = dp > 0 ? position != dp : position <= model_.length();
    if (offPoint && !ISEDITPOS(position))
        setCaret(NEXTEDITPOS());
}

bool OSTRELSLE::PASTE()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QString pasted = clipboard->text();
    if (pasted.isEmpty())
        return false;
    int start = 0, end = 0;
    selection(start, end);
    if (end > start)
        DELETESELECTION(start + 1, end + 1);
    if (model_.isNumeric() && model_.at(caret()) == u',')
        setCaret(NEXTEDITPOS());
    else if (model_.isDate() && !ISEDITPOS(caret()))
        setCaret(NEXTEDITPOS());
    for (QChar c : pasted) {
        if (c == model_.decimalSeparator && caret() == DECIMALPOS() && !model_.withoutDecimals)
            setCaret(NEXTEDITPOS());
        else
            PROCESSCHAR(c);
    }
    return true;
}

bool OSTRELSLE::CUT()
{
    int start = 0, end = 0;
    selection(start, end);
    if (end <= start)
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(buffer_.mid(start, end - start));
    DELETESELECTION(start + 1, end + 1);
    return true;
}

bool OSTRELSLE::KEYEVENT(QKeyEvent *event)
{
    if (event->type() == QEvent::KeyRelease)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const bool numeric = model_.isNumeric();
    const int dp = DECIMALPOS();
    int start = 0, end = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        if (bufAt(1) == u' ' && caret() > 1)
            setCaret(bufAt(caret() - 1) == model_.thousandsSeparator ? PREVEDITPOS() : caret() - 1);
        else
            setCaret(PREVEDITPOS());
        return true;
    case Qt::Key_Right:
        if (bufAt(1) == u' ' && caret() < dp)
            setCaret(bufAt(caret() + 1) == model_.thousandsSeparator ? NEXTEDITPOS() : caret() + 1);
        else
            setCaret(NEXTEDITPOS());
        return true;
    case Qt::Key_Home:
        setCaret(NEXTEDITPOS(1));
        return true;
    case Qt::Key_End:
        if (model_.isCharacter())
            setCaret(int(trimTrailingBlanks(buffer_).size()) + 1);
        else
            setCaret(PREVEDITPOS(model_.length()) + 1);
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        selection(start, end);
        if (event->key() == Qt::Key_Delete || end > start) {
            DELETESELECTION(start + 1, end + 1);
        } else {
            // The position is used as found: with no edit position on the
            // left it is 0, which deletes nothing and beeps.
            const int position = PREVEDITPOS();
            setCaret(position);
            DELETECHAR(position);
        }
        caretOffLiteral();
        return true;
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }

    // A typed character.
    const QString typed = event->text();
    if (typed.isEmpty())
        return false;
    const QChar c = typed.at(0);
    if (c == QChar(8) || c == QChar(9) || c == QChar(13) || c == QChar(27))
        return false; // their key-downs belong to the base control and the dialog
    if (c.unicode() < 32 || c.unicode() == 127)
        return true;
    if (c == model_.decimalSeparator && numeric && dp > 0 && !model_.withoutDecimals) {
        selection(start, end);
        if (end > start)
            DELETESELECTION(start + 1, end + 1);
        setCaret(dp + 1);
        return true;
    }
    bool result = true;
    for (QChar ch : typed) {
        // A character that no place of the template takes is refused before
        // it replaces the selection: the text typed over stays as it was.
        if (!acceptedAnywhere(ch)) {
            INVALIDACTION();
            continue;
        }
        selection(start, end);
        if (end > start)
            DELETESELECTION(start + 1, end + 1);
        caretOffLiteral();
        result = PROCESSCHAR(ch) && result;
    }
    return result;
}

bool OSTRELSLE::acceptedAnywhere(QChar c) const
{
    for (QChar t : model_.templ)
        if (model_.matches(c, t))
            return true;
    return false;
}

bool OSTRELSLE::DISPATCH(QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool isKey = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    auto *key = isKey ? static_cast<QKeyEvent *>(event) : nullptr;

    if (key && type == QEvent::KeyPress && key->key() == Qt::Key_Escape &&
        hasEscapeOperation(owner())) {
        QMetaObject::invokeMethod(owner(), "ESCAPE");
        return true;
    }
    if (isReadOnly() || !templated())
        return false;

    if (key) {
        const Qt::KeyboardModifiers mods = key->modifiers();
        const int code = key->key();
        const bool navigation = code == Qt::Key_Left || code == Qt::Key_Right ||
                                code == Qt::Key_Home || code == Qt::Key_End;
        // Shift with Left, Right, Home or End selects, the base control's way.
        if ((mods & Qt::ShiftModifier) && navigation)
            return false;
        if (type == QEvent::KeyPress) {
            if (key->matches(QKeySequence::Copy)) {
                COPY();
                return true;
            }
            if (key->matches(QKeySequence::Paste)) {
                PASTE();
                return true;
            }
            if (key->matches(QKeySequence::Cut)) {
                CUT();
                return true;
            }
            if (key->matches(QKeySequence::Undo)) {
                UNDO();
                return true;
            }
        }
        if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            // The base control's own text changes would bypass the template.
            if (type == QEvent::KeyPress &&
                (key->matches(QKeySequence::DeleteStartOfWord) ||
                 key->matches(QKeySequence::DeleteEndOfWord) ||
                 key->matches(QKeySequence::DeleteEndOfLine) ||
                 key->matches(QKeySequence::DeleteCompleteLine) ||
                 key->matches(QKeySequence::Redo) || key->matches(QKeySequence::Backspace)))
                return true;
            return false;
        }
        return KEYEVENT(key);
    }
    switch (type) {
    case QEvent::InputMethod: {
        // Text composed by an input method is typed character by character.
        auto *input = static_cast<QInputMethodEvent *>(event);
        for (QChar c : input->commitString())
            PROCESSCHAR(c);
        event->accept();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        event->ignore();
        return true;
    default:
        return false;
    }
}

bool OSTRELSLE::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier)
            insertOn_ = !insertOn_;
    }
    if (DISPATCH(event)) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void OSTRELSLE::focusInEvent(QFocusEvent *event)
{
    FOCUSCHANGE(event);
}

void OSTRELSLE::FOCUSCHANGE(QFocusEvent *event)
{
    if (event->gotFocus() && templated() && !model_.isNumeric() &&
        (!inItemView() || hasSelectedText())) {
        // Selects the text without its trailing blanks once the focus has
        // settled (after the base control's own selection on focus).
        QPointer<OSTRELSLE> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->setCursorPosition(0);
        });
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            const int length = int(trimTrailingBlanks(self->buffer_).size());
            if (length > 0)
                self->setSelection(0, length);
            else
                self->setCursorPosition(0);
        });
    }
    QLineEdit::focusInEvent(event);
}

void OSTRELSLE::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        UPDATE();
}

void OSTRELSLE::contextMenuEvent(QContextMenuEvent *event)
{
    if (!templated() || isReadOnly()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    // The menu's text changes go through the template like the keys.
    QMenu menu(this);
    int start = 0, end = 0;
    selection(start, end);
    const bool selected = end > start;
    menu.addAction(tr("&Undo"), this, [this] { UNDO(); })->setEnabled(isUndoAvailable());
    menu.addSeparator();
    menu.addAction(tr("Cu&t"), this, [this] { CUT(); })->setEnabled(selected);
    menu.addAction(tr("&Copy"), this, [this] { COPY(); })->setEnabled(selected);
    menu.addAction(tr("&Paste"), this, [this] { PASTE(); })
        ->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu.addAction(tr("Delete"), this, [this, start, end] { DELETESELECTION(start + 1, end + 1); })
        ->setEnabled(selected);
    menu.addSeparator();
    menu.addAction(tr("Select All"), this, [this] { selectAll(); });
    menu.exec(event->globalPos());
}

// --- MYSLE ---

MYSLE::MYSLE(QWidget *parent) : QLineEdit(parent) {}

bool MYSLE::DISPATCH(QEvent *event)
{
    // A click into a field without the focus gives it the focus before the
    // press arrives, so the press is recognised by the focus it brought.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason) {
        clickFocus_ = true;
    } else if (event->type() == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const bool hadFocus = QApplication::focusWidget() == this && !clickFocus_;
        clickFocus_ = false;
        if (!hadFocus && text().trimmed().isEmpty()) {
            // After the click has placed the caret, it goes to the start.
            QPointer<MYSLE> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->setCursorPosition(0);
            });
        }
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (QWidget *owner = ownerWindow()) {
            // A window in the main window's area closes with its frame.
            if (auto *frame = qobject_cast<QMdiSubWindow *>(owner->parentWidget()))
                frame->close();
            else
                owner->close();
        }
    }
    return false;
}

QWidget *MYSLE::ownerWindow() const
{
    if (ownerWindow_)
        return ownerWindow_;
    // The window that holds the field (or the page it is on): a window of
    // its own, or one in a frame of the main window's area.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    return window();
}

bool MYSLE::event(QEvent *event)
{
    DISPATCH(event);
    return QLineEdit::event(event);
}
