// The record page: binding to the record server, stepping, field-to-field keys.
#include "controls/recordpage.h"

#include "common/dates.h"
#include "common/text.h"
#include "controls/dateentry.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/focusselect.h"
#include "controls/pendingedit.h"
#include "controls/rightsle.h"
#include "controls/typingrules.h"
#include "controls/windowhelpers.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace controls
{

namespace
{

QFont arrowFont(const QFont &base)
{
    QFont font = base;
    font.setFamily(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSize(16);
    font.setBold(true);
    return font;
}

// Decides which controls get the event filter. A read-only edit is left out here, yet bindControls
// can still bind it to show its field.
bool isInput(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return !edit->isReadOnly();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return !memo->isReadOnly();
    return qobject_cast<QCheckBox *>(w) || qobject_cast<QComboBox *>(w);
}

// Character values can come padded to the field's width. Only blanks at the end go; leading ones
// belong to the value.
QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

// Either mark is enough: Qt's own modified flag, or the flag a RIGHTSLE keeps for itself.
bool markedTyped(const QLineEdit *edit)
{
    if (edit->isModified())
        return true;
    auto *own = qobject_cast<const RIGHTSLE *>(edit);
    return own && own->VALUECHANGED();
}

// Both marks have to go, since markedTyped accepts either one and would otherwise report the edit
// as typed again.
void clearTypedMark(QLineEdit *edit)
{
    edit->setModified(false);
    if (auto *own = qobject_cast<RIGHTSLE *>(edit))
        own->setVALUECHANGED(false);
}

// Turns a field value into display text by field type: 12.5 in an 'N' field with two decimals
// gives "12.50". An invalid value in such a field gives "0.00", which is why showField puts an
// empty text in edits at end of file instead of using this result.
QString fieldText(const QVariant &value, char type, int decimals)
{
    switch (type) {
    case 'N':
    case 'F':
        return QString::number(value.toDouble(), 'f', decimals);
    case 'D':
        return dateToText(value.toDate());
    case 'L':
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    default:
        return withoutTrailingBlanks(value.toString());
    }
}

// The way back from edit text to a field value. An unreadable date gives an invalid QVariant. For
// 'L', " true" and "T" are true because only the first letter after trimming counts, and any other
// text, the empty one included, is false.
QVariant fieldValue(const QString &text, char type)
{
    switch (type) {
    case 'N':
    case 'F':
        return NUMERIC(text);
    case 'D': {
        const QDate date = textToDate(text);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case 'L':
        return text.trimmed().toUpper().startsWith(QLatin1Char('T'));
    default:
        return text;
    }
}

RecordPage::RecordPage(QWidget *owner, const QString &className, int controlId,
                       const QSize &emptySize)
    : QWidget(owner), className_(className), owner_(owner)
{
    setObjectName(className);
    setProperty("controlId", controlId);
    // The font is set before anything is built or measured, because dialog units are converted to
    // pixels from it.
    setFont(QFont(QStringLiteral("MS Shell Dlg"), 8));
    // The class name selects the resource. Without one the page starts with no controls from here,
    // at emptySize taken in dialog units.
    if (QFile::exists(QStringLiteral(":/dialogs/%1.dlg").arg(className)))
        buildDialog(className, this, this);
    else
        resize(DialogUnits::of(font()).toPixels(emptySize));
    setWindowTitle(QString());
}

RecordPage::~RecordPage() = default;

// Finds or creates the two stepping buttons. A button from the resource keeps its caption and
// place and takes only font, tip and focus policy. Only a button made here is connected here: a
// second connection on a resource button would step two records for one click.
void RecordPage::makeArrows(const QRect &upRect, const QRect &downRect)
{
    const DialogUnits units = DialogUnits::of(font());
    auto arrow = [&](const char *name, const QString &caption, const QRect &rect,
                     const QString &tip) {
        auto *button = findChild<QPushButton *>(QString::fromLatin1(name));
        const bool made = !button;
        if (made) {
            button = new QPushButton(caption, this);
            button->setObjectName(QString::fromLatin1(name));
            button->setGeometry(units.toPixels(rect));
        }
        button->setFont(arrowFont(font()));
        button->setToolTip(tip);
        // Not a tab stop, but a click gives it the focus as any button.
        button->setFocusPolicy(Qt::ClickFocus);
        return std::pair(button, made);
    };
    const auto [up, upMade] =
        arrow("UPBUTTON", QStringLiteral("<"), upRect, QStringLiteral("Pevious item"));
    const auto [down, downMade] =
        arrow("DOWNBUTTON", QStringLiteral(">"), downRect, QStringLiteral("Next item"));
    up_ = up;
    down_ = down;
    // A page's resource says whether ">" is its default button; one made
    // here is.
    if (downMade)
        down_->setDefault(true);
    // Buttons from the resource already call their operations by name.
    if (upMade)
        connect(up_, &QPushButton::clicked, this, &RecordPage::UPBUTTON);
    if (downMade)
        connect(down_, &QPushButton::clicked, this, &RecordPage::DOWNBUTTON);
}

// Binds the page to a server, or unbinds it when server is null. The old connection and everything
// remembered about the old server's fields go first, so no late notice or typed mark can reach the
// new one.
void RecordPage::Use(DBSERVER *server)
{
    if (connection_)
        disconnect(connection_);
    server_ = server;
    bound_.clear();
    typed_.clear();
    shown_.forget();
    // Installing the same filter object again does not double it, so repeated calls of Use are
    // harmless in this respect.
    for (QWidget *child : findChildren<QWidget *>())
        if (isInput(child))
            child->installEventFilter(this);
    if (!server)
        return;
    connection_ =
        connect(server, &DBSERVER::notice, this,
                [this](int code, const QVariant &description) { NOTIFY(code, description); });
    // Binding comes first because refreshControls walks bound_, which is empty until then.
    bindControls();
    refreshControls();
}

// Pairs controls with fields by name, ignoring case; FieldPos gives 0 for a name that is not a
// field. Memo edits take part only when bindMemos_ is set.
void RecordPage::bindControls()
{
    for (QWidget *child : findChildren<QWidget *>()) {
        const QString name = child->objectName().toUpper();
        if (name.isEmpty() || server_->FieldPos(name) == 0)
            continue;
        const bool memo = bindMemos_ && qobject_cast<QPlainTextEdit *>(child);
        if (!memo && !qobject_cast<QLineEdit *>(child) && !qobject_cast<QCheckBox *>(child) &&
            !qobject_cast<QComboBox *>(child))
            continue;
        // The key is the upper-case field name, and the other methods look it up in that form. A
        // field has one bound control, as a later insert under the same name replaces the earlier.
        bound_.insert(name, child);
        if (memo)
            setPendingEditTaker(child, [this, m = static_cast<QPlainTextEdit *>(child)] {
                takeMemo(m);
                return true;
            });
        // A number edit takes digits, the point where the field has
        // decimals and a leading minus, as its picture of nines does.
        const int pos = server_->FieldPos(name);
        auto *edit = qobject_cast<QLineEdit *>(child);
        // A plain edit of a date field refuses a date it cannot read as a
        // date edit does, rather than emptying the field's date.
        if (edit && server_->FieldType(pos) == 'D')
            takeDatesAsDateEdit(edit);
        // An edit with a picture of its own or typing rules takes what they
        // allow.
        if (edit && !edit->isReadOnly() && server_->FieldType(pos) == 'N' && !edit->validator() &&
            !qobject_cast<RIGHTSLE *>(edit) && typingRulesOf(edit).isEmpty()) {
            // With two decimals the pattern accepts "-12.34" and refuses "12.345"; with none it
            // refuses the point itself. An empty text and a lone "-" pass, so the user can begin
            // typing.
            const QString pattern =
                server_->FieldDec(pos) > 0
                    ? QStringLiteral("^-?\\d*\\.?\\d{0,%1}$").arg(server_->FieldDec(pos))
                    : QStringLiteral("^-?\\d*$");
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
        }
        takeInput(child);
    }
}

// Connects a control's user actions to the write path. Edits only note typing and write when they
// are left or Enter is pressed; a check box or a choice in a combo writes at once. The showing_
// test in the handlers keeps showField's own changes from being written back to the record.
void RecordPage::takeInput(QWidget *control)
{
    const QString field = control->objectName().toUpper();
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        if (edit->isReadOnly())
            return;
        // A validator that rewrites what is typed (capitals) clears the
        // edit's own modified mark: typing is noted here.
        connect(edit, &QLineEdit::textEdited, this, [this, field] {
            if (!showing_)
                typed_.insert(field);
        });
        // This also fires when the user merely passes through the edit. The typed test keeps that
        // from locking and writing the record.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, field] {
            if (!showing_ && server_ && typed(field, edit))
                takeEdit(field, edit);
        });
    } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
        // clicked comes only from the user, whereas setChecked in showField does not raise it.
        connect(box, &QCheckBox::clicked, this, [this, field](bool checked) {
            if (!showing_)
                putField(field, checked);
        });
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // A choice is written when it changes the field (choosing the value
        // shown again takes no lock).
        connect(combo, &QComboBox::activated, this, [this, combo, field] {
            if (showing_ || !server_ || !atShownRecord())
                return;
            const QString text = combo->currentText();
            // Type 'C' strips the trailing blanks, so a padded field "ABC   " equals the choice
            // "ABC" and nothing is written.
            if (fieldText(server_->FieldGet(field), 'C', 0) != text)
                putField(field, text);
        });
        // Only an editable combo has a line edit. Its typed text is written when it is left, not
        // at each key.
        if (QLineEdit *line = combo->lineEdit()) {
            connect(line, &QLineEdit::textEdited, this, [this, field] {
                if (!showing_)
                    typed_.insert(field);
            });
            connect(line, &QLineEdit::editingFinished, this, [this, combo, field] {
                if (showing_ || !server_ || !typed_.contains(field))
                    return;
                typed_.remove(field);
                putField(field, combo->currentText());
            });
        }
    }
}

bool RecordPage::typed(const QString &field, const QLineEdit *edit) const
{
    return typed_.contains(field) || markedTyped(edit);
}

void RecordPage::takeEdit(const QString &field, QLineEdit *edit)
{
    // A date that cannot be read is never taken: the field keeps its text
    // (it beeped as it was left) and the record keeps its date.
    if (isDateEdit(edit) && !isReadableDateText(edit->text()))
        return;
    // The marks go before the write, because a notice raised during it can lead back through
    // NOTIFY to takeTypedValues, which would then take the same edit twice.
    typed_.remove(field);
    clearTypedMark(edit);
    const int pos = server_->FieldPos(field);
    putField(field, fieldValue(edit->text(), server_->FieldType(pos)));
}

// False tells the caller not to write. After a move, refreshControls notes the new record, so the
// next call returns true while the value meant for the old record has been dropped.
bool RecordPage::atShownRecord()
{
    if (!server_)
        return false;
    if (shown_.still(*server_))
        return true;
    // The table was moved without the page (its notices suspended): the
    // page shows where it now stands and what was typed goes nowhere.
    refreshControls();
    return false;
}

// Writes what is typed but not yet taken, in edits and memos. Check boxes and combos are not
// visited, since their own handlers write them.
void RecordPage::takeTypedValues()
{
    if (!server_ || !atShownRecord())
        return;
    for (auto it = bound_.cbegin(); it != bound_.cend(); ++it) {
        if (auto *edit = qobject_cast<QLineEdit *>(it.value())) {
            if (!edit->isReadOnly() && typed(it.key(), edit))
                takeEdit(it.key(), edit);
        } else if (auto *memo = qobject_cast<QPlainTextEdit *>(it.value())) {
            takeMemo(memo);
        }
    }
}

// The document's modified flag is the memo's typed mark. It is cleared before the write, so the
// callers (focus loss, the pending-edit taker, takeTypedValues) can follow one another without
// writing twice.
void RecordPage::takeMemo(QPlainTextEdit *memo)
{
    if (showing_ || !server_ || memo->isReadOnly() || !memo->document()->isModified())
        return;
    memo->document()->setModified(false);
    // The file holds a memo's line ends as CR LF.
    putField(memo->objectName().toUpper(), toFileLineEnds(memo->toPlainText()));
}

// Replaces whatever the control holds with the record's value and drops its typed marks, so typed
// text that must survive has to be taken first. At end of file there is no value and edits go
// blank.
void RecordPage::showField(const QString &field)
{
    QWidget *control = bound_.value(field);
    if (!control || !server_)
        return;
    const int pos = server_->FieldPos(field);
    const QVariant value = server_->EOF_() ? QVariant() : server_->FieldGet(pos);
    const QString text = fieldText(value, server_->FieldType(pos), server_->FieldDec(pos));
    typed_.remove(field);
    // Raised while the control is filled, so that signals set off by the filling are not taken for
    // typing.
    showing_ = true;
    if (auto *own = qobject_cast<RIGHTSLE *>(control);
        own && (own->isDateField() || own->isNumberField())) {
        // A date or number edit shows the value through its own picture.
        own->setVALUE(server_->EOF_() ? QVariant() : value);
        clearTypedMark(own);
        own->setCursorPosition(0);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(server_->EOF_() ? QString() : text);
        clearTypedMark(edit);
        edit->setCursorPosition(0);
    } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
        box->setChecked(value.toBool());
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // findText gives -1 for a value not in the list, and a fixed combo then shows no choice.
        // An editable one shows the text anyway.
        const int index = combo->findText(text);
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(index);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        memo->setPlainText(server_->EOF_() ? QString() : fromFileLineEnds(value.toString()));
        memo->document()->setModified(false);
    }
    showing_ = false;
}

void RecordPage::refreshControls()
{
    // The record is noted together with showing it, so shown_ always stands for the values on the
    // page and later writes can be checked against it.
    if (server_)
        shown_.note(*server_);
    for (auto it = bound_.cbegin(); it != bound_.cend(); ++it)
        showField(it.key());
}

void RecordPage::NOTIFY(int code, const QVariant &description)
{
    // What was typed belongs to the record shown: it is written before the
    // server leaves that record, or when a command that moved the server
    // without the page brings it back; it is dropped when the server stands
    // elsewhere.
    const bool atShown = server_ && shown_.still(*server_);
    if (code == DBSERVER::NoticeIntentToMove) {
        if (atShown)
            takeTypedValues();
    } else if (code == DBSERVER::NoticeFieldChange) {
        if (atShownRecord())
            showField(description.toString().toUpper());
    } else if (code > DBSERVER::NoticeIntentToMove) {
        // Taking comes before refreshing, because refreshControls overwrites the texts and clears
        // their marks.
        if (atShown)
            takeTypedValues();
        refreshControls();
    }
}

// The path for user input: it writes only while the server still stands on the record shown.
// Program writes through write() call putCurrent directly and go to the server's current record.
bool RecordPage::putField(const QString &field, const QVariant &value)
{
    if (!atShownRecord())
        return false;
    return putCurrent(field, value);
}

// Writes one field of the current record, with a lock of its own if needed. Each refusal or
// failure shows the field again, so the page does not keep a value the record lacks.
bool RecordPage::putCurrent(const QString &field, const QVariant &value)
{
    if (!server_ || server_->EOF_() || server_->ReadOnly()) {
        showField(field);
        return false;
    }
    // Kept so that the unlock below names the record that was locked.
    const quint32 recno = server_->RecNo();
    bool locked = false;
    // No lock is taken on an unshared file, or where the file or record is locked already. The
    // locked flag leaves a lock the caller holds in place afterwards.
    if (server_->Shared() && !server_->FileLocked() && !server_->RecordLocked(recno)) {
        if (!RECLOCK(this, *server_, 5)) {
            showField(field);
            return false;
        }
        locked = true;
    }
    const bool ok = server_->FieldPut(field, value);
    // Committed before the unlock, so that another station does not get the record while the
    // change is still unwritten.
    server_->Commit();
    if (locked)
        server_->Unlock(recno);
    if (!ok)
        showField(field);
    return ok;
}

// A bound field is answered from the server, so typed text not yet taken is not seen. Other names
// are looked up as controls, then in plain_. Field names ignore case; control names and plain_
// keys must match exactly.
QVariant RecordPage::read(const QString &name) const
{
    const QString field = name.toUpper();
    if (bound_.contains(field) && server_)
        return server_->EOF_() ? QVariant() : server_->FieldGet(field);
    QWidget *control = findChild<QWidget *>(name);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->isChecked();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    return plain_.value(name);
}

// Mirrors read's order of lookup, and a name with no matching control is kept in plain_. The given
// value is returned even if putCurrent refused it, so the result does not tell success.
QVariant RecordPage::write(const QString &name, const QVariant &value)
{
    const QString field = name.toUpper();
    if (bound_.contains(field)) {
        putCurrent(field, value);
        return value;
    }
    QWidget *control = findChild<QWidget *>(name);
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(value.toString());
    else if (auto *box = qobject_cast<QCheckBox *>(control))
        box->setChecked(value.toBool());
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setEditText(value.toString());
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->setPlainText(value.toString());
    else
        plain_.insert(name, value);
    return value;
}

// Steps back one record. The controls are not touched here: the server's notices reach NOTIFY,
// which takes typed values and refreshes the page.
void RecordPage::UPBUTTON()
{
    if (!server_ || !up_ || !down_)
        return;
    down_->setEnabled(true);
    if (!server_->BOF_())
        server_->Skip(-1);
    // Asked again after the Skip, which may have reached the beginning. DOWNBUTTON enables "<"
    // again.
    if (server_->BOF_())
        up_->setEnabled(false);
}

void RecordPage::DOWNBUTTON()
{
    if (!server_ || !up_ || !down_)
        return;
    up_->setEnabled(true);
    if (!server_->EOF_())
        server_->Skip(1);
    if (server_->EOF_()) {
        down_->setEnabled(false);
        // Steps back from the empty position past the end: on the last of three records, Skip(1)
        // reaches end of file, ">" is disabled and the page returns to record 3.
        server_->Skip(-1);
    }
}

// Sees the events of the inputs registered in Use before they do. The focus branches only add work
// and let the event go on; only a key that moves the focus is consumed.
bool RecordPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // RIGHTSLE and its date fields place the caret by their own mode.
        if (auto *edit = qobject_cast<QLineEdit *>(watched);
            edit && !edit->isReadOnly() && !qobject_cast<RIGHTSLE *>(edit)) {
            // An edit without a focus-selection mode of its own selects its
            // text without the trailing blanks.
            if (focusSelectionOf(edit) < 0)
                selectOnFocus(edit, 1);
        }
    }
    // A memo edit writes its text when it is left.
    if (event->type() == QEvent::FocusOut && bindMemos_)
        if (auto *memo = qobject_cast<QPlainTextEdit *>(watched);
            memo && bound_.value(memo->objectName().toUpper()) == memo)
            takeMemo(memo);
    if (enterMoves_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *combo = qobject_cast<QComboBox *>(watched);
        // While a combo's list is open, Enter and the arrows belong to the list. When it is
        // closed, Down and Up move between fields instead of changing the choice.
        const bool popupUp = combo && combo->view() && combo->view()->isVisible();
        // Memo edits keep Enter and the arrows for their own lines, and a key with a modifier goes
        // on to the control.
        if (!popupUp && key->modifiers() == Qt::NoModifier &&
            !qobject_cast<QPlainTextEdit *>(watched)) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Down:
                // The edit never sees this key, so its typed value is written through the
                // editingFinished that losing the focus raises.
                focusNextChild();
                return true;
            case Qt::Key_Up:
                focusPreviousChild();
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace controls
