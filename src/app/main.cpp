#include "app/wiring.h"
#include "common/qbconnection.h"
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
    // The accounting package's request processor, made once and kept loaded
    // for the whole run where it is installed.
    INITPROC();
    APP tolvane;
    return tolvane.START();
}
