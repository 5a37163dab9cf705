// Start-up: the folders, the station settings file (first run, take-over,
// ordinary run), the choice of the active inventory, the clean-up of the
// program folder and the single-instance check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMap>
#include <QTimer>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/clock.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "platform/paths.h"
#include "shell/app.h"
#include "shell/shellwindow.h"
#include "support/manual_clock.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "tables/demoinventory.h"
#include "tables/inventoryserver.h"
#include "tables/mkdbf.h"
#include "tables/passwords.h"

namespace
{

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

int modeOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Every folder and file under `root`, relative, with the bytes of each file.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> result;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            result.insert(relative + "/", {});
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            result.insert(relative, f.readAll());
        }
    }
    return result;
}

QStringList foldersIn(const QString &root)
{
    QStringList folders;
    for (const QString &entry : snapshot(root).keys())
        if (entry.endsWith('/'))
            folders << entry;
    return folders;
}

class StartupTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_startup"};
    testsupport::TempFolder runtime{"tolvane_startup_run"};
    QByteArray savedRuntime;

    QString root() const { return q(tmp.path()) + "/"; }
    QString program() const { return root() + "home/"; }
    // Not made by the test: start-up makes it.
    QString settings() const { return root() + "POS_Settings/"; }
    QString settingsFile() const { return settings() + "Tolvane40.ini"; }

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(program()));
        useProgramFolder(program());
        qputenv("TOLVANE_SETTINGS", settings().toUtf8());
        ASSERT_EQ(::chmod(runtime.path().c_str(), 0700), 0);
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path()));
        resetProgramValues();
        platform::setSearchFolder({});
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        platform::setSearchFolder({});
        resetProgramValues();
    }

    static void useProgramFolder(const QString &folder)
    {
        qputenv("TOLVANE_HOME", folder.toUtf8());
    }

    // Runs INITIALIZE; the first user's password is not given when the
    // users table is made.
    void initialize(APP &app)
    {
        resetProgramValues();
        const bool asks = platform::findFile(ProgramFolderOf() + "USERS.DBF").isEmpty();
        ScriptedDialogs dialogs;
        if (asks)
            dialogs.then([](QDialog *d) { return d->reject(), QDialog::Rejected; });
        app.INITIALIZE();
    }
    static QString ProgramFolderOf() { return QString::fromLocal8Bit(qgetenv("TOLVANE_HOME")); }

    void writeSettings(const QString &text)
    {
        ASSERT_TRUE(QDir().mkpath(settings()));
        testsupport::writeAll(settingsFile().toStdString(), text.toStdString());
    }
};

} // namespace

TEST_F(StartupTest, FirstStartMakesFoldersSettingsAndTablesAndASecondStartChangesNothing)
{
    ScriptedMessages messages;
    APP first;
    initialize(first);
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);

    // The folders of start-up and those of the table set, nothing else.
    EXPECT_EQ(foldersIn(program()),
              QStringList({"E_COMMERCE/", "E_COMMERCE/ORDER_XML/", "E_COMMERCE/PHOTOS/", "PICS/",
                           "POS/", "POS/BACKUP/", "POS/PO/", "Reprint/"}));
    EXPECT_EQ(QDir(settings()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Tolvane40.ini"}));

    // The six sections in order (the profile writer puts a blank line in
    // front of each new section), every key and default; the table set's
    // first run then sets "Fast Scan" and adds "Item List Edit" to [POS].
    const QString expected = "[STARTUP]\r\n"
                             "POS On Startup=FALSE\r\n"
                             "Last File=" +
                             program() +
                             "POS/POSINV.DBF\r\n"
                             "POS Station=001\r\n"
                             "\r\n"
                             "[INVENTORY]\r\n"
                             "Sort Order=1\r\n"
                             "\r\n"
                             "[CLIENTS]\r\n"
                             "Sort Order=1\r\n"
                             "\r\n"
                             "[INVOICES]\r\n"
                             "Sort Order=1\r\n"
                             "\r\n"
                             "[PO]\r\n"
                             "Last File=\r\n"
                             "\r\n"
                             "[POS]\r\n"
                             "POSPrinterPort=LPT1:\r\n"
                             "POSPrinterINI=\r\n"
                             "CashDrawerPort=LPT1:\r\n"
                             "CashDrawerTrigger=07\r\n"
                             "CashDrawerPop=FALSE\r\n"
                             "Copies=1\r\n"
                             "Cutter=\r\n"
                             "RedPrint=\r\n"
                             "BlackPrint=\r\n"
                             "ExtraCopy=FALSE\r\n"
                             "UsePole=FALSE\r\n"
                             "PolePort=COM1:\r\n"
                             "PoleMsg=\r\n"
                             "Pole2Msg=\r\n"
                             "X-Report=TRUE\r\n"
                             "Printer Output=1\r\n"
                             "Autosave=TRUE\r\n"
                             "PE=TRUE\r\n"
                             "Fast Scan=TRUE\r\n"
                             "Use ICVerify=FALSE\r\n"
                             "ICVerify Path=\r\n"
                             "Default Tender=Cash\r\n"
                             "Merchant ID=None\r\n"
                             "Debit ID=None\r\n"
                             "Confirm Save=FALSE\r\n"
                             "Prices On Buttons=TRUE\r\n"
                             "PadPort=COM1:\r\n"
                             "PinPad=NONE\r\n"
                             "Print Client=FALSE\r\n"
                             "Item List Edit=TRUE\r\n";
    EXPECT_EQ(testsupport::readAll(settingsFile().toStdString()), expected.toStdString());

    for (const char *table :
         {"USERS.DBF", "SETUP.DBF", "FASTKEYS.DBF", "POS/BACKORD.DBF", "POS/SALES001.DBF",
          "POS/TOTAL001.DBF", "POS/POSTRANS.DBF", "POS/POSINV.DBF"})
        EXPECT_TRUE(QFile::exists(program() + table)) << table;

    ASSERT_NE(SettingsIni, nullptr);
    EXPECT_EQ(ProgramFolder, program());
    EXPECT_EQ(ProgramDrive, program().left(1));
    EXPECT_EQ(SettingsFolder, settings());
    EXPECT_EQ(WorkFolder, settings());
    EXPECT_EQ(PrintFile, settings() + "PRNT.DBF");
    EXPECT_EQ(ActiveInventoryFile, program() + "POS/POSINV.DBF");
    EXPECT_EQ(DataFolder, program() + "POS/");
    EXPECT_EQ(platform::searchFolder(), program() + "POS/");
    EXPECT_EQ(LocationCode, "POS");
    EXPECT_EQ(StationCode, "001");
    EXPECT_EQ(AccessLevel, 4);
    EXPECT_EQ(InventorySortOrder, 1);
    EXPECT_TRUE(PinPadInitDue);
    EXPECT_FALSE(PosOnStartup);
    EXPECT_FALSE(PasswordsRequired);
    EXPECT_EQ(ProductCaption, "Tolvane");

    // The second start: nothing is written, the settings file not even
    // rewritten with the same bytes.
    const QMap<QString, QByteArray> programBefore = snapshot(program());
    const QMap<QString, QByteArray> settingsBefore = snapshot(settings());
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(settingsFile()).constData(), &before), 0);
    APP second;
    initialize(second);
    struct stat after;
    ASSERT_EQ(::stat(QFile::encodeName(settingsFile()).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(snapshot(settings()), settingsBefore);
    EXPECT_EQ(snapshot(program()).keys(), programBefore.keys());
    EXPECT_EQ(snapshot(program()), programBefore);
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

// A new owner's first start: the program folder is not there yet either.
TEST_F(StartupTest, FirstStartWithoutAProgramFolderMakesItAndTheFoldersBelowIt)
{
    const QString fresh = root() + "new/Tolvane/";
    useProgramFolder(fresh);
    ScriptedMessages messages;
    APP app;
    initialize(app);
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
    EXPECT_EQ(ProgramFolder, fresh);
    for (const char *folder : {"E_COMMERCE", "E_COMMERCE/ORDER_XML", "E_COMMERCE/PHOTOS", "POS"})
        EXPECT_TRUE(QFileInfo(fresh + folder).isDir()) << folder;
}

TEST_F(StartupTest, OrdinaryStartReadsStationAndRegisterSwitch)
{
    struct Case {
        const char *startup; // the [STARTUP] lines besides "Last File"
        const char *pos;     // the [POS] lines
        QString station;
        bool posOnStartup;
        bool epson;
    };
    const QList<Case> cases = {
        {"POS Station=004\r\nPOS On Startup=TRUE\r\n", "Pole Display=Epson DM-D110\r\n", "004",
         true, true},
        {"POS Station=002\r\nPOS On Startup=true\r\n", "Pole Display=EPSON\r\n", "002", false,
         false},
        // A file without a station keeps the built-in one.
        {"POS On Startup=FALSE\r\n", "", "001", false, false},
    };
    // Tables of an earlier start, so the table set writes nothing.
    {
        APP earlier;
        initialize(earlier);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.startup);
        const QString text = QString("[STARTUP]\r\n") + c.startup + "[POS]\r\n" + c.pos;
        writeSettings(text);
        APP app;
        initialize(app);
        EXPECT_EQ(StationCode, c.station);
        EXPECT_EQ(PosOnStartup, c.posOnStartup);
        EXPECT_EQ(EpsonPoleDisplay, c.epson);
        EXPECT_EQ(testsupport::readAll(settingsFile().toStdString()), text.toStdString());
    }
}

TEST_F(StartupTest, OlderSettingsFileIsTakenOverByteForByte)
{
    // An existing setup table: the table set's first-run settings are not due.
    MKDBF("SETUP", program() + "SETUP.DBF");
    ASSERT_TRUE(QDir().mkpath(settings()));
    const std::string older = "; kept\r\n[STARTUP]\r\nPOS Station = 007\r\nPOS On Startup=TRUE\r\n"
                              "\r\n[Custom]\r\nx=1";
    testsupport::writeAll((settings() + "Tolvane30.ini").toStdString(), older);

    ScriptedMessages messages;
    APP app;
    initialize(app);
    EXPECT_EQ(testsupport::readAll(settingsFile().toStdString()), older);
    EXPECT_EQ(testsupport::readAll((settings() + "Tolvane30.ini").toStdString()), older);
    // Read from the copy at once.
    EXPECT_EQ(StationCode, "007");
    EXPECT_TRUE(PosOnStartup);
    EXPECT_EQ(ActiveInventoryFile, program() + "POS/POSINV.DBF");
    EXPECT_TRUE(QFile::exists(program() + "POS/SALES007.DBF"));
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

TEST_F(StartupTest, LastFileChoosesTheActiveInventory)
{
    const QString network = " cannot be found. Is it on a disconnected network drive? The demo "
                            "inventory file will be loaded instead.";
    const QString local = " cannot be found. The demo inventory file will be loaded instead.";
    // An existing second location.
    const QString drive = root() + "driveC/";
    ASSERT_TRUE(QDir().mkpath(drive + "DATA/STORE2"));
    testsupport::writeAll((drive + "DATA/STORE2/ST2INV.DBF").toStdString(), "x");
    testsupport::writeAll((drive + "DATA/STORE2/NOCODE.DBF").toStdString(), "x");

    struct Case {
        QString lastFile;
        QString message; // the expected text; empty: no message
        QString inventory;
        QString location;
        bool development = false; // run from a development folder
    };
    const QString demo = "POS/POSINV.DBF"; // under the program folder
    const QList<Case> cases = {
        {"F:\\SHOP\\MAININV.DBF", "The default inventory F:\\SHOP\\MAININV.DBF" + network, demo,
         "POS"},
        {"E:\\MAININV.DBF", "The default inventory E:\\MAININV.DBF" + network, demo, "POS"},
        {"Z:\\S\\ZZZINV.DBF", "The default inventory Z:\\S\\ZZZINV.DBF" + network, demo, "POS"},
        {"D:\\SHOP\\MAININV.DBF", "The default inventory D:\\SHOP\\MAININV.DBF" + local, demo,
         "POS"},
        {"C:\\SHOP\\MAININV.DBF", "The default inventory C:\\SHOP\\MAININV.DBF" + local, demo,
         "POS"},
        // The drive test looks at the stored text; the message shows capitals.
        {"f:\\shop\\maininv.dbf", "The default inventory F:\\SHOP\\MAININV.DBF" + local, demo,
         "POS"},
        {"   ", {}, demo, "POS"},
        {drive + "DATA/STORE2/ST2INV.DBF", {}, drive + "DATA/STORE2/ST2INV.DBF", "ST2"},
        // A table whose name gives no location code is not an inventory.
        {drive + "DATA/STORE2/NOCODE.DBF", {}, demo, "POS"},
        {"F:\\SHOP\\MAININV.DBF", {}, demo, "POS", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lastFile.toStdString() + (c.development ? " (development)" : ""));
        const QString home = c.development ? root() + "src/TOLVANE_DEV/build/" : program();
        ASSERT_TRUE(QDir().mkpath(home));
        useProgramFolder(home);
        const QString inventory = c.inventory == demo ? home + demo : c.inventory;
        writeSettings("[STARTUP]\r\nLast File=" + c.lastFile + "\r\nPOS Station=001\r\n");

        ScriptedMessages messages;
        APP app;
        initialize(app);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
        } else {
            ASSERT_EQ(messages.boxes().size(), 1u);
            EXPECT_EQ(messages.last().title, "DEFAULT INVENTORY MISSING");
            EXPECT_EQ(messages.last().text, c.message);
        }
        EXPECT_EQ(ActiveInventoryFile, inventory);
        EXPECT_EQ(DataFolder, inventory.left(inventory.lastIndexOf('/') + 1));
        EXPECT_EQ(platform::searchFolder(), DataFolder);
        EXPECT_EQ(LocationCode, c.location);
        // The settings keep the stored path until shutdown writes the active one.
        EXPECT_EQ(SettingsIni->GETSTRING("STARTUP", "Last File"), c.lastFile.trimmed());
    }
}

TEST_F(StartupTest, SortOrderIsKeptWithinTheOrderNames)
{
    const QList<std::pair<QString, int>> cases = {
        {"0", 1}, {"9", 1}, {"abc", 1}, {"", 1}, {"8", 8}, {"3", 3}, {"2.9", 2}, {"-1", 1},
    };
    {
        APP earlier;
        initialize(earlier);
    }
    for (const auto &[text, order] : cases) {
        SCOPED_TRACE(text.toStdString());
        writeSettings("[STARTUP]\r\n[INVENTORY]\r\nSort Order=" + text + "\r\n");
        APP app;
        initialize(app);
        EXPECT_EQ(InventorySortOrder, order);
    }
}

TEST_F(StartupTest, DemoInventoryMovesIntoItsOwnFolder)
{
    struct Case {
        const char *name;
        QStringList inProgram; // files in the program folder before
        QStringList inPos;     // files in POS before
        QStringList posAfter; // POS's files after, with the program folder's bytes "P" or POS's "S"
    };
    const QList<Case> cases = {
        {"only the program folder has it",
         {"POSINV.DBF", "POSINV.CDX", "POSINV.FPT"},
         {},
         {"POSINV.CDX=P", "POSINV.DBF=P", "POSINV.FPT=P"}},
        {"names in another case",
         {"posinv.dbf", "posinv.fpt"},
         {},
         {"posinv.dbf=P", "posinv.fpt=P"}},
        {"the POS folder's copy stays",
         {"POSINV.DBF", "POSINV.CDX", "POSINV.FPT"},
         {"POSINV.DBF", "POSINV.CDX"},
         {"POSINV.CDX=S", "POSINV.DBF=S"}},
        {"an index already in POS is not replaced",
         {"POSINV.DBF", "POSINV.CDX"},
         {"POSINV.CDX"},
         {"POSINV.CDX=S", "POSINV.DBF=P"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder home{"tolvane_startup_demo"};
        const QString folder = q(home.path()) + "/";
        useProgramFolder(folder);
        QDir(settings()).removeRecursively();
        ScriptedMessages messages;
        for (const QString &name : c.inProgram) {
            testsupport::writeAll((folder + name).toStdString(), "P");
            // Installed read-only.
            ASSERT_EQ(::chmod(QFile::encodeName(folder + name).constData(), 0444), 0);
        }
        if (!c.inPos.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(folder + "POS"));
        }
        for (const QString &name : c.inPos)
            testsupport::writeAll((folder + "POS/" + name).toStdString(), "S");

        APP app;
        initialize(app);
        for (const char *name : {"POSINV.DBF", "POSINV.CDX", "POSINV.FPT"})
            EXPECT_TRUE(platform::findFile(folder + name).isEmpty()) << name;
        QStringList posAfter;
        for (const QString &name : QDir(folder + "POS").entryList(QDir::Files))
            if (name.startsWith("POSINV.", Qt::CaseInsensitive))
                posAfter << name + "=" +
                                q(testsupport::readAll((folder + "POS/" + name).toStdString()));
        EXPECT_EQ(posAfter, c.posAfter);
        EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
    }
}

// The demo inventory the first start makes holds the sample items, found by
// stock code in the inventory's own orders, with the sale running on the
// day of that start; the department list names their departments.
TEST_F(StartupTest, FirstStartFillsTheDemoInventoryItMakes)
{
    ManualClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0))};
    ScopedService<Clock> useClock(clock);
    ScriptedMessages messages;
    APP app;
    initialize(app);
    ASSERT_EQ(ActiveInventoryFile, program() + "POS/POSINV.DBF");
    EXPECT_TRUE(QFile::exists(program() + "POS/POSINV.CDX"));
    {
        INVENTORYSERVER inventory;
        ASSERT_TRUE(inventory.Used());
        EXPECT_EQ(inventory.OrderCount(), 5);
        EXPECT_EQ(inventory.RecCount(), quint32(demoItems().size()));
        ASSERT_TRUE(inventory.SetOrder(INVENTORYSERVER::ByCode));
        int onSaleToday = 0;
        for (const DemoItem &item : demoItems()) {
            SCOPED_TRACE(item.code);
            ASSERT_TRUE(
                inventory.Seek(QString::fromLatin1(item.code).leftJustified(16, QLatin1Char(' '))));
            EXPECT_EQ(inventory.PROD().trimmed(), QString::fromLatin1(item.description));
            if (inventory.SALEPRICE() > 0 && inventory.SALESTART() <= clock.today() &&
                clock.today() <= inventory.SALEEND())
                ++onSaleToday;
        }
        EXPECT_EQ(onSaleToday, 1);
    }
    DBSERVER departments(program() + "DEPT.DBF", true);
    QStringList listed;
    for (departments.GoTop(); !departments.EOF_(); departments.Skip())
        listed << departments.FieldGet("DEPT").toString().trimmed();
    EXPECT_EQ(listed, demoDepartments());
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
}

// An inventory found at the demo's place is the store's: it is neither
// filled nor indexed, and the department list stays as it was.
TEST_F(StartupTest, AnInventoryAlreadyThereIsNeverFilled)
{
    ASSERT_TRUE(QDir().mkpath(program() + "POS"));
    MKDBF("INV", program() + "POS/POSINV.DBF");
    APP app;
    initialize(app);
    DBSERVER inventory(program() + "POS/POSINV.DBF", true);
    ASSERT_TRUE(inventory.Used());
    EXPECT_EQ(inventory.RecCount(), 0u);
    EXPECT_TRUE(platform::findFile(program() + "POS/POSINV.CDX").isEmpty());
    DBSERVER departments(program() + "DEPT.DBF", true);
    ASSERT_TRUE(departments.Used());
    EXPECT_EQ(departments.RecCount(), 0u);
}

// Shipped report forms that cannot be copied into the program folder are
// told once, in one box, however many they are; the start goes on, and the
// next start copies them without a word once the folder takes them.
TEST_F(StartupTest, AFailedCopyOfTheReportFormsIsToldOnce)
{
    const QStringList forms = QDir(":/reports").entryList(QDir::Files);
    ASSERT_GE(forms.size(), 2);
    // A folder in the place of each form: none can be copied there.
    for (const QString &name : forms)
        ASSERT_TRUE(QDir().mkpath(program() + name));
    {
        ScriptedMessages messages;
        APP app;
        initialize(app);
        ASSERT_EQ(messages.boxes().size(), 1u) << boxTexts(messages);
        EXPECT_EQ(messages.last().title, "FILE ERROR");
        EXPECT_EQ(messages.last().text, "Failed to copy the report forms into " + program() +
                                            ". Printouts that use them will not work until "
                                            "they can be copied there.");
        EXPECT_TRUE(QFile::exists(program() + "SETUP.DBF")) << "the start goes on";
    }
    for (const QString &name : forms)
        ASSERT_TRUE(QDir(program() + name).removeRecursively());
    ScriptedMessages messages;
    APP again;
    initialize(again);
    EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
    for (const QString &name : forms)
        EXPECT_TRUE(QFileInfo(program() + name).isFile()) << name.toStdString();
}

TEST_F(StartupTest, PlainReadOnlyInstalledFilesBecomeWritable)
{
    MKDBF("SETUP", program() + "setup.dbf");
    struct Case {
        QString name;
        int before;
        int after;
    };
    const QList<Case> cases = {
        {"setup.dbf", 0444, 0644},
        {"WASP_BARCODE.LBL", 0444, 0644}, // found whatever its case
        {"Zebra_Barcode.lbl", 0444, 0644},
        {"Wasp_Address.lbl", 0444, 0644},
        {"Zebra_Address.lbl", 0444, 0644},
        {"category.dbf", 0644, 0644},
        // Read-only together with something else keeps its mode.
        {"dept.dbf", 0555, 0555},
        {"Zebra_Address.lbl", 0400, 0400},
        // Not one of the installed files.
        {"other.lbl", 0444, 0444},
    };
    // The files are there before the first start, which then installs no
    // label template of its own beside them.
    for (const Case &c : cases)
        if (!QFile::exists(program() + c.name))
            testsupport::writeAll((program() + c.name).toStdString(), "x");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = program() + c.name;
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.before), 0);
        APP app;
        initialize(app);
        EXPECT_EQ(modeOf(path), c.after);
    }
}

TEST_F(StartupTest, InitialPasswordIsStoredAsItsValue)
{
    struct Case {
        const char *typed;
        bool accept;
        bool stored;
    };
    const QList<Case> cases = {
        {"Secret1", true, true},
        {"Secret1", false, false},
        {"", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.accept ? " OK" : " Cancel"));
        testsupport::TempFolder home{"tolvane_startup_pw"};
        const QString folder = q(home.path()) + "/";
        useProgramFolder(folder);
        QDir(settings()).removeRecursively();
        resetProgramValues();
        ScriptedMessages messages;
        {
            ScriptedDialogs dialogs;
            dialogs.then([&](QDialog *d) {
                EXPECT_EQ(d->windowTitle(), "ADMINISTRATOR PASSWORD");
                // The whole title shows beside the frame's buttons.
                QFont bold = d->font();
                bold.setBold(true);
                EXPECT_GE(d->minimumWidth(),
                          QFontMetrics(bold).horizontalAdvance(d->windowTitle()) + 150);
                auto *entry = d->findChild<QLineEdit *>("PASSWORD");
                EXPECT_NE(entry, nullptr);
                if (!entry)
                    return int(QDialog::Rejected);
                EXPECT_EQ(entry->echoMode(), QLineEdit::Password);
                entry->setText(c.typed);
                return int(c.accept ? QDialog::Accepted : QDialog::Rejected);
            });
            APP app;
            app.INITIALIZE();
        }
        EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
        DBSERVER users(folder + "USERS.DBF");
        ASSERT_TRUE(users.Used()) << users.Status().toStdString();
        ASSERT_TRUE(users.GoTop());
        EXPECT_EQ(users.FieldGet("USERNAM").toString().trimmed(), "TRIAL USER");
        const QString value = users.FieldGet("P_WORD").toString().trimmed();
        if (c.stored) {
            EXPECT_EQ(value, passwordValue("SECRET1", folder));
            EXPECT_FALSE(value.isEmpty());
            EXPECT_NE(value, QString(c.typed).toUpper());
        } else {
            EXPECT_TRUE(value.isEmpty());
        }
    }
}

// The guide shipped beside the program reaches the program folder, where the
// Help menu opens it: copied when missing, older or different, kept when it
// is the same; nothing happens when none is shipped.
TEST_F(StartupTest, TheShippedUserGuideIsCopiedIntoTheProgramFolder)
{
    testsupport::TempFolder shippedFolder{"tolvane_startup_guide"};
    const QString shipped = q(shippedFolder.path()) + "/Tolvane40.pdf";
    const QString kept = program() + "Tolvane40.pdf";
    auto content = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    auto write = [](const QString &path, const QByteArray &bytes, const QDateTime &when) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Written out first, so that closing the file leaves its time alone.
        file.flush();
        file.setFileTime(when, QFileDevice::FileModificationTime);
    };
    const QDateTime day = QDateTime::currentDateTime().addDays(-2);

    EXPECT_TRUE(installUserGuide(program(), q(shippedFolder.path())));
    EXPECT_FALSE(QFile::exists(kept)) << "none shipped";

    write(shipped, "%PDF guide 1", day);
    EXPECT_TRUE(installUserGuide(program(), q(shippedFolder.path())));
    EXPECT_EQ(content(kept), "%PDF guide 1");

    write(shipped, "%PDF guide 22", day.addDays(1));
    EXPECT_TRUE(installUserGuide(program(), q(shippedFolder.path())));
    EXPECT_EQ(content(kept), "%PDF guide 22");
    EXPECT_FALSE(QFile::exists(kept + ".part"));

    // A guide of the same size no older than the shipped one is left alone.
    write(kept, "%PDF guide 33", day.addDays(2));
    write(shipped, "%PDF guide 22", day.addDays(1));
    EXPECT_TRUE(installUserGuide(program(), q(shippedFolder.path())));
    EXPECT_EQ(content(kept), "%PDF guide 33") << "same size and newer";
}

TEST_F(StartupTest, SecondCopyIsToldAnotherHoldsTheStation)
{
    APP first;
    EXPECT_FALSE(first.ALREADYEXISTS());

    // Another program started while this one runs.
    const pid_t child = ::fork();
    if (child == 0) {
        APP other;
        ::_exit(other.ALREADYEXISTS() ? 1 : 0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);

    // A second application object in this process is a second copy too.
    APP second;
    EXPECT_TRUE(second.ALREADYEXISTS());
    EXPECT_FALSE(first.ALREADYEXISTS());
}

// A lock that cannot be made at all (here a folder stands where the lock
// file goes) tells of no other copy: the program starts as the only one.
TEST_F(StartupTest, ALockThatCannotBeMadeTellsOfNoOtherCopy)
{
    ASSERT_TRUE(QDir().mkpath(q(runtime.path()) + "/ZIZ"));
    APP app;
    EXPECT_FALSE(app.ALREADYEXISTS());
}

// The whole run: a first copy shows its main window and the splash screen
// and runs until the main window closes; a second copy says so and ends
// without a message loop and without a splash.
TEST_F(StartupTest, StartRunsTheFirstCopyAndSendsASecondCopyAway)
{
    auto splashShown = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "SPLASHSCREEN" && w->isVisible())
                return true;
        return false;
    };
    auto shellWindow = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *shell = qobject_cast<STANDARDSHELLWINDOW *>(w))
                return shell;
        return static_cast<STANDARDSHELLWINDOW *>(nullptr);
    };

    APP first;
    {
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        dialogs.then([](QDialog *d) { return d->reject(), QDialog::Rejected; });
        bool sawWindow = false, sawSplash = false;
        QTimer::singleShot(0, [&] {
            STANDARDSHELLWINDOW *shell = shellWindow();
            sawWindow = shell && shell->isVisible();
            sawSplash = splashShown();
            if (shell)
                shell->FILEEXIT();
        });
        EXPECT_EQ(first.START(), 0);
        EXPECT_TRUE(sawWindow);
        EXPECT_TRUE(sawSplash);
        EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "SPLASHSCREEN")
            delete w;

    APP second;
    ScriptedMessages messages;
    EXPECT_EQ(second.START(), 0);
    ASSERT_EQ(messages.boxes().size(), 1u) << boxTexts(messages);
    EXPECT_EQ(messages.boxes()[0].title, "SORRY");
    EXPECT_EQ(messages.boxes()[0].text,
              "Tolvane is already running! Check the task bar at the bottom of your screen.");
    EXPECT_FALSE(splashShown());
    EXPECT_EQ(shellWindow(), nullptr);
}
