// The supervisor prompt and voiding the sale on screen.
#include "register/sale/voidsale.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/pos.h"
#include "tables/passwords.h"

GETVOID_ID::GETVOID_ID(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GETVOID_ID"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("GETVOID_ID"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("VOID SALE OR RETURNED ITEM"));

    field_ = controls::namedControl<QLineEdit>(this, "ODCSLEVOID_ID");
    field_->setEchoMode(QLineEdit::Password);

    auto *ok = controls::namedControl<QPushButton>(this, "OCCVOIDOKBUTTON");
    auto *cancel = controls::namedControl<QPushButton>(this, "OCCVOIDCANCELBUTTON");
    // Enter in the password field presses OK. Cancel gives up its auto-default so that it does not
    // become the default button when it takes the focus.
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &GETVOID_ID::VOIDOKBUTTON);
    connect(cancel, &QPushButton::clicked, this, &GETVOID_ID::VOIDCANCELBUTTON);
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { TVHELP(this, QStringLiteral("VoidID")); });
    WINCENTER(this);
    // This runs last because it uses field_, which is looked up above.
    POSTINIT();
}

void GETVOID_ID::POSTINIT()
{
    field_->setFocus();
}

void GETVOID_ID::VOIDOKBUTTON()
{
    // Cleared before any comparison, so an approval left from an earlier prompt cannot outlive a
    // wrong entry.
    PasswordAccepted = false;
    const QString entry = trimBlanks(field_->text()).toUpper();
    // The users table holds one-way values: the entry's value is made once
    // and compared with each row in the list's order.
    const QString value = entry.isEmpty() ? QString() : passwordValue(entry, ProgramFolder);
    // A blank entry is refused without looking at the list, so it can never match a user row whose
    // stored password is blank too.
    if (!value.isEmpty()) {
        for (const UserRow &row : std::as_const(UserList)) {
            // The level is part of the match: the right password of a level 2 user is refused just
            // like a wrong one, and the search goes on.
            if (row.level > 2 && trimBlanks(row.password).toUpper() == value) {
                PasswordAccepted = true;
                break;
            }
        }
    }
    done(PasswordAccepted ? QDialog::Accepted : QDialog::Rejected);
}

void GETVOID_ID::VOIDCANCELBUTTON()
{
    // The base class is named on purpose: a plain reject() would reach the override below, which
    // calls this slot again without end.
    QDialog::reject();
}

void GETVOID_ID::reject()
{
    VOIDCANCELBUTTON();
}

namespace
{

// True when the sale on screen has no approved card payment, or when the
// cashier voids the sale knowing the card stays charged.
bool cardPaymentSettled()
{
    if (!CardApproved)
        return true;
    return MSG_YN(QStringLiteral("THE CUSTOMER'S CARD WAS CHARGED FOR THIS SALE AND THE CHARGE "
                                 "COULD NOT BE REVERSED FROM HERE.\r\n\r\nIf you void the sale "
                                 "the card stays charged: refund it through the card processor. "
                                 "Do you want to void the sale?"),
                  QStringLiteral("CARD WAS CHARGED"));
}

} // namespace

// All questions come first and each can end the void with the sale untouched; display, log and
// line list change only after the last one.
void POS::POSVOID()
{
    if (LINEITEMS().trimmed().isEmpty())
        return;
    if (!MSG_YN(QStringLiteral("Do you want to void this transaction?"), QStringLiteral("CONFIRM")))
        return;
    if (LVOID_ID) {
        if (!controls::windowAvailable(QStringLiteral("GETVOID_ID"),
                                       QStringLiteral("Supervisor ID")))
            return;
        // Cancel leaves the flag as it is, so a true kept from an earlier approval would let a
        // cancelled prompt pass as approved.
        PasswordAccepted = false;
        VOIDID();
        // The loop ends only with an approval or a No here. Cancelling the prompt also leads to
        // this question.
        while (!PasswordAccepted) {
            if (!MSG_YN(QStringLiteral("Do you want to try again?"),
                        QStringLiteral("INVALID PASSWORD")))
                return;
            VOIDID();
        }
    }
    if (!cardPaymentSettled()) {
        ODCPLUNUM->setFocus();
        return;
    }
    POLEDISPLAY(QString(QChar(31)) + QChar(20) + QStringLiteral("VOID SALE"));
    // Logged before the two calls below, while the sale is still in place.
    LOGIT(QStringLiteral("SALEVOID"));
    RESETDEFAULTS();
    LINEITEMS(QString());
}
