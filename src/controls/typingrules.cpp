// The typing rules of edits: number pictures through the number entry,
// character templates and capitals on what is typed, text limits in bytes.
#include "controls/typingrules.h"

#include "common/bell.h"
#include "common/text.h"
#include "controls/numberentry.h"
#include "controls/picture.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>

namespace controls
{

namespace
{

const char *const RulesName = "typingRules";

// Whether position character `t` of a character template takes `c`; a
// literal takes nothing.
bool takes(QChar t, QChar c)
{
    switch (t.unicode()) {
    case 'A':
        return c.isLetter();
    case 'N':
        return c.isLetterOrNumber();
    case '9':
        return c.isDigit();
    case '#':
        return c.isDigit() || c == u' ' || c == u'+' || c == u'-';
    case 'X':
    case '!':
    case 'Y':
    case 'L':
        return true;
    default:
        return false;
    }
}

// The line edit the rules act on: the edit itself, or a combo box's.
class Rules : public QObject
{
  public:
    Rules(QWidget *edit, const TypingRules &rules) : QObject(edit), rules_(rules)
    {
        setObjectName(QLatin1String(RulesName));
        const PictureParts parts = splitPicture(rules.picture);
        templ_ = parts.templ;
        allCapitals_ = rules.capitals || parts.functions.contains(u'!');
        number_ = rules.isNumberPicture();
    }

    const TypingRules &rules() const { return rules_; }

    // `text` as typing it into the empty edit leaves it.
    QString asTyped(const QString &text) const
    {
        if (memo_) {
            const QString line = fromFileLineEnds(text);
            return fitting(allCapitals_ ? line.toUpper() : line,
                           rules_.limit > 0 ? rules_.limit : std::numeric_limits<int>::max());
        }
        const int limit = rules_.effectiveLimit();
        if (number_)
            return limit > 0 ? text.left(limit) : text;
        QString result;
        bool refused = false;
        for (const QChar c : text) {
            if (limit > 0 && result.size() >= limit)
                break;
            result += ruled(c, int(result.size()), refused);
        }
        return result;
    }

    void attach(QLineEdit *line)
    {
        line_ = line;
        last_ = line->text();
        if (const int limit = rules_.effectiveLimit(); limit > 0)
            line->setMaxLength(limit);
        if (number_) {
            lineObject_ = line;
            line->installEventFilter(this);
            return;
        }
        // A user's edit is reported before the change of text that it makes
        // (textEdited, then textChanged), so `last_` still holds the text
        // before the edit when it is looked at.
        connect(line, &QLineEdit::textChanged, this, [this](const QString &text) { last_ = text; });
        connect(line, &QLineEdit::textEdited, this, [this] { edited(); });
    }

    void attach(QPlainTextEdit *memo)
    {
        memo_ = memo;
        memoObject_ = memo;
        memo->installEventFilter(this);
        if (rules_.limit <= 0)
            return;
        // A text put into the box by other means than typing (the program,
        // a drop) is cut to the limit, as a line edit cuts one to its
        // length.
        connect(memo, &QPlainTextEdit::textChanged, this, [this] {
            const QString text = memo_->toPlainText();
            if (cutting_ || fileBytes(text) <= rules_.limit)
                return;
            cutting_ = true;
            memo_->setPlainText(fitting(text, rules_.limit));
            memo_->moveCursor(QTextCursor::End);
            cutting_ = false;
        });
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A control being destroyed is no longer an edit (its focus-out
        // comes from the base class's destructor): it is left alone.
        if (watched == lineObject_ && qobject_cast<QLineEdit *>(watched))
            return numberEvent(event);
        if (watched == memoObject_ && qobject_cast<QPlainTextEdit *>(watched) &&
            event->type() == QEvent::KeyPress)
            return memoKey(static_cast<QKeyEvent *>(event));
        return false;
    }

  private:
    // --- character templates and capitals on a line edit ---

    QString ruled(QChar c, int position, bool &refused) const
    {
        QChar t;
        if (position < templ_.size())
            t = templ_.at(position);
        if (!t.isNull() && !takes(t, c)) {
            refused = true;
            return {};
        }
        if (allCapitals_ || t == u'!')
            return QString(c.toUpper());
        return QString(c);
    }

    void edited()
    {
        const QString before = last_;
        const QString now = line_->text();
        const int cursor = line_->cursorPosition();
        // What the edit put in: the text between what it kept of the start
        // and of the end, the end taken no further than the caret, where a
        // typed or pasted text ends.
        qsizetype suffix = 0;
        while (suffix < before.size() && suffix < now.size() - cursor &&
               before.at(before.size() - 1 - suffix) == now.at(now.size() - 1 - suffix))
            ++suffix;
        qsizetype prefix = 0;
        while (prefix < before.size() - suffix && prefix < now.size() - suffix &&
               before.at(prefix) == now.at(prefix))
            ++prefix;
        const qsizetype end = now.size() - suffix;
        QString result = now.left(prefix);
        bool refused = false;
        for (qsizetype i = prefix; i < end; ++i)
            result += ruled(now.at(i), int(result.size()), refused);
        const qsizetype dropped = end - prefix - (result.size() - prefix);
        result += now.mid(end);
        if (refused)
            BEEP();
        if (result == now)
            return;
        line_->setText(result);
        line_->setCursorPosition(int(std::max<qsizetype>(0, cursor - dropped)));
        line_->setModified(true);
    }

    // --- number pictures on a line edit ---

    NumberEntryField numberField() const
    {
        NumberEntryField field;
        field.picture = rules_.picture;
        // The number is aligned under its whole picture; a smaller limit
        // caps the text shown (checked in applyNumberKey).
        field.length = int(templ_.size());
        field.ignoreChars = QString(thousandsSeparator()) + QStringLiteral("()$ ");
        return field;
    }

    void applyNumberKey(const EditKey &key)
    {
        // The number entry works on the number aligned under its picture;
        // the edit shows it without the aligning blanks.
        const NumberEntryField field = numberField();
        const QString shown = line_->text();
        const int pad = std::max(0, field.length - int(shown.size()));
        NumberEntryState state;
        state.text = QString(pad, u' ') + shown;
        state.start =
            pad + (line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition());
        state.finish = state.start + int(line_->selectedText().size());
        state.allSelected = allSelected_;
        state.negativePending = negativePending_;
        const NumberEntryResult result = enterNumberKey(field, state, key);
        if (result.show && rules_.limit > 0 && result.text.trimmed().size() > rules_.limit) {
            // Longer than the field: refused, the text kept.
            BEEP();
            return;
        }
        allSelected_ = result.allSelected;
        negativePending_ = result.negativePending;
        if (result.show) {
            QString text = result.text;
            int caret = result.caret;
            qsizetype blanks = 0;
            while (blanks < text.size() && text.at(blanks) == u' ')
                ++blanks;
            text.remove(0, blanks);
            caret = std::clamp(caret - int(blanks), 0, int(text.size()));
            line_->setText(text);
            line_->setCursorPosition(caret);
            // The number entry's editing is the user's typing, told as the
            // edit tells it.
            emit line_->textEdited(text);
        }
        if (result.modified)
            line_->setModified(true);
        if (result.beep)
            BEEP();
    }

    bool numberEvent(QEvent *event)
    {
        if (line_->isReadOnly())
            return false;
        if (event->type() == QEvent::MouseButtonDblClick) {
            line_->setFocus(Qt::MouseFocusReason);
            line_->selectAll();
            allSelected_ = true;
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        const bool alt = key->modifiers() & Qt::AltModifier;
        if (key->matches(QKeySequence::Paste)) {
            // Pasted text is typed character by character: what the number
            // entry takes enters, the rest is dropped.
            const QString ignore = numberField().ignoreChars;
            if (line_->hasSelectedText())
                applyNumberKey(EditKey::keyDown(NumberKey::Delete));
            for (const QChar c : QGuiApplication::clipboard()->text())
                if (!ignore.contains(c))
                    applyNumberKey(EditKey::typed(c));
            return true;
        }
        if (key->matches(QKeySequence::Cut)) {
            if (line_->hasSelectedText()) {
                QGuiApplication::clipboard()->setText(line_->selectedText());
                applyNumberKey(EditKey::keyDown(NumberKey::Delete));
            }
            return true;
        }
        if (ctrl || alt)
            return false;
        const NumberKey editKey = numberKeyOfKeyDown(key->key());
        if (editKey != NumberKey::None) {
            const bool shift = key->modifiers() & Qt::ShiftModifier;
            const bool selecting = (editKey == NumberKey::Left || editKey == NumberKey::Right ||
                                    editKey == NumberKey::Home || editKey == NumberKey::End) &&
                                   shift;
            if (!selecting)
                applyNumberKey(EditKey::keyDown(editKey, shift));
            // The caret keys go on to the edit, which moves the caret.
            return editKey == NumberKey::Backspace || editKey == NumberKey::Delete;
        }
        const QString typed = key->text();
        if (typed.size() != 1 || typed.at(0).unicode() < 32 || typed.at(0).unicode() == 127)
            return false; // Tab, Enter, Escape and the like keep their course
        applyNumberKey(EditKey::typed(typed.at(0)));
        return true;
    }

    // --- memo edits: capitals and the limit in bytes ---

    int roomLeft(const QTextCursor &cursor) const
    {
        if (rules_.limit <= 0)
            return std::numeric_limits<int>::max();
        // A selection gives its line ends as paragraph separators.
        QString selected = cursor.selectedText();
        selected.replace(QChar::ParagraphSeparator, u'\n');
        const int used = fileBytes(memo_->toPlainText()) - fileBytes(selected);
        return rules_.limit - used;
    }

    // The part of `text` that fits into `room` bytes.
    static QString fitting(const QString &text, int room)
    {
        QString out;
        int bytes = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const bool pair = c.isHighSurrogate() && i + 1 < text.size();
            const int cost = c == u'\n' ? 2 : 1;
            if (bytes + cost > room)
                break;
            bytes += cost;
            out += c;
            if (pair)
                out += text.at(++i);
        }
        return out;
    }

    bool memoKey(QKeyEvent *key)
    {
        if (memo_->isReadOnly())
            return false;
        QTextCursor cursor = memo_->textCursor();
        if (key->matches(QKeySequence::Paste)) {
            QString pasted = QGuiApplication::clipboard()->text();
            pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            if (allCapitals_)
                pasted = pasted.toUpper();
            const QString fits = fitting(pasted, roomLeft(cursor));
            if (fits.size() < pasted.size())
                BEEP();
            cursor.insertText(fits);
            memo_->setTextCursor(cursor);
            return true;
        }
        const bool lineEnd = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const QString typed = key->text();
        const bool printable =
            !typed.isEmpty() && typed.at(0).unicode() >= 32 && typed.at(0).unicode() != 127;
        if (!lineEnd && !printable)
            return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const int cost = lineEnd ? 2 : fileBytes(typed);
        if (cost > roomLeft(cursor)) {
            BEEP();
            return true;
        }
        if (printable && allCapitals_ && typed.toUpper() != typed) {
            cursor.insertText(typed.toUpper());
            memo_->setTextCursor(cursor);
            return true;
        }
        return false;
    }

    TypingRules rules_;
    QString templ_;
    bool allCapitals_ = false;
    bool number_ = false;
    QPointer<QLineEdit> line_;
    QPointer<QPlainTextEdit> memo_;
    // The watched controls as objects, compared without taking them for
    // edits (which a control in its destructor no longer is).
    const QObject *lineObject_ = nullptr;
    const QObject *memoObject_ = nullptr;
    QString last_;
    bool allSelected_ = false;
    bool negativePending_ = false;
    bool cutting_ = false;
};

Rules *rulesOf(const QWidget *edit)
{
    return edit ? edit->findChild<Rules *>(QLatin1String(RulesName), Qt::FindDirectChildrenOnly)
                : nullptr;
}

} // namespace

bool TypingRules::isNumberPicture() const
{
    // "@R" keeps a template of digit places a character template: digits
    // typed as they are ("@R 9999" takes "0042").
    const PictureParts parts = splitPicture(picture);
    return !parts.templ.isEmpty() && !parts.functions.contains(u'R') &&
           pictureTypeOf(picture) == u'N';
}

int TypingRules::effectiveLimit() const
{
    const int templ = int(splitPicture(picture).templ.size());
    if (templ > 0 && limit > 0)
        return std::min(templ, limit);
    return templ > 0 ? templ : limit;
}

void setTypingRules(QWidget *edit, const TypingRules &rules)
{
    if (!edit)
        return;
    delete rulesOf(edit);
    if (rules.isEmpty())
        return;
    auto *made = new Rules(edit, rules);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(edit)) {
        made->attach(memo);
        return;
    }
    QLineEdit *line = qobject_cast<QLineEdit *>(edit);
    if (!line)
        line = edit->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    if (line)
        made->attach(line);
}

TypingRules typingRulesOf(const QWidget *edit)
{
    const Rules *rules = rulesOf(edit);
    return rules ? rules->rules() : TypingRules{};
}

QString asTyped(const QWidget *edit, const QString &text)
{
    if (const Rules *rules = rulesOf(edit))
        return rules->asTyped(text);
    if (const auto *line = qobject_cast<const QLineEdit *>(edit))
        return text.left(line->maxLength());
    return text;
}

int fileBytes(const QString &text)
{
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // a CR LF counts once, as its line end
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character the file holds as one "?"
        bytes += c == u'\n' ? 2 : 1;
    }
    return bytes;
}

QString toFileLineEnds(const QString &text)
{
    QString out = fromFileLineEnds(text);
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

QString fromFileLineEnds(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

} // namespace controls
