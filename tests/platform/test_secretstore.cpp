// Secrets sealed with the user's key and bound to their place: round trips,
// refused changes, places and keys, clear and old-sealed values from older
// files, and the key file's protection.
#include "platform/secretstore.h"
#include "support/old_seal.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

namespace
{

const QByteArray kPlace("FTP\0password", 12);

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
        ASSERT_TRUE(QDir().mkpath(QFileInfo(platform::secretKeyFile()).path()));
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
        const QString sealed = platform::protectSecret(clear, kPlace);
        ASSERT_TRUE(sealed.startsWith(QLatin1String(platform::kSecretPrefix)))
            << sealed.toStdString();
        EXPECT_FALSE(sealed.contains(QLatin1Char('\n')));
        if (!clear.isEmpty()) {
            EXPECT_FALSE(sealed.contains(clear));
        }
        bool needsResealing = true;
        EXPECT_EQ(platform::unprotectSecret(sealed, kPlace, &needsResealing), clear);
        EXPECT_FALSE(needsResealing);
    }
    // A fresh nonce every time: the same secret never seals the same way twice.
    EXPECT_NE(platform::protectSecret(QStringLiteral("same"), kPlace),
              platform::protectSecret(QStringLiteral("same"), kPlace));
}

TEST_F(SecretStore, ChangedSealedValuesAreRefused)
{
    const QString sealed = platform::protectSecret(QStringLiteral("merchant-password"), kPlace);
    const qsizetype prefix = QLatin1String(platform::kSecretPrefix).size();
    const QByteArray raw = QByteArray::fromBase64(sealed.mid(prefix).toLatin1());
    auto reseal = [&](const QByteArray &bytes) {
        return QLatin1String(platform::kSecretPrefix) + QString::fromLatin1(bytes.toBase64());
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
        QLatin1String(platform::kSecretPrefix),
        sealed + QStringLiteral("!!"),
        // The same bytes presented as a value of the old kind.
        QLatin1String(platform::kOldSecretPrefix) + sealed.mid(prefix),
    };
    for (const QString &stored : changed)
        EXPECT_EQ(platform::unprotectSecret(stored, kPlace), std::nullopt) << stored.toStdString();
}

TEST_F(SecretStore, ValueOpensOnlyInThePlaceItWasSealedFor)
{
    const QString sealed = platform::protectSecret(QStringLiteral("merchant-password"), kPlace);
    const QByteArray places[] = {
        QByteArray("MERCHANT\0password", 17),
        QByteArray("FTP\0password2", 13),
        QByteArray("FTPpassword"),
        QByteArray(),
    };
    for (const QByteArray &place : places)
        EXPECT_EQ(platform::unprotectSecret(sealed, place), std::nullopt) << place.toStdString();
    EXPECT_EQ(platform::unprotectSecret(sealed, kPlace), QStringLiteral("merchant-password"));
}

// Values sealed by earlier versions: the user's key alone, no place. They
// still open, wherever they are kept, and ask to be sealed again.
TEST_F(SecretStore, OldSealsStillOpenAndAskToBeResealed)
{
    const QByteArray userKey(crypto_secretbox_KEYBYTES, '\x42');
    writeKeyFile(userKey, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray message("old pass phrase");
    const QByteArray sealed = sealTheOldWay(message, userKey);
    ASSERT_FALSE(sealed.isEmpty());
    const QString stored =
        QLatin1String(platform::kOldSecretPrefix) + QString::fromLatin1(sealed.toBase64());

    bool needsResealing = false;
    EXPECT_EQ(platform::unprotectSecret(stored, kPlace, &needsResealing),
              QStringLiteral("old pass phrase"));
    EXPECT_TRUE(needsResealing);

    // The new seal made with the same key file opens as a new one.
    const QString resealed = platform::protectSecret(QStringLiteral("old pass phrase"), kPlace);
    EXPECT_TRUE(resealed.startsWith(QLatin1String(platform::kSecretPrefix)));
    EXPECT_EQ(platform::unprotectSecret(resealed, kPlace, &needsResealing),
              QStringLiteral("old pass phrase"));
    EXPECT_FALSE(needsResealing);

    // Another key opens neither.
    writeKeyFile(QByteArray(32, '\x5a'), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(platform::unprotectSecret(stored, kPlace), std::nullopt);
    EXPECT_EQ(platform::unprotectSecret(resealed, kPlace), std::nullopt);
}

TEST_F(SecretStore, AnotherKeyCannotOpenTheValue)
{
    const QString sealed = platform::protectSecret(QStringLiteral("ftp-password"), kPlace);
    writeKeyFile(QByteArray(32, '\x5a'), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(platform::unprotectSecret(sealed, kPlace), std::nullopt);

    // Without any key file the value cannot be opened, and opening makes no key.
    ASSERT_TRUE(QFile::remove(platform::secretKeyFile()));
    EXPECT_EQ(platform::unprotectSecret(sealed, kPlace), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(platform::secretKeyFile()));
}

TEST_F(SecretStore, ClearValuesAreReturnedAndReported)
{
    bool needsResealing = false;
    EXPECT_EQ(
        platform::unprotectSecret(QStringLiteral("old clear password"), kPlace, &needsResealing),
        QStringLiteral("old clear password"));
    EXPECT_TRUE(needsResealing);
}

TEST_F(SecretStore, KeyFileIsTheUsersAloneWhateverTheUmask)
{
    const mode_t previous = ::umask(0);
    const QString sealed = platform::protectSecret(QStringLiteral("pass phrase"), kPlace);
    ::umask(previous);
    ASSERT_FALSE(sealed.isEmpty());

    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(platform::secretKeyFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);

    // A key file others can read is refused both ways, and left as it is.
    ASSERT_EQ(::chmod(QFile::encodeName(platform::secretKeyFile()).constData(), 0644), 0);
    EXPECT_TRUE(platform::protectSecret(QStringLiteral("x"), kPlace).isEmpty());
    EXPECT_EQ(platform::unprotectSecret(sealed, kPlace), std::nullopt);

    ASSERT_EQ(::chmod(QFile::encodeName(platform::secretKeyFile()).constData(), 0600), 0);
    EXPECT_EQ(platform::unprotectSecret(sealed, kPlace), QStringLiteral("pass phrase"));

    // A key file of the wrong size is refused, not used or replaced.
    writeKeyFile(QByteArray(16, '\x01'), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(platform::protectSecret(QStringLiteral("x"), kPlace).isEmpty());
    EXPECT_EQ(QFileInfo(platform::secretKeyFile()).size(), 16);
}

} // namespace
