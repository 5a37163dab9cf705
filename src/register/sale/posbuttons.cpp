// The register's command buttons beyond item entry: the subtotal discount
// on the number pad, the staff sign-in, the reprint list, and the three
// operations of the same family that no control of the register is bound
// to (the pick-list entry, the sale help topic, the recompute-and-save).
#include "register/sale/pos.h"

#include <QLineEdit>
#include <QPushButton>

#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/numpad.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"

void POS::runRegisterCommand(const QString &operation, const QString &name)
{
    if (!controls::runCommand(this, operation))
        controls::windowAvailable(operation, name);
    if (!closed_)
        ODCPLUNUM->setFocus();
}

void POS::DISCOUNTBUTTON()
{
    SLECHANGE(QString());
    SUBTOTALDISCOUNT();
}

void POS::SUBTOTALDISCOUNT()
{
    askNumberPad(QStringLiteral("POS:SUBTOTALDISCOUNT"),
                 QStringLiteral("ENTER A PERCENT DISCOUNT..."));
    // The caption is the sale's discount: the next recomputation of the
    // totals reads the percent back from it.
    if (VAL(NUMSTRING(PadText)) > 0)
        OCCDISCOUNTBUTTON->setText(QStringLiteral("Discount ") + PadText + QLatin1Char('%'));
    else
        OCCDISCOUNTBUTTON->setText(QStringLiteral("Discount"));
    ODCPLUNUM->setFocus();
}

void POS::STAFFBUTTON()
{
    if (StaffIdRequired || PasswordsRequired) {
        STATBAR(QStringLiteral("Staff ID..."));
        GETID();
    } else {
        MSG(QStringLiteral(
                "TO USE STAFF ID'S PLEASE TURN ON THE PASSWORD SYSTEM IN THE SETUP SCREEN."),
            QStringLiteral("STAFF ID'S NOT IN USE"));
    }
    ODCPLUNUM->setFocus();
}

void POS::SCANWINBUTTON()
{
    POSADDITEM();
}

void POS::HB_GETPLU()
{
    TVHELP(this, QStringLiteral("POS Sale"));
    ODCPLUNUM->setFocus();
}

void POS::F_NINESAVE()
{
    SHOWSUBTOTAL();
    POSSAVE();
}
