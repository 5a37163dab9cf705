/*
 * Runs a flat list of start-up calls and keeps no state of its own. A new group of windows needs
 * its header included here and its register call added to wireProgram().
 */
#include "app/wiring.h"

#include "accounting/accountingwindows.h"
#include "clients/clientwindows.h"
#include "controls/controlwindows.h"
#include "controls/widgetservices.h"
#include "inventory/inventorywindows.h"
#include "invoices/invoicewindows.h"
#include "purchasing/purchasingwindows.h"
#include "register/sale/registerwindows.h"
#include "reports/envelopes.h"
#include "reports/labels.h"
#include "reports/mygetdates.h"
#include "settings/settingswindows.h"
#include "shell/shellwindows.h"
#include "webstore/webstorewindows.h"

void wireProgram()
{
    // The QApplication already exists when main() gets here, and APP is created only afterwards.
    controls::installWidgetServices();
    controls::registerControlWindows();
    registerShellWindows();
    registerInventoryWindows();
    registerLabelWindows();
    registerEnvelopeWindows();
    registerDateRangeWindow();
    registerRegisterWindows();
    registerClientWindows();
    registerInvoiceWindows();
    registerPurchasingWindows();
    registerSettingsWindows();
    registerWebstoreWindows();
    registerAccountingWindows();
}
