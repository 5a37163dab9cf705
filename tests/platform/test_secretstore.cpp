// Secrets sealed with the user's key: round trips, refused changes and keys,
// clear values from older files, and the key file's protection.
#include "platform/secretstore.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

class SecretStore : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved); }

    static void writeKeyFile(const QByteArray &bytes, QFile::Permissions permissions)
    {
        QFile key(platform::secretKeyFile());
        ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
        key.write(bytes);
        key.close();
        ASSERT_TRUE(key.setPermissions(permissions));
    }

    QTemporaryDir config;
    QByteArray saved;
};

TEST_F(SecretStore, SealedValuesComeBackAndHideTheClearText)
{
    const QString values[] = {
        QString(),
        QStringLiteral("hunter2"),
        QStringLiteral("p\u00e4ss w\u00f6rd \u20ac=;#[x]"),
        QString(120, QLatin1Char('z')),
    };
    for (const QString &clear : values) {
        const QString sealed = platform::protectSecret(clear);
        ASSERT_TRUE(sealed.startsWith(QLatin1String(platform::SecretPrefix)))
            << sealed.toStdString();
        EXPECT_FALSE(sealed.contains(QLatin1Char('\n')));
        if (!clear.isEmpty()) {
            EXPECT_FALSE(sealed.contains(clear));
        }
        bool inClear = true;
        EXPECT_EQ(platform::unprotectSecret(sealed, &inClear), clear);
        EXPECT_FALSE(inClear);
    }
    // A fresh nonce every time: the same secret never seals the same way twice.
    EXPECT_NE(platform::protectSecret(QStringLiteral("same")),
              platform::protectSecret(QStringLiteral("same")));
}

TEST_F(SecretStore, ChangedSealedValuesAreRefused)
{
    const QString sealed = platform::protectSecret(QStringLiteral("merchant-password"));
    const qsizetype prefix = QLatin1String(platform::SecretPrefix).size();
    const QByteArray raw = QByteArray::fromBase64(sealed.mid(prefix).toLatin1());
    auto reseal = [&](const QByteArray &bytes) {
        return QLatin1String(platform::SecretPrefix) + QString::fromLatin1(bytes.toBase64());
    };
    QByteArray flippedNonce = raw;
    flippedNonce[0] = static_cast<char>(flippedNonce[0] ^ 1);
    QByteArray flippedCipher = raw;
    flippedCipher[raw.size() - 1] = static_cast<char>(flippedCipher[raw.size() - 1] ^ 0x80);

    const QString changed[] = {
        reseal(flippedNonce),
        reseal(flippedCipher),
        reseal(raw.left(raw.size() - 1)),
        reseal(raw.left(20)),
        QLatin1String(platform::SecretPrefix),
        sealed + QStringLiteral("!!"),
    };
    for (const QString &stored : changed)
        EXPECT_EQ(platform::unprotectSecret(stored), std::nullopt) << stored.toStdString();
}

TEST_F(SecretStore, AnotherKeyCannotOpenTheValue)
{
    const QString sealed = platform::protectSecret(QStringLiteral("ftp-password"));
    writeKeyFile(QByteArray(32, '\x5a'), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(platform::unprotectSecret(sealed), std::nullopt);

    // Without any key file the value cannot be opened, and opening makes no key.
    ASSERT_TRUE(QFile::remove(platform::secretKeyFile()));
    EXPECT_EQ(platform::unprotectSecret(sealed), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(platform::secretKeyFile()));
}

TEST_F(SecretStore, ClearValuesAreReturnedAndReported)
{
    bool inClear = false;
    EXPECT_EQ(platform::unprotectSecret(QStringLiteral("old clear password"), &inClear),
              QStringLiteral("old clear password"));
    EXPECT_TRUE(inClear);
}

TEST_F(SecretStore, KeyFileIsTheUsersAloneWhateverTheUmask)
{
    const mode_t previous = ::umask(0);
    const QString sealed = platform::protectSecret(QStringLiteral("pass phrase"));
    ::umask(previous);
    ASSERT_FALSE(sealed.isEmpty());

    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(platform::secretKeyFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);

    // A key file others can read is refused both ways, and left as it is.
    ASSERT_EQ(::chmod(QFile::encodeName(platform::secretKeyFile()).constData(), 0644), 0);
    EXPECT_TRUE(platform::protectSecret(QStringLiteral("x")).isEmpty());
    EXPECT_EQ(platform::unprotectSecret(sealed), std::nullopt);

    ASSERT_EQ(::chmod(QFile::encodeName(platform::secretKeyFile()).constData(), 0600), 0);
    EXPECT_EQ(platform::unprotectSecret(sealed), QStringLiteral("pass phrase"));

    // A key file of the wrong size is refused, not used or replaced.
    writeKeyFile(QByteArray(16, '\x01'), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(platform::protectSecret(QStringLiteral("x")).isEmpty());
    EXPECT_EQ(QFileInfo(platform::secretKeyFile()).size(), 16);
}

} // namespace
