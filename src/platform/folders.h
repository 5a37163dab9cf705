#pragma once
// Where the program keeps its files on this machine.
#include <QString>

namespace platform {

// $TOLVANE_HOME when set; otherwise the executable's folder when it is
// writable, else ~/Tolvane. Ends with "/".
QString programFolder();
// $TOLVANE_SETTINGS when set; otherwise ~/POS_Settings. Ends with "/".
QString settingsFolder();

} // namespace platform
