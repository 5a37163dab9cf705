#include "purchasing/purchasingwindows.h"

#include "purchasing/powindows.h"
#include "purchasing/supplierwin.h"

void registerPurchasingWindows()
{
    // Each window of the folder is registered here as it is built.
    registerSupplierWindows();
    registerPurchaseOrderWindows();
}
