#pragma once
// A real FTP server on loopback for one test: tests/support/ftp_server.py run
// with Debian's python3 and pyftpdlib, one user, serving a temporary home
// folder that lives as long as the object. available() is false when
// pyftpdlib is not installed (the test then skips).
#include "support/temp_files.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport
{

class FtpServer
{
  public:
    struct Options {
        QString cutName;  // a file sent cut short
        int cutBytes = 0; // after so many bytes
        bool noMlsd = false;
    };

    static bool pyftpdlibInstalled()
    {
        QProcess probe;
        probe.start(QStringLiteral(TOLVANE_PYTHON),
                    {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
               probe.exitCode() == 0;
    }

    FtpServer() : FtpServer(Options{}) {}
    explicit FtpServer(const Options &options) : home_("tolvftp")
    {
        if (!pyftpdlibInstalled())
            return;
        QStringList args{QStringLiteral(TOLVANE_SOURCE_DIR "/tests/support/ftp_server.py"), home(),
                         user(), password()};
        if (!options.cutName.isEmpty())
            args << QStringLiteral("--cut")
                 << options.cutName + QLatin1Char(':') + QString::number(options.cutBytes);
        if (options.noMlsd)
            args << QStringLiteral("--no-mlsd");
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QStringLiteral(TOLVANE_PYTHON), args);
        if (!process_.waitForStarted(10000))
            return;
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        port_ = QString::fromLatin1(process_.readLine()).trimmed().toInt();
    }
    ~FtpServer()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    FtpServer(const FtpServer &) = delete;
    FtpServer &operator=(const FtpServer &) = delete;

    bool available() const { return port_ > 0; }
    int port() const { return port_; }
    // The server address as a settings file holds it.
    QString address() const { return QStringLiteral("127.0.0.1:") + QString::number(port_); }
    QString home() const { return QString::fromStdString(home_.path()); }
    QString file(const QString &name) const { return home() + QLatin1Char('/') + name; }
    static QString user() { return QStringLiteral("shop"); }
    static QString password() { return QStringLiteral("s3cret word"); }

  private:
    TempFolder home_;
    QProcess process_;
    int port_ = 0;
};

} // namespace testsupport

// Skips the test where the FTP server cannot run here, and fails it when
// the server did not start.
#define NEED_SERVER(server)                                                                        \
    if (!testsupport::FtpServer::pyftpdlibInstalled())                                             \
        GTEST_SKIP() << "python3-pyftpdlib is not installed";                                      \
    ASSERT_TRUE((server).available())
