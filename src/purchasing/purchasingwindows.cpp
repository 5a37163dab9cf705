#include "purchasing/purchasingwindows.h"

void registerPurchasingWindows()
{
    // Each window of the folder is registered here as it is built.
}
