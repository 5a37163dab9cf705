#pragma once
// Where the program keeps its files on this machine.
#include <QString>

namespace platform
{

// The program folder, which holds the store's shared tables: $TOLVANE_HOME
// when set; on Windows the executable's folder when it is writable; in every
// other case ~/Tolvane, so that the store never lands in a build folder
// beside the program. Ends with "/".
QString programFolder();
// $TOLVANE_SETTINGS when set; otherwise ~/POS_Settings. Ends with "/".
QString settingsFolder();

} // namespace platform
