// The table set at start-up: what an empty folder gets, that a second run
// changes nothing, the structure checks, a new location's setup record and
// the values loaded from it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>

#include "common/clock.h"
#include "common/globals.h"
#include "common/inifile.h"
#include "support/manual_clock.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "tables/layouts.h"
#include "tables/mkfiles.h"
#include "xbase/dbf.h"

namespace
{

// Runs MKFILES over a temporary program folder and checks the tables, indexes, folders and
// program-wide values it leaves. SetUp makes the folders that must exist beforehand, points the
// globals and the environment at them and installs a fixed clock; TearDown resets the globals so
// nothing reaches the next test. Later tests usually run MKFILES once to get a full set, change or
// remove something, and run it again to see the reaction. Reading back goes through separate
// DBSERVER objects, and ScriptedMessages shows whether anything was asked.
class MkfilesTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_mkfiles"};
    ScriptedMessages messages;
    // Fixed because the name of the monthly orders table contains the clock's month and year.
    ManualClock clock{QDateTime(QDate(2024, 1, 31), QTime(9, 0))};
    std::unique_ptr<INIFILESPEC> ini;
    // Supplies the first user's password. A call without hooks leaves that user with none.
    MKFILESHOOKS hooks{[] { return QStringLiteral("S3CRET"); }};

    QString root() const { return QString::fromStdString(tmp.path()) + "/"; }
    QString program(const QString &name = {}) const { return root() + "prog/" + name; }
    // The data folder lies inside the program folder, so a snapshot of the program folder covers
    // both.
    QString data(const QString &name = {}) const { return program("POS/") + name; }

    void SetUp() override
    {
        // Cleared first, because the globals set further down would be lost by a later reset.
        resetProgramValues();
        installService<Clock>(&clock);
        // What start-up has made before the table set runs.
        QDir().mkpath(data());
        QDir().mkpath(program("E_COMMERCE"));
        QDir().mkpath(root() + "settings");
        qputenv("TOLVANE_HOME", program().toLocal8Bit());
        qputenv("TOLVANE_SETTINGS", (root() + "settings/").toLocal8Bit());
        ProgramFolder = program();
        DataFolder = data();
        SettingsFolder = root() + "settings/";
        LocationCode = "POS";
        StationCode = "001";
        ini = std::make_unique<INIFILESPEC>(SettingsFolder + "Tolvane40.ini");
        // Borrowed: the fixture's ini owns the object and has to live as long as MKFILES may use
        // it.
        SettingsIni = ini.get();
    }
    void TearDown() override
    {
        installService<Clock>(nullptr);
        resetProgramValues();
    }

    static quint32 records(const QString &file)
    {
        DBSERVER s(file, true);
        return s.RecCount();
    }

    // Every file under the program folder with its bytes.
    std::map<QString, QByteArray> snapshot() const
    {
        std::map<QString, QByteArray> files;
        // Goes into subfolders and takes hidden files too. The settings folder lies outside the
        // program folder, so the ini file isn't part of the comparison.
        QDirIterator it(program(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            f.open(QIODevice::ReadOnly);
            // The key is the full path, which keeps PO.DBF in the program folder apart from the
            // one in the data folder.
            files[f.fileName()] = f.readAll();
        }
        return files;
    }

    // Replaces a table by one of the layout's fields with `change` applied.
    static void remake(const QString &file, const QString &layout,
                       const std::function<void(std::vector<xbase::FieldDef> &)> &change)
    {
        std::vector<xbase::FieldDef> fields = layoutFieldDefs(layout);
        change(fields);
        // Only the table file is replaced. The new one has no records, and an index file beside it
        // stays as it was.
        QFile::remove(file);
        ASSERT_TRUE(xbase::Table::create(file.toStdString(), fields).ok());
    }

    // Rewrites fields of the first setup record.
    void editSetup(const std::map<QString, QVariant> &values)
    {
        // Works on the first record only, which is the one for location POS; MKFILES must have
        // made the table before.
        DBSERVER s(program("SETUP.DBF"), false);
        s.GoTop();
        for (const auto &[name, value] : values)
            ASSERT_TRUE(s.FieldPut(name, value)) << name.toStdString();
        s.Commit();
    }
};

TEST_F(MkfilesTest, EmptyFolderGetsEveryTableFolderAndDefaultRecord)
{
    MKFILES(nullptr, hooks);
    EXPECT_EQ(messages.count(), 0u);

    // Table, records it starts with.
    const std::vector<std::pair<QString, quint32>> tables = {
        {program("PRNT.DBF"), 0},       {program("E_COMMERCE/January_2024_orders.dbf"), 1},
        {program("FASTKEYS.DBF"), 650}, {program("SUPPLIER.DBF"), 1},
        {program("RMA.DBF"), 1},        {program("USERS.DBF"), 1},
        {program("STAFF.DBF"), 0},      {program("NUMBERS.DBF"), 1},
        {program("CLIENTS.DBF"), 0},    {data("PO/PO.DBF"), 0},
        {program("PO.DBF"), 0},         {program("DEPT.DBF"), 0},
        {program("CATEGORY.DBF"), 0},   {program("INVOICES.DBF"), 0},
        {program("SETUP.DBF"), 1},      {data("BACKORD.DBF"), 0},
        {data("SALES001.DBF"), 0},      {data("POSTRANS.DBF"), 0},
        {data("TOTAL001.DBF"), 0},
    };
    for (const auto &[file, count] : tables) {
        // Existence is asserted before records() opens the file, so a missing table is reported by
        // its name.
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_EQ(records(file), count) << file.toStdString();
        // The header says whether the table has its structural index.
        QFile table(file);
        ASSERT_TRUE(table.open(QIODevice::ReadOnly));
        const QFileInfo info(file);
        // Name filters ignore case by default, so the lower-case pattern also finds SUPPLIER.CDX.
        const bool indexed = !QDir(info.path())
                                  .entryList({info.completeBaseName() + QStringLiteral(".cdx")})
                                  .isEmpty();
        // Reading 29 bytes makes index 28 the last one. The flag and the index file have to agree
        // both ways: a set bit without a file fails just like a file without the bit.
        EXPECT_EQ(table.read(29).at(28) & 1, indexed ? 1 : 0) << file.toStdString();
    }
    for (const QString &folder : {data("BACKUP"), program("Reprint"), program("PICS"), data("PO")})
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
    for (const char *index : {"SUPPLIER.CDX", "USERS.CDX", "STAFF.CDX", "CLIENTS.CDX",
                              "INVOICES.CDX", "POS/BACKORD.CDX"})
        EXPECT_TRUE(QFile::exists(program(index))) << index;

    {
        DBSERVER keys(program("FASTKEYS.DBF"), true);
        // The first and the last of the 650 keys stand for the whole series, where key n has n as
        // both number and name.
        for (quint32 n : {1u, 650u}) {
            keys.GoTo(n);
            EXPECT_EQ(keys.FieldGet("KEYNUM").toString().trimmed(), QString::number(n));
            EXPECT_EQ(keys.FieldGet("KEYNAME").toString().trimmed(), QString::number(n));
            EXPECT_EQ(keys.FieldGet("UNITPRICE1").toString().trimmed(), "0.00");
            for (const char *f : {"CREDIT", "TAX1", "TAX2", "CATKEY"})
                EXPECT_EQ(keys.FieldGet(f).toString().trimmed(), "FALSE") << f;
            EXPECT_TRUE(keys.FieldGet("PLU").toString().trimmed().isEmpty());
        }
    }
    {
        DBSERVER users(program("USERS.DBF"), true);
        users.GoTop();
        EXPECT_EQ(users.FieldGet("USERNAM").toString().trimmed(), "TRIAL USER");
        EXPECT_EQ(users.FieldGet("P_WORD").toString().trimmed(), "S3CRET");
        EXPECT_EQ(users.FieldGet("PRV").toDouble(), 4);
        EXPECT_TRUE(users.FieldGet("PWCHANGE").toBool());
    }
    // The user list is filled in the same run that creates the first user.
    ASSERT_EQ(UserList.size(), 1);
    EXPECT_EQ(UserList[0].name.trimmed(), "TRIAL USER");
    {
        DBSERVER numbers(program("NUMBERS.DBF"), true);
        numbers.GoTop();
        EXPECT_EQ(numbers.FieldGet("LASTINVNO").toDouble(), 1000);
        EXPECT_EQ(numbers.FieldGet("LASTCUSTNO").toDouble(), 1000);
        EXPECT_EQ(numbers.FieldGet("LAST_PO").toDouble(), 1000);
        // This counter starts at 0, unlike the three before it, which start at 1000.
        EXPECT_EQ(numbers.FieldGet("LAST_RMA").toDouble(), 0);
    }
    {
        DBSERVER setup(program("SETUP.DBF"), true);
        setup.GoTop();
        EXPECT_EQ(setup.FieldGet("LOC").toString().trimmed(), "POS");
        EXPECT_TRUE(setup.FieldGet("CARRYCSZ").toBool());
        EXPECT_FALSE(setup.FieldGet("ACTIVE").toBool());
        EXPECT_DOUBLE_EQ(setup.FieldGet("MINIMUM_COIN").toDouble(), 0.01);
        EXPECT_DOUBLE_EQ(setup.FieldGet("GIFTCARDMAXN").toDouble(), 250.0);
    }
    // The globals already reflect the new default setup record after this first run, with no
    // restart needed.
    EXPECT_DOUBLE_EQ(MinimumCoin, 0.01);
    EXPECT_FALSE(PasswordsRequired);
    EXPECT_FALSE(DayFirstDates);
    EXPECT_TRUE(PinPadDownloadDue);
    EXPECT_EQ(BarcodePrinter, "None");
    EXPECT_EQ(BarcodePrinterPort, "None");
    EXPECT_EQ(ini->GETSTRING("POS", "Fast Scan"), "TRUE");
    EXPECT_EQ(ini->GETSTRING("POS", "Item List Edit"), "TRUE");
    for (bool flag : RebuildFlags)
        EXPECT_FALSE(flag);
}

TEST_F(MkfilesTest, SecondRunChangesNothing)
{
    MKFILES(nullptr, hooks);
    const auto before = snapshot();
    // Guards against an empty comparison: if the snapshot found no files, the checks below would
    // pass without testing anything.
    ASSERT_GT(before.size(), 20u);
    MKFILES(nullptr, hooks);
    const auto after = snapshot();
    EXPECT_EQ(messages.count(), 0u);
    // Equal counts, together with every earlier path being found again, mean that no file was
    // added or lost. at() throws if a path has gone.
    ASSERT_EQ(after.size(), before.size());
    for (const auto &[file, bytes] : before)
        EXPECT_TRUE(after.at(file) == bytes) << file.toStdString();
    for (bool flag : RebuildFlags)
        EXPECT_FALSE(flag);
}

// No password is built in: without one supplied the first user has none and
// passwords cannot lock anybody out.
TEST_F(MkfilesTest, FirstUserHasNoPasswordUnlessOneIsSupplied)
{
    MKFILES(nullptr);
    // The user record is still written, only with a blank password. UserList stays empty in that
    // case, as the last check shows.
    DBSERVER users(program("USERS.DBF"), true);
    users.GoTop();
    EXPECT_EQ(users.FieldGet("USERNAM").toString().trimmed(), "TRIAL USER");
    EXPECT_TRUE(users.FieldGet("P_WORD").toString().trimmed().isEmpty());
    EXPECT_TRUE(UserList.isEmpty());
}

TEST_F(MkfilesTest, WrongStructuresRaiseExactlyTheirRebuildFlags)
{
    MKFILES(nullptr, hooks);
    // Clients without LBILLED in 32nd place, a sales log of 29 fields, a
    // setup table of 55 fields.
    remake(program("CLIENTS.DBF"), "CLIENT", [](auto &f) { f.erase(f.begin() + 31); });
    remake(data("SALES001.DBF"), "SALESLOG", [](auto &f) { f.pop_back(); });
    remake(program("SETUP.DBF"), "SETUP", [](auto &f) { f.push_back({"EXTRA", 'C', 5, 0}); });
    {
        DBSERVER s(program("SETUP.DBF"), false);
        // The remade setup table is empty, so it needs a record for the current location before
        // the next run.
        ASSERT_TRUE(s.Append());
        s.FieldPut("LOC", QString("POS"));
        s.FieldPut("DISC4CASH", 2.5);
        s.FieldPut("COMPANY", QString("  main street shop  "));
        s.Commit();
    }
    MKFILES(nullptr, hooks);
    std::array<bool, RebuildGroupCount> expected{};
    expected[RebuildClients] = expected[RebuildSalesLog] = expected[RebuildSetup] = true;
    // Comparing the whole array also catches a flag raised for a group that is in order.
    EXPECT_EQ(RebuildFlags, expected);
    // The record holds 2.5, yet the rate stays 0 while the setup structure is wrong. The store
    // name is loaded all the same, trimmed and in capitals.
    EXPECT_EQ(CashDiscountRate, 0);
    EXPECT_EQ(StoreName, "MAIN STREET SHOP");
}

TEST_F(MkfilesTest, SetupRecordLoadsTheProgramWideValues)
{
    MKFILES(nullptr, hooks);
    // The first run is needed to create the record edited here; the values reach the globals only
    // with the second.
    editSetup({{"ACTIVE", true},
               {"UK_DATE", true},
               {"STAFF_ID", true},
               {"VAT", true},
               {"STATE", QString("Qc")},
               {"TAX1NAME", QString("GST")},
               {"TAX1", 5.0},
               {"TAX2", 9.975},
               {"DISC4CASH", 2.5},
               {"MINIMUM_COIN", 0.05}});
    MKFILES(nullptr, hooks);
    EXPECT_TRUE(PasswordsRequired);
    EXPECT_TRUE(DayFirstDates);
    EXPECT_TRUE(StaffIdRequired);
    EXPECT_TRUE(TaxIncludedPrices);
    // Follows from the state: "Qc" is recognised whatever its case.
    EXPECT_TRUE(QuebecFlag);
    EXPECT_EQ(SaleTax1Name.trimmed(), "GST");
    EXPECT_DOUBLE_EQ(SaleTax1Rate, 5.0);
    EXPECT_DOUBLE_EQ(SaleTax2Rate, 9.975);
    EXPECT_DOUBLE_EQ(CashDiscountRate, 2.5);
    EXPECT_DOUBLE_EQ(MinimumCoin, 0.05);

    // A location whose record has ACTIVE off keeps what the last one left.
    editSetup({{"ACTIVE", false}});
    MKFILES(nullptr, hooks);
    // Still true from the run before, since nothing in between reset the globals.
    EXPECT_TRUE(PasswordsRequired);
}

TEST_F(MkfilesTest, QuebecTestIsContainmentInTheListOfNames)
{
    // The state is trimmed and compared without regard to case. "BEC" counts because it is part of
    // a listed name. Blanks need a rule of their own: trimmed to nothing, they would be contained
    // in any text, but the answer must be false.
    const std::vector<std::pair<QString, bool>> cases = {
        {"Qc   ", true}, {"pq", true},       {"Quebec", true}, {QString::fromUtf8("québec"), true},
        {"BEC", true},   {"Ontario", false}, {"ON", false},    {"   ", false},
    };
    for (const auto &[state, expected] : cases)
        EXPECT_EQ(isQuebecState(state), expected) << state.toStdString();
}

TEST_F(MkfilesTest, NewLocationGetsACopyOfTheFirstRecordOnce)
{
    MKFILES(nullptr, hooks);
    editSetup({{"ACTIVE", true}, {"COMPANY", QString("First Shop")}});
    // Set by hand so that the check after the run shows it being switched off, not merely left at
    // its default.
    PasswordsRequired = true;
    // Lower case on purpose: the setup record gets ABC, while the transaction file keeps the code
    // as given, abcTRANS.DBF.
    LocationCode = "abc";
    DataFolder = program("ABC/");
    QDir().mkpath(DataFolder);
    MKFILES(nullptr, hooks);
    // On the run that makes the copy passwords are off, although the copied record has ACTIVE on;
    // the following run reads that record and turns them on.
    EXPECT_FALSE(PasswordsRequired);
    EXPECT_EQ(StoreName, "FIRST SHOP");
    EXPECT_TRUE(QFile::exists(program("ABC/abcTRANS.DBF")));
    {
        DBSERVER setup(program("SETUP.DBF"), true);
        ASSERT_EQ(setup.RecCount(), 2u);
        setup.GoTo(2);
        EXPECT_EQ(setup.FieldGet("LOC").toString().trimmed(), "ABC");
        EXPECT_EQ(setup.FieldGet("COMPANY").toString().trimmed(), "First Shop");
    }
    MKFILES(nullptr, hooks);
    EXPECT_EQ(records(program("SETUP.DBF")), 2u);
    EXPECT_TRUE(PasswordsRequired); // the copy carries ACTIVE on
    EXPECT_EQ(messages.count(), 0u);
}

// The default record belongs to location POS even when another location
// starts first; that location's own copy follows on its next run.
TEST_F(MkfilesTest, FirstStartAtAnotherLocationWritesThePosRecordFirst)
{
    LocationCode = "ABC";
    DataFolder = program("ABC/");
    QDir().mkpath(DataFolder);
    MKFILES(nullptr, hooks);
    {
        DBSERVER setup(program("SETUP.DBF"), true);
        // Only one record so far: the run that writes the default record doesn't also add one for
        // ABC.
        ASSERT_EQ(setup.RecCount(), 1u);
        setup.GoTop();
        EXPECT_EQ(setup.FieldGet("LOC").toString().trimmed(), "POS");
    }
    // The default values apply here even though the record belongs to another location.
    EXPECT_DOUBLE_EQ(MinimumCoin, 0.01);
    EXPECT_FALSE(PasswordsRequired);

    // Changed between the runs, so the name in record 2 shows that the copy is taken from the
    // record as it stands at the second run.
    editSetup({{"COMPANY", QString("First Shop")}});
    MKFILES(nullptr, hooks);
    {
        DBSERVER setup(program("SETUP.DBF"), true);
        ASSERT_EQ(setup.RecCount(), 2u);
        setup.GoTop();
        EXPECT_EQ(setup.FieldGet("LOC").toString().trimmed(), "POS");
        setup.GoTo(2);
        EXPECT_EQ(setup.FieldGet("LOC").toString().trimmed(), "ABC");
        EXPECT_EQ(setup.FieldGet("COMPANY").toString().trimmed(), "First Shop");
        // Never edited in this test, so it shows that the copy takes the other fields along too.
        EXPECT_DOUBLE_EQ(setup.FieldGet("GIFTCARDMAXN").toDouble(), 250.0);
    }
    EXPECT_EQ(StoreName, "FIRST SHOP");
    MKFILES(nullptr, hooks);
    // With its own record in place, ABC gets no second copy.
    EXPECT_EQ(records(program("SETUP.DBF")), 2u);
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(MkfilesTest, SupplierTableWithoutIndexGetsOnlyTheIndex)
{
    MKFILES(nullptr, hooks);
    QFile::remove(program("SUPPLIER.CDX"));
    MKFILES(nullptr, hooks);
    // Still one record: the table is neither made anew nor given its starting record twice.
    EXPECT_EQ(records(program("SUPPLIER.DBF")), 1u);
    DBSERVER s(program("SUPPLIER.DBF"), true);
    ASSERT_TRUE(s.SetIndex(program("SUPPLIER.CDX")));
    EXPECT_EQ(s.OrderCount(), 10);
    // Orders are counted from 1, so this is the first of the ten.
    EXPECT_EQ(s.OrderName(1), "SUPPLIER");
}

TEST_F(MkfilesTest, SamplePicturesMoveOnlyIntoANewPicsFolder)
{
    // Each file contains its own name, which makes it easy to tell from the "mine" already in the
    // data folder.
    for (const char *name : {"BALM.JPG", "TENT.JPG", "currency.cfg"})
        testsupport::writeAll(program(name).toStdString(), name);
    // Already in the data folder: not overwritten, and left in place.
    testsupport::writeAll(data("currency.cfg").toStdString(), "mine");
    MKFILES(nullptr, hooks);
    EXPECT_TRUE(QFile::exists(program("PICS/BALM.JPG")));
    EXPECT_TRUE(QFile::exists(program("PICS/TENT.JPG")));
    EXPECT_FALSE(QFile::exists(program("BALM.JPG")));
    EXPECT_TRUE(QFile::exists(program("currency.cfg")));
    EXPECT_EQ(testsupport::readAll(data("currency.cfg").toStdString()), "mine");

    // A PICS folder holding any file leaves the pictures where they are.
    testsupport::writeAll(program("ROPE.JPG").toStdString(), "rope");
    // Removed so that an existing copy can't be the reason for leaving currency.cfg alone. Its
    // continued absence after the run shows that the whole step is skipped, not just the pictures.
    QFile::remove(data("currency.cfg"));
    MKFILES(nullptr, hooks);
    EXPECT_TRUE(QFile::exists(program("ROPE.JPG")));
    EXPECT_FALSE(QFile::exists(program("PICS/ROPE.JPG")));
    EXPECT_FALSE(QFile::exists(data("currency.cfg")));
}

} // namespace
