// Secrets in settings files: stored sealed and bound to their entry, read
// back in clear, clear and old-sealed values from older files sealed on the
// first read.
#include "common/globals.h"
#include "common/inifile.h"
#include "common/secretsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sodium.h>

#include "platform/secretstore.h"
#include "support/old_seal.h"

namespace
{

// Checks that writeSecret and readSecret keep a secret unreadable in an INI file yet hand it back
// in clear. The tests work on a SHOP.INI in a temporary folder that is new for each test. They
// read the raw stored value through fileBytes or GETSTRING and compare it with what readSecret
// returns. SetUp points SettingsFolder and XDG_CONFIG_HOME into that folder before a test touches
// a secret, and TearDown resets the shared program values. Tests that need older content write the
// file first and construct INIFILESPEC afterwards.
class SecretSettings : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resetProgramValues();
        SettingsFolder = dir.path() + u'/';
        saved = qgetenv("XDG_CONFIG_HOME");
        // Whatever is looked up under XDG_CONFIG_HOME now lands in the temporary folder, so a test
        // that writes a key file does not touch the user's own configuration.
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
    // A file that cannot be opened gives an empty array, which would satisfy a check that some
    // text is absent. Pair such a check with one that expects something to be present.
    QByteArray fileBytes() const
    {
        QFile in(iniPath());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // An ASSERT needs a function returning void, and a failed one leaves only this helper, not the
    // calling test. The file is flushed and closed when out goes out of scope, before the caller
    // reads it.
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
    // The search leaves out the trailing equals signs, so the secret would be found even if they
    // were stored differently.
    EXPECT_FALSE(fileBytes().contains("Sw0rdf1sh"));
    EXPECT_TRUE(ini.GETSTRING(section, key).startsWith(QStringLiteral("enc2:")));

    // A second object on the same path shows that the value can be read from the file without the
    // object that wrote it.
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
    EXPECT_TRUE(after.contains("Password=enc2:"));
    EXPECT_TRUE(after.contains("User=shop"));
    // The first read replaced the clear text, so this one has to open the sealed form.
    EXPECT_EQ(readSecret(ini, QStringLiteral("FTP"), QStringLiteral("Password")),
              QStringLiteral("hunter2"));
}

// A sealed value copied to another entry (of this file or another section)
// does not open there; the entry's own spelling does not matter.
TEST_F(SecretSettings, SealedValueOpensOnlyUnderItsOwnEntry)
{
    INIFILESPEC ini(iniPath());
    ASSERT_TRUE(writeSecret(ini, QStringLiteral("FTP"), QStringLiteral("Password"),
                            QStringLiteral("hunter2")));
    const QString sealed = ini.GETSTRING(QStringLiteral("FTP"), QStringLiteral("Password"));
    // The first row changes only the key and the second only the section, so each half of the
    // binding is tested alone.
    const struct {
        const char *section;
        const char *key;
    } elsewhere[] = {{"FTP", "Pass Phrase"}, {"MERCHANT", "Password"}};
    for (const auto &entry : elsewhere) {
        SCOPED_TRACE(entry.key);
        const QString section = QString::fromLatin1(entry.section);
        const QString key = QString::fromLatin1(entry.key);
        // WRITESTRING stores the text as given, without sealing it, which is how a copied value
        // gets into the file.
        ASSERT_TRUE(ini.WRITESTRING(section, key, sealed));
        EXPECT_EQ(readSecret(ini, section, key), QString());
        EXPECT_EQ(ini.GETSTRING(section, key), sealed) << "left as it is";
    }
    EXPECT_EQ(readSecret(ini, QStringLiteral("ftp"), QStringLiteral("PASSWORD")),
              QStringLiteral("hunter2"));
}

// A value sealed by an earlier version, bound to no entry, opens and is
// sealed again at once, bound to its entry.
TEST_F(SecretSettings, OldSealIsOpenedAndResealedAtOnce)
{
    // The old value opens only with the key that sealed it, so this key must be in the key file
    // before readSecret runs.
    const QByteArray userKey(crypto_secretbox_KEYBYTES, '\x17');
    const QString keyFile = platform::secretKeyFile();
    // QFile does not create missing folders, and the configuration folder in the temporary
    // directory does not exist yet.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(keyFile).path()));
    {
        QFile out(keyFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(userKey);
        out.close();
        ASSERT_TRUE(out.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
    const QByteArray message("Sw0rdf1sh");
    const QByteArray sealed = sealTheOldWay(message, userKey);
    ASSERT_FALSE(sealed.isEmpty());
    writeFile("[MERCHANT]\r\nPassword=enc1:" + sealed.toBase64() + "\r\n");

    INIFILESPEC ini(iniPath());
    EXPECT_EQ(readSecret(ini, QStringLiteral("MERCHANT"), QStringLiteral("Password")),
              QStringLiteral("Sw0rdf1sh"));
    const QString now = ini.GETSTRING(QStringLiteral("MERCHANT"), QStringLiteral("Password"));
    EXPECT_TRUE(now.startsWith(QStringLiteral("enc2:"))) << now.toStdString();
    EXPECT_EQ(readSecret(ini, QStringLiteral("MERCHANT"), QStringLiteral("Password")),
              QStringLiteral("Sw0rdf1sh"));
    // Now bound: it no longer opens under another entry.
    ASSERT_TRUE(ini.WRITESTRING(QStringLiteral("FTP"), QStringLiteral("Password"), now));
    EXPECT_EQ(readSecret(ini, QStringLiteral("FTP"), QStringLiteral("Password")), QString());
}

TEST_F(SecretSettings, ValueThatCannotBeOpenedIsLeftAlone)
{
    INIFILESPEC ini(iniPath());
    ASSERT_TRUE(writeSecret(ini, QStringLiteral("FTP"), QStringLiteral("Password"),
                            QStringLiteral("hunter2")));
    const QString sealed = ini.GETSTRING(QStringLiteral("FTP"), QStringLiteral("Password"));
    // Only the last four characters change. The enc2: prefix stays, so the value still counts as
    // sealed and must not be taken for clear text and sealed again.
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
    // The figures fit padded Base64 after the 5-character prefix: 244 characters hold 183 bytes,
    // 143 of text and 40 added by sealing. With 144 bytes of text the 184 bytes need 248
    // characters, 253 with the prefix.
    const QString longest(143, QLatin1Char('k'));
    ASSERT_TRUE(writeSecret(ini, QStringLiteral("S"), QStringLiteral("Phrase"), longest));
    EXPECT_EQ(readSecret(ini, QStringLiteral("S"), QStringLiteral("Phrase")), longest);

    EXPECT_FALSE(writeSecret(ini, QStringLiteral("S"), QStringLiteral("Phrase"),
                             QString(144, QLatin1Char('k'))));
    // The refused write must leave the earlier value in place, neither emptied nor cut short.
    EXPECT_EQ(readSecret(ini, QStringLiteral("S"), QStringLiteral("Phrase")), longest);
}

} // namespace
