#include "app/wiring.h"

#include "controls/controlwindows.h"
#include "controls/widgetservices.h"
#include "inventory/inventorywindows.h"
#include "register/registerwindows.h"
#include "reports/labels.h"
#include "shell/shellwindows.h"

void wireProgram()
{
    controls::installWidgetServices();
    controls::registerControlWindows();
    registerShellWindows();
    registerInventoryWindows();
    registerLabelWindows();
    registerRegisterWindows();
}
