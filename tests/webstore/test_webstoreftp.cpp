// The web-shop inventory upload: the XML it writes, the photos it shrinks
// and a whole run against a real FTP server on loopback.
#include "webstore_fixture.h"

#include "common/globals.h"
#include "controls/windows.h"
#include "inventory/invexchange.h"
#include "tables/inventoryserver.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"
#include "webstore/webstoreftp.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <functional>
#include <random>

namespace
{

void addItem(const QString &plu, const QString &prod, bool flagged, bool webDelete,
             const QString &picture = {}, const QDate &saleStart = {})
{
    INVENTORYSERVER inventory(ActiveInventoryFile, false);
    ASSERT_TRUE(inventory.Append());
    inventory.PLU(plu);
    inventory.PROD(prod);
    inventory.PRTFLAG(flagged);
    inventory.FieldPut(QStringLiteral("WEBDELETE"), webDelete);
    inventory.PICPATH(picture);
    inventory.SALESTART(saleStart);
    inventory.UNITPRICE1(12.5);
    inventory.ONHAND(5);
    inventory.Commit();
    inventory.Unlock();
}

// Sets the upload's FTP settings to the server's inventory and photo folders.
void pointUploadAt(const testsupport::FtpServer &server, const QString &ini)
{
    QDir(server.home()).mkpath("inventory");
    QDir(server.home()).mkpath("photos");
    SETINISTRING("EC_FTP", "USER", ini, testsupport::FtpServer::user());
    writeFtpPassword("EC_FTP", ini, testsupport::FtpServer::password());
    SETINISTRING("EC_FTP", "SERVER", ini, server.address());
    SETINISTRING("EC_FTP", "INVFOLDER", ini, "inventory/");
    SETINISTRING("EC_FTP", "PHOTOFOLDER", ini, "photos/");
}

// The upload window opened by its name and handed to `runs`, then closed.
void withUploadWindow(const std::function<void(WEBSTOREFTP &)> &runs)
{
    ScriptedDialogs dialogs;
    dialogs.then([&](QDialog *d) {
        auto *w = qobject_cast<WEBSTOREFTP *>(d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return 0;
        runs(*w);
        w->EXITBUTTON();
        return d->result();
    });
    controls::openWindow(QStringLiteral("WEBSTOREFTP"), nullptr);
}

// One upload with photos, every question answered Yes.
void uploadWithPhotos()
{
    ScriptedMessages messages;
    withUploadWindow([&](WEBSTOREFTP &w) {
        messages.answer({MessageReply::Yes, MessageReply::Yes, MessageReply::Yes});
        w.SENDINV();
        EXPECT_EQ(w.FTPPROCESS()->text(), QStringLiteral("Completed"));
    });
}

} // namespace

// The upload writes its file before it connects: without a server set up it
// says so, and the file it wrote stays.
TEST_F(WebstoreTest, InventoryXmlTakesFlaggedAndWebDeletedItemsEscaped)
{
    addItem("1", "A<B & 'C'", true, false, "/photos/cups & mugs.jpg", QDate(2026, 3, 1));
    addItem("2", "Not flagged", false, false);
    addItem("3", "Gone", false, true);
    ScriptedMessages messages;
    registerWebstoreWindows();
    withUploadWindow([&](WEBSTOREFTP &w) {
        messages.answer({MessageReply::Yes, MessageReply::No});
        w.SENDINV();
    });
    EXPECT_EQ(messages.last().title, "FTP CONNECTION FAILED");
    const QString xml = QString::fromUtf8(readFile(WEBSTOREFTP::localFile()));
    EXPECT_EQ(xml.count("<itemrecord>"), 2);
    EXPECT_TRUE(xml.startsWith("<?xml version='1.0' encoding='utf-8'?>\r\n<inventory>\r\n"));
    EXPECT_TRUE(xml.endsWith("</inventory>\r\n"));
    EXPECT_TRUE(xml.contains("  <description>A&lt;B &amp; &apos;C&apos;</description>\r\n"));
    EXPECT_TRUE(xml.contains("  <photofile>cups & mugs.jpg</photofile>"));
    EXPECT_TRUE(xml.contains("  <salestartdate>03/01/2026</salestartdate>"));
    EXPECT_TRUE(xml.contains("  <saleenddate></saleenddate>"));
    EXPECT_TRUE(xml.contains("  <qtyinstock>5.00</qtyinstock>"));
    EXPECT_TRUE(xml.contains("  <price1>12.50</price1>"));
    EXPECT_FALSE(xml.contains("Not flagged"));
    // Items in description order; the web-deleted one says so.
    EXPECT_LT(xml.indexOf("A&lt;B"), xml.indexOf("Gone"));
    EXPECT_TRUE(xml.mid(xml.indexOf("Gone")).contains("<delete>TRUE</delete>"));
    EXPECT_EQ(SUBCHAR("\"x\" > y"), QStringLiteral("&quot;x&quot; &gt; y"));
}

TEST_F(WebstoreTest, PhotosShrinkToEightHundredOnTheLongerSide)
{
    struct Case {
        int width, height, newWidth, newHeight;
        const char *format;
    } cases[] = {{1600, 1000, 800, 500, "jpeg"},
                 {1000, 1600, 500, 800, "jpeg"},
                 {1000, 1000, 800, 800, "jpeg"},
                 {800, 500, 800, 500, "png"}};
    for (const Case &c : cases) {
        const QString path = QString::fromStdString(config.path()) + "/photo.jpg";
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(path, "PNG"));
        EXPECT_TRUE(REDUCEIMAGE(path));
        QImageReader reader(path);
        EXPECT_EQ(reader.size(), QSize(c.newWidth, c.newHeight)) << c.width << "x" << c.height;
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.width << "x" << c.height;
    }
    const QString notPicture = QString::fromStdString(config.path()) + "/note.jpg";
    writeFile(notPicture, "text");
    EXPECT_TRUE(REDUCEIMAGE(notPicture));
    EXPECT_EQ(readFile(notPicture), QByteArray("text"));
}

TEST_F(WebstoreTest, UploadSendsTheFileAndEachPhotoOnceAndCanRunAgain)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    pointUploadAt(server, ini());
    const QString picture = QString::fromStdString(config.path()) + "/mug.jpg";
    QImage image(1600, 1000, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture, "JPG"));
    addItem("1", "Mug", true, false, picture);
    addItem("2", "Mug too", true, false, picture);
    ScriptedMessages messages;
    registerWebstoreWindows();
    withUploadWindow([&](WEBSTOREFTP &w) {
        messages.answer({MessageReply::Yes, MessageReply::Yes, MessageReply::Yes});
        w.SENDINV();
        EXPECT_EQ(w.FTPPROCESS()->text(), QStringLiteral("Completed"));
        EXPECT_EQ(w.FTPSTATUS()->text(), QStringLiteral("Disconnected"));
        // A second run in the same window reads the inventory again.
        messages.answer({MessageReply::Yes, MessageReply::No, MessageReply::Yes});
        w.SENDINV();
        EXPECT_EQ(w.FTPPROCESS()->text(), QStringLiteral("Completed"));
    });
    const QByteArray sent = readFile(server.home() + "/inventory/Inventory.xml");
    EXPECT_EQ(sent, readFile(WEBSTOREFTP::localFile()));
    EXPECT_EQ(sent.count("<itemrecord>"), 2);
    EXPECT_EQ(QImageReader(server.home() + "/photos/mug.jpg").size(), QSize(800, 500));
    EXPECT_EQ(QDir(WEBSTOREFTP::photoFolder()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(DialogNumber, 1);
    EXPECT_TRUE(DialogText.isEmpty());
    bool confirmed = false;
    for (const MessageRequest &box : messages.boxes())
        confirmed = confirmed || (box.title == QLatin1String("CONFIRM") &&
                                  box.text.startsWith("Ready to upload an inventory data file"));
    EXPECT_TRUE(confirmed);
}

// One step after every second block of 2,500 bytes, counted on from file to
// file over the run: two photos of about 270,000 bytes each take it from 0
// to its end, never back.
TEST_F(WebstoreTest, TheProgressBarCountsOnOverTheWholeRun)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    pointUploadAt(server, ini());
    std::mt19937 noise(79); // fixed: the same pictures every run
    for (const char *name : {"a.png", "b.png"}) {
        QImage image(300, 300, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, noise() & 0xffffff);
        const QString picture = QString::fromStdString(config.path()) + "/" + name;
        ASSERT_TRUE(image.save(picture, "PNG"));
        ASSERT_GT(QFileInfo(picture).size(), 250000);
        addItem(name, name, true, false, picture);
    }
    ScriptedMessages messages;
    registerWebstoreWindows();
    QList<int> values;
    withUploadWindow([&](WEBSTOREFTP &w) {
        auto *bar = w.findChild<QProgressBar *>(QStringLiteral("FTPBAR"));
        ASSERT_NE(bar, nullptr);
        QObject::connect(bar, &QProgressBar::valueChanged, [&values](int v) { values << v; });
        messages.answer({MessageReply::Yes, MessageReply::Yes, MessageReply::Yes});
        w.SENDINV();
        EXPECT_EQ(w.FTPPROCESS()->text(), QStringLiteral("Completed"));
    });
    // The files go in several reads each, so a bar that began again for the
    // second photo would fall back.
    ASSERT_GE(values.size(), 3);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "never back to 0";
    EXPECT_EQ(values.last(), 100);
}

// A photo that cannot be opened when its turn comes (taken away after the
// list was made) ends the sending: the photos after it stay unsent, and the
// window names every file not sent.
TEST_F(WebstoreTest, APhotoThatCannotBeOpenedEndsTheSending)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    pointUploadAt(server, ini());
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString picture = QString::fromStdString(config.path()) + "/" + name;
        ASSERT_TRUE(image.save(picture, "JPG"));
        addItem(name, name, true, false, picture);
    }
    ScriptedMessages messages;
    registerWebstoreWindows();
    withUploadWindow([&](WEBSTOREFTP &w) {
        messages.answer({MessageReply::Yes, MessageReply::Yes});
        messages.answer(MessageReply::Yes,
                        [] { QFile::remove(WEBSTOREFTP::photoFolder() + "b.jpg"); });
        w.SENDINV();
        EXPECT_EQ(w.FTPPROCESS()->text().toStdString(), "Not sent: photos/b.jpg, photos/c.jpg");
    });
    EXPECT_EQ(readFile(server.home() + "/inventory/Inventory.xml"),
              readFile(WEBSTOREFTP::localFile()));
    EXPECT_TRUE(QFile::exists(server.home() + "/photos/a.jpg"));
    EXPECT_FALSE(QFile::exists(server.home() + "/photos/b.jpg"));
    EXPECT_FALSE(QFile::exists(server.home() + "/photos/c.jpg"));
}

TEST_F(WebstoreTest, UploadSendsOnlyPicturesWhateverAReceivedUpdateFileNames)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    pointUploadAt(server, ini());
    // Outside the program folder: a private text file, links to it under
    // picture names, a picture and a link to that.
    const QString outside = QString::fromStdString(config.path());
    const QString secret = outside + "/id_rsa";
    writeFile(secret, "-----BEGIN PRIVATE KEY-----\nsecret\n");
    ASSERT_TRUE(QFile::link(secret, outside + "/key.jpg"));
    ASSERT_TRUE(QFile::link(secret, outside + "/key.png"));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(outside + "/cup.jpg", "JPG"));
    ASSERT_TRUE(QFile::link(outside + "/cup.jpg", outside + "/shelf.jpg"));
    const struct {
        const char *plu, *picture;
    } items[] = {{"1", "id_rsa"},  {"2", "key.jpg"},   {"3", "key.png"},
                 {"4", "cup.jpg"}, {"5", "shelf.jpg"}, {"6", "missing.jpg"}};

    // The items here, without pictures; the update file another location
    // sends names those paths for them.
    for (const auto &item : items)
        addItem(QString::fromLatin1(item.plu), "OLD", false, false);
    {
        DBSERVER t(ActiveInventoryFile, false);
        INVENTORYREINDEX(t, ActiveInventoryFile);
    }
    const QString update = station.root() + "UPD0305.DBF";
    MKDBF("INV", update);
    {
        DBSERVER t(update, false);
        ASSERT_TRUE(t.Used());
        for (const auto &item : items) {
            ASSERT_TRUE(t.Append());
            t.FieldPut("PLU", QString::fromLatin1(item.plu));
            t.FieldPut("PROD", QStringLiteral("ITEM ") + item.plu);
            t.FieldPut("PICPATH", outside + "/" + item.picture);
            t.FieldPut("PRTFLAG", true);
        }
        t.Commit();
    }
    {
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        messages.answer({MessageReply::Ok, MessageReply::No});
        dialogs.then(choosePath(update));
        INVENTORYSERVER inventory;
        ASSERT_TRUE(inventory.Used());
        READUPDATES(nullptr, inventory, {[] {}, [] {}, [] {}, [] {}, [] {}}, false);
        ASSERT_EQ(messages.last().text, "6 items have been updated from " + update);
    }
    {
        // The received paths are kept as they came.
        INVENTORYSERVER inventory(ActiveInventoryFile, true);
        inventory.SetOrder(QStringLiteral("PLU"));
        ASSERT_TRUE(inventory.Seek(QStringLiteral("2").leftJustified(16)));
        EXPECT_EQ(inventory.PICPATH().trimmed(), outside + "/key.jpg");
    }

    uploadWithPhotos();

    QStringList sent = QDir(server.home() + "/photos").entryList(QDir::Files);
    sent.sort();
    EXPECT_EQ(sent, QStringList({"cup.jpg", "shelf.jpg"}));
    EXPECT_EQ(QImageReader(server.home() + "/photos/shelf.jpg").size(), QSize(20, 10));
    QStringList copied = QDir(WEBSTOREFTP::photoFolder()).entryList(QDir::Files);
    copied.sort();
    EXPECT_EQ(copied, sent);
    EXPECT_EQ(readFile(secret), QByteArray("-----BEGIN PRIVATE KEY-----\nsecret\n"));
}
