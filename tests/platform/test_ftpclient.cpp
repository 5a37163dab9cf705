/*
 * Runs the FTP client against a server started inside each test that needs one, and compares the
 * answers with the files in that server's home folder. The tests write and read that folder
 * directly, so a transfer is checked without relying on the client's own view of it. A session
 * goes from login through folder and file calls to closing, and after a refusal the tests look at
 * error(). Address checking and the reading of listing text are tested without a server.
 */
#include "platform/ftpclient.h"
#include "support/ftp_server.h"
#include "support/temp_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using platform::FtpClient;
using platform::FtpEntry;
using testsupport::FtpServer;

namespace
{

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failed open is
// recorded, but the calling test carries on. The file is closed as it goes out of scope, so its
// bytes are written before the client asks for them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray pattern(int size)
{
    // The letters a to z repeat every 26 bytes, so pattern(28) ends in "ab". Missing or shifted
    // bytes show up in a comparison unless the shift is a multiple of 26.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

bool login(FtpClient &ftp, const FtpServer &server)
{
    return ftp.connectRemote(server.address(), FtpServer::user(), FtpServer::password());
}

QStringList names(const QList<FtpEntry> &entries)
{
    QStringList out;
    // The slash added to folders keeps a folder and a file of the same name apart in the
    // comparisons.
    for (const FtpEntry &e : entries)
        out << e.name + (e.folder ? QStringLiteral("/") : QString());
    return out;
}

} // namespace

TEST(FtpClient, LogsInOnlyWithTheRightPasswordAndTellsTheServersRefusal)
{
    FtpServer server;
    NEED_SERVER(server);
    struct Case {
        QString password;
        bool connects;
    } cases[] = {{FtpServer::password(), true}, {QStringLiteral("wrong"), false}, {{}, false}};
    for (const Case &c : cases) {
        FtpClient ftp;
        QList<int> notices;
        // Set before connecting, because the Connected notice is expected from the connectRemote
        // call itself.
        ftp.setStatusHandler([&](int code) { notices << code; });
        EXPECT_EQ(ftp.connectRemote(server.address(), FtpServer::user(), c.password), c.connects)
            << c.password.toStdString();
        if (c.connects) {
            EXPECT_EQ(ftp.currentDir(), QStringLiteral("/"));
            EXPECT_TRUE(notices.contains(FtpClient::Connected));
        } else {
            EXPECT_EQ(ftp.error(), 530);
            // The error text must not repeat the password. Every string contains the empty string,
            // so for the empty password a character not expected in the message is looked for
            // instead.
            EXPECT_FALSE(ftp.errorMessage().contains(c.password.isEmpty() ? QStringLiteral("\x01")
                                                                          : c.password));
        }
        // Only a connected client moves between the server's folders.
        EXPECT_EQ(ftp.setCurrentDir(QStringLiteral("/")), c.connects);
    }
}

TEST(FtpClient, RefusesAServerAddressThatCouldCarryMoreThanAHost)
{
    FtpClient ftp;
    for (const char *address : {"user:pw@host", "host/path", "host name", ""})
        EXPECT_FALSE(ftp.connectRemote(QString::fromLatin1(address), QStringLiteral("u"),
                                       QStringLiteral("p")))
            << address;
}

TEST(FtpClient, ListsByMlsdOrListWithPatternsFreeOfCaseAndLeavesOutNamesWithPaths)
{
    // The second pass turns MLSD off at the server, so the entries come from LIST. Both passes
    // must give the same names, sizes and dates.
    for (bool noMlsd : {false, true}) {
        FtpServer server(FtpServer::Options{{}, 0, noMlsd});
        NEED_SERVER(server);
        writeFile(server.file(QStringLiteral("ORDERS1.XML")), "12345");
        writeFile(server.file(QStringLiteral("orders2.xml")), "");
        writeFile(server.file(QStringLiteral("upd0315.dbf")), "x");
        // Where backslash and colon are ordinary characters in file names, this and the next call
        // make real files that the server can list. The client has to drop them, as the expected
        // names below show.
        writeFile(server.file(QStringLiteral("..\\escape.txt")), "x");
        writeFile(server.file(QStringLiteral("c:boot.ini")), "x");
        QDir(server.home()).mkdir(QStringLiteral("Orders"));
        FtpClient ftp;
        ASSERT_TRUE(login(ftp, server));
        auto all = ftp.directory(QStringLiteral("*.*"));
        ASSERT_TRUE(all.has_value());
        QStringList got = names(*all);
        // The entries for the folder itself and its parent may or may not be listed, and removeAll
        // does nothing when they are absent.
        got.removeAll(QStringLiteral("./"));
        got.removeAll(QStringLiteral("../"));
        // Sorting goes by character code, capitals before small letters, which gives ORDERS1.XML,
        // Orders/, orders2.xml.
        got.sort();
        EXPECT_EQ(got, (QStringList{"ORDERS1.XML", "Orders/", "orders2.xml", "upd0315.dbf"}))
            << noMlsd;
        for (const FtpEntry &e : *all)
            if (e.name == QLatin1String("ORDERS1.XML")) {
                EXPECT_EQ(e.size, 5);
                EXPECT_EQ(e.date, QDate::currentDate());
            }
        // The Orders folder has no dot and so does not match here, although "*.*" above took in
        // every name, dot or not.
        auto orders = ftp.directory(QStringLiteral("orders*.*"));
        ASSERT_TRUE(orders.has_value());
        got = names(*orders);
        got.removeAll(QStringLiteral("./"));
        got.removeAll(QStringLiteral("../"));
        got.sort();
        EXPECT_EQ(got, (QStringList{"ORDERS1.XML", "orders2.xml"})) << noMlsd;
    }
}

TEST(FtpClient, ReceivesWholeFilesAndRefusesOneCutShort)
{
    // The server stops sending CUT.DBF after 3000 bytes.
    FtpServer server(FtpServer::Options{QStringLiteral("CUT.DBF"), 3000, false});
    NEED_SERVER(server);
    writeFile(server.file(QStringLiteral("FIVE.DBF")), pattern(5000));
    writeFile(server.file(QStringLiteral("EMPTY.DBF")), {});
    writeFile(server.file(QStringLiteral("CUT.DBF")), pattern(5000));
    FtpClient ftp;
    ASSERT_TRUE(login(ftp, server));
    struct Case {
        const char *name;
        // The size the caller expects, or -1 when it has none to give. CUT.DBF is announced as
        // 5000 and ends at 3000, so retrieve fails, yet the 3000 bytes received stay in the
        // buffer.
        qint64 size;
        bool whole;
        int bytes;
    } cases[] = {{"FIVE.DBF", 5000, true, 5000},
                 {"EMPTY.DBF", 0, true, 0},
                 {"CUT.DBF", 5000, false, 3000},
                 {"MISSING.DBF", -1, false, 0}};
    for (const Case &c : cases) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // Starting at 0 lets the empty and the missing file pass whether or not progress is
        // reported for them.
        qint64 last = 0;
        EXPECT_EQ(
            ftp.retrieve(QString::fromLatin1(c.name), out, c.size, [&](qint64 n) { last = n; }),
            c.whole)
            << c.name;
        EXPECT_EQ(out.data().size(), c.bytes) << c.name;
        EXPECT_EQ(last, c.bytes) << c.name;
        if (c.whole)
            EXPECT_EQ(out.data(), pattern(c.bytes));
        else
            EXPECT_NE(ftp.error(), 0) << c.name;
    }
    // Still the error of the last case, so MISSING.DBF has to stay at the end of the table.
    EXPECT_EQ(ftp.error(), 550);
}

TEST(FtpClient, SendsAndManagesFoldersAndFilesInTheCurrentFolder)
{
    FtpServer server;
    NEED_SERVER(server);
    FtpClient ftp;
    ASSERT_TRUE(login(ftp, server));
    ASSERT_TRUE(ftp.createDir(QStringLiteral("Store 2")));
    ASSERT_TRUE(ftp.setCurrentDir(QStringLiteral("Store 2")));
    EXPECT_EQ(ftp.currentDir(), QStringLiteral("/Store 2"));
    QBuffer in;
    // The data goes in before the open, since QBuffer ignores setData while it is open.
    in.setData(pattern(7501));
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(ftp.store(QStringLiteral("002TRANS.DBF"), in));
    QFile sent(server.home() + QStringLiteral("/Store 2/002TRANS.DBF"));
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(sent.readAll(), pattern(7501));

    // A folder the server does not have is refused and the current one kept.
    EXPECT_FALSE(ftp.setCurrentDir(QStringLiteral("NOSUCH")));
    EXPECT_EQ(ftp.error(), 550);
    EXPECT_EQ(ftp.currentDir(), QStringLiteral("/Store 2"));

    // Names that reach outside the folder are not sent to the server at all.
    for (const char *bad : {"../x", "..\\x", "c:x", "a\r\nDELE b"}) {
        EXPECT_FALSE(ftp.deleteFile(QString::fromLatin1(bad))) << bad;
        EXPECT_FALSE(ftp.createDir(QString::fromLatin1(bad))) << bad;
    }
    EXPECT_TRUE(ftp.deleteFile(QStringLiteral("002TRANS.DBF")));
    EXPECT_FALSE(QFile::exists(sent.fileName()));
    EXPECT_FALSE(ftp.deleteFile(QStringLiteral("002TRANS.DBF")));
    // Moving up with ".." is allowed here, unlike in the names above. It also makes "Store 2" a
    // name in the current folder again, emptied by the delete before, so removeDir can take it
    // away.
    ASSERT_TRUE(ftp.setCurrentDir(QStringLiteral("..")));
    EXPECT_EQ(ftp.currentDir(), QStringLiteral("/"));
    EXPECT_TRUE(ftp.removeDir(QStringLiteral("Store 2")));
    EXPECT_FALSE(QDir(server.home() + QStringLiteral("/Store 2")).exists());
    ftp.closeRemote();
    EXPECT_FALSE(ftp.setCurrentDir(QStringLiteral("/")));
    EXPECT_TRUE(ftp.currentDir().isEmpty());
}

TEST(FtpClient, ReadsListLinesOfBothFormsWithYearlessDatesInTheLastYear)
{
    // A fixed day makes the yearless dates predictable. Dec 27 in 2026 would lie after 15 March
    // 2026, so it becomes 2025, while Mar 15 is the day itself and stays in 2026.
    const QDate today(2026, 3, 15);
    const QByteArray text = "-rw-r--r--   1 shop shop     5000 Dec 27 15:39 UPD1227.DBF\r\n"
                            "-rw-r--r--   1 shop shop       10 Mar 15 09:05 today.txt\r\n"
                            "drwxr-xr-x   2 shop shop     4096 Jan 02  2024 Old Files\r\n"
                            "12-27-25  03:39PM                 9 DOS.TXT\r\n"
                            "03-01-26  11:00AM       <DIR>          Dos Folder\r\n";
    const QList<FtpEntry> entries = FtpClient::parseListing(text, false, today);
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0].date, QDate(2025, 12, 27));
    EXPECT_EQ(entries[0].time, QStringLiteral("15:39:00"));
    EXPECT_EQ(entries[0].size, 5000);
    EXPECT_EQ(entries[1].date, today);
    EXPECT_EQ(entries[2].name, QStringLiteral("Old Files"));
    EXPECT_TRUE(entries[2].folder);
    EXPECT_EQ(entries[2].date, QDate(2024, 1, 2));
    // The DOS form gives 03:39PM, which is turned into the same 24-hour text as the 15:39 of the
    // first line.
    EXPECT_EQ(entries[3].time, QStringLiteral("15:39:00"));
    EXPECT_EQ(entries[3].size, 9);
    EXPECT_TRUE(entries[4].folder);
    EXPECT_EQ(entries[4].name, QStringLiteral("Dos Folder"));
}
