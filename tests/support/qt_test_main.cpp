// Entry point of the test programs that need Qt: one QApplication on the
// offscreen platform for the whole run, with the window system's services, the
// control library's window classes and the reports' date range dialog.
//
// The program keeps its state in program-wide values and in the window
// registry; a test case that sets one would otherwise hand it to every case
// run after it in the same process. Each case therefore starts from the
// values and registrations the run began with, whatever ran before it.
#include "common/globals.h"
#include "common/rawprint.h"
#include "common/registervalues.h"
#include "controls/controlwindows.h"
#include "controls/widgetservices.h"
#include "controls/windows.h"
#include "reports/mygetdates.h"
#include "tables/salevalues.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{

class ProgramStateGuard : public ::testing::EmptyTestEventListener
{
  public:
    // A suite's own set-up may register what all its cases share; it is
    // undone when the suite ends.
    void OnTestSuiteStart(const ::testing::TestSuite &) override
    {
        suiteWindows_ = controls::windowClasses();
    }
    void OnTestSuiteEnd(const ::testing::TestSuite &) override
    {
        controls::windowClasses() = suiteWindows_;
    }
    void OnTestStart(const ::testing::TestInfo &) override { windows_ = controls::windowClasses(); }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        // Windows a case left open go before its registrations and values,
        // so nothing they do while closing reads the next case's state.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                widget->close();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        controls::windowClasses() = windows_;
        resetProgramValues();
        resetRegisterValues();
        resetSaleValues();
    }

  private:
    controls::WindowClasses suiteWindows_;
    controls::WindowClasses windows_;
};

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform; one named with its options ("offscreen:configfile=..."
    // for a screen of a given size, support/screen_run.h) is kept.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    controls::installWidgetServices();
    controls::registerControlWindows();
    registerDateRangeWindow();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateGuard);
    return RUN_ALL_TESTS();
}
