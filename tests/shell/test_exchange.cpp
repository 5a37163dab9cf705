// The exchange commands of the main window: the sales-log copy and the
// stock-levels file handed to the FTP window, and the viewers of downloads.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <unistd.h>

#include "common/globals.h"
#include "common/inifile.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "shell/shellwindow.h"
#include "support/scoped_window.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"
#include "tables/mkfiles.h"
#include "tables/reindex.h"

namespace
{

// A file that cannot be opened reads as empty, so a comparison against expected bytes fails
// without a separate check.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short write counts as failure too, not just a file that cannot be opened.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One call of the FTP window: the mode it was opened with and the exchange
// values it found.
struct FtpCall {
    QString mode;
    QString dialogText;
    // Starts at -1, a value none of the commands is expected to hand over, so a record that was
    // never filled stands out.
    double dialogNumber = -1;
};

// Runs the commands against a station whose location is ABC, with a replacement for the FTP
// window. Each opening adds an entry to ftp, so the size of that list tells whether a command got
// as far as the upload or download, and the entry tells what it handed over.
class ExchangeTest : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_exchange", "ABC"};
    ScriptedMessages messages;
    INIFILESPEC *ini = &station.settings();
    std::vector<FtpCall> ftp;
    // The FTP window records how it was opened and closes at once.
    testsupport::ScopedWindow ftpWindow = ftpWindowDoing([](const QString &) {});

    QString root() const { return station.root(); }
    QString program(const QString &name = {}) const { return station.program(name); }

    // An FTP window that records its call and then does `then` with the mode.
    testsupport::ScopedWindow ftpWindowDoing(std::function<void(const QString &mode)> then)
    {
        // The callback is captured by value because the factory is called long after this function
        // has returned.
        return testsupport::ScopedWindow::with<FtpWindowArgs>(
            "FTPWIN", [this, then](QWidget *, const FtpWindowArgs &args) -> QWidget * {
                // The call is recorded before the callback runs, so the entry holds the values the
                // command prepared and not those the callback leaves behind. Returning null means
                // no window stays open.
                ftp.push_back({args.mode, DialogText, DialogNumber});
                then(args.mode);
                return nullptr;
            });
    }
    void TearDown() override { resetProgramValues(); }

    // Serves both as the row put into the inventory and as the row expected in the stock-levels
    // file. Its eight members match the eight fields that file must have.
    struct Item {
        QString prod, plu, bsize;
        double onhand, price;
        QString binloc, dept;
        bool prtflag;
    };
    void addItems(const std::vector<Item> &items)
    {
        DBSERVER inv(ActiveInventoryFile, false, false);
        for (const Item &i : items) {
            // A failed append leaves only this helper; the test that called it goes on.
            ASSERT_TRUE(inv.Append());
            inv.FieldPut("PROD", i.prod);
            inv.FieldPut("PLU", i.plu);
            inv.FieldPut("BSIZE", i.bsize);
            inv.FieldPut("ONHAND", i.onhand);
            inv.FieldPut("UNITPRICE1", i.price);
            inv.FieldPut("BINLOC", i.binloc);
            inv.FieldPut("DEPT", i.dept);
            inv.FieldPut("PRTFLAG", i.prtflag);
            inv.FieldPut("UNITCOST", 1.5); // not sent
            inv.Commit();
        }
        // The index is rebuilt once all rows are in, before a command reads the inventory through
        // it.
        INVENTORYREINDEX(inv, ActiveInventoryFile);
    }
};

TEST_F(ExchangeTest, SalesLogCopyIsNamedForStationAndLocation)
{
    // The table's name carries the station code and its copy takes the location code as extension:
    // station 001 at ABC turns SALES001.DBF into SALES001.ABC.
    const QString log = program("ABC/SALES001.DBF");
    {
        // The inner block closes the table, so the record is on disk before the command copies the
        // file.
        DBSERVER t(log, false, false);
        ASSERT_TRUE(t.Append());
        t.FieldPut(1, QStringLiteral("X"));
        t.Commit();
    }
    const QString copy = program("ABC/SALES001.ABC");
    // An older copy is in the way, and the byte comparison below shows that it is replaced and not
    // kept.
    ASSERT_TRUE(writeFile(copy, "an older copy"));
    StationCode = "001";
    STANDARDSHELLWINDOW w;
    messages.clear();
    w.INTERNETSENDSALES();

    ASSERT_EQ(ftp.size(), 1u);
    // The copy's path reaches the FTP window twice, as its argument and in DialogText.
    EXPECT_EQ(ftp[0].mode, copy);
    EXPECT_EQ(ftp[0].dialogText, copy);
    EXPECT_EQ(readFile(copy), readFile(log));
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
    EXPECT_EQ(DialogNumber, 1);
    EXPECT_TRUE(DialogText.isEmpty());

    // Without the station's log there is nothing to send.
    ftp.clear();
    // No log was made for station 002, so the copy fails. The user gets one message, the FTP
    // window stays closed and no partial file is left.
    StationCode = "002";
    w.INTERNETSENDSALES();
    EXPECT_TRUE(ftp.empty());
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.last().title, "FILE ERROR");
    EXPECT_EQ(messages.last().text, "Failed to make an upload copy of the saleslog file.");
    EXPECT_FALSE(QFileInfo::exists(program("ABC/SALES002.ABC")));
    // A failed send leaves these two values just as a completed one does.
    EXPECT_EQ(DialogNumber, 1);
    EXPECT_TRUE(DialogText.isEmpty());
}

TEST_F(ExchangeTest, StockLevelsAreWrittenInDescriptionOrder)
{
    // Rows go in as zebra, Apple, mango and must come out as Apple, mango, zebra, so a plain copy
    // in record order would fail. The negative and fractional stock figures must survive the copy
    // unchanged.
    addItems({
        {"zebra crossing", "300", "EA", 3, 30.5, "C3", "ROAD", true},
        {"Apple", "100", "LB", 12.25, 0.99, "A1", "FRUIT", false},
        {"mango", "200", "KG", -2, 4, "B2", "FRUIT", true},
    });
    const QString file = program("ABC/LEVELS.ABC");
    ASSERT_TRUE(writeFile(file, "an older file"));
    STANDARDSHELLWINDOW w;
    messages.clear();
    quint32 recordsAtUpload = 0;
    // This window opens the levels file at the moment of the upload. Counting 3 records there
    // shows that the file is complete and can be opened by then, not just after the command
    // returns.
    testsupport::ScopedWindow upload = ftpWindowDoing([&](const QString &mode) {
        DBSERVER levels(mode, true, true);
        recordsAtUpload = levels.RecCount();
    });
    w.INTERNETSENDLEVELS();

    ASSERT_EQ(ftp.size(), 1u);
    EXPECT_EQ(ftp[0].mode, file);
    EXPECT_EQ(ftp[0].dialogText, file);
    EXPECT_EQ(recordsAtUpload, 3u);
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
    EXPECT_EQ(DialogNumber, 1);
    EXPECT_TRUE(DialogText.isEmpty());
    // No index file may be left beside the exchange file.
    EXPECT_FALSE(QFileInfo::exists(program("ABC/LEVELS.CDX")));

    DBSERVER levels(file, true, true);
    ASSERT_TRUE(levels.Used());
    EXPECT_EQ(levels.FCount(), 8);
    const Item expected[] = {
        {"Apple", "100", "LB", 12.25, 0.99, "A1", "FRUIT", false},
        {"mango", "200", "KG", -2, 4, "B2", "FRUIT", true},
        {"zebra crossing", "300", "EA", 3, 30.5, "C3", "ROAD", true},
    };
    levels.GoTop();
    for (const Item &e : expected) {
        SCOPED_TRACE(e.prod.toStdString());
        ASSERT_FALSE(levels.EOF_());
        // Character fields in a DBF table are padded with blanks to their width, so they are
        // trimmed before the comparison.
        EXPECT_EQ(levels.FieldGet("PROD").toString().trimmed(), e.prod);
        EXPECT_EQ(levels.FieldGet("PLU").toString().trimmed(), e.plu);
        EXPECT_EQ(levels.FieldGet("BSIZE").toString().trimmed(), e.bsize);
        EXPECT_DOUBLE_EQ(levels.FieldGet("ONHAND").toDouble(), e.onhand);
        EXPECT_DOUBLE_EQ(levels.FieldGet("UNITPRICE1").toDouble(), e.price);
        EXPECT_EQ(levels.FieldGet("BINLOC").toString().trimmed(), e.binloc);
        EXPECT_EQ(levels.FieldGet("DEPT").toString().trimmed(), e.dept);
        EXPECT_EQ(levels.FieldGet("PRTFLAG").toBool(), e.prtflag);
        levels.Skip();
    }
    // Reaching the end right after the third row rules out extra records.
    EXPECT_TRUE(levels.EOF_());
}

TEST_F(ExchangeTest, EmptyInventoryGivesAnEmptyStockLevelsFile)
{
    // Nothing was added to the inventory; the file must still be made with its eight fields and
    // handed on with 0 records.
    STANDARDSHELLWINDOW w;
    messages.clear();
    w.INTERNETSENDLEVELS();
    ASSERT_EQ(ftp.size(), 1u);
    EXPECT_EQ(ftp[0].mode, program("ABC/LEVELS.ABC"));
    DBSERVER levels(program("ABC/LEVELS.ABC"), true, true);
    EXPECT_EQ(levels.FCount(), 8);
    EXPECT_EQ(levels.RecCount(), 0u);
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

TEST_F(ExchangeTest, AnOldStockLevelsFileThatCannotBeDeletedStopsTheSend)
{
    // Permissions do not hold root back, so the locked cases could not be set up.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root deletes read-only files";
    addItems({{"Apple", "100", "LB", 1, 1, "A1", "FRUIT", false}});
    const QString file = program("ABC/LEVELS.ABC");
    STANDARDSHELLWINDOW w;
    struct Case {
        const char *what;
        QString lockedPath; // made read-only for the send
    };
    // On Unix, deleting a file depends on the rights of its folder, not on its own. The first row
    // therefore shows that a read-only mark on the file alone also stops the command; the second
    // makes the deletion itself impossible.
    const Case cases[] = {
        {"read-only file", file},
        {"read-only data folder", program("ABC")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(file, "an older file"));
        const QFile::Permissions before = QFile::permissions(c.lockedPath);
        // A folder keeps its execute right because without it the files inside could not even be
        // reached.
        QFile::setPermissions(c.lockedPath, QFile::ReadOwner | (QFileInfo(c.lockedPath).isDir()
                                                                    ? QFile::ExeOwner
                                                                    : QFile::Permissions()));
        messages.clear();
        ftp.clear();
        w.INTERNETSENDLEVELS();
        // Rights are put back before any check, since a failing ASSERT would leave the test at
        // once and the temporary folder would stay locked.
        QFile::setPermissions(c.lockedPath, before);
        EXPECT_TRUE(ftp.empty());
        ASSERT_EQ(messages.boxes().size(), 1u) << boxTexts(messages);
        EXPECT_EQ(messages.last().title, "FILE ERROR");
        EXPECT_EQ(messages.last().text, "Failed to delete old stock levels data file " + file);
        // The old file must survive the refused send with its content intact.
        EXPECT_EQ(readFile(file), QByteArray("an older file"));
        EXPECT_EQ(DialogNumber, 1);
        EXPECT_TRUE(DialogText.isEmpty());
        QFile::remove(file);
    }
}

TEST_F(ExchangeTest, ViewersOpenOnlyAfterADownload)
{
    STANDARDSHELLWINDOW w;
    messages.clear();
    std::vector<QString> viewed; // which viewer, and the file it was given
    std::vector<std::unique_ptr<QWidget>> windows;
    // Makes a factory for each viewer. The name is captured by value because the parameter is gone
    // when the factory runs. An entry such as "sales:/remote/SALES002.XYZ" shows which viewer
    // opened and what DialogText held at that moment.
    auto viewer = [&](const char *name) {
        return [&, name](QWidget *) -> QWidget * {
            viewed.push_back(QString::fromLatin1(name) + ":" + DialogText);
            // The list owns the widgets, so the returned pointer stays valid after the factory
            // ends.
            windows.push_back(std::make_unique<QWidget>());
            return windows.back().get();
        };
    };
    testsupport::ScopedWindow salesViewer("ITEMSALESLOG", viewer("sales"));
    testsupport::ScopedWindow levelsViewer("STOCKLEVELS", viewer("levels"));
    double downloadResult = 0;
    // Plays the download: 1 with a path in DialogText for a finished one, 0 with the text
    // untouched for a cancelled one. The result is captured by reference, so each row can change
    // it.
    testsupport::ScopedWindow download = ftpWindowDoing([&](const QString &) {
        DialogNumber = downloadResult;
        if (downloadResult == 1)
            DialogText = "/remote/SALES002.XYZ";
    });

    struct Case {
        void (STANDARDSHELLWINDOW::*command)();
        const char *mode;
        double result; // DialogNumber left by the FTP window
        std::vector<QString> viewed;
    };
    const Case cases[] = {
        {&STANDARDSHELLWINDOW::INTERNETVIEWSALES, "SALESREAD", 1, {"sales:/remote/SALES002.XYZ"}},
        {&STANDARDSHELLWINDOW::INTERNETVIEWSALES, "SALESREAD", 0, {}},
        {&STANDARDSHELLWINDOW::INTERNETVIEWLEVELS,
         "LEVELSREAD",
         1,
         {"levels:/remote/SALES002.XYZ"}},
        {&STANDARDSHELLWINDOW::INTERNETVIEWLEVELS, "LEVELSREAD", 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.result == 1 ? " downloaded" : " cancelled"));
        ftp.clear();
        viewed.clear();
        downloadResult = c.result;
        // Odd starting values show that the command sets both itself: the window must find 0 and
        // the mode, not 7 and "left over".
        DialogNumber = 7;
        DialogText = "left over";
        (w.*c.command)();
        ASSERT_EQ(ftp.size(), 1u);
        EXPECT_EQ(ftp[0].mode, c.mode);
        EXPECT_EQ(ftp[0].dialogText, c.mode);
        EXPECT_EQ(ftp[0].dialogNumber, 0);
        EXPECT_EQ(viewed, c.viewed);
        // Both values are cleared whether or not a viewer opened, so a later command cannot
        // mistake them for a new download.
        EXPECT_EQ(DialogNumber, 0);
        EXPECT_TRUE(DialogText.isEmpty());
    }

    // FTP Any File opens the plain window.
    ftp.clear();
    // Here the window gets an empty mode, as there is no particular file to send or fetch.
    w.INTERNETSETUP();
    ASSERT_EQ(ftp.size(), 1u);
    EXPECT_TRUE(ftp[0].mode.isEmpty());
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

// Without an FTP window in the program every exchange command says so once
// and makes nothing: no upload copy, no stock-levels file.
TEST_F(ExchangeTest, WithoutTheFtpWindowNothingIsMadeAndTheUserIsTold)
{
    // With a log in place, the absence of a copy at the end comes from the missing window and not
    // from a missing source.
    ASSERT_TRUE(QFileInfo::exists(program("ABC/SALES001.DBF"))); // a log to send
    STANDARDSHELLWINDOW w;
    // An empty factory makes hasWindow answer false for the name, which the next line confirms
    // before the commands rely on it.
    testsupport::ScopedWindow noFtp("FTPWIN", controls::WindowFactory{});
    ASSERT_FALSE(controls::hasWindow("FTPWIN"));
    void (STANDARDSHELLWINDOW::*const commands[])() = {
        &STANDARDSHELLWINDOW::INTERNETSETUP,      &STANDARDSHELLWINDOW::INTERNETSENDSALES,
        &STANDARDSHELLWINDOW::INTERNETVIEWSALES,  &STANDARDSHELLWINDOW::INTERNETSENDLEVELS,
        &STANDARDSHELLWINDOW::INTERNETVIEWLEVELS,
    };
    for (auto command : commands) {
        messages.clear();
        DialogNumber = 7;
        (w.*command)();
        ASSERT_EQ(messages.boxes().size(), 1u) << boxTexts(messages);
        EXPECT_EQ(messages.last().text, "The FTP window is not available in this version yet.");
        EXPECT_EQ(messages.last().title, "NOT AVAILABLE");
        // The 7 is still there, so the command stopped before it touched the exchange values.
        EXPECT_EQ(DialogNumber, 7);
    }
    EXPECT_TRUE(ftp.empty());
    EXPECT_FALSE(QFileInfo::exists(program("ABC/SALES001.ABC")));
    EXPECT_FALSE(QFileInfo::exists(program("ABC/LEVELS.ABC")));
}

} // namespace
