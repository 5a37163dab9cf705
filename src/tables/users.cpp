/*
 * Describes the users table and gives typed access to its fields. Widths and types come from the
 * shared layout, which the field classes copy and FIELDDESC gathers in order. The constructor sets
 * folder, name and order and then opens the table through init. The accessors work on the current
 * record by field name, and only the password writer transforms its value first.
 */
#include "tables/users.h"

#include "common/globals.h"
#include "tables/catalogue.h"
#include "tables/layouts.h"
#include "tables/passwords.h"

namespace
{
// A field of the users layout, without a caption; `capitals` gives it the
// picture that puts its whole width in capitals.
FIELDSPEC usersFieldSpec(const char *name, bool capitals = false)
{
    // The lookup result is dereferenced at once, so each name passed in must exist in the USERS
    // layout.
    FIELDSPEC spec =
        layoutFieldSpec(*findLayoutField(QStringLiteral("USERS"), QString::fromLatin1(name)));
    spec.caption.clear();
    // A field 10 wide gets ten "!" signs, one for each position.
    if (capitals)
        spec.picture = QString(spec.length, QLatin1Char('!'));
    return spec;
}
} // namespace

USERS_USERNAM::USERS_USERNAM() : FIELDSPEC(usersFieldSpec("USERNAM", true)) {}
USERS_P_WORD::USERS_P_WORD() : FIELDSPEC(usersFieldSpec("P_WORD", true)) {}
USERS_PRV::USERS_PRV() : FIELDSPEC(usersFieldSpec("PRV")) {}
USERS_PWCHANGE::USERS_PWCHANGE() : FIELDSPEC(usersFieldSpec("PWCHANGE")) {}

USERS::USERS(const QString &file, std::optional<bool> shared, std::optional<bool> readOnly,
             const QString &driver)
{
    // These members are set before init, which does the opening. An empty driver leaves XDRIVER as
    // the base class set it.
    CDBFPATH = ProgramFolder;
    CNAME = tableFileName(StoreTable::Users);
    NORDER = 1;
    serverLabel_ = {QStringLiteral("USERS"), QStringLiteral("USERS"), {}, QStringLiteral("USERS")};
    if (!driver.isEmpty())
        XDRIVER = driver;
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
    // An empty value for an entry with visible characters means that none could be made, so the
    // stored one is kept. A blank entry passes on and may empty the field.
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
