// The web-shop inventory upload: the XML it writes, the photos it shrinks
// and a whole run against a real FTP server on loopback.
#include "webstore_fixture.h"

#include "common/globals.h"
#include "controls/windows.h"
#include "tables/inventoryserver.h"
#include "webstore/webstoreftp.h"

#include <QImage>
#include <QImageReader>
#include <QLabel>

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

} // namespace

TEST_F(WebstoreTest, InventoryXmlTakesFlaggedAndWebDeletedItemsEscaped)
{
    addItem("1", "A<B & 'C'", true, false, "/photos/cups & mugs.jpg", QDate(2026, 3, 1));
    addItem("2", "Not flagged", false, false);
    addItem("3", "Gone", false, true);
    INVENTORYSERVER inventory(ActiveInventoryFile, true);
    inventory.SetOrder(INVENTORYSERVER::ByName);
    int taken = 0;
    const QString xml = QString::fromUtf8(inventoryXml(inventory, &taken));
    EXPECT_EQ(taken, 2);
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
    if (!testsupport::FtpServer::pyftpdlibInstalled())
        GTEST_SKIP() << "python3-pyftpdlib is not installed";
    ASSERT_TRUE(server.available());
    QDir(server.home()).mkpath("inventory");
    QDir(server.home()).mkpath("photos");
    const QString picture = QString::fromStdString(config.path()) + "/mug.jpg";
    QImage image(1600, 1000, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture, "JPG"));
    addItem("1", "Mug", true, false, picture);
    addItem("2", "Mug too", true, false, picture);
    SETINISTRING("EC_FTP", "USER", ini(), testsupport::FtpServer::user());
    writeFtpPassword("EC_FTP", ini(), testsupport::FtpServer::password());
    SETINISTRING("EC_FTP", "SERVER", ini(), server.address());
    SETINISTRING("EC_FTP", "INVFOLDER", ini(), "inventory/");
    SETINISTRING("EC_FTP", "PHOTOFOLDER", ini(), "photos/");
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    registerWebstoreWindows();
    dialogs.then([&](QDialog *d) {
        auto *w = qobject_cast<WEBSTOREFTP *>(d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return 0;
        messages.answer({MessageReply::Yes, MessageReply::Yes, MessageReply::Yes});
        w->SENDINV();
        EXPECT_EQ(w->FTPPROCESS()->text(), QStringLiteral("Completed"));
        EXPECT_EQ(w->FTPSTATUS()->text(), QStringLiteral("Disconnected"));
        // A second run in the same window reads the inventory again.
        messages.answer({MessageReply::Yes, MessageReply::No, MessageReply::Yes});
        w->SENDINV();
        EXPECT_EQ(w->FTPPROCESS()->text(), QStringLiteral("Completed"));
        w->EXITBUTTON();
        return d->result();
    });
    controls::openWindow(QStringLiteral("WEBSTOREFTP"), nullptr);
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
