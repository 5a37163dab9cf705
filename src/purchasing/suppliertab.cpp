/*
 * Shows one supplier record in a set of controls and writes typed changes back. The constructor
 * maps field names to controls, and Use() connects a table, whose notices then drive the page
 * through NOTIFY(). Typing marks a field as pending; takeTyped() writes it through putField(), and
 * showField() paints the stored value and clears the mark. shown_ remembers which record is on the
 * page, so text typed for one supplier is not written into another after the table has moved.
 * Use() writes nothing itself: call takePendingInput() before the table is let go or exchanged.
 */
#include "purchasing/suppliertab.h"

#include "common/dates.h"
#include "common/files.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "tables/clientserver.h"
#include "tables/locks.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

// The bound fields in tab order, their description in the client record
// class.
struct BoundField {
    // Serves as the control's object name, the table's field name and the key in bound_, so it
    // must be the same, in capitals, in all three.
    const char *name;
    FIELDSPEC spec;
};

// The list is built once, on the first call. Its order is also the order in which
// takePendingInput() writes.
const QList<BoundField> &boundFields()
{
    static const QList<BoundField> fields = {
        {"FNAME", CLIENTSERVER_FNAME()},
        {"LNAME", CLIENTSERVER_LNAME()},
        {"TITLE", CLIENTSERVER_TITLE()},
        {"COMPANY", CLIENTSERVER_COMPANY()},
        {"ADDR1", CLIENTSERVER_ADDR1()},
        {"ADDR2", CLIENTSERVER_ADDR2()},
        {"CITY", CLIENTSERVER_CITY()},
        {"STATE", CLIENTSERVER_STATE()},
        {"ZIP", CLIENTSERVER_ZIP()},
        {"COUNTRY", CLIENTSERVER_COUNTRY()},
        {"EMAIL", CLIENTSERVER_EMAIL()},
        {"WEBSITE", CLIENTSERVER_WEBSITE()},
        {"WORKPHONE", CLIENTSERVER_WORKPHONE()},
        {"EXT", CLIENTSERVER_EXT()},
        {"FAX", CLIENTSERVER_FAX()},
        {"HOMEPHONE", CLIENTSERVER_HOMEPHONE()},
        {"LPURCHASE", CLIENTSERVER_LPURCHASE()},
        {"NOTES", CLIENTSERVER_NOTES()},
    };
    return fields;
}

// Fields come padded with blanks to their width: "Smith   " is shown as "Smith". Only spaces at
// the end go; leading ones stay.
QString trimmedRight(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

SUPPLIERTAB::SUPPLIERTAB(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("SUPPLIERTAB"));
    controls::buildDialog(QStringLiteral("SUPPLIERTAB"), this, this);
    setWindowTitle(QString());

    widenLabelsToCaptions(this);

    // Kinds, templates, capitals, limits, fonts and tab stops are the
    // resource's; the tab order is its order.
    for (const BoundField &field : boundFields()) {
        const QString name = QString::fromLatin1(field.name);
        QWidget *control = findChild<QWidget *>(name);
        if (name == QLatin1String("LPURCHASE"))
            date_ = qobject_cast<DATESLE *>(control);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
            notes_ = memo;
            notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
        // A field without a control in the dialog is left out of bound_, and the other methods
        // then pass over it.
        if (!control)
            continue;
        bound_.insert(name, control);
        control->installEventFilter(this);
        if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            // textEdited comes from the user's typing and not from setText(), so painting a record
            // does not mark its fields as typed.
            connect(edit, &QLineEdit::textEdited, this, [this, name] {
                if (!showing_)
                    typed_.insert(name);
            });
            // Leaving a control without typing also ends here; pending() then says no and nothing
            // is written or locked.
            connect(edit, &QLineEdit::editingFinished, this, [this, name] { takeTyped(name); });
        }
    }

    up_ = findChild<QPushButton *>(QStringLiteral("UPBUTTON"));
    down_ = findChild<QPushButton *>(QStringLiteral("DOWNBUTTON"));
    web_ = findChild<QPushButton *>(QStringLiteral("WEBBUTTON"));
    mail_ = findChild<QPushButton *>(QStringLiteral("MAILBUTTON"));
    // "?" opens the page's own topic.
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_SUPPLIERTAB"))) {
        // Any earlier link from this button to the page is cut first, so that one click opens the
        // help once.
        disconnect(help, &QPushButton::clicked, this, nullptr);
        connect(help, &QPushButton::clicked, this, &SUPPLIERTAB::HB_SUPPLIERTAB);
        help->setFlat(true);
    }
}

// The old table is disconnected first, else its notices would still repaint the page. Both buttons
// are enabled again because the last table may have left one disabled at its end. With null the
// controls keep their last contents.
void SUPPLIERTAB::Use(DBSERVER *suppliers)
{
    if (connection_)
        disconnect(connection_);
    server_ = suppliers;
    if (up_)
        up_->setEnabled(true);
    if (down_)
        down_->setEnabled(true);
    if (!suppliers)
        return;
    connection_ =
        connect(suppliers, &DBSERVER::notice, this,
                [this](int code, const QVariant &description) { NOTIFY(code, description); });
    refreshControls();
}

// A field change is tested before the general "greater than" case, so it repaints one control and
// leaves typing in the others alone. Codes that match no branch are ignored.
void SUPPLIERTAB::NOTIFY(int code, const QVariant &description)
{
    if (!server_)
        return;
    // What was typed is written while the table stands on the supplier
    // shown: before it leaves, or when a command that moved it without the
    // page brings it back.
    const bool atShown = shown_.still(*server_);
    if (code == DBSERVER::NoticeIntentToMove) {
        if (atShown)
            takePendingInput();
        // Commits even when the page shows another record, as there may be writes that did not
        // come from the page.
        server_->Commit();
    } else if (code == DBSERVER::NoticeFieldChange) {
        // The name is put in capitals because the keys of bound_ are.
        if (atShown)
            showField(description.toString().toUpper());
        else
            refreshControls();
    } else if (code > DBSERVER::NoticeIntentToMove) {
        if (atShown)
            takePendingInput();
        refreshControls();
    }
}

// Line edits are judged by typed_, the notes by their document's modified flag. While showField()
// is painting the answer is no, so a signal raised by the painting cannot start a write.
bool SUPPLIERTAB::pending(const QString &field) const
{
    if (showing_ || !server_)
        return false;
    QWidget *control = bound_.value(field);
    if (qobject_cast<QLineEdit *>(control))
        return typed_.contains(field);
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->document()->isModified();
    return false;
}

// The date control is tested first, so that it yields a date and not its text; an empty or invalid
// date becomes a null QDate, which clears the field.
QVariant SUPPLIERTAB::typedValue(const QString &field) const
{
    QWidget *control = bound_.value(field);
    if (control == date_)
        return date_->dateValue().isValid() ? QVariant(date_->dateValue()) : QVariant(QDate());
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    return {};
}

void SUPPLIERTAB::takePendingInput()
{
    // Written in the page's field order; a write moves nothing, so the
    // record stays the one the typing was for.
    for (const BoundField &field : boundFields())
        takeTyped(QString::fromLatin1(field.name));
}

void SUPPLIERTAB::takeTyped(const QString &field)
{
    if (!pending(field))
        return;
    // Only into the supplier the page shows: a table moved without the page
    // shows its supplier now and takes nothing.
    if (!shown_.still(*server_)) {
        // The typed text is dropped here. Repainting clears every pending mark, so when
        // takePendingInput() goes on to the next fields it finds nothing left to write.
        refreshControls();
        return;
    }
    putField(field, typedValue(field));
}

void SUPPLIERTAB::showField(const QString &field)
{
    QWidget *control = bound_.value(field);
    if (!control || !server_)
        return;
    // With no current record the value is an empty QVariant, which blanks the control.
    const bool none = server_->EOF_() || !server_->Used();
    const QVariant value = none ? QVariant() : server_->FieldGet(field);
    // The mark goes before the control is painted: from here on the control holds the stored value
    // and there is nothing to write.
    typed_.remove(field);
    showing_ = true;
    if (control == date_) {
        date_->setVALUE(value.toDate().isValid() ? value : QVariant());
        date_->setModified(false);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        memo->setPlainText(value.toString());
        memo->document()->setModified(false);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(trimmedRight(value.toString()));
        edit->setModified(false);
        // Puts the start of a long text in view instead of its end.
        edit->setCursorPosition(0);
    }
    showing_ = false;
}

void SUPPLIERTAB::refreshControls()
{
    // Noted before painting, so that later checks with still() compare against the record now on
    // the page.
    if (server_)
        shown_.note(*server_);
    for (auto it = bound_.cbegin(); it != bound_.cend(); ++it)
        showField(it.key());
}

bool SUPPLIERTAB::putField(const QString &field, const QVariant &value)
{
    // With nothing to write to, the typed text is replaced by the stored value, so the page does
    // not show a change that was not kept.
    if (!server_ || !server_->Used() || server_->EOF_() || server_->ReadOnly()) {
        showField(field);
        return false;
    }
    const quint32 recno = server_->RecNo();
    bool locked = false;
    // A lock is needed only on a shared table, and only if neither the file nor this record is
    // locked already. The locked variable remembers whether it was taken here, so that a lock held
    // by a caller is not released below.
    if (server_->Shared() && !server_->FileLocked() && !server_->RecordLocked(recno)) {
        if (!RECLOCK(this, *server_, 5)) {
            showField(field);
            return false;
        }
        locked = true;
    }
    const bool ok = server_->FieldPut(field, value);
    server_->Commit();
    if (locked)
        server_->Unlock(recno);
    // The control shows what the field now holds (cut to its width).
    showField(field);
    return ok;
}

// The name may be in any case. Without a current record, or for a field the page does not bind,
// the result is an invalid QVariant.
QVariant SUPPLIERTAB::read(const QString &field) const
{
    const QString name = field.toUpper();
    if (!server_ || !server_->Used() || server_->EOF_() || !bound_.contains(name))
        return {};
    return server_->FieldGet(name);
}

QVariant SUPPLIERTAB::write(const QString &field, const QVariant &value)
{
    const QString name = field.toUpper();
    if (bound_.contains(name))
        putField(name, value);
    // The caller's own value comes back whether or not it was stored; read() tells what the field
    // holds.
    return value;
}

void SUPPLIERTAB::DOWNBUTTON()
{
    if (!server_)
        return;
    // Written before the move, while the table still stands on the supplier the text was typed
    // for.
    takePendingInput();
    up_->setEnabled(true);
    if (!server_->EOF_())
        server_->Skip(1);
    // Running past the end is what disables the button. With three suppliers, a press on the
    // second lands on the third and leaves it enabled; the next press reaches the end, disables it
    // and steps back to the third.
    if (server_->EOF_()) {
        down_->setEnabled(false);
        server_->Skip(-1);
    }
}

void SUPPLIERTAB::UPBUTTON()
{
    if (!server_)
        return;
    takePendingInput();
    down_->setEnabled(true);
    if (!server_->BOF_())
        server_->Skip(-1);
    // Reaching the first supplier does not disable the button by itself; a step back from there,
    // which sets BOF, does.
    if (server_->BOF_())
        up_->setEnabled(false);
}

void SUPPLIERTAB::WEBBUTTON()
{
    // The address is read from the table, so one that was just typed must be stored first.
    takePendingInput();
    if (const QString address = read(QStringLiteral("WEBSITE")).toString().trimmed();
        !address.isEmpty())
        openWebAddress(address);
}

void SUPPLIERTAB::MAILBUTTON()
{
    takePendingInput();
    if (const QString address = read(QStringLiteral("EMAIL")).toString().trimmed();
        !address.isEmpty())
        openMailAddress(address);
}

void SUPPLIERTAB::HB_SUPPLIERTAB()
{
    TVHELP(this, QStringLiteral("Supplier Detail Tab"));
}

// The filter sits on every bound control but acts only on the notes, and it passes the event on so
// that the control still handles it.
bool SUPPLIERTAB::eventFilter(QObject *watched, QEvent *event)
{
    // The notes have no end-of-edit signal: they are written when left.
    if (event->type() == QEvent::FocusOut && watched == notes_)
        takeTyped(QStringLiteral("NOTES"));
    return QWidget::eventFilter(watched, event);
}
