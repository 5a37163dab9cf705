// The program on the screen every window must fit, 1024 x 768, as main()
// wires it: the main window as start-up shows it, with the settings window
// that Tools > Setup centres in its client area, and the report preview with
// its whole tool bar. The test screen is 800 x 800: the cases of
// ScreenOf1024By768 run in a run of this program of their own on a screen of
// 1024 x 768, started by the case at the end.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>
#include <string>

#include "app/wiring.h"
#include "platform/printers.h"
#include "reports/preports.h"
#include "reports/rpreport.h"
#include "shell/shellwindow.h"
#include "support/screen_run.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/documents.h"

namespace
{

const QSize Screen(1024, 768);

// The station's print queues: one, so that no printer list says there are
// none.
class OnePrinter : public platform::PrinterList
{
  public:
    QStringList printers() override { return {QStringLiteral("Front Desk")}; }
};

class ScreenOf1024By768 : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { wireProgram(); }
    void SetUp() override
    {
        if (!testsupport::onScreenOf(Screen))
            GTEST_SKIP() << "runs on a 1024 x 768 screen "
                            "(ScreenOf1024By768Run.EveryCaseRunsOnThatScreen starts it)";
    }

    TestStation station{"tolvane_screen1024"};
    OnePrinter printers;
    ScopedService<platform::PrinterList> usePrinters{printers};
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
};

// The settings window (632 x 281 dialog units) stands whole in the client
// area of the main window as start-up shows it, centred there by Tools >
// Setup: the frame takes the whole screen, not nine tenths of it.
TEST_F(ScreenOf1024By768, DISABLED_TheSettingsWindowShowsWholeInTheMainWindow)
{
    STANDARDSHELLWINDOW w;
    w.showRestored();
    QCoreApplication::processEvents();
    w.command(4191)->trigger();
    QCoreApplication::processEvents();
    QMdiSubWindow *frame = w.findChild<QMdiArea *>()->currentSubWindow();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->widget(), nullptr);
    EXPECT_EQ(frame->widget()->objectName(), "SETUPWIN");
    const QRect room = w.findChild<QMdiArea *>()->viewport()->rect();
    EXPECT_TRUE(room.contains(frame->geometry()))
        << testsupport::rectText(frame->geometry()) << " in " << testsupport::rectText(room);
    qDeleteAll(w.findChild<QMdiArea *>()->subWindowList());
}

// The report preview opens with every command of its tool bar showing: none
// behind the bar's overflow button.
TEST_F(ScreenOf1024By768, DISABLED_TheReportPreviewShowsItsWholeToolBar)
{
    ASSERT_TRUE(installReportForms(ProgramFolder));
    installReportPreview();
    bool seen = false;
    dialogs.then([&](QDialog *preview) {
        preview->show();
        QCoreApplication::processEvents();
        auto *bar = preview->findChild<QToolBar *>();
        EXPECT_NE(bar, nullptr);
        if (bar) {
            seen = true;
            auto *overflow = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
            EXPECT_TRUE(!overflow || !overflow->isVisible())
                << "the preview is " << preview->width() << " wide, its tool bar wants "
                << bar->sizeHint().width();
        }
        preview->hide();
        return int(QDialog::Rejected);
    });
    PRINTSTRING(nullptr, QStringLiteral("THE FIRST LINE\nTHE SECOND LINE"));
    EXPECT_TRUE(seen) << "no preview opened";
    installService<PrintFilePreview>(nullptr);
}

// The cases of the suite `suite` as this program holds them, by their full
// names.
QStringList casesOf(const char *suite)
{
    QStringList names;
    const ::testing::UnitTest &tests = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < tests.total_test_suite_count(); ++i) {
        const ::testing::TestSuite &found = *tests.GetTestSuite(i);
        if (std::string(found.name()) != suite)
            continue;
        for (int j = 0; j < found.total_test_count(); ++j)
            names << QStringLiteral("%1.%2").arg(QLatin1String(suite),
                                                 QLatin1String(found.GetTestInfo(j)->name()));
    }
    return names;
}

// Runs the cases above on a 1024 x 768 screen: each one it names runs and
// passes there, and no other runs.
TEST(ScreenOf1024By768Run, EveryCaseRunsOnThatScreen)
{
    const QStringList cases = casesOf("ScreenOf1024By768");
    ASSERT_FALSE(cases.isEmpty());
    const testsupport::ScreenRun run = testsupport::runOnScreen(cases.join(u':'), Screen);
    const std::string said = run.output.toStdString();
    ASSERT_TRUE(run.finished) << said;
    EXPECT_EQ(run.exitCode, 0) << said;
    for (const QString &name : cases)
        EXPECT_TRUE(run.output.contains(QLatin1String("[       OK ] ") + name))
            << name.toStdString() << " did not run and pass:\n"
            << said;
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] %1 test").arg(cases.size())))
        << said;
    EXPECT_FALSE(run.output.contains(QLatin1String("[  SKIPPED ]"))) << said;
    EXPECT_FALSE(run.output.contains(QLatin1String("[  FAILED  ]"))) << said;
}

} // namespace
