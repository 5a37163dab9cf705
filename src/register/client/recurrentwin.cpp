/*
 * Edits the recurring charge kept in a client's record, writing back only what the cashier
 * changed. showRecord fills the controls and remembers in shown_ what they then display;
 * writeRecord compares the controls with shown_ to find the changed fields. That comparison is
 * what lets another station update the same record while the window is open. Whichever way the
 * dialog ends, it passes through done, which writes before closing.
 */
#include "register/client/recurrentwin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/client/clientnew.h"
#include "register/sale/captionfit.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

// The table belongs to the caller and may be null, in which case the fields stay unfilled and
// nothing is written. showRecord comes last since it needs every control looked up.
RECURRENTWIN::RECURRENTWIN(QWidget *owner, DBSERVER *clients) : QDialog(owner), clients_(clients)
{
    setObjectName(QStringLiteral("RECURRENTWIN"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("RECURRENTWIN"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("RECURRING CHARGES"));
    BILLITEM = controls::namedControl<QLineEdit>(this, "BILLITEM");
    DMY = controls::namedControl<QComboBox>(this, "DMY");
    DMY->addItems(FILLDMY());
    NOWACTIVE = controls::namedControl<QCheckBox>(this, "NOWACTIVE");
    // Loops over the addresses of the three members, so that each pass can both tell which field
    // it is on and store the control found for it.
    for (QLineEdit **edit : {&BILLEVERY, &BILLQTY, &BILLSSENT}) {
        const char *name = edit == &BILLEVERY ? "BILLEVERY"
                           : edit == &BILLQTY ? "BILLQTY"
                                              : "BILLSSENT";
        *edit = controls::namedControl<QLineEdit>(this, name);
        (*edit)->setAlignment(Qt::AlignRight);
        // Counts take digits only: no input method composes into them.
        (*edit)->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    NEXTBILL = controls::namedControl<DATESLE>(this, "NEXTBILL");
    LBILLED = controls::namedControl<DATESLE>(this, "LBILLED");
    // Otherwise Enter in a field could press one of the buttons, because push buttons in a dialog
    // are auto-default.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_RECURRENTWIN"))) {
        disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &RECURRENTWIN::HB_RECURRENTWIN);
    }
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    showRecord();
}

// Used both to fill the combo box and to find a stored word's position in it, so the two cannot
// drift apart.
QStringList RECURRENTWIN::FILLDMY()
{
    return {QStringLiteral("Days"), QStringLiteral("Weeks"), QStringLiteral("Months")};
}

// The controls' contents keyed by field name. The keys must match those of storedValues and the
// names in showValue, or a field would be left out of the comparison or the display.
QHash<QString, QVariant> RECURRENTWIN::shownValues() const
{
    return {
        {QStringLiteral("BILLITEM"), BILLITEM->text()},
        {QStringLiteral("BILLEVERY"), BILLEVERY->text()},
        {QStringLiteral("DMY"), DMY->currentText()},
        {QStringLiteral("NEXTBILL"), NEXTBILL->dateValue()},
        {QStringLiteral("BILLQTY"), BILLQTY->text()},
        {QStringLiteral("NOWACTIVE"), NOWACTIVE->isChecked()},
        {QStringLiteral("LBILLED"), LBILLED->dateValue()},
        {QStringLiteral("BILLSSENT"), BILLSSENT->text()},
    };
}

// The record in the same shape as shownValues, so that each value can be handed to its control.
// Text is trimmed of the blanks that pad it.
QHash<QString, QVariant> RECURRENTWIN::storedValues() const
{
    auto text = [this](const char *f) {
        return trimBlanks(clients_->FieldGet(QString::fromLatin1(f)).toString());
    };
    // A zero count is shown as an empty field: 0 gives "", 12 gives "12".
    auto count = [this](const char *f) {
        const int n = clients_->FieldGet(QString::fromLatin1(f)).toInt();
        return n ? QString::number(n) : QString();
    };
    return {
        {QStringLiteral("BILLITEM"), text("BILLITEM")},
        {QStringLiteral("BILLEVERY"), count("BILLEVERY")},
        {QStringLiteral("DMY"), text("DMY")},
        {QStringLiteral("NEXTBILL"), clients_->FieldGet(QStringLiteral("NEXTBILL")).toDate()},
        {QStringLiteral("BILLQTY"), count("BILLQTY")},
        {QStringLiteral("NOWACTIVE"), clients_->FieldGet(QStringLiteral("NOWACTIVE")).toBool()},
        {QStringLiteral("LBILLED"), clients_->FieldGet(QStringLiteral("LBILLED")).toDate()},
        {QStringLiteral("BILLSSENT"), count("BILLSSENT")},
    };
}

// Puts one value into its control; an unknown field name is ignored. A stored DMY that is not one
// of the three words has index -1 and leaves nothing selected.
void RECURRENTWIN::showValue(const QString &field, const QVariant &value)
{
    if (field == QLatin1String("BILLITEM"))
        BILLITEM->setText(value.toString());
    else if (field == QLatin1String("BILLEVERY"))
        BILLEVERY->setText(value.toString());
    else if (field == QLatin1String("DMY"))
        DMY->setCurrentIndex(int(FILLDMY().indexOf(value.toString())));
    else if (field == QLatin1String("NEXTBILL"))
        NEXTBILL->setVALUE(value.toDate());
    else if (field == QLatin1String("BILLQTY"))
        BILLQTY->setText(value.toString());
    else if (field == QLatin1String("NOWACTIVE"))
        NOWACTIVE->setChecked(value.toBool());
    else if (field == QLatin1String("LBILLED"))
        LBILLED->setVALUE(value.toDate());
    else if (field == QLatin1String("BILLSSENT"))
        BILLSSENT->setText(value.toString());
}

// Shows the record and renews shown_. With keepChanges, fields edited here are left alone. Say
// BILLQTY was changed from 1 to 2 while another station raised BILLSSENT from 4 to 5: the window
// then shows 2 and 5, and shown_ holds 1 and 5, so the close writes BILLQTY alone.
void RECURRENTWIN::showRecord(bool keepChanges)
{
    if (!clients_)
        return;
    const QHash<QString, QVariant> stored = storedValues();
    const QHash<QString, QVariant> now = shownValues();
    // Worked out before any control is refilled, since afterwards the edits could no longer be
    // told from the record's own values.
    const QStringList changed = keepChanges ? changedValues(shown_, now) : QStringList();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (!changed.contains(it.key()))
            showValue(it.key(), it.value());
    // What the controls show of the record; a field changed here keeps what
    // it showed before, so that the close still writes it.
    const QHash<QString, QVariant> shownNow = shownValues();
    // Taken from the controls and not from the record, so that a value a control displays
    // differently does not look like an edit.
    for (auto it = shownNow.begin(); it != shownNow.end(); ++it)
        if (!changed.contains(it.key()))
            shown_.insert(it.key(), it.value());
}

// Compares, locks, then writes the changed fields. With no table, no current record or no change
// it returns without taking a lock.
void RECURRENTWIN::writeRecord()
{
    if (!clients_ || clients_->EOF_())
        return;
    // Only what was changed here: a sale that billed the charge at another
    // station meanwhile keeps its count and dates.
    const QHash<QString, QVariant> now = shownValues();
    const QStringList changed = changedValues(shown_, now);
    if (changed.isEmpty())
        return;
    // The record takes the values under its lock, which the client dialog's
    // close commits and gives back; taking it reads the record again.
    if (!clients_->RecordLocked() && !RECLOCK(this, *clients_, 10))
        return;
    // These fields are edited as text but stored as numbers, so they go through VAL on the way
    // back.
    static const QStringList counts = {QStringLiteral("BILLEVERY"), QStringLiteral("BILLQTY"),
                                       QStringLiteral("BILLSSENT")};
    for (const QString &field : std::as_const(changed)) {
        // A date that cannot be read leaves the stored one as it is.
        if ((field == QLatin1String("NEXTBILL") && !NEXTBILL->isReadable()) ||
            (field == QLatin1String("LBILLED") && !LBILLED->isReadable()))
            continue;
        const QVariant value = now.value(field);
        clients_->FieldPut(field, counts.contains(field) ? QVariant(VAL(value.toString())) : value);
    }
    // What was just written becomes the new basis, so a second call finds no change unless a field
    // is edited again.
    shown_ = now;
}

// Lets the cashier pick the item to bill and stores its code at once, without waiting for the
// close. The inventory table is opened for this call alone and closes when the method returns.
void RECURRENTWIN::FINDITEMBUTTON()
{
    // A missing inventory file is as busy as a damaged one: nothing to
    // search.
    DBSERVER inventory(ActiveInventoryFile, true, false);
    if (!inventory.Used() || !inventory.GoTop() || inventory.HasStatus()) {
        MSG(QStringLiteral("The inventory file was busy. Please try again later. Extended message "
                           "follows:\r\r") +
                QStringLiteral("Server Status: ") +
                (inventory.Status().isEmpty() ? QStringLiteral("The file does not exist.")
                                              : inventory.Status()),
            QStringLiteral("FILE BUSY"));
        return;
    }
    // The picker answers with a record number in the global DialogNumber. It is zeroed before, so
    // that an old number is not taken for a choice, and again after reading, so that none is left
    // for the next dialog.
    DialogText.clear();
    DialogNumber = 0;
    controls::openWindow(QStringLiteral("INVENTORYFIND"), this, TableWindowArgs{&inventory});
    const quint32 record = quint32(DialogNumber);
    DialogText.clear();
    DialogNumber = 0;
    // Zero means nothing was picked; a number the table cannot go to is treated the same way.
    if (record == 0 || !inventory.GoTo(record))
        return;
    if (inventory.FieldGet(QStringLiteral("ITEMTYPE"))
            .toString()
            .toUpper()
            .contains(QLatin1String("MATRIX"))) {
        MSG(trimBlanks(inventory.FieldGet(QStringLiteral("PROD")).toString()) +
                QStringLiteral("\rThis is identified as a matrix item. It cannot be used for "
                               "recurrent billings, which are best used for things like support "
                               "services and membership fees."),
            QStringLiteral("SORRY"));
        return;
    }
    const QString code = trimBlanks(inventory.FieldGet(QStringLiteral("PLU")).toString());
    BILLITEM->setText(code);
    // If the lock is refused, the code stays in the field and shown_ keeps the old one, so the
    // close still sees a change and tries to write it.
    if (clients_ && RECLOCK(this, *clients_, 5)) {
        clients_->FieldPut(QStringLiteral("BILLITEM"), code);
        clients_->Commit();
        clients_->Unlock();
        // The record as stored, with what another station wrote meanwhile
        // (a sale that billed the charge), shown in every field not changed
        // here; the close writes those changed fields only.
        shown_.insert(QStringLiteral("BILLITEM"), code);
        showRecord(true);
    }
}

void RECURRENTWIN::CLOSEBUTTON()
{
    // A billing date typed that cannot be read would be lost by the close:
    // the window stays open on it.
    if (controls::refuseUnreadableDate(this))
        return;
    done(QDialog::Accepted);
}

// Overridden because QDialog sends accept and reject through here as well: Escape writes the
// changes just as the close button does. The write comes first, while the dialog is still open as
// owner for any lock message.
void RECURRENTWIN::done(int result)
{
    writeRecord();
    QDialog::done(result);
}

// Opens the topic without ending the dialog, so nothing is written.
void RECURRENTWIN::HB_RECURRENTWIN()
{
    TVHELP(this, QStringLiteral("Client Recurring Charges"));
}
