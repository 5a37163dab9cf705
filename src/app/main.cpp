#include "controls/controlwindows.h"
#include "controls/widgetservices.h"
#include "inventory/register.h"
#include "shell/app.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));
    controls::installWidgetServices();
    controls::registerControlWindows();
    // The windows the main window opens from other parts of the program.
    registerInventoryWindows();
    APP tolvane;
    return tolvane.START();
}
