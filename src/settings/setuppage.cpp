/*
 * Moves values between a page's named controls and the shared record. bindEdit() and bindCheck()
 * enter a control in decimals_ or checks_ under its field name; refreshControls() walks both to
 * show the record, and storeEdit() or the box's click handler sends an entry back through write().
 * Binding belongs in a page's constructor, since Use() shows just what is bound by then. The
 * modified flag of an edit separates typed text from text the page filled in itself.
 */
#include "settings/setuppage.h"

#include "controls/rightsle.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/globals.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "tables/locks.h"

namespace
{

// A field's value in its edit: a number with its decimals (through the
// number edit's own picture), text without trailing blanks.
void showValue(QLineEdit *edit, const QVariant &value, int decimals)
{
    // With 2 decimals a plain edit shows 2.5 as "2.50"; a RIGHTSLE formats the number itself.
    if (auto *own = qobject_cast<RIGHTSLE *>(edit); own && decimals >= 0)
        own->setVALUE(value.toDouble());
    else
        edit->setText(decimals >= 0 ? QString::number(value.toDouble(), 'f', decimals)
                                    : value.toString().trimmed());
}

} // namespace

SETUPPAGE::SETUPPAGE(QWidget *owner, const QString &className, const QString &resourceName)
    : QWidget(owner), owner_(owner)
{
    setObjectName(className);
    controls::buildDialog(resourceName.isEmpty() ? className : resourceName, this, this);
    // Texts longer than their line go on to the next line of their box.
    for (QLabel *label : findChildren<QLabel *>())
        label->setWordWrap(true);
}

void SETUPPAGE::Use(DBSERVER *server)
{
    server_ = server;
    // With DialogNumber 0 the server keeps the position the frame gave it, which is no record.
    if (server_ && DialogNumber > 0)
        server_->GoTo(quint32(DialogNumber));
    refreshControls();
    POSTINIT();
}

QVariant SETUPPAGE::read(const QString &field) const
{
    // Without a record the empty value shows as 0, an empty text or a cleared box.
    if (!server_ || !server_->Used() || server_->EOF_())
        return {};
    return server_->FieldGet(field);
}

bool SETUPPAGE::write(const QString &field, const QVariant &value)
{
    if (!server_ || !server_->Used() || server_->EOF_())
        return false;
    if (!RECLOCK(this, *server_, 10))
        return false;
    const bool stored = server_->FieldPut(field, value);
    server_->Unlock();
    return stored;
}

void SETUPPAGE::refreshControls()
{
    for (auto it = decimals_.cbegin(); it != decimals_.cend(); ++it) {
        auto *edit = findChild<QLineEdit *>(it.key());
        if (!edit)
            continue;
        showValue(edit, read(it.key()), it.value());
        edit->setModified(false);
    }
    for (const QString &name : std::as_const(checks_))
        if (auto *check = findChild<QCheckBox *>(name))
            check->setChecked(read(name).toBool());
}

void SETUPPAGE::CLOSE()
{
    // The frame has committed and closed the record by now: nothing to add.
    if (server_ && server_->Used())
        server_->Commit();
}

void SETUPPAGE::bindEdit(const QString &name, int decimals)
{
    auto *edit = controls::namedControl<QLineEdit>(this, name.toLatin1().constData());
    if (decimals >= 0 && !qobject_cast<RIGHTSLE *>(edit))
        edit->setAlignment(Qt::AlignRight);
    decimals_.insert(name, decimals);
    // Enter and loss of focus may both report the end of an edit; storeEdit() clears the modified
    // flag, so one entry is written once.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { storeEdit(edit); });
    moveWithKeys(edit);
}

void SETUPPAGE::bindCheck(const QString &name)
{
    auto *check = controls::namedControl<QCheckBox>(this, name.toLatin1().constData());
    checks_.append(name);
    // The clicked signal, unlike toggled, stays silent when refreshControls() sets the box, so
    // showing a record does not write to it. A refused write puts the stored state back.
    connect(check, &QCheckBox::clicked, this, [this, name, check](bool on) {
        if (!write(name, on))
            check->setChecked(read(name).toBool());
    });
    moveWithKeys(check);
}

void SETUPPAGE::storeEdit(QLineEdit *edit)
{
    if (!edit->isModified())
        return;
    const QString name = edit->objectName();
    const int decimals = decimals_.value(name, -1);
    const QVariant value =
        decimals >= 0 ? QVariant(edit->text().toDouble()) : QVariant(edit->text());
    write(name, value);
    edit->setModified(false);
    // Reading the field back shows what the record really holds: after a refused lock the former
    // value returns to the edit.
    showValue(edit, read(name), decimals);
}

void SETUPPAGE::helpButton(const char *name, const QString &topic)
{
    auto *button = controls::namedControl<QPushButton>(this, name);
    // Drops existing click connections first, so the button does nothing but open this topic.
    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    connect(button, &QAbstractButton::clicked, this, [this, topic] { TVHELP(this, topic); });
}

void SETUPPAGE::moveWithKeys(QWidget *control)
{
    control->installEventFilter(this);
}

bool SETUPPAGE::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            // The key is swallowed below, so the edit itself does not see Enter; the entry is
            // stored here before the focus moves on.
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                storeEdit(edit);
            focusNextChild();
            return true;
        }
        if (key == Qt::Key_Up) {
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                storeEdit(edit);
            focusPreviousChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
