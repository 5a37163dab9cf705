#include "app/wiring.h"

#include "controls/widgetservices.h"
#include "inventory/inventorywindows.h"
#include "shell/shellwindows.h"

void wireProgram()
{
    controls::installWidgetServices();
    registerShellWindows();
    registerInventoryWindows();
}
