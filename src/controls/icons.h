#pragma once
// The program's own icons, loaded from the program's resources.
#include <QIcon>

// The program's main icon. It lives here rather than beside the array record
// server because the common layer has no Qt GUI.
class TOLVANE25C_ICON : public QIcon
{
  public:
    TOLVANE25C_ICON();
};
