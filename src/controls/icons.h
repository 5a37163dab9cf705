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

// The icon resource AATVICON, the large and small icon of the register's
// client entry window. The program has no picture of its own for it: the
// resource is the program's main icon.
class AATVICON : public QIcon
{
  public:
    AATVICON();
};
