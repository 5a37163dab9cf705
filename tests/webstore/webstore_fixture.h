#pragma once
// A station with its own secret key, TOLVFTP.INI in its program folder and,
// for the window tests, a real FTP server on loopback named in section FTP.
#include "support/ftp_server.h"
#include "support/scoped_env.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "support/test_station.h"
#include "webstore/ftpsetup.h"
#include "webstore/webstorewindows.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

class WebstoreTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder config{"tolvftp_config"};
    ScopedEnv configHome{"XDG_CONFIG_HOME", QString::fromStdString(config.path())};
    TestStation station{"tolvane_webstore"};
    QString savedFolder = QDir::currentPath();

    WebstoreTest() { registerWebstoreWindows(); }
    ~WebstoreTest() override { QDir::setCurrent(savedFolder); }

    QString ini() const { return ftpSettingsFile(); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray bytes(int size)
    {
        QByteArray out(size, '\0');
        for (int i = 0; i < size; ++i)
            out[i] = char('0' + i % 10);
        return out;
    }
};
