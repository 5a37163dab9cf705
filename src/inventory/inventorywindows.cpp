#include "inventory/register.h"

#include "inventory/locationcode.h"
#include "inventory/stocklevels.h"
#include "shell/shellwindow.h"

void registerInventoryWindows()
{
    ShellWindows &windows = shellWindows();
    windows.LOCATIONCODE = runLocationCodeDialog;
    windows.STOCKLEVELS = openStockLevels;
}
