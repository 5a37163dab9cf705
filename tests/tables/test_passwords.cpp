// One-way password values and the store's salt beside the users table.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <sys/stat.h>

#include "support/temp_files.h"
#include "tables/passwords.h"

namespace
{

// Each test gets two store folders of its own, so that one can act as a second store with a
// different salt. The tests call passwordValue and passwordSalt with a folder and then look at the
// USERS.SLT file those calls leave there.
class PasswordsTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder storeA{"tolvane_pw_a"};
    testsupport::TempFolder storeB{"tolvane_pw_b"};
    QString folderA() const { return QString::fromStdString(storeA.path()) + "/"; }
    // Tests that name a file in this folder add the "/" themselves, and the calls made with it
    // also cover a store folder passed without one.
    QString folderB() const { return QString::fromStdString(storeB.path()); } // no trailing "/"
};

} // namespace

TEST_F(PasswordsTest, ValueIsOneWayStableAndCaseFree)
{
    const QString value = passwordValue(QStringLiteral("secret"), folderA());
    ASSERT_EQ(value.size(), PasswordValueLength);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-Z]{10}$")).match(value).hasMatch())
        << value.toStdString();
    // "secret" in capitals and padded to ten places would be "SECRET    ", which has the right
    // length, so this rules out a value that is only the tidied entry.
    EXPECT_NE(value, QStringLiteral("SECRET    "));
    // The same entry however it is typed or padded by the field.
    EXPECT_EQ(passwordValue(QStringLiteral("SECRET"), folderA()), value);
    EXPECT_EQ(passwordValue(QStringLiteral("Secret    "), folderA()), value);
    // Other entries, and the same entry in another store, differ.
    EXPECT_NE(passwordValue(QStringLiteral("SECRET1"), folderA()), value);
    EXPECT_NE(passwordValue(QStringLiteral("SECRE"), folderA()), value);
    EXPECT_NE(passwordValue(QStringLiteral("SECRET"), folderB()), value);
}

TEST_F(PasswordsTest, EmptyEntryGivesEmptyValueAndNoSalt)
{
    EXPECT_TRUE(passwordValue(QString(), folderA()).isEmpty());
    EXPECT_TRUE(passwordValue(QStringLiteral("   "), folderA()).isEmpty());
    // A blank entry must be turned away before the salt is fetched, because fetching it creates
    // the file. No call earlier in this test may ask for a salt, or the check would mean nothing.
    EXPECT_FALSE(QFile::exists(folderA() + "USERS.SLT"));
}

TEST_F(PasswordsTest, SaltIsMadeOnceOwnerOnlyAndReused)
{
    const QString file = folderA() + "USERS.SLT";
    const QByteArray salt = passwordSalt(folderA());
    ASSERT_FALSE(salt.isEmpty());
    struct stat st {
    };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The mask drops the file type bits and keeps the permissions; 0600 is read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), salt);
    f.close();

    const QString value = passwordValue(QStringLiteral("SECRET"), folderA());
    EXPECT_EQ(passwordSalt(folderA()), salt) << "the salt is kept, not made again";
    EXPECT_EQ(passwordValue(QStringLiteral("SECRET"), folderA()), value);
    EXPECT_NE(passwordSalt(folderB()), salt);
}

TEST_F(PasswordsTest, SaltFileIsFoundWhateverItsCase)
{
    const QByteArray salt = passwordSalt(folderA());
    const QString value = passwordValue(QStringLiteral("SECRET"), folderA());
    // The salt moves to the second folder before any call has used that folder, so no salt of its
    // own exists there. Matching results can then come only from the file found under its
    // lower-case name.
    ASSERT_TRUE(QFile::rename(folderA() + "USERS.SLT", folderB() + "/users.slt"));
    EXPECT_EQ(passwordSalt(folderB()), salt);
    EXPECT_EQ(passwordValue(QStringLiteral("SECRET"), folderB()), value);
    EXPECT_FALSE(QFile::exists(folderB() + "/USERS.SLT")) << "no second salt beside the first";
}

TEST_F(PasswordsTest, DamagedSaltGivesNoValue)
{
    // A cut-short salt file must not quietly turn into a weaker or new salt:
    // every stored value would stop matching.
    QFile f(folderA() + "USERS.SLT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("short");
    f.close();
    // Five bytes are too few for a salt, so the salt comes back empty and the value with it,
    // although the entry itself is a good one.
    EXPECT_TRUE(passwordSalt(folderA()).isEmpty());
    EXPECT_TRUE(passwordValue(QStringLiteral("SECRET"), folderA()).isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("short")) << "the file is left for the owner to see";
}
