#pragma once
// Cases that need a screen of another size than the test screen (800 x 800):
// they run in a run of this test program of their own, on an offscreen
// screen of the size asked for. The offscreen platform takes its screens from
// the file named after "configfile=" in the platform's name, which the test
// programs keep (support/qt_test_main.cpp). Such cases are named DISABLED_ so
// that an ordinary run leaves them to the case that runs them here.
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

namespace testsupport
{

struct ScreenRun {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

// Runs the cases `filter` names (a --gtest_filter pattern) on a screen of
// `size` and gives what the run said, a line for each case that passed among
// it (never the brief form).
inline ScreenRun runOnScreen(const QString &filter, const QSize &size)
{
    ScreenRun run;
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly)) {
        run.output = QStringLiteral("no screen file could be written");
        return run;
    }
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, "
                              "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                              "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(size.width())
                   .arg(size.height())
                   .toUtf8());
    file.close();
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + config);
    program.setProcessEnvironment(environment);
    // A folder that is there: the current one may be a test's folder that is
    // gone already.
    program.setWorkingDirectory(folder.path());
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_also_run_disabled_tests"),
                   QStringLiteral("--gtest_brief=0"), QStringLiteral("--gtest_filter=") + filter});
    run.finished = program.waitForFinished(240000);
    if (!run.finished) {
        program.kill();
        program.waitForFinished(5000);
    }
    run.exitCode = program.exitCode();
    run.output = QString::fromLocal8Bit(program.readAll());
    return run;
}

// A window's place as text, for a test's message: "x,y wxh".
inline std::string rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// True when the test screen is `size`: the cases run by runOnScreen skip
// themselves on any other.
inline bool onScreenOf(const QSize &size)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->size() == size;
}

} // namespace testsupport
