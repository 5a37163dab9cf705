// The splash window: black, without a title bar, above other windows, and
// gone by itself once its timer has run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include "common/clock.h"
#include "controls/dialogresource.h"
#include "shell/splashscreen.h"
#include "support/manual_clock.h"

namespace
{

controls::DialogResource splashResource()
{
    controls::DialogResource resource;
    QString error;
    EXPECT_TRUE(controls::loadDialogResource(QStringLiteral("SPLASHSCREEN"), resource, &error))
        << error.toStdString();
    return resource;
}

class SplashTest : public ::testing::Test
{
  protected:
    void SetUp() override { installService<Clock>(&clock); }
    void TearDown() override { installService<Clock>(nullptr); }
    ManualClock clock;
};

// Runs events (deferred deletes too) until the window is gone or the time is up.
void runEventsUntilGone(const QPointer<SPLASHSCREEN> &splash, int milliseconds)
{
    QElapsedTimer spent;
    spent.start();
    while (splash && spent.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

TEST_F(SplashTest, IsABlackTopmostWindowWithoutTitleBarShowingTheProductName)
{
    SPLASHSCREEN splash(splashResource());
    EXPECT_EQ(splash.objectName(), QStringLiteral("SPLASHSCREEN"));
    EXPECT_EQ(splash.parentWidget(), nullptr);
    EXPECT_FALSE(splash.isModal());
    const Qt::WindowFlags flags = splash.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(splash.testAttribute(Qt::WA_QuitOnClose));

    // Drawn: black outside the picture and black around the white name.
    const QImage image = splash.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::black));
    auto *picture = splash.findChild<QLabel *>(QStringLiteral("SPLASH_BMP"));
    ASSERT_NE(picture, nullptr);
    const QImage shown = picture->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
    bool white = false;
    for (int y = 0; y < shown.height() && !white; ++y)
        for (int x = 0; x < shown.width() && !white; ++x)
            white = shown.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(white) << "no product name drawn";
}

TEST_F(SplashTest, ShowStartsTheThreeSecondTimerAndPausesOneSecond)
{
    QPointer<SPLASHSCREEN> splash = new SPLASHSCREEN(splashResource());
    // Not shown, nothing ends it.
    runEventsUntilGone(splash, 50);
    ASSERT_FALSE(splash.isNull());
    QElapsedTimer shown;
    shown.start();
    splash->SHOW();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_DOUBLE_EQ(clock.waited(), 1.0);
    // It takes no input: a key does not end it early.
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Space)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(splash, &press);
        EXPECT_TRUE(splash->isVisible()) << "key " << key;
    }
    // Still up shortly after; gone when its three seconds have run.
    runEventsUntilGone(splash, 50);
    EXPECT_FALSE(splash.isNull());
    runEventsUntilGone(splash, 10000);
    EXPECT_TRUE(splash.isNull()) << "the splash is still there";
    EXPECT_GE(shown.elapsed(), 2500); // a coarse timer may fire a little early
    delete splash.data();
}
