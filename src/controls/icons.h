#pragma once
// The program's own icons, loaded from the program's resources.
#include <QIcon>

// The program's main icon.
class TOLVANE25C_ICON : public QIcon
{
  public:
    TOLVANE25C_ICON();
};
