/*
 * Ties four window names to factories that build each dialog on the owner passed in, so callers
 * can open them by name. The two item dialogs also take the caller's inventory from
 * RegisterItemArgs.
 */
#include "register/sale/itemdialogregistry.h"

#include "controls/windows.h"
#include "register/entry/itemdetail.h"
#include "register/entry/nonstockitem.h"
#include "register/sale/registerargs.h"
#include "register/sale/voidsale.h"
#include "register/tender/paymentmethods.h"

void registerSaleItemDialogs()
{
    controls::registerWindowWith<RegisterItemArgs>(
        QStringLiteral("POSITEMDETAIL"),
        [](QWidget *owner, const RegisterItemArgs &args) -> QWidget * {
            return new POSITEMDETAIL(owner, args.inventory, args.mode);
        });
    controls::registerWindowWith<RegisterItemArgs>(
        QStringLiteral("POS_NSI"), [](QWidget *owner, const RegisterItemArgs &args) -> QWidget * {
            // Only the inventory is passed on here, so a mode set in the arguments has no effect
            // on this dialog.
            return new POS_NSI(owner, args.inventory);
        });
    controls::registerWindow(QStringLiteral("GETVOID_ID"),
                             [](QWidget *owner) -> QWidget * { return new GETVOID_ID(owner); });
    controls::registerWindow(QStringLiteral("POS_MOP"),
                             [](QWidget *owner) -> QWidget * { return new POS_MOP(owner); });
}
