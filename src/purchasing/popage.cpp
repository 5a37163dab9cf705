/*
 * Ties a page of edits and check boxes to the current line of an order table. Use connects the
 * table's notices to NOTIFY, which stores pending typing before a move and refills the controls
 * after one. Values reach the controls through refreshControls and come back through take, which
 * first checks shown_ so that text typed for one line is not stored into another; putField then
 * does the locked write. typed_ and showing_ tell the user's input from the page's own filling.
 */
#include "purchasing/popage.h"

#include "common/dates.h"
#include "common/text.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "tables/locks.h"
#include "tables/poserver.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

// Numbers get a fixed count of decimals, so 2.5 with two decimals reads 2.50; text loses its
// trailing blanks but keeps leading ones.
QString poFieldText(const QVariant &value, char type, int decimals)
{
    switch (type) {
    case 'N':
        return QString::number(value.toDouble(), 'f', decimals);
    case 'D':
        return dateToText(value.toDate());
    default: {
        QString text = value.toString();
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    }
    }
}

QVariant poFieldValue(const QString &text, char type)
{
    switch (type) {
    case 'N':
        return NUMERIC(text);
    case 'D': {
        const QDate date = textToDate(text);
        // Unreadable text becomes a null date, so the variant still holds a QDate and not an empty
        // variant.
        return date.isValid() ? QVariant(date) : QVariant(QDate());
    }
    default:
        return text;
    }
}

POPAGE::POPAGE(QWidget *owner, const QString &resource, const QStringList &fields,
               const QStringList &readOnly)
    : QWidget(owner), owner_(owner)
{
    setObjectName(resource);
    controls::buildDialog(resource, this, this);
    up_ = controls::namedControl<QPushButton>(this, "UPBUTTON");
    down_ = controls::namedControl<QPushButton>(this, "DOWNBUTTON");
    // A name for which the resource has no control is skipped, so bound_ holds no null widgets.
    for (const QString &field : fields + readOnly) {
        QWidget *w = findChild<QWidget *>(field);
        if (!w)
            continue;
        bound_.insert(field, w);
        // Limits, pictures and read-only state are the resource's.
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (!readOnly.contains(field)) {
                connect(edit, &QLineEdit::textEdited, this, [this, field] {
                    if (!showing_)
                        typed_.insert(field);
                });
                connect(edit, &QLineEdit::editingFinished, this, [this, field] { take(field); });
            }
        } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
            // clicked is not emitted by setChecked, so refilling the page does not write the box
            // back.
            connect(box, &QCheckBox::clicked, this, [this, field] { take(field); });
        }
    }
}

void POPAGE::Use(DBSERVER *order)
{
    // The old connection goes first; without this, binding the same table twice would deliver each
    // notice twice.
    if (connection_)
        disconnect(connection_);
    order_ = order;
    if (order_)
        connection_ = connect(order_, &DBSERVER::notice, this,
                              [this](int code, const QVariant &d) { NOTIFY(code, d); });
    refreshControls();
    reload();
}

void POPAGE::refreshControls()
{
    // Typing not yet taken is forgotten here, which is why NOTIFY stores it while the old line is
    // still current.
    typed_.clear();
    if (order_)
        shown_.note(*order_);
    showing_ = true;
    const bool line = order_ && order_->Used() && !order_->EOF_();
    for (auto it = bound_.cbegin(); it != bound_.cend(); ++it) {
        // Position 0 means the table has no such field: its edit is blanked and its box unchecked,
        // as when there is no current line.
        const int pos = order_ && order_->Used() ? order_->FieldPos(it.key()) : 0;
        if (auto *edit = qobject_cast<QLineEdit *>(it.value())) {
            if (!line || pos == 0) {
                edit->clear();
                continue;
            }
            if (auto *own = qobject_cast<RIGHTSLE *>(edit); own && own->isDateField()) {
                // A date edit shows the date through its own picture.
                own->setVALUE(order_->FieldGet(pos));
            } else {
                const FIELDSPEC spec = poFieldSpec(it.key());
                edit->setText(poFieldText(order_->FieldGet(pos), order_->FieldType(pos),
                                          spec.type == 'N' ? order_->FieldDec(pos) : 0));
            }
            controls::clearTypedMark(edit);
        } else if (auto *box = qobject_cast<QCheckBox *>(it.value())) {
            box->setChecked(line && pos != 0 && order_->FieldGet(pos).toBool());
        }
    }
    showing_ = false;
}

bool POPAGE::putField(const QString &field, const QVariant &value)
{
    if (!order_ || !order_->Used() || order_->EOF_())
        return false;
    if (!RECLOCK(this, *order_, 5))
        return false;
    const bool stored = order_->FieldPut(field, value);
    // The commit comes before the unlock, so the change is written while the record is still held.
    order_->Commit();
    order_->Unlock(order_->RecNo());
    return stored;
}

void POPAGE::take(const QString &field)
{
    if (showing_ || !order_ || !order_->Used() || order_->EOF_())
        return;
    QWidget *w = bound_.value(field);
    auto *typedEdit = qobject_cast<QLineEdit *>(w);
    // An edit also finishes when the user merely passes through it. Its text may be rounded or
    // trimmed, so writing it back untouched could alter the stored value.
    if (typedEdit && !typed_.contains(field) && !controls::markedTyped(typedEdit))
        return;
    // A date that cannot be read is never taken: the line keeps its date.
    if (auto *date = qobject_cast<DATESLENOPB *>(typedEdit); date && !date->isReadable())
        return;
    // The marks go before the exits below, so the same text is not tried again until the user
    // types once more.
    typed_.remove(field);
    if (typedEdit)
        controls::clearTypedMark(typedEdit);
    // Only into the line the page shows: an order table moved without the
    // page shows its line now and takes nothing.
    if (!shown_.still(*order_)) {
        refreshControls();
        reload();
        return;
    }
    const int pos = order_->FieldPos(field);
    if (!w || pos == 0)
        return;
    QVariant value;
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        value = poFieldValue(edit->text(), order_->FieldType(pos));
        // An unchanged value ends here, without a lock or a commit.
        if (value == order_->FieldGet(pos))
            return;
    } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
        value = box->isChecked();
    }
    putField(field, value);
}

void POPAGE::NOTIFY(int code, const QVariant &)
{
    // The loop runs over a copy of typed_, because take removes entries from the set as it goes.
    if (code == ServerNotices::NoticeIntentToMove) {
        if (!order_)
            return;
        // What was typed belongs to the line about to be left.
        if (shown_.still(*order_))
            for (const QString &field : QStringList(typed_.cbegin(), typed_.cend()))
                take(field);
        order_->Commit();
        return;
    }
    if (code > ServerNotices::NoticeIntentToMove) {
        refreshControls();
        reload();
    }
}

void POPAGE::UPBUTTON()
{
    down_->setEnabled(true);
    if (!order_ || !order_->Used())
        return;
    if (!order_->BOF_())
        order_->Skip(-1);
    if (order_->BOF_())
        up_->setEnabled(false);
}

void POPAGE::DOWNBUTTON()
{
    up_->setEnabled(true);
    if (!order_ || !order_->Used())
        return;
    if (!order_->EOF_())
        order_->Skip(1);
    if (order_->EOF_()) {
        down_->setEnabled(false);
        // Stepping past the last line leaves the table at its end, where the page would be blank;
        // this returns to the last line.
        order_->GoBottom();
    }
}
