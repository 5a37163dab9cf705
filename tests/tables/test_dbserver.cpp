// The server class: values seen as QString/QVariant, notices to bound
// windows, and the construction steps record classes share.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/paths.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "xbase/codepage.h"

namespace
{

const std::vector<xbase::FieldDef> kClientFields = {
    {"LNAME", 'C', 16, 0},    {"BALANCE", 'N', 12, 2}, {"LPURCHASE", 'D', 8, 0},
    {"TAXEXEMPT", 'L', 1, 0}, {"NOTES", 'M', 10, 0},
};

// A record class as the store's classes are written: defaults, an index
// list and an order to select after opening.
class TESTCLIENTS : public DBSERVER
{
  public:
    explicit TESTCLIENTS(const QString &folder, const QString &file = {},
                         std::optional<bool> shared = std::nullopt, bool networkPaths = false)
    {
        CDBFPATH = folder;
        CNAME = QStringLiteral("CLIENTS.DBF");
        NORDER = 2;
        keepsNetworkPaths_ = networkPaths;
        init(file, shared);
    }
    QList<INDEXENTRY> INDEXLIST() const override { return {{QStringLiteral("CLIENTS"), {}, {}}}; }
    const QString &folderValue() const { return CDBFPATH; }
    const QString &nameValue() const { return CNAME; }
};

class DbServerTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_dbserver"};
    QString folder() const { return QString::fromStdString(tmp.path()) + "/"; }
    QString table() const { return folder() + "CLIENTS.DBF"; }
    void SetUp() override
    {
        ASSERT_TRUE(xbase::Table::create(table().toStdString(), kClientFields).ok());
    }
};

} // namespace

TEST_F(DbServerTest, ValuesRoundTripAsQtTypes)
{
    {
        DBSERVER s(table(), false);
        ASSERT_TRUE(s.Used()) << s.Status().toStdString();
        ASSERT_TRUE(s.Append());
        EXPECT_TRUE(s.FieldPut("lname", QStringLiteral("Crème brûlée €")));
        EXPECT_TRUE(s.FieldPut("BALANCE", 1234.565));
        EXPECT_TRUE(s.FieldPut("LPURCHASE", QDate(2026, 12, 21)));
        EXPECT_TRUE(s.FieldPut("TAXEXEMPT", true));
        EXPECT_TRUE(s.FieldPut("NOTES", QStringLiteral("Première ligne\r\nSeconde")));
        EXPECT_FALSE(s.FieldPut("BALANCE", QStringLiteral("twelve")));
        EXPECT_FALSE(s.Status().isEmpty());
        EXPECT_FALSE(s.FieldPut("NOSUCH", 1));
        EXPECT_TRUE(s.Status().contains("NOSUCH"));
        ASSERT_TRUE(s.Append());
        ASSERT_TRUE(s.Close());
    }
    // The table holds Windows-1252 bytes.
    xbase::Table raw;
    ASSERT_TRUE(raw.open(table().toStdString()).ok());
    ASSERT_TRUE(raw.goTo(1).ok());
    std::string bytes;
    ASSERT_TRUE(raw.getText("LNAME", bytes).ok());
    EXPECT_EQ(bytes, xbase::utf8ToCp1252("Crème brûlée €"));
    ASSERT_TRUE(raw.close().ok());

    DBSERVER s(table());
    ASSERT_TRUE(s.Used());
    EXPECT_TRUE(s.Shared());
    ASSERT_TRUE(s.GoTop());
    EXPECT_EQ(s.FieldGet("LNAME").toString(), QStringLiteral("Crème brûlée €  "))
        << "character fields keep their padding";
    EXPECT_DOUBLE_EQ(s.FieldGet("BALANCE").toDouble(), 1234.57);
    EXPECT_EQ(s.FieldGet("LPURCHASE").toDate(), QDate(2026, 12, 21));
    EXPECT_EQ(s.FieldGet("TAXEXEMPT").toBool(), true);
    EXPECT_EQ(s.FieldGet("NOTES").toString(), QStringLiteral("Première ligne\r\nSeconde"));
    ASSERT_TRUE(s.Skip());
    EXPECT_FALSE(s.FieldGet("LPURCHASE").toDate().isValid()) << "a blank date is a null date";
    EXPECT_EQ(s.FieldGet(5).toString(), QString());
    EXPECT_EQ(s.FieldPos("balance"), 2);
    EXPECT_EQ(s.FieldName(3), QStringLiteral("LPURCHASE"));
    EXPECT_EQ(s.FCount(), 5);
    EXPECT_FALSE(s.FieldPut("LNAME", QStringLiteral("x"))) << "shared writes need the lock";
    ASSERT_TRUE(s.RLock());
    EXPECT_TRUE(s.FieldPut("LNAME", QStringLiteral("x")));
    EXPECT_TRUE(s.Unlock());
}

// A record appended with its values holds them as FieldPut stores them;
// a value FieldPut refuses leaves its field blank and says why, and the
// numbers read back as StoredValue foretells.
TEST_F(DbServerTest, AppendRecordStoresItsValuesAsFieldPutWould)
{
    QList<int> codes; // outlives the server, which sends a last notice as it closes
    DBSERVER s(table(), true);
    ASSERT_TRUE(s.Used()) << s.Status().toStdString();
    QObject::connect(&s, &DBSERVER::notice, [&](int code, const QVariant &) { codes << code; });
    ASSERT_TRUE(s.Append());
    codes.clear();
    ASSERT_TRUE(s.AppendRecord({{"LNAME", QStringLiteral("Crème brûlée and a name too long")},
                                {"BALANCE", 10.0},
                                {"BALANCE", 1234.565},
                                {"LPURCHASE", QDate(2026, 12, 21)},
                                {"TAXEXEMPT", true},
                                {"NOTES", QStringLiteral("Memo text")},
                                {"NOSUCH", 1}}));
    EXPECT_TRUE(s.Status().contains("NOSUCH")) << s.Status().toStdString();
    EXPECT_EQ(s.RecNo(), 2u);
    EXPECT_EQ(codes.value(0), DBSERVER::NoticeAppend);
    // A text, and a number too wide for the field (as another program may
    // have stored it in a field of the same size).
    quint32 record = 2;
    for (const QVariant &refused :
         {QVariant(QStringLiteral("twelve")), QVariant(6666666666666.0)}) {
        EXPECT_TRUE(s.AppendRecord({{"BALANCE", refused}, {"LNAME", QStringLiteral("kept")}}));
        EXPECT_TRUE(s.Status().contains("BALANCE")) << "a refused value is reported";
        EXPECT_EQ(s.RecNo(), ++record) << "and the record is appended without it";
        EXPECT_DOUBLE_EQ(s.FieldGet("BALANCE").toDouble(), 0);
        EXPECT_EQ(s.FieldGet("LNAME").toString().trimmed(), QStringLiteral("kept"));
        EXPECT_FALSE(s.FieldPut("BALANCE", refused));
        EXPECT_DOUBLE_EQ(s.FieldGet("BALANCE").toDouble(), 0) << "FieldPut refuses it alike";
    }
    ASSERT_TRUE(s.GoTo(2));
    EXPECT_EQ(s.FieldGet("LNAME").toString(), QStringLiteral("Crème brûlée and"));
    EXPECT_DOUBLE_EQ(s.FieldGet("BALANCE").toDouble(), 1234.57) << "the last value given holds";
    EXPECT_DOUBLE_EQ(s.StoredValue("BALANCE", 1234.565).toDouble(), 1234.57);
    EXPECT_DOUBLE_EQ(s.StoredValue("BALANCE", QStringLiteral("twelve")).toDouble(), 0);
    EXPECT_EQ(s.StoredValue("LNAME", QStringLiteral("x")).toString(), QStringLiteral("x"));
    EXPECT_EQ(s.FieldGet("LPURCHASE").toDate(), QDate(2026, 12, 21));
    EXPECT_EQ(s.FieldGet("TAXEXEMPT").toBool(), true);
    EXPECT_EQ(s.FieldGet("NOTES").toString(), QStringLiteral("Memo text"));
    EXPECT_EQ(s.LastRec(), 4u);
}

TEST_F(DbServerTest, NoticesReachBoundWindowsUnlessSuspended)
{
    QList<int> codes; // outlives the server, which sends a last notice as it closes
    DBSERVER s(table(), false);
    ASSERT_TRUE(s.Used());
    QObject::connect(&s, &DBSERVER::notice, [&](int code, const QVariant &) { codes << code; });
    s.Append();
    s.FieldPut("LNAME", QStringLiteral("A"));
    s.GoTop();
    EXPECT_EQ(codes, (QList<int>{DBSERVER::NoticeAppend, DBSERVER::NoticeFieldChange,
                                 DBSERVER::NoticeIntentToMove, DBSERVER::NoticeGoTop}));
    codes.clear();
    s.SuspendNotification();
    s.SuspendNotification();
    s.GoBottom();
    s.ResetNotification();
    s.GoTop();
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_EQ(s.ENABLENOTIFICATION(), &s);
    s.GoTop();
    EXPECT_EQ(codes, (QList<int>{DBSERVER::NoticeIntentToMove, DBSERVER::NoticeGoTop}));
    codes.clear();
    s.Skip(1);
    s.GoTo(1);
    EXPECT_EQ(codes, (QList<int>{DBSERVER::NoticeIntentToMove, DBSERVER::NoticeRecordChange,
                                 DBSERVER::NoticeIntentToMove, DBSERVER::NoticeRecordChange}));
}

TEST_F(DbServerTest, RecordClassOpensItsIndexAndOrder)
{
    {
        DBSERVER s(table(), false);
        for (const char *name : {"Smith", "Ada", "Jonesy"}) {
            ASSERT_TRUE(s.Append());
            ASSERT_TRUE(s.FieldPut("LNAME", QString::fromLatin1(name)));
            ASSERT_TRUE(s.FieldPut("BALANCE", double(std::strlen(name))));
        }
        ASSERT_TRUE(s.CreateIndex(folder() + "CLIENTS.CDX", "CLIENTS", "UPPER(LNAME)"));
        ASSERT_TRUE(s.CreateOrder("BALANCE", folder() + "CLIENTS.CDX", "BALANCE"));
        EXPECT_EQ(s.OrderCount(), 2);
    }
    // With no argument: the class's default file, its index and order 2.
    TESTCLIENTS c(folder());
    ASSERT_TRUE(c.Used()) << c.Status().toStdString();
    EXPECT_EQ(c.OrderNumber(), 2);
    EXPECT_EQ(c.OrderName(1), QStringLiteral("CLIENTS"));
    EXPECT_EQ(c.RecNo(), 2u) << "Ada has the lowest balance and stands first";
    ASSERT_TRUE(c.SetOrder(QStringLiteral("CLIENTS")));
    EXPECT_TRUE(c.Seek(QStringLiteral("JON")));
    EXPECT_EQ(c.RecNo(), 3u);
    EXPECT_FALSE(c.Seek(QStringLiteral("BROWN")));
    EXPECT_TRUE(c.EOF_());
    EXPECT_FALSE(c.Seek(QStringLiteral("BROWN"), true));
    EXPECT_EQ(c.RecNo(), 3u) << "a soft seek stands on the next key";
}

TEST_F(DbServerTest, FailedOpenKeepsTheStatusTextAndItsCaption)
{
    DBSERVER missing(folder() + "NOSUCH.DBF");
    EXPECT_FALSE(missing.Used());
    EXPECT_TRUE(missing.Status().contains("NOSUCH.DBF")) << missing.Status().toStdString();
    EXPECT_EQ(missing.StatusCaption(), "NOT FOUND");

    DBSERVER first(table(), false);
    ASSERT_TRUE(first.Used());
    EXPECT_TRUE(first.StatusCaption().isEmpty());
    DBSERVER second(table(), true);
    EXPECT_FALSE(second.Used()) << "an exclusive holder keeps shared openers out";
    EXPECT_FALSE(second.Status().isEmpty());
    EXPECT_EQ(second.StatusCaption(), "FILE BUSY");
    EXPECT_TRUE(second.EOF_());
    EXPECT_FALSE(second.FieldGet("LNAME").isValid());
    EXPECT_EQ(second.StatusCaption(), "NOT FOUND") << "the last failure's caption";
    second.ClearStatus();
    EXPECT_TRUE(second.StatusCaption().isEmpty());

    {
        QFile damaged(folder() + "DAMAGED.DBF");
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a table");
    }
    DBSERVER third(folder() + "DAMAGED.DBF");
    EXPECT_FALSE(third.Used());
    EXPECT_EQ(third.StatusCaption(), "DAMAGED FILE") << third.Status().toStdString();
}

TEST_F(DbServerTest, FindsTheTableWhateverTheCaseOfItsName)
{
    DBSERVER s(folder() + "clients.dbf");
    ASSERT_TRUE(s.Used()) << s.Status().toStdString();
    EXPECT_TRUE(s.FileSpec().endsWith("CLIENTS.DBF"));
    EXPECT_EQ(s.PATH(), folder());
}

// A name without a folder is the current folder's file; the search folder
// (the data folder) is not tried.
TEST_F(DbServerTest, BareNameIsCompletedWithTheCurrentFolderOnly)
{
    testsupport::TempFolder current{"tolvane_dbserver_cwd"};
    const QString here = QString::fromStdString(current.path()) + "/";
    const QString savedCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(here));
    platform::setSearchFolder(folder());
    struct Case {
        const char *name;
        bool copyInCurrent;
    };
    const QList<Case> cases = {
        {"only the search folder has it", false},
        {"the current folder has it", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *name : {"CLIENTS.DBF", "CLIENTS.FPT"}) {
            QFile::remove(here + name);
            if (c.copyInCurrent) {
                ASSERT_TRUE(QFile::copy(folder() + name, here + name));
            }
        }
        TESTCLIENTS s(here + "elsewhere/", QStringLiteral("clients.dbf"));
        EXPECT_EQ(s.folderValue(), here);
        EXPECT_EQ(s.Used(), c.copyInCurrent) << s.Status().toStdString();
        if (c.copyInCurrent) {
            EXPECT_EQ(s.FileSpec(), here + "CLIENTS.DBF");
        }
    }
    platform::setSearchFolder({});
    QDir::setCurrent(savedCurrent);
}

// The class's own file named by its full path while its folder is current:
// the folder and name values stay the class's, and the table is held by its
// full path, so that a later change of the current folder leaves it alone.
TEST_F(DbServerTest, OwnFileNamedInTheCurrentFolderIsHeldByItsFullPath)
{
    struct RestoreCurrent {
        QString saved = QDir::currentPath();
        ~RestoreCurrent() { QDir::setCurrent(saved); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(folder()));
    TESTCLIENTS s(QString(), table());
    testsupport::TempFolder elsewhere{"tolvane_dbserver_elsewhere"};
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(elsewhere.path())));
    EXPECT_TRUE(s.folderValue().isEmpty());
    EXPECT_EQ(s.nameValue(), "CLIENTS.DBF");
    ASSERT_TRUE(s.Used()) << s.Status().toStdString();
    EXPECT_EQ(s.FileSpec(), table());
    EXPECT_EQ(s.PATH(), folder());
}

// A path that begins with two backslashes or two slashes names a network
// share: the classes that keep such paths take its folder as written, the
// others as a folder of the current drive. This system reads a path with a
// leading double slash as the same file, so the test's own folder serves.
TEST_F(DbServerTest, NetworkPathIsKeptWholeOnlyByTheClassesThatSaySo)
{
    const QString tail = folder().mid(1); // without the leading "/"
    const QString share = "//" + tail;
    const QString backslashed = "\\\\" + QString(tail).replace('/', '\\') + "CLIENTS.DBF";
    struct Case {
        QString file;
        bool keeps;
        QString expectedFolder;
    };
    const QList<Case> cases = {
        {backslashed, true, share},
        {share + "CLIENTS.DBF", true, share},
        {backslashed, false, folder()},
        {share + "CLIENTS.DBF", false, folder()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString() + (c.keeps ? " kept" : " not kept"));
        TESTCLIENTS s(folder() + "elsewhere/", c.file, std::nullopt, c.keeps);
        ASSERT_TRUE(s.Used()) << s.Status().toStdString();
        EXPECT_EQ(s.folderValue(), c.expectedFolder);
        EXPECT_EQ(s.nameValue(), "CLIENTS.DBF");
    }
}

// Deleted records are hidden from moves in every table opened, as the run's
// default says; a caller that must see them asks for them.
TEST_F(DbServerTest, DeletedRecordsAreHiddenUnlessTheCallerAsks)
{
    {
        DBSERVER s(table(), false);
        for (const char *name : {"ALVES", "BERG", "CORTEZ"}) {
            ASSERT_TRUE(s.Append());
            s.FieldPut("LNAME", QString::fromLatin1(name));
        }
        s.GoTo(2);
        ASSERT_TRUE(s.Delete());
        s.Commit();
    }
    auto names = [](DBSERVER &s) {
        QStringList seen;
        for (s.GoTop(); !s.EOF_(); s.Skip())
            seen << s.FieldGet("LNAME").toString().trimmed();
        return seen;
    };
    DBSERVER s(table(), true);
    EXPECT_EQ(names(s), QStringList({"ALVES", "CORTEZ"}));
    s.SetDeleted(false);
    EXPECT_EQ(names(s), QStringList({"ALVES", "BERG", "CORTEZ"}));
}

TEST_F(DbServerTest, ACompiledFilterPassesOverRecordsAsAnExpressionDoes)
{
    {
        DBSERVER s(table(), false);
        for (const char *name : {"ALVES", "BERG", "O'NEIL", "BERG "}) {
            ASSERT_TRUE(s.Append());
            s.FieldPut("LNAME", QString::fromLatin1(name));
        }
        s.Commit();
    }
    DBSERVER s(table(), true);
    // A name no expression text could hold safely is compared as it is.
    QString wanted = "O'NEIL";
    s.SetFilter([&wanted](const DBSERVER &t) {
        return t.FieldGet("LNAME").toString().trimmed() == wanted;
    });
    EXPECT_TRUE(s.ISFILTERSET());
    ASSERT_TRUE(s.GoTop());
    EXPECT_EQ(s.RecNo(), 3u);
    s.Skip();
    EXPECT_TRUE(s.EOF_());
    // The condition is read at each test, not copied when it was set.
    wanted = "BERG";
    s.GoBottom();
    EXPECT_EQ(s.RecNo(), 4u);
    s.Skip(-1);
    EXPECT_EQ(s.RecNo(), 2u);
    s.ClearFilter();
    EXPECT_FALSE(s.ISFILTERSET());
    s.GoTop();
    EXPECT_EQ(s.RecNo(), 1u);
}
