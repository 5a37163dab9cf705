// The users table record class: its default table, index order, field list
// and accessors, and passwords stored only as one-way values.
#include <gtest/gtest.h>

#include <QFile>

#include "common/globals.h"
#include "support/temp_files.h"
#include "tables/layouts.h"
#include "tables/mkdbf.h"
#include "tables/passwords.h"
#include "tables/users.h"
#include "xbase/dbf.h"

namespace
{

class UsersTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_users"};
    QString program() const { return QString::fromStdString(tmp.path()) + "/"; }
    QString table() const { return program() + "USERS.DBF"; }

    void SetUp() override
    {
        qputenv("TOLVANE_HOME", program().toUtf8());
        qputenv("TOLVANE_SETTINGS", program().toUtf8());
        resetProgramValues();
        ProgramFolder = program();
        MKDBF(QStringLiteral("USERS"), table());
        ASSERT_TRUE(QFile::exists(table()));
    }
    void TearDown() override { resetProgramValues(); }

    // Adds users in the order given, and the table's index when asked.
    void addUsers(const QStringList &names, bool withIndex)
    {
        DBSERVER t(table(), false);
        ASSERT_TRUE(t.Used()) << t.Status().toStdString();
        for (const QString &name : names) {
            ASSERT_TRUE(t.Append());
            ASSERT_TRUE(t.FieldPut("USERNAM", name));
        }
        if (withIndex) {
            ASSERT_TRUE(t.CreateIndex(program() + "USERS.CDX", "USERS", "USERNAM"));
        }
    }

    std::string rawField(quint32 recno, const char *field)
    {
        xbase::Table raw;
        EXPECT_TRUE(raw.open(table().toStdString()).ok());
        EXPECT_TRUE(raw.goTo(recno).ok());
        std::string bytes;
        EXPECT_TRUE(raw.getText(field, bytes).ok());
        return bytes;
    }
};

} // namespace

TEST_F(UsersTest, OpensTheProgramFoldersTableInNameOrder)
{
    addUsers({"SMITH", "ADAMS", "JONES"}, true);
    USERS users;
    // The folder was taken when the object was made.
    ProgramFolder = QStringLiteral("/nonexistent/");
    ASSERT_TRUE(users.Used()) << users.Status().toStdString();
    EXPECT_EQ(users.FileSpec(), table());
    EXPECT_TRUE(users.Shared());
    EXPECT_EQ(users.HyperLabel(), (HYPERLABEL{"USERS", "USERS", {}, "USERS"}));
    EXPECT_EQ(users.OrderNumber(), 1);
    EXPECT_EQ(users.OrderName(1), QStringLiteral("USERS"));
    EXPECT_EQ(users.RecNo(), 2u) << "ADAMS sorts first";
    EXPECT_EQ(users.USERNAM().trimmed(), QStringLiteral("ADAMS"));
    ASSERT_TRUE(users.Seek(QStringLiteral("JON")));
    EXPECT_EQ(users.RecNo(), 3u);
}

TEST_F(UsersTest, WithoutIndexOrEmptyOrMissing)
{
    addUsers({"SMITH", "ADAMS"}, false);
    {
        USERS users;
        ASSERT_TRUE(users.Used());
        EXPECT_EQ(users.OrderNumber(), 0) << "no USERS.CDX: record order";
        EXPECT_EQ(users.RecNo(), 1u);
    }
    ASSERT_TRUE(QFile::remove(table()));
    MKDBF(QStringLiteral("USERS"), table());
    {
        USERS users;
        ASSERT_TRUE(users.Used());
        EXPECT_TRUE(users.EOF_()) << "an empty table stands at its end";
    }
    ASSERT_TRUE(QFile::remove(table()));
    USERS users;
    EXPECT_FALSE(users.Used());
    EXPECT_FALSE(users.Status().isEmpty());
    EXPECT_FALSE(users.P_WORD(QStringLiteral("SECRET")));
    EXPECT_FALSE(QFile::exists(program() + "USERS.SLT"));
}

TEST_F(UsersTest, HonoursTheExclusiveDefault)
{
    DBSERVER::setExclusiveDefault(true);
    USERS users;
    DBSERVER::setExclusiveDefault(false);
    ASSERT_TRUE(users.Used());
    EXPECT_FALSE(users.Shared());
}

TEST_F(UsersTest, FieldListFitsTheLayout)
{
    USERS users;
    const QList<FIELDSPEC> desc = users.FIELDDESC();
    const std::vector<xbase::FieldDef> layout = layoutFieldDefs(QStringLiteral("USERS"));
    ASSERT_EQ(desc.size(), qsizetype(layout.size()));
    for (qsizetype i = 0; i < desc.size(); ++i) {
        SCOPED_TRACE(desc[i].name.toStdString());
        EXPECT_EQ(desc[i].name.toStdString(), layout[i].name);
        EXPECT_EQ(desc[i].type, layout[i].type);
        EXPECT_EQ(desc[i].length, users.FieldLen(users.FieldPos(desc[i].name)));
    }
    EXPECT_EQ(USERS_USERNAM().picture, QString(15, QLatin1Char('!')));
    EXPECT_EQ(USERS_P_WORD().picture, QString(10, QLatin1Char('!')));
}

TEST_F(UsersTest, AccessorsReadAndWriteTheCurrentRecord)
{
    addUsers({"SMITH"}, true);
    {
        USERS users;
        ASSERT_TRUE(users.RLock());
        EXPECT_TRUE(users.USERNAM(QStringLiteral("BAKER")));
        EXPECT_TRUE(users.PRV(3));
        EXPECT_TRUE(users.PWCHANGE(true));
        EXPECT_FALSE(users.PRV(12)) << "a level that does not fit the field is refused";
        ASSERT_TRUE(users.Commit());
        users.Unlock();
    }
    USERS users;
    EXPECT_EQ(users.USERNAM(), QStringLiteral("BAKER          "));
    EXPECT_EQ(users.PRV(), 3);
    EXPECT_TRUE(users.PWCHANGE());
}

TEST_F(UsersTest, PasswordIsStoredOnlyAsItsOneWayValue)
{
    addUsers({"SMITH", "ADAMS"}, true);
    {
        USERS users; // on ADAMS, record 2
        ASSERT_TRUE(users.RLock());
        ASSERT_TRUE(users.P_WORD(QStringLiteral("secret")));
        ASSERT_TRUE(users.Commit());
        users.Unlock();
        EXPECT_EQ(users.P_WORD(), passwordValue(QStringLiteral("SECRET"), program()));
    }
    const std::string stored = rawField(2, "P_WORD");
    EXPECT_EQ(stored, passwordValue(QStringLiteral("SECRET"), program()).toStdString());
    EXPECT_EQ(stored.find("SECRET"), std::string::npos);
    EXPECT_EQ(stored.find("secret"), std::string::npos);
    EXPECT_TRUE(QFile::exists(program() + "USERS.SLT"));

    // An empty entry empties the field: it matches nobody.
    USERS users;
    ASSERT_TRUE(users.RLock());
    ASSERT_TRUE(users.P_WORD(QString()));
    ASSERT_TRUE(users.Commit());
    users.Unlock();
    users.Close();
    EXPECT_EQ(rawField(2, "P_WORD"), std::string());
}

TEST_F(UsersTest, NoValueNoWrite)
{
    addUsers({"SMITH"}, false);
    QFile salt(program() + "USERS.SLT");
    ASSERT_TRUE(salt.open(QIODevice::WriteOnly));
    salt.write("bad");
    salt.close();
    USERS users;
    ASSERT_TRUE(users.RLock());
    ASSERT_TRUE(users.FieldPut("P_WORD", QStringLiteral("OLDVALUE")));
    EXPECT_FALSE(users.P_WORD(QStringLiteral("SECRET")));
    EXPECT_EQ(users.P_WORD().trimmed(), QStringLiteral("OLDVALUE")) << "the old value stays";
}
