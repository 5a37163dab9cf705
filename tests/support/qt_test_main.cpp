// Entry point of the test programs that need Qt: one QApplication on the
// offscreen platform for the whole run, with the window system's services and
// the control library's window classes.
#include "controls/controlwindows.h"
#include "controls/widgetservices.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    controls::installWidgetServices();
    controls::registerControlWindows();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
