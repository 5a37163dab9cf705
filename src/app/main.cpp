#include "app/wiring.h"
#include "controls/icons.h"
#include "shell/app.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QApplication::setWindowIcon(TOLVANE25C_ICON());
    wireProgram();
    APP tolvane;
    return tolvane.START();
}
