/*
 * Works out two folder paths from environment variables, with fallbacks under the home folder;
 * neither folder is created here.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform
{

namespace
{
QString withSeparator(QString path)
{
    // "/srv" and "/srv/" both give "/srv/", so callers can append a file name directly.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}
} // namespace

QString programFolder()
{
    const QString env = qEnvironmentVariable("TOLVANE_HOME");
    // A variable that is set but empty counts as not set.
    if (!env.isEmpty())
        return withSeparator(env);
#ifdef Q_OS_WIN
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (!exeDir.isEmpty() && QFileInfo(exeDir).isWritable())
        return withSeparator(exeDir);
#endif
    return withSeparator(QDir::homePath() + QStringLiteral("/Tolvane"));
}

QString settingsFolder()
{
    const QString env = qEnvironmentVariable("TOLVANE_SETTINGS");
    if (!env.isEmpty())
        return withSeparator(env);
    return withSeparator(QDir::homePath() + QStringLiteral("/POS_Settings"));
}

} // namespace platform
