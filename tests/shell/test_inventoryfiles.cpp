// The File, Inventory commands of the main window: a new location, selecting
// another inventory, deleting a location's files and setup record, and the
// temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <unistd.h>

#include "common/globals.h"
#include "common/inifile.h"
#include "controls/myopendialog.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "shell/shellwindow.h"
#include "support/scoped_env.h"
#include "support/scoped_window.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"
#include "tables/mkfiles.h"
#include "tables/reindex.h"

namespace
{

// Creates missing parent folders first, because opening a QFile for writing does not create them.
// The result is true only if the file opened and write() took every byte, so callers can assert on
// it and stop a test whose setup failed.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Holds only what the tests compare: icon and buttons are left out. The defaulted equality lets
// whole vectors be compared, so a missing box, an extra box or a changed order fails just as a
// wrong text does.
struct Box {
    QString title;
    QString text;
    bool operator==(const Box &) const = default;
};
// Returns everything collected since the last messages.clear(), so clear just before the command
// under test or boxes from the setup will show up in the result.
std::vector<Box> boxesOf(const ScriptedMessages &messages)
{
    std::vector<Box> out;
    for (const MessageRequest &r : messages.boxes())
        out.push_back({r.title, r.text});
    return out;
}
// GoogleTest finds this through argument-dependent lookup, which needs it in the namespace of Box.
// Without it a failed comparison would print raw bytes instead of title and text.
std::ostream &operator<<(std::ostream &os, const Box &b)
{
    return os << "{" << b.title.toStdString() << ": " << b.text.toStdString() << "}";
}

class InventoryFilesTest : public ::testing::Test
{
  protected:
    // Must stay the first member: initializers below call into it, and members are destroyed in
    // reverse order, so the station outlives everything that uses its folders.
    TestStation station{"tolvane_invfiles"};
    // Filled in SetUp and released with the fixture, which happens after TearDown has run.
    std::unique_ptr<ScopedEnv> home, dataHome;
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    INIFILESPEC *ini = &station.settings();
    QStringList opened; // files the inventory window was opened on
    // Takes the place of the inventory window: it records the file it was asked to open and
    // returns a bare widget. The handler writes to opened, which is therefore declared above it.
    testsupport::ScopedWindow inventoryWindow =
        testsupport::ScopedWindow::with<InventoryWindowArgs>(
            "INVWIN", [this](QWidget *, const InventoryWindowArgs &args) -> QWidget * {
                opened << args.file;
                auto *window = new QWidget;
                // A Qt parent deletes its children, so the table is freed together with the window
                // that takes it over.
                args.table->setParent(window);
                return window;
            });
    // The new-location dialog: it leaves `typedCode` in DialogText.
    QString typedCode;
    int codeDialogs = 0;
    // The code travels through the global DialogText, not through a returned widget, hence the
    // nullptr. The handler reads typedCode when the dialog opens, so a test sets it before calling
    // INVENTORYNEW; leaving it empty plays a cancel. The check on entry demands that the command
    // starts with an empty DialogText, since a leftover code could pass for a typed one.
    testsupport::ScopedWindow codeDialog{"_LOCATIONCODE", [this](QWidget *) -> QWidget * {
                                             EXPECT_TRUE(DialogText.isEmpty());
                                             DialogText = typedCode;
                                             ++codeDialogs;
                                             return nullptr;
                                         }};

    QString root() const { return station.root(); }
    QString program(const QString &name = {}) const { return station.program(name); }
    // Follows the desktop trash layout, Trash/files below XDG_DATA_HOME, and so has to agree with
    // the value SetUp gives that variable.
    QString trash(const QString &name = {}) const
    {
        return root() + "home/.local/share/Trash/files/" + name;
    }

    void SetUp() override
    {
        // Deleted files go to this test's own trash.
        home = std::make_unique<ScopedEnv>("HOME", root() + "home");
        dataHome = std::make_unique<ScopedEnv>("XDG_DATA_HOME", root() + "home/.local/share");
        QDir().mkpath(root() + "home/.local/share");
        // Relative paths now resolve in this test's program folder instead of wherever the test
        // runner was started.
        QDir::setCurrent(ProgramFolder);
    }
    // The search folder, the working directory and the program values belong to the whole process
    // and would leak into the next test. The working directory also has to leave the station's
    // tree before the station member is destroyed, which comes after this method.
    void TearDown() override
    {
        platform::setSearchFolder({});
        QDir::setCurrent(QDir::tempPath());
        resetProgramValues();
    }

    // Makes POS the active location again. makeLocation relies on this to undo its own changes to
    // the globals.
    void usePos() { station.useLocation("POS"); }

    // Makes a location as the program leaves one: its inventory with index
    // and memo, the data folder's tables and its setup record.
    void makeLocation(const QString &code, const QString &folder)
    {
        // MKFILES below is passed neither folder nor code, so these globals must name the new
        // location before it runs. For QR8 in SHARED/ the inventory becomes SHARED/QR8INV.DBF: the
        // folder need not be named after the code.
        ActiveInventoryFile = folder + code + "INV.DBF";
        DataFolder = folder;
        LocationCode = code;
        QDir().mkpath(folder);
        MKDBF("INV", ActiveInventoryFile);
        {
            // The inner scope destroys the table object after indexing, before MKFILES works on
            // the same location.
            DBSERVER inv(ActiveInventoryFile, false, false);
            INVENTORYREINDEX(inv, ActiveInventoryFile);
        }
        MKFILES(nullptr, {});
        // The new location exists on disk but is not left active, and boxes raised while making it
        // are dropped, so a test starts from POS with an empty message list.
        usePos();
        messages.clear();
    }

    // Scripts the next open-file dialog to choose `file` (empty: cancel),
    // and checks what it offers: inventory files, in `folder` when given.
    void choose(const QString &file, const QString &folder = {})
    {
        // The handler runs only when the dialog opens, after choose() has returned, so it must
        // capture file and folder by value.
        dialogs.then([file, folder](QDialog *d) {
            // The cast gives null for a dialog of another class. An ASSERT cannot be used in a
            // lambda that returns a value, so the failure is recorded and the guard below rejects
            // the dialog instead of dereferencing null.
            auto *dialog = qobject_cast<MYOPENDIALOG *>(d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return int(QDialog::Rejected);
            EXPECT_EQ(dialog->windowTitle(), "SELECT AN INVENTORY");
            // value(0) yields an empty string when there are no filters, which turns that case
            // into a failed check rather than an out-of-range access.
            EXPECT_TRUE(dialog->nameFilters().value(0).startsWith("???inv.dbf"));
            if (!folder.isEmpty()) {
                // Comparing QDir objects instead of strings makes a trailing slash irrelevant; the
                // folders passed in end with one.
                EXPECT_EQ(QDir(dialog->directory().absolutePath()), QDir(folder));
            }
            if (file.isEmpty())
                return int(QDialog::Rejected);
            dialog->selectFile(file);
            return int(QDialog::Accepted);
        });
    }

    // The undeleted setup records with this location code.
    int setupRecords(const QString &code)
    {
        // Opens the table afresh on each call, so the count reflects the records as they are now
        // and no handle is held between calls.
        DBSERVER setup(ProgramFolder + "SETUP.DBF", true, false);
        setup.SetDeleted(false);
        int n = 0;
        // Only the field is trimmed and put in upper case, not the argument, so callers must pass
        // the code in capitals. A record holding " cd2" counts for "CD2".
        for (setup.GoTop(); !setup.EOF_(); setup.Skip())
            if (!setup.Deleted() && setup.FieldGet("LOC").toString().trimmed().toUpper() == code)
                ++n;
        return n;
    }
};

TEST_F(InventoryFilesTest, NewLocationGetsItsFolderInventorySetupRecordAndWindow)
{
    STANDARDSHELLWINDOW w;
    // Drops anything shown while the window was being constructed, so the list compared below
    // comes from INVENTORYNEW alone.
    messages.clear();
    typedCode = "AB1";
    w.INVENTORYNEW();
    EXPECT_EQ(codeDialogs, 1);

    const QString file = program("AB1/AB1INV.DBF");
    EXPECT_TRUE(QFile::exists(file));
    {
        // The new inventory must have its full structure and no records. The block closes the
        // table before the test goes on.
        DBSERVER inv(file, true, true);
        EXPECT_EQ(inv.FCount(), 85);
        EXPECT_EQ(inv.RecCount(), 0u);
    }
    // The start-up table check ran for the new data folder.
    EXPECT_TRUE(QFile::exists(program("AB1/SALES001.DBF")));
    EXPECT_TRUE(QFileInfo(program("AB1/PO")).isDir());
    EXPECT_EQ(ActiveInventoryFile, file);
    EXPECT_EQ(LocationCode, "AB1");
    EXPECT_EQ(DataFolder, program("AB1/"));
    EXPECT_EQ(platform::searchFolder(), program("AB1/"));
    // Exactly one: zero would mean the record was never added, two that it was added twice.
    EXPECT_EQ(setupRecords("AB1"), 1);
    EXPECT_EQ(setupRecords("POS"), 1);
    EXPECT_TRUE(w.windowTitle().endsWith("  -  STORE AB1")) << w.windowTitle().toStdString();
    // The command has to empty DialogText after taking the code. The second INVENTORYNEW below
    // depends on it, as the scripted dialog checks for an empty value on entry.
    EXPECT_TRUE(DialogText.isEmpty());
    EXPECT_EQ(opened, QStringList{file});
    // The order counts: the hint about Tools / Setup comes first and belongs to a newly added
    // setup record. The second half of the test shows that it is absent when a record is reused.
    const std::vector<Box> expected = {
        {"DONE", "Please visit Tools / Setup to check the configuration of the new inventory."},
        {"NEW INVENTORY CREATED", "AB1 inventory database created. This will be the default "
                                  "inventory until another one is opened."},
    };
    EXPECT_EQ(boxesOf(messages), expected);

    // A setup record left from an earlier location of that code is reused,
    // found whatever its case and blanks, without the DONE box.
    {
        DBSERVER setup(ProgramFolder + "SETUP.DBF", true, false);
        // Asserted because FieldPut would otherwise write to whichever record is current instead
        // of a new one.
        ASSERT_TRUE(setup.Append());
        setup.FieldPut("LOC", " cd2");
        setup.Commit();
    }
    messages.clear();
    typedCode = "CD2";
    w.INVENTORYNEW();
    EXPECT_TRUE(QFile::exists(program("CD2/CD2INV.DBF")));
    // Still one record, the " cd2" one: had the search missed it because of case or the blank, a
    // second would have been appended.
    EXPECT_EQ(setupRecords("CD2"), 1);
    const std::vector<Box> reused = {
        {"NEW INVENTORY CREATED", "CD2 inventory database created. This will be the default "
                                  "inventory until another one is opened."},
    };
    EXPECT_EQ(boxesOf(messages), reused);
    // The list is never cleared in this test, so it holds both openings in order.
    EXPECT_EQ(opened, (QStringList{file, program("CD2/CD2INV.DBF")}));
}

TEST_F(InventoryFilesTest, NewLocationRefusesAnExistingFileAndBadCodes)
{
    STANDARDSHELLWINDOW w;
    messages.clear();
    // A reference, not a copy: assigning to code changes the fixture's typedCode, which the dialog
    // handler reads.
    QString &code = typedCode;

    // A code whose inventory exists already.
    QDir().mkpath(program("EF3"));
    // Only the file is made here, without a setup record, so the refusal must rest on the file
    // being there.
    MKDBF("INV", program("EF3/EF3INV.DBF"));
    code = "EF3";
    w.INVENTORYNEW();
    const std::vector<Box> oops = {
        {"OOPS", "Sorry - inventory file " + program("EF3/EF3INV.DBF") + " already exists."}};
    EXPECT_EQ(boxesOf(messages), oops);
    EXPECT_EQ(ActiveInventoryFile, program("POS/POSINV.DBF"));
    EXPECT_TRUE(DialogText.isEmpty());

    // Cancelled, too short, too long, a leading digit, a character that is
    // neither letter nor digit: nothing happens.
    const char *bad[] = {"", "AB", "ABCD", "1AB", "A-1", "A 1"};
    for (const char *c : bad) {
        SCOPED_TRACE(c);
        messages.clear();
        code = QString::fromLatin1(c);
        w.INVENTORYNEW();
        EXPECT_TRUE(messages.boxes().empty()) << boxTexts(messages);
        EXPECT_EQ(ActiveInventoryFile, program("POS/POSINV.DBF"));
        EXPECT_EQ(LocationCode, "POS");
        EXPECT_TRUE(DialogText.isEmpty());
        // For the cancelled case program("") is the program folder itself, which does exist, so
        // the check would fail there for no reason.
        if (!code.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(program(code)));
        }
    }
    // Checked once after the loop, so it covers the existing file and the bad codes together.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(InventoryFilesTest, SelectSwitchesToAnotherInventory)
{
    makeLocation("GH4", program("GH4/"));
    STANDARDSHELLWINDOW w;
    messages.clear();

    struct Case {
        QString chosen;
        std::vector<Box> boxes;
    };
    // Each choice must leave the active location alone, and only the last one shows a box.
    // "/ABINV.DB" does contain "INV.", so it is its length that rules it out. The lower-case POS
    // path must still be recognized as the active inventory, which needs a comparison that ignores
    // case.
    const Case ignored[] = {
        {QString(), {}},              // cancelled
        {program("GH4/GH4.DBF"), {}}, // no "INV."
        {"/ABINV.DB", {}},            // 9 characters with its folder
        {program("pos/posinv.dbf"), {{"OOPS", "That is already the active inventory."}}},
    };
    for (const Case &c : ignored) {
        SCOPED_TRACE(c.chosen.toStdString());
        messages.clear();
        // One call scripts one dialog, so it is repeated for each case.
        choose(c.chosen);
        w.INVENTORYCHANGE();
        EXPECT_EQ(boxesOf(messages), c.boxes);
        EXPECT_EQ(ActiveInventoryFile, program("POS/POSINV.DBF"));
        EXPECT_EQ(LocationCode, "POS");
        EXPECT_EQ(DataFolder, program("POS/"));
    }
    EXPECT_TRUE(opened.isEmpty());

    messages.clear();
    // Passing the folder also checks where the dialog starts: in the program folder, not in the
    // data folder of the active location.
    choose(program("GH4/GH4INV.DBF"), ProgramFolder);
    w.INVENTORYCHANGE();
    // File, code, data folder and search folder have to change together, otherwise later commands
    // would mix the tables of two locations.
    EXPECT_EQ(ActiveInventoryFile, program("GH4/GH4INV.DBF"));
    EXPECT_EQ(LocationCode, "GH4");
    EXPECT_EQ(DataFolder, program("GH4/"));
    EXPECT_EQ(platform::searchFolder(), program("GH4/"));
    EXPECT_TRUE(w.windowTitle().endsWith("  -  STORE GH4"));
    const std::vector<Box> selected = {
        {"INVENTORY SELECTED",
         "GH4 will be the default inventory until a different one is selected or created."}};
    EXPECT_EQ(boxesOf(messages), selected);
    EXPECT_EQ(opened, QStringList{program("GH4/GH4INV.DBF")});
}

TEST_F(InventoryFilesTest, DeleteAsksForLevelFourAndConfirmationAndSparesTheActiveInventory)
{
    makeLocation("JK5", program("JK5/"));
    STANDARDSHELLWINDOW w;

    // Below level 4: the access refusal only.
    messages.clear();
    AccessLevel = 3;
    w.INVENTORYDELETE();
    // Asserted, not just expected, because last() below needs at least one box.
    ASSERT_EQ(messages.boxes().size(), 1u) << boxTexts(messages);
    EXPECT_EQ(messages.last().title, "LEVEL 3 USER");
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // No to the warning, then Yes and a cancelled dialog.
    AccessLevel = 4;
    // A single dialog is scripted for two passes. The No pass must end before any dialog opens,
    // leaving the script for the Yes pass, and the count of one after the loop confirms it.
    choose(QString());
    for (MessageReply reply : {MessageReply::No, MessageReply::Yes}) {
        messages.clear();
        messages.answer(reply);
        w.INVENTORYDELETE();
        const std::vector<Box> warning = {
            {"WARNING", "You are about to delete an inventory file. This will be a permanent "
                        "deletion. Are you sure you want to proceed?"}};
        EXPECT_EQ(boxesOf(messages), warning);
    }
    EXPECT_EQ(dialogs.shown().size(), 1);

    // The active inventory is refused.
    ActiveInventoryFile = program("JK5/JK5INV.DBF");
    messages.clear();
    messages.answer(MessageReply::Yes);
    choose(program("jk5/jk5inv.dbf"));
    w.INVENTORYDELETE();
    ASSERT_EQ(messages.boxes().size(), 2u) << boxTexts(messages);
    EXPECT_EQ(messages.last().title, "DELETE INVENTORY");
    EXPECT_EQ(messages.last().text, "Sorry - cannot delete the active inventory. Please select "
                                    "another active inventory before deleting this one.");
    EXPECT_TRUE(QFile::exists(program("JK5/JK5INV.DBF")));
    EXPECT_EQ(setupRecords("JK5"), 1);
    // The flag may be raised only when a setup record was really deleted, and here the record is
    // still there.
    EXPECT_FALSE(RebuildFlags[RebuildSetup]);
}

TEST_F(InventoryFilesTest, DeleteRemovesOnlyTheLocationsOwnFiles)
{
    // The folders and what each must lose and keep. Own files: the
    // inventory, its transfers, its exchange files, and - in a folder of its
    // own - the sales logs, drawer totals, back orders and purchase orders.
    makeLocation("LM6", program("LM6/"));
    // NP7 gets a folder of its own like LM6, but notes.txt below is a foreign file in it. QR8 and
    // ST9 share one folder.
    makeLocation("NP7", program("NP7/"));
    makeLocation("QR8", program("SHARED/"));
    makeLocation("ST9", program("SHARED/"));
    makeLocation("UV1", program()); // in the program folder
    makeLocation("WX2", root());    // in the folder above it
    for (const QString &f :
         {program("LM6/LEVELS.LM6"), program("LM6/SALES001.LM6"), program("LM6/PO/PO1001.LM6"),
          program("LM6/currency.cfg"), program("NP7/notes.txt"), program("NP7/LEVELS.NP7"),
          program("SHARED/LEVELS.QR8"), program("UV1TRANS.DBF")})
        ASSERT_TRUE(writeFile(f, "x"));

    struct Case {
        QString code;
        QString chosen;
        QStringList gone;
        QStringList kept;
    };
    // LM6 loses its whole folder, currency.cfg included. For NP7 the foreign notes.txt keeps the
    // folder, so the location's files go one by one. In SHARED only names carrying the code may
    // go: QR8TRANS.DBF by its start and LEVELS.QR8 by its extension, while SALES001.DBF has
    // neither and still serves ST9. UV1 and WX2 lie beside the program's own tables and settings,
    // where the same restraint applies.
    const Case cases[] = {
        {"LM6", program("LM6/LM6INV.DBF"), {program("LM6")}, {}},
        {"NP7",
         program("NP7/np7inv.dbf"),
         {program("NP7/NP7INV.DBF"), program("NP7/NP7INV.CDX"), program("NP7/NP7INV.FPT"),
          program("NP7/LEVELS.NP7"), program("NP7/SALES001.DBF"), program("NP7/TOTAL001.DBF"),
          program("NP7/BACKORD.DBF"), program("NP7/NP7TRANS.DBF"), program("NP7/PO")},
         {program("NP7/notes.txt")}},
        {"QR8",
         program("SHARED/QR8INV.DBF"),
         {program("SHARED/QR8INV.DBF"), program("SHARED/QR8INV.CDX"),
          program("SHARED/QR8TRANS.DBF"), program("SHARED/LEVELS.QR8")},
         {program("SHARED/ST9INV.DBF"), program("SHARED/ST9TRANS.DBF"),
          program("SHARED/SALES001.DBF"), program("SHARED/BACKORD.DBF"), program("SHARED/PO")}},
        {"UV1",
         program("UV1INV.DBF"),
         {program("UV1INV.DBF"), program("UV1INV.CDX"), program("UV1TRANS.DBF")},
         {program("SETUP.DBF"), program("USERS.DBF"), program("SALES001.DBF"), program("PO"),
          program("POS/POSINV.DBF")}},
        {"WX2",
         root() + "WX2INV.DBF",
         {root() + "WX2INV.DBF", root() + "WX2TRANS.DBF"},
         {program("SETUP.DBF"), root() + "settings/Tolvane40.ini", root() + "SALES001.DBF"}},
    };
    STANDARDSHELLWINDOW w;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        // The previous case leaves the flag set, so without this reset the later cases would pass
        // on an old value.
        RebuildFlags[RebuildSetup] = false;
        // Establishes that the record exists beforehand, so the zero after the deletion means
        // something.
        ASSERT_EQ(setupRecords(c.code), 1);
        messages.clear();
        messages.answer(MessageReply::Yes);
        choose(c.chosen);
        w.INVENTORYDELETE();
        // The warning and the DONE box only. A folder that could not be removed would add a third
        // box, and its text is printed on failure.
        ASSERT_EQ(messages.boxes().size(), 2u) << boxTexts(messages);
        EXPECT_EQ(messages.last().title, "DONE");
        EXPECT_EQ(messages.last().text, c.code + " inventory deleted.");
        // The lists mix files and folders, and QFileInfo::exists() answers for both.
        for (const QString &f : c.gone)
            EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
        for (const QString &f : c.kept)
            EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
        EXPECT_EQ(setupRecords(c.code), 0);
        EXPECT_TRUE(RebuildFlags[RebuildSetup]);
    }
    // Moved to the trash, not erased.
    EXPECT_TRUE(QFile::exists(trash("LM6/LM6INV.DBF")));
    // The folder arrives in the trash under its own name with its subfolders intact, so a purchase
    // order can be found at the same relative path.
    EXPECT_TRUE(QFile::exists(trash("LM6/PO/PO1001.LM6")));
    // The other locations keep their records.
    EXPECT_EQ(setupRecords("ST9"), 1);
    EXPECT_EQ(setupRecords("POS"), 1);
    EXPECT_EQ(ActiveInventoryFile, program("POS/POSINV.DBF"));
}

TEST_F(InventoryFilesTest, DeleteReportsAFolderThatCannotBeRemovedAndGoesOn)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root removes files from read-only folders";
    // A folder whose entries cannot be changed: neither moved nor emptied.
    makeLocation("YZ3", program("LOCKED/YZ3/"));
    STANDARDSHELLWINDOW w;
    // Must follow makeLocation, which writes into this folder. Read and execute rights still let
    // the entries be listed and opened, but removing or renaming one needs write permission on the
    // folder that holds it.
    QFile::setPermissions(program("LOCKED/YZ3"), QFile::ReadOwner | QFile::ExeOwner);
    messages.clear();
    messages.answer(MessageReply::Yes);
    choose(program("LOCKED/YZ3/YZ3INV.DBF"));
    w.INVENTORYDELETE();
    // Write permission returns before any check is made, so the files can be cleaned up with the
    // rest of the station's tree whatever the outcome.
    QFile::setPermissions(program("LOCKED/YZ3"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The error does not end the command: DONE still follows. The message names the folder without
    // a trailing slash.
    const std::vector<Box> expected = {
        {"WARNING", "You are about to delete an inventory file. This will be a permanent "
                    "deletion. Are you sure you want to proceed?"},
        {"FILE ERROR", "Error - Failed to remove folder. To recover all disk space used by the "
                       "inventory delete the folder named " +
                           program("LOCKED/YZ3")},
        {"DONE", "YZ3 inventory deleted."},
    };
    EXPECT_EQ(boxesOf(messages), expected);
    // The two results differ on purpose: the inventory file stays on disk, yet its setup record is
    // gone, so the location no longer counts as set up.
    EXPECT_TRUE(QFile::exists(program("LOCKED/YZ3/YZ3INV.DBF")));
    EXPECT_EQ(setupRecords("YZ3"), 0);
}

TEST(TempPath, IsThePlatformsTemporaryFolderWithATrailingSeparator)
{
    // Declared before the environment override, so the override is undone first and TMPDIR does
    // not outlive the folder it names.
    testsupport::TempFolder tmp{"tolvane_tempdir"};
    const QString folder = QString::fromStdString(tmp.path());
    ScopedEnv tmpdir("TMPDIR", folder);
    EXPECT_EQ(STANDARDSHELLWINDOW::GETTEMPPATH(), folder + "/");
}

} // namespace
