/*
 * Ties USERS.DBF to the table layer and gives typed access to its four fields. The constructor
 * fills in the folder, name, order, label and driver that the base class works with, then calls
 * init(). FIELDDESC() and INDEXLIST() describe the record and its one index, while the accessors
 * read and write the current record through FieldGet() and FieldPut(). P_WORD() is the exception
 * among the setters: it stores what passwordValue() makes of the entry, not the entry itself.
 */
#include "shell/users.h"

#include "common/globals.h"
#include "shell/passwords.h"

USERS_USERNAM::USERS_USERNAM()
    : FIELDSPEC(makeFieldSpec("USERNAM", 'C', 15, 0, "", "!!!!!!!!!!!!!!!"))
{
}
USERS_P_WORD::USERS_P_WORD() : FIELDSPEC(makeFieldSpec("P_WORD", 'C', 10, 0, "", "!!!!!!!!!!")) {}
USERS_PRV::USERS_PRV() : FIELDSPEC(makeFieldSpec("PRV", 'N', 1, 0)) {}
USERS_PWCHANGE::USERS_PWCHANGE() : FIELDSPEC(makeFieldSpec("PWCHANGE", 'L', 1, 0)) {}

USERS::USERS(const QString &file, std::optional<bool> shared, std::optional<bool> readOnly,
             const QString &driver)
{
    CDBFPATH = ProgramFolder;
    CNAME = QStringLiteral("USERS.DBF");
    NORDER = 1;
    serverLabel_ = {QStringLiteral("USERS"), QStringLiteral("USERS"), {}, QStringLiteral("USERS")};
    if (!driver.isEmpty())
        XDRIVER = driver;
    // Comes last, since init() can only use what has been set by then.
    init(file, shared, readOnly);
}

QList<FIELDSPEC> USERS::FIELDDESC() const
{
    return {USERS_USERNAM(), USERS_P_WORD(), USERS_PRV(), USERS_PWCHANGE()};
}

QList<INDEXENTRY> USERS::INDEXLIST() const
{
    return {{QStringLiteral("USERS"), {}, {{QStringLiteral("USERS"), QStringLiteral("USERNAM")}}}};
}

QString USERS::USERNAM() const
{
    return FieldGet(QStringLiteral("USERNAM")).toString();
}

bool USERS::USERNAM(const QString &value)
{
    return FieldPut(QStringLiteral("USERNAM"), value);
}

QString USERS::P_WORD() const
{
    return FieldGet(QStringLiteral("P_WORD")).toString();
}

bool USERS::P_WORD(const QString &entry)
{
    // The salt lies beside the table, so there is none without an open table.
    if (!Used())
        return FieldPut(QStringLiteral("P_WORD"), QString());
    const QString value = passwordValue(entry, PATH());
    // A non-blank entry for which no value could be made is refused, so the field keeps its old
    // content instead of being emptied. A blank entry passes this test.
    if (value.isEmpty() && !entry.trimmed().isEmpty())
        return false;
    return FieldPut(QStringLiteral("P_WORD"), value);
}

int USERS::PRV() const
{
    return FieldGet(QStringLiteral("PRV")).toInt();
}

bool USERS::PRV(int level)
{
    // The field is one digit wide without decimals, so it has room for levels 0 to 9 only.
    return FieldPut(QStringLiteral("PRV"), double(level));
}

bool USERS::PWCHANGE() const
{
    return FieldGet(QStringLiteral("PWCHANGE")).toBool();
}

bool USERS::PWCHANGE(bool allowed)
{
    return FieldPut(QStringLiteral("PWCHANGE"), allowed);
}
