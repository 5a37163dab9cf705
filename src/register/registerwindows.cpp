/*
 * Fills the window registry with the register's windows, each under the name by which callers open
 * it. An entry is a factory that receives the owner widget and, where it is registered with an
 * argument type, a struct from which it hands one field to the constructor. Some entries are
 * written out here, and others come from the registration functions of the neighbouring modules,
 * called in between. A factory may return null, which tells the caller that there is no window to
 * show.
 */
#include "register/registerwindows.h"

#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/customerdisplaywindow.h"
#include "register/cutoffdate.h"
#include "register/datacappay.h"
#include "register/drawerpad.h"
#include "register/fastkeyswindow.h"
#include "register/gatewaysale.h"
#include "register/giftcards.h"
#include "register/optionspad.h"
#include "register/pos.h"
#include "register/poshistory.h"
#include "register/postotal.h"
#include "register/receiptlookup.h"
#include "register/registerdialogs.h"
#include "register/registerdialogs2.h"
#include "register/registerdialogs3.h"
#include "register/registerdialogs4.h"
#include "register/saledate.h"
#include "register/saleslogwindow.h"
#include "register/salesstaff.h"
#include "register/timeclockpad.h"
#include "register/xcharge.h"
#include "register/xreport.h"

void registerRegisterWindows()
{
    // A register whose start-up found it unusable has said why and gives no
    // window.
    controls::registerWindow(QStringLiteral("POS"), [](QWidget *owner) -> QWidget * {
        // The constructor runs the start-up itself, so isClosed() already holds the outcome when
        // new returns.
        auto *window = new POS(owner);
        if (window->isClosed()) {
            // The window has to be destroyed here, because the null that goes back leaves the
            // caller nothing to delete.
            delete window;
            return nullptr;
        }
        return window;
    });
    registerFastKeyWindows();
    registerCardWindows();
    registerDatacapWindows();
    registerGatewayWindows();
    registerGiftCardWindows();
    registerRegisterDialogs2();
    registerRegisterDialogs3();
    registerRegisterDialogs4();

    controls::registerWindow(QStringLiteral("POSPOPMENU"),
                             [](QWidget *owner) -> QWidget * { return new POSPOPMENU(owner); });
    // Opening CHANGEDATE takes a SaleDateArgs, whose date goes to the new window.
    controls::registerWindowWith<SaleDateArgs>(
        QStringLiteral("CHANGEDATE"), [](QWidget *owner, const SaleDateArgs &args) -> QWidget * {
            return new CHANGEDATE(owner, args.date);
        });
    // A look-up that found nothing to show has said so and gives no window.
    controls::registerWindowWith<ReceiptLookupArgs>(
        QStringLiteral("TRANSLOOKUP"),
        [](QWidget *owner, const ReceiptLookupArgs &args) -> QWidget * {
            // The look-up in args.file happens during construction, which is why the closed state
            // can be tested straight after it, as for POS.
            auto *window = new TRANSLOOKUP(owner, args.file);
            if (window->isClosed()) {
                delete window;
                return nullptr;
            }
            return window;
        });
    controls::registerWindow(QStringLiteral("POSCUSTDISPLAY"),
                             [](QWidget *owner) -> QWidget * { return new POSCUSTDISPLAY(owner); });
    registerTenderWindows();
    registerRegisterDialogs();
    registerSalesLogWindows();
    registerCutoffDate();
    registerSalesReportWindows();
    // POSEXITTOTALS, STAFFSALESWIN and POSHOURSMENU share one argument type: the factory passes
    // args.table on and opens no table itself, so the window works on the table its caller names.
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("POSEXITTOTALS"),
        [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            return new POSEXITTOTALS(owner, args.table);
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("STAFFSALESWIN"),
        [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            return new STAFFSALESWIN(owner, args.table);
        });
    controls::registerWindow(QStringLiteral("POSDRAWERMENU"),
                             [](QWidget *owner) -> QWidget * { return new POSDRAWERMENU(owner); });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("POSHOURSMENU"),
        [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            return new POSHOURSMENU(owner, args.table);
        });
}
