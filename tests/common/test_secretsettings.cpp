// Secrets in settings files: stored sealed, read back in clear, clear values
// from older files sealed on the first read.
#include "common/globals.h"
#include "common/inifile.h"
#include "common/secretsettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

class SecretSettings : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetProgramValues();
        SettingsFolder = dir.path() + u'/';
        saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
        // Settings are read only once the station has its settings file.
        QFile station(dir.filePath(QStringLiteral("Tolvane40.ini")));
        ASSERT_TRUE(station.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", saved);
        resetProgramValues();
    }

    QString iniPath() const { return dir.filePath(QStringLiteral("SHOP.INI")); }
    QByteArray fileBytes() const
    {
        QFile in(iniPath());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    void writeFile(const QByteArray &bytes) const
    {
        QFile out(iniPath());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }

    QTemporaryDir dir;
    QByteArray saved;
};

TEST_F(SecretSettings, StoredSealedAndReadBackInClear)
{
    INIFILESPEC ini(iniPath());
    const QString section = QStringLiteral("MERCHANT");
    const QString key = QStringLiteral("Password");
    ASSERT_TRUE(writeSecret(ini, section, key, QStringLiteral("Sw0rdf1sh==")));
    EXPECT_FALSE(fileBytes().contains("Sw0rdf1sh"));
    EXPECT_TRUE(ini.GETSTRING(section, key).startsWith(QStringLiteral("enc1:")));

    INIFILESPEC again(iniPath());
    EXPECT_EQ(readSecret(again, section, key), QStringLiteral("Sw0rdf1sh=="));
    EXPECT_EQ(readSecret(again, section, QStringLiteral("Missing")), QString());
}

TEST_F(SecretSettings, ClearValueIsSealedOnFirstRead)
{
    writeFile("[FTP]\r\nUser=shop\r\nPassword=hunter2\r\n");
    INIFILESPEC ini(iniPath());
    EXPECT_EQ(readSecret(ini, QStringLiteral("FTP"), QStringLiteral("Password")),
              QStringLiteral("hunter2"));
    const QByteArray after = fileBytes();
    EXPECT_FALSE(after.contains("hunter2"));
    EXPECT_TRUE(after.contains("Password=enc1:"));
    EXPECT_TRUE(after.contains("User=shop"));
    EXPECT_EQ(readSecret(ini, QStringLiteral("FTP"), QStringLiteral("Password")),
              QStringLiteral("hunter2"));
}

TEST_F(SecretSettings, ValueThatCannotBeOpenedIsLeftAlone)
{
    INIFILESPEC ini(iniPath());
    ASSERT_TRUE(writeSecret(ini, QStringLiteral("FTP"), QStringLiteral("Password"),
                            QStringLiteral("hunter2")));
    const QString sealed = ini.GETSTRING(QStringLiteral("FTP"), QStringLiteral("Password"));
    const QString changed = sealed.left(sealed.size() - 4) + QStringLiteral("AAAA");
    ASSERT_NE(changed, sealed);
    ASSERT_TRUE(ini.WRITESTRING(QStringLiteral("FTP"), QStringLiteral("Password"), changed));

    EXPECT_EQ(readSecret(ini, QStringLiteral("FTP"), QStringLiteral("Password")), QString());
    EXPECT_EQ(ini.GETSTRING(QStringLiteral("FTP"), QStringLiteral("Password")), changed);
}

TEST_F(SecretSettings, SecretTooLongToReadBackIsNotWritten)
{
    // Settings values are read back at most 249 characters long; the sealed
    // form of 143 bytes is exactly that long, of 144 bytes too long.
    INIFILESPEC ini(iniPath());
    const QString longest(143, QLatin1Char('k'));
    ASSERT_TRUE(writeSecret(ini, QStringLiteral("S"), QStringLiteral("Phrase"), longest));
    EXPECT_EQ(readSecret(ini, QStringLiteral("S"), QStringLiteral("Phrase")), longest);

    EXPECT_FALSE(writeSecret(ini, QStringLiteral("S"), QStringLiteral("Phrase"),
                             QString(144, QLatin1Char('k'))));
    EXPECT_EQ(readSecret(ini, QStringLiteral("S"), QStringLiteral("Phrase")), longest);
}

} // namespace
