#include "settings/settingswindows.h"

void registerSettingsWindows()
{
    // Each window of the folder is registered here as it is built.
}
