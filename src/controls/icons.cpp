/*
 * Builds each icon from its .ico file in the compiled-in resources.
 */
#include "controls/icons.h"

TOLVANE25C_ICON::TOLVANE25C_ICON() : QIcon(QStringLiteral(":/icons/TOLVANE25C_ICON.ico")) {}

AATVICON::AATVICON() : QIcon(QStringLiteral(":/icons/AATVICON.ico")) {}
