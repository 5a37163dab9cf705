/*
 * Fills the window registry with the register's windows: an entry pairs a name with a factory that
 * builds the window when that name is opened. Windows that need start values receive them in an
 * argument struct, which the factory unpacks for the constructor. A factory may also return null,
 * either because its work is done without a window or because the window closed itself while it
 * was being built. The names of other register modules come in through their own registration
 * functions, such as registerSaleDialogs and registerSalePads, all called from the one function
 * here.
 */
#include "register/sale/registerwindows.h"

#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/cards/datacappay.h"
#include "register/cards/gatewaypinpad.h"
#include "register/cards/gatewaysale.h"
#include "register/cards/xcharge.h"
#include "register/client/clientpayment.h"
#include "register/client/clientregisterwindows.h"
#include "register/devices/customerdisplaywindow.h"
#include "register/drawer/cutoffdate.h"
#include "register/drawer/drawerpad.h"
#include "register/drawer/poshistory.h"
#include "register/drawer/salesstaff.h"
#include "register/drawer/timeclockpad.h"
#include "register/drawer/xreport.h"
#include "register/entry/fastkeyswindow.h"
#include "register/orders/backorders.h"
#include "register/orders/rmawin.h"
#include "register/sale/clientinvoices.h"
#include "register/sale/itemdialogregistry.h"
#include "register/sale/optionspad.h"
#include "register/sale/pickerregistry.h"
#include "register/sale/pos.h"
#include "register/sale/registerargs.h"
#include "register/sale/saledate.h"
#include "register/sale/saledialogregistry.h"
#include "register/sale/salepads.h"
#include "register/saleslog/receiptlookup.h"
#include "register/saleslog/saleslogwindow.h"
#include "register/tender/giftcards.h"
#include "register/tender/postotal.h"

// The strings are the contract with the callers: POS::DATEBUTTON, for one, opens "CHANGEDATE" by
// that exact text. Changing a name here means changing it at the places that open it.
void registerRegisterWindows()
{
    controls::registerWindowWith<ClientInvoicesArgs>(
        QStringLiteral("CLIENTINVOICES"),
        [](QWidget *owner, const ClientInvoicesArgs &args) -> QWidget * {
            return new CLIENTINVOICES(owner, args.clients);
        });
    // This entry is an action under a window name. The factory runs pinPadButton with the four
    // values of the argument struct and returns null, so there is no window to show afterwards.
    controls::registerWindowWith<PinPadArgs>(
        QStringLiteral("PINPADBUTTON"), [](QWidget *owner, const PinPadArgs &args) -> QWidget * {
            pinPadButton(owner, args.reset, args.passPhrase, args.laneId, args.port);
            return nullptr;
        });
    // A register whose start-up found it unusable has said why and gives no
    // window.
    controls::registerWindow(QStringLiteral("POS"), [](QWidget *owner) -> QWidget * {
        auto *window = new POS(owner);
        // The constructor cannot return a failure, so isClosed() carries it. The object is deleted
        // here because returning null drops the only pointer the factory holds to it.
        if (window->isClosed()) {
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
    registerSaleDialogs();
    registerPickerDialogs();
    // Adds the credits pad, the printer output pad, the gift certificate and the product notes;
    // POS::POSOUTPUT finds "POSPRINTEROUTPUT" in the registry through this call.
    registerSalePads();
    registerClientRegisterWindows();
    registerClientPaymentWindow();
    registerBackOrderWindows();
    registerReturnWindows();

    controls::registerWindow(QStringLiteral("POSPOPMENU"),
                             [](QWidget *owner) -> QWidget * { return new POSPOPMENU(owner); });
    // The argument type has to agree with what the opener passes: POS::DATEBUTTON hands over
    // SaleDateArgs holding the sale's present date.
    controls::registerWindowWith<SaleDateArgs>(
        QStringLiteral("CHANGEDATE"), [](QWidget *owner, const SaleDateArgs &args) -> QWidget * {
            return new CHANGEDATE(owner, args.date);
        });
    // A look-up that found nothing to show has said so and gives no window.
    controls::registerWindowWith<ReceiptLookupArgs>(
        QStringLiteral("TRANSLOOKUP"),
        [](QWidget *owner, const ReceiptLookupArgs &args) -> QWidget * {
            auto *window = new TRANSLOOKUP(owner, args.file);
            // The same pattern as for "POS": a window that closed itself during construction is
            // deleted and reported as null.
            if (window->isClosed()) {
                delete window;
                return nullptr;
            }
            return window;
        });
    controls::registerWindow(QStringLiteral("POSCUSTDISPLAY"),
                             [](QWidget *owner) -> QWidget * { return new POSCUSTDISPLAY(owner); });
    registerTenderWindows();
    registerSaleItemDialogs();
    registerSalesLogWindows();
    registerCutoffDate();
    registerSalesReportWindows();
    // The table windows, here and below, work on the table the opener supplies in TableWindowArgs;
    // the factory opens none itself.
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
