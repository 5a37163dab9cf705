// File names and folders, shell file operations, the printer list and the
// launchers of outside programs. Outside programs are small scripts made by
// the test on a PATH of its own; each writes the arguments it was started
// with into a file.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "common/files.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "platform/launcher.h"
#include "platform/printers.h"
#include "support/recorded_addresses.h"
#include "support/scoped_env.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"

namespace
{

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Opening for writing empties an existing file, so a second call on the same path replaces the
// content. A missing folder is not created and makes the call fail, which is why tests make their
// folders first.
bool writeFile(const QString &path, const QByteArray &content = QByteArray())
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A missing file and an empty one both read as empty, so tests compare against real content or
// check for the file separately.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileNameParts, FolderAndNameOfAPath)
{
    const QString sixty(60, QLatin1Char('N'));
    struct Case {
        QString path, folder, name;
    };
    // Both kinds of slash, and a bare drive colon, end the folder part, which keeps that last
    // character. Blanks around the name go while those inside it stay, and a name is cut to 50
    // characters: sixty letters come back as the first fifty.
    const Case cases[] = {
        {text("C:\\POS_Settings\\"), text("C:\\POS_Settings\\"), QString()},
        {text("POSINV.DBF"), QString(), text("POSINV.DBF")},
        {text("C:POSINV.DBF"), text("C:"), text("POSINV.DBF")},
        {text("F:\\TOLVANE\\ABC\\ABCINV.DBF"), text("F:\\TOLVANE\\ABC\\"), text("ABCINV.DBF")},
        {text("/home/shop/ABC/abcinv.dbf"), text("/home/shop/ABC/"), text("abcinv.dbf")},
        {text("  report.txt  "), QString(), text("report.txt")},
        {text("C:\\QB\\ my company.QBW "), text("C:\\QB\\"), text("my company.QBW")},
        {text("C:\\") + sixty, text("C:\\"), sixty.left(50)},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EXTRACTFILEPATH(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(EXTRACTFILENAME(c.path), c.name) << c.path.toStdString();
    }
}

TEST(FileNameParts, SplitPathAndFileName)
{
    QString drive, folder, name, extension;
    // The name without its extension is the return value, while drive, folder and extension come
    // back through the arguments. The folder keeps its slashes at both ends and the extension its
    // dot, so the parts join up again unchanged.
    EXPECT_EQ(MYSPLITPATH(text("C:\\POS\\ORDERS\\PO000123.DBF"), drive, folder, name, extension),
              text("PO000123"));
    EXPECT_EQ(drive, text("C:"));
    EXPECT_EQ(folder, text("\\POS\\ORDERS\\"));
    EXPECT_EQ(extension, text(".DBF"));
    // Parts longer than the old fixed room come back whole.
    const QString longExtension = text(".photograph");
    MYSPLITPATH(text("pic") + longExtension, drive, folder, name, extension);
    EXPECT_EQ(extension, longExtension);

    // Unlike the split above, this keeps the extension with the name.
    EXPECT_EQ(GETFILENAME(text("E_COMMERCE\\PHOTOS\\item 12.jpg")), text("item 12.jpg"));
    EXPECT_EQ(GETFILENAME(text("/srv/store/photos/shirt.png")), text("shirt.png"));
    EXPECT_EQ(GETFILENAME(QString()), QString());
}

// Gives each test a program and a settings folder of its own below a temporary folder, and points
// both the environment and the program's globals at them. Fixtures built on it can rely on base,
// ProgramFolder and SettingsIni once its SetUp has run.
class Files : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.path() + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(base + text("program")));
        ASSERT_TRUE(QDir().mkpath(base + text("settings")));
        home = std::make_unique<ScopedEnv>("TOLVANE_HOME", base + text("program"));
        settings = std::make_unique<ScopedEnv>("TOLVANE_SETTINGS", base + text("settings"));
        resetProgramValues();
        // Set after resetProgramValues, which would otherwise be free to overwrite them.
        ProgramFolder = base + text("program/");
        SettingsFolder = base + text("settings/");
        ini = std::make_unique<INIFILESPEC>(SettingsFolder + text("Tolvane40.ini"));
        ASSERT_TRUE(ini->WRITESTRING(text("STARTUP"), text("Station"), text("001")));
        // The global gets a plain pointer; the fixture still owns the settings object.
        SettingsIni = ini.get();
    }
    // Runs before the members are destroyed, so the globals are reset while the settings object
    // and the folders still exist.
    void TearDown() override { resetProgramValues(); }

    // Members are destroyed in reverse order, so the folder declared first is removed last, after
    // the settings object and the two environment values.
    QTemporaryDir dir;
    QString base;
    std::unique_ptr<ScopedEnv> home;
    std::unique_ptr<ScopedEnv> settings;
    std::unique_ptr<INIFILESPEC> ini;
};

TEST_F(Files, IsDirOnlyForExistingFolders)
{
    ASSERT_TRUE(QDir().mkpath(base + text("program/E_COMMERCE/PHOTOS")));
    ASSERT_TRUE(writeFile(base + text("program/POSINV.DBF")));
    struct Case {
        QString path;
        bool folder;
    };
    // Paths are matched without regard to case or kind of slash. C:\POS_Settings stands for the
    // settings folder: no folder of that name is made here, yet it is found. A file, a missing
    // folder and a blank path are all refused.
    const Case cases[] = {
        {base + text("program/E_COMMERCE"), true},
        {base + text("program/E_COMMERCE/"), true},
        {base + text("PROGRAM\\e_commerce\\Photos"), true},
        {text("C:\\POS_Settings"), true},
        {text("C:\\POS_Settings\\"), true},
        {base + text("program/POSINV.DBF"), false},
        {base + text("program/E_COMMERCE/ORDER_XML"), false},
        {QString(), false},
        {text("   "), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ISDIR2(c.path), c.folder) << c.path.toStdString();
}

TEST_F(Files, DeleteMovesFilesAndFoldersToTheTrash)
{
    // The trash of this test, on the same disk as the files.
    ScopedEnv userHome("HOME", base + text("home"));
    // On a freedesktop system the trash lies below this folder, so the test never touches the
    // trash of the user who runs it.
    ScopedEnv dataHome("XDG_DATA_HOME", base + text("home/.local/share"));
    ASSERT_TRUE(QDir().mkpath(base + text("home/.local/share")));
    ASSERT_TRUE(QDir().mkpath(base + text("program/ABC/sub")));
    ASSERT_TRUE(writeFile(base + text("program/ABC/ABCINV.DBF"), "records"));
    ASSERT_TRUE(writeFile(base + text("program/ABC/sub/notes.txt"), "notes"));
    ASSERT_TRUE(writeFile(base + text("program/OLD.TXT"), "old"));
    // The trash keeps the moved files themselves in its "files" folder, under the names they had.
    const QString trash = base + text("home/.local/share/Trash/files/");

    // The path is given in small letters with a backslash, yet the file arrives in the trash under
    // its stored name, OLD.TXT.
    EXPECT_TRUE(FWINDELETE(base + text("program\\old.txt")));
    EXPECT_FALSE(QFileInfo::exists(base + text("program/OLD.TXT")));
    EXPECT_EQ(readFile(trash + text("OLD.TXT")), QByteArray("old"));

    EXPECT_TRUE(FWINDELETE(base + text("program/abc")));
    EXPECT_FALSE(QFileInfo::exists(base + text("program/ABC")));
    EXPECT_EQ(readFile(trash + text("ABC/sub/notes.txt")), QByteArray("notes"));

    // The folder has already gone, so a second delete reports failure, as an empty path does.
    EXPECT_FALSE(FWINDELETE(base + text("program/ABC")));
    EXPECT_FALSE(FWINDELETE(QString()));
}

TEST_F(Files, CopyFilesAndFolders)
{
    const QString p = base + text("program/");
    ASSERT_TRUE(QDir().mkpath(p + text("POS/Reprint")));
    ASSERT_TRUE(QDir().mkpath(p + text("Backup")));
    ASSERT_TRUE(writeFile(p + text("POS/POSINV.DBF"), "inventory"));
    ASSERT_TRUE(writeFile(p + text("POS/Reprint/r1.txt"), "receipt"));
    // The content differs from the source, so a copy that failed to replace it would show.
    ASSERT_TRUE(writeFile(p + text("Backup/POSINV.DBF"), "older copy"));

    // Onto a new name, over an older copy, and into an existing folder.
    EXPECT_TRUE(MYSHFILECOPY(p + text("POS\\posinv.dbf"), p + text("copy.dbf")));
    EXPECT_EQ(readFile(p + text("copy.dbf")), QByteArray("inventory"));
    // Changing the copy before sending it back makes the overwrite visible in the original.
    ASSERT_TRUE(writeFile(p + text("copy.dbf"), "changed"));
    EXPECT_TRUE(MYSHFILECOPY(p + text("copy.dbf"), p + text("POS/POSINV.DBF")));
    EXPECT_EQ(readFile(p + text("POS/POSINV.DBF")), QByteArray("changed"));
    // The target is an existing folder, found as "backup" although stored as "Backup", so the file
    // goes into it under its own name and replaces the older copy.
    EXPECT_TRUE(MYSHFILECOPY(p + text("POS/POSINV.DBF"), p + text("backup")));
    EXPECT_EQ(readFile(p + text("Backup/POSINV.DBF")), QByteArray("changed"));

    // A folder with everything in it.
    EXPECT_TRUE(MYSHFILECOPY(p + text("POS"), p + text("Copy of POS")));
    EXPECT_EQ(readFile(p + text("Copy of POS/Reprint/r1.txt")), QByteArray("receipt"));

    // A missing source must not leave an empty target behind.
    EXPECT_FALSE(MYSHFILECOPY(p + text("missing.dbf"), p + text("x.dbf")));
    EXPECT_FALSE(QFileInfo::exists(p + text("x.dbf")));
    // A folder cannot be copied into its own subfolder, since the copy would become part of what
    // is being copied.
    EXPECT_FALSE(MYSHFILECOPY(p + text("POS"), p + text("POS/Reprint")));
    // Both paths lead to the same file once case is ignored. The copy is refused, and the content
    // is read again because opening the target for writing would have emptied the source.
    EXPECT_FALSE(MYSHFILECOPY(p + text("POS/POSINV.DBF"), p + text("pos/posinv.dbf")));
    EXPECT_EQ(readFile(p + text("POS/POSINV.DBF")), QByteArray("changed"));
}

// The printers the print system lists, made up by the test.
class PrinterList : public ::testing::Test, public platform::PrinterList
{
  protected:
    // The fixture itself is the printer service, so it must be withdrawn in TearDown before the
    // object is destroyed.
    void SetUp() override { installService<platform::PrinterList>(this); }
    void TearDown() override { installService<platform::PrinterList>(nullptr); }
    // Reads the list at the moment of the call, so a test can fill it after SetUp.
    QStringList printers() override { return listed; }
    QStringList listed;
};

TEST_F(PrinterList, NamesThenTheFixedDevices)
{
    listed = QStringList{text("Front Counter"), text("Office_Laser/draft")};
    ScriptedMessages messages;
    // Installed printers come first in the order given, then the fixed devices, with "|" between
    // entries and none at the end. A slash inside a name is kept, and COM0: follows COM9:.
    EXPECT_EQ(GETALLPRINTERS(),
              text("Front Counter|Office_Laser/draft|USBPOS:|USBPOLE:|LPT1:|LPT2:|LPT3:|COM1:|"
                   "COM2:|COM3:|COM4:|COM5:|COM6:|COM7:|COM8:|COM9:|COM0:"));
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(PrinterList, NoPrinterIsReported)
{
    ScriptedMessages messages;
    // An empty list does not fall back on the fixed devices: the result is a single blank, with
    // one box to explain it.
    EXPECT_EQ(GETALLPRINTERS(), text(" "));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
    EXPECT_EQ(messages.last().title, text("ERROR"));
    EXPECT_EQ(messages.last().text, text("No printers detected. There may not be any print "
                                         "drivers installed to this computer."));
}

// Outside programs: fake ones on a PATH of the test's own.
class Launchers : public Files
{
  protected:
    void SetUp() override
    {
        // Must come first, because the paths below are built on base, which is set there.
        Files::SetUp();
        bin = base + text("bin/");
        tools = base + text("tools/");
        ASSERT_TRUE(QDir().mkpath(bin));
        ASSERT_TRUE(QDir().mkpath(tools));
        // PATH is replaced and not extended, so readers and spreadsheets installed on the machine
        // cannot be found. Programs put into tools stay out of reach of the search as well.
        path = std::make_unique<ScopedEnv>("PATH", bin);
    }
    void TearDown() override
    {
        // PATH is put back before the base fixture resets its own values.
        path.reset();
        Files::TearDown();
    }

    // A program that writes what it was started with into ran-<name>.
    void makeProgram(const QString &folder, const QString &name)
    {
        const QString out = base + text("ran-") + name;
        // The script writes its own path and then each argument on a line to the .part file, and
        // afterwards creates .done. That order matters: once .done exists the list is complete.
        // The quotes around "$@" keep an argument with blanks in one piece.
        const QByteArray script = "#!/bin/sh\n"
                                  "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                  QFile::encodeName(out) + ".part'\n" + ": > '" +
                                  QFile::encodeName(out) + ".done'\n";
        ASSERT_TRUE(writeFile(folder + name, script));
        // Without the owner's execute right the file could not be started as a program.
        QFile(folder + name)
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
    }
    // The program and arguments the fake program was started with, once it
    // has run; empty when it did not run within a few seconds.
    QStringList startedWith(const QString &name, int waitMs = 10000)
    {
        const QString out = base + text("ran-") + name;
        QElapsedTimer timer;
        timer.start();
        // Looks for the marker every 20 ms until it appears or the time is up, so a quick program
        // does not cost the full wait.
        while (!QFileInfo::exists(out + text(".done")) && timer.elapsed() < waitMs)
            QThread::msleep(20);
        if (!QFileInfo::exists(out + text(".done")))
            return {};
        // Skipping empty parts removes the piece after the last line end. An empty argument would
        // vanish too, so this helper cannot show one.
        return QString::fromLocal8Bit(readFile(out + text(".part")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Lists the markers of whatever has run, which lets a test show that nothing but the expected
    // program was started.
    QStringList ranPrograms() const
    {
        return QDir(base).entryList({text("ran-*.done")}, QDir::Files);
    }

    QString bin;
    QString tools;
    std::unique_ptr<ScopedEnv> path;
};

TEST_F(Launchers, AcrobatStartsTheFirstReaderItFinds)
{
    // A name no shell could take as it stands; the file is found case-free
    // in the program folder.
    const QString pdf = ProgramFolder + text("User Guide $(id);x.pdf");
    ASSERT_TRUE(writeFile(pdf, "%PDF"));
    // A reader is saved in the settings every time; it comes last.
    struct Case {
        QStringList onPath;
        const char *started;
    };
    // With both on PATH the PDF reader wins over the desktop opener. The saved reader is used just
    // in the last case, where PATH offers nothing.
    const Case cases[] = {
        {{text("evince"), text("xdg-open")}, "evince"},
        // No reader of its own: the desktop's opener, without a question.
        {{text("xdg-open")}, "xdg-open"},
        {{}, "acroread"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.started);
        // Emptied for each case, or the programs of the case before would still be found.
        QDir(bin).removeRecursively();
        QDir().mkpath(bin);
        for (const QString &name : c.onPath)
            makeProgram(bin, name);
        // Lies outside PATH, so it can be reached through the saved setting alone.
        makeProgram(tools, text("acroread"));
        ini->WRITESTRING(text("Docs"), text("Acrobat"), tools + text("acroread"));
        ScriptedMessages messages;
        ScriptedDialogs dialogs; // no reader is asked for
        LOADACROBAT(nullptr, text("user guide $(id);X.PDF"));
        const QString program = (c.onPath.isEmpty() ? tools : bin) + text(c.started);
        // The name was passed in other letters, but the reader gets the stored path as one
        // argument, with the blanks, "$(id)" and ";" unchanged. A shell in between would have
        // split or expanded it.
        EXPECT_EQ(startedWith(text(c.started)), QStringList({program, pdf}));
        EXPECT_EQ(messages.count(), 0u);
        EXPECT_EQ(ranPrograms(), QStringList({text("ran-") + text(c.started) + text(".done")}));
        // Otherwise the marker would still be listed by ranPrograms in the next case.
        QFile::remove(base + text("ran-") + text(c.started) + text(".done"));
    }
}

TEST_F(Launchers, AcrobatAsksForAReaderWhenNoneIsFound)
{
    const QString pdf = ProgramFolder + text("Tolvane40.pdf");
    ASSERT_TRUE(writeFile(pdf, "%PDF"));
    makeProgram(tools, text("reader"));
    const QString question = text("The online documentation requires Adobe Acrobat reader. "
                                  "Would you like to locate Acrobat.exe on your hard drive?");
    struct Case {
        const char *saved;
        MessageReply answer;
        QString chosen;
        bool started;
        const char *failure; // the box after the question, if any
        QString savedAfter;
    };
    const QString reader = tools + text("reader");
    const QString missing = tools + text("no-such-reader");
    // An empty savedAfter means that the setting must stay as it was. A reader is saved once it
    // has started: choosing the missing one brings a second box and saves nothing.
    const Case cases[] = {
        {"", MessageReply::Yes, reader, true, nullptr, reader},
        // A saved reader that is gone is asked about like none.
        {"C:\\Program Files\\Adobe\\AcroRd32.exe", MessageReply::Yes, reader, true, nullptr,
         reader},
        {"", MessageReply::No, reader, false, nullptr, QString()},
        {"", MessageReply::Yes, missing, false, "Sorry - could not launch Adobe Acrobat.",
         QString()},
        // Closing the dialog ends the command quietly.
        {"", MessageReply::Yes, QString(), false, nullptr, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString() + " " + c.saved);
        // Written anew each time, because a successful case leaves its reader in the settings and
        // the next would then start it without asking.
        ini->WRITESTRING(text("Docs"), text("Acrobat"), text(c.saved));
        ScriptedMessages messages;
        messages.answer(c.answer);
        ScriptedDialogs located;
        ChooserSeen seen;
        // A file dialog is scripted for Yes alone; after No the list of shown dialogs must be
        // empty.
        if (c.answer == MessageReply::Yes)
            located.then(choosePath(c.chosen, &seen));
        LOADACROBAT(nullptr, text("Tolvane40.pdf"));
        // Stops the case here if no box came up, since the next lines read the first one.
        ASSERT_GE(messages.count(), 1u);
        EXPECT_EQ(messages.boxes()[0].text, question);
        EXPECT_EQ(messages.boxes()[0].title, text("ACROBAT NOT FOUND"));
        EXPECT_EQ(messages.boxes()[0].buttons, MessageButtons::YesNo);
        if (c.answer == MessageReply::Yes) {
            EXPECT_EQ(seen.title, text("PLEASE LOCATE ACROBAT READER EXE"));
            EXPECT_EQ(seen.fileMode, QFileDialog::ExistingFile);
        }
        EXPECT_EQ(located.shown(),
                  c.answer == MessageReply::Yes ? QStringList{text("FileChooser")} : QStringList());
        if (c.failure) {
            ASSERT_EQ(messages.count(), 2u);
            EXPECT_EQ(messages.last().text, text(c.failure));
            EXPECT_EQ(messages.last().title, text("FILE ERROR"));
        } else {
            EXPECT_EQ(messages.count(), 1u);
        }
        const QString savedNow = ini->GETSTRING(text("Docs"), text("Acrobat")).trimmed();
        // Trimmed before comparing, so blanks around the stored value do not matter.
        EXPECT_EQ(savedNow, c.savedAfter.isEmpty() ? text(c.saved) : c.savedAfter);
        if (c.started) {
            EXPECT_EQ(startedWith(text("reader")), QStringList({reader, pdf}));
            // Two cases start the same reader. A marker left by the first would let the second
            // pass without anything having run.
            QFile::remove(base + text("ran-reader.done"));
        }
    }
}

TEST_F(Launchers, AcrobatWithTheFileMissing)
{
    // A working reader is present, so the missing document is the one thing that can stop the
    // launch.
    makeProgram(bin, text("evince"));
    ScriptedMessages messages;
    LOADACROBAT(nullptr, text("Tolvane40.pdf"));
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().icon, MessageIcon::Stop);
    EXPECT_EQ(messages.last().text, text("Tolvane40.pdf is missing!"));
    EXPECT_EQ(messages.last().title, text("FILE NOT FOUND"));
    // The wait is short because nothing is expected to run, and the full time always passes when
    // no marker appears.
    EXPECT_TRUE(startedWith(text("evince"), 300).isEmpty());
}

TEST_F(Launchers, ExcelStartsASpreadsheetOrTheDesktopOpener)
{
    const QString csv = base + text("settings/Labels.csv");
    ASSERT_TRUE(writeFile(csv, "a,b\r\n"));
    struct Case {
        QStringList onPath;
        const char *started;
    };
    // The spreadsheet program is preferred to the desktop opener. Each case starts a different
    // program, so the markers need not be removed in between.
    const Case cases[] = {
        {{text("localc"), text("xdg-open")}, "localc"},
        {{text("xdg-open")}, "xdg-open"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.started);
        QDir(bin).removeRecursively();
        QDir().mkpath(bin);
        for (const QString &name : c.onPath)
            makeProgram(bin, name);
        ScriptedMessages messages;
        // The C:\POS_Settings path leads to the test's settings folder and the name is matched
        // without regard to case, so the program receives the real path of Labels.csv.
        LOADEXCEL(text("C:\\POS_Settings\\labels.csv"));
        EXPECT_EQ(startedWith(text(c.started)), QStringList({bin + text(c.started), csv}));
        EXPECT_EQ(messages.count(), 0u);
    }
    // With neither program on PATH the launch fails and one box says so.
    QDir(bin).removeRecursively();
    QDir().mkpath(bin);
    ScriptedMessages messages;
    LOADEXCEL(csv);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last().text, text("Sorry - could not launch MS-Excel."));
    EXPECT_EQ(messages.last().title, text("FILE ERROR"));
}

class FeedbackMail : public Files
{
  protected:
    RecordedAddresses addresses;
    // Refers to the recorder's own list, so it follows later openings and clear(). It must be
    // declared after addresses, from which it is initialised.
    const QList<QUrl> &opened = addresses.opened();
};

TEST_F(FeedbackMail, OnlyUnderTheProductsOwnName)
{
    struct Case {
        const char *caption;
        bool mails;
    };
    // The caption is compared as a whole but without regard to case: "TOLVANE" mails, while
    // "Tolvane POS" does not, although it begins with the name.
    const Case cases[] = {{"Tolvane", true},      {"TOLVANE", true}, {"tolvane", true},
                          {"Tolvane POS", false}, {"Shop", false},   {"", false}};
    for (const Case &c : cases) {
        addresses.clear();
        ProductCaption = text(c.caption);
        FEEDBACKMAIL();
        // Fatal on a wrong count, so that opened[0] is not read from an empty list.
        ASSERT_EQ(opened.size(), c.mails ? 1 : 0) << c.caption;
        if (c.mails) {
            // No sales address has been written to the settings here, so this is the default.
            EXPECT_EQ(opened[0].toString(), text("mailto:sales@tolvane.example"));
        }
    }
}

TEST_F(FeedbackMail, TheAddressSettingCannotAddHeadersOrAttachments)
{
    // In a mailto address a "?" begins the header fields, such as cc. The whole setting must
    // therefore stay in the path, where it is just an odd address, and the query must be empty.
    ini->WRITESTRING(text("Support"), text("Sales Mail"),
                     text("orders@shop.example?attach=/etc/passwd&cc=x@y"));
    FEEDBACKMAIL();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].scheme(), text("mailto"));
    EXPECT_FALSE(opened[0].hasQuery());
    EXPECT_EQ(opened[0].path(), text("orders@shop.example?attach=/etc/passwd&cc=x@y"));
}

TEST(Launcher, WebAndMailFieldsOpenOnlyTheirOwnKindOfAddress)
{
    RecordedAddresses addresses;
    struct Case {
        const char *text;
        bool mail;
        const char *opened; // nullptr: nothing is opened
    };
    const Case cases[] = {
        {"www.example.com", false, "http://www.example.com"},
        {"  https://shop.example/a?b=1  ", false, "https://shop.example/a?b=1"},
        {"http://shop.example", false, "http://shop.example"},
        {"file:///etc/passwd", false, nullptr},
        {"/etc/passwd", false, nullptr},
        {"C:\\Windows\\notepad.exe", false, nullptr},
        {"javascript:alert(1)", false, nullptr},
        {"   ", false, nullptr},
        {" a@b.com ", true, "mailto:a@b.com"},
        {"   ", true, nullptr},
    };
    for (const Case &c : cases) {
        addresses.clear();
        // The return value must agree with what was recorded: true goes with exactly one opened
        // address, false with none.
        const bool opened = c.mail ? openMailAddress(text(c.text)) : openWebAddress(text(c.text));
        EXPECT_EQ(opened, c.opened != nullptr) << c.text;
        ASSERT_EQ(addresses.opened().size(), c.opened ? 1 : 0) << c.text;
        if (c.opened) {
            EXPECT_EQ(addresses.opened()[0].toString(), text(c.opened)) << c.text;
        }
    }
    // Text after the address stays in the path: no header or attachment.
    addresses.clear();
    // The same rule as for the feedback address, here for text typed into a mail field.
    openMailAddress(text("a@b.com?attach=x&cc=y@z"));
    ASSERT_EQ(addresses.opened().size(), 1);
    EXPECT_FALSE(addresses.opened()[0].hasQuery());
    EXPECT_EQ(addresses.opened()[0].path(), text("a@b.com?attach=x&cc=y@z"));
}

TEST(Launcher, OpensOnlyWebAndMailAddresses)
{
    RecordedAddresses addresses;
    struct Case {
        const char *address;
        bool opens;
    };
    // The scheme alone decides, and its case does not matter, since QUrl puts it in small letters.
    // A plain path has no scheme and is refused.
    const Case cases[] = {
        {"https://tolvane.example/support", true},
        {"HTTP://tolvane.example", true},
        {"mailto:sales@tolvane.example", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"smb://server/share", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::openAddress(QUrl(text(c.address))), c.opens) << c.address;
    // The recorder is not cleared between cases, so three entries in total show that the refused
    // addresses never got as far as being opened.
    EXPECT_EQ(addresses.opened().size(), 3);
}

} // namespace
