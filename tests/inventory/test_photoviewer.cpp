// The photo viewer: the picture rules (types, place, fitting, reading within
// limits, a damaged picture, an orientation tag), stepping to the next and previous item with a
// photo and the question after 100 items. The pick list's Photo command that
// opens it is tested with the pick list.
#include <QMenuBar>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>

#include "common/globals.h"
#include "controls/windows.h"
#include "inventory/photoviewer.h"
#include "support/scripted_messages.h"
#include "support/shown_picture.h"
#include "support/test_station.h"
#include "tables/dbserver.h"

namespace
{

TEST(PictureRules, FitsIntoTheBoxByCoarseThenFineSteps)
{
    const std::pair<QSize, QSize> cases[] = {
        {{411, 284}, {411, 284}}, {{412, 284}, {407, 281}}, {{1600, 1200}, {382, 282}},
        {{300, 2000}, {2, 284}},  {{700, 1}, {410, 1}},     {{20, 10}, {20, 10}},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(fitPictureSize(in), out) << in.width() << "x" << in.height();
}

TEST(PictureRules, TypesAreTheLastFourCharacters)
{
    for (const char *name : {"a.jpg", "B.JPEG", "c.tiff", "D.PNG", " e.gif "})
        EXPECT_TRUE(isPictureFileName(name)) << name;
    for (const char *name : {"notes.txt", "photo", "x.jp", "PNG"})
        EXPECT_FALSE(isPictureFileName(name)) << name;
}

TEST(PictureRules, AProgramOffTheLocalDrivesLooksInItsPicsFolder)
{
    resetProgramValues();
    ProgramFolder = "G:\\POS\\";
    EXPECT_FALSE(programOnLocalDrive());
    EXPECT_EQ(pictureFileOf("C:\\PHOTOS\\ITEM1.JPG"), "G:\\POS\\PICS/ITEM1.JPG");
    ProgramFolder = "D:\\POS\\";
    EXPECT_EQ(pictureFileOf("C:\\PHOTOS\\ITEM1.JPG"), "C:\\PHOTOS\\ITEM1.JPG");
    ProgramFolder = "/srv/tolvane/";
    EXPECT_TRUE(programOnLocalDrive());
    resetProgramValues();
}

class PhotoViewerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        previous = controls::registerWindow("FOTOWIN", controls::WindowFactory());
        registerPhotoViewer();
        QImage(20, 10, QImage::Format_RGB32).save(pic("one.png"));
        QImage(900, 600, QImage::Format_RGB32).save(pic("four.png"));
        QFile text(pic("note.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        // Records 1 to 5: a photo, no path, an existing text file, a large
        // photo, a missing file.
        addItems({{"ONE", pic("one.png")},
                  {"TWO", ""},
                  {"THREE", pic("note.txt")},
                  {"FOUR", pic("four.png")},
                  {"FIVE", pic("missing.png")}});
    }
    // The registration the test found is put back.
    void TearDown() override { controls::registerWindow("FOTOWIN", previous); }
    controls::WindowFactory previous;

    QString pic(const QString &name) const { return station.root() + name; }
    void addItems(const std::vector<std::pair<QString, QString>> &items)
    {
        DBSERVER t(ActiveInventoryFile, false);
        for (const auto &[prod, path] : items) {
            t.Append();
            t.FieldPut("PROD", prod);
            t.FieldPut("PICPATH", path);
        }
        t.Commit();
    }
    std::unique_ptr<DBSERVER> server()
    {
        auto t = std::make_unique<DBSERVER>(ActiveInventoryFile, true);
        t->GoTop();
        return t;
    }

    TestStation station{"tolvane_photoviewer"};
    ScriptedMessages messages;
};

TEST_F(PhotoViewerTest, ADamagedOrOversizedPictureReadsAsNone)
{
    QFile damaged(pic("damaged.png"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x7f'));
    damaged.close();
    EXPECT_TRUE(loadPicture(pic("damaged.png")).isNull());
    EXPECT_TRUE(loadPicture(pic("note.txt")).isNull());
    EXPECT_TRUE(loadPicture(pic("missing.png")).isNull());
    EXPECT_EQ(loadPicture(pic("four.png")).size(), QSize(408, 270));
    EXPECT_TRUE(loadPicture(pic("four.png"), {64LL << 20, 900 * 600 - 1}).isNull());
    EXPECT_TRUE(loadPicture(pic("one.png"), {10, 1000}).isNull());
    EXPECT_FALSE(loadPicture(pic("one.png"), {1 << 20, 200}).isNull());

    // A photo of 600 x 300 pixels whose orientation tag asks for a quarter
    // turn is fitted by the width and height its pixels are stored in.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QImage(600, 300, QImage::Format_RGB32).save(&buffer, "JPG"));
    // An Exif segment after the start marker: one entry, Orientation 6.
    const QByteArray exif = QByteArray("Exif\0\0II*\0\x08\0\0\0\x01\0", 16) +
                            QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12) +
                            QByteArray(4, '\0');
    const int length = int(exif.size()) + 2;
    jpeg.insert(2, QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + exif);
    QFile turned(pic("turned.jpg"));
    ASSERT_TRUE(turned.open(QIODevice::WriteOnly));
    turned.write(jpeg);
    turned.close();
    EXPECT_EQ(loadPicture(pic("turned.jpg")).size(), QSize(408, 196));

    auto t = server();
    t->GoTo(1);
    ASSERT_TRUE(t->RLock());
    ASSERT_TRUE(t->FieldPut("PICPATH", pic("damaged.png")));
    t->Commit();
    t->Unlock();
    FOTOWIN viewer(nullptr, t.get(), pic("damaged.png"));
    EXPECT_TRUE(testsupport::shownPicture(&viewer).isNull());
    EXPECT_EQ(viewer.windowTitle(), "ONE");
}

TEST_F(PhotoViewerTest, StepsToTheItemsWithAPhotoBothWays)
{
    auto t = server();
    FOTOWIN viewer(nullptr, t.get(), pic("one.png"));
    EXPECT_EQ(viewer.windowTitle(), "ONE");
    EXPECT_EQ(testsupport::shownPicture(&viewer).size(), QSize(20, 10));

    // The viewer's menu shows its commands with their keys; Next steps on.
    auto *menu = viewer.findChild<QMenuBar *>(QStringLiteral("FOTOMENU"));
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction *entry : menu->actions())
        entries << entry->text() + " = " + entry->shortcut().toString();
    EXPECT_EQ(entries, QStringList({"Help\tAlt+F1 = Alt+F1", "Prev\tF2 = F2", "Next\tF3 = F3",
                                    "Quit\tF12 = F12"}));
    EXPECT_GE(viewer.findChild<QWidget *>(QStringLiteral("BMPPICT"))->y(),
              menu->geometry().bottom());

    // An existing file that is no picture stops the walk with an empty box.
    menu->actions().at(2)->trigger();
    EXPECT_EQ(t->RecNo(), 3u);
    EXPECT_EQ(viewer.windowTitle(), "THREE");
    EXPECT_TRUE(testsupport::shownPicture(&viewer).isNull());
    viewer.NEXTBUTTON();
    EXPECT_EQ(t->RecNo(), 4u);
    EXPECT_EQ(testsupport::shownPicture(&viewer).size(), QSize(408, 270));
    // Past the last photo: the message and back to it, picture kept.
    viewer.NEXTBUTTON();
    EXPECT_EQ(messages.last().text, "No more inventory photos found.");
    EXPECT_EQ(t->RecNo(), 4u);
    EXPECT_EQ(viewer.windowTitle(), "FOUR");
    EXPECT_FALSE(testsupport::shownPicture(&viewer).isNull());

    viewer.PREVBUTTON();
    EXPECT_EQ(t->RecNo(), 3u);
    viewer.PREVBUTTON();
    EXPECT_EQ(t->RecNo(), 1u);
    EXPECT_EQ(viewer.windowTitle(), "ONE");
    // On the first item Previous does nothing.
    viewer.PREVBUTTON();
    EXPECT_EQ(t->RecNo(), 1u);
    EXPECT_EQ(messages.count(), 1u);
}

TEST_F(PhotoViewerTest, AsksWhetherToGoOnAfterEveryHundredItemsWithoutAPhoto)
{
    std::vector<std::pair<QString, QString>> plain(250, {"PLAIN", ""});
    addItems(plain);
    auto t = server();
    t->GoTo(5);
    FOTOWIN viewer(nullptr, t.get(), {});
    messages.answer({MessageReply::Yes, MessageReply::No});
    viewer.NEXTBUTTON();
    ASSERT_EQ(messages.count(), 2u);
    EXPECT_EQ(messages.last().text, "Keep searching (Y/N)?");
    EXPECT_EQ(messages.last().title, "OPTION");
    EXPECT_EQ(t->RecNo(), 5u + 201u);
}

} // namespace
