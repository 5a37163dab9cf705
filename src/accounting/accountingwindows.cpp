#include "accounting/accountingwindows.h"

void registerAccountingWindows()
{
    // Each window of the folder is registered here as it is built.
}
