// TOLVFTP.INI read by its plain scan, written through the profile writer,
// with the password sealed.
#include "webstore_fixture.h"

#include "platform/secretstore.h"

TEST_F(WebstoreTest, SettingsKeysReadByThePlainScanOfTheFile)
{
    // Section and key are what the caller asks for, and value is what must come back; an empty
    // value stands for a key that is not found.
    struct Case {
        const char *text;
        const char *section;
        const char *key;
        const char *value;
    } cases[] = {
        {"[FTP]", "FTP", "USER", ""},
        {"[FTP]", "EC_FTP", "SERVER", ""},
        {"[ftp]\r\nUSER=joe\r\n", "FTP", "USER", ""},
        {"[FTP]\r\nuser=joe\r\n", "FTP", "USER", ""},
        {"[FTP]\r\nPROXY=xUSER=in value\r\nUSER=joe\r\n", "FTP", "USER", "in value"},
        {"[FTP]\r\nSERVER=a[b\r\nUSER=joe\r\n", "FTP", "SERVER", "a"},
        {"[FTP]\r\nSERVER=a[b\r\nUSER=joe\r\n", "FTP", "USER", ""},
        {"[FTP]\r\nUSER=joe\nSERVER=x\r\n", "FTP", "USER", "joe\nSERVER=x"},
        {"[FTP]\r\nUSER=  joe \r\n", "FTP", "USER", "  joe "},
        {"[FTP]\r\nUSER=a\r\n[EC_FTP]\r\nUSER=b", "EC_FTP", "user ", "b"},
    };
    // The names in the file must be in capitals, while the key asked for is trimmed and
    // capitalised first: "user " finds USER. A key matches in the middle of a line too, so
    // PROXY=xUSER=in value answers for USER. The next [ ends the section, even inside a value,
    // which cuts a[b to a and hides the USER after it. A value runs to CR LF or the end of the
    // file, so a lone LF stays in it, as do its blanks.
    for (const Case &c : cases) {
        writeFile(ini(), c.text);
        EXPECT_EQ(GETINISTRING(QString::fromLatin1(c.section), QString::fromLatin1(c.key), ini()),
                  QString::fromLatin1(c.value))
            << c.text << " / " << c.key;
    }
}

TEST_F(WebstoreTest, FtpSetupWritesItsKeysInOrderAndSealsThePassword)
{
    ensureFtpSettingsFile(ini());
    EXPECT_EQ(readFile(ini()), QByteArray("[FTP]"));
    // Five values are refused before anything is written. Six are needed, in this order: user,
    // password, directory, server, proxy, use HTTP.
    EXPECT_FALSE(SETFTPSETUP(ini(), {"a", "b", "c", "d", "e"}));
    EXPECT_EQ(readFile(ini()), QByteArray("[FTP]"));
    ASSERT_TRUE(SETFTPSETUP(ini(), {"shop", "pa ss", "/in", "ftp.example.com", "", "2"}));
    const QByteArray text = readFile(ini());
    EXPECT_FALSE(text.contains("pa ss"));
    EXPECT_LT(text.indexOf("USER="), text.indexOf("PASSWORD="));
    EXPECT_LT(text.indexOf("PASSWORD="), text.indexOf("DIRECTORY="));
    EXPECT_LT(text.indexOf("PROXY="), text.indexOf("USEHTTP="));
    EXPECT_EQ(GETFTPSETUP(ini()),
              (QStringList{"shop", "pa ss", "/in", "ftp.example.com", "", "2"}));
    EXPECT_EQ(GETINIINT("FTP", "USEHTTP", ini()), 2);
    // This reader takes section and key in small letters and still finds the capitals in the file.
    EXPECT_EQ(GETINISTRINGX("ftp", "server", ini()), QStringLiteral("ftp.example.com"));

    // A password another section's seal, or another user's, does not open;
    // a clear one from an older file reads as itself.
    const QString sealed = GETINISTRING("FTP", "PASSWORD", ini());
    SETINISTRING("EC_FTP", "PASSWORD", ini(), sealed);
    // A seal that does not open reads as empty, not as the sealed text, so the caller cannot take
    // the seal for a password.
    EXPECT_TRUE(readFtpPassword("EC_FTP", ini()).isEmpty());
    SETINISTRING("EC_FTP", "PASSWORD", ini(), "plain");
    EXPECT_EQ(readFtpPassword("EC_FTP", ini()), QStringLiteral("plain"));

    // Saved with the field left empty, a seal this user cannot open stays.
    SETINISTRING("FTP", "PASSWORD", ini(), QString::fromLatin1(platform::kSecretPrefix) + "AAAA");
    SETFTPSETUP(ini(), {"shop", "", "", "ftp.example.com", "", "0"});
    EXPECT_EQ(GETINISTRING("FTP", "PASSWORD", ini()),
              QString::fromLatin1(platform::kSecretPrefix) + "AAAA");
    // One that opens is cleared.
    SETFTPSETUP(ini(), {"shop", "x", "", "ftp.example.com", "", "0"});
    SETFTPSETUP(ini(), {"shop", "", "", "ftp.example.com", "", "0"});
    EXPECT_TRUE(GETINISTRING("FTP", "PASSWORD", ini()).isEmpty());
}
