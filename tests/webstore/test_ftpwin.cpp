// The FTP window against a real FTP server on loopback: connecting, the
// lists, receiving and sending, and the exchanges the other windows open it
// for.
#include "webstore_fixture.h"

#include "common/clock.h"
#include "common/globals.h"
#include "controls/contextmenus.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "support/manual_clock.h"
#include "support/named_child.h"
#include "webstore/ftpwin.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace
{

// The window shows a connection: Disconnect is enabled (and Connect not).
bool showsConnected(const FTPWIN &w)
{
    // A button that is missing or renamed counts as not connected, so a check for a connection
    // fails instead of using a null pointer.
    const auto *disconnect = testsupport::namedChild<QPushButton>(&w, "FTPDISCONNECT");
    const auto *connect = testsupport::namedChild<QPushButton>(&w, "FTPCONNECT");
    return disconnect && connect && disconnect->isEnabled() && !connect->isEnabled();
}

// Drives the FTP window without a user. The scripted messages answer its boxes and keep them for
// checking, and the scripted dialogs hand the opened window to the test's own code. A test calls
// serve() to save the settings, then open() to work on the window, and afterwards reads
// DialogNumber, DialogText and the boxes.
class FtpWindowTest : public WebstoreTest
{
  protected:
    ScriptedMessages messages;
    ScriptedDialogs dialogs;

    // Saves the login in the settings file, from where the window takes its fields, so it has to
    // run before open(). The last value, 0, leaves HTTP off, and an empty folder means the
    // server's starting one.
    void serve(testsupport::FtpServer &server, const QString &folder = {})
    {
        SETFTPSETUP(ini(), {testsupport::FtpServer::user(), testsupport::FtpServer::password(),
                            folder, server.address(), QString(), QStringLiteral("0")});
    }

    // Opens the window by name with `mode` in DialogText and runs `work` on it.
    void open(const QString &mode, const std::function<void(FTPWIN &)> &work)
    {
        DialogText = mode;
        // Cleared before the window opens, so that a number found afterwards was set while it was
        // open.
        DialogNumber = 0;
        // The handler has to be queued before openWindow(), which is the call that runs it. It
        // refers to work by reference, which holds because work outlives that call.
        dialogs.then([&](QDialog *d) {
            auto *w = qobject_cast<FTPWIN *>(d);
            EXPECT_NE(w, nullptr);
            if (w)
                work(*w);
            // Passes on the result the window has reached by itself or through OKBUTTON.
            return d->result();
        });
        controls::openWindow(QStringLiteral("FTPWIN"), nullptr, FtpWindowArgs{mode});
    }

    // The texts the window's status line shows while `work` runs, as drawn.
    static QStringList statusDrawn(FTPWIN &w, const std::function<void()> &work)
    {
        // The window is shown and its waiting events are handled before the recorder goes in, so
        // that painting due to the opening is not taken for painting during work.
        w.show();
        QCoreApplication::processEvents();
        struct Recorder : QObject {
            QStringList drawn;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                // The filter sees a paint event before the label does, so the text read here is
                // the one about to be drawn. The cast holds because the recorder is installed on
                // the status label alone.
                if (e->type() == QEvent::Paint)
                    drawn.append(static_cast<QLabel *>(o)->text());
                // False lets the event go on to the label, which still has to paint itself.
                return false;
            }
        } recorder;
        w.FTPSTATUS()->installEventFilter(&recorder);
        work();
        w.FTPSTATUS()->removeEventFilter(&recorder);
        return recorder.drawn;
    }

    // Makes the row with this name the current one, as the window's commands act on the current
    // row. Folder names carry their brackets, as in "[xfer]". If the name is not listed, the
    // current row stays as it was.
    static bool select(MYLISTVIEW *list, const QString &name)
    {
        const QList<FileRow> rows = list->shownRows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].name == name) {
                // Rows are numbered from 1 in the list and from 0 in shownRows(), so rows[0] is
                // item 1.
                list->CURRENTITEMNO(i + 1);
                return true;
            }
        return false;
    }
};

} // namespace

TEST_F(FtpWindowTest, ConnectRefusesMissingFieldsAndReportsAWrongPassword)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    open({}, [&](FTPWIN &w) {
        // With the user name empty, the connect is refused with a box of its own, which becomes
        // boxes()[0] below.
        testsupport::namedChild<QLineEdit>(&w, "FTPUSER")->clear();
        w.FTPCONNECT();
        EXPECT_FALSE(showsConnected(w));
        // The fields are typed in rather than saved through serve(), so what the settings file
        // holds afterwards was put there by the window.
        testsupport::namedChild<QLineEdit>(&w, "FTPUSER")->setText(testsupport::FtpServer::user());
        testsupport::namedChild<QLineEdit>(&w, "FTPSERVER")->setText(server.address());
        testsupport::namedChild<QLineEdit>(&w, "FTPPASSWORD")->setText(QStringLiteral("wrong"));
        w.FTPCONNECT();
        EXPECT_FALSE(showsConnected(w));
        EXPECT_EQ(w.FTPSTATUS()->text(), QStringLiteral("Disconnected"));
        w.OKBUTTON();
    });
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("INTERNET USER INFO INCOMPLETE"));
    EXPECT_EQ(messages.boxes()[1].title, QStringLiteral("FTP Error 530"));
    // The failed connect saved the fields, the password sealed.
    EXPECT_EQ(GETINISTRING("FTP", "SERVER", ini()), server.address());
    EXPECT_FALSE(readFile(ini()).contains("wrong"));
    // Read back through the unsealing reader, the password is there even though the server turned
    // it down.
    EXPECT_EQ(readFtpPassword("FTP", ini()), QStringLiteral("wrong"));
}

// The connection waits on the server without returning to the event loop:
// what the status says meanwhile is drawn then, not after the wait.
TEST_F(FtpWindowTest, TheStatusIsDrawnWhileTheConnectionIsWaitedFor)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    serve(server);
    open({}, [&](FTPWIN &w) {
        // The work does not handle events itself, so a "Connecting" text in the record must have
        // been painted inside FTPCONNECT().
        const QStringList drawn = statusDrawn(w, [&] { w.FTPCONNECT(); });
        EXPECT_TRUE(showsConnected(w));
        EXPECT_TRUE(drawn.contains(QStringLiteral("Connecting to Server ...")))
            << drawn.join('|').toStdString();
        w.FTPDISCONNECT();
        w.OKBUTTON();
    });
    EXPECT_TRUE(messages.boxes().empty());
}

TEST_F(FtpWindowTest, GeneralToolReceivesAndSendsWholeFilesAndRefusesACutOne)
{
    // The server is given 3000 for CUT.DBF, which is less than the 5000 bytes of the file written
    // below, so receiving it breaks off.
    testsupport::FtpServer server({QStringLiteral("CUT.DBF"), 3000, false});
    NEED_SERVER(server);
    writeFile(server.file("FIVE.DBF"), bytes(5000));
    writeFile(server.file("EMPTY.TXT"), {});
    writeFile(server.file("CUT.DBF"), bytes(5000));
    QDir(server.home()).mkdir("Store 2");
    // An older local copy is put there so that the failed receive has something it could spoil.
    writeFile(DataFolder + "CUT.DBF", "old copy");
    writeFile(DataFolder + "OUT.DBF", bytes(7501));
    serve(server);
    open({}, [&](FTPWIN &w) {
        w.FTPCONNECT();
        // A failed ASSERT in here leaves the lambda and not the test: the checks after open()
        // still run.
        ASSERT_TRUE(showsConnected(w));
        EXPECT_EQ(w.findChild<QLineEdit *>("CURDIR")->text(), QStringLiteral("/"));
        const QList<FileRow> rows = w.FILEBOX()->shownRows();
        // At least five rows: the way up, the folder and the three files. The way up comes first
        // and folders come before files, so the next two lines can count on fixed places.
        ASSERT_GE(rows.size(), 5);
        EXPECT_EQ(rows[0].name, QStringLiteral("[..]"));
        EXPECT_EQ(rows[1].name, QStringLiteral("[Store 2]"));

        int steps = 0;
        int top = 0;
        QObject::connect(w.FTPBAR(), &QProgressBar::valueChanged, &w, [&](int v) {
            if (v > 0)
                ++steps;
            // The maximum is noted at each change of the bar and the highest one kept, so it does
            // not matter what the bar is set to once a transfer is over.
            top = std::max(top, w.FTPBAR()->maximum());
        });
        for (const char *name : {"FIVE.DBF", "EMPTY.TXT"}) {
            ASSERT_TRUE(select(w.FILEBOX(), name));
            w.FTPGETFILE();
            EXPECT_EQ(w.FTPSTATUS()->text(), QStringLiteral("File received"));
        }
        EXPECT_EQ(top, 4);
        EXPECT_EQ(readFile(DataFolder + "FIVE.DBF"), bytes(5000));
        // A file of no bytes must still be created locally; having nothing to write is not a
        // failure.
        EXPECT_TRUE(QFile::exists(DataFolder + "EMPTY.TXT"));

        // A transfer cut short leaves the local copy as it was.
        ASSERT_TRUE(select(w.FILEBOX(), "CUT.DBF"));
        w.FTPGETFILE();
        EXPECT_EQ(w.FTPSTATUS()->text(), QStringLiteral("Could not receive file CUT.DBF"));
        EXPECT_EQ(readFile(DataFolder + "CUT.DBF"), QByteArray("old copy"));

        // Into a folder and back; a file goes up there.
        ASSERT_TRUE(select(w.FILEBOX(), "[Store 2]"));
        // The entry is opened by its row number, counted from 1, which is why the current row is
        // passed on as it is.
        w.openFolderEntry(w.FILEBOX(), w.FILEBOX()->CURRENTITEMNO());
        EXPECT_EQ(w.CURDIR(), QStringLiteral("/Store 2"));
        ASSERT_TRUE(select(w.LOCALBOX(), "OUT.DBF"));
        w.FTPPUTFILE();
        EXPECT_EQ(w.FTPSTATUS()->text(), QStringLiteral("File sent"));
        EXPECT_EQ(readFile(server.home() + "/Store 2/OUT.DBF"), bytes(7501));
        // This check also makes OUT.DBF the current row, which the delete on the next line acts
        // on. It shows too that the remote list was read again after the sending.
        EXPECT_TRUE(select(w.FILEBOX(), "OUT.DBF"));
        w.FTPDELETEFILE();
        EXPECT_FALSE(QFile::exists(server.home() + "/Store 2/OUT.DBF"));
        // Row 1 is "[..]", so this goes from /Store 2 back up to /.
        w.openFolderEntry(w.FILEBOX(), 1);
        EXPECT_EQ(w.CURDIR(), QStringLiteral("/"));
        w.FTPDISCONNECT();
        EXPECT_FALSE(showsConnected(w));
        // Disconnecting empties the remote list completely, its "[..]" row included.
        EXPECT_EQ(w.FILEBOX()->topLevelItemCount(), 0);
        w.OKBUTTON();
    });
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("ERROR"));
    EXPECT_TRUE(messages.boxes()[1].title.startsWith(QStringLiteral("FTP Error ")));
    // The general tool hands nothing back, even after files were received: a caller sees 0.
    EXPECT_EQ(DialogNumber, 0);
}

// A right click on either list offers its four commands, each running the
// window's operation of its name.
TEST_F(FtpWindowTest, EachFileListsMenuRunsTheWindowsOperations)
{
    testsupport::TempFolder localFolder{"tolvftp_local"};
    const QString local = QString::fromStdString(localFolder.path());
    writeFile(local + "/OLD.TXT", "x");
    // No server is started here: the menus, and deleting a local file, must work without a
    // connection.
    open({}, [&](FTPWIN &w) {
        const auto captions = [&w](MYLISTVIEW *list) {
            QStringList texts;
            // If no menu comes back, the list of captions stays empty and the comparison fails,
            // instead of the test crashing.
            if (QMenu *menu =
                    controls::makeContextMenu(controls::contextMenuNameOf(list), list, &w)) {
                for (QAction *action : menu->actions())
                    texts << action->text();
                // The menu belongs to whoever asked for it, so it is deleted here once its
                // captions are read.
                delete menu;
            }
            return texts;
        };
        EXPECT_EQ(captions(w.FILEBOX()).join('|'),
                  "Delete File|Receive File|Create Directory|Remove Directory");
        EXPECT_EQ(captions(w.LOCALBOX()).join('|'),
                  "Delete File|Send File|Create Directory|Remove Directory");
        // The local list is pointed at the temporary folder first, so the delete command below
        // works on a file made for this test.
        w.__FILLLOCALBOX(local);
        ASSERT_TRUE(select(w.LOCALBOX(), "OLD.TXT"));
        QMenu *menu =
            controls::makeContextMenu(controls::contextMenuNameOf(w.LOCALBOX()), w.LOCALBOX(), &w);
        ASSERT_NE(menu, nullptr);
        // Action 0 is Delete File, in the order of captions checked above; it acts on the row
        // selected before the menu was made.
        menu->actions().value(0)->trigger();
        delete menu;
        EXPECT_FALSE(QFile::exists(local + "/OLD.TXT"));
    });
}

TEST_F(FtpWindowTest, TransferInReceivesIntoItsOwnFolderAndDeletesOnTheServer)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    QDir(server.home()).mkdir("xfer");
    writeFile(server.home() + "/xfer/" + LocationCode + "TRANS.DBF", bytes(3000));
    writeFile(server.home() + "/xfer/" + LocationCode + "TRANS.FPT", bytes(600));
    // This name ends like the location's own table but begins with something else, so it must be
    // left on the server.
    writeFile(server.home() + "/xfer/OTHERTRANS.DBF", bytes(10));
    const QByteArray ownList = "the location's own list";
    // Same name as the table to be received. Receiving straight into the data folder would
    // overwrite it, hence the separate TRANSIN folder checked below.
    writeFile(DataFolder + LocationCode + "TRANS.DBF", ownList);
    serve(server, QStringLiteral("/xfer"));
    // The answers are used in order: the first agrees to the download, the second to deleting the
    // files on the server.
    messages.answer({MessageReply::Yes, MessageReply::Yes});
    // Starts as true so that the test fails if the work is not run at all.
    bool stayedOpen = true;
    open(QStringLiteral("TRANS_IN"), [&](FTPWIN &w) {
        w.FTPCONNECT();
        // Once the exchange is complete the window closes itself within FTPCONNECT(), so OKBUTTON
        // is not pressed here as it is in other tests.
        stayedOpen = w.result() == 0 && showsConnected(w);
    });
    EXPECT_FALSE(stayedOpen);
    // A 1 says that something was received. DialogText, which carried the mode in, now carries the
    // folder out.
    EXPECT_EQ(DialogNumber, 1);
    const QString folder = QDir(DataFolder + "TRANSIN").absolutePath();
    EXPECT_EQ(DialogText, folder);
    EXPECT_EQ(readFile(folder + "/" + LocationCode + "TRANS.DBF"), bytes(3000));
    EXPECT_EQ(readFile(folder + "/" + LocationCode + "TRANS.FPT"), bytes(600));
    // The server has no CDX file. That does not stop the exchange, and no file of that name is
    // left behind in the folder.
    EXPECT_FALSE(QFile::exists(folder + "/" + LocationCode + "TRANS.CDX"));
    EXPECT_EQ(readFile(DataFolder + LocationCode + "TRANS.DBF"), ownList);
    EXPECT_FALSE(QFile::exists(server.home() + "/xfer/" + LocationCode + "TRANS.DBF"));
    EXPECT_FALSE(QFile::exists(server.home() + "/xfer/" + LocationCode + "TRANS.FPT"));
    EXPECT_TRUE(QFile::exists(server.home() + "/xfer/OTHERTRANS.DBF"));
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("TRANSFER DATA FOUND"));
    EXPECT_EQ(messages.boxes()[1].title, QStringLiteral("DONE"));
}

TEST_F(FtpWindowTest, TransferInAnsweredNoHandsNothingBack)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    writeFile(server.file(LocationCode + "TRANS.DBF"), bytes(10));
    serve(server);
    messages.answer(MessageReply::No);
    open(QStringLiteral("TRANS_IN"), [&](FTPWIN &w) {
        w.FTPCONNECT();
        // After No the window stays open and connected, so it has to be closed by hand.
        EXPECT_TRUE(showsConnected(w));
        w.OKBUTTON();
    });
    EXPECT_EQ(DialogNumber, 0);
    // The mode is still in DialogText, as open() put it there. A caller must look at DialogNumber
    // before taking the text for a folder.
    EXPECT_EQ(DialogText, QStringLiteral("TRANS_IN"));
    EXPECT_TRUE(QFile::exists(server.file(LocationCode + "TRANS.DBF")));
}

TEST_F(FtpWindowTest, ReceiveModesHandBackTheNameOrRefuseTheWrongFile)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    writeFile(server.file("UPD0315.DBF"), bytes(100));
    writeFile(server.file("UPD0315.FPT"), bytes(50));
    writeFile(server.file("SALES001.DBF"), bytes(5));
    writeFile(server.file("SALES001.POS"), bytes(5));
    // A listed name that reaches outside the folder is never offered.
    writeFile(server.file("..\\UPD0316.DBF"), bytes(5));
    serve(server);
    // What is picked in which mode, and what DialogNumber and DialogText must be afterwards. In
    // UPR, picking the FPT hands back the name of its DBF. SALESREAD takes the POS file but
    // refuses the DBF, which leaves the number at 0 and the mode in the text. With no mode the
    // file is received, but nothing is handed back.
    struct Case {
        const char *mode;
        const char *pick;
        double number;
        const char *handed;
    } cases[] = {
        {"UPR", "UPD0315.FPT", 1, "UPD0315.DBF"},
        {"SALESREAD", "SALES001.POS", 1, "SALES001.POS"},
        {"SALESREAD", "SALES001.DBF", 0, "SALESREAD"},
        {"", "UPD0315.DBF", 0, ""},
    };
    for (const Case &c : cases) {
        // The name handed back has no folder, and the check at the end of the loop looks it up in
        // the current one. That folder belongs to the whole process, so it is set again for each
        // case.
        QDir::setCurrent(DataFolder);
        // Boxes from the accepted cases are dropped here, so that the last box, checked after the
        // loop, comes from the refused case or the one after it.
        if (QString::fromLatin1(c.handed) == QLatin1String("SALESREAD"))
            messages.clear();
        open(QString::fromLatin1(c.mode), [&](FTPWIN &w) {
            w.FTPCONNECT();
            EXPECT_FALSE(select(w.FILEBOX(), "..\\UPD0316.DBF"));
            ASSERT_TRUE(select(w.FILEBOX(), c.pick));
            w.FTPGETFILE();
            // A receive that satisfies the mode closes the window itself; after a refusal, or with
            // no mode, it is still connected and must be closed here.
            if (showsConnected(w))
                w.OKBUTTON();
        });
        EXPECT_EQ(DialogNumber, c.number) << c.mode << " " << c.pick;
        EXPECT_EQ(DialogText, QString::fromLatin1(c.handed)) << c.mode << " " << c.pick;
        if (c.number == 1) {
            EXPECT_TRUE(QFile::exists(QDir::current().filePath(DialogText))) << c.pick;
        }
    }
    // The DBF of the pair is checked in the loop through DialogText, the FPT here: a receive in
    // UPR mode brings both.
    EXPECT_TRUE(QFile::exists(DataFolder + "UPD0315.FPT"));
    ASSERT_FALSE(messages.boxes().empty());
    EXPECT_EQ(messages.boxes().back().title, QStringLiteral("WRONG FILE"));
}

TEST_F(FtpWindowTest, MissingServerFolderListsTheStartingOneAndAnOldResultClosesNothing)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    writeFile(server.file("ROOT.TXT"), "r");
    serve(server, QStringLiteral("/nowhere"));
    // Starts as false, so the check after open() also fails if the work is not reached.
    bool stayedOpen = false;
    open({}, [&](FTPWIN &w) {
        // A result left by an earlier exchange does not close the general tool.
        DialogNumber = 1;
        w.FTPCONNECT();
        stayedOpen = w.result() == 0 && showsConnected(w);
        // The field keeps the folder from the settings although the list shows the starting one,
        // as ROOT.TXT proves on the next line.
        EXPECT_EQ(w.findChild<QLineEdit *>("CURDIR")->text(), QStringLiteral("/nowhere"));
        EXPECT_TRUE(select(w.FILEBOX(), "ROOT.TXT"));
        w.OKBUTTON();
    });
    EXPECT_TRUE(stayedOpen);
}

TEST_F(FtpWindowTest, TransferInFindsTheTableAsListedAndALaterReceiveWithdrawsTheResult)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    QDir(server.home()).mkpath("low");
    QDir(server.home()).mkpath("xfer");
    // Same table name in small letters, in a folder of its own. The comparison with the listed
    // name is by exact case, so opening this folder must not start an exchange.
    writeFile(server.home() + "/low/" + LocationCode.toLower() + "trans.dbf", bytes(10));
    writeFile(server.home() + "/xfer/" + LocationCode + "TRANS.DBF", bytes(10));
    writeFile(server.home() + "/xfer/NOTE.TXT", "n");
    // No folder is given, so the connect lists the starting one, which holds folders but no table,
    // and no question is asked yet.
    serve(server);
    // Download: Yes; delete on the server: No.
    messages.answer({MessageReply::Yes, MessageReply::No});
    open(QStringLiteral("TRANS_IN"), [&](FTPWIN &w) {
        w.FTPCONNECT();
        ASSERT_TRUE(showsConnected(w));
        // The table in small letters is not the location's.
        ASSERT_TRUE(select(w.FILEBOX(), "[low]"));
        w.openFolderEntry(w.FILEBOX(), w.FILEBOX()->CURRENTITEMNO());
        // The window goes on asking for the right folder, which shows that it looked here and did
        // not accept the table.
        EXPECT_EQ(w.FTPMESSAGE()->text(), QStringLiteral("On the Remote Files list locate the "
                                                         "directory containing the stock "
                                                         "transfer data."));
        EXPECT_TRUE(messages.boxes().empty());
        // Back up through "[..]", because [xfer] is listed in the starting folder and not in
        // [low].
        w.openFolderEntry(w.FILEBOX(), 1);
        ASSERT_TRUE(select(w.FILEBOX(), "[xfer]"));
        w.openFolderEntry(w.FILEBOX(), w.FILEBOX()->CURRENTITEMNO());
        // Found after moving: received, and the window stays open.
        EXPECT_EQ(DialogNumber, 1);
        ASSERT_TRUE(showsConnected(w));
        ASSERT_TRUE(select(w.FILEBOX(), "NOTE.TXT"));
        w.FTPGETFILE();
        EXPECT_EQ(w.FTPSTATUS()->text(), QStringLiteral("File received"));
        // The caller would look for transfer data on a 1, but the last file received is an
        // ordinary one, so the result is taken back.
        EXPECT_EQ(DialogNumber, 0);
        w.OKBUTTON();
    });
    // The download question and the one about deleting. Neither the small-letter table nor
    // NOTE.TXT adds a box.
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes()[0].title, QStringLiteral("TRANSFER DATA FOUND"));
    EXPECT_EQ(DialogNumber, 0);
    EXPECT_TRUE(QFile::exists(server.home() + "/xfer/" + LocationCode + "TRANS.DBF"));
}

TEST_F(FtpWindowTest, UpdateSendListsOnlyTodaysUpdateFiles)
{
    // The window takes today's date from this clock. The digits in UPD0315 are month and day, so
    // the file counts as today's on 15 March and not on 16 March.
    ManualClock clock(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    ScopedService<Clock> useClock(clock);
    const QString folder = DataFolder + "out/";
    QDir().mkpath(folder);
    for (const char *name : {"UPD0315.DBF", "UPD0315.FPT", "OTHER.DBF"})
        writeFile(folder + name, "u");
    // Opens a fresh window for each call, since the files are listed for the date at opening. The
    // mode is the full path of the update file, and the window lists the folder that file is in.
    // No connection is needed.
    auto listed = [&] {
        QStringList names;
        open(folder + "UPD0315.DBF", [&](FTPWIN &w) {
            for (const FileRow &row : w.LOCALBOX()->shownRows())
                names << row.name;
            w.OKBUTTON();
        });
        return names;
    };
    // The day after the file was written: no update file to send.
    EXPECT_EQ(listed(), QStringList{"[..]"});
    // The files stay the same and just the clock goes back a day. Both UPD0315 files now appear,
    // while OTHER.DBF is still left out.
    clock.setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    QStringList today = listed();
    // Sorted so that the check does not depend on the order of the rows. The bracket comes after
    // the capital letters, which puts "[..]" last.
    today.sort();
    EXPECT_EQ(today, (QStringList{"UPD0315.DBF", "UPD0315.FPT", "[..]"}));
}

// Use HTTP is ticked when the stored text reads as a number above 0.
TEST_F(FtpWindowTest, UseHttpFollowsTheNumberItsSettingReadsAs)
{
    // 0.5 is ticked, so the text is not cut to a whole number first. An empty text and abc count
    // as 0, and -1 is not above 0.
    const std::pair<const char *, bool> cases[] = {
        {"1", true},  {"2", true}, {"0.5", true},  {"1.5", true},
        {"0", false}, {"", false}, {"abc", false}, {"-1", false},
    };
    for (const auto &[text, ticked] : cases) {
        SETINISTRING("FTP", "USEHTTP", ini(), QString::fromLatin1(text));
        open({}, [&](FTPWIN &w) {
            EXPECT_EQ(w.findChild<QCheckBox *>("USEHTTP")->isChecked(), ticked) << text;
            w.OKBUTTON();
        });
    }
}

TEST_F(FtpWindowTest, OverHttpOnlyListingAndReceivingAreOffered)
{
    testsupport::FtpServer server;
    NEED_SERVER(server);
    writeFile(server.file("A.TXT"), "a");
    writeFile(DataFolder + "B.TXT", "b");
    serve(server);
    // Has to follow serve(), which writes 0 to this same key.
    SETINISTRING("FTP", "USEHTTP", ini(), "1");
    open({}, [&](FTPWIN &w) {
        EXPECT_TRUE(w.findChild<QCheckBox *>("USEHTTP")->isChecked());
        // The HTTP connection gives no notices: the status line shows the
        // window's own texts only.
        const QStringList drawn = statusDrawn(w, [&] { w.FTPCONNECT(); });
        ASSERT_TRUE(showsConnected(w));
        for (const QString &text : drawn)
            EXPECT_TRUE(text == QLatin1String("Disconnected") ||
                        text == QLatin1String("Connecting to Server ...") ||
                        text == QLatin1String("Connected"))
                << text.toStdString();
        // A file is selected before the command is given, so that the refusal comes from HTTP and
        // not from an empty selection.
        ASSERT_TRUE(select(w.LOCALBOX(), "B.TXT"));
        w.FTPPUTFILE();
        ASSERT_TRUE(select(w.FILEBOX(), "A.TXT"));
        // The refused delete comes before the receive on purpose: if it did go through, A.TXT
        // would be gone and the receive would fail as well.
        w.FTPDELETEFILE();
        w.FTPGETFILE();
        w.OKBUTTON();
    });
    // One box for the upload and one for the delete; connecting, listing and receiving add none.
    ASSERT_EQ(messages.boxes().size(), 2u);
    EXPECT_EQ(messages.boxes()[0].text,
              QStringLiteral("Uploading not possible by HTTP. It only works for downloading."));
    EXPECT_EQ(messages.boxes()[1].text, QStringLiteral("Operation not possible by HTTP"));
    EXPECT_TRUE(QFile::exists(server.file("A.TXT")));
    EXPECT_EQ(readFile(DataFolder + "A.TXT"), QByteArray("a"));
}

TEST_F(WebstoreTest, FileListsSortByTheirColumnsAndSplitNames)
{
    MYLISTVIEW list(nullptr);
    list.FILLUSING({{"b.tar.gz", qint64(10), QDate(2026, 1, 2), "10:00:00", "A"},
                    {".profile", qint64(9), QDate(2025, 12, 31), "09:00:00", "A"},
                    {"A", QStringLiteral("<Dir>"), QDate(2026, 1, 2), "08:00:00", "D"}});
    // Name and extension part at the first dot, not the last, so b.tar.gz gives b and tar.gz. A
    // leading dot leaves the name empty and makes profile the extension.
    EXPECT_EQ(list.topLevelItem(0)->text(MYLISTVIEW::NAME), QStringLiteral("b"));
    EXPECT_EQ(list.topLevelItem(0)->text(MYLISTVIEW::EXT), QStringLiteral("tar.gz"));
    EXPECT_EQ(list.topLevelItem(1)->text(MYLISTVIEW::NAME), QString());
    EXPECT_EQ(list.topLevelItem(1)->text(MYLISTVIEW::EXT), QStringLiteral("profile"));
    auto order = [&] {
        QStringList names;
        for (const FileRow &row : list.shownRows())
            names << row.name;
        return names;
    };
    // Choosing the column that is already sorted turns the order round; choosing another one, as
    // below, starts it ascending.
    list.COLUMNNAME(MYLISTVIEW::NAME); // already the sort column: descending
    EXPECT_EQ(order(), (QStringList{"b.tar.gz", "A", ".profile"}));
    list.COLUMNNAME(MYLISTVIEW::SIZE);
    // The folder, which has a text for its size, comes first. The sizes are compared as numbers: 9
    // comes before 10, where as texts "10" would come before "9".
    EXPECT_EQ(order(), (QStringList{"A", ".profile", "b.tar.gz"}));
    list.COLUMNNAME(MYLISTVIEW::DATE);
    // By date, 31 December 2025 comes before 2 January 2026, so the year counts before month and
    // day.
    EXPECT_EQ(order(), (QStringList{".profile", "A", "b.tar.gz"}));
    list.COLUMNNAME(MYLISTVIEW::ATTR);
    // The attribute column does not sort. If it did, both files marked A would come before the
    // folder marked D; instead the order by date stays.
    EXPECT_EQ(order(), (QStringList{".profile", "A", "b.tar.gz"}));
    list.CURRENTITEMNO(1);
    // Item 1 is the first row as now sorted, not the first one filled in, and the value is the
    // whole file name and not its split parts.
    EXPECT_EQ(list.GETITEMVALUE(), QStringLiteral(".profile"));
    // Above the limit of 40 the dots are put in front and nothing is cut off, so 41 characters
    // become 44. Exactly 40 are left alone.
    EXPECT_EQ(__ADJUSTNAME(QString(41, 'x'), 40), QStringLiteral("...") + QString(41, 'x'));
    EXPECT_EQ(__ADJUSTNAME(QString(40, 'x'), 40), QString(40, 'x'));
    // Code 0 gives no text, and a code without a text of its own is shown by its number.
    EXPECT_EQ(INETERRORMSG(0), QString());
    EXPECT_EQ(INETERRORMSG(99999), QStringLiteral("Internet Error 99999"));
    EXPECT_EQ(MYFTP::INTERNETSTATUS(99), QStringLiteral("Unkown FTP Status"));
    // Some status codes give an empty text, which is different from the fallback for a code that
    // is not known.
    EXPECT_TRUE(MYFTP::INTERNETSTATUS(60).isEmpty());
}

TEST_F(WebstoreTest, NewFolderDialogRefusesANameTheListHasInAnyCase)
{
    ScriptedMessages messages;
    QString chosen = QStringLiteral("unchanged");
    // The dialog gets the names already listed and the address where it stores the answer, so
    // chosen has to live as long as the dialog.
    NEWDIRDIALOG dialog(nullptr, {{"[Orders]", "a.txt"}, &chosen});
    dialog.findChild<QLineEdit *>("NEWDIR")->setText("[orders]");
    dialog.OKBUTTON();
    ASSERT_EQ(messages.boxes().size(), 1u);
    // The typed name equals the listed "[Orders]" except for case, brackets included, and the
    // message shows it in capitals.
    EXPECT_EQ(messages.boxes()[0].text, QStringLiteral("Directory name [ORDERS] already exists !"));
    dialog.findChild<QLineEdit *>("NEWDIR")->setText("New");
    dialog.OKBUTTON();
    // The refusal leaves the dialog usable: another name and a second OK are enough to store the
    // answer.
    EXPECT_EQ(chosen, QStringLiteral("New"));
}

// Enter in the name field is OK, though no button of the form is marked as
// the default one.
TEST_F(WebstoreTest, EnterInTheNewFolderNameIsOk)
{
    QString chosen;
    NEWDIRDIALOG dialog(nullptr, {{"a.txt"}, &chosen});
    // Shown and given the focus first, so that the keys reach the field as they would from a user.
    dialog.show();
    auto *name = dialog.findChild<QLineEdit *>("NEWDIR");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Photos"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(chosen, QStringLiteral("Photos"));
    // The name stored and the dialog accepted together show that Return ran the same path as OK,
    // not just that it closed the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(WebstoreTest, HostSettingsDialogShowsFixedFoldersAndSavesEveryKey)
{
    // A different folder is stored beforehand, to show that the dialog ignores it, displays the
    // fixed one and writes that back on saving.
    SETINISTRING("EC_FTP", "INVFOLDER", ini(), "elsewhere/");
    // Stored unsealed, as an older file would have it, so that the saving below has to seal it.
    SETINISTRING("EC_FTP", "PASSWORD", ini(), "clear");
    {
        // The dialog lives in a block of its own, so the file is checked after it is gone.
        FTPSETTINGS dialog(nullptr);
        auto *inv = dialog.findChild<QLineEdit *>("INVFOLDER");
        EXPECT_EQ(inv->text(), QStringLiteral("inventory/"));
        EXPECT_FALSE(inv->isEnabled());
        EXPECT_EQ(dialog.findChild<QLineEdit *>("FTPPASSWORD")->text(), QStringLiteral("clear"));
        // The blanks round the server name are there to show that saving does not trim them.
        dialog.findChild<QLineEdit *>("FTPSERVER")->setText(" shop.example.com ");
        dialog.SAVESETUP();
    }
    EXPECT_EQ(GETINISTRING("EC_FTP", "SERVER", ini()), QStringLiteral(" shop.example.com "));
    // This was not set by the test, so the dialog supplies the folder itself and saves it along
    // with the rest.
    EXPECT_EQ(GETINISTRING("EC_FTP", "DIRECTORY", ini()), QStringLiteral("//public"));
    EXPECT_EQ(GETINISTRING("EC_FTP", "INVFOLDER", ini()), QStringLiteral("inventory/"));
    EXPECT_EQ(GETINISTRING("EC_FTP", "ORDERFOLDER", ini()), QStringLiteral("orders/"));
    // The password field was not touched, yet saving must replace the readable text in the file;
    // the next line shows that it can still be opened.
    EXPECT_FALSE(readFile(ini()).contains("clear"));
    EXPECT_EQ(readFtpPassword("EC_FTP", ini()), QStringLiteral("clear"));
}
